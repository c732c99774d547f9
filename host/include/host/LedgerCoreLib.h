// Tax-control business layer: the pieces of the tax-control module that many reports share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace host::ledgercore {

// ---------------------------------------------------------------------------------------------------------------
// Tax groups.

// SQL condition on a dotted tax-group code column: for each ";" item g of `groups` (blanks trimmed, empty items
// ignored) "C = 'g' or C like 'g.%'", so a group takes in its subgroups; the items joined with " or ", the whole in
// parentheses (beyond 16 terms the list is split in halves, each in parentheses, so that a list of thousands of
// groups stays far below the database's limit on the depth of an expression); `andPrefix` puts " and " in front (the
// condition continues a where clause). No item gives "".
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
//
// The rules (host/README.md has them in full): federal and social-security kinds ("FEDERAL", "INSS", "GPS" or no
// kind) take 0,33 % fine per day late capped at 20 % and the Selic rates of NH_SELIC as interest; union
// contributions ("GRCS") take 10 % + 2 % per further month, 1 % interest per month and the correction index of
// NH_INDICECORRECAO; a row of NH_MULTAJURO for the tax replaces the percentages it fills in. The result calls read
// the tables of the current database; every setter and result call is logged there as a "calculator" event.
class HOST_API TnCtrDMControleMultaJuro : public rtl::TObject {
public:
  TnCtrDMControleMultaJuro();
  ~TnCtrDMControleMultaJuro() override;

  void SetCodigoEmpresa(int codigo);
  void SetCodigoEstab(int codigo);
  void SetCodigoImposto(int codigo);
  void SetVariacaoImposto(int variacao);
  void SetTipoCalculo(std::string_view tipo);   // "FEDERAL", "INSS", "GRCS", "GPS"
  void SetDataVencimento(rtl::TDateTime data);  // writes DataVencimento
  void SetDataApuracao(rtl::TDateTime data);    // recorded only
  void SetDataLimite(rtl::TDateTime data);
  void SetValorDebito(double valor);
  void SetCodigoTabFeriado(int codigo);  // recorded only
  void setFormaCalcINSS(int forma);      // recorded only
  void SetDeclaradoGFIP(int declarado);  // recorded only

  // The due date the results use; SetDataVencimento writes it and some callers write it here directly (such a
  // write is not logged; the result events show the due date they used).
  rtl::TDateTime DataVencimento;

  // Amounts rounded to 2 places; the var forms also give the percentage, rounded to 2 places.
  double ValorMulta();
  double ValorMulta(double& percentual);
  double ValorJuro();
  double ValorJuro(double& percentual);
  double ValorCorrecao();
  double ValorJuroAnual();

  // Stores the forecast amounts on the debit row (table and key column from the host's fixed list of debit
  // tables); raises when the row does not exist. Writes through the host's service path, so it works under the
  // read-only transaction of a run as well.
  void GravarPrevisao(std::string_view tabela, std::string_view campoChave, int codigoEmpresa, int codigoEstab,
                      int chave, rtl::TDateTime data, double juros, double multa, double correcao);

private:
  struct State;
  std::unique_ptr<State> state_;
};

// The shared calculator, created on first use (host-owned: not a leak of the run that created it).
HOST_API TnCtrDMControleMultaJuro& ControleMultaJuro();
// Frees the shared calculator, if any; the next ControleMultaJuro makes a new one with empty settings.
HOST_API void DestroyControleMultaJuro();

// ---------------------------------------------------------------------------------------------------------------
// Simplified national regime (Simples Nacional) options of a company, from NH_SIMPLESNACIONAL.
class HOST_API TnUtilSSimplesFederal : public rtl::TObject {
public:
  TnUtilSSimplesFederal();
  ~TnUtilSSimplesFederal() override;

  void SetCodigoEmpresa(int codigo);
  void SetDataFinal(rtl::TDateTime data);
  // encontrado := the company has an option that starts on or before the final date set and was not ended before
  // `data` (no DATAEXCLUSAO, or one on or after `data`); dates compared without their time. Gives the start of the
  // latest such option, the zero date when there is none.
  rtl::TDateTime ProcurarDataOpcao(rtl::TDateTime data, bool& encontrado);

private:
  int codigoEmpresa_ = 0;
  rtl::TDateTime dataFinal_;
};

// The shared simplified-regime service, created on first use and kept by the host.
HOST_API TnUtilSSimplesFederal& ControleSSIMPLESFederal();

// ---------------------------------------------------------------------------------------------------------------
// Tax-code picker of the parameter screen. The screen is headless here: the picker records what it was told (and
// logs each call as a "controleImposto" event of the current database, when there is one).
class HOST_API TnControleImposto : public rtl::TObject {
public:
  TnControleImposto();
  ~TnControleImposto() override;

  // The data field the tax code (variation) is picked into: a field name, or a screen control whose data field is
  // taken (its parameter's name when the screen gives it no field; "" for nil).
  void SetCodigoImposto(std::string_view campo);
  void SetCodigoImposto(printframe::TnFraControle* controle);
  void SetVariacaoImposto(std::string_view campo);
  void SetVariacaoImposto(printframe::TnFraControle* controle);
  void LimparImpostoGrupo();                     // no group restriction any more
  void CriarControleImposto();                   // builds the picker with what was set
  void AddImpostoGrupo(std::string_view grupo);  // offers only taxes of the group (and its subgroups)

  const std::string& CampoCodigoImposto() const noexcept { return campoCodigoImposto_; }
  const std::string& CampoVariacaoImposto() const noexcept { return campoVariacaoImposto_; }
  const std::vector<std::string>& ImpostoGrupos() const noexcept { return grupos_; }
  bool Criado() const noexcept { return criado_; }
  // Every call in order, as "Operation(argument)".
  const std::vector<std::string>& Chamadas() const noexcept { return chamadas_; }

private:
  void Registrar(std::string_view op, std::string_view valor);
  std::string campoCodigoImposto_;
  std::string campoVariacaoImposto_;
  std::vector<std::string> grupos_;
  std::vector<std::string> chamadas_;
  bool criado_ = false;
};

// ---------------------------------------------------------------------------------------------------------------
// A list of warnings per company, shown in a report's message list.
class HOST_API TnAviso : public rtl::TObject {
public:
  struct Item {
    std::string Texto;
    int CodigoEmpresa = 0;
  };

  TnAviso();
  ~TnAviso() override;

  void AddAviso(std::string_view texto, int codigoEmpresa);
  // Adds one kind-1 entry per warning, in the order added: "Empresa " + company "0000" + ": " + text. The warnings
  // stay. Logs an "aviso" event with the count and Exibir (which changes nothing else).
  void Listar(printframe::TnFraListaMensagem& lista);
  const std::vector<Item>& Itens() const noexcept { return itens_; }
  int Count() const noexcept { return static_cast<int>(itens_.size()); }

  bool Exibir = false;  // set by the caller (whether there is something to show); recorded only

private:
  std::vector<Item> itens_;
};

// ---------------------------------------------------------------------------------------------------------------
// Voucher origins.

// What every voucher origin keeps: the voucher dataset (one row a voucher, fields named by the origin), the captions
// of its form (none unless the origin has some) and what the calling run hands over (not owned): its report, the
// report's parameters and the run's parameter module.
class HOST_API TnOrigemBase : public rtl::TObject, public printframe::TnVoucherSource {
public:
  ~TnOrigemBase() override;

  // Gathers the voucher rows; whether the voucher dataset holds any. The host's own origins make none (except
  // TnOrigemGPSCtr, which selects its debits itself).
  virtual bool Gerar();

  uicore::TnClientDataSet& VoucherDataSet() override { return *rows_; }
  std::vector<std::pair<std::string, std::string>> Captions() const override;

  void SetReport(printframe::TnrwReport* report) noexcept { report_ = report; }
  printframe::TnrwReport* GetReport() const noexcept { return report_; }
  void SetnpqPowerParam(printframe::TnpqPowerParam* params) noexcept { params_ = params; }
  printframe::TnpqPowerParam* GetnpqPowerParam() const noexcept { return params_; }
  void SetDMPowerParam(printframe::TnDMPowerParam* module) noexcept { dmPowerParam_ = module; }
  printframe::TnDMPowerParam* GetDMPowerParam() const noexcept { return dmPowerParam_; }

protected:
  explicit TnOrigemBase(std::vector<uicore::TFieldDef> fields);
  // A report parameter's text through the parameter collection; "" when absent or with no collection set.
  std::string Parametro(std::string_view name) const;

private:
  std::unique_ptr<uicore::TnClientDataSet> rows_;
  printframe::TnrwReport* report_ = nullptr;
  printframe::TnpqPowerParam* params_ = nullptr;
  printframe::TnDMPowerParam* dmPowerParam_ = nullptr;
};

// Origin of federal vouchers (DARF): one row of its voucher dataset per voucher, and the captions of the form. A
// plug-in subclass overrides Gerar and appends the rows; the voucher layout reads rows and captions through the
// handle handed over in its parameters. Row fields (all text but CodigoEstab, an integer): CODIGOEMPRESA,
// VALOR1NOME, VALOR1TELEFONE, VALOR2, VALOR3, TIPOINSCR, INSCRFEDERAL, VALOR4, CODIGOIMPOSTO, VALOR5, VALOR6,
// DATAVENCIMENTO, VALOR7, VALOR8, VALOR9, VALOR10, OBSERVACAO, TEXTOCOMPL0, TEXTOCOMPL1, TEXTOCOMPL2, CodigoEstab.
// Captions by name: TextoAcimaTitulo, TituloDARF, CaptionValor1 .. CaptionValor11, TituloTextoCompl, TextoCompl0 ..
// TextoCompl2 (the caption printed before the row's TEXTOCOMPLn); all empty until set.
class HOST_API TnOrigemDARF : public TnOrigemBase {
public:
  TnOrigemDARF();
  ~TnOrigemDARF() override;

  std::vector<std::pair<std::string, std::string>> Captions() const override;

  void SetTituloDARF(std::string_view text);
  void SetTextoAcimaTitulo(std::string_view text);
  void SetTituloTextoCompl(std::string_view text);
  void SetTextoCompl0(std::string_view text);
  void SetTextoCompl1(std::string_view text);
  void SetTextoCompl2(std::string_view text);
  void SetCaptionValor1(std::string_view text);
  void SetCaptionValor2(std::string_view text);
  void SetCaptionValor3(std::string_view text);
  void SetCaptionValor4(std::string_view text);
  void SetCaptionValor5(std::string_view text);
  void SetCaptionValor6(std::string_view text);
  void SetCaptionValor7(std::string_view text);
  void SetCaptionValor8(std::string_view text);
  void SetCaptionValor9(std::string_view text);
  void SetCaptionValor10(std::string_view text);
  void SetCaptionValor11(std::string_view text);
  std::string Caption(std::string_view name) const;  // "" for an unknown name

private:
  void SetCaption(std::size_t index, std::string_view text);
  std::vector<std::pair<std::string, std::string>> captions_;
};

// Origin of union-contribution vouchers (GRCS), printed by VoucherLayoutUnionDrawn / VoucherLayoutUnionFanfold
// through the hand-over parameter pReferGRCS. A plug-in subclass overrides Gerar and appends the rows. Row fields,
// in this order (all text but Valor4DataVencimento and Valor48DataEmissao, dates, and Valor31NumeroEstabEmp, an
// integer; there is no field numbered 2): DescrImposto, Valor1CPFCNPJ, Valor1NomeEmpresa, Valor1EnderEstab,
// Valor1BairroEstab, Valor1CEPEstab, Valor1NomeMunicEstab, Valor1SiglaEstadoEstab, Valor3CPFCNPJEstab,
// Valor4DataVencimento, Valor5Compet, Valor6NomeSind, Valor7CodigoEntid, Valor8EnderSind, Valor9NumeroSind,
// Valor10ComplSind, Valor11CNPJSind, Valor12BairroSind, Valor13CEPSind, Valor14NomeMunicSind,
// Valor15SiglaEstadoSind, Valor16NomeEmpresa, Valor17CodigoEstabSind, Valor18EnderEstab, Valor19NumeroEstab,
// Valor20ComplEstab, Valor21DataInicioAtiv, Valor22CEPEstab, Valor23NomeMunicEstab, Valor24BairroEstab,
// Valor25SiglaEstdoEstab, Valor26AtivFederal, Valor27CodigoAtivFederal, Valor28CodigoAtivSind, Valor29CBO,
// CodigoEmpresa, Valor30TipoEstabUnico, Valor30TipoEstabPrinc, Valor30TipoEstabFilial, Valor30TipoEstabOut,
// Valor31NumeroEstabEmp, Valor32EstabEmpreg, Valor32AtunomoLiberal, Valor32Empregados, Valor33CapitalSocial,
// Valor34TotalEmpresa, Valor35TotalEstab, Valor36CapitalEstab, Valor37ValorBaseCalcContrib, Valor38NumContrib,
// Valor39TotalRem, Valor40TotalFunc, Valor41NumNaoContrib, Valor42ValorContrib, Valor43ValorMulta,
// Valor44ValorJuros, Valor45ValorCorrecao, Valor46ValorTotal, Valor47Local, Valor47SiglaEstadoLocal,
// Valor48DataEmissao.
class HOST_API TnOrigemGRCS : public TnOrigemBase {
public:
  TnOrigemGRCS();
  ~TnOrigemGRCS() override;
};

// Origin of social-security vouchers (GPS), printed by VoucherLayoutPensionDrawn / ...Overlay / ...Fanfold through
// the hand-over parameter pReferClientDataSet (the reference of the voucher dataset). The items below describe the
// voucher in hand; Adicionar appends it as one row. Row fields (all text), by the boxes of the form:
//   1  NOME, ENDERECO, BAIRRO, CEP, CIDADE, ESTADO, TELEFONE, INSCRFEDERAL (the contributor)
//   2  DATAVENCIMENTO "dd/mm/yyyy" ("" for the zero date)   3  CODIGOPAGAMENTO   4  COMPETENCIA   5  IDENTIFICADOR
//   6  VALORINSS   7-8 INFORMACAOCOMPLEMENTAR   9  VALOROUTRAS   10 VALORMULTAJUROS   11 VALORTOTAL
//   and OBSERVACAO, CODIGOEMPRESA, CODIGOESTAB, CHAVEDEBITOGPS (the last three "" when 0: a typed-in voucher).
// Amounts are written "#,##0.00"; the total is INSS + other entities + fine and interest, rounded to 2 places.
class HOST_API TnOrigemGPS : public TnOrigemBase {
public:
  TnOrigemGPS();
  ~TnOrigemGPS() override;

  std::string Nome;
  std::string Endereco;
  std::string InscrFederal;
  std::string Identificador;
  std::string InformacaoComplementar;
  std::string Bairro;
  std::string CEP;
  std::string Estado;
  std::string Cidade;
  std::string Telefone;
  std::string CodigoPagamento;
  double ValorINSS = 0.0;
  std::string Observacao;
  rtl::TDateTime Data;  // box 2
  int CodigoEmpresa = 0;
  int CodigoEstab = 0;
  int ChaveDebito = 0;

  void SetValorOutras(double valor) noexcept { valorOutras_ = valor; }
  void SetValorMultaJuros(double valor) noexcept { valorMultaJuros_ = valor; }
  void SetCompet(std::string_view compet) { compet_ = std::string(compet); }
  double GetValorOutras() const noexcept { return valorOutras_; }
  double GetValorMultaJuros() const noexcept { return valorMultaJuros_; }
  const std::string& GetCompet() const noexcept { return compet_; }

  // Appends the voucher in hand as a row; the items stay as they are.
  void Adicionar();

private:
  double valorOutras_ = 0.0;
  double valorMultaJuros_ = 0.0;
  std::string compet_;
};

// The host's origin of social-security vouchers for registered debits (DEBITOGPS): Gerar selects the debits itself
// and appends one voucher per debit to pay, storing the fine and interest forecast of each when asked. It writes,
// so the calling run opens a read-write transaction around Gerar and commits or rolls back after it; Gerar refuses
// to run outside one. Report parameters it reads (through the parameter collection): pDataInicial (the period end
// is the text set with SetDataFinal), pTipoData (1, the default: by period end DATAFINAL; other: by due date),
// pCodigoGrupoProc / pCodigoEmpresa, pCodigoEstab, pChaveDebitoGPS, pSituacao (inclusion texts), pCodigoImposto
// and pVariacaoImposto (whole numbers), pCalculaMultaJuros (1: compute) and pDataBase (limit date of the fine and
// interest). host/README.md states the rules; the warnings go to Avisos.
class HOST_API TnOrigemGPSCtr : public TnOrigemGPS {
public:
  TnOrigemGPSCtr();
  ~TnOrigemGPSCtr() override;

  bool Gerar() override;

  void SetDataFinal(std::string_view texto) { dataFinal_ = std::string(texto); }
  const std::string& GetDataFinal() const noexcept { return dataFinal_; }
  TnAviso& Avisos() noexcept { return avisos_; }
  const TnAviso& Avisos() const noexcept { return avisos_; }

private:
  std::string dataFinal_;
  TnAviso avisos_;
};

// ---------------------------------------------------------------------------------------------------------------
// The posting process and the modules that hold what it produces.
//
// The process "TnCtrDPContabilizacao" is made with CriarDMNovo (the caller owns it), fed through its parameter
// collection and run with Executar. Each run replaces the rows of the two host-owned modules that PrepararDM gives
// ("TnCtrDMLctoCtrCtb" and "TnCtrDMLctoCtrGer", the same instance every time, never freed by the caller).
//
// The stand-in's rule: it generates nothing, it selects the postings kept in the host's tables NH_LCTOCTB_SIM and
// NH_LCTOGER_SIM. A run takes the accounting postings of the company and establishment of pCodigoEmpresa and
// pCodigoEstab dated from pDataInicial to pDataFinal (both days included) whose option is on: ORIGEM 0 always,
// 1 pCreditoFederal, 2 pCreditoEstadual, 3 pCreditoMunicipal, 4 pCreditoFolha (an option is on when its value is
// 1), in the order of the process (ORIGEM, CHAVEORIGEM, SEQ); and the managerial postings of exactly those, in
// the same order and then SEQGER. pIndividual, pConferencia, pTipoData and pMovimento are taken and change nothing.
// It stores nothing: a pGravarLctoCtb other than 0 raises. Every run records its parameters (a "process" event)
// before it reads. A run that fails (an NH_FALHA row for "PostingProcess" raises its message, a parameter that
// does not read as its type raises EConvertError) before the accounting postings are read leaves both modules as
// they were.
//
// The managerial postings of a run are selected when "TnCtrDMLctoCtrGer" is next prepared on the same connection
// (within a report's run, in its read-only transaction, so they are the rows the run's moment gives): a check that
// reads only the accounting postings never selects them, and one that runs the process before it prepares the
// module, as both checks do, records the statements of its own runs only. Read the module through PrepararDM
// after each run.
class HOST_API TnCtrDPContabilizacao : public printframe::TnDMPowerParam {
public:
  TnCtrDPContabilizacao();
  ~TnCtrDPContabilizacao() override;
  void Executar() override;
};

// Accounting postings of the last run, in cdsLctoCtb: CODIGOEMPRESA, CODIGOESTAB, CHAVEORIGEM (text: two letters
// of the origin, ten digits of the debit key, five digits of the payment), SEQ, DATALCTOCTB (date), CONTACTBDEB and
// CONTACTBCRED (account codes as text, null when the posting has no such side), VALORLCTOCTB, CODIGOHISTCTB,
// COMPLHIST, INFORMAR (1 to be completed by hand, 2 informed to bookkeeping). Open and empty before the first run;
// a run keeps the dataset's fields, index and filter.
class HOST_API TnCtrDMLctoCtrCtb : public printframe::TDataModule {
public:
  TnCtrDMLctoCtrCtb();
  ~TnCtrDMLctoCtrCtb() override;
  uicore::TnClientDataSet cdsLctoCtb;
};

// Managerial (cost-centre) postings of the last run, in cdsLctoGer: CODIGOEMPRESA, CHAVEORIGEM and SEQ (the
// accounting posting they split), SEQGER, CODIGOCENTROCUSTO (text), NATURLCTOCTB (1 debit, 2 credit),
// VALORLCTOGER. As cdsLctoCtb otherwise.
class HOST_API TnCtrDMLctoCtrGer : public printframe::TDataModule {
public:
  TnCtrDMLctoCtrGer();
  ~TnCtrDMLctoCtrGer() override;
  // Selects the managerial postings of the connection's last run of the process, if not yet selected.
  void AoPreparar() override;
  uicore::TnClientDataSet cdsLctoGer;
};

}  // namespace host::ledgercore
