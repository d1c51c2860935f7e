// Stepping through the container list while the photo panel shows each
// container's photo, a 6000 x 4000 JPEG (made here), as a ratio against one
// full-size decode of the same file timed in the same iteration. With 4 photos
// the panel's last pictures are kept and come back at once; with 8 (more than
// it keeps) every selection decodes, at the size shown. "naive" decodes the
// whole picture and scales it down, as a panel without either would.
//
// Counters: decode_ms (the baseline), select_ms, ratio = select / decode
// (the goal is below 0.5).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QListView>
#include <filesystem>
#include <memory>

#include "bench_ratios.h"
#include "platform/drive_map.h"
#include "runtime/runtime.h"
#include "runtime/scripted_dialogs.h"
#include "runtime/scripted_messages.h"
#include "schema/tables.h"
#include "screens/ga628s01.h"

namespace {

namespace fs = std::filesystem;
using xbase::Value;

// A database of `count` containers, each with its own copy of one large JPEG.
struct PhotoDatabase {
  explicit PhotoDatabase(int count) {
    dir = benchratios::workDir("bench_photos");
    db = dir + "/db";
    home = dir + "/home";
    photos = dir + "/photos";
    for (const std::string& d : {db, home, photos}) fs::create_directories(d);
    schema::createMissingTables(db, schema::Folder::Database);
    schema::createMissingTables(home, schema::Folder::Current);
    const std::string first = photos + "/PHOTO1.JPG";
    if (!fs::exists(first)) {
      QImage image(6000, 4000, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x * y) % 256);
      }
      image.save(QString::fromStdString(first), "JPG", 90);
    }
    for (int i = 2; i <= count; ++i) {
      const std::string copy = photos + "/PHOTO" + std::to_string(i) + ".JPG";
      if (!fs::exists(copy)) fs::copy_file(first, copy);
    }
    fullFile = QString::fromStdString(first);
    QDir::setCurrent(QString::fromStdString(home));
    rt = std::make_unique<runtime::Runtime>(std::make_unique<runtime::ScriptedMessages>());
    rt->setDialogs(std::make_unique<runtime::ScriptedDialogs>());
    runtime::Variables& v = rt->vars();
    v.set("fipath", Value(db + "/"));
    v.set("datefmt", Value("BRITISH"));
    v.set("tutison", Value(false));
    xbase::Session& s = rt->data();
    xbase::WorkArea& log = s.use(schema::tablePath(home, "proglog"), "proglog");
    log.append({{"progname", Value("GA628")}, {"fversion", Value(6)}, {"okversion", Value(6)}});
    s.use(schema::tablePath(db, "potTypes"), "potTypes").append({{"potTypeNo", Value(1)}, {"potTypeDe", Value("Pot")}});
    s.use(schema::tablePath(db, "paths"), "paths")
        .append({{"pathcd", Value(1)},
                 {"picpath", Value(*platform::toWindows(platform::defaultDriveMap(), photos, true))},
                 {"pathP", Value(true)}});
    xbase::WorkArea& pots = s.use(schema::tablePath(db, "pots"), "pots");
    for (int i = 1; i <= count; ++i)
      pots.append({{"potcd", Value(i)}, {"potTypeNo", Value(1)}, {"potde", Value("Pot " + std::to_string(100 + i))},
                   {"qty", Value(1)}, {"picpathcd", Value(1)}, {"picfname", Value("photo" + std::to_string(i))},
                   {"picftype", Value("jpg")}});
    s.closeAll();
    browser = std::make_unique<screens::GA628S01>(*rt);
    browser->start();
    list = browser->findChild<QListView*>("BMindx");
  }
  ~PhotoDatabase() {
    browser.reset();
    rt.reset();
    if (!std::getenv("BENCH_DIR")) fs::remove_all(dir);
  }
  std::string dir, db, home, photos;
  QString fullFile;
  std::unique_ptr<runtime::Runtime> rt;
  std::unique_ptr<screens::GA628S01> browser;
  QListView* list = nullptr;
};

void BM_SelectRowWithPhoto(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PhotoDatabase db(count);
  int row = 0;
  benchratios::measurePair(
      state, [&] { return QImage(db.fullFile).width(); },
      [&] {
        row = (row + 1) % count;
        db.list->setCurrentIndex(db.list->model()->index(row, 0));
        return row;
      },
      "select_ms", "decode_ms");
}
BENCHMARK(BM_SelectRowWithPhoto)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(16);

void BM_NaiveShow(benchmark::State& state) {
  PhotoDatabase db(1);
  benchratios::measurePair(
      state, [&] { return QImage(db.fullFile).width(); },
      [&] { return QImage(db.fullFile).scaled(280, 210, Qt::KeepAspectRatio, Qt::SmoothTransformation).width(); },
      "naive_ms", "decode_ms");
}
BENCHMARK(BM_NaiveShow)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
