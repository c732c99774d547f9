// Base utilities of the host: the in-memory dataset every query result lands in, SQL literals and inclusion
// filters, rounding, padding and the Brazilian identifier checks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/Rtl.h"

namespace host::uicore {

using rtl::TDateTime;
using rtl::Variant;
using rtl::VariantArray;

enum class TFieldType { ftUnknown, ftInteger, ftFloat, ftString, ftDate, ftDateTime, ftBoolean, ftBlob };

class TnClientDataSet;
namespace dataset {
class Table;
struct Cell;
}  // namespace dataset

// A column of a dataset, read and written on the dataset's current row.
class HOST_API TField {
public:
  TField(TnClientDataSet& owner, int index, std::string name, TFieldType type);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const std::string& FieldName() const noexcept { return name_; }
  TFieldType DataType() const noexcept { return type_; }
  int Index() const noexcept { return index_; }
  TnClientDataSet& DataSet() const noexcept { return owner_; }

  Variant Value() const;  // Null when there is no current row
  bool IsNull() const;
  // Text forms in the Brazilian settings: integer in decimal, float as FloatToStr, date as DateToStr,
  // date-time as DateTimeToStr, null as "".
  std::string AsString() const;
  void AsString(std::string& out) const;  // the same text written into `out`, replacing it
  std::string Text() const { return AsString(); }
  // Null reads as 0; a float rounds half away from zero (2.5 -> 3), raising EConvertError when out of range.
  int AsInteger() const;
  std::int64_t AsLargeInt() const;
  double AsFloat() const;        // null reads as 0
  TDateTime AsDateTime() const;  // null reads as the zero date
  bool AsBoolean() const;

  // Writes need the dataset in edit or insert state (EDatabaseError otherwise). The value is stored in the field's
  // type: texts are read in the Brazilian settings ("1234,5", "31/03/2024"; ISO dates too), a blank text is null,
  // and a value the type cannot hold raises EConvertError.
  void SetValue(const Variant& v);
  void SetAsString(std::string_view v);
  void SetAsInteger(std::int64_t v);
  void SetAsFloat(double v);
  void SetAsDateTime(TDateTime v);
  void Clear();

private:
  // Stores a value made for the write: moved in when already in the field's storage form.
  void Store(Variant v);

  TnClientDataSet& owner_;
  int index_;
  std::string name_;
  TFieldType type_;
};

struct TFieldDef {
  std::string Name;
  TFieldType DataType = TFieldType::ftString;
  int Size = 0;
};

struct TIndexDef {
  std::string Name;
  std::string Fields;      // "A;B;C"
  std::string DescFields;  // the fields of Fields sorted descending, "C"
};

// A column-map object: one per class per dataset, bound on first use to the dataset's columns by member name.
class FieldBinder;
class HOST_API FieldMapObject {
public:
  virtual ~FieldMapObject();
  virtual void Mapear(FieldBinder& bind) = 0;  // bind("ColumnName", member) for each member
};

class HOST_API FieldBinder {
public:
  explicit FieldBinder(TnClientDataSet& ds) : ds_(ds) {}
  void operator()(std::string_view column, TField*& member);  // raises EDatabaseError for a missing column

private:
  TnClientDataSet& ds_;
};

class HOST_API FieldMapper {
public:
  void MapearFields(TnClientDataSet& ds, FieldMapObject& object);
};

// In-memory rows with fields by name (case-insensitive), an optional sort order, a filter and edits that never
// reach the database. Query results of the data layer arrive as these.
class HOST_API TnClientDataSet : public rtl::TObject {
public:
  enum class State { Inactive, Browse, Edit, Insert };

  TnClientDataSet();
  ~TnClientDataSet() override;

  // Structure.
  std::vector<TFieldDef>& FieldDefs() { return fieldDefs_; }
  void CreateDataSet();  // open, empty, with the fields of FieldDefs
  bool Active() const noexcept { return state_ != State::Inactive; }
  State GetState() const noexcept { return state_; }
  int FieldCount() const noexcept { return static_cast<int>(fields_.size()); }
  TField& Fields(int i);
  TField& FieldByName(std::string_view name);  // raises EDatabaseError "Field 'X' not found"
  TField* FindField(std::string_view name) noexcept;

  // Navigation over the visible rows (sorted by the active index, filtered when Filtered).
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const noexcept;
  bool Bof() const noexcept;
  bool IsEmpty() const noexcept;
  int RecordCount() const;
  int RecNo() const noexcept;  // 1-based, 0 when empty
  void SetRecNo(int recNo);    // a number outside 1..RecordCount is ignored

  // Editing (in memory only). Moving the cursor, changing the order or the filter posts a pending edit. A posted
  // row takes its place in the active order (without one: Append at the end, Insert before the current row) and
  // the cursor follows it; a row that the filter no longer shows leaves the cursor on the next row.
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void EmptyDataSet();
  rtl::Event<void(TnClientDataSet&)> OnNewRecord;

  // Order and key search. Index field names "A;B"; a stable sort (equal keys in load order), nulls first (last on a
  // descending field), numbers and dates by value, texts by Portuguese collation. The current row stays current.
  void SetIndexFieldNames(std::string_view fields);
  const std::string& GetIndexFieldNames() const noexcept { return indexFieldNames_; }
  std::vector<TIndexDef>& IndexDefs() { return indexDefs_; }
  void SetIndexName(std::string_view name);  // activates one of IndexDefs
  const std::string& GetIndexName() const noexcept { return indexName_; }
  // On the active index's leading fields (EDatabaseError without an index); moves to the first match. Key values
  // are taken in the fields' types; one a field cannot hold matches nothing.
  bool FindKey(const VariantArray& key);
  bool Locate(std::string_view fields, const VariantArray& values);  // first visible row equal on every field

  // Filter: comparisons (= <> < <= > >=), and/or/not, parentheses, "is null"/"is not null", literals as
  // ValorParaFiltro writes them (dates as 'YYYY-MM-DD'), field names without regard to case; a comparison with a
  // null value is false. An invalid expression raises EDatabaseError naming it when filtering is (or is switched)
  // on, and the filter in force stays. A change of filter moves to the first row.
  void SetFilter(std::string_view expression);
  const std::string& GetFilter() const noexcept { return filter_; }
  void SetFiltered(bool on);
  bool GetFiltered() const noexcept { return filtered_; }

  // The statement text of the query that filled the dataset ("" for one made in memory).
  const std::string& CommandText() const noexcept { return commandText_; }

  // Column maps (see FieldMapObject). A load with other columns binds the maps again; one whose column is gone is
  // dropped (made again, raising, on its next use).
  template <class T>
  T& GetFieldMap() {
    const std::type_index type(typeid(T));
    auto it = fieldMaps_.find(type);
    if (it == fieldMaps_.end()) {
      auto object = std::make_unique<T>();
      FieldMapper().MapearFields(*this, *object);  // kept only once every member is bound
      it = fieldMaps_.emplace(type, std::move(object)).first;
    }
    return static_cast<T&>(*it->second);
  }

  // Host side: the data layer fills and refreshes datasets through these. Values are stored in the declared types
  // (EDatabaseError naming the field for one that cannot be; the dataset is then left as it was); columns already
  // stored in their field's type are taken over as they are. A load with the same columns keeps the field
  // objects, the order and the filter; with other columns they are kept when they still fit.
  void Load(std::string commandText, std::vector<TFieldDef> fields, dataset::Table rows);
  void Load(std::string commandText, std::vector<TFieldDef> fields, const std::vector<std::vector<Variant>>& rows);
  // Same fields; index and filter kept; first row. Returns the rows it held until then.
  dataset::Table ReplaceRows(dataset::Table rows);
  void ReplaceRows(const std::vector<std::vector<Variant>>& rows);

  // Host side: a result read one page at a time, a page being the rows of one value of the statement's leading
  // order column (a company), or a number of rows, so that the dataset holds one page and never the whole result.
  // The page in hand is the dataset's rows; moving past its last row brings in the next page, sorted by the active
  // index, while RecNo keeps counting across pages and RecordCount tells the whole result's rows; First after a
  // page was left behind reads the result again from its start. What needs rows beyond the page in hand (an index
  // not led by the page column, a filter, a key search, Last, SetRecNo, inserts and deletes, a copy) first reads
  // every page that is left into the dataset, which is then held whole; once a page has been left behind that
  // raises instead, as its rows are gone.
  class HOST_API PageSource {
  public:
    virtual ~PageSource();
    // The rows of the next page in the dataset's field types; no rows when none is left.
    virtual dataset::Table NextPage() = 0;
    // The first row of the next page, already read (a table of that one row), or null when none is left.
    virtual const dataset::Table* Pending() const noexcept = 0;
    // The first page again, the result read anew from its start.
    virtual dataset::Table Restart() = 0;
    // The rows of the whole result (counted when first asked, if no count was taken).
    virtual std::size_t Count() = 0;
    // A page the dataset has left behind: its room may hold a page read later.
    virtual void Reuse(dataset::Table spent);
  };
  // The first page, what reads the next ones, the column pages are cut on ("" for pages of a number of rows) and
  // the rows of the whole result (-1: what the pages count when asked).
  void LoadPaged(std::string commandText, std::vector<TFieldDef> fields, dataset::Table firstPage,
                 std::unique_ptr<PageSource> pages, std::string_view pageField, int recordCount);
  // A refresh of a dataset paged by rows: the same fields, index and filter, the new result's first page.
  void ReplacePaged(dataset::Table firstPage, std::unique_ptr<PageSource> pages, int recordCount);
  bool Paged() const noexcept { return pages_ != nullptr; }

  // The row after the current one, read in place, for group breaks.
  class HOST_API NextRow {
  public:
    NextRow(const TnClientDataSet& owner, std::size_t row);
    // A row of another table: the first row of a dataset's next page.
    NextRow(const TnClientDataSet& owner, const dataset::Table& table, std::size_t row)
        : owner_(&owner), table_(&table), row_(row) {}
    Variant Value(int field) const;
    // Whether it holds the current row's value of the field (equal as Variants are: 1 and 1.0 differ).
    bool Same(int field) const;

  private:
    const TnClientDataSet* owner_;
    const dataset::Table* table_;
    std::size_t row_;
  };
  // None when the current row is the last.
  std::optional<NextRow> PeekNext() const noexcept;
  // Every visible row, in order (reports and the record read rows this way).
  std::vector<std::vector<Variant>> VisibleRows() const;
  // Structure and every row of another dataset (in its load order, whatever its order and filter), open on the
  // first row; this dataset's own order and filter are cleared. Made in memory: the statement text is "".
  void CopyFrom(const TnClientDataSet& source);

private:
  friend class TField;
  struct FilterExpr;
  struct EqualIndex;
  struct KeyField {
    int field;
    bool descending;
  };
  // Field lookup by name without regard to (ASCII) case, without building a key per lookup.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };

  // The field's value on the current row, read in place (host side only).
  __attribute__((visibility("hidden"))) dataset::Cell CurrentCell(int field) const;
  Variant& EditableValue(int field);
  void CheckActive() const;
  // Posts a pending edit, as moving the cursor does.
  void CheckBrowseMode();
  // False when the structure changed (new field objects, column maps bound again).
  bool BuildFields(std::vector<TFieldDef> defs);
  // The rows with every column stored in its field's type.
  static dataset::Table FitRows(dataset::Table rows, const std::vector<TFieldDef>& defs);
  static dataset::Table TableOf(const std::vector<std::vector<Variant>>& rows, std::size_t fields);
  void Open(dataset::Table rows);
  std::vector<KeyField> KeyFieldsOf(std::string_view fieldNames, std::string_view descFields) const;
  const TIndexDef& IndexDefByName(std::string_view name) const;
  void Reindex();  // key fields of the active index from its names
  void ChangeOrder(std::vector<KeyField> keys);
  void Rebuild();  // recompute order and visible rows after a change of rows, index or filter
  void SortOrder();
  // Stable: rows of equal keys keep the order they came in.
  void SortRows(std::vector<std::size_t>& rows, const std::vector<KeyField>& keys) const;
  void Refilter();
  // The rows of the active order that can match the filter's equalities, when an index on their fields answers:
  // the second filter on the same fields builds it, and any change of rows or order drops it.
  std::optional<std::span<const std::size_t>> EqualRange();
  int CompareRows(std::size_t a, std::size_t b) const;  // active order, ties by load order
  bool RowVisible(std::size_t row) const;
  std::size_t PlaceRow(std::size_t row);  // into order and visible rows; its visible position, or npos
  void RemoveRow(std::size_t row);        // out of order and visible rows
  void ShiftRows(std::size_t from, bool up);
  void MoveTo(std::size_t position);
  void GoToRow(std::size_t row);
  void ClampCursor();
  void StartInsert(bool append);
  // Paged: the next page in place of the one in hand, on its first row; false when none is left.
  bool NextPage();
  // Paged: every page left read into the dataset, which is held whole from then on (see PageSource).
  void Whole();
  void EndPaging() noexcept;
  // Whether an order on these keys keeps the pages apart: none (the statement's order) or the page column first.
  bool LedByPageField(const std::vector<KeyField>& keys) const noexcept;
  // Raises while some row of the result is not in hand.
  void CheckWhole() const;

  State state_ = State::Inactive;
  std::vector<TFieldDef> fieldDefs_;
  std::vector<std::unique_ptr<TField>> fields_;
  // The first field of each name.
  std::unordered_map<std::string, int, NameHash, NameEqual> fieldIndex_;
  std::unique_ptr<dataset::Table> rows_;  // load order
  std::vector<std::size_t> order_;        // every row number in the active order
  std::vector<std::size_t> visible_;      // row numbers in display order (order_ filtered)
  std::size_t cursor_ = 0;                // position in visible_
  bool bof_ = true;
  bool eof_ = true;
  std::vector<Variant> editBuffer_;  // insert: the new row; edit: the fields written, as `written_` marks them
  std::vector<char> written_;
  std::size_t editRow_ = 0;
  bool appending_ = false;  // insert state: Append (at the end) rather than Insert (before the current row)
  std::string indexFieldNames_;
  std::string indexName_;
  std::vector<TIndexDef> indexDefs_;
  std::vector<KeyField> keyFields_;
  std::string filter_;
  bool filtered_ = false;
  std::shared_ptr<FilterExpr> filterExpr_;
  std::unique_ptr<EqualIndex> equalIndex_;
  std::string commandText_;
  std::map<std::type_index, std::unique_ptr<FieldMapObject>> fieldMaps_;
  std::unique_ptr<PageSource> pages_;  // paged: what reads the pages after the one in hand
  int pageField_ = -1;                 // paged: the column pages are cut on
  std::size_t pageBase_ = 0;           // paged: visible rows of the pages left behind
  mutable int pagedCount_ = 0;         // paged: rows of the whole result, -1 until the pages count them
};

// ---------------------------------------------------------------------------------------------------------------
// SQL literals and inclusion filters. Report parameters reach SQL only through these: each accepts only its
// grammar and raises EConvertError naming the offending item; nothing is ever pasted unquoted.

enum class TnpqTypeInclusionExV { Inteiro = 1, Texto = 2, Data = 3 };

// A value as an SQL literal: integer in decimal, float with "." in fixed notation, the shortest text that reads back
// as the same double ("10", "1234.56"), text quoted with '' doubled, date 'YYYY-MM-DD' (with ' HH:MM:SS' when there
// is a time of day), null as null, boolean 1/0. EConvertError for an infinite or NaN float, a text holding a NUL
// character and an array.
HOST_API std::string ValorParaSQL(const Variant& value);
// The value converted to the type first ("0561" as ftInteger -> 561; "abc" raises EConvertError); null stays null,
// ftDate drops the time of day, ftUnknown and ftBlob convert nothing.
HOST_API std::string ValorParaSQL(const Variant& value, TFieldType asType);
// "FIELDNAME op literal" with the field's value converted to its type; op is one of = <> < <= > >= like (case and
// surrounding blanks ignored) and the field name an identifier, else EConvertError.
HOST_API std::string ValorParaSQL(const TField& field, std::string_view op);
// The literal the dataset filter reads: the same text as ValorParaSQL (dates as ISO text in quotes).
HOST_API std::string ValorParaFiltro(const Variant& value);

// Inclusion text: items separated by ";", blanks trimmed, empty items ignored, "a-b" an inclusive range (exactly one
// "-" with both bounds present; no negative numbers). Kind 1 whole numbers (ASCII digits up to the largest 64-bit
// value, written in decimal without leading zeros), 2 texts (valid UTF-8 without control characters, quoted), 3 dates
// "dd/mm/yyyy" (or "d/m/yyyy"), written 'YYYY-MM-DD'.
// Columns: identifiers ("NAME" or "alias.NAME") separated by ";" or ",". One column gives "(C = v)",
// "(C in (v1, v2))", "(C between a and b)" or these joined with " or " in one pair of parentheses, e.g.
// "(C in (v1, v2) or C between a and b)"; several columns give "(" + the conditions joined with " or " + ")". All
// single values go in one "in"; beyond 16 ranges (or columns) the list is split in halves, each in parentheses, so
// that the depth of the expression grows with the logarithm of its length and any list stays within the database's
// limit on it.
// flag true prefixes " and ", false gives the bare condition; a text without items gives "".
// Anything outside the grammar raises EConvertError naming it: "Item inválido no filtro: 'x'",
// "Coluna inválida no filtro: 'x'", "Tipo de inclusão inválido: n". The mode and the extra integer change nothing.
HOST_API std::string FilterInterval(std::string_view columns, std::string_view inclusion, int kind, bool andPrefix,
                                    int mode);
HOST_API std::string FilterInterval(std::string_view columns, std::string_view inclusion, int kind, int extra,
                                    bool andPrefix, int mode);
// Membership by the same grammar, compared as the database compares the literals: whole numbers by value (a text
// value must be a whole number), texts byte by byte, dates by their ISO text (a date with a time of day equals no
// plain date). A text without items includes everything; null is in no inclusion. A bad item raises as above.
HOST_API bool CheckInInclusion(const Variant& value, std::string_view inclusion, int kind);

// ---------------------------------------------------------------------------------------------------------------
// Numbers, texts and identifiers.
HOST_API double RoundValor(double x, int places);  // half away from zero on the decimal value
// Left-padded with the first character of fill up to width UTF-16 units; a longer text is kept whole.
HOST_API std::string PreencherEsquerda(std::string_view text, int width, std::string_view fill);
HOST_API std::string LimparStrToInteger(std::string_view text, std::string_view whenEmpty);  // the digits only
using TnStringArray = std::vector<std::string>;
using TnDoubleArray = std::vector<double>;
// Every piece between separators, empty pieces included; an empty text gives no pieces.
HOST_API TnStringArray StrToStrArray(std::string_view text, std::string_view separator);
// prefix + text + suffix, or "" when the text is blank.
HOST_API std::string TemDados(std::string_view prefix, std::string_view text, std::string_view suffix);
// The trimmed description + " " + complement; either alone when the other is blank.
HOST_API std::string MontarHist(std::string_view description, std::string_view complement);
// The same history written into `out`, replacing it: a line after line keeps its room.
HOST_API void MontarHist(std::string_view description, std::string_view complement, std::string& out);

enum class TnTipoInscrFederal { CPF = 0, CNPJ = 1, CEI = 2, Outro = 3 };
enum class TnTipoMensagem { Informacao = 0, Aviso = 1, Erro = 2 };
// By digit count: 11 CPF, 14 CNPJ, 12 CEI, else Outro; an alphanumeric CNPJ counts as CNPJ.
HOST_API TnTipoInscrFederal TipoInscrFederal(std::string_view inscription);
// By the code stored beside an inscription (TIPOINSCR): 1 CPF, 2 CNPJ, 3 CEI; none for another code, which each
// caller settles as its form does (by digit count, as a CNPJ, or the inscription printed as it stands).
HOST_API std::optional<TnTipoInscrFederal> TipoInscrFederalGravado(int tipoInscr);
// Modulo-11 check digits; the mask characters "." "-" "/" and blanks are ignored, anything else, a wrong length or
// one character repeated throughout gives false. ValidarCNPJ also accepts the alphanumeric CNPJ: twelve digits or
// letters (each worth its ASCII code minus 48) and two numeric check digits. No message is shown on this host.
HOST_API bool ValidarCPF(std::string_view cpf, bool showMessage);
HOST_API bool ValidarCNPJ(std::string_view cnpj, bool showMessage);

HOST_API void LogDebug(std::string_view text);
HOST_API bool EhWeb();
using rtl::Now;

}  // namespace host::uicore
