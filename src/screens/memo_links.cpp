// Web addresses of a multi-line text box as links; see memo_links.h.
#include "screens/memo_links.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

namespace screens {
namespace {

// Finds web addresses with one regular expression, used both for drawing and for clicks. A
// highlighter on the document formats them, and an event filter on the viewport opens the one
// under a Ctrl+click. Both helpers carry the same object name and keep their on/off state as a
// dynamic property, which is how enableWebLinks and webLinksEnabled find them again. showWebLinks
// therefore has to come first: before it, enabling does nothing and the query answers false.
constexpr const char* kLinksName = "webLinks";
constexpr const char* kEnabled = "linksEnabled";

// Compiled once, on first use. A match also ends at <, > or a double quote; other punctuation
// directly after an address counts as part of it.
const QRegularExpression& webAddress() {
  static const QRegularExpression address(R"((https?://|www\.|mailto:)[^\s<>"]+)",
                                          QRegularExpression::CaseInsensitiveOption);
  return address;
}

class WebAddresses : public QSyntaxHighlighter {
 public:
  explicit WebAddresses(QTextDocument* document) : QSyntaxHighlighter(document) {
    setObjectName(kLinksName);
    link_.setForeground(QColor(0, 0, 200));
    link_.setFontUnderline(true);
  }

 protected:
  void highlightBlock(const QString& text) override {
    // An unset property reads as false. Returning without setFormat leaves the block plain,
    // because each pass starts from cleared formats.
    if (!property(kEnabled).toBool()) return;
    for (auto it = webAddress().globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), link_);
    }
  }

 private:
  QTextCharFormat link_;
};

// Watches the box's viewport for a Ctrl+click (on release) on an address.
class LinkFollower : public QObject {
 public:
  LinkFollower(QPlainTextEdit& memo, std::function<void(const QString&)> open)
      : QObject(&memo), memo_(memo), open_(std::move(open)) {
    setObjectName(kLinksName);
    // Mouse events of a scrolling text box arrive at its viewport, not at the box itself.
    memo.viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != memo_.viewport() || e->type() != QEvent::MouseButtonRelease || !property(kEnabled).toBool())
      return false;
    auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier)) return false;
    const QTextCursor cursor = memo_.cursorForPosition(mouse->position().toPoint());
    const QString address = webAddressAt(cursor.block().text(), cursor.positionInBlock());
    if (address.isEmpty()) return false;
    open_(address);
    return true;
  }

 private:
  QPlainTextEdit& memo_;
  std::function<void(const QString&)> open_;
};

}  // namespace

void showWebLinks(QPlainTextEdit& memo, std::function<void(const QString& address)> open) {
  new WebAddresses(memo.document());
  new LinkFollower(memo, std::move(open));
  enableWebLinks(memo, true);
}

void enableWebLinks(QPlainTextEdit& memo, bool enabled) {
  auto* follower = memo.findChild<QObject*>(kLinksName, Qt::FindDirectChildrenOnly);
  // The highlighter belongs to the document, not to the box. WebAddresses has no Q_OBJECT, so the
  // search goes by its base class and the name.
  auto* addresses = memo.document()->findChild<QSyntaxHighlighter*>(kLinksName, Qt::FindDirectChildrenOnly);
  if (!follower || !addresses) return;
  follower->setProperty(kEnabled, enabled);
  addresses->setProperty(kEnabled, enabled);
  // Setting the property redraws nothing; this runs highlightBlock again over the whole text.
  addresses->rehighlight();
}

bool webLinksEnabled(const QPlainTextEdit& memo) {
  auto* follower = memo.findChild<QObject*>(kLinksName, Qt::FindDirectChildrenOnly);
  return follower && follower->property(kEnabled).toBool();
}

QString webAddressAt(const QString& line, int position) {
  for (auto it = webAddress().globalMatch(line); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // The end is exclusive: an address of 10 characters starting at 4 holds positions 4 to 13, not
    // 14.
    if (position >= m.capturedStart() && position < m.capturedEnd()) return m.captured();
  }
  return {};
}

}  // namespace screens
