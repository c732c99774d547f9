// Federal debits (DEBITOFEDERAL) by the company's tax regime: quarterly quotas, yearly adjustments, withheld taxes
// below the collection limit (pending or accumulated into the next month) and the invoices they were withheld on.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "Calendar.h"
#include "Generator.h"

namespace host::generate {

namespace {

// How far a debit's period reaches: a Monthly tax covers its own month. Quarterly taxes cover the
// whole quarter in three quotas. The Yearly one covers twelve months.
enum class Period { Monthly, Quarterly, Yearly };
// One row of a regime's tax table. rateBp applies to the base as base × rateBp / 10000, so a rate
// of 150 on 1,000,000 cents gives 15,000 cents.
struct FederalTax {
  int code;
  Period period;
  int dueDay;        // day of the month after the period (31: the last day)
  int rateBp;        // of the calculation base, in hundredths of a percent
  bool withheld;     // withheld at source: may fall below the collection limit
  const char* name;  // as the observations name it
  // Relative weight of this tax when a debit's tax is drawn with Weighted; each table's weights
  // add up to 100.
  int weight;
};
// Used for companies under Regime::Presumed. A code can repeat across tables with another rate or
// weight, such as 8109 at 65 here and at 165 in kReal.
constexpr std::array<FederalTax, 10> kPresumed = {{
    {2089, Period::Quarterly, 31, 120, false, "IRPJ", 8},
    {2372, Period::Quarterly, 31, 108, false, "CSLL", 8},
    {8109, Period::Monthly, 25, 65, false, "PIS", 15},
    {2172, Period::Monthly, 25, 300, false, "COFINS", 15},
    {1708, Period::Monthly, 20, 150, true, "IRRF", 15},
    {561, Period::Monthly, 20, 850, true, "IRRF", 15},
    {588, Period::Monthly, 20, 1500, true, "IRRF", 8},
    {3208, Period::Monthly, 20, 1500, true, "IRRF", 5},
    {5952, Period::Monthly, 20, 465, false, "CSRF", 8},
    {8301, Period::Monthly, 25, 100, false, "PIS", 3},
}};
constexpr std::array<FederalTax, 10> kReal = {{
    {2362, Period::Monthly, 31, 150, false, "IRPJ", 15},
    {2430, Period::Yearly, 30, 400, false, "IRPJ", 3},
    {5123, Period::Monthly, 25, 1000, false, "IPI", 15},
    {8109, Period::Monthly, 25, 165, false, "PIS", 12},
    {2172, Period::Monthly, 25, 760, false, "COFINS", 12},
    {561, Period::Monthly, 20, 850, true, "IRRF", 15},
    {1708, Period::Monthly, 20, 150, true, "IRRF", 12},
    {5952, Period::Monthly, 20, 465, false, "CSRF", 8},
    {3208, Period::Monthly, 20, 1500, true, "IRRF", 4},
    {8301, Period::Monthly, 25, 100, false, "PIS", 4},
}};
// Used for any regime other than Presumed and Real. Code 6106 carries rate 0 because its value is
// computed from its own drawn rate further down.
constexpr std::array<FederalTax, 3> kSimplified = {{
    {6106, Period::Monthly, 20, 0, false, "Simples", 60},
    {561, Period::Monthly, 20, 850, true, "IRRF", 25},
    {588, Period::Monthly, 20, 1500, true, "IRRF", 15},
}};

}  // namespace

// Invoice keys grow by one per company in invoiceKeys_, which Federal zeroes before its loop.
// NUMERONF is 1000 + 3 × key plus the Between(0, 2) value, so key 4 lands between 1012 and 1014.
// One link row is written per withheld kind, each pointing at debitKey.
void Generator::Invoice(Insert& invoice, Insert& link, std::size_t company, std::int64_t debitKey,
                        std::initializer_list<int> withheld) {
  const int code = companies_[company].code;
  const std::int64_t entry = ++invoiceKeys_[company];
  invoice.Int(code).Int(entry).Int(1000 + entry * 3 + r_.Between(0, 2)).Run();
  for (const int kind : withheld) link.Int(code).Int(entry).Int(debitKey).Int(kind).Run();
}

void Generator::Federal() {
  Insert debit(Handle(), "DEBITOFEDERAL",
               {"CODIGOEMPRESA",  "CHAVEDEBITOFED", "CODIGOESTAB",    "CODIGOIMPOSTO",     "VARIACAOIMPOSTO",
                "DATALCTOCTR",    "DATAFINAL",      "DATAVENCIMENTO", "VALORDEBITO",       "FORMADEBITO",
                "SITUACAODEBITO", "OBSERVDEBITO",   "NUMEROREF",      "BASECALCULO",       "BASECALCULOACUM",
                "ALIQUOTASF",     "NUMEROQUOTA",    "CHAVEACUM",      "INSCRFEDERAL",      "CHAVEORIGEM",
                "FORMAPAGAMENTO", "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
  Insert credit = CreditInsert("CREDITOFEDERAL", "CHAVEDEBITOFED", CreditShape::Federal);
  Insert invoice(Handle(), "LCTOFISENTRETIDO", {"CODIGOEMPRESA", "CHAVELCTOFISENTRETIDO", "NUMERONF"});
  Insert link(Handle(), "LCTOFISENTRETIDODEBITOFED",
              {"CODIGOEMPRESA", "CHAVELCTOFISENTRETIDO", "CHAVEDEBITOFED", "TIPOIMPOSTORETIDO"});
  // Invoice keys restart at zero for every company, so within a company they count from 1.
  invoiceKeys_.assign(companies_.size(), 0);
  std::int64_t key = 0;

  for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
    const Estab& e = estabs_[ei];
    const Company& c = CompanyOf(e);
    // Presumed and Real have their own tables; every other regime falls to kSimplified.
    const std::span<const FederalTax> taxes = c.regime == Regime::Presumed ? std::span<const FederalTax>(kPresumed)
                                              : c.regime == Regime::Real   ? std::span<const FederalTax>(kReal)
                                                                           : std::span<const FederalTax>(kSimplified);
    // Slot j of count lands in month j × kMonths / count; with count 5 and 12 months the debits
    // fall in months 0, 2, 4, 7 and 9.
    const int count = CountFor(ei);
    for (int j = 0; j < count; ++j) {
      const int month = SlotMonth(j, count, kMonths);
      const FederalTax& tax = r_.Weighted(taxes);
      int start = MonthStart(month);
      int end = MonthEnd(month);
      int due = DayOf(month + 1, tax.dueDay);
      int quota = 0;
      // The base scales with the company's size. The value has a 1000-cent floor: a base of 50,000
      // cents at rate 65 gives 325, which is raised to 1000.
      const Cents base = r_.Amount(500000, 20000000) * c.size;
      Cents value = std::max<Cents>(base * tax.rateBp / 10000, 1000);
      std::optional<Cents> revenue12;
      std::optional<double> rate;
      std::string note;
      // The month rounds down to its quarter's first month, and its place inside the quarter
      // becomes the quota. Month 4 gives quarter 3 and quota 2, covering months 3 to 5, due at the
      // end of month 7; the note says quarter 2. Each quota carries a third of the value.
      if (tax.period == Period::Quarterly) {
        const int quarter = month - month % 3;
        quota = month % 3 + 1;
        start = MonthStart(quarter);
        end = MonthEnd(quarter + 2);
        due = MonthEnd(quarter + 2 + quota);
        value = std::max<Cents>(value / 3, 1000);
        note = fmt::format("{} {}º trimestre {} - quota {}", tax.name, month % 12 / 3 + 1, YearOf(month), quota);
      } else if (tax.period == Period::Yearly) {
        const int january = month - month % 12;
        start = MonthStart(january);
        end = MonthEnd(january + 11);
        due = DayOf(january + 15, tax.dueDay);  // April of the next year
        note = fmt::format("Ajuste anual {}", YearOf(month));
      } else if (tax.code == 6106) {
        const int hundredths = r_.Between(400, 1120);
        rate = hundredths / 100.0;
        value = std::max<Cents>(base * hundredths / 10000, 1000);
        revenue12 = base * r_.Between(10, 12);
      }
      // CHAVEORIGEM is filled only for code 1708 when Percent(50) holds. Such debits also get an
      // invoice with withheld kind 20.
      const char* origin = tax.code == 1708 && r_.Percent(50) ? "FI-IRRFRET2006" : nullptr;

      // Withheld taxes below the collection limit: pending (FORMADEBITO 1), or accumulated into the next
      // month's debit of the same tax (FORMADEBITO 2 on the debit that collects, CHAVEACUM on the other one).
      const bool below = tax.withheld && r_.Percent(4);
      // Accumulating needs a later slot, because it consumes it. It also needs month + 1 inside
      // kMonths, because the collecting debit moves to the next month and falls due in the one
      // after.
      const bool accumulate = below && r_.Percent(50) && j + 1 < count && month + 1 < kMonths;
      int form = 0;
      Cents small = 0;
      // The collecting debit (form 2) adds the small amount to its own value and takes the next
      // month's period and due date.
      if (accumulate) {
        form = 2;
        small = r_.Amount(100, 999);
        value += small;
        note = fmt::format("Inclui {} de {} abaixo do limite", tax.name, MonthYear(month));
        start = MonthStart(month + 1);
        end = MonthEnd(month + 1);
        due = DayOf(month + 2, tax.dueDay);
      } else if (below) {
        form = 1;
        value = r_.Amount(100, 999);
        note = kBelowLimit;
      }

      // Decide must come before Credits for the same debit: it fills payments_, which Credits
      // writes out.
      const Situation situation = Decide(form, start, due, value);
      const std::int64_t debitKey = ++key;
      Head(debit, c.code, debitKey, e.code, tax.code, 1, start, end, due, value, form, situation);
      // After Head's eleven columns come note, NUMEROREF, base, BASECALCULOACUM, ALIQUOTASF,
      // quota, CHAVEACUM, INSCRFEDERAL, CHAVEORIGEM and FORMAPAGAMENTO. BindForecast binds the
      // forecast columns, and Run rejects the row unless all 25 are bound.
      debit.Text(note.empty() ? nullptr : note.c_str())
          .Null()
          .Money(base)
          .Money(revenue12)
          .Real(rate)
          .Int(quota)
          .Null()
          .Null()
          .Text(origin)
          .Null();
      BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 0));
      debit.Run();
      Credits(credit, CreditShape::Federal, c.code, debitKey, e.code);
      if (origin != nullptr) Invoice(invoice, link, e.company, debitKey, {20});
      // CSRF debits (code 5952) for which Percent(60) holds get one invoice linked under three
      // withheld kinds.
      if (tax.code == 5952 && r_.Percent(60)) Invoice(invoice, link, e.company, debitKey, {24, 25, 26});

      // The month's own below-limit debit keeps the collecting debit's situation, points CHAVEACUM
      // at it and writes no credits. Its base comes back from the rate: 500 cents at 150 gives 500
      // × 10000 / 150 = 33,333 cents.
      if (accumulate) {
        // The month below the limit, paid through the debit above.
        const std::int64_t accumulatedKey = ++key;
        const int ownDue = DayOf(month + 1, tax.dueDay);
        Head(debit, c.code, accumulatedKey, e.code, tax.code, 1, MonthStart(month), MonthEnd(month), ownDue, small, 1,
             situation);
        debit.Text(kBelowLimit)
            .Null()
            .Money(small * 10000 / tax.rateBp)
            .Null()
            .Null()
            .Int(0)
            .Int(debitKey)
            .Null()
            .Text(origin)
            .Null();
        BindForecast(debit, std::nullopt);
        debit.Run();
        if (origin != nullptr) Invoice(invoice, link, e.company, accumulatedKey, {20});
        // Skips the slot the collecting debit took, so the establishment still gets exactly count
        // debits.
        ++j;
      }
    }
  }
}

}  // namespace host::generate
