// Fine, interest and monetary correction of a union debit on a union voucher: computed by the host calculator
// (kinds 1 "FEDERAL", 2 "INSS", 3 "GRCS"), typed in by the user (kind 4) or none (0), with the failure mark -1
// that the vouchers print as "Erro".
#pragma once

#include <string>
#include <string_view>

#include "host/PrintFrameLib.h"
#include "host/Rtl.h"

namespace vouchers::core {

// pCalcularMultaJuros as a whole number; empty, non-numeric or outside 0 to 4 reads as 0 (nothing computed).
int LerTipoCalculo(std::string_view texto);

// The issue date (pDataEmissao), the limit date of the fine and interest. When the host computes them it must be a
// date: an empty or invalid text raises EConvertError (a zero date would store forecasts dated 30/12/1899);
// otherwise such a text reads as the zero date.
host::rtl::TDateTime LerDataEmissao(std::string_view texto, bool obrigatoria);

// What the calculator needs of a registered union debit (DEBITOSINDICAL).
struct DebitoSindical {
  int codigoEmpresa = 0;
  int codigoEstab = 0;
  int codigoImposto = 0;
  int variacaoImposto = 0;
  host::rtl::TDateTime dataVencimento;
  double valorDebito = 0.0;
  int chaveDebito = 0;
};

struct Acrescimos {
  double multa = 0.0;
  double juros = 0.0;
  double correcao = 0.0;
};

// An amount the calculator could not give.
inline constexpr double kFalhaCalculo = -1.0;

// The amounts of a union voucher run, kept from debit to debit.
class TBlocoMultaSindical {
public:
  // `tipo` as LerTipoCalculo reads it; kind 4 starts from the typed-in amounts, every other kind from 0.
  TBlocoMultaSindical(int tipo, Acrescimos informados);

  int Tipo() const noexcept { return tipo_; }
  bool CalculaNoHost() const noexcept { return tipo_ >= 1 && tipo_ <= 3; }

  // Kinds 1 to 3: feeds the shared calculator (fetched anew for every call) with the debit, the limit date and the
  // kind, then reads fine, interest and correction and, with `gravarPrevisao`, stores them as the debit's forecast
  // (no transaction step: the host stores through its service path). A failed read or store marks all three
  // kFalhaCalculo and lists its message (kind 0) on the report; a setter's failure passes to the caller. Other
  // kinds leave the amounts as they stand.
  void Calcular(const DebitoSindical& debito, host::rtl::TDateTime dataLimite, bool gravarPrevisao,
                host::printframe::TnrwReport& report);

  // The run's amounts: a voucher reads them after Calcular and may reset a failure mark (TextoAcrescimo).
  Acrescimos& Valores() noexcept { return valores_; }
  // Fine, interest and correction all carry the failure mark.
  bool Falhou() const noexcept;
  // Fine plus interest plus correction; a failed calculation counts 0.
  double Soma() const noexcept;

private:
  int tipo_;
  Acrescimos valores_;
};

// One amount as the voucher prints it: the failure mark prints "Erro" and the amount counts 0 from then on; any
// other amount prints "#,##0.00".
std::string TextoAcrescimo(double& valor);

}  // namespace vouchers::core
