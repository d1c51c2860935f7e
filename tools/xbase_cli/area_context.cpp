// Expression context over a work area (see area_context.h).
#include "xbase_cli/area_context.h"

#include <strings.h>

#include "xbase/error.h"

namespace xbase_cli {

const xbase::FieldInfo& AreaContext::info(const std::string& alias, const std::string& name) const {
  if (!alias.empty() && strcasecmp(alias.c_str(), area_.alias().c_str()) != 0)
    throw xbase::Error(xbase::kAliasNotFound, "Alias " + alias + " is not found");
  int i = area_.fieldIndex(name);
  if (i < 0) throw xbase::Error(xbase::kVariableNotFound, "Variable " + name + " is not found");
  return area_.fields()[static_cast<size_t>(i)];
}

xbase::Value AreaContext::field(const std::string& alias, const std::string& name) const {
  info(alias, name);
  return area_.get(area_.fieldIndex(name));
}

void AreaContext::describe(const std::string& alias, const std::string& name, char& type, int& width,
                           int& decimals) const {
  const auto& f = info(alias, name);
  type = f.type;
  width = f.width;
  decimals = f.decimals;
}

}  // namespace xbase_cli
