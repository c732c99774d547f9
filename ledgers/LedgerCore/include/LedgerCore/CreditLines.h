// The detail blocks of registered credits (payments): the establishment credit ledger prints one per kind, the
// ledger of third parties' payments the social-security block. After the block, a payment's observation has a
// line of its own.
#pragma once

#include <string_view>

#include "LedgerCore/DetailLine.h"
#include "support/LedgerKind.h"

namespace ledgers::core::creditos {

// Up to four lines: key, amount and posting date; tax, interest and period end; description, fine and payment date
// (the payroll: movement type and payment date); credit type, and the quota (federal) or the GPS type.
TabelaDetalhe Federal();     // kind 1
TabelaDetalhe GPS();         // kinds 5 and 8, and the payments of third parties
TabelaDetalhe ComImposto();  // kinds 2, 3, 4, 6, 7 and 9
TabelaDetalhe Folha();       // kind 10, three lines
TabelaDetalhe DoTipo(support::Kind kind);

// The observations of union payments are never shown.
constexpr bool MostraObservacao(support::Kind kind) {
  return kind != support::Kind::SindicalEmpresa && kind != support::Kind::SindicalFuncionario &&
         kind != support::Kind::SindicalTerceiro;
}

// The observation line: RObservacao, then the line's section.
class LinhaObservacao {
public:
  LinhaObservacao(TnrwReport& report, int secao);
  // A non-empty observation is printed; with `limparVazia` an empty one (or one never shown) empties RObservacao.
  void Imprimir(std::string_view observacao, bool mostrar, bool limparVazia);

private:
  TnrwReport& report_;
  TnpqParamItem& rObservacao_;
  int secao_;
};

}  // namespace ledgers::core::creditos
