// Short builders for the layout files of this folder: one call per field or tag,
// so a layout reads like the table it describes. Internal to src/schema.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "schema/tables.h"

namespace schema::dsl {

inline xbase::FieldSpec field(std::string name, char type, int width, int decimals = 0) {
  xbase::FieldSpec f;
  f.name = std::move(name);
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  return f;
}
inline xbase::FieldSpec C(std::string name, int width) { return field(std::move(name), 'C', width); }
inline xbase::FieldSpec N(std::string name, int width, int decimals = 0) {
  return field(std::move(name), 'N', width, decimals);
}
inline xbase::FieldSpec L(std::string name) { return field(std::move(name), 'L', 1); }
inline xbase::FieldSpec D(std::string name) { return field(std::move(name), 'D', 8); }
inline xbase::FieldSpec T(std::string name) { return field(std::move(name), 'T', 8); }
inline xbase::FieldSpec M(std::string name) { return field(std::move(name), 'M', 4); }
// A memo that holds bytes (a picture file), stored without code-page translation.
inline xbase::FieldSpec Mbin(std::string name) {
  xbase::FieldSpec f = M(std::move(name));
  f.binary = true;
  return f;
}
inline xbase::TagSpec tag(std::string name, std::string expression) {
  xbase::TagSpec t;
  t.name = std::move(name);
  t.expression = std::move(expression);
  return t;
}

inline TableDef table(std::string name, Folder folder, std::vector<xbase::FieldSpec> fields,
                      std::vector<xbase::TagSpec> tags = {}) {
  TableDef def{std::move(name), folder, {}, false, false, {}};
  def.spec.fields = std::move(fields);
  def.spec.tags = std::move(tags);
  return def;
}

inline TableDef madeOnUse(TableDef def) {
  def.madeOnUse = true;
  return def;
}

inline TableDef inFile(std::string file, TableDef def) {
  def.file = std::move(file);
  return def;
}

inline TableDef optional(TableDef def) {
  def.optional = true;
  return def;
}

}  // namespace schema::dsl

namespace schema::detail {
// Each layout file adds its group of tables.
void addContainerTables(std::vector<TableDef>& out);
void addPlantTables(std::vector<TableDef>& out);
void addGardenTables(std::vector<TableDef>& out);
void addPerComputerTables(std::vector<TableDef>& out);
void addProfileAndPhotoTables(std::vector<TableDef>& out);
void addSuiteTables(std::vector<TableDef>& out);
void addMasterTables(std::vector<TableDef>& out);
}  // namespace schema::detail
