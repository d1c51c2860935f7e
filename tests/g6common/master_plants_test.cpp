// Copying a plant from the master database: finding it in the user's
// database by name, collector and colour (with the colour questions), adding
// it with a new or an existing genus, species and family, the master records
// it needs, and a copy that fails part way leaving the user's tables whole.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "g6common/master_plants.h"
#include "g6common/photo_folders.h"
#include "master_fixture.h"
#include "xbase/storage.h"

namespace {

using runtime::MsgAnswer;
using xbase::Value;

// The number of the one plant in the master. A case that needs a plant the master lacks passes
// another number, such as 99.
constexpr double kMasterPlant = 11;

// The master holds one plant whose records hang together by codes: genus 7, species 3, and family
// "A  4", which is ucode A followed by famno 4 right-aligned in three places. A test changes the
// master or fills the user's tables, scripts the expected boxes, calls copy(), then checks the
// wfG6NuPlant area and the user's files. The user's codes differ from the master's, so a code
// carried over by mistake shows up.
class CopyFromMaster : public mastertest::MasterFixture {
 protected:
  // All master rows and the DBlist row must be in place before openMaster(), which passes no name
  // and so relies on the row marked as main master. The user's specdata is not in the list of
  // tables because the base fixture has already created it with the heighttxt field.
  CopyFromMaster() {
    master.add("plants", {{"plantno", kMasterPlant}, {"genus", "Rosa"}, {"species", "canina"}, {"cultivar", "Alba"},
                          {"colour", "white"}, {"genuscd", 7}, {"speciescd", 3}, {"familycd", "A  4"},
                          {"group", "SHRUB"}, {"divcd", 3}, {"heighttxt", "30-60cm"}});
    master.add("gendata", {{"genuscd", 7}, {"genus", "Rosa"}, {"familycd", "A  4"}, {"hybridg", "x"}});
    master.add("specdata", {{"genuscd", 7}, {"speciescd", 3}, {"species", "canina"}, {"heighttxt", "1.5-2m"}});
    master.add("families", {{"family", "Rosaceae"}, {"famno", 4}, {"ucode", "A"}});
    for (const char* t : {"plants", "gendata", "families", "plantgrp"}) db.table(t);
    addMaster("Reference", true);
    openMaster();
  }
  // ASSERT_TRUE returns from the function it stands in, which a constructor cannot use, hence this
  // void helper. A failure ends only the helper; its caller carries on.
  void openMaster() {
    g6common::openMaster(rt.rt(), "", "", false);
    ASSERT_TRUE(rt->vars().flag("pumasteropen"));
  }
  // Changes the master (closed meanwhile, as the program never writes to it).
  void changeMaster(const std::function<void(xbase::Session&)>& change) {
    g6common::closeMaster(rt.rt());
    {
      // The block ends this session, and with it the open tables, before openMaster() opens the
      // same files again for the code under test.
      xbase::Session s;
      change(s);
    }
    openMaster();
  }
  // Opens the table in the given session, after which a change can reach it again through s.area()
  // by the table's name. The call therefore has to come before the first s.area() for that table.
  xbase::WorkArea& masterTable(xbase::Session& s, const std::string& table) {
    return s.use(schema::tablePath(master.dbDir(), table));
  }
  // Moves mplants to its first record so that each copy starts from the same place, whatever the
  // last one left. This needs an open master. With showmsgs false the notices about the plant type
  // and the added plant still appear, so tests must expect them either way.
  void copy(bool showmsgs = false, double plantno = kMasterPlant) {
    rt->data().area("mplants").goTop();
    g6common::addFromMaster(rt.rt(), plantno, showmsgs);
  }
  // The one record that tells the caller how the copy ended: nuplantno is the plant's number in
  // the user's database, or 0 when there is none, and myrecnum is its record number there.
  xbase::WorkArea& result() { return rt->data().area("wfG6NuPlant"); }

  // The visible records of a user table, each as the named fields' trimmed texts.
  std::vector<std::vector<std::string>> rows(const std::string& table, std::vector<std::string> fields) {
    // A session of its own reads what has reached the files, not what the session under test may
    // hold in its work areas.
    xbase::Session s;
    // The folder follows fipath, so a test that points fipath at another database reads that one
    // here.
    xbase::WorkArea& t = s.use(schema::tablePath(userDir(), table));
    std::vector<std::vector<std::string>> out;
    for (t.goTop(); !t.eof(); t.skip()) {
      if (t.isDeleted()) continue;
      std::vector<std::string> row;
      for (const std::string& f : fields) {
        // Numbers are cut to whole ones, so 10.0 becomes "10", and padded character fields lose
        // their blanks; expected rows can then be written as plain texts.
        const Value v = t.get(f);
        row.push_back(v.type() == xbase::ValueType::Number ? std::to_string(static_cast<int>(v.number()))
                                                             : g6common::alltrim(v.asString()));
      }
      out.push_back(row);
    }
    return out;
  }
  // With no fields asked for, each visible record gives one empty row, so the size is the number
  // of records not marked deleted.
  size_t count(const std::string& table) { return rows(table, {}).size(); }
  std::string userDir() { return rt->vars().str("fipath"); }
};

using Rows = std::vector<std::vector<std::string>>;

// One round of the colour test. The collectors and colours are put into the master's plant and
// into the user's plant 5 before the copy.
struct ColourCase {
  const char* name;
  const char* masterCollector;
  const char* myCollector;
  const char* myColour;
  const char* masterColour;
  std::vector<MsgAnswer> answers;  // to the questions, in order
  // Found ends with a notice; FoundQuietly ends without one, the user having just answered a
  // question about that plant. Cancelled means both questions were answered with No.
  enum { Found, FoundQuietly, Added, Cancelled } outcome;
  // The colour expected in the user's own plant 5 afterwards, also when a new plant was added
  // beside it.
  const char* myColourAfter;
};

TEST_F(CopyFromMaster, APlantOfTheSameNameIsFoundOrAddedAsTheColoursAndTheUserSay) {
  // Colours are compared without regard to case or trailing blanks, so "WHITE " equals "white". A
  // collector matches when the master's text begins the user's in any case: "bswj" begins "BSWJ
  // 123", so the plant is found, while "BSWJ" does not begin "XYZ 9", so a new plant is added
  // without a question.
  const ColourCase cases[] = {
      {"equal colours", "", "", "WHITE ", "white", {}, ColourCase::Found, "WHITE"},
      {"no master colour", "", "", "Red", "", {}, ColourCase::Found, "Red"},
      {"my colour blank, take the master's", "", "", "", "white", {MsgAnswer::Yes}, ColourCase::FoundQuietly, "white"},
      {"my colour blank, keep it", "", "", "", "white", {MsgAnswer::No}, ColourCase::FoundQuietly, ""},
      {"different, use mine", "", "", "Red", "pale white", {MsgAnswer::Yes}, ColourCase::FoundQuietly, "Red"},
      {"different, add a new plant", "", "", "Red", "pale white", {MsgAnswer::No, MsgAnswer::Yes}, ColourCase::Added, "Red"},
      {"different, neither", "", "", "Red", "pale white", {MsgAnswer::No, MsgAnswer::No}, ColourCase::Cancelled, "Red"},
      {"the master's collector begins mine", "bswj", "BSWJ 123", "white", "white", {}, ColourCase::Found, "white"},
      {"another collector's form", "BSWJ", "XYZ 9", "white", "white", {}, ColourCase::Added, "white"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Colour and collector are both written in each round, so nothing from the round before
    // remains in the master.
    changeMaster([&](xbase::Session& s) {
      masterTable(s, "plants").goTop();
      s.area("plants").replace({{"colour", Value(c.masterColour)}, {"collector", Value(c.masterCollector)}});
    });
    // A new user database for each round keeps the numbers fixed: plants 4 and 5 are there, and an
    // added plant must be 6.
    testsupport::DbBuilder mine;
    rt->vars().set("fipath", Value(mine.fipath()));
    for (const char* t : {"gendata", "families", "plantgrp"}) mine.table(t);
    createWithSizeText(mine.dbDir(), "specdata");
    mine.add("plantgrp", {{"group", "SHRUB"}});
    // The same genus and species with another cultivar must not count as a match. This record also
    // puts the matching plant 5 at record 2, so a mix-up of plant number and record number would
    // be noticed.
    mine.add("plants", {{"plantno", 4}, {"genus", "Rosa"}, {"species", "canina"}, {"cultivar", "Other"}});
    const uint32_t myRec = mine.add("plants", {{"plantno", 5}, {"genus", "Rosa"}, {"species", "canina"},
                                               {"cultivar", "Alba"}, {"collector", c.myCollector},
                                               {"colour", c.myColour}, {"genuscd", 2}, {"speciescd", 1}});

    const std::string question = "Found in my database\r\rColour in MASTER database: " + std::string(c.masterColour);
    // The number of answers decides how many questions are expected. The second one comes only
    // after a No to using the user's own differing colour, and it shows the master's colour
    // capitalised: "pale white" becomes "Pale White".
    if (!c.answers.empty()) rt.messages().expect({question, std::string("Confirmation required"), c.answers[0]});
    if (c.answers.size() > 1)
      rt.messages().expect({"NEW Colour: Pale White\r\rAdd a NEW plant to MY database with this new colour?",
                            std::string("Confirmation required"), c.answers[1]});
    if (c.outcome == ColourCase::Found) rt.messages().expect({"Found in MY database", std::string("Information")});
    if (c.outcome == ColourCase::Added)
      rt.messages().expect({"Plant has been added from Master database", std::string("Information")});
    copy(true);
    EXPECT_TRUE(rt.messages().verifyDone());
    // Button 2 of a Yes/No box is No, so pressing Enter by habit neither takes over a colour nor
    // adds a plant.
    for (const runtime::MessageRequest& box : rt.messages().shown())
      if (box.title == "Confirmation required") {
        EXPECT_EQ(box.buttons, runtime::MsgButtons::YesNo);
        EXPECT_EQ(box.icon, runtime::MsgIcon::Stop);
        EXPECT_EQ(box.defaultButton, 2);
      }

    const Rows plants = rows("plants", {"plantno", "colour"});
    EXPECT_EQ(plants[1][1], c.myColourAfter);
    EXPECT_EQ(result().get("cancelled").asLogical(), c.outcome == ColourCase::Cancelled);
    switch (c.outcome) {
      case ColourCase::Found:
      case ColourCase::FoundQuietly:
        EXPECT_EQ(result().getNumber("nuplantno"), 5);
        EXPECT_EQ(result().getNumber("myrecnum"), myRec);
        EXPECT_EQ(result().getString("myormaster"), "MY");
        EXPECT_EQ(plants.size(), 2u);
        break;
      case ColourCase::Added:
        ASSERT_EQ(plants.size(), 3u);
        // The highest plant number is 5, so the new plant gets 6. Its colour is stored as the
        // master has it, not capitalised as in the question.
        EXPECT_EQ(plants[2], (std::vector<std::string>{"6", c.masterColour}));
        EXPECT_EQ(result().getNumber("nuplantno"), 6);
        EXPECT_EQ(result().getNumber("myrecnum"), 3);
        break;
      case ColourCase::Cancelled:
        EXPECT_EQ(result().getNumber("nuplantno"), 0);
        EXPECT_EQ(plants.size(), 2u);
        break;
    }
  }
}

// The user has neither the genus, the family nor the plant type. The new numbers come from the
// user's own tables: plant 1 + 1 = 2, genus 9 + 1 = 10, and the first family gets number 1 with
// ucode I, which the genus and plant records hold as "I  1".
TEST_F(CopyFromMaster, ANewGenusTakesACodeAboveEveryGenusAndBringsItsFamilyAndSizes) {
  // The plants table knows genus codes only up to 3 while gendata goes up to 9. Taking the maximum
  // from plants alone would give 4 and could later collide with gendata.
  db.add("plants", {{"plantno", 1}, {"genus", "Acer"}, {"genuscd", 3}, {"speciescd", 1}});
  db.add("gendata", {{"genuscd", 9}, {"genus", "Betula"}});
  // The plantgrp table is empty, so the user is told that SHRUB is unknown and the plant is stored
  // with a blank group.
  rt.messages().expect({"Plant Type for NEW plant is: SHRUB\r\rThis Plant Type was not found in your database",
                        std::string("Information")});
  rt.messages().expect({"Plant has been added from Master database", std::string("Information")});
  copy();
  EXPECT_EQ(rows("families", {"family", "famno", "ucode"}), (Rows{{"Rosaceae", "1", "I"}}));
  EXPECT_EQ(rows("gendata", {"genuscd", "genus", "familycd", "hybridg"}),
            (Rows{{"9", "Betula", "", ""}, {"10", "Rosa", "I  1", "x"}}))
      << "one above the genus code of gendata, which is higher than any plant's";
  EXPECT_EQ(rows("specdata", {"genuscd", "speciescd", "species", "heighttxt"}),
            (Rows{{"10", "2", "canina", "1.5-2m"}}))
      << "a genus with a species starts at code 2; the species record has the master species' sizes";
  EXPECT_EQ(rows("plants", {"plantno", "genus", "genuscd", "speciescd", "familycd", "divcd", "group", "heighttxt"}),
            (Rows{{"1", "Acer", "3", "1", "", "0", "", ""}, {"2", "Rosa", "10", "2", "I  1", "0", "", "30-60cm"}}))
      << "the plant has the master plant's sizes, division 0 and no group the user lacks";
  EXPECT_EQ(result().getNumber("nuplantno"), 2);
  EXPECT_EQ(result().getNumber("myrecnum"), 2);
  EXPECT_EQ(g6common::alltrim(result().getString("myormaster")), "MY");
}

// Names are matched without regard to case, and the codes are taken from the user's records: genus
// 2 and species 5 from plant 8, family "A  8" from ucode A and famno 8. The new plant is 8 + 1 =
// 9.
TEST_F(CopyFromMaster, AnExistingGenusSpeciesAndFamilyAddOnlyThePlant) {
  db.add("plants", {{"plantno", 8}, {"genus", "ROSA"}, {"species", "Canina"}, {"cultivar", "Other"}, {"genuscd", 2},
                    {"speciescd", 5}});
  // This family has the master's ucode but another name and stands first, so only a search by name
  // arrives at number 8.
  db.add("families", {{"family", "Fagaceae"}, {"famno", 9}, {"ucode", "A"}});
  db.add("families", {{"family", "ROSACEAE"}, {"famno", 8}, {"ucode", "A"}});
  db.add("plantgrp", {{"group", "SHRUB"}});
  rt.messages().expect({"Plant has been added from Master database", std::string("Information")});
  copy();
  EXPECT_EQ(count("families"), 2u);
  // Though gendata and specdata are empty, nothing is added to them: a genus and species already
  // used by one of the user's plants count as known.
  EXPECT_EQ(count("gendata"), 0u);
  EXPECT_EQ(count("specdata"), 0u);
  EXPECT_EQ(rows("plants", {"plantno", "genuscd", "speciescd", "familycd", "divcd", "group"}).back(),
            (std::vector<std::string>{"9", "2", "5", "A  8", "0", "SHRUB"}));
}

struct SpeciesCase {
  const char* name;
  const char* masterSpecies;
  double masterSpeciescd;
  // The user's species records before the copy. Those of genus 5 are there to be ignored when the
  // next code for genus 2 is worked out.
  std::vector<std::pair<int, int>> mySpecdata;  // genus and species codes
  int newSpeciescd;
  // Either 0 or 1, the number of species records the copy must add.
  size_t specdataAdded;
};

TEST_F(CopyFromMaster, AnExistingGenusGetsTheNextSpeciesCodeOrCodeOneForTheGenusAlone) {
  // Code 1 stands for the genus alone, so species start at 2. With codes 1 and 4 in genus 2 the
  // next is 5; with only genus 5 present it is 2, although a plant of genus 2 already carries
  // species code 4, so the code comes from specdata and not from plants. Without a species the
  // code is 1, and a record is added only if genus 2 has no record 1.
  const SpeciesCase cases[] = {
      {"a new species", "canina", 3, {{2, 1}, {2, 4}, {5, 9}}, 5, 1},
      {"the genus's first species", "canina", 3, {{5, 9}}, 2, 1},
      {"no species, no record 1 yet", "", 1, {{2, 4}}, 1, 1},
      {"no species, record 1 there", "", 1, {{2, 1}}, 1, 0},
  };
  for (const SpeciesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The plant and its species record must change together, because the copy looks up the
    // master's species record by its codes and stops when there is none.
    changeMaster([&](xbase::Session& s) {
      masterTable(s, "plants").goTop();
      s.area("plants").replace({{"species", Value(c.masterSpecies)}, {"speciescd", Value(c.masterSpeciescd)}});
      masterTable(s, "specdata").goTop();
      s.area("specdata").replace({{"species", Value(c.masterSpecies)}, {"speciescd", Value(c.masterSpeciescd)}});
    });
    testsupport::DbBuilder mine;
    rt->vars().set("fipath", Value(mine.fipath()));
    for (const char* t : {"gendata", "families", "plantgrp"}) mine.table(t);
    createWithSizeText(mine.dbDir(), "specdata");
    // The genus is known under code 2, but "gallica" does not match the master's species, so the
    // species code has to be worked out.
    mine.add("plants", {{"plantno", 1}, {"genus", "Rosa"}, {"species", "gallica"}, {"genuscd", 2}, {"speciescd", 4}});
    for (const auto& [g, sp] : c.mySpecdata) mine.add("specdata", {{"genuscd", g}, {"speciescd", sp}});
    rt.messages().expect({"Plant Type for NEW plant is: SHRUB", std::string("Information")});
    rt.messages().expect({"Plant has been added from Master database", std::string("Information")});
    copy();
    EXPECT_EQ(count("specdata"), c.mySpecdata.size() + c.specdataAdded);
    EXPECT_EQ(count("gendata"), 0u);
    EXPECT_EQ(rows("plants", {"genuscd", "speciescd"}).back(),
              (std::vector<std::string>{"2", std::to_string(c.newSpeciescd)}));
    // The user's own species records have no heighttxt, so "1.5-2m" in the last row proves that it
    // is the added one. When nothing was added, the last row is the user's and there is nothing to
    // compare.
    if (c.specdataAdded) {
      EXPECT_EQ(rows("specdata", {"genuscd", "speciescd", "heighttxt"}).back(),
                (std::vector<std::string>{"2", std::to_string(c.newSpeciescd), "1.5-2m"}));
    }
  }
}

TEST_F(CopyFromMaster, AMissingMasterRecordStopsTheCopyBeforeAnyWrite) {
  struct Case {
    const char* message;
    double plantno;
    std::function<void(xbase::Session&, const std::string& masterDir)> change;
  };
  // Each change stays for the cases after it; the checks run plant, genus, rank, species.
  const Case cases[] = {
      {"Error: MGENDATA record not found", 99, [](xbase::Session&, const std::string&) {}},
      {"Error: MSPECDATA record not found", kMasterPlant,
       [](xbase::Session& s, const std::string& dir) {
         s.use(schema::tablePath(dir, "specdata")).goTop();
         s.area("specdata").deleteRecord();
       }},
      {"Error: SSPTYPES record not found", kMasterPlant,
       [](xbase::Session& s, const std::string& dir) {
         s.use(schema::tablePath(dir, "plants")).goTop();
         s.area("plants").replace("sspcode", Value("v"));
       }},
      {"Error: GENDATA record not found", kMasterPlant,
       [](xbase::Session& s, const std::string& dir) {
         s.use(schema::tablePath(dir, "gendata")).goTop();
         s.area("gendata").replace("genuscd", Value(70));
       }},
  };
  // Makes the session pass over deleted records, so the species record deleted in the second case
  // counts as missing.
  rt->data().deleted = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    changeMaster([&](xbase::Session& s) { c.change(s, master.dbDir()); });
    rt.messages().expect({c.message, std::string("Warning")});
    copy(true, c.plantno);
    EXPECT_TRUE(rt.messages().verifyDone());
    EXPECT_EQ(result().getNumber("nuplantno"), 0);
    for (const char* t : {"plants", "gendata", "specdata", "families"}) EXPECT_EQ(count(t), 0u) << t;
  }
}

TEST_F(CopyFromMaster, WithoutAnOpenMasterTheUserIsTold) {
  g6common::closeMaster(rt.rt());
  rt.messages().expect({"Master database is not open\r\rIf you do not have a Master database, please contact http",
                        std::string("Information")});
  // Calls the function directly, since copy() would first reach for mplants, which is closed here.
  g6common::addFromMaster(rt.rt(), kMasterPlant, true);
  EXPECT_TRUE(rt.messages().verifyDone());
  EXPECT_EQ(count("plants"), 0u);
}

// Each write fault must undo the whole copy. The files fail one at a time, the plants index among
// them, so the fault also comes after other tables have received their records.
TEST_F(CopyFromMaster, ACopyThatFailsPartWayLeavesNoGenusSpeciesOrFamilyWithoutItsPlant) {
  db.add("plants", {{"plantno", 1}, {"genus", "Acer"}, {"genuscd", 3}, {"speciescd", 1}});
  db.add("plantgrp", {{"group", "SHRUB"}});
  for (const char* failing : {"families.dbf", "gendata.dbf", "specdata.dbf", "plants.dbf", "plants.cdx"}) {
    SCOPED_TRACE(failing);
    const std::string target = db.dbDir() + "/" + failing;
    // Only writes to the target file fail. The hook holds a reference to target, so it must be
    // cleared before the round ends.
    xbase::setWriteFaultHook([&](const std::string& path, uint64_t, size_t) { return path == target; });
    EXPECT_THROW(copy(), xbase::Error);
    xbase::setWriteFaultHook({});
    EXPECT_TRUE(rt.messages().verifyDone()) << "no success message";
    // rows() and count() skip deleted records, so these checks ask only that no visible record
    // remains.
    EXPECT_EQ(rows("plants", {"genus"}), (Rows{{"Acer"}}));
    EXPECT_EQ(count("gendata"), 0u);
    EXPECT_EQ(count("specdata"), 0u);
    EXPECT_EQ(count("families"), 0u);
  }
  rt.messages().expect({"Plant has been added from Master database", std::string("Information")});
  copy();
  // Genus 3 + 1 = 4 and family 1 show that the five failed attempts used up no numbers.
  EXPECT_EQ(rows("plants", {"genus", "genuscd", "familycd"}).back(), (std::vector<std::string>{"Rosa", "4", "I  1"}))
      << "after the faults the copy goes through with the next numbers";
}

TEST_F(CopyFromMaster, ATableLockedByAnotherProgramStopsTheCopyBeforeAnyWrite) {
  db.add("plantgrp", {{"group", "SHRUB"}});
  xbase::Session other;
  xbase::WorkArea& specdata = other.use(schema::tablePath(db.dbDir(), "specdata"));
  // The lock lasts until the end of the test, so it is still held while the tables are counted
  // below.
  xbase::WorkArea::HeaderLock held(specdata);
  EXPECT_THROW(copy(), xbase::Error);
  for (const char* t : {"plants", "gendata", "specdata", "families"}) {
    xbase::Session s;
    // reccount() includes deleted records, unlike count(). Zero therefore means that nothing was
    // appended at all, not that it was appended and then taken back.
    EXPECT_EQ(s.use(schema::tablePath(db.dbDir(), t)).reccount(), 0u) << t << ": not even a deleted record";
  }
}

}  // namespace
