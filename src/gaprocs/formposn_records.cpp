// Reading and writing formposn records; see formposn_records.h.
#include "gaprocs/formposn_records.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "gaprocs/table_use.h"
#include "xbase/expr.h"
#include "xbase/file_names.h"
#include "xbase/session.h"

namespace gaprocs {
namespace {

using xbase::Value;

// Keeps one saved place per user and screen in formposn. A screen name first goes through
// formposnName, and seekRecord then builds the index key from it, so finding and storing always
// agree on the key. The two public store functions differ only in the field list they build; store
// turns that list into a replace or an append. TableUse puts back or closes the table when each
// operation ends.
constexpr int kFormNameWidth = 8;
constexpr int kLargestNumber = 9999;   // N(4)

// Positions formposn on the record of the user and screen; false when there is none.
bool seekRecord(xbase::WorkArea& formposn, long long usercd, const std::string& name) {
  // The key must match the index expression byte for byte: user 7 and MENUSIZE give nine blanks,
  // the 7 and then the name. Blanks pad a shorter name to eight characters, so it cannot match the
  // start of a longer one.
  std::string key = name;
  key.resize(kFormNameWidth, ' ');
  return formposn.seek(Value(xbase::formatStr(static_cast<double>(usercd), 10, 0) + key));
}

int number(const xbase::WorkArea& a, const char* field) { return static_cast<int>(a.getNumber(field)); }

std::string trimmed(std::string s) {
  // On an all-blank string the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  s.erase(s.find_last_not_of(' ') + 1);
  // The string may be empty by now; min turns the npos of the search into 0, a valid position to
  // erase from.
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

std::vector<std::pair<std::string, Value>> placeFields(const FormPlace& p) {
  // A top of -5 becomes 0 and a width of 12000 becomes 9999.
  auto fit = [](int n, int lowest) { return Value(std::clamp(n, lowest, kLargestNumber)); };
  return {{"t", fit(p.top, 0)}, {"l", fit(p.left, 0)}, {"w", fit(p.width, 0)}, {"h", fit(p.height, 0)}};
}

void store(runtime::Runtime& rt, long long usercd, const std::string& formname,
           std::vector<std::pair<std::string, Value>> fields) {
  const std::string name = formposnName(formname);
  TableUse formposn(rt, "", "formposn", "UCDxFNM");
  if (seekRecord(*formposn, usercd, name)) {
    // Fields missing from the list keep their stored values, which lets a place-only store leave
    // the flags alone.
    formposn->replace(fields);
    return;
  }
  fields.insert(fields.begin(), {{"usercd", Value(usercd)}, {"formname", Value(name)}});
  formposn->append(fields);
}

}  // namespace

FormPlace placeOf(const QWidget& window) {
  return {window.pos().y(), window.pos().x(), window.width(), window.height()};
}

std::string formposnName(const std::string& formname) {
  const std::string name = xbase::upperAscii(formname);
  if (name.rfind("GA100S30", 0) == 0) return "GA100S30";
  return name;
}

std::optional<FormRecord> findFormRecord(runtime::Runtime& rt, long long usercd, const std::string& formname) {
  TableUse formposn(rt, "", "formposn", "UCDxFNM");
  if (!seekRecord(*formposn, usercd, formposnName(formname))) return std::nullopt;
  const xbase::WorkArea& a = *formposn;
  FormRecord r;
  r.place = {number(a, "t"), number(a, "l"), number(a, "w"), number(a, "h")};
  r.balloons = a.get("balloons").asLogical();
  r.usepredict = a.get("usepredict").asLogical();
  r.userfont = trimmed(a.getString("userfont"));
  r.userfontsz = a.getNumber("userfontsz");
  r.userfontbo = a.get("userfontbo").asLogical();
  return r;
}

void storeFormRecord(runtime::Runtime& rt, long long usercd, const std::string& formname, const FormPlace& place,
                     bool balloons, bool usepredict) {
  auto fields = placeFields(place);
  fields.push_back({"balloons", Value(balloons)});
  fields.push_back({"usepredict", Value(usepredict)});
  store(rt, usercd, formname, std::move(fields));
}

void storeFormPlace(runtime::Runtime& rt, long long usercd, const std::string& formname, const FormPlace& place) {
  store(rt, usercd, formname, placeFields(place));
}

}  // namespace gaprocs
