// The check of a whole .cdx in one read, with each tag's entries (cdx_file_check.h).
#include "xbase/cdx_file_check.h"

#include <algorithm>
#include <cstring>

#include "xbase/cdx_tree.h"
#include "xbase/error.h"
#include "xbase/storage.h"
#include "xbase/text_case.h"

namespace xbase {
namespace {

// The header of the tag at `offset` (a page and its expression pool).
cdx::TagHeader readTagHeader(cdx::Pager& pager, uint32_t offset) {
  // The file header and its pool fill the first 1024 bytes, so a tag header starts there or later,
  // and both its pages must lie within the file. In a file of 2048 bytes, offset 1024 passes and
  // 1536 does not. The 64-bit sum keeps a huge offset from wrapping round.
  if (offset % cdx::kPageSize != 0 || offset < 2 * cdx::kPageSize ||
      uint64_t(offset) + 2 * cdx::kPageSize > pager.fileSize())
    throw cdx::Corrupt("tag header pointer is outside the file");
  uint8_t bytes[2 * cdx::kPageSize];
  std::memcpy(bytes, pager.page(offset).data(), cdx::kPageSize);
  std::memcpy(bytes + cdx::kPageSize, pager.page(offset + cdx::kPageSize).data(), cdx::kPageSize);
  return cdx::parseTagHeader(bytes);
}

}  // namespace

std::vector<std::string> checkIndexFile(const std::string& path, std::map<std::string, TagWalk>& walks) {
  cdx::Pager pager(openDiskFile(path, DiskAccess::ReadOnly));
  cdx::Tree directory(pager, 0, cdx::kDirectoryKeyLength, ' ');
  bool again = false;
  try {
    // The body can run more than once, so its lists are local and `sound` is cleared at the top;
    // `again` holds back `restart` on the first run, when no entries have been delivered yet.
    return cdx::readConsistently(pager, [&] {
      for (auto& [name, walk] : walks) {
        walk.sound = false;
        if (again && walk.restart) walk.restart();
      }
      again = true;
      std::vector<std::string> problems, found;
      std::vector<std::pair<uint32_t, std::string>> tags;  // header offset, name
      std::vector<IndexEntry> entries;
      const cdx::Tree::LeafVisitor listTags = [&](const cdx::Node& leaf) {
        for (size_t i = 0; i < leaf.size(); ++i) tags.emplace_back(leaf.recno(i), std::string(trimRight(leaf.key(i), kBlankOrNul)));
      };
      directory.check(found, &listTags);
      for (auto& p : found) problems.push_back("tag directory: " + p);
      std::sort(tags.begin(), tags.end());  // creation order, as the index keeps its tags
      for (const auto& [offset, name] : tags) {
        const auto it = walks.find(name);
        if (it == walks.end()) continue;
        TagWalk& walk = it->second;
        found.clear();
        try {
          const cdx::TagHeader h = readTagHeader(pager, offset);
          // A tag with a collation is checked with NUL padding, whatever pad byte the caller gave.
          cdx::Tree tree(pager, offset, h.keyLength, h.collation.empty() ? walk.pad : '\0');
          // Each leaf's entries go to the caller in one buffer, its strings reused.
          const cdx::Tree::LeafVisitor toWalk = [&](const cdx::Node& leaf) {
            entries.resize(leaf.size());
            for (size_t i = 0; i < leaf.size(); ++i) {
              entries[i].key.assign(leaf.key(i));
              entries[i].recno = leaf.recno(i);
            }
            walk.leaf(entries);
          };
          // Without a leaf callback the tree gets a null visitor, so its pages are checked but no
          // entries are copied.
          tree.check(found, walk.leaf ? &toWalk : nullptr);
        } catch (const cdx::Corrupt& c) {
          // Damage that throws in one tag becomes a problem line, and the loop goes on to the next
          // tag.
          found.push_back(std::string("header: ") + c.what());
        }
        for (auto& p : found) problems.push_back("tag " + name + ": " + p);
        walk.sound = found.empty();
      }
      return problems;
    });
  } catch (const cdx::Corrupt& c) {
    // Corrupt from a single tag is caught inside the loop, so what arrives here concerns reading
    // the directory, without which no tags can be found.
    throw Error(kIndexMismatch, "Index does not match the table: " + path + ", tag directory: " + c.what());
  }
}

}  // namespace xbase
