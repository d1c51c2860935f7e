// The container types editor's checks, number allocation and writes; see pot_types.h.
#include "containers/pot_types.h"

#include <cmath>

#include "containers/table_scope.h"
#include "containers/field_text.h"

namespace containers {
namespace {

using runtime::MsgIcon;

constexpr const char* kCr = "\r";

bool blank(const std::string& text) { return xbase::trimRight(text).empty(); }

// The comparison form of a description: upper case, trailing blanks cut.
std::string folded(const std::string& text) { return xbase::upperText(xbase::trimRight(text)); }

TypeMessage duplicate(const char* cannot) {
  return {std::string(cannot) + kCr + kCr + "A Container Type with this name already exists", "Warning",
          MsgIcon::Exclamation, false};
}

}  // namespace

bool typeDescriptionExists(runtime::Runtime& rt, const std::string& potTypeDe) {
  const std::string wanted = folded(potTypeDe);
  TableUse types(rt, "potTypes");
  const size_t width = fieldWidth(*types, "potTypeDe");
  if (wanted.size() > width) return false;   // no stored description is that long
  AreaPlace place(*types);
  DeletedSetting hidden(rt.data(), true);
  types->setOrder("potTypeDe");
  // The key at its full width: only a whole-text match is found.
  return types->seek(xbase::Value(padTo(wanted, width)));
}

std::optional<TypeMessage> checkAddType(runtime::Runtime& rt, const std::string& potTypeDe) {
  if (blank(potTypeDe)) return TypeMessage{"Container Type cannot be blank", "Warning", MsgIcon::Exclamation, true};
  if (typeDescriptionExists(rt, potTypeDe)) return duplicate("Cannot ADD");
  return std::nullopt;
}

std::optional<TypeMessage> checkChangeType(runtime::Runtime& rt, const std::string& potTypeDe,
                                           const std::string& opotTypeDe) {
  if (blank(potTypeDe)) return TypeMessage{"potTypeDe cannot be blank", "Warning", MsgIcon::Exclamation, true};
  if (folded(potTypeDe) != folded(opotTypeDe) && typeDescriptionExists(rt, potTypeDe))
    return duplicate("Cannot change");
  return std::nullopt;
}

std::optional<TypeMessage> checkDeleteType(const std::string& potTypeDe, const std::string& opotTypeDe,
                                           long long noc) {
  if (folded(potTypeDe) != folded(opotTypeDe))
    return TypeMessage{std::string("Do NOT change Container Type before attempting to delete a record") + kCr + kCr +
                           "You cannot be sure what you are going to delete" + kCr + kCr +
                           "If you wish to delete this record, Press Close button and try again",
                       "Warning", MsgIcon::Exclamation, false};
  if (noc > 0)
    return TypeMessage{std::string("Cannot delete yet.") + kCr + kCr + "Reason:" + kCr + "There are " +
                           std::to_string(noc) + " Container(s) of this Container Type" + kCr +
                           "Change each of these containers to another Container Type and Try again",
                       "Warning", MsgIcon::Question, false};
  return std::nullopt;
}

TypeMessage deleteTypeQuestion() {
  return {"Are you sure you wish to delete this Container Type?", "Confirmation required", MsgIcon::Question, false};
}

long long nextPotTypeNo(xbase::WorkArea& potTypes) {
  if (potTypes.reccount() == 0) return 1;
  AreaPlace place(potTypes);
  DeletedSetting shown(potTypes.session(), false);   // deleted types keep their numbers
  potTypes.setOrder("PotTypeNo");
  potTypes.goBottom();
  return potTypes.eof() ? 1 : std::llround(potTypes.getNumber("potTypeNo")) + 1;
}

long long addType(runtime::Runtime& rt, const std::string& potTypeDe) {
  TableUse types(rt, "potTypes");
  xbase::WorkArea::HeaderLock lock(*types);
  const long long potTypeNo = nextPotTypeNo(*types);
  types->append({{"potTypeNo", xbase::Value(potTypeNo)}, {"potTypeDe", xbase::Value(potTypeDe)}});
  return potTypeNo;
}

void changeType(runtime::Runtime& rt, uint32_t recno, const std::string& potTypeDe) {
  TableUse types(rt, "potTypes");
  types->go(recno);
  types->replace("potTypeDe", xbase::Value(potTypeDe));
}

void deleteType(runtime::Runtime& rt, uint32_t recno) {
  TableUse types(rt, "potTypes");
  types->go(recno);
  types->deleteRecord();
}

}  // namespace containers
