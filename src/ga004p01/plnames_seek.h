// Lookups of the naming operations in the suite's own index orders, whatever
// key expressions the orders carry, and the suite's rule for tables that an
// operation finds closed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "xbase/session.h"

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// Sets `tag` as the order of `area` and seeks the records whose given fields
// hold the given values. The seek key is the tag's key expression evaluated
// with those values; fields the caller does not give end the key (a partial
// seek on the leading part, EXACT off for the seek). Returns found().
bool seekFields(xbase::WorkArea& area, const std::string& tag,
                const std::vector<std::pair<std::string, xbase::Value>>& values);

// A table of the database folder (`fipath`) under its own name as alias: the
// open area when it is open, otherwise opened shared for the lifetime of this
// object and closed again at its end. The selected area is kept.
class DatabaseTable {
 public:
  DatabaseTable(runtime::Runtime& rt, const std::string& alias);
  ~DatabaseTable();
  DatabaseTable(const DatabaseTable&) = delete;
  DatabaseTable& operator=(const DatabaseTable&) = delete;

  xbase::WorkArea& area() { return *area_; }

 private:
  xbase::Session& session_;
  std::string alias_;
  xbase::WorkArea* area_ = nullptr;
  bool openedHere_ = false;
};

// The file of a table in the database folder named by `fipath` (any letter case).
std::string databaseFile(runtime::Runtime& rt, const std::string& table);

}  // namespace ga004p01
