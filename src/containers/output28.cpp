// Builds the print cursor output28; see output28.h.
#include "containers/output28.h"
#include "xbase/text_case.h"

#include <cmath>

#include "containers/field_text.h"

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

RegisterColumns::RegisterColumns(xbase::Session& data)
    : types_(data.area("potTypes"), "PotTypeNo", [](const xbase::WorkArea& a) { return a.getString("potTypeDe"); }),
      origins_(data.area("potorigs"), "origincd", [](const xbase::WorkArea& a) { return a.getString("origin"); }),
      mats_(data.area("material"), "MATLcd", [](const xbase::WorkArea& a) { return a.getString("material"); }),
      suppliers_(data.area("gardener"), "grno", gardenerName) {}

std::vector<std::pair<std::string, xbase::Value>> RegisterColumns::row(const xbase::WorkArea& pots,
                                                                      const std::string& typeColumn) {
  auto code = [&pots](const char* field) { return std::llround(pots.getNumber(field)); };
  auto name = [](CodeNames& names, long long key, size_t width) {
    return xbase::Value(xbase::trimRight(padTo(names.name(key), width)));
  };
  return {
      {typeColumn, name(types_, code("potTypeNo"), 40)},
      {"potcd", pots.get("potcd")},
      {"potde", pots.get("potde")},
      {"potsize", pots.get("potsize")},
      {"notes", pots.get("notes")},
      {"buydt", pots.get("buydt")},
      {"cost", pots.get("cost")},
      {"cfrostproo", xbase::Value(frostText(xbase::trimRight(pots.getString("frostproof"))))},
      {"qty", pots.get("qty")},
      {"origin", name(origins_, code("origincd"), 30)},
      {"material", name(mats_, code("matlcd"), 30)},
      {"suppname", name(suppliers_, code("suppliercd"), 50)},
  };
}

xbase::WorkArea& buildOutput28(runtime::Runtime& rt) {
  xbase::Session& data = rt.data();
  data.close("output28");
  xbase::WorkArea& out = data.createCursor("output28", output28Fields());

  DeletedSetting hidden(data, true);
  xbase::WorkArea& pots = data.area("pots");
  AreaPlace place(pots);
  RegisterColumns columns(data);
  pots.setOrder("potcd");
  for (pots.goTop(); !pots.eof(); pots.skip()) out.append(columns.row(pots, "potTypeDe"));
  out.goTop();
  return out;
}

}  // namespace containers
