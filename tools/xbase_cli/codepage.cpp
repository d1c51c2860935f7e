// The code-page tables behind codepage.h: for each DBF code page mark, the
// C library's iconv decodes the 256 bytes once; the reverse map is built from that.
#include "xbase_cli/codepage.h"

#include <iconv.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace xbase_cli {
namespace {

// Converts text between UTF-8 and single-byte code pages by table lookup. forMark finds the row
// for a mark, builds its CodePage on first request and keeps it in a static map behind a mutex.
// The constructor fills decode_ (byte to character) and encode_ (character to byte); later
// conversions only read them and take no lock. toUtf8 writes characters with appendUtf8, and
// fromUtf8 reads them with nextUtf8. Both decodeByte and nextUtf8 use 0xFFFFFFFF for "no
// character", a value above the Unicode range.
struct MarkInfo {
  uint8_t mark;
  int number;
  const char* name;
  const char* iconvName;  // nullptr: not served (double-byte or no table here)
};

// The marks of the DBF header byte 29.
constexpr MarkInfo kMarks[] = {
    {0x01, 437, "437 US MS-DOS", "CP437"},
    {0x02, 850, "850 International MS-DOS", "CP850"},
    {0x03, 1252, "1252 Windows ANSI", "CP1252"},
    {0x04, 10000, "10000 Macintosh Roman", "MACINTOSH"},
    {0x64, 852, "852 Eastern European MS-DOS", "CP852"},
    {0x65, 866, "866 Russian MS-DOS", "CP866"},
    {0x66, 865, "865 Nordic MS-DOS", "CP865"},
    {0x67, 861, "861 Icelandic MS-DOS", "CP861"},
    {0x68, 895, "895 Kamenicky (Czech) MS-DOS", nullptr},
    {0x69, 620, "620 Mazovia (Polish) MS-DOS", nullptr},
    {0x6A, 737, "737 Greek MS-DOS", "CP737"},
    {0x6B, 857, "857 Turkish MS-DOS", "CP857"},
    {0x78, 950, "950 Traditional Chinese Windows", nullptr},
    {0x79, 949, "949 Korean Windows", nullptr},
    {0x7A, 936, "936 Simplified Chinese Windows", nullptr},
    {0x7B, 932, "932 Japanese Windows", nullptr},
    {0x7C, 874, "874 Thai Windows", "CP874"},
    {0x7D, 1255, "1255 Hebrew Windows", "CP1255"},
    {0x7E, 1256, "1256 Arabic Windows", "CP1256"},
    {0x96, 10007, "10007 Russian Macintosh", "MAC-CYRILLIC"},
    {0x97, 10029, "10029 Eastern European Macintosh", "MAC-CENTRALEUROPE"},
    {0x98, 10006, "10006 Greek Macintosh", nullptr},
    {0xC8, 1250, "1250 Eastern European Windows", "CP1250"},
    {0xC9, 1251, "1251 Russian Windows", "CP1251"},
    {0xCA, 1254, "1254 Turkish Windows", "CP1254"},
    {0xCB, 1253, "1253 Greek Windows", "CP1253"},
    {0xCC, 1257, "1257 Baltic Windows", "CP1257"},
};

// Mark 0x00 is folded into 0x03 here, so both find the same row and, since forMark caches by
// info->mark, share one CodePage.
const MarkInfo* findMark(uint8_t mark) {
  if (mark == 0x00) mark = 0x03;
  for (const auto& m : kMarks)
    if (m.mark == mark) return &m;
  return nullptr;
}

// Decodes one byte with iconv; 0xFFFFFFFF when the code page leaves it undefined.
char32_t decodeByte(iconv_t cd, uint8_t byte) {
  char in[1] = {static_cast<char>(byte)};
  char32_t out[4] = {};
  char* inp = in;
  size_t inLeft = 1;
  char* outp = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  // Puts the converter back in its initial state, so nothing held from the previous byte leaks
  // into this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
    return 0xFFFFFFFF;
  // Flush: some converters (1255) hold a base letter back for a combining mark.
  if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1)) return 0xFFFFFFFF;
  // The buffer has room for four characters, so a byte that yields none or several shows up in
  // this count and not as an iconv error.
  if (sizeof out - outLeft != sizeof(char32_t)) return 0xFFFFFFFF;  // not one character
  return out[0];
}

std::string hexCode(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

// Each branch puts the top bits in the lead byte and six bits in each following byte. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Needs pos < text.size(), as the first byte is read unchecked. On bad input pos stays where it
// was, so a caller that wants to continue must advance it itself.
char32_t nextUtf8(std::string_view text, size_t& pos) {
  constexpr char32_t kBad = 0xFFFFFFFF;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra;
  char32_t c;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; min = 0x10000; }
  else return kBad;
  for (int i = 1; i <= extra; ++i) {
    if (pos + i >= text.size()) return kBad;
    uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return kBad;
    c = (c << 6) | (b & 0x3F);
  }
  // min refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  // Surrogates and values above U+10FFFF are refused too.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
  pos += extra + 1;
  return c;
}

CodePage::CodePage(uint8_t mark, int number, std::string name, const char* iconvName)
    : mark_(mark), number_(number), name_(std::move(name)) {
  iconv_t cd = iconv_open("UTF-32LE", iconvName);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("code page " + name_ + " is not available in this C library");
  for (int b = 0; b < 256; ++b) decode_[b] = decodeByte(cd, static_cast<uint8_t>(b));
  iconv_close(cd);
  // Only defined bytes enter the reverse map at this stage. If two bytes decode to the same
  // character, the lower byte is the one used for encoding.
  for (int b = 0; b < 256; ++b)
    if (decode_[b] != 0xFFFFFFFF && !encode_.count(decode_[b]))
      encode_[decode_[b]] = static_cast<uint8_t>(b);
  // Undefined bytes: their C1 control (or, failing that, a private-use code) keeps them.
  for (int b = 0; b < 256; ++b) {
    if (decode_[b] != 0xFFFFFFFF) continue;
    // This pass must follow the complete reverse map; otherwise a substitute could take a
    // character that a later byte defines. An undefined 0x81 becomes U+0081 if that is free, and
    // an undefined 0xA5 becomes U+F7A5.
    char32_t c = (b >= 0x80 && b < 0xA0 && !encode_.count(b)) ? char32_t(b) : char32_t(0xF700 + b);
    decode_[b] = c;
    encode_[c] = static_cast<uint8_t>(b);
  }
  asciiSame_ = true;
  for (char32_t b = 0; b < 0x80; ++b) asciiSame_ = asciiSame_ && decode_[b] == b;
}

const CodePage* CodePage::forMark(uint8_t mark) {
  static std::mutex mutex;
  static std::map<uint8_t, std::unique_ptr<CodePage>> pages;
  const MarkInfo* info = findMark(mark);
  if (!info || !info->iconvName) return nullptr;
  // Held during construction as well, so simultaneous first requests build a page once. The map
  // owns each page through a pointer, so adding others does not move it.
  std::lock_guard lock(mutex);
  auto& slot = pages[info->mark];
  if (!slot) {
    try {
      // The constructor is private, which rules out make_unique. If it throws, the slot stays
      // empty and the next call tries again.
      slot.reset(new CodePage(info->mark, info->number, info->name, info->iconvName));
    } catch (const std::runtime_error&) {
      return nullptr;
    }
  }
  return slot.get();
}

// ORs all bytes together and tests the high bit once at the end. An empty string passes if the
// page keeps ASCII unchanged.
bool CodePage::passesThrough(std::string_view bytes) const {
  if (!asciiSame_) return false;
  unsigned char high = 0;
  for (char ch : bytes) high |= static_cast<unsigned char>(ch);
  return high < 0x80;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  if (passesThrough(bytes)) return std::string(bytes);  // the usual case
  // Runs of bytes that map to themselves are copied whole.
  size_t i = 0;
  // Each round copies one run, possibly empty, then translates at most one byte. In Windows-1252,
  // "a", 0x80, "b" copies a, writes the euro sign as three bytes, then copies b.
  while (i < bytes.size()) {
    size_t j = i;
    while (j < bytes.size() && static_cast<uint8_t>(bytes[j]) < 0x80 &&
           decode_[static_cast<uint8_t>(bytes[j])] == static_cast<uint8_t>(bytes[j]))
      ++j;
    out.append(bytes.data() + i, j - i);
    if (j < bytes.size()) appendUtf8(out, decode_[static_cast<uint8_t>(bytes[j++])]);
    i = j;
  }
  return out;
}

std::string CodePage::fromUtf8(std::string_view utf8) const {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    // nextUtf8 moves pos past the character, so its start is saved for the error. The message
    // counts bytes from 1, while position() counts from 0.
    size_t at = pos;
    char32_t c = nextUtf8(utf8, pos);
    if (c == 0xFFFFFFFF)
      throw CodePageError("invalid UTF-8 at byte " + std::to_string(at + 1), 0, at);
    // ASCII that the page keeps unchanged skips the hash lookup.
    if (c < 0x80 && decode_[c] == c) {
      out += static_cast<char>(c);
      continue;
    }
    auto it = encode_.find(c);
    if (it == encode_.end()) {
      std::string shown;
      appendUtf8(shown, c);
      throw CodePageError("the character \"" + shown + "\" (" + hexCode(c) +
                              ") cannot be stored in code page " + name_,
                          c, at);
    }
    out += static_cast<char>(it->second);
  }
  return out;
}

// Runs the full conversion and discards the result, so invalid UTF-8 also gives false and empty
// text gives true.
bool CodePage::canEncode(std::string_view utf8) const {
  try {
    fromUtf8(utf8);
    return true;
  } catch (const CodePageError&) {
    return false;
  }
}

// Also finds pages that are not served: 932 gives 0x7B, for which forMark returns nullptr. Callers
// that need to convert must check both.
std::optional<uint8_t> markForCodePage(int number) {
  for (const auto& m : kMarks)
    if (m.number == number) return m.mark;
  return std::nullopt;
}

std::string codePageDescription(uint8_t mark) {
  // Tested before findMark, which would turn 0x00 into the row for 1252 and hide that the table
  // names no code page.
  if (mark == 0x00) return "none (treated as 1252 Windows ANSI)";
  const MarkInfo* info = findMark(mark);
  if (!info) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "unknown mark 0x%02X", mark);
    return buf;
  }
  return info->name;
}

}  // namespace xbase_cli
