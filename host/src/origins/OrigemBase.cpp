// What every voucher origin keeps.
#include "host/LedgerCoreLib.h"

namespace host::ledgercore {

// Creates the row dataset from the field list each origin hands in, so an origin's row layout is
// fixed when it is built and cannot change later.
TnOrigemBase::TnOrigemBase(std::vector<uicore::TFieldDef> fields) : rows_(std::make_unique<uicore::TnClientDataSet>()) {
  rows_->FieldDefs() = std::move(fields);
  rows_->CreateDataSet();
}

TnOrigemBase::~TnOrigemBase() = default;

bool TnOrigemBase::Gerar() { return false; }

std::vector<std::pair<std::string, std::string>> TnOrigemBase::Captions() const { return {}; }

std::string TnOrigemBase::Parametro(std::string_view name) const {
  // With no parameter list attached, every name gives an empty string.
  return params_ == nullptr ? std::string() : params_->GetValues(name);
}

}  // namespace host::ledgercore
