// The drive map: settings lines, Windows-shaped paths to Linux and back.
#include "platform/drive_map.h"

#include <QDir>
#include <QString>
#include <filesystem>
#include <system_error>

#include "runtime/text.h"
#include "xbase/text_case.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The result is a view into the caller's text and lives no longer than that text. Text of blanks
// alone gives an empty view.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The parts between separators ('\' and '/' alike, as Windows takes them), empty parts left out.
std::vector<std::string> parts(std::string_view text) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) out.push_back(std::move(part));
      // A moved-from string has an unspecified value, so it is cleared before the next part is
      // collected.
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out.push_back(std::move(part));
  return out;
}

bool sameText(const std::string& a, const std::string& b) { return xbase::upperText(a) == xbase::upperText(b); }

// The network root's parts: "\\nas\photos" -> {"nas", "photos"}.
std::vector<std::string> rootParts(const DriveRoot& root) { return parts(root.root); }

// Database text is in the code page while names on disk are handled as UTF-8, so a name passes
// through here before it is looked up.
std::string utf8(const std::string& cp1252) { return runtime::toQt(cp1252).toUtf8().toStdString(); }

// The entry of `dir` named `name`, or one whose name matches ignoring letter
// case; `name` itself when there is none.
std::string onDisk(const std::string& dir, const std::string& name) {
  std::error_code ec;
  // The exact spelling wins, so where "Pots" and "pots" both exist the one asked for is taken.
  if (fs::exists(fs::path(dir) / name, ec)) return name;
  const QString wanted = QString::fromUtf8(name.c_str());
  // With `ec` given, a folder that cannot be opened yields an empty range, and the name is
  // returned as it came.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string found = e.path().filename().string();
    if (QString::fromUtf8(found.c_str()).compare(wanted, Qt::CaseInsensitive) == 0) return found;
  }
  return name;
}

// Lexically clean absolute path without trailing slash ("/" stays).
std::string cleanFolder(const std::string& path) {
  return QDir::cleanPath(QString::fromStdString(path)).toStdString();
}

// The part of `path` below `folder`, or nullopt when `folder` does not hold it.
std::optional<std::string> below(const std::string& folder, const std::string& path) {
  // "/" already ends in the separator that the general test below expects after the folder, so it
  // needs its own case.
  if (folder == "/") return path.substr(1);
  if (path == folder) return std::string();
  // The check for '/' keeps "/mnt/nas" from claiming "/mnt/nas2", where the character after the
  // folder is '2'.
  if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
    return path.substr(folder.size() + 1);
  return std::nullopt;
}

// Picks the root with the longest folder that holds the path. With C: on "/" and D: on "/mnt/d",
// the path "/mnt/d/a" becomes "D:\a" and not "C:\mnt\d\a". Between equal folders the earlier root
// wins.
std::optional<std::string> windowsFrom(const DriveMap& map, const std::string& path, bool asFolder) {
  const DriveRoot* best = nullptr;
  std::string rest;
  for (const DriveRoot& r : map.roots) {
    auto b = below(r.folder, path);
    if (b && (!best || r.folder.size() > best->folder.size())) {
      best = &r;
      rest = *b;
    }
  }
  if (!best) return std::nullopt;
  std::string out = best->root;
  for (const std::string& p : parts(rest)) {
    auto text = runtime::fromQt(QString::fromUtf8(p.c_str()));
    // A name the code page cannot hold has no Windows form here, so the whole path is given up
    // rather than altered.
    if (!text) return std::nullopt;
    out += '\\' + *text;
  }
  // A bare root gets its backslash even when no folder form is asked for: "D:\", not "D:".
  if (asFolder || rest.empty()) out += '\\';
  return out;
}

}  // namespace

const DriveRoot* DriveMap::letter(char letter) const {
  for (const DriveRoot& r : roots)
    if (!r.isNetwork() && r.root[0] == upper(letter)) return &r;
  return nullptr;
}

DriveMap defaultDriveMap() { return DriveMap{{DriveRoot{"C:", "/"}}}; }

// An empty result has two meanings: with `error` empty the line was blank or a comment, otherwise
// `error` says why it was refused.
std::optional<DriveRoot> parseDriveMapLine(std::string_view line, std::string& error) {
  error.clear();
  line = trim(line);
  if (line.empty() || line[0] == '#' || line[0] == ';') return std::nullopt;
  // Only the first '=' splits the line, so the folder itself may contain one.
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) {
    error = "no '=' between the drive and its folder";
    return std::nullopt;
  }
  const std::string_view root = trim(line.substr(0, eq));
  const std::string folder(trim(line.substr(eq + 1)));
  DriveRoot out;
  if ((root.size() == 1 || (root.size() == 2 && root[1] == ':')) && isLetter(root[0])) {
    out.root = std::string(1, upper(root[0])) + ":";
  } else if (root.size() > 2 && (root[0] == '\\' || root[0] == '/') && (root[1] == '\\' || root[1] == '/')) {
    const std::vector<std::string> names = parts(root);
    if (names.empty() || names.size() > 2) {
      error = "a network root is \\\\server or \\\\server\\share";
      return std::nullopt;
    }
    // The root is kept in the code page, like the database paths it is compared with; the folder
    // stays UTF-8.
    auto text = runtime::fromQt(QString::fromUtf8(std::string(root).c_str()));
    if (!text) {
      error = "the network root has a character the database cannot hold";
      return std::nullopt;
    }
    // Rebuilt from its parts so that every spelling ends up alike: "//nas/photos/" becomes
    // "\\nas\photos".
    out.root = "\\\\" + parts(*text)[0] + (names.size() == 2 ? "\\" + parts(*text)[1] : "");
  } else {
    error = "the drive is neither a letter (D:) nor a network root (\\\\server\\share)";
    return std::nullopt;
  }
  if (folder.empty() || folder[0] != '/') {
    error = "the folder must be an absolute Linux folder";
    return std::nullopt;
  }
  // Must come before cleanFolder(), which would resolve ".." and leave nothing to refuse.
  for (const std::string& p : parts(folder))
    if (p == "..") {
      error = "the folder must not hold \"..\"";
      return std::nullopt;
    }
  out.folder = cleanFolder(folder);
  return out;
}

// Starts from the default map, so C: exists without a line of its own. A bad line is reported if
// `errors` is given, and the remaining lines still count.
DriveMap parseDriveMap(const std::vector<std::string>& lines, std::vector<std::string>* errors) {
  DriveMap map = defaultDriveMap();
  for (const std::string& line : lines) {
    std::string error;
    auto root = parseDriveMapLine(line, error);
    if (!root) {
      if (!error.empty() && errors) errors->push_back(line + ": " + error);
      continue;
    }
    bool replaced = false;
    for (DriveRoot& r : map.roots)
      if (sameText(r.root, root->root)) {
        // A later line for the same root replaces the earlier one in place, so "C: = /mnt/c"
        // overrides the default C:.
        r = *root;
        replaced = true;
      }
    if (!replaced) map.roots.push_back(*root);
  }
  return map;
}

// Returns the path, or an empty path with a message. Names missing on disk are kept as written, so
// the path of a file yet to be created can be translated too.
LinuxPath toLinux(const DriveMap& map, const std::string& windowsPath) {
  const std::string& w = windowsPath;
  if (w.find('\0') != std::string::npos) return {{}, "The folder text holds a NUL character"};
  std::vector<std::string> names = parts(w);
  const DriveRoot* root = nullptr;
  size_t used = 0;  // parts of `names` that the root takes
  const bool network = w.size() >= 2 && (w[0] == '\\' || w[0] == '/') && (w[1] == '\\' || w[1] == '/');
  if (network) {
    for (const DriveRoot& r : map.roots) {
      if (!r.isNetwork()) continue;
      const std::vector<std::string> rp = rootParts(r);
      // Skips roots longer than the path and those no longer than the best match so far.
      // "\\nas\photos" thus beats "\\nas" in whichever order they are listed.
      if (rp.size() > names.size() || rp.size() <= used) continue;
      bool match = true;
      for (size_t i = 0; i < rp.size() && match; ++i) match = sameText(rp[i], names[i]);
      if (match) {
        root = &r;
        used = rp.size();
      }
    }
    if (!root) {
      const std::string share = names.empty() ? std::string("\\\\")
                                              : "\\\\" + names[0] + (names.size() > 1 ? "\\" + names[1] : "");
      return {{}, "The network folder " + share + " is not mapped on this computer"};
    }
  } else if (w.size() >= 2 && isLetter(w[0]) && w[1] == ':') {
    root = map.letter(w[0]);
    if (!root) return {{}, std::string("The drive ") + upper(w[0]) + ": is not mapped on this computer"};
    // The drive is cut off before splitting, so `used` stays 0 and every part left is a name below
    // the root.
    names = parts(std::string_view(w).substr(2));
  } else {
    return {{}, "The folder " + w + " has no drive letter"};
  }
  std::string path = root->folder;
  for (size_t i = used; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name == "..") return {{}, "The folder " + w + " holds \"..\""};
    if (name == ".") continue;
    // Each name is looked up in the folder found so far, so the order matters. With D: on "/mnt/d"
    // and a folder "Pots" there, "d:\POTS\new" gives "/mnt/d/Pots/new" if "new" does not exist
    // yet.
    const std::string found = onDisk(path, utf8(name));
    path = (path == "/" ? path : path + "/") + found;
  }
  if (!w.empty() && (w.back() == '\\' || w.back() == '/') && path.back() != '/') path += '/';
  return {path, {}};
}

std::optional<std::string> toWindows(const DriveMap& map, const std::string& linuxPath, bool asFolder) {
  if (linuxPath.empty() || linuxPath[0] != '/') return std::nullopt;
  const std::string clean = cleanFolder(linuxPath);
  // The path as written is tried first; links are resolved only when no root holds it.
  if (auto w = windowsFrom(map, clean, asFolder)) return w;
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(clean, ec);
  // If resolving changed nothing, a second lookup would fail like the first.
  if (ec || real.string() == clean) return std::nullopt;
  return windowsFrom(map, real.string(), asFolder);
}

// One row per root, in map order: the root in column 1, its folder in column 2. Array indexes
// start at 1, hence the + 1. driveMapOf() relies on this layout.
void storeDriveMap(runtime::Variables& vars, const DriveMap& map) {
  runtime::Array a(static_cast<int>(map.roots.size()), 2);
  for (size_t i = 0; i < map.roots.size(); ++i) {
    a.at(static_cast<int>(i) + 1, 1) = xbase::Value(map.roots[i].root);
    a.at(static_cast<int>(i) + 1, 2) = xbase::Value(map.roots[i].folder);
  }
  vars.setArray(kDriveMapVariable, std::move(a));
}

DriveMap driveMapOf(const runtime::Variables& vars) {
  if (!vars.isArray(kDriveMapVariable)) return defaultDriveMap();
  const runtime::Array& a = vars.array(kDriveMapVariable);
  DriveMap map;
  // An array with fewer than two columns cannot hold the pairs and gives a map without roots; the
  // default map is used only when the variable is no array.
  for (int row = 1; row <= a.rows() && a.cols() >= 2; ++row)
    map.roots.push_back(DriveRoot{a.at(row, 1).asString(), a.at(row, 2).asString()});
  return map;
}

}  // namespace platform
