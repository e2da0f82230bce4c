/*
 * Reads both webmap tables back with one SELECT each, listing only columns that have a readAs
 * member: the ones the tool writes first, then those left for web pages, with rows ordered by ID.
 * columnsRead builds each column list, selectStatement turns it into the query, and rowsOf copies
 * each returned row into a row struct through the member pointers. The description table is read
 * first, and a failed statement ends the read with its result before the next one is sent.
 */
#include "webmap/webmap_reader.h"

namespace {

// The columns the reader asks for, in the order it asks: those the tool
// writes, then those it leaves for web pages.
template <typename Column, size_t n>
std::vector<const Column*> columnsRead(const Column (&columns)[n]) {
  std::vector<const Column*> read;
  // Two passes over the table's columns: the first keeps written columns and the second keeps the
  // ones left for web pages, each in table order.
  for (bool leftForWebPages : {false, true}) {
    for (const Column& column : columns) {
      if (column.readAs != nullptr &&
          (column.value == ColumnValue::kLeftForWebPages) == leftForWebPages) {
        read.push_back(&column);
      }
    }
  }
  return read;
}

template <typename Column>
std::string selectStatement(const std::vector<const Column*>& columns,
                            const char* table) {
  std::string s = "SELECT ";
  for (size_t i = 0; i < columns.size(); ++i) {
    s += (i > 0 ? ", " : "") + std::string(columns[i]->name);
  }
  return s + " FROM " + table + " ORDER BY ID";
}

template <typename Row, typename Column>
std::vector<Row> rowsOf(const Rows& read,
                        const std::vector<const Column*>& columns) {
  std::vector<Row> rows;
  rows.reserve(read.size());
  for (const std::vector<std::string>& r : read) {
    Row& row = rows.emplace_back();
    for (size_t i = 0; i < columns.size(); ++i) {
      // The server returns fields in the SELECT's order, so field i belongs to columns[i]; at()
      // throws if a row has fewer fields.
      row.*(columns[i]->readAs) = r.at(i);
    }
  }
  return rows;
}

}  // namespace

const std::vector<const MapHexColumn*>& mapHexColumnsRead() {
  // The list is built once on first call, so every caller gets the same list in the same order.
  static const auto columns = columnsRead(kMapHexColumns);
  return columns;
}

Outcome<WebmapContent, StatementResult> readWebmap(
    const WebmapConnectionValues& values) {
  using Read = Outcome<WebmapContent, StatementResult>;
  static const auto kDescriptionColumns = columnsRead(kMapDescriptionColumns);
  const auto& kHexColumns = mapHexColumnsRead();
  StatementResult descriptions =
      runStatement(values, Selects::kWebmapDatabase,
                   selectStatement(kDescriptionColumns, kMapDescriptionTable));
  if (!descriptions.succeeded()) return Read::failed(descriptions);
  StatementResult hexes =
      runStatement(values, Selects::kWebmapDatabase,
                   selectStatement(kHexColumns, kMapHexTable));
  if (!hexes.succeeded()) return Read::failed(hexes);
  WebmapContent read;
  read.descriptions =
      rowsOf<MapDescriptionRow>(descriptions.rows, kDescriptionColumns);
  read.hexes = rowsOf<MapHexRow>(hexes.rows, kHexColumns);
  return read;
}
