// The tax groups of the federal voucher origin: the group table, and the voucher rows and captions of each group.
#include "OrigemDebitoFederal.h"
#include "Textos.h"
#include "host/PrintFrameLib.h"
#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace plugins::NationalTaxVoucher {

namespace rtl = host::rtl;
namespace uicore = host::uicore;
namespace servicecore = host::servicecore;
namespace campos = federal::campos;
using rtl::Variant;

namespace {

// Formats an amount with the shared voucher format; LerValor reads these texts back when box 10
// sums the boxes of a row.
std::string Valor(double v) { return rtl::FormatFloat(kFormatoValor, v); }

// Keeps only the ASCII digits, so "12.345/0001-90" and "12345000190" compare equal; a text with no
// digits gives "".
std::string Digitos(std::string_view texto) {
  std::string out;
  for (const char c : texto) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

constexpr std::string_view kFormatoReceita = "0000";

// Last day of the quarter of a date.
TDateTime FimDoTrimestre(TDateTime data) {
  // Rounds the month up to the last month of its quarter: May (5) gives 7 / 3 * 3 = 6, so 30 June;
  // March (3) gives 5 / 3 * 3 = 3.
  const int mes = (rtl::MonthOf(data) + 2) / 3 * 3;
  return rtl::EndOfTheMonth(rtl::EncodeDate(rtl::YearOf(data), mes, 1));
}

}  // namespace

// Codes 1.04, 1.09 and 1.99 share the OUTROS rows and captions, and 1.13 has OUTROS rows with its
// own captions; 1.08 has no row, so Grupo gives null for it.
std::span<const TnOrigemDebitoFederal::TGrupo> TnOrigemDebitoFederal::Grupos() {
  using T = TnOrigemDebitoFederal;
  // Static storage, so the span returned stays valid after the call.
  static constexpr TGrupo grupos[] = {
      {"1.01", &T::FormatarIRPJ, &T::ConfigurarCaptionsIRPJ, "21", true},
      {"1.02", &T::FormatarIRRF, &T::ConfigurarCaptionsIRRF, "20", true},
      {"1.03", &T::FormatarIPI, &T::ConfigurarCaptionsIPI, "", false},
      {"1.04", &T::FormatarOUTROS, &T::ConfigurarCaptionsOUTROS, "", false},
      {"1.05", &T::FormatarCSLL, &T::ConfigurarCaptionsCSLL, "26", false},
      {"1.06", &T::FormatarPIS, &T::ConfigurarCaptionsPIS, "24", false},
      {"1.07", &T::FormatarCOFINS, &T::ConfigurarCaptionsCOFINS, "25", false},
      {"1.09", &T::FormatarOUTROS, &T::ConfigurarCaptionsOUTROS, "", false},
      {"1.10", &T::FormatarRetPatAfetacao, &T::ConfigurarCaptionsRetPatAfetacao, "", false},
      {"1.11", &T::FormatarCSRF, &T::ConfigurarCaptionsCSRF, "24;25;26", true},
      {"1.12", &T::FormatarCOSIRF, &T::ConfigurarCaptionsCOSIRF, "29", true},
      {"1.13", &T::FormatarOUTROS, &T::ConfigurarCaptionsContribPrevid, "", false},
      {"1.91", &T::FormatarSIMPLES, &T::ConfigurarCaptionsSIMPLES, "", false},
      {"1.92", &T::FormatarRefisPaes, &T::ConfigurarCaptionsRefisPaes, "28", false},
      {"1.99", &T::FormatarOUTROS, &T::ConfigurarCaptionsOUTROS, "", false},
  };
  return grupos;
}

// What a group's row formatter does beyond the model (the OUTROS vouchers).
struct TnOrigemDebitoFederal::TFormatacao {
  bool notas = false;             // mode 1: the debit's invoices in TEXTOCOMPL1
  bool observacaoDebito = false;  // mode 1: the debit's observation after the fixed one
  bool trimestral = false;        // quarter end, instalment interest, total from the principal box
  bool copiasOcultas = false;     // hidden copies of the code and the due date
  bool simples = false;           // simplified regime boxes and texts
  bool empreendimento = false;    // the development (RET) is the payer
  bool ordemVencimento = false;   // due date as the last key of the walk
};

// Each group's formatter only picks flags for Formatar; the defaults, all false, give the plain
// OUTROS voucher.
void TnOrigemDebitoFederal::FormatarOUTROS() { Formatar({}); }
void TnOrigemDebitoFederal::FormatarCOFINS() { Formatar({.notas = true}); }
void TnOrigemDebitoFederal::FormatarIRRF() { Formatar({.notas = true, .observacaoDebito = true}); }
void TnOrigemDebitoFederal::FormatarPIS() { Formatar({.notas = true, .observacaoDebito = true}); }
void TnOrigemDebitoFederal::FormatarCSRF() { Formatar({.notas = true, .observacaoDebito = true}); }
void TnOrigemDebitoFederal::FormatarRefisPaes() { Formatar({.notas = true, .observacaoDebito = true}); }
void TnOrigemDebitoFederal::FormatarCOSIRF() {
  // COSIRF is the only group that sets ordemVencimento.
  Formatar({.notas = true, .observacaoDebito = true, .ordemVencimento = true});
}
void TnOrigemDebitoFederal::FormatarIRPJ() { Formatar({.notas = true, .trimestral = true}); }
void TnOrigemDebitoFederal::FormatarCSLL() { Formatar({.notas = true, .trimestral = true}); }
void TnOrigemDebitoFederal::FormatarIPI() { Formatar({.copiasOcultas = true}); }
void TnOrigemDebitoFederal::FormatarSIMPLES() { Formatar({.simples = true}); }
void TnOrigemDebitoFederal::FormatarRetPatAfetacao() { Formatar({.empreendimento = true}); }

// Reads the current row of curDados and the company of curEstab, so it must run while both sit on
// the debit; the four values fill the placeholders of kMsgDebitoSemSaldo in order: key, company,
// tax code and due date.
std::string TnOrigemDebitoFederal::DescreverDebitoSemSaldo() {
  auto& d = *curDados;
  return rtl::Format(kMsgDebitoSemSaldo, {d.FieldByName("CHAVEDEBITOFED").AsString(),
                                          support::FormatarCodigo(curEstab->FieldByName("CODIGOEMPRESA").AsInteger()),
                                          d.FieldByName("CODIGOIMPOSTO").AsString(),
                                          support::FormatarData(d.FieldByName("DATAVENCIMENTO"))});
}

// One voucher row per debit of the establishment that the DCTFWeb rules let through.
void TnOrigemDebitoFederal::Formatar(const TFormatacao& f) {
  // The walk starts at the first debit and leaves curDados at Eof.
  auto& d = *curDados;
  auto& e = *curEstab;
  // One row is appended here for each debit that gets a voucher.
  auto& v = VoucherDataSet();
  auto set = [&v](std::string_view campo, std::string_view texto) { v.FieldByName(campo).SetAsString(texto); };

  // COSIRF: debits of one period and code in due-date order; the run's order is restored afterwards.
  const std::string ordemAnterior = d.GetIndexFieldNames();
  // Restores the index when the walk ends, even when an exception leaves the loop, and only when
  // this group changed it.
  support::ScopeExit restaurarOrdem([&d, &ordemAnterior, ativa = f.ordemVencimento] {
    if (ativa) d.SetIndexFieldNames(ordemAnterior);
  });
  // The due date goes after the run's keys, so it orders only debits that tie on them.
  if (f.ordemVencimento) d.SetIndexFieldNames(ordemAnterior + ";DataVencimento");

  for (d.First(); !d.Eof(); d.Next()) {
    // The || stops early, so DebitoPermitido never runs for a debit outside the keys of the
    // screen.
    if (!DebitoSelecionado() || !DebitoPermitido()) continue;
    // Net of its credits a debit may be paid already: nothing to pay, so no voucher; the run lists it.
    if (FListarValorLiquido && uicore::RoundValor(d.FieldByName("VALORDEBITO").AsFloat(), 2) <= 0) {
      // The value is rounded to cents before the test, so a remainder of 0.004 counts as covered,
      // and the debit gets a notice instead of a row.
      debitosSemSaldo_.push_back(DescreverDebitoSemSaldo());
      continue;
    }
    std::string cnpj;
    // For RET the debit's own inscription, formatted as a CNPJ, names the payer in box 3 and finds
    // the development's name for box 1.
    if (f.empreendimento) {
      cnpj = servicecore::FormatarInscrFederal(uicore::TnTipoInscrFederal::CNPJ,
                                               d.FieldByName("INSCRFEDERAL").AsString(), false);
    }
    const int tipoInscr = e.FieldByName("TIPOINSCR").AsInteger();
    const TDateTime dataFinal = d.FieldByName("DATAFINAL").AsDateTime();
    const TDateTime vencimento = d.FieldByName("DATAVENCIMENTO").AsDateTime();
    const double valorDebito = d.FieldByName("VALORDEBITO").AsFloat();

    // Every set below writes into this new row until Post.
    v.Append();
    if (f.empreendimento) {
      set(campos::kValor1Nome, BuscarNomeEmpreendimento(cnpj));
      set(campos::kValor1Telefone, "");
    } else {
      set(campos::kValor1Nome, e.FieldByName("NOMEESTAB").AsString());
      set(campos::kValor1Telefone, host::printframe::FormatarDddFone(e.FieldByName("DDDFONE").AsString(),
                                                                     e.FieldByName("NUMEROFONE").AsString(), true));
    }
    // Only quarterly groups whose DCTF period is 6 show the quarter end: a period ending
    // 29/02/2024 shows 31/03/2024; any other period keeps DATAFINAL.
    const bool trimestral = f.trimestral && d.FieldByName("PERIODOAPURACAODCTF").AsInteger() == 6;
    set(campos::kValor2, rtl::DateToStr(trimestral ? FimDoTrimestre(dataFinal) : dataFinal));
    set(campos::kValor3, f.empreendimento ? cnpj : RetornarInscr(tipoInscr, FInscrFederal));
    set(campos::kTipoInscr, rtl::IntToStr(tipoInscr));
    set(campos::kInscrFederal, FInscrFederal);
    // The revenue code as the form has it, in four digits: 588 is "0588".
    const std::string codigoReceita = rtl::FormatFloat(kFormatoReceita, d.FieldByName("CODIGOIMPOSTO").AsInteger());
    set(campos::kValor4, codigoReceita);
    // IPI keeps hidden copies of the revenue code here and of the due date below, besides boxes 4
    // and 6.
    if (f.copiasOcultas) set(campos::kCodigoImposto, codigoReceita);
    // The simplified regime uses boxes 5 and 6 for the accumulated base and the rate instead of
    // the reference and the due date.
    if (f.simples) {
      set(campos::kValor5, Valor(d.FieldByName("BASECALCULOACUM").AsFloat()));
      set(campos::kValor6, Valor(d.FieldByName("ALIQUOTASF").AsFloat()));
    } else {
      set(campos::kValor5, d.FieldByName("NUMEROREF").AsString());
      set(campos::kValor6, rtl::DateToStr(vencimento));
    }
    if (f.copiasOcultas) set(campos::kDataVencimento, rtl::DateToStr(vencimento));
    set(campos::kValor7, Valor(valorDebito));
    if (f.trimestral) {
      const int quota = d.FieldByName("NUMEROQUOTA").AsInteger();
      // Only the second and third quotas get instalment interest in box 9; the quota number has no
      // effect for non-quarterly groups.
      if (quota == 2 || quota == 3) set(campos::kValor9, JurosQuota());
    }
    // Quarterly groups pass the debit's due date, every other group a zero date.
    CarregarMultaJuros(f.trimestral ? vencimento : TDateTime{});
    // Quarterly groups take the principal from box 7 as it reads after the fine and interest are
    // loaded. Box 10 is principal + box 8 + box 9, where "Erro" or an empty box counts as 0:
    // 100,00 + 2,50 + 1,00 gives 103,50.
    const double principal = f.trimestral ? LerValor(v.FieldByName(campos::kValor7).AsString()) : valorDebito;
    set(campos::kValor10, Valor(principal + LerValor(v.FieldByName(campos::kValor8).AsString()) +
                                LerValor(v.FieldByName(campos::kValor9).AsString())));
    set(campos::kObservacao, f.simples ? std::string(kDomicilioTributario) + e.FieldByName("NOMEMUNIC").AsString()
                                       : std::string(kObservacaoDARF));
    // Mode 1 fills the complementary texts, 2 empties them, and 3 puts the report's
    // pObservacaoOutro in text 0; any other value keeps what was set above.
    switch (unidade_.ImpObservacoes) {
      case 1: {
        if (f.observacaoDebito) {
          set(campos::kObservacao, std::string(kObservacaoDARF) + std::string(kCRLF) + std::string(kCRLF) +
                                       d.FieldByName("OBSERVDEBITO").AsString());
        }
        const double base = d.FieldByName("BASECALCULO").AsFloat();
        if (base > 0) set(campos::kTextoCompl0, std::string(kBaseCalculo) + Valor(base));
        if (f.simples) {
          set(campos::kTextoCompl1, rtl::DateToStr(ValidoAteDataBase() ? ValidoAte(vencimento) : vencimento));
        } else {
          set(campos::kTextoCompl1, f.notas ? MontarNFsDebito(d.FieldByName("CHAVEDEBITOFED").AsInteger()) : "");
          // Text 2 holds the date only when ConfigurarCaptionsIPI gave text 2 its "valid until"
          // caption, under the same mode and base-date test.
          if (ValidoAteDataBase()) set(campos::kTextoCompl2, rtl::DateToStr(ValidoAte(vencimento)));
        }
        break;
      }
      case 2:
        set(campos::kTextoCompl0, "");
        set(campos::kTextoCompl1, "");
        set(campos::kTextoCompl2, "");
        break;
      case 3: {
        // With no parameter list, text 0 is left empty.
        auto* params = GetnpqPowerParam();
        set(campos::kTextoCompl0, params ? params->GetValues("pObservacaoOutro") : std::string());
        set(campos::kTextoCompl1, "");
        set(campos::kTextoCompl2, "");
        break;
      }
      default:
        break;
    }
    // RET rows get no establishment code.
    if (!f.empreendimento) v.FieldByName(campos::kCodigoEstab).SetAsInteger(FCodigoEstab);
    v.Post();
  }
}

// Interest of the second and third quotas: 1 % plus the monthly values of the tax's currency from the second month
// after the period to the month before the due date. A missing value is listed and the box reads "Erro".
std::string TnOrigemDebitoFederal::JurosQuota() {
  auto& d = *curDados;
  // The rate starts at 1 % and gains one currency value per month walked; the catch sets it to 0,
  // which the function returns as "Erro".
  double taxa = 1;
  try {
    // Example: period end 31/03/2024 and due date 30/06/2024 walk from 01/05 to 01/05, one month;
    // a value of 0,8 gives a rate of 1,8, so a debit of 1000,00 yields 18,00.
    TDateTime mes = rtl::StartOfTheMonth(rtl::IncMonth(d.FieldByName("DATAFINAL").AsDateTime(), 2));
    const TDateTime ultimo = rtl::StartOfTheMonth(rtl::IncMonth(d.FieldByName("DATAVENCIMENTO").AsDateTime(), -1));
    const int moeda = d.FieldByName("CODIGOMOEDA").AsInteger();
    // This is mes <= ultimo, so the month before the due date is included; when the due date is
    // within two months of the period end, no month is added and the rate stays 1.
    while (!(ultimo < mes)) {
      taxa += servicecore::PegarValorMoeda(moeda, mes);
      mes = rtl::IncMonth(mes, 1);
    }
  } catch (const rtl::Exception& e) {
    taxa = 0;
    if (auto* report = GetReport()) report->MsgMensagem(0, e.Message());
  }
  if (taxa == 0) return "Erro";
  return Valor(uicore::RoundValor(d.FieldByName("VALORDEBITO").AsFloat() * taxa / 100, 2));
}

std::string TnOrigemDebitoFederal::MontarNFsDebito(int chave) {
  std::string texto = MontarNFs(chave);
  // The "NFs: " prefix is added only when at least one number was found, so a debit without
  // invoices gets an empty text.
  if (!texto.empty()) texto = std::string(kNFs) + texto;
  // Texts of 68 characters or more become their first 64 characters plus "...", 67 in all; 67 or
  // fewer stay whole.
  if (rtl::Length(texto) > 67) texto = rtl::Copy(texto, 1, 64) + "...";
  return texto;
}

// The invoice numbers of one debit, "123,456,789", taken from the invoices loaded for the establishment.
std::string TnOrigemDebitoFederal::MontarNFs(int chave) {
  std::string lista;
  // With no invoices loaded, every debit gets an empty list.
  if (!curNotas) return lista;
  // The filter stays on after the return; each call sets it afresh for its key.
  curNotas->SetFilter("ChaveDebitoFed = " + uicore::ValorParaFiltro(Variant(chave)));
  curNotas->SetFiltered(true);
  for (curNotas->First(); !curNotas->Eof(); curNotas->Next()) {
    // Each number is preceded by a comma, and substr(1) drops the first one; numbers come in the
    // dataset's order.
    lista.append(",").append(rtl::IntToStr(curNotas->Fields(ixNumeroNF).AsInteger()));
  }
  return lista.empty() ? lista : lista.substr(1);
}

// The development's name by its CNPJ, compared by digits (the register may hold it formatted or not).
std::string TnOrigemDebitoFederal::BuscarNomeEmpreendimento(const std::string& cnpj) {
  // With no developments loaded, box 1 stays empty.
  if (!curEmpreend) return {};
  const std::string procurado = Digitos(cnpj);
  // A linear walk in which the first match wins; no match leaves box 1 empty.
  for (curEmpreend->First(); !curEmpreend->Eof(); curEmpreend->Next()) {
    if (Digitos(curEmpreend->FieldByName("CNPJINCIMOB").AsString()) == procurado) {
      return curEmpreend->FieldByName("INCIMOB").AsString();
    }
  }
  return {};
}

// ---------------------------------------------------------------------------------------------------------------
// Captions. The IPI set is the base of every form but the simplified regime's.

// The captions of boxes 1 to 11, in box order.
void TnOrigemDebitoFederal::DefinirCaptionsValor(const std::string_view (&captions)[11]) {
  using host::ledgercore::TnOrigemDARF;
  // Indexed by box, so captions[i] goes to box i + 1.
  static constexpr void (TnOrigemDARF::*setters[11])(std::string_view) = {
      &TnOrigemDARF::SetCaptionValor1,  &TnOrigemDARF::SetCaptionValor2, &TnOrigemDARF::SetCaptionValor3,
      &TnOrigemDARF::SetCaptionValor4,  &TnOrigemDARF::SetCaptionValor5, &TnOrigemDARF::SetCaptionValor6,
      &TnOrigemDARF::SetCaptionValor7,  &TnOrigemDARF::SetCaptionValor8, &TnOrigemDARF::SetCaptionValor9,
      &TnOrigemDARF::SetCaptionValor10, &TnOrigemDARF::SetCaptionValor11};
  for (std::size_t i = 0; i < 11; ++i) (this->*setters[i])(captions[i]);
}

// Every group but the simplified regime calls this first and then replaces only the title.
void TnOrigemDebitoFederal::ConfigurarCaptionsIPI() {
  DefinirCaptionsValor(kCaptionsDARF);
  SetTituloDARF(federal::kTituloIPI);
  SetTextoAcimaTitulo(kTextoAcimaTituloDARF);
  SetTituloTextoCompl(kTituloTextoCompl);
  SetTextoCompl0("");
  SetTextoCompl1("");
  // The caption sits over text 2, the box Formatar fills with the validity date under the same
  // test.
  SetTextoCompl2(unidade_.ImpObservacoes == 1 && ValidoAteDataBase() ? kValidoAte : "");
}

void TnOrigemDebitoFederal::ConfigurarCaptionsIRPJ() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloIRPJ);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsIRRF() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloIRRF);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsOUTROS() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloDARF);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsCSLL() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloCSLL);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsPIS() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloPIS);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsCOFINS() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloCOFINS);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsRetPatAfetacao() {
  ConfigurarCaptionsIPI();
  SetTituloDARF("DARF - RET / Patrimônio de Afetação");
}
void TnOrigemDebitoFederal::ConfigurarCaptionsCSRF() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloCSRF);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsCOSIRF() {
  ConfigurarCaptionsIPI();
  SetTituloDARF("DARF - COSIRF");
}
void TnOrigemDebitoFederal::ConfigurarCaptionsContribPrevid() {
  ConfigurarCaptionsIPI();
  SetTituloDARF(federal::kTituloContribPrevid);
}
void TnOrigemDebitoFederal::ConfigurarCaptionsRefisPaes() {
  ConfigurarCaptionsIPI();
  SetTituloDARF("DARF - Refis / Paes");
}

void TnOrigemDebitoFederal::ConfigurarCaptionsSIMPLES() {
  DefinirCaptionsValor(kCaptionsSimples);
  // Model 2 prints no title.
  SetTituloDARF(unidade_.ModeloGuia == 2 ? "" : federal::kTituloSimples);
  SetTextoAcimaTitulo(kTextoAcimaTituloSimples);
  SetTituloTextoCompl("");
  SetTextoCompl0("");
  // In the simplified regime text 2 holds a fixed caption, so the validity caption moves to text
  // 1, matching where Formatar writes the date.
  SetTextoCompl2(kNaoReceberComRasuras);
  SetTextoCompl1(unidade_.ImpObservacoes == 1 && ValidoAteDataBase() ? kValidoAte : "");
}

}  // namespace plugins::NationalTaxVoucher
