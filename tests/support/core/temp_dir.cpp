// TempDir: a temporary test folder removed on destruction.
#include "support/core/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

// Makes a uniquely named folder, keeps its path in path_ for the other methods to build on, and
// deletes it on destruction. Failing to create, copy or write throws, while an unreadable file
// reads as empty text and cleanup errors are ignored.
TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/pots-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create a temporary folder " + pattern);
  path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // Give back write permission so that read-only fixtures can be removed too.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A folder gets its permissions back before increment() steps into it. An error ends the walk,
    // but the removal below is still tried.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::copyIn(const std::string& source, const std::string& name) const {
  std::string target = file(name.empty() ? fs::path(source).filename().string() : name);
  fs::copy_file(source, target, fs::copy_options::overwrite_existing);
  // A copy can inherit read-only permissions from its source, which would keep a test from
  // changing it.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  return target;
}

void TempDir::copyFrom(const std::string& sourceDir) const {
  // Subfolders are skipped, not descended into.
  for (const auto& entry : fs::directory_iterator(sourceDir)) {
    if (entry.is_regular_file()) copyIn(entry.path().string());
  }
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string target = file(name);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + target);
  return target;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testsupport
