// The garden data library's lists and table opening, each as a ratio against a
// baseline measured in the same iteration:
//  - fillplts over 100,000 plants (every plant listed) against one read of the
//    same records in name order, the fields a list row uses;
//  - fillpltsSP over an area of 10,000 entries (one specimen each) against one
//    read of the area's gardens records with their plants and specimens;
//  - G6openfiles on a whole suite database against opening the same tables bare.
//
// Counters: read_ms (the baseline), <case>_ms, ratio = case / baseline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_ratios.h"
#include "g6common/g6openfiles.h"
#include "ga004p01/plant_lists.h"
#include "ga004p01/specimen_list.h"
#include "runtime/runtime.h"
#include "runtime/scripted_messages.h"
#include "schema/tables.h"
#include "xbase/expr.h"

namespace {

using xbase::Value;

const char* const kGenera[] = {"Rosa", "Salvia", "Acer", "Iris", "Malus", "Prunus", "Clematis", "Geranium"};

struct Database {
  explicit Database(const std::string& name) {
    dir = (std::filesystem::temp_directory_path() / ("bench_garden_" + name)).string();
    std::filesystem::remove_all(dir);
    schema::createMissingTables(dir + "/db", schema::Folder::Database);
    schema::createMissingTables(dir + "/home", schema::Folder::Current);
    for (const char* t : {"wsGApics", "wsPlpics"}) schema::createTable(dir + "/db", t);
    std::filesystem::current_path(dir + "/home");
    rt = std::make_unique<runtime::Runtime>(std::make_unique<runtime::ScriptedMessages>());
    rt->vars().set("fipath", dir + "/db/");
    rt->vars().set("initno", 999999999);
    rt->data().deleted = true;
  }
  ~Database() {
    rt.reset();
    std::filesystem::remove_all(dir);
  }
  xbase::WorkArea& use(const std::string& table) {
    xbase::Session& s = rt->data();
    return s.used(table) ? s.area(table) : s.use(schema::tablePath(dir + "/db", table), table);
  }
  void plants(int count) {
    xbase::WorkArea& p = use("plants");
    for (int i = 1; i <= count; ++i)
      p.append({{"plantno", Value(i)}, {"genuscd", Value(1 + i % 8)}, {"genus", Value(kGenera[i % 8])},
                {"species", Value("species" + std::to_string((i * 7919) % count))},
                {"colour", Value(i % 3 ? "Red" : "")}, {"collector", Value(i % 5 ? "" : "Collector")}});
  }
  std::string dir;
  std::unique_ptr<runtime::Runtime> rt;
};

double readPlants(xbase::WorkArea& plants) {
  double sum = 0;
  plants.setOrder("name");
  for (plants.goTop(); !plants.eof(); plants.skip())
    sum += plants.getNumber("plantno") + static_cast<double>(plants.getString("genus").size() +
                                                             plants.getString("species").size() +
                                                             plants.getString("colour").size() +
                                                             plants.getString("collector").size());
  return sum;
}

void BM_Fillplts(benchmark::State& state) {
  Database db("plts");
  db.plants(static_cast<int>(state.range(0)));
  xbase::WorkArea& plants = db.use("plants");
  benchratios::measurePair(
      state, [&] { return readPlants(plants); },
      [&] {
        ga004p01::fillplts(*db.rt, "");
        return db.rt->vars().array("plts").rows();
      },
      "fillplts_ms");
}
BENCHMARK(BM_Fillplts)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FillpltsSP(benchmark::State& state) {
  Database db("sp");
  const int entries = static_cast<int>(state.range(0));
  db.plants(entries);
  xbase::WorkArea& gardens = db.use("gardens");
  xbase::WorkArea& specimen = db.use("specimen");
  for (int i = 1; i <= entries; ++i) {
    gardens.append({{"grno", Value(3)}, {"gnareacd", Value(20)}, {"plantno", Value(i)}});
    specimen.append({{"plantno", Value(i)}, {"specimenno", Value(1)}, {"grno", Value(3)}, {"gnareacd", Value(20)},
                     {"smnsqty", Value(2)}, {"cost", Value(4)}, {"costqty", Value(1)}, {"gardref", Value("G")}});
  }
  runtime::Array gr(1, 3), area(1, 5);
  gr.at(1, 2) = Value(3);
  area.at(1, 2) = Value(20);
  db.rt->vars().setArray("gr", gr);
  db.rt->vars().setArray("area", area);
  db.rt->vars().set("costorsell", "C");
  xbase::WorkArea& plants = db.use("plants");
  auto read = [&] {
    double sum = 0;
    gardens.setOrder("grxacd");
    plants.setOrder("plantno");
    specimen.setOrder("PNOxSNO");
    gardens.seek(Value(xbase::formatStr(3, 10) + xbase::formatStr(20, 10)));
    for (; !gardens.eof() && gardens.getNumber("gnareacd") == 20; gardens.skip()) {
      plants.seek(gardens.get("plantno"));
      specimen.seek(Value(xbase::formatStr(gardens.getNumber("plantno"), 10)));
      sum += static_cast<double>(plants.getString("genus").size() + plants.getString("species").size()) +
             specimen.getNumber("cost") + specimen.getNumber("smnsqty");
    }
    return sum;
  };
  benchratios::measurePair(
      state, read,
      [&] {
        ga004p01::fillpltsSP(*db.rt, 1, 1);
        return db.rt->vars().array("plts").rows();
      },
      "fillpltsSP_ms");
}
BENCHMARK(BM_FillpltsSP)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_G6openfiles(benchmark::State& state) {
  Database db("open");
  db.plants(1000);
  auto bare = [&] {
    db.rt->data().closeAll();
    int opened = 0;
    for (const schema::TableDef* def : schema::databaseTables()) {
      if (def->madeOnUse || def->name == "parametr" || def->name == "sebits") continue;
      if (!schema::tableExists(db.dir + "/db", def->name)) continue;
      db.use(def->name);
      ++opened;
    }
    db.rt->data().use(schema::tablePath("", "parametr"), "parametr");
    db.rt->data().use(schema::tablePath("", "clipbord"), "clipbord");
    return opened;
  };
  g6common::G6openfiles(*db.rt);  // makes clipbord in the current folder
  benchratios::measurePair(
      state, bare,
      [&] {
        db.rt->data().closeAll();
        g6common::G6openfiles(*db.rt);
        return 0;
      },
      "G6openfiles_ms");
}
BENCHMARK(BM_G6openfiles)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
