// Descriptions of a table's structure: its fields and its index tags.
// Used to create tables and returned by the field and tag lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xbase {

// Field types: C character, N numeric, F float, D date, L logical, M memo,
// T date-time, I integer, B double, Y currency, G general (binary memo).
struct FieldSpec {
  std::string name;      // up to 10 characters; stored upper case
  char type = 'C';
  int width = 0;         // 0 = the type's fixed width (D 8, L 1, M 4, T 8, I 4, B 8, Y 8, G 4)
  int decimals = 0;
  bool nullable = false;
  bool binary = false;   // C/M stored without code-page translation (NOCPTRANS)
};

// A field as it stands in an open table.
struct FieldInfo {
  std::string name;      // upper case, as stored
  char type = 'C';
  int width = 0;
  int decimals = 0;
  int offset = 0;        // byte offset inside the record, after the deleted flag
  bool nullable = false;
  bool binary = false;
  bool system = false;   // a hidden system field such as _NullFlags
};

// An index tag (an order). Expressions are xBase key expressions.
struct TagSpec {
  std::string name;             // up to 10 characters, case-insensitive
  std::string expression;
  std::string forExpression{};  // empty = every record
  bool unique = false;
  bool descending = false;
};

struct TableSpec {
  std::vector<FieldSpec> fields;
  std::vector<TagSpec> tags{};  // created in the structural CDX
  uint8_t codePageMark = 0x03;  // Windows-1252
};

}  // namespace xbase
