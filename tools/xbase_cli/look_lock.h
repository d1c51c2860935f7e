// A lock taken by the tool's readers (check, info, dump) for a consistent look
// at a table other programs may be writing: the header lock (0) or a record's
// lock, shared (the tool opens tables read-only, and a read-only descriptor's
// lock is shared: it keeps writers out, not other readers).
//
// When the lock cannot be had within the engine's short retry the look goes on
// without it: a program may hold a record's lock while its user edits the
// record, and a fresh read is then the best look there is.
#pragma once

#include <cstdint>

#include "xbase/error.h"
#include "xbase/table_file.h"

namespace xbase_cli {

class LookLock {
 public:
  LookLock(xbase::TableFile& file, uint32_t recno) : file_(file), recno_(recno) {
    try {
      recno_ ? file_.lockRecord(recno_) : file_.lockHeader();
      held_ = true;
    } catch (const xbase::Error& e) {
      if (e.number() != xbase::kRecordInUseByAnother && e.number() != xbase::kFileInUseByAnother) throw;
    }
  }
  ~LookLock() {
    if (held_) recno_ ? file_.unlockRecord(recno_) : file_.unlockHeader();
  }
  LookLock(const LookLock&) = delete;
  LookLock& operator=(const LookLock&) = delete;

 private:
  xbase::TableFile& file_;
  uint32_t recno_;
  bool held_ = false;
};

}  // namespace xbase_cli
