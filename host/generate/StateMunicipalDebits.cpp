// State (ICMS) and municipal (ISS, ISS withheld, property tax in instalments) debits; some open municipal ones
// re-issued with fine, interest and correction.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "Calendar.h"
#include "Generator.h"

namespace host::generate {

// One ICMS debit per slot. Regular debits (85%) use tax 46 and fall due on the 20th of the next
// month; the others use tax 63 and fall due on the 9th.
void Generator::State() {
  Insert debit(Handle(), "DEBITOESTADUAL",
               {"CODIGOEMPRESA", "CHAVEDEBITOEST", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO", "SITUACAODEBITO", "OBSERVDEBITO",
                "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
  Insert credit = CreditInsert("CREDITOESTADUAL", "CHAVEDEBITOEST", CreditShape::Standard);
  std::int64_t key = 0;
  EachSlot(kMonths, [&](const Estab& e, const Company& c, const int month) {
    const bool regular = r_.Percent(85);
    const int start = MonthStart(month);
    const int due = DayOf(month + 1, regular ? 20 : 9);
    const int form = r_.Percent(2) ? 1 : 0;
    // The form is 1 in 2% of debits, worth 100..999 cents. Otherwise the value is 50000..2000000
    // cents times the company size.
    const Cents value = form == 1 ? r_.Amount(100, 999) : r_.Amount(50000, 2000000) * c.size;
    const Situation situation = Decide(form, start, due, value);
    // A note is written only for a below-limit debit or for 5% of open ones.
    const char* note = form == 1                                       ? kBelowLimit
                       : situation == Situation::Open && r_.Percent(5) ? "Aguardando deferimento do parcelamento"
                                                                       : nullptr;
    const std::int64_t debitKey = ++key;
    Head(debit, c.code, debitKey, e.code, regular ? 46 : 63, 1, start, MonthEnd(month), due, value, form, situation);
    debit.Text(note);
    // State forecasts use no correction.
    BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 0));
    debit.Run();
    Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
  });
}

// Municipal.

void Generator::Municipal() {
  Insert debit(Handle(), "DEBITOMUNICIPAL",
               {"CODIGOEMPRESA", "CHAVEDEBITOMUN", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO", "SITUACAODEBITO", "OBSERVDEBITO",
                "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
  Insert credit = CreditInsert("CREDITOMUNICIPAL", "CHAVEDEBITOMUN", CreditShape::Standard);
  std::int64_t key = 0;
  EachSlot(kMonths, [&](const Estab& e, const Company& c, const int month) {
    const std::uint32_t roll = r_.Below(100);
    // The roll gives ISS 9001 at 60%, withheld ISS 9002 at 30% and property tax 9003 at 10%.
    const int tax = roll < 60 ? 9001 : roll < 90 ? 9002 : 9003;
    int start = MonthStart(month);
    int end = MonthEnd(month);
    int due = DayOf(month + 1, 10);
    std::string note;
    Cents value = r_.Amount(5000, 300000) * c.size;
    if (tax == 9003) {
      // Property tax of the year, in instalments due on the 15th from February to November.
      const int january = month - month % 12;
      start = MonthStart(january);
      end = MonthEnd(january + 11);
      // The instalment is month % 12 clamped to 1..10. January and February slots both give
      // instalment 1, due on 15 February. November and December slots both give 10, due in
      // November.
      due = DayOf(january + std::clamp(month % 12, 1, 10), 15);
      note = fmt::format("IPTU {} - parcela {}", YearOf(month), std::clamp(month % 12, 1, 10));
    } else if (tax == 9002) {
      note = fmt::format("ISS retido - NF {}", r_.Between(100, 99999));
    }
    // Property tax is never below-limit; for the other taxes the form is 1 in 2% of debits, and
    // the amount and note are replaced.
    const int form = tax != 9003 && r_.Percent(2) ? 1 : 0;
    if (form == 1) {
      value = r_.Amount(100, 999);
      note = kBelowLimit;
    }
    const Situation situation = Decide(form, start, due, value);
    // Municipal forecasts use a correction of 40 bp per started month.
    auto forecast = form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 40);
    int dueSeconds = 0;
    // Re-issue applies only to open, ordinary ISS debits at least 30 days past due, picked at 5%.
    // Example: 100000 issued 45 days late gets interest 2000, half the fine (14850 / 2 = 7425) and
    // correction 800, making 110225. The situation keeps the value decided before.
    if (situation == Situation::Open && form == 0 && tax != 9003 && due + 30 <= kAsOf && r_.Percent(5)) {
      // Re-issued by the municipal voucher: amount with fine, interest and correction, due at the issue date
      // and time of day.
      const int issued = std::min(due + r_.Between(10, 120), kAsOf);
      const int days = issued - due;
      const Forecast f{LateInterest(value, days), LateFine(value, days) / 2, value * 40 * (1 + days / 30) / 10000,
                       issued};
      value += f.interest + f.fine + f.correction;
      due = issued;
      // The time of day is from 8:00:00 to 17:59:59, in seconds.
      dueSeconds = r_.Between(8 * 3600, 18 * 3600 - 1);
      forecast = f;
      note = "Reemitida com multa e juros";
    }
    const std::int64_t debitKey = ++key;
    Head(debit, c.code, debitKey, e.code, tax, 1, start, end, due, value, form, situation, dueSeconds);
    // An empty note binds null. The c_str pointer stays valid because note lives until after Run.
    debit.Text(note.empty() ? nullptr : note.c_str());
    BindForecast(debit, forecast);
    debit.Run();
    Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
  });
}

}  // namespace host::generate
