// Report GA628R01 written as a PDF from a fixture database and read back as
// text: every container in code order, with the columns of output28.
#include "reports/ga628r01.h"

#include <gtest/gtest.h>

#include "containers/output28.h"
#include "support/qt/pots_fixture.h"
#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "runtime/screen_runner.h"

namespace {

// The containers are added as 42, 7, 99999, so the expected order 7, 42, 99999 can only come from
// sorting by code, not from the order of the records.
TEST(GA628R01, PdfHoldsEveryContainerInCodeOrderWithItsColumns) {
  testsupport::PotsFixture db;
  db.openContainerTables();
  db.addType(1, "Window box");
  db.addType(2, "Trough");
  db.addMaterial(1, "Terracotta");
  db.addOrigin(1, "Garden centre");
  db.addGardener(5, "Maria", "Lopez");
  // The three `frost` values cover each wording of the report: "Y" prints Yes, "N" prints No and
  // an empty one prints Dont Know.
  struct Pot { long long code; const char* de; long long type, qty; const char* frost; double cost; } pots[] = {
      {42, "Large square trough", 2, 2, "Y", 79.5},
      {7, "Blue glazed bowl", 1, 9999, "N", 999999.99},
      {99999, "Herb box by the kitchen", 1, 3, "", 12.0},
  };
  for (const Pot& p : pots)
    db.addPot({.potcd = p.code, .potTypeNo = p.type, .potde = p.de, .qty = p.qty, .matlcd = 1, .origincd = 1,
               .suppliercd = 5, .frostproof = p.frost, .cost = p.cost, .buydt = xbase::Date::fromYmd(2023, 4, 9),
               .potsize = "30 x 60 cm", .notes = "Keep out of the east wind"});

  xbase::WorkArea& out = containers::buildOutput28(db.rt.rt());
  runtime::report::WorkAreaSource source(out);
  testsupport::TempDir dir;
  const std::string pdf = dir.file("ga628r01.pdf");
  runtime::report::RenderOptions options;
  // With the British format 9 April 2023 prints as 09/04/2023; day and month differ, so a swap
  // would show.
  options.dateFormat = xbase::DateFormat::British;
  runtime::report::ReportOutput output(db.rt.rt().screens(), options);
  // An ASSERT, because everything after it reads the file written here.
  ASSERT_GE(output.writePdf(reports::ga628r01(), source, QString::fromStdString(pdf)), 1);
  const std::string text = testsupport::pdfText(pdf);
  ASSERT_FALSE(text.empty());

  // One line per container, in code order, each with its own columns.
  const std::vector<std::vector<std::string>> expected = {
      {"7", "Blue glazed bowl", "Window box", "Terracotta", "9999", "999999.99", "09/04/2023", "No", "Garden centre", "Maria Lopez"},
      {"42", "Large square trough", "Trough", "Terracotta", "2", "79.50", "09/04/2023", "Yes", "Garden centre", "Maria Lopez"},
      {"99999", "Herb box by the kitchen", "Window box", "Terracotta", "3", "12.00", "09/04/2023", "Dont Know", "Garden centre", "Maria Lopez"},
  };
  // Each search starts behind the description found before it, which is what checks the order:
  // were 42 printed ahead of 7, "Large square trough" would not be found after "Blue glazed bowl".
  size_t from = 0;
  for (const auto& row : expected) {
    size_t at = text.find(row[1], from);
    ASSERT_NE(at, std::string::npos) << row[1] << " after offset " << from << "\n" << text;
    // On the first line of the text rfind gives npos, and adding 1 wraps it to 0, the right start.
    size_t lineStart = text.rfind('\n', at) + 1;
    std::string line = text.substr(lineStart, text.find('\n', at) - lineStart);
    // Gaps between columns depend on the layout, so each cell is looked up by itself within the
    // line.
    for (const std::string& cell : row) EXPECT_NE(line.find(cell), std::string::npos) << cell << " in: " << line;
    from = at + row[1].size();
  }
  // Size and notes are the same for all three containers and are sought in the whole text, not on
  // the line of the description.
  EXPECT_NE(text.find("Size: 30 x 60 cm"), std::string::npos);
  EXPECT_NE(text.find("Notes: Keep out of the east wind"), std::string::npos);
  for (const char* caption : {"Code", "Description", "Type", "Material", "Qty", "Cost", "Bought", "Frost-proof", "Origin", "Supplier"})
    EXPECT_NE(text.find(caption), std::string::npos) << caption;
}

}  // namespace
