// Start-up of the whole program, from its start to the browser window shown:
// zoppavarno runs on the demo database (the baseline) and on a copy of it
// grown to 100,000 containers ($BENCH_RECORDS), each time as a process of its
// own under QT_QPA_PLATFORM=offscreen with ZOPPAVARNO_QUIT_WHEN_SHOWN set, so
// that it ends once the browser has been painted. The two runs alternate,
// and the counters give the mean of each (demo_ms, large_ms) and their
// ratio; the list views draw only the rows shown, so it should stay small.
//
// The demo database is made by the program's own first start; the large one
// adds containers of the demo's types and materials to a copy of it. The
// program is the one built alongside, or $ZOPPAVARNO (to compare builds).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_ratios.h"
#include "xbase/session.h"

namespace {

namespace fs = std::filesystem;

struct Folders {
  std::string work, home, settings, demo, large;
  long containers = 0;
};

// The command line that starts the program on `db` and quits when the browser is shown.
std::string startCommand(const Folders& f, const std::string& db) {
  const char* program = std::getenv("ZOPPAVARNO");
  return "QT_QPA_PLATFORM=offscreen ZOPPAVARNO_QUIT_WHEN_SHOWN=1 " + benchratios::quote(program ? program : ZOPPAVARNO) + " --db " +
         benchratios::quote(db) + " --home " + benchratios::quote(f.home) + " --settings " +
         benchratios::quote(f.settings) + " 2>/dev/null";
}

// Appends containers to `db`'s `pots` until it holds `total` records. Codes
// run on from the highest, up to the 99,999 that the code field holds.
void growPots(const std::string& db, long total) {
  xbase::Session s;
  xbase::WorkArea& pots = s.use((fs::path(db) / "pots.dbf").string(), "pots");
  const long have = static_cast<long>(pots.reccount());
  for (long i = have + 1; i <= total; ++i)
    pots.append({{"potcd", xbase::Value(i < 99999 ? i : 99999L)},
                 {"potTypeNo", xbase::Value(1 + i % 6)},
                 {"matlcd", xbase::Value(i % 5)},
                 {"qty", xbase::Value(1 + i % 20)},
                 {"potde", xbase::Value("Container number " + std::to_string((i * 7919) % total))}});
}

const Folders& folders() {
  static const Folders f = [] {
    Folders out;
    out.work = benchratios::workDir("bench_startup");
    out.home = out.work + "/home";
    out.settings = out.work + "/settings.ini";
    out.demo = out.work + "/demo";
    out.large = out.work + "/large";
    out.containers = benchratios::recordCount(100000);
    if (!fs::exists(out.demo)) {   // the first start makes the demo database
      if (std::system(startCommand(out, out.demo).c_str()) != 0) std::fprintf(stderr, "first start failed\n");
    }
    if (!fs::exists(out.large)) {
      fs::copy(out.demo, out.large, fs::copy_options::recursive);
      growPots(out.large, out.containers);
    }
    std::printf("databases: %s (demo), %s (%ld containers)\n", out.demo.c_str(), out.large.c_str(), out.containers);
    return out;
  }();
  return f;
}

// Each iteration starts the program on the demo database and then on the
// large one, so that both see the same load on the machine.
void BM_Startup(benchmark::State& state) {
  const std::string demo = startCommand(folders(), folders().demo);
  const std::string large = startCommand(folders(), folders().large);
  auto run = [&state](const std::string& command) {
    const int status = std::system(command.c_str());
    if (status != 0) state.SkipWithError(("failed: " + command).c_str());
    return status;
  };
  benchratios::measurePair(state, [&] { return run(demo); }, [&] { return run(large); }, "large_ms", "demo_ms");
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  folders();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
