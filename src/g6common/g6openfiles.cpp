// The suite's common table opening; see g6openfiles.h.
#include "g6common/g6openfiles.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "g6common/garden_areas.h"
#include "ga004p01/alltrim.h"
#include "runtime/runtime.h"
#include "schema/tables.h"
#include "xbase/file_names.h"
#include "xbase/session.h"

namespace g6common {
namespace {

using ga004p01::alltrim;
using runtime::Array;
using xbase::Value;
using xbase::WorkArea;

// Opens the shared tables in a fixed order and turns their contents into session variables and
// picking lists. Opening::run drives the whole sequence: the empty-choice markers go in first
// because fillgr and fillarea read them back, then each probe or list filler runs after the
// opening of the table it reads. An absent optional table does not stop the run; it sets missing_,
// which becomes newfiles, filemissing and a single message at the end. The folder fipath is read
// once, when the Opening is built.
constexpr const char* kFirstTables[] = {
    "families", "plants",   "synonyms", "batches",  "specimen", "specstyl", "spechist", "origins",
    "grconfig", "parametr", "phototyp", "gardener", "gnareas",  "gardens",  "picheads", "picdets",
    "photogrs", "locatns",  "paths",    "gardpics", "plantpic", "WPheds",   "WPagDets", "WPdets",
    "WPurls",   "WPfoldrs", "wsGApics", "wsPlpics", "genstru",  "gendata",  "specdata", "conds",
    "multipot", "condclas", "prefs",    "plprefs",  "cultures", "careplan", "cultdata", "conddata",
    "plantgrp", "artsourc", "articles", "artpindx", "artap1",   "artap2",   "artcats",  "artTOPS",
    "catalogs"};
constexpr const char* kTaskTables[] = {"tasks", "taskheds", "taskdats", "tasktodo", "taskbtch", "spevents", "pots",
                                       "styles"};
constexpr const char* kPotTables[] = {"potTypes", "potFills", "potPICS"};
constexpr const char* kReviewTables[] = {"SPREVENS", "SPREES", "revucds", "revudivs", "Reviews", "photoset"};
constexpr const char* kLabelTables[] = {"labldata", "labelcds"};

// The order each table is opened in, where the opening sets one.
const std::pair<const char*, const char*> kOrders[] = {
    {"origins", "originde"}, {"gardener", "name"}, {"gnareas", "grxacd"}, {"photoset", "photosetID"}};

// Looks at the first `upTo` tags and no further, so a tag beyond that position counts as absent.
// Letter case is ignored.
bool hasTag(const WorkArea& area, const std::string& name, size_t upTo) {
  const std::vector<xbase::TagSpec> tags = area.tags();
  for (size_t i = 0; i < tags.size() && i < upTo; ++i)
    if (xbase::equalsIgnoringCase(tags[i].name, name)) return true;
  return false;
}

// A field test from the field `from` (1-based) onwards.
bool hasFieldFrom(const WorkArea& area, const std::string& name, size_t from = 1) {
  // `from` counts from 1 and the vector from 0, so a `from` of 4 starts at index 3. It must be at
  // least 1: 0 would wrap to the largest size_t and the loop would find nothing.
  const auto& fields = area.fields();
  for (size_t i = from - 1; i < fields.size(); ++i)
    if (xbase::equalsIgnoringCase(fields[i].name, name)) return true;
  return false;
}

Array listOf(const std::vector<std::vector<Value>>& rows, int cols) {
  // Array cells count from 1 and the vectors from 0, hence the + 1 below. Each row must hold at
  // least `cols` values, as the inner loop does not check its length.
  Array out(static_cast<int>(rows.size()), cols);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < cols; ++c) out.at(r + 1, c + 1) = rows[r][c];
  return out;
}

class Opening {
 public:
  explicit Opening(runtime::Runtime& rt) : rt_(rt), s_(rt.data()), v_(rt.vars()), fipath_(v_.str("fipath")) {}

  void run() {
    // These must precede buildLists: fillgr takes initno from the session for its placeholder row,
    // and buildLists then compares that row with kSuiteInitno.
    v_.set("initno", kSuiteInitno);
    v_.set("initchar", kSuiteInitchar);
    for (const char* t : kFirstTables) open(t);
    tableTests();
    // Without the table, ssp still gets one row, so code that reads the list finds a valid first
    // entry.
    if (openIfPresent("ssptypes", "sspcode")) fillssp();
    else v_.setArray("ssp", listOf({{Value("N/F"), Value(std::string())}}, 2));
    for (const char* t : kTaskTables) open(t);
    for (const char* t : kPotTables) openIfPresent(t, "");
    for (const char* t : kReviewTables) open(t);
    // Reads photoset, which the review tables just above have opened.
    fillPhotoSets();
    // Copies the configuration fields into the session before buildLists sets its own variables,
    // so on a shared name the value from buildLists stands.
    loadConfiguration();
    buildLists();
    for (const char* t : kLabelTables) open(t);
    openClipboard();
    v_.set("newfiles", !missing_);
    v_.set("filemissing", missing_);
    if (missing_)
      rt_.messages().show(kNewFilesMissing, "Important Information", runtime::MsgIcon::Information);
  }

 private:
  WorkArea& open(const std::string& table) {
    const bool current = table == "parametr" || table == "clipbord";  // per computer
    const std::string dir = current ? std::string() : fipath_;
    // A table that is already open is reused, which lets the list fillers call open() again for
    // tables from the first group. The order from kOrders is applied again in that case too.
    WorkArea& area = s_.used(table) ? s_.area(table) : s_.use(schema::tablePath(dir, table), table);
    for (const auto& [name, order] : kOrders)
      if (table == name) area.setOrder(order);
    return area;
  }

  // Records an absence in missing_ and returns false, leaving the caller to supply a substitute.
  // An empty `order` keeps whatever order open() has set.
  bool openIfPresent(const std::string& table, const std::string& order) {
    if (!schema::tableExists(fipath_, table)) {
      missing_ = true;
      return false;
    }
    WorkArea& area = open(table);
    if (!order.empty()) area.setOrder(order);
    return true;
  }

  void tableTests() {
    WorkArea& plants = s_.area("plants");
    v_.set("zvreadonly", plants.readOnly());
    v_.set("hassspindx", hasTag(plants, "SUBSPECIES", 200));
    // The search starts at the fourth field, so a STRPIC among the first three does not count.
    v_.set("fieldpic", hasFieldFrom(s_.area("picheads"), "STRPIC", 4));
    v_.set("hasseq", hasFieldFrom(s_.area("genstru"), "SEQ"));
    v_.set("hybgfield", hasFieldFrom(s_.area("gendata"), "HYBRIDG"));
    v_.set("hybspfield", hasFieldFrom(s_.area("specdata"), "HYBRIDSP"));
    v_.set("hascondseq", hasFieldFrom(s_.area("conds"), "SEQ"));
  }

  void fillssp() {
    WorkArea& ssp = s_.area("ssptypes");
    std::vector<std::vector<Value>> rows;
    // A full stop is added after trimming, so a stored "var " is listed as "var.".
    for (ssp.goTop(); !ssp.eof(); ssp.skip())
      rows.push_back({Value(alltrim(ssp.getString("ssptype")) + "."), ssp.get("sspcode")});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a[0].character() < b[0].character(); });
    // Added after the sort so that it stays the last row whatever the other names are.
    rows.push_back({Value("None of these"), Value("z")});
    v_.setArray("ssp", listOf(rows, 2));
  }

  void fillPhotoSets() {
    // Both lists begin with "Undefined" and number 0, so row 1 means no set. A record whose
    // settype is not "P" goes to the tlk list.
    std::vector<std::vector<Value>> pic{{Value("Undefined"), Value(0)}}, tlk{{Value("Undefined"), Value(0)}};
    WorkArea& sets = s_.area("photoset");
    for (sets.goTop(); !sets.eof(); sets.skip())
      (sets.getString("settype") == "P" ? pic : tlk)
          .push_back({Value(alltrim(sets.getString("photosetid"))), sets.get("photosetno")});
    v_.setArray("picset", listOf(pic, 2));
    v_.setArray("tlkset", listOf(tlk, 2));
  }

  void loadConfiguration() {
    WorkArea& grconfig = s_.area("grconfig");
    // The order decides which record wins when several are marked main, and which one is marked
    // when none is.
    grconfig.setOrder("opmode");
    bool found = false;
    for (grconfig.goTop(); !grconfig.eof(); grconfig.skip())
      if (grconfig.get("main").asLogical()) {
        // Stopping here leaves the table on the main record, and the field copy at the end of this
        // method reads that current record.
        found = true;
        break;
      }
    if (!found) {
      grconfig.goTop();
      if (!grconfig.eof()) grconfig.replace("main", Value(true));
    }
    for (const xbase::FieldInfo& f : grconfig.fields()) v_.set(f.name, grconfig.get(f.name));
  }

  void buildLists() {
    const double none = kSuiteInitno;
    fillgr(rt_);
    const int maingrx = static_cast<int>(v_.num("maingrx", 1));
    v_.set("grindx", maingrx);
    // When fillgr finds no gardener it leaves one row with initno in column 2, so testing the
    // first row is enough.
    const bool hasGardener = v_.array("gr").at(1, 2).asNumber() != none;
    v_.set("areaindx", 1);
    if (hasGardener) {
      fillarea(rt_, maingrx);
      // fillarea leaves the first row that is not a section heading in npubvar1, so the selection
      // starts on a real area where there is one.
      v_.set("areaindx", v_.num("npubvar1", 1));
    }
    v_.setArray("newa", listOf({{Value("None"), Value(none)}}, 2));
    v_.setArray("plts", listOf({{Value("None"), Value(none), Value(0)}}, 3));
    fillGroups();
    fillPhotoTypes();
    v_.set("newaindx", 0);
    for (const char* name : {"grx", "newgr", "ngrindx", "vwmode"}) v_.set(name, 1);
    for (const char* name : {"deptindx", "usrsindx", "itmsindx"}) v_.set(name, 0);
    v_.set("lastlocn", std::string());
  }

  void fillGroups() {
    WorkArea& groups = open("plantgrp");
    groups.setOrder("groupname");
    std::vector<std::vector<Value>> rows;
    for (groups.goTop(); !groups.eof(); groups.skip()) rows.push_back({groups.get("groupname"), groups.get("group")});
    if (rows.empty()) rows.push_back({Value("None"), Value(kSuiteInitchar)});
    v_.setArray("grps", listOf(rows, 2));
    // plantgrp was opened with the first tables but is closed once its list is made, so code that
    // runs later must open it again. fillPhotoTypes does the same with phototyp.
    s_.close("plantgrp");
  }

  void fillPhotoTypes() {
    WorkArea& types = open("phototyp");
    types.setOrder("");
    std::vector<std::vector<Value>> rows;
    int mainRow = 0;
    for (types.goTop(); !types.eof(); types.skip()) {
      rows.push_back({Value(alltrim(types.getString("phototyp")))});
      // The size is taken after the push, so it is the 1-based row: a mark on the third record
      // gives 3. The test for 0 keeps the first marked record when there are several.
      if (types.get("maintyp").asLogical() && mainRow == 0) mainRow = static_cast<int>(rows.size());
    }
    if (mainRow == 0) mainRow = 1;
    if (!rows.empty()) v_.setArray("ftyp", listOf(rows, 1));
    v_.set("mainftypx", mainRow);
    v_.set("ftypx", mainRow);
    s_.close("phototyp");
  }

  void openClipboard() {
    // The table has to exist before open() is called, as open() does not create one.
    if (!schema::tableExists("", "clipbord")) schema::createTable("", "clipbord");
    open("clipbord");
  }

  runtime::Runtime& rt_;
  xbase::Session& s_;
  runtime::Variables& v_;
  // Must stay declared after v_: members are initialised in order of declaration and this one is
  // read through v_.
  std::string fipath_;
  // Set by openIfPresent and not reset, so one absent table is enough for the closing message.
  bool missing_ = false;
};

}  // namespace

void G6openfiles(runtime::Runtime& rt) { Opening(rt).run(); }

}  // namespace g6common
