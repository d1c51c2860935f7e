// Message texts kept in the per-computer table `messages` (order `callcode`),
// one record per ten-character message key, in English (`mesage`) and in the
// second language (`omesage`): help texts for the help screen GA000S01 and
// message texts other screens fetch by key. Each operation opens `messages`
// when it is closed and closes it again only then.
//
//   rt.vars().set("callcode", Value("GA604S2801"));
//   std::string help = g6common::getMESG(rt, rt.vars().flag("pa_altlang"));
#pragma once

#include <QString>
#include <string>

#include "runtime/runtime.h"

namespace g6common {

// The suite's name in edition `varnocode`: "I" (and any unknown code) "Zoppa
// Varno", "P" "Zoppa Varno Pro", "B" "Tamrik Varno".
std::string editionName(const std::string& varnocode);
// The suite's name in `text` adapted to the edition: for "B" every "Zoppa
// Varno" becomes "Tamrik Varno"; for "P" every "Zoppa Varno" becomes "Zoppa
// Varno Pro" (so a text that already says "Zoppa Varno Pro" gets "Pro" twice);
// any other code leaves the text alone. Searches are exact, case included.
std::string adaptToEdition(std::string text, const std::string& varnocode);

// The text of the message whose key is the session variable `callcode`, in
// the second language when `langcd` is true, adapted to the edition
// `varnocode` ("I" when missing); without a record, the out-of-date text.
std::string getMESG(runtime::Runtime& rt, bool langcd);
// The text for key `gcallcode` in the language `pa_altlang` chooses; `defmsg`
// when the key has no record. No edition adaptation.
std::string GetMesage(runtime::Runtime& rt, const std::string& defmsg, const std::string& gcallcode);
// A message box with title `hmsg` and text `dmsg` (question mark, OK); with
// `pa_altlang` true each is replaced by the second-language text of its key
// when that record exists with a text. `timdelay` > 0 closes it after that
// many milliseconds.
void showmesage(runtime::Runtime& rt, const std::string& hmsg, const std::string& dmsg, const std::string& hcallcode,
                const std::string& dcallcode, int timdelay);

// The address a link in a message text may be followed to: http, https and
// mailto addresses ("www." counts as http); empty for any other.
QString messageLinkTarget(const QString& address);
// Follows the link through the host's hyperlink opener when messageLinkTarget
// allows it; false otherwise or when it could not be opened.
bool followMessageLink(runtime::Runtime& rt, const QString& address);

}  // namespace g6common
