// Case-insensitive file lookups and name helpers.
#include "xbase/file_names.h"

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace xbase {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string upperAscii(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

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
