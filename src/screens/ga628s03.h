// GA628S03, the supplier and gardener chooser: lists the gardener profiles by
// name (never the "Plants to Buy" profile 3), shows the selected one, adds
// gardeners and suppliers and edits a profile through GA100S11, and hands the
// chosen profile's number back in the session variable `supplierCD` (set on
// "Select" only). Modal, without a title-bar close box; it writes no table.
//
// Controls (objectName): cmdALL "ALL", cmdGardeners "Gardeners",
// cmdSuppliers "Suppliers" (the filters, the active one bold, size 10, blue),
// srcsx (the list over `srcs`), lblProfileTitle with suppProfile (the
// read-only profile box; Ctrl+click follows a web address), applySO
// "Select", EditGR "Edit", wwGardener "Add a Gardener", wwSupplier "Add a
// Supplier", ESC "Close". Dropping something on "Select" or "Edit" asks for
// help: `callcode` becomes "GA100S2313" or "GA100S2312"; the help message
// screen GA000S01 that shows it comes with its own work.
// Form properties: showflag ("A", "G" or "P"), and those of the frame.
#pragma once

#include <string>

#include "runtime/variables.h"
#include "screens/screen_frame.h"

class QAbstractButton;
class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace screens {

class GA628S03 : public ScreenFrame {
  Q_OBJECT

 public:
  explicit GA628S03(runtime::Runtime& rt, QWidget* parent = nullptr);
  ~GA628S03() override;

  // Init inside the error guard; false when it did not run to its end.
  bool start();

  const runtime::Array& srcs() const { return srcs_; }
  // The selected row position (1-based, 0 for none); it may lie beyond the last row.
  int position() const { return position_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildControls();
  void init();
  void setFilter(char showflag);
  void fillsrcs();
  void selectPosition(int position);
  // The three tests; false after their message.
  bool selectionUsable(bool edit);
  // Positions `gardener` on the selected profile; false after "Profile not found in GARDENER".
  bool findSelected();
  void showProfile();

  void onSelect();
  void onEdit();
  void onAddProfile(const char* profilecd);

  runtime::Array srcs_;
  int position_ = 0;
  char showflag_ = 'P';
  bool mouseDown_ = false;   // a mouse button is down on the list

  QAbstractButton* all_ = nullptr;
  QAbstractButton* gardeners_ = nullptr;
  QAbstractButton* suppliers_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* title_ = nullptr;
  QPlainTextEdit* profile_ = nullptr;
  QAbstractButton* select_ = nullptr;
  QAbstractButton* edit_ = nullptr;
  QAbstractButton* addGardener_ = nullptr;
  QAbstractButton* addSupplier_ = nullptr;
};

}  // namespace screens
