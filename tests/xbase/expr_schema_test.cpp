// Every index tag of the program's tables is served by the expression
// evaluator: its key and FOR expressions compile, type against the table's
// fields, and give keys of the stated length on a blank record and on a full one.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "expr_test_context.h"
#include "schema/tables.h"

namespace xbase {
namespace {

// A width given in the specification wins. Otherwise the type decides: 8 bytes for dates, times,
// doubles and currency, 1 for logicals, and 4 for the rest, such as integers and memos.
int fixedWidth(const FieldSpec& f) {
  if (f.width > 0) return f.width;
  switch (f.type) {
    case 'D':
    case 'T':
    case 'B':
    case 'Y': return 8;
    case 'L': return 1;
    default: return 4;
  }
}

// A record of the table with every field blank, or with every field filled to
// its whole width.
testing::MapContext recordOf(const TableSpec& spec, bool filled) {
  testing::MapContext c;
  for (const FieldSpec& f : spec.fields) {
    std::string name;
    // The evaluator looks fields up in upper case. The cast is needed because toupper is undefined
    // for negative char values.
    for (char ch : f.name) name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const int width = fixedWidth(f);
    Value v;
    // A filled number leaves room for a sign, and for the point if it has decimals. Width 8 with 2
    // decimals gives 10^4 - 1 = 9999, and width 10 without decimals gives 10^9 - 1, nine digits.
    // Types not listed become null.
    switch (f.type) {
      case 'C': v = Value(std::string(width, filled ? 'w' : ' ')); break;
      case 'M': v = Value(filled ? "memo text" : ""); break;
      case 'N':
      case 'F': v = Value(filled ? std::pow(10.0, width - f.decimals - (f.decimals ? 2 : 1)) - 1 : 0.0); break;
      case 'I': v = Value(filled ? 2147483647 : 0); break;
      case 'B':
      case 'Y': v = Value(filled ? 1.5 : 0.0); break;
      case 'D': v = Value(filled ? Date::fromYmd(2024, 5, 17) : Date()); break;
      case 'T': v = Value(filled ? DateTime{Date::fromYmd(2024, 5, 17), 1000} : DateTime()); break;
      case 'L': v = Value(filled); break;
      default: v = Value(); break;
    }
    c.fields[name] = testing::TestField{f.type, width, f.decimals, v, f.nullable};
  }
  return c;
}

TEST(ExprSchemaTest, EveryTagOfTheProgramsTablesHasAKey) {
  int tags = 0;
  for (const auto* list : {&schema::databaseTables(), &schema::perComputerTables()}) {
    for (const schema::TableDef* table : *list) {
      for (const TagSpec& tag : table->spec.tags) {
        SCOPED_TRACE(table->name + " tag " + tag.name + ": " + tag.expression);
        ++tags;
        try {
          const ExpressionPtr key = Expression::compile(tag.expression);
          // An empty FOR text means the tag has no filter, and the checks on it are skipped.
          const ExpressionPtr filter = tag.forExpression.empty() ? nullptr : Expression::compile(tag.forExpression);
          // Both records must give the same width. An expression that trims would pass on a full
          // field but shrink to nothing on a blank one.
          for (bool filled : {false, true}) {
            const testing::MapContext record = recordOf(table->spec, filled);
            const KeyFormat format = key->keyFormat(record);
            EXPECT_GT(format.length, 0);
            if (format.type == KeyType::Character) {
              EXPECT_LE(format.length, 240);
            }
            const Value value = key->evaluate(record);
            EXPECT_EQ(encodeKey(value, format).size(), static_cast<size_t>(format.length));
            // Nullable keys are left out because their length includes the null byte, so the value
            // is one character shorter than the key.
            if (format.type == KeyType::Character && !format.nullable) {
              EXPECT_EQ(value.character().size(), static_cast<size_t>(format.length))
                  << "the key is not as wide as its value";
            }
            if (filter) {
              // The filter must be logical both by its declared type and in its actual result.
              EXPECT_EQ(filter->keyFormat(record).type, KeyType::Logical);
              EXPECT_EQ(filter->evaluate(record).type(), ValueType::Logical);
            }
          }
        } catch (const Error& e) {
          ADD_FAILURE() << e.what();
        }
      }
    }
  }
  // Guards against a pass on empty table lists, where the loops would check nothing.
  EXPECT_GT(tags, 20);
}

// Lengths come from the real table definitions, so potTypeDe is 60 here and not the 40 of the test
// record.
TEST(ExprSchemaTest, KeyFormatsOfTheContainerTags) {
  struct Row {
    const char* table;
    const char* tag;
    KeyType type;
    int length;
  };
  const Row rows[] = {
      {"potTypes", "potTypeDe", KeyType::Character, 60},
      {"potTypes", "PotTypeNo", KeyType::Numeric, 8},
      {"pots", "PTYPXPCD", KeyType::Character, 20},
      {"spevents", "PNOxSNO", KeyType::Character, 20},
      {"gnareas", "grxarea", KeyType::Character, 60},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.table) + " " + r.tag);
    const TableSpec& spec = schema::tableSpec(r.table);
    // Found by exact name, upper and lower case included.
    const TagSpec* tag = nullptr;
    for (const TagSpec& t : spec.tags)
      if (t.name == r.tag) tag = &t;
    // Must stop the test here, because the pointer is used next.
    ASSERT_NE(tag, nullptr);
    // A blank record is enough, since the format depends on declared widths and not on values.
    const KeyFormat format = Expression::compile(tag->expression)->keyFormat(recordOf(spec, false));
    EXPECT_EQ(format.type, r.type);
    EXPECT_EQ(format.length, r.length);
  }
}

}  // namespace
}  // namespace xbase
