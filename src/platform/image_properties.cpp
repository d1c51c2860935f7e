// Image property items through exiv2.
#include "platform/image_properties.h"

#include <exiv2/exiv2.hpp>

namespace platform {

std::optional<std::vector<PropertyItem>> imagePropertyItems(const std::string& file) {
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);  // a damaged file is an answer, not a console note
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file);
  image->readMetadata();
  const Exiv2::ExifData& exif = image->exifData();
  if (exif.empty()) return std::nullopt;
  std::vector<PropertyItem> items;
  for (const Exiv2::Exifdatum& d : exif) {
    // The main image (IFD0) and its Exif folder; the thumbnail's tags are left out.
    if (d.groupName() != "Image" && d.groupName() != "Photo") continue;
    PropertyItem item;
    item.id = d.tag();
    item.isText = d.typeId() == Exiv2::asciiString;
    if (item.isText) {
      item.text = d.toString();
      if (auto nul = item.text.find('\0'); nul != std::string::npos) item.text.resize(nul);
    }
    items.push_back(std::move(item));
  }
  if (items.empty()) return std::nullopt;
  return items;
}

}  // namespace platform
