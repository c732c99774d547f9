// Social-security debits (DEBITOGPS) by voucher type: company and employees, withholdings on services received,
// complements, the insured's own part, self-employed third parties, and the 13th salary of each.
#include <array>
#include <cstdint>
#include <optional>

#include "Calendar.h"
#include "Generator.h"

namespace host::generate {

namespace {

// The weights add up to 1000, so type 1 is drawn in 38% of slots and type 5 in 28%.
struct GpsType {
  int type;
  int weight;
};
constexpr std::array<GpsType, 10> kGpsTypes = {
    {{1, 380}, {2, 50}, {3, 40}, {4, 40}, {9, 30}, {10, 20}, {5, 280}, {6, 50}, {7, 90}, {8, 20}}};

}  // namespace

// One DEBITOGPS row per slot of EachSlot, plus its credits. Keys count from 1 across every slot.
void Generator::SocialSecurity() {
  Insert debit(Handle(), "DEBITOGPS",
               {"CODIGOEMPRESA",
                "CHAVEDEBITOGPS",
                "CODIGOESTAB",
                "CODIGOIMPOSTO",
                "VARIACAOIMPOSTO",
                "DATALCTOCTR",
                "DATAFINAL",
                "DATAVENCIMENTO",
                "VALORDEBITO",
                "FORMADEBITO",
                "SITUACAODEBITO",
                "OBSERVDEBITO",
                "TIPOGPS",
                "CODIGOTERC",
                "CLASSIFORGAN",
                "CODIGOOUTEMP",
                "VALORSEGURADO",
                "VALOREMPRESA",
                "TERCEIROS",
                "VALORTERCEIRO",
                "VALORDEDUCAO",
                "VALORCOMPENSACAOMOBRA",
                "VALORCOMPENSACAO",
                "VALORSALCONTRIBFUNC",
                "VALORSALCONTRIBDIR",
                "VALORSALCONTRIBTERC",
                "VALORREMUNERACAO",
                "VALORSALCONTRIB",
                "VALORCONTRIB",
                "PREVVALORJUROS",
                "PREVVALORMULTA",
                "PREVVALORCORRECAO",
                "DATAPREVISAO"});
  Insert credit = CreditInsert("CREDITOGPS", "CHAVEDEBITOGPS", CreditShape::Standard);
  std::int64_t key = 0;
  EachSlot(kMonths, [&](const Estab& e, const Company& c, int month) {
    const int type = r_.Weighted(kGpsTypes).type;
    const bool thirteenth = type == 2 || type == 6 || type == 8;
    // For example, slot month 14 becomes 14 - 2 + 11 = 23.
    if (thirteenth) month = month - month % 12 + 11;  // December of the year
    const int start = MonthStart(month);
    // By default the debit is due on the 20th of the next month. Types 2 and 6 are due on the 20th
    // of their own month, and types 7 and 8 on the 15th of the next month.
    int due = DayOf(month + 1, 20);
    if (type == 2 || type == 6) due = DayOf(month, 20);
    if (type == 7 || type == 8) due = DayOf(month + 1, 15);
    // The unit is 0 in 30% of debits and 1 otherwise. Withholding and self-employed vouchers clear
    // it.
    const char* unit = UnitCode(r_.Percent(30) ? 0 : 1);

    int tax = 2100;
    int variation = 1;
    int form = 0;
    const char* note = nullptr;
    // Each case sets only the amounts its voucher carries; the others stay empty when bound.
    std::optional<Cents> insured, company, others, deduction, compensation, salaryStaff, salaryDirectors, salaryThird,
        remuneration, contributionSalary, contribution;
    std::optional<std::int64_t> third, otherCompany, entities;
    Cents value = 0;
    switch (type) {
      case 1:
      case 2:
      case 10: {
        // On a payroll of 1000000 cents, insured is 90000 (9%), company is 20% of staff plus
        // directors, and others is 58000 (5.8%). The value is their sum less the deduction. Type
        // 10 takes only 3% to 10% of the payroll as staff.
        const Cents staff = type == 10 ? e.payroll * r_.Between(3, 10) / 100 : e.payroll;
        const Cents directors = type == 1 && r_.Percent(50) ? r_.Amount(141200, 1500000) : 0;
        insured = staff * 9 / 100;
        company = (staff + directors) * 20 / 100;
        entities = 115;
        others = staff * 58 / 1000;
        // In 30% of debits there is a deduction of up to 1% of staff.
        deduction = r_.Percent(30) ? r_.Amount(0, staff / 100) : 0;
        compensation = 0;
        salaryStaff = staff;
        salaryDirectors = directors;
        salaryThird = 0;
        value = *insured + *company + *others - *deduction;
        if (type == 2) note = "13º salário";
        if (type == 10) note = "Diferença de dissídio coletivo";
        break;
      }
      case 3:
      case 4: {
        // Type 3 uses tax 2631 while type 4 keeps 2100. Both withhold 11% of a service amount
        // between 100000 and 5000000 cents.
        if (type == 3) tax = 2631;
        otherCompany = r_.Between(1, 10);
        company = r_.Amount(100000, 5000000) * 11 / 100;
        others = 0;
        deduction = 0;
        compensation = 0;
        value = *company;
        unit = nullptr;
        note = type == 3 ? "Retenção de 11% sobre nota fiscal de serviços" : "Retenção sobre serviços recebidos";
        break;
      }
      case 9: {
        // In 10% of complements the form is 1: an amount of 100..999 cents with the kBelowLimit
        // note and no forecast.
        form = r_.Percent(10) ? 1 : 0;
        company = form == 1 ? r_.Amount(100, 999) : r_.Amount(5000, 500000);
        others = 0;
        deduction = 0;
        compensation = 0;
        value = *company;
        note = form == 1 ? kBelowLimit : "Complemento de competência anterior";
        break;
      }
      case 5:
      case 6: {
        // Types 5 and 6 use variation 2. For the 13th salary, the remuneration is 90% to 100% of
        // the payroll.
        variation = 2;
        remuneration = type == 6 ? e.payroll * r_.Between(90, 100) / 100 : e.payroll;
        contributionSalary = remuneration;
        contribution = *remuneration * 9 / 100;
        deduction = 0;
        value = *contribution;
        if (type == 6) note = "13º salário - parte dos segurados";
        break;
      }
      default: {  // 7, 8: self-employed third parties
        // Self-employed vouchers use tax 1007, name a third party and charge 11% of the drawn
        // remuneration.
        tax = 1007;
        third = ThirdParty();
        remuneration = r_.Amount(100000, 1000000);
        contributionSalary = remuneration;
        contribution = *remuneration * 11 / 100;
        deduction = 0;
        value = *contribution;
        unit = nullptr;
        break;
      }
    }
    const Situation situation = Decide(form, start, due, value);
    const std::int64_t debitKey = ++key;
    // Head binds the common columns up to SITUACAODEBITO. The binds that follow must keep the list
    // order from OBSERVDEBITO on.
    Head(debit, c.code, debitKey, e.code, tax, variation, start, MonthEnd(month), due, value, form, situation);
    debit.Text(note).Int(type).Int(third).Text(unit).Int(otherCompany);
    debit.Money(insured).Money(company).Int(entities).Money(others).Money(deduction);
    // The same compensation fills both VALORCOMPENSACAOMOBRA and VALORCOMPENSACAO.
    debit.Money(compensation).Money(compensation);
    debit.Money(salaryStaff).Money(salaryDirectors).Money(salaryThird);
    debit.Money(remuneration).Money(contributionSalary).Money(contribution);
    // The correction rate is 0, so a social-security forecast always has a zero correction.
    BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 0));
    debit.Run();
    // The credits reuse the key just written to the debit.
    Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
  });
}

}  // namespace host::generate
