// The generated registers: reference series and municipalities, companies with their partners, accounts and
// regimes, establishments with their units and staff, unions and third parties.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "Calendar.h"
#include "Generator.h"
#include "Inscriptions.h"
#include "Vocabulary.h"

namespace host::generate {

// Every month from 0 up to kMonths + 12 gets one row in each of the three reference series, all at
// the same fixed rates. Then come the first-quota due dates of the quarterly taxes, one activity
// row per line of business and one municipality row per town of kTowns.
void Generator::References() {
  Insert selic(Handle(), "NH_SELIC", {"DATA", "TAXA"});
  Insert currency(Handle(), "NH_VALORMOEDA", {"CODIGOMOEDA", "DATA", "VALOR"});
  Insert index(Handle(), "NH_INDICECORRECAO", {"DATA", "PERCENTUAL"});
  for (int month = 0; month < kMonths + 12; ++month) {
    selic.Date(MonthStart(month)).Real(0.90).Run();
    currency.Int(2).Date(MonthStart(month)).Real(0.90).Run();
    index.Date(MonthStart(month)).Real(0.40).Run();
  }
  // First-quota due dates of the quarterly taxes: the last day of the month after the quarter.
  Insert due(Handle(), "IMPOSTOVENCIMENTO",
             {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "PERIODOAPURACAOINICIAL", "VENCIMENTOQUOTA1"});
  // Each of the two tax codes gets one row per quarter starting at months 0, 3, 6 and so on below
  // kMonths. For example, the quarter starting at month 3 covers months 3 to 5, so its first quota
  // falls due at MonthEnd(6).
  for (const int tax : {2089, 2372}) {
    for (int quarter = 0; quarter < kMonths; quarter += 3) {
      due.Int(tax).Int(1).Date(MonthStart(quarter)).Date(MonthEnd(quarter + 3)).Run();
    }
  }
  Insert activity(Handle(), "ATIVFEDERAL", {"CODIGOATIVFEDERAL", "DESCRATIVFEDERAL"});
  for (const auto& b : kBusinesses) activity.Text(b.activity).Text(b.description).Run();
  Insert town(Handle(), "MUNICIPIO", {"SIGLAESTADO", "CODIGOMUNIC", "NOMEMUNIC"});
  for (const auto& t : kTowns) town.Text(t.state).Int(t.code).Text(t.name).Run();
}

// The company count is a tenth of the establishment count, with a minimum of one. For example, 35
// establishments give 3 companies and 5 give 1. Establishments divides by companies_.size(), so
// this must run before it.
void Generator::Companies() {
  const int count = std::max(1, options_.establishments / 10);
  Insert company(Handle(), "EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA", "LOGOTIPOEMPRESA"});
  Insert group(Handle(), "GRUPOEMPRESA", {"CODIGOGRUPOPROC", "CODIGOEMPRESAPROC"});
  Insert payroll(Handle(), "CFGEMPRESAFPA", {"CODIGOEMPRESA", "GERARDEBITOFOLHACTR"});
  Insert general(Handle(), "CFGEMPRESAGEM", {"CODIGOEMPRESA", "SOCIORESPCNPJ"});
  Insert partner(Handle(), "SOCIO", {"CODIGOEMPRESA", "CODIGOSOCIO", "NOMESOCIO", "TIPOINSCR", "INSCRFEDERAL"});
  Insert simplified(Handle(), "NH_SIMPLESNACIONAL", {"CODIGOEMPRESA", "DATAOPCAO", "DATAEXCLUSAO"});
  Insert account(Handle(), "PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "DESCRCONTA"});
  // The same sixteen-account chart is copied into PLANOESPEC for every company.
  static constexpr std::array<std::pair<const char*, const char*>, 16> kAccounts = {
      {{"11101", "Caixa Geral"},
       {"11201", "Banco Conta Movimento"},
       {"21301", "IRRF a Recolher"},
       {"21302", "PIS a Recolher"},
       {"21303", "COFINS a Recolher"},
       {"21304", "IRPJ a Recolher"},
       {"21305", "CSLL a Recolher"},
       {"21306", "IPI a Recolher"},
       {"21307", "Retenções PIS/COFINS/CSLL a Recolher"},
       {"21310", "ICMS a Recolher"},
       {"21320", "ISS a Recolher"},
       {"21401", "Salários a Pagar"},
       {"21402", "INSS a Recolher"},
       {"21403", "FGTS a Recolher"},
       {"31501", "Multas Fiscais"},
       {"31502", "Juros sobre Tributos"}}};

  companies_.reserve(static_cast<std::size_t>(count));
  for (int code = 1; code <= count; ++code) {
    Company c;
    c.code = code;
    // This index into kBusinesses is stored on the company and read again by Establishments for
    // the prefix, activity, union activity and unit names.
    c.business = static_cast<int>(r_.Below(kBusinesses.size()));
    c.name = fmt::format("{} {} {}", kBusinesses[static_cast<std::size_t>(c.business)].prefix, r_.Pick(kCompanyNames),
                         r_.Pick(kCompanySuffixes));
    const std::uint32_t regime = r_.Below(10);
    // Roll 0..9: 0 to 4 give Presumed (50%), 5 to 7 give Real (30%), 8 and 9 give Simplified
    // (20%).
    c.regime = regime < 5 ? Regime::Presumed : regime < 8 ? Regime::Real : Regime::Simplified;
    // Size is 1 to 5, and in 20% of companies up to 15 more, so it ranges over 1..20. It sets
    // group 2 membership below and the staff count per establishment. The state, municipal and
    // union generators also multiply their amounts by it.
    c.size = 1 + r_.Between(0, 4) + (r_.Percent(20) ? r_.Between(0, 15) : 0);
    // 7919 is prime to 9 * 10^7: distinct roots for every company.
    c.cnpjRoot = 10000000 + static_cast<std::int64_t>(code) * 7919 % 90000000;

    // The logo column is always left null.
    company.Int(code).Text(c.name).Null().Run();
    // Every company belongs to process group 1, and companies of size 8 or more also belong to
    // group 2.
    group.Int(1).Int(code).Run();
    if (c.size >= 8) group.Int(2).Int(code).Run();
    // This column takes the text "1" in 90% of companies and "0" otherwise.
    payroll.Int(code).Text(r_.Percent(90) ? "1" : "0").Run();
    const int partners = r_.Between(1, 2);
    // One or two partners are numbered from 1, each with TIPOINSCR 1 and a freshly drawn Cpf.
    for (int p = 1; p <= partners; ++p) partner.Int(code).Int(p).Text(PersonName(r_)).Int(1).Text(Cpf(r_)).Run();
    // The row is bound across the branches below: SOCIORESPCNPJ is 1 in 90% of companies and null
    // otherwise. It runs only once both columns are bound.
    general.Int(code);
    if (r_.Percent(90)) {
      general.Int(1);
    } else {
      general.Null();
    }
    general.Run();
    // Simplified-regime companies get an option date with no exclusion date. Of the other
    // companies, 10% get an older option that was later excluded, and the rest get no row.
    if (c.regime == Regime::Simplified) {
      simplified.Int(code).Date(DaysFromCivil(r_.Between(2010, 2022), 1, 1)).Null().Run();
    } else if (r_.Percent(10)) {
      simplified.Int(code).Date(DaysFromCivil(r_.Between(2010, 2018), 1, 1)).Date(DaysFromCivil(2022, 12, 31)).Run();
    }
    for (const auto& [number, name] : kAccounts) account.Int(code).Text(number).Text(name).Run();
    // A company's position in companies_ is what Estab::company records.
    companies_.push_back(std::move(c));
  }
}

// Each company gets total / companies establishments, and the first total % companies get one
// more. For example, 23 establishments make 2 companies, holding 12 and 11.
void Generator::Establishments() {
  Insert estab(Handle(), "ESTAB",
               {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "INSCRFEDERAL", "TIPOINSCR", "DDDFONE",
                "NUMEROFONE", "SIGLAESTADO", "CODIGOMUNIC", "CODIGOTIPOLOGRAD", "ENDERECOESTAB", "NUMENDERESTAB",
                "COMPLENDERESTAB", "BAIRROENDERESTAB", "CEPENDERESTAB", "DATAINICIOATIV", "CODIGOATIVFEDERAL"});
  Insert settings(Handle(), "CFGESTABFPA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOESTABSIND", "CODIGOATIVSIND"});
  Insert unit(Handle(), "ORGANOGRAMA", {"CODIGOEMPRESA", "CODIGOESTAB", "CLASSIFORGAN", "DESCRORGAN"});
  Insert employee(Handle(), "FUNCIONARIO",
                  {"CODIGOEMPRESA", "CODIGOFUNCCONTR", "NOMEFUNC", "CODIGOESTAB", "CLASSIFORGAN"});

  const auto total = static_cast<std::size_t>(options_.establishments);
  const std::size_t perCompany = total / companies_.size();
  const std::size_t extra = total % companies_.size();
  estabs_.reserve(total);
  for (std::size_t ci = 0; ci < companies_.size(); ++ci) {
    const Company& c = companies_[ci];
    const Business& business = kBusinesses[static_cast<std::size_t>(c.business)];
    // The head town is drawn once per company. Code 1 is always the head office and always sits
    // there.
    const int headTown = static_cast<int>(r_.Below(kTowns.size()));
    const int count = static_cast<int>(perCompany + (ci < extra ? 1 : 0));
    // Employee codes keep counting across all establishments of a company rather than restarting
    // at each one.
    int nextEmployee = 1;
    for (int code = 1; code <= count; ++code) {
      Estab e;
      e.company = ci;
      e.code = code;
      // Branches mostly in the head office's town, the others anywhere.
      e.town = code == 1 || r_.Percent(60) ? headTown : static_cast<int>(r_.Below(kTowns.size()));
      const Town& town = kTowns[static_cast<std::size_t>(e.town)];
      // The head office keeps the company name, while branches add "- Filial" and their town.
      const std::string name = code == 1 ? c.name : fmt::format("{} - Filial {}", c.name, town.name);
      const std::string shortName = fmt::format(
          "{} {}", business.prefix, code == 1 ? std::string("Matriz") : fmt::format("{} {}", town.name, code));
      // The binds follow the column list in order. The CNPJ is built from the company root and the
      // establishment code. The phone is "3" plus seven digits, and the street number is 0 in 4%
      // of rows. The postcode is the town's five digits plus three random ones. The start day is
      // kept to 1..28 so that every month accepts it.
      estab.Int(c.code)
          .Int(code)
          .Text(name)
          .Text(shortName)
          .Text(Cnpj(c.cnpjRoot, code))
          .Int(2)
          .Text(town.areaCode)
          .Text(fmt::format("3{:07}", r_.Between(0, 9999999)))
          .Text(town.state)
          .Int(town.code)
          .Int(r_.Between(1, 6))
          .Text(r_.Pick(kStreets))
          .Int(r_.Percent(4) ? 0 : r_.Between(1, 4000))
          .Text(r_.Percent(40) ? r_.Pick(kComplements) : nullptr)
          .Text(r_.Pick(kDistricts))
          .Text(fmt::format("{:05}{:03}", town.postcode, r_.Between(0, 999)))
          .Date(DaysFromCivil(r_.Between(1990, 2022), r_.Between(1, 12), r_.Between(1, 28)))
          .Text(business.activity)
          .Run();
      // The union code is five random digits as text; the union activity comes from the line of
      // business.
      settings.Int(c.code)
          .Int(code)
          .Text(fmt::format("{:05}", r_.Between(1, 99999)))
          .Text(business.unionActivity)
          .Run();
      // Two units per establishment, coded by UnitCode(0) and UnitCode(1) and named after the
      // business's two units.
      for (int u = 0; u < 2; ++u) unit.Int(c.code).Int(code).Text(UnitCode(u)).Text(business.units[u]).Run();

      // Staff is 2 to 6 plus half the company size, so a size-9 company has 6 to 10 per
      // establishment; it is never below 2.
      const int staff = 2 + r_.Between(0, 4) + c.size / 2;
      for (int s = 0; s < staff; ++s) {
        // Salaries are in cents: 80% fall in 141200..450000 and the rest in 450000..1800000. The
        // unit is 0 in 25% of cases and 1 otherwise.
        Employee w{nextEmployee++, r_.Percent(80) ? r_.Amount(141200, 450000) : r_.Amount(450000, 1800000),
                   r_.Percent(25) ? 0 : 1};
        employee.Int(c.code).Int(w.code).Text(PersonName(r_)).Int(code).Text(UnitCode(w.unit)).Run();
        // The payroll sums the salaries, and it is the base of the social-security and union
        // debits.
        e.payroll += w.salary;
        e.staff.push_back(w);
      }
      estabs_.push_back(std::move(e));
    }
  }
}

// Unions (one per municipality) and third parties.
void Generator::People() {
  // One union per town, coded i + 1 in kTowns order.
  Insert union_(Handle(), "SINDICATO",
                {"CODIGOSIND", "NOMESIND", "CODIGOENTID", "TIPOENTID", "NUMEROAGENCIA", "CODIGOTIPOLOGRAD", "ENDERSIND",
                 "NUMEROENDER", "COMPLENDER", "BAIRROSIND", "CEPSIND", "SIGLAESTADO", "CODIGOMUNIC", "INSCRFEDERAL",
                 "DDDFONE", "NUMEROFONE"});
  for (std::size_t i = 0; i < kTowns.size(); ++i) {
    const Town& t = kTowns[i];
    // Each union's CNPJ is built from a root 37 apart per town, always as branch 1.
    union_.Int(static_cast<std::int64_t>(i + 1))
        .Text(fmt::format("Sindicato dos Empregados no Comércio e Serviços de {}", t.name))
        .Text(fmt::format("{:03}.{:03}.000.{:05}-{}", r_.Between(1, 999), r_.Between(1, 999), r_.Between(1, 99999),
                          r_.Between(0, 9)))
        .Int(1)
        .Int(r_.Between(100, 9999))
        .Int(r_.Between(1, 2))
        .Text(r_.Pick(kStreets))
        .Text(fmt::format("{}", r_.Between(1, 3000)))
        .Text(r_.Percent(50) ? r_.Pick(kComplements) : nullptr)
        .Text("Centro")
        .Text(fmt::format("{:05}{:03}", t.postcode, r_.Between(0, 999)))
        .Text(t.state)
        .Int(t.code)
        .Text(Cnpj(1000000 + static_cast<std::int64_t>(i) * 37, 1))
        .Text(t.areaCode)
        .Text(fmt::format("3{:07}", r_.Between(0, 9999999)))
        .Run();
  }
  // The third-party count is a fifth of the establishments, with a minimum of 10.
  thirdParties_ = std::max(10, options_.establishments / 5);
  Insert third(Handle(), "TERCEIRO", {"CODIGOTERC", "NOMETERC", "APELIDOTERC", "CPFTERC"});
  for (int code = 1; code <= thirdParties_; ++code) {
    const std::string name = PersonName(r_);
    // The short name runs up to the second space. "Ana Silva Costa" becomes "Ana Silva". For "Ana
    // Silva" the second find returns npos, so substr keeps the whole name.
    third.Int(code).Text(name).Text(name.substr(0, name.find(' ', name.find(' ') + 1))).Text(Cpf(r_)).Run();
  }
}

}  // namespace host::generate
