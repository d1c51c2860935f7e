// Cached code-to-name lookups by seek; see code_names.h.
#include "containers/code_names.h"

#include <cstdio>

#include "schema/tables.h"
#include "xbase/text_case.h"

namespace containers {

TableUse::TableUse(runtime::Runtime& rt, const char* table) : data_(rt.data()) {
  if (!data_.used(table)) {
    data_.use(schema::tablePath(rt.vars().str("fipath"), table), table, xbase::OpenMode::Shared);
    opened_ = table;
  }
  area_ = &data_.area(table);
}

TableUse::~TableUse() {
  if (!opened_.empty()) data_.close(opened_);
}

AreaPlace::AreaPlace(xbase::WorkArea& area)
    : area_(area), order_(area.order()), eof_(area.eof()), recno_(area.recno()) {}

AreaPlace::~AreaPlace() {
  try {
    area_.setOrder(order_);
    if (!eof_ && recno_ >= 1 && recno_ <= area_.reccount()) {
      area_.go(recno_);
    } else {
      area_.goBottom();
      if (!area_.eof()) area_.skip(1);
    }
  } catch (...) {
    // Putting the pointer back is a courtesy; a failure here must not mask the caller's work.
  }
}

CodeNames::CodeNames(xbase::WorkArea& area, const std::string& order, NameOf nameOf)
    : place_(area), area_(area), nameOf_(std::move(nameOf)) {
  area_.setOrder(order);
}

CodeNames::~CodeNames() = default;

const std::string& CodeNames::name(long long code) {
  static const std::string kNone;
  if (code == 0) return kNone;
  auto it = names_.find(code);
  if (it != names_.end()) return it->second;
  std::string found;
  if (area_.seek(xbase::Value(static_cast<double>(code)))) found = nameOf_(area_);
  return names_.emplace(code, std::move(found)).first->second;
}

std::string gardenerName(const xbase::WorkArea& area) {
  const std::string first = area.getString("firstname"), sur = area.getString("surname");
  std::string name;
  if (!xbase::trimRight(first).empty()) name += first;
  if (!xbase::trimRight(sur).empty()) name += sur;
  return name;
}

xbase::Date dateOf(const xbase::Value& value) {
  return value.type() == xbase::ValueType::Date ? value.date() : xbase::Date{};
}

std::string str10(long long n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%10lld", n);
  return buffer;
}

std::string padTo(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

size_t fieldWidth(const xbase::WorkArea& area, const std::string& field, size_t fallback) {
  int i = area.fieldIndex(field);
  if (i < 0) return fallback;
  return static_cast<size_t>(area.fields()[static_cast<size_t>(i)].width);
}

}  // namespace containers
