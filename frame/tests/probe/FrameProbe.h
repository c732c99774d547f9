// A report class that prints one section, or raises when its parameter "acao" (or, for its version, the setting
// "versao" of its definition) says so, and marks its own destruction in the report's values so a test can see the
// order of events.
#pragma once

#include "host/PrintFrameLib.h"

namespace probe {

class TFrameProbe final : public host::printframe::TnrwBaseDll {
public:
  explicit TFrameProbe(host::printframe::TnrwReport& report);
  ~TFrameProbe() override;
  std::string Versao() override;
  void ImprimirInterno() override;
};

}  // namespace probe
