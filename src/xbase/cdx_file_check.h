// One read of a whole .cdx for a check that also compares each tag's entries with its
// table: the tag directory's and the tags' pages are checked as CdxIndex::check does it
// (the same words), and on the same walk each leaf's entries go to the caller, so that no
// leaf is read or decoded twice and none is kept in a cache afterwards. The file is opened
// read-only for this read alone.
//
// Shared use: the read is one consistent view (cdx_pager.h). When another process changed
// the index half way, it starts again under the lock, and every tag's `restart` is called
// before its entries come again from the first.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "xbase/order.h"

namespace xbase {

// A tag to check, by its name in the tag directory.
struct TagWalk {
  char pad = ' ';  // the pad byte of the tag's key type (KeyFormat::padByte)
  // Each leaf's entries in order; may be empty (the pages are checked only).
  std::function<void(const std::vector<IndexEntry>&)> leaf;
  std::function<void()> restart;
  bool sound = false;  // set by the check: the tree has no problem, so `leaf` saw every entry
};

// Checks the tag directory and the tags of `walks` that it lists; returns the problems,
// each "tag directory: ..." or "tag NAME: ...". A tag the directory does not list is
// left unsound and unchecked. Throws Error when the file cannot be opened or read.
std::vector<std::string> checkIndexFile(const std::string& path, std::map<std::string, TagWalk>& walks);

}  // namespace xbase
