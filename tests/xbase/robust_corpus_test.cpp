// The fuzz targets' corpora replayed through the parsers: every seed and every
// input that once crashed a target (fuzz/corpus/<target>/{seeds,crashes}/) must
// now open or be refused with an xbase::Error, nothing else. Also a
// deterministic sweep that breaks each header byte of real files in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/fuzz_inputs.h"
#include "support/core/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

using Replay = void (*)(const uint8_t*, size_t, const std::string&);

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay(Replay fn, const std::string& bytes, const std::string& dir) {
  fn(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir);
}

struct Target {
  const char* name;
  Replay replay;
};
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputOpensOrIsRefusedCleanly) {
  const Target& target = GetParam();
  fs::path root = fs::path(POTS_SOURCE_DIR) / "fuzz" / "corpus" / target.name;
  TempDir dir;
  size_t seeds = 0;
  for (const char* kind : {"seeds", "crashes"}) {
    std::error_code ec;
    for (fs::directory_iterator it(root / kind, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      if (std::string(kind) == "seeds") ++seeds;
      SCOPED_TRACE(it->path().string());
      EXPECT_NO_THROW(replay(target.replay, readAll(it->path()), dir.path()));
    }
  }
  EXPECT_GT(seeds, 0u) << "no seed corpus in " << root;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         testing::Values(Target{"fuzz_dbf", fuzzinputs::replayDbf},
                                         Target{"fuzz_fpt", fuzzinputs::replayFpt},
                                         Target{"fuzz_cdx", fuzzinputs::replayCdx}),
                         [](const auto& info) { return std::string(info.param.name); });

// The structural bytes of sound files (headers, field descriptors, node and
// block headers) set to 0x00 and 0xFF in turn.
TEST(BrokenBytes, EveryStructuralByteBrokenInTurnIsSurvived) {
  struct Range {
    size_t from, to;
  };
  struct Case {
    const char* file;
    Replay replay;
    std::vector<Range> ranges;
  };
  // Seeds made from real VFP and FoxPro 2.x files and from the engine's own writes.
  const std::string seeds = POTS_SOURCE_DIR "/fuzz/corpus/";
  std::vector<Range> descriptors;  // type, offset, length, decimals, flags of 20 descriptors
  for (size_t d = 32; d < 32 + 20 * 32; d += 32) descriptors.push_back({d + 11, d + 19});
  descriptors.push_back({0, 32});
  std::vector<Range> blocks = {{0, 16}};  // the memo header and the first memo blocks' headers
  for (size_t b = 512; b < 512 + 10 * 64; b += 64) blocks.push_back({b, b + 8});
  const Case cases[] = {
      {"fuzz_dbf/seeds/calls_vfp.dbf", fuzzinputs::replayDbf, descriptors},
      {"fuzz_dbf/seeds/foxpro2_0xf5.dbf", fuzzinputs::replayDbf, {{0, 200}}},
      {"fuzz_fpt/seeds/fixed_table.fpt", fuzzinputs::replayFpt, blocks},
      // File header, tag directory node, first tag header, its root leaf.
      {"fuzz_cdx/seeds/fixed_table_7_tags.cdx", fuzzinputs::replayCdx,
       {{0, 24}, {1024, 1080}, {1480, 1552}, {2048, 2060}, {2560, 2600}}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::string original = readAll(seeds + c.file);
    ASSERT_FALSE(original.empty()) << c.file;
    for (const auto& range : c.ranges) {
      for (size_t at = range.from; at < std::min(range.to, original.size()); ++at) {
        for (char value : {'\x00', '\xFF'}) {
          std::string broken = original;
          broken[at] = value;
          SCOPED_TRACE(testing::Message() << c.file << " byte " << at << " = " << int(static_cast<unsigned char>(value)));
          ASSERT_NO_THROW(replay(c.replay, broken, dir.path()));
        }
      }
    }
  }
}

}  // namespace
