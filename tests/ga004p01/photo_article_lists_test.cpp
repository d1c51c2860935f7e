// The photo list of a garden area and the article list of a plant and its genus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ga004p01/photo_article_lists.h"
#include "support/core/db_builder.h"
#include "support/core/strings.h"
#include "support/qt/qt_helpers.h"
#include "runtime/wait_notes.h"
#include "xbase/session.h"

namespace ga004p01 {
namespace {

using testsupport::pad;
using xbase::Value;

std::vector<std::string> column(const runtime::Array& a, int col) {
  std::vector<std::string> out;
  for (int r = 1; r <= a.rows(); ++r) out.push_back(a.at(r, col).asString());
  return out;
}

class PhotoArticleLists : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* t : {"gardpics", "picheads", "photoset", "artap1", "articles", "artsourc", "plants"}) db.table(t);
    v().set("fipath", db.fipath());
    v().set("initno", 999999999);
    v().set("initchar", "x");
    runtime::Array gr(1, 3), area(1, 5);
    gr.at(1, 2) = Value(3);
    area.at(1, 2) = Value(20);
    v().setArray("gr", gr);
    v().setArray("area", area);
  }
  runtime::Variables& v() { return trt.rt().vars(); }
  testsupport::DbBuilder db;
  testsupport::TestRuntime trt;
};

TEST_F(PhotoArticleLists, PhotosOfAnAreaSortedWithMissingHeadersShown) {
  db.add("photoset", {{"photosetno", Value(4)}, {"photosetid", Value("Spring")}});
  db.add("picheads", {{"picno", Value(11)}, {"photosetno", Value(4)}, {"phototitle", Value("Tulips")},
                      {"picfname", Value("tulips")}, {"oleflag", Value(true)}});
  db.add("gardpics", {{"grno", Value(3)}, {"gnareacd", Value(20)}, {"seq", Value(2)}, {"picno", Value(11)}});
  db.add("gardpics", {{"grno", Value(3)}, {"gnareacd", Value(20)}, {"seq", Value(1)}, {"picno", Value(12)}});
  db.add("gardpics", {{"grno", Value(3)}, {"gnareacd", Value(21)}, {"seq", Value(1)}, {"picno", Value(11)}});
  fillpics(trt.rt(), 1, 1);
  const runtime::Array& pics = v().array("pics");
  EXPECT_EQ(column(pics, 1), (std::vector<std::string>{
                                 "  1 Record not found in PICHEADS     12",
                                 "  2 " + pad("Spring", 30) + " " + pad("Tulips", 60) + " " + pad("tulips", 60) + "     11"}));
  EXPECT_EQ(column(pics, 2), (std::vector<std::string>{"x", "tulips"}));
  EXPECT_EQ(pics.at(1, 5).asString(), "L");
  EXPECT_TRUE(pics.at(2, 5).logical());
  EXPECT_EQ(trt.rt().waitNotes().history(), std::vector<std::string>{"ERROR:- Record not found in PICHEADS"});
  fillpics(trt.rt(), 1, 2);  // beyond the area list
  EXPECT_EQ(column(v().array("pics"), 1), std::vector<std::string>{"None"});
  EXPECT_EQ(v().array("pics").at(1, 3).asNumber(), 999999999);
}

TEST_F(PhotoArticleLists, ArticlesOfAPlantAndItsGenus) {
  db.add("artsourc", {{"sourceno", Value(1)}, {"abrcode", Value("RHS")}, {"bookormag", Value("B")}});
  db.add("artsourc", {{"sourceno", Value(2)}, {"abrcode", Value("GW")}, {"bookormag", Value("M")}});
  const uint32_t book = db.add("articles", {{"artno", Value(1)}, {"sourceno", Value(1)}, {"artde", Value("Old roses")},
                                            {"pageno", Value(12)}});
  const uint32_t mag = db.add("articles", {{"artno", Value(2)}, {"sourceno", Value(2)}, {"artde", Value("Pruning")},
                                           {"pageno", Value(7)}, {"issueyr", Value(2024)}, {"issuemth", Value(3)}});
  db.add("artap1", {{"artno", Value(1)}, {"genus", Value("Rosa")}});
  db.add("artap1", {{"artno", Value(2)}, {"genus", Value("rosa")}});
  db.add("artap1", {{"artno", Value(9)}, {"genus", Value("Rosa")}});  // the article is gone
  db.add("artap1", {{"artno", Value(1)}, {"genus", Value("Salvia")}});
  xbase::WorkArea& plants = trt.rt().data().use(schema::tablePath(db.dbDir(), "plants"), "plants");
  plants.append({{"plantno", Value(5)}, {"genus", Value("Rosa")}});
  const runtime::Array arts = fillARTS(trt.rt());
  const std::string dashes(100, '-'), short30(30, '-');
  EXPECT_EQ(column(arts, 1), (std::vector<std::string>{
                                 dashes, "Articles linked to this Plant", short30, "There are no articles for this plant",
                                 dashes, "Articles linked to this Genus", short30,
                                 pad("Old roses", 80) + " (Book) Page:- 12 " + pad("RHS", 10),
                                 pad("Pruning", 80) + " (Magazine) Issue:-2024/ 3  Page    7 " + pad("GW", 10)}));
  EXPECT_EQ(arts.at(8, 2).asNumber(), book);
  EXPECT_EQ(arts.at(9, 2).asNumber(), mag);
  EXPECT_EQ(arts.at(1, 2).asNumber(), 0);

  db.add("artap1", {{"artno", Value(2)}, {"plantno", Value(5)}, {"genus", Value("Zea")}});
  const runtime::Array again = fillARTS(trt.rt());
  EXPECT_EQ(again.at(4, 1).asString().substr(0, 7), "Pruning");
}

}  // namespace
}  // namespace ga004p01
