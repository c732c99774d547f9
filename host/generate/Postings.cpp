/*
 * For each payment table, every credit row with a payment date becomes one accounting posting that
 * debits the liability account and credits 11201. The postings are then split into two cost-centre
 * lines each. CHAVEORIGEM is the prefix plus the debit key padded to ten digits and SEQ padded to
 * five, so debit 42, SEQ 1 in CREDITOFEDERAL becomes CF000000004200001.
 */
#include "Postings.h"

#include <fmt/format.h>

namespace host {

namespace {

// Per payment table: where the payments are read and how the resulting postings are labelled and
// booked.
struct Kind {
  const char* credits;  // payment table
  const char* key;      // its debit key column
  const char* prefix;   // first two characters of CHAVEORIGEM
  int origin;           // option of the process that brings the posting
  const char* account;  // liability the payment settles
  int history;
};

// Values are pasted into the SQL text, so each must stay a plain identifier, number or quoted-safe
// literal.
constexpr Kind kKinds[] = {
    {"CREDITOFEDERAL", "CHAVEDEBITOFED", "CF", 1, "21301", 10},
    {"CREDITOESTADUAL", "CHAVEDEBITOEST", "CE", 2, "21310", 12},
    {"CREDITOMUNICIPAL", "CHAVEDEBITOMUN", "CM", 3, "21320", 13},
    {"CREDITOGPS", "CHAVEDEBITOGPS", "CG", 0, "21402", 11},
    {"CREDITOFOLHA", "CHAVEDEBITOFOLHA", "CP", 4, "21401", 14},
};

}  // namespace

// Runs after every credit table is written. A missing CODIGOESTAB posts under establishment 1.
void GeneratePostings(Database& db) {
  for (const auto& k : kKinds) {
    db.Exec(fmt::format(
        "insert into NH_LCTOCTB_SIM (CODIGOEMPRESA, CODIGOESTAB, ORIGEM, CHAVEORIGEM, SEQ, DATALCTOCTB, CONTACTBDEB, "
        "CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, COMPLHIST, INFORMAR) "
        "select CODIGOEMPRESA, coalesce(CODIGOESTAB, 1), {origin}, '{prefix}' || printf('%010d%05d', {key}, SEQ), 1, "
        "date(DATAPAGAMENTO), '{account}', '11201', VALORCREDITO, {history}, 'Débito ' || {key}, 2 "
        "from {credits} where DATAPAGAMENTO is not null",
        fmt::arg("origin", k.origin), fmt::arg("prefix", k.prefix), fmt::arg("key", k.key),
        fmt::arg("account", k.account), fmt::arg("history", k.history), fmt::arg("credits", k.credits)));
  }
  db.Exec(
      "insert into NH_LCTOGER_SIM (CODIGOEMPRESA, CHAVEORIGEM, SEQ, SEQGER, CODIGOCENTROCUSTO, NATURLCTOCTB, "
      "VALORLCTOGER) "
      "select CODIGOEMPRESA, CHAVEORIGEM, SEQ, 1, '01.00' || (cast(substr(CHAVEORIGEM, 3, 10) as integer) % 3 + 1), "
      "1, VALORLCTOCTB from NH_LCTOCTB_SIM "
      "union all select CODIGOEMPRESA, CHAVEORIGEM, SEQ, 2, '09.000', 2, VALORLCTOCTB from NH_LCTOCTB_SIM");
}

}  // namespace host
