/*
 * Sets the voucher's printed title and its eleven box captions from the run's tax group and model.
 * It reads them through the unidade_ reference at the moment Gerar is called, so the owner must
 * fill unidade_ first. The title comes from the group table below, and the captions come from one
 * of two federal caption arrays. Caption 9 is replaced by the local juros text for every group
 * except the simple-national one. Gerar returns true in every case.
 */
#include "OrigemDebitoFederal.h"

#include <array>
#include <string_view>
#include <utility>

#include "FederalCore/TextosFederais.h"

namespace plugins::KeyedNationalVoucher {

namespace federal = plugins::federal;

namespace {

// Caption 9 of the other groups, as this form writes it.
constexpr std::string_view kCaptionJurosEncargos = "VALOR DOS JUROS E/OU ENCARGOS DL - 1.025/69";

// Titles by tax group; every other group (1.04, 1.09, 1.10, 1.12, 1.92, ...) prints without a title.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTitulos{{
    {"1.01", federal::kTituloIRPJ},
    {"1.02", federal::kTituloIRRF},
    {"1.03", federal::kTituloIPI},
    {"1.05", federal::kTituloCSLL},
    {"1.06", federal::kTituloPIS},
    {"1.07", federal::kTituloCOFINS},
    {"1.11", federal::kTituloCSRF},
    {"1.13", federal::kTituloContribPrevid},
    {federal::kGrupoSimples, federal::kTituloSimples},
    {"1.99", federal::kTituloDARF},
}};

}  // namespace

bool TnOrigemDebitoFederal::Gerar() {
  std::string_view titulo;
  // The whole table is scanned, and a group that is not listed keeps an empty title; for example,
  // "1.04" prints with no title.
  for (const auto& [grupo, texto] : kTitulos) {
    if (grupo == unidade_.CodigoGrupo) titulo = texto;
  }
  // The pre-printed form has the simple-national title printed on it.
  if (unidade_.EhSimples && unidade_.ModeloGuia == 2) titulo = {};
  SetTituloDARF(titulo);

  const auto& captions = unidade_.EhSimples ? federal::kCaptionsSimples : federal::kCaptionsDARF;
  SetTextoAcimaTitulo(unidade_.EhSimples ? federal::kTextoAcimaTituloSimples : federal::kTextoAcimaTituloDARF);
  SetCaptionValor1(captions[0]);
  SetCaptionValor2(captions[1]);
  SetCaptionValor3(captions[2]);
  SetCaptionValor4(captions[3]);
  SetCaptionValor5(captions[4]);
  SetCaptionValor6(captions[5]);
  SetCaptionValor7(captions[6]);
  SetCaptionValor8(captions[7]);
  // Only the simple-national group keeps the array's own caption 9.
  SetCaptionValor9(unidade_.EhSimples ? captions[8] : kCaptionJurosEncargos);
  SetCaptionValor10(captions[9]);
  SetCaptionValor11(captions[10]);
  return true;
}

}  // namespace plugins::KeyedNationalVoucher
