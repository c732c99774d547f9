// The generator's order of work, and what every kind of debit shares: the payment rows, the leading columns of a
// debit and the choice of its situation.
#include "Generator.h"

#include <algorithm>

#include "Calendar.h"
#include "host/Session.h"

namespace host::generate {

namespace {

// The other companies named on social-security debits (the taxes and rules come from host/data/reference.sql).
constexpr const char* kOtherCompanies = R"SQL(
INSERT INTO OUTRAEMPRESA (CODIGOOUTEMP, NOMEOUTEMP) VALUES
    ( 1, 'Construtora Horizonte Ltda'),
    ( 2, 'Serviços Gerais Alfa Ltda'),
    ( 3, 'Limpeza e Conservação Brilho Ltda'),
    ( 4, 'Vigilância Patrimonial Sentinela Ltda'),
    ( 5, 'Transportes Rota Sul Ltda'),
    ( 6, 'Manutenção Predial Prumo Ltda'),
    ( 7, 'Informática Nuvem Azul Ltda'),
    ( 8, 'Engenharia Alicerce S.A.'),
    ( 9, 'Terceirização Apoio Total Ltda'),
    (10, 'Portaria e Recepção Bem-Vindo Ltda');


)SQL";

}  // namespace

// Reference data and the other companies load first. The registers follow, filling companies_,
// estabs_ and thirdParties_ for the debit kinds. The kinds then run in a fixed order because they
// share r_ and payments_.
void Generator::Run() {
  db_.ExecFile(SourceDir() + "/host/data/reference.sql");
  db_.Exec(kOtherCompanies);
  References();
  Companies();
  Establishments();
  People();
  Federal();
  State();
  Municipal();
  Union();
  SocialSecurity();
  Fgts();
  Payroll();
}

// Writes one row per entry of payments_, with SEQ numbered from 1. It relies on Decide having just
// run for the same debit, and binds in the column order CreditInsert gives the same shape.
void Generator::Credits(Insert& ins, CreditShape shape, int company, std::int64_t key, int estab) {
  int seq = 0;
  for (const Payment& p : payments_) {
    ins.Int(company).Int(key).Int(++seq).Int(estab).Date(p.date).Date(p.date).Money(p.principal);
    if (shape == CreditShape::Payroll) {
      // DATABAIXA is the payment date, moved one day later when Percent(20) holds, and never past
      // kAsOf.
      ins.Text(p.partial ? "Parcial" : nullptr).Date(std::min(p.date + (r_.Percent(20) ? 1 : 0), kAsOf));
    } else {
      ins.Money(p.fine).Money(p.interest).Text(p.partial ? "Parcial" : p.fine > 0 ? "Pago com atraso" : nullptr);
      if (shape == CreditShape::Federal) {
        // The credit kind comes from a value under 100: below 85 gives 1, 85 to 94 gives 0, 95 to
        // 97 gives 4, and 98 or 99 gives 3.
        const std::uint32_t kind = r_.Below(100);
        ins.Int(kind < 85 ? 1 : kind < 95 ? 0 : kind < 98 ? 4 : 3);
      }
    }
    ins.Run();
  }
}

// Standard falls through to the common list: the shared columns plus fine, interest and note,
// without the federal credit kind.
Insert Generator::CreditInsert(const char* table, const char* key, CreditShape shape) {
  switch (shape) {
    case CreditShape::Federal:
      return Insert(Handle(), table,
                    {"CODIGOEMPRESA", key, "SEQ", "CODIGOESTAB", "DATALCTOCTR", "DATAPAGAMENTO", "VALORCREDITO",
                     "VALORMULTA", "VALORJUROS", "OBSERVCREDITO", "TIPOCREDITO"});
    case CreditShape::Payroll:
      return Insert(Handle(), table,
                    {"CODIGOEMPRESA", key, "SEQ", "CODIGOESTAB", "DATALCTOCTR", "DATAPAGAMENTO", "VALORCREDITO",
                     "OBSERVCREDITO", "DATABAIXA"});
    case CreditShape::Standard:
      break;
  }
  return Insert(Handle(), table,
                {"CODIGOEMPRESA", key, "SEQ", "CODIGOESTAB", "DATALCTOCTR", "DATAPAGAMENTO", "VALORCREDITO",
                 "VALORMULTA", "VALORJUROS", "OBSERVCREDITO"});
}

// Binds eleven columns, from CODIGOEMPRESA through SITUACAODEBITO, so callers continue binding at
// OBSERVDEBITO or the table's next column.
void Generator::Head(Insert& ins, int company, std::int64_t key, int estab, int tax, int variation, int start, int end,
                     int due, Cents value, int form, Situation situation, int dueSeconds) {
  ins.Int(company).Int(key).Int(estab).Int(tax).Int(variation).Date(start).Date(end);
  if (dueSeconds != 0) {
    ins.DateTime(due, dueSeconds);
  } else {
    ins.Date(due);
  }
  ins.Money(value).Int(form).Int(static_cast<int>(situation));
}

// Emptying payments_ for form 1 keeps the next Credits call from writing the previous debit's
// payments under this one.
Situation Generator::Decide(int form, int start, int due, Cents value) {
  if (form == 1) {
    payments_.clear();
    return Situation::Open;
  }
  return Settle(r_, start, due, value, payments_);
}

}  // namespace host::generate
