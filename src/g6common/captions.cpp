// Captions in two languages; see captions.h.
#include "g6common/captions.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUuid>

#include "gaprocs/table_use.h"
#include "runtime/text.h"
#include "xbase/text_case.h"

namespace g6common {
namespace {

// Switches the captions of a form between the designed texts and those held in the captions table.
// A walk over the form hands each captioned object, with the name of its container, to a step that
// either reads the table or puts the designed text back. The work list in the session makes the
// way back possible: the designed caption is saved there before the first replacement, under a key
// made of form, container and control name. The remaining functions look up or store single
// captions in the same table and show a flag picture; those that use the captions table directly
// expect it to be open already.
constexpr const char* kWorkList = "wfcaptions";

// Only lengthens: a text longer than the width comes back whole.
std::string padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string rtrimmed(const std::string& s) {
  const size_t last = s.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// Control names are the program's own ASCII names; a name Windows-1252 cannot
// hold is keyed by its UTF-8 bytes, which no table row matches.
std::string nameText(const QString& name) { return runtime::fromQt(name).value_or(name.toStdString()); }

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the grandparent of a
// page, not its parent.
QTabWidget* pageFrameOf(const QWidget& page) {
  auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

bool isOptionGroup(const QObject& control) {
  return qobject_cast<const QGroupBox*>(&control) &&
         !control.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).isEmpty();
}

template <class Visit>
void visitButtons(QGroupBox& group, const std::string& dadname, const Visit& visit) {
  for (QRadioButton* b : group.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) visit(dadname, *b);
}

// Fits a caption to a control of fixed width: elided, the whole text its tool tip.
template <class W>
void fitText(W& w, const QString& caption) {
  w.setText(caption);
  // Twelve pixels are held back from the maximum width: a limit of 100 leaves 88, and a caption
  // 120 wide is elided to fit that. A control without a maximum width takes the whole caption.
  // Below a width of 12 the room would be negative, hence the std::max further down.
  const int room = w.maximumWidth() - 12;
  if (w.maximumWidth() >= QWIDGETSIZE_MAX || w.fontMetrics().horizontalAdvance(caption) <= room) return;
  w.setText(w.fontMetrics().elidedText(caption, Qt::ElideRight, std::max(room, 0)));
  w.setToolTip(caption);
}

// The work list's designed captions are kept in UTF-8: a designed caption may
// hold any character, and the list never leaves the program.
QString fromWorkList(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string toWorkList(const QString& caption) { return caption.toStdString(); }

}  // namespace

// Has to agree with the work list's index expression UPPER(foname+dadname+labelname). The padding
// of the parts to 8, 40 and 15 characters keeps each at its own position, so a short name cannot
// run into the next one.
std::string CaptionKey::upper() const { return xbase::upperText(formcd + dadname + labelname); }

// A container path longer than 40 characters keeps its end, the part nearest the control: a path
// of 45 loses its first 5. The container and control names keep their letter case here; upper()
// evens that out for searching.
CaptionKey captionKey(const std::string& formname, const std::string& dadname, const std::string& labelname) {
  std::string dad = dadname.size() > 40 ? dadname.substr(dadname.size() - 40) : dadname;
  return {padded(xbase::upperText(formname), 8), padded(std::move(dad), 40), padded(trimmed(labelname), 15)};
}

bool hasCaption(const QObject& control) {
  if (const auto* w = qobject_cast<const QWidget*>(&control)) {
    if (w->isWindow()) return true;
    if (pageFrameOf(*w)) return true;
  }
  // A group box without a title counts as having no caption, so it is not visited for one.
  return qobject_cast<const QAbstractButton*>(&control) || qobject_cast<const QLabel*>(&control) ||
         (qobject_cast<const QGroupBox*>(&control) && !static_cast<const QGroupBox&>(control).title().isEmpty());
}

// The widget kinds are tested before the window and page cases, so a label that is itself a tab
// page yields its own text and not the tab's. An object of no known kind gives an empty string,
// which readcaptions passes over.
QString captionOf(const QObject& control) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(&control)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(&control)) return l->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(&control)) return g->title();
  if (const auto* w = qobject_cast<const QWidget*>(&control)) {
    if (w->isWindow()) return w->windowTitle();
    if (QTabWidget* frame = pageFrameOf(*w)) return frame->tabText(frame->indexOf(const_cast<QWidget*>(w)));
  }
  return {};
}

// Tests the kinds in the same order as captionOf, so a caption is written to the very place it was
// read from. Buttons and labels may show it shortened; the other kinds take it as it is.
void setCaptionOf(QObject& control, const QString& caption) {
  if (auto* b = qobject_cast<QAbstractButton*>(&control)) return fitText(*b, caption);
  if (auto* l = qobject_cast<QLabel*>(&control)) return fitText(*l, caption);
  if (auto* g = qobject_cast<QGroupBox*>(&control)) return g->setTitle(caption);
  if (auto* w = qobject_cast<QWidget*>(&control)) {
    if (w->isWindow()) return w->setWindowTitle(caption);
    if (QTabWidget* frame = pageFrameOf(*w)) frame->setTabText(frame->indexOf(w), caption);
  }
}

// Visits the form first, with an empty container name, then its direct children and the direct
// children of tab pages; widgets nested deeper are not reached, apart from the radio buttons of an
// option group. The container name becomes part of the key: a tab page gets its frame's name, a
// control on it "frame.page", and a radio button in a group there "frame.page.group".
void walkCaptions(QWidget& form, const std::function<void(const std::string&, QObject&)>& visit) {
  const std::string formName = nameText(form.objectName());
  visit("", form);
  for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const std::string name = nameText(control->objectName());
    if (auto* frame = qobject_cast<QTabWidget*>(control)) {
      for (int i = 0; i < frame->count(); ++i) {
        QWidget* page = frame->widget(i);
        visit(name, *page);
        const std::string pagePath = name + "." + nameText(page->objectName());
        for (QWidget* onPage : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          // On a page, an option group passes on its buttons and not its own title, whereas
          // directly on the form both are visited.
          if (isOptionGroup(*onPage))
            visitButtons(static_cast<QGroupBox&>(*onPage), pagePath + "." + nameText(onPage->objectName()), visit);
          else if (hasCaption(*onPage))
            visit(pagePath, *onPage);
        }
      }
      // The frame itself has no caption of its own, its pages have been dealt with, and the checks
      // below are for other controls.
      continue;
    }
    if (hasCaption(*control)) visit(formName, *control);
    if (isOptionGroup(*control)) visitButtons(static_cast<QGroupBox&>(*control), name, visit);
  }
}

xbase::WorkArea& captionWorkList(runtime::Runtime& rt) {
  xbase::Session& s = rt.data();
  // The list is created at the first call and found again by later ones, so the designed captions
  // saved in it outlast a single language switch.
  if (xbase::WorkArea* list = s.find(kWorkList)) return *list;
  xbase::WorkArea& list = s.createCursor(kWorkList, {{"foname", 'C', 8}, {"dadname", 'C', 40},
                                                     {"labelname", 'C', 15}, {"oecaption", 'M', 0},
                                                     {"gotcaption", 'L', 1}, {"canvary", 'L', 1}});
  list.indexOn({"fonaxlblna", "UPPER(foname+dadname+labelname)"});
  return list;
}

// Saves the control's designed caption if that has not been done yet, then replaces it with the
// table's text for the language. The table captions must be open in an order that matches the key,
// as getcaptions arranges.
void readcaptions(runtime::Runtime& rt, const std::string& formname, const std::string& dadname, QObject& control,
                  const std::string& langcode) {
  const QString caption = captionOf(control);
  if (caption.trimmed().isEmpty()) return;
  const CaptionKey key = captionKey(formname, dadname, nameText(control.objectName()));
  xbase::WorkArea& list = captionWorkList(rt);
  list.setOrder("fonaxlblna");
  // The caption is stored on the first visit alone. On a later one the control may already show a
  // replaced text, and saving that would lose the designed caption for resetcaptions.
  if (!list.seek(xbase::Value(key.upper()))) {
    list.append({{"foname", xbase::Value(key.formcd)},
                 {"dadname", xbase::Value(key.dadname)},
                 {"labelname", xbase::Value(key.labelname)},
                 {"oecaption", xbase::Value(toWorkList(caption))}});
    // Searches again so that the replacements below are sure to act on the record just added.
    list.seek(xbase::Value(key.upper()));
  }
  xbase::WorkArea& captions = rt.data().area("captions");
  if (!captions.seek(xbase::Value(key.upper()))) return;
  // A control marked canvary keeps the caption it has. The mark is copied to the work list because
  // resetcaptions looks there, without reading the captions table.
  if (captions.get("canvary").asLogical()) {
    list.replace("canvary", xbase::Value(true));
    return;
  }
  // Language "o" takes ocaption and any other code ecaption. A blank text leaves the present
  // caption standing, yet the record is still marked as found.
  const std::string wanted = rtrimmed(captions.getString(langcode == "o" ? "ocaption" : "ecaption"));
  if (!wanted.empty()) setCaptionOf(control, runtime::toQt(wanted));
  list.replace({{"gotcaption", xbase::Value(true)}, {"canvary", xbase::Value(false)}});
}

void resetcaptions(runtime::Runtime& rt, const std::string& formname, const std::string& dadname,
                   QObject& control) {
  xbase::WorkArea& list = captionWorkList(rt);
  list.setOrder("fonaxlblna");
  const CaptionKey key = captionKey(formname, dadname, nameText(control.objectName()));
  // A control that was never saved in the list has nothing to go back to and stays unchanged, as
  // does one marked canvary.
  if (list.seek(xbase::Value(key.upper())) && !list.get("canvary").asLogical())
    setCaptionOf(control, fromWorkList(list.getString("oecaption")));
}

// For language "o" the texts come from the table; for any other code the designed captions are put
// back and ecaption is not consulted.
void getcaptions(runtime::Runtime& rt, QWidget& form, const std::string& langcode) {
  const bool other = langcode == "o";
  {
    gaprocs::TableUse captions(rt, "", "captions", "fcdxlna");
    // Created before the walk because readcaptions returns early for blank captions; the select at
    // the end needs the list to exist even if no control had a text.
    captionWorkList(rt);
    const std::string formname = nameText(form.objectName());
    walkCaptions(form, [&](const std::string& dadname, QObject& control) {
      if (other)
        readcaptions(rt, formname, dadname, control, langcode);
      else
        resetcaptions(rt, formname, dadname, control);
    });
  }
  rt.data().select(kWorkList);
}

void showflag(runtime::Runtime& rt, QWidget& form, long long flagno) {
  auto* flag = form.findChild<QLabel*>("FLAG");
  gaprocs::TableUse flags(rt, "", "flags", "flagno");
  // An unknown flag number ends here, with the label's present picture kept.
  if (!flags->seek(xbase::Value(flagno))) return;
  const std::string bytes = flags->getString("flagstrpic");
  if (!bytes.empty() && flag) {
    const QString dir = QDir(runtime::toQt(rt.vars().str("fipath"))).filePath("JPGTEMP");
    QDir().mkpath(dir);
    // A random name of eight hexadecimal digits keeps two flags written at about the same time
    // from using one file. The suffix names no image format, so QImage has to recognise the
    // picture by its content.
    const QString path =
        dir + "/" + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper() + ".yyy";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      file.write(bytes.data(), static_cast<qint64>(bytes.size()));
      // Closed before QImage opens the same path, so that the buffered bytes have reached the
      // file.
      file.close();
      QImage picture(path);
      // Bytes that cannot be decoded leave both the old picture and the old flagno property, so
      // the two keep matching.
      if (!picture.isNull()) {
        flag->setPixmap(QPixmap::fromImage(
            picture.scaled(flag->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        flag->setProperty("flagno", flagno);
      }
      QFile::remove(path);
    }
  }
  QPixmapCache::clear();
}

// Reads through the table from the top and takes the first record whose form and label match; the
// container name plays no part. Both arguments are padded to 8 and 15 characters because they are
// compared with field texts of full width.
std::string getcaption(runtime::Runtime& rt, const std::string& formcd, const std::string& lablcd) {
  xbase::WorkArea& captions = rt.data().area("captions");
  const std::string form = padded(xbase::upperText(formcd), 8);
  const std::string label = padded(xbase::upperText(trimmed(lablcd)), 15);
  for (captions.goTop(); !captions.eof(); captions.skip()) {
    if (xbase::upperText(captions.getString("formcd")) != form ||
        xbase::upperText(captions.getString("labelname")) != label)
      continue;
    const std::string other = rtrimmed(captions.getString("ocaption"));
    // The other language is used when it is switched on and filled in; otherwise the English text
    // serves, even if that is blank.
    if (rt.vars().flag("pa_altlang") && !other.empty()) return other;
    return rtrimmed(captions.getString("ecaption"));
  }
  return "XXXXX";
}

void MKcaptions(runtime::Runtime& rt, const std::string& formname, const QObject& control) {
  const std::optional<std::string> english = runtime::fromQt(captionOf(control));
  // A caption that Windows-1252 cannot hold gives no value and, like a blank one, is not stored.
  if (!english || trimmed(*english).empty()) return;
  const std::string form = padded(xbase::upperText(formname), 8);
  const std::string label = padded(xbase::upperText(trimmed(nameText(control.objectName()))), 15);
  xbase::Session& s = rt.data();
  xbase::Session::SettingsGuard keep(s);
  // Deleted records have to be visible to the scan so that an old row for this control is recalled
  // and reused instead of a second one being added. The guard above puts the setting back on every
  // way out.
  s.deleted = false;
  xbase::WorkArea& captions = s.area("captions");
  const xbase::Value altlangno(rt.vars().num("altlangno"));
  for (captions.goTop(); !captions.eof(); captions.skip()) {
    if (xbase::upperText(captions.getString("formcd")) != form ||
        xbase::upperText(captions.getString("labelname")) != label)
      continue;
    if (captions.isDeleted()) captions.recall();
    std::vector<std::pair<std::string, xbase::Value>> values{{"ecaption", xbase::Value(*english)},
                                                             {"altlangno", altlangno}};
    // An existing translation is kept; only a blank one is filled with the English text as a
    // stand-by.
    if (trimmed(captions.getString("ocaption")).empty()) values.emplace_back("ocaption", xbase::Value(*english));
    captions.replace(values);
    return;
  }
  captions.append({{"formcd", xbase::Value(form)},
                   {"labelname", xbase::Value(label)},
                   {"ecaption", xbase::Value(*english)},
                   {"ocaption", xbase::Value(*english)},
                   {"altlangno", altlangno}});
}

}  // namespace g6common
