// The container types editor GA628S05; see ga628s05.h.
#include "screens/ga628s05.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "containers/field_text.h"
#include "runtime/error_traps.h"
#include "runtime/text.h"
#include "screens/controls.h"
#include "xbase/text_case.h"
#include "screens/ga000s01.h"

namespace screens {
namespace {

using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;

// Edits one container type in `potTypes`: either adds a new one or renames or deletes an existing
// one, as the constructor's `adding` argument decides. init() sets the controls for that mode and,
// when changing, remembers the record number and the stored description. Each button handler then
// runs in the same order: take the typed text, let a check from the containers code refuse it,
// write, and close. After a refusal the screen stays open so the entry can be corrected.
constexpr const char* kCaption = "GA628S05  -  Working with Container Types";
constexpr const char* kHelpKey = "GA604S2801";   // the help text on container types

}  // namespace

GA628S05::GA628S05(runtime::Runtime& rt, bool adding, long long PAnop, QWidget* parent)
    : ScreenFrame(rt, "GA628S05", Parts{true}, parent), adding_(adding), noc_(PAnop) {
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  buildControls();
}

GA628S05::~GA628S05() = default;

void GA628S05::buildControls() {
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  modemsg_ = modeText(this);
  head->addWidget(modemsg_, 1);
  auto* info = pictureButton(this, "cmdInfo", "Help on Container Types");
  info->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  head->addWidget(info);
  connect(info, &QAbstractButton::clicked, this, [this] {
    guarded([this] {
      // Set before the help screen is built, since `callcode` tells that screen which text to
      // show.
      rt().vars().set("callcode", xbase::Value(kHelpKey));
      GA000S01 help(rt());
      if (help.start()) runChild(help);
    });
  });
  top->addLayout(head);

  auto* typeRow = new QHBoxLayout;
  pottypede_ = named(new QLineEdit(this), "pottypede");
  typeRow->addWidget(label(this, "lblPottypede", "Container Type", pottypede_));
  // The limit comes from the table's own field width, so typed text cannot hold more characters
  // than the column and a change of layout carries over here.
  pottypede_->setMaxLength(static_cast<int>(containers::layoutWidth("potTypes", "potTypeDe")));
  pottypede_->setMinimumWidth(pottypede_->fontMetrics().horizontalAdvance(QString(50, 'n')));
  typeRow->addWidget(pottypede_, 1);
  top->addLayout(typeRow);

  auto* frame = named(new QGroupBox(this), "NOPframe");
  nopFrame_ = frame;
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->addWidget(label(frame, "lblNOP1", "For your information. "));
  nop_ = readOnly(frame, "NOP");
  frameLayout->addWidget(label(frame, "lblNOP2", "Number of Containers of this type", nop_));
  nop_->setAlignment(Qt::AlignRight);
  nop_->setFixedWidth(nop_->fontMetrics().horizontalAdvance("9999999") + 16);
  frameLayout->addWidget(nop_);
  frameLayout->addStretch(1);
  top->addWidget(frame);

  const EditButtons edits =
      addEditButtons(*top, "C&hange", [this] { onAdd(); }, [this] { onChange(); }, [this] { onDelete(); });
  add_ = edits.add;
  change_ = edits.change;
  delete_ = edits.remove;
}

bool GA628S05::start() { return rt().traps().guard([&] { init(); }); }

// The mode is fixed here for the life of the screen. When changing, `potTypes` must already stand
// on the wanted record, because the record is taken from the current position and not searched
// for.
void GA628S05::init() {
  frameLoad();
  setProperty("NOC", static_cast<qlonglong>(noc_));
  if (adding_) {
    modemsg_->setText("Adding a Container");
    nopFrame_->hide();   // the count, its two labels and its frame
    add_->setEnabled(true);
    change_->setEnabled(false);
    delete_->setEnabled(false);
  } else {
    modemsg_->setText("Changing a Container");
    xbase::WorkArea& types = rt().data().area("potTypes");
    // Kept because onChange() and onDelete() address the record by this number and so do not
    // depend on where the work area stands by then.
    oRecno_ = types.recno();
    opotTypeDe_ = types.getString("potTypeDe");
    setProperty("oRecno", static_cast<qlonglong>(oRecno_));
    setProperty("opotTypeDe", runtime::toQt(opotTypeDe_));
    // Trailing blanks are cut for display only; opotTypeDe_ keeps the description as read, for the
    // later checks.
    pottypede_->setText(runtime::toQt(xbase::trimRight(opotTypeDe_)));
    add_->hide();
    nop_->setText(QString::number(noc_));
  }
  frameEndInit();
  markEditsPending();
}

// An empty result means the user has already been told and the cursor is back in the box, so
// callers simply return.
std::optional<std::string> GA628S05::typed() {
  std::optional<std::string> text = runtime::fromQtOrRefuse(pottypede_->text(), rt().messages());
  if (!text) pottypede_->setFocus();
  return text;
}

void GA628S05::refuse(const containers::TypeMessage& message) {
  rt().messages().show(message.text, message.title, message.icon, MsgButtons::Ok);
  if (message.toDescription) pottypede_->setFocus();
}

void GA628S05::onAdd() {
  const std::optional<std::string> de = typed();
  if (!de) return;
  // The check hands back a message when the type may not be added, and nothing when it may, so the
  // append is reached only without a refusal.
  if (auto refusal = containers::checkAddType(rt(), *de)) return refuse(*refusal);
  rt().traps().note("APPEND potTypes");
  containers::addType(rt(), *de);
  rt().messages().show("New Container Type has been added", "Information", MsgIcon::Information, MsgButtons::Ok);
  close();
}

void GA628S05::onChange() {
  const std::optional<std::string> de = typed();
  if (!de) return;
  // The old description goes along so that the check can compare the typed text with what was
  // stored when the screen opened.
  if (auto refusal = containers::checkChangeType(rt(), *de, opotTypeDe_)) return refuse(*refusal);
  rt().traps().note("REPLACE potTypes");
  containers::changeType(rt(), oRecno_, *de);
  close();
}

void GA628S05::onDelete() {
  // A description that cannot even be stored is certainly not the stored one.
  const std::string de = runtime::fromQt(pottypede_->text()).value_or(std::string(1, '\x7f'));
  if (auto refusal = containers::checkDeleteType(de, opotTypeDe_, noc_)) return refuse(*refusal);
  const containers::TypeMessage question = containers::deleteTypeQuestion();
  // Any answer other than Yes leaves the record alone and the screen open.
  if (rt().messages().show(question.text, question.title, question.icon, MsgButtons::YesNo, 2) != MsgAnswer::Yes)
    return;
  rt().traps().note("DELETE potTypes");
  containers::deleteType(rt(), oRecno_);
  close();
}

void GA628S05::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
