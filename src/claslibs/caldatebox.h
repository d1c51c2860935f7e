// The date text box of the two pickers (`txtDate`): a line edit with the
// session's date mask whose single-key jumps, entry, leaving, clicks and key
// presses are handed to the picker that owns it. Entering is the first focus
// after a leave (or ever); leaving counts only when the focus goes to another
// control (Tab, a click, a shortcut), not when a message box, the calendar or
// another window takes the activation. Enter leaves as Tab does.
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <functional>
#include <optional>

#include "xbase/date.h"

class QToolButton;

namespace claslibs {

class caldatebox : public QLineEdit {
 public:
  struct Hooks {
    // The date a key gives (nullopt: the key is typed as usual).
    std::function<std::optional<xbase::Date>(QChar key)> jump;
    std::function<void(xbase::Date)> jumped;   // a jump's date, to set into the picker
    std::function<void()> afterKey;            // after every key press
    std::function<void()> entered;             // the box got the focus
    std::function<bool()> left;                // the box lost it; false keeps the focus here
    std::function<void(Qt::MouseButton)> clicked;
  };

  caldatebox(QWidget* parent, Hooks hooks);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  Hooks hooks_;
  bool leaving_ = false;   // a leave is being handled
  bool inside_ = false;    // entered and not yet left
};

// The picture of the calendar buttons (the suite's caldropdown.bmp): a
// calendar leaf with a downward arrow.
QPixmap calendarButtonPicture();
// The pickers' calendar button `cmdCalendar` (not a tab stop), calling `open` when clicked.
QToolButton* calendarButton(QWidget* parent, std::function<void()> open);

// Where each part of a picker goes. Without the owning screen's designed width
// (its property `nOriginalwidth`) the parts stand side by side at their
// designed widths and take the picker's height; with it, widths, left edges
// and font sizes are scaled by the screen's width over that width (fonts
// rounded down, at least 1) and heights come from the picker's height, 3
// pixels less for text boxes and 2 less for buttons.
struct PickerPart {
  QWidget* widget;
  int width;          // designed width
  bool button;
  qreal pointSize;    // designed font size
};
void placeParts(QWidget& picker, const std::vector<PickerPart>& parts);
// The designed size of the parts side by side.
QSize partsSize(const std::vector<PickerPart>& parts, int height);

}  // namespace claslibs
