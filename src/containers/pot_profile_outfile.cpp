// Builds the profile print cursor outfile; see pot_profile_outfile.h.
#include "containers/pot_profile_outfile.h"

#include <QFile>

#include "containers/field_text.h"
#include "containers/output28.h"
#include "runtime/text.h"
#include "xbase/text_case.h"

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
  std::vector<std::pair<std::string, xbase::Value>> row = RegisterColumns(data).row(pots, "pottypede");
  row.push_back({"photoloc", xbase::Value(potpicture)});
  if (withPhoto) {
    row.push_back({"filename", xbase::Value(xbase::trimRight(pots.getString("picfname")) + "." +
                                            xbase::trimRight(pots.getString("picftype")))});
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
