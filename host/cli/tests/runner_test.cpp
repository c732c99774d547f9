// The runner as a user meets it: exit codes and the first line on standard error for bad command lines, files that
// are no accounting database, locks held by another program and the scratch copy; none of them may change the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "../ParameterHelp.h"

namespace {

namespace fs = std::filesystem;

const std::string kRunner = std::string(NRW_BUILD_DIR) + "/bin/nrwhost";
const std::string kProbe = std::string(NRW_PROBE_DIR) + "/libFrameProbeRegistered.so";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Outcome {
  int exitCode = -1;
  std::string firstErrorLine;
  std::string out;
};

// A clean folder per test, the temporary folder of the runner's children inside it, and one valid database.
class RunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("runner-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    tmp = dir / "tmp";
    valid = dir / "valid.sqlite";
    fs::remove_all(dir);
    fs::create_directories(tmp);
    ASSERT_EQ(Run("db init " + valid.string()).exitCode, 0);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The runner with `args` (shell words), TMPDIR set to the test's own temporary folder.
  Outcome Run(const std::string& args, const std::string& before = "") const {
    const fs::path err = dir / "stderr.txt";
    const fs::path out = dir / "stdout.txt";
    const std::string command = "TMPDIR=" + tmp.string() + " sh -c '" + before + "exec " + kRunner + " " + args +
                                "' > " + out.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(ReadFile(err));
    std::getline(lines, outcome.firstErrorLine);
    outcome.out = ReadFile(out);
    return outcome;
  }

  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tmp)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  fs::path tmp;    // the runner's temporary folder
  fs::path valid;  // made by db init
};

// Holds a lock on a database from this process, as another program would, until released.
class Lock {
public:
  Lock(const fs::path& path, const char* begin) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~Lock() {
    Release();
    sqlite3_close(db_);
  }
  void Release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
  sqlite3* db_ = nullptr;
};

// The federal vouchers of the demo with fine and interest (each forecast committed as it is stored) and the
// municipal write-back (each debit committed before its voucher prints).
const std::string kFederalWrite =
    "run NationalTaxVoucher -p pDataInicial=01/01/2024 -p pDataFinal=31/03/2024 -p pCodigoEmpresa=1-2 "
    "-p \"pImposto=1.01;1.02\" -p \"pSituacao=1;2\" -p pCalculaMultaJuros=1 -p pDataBase=15/04/2024";
const std::string kMunicipalWrite =
    "run CityTaxVoucher -p pCodigoEmpresa=2 -p pDataFinal=31/12/2024 -p pDataEmissao=15/04/2024 "
    "-p pCalcularMultaJuros=2 -p pMulta=54,80 -p pJuros=27,40";

// The rows of one query, each as its columns joined by "|".
std::vector<std::string> Rows(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
          std::string row;
          for (int c = 0; c < columns; ++c) row += (c > 0 ? "|" : "") + std::string(values[c] ? values[c] : "null");
          static_cast<std::vector<std::string>*>(out)->push_back(row);
          return 0;
        },
        &rows, nullptr);
  }
  sqlite3_close(db);
  return rows;
}

void Execute(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(RunnerTest, RefusesWhatItCannotRunWithItsExitCodeAndOneLine) {
  const fs::path db = dir / "db.sqlite";
  const auto copyValid = [&] { fs::copy_file(valid, db); };
  struct Case {
    const char* name;
    std::function<void()> make;  // the file --db names, if any
    std::string args;            // after "run <probe> --db <db>" unless `bare`
    int exitCode;
    std::string firstLine;  // the start of the first line on standard error ("" for none)
    bool bare = false;
  };
  const Case cases[] = {
      {"no command", copyValid, "", 1, "Erro de uso: falta o comando (ajuda: nrwhost --help)", true},
      {"no --db", copyValid, "run " + kProbe, 1, "Erro de uso: falta a opção --db (ajuda: nrwhost run --help)", true},
      {"unknown option", copyValid, "--bogus", 1, "Erro de uso: argumento inesperado: --bogus"},
      {"lines not a number", copyValid, "--page-lines abc", 1, "Erro de uso: valor inválido para --page-lines: abc"},
      {"parameter without =", copyValid, "-p semIgual", 1, "Erro de uso: parâmetro sem a forma nome=valor: semIgual"},
      {"existing file", copyValid, "db demo " + db.string(), 1,
       "Erro de uso: o arquivo " + db.string() + " já existe; use --force para substituí-lo", true},
      {"missing file", [] {}, "", 3, "Erro: Banco de dados não encontrado: " + db.string()},
      {"missing with --scratch", [] {}, "--scratch", 3, "Erro: Banco de dados não encontrado: " + db.string()},
      {"directory", [&] { fs::create_directory(db); }, "", 3,
       "Erro: Banco de dados inválido: " + db.string() + " é uma pasta."},
      {"empty file", [&] { WriteFile(db, ""); }, "", 3,
       "Erro: Banco de dados inválido: " + db.string() + " está vazio."},
      {"text file", [&] { WriteFile(db, "CODIGOEMPRESA;NOME\n1;Padaria\n"); }, "--scratch", 3,
       "Erro: Banco de dados inválido: " + db.string() + " não é um arquivo do SQLite."},
      {"truncated", [&] { WriteFile(db, ReadFile(valid).substr(0, 8192)); }, "", 3,
       "Erro: Banco de dados inválido: " + db.string() + " está truncado (8192 de "},
      {"header only", [&] { WriteFile(db, ReadFile(valid).substr(0, 60)); }, "", 3,
       "Erro: Banco de dados inválido: " + db.string() + " está truncado (60 bytes"},
      {"other schema",
       [&] {
         sqlite3* other = nullptr;
         sqlite3_open(db.c_str(), &other);
         sqlite3_exec(other, "create table CLIENTE (CODIGO integer)", nullptr, nullptr, nullptr);
         sqlite3_close(other);
       },
       "", 3, "Erro: Banco de dados inválido: " + db.string() + " não tem a tabela "},
      {"missing column",
       [&] {
         copyValid();
         sqlite3* other = nullptr;
         sqlite3_open(db.c_str(), &other);
         sqlite3_exec(other, "alter table NH_FALHA drop column MENSAGEM", nullptr, nullptr, nullptr);
         sqlite3_close(other);
       },
       "--scratch", 3,
       "Erro: Banco de dados inválido: " + db.string() + " não tem a coluna NH_FALHA.MENSAGEM do sistema."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(db);
    c.make();
    const bool existed = fs::exists(db);
    const std::string before = existed && fs::is_regular_file(db) ? ReadFile(db) : "";
    const auto outcome = Run(c.bare ? c.args : "run " + kProbe + " --db " + db.string() + " " + c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.firstErrorLine.substr(0, c.firstLine.size()), c.firstLine) << outcome.firstErrorLine;
    EXPECT_EQ(fs::exists(db), existed);
    if (existed && fs::is_regular_file(db)) {
      EXPECT_EQ(ReadFile(db), before);
    }
    EXPECT_TRUE(TemporaryFiles().empty());
  }
}

// Another program writing a database the runner created: the run reads on, as the write-ahead log allows.
// Holding a file with a rollback journal (made elsewhere): the run waits up to the busy timeout, then fails naming
// the file.
TEST_F(RunnerTest, WaitsForALockUpToTheBusyTimeout) {
  {
    Lock lock(valid, "BEGIN EXCLUSIVE");
    const auto outcome = Run("run " + kProbe + " --db " + valid.string() + " --busy-timeout 0 --text -");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.firstErrorLine;
  }
  Execute(valid, "pragma journal_mode=delete");
  const std::string before = ReadFile(valid);
  {
    Lock lock(valid, "BEGIN EXCLUSIVE");
    const auto started = std::chrono::steady_clock::now();
    const auto outcome = Run("run " + kProbe + " --db " + valid.string() + " --busy-timeout 200");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.firstErrorLine,
              "Erro: Banco de dados bloqueado por outro programa: " + valid.string() + " (esperou 200 ms).");
  }
  {
    Lock lock(valid, "BEGIN EXCLUSIVE");
    std::thread release([&lock] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      lock.Release();
    });
    const auto outcome = Run("run " + kProbe + " --db " + valid.string() + " --text -");  // the default timeout
    release.join();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.firstErrorLine;
    EXPECT_NE(outcome.out.find("RTexto=impresso"), std::string::npos) << outcome.out;
  }
  EXPECT_EQ(ReadFile(valid), before);
}

// The copy is made under a name no one can plant beforehand: a link at the old fixed name is left alone, its target
// untouched, and the copy is gone after the run whether the report printed or raised.
TEST_F(RunnerTest, TheScratchCopyNeverFollowsALinkAndIsRemovedOnEveryExit) {
  const fs::path victim = dir / "victim.txt";
  WriteFile(victim, "do not touch");
  const std::string before = ReadFile(valid);
  const std::string plant = "ln -s " + victim.string() + " " + tmp.string() + "/nrwhost-$$.sqlite; ";
  for (const auto& [args, exitCode] : {std::pair{std::string("--text -"), 0}, {"-p acao=falhar", 2}}) {
    SCOPED_TRACE(args);
    const auto outcome = Run("run " + kProbe + " --db " + valid.string() + " --scratch " + args, plant);
    EXPECT_EQ(outcome.exitCode, exitCode) << outcome.firstErrorLine;
    EXPECT_EQ(ReadFile(victim), "do not touch");
    EXPECT_EQ(ReadFile(valid), before);
    for (const auto& name : TemporaryFiles()) EXPECT_TRUE(fs::is_symlink(tmp / name)) << name;  // only the links
  }
}

// Copies of processes that no longer run are removed by the next run; a running process's copy, a link and the
// files of other programs stay.
TEST_F(RunnerTest, RemovesOnlyTheStaleCopiesOfDeadProcesses) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(::getpid());
  const fs::path victim = dir / "victim.txt";
  WriteFile(victim, "do not touch");
  for (const auto& name :
       {"nrwhost-" + dead + "-a1B2c3", "nrwhost-" + dead + "-a1B2c3-journal", "nrwhost-" + alive + "-d4E5f6",
        "nrwhost-" + dead + ".sqlite", "other-" + dead + "-a1B2c3"}) {
    WriteFile(tmp / name, "copy");
  }
  fs::create_symlink(victim, tmp / ("nrwhost-" + dead + "-g7H8i9"));
  ASSERT_EQ(Run("run " + kProbe + " --db " + valid.string() + " --scratch --text -").exitCode, 0);
  std::vector<std::string> kept = {"nrwhost-" + dead + "-g7H8i9", "nrwhost-" + dead + ".sqlite",
                                   "nrwhost-" + alive + "-d4E5f6", "other-" + dead + "-a1B2c3"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(TemporaryFiles(), kept);
  EXPECT_EQ(ReadFile(victim), "do not touch");
}

// db init, demo and generate never replace a file without --force; with it the file is replaced whole, and a link
// is replaced as a name, its target untouched.
TEST_F(RunnerTest, NewDatabasesReplaceAFileOnlyWithForce) {
  const fs::path victim = dir / "victim.txt";
  WriteFile(victim, "do not touch");
  const fs::path link = dir / "link.sqlite";
  fs::create_symlink(victim, link);
  const std::string before = ReadFile(valid);
  for (const auto& command : {"db init ", "db demo ", "db generate --establishments 1 --debits-per-kind 1 "}) {
    SCOPED_TRACE(command);
    for (const auto& target : {valid, link}) {
      const auto outcome = Run(command + target.string());
      EXPECT_EQ(outcome.exitCode, 1);
      EXPECT_NE(outcome.firstErrorLine.find("use --force"), std::string::npos) << outcome.firstErrorLine;
    }
    EXPECT_EQ(ReadFile(valid), before);
    EXPECT_TRUE(fs::is_symlink(link));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(valid.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "delete from IMPOSTO", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(Run("db init --force " + valid.string()).exitCode, 0);
  ASSERT_EQ(Run("db init --force " + link.string()).exitCode, 0);
  EXPECT_EQ(ReadFile(valid), before);  // the reference rows are back
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(link), before);
  EXPECT_EQ(ReadFile(victim), "do not touch");
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".sqlite."), std::string::npos) << "a temporary was left behind";
  }
}

// The parameter screen in text: every parameter of every report definition has a meaning, and info shows it with
// its form and default.
TEST_F(RunnerTest, InfoListsEveryParameterWithItsMeaning) {
  for (const auto& entry : fs::directory_iterator(std::string(NRW_SOURCE_DIR) + "/host/reports")) {
    if (entry.path().extension() != ".json" || entry.path().stem() == "parameters") continue;
    const std::string deliverable = entry.path().stem().string();
    const auto definition = host::ReportDefinition::ForDeliverable(deliverable);
    const auto help = nrwhost::ParameterHelp::ForDeliverable(deliverable);
    for (const auto& [name, value] : definition.parameters) {
      const auto* text = help.Find(name);
      EXPECT_TRUE(text != nullptr && !text->meaning.empty()) << deliverable << " " << name;
    }
  }
  const auto outcome = Run("info DuesLedgerList");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.firstErrorLine;
  EXPECT_NE(outcome.out.find("Classe: TDuesLedgerList"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\n  pTipoData "), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("Padrão: 1."), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("sem descrição"), std::string::npos) << outcome.out;
}

// The voucher help says what the run does: a union voucher's issue date is required when fine and interest are
// computed (an empty one raises), and the urban union voucher's model picks the contribution.
TEST_F(RunnerTest, VoucherHelpSaysWhatTheRunDoes) {
  const auto meaning = [](const char* deliverable, const std::string& name) {
    const auto help = nrwhost::ParameterHelp::ForDeliverable(deliverable);
    const auto* text = help.Find(name);
    return text != nullptr ? text->meaning : std::string("?");
  };
  for (const char* deliverable : {"UnionDuesVoucher", "UrbanUnionVoucher", "FarmUnionVoucher"}) {
    EXPECT_EQ(meaning(deliverable, "pDataEmissao").find("vazio: hoje"), std::string::npos) << deliverable;
  }
  EXPECT_NE(meaning("CityTaxVoucher", "pDataEmissao").find("vazio: hoje"), std::string::npos);
  EXPECT_EQ(meaning("UrbanUnionVoucher", "pModelo"),
            "Contribuição: 1 empregador, 2 empregados, 3 autônomos, 4 profissionais liberais");
}

// --rollback undoes the report's own commits too: the file is the same byte for byte, while the same run without it
// changes the file.
TEST_F(RunnerTest, RollbackLeavesTheFileAsItWasAfterAWritingRun) {
  const fs::path demo = dir / "demo.sqlite";
  ASSERT_EQ(Run("db demo " + demo.string()).exitCode, 0);
  EXPECT_EQ(Rows(demo, "pragma journal_mode"), std::vector<std::string>{"wal"});
  for (const auto& run : {kFederalWrite, kMunicipalWrite}) {
    SCOPED_TRACE(run);
    const std::string before = ReadFile(demo);
    const auto outcome = Run(run + " --db " + demo.string() + " --rollback --json -");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.firstErrorLine;
    EXPECT_NE(outcome.out.find("\"type\":\"write\""), std::string::npos);  // the run did write
    EXPECT_EQ(ReadFile(demo), before);
    EXPECT_FALSE(fs::exists(demo.string() + "-wal"));
  }
  const std::string before = ReadFile(demo);
  ASSERT_EQ(Run(kFederalWrite + " --db " + demo.string()).exitCode, 0);
  EXPECT_NE(ReadFile(demo), before);
}

// A failure halfway through a writing run keeps the forecast committed before it and nothing of the failing one.
TEST_F(RunnerTest, AFailureHalfwayKeepsWhatWasCommittedAndNothingElse) {
  const fs::path demo = dir / "demo.sqlite";
  ASSERT_EQ(Run("db demo " + demo.string()).exitCode, 0);
  const std::string forecasts =
      "select CHAVEDEBITOFED, PREVVALORJUROS, PREVVALORMULTA, PREVVALORCORRECAO, DATAPREVISAO from DEBITOFEDERAL "
      "order by CHAVEDEBITOFED";
  const auto before = Rows(demo, forecasts);
  // The run stores debit 2007's forecast, then debit 2004's.
  Execute(demo,
          "create trigger FALHA before update of PREVVALORJUROS on DEBITOFEDERAL when new.CHAVEDEBITOFED = 2004 "
          "begin select raise(abort, 'falha simulada'); end");
  const auto outcome = Run(kFederalWrite + " --db " + demo.string());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.firstErrorLine, "Erro: falha simulada");
  const auto after = Rows(demo, forecasts);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i].starts_with("2007|")) {
      EXPECT_EQ(after[i], "2007|118.0|942.74|0.0|2024-04-15");
    } else {
      EXPECT_EQ(after[i], before[i]);
    }
  }
}

// A run killed outright while it stores forecasts leaves a sound file with every forecast it had committed.
TEST_F(RunnerTest, AKilledWritingRunLeavesASoundFileWithItsCommits) {
  const fs::path db = dir / "scale.sqlite";
  ASSERT_EQ(Run("db generate --establishments 20 --debits-per-kind 20000 " + db.string()).exitCode, 0);
  const std::string stored =
      "select CHAVEDEBITOFED, PREVVALORJUROS, PREVVALORMULTA, PREVVALORCORRECAO from DEBITOFEDERAL "
      "where DATAPREVISAO = '2026-12-31' order by CHAVEDEBITOFED";
  ASSERT_TRUE(Rows(db, stored).empty());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(kRunner.c_str(), kRunner.c_str(), "run", "NationalTaxVoucher", "--db", db.c_str(), "-p",
            "pDataInicial=01/01/2023", "-p", "pDataFinal=31/12/2025", "-p", "pImposto=1.01;1.02;1.06;1.07", "-p",
            "pCalculaMultaJuros=1", "-p", "pDataBase=31/12/2026", "--text", "/dev/null", nullptr);
    ::_exit(127);
  }
  // Killed as soon as another connection sees a committed forecast.
  std::vector<std::string> seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (seen.empty() && std::chrono::steady_clock::now() < deadline) {
    seen = Rows(db, stored);
    if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_FALSE(seen.empty()) << "no forecast was committed";
  EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
  EXPECT_EQ(Rows(db, "pragma integrity_check"), std::vector<std::string>{"ok"});
  const auto after = Rows(db, stored);
  std::map<std::string, std::string> kept;
  for (const auto& row : after) kept[row.substr(0, row.find('|'))] = row;
  for (const auto& row : seen) EXPECT_EQ(kept[row.substr(0, row.find('|'))], row);
  for (const auto& row : after) EXPECT_EQ(row.find("null"), std::string::npos) << row;  // whole forecasts only
}

// A parameter the report does not have is a usage error naming the closest one it has, from -p and from --params.
TEST_F(RunnerTest, RefusesAParameterTheReportDoesNotHave) {
  const fs::path demo = dir / "demo.sqlite";
  ASSERT_EQ(Run("db demo " + demo.string()).exitCode, 0);
  const fs::path params = dir / "params.json";
  WriteFile(params, R"({"pDataInicial": "01/01/2024", "pCalcularMultaJuros": 1})");
  struct Case {
    std::string args;
    int exitCode;
    std::string firstLine;
  };
  const std::string unknown = "Erro de uso: parâmetro desconhecido em NationalTaxVoucher: ";
  const Case cases[] = {
      {"-p pDataInical=01/01/2024", 1, unknown + "pDataInical (o mais próximo é pDataInicial)"},
      {"-p pCalculaMultaJuro=1", 1, unknown + "pCalculaMultaJuro (o mais próximo é pCalculaMultaJuros)"},
      {"-p pCalcularMultaJuros=1", 1, unknown + "pCalcularMultaJuros (o mais próximo é pCalculaMultaJuros)"},
      {"--params " + params.string(), 1, unknown + "pCalcularMultaJuros (o mais próximo é pCalculaMultaJuros)"},
      // accepted, whatever the case of the name: the report runs (and finds nothing to print with its defaults)
      {"-p pdatainicial=01/01/2024 -p pDataFinal=31/03/2024", 0, ""},
  };
  const std::string before = ReadFile(demo);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto outcome = Run("run NationalTaxVoucher --db " + demo.string() + " --scratch " + c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.firstErrorLine, c.firstLine.empty() ? "Nenhum registro encontrado para os parâmetros informados."
                                                          : c.firstLine + " (ajuda: nrwhost run --help)");
  }
  EXPECT_EQ(ReadFile(demo), before);
}

// A list of ten thousand explicit keys selects what the range of the same keys selects.
// A run that prints nothing says so on both outputs and still ends well; a period that runs backwards, which the
// handover receipt does not refuse, is warned about first.
TEST_F(RunnerTest, AnEmptyResultAndABackwardsPeriodAreToldOnStandardError) {
  const std::string nothing = "Nenhum registro encontrado para os parâmetros informados.";
  const auto empty = Run("run DuesLedgerList --db " + valid.string() +
                         " -p pTipoData=2 -p pDataInicial=01/01/2024 -p pDataFinal=31/03/2024 -p pCodigoEmpresa=99");
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.firstErrorLine, nothing);
  EXPECT_EQ(empty.out, "DuesLedgerList  [versao: 1.1.27.0]\n" + nothing + "\n");
  const auto json = Run("run DuesLedgerList --db " + valid.string() +
                        " --json - -p pTipoData=2 -p pDataInicial=01/01/2024 -p pDataFinal=31/03/2024");
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_EQ(json.firstErrorLine, nothing);

  const auto backwards = Run("run HandoverReceiptByCompany --db " + valid.string() +
                             " -p pDataInicial=31/03/2024 -p pDataFinal=01/03/2024");
  EXPECT_EQ(backwards.exitCode, 0);
  EXPECT_EQ(backwards.firstErrorLine,
            "Aviso: a data inicial (31/03/2024) é posterior à data final (01/03/2024); "
            "nenhum registro do período pode ser listado.");
  EXPECT_NE(backwards.out.find(nothing), std::string::npos);
  // A report that refuses the period says only why.
  const auto refused = Run("run DuesLedgerList --db " + valid.string() +
                           " -p pTipoData=2 -p pDataInicial=31/03/2024 -p pDataFinal=01/03/2024");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.firstErrorLine, "Erro: Data inicial deve ser inferior a data final.");
}

TEST_F(RunnerTest, AListOfTenThousandKeysPrintsWhatItsRangePrints) {
  const fs::path demo = dir / "demo.sqlite";
  ASSERT_EQ(Run("db demo " + demo.string()).exitCode, 0);
  std::string keys;
  for (int key = 1; key <= 10000; ++key) keys += (key > 1 ? ";" : "") + std::to_string(key);
  const std::string run = "run NationalTaxVoucher --db " + demo.string() +
                          " --scratch -p pDataInicial=01/01/2024 -p pDataFinal=31/03/2024 -p \"pImposto=1.01;1.02\"";
  const auto range = Run(run + " -p pChaveDebitoFed=1-10000");
  const auto list = Run(run + " -p \"pChaveDebitoFed=" + keys + "\"");
  ASSERT_EQ(range.exitCode, 0) << range.firstErrorLine;
  ASSERT_EQ(list.exitCode, 0) << list.firstErrorLine;
  EXPECT_NE(range.out.find("guia 1 de 2"), std::string::npos) << range.out;
  EXPECT_EQ(list.out, range.out);
}

}  // namespace
