// The rows a report prints: a forward-only walk over records with named fields.
// WorkAreaSource walks a work area (a table or a temporary cursor such as
// `output28`) from the top in its controlling order; MemorySource holds rows
// made in code.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "xbase/structure.h"
#include "xbase/value.h"

namespace xbase {
class WorkArea;
}

namespace runtime::report {

class ReportSource {
 public:
  virtual ~ReportSource() = default;
  virtual void first() = 0;                  // back to the first row
  virtual bool atEnd() const = 0;
  virtual void next() = 0;
  // The named field of the current row (case-insensitive); Error 12 when no such field.
  virtual xbase::Value value(const std::string& field) const = 0;
  // Width and decimals of a numeric field, for its text; nullptr when unknown.
  virtual const xbase::FieldInfo* fieldInfo(const std::string& /*field*/) const { return nullptr; }
};

// Walks a work area from goTop() in its controlling order, skipping as the
// session's DELETED setting says. The area's record pointer is moved.
class WorkAreaSource : public ReportSource {
 public:
  explicit WorkAreaSource(xbase::WorkArea& area) : area_(area) {}
  void first() override;
  bool atEnd() const override;
  void next() override;
  xbase::Value value(const std::string& field) const override;
  const xbase::FieldInfo* fieldInfo(const std::string& field) const override;

 private:
  xbase::WorkArea& area_;
};

// Rows held in memory: each row maps upper-case field names to values.
class MemorySource : public ReportSource {
 public:
  using Row = std::map<std::string, xbase::Value>;
  MemorySource() = default;
  explicit MemorySource(std::vector<Row> rows);
  void add(const Row& row);            // names are upper-cased
  void first() override { pos_ = 0; }
  bool atEnd() const override { return pos_ >= rows_.size(); }
  void next() override { ++pos_; }
  xbase::Value value(const std::string& field) const override;

 private:
  std::vector<Row> rows_;
  size_t pos_ = 0;
};

}  // namespace runtime::report
