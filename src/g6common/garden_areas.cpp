// Gardener and garden-area lists; see garden_areas.h.
#include "g6common/garden_areas.h"

#include <algorithm>

#include "ga004p01/alltrim.h"
#include "gaprocs/table_use.h"
#include "runtime/runtime.h"
#include "runtime/wait_notes.h"
#include "xbase/expr.h"

namespace g6common {
namespace {

using ga004p01::alltrim;
using xbase::Value;

// Builds the gardener list and the area list, and places a new area within a gardener's sequence.
// fillgr makes `gr`; fillarea takes a row of `gr`, collects that gardener's gnareas records and
// has areaList sort them into `area`. addandsetseq works from that stored `area` and from
// areaindx, so the list must already belong to the gardener in grno when it is called, and it does
// not rebuild the list afterwards. Index keys are made of numbers formatted to ten characters each
// and joined, gardener first.
std::string key10(double n) { return xbase::formatStr(n, 10); }

double initno(runtime::Runtime& rt) { return rt.vars().num("initno", 999999999); }
std::string initchar(runtime::Runtime& rt) { return rt.vars().str("initchar", "x"); }

// `area` as fillarea leaves it for a gardener without areas.
bool isNoneList(const runtime::Array& area, double none) {
  // One real area also gives a single row, so the code in column 2 has to be compared with `none`
  // to tell the two apart.
  return area.rows() == 0 || (area.rows() == 1 && area.cols() >= 2 && area.at(1, 2).asNumber() == none);
}

}  // namespace

std::string gardenerText(const std::string& firstname, const std::string& surname, const std::string& addr3,
                         const std::string& addr4) {
  // For "Ann ", "Reed", "" and "Kent" the result is "Ann Reed, Kent": the empty third part brings
  // no comma of its own.
  std::string text = alltrim(firstname);
  if (!alltrim(surname).empty()) text += " " + alltrim(surname);
  if (!alltrim(addr3).empty()) text += ", " + alltrim(addr3);
  if (!alltrim(addr4).empty()) text += ", " + alltrim(addr4);
  return text;
}

runtime::Array areaList(std::vector<AreaRecord> records, double none, const std::string& initchar) {
  if (records.empty()) {
    runtime::Array area(1, 5);
    area.at(1, 1) = Value("None");
    area.at(1, 2) = Value(none);
    area.at(1, 3) = Value(0);
    area.at(1, 4) = Value(false);
    area.at(1, 5) = Value(std::string());
    return area;
  }
  // Sorting comes before the rows are built because the heading is carried down from one row to
  // the next.
  std::stable_sort(records.begin(), records.end(),
                   [](const AreaRecord& a, const AreaRecord& b) { return a.seq < b.seq; });
  runtime::Array area(static_cast<int>(records.size()), 5);
  // With a plain area, then the heading "Beds", then another plain area, column 5 holds initchar,
  // "Beds" and "Beds"; a heading row carries its own text.
  std::string heading = initchar;
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    const AreaRecord& r = records[i];
    if (r.sectioner) heading = r.areadesc;
    area.at(i + 1, 1) = Value(r.areadesc);
    area.at(i + 1, 2) = Value(r.gnareacd);
    area.at(i + 1, 3) = Value(r.seq);
    area.at(i + 1, 4) = Value(r.sectioner);
    area.at(i + 1, 5) = Value(heading);
  }
  return area;
}

int firstAreaRow(const runtime::Array& area) {
  for (int i = 1; i <= area.rows(); ++i)
    if (area.cols() >= 4 && !area.at(i, 4).asLogical()) return i;
  return 1;
}

void fillgr(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  gaprocs::TableUse gardener(rt, v.str("fipath"), "gardener", "name");
  // The field positions are looked up once here and reused for each record in the loop.
  const int first = gardener->fieldIndex("firstname"), sur = gardener->fieldIndex("surname"),
            a3 = gardener->fieldIndex("addr3"), a4 = gardener->fieldIndex("addr4");
  std::vector<std::vector<Value>> rows;
  int maingrx = 1;
  for (gardener->goTop(); !gardener->eof(); gardener->skip()) {
    const std::string profile = gardener->getString("profilecd");
    if (profile != "B" && profile != "G") continue;
    rows.push_back({Value(gardenerText(std::string(gardener->text(first)), std::string(gardener->text(sur)),
                                       std::string(gardener->text(a3)), std::string(gardener->text(a4)))),
                    gardener->get("grno"), gardener->get("sysitem")});
    // The row is counted among the accepted gardeners, after the push, so skipped profiles do not
    // shift it. If several are marked main, the last one wins.
    if (gardener->get("maingr").asLogical()) maingrx = static_cast<int>(rows.size());
  }
  // Keeps row 1 readable, which the default maingrx of 1 relies on.
  if (rows.empty()) rows.push_back({Value(std::string()), Value(initno(rt)), Value(false)});
  runtime::Array gr(static_cast<int>(rows.size()), 3);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    for (int c = 0; c < 3; ++c) gr.at(i + 1, c + 1) = rows[i][c];
  v.setArray("gr", gr);
  v.set("maingrx", maingrx);
}

void fillarea(runtime::Runtime& rt, int grindx) {
  runtime::Variables& v = rt.vars();
  std::vector<AreaRecord> records;
  // With 0 no record is collected and areaList returns its "None" row. A positive value must be an
  // existing row of `gr`.
  if (grindx > 0) {
    const double grno = v.array("gr").at(grindx, 2).asNumber();
    gaprocs::TableUse gnareas(rt, v.str("fipath"), "gnareas", "grxacd");
    const int desc = gnareas->fieldIndex("areadesc"), cd = gnareas->fieldIndex("gnareacd"),
              seq = gnareas->fieldIndex("seq"), sect = gnareas->fieldIndex("sectioner");
    // The key holds just the gardener part, so the seek aims at the gardener's first area; the
    // loop then runs until grno changes.
    gnareas->seek(Value(key10(grno)));
    for (; !gnareas->eof() && gnareas->getNumber("grno") == grno; gnareas->skip())
      records.push_back({std::string(gnareas->text(desc)), gnareas->number(cd), gnareas->number(seq),
                         gnareas->get(sect).asLogical()});
  }
  runtime::Array area = areaList(std::move(records), initno(rt), initchar(rt));
  // Has to be worked out before the array is moved into the session on the next line.
  v.set("npubvar1", firstAreaRow(area));
  v.setArray("area", std::move(area));
}

void addandsetseq(runtime::Runtime& rt, bool sectioner, const std::string& anotes) {
  runtime::Variables& v = rt.vars();
  const runtime::Array area = v.array("area");
  const double grno = v.num("grno");
  gaprocs::TableUse gnareas(rt, v.str("fipath"), "gnareas");

  std::vector<std::pair<std::string, Value>> values;
  // Takes a value for each gnareas field that has a session variable of the same name. Arrays are
  // passed over, since they cannot fill a single field.
  for (const xbase::FieldInfo& f : gnareas->fields())
    if (v.exists(f.name) && !v.isArray(f.name)) values.emplace_back(f.name, v.get(f.name));
  // 999 is a temporary number: findNew uses it to get back to the appended record once the others
  // have been renumbered.
  values.emplace_back("seq", Value(999));
  values.emplace_back("sectioner", Value(sectioner));
  values.emplace_back("areanotes", Value(anotes));
  gnareas->append(values);

  const int selected = static_cast<int>(v.num("areaindx"));
  // The seq of the selected row is the place the new area will take. With no row or the last row
  // selected, 999 stands for the end of the list.
  const double target = selected > 0 && selected < area.rows() ? area.at(selected, 3).asNumber() : 999;
  // Switches the table to order grxseq as a side effect, so it is called after the renumbering
  // loop, which needs grxacd.
  auto findNew = [&] {
    gnareas->setOrder("grxseq");
    return gnareas->seek(Value(key10(grno) + key10(999)));
  };
  // The new record is the gardener's first area, so there is nothing to renumber and it simply
  // gets 1.
  if (isNoneList(area, initno(rt))) {
    if (findNew()) gnareas->replace("seq", Value(1));
    else rt.messages().show("SYSTEM ERROR", "WARNING", runtime::MsgIcon::Exclamation);
    return;
  }
  gnareas->setOrder("grxacd");
  bool targetMet = false;
  for (int i = 1; i <= area.rows(); ++i) {
    if (area.at(i, 3).asNumber() == target) targetMet = true;
    // Rows are found by area code because seq is being rewritten in this loop. A row that is not
    // found is reported and skipped, and the later rows keep the numbers of their list positions.
    if (!gnareas->seek(Value(key10(grno) + key10(area.at(i, 2).asNumber())))) {
      rt.waitNotes().showUntilKey("ERROR. Press a key");
      continue;
    }
    // With areas numbered 1, 2, 3 and the second selected, the target is 2: the first keeps 1, the
    // second becomes 3 and the third 4. That leaves 2 free for the new area.
    gnareas->replace("seq", Value(targetMet ? i + 1 : i));
  }
  // When the target was not met the new area goes last: after three rows it gets 4.
  if (findNew()) gnareas->replace("seq", Value(targetMet ? target : area.rows() + 1));
  else rt.waitNotes().showUntilKey("2n ERROR. Press a key");
}

}  // namespace g6common
