// The run the payroll lists share: one line per row of the report's main dataset (a payroll debit of an employee,
// or one payment of it), grouped by company and, as the user chooses, by establishment, organisational unit and
// either employee or movement type through the host's break engine, with a heading and totals per group, an
// optional sub-list of the debits accumulated into each line's debit, and a warning for every selected company
// that is configured not to generate payroll debits in the tax control.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"
#include "support/Cobertura.h"
#include "support/Query.h"

namespace ledgers::payroll {

using host::datacore::TnQuebra;
using host::ledgercore::TnAviso;
using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TField;
using host::uicore::TnClientDataSet;
using host::uicore::TnDoubleArray;

// The break levels, outer to inner: pQuebra is the deepest level printed, pQuebraPagina the level whose change
// starts a new page.
enum class TnQuebras { tnqEmpresa, tnqFilial, tnqOrganograma, tnqFuncionario, tnqTipoMovimento };

// The columns of a payroll debit that both lists' main datasets carry, bound by name.
class TnMapDebitoFolha : public host::uicore::FieldMapObject {
public:
  TField* ChaveDebitoFolha = nullptr;
  TField* TipoMovimento = nullptr;
  TField* DescrTipoMovimento = nullptr;
  TField* SituacaoDebito = nullptr;
  TField* DescrSituacaoDebito = nullptr;
  TField* CodigoEmpresa = nullptr;
  TField* CodigoEstab = nullptr;
  TField* NomeEstab = nullptr;
  TField* InscrFederal = nullptr;
  TField* CodigoFuncContr = nullptr;
  TField* NomeFunc = nullptr;
  TField* ClassifOrgan = nullptr;
  TField* DescrOrgan = nullptr;
  TField* DataLctoCtr = nullptr;
  TField* DataVencimento = nullptr;
  TField* ValorDebito = nullptr;
  TField* ChaveAcum = nullptr;

  void Mapear(host::uicore::FieldBinder& bind) override;
};

class TPayrollList : public host::printframe::TnrwBaseDll {
public:
  ~TPayrollList() override;

  void ImprimirInterno() final;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;
  // Installed as the report's OnAfterSection for the run: the column headings under every page header.
  void DoAfterSection(TObject* sender, int section);

protected:
  // `subLista`: the value of pDebitoAcumulado that prints the accumulated-debit sub-list; `selecao`: the date the
  // list's period selects its lines on, as the page header states it.
  TPayrollList(TnrwReport& report, std::int64_t subLista, std::string_view selecao);

  // What each list adds to the run.
  // Binds the list's column map to the main dataset and keeps it.
  virtual TnMapDebitoFolha& MapearCampos(TnClientDataSet& dataSet) = 0;
  virtual void AdicionarTotalizadores(TnQuebra& quebra) = 0;
  // The index columns that order the lines inside the deepest group, for pOrdenar ("" for none).
  virtual std::string_view ColunasOrdenacao(std::int64_t ordenar) const = 0;
  // Before the break engine sees the row.
  virtual void AntesDoBloco() {}
  virtual void ImprimirDetalhe() = 0;
  // A group closes at some level, the deepest one with it, before its totals print.
  virtual void AoFecharGrupo() {}
  // The totals' R3 (and after it) of a closing group, in the order the totalisers were added.
  virtual void PreencherTotais(const TnDoubleArray& totais) = 0;
  // The accumulated-debit sub-list: its statement, its columns (once, before its first row) and one row's
  // variables.
  virtual std::string_view SqlDebitosAcumulados() const = 0;
  virtual void VincularDebitosAcumulados(TnClientDataSet& dataSet) = 0;
  virtual void PreencherDebitoAcumulado(TnClientDataSet& dataSet) = 0;

  // The detail line's variable R`n` (1 to 10), an item of the report's parameter set, found once per run: a text,
  // a column's text, the employee's name ("Débito Acumulado" for a debit without an employee), a date column as a
  // date ("" for none) or an amount as "#,##0.00". The forms from a column or an amount write their text into one
  // buffer kept for the run.
  void Detalhe(std::size_t n, std::string_view texto);
  void DetalheTexto(std::size_t n, const TField& campo);
  void DetalheNome(std::size_t n, const TField& nomeFunc);
  void DetalheData(std::size_t n, const TField& campo);
  void DetalheValor(std::size_t n, double valor);
  // Section 11.
  void ImprimirSeparador();
  // Under the current line, when pDebitoAcumulado asks for it: section 17, one section 18 per debit accumulated
  // into the line's debit and section 11; nothing when there is none.
  void ImprimirDebitosAcumulados();

  int FBandaDetalhe = 0;
  int FBandaCabecalho = 0;

private:
  void ImprimirPeriodo();
  std::int64_t ParametroInteiro(std::string_view nome);
  void ConfigurarQuebras(TnClientDataSet& dataSet);
  std::string ConfigurarOrdenacao() const;
  void DefinirBandas();
  void CarregarAvisos();
  TField* CampoQuebraPagina() const;

  std::string TituloEmpresa();
  std::string TituloFilial() const;
  std::string TituloOrganograma() const;
  std::string TituloFuncionario() const;
  std::string TituloTipoMovimento() const;
  void ImprimirCabecalhoQuebra(const std::string& titulo);
  void ImprimirTotalQuebra(const std::string& titulo, bool quebraPagina, const TnDoubleArray& totais, int quantidade);

  const std::int64_t FSubLista;
  const std::string_view FSelecao;
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  std::unique_ptr<TnQuebra> Quebra;
  std::int64_t FQuebraPagina = 0;
  std::int64_t FQuebra = 0;
  std::int64_t FOrdenar = 0;
  std::int64_t FDebitoAcumulado = 0;
  std::unique_ptr<TnAviso> FAvisos;
  TnMapDebitoFolha* FCampos = nullptr;  // the list's column map, owned by the main dataset
  // The sub-list's query, prepared once and re-run for each line; released at the end of the run.
  support::ReusableQuery FDebitosAcumulados;
  bool FDebitosAcumuladosVinculados = false;
  bool FEmpresaIniciada = false;              // some company's lines began: the next company starts a page
  std::array<TnpqParamItem*, 10> FDetalhe{};  // R1 to R10, each from its first use on
  std::string FTextoDetalhe;                  // the text of a detail variable being set
};

}  // namespace ledgers::payroll
