#include "PensionVoucher.h"

#include <string_view>

#include "VoucherCore/SeletorImposto.h"
#include "host/DataCoreLib.h"
#include "support/LayoutGuia.h"
#include "support/Transaction.h"
#include "support/TransporteMensagens.h"

namespace plugins::PensionVoucher {

namespace printframe = host::printframe;
namespace ledgercore = host::ledgercore;
namespace vc = vouchers::core;

namespace {

constexpr std::string_view kVersao = "[versao: 1.1.21.0]";
// The debit-key filter the host keeps for the run's action; forgotten with every instance.
constexpr std::string_view kSecaoExecucao = "actLevyRunPension";
constexpr std::string_view kChaveDebitoGPS = "pChaveDebitoGPS";
// The tax group the screen's tax-code picker offers.
constexpr std::string_view kGrupoImposto = "4.02";

}  // namespace

TPensionVoucher::TPensionVoucher(printframe::TnrwReport& report)
    : TnrwBaseDll(report), FControleImposto(std::make_unique<ledgercore::TnControleImposto>()) {}

TPensionVoucher::~TPensionVoucher() {
  FControleImposto.reset();
  host::datacore::ExcluirIdent(kSecaoExecucao, kChaveDebitoGPS);
}

std::string TPensionVoucher::Versao() { return std::string(kVersao); }

void TPensionVoucher::DepoisConfigurar(printframe::TWinControl* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  vc::PrepararSeletorImposto(*FControleImposto, Report().GetParams(), "pCodigoImposto", kGrupoImposto);
}

void TPensionVoucher::ImprimirInterno() {
  Report().MsgConfigurar({"Mensagem"}, 0);
  ledgercore::TnOrigemGPSCtr origem;
  const int modelo = support::ModeloLayout(RepParam("pModelo"));
  auto& params = Report().GetParams();
  origem.SetnpqPowerParam(&params);
  origem.SetReport(&Report());
  origem.SetDMPowerParam(&GetDMPower());

  // The gathering stores the debits' forecasts: it runs in a transaction of its own, committed when it ends well;
  // a failure rolls it back and ends the run without a read-only transaction.
  bool gerou = false;
  {
    support::WriteTransaction transacao(support::transactions::kReadOnlyAfterCommit);
    origem.SetDataFinal(RepParam("pDataFinal"));
    gerou = origem.Gerar();
    transacao.Commit();
  }

  if (gerou) {
    // No layout for the model: nothing printed, nothing raised; the warnings are listed all the same.
    if (const auto layout = support::CriarLayout(support::kLayoutsPension, modelo)) {
      layout->CopiarConfiguracao(Report(), false);
      layout->CopiarParametro(params, "pQtdPagina", "pQuantCopia");
      layout->CopiarParametro(params, "pImpValorTotal");
      layout->CopiarParametro(params, "pDataInicial");
      layout->CopiarParametro(params, "pDataFinal");
      layout->EntregarReferencia("pReferClientDataSet", origem.VoucherDataSet());
      layout->CopiarParametro(params, "pControleCustoEmpresa");
      // The layout print empties the report's message list: what it held comes back after the print.
      support::TTransporteMensagens mensagens;
      mensagens.Guardar(Report().ListaMensagem());
      RepInterno(layout->Layout());
      mensagens.Restaurar(Report().ListaMensagem());
    }
  }
  origem.Avisos().Listar(Report().ListaMensagem());
}

}  // namespace plugins::PensionVoucher
