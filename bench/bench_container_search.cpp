// The browser's finder over 100,000 containers and 1,000,000 events: each
// keystroke's narrowing of the container list (search words, the free filter)
// as a ratio against building the list once (fillbm), and counting the
// occupancy (one pass over the events through the potcd order) against the
// same baseline.
//
// Counters: fillbm_ms (the baseline), narrow_ms or occupancy_ms, ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_ratios.h"
#include "containers/occupancy.h"
#include "containers/pick_lists.h"
#include "containers/pot_search.h"
#include "runtime/runtime.h"
#include "runtime/scripted_messages.h"
#include "schema/tables.h"

namespace {

constexpr int kPots = 100000;
constexpr int kEvents = 1000000;
const xbase::Date kToday = xbase::Date::fromYmd(2025, 6, 1);

struct Database {
  Database() {
    dir = benchratios::workDir("bench_search");
    const bool made = std::filesystem::exists(schema::tablePath(dir, "spevents"));
    if (!made)
      for (const char* t : {"pots", "potTypes", "material", "spevents"}) schema::createTable(dir, t);
    rt = std::make_unique<runtime::Runtime>(std::make_unique<runtime::ScriptedMessages>());
    rt->vars().set("fipath", xbase::Value(dir + "/"));
    xbase::Session& s = rt->data();
    for (const char* t : {"pots", "potTypes", "material", "spevents"}) s.use(schema::tablePath(dir, t), t);
    s.deleted = true;
    if (made) return;
    for (int i = 1; i <= 60; ++i)
      s.area("potTypes").append({{"potTypeNo", xbase::Value(i)}, {"potTypeDe", xbase::Value("Type " + std::to_string(i))}});
    for (int i = 1; i <= 25; ++i)
      s.area("material").append({{"matlcd", xbase::Value(i)}, {"material", xbase::Value("Mat\xE9riau " + std::to_string(i))}});
    xbase::WorkArea& p = s.area("pots");
    for (int i = 1; i <= kPots; ++i)
      p.append({{"potcd", xbase::Value(i % 99999 + 1)},
                {"potTypeNo", xbase::Value(1 + (i * 7) % 60)},
                {"matlcd", xbase::Value((i * 3) % 26)},
                {"qty", xbase::Value(1 + i % 20)},
                {"colour", xbase::Value(i % 2 ? "Terracotta" : "Bleu")},
                {"potde", xbase::Value("Container number " + std::to_string((i * 7919) % kPots))}});
    xbase::WorkArea& e = s.area("spevents");
    for (int i = 1; i <= kEvents; ++i)
      e.append({{"eventno", xbase::Value(i)},
                {"potcd", xbase::Value((i * 31) % 99999 + 1)},
                {"eventdt", xbase::Value(kToday.addDays(-(i % 900)))},
                {"outdate", xbase::Value(i % 3 ? kToday.addDays(-(i % 900) + 200) : xbase::Date{})}});
  }
  ~Database() {
    rt.reset();
    if (!std::getenv("BENCH_DIR")) std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<runtime::Runtime> rt;
};

Database& database() {
  static Database db;
  return db;
}

runtime::Array buildOnce() { return containers::fillBm(*database().rt, {}, containers::BmOrder::TypeAlpha); }

// One keystroke of typing `typed` (its length given by the benchmark's
// argument), with the free filter on or off.
void BM_NarrowPerKeystroke(benchmark::State& state) {
  Database& db = database();
  const runtime::Array full = buildOnce();
  const containers::LotFacts facts = containers::lotFacts(*db.rt);
  const containers::Occupancy occupancy = containers::occupancyOn(*db.rt, kToday);
  const std::string typed = std::string("terracotta number 12").substr(0, static_cast<size_t>(state.range(0)));
  const bool onlyFree = state.range(1) != 0;
  benchratios::measurePair(
      state, buildOnce, [&] { return containers::narrowBm(full, facts, occupancy, {typed, onlyFree}); },
      "narrow_ms", "fillbm_ms");
}
BENCHMARK(BM_NarrowPerKeystroke)
    ->Args({1, 0})->Args({1, 1})->Args({10, 0})->Args({20, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// Counting the occupancy and reading the search words, against the same baseline.
void BM_OccupancyAndFacts(benchmark::State& state) {
  Database& db = database();
  benchratios::measurePair(
      state, buildOnce,
      [&] {
        return std::make_pair(containers::occupancyOn(*db.rt, kToday).inUse(1), containers::lotFacts(*db.rt).byRecno.size());
      },
      "occupancy_ms", "fillbm_ms");
}
BENCHMARK(BM_OccupancyAndFacts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
