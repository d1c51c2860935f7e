// A user's database and a master database (both with `heighttxt` on species records), each built by the fixtures in a
// temporary folder: the master's folder lies on drive C of the drive map
// ("C:\db\"), the user's is reached through the network root \\nas\zv, so a
// DBlist row can name either. The per-computer tables are in the user's home.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "g6common/drives.h"
#include "g6common/master_db.h"
#include "platform/drive_map.h"
#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace mastertest {

class MasterFixture : public ::testing::Test {
 protected:
  MasterFixture() : here(db.homeDir()) {
    platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"C: = " + master.temp().path(),
                                                                 "E: = " + master.temp().file("gone"),
                                                                 "\\\\nas\\zv = " + db.temp().path()}));
    rt->vars().set("fipath", xbase::Value(db.fipath()));
    db.table("mydisks");
    g6common::fillDRVS(rt.rt());
    createWithSizeText(master.dbDir(), "specdata");
    createWithSizeText(db.dbDir(), "specdata");
    for (const g6common::MasterTable& t : g6common::kMasterTables) master.table(t.table);
  }

  std::string serialC() { return g6common::DiskSerial(rt.rt(), "C"); }
  // A DBlist row for a master on drive C (folder "\db\").
  uint32_t addMaster(const std::string& name, bool main, const std::string& folder = "\\db\\",
                     const std::string& letter = "C", const std::string& serial = {}) {
    return db.add("DBlist", {{"vserialno", serial.empty() ? serialC() : serial},
                             {"odrvletter", letter},
                             {"shortname", name},
                             {"folderpath", folder},
                             {"masterdb", true},
                             {"mainmaster", main}});
  }
  bool masterTablesClosed() {
    for (const g6common::MasterTable& t : g6common::kMasterTables)
      if (rt->data().used(t.alias)) return false;
    return true;
  }

  // Creates `table` in `dir` with its layout and a text field `heighttxt`
  // (databases of the suite keep the size fields on species records too).
  static void createWithSizeText(const std::string& dir, const std::string& table) {
    xbase::TableSpec spec = schema::tableSpec(table);
    xbase::FieldSpec f;
    f.name = "heighttxt";
    f.width = 20;
    spec.fields.push_back(f);
    xbase::Session s;
    s.create(dir + "/" + schema::fileName(table), spec);
  }

  testsupport::DbBuilder db;      // the user's database and home folder
  testsupport::DbBuilder master;  // the master database (its db folder)
  testsupport::CurrentFolder here;
  testsupport::TestRuntime rt;
};

}  // namespace mastertest
