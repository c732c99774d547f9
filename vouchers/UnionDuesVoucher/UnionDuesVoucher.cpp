/*
 * Prints union-contribution vouchers. ImprimirInterno picks the layout for pModelo, copies the
 * report's configuration and copy and cost parameters into it, then points the voucher origin at
 * the report, its parameters and the run's data module. Once the origin has gathered rows, the
 * layout prints with the origin passed as pReferGRCS, and the voucher dataset is emptied
 * afterwards.
 */
#include "UnionDuesVoucher.h"

#include <climits>

#include "OrigemDebitoSindical.h"
#include "host/ServiceCoreLib.h"
#include "support/LayoutGuia.h"
#include "support/TransporteMensagens.h"

namespace plugins::UnionDuesVoucher {

namespace rtl = host::rtl;
namespace printframe = host::printframe;

std::string TUnionDuesVoucher::Versao() { return "[versao: 1.0.0.0]"; }

void TUnionDuesVoucher::DoParamEnter(rtl::TObject*, printframe::TnpqParamItem&) {}
void TUnionDuesVoucher::DoParamExit(rtl::TObject*, printframe::TnpqParamItem&) {}

std::string TUnionDuesVoucher::BuscarNomeInternoRelatorio() {
  const std::string_view nome = support::NomeLayout(support::kLayoutsUnion, support::ModeloLayout(RepParam("pModelo")));
  return nome.empty() ? rtl::Copy(GetDMPower().NomeAcao, 4, INT_MAX) : std::string(nome);
}

void TUnionDuesVoucher::ImprimirInterno() {
  Report().MsgConfigurar({"Mensagem"}, 0);
  TnOrigemDebitoSindical origem;
  // No layout for the model: nothing printed, nothing raised.
  const auto layout = support::CriarLayout(support::kLayoutsUnion, support::ModeloLayout(RepParam("pModelo")));
  if (!layout) return;
  auto& params = Report().GetParams();
  layout->CopiarConfiguracao(Report(), true);
  // The report's pQuantCopia reaches the layout as pQtdPaginas; pControleCustoEmpresa keeps its
  // name.
  layout->CopiarParametro(params, "pQtdPaginas", "pQuantCopia");
  layout->CopiarParametro(params, "pControleCustoEmpresa");

  origem.SetReport(&Report());
  origem.SetnpqPowerParam(&params);
  origem.SetDMPowerParam(&GetDMPower());
  // When Gerar yields no voucher rows, the run ends here: the layout is never printed and the
  // report's messages stay untouched.
  if (!origem.Gerar()) return;

  // The layout print empties the report's message list: what the gathering listed comes back after it.
  support::TTransporteMensagens mensagens;
  mensagens.Guardar(Report().ListaMensagem());
  layout->EntregarReferencia("pReferGRCS", origem);
  RepInterno(layout->Layout());
  mensagens.Restaurar(Report().ListaMensagem());
  // The origin's rows are cleared after printing.
  host::servicecore::EmptyDataSetCDS(origem.VoucherDataSet());
}

}  // namespace plugins::UnionDuesVoucher
