// The walks the statements share: the establishments of the main dataset with their page header, headings and
// totals, and the FGTS amounts declared per employee of one establishment.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "LevyCore/Debit.h"
#include "LevyCore/Statement.h"
#include "host/PrintFrameLib.h"

namespace levycore {

using host::printframe::TnCabecalhoRelatorio;
using host::rtl::TObject;

// The statements by establishment: one main-dataset row per establishment (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB,
// APELIDOESTAB), the rows of a company adjacent. For the walk's life the company header printer is kept and hung on
// the page header band (section 1) through the report's OnAfterSection; both go when the walk goes.
class EstablishmentWalk {
public:
  // What a statement does for each establishment and with its totals.
  struct Steps {
    std::function<void()> InicioEstab;                     // after the header is set: zero the establishment total
    std::function<void()> ImprimirKinds;                   // the establishment's blocks
    std::function<void(const std::string&)> TotalFilial;   // the establishment total line, with this text
    std::function<void(const std::string&)> TotalEmpresa;  // the company total line, with this text; then zero it
  };

  // `codigoEstab` is the trimmed pCodigoEstab: 0 (or no number) gives every establishment its "Filial: " heading;
  // the header printer gets the text. `owner` is the report-class instance that installs the handler.
  EstablishmentWalk(TnrwReport& report, TnClientDataSet& main, const TObject& owner, StatementPrinter& printer,
                    std::string codigoEstab);
  EstablishmentWalk(const EstablishmentWalk&) = delete;
  EstablishmentWalk& operator=(const EstablishmentWalk&) = delete;
  ~EstablishmentWalk();

  void Run(const Steps& steps);

  // The current establishment.
  int CodigoEmpresa() const noexcept { return codigoEmpresa_; }
  int CodigoEstab() const noexcept { return codigoEstab_; }
  std::string NomeEstab() const;
  std::string ApelidoEstab() const;
  bool MultiplaSelecaoFilial() const noexcept { return multiplaSelecaoFilial_; }
  bool EstabImpresso() const noexcept { return estabImpresso_; }

  // Before the first block printed for an establishment: its "Filial: " heading and a blank line, when every
  // establishment gets one.
  void ImprimirFilial();
  // A block was printed for the establishment (and so for its company).
  void MarcarImpresso() noexcept { estabImpresso_ = empresaImpresso_ = true; }

private:
  TnrwReport& report_;
  TnClientDataSet& main_;
  StatementPrinter& printer_;
  std::unique_ptr<TnCabecalhoRelatorio> cabecalho_;
  bool multiplaSelecaoFilial_;
  int recordCount_ = 0;
  int ixCODIGOEMPRESA_ = -1;
  int ixCODIGOESTAB_ = -1;
  int ixNOMEESTAB_ = -1;
  int ixAPELIDOESTAB_ = -1;
  int codigoEmpresa_ = 0;
  int codigoEstab_ = 0;
  bool estabImpresso_ = false;
  bool empresaImpresso_ = false;
};

// The FGTS amounts declared per employee of one establishment and period that are not yet part of a debit, as the
// statement's own query gives them (per employee, or summed per period). The query is released when this goes.
class DeclaredEmployees {
public:
  DeclaredEmployees(std::string_view sql, const Variant& values, OpenArgs args, bool perEmployee);
  DeclaredEmployees(const DeclaredEmployees&) = delete;
  DeclaredEmployees& operator=(const DeclaredEmployees&) = delete;
  ~DeclaredEmployees();

  TnClientDataSet& DataSet() const noexcept { return *dataset_; }
  bool PerEmployee() const noexcept { return perEmployee_; }
  // The current row.
  TDateTime DataLctoCtr() const;
  std::string DataLctoCtrTexto() const;
  double Valor() const;  // VALORDEVIDO + VALORADICDEVIDO
  // PreencherEsquerda(code, 10, " ") + " - " + NOMEFUNC (per employee only).
  std::string Funcionario() const;

private:
  DataSetPtr dataset_;
  bool perEmployee_;
  int ixDATALCTOCTR_ = -1;
  int ixVALORDEVIDO_ = -1;
  int ixVALORADICDEVIDO_ = -1;
  int ixNOMEFUNC_ = -1;
  int ixCodigoFuncContr_ = -1;
};

}  // namespace levycore
