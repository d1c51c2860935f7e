// Web addresses in a multi-line text box: shown as links (blue, underlined;
// the text itself stays plain) and followed with Ctrl+click. An address runs
// from "http://", "https://", "www." or "mailto:" to the next blank.
#pragma once

#include <QString>
#include <functional>

class QPlainTextEdit;

namespace screens {

// Shows the web addresses of `memo` as links; a Ctrl+click on one calls
// `open` with the address. The helpers are owned by `memo`.
void showWebLinks(QPlainTextEdit& memo, std::function<void(const QString& address)> open);

// Shows the links of a box set up by showWebLinks and follows them
// (`enabled`), or shows its text plain and follows none.
void enableWebLinks(QPlainTextEdit& memo, bool enabled);
bool webLinksEnabled(const QPlainTextEdit& memo);

// The web address that holds character `position` of `line`; empty when none does.
QString webAddressAt(const QString& line, int position);

}  // namespace screens
