// The posting checks. For each establishment row of the main dataset (CODIGOEMPRESA, CODIGOESTAB, NOMEEMPRESA,
// the rows of a company adjacent) the host's posting process runs in simulation - it stores nothing - and the
// accounting postings it produced are walked in the order asked for; the check prints its lines for each posting
// and, after the last establishment of a company that printed a line, the company's totals. The next company then
// starts on a new page, numbered from 1.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/DataCoreLib.h"
#include "host/PrintFrameLib.h"
#include "host/Rtl.h"
#include "host/UiCoreLib.h"
#include "support/Query.h"

namespace ledgers::postingcheck {

using host::printframe::TnCabecalhoRelatorio;
using host::printframe::TnpqParamItem;
using host::printframe::TnpqPowerParam;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TField;
using host::uicore::TnClientDataSet;

// Registered names of the host's posting process and of the modules that hold what it produces.
inline constexpr std::string_view kProcessoContabilizacao = "TnCtrDPContabilizacao";
inline constexpr std::string_view kModuloLctoCtb = "TnCtrDMLctoCtrCtb";
inline constexpr std::string_view kModuloLctoGer = "TnCtrDMLctoCtrGer";

// Where the value of a posting-process parameter comes from.
enum class Fonte {
  DataInicial,  // the period's start, as a date
  DataFinal,    // the period's end, as a date
  Texto,        // the fixed text `valor`
  Parametro,    // the text of the report parameter `valor`
  Opcao,        // 1 when pContabilizar holds the text `valor`, else 0
};

struct ParametroProcesso {
  std::string_view nome;
  Fonte fonte;
  std::string_view valor;
};
// The parameters a check hands the posting process after those of every check (the period, pIndividual "0",
// pGravarLctoCtb "0" - generate without storing - and pConferencia), in the order they are written.
using ParametrosProcesso = std::span<const ParametroProcesso>;

// The entries of one side of a company's postings and their sum, brought to 2 decimals after every addition.
struct Soma {
  int lancamentos = 0;
  double valor = 0;
  void Somar(double v) {
    ++lancamentos;
    valor = host::uicore::RoundValor(valor + v, 2);
  }
};

// The origin key CHAVEORIGEM: characters 1-2 a prefix, 3-12 a number, 13-17 a second number; its last four
// characters are a number the check mode shows.
std::string PrefixoOrigem(std::string_view chave);
// The number; with `doisNumeros` (movement "C") the number + "/" + the second number. A piece that is no 32-bit
// integer raises EConvertError.
std::string NumeroOrigem(std::string_view chave, bool doisNumeros);
// The last four characters (the whole key when shorter) as a number, 0 when they are none: 0001 shows as 1.
std::string SufixoOrigem(std::string_view chave);

// An account of a posting: its code as text ("" when null) and its name in the company's chart ("" when the
// account is null or not in the chart).
struct Conta {
  bool nula = true;
  std::string codigo{};
  std::string_view nome{};
};

// What both checks print of an accounting posting: the current row of the accounting postings.
struct Lancamento {
  std::string chave{};        // CHAVEORIGEM
  std::string prefixo{};      // PrefixoOrigem
  std::string numero{};       // NumeroOrigem
  std::string data{};         // DATALCTOCTB
  std::string historico{};    // the standard history with the complement, or the complement alone
  std::string conferencia{};  // check mode: SufixoOrigem; else "Sim" when INFORMAR is 2, "Não" otherwise
  int informar = 0;           // INFORMAR
  Conta debito{};             // CONTACTBDEB
  Conta credito{};            // CONTACTBCRED
};

class TPostingCheck : public host::printframe::TnrwBaseDll {
public:
  TPostingCheck(TnrwReport& report, ParametrosProcesso parametros);
  ~TPostingCheck() override;

  std::string Versao() override;
  void ImprimirInterno() final;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

protected:
  // 1 when the text of pContabilizar contains `opcao` (without regard to case), else 0.
  int VerificarOpcao(std::string_view opcao);
  // The report variable R<n> (1 to kVariaveis). The checks write the same few variables for every line: each is
  // found by name on its first write and kept for the run.
  void Variavel(std::size_t n, std::string_view texto);
  int EmpresaAtual() const noexcept { return FEmpresa; }
  // The current company printed a line: it gets its totals.
  void MarcarImpresso() noexcept { FImpresso = true; }

  // The posting dataset of the host's prepared module of that name, unfiltered. A module the host cannot give
  // raises.
  template <class Modulo, class Campo>
  static TnClientDataSet& Preparar(std::string_view nome, Campo Modulo::*dataset) {
    return SemFiltro(PrepararModulo<Modulo>(nome).*dataset);
  }

  // Per establishment, once the accounting postings are prepared: the check's other modules.
  virtual void PrepararModulos() {}
  // Per establishment, once the accounting postings are ordered: the check's columns.
  virtual void VincularColunas(TnClientDataSet& contabeis) = 0;
  // One accounting posting, the current row of `contabeis`.
  virtual void ImprimirLancamento(TnClientDataSet& contabeis, const Lancamento& lancamento) = 0;
  // The company's totals (section 12); they start again from zero.
  virtual void ImprimirTotais() = 0;

private:
  template <class Modulo>
  static Modulo& PrepararModulo(std::string_view nome) {
    auto* modulo = host::datacore::As<Modulo>(host::datacore::PrepararDM(nome, "", false, true, ""));
    if (modulo == nullptr) ModuloAusente(nome);
    return *modulo;
  }
  [[noreturn]] static void ModuloAusente(std::string_view nome);
  static TnClientDataSet& SemFiltro(TnClientDataSet& dataset);

  void DoAfterSection(TnrwReport& sender, int section);
  void CarregarPlanoEspec(int codigoEmpresa);
  void EscreverParametros(TnpqPowerParam& processo, TDateTime dataInicial, TDateTime dataFinal);
  void FecharEmpresa(const std::string& nomeEmpresa, int proximaEmpresa, bool fim);
  // The account of the current posting in `campo`, with its name in the current company's chart. `conta` holds the
  // account of the establishment's previous posting, or is as made.
  void LerConta(const TField& campo, Conta& conta);

  static constexpr std::size_t kVariaveis = 11;
  std::array<TnpqParamItem*, kVariaveis> FVariaveis{};  // R1 to R11, each from its first write on

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int ixPE_DESCRCONTA = -1;
  support::ReusableQuery curPlanoEspec;
  // The names found in the current company's chart, by account: a company's postings repeat a few accounts.
  struct HashTexto {
    using is_transparent = void;
    std::size_t operator()(std::string_view texto) const noexcept { return std::hash<std::string_view>{}(texto); }
  };
  std::unordered_map<std::string, std::string, HashTexto, std::equal_to<>> FNomesConta;
  const std::string FSemNome;
  std::string FContaLida;  // the account read, before it is known to differ from the previous posting's

  ParametrosProcesso FParametros;
  int FEmpresa = -1;
  bool FImpresso = false;
};

}  // namespace ledgers::postingcheck
