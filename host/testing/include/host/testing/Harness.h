// Test support: an in-memory accounting database, a report run through a built plug-in, and readers for what
// the run recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/Database.h"
#include "host/Session.h"

namespace host::testing {

// What one run recorded (the JSON form the runner writes, kept in memory) and how it ended.
struct ReportRun {
  Json record;
  RunOutcome outcome;

  std::vector<Json> Events(std::string_view type) const;
  std::vector<Json> Sections(int section) const;                      // the printed sections of that number, in order
  std::vector<std::string> Messages() const;                          // texts of the final message list
  std::string Var(const Json& section, std::string_view name) const;  // a variable of a section snapshot
};

// The text the runner prints for a run of a built plug-in (deliverable name) with its report definition and these
// parameters, over the current database; the run must not raise.
std::string TextForm(const std::string& deliverable, std::vector<std::pair<std::string, std::string>> parameters);

// A fresh in-memory database with the schema, current for the test, with the host's standard modules.
class HostTest : public ::testing::Test {
protected:
  HostTest();
  ~HostTest() override;

  void Exec(std::string_view sql);
  // Runs a built plug-in (deliverable name or path) with its report definition and these parameters.
  ReportRun Run(std::string_view plugin, std::vector<std::pair<std::string, std::string>> params = {},
                const std::function<void(RunRequest&)>& adjust = {});

  Database db;

private:
  ScopedCurrentDatabase current_;
};

}  // namespace host::testing
