// The shortcut-menu service; see short_menu.h.
#include "screens/short_menu.h"

#include <QCursor>
#include <QMenu>
#include <QMetaObject>

#include "runtime/text.h"

namespace screens {

// Turns the entries into Qt strings once, then hands them to the host's menu service by a direct
// call that waits for the answer. When the main form, the service or a matching ShowMenu is
// absent, a local pop-up takes over.
int showShortMenu(runtime::Runtime& rt, const std::vector<std::string>& entries) {
  QStringList texts;
  for (const std::string& e : entries) texts << runtime::toQt(e);
  if (QObject* mainForm = rt.vars().object("objmainform")) {
    if (QObject* service = mainForm->findChild<QObject*>("shortMenu")) {
      int chosen = 0;
      if (QMetaObject::invokeMethod(service, "ShowMenu", Qt::DirectConnection, Q_RETURN_ARG(int, chosen),
                                    Q_ARG(QStringList, texts)))
        return chosen;
    }
  }
  QMenu menu;
  menu.setObjectName("shortMenu");
  // Each action carries its 1-based position, which leaves 0 free for a menu closed without a
  // choice.
  for (int i = 0; i < texts.size(); ++i) menu.addAction(texts[i])->setData(i + 1);
  QAction* chosen = menu.exec(QCursor::pos());
  return chosen ? chosen->data().toInt() : 0;
}

}  // namespace screens
