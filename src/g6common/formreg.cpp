// The register of open forms: the host's row.
#include "g6common/formreg.h"

namespace g6common {

std::string mainFormName(runtime::Runtime& rt) {
  std::string issue = rt.vars().str("sysissue");
  while (!issue.empty() && issue.back() == ' ') issue.pop_back();
  return issue == "TQ" ? "MAINFRM4" : "MAINFORM";
}

void registerMainForm(runtime::Runtime& rt, QObject* mainForm, runtime::HostServices* services) {
  runtime::Array pfrms(1, 3);
  pfrms.at(1, 1) = xbase::Value(mainFormName(rt));
  pfrms.at(1, 2) = xbase::Value(false);
  rt.vars().setArray("pfrms", std::move(pfrms));
  rt.vars().setObject("objmainform", mainForm);
  rt.setHostServices(services);
}

int formCount(runtime::Runtime& rt) {
  return rt.vars().isArray("pfrms") ? rt.vars().array("pfrms").rows() : 0;
}

std::string formName(runtime::Runtime& rt, int row) {
  if (row < 1 || row > formCount(rt)) return {};
  return rt.vars().array("pfrms").at(row, 1).asString();
}

int showShortMenu(runtime::Runtime& rt, const std::vector<std::string>& items) {
  runtime::HostServices* host = rt.hostServices();
  return host ? host->showShortMenu(items) : 0;
}

bool openHyperlink(runtime::Runtime& rt, const std::string& address) {
  runtime::HostServices* host = rt.hostServices();
  return host && host->openHyperlink(address);
}

}  // namespace g6common
