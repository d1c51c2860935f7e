// The report engine: layouts rendered to PDF and read back with pdftotext;
// preview and printing through the screen runner.
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/report_output.h"
#include "runtime/screen_runner.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

using namespace runtime::report;
using xbase::Value;

namespace {

// Pads to five digits, so 7 gives "C#00007". The fixed width keeps one code from being found
// inside another. The buffer holds even the longest int: 2 characters, 11 for the number and the
// closing zero make 14.
std::string code(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "C#%05d", n);
  return buf;
}

// A register in the shape of the container list: code, description, cost.
Layout registerLayout() {
  Layout l;
  l.name = "REGISTER";
  l.title.height = 10;
  l.title.items.push_back(textItem("Container Register", 0, 0, 120, 8, Font{"DejaVu Sans", 14, true}));
  // These widths (20, 80, 25) are repeated in the detail row below; change both together, or the
  // headings no longer stand over their values.
  std::vector<Column> cols = {{"Code", 20}, {"Description", 80}, {"Cost", 25, Align::Right}};
  l.pageHeader = tableHeader(cols, 6);
  Column codeCol{"potcd", 20};
  // The expression supplies the printed text in place of the raw field value, so 7 prints as
  // "C#00007".
  codeCol.expression = [](const ReportSource& r, const PageContext&) { return code(int(r.value("potcd").number())); };
  // The last 2 is the number of decimals: a cost of 162.5 prints as "162.50".
  l.detail = tableRow({codeCol, {"potde", 80}, {"cost", 25, Align::Right, false, 2}}, 5);
  l.pageFooter.height = 8;
  l.pageFooter.items.push_back(pageNumberItem(130, 2, 50));
  l.pageFooter.items.push_back(dateItem(0, 2, 50));
  return l;
}

// pdftotext ends each page with a form feed, so the text is cut there: "A\fB\f" gives "A" and "B".
// Text after the last form feed counts as a page only if it holds more than blanks and line feeds.
// A blank page between two others is kept, so an index always matches its page number.
std::vector<std::string> pagesOf(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1) pages.push_back(text.substr(start, ff - start));
  if (start < text.size() && text.find_first_not_of(" \n", start) != std::string::npos) pages.push_back(text.substr(start));
  return pages;
}

class ReportTest : public ::testing::Test {
 protected:
  std::string pdf(const std::string& name = "report.pdf") const { return dir.file(name); }
  RenderOptions options() const {
    RenderOptions o;
    // A fixed date makes the footer predictable; in British format it prints as 20/12/2026.
    o.date = xbase::Date::fromYmd(2026, 12, 20);
    o.dateFormat = xbase::DateFormat::British;
    return o;
  }
  // Google Test builds a new fixture for each test, so files and screen hooks do not carry over
  // from one test to the next.
  testsupport::TempDir dir;
  runtime::ScreenRunner screens;
};

}  // namespace

TEST(ReportValueText, ValuesPrintAsTheRunTimeShowsThem) {
  struct Case {
    Value value;
    int decimals;
    std::string text;
  };
  // Decimals of -1 leave the number in its natural form: 12.0 gives "12" and 0.125 stays whole,
  // while 2 turns 12.5 into "12.50". Trailing blanks of a text are cut, and an empty date or an
  // empty value prints as nothing.
  const Case cases[] = {
      {Value("Blue pot   "), -1, "Blue pot"},
      {Value(12.5), 2, "12.50"},
      {Value(12.0), -1, "12"},
      {Value(0.125), -1, "0.125"},
      {Value(-3.0), 0, "-3"},
      {Value(xbase::Date::fromYmd(2026, 3, 7)), -1, "07/03/2026"},
      {Value(xbase::Date()), -1, ""},
      {Value(true), -1, ".T."},
      {Value(), -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(valueText(c.value, c.decimals, xbase::DateFormat::British), c.text) << c.text;
}

TEST_F(ReportTest, RowsPrintInSourceOrderAcrossPagesWithPageNumbers) {
  MemorySource rows;
  // 130 rows of 5 mm need 650 mm, more than two A4 sheets of 297 mm, so at least three pages are
  // certain even before headers and footers take their share.
  const int count = 130;  // several A4 pages at 5 mm a row
  for (int i = 1; i <= count; ++i)
    rows.add({{"potcd", Value(i)}, {"potde", Value("Pot number " + std::to_string(i))}, {"cost", Value(i * 1.25)}});
  ReportOutput out(screens, options());
  int pages = out.writePdf(registerLayout(), rows, QString::fromStdString(pdf()));
  ASSERT_GE(pages, 3);
  std::vector<std::string> text = pagesOf(testsupport::pdfText(pdf()));
  // The counts must agree before the loop uses the page number as an index into text.
  ASSERT_EQ(int(text.size()), pages);

  // next runs on across the pages, while at starts again on each one. A code is searched for only
  // after the place of the previous code, so a missing or misplaced row stops the count there and
  // the final check shows its number. If all are found, next ends at 131.
  size_t next = 1;
  for (int p = 0; p < pages; ++p) {
    const std::string& page = text[size_t(p)];
    EXPECT_NE(page.find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages)), std::string::npos) << p;
    EXPECT_NE(page.find("20/12/2026"), std::string::npos);
    EXPECT_NE(page.find("Description"), std::string::npos) << "page header on every page";
    EXPECT_EQ(page.find("Container Register") != std::string::npos, p == 0) << "title on the first page only";
    size_t at = 0;
    int onPage = 0;
    while (next <= size_t(count)) {
      size_t found = page.find(code(int(next)) + " ", at);
      if (found == std::string::npos) break;
      at = found;
      ++next;
      ++onPage;
    }
    EXPECT_GT(onPage, 0) << "page " << p + 1 << " holds rows";
  }
  EXPECT_EQ(next, size_t(count + 1)) << "every row, in order; stopped at " << next;
  // The blank after the 1 keeps "Pot number 10" from matching.
  EXPECT_NE(text[0].find("Pot number 1 "), std::string::npos);
  // Row 130 costs 130 * 1.25 = 162.5, which the column's two decimals turn into "162.50".
  EXPECT_NE(text.back().find("162.50"), std::string::npos) << "cost of row 130 with 2 decimals";
}

TEST_F(ReportTest, CursorIsWalkedFromTheTopInItsOrder) {
  xbase::Session session;
  xbase::WorkArea& cur = session.createCursor(
      "output28", {{"potcd", 'N', 5}, {"potde", 'C', 50}, {"cost", 'N', 7, 2}, {"notes", 'M'}});
  // The rows are added out of order, so printing 10, 20, 30 proves that the report follows the
  // index and not the order of entry.
  for (int c : {30, 10, 20})
    cur.append({{"potcd", Value(c)}, {"potde", Value("Pot " + std::to_string(c) + " \x80")}, {"cost", Value(c / 4.0)}});
  cur.indexOn(xbase::TagSpec{"potcd", "potcd", "", false, false});
  cur.goBottom();  // the report starts from the top whatever the pointer
  Layout l = registerLayout();
  // Unlike registerLayout(), this row gives no decimals for the cost, so they have to come from
  // the field definition (7, 2): 30 / 4 = 7.5 prints as "7.50".
  l.detail = tableRow({{"potcd", 20, Align::Right}, {"potde", 80}, {"cost", 25, Align::Right}}, 5);
  WorkAreaSource source(cur);
  ReportOutput out(screens, options());
  ASSERT_EQ(out.writePdf(l, source, QString::fromStdString(pdf())), 1);
  std::string text = testsupport::pdfText(pdf());
  size_t p10 = text.find("Pot 10"), p20 = text.find("Pot 20"), p30 = text.find("Pot 30");
  ASSERT_NE(p10, std::string::npos) << text;
  EXPECT_LT(p10, p20);
  EXPECT_LT(p20, p30);
  EXPECT_NE(text.find("7.50"), std::string::npos) << "the field's two decimals: " << text;
  EXPECT_NE(text.find("Pot 10 \u20ac"), std::string::npos) << "Windows-1252 text prints as its characters";
}

TEST_F(ReportTest, StretchingMemoPushesTheNextRowDownAndMovesWholeToTheNextPage) {
  MemorySource rows;
  std::string longNotes;
  for (int i = 1; i <= 40; ++i) longNotes += "Note line " + std::to_string(i) + "\r\n";
  rows.add({{"potde", Value("First pot")}, {"notes", Value("Short note")}});
  rows.add({{"potde", Value("Second pot")}, {"notes", Value(longNotes)}});
  rows.add({{"potde", Value("Third pot")}, {"notes", Value(longNotes)}});
  rows.add({{"potde", Value("Fourth pot")}, {"notes", Value("End")}});
  Layout l;
  l.name = "NOTES";
  Column notes{"notes", 100};
  // Stretching lets this column grow past the row height of 5 to hold the whole memo, and the row
  // grows with it.
  notes.stretch = true;
  l.detail = tableRow({{"potde", 40}, notes}, 5);
  l.pageFooter.height = 6;
  l.pageFooter.items.push_back(pageNumberItem(0, 1, 60, false, Align::Left));
  ReportOutput out(screens, options());
  int pages = out.writePdf(l, rows, QString::fromStdString(pdf()));
  std::vector<std::string> text = pagesOf(testsupport::pdfText(pdf()));
  ASSERT_EQ(pages, 2);
  ASSERT_EQ(text.size(), 2u);
  // 40 lines of about 4 mm each do not fit twice on one page: the third row moves whole.
  EXPECT_NE(text[0].find("Second pot"), std::string::npos);
  // The third row is not on this page, so the last memo line found here belongs to the second row:
  // its memo ended before the page did.
  EXPECT_NE(text[0].find("Note line 40"), std::string::npos);
  EXPECT_EQ(text[0].find("Third pot"), std::string::npos);
  EXPECT_NE(text[1].find("Third pot"), std::string::npos);
  EXPECT_LT(text[1].find("Note line 40"), text[1].find("Fourth pot")) << "the next row starts below the memo";
  EXPECT_NE(text[1].find("Page 2"), std::string::npos);
}

TEST_F(ReportTest, GroupsPrintHeaderBeforeAndFooterAfterTheirRows) {
  MemorySource rows;
  // Only the first element names std::pair; the braces after it take their type from it. Rows of
  // one type stand next to each other, because a group ends when the key value changes from one
  // row to the next.
  for (auto [type, pot] : {std::pair{"Basket", "Wicker"}, {"Basket", "Willow"}, {"Trough", "Stone"}})
    rows.add({{"pottypede", Value(type)}, {"potde", Value(pot)}});
  Layout l;
  l.name = "GROUPS";
  Group g;
  g.keyField = "pottypede";
  g.header.height = 6;
  Item h = fieldItem("pottypede", 0, 0, 60, 6, boldFont());
  g.header.items.push_back(h);
  g.footer.height = 6;
  Item f = textItem({}, 0, 0, 80, 6);
  // The footer prints when the group is over, but r must still give the value of the group just
  // ended: "End of Basket" and not "End of Trough".
  f.expression = [](const ReportSource& r, const PageContext&) { return "End of " + valueText(r.value("pottypede"), -1, {}); };
  g.footer.items.push_back(f);
  l.groups.push_back(g);
  l.detail = tableRow({{"potde", 60}}, 5);
  l.summary.height = 6;
  l.summary.items.push_back(textItem("End of report", 0, 0, 60, 6));
  ReportOutput out(screens, options());
  ASSERT_EQ(out.writePdf(l, rows, QString::fromStdString(pdf())), 1);
  std::string text = testsupport::pdfText(pdf());
  std::vector<std::string> order = {"Basket", "Wicker", "Willow", "End of Basket", "Trough", "Stone", "End of Trough",
                                    "End of report"};
  // at moves past each match, so the texts must appear in exactly this order. The "Basket" of the
  // header is used up first and cannot stand in for the one in the footer.
  size_t at = 0;
  for (const std::string& s : order) {
    size_t found = text.find(s, at);
    ASSERT_NE(found, std::string::npos) << s << " after position " << at << " in\n" << text;
    at = found + s.size();
  }
  // After "Wicker" the next "Basket" must be the one inside "End of Basket", 7 characters in, the
  // length of "End of ". A header repeated above "Willow" would be found earlier and break the
  // equality.
  EXPECT_EQ(text.find("Basket", text.find("Wicker")), text.find("End of Basket") + 7) << "one header per group";
}

TEST_F(ReportTest, EmptySourceGivesOnePageWithHeadersAndFooter) {
  // Without rows the detail band never prints, but title, page header and footer still do, and the
  // total must be 1 and not 0.
  MemorySource none;
  ReportOutput out(screens, options());
  ASSERT_EQ(out.writePdf(registerLayout(), none, QString::fromStdString(pdf())), 1);
  std::string text = testsupport::pdfText(pdf());
  EXPECT_NE(text.find("Container Register"), std::string::npos);
  EXPECT_NE(text.find("Description"), std::string::npos);
  EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
}

TEST_F(ReportTest, PdfThatCannotBeWrittenGivesNoPages) {
  MemorySource none;
  ReportOutput out(screens, options());
  // The folder does not exist. writePdf() signals this by returning 0 pages, whereas print()
  // throws when its output fails.
  EXPECT_EQ(out.writePdf(registerLayout(), none, QString::fromStdString(dir.file("no/such/folder/r.pdf"))), 0);
}

TEST_F(ReportTest, PhotoFromAPathFieldIsDrawn) {
  QImage photo(40, 30, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  std::string path = dir.file("pot.png");
  ASSERT_TRUE(photo.save(QString::fromStdString(path)));
  MemorySource rows;
  rows.add({{"potde", Value("Green pot")}, {"photo", Value(path)}});
  // A path with no file behind it must leave the picture out without stopping the report; the
  // row's text is looked for at the end.
  rows.add({{"potde", Value("No photo")}, {"photo", Value(dir.file("missing.jpg"))}});
  Layout l;
  l.name = "PHOTOS";
  // Two rows of 40 mm fit on one page, hence the single page expected below.
  l.detail.height = 40;
  l.detail.items.push_back(fieldItem("potde", 0, 0, 60, 6));
  Item img;
  img.kind = Item::Kind::Image;
  img.field = "photo";
  img.x = 70;
  img.width = 40;
  img.height = 30;
  l.detail.items.push_back(img);
  ReportOutput out(screens, options());
  ASSERT_EQ(out.writePdf(l, rows, QString::fromStdString(pdf())), 1);
  QProcess p;
  // pdfimages prints two heading lines and then one line per image, so one drawn photo gives 3
  // lines; a picture drawn for the missing file would make it 4. The wait fails if the program
  // cannot be started.
  p.start("pdfimages", {"-list", QString::fromStdString(pdf())});
  ASSERT_TRUE(p.waitForFinished(30000));
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), 3) << "two heading lines and one image: " << lines.join("|").toStdString();
  EXPECT_NE(testsupport::pdfText(pdf()).find("No photo"), std::string::npos);
}

TEST_F(ReportTest, PrintAfterTheDialogPrintsToTheChosenPrinter) {
  MemorySource rows;
  rows.add({{"potcd", Value(7)}, {"potde", Value("Terracotta")}, {"cost", Value(3.5)}});
  std::string target = pdf("printed.pdf");
  // Any screen other than the scripted one now fails the test instead of waiting for a user.
  screens.setStrict([](const std::string& f) { ADD_FAILURE() << f; });
  // The dialog is not shown: the callback prepares it and the runner returns Accepted as its
  // result. The name at the end has to match the screen that opens.
  screens.replaceNext(QDialog::Accepted, [&](QWidget& w) {
    auto* dialog = qobject_cast<QPrintDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Portrait);
    // With a file name ending in .pdf, QPrinter writes a PDF there, so the output can be read back
    // without a real printer.
    dialog->printer()->setOutputFileName(QString::fromStdString(target));  // the "printer"
  }, "printDialog");
  ReportOutput out(screens, options());
  EXPECT_TRUE(out.print(registerLayout(), rows));
  EXPECT_NE(testsupport::pdfText(target).find("Terracotta"), std::string::npos);
}

TEST_F(ReportTest, PrinterThatCannotPrintIsError125) {
  MemorySource rows;
  rows.add({{"potcd", Value(7)}, {"potde", Value("Terracotta")}, {"cost", Value(3.5)}});
  screens.replaceNext(QDialog::Accepted, [&](QWidget& w) {
    // The folder does not exist, so the printer has nowhere to write, and print() must turn that
    // into an error for the caller.
    static_cast<QPrintDialog&>(w).printer()->setOutputFileName(QString::fromStdString(dir.file("no/folder/p.pdf")));
  });
  ReportOutput out(screens, options());
  try {
    out.print(registerLayout(), rows);
    FAIL() << "printed to nowhere";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.number(), 125);
    EXPECT_STREQ(e.what(), "Printer is not ready");
  }
}

TEST_F(ReportTest, CancelledPrinterDialogPrintsNothing) {
  MemorySource rows;
  rows.add({{"potcd", Value(7)}, {"potde", Value("Terracotta")}, {"cost", Value(3.5)}});
  std::string target = pdf("printed.pdf");
  bool rendered = false;
  Layout l = registerLayout();
  // Item 1 is the description column of registerLayout(). Its expression is replaced by a probe
  // that shows whether any row was rendered at all.
  l.detail.items[1].expression = [&](const ReportSource&, const PageContext&) {
    rendered = true;
    return std::string("x");
  };
  // driveNext() runs the real dialog, where replaceNext() would give a canned result, so the
  // rejection travels the same way as a user's Cancel. The target is set first, so a wrongly
  // started print would leave a file to find.
  screens.driveNext([&](QWidget& w) {
    auto* dialog = qobject_cast<QPrintDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    dialog->printer()->setOutputFileName(QString::fromStdString(target));
    dialog->reject();
  });
  ReportOutput out(screens, options());
  EXPECT_FALSE(out.print(l, rows));
  EXPECT_FALSE(rendered);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
}

TEST_F(ReportTest, PreviewShowsEveryPageInAPreviewWindow) {
  MemorySource rows;
  for (int i = 1; i <= 130; ++i) rows.add({{"potcd", Value(i)}, {"potde", Value("Pot")}, {"cost", Value(1)}});
  ReportOutput out(screens, options());
  // The PDF of the same layout and rows sets the page count that the preview has to reach.
  int pdfPages = out.writePdf(registerLayout(), rows, QString::fromStdString(pdf()));
  ASSERT_GT(pdfPages, 1);
  // Starts at -1, so a preview widget that is not found cannot pass for a matching count.
  int previewPages = -1;
  std::string name;
  screens.driveNext([&](QWidget& w) {
    name = w.objectName().toStdString();
    auto* widget = testsupport::child<QPrintPreviewWidget>(w, "previewWidget");
    if (widget) previewPages = widget->pageCount();
    // The driver has to close the window itself, since preview() returns only when the screen has
    // ended.
    static_cast<QDialog&>(w).accept();
  });
  out.preview(registerLayout(), rows);
  // The window's object name is "preview" followed by the layout's name.
  EXPECT_EQ(name, "previewREGISTER");
  EXPECT_EQ(previewPages, pdfPages);
  EXPECT_EQ(out.lastPageCount(), pdfPages);
}
