// The memo references of raw records checked against the memo file (FPT, or
// the DBT of dBase III tables), without the engine, so that `xbase check` names
// a reference the engine would refuse with its record and field, and
// `xbase repair` blanks exactly the references check reports. Two references
// that share blocks are found from the blocks each occupies: a rewrite in
// place through one would change the other.
#pragma once

#include <cstdint>
#include <fstream>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "xbase_cli/dbf_header.h"

namespace xbase_cli {

bool isMemoField(const RawField& field);  // M, G, P, W
// Each field's offset in the record: 1 (the deletion flag) + the widths before it.
std::vector<uint32_t> fieldOffsets(const RawHeader& header);

class MemoReferenceCheck {
 public:
  // Reads the memo file's header now; std::runtime_error when it cannot be
  // read or names a block size of 0.
  MemoReferenceCheck(const std::string& memoPath, bool dbt);
  // What is wrong with the reference `field` holds in `record` (at `offset`),
  // as a kind of problem ("memo reference points past the end of the memo
  // file"); "" when it is empty or sound.
  std::string problem(std::string_view record, const RawField& field, uint32_t offset) {
    return look(record, field, offset).problem;
  }
  // The reference with the blocks it occupies (FPT only; 0 blocks for an
  // empty, unsound or DBT reference).
  struct Reference {
    uint64_t block = 0, blocks = 0;
    std::string problem;
  };
  Reference look(std::string_view record, const RawField& field, uint32_t offset);

 private:
  std::ifstream memo_;
  MemoHeader header_;
  uint32_t firstBlock_;
};

// A sound reference's place: record, raw field index and blocks.
struct MemoUse {
  uint64_t block = 0, blocks = 0;
  uint32_t recno = 0;
  size_t field = 0;
};
// Pairs of uses whose blocks overlap, the earlier-placed first.
std::vector<std::pair<MemoUse, MemoUse>> sharedBlocks(std::vector<MemoUse> uses);

}  // namespace xbase_cli
