// The walk of the reports by establishment: one main-dataset row per establishment (CODIGOEMPRESA, CODIGOESTAB,
// APELIDOESTAB and, for reports that print it, NOMEESTAB), the rows of a company adjacent. For each row the company
// header is set up, the report prints the establishment's blocks, and the walk calls the report back for the
// establishment heading (before its first block, when every establishment is printed), the establishment total
// (when it printed a block), the company total (after the company's last establishment, when it printed) or what
// separates two establishments of one company. A company that printed ends its page: the page header names one
// company. The header printer hangs on the page header band (section 1)
// through the report's OnAfterSection from construction; both go when the walk goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "host/PrintFrameLib.h"
#include "host/UiCoreLib.h"

namespace support {

using host::printframe::TnCabecalhoRelatorio;
using host::printframe::TnrwReport;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;

// What a report prints at each point of the walk; the walk's accessors give the current establishment.
class EstablishmentSteps {
public:
  // The header is set up for the row's company: the establishment's totals start.
  virtual void InicioEstab() = 0;
  // The establishment's blocks. Before its first block a report calls ImprimirFilial, after each MarcarImpresso.
  virtual void ImprimirEstab() = 0;
  // The establishment heading (ImprimirFilial, when every establishment is printed).
  virtual void Filial() = 0;
  // After an establishment that printed a block.
  virtual void TotalFilial() = 0;
  // After the last establishment of a company that printed a block.
  virtual void TotalEmpresa() = 0;
  // After an establishment that printed a block when its company goes on.
  virtual void EntreFiliais() {}

protected:
  ~EstablishmentSteps() = default;
};

class EstablishmentWalk {
public:
  // `owner`, the report-class instance, installs the header on the report's after-section event. `codigoEstab` is
  // the trimmed pCodigoEstab text the header prints; with `multiplaSelecaoFilial` (all establishments) each gets
  // its heading.
  EstablishmentWalk(TnrwReport& report, TnClientDataSet* main, const TObject& owner, bool multiplaSelecaoFilial,
                    std::string codigoEstab);
  EstablishmentWalk(const EstablishmentWalk&) = delete;
  EstablishmentWalk& operator=(const EstablishmentWalk&) = delete;
  ~EstablishmentWalk();

  // Every row of the main dataset from its first (nothing when there is none or it is closed).
  void Run(EstablishmentSteps& steps);

  // The current establishment.
  TnClientDataSet& Main() const noexcept { return *main_; }
  int CodigoEmpresa() const noexcept { return FOldCodigoEmpresa; }
  int CodigoEstab() const noexcept { return FOldCodigoEstab; }
  std::string NomeEstab() const;  // raises when the main dataset has no NOMEESTAB
  std::string ApelidoEstab() const;
  bool EstabImpresso() const noexcept { return FEstabImpresso; }

  // Before each block of the establishment: its heading before the first one, when every establishment is printed.
  void ImprimirFilial();
  // A block was printed for the establishment (and so for its company).
  void MarcarImpresso() noexcept { FEstabImpresso = FEmpresaImpresso = true; }

private:
  void DoAfterSection(TnrwReport& sender, int section);

  TnrwReport& report_;
  TnClientDataSet* main_;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  EstablishmentSteps* steps_ = nullptr;
  bool multiplaSelecaoFilial_;
  int ixE_CodigoEmpresa = -1;
  int ixE_CodigoEstab = -1;
  int ixE_NomeEstab = -1;
  int ixE_ApelidoEstab = -1;
  int FOldCodigoEmpresa = 0;  // the row's company, compared with the next row's
  int FOldCodigoEstab = 0;
  bool FEstabImpresso = false;
  bool FEmpresaImpresso = false;
};

}  // namespace support
