// nrwhost: the command-line host. Loads a report plug-in, runs it over an SQLite database and writes what it
// printed as paged text and as JSON.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Generate.h"
#include "host/Session.h"

namespace fs = std::filesystem;
using host::Json;

namespace {

enum Exit { kPrinted = 0, kUsage = 1, kRaised = 2, kHostError = 3 };

std::vector<std::pair<std::string, std::string>> ParseAssignments(const std::vector<std::string>& items) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& item : items) {
    const auto eq = item.find('=');
    if (eq == std::string::npos || eq == 0) throw CLI::ValidationError("-p", "expected name=value: " + item);
    out.emplace_back(item.substr(0, eq), item.substr(eq + 1));
  }
  return out;
}

struct RunOptions {
  std::string plugin;
  std::string db;
  std::vector<std::string> params;
  std::string paramsFile;
  std::string textOut;
  std::string jsonOut;
  bool jsonFull = false;
  std::string now;
  bool scratch = false;
  bool rollback = false;
  int stopAtProgress = 0;
  int pageLines = 0;
  int user = 1;
};

std::string DeliverableOf(const std::string& plugin) {
  const std::string stem = fs::path(plugin).stem().string();
  const bool path = plugin.find('/') != std::string::npos || plugin.ends_with(".so");  // as Plugin::Resolve reads it
  return stem.starts_with("lib") && path ? stem.substr(3) : stem;
}

int Run(const RunOptions& o) {
  if (o.textOut == "-" && o.jsonOut == "-") {  // both on standard output would interleave: the JSON would not parse
    std::cerr << "Erro: --text - e --json - não podem ir juntos para a saída padrão.\n";
    return kUsage;
  }
  const std::string deliverable = DeliverableOf(o.plugin);
  host::RunRequest request;
  request.deliverable = deliverable;
  request.definition = host::ReportDefinition::ForDeliverable(deliverable);
  if (o.pageLines > 0) request.definition.lines = o.pageLines;
  if (!o.paramsFile.empty()) {
    std::ifstream in(o.paramsFile);
    if (!in) throw host::rtl::Exception("Arquivo de parâmetros não encontrado: " + o.paramsFile);
    const Json params = Json::parse(in);
    for (const auto& [name, value] : params.items()) {
      request.parameters.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  for (auto& p : ParseAssignments(o.params)) request.parameters.push_back(std::move(p));
  request.stopAtProgress = o.stopAtProgress;
  request.commitAtEnd = !o.rollback;

  // --scratch: the run works on a copy, so the user's database never changes.
  std::string dbPath = o.db;
  struct RemoveScratch {
    fs::path path;
    ~RemoveScratch() {
      std::error_code ignored;  // a copy left behind in the temporary folder must not end the program
      if (!path.empty()) fs::remove(path, ignored);
    }
  } removeScratch;
  if (o.scratch) {
    if (!fs::exists(o.db)) throw host::rtl::Exception("Banco de dados não encontrado: " + o.db);
    removeScratch.path = fs::temp_directory_path() / ("nrwhost-" + std::to_string(::getpid()) + ".sqlite");
    fs::copy_file(o.db, removeScratch.path, fs::copy_options::overwrite_existing);
    dbPath = removeScratch.path.string();
  }

  if (!fs::exists(dbPath)) throw host::rtl::Exception("Banco de dados não encontrado: " + dbPath);
  host::Database db(dbPath);
  host::ScopedCurrentDatabase current(db);
  db.SetUserCode(o.user);
  if (!o.now.empty()) {
    const auto now = host::rtl::StrToDateTime(o.now);
    host::rtl::SetClock([now] { return now; });
  }
  host::printframe::RegisterStandardModules();

  std::vector<host::RunSink*> sinks;
  std::ofstream textFile;
  std::ofstream jsonFile;
  std::unique_ptr<host::RunSink> text;
  std::unique_ptr<host::RunSink> json;
  const std::string textOut = o.textOut.empty() && o.jsonOut.empty() ? "-" : o.textOut;
  if (!textOut.empty()) {
    std::ostream* out = &std::cout;
    if (textOut != "-") {
      textFile.open(textOut);
      if (!textFile) throw host::rtl::Exception("Não foi possível gravar o arquivo: " + textOut);
      out = &textFile;
    }
    text = host::MakeTextSink(*out, request.definition);
    sinks.push_back(text.get());
  }
  if (!o.jsonOut.empty()) {
    std::ostream* out = &std::cout;
    if (o.jsonOut != "-") {
      jsonFile.open(o.jsonOut);
      if (!jsonFile) throw host::rtl::Exception("Não foi possível gravar o arquivo: " + o.jsonOut);
      out = &jsonFile;
    }
    json = host::MakeJsonStreamSink(*out, o.jsonFull ? host::JsonForm::Full : host::JsonForm::Compact);
    sinks.push_back(json.get());
  }
  auto tee = host::MakeTeeSink(sinks);

  const host::Plugin plugin(host::Plugin::Resolve(o.plugin));
  const auto outcome = host::RunReport(plugin, request, *tee);
  if (outcome.raised) {
    std::cerr << "Erro: " << outcome.exceptionMessage << "\n";
    return kRaised;
  }
  if (outcome.leakedObjects > 0) std::cerr << "Aviso: " << outcome.leakedObjects << " objeto(s) não liberado(s).\n";
  return kPrinted;
}

int Info(const std::string& name) {
  const host::Plugin plugin(host::Plugin::Resolve(name));
  const auto* reportClass = plugin.ClassDll();
  const auto definition = host::ReportDefinition::ForDeliverable(DeliverableOf(name));
  std::string version;
  if (reportClass != nullptr) {
    host::NullSink quiet;
    host::RunContext context(quiet);
    host::printframe::TnrwReport screen(context, definition);
    version = reportClass->Create(screen)->Versao();
  }
  std::cout << Json{{"path", plugin.Path()},
                    {"exports", {"Imprimir", "ClassDll"}},
                    {"class", reportClass ? reportClass->ClassName() : nullptr},
                    {"version", version}}
                   .dump(2)
            << "\n";
  return kPrinted;
}

// The plug-ins built beside the runner, with their classes and version texts.
int ListPlugins() {
  const fs::path dir = fs::path(host::Plugin::Resolve("x")).parent_path();
  std::vector<fs::path> found;
  if (fs::exists(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".so") found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  std::cout << "Relatórios disponíveis em " << dir.string() << ":\n";
  for (const auto& path : found) {
    try {
      const host::Plugin plugin(path.string());
      const auto* reportClass = plugin.ClassDll();
      std::string version;
      if (reportClass != nullptr) {
        host::NullSink quiet;
        host::RunContext context(quiet);
        const auto definition = host::ReportDefinition::ForDeliverable(DeliverableOf(path.string()));
        host::printframe::TnrwReport screen(context, definition);
        version = reportClass->Create(screen)->Versao();
      }
      std::cout << "  " << DeliverableOf(path.string()) << "  " << (reportClass ? reportClass->ClassName() : "-")
                << "  " << version << "\n";
    } catch (const host::rtl::Exception& e) {
      std::cout << "  " << path.filename().string() << "  (" << e.Message() << ")\n";
    }
  }
  return kPrinted;
}

// The demo: the federal tax payment vouchers of the demo database for the first quarter of 2024, with fine and
// interest to 15/04/2024, on a copy of the database so the demo file never changes.
int Demo(const std::string& db) {
  RunOptions o;
  o.plugin = "NationalTaxVoucher";
  o.db = db;
  o.scratch = true;
  o.textOut = "-";
  o.params = {"pDataInicial=01/01/2024", "pDataFinal=31/03/2024", "pImposto=1.01;1.02",
              "pSituacao=1;2",           "pCalculaMultaJuros=1",  "pDataBase=15/04/2024"};
  return Run(o);
}

int DbInit(const std::string& file, bool demo) {
  if (fs::exists(file)) fs::remove(file);
  host::Database db(file);
  db.LoadSchema();
  db.ExecFile(host::SourceDir() + "/host/data/reference.sql");
  if (demo) {
    // The demo rows, one file per subject, loaded in name order.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(host::SourceDir() + "/host/data/demo"))
      if (entry.path().extension() == ".sql") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) db.ExecFile(f.string());
  }
  std::cout << (demo ? "Banco de demonstração criado: " : "Banco criado: ") << file << "\n";
  return kPrinted;
}

// A large data set for benchmarks, in a new file; a half-written file is removed.
int DbGenerate(const std::string& file, const host::ScaleOptions& options) {
  if (fs::exists(file)) fs::remove(file);
  const auto started = std::chrono::steady_clock::now();
  try {
    host::Database db(file);
    db.LoadSchema();
    host::GenerateScaleData(db, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "Banco gerado: " << file << " em " << took.count() << " s\n";
    for (const char* table :
         {"EMPRESA", "ESTAB", "FUNCIONARIO", "DEBITOFEDERAL", "CREDITOFEDERAL", "DEBITOESTADUAL", "CREDITOESTADUAL",
          "DEBITOMUNICIPAL", "CREDITOMUNICIPAL", "DEBITOSINDICAL", "CREDITOSINDICAL", "DEBITOGPS", "CREDITOGPS",
          "DEBITOFGTS", "CREDITOFGTS", "DEBITOFGTSFUNC", "DEBITOFOLHA", "CREDITOFOLHA"}) {
      std::cout << "  " << table << ": " << db.Lookup(table, "Count(*)", "").AsString() << "\n";
    }
  } catch (...) {
    fs::remove(file);
    throw;
  }
  std::cout << "  " << fs::file_size(file) / (1024 * 1024) << " MB\n";
  return kPrinted;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"nrwhost: runs the tax-control report plug-ins over an SQLite database"};
  app.require_subcommand(1);

  RunOptions run;
  auto* runCmd = app.add_subcommand("run", "Run a report and write what it printed");
  runCmd->add_option("plugin", run.plugin, "Deliverable name (e.g. NationalTaxVoucher) or path to a plug-in .so")
      ->required();
  runCmd->add_option("--db", run.db, "SQLite database file")->required();
  runCmd->add_option("-p,--param", run.params, "Report parameter name=value (repeatable)");
  runCmd->add_option("--params", run.paramsFile, "JSON object of report parameters");
  runCmd->add_option("--text", run.textOut, "Write the paged text form to FILE (- for standard output)");
  runCmd->add_option("--json", run.jsonOut, "Write the JSON record to FILE (- for standard output)");
  runCmd->add_flag("--json-full", run.jsonFull,
                   "Write every section of the JSON record with its full state (the record before format 2)");
  runCmd->add_flag("--scratch", run.scratch, "Run on a copy of the database: the file never changes");
  runCmd->add_flag("--rollback", run.rollback, "Roll back instead of committing at the end of the run");
  runCmd->add_option("--stop-at-progress", run.stopAtProgress, "Act as if the user stopped at progress N");
  runCmd->add_option("--page-lines", run.pageLines, "Lines per page (overrides the report definition)");
  runCmd->add_option("--now", run.now, "Host clock, \"dd/mm/yyyy hh:nn:ss\"");
  runCmd->add_option("--user", run.user, "Signed-in user's code");

  std::string infoName;
  auto* infoCmd = app.add_subcommand("info", "Show a plug-in's exports, class and version");
  infoCmd->add_option("plugin", infoName)->required();

  auto* listCmd = app.add_subcommand("list", "List the plug-ins built beside the runner");

  std::string dbFile;
  auto* dbCmd = app.add_subcommand("db", "Create databases");
  dbCmd->require_subcommand(1);
  auto* initCmd =
      dbCmd->add_subcommand("init", "Create a database with the schema and the reference data (taxes, rules)");
  initCmd->add_option("file", dbFile)->required();
  auto* demoDbCmd = dbCmd->add_subcommand("demo", "Create the demo database");
  demoDbCmd->add_option("file", dbFile)->required();
  host::ScaleOptions scale;
  auto* generateCmd = dbCmd->add_subcommand("generate", "Create a large database for benchmarks");
  generateCmd->add_option("file", dbFile)->required();
  generateCmd->add_option("--establishments", scale.establishments, "Establishments (companies: one per ten)")
      ->required()
      ->check(CLI::Range(1, 1000000));
  generateCmd->add_option("--debits-per-kind", scale.debitsPerKind, "Debits of each kind, over all establishments")
      ->required()
      ->check(CLI::Range(0, 100000000));
  generateCmd->add_option("--seed", scale.seed, "Seed of the random data (same seed, same data)");

  std::string demoDb;
  auto* demoCmd = app.add_subcommand("demo", "Print the demo report (federal vouchers of the demo database)");
  demoCmd->add_option("--db", demoDb)->required();

  CLI11_PARSE(app, argc, argv);
  try {
    if (*runCmd) return Run(run);
    if (*infoCmd) return Info(infoName);
    if (*listCmd) return ListPlugins();
    if (*initCmd) return DbInit(dbFile, false);
    if (*demoDbCmd) return DbInit(dbFile, true);
    if (*generateCmd) return DbGenerate(dbFile, scale);
    if (*demoCmd) return Demo(demoDb);
  } catch (const host::rtl::Exception& e) {
    std::cerr << "Erro: " << e.Message() << "\n";
    return kHostError;
  } catch (const CLI::Error& e) {  // an argument checked after parsing (-p without "=")
    std::cerr << "Erro: " << e.what() << "\n";
    return kUsage;
  } catch (const std::exception& e) {
    std::cerr << "Erro: " << e.what() << "\n";
    return kHostError;
  }
  return kUsage;
}
