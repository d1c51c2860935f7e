// mktabFile: runs of three or more spaces become tabs, the whole text is
// trimmed, the user is told the outcome, and a file that cannot be written is
// left as it was.
#include "g6common/mktabfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;

TEST(TabbedText, RunsOfThreeOrMoreSpacesBecomeOneTab) {
  struct Case {
    const char* in;
    const char* out;
    int blocks;
  };
  const Case cases[] = {
      {"a   b    c", "a\tb\tc", 2},
      {"a  b", "a  b", 0},
      {"   a   b  ", "a\tb", 1},                          // the whole text is trimmed first
      {"Name   Qty   \r\nBasket      3   \r\n", "Name\tQty\t\r\nBasket\t3\t\r\n", 4},   // inner line ends are runs
      {"     ", "", 0},
      {"", "", 0},
      {"a \t   b", "a \t\tb", 1},
  };
  for (const Case& c : cases) {
    const g6common::TabbedText t = g6common::tabbedText(c.in);
    EXPECT_EQ(t.text, c.out) << c.in;
    EXPECT_EQ(t.blocks, c.blocks) << c.in;
  }
}

TEST(MkTabFile, ConvertsTheFileInPlaceAndSaysHowManyBlocks) {
  testsupport::TempDir dir;
  testsupport::TestRuntime rt;
  const std::string file = dir.write("pots.txt", "  a   b    c\r\nd  e  ");
  rt.messages().expect(Expect{"Tab delimited txt file has been created\rFile is called:\r" + file +
                                  "\r\rMore info:\r2 blocks of white space were removed",
                              "Information"});
  g6common::mktabFile(rt.rt(), file);
  EXPECT_EQ(dir.read("pots.txt"), "a\tb\tc\r\nd  e");
  EXPECT_EQ(rt.messages().shown().back().icon, runtime::MsgIcon::Question);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  rt.messages().expect(Expect{"Unable to make Tabbed file\rtxt File does not exist", "Warning"});
  g6common::mktabFile(rt.rt(), dir.file("missing.txt"));
}

TEST(MkTabFile, AFileThatCannotBeWrittenIsLeftWhole) {
  testsupport::TempDir dir;
  testsupport::TestRuntime rt;
  // A name so long that no temporary file can be made beside it (this holds for root too).
  const std::string name = std::string(250, 'n') + ".txt";
  const std::string before = "Basket      3\r\nTray   12";
  const std::string file = dir.write(name, before);
  rt.messages().expect(Expect{"Cannot open or create output file", "Warning"});
  g6common::mktabFile(rt.rt(), file);
  EXPECT_EQ(dir.read(name), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
