// GA628S02, the pot profile editor: adds one container profile, or changes or
// deletes the one on which `pots` stands when the screen opens. Modal, without
// a title-bar close button; it closes through its own buttons.
//
// Controls (objectName): modemsg, pottypesx (type), potde (description),
// PotSize, colour, MATSx with cmdClearMATS, chkYES / chkNO / chkDontKnow
// (frost-proof), qty, Cost, buyDT with cmdClearBuyDT, ORIGSx with
// cmdClearORIGS, SUPPname with cmdGetSUPP "Get" (the supplier chooser
// GA628S03), cmdClearSUPP "Clear" and cmdShowSUPP "+" of the source (its name and address in the memo editor
// GA100S54), Notes,
// Image1, NOPframe holding NOP, NOPcalc "Calculate" and NOPshow "Show" (the
// usage history GA100S43), InUse, xPhoto
// "Print Photo", OUToptions with Option1 "Preview" and Option2 "Print",
// cmdPRINT "PRINT", ADD "Add", CHANGE "Save Changes", DELETE "Delete",
// cmdClose "Close".
// Form properties: recnum and opotde (changing only), and those of the frame.
// The picking lists ORIGS, MATS and POTTYPES are kept by the form.
// Web addresses in PotSize and Notes are shown as links; Ctrl+click opens one.
// Session variables: `adding` (the mode), `supplierCD` (the source shown).
#pragma once

#include <cstdint>
#include <string>

#include "containers/pot_profile.h"
#include "runtime/variables.h"
#include "screens/screen_frame.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace screens {

class GA628S02 : public ScreenFrame {
  Q_OBJECT

 public:
  // `potpicture`: full path of the picture the browser shows (Windows-1252),
  // empty when adding or when none is shown. `PApotTypeNo`: the type to
  // preselect when adding, 0 for none.
  GA628S02(runtime::Runtime& rt, bool adding, std::string potpicture, long long PApotTypeNo,
           QWidget* parent = nullptr);
  ~GA628S02() override;

  // Init inside the error guard; false when it did not run to its end (the
  // trap has told the user) and the screen must not be shown.
  bool start();

  const runtime::Array& origs() const { return origs_; }
  const runtime::Array& mats() const { return mats_; }
  const runtime::Array& potTypes() const { return potTypes_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Escape closes the screen without saving, as "Close" does.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void buildControls();
  void init();
  void initAdding();
  void initChanging();

  void fillLists();
  void choose(QComboBox* list, const runtime::Array& rows, long long code);
  long long chosenCode(const QComboBox* list, const runtime::Array& rows) const;
  void showSupplier();
  // "Get": the supplier chooser GA628S03; "+": the source's name and address
  // (ga628s02_source.cpp).
  void onGetSupplier();
  void onSupplierAddress();

  // The frost-proof boxes after a click on one of them.
  void frostClicked(QCheckBox* box, bool checked);
  std::string frostproof() const;

  // The screen's values in the stored forms; nullopt (after a message) when
  // a text holds a character the tables cannot store or the buy date is not a date.
  std::optional<containers::PotValues> screenValues();
  void refuse(const containers::Refusal& refusal);

  void onAdd();
  void onChange();
  void onDelete();
  containers::EventCount calculate();   // "Calculate": shows and returns the count
  void onPrint();

  bool adding_;
  std::string potpicture_;
  long long presetType_;
  uint32_t recnum_ = 0;
  long long potcd_ = 0;       // the stored code of the record being changed
  runtime::Array origs_, mats_, potTypes_;

  QLineEdit* modemsg_ = nullptr;
  QComboBox* typeList_ = nullptr;
  QLineEdit* potde_ = nullptr;
  QPlainTextEdit* potSize_ = nullptr;
  QLineEdit* colour_ = nullptr;
  QComboBox* matList_ = nullptr;
  QCheckBox* chkYes_ = nullptr;
  QCheckBox* chkNo_ = nullptr;
  QCheckBox* chkDontKnow_ = nullptr;
  QSpinBox* qty_ = nullptr;
  QDoubleSpinBox* cost_ = nullptr;
  QLineEdit* buyDt_ = nullptr;
  QComboBox* origList_ = nullptr;
  QLineEdit* suppName_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QLabel* image_ = nullptr;
  QWidget* nopFrame_ = nullptr;
  QLineEdit* nop_ = nullptr;
  QAbstractButton* nopCalc_ = nullptr;
  QAbstractButton* nopShow_ = nullptr;
  QLabel* inUseLabel_ = nullptr;
  QLineEdit* inUse_ = nullptr;
  QCheckBox* xPhoto_ = nullptr;
  QWidget* outOptions_ = nullptr;
  QRadioButton* preview_ = nullptr;
  QAbstractButton* print_ = nullptr;
  QAbstractButton* add_ = nullptr;
  QAbstractButton* change_ = nullptr;
  QAbstractButton* delete_ = nullptr;
};

}  // namespace screens
