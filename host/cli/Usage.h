// The runner's command line in Portuguese: the help's captions and the one line a usage error prints.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace nrwhost {

// A command line the runner refuses after parsing (a parameter without "=", an existing file without --force).
class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Captions of the help screen in Portuguese; call before adding options and subcommands, which inherit them.
void UsePortugueseHelp(CLI::App& app);

// "Erro de uso: <what was wrong> (ajuda: nrwhost run --help)": one line, the help named for the command that was
// being read when the error came.
std::string UsageLine(const CLI::App& app, const std::string& problem);
std::string UsageLine(const CLI::App& app, const CLI::ParseError& error);

}  // namespace nrwhost
