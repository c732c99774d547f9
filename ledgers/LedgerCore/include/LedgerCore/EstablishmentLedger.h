// The walk of the establishment ledgers: for each establishment row of the report's main dataset and each debit
// kind of its table (the ledger order 1, 2, 3, 4, 6, 7, 5, 8, 9, 10), every debit (or credit) of the kind's query,
// grouped by tax with subtotals, then totals per kind, per establishment and a running total at each change of company.
// The company header hangs on the page header band; with all establishments selected each establishment is headed
// "Filial: " and, after the first page, starts on a new page.
#pragma once

#include <string>
#include <string_view>

#include "LedgerCore/LedgerFrame.h"
#include "host/PrintFrameLib.h"
#include "support/EstablishmentWalk.h"
#include "support/LedgerKind.h"
#include "support/Query.h"

namespace ledgers::core {

using support::Kind;
using support::KindStatement;

// Sections of the establishment ledgers' report definitions.
inline constexpr int kSecaoQuebra = 10;   // "Filial: " heading, kind title, blank line, ruler (RQuebra)
inline constexpr int kSecaoDetalhe = 11;  // detail line
inline constexpr int kSecaoTotal = 12;    // total line (RTexto, RTotal)
inline constexpr int kSecaoAjuste = 14;   // never printed: its fit is tested before a kind block and each row

// What the ledger of debits and the ledger of credits differ in.
class EstablishmentLedgerSource {
public:
  // The kinds in walk order, each with the ledger's title and statement of it; a row's index is its query's slot
  // (curFederal ... curFolha).
  virtual support::KindTable Tipos() const = 0;
  // A kind left out of the run: no query, no output.
  virtual bool PularTipo(Kind kind) const = 0;
  // The kind's complete statement; asked once, when the kind is first reached.
  virtual std::string MontarSql(const KindStatement& tipo) const = 0;
  // The values of the statement's markers for one establishment row.
  virtual host::rtl::Variant Valores(Kind kind, int codigoEmpresa, int codigoEstab) const = 0;
  // After every opening and refresh: the positions of the columns the kind's detail reads.
  virtual void GuardarIndicesCampos(Kind kind, TnClientDataSet& ds) = 0;
  // The detail lines of the query's current row.
  virtual void ImprimirDetalhe(Kind kind, TnClientDataSet& ds) = 0;

protected:
  ~EstablishmentLedgerSource() = default;
};

struct EstablishmentLedgerTexts {
  std::string_view campoValor;  // the amount summed: "VALORDEBITO"
  std::string_view totalTipo;   // the kind total, before the title: "*** Total dos Débitos "
  std::string_view totalGeral;  // the company line: "*** Total Geral dos Débitos"
};

struct EstablishmentLedgerOptions {
  bool multiplaSelecaoFilial = false;  // all establishments (pCodigoEstab 0): "Filial: " headings
  std::string codigoEstab;             // the trimmed pCodigoEstab text, handed to the page header
};

// The ledgers' side of the establishment walk: each kind's block, the establishment heading with its page rule, the
// establishment total and the running company total.
class EstablishmentLedger : private support::EstablishmentSteps {
public:
  // `dono`, the report-class instance, installs the company header on the report's after-section event; `main` is
  // its main dataset.
  EstablishmentLedger(const host::rtl::TObject& dono, TnrwReport& report, TnClientDataSet* main,
                      EstablishmentLedgerSource& fonte, EstablishmentLedgerTexts textos,
                      EstablishmentLedgerOptions opcoes);
  EstablishmentLedger(const EstablishmentLedger&) = delete;
  EstablishmentLedger& operator=(const EstablishmentLedger&) = delete;
  ~EstablishmentLedger();

  // The whole run over the main dataset. The page header and the kind queries live until it returns or raises:
  // the header is freed, every query released and the hook cleared on every path.
  void Executar();

private:
  void InicioEstab() override;
  void ImprimirEstab() override;
  void Filial() override;
  void TotalFilial() override;
  void TotalEmpresa() override;

  void ImprimirTipo(const KindStatement& tipo, support::ReusableQuery& consulta);
  void ImprimirLinhaEmBranco();
  void ImprimirRegua();

  const host::rtl::TObject& dono_;
  TnrwReport& report_;
  EstablishmentLedgerSource& fonte_;
  const EstablishmentLedgerTexts textos_;
  const EstablishmentLedgerOptions opcoes_;
  LedgerFrame quadro_;
  TnClientDataSet* main_ = nullptr;

  // For the run: the walk and the kind queries.
  support::EstablishmentWalk* FEstabelecimentos = nullptr;
  support::KindQueries* FConsultas = nullptr;
  double FTotalFilial = 0;
  double FTotalEmpresa = 0;  // every kind block since the start of the run: never reset
};

}  // namespace ledgers::core
