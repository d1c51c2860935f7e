// Memo references of raw records against the memo file (see memo_refs.h).
// FPT block: 0 type u32 BE (0 picture, 1 text, 2 object), 4 length u32 BE, then the data.
#include "xbase_cli/memo_refs.h"

#include <cstring>
#include <stdexcept>

#include "xbase/dbf_format.h"

namespace xbase_cli {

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
  firstBlock_ = dbt ? 1 : (512 + header_.blockSize - 1) / header_.blockSize;
}

std::string MemoReferenceCheck::problem(std::string_view record, const RawField& field, uint32_t offset) {
  if (offset + field.length > record.size()) return {};
  const char* q = record.data() + offset;
  uint64_t block = 0;
  if (field.length == 4) {
    block = xbase::dbf::getU32(q);
  } else {
    std::string t(q, static_cast<size_t>(field.length));
    size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    t = t.substr(b);
    if (t.find_first_not_of("0123456789") != std::string::npos) return "memo reference is not a number";
    block = std::stoull(t.substr(0, 19));
  }
  if (block == 0) return {};
  const uint64_t at = block * header_.blockSize;
  if (block < firstBlock_) return "memo reference points into the memo file's header";
  if (at + (header_.dbt ? 1 : 8) > header_.fileSize) return "memo reference points past the end of the memo file";
  if (header_.dbt) return {};
  unsigned char head[8];
  memo_.clear();
  memo_.seekg(static_cast<std::streamoff>(at));
  if (!memo_.read(reinterpret_cast<char*>(head), 8)) return "memo reference points past the end of the memo file";
  if (xbase::dbf::getU32BE(head) > 2) return "memo block of an unknown type";
  if (at + 8 + xbase::dbf::getU32BE(head + 4) > header_.fileSize) return "memo runs past the end of the memo file";
  return {};
}

}  // namespace xbase_cli
