// Helpers shared by the CDX tests: the Perl XBase peer (index_dump), sample tag formats and
// small key builders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "xbase/cdx_format.h"
#include "xbase/cdx_index.h"
#include "xbase/cdx_leaf.h"
#include "xbase/error.h"

namespace cdxtest {

// index_dump of the Perl XBase module, the independent reader of CDX files;
// its absence fails the test that needs it.
inline ::testing::AssertionResult haveIndexDump() {
  if (::access("/usr/bin/index_dump", X_OK) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "index_dump (the Perl XBase module) is not installed (apt-get install libdbd-xbase-perl)";
}

// One line of index_dump: the key text it prints and the record number.
struct DumpLine {
  std::string key;
  uint32_t recno = 0;
  friend bool operator==(const DumpLine&, const DumpLine&) = default;
  friend std::ostream& operator<<(std::ostream& os, const DumpLine& l) { return os << l.key << " " << l.recno; }
};

inline std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs `index_dump -type=TYPE FILE TAG` and parses its lines ("key recno").
inline std::vector<DumpLine> indexDump(const std::string& file, const std::string& tag, const std::string& type) {
  const std::string cmd = "/usr/bin/index_dump -type=" + type + " " + shellQuote(file) + " " + shellQuote(tag) + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(cmd.c_str(), "r"), ::pclose);
  std::vector<DumpLine> out;
  if (!pipe) return out;
  char buf[1024];
  while (fgets(buf, sizeof buf, pipe.get())) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const auto sp = line.rfind(' ');
    if (sp == std::string::npos) {
      out.push_back({line, 0});  // an error message: makes the comparison fail visibly
      continue;
    }
    out.push_back({line.substr(0, sp), uint32_t(std::strtoul(line.c_str() + sp + 1, nullptr, 10))});
  }
  return out;
}

inline std::string trimRight(std::string s, char pad = ' ') {
  while (!s.empty() && (s.back() == pad || s.back() == '\0')) s.pop_back();
  return s;
}

// Every entry of a tag, walked forwards with next().
inline std::vector<xbase::IndexEntry> walk(xbase::OrderStore& tag) {
  std::vector<xbase::IndexEntry> out;
  for (auto e = tag.first(); e; e = tag.next(*e)) out.push_back(*e);
  return out;
}

// Every entry of a tag, walked backwards with prev().
inline std::vector<xbase::IndexEntry> walkBack(xbase::OrderStore& tag) {
  std::vector<xbase::IndexEntry> out;
  for (auto e = tag.last(); e; e = tag.prev(*e)) out.insert(out.begin(), *e);
  return out;
}

// A resolver that types every tag as character keys of the stored length.
inline xbase::CdxIndex::FormatResolver characterResolver(int length) {
  return [length](const xbase::TagSpec&, bool& supported) {
    supported = true;
    return xbase::KeyFormat{xbase::KeyType::Character, length, false};
  };
}

// The offset of a tag's header page, found through the tag directory of raw file bytes.
inline uint32_t tagHeaderOffset(const std::string& bytes, const std::string& tagName) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::string wanted = tagName;
  wanted.resize(10, ' ');
  uint32_t off = xbase::cdx::get32(data);
  xbase::cdx::Node n = xbase::cdx::decodeNode(data + off, 10, ' ');
  while (!n.isLeaf()) n = xbase::cdx::decodeNode(data + n.children.front(), 10, ' ');
  for (;;) {
    for (size_t i = 0; i < n.size(); ++i)
      if (n.key(i) == wanted) return n.recno(i);
    if (n.right == xbase::cdx::kNone) return 0;
    n = xbase::cdx::decodeNode(data + n.right, 10, ' ');
  }
}

// Asserts that `f` throws xbase::Error with `number` and a message containing `part`.
template <class F>
void expectError(int number, const std::string& part, F&& f) {
  try {
    f();
    ADD_FAILURE() << "no error raised; expected " << number;
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.number(), number) << e.what();
    EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

}  // namespace cdxtest
