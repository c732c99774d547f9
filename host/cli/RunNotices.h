// What the runner tells on standard error about a run that did not fail: that it printed nothing, and that its
// period runs backwards (start after end), which not every report refuses.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/Session.h"

namespace nrwhost {

// Sits beside the run's other sinks and notes whether anything printed: a section or a voucher layout. It reads only
// what prints, so the engine records nothing more for it.
class PrintWatch final : public host::RunSink {
public:
  void Begin(const host::Json&) override { printed_ = false; }
  void Event(const host::Json& event) override;
  void Record(const host::RecordEvent& event) override;
  void Section(const host::SectionRecord&) override { printed_ = true; }
  void End(const host::Json&) override {}
  bool PrintedOnly() const override { return true; }
  bool ReadsChanges() const override { return false; }
  bool ReadsLabelEvents() const override { return false; }
  bool Printed() const noexcept { return printed_; }

private:
  bool printed_ = false;
};

// The warning line for a period whose start (pDataInicial) is after its end (pDataFinal), both valid dates, the
// values given over the definition's defaults; empty when there is none.
std::string AvisoPeriodoInvertido(const host::ReportDefinition& definition,
                                  const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace nrwhost
