// The help message screen GA000S01; see ga000s01.h.
#include "screens/ga000s01.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "g6common/messages.h"
#include "gaprocs/table_use.h"
#include "reports/ga000r01.h"
#include "runtime/error_traps.h"
#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "runtime/text.h"
#include "runtime/wait_notes.h"
#include "screens/controls.h"
#include "screens/memo_links.h"

namespace screens {
namespace {

using runtime::MsgButtons;
using runtime::MsgIcon;
using xbase::Value;

// Shows the help text that `messages` holds under `callcode`, and lets the user edit it or its
// translation where allowed. The constructor only builds the controls; start must run to load the
// record, and init then decides from session variables and the tables what can be edited and which
// boxes are seen. The two save handlers open the table again and seek the record before writing,
// then clear `goon` and close the screen. Printing takes the text from the box and passes it to
// the report through a temporary cursor.
constexpr const char* kCaption = "Help Message  -  GA000S01";
constexpr const char* kCr = "\r";

// A text box's text in the tables' code page with the suite's line ends;
// nullopt after telling the user which character cannot be stored.
std::optional<std::string> stored(runtime::Runtime& rt, const QPlainTextEdit& box) {
  return runtime::memoFromQtOrRefuse(box.toPlainText(), rt.messages());
}

// Blank text returns early, so the length is worked out only when both ends exist. For "  ab \r\n"
// the first kept position is 2 and the last 3, which gives a length of 2 and the result "ab".
std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \r\n\t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \r\n\t") - first + 1);
}

void saved(runtime::Runtime& rt) {
  rt.messages().show("Message Text has been saved", "Confirmation", MsgIcon::Question, MsgButtons::Ok, 1, 400);
}

}  // namespace

GA000S01::GA000S01(runtime::Runtime& rt, QWidget* parent)
    : ScreenFrame(rt, "GA000S01", Parts{false, true}, parent) {
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setWindowModality(Qt::ApplicationModal);
  buildControls();
}

GA000S01::~GA000S01() = default;

void GA000S01::buildControls() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 6, 0, 6);
  // This container has no layout of its own; layOutTexts places the two boxes in it by hand.
  texts_ = new QWidget(this);
  mesage_ = named(new QPlainTextEdit(texts_), "Mesage");
  mesage_->setAccessibleName("Help text");
  oMesage_ = named(new QPlainTextEdit(texts_), "oMesage");
  oMesage_->setAccessibleName("Translation");
  oMesage_->hide();
  showWebLinks(*mesage_, [this](const QString& address) { g6common::followMessageLink(rt(), address); });
  texts_->setMinimumSize(520, 300);
  top->addWidget(texts_, 1);

  uglink_ = named(new QTextBrowser(this), "uglink");
  uglink_->setAccessibleName("Web site");
  // With this off the browser does not load the page itself, and a click only reaches the
  // anchorClicked handler below.
  uglink_->setOpenLinks(false);
  uglink_->setFocusPolicy(Qt::NoFocus);
  uglink_->setFixedHeight(uglink_->fontMetrics().lineSpacing() + 12);
  uglink_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(uglink_, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { g6common::followMessageLink(rt(), url.toString()); });
  auto* site = new QHBoxLayout;
  site->setContentsMargins(6, 0, 6, 0);
  site->addWidget(uglink_);
  top->addLayout(site);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(6, 0, 6, 0);
  auto* ok = button(this, "Command1", "&OK");
  masterEdit_ = button(this, "masterEdit", "&Save Changes", "Save the edited help text");
  auto* print = button(this, "cmdPRINT", "&Print", "Print this help text");
  change2_ = button(this, "cmdChange2", "Save C&hanges", "Save the translation");
  cancel_ = button(this, "cmdCancel", "&Cancel");
  // A braced list in a range loop needs one element type, hence the casts of the two buttons
  // declared with auto.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(ok), masterEdit_, static_cast<QAbstractButton*>(print), change2_, cancel_}) row->addWidget(b);
  row->addStretch(1);
  top->addLayout(row);

  connect(ok, &QAbstractButton::clicked, this, [this] { close(); });
  connect(cancel_, &QAbstractButton::clicked, this, [this] { close(); });
  connect(masterEdit_, &QAbstractButton::clicked, this, [this] { guarded([this] { onMasterEdit(); }); });
  connect(change2_, &QAbstractButton::clicked, this, [this] { guarded([this] { onSaveTranslation(); }); });
  connect(print, &QAbstractButton::clicked, this, [this] { guarded([this] { onPrint(); }); });
}

// Loading runs under the error trap, and the caller gets the trap's result.
bool GA000S01::start() { return rt().traps().guard([&] { init(); }); }

// Works in stages: read both texts from the tables, set the editing rights, then choose one box or
// two. The last stage may replace the text that the first one put into the box.
void GA000S01::init() {
  frameLoad();
  runtime::Variables& v = rt().vars();
  const bool altlang = v.flag("pa_altlang");
  const bool staff = v.flag("zoppaguy");
  // onSaveTranslation later seeks the record by this copy.
  oCallcode_ = v.str("callcode");
  std::string english, other;
  {
    gaprocs::TableUse language(rt(), "", "language", "altlangno");
    gaprocs::TableUse messages(rt(), "", "messages", "callcode");
    // Editing needs a language for the first message's altlangno.
    messages->goTop();
    // Read now because the seek for `callcode` further down moves off the first message. With an
    // empty table it stays 0 and `oktochg_` is not set here.
    long long altlangno = 0;
    if (!messages->eof()) {
      altlangno = messages->get("altlangno").asInt();
      if (language->seek(Value(altlangno))) {
        oktochg_ = true;
        // onMasterEdit uses this text as the placeholder for a translation that is still blank.
        pendingmsg_ = language->getString("pendingmsg");
      } else {
        rt().messages().show("Record not found in Language", "Warning", MsgIcon::Question);
      }
    }
    if (messages->seek(Value(oCallcode_))) {
      english = messages->getString("mesage");
      other = messages->getString("omesage");
      mesage_->setPlainText(runtime::displayText(altlang ? other : english));
    } else if (staff && oktochg_) {
      // Only the key and the language number are stored now. The notice put into the box below
      // reaches the table only if the user saves it.
      messages->append({{"callcode", Value(oCallcode_)}, {"altlangno", Value(altlangno)}});
      if (!altlang)
        mesage_->setPlainText(runtime::displayText(std::string("Message to ZOPPA GUY") + kCr +
                                                   "This record did not exist but has been created." + kCr +
                                                   "Edit as required and save"));
    }
  }
  const QString site = runtime::toQt(v.str("puwebsite", kDefaultWebSite));
  // The address is escaped both as link target and as visible text, so a quote or an ampersand in
  // it cannot break the link.
  uglink_->setHtml("<a href=\"" + site.toHtmlEscaped() + "\">" + site.toHtmlEscaped() + "</a>");
  // Editing needs both the staff flag and a language record found above; otherwise the save button
  // is hidden and the box is read-only.
  if (staff && oktochg_) {
    mesage_->setReadOnly(false);
    mesage_->setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(windowTitle() + "    " + runtime::toQt(oCallcode_));
  } else {
    masterEdit_->hide();
    mesage_->setReadOnly(true);
    mesage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mesage_->setFocusPolicy(Qt::NoFocus);
  }
  frameEndInit();
  // The session variable decides only when it exists; otherwise `showBoth_` keeps the value it
  // had.
  if (v.exists("pushowboth")) showBoth_ = v.flag("pushowboth");
  if (showBoth_) {
    // With two boxes `mesage` is on the left and `omesage` on the right, whatever `pa_altlang`
    // says.
    mesage_->setPlainText(runtime::displayText(english));
    oMesage_->setPlainText(runtime::displayText(other));
  } else {
    change2_->hide();
    cancel_->hide();
  }
  setProperty("showbothMsgs", showBoth_);
  setProperty("oCallcode", runtime::toQt(oCallcode_));
  setProperty("oktochg", oktochg_);
  // Must follow the choice of `showBoth_`, since an earlier resize may have placed the boxes by
  // its old value.
  layOutTexts();
}

// With two boxes and a width of 520, the left one covers 3 to 259 and the right one 262 to 518,
// which leaves a gap of two pixels. A single box gets 515.
void GA000S01::layOutTexts() {
  const int w = texts_->width();
  const int h = texts_->height();
  if (showBoth_) {
    mesage_->setGeometry(3, 0, w / 2 - 3, h);
    oMesage_->setGeometry(w / 2 + 2, 0, w / 2 - 3, h);
    oMesage_->show();
  } else {
    mesage_->setGeometry(0, 0, w - 5, h);
    oMesage_->hide();
  }
}

void GA000S01::resizeEvent(QResizeEvent* e) {
  ScreenFrame::resizeEvent(e);
  layOutTexts();
}

// The text is converted before the table is opened, so a refusal changes nothing. It goes into the
// column of the language in use, and the other column gets a placeholder only when it is blank, so
// an existing text there is kept.
void GA000S01::onMasterEdit() {
  const std::optional<std::string> text = stored(rt(), *mesage_);
  if (!text) return;   // refused: nothing saved, the screen stays
  {
    gaprocs::TableUse messages(rt(), "", "messages", "callcode");
    if (messages->seek(Value(rt().vars().str("callcode")))) {
      if (!altLang()) {
        messages->replace("mesage", Value(*text));
        if (trimmed(messages->getString("omesage")).empty()) messages->replace("omesage", Value(pendingmsg_));
      } else {
        messages->replace("omesage", Value(*text));
        if (trimmed(messages->getString("mesage")).empty())
          messages->replace("mesage", Value("Translation pending"));
      }
      saved(rt());
    } else {
      rt().waitNotes().showUntilKey("ERROR- Record not found. Press a key");
    }
  }
  // Reached after the not-found note as well as after a save; only refused text returns earlier.
  rt().vars().set("goon", Value(false));
  close();
}

// A missing record, a refused character and an empty text each return early and leave the screen
// open, so the user's typing is kept. Only a completed write goes on to close it.
void GA000S01::onSaveTranslation() {
  std::optional<std::string> text;
  {
    gaprocs::TableUse messages(rt(), "", "messages", "callcode");
    if (!messages->seek(Value(oCallcode_))) {
      rt().messages().show("ERROR- NOT saved. Record not found.", "Warning", MsgIcon::Question);
      return;
    }
    text = stored(rt(), *oMesage_);
    if (!text) return;
    *text = trimmed(*text);
    // Checked after trimming, so blanks and line ends alone do not count as a translation. The
    // trimmed form is also what gets stored.
    if (text->empty()) {
      rt().messages().show("Enter your translation text and try again", "Information", MsgIcon::Question);
      return;
    }
    messages->replace("omesage", Value(*text));
  }
  // Shown after the inner block has ended, so the table use is over before the message waits for
  // the user.
  saved(rt());
  rt().vars().set("goon", Value(false));
  close();
}

// Prints what the box shows, including edits not yet saved, and not the stored record. Text that
// cannot be converted prints as an empty detail.
void GA000S01::onPrint() {
  const std::optional<std::string> text = runtime::fromQt(mesage_->toPlainText());
  xbase::Session& s = rt().data();
  // Frees the name in case an earlier print failed before reaching the close at the end.
  s.close("printtop");
  xbase::WorkArea& printtop = s.createCursor("printtop", {{"helptopic", 'M', 0}, {"helpdets", 'M', 0}});
  // Only the first eight characters of the code go into the heading: "abcdefghij" gives
  // "abcdefgh", and a shorter code is used whole.
  printtop.append({{"helptopic", Value("Help Content for screen:-" + rt().vars().str("callcode").substr(0, 8))},
                   {"helpdets", Value(trimmed(text.value_or(std::string())))}});
  printtop.goTop();
  runtime::report::RenderOptions options;
  options.dateFormat = s.dateFormat;
  runtime::report::ReportOutput output(rt().screens(), options);
  runtime::report::WorkAreaSource source(printtop);
  output.print(reports::ga000r01(), source);
  // Must come last, because the report source reads from this cursor while printing.
  s.close("printtop");
}

// OK, Cancel and the save handlers all end here through close(). The event is accepted without
// asking about unsaved text.
void GA000S01::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
