// Field values as text, the way `xbase dump --csv` writes them and
// `xbase import` reads them back:
//
//   C, M     text converted from the table's code page to UTF-8; C without its
//            trailing blanks. Binary fields (flag NOCPTRANS) and G: the bytes as stored.
//   N, F     the number with the field's decimals, no padding ("12.50", "-3")
//   I        the integer; B, Y the shortest text that reads back the same value
//   D        YYYY-MM-DD, empty when the date is empty
//   T        YYYY-MM-DDTHH:MM:SS (".mmm" added only when milliseconds are stored);
//            empty when empty
//   L        T or F
//   null     an empty text; reading an empty text into a nullable field gives null
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "xbase/structure.h"
#include "xbase/value.h"
#include "xbase_cli/codepage.h"

namespace xbase_cli {

// A text that does not fit its field; the message names neither line nor field.
class FieldTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// C, M and V fields with the binary (NOCPTRANS) flag, and G, P, W, Q: bytes, never text.
bool isBinaryField(const xbase::FieldInfo& field);

std::string fieldToText(const xbase::FieldInfo& field, const xbase::Value& value, const CodePage& cp);
// Throws FieldTextError (bad number, date, logical, too long, out of range) and
// CodePageError (a character the code page cannot hold).
xbase::Value fieldFromText(const xbase::FieldInfo& field, std::string_view text, const CodePage& cp);

// Number formatting shared with the plain dump.
std::string formatNumber(double value, int decimals);
std::string formatShortest(double value);
std::string formatIsoDate(xbase::Date date);
std::string formatIsoDateTime(const xbase::DateTime& value);

}  // namespace xbase_cli
