// The read-only browse windows; see browse_viewer.h.
#include "ga004p01/browse_viewer.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <cctype>

#include "ga004p01/plnames_seek.h"
#include "runtime/runtime.h"
#include "runtime/screen_runner.h"
#include "runtime/text.h"
#include "schema/tables.h"

namespace ga004p01 {
namespace {

using xbase::Value;
using xbase::WorkArea;

// The records of a table in record order (deleted ones left out when the
// session hides them), read on demand: nothing per row is read until shown.
class RecordModel : public QAbstractTableModel {
 public:
  // Fixes the list of record numbers once, so rows keep their places while the window is open. The
  // walk needs no order set to follow record order; the order is put back afterwards, but the area
  // is left at its end, so the caller must note its position beforehand.
  RecordModel(WorkArea& area, const std::vector<std::string>& columns) : area_(area), columns_(columns) {
    const std::string order = area.order();
    area.setOrder("");
    for (area.goTop(); !area.eof(); area.skip()) recnos_.push_back(area.recno());
    area.setOrder(order);
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(recnos_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // Reading a cell moves the record pointer of the shared work area, so the pointer wanders as
    // the view paints and browseTable has to reset it after the window closes.
    area_.go(recnos_[index.row()]);
    return runtime::toQt(area_.get(columns_[index.column()]).asString());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(columns_[section]);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
  }
  // A record that is not in the list, such as a hidden deleted one, falls back to the first row:
  // with records 3, 5 and 9 listed, 9 gives row 2 and 4 gives row 0.
  int rowOf(uint32_t recno) const {
    for (size_t i = 0; i < recnos_.size(); ++i)
      if (recnos_[i] == recno) return static_cast<int>(i);
    return 0;
  }

 private:
  WorkArea& area_;
  std::vector<std::string> columns_;
  std::vector<uint32_t> recnos_;
};

// The cast to unsigned char matters because toupper is undefined for negative values, which
// accented characters can have.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// An area that is already open is reused, so the caller must check whether it was open before
// calling this if it means to close it again.
WorkArea& layouts(runtime::Runtime& rt) {
  xbase::Session& s = rt.data();
  if (s.used("gridlays")) return s.area("gridlays");
  schema::createTable("", "gridlays");
  return s.use(schema::tablePath("", "gridlays"), "gridlays");
}

}  // namespace

// Column names are both the fields RecordModel reads and the headings shown. The layout name is
// the key of the saved column state, so two layouts sharing a name would overwrite each other's
// widths and order.
BrowseLayout plantBrowseLayout(int gonear) {
  if (gonear == 3) return {"ga001s03", {"cultivar", "genus", "species", "subspecies", "colour"}};
  if (gonear == 2) return {"ga001s02", {"comname", "colour", "genus", "species", "cultivar"}};
  return {"ga001s01", {"genus", "species", "subspecies", "cultivar", "colour", "comname"}};
}

BrowseLayout genusBrowseLayout() { return {"ga001gen", {"genus", "comname"}}; }

void browseTable(runtime::Runtime& rt, const std::string& alias, const BrowseLayout& layout) {
  WorkArea& area = rt.data().area(alias);
  // Must be read before the model is built, since its constructor runs the area to the end.
  const uint32_t current = area.recno();
  // Declared before the window so that it is destroyed after it; the view inside the window points
  // at this model without owning it.
  RecordModel model(area, layout.columns);
  QDialog window;
  window.setObjectName(QString::fromStdString("BROWSE" + upper(layout.name)));
  window.setWindowTitle(QString::fromStdString(alias));
  auto* view = new QTableView(&window);
  view->setObjectName("grdBROWSE");
  view->setAccessibleName(QString::fromStdString(alias));
  view->setModel(&model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setSectionsMovable(true);
  auto* box = new QVBoxLayout(&window);
  box->addWidget(view);

  const bool layoutsOpen = rt.data().used("gridlays");
  WorkArea& saved = layouts(rt);
  saved.setOrder("layoutnm");
  // The state describes header sections, which come from the model, so it is restored only after
  // setModel. It is binary and is kept as base64 to fit a text field.
  if (saved.seek(Value(upper(layout.name))))
    view->horizontalHeader()->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(saved.getString("colstate"))));
  view->selectRow(model.rowOf(current));
  view->scrollTo(model.index(model.rowOf(current), 0));

  rt.screens().runModal(window);

  // The window has closed but still exists here, so its header can be read. The state is saved on
  // each close, whether or not the user changed a column.
  const std::string state = view->horizontalHeader()->saveState().toBase64().toStdString();
  if (saved.seek(Value(upper(layout.name)))) saved.replace("colstate", Value(state));
  else saved.append({{"layoutnm", Value(layout.name)}, {"colstate", Value(state)}});
  if (!layoutsOpen) rt.data().close("gridlays");
  // A position outside the table is not restored: with 40 records, a saved position of 41 is
  // skipped, and in an empty table there is nothing to go to.
  if (current >= 1 && current <= area.reccount()) area.go(current);
}

void GENviewer(runtime::Runtime& rt, [[maybe_unused]] int gonear) {  // the genus window has one layout
  // Has to live until browseTable returns, because the model keeps reading from this area while
  // the window is open.
  DatabaseTable gendata(rt, "gendata");
  browseTable(rt, "gendata", genusBrowseLayout());
}

void viewer(runtime::Runtime& rt, int gonear) {
  DatabaseTable plants(rt, "plants");
  browseTable(rt, "plants", plantBrowseLayout(gonear));
}

}  // namespace ga004p01
