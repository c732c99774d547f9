// Shared services of the host: dataset emptying, inscription, phone and CEP formats, establishment captions, period
// descriptions, currency values and the bank collection code helpers.
#pragma once

#include <string>
#include <string_view>

#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace host::servicecore {

using rtl::TDateTime;
using uicore::TnClientDataSet;
using uicore::TnTipoInscrFederal;

HOST_API void EmptyDataSetCDS(TnClientDataSet& dataset);

// CPF "000.000.000-00", CNPJ "00.000.000/0000-00" (letters of an alphanumeric CNPJ kept), CEI "00.000.00000/00";
// digits left-padded with zeros; a text with more digits than the mask, or none, and the kind Outro are returned
// unchanged. withKind prefixes "CPF: ", "CNPJ: " or "CEI: ".
HOST_API std::string FormatarInscrFederal(TnTipoInscrFederal kind, std::string_view inscription, bool withKind);
// Caption of the main dataset's current establishment: CODIGOESTAB "0000" + " - " + NOMEESTAB (APELIDOESTAB when
// the dataset has no NOMEESTAB column); the name alone without withCode; "" for an empty dataset.
HOST_API std::string CriarTextoItemEstab(TnClientDataSet& dataset, bool withCode);
// "mm/yyyy" for a whole calendar month, "dd/mm/yyyy" for one day (or a zero end), else "dd/mm/yyyy a dd/mm/yyyy".
HOST_API std::string FormatarDescDataDebitosNCtr(TDateTime from, TDateTime to);
// "(DD) NNNN-NNNN" / "(DD) NNNNN-NNNN" from the digits of both texts (leading zeros of the area code dropped);
// "NNNN-NNNN" alone when there is no area code; numbers of other lengths as their digits; fallback when the number
// has no digits.
HOST_API std::string FormatarFone(std::string_view ddd, std::string_view number, std::string_view fallback);
// CEP "00000-000" from a text of eight digits; any other text is returned unchanged.
HOST_API std::string FormatarCEP(std::string_view cep);
// Value of a currency on the first day of a month; raises when the host has none.
HOST_API double PegarValorMoeda(int currency, TDateTime monthStart);
// Digitable line of a 44-digit collection code: "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE": bank and
// currency with the first 5 free-field digits, the next 10, the last 10 (each field closed by its modulo-10 digit),
// the general check digit, then factor and amount. EConvertError unless exactly 44 digits.
HOST_API std::string LinhaDigitavel(std::string_view code44);
// General check digit (modulo 11, weights 2 to 9 from the right; 0, 10 and 11 give 1) of a 43-digit code; any
// non-empty run of digits is accepted, anything else raises EConvertError. The flag changes nothing.
HOST_API std::string M11CodigoBarra(std::string_view code43, bool flag);

}  // namespace host::servicecore
