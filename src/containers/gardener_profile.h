// The gardener profile editor's logic that is not a widget: the labels and
// captions by profile code, the name checks, text longer than its field, the
// profile number taken under the table's header (append) lock, adding and
// saving a profile (a supplier's garden area of the "Plants to Buy" profile
// renamed with it), "Main Garden " kept on one profile, and the season text.
//
// The operations work on the `gardener` and `gnareas` work areas of
// rt.data(); a table that is not open is opened shared from `fipath` and
// closed again before returning.
//
//   containers::GardenerValues v = ...;                   // what the screen holds
//   if (auto refusal = containers::checkNames(EditMode::Add, "G", v)) show(*refusal);
//   else rt.vars().set("newgr", xbase::Value(containers::addGardener(rt, "G", v)));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "containers/pot_profile.h"
#include "runtime/runtime.h"
#include "runtime/variables.h"
#include "xbase/date.h"

namespace containers {

// The fields of a profile that the editor shows and writes; texts in Windows-1252.
struct GardenerValues {
  std::string firstname{}, surname{}, addr1{}, addr2{}, addr3{}, addr4{}, postcode{}, phone{}, faxno{}, email{},
      webaddr{};
  std::string website{};     // memo: the profile's notes
  std::string grcodename{};  // kept unchanged, never shown
  bool maingr = false;
  xbase::Date springdate{};  // may be empty
};

// The character fields of GardenerValues by their field names, in the order
// of the screen; the memo `website` is not among them (it has no width).
struct GardenerTextField {
  const char* field;
  std::string GardenerValues::*member;
};
const std::vector<GardenerTextField>& gardenerTextFields();

// The profile of the current record of `gardener`.
GardenerValues readGardener(const xbase::WorkArea& gardener);

// What the screen shows for a profile code: the two name labels, the window
// caption, and which of the surname label, surname box and "Main Garden "
// box are hidden.
struct ProfileLook {
  std::string firstLabel, surnameLabel, caption;
  bool hideSurnameLabel = false, hideSurname = false, hideMainGarden = false;
};
ProfileLook profileLook(const std::string& profilecd);

// The first character field of `values` longer than its stored width in
// `gardener` (one byte is one character); nullopt when every one fits.
std::optional<GardenerTextField> tooLongField(runtime::Runtime& rt, const GardenerValues& values);

// The name checks of "Add" and "Save Changes": an empty first name ("Firstname
// cannot be blank" adding a gardener, "Cannot be blank" saving one, "Name
// cannot be blank" for any other code), then an empty surname of a gardener
// ("Surname cannot be blank" / "Cannot be blank"). `surname` says which field
// gets the cursor.
struct NameRefusal {
  std::string text;
  bool surname = false;
};
std::optional<NameRefusal> checkNames(EditMode mode, const std::string& profilecd, const GardenerValues& values);

// The number for a new profile: one more than the highest number, deleted
// profiles included, and at least 20. The caller holds the header lock.
long long nextGrno(xbase::WorkArea& gardener);

// Appends the profile (code name empty) with the next number, both under the
// header lock of `gardener` so that two workstations never take one number;
// then clears "Main Garden " on every other profile when it is set here.
// Returns the new number.
long long addGardener(runtime::Runtime& rt, const std::string& profilecd, const GardenerValues& values);

// "Save Changes" of profile `ocode`: writes the values (number and code stay);
// for a code other than "G" whose first name differs from `osuppname` (the
// stored first name, trailing blanks ignored), renames the first garden area
// of profile 3 whose description is exactly the old name; clears "Main Garden "
// elsewhere when set. False, with nothing written, when the profile is gone.
bool changeGardener(runtime::Runtime& rt, long long ocode, const std::string& profilecd,
                    const std::string& osuppname, const GardenerValues& values);

// Clears `maingr` on every profile (not deleted) but `grno`.
void clearOtherMainGardens(runtime::Runtime& rt, long long grno);

// The day with its English ordinal suffix: 1st, 2nd, 3rd, 4th ... 11th, 21st, 22nd, 23rd, 31st.
std::string ordinalDay(int day);
// The season text of spring date `date`: four lines joined by carriage
// returns, the same day in the spring month and three, six and nine months
// on, each with the month's name from `mths` (twelve names, January first)
// and " =Start of Spring" / Summer / Autumn / Winter. Empty for an empty date.
std::string seasonText(xbase::Date date, const runtime::Array& mths);

}  // namespace containers
