// An expression context over a work area's current record, so the tool can
// compile a key expression once and evaluate it for every record, and ask it
// for its key format (check, index).
#pragma once

#include "xbase/expr.h"
#include "xbase/session.h"

namespace xbase_cli {

class AreaContext : public xbase::EvalContext {
 public:
  explicit AreaContext(const xbase::WorkArea& area) : area_(area) {}
  xbase::Value field(const std::string& alias, const std::string& name) const override;
  void describe(const std::string& alias, const std::string& name, char& type, int& width,
                int& decimals) const override;
  bool deleted() const override { return area_.isDeleted(); }
  double recno() const override { return area_.recno(); }

 private:
  const xbase::FieldInfo& info(const std::string& alias, const std::string& name) const;
  const xbase::WorkArea& area_;
};

}  // namespace xbase_cli
