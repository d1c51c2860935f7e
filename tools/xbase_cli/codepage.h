// Conversion between UTF-8 and the single-byte code page of a table.
//
// A DBF table names its code page with the mark in header byte 29. Inside the
// engine text is bytes in that code page (one byte is one character); users,
// the command line and CSV files speak UTF-8. This header is the one place that
// converts between the two. It uses only the standard library (the byte tables
// are built once per code page from the C library's iconv), so the Qt layers may
// use it as well as the command-line tool.
//
//   const CodePage* cp = CodePage::forMark(0x03);       // Windows-1252
//   std::string utf8 = cp->toUtf8(bytes);                // never fails
//   std::string bytes = cp->fromUtf8(utf8);              // throws CodePageError
//
// Contract:
// - Every one of the 256 bytes decodes to exactly one Unicode character, so
//   toUtf8 never fails and fromUtf8(toUtf8(b)) == b for every byte string b.
//   Bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D in
//   Windows-1252) decode to the C1 control U+0080 + (byte - 0x80) when that is
//   free, as the WHATWG decoders do, and otherwise to the private-use
//   character U+F700 + byte, so they survive a round trip.
// - fromUtf8 refuses, with CodePageError naming the character (U+XXXX) and its
//   position, a character the code page cannot hold and invalid UTF-8. It never
//   substitutes '?' or drops a character.
// - Mark 0x00 ("no code page") is treated as Windows-1252, the run-time's default.
// - Only single-byte code pages are served; forMark returns nullptr for the
//   double-byte ones (932, 936, 949, 950) and for marks the C library cannot
//   table (895 Kamenicky, 620 Mazovia, Mac Greek), and for unknown marks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace xbase_cli {

class CodePageError : public std::runtime_error {
 public:
  CodePageError(const std::string& message, char32_t character, size_t position)
      : std::runtime_error(message), character_(character), position_(position) {}
  char32_t character() const { return character_; }  // 0 for invalid UTF-8
  size_t position() const { return position_; }      // byte offset in the UTF-8 input

 private:
  char32_t character_;
  size_t position_;
};

class CodePage {
 public:
  // The code page of a DBF code page mark, or nullptr when it cannot be served.
  // The returned object lives for the whole program.
  static const CodePage* forMark(uint8_t mark);
  // Windows-1252, the code page of the suite's tables.
  static const CodePage& windows1252() { return *forMark(0x03); }

  uint8_t mark() const { return mark_; }
  int number() const { return number_; }              // 1252, 437, ...
  const std::string& name() const { return name_; }   // "Windows-1252", ...

  std::string toUtf8(std::string_view bytes) const;
  // True when toUtf8(bytes) gives the bytes unchanged (plain ASCII in a code page that keeps it).
  bool passesThrough(std::string_view bytes) const;
  std::string fromUtf8(std::string_view utf8) const;  // throws CodePageError
  // True when every character of the UTF-8 text exists in this code page.
  bool canEncode(std::string_view utf8) const;

  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

 private:
  CodePage(uint8_t mark, int number, std::string name, const char* iconvName);
  uint8_t mark_;
  int number_;
  std::string name_;
  std::array<char32_t, 256> decode_{};
  bool asciiSame_ = false;  // bytes below 0x80 decode to themselves
  std::unordered_map<char32_t, uint8_t> encode_;
};

// The DBF mark of a code page number (1252 -> 0x03); nullopt when the format has none.
std::optional<uint8_t> markForCodePage(int number);

// The code page's display name for a mark, also for marks not served ("932 Japanese").
std::string codePageDescription(uint8_t mark);

// UTF-8 helpers shared with the CSV code.
void appendUtf8(std::string& out, char32_t c);
// Decodes one character at `pos`, advancing it; returns U+FFFFFFFF for invalid input.
char32_t nextUtf8(std::string_view text, size_t& pos);

}  // namespace xbase_cli
