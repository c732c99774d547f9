// What the tests of the posting checks share: companies 1 (two establishments), 2 and 3, the charts of accounts of
// companies 1 and 2, two standard histories (one with a quote), postings kept for the host's posting process, and
// a compact trace of what a run printed.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace postingcheck::testing {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda'), (2, 'Beta S.A.'), (3, 'Gama ME');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, INSCRFEDERAL, TIPOINSCR) VALUES
  (1, 1, 'Alfa Ltda', 'Alfa Centro', '34567890000130', 2),
  (1, 2, 'Alfa Ltda - Norte', 'Alfa Norte', '34567890000210', 2),
  (2, 1, 'Beta S.A.', 'Beta Sede', '45987321000160', 2),
  (3, 1, 'Gama ME', 'Gama Loja', '56741209000160', 2);
INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA) VALUES
  (1, '21301', 'IRRF a Recolher'), (1, '11201', 'Banco Alfa'),
  (2, '21301', 'Impostos Beta'), (2, '11201', 'Banco Beta');
INSERT INTO HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) VALUES (10, 'Pagto. d''água'), (11, 'Pagamento de IRRF');
)sql";

// One accounting posting of the process: company, establishment, origin option, key, SEQ, ISO date, accounts
// (nullptr for none), amount, history code, complement, INFORMAR.
struct Posting {
  int empresa;
  int estab;
  int origem;
  std::string chave;
  int seq;
  std::string data;
  const char* debito;
  const char* credito;
  double valor;
  int historico;
  std::string complemento;
  int informar;
};

inline std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

inline std::string Account(const char* account) { return account != nullptr ? Quoted(account) : "NULL"; }

// A posting process that produces no posting: it empties the accounting postings and needs no other module, so
// that a test can take a prepared module away from the check itself.
class EmptyProcess final : public host::printframe::TnDMPowerParam {
public:
  void Executar() override {
    auto* prepared = host::datacore::PrepararDM("TnCtrDMLctoCtrCtb", "", false, true, "");
    if (auto* ctb = host::datacore::As<host::ledgercore::TnCtrDMLctoCtrCtb>(prepared)) ctb->cdsLctoCtb.EmptyDataSet();
  }
};

class PostingCheckTest : public host::testing::HostTest {
protected:
  PostingCheckTest() { Exec(kCadastros); }

  void Add(const Posting& p) {
    Exec(
        "INSERT INTO NH_LCTOCTB_SIM (CODIGOEMPRESA, CODIGOESTAB, ORIGEM, CHAVEORIGEM, SEQ, DATALCTOCTB, CONTACTBDEB, "
        "CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, COMPLHIST, INFORMAR) VALUES (" +
        std::to_string(p.empresa) + ", " + std::to_string(p.estab) + ", " + std::to_string(p.origem) + ", " +
        Quoted(p.chave) + ", " + std::to_string(p.seq) + ", " + Quoted(p.data) + ", " + Account(p.debito) + ", " +
        Account(p.credito) + ", " + std::to_string(p.valor) + ", " + std::to_string(p.historico) + ", " +
        Quoted(p.complemento) + ", " + std::to_string(p.informar) + ")");
  }

  // A line of the managerial split of a posting: NATURLCTOCTB 1 debit, 2 credit.
  void Split(int empresa, const std::string& chave, int seq, int seqGer, const char* centro, int natureza,
             double valor) {
    Exec(
        "INSERT INTO NH_LCTOGER_SIM (CODIGOEMPRESA, CHAVEORIGEM, SEQ, SEQGER, CODIGOCENTROCUSTO, NATURLCTOCTB, "
        "VALORLCTOGER) VALUES (" +
        std::to_string(empresa) + ", " + Quoted(chave) + ", " + std::to_string(seq) + ", " + std::to_string(seqGer) +
        ", " + Quoted(centro) + ", " + std::to_string(natureza) + ", " + std::to_string(valor) + ")");
  }

  static void UseEmptyProcess() {
    host::printframe::RegisterModule("TnCtrDPContabilizacao", [] { return std::make_unique<EmptyProcess>(); });
  }

  ReportRun RunCheck(std::string_view plugin, Params params) {
    Params all = {{"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    return Run(plugin, std::move(all));
  }
};

// What a run did, one entry per event: runs of the posting process (company/establishment), pages, page ends,
// company headers, and the printed sections with the listed variables joined by "|".
inline std::vector<std::string> Trace(const ReportRun& run, std::initializer_list<const char*> lineVars,
                                      std::initializer_list<const char*> totalVars) {
  std::vector<std::string> out;
  auto vars = [&](const Json& e, std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names) text += (text.empty() ? "" : "|") + run.Var(e, name);
    return text;
  };
  for (const auto& e : run.record.at("events")) {
    const std::string type = e.value("type", "");
    if (type == "process") {
      const Json& params = e.at("params");
      out.push_back("process " + params.value("pCodigoEmpresa", "") + "/" + params.value("pCodigoEstab", ""));
    } else if (type == "page") {
      out.push_back("page " + std::to_string(e.value("pageNumber", 0)));
    } else if (type == "pageEnd") {
      out.push_back("pageEnd");
    } else if (type == "header") {
      out.push_back("header " + std::to_string(e.value("company", 0)));
    } else if (type == "section") {
      const int section = e.value("section", 0);
      if (section == 8) out.push_back("8 " + vars(e, lineVars));
      if (section == 10) out.push_back("10 " + run.Var(e, "R1"));
      if (section == 11) out.push_back("11");
      if (section == 12) out.push_back("12 " + vars(e, totalVars));
    }
  }
  return out;
}

}  // namespace postingcheck::testing
