// Windows-1252 <-> QString. Bytes 0x00-0x7F and 0xA0-0xFF are the same code
// points; 0x80-0x9F map through the table below (0x81, 0x8D, 0x8F, 0x90 and
// 0x9D, undefined in the code page, map to the C1 control of the same number).
#include "runtime/text.h"

#include <array>

#include "runtime/message_service.h"
#include <cstdio>

namespace runtime {

namespace {

constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The byte for a code point, or -1 when the code page has none.
int byteFor(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace

QString toQt(const std::string& cp1252) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1252.size()));
  for (unsigned char b : cp1252)
    out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b)));
  return out;
}

QString displayText(const std::string& cp1252) {
  QString t = toQt(cp1252);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

Cp1252Check checkCp1252(const QString& text) {
  Cp1252Check result;
  result.text.reserve(static_cast<size_t>(text.size()));
  int position = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++position) {
    char32_t cp = text[i].unicode();
    qsizetype units = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
      units = 2;
    }
    int b = byteFor(cp);
    if (b < 0) {
      result.ok = false;
      result.text.clear();
      result.offending = text.mid(i, units);
      result.position = position;
      return result;
    }
    result.text.push_back(static_cast<char>(b));
    i += units - 1;
  }
  return result;
}

std::optional<std::string> fromQt(const QString& text) {
  Cp1252Check c = checkCp1252(text);
  if (!c.ok) return std::nullopt;
  return std::move(c.text);
}

std::optional<std::string> fromQtOrRefuse(const QString& text, MessageService& messages) {
  Cp1252Check c = checkCp1252(text);
  if (c.ok) return std::move(c.text);
  messages.show(c.describe(), "Warning", MsgIcon::Exclamation);
  return std::nullopt;
}

std::string Cp1252Check::describe() const {
  if (ok) return {};
  char32_t cp = offending.size() == 2 ? QChar::surrogateToUcs4(offending[0], offending[1])
                                      : static_cast<char32_t>(offending.isEmpty() ? 0 : offending[0].unicode());
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  return std::string("The character ") + code + " (position " + std::to_string(position + 1) +
         ") cannot be stored in the database. Use another character.";
}

std::string memoLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::optional<std::string> memoFromQtOrRefuse(const QString& text, MessageService& messages) {
  std::optional<std::string> typed = fromQtOrRefuse(text, messages);
  if (!typed) return typed;
  return memoLineEnds(*typed);
}

}  // namespace runtime
