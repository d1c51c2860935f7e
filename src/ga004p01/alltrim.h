// ALLTRIM() and RTRIM() of the run-time: blanks cut from both ends or the right,
// for the garden data library's list and text builders.
#pragma once

#include <string>
#include <string_view>

namespace ga004p01 {

inline std::string alltrim(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

inline std::string rtrim(std::string_view s) {
  const auto e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

}  // namespace ga004p01
