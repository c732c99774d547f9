// What the tests of the levy statements set up: report parameters and March 2024, and a fixture that starts from the
// statement's registry rows and runs its built plug-in on pages long enough that no heading moves and no blank line
// is dropped at a page end, checking that the run left nothing alive; and how a run used its kind statements.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/testing/Harness.h"

namespace levycore::testing {

using Params = std::vector<std::pair<std::string, std::string>>;

inline Params With(Params params, const Params& more) {
  params.insert(params.end(), more.begin(), more.end());
  return params;
}

// Two companies, three establishments: the rows the statements by establishment and by company start from.
inline constexpr const char* kEmpresasFiliais = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Comércio Ltda'), (2, 'Beta Serviços S.A.');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB) VALUES
  (1, 1, 'Alfa Comércio Ltda', 'Alfa Centro'),
  (1, 2, 'Alfa Comércio Ltda - Filial', 'Alfa Norte'),
  (2, 1, 'Beta Serviços S.A.', 'Beta');
)sql";

// How a run used the statements whose text starts with `prefix`: opened, run again on new values, released.
struct StatementUse {
  int opened = 0;
  int refreshed = 0;
  int released = 0;
};

inline StatementUse UseOf(const host::testing::ReportRun& run, std::string_view prefix) {
  StatementUse use;
  for (const auto& e : run.Events("statement")) {
    if (!e.value("sql", "").starts_with(prefix)) continue;
    use.opened += e.value("kind", "") == "open";
    use.refreshed += e.value("kind", "") == "refresh";
  }
  for (const auto& e : run.Events("release")) use.released += e.value("sql", "").starts_with(prefix);
  return use;
}

// March 2024.
inline const Params kMarco = {{"pDataInicial", "01/03/2024"}, {"pDataFinal", "31/03/2024"}};

class StatementTest : public host::testing::HostTest {
protected:
  // `deliverable`, the statement's plug-in; `cadastros`, the rows every test of it starts from, in order.
  StatementTest(std::string deliverable, std::initializer_list<const char*> cadastros)
      : deliverable_(std::move(deliverable)) {
    for (const char* rows : cadastros) Exec(rows);
  }

  host::testing::ReportRun Statement(const Params& params, int lines = 1000) {
    auto run = Run(deliverable_, params, [lines](host::RunRequest& r) { r.definition.lines = lines; });
    EXPECT_TRUE(run.record.at("leaks").empty()) << run.record.at("leaks").dump();
    return run;
  }

  // A parameter set the statement refuses, and the message it raises.
  struct Rejected {
    Params params;
    const char* message;
  };
  // Each refused set raises its message before anything prints; once `emptying` leaves the main dataset empty, the
  // same sets print nothing and raise nothing.
  void ExpectRejectedUnlessEmpty(const std::vector<Rejected>& cases, const char* emptying) {
    for (const auto& c : cases) {
      const auto run = Statement(c.params);
      EXPECT_TRUE(run.outcome.raised) << c.message;
      EXPECT_EQ(run.outcome.exceptionMessage, c.message);
      EXPECT_TRUE(run.Events("section").empty()) << c.message;
      EXPECT_TRUE(run.Events("label").empty()) << c.message;
    }
    Exec(emptying);
    for (const auto& c : cases) {
      const auto run = Statement(c.params);
      EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
      EXPECT_TRUE(run.Events("section").empty()) << c.message;
    }
  }

private:
  std::string deliverable_;
};

}  // namespace levycore::testing
