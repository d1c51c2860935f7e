// GA100S43, the container usage history: the specimen events of one
// container, in more detail than the browser's history panel, narrowed to the
// events still open ("NOW") and to one container item, or shortened to the
// date lines. Modal, with a title-bar close button, without a window shade.
// The pot profile editor's "Show" opens it; the list is built by
// containers::fillhst.
//
// Controls (objectName): potDe "Container" (code and description), HSTx
// "Container History" (the list), NOPframe holding NOP "Number of History
// records for this Container", cmdALL "ALL" and cmdNOW "NOW" (the active one
// in bold blue letters), OGdates with Option1 "Dates Only" and Option2
// "Dates & Specimens", OG1 with Option1 "All Items" and Option2 "ONE Item",
// itemno "Item No" (shown with "ONE Item" only), cmdClose "Close". The
// "Tutorial" button and the language flag come with the tutorial screen and
// the captions in a second language.
// Form properties: oPotcd, nowshowing ("ALL" or "NOW"), itemnum; those of the
// frame. The picking list HST is kept by the form.
#pragma once

#include <memory>
#include <string>

#include "runtime/variables.h"
#include "screens/screen_frame.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListView;
class QRadioButton;
class QSpinBox;

namespace screens {

class GA100S43 : public ScreenFrame {
  Q_OBJECT

 public:
  // `potcd` and `potde`: the container's code and description as stored.
  GA100S43(runtime::Runtime& rt, long long potcd, std::string potde, QWidget* parent = nullptr);
  ~GA100S43() override;

  // Init inside the error guard; false when it did not run to its end (the
  // trap has told the user) and the screen must not be shown.
  bool start();

  const runtime::Array& hst() const { return hst_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  class HstModel;
  void buildControls();
  void init();
  void fillhst();
  void showing(const char* which);   // "ALL" or "NOW": rebuild and highlight
  void itemsChosen(bool oneItem);

  long long potcd_;
  std::string potde_;
  runtime::Array hst_;
  std::unique_ptr<HstModel> model_;

  QLineEdit* potDe_ = nullptr;
  QListView* list_ = nullptr;
  QLineEdit* nop_ = nullptr;
  QAbstractButton* all_ = nullptr;
  QAbstractButton* now_ = nullptr;
  QRadioButton* datesOnly_ = nullptr;
  QRadioButton* datesAndSpecimens_ = nullptr;
  QRadioButton* allItems_ = nullptr;
  QRadioButton* oneItem_ = nullptr;
  QLabel* itemLabel_ = nullptr;
  QSpinBox* itemno_ = nullptr;
};

}  // namespace screens
