// Message texts by key; see messages.h.
#include "g6common/messages.h"

#include <QUrl>

#include "g6common/formreg.h"
#include "gaprocs/table_use.h"
#include "runtime/text.h"

namespace g6common {
namespace {

// Fetches message texts by key, picks their language and fits them to the edition. Each lookup
// goes through `lookUp`, which copies both language texts out of the record, so callers never
// touch the table. `getMESG` takes its key from the session and adapts the suite's name;
// `GetMesage` and `showmesage` take keys as arguments and leave the name alone. Links in texts are
// a separate path: `followMessageLink` opens only what `messageLinkTarget` lets through.
constexpr const char* kCr = "\r";

std::string rtrimmed(std::string s) {
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \r\n\t") == std::string::npos; }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty: it would match at every position and the loop would
  // not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The record of `key` in `messages` (opened for the call when closed), or nothing.
struct Message {
  bool found = false;
  std::string english;
  std::string other;
};
Message lookUp(runtime::Runtime& rt, const std::string& key) {
  gaprocs::TableUse messages(rt, "", "messages", "callcode");
  if (!messages->seek(xbase::Value(key))) return {};
  return {true, messages->getString("mesage"), messages->getString("omesage")};
}

}  // namespace

std::string editionName(const std::string& varnocode) {
  if (varnocode == "P") return "Zoppa Varno Pro";
  if (varnocode == "B") return "Tamrik Varno";
  return "Zoppa Varno";
}

std::string adaptToEdition(std::string text, const std::string& varnocode) {
  if (varnocode == "B") {
    replaceAll(text, "Zoppa Varno", "Tamrik Varno");
  } else if (varnocode == "P") {
    replaceAll(text, "Zoppa Varno", "ZoppaVarnoPro");
    replaceAll(text, "ZoppaVarnoPro", "Zoppa Varno Pro");
  }
  return text;
}

std::string getMESG(runtime::Runtime& rt, bool langcd) {
  const std::string edition = rt.vars().str("varnocode", "I");
  const Message m = lookUp(rt, rt.vars().str("callcode"));
  // This text gets the suite's name from `editionName` and skips `adaptToEdition`, which for "P"
  // would turn "Zoppa Varno Pro" into "Zoppa Varno Pro Pro".
  if (!m.found)
    return std::string("Your HELP file is out of date") + kCr + kCr + "Please visit the " + editionName(edition) +
           " Product Support page" + kCr + "and download the latest version";
  return adaptToEdition(langcd ? m.other : m.english, edition);
}

std::string GetMesage(runtime::Runtime& rt, const std::string& defmsg, const std::string& gcallcode) {
  const Message m = lookUp(rt, gcallcode);
  // Only a missing record gives `defmsg`; a record whose chosen text is empty returns that empty
  // text.
  if (!m.found) return defmsg;
  return rt.vars().flag("pa_altlang") ? m.other : m.english;
}

void showmesage(runtime::Runtime& rt, const std::string& hmsg, const std::string& dmsg, const std::string& hcallcode,
                const std::string& dcallcode, int timdelay) {
  std::string title = hmsg;
  std::string text = dmsg;
  if (rt.vars().flag("pa_altlang")) {
    // Title and text are looked up independently, so one may appear in the second language while
    // the other keeps the caller's wording.
    if (const Message h = lookUp(rt, hcallcode); h.found && !blank(h.other)) title = rtrimmed(h.other);
    if (const Message d = lookUp(rt, dcallcode); d.found && !blank(d.other)) text = d.other;
  }
  rt.messages().show(text, title, runtime::MsgIcon::Question, runtime::MsgButtons::Ok, 1,
                     timdelay > 0 ? timdelay : 0);
}

QString messageLinkTarget(const QString& address) {
  QString target = address.trimmed();
  // Done before parsing, because an address without a scheme would fail the scheme test below.
  if (target.startsWith("www.", Qt::CaseInsensitive)) target.prepend("http://");
  const QUrl url(target, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return {};
  return url.toString();
}

bool followMessageLink(runtime::Runtime& rt, const QString& address) {
  const QString target = messageLinkTarget(address);
  const std::optional<std::string> text = runtime::fromQt(target);
  // The opener runs only for an allowed address that also converts to the suite's text; either
  // failure gives false before anything is opened.
  return !target.isEmpty() && text && openHyperlink(rt, *text);
}

}  // namespace g6common
