// The walk of the reports by third party: one main-dataset row per party (CODIGOTERC, NOMETERC, APELIDOTERC,
// CPFTERC). For each row the report prints the party's block, reading its rows through one query opened for the first
// party and re-run with the values of the later ones; the progress is shown after each party. The heading of a party
// is the report's own.
#pragma once

#include <functional>
#include <string>

#include "host/PrintFrameLib.h"
#include "host/UiCoreLib.h"
#include "support/Query.h"

namespace support {

using host::printframe::TnrwReport;
using host::rtl::Variant;
using host::uicore::TnClientDataSet;

// What a report prints for each party; the walk's accessors give the current party.
class ThirdPartySteps {
public:
  // The current party's block (nothing when it has no rows).
  virtual void ImprimirTerceiro() = 0;

protected:
  ~ThirdPartySteps() = default;
};

class ThirdPartyWalk {
public:
  ThirdPartyWalk(TnrwReport& report, TnClientDataSet* main);
  ThirdPartyWalk(const ThirdPartyWalk&) = delete;
  ThirdPartyWalk& operator=(const ThirdPartyWalk&) = delete;
  ~ThirdPartyWalk();

  // Every row of the main dataset from its first (nothing when there is none or it is closed).
  void Run(ThirdPartySteps& steps);

  // The current party: CODIGOTERC, NOMETERC and CPFTERC, and its text: CODIGOTERC as the dataset gives it + "  " +
  // NOMETERC.
  int CodigoTerceiro() const noexcept { return FCodigoTerceiro; }
  std::string NomeTerceiro() const;
  std::string CpfTerceiro() const;
  std::string TextoTerceiro() const;

  // The party's rows: the statement `sql` gives is opened for the first party and re-run with the values for the
  // later ones; released with the walk.
  TnClientDataSet& Carregar(const std::function<std::string()>& sql, const Variant& values,
                            SqlOptions options = sqloptions::kReusable);

private:
  TnrwReport& report_;
  TnClientDataSet* main_;
  ReusableQuery query_;  // curGPSTerceiro
  int ixCODIGOTERC = -1;
  int ixNOMETERC = -1;
  int ixAPELIDOTERC = -1;
  int ixCPFTERC = -1;
  int FCodigoTerceiro = 0;
};

}  // namespace support
