// Tax-control business layer: the pieces of the tax-control module that many reports share.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/Rtl.h"

namespace host::ledgercore {

// ---------------------------------------------------------------------------------------------------------------
// Tax groups.

// SQL condition on a dotted tax-group code column: for each ";" item g of `groups` (blanks trimmed, empty items
// ignored) "C = 'g' or C like 'g.%'", so a group takes in its subgroups; the items joined with " or ", the whole in
// parentheses; `andPrefix` puts " and " in front (the condition continues a where clause). No item gives "".
// Only group codes of digits separated by single dots ("1", "1.01", "4.02") are accepted: any other item raises
// EConvertError naming it, as does a column that is no (optionally qualified) identifier.
HOST_API std::string MontarLikeInclusion(std::string_view column, std::string_view groups, bool andPrefix);

class HOST_API TnGrupoImposto {
public:
  // The tax group's name (DESCRGRUPOIMPOSTO), "" when there is no such group.
  static std::string GetNomeByCodigo(std::string_view group);
};

// Minimum amount a withholding-tax voucher is issued for, on a date: the latest value of the host's table in force
// on or before the date, else 10,00.
HOST_API double PegarValorMinimoRecolhimentoTabelaIRRF(rtl::TDateTime date);

// ---------------------------------------------------------------------------------------------------------------
// Fine, interest and correction of a debit paid late: one shared calculator for the whole host, fed with setters
// and read back as amounts. Its settings outlive a run; DestroyControleMultaJuro ends it and the next
// ControleMultaJuro makes a new one. A failure raises an exception whose message says why.
class HOST_API TnCtrDMControleMultaJuro : public rtl::TObject {
public:
  TnCtrDMControleMultaJuro();
  ~TnCtrDMControleMultaJuro() override;

  void SetCodigoEmpresa(int codigo);
  void SetCodigoEstab(int codigo);
  void SetCodigoImposto(int codigo);
  void SetVariacaoImposto(int variacao);
  void SetTipoCalculo(std::string_view tipo);  // "FEDERAL", "INSS", "GRCS", "GPS"
  void SetDataVencimento(rtl::TDateTime data);
  void SetDataApuracao(rtl::TDateTime data);
  void SetDataLimite(rtl::TDateTime data);
  void SetValorDebito(double valor);
  void SetCodigoTabFeriado(int codigo);
  void setFormaCalcINSS(int forma);
  void SetDeclaradoGFIP(int declarado);

  rtl::TDateTime DataVencimento;  // the due date; some callers write it here directly

  double ValorMulta();
  double ValorMulta(double& percentual);
  double ValorJuro();
  double ValorJuro(double& percentual);
  double ValorCorrecao();
  double ValorJuroAnual();

  // Stores the forecast amounts on the debit row (table and key column from the host's fixed list of debit
  // tables); raises when the row does not exist.
  void GravarPrevisao(std::string_view tabela, std::string_view campoChave, int codigoEmpresa, int codigoEstab,
                      int chave, rtl::TDateTime data, double juros, double multa, double correcao);

private:
  struct State;
  std::unique_ptr<State> state_;
};

HOST_API TnCtrDMControleMultaJuro& ControleMultaJuro();
HOST_API void DestroyControleMultaJuro();

}  // namespace host::ledgercore
