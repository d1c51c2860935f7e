// CDX header pages: parsing and writing (layout in cdx_format.h).
#include "xbase/cdx_format.h"

#include <algorithm>
#include <cstring>

namespace xbase::cdx {

// Converts a tag header between its 1024 stored bytes and a TagHeader. Both directions share the
// same field offsets: the first page holds the numbers and the collation, the second the
// expression texts. Parsing checks the ranges of the key length, root and expressions; encoding
// lays the FOR text directly behind the key text.
TagHeader parseTagHeader(const uint8_t* b) {
  TagHeader h;
  h.root = get32(b + hdr::kRoot);
  h.counter = get32be(b + hdr::kCounter);
  h.keyLength = get16(b + hdr::kKeyLength);
  h.options = b[hdr::kOptions];
  h.signature = b[hdr::kSignature];
  if (h.keyLength < 1 || h.keyLength > kMaxKeyLength) throw Corrupt("key length out of range");
  if (h.root % kPageSize != 0 || h.root < 2 * kPageSize) throw Corrupt("root pointer is not a node");
  const char* coll = reinterpret_cast<const char*>(b + hdr::kCollation);
  // A name of the full eight characters has no closing NUL, so the field size bounds the search.
  h.collation.assign(coll, strnlen(coll, hdr::kCollationSize));
  h.descending = get16(b + hdr::kDescending) != 0;
  const uint8_t* pool = b + kPageSize;
  auto text = [&](size_t offField, size_t lenField) {
    const size_t off = get16(b + offField), len = get16(b + lenField);
    if (len == 0) return std::string();
    // An expression may end exactly at the page end: offset 500 with length 12 passes, length 13
    // throws.
    if (off + len > kPageSize) throw Corrupt("expression outside the expression pool");
    const char* s = reinterpret_cast<const char*>(pool + off);
    return std::string(s, strnlen(s, len));
  };
  h.keyExpression = text(hdr::kKeyOffset, hdr::kKeyExprLength);
  h.forExpression = text(hdr::kForOffset, hdr::kForLength);
  return h;
}

void encodeTagHeader(const TagHeader& h, uint8_t* b, const uint8_t* keep) {
  // memmove allows `keep` to overlap the target, as when a header is rewritten in place.
  if (keep)
    std::memmove(b, keep, 2 * kPageSize);
  else
    std::memset(b, 0, 2 * kPageSize);
  // The lengths count the closing NUL: key "NAME" with no FOR gives 5 and 1, and puts the FOR text
  // at offset 5.
  const size_t keyLen = h.keyExpression.size() + 1, forLen = h.forExpression.size() + 1;
  if (keyLen + forLen > kPageSize) throw Corrupt("expressions do not fit the expression pool");
  put32(b + hdr::kRoot, h.root);
  put32(b + hdr::kFreeList, 0);
  put32be(b + hdr::kCounter, h.counter);
  put16(b + hdr::kKeyLength, uint16_t(h.keyLength));
  b[hdr::kOptions] = h.options;
  b[hdr::kSignature] = h.signature;
  std::memset(b + hdr::kStats, 0, hdr::kStatsSize);
  std::memset(b + hdr::kCollation, 0, hdr::kCollationSize);
  std::memcpy(b + hdr::kCollation, h.collation.data(),
              std::min(h.collation.size(), hdr::kCollationSize));
  put16(b + hdr::kDescending, h.descending ? 1 : 0);
  put16(b + hdr::kForOffset, uint16_t(keyLen));
  put16(b + hdr::kForLength, uint16_t(forLen));
  put16(b + hdr::kKeyOffset, 0);
  put16(b + hdr::kKeyExprLength, uint16_t(keyLen));
  uint8_t* pool = b + kPageSize;
  // Clearing the pool supplies both closing NULs and removes the rest of a longer earlier
  // expression.
  std::memset(pool, 0, kPageSize);
  std::memcpy(pool, h.keyExpression.data(), h.keyExpression.size());
  std::memcpy(pool + keyLen, h.forExpression.data(), h.forExpression.size());
}

}  // namespace xbase::cdx
