// B+ tree operations over CDX pages (rules in cdx_tree.h).
#include "xbase/cdx_tree.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace xbase::cdx {
namespace {

constexpr int kMaxDepth = 32;

// Entry order (order.h): the key bytes as unsigned, a prefix before its longer keys,
// then the record number. Compared eight bytes at a time, as the descent of every
// update makes a dozen comparisons per tree.
int compareBytes(const char* a, const char* b, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; n >= 8; n -= 8, a += 8, b += 8) {
      uint64_t x, y;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
  }
  for (; n > 0; --n, ++a, ++b)
    if (*a != *b) return uint8_t(*a) < uint8_t(*b) ? -1 : 1;
  return 0;
}

// Entry i of the node against the target (whose key may be shorter: a prefix comes
// before its longer keys): negative, zero or positive.
int compareEntry(const Node& node, size_t i, const IndexEntry& target) {
  const size_t n = size_t(node.keyLength()), m = target.key.size();
  if (const int c = compareBytes(node.keyData(i), target.key.data(), std::min(n, m))) return c;
  if (n != m) return n < m ? -1 : 1;
  return node.recno(i) < target.recno ? -1 : node.recno(i) > target.recno ? 1 : 0;
}

// True when entry i of the node comes after entry i - 1.
bool risesAt(const Node& node, size_t i) {
  if (const int c = compareBytes(node.keyData(i - 1), node.keyData(i), size_t(node.keyLength()))) return c < 0;
  return node.recno(i - 1) < node.recno(i);
}

// The first entry of the node not below the target.
size_t lowerIndex(const Node& node, const IndexEntry& target) {
  size_t lo = 0, count = node.size();
  while (count > 0) {
    const size_t half = count / 2;
    if (compareEntry(node, lo + half, target) < 0) {
      lo += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return lo;
}

// The same for an update: an entry past the node's greatest (rising keys: a counter,
// a date of entry) is found with one comparison.
size_t insertIndex(const Node& node, const IndexEntry& target) {
  if (!node.empty() && compareEntry(node, node.size() - 1, target) < 0) return node.size();
  return lowerIndex(node, target);
}

int leafUsed(const Node& node, char pad) {
  const int keyLength = node.keyLength();
  uint32_t maxRecno = 0;
  int bytes = 0;
  for (size_t i = 0; i < node.size(); ++i) {
    maxRecno = std::max(maxRecno, node.recno(i));
    const int dup = i == 0 ? 0 : dupCount(node.key(i - 1), node.key(i), keyLength, pad);
    bytes += keyLength - dup - trailCount(node.key(i), pad);
  }
  return bytes + int(node.size()) * leafGeometry(keyLength, node.empty() ? 0xFFF : maxRecno).bytes;
}

// Starts loading every line of a node's keys at once: a binary search then waits for
// memory about once instead of at each of its steps.
void prefetchKeys(const Node& node) {
  const char* keys = node.keyData(0);
  const size_t bytes = node.size() * size_t(node.keyLength());
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(keys + at);
}

// A descent that has not reached a leaf after kMaxDepth levels.
[[noreturn]] void tooDeep() { throw Corrupt("tree deeper than 32 levels (a cycle of child pointers)"); }

std::string hex(uint32_t v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s = "0x";
  bool started = false;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const int d = int(v >> shift) & 0xF;
    if (d || started || shift == 0) {
      s += digits[d];
      started = true;
    }
  }
  return s;
}

}  // namespace

Tree::Tree(Pager& pager, uint32_t headerOffset, int keyLength, char pad)
    : pager_(pager), header_(headerOffset), keyLength_(keyLength), pad_(pad) {}

uint32_t Tree::root() { return get32(pager_.page(header_).data() + hdr::kRoot); }

std::shared_ptr<const Node> Tree::load(uint32_t offset) {
  auto n = pager_.node(offset, keyLength_, pad_);
  if (!n->isLeaf() && n->empty()) throw Corrupt("interior page " + hex(offset) + " has no keys");
  return n;
}

void Tree::write(uint32_t offset, const Node& node) { pager_.writeNode(offset, node, keyLength_, pad_); }

void Tree::setRoot(uint32_t rootOffset) {
  Page p = pager_.page(header_);
  put32(p.data() + hdr::kRoot, rootOffset);
  if (header_ != 0) std::fill(p.begin() + hdr::kStats, p.begin() + hdr::kStats + hdr::kStatsSize, 0);
  pager_.write(header_, p);
}

void Tree::clearStatistics() {
  if (header_ == 0) return;
  Page p = pager_.page(header_);
  const auto begin = p.begin() + hdr::kStats, end = begin + hdr::kStatsSize;
  if (std::all_of(begin, end, [](uint8_t b) { return b == 0; })) return;
  std::fill(begin, end, 0);
  pager_.write(header_, p);
}

// ---- reading -------------------------------------------------------------------------

std::optional<Tree::Pos> Tree::seek(const IndexEntry& target) {
  uint32_t offset = root();
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto n = load(offset);
    if (n->isLeaf()) {
      Pos pos{offset, n, lowerIndex(*n, target)};
      if (pos.index < n->size()) return pos;
      // Past the leaf's end: step on from its last entry, so the step checks the key order
      // (an empty leaf has none: index 0 is its end, and stepForward treats it so). The
      // steps go on while a leaf's entries are all below the target, as behind a split
      // that a crash left without its parent entry: a read still finds what leaves hold.
      if (!n->empty()) pos.index = n->size() - 1;
      for (uint32_t hops = 0, limit = pager_.fileSize() / kPageSize; hops <= limit; ++hops) {
        if (!stepForward(pos)) return std::nullopt;
        pos.index = lowerIndex(*pos.node, target);
        if (pos.index < pos.node->size()) return pos;
        pos.index = pos.node->size() - 1;
      }
      throw Corrupt("sibling pointers form a cycle at page " + hex(pos.offset));
    }
    const size_t i = lowerIndex(*n, target);
    if (i == n->size()) return std::nullopt;
    offset = n->children[i];
  }
  tooDeep();
}

std::optional<Tree::Pos> Tree::edge(bool rightmost) {
  uint32_t offset = root();
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto n = load(offset);
    if (n->isLeaf()) {
      if (!n->empty()) return Pos{offset, n, rightmost ? n->size() - 1 : 0};
      Pos pos{offset, n, 0};
      if (rightmost ? stepBack(pos) : stepForward(pos)) return pos;
      return std::nullopt;
    }
    offset = rightmost ? n->children.back() : n->children.front();
  }
  tooDeep();
}

bool Tree::stepForward(Pos& pos) {
  if (pos.index + 1 < pos.node->size()) {
    ++pos.index;
    return true;
  }
  return stepLeaf(pos, true);
}

bool Tree::stepBack(Pos& pos) {
  if (pos.index > 0 && pos.index <= pos.node->size()) {
    --pos.index;
    return true;
  }
  return stepLeaf(pos, false);
}

// Moves pos to the nearest entry of the next leaf with entries to the right
// (forward) or left, checking on the way that the sibling links agree, that
// the pages are leaves and that the keys keep their order across the leaves.
// Pages are named in key order, the left one first.
bool Tree::stepLeaf(Pos& pos, bool forward) {
  const bool hadEntry = pos.index < pos.node->size();
  const IndexEntry from = hadEntry ? pos.entry() : IndexEntry{};
  const auto ahead = [forward](const Node& n) { return forward ? n.right : n.left; };
  const auto behind = [forward](const Node& n) { return forward ? n.left : n.right; };
  const auto pages = [forward](uint32_t near, uint32_t far) {
    return forward ? hex(near) + " and " + hex(far) : hex(far) + " and " + hex(near);
  };
  uint32_t cur = pos.offset;
  auto node = pos.node;
  const uint32_t limit = pager_.fileSize() / kPageSize;
  for (uint32_t hops = 0; ahead(*node) != kNone; ++hops) {
    if (hops > limit) throw Corrupt("sibling pointers form a cycle at page " + hex(cur));
    const uint32_t next = ahead(*node);
    auto n = load(next);
    if (!n->isLeaf())
      throw Corrupt(std::string(forward ? "right" : "left") + " sibling " + hex(next) + " of leaf " + hex(cur) +
                    " is not a leaf");
    if (behind(*n) != cur) throw Corrupt("sibling pointers of pages " + pages(cur, next) + " disagree");
    cur = next;
    node = n;
    if (!n->empty()) {
      const size_t nearest = forward ? 0 : n->size() - 1;
      if (hadEntry && (forward ? compareEntry(*n, nearest, from) <= 0 : compareEntry(*n, nearest, from) >= 0))
        throw Corrupt("keys out of order across leaves " + pages(pos.offset, next));
      pos = Pos{cur, node, nearest};
      return true;
    }
  }
  return false;
}

std::optional<Tree::Cursor> Tree::firstAt() { return edge(false); }
std::optional<Tree::Cursor> Tree::lastAt() { return edge(true); }

// Results are checked against the target, so keys out of order in a damaged page are
// reported instead of sending a walk round in circles.
std::optional<Tree::Cursor> Tree::lowerBoundAt(const std::string& key, uint32_t recno) {
  const IndexEntry target{key, recno};
  auto p = seek(target);
  if (p && compareEntry(*p->node, p->index, target) < 0) throw Corrupt("keys out of order in leaf " + hex(p->offset));
  return p;
}

std::optional<Tree::Cursor> Tree::beforeAt(const std::string& key, uint32_t recno) {
  const IndexEntry target{key, recno};
  auto p = seek(target);
  std::optional<Pos> e;
  if (!p)
    e = edge(true);
  else if (stepBack(*p))
    e = p;
  if (e && compareEntry(*e->node, e->index, target) >= 0) throw Corrupt("keys out of order in leaf " + hex(e->offset));
  return e;
}

std::optional<Tree::Cursor> Tree::nextAt(const IndexEntry& entry) {
  auto p = seek(entry);
  if (!p) return std::nullopt;
  if (p->holds(entry) && !stepForward(*p)) return std::nullopt;
  if (compareEntry(*p->node, p->index, entry) <= 0) throw Corrupt("keys out of order in leaf " + hex(p->offset));
  return p;
}

std::optional<Tree::Cursor> Tree::prevAt(const IndexEntry& entry) { return beforeAt(entry.key, entry.recno); }

namespace {
std::optional<IndexEntry> entryAt(const std::optional<Tree::Cursor>& c) {
  if (!c) return std::nullopt;
  return c->entry();
}
}  // namespace

std::optional<IndexEntry> Tree::first() { return entryAt(firstAt()); }
std::optional<IndexEntry> Tree::last() { return entryAt(lastAt()); }
std::optional<IndexEntry> Tree::lowerBound(const std::string& key, uint32_t recno) {
  return entryAt(lowerBoundAt(key, recno));
}
std::optional<IndexEntry> Tree::before(const std::string& key, uint32_t recno) { return entryAt(beforeAt(key, recno)); }
std::optional<IndexEntry> Tree::next(const IndexEntry& entry) { return entryAt(nextAt(entry)); }
std::optional<IndexEntry> Tree::prev(const IndexEntry& entry) { return entryAt(prevAt(entry)); }

// ---- updating ------------------------------------------------------------------------

namespace {
// A copy to change, with room for the one entry an insert adds.
Node copyToChange(const Node& n) {
  Node copy(n.keyLength(), n.attributes);
  copy.left = n.left;
  copy.right = n.right;
  copy.reserve(n.size() + 1);
  if (!n.children.empty()) copy.children.reserve(n.children.size() + 1);
  copy.append(n, 0, n.size());
  return copy;
}
}  // namespace

void Tree::descend(const IndexEntry& target, std::vector<Level>& levels) {
  levels.clear();
  uint32_t offset = root();
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto n = load(offset);
    prefetchKeys(*n);
    const bool leaf = n->isLeaf();
    const size_t i = leaf ? 0 : std::min(insertIndex(*n, target), n->size() - 1);
    const uint32_t child = leaf ? kNone : n->children[i];
    levels.push_back({offset, std::move(n), i});
    if (leaf) {
      leafDepth_ = depth;
      return;
    }
    offset = child;
    // The leaf's page is patched after its node is searched: it loads meanwhile.
    if (depth + 1 == leafDepth_) pager_.prefetch(offset);
  }
  tooDeep();
}

std::vector<Tree::Step> Tree::copies(const std::vector<Level>& levels) {
  std::vector<Step> path;
  path.reserve(levels.size() + 1);
  for (const Level& l : levels) path.push_back({l.offset, copyToChange(*l.node), l.child});
  return path;
}

std::vector<Tree::Step> Tree::pathTo(const IndexEntry& target) {
  std::vector<Level> levels;
  descend(target, levels);
  return copies(levels);
}

std::optional<Page> Tree::encodeIfFits(const Node& node) const {
  if (node.isLeaf()) return encodeLeafIfFits(node, keyLength_, pad_);
  if (node.size() > size_t(interiorCapacity(keyLength_))) return std::nullopt;
  return encodeInterior(node, keyLength_);
}

bool Tree::fits(const Node& node) const {
  if (node.isLeaf()) return leafFits(node, 0, node.size(), pad_);
  return node.size() <= size_t(interiorCapacity(keyLength_));
}

bool Tree::underfull(const Node& node) const {
  if (node.isLeaf()) return leafUsed(node, pad_) < kLeafSpace / 3;
  return node.size() < size_t(std::max(2, interiorCapacity(keyLength_) / 3));
}

std::vector<Node> Tree::split(const Node& node, bool atRightEdge) {
  const size_t n = node.size();
  std::vector<std::pair<size_t, size_t>> ranges;
  // Entries arriving in rising order: the node keeps all it held and the new greatest
  // entry starts the next page, so such a level fills its pages instead of halving them.
  if (atRightEdge && n >= 2 &&
      (node.isLeaf() ? leafFits(node, 0, n - 1, pad_) && leafFits(node, n - 1, n, pad_)
                     : n - 1 <= size_t(interiorCapacity(keyLength_))))
    ranges = {{0, n - 1}, {n - 1, n}};
  else if (node.isLeaf()) {
    // Prefer two halves by count; widen the search outwards from the middle.
    for (size_t d = 0; d < n && ranges.empty(); ++d) {
      for (size_t k : {n / 2 + d, n / 2 - std::min(d, n / 2)}) {
        if (k < 1 || k >= n) continue;
        if (leafFits(node, 0, k, pad_) && leafFits(node, k, n, pad_)) {
          ranges = {{0, k}, {k, n}};
          break;
        }
      }
    }
    if (ranges.empty()) {  // long keys that pack only one or two to a page: fill greedily
      for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && leafFits(node, start, end + 1, pad_)) ++end;
        ranges.push_back({start, end});
        start = end;
      }
    }
  } else {
    const size_t cap = size_t(interiorCapacity(keyLength_));
    const size_t pieces = (n + cap - 1) / cap;
    for (size_t p = 0, start = 0; p < pieces; ++p) {
      const size_t end = start + (n - start) / (pieces - p);
      ranges.push_back({start, end});
      start = end;
    }
  }
  std::vector<Node> out;
  for (auto [b, e] : ranges) {
    Node piece(keyLength_, uint16_t(node.attributes & ~attr::kRoot));
    piece.reserve(e - b + 1);
    piece.append(node, b, e);
    out.push_back(std::move(piece));
  }
  return out;
}

// Both patch the node header in the page as it is, leaving the packed entries untouched.
void Tree::relink(uint32_t offset, bool leftPointer, uint32_t value) {
  load(offset);
  pager_.rewrite(offset, [&](const Page&, Page& raw) {
    put32(raw.data() + (leftPointer ? 4 : 8), value);
    return true;
  });
  auto patched = pager_.changeable(offset, keyLength_, pad_);
  (leftPointer ? patched->left : patched->right) = value;
}

void Tree::makeRoot(uint32_t offset) {
  const uint16_t attributes = load(offset)->attributes | attr::kRoot;
  pager_.rewrite(offset, [&](const Page&, Page& raw) {
    put16(raw.data(), attributes);
    put32(raw.data() + 4, kNone);
    put32(raw.data() + 8, kNone);
    return true;
  });
  auto patched = pager_.changeable(offset, keyLength_, pad_);
  patched->attributes = attributes;
  patched->left = patched->right = kNone;
}

// The common insert patches the leaf page and, when the entry becomes the leaf's greatest,
// the one entry of each parent that stores it, up to the first parent whose own greatest
// entry stays; the pages go to the pager together (one write where they lie side by side,
// as the path of a level growing at its end does), the leaf first. The cached nodes change
// in place where no cursor holds them. A leaf that must be re-encoded or split goes
// through afterInsert on copies of the path.
void Tree::insert(const IndexEntry& entry) {
  if (entry.key.size() != size_t(keyLength_)) throw Corrupt("key of the wrong length");
  // The descent's buffer is the tree's, so an insert allocates nothing; it lets go of the
  // nodes when the insert ends.
  struct Release {
    std::vector<Level>& levels;
    ~Release() { levels.clear(); }
  } release{levels_};
  std::vector<Level>& levels = levels_;
  descend(entry, levels);
  Level& leaf = levels.back();
  const size_t i = insertIndex(*leaf.node, entry);
  const size_t count = leaf.node->size();
  if (i < count && leaf.node->holds(i, entry)) return;
  if (patchPages_.size() < levels.size()) patchPages_.resize(levels.size());
  patches_.clear();
  {
    const Page& current = pager_.page(leaf.offset);
    Page& page = patchPages_[0];
    page = current;
    if (!insertIntoLeaf(current, *leaf.node, i, entry, keyLength_, pad_, page)) {
      auto path = copies(levels);
      path.back().node.insert(i, entry);
      return afterInsert(path, i == count);
    }
    patches_.push_back({leaf.offset, &page});
  }
  const int keyBytes = kLeafSpace - get16(patchPages_[0].data() + 12) - int(count + 1) * patchPages_[0][23];
  // The parents whose entry for their child becomes the new greatest one.
  size_t top = levels.size() - 1;
  if (i == count) {
    while (top > 0) {
      const Level& parent = levels[top - 1];
      const size_t c = parent.child;
      if (parent.node->holds(c, entry)) break;
      Page& page = patchPages_[patches_.size()];
      page = pager_.page(parent.offset);
      putInteriorEntry(page.data(), c, entry.key, entry.recno, parent.node->children[c]);
      patches_.push_back({parent.offset, &page});
      --top;
      if (c + 1 != parent.node->size()) break;
    }
  }
  pager_.writePatches(patches_.data(), patches_.size());
  // Each cached node that was searched takes the change in place (let go of first, so that
  // no copy is made); one the cache let go of meanwhile is decoded from the written page.
  const auto change = [&](Level& level, auto&& f) {
    const bool searched = pager_.cachedNode(level.offset) == level.node.get();
    level.node.reset();
    if (searched) f(*pager_.changeable(level.offset, keyLength_, pad_));
  };
  change(leaf, [&](Node& n) {
    n.insert(i, entry);
    n.setKeyBytes(keyBytes);
  });
  for (size_t level = levels.size() - 1; level-- > top;)
    change(levels[level], [&](Node& n) { n.set(levels[level].child, entry); });
}

// Writes the node of path[level] as `page` and keeps the parents' greatest entries exact.
void Tree::storeUp(std::vector<Step>& path, size_t level, const Page& page) {
  auto stored = std::make_shared<Node>(std::move(path[level].node));
  pager_.write(path[level].offset, page, stored);
  for (IndexEntry greatest = stored->back(); level > 0; greatest = path[level].node.back()) {
    Step& parent = path[level - 1];
    if (parent.node.holds(parent.child, greatest)) return;
    parent.node.set(parent.child, greatest);
    write(parent.offset, parent.node);
    --level;
  }
}

// A node splitting at the right edge of its level (the last node, growing at its end)
// keeps its page for the new last entry, and the entries it held move to a new page
// before it: the last node of every level stays where it is, so the path a level growing
// at its end changes on every insert keeps the pages side by side that layOutRightEdge
// gave it when the tree grew a level. Such a page is overwritten only after the parents
// send its old entries to the new page, so a search cut off at any write still finds
// every entry; the left neighbours point to the new pages last.
void Tree::afterInsert(std::vector<Step>& path, bool atEnd) {
  std::vector<std::pair<uint32_t, Node>> kept;  // bottom up
  std::vector<std::pair<uint32_t, uint32_t>> lefts;  // a left neighbour and its new right one
  bool grewAtEdge = false;
  const auto finish = [&] {
    for (auto k = kept.rbegin(); k != kept.rend(); ++k) write(k->first, k->second);
    for (const auto& [left, right] : lefts) relink(left, false, right);
    if (grewAtEdge) layOutRightEdge();
  };
  size_t level = path.size() - 1;
  for (;;) {
    Step& s = path[level];
    if (auto page = encodeIfFits(s.node)) {
      storeUp(path, level, *page);
      return finish();
    }
    const bool rightEdge = atEnd && s.node.right == kNone;
    std::vector<Node> pieces = split(s.node, rightEdge);
    const bool keepLast = rightEdge && level > 0 && pieces.size() == 2 && pieces[1].size() == 1;
    const uint32_t fresh = pager_.allocate(uint32_t(pieces.size() - 1));
    std::vector<uint32_t> offsets;
    if (keepLast) {
      offsets = {fresh, s.offset};
    } else {
      offsets.push_back(s.offset);
      for (size_t k = 1; k < pieces.size(); ++k) offsets.push_back(fresh + uint32_t(k - 1) * kPageSize);
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
      pieces[k].left = k == 0 ? s.node.left : offsets[k - 1];
      pieces[k].right = k + 1 < pieces.size() ? offsets[k + 1] : s.node.right;
    }
    if (keepLast) {
      write(offsets[0], pieces[0]);
      kept.emplace_back(offsets[1], pieces[1]);
      if (s.node.left != kNone) lefts.emplace_back(s.node.left, offsets[0]);
    } else {
      for (size_t k = pieces.size(); k-- > 0;) write(offsets[k], pieces[k]);
      if (s.node.right != kNone) relink(s.node.right, true, offsets.back());
    }
    if (level == 0) {
      Node top(keyLength_, attr::kRoot);
      for (size_t k = 0; k < pieces.size(); ++k) {
        top.push_back(pieces[k].back());
        top.children.push_back(offsets[k]);
      }
      const uint32_t topOffset = pager_.allocate(1);
      path.insert(path.begin(), Step{topOffset, std::move(top), 0});
      write(topOffset, path.front().node);
      setRoot(topOffset);
      if (!fits(path.front().node)) continue;  // level 0 is the new root, which must split in turn
      grewAtEdge = rightEdge;
      return finish();
    }
    Step& parent = path[level - 1];
    atEnd = atEnd && parent.child + 1 == parent.node.children.size();
    parent.node.set(parent.child, pieces[0].back());
    parent.node.children[parent.child] = offsets[0];
    for (size_t k = 1; k < pieces.size(); ++k) {
      parent.node.insert(parent.child + k, pieces[k].back());
      parent.node.children.insert(parent.node.children.begin() + long(parent.child + k), offsets[k]);
    }
    --level;
  }
}

// Moves the last node of every level to new pages side by side, the leaf first and the
// root last, when they do not lie so already. The copies are written first, then the
// left neighbours point to them, then the header to the new root: the old pages become
// orphans (a few per level the tree grows).
void Tree::layOutRightEdge() {
  std::vector<std::shared_ptr<const Node>> nodes;  // root first
  std::vector<uint32_t> offsets;
  for (uint32_t offset = root();;) {
    if (offsets.size() == size_t(kMaxDepth)) tooDeep();
    nodes.push_back(load(offset));
    offsets.push_back(offset);
    if (nodes.back()->isLeaf()) break;
    offset = nodes.back()->children.back();
  }
  const size_t depth = offsets.size();
  const auto sideBySide = [&](uint32_t leaf, size_t k) { return leaf + uint32_t(depth - 1 - k) * kPageSize; };
  bool laidOut = true;
  for (size_t k = 0; k < depth; ++k) laidOut = laidOut && offsets[k] == sideBySide(offsets.back(), k);
  if (laidOut) return;
  const uint32_t base = pager_.allocate(uint32_t(depth));
  for (size_t k = depth; k-- > 0;) {
    Page page = pager_.page(offsets[k]);
    const Node& n = *nodes[k];
    if (!n.isLeaf())
      putInteriorEntry(page.data(), n.size() - 1, n.key(n.size() - 1), n.recno(n.size() - 1), sideBySide(base, k + 1));
    pager_.write(sideBySide(base, k), page);
  }
  for (size_t k = 0; k < depth; ++k)
    if (nodes[k]->left != kNone) relink(nodes[k]->left, false, sideBySide(base, k));
  setRoot(sideBySide(base, 0));
}

bool Tree::renumber(const std::string& key, uint32_t recno) {
  auto path = pathTo({key, 0});
  auto& leaf = path.back().node;
  const size_t i = lowerIndex(leaf, {key, 0});
  if (i >= leaf.size() || leaf.key(i) != key) return false;
  leaf.setRecno(i, recno);
  afterInsert(path);  // writes the leaf (split only if it no longer fits) and the parents' greatest entries
  return true;
}

bool Tree::remove(const IndexEntry& entry) {
  if (entry.key.size() != size_t(keyLength_)) return false;
  auto path = pathTo(entry);
  auto& leaf = path.back().node;
  const size_t i = lowerIndex(leaf, entry);
  if (i >= leaf.size() || !leaf.holds(i, entry)) return false;
  leaf.erase(i);
  afterRemove(path);
  return true;
}

void Tree::afterRemove(std::vector<Step>& path) {
  // A leaf packed tighter by another engine may not fit this engine's packing even one
  // entry shorter: it splits as after an insert.
  if (!path.back().node.empty() && !fits(path.back().node)) return afterInsert(path);
  size_t level = path.size() - 1;
  for (;;) {
    Step& s = path[level];
    Node& n = s.node;
    if (level == 0) {
      if (n.isLeaf() || n.size() > 1) {
        write(s.offset, n);
        return;
      }
      if (n.empty()) {  // every child is gone: the root becomes an empty leaf
        write(s.offset, Node(keyLength_, uint16_t(attr::kRoot | attr::kLeaf)));
        return;
      }
      // A root with one child: the child becomes the root (repeatedly).
      uint32_t child = n.children[0];
      for (int depth = 0; depth < kMaxDepth; ++depth) {
        auto c = load(child);
        if (c->isLeaf() || c->size() > 1) {
          makeRoot(child);
          setRoot(child);
          return;
        }
        child = c->children[0];
      }
      tooDeep();
    }
    Step& parent = path[level - 1];
    const size_t c = parent.child;
    if (n.empty() || underfull(n)) {
      const bool hasLeft = c > 0, hasRight = c + 1 < parent.node.children.size();
      if (hasLeft || hasRight) {
        const size_t li = hasLeft ? c - 1 : c;
        const uint32_t lo = parent.node.children[li], ro = parent.node.children[li + 1];
        Node left = hasLeft ? *load(lo) : n;
        Node right = hasLeft ? n : *load(ro);
        Node merged = left;
        merged.append(right, 0, right.size());
        merged.right = right.right;
        if (fits(merged)) {
          write(lo, merged);
          if (right.right != kNone) relink(right.right, true, lo);
          if (!merged.empty()) parent.node.set(li, merged.back());
          parent.node.erase(li + 1);
          parent.node.children.erase(parent.node.children.begin() + long(li + 1));
          if (merged.empty()) {  // both were empty
            parent.node.erase(li);
            parent.node.children.erase(parent.node.children.begin() + long(li));
            if (merged.left != kNone) relink(merged.left, false, merged.right);
            if (merged.right != kNone) relink(merged.right, true, merged.left);
          }
          --level;
          continue;
        }
      }
      if (n.empty()) {  // an only child that emptied: unlink it from its level
        if (n.left != kNone) relink(n.left, false, n.right);
        if (n.right != kNone) relink(n.right, true, n.left);
        parent.node.erase(c);
        parent.node.children.erase(parent.node.children.begin() + long(c));
        --level;
        continue;
      }
    }
    write(s.offset, n);
    const IndexEntry greatest = n.back();
    if (parent.node.holds(c, greatest)) return;
    parent.node.set(c, greatest);
    --level;
  }
}

// ---- bulk build ----------------------------------------------------------------------

uint32_t Tree::build(Pager& pager, const std::vector<IndexEntry>& sorted, int keyLength, char pad,
                     const ProgressFn& progress) {
  const uint64_t total = sorted.size();
  if (sorted.empty()) {
    const uint32_t offset = pager.allocate(1);
    pager.writeNode(offset, Node(keyLength, uint16_t(attr::kRoot | attr::kLeaf)), keyLength, pad);
    if (progress) progress(0, 0);
    return offset;
  }
  // Leaves, filled greedily: an entry joins the leaf when it still fits with the geometry
  // its record number may widen; otherwise it starts the next leaf.
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t start = 0;
  int fresh = 0;
  uint32_t maxRecno = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i].key.size() != size_t(keyLength)) throw Corrupt("key of the wrong length");
    const int trail = trailCount(sorted[i].key, pad);
    int f = keyLength - trail - (i == start ? 0 : dupCount(sorted[i - 1].key, sorted[i].key, keyLength, pad));
    uint32_t m = std::max(maxRecno, sorted[i].recno);
    if (i > start && fresh + f + int(i - start + 1) * leafGeometry(keyLength, m).bytes > kLeafSpace) {
      ranges.push_back({start, i});
      start = i;
      fresh = 0;
      f = keyLength - trail;
      m = sorted[i].recno;
    }
    fresh += f;
    maxRecno = m;
  }
  ranges.push_back({start, sorted.size()});

  struct Item {
    IndexEntry greatest;
    uint32_t offset;
  };
  std::vector<Item> level;
  // Pages come from the pager one by one (reused free pages first); consecutive ones are
  // written in one run. Nothing points to them until the caller switches a root.
  auto writeLevel = [&](size_t count, auto&& makeNode) {
    std::vector<uint32_t> offsets(count);
    for (auto& o : offsets) o = pager.allocate(1);
    std::vector<uint8_t> bytes;
    uint32_t runStart = 0;
    const auto flush = [&] {
      if (!bytes.empty()) pager.writeRun(runStart, bytes, true);
      bytes.clear();
    };
    std::vector<Item> items;
    for (size_t k = 0; k < count; ++k) {
      Node node = makeNode(k);
      if (count == 1) node.attributes |= attr::kRoot;
      node.left = k == 0 ? kNone : offsets[k - 1];
      node.right = k + 1 == count ? kNone : offsets[k + 1];
      const Page page = node.isLeaf() ? encodeLeaf(node, keyLength, pad) : encodeInterior(node, keyLength);
      if (bytes.empty() || runStart + bytes.size() != offsets[k]) {
        flush();
        runStart = offsets[k];
      }
      bytes.insert(bytes.end(), page.begin(), page.end());
      items.push_back({node.back(), offsets[k]});
      if (progress && node.isLeaf() && (k % 64 == 63 || k + 1 == count))
        progress(ranges[k].second, total);
    }
    flush();
    return items;
  };
  level = writeLevel(ranges.size(), [&](size_t k) {
    Node node(keyLength);
    node.reserve(ranges[k].second - ranges[k].first);
    for (size_t i = ranges[k].first; i < ranges[k].second; ++i) node.push_back(sorted[i]);
    return node;
  });
  const size_t cap = size_t(interiorCapacity(keyLength));
  while (level.size() > 1) {
    const size_t count = (level.size() + cap - 1) / cap;
    const std::vector<Item> below = std::move(level);
    level = writeLevel(count, [&](size_t k) {
      Node node(keyLength, 0);
      for (size_t j = k * cap; j < std::min(below.size(), (k + 1) * cap); ++j) {
        node.push_back(below[j].greatest);
        node.children.push_back(below[j].offset);
      }
      return node;
    });
  }
  return level.front().offset;
}

// ---- integrity check -----------------------------------------------------------------

void Tree::checkNode(uint32_t offset, int depth, int& leafDepth, std::vector<std::vector<uint32_t>>& levels,
                     std::optional<IndexEntry>& last, uint64_t& count, std::vector<std::string>& problems,
                     std::vector<bool>& visited, const LeafVisitor* visit) {
  if (depth >= kMaxDepth) {
    problems.push_back("tree deeper than 32 levels at page " + hex(offset));
    return;
  }
  const size_t page = offset / kPageSize;
  if (page >= visited.size()) visited.resize(page + 1);
  if (visited[page]) {
    problems.push_back("page " + hex(offset) + " is reached twice (a cycle of child pointers)");
    return;
  }
  visited[page] = true;
  // A leaf the cache does not hold is decoded for this walk only: a check reads each
  // leaf once, and keeping every one would fill the cache and the memory for nothing.
  std::shared_ptr<const Node> cachedOrInterior;
  std::optional<Node> walked;
  try {
    const uint8_t* raw = offset >= 2 * kPageSize && !pager_.cachedNode(offset) ? pager_.page(offset).data() : nullptr;
    if (raw && (get16(raw) & attr::kLeaf) != 0)
      walked = decodeNode(raw, keyLength_, pad_);
    else
      cachedOrInterior = load(offset);
  } catch (const Corrupt& c) {
    problems.push_back("page " + hex(offset) + ": " + c.what());
    return;
  }
  const Node& n = walked ? *walked : *cachedOrInterior;
  if (levels.size() <= size_t(depth)) levels.resize(size_t(depth) + 1);
  levels[size_t(depth)].push_back(offset);
  if ((depth == 0) != n.isRoot())
    problems.push_back("page " + hex(offset) + ": root mark " + (depth == 0 ? "missing" : "on a page below the root"));
  if (n.isLeaf()) {
    if (leafDepth < 0) leafDepth = depth;
    if (leafDepth != depth) problems.push_back("leaf " + hex(offset) + " is not on the level of the other leaves");
    // The free-space field must agree with the entries (writers decide on it whether a key fits).
    const Page& raw = pager_.page(offset);
    const int r = raw[20], dc = raw[21], b = raw[23];
    const uint32_t dupMask = raw[18], trailMask = raw[19];
    int used = int(n.size()) * b;
    for (size_t i = 0; i < n.size(); ++i) {
      uint64_t v = 0;
      for (int k = b - 1; k >= 0; --k) v = v << 8 | raw[kLeafInfoOffset + i * size_t(b) + size_t(k)];
      used += keyLength_ - int((v >> r) & dupMask) - int((v >> (r + dc)) & trailMask);
    }
    if (get16(raw.data() + 12) != kLeafSpace - used)
      problems.push_back("leaf " + hex(offset) + " claims " + std::to_string(get16(raw.data() + 12)) +
                         " free bytes but has " + std::to_string(kLeafSpace - used));
    // The decoder refuses a leaf whose entries do not rise, so only its first entry is
    // compared, with the previous leaf's last.
    if (!n.empty() && last && compareEntry(n, 0, *last) <= 0)
      problems.push_back("keys out of order in leaf " + hex(offset));
    if (header_ != 0)
      for (size_t i = 0; i < n.size(); ++i)
        if (n.recno(i) == 0) problems.push_back("record number 0 in leaf " + hex(offset));
    count += n.size();
    if (!n.empty()) last = n.back();
    if (visit) (*visit)(n);
    return;
  }
  for (size_t i = 0; i < n.size(); ++i) {
    if (i > 0 && !risesAt(n, i))
      problems.push_back("interior keys out of order in page " + hex(offset));
    checkNode(n.children[i], depth + 1, leafDepth, levels, last, count, problems, visited, visit);
    if (!last || !n.holds(i, *last))
      problems.push_back("entry " + std::to_string(i) + " of page " + hex(offset) +
                         " is not the greatest key of its child");
  }
}

uint64_t Tree::check(std::vector<std::string>& problems, const LeafVisitor* visit) {
  uint32_t rootOffset = 0;
  try {
    rootOffset = root();
  } catch (const Corrupt& c) {
    problems.push_back(std::string("header: ") + c.what());
    return 0;
  }
  return checkFrom(rootOffset, problems, visit);
}

uint64_t Tree::checkFrom(uint32_t rootOffset, std::vector<std::string>& problems, const LeafVisitor* visit) {
  std::vector<std::vector<uint32_t>> levels;
  std::optional<IndexEntry> last;
  uint64_t count = 0;
  int leafDepth = -1;
  std::vector<bool> visited(pager_.fileSize() / kPageSize);
  checkNode(rootOffset, 0, leafDepth, levels, last, count, problems, visited, visit);
  // Every page of a level read once already: the sibling pointers come from the raw
  // page (node header bytes 4 and 8), without decoding it again.
  for (const auto& lv : levels) {
    for (size_t k = 0; k < lv.size(); ++k) {
      try {
        const Page& raw = pager_.page(lv[k]);
        const uint32_t left = get32(raw.data() + 4), right = get32(raw.data() + 8);
        const uint32_t wantLeft = k == 0 ? kNone : lv[k - 1], wantRight = k + 1 == lv.size() ? kNone : lv[k + 1];
        if (left != wantLeft) problems.push_back("left sibling of page " + hex(lv[k]) + " is " + hex(left) + ", expected " + hex(wantLeft));
        if (right != wantRight) problems.push_back("right sibling of page " + hex(lv[k]) + " is " + hex(right) + ", expected " + hex(wantRight));
      } catch (const Corrupt&) {
      }
    }
  }
  return count;
}

}  // namespace xbase::cdx

namespace xbase::cdx {

void Tree::reachablePages(std::vector<uint32_t>& pages) {
  // Children and siblings both count: a split cut off by a crash leaves a page that only
  // a sibling pointer reaches, and its subtree.
  const uint32_t count = pager_.fileSize() / kPageSize;
  std::vector<bool> seen(count);
  std::vector<uint32_t> todo{root()};
  while (!todo.empty()) {
    const uint32_t offset = todo.back();
    todo.pop_back();
    if (offset == kNone) continue;
    if (offset % kPageSize != 0 || offset / kPageSize >= count || offset < 2 * kPageSize)
      throw Corrupt("page pointer " + hex(offset) + " is outside the file");
    if (seen[offset / kPageSize]) continue;
    seen[offset / kPageSize] = true;
    pages.push_back(offset);
    const Page& raw = pager_.page(offset);
    const bool leaf = (get16(raw.data()) & attr::kLeaf) != 0;
    todo.push_back(get32(raw.data() + 4));
    todo.push_back(get32(raw.data() + 8));
    if (!leaf)
      for (uint32_t child : load(offset)->children) todo.push_back(child);
  }
}

}  // namespace xbase::cdx
