// addFromMaster: the match key, the colour questions, gathering values by
// field name, the genus, species, family and plant-group rules, the new codes
// and the writes that a failure undoes.
#include "g6common/master_plants.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "g6common/photo_folders.h"
#include "gaprocs/errtraps.h"
#include "gaprocs/table_use.h"
#include "xbase/error.h"
#include "xbase/text_case.h"

namespace g6common {
namespace {

using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;
using xbase::Value;

// Takes one plant from the open master tables into the user's database, or finds it among the
// user's plants, and leaves the outcome in the cursor `wfG6NuPlant`. The search runs first, by
// name, collector and colour; when it yields no plant, or the user wants a new one, the master's
// records are gathered into one map of values by field name. That gathering relies on the check
// before it, which moves the master tables to the records that belong together. Genus, species and
// family codes are not carried over but looked up or newly numbered in the user's tables while
// their append locks are held.
constexpr const char* kCr = "\r";

std::string fipath(runtime::Runtime& rt) { return rt.vars().str("fipath"); }
std::string upperTrim(const std::string& s) { return xbase::upperText(alltrim(s)); }

// Replaces any earlier result with one blank record, so the caller finds a record to read even
// when the copy stops early.
xbase::WorkArea& newResult(runtime::Runtime& rt) {
  rt.data().close("wfG6NuPlant");
  xbase::WorkArea& out = rt.data().createCursor("wfG6NuPlant", {{"nuplantno", 'N', 6}, {"myrecnum", 'N', 7},
                                                                {"myormaster", 'C', 2}, {"cancelled", 'L', 1}});
  out.appendBlank();
  return out;
}

// Says "MY" for an added plant as well as a found one, because the number and record always refer
// to the user's table by then.
void setResult(runtime::Runtime& rt, double plantno, uint32_t recno) {
  rt.data().area("wfG6NuPlant").replace(
      {{"nuplantno", Value(plantno)}, {"myrecnum", Value(recno)}, {"myormaster", Value("MY")}});
}

// The text at the width of the user's field (the match key keeps full widths).
std::string atWidth(const xbase::WorkArea& table, const std::string& name, const std::string& text) {
  // A field the table lacks has no width to go by, so the text passes through unchanged.
  const int i = table.fieldIndex(name);
  const size_t width = i < 0 ? text.size() : static_cast<size_t>(table.fields()[i].width);
  std::string out = text.substr(0, std::min(width, text.size()));
  // Padding marks where the name ends: "ROSA" filled with blanks to the field width cannot match
  // the start of a longer genus such as "ROSALIA".
  out.resize(width, ' ');
  return out;
}

// Both sides of a comparison are cut and padded to the widths of the user's table, so a master
// field of another width still gives a comparable key. The parts must stay in this order, as the
// result is sought under the order "name".
std::string nameKey(const xbase::WorkArea& plants, const std::string& genus, const std::string& species,
                    const std::string& subspecies, const std::string& cultivar) {
  return xbase::upperText(atWidth(plants, "genus", genus) + atWidth(plants, "species", species) +
                          atWidth(plants, "subspecies", subspecies) + atWidth(plants, "cultivar", cultivar));
}

std::string properCase(const std::string& text) {
  std::string out = text;
  bool start = true;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    // Only a blank starts a new word: "DEEP RED" becomes "Deep Red", but "RED-PINK" becomes
    // "Red-pink".
    start = c == ' ';
  }
  return out;
}

// Callers test for Yes alone, so every other answer counts as a refusal.
MsgAnswer ask(runtime::Runtime& rt, const std::string& text) {
  return rt.messages().show(text, "Confirmation required", MsgIcon::Stop, MsgButtons::YesNo, 2);
}

// Found allows the "Found in MY database" notice; FoundQuietly gives the same result without it,
// because the user has just answered a question about that plant. None and AddNew both lead to
// adding.
enum class Match { None, Found, FoundQuietly, AddNew, Cancelled };

// Step through the user's plants of the same name and settle the colour with the user.
Match findInMyDatabase(runtime::Runtime& rt, xbase::WorkArea& plants, const xbase::WorkArea& mplants) {
  // The key comes from the record `mplants` stands on at this moment; nothing here looks the plant
  // up by number.
  const std::string key = nameKey(plants, mplants.getString("genus"), mplants.getString("species"),
                                  mplants.getString("subspecies"), mplants.getString("cultivar"));
  const std::string collector = upperTrim(mplants.getString("collector"));
  const std::string masterColour = upperTrim(mplants.getString("colour"));
  plants.setOrder("name");
  if (!plants.seek(Value(key))) return Match::None;
  for (; !plants.eof(); plants.skip()) {
    // Records of one name lie together in this order, so the first different key ends the search.
    if (nameKey(plants, plants.getString("genus"), plants.getString("species"), plants.getString("subspecies"),
                plants.getString("cultivar")) != key)
      return Match::None;
    // The user's collector need only begin with the master's: "SMITH" accepts "SMITH 12", and a
    // blank master collector accepts every record.
    if (upperTrim(plants.getString("collector")).rfind(collector, 0) != 0) continue;
    const std::string myColour = upperTrim(plants.getString("colour"));
    const std::string shownMaster = alltrim(mplants.getString("colour"));
    // Past this line the master has a colour and it differs from the user's, which is what the
    // questions below take for granted.
    if (myColour == masterColour || masterColour.empty()) return Match::Found;
    const std::string found = std::string("Found in my database") + kCr + kCr + "Colour in MASTER database: " + shownMaster;
    if (myColour.empty()) {
      if (ask(rt, found + kCr + "Colour is blank in MY database: " + kCr + kCr + "Change to this colour in MY database?") ==
          MsgAnswer::Yes)
        plants.replace("colour", mplants.get("colour"));
      return Match::FoundQuietly;
    }
    if (ask(rt, found + kCr + "Colour in MY database: " + alltrim(plants.getString("colour")) + kCr + kCr +
                    "Use MY plant anyway?") == MsgAnswer::Yes)
      return Match::FoundQuietly;
    // Reached only after the user refused the existing plant; refusing this too means cancelling.
    if (ask(rt, "NEW Colour: " + properCase(shownMaster) + kCr + kCr +
                    "Add a NEW plant to MY database with this new colour?" + kCr +
                    "(and use the NEW plant when added)") == MsgAnswer::Yes)
      return Match::AddNew;
    return Match::Cancelled;
  }
  return Match::None;
}

// Values gathered by field name (upper case), a later record overriding an earlier one.
using Values = std::map<std::string, Value>;

// Call order decides which value survives when tables share a field name, since each call
// overwrites what an earlier one stored.
void gather(Values& into, const xbase::WorkArea& from) {
  for (const xbase::FieldInfo& f : from.fields()) into[f.name] = from.get(f.name);
}

// The size fields as the record `from` holds them; a field it lacks stays blank.
Values withSizesOf(Values values, const xbase::WorkArea& from) {
  // Works on its own copy of the values, so the caller's map keeps its sizes. Erasing matters:
  // without it a size gathered from another record would slip into the new row.
  for (const char* name : kSizeFields) {
    const std::string upper = xbase::upperText(name);
    if (from.hasField(name))
      values[upper] = from.get(name);
    else
      values.erase(upper);
  }
  return values;
}

// The values for a record of `table`: only the fields it has.
std::vector<std::pair<std::string, Value>> rowFor(const xbase::WorkArea& table, const Values& values) {
  std::vector<std::pair<std::string, Value>> row;
  for (const xbase::FieldInfo& f : table.fields()) {
    auto it = values.find(f.name);
    if (it != values.end()) row.emplace_back(f.name, it->second);
  }
  return row;
}

// The number is right-aligned in three places behind the first letter: "I" with 7 gives "I  7",
// and "I" with 215 gives "I215".
std::string familyCode(const std::string& ucode, double famno) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%3d", static_cast<int>(famno));
  return alltrim(ucode).substr(0, 1) + digits;
}

// Gives 0 for an empty table, so adding 1 starts the numbering at 1. It moves the table's record
// pointer and leaves `order` selected.
double highest(xbase::WorkArea& table, const std::string& order, const std::string& fieldName) {
  table.setOrder(order);
  table.goBottom();
  return table.eof() ? 0 : table.getNumber(fieldName);
}

// Besides checking, this leaves `mplants`, `mgendata` and `mspecdata` on the records for the
// plant, and the gathering afterwards reads exactly those. It must therefore run first, with no
// pointer moved in between.
bool masterRecordsFound(runtime::Runtime& rt, double maplantno) {
  xbase::Session& s = rt.data();
  const auto missing = [&](const char* text) {
    rt.messages().show(text, "Warning", MsgIcon::Question, MsgButtons::Ok);
    return false;
  };
  xbase::WorkArea& mplants = s.area("mplants");
  mplants.setOrder("plantno");
  if (!mplants.seek(Value(maplantno))) return missing("Error: MGENDATA record not found");
  const double genuscd = mplants.getNumber("genuscd");
  xbase::WorkArea& mgendata = s.area("mgendata");
  mgendata.setOrder("genuscd");
  if (!mgendata.seek(Value(genuscd))) return missing("Error: GENDATA record not found");
  // The sub-species type is optional, so a blank code is not an error.
  if (!alltrim(mplants.getString("sspcode")).empty()) {
    xbase::WorkArea& mssp = s.area("mssp");
    mssp.setOrder("sspcode");
    if (!mssp.seek(mplants.get("sspcode"))) return missing("Error: SSPTYPES record not found");
  }
  xbase::WorkArea& mspecdata = s.area("mspecdata");
  mspecdata.setOrder("gcxsc");
  char key[32];
  // The index key is two numbers, each right-aligned in ten places: genus 12 and species 3 give
  // eight blanks, "12", nine blanks, "3".
  std::snprintf(key, sizeof key, "%10d%10d", static_cast<int>(genuscd), static_cast<int>(mplants.getNumber("speciescd")));
  if (!mspecdata.seek(Value(std::string(key)))) return missing("Error: MSPECDATA record not found");
  return true;
}

// Family codes belong to one database, so the master's code is turned into a name here, and the
// name is then looked up in the user's families. The code is rebuilt for each record and compared;
// no match gives an empty name.
std::string masterFamilyName(runtime::Runtime& rt, const std::string& familycd) {
  if (alltrim(familycd).empty()) return {};
  xbase::WorkArea& mfams = rt.data().area("mfams");
  for (mfams.goTop(); !mfams.eof(); mfams.skip())
    if (familyCode(mfams.getString("ucode"), mfams.getNumber("famno")) == xbase::trimRight(familycd))
      return alltrim(mfams.getString("family"));
  return {};
}

// The records one copy appends, marked deleted again, newest first, when a later write fails.
class Writes {
 public:
  void append(xbase::WorkArea& table, const std::vector<std::pair<std::string, Value>>& row) {
    // The count is noted before the append, so a record left behind by an append that fails
    // halfway is covered by the undo too.
    done_.push_back({&table, table.reccount()});
    table.append(row);
  }
  void undo() noexcept {
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      try {
        // Everything above the old count belongs to this copy, because the append locks are still
        // held while this runs.
        for (uint32_t r = it->countBefore + 1; r <= it->table->reccount(); ++r) {
          it->table->go(r);
          if (!it->table->isDeleted()) it->table->deleteRecord();
        }
      } catch (const xbase::Error&) {
        // The table cannot be written either: the rest are still undone.
      }
    }
  }

 private:
  struct Done {
    xbase::WorkArea* table;
    uint32_t countBefore;
  };
  std::vector<Done> done_;
};

// Every table the copy may write, open and writable, with its append lock held.
struct Targets {
  explicit Targets(runtime::Runtime& rt)
      : plants(rt, fipath(rt), "plants"),
        gendata(rt, fipath(rt), "gendata"),
        specdata(rt, fipath(rt), "specdata"),
        families(rt, fipath(rt), "families") {
    // All four tables are checked and locked before the first write, so a read-only one stops the
    // copy while there is still nothing to undo.
    for (xbase::WorkArea* t : {&*plants, &*gendata, &*specdata, &*families}) {
      if (t->readOnly()) throw xbase::Error(xbase::kTableReadOnly, "Cannot update " + t->alias() + ": it is read-only");
      locks.push_back(std::make_unique<xbase::WorkArea::HeaderLock>(*t));
    }
  }
  gaprocs::TableUse plants, gendata, specdata, families;
  // Declared last so that it is destroyed first: the locks refer to work areas held by the members
  // above.
  std::vector<std::unique_ptr<xbase::WorkArea::HeaderLock>> locks;
};

void addPlant(runtime::Runtime& rt, const Values& gathered, const xbase::WorkArea& mplants,
              const xbase::WorkArea& mspecdata) {
  Values values = gathered;
  values["DIVCD"] = Value(0);
  // Must be read before FAMILYCD is replaced below by the code valid in the user's database.
  const std::string familyName = masterFamilyName(rt, values["FAMILYCD"].asString());
  const std::string genus = values["GENUS"].asString();
  const std::string species = values["SPECIES"].asString();
  const bool hasSpecies = !alltrim(species).empty();

  // Plant group: one the user's database lacks is not used.
  const std::string group = values["GROUP"].asString();
  if (!alltrim(group).empty()) {
    gaprocs::TableUse plantgrp(rt, fipath(rt), "plantgrp", "group");
    if (!plantgrp->seek(Value(group))) {
      rt.messages().show("Plant Type for NEW plant is: " + alltrim(group) + kCr + kCr +
                             "This Plant Type was not found in your database and was not used" + kCr + kCr +
                             "Please Edit manually to apply this new Plant Type" + kCr +
                             "Alternatively, Edit and use one of your own Plant Types for this plant",
                         "Information", MsgIcon::Question, MsgButtons::Ok);
      values["GROUP"] = Value("");
    }
  }

  // Opened only after the plant type message, so no lock is held while that waits for an answer.
  // From here until the end of the method the numbers worked out cannot be taken by another
  // append.
  Targets t(rt);
  xbase::Session::SettingsGuard keep(rt.data());
  rt.data().deleted = true;

  // Genus and species already among the user's plants.
  std::optional<double> genuscd, speciescd;
  t.plants->setOrder("name");
  // Seeks with only the front part of the name key, which relies on `exact` having been set to
  // false by the caller.
  if (t.plants->seek(Value(xbase::upperText(atWidth(*t.plants, "genus", genus))))) {
    genuscd = t.plants->getNumber("genuscd");
    if (hasSpecies &&
        t.plants->seek(Value(xbase::upperText(atWidth(*t.plants, "genus", genus) + atWidth(*t.plants, "species", species)))))
      speciescd = t.plants->getNumber("speciescd");
  }

  Writes writes;
  try {
    std::string familycd;
    // Without a family name in the master, `familycd` stays empty and the new records get a blank
    // family code.
    if (!familyName.empty()) {
      t.families->setOrder("family");
      if (t.families->seek(Value(xbase::upperText(atWidth(*t.families, "family", familyName))))) {
        familycd = familyCode(t.families->getString("ucode"), t.families->getNumber("famno"));
      } else {
        // A new family takes the next number and the letter "I": with 214 as the highest, it gets
        // 215 and the code "I215".
        const double famno = highest(*t.families, "famno", "famno") + 1;
        writes.append(*t.families, {{"family", Value(familyName)}, {"famno", Value(famno)}, {"ucode", Value("I")}});
        familycd = familyCode("I", famno);
      }
    }
    values["FAMILYCD"] = Value(familycd);

    // Needs `genuscd` to be set already. The sizes come from the master's species record, not from
    // the plant.
    const auto writeSpecies = [&](double code) {
      Values v = withSizesOf(values, mspecdata);
      v["GENUSCD"] = Value(*genuscd);
      v["SPECIESCD"] = Value(code);
      writes.append(*t.specdata, rowFor(*t.specdata, v));
      speciescd = code;
    };
    const auto speciesCodes = [&](double genus) {
      std::vector<double> codes;
      t.specdata->setOrder("");
      for (t.specdata->goTop(); !t.specdata->eof(); t.specdata->skip())
        if (t.specdata->getNumber("genuscd") == genus) codes.push_back(t.specdata->getNumber("speciescd"));
      return codes;
    };
    if (!genuscd) {
      // A genus code may occur among the plants without being in gendata, so the new code must
      // exceed both: with 40 in plants and 43 in gendata, 41 is raised to 44; with 38 in gendata,
      // 41 stands.
      double code = 0;
      t.plants->setOrder("");
      for (t.plants->goTop(); !t.plants->eof(); t.plants->skip()) code = std::max(code, t.plants->getNumber("genuscd"));
      code += 1;
      const double inGendata = highest(*t.gendata, "genuscd", "genuscd");
      if (inGendata >= code) code = inGendata + 1;
      genuscd = code;
      Values v = withSizesOf(values, mspecdata);
      v["GENUSCD"] = Value(code);
      writes.append(*t.gendata, rowFor(*t.gendata, v));
      // Species code 1 stands for a genus without a species name, so a named species starts at 2.
      writeSpecies(hasSpecies ? 2 : 1);
    } else if (!speciescd) {
      const std::vector<double> codes = speciesCodes(*genuscd);
      // The search above sets `speciescd` only for a named species, so a nameless one arrives here
      // even when its record exists; code 1 is then reused instead of written twice.
      if (!hasSpecies) {
        if (std::find(codes.begin(), codes.end(), 1.0) == codes.end())
          writeSpecies(1);
        else
          speciescd = 1;
      } else {
        // Takes the number after the highest in this genus: codes 1, 2 and 5 give 6, and no codes
        // at all give 2.
        writeSpecies(codes.empty() ? 2 : *std::max_element(codes.begin(), codes.end()) + 1);
      }
    }

    // The gathered sizes are the species record's, which was gathered last; the plant gets its own
    // back.
    values = withSizesOf(values, mplants);
    values["GENUSCD"] = Value(*genuscd);
    values["SPECIESCD"] = Value(*speciescd);
    const double plantno = highest(*t.plants, "plantno", "plantno") + 1;
    values["PLANTNO"] = Value(plantno);
    writes.append(*t.plants, rowFor(*t.plants, values));
    const uint32_t recno = t.plants->recno();
    setResult(rt, plantno, recno);
  } catch (const xbase::Error&) {
    // Runs while `t` still holds the tables and locks, then the same error goes on to the caller.
    writes.undo();
    throw;
  }
}

}  // namespace

void addFromMaster(runtime::Runtime& rt, double maplantno, bool showmsgs) {
  xbase::WorkArea& result = newResult(rt);
  if (!rt.vars().flag("pumasteropen") || !rt.data().used("mplants")) {
    rt.messages().show(std::string("Master database is not open") + kCr + kCr +
                           "If you do not have a Master database, please contact " +
                           rt.vars().str("pusupportsite", gaprocs::kSupportSite),
                       "Information", MsgIcon::Question, MsgButtons::Ok);
    return;
  }
  // Must already stand on `maplantno`: the search reads the current record, and the number itself
  // is sought only later, when adding.
  xbase::WorkArea& mplants = rt.data().area("mplants");
  Match match;
  uint32_t myRecno = 0;
  double myPlantno = 0;
  {
    gaprocs::TableUse plants(rt, fipath(rt), "plants");
    xbase::Session::SettingsGuard keep(rt.data());
    rt.data().deleted = true;
    rt.data().exact = false;
    match = findInMyDatabase(rt, *plants, mplants);
    // Copied out while the table is still open. The values mean something only for the two found
    // results, the only ones that use them.
    myRecno = plants->recno();
    myPlantno = plants->getNumber("plantno");
  }
  switch (match) {
    case Match::Found:
      if (showmsgs) rt.messages().show("Found in MY database", "Information", MsgIcon::Information, MsgButtons::Ok);
      [[fallthrough]];
    case Match::FoundQuietly:
      setResult(rt, myPlantno, myRecno);
      return;
    case Match::Cancelled:
      result.replace("cancelled", Value(true));
      return;
    case Match::None:
    case Match::AddNew:
      break;
  }
  Values gathered;
  {
    xbase::Session::SettingsGuard keep(rt.data());
    rt.data().deleted = true;
    rt.data().exact = false;
    // Leaves the result record blank and not marked as cancelled; the user has already seen which
    // record was not found.
    if (!masterRecordsFound(rt, maplantno)) return;
    // Plant, genus, then species: where field names coincide, the species record's value wins.
    gather(gathered, mplants);
    gather(gathered, rt.data().area("mgendata"));
    gather(gathered, rt.data().area("mspecdata"));
    addPlant(rt, gathered, mplants, rt.data().area("mspecdata"));
  }
  rt.messages().show("Plant has been added from Master database", "Information", MsgIcon::Question, MsgButtons::Ok);
}

}  // namespace g6common
