// HandoverReceipt: the receipts an accounting office hands its clients with their payment vouchers. Every federal,
// state and municipal debit of the period becomes an item (optionally net of what was paid), each establishment
// gets up to six free items typed on the screen, and every establishment and copy gets a receipt: its header
// (name, inscription, address, telephone, optionally the office's logo), the items in one or two columns padded
// with blank lines to a fixed count, and a closing band; two receipts share a page.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HandoverCore/Handover.h"
#include "host/DataCoreLib.h"
#include "support/Query.h"

namespace plugins::HandoverReceipt {

using host::datacore::DataSetPtr;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::uicore::TField;
using host::uicore::TnClientDataSet;

class THandoverReceipt final : public handovercore::THandoverDll {
public:
  explicit THandoverReceipt(TnrwReport& report);
  ~THandoverReceipt() override;

  std::string Versao() override;
  void ImprimirInterno() override;

private:
  // After section 1 (by the engine at a page start, or by the run for a page's second receipt): the receipt
  // heading and the column heading.
  void DoAdd(TnrwReport& Sender, int Section);
  void MontarSQL();
  void ImpressaoLogoEmpresa();
  // Loads the header values of an establishment; prints section 1 when the flag is set.
  void ImpressaoCabecalho(int _ACodigoEmpresa, int _ACodigoEstab, bool _AFlagImprimeCab);
  // Makes the header's values from its query's row (all empty without one) into FCabecalho.
  void ValoresCabecalho(TnClientDataSet& cab);
  // Empties the right column's item values (a left item waiting at the end of a receipt).
  void LimparColunaDireita();
  void CriarItens();
  // The items of the establishment at hand in curEstabs, in the order of ixIndice, in place of the last one's.
  void CarregarItens();
  // The next item, the first of the next establishment after the last of one; Eof after the last of all.
  void ProximoItem();
  void ImprimirItens(int itens);
  // The report variables of one item column: pDesc, pVal, pCont and pVcto followed by the column's suffix (none
  // for the one column, "2" for the left one of two and "4" for the right one).
  struct VariaveisColuna {
    explicit VariaveisColuna(const std::string& sufixo)
        : desc("pDesc" + sufixo), val("pVal" + sufixo), cont("pCont" + sufixo), vcto("pVcto" + sufixo) {}
    handovercore::VariavelRelatorio desc, val, cont, vcto;
  };
  // The item values of the current item in its column.
  void ValoresItem(VariaveisColuna& coluna, bool limparVencimento);
  void FinalizarImpressao();
  // The description of a debit's item: its tax, " - " and its period, cut to the item's width. The debits of a
  // period repeat a few taxes and periods, so each description is built once and kept (up to kDescricoesGuardadas).
  const std::string& DescricaoItem(const TField& imposto, const TField& lancamento, const TField& final);

  // The columns of the item dataset, found once when it is created.
  struct CamposItem {
    TField* empresa = nullptr;
    TField* estab = nullptr;
    TField* seq = nullptr;
    TField* desc = nullptr;
    TField* quant = nullptr;
    TField* vcto = nullptr;
    TField* compet = nullptr;
    TField* valor = nullptr;
  };
  // The descriptions built so far, by tax and period.
  struct ChaveDescricao {
    std::string imposto;
    double lancamento = 0;
    double final = 0;
    bool operator==(const ChaveDescricao&) const = default;
  };
  struct HashDescricao {
    std::size_t operator()(const ChaveDescricao& chave) const noexcept;
  };
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  std::string FTipoImpressao;
  std::string FSQL;
  std::string FSQLEstab;  // FSQL restricted to one establishment
  int FCopias = 0;
  int FQuantCopias = 1;
  int FColuna = 0;
  support::ReusableQuery curEmpresa;
  std::optional<std::pair<int, int>> FCabecalhoCarregado;  // the company and establishment curEmpresa holds
  // The header of that establishment: the report parameters it writes, in order, and the telephone label.
  struct Cabecalho {
    std::vector<std::pair<std::string, std::string>> valores;
    bool telefoneVisivel = false;
  };
  Cabecalho FCabecalho;
  DataSetPtr curEstabs;               // the establishments with debits, with the count of their debits
  support::ReusableQuery curImposto;  // the debits of one establishment
  std::vector<std::string> FOutros;   // the free items typed on the screen
  bool FListarValorLiquido = false;
  std::unique_ptr<TnClientDataSet> FItens;  // the items, in the order of ixIndice
  CamposItem FCampos;
  std::unordered_map<ChaveDescricao, std::string, HashDescricao> FDescricoes;
};

}  // namespace plugins::HandoverReceipt
