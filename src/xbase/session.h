// Data sessions and work areas: the vocabulary the program speaks to its tables.
//
// A Session holds open tables and temporary cursors under aliases (one file may
// be open under two aliases), the selected area and the settings EXACT, NEAR
// and DELETED. Each WorkArea has its own record pointer, controlling order and
// relations. Writes go straight to the files, each locking what it changes.
//
//   Session s;
//   WorkArea& pots = s.use(dbDir + "/pots.dbf");
//   pots.setOrder("potcd");
//   if (pots.seek(Value(12))) pots.replace("potde", Value(std::string("Blue pot")));
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/error.h"
#include "xbase/order.h"
#include "xbase/structure.h"
#include "xbase/value.h"

namespace xbase {

class Session;
class TableFile;  // the open DBF/FPT/CDX file set, shared by areas of one session
struct OpenOptions;  // table_file.h

enum class OpenMode { Shared, Exclusive, ReadOnly };

class WorkArea {
 public:
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;
  ~WorkArea();

  const std::string& alias() const { return alias_; }
  const std::string& path() const;    // empty for a temporary cursor
  bool isCursor() const;
  bool readOnly() const;              // opened read-only, or the file could not be written
  Session& session() const { return *session_; }

  // Structure: fields in table order (system fields left out), tags in creation order.
  const std::vector<FieldInfo>& fields() const;
  int fieldIndex(const std::string& name) const;  // case-insensitive; -1 when absent
  bool hasField(const std::string& name) const { return fieldIndex(name) >= 0; }
  std::vector<TagSpec> tags() const;

  // Navigation in the controlling order (record order when none is set).
  // With DELETED on, deleted records are skipped as if filtered out.
  // Other users' replaces are seen from the next goTop, goBottom, go or seek;
  // a skip may show records read ahead earlier in the same scan. Their appends
  // are seen when navigation passes the count last read, and by reccount().
  // In index order a skip moves from the tag entry the area stands on to the
  // next one, so a walk ends and meets every entry once even when a record's key
  // no longer matches its entry (see needsReindex); after go(n) or a write
  // through this area the record's current key says where it stands.
  void goTop();
  void goBottom();
  void go(uint32_t recno);            // physical record; Error 5 outside 1..reccount
  void skip(long n = 1);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  uint32_t recno() const;             // reccount() + 1 at end of file
  uint32_t reccount() const;          // deleted records included; sees other processes' appends

  // Orders.
  void setOrder(const std::string& tag);  // "" = record order; Error 1683 when absent
  const std::string& order() const { return order_; }
  // True when a walk in the controlling order met an entry whose record no longer
  // has that key (another program wrote the table, a write was cut short): the walk
  // went on from entry to entry, and the tag needs a reindex.
  bool needsReindex() const;
  // Seeks in the controlling order; the pointer lands on the first matching
  // record, or as SET NEAR says. Error 26 without an order.
  bool seek(const Value& key);
  // Makes a tag: in the structural CDX for a table that has one (or gets one),
  // in memory for a cursor. Sets it as the controlling order.
  void indexOn(const TagSpec& tag, const ProgressFn& progress = {});
  void deleteTag(const std::string& name);
  void reindex(const ProgressFn& progress = {});

  // The current record. At end of file every field reads as its blank value.
  Value get(const std::string& field) const;   // Error 12 when there is no such field
  Value get(int fieldIndex) const;
  void get(int fieldIndex, Value& out) const;  // into `out`, reusing its text buffer
  std::string getString(const std::string& field) const { return get(field).asString(); }
  double getNumber(const std::string& field) const { return get(field).asNumber(); }
  bool isDeleted() const;
  // The same reads without a Value each, for loops over many records:
  //   text(i)          a C, V or Q field's text, exactly get(i).character(), as a
  //                    view of the record bytes the area holds. The view stays
  //                    valid until this area moves (goTop, goBottom, go, skip,
  //                    seek, a relation's move), anything writes through this
  //                    table's file set in this process, or the area is closed.
  //   number(i)        an N, F, I, B, Y or + field: get(i).number().
  //   appendMemo(i, s) appends an M or G field's text to s (s is left as it
  //                    was on an error), through the memo read-ahead as get().
  //   isNull(i)        whether get(i) would be .NULL.; the reads above give ""
  //                    and 0 for a null value.
  // At end of file they read blank values, as get(). Error 12 for a field
  // number out of range, Error 9 for a field of another type.
  std::string_view text(int fieldIndex) const;
  double number(int fieldIndex) const;
  void appendMemo(int fieldIndex, std::string& out) const;
  bool isNull(int fieldIndex) const;
  // Evaluates an expression against the current record (fields, alias.field, DELETED()).
  Value eval(const std::string& expression) const;

  // Writes. Each locks what it changes and keeps every tag right. A read-only
  // area gives Error 111; at end of file replace, deleteRecord and recall
  // change nothing, as the run-time's REPLACE does without a record.
  void appendBlank();                                   // new record, pointer on it
  void append(const std::vector<std::pair<std::string, Value>>& values);  // one locked append
  void replace(const std::string& field, const Value& value);
  void replace(const std::vector<std::pair<std::string, Value>>& values);  // one record write
  void deleteRecord();
  void recall();

  // Holds the header (append) lock so that "read the highest code, append the
  // next" is one step for every process sharing the table. Error 108 when the
  // lock cannot be had within a short retry.
  class HeaderLock {
   public:
    explicit HeaderLock(WorkArea& area);
    ~HeaderLock();
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;
   private:
    WorkArea& area_;
  };
  // Explicit record lock (RLOCK) of the current record; Error 109 when another holds it.
  void lockRecord();
  void unlockRecord();

  // Relations: after every move of this area, `child` seeks the value of
  // `keyExpression` (evaluated here) in its controlling order.
  void setRelation(const std::string& keyExpression, WorkArea& child);
  void clearRelations();

  // Implementation access for the engine's own tools.
  TableFile& file() const { return *file_; }

 private:
  friend class Session;
  WorkArea(Session& session, std::string alias, std::shared_ptr<TableFile> file);
  void afterMove();
  void positionOn(uint32_t recno);
  bool visible(uint32_t recno) const;

  Session* session_;
  std::string alias_;
  std::shared_ptr<TableFile> file_;
  std::string order_;
  uint32_t recno_ = 1;
  bool eof_ = true;
  bool bof_ = true;
  bool found_ = false;
  std::vector<std::pair<std::string, WorkArea*>> relations_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Session {
 public:
  Session();
  ~Session();  // closes every area
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // SET EXACT / NEAR / DELETED. Defaults: EXACT off, NEAR off, DELETED off.
  bool exact = false;
  bool near = false;
  bool deleted = false;
  // SET DATE: the format DTOC, CTOD and TTOC use in expressions evaluated on an area.
  DateFormat dateFormat = DateFormat::American;

  // Opens a table (file name with or without .dbf; memo and index files are
  // found case-insensitively). The alias defaults to the file's base name.
  // Selects the new area. Errors: 1, 3, 15, 41, 108, 114, 1705, 1707, 202, and 24
  // when the alias is in use. A file already open in this session under another
  // alias shares that open file set (USE ... AGAIN).
  // 3: another program has the file exclusively, or (exclusive use) has it open.
  WorkArea& use(const std::string& path, const std::string& alias = {},
                OpenMode mode = OpenMode::Shared);
  // The same with the engine's open options (table_file.h), e.g. withoutIndex to
  // open a table whose structural CDX is missing or damaged, for repair tools.
  WorkArea& use(const std::string& path, const std::string& alias, const OpenOptions& options);
  // Creates a table (0x30, with a structural CDX when spec.tags is not empty) and opens it.
  // Error 7 when the file exists.
  WorkArea& create(const std::string& path, const TableSpec& spec, const std::string& alias = {});
  // A temporary cursor: same interface as a table, gone when closed or when the session ends.
  WorkArea& createCursor(const std::string& alias, const std::vector<FieldSpec>& fields);

  bool used(const std::string& alias) const;            // case-insensitive
  WorkArea& area(const std::string& alias);             // Error 13 when not open
  WorkArea* find(const std::string& alias);
  void select(const std::string& alias);                // Error 13
  WorkArea& selected();                                 // Error 52 when none
  void close(const std::string& alias);                 // no-op when not open
  void closeAll();
  std::vector<std::string> aliases() const;             // in opening order

  // Makes the settings temporarily different: { auto g = s.withDeleted(false); ... }
  class SettingsGuard {
   public:
    SettingsGuard(Session& s) : s_(s), exact_(s.exact), near_(s.near), deleted_(s.deleted) {}
    ~SettingsGuard() { s_.exact = exact_; s_.near = near_; s_.deleted = deleted_; }
   private:
    Session& s_;
    bool exact_, near_, deleted_;
  };

 private:
  WorkArea& addArea(const std::string& alias, std::shared_ptr<TableFile> file);
  std::vector<std::unique_ptr<WorkArea>> areas_;
  WorkArea* selected_ = nullptr;
};

}  // namespace xbase
