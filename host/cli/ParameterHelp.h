// The parameter screen of a report in text: each parameter of its definition with what it means, the forms it
// accepts and its default. The texts live beside the definitions: host/reports/parameters.json holds those the
// reports share, and a definition's own "help" object those that are its own (or differ from the shared ones).
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "host/Rtl.h"
#include "host/Session.h"

namespace nrwhost {

struct ParameterText {
  std::string meaning;  // what the parameter selects or changes
  std::string form;     // what may be typed ("dd/mm/aaaa", "lista como 1;3;5-8", "1 ou 2")
};

class ParameterHelp {
public:
  static ParameterHelp ForDeliverable(std::string_view deliverable);
  static ParameterHelp FromJson(const host::Json& shared, const host::Json& definition);
  const ParameterText* Find(const std::string& name) const;

private:
  std::map<std::string, ParameterText, host::rtl::CaseInsensitiveLess> texts_;
};

// "Parâmetros (-p nome=valor):" and one entry per parameter, in the definition's order; "Sem parâmetros." when the
// definition has none.
void PrintParameters(std::ostream& out, const host::ReportDefinition& definition, const ParameterHelp& help);

}  // namespace nrwhost
