// Builds the profile print cursor outfile; see pot_profile_outfile.h.
#include "containers/pot_profile_outfile.h"

#include <QFile>
#include <cmath>

#include "containers/code_names.h"
#include "containers/output28.h"
#include "runtime/text.h"

namespace containers {

const std::vector<xbase::FieldSpec>& outfileFields() {
  static const std::vector<xbase::FieldSpec> fields = [] {
    std::vector<xbase::FieldSpec> f = output28Fields();
    f.front().name = "pottypede";
    f.push_back({"photoloc", 'M', 0, 0});
    f.push_back({"filename", 'M', 0, 0});
    xbase::FieldSpec bin{"MemoBin", 'M', 0, 0};
    bin.binary = true;
    f.push_back(bin);
    return f;
  }();
  return fields;
}

xbase::WorkArea& buildOutfile(runtime::Runtime& rt, uint32_t recnum, const std::string& potpicture,
                              bool withPhoto) {
  xbase::Session& data = rt.data();
  data.close("outfile");
  xbase::WorkArea& out = data.createCursor("outfile", outfileFields());

  xbase::WorkArea& pots = data.area("pots");
  AreaPlace place(pots);
  pots.go(recnum);
  auto code = [&pots](const char* field) { return std::llround(pots.getNumber(field)); };
  auto lookup = [&](const char* table, const char* order, long long key,
                    const std::function<std::string(const xbase::WorkArea&)>& nameOf) {
    CodeNames names(data.area(table), order, nameOf);
    return names.name(key);
  };
  auto field = [](const char* name) {
    return [name](const xbase::WorkArea& a) { return a.getString(name); };
  };
  const std::string type = lookup("potTypes", "PotTypeNo", code("potTypeNo"), field("potTypeDe"));
  const std::string origin = lookup("potorigs", "origincd", code("origincd"), field("origin"));
  const std::string material = lookup("material", "MATLcd", code("matlcd"), field("material"));
  const std::string supplier = lookup("gardener", "grno", code("suppliercd"), [](const xbase::WorkArea& a) {
    std::string first = a.getString("firstname"), sur = a.getString("surname"), name;
    if (!rtrim(first).empty()) name += first;
    if (!rtrim(sur).empty()) name += sur;
    return name;
  });

  std::vector<std::pair<std::string, xbase::Value>> row = {
      {"pottypede", xbase::Value(rtrim(padTo(type, 40)))},
      {"potcd", pots.get("potcd")},
      {"potde", pots.get("potde")},
      {"potsize", pots.get("potsize")},
      {"notes", pots.get("notes")},
      {"buydt", pots.get("buydt")},
      {"cost", pots.get("cost")},
      {"cfrostproo", xbase::Value(frostText(rtrim(pots.getString("frostproof"))))},
      {"qty", pots.get("qty")},
      {"origin", xbase::Value(rtrim(padTo(origin, 30)))},
      {"material", xbase::Value(rtrim(padTo(material, 30)))},
      {"suppname", xbase::Value(rtrim(padTo(supplier, 50)))},
      {"photoloc", xbase::Value(potpicture)},
  };
  if (withPhoto) {
    row.push_back({"filename", xbase::Value(rtrim(pots.getString("picfname")) + "." +
                                            rtrim(pots.getString("picftype")))});
    std::string bytes;
    QFile picture(runtime::toQt(potpicture));
    if (!potpicture.empty() && picture.open(QIODevice::ReadOnly)) bytes = picture.readAll().toStdString();
    row.push_back({"MemoBin", xbase::Value(std::move(bytes))});
  }
  out.append(row);
  out.goTop();
  return out;
}

}  // namespace containers
