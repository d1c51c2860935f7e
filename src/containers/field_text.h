// Field values as the container register's logic handles them: texts padded,
// cut and trimmed as the stored fields hold them, upper case as UPPER(),
// STR(n,10) as the index keys hold numbers, dates of date fields, and the
// stored width of a field.
//
//   std::string key = padTo(xbase::upperText(typed), fieldWidth(types, "potTypeDe"));
#pragma once

#include <cstddef>
#include <string>

#include "xbase/date.h"
#include "xbase/session.h"
#include "xbase/text_case.h"
#include "xbase/value.h"

namespace containers {

// A date field's value; the empty date for anything else (.NULL.).
xbase::Date dateOf(const xbase::Value& value);
// STR(n,10): a 10-character right-aligned whole number, as the index keys hold it.
std::string str10(long long n);
// Pads or cuts `text` to `width` characters (the stored form of a C field).
std::string padTo(std::string text, size_t width);
// The stored width of `field` in the table open in `area`; when that table
// lacks the field, its width in the layout of the table the area is named
// for (src/schema); 0 when neither knows it.
size_t fieldWidth(const xbase::WorkArea& area, const std::string& field);
// The width of `field` in the layout of `table` (src/schema); 0 when unknown.
size_t layoutWidth(const std::string& table, const std::string& field);

}  // namespace containers
