// G6common's rescale, resizeme and resizeme2: fonts and colours of a screen.
#include "g6common/rescale.h"

#include <QFontDatabase>
#include <QWidget>
#include <optional>

#include "g6common/mycolors.h"
#include "g6common/naming_rules.h"
#include "ga004p01/control_kinds.h"
#include "gaprocs/formposn_records.h"
#include "runtime/text.h"

namespace g6common {
namespace {

using ga004p01::ControlKind;

// A palette is a copy, so it has to be set back on the control. `All` gives the role one colour in
// the active, inactive and disabled states; another group changes that state and leaves the rest.
void setBackground(QWidget& w, QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& colour) {
  QPalette p = w.palette();
  if (group == QPalette::All) p.setColor(role, colour);
  else p.setColor(group, role, colour);
  w.setPalette(p);
}

// Colours of one control: a list box's items, a column heading's disabled
// background, a highlighted label's background.
void colour(QWidget& w, const ColourScheme& scheme) {
  const QString name = w.objectName();
  switch (ga004p01::kindOf(w)) {
    case ControlKind::ListBox:
      setBackground(w, QPalette::All, QPalette::Base, scheme.listItems);
      break;
    case ControlKind::TextBox:
      if (isColumnHeading(name)) setBackground(w, QPalette::Disabled, QPalette::Base, scheme.highlight);
      break;
    case ControlKind::Label:
      if (isHighlightLabel(name)) {
        // A label normally lets its parent show through; without this the Window colour set next
        // would not be painted.
        w.setAutoFillBackground(true);
        setBackground(w, QPalette::All, QPalette::Window, scheme.highlight);
      }
      break;
    default:
      break;
  }
}

std::optional<ColourScheme> schemeWhenColoured(runtime::Runtime& rt) {
  // An empty result means colouring is off, and callers test for that instead of reading the flag
  // again.
  if (!rt.vars().flag("pudocolors", false)) return std::nullopt;
  return colourScheme(rt);
}

void setFamily(QFont& f, const ScreenFont& font) {
  // `f` must still carry the control's present family here, because `keepsFontName` decides from
  // it.
  if (!font.family.isEmpty() && !keepsFontName(f) && QFontDatabase::hasFamily(font.family)) f.setFamily(font.family);
}

// The session's font, or this screen's own from formposn when it names one.
ScreenFont fontFor(runtime::Runtime& rt, const QWidget& screen) {
  const runtime::Variables& v = rt.vars();
  ScreenFont font{v.num("pufontsize"), runtime::toQt(v.str("puuserfont")).trimmed(), v.flag("pufontbold")};
  const auto saved = gaprocs::findFormRecord(rt, v.integer("puusercd"), screen.objectName().toStdString());
  // Size, family and bold are taken over together, never mixed with the session's; a saved record
  // without a font name changes nothing.
  if (saved && !saved->userfont.empty())
    font = {saved->userfontsz, runtime::toQt(saved->userfont), saved->userfontbo};
  return font;
}

}  // namespace

void resizeme2(QWidget& control, const ScreenFont& font) {
  QFont f = control.font();
  // A size of 0 leaves bold alone as well, so a font with just a family changes the family and
  // nothing more.
  if (font.size != 0 && !isFixedSizeLabel(control.objectName())) {
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
  }
  setFamily(f, font);
  control.setFont(f);
}

void resizeme(runtime::Runtime& rt, QWidget& control, const ScreenFont& font) {
  const QString name = control.objectName();
  if (isFontChooser(name)) return;
  const ControlKind kind = ga004p01::kindOf(control);
  if (ga004p01::hasFont(kind)) {
    QFont f = control.font();
    // Form headings keep their size here, while `resizeme2`, used for pages and buttons, does not
    // ask about them.
    if (font.size != 0 && !isFormHeading(name) && !isFixedSizeLabel(name)) {
      f.setPointSizeF(font.size);
      f.setBold(font.bold);
    }
    setFamily(f, font);
    control.setFont(f);
    return;
  }
  if (kind == ControlKind::PageFrame) {
    // `rescale` walks just the controls directly on the screen, so controls on the pages have to
    // get both font and colours here.
    const std::optional<ColourScheme> scheme = schemeWhenColoured(rt);
    for (QWidget* page : ga004p01::controlsOn(control)) {
      resizeme2(*page, font);
      if (scheme) {
        page->setAutoFillBackground(true);
        setBackground(*page, QPalette::All, QPalette::Window, scheme->pages);
      }
      for (QWidget* c : ga004p01::controlsOn(*page)) {
        resizeme2(*c, font);
        if (scheme) colour(*c, *scheme);
      }
    }
  } else if (kind == ControlKind::ButtonGroup) {
    for (QWidget* button : ga004p01::controlsOn(control)) resizeme2(*button, font);
  }
}

void rescale(runtime::Runtime& rt, QWidget& screen) {
  if (!rt.vars().flag("pucanusefiles", false)) return;
  const ScreenFont font = fontFor(rt, screen);
  if (font.size == 0 && font.family.isEmpty()) return;
  // Font and scheme are looked up once, before the loop, so every control of the screen gets the
  // same ones.
  const std::optional<ColourScheme> scheme = schemeWhenColoured(rt);
  for (QWidget* c : ga004p01::controlsOn(screen)) {
    resizeme(rt, *c, font);
    // For a page frame this does nothing, as `colour` has no case for it; its pages were coloured
    // inside `resizeme`.
    if (scheme) colour(*c, *scheme);
  }
}

}  // namespace g6common
