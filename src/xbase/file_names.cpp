// Case-insensitive file lookups and name helpers.
#include "xbase/file_names.h"

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace xbase {

std::string findFileIgnoringCase(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return path;
  fs::path p(path);
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string wanted = p.filename().string();
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (equalsIgnoringCase(it->path().filename().string(), wanted) && it->is_regular_file(ec))
      return (p.has_parent_path() ? (dir / it->path().filename()) : it->path().filename()).string();
  }
  return {};
}

std::string withExtension(const std::string& path, const std::string& extension) {
  fs::path p(path);
  std::string old = p.extension().string();
  bool upper = !old.empty();
  for (char c : old)
    if (std::islower(static_cast<unsigned char>(c))) upper = false;
  std::string ext = upper ? upperAscii(extension) : extension;
  p.replace_extension(ext);
  return p.string();
}

std::string baseName(const std::string& path) { return fs::path(path).stem().string(); }

}  // namespace xbase
