#include <regex>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Events.h"
#include "host/HostAccess.h"
#include "host/Session.h"

namespace host {

namespace {

// A parameter's text bound as what it reads as: a date "dd/mm/yyyy", a whole number, else the text itself.
rtl::Variant TypedValue(const std::string& text) {
  rtl::TDateTime date;
  if (text.find('/') != std::string::npos) {
    date = rtl::StrToDateDef(text, rtl::TDateTime{-1});
    if (date.Value != -1) return date;
  }
  if (!text.empty()) {
    const std::int64_t sentinel = INT64_MIN;
    const auto n = rtl::StrToInt64Def(text, sentinel);
    if (n != sentinel) return n;
  }
  return text;
}

// {filter:pName:COLUMN} and {filter:pName:COLUMN:kind} become the validated inclusion condition of that parameter
// (" and (...)"), or nothing when the parameter is empty.
std::string ExpandFilters(const std::string& sql, printframe::TnpqPowerParam& params) {
  static const std::regex filter(R"(\{filter:([A-Za-z_][A-Za-z0-9_]*):([A-Za-z_][A-Za-z0-9_.]*)(?::([123]))?\})");
  std::string out;
  auto begin = std::sregex_iterator(sql.begin(), sql.end(), filter);
  std::size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    out += sql.substr(last, static_cast<std::size_t>(m.position()) - last);
    const int kind = m[3].matched ? std::stoi(m[3].str()) : 1;
    out += uicore::FilterInterval(m[2].str(), rtl::Trim(params.GetValues(m[1].str())), kind, true, 0);
    last = static_cast<std::size_t>(m.position() + m.length());
  }
  return out + sql.substr(last);
}

std::unique_ptr<uicore::TnClientDataSet> OpenMainDataSet(const ReportDefinition& def,
                                                         printframe::TnpqPowerParam& params) {
  if (def.mainSql.empty()) {
    auto empty = std::make_unique<uicore::TnClientDataSet>();
    empty->CreateDataSet();
    return empty;
  }
  const std::string sql = ExpandFilters(def.mainSql, params);
  const auto valuesOf = [&params](const std::string& text) {
    rtl::VariantArray values;
    for (const auto& name : datacore::MarkerNames(text)) values.push_back(TypedValue(params.GetValues(name)));
    return values.empty() ? rtl::Variant() : rtl::Variant(values);
  };
  std::unique_ptr<uicore::TnClientDataSet> ds;
  if (def.mainPageBy.empty()) {
    ds = datacore::ExecutarSQL(sql, valuesOf(sql), true, false, -1, "", nullptr, true);
  } else {
    // Recorded with the flags the host's open of a main dataset passes, as the whole read above.
    auto& db = CurrentDatabase();
    const std::string count = ExpandFilters(def.mainCountSql, params);
    ds = db.OpenPagedDataSet(sql, valuesOf(sql), def.mainPageBy, count, valuesOf(count),
                             db.Logging() ? Database::Json::array({true, false, -1, "", true}) : Database::Json());
  }
  if (!def.mainIndex.empty()) ds->SetIndexFieldNames(def.mainIndex);
  ds->First();
  return ds;
}

std::string VersionOf(const printframe::TnrwBaseDllClass* reportClass, const ReportDefinition& definition) {
  if (reportClass == nullptr) return {};
  // The version text comes from an instance, as the host's parameter screen shows it.
  NullSink quiet;
  RunContext context(quiet);
  printframe::TnrwReport screen(context, definition);
  return reportClass->Create(screen)->Versao();
}

// The exception being handled, as the record shows it: whatever the plug-in raised ends the run, not the host.
Json ExceptionRecord() {
  try {
    throw;
  } catch (const rtl::Exception& e) {
    return {{fields::kClass, e.ClassName()}, {fields::kMessage, e.Message()}};
  } catch (const std::exception& e) {
    return {{fields::kClass, "std::exception"}, {fields::kMessage, e.what()}};
  } catch (...) {
    return {{fields::kClass, "unknown"}, {fields::kMessage, "Exceção desconhecida."}};
  }
}

Json ParametersOf(printframe::TnpqPowerParam& params) {
  Json out = Json::object();
  for (const auto* item : HostAccess::Items(params)) {
    if (!HostAccess::Written(*item)) out[item->Name()] = item->GetAsString();
  }
  return out;
}

}  // namespace

RunOutcome RunReport(const Plugin& plugin, const RunRequest& request, RunSink& sink) {
  RunOutcome outcome;
  RunContext context(sink);
  context.stopAtProgress = request.stopAtProgress;
  auto& conexao = datacore::nDMConexao();
  const auto* reportClass = plugin.ClassDll();

  auto report = std::make_unique<printframe::TnrwReport>(context, request.definition);
  auto& params = report->GetParams();
  for (const auto& [name, value] : request.definition.parameters) HostAccess::SetInput(params.Param(name), value);
  for (const auto& [name, value] : request.parameters) HostAccess::SetInput(params.Param(name), value);

  // The version text comes from the plug-in: what it raises is the run's failure, recorded like any other.
  Json exception = nullptr;
  std::string version;
  try {
    version = VersionOf(reportClass, request.definition);
  } catch (...) {
    exception = ExceptionRecord();
  }
  sink.Begin({{fields::kDeliverable, request.deliverable},
              {fields::kClass, reportClass ? reportClass->ClassName() : ""},
              {fields::kVersion, version},
              {fields::kParameters, ParametersOf(params)}});

  // The data layer's statements, transactions and writes go into the run's record while it runs; the way the
  // plug-in's queries are read holds for the run only.
  auto& db = CurrentDatabase();
  struct LogGuard {
    Database& db;
    ~LogGuard() {
      db.SetRecorder(nullptr);
      db.SetQueriesReadForward(false);
    }
  } logGuard{db};
  if (context.Recording()) db.SetRecorder([&context](RecordEvent& e) { context.Emit(e); });

  const auto baseline = rtl::CurrentSerial();
  if (exception.is_null()) {
    try {
      conexao.StartTransactionRO(1);
      HostAccess::SetMainDataSet(*report, OpenMainDataSet(request.definition, params));
      // The queries the plug-in opens, not the main dataset, are read as the report walks them.
      db.SetQueriesReadForward(request.definition.queriesReadForward);
      plugin.Imprimir(rtl::ObjectRef(*report));
      if (request.commitAtEnd) {
        conexao.Commit(1);
      } else {
        conexao.RollBack(1);
      }
    } catch (...) {
      exception = ExceptionRecord();
    }
  }
  if (!exception.is_null()) {
    outcome.raised = true;
    outcome.exceptionClass = exception[fields::kClass];
    outcome.exceptionMessage = exception[fields::kMessage];
    // The record is under way: a roll back that fails is in it (a transaction event not done) and ends nothing.
    try {
      if (conexao.GetInTransaction()) conexao.RollBack(1);
    } catch (const rtl::Exception&) {
    }
  }

  auto& list = report->ListaMensagem();
  Json entries = Json::array();
  for (int i = 0; i < list.Count(); ++i)
    entries.push_back({{fields::kKind, list.Entry(i).Kind}, {fields::kText, list.Entry(i).Text}});
  Json written = Json::object();
  for (const auto* item : HostAccess::Items(params)) {
    if (HostAccess::Written(*item)) written[item->Name()] = item->GetAsString();
  }
  const int pages = HostAccess::PageIndex(*report);
  const bool listVisible = list.GetVisible();
  report.reset();

  // Whatever the run created and did not free, now that the report and all it owns are gone.
  Json leaks = Json::array();
  for (const auto* object : rtl::LiveObjectsSince(baseline)) {
    if (!IsHostOwned(*object)) leaks.push_back(object->ClassName());
  }
  outcome.leakedObjects = static_cast<int>(leaks.size());

  sink.End({{fields::kException, exception},
            {fields::kPages, pages},
            {fields::kMessages, {{fields::kVisible, listVisible}, {fields::kEntries, std::move(entries)}}},
            {fields::kValues, std::move(written)},
            {fields::kLeaks, std::move(leaks)}});
  return outcome;
}

}  // namespace host
