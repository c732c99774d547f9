// Scale data for the posting process.
#pragma once

#include "host/Database.h"

namespace host {

// Fills NH_LCTOCTB_SIM and NH_LCTOGER_SIM from the payments already generated: for every payment of a federal,
// state, municipal, social-security or payroll debit, one posting (the liability of its kind debited, the bank
// credited, the payment's principal, on the payment date, history by kind, INFORMAR 2) keyed by the two letters
// of the kind, the debit key in ten digits and the payment number in five; and under each posting a cost-centre
// split: the debit to one of three centres by the debit key, the credit to 09.000. Runs in the caller's
// transaction.
void GeneratePostings(Database& db);

}  // namespace host
