// Group-break engine of the lists (TnQuebra): headings when groups open, totals when they close, found by peeking at
// the next row of the sorted dataset. The rules are stated with the class in DataCoreLib.h.
#include <utility>

#include "data/ExactSum.h"
#include "host/DataCoreLib.h"

namespace host::datacore {

struct TnQuebra::Nivel {
  std::string nome;
  uicore::TField* campo = nullptr;
  TTituloQuebra titulo;
  bool aberto = false;
  std::string legenda;  // caption of the open group's total
  std::vector<exactsum::Total> totais;
  int quantidade = 0;
};

TnQuebra::TnQuebra() = default;
TnQuebra::~TnQuebra() = default;

void TnQuebra::Vincular(const uicore::TField* campo) {
  if (campo == nullptr) throw rtl::EDatabaseError("Quebra: campo não informado.");
  if (dataSet_ == nullptr) {
    dataSet_ = &campo->DataSet();
  } else if (dataSet_ != &campo->DataSet()) {
    throw rtl::EDatabaseError("Quebra: o campo '" + campo->FieldName() + "' é de outro conjunto de dados.");
  }
}

void TnQuebra::AddTotalizador(uicore::TField* campo) {
  Vincular(campo);
  totalizadores_.push_back(campo);
  for (Nivel& n : niveis_) n.totais.resize(totalizadores_.size());
}

void TnQuebra::AddQuebra(std::string_view nome, uicore::TField* campo, TTituloQuebra titulo, TnAcaoQuebra, int, bool) {
  Vincular(campo);
  Nivel& n = niveis_.emplace_back();
  n.nome = nome;
  n.campo = campo;
  n.titulo = std::move(titulo);
  n.totais.resize(totalizadores_.size());
}

void TnQuebra::SetFieldQuebraPagina(uicore::TField* campo) {
  if (campo != nullptr) Vincular(campo);
  quebraPagina_ = campo;
}

void TnQuebra::IniciarBloco() {
  for (Nivel& n : niveis_) {
    if (n.aberto) continue;
    std::string legenda = n.titulo ? n.titulo() : std::string();
    n.aberto = true;
    n.legenda = rtl::Trim(legenda).empty() ? n.nome : legenda;
    n.quantidade = 0;
    for (auto& t : n.totais) t = exactsum::Total();
    if (OnCabecalhoQuebra) OnCabecalhoQuebra(legenda);
  }
}

void TnQuebra::FinalizarBloco() {
  // Each totaliser's value is read and made ready once, then added to every open level.
  for (std::size_t i = 0; i < totalizadores_.size(); ++i) {
    const exactsum::Amount valor(totalizadores_[i]->AsFloat());
    for (Nivel& n : niveis_) {
      if (n.aberto) n.totais[i].Add(valor);
    }
  }
  for (Nivel& n : niveis_) {
    if (n.aberto) ++n.quantidade;
  }
  if (niveis_.empty()) return;

  // The outermost level whose key changes at the next row; every level from there inwards closes.
  const auto proxima = dataSet_->PeekNext();
  std::size_t fecha = 0;
  if (proxima) {
    fecha = niveis_.size();
    for (std::size_t i = 0; i < niveis_.size(); ++i) {
      if (!proxima->Same(niveis_[i].campo->Index())) {
        fecha = i;
        break;
      }
    }
  }
  // The page ends at this boundary when the page-break level or an outer one closes.
  bool quebraPagina = false;
  if (proxima && quebraPagina_ != nullptr) {
    for (std::size_t i = fecha; i < niveis_.size(); ++i) {
      if (niveis_[i].campo->Index() == quebraPagina_->Index()) quebraPagina = true;
    }
  }

  for (std::size_t i = niveis_.size(); i-- > fecha;) {
    Nivel& n = niveis_[i];
    if (!n.aberto) continue;
    uicore::TnDoubleArray totais;
    totais.reserve(n.totais.size());
    for (const auto& t : n.totais) totais.push_back(t.Value());
    n.aberto = false;
    if (OnTotalQuebra) OnTotalQuebra(n.legenda, quebraPagina && i == fecha, totais, n.quantidade);
  }
}

}  // namespace host::datacore
