// Session: the open work areas by alias, the selected area and the settings.
#include "xbase/session.h"

#include <filesystem>

#include "xbase/file_names.h"
#include "xbase/table_file.h"

namespace fs = std::filesystem;

namespace xbase {

namespace {

void checkPath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw Error(kInvalidPath, "Invalid path or file name: '" + path + "'");
  fs::path p(path);
  std::error_code ec;
  if (p.has_parent_path() && !fs::is_directory(p.parent_path(), ec))
    throw Error(kInvalidPath, "Invalid path or file name: the folder of " + path + " does not exist");
  if (fs::is_directory(p, ec)) throw Error(kInvalidPath, "Invalid path or file name: " + path + " is a folder");
}

// The table file for a name given with or without its extension; "" when none.
std::string resolveTable(const std::string& path) {
  std::string found = findFileIgnoringCase(path);
  if (found.empty() && fs::path(path).extension().empty()) found = findFileIgnoringCase(path + ".dbf");
  return found;
}

std::string canonical(const std::string& path) {
  std::error_code ec;
  auto c = fs::weakly_canonical(path, ec);
  return ec ? path : c.string();
}

}  // namespace

Session::Session() = default;
Session::~Session() { closeAll(); }

WorkArea* Session::find(const std::string& alias) {
  for (auto& a : areas_)
    if (equalsIgnoringCase(a->alias(), alias)) return a.get();
  return nullptr;
}

bool Session::used(const std::string& alias) const { return const_cast<Session*>(this)->find(alias) != nullptr; }

WorkArea& Session::area(const std::string& alias) {
  WorkArea* a = find(alias);
  if (!a) throw Error(kAliasNotFound, "Alias '" + alias + "' is not found");
  return *a;
}

void Session::select(const std::string& alias) { selected_ = &area(alias); }

WorkArea& Session::selected() {
  if (!selected_) throw Error(kNoTableOpen, "No table is open in the current work area");
  return *selected_;
}

std::vector<std::string> Session::aliases() const {
  std::vector<std::string> out;
  for (const auto& a : areas_) out.push_back(a->alias());
  return out;
}

WorkArea& Session::addArea(const std::string& alias, std::shared_ptr<TableFile> file) {
  areas_.push_back(std::unique_ptr<WorkArea>(new WorkArea(*this, alias, std::move(file))));
  selected_ = areas_.back().get();
  selected_->goTop();
  return *selected_;
}

WorkArea& Session::use(const std::string& path, const std::string& alias, OpenMode mode) {
  OpenOptions options;
  options.exclusive = mode == OpenMode::Exclusive;
  options.readOnly = mode == OpenMode::ReadOnly;
  return use(path, alias, options);
}

WorkArea& Session::use(const std::string& path, const std::string& alias, const OpenOptions& options) {
  checkPath(path);
  std::string resolved = resolveTable(path);
  if (resolved.empty()) throw Error(kFileNotFound, "File " + path + " does not exist");
  std::string name = alias.empty() ? baseName(resolved) : alias;
  if (used(name)) throw Error(kAliasInUse, "Alias name " + name + " is already in use");
  std::shared_ptr<TableFile> file;
  const std::string key = canonical(resolved);
  for (auto& a : areas_) {
    if (!a->isCursor() && canonical(a->path()) == key) {
      file = a->file_;  // the same file under a second alias shares the open file set
      break;
    }
  }
  if (!file) file = TableFile::open(resolved, options);
  return addArea(name, std::move(file));
}

WorkArea& Session::create(const std::string& path, const TableSpec& spec, const std::string& alias) {
  checkPath(path);
  std::string target = fs::path(path).extension().empty() ? path + ".dbf" : path;
  if (!findFileIgnoringCase(target).empty()) throw Error(kFileExists, "File " + target + " already exists");
  std::string name = alias.empty() ? baseName(target) : alias;
  if (used(name)) throw Error(kAliasInUse, "Alias name " + name + " is already in use");
  return addArea(name, TableFile::create(target, spec));
}

WorkArea& Session::createCursor(const std::string& alias, const std::vector<FieldSpec>& fields) {
  if (alias.empty()) throw Error(kInvalidArgument, "A cursor needs an alias");
  close(alias);  // as CREATE CURSOR: an alias in use is closed first
  return addArea(alias, TableFile::createInMemory(alias, fields));
}

void Session::close(const std::string& alias) {
  WorkArea* a = find(alias);
  if (!a) return;
  for (auto& other : areas_) {
    auto& rel = other->relations_;
    std::erase_if(rel, [&](const auto& r) { return r.second == a; });
  }
  if (selected_ == a) selected_ = nullptr;
  std::erase_if(areas_, [&](const auto& p) { return p.get() == a; });
}

void Session::closeAll() {
  selected_ = nullptr;
  for (auto& a : areas_) a->relations_.clear();
  areas_.clear();
}

}  // namespace xbase
