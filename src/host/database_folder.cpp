// The host's look at a database folder: presence, permissions, fields.
#include "host/database_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "schema/tables.h"
#include "xbase/error.h"
#include "xbase/table_file.h"
#include "xbase/file_names.h"

namespace host {
namespace {

// The kind of a field in plain words.
QString typeWords(const xbase::FieldInfo& f) {
  switch (f.type) {
    case 'C': return QString("text %1 characters wide").arg(f.width);
    case 'N':
    case 'F':
      return f.decimals ? QString("a number %1 digits wide with %2 decimals").arg(f.width).arg(f.decimals)
                        : QString("a number %1 digits wide").arg(f.width);
    case 'D': return "a date";
    case 'T': return "a date and time";
    case 'L': return "a yes/no field";
    case 'M': return "a memo";
    case 'G': return "a general (binary) memo";
    case 'I': return "a whole number";
    case 'B': return "a double number";
    case 'Y': return "a currency amount";
  }
  return QString("of type %1").arg(QChar(f.type));
}

xbase::FieldInfo asInfo(const xbase::FieldSpec& spec) {
  xbase::FieldInfo f;
  f.name = spec.name;
  f.type = spec.type;
  f.width = spec.width;
  f.decimals = spec.decimals;
  return f;
}

// The first field of the layout that the table lacks or holds otherwise; empty when all fit.
QString fieldProblem(const std::vector<xbase::FieldInfo>& found, const xbase::TableSpec& layout) {
  for (const xbase::FieldSpec& want : layout.fields) {
    const xbase::FieldInfo* have = nullptr;
    for (const xbase::FieldInfo& f : found)
      if (xbase::equalsIgnoringCase(f.name, want.name)) have = &f;
    const QString name = QString::fromStdString(want.name).toUpper();
    if (!have) return "has no field " + name + ", so it is not the table this program uses";
    const bool sized = want.type == 'C' || want.type == 'N' || want.type == 'F';
    if (have->type != want.type || (sized && (have->width != want.width || have->decimals != want.decimals)))
      return "has its field " + name + " as " + typeWords(*have) + " where this program needs " +
             typeWords(asInfo(want));
  }
  return {};
}

// Why the table file cannot be used, or empty when it can.
QString tableProblem(const std::string& path, const xbase::TableSpec& layout) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return errno == EACCES ? "cannot be read: access is denied" : QString("cannot be read: ") + std::strerror(errno);
  ::close(fd);
  try {
    xbase::OpenOptions options;
    options.readOnly = true;
    options.withoutIndex = true;
    return fieldProblem(xbase::TableFile::open(path, options)->fields(), layout);
  } catch (const xbase::Error& e) {
    if (e.number() == xbase::kAccessDenied) return "cannot be read: access is denied";
    return {};  // damage inside the table: the error trap reports it when the program opens it
  }
}

// The folder's state before its tables are looked at.
FolderCheck::State folderState(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.exists() && !info.isSymLink()) return FolderCheck::State::Missing;
  if (!info.isDir()) return FolderCheck::State::NotAFolder;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return errno == EACCES ? FolderCheck::State::AccessDenied : FolderCheck::State::NotAFolder;
  bool empty = true;
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) empty = false;
  ::closedir(dir);
  // A folder that lists but cannot be entered is as unreadable as one that does not list.
  if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
    return FolderCheck::State::AccessDenied;
  return empty ? FolderCheck::State::Empty : FolderCheck::State::Ready;
}

}  // namespace

FolderCheck checkDatabaseFolder(const QString& folder) {
  FolderCheck check;
  check.state = folderState(folder);
  if (check.state != FolderCheck::State::Ready) return check;
  const std::string dir = QFile::encodeName(folder).toStdString();
  for (const schema::TableDef* def : schema::databaseTables()) {
    // Tables made on use, optional ones, and the per-computer tables a database
    // folder may hold a copy of (parametr, sebits) are not required.
    if (def->madeOnUse || def->optional || def->folder != schema::Folder::Database) continue;
    const QString name = QString::fromStdString(def->name);
    const QString file = QString::fromStdString(schema::fileName(def->name));
    if (!schema::tableExists(dir, def->name)) {
      check.tables.push_back({name, file, "is missing"});
      continue;
    }
    const std::string path = schema::tablePath(dir, def->name);
    const QString why = tableProblem(path, def->spec);
    if (!why.isEmpty()) check.tables.push_back({name, QFileInfo(QFile::decodeName(path.c_str())).fileName(), why});
  }
  if (!check.tables.empty()) check.state = FolderCheck::State::WrongTables;
  return check;
}

QString describe(const FolderCheck& check, const QString& folder) {
  using State = FolderCheck::State;
  const QString where = "The database folder " + folder;
  switch (check.state) {
    case State::Ready: return {};
    case State::Missing: return where + " does not exist.";
    case State::NotAFolder: return where + " is not a folder.";
    case State::AccessDenied: return where + " cannot be read: access is denied.";
    case State::Empty: return where + " is empty: it holds no garden database.";
    case State::WrongTables: break;
  }
  const TableProblem& first = check.tables.front();
  QString text = where + " cannot be used: its table " + first.table + " (" + first.file + ") " + first.why + ".";
  if (check.tables.size() > 1)
    text += QString("\n\n%1 more of its tables are missing or wrong as well.").arg(check.tables.size() - 1);
  return text;
}

}  // namespace host
