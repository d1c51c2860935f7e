// Reading and writing formposn records; see formposn_records.h.
#include "gaprocs/formposn_records.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "schema/tables.h"
#include "xbase/expr.h"
#include "xbase/session.h"

namespace gaprocs {
namespace {

using xbase::Value;

constexpr int kFormNameWidth = 8;
constexpr int kLargestNumber = 9999;   // N(4)

// formposn for one operation: the open area (order and place put back), or
// opened from the current folder and closed again.
class Formposn {
 public:
  explicit Formposn(runtime::Runtime& rt) : s_(rt.data()) {
    if (s_.used("formposn")) {
      area_ = &s_.area("formposn");
      order_ = area_->order();
      recno_ = area_->recno();
    } else {
      area_ = &s_.use(schema::tablePath("", "formposn"), "formposn", xbase::OpenMode::Shared);
      opened_ = true;
    }
    area_->setOrder("UCDxFNM");
  }
  ~Formposn() {
    if (opened_) {
      s_.close("formposn");
      return;
    }
    try {
      area_->setOrder(order_);
      if (recno_ >= 1 && recno_ <= area_->reccount()) area_->go(recno_);
    } catch (...) {
      // Putting the place back is a courtesy; it must not hide the caller's work.
    }
  }
  Formposn(const Formposn&) = delete;
  Formposn& operator=(const Formposn&) = delete;

  // Positions on the record of the user and screen; false when there is none.
  bool seek(long long usercd, const std::string& name) {
    std::string key = name;
    key.resize(kFormNameWidth, ' ');
    return area_->seek(Value(xbase::formatStr(static_cast<double>(usercd), 10, 0) + key));
  }
  xbase::WorkArea& area() { return *area_; }

 private:
  xbase::Session& s_;
  xbase::WorkArea* area_ = nullptr;
  bool opened_ = false;
  std::string order_;
  uint32_t recno_ = 0;
};

int number(const xbase::WorkArea& a, const char* field) { return static_cast<int>(a.getNumber(field)); }

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

std::vector<std::pair<std::string, Value>> placeFields(const FormPlace& p) {
  auto fit = [](int n, int lowest) { return Value(std::clamp(n, lowest, kLargestNumber)); };
  return {{"t", fit(p.top, 0)}, {"l", fit(p.left, 0)}, {"w", fit(p.width, 0)}, {"h", fit(p.height, 0)}};
}

void store(runtime::Runtime& rt, long long usercd, const std::string& formname,
           std::vector<std::pair<std::string, Value>> fields) {
  const std::string name = formposnName(formname);
  Formposn f(rt);
  if (f.seek(usercd, name)) {
    f.area().replace(fields);
    return;
  }
  fields.insert(fields.begin(), {{"usercd", Value(usercd)}, {"formname", Value(name)}});
  f.area().append(fields);
}

}  // namespace

FormPlace placeOf(const QWidget& window) {
  return {window.pos().y(), window.pos().x(), window.width(), window.height()};
}

std::string formposnName(const std::string& formname) {
  std::string name = formname;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (name.rfind("GA100S30", 0) == 0) return "GA100S30";
  return name;
}

std::optional<FormRecord> findFormRecord(runtime::Runtime& rt, long long usercd, const std::string& formname) {
  Formposn f(rt);
  if (!f.seek(usercd, formposnName(formname))) return std::nullopt;
  const xbase::WorkArea& a = f.area();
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
