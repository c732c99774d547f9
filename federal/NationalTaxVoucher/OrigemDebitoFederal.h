// The federal voucher origin of the registered debits: selects a company's debits of one tax group, per
// establishment, and writes one voucher row per debit with the captions of the group's form.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"

namespace plugins::NationalTaxVoucher {

using host::datacore::DataSetPtr;
using host::rtl::TDateTime;

// What the run sets before the origin works and the origin's routines read (set afresh by every run).
struct TVariaveisUnidade {
  int ModeloGuia = 1;             // pModelo, default 1
  int ImpObservacoes = 1;         // pImpObservacoes, default 1
  int CodigoEmpresaAtual = 0;     // company of the current row of the run's company list
  int CodigoEmpresaAnterior = 0;  // company processed last; 0 at the start of the walk
};

// Which debits below the collection limit are selected.
enum class TnInfLimite { ilDebitoPeriodo = 0, ilDebitoAcumulado = 1, ilDebitoInferiorPeriodo = 2 };

class TnOrigemDebitoFederal : public host::ledgercore::TnOrigemDARF {
public:
  explicit TnOrigemDebitoFederal(TVariaveisUnidade& unidade);
  ~TnOrigemDebitoFederal() override;

  bool Gerar() override;

  // A debit was passed over under the DCTFWeb rules (the run adds the notice at its end).
  bool FExibeMensagemDarf = false;
  bool FExibeMensagemPis = false;
  // With net values, the debits whose credits cover them: nothing to pay, no voucher (one notice each at the end).
  const std::vector<std::string>& DebitosSemSaldo() const noexcept { return debitosSemSaldo_; }

private:
  using TnProcessarImposto = void (TnOrigemDebitoFederal::*)();
  using TnConfigurarCaptions = void (TnOrigemDebitoFederal::*)();
  struct TFormatacao;

  // The tax groups the origin knows, one row each; the dictionaries and the group tests are read from it.
  struct TGrupo {
    std::string_view codigo;
    TnProcessarImposto formatar;
    TnConfigurarCaptions captions;
    // Withheld-tax types, joined by ";": the groups whose vouchers list the invoices of withheld tax. Empty: none.
    std::string_view tiposRetidos;
    bool comRetencao;  // a group of tax withheld at source (GrupoComRetencao)
  };
  static std::span<const TGrupo> Grupos();
  static const TGrupo* Grupo(std::string_view codigo);  // case-insensitive; null outside the table

  // Selection and loaders.
  void AfterConstruction();
  std::string Parametro(std::string_view name) const;
  void CarregarDebitos();
  std::string MontarSqlDebitos() const;
  std::string MontarSqlBaseDebitos() const;
  std::string MontarFiltroLimite() const;
  std::string MontarFiltroOrigemIRRF() const;
  std::string MontarFiltroLimiteIRRF() const;
  std::string ColunaData() const;
  // Fine and interest are computed to a base date, so the voucher is valid up to it (no date, no validity text).
  bool ValidoAteDataBase() const noexcept { return FCalculaMultaJuros && !FDataBase.IsZero(); }
  // The day the voucher is valid until: the base date of its fine and interest, or its due date when that comes
  // later (a voucher is never "valid until" a day before it is due).
  TDateTime ValidoAte(TDateTime vencimento) const noexcept { return vencimento > FDataBase ? vencimento : FDataBase; }
  // The notice of the current debit, left out because its credits cover it.
  std::string DescreverDebitoSemSaldo();
  static void VerificarCodigosDCTFWeb(const std::string& codigo, TDateTime inicio, TDateTime fim);
  bool DebitoPermitido();
  // Whether the current debit is among the keys of the screen (pChaveDebitoFed), and whether any loaded debit is.
  bool DebitoSelecionado() const;
  bool HaDebitoSelecionado();
  void CarregarNFDebito();
  void CarregarNomeEmpreendimento(int codigoEmpresa, TDateTime inicio, TDateTime fim);
  void DimimuirCreditoDoDebito(int codigoEmpresa);
  std::string RetornarInscr(int tipo, std::string inscricao);
  std::string GetInscrFederalMatriz(int codigoEmpresa);
  void AtribuirCodigoEmpresa(host::uicore::TnClientDataSet& dataset);
  bool GrupoComRetencao() const;
  bool GrupoComNotasRetidas() const;

  // Fine and interest.
  void CarregarMultaJuros(TDateTime dataApuracao);
  void CalcularMultaJurosSelic(TDateTime dataApuracao);
  std::string Calcular(int codigoEmpresa, int codigoEstab, int codigoImposto, int variacaoImposto,
                       TDateTime dataVencimento, TDateTime dataLimite, TDateTime dataApuracao, double valor,
                       std::string_view tipo);
  void GravarPrevisao();
  // An amount text of a voucher box read back: thousands points dropped, decimal comma, 0 when it is no number
  // ("Erro", empty).
  static double LerValor(const std::string& texto);

  // Rows and captions per tax group.
  void Formatar(const TFormatacao& formatacao);
  void FormatarOUTROS();
  void FormatarCOFINS();
  void FormatarIRRF();
  void FormatarPIS();
  void FormatarCSRF();
  void FormatarRefisPaes();
  void FormatarCOSIRF();
  void FormatarIRPJ();
  void FormatarCSLL();
  void FormatarIPI();
  void FormatarSIMPLES();
  void FormatarRetPatAfetacao();
  std::string JurosQuota();
  std::string MontarNFsDebito(int chave);
  std::string MontarNFs(int chave);
  std::string BuscarNomeEmpreendimento(const std::string& cnpj);
  void DefinirCaptionsValor(const std::string_view (&captions)[11]);
  void ConfigurarCaptionsIPI();
  void ConfigurarCaptionsIRPJ();
  void ConfigurarCaptionsIRRF();
  void ConfigurarCaptionsOUTROS();
  void ConfigurarCaptionsCSLL();
  void ConfigurarCaptionsPIS();
  void ConfigurarCaptionsCOFINS();
  void ConfigurarCaptionsRetPatAfetacao();
  void ConfigurarCaptionsCSRF();
  void ConfigurarCaptionsCOSIRF();
  void ConfigurarCaptionsContribPrevid();
  void ConfigurarCaptionsRefisPaes();
  void ConfigurarCaptionsSIMPLES();

  TVariaveisUnidade& unidade_;
  DataSetPtr curEstab;
  DataSetPtr curNotas;
  DataSetPtr curDados;
  DataSetPtr curEmpreend;
  std::map<std::string, TnProcessarImposto> FProcessarImposto;
  std::map<std::string, TnConfigurarCaptions> FConfigurarCaptions;
  std::map<std::string, std::string> FTipoImposto;
  int ixNumeroNF = 0;
  TDateTime FDataBase;
  bool FCalculaMultaJuros = false;
  bool FListarValorLiquido = false;
  std::vector<std::string> debitosSemSaldo_;
  bool FImpValor10 = false;
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  int FOrdem = 1;
  std::string FCodigoGrupo;
  std::string FChaves;  // pChaveDebitoFed: the keys the run is limited to, all when empty
  int FTipoData = 1;
  TnInfLimite FImpInferior = TnInfLimite::ilDebitoPeriodo;
  std::string FInscrFederal;
  int FCodigoEstab = 0;
};

}  // namespace plugins::NationalTaxVoucher
