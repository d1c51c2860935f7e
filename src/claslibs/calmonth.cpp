// The month view and its grid; see calmonth.h.
#include "claslibs/calmonth.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "claslibs/caldates.h"
#include "claslibs/calday.h"
#include "claslibs/calengine.h"
#include "claslibs/calmonthmover.h"

namespace claslibs {
namespace {

// Shows the engine's month cursor as a grid of cells and keeps the selected date. A pressed cell
// sends its day number through the grid to the month view, which turns it into a date of the month
// shown, redraws and reports dateChosen. The selection and the month shown are separate: the mover
// changes the engine's month and leaves the selected date alone. setup() has to run before the
// view is used, since it passes on the colours and links the mover.
std::string suffix(const char* stem, int c) { return stem + std::to_string(c); }

}  // namespace

calgrid::calgrid(calengine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  setObjectName("Calgrid1");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      auto* cell = new calday(this);
      cell->setObjectName(QString("Calday%1x%2").arg(r).arg(c));
      cell->setFixedSize(kColumnWidth, kRowHeight);
      layout->addWidget(cell, r - 1, c - 1);
      // Rows and columns count from 1, the array from 0: row 2, column 3 is kept at 1 * 7 + 2 = 9,
      // where cell() looks for it.
      cells_[(r - 1) * kColumns + (c - 1)] = cell;
      // The day is read from the cell at the time of the press, because the same cell holds other
      // days after a change of month.
      connect(cell, &calday::pressed, this, [this, cell] {
        bool number = false;
        const int day = cell->dayText().trimmed().toInt(&number);
        if (number) emit dayPressed(day);
      });
    }
  }
}

void calgrid::refresh() {
  // Fetched anew at each refresh, as the engine may have rebuilt the cursor since the last one.
  xbase::WorkArea& month = engine_.cursor();
  const xbase::Date first = engine_.monthfirstday();
  month.goTop();
  for (int r = 1; r <= kRows && !month.eof(); ++r, month.skip()) {
    for (int c = 1; c <= kColumns; ++c) {
      const QString day = QString::fromStdString(month.getString(suffix("daynum", c))).trimmed();
      bool number = false;
      const int n = day.toInt(&number);
      // Row 1 holds the initials and is left out. Day 14 with a first day of 1 February gives 1 +
      // 13, the 14th; in another month the same cell no longer equals the selected date and loses
      // the highlight.
      const bool isSelected = r > 1 && number && !selected_.empty() && first.addDays(n - 1) == selected_;
      // The highlight is applied here and is not stored in the cursor, so a new selection needs a
      // refresh but no rebuild.
      const int back = isSelected ? engine_.highlightcolor : static_cast<int>(month.getNumber(suffix("backcolor", c)));
      calday* cell = this->cell(r, c);
      cell->display(day, QString::fromStdString(month.getString(suffix("overlay", c))).trimmed(),
                    static_cast<int>(month.getNumber(suffix("daycolor", c))),
                    static_cast<int>(month.getNumber(suffix("overcolor", c))), back);
      if (r > 1 && number)
        cell->button()->setAccessibleName(QString::number(n) + " " + monthName(first.month()) + " " +
                                          QString::number(first.year()));
    }
  }
}

calmonth::calmonth(runtime::Runtime& rt, QWidget* parent) : QWidget(parent) {
  setObjectName("calmonth");
  setAutoFillBackground(true);
  engine_ = new calengine(rt, this);
  mover_ = new calmonthmover(this);
  line_ = new QFrame(this);
  line_->setObjectName("Line1");
  line_->setFrameShape(QFrame::HLine);
  line_->setFrameShadow(QFrame::Plain);
  // The grid keeps a reference to the engine, which must therefore be made first.
  grid_ = new calgrid(*engine_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addWidget(mover_);
  layout->addWidget(line_);
  layout->addWidget(grid_);
  connect(grid_, &calgrid::dayPressed, this,
          [this](int day) { setDateselected(engine_->monthfirstday().addDays(day - 1)); });
}

calmonth::~calmonth() = default;

// The order matters: the colours come before setCurrentdate(), which copies them into the cursor
// rows. While initisrunning_ is set, setDateselected() just records the date, so the grid is drawn
// once, by setupgrid(), and no dateChosen is sent.
void calmonth::setup(xbase::Date date) {
  initisrunning_ = true;
  setcolors();
  engine_->setCurrentdate(date);
  setDateselected(date);
  // False for an empty date, where the engine shows today's month although nothing is selected.
  datesmatch_ = !date.empty() && monthFirstDay(date) == engine_->monthfirstday();
  setupgrid();
  initisrunning_ = false;
}

// Passes the view's colours to the engine, the mover and the line. Text and background colours
// reach the cells when the cursor is next built; the highlight colour is read at the next grid
// refresh.
void calmonth::setcolors() {
  engine_->backcolor = calendarbackcolor;
  engine_->weekdayscolor = daysoftheweekforecolor;
  engine_->daycolor = daysforecolor;
  engine_->overlaycolor = overlayforecolor;
  engine_->highlightcolor = highlightcolor;
  QPalette p = palette();
  p.setColor(QPalette::Window, toQColor(calendarbackcolor));
  p.setColor(QPalette::WindowText, toQColor(captionforecolor));
  setPalette(p);
  mover_->setHighlightcolor(highlightcolor);
  mover_->setCaptionColour(captionforecolor);
  QPalette linePalette = line_->palette();
  linePalette.setColor(QPalette::WindowText, toQColor(captionforecolor));
  line_->setPalette(linePalette);
}

void calmonth::setupgrid() {
  // link() also sets the caption, so it has to follow setCurrentdate().
  mover_->link(engine_, grid_);
  grid_->refresh();
}

// Does not change the month shown: a date in another month is stored and reported, but no cell is
// highlighted. The signal goes out last, when the selection and the grid are already up to date.
void calmonth::setDateselected(xbase::Date date) {
  dateselected_ = date;
  grid_->setSelected(date);
  if (initisrunning_) return;
  grid_->refresh();
  emit dateChosen(date);
}

}  // namespace claslibs
