// calengine, the month engine of the calendar: the month shown (`currentdate`)
// and its month cursor, a temporary cursor of the data session under a unique
// name, built again whenever `currentdate` is set. 8 rows: row 1 the weekday
// initials "S" "M" "T" "W" "T" "F" "S", rows 2 to 8 the weeks, Sunday first.
// Columns, for c = 1 to 7 (the weekday, Sunday 1):
//   daynumC   C 2  the day number, or blank outside the month (the initial in row 1)
//   overlayC  C 1  a one-character mark (blank)
//   overcolorC, daycolorC, backcolorC  I  the overlay, text and background colours
// The cursor is closed when the engine goes; the area selected before it was
// made stays selected.
//
//   claslibs::calengine engine(rt);
//   engine.setCurrentdate(xbase::Date::fromYmd(2025, 2, 14));   // February 2025
//   xbase::WorkArea& month = engine.cursor();                    // 8 rows
#pragma once

#include <QObject>
#include <string>

#include "claslibs/calcolors.h"
#include "runtime/runtime.h"
#include "xbase/date.h"

namespace claslibs {

class calengine : public QObject {
  Q_OBJECT

 public:
  explicit calengine(runtime::Runtime& rt, QObject* parent = nullptr);
  ~calengine() override;

  xbase::Date currentdate() const { return currentdate_; }
  // Shows the month of `date` (today's month for an empty date) and rebuilds the cursor.
  void setCurrentdate(xbase::Date date);
  const std::string& monthcursor() const { return monthcursor_; }
  // The month cursor (made on the first setCurrentdate).
  xbase::WorkArea& cursor();

  xbase::Date monthfirstday() const;
  xbase::Date monthlastday() const;
  // Empties (or first makes) the month cursor and fills it for `currentdate`.
  void createcursor();

  int backcolor = kWhite;
  int weekdayscolor = kLavender;
  int daycolor = kBlack;
  int overlaycolor = kLavender;
  int highlightcolor = kOrange;

 private:
  runtime::Runtime& rt_;
  std::string monthcursor_;
  xbase::Date currentdate_;
};

}  // namespace claslibs
