// Changes a table's file the way another program (or a write cut short) would,
// without the engine: the record's field bytes are rewritten in place and no
// tag is told. For tests of what the engine does with tags that no longer
// match their records.
//
//   plantFieldBytes(dir.file("t.dbf"), 10, "name", "A00");   // space-padded to the width
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xbase/session.h"
#include "xbase/table_file.h"

namespace testsupport {

inline void plantFieldBytes(const std::string& dbfPath, uint32_t recno, const std::string& field, std::string bytes) {
  uint64_t at = 0;
  {
    xbase::Session s;
    xbase::WorkArea& t = s.use(dbfPath, "planted", xbase::OpenMode::ReadOnly);
    const xbase::FieldInfo& f = t.fields().at(static_cast<size_t>(t.fieldIndex(field)));
    const xbase::dbf::Header& h = t.file().header();
    bytes.resize(static_cast<size_t>(f.width), ' ');
    at = h.headerLength + uint64_t(recno - 1) * h.recordLength + f.offset;
  }
  std::fstream file(dbfPath, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(at));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << "cannot rewrite " << dbfPath;
}

}  // namespace testsupport
