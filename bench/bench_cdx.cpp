// CDX tags under load, each against a baseline measured in the same run:
//   seeking 100,000 random keys in a 1,000,000-record tag  vs  binary search
//     of the same keys in a sorted array in memory;
//   appending 100,000 records to a table with three tags  vs  with none (the
//     table as Session::create leaves it open, shared; and the same opened
//     exclusively, where the index takes no locks);
//   a full reindex of 1,000,000 records  vs  sorting the same keys in memory;
//   a whole walk of the table in tag order  vs  the walk in record order (both
//     through a work area, reading one field per record), and the tag's own
//     walk (first, next) with each record read by number, the same steps
//     without reading records, and all its entries read at once (what a
//     check needs)  vs  the same;
//   a floor for the tag-order walk: the same records copied in tag order out of
//     an in-memory copy of the file (a second baseline, reported beside the first);
//   the table's check with its tag  vs  the check opened without the index,
//     and `xbase check` of the table  vs  of the same records without a tag;
//   `xbase dump` of the table in the order of its tag  vs  in record order.
// Prints a ratio table at the end. Not run by the tests.
//
//   bench_cdx            (BENCH_RECORDS=N for a smaller table, BENCH_DIR=folder
//                         to keep the generated files between runs)
//
// Table: KEY C(10) (random letters), NUM N(10,0), DT D; written byte by byte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench_ratios.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

namespace {

constexpr long kSeeks = 100000;
constexpr long kAppends = 100000;

struct Data {
  std::string dir, dbf;
  std::string plainDbf;            // the same records, no index
  std::vector<std::string> keys;   // per record, recno - 1
  std::vector<std::string> probes; // kSeeks keys to look up
};

std::string dateText(long i) {
  char b[9];
  std::snprintf(b, sizeof b, "%04ld%02ld%02ld", 1990 + i % 35, 1 + i % 12, 1 + i % 28);
  return b;
}

Data makeData() {
  Data d;
  d.dir = benchratios::workDir("bench_cdx");
  d.dbf = d.dir + "/keys.dbf";
  d.plainDbf = d.dir + "/plain.dbf";
  long n = benchratios::recordCount(1000000);
  std::mt19937_64 rng(20261220);
  std::uniform_int_distribution<int> letter(0, 25);
  d.keys.resize(static_cast<size_t>(n));
  for (auto& k : d.keys) {
    k.resize(10);
    for (char& c : k) c = static_cast<char>('A' + letter(rng));
  }
  std::uniform_int_distribution<long> pick(0, n - 1);
  for (long i = 0; i < kSeeks; ++i) d.probes.push_back(d.keys[static_cast<size_t>(pick(rng))]);
  if (std::filesystem::exists(d.dbf)) return d;  // kept from an earlier run (same seed)

  const int recordLength = 1 + 10 + 10 + 8;
  const std::string header =
      benchratios::dbfHeader({{"KEY", 'C', 10, 0}, {"NUM", 'N', 10, 0}, {"DT", 'D', 8, 0}}, static_cast<uint32_t>(n), 0);
  std::ofstream out(d.dbf, std::ios::binary | std::ios::trunc);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  std::string rec(recordLength, ' ');
  for (long i = 0; i < n; ++i) {
    char num[11];
    std::snprintf(num, sizeof num, "%10ld", (i * 7919) % 1000003);
    std::memcpy(&rec[1], d.keys[static_cast<size_t>(i)].data(), 10);
    std::memcpy(&rec[11], num, 10);
    std::memcpy(&rec[21], dateText(i).data(), 8);
    out.write(rec.data(), recordLength);
  }
  out.put('\x1A');
  out.close();
  std::filesystem::copy_file(d.dbf, d.plainDbf, std::filesystem::copy_options::overwrite_existing);
  xbase::Session s;  // the tag the seeks use (built once, not timed here)
  s.use(d.dbf, "keys", xbase::OpenMode::Exclusive).indexOn({"KEY", "KEY"});
  return d;
}

const Data& data() {
  static Data d = makeData();
  return d;
}

void SeekTag(benchmark::State& state) {
  xbase::Session s;
  xbase::WorkArea& t = s.use(data().dbf, "keys", xbase::OpenMode::ReadOnly);
  t.setOrder("KEY");
  for (auto _ : state) {
    long found = 0;
    for (const auto& k : data().probes) found += t.seek(xbase::Value(k));
    if (found != kSeeks) state.SkipWithError("a key was not found");
  }
  state.counters["seeks"] = kSeeks;
}

void SeekSortedArray(benchmark::State& state) {
  std::vector<std::string> sorted = data().keys;
  std::sort(sorted.begin(), sorted.end());
  for (auto _ : state) {
    long found = 0;
    for (const auto& k : data().probes) {
      auto it = std::lower_bound(sorted.begin(), sorted.end(), k);
      found += it != sorted.end() && *it == k;
    }
    benchmark::DoNotOptimize(found);
  }
}

void appendRecords(benchmark::State& state, const std::vector<xbase::TagSpec>& tags, bool exclusive = false) {
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string path = data().dir + "/append_" + std::to_string(tags.size()) + "_" + std::to_string(run++) + ".dbf";
    for (const char* ext : {".dbf", ".cdx"})
      std::filesystem::remove(path.substr(0, path.size() - 4) + ext);
    xbase::TableSpec spec;
    spec.fields = {{"KEY", 'C', 10}, {"NUM", 'N', 10}, {"DT", 'D'}};
    spec.tags = tags;
    {
      xbase::Session s;
      xbase::WorkArea* created = &s.create(path, spec, "t");
      if (exclusive) {
        s.close("t");
        created = &s.use(path, "t", xbase::OpenMode::Exclusive);
      }
      xbase::WorkArea& t = *created;
      state.ResumeTiming();
      for (long i = 0; i < kAppends; ++i)
        t.append({{"KEY", xbase::Value(data().keys[static_cast<size_t>(i % data().keys.size())])},
                  {"NUM", xbase::Value(static_cast<double>(i))},
                  {"DT", xbase::Value(xbase::Date::fromDtos(dateText(i)))}});
      state.PauseTiming();
    }
    for (const char* ext : {".dbf", ".cdx"})
      std::filesystem::remove(path.substr(0, path.size() - 4) + ext);
    state.ResumeTiming();
  }
  state.counters["appends"] = kAppends;
}

void AppendNoTags(benchmark::State& state) { appendRecords(state, {}); }
const std::vector<xbase::TagSpec> kThreeTags{{"KEY", "KEY"}, {"NUM", "NUM"}, {"DT", "DTOS(DT)"}};
void AppendThreeTags(benchmark::State& state) { appendRecords(state, kThreeTags); }
void AppendNoTagsExclusive(benchmark::State& state) { appendRecords(state, {}, true); }
void AppendThreeTagsExclusive(benchmark::State& state) { appendRecords(state, kThreeTags, true); }

void Reindex(benchmark::State& state) {
  xbase::Session s;
  xbase::WorkArea& t = s.use(data().dbf, "keys", xbase::OpenMode::Exclusive);
  for (auto _ : state) t.reindex();
  state.counters["records"] = static_cast<double>(data().keys.size());
}

// Both walks read the KEY field of every record, so they differ only in how they move.
void walkArea(benchmark::State& state, const std::string& order) {
  xbase::Session s;
  xbase::WorkArea& t = s.use(data().dbf, "keys", xbase::OpenMode::Shared);
  t.setOrder(order);
  const int key = t.fieldIndex("KEY");
  for (auto _ : state) {
    size_t n = 0, bytes = 0;
    for (t.goTop(); !t.eof(); t.skip(1), ++n) bytes += t.text(key).size();
    if (n != data().keys.size()) state.SkipWithError("the walk missed records");
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["records"] = static_cast<double>(data().keys.size());
}

void WalkRecordOrder(benchmark::State& state) { walkArea(state, ""); }
void WalkTagOrder(benchmark::State& state) { walkArea(state, "KEY"); }

// A floor for the walk in tag order (a second baseline, not a goal): the records of
// an in-memory copy of the table copied out one by one in tag order, each KEY field
// read, with no index, file or work area: what reading 1,000,000 records of a 29 MB
// table at random costs in memory alone.
void WalkTagOrderFromMemory(benchmark::State& state) {
  std::ifstream in(data().dbf, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> order;
  {
    xbase::Session s;
    xbase::WorkArea& t = s.use(data().dbf, "keys", xbase::OpenMode::ReadOnly);
    for (const auto& e : t.file().tag("KEY")->store->entries()) order.push_back(e.recno);
  }
  const size_t headerLength = static_cast<uint8_t>(file[8]) | static_cast<size_t>(static_cast<uint8_t>(file[9])) << 8;
  const size_t recordLength = static_cast<uint8_t>(file[10]) | static_cast<size_t>(static_cast<uint8_t>(file[11])) << 8;
  std::string record(recordLength, ' ');
  for (auto _ : state) {
    size_t bytes = 0;
    for (uint32_t recno : order) {
      std::memcpy(record.data(), file.data() + headerLength + (recno - 1) * recordLength, recordLength);
      bytes += std::string_view(record).substr(1, 10).find_last_not_of(' ') + 1;
    }
    benchmark::DoNotOptimize(bytes);
  }
  if (order.size() != data().keys.size()) state.SkipWithError("the tag missed records");
}

// The walk in tag order without the work area: the tag's entries stepped with
// next(), each record read by its number (readRecords) or not at all (the
// index's own share).
void walkTag(benchmark::State& state, bool readRecords) {
  xbase::Session s;
  xbase::WorkArea& t = s.use(data().dbf, "keys", xbase::OpenMode::Shared);
  xbase::TableFile& file = t.file();
  xbase::OrderStore& tag = *file.tag("KEY")->store;
  for (auto _ : state) {
    size_t n = 0, bytes = 0;
    for (auto e = tag.first(); e; e = tag.next(*e), ++n) bytes += readRecords ? file.recordAhead(e->recno).size() : e->recno;
    if (n != data().keys.size()) state.SkipWithError("the walk missed entries");
    benchmark::DoNotOptimize(bytes);
  }
}

void WalkTagEntries(benchmark::State& state) { walkTag(state, true); }
void StepTagEntries(benchmark::State& state) { walkTag(state, false); }

// What a check needs from the index: every entry of the tag, read at once.
void ReadTagEntries(benchmark::State& state) {
  xbase::Session s;
  xbase::WorkArea& t = s.use(data().dbf, "keys", xbase::OpenMode::Shared);
  xbase::OrderStore& tag = *t.file().tag("KEY")->store;
  for (auto _ : state)
    if (tag.entries().size() != data().keys.size()) state.SkipWithError("entries missing");
}

void checkTable(benchmark::State& state, bool withIndex) {
  xbase::Session s;
  xbase::OpenOptions options;
  options.withoutIndex = !withIndex;
  xbase::WorkArea& t = s.use(data().dbf, "keys", options);
  for (auto _ : state)
    if (!t.file().check().empty()) state.SkipWithError("the check found problems");
}

void CheckWithoutTags(benchmark::State& state) { checkTable(state, false); }
void CheckOneTag(benchmark::State& state) { checkTable(state, true); }

#ifdef XBASE_TOOL
void toolCheck(benchmark::State& state, const std::string& dbf) {
  if (!std::filesystem::exists(dbf)) return state.SkipWithError("no table without a tag (BENCH_DIR from an older run)");
  for (auto _ : state) benchratios::runCommand(state, std::string(XBASE_TOOL) + " check " + benchratios::quote(dbf));
}
void ToolCheckWithoutTags(benchmark::State& state) { toolCheck(state, data().plainDbf); }
void ToolCheckOneTag(benchmark::State& state) { toolCheck(state, data().dbf); }
// Each iteration is a process of its own, so three of them measure the same as one, with
// less of a shared machine's noise in the mean.
BENCHMARK(ToolCheckWithoutTags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ToolCheckOneTag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a user's whole walk costs: every record of the table printed by `xbase dump`,
// in record order and in the order of its tag.
void toolDump(benchmark::State& state, const std::string& options) {
  for (auto _ : state)
    benchratios::runCommand(state, std::string(XBASE_TOOL) + " dump " + benchratios::quote(data().dbf) + options);
}
void ToolDumpRecordOrder(benchmark::State& state) { toolDump(state, ""); }
void ToolDumpTagOrder(benchmark::State& state) { toolDump(state, " --order KEY"); }
BENCHMARK(ToolDumpRecordOrder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ToolDumpTagOrder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

void SortKeysInMemory(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    entries.reserve(data().keys.size());
    for (size_t i = 0; i < data().keys.size(); ++i) entries.emplace_back(data().keys[i], static_cast<uint32_t>(i + 1));
    std::sort(entries.begin(), entries.end());
    benchmark::DoNotOptimize(entries.data());
  }
}

BENCHMARK(SeekSortedArray)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(SeekTag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(AppendNoTags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(AppendThreeTags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(AppendNoTagsExclusive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(AppendThreeTagsExclusive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(SortKeysInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Reindex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(WalkRecordOrder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(WalkTagOrder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(WalkTagOrderFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(WalkTagEntries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(StepTagEntries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReadTagEntries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(CheckWithoutTags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(CheckOneTag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("table: %s (%zu records)\n", data().dbf.c_str(), data().keys.size());
  benchratios::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({"SeekTag"}, {"SeekSortedArray"});
  reporter.printRatios({"AppendThreeTags"}, {"AppendNoTags"});
  reporter.printRatios({"AppendThreeTagsExclusive"}, {"AppendNoTagsExclusive"});
  reporter.printRatios({"Reindex"}, {"SortKeysInMemory"});
  reporter.printRatios({"WalkTagOrder", "WalkTagEntries", "StepTagEntries", "ReadTagEntries", "WalkTagOrderFromMemory"},
                       {"WalkRecordOrder", "WalkTagOrderFromMemory"});
  reporter.printRatios({"CheckOneTag"}, {"CheckWithoutTags"});
  reporter.printRatios({"ToolCheckOneTag"}, {"ToolCheckWithoutTags"});
  reporter.printRatios({"ToolDumpTagOrder"}, {"ToolDumpRecordOrder"});
  benchmark::Shutdown();
}
