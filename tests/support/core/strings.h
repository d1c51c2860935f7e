// Small text helpers for tests: a field's stored form at its width, and ASCII
// letter case for comparing names the engine may return in either case.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace testsupport {

// `s` padded with blanks, or cut, to `width` characters (a C field as stored).
inline std::string pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

inline std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace testsupport
