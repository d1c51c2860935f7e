// Row sources for reports.
#include "runtime/report_source.h"

#include "runtime/variables.h"
#include "xbase/error.h"
#include "xbase/session.h"

namespace runtime::report {

void WorkAreaSource::first() { area_.goTop(); }
bool WorkAreaSource::atEnd() const { return area_.eof(); }
void WorkAreaSource::next() { area_.skip(1); }
xbase::Value WorkAreaSource::value(const std::string& field) const { return area_.get(field); }

const xbase::FieldInfo* WorkAreaSource::fieldInfo(const std::string& field) const {
  int i = area_.fieldIndex(field);
  return i < 0 ? nullptr : &area_.fields()[static_cast<size_t>(i)];
}

MemorySource::MemorySource(std::vector<Row> rows) {
  for (const Row& r : rows) add(r);
}

void MemorySource::add(const Row& row) {
  Row upper;
  for (const auto& [name, value] : row) upper[Variables::normalise(name)] = value;
  rows_.push_back(std::move(upper));
}

xbase::Value MemorySource::value(const std::string& field) const {
  if (pos_ >= rows_.size()) return {};
  auto it = rows_[pos_].find(Variables::normalise(field));
  if (it == rows_[pos_].end())
    throw xbase::Error(xbase::kVariableNotFound, "Variable '" + Variables::normalise(field) + "' is not found");
  return it->second;
}

}  // namespace runtime::report
