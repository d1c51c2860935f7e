// Report SURFBORD over `prtsurf`: a surfboard longer than a page runs on over
// the pages with every line printed; an empty one prints one page.
#include "reports/surfbord.h"

#include <regex>

#include <gtest/gtest.h>

#include "runtime/report_output.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

// Prints a memo text through the SURFBORD layout into a PDF and hands back the page count and the
// text read from it. Each call of print has its own runtime, temporary folder and one-row prtsurf
// cursor, so the tests share no state.
struct Printed {
  int pages;
  std::string text;
};

Printed print(const std::string& surfdata) {
  testsupport::TestRuntime rt;
  testsupport::TempDir dir;
  xbase::WorkArea& prtsurf = rt->data().createCursor("prtsurf", {xbase::FieldSpec{"surfdata", 'M'}});
  prtsurf.append({{"surfdata", xbase::Value(surfdata)}});
  runtime::report::ReportOutput out(rt->screens());
  reports::SurfboardLines lines(prtsurf);
  const std::string pdf = dir.file("surfbord.pdf");
  const int pages = out.writePdf(reports::surfbord(), lines, QString::fromStdString(pdf));
  // The text is read here, while the temporary folder with the PDF still exists.
  return {pages, testsupport::pdfText(pdf)};
}

TEST(SurfboardReport, ALongSurfboardRunsOnOverThePagesWithEveryLine) {
  std::string text;
  // Odd lines end in a lone CR and even ones in CR LF, so both must count as one line end.
  for (int i = 1; i <= 150; ++i) text += "http://example.org/line-" + std::to_string(i) + (i % 2 ? "\r" : "\r\n");
  text += std::string(60, 'w') + " " + std::string(60, 'v') + " " + std::string(60, 'u');   // wraps
  const Printed p = print(text);
  EXPECT_GE(p.pages, 3);
  for (int i = 1; i <= 150; ++i) {
    const std::string line = "http://example.org/line-" + std::to_string(i);
    // The white space after the number keeps line-1 from being found in line-10.
    EXPECT_TRUE(std::regex_search(p.text, std::regex(line + "\\s"))) << line;
  }
  EXPECT_NE(p.text.find(std::string(60, 'u')), std::string::npos);
  EXPECT_NE(p.text.find("Page 3 of"), std::string::npos);
}

TEST(SurfboardReport, AnEmptySurfboardPrintsOnePage) {
  const Printed p = print("");
  EXPECT_EQ(p.pages, 1);
  EXPECT_NE(p.text.find("Surf Board"), std::string::npos) << p.text;
}

}  // namespace
