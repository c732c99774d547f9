// For the tests of the handover receipts: a run written in the text form the runner prints, through the report's
// own definition, for checks of what the paper shows (columns, alignment).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/Session.h"

namespace handovercore::testing {

// The text of a run of the deliverable over the current database; the run must not raise.
inline std::string TextForm(const std::string& deliverable,
                            std::vector<std::pair<std::string, std::string>> parameters) {
  host::RunRequest request;
  request.deliverable = deliverable;
  request.definition = host::ReportDefinition::ForDeliverable(deliverable);
  request.parameters = std::move(parameters);
  std::ostringstream text;
  const auto sink = host::MakeTextSink(text, request.definition);
  const host::Plugin plugin(host::Plugin::Resolve(deliverable));
  EXPECT_FALSE(host::RunReport(plugin, request, *sink).raised);
  return text.str();
}

// The column (in characters) of a byte position of a line.
inline int Coluna(const std::string& line, std::size_t position) {
  int columns = 0;
  for (std::size_t i = 0; i < position && i < line.size(); ++i)
    columns += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
  return columns;
}

}  // namespace handovercore::testing
