// GA100S11, the gardener profile editor: adds a gardener, supplier or other
// profile, or changes or deletes the one on which `gardener` stands when the
// screen opens. Modal, with a title-bar close box (which closes without
// saving, as "Close" does); the chooser GA628S03 opens it.
//
// Controls (objectName): modemsg; txtFirstname and txtSurname (the name
// labels, whose words follow the profile code) with firstname
// and surname; addr1 to addr4 ("Address", "Address line 2", "Town/City",
// "Country"), postcode,
// phone, faxno, email, webaddr ("Web Site"), website ("Notes"), grcodename
// (hidden), maingr "Main Garden ", pickerdate (the date picker) holding the spring date's text
// box txtDate ("Spring Begins", in the session's date format), seasonText
// (read-only), ADD "Add", CHANGE "Save Changes", DELETE "Delete", cmdClose
// "Close" (a right click on it closes with `getoutprog` set, a turn of the
// mouse wheel over it with `goscreen1` set).
// Form properties: ocode, oname, osuppname (changing), datepickerNo,
// SeasonTxt, and those of the frame. After "Add", `newgr` holds the new number.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "containers/gardener_profile.h"
#include "screens/screen_frame.h"

namespace claslibs {
class caldatepicker;
}

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace screens {

class GA100S11 : public ScreenFrame {
  Q_OBJECT

 public:
  // `adding`: true to add a profile of code `profilecd` ("G" or "P" from the
  // chooser); false to change or delete the profile `gardener` stands on, whose
  // own code `profilecd` is.
  GA100S11(runtime::Runtime& rt, bool adding, std::string profilecd, QWidget* parent = nullptr);
  ~GA100S11() override;

  // Init inside the error guard; false when it did not run to its end.
  bool start();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControls();
  void init();
  void initChanging();
  void showSeason();
  xbase::Date springDate();
  void setSpringDate(xbase::Date date);
  // GotFocus: a date picked in the pop-up calendar comes back in `dSelectedDate`.
  void takePickedDate();

  // The screen's values in the stored forms; nullopt after a message naming the
  // field whose text the table cannot hold (a character outside Windows-1252,
  // more characters than the field's width) or when the spring date is not a date.
  std::optional<containers::GardenerValues> screenValues();
  QLineEdit* box(const std::string& field) const;
  QString fieldLabel(const std::string& field) const;
  void refuse(const std::string& text, const char* title, QWidget* field);

  void onAdd();
  void onChange();
  void onDelete();

  bool adding_;
  std::string profilecd_;
  long long ocode_ = 0;
  std::string oname_;
  std::string osuppname_;

  QLineEdit* modemsg_ = nullptr;
  QLabel* firstLabel_ = nullptr;
  QLabel* surnameLabel_ = nullptr;
  QLineEdit* firstname_ = nullptr;
  QLineEdit* surname_ = nullptr;
  // The text box of each character field the screen shows, by field name.
  std::vector<std::pair<std::string, QLineEdit*>> boxes_;
  QLineEdit* codeName_ = nullptr;
  QPlainTextEdit* website_ = nullptr;
  QCheckBox* maingr_ = nullptr;
  claslibs::caldatepicker* picker_ = nullptr;
  QLineEdit* txtDate_ = nullptr;
  QPlainTextEdit* seasonText_ = nullptr;
  QAbstractButton* add_ = nullptr;
  QAbstractButton* change_ = nullptr;
  QAbstractButton* delete_ = nullptr;
  QAbstractButton* close_ = nullptr;
};

}  // namespace screens
