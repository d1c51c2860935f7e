// The container history list HST; see history.h.
#include "containers/history.h"

#include <cmath>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "containers/table_scope.h"
#include "containers/field_text.h"
#include "containers/flat_key_map.h"
#include "containers/hst_rows.h"
#include "containers/pick_lists.h"
#include "ga004p01/list_namer.h"
#include "ga004p01/plnames.h"
#include "ga004p01/plnames_seek.h"
#include "xbase/table_file.h"
#include "xbase/text_case.h"

namespace containers {
namespace {

// The specimen line in `line`: two blanks, the trimmed description, " : "
// and the garden reference as stored.
void specimenLine(std::string& line, std::string_view specimende, std::string_view gardref) {
  line.clear();
  line.append("  ").append(specimende).append(" : ").append(gardref);
}

// Finds a specimen (not deleted) by plant and specimen number, as a seek in
// the order PNOxSNO finds it: by seek when few are to be asked for; when they
// are many for the size of the table (a container with a long history), from
// a map made by one read of the whole table in record order, which costs
// about as much as a few dozen seeks. Either way the first record of a number
// pair in index order is the one found: the lowest record number.
class SpecimenFinder {
 public:
  // Views: into the finder's own copy once the table was read whole, else
  // into the record `specimen` stands on (valid until it moves).
  struct Found {
    std::string_view specimende;   // trimmed
    std::string_view gardref;      // as stored
  };

  // `asks`: how many specimens will be asked for.
  SpecimenFinder(xbase::WorkArea& specimen, size_t asks)
      : specimen_(specimen),
        fPlant_(specimen.fieldIndex("plantno")),
        fSpecimen_(specimen.fieldIndex("specimenno")),
        fSpecimende_(specimen.fieldIndex("specimende")),
        fGardref_(specimen.fieldIndex("gardref")) {
    if (asks * kSeeksPerRead >= specimen_.reccount()) readAll();
  }

  std::optional<Found> find(long long plantno, long long specimenno) {
    if (mapped_) {
      const Texts* t = found_.find(pairKey(plantno, specimenno));
      if (!t) return std::nullopt;
      const std::string_view all(texts_);
      return Found{all.substr(t->at, t->specimende), all.substr(t->at + t->specimende, t->gardref)};
    }
    if (!specimen_.seek(xbase::Value(str10(plantno).append(str10(specimenno))))) return std::nullopt;
    return Found{xbase::trimRight(specimen_.text(fSpecimende_)), specimen_.text(fGardref_)};
  }

 private:
  // The table is read whole when one specimen is asked for every this many
  // of its records: reading a record in bulk costs about that share of a seek.
  static constexpr size_t kSeeksPerRead = 64;

  // Where a specimen's two texts stand in `texts_`, one after the other.
  struct Texts {
    uint32_t at, specimende, gardref;
  };

  static uint64_t pairKey(long long plantno, long long specimenno) {
    return static_cast<uint64_t>(plantno) << 32 | static_cast<uint32_t>(specimenno);
  }
  void readAll() {
    xbase::TableFile& file = specimen_.file();
    found_ = FlatKeyMap<Texts>(specimen_.reccount());
    file.forEachRecord([&](uint32_t, const std::string& record) {
      if (xbase::TableFile::isDeleted(record)) return true;
      const uint64_t key = pairKey(std::llround(file.numberOf(record, fPlant_)),
                                   std::llround(file.numberOf(record, fSpecimen_)));
      const auto [texts, added] = found_.tryEmplace(key);
      if (!added) return true;   // the lowest record number stays
      const std::string_view specimende = xbase::trimRight(file.textOf(record, fSpecimende_));
      const std::string_view gardref = file.textOf(record, fGardref_);
      *texts = {static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(specimende.size()),
                    static_cast<uint32_t>(gardref.size())};
      texts_.append(specimende).append(gardref);
      return true;
    });
    mapped_ = true;
  }

  xbase::WorkArea& specimen_;
  const int fPlant_, fSpecimen_, fSpecimende_, fGardref_;
  bool mapped_ = false;
  FlatKeyMap<Texts> found_;
  std::string texts_;   // every specimen's texts, read once
};

// One event of the container: what its block of rows shows.
struct Event {
  uint32_t recno;
  long long plantno, specimenno;
  xbase::Date eventdt, outdate;
};

// The display names of plants by number for one build: each plant is found
// in `plants` once and named by the list namer, which gives getPlname's names
// with each lookup made once. The plants the build may ask for are known
// before it starts; while they are few for the size of the table each is
// found by seek when first asked for, else all of them are named in one read
// of the whole table in record order (the lowest live record of each number:
// the one a seek finds). The lookup tables a plant's name needs are opened
// from the database folder when closed, as getPlname opens them, and closed
// again at the end. finish() names the plant first asked for last once more
// by getPlname, for the plant-field variables getPlname writes.
class PlantNames {
 public:
  // `wanted`: the events whose plants the build may ask for.
  PlantNames(runtime::Runtime& rt, xbase::WorkArea& plants, const std::vector<Event>& wanted)
      : rt_(rt), plants_(plants), namer_(rt, plants), fPlant_(plants.fieldIndex("plantno")),
        fGenus_(plants.fieldIndex("genus")), fSspcode_(plants.fieldIndex("sspcode")) {
    for (const Event& e : wanted) at_.tryEmplace(static_cast<uint64_t>(e.plantno));
    if (at_.size() * kSeeksPerRead >= plants_.reccount()) nameAll();
  }

  const std::string& of(long long plantno) {
    auto [plant, added] = at_.tryEmplace(static_cast<uint64_t>(plantno));
    if (!plant->asked) {
      plant->asked = true;
      if (added || !named_) seekAndName(*plant, plantno);
      if (plant->recno != 0) lastNamed_ = plant->recno;
    }
    return names_[plant->name];
  }

  // Leaves `plants` selected and on the plant named last, when there is one.
  void finish() {
    if (lastNamed_ == 0) return;
    if (plants_.eof() || plants_.recno() != lastNamed_) plants_.go(lastNamed_);
    rt_.data().select(plants_.alias());
    ga004p01::getPlname(rt_, false, false, false, false, false, false, false);
  }

 private:
  // The table is read whole when one plant is wanted for every this many of
  // its records: a seek costs more than that many records read in bulk.
  static constexpr size_t kSeeksPerRead = 16;

  struct Plant {
    uint32_t name = 0;    // its place in names_
    uint32_t recno = 0;   // 0: not in the table
    bool asked = false;
  };

  void seekAndName(Plant& plant, long long plantno) {
    plant.name = static_cast<uint32_t>(names_.size());
    if (!plants_.seek(xbase::Value(plantno))) {
      names_.emplace_back(kNoPlant);
      return;
    }
    openLookups([&](int field) { return plants_.text(field); });
    plant.recno = plants_.recno();
    names_.push_back(namer_.display(ga004p01::NameOptions{}));
  }
  // Every wanted plant named from one read of the table; "not found" for
  // those it lacks.
  void nameAll() {
    names_.emplace_back(kNoPlant);   // place 0
    xbase::TableFile& file = plants_.file();
    file.forEachRecord([&](uint32_t recno, const std::string& record) {
      if (xbase::TableFile::isDeleted(record)) return true;
      Plant* plant = at_.find(static_cast<uint64_t>(std::llround(file.numberOf(record, fPlant_))));
      if (!plant || plant->recno != 0) return true;   // not wanted, or the lowest record number stays
      openLookups([&](int field) { return file.textOf(record, field); });
      plant->recno = recno;
      plant->name = static_cast<uint32_t>(names_.size());
      names_.push_back(namer_.display(ga004p01::NameOptions{}, record));
      return true;
    });
    named_ = true;
  }

  // A plant with a genus is looked up in gendata and specdata, one with a
  // rank code too in ssptypes; `text(field)` reads the plant's record.
  template <class Text>
  void openLookups(const Text& text) {
    const auto blank = [&](int field) {
      return field < 0 || text(field).find_first_not_of(' ') == std::string_view::npos;
    };
    if (blank(fGenus_)) return;
    if (!gendata_) {
      gendata_.emplace(rt_, "gendata");
      specdata_.emplace(rt_, "specdata");
    }
    if (!ssptypes_ && !blank(fSspcode_)) ssptypes_.emplace(rt_, "ssptypes");
  }

  runtime::Runtime& rt_;
  xbase::WorkArea& plants_;
  ga004p01::ListNamer namer_;
  const int fPlant_, fGenus_, fSspcode_;
  bool named_ = false;   // every wanted plant named by nameAll
  std::optional<ga004p01::DatabaseTable> gendata_, specdata_, ssptypes_;
  FlatKeyMap<Plant> at_;            // by plant number
  std::deque<std::string> names_;   // grows without moving the names given out
  uint32_t lastNamed_ = 0;
};

// The container's events in the order `potcd` (the order they were
// recorded). The order holds a container's events by record number, so once
// the walk in the index has met one event for every kWalkPerRead records of
// the table (a long history), the rest are the records after the last one
// walked that hold the container's code: they are read in one pass in record
// order, which costs a fraction of an index step each. At worst (no event
// after the switch) that pass costs about as much as the walk before it.
std::vector<Event> eventsOf(xbase::WorkArea& events, long long potcd) {
  constexpr size_t kWalkPerRead = 8;
  const int fPotcd = events.fieldIndex("potcd"), fPlant = events.fieldIndex("plantno");
  const int fSpecimen = events.fieldIndex("specimenno"), fEventdt = events.fieldIndex("eventdt");
  const int fOutdate = events.fieldIndex("outdate");
  std::vector<Event> out;
  if (!events.seek(xbase::Value(potcd))) return out;
  const size_t records = events.reccount();
  for (; !events.eof() && std::llround(events.number(fPotcd)) == potcd; events.skip()) {
    out.push_back({events.recno(), std::llround(events.number(fPlant)), std::llround(events.number(fSpecimen)),
                   dateOf(events.get(fEventdt)), dateOf(events.get(fOutdate))});
    if (out.size() * kWalkPerRead >= records) break;
  }
  if (out.empty() || out.size() * kWalkPerRead < records) return out;   // the walk met the container's end

  xbase::TableFile& file = events.file();
  using xbase::TableFile;
  const uint32_t last = out.back().recno;
  if (records > last) out.reserve(out.size() + (records - last));   // at most every record after the last walked
  xbase::Value eventdt, outdate;
  file.forEachRecord(
      [&](uint32_t recno, const std::string& record) {
        if (TableFile::isDeleted(record) || std::llround(file.numberOf(record, fPotcd)) != potcd) return true;
        file.decodeInto(record, fEventdt, TableFile::MemoRead::Ahead, eventdt);
        file.decodeInto(record, fOutdate, TableFile::MemoRead::Ahead, outdate);
        out.push_back({recno, std::llround(file.numberOf(record, fPlant)),
                       std::llround(file.numberOf(record, fSpecimen)), dateOf(eventdt), dateOf(outdate)});
        return true;
      },
      last + 1);
  return out;
}

// DTOC and DTOS of the dates of one build, each date formatted once: a long
// history has many events on the same days.
class DateTexts {
 public:
  struct Texts {
    std::string dtoc, dtos;
  };
  explicit DateTexts(xbase::DateFormat format) : format_(format) {}
  const Texts& of(xbase::Date date) {
    auto [at, added] = at_.tryEmplace(static_cast<uint32_t>(date.jdn()));
    if (added) {
      *at = static_cast<uint32_t>(texts_.size());
      texts_.push_back({xbase::formatDate(date, format_), date.dtos()});
    }
    return texts_[*at];
  }

 private:
  xbase::DateFormat format_;
  FlatKeyMap<uint32_t> at_;   // the day number's place in texts_
  std::deque<Texts> texts_;   // grows without moving the texts given out
};

// The date line from the texts of its two dates, "From " from " to " to, in `line`.
std::string& dateLine(std::string& line, std::string_view from, std::string_view to) {
  line.clear();
  return line.append("From ").append(from).append(" to ").append(to);
}

// The sort key of the first line of the event numbered `counter`, in `key`:
// STR(counter,10), DTOS(eventdt) and "1". The other lines of the event have
// the same key with another last character.
void firstKey(std::string& key, long long counter, std::string_view dtos) {
  key = str10(counter);
  key.append(dtos).append(1, '1');
}

}  // namespace

runtime::Array noHistory() {
  runtime::Array hst(1, 3);
  hst.at(1, 1) = xbase::Value(kNoHistory);
  hst.at(1, 2) = xbase::Value(kInitNo);
  hst.at(1, 3) = xbase::Value("");
  return hst;
}

std::string historyDateLine(xbase::Date eventdt, xbase::Date outdate, xbase::DateFormat format) {
  std::string line;
  return dateLine(line, xbase::formatDate(eventdt, format), outdate.empty() ? "NOW" : xbase::formatDate(outdate, format));
}

runtime::Array fillHistory(runtime::Runtime& rt) {
  xbase::Session& data = rt.data();
  const xbase::DateFormat format = data.dateFormat;
  DeletedSetting hidden(data, true);
  xbase::WorkArea& pots = data.area("pots");
  xbase::WorkArea& events = data.area("spevents");
  xbase::WorkArea& specimen = data.area("specimen");
  xbase::WorkArea& plants = data.area("plants");

  events.setOrder("potcd");
  specimen.setOrder("PNOxSNO");
  plants.setOrder("plantno");
  specimen.clearRelations();
  if (pots.eof()) return noHistory();   // no container to show
  const std::vector<Event> history = eventsOf(events, pots.get("potcd").asInt());
  if (history.empty()) return noHistory();
  const std::string separator(60, '-');

  // The specimen's plant is the event's plant (the specimen is found by both
  // numbers), so one display name serves every event of a plant.
  PlantNames plantNames(rt, plants, history);
  // The rows come out in the order of their keys (the event counter leads
  // the key and the line number ends it), so they need no sort.
  SpecimenFinder specimens(specimen, history.size());
  DateTexts dates(format);
  HstCells rows;
  rows.reserveRows(history.size() * 4);
  long long counter = 0;
  std::string key, line;   // reused from event to event
  for (const Event& e : history) {
    const DateTexts::Texts& in = dates.of(e.eventdt);
    firstKey(key, ++counter, in.dtos);
    const std::string_view out = e.outdate.empty() ? std::string_view("NOW") : dates.of(e.outdate).dtoc;
    rows.add(std::string_view(dateLine(line, in.dtoc, out)), e.recno, key);
    key.back() = '2';
    if (const auto found = specimens.find(e.plantno, e.specimenno)) {
      // The specimen line first: its texts may be views of the specimen record.
      const bool described = !found->specimende.empty() || !xbase::trimRight(found->gardref).empty();
      if (described) specimenLine(line, found->specimende, found->gardref);
      rows.add(std::string_view(plantNames.of(e.plantno)), e.recno, key);
      key.back() = '3';
      if (described) rows.add(std::string_view(line), e.recno, key);
    } else {
      rows.add(std::string_view(kNoSpecimen), e.recno, key);
    }
    key.back() = '4';
    rows.add(std::string_view(separator), e.recno, key);
  }
  plantNames.finish();
  return rows.take();
}

}  // namespace containers
