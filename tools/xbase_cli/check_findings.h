// The problems `xbase check` finds, grouped by kind: one line per kind with
// its count, the first records it concerns and the command that mends it.
//
//   problem: tag NAME: records with no entry (2 records: 4, 9); mend: xbase reindex
//   problem: tag CODE: pages that do not hold together (3 times; the first: leaf 0x1E00 ...); mend: ...
//   problem: the table has no fields; no command of this tool mends it
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace xbase_cli {

// The command that mends a kind of problem ("" when none of the tool's does).
inline const std::string kMendRepair = "xbase repair";
inline const std::string kMendReindex = "xbase reindex (or xbase repair)";
inline const std::string kMendIndex = "xbase index (make the tag again)";
inline const std::string kNoMend;

class Findings {
 public:
  // One problem of `kind`; `recno` 0 when it concerns no single record. The
  // first mend given for a kind is the one shown.
  void add(const std::string& kind, const std::string& mend, uint32_t recno = 0);
  // One problem of `kind` that concerns no record, told by `example` (the
  // first is shown: "page 0x1E00: keys out of order").
  void addExample(const std::string& kind, const std::string& mend, const std::string& example);
  long count() const { return count_; }
  // One line per kind, in the order the kinds were first found.
  void print(std::ostream& out) const;

  static constexpr size_t kRecordsShown = 5;

 private:
  struct Kind {
    std::string mend;
    long count = 0;
    std::vector<uint32_t> records;  // the first kRecordsShown
    std::string example;            // the first one's own words
  };
  std::vector<std::string> order_;
  std::map<std::string, Kind> kinds_;
  long count_ = 0;
};

}  // namespace xbase_cli
