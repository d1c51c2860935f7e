// Gardener profiles and the rows that hang off them, for the chooser and
// profile editor tests: a PotsFixture whose `fipath` names its database
// folder, and helpers that add just the fields a test states.
#pragma once

#include <string>
#include <vector>

#include "containers/code_names.h"
#include "support/qt/pots_fixture.h"
#include "xbase/text_case.h"

namespace testsupport {

struct GardenerRow {
  long long grno = 0;
  std::string code{};
  std::string first{};
  std::string surname{};
  std::vector<std::string> addr{};  // up to four lines
  std::string postcode{}, phone{}, faxno{}, email{}, website{};
  bool maingr = false;
};

// Appends the profile to `gardener`; returns its record number.
inline uint32_t appendProfile(xbase::WorkArea& gardener, const GardenerRow& g) {
  std::vector<std::pair<std::string, xbase::Value>> row = {
      {"grno", xbase::Value(g.grno)},         {"profilecd", xbase::Value(g.code)},
      {"firstname", xbase::Value(g.first)},   {"surname", xbase::Value(g.surname)},
      {"postcode", xbase::Value(g.postcode)}, {"phone", xbase::Value(g.phone)},
      {"faxno", xbase::Value(g.faxno)},       {"email", xbase::Value(g.email)},
      {"website", xbase::Value(g.website)},   {"maingr", xbase::Value(g.maingr)}};
  for (size_t i = 0; i < g.addr.size(); ++i) row.emplace_back("addr" + std::to_string(i + 1), xbase::Value(g.addr[i]));
  gardener.append(row);
  return gardener.reccount();
}

// Every record of `table` as "<field1> <field2>..." (dates as YYYYMMDD, trailing
// blanks left off), deleted ones with a leading "*".
inline std::vector<std::string> recordsOf(PotsFixture& f, const char* table, const std::vector<std::string>& fields) {
  std::vector<std::string> out;
  f.eachRecord(table, [&](const xbase::WorkArea& a) {
    std::string line = a.isDeleted() ? "*" : "";
    for (size_t i = 0; i < fields.size(); ++i) {
      const xbase::Value v = a.get(fields[i]);
      std::string shown;
      switch (v.type()) {
        case xbase::ValueType::Number: shown = std::to_string(v.asInt()); break;
        case xbase::ValueType::Logical: shown = v.asLogical() ? "T" : "F"; break;
        case xbase::ValueType::Date: shown = xbase::trimRight(v.date().dtos()); break;
        default: shown = xbase::trimRight(v.asString());
      }
      line += (i ? " " : "") + shown;
    }
    out.push_back(xbase::trimRight(line));
  });
  return out;
}

class GardenerFixture : public PotsFixture {
 public:
  GardenerFixture() {
    rt->vars().set("fipath", xbase::Value(db.path() + "/"));
    rt->vars().set("dbversion", xbase::Value(6));
    area("gardener");
    rt->data().deleted = true;
  }

  // Appends a profile; returns its record number.
  uint32_t addProfile(const GardenerRow& g) { return appendProfile(area("gardener"), g); }
  void addArea(long long grno, long long cd, const std::string& desc) {
    area("gnareas").append({{"grno", xbase::Value(grno)}, {"gnareacd", xbase::Value(cd)}, {"areadesc", xbase::Value(desc)}});
  }
  void addGarden(long long grno, long long area_, long long plantno) {
    area("gardens").append(
        {{"grno", xbase::Value(grno)}, {"gnareacd", xbase::Value(area_)}, {"plantno", xbase::Value(plantno)}});
  }

  std::vector<std::string> records(const char* table, const std::vector<std::string>& fields) {
    return recordsOf(*this, table, fields);
  }
};

}  // namespace testsupport
