// The picker and its open calendar as pictures for a person to look at
// (artifacts/caldatepicker.png, artifacts/calcalendar.png in the build
// folder), and the calendar's parts inside it at their designed sizes.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <filesystem>

#include <gtest/gtest.h>

#include "claslibs/calcalendar.h"
#include "claslibs/caldatepicker.h"
#include "claslibs/calday.h"
#include "claslibs/calmonth.h"
#include "support/qt/qt_helpers.h"

namespace {

TEST(CalendarScreen, PickerAndCalendarPictures) {
  testsupport::TestRuntime rt;
  rt->data().dateFormat = xbase::DateFormat::British;
  QWidget form;
  auto* row = new QHBoxLayout(&form);
  auto* picker = new claslibs::caldatepicker(rt.rt(), &form);
  row->addWidget(new QLabel("Spring begins", &form));
  row->addWidget(picker);
  picker->setValue(xbase::Date::fromYmd(2025, 3, 20));
  form.show();
  QApplication::processEvents();
  const std::string artifacts = std::string(POTS_BUILD_DIR) + "/artifacts";
  std::filesystem::create_directories(artifacts);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(artifacts + "/caldatepicker.png")));

  picker->cmdCalendar()->click();
  QApplication::processEvents();
  claslibs::calcalendar* calendar = picker->calendar();
  ASSERT_NE(calendar, nullptr);
  const claslibs::calgrid& grid = calendar->month().grid();
  EXPECT_EQ(grid.cell(2, 1)->height(), claslibs::calgrid::kRowHeight);
  EXPECT_TRUE(calendar->rect().contains(QRect(grid.mapTo(calendar, QPoint(0, 0)), grid.size())));
  EXPECT_TRUE(calendar->grab().save(QString::fromStdString(artifacts + "/calcalendar.png")));
  calendar->close();
}

}  // namespace
