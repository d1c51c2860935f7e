// Reading a 1,000,000-record table with a memo field: the engine decoding three
// fields of every record (through a work area, and through the table file's
// bulk reader; each with the Value-free reads text/number/appendMemo into one
// reused buffer, and with a Value per field; the work area also with one
// Value per field reused from record to record), and `xbase dump --csv` of it, against a raw
// sequential read of the same two files, python3-dbfread and pgdbf, all timed
// in the same run. Prints a ratio table at the end. Not run by the tests.
//
//   bench_read                       (BENCH_RECORDS=N for a smaller table,
//                                     BENCH_DIR=folder to keep the files)
//
// Table: CODE N(8,0), NAME C(30), BORN D, QTY N(10,2), NOTES M; one memo of
// about 45 bytes per record (one 64-byte block). Written byte by byte here, so
// the fixture does not depend on the writer under test.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>

#include "bench_ratios.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

namespace {

struct Files {
  std::string dir, dbf, fpt;
  long records = 0;
};

void putLe(char* p, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = static_cast<char>(v >> (8 * i));
}

Files makeFiles() {
  Files f;
  f.dir = benchratios::workDir("bench_read");
  f.dbf = f.dir + "/plants.dbf";
  f.fpt = f.dir + "/plants.fpt";
  f.records = benchratios::recordCount(1000000);
  if (std::ifstream(f.dbf).good() && std::ifstream(f.fpt).good()) {
    std::ifstream in(f.dbf, std::ios::binary);
    char h[8];
    in.read(h, 8);
    uint32_t n;
    std::memcpy(&n, h + 4, 4);
    if (n == static_cast<uint32_t>(f.records)) return f;
  }
  const int recordLength = 61;
  const std::string header = benchratios::dbfHeader(
      {{"CODE", 'N', 8, 0}, {"NAME", 'C', 30, 0}, {"BORN", 'D', 8, 0}, {"QTY", 'N', 10, 2}, {"NOTES", 'M', 4, 0}},
      static_cast<uint32_t>(f.records), 0x02);
  std::ofstream dbf(f.dbf, std::ios::binary | std::ios::trunc), fpt(f.fpt, std::ios::binary | std::ios::trunc);
  dbf.write(header.data(), static_cast<std::streamsize>(header.size()));
  std::string memoHeader(512, '\0');
  uint32_t next = 8 + static_cast<uint32_t>(f.records);
  memoHeader[0] = static_cast<char>(next >> 24); memoHeader[1] = static_cast<char>(next >> 16);
  memoHeader[2] = static_cast<char>(next >> 8); memoHeader[3] = static_cast<char>(next);
  memoHeader[7] = 64;
  fpt.write(memoHeader.data(), 512);
  std::string rec(recordLength, ' '), block(64, '\0');
  for (long r = 1; r <= f.records; ++r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%8ld%-30.30s%04ld%02ld%02ld%10.2f", r, ("Plant number " + std::to_string(r)).c_str(),
                  1990 + r % 30, 1 + r % 12, 1 + r % 28, (r % 100000) / 100.0);
    std::memcpy(&rec[1], buf, 56);
    putLe(&rec[57], static_cast<uint32_t>(7 + r), 4);
    dbf.write(rec.data(), recordLength);
    int n = std::snprintf(buf, sizeof buf, "Notes for plant %ld: repotted in spring.", r);
    std::fill(block.begin(), block.end(), '\0');
    block[3] = 1;
    block[6] = static_cast<char>(n >> 8);
    block[7] = static_cast<char>(n);
    std::memcpy(&block[8], buf, static_cast<size_t>(n));
    fpt.write(block.data(), 64);
  }
  dbf.put('\x1A');
  return f;
}

const Files& files() {
  static Files f = makeFiles();
  return f;
}

void RawRead(benchmark::State& state) {
  std::vector<char> buf(1 << 20);
  for (auto _ : state) {
    uint64_t sum = 0;
    for (const std::string* p : {&files().dbf, &files().fpt}) {
      FILE* in = std::fopen(p->c_str(), "rb");
      size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0)
        for (size_t i = 0; i < n; i += 64) sum += static_cast<unsigned char>(buf[i]);
      std::fclose(in);
    }
    benchmark::DoNotOptimize(sum);
  }
}

struct Fields {
  int code, name, notes;
};

// Opens the table afresh in every iteration and lets `scan` add up CODE into
// total and the lengths of NAME and NOTES into text over every record; `scan`
// returns how many records it saw, which must be all of them.
template <class Scan>
void scanTable(benchmark::State& state, Scan scan) {
  for (auto _ : state) {
    xbase::Session s;
    xbase::WorkArea& t = s.use(files().dbf, "plants", xbase::OpenMode::ReadOnly);
    const Fields f{t.fieldIndex("CODE"), t.fieldIndex("NAME"), t.fieldIndex("NOTES")};
    double total = 0;
    size_t text = 0;
    if (scan(t, f, total, text) != files().records) state.SkipWithError("wrong record count");
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(text);
  }
  state.counters["records"] = static_cast<double>(files().records);
}

// Three fields of every record through a work area's Value-free reads.
void EngineRead(benchmark::State& state) {
  scanTable(state, [](xbase::WorkArea& t, const Fields& f, double& total, size_t& text) {
    long records = 0;
    std::string memo;
    for (t.goTop(); !t.eof(); t.skip()) {
      total += t.number(f.code);
      memo.clear();
      t.appendMemo(f.notes, memo);
      text += t.text(f.name).size() + memo.size();
      ++records;
    }
    return records;
  });
}

// The same with a Value for every field read (get).
void EngineReadValues(benchmark::State& state) {
  scanTable(state, [](xbase::WorkArea& t, const Fields& f, double& total, size_t& text) {
    long records = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
      total += t.get(f.code).number();
      text += t.get(f.name).character().size() + t.get(f.notes).character().size();
      ++records;
    }
    return records;
  });
}

// The same with one Value per field reused from record to record (get into a Value).
void EngineReadValuesReused(benchmark::State& state) {
  scanTable(state, [](xbase::WorkArea& t, const Fields& f, double& total, size_t& text) {
    long records = 0;
    xbase::Value code, name, notes;
    for (t.goTop(); !t.eof(); t.skip()) {
      t.get(f.code, code);
      t.get(f.name, name);
      t.get(f.notes, notes);
      total += code.number();
      text += name.character().size() + notes.character().size();
      ++records;
    }
    return records;
  });
}

// The same through the table file's bulk record reader (what `xbase dump` uses).
void EngineBulkRead(benchmark::State& state) {
  scanTable(state, [](xbase::WorkArea& t, const Fields& f, double& total, size_t& text) {
    xbase::TableFile& file = t.file();
    long records = 0;
    std::string memo;
    file.forEachRecord([&](uint32_t, const std::string& record) {
      total += file.numberOf(record, f.code);
      memo.clear();
      file.appendMemo(record, f.notes, memo, xbase::TableFile::MemoRead::Ahead);
      text += file.textOf(record, f.name).size() + memo.size();
      ++records;
      return true;
    });
    return records;
  });
}

void EngineBulkReadValues(benchmark::State& state) {
  scanTable(state, [](xbase::WorkArea& t, const Fields& f, double& total, size_t& text) {
    xbase::TableFile& file = t.file();
    using Memo = xbase::TableFile::MemoRead;
    long records = 0;
    file.forEachRecord([&](uint32_t, const std::string& record) {
      total += file.decode(record, f.code, Memo::Ahead).number();
      text += file.decode(record, f.name, Memo::Ahead).character().size() +
              file.decode(record, f.notes, Memo::Ahead).character().size();
      ++records;
      return true;
    });
    return records;
  });
}

void XbaseDumpCsv(benchmark::State& state) {
  for (auto _ : state) benchratios::runCommand(state, std::string(XBASE_TOOL) + " dump --csv " + benchratios::quote(files().dbf));
}

void PeerDbfread(benchmark::State& state) {
  std::string script = files().dir + "/read.py";
  std::ofstream(script) << "import sys, dbfread\nn = 0\n"
                           "for r in dbfread.DBF(sys.argv[1], load=False):\n"
                           "    n += len(r['NAME']) + len(r['NOTES']) + int(r['CODE'])\n"
                           "print(n)\n";
  for (auto _ : state)
    benchratios::runCommand(state, "/usr/bin/python3 " + benchratios::quote(script) + " " + benchratios::quote(files().dbf));
}

void PeerPgdbf(benchmark::State& state) {
  for (auto _ : state)
    benchratios::runCommand(state, "pgdbf -m " + benchratios::quote(files().fpt) + " " + benchratios::quote(files().dbf));
}

BENCHMARK(RawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EngineRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EngineReadValues)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EngineReadValuesReused)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EngineBulkRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EngineBulkReadValues)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(XbaseDumpCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(PeerDbfread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(PeerPgdbf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("table: %s (%ld records)\n", files().dbf.c_str(), files().records);
  benchratios::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({"EngineRead", "EngineReadValues", "EngineReadValuesReused", "EngineBulkRead", "EngineBulkReadValues", "XbaseDumpCsv", "PeerDbfread", "PeerPgdbf"},
                       {"RawRead", "PeerDbfread", "PeerPgdbf"});
  benchmark::Shutdown();
}
