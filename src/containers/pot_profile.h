// The logic of the pot profile editor GA628S02 that is not a widget: the checks
// of "Add" and "Save Changes" in their order with their messages, the container
// code allocation, appending, changing and deleting a container profile, the
// event count with "Currently in use:", and the supplier's name.
//
// Every operation works on the work areas of rt.data() by their table names
// (pots, spevents, gardener); a table that is not open is opened shared from
// the database folder `fipath` and closed again before returning.
//
//   containers::PotValues v = ...;                       // what the screen holds
//   if (auto refusal = containers::checkProfile(rt, EditMode::Add, v)) show(*refusal);
//   else containers::addPot(rt, v);                      // code allocated under the append lock
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/runtime.h"
#include "xbase/date.h"

namespace containers {

// The twelve fields of a profile that the editor writes (all but `potcd` and
// the photo fields). Texts are in Windows-1252.
struct PotValues {
  long long potTypeNo = 0;   // 0 = no type chosen
  std::string potde;
  std::string potsize;
  double cost = 0;
  xbase::Date buydt;         // may be empty
  std::string notes;
  long long qty = 0;
  std::string frostproof;    // "Y", "N" or "" (Dont know or nothing chosen)
  long long origincd = 0;    // 0 = none
  long long suppliercd = 0;  // 0 = none
  std::string colour;
  long long matlcd = 0;      // 0 = none
};

// The profile of the current record of `pots`.
PotValues readPot(const xbase::WorkArea& pots);

enum class EditMode { Add, Change };           // "Add" or "Save Changes"
enum class CheckedField { Type, Description, Quantity };

// A refused "Add" or "Save Changes": the message (OK button, exclamation icon),
// its title and the field that gets the cursor.
struct Refusal {
  std::string text;
  std::string title;
  CheckedField field;
};

// The checks in their order: type chosen, description not blank, quantity not
// 0, description not used by another container (whole texts: trailing blanks
// do not count, letter case does). For Change the duplicate test is made only
// when the description differs from `opotde`, the stored one, and the record
// `recnum` itself is never a duplicate. Add then checks that the next code
// fits the code field (registerFull). nullopt when every check passes.
std::optional<Refusal> checkProfile(runtime::Runtime& rt, EditMode mode, const PotValues& values,
                                    const std::string& opotde = {}, uint32_t recnum = 0);

// A container (not deleted) other than record `except` whose description is
// `potde` as a whole text (trailing blanks ignored, letter case counting).
bool descriptionExists(runtime::Runtime& rt, const std::string& potde, uint32_t except = 0);

// The code for a new container: 1 when `pots` holds no records at all, deleted
// ones included; otherwise one more than the highest code among the records
// that are not deleted. The caller holds the table's header lock.
long long nextPotcd(xbase::WorkArea& pots);

// The highest code the code field of `pots` holds (99999 for its five digits).
long long highestPotcd(const xbase::WorkArea& pots);
// The refusal of "Add" when the next code would not fit the code field.
Refusal registerFull(long long highest);

// Appends the profile with the next container code, both under the header
// lock of `pots`, so that two workstations never take one code. The photo
// fields stay empty. Returns the new code; `pots` stands on the new record.
// Returns 0 and appends nothing when the next code would not fit the code
// field (another workstation took the last one after the checks).
long long addPot(runtime::Runtime& rt, const PotValues& values);

// Writes the twelve fields into record `recnum` of `pots` (its code stays).
void changePot(runtime::Runtime& rt, uint32_t recnum, const PotValues& values);

// Marks as deleted every `spevents` record of the container's code, deleted
// ones included, then the `pots` record `recnum`.
void deletePot(runtime::Runtime& rt, uint32_t recnum);

// "Calculate": the container's events (not deleted) and whether a specimen
// stands in it now (an event with an empty `outdate`).
struct EventCount {
  int count = 0;
  bool inUse = false;
};
EventCount countEvents(runtime::Runtime& rt, long long potcd);
// The count as the screen shows it: a 5-character right-aligned whole number.
std::string eventCountText(int count);

// The source's name as the editor shows it: empty for 0; the stored first name
// (trailing blanks kept) when not empty, directly followed by the stored
// surname when not empty; "ERROR: Not found in GARDENER" without a record.
std::string supplierName(runtime::Runtime& rt, long long supplierCD);

}  // namespace containers
