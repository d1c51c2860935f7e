// The one conversion between the program's text (std::string in Windows-1252,
// one byte per character) and Qt's QString, used at the widget boundary.
//
//   label->setText(runtime::toQt(pots.getString("potde")));
//   if (auto text = runtime::fromQt(edit->text())) store(*text);
//   else refuse(runtime::checkCp1252(edit->text()).describe());
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Windows-1252 bytes to a QString. Every byte maps to a character (the five
// bytes that the code page leaves undefined map to the C1 controls, as Windows does).
QString toQt(const std::string& cp1252);

// Text for a label, message box or report: as toQt, with CR (CHR(13)) and
// CR LF turned into line breaks.
QString displayText(const std::string& cp1252);

// A QString to Windows-1252; nullopt when any character has no place in the code page.
std::optional<std::string> fromQt(const QString& text);

// The checked form: the converted text, or the first character that cannot be
// stored and where it stands.
struct Cp1252Check {
  bool ok = true;
  std::string text;         // the converted text when ok
  QString offending;        // the first refused character (one or two UTF-16 units) when not ok
  int position = -1;        // its index in the QString, counted in characters (code points)

  // Plain words for a message box, in Windows-1252: "The character U+2603 (position 4)
  // cannot be stored in the database. Use another character."
  std::string describe() const;
};
Cp1252Check checkCp1252(const QString& text);

class MessageService;
// For text the user typed: the converted text, or nullopt after telling the
// user which character cannot be stored (describe(), title "Warning", exclamation icon).
std::optional<std::string> fromQtOrRefuse(const QString& text, MessageService& messages);
// A memo's line breaks as the suite stores them: every LF becomes CR LF.
std::string memoLineEnds(std::string_view text);
// The same for a memo typed in a multi-line box: its line breaks stored as CR LF.
std::optional<std::string> memoFromQtOrRefuse(const QString& text, MessageService& messages);

}  // namespace runtime
