// calmonth, the month view (it starts only when its form calls setup): the mover `Calmonthmover1` with the month's
// caption, a line, the grid `Calgrid1` and the engine `Calengine1` whose month
// cursor the grid shows. calgrid: seven columns of calday cells, one row per
// cursor row (25 pixels high), without headers, grid lines or scroll bars;
// each cell takes its texts and colours from its row of the cursor, and the
// cell of the selected date gets the highlight colour as its background.
// Pressing a cell that holds a day number selects that day of the month shown.
//
//   claslibs::calmonth month(rt);
//   month.setup(xbase::Date::fromYmd(2025, 2, 14));   // February 2025, the 14th selected
//   connect(&month, &claslibs::calmonth::dateChosen, ...);  // a day pressed
#pragma once

#include <QWidget>
#include <array>

#include "claslibs/calcolors.h"
#include "runtime/runtime.h"
#include "xbase/date.h"

class QFrame;

namespace claslibs {

class calday;
class calengine;
class calmonthmover;

class calgrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRows = 8, kColumns = 7, kRowHeight = 25, kColumnWidth = 30;
  calgrid(calengine& engine, QWidget* parent = nullptr);

  // Reads the engine's month cursor into the cells.
  void refresh();
  void setSelected(xbase::Date date) { selected_ = date; }
  calday* cell(int row, int column) const { return cells_[(row - 1) * kColumns + (column - 1)]; }

 signals:
  // A cell holding a day number was pressed.
  void dayPressed(int day);

 private:
  calengine& engine_;
  xbase::Date selected_;
  std::array<calday*, kRows * kColumns> cells_{};
};

class calmonth : public QWidget {
  Q_OBJECT

 public:
  explicit calmonth(runtime::Runtime& rt, QWidget* parent = nullptr);
  ~calmonth() override;

  // Shows the month of `date` (today's for an empty date) with `date` selected.
  void setup(xbase::Date date);
  void setcolors();
  void setupgrid();

  xbase::Date dateselected() const { return dateselected_; }
  // Selects `date` and redraws; outside setup it reports the choice (dateChosen).
  void setDateselected(xbase::Date date);
  bool datesmatch() const { return datesmatch_; }
  bool initisrunning() const { return initisrunning_; }

  int calendarbackcolor = kWhite;
  int captionforecolor = kLavender;
  int daysoftheweekforecolor = kLavender;
  int overlayforecolor = kLavender;
  int daysforecolor = kBlack;
  int highlightcolor = kOrange;

  calengine& engine() const { return *engine_; }
  calgrid& grid() const { return *grid_; }
  calmonthmover& mover() const { return *mover_; }

 signals:
  void dateChosen(xbase::Date date);

 private:
  calengine* engine_;
  calmonthmover* mover_;
  QFrame* line_;
  calgrid* grid_;
  xbase::Date dateselected_;
  bool datesmatch_ = false;
  bool initisrunning_ = false;
};

}  // namespace claslibs
