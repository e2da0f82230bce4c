/*
 * Builds the SQL that writes the webmap's map description row and sends it as a step of the run.
 * Each entry of kMapDescriptionColumns gets its text from valueFor, and entries that get none are
 * left out of the statement. A newly created database gets an INSERT of the remaining columns. An
 * existing one gets an UPDATE whose row-ID column becomes the WHERE clause.
 */
#include "webmap/map_description.h"

#include "webmap/webmap_tables.h"

namespace {

// The text a mapdescription column gets; nullptr for one never written.
const char* valueFor(const MapDescriptionColumn& column,
                     const std::string& rows, const std::string& columns) {
  // Returning nullptr makes both statement builders skip the column entirely.
  switch (column.value) {
    case ColumnValue::kLeftForWebPages:
      return nullptr;
    case ColumnValue::kColumns:
      return columns.c_str();
    case ColumnValue::kRows:
      return rows.c_str();
    // Any other value, kRowId included, writes the column's constant text.
    default:
      return column.constant;
  }
}

}  // namespace

std::string mapDescriptionInsertStatement(int32_t rows, int32_t columns) {
  const std::string r = std::to_string(rows);
  const std::string c = std::to_string(columns);
  std::string names;
  std::string values;
  for (const MapDescriptionColumn& column : kMapDescriptionColumns) {
    const char* value = valueFor(column, r, c);
    if (value == nullptr) continue;
    names += (names.empty() ? "" : ", ") + std::string(column.name);
    // Every value is quoted, so rows 5 and columns 8 give '5' and '8' in column-table order.
    values += (values.empty() ? "'" : ", '") + std::string(value) + "'";
  }
  return std::string("INSERT INTO ") + kMapDescriptionTable + "(" + names +
         ") VALUES(" + values + ");";
}

std::string mapDescriptionUpdateStatement(int32_t rows, int32_t columns) {
  const std::string r = std::to_string(rows);
  const std::string c = std::to_string(columns);
  std::string set;
  std::string where;
  for (const MapDescriptionColumn& column : kMapDescriptionColumns) {
    const char* value = valueFor(column, r, c);
    if (value == nullptr) continue;
    const std::string assignment =
        std::string(column.name) + "='" + value + "'";
    // The row-ID column picks the row to change rather than being set.
    if (column.value == ColumnValue::kRowId) {
      where = assignment;
    } else {
      set += (set.empty() ? "" : ", ") + assignment;
    }
  }
  return std::string("UPDATE ") + kMapDescriptionTable + " SET " + set +
         " WHERE " + where + ";";
}

std::string mapDescriptionStatement(int32_t rows, int32_t columns,
                                    bool databaseCreated) {
  // A database just created has no row yet to update, so it gets the INSERT.
  return databaseCreated ? mapDescriptionInsertStatement(rows, columns)
                         : mapDescriptionUpdateStatement(rows, columns);
}

Step mapDescriptionStep(WebmapRun& run, int32_t rows, int32_t columns,
                        bool databaseCreated) {
  return run.step(Selects::kWebmapDatabase, StatementKind::kWrite,
                  mapDescriptionStatement(rows, columns, databaseCreated));
}

WebmapOutcome<Done> writeMapDescription(WebmapRun& run, const Step& row,
                                        bool databaseCreated) {
  // Only the UPDATE is required to match a row.
  const WebmapOutcome<Written> written = runWebmapStatement(
      run, row, databaseCreated ? MustMatch::kNothing : MustMatch::kARow);
  if (!written.ok()) return written.passOn<Done>();
  // A row that was not written was reported and tallied there.
  return Done{};
}
