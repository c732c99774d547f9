// Fine, interest and correction calculator (TnCtrDMControleMultaJuro), its shared instance and the forecast store.
//
// Days and months late. Dates are taken without their time. d = whole days from the due date (the public field
// DataVencimento) to the limit date (SetDataLimite) when the limit is later, else 0; when d is 0 the debit is not
// late and every result is 0, whatever the kind (a limit date not set counts as not late). m = ceil(d / 30): the
// months or parts of a month late. Amount = RoundValor(debit x % / 100, 2), from the unrounded percentage; the var
// forms ValorMulta(perc) / ValorJuro(perc) return the amount and put the percentage, rounded to 2 places, in perc.
//
// Kinds (SetTipoCalculo, blanks trimmed, any case):
// - Federal and social security: "FEDERAL", "INSS", "GPS" or no kind set. Fine % = min(0,33 x d, 20). Interest %
//   = the sum of the monthly Selic rates (NH_SELIC.TAXA) from the month after the due month to the month before the
//   limit month (a month without a row adds 0), plus 1 when the limit month is later than the due month.
//   Correction 0. Reference values on 1.000,00: one day late, fine 3,30; 60 days, 198,00; 61 days or more, the cap
//   of 200,00; not late, 0.
// - Union contribution, "GRCS": fine % = 10 from 1 to 30 days late, plus 2 for each further month or part of one
//   (10 + 2 x ceil((d - 30) / 30)), without a cap. Interest % = 1 x m. Correction % = the sum of the monthly
//   percentages of NH_INDICECORRECAO for the months after the due month up to the limit month (0 without rows).
// - Annual interest (ValorJuroAnual), every kind: % = 12 x d / 365 (12 % a year, prorated by the days late).
// - Any other kind follows its rule row, and the federal rule for what the row leaves open (or with no row).
//
// Rule rows (NH_MULTAJURO). The row that matches the tax code, the variation and the kind (a NULL key column
// matches any value; a TIPOCALCULO of '' matches "no kind set") with the most specific keys is taken: tax code,
// then variation, then kind (weights 4, 2, 1; the unique index makes the choice certain). Each percentage the row
// fills in replaces that part of the kind's built-in rule; a NULL percentage keeps the built-in part:
//   PERCMULTADIA / PERCMULTAMAX: fine % = min(PERCMULTADIA x d, PERCMULTAMAX), a NULL one of the two taking 0,33 / 20;
//   PERCJUROMES: interest % = PERCJUROMES x m;  PERCCORRECAOMES: correction % = PERCCORRECAOMES x m;
//   PERCJUROANUAL: annual interest % = PERCJUROANUAL x d / 365.
// The company and establishment set take no part in the rule.
//
// The rule rows, the failure rows and the monthly series are read once per connection and answered from memory;
// any change to one of their tables (a write on this connection, a script, another connection's commit) has them
// read again before the next result.
//
// Failures, checked in this order by each result call (ValorMulta, ValorJuro, ValorCorrecao, ValorJuroAnual):
// 1. an NH_FALHA row whose SERVICO is the call's name ("ValorMulta", "ValorJuro", "ValorCorrecao",
//    "ValorJuroAnual") raises Exception(MENSAGEM): one result can fail while the others are computed;
// 2. the matching rule row has a non-blank ERRO: every result call raises Exception(ERRO);
// 3. a zero due date raises Exception("Data de vencimento não informada.").
// With no current database a result call raises "Nenhum banco de dados aberto.".
//
// GravarPrevisao(table, key column, company, estab, key, date, interest, fine, correction). The table must be one
// of the seven debit tables with its own key column (names compared without regard to case): DEBITOFEDERAL /
// CHAVEDEBITOFED, DEBITOESTADUAL / CHAVEDEBITOEST, DEBITOMUNICIPAL / CHAVEDEBITOMUN, DEBITOSINDICAL /
// CHAVEDEBITOSIND, DEBITOGPS / CHAVEDEBITOGPS, DEBITOFGTS / CHAVEDEBITOFGTS, DEBITOFOLHA / CHAVEDEBITOFOLHA; else it
// raises "Tabela ou campo chave inválido para gravar a previsão: <table>.<column>.". An NH_FALHA row for
// "GravarPrevisao" raises its MENSAGEM. Otherwise it runs "update <table> set PREVVALORJUROS = :pJuros,
// PREVVALORMULTA = :pMulta, PREVVALORCORRECAO = :pCorrecao, DATAPREVISAO = :pDataPrevisao where CODIGOEMPRESA =
// :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and <key column> = :pChave" (names from the fixed list, values
// bound, amounts stored as given) through Database::ServiceWrite: a savepoint inside whatever transaction is open,
// allowed under a run's read-only transaction, logged as a "service" write. No row updated raises
// "Débito não encontrado para gravar a previsão.".
//
// Record. Every setter, result call and GravarPrevisao logs {"type":"calculator","op":<name>,...} through the
// current database (which hands the events to the run's record while a report runs): setters with "value" (dates
// as ISO text); results with "value" (the amount), "percentual" (rounded to 2 places) and "dataVencimento" (the due
// date used), or with "error"; GravarPrevisao with its arguments and "changes", or "error". ControleMultaJuro logs
// "Create" when it makes an instance and DestroyControleMultaJuro "Destroy". A direct write of the public
// DataVencimento field cannot be logged; the "dataVencimento" of the result events shows the date each one used.
// SetDataApuracao, SetCodigoTabFeriado, setFormaCalcINSS and SetDeclaradoGFIP are logged but change no result.
//
// Lifetime. ControleMultaJuro() returns the one shared instance, made on first use and marked host-owned (the leak
// report of a run does not count it); its settings outlive runs. DestroyControleMultaJuro() frees it; the next
// ControleMultaJuro() makes a new one with empty settings.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/ExactSum.h"
#include "data/InjectedFailure.h"
#include "data/KeptRows.h"
#include "host/Database.h"
#include "host/Events.h"
#include "host/LedgerCoreLib.h"
#include "host/Session.h"

namespace host::ledgercore {

namespace {

using Json = Database::Json;
using rtl::TDateTime;
using rtl::Variant;

constexpr double kMultaDia = 0.33;
constexpr double kMultaMaxima = 20.0;
constexpr double kJuroAnual = 12.0;
constexpr double kMultaSindical = 10.0;
constexpr double kMultaSindicalMes = 2.0;
constexpr double kJuroSindicalMes = 1.0;

// The rule rows, the most specific first (tax code, variation, kind: weights 4, 2, 1), in key order among equals.
constexpr const char* kSqlRegras =
    "select CODIGOIMPOSTO, VARIACAOIMPOSTO, upper(trim(TIPOCALCULO)), PERCMULTADIA, PERCMULTAMAX, PERCJUROMES, "
    "PERCCORRECAOMES, PERCJUROANUAL, ERRO from NH_MULTAJURO "
    "order by (CODIGOIMPOSTO is not null) * 4 + (VARIACAOIMPOSTO is not null) * 2 + (TIPOCALCULO is not null) desc, "
    "CHAVEREGRA";
// Monthly series, their months as the ISO text they are stored as ('YYYY-MM-01'), in month order.
constexpr const char* kSqlSelic = "select cast(DATA as text), TAXA from NH_SELIC order by DATA";
constexpr const char* kSqlIndiceCorrecao = "select cast(DATA as text), PERCENTUAL from NH_INDICECORRECAO order by DATA";

constexpr const char* kMsgVencimento = "Data de vencimento não informada.";
constexpr const char* kMsgDebitoNaoEncontrado = "Débito não encontrado para gravar a previsão.";

struct TabelaDebito {
  const char* tabela;
  const char* chave;
};
constexpr TabelaDebito kTabelasDebito[] = {
    {"DEBITOFEDERAL", "CHAVEDEBITOFED"},   {"DEBITOESTADUAL", "CHAVEDEBITOEST"}, {"DEBITOMUNICIPAL", "CHAVEDEBITOMUN"},
    {"DEBITOSINDICAL", "CHAVEDEBITOSIND"}, {"DEBITOGPS", "CHAVEDEBITOGPS"},      {"DEBITOFGTS", "CHAVEDEBITOFGTS"},
    {"DEBITOFOLHA", "CHAVEDEBITOFOLHA"},
};

// The percentages a rule row fills in; what it leaves NULL stays with the kind's built-in rule.
struct Regra {
  std::optional<double> multaDia;
  std::optional<double> multaMaxima;
  std::optional<double> juroMes;
  std::optional<double> correcaoMes;
  std::optional<double> juroAnual;
  std::string erro;
};

std::optional<double> PercentualOpcional(const Variant& v) {
  if (v.IsNull()) return std::nullopt;
  return v.AsFloat();
}

// A key column of a rule row against the value asked for: NULL matches any value, a number only its own value.
bool ChaveCombina(const Variant& chave, int valor) {
  switch (chave.kind()) {
    case Variant::Kind::Null:
      return true;
    case Variant::Kind::Integer:
      return chave.AsInt64() == valor;
    case Variant::Kind::Float:
      return chave.AsFloat() == valor;
    default:
      return false;
  }
}

struct LinhaRegra {
  Variant codigoImposto;
  Variant variacaoImposto;
  std::optional<std::string> tipoCalculo;  // upper case, trimmed; none: any kind
  Regra regra;
};
using Regras = std::vector<LinhaRegra>;

Regras CarregarRegras(Database& db) {
  Regras regras;
  for (const auto row : db.Select(kSqlRegras, rtl::Null, StatementKind::Service).Rows) {
    LinhaRegra& linha = regras.emplace_back();
    linha.codigoImposto = row[0];
    linha.variacaoImposto = row[1];
    if (!row[2].IsNull()) linha.tipoCalculo = row[2].AsString();
    linha.regra.multaDia = PercentualOpcional(row[3]);
    linha.regra.multaMaxima = PercentualOpcional(row[4]);
    linha.regra.juroMes = PercentualOpcional(row[5]);
    linha.regra.correcaoMes = PercentualOpcional(row[6]);
    linha.regra.juroAnual = PercentualOpcional(row[7]);
    if (!row[8].IsNull() && !rtl::Trim(row[8].AsString()).empty()) linha.regra.erro = row[8].AsString();
  }
  return regras;
}

// A monthly series: (month as 'YYYY-MM-01', value) in month order, with the sums over month ranges taken so far
// (the debits of a run share few due and limit months).
struct SerieMensal {
  std::vector<std::pair<std::string, double>> meses;
  mutable std::map<std::pair<int, int>, double> somas;
};
struct Selic : SerieMensal {};
struct IndiceCorrecao : SerieMensal {};

// What the calculator keeps with a connection: the rows of its tables, and the connection's failure rows.
struct MemoriaCalculo {
  InjectedFailureRows* falhas = nullptr;  // kept with the same connection
  KeptRowsSlot<Regras> regras;
  KeptRowsSlot<Selic> selic;
  KeptRowsSlot<IndiceCorrecao> indice;
};

template <class Serie>
Serie CarregarSerie(Database& db, const char* sql) {
  Serie serie;
  for (const auto row : db.Select(sql, rtl::Null, StatementKind::Service).Rows) {
    serie.meses.emplace_back(row[0].AsString(), row[1].IsNull() ? 0.0 : row[1].AsFloat());
  }
  return serie;
}

// Months counted from year 0: consecutive months differ by 1.
int IndiceMes(TDateTime d) {
  int year = 0, month = 0, day = 0;
  rtl::DecodeDate(d, year, month, day);
  return year * 12 + month - 1;
}

TDateTime InicioMes(int indice) { return rtl::EncodeDate(indice / 12, indice % 12 + 1, 1); }

int DivisaoParaCima(int a, int b) { return (a + b - 1) / b; }

// The sum of a monthly series over the months first..last (indices), the range not empty; added in month order as
// the database's exact total adds.
double SomaDosMeses(const SerieMensal& serie, int primeiro, int ultimo) {
  const std::string inicio = rtl::DateToIso(InicioMes(primeiro));
  const std::string fim = rtl::DateToIso(InicioMes(ultimo));
  const auto antes = [](const auto& mes, const std::string& data) { return mes.first < data; };
  const auto depois = [](const std::string& data, const auto& mes) { return data < mes.first; };
  exactsum::Total total;
  const auto primeiroMes = std::lower_bound(serie.meses.begin(), serie.meses.end(), inicio, antes);
  const auto alemDoUltimo = std::upper_bound(primeiroMes, serie.meses.end(), fim, depois);
  for (auto it = primeiroMes; it != alemDoUltimo; ++it) total.Add(it->second);
  return total.Value();
}

// The same, 0 when the range is empty, taken once per range.
double SomaMensal(const SerieMensal& serie, int primeiro, int ultimo) {
  if (primeiro > ultimo) return 0.0;
  const auto [soma, nova] = serie.somas.try_emplace({primeiro, ultimo}, 0.0);
  if (nova) soma->second = SomaDosMeses(serie, primeiro, ultimo);
  return soma->second;
}

Json Data(TDateTime d) { return rtl::DateToIso(d); }

// The record of a setter call, built only while a run records details (the calculator is called for every debit).
template <class T>
void Registrar(std::string_view op, const T& valor) {
  auto* db = FindCurrentDatabase();
  if (db == nullptr || !db->Logging()) return;
  RecordEvent event(events::kCalculator);
  event.Add(fields::kOp, op);
  if constexpr (std::is_same_v<T, TDateTime>) {
    const std::string data = rtl::DateToIso(valor);
    db->Log(event.Add(fields::kValue, data));
  } else {
    db->Log(event.Add(fields::kValue, valor));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
struct TnCtrDMControleMultaJuro::State {
  int codigoEmpresa = 0;
  int codigoEstab = 0;
  int codigoImposto = 0;
  int variacaoImposto = 0;
  std::string tipoCalculo;  // trimmed, upper case
  TDateTime dataApuracao;
  TDateTime dataLimite;
  double valorDebito = 0.0;
  int codigoTabFeriado = 0;
  int formaCalcINSS = 0;
  int declaradoGFIP = 0;

  enum class Resultado { Multa, Juro, Correcao, JuroAnual };

  bool Federal() const {
    return tipoCalculo.empty() || tipoCalculo == "FEDERAL" || tipoCalculo == "INSS" || tipoCalculo == "GPS";
  }
  bool Sindical() const { return tipoCalculo == "GRCS"; }

  // The calculator's memory with the connection it was used on last, reached again without a lookup for as long as
  // that connection lives (the memory goes with it).
  mutable const Database* conexao = nullptr;
  mutable std::weak_ptr<MemoriaCalculo> memoriaConexao;
  mutable MemoriaCalculo* memoria = nullptr;

  MemoriaCalculo& Memoria(Database& db) const {
    if (&db != conexao || memoriaConexao.expired()) {
      const std::shared_ptr<MemoriaCalculo> kept = db.KeptShared<MemoriaCalculo>();
      if (kept->falhas == nullptr) kept->falhas = &KeptInjectedFailures(db);
      memoriaConexao = kept;
      memoria = kept.get();
      conexao = &db;
    }
    return *memoria;
  }

  // The matching rule row: the first in the kept order (most specific first); none gives the built-in rules.
  Regra RegraAplicavel(Database& db, MemoriaCalculo& mem) const {
    const Regras& regras = KeptRows(db, mem.regras, {"NH_MULTAJURO"}, CarregarRegras);
    for (const auto& linha : regras) {
      if (ChaveCombina(linha.codigoImposto, codigoImposto) && ChaveCombina(linha.variacaoImposto, variacaoImposto) &&
          (!linha.tipoCalculo || *linha.tipoCalculo == tipoCalculo)) {
        return linha.regra;
      }
    }
    return {};
  }

  // The percentage of one result; due and limit are dates without time, the due date not zero.
  double CalcularPercentual(Database& db, MemoriaCalculo& mem, Resultado resultado, const Regra& regra,
                            TDateTime vencimento) const {
    const TDateTime limite = rtl::DateOf(dataLimite);
    const int dias = limite > vencimento ? static_cast<int>(limite.Value - vencimento.Value) : 0;
    if (dias == 0) return 0.0;
    const int meses = DivisaoParaCima(dias, 30);
    const int mesVencimento = IndiceMes(vencimento);
    const int mesLimite = IndiceMes(limite);
    switch (resultado) {
      case Resultado::Multa:
        if (regra.multaDia || regra.multaMaxima) {
          return std::min(regra.multaDia.value_or(kMultaDia) * dias, regra.multaMaxima.value_or(kMultaMaxima));
        }
        if (Sindical()) {
          return dias <= 30 ? kMultaSindical : kMultaSindical + kMultaSindicalMes * DivisaoParaCima(dias - 30, 30);
        }
        return std::min(kMultaDia * dias, kMultaMaxima);
      case Resultado::Juro:
        if (regra.juroMes) return *regra.juroMes * meses;
        if (Sindical()) return kJuroSindicalMes * meses;
        return SomaMensal(KeptRows(db, mem.selic, {"NH_SELIC"},
                                   [](Database& d) { return CarregarSerie<Selic>(d, kSqlSelic); }),
                          mesVencimento + 1, mesLimite - 1) +
               (mesLimite > mesVencimento ? 1.0 : 0.0);
      case Resultado::Correcao:
        if (regra.correcaoMes) return *regra.correcaoMes * meses;
        if (Sindical()) {
          const auto& indice = KeptRows(db, mem.indice, {"NH_INDICECORRECAO"}, [](Database& d) {
            return CarregarSerie<IndiceCorrecao>(d, kSqlIndiceCorrecao);
          });
          return SomaMensal(indice, mesVencimento + 1, mesLimite);
        }
        return 0.0;
      case Resultado::JuroAnual:
        return regra.juroAnual.value_or(kJuroAnual) * dias / 365.0;
    }
    return 0.0;
  }

  struct Calculo {
    double valor = 0.0;
    double percentual = 0.0;  // rounded to 2 places
  };

  // One result call: injected failures, the rule, the amount; logged with what it used, or with the error.
  Calculo Calcular(TDateTime dataVencimento, Resultado resultado, std::string_view op) const {
    Database& db = CurrentDatabase();
    try {
      MemoriaCalculo& mem = Memoria(db);
      RaiseInjectedFailure(db, *mem.falhas, op);
      const Regra regra = RegraAplicavel(db, mem);
      if (!regra.erro.empty()) throw rtl::Exception(regra.erro);
      const TDateTime vencimento = rtl::DateOf(dataVencimento);
      if (vencimento.IsZero()) throw rtl::Exception(kMsgVencimento);
      const double percentual = CalcularPercentual(db, mem, resultado, regra, vencimento);
      const Calculo calculo{uicore::RoundValor(valorDebito * percentual / 100.0, 2), uicore::RoundValor(percentual, 2)};
      if (db.Logging()) {
        const std::string data = rtl::DateToIso(vencimento);
        RecordEvent event(events::kCalculator);
        event.Add(fields::kOp, op).Add(fields::kValue, calculo.valor).Add(fields::kPercentual, calculo.percentual);
        db.Log(event.Add(fields::kDataVencimento, data));
      }
      return calculo;
    } catch (const rtl::Exception& e) {
      if (db.Logging())
        db.Log({{fields::kType, events::kCalculator}, {fields::kOp, op}, {fields::kError, e.Message()}});
      throw;
    }
  }
};

TnCtrDMControleMultaJuro::TnCtrDMControleMultaJuro() : state_(std::make_unique<State>()) {}
TnCtrDMControleMultaJuro::~TnCtrDMControleMultaJuro() = default;

void TnCtrDMControleMultaJuro::SetCodigoEmpresa(int codigo) {
  state_->codigoEmpresa = codigo;
  Registrar("SetCodigoEmpresa", codigo);
}

void TnCtrDMControleMultaJuro::SetCodigoEstab(int codigo) {
  state_->codigoEstab = codigo;
  Registrar("SetCodigoEstab", codigo);
}

void TnCtrDMControleMultaJuro::SetCodigoImposto(int codigo) {
  state_->codigoImposto = codigo;
  Registrar("SetCodigoImposto", codigo);
}

void TnCtrDMControleMultaJuro::SetVariacaoImposto(int variacao) {
  state_->variacaoImposto = variacao;
  Registrar("SetVariacaoImposto", variacao);
}

void TnCtrDMControleMultaJuro::SetTipoCalculo(std::string_view tipo) {
  state_->tipoCalculo = rtl::UpperCase(rtl::Trim(tipo));
  Registrar("SetTipoCalculo", tipo);
}

void TnCtrDMControleMultaJuro::SetDataVencimento(TDateTime data) {
  DataVencimento = data;
  Registrar("SetDataVencimento", data);
}

void TnCtrDMControleMultaJuro::SetDataApuracao(TDateTime data) {
  state_->dataApuracao = data;
  Registrar("SetDataApuracao", data);
}

void TnCtrDMControleMultaJuro::SetDataLimite(TDateTime data) {
  state_->dataLimite = data;
  Registrar("SetDataLimite", data);
}

void TnCtrDMControleMultaJuro::SetValorDebito(double valor) {
  state_->valorDebito = valor;
  Registrar("SetValorDebito", valor);
}

void TnCtrDMControleMultaJuro::SetCodigoTabFeriado(int codigo) {
  state_->codigoTabFeriado = codigo;
  Registrar("SetCodigoTabFeriado", codigo);
}

void TnCtrDMControleMultaJuro::setFormaCalcINSS(int forma) {
  state_->formaCalcINSS = forma;
  Registrar("setFormaCalcINSS", forma);
}

void TnCtrDMControleMultaJuro::SetDeclaradoGFIP(int declarado) {
  state_->declaradoGFIP = declarado;
  Registrar("SetDeclaradoGFIP", declarado);
}

double TnCtrDMControleMultaJuro::ValorMulta() {
  double percentual = 0.0;
  return ValorMulta(percentual);
}

double TnCtrDMControleMultaJuro::ValorMulta(double& percentual) {
  const auto calculo = state_->Calcular(DataVencimento, State::Resultado::Multa, "ValorMulta");
  percentual = calculo.percentual;
  return calculo.valor;
}

double TnCtrDMControleMultaJuro::ValorJuro() {
  double percentual = 0.0;
  return ValorJuro(percentual);
}

double TnCtrDMControleMultaJuro::ValorJuro(double& percentual) {
  const auto calculo = state_->Calcular(DataVencimento, State::Resultado::Juro, "ValorJuro");
  percentual = calculo.percentual;
  return calculo.valor;
}

double TnCtrDMControleMultaJuro::ValorCorrecao() {
  return state_->Calcular(DataVencimento, State::Resultado::Correcao, "ValorCorrecao").valor;
}

double TnCtrDMControleMultaJuro::ValorJuroAnual() {
  return state_->Calcular(DataVencimento, State::Resultado::JuroAnual, "ValorJuroAnual").valor;
}

void TnCtrDMControleMultaJuro::GravarPrevisao(std::string_view tabela, std::string_view campoChave, int codigoEmpresa,
                                              int codigoEstab, int chave, TDateTime data, double juros, double multa,
                                              double correcao) {
  Database& db = CurrentDatabase();
  Json event = {{fields::kType, events::kCalculator},
                {fields::kOp, "GravarPrevisao"},
                {fields::kTabela, tabela},
                {fields::kCampoChave, campoChave},
                {fields::kCodigoEmpresa, codigoEmpresa},
                {fields::kCodigoEstab, codigoEstab},
                {fields::kChave, chave},
                {fields::kData, Data(data)},
                {fields::kJuros, juros},
                {fields::kMulta, multa},
                {fields::kCorrecao, correcao}};
  try {
    const TabelaDebito* alvo = nullptr;
    for (const auto& t : kTabelasDebito) {
      if (rtl::SameText(t.tabela, tabela) && rtl::SameText(t.chave, campoChave)) alvo = &t;
    }
    if (alvo == nullptr) {
      throw rtl::Exception(
          fmt::format("Tabela ou campo chave inválido para gravar a previsão: {}.{}.", tabela, campoChave));
    }
    RaiseInjectedFailure(db, "GravarPrevisao");
    const std::string sql = fmt::format(
        "update {} set PREVVALORJUROS = :pJuros, PREVVALORMULTA = :pMulta, PREVVALORCORRECAO = :pCorrecao, "
        "DATAPREVISAO = :pDataPrevisao where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab "
        "and {} = :pChave",
        alvo->tabela, alvo->chave);
    const int changes =
        db.ServiceWrite(sql, rtl::VarArrayOf({juros, multa, correcao, data, codigoEmpresa, codigoEstab, chave}));
    event[fields::kChanges] = changes;
    if (changes == 0) throw rtl::Exception(kMsgDebitoNaoEncontrado);
    db.Log(event);
  } catch (const rtl::Exception& e) {
    event[fields::kError] = e.Message();
    db.Log(event);
    throw;
  }
}

// ---------------------------------------------------------------------------------------------------------------
namespace {

// The host's one calculator. Built on first use, after the object registry (built when the library loads), so it
// goes before the registry at exit.
struct CalculadoraCompartilhada {
  std::mutex mutex;
  std::unique_ptr<TnCtrDMControleMultaJuro> instancia;
  // The instance once made, read without the lock: the plug-ins fetch it anew before every call they make on it.
  std::atomic<TnCtrDMControleMultaJuro*> pronta{nullptr};
};

CalculadoraCompartilhada& Compartilhada() {
  static CalculadoraCompartilhada compartilhada;
  return compartilhada;
}

void RegistrarCiclo(std::string_view op) {
  if (auto* db = FindCurrentDatabase()) db->Log({{fields::kType, events::kCalculator}, {fields::kOp, op}});
}

}  // namespace

TnCtrDMControleMultaJuro& ControleMultaJuro() {
  auto& c = Compartilhada();
  if (TnCtrDMControleMultaJuro* pronta = c.pronta.load(std::memory_order_acquire)) return *pronta;
  bool criada = false;
  TnCtrDMControleMultaJuro* instancia = nullptr;
  {
    const std::lock_guard lock(c.mutex);
    if (!c.instancia) {
      c.instancia = std::make_unique<TnCtrDMControleMultaJuro>();
      MarkHostOwned(*c.instancia);
      criada = true;
    }
    instancia = c.instancia.get();
    c.pronta.store(instancia, std::memory_order_release);
  }
  if (criada) RegistrarCiclo("Create");
  return *instancia;
}

void DestroyControleMultaJuro() {
  auto& c = Compartilhada();
  std::unique_ptr<TnCtrDMControleMultaJuro> antiga;
  {
    const std::lock_guard lock(c.mutex);
    c.pronta.store(nullptr, std::memory_order_release);
    antiga = std::move(c.instancia);
  }
  if (antiga) RegistrarCiclo("Destroy");
}

}  // namespace host::ledgercore
