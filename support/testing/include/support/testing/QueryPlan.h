// For the plug-ins' tests: how SQLite would run a statement a run recorded, so that a test can hold a statement to
// the index it must use; and the plan of an establishment's payments read in two parts, counted.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace support::testing {

// The detail lines of the statement's query plan, in order (its values unbound: the plan does not depend on them).
inline std::vector<std::string> PlanoDaConsulta(sqlite3* db, std::string_view sql) {
  const std::string texto = "explain query plan " + std::string(sql);
  sqlite3_stmt* preparada = nullptr;
  if (sqlite3_prepare_v2(db, texto.c_str(), -1, &preparada, nullptr) != SQLITE_OK) {
    sqlite3_finalize(preparada);
    throw std::runtime_error(sqlite3_errmsg(db));
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> dono(preparada, sqlite3_finalize);
  std::vector<std::string> linhas;
  while (sqlite3_step(preparada) == SQLITE_ROW) {
    linhas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(preparada, 3)));
  }
  return linhas;
}

// The plan of a statement of an establishment's payments in two parts (support::PagamentosDoEstab), counted: the
// step at its top, the steps that first copy rows into a temporary table, the payments read as one range of their
// index on (company, establishment, date) (`porPagamento`: narrowed to the payment dates) and the debits found by
// their key.
struct PassosDasPartes {
  std::string topo;
  long copias = 0;
  long faixasPagamentos = 0;
  long debitosPorChave = 0;
  bool operator==(const PassosDasPartes&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const PassosDasPartes& p) {
    return os << p.topo << "; " << p.copias << " copies, " << p.faixasPagamentos << " payment ranges, "
              << p.debitosPorChave << " debits by key";
  }
};

inline PassosDasPartes PlanoDasPartes(sqlite3* db, std::string_view sql, bool porPagamento) {
  const std::string faixa = std::string("(CODIGOEMPRESA=? AND CODIGOESTAB=?") +
                            (porPagamento ? " AND DATAPAGAMENTO>? AND DATAPAGAMENTO<?)" : ")");
  const auto plano = PlanoDaConsulta(db, sql);
  const auto contar = [&](auto&& passo) { return static_cast<long>(std::ranges::count_if(plano, passo)); };
  return {
      plano.empty() ? std::string() : plano.front(),
      contar([](const std::string& p) { return p.starts_with("MATERIALIZE") || p.starts_with("CO-ROUTINE"); }),
      contar([&](const std::string& p) { return p.starts_with("SEARCH C USING INDEX") && p.ends_with(faixa); }),
      contar([](const std::string& p) {
        return p.starts_with("SEARCH D USING INDEX sqlite_autoindex") &&
               p.find("(CODIGOEMPRESA=? AND CHAVEDEBITO") != std::string::npos;
      }),
  };
}

// How each such statement must run: the two parts merged in order, nothing copied first, each part one range of
// the payments with every payment then finding its debit by key.
inline const PassosDasPartes kPartesDiretas{"MERGE (UNION ALL)", 0, 2, 2};

}  // namespace support::testing
