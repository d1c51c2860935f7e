// Key formats of expressions (type and width as the run-time computes them),
// keys made from evaluated expressions, and errors that name the expression.
#include <gtest/gtest.h>

#include <algorithm>

#include "expr_test_context.h"

namespace xbase {
namespace {

using testing::MapContext;
using testing::potsRecord;

// The format follows from declared types and widths, not from the current value. Widths add up in
// a concatenation, 40 + 8 = 48 for LOWER(potTypeDe)+DTOS(eventdt), and are cut by what the field
// can supply: SUBSTR(potTypeDe, 38) leaves positions 38 to 40, so 3. IIF takes its wider branch. A
// bare integer field keeps its 4-byte key, but arithmetic on it gives an 8-byte numeric one.
TEST(ExprKeysTest, KeyFormatsOfTagExpressions) {
  struct Row {
    const char* text;
    KeyType type;
    // Counts the null byte where there is one: nickname is 20 + 1 = 21, sizecm 8 + 1 = 9, and code
    // + nickname 6 + 20 + 1 = 27, with one byte for the whole key.
    int length;
    bool nullable;
    // False where the result varies in length: ALLTRIM gives 14 characters for a key of 40, and
    // the memo gives 6 for a key of 20.
    bool valueFillsKey = true;  // the value on full-width fields is as wide as the key
  };
  const Row rows[] = {
      {"UPPER(potTypeDe)", KeyType::Character, 40, false},
      {"STR(PLANTNO,10)+STR(SPECIMENNO,10)", KeyType::Character, 20, false},
      {"STR(grno,10)+STR(gnareacd,10)", KeyType::Character, 20, false},
      {"DTOS(eventdt)", KeyType::Character, 8, false},
      {"potTypeNo", KeyType::Integer, 4, false},
      {"potTypeNo+1", KeyType::Numeric, 8, false},
      {"-potTypeNo", KeyType::Numeric, 8, false},
      {"plantno", KeyType::Numeric, 8, false},
      {"price", KeyType::Numeric, 8, false},
      {"eventdt", KeyType::Date, 8, false},
      {"eventdt + 1", KeyType::Date, 8, false},
      {"stamp", KeyType::DateTime, 8, false},
      {"inuse", KeyType::Logical, 1, false},
      {".NOT.DELETED()", KeyType::Logical, 1, false},
      {"plantno > 3 .AND. inuse", KeyType::Logical, 1, false},
      {"LOWER(potTypeDe)+DTOS(eventdt)", KeyType::Character, 48, false},
      {"potTypeDe - code", KeyType::Character, 46, false},
      {"PADR(code, 30)", KeyType::Character, 30, false},
      {"PADL(plantno, 6)", KeyType::Character, 6, false},
      {"LEFT(potTypeDe, 10)", KeyType::Character, 10, false},
      {"LEFT(code, 10)", KeyType::Character, 6, false},
      {"RIGHT(potTypeDe, 3)", KeyType::Character, 3, false},
      {"SUBSTR(potTypeDe, 3, 5)", KeyType::Character, 5, false},
      {"SUBSTR(potTypeDe, 38)", KeyType::Character, 3, false},
      {"SUBSTR(code, 5, 10)", KeyType::Character, 2, false},
      {"STR(plantno)", KeyType::Character, 10, false},
      {"STR(price, 8, 2)", KeyType::Character, 8, false},
      {"ALLTRIM(potTypeDe)", KeyType::Character, 40, false, false},
      {"IIF(inuse, 'ab', 'abcd')", KeyType::Character, 4, false, false},
      {"TTOC(stamp)", KeyType::Character, 22, false},
      {"TTOC(stamp, 1)", KeyType::Character, 14, false},
      {"DTOC(eventdt)", KeyType::Character, 10, false},
      {"LEFT(notes, 20)", KeyType::Character, 20, false, false},
      {"TRANSFORM(plantno, '99999')", KeyType::Character, 5, false},
      {"'x' + SPACE(4) + CHR(65)", KeyType::Character, 6, false},
      {"nickname", KeyType::Character, 21, true},
      {"sizecm", KeyType::Numeric, 9, true},
      // A function or operator over a nullable field gives .NULL. for a null value,
      // so its key carries the null byte as the field's own does.
      {"UPPER(nickname)", KeyType::Character, 21, true},
      {"code + nickname", KeyType::Character, 27, true},
      {"STR(sizecm, 5)", KeyType::Character, 6, true},
  };
  const MapContext record = potsRecord();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    try {
      // Compiled inside the try, so an Error fails this row only and the loop goes on to the next.
      const ExpressionPtr e = Expression::compile(r.text);
      const KeyFormat format = e->keyFormat(record);
      EXPECT_EQ(format.type, r.type);
      EXPECT_EQ(format.length, r.length);
      EXPECT_EQ(format.nullable, r.nullable);
      // The key of the current record fits the format.
      const Value value = e->evaluate(record);
      if (value.isNull() && !format.nullable) continue;
      // A short value must still give a key of full length, so the 14 characters from ALLTRIM
      // become 40 bytes.
      const std::string key = encodeKey(value, format);
      EXPECT_EQ(key.size(), static_cast<size_t>(format.length));
      if (format.type == KeyType::Character && !value.isNull() && r.valueFillsKey) {
        // The null byte belongs to the key and not to the value, so it is taken off first:
        // STR(sizecm, 5) has length 6 and a value of 5 characters. Null values are left out
        // because they have no characters to count.
        EXPECT_EQ(value.character().size(), static_cast<size_t>(r.length) - (r.nullable ? 1 : 0))
            << "the value is not as wide as the key";
      }
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// STR without a width counts as 10, so the longest key is 10 + 10 + 128 = 148. The bare objectid
// keeps its own 4-byte integer type.
TEST(ExprKeysTest, KeyLengthsStoredByTheRunTime) {
  // Tags of a database container and a table written by the FoxPro run-time
  // (tests/data/samples/foxprodb): their expressions, the fields they read and
  // the key lengths stored in the tag headers.
  MapContext container;
  // Filed in upper case because the evaluator asks for names that way, whatever the case in the
  // expression. Character values are padded to the declared width, as a table would return them.
  container.fields["OBJECTID"] = {'I', 4, 0, Value(1)};
  container.fields["PARENTID"] = {'I', 4, 0, Value(1)};
  container.fields["OBJECTTYPE"] = {'C', 10, 0, Value("Table     ")};
  container.fields["OBJECTNAME"] = {'C', 128, 0, Value(testing::padded("Calls", 128))};
  container.fields["KEY_NAME"] = {'C', 50, 0, Value(testing::padded("x", 50))};
  struct Row {
    const char* text;
    KeyType type;
    int length;
  };
  const Row rows[] = {
      {"STR(parentid)+objecttype+LOWER(objectname)", KeyType::Character, 148},
      {"STR(parentid)+objecttype", KeyType::Character, 20},
      {".NOT.DELETED()", KeyType::Logical, 1},
      {"objectid", KeyType::Integer, 4},
      {"key_name", KeyType::Character, 50},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    const KeyFormat format = Expression::compile(r.text)->keyFormat(container);
    EXPECT_EQ(format.type, r.type);
    EXPECT_EQ(format.length, r.length);
  }
  // The number sits at the right of its ten places and objecttype keeps its trailing blanks, so
  // each part begins at a fixed offset in the key.
  EXPECT_EQ(Expression::compile("STR(parentid)+objecttype")->evaluate(container),
            Value("         1Table     "));
}

// Right alignment makes text order equal number order: a blank sorts below any digit, so 5 behind
// nine blanks comes before 10 behind eight, while unpadded '10' would come before '5'. Negative
// codes break this, because the minus sign sorts above a blank and -5 would land after 5.
TEST(ExprKeysTest, CompositeCharacterKeysSortLikeTheirFields) {
  // STR(PLANTNO,10)+STR(SPECIMENNO,10): plant first, then specimen, for non-negative codes.
  const ExpressionPtr e = Expression::compile("STR(PLANTNO,10)+STR(SPECIMENNO,10)");
  MapContext record = potsRecord();
  // Taken once, before the loop changes any value, because it depends only on the declared fields.
  const KeyFormat format = e->keyFormat(record);
  // Each key is kept with the plant and specimen it was made from, so the order can be checked
  // against the numbers after sorting.
  std::vector<std::pair<std::string, std::pair<int, int>>> keys;
  for (int plant : {1, 5, 10, 123, 99999})
    for (int specimen : {0, 2, 11, 100}) {
      // Only the value is replaced; type and width stay, so the format above still applies.
      record.fields["PLANTNO"].value = Value(plant);
      record.fields["SPECIMENNO"].value = Value(specimen);
      keys.emplace_back(encodeKey(e->evaluate(record), format), std::make_pair(plant, specimen));
    }
  std::sort(keys.begin(), keys.end());
  // Pairs compare plant first and specimen second, the order the key has to reproduce.
  for (size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1].second, keys[i].second);
  // A seek for STR(5,10) with EXACT off is a prefix of every specimen of plant 5.
  const std::string needle = encodeSeekKey(Value(formatStr(5, 10, 0)), format, false);
  int matches = 0;
  for (const auto& [key, codes] : keys)
    if (key.compare(0, needle.size(), needle) == 0) {
      EXPECT_EQ(codes.first, 5);
      ++matches;
    }
  // One match for each of the four specimen numbers; the count also shows that the prefix was
  // found at all.
  EXPECT_EQ(matches, 4);
}

// Malformed text and wrong argument counts fail in compile, which sees no fields. Unknown names,
// wrong types and bad argument values come up later, in evaluate or in keyFormat. Several
// expressions are listed for both, since each has to detect the error by itself.
TEST(ExprKeysTest, ErrorsNameTheExpression) {
  // The call expected to throw; Type stands for keyFormat.
  enum Stage { Compile, Evaluate, Type };
  struct Row {
    const char* text;
    Stage stage;
    int number;
  };
  // A key needs a type and a fixed width. The memo notes, TRANSFORM without a picture and .NULL.
  // do not supply them and fail in keyFormat, although LEFT(notes, 20) and TRANSFORM(plantno,
  // '99999') do have a format.
  const Row rows[] = {
      {"", Compile, kSyntaxError},
      {"UPPER(potTypeDe", Compile, kSyntaxError},
      {"potTypeDe +", Compile, kSyntaxError},
      {"(plantno", Compile, kSyntaxError},
      {"plantno)", Compile, kSyntaxError},
      {"plantno specimenno", Compile, kSyntaxError},
      {"'abc", Compile, kSyntaxError},
      {"[abc", Compile, kSyntaxError},
      {"{^2024-02-30}", Compile, kSyntaxError},
      {"{05/17/2024}", Compile, kSyntaxError},
      {"{^2024-05-17 25:00}", Compile, kSyntaxError},
      {"plantno @ 2", Compile, kSyntaxError},
      {"12abc", Compile, kSyntaxError},
      {"pots->", Compile, kSyntaxError},
      {"SOUNDEX(potTypeDe)", Compile, kSyntaxError},
      {"STRTRAN(potTypeDe, 'a', 'b')", Compile, kSyntaxError},
      {"STR()", Compile, kInvalidArgument},
      {"UPPER(potTypeDe, 1)", Compile, kInvalidArgument},
      {"IIF(inuse, 1)", Compile, kInvalidArgument},
      {"DELETED(1)", Compile, kInvalidArgument},
      {"nosuchfield", Evaluate, kVariableNotFound},
      {"nosuchfield", Type, kVariableNotFound},
      {"UPPER(nosuchfield)", Type, kVariableNotFound},
      {"other.plantno", Evaluate, kAliasNotFound},
      {"UPPER(plantno)", Evaluate, kInvalidArgument},
      {"UPPER(plantno)", Type, kInvalidArgument},
      {"STR(potTypeDe)", Type, kInvalidArgument},
      {"DTOS(plantno)", Evaluate, kInvalidArgument},
      {"DTOS(plantno)", Type, kInvalidArgument},
      {"STR(plantno, 0)", Evaluate, kInvalidArgument},
      {"SUBSTR(potTypeDe, 0)", Evaluate, kInvalidArgument},
      {"SUBSTR(potTypeDe, 0, 2)", Type, kInvalidArgument},
      {"CHR(300)", Evaluate, kInvalidArgument},
      {"TTOC(stamp, 7)", Evaluate, kInvalidArgument},
      {"IIF(plantno, 1, 2)", Evaluate, kInvalidArgument},
      {"potTypeDe + 1", Evaluate, kDataTypeMismatch},
      {"potTypeDe + 1", Type, kDataTypeMismatch},
      {"eventdt + eventdt", Type, kDataTypeMismatch},
      {"plantno = 'x'", Evaluate, kDataTypeMismatch},
      {"plantno = 'x'", Type, kDataTypeMismatch},
      {"plantno .AND. inuse", Evaluate, kDataTypeMismatch},
      {".NOT. plantno", Type, kDataTypeMismatch},
      {"'a' * 2", Evaluate, kDataTypeMismatch},
      {"IIF(inuse, 1, 'a')", Type, kDataTypeMismatch},
      {"notes", Type, kDataTypeMismatch},
      {"TRANSFORM(plantno)", Type, kDataTypeMismatch},
      {".NULL.", Type, kDataTypeMismatch},
      {"1/0", Evaluate, 1307},
      {"MOD(5, 0)", Evaluate, 1307},
  };
  const MapContext record = potsRecord();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    try {
      const ExpressionPtr e = Expression::compile(r.text);
      if (r.stage == Evaluate) e->evaluate(record);
      if (r.stage == Type) e->keyFormat(record);
      // Reached only when neither compile nor the stage's own call has thrown.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), r.number) << e.what();
      // The text must stand between double quotes, so even the empty expression has to show up as
      // a pair of quotes.
      EXPECT_NE(std::string(e.what()).find("\"" + std::string(r.text) + "\""), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace xbase
