// N fields as the engine reads them: the in-place parser gives exactly the
// double the C library's correctly rounded conversion gives, for the usual
// digits and for the forms it hands on (exponents, '+', long mantissas), and
// blank or starred fields read as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "xbase/table_file.h"

using namespace xbase;

namespace {

TEST(NumericDecode, MatchesTheCorrectlyRoundedConversion) {
  auto table = TableFile::createInMemory("n", {{"amount", 'N', 20, 4}});
  const FieldInfo& f = table->fields()[0];
  struct Case {
    const char* text;
    double expected;  // NAN: strtod of the text
  } cases[] = {
      {"12.50", NAN},          {"-0.01", NAN},        {"0.1", NAN},           {"0.3", NAN},
      {"123456789012345", NAN}, {"12345678901.2345", NAN}, {"9999999999999.99", NAN},
      {"1234567890123456789", NAN}, {"0.000000000000001", NAN}, {"-.5", NAN}, {".25", NAN},
      {"+5", 5},               {"1e3", 1000},         {"12.", 12},            {"12abc", 12},
      {"", 0},                 {"**********", 0},     {"-", 0},               {"1.2.3", 1.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string record = table->blankRecord();
    const size_t n = std::strlen(c.text);
    std::memcpy(&record[f.offset + f.width - n], c.text, n);  // right-aligned, as written
    const double expected = std::isnan(c.expected) ? std::strtod(c.text, nullptr) : c.expected;
    EXPECT_EQ(table->decode(record, 0).number(), expected);
    EXPECT_EQ(std::signbit(table->decode(record, 0).number()), std::signbit(expected));
  }
}

}  // namespace
