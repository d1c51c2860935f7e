// The picking lists' namer gives the names getPlname and getPlxname give, for
// plants that meet every lookup (hybrid markers, ranks, divisions, trade
// names), also when genera, species and ranks repeat from plant to plant, and
// the same display name from a record of the table read in bulk.
#include <gtest/gtest.h>

#include <string>

#include "ga004p01/list_namer.h"
#include "ga004p01/plnames.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/table_file.h"

namespace ga004p01 {
namespace {

using xbase::Value;

TEST(ListNamer, NamesAsTheNamingOperations) {
  testsupport::DbBuilder db;
  testsupport::TestRuntime trt;
  runtime::Runtime& rt = trt.rt();
  rt.vars().set("fipath", db.fipath());
  rt.vars().set("pufullname", true);
  rt.vars().set("tradebit1", " (");
  rt.vars().set("tradebit2", ")");
  for (const char* v : {"showdiv", "showpbr", "showagm", "showsymbol"}) rt.vars().set(v, true);
  db.add("gendata", {{"genuscd", Value(5)}, {"genus", Value("Rosa")}, {"hybridg", Value("x")}});
  db.add("gendata", {{"genuscd", Value(6)}, {"genus", Value("Salvia")}});
  db.add("specdata", {{"genuscd", Value(5)}, {"speciescd", Value(1)}, {"hybridsp", Value("x")}});
  db.add("specdata", {{"genuscd", Value(6)}, {"speciescd", Value(2)}, {"hybridsp", Value("x")}});
  db.add("ssptypes", {{"sspcode", Value("v")}, {"ssptype", Value("var")}, {"partofname", Value(true)},
                      {"addadot", Value(true)}});
  db.add("ssptypes", {{"sspcode", Value("T")}, {"ssptype", Value("trade")}});
  db.add("genstru", {{"genuscd", Value(5)}, {"soncd", Value(2)}, {"abrdesc", Value("Gal")}});
  db.add("genstru", {{"genuscd", Value(6)}, {"soncd", Value(3)}, {"abrdesc", Value("Sage")}});
  const testsupport::Row plants[] = {
      {{"genuscd", Value(5)}, {"speciescd", Value(2)}, {"genus", Value("Rosa")}, {"species", Value("gallica")},
       {"sspcode", Value("v")}, {"subspecies", Value("officinalis")}, {"cultivar", Value("Versicolor")},
       {"divcd", Value(2)}, {"pbr", Value(true)}, {"agm", Value(true)}},
      {{"genuscd", Value(5)}, {"speciescd", Value(1)}, {"genus", Value("Rosa")}, {"cultivar", Value("Peace")},
       {"divcd", Value(4)}, {"collector", Value("BSWJ 123")}},
      {{"genuscd", Value(5)}, {"speciescd", Value(2)}, {"genus", Value("Rosa")}, {"species", Value("gallica")},
       {"sspcode", Value("T")}, {"subspecies", Value("AUSmas")}, {"cultivar", Value("Graham Thomas")}},
      {{"genuscd", Value(6)}, {"speciescd", Value(2)}, {"genus", Value("Salvia")}, {"species", Value("nemorosa")},
       {"divcd", Value(3)}, {"colour", Value("Blue")}, {"group", Value("Grp")}, {"doublefl", Value(true)}},
      {{"comname", Value("Mystery plant")}, {"colour", Value("Red")}},
      {{"genuscd", Value(6)}, {"speciescd", Value(2)}, {"genus", Value("Salvia")}, {"species", Value("nemorosa")},
       {"sspcode", Value("q")}, {"subspecies", Value("alba")}},
  };
  for (const auto& p : plants) db.add("plants", p);
  for (const char* t : {"plants", "ssptypes", "gendata", "specdata", "genstru"})
    rt.data().use(schema::tablePath(db.dbDir(), t), t);
  xbase::WorkArea& area = rt.data().area("plants");
  ListNamer namer(rt, area);
  for (const NameOptions& o : {NameOptions{false, false, true, true, true, true, true},
                               NameOptions{true, true, true, true, true, true, true}, NameOptions{}}) {
    for (area.goTop(); !area.eof(); area.skip()) {
      const ListNamer::Names names = namer.names(o);
      rt.data().select("plants");
      EXPECT_EQ(names.display, getPlname(rt, o.retcolour, o.retgroup, o.allowfull, o.allowdiv, o.allowpbr,
                                         o.allowagm, o.allowsymbol))
          << "plant " << area.recno();
      EXPECT_EQ(names.index, getPlxname(rt)) << "plant " << area.recno();
      EXPECT_EQ(namer.display(o), names.display) << "plant " << area.recno();
      EXPECT_EQ(namer.display(o, area.file().readRecord(area.recno())), names.display)
          << "plant " << area.recno() << " from its record";
    }
  }
}

}  // namespace
}  // namespace ga004p01
