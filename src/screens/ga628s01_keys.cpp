// The container browser's keyboard and mouse habits: Enter or a double click
// on a container row opens the editor on it; Del on a row opens the editor and
// asks its own "Delete" question, with the editor's checks; Ctrl+N adds a
// container, Ctrl+P prints, Ctrl+F goes to the search box.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>
#include <QTimer>

#include "screens/ga628s01.h"
#include "screens/ga628s01_finder.h"
#include "screens/ga628s02.h"

namespace screens {

void GA628S01::buildKeys() {
  // A row's activation is the Enter key or a double click on it.
  connect(bmList_, &QListView::activated, this, [this](const QModelIndex& index) {
    guarded([&] {
      if (index.row() + 1 != shownRow_) onRowSelected(index.row() + 1);
      onEdit();
    });
  });
  auto* del = new QShortcut(QKeySequence::Delete, bmList_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(del, &QShortcut::activated, this, [this] { guarded([&] { onDeleteKey(); }); });
  const std::pair<QKeySequence, void (GA628S01::*)()> keys[] = {
      {QKeySequence::New, &GA628S01::onAdd}, {QKeySequence::Print, &GA628S01::onPrint}};
  for (const auto& [sequence, action] : keys) {
    auto* key = new QShortcut(sequence, this);
    connect(key, &QShortcut::activated, this, [this, action] { guarded([&] { (this->*action)(); }); });
  }
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, [this] {
    finder_->search->setFocus(Qt::ShortcutFocusReason);
    finder_->search->selectAll();
  });
}

void GA628S01::onDeleteKey() {
  editSelected([](GA628S02& editor) {
    // Once the editor is up, its own "Delete" with its checks and question.
    if (auto* remove = editor.findChild<QAbstractButton*>("DELETE"))
      QTimer::singleShot(0, remove, &QAbstractButton::click);
  });
}

}  // namespace screens
