// Case of text: the Windows-1252 case tables and the ASCII folding of names.
#include "xbase/text_case.h"

namespace xbase {
namespace {

unsigned char upperAsciiByte(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }
unsigned char lowerAsciiByte(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }

// Letters of code page 1252 beyond ASCII: lower 0xE0-0xFE (not 0xF7) <-> upper 0xC0-0xDE,
// and the pairs š/Š œ/Œ ž/Ž ÿ/Ÿ.
unsigned char toUpper1252(unsigned char c) {
  if (c < 0x80) return upperAsciiByte(c);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

unsigned char toLower1252(unsigned char c) {
  if (c < 0x80) return lowerAsciiByte(c);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

struct CaseTables {
  unsigned char upper[256];
  unsigned char lower[256];
  CaseTables() {
    for (int c = 0; c < 256; ++c) {
      upper[c] = toUpper1252(static_cast<unsigned char>(c));
      lower[c] = toLower1252(static_cast<unsigned char>(c));
    }
  }
};

const CaseTables& caseTables() {
  static const CaseTables tables;
  return tables;
}

std::string mapped(std::string text, const unsigned char* table) {
  for (char& c : text) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return text;
}

}  // namespace

char upperChar(char c) { return static_cast<char>(caseTables().upper[static_cast<unsigned char>(c)]); }

std::string upperText(std::string text) { return mapped(std::move(text), caseTables().upper); }

std::string lowerText(std::string text) { return mapped(std::move(text), caseTables().lower); }

std::string upperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(upperAsciiByte(static_cast<unsigned char>(c)));
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAsciiByte(static_cast<unsigned char>(a[i])) != upperAsciiByte(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace xbase
