// The pot profile editor's checks, code allocation and writes; see pot_profile.h.
#include "containers/pot_profile.h"

#include <cmath>
#include <cstdio>

#include "containers/table_scope.h"
#include "containers/code_names.h"
#include "containers/field_text.h"

namespace containers {
namespace {

// Pairs each editable field name with its value, for changePot as it stands and for addPot after
// it inserts the code. potcd is absent so that saving changes can't renumber a container.
std::vector<std::pair<std::string, xbase::Value>> fieldsOf(const PotValues& v) {
  return {{"potTypeNo", xbase::Value(v.potTypeNo)}, {"potde", xbase::Value(v.potde)},
          {"potsize", xbase::Value(v.potsize)},     {"cost", xbase::Value(v.cost)},
          {"buydt", xbase::Value(v.buydt)},         {"notes", xbase::Value(v.notes)},
          {"qty", xbase::Value(v.qty)},             {"frostproof", xbase::Value(v.frostproof)},
          {"origincd", xbase::Value(v.origincd)},   {"suppliercd", xbase::Value(v.suppliercd)},
          {"colour", xbase::Value(v.colour)},       {"matlcd", xbase::Value(v.matlcd)}};
}

// Numeric fields come back as doubles. Rounding instead of truncating lets codes be compared with
// == in the seek loops below.
long long code(const xbase::WorkArea& area, const char* field) { return std::llround(area.getNumber(field)); }

}  // namespace

// The caller must already have placed `pots` on the record. Most texts keep their stored trailing
// blanks, which is why checkProfile trims both descriptions before comparing them.
PotValues readPot(const xbase::WorkArea& pots) {
  PotValues v;
  v.potTypeNo = code(pots, "potTypeNo");
  v.potde = pots.getString("potde");
  v.potsize = pots.getString("potsize");
  v.cost = pots.getNumber("cost");
  v.buydt = dateOf(pots.get("buydt"));
  v.notes = pots.getString("notes");
  v.qty = code(pots, "qty");
  v.frostproof = xbase::trimRight(pots.getString("frostproof"));
  v.origincd = code(pots, "origincd");
  v.suppliercd = code(pots, "suppliercd");
  v.colour = pots.getString("colour");
  v.matlcd = code(pots, "matlcd");
  return v;
}

// The first failing check decides the message and the cursor field. Checks on the values alone
// come first, so a blank or zero entry is refused before a table is used.
std::optional<Refusal> checkProfile(runtime::Runtime& rt, EditMode mode, const PotValues& values,
                                    const std::string& opotde, uint32_t recnum) {
  const bool adding = mode == EditMode::Add;
  if (values.potTypeNo == 0) return Refusal{"Selec a Container Type and try again", "Warning", CheckedField::Type};
  if (xbase::trimRight(values.potde).empty())
    return Refusal{adding ? "Container Description cannot be blank" : "Pot Description cannot be blank", "Warning",
                   CheckedField::Description};
  if (values.qty == 0) return Refusal{"Enter a quantity", "Warning", CheckedField::Quantity};
  // With a stored "Urn  ", saving "Urn" skips the search, while "urn" counts as changed and is
  // searched for.
  const bool test = adding || xbase::trimRight(values.potde) != xbase::trimRight(opotde);
  if (test && descriptionExists(rt, values.potde, adding ? 0 : recnum))
    return Refusal{"This Container Description already exists", adding ? "Warning:- Cannot Add" : "Warning",
                   CheckedField::Description};
  // Nothing is reserved here: the code is computed without the header lock, so addPot computes and
  // tests it again.
  if (adding) {
    TableUse pots(rt, "pots");
    const long long highest = highestPotcd(*pots);
    if (nextPotcd(*pots) > highest) return registerFull(highest);
  }
  return std::nullopt;
}

bool descriptionExists(runtime::Runtime& rt, const std::string& potde, uint32_t except) {
  TableUse pots(rt, "pots");
  AreaPlace place(*pots);
  DeletedSetting hidden(rt.data(), true);
  const std::string wanted = xbase::trimRight(potde);
  const size_t width = fieldWidth(*pots, "potde");
  if (wanted.size() > width) return false;   // no stored description is that long
  pots->setOrder("potde");
  // Padding to the full field width makes the key a whole description, so "Urn" does not stop at
  // "Urn large".
  if (!pots->seek(xbase::Value(padTo(wanted, width)))) return false;
  // The first match may be the record being edited, so the walk goes on through equal descriptions
  // until another record turns up.
  for (; !pots->eof() && xbase::trimRight(pots->getString("potde")) == wanted; pots->skip())
    if (pots->recno() != except) return true;
  return false;
}

// Gaps are not filled: live codes 1, 2 and 7 give 8. When every record is deleted, the bottom of
// the hidden-deleted order is end of file and numbering restarts at 1.
long long nextPotcd(xbase::WorkArea& pots) {
  if (pots.reccount() == 0) return 1;
  AreaPlace place(pots);
  DeletedSetting hidden(pots.session(), true);
  pots.setOrder("potcd");
  pots.goBottom();
  return pots.eof() ? 1 : code(pots, "potcd") + 1;
}

long long highestPotcd(const xbase::WorkArea& pots) {
  long long highest = 0;
  // Appends one 9 per digit of field width: width 3 goes 9, 99, 999.
  for (size_t digits = fieldWidth(pots, "potcd"); digits > 0; --digits) highest = highest * 10 + 9;
  return highest;
}

// `highest` is all nines, so the length of its text is also the number of digits the field holds.
Refusal registerFull(long long highest) {
  const std::string code = std::to_string(highest);
  return {"No more containers can be added: container codes have " + std::to_string(code.size()) +
              " digits, and the highest, " + code + ", is taken.",
          "Warning:- Cannot Add", CheckedField::Description};
}

long long addPot(runtime::Runtime& rt, const PotValues& values) {
  TableUse pots(rt, "pots");
  // Must be held from reading the highest code until the append is done. Declared after `pots`, it
  // is released before the table use ends.
  xbase::WorkArea::HeaderLock lock(*pots);
  const long long potcd = nextPotcd(*pots);
  if (potcd > highestPotcd(*pots)) return 0;
  auto fields = fieldsOf(values);
  fields.insert(fields.begin() + 1, {"potcd", xbase::Value(potcd)});
  pots->append(fields);
  return potcd;
}

// All twelve fields are overwritten, so `values` must be complete: a member left at its default
// replaces the stored value with zero or blank. No checks are made here; checkProfile has to run
// first.
void changePot(runtime::Runtime& rt, uint32_t recnum, const PotValues& values) {
  TableUse pots(rt, "pots");
  pots->go(recnum);
  pots->replace(fieldsOf(values));
}

// The code is read first because it is the only link to the events. Events are marked before the
// container, so an interruption between the two leaves the container in place and the deletion can
// be repeated.
void deletePot(runtime::Runtime& rt, uint32_t recnum) {
  TableUse pots(rt, "pots");
  TableUse events(rt, "spevents");
  DeletedSetting shown(rt.data(), false);   // the container's deleted events are marked again
  pots->go(recnum);
  const long long potcd = code(*pots, "potcd");
  {
    AreaPlace place(*events);
    events->setOrder("potcd");
    if (events->seek(xbase::Value(potcd)))
      for (; !events->eof() && code(*events, "potcd") == potcd; events->skip()) events->deleteRecord();
  }
  pots->go(recnum);
  pots->deleteRecord();
}

// One event without an `outdate` is enough for inUse, and later events don't reset it: three
// events, one still open, give 3 and true.
EventCount countEvents(runtime::Runtime& rt, long long potcd) {
  TableUse events(rt, "spevents");
  AreaPlace place(*events);
  DeletedSetting hidden(rt.data(), true);
  EventCount out;
  events->setOrder("potcd");
  if (!events->seek(xbase::Value(potcd))) return out;
  for (; !events->eof() && code(*events, "potcd") == potcd; events->skip()) {
    ++out.count;
    if (dateOf(events->get("outdate")).empty()) out.inUse = true;
  }
  return out;
}

// 42 becomes three blanks and "42". Five is a minimum width, so 123456 takes six characters, and
// the buffer has room for any 32-bit int.
std::string eventCountText(int count) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%5d", count);
  return buffer;
}

// Code 0 returns before the table is used. A failed seek gives its error text in place of the
// name, so callers can't treat a non-empty result as proof of a supplier.
std::string supplierName(runtime::Runtime& rt, long long supplierCD) {
  if (supplierCD == 0) return {};
  TableUse gardener(rt, "gardener");
  AreaPlace place(*gardener);
  DeletedSetting hidden(rt.data(), true);
  gardener->setOrder("grno");
  if (!gardener->seek(xbase::Value(supplierCD))) return "ERROR: Not found in GARDENER";
  return gardenerName(*gardener);
}

}  // namespace containers
