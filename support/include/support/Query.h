// Queries of a plug-in run: the options each query passes to the host's ExecutarSQL, the query kept for a whole run
// and re-run with new values, and the positions of a dataset's columns looked up by name once.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/DataCoreLib.h"
#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace support {

using host::datacore::DataSetPtr;
using host::rtl::Variant;
using host::uicore::TnClientDataSet;

// What opening a query passes to ExecutarSQL besides its text and values (the host records them only). A query
// opens with the preset of its kind below, never with loose flags.
struct SqlOptions {
  bool flag1 = false;   // ExecutarSQL's first flag; its meaning is unknown here
  bool flag2 = true;    // ExecutarSQL's second flag; its meaning is unknown here
  int packetRows = -1;  // rows per packet, -1 for all
};

namespace sqloptions {
// A query re-run for every establishment, group, party or row: the kind queries of the statements and ledgers,
// the sums of credits.
inline constexpr SqlOptions kReusable{.flag1 = false, .flag2 = true, .packetRows = -1};
// The kind queries of the statements by tax group, re-run for every group.
inline constexpr SqlOptions kGroupKinds{.flag1 = false, .flag2 = true, .packetRows = 10};
// A list opened once and walked: companies, establishments, tax groups.
inline constexpr SqlOptions kList{.flag1 = true, .flag2 = false, .packetRows = -1};
// The queries of a voucher origin: its debits, their notes and the ventures of a company.
inline constexpr SqlOptions kVoucherOrigin{.flag1 = true, .flag2 = true, .packetRows = -1};
// The FGTS amounts declared per employee.
inline constexpr SqlOptions kDeclaredEmployees{.flag1 = false, .flag2 = false, .packetRows = 10};
// The same, read twice (a first pass looks for an amount above zero).
inline constexpr SqlOptions kDeclaredEmployeesReread{.flag1 = true, .flag2 = true, .packetRows = -1};
// A company's chart of accounts, looked up by account for every posting line.
inline constexpr SqlOptions kChartOfAccounts{.flag1 = true, .flag2 = true, .packetRows = -1};
// The configuration warnings of a list (companies set up against what the list expects).
inline constexpr SqlOptions kWarnings{.flag1 = false, .flag2 = false, .packetRows = 10};
// A sum of a debit's credits run for one row and released once read (the net values of the handover receipts).
inline constexpr SqlOptions kCreditSum{.flag1 = false, .flag2 = false, .packetRows = -1};
// An establishment's header (name, inscription, address, telephone) opened once and re-run per establishment.
inline constexpr SqlOptions kEstablishmentHeader{.flag1 = true, .flag2 = true, .packetRows = -1};
// A company's logo, read once.
inline constexpr SqlOptions kCompanyLogo{.flag1 = false, .flag2 = true, .packetRows = -1};
}  // namespace sqloptions

// Opens a query run once; the caller releases it through host::datacore::DestruirSQL. A query re-run with new
// values is a ReusableQuery.
DataSetPtr Open(std::string_view sql, const Variant& values, SqlOptions options);

// A query kept for a whole run: the first Load opens it, later loads re-run the same prepared statement with new
// values into the same dataset. It is released through DestruirSQL by Release or when it goes, so on every path.
class ReusableQuery {
public:
  ReusableQuery() = default;
  ReusableQuery(const ReusableQuery&) = delete;
  ReusableQuery& operator=(const ReusableQuery&) = delete;
  ~ReusableQuery() { Release(); }

  // Opens (with `sql`) or re-runs the query; it stands on its first row.
  TnClientDataSet& Load(std::string_view sql, const Variant& values, SqlOptions options = sqloptions::kReusable);
  // The same, with the text built by `sql` only when the query is first opened.
  TnClientDataSet& Load(const std::function<std::string()>& sql, const Variant& values,
                        SqlOptions options = sqloptions::kReusable);
  void Release() { host::datacore::DestruirSQL(dataset_); }

  // The dataset of the last Load (the query must have been loaded).
  TnClientDataSet& DataSet() const { return *dataset_; }

private:
  DataSetPtr dataset_;
};

// Position of a column in a dataset (raises the dataset's error when it has no such column).
int PositionOf(TnClientDataSet& dataset, std::string_view column);

// A column and the position field (ixNAME) that keeps its position.
struct ColumnPosition {
  std::string_view column;
  int& position;
};

// Fills every position field from the dataset, in one pass over the list; raises at the first missing column.
// Called after every opening or refresh that may have changed the columns.
void BindColumns(TnClientDataSet& dataset, std::initializer_list<ColumnPosition> columns);

}  // namespace support
