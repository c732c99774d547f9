/*
 * Opens statements through the host data layer and keeps one dataset per ReusableQuery. The first
 * Load opens the dataset from the SQL; later loads re-run it with new values and ignore the SQL.
 * BindColumns fills caller-held position variables from column names.
 */
#include "support/Query.h"

namespace support {

namespace datacore = host::datacore;

DataSetPtr Open(std::string_view sql, const Variant& values, SqlOptions options) {
  return datacore::ExecutarSQL(sql, values, options.flag1, options.flag2, options.packetRows, "", nullptr, true);
}

TnClientDataSet& ReusableQuery::Load(std::string_view sql, const Variant& values, SqlOptions options) {
  // Once open, the statement text is ignored and only the values change; the test's second Load
  // passes other text and still reads the first statement.
  if (dataset_) {
    datacore::RefreshSQL(*dataset_, values, true);
  } else {
    dataset_ = Open(sql, values, options);
  }
  return *dataset_;
}

TnClientDataSet& ReusableQuery::Load(const std::function<std::string()>& sql, const Variant& values,
                                     SqlOptions options) {
  if (dataset_) {
    datacore::RefreshSQL(*dataset_, values, true);
  } else {
    // The generator is called only for the first open, so building the SQL costs nothing on later
    // loads.
    dataset_ = Open(sql(), values, options);
  }
  return *dataset_;
}

int PositionOf(TnClientDataSet& dataset, std::string_view column) { return dataset.FieldByName(column).Index(); }

void BindColumns(TnClientDataSet& dataset, std::initializer_list<ColumnPosition> columns) {
  // Positions are written in list order; a missing column raises from FieldByName, leaving that
  // position and every later one as it was.
  for (const auto& c : columns) c.position = PositionOf(dataset, c.column);
}

}  // namespace support
