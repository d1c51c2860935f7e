// Memo references of raw records against the memo file (see memo_refs.h).
// FPT block: 0 type u32 BE (0 picture, 1 text, 2 object), 4 length u32 BE, then the data.
#include "xbase_cli/memo_refs.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "xbase/dbf_format.h"

namespace xbase_cli {

// strchr also finds the terminating zero of its list, so a field type of 0 has to be ruled out
// first.
bool isMemoField(const RawField& field) { return field.type && std::strchr("MGPW", field.type); }

std::vector<uint32_t> fieldOffsets(const RawHeader& header) {
  std::vector<uint32_t> offsets;
  uint32_t at = 1;
  for (const auto& f : header.fields) {
    offsets.push_back(at);
    at += static_cast<uint32_t>(f.length);
  }
  return offsets;
}

MemoReferenceCheck::MemoReferenceCheck(const std::string& memoPath, bool dbt)
    : memo_(memoPath, std::ios::binary), header_(readMemoHeader(memoPath, dbt)) {
  if (header_.blockSize == 0) throw std::runtime_error("the memo file's block size is 0");
  // The FPT header fills the first 512 bytes, rounded up to whole blocks: a block size of 64 makes
  // 8 the first data block, 1024 makes it 1.
  firstBlock_ = dbt ? 1 : (512 + header_.blockSize - 1) / header_.blockSize;
}

MemoReferenceCheck::Reference MemoReferenceCheck::look(std::string_view record, const RawField& field,
                                                       uint32_t offset) {
  Reference ref;
  if (offset + field.length > record.size()) return ref;
  const char* q = record.data() + offset;
  // A width of 4 holds a binary number. Other widths hold digits after optional leading blanks;
  // all blanks means no memo, and a blank after the digits is reported as not a number.
  if (field.length == 4) {
    ref.block = xbase::dbf::getU32(q);
  } else {
    std::string t(q, static_cast<size_t>(field.length));
    size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return ref;
    t = t.substr(b);
    if (t.find_first_not_of("0123456789") != std::string::npos) {
      ref.problem = "memo reference is not a number";
      return ref;
    }
    // 19 digits fit in 64 bits, so stoull cannot throw here.
    ref.block = std::stoull(t.substr(0, 19));
  }
  if (ref.block == 0) return ref;
  const uint64_t at = ref.block * header_.blockSize;
  if (ref.block < firstBlock_) {
    ref.problem = "memo reference points into the memo file's header";
  } else if (at + (header_.dbt ? 1 : 8) > header_.fileSize) {
    ref.problem = "memo reference points past the end of the memo file";
  } else if (!header_.dbt) {
    unsigned char head[8];
    // A short read leaves the stream failed; without clearing it, the seek and read of later calls
    // would fail too.
    memo_.clear();
    memo_.seekg(static_cast<std::streamoff>(at));
    const uint64_t length = memo_.read(reinterpret_cast<char*>(head), 8) ? xbase::dbf::getU32BE(head + 4) : 0;
    if (!memo_)
      ref.problem = "memo reference points past the end of the memo file";
    else if (xbase::dbf::getU32BE(head) > 2)
      ref.problem = "memo block of an unknown type";
    else if (at + 8 + length > header_.fileSize)
      ref.problem = "memo runs past the end of the memo file";
    else
      ref.blocks = (8 + length + header_.blockSize - 1) / header_.blockSize;
  }
  return ref;
}

std::vector<std::pair<MemoUse, MemoUse>> sharedBlocks(std::vector<MemoUse> uses) {
  std::sort(uses.begin(), uses.end(), [](const MemoUse& a, const MemoUse& b) {
    return a.block != b.block ? a.block < b.block : a.recno < b.recno;
  });
  std::vector<std::pair<MemoUse, MemoUse>> shared;
  // After the sort, a use overlaps some earlier one exactly when it starts before the furthest end
  // so far, so one comparison is enough. Each use is therefore the second of at most one pair:
  // three records sharing block 8 give (1,2) and (1,3), not (2,3).
  size_t reach = 0;  // the use that reaches furthest so far
  for (size_t k = 1; k < uses.size(); ++k) {
    if (uses[reach].block + uses[reach].blocks > uses[k].block) shared.emplace_back(uses[reach], uses[k]);
    if (uses[k].block + uses[k].blocks > uses[reach].block + uses[reach].blocks) reach = k;
  }
  return shared;
}

}  // namespace xbase_cli
