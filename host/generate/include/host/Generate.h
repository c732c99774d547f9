// Scale data for benchmarks: a large, realistic set of companies, registers, debits and payments written into a
// database that already holds the schema. Host only: plug-ins never include this header.
#pragma once

#include <cstdint>

#include "host/Database.h"

namespace host {

struct ScaleOptions {
  int establishments = 1000;   // spread over establishments / 10 companies (at least one)
  int debitsPerKind = 100000;  // rows of each debit table, spread over the establishments
  std::uint64_t seed = 1;      // the same seed and sizes give the same data
};

// Fills `db` (schema loaded, tables empty) with:
// - registers: companies (head office 1 plus branches, CNPJs with valid check digits), establishments with their
//   payroll settings, partners, organisational units, employees, municipalities, street types, activities,
//   unions, third parties, other companies, processing groups, charts of accounts and posting histories;
// - the tax groups and taxes, first-quota due dates, the monthly Selic, currency and correction series, the
//   IRRF minimum, the fine and interest rules and the simplified-regime options;
// - `debitsPerKind` debits in each of DEBITOFEDERAL, DEBITOESTADUAL, DEBITOMUNICIPAL, DEBITOSINDICAL (types 1-3),
//   DEBITOGPS (company, employee and third-party types), DEBITOFGTS and DEBITOFOLHA, with competences from
//   January 2023 to December 2025, open (no payment), partly paid (payments below the debit) or settled
//   (payments adding up to the debit); some below the collection limit (FORMADEBITO 1), some accumulated into
//   another debit (CHAVEACUM, paid through that debit); the FGTS amounts declared per employee
//   (DEBITOFGTSFUNC), gathered into the month's FGTS debit, December 2025 still to be gathered.
// Payments are dated on or before 31/12/2025; debits due later are open. Debit keys are unique per table over all
// companies. Everything is written in one transaction, with the journal and disk syncs off while it runs (both
// restored afterwards): if it fails, the database is left in an undefined state and should be discarded.
// Raises rtl::Exception when the sizes are out of range (establishments 1 to 1000000, debits 0 to 100000000).
void GenerateScaleData(Database& db, const ScaleOptions& o);

}  // namespace host
