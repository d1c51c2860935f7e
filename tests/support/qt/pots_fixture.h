// The database fixture the container and screen tests share: every table of
// a database folder and of the per-computer folder made empty from the schema
// in two private folders (the second made the current folder), a test
// run-time whose session is set as the host and the browser's Load leave it
// (`fipath` naming the database folder, DELETED on, British dates), the tables
// open under their own names on first use, and helpers that add just the rows
// a test states.
//
//   PotsFixture db;
//   db.addType(1, "Basket");
//   db.addPot({.potcd = 12, .potTypeNo = 1, .potde = "Blue pot", .qty = 3});
#pragma once

#include <string>
#include <vector>

#include "support/qt/qt_helpers.h"
#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "xbase/session.h"
#include "xbase/text_case.h"

namespace testsupport {

struct PotRow {
  long long potcd = 1;
  long long potTypeNo = 0;
  std::string potde{};
  long long qty = 1;
  long long matlcd = 0;
  long long origincd = 0;
  long long suppliercd = 0;
  std::string frostproof{};
  double cost = 0;
  xbase::Date buydt{};
  std::string potsize{};
  std::string notes{};
};

class PotsFixture {
 public:
  PotsFixture() {
    schema::createMissingTables(db.path(), schema::Folder::Database);
    schema::createMissingTables(home.path(), schema::Folder::Current);
    rt->vars().set("fipath", xbase::Value(db.path() + "/"));
    rt->data().deleted = true;
    rt->data().dateFormat = xbase::DateFormat::British;
  }

  // Opens the tables the list and print builders read, under their own names.
  void openContainerTables() {
    for (const char* table : {"pots", "potTypes", "material", "potorigs", "gardener"})
      rt->data().use(schema::tablePath(db.path(), table), table);
  }

  xbase::WorkArea& area(const char* table) {
    if (!rt->data().used(table)) rt->data().use(schema::tablePath(db.path(), table), table);
    return rt->data().area(table);
  }

  void addType(long long no, const std::string& de) {
    area("potTypes").append({{"potTypeNo", xbase::Value(no)}, {"potTypeDe", xbase::Value(de)}});
  }
  void addMaterial(long long cd, const std::string& name) {
    area("material").append({{"matlcd", xbase::Value(cd)}, {"material", xbase::Value(name)}});
  }
  void addOrigin(long long cd, const std::string& name) {
    area("potorigs").append({{"origincd", xbase::Value(cd)}, {"origin", xbase::Value(name)}});
  }
  void addGardener(long long grno, const std::string& first, const std::string& sur) {
    area("gardener").append(
        {{"grno", xbase::Value(grno)}, {"firstname", xbase::Value(first)}, {"surname", xbase::Value(sur)}});
  }
  // Appends a container; returns its record number.
  uint32_t addPot(const PotRow& p) {
    xbase::WorkArea& pots = area("pots");
    pots.append({{"potcd", xbase::Value(p.potcd)},
                 {"potTypeNo", xbase::Value(p.potTypeNo)},
                 {"potde", xbase::Value(p.potde)},
                 {"qty", xbase::Value(p.qty)},
                 {"matlcd", xbase::Value(p.matlcd)},
                 {"origincd", xbase::Value(p.origincd)},
                 {"suppliercd", xbase::Value(p.suppliercd)},
                 {"frostproof", xbase::Value(p.frostproof)},
                 {"cost", xbase::Value(p.cost)},
                 {"buydt", xbase::Value(p.buydt)},
                 {"potsize", xbase::Value(p.potsize)},
                 {"notes", xbase::Value(p.notes)}});
    return pots.reccount();
  }
  // Marks record `recno` of `table` deleted.
  void deleteRecord(const char* table, uint32_t recno) {
    auto guard = xbase::Session::SettingsGuard(rt->data());
    rt->data().deleted = false;
    xbase::WorkArea& a = area(table);
    a.setOrder("");
    a.go(recno);
    a.deleteRecord();
  }

  // Calls `visit` on every record of `table` in record order, deleted ones
  // included; the table's order is put back afterwards.
  template <class Visit>
  void eachRecord(const char* table, Visit visit) {
    xbase::Session::SettingsGuard guard(rt->data());
    rt->data().deleted = false;
    xbase::WorkArea& a = area(table);
    const std::string order = a.order();
    a.setOrder("");
    for (a.goTop(); !a.eof(); a.skip()) visit(a);
    a.setOrder(order);
  }
  // Every record of `table` in record order, deleted ones included: is it deleted?
  std::vector<bool> deletedFlags(const char* table) {
    std::vector<bool> out;
    eachRecord(table, [&](const xbase::WorkArea& a) { out.push_back(a.isDeleted()); });
    return out;
  }
  // Every record of potTypes as "<potTypeNo> <potTypeDe>", a deleted one with a leading "*".
  std::vector<std::string> typeRecords() {
    std::vector<std::string> out;
    eachRecord("potTypes", [&](const xbase::WorkArea& t) {
      out.push_back((t.isDeleted() ? "*" : "") + std::to_string(t.get("potTypeNo").asInt()) + " " +
                    xbase::trimRight(t.getString("potTypeDe")));
    });
    return out;
  }

  TempDir db;
  TempDir home;
  // The per-computer tables (saved screen places among them) are found in the current folder.
  CurrentFolder current{home.path()};
  TestRuntime rt;
};

}  // namespace testsupport
