// Builds the print cursor output28; see output28.h.
#include "containers/output28.h"

#include <cmath>

#include "containers/code_names.h"

namespace containers {

const std::vector<xbase::FieldSpec>& output28Fields() {
  static const std::vector<xbase::FieldSpec> fields = {
      {"potTypeDe", 'C', 40, 0},   {"potcd", 'N', 5, 0},     {"potde", 'C', 50, 0},
      {"potsize", 'M', 0, 0},      {"notes", 'M', 0, 0},     {"buydt", 'D', 0, 0},
      {"cost", 'N', 10, 2},        {"cfrostproo", 'C', 20, 0}, {"qty", 'N', 4, 0},
      {"origin", 'C', 30, 0},      {"material", 'C', 30, 0}, {"suppname", 'C', 50, 0},
  };
  return fields;
}

std::string frostText(const std::string& frostproof) {
  if (frostproof == "Y") return "Yes";
  if (frostproof == "N") return "No";
  return "Dont Know";
}

xbase::WorkArea& buildOutput28(runtime::Runtime& rt) {
  xbase::Session& data = rt.data();
  data.close("output28");
  xbase::WorkArea& out = data.createCursor("output28", output28Fields());

  xbase::Session::SettingsGuard settings(data);
  data.deleted = true;
  xbase::WorkArea& pots = data.area("pots");
  AreaPlace place(pots);
  CodeNames types(data.area("potTypes"), "PotTypeNo",
                  [](const xbase::WorkArea& a) { return a.getString("potTypeDe"); });
  CodeNames origins(data.area("potorigs"), "origincd",
                    [](const xbase::WorkArea& a) { return a.getString("origin"); });
  CodeNames mats(data.area("material"), "MATLcd",
                 [](const xbase::WorkArea& a) { return a.getString("material"); });
  CodeNames suppliers(data.area("gardener"), "grno", [](const xbase::WorkArea& a) {
    std::string first = a.getString("firstname"), sur = a.getString("surname");
    std::string name;
    if (!rtrim(first).empty()) name += first;
    if (!rtrim(sur).empty()) name += sur;
    return name;
  });
  auto code = [&pots](const char* field) { return std::llround(pots.getNumber(field)); };

  pots.setOrder("potcd");
  for (pots.goTop(); !pots.eof(); pots.skip()) {
    std::string frost = rtrim(pots.getString("frostproof"));
    out.append({
        {"potTypeDe", xbase::Value(rtrim(padTo(types.name(code("potTypeNo")), 40)))},
        {"potcd", pots.get("potcd")},
        {"potde", pots.get("potde")},
        {"potsize", pots.get("potsize")},
        {"notes", pots.get("notes")},
        {"buydt", pots.get("buydt")},
        {"cost", pots.get("cost")},
        {"cfrostproo", xbase::Value(frostText(frost))},
        {"qty", pots.get("qty")},
        {"origin", xbase::Value(rtrim(padTo(origins.name(code("origincd")), 30)))},
        {"material", xbase::Value(rtrim(padTo(mats.name(code("matlcd")), 30)))},
        {"suppname", xbase::Value(rtrim(padTo(suppliers.name(code("suppliercd")), 50)))},
    });
  }
  out.goTop();
  return out;
}

}  // namespace containers
