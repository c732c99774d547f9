// nrwhost: the command-line host. Loads a report plug-in, runs it over an SQLite database and writes what it
// printed as paged text and as JSON.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "Files.h"
#include "ParameterHelp.h"
#include "ParameterNames.h"
#include "RunNotices.h"
#include "Usage.h"
#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Generate.h"
#include "host/Session.h"

namespace fs = std::filesystem;
using host::Database;
using host::Json;
using nrwhost::UsageError;

namespace {

// Process exit codes: 0 for any command that finished, even a run that printed nothing; 1 for a
// refused command line; 2 when the report raised; 3 for errors of the host, such as a missing or
// invalid database.
enum Exit { kPrinted = 0, kUsage = 1, kRaised = 2, kHostError = 3 };

// Splits at the first '=', so the value may itself hold '=' and may be empty ("a=" gives a and
// ""). A leading '=' is refused because the name would be empty. "pImposto=1.01;1.02" gives
// ("pImposto", "1.01;1.02").
std::vector<std::pair<std::string, std::string>> ParseAssignments(const std::vector<std::string>& items) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& item : items) {
    const auto eq = item.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError("parâmetro sem a forma nome=valor: " + item);
    out.emplace_back(item.substr(0, eq), item.substr(eq + 1));
  }
  return out;
}

// The run command's options, filled by CLI11 in main or by Demo; an empty string means the option
// was not given.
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
  // 0 keeps the definition's lines per page; only a positive value replaces them.
  int pageLines = 0;
  int user = 1;
  int busyTimeout = Database::kDefaultBusyTimeoutMs;
};

// "build/libCityTaxVoucher.so" gives "CityTaxVoucher", while a bare name such as "libFoo" has no
// slash and no .so, so it keeps its "lib".
std::string DeliverableOf(const std::string& plugin) {
  const std::string stem = fs::path(plugin).stem().string();
  const bool path = plugin.find('/') != std::string::npos || plugin.ends_with(".so");  // as Plugin::Resolve reads it
  return stem.starts_with("lib") && path ? stem.substr(3) : stem;
}

int Run(const RunOptions& o) {
  if (o.textOut == "-" && o.jsonOut == "-") {  // both on standard output would interleave: the JSON would not parse
    throw UsageError("--text - e --json - não podem ir juntos para a saída padrão");
  }
  const std::string deliverable = DeliverableOf(o.plugin);
  host::RunRequest request;
  request.deliverable = deliverable;
  request.definition = host::ReportDefinition::ForDeliverable(deliverable);
  if (o.pageLines > 0) request.definition.lines = o.pageLines;
  if (!o.paramsFile.empty()) {
    std::ifstream in(o.paramsFile);
    if (!in) throw host::rtl::Exception("Arquivo de parâmetros não encontrado: " + o.paramsFile);
    // Parsed without exceptions, so text that is not JSON yields a value that fails the object
    // check and gets the same message as a JSON array or number.
    const Json params = Json::parse(in, nullptr, false);
    if (!params.is_object())
      throw host::rtl::Exception("Arquivo de parâmetros inválido (não é um objeto JSON): " + o.paramsFile);
    for (const auto& [name, value] : params.items()) {
      // Non-string values keep their JSON text: 1 becomes "1" and true becomes "true".
      request.parameters.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  // Appended after the file's parameters, so when a name is repeated the -p value comes later in
  // the list than the --params one.
  for (auto& p : ParseAssignments(o.params)) request.parameters.push_back(std::move(p));
  // A report without a definition (a library named by its path) declares no names to hold the parameters to.
  if (fs::exists(host::SourceDir() + "/host/reports/" + deliverable + ".json")) {
    // Throws UsageError (exit 1) before the database is opened, so an unknown name never touches
    // the file.
    nrwhost::CheckParameterNames(request.definition, request.parameters);
  }
  request.stopAtProgress = o.stopAtProgress;
  // --rollback also turns off the commit at the end of the run.
  request.commitAtEnd = !o.rollback;

  // The database is checked before anything else happens; with --scratch the run works on a copy, so the user's
  // file is only read.
  std::optional<nrwhost::ScratchCopy> scratch;  // outlives the connection to it
  // With --scratch the user's file is opened read-only, only to be checked and copied from.
  auto opened = Database::OpenAccounting(o.db, o.scratch ? Database::Access::ReadOnly : Database::Access::ReadWrite,
                                         o.busyTimeout);
  if (o.scratch) {
    scratch.emplace(*opened);
    // Assigning closes the connection to the original. The copy's connection is built without a
    // timeout argument, so the busy timeout is set on it here.
    opened = std::make_unique<Database>(scratch->Path(), Database::Access::ReadWrite);
    opened->SetBusyTimeout(o.busyTimeout);
  }
  Database& db = *opened;
  db.SyncAtCheckpoints();
  // --rollback: every write of the run, the report's own commits included, is undone when the run ends.
  std::optional<host::RolledBackRun> undone;
  // Declared before the current-database scope, so at return that scope ends first and the
  // rollback comes second.
  if (o.rollback) undone.emplace(db);
  host::ScopedCurrentDatabase current(db);
  db.SetUserCode(o.user);
  if (!o.now.empty()) {
    const auto now = host::rtl::StrToDateTime(o.now);
    // Every read of the clock during the run then returns the same instant.
    host::rtl::SetClock([now] { return now; });
  }
  host::printframe::RegisterStandardModules();

  std::vector<host::RunSink*> sinks;
  // The output files are declared before the sinks that write to them, so the sinks are destroyed
  // first.
  std::ofstream textFile;
  std::ofstream jsonFile;
  std::unique_ptr<host::RunSink> text;
  std::unique_ptr<host::RunSink> json;
  // With neither --text nor --json the text goes to standard output. With --json alone no text is
  // written, e.g. "--json out.json" gives only the JSON file.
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
  nrwhost::PrintWatch watch;
  // The watch goes into the tee with the output sinks so it sees the same events; its flag is read
  // after the run.
  sinks.push_back(&watch);
  auto tee = host::MakeTeeSink(sinks);

  // The plug-in is resolved only after the database is opened and the sinks made, so a bad
  // database is reported first.
  const host::Plugin plugin(host::Plugin::Resolve(o.plugin));
  const auto outcome = host::RunReport(plugin, request, *tee);
  // A report that raised ends with its message and exit 2, without the notices below.
  if (outcome.raised) {
    std::cerr << "Erro: " << outcome.exceptionMessage << "\n";
    return kRaised;
  }
  // Leaked objects, a backwards period and an empty result are only warnings on standard error;
  // the exit code stays 0.
  if (outcome.leakedObjects > 0) std::cerr << "Aviso: " << outcome.leakedObjects << " objeto(s) não liberado(s).\n";
  if (const std::string aviso = nrwhost::AvisoPeriodoInvertido(request.definition, request.parameters); !aviso.empty())
    std::cerr << aviso << "\n";
  if (!watch.Printed()) std::cerr << host::kNadaImpresso << "\n";
  return kPrinted;
}

// What the host's screen shows of a report: its library, class and version, then its parameters with their meaning,
// accepted forms and defaults.
int Info(const std::string& name) {
  const host::Plugin plugin(host::Plugin::Resolve(name));
  const auto* reportClass = plugin.ClassDll();
  const std::string deliverable = DeliverableOf(name);
  const auto definition = host::ReportDefinition::ForDeliverable(deliverable);
  std::string version;
  // Without the ClassDll export the version stays empty and the class shows as "-". Otherwise an
  // instance is made over a report frame whose context writes to a NullSink, only to read its
  // version text.
  if (reportClass != nullptr) {
    host::NullSink quiet;
    host::RunContext context(quiet);
    host::printframe::TnrwReport screen(context, definition);
    version = reportClass->Create(screen)->Versao();
  }
  std::cout << "Relatório: " << deliverable << "\n"
            << "Biblioteca: " << plugin.Path() << "\n"
            << "Exporta: Imprimir, ClassDll\n"
            << "Classe: " << (reportClass ? reportClass->ClassName() : "-") << "\n"
            << "Versão: " << version << "\n";
  nrwhost::PrintParameters(std::cout, definition, nrwhost::ParameterHelp::ForDeliverable(deliverable));
  return kPrinted;
}

// The plug-ins built beside the runner, with their classes and version texts.
int ListPlugins() {
  // The folder is that of the path Resolve gives for a bare name, so the list shows what a bare
  // name could load.
  const fs::path dir = fs::path(host::Plugin::Resolve("x")).parent_path();
  std::vector<fs::path> found;
  if (fs::exists(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".so") found.push_back(entry.path());
    }
  }
  // Sorted because directory_iterator gives no set order.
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
  // These go through ParseAssignments and the parameter-name check, as -p values would.
  o.params = {"pDataInicial=01/01/2024", "pDataFinal=31/03/2024", "pImposto=1.01;1.02",
              "pSituacao=1;2",           "pCalculaMultaJuros=1",  "pDataBase=15/04/2024"};
  return Run(o);
}

int DbInit(const std::string& file, bool demo, bool replace) {
  // The database is built under target.Path(), and target.Commit() runs only after every step
  // succeeded. The inner block closes the connection first, so the file is complete when
  // committed.
  nrwhost::NewDatabaseFile target(file, replace);
  {
    Database db(target.Path(), Database::Access::ReadWrite);
    db.LoadSchema();
    // Reference rows go in after the schema, and the demo rows after them.
    db.ExecFile(host::SourceDir() + "/host/data/reference.sql");
    if (demo) {
      // The demo rows, one file per subject, loaded in name order.
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(host::SourceDir() + "/host/data/demo"))
        if (entry.path().extension() == ".sql") files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) db.ExecFile(f.string());
    }
    // The journal switches to write-ahead logging last, once the data is in.
    db.UseWriteAheadLog();
  }
  target.Commit();
  std::cout << (demo ? "Banco de demonstração criado: " : "Banco criado: ") << file << "\n";
  return kPrinted;
}

// A large data set for benchmarks, in a new file; a half-written file never takes the name.
int DbGenerate(const std::string& file, const host::ScaleOptions& options, bool replace) {
  nrwhost::NewDatabaseFile target(file, replace);
  // The timing starts before the schema and ends after Commit, so it covers generation, counting
  // and the commit.
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::pair<const char*, std::string>> counts;
  {
    Database db(target.Path(), Database::Access::ReadWrite);
    db.LoadSchema();
    host::GenerateScaleData(db, options);
    db.UseWriteAheadLog();
    for (const char* table :
         {"EMPRESA", "ESTAB", "FUNCIONARIO", "DEBITOFEDERAL", "CREDITOFEDERAL", "DEBITOESTADUAL", "CREDITOESTADUAL",
          "DEBITOMUNICIPAL", "CREDITOMUNICIPAL", "DEBITOSINDICAL", "CREDITOSINDICAL", "DEBITOGPS", "CREDITOGPS",
          "DEBITOFGTS", "CREDITOFGTS", "DEBITOFGTSFUNC", "DEBITOFOLHA", "CREDITOFOLHA"}) {
      // Counts are taken while the connection is still open and printed only after Commit.
      counts.emplace_back(table, db.Lookup(table, "Count(*)", "").AsString());
    }
  }
  target.Commit();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::cout << "Banco gerado: " << file << " em " << took.count() << " s\n";
  for (const auto& [table, count] : counts) std::cout << "  " << table << ": " << count << "\n";
  // Whole mebibytes, rounded down: a 1.5 MiB file prints 1 MB.
  std::cout << "  " << fs::file_size(file) / (1024 * 1024) << " MB\n";
  return kPrinted;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"nrwhost: executa os relatórios do controle de impostos sobre um banco de dados SQLite", "nrwhost"};
  nrwhost::UsePortugueseHelp(app);
  // Exactly one subcommand; none gives CLI11's "A subcommand is required", shown as "falta o
  // comando".
  app.require_subcommand(1);
  const auto command = [&app](const char* name, const char* description) {
    auto* sub = app.add_subcommand(name, description);
    sub->group("Comandos");
    return sub;
  };

  RunOptions run;
  auto* runCmd = command("run", "Executa um relatório e grava o que ele imprimiu");
  runCmd
      ->add_option("relatorio", run.plugin, "Nome do relatório (ex.: NationalTaxVoucher) ou caminho da biblioteca .so")
      ->required();
  // Leaving it out gives "--db is required", shown as "falta a opção --db".
  runCmd->add_option("--db", run.db, "Arquivo do banco de dados SQLite")->required();
  runCmd->add_option("-p,--param", run.params, "Parâmetro do relatório nome=valor (pode repetir)");
  runCmd->add_option("--params", run.paramsFile, "Arquivo JSON com os parâmetros do relatório");
  runCmd->add_option("--text", run.textOut, "Grava as páginas em texto no ARQUIVO (- para a saída padrão)");
  runCmd->add_option("--json", run.jsonOut, "Grava o registro JSON no ARQUIVO (- para a saída padrão)");
  runCmd->add_flag("--json-full", run.jsonFull,
                   "Grava cada seção do registro JSON com o estado completo (o registro anterior ao formato 2)");
  runCmd->add_flag("--scratch", run.scratch, "Trabalha numa cópia do banco: o arquivo não muda");
  runCmd->add_flag("--rollback", run.rollback,
                   "Desfaz no fim tudo o que a execução gravou, também o que o relatório confirmou no meio");
  runCmd->add_option("--stop-at-progress", run.stopAtProgress, "Age como se o usuário parasse no progresso N");
  runCmd->add_option("--page-lines", run.pageLines, "Linhas por página (em vez das da definição do relatório)");
  runCmd->add_option("--now", run.now, "Relógio do sistema, \"dd/mm/aaaa hh:nn:ss\"");
  runCmd->add_option("--user", run.user, "Código do usuário conectado");
  runCmd
      ->add_option("--busy-timeout", run.busyTimeout,
                   "Milissegundos de espera por um banco bloqueado por outro programa (padrão 5000)")
      ->check(CLI::Range(0, 3600000));

  std::string infoName;
  auto* infoCmd = command("info", "Mostra a biblioteca, a classe, a versão e os parâmetros de um relatório");
  infoCmd->add_option("relatorio", infoName, "Nome do relatório ou caminho da biblioteca .so")->required();

  auto* listCmd = command("list", "Lista os relatórios compilados junto com este programa");

  std::string dbFile;
  bool force = false;
  auto* dbCmd = command("db", "Cria bancos de dados");
  dbCmd->require_subcommand(1);
  // All db subcommands share dbFile and force. require_subcommand(1) lets exactly one of them be
  // parsed, so they never overwrite each other.
  const auto dbCommand = [&](const char* name, const char* description) {
    auto* sub = dbCmd->add_subcommand(name, description);
    sub->group("Comandos");
    sub->add_option("arquivo", dbFile, "Arquivo do banco a criar")->required();
    sub->add_flag("--force", force, "Substitui o arquivo se ele já existir");
    return sub;
  };
  auto* initCmd = dbCommand("init", "Cria um banco com o esquema e os dados de referência (impostos, regras)");
  auto* demoDbCmd = dbCommand("demo", "Cria o banco de demonstração");
  host::ScaleOptions scale;
  auto* generateCmd = dbCommand("generate", "Cria um banco grande para medições de desempenho");
  generateCmd->add_option("--establishments", scale.establishments, "Estabelecimentos (empresas: uma para cada dez)")
      ->required()
      ->check(CLI::Range(1, 1000000));
  generateCmd
      ->add_option("--debits-per-kind", scale.debitsPerKind, "Débitos de cada tipo, em todos os estabelecimentos")
      ->required()
      ->check(CLI::Range(0, 100000000));
  generateCmd->add_option("--seed", scale.seed, "Semente dos dados aleatórios (mesma semente, mesmos dados)");

  std::string demoDb;
  // Distinct from "db demo": this one prints the demo report; that one creates the demo database.
  auto* demoCmd = command("demo", "Imprime o relatório de demonstração (DARFs do banco de demonstração)");
  demoCmd->add_option("--db", demoDb, "Arquivo do banco de demonstração")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {  // --help: the help on standard output
    return app.exit(help);
  } catch (const CLI::ParseError& e) {
    std::cerr << nrwhost::UsageLine(app, e) << "\n";
    return kUsage;
  }
  try {
    // After a successful parse exactly one top-level command is set, and under db exactly one of
    // init, demo and generate.
    if (*runCmd) return Run(run);
    if (*infoCmd) return Info(infoName);
    if (*listCmd) return ListPlugins();
    if (*initCmd) return DbInit(dbFile, false, force);
    if (*demoDbCmd) return DbInit(dbFile, true, force);
    if (*generateCmd) return DbGenerate(dbFile, scale, force);
    if (*demoCmd) return Demo(demoDb);
  } catch (const UsageError& e) {
    std::cerr << nrwhost::UsageLine(app, e.what()) << "\n";
    return kUsage;
  } catch (const host::rtl::Exception& e) {
    std::cerr << "Erro: " << e.Message() << "\n";
    return kHostError;
  } catch (const std::exception& e) {
    std::cerr << "Erro: " << e.what() << "\n";
    return kHostError;
  }
  return kUsage;
}
