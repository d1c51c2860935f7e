// Building the browser's container list (fillbm) over 10,000 and 100,000
// containers, as a ratio against reading the same records once in record
// order. The type and material names come from one read of those tables (by
// seek, with a cache, when one is larger than the containers table), so the
// ratio must stay about the same as the table grows (the build is linear).
//
// Counters: read_ms (the baseline), fillbm_ms, ratio = fillbm / read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_ratios.h"
#include "containers/pick_lists.h"
#include "runtime/runtime.h"
#include "runtime/scripted_messages.h"
#include "schema/tables.h"

namespace {

struct Database {
  explicit Database(int pots) {
    dir = (std::filesystem::temp_directory_path() / ("bench_pots_" + std::to_string(pots))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* t : {"pots", "potTypes", "material"}) schema::createTable(dir, t);
    rt = std::make_unique<runtime::Runtime>(std::make_unique<runtime::ScriptedMessages>());
    xbase::Session& s = rt->data();
    for (const char* t : {"pots", "potTypes", "material"}) s.use(schema::tablePath(dir, t), t);
    s.deleted = true;
    for (int i = 1; i <= 60; ++i)
      s.area("potTypes").append({{"potTypeNo", xbase::Value(i)}, {"potTypeDe", xbase::Value("Type " + std::to_string(i))}});
    for (int i = 1; i <= 25; ++i)
      s.area("material").append({{"matlcd", xbase::Value(i)}, {"material", xbase::Value("Material " + std::to_string(i))}});
    xbase::WorkArea& p = s.area("pots");
    for (int i = 1; i <= pots; ++i)
      p.append({{"potcd", xbase::Value(i)},
                {"potTypeNo", xbase::Value(1 + (i * 7) % 60)},
                {"matlcd", xbase::Value((i * 3) % 26)},
                {"qty", xbase::Value(1 + i % 20)},
                {"potde", xbase::Value("Container number " + std::to_string((i * 7919) % pots))}});
  }
  ~Database() {
    rt.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<runtime::Runtime> rt;
};

// The baseline: every record read once in record order, the fields fillbm reads.
double readOnce(xbase::WorkArea& pots) {
  double sum = 0;
  pots.setOrder("");
  for (pots.goTop(); !pots.eof(); pots.skip())
    sum += pots.getNumber("potTypeNo") + pots.getNumber("matlcd") + pots.getNumber("qty") + pots.getNumber("potcd") +
           static_cast<double>(pots.getString("potde").size());
  return sum;
}

void BM_ContainerList(benchmark::State& state) {
  Database db(static_cast<int>(state.range(0)));
  benchratios::measurePair(
      state, [&] { return readOnce(db.rt->data().area("pots")); },
      [&] { return containers::fillBm(*db.rt, {}, containers::BmOrder::TypeAlpha); }, "fillbm_ms");
}
BENCHMARK(BM_ContainerList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
