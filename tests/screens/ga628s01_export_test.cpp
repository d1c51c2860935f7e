// Exporting the browser's lists: the save-file dialog driven from the script,
// the container list as shown (search and order kept, with occupancy) written
// as CSV that Python's csv module reads back field for field (commas, quotes,
// line breaks, accents) and as the register PDF read by pdftotext; the history
// panel's export; a cancelled dialog writes nothing.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "runtime/scripted_dialogs.h"
#include "screens/browser_fixture.h"
#include "support/core/temp_dir.h"

namespace {

using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::click;
using xbase::Value;

// The CSV file as Python's csv module reads it, one line per record with the
// fields joined by " | " (a line break in a field shown as "\n").
std::string readByPython(const QString& path) {
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import csv,sys\n"
                "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                "  for r in csv.reader(f, strict=True): print(' | '.join(x.replace('\\n','\\\\n') for x in r))",
                path});
  python.waitForFinished(20000);
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QString::fromUtf8(python.readAllStandardOutput()).toStdString();
}

class BrowserExport : public ::testing::Test {
 protected:
  void SetUp() override {
    f.addType(1, "Jardini\xE8re");
    f.addMaterial(1, "Terre cuite");
    f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Bowl, \"wide\"", .qty = 2, .matlcd = 1, .notes = "line 1\r\nline 2"});
    f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "\xC9maill\xE9 trough", .qty = 1, .matlcd = 1});
    f.addPot({.potcd = 3, .potTypeNo = 1, .potde = "Apple crate", .qty = 4});
    for (int i = 0; i < 2; ++i)
      f.area("spevents").append({{"potcd", Value(2)}, {"eventdt", Value(xbase::Date::today().addDays(-1))}});
    browser = f.open();
  }
  runtime::ScriptedDialogs& dialogs() { return dynamic_cast<runtime::ScriptedDialogs&>(f.rt->dialogs()); }
  QString file(const char* name) { return QString::fromStdString(out.path()) + "/" + name; }

  BrowserFixture f;
  testsupport::TempDir out;
  std::unique_ptr<screens::GA628S01> browser;
};

TEST_F(BrowserExport, TheListAsShownToCsvReadBackByPython) {
  child<QLineEdit>(*browser, "txtFind")->setText("o");   // Bowl, Émaillé trough; not Apple crate
  dialogs().answerSaveFile(file("pots"), "CSV files (*.csv)");   // no suffix: the filter's is added
  click(*browser, "cmdExport");
  EXPECT_TRUE(dialogs().verifyDone());
  ASSERT_EQ(dialogs().saveRequests().size(), 1u);
  EXPECT_EQ(dialogs().saveRequests()[0].filters, (QStringList{"CSV files (*.csv)", "PDF files (*.pdf)"}));
  EXPECT_EQ(readByPython(file("pots.csv")),
            "Code | Description | Type | Material | Quantity | In use | Free | Cost | Bought | Frost-proof | Origin | "
            "Supplier | Size | Notes\n"
            "1 | Bowl, \"wide\" | Jardini\u00e8re | Terre cuite | 2 | 0 | 2 | 0.00 |  | Dont Know |  |  |  | "
            "line 1\r\\nline 2\n"
            "2 | \u00c9maill\u00e9 trough | Jardini\u00e8re | Terre cuite | 1 | 2 | 0 | 0.00 |  | Dont Know |  |  |  | \n");
  QFile raw(file("pots.csv"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_TRUE(raw.readLine().endsWith("\r\n")) << "records end in CR LF";
}

TEST_F(BrowserExport, TheListToTheRegisterPdfAndTheHistoryPanel) {
  click(*browser, "Option2");   // Alpha xType: Apple crate, Bowl, Émaillé trough
  dialogs().answerSaveFile(file("pots.pdf"), "PDF files (*.pdf)");
  click(*browser, "cmdExport");
  const std::string pdf = testsupport::pdfText(file("pots.pdf").toStdString());
  EXPECT_NE(pdf.find("Container Register (as listed)"), std::string::npos) << pdf;
  const size_t apple = pdf.find("Apple crate"), bowl = pdf.find("Bowl"), trough = pdf.find("trough");
  ASSERT_NE(trough, std::string::npos) << pdf;
  EXPECT_TRUE(apple < bowl && bowl < trough) << pdf;
  const auto shows = [&](const char* a, const char* b) {   // pdftotext may close up "2 / 1"
    return pdf.find(std::string(a) + " / " + b) != std::string::npos || pdf.find(std::string(a) + "/" + b) != std::string::npos;
  };
  EXPECT_TRUE(shows("2", "1") && shows("0", "4") && shows("0", "2")) << "occupancy: " << pdf;
  EXPECT_FALSE(f.rt->data().used("output28")) << "the export cursor is closed";

  testsupport::selectRow(*browser, 3);   // Émaillé trough, two events
  dialogs().answerSaveFile(file("history.csv"));
  click(*browser, "cmdExportHST");
  const std::string csv = readByPython(file("history.csv"));
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "Container History");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + f.rt->vars().array("HST").rows());
  EXPECT_NE(csv.find("NOW"), std::string::npos) << csv;
  EXPECT_TRUE(dialogs().verifyDone());
}

TEST_F(BrowserExport, ACancelledDialogWritesNothing) {
  dialogs().answerSaveFile(std::nullopt);
  click(*browser, "cmdExport");
  EXPECT_TRUE(dialogs().verifyDone());
  EXPECT_TRUE(QDir(QString::fromStdString(out.path())).isEmpty());
  EXPECT_TRUE(f.rt.messages().verifyDone());
}

TEST_F(BrowserExport, AFileThatCannotBeWrittenIsTold) {
  f.rt.messages().expect(runtime::ScriptedMessages::Expectation{"The file could not be written", "Export"});
  dialogs().answerSaveFile(file("no/such/folder/pots.csv"));
  click(*browser, "cmdExport");
  EXPECT_TRUE(f.rt.messages().verifyDone());
}

}  // namespace
