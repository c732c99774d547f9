/*
 * Turns CLI11's help and errors into Portuguese. UsePortugueseHelp relabels the formatter, the
 * option group and the help flag. UsageLine translates a parse error by pattern and appends the
 * help command of the deepest subcommand parsed.
 */
#include "Usage.h"

#include <regex>

namespace nrwhost {

namespace {

// CLI11 words its errors in English; each shape the runner's options can give is said again in Portuguese, and
// anything else keeps the parser's own text.
std::string InPortuguese(const std::string& message) {
  // Static, so the patterns compile once. Order matters because the first full match wins: "A
  // subcommand is required" and "-\S+ is required" must come before the catch-all ".+ is
  // required".
  static const struct {
    std::regex pattern;
    const char* replacement;
  } kShapes[] = {
      {std::regex("^A subcommand is required$"), "falta o comando"},
      {std::regex("^(-\\S+) is required$"), "falta a opção $1"},
      {std::regex("^(.+) is required$"), "falta o argumento $1"},
      {std::regex("^The following arguments? (?:was|were) not expected: (.+)$"), "argumento inesperado: $1"},
      {std::regex("^Could not convert: (\\S+) = (.*)$"), "valor inválido para $1: $2"},
      {std::regex("^The value (.*) is not an allowed value for (\\S+)$"), "valor inválido para $2: $1"},
      {std::regex("^(\\S+): Value (.*) not in range (.*) to (.*)$"), "$1 deve estar entre $3 e $4 (recebeu $2)"},
      {std::regex("^(\\S+): \\d+ required \\S+ missing$"), "falta o valor de $1"},
      {std::regex("^(\\S+): too many inputs for a flag$"), "$1 não recebe valor"},
  };
  for (const auto& shape : kShapes) {
    // regex_match needs the whole message to match; regex_replace then fills $1..$4 from the
    // groups, e.g. "--db is required" becomes "falta a opção --db".
    if (std::regex_match(message, shape.pattern)) return std::regex_replace(message, shape.pattern, shape.replacement);
  }
  return message;
}

// The command being read: the program and the subcommands parsed so far ("nrwhost db init").
std::string CommandOf(const CLI::App& app) {
  std::string command = app.get_name();
  const CLI::App* current = &app;
  // Follows the first parsed subcommand at each level; with none parsed the command is just the
  // program name, as in "nrwhost --help".
  while (true) {
    const auto parsed = current->get_subcommands();
    if (parsed.empty()) break;
    current = parsed.front();
    command += " " + current->get_name();
  }
  return command;
}

}  // namespace

void UsePortugueseHelp(CLI::App& app) {
  auto formatter = std::make_shared<CLI::Formatter>();
  for (const auto& [key, caption] : {std::pair{"Usage", "Uso"},
                                     {"OPTIONS", "OPÇÕES"},
                                     {"SUBCOMMAND", "COMANDO"},
                                     {"SUBCOMMANDS", "COMANDOS"},
                                     {"Positionals", "Argumentos"},
                                     {"REQUIRED", "OBRIGATÓRIO"},
                                     {"TEXT", "TEXTO"},
                                     {"INT", "INTEIRO"},
                                     {"UINT", "INTEIRO"},
                                     {"FLOAT", "NÚMERO"},
                                     {"Needs", "Requer"},
                                     {"Excludes", "Exclui"}}) {
    formatter->label(key, caption);
  }
  app.formatter(formatter);
  // Options added after this call land in the "Opções" group.
  app.option_defaults()->group("Opções");
  // Replaces CLI11's default help flag so its description is in Portuguese too.
  app.set_help_flag("-h,--help", "Mostra esta ajuda e termina");
}

std::string UsageLine(const CLI::App& app, const std::string& problem) {
  return "Erro de uso: " + problem + " (ajuda: " + CommandOf(app) + " --help)";
}

std::string UsageLine(const CLI::App& app, const CLI::ParseError& error) {
  return UsageLine(app, InPortuguese(error.what()));
}

}  // namespace nrwhost
