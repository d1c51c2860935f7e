// Field values as texts; see field_text.h.
#include "containers/field_text.h"

#include <charconv>

#include "schema/tables.h"
#include "xbase/file_names.h"
#include "xbase/text_case.h"

namespace containers {

xbase::Date dateOf(const xbase::Value& value) {
  return value.type() == xbase::ValueType::Date ? value.date() : xbase::Date{};
}

// 42 gives eight blanks and "42". A number longer than 10 characters is returned whole, not cut,
// and 24 characters hold any 64-bit value with its sign.
std::string str10(long long n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const size_t len = static_cast<size_t>(end - digits);
  std::string text(len < 10 ? 10 - len : 0, ' ');
  return text.append(digits, len);
}

std::string padTo(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

size_t layoutWidth(const std::string& table, const std::string& field) {
  const schema::TableDef* def = schema::findTable(table);
  if (!def) return 0;
  // The first field whose name matches in any letter case gives the width.
  for (const xbase::FieldSpec& f : def->spec.fields)
    if (xbase::equalsIgnoringCase(f.name, field)) return static_cast<size_t>(f.width);
  return 0;
}

size_t fieldWidth(const xbase::WorkArea& area, const std::string& field) {
  const int i = area.fieldIndex(field);
  // The open table lacks the field, so the area's alias is taken as the table name for the layout
  // lookup.
  if (i < 0) return layoutWidth(area.alias(), field);
  return static_cast<size_t>(area.fields()[static_cast<size_t>(i)].width);
}

}  // namespace containers
