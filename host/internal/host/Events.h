// The names of the record of a run (its JSON form): the event types and the fields of the events, of the header and
// of the trailer. The host writes them, the sinks, the test support and the benchmarks read them; host/README.md
// documents each.
#pragma once

namespace host {

// The "type" of an event.
namespace events {
// Pages and sections.
inline constexpr char kPage[] = "page";
inline constexpr char kPageBreak[] = "pageBreak";
inline constexpr char kPageEnd[] = "pageEnd";
inline constexpr char kSection[] = "section";
inline constexpr char kHeader[] = "header";
// Report objects.
inline constexpr char kLabel[] = "label";
inline constexpr char kImage[] = "image";
inline constexpr char kMessage[] = "message";
inline constexpr char kProgress[] = "progress";
inline constexpr char kStopped[] = "stopped";
inline constexpr char kLayout[] = "layout";
inline constexpr char kInherited[] = "inherited";
inline constexpr char kScreen[] = "screen";
// The data layer.
inline constexpr char kStatement[] = "statement";
inline constexpr char kWrite[] = "write";
inline constexpr char kTransaction[] = "transaction";
inline constexpr char kRelease[] = "release";
inline constexpr char kIdent[] = "ident";
// Business services.
inline constexpr char kCalculator[] = "calculator";
inline constexpr char kControleImposto[] = "controleImposto";
inline constexpr char kAviso[] = "aviso";
inline constexpr char kBaixaAutomatica[] = "baixaAutomatica";
inline constexpr char kProcess[] = "process";
}  // namespace events

// Fields.
namespace fields {
// Every event.
inline constexpr char kType[] = "type";
inline constexpr char kSeq[] = "seq";
// Header and trailer of the record.
inline constexpr char kDeliverable[] = "deliverable";
inline constexpr char kClass[] = "class";
inline constexpr char kVersion[] = "version";
inline constexpr char kParameters[] = "parameters";
inline constexpr char kEvents[] = "events";
inline constexpr char kException[] = "exception";
inline constexpr char kPages[] = "pages";
inline constexpr char kMessages[] = "messages";
inline constexpr char kEntries[] = "entries";
inline constexpr char kValues[] = "values";
inline constexpr char kLeaks[] = "leaks";
// Events (several share a name: "kind" is a message's kind and a statement's).
inline constexpr char kBytes[] = "bytes";
inline constexpr char kCaptions[] = "captions";
inline constexpr char kCause[] = "cause";
inline constexpr char kChanged[] = "changed";
inline constexpr char kChanges[] = "changes";
inline constexpr char kCompany[] = "company";
inline constexpr char kCount[] = "count";
inline constexpr char kDone[] = "done";
inline constexpr char kEnabled[] = "enabled";
inline constexpr char kError[] = "error";
inline constexpr char kEstab[] = "estab";
inline constexpr char kExibir[] = "exibir";
inline constexpr char kExisted[] = "existed";
inline constexpr char kFormat[] = "format";
inline constexpr char kHook[] = "hook";
inline constexpr char kI[] = "i";
inline constexpr char kInscription[] = "inscription";
inline constexpr char kItem[] = "item";
inline constexpr char kKey[] = "key";
inline constexpr char kKind[] = "kind";
inline constexpr char kLabels[] = "labels";
inline constexpr char kLine[] = "line";
inline constexpr char kMainRecNo[] = "mainRecNo";
inline constexpr char kMessage[] = "message";
inline constexpr char kName[] = "name";
inline constexpr char kOp[] = "op";
inline constexpr char kOptions[] = "options";
inline constexpr char kPage[] = "page";
inline constexpr char kPageNumber[] = "pageNumber";
inline constexpr char kParams[] = "params";
inline constexpr char kProperty[] = "property";
inline constexpr char kRows[] = "rows";
inline constexpr char kSection[] = "section";
inline constexpr char kSql[] = "sql";
inline constexpr char kSqlOf[] = "sqlOf";
inline constexpr char kText[] = "text";
inline constexpr char kValue[] = "value";
inline constexpr char kVars[] = "vars";
inline constexpr char kVisible[] = "visible";
inline constexpr char kVouchers[] = "vouchers";
// The compact form's table of a layout's vouchers: the names of their fields, and each voucher's values (`rows`).
inline constexpr char kFields[] = "fields";
inline constexpr char kArgs[] = "args";
// The options a company heading was made with.
inline constexpr char kFlags[] = "flags";
inline constexpr char kBands[] = "bands";
inline constexpr char kBand[] = "band";
inline constexpr char kIntegers[] = "integers";
// A label's state in a section, and the property a label event names.
inline constexpr char kLeft[] = "left";
inline constexpr char kWidth[] = "width";
inline constexpr char kAlignment[] = "alignment";
// The fine and interest calculator's results and its forecast write.
inline constexpr char kPercentual[] = "percentual";
inline constexpr char kDataVencimento[] = "dataVencimento";
inline constexpr char kTabela[] = "tabela";
inline constexpr char kCampoChave[] = "campoChave";
inline constexpr char kCodigoEmpresa[] = "codigoEmpresa";
inline constexpr char kCodigoEstab[] = "codigoEstab";
inline constexpr char kChave[] = "chave";
inline constexpr char kData[] = "data";
inline constexpr char kJuros[] = "juros";
inline constexpr char kMulta[] = "multa";
inline constexpr char kCorrecao[] = "correcao";
}  // namespace fields

}  // namespace host
