// CDX files written by the FoxPro-family run-time: they open, every tag walks in the order
// the Perl XBase module reads, and their leaves re-encode byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "cdx_testing.h"
#include "support/core/temp_dir.h"
#include "xbase/cdx_format.h"
#include "xbase/cdx_leaf.h"

namespace xbase {
namespace {

using cdxtest::DumpLine;

const std::string kSamples = POTS_SAMPLES_DIR "/foxprodb/";

// Key formats of the sample tags, by key expression.
CdxIndex::FormatResolver sampleResolver() {
  return [](const TagSpec& spec, bool& supported) {
    static const std::map<std::string, KeyFormat> formats = {
        {"call_id", {KeyType::Integer, 4, false}},
        {"contact_id", {KeyType::Integer, 4, false}},
        {"contact_type_id", {KeyType::Integer, 4, false}},
        {"key_name", {KeyType::Character, 50, false}},
        {"STR(parentid)+objecttype+LOWER(objectname)", {KeyType::Character, 148, false}},
    };
    auto it = formats.find(spec.expression);
    // The lookup is by the exact expression text, case included. An unlisted expression is
    // reported as unsupported, and the format returned with it is only a placeholder that says
    // nothing about the tag's real keys.
    supported = it != formats.end();
    return supported ? it->second : KeyFormat{KeyType::Character, 20, false};
  };
}

std::string printKey(const std::string& key, const KeyFormat& format) {
  if (format.type == KeyType::Integer) {
    // Integer keys are stored most significant byte first with the sign bit inverted, so that
    // plain byte order is numeric order. The bytes 80 00 00 11 gather into 0x80000011 and come out
    // as 17; 7F FF FF FF comes out as -1.
    uint32_t v = 0;
    for (unsigned char c : key) v = v << 8 | c;
    return std::to_string(int32_t(v ^ 0x80000000u));
  }
  return cdxtest::trimRight(key);
}

struct SampleTag {
  const char* file;
  const char* tag;
  const char* dumpType;
  // Number of entries the tag must hold; 0 means the count is not checked and the comparison with
  // index_dump alone decides.
  size_t entries;
};

const SampleTag kSampleTags[] = {
    {"calls.CDX", "CALL_ID", "num", 0},       {"calls.CDX", "CONTACT_ID", "num", 0},
    {"contacts.CDX", "CONTACT_ID", "num", 0}, {"contacts.CDX", "TYPE_ID", "num", 0},
    {"setup.CDX", "KEY_NAME", "char", 3},     {"types.CDX", "TYPE_ID", "num", 2},
};

TEST(CdxSamples, EveryTagWalksInThePerlOrder) {
  ASSERT_TRUE(cdxtest::haveIndexDump());
  for (const auto& s : kSampleTags) {
    SCOPED_TRACE(std::string(s.file) + " " + s.tag);
    auto index = CdxIndex::open(kSamples + s.file, true, sampleResolver());
    OrderStore* tag = index->tag(s.tag);
    ASSERT_NE(tag, nullptr);
    const auto forward = cdxtest::walk(*tag);
    EXPECT_EQ(cdxtest::walkBack(*tag), forward);
    std::vector<DumpLine> ours;
    for (const auto& e : forward) ours.push_back({printKey(e.key, tag->format()), e.recno});
    EXPECT_EQ(ours, cdxtest::indexDump(kSamples + s.file, s.tag, s.dumpType));
    if (s.entries) {
      EXPECT_EQ(forward.size(), s.entries);
    }
    EXPECT_TRUE(index->check().empty());
  }
}

TEST(CdxSamples, TagsComeInCreationOrderWithTheirExpressions) {
  auto index = CdxIndex::open(kSamples + "calls.CDX", true, sampleResolver());
  const auto tags = index->tags();
  ASSERT_EQ(tags.size(), 2u);  // the abandoned third header in the file is not a tag
  EXPECT_EQ(tags[0]->spec().name, "CALL_ID");
  EXPECT_EQ(tags[0]->spec().expression, "call_id");
  EXPECT_EQ(tags[1]->spec().name, "CONTACT_ID");
  EXPECT_EQ(index->tag("contact_id"), tags[1]);
  EXPECT_EQ(index->tag("NOSUCH"), nullptr);
  EXPECT_FALSE(tags[0]->writable());  // opened read-only
}

TEST(CdxSamples, AContainerIndexWithAnInteriorRootWalksInThePerlOrder) {
  ASSERT_TRUE(cdxtest::haveIndexDump());
  testsupport::TempDir dir;
  const std::string path = dir.copyIn(kSamples + "FOXPRO-DB-TEST.DCX", "dbc.cdx");
  auto index = CdxIndex::open(path, true, sampleResolver());
  int walked = 0;
  for (OrderStore* tag : index->tags()) {
    if (tag->format().length != 148) continue;  // the 148-byte tag spans an interior root and two leaves
    SCOPED_TRACE(tag->spec().name);
    std::vector<DumpLine> ours;
    for (const auto& e : cdxtest::walk(*tag)) ours.push_back({cdxtest::trimRight(e.key), e.recno});
    EXPECT_GT(ours.size(), 40u);
    EXPECT_EQ(ours, cdxtest::indexDump(path, tag->spec().name, "char"));
    ++walked;
  }
  // The loop skips tags of other key lengths, so without this count the test could pass having
  // compared nothing.
  EXPECT_EQ(walked, 1);
  EXPECT_TRUE(index->check().empty());
}

TEST(CdxSamples, AnUpdatedRunTimeFileStaysReadableAndDropsStaleStatistics) {
  testsupport::TempDir dir;
  const std::string path = dir.copyIn(kSamples + "calls.CDX", "calls.cdx");
  // Each call reads the file again, so the result is what is on disk at that moment.
  // tagHeaderOffset answers 0 for an unknown tag, which would make this read from the start of the
  // file, so pass only names that exist.
  auto statistics = [&](const std::string& tag) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint32_t header = cdxtest::tagHeaderOffset(bytes, tag);
    return bytes.substr(header + cdx::hdr::kStats, cdx::hdr::kStatsSize);
  };
  const std::string untouched = statistics("CONTACT_ID");
  // The check for zeros after the update proves something only if these bytes were not zero to
  // begin with.
  ASSERT_NE(statistics("CALL_ID"), std::string(20, '\0'));
  {
    auto index = CdxIndex::open(path, false, sampleResolver());
    OrderStore& tag = *index->tag("CALL_ID");
    ASSERT_TRUE(tag.writable());
    const auto before = cdxtest::walk(tag);
    for (int32_t id : {1000, 0, 17}) {  // Perl prints negative integer keys unsigned
      // The inverse of printKey: 1000 becomes 0x800003E8 and is stored as the bytes 80 00 03 E8.
      // The record numbers come out as 106, 100 and 103 for the ids 1000, 0 and 17.
      const uint32_t v = uint32_t(id) ^ 0x80000000u;
      tag.insert({std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}, uint32_t(100 + id % 7)});
    }
    // The entry comes from the walk made before the inserts, so the tag needs at least four
    // entries at the start. The end of this block closes the index before the file is read again.
    tag.remove(before[3]);
    EXPECT_TRUE(index->check().empty());
  }
  EXPECT_EQ(statistics("CALL_ID"), std::string(20, '\0'));
  EXPECT_EQ(statistics("CONTACT_ID"), untouched);
  ASSERT_TRUE(cdxtest::haveIndexDump());
  auto index = CdxIndex::open(path, true, sampleResolver());
  std::vector<DumpLine> ours;
  for (const auto& e : cdxtest::walk(*index->tag("CALL_ID"))) ours.push_back({printKey(e.key, index->tag("CALL_ID")->format()), e.recno});
  EXPECT_EQ(ours.front().key, "0");
  EXPECT_EQ(ours.back().key, "1000");
  EXPECT_EQ(ours, cdxtest::indexDump(path, "CALL_ID", "num"));
}

// Leaf pages reachable from a root, read straight from the file bytes.
void collectLeaves(const std::string& bytes, uint32_t offset, int keyLength, char pad, std::vector<uint32_t>& out) {
  // Offsets are byte positions in the file, not page numbers. keyLength and pad must be those of
  // the tree being read, because decodeNode needs them to restore full keys.
  const auto* page = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
  const cdx::Node node = cdx::decodeNode(page, keyLength, pad);
  if (node.isLeaf()) {
    out.push_back(offset);
    return;
  }
  for (uint32_t child : node.children) collectLeaves(bytes, child, keyLength, pad, out);
}

TEST(CdxSamples, LeavesReEncodeByteForByteOutsideTheGap) {
  int leaves = 0;
  for (const char* file : {"calls.CDX", "contacts.CDX", "setup.CDX", "types.CDX", "FOXPRO-DB-TEST.DCX"}) {
    std::ifstream in(kSamples + file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A sample that cannot be opened reads as an empty string, so this has to stand before the
    // first access through data.
    ASSERT_GE(bytes.size(), 1536u) << file;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // Trees: the directory (root in the file header) and every tag it names.
    std::vector<std::pair<uint32_t, int>> trees{{cdx::get32(data), cdx::kDirectoryKeyLength}};
    std::vector<uint32_t> dirLeaves;
    collectLeaves(bytes, trees[0].first, cdx::kDirectoryKeyLength, ' ', dirLeaves);
    // In the directory a key is a tag name and its record number is the byte offset of that tag's
    // header, which gives the root and key length.
    for (uint32_t leaf : dirLeaves)
      for (const auto& e : cdx::decodeNode(data + leaf, cdx::kDirectoryKeyLength, ' ').entries()) {
        const cdx::TagHeader h = cdx::parseTagHeader(data + e.recno);
        trees.push_back({h.root, h.keyLength});
      }
    for (auto [root, keyLength] : trees) {
      // Character tags pad with blanks, the 4-byte integer tags with zeros.
      const char pad = keyLength == 4 ? '\0' : ' ';
      std::vector<uint32_t> offsets;
      collectLeaves(bytes, root, keyLength, pad, offsets);
      for (uint32_t offset : offsets) {
        SCOPED_TRACE(std::string(file) + " leaf " + std::to_string(offset));
        const uint8_t* page = data + offset;
        const cdx::Page again = cdx::encodeLeaf(cdx::decodeNode(page, keyLength, pad), keyLength, pad);
        // A leaf has its header and fixed-size entry records at the front, key bytes at the back
        // and free space between, which is not compared. Offset 2 holds the entry count, offset 12
        // the free bytes, offset 23 the size of one record. For 8 entries with 3-byte records,
        // uncompressed 58-byte keys and no free space, the records take 24 bytes and the keys 488
        // - 0 - 24 = 464, which is 8 * 58.
        const size_t info = cdx::kLeafInfoOffset + cdx::get16(page + 2) * size_t(page[23]);
        const size_t keys = cdx::kLeafSpace - cdx::get16(page + 12) - cdx::get16(page + 2) * size_t(page[23]);
        EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + long(info)),
                  std::vector<uint8_t>(page, page + info));
        EXPECT_EQ(std::vector<uint8_t>(again.end() - long(keys), again.end()),
                  std::vector<uint8_t>(page + 512 - keys, page + 512));
        ++leaves;
      }
    }
  }
  EXPECT_GE(leaves, 14);
}

}  // namespace
}  // namespace xbase
