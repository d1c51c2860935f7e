// A list model over column 1 of a picking-list array (the container list BM,
// the history HST), for a QListView with uniform row heights: the rows are
// turned into text only when the view asks for them, that is when they are
// shown, so a list of 100,000 rows costs no more to set up than one of 36.
//
// A second text may stand right-aligned after a row's text (the container
// list's occupancy): setSideText gives a function asked for a shown row only,
// through the roles kSideTextRole and kSideWarnRole (SideTextDelegate draws it).
//
// The model does not own the array: it reads the array it was given until
// setList() gives another one (or nullptr, for none).
//
//   model->setList(&rt.vars().array("BM"));   // after every rebuild of BM
#pragma once

#include <QAbstractListModel>
#include <functional>

#include "runtime/variables.h"

namespace screens {

class PickListModel : public QAbstractListModel {
 public:
  explicit PickListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Shows `list` (column 1 of each row) in place of the rows shown before.
  void setList(const runtime::Array* list);

  struct SideText {
    QString text;
    bool warn = false;   // drawn in the warning colour
  };
  using SideFn = std::function<SideText(int row)>;   // row 1-based
  static constexpr int kSideTextRole = Qt::UserRole + 1;
  static constexpr int kSideWarnRole = Qt::UserRole + 2;
  // Asks `side` for the side text of every row shown from now on (none when empty).
  void setSideText(SideFn side);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  const runtime::Array* list_ = nullptr;
  SideFn side_;
};

}  // namespace screens
