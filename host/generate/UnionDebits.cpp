// Union contributions (DEBITOSINDICAL): 1 employer (on the capital), 2 employees (on the payroll), 3 self-employed
// third parties.
#include <algorithm>
#include <cstdint>

#include "Calendar.h"
#include "Generator.h"

namespace host::generate {

// One DEBITOSINDICAL row per slot: employer 40%, employees 45%, third parties 15%. The binds after
// Head follow the column list, with null for the columns a type does not use.
void Generator::Union() {
  Insert debit(
      Handle(), "DEBITOSINDICAL",
      {"CODIGOEMPRESA", "CHAVEDEBITOSIND", "CODIGOESTAB",    "CODIGOIMPOSTO",     "VARIACAOIMPOSTO", "DATALCTOCTR",
       "DATAFINAL",     "DATAVENCIMENTO",  "VALORDEBITO",    "FORMADEBITO",       "SITUACAODEBITO",  "TIPODEBITO",
       "CODIGOSIND",    "CODIGOTERC",      "CAPITALEMPRESA", "RESULTEMPRESA",     "CAPITALESTAB",    "RESULTESTAB",
       "BASECONTRIB",   "FUNCCONTRIB",     "TOTALREM",       "TOTALFUNC",         "FUNCNAOCONTRIB",  "VALORREAL",
       "VALORINDEVIDO", "PREVVALORJUROS",  "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
  Insert credit = CreditInsert("CREDITOSINDICAL", "CHAVEDEBITOSIND", CreditShape::Standard);
  std::int64_t key = 0;
  EachSlot(kMonths, [&](const Estab& e, const Company& c, const int month) {
    const std::uint32_t roll = r_.Below(100);
    const int type = roll < 40 ? 1 : roll < 85 ? 2 : 3;
    const int start = MonthStart(month);
    // Employee contributions fall due at the end of the next month; the other two types at the end
    // of their own month.
    const int due = type == 2 ? MonthEnd(month + 1) : MonthEnd(month);
    const std::int64_t debitKey = ++key;
    Cents value = 0;
    if (type == 1) {
      const Cents capital = r_.Amount(5000000, 50000000) * c.size;
      const Cents share = capital * r_.Between(20, 100) / 100;
      // The share is 20% to 100% of the capital, and the value is 0.48% of it, at least 100 cents:
      // a share of 10000000 gives 48000. The five amounts fill CAPITALEMPRESA through BASECONTRIB
      // in order.
      value = std::max<Cents>(share * 48 / 10000, 100);
      const Situation situation = Decide(0, start, due, value);
      Head(debit, c.code, debitKey, e.code, 7001, 1, start, MonthEnd(month), due, value, 0, situation);
      debit.Int(1).Int(UnionOf(e)).Null();
      debit.Money(capital).Money(capital * 72 / 10000).Money(share).Money(value).Money(share);
      debit.Null().Null().Null().Null();
      debit.Money(value).Money(0);
      BindForecast(debit, MakeForecast(r_, situation, due, value, 40));
      debit.Run();
    } else if (type == 2) {
      const int total = static_cast<int>(e.staff.size());
      // Up to a third of the staff do not contribute. The remuneration is the contributors'
      // fraction of the payroll: 7 of 9 on 3000000 gives 2333333, and the value is a thirtieth,
      // 77777. Staff is never empty, so the division is defined.
      const int notContributing = r_.Between(0, total / 3);
      const int contributing = std::max(1, total - notContributing);
      const Cents remuneration = e.payroll * contributing / total;
      value = std::max<Cents>(remuneration / 30, 100);
      const int form = r_.Percent(2) ? 1 : 0;
      if (form == 1) value = r_.Amount(100, 999);
      const Situation situation = Decide(form, start, due, value);
      Head(debit, c.code, debitKey, e.code, 7002, 1, start, MonthEnd(month), due, value, form, situation);
      debit.Int(2).Int(UnionOf(e)).Null();
      debit.Null().Null().Null().Null().Null();
      // These fill FUNCCONTRIB, TOTALREM, TOTALFUNC and FUNCNAOCONTRIB.
      debit.Int(contributing).Money(remuneration).Int(total).Int(total - contributing);
      debit.Money(value).Money(0);
      BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 40));
      debit.Run();
    } else {
      // A self-employed base of 200000..800000 cents pays 3% and is bound as BASECONTRIB.
      const Cents base = r_.Amount(200000, 800000);
      value = base * 3 / 100;
      const Situation situation = Decide(0, start, due, value);
      Head(debit, c.code, debitKey, e.code, 7003, 1, start, MonthEnd(month), due, value, 0, situation);
      debit.Int(3).Int(UnionOf(e)).Int(ThirdParty());
      debit.Null().Null().Null().Null().Money(base);
      debit.Null().Null().Null().Null();
      debit.Money(value).Money(0);
      BindForecast(debit, MakeForecast(r_, situation, due, value, 40));
      debit.Run();
    }
    // Every type gets credits under its debit key.
    Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
  });
}

}  // namespace host::generate
