// Gardener profiles and the rows that hang off them, for the chooser and
// profile editor tests: a PotsFixture whose `fipath` names its database
// folder, and helpers that add just the fields a test states.
#pragma once

#include <string>
#include <vector>

#include "containers/code_names.h"
#include "containers/pots_fixture.h"

namespace testsupport {

struct GardenerRow {
  long long grno = 0;
  std::string code;
  std::string first;
  std::string surname;
  std::vector<std::string> addr;   // up to four lines
  std::string postcode, phone, faxno, email, website;
  bool maingr = false;
};

class GardenerFixture : public PotsFixture {
 public:
  GardenerFixture() {
    rt->vars().set("fipath", xbase::Value(db.path() + "/"));
    rt->vars().set("dbversion", xbase::Value(6));
    area("gardener");
    rt->data().deleted = true;
  }

  // Appends a profile; returns its record number.
  uint32_t addProfile(const GardenerRow& g) {
    std::vector<std::pair<std::string, xbase::Value>> row = {
        {"grno", xbase::Value(g.grno)},       {"profilecd", xbase::Value(g.code)},
        {"firstname", xbase::Value(g.first)}, {"surname", xbase::Value(g.surname)},
        {"postcode", xbase::Value(g.postcode)}, {"phone", xbase::Value(g.phone)},
        {"faxno", xbase::Value(g.faxno)},     {"email", xbase::Value(g.email)},
        {"website", xbase::Value(g.website)}, {"maingr", xbase::Value(g.maingr)}};
    for (size_t i = 0; i < g.addr.size(); ++i) row.emplace_back("addr" + std::to_string(i + 1), xbase::Value(g.addr[i]));
    area("gardener").append(row);
    return area("gardener").reccount();
  }
  void addArea(long long grno, long long cd, const std::string& desc) {
    area("gnareas").append({{"grno", xbase::Value(grno)}, {"gnareacd", xbase::Value(cd)}, {"areadesc", xbase::Value(desc)}});
  }
  void addGarden(long long grno, long long area_, long long plantno) {
    area("gardens").append(
        {{"grno", xbase::Value(grno)}, {"gnareacd", xbase::Value(area_)}, {"plantno", xbase::Value(plantno)}});
  }

  // Every record of `table` as "<field1> <field2>...", deleted ones with a leading "*".
  std::vector<std::string> records(const char* table, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    eachRecord(table, [&](const xbase::WorkArea& a) {
      std::string line = a.isDeleted() ? "*" : "";
      for (size_t i = 0; i < fields.size(); ++i) {
        const xbase::Value v = a.get(fields[i]);
        line += (i ? " " : "") + (v.type() == xbase::ValueType::Number ? std::to_string(v.asInt())
                                  : v.type() == xbase::ValueType::Logical ? std::string(v.asLogical() ? "T" : "F")
                                                                          : containers::rtrim(v.asString()));
      }
      out.push_back(line);
    });
    return out;
  }
};

}  // namespace testsupport
