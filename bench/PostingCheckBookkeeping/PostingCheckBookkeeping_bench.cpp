// PostingCheckBookkeeping over a generated database: the run's time through the host writing the paged text form,
// and without output, against the bare time of the statements it runs (its establishments, the chart of accounts of
// each company, the histories and the posting process's selections per establishment) stepped directly on SQLite.
//
//   PostingCheckBookkeeping_bench [--establishments 1000] [--debits-per-kind 100000] [--db FILE] [--repeat 3]
//
// An existing --db file is used as it is; one generated under a temporary name is removed at the end, one generated
// for --db is kept.
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Database.h"
#include "host/Generate.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"
#include "support/ScopeExit.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int establishments = 1000;
  int debitsPerKind = 100000;
  std::string db;
  int repeat = 3;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
    const std::string v = argv[++i];
    if (a == "--establishments") {
      o.establishments = std::stoi(v);
    } else if (a == "--debits-per-kind") {
      o.debitsPerKind = std::stoi(v);
    } else if (a == "--db") {
      o.db = v;
    } else if (a == "--repeat") {
      o.repeat = std::max(1, std::stoi(v));
    } else {
      throw std::runtime_error("unknown option " + a);
    }
  }
  return o;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// In a child process, so that the generator's memory is not the run's.
void Generate(const Options& o, const std::string& path) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int rc = 0;
    try {
      host::Database db(path);
      db.LoadSchema();
      host::GenerateScaleData(db, {o.establishments, o.debitsPerKind, 1});
    } catch (const std::exception& e) {
      std::cerr << "generation failed: " << e.what() << "\n";
      rc = 1;
    }
    std::_Exit(rc);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("generation failed");
}

// The whole generated range: every posting of every establishment.
const std::vector<std::pair<std::string, std::string>> kParams = {{"pDataInicial", "01/01/2000"},
                                                                  {"pDataFinal", "31/12/2099"}};

// The statements of the run, as recorded over the first company: by what they read.
struct Statements {
  std::string estabs;
  std::string plano;
  std::string historico;
  std::string lctoCtb;
  std::string lctoGer;
};

Statements Recorded(const host::Plugin& plugin, const host::RunRequest& base) {
  host::RunRequest request = base;
  request.parameters.emplace_back("pCodigoEmpresa", "1");
  host::MemorySink sink;
  const auto outcome = host::RunReport(plugin, request, sink);
  if (outcome.raised) throw std::runtime_error(outcome.exceptionMessage);
  Statements s;
  for (const auto& e : sink.Record()["events"]) {
    if (e.value("type", "") != "statement") continue;
    const std::string sql = e.value("sql", "");
    auto keep = [&](std::string& slot, const char* table) {
      if (slot.empty() && sql.find(table) != std::string::npos) slot = sql;
    };
    keep(s.plano, "from PLANOESPEC");
    keep(s.historico, "from HISTORICOCTB");
    keep(s.lctoGer, "from NH_LCTOGER_SIM");
    if (sql.find("from NH_LCTOCTB_SIM") != std::string::npos) keep(s.lctoCtb, "from NH_LCTOCTB_SIM");
    if (e.value("kind", "") == "open") keep(s.estabs, "from ESTAB");
  }
  // The main dataset of the whole run selects every establishment.
  s.estabs =
      "select E.CODIGOEMPRESA, E.CODIGOESTAB, M.NOMEEMPRESA from ESTAB E join EMPRESA M on M.CODIGOEMPRESA = "
      "E.CODIGOEMPRESA where 1 = 1 order by E.CODIGOEMPRESA, E.CODIGOESTAB";
  if (s.plano.empty() || s.historico.empty() || s.lctoCtb.empty() || s.lctoGer.empty()) {
    throw std::runtime_error("a statement of the run was not recorded");
  }
  return s;
}

class Stmt {
public:
  Stmt(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
    }
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s_); }

  void Bind(const char* name, std::int64_t v) { sqlite3_bind_int64(s_, Index(name), v); }
  void Bind(const char* name, const char* v) { sqlite3_bind_text(s_, Index(name), v, -1, SQLITE_STATIC); }
  // Steps to the end reading every column; returns the rows.
  std::uint64_t Drain(std::uint64_t& checksum) {
    std::uint64_t rows = 0;
    const int columns = sqlite3_column_count(s_);
    while (sqlite3_step(s_) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(s_, c)) {
          case SQLITE_INTEGER:
            checksum += static_cast<std::uint64_t>(sqlite3_column_int64(s_, c));
            break;
          case SQLITE_FLOAT:
            checksum += static_cast<std::uint64_t>(sqlite3_column_double(s_, c));
            break;
          case SQLITE_TEXT:
            checksum += static_cast<std::uint64_t>(sqlite3_column_bytes(s_, c));
            break;
          default:
            break;
        }
      }
    }
    sqlite3_reset(s_);
    return rows;
  }
  sqlite3_stmt* Get() const noexcept { return s_; }

private:
  int Index(const char* name) const { return sqlite3_bind_parameter_index(s_, name); }
  sqlite3_stmt* s_ = nullptr;
};

// What SQLite does for the run, without the host: the establishments; per company its chart; the histories once;
// per establishment the process's two selections. Returns the accounting postings read.
std::uint64_t BareRun(sqlite3* db, const Statements& s, std::uint64_t& checksum) {
  Stmt estabs(db, s.estabs);
  Stmt plano(db, s.plano);
  Stmt historico(db, s.historico);
  Stmt ctb(db, s.lctoCtb);
  Stmt ger(db, s.lctoGer);
  historico.Drain(checksum);
  std::uint64_t postings = 0;
  std::int64_t empresaAtual = -1;
  while (sqlite3_step(estabs.Get()) == SQLITE_ROW) {
    const auto empresa = sqlite3_column_int64(estabs.Get(), 0);
    const auto estab = sqlite3_column_int64(estabs.Get(), 1);
    checksum += static_cast<std::uint64_t>(sqlite3_column_bytes(estabs.Get(), 2));
    if (empresa != empresaAtual) {
      plano.Bind(":CodigoEmpresa", empresa);
      plano.Drain(checksum);
      empresaAtual = empresa;
    }
    for (Stmt* lcto : {&ctb, &ger}) {
      lcto->Bind(":pCodigoEmpresa", empresa);
      lcto->Bind(":pCodigoEstab", estab);
      lcto->Bind(":pDataInicial", "2000-01-01");
      lcto->Bind(":pDataFinal", "2099-12-31");
      for (const char* opcao : {":pCreditoFederal", ":pCreditoEstadual", ":pCreditoMunicipal", ":pCreditoFolha"}) {
        lcto->Bind(opcao, 1);
      }
    }
    postings += ctb.Drain(checksum);
    ger.Drain(checksum);
  }
  return postings;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = Parse(argc, argv);
    const std::string path =
        o.db.empty() ? (fs::temp_directory_path() / fmt::format("bench-posting-check-{}.sqlite", getpid())).string()
                     : o.db;
    const bool generated = !fs::exists(path);
    if (generated) {
      const auto t0 = std::chrono::steady_clock::now();
      Generate(o, path);
      std::cout << fmt::format("generated {} in {:.1f} s\n", path, Seconds(std::chrono::steady_clock::now() - t0));
    }
    support::ScopeExit removal([&] {
      if (generated && o.db.empty()) fs::remove(path);
    });

    host::Database db(path);
    host::ScopedCurrentDatabase current(db);
    host::printframe::RegisterStandardModules();  // the posting process and its modules
    const host::Plugin plugin(host::Plugin::Resolve("PostingCheckBookkeeping"));
    host::RunRequest request;
    request.deliverable = "PostingCheckBookkeeping";
    request.definition = host::ReportDefinition::ForDeliverable("PostingCheckBookkeeping");
    request.parameters = kParams;
    const Statements statements = Recorded(plugin, request);

    // Warm the page cache once; then `repeat` times the run (text form to a file) and the bare statements, the
    // best time of each counting.
    std::uint64_t checksum = 0;
    std::uint64_t postings = BareRun(db.Handle(), statements, checksum);
    const fs::path textPath = fs::path(path).replace_extension(".txt");
    double run = 1e300;
    double runBare = 1e300;  // the same run without output
    double bare = 1e300;
    std::uintmax_t textBytes = 0;
    for (int r = 0; r < o.repeat; ++r) {
      {
        std::ofstream text(textPath);
        const auto sink = host::MakeTextSink(text, request.definition);
        const auto t0 = std::chrono::steady_clock::now();
        const auto outcome = host::RunReport(plugin, request, *sink);
        text.flush();
        run = std::min(run, Seconds(std::chrono::steady_clock::now() - t0));
        if (outcome.raised) throw std::runtime_error("the run raised: " + outcome.exceptionMessage);
        if (outcome.leakedObjects != 0) throw std::runtime_error("the run left objects alive");
      }
      textBytes = fs::file_size(textPath);
      {
        host::NullSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        host::RunReport(plugin, request, sink);
        runBare = std::min(runBare, Seconds(std::chrono::steady_clock::now() - t0));
      }
      const auto t1 = std::chrono::steady_clock::now();
      postings = BareRun(db.Handle(), statements, checksum);
      bare = std::min(bare, Seconds(std::chrono::steady_clock::now() - t1));
    }
    fs::remove(textPath);

    std::cout << fmt::format("database      {} ({:.0f} MB), {} accounting postings\n", path,
                             static_cast<double>(fs::file_size(path)) / 1e6, postings);
    std::cout << fmt::format("run           {:.2f} s  (best of {}; text form, {:.0f} MB)\n", run, o.repeat,
                             static_cast<double>(textBytes) / 1e6);
    std::cout << fmt::format(
        "no output     {:.2f} s  (best of {}; the same run without the text form: it adds {:.2f} s)\n", runBare,
        o.repeat, run - runBare);
    std::cout << fmt::format("bare SQL      {:.2f} s  (best of {}; the same statements, every column read)\n", bare,
                             o.repeat);
    std::cout << fmt::format("ratio         {:.2f}  (target <= 1.5)\n", run / bare);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "PostingCheckBookkeeping_bench: " << e.what() << "\n";
    return 1;
  }
}
