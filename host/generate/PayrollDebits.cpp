// What is owed on and to the staff: FGTS deposits with the amounts declared per employee (DEBITOFGTSFUNC), and the
// payroll debits (DEBITOFOLHA), with vouchers accumulated into the month's pay.
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Calendar.h"
#include "Generator.h"

namespace host::generate {

// FGTS and the amounts declared per employee.

void Generator::Fgts() {
  // Bound by Head (eleven columns), then note, base and the four forecast columns.
  Insert debit(Handle(), "DEBITOFGTS",
               {"CODIGOEMPRESA", "CHAVEDEBITOFGTS", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO", "SITUACAODEBITO", "OBSERVDEBITO",
                "BASECALCULO", "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
  Insert credit = CreditInsert("CREDITOFGTS", "CHAVEDEBITOFGTS", CreditShape::Standard);
  Insert declared(Handle(), "DEBITOFGTSFUNC",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOFUNCCONTR", "DATALCTOCTR", "VALORDEVIDO", "VALORADICDEVIDO",
                   "CHAVEDEBITOFGTS"});
  std::int64_t key = 0;
  // One employee's declared amounts: due is 8% of salary, and additional is nonzero only for a
  // dismissal.
  struct Deposit {
    Cents due;
    Cents additional;
  };
  std::vector<Deposit> deposits;
  // 8% of each salary; now and then the additional deposit of a dismissal.
  const auto declare = [&](const Estab& e) {
    // Refills deposits in step with e.staff, so writeDeclared can index both with the same i. It
    // must therefore run for the same establishment just before.
    deposits.clear();
    for (const Employee& w : e.staff) {
      // The dismissal deposit applies when Below(200) is 0: salary × Between(20, 200) / 100 × 40 /
      // 100. A salary of 300,000 cents at factor 100 gives 120,000 cents, and its 8% due is
      // 24,000.
      const Cents additional = r_.Below(200) == 0 ? w.salary * r_.Between(20, 200) / 100 * 40 / 100 : 0;
      deposits.push_back({w.salary * 8 / 100, additional});
    }
  };
  // Writes one row per employee for the month, with CHAVEDEBITOFGTS set to gathered or left NULL
  // when it is empty.
  const auto writeDeclared = [&](const Estab& e, int month, std::optional<std::int64_t> gathered) {
    const int company = CompanyOf(e).code;
    for (std::size_t i = 0; i < e.staff.size(); ++i) {
      declared.Int(company)
          .Int(e.code)
          .Int(e.staff[i].code)
          .Date(MonthStart(month))
          .Money(deposits[i].due)
          .Money(deposits[i].additional)
          .Int(gathered)
          .Run();
    }
  };

  // Competences up to November 2025 are gathered into debits; December 2025 is declared, still to be gathered.
  constexpr int kGathered = kMonths - 1;
  // Each establishment gets CountFor debits spread over the gathered months only, so the last
  // month never appears in a debit.
  for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
    const Estab& e = estabs_[ei];
    const Company& c = CompanyOf(e);
    const int count = CountFor(ei);
    int previous = -1;
    for (int j = 0; j < count; ++j) {
      const int month = SlotMonth(j, count, kGathered);
      const int start = MonthStart(month);
      const int due = DayOf(month + 1, 7);
      // When count exceeds the gathered months, several slots share a month. Only the first one
      // declares the staff; the rest become termination deposits.
      const bool monthly = month != previous;  // the month's deposit; further ones are terminations
      previous = month;
      Cents value = 0;
      Cents base = 0;
      if (monthly) {
        declare(e);
        // The monthly debit is the sum of everyone's 8% plus any dismissal additions, and its base
        // is the establishment's payroll.
        for (const Deposit& d : deposits) value += d.due + d.additional;
        base = e.payroll;
      } else {
        value = r_.Amount(5000, 500000);
        // The base is worked back from the 8% rate: 8,000 cents gives 100,000.
        base = value * 100 / 8;
      }
      const Situation situation = Decide(0, start, due, value);
      const std::int64_t debitKey = ++key;
      // Code 115 and form 0 apply to every FGTS debit.
      Head(debit, c.code, debitKey, e.code, 115, 1, start, MonthEnd(month), due, value, 0, situation);
      debit.Text(monthly ? nullptr : "FGTS rescisório").Money(base);
      BindForecast(debit, MakeForecast(r_, situation, due, value, 0));
      debit.Run();
      Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
      // Only monthly debits carry declared rows, each pointing back at the debit's key.
      if (monthly) writeDeclared(e, month, debitKey);
    }
    // Establishments with at least one debit also declare the final month, with no debit key.
    if (count > 0) {
      declare(e);
      writeDeclared(e, kGathered, std::nullopt);
    }
  }
}

// Payroll.

void Generator::Payroll() {
  // Binds its own leading columns instead of Head's: employee, posting and due dates, value, note,
  // situation, movement type, CHAVEACUM, the forecast, and last the unit code.
  Insert debit(Handle(), "DEBITOFOLHA",
               {"CODIGOEMPRESA", "CHAVEDEBITOFOLHA", "CODIGOESTAB", "CODIGOFUNCCONTR", "DATALCTOCTR", "DATAVENCIMENTO",
                "VALORDEBITO", "OBSERVDEBITO", "SITUACAODEBITO", "TIPOMOVIMENTO", "CHAVEACUM", "PREVVALORJUROS",
                "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO", "CLASSIFORGAN"});
  Insert credit = CreditInsert("CREDITOFOLHA", "CHAVEDEBITOFOLHA", CreditShape::Payroll);
  struct Movement {
    int type;
    int weight;
  };
  // Movement types with their weights for Weighted; the weights add up to 100.
  static constexpr std::array<Movement, 6> kMovements = {{{1, 60}, {3, 15}, {5, 8}, {8, 3}, {11, 8}, {4, 6}}};
  std::int64_t key = 0;
  for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
    const Estab& e = estabs_[ei];
    const Company& c = CompanyOf(e);
    const int count = CountFor(ei);
    for (int j = 0; j < count; ++j) {
      const int month = SlotMonth(j, count, kMonths);
      // Employees take turns by slot number, which requires a non-empty staff because % by zero is
      // undefined.
      const Employee& w = e.staff[static_cast<std::size_t>(j) % e.staff.size()];
      const int type = r_.Weighted(kMovements).type;
      int posted = MonthEnd(month);
      int due = DayOf(month + 1, 5);
      Cents value = 0;
      const char* note = nullptr;
      // Each movement sets its own dates and share of salary. Type 1 is 80 to 92% due on the 5th
      // of the next month. Type 3 is 40% posted on the 15th and due on the 20th. Type 5 is salary
      // × 133 / 100. Type 8 is due ten days after posting.
      switch (type) {
        case 1:
          value = w.salary * r_.Between(80, 92) / 100;
          break;
        case 3:
          posted = DayOf(month, 15);
          due = DayOf(month, 20);
          value = w.salary * 40 / 100;
          note = "Adiantamento quinzenal";
          break;
        case 5:
          posted = DayOf(month, r_.Between(1, 28));
          due = posted;
          value = w.salary * 133 / 100;
          note = "Férias";
          break;
        case 8:
          posted = DayOf(month, r_.Between(1, 28));
          due = posted + 10;
          value = w.salary * r_.Between(100, 400) / 100;
          note = "Rescisão sem justa causa";
          break;
        case 11: {
          const bool first = r_.Percent(50);
          // The two halves of type 11 fall in months 10 and 11 counted from month - month % 12,
          // each for half the salary.
          posted = first ? DayOf(month - month % 12 + 10, 30) : DayOf(month - month % 12 + 11, 20);
          due = posted;
          value = w.salary / 2;
          note = first ? "13º salário - 1ª parcela" : "13º salário - 2ª parcela";
          break;
        }
        default:  // 4: meal and transport vouchers
          posted = DayOf(month, 10);
          due = posted;
          value = r_.Amount(5000, 30000);
          break;
      }
      // Vouchers accumulated into the month's pay: paid through it.
      const bool accumulate = type == 1 && j + 1 < count && r_.Percent(5);
      Cents vouchers = 0;
      if (accumulate) {
        vouchers = r_.Amount(5000, 30000);
        value += vouchers;
      }
      const Situation situation = Decide(0, posted, due, value);
      const std::int64_t debitKey = ++key;
      // Null binds CHAVEACUM, which stays empty on the row that collects.
      debit.Int(c.code).Int(debitKey).Int(e.code).Int(w.code).Date(posted).Date(due).Money(value).Text(note);
      debit.Int(static_cast<int>(situation)).Int(type).Null();
      BindForecast(debit, MakeForecast(r_, situation, due, value, 0));
      debit.Text(UnitCode(w.unit)).Run();
      Credits(credit, CreditShape::Payroll, c.code, debitKey, e.code);
      if (accumulate) {
        const std::string text = fmt::format("Vales acumulados na folha de {}", MonthYear(month));
        // The voucher row is type 4, posted and due on the 10th, with CHAVEACUM set to debitKey.
        // It shares the pay's situation and has no forecast or credits, because it is paid through
        // the pay.
        debit.Int(c.code).Int(++key).Int(e.code).Int(w.code).Date(DayOf(month, 10)).Date(DayOf(month, 10));
        debit.Money(vouchers).Text(text).Int(static_cast<int>(situation)).Int(4).Int(debitKey);
        BindForecast(debit, std::nullopt);
        debit.Text(UnitCode(w.unit)).Run();
        // Consumes the next slot so the establishment keeps CountFor rows.
        ++j;
      }
    }
  }
}

}  // namespace host::generate
