// The month engine and its cursor; see calengine.h.
#include "claslibs/calengine.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "claslibs/caldates.h"

namespace claslibs {
namespace {

// Turns a date into a month cursor: one row of weekday initials and seven rows of weeks, with
// texts and colours in numbered columns. Setting the date rebuilds the cursor under the same
// alias, and cursor() makes it again if it has been closed meanwhile. The colours are copied into
// the rows as they are built, so they have to be set before the date.
constexpr const char* kInitials[] = {"S", "M", "T", "W", "T", "F", "S"};

// A name no other area uses, as SYS(2015) gives one.
std::string uniqueAlias(xbase::Session& data) {
  // The counter is shared by all engines and cut to 24 bits, six hex digits, so a name takes 10
  // characters and its end mark. The loop passes over names the session already uses.
  static std::atomic<unsigned> next{0};
  char name[16];
  do {
    std::snprintf(name, sizeof name, "_CAL%06X", ++next & 0xffffffu);
  } while (data.used(name));
  return name;
}

std::string column(const char* stem, int c) { return stem + std::to_string(c); }

// Built once and shared by later calls: 35 fields, five groups of seven.
const std::vector<xbase::FieldSpec>& cursorFields() {
  static const std::vector<xbase::FieldSpec> fields = [] {
    std::vector<xbase::FieldSpec> f;
    for (int c = 1; c <= 7; ++c) f.push_back({column("daynum", c), 'C', 2});
    for (int c = 1; c <= 7; ++c) f.push_back({column("overlay", c), 'C', 1});
    for (const char* stem : {"overcolor", "daycolor", "backcolor"})
      for (int c = 1; c <= 7; ++c) f.push_back({column(stem, c), 'I'});
    return f;
  }();
  return fields;
}

}  // namespace

calengine::calengine(runtime::Runtime& rt, QObject* parent) : QObject(parent), rt_(rt) {
  setObjectName("Calengine1");
}

calengine::~calengine() {
  if (!monthcursor_.empty()) rt_.data().close(monthcursor_);
}

void calengine::setCurrentdate(xbase::Date date) {
  currentdate_ = date.empty() ? xbase::Date::today() : date;
  createcursor();
}

xbase::WorkArea& calengine::cursor() {
  if (monthcursor_.empty() || !rt_.data().used(monthcursor_)) createcursor();
  return rt_.data().area(monthcursor_);
}

xbase::Date calengine::monthfirstday() const { return monthFirstDay(currentdate_); }
xbase::Date calengine::monthlastday() const { return monthLastDay(currentdate_); }

void calengine::createcursor() {
  xbase::Session& data = rt_.data();
  // selected() can throw, and then there is no area to return to; the alias stays empty and the
  // select below is skipped.
  const std::string before = [&] {
    xbase::WorkArea* selected = nullptr;
    try {
      selected = &data.selected();
    } catch (const xbase::Error&) {
    }
    return selected ? selected->alias() : std::string();
  }();
  if (monthcursor_.empty()) monthcursor_ = uniqueAlias(data);
  // CREATE CURSOR again under the same name: the cursor starts empty.
  xbase::WorkArea& month = data.createCursor(monthcursor_, cursorFields());
  if (!before.empty() && data.used(before)) data.select(before);

  // cellText is called with the columns 1 to 7 and gives the text of each; the colours are the
  // engine's at this moment.
  auto addRow = [&](auto cellText, int textColour) {
    std::vector<std::pair<std::string, xbase::Value>> row;
    for (int c = 1; c <= 7; ++c) {
      row.emplace_back(column("daynum", c), xbase::Value(cellText(c)));
      row.emplace_back(column("overlay", c), xbase::Value(""));
      row.emplace_back(column("overcolor", c), xbase::Value(overlaycolor));
      row.emplace_back(column("daycolor", c), xbase::Value(textColour));
      row.emplace_back(column("backcolor", c), xbase::Value(backcolor));
    }
    month.append(row);
  };
  addRow([](int c) { return std::string(kInitials[c - 1]); }, weekdayscolor);

  const xbase::Date first = monthfirstday();
  const int days = monthlastday().day();
  // Chosen so that counter + c is 1 in the first day's column. 1 February 2025 is a Saturday,
  // weekday 7, so counter is -6: column 7 gives 1, and the next row starts with -6 + 7 + 1 = 2.
  int counter = 1 - first.dayOfWeek();
  // A month spans at most six weeks, so the last row stays blank; the fixed count keeps the cursor
  // at the grid's eight rows.
  for (int week = 0; week < 7; ++week) {
    int start = counter;
    addRow([&](int c) {
      const int day = start + c;
      return day >= 1 && day <= days ? std::to_string(day) : std::string();
    }, daycolor);
    counter += 7;
  }
  month.goTop();
}

}  // namespace claslibs
