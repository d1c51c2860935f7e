// One B+ tree of a .cdx (a tag, or the tag directory) over the pages of a Pager.
//
// Entries are (key, recno) ordered by unsigned key bytes, then recno. Interior entries hold
// the greatest entry of their child's subtree, kept exact up to the root on every change.
// Leaves of one level are chained by left/right sibling pointers. Inserts split nodes at any
// level (a new root when the root splits): in halves, except that the last node of a level
// growing at its end keeps only the new last entry and the entries it held move to a new
// page before it (rising keys fill their pages, and the last node of each level keeps its
// page); a removal that leaves a node under a third full
// merges it with a sibling under the same parent when both fit one page, unlinks emptied
// nodes, and collapses a root with a single child. When the tree grows a level at its
// right edge, the last node of every level moves to new pages side by side, the leaf
// first and the root last: a rising key then changes pages that lie in a row, and its
// insert writes them in one call. Emptied and moved-from pages become orphans: nothing
// points to them and the header's free pointer stays 0; a rebuild reuses them (see
// reachablePages).
//
// Pages an operation does not change are never re-encoded: another engine may pack a leaf
// tighter than this engine's encoder does (a shared prefix running into the previous
// key's trailing blanks), so a sibling pointer or a root mark is patched in place, and a
// changed leaf that no longer fits under this engine's packing is split.
// An update writes new pages before it overwrites existing ones, and a page whose entries
// moved elsewhere is overwritten only once the parents point to their new page, so a
// search cut off at any write still finds every entry; the pager's undo takes back a
// failed update as a whole.
//
// The caller holds the pager's read or write section. Format faults throw Corrupt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "xbase/cdx_pager.h"

namespace xbase::cdx {

class Tree {
 public:
  // headerOffset: the page whose first 4 bytes point to the root (0 for the directory).
  Tree(Pager& pager, uint32_t headerOffset, int keyLength, char pad);

  int keyLength() const { return keyLength_; }
  char pad() const { return pad_; }
  uint32_t headerOffset() const { return header_; }
  uint32_t root();

  // A position: entry `index` of the leaf at `offset` (the node as read into the cache).
  struct Cursor {
    uint32_t offset;
    std::shared_ptr<const Node> node;
    size_t index;
    IndexEntry entry() const { return node->entry(index); }
    bool holds(const IndexEntry& e) const { return node->holds(index, e); }
  };
  std::optional<Cursor> firstAt();
  std::optional<Cursor> lastAt();
  std::optional<Cursor> lowerBoundAt(const std::string& key, uint32_t recno);
  std::optional<Cursor> beforeAt(const std::string& key, uint32_t recno);
  std::optional<Cursor> nextAt(const IndexEntry& entry);
  std::optional<Cursor> prevAt(const IndexEntry& entry);
  // Moves a cursor to the next (forward) or previous entry; false at the end.
  bool step(Cursor& cursor, bool forward) { return forward ? stepForward(cursor) : stepBack(cursor); }

  std::optional<IndexEntry> first();
  std::optional<IndexEntry> last();
  // First entry >= (key, recno); key may be shorter than the key length (a prefix).
  std::optional<IndexEntry> lowerBound(const std::string& key, uint32_t recno);
  // Last entry < (key, recno).
  std::optional<IndexEntry> before(const std::string& key, uint32_t recno);
  std::optional<IndexEntry> next(const IndexEntry& entry);
  std::optional<IndexEntry> prev(const IndexEntry& entry);

  // The key must have the tree's key length. Inserting an entry already present does nothing.
  void insert(const IndexEntry& entry);
  // Returns false when the entry was not there.
  bool remove(const IndexEntry& entry);
  // Gives the entry with this key a new record number, writing its leaf once (and a
  // parent only when it is the leaf's greatest entry). False when no entry has the key.
  bool renumber(const std::string& key, uint32_t recno);

  // Writes a tree of the sorted entries into pages appended to the file, leaves filled
  // greedily, and returns the root offset. Does not touch any header.
  static uint32_t build(Pager& pager, const std::vector<IndexEntry>& sorted, int keyLength,
                        char pad, const ProgressFn& progress = {});
  // Points the header at a new root.
  void setRoot(uint32_t root);
  // Zeroes the key statistics of a tag header (bytes 16-35) once they no longer describe
  // the tree; writes nothing when they are zero already.
  void clearStatistics();

  // Walks the whole tree; appends a description of every fault found to `problems`.
  // Returns the number of entries seen. With `visit`, each leaf's entries are given to it
  // on the way, in order (a leaf that cannot be read is a problem and gives nothing).
  // Leaves the cache does not hold are decoded for the walk only, not kept.
  using LeafVisitor = std::function<void(const Node& leaf)>;
  uint64_t check(std::vector<std::string>& problems, const LeafVisitor* visit = nullptr);
  // The same for a tree that no header points to yet.
  uint64_t checkFrom(uint32_t rootOffset, std::vector<std::string>& problems, const LeafVisitor* visit = nullptr);
  // Adds the offsets of every page the tree's child or sibling pointers reach to `pages`
  // (decodes interior nodes only).
  void reachablePages(std::vector<uint32_t>& pages);

 private:
  struct Step {
    uint32_t offset;
    Node node;
    size_t child;  // index of the child followed (interior levels)
  };
  // A level of a descent as the cache holds it.
  struct Level {
    uint32_t offset;
    std::shared_ptr<const Node> node;
    size_t child;  // index of the child followed (interior levels)
  };
  using Pos = Cursor;
  std::shared_ptr<const Node> load(uint32_t offset);
  void descend(const IndexEntry& target, std::vector<Level>& levels);
  std::vector<Step> pathTo(const IndexEntry& target);
  std::vector<Step> copies(const std::vector<Level>& levels);
  std::optional<Pos> seek(const IndexEntry& target);
  std::optional<Pos> edge(bool rightmost);
  bool stepForward(Pos& pos);
  bool stepBack(Pos& pos);
  bool stepLeaf(Pos& pos, bool forward);
  void write(uint32_t offset, const Node& node);
  void relink(uint32_t offset, bool leftPointer, uint32_t value);
  void makeRoot(uint32_t offset);
  // atEnd: the entry was added after every other of the leaf.
  void afterInsert(std::vector<Step>& path, bool atEnd = false);
  void layOutRightEdge();
  void storeUp(std::vector<Step>& path, size_t level, const Page& page);
  void afterRemove(std::vector<Step>& path);
  // atRightEdge: the node is the last of its level and grew at its end.
  std::vector<Node> split(const Node& node, bool atRightEdge);
  bool fits(const Node& node) const;
  std::optional<Page> encodeIfFits(const Node& node) const;
  bool underfull(const Node& node) const;
  void checkNode(uint32_t offset, int depth, int& leafDepth, std::vector<std::vector<uint32_t>>& levels,
                 std::optional<IndexEntry>& last, uint64_t& count, std::vector<std::string>& problems,
                 std::vector<bool>& visited, const LeafVisitor* visit);

  Pager& pager_;
  uint32_t header_;
  int keyLength_;
  char pad_;
  int leafDepth_ = -1;  // where the last descent met a leaf: a hint for prefetching
  // The path, and the pages an insert patches, kept between inserts so that an insert
  // allocates nothing.
  std::vector<Level> levels_;
  std::vector<Page> patchPages_;
  std::vector<Pager::Patch> patches_;
};

}  // namespace xbase::cdx
