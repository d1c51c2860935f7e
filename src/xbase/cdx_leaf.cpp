// CDX node decoding and encoding (layouts in cdx_format.h and cdx_leaf.h).
#include "xbase/cdx_leaf.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace xbase::cdx {
namespace {

int bitLength(uint64_t v) {
  int n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

uint64_t lowMask(int bits) { return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1; }

void readHeader(const uint8_t* page, Node& node) {
  node.attributes = get16(page);
  node.left = get32(page + 4);
  node.right = get32(page + 8);
}

void writeHeader(const Node& node, size_t count, uint8_t* page) {
  put16(page, node.attributes);
  put16(page + 2, uint16_t(count));
  put32(page + 4, node.left);
  put32(page + 8, node.right);
}

Node decodeInterior(const uint8_t* page, int keyLength) {
  Node node(keyLength);
  readHeader(page, node);
  const size_t count = get16(page + 2);
  const size_t item = size_t(keyLength) + 8;
  if (count == 0) throw Corrupt("interior node without keys");
  if (count * item > size_t(kInteriorSpace)) throw Corrupt("interior key count too large");
  node.resize(count);
  node.children.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = page + kNodeHeaderSize + i * item;
    std::memcpy(node.keyBuffer(i), e, size_t(keyLength));
    node.setRecno(i, get32be(e + keyLength));
    node.children[i] = get32be(e + keyLength + 4);
  }
  return node;
}

Node decodeExterior(const uint8_t* page, int keyLength, char pad) {
  Node node(keyLength);
  readHeader(page, node);
  const size_t count = get16(page + 2);
  const uint32_t recMask = get32(page + 14);
  const int dupMask = page[18], trailMask = page[19];
  const int r = page[20], dc = page[21], tc = page[22], b = page[23];
  if (b < 1 || b > 8 || r > 32 || dc > 8 || tc > 8 || r + dc + tc != 8 * b)
    throw Corrupt("leaf geometry is inconsistent");
  if (recMask != uint32_t(lowMask(r)) || dupMask != int(lowMask(dc)) ||
      trailMask != int(lowMask(tc)))
    throw Corrupt("leaf masks do not match their bit counts");
  if (kLeafInfoOffset + count * size_t(b) > kPageSize) throw Corrupt("leaf key count too large");
  size_t cursor = kPageSize;
  const size_t floor = kLeafInfoOffset + count * size_t(b);
  node.reserve(count + 1);  // room for the insert that usually follows
  node.resize(count);
  // Each key is built over the one before it (its first `dup` bytes are that key's), so
  // the order against the previous entry is decided by the bytes from `dup` on.
  const char* previous = nullptr;
  uint32_t previousRecno = 0;
  const uint8_t* info = page + kLeafInfoOffset;
  for (size_t i = 0; i < count; ++i, info += b) {
    uint64_t v = 0;
    for (int k = b - 1; k >= 0; --k) v = v << 8 | info[k];
    const uint32_t recno = uint32_t(v & recMask);
    const int dup = int((v >> r) & uint64_t(dupMask));
    const int trail = int((v >> (r + dc)) & uint64_t(trailMask));
    if (dup + trail > keyLength) throw Corrupt("leaf entry counts exceed the key length");
    if (i == 0 && dup != 0) throw Corrupt("first leaf entry shares bytes with nothing");
    const size_t fresh = size_t(keyLength - dup - trail);
    if (cursor < floor + fresh) throw Corrupt("leaf key bytes overlap the entry table");
    cursor -= fresh;
    char* key = node.keyBuffer(i);
    if (dup > 0) std::memcpy(key, previous, size_t(dup));
    std::memcpy(key + dup, page + cursor, fresh);
    std::memset(key + dup + fresh, pad, size_t(trail));
    if (i > 0) {
      const int order = std::memcmp(key + dup, previous + dup, size_t(keyLength - dup));
      if (order < 0 || (order == 0 && recno <= previousRecno)) throw Corrupt("keys out of order in the page");
    }
    node.setRecno(i, recno);
    previous = key;
    previousRecno = recno;
  }
  node.setKeyBytes(int(kPageSize - cursor));
  return node;
}

}  // namespace

Node Node::of(const std::vector<IndexEntry>& entries, int keyLength, uint16_t attributes) {
  Node node(keyLength, attributes);
  node.reserve(entries.size());
  for (const auto& e : entries) node.push_back(e);
  return node;
}

std::vector<IndexEntry> Node::entries() const {
  std::vector<IndexEntry> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back(entry(i));
  return out;
}

void Node::reserve(size_t count) {
  keys_.reserve(count * size_t(keyLength_));
  recnos_.reserve(count);
}

void Node::insert(size_t at, std::string_view key, uint32_t recno) {
  if (key.size() != size_t(keyLength_)) throw Corrupt("key of the wrong length");
  keyBytes_ = -1;
  keys_.insert(keys_.begin() + long(at * key.size()), key.begin(), key.end());
  recnos_.insert(recnos_.begin() + long(at), recno);
}

void Node::set(size_t i, const IndexEntry& e) {
  if (e.key.size() != size_t(keyLength_)) throw Corrupt("key of the wrong length");
  keyBytes_ = -1;
  std::memcpy(keyBuffer(i), e.key.data(), e.key.size());
  recnos_[i] = e.recno;
}

void Node::erase(size_t at) {
  keyBytes_ = -1;
  const auto k = keys_.begin() + long(at * size_t(keyLength_));
  keys_.erase(k, k + keyLength_);
  recnos_.erase(recnos_.begin() + long(at));
}

void Node::append(const Node& from, size_t begin, size_t end) {
  if (from.keyLength_ != keyLength_) throw Corrupt("key of the wrong length");
  keyBytes_ = -1;
  keys_.insert(keys_.end(), from.keys_.begin() + long(begin * size_t(keyLength_)),
               from.keys_.begin() + long(end * size_t(keyLength_)));
  recnos_.insert(recnos_.end(), from.recnos_.begin() + long(begin), from.recnos_.begin() + long(end));
  if (!from.children.empty())
    children.insert(children.end(), from.children.begin() + long(begin), from.children.begin() + long(end));
}

void Node::resize(size_t count) {
  keyBytes_ = -1;
  keys_.resize(count * size_t(keyLength_));
  recnos_.resize(count);
}

LeafGeometry leafGeometry(int keyLength, uint32_t maxRecno) {
  LeafGeometry g;
  g.dupBits = g.trailBits = std::max(1, bitLength(uint64_t(keyLength)));
  g.recnoBits = std::max(1, bitLength(maxRecno));
  while ((g.recnoBits + g.dupBits + g.trailBits) % 8 != 0) {
    if (g.recnoBits < 32)
      ++g.recnoBits;
    else if (g.dupBits <= g.trailBits)
      ++g.dupBits;  // only for record numbers beyond 2^26 with short keys
    else
      ++g.trailBits;
  }
  g.bytes = (g.recnoBits + g.dupBits + g.trailBits) / 8;
  return g;
}

int trailCount(std::string_view key, char pad) {
  int n = 0;
  for (auto it = key.rbegin(); it != key.rend() && *it == pad; ++it) ++n;
  return n;
}

namespace {
// The common prefix of two keys, capped by key length - trail of both.
int sharedPrefix(std::string_view previous, int previousTrail, std::string_view key, int trail, int keyLength) {
  const int cap = keyLength - std::max(trail, previousTrail);
  int n = 0;
  while (n < cap && previous[size_t(n)] == key[size_t(n)]) ++n;
  return n;
}
}  // namespace

int dupCount(std::string_view previous, std::string_view key, int keyLength, char pad) {
  return sharedPrefix(previous, trailCount(previous, pad), key, trailCount(key, pad), keyLength);
}

Node decodeNode(const uint8_t* page, int keyLength, char pad) {
  if (keyLength < 1 || keyLength > kMaxKeyLength) throw Corrupt("key length out of range");
  // A leaf's entries rise strictly (a walk steps through them without comparing again;
  // decodeExterior checks that as it builds the keys), an interior node's keys do not fall.
  if (get16(page) & attr::kLeaf) return decodeExterior(page, keyLength, pad);
  Node node = decodeInterior(page, keyLength);
  for (size_t i = 1; i < node.size(); ++i)
    if (std::memcmp(node.keyData(i), node.keyData(i - 1), size_t(keyLength)) < 0)
      throw Corrupt("keys out of order in the page");
  return node;
}

Node decodeNode(const uint8_t* data, size_t size, int keyLength, char pad) {
  if (size != kPageSize) throw Corrupt("a node page is 512 bytes, not " + std::to_string(size));
  return decodeNode(data, keyLength, pad);
}

bool leafFits(const Node& node, size_t begin, size_t end, char pad) {
  const int keyLength = node.keyLength();
  uint32_t maxRecno = 0;
  int bytes = 0, previousTrail = 0;
  for (size_t i = begin; i < end; ++i) {
    maxRecno = std::max(maxRecno, node.recno(i));
    const int trail = trailCount(node.key(i), pad);
    const int dup = i == begin ? 0 : sharedPrefix(node.key(i - 1), previousTrail, node.key(i), trail, keyLength);
    bytes += keyLength - dup - trail;
    previousTrail = trail;
  }
  const size_t count = end - begin;
  const LeafGeometry g = leafGeometry(keyLength, count ? maxRecno : 0xFFF);
  return bytes + int(count) * g.bytes <= kLeafSpace;
}

std::optional<Page> encodeLeafIfFits(const Node& node, int keyLength, char pad) {
  if (node.keyLength() != keyLength) throw Corrupt("key of the wrong length");
  const size_t count = node.size();
  uint32_t maxRecno = 0;
  for (size_t i = 0; i < count; ++i) maxRecno = std::max(maxRecno, node.recno(i));
  const LeafGeometry g = leafGeometry(keyLength, count == 0 ? 0xFFF : maxRecno);
  Page page{};
  writeHeader(node, count, page.data());
  put32(page.data() + 14, uint32_t(lowMask(g.recnoBits)));
  page[18] = uint8_t(lowMask(g.dupBits));
  page[19] = uint8_t(lowMask(g.trailBits));
  page[20] = uint8_t(g.recnoBits);
  page[21] = uint8_t(g.dupBits);
  page[22] = uint8_t(g.trailBits);
  page[23] = uint8_t(g.bytes);
  size_t cursor = kPageSize;
  const size_t floor = kLeafInfoOffset + count * size_t(g.bytes);
  int freshTotal = 0, previousTrail = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view key = node.key(i);
    const int trail = trailCount(key, pad);
    const int dup = i == 0 ? 0 : sharedPrefix(node.key(i - 1), previousTrail, key, trail, keyLength);
    previousTrail = trail;
    const int fresh = keyLength - dup - trail;
    if (floor > kPageSize || cursor < floor + size_t(fresh)) return std::nullopt;
    cursor -= size_t(fresh);
    std::memcpy(page.data() + cursor, key.data() + dup, size_t(fresh));
    freshTotal += fresh;
    const uint64_t v = uint64_t(node.recno(i)) | uint64_t(dup) << g.recnoBits |
                       uint64_t(trail) << (g.recnoBits + g.dupBits);
    for (int k = 0; k < g.bytes; ++k)
      page[kLeafInfoOffset + i * size_t(g.bytes) + size_t(k)] = uint8_t(v >> (8 * k));
  }
  if (floor > kPageSize) return std::nullopt;
  put16(page.data() + 12, uint16_t(kLeafSpace - freshTotal - int(count) * g.bytes));
  return page;
}

Page encodeLeaf(const Node& node, int keyLength, char pad) {
  auto page = encodeLeafIfFits(node, keyLength, pad);
  if (!page) throw Corrupt("leaf overflow");
  return *page;
}

bool insertIntoLeaf(const Page& page, const Node& before, size_t at, const IndexEntry& entry, int keyLength,
                    char pad, Page& out) {
  const int r = page[20], dc = page[21], b = page[23];
  const size_t count = before.size();
  if (at > count || entry.key.size() != size_t(keyLength) || before.keyLength() != keyLength) return false;
  if (b < 1 || b > 8 || kLeafInfoOffset + (count + 1) * size_t(b) > kPageSize) return false;
  const uint64_t infoMask = b == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * b)) - 1;
  const auto infoAt = [&](size_t i) {
    const size_t o = kLeafInfoOffset + i * size_t(b);
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
      if (o + 8 <= kPageSize) {
        std::memcpy(&v, page.data() + o, 8);
        return v & infoMask;
      }
    }
    for (int k = b - 1; k >= 0; --k) v = v << 8 | page[o + size_t(k)];
    return v;
  };
  const uint64_t dupMask = page[18], trailMask = page[19];
  const auto freshOf = [&](uint64_t v) {
    return keyLength - int((v >> r) & dupMask) - int((v >> (r + dc)) & trailMask);
  };
  const auto putInfo = [&](Page& out, size_t i, uint32_t recno, int dup, int trail) {
    const uint64_t v = uint64_t(recno) | uint64_t(dup) << r | uint64_t(trail) << (r + dc);
    for (int k = 0; k < b; ++k) out[kLeafInfoOffset + i * size_t(b) + size_t(k)] = uint8_t(v >> (8 * k));
  };
  // Only where the page already has the geometry the new entries get (an empty leaf's
  // is wider, a removal may have left one wider): the result is then the whole encoding.
  // The geometry grows with the largest recno, so when the new entry's recno alone gives
  // the page's geometry and the page's recnos have no more bits (an append), the
  // largest recno is not needed.
  const uint32_t recMask = get32(page.data() + 14);
  const auto pageGeometry = [&](const LeafGeometry& g) {
    return g.recnoBits == r && g.dupBits == dc && g.trailBits == page[22] && g.bytes == b;
  };
  const bool recnosFit = r >= 32 || recMask < (uint32_t(1) << r);
  if (!recnosFit || !pageGeometry(leafGeometry(keyLength, entry.recno))) {
    uint32_t maxRecno = entry.recno;
    for (size_t i = 0; i < count; ++i) maxRecno = std::max(maxRecno, uint32_t(infoAt(i) & recMask));
    if (!pageGeometry(leafGeometry(keyLength, maxRecno))) return false;
  }
  // Fresh bytes in all (known from the node when the page's free bytes agree) and before
  // `at`, added up from the nearer end of the entry table.
  int freshTotal = before.keyBytes();
  if (freshTotal < 0 || get16(page.data() + 12) != kLeafSpace - freshTotal - int(count) * b) {
    freshTotal = 0;
    for (size_t i = 0; i < count; ++i) freshTotal += freshOf(infoAt(i));
  }
  int freshBefore = freshTotal;
  if (at < count / 2) {
    freshBefore = 0;
    for (size_t i = 0; i < at; ++i) freshBefore += freshOf(infoAt(i));
  } else {
    for (size_t i = at; i < count; ++i) freshBefore -= freshOf(infoAt(i));
  }
  const int trail = trailCount(entry.key, pad);
  const int dup = at == 0 ? 0 : dupCount(before.key(at - 1), entry.key, keyLength, pad);
  const int fresh = keyLength - dup - trail;
  // The entry after the new one now shares its prefix with the new one.
  int nextOld = 0, nextNew = 0, nextDup = 0, nextTrail = 0;
  if (at < count) {
    const std::string_view next = before.key(at);
    nextOld = freshOf(infoAt(at));
    nextTrail = trailCount(next, pad);
    nextDup = dupCount(entry.key, next, keyLength, pad);
    nextNew = keyLength - nextDup - nextTrail;
  }
  const int newTotal = freshTotal + fresh + nextNew - nextOld;
  if (newTotal + int(count + 1) * b > kLeafSpace) return false;

  // What changes in the copy: the count and free bytes, the entry table from `at` on, the
  // key bytes below the runs of the entries before `at`, the gap.
  put16(out.data() + 2, uint16_t(count + 1));
  put16(out.data() + 12, uint16_t(kLeafSpace - newTotal - int(count + 1) * b));
  putInfo(out, at, entry.recno, dup, trail);
  size_t rest = at;  // first old entry copied unchanged after the new one
  if (at < count) {
    putInfo(out, at + 1, before.recno(at), nextDup, nextTrail);
    rest = at + 1;
  }
  std::memcpy(out.data() + kLeafInfoOffset + (rest + 1) * size_t(b), page.data() + kLeafInfoOffset + rest * size_t(b),
              (count - rest) * size_t(b));
  // Key bytes, from the end of the page down: the runs before `at` stay where they are.
  const size_t boundary = kPageSize - size_t(freshBefore);
  size_t cursor = boundary - size_t(fresh);
  std::memcpy(out.data() + cursor, entry.key.data() + dup, size_t(fresh));
  if (at < count) {
    cursor -= size_t(nextNew);
    std::memcpy(out.data() + cursor, before.keyData(at) + nextDup, size_t(nextNew));
  }
  const size_t oldRestEnd = boundary - size_t(nextOld), oldRestStart = kPageSize - size_t(freshTotal);
  std::memcpy(out.data() + cursor - (oldRestEnd - oldRestStart), page.data() + oldRestStart, oldRestEnd - oldRestStart);
  const size_t infoEnd = kLeafInfoOffset + (count + 1) * size_t(b);
  std::memset(out.data() + infoEnd, 0, kPageSize - size_t(newTotal) - infoEnd);
  return true;
}

Page encodeInterior(const Node& node, int keyLength) {
  if (node.size() != node.children.size() || node.size() > size_t(interiorCapacity(keyLength)))
    throw Corrupt("interior overflow");
  if (node.keyLength() != keyLength) throw Corrupt("key of the wrong length");
  Page page{};
  writeHeader(node, node.size(), page.data());
  for (size_t i = 0; i < node.size(); ++i)
    putInteriorEntry(page.data(), i, node.key(i), node.recno(i), node.children[i]);
  return page;
}

void putInteriorEntry(uint8_t* page, size_t index, std::string_view key, uint32_t recno, uint32_t child) {
  uint8_t* e = page + kNodeHeaderSize + index * (key.size() + 8);
  std::memcpy(e, key.data(), key.size());
  put32be(e + key.size(), recno);
  put32be(e + key.size() + 4, child);
}

}  // namespace xbase::cdx
