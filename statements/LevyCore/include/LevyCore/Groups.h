// The walks of the statements by company and the heading of a third party: the tax groups of IMPOSTOGRUPO, each with
// its heading on a fresh page when the page is nearly full and its separator; the "GPS - Terceiro: " heading of the
// statements by third party; the establishments of the main dataset searched by key for the block headings; and the
// page end asked for when a section no longer fits.
#pragma once

#include <string>
#include <string_view>

#include "LevyCore/Debit.h"
#include "host/PrintFrameLib.h"
#include "host/UiCoreLib.h"
#include "support/Query.h"
#include "support/ThirdPartyWalk.h"

namespace levycore {

using host::uicore::TnClientDataSet;

// Asks for a page end when `section` no longer fits the open page; with `unlessPending`, only when no page end is
// pending yet.
void QuebrarPaginaSeNaoCouber(TnrwReport& report, int section, bool unlessPending);

// ---------------------------------------------------------------------------------------------------------------
// The establishments of the main dataset (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB), found by their key
// (company, establishment). The main dataset is not walked: it is put in key order for the search.
class EstablishmentLookup {
public:
  // The code a heading opens with.
  enum class Codigo { Empresa, Estab };

  explicit EstablishmentLookup(TnClientDataSet& main);

  // DescricaoFilial: the chosen code "0000" + "  " + NOMEESTAB + " - " + APELIDOESTAB of the row with that key,
  // or "" when there is none.
  std::string DescricaoFilial(int codigoEmpresa, int codigoEstab, Codigo codigo);

private:
  TnClientDataSet& main_;
  int ixEMP_CodigoEmpresa = -1;
  int ixEMP_CodigoEstab = -1;
  int ixEMP_NomeEstab = -1;
  int ixEMP_ApelidoEstab = -1;
};

// ---------------------------------------------------------------------------------------------------------------
// The tax-group walk (curImpostoGrupo): every group of IMPOSTOGRUPO, or those of the report's inclusion text, in
// code order; the report prints the group's kinds, and the walk heads the group before its first block and closes
// it with the report's total and the separator when it printed.

// What a statement prints at each point of the group walk; the walk's accessors give the current group.
class TaxGroupSteps {
public:
  // The group's kind blocks; before each block with rows the report calls AbrirGrupo.
  virtual void ImprimirGrupo() = 0;
  // The group heading, on a new page when the page is nearly full.
  virtual void CabecalhoGrupo() = 0;
  // After a group that printed, before its separator.
  virtual void TotalGrupo() = 0;

protected:
  ~TaxGroupSteps() = default;
};

class TaxGroupWalk {
public:
  // The group list's statement, its group column and its order clause ("select I.CODIGOGRUPOIMPOSTO
  // ,I.DESCRGRUPOIMPOSTO from IMPOSTOGRUPO I ", "I.CODIGOGRUPOIMPOSTO", " order by I.CODIGOGRUPOIMPOSTO ").
  struct Lista {
    std::string_view select;
    std::string_view column;
    std::string_view order;
  };
  struct Layout {
    Lista lista;
    int fitSection;           // a heading starts a new page when this section no longer fits
    int separatorSection;     // the separator after a group's total ...
    int separatorFitSection;  // ... printed while this section still fits
    bool progressFirst;       // progress is shown as a group begins, else as it ends
  };

  // CarregarGrupos: the groups of the trimmed inclusion text `grupos` (all for an empty one), through the host's
  // builder.
  TaxGroupWalk(TnrwReport& report, const Layout& layout, std::string_view grupos);
  TaxGroupWalk(const TaxGroupWalk&) = delete;
  TaxGroupWalk& operator=(const TaxGroupWalk&) = delete;
  ~TaxGroupWalk();

  // Every group of the list, from its first.
  void Run(TaxGroupSteps& steps);

  // The current group: its code (FCodigoGrupoImposto, the value of the kind statements' group marker) and name.
  const std::string& CodigoGrupo() const noexcept { return FCodigoGrupoImposto; }
  std::string DescrGrupo() const;
  // Before a kind block with rows: at the group's first, a page end when the fit section no longer fits and none is
  // pending, then the report's heading. The group has then printed.
  void AbrirGrupo();
  bool GrupoImpresso() const noexcept { return FGrupoImpresso; }
  // Some group of the run printed.
  bool AlgumGrupoImpresso() const noexcept { return FAlgumGrupoImpresso; }

private:
  void ImprimirSeparador();

  TnrwReport& report_;
  Layout layout_;
  support::DataSetPtr curImpostoGrupo;
  TaxGroupSteps* steps_ = nullptr;
  int ixIMP_CodigoGrupoImposto = -1;
  int ixIMP_DescrGrupoImposto = -1;
  std::string FCodigoGrupoImposto;
  bool FGrupoImpresso = false;
  bool FAlgumGrupoImpresso = false;
};

// ---------------------------------------------------------------------------------------------------------------
// The heading of a third party in the statements (the walk itself is support::ThirdPartyWalk).

// Whether the heading shows "    CPF: " when the party has no CPF.
enum class CpfTerceiro { Sempre, QuandoInformado };

// "GPS - Terceiro: " + the party's text + "    CPF: " + CPFTERC on the printer's text section, then a blank line.
void ImprimirCabecalhoTerceiro(const support::ThirdPartyWalk& terceiros, StatementPrinter& printer, CpfTerceiro cpf);

}  // namespace levycore
