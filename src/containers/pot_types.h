// The logic of the container types editor GA628S05 that is not a widget: the
// checks of "Add", "Change" and "Delete" in their order with their messages,
// the type number allocation, and appending, renaming and deleting a type.
//
// Works on the work area `potTypes` of rt.data(); a closed table is opened
// shared from the database folder `fipath` and closed again before returning.
// Descriptions are compared as whole texts (trailing blanks do not count)
// without regard to letter case, through the order `potTypeDe` (UPPER(potTypeDe)).
//
//   if (auto refusal = containers::checkAddType(rt, typed)) show(*refusal);
//   else containers::addType(rt, typed);     // number allocated under the append lock
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/message_service.h"
#include "runtime/runtime.h"

namespace containers {

// A refused action: the message with its box. `toDescription`: the cursor
// goes to the description.
struct TypeMessage {
  std::string text;
  std::string title;
  runtime::MsgIcon icon;
  bool toDescription = false;
};

// "Add": description not blank, then no type with the same description.
std::optional<TypeMessage> checkAddType(runtime::Runtime& rt, const std::string& potTypeDe);
// "Change": description not blank, then, when it differs from `opotTypeDe`
// other than in letter case, no type with the same description.
std::optional<TypeMessage> checkChangeType(runtime::Runtime& rt, const std::string& potTypeDe,
                                           const std::string& opotTypeDe);
// "Delete": the description on the screen still the stored one (letter case
// aside), then no container of the type (`noc`, counted by the browser).
std::optional<TypeMessage> checkDeleteType(const std::string& potTypeDe, const std::string& opotTypeDe, long long noc);
// The question "Delete" asks once the checks pass (Yes and No, No the default).
TypeMessage deleteTypeQuestion();

// A type (not deleted) whose description is `potTypeDe`, letter case and
// trailing blanks aside.
bool typeDescriptionExists(runtime::Runtime& rt, const std::string& potTypeDe);

// The number for a new type: 1 when `potTypes` holds no records at all;
// otherwise one more than the highest number among all records, deleted ones
// included, so that no number is given twice. The caller holds the header lock.
long long nextPotTypeNo(xbase::WorkArea& potTypes);

// Appends a type with the next number, both under the header lock of
// `potTypes`. Returns the new number; `potTypes` stands on the new record.
long long addType(runtime::Runtime& rt, const std::string& potTypeDe);
// Writes the description into record `recno`.
void changeType(runtime::Runtime& rt, uint32_t recno, const std::string& potTypeDe);
// Marks record `recno` deleted; its number is never given again.
void deleteType(runtime::Runtime& rt, uint32_t recno);

}  // namespace containers
