// The detail blocks of registered debits, one table per debit kind: the establishment debit ledger prints them all,
// the ledger of third parties' debits prints the employees' social-security block.
#pragma once

#include "LedgerCore/DetailLine.h"
#include "support/LedgerKind.h"

namespace ledgers::core::debitos {

TabelaDetalhe Federal();              // kind 1, five lines
TabelaDetalhe EstadualMunicipal();    // kinds 2 and 3, four lines
TabelaDetalhe SindicalEmpresa();      // kind 4, six lines
TabelaDetalhe SindicalFuncionario();  // kind 6, six lines
TabelaDetalhe SindicalTerceiro();     // kind 7, five lines
TabelaDetalhe GPSEmpresa();           // kind 5, seven lines and the extra line of section 15
TabelaDetalhe GPSFuncionario();       // kind 8, five lines
TabelaDetalhe FGTS();                 // kind 9, four lines
TabelaDetalhe Folha();                // kind 10, three lines

// The block of a kind.
TabelaDetalhe DoTipo(support::Kind kind);

}  // namespace ledgers::core::debitos
