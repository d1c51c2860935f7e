// The gardener profile editor's checks, numbering and writes; see gardener_profile.h.
#include "containers/gardener_profile.h"

#include <cmath>

#include "containers/code_names.h"
#include "containers/field_text.h"
#include "containers/table_scope.h"
#include "containers/source_profiles.h"
#include "xbase/text_case.h"

namespace containers {
namespace {

constexpr long long kFirstNumber = 20;   // new profiles never get a number below this
// Width to which a name is filled before it is compared with `areadesc`, whose stored value
// carries trailing blanks.
constexpr size_t kAreaDescWidth = 50;

using Fields = std::vector<std::pair<std::string, xbase::Value>>;

// Every field the editor writes, number and code left to the caller.
Fields fieldsOf(const GardenerValues& v) {
  // Both adding and saving build their field list here, so a field added to the editor is written
  // by both. addGardener puts number and code in front; changeGardener leaves them out, which
  // keeps them as stored.
  Fields out;
  for (const GardenerTextField& f : gardenerTextFields()) out.emplace_back(f.field, xbase::Value(v.*f.member));
  out.emplace_back("website", xbase::Value(v.website));
  out.emplace_back("grcodename", xbase::Value(v.grcodename));
  out.emplace_back("maingr", xbase::Value(v.maingr));
  out.emplace_back("springdate", xbase::Value(v.springdate));
  return out;
}

long long numberOf(const xbase::WorkArea& area, const char* field) { return std::llround(area.getNumber(field)); }

// The first area of profile 3 whose description is exactly `oldName` (filled to
// the field's width) takes `newName`.
void renameSupplierArea(runtime::Runtime& rt, const std::string& oldName, const std::string& newName) {
  TableUse areas(rt, "gnareas");
  AreaPlace place(*areas);
  // With DELETED on, the seek and the walk pass over deleted areas, so a deleted namesake is not
  // renamed in place of the live one.
  DeletedSetting hidden(rt.data(), true);
  const std::string stored = padTo(oldName, kAreaDescWidth);
  areas->setOrder("grxarea");
  // The key is the profile number as STR(n,10) followed by the upper-case name: for profile 3,
  // nine blanks, "3" and the 50 characters.
  if (!areas->seek(xbase::Value(str10(kPlantsToBuy) + xbase::upperText(stored)))) return;
  for (; !areas->eof() && numberOf(*areas, "grno") == kPlantsToBuy &&
         xbase::upperText(areas->getString("areadesc")) == xbase::upperText(stored);
       areas->skip()) {
    // Names differing just in letter case share one key, so "Rose Ltd" may stand behind "ROSE
    // LTD"; the walk goes on until the exact spelling turns up.
    if (areas->getString("areadesc") == stored) {
      areas->replace("areadesc", xbase::Value(newName));
      // Stopping here also matters for the walk: the new description changes the record's key in
      // the active order, so a skip would continue from its new place.
      return;
    }
  }
}

}  // namespace

const std::vector<GardenerTextField>& gardenerTextFields() {
  static const std::vector<GardenerTextField> fields = {
      {"firstname", &GardenerValues::firstname}, {"surname", &GardenerValues::surname},
      {"addr1", &GardenerValues::addr1},         {"addr2", &GardenerValues::addr2},
      {"addr3", &GardenerValues::addr3},         {"addr4", &GardenerValues::addr4},
      {"postcode", &GardenerValues::postcode},   {"phone", &GardenerValues::phone},
      {"faxno", &GardenerValues::faxno},         {"email", &GardenerValues::email},
      {"webaddr", &GardenerValues::webaddr}};
  return fields;
}

GardenerValues readGardener(const xbase::WorkArea& gardener) {
  GardenerValues v;
  // The member pointer pairs each field name with its string, so reading, writing and the length
  // check share one list. Texts keep their stored trailing blanks.
  for (const GardenerTextField& f : gardenerTextFields()) v.*f.member = gardener.getString(f.field);
  v.website = gardener.getString("website");
  v.grcodename = gardener.getString("grcodename");
  v.maingr = gardener.get("maingr").asLogical();
  v.springdate = dateOf(gardener.get("springdate"));
  return v;
}

ProfileLook profileLook(const std::string& profilecd) {
  const std::string code = xbase::trimRight(profilecd);
  if (code == "G") return {"First Name(s)", "Surname", "Work with Gardeners Profiles - GA100S11"};
  if (code == "P") return {"Suppliers name", "", "Work with Supplier Profiles - GA100S11", true, true, true};
  if (code == "S") return {"Suppliers name:- SEED", "", "GA100S11", true, false, true};
  if (code == "O") return {"Reviewers Name", "", "Work with OTHER Profiles - GA100S11", true, true, true};
  // Any other code gets empty labels and, by the defaults of ProfileLook, nothing hidden.
  return {"", "", "GA100S11"};
}

std::optional<GardenerTextField> tooLongField(runtime::Runtime& rt, const GardenerValues& values) {
  TableUse gardener(rt, "gardener");
  for (const GardenerTextField& f : gardenerTextFields()) {
    const size_t width = fieldWidth(*gardener, f.field);  // 0: a field this table lacks
    // size() counts trailing blanks too, so a text filled beyond the width is reported even if its
    // words would fit.
    if (width > 0 && (values.*f.member).size() > width) return f;
  }
  return std::nullopt;
}

std::optional<NameRefusal> checkNames(EditMode mode, const std::string& profilecd, const GardenerValues& values) {
  const bool gardener = xbase::trimRight(profilecd) == "G";
  const bool adding = mode == EditMode::Add;
  // Blanks alone count as empty. The first name is tested before the surname, so when both are
  // empty the first name is the one reported.
  if (xbase::trimRight(values.firstname).empty()) {
    if (!gardener) return NameRefusal{"Name cannot be blank", false};
    return NameRefusal{adding ? "Firstname cannot be blank" : "Cannot be blank", false};
  }
  if (gardener && xbase::trimRight(values.surname).empty())
    return NameRefusal{adding ? "Surname cannot be blank" : "Cannot be blank", true};
  return std::nullopt;
}

long long nextGrno(xbase::WorkArea& gardener) {
  if (gardener.reccount() == 0) return kFirstNumber;
  AreaPlace place(gardener);
  // With DELETED off, goBottom can land on a deleted profile, so its number is not given out
  // again.
  DeletedSetting shown(gardener.session(), false);
  gardener.setOrder("grno");
  gardener.goBottom();
  const long long highest = gardener.eof() ? 0 : numberOf(gardener, "grno");
  // A highest number of 7 gives 20, and 34 gives 35.
  return std::max(highest + 1, kFirstNumber);
}

long long addGardener(runtime::Runtime& rt, const std::string& profilecd, const GardenerValues& values) {
  TableUse gardener(rt, "gardener");
  long long grno = 0;
  {
    // The lock spans reading the highest number and appending the record. Released between the
    // two, it would let another workstation read the same highest number. It ends with this block,
    // before the other profiles are changed.
    xbase::WorkArea::HeaderLock lock(*gardener);
    grno = nextGrno(*gardener);
    GardenerValues stored = values;
    // The code name is emptied in a copy, as `values` belongs to the caller.
    stored.grcodename.clear();
    Fields fields = fieldsOf(stored);
    fields.insert(fields.begin(), {{"grno", xbase::Value(grno)}, {"profilecd", xbase::Value(profilecd)}});
    gardener->append(fields);
  }
  if (values.maingr) clearOtherMainGardens(rt, grno);
  return grno;
}

bool changeGardener(runtime::Runtime& rt, long long ocode, const std::string& profilecd,
                    const std::string& osuppname, const GardenerValues& values) {
  TableUse gardener(rt, "gardener");
  {
    // This block puts the order, record and DELETED setting back before the steps below, which set
    // up their own.
    AreaPlace place(*gardener);
    DeletedSetting hidden(rt.data(), true);
    gardener->setOrder("grno");
    if (!gardener->seek(xbase::Value(ocode))) return false;
    gardener->replace(fieldsOf(values));
  }
  // Trimming both sides keeps a name that merely lost its padding from counting as a change.
  // `osuppname` must be the name before this save, as the area is still stored under it.
  if (xbase::trimRight(profilecd) != "G" && xbase::trimRight(values.firstname) != xbase::trimRight(osuppname))
    renameSupplierArea(rt, osuppname, values.firstname);
  if (values.maingr) clearOtherMainGardens(rt, ocode);
  return true;
}

void clearOtherMainGardens(runtime::Runtime& rt, long long grno) {
  TableUse gardener(rt, "gardener");
  AreaPlace place(*gardener);
  DeletedSetting hidden(rt.data(), true);
  gardener->setOrder("");
  // The flag is tested before writing, so profiles that do not have it set are left untouched. The
  // profile `grno` is passed over by number and keeps its flag.
  for (gardener->goTop(); !gardener->eof(); gardener->skip())
    if (gardener->get("maingr").asLogical() && numberOf(*gardener, "grno") != grno)
      gardener->replace("maingr", xbase::Value(false));
}

std::string ordinalDay(int day) {
  const char* suffix = "th";
  // Only the days listed leave "th", which is why 11, 12 and 13 keep it while 21, 22 and 23 do
  // not.
  if (day == 1 || day == 21 || day == 31) suffix = "st";
  else if (day == 2 || day == 22) suffix = "nd";
  else if (day == 3 || day == 23) suffix = "rd";
  return std::to_string(day) + suffix;
}

std::string seasonText(xbase::Date date, const runtime::Array& mths) {
  if (date.empty()) return {};
  const char* seasons[] = {" =Start of Spring", " =Start of Summer", " =Start of Autumn", " =Start of Winter"};
  const std::string day = ordinalDay(date.day());
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // Months are counted from 0 for the remainder and from 1 for `mths`. A spring date in November
    // (11) gives 11, 2, 5 and 8, wrapping past December.
    const int month = (date.month() - 1 + 3 * i) % 12 + 1;
    if (i > 0) text += '\r';
    text += day + " " + xbase::trimRight(mths.at(month).asString()) + seasons[i];
  }
  return text;
}

}  // namespace containers
