// Decoding and encoding of CDX nodes, with the exact bit packing of exterior (leaf) nodes.
//
// Exterior node layout
//   0    12      node header (cdx_format.h)
//   12   2       free bytes = 488 - sum(fresh key bytes) - count * B
//   14   4       record-number mask  2^R - 1
//   18   1       duplicate-count mask 2^Dc - 1
//   19   1       trailing-count mask 2^Tc - 1
//   20   1       R   bits of the record number
//   21   1       Dc  bits of the duplicate count
//   22   1       Tc  bits of the trailing count
//   23   1       B   bytes per entry-info item (R + Dc + Tc = 8 B)
//   24   count*B entry info, little-endian: recno | dup << R | trail << (R + Dc)
//   ...          unused gap (zero when this engine writes it)
//   ..511        fresh key bytes, packed backwards from the end of the page: entry 0's
//                bytes end at 512, entry 1's end where entry 0's begin, ...
// An entry's key = `dup` bytes of the previous key + its fresh bytes + `trail` pad bytes.
//
// Geometry of a leaf this engine writes (it reproduces the run-time's pages):
//   Dc = Tc = bitlen(key_length); R = bitlen(largest recno in the leaf), widened until
//   R + 2 Dc is a multiple of 8 (R at most 32); B = (R + 2 Dc) / 8. An empty leaf uses the
//   geometry of recno 0xFFF. dup = 0 for the first entry, otherwise the common prefix with
//   the previous key, capped by key_length - trail of both keys. (Other engines may cap it
//   by the current key's trail only, so the shared prefix runs into the previous key's
//   trailing pad bytes; the decoder reads both, and such a page may need more room when
//   re-encoded here.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/cdx_format.h"
#include "xbase/order.h"

namespace xbase::cdx {

// A decoded node. The entries' keys, all of the tree's key length, lie side by side in
// one buffer (entry i's at i * keyLength) beside an array of their record numbers, so a
// search, an insert or a copy touches a few cache lines and allocates once per array.
// For an interior node entry i is the greatest entry of children[i].
class Node {
 public:
  explicit Node(int keyLength = 0, uint16_t attrs = attr::kLeaf) : attributes(attrs), keyLength_(keyLength) {}
  // A node holding `entries`; Corrupt when a key is not keyLength bytes.
  static Node of(const std::vector<IndexEntry>& entries, int keyLength, uint16_t attributes = attr::kLeaf);

  uint16_t attributes;
  uint32_t left = kNone;
  uint32_t right = kNone;
  std::vector<uint32_t> children;  // interior nodes only
  bool isLeaf() const { return (attributes & attr::kLeaf) != 0; }
  bool isRoot() const { return (attributes & attr::kRoot) != 0; }

  int keyLength() const { return keyLength_; }
  size_t size() const { return recnos_.size(); }
  bool empty() const { return recnos_.empty(); }
  const char* keyData(size_t i) const { return keys_.data() + i * size_t(keyLength_); }
  std::string_view key(size_t i) const { return {keyData(i), size_t(keyLength_)}; }
  uint32_t recno(size_t i) const { return recnos_[i]; }
  IndexEntry entry(size_t i) const { return {std::string(key(i)), recnos_[i]}; }
  IndexEntry back() const { return entry(size() - 1); }
  bool holds(size_t i, const IndexEntry& e) const { return recnos_[i] == e.recno && key(i) == e.key; }
  // Copies of all entries, in order.
  std::vector<IndexEntry> entries() const;
  // A leaf's fresh key bytes on its page as decoded or patched (-1: not known). Any
  // change of the entries forgets it; insertIntoLeaf trusts it only where the page's free
  // bytes agree, so a patch need not add up the entry table.
  int keyBytes() const { return keyBytes_; }
  void setKeyBytes(int bytes) { keyBytes_ = bytes; }

  void reserve(size_t count);
  // The key must be keyLength bytes long (Corrupt otherwise).
  void insert(size_t at, std::string_view key, uint32_t recno);
  void insert(size_t at, const IndexEntry& e) { insert(at, e.key, e.recno); }
  void push_back(const IndexEntry& e) { insert(size(), e.key, e.recno); }
  void set(size_t i, const IndexEntry& e);
  void setRecno(size_t i, uint32_t recno) {
    keyBytes_ = -1;  // a re-encoding may pack the keys differently
    recnos_[i] = recno;
  }
  void erase(size_t at);
  // Appends entries [begin, end) of `from` (and their children, for an interior node).
  void append(const Node& from, size_t begin, size_t end);
  // For decoding: `count` entries whose bytes the caller then writes.
  void resize(size_t count);
  char* keyBuffer(size_t i) { return keys_.data() + i * size_t(keyLength_); }

 private:
  int keyLength_;
  int keyBytes_ = -1;
  std::vector<char> keys_;
  std::vector<uint32_t> recnos_;
};

struct LeafGeometry {
  int recnoBits = 0, dupBits = 0, trailBits = 0, bytes = 0;
};

// The geometry this engine writes for a leaf whose largest record number is maxRecno.
LeafGeometry leafGeometry(int keyLength, uint32_t maxRecno);

// Parses any node page (leaf or interior). Keys come back full length, completed with
// `pad`. Throws Corrupt when counts, masks, geometry or key runs do not fit the page or
// the keys are not in ascending byte order (a leaf's entries: strictly ascending);
// never reads outside the 512 bytes. Pointers are not checked against the file here.
Node decodeNode(const uint8_t* page, int keyLength, char pad);
// The same for a buffer of any size (fuzzers, tools): anything but 512 bytes is Corrupt.
Node decodeNode(const uint8_t* data, size_t size, int keyLength, char pad);

// Encodes a leaf. Throws Corrupt if the entries do not fit (use leafFits first).
Page encodeLeaf(const Node& node, int keyLength, char pad);
// The same in one pass, without the page when the entries do not fit.
std::optional<Page> encodeLeafIfFits(const Node& node, int keyLength, char pad);
// Makes `out`, a copy of the leaf `page` (another buffer), the page after `entry` is
// inserted as entry `at` of `before` (the page's decoded entries): the new entry's bytes
// and the next entry's shared prefix are patched in, every other entry keeps its bytes (so
// another engine's tighter packing stays). For a page of this engine's packing the result
// equals encodeLeaf of the new entries. False, leaving `out` as it is, when the page's
// geometry is not the one the new entries get, or it has no room.
bool insertIntoLeaf(const Page& page, const Node& before, size_t at, const IndexEntry& entry, int keyLength,
                    char pad, Page& out);
// Encodes an interior node. Throws Corrupt if there are more entries than fit.
Page encodeInterior(const Node& node, int keyLength);
// Writes interior entry `index` (key of the key length, record number, child) into its
// place in the page.
void putInteriorEntry(uint8_t* page, size_t index, std::string_view key, uint32_t recno, uint32_t child);

// True when entries [begin, end) of `node` fit one leaf with this engine's geometry.
bool leafFits(const Node& node, size_t begin, size_t end, char pad);
inline int interiorCapacity(int keyLength) { return kInteriorSpace / (keyLength + 8); }

// Trailing pad bytes of a key, and the leaf "dup" count of `key` after `previous`.
int trailCount(std::string_view key, char pad);
int dupCount(std::string_view previous, std::string_view key, int keyLength, char pad);

}  // namespace xbase::cdx
