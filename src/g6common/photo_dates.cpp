// getPicDate through the image property items of the platform layer.
#include "g6common/photo_dates.h"

#include "platform/drive_map.h"
#include "platform/image_properties.h"
#include "runtime/error_traps.h"

namespace g6common {
namespace {

bool digits(const std::string& s, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool dateForm(const std::string& text) { return text.size() >= 10 && text[4] == ':' && text[7] == ':'; }

// "YYYY:MM:DD" as a date; the empty date when the numbers form no day.
xbase::Date dateOf(const std::string& text) {
  if (!digits(text, 0, 4) || !digits(text, 5, 2) || !digits(text, 8, 2)) return {};
  return xbase::Date::fromYmd(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
}

// etrapPicDate: any error while the file is read only ends the read.
runtime::TrapAction etrapPicDate(const runtime::TrapInfo&) { return runtime::TrapAction::GoOn; }

}  // namespace

xbase::Date getPicDate(runtime::Runtime& rt, const std::string& papathxfname) {
  xbase::Date result;
  runtime::ErrorTraps::Scope silent(rt.traps(), etrapPicDate);
  rt.traps().guard([&] {
    const platform::LinuxPath file = platform::toLinux(platform::driveMapOf(rt.vars()), papathxfname);
    if (!file.ok()) return;
    const auto items = platform::imagePropertyItems(file.path);
    if (!items) return;
    for (const platform::PropertyItem& item : *items) {
      if (item.id != platform::kDateTimeTag) continue;
      if (!item.isText) break;
      const std::string first10 = item.text.substr(0, 10);
      if (!dateForm(first10)) continue;
      result = dateOf(first10);
      break;
    }
  });
  return result;
}

}  // namespace g6common
