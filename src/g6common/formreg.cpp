// The register of open forms: the host's row.
#include "g6common/formreg.h"

namespace g6common {

std::string mainFormName(runtime::Runtime& rt) {
  std::string issue = rt.vars().str("sysissue");
  while (!issue.empty() && issue.back() == ' ') issue.pop_back();
  return issue == "TQ" ? "MAINFRM4" : "MAINFORM";
}

void registerMainForm(runtime::Runtime& rt, QObject* mainForm) {
  runtime::Array pfrms(1, 3);
  pfrms.at(1, 1) = xbase::Value(mainFormName(rt));
  pfrms.at(1, 2) = xbase::Value(false);
  rt.vars().setArray("pfrms", std::move(pfrms));
  rt.vars().setObject("objmainform", mainForm);
}

int formCount(runtime::Runtime& rt) {
  return rt.vars().isArray("pfrms") ? rt.vars().array("pfrms").rows() : 0;
}

std::string formName(runtime::Runtime& rt, int row) {
  if (row < 1 || row > formCount(rt)) return {};
  return rt.vars().array("pfrms").at(row, 1).asString();
}

}  // namespace g6common

#include <QMetaObject>
#include <QStringList>

#include "runtime/text.h"

namespace g6common {

int showShortMenu(runtime::Runtime& rt, const std::vector<std::string>& items) {
  QObject* form = rt.vars().object("objmainform");
  if (!form) return 0;
  QStringList texts;
  for (const std::string& item : items) texts << runtime::toQt(item);
  int chosen = 0;
  if (!QMetaObject::invokeMethod(form, "showShortMenu", Qt::DirectConnection, Q_RETURN_ARG(int, chosen),
                                 Q_ARG(QStringList, texts)))
    return 0;
  return chosen;
}

bool openHyperlink(runtime::Runtime& rt, const std::string& address) {
  QObject* form = rt.vars().object("objmainform");
  if (!form) return false;
  bool opened = false;
  if (!QMetaObject::invokeMethod(form, "hypug", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                 Q_ARG(QString, runtime::toQt(address))))
    return false;
  return opened;
}

}  // namespace g6common
