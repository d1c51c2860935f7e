// A list model over column 1 of a picking-list array (the container list BM,
// the history HST), for a QListView with uniform row heights: the rows are
// turned into text only when the view asks for them, that is when they are
// shown, so a list of 100,000 rows costs no more to set up than one of 36.
//
// The model does not own the array: it reads the array it was given until
// setList() gives another one (or nullptr, for none).
//
//   model->setList(&rt.vars().array("BM"));   // after every rebuild of BM
#pragma once

#include <QAbstractListModel>

#include "runtime/variables.h"

namespace screens {

class PickListModel : public QAbstractListModel {
 public:
  explicit PickListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Shows `list` (column 1 of each row) in place of the rows shown before.
  void setList(const runtime::Array* list);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  const runtime::Array* list_ = nullptr;
};

}  // namespace screens
