// The property items of an image file (its EXIF/TIFF tags), read through
// exiv2, as the suite read them through the Windows image library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr uint16_t kDateTimeTag = 0x0132;  // DateTime, "YYYY:MM:DD HH:MM:SS"

struct PropertyItem {
  uint16_t id = 0;
  bool isText = false;  // an ASCII item
  std::string text;     // its text when isText (up to the first NUL)
};

// The items of the main image's tags in the order the file holds them;
// nullopt when the file holds none. Exiv2's errors (no such file, not an
// image) pass through as std::exception.
std::optional<std::vector<PropertyItem>> imagePropertyItems(const std::string& file);

}  // namespace platform
