// The floor of the posting checks, made of the statements of a recorded run.
#include "bench/PostingChecks.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "host/Rtl.h"

namespace bench {

namespace {

// The SQL is upper-cased before the search, so `what` must be written in upper case to match.
bool Reads(const Recorded& r, std::string_view what) {
  return host::rtl::UpperCase(r.sql).find(what) != std::string::npos;
}

}  // namespace

Floor PostingCheckFloor(std::vector<std::string> postings) {
  return [reading = Reading(std::move(postings))](const std::vector<Recorded>& statements) {
    // The floor starts from the statements that read a posting table, then adds the rest below.
    std::vector<Recorded> kept = reading(statements);
    std::set<std::int64_t> companies;
    std::set<std::pair<std::int64_t, std::int64_t>> establishments;
    for (const Recorded& r : statements) {
      // The tests run in this order, so a statement matching more than one is sorted by the first
      // match. Repeated reads of one company or establishment collapse in the sets; for example,
      // two chart reads for company 5 add one entry.
      if (Reads(r, "FROM PLANOESPEC")) {
        companies.insert(r.values.at(0).get<std::int64_t>());
      } else if (Reads(r, "SELECT TIPOINSCR, INSCRFEDERAL FROM ESTAB")) {
        establishments.emplace(r.values.at(0).get<std::int64_t>(), r.values.at(1).get<std::int64_t>());
      } else if (Reads(r, "FROM HISTORICOCTB") || Reads(r, "JOIN EMPRESA")) {
        kept.push_back(r);
      }
    }
    if (companies.empty() || establishments.empty()) {
      throw std::runtime_error("a posting check's run without its charts of accounts or page headers");
    }
    std::vector<std::string> pairs;
    // The sets are ordered, so the lists come out sorted; for example, companies {3, 7} give "in
    // (3, 7)".
    for (const auto& [empresa, estab] : establishments) pairs.push_back(fmt::format("({}, {})", empresa, estab));
    // The codes are written into the text, so these statements bind no values.
    kept.push_back({fmt::format("select CODIGOEMPRESA, CONTACTB, DESCRCONTA from PLANOESPEC where CODIGOEMPRESA in "
                                "({}) order by CODIGOEMPRESA, CONTACTB",
                                fmt::join(companies, ", ")),
                    host::Json::array()});
    kept.push_back({fmt::format("select CODIGOEMPRESA, CODIGOESTAB, TIPOINSCR, INSCRFEDERAL from ESTAB where "
                                "(CODIGOEMPRESA, CODIGOESTAB) in (values {})",
                                fmt::join(pairs, ", ")),
                    host::Json::array()});
    return kept;
  };
}

}  // namespace bench
