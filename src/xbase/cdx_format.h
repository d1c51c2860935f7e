// The on-disk structures of a structural compound index (.cdx), and nothing else.
//
// Every page is 512 bytes; every pointer is an absolute byte offset (a multiple of 512).
// Integers are little-endian unless marked BE.
//
// File layout
//   0x000  file header page (TagHeader layout below), 0x200 its expression pool
//   ....   the tag directory: a tree whose keys are tag names (10 bytes, upper case,
//          blank-padded) and whose "record numbers" are the offsets of the tag headers
//   ....   per tag: a 1024-byte tag header (header page + expression pool) and its nodes
//   New pages are appended at the end of the file; nothing scans pages, only pointers count.
//
// Header page (file header and tag header)
//   0    4     root node offset
//   4    4     free list offset (0 or 0xFFFFFFFF = none; this engine writes 0)
//   8    4 BE  change counter (file header only: incremented on every update)
//   12   2     key length (directory: 10)
//   14   1     options: 0x01 unique, 0x02 nullable key layout, 0x04 candidate, 0x08 FOR,
//              0x20 compact (always), 0x40 compound (always), 0x80 file header
//   15   1     signature (0x01)
//   16   20    key statistics (ignored; zeroed when a tag is changed)
//   494  8     collation name, NUL-padded; all zero = MACHINE
//   502  2     0 ascending, 1 descending
//   504  2     FOR expression offset in the pool (= key expression length incl. NUL)
//   506  2     FOR expression length incl. NUL (1 = none)
//   508  2     key expression offset in the pool (0)
//   510  2     key expression length incl. NUL
//   512  512   pool: key expression, NUL, FOR expression, NUL
//
// Node header (every node)
//   0    2     attributes: 0x01 root, 0x02 leaf (0x04 is set by some writers; ignored)
//   2    2     number of keys
//   4    4     left sibling offset (0xFFFFFFFF = none)
//   8    4     right sibling offset (0xFFFFFFFF = none)
//
// Interior node, from offset 12: `count` entries of key_length + 8 bytes:
//   key (key_length, padded)  recno (4 BE)  child offset (4 BE)
//   Each entry holds the greatest (key, recno) of the child's subtree.
//   Capacity floor(500 / (key_length + 8)).
//
// Exterior (leaf) node: see cdx_leaf.h for the packed layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace xbase::cdx {

constexpr uint32_t kPageSize = 512;
constexpr uint32_t kNone = 0xFFFFFFFF;       // no sibling
constexpr int kMaxKeyLength = 240;
constexpr int kDirectoryKeyLength = 10;
constexpr uint32_t kLockByte = 0x7FFFFFFE;   // index update lock, 1 byte of the .cdx
constexpr size_t kNodeHeaderSize = 12;
constexpr size_t kLeafInfoOffset = 24;
constexpr int kLeafSpace = 488;              // bytes for entry info + key bytes in a leaf
constexpr int kInteriorSpace = 500;          // bytes for interior entries

// Header page field offsets.
namespace hdr {
constexpr size_t kRoot = 0, kFreeList = 4, kCounter = 8, kKeyLength = 12, kOptions = 14,
                 kSignature = 15, kStats = 16, kStatsSize = 20, kCollation = 494,
                 kCollationSize = 8, kDescending = 502, kForOffset = 504, kForLength = 506,
                 kKeyOffset = 508, kKeyExprLength = 510;
}  // namespace hdr

namespace opt {
constexpr uint8_t kUnique = 0x01, kNullable = 0x02, kCandidate = 0x04, kFor = 0x08,
                  kCompact = 0x20, kCompound = 0x40, kFileHeader = 0x80;
}  // namespace opt

namespace attr {
constexpr uint16_t kRoot = 0x01, kLeaf = 0x02, kVfpMark = 0x04;
}  // namespace attr

using Page = std::array<uint8_t, kPageSize>;

// A page (or header) that breaks the format. The index layer turns it into error 114
// naming the tag.
class Corrupt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t get32be(const uint8_t* p) {
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
inline void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void put32be(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[3 - i] = uint8_t(v >> (8 * i));
}

// A header page plus its expression pool, decoded.
struct TagHeader {
  uint32_t root = 0;
  uint32_t counter = 0;
  int keyLength = 0;
  uint8_t options = opt::kCompact | opt::kCompound;
  uint8_t signature = 0x01;
  std::string collation;   // empty = MACHINE
  bool descending = false;
  std::string keyExpression;
  std::string forExpression;
};

// Parses the 1024 bytes of a header page and its pool. Throws Corrupt when the key length
// or the expression offsets do not make sense.
TagHeader parseTagHeader(const uint8_t* bytes1024);
// Writes a header page and pool. `keep` (may be null) supplies the bytes this engine does
// not interpret (statistics excepted), so rewriting a header keeps them.
void encodeTagHeader(const TagHeader& header, uint8_t* bytes1024, const uint8_t* keep = nullptr);

}  // namespace xbase::cdx
