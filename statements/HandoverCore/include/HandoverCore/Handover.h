// The handover receipts' shared part: a report base with the parameter screen's tax-group filter and the empty
// parameter events, the period dates, the debit statement over the federal, state and municipal debits with its
// nine holes, and the net value of each debit (what its credits left to pay).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/PrintFrameLib.h"
#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace handovercore {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::printframe::TWinControl;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;

// The conditions the tax-group lookup of the parameter screen gets: the groups 4, 4.01, 4.02 and 4.03 are never
// offered.
inline constexpr std::string_view kFiltroGrupo =
    " CODIGOGRUPOIMPOSTO <> '4' "
    " and CODIGOGRUPOIMPOSTO  <> '4.01' "
    " and CODIGOGRUPOIMPOSTO  <> '4.02' "
    " and CODIGOGRUPOIMPOSTO  <> '4.03' ";

// The sums of the credits of one debit, by its kind letter.
inline constexpr std::string_view kSqlCreditoFederal =
    "select sum(VALORCREDITO) from CREDITOFEDERAL where CODIGOEMPRESA = :pCodigoEmpresa and CHAVEDEBITOFED = "
    ":pChaveDebito ";
inline constexpr std::string_view kSqlCreditoEstadual =
    "select sum(VALORCREDITO) from CREDITOESTADUAL where CODIGOEMPRESA = :pCodigoEmpresa and CHAVEDEBITOEST = "
    ":pChaveDebito";
inline constexpr std::string_view kSqlCreditoMunicipal =
    "select sum(VALORCREDITO) from CREDITOMUNICIPAL where CODIGOEMPRESA = :pCodigoEmpresa and CHAVEDEBITOMUN = "
    ":pChaveDebito";

// What the federal part of the debit statement keeps of the debits with an origin: only those of the fiscal notes.
inline constexpr std::string_view kAndOrigemFederal =
    " and (D.CHAVEORIGEM like '%FI-%' or D.CHAVEORIGEM is null or D.CHAVEORIGEM = '') ";

// How the establishment condition of the debit statement applies.
enum class FiltroEstab {
  ComEmpresa,  // only together with a company condition
  Sempre,      // whenever pCodigoEstab is given
};

// Fills the nine holes ("%s") of a three-part debit statement, in order, by plain substitution (the texts may hold
// "%"): per part the tax-group condition (pCodigoGrupoImposto, in the IMPOSTO join), the date column (pTipoData 1:
// DATAFINAL, otherwise DATAVENCIMENTO) and the company and establishment conditions, the federal part followed by
// its origin condition. A `condicaoRecibo` (" and ..." restricting every part to one establishment that the
// statement's own count found, so one that meets the company and establishment conditions) stands in place of
// those conditions: the equality is what the index on company and establishment serves. Raises when the template
// does not have nine holes.
std::string MontarSqlDebitos(std::string_view modelo, host::printframe::TnpqPowerParam& params, FiltroEstab estab,
                             std::string_view condicaoRecibo = {});

// What restricts every part of the debit statement to one establishment, by its values :CodigoEmpresa and
// :CodigoEstab after the period's.
inline constexpr std::string_view kCondicaoEstab =
    " and D.CODIGOEMPRESA = :CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab ";

// The establishments of a three-part debit template's rows with the count of their debits in QUANTIDADE, one row per
// distinct value of `chaves` (its column list), ordered by `chaves`: a receipt then reads its debits one
// establishment at a time. Each part keeps its joins and conditions (holes filled as MontarSqlDebitos does) and
// counts its rows by company and establishment, in the order of the index on them, selecting `colunas` (the
// columns named in `chaves`); the parts' counts are then added up.
std::string MontarSqlGrupos(std::string_view modelo, host::printframe::TnpqPowerParam& params, FiltroEstab estab,
                            std::string_view colunas, std::string_view chaves);

// A report variable found by name on its first write and kept: a receipt writes the same few variables for every
// line. Found on its first write, it comes into the report's parameters when the run first gives it a value.
class VariavelRelatorio {
public:
  explicit VariavelRelatorio(std::string nome) : nome_(std::move(nome)) {}
  void Set(host::printframe::TnpqPowerParam& params, std::string_view texto) {
    if (item_ == nullptr) item_ = &params.Param(nome_);
    item_->SetAsString(texto);
  }

private:
  std::string nome_;
  TnpqParamItem* item_ = nullptr;
};

// The base of the handover receipts.
class THandoverDll : public host::printframe::TnrwBaseDll {
public:
  explicit THandoverDll(TnrwReport& report) : TnrwBaseDll(report) {}
  ~THandoverDll() override;

  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;
  // Installs DoDepoisCriarFiltroGrupo on the tax-group control of the screen, when the screen has that parameter.
  void DepoisConfigurar(TWinControl* _AParent) override;
  // Completes the filter of the tax-group lookup: " and " after a filter that is not blank, then kFiltroGrupo.
  void DoDepoisCriarFiltroGrupo(TObject* Sender, std::string& _AFiltro);

protected:
  // A period date through the parameter set: the zero date when its trimmed text is empty; EConvertError when the
  // text is no date.
  TDateTime LerData(std::string_view name);
  // Replaces VALORDEBITO of every row of the debits by what the credits of that debit left to pay (edited in the
  // dataset only). Each row's credits are summed for the row's own company and key.
  void CarregarValorLiquido(TnClientDataSet& debitos);
};

}  // namespace handovercore
