// GA628S05, the container types editor: adds a container type, or renames or
// deletes the type on which `potTypes` stands when the screen opens. Modal,
// with a title-bar close button; the browser opens it from its two type
// buttons and rebuilds its type list when it closes.
//
// Controls (objectName): modemsg, lblPottypede "Container Type" with
// pottypede (up to 60 characters), NOPframe holding lblNOP1 "For your
// information. ", lblNOP2 "Number of Containers of this type" and NOP,
// ADD "Add", CHANGE "Change", DELETE "Delete", cmdClose "Close", and the
// information button cmdInfo, which opens the help message screen GA000S01.
// Form properties: NOC (the number of containers of the type), and when
// changing oRecno and opotTypeDe; those of the frame.
#pragma once

#include <cstdint>

#include "containers/pot_types.h"
#include "screens/screen_frame.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace screens {

class GA628S05 : public ScreenFrame {
  Q_OBJECT

 public:
  // `adding`: true to add a type, false to change or delete the one `potTypes`
  // stands on. `PAnop`: how many containers have that type (changing only).
  GA628S05(runtime::Runtime& rt, bool adding, long long PAnop = 0, QWidget* parent = nullptr);
  ~GA628S05() override;

  // Init inside the error guard; false when it did not run to its end (the
  // trap has told the user) and the screen must not be shown.
  bool start();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControls();
  void init();
  void refuse(const containers::TypeMessage& message);
  // The typed description in the tables' code page; nullopt after telling the
  // user which character cannot be stored.
  std::optional<std::string> typed();

  void onAdd();
  void onChange();
  void onDelete();

  bool adding_;
  long long noc_;
  uint32_t oRecno_ = 0;
  std::string opotTypeDe_;

  QLineEdit* modemsg_ = nullptr;
  QLineEdit* pottypede_ = nullptr;
  QWidget* nopFrame_ = nullptr;
  QLineEdit* nop_ = nullptr;
  QAbstractButton* add_ = nullptr;
  QAbstractButton* change_ = nullptr;
  QAbstractButton* delete_ = nullptr;
};

}  // namespace screens
