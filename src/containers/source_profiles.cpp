// The chooser's list, its selection tests and the profile texts; see source_profiles.h.
#include "containers/source_profiles.h"

#include <cmath>
#include <utility>
#include <vector>

#include "containers/code_names.h"
#include "containers/field_text.h"
#include "containers/table_scope.h"
#include "containers/pick_lists.h"
#include "xbase/text_case.h"

namespace containers {
namespace {

constexpr const char* kCr = "\r";

std::string alltrim(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return xbase::trimRight(std::move(text));
}

bool blank(const std::string& text) { return xbase::trimRight(text).empty(); }

}  // namespace

runtime::Array fillsrcs(runtime::Runtime& rt, char showflag) {
  TableUse gardener(rt, "gardener");
  AreaPlace place(*gardener);
  DeletedSetting hidden(rt.data(), true);
  gardener->setOrder("name");
  std::vector<std::pair<std::string, long long>> rows;
  for (gardener->goTop(); !gardener->eof(); gardener->skip()) {
    const long long grno = std::llround(gardener->getNumber("grno"));
    const std::string code = xbase::trimRight(gardener->getString("profilecd"));
    if (grno == kPlantsToBuy) continue;
    if ((showflag == 'P' && code != "P") || (showflag == 'G' && code != "G")) continue;
    rows.emplace_back(alltrim(gardener->getString("firstname")) + " " + gardener->getString("surname"), grno);
  }
  if (rows.empty()) rows.emplace_back(std::string(), kInitNo);
  runtime::Array srcs(static_cast<int>(rows.size()), 2);
  for (int r = 1; r <= srcs.rows(); ++r) {
    srcs.at(r, 1) = xbase::Value(rows[static_cast<size_t>(r - 1)].first);
    srcs.at(r, 2) = xbase::Value(rows[static_cast<size_t>(r - 1)].second);
  }
  return srcs;
}

std::optional<std::string> testSelection(const runtime::Array& srcs, int position, bool edit) {
  const char* invalid = edit ? "Invalid Selection" : "Invalid selection";
  if (position <= 0) return invalid;
  if (position > srcs.rows()) return edit ? invalid : "Make a selection";
  if (srcs.at(position, 2).asInt() == kInitNo) return invalid;
  return std::nullopt;
}

std::string profileText(const xbase::WorkArea& area) {
  const std::string surname = area.getString("surname");
  std::string text = alltrim(area.getString("firstname"));
  if (!blank(surname)) text += " " + xbase::trimRight(surname);
  text += std::string(kCr) + kCr + "Address:- ";
  for (const char* line : {"addr1", "addr2", "addr3", "addr4"})
    if (!blank(area.getString(line))) text += kCr + area.getString(line);
  const std::pair<const char*, const char*> captioned[] = {
      {"Postcode/Zipcode:- ", "postcode"}, {"Telephone:- ", "phone"}, {"Fax No:- ", "faxno"}, {"email:- ", "email"}};
  for (const auto& [caption, field] : captioned) text += std::string(kCr) + kCr + caption + area.getString(field);
  text += std::string(kCr) + kCr + "Website Details:- " + kCr + area.getString("website");
  return text;
}

std::string profileTitle(const std::string& profilecd) {
  return xbase::trimRight(profilecd) == "G" ? "Profile for selected GARDENER" : "Profile for selected SUPPLIER";
}

std::optional<std::string> supplierAddress(runtime::Runtime& rt, long long supplierCD) {
  TableUse gardener(rt, "gardener");
  AreaPlace place(*gardener);
  DeletedSetting hidden(rt.data(), true);
  gardener->setOrder("grno");
  if (!gardener->seek(xbase::Value(supplierCD))) return std::nullopt;
  std::string text = gardenerName(*gardener);
  for (const char* line : {"addr1", "addr2", "addr3", "addr4"})
    if (!blank(gardener->getString(line))) text += kCr + gardener->getString(line);
  const std::pair<const char*, const char*> captioned[] = {
      {"Postcode/Zipcode: ", "postcode"}, {"", "country"}, {"Phone: ", "phone"}};
  for (const auto& [caption, field] : captioned)
    if (!blank(gardener->getString(field))) text += kCr + std::string(caption) + gardener->getString(field);
  return text;
}

}  // namespace containers
