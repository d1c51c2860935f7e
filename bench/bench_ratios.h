// Shared by the benchmark programs: a reporter that keeps every benchmark's
// time per iteration and, after the run, prints how each measured case
// compares with the baselines measured in the same run; a helper that times a
// baseline and a case in the same iteration and reports their ratio as
// counters; a helper that times an external program (the peers, the
// xbase tool) with its output thrown away; and the table header the
// generated fixtures start with.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace benchratios {

class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred && r.iterations > 0)
        seconds_[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints "case / baseline" for every pair both measured.
  void printRatios(const std::vector<std::string>& cases, const std::vector<std::string>& baselines) const {
    std::printf("\n%-28s", "ratio (time / baseline)");
    for (const auto& b : baselines) std::printf(" %16s", b.c_str());
    std::printf("\n");
    for (const auto& c : cases) {
      auto ci = seconds_.find(c);
      if (ci == seconds_.end()) continue;
      std::printf("%-28s", c.c_str());
      for (const auto& b : baselines) {
        auto bi = seconds_.find(b);
        if (bi == seconds_.end() || bi->second <= 0) std::printf(" %16s", "-");
        else std::printf(" %15.2fx", ci->second / bi->second);
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

// Times `read` (the baseline) and then `build` in every iteration; reports
// their mean milliseconds as the counters `readCounter` and `buildCounter`,
// and ratio = build / read.
template <class Read, class Build>
void measurePair(benchmark::State& state, Read read, Build build, const char* buildCounter = "build_ms",
                 const char* readCounter = "read_ms") {
  using Clock = std::chrono::steady_clock;
  double readMs = 0, buildMs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(read());
    auto t1 = Clock::now();
    auto built = build();
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(built);
    readMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    buildMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[readCounter] = readMs / n;
  state.counters[buildCounter] = buildMs / n;
  state.counters["ratio"] = buildMs / readMs;
}

// Runs a shell command line; marks the benchmark failed when it does not exit 0.
inline void runCommand(benchmark::State& state, const std::string& command) {
  int status = std::system((command + " >/dev/null").c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError(("failed: " + command).c_str());
}

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A folder for the generated files (never in the source tree): $BENCH_DIR or
// a fresh folder under the temporary directory, kept between runs when given.
inline std::string workDir(const char* name) {
  if (const char* d = std::getenv("BENCH_DIR")) {
    std::filesystem::create_directories(d);
    return d;
  }
  std::string base = std::filesystem::temp_directory_path() / (std::string(name) + "_XXXXXX");
  std::vector<char> tmpl(base.begin(), base.end());
  tmpl.push_back('\0');
  return mkdtemp(tmpl.data());
}

inline long recordCount(long fallback) {
  const char* n = std::getenv("BENCH_RECORDS");
  return n ? std::atol(n) : fallback;
}

struct DbfField {
  const char* name;
  char type;
  int length, decimals;
};

// The header of a 0x30 table of `records` records with these fields, written
// byte by byte so that the fixtures do not depend on the writer under test.
// `tableFlags` is byte 28 (0x02: the table has a memo file).
inline std::string dbfHeader(const std::vector<DbfField>& fields, uint32_t records, char tableFlags) {
  const auto putLe = [](char* p, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) p[i] = static_cast<char>(v >> (8 * i));
  };
  uint32_t recordLength = 1;
  for (const auto& f : fields) recordLength += static_cast<uint32_t>(f.length);
  const size_t headerLength = 32 + 32 * fields.size() + 1 + 263;
  std::string header(headerLength, '\0');
  header[0] = 0x30; header[1] = 26; header[2] = 12; header[3] = 20;
  putLe(&header[4], records, 4);
  putLe(&header[8], static_cast<uint32_t>(headerLength), 2);
  putLe(&header[10], recordLength, 2);
  header[28] = tableFlags;
  header[29] = 0x03;
  uint32_t offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    char* d = &header[32 + 32 * i];
    std::memcpy(d, fields[i].name, std::strlen(fields[i].name));
    d[11] = fields[i].type;
    putLe(d + 12, offset, 4);
    d[16] = static_cast<char>(fields[i].length);
    d[17] = static_cast<char>(fields[i].decimals);
    offset += static_cast<uint32_t>(fields[i].length);
  }
  header[32 + 32 * fields.size()] = 0x0D;
  return header;
}

}  // namespace benchratios
