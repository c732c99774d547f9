/*
 * Declares each debit kind's detail block as a constexpr array of lines built with the column
 * builders. Columns repeated across kinds are named once at the top. DoTipo picks the block for a
 * kind, and the DetailLine writer prints it for each row. Blocks run from three to eight lines.
 * All lines print in section 11 except the last line of the company GPS block, which uses section
 * 15.
 */
#include "LedgerCore/DebitLines.h"

namespace ledgers::core::debitos {

namespace {

using namespace colunas;
using support::Kind;

constexpr Coluna NumeroDebito = Texto("Número Débito:", "CHAVEDEBITO");
constexpr Coluna Descricao = Texto("Descrição:", "DESCRIMPOSTO");
constexpr Coluna GrupoImposto = Texto("Grupo Imposto:", "CODIGOGRUPOIMPOSTO");
constexpr Coluna PeriodoInicial = Data("Período Inicial:", "DATALCTOCTR");
constexpr Coluna PeriodoFinal = Data("Período Final:", "DATAFINAL");
constexpr Coluna Vencimento = Data("Vencimento:", "DATAVENCIMENTO");
constexpr Coluna ValorDebito = Valor("Valor Débito:", "VALORDEBITO");
// Situation is read as an integer and turned into text by the situation table, so code 2 prints
// "Pagamento Parcial".
constexpr Coluna Situacao = Codigo("Situação:", "SITUACAODEBITO", TabelaCodigo::SituacaoDebito);
constexpr Coluna Observacao = Texto("Observação:", "OBSERVDEBITO");
// The GPS type's text depends on the FormaTipoGPS in the options the writer is given, not on this
// column.
constexpr Coluna TipoGPS = Codigo("Tipo GPS", "TIPOGPS", TabelaCodigo::TipoGPS);

// Five lines. The quota code 1 to 3 becomes "1ª Quota" to "3ª Quota", and any other code prints
// empty.
constexpr Linha kFederal[] = {
    {11, {NumeroDebito, Valor("Alíquota:", "ALIQUOTASF"), PeriodoInicial}},
    {11, {Imposto("Imposto/Variação:"), Valor("Base Cálculo:", "BASECALCULO"), PeriodoFinal}},
    {11, {Descricao, Valor("Base Cálculo Acum.:", "BASECALCULOACUM"), Vencimento}},
    {11, {GrupoImposto, ValorDebito, Texto("Número Referência:", "NUMEROREF")}},
    {11, {Codigo("Número Quota:", "NUMEROQUOTA", TabelaCodigo::NumeroQuota), Situacao, Observacao}},
};

// State and municipal debits share this block. The debit form sits in column 2 but is forced to
// the text alignment instead of column 2's amount alignment.
constexpr Linha kEstadualMunicipal[] = {
    {11,
     {NumeroDebito, Alinhada(Codigo("Forma Débito:", "FORMADEBITO", TabelaCodigo::FormaDebito), Alinhamento::Texto),
      PeriodoInicial}},
    {11, {Imposto("Imposto/Variação:"), ValorDebito, PeriodoFinal}},
    {11, {Descricao, Vazia(), Data("Data Vencimento:", "DATAVENCIMENTO")}},
    {11, {GrupoImposto, Situacao, Observacao}},
};

// The first lines of the union blocks: 1 to 3 in all three, 4 in those of employees and of third parties.
constexpr Linha kSindical1{11, {NumeroDebito, Valor("Valor Real:", "VALORREAL"), PeriodoInicial}};
// These shared lines keep the same captions in all three union blocks, so changing one changes
// every union kind.
constexpr Linha kSindical2{11, {Imposto("Imposto/Variação:"), Valor("Valor Indevido:", "VALORINDEVIDO"), PeriodoFinal}};
constexpr Linha kSindical3{11, {Descricao, ValorDebito, Vencimento}};
constexpr Linha kSindical4{11, {GrupoImposto, Situacao, Texto("Sindicato:", "NOMESIND")}};

constexpr Linha kSindicalEmpresa[] = {
    kSindical1,
    kSindical2,
    kSindical3,
    {11, {GrupoImposto, Situacao, Valor("Base Contribuição:", "BASECONTRIB")}},
    {11,
     {Valor("Capital Empresa:", "CAPITALEMPRESA"), Valor("Capital Filial:", "CAPITALESTAB"),
      Texto("Sindicato:", "NOMESIND")}},
    {11, {Valor("Resultado Empresa:", "RESULTEMPRESA"), Valor("Resultado Filial:", "RESULTESTAB"), Vazia()}},
};

// Head counts are read as text, not amounts, so they print without the "#,##0.00" format.
constexpr Linha kSindicalFuncionario[] = {
    kSindical1,
    kSindical2,
    kSindical3,
    kSindical4,
    {11,
     {Texto("Total Funcionários:", "TOTALFUNC"), Texto("Func. Contribuem:", "FUNCCONTRIB"),
      Texto("Func. não Contribuem:", "FUNCNAOCONTRIB")}},
    {11, {Valor("Total Remuneração:", "TOTALREM"), Vazia(), Vazia()}},
};

// Five lines: the four shared ones and the third party's name.
constexpr Linha kSindicalTerceiro[] = {
    kSindical1, kSindical2, kSindical3, kSindical4, {11, {Texto("Terceiro:", "NOMETERC"), Vazia(), Vazia()}},
};

// The third-parties code TERCEIROS prints with the amount pattern. The extra line sets only columns 1 and 3 and
// touches no label: column 2 keeps what line 7 wrote.
constexpr Linha kGPSEmpresa[] = {
    {11, {NumeroDebito, Valor("Valor Terceiro:", "VALORTERCEIRO"), PeriodoInicial}},
    {11, {ImpostoBarra("Imposto/Variação:"), Valor("Valor Dedução:", "VALORDEDUCAO"), PeriodoFinal}},
    {11, {Descricao, Valor("Valor Comp. Mão Obra:", "VALORCOMPENSACAOMOBRA"), Vencimento}},
    {11, {GrupoImposto, Valor("Valor Compensação:", "VALORCOMPENSACAO"), ValorDebito}},
    {11, {Valor("Valor Segurado:", "VALORSEGURADO"), Valor("Valor Sal.Contr.Func.:", "VALORSALCONTRIBFUNC"), Situacao}},
    {11,
     {Valor("Valor Empresa:", "VALOREMPRESA"), Valor("Valor Sal.Contr.Dir.:", "VALORSALCONTRIBDIR"),
      Texto("Organograma:", "DESCRORGAN")}},
    {11, {Valor("Código Terceiros:", "TERCEIROS"), Valor("Valor Sal.Contr.Ter.:", "VALORSALCONTRIBTERC"), Observacao}},
    {15,
     {Alinhada(Texto("Outra Empresa:", "NOMEOUTEMP"), Alinhamento::Intocado), NaoDefinida(),
      Alinhada(TipoGPS, Alinhamento::Intocado)}},
};

// Like the company GPS block, the tax prints with a bare slash. The GPS type leads the last line,
// with the debit amount in column 2.
constexpr Linha kGPSFuncionario[] = {
    {11, {NumeroDebito, Valor("Valor Remuneração:", "VALORREMUNERACAO"), PeriodoInicial}},
    {11, {ImpostoBarra("Imposto/Variação:"), Valor("Valor Salário Contr.:", "VALORSALCONTRIB"), PeriodoFinal}},
    {11, {Descricao, Valor("Valor Contribuição:", "VALORCONTRIB"), Vencimento}},
    {11, {GrupoImposto, Valor("Valor Dedução:", "VALORDEDUCAO"), Observacao}},
    {11, {TipoGPS, ValorDebito, Situacao}},
};

constexpr Linha kFGTS[] = {
    {11, {NumeroDebito, Valor("Base Cálculo:", "BASECALCULO"), PeriodoInicial}},
    {11, {Imposto("Imposto/Variação:"), ValorDebito, PeriodoFinal}},
    {11, {Descricao, Situacao, Vencimento}},
    {11, {GrupoImposto, Vazia(), Observacao}},
};

// Three lines; the observation stands alone on the last one.
constexpr Linha kFolha[] = {
    {11, {NumeroDebito, ValorDebito, Vencimento}},
    {11,
     {Codigo("Tipo Movimento:", "TIPOMOVIMENTO", TabelaCodigo::TipoMovimento), Situacao,
      Texto("Funcionário:", "NOMEFUNC")}},
    {11, {Observacao, Vazia(), Vazia()}},
};

}  // namespace

TabelaDetalhe Federal() { return kFederal; }
TabelaDetalhe EstadualMunicipal() { return kEstadualMunicipal; }
TabelaDetalhe SindicalEmpresa() { return kSindicalEmpresa; }
TabelaDetalhe SindicalFuncionario() { return kSindicalFuncionario; }
TabelaDetalhe SindicalTerceiro() { return kSindicalTerceiro; }
TabelaDetalhe GPSEmpresa() { return kGPSEmpresa; }
TabelaDetalhe GPSFuncionario() { return kGPSFuncionario; }
TabelaDetalhe FGTS() { return kFGTS; }
TabelaDetalhe Folha() { return kFolha; }

// Every Kind has its own block except Estadual and Municipal, which share one.
TabelaDetalhe DoTipo(Kind kind) {
  switch (kind) {
    case Kind::Federal:
      return Federal();
    case Kind::Estadual:
    case Kind::Municipal:
      return EstadualMunicipal();
    case Kind::SindicalEmpresa:
      return SindicalEmpresa();
    case Kind::GPSEmpresa:
      return GPSEmpresa();
    case Kind::SindicalFuncionario:
      return SindicalFuncionario();
    case Kind::SindicalTerceiro:
      return SindicalTerceiro();
    case Kind::GPSFuncionario:
      return GPSFuncionario();
    case Kind::FGTS:
      return FGTS();
    case Kind::Folha:
      return Folha();
  }
  // A value outside the enumerators gives an empty span, so nothing prints.
  return {};
}

}  // namespace ledgers::core::debitos
