// formlist and translock.
#include "g6common/formlist.h"

#include <QDir>

#include "runtime/wait_notes.h"
#include "schema/tables.h"
#include "xbase/error.h"

namespace g6common {

void openformlist(runtime::Runtime& rt, const std::string& exorsh) {
  rt.data().close("formlist");
  const std::string dir = QDir::currentPath().toStdString();
  if (!schema::tableExists(dir, "formlist")) {
    rt.waitNotes().show("Creating table formlist", 2000);
    schema::createTable(dir, "formlist");
  }
  rt.data().use(schema::tablePath(dir, "formlist"), "formlist",
                exorsh == "SH" ? xbase::OpenMode::Shared : xbase::OpenMode::Exclusive);
}

void closformlist(runtime::Runtime& rt, const std::string& fnm) {
  xbase::WorkArea* formlist = rt.data().find("formlist");
  if (!formlist) return;
  std::string key = fnm;
  key.resize(8, ' ');
  formlist->setOrder("formname");
  if (formlist->seek(xbase::Value(key))) formlist->deleteRecord();
}

bool translock(runtime::Runtime& rt, uint32_t parmrecnum) {
  xbase::WorkArea& table = rt.data().selected();
  table.go(parmrecnum);
  try {
    table.lockRecord();
  } catch (const xbase::Error& e) {
    if (e.number() != xbase::kRecordInUseByAnother) throw;
    return false;
  }
  rt.data().area("wflocklist").append({{"recnum", xbase::Value(static_cast<double>(parmrecnum))}});
  return true;
}

}  // namespace g6common
