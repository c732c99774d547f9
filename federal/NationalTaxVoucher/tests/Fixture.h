// A small accounting database for the federal voucher runs: municipalities, one tax per federal group, companies
// and establishments on demand, debits described field by field.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "host/testing/Harness.h"
#include "support/testing/VoucherRecord.h"

namespace nationaltaxvoucher {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;

// A registered federal debit; NUMEROREF names it in the vouchers (VALOR5) unless given.
struct Debito {
  // The defaults give a group 1.99 debit of company 1 and establishment 1 for January 2024, inside
  // the quarter Imprimir runs over.
  int chave = 1;
  int imposto = 6912;  // group 1.99
  int empresa = 1;
  int estab = 1;
  std::string dataFinal = "2024-01-31";
  std::string vencimento = "2024-02-20";
  double valor = 100.0;
  int forma = 0;
  int situacao = 1;
  std::string observacao;  // "" stores NULL
  // When absent, the reference is "k" and the key: key 7 gives "k7".
  std::optional<std::string> referencia;
  double base = 0;
  std::optional<double> baseAcum;
  std::optional<double> aliquota;
  int quota = 0;
  std::string inscricao;  // "" stores NULL
  std::optional<std::string> origem;
};

// Empty text stores NULL; any other text is put between single quotes as it is, so it must hold no
// single quote.
inline std::string Sql(const std::string& text) { return text.empty() ? "NULL" : "'" + text + "'"; }
// An absent value stores NULL; a present one is written in fmt's shortest form, so 2.5 gives
// "2.5".
inline std::string Sql(const std::optional<double>& v) { return v ? fmt::format("{}", *v) : "NULL"; }

class VoucherTest : public host::testing::HostTest {
protected:
  // Seeds the two municipalities, every group row, and one or more taxes per group, all with
  // variation 1; group 1.99 has two taxes, 6912 and 6913.
  VoucherTest() {
    Exec(R"(
      insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 3550308, 'São Paulo'),
        ('MG', 3106200, 'Belo Horizonte');
      insert into IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) values ('1', 'Tributos Federais'),
        ('1.01', 'IRPJ'), ('1.02', 'IRRF'), ('1.03', 'IPI'), ('1.04', 'IOF'), ('1.05', 'CSLL'), ('1.06', 'PIS'),
        ('1.07', 'COFINS'), ('1.08', 'Sem formulário'), ('1.09', 'Outras'), ('1.10', 'RET'), ('1.11', 'CSRF'),
        ('1.12', 'COSIRF'), ('1.13', 'Contribuição Previdenciária'), ('1.91', 'Simples'), ('1.92', 'Refis'),
        ('1.99', 'Outros Tributos Federais');
      insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO, PERIODOAPURACAO,
                           PERIODOAPURACAODCTF, CODIGOMOEDA) values
        (2089, 1, 'IRPJ trimestral', '1.01', 2, 6, 2), (2090, 1, 'IRPJ trimestral sem moeda', '1.01', 2, 6, 3),
        (2362, 1, 'IRPJ mensal', '1.01', 1, 1, 2), (2430, 1, 'IRPJ ajuste', '1.01', 3, 7, 2),
        (1708, 1, 'IRRF serviços', '1.02', 1, 1, 2), (561, 1, 'IRRF salários', '1.02', 1, 1, 2),
        (5123, 1, 'IPI', '1.03', 1, 1, 2), (1150, 1, 'IOF', '1.04', 1, 1, 2), (2372, 1, 'CSLL', '1.05', 2, 6, 2),
        (8109, 1, 'PIS', '1.06', 1, 1, 2), (8301, 1, 'PIS folha', '1.06', 1, 1, 2), (2172, 1, 'COFINS', '1.07', 1, 1, 2),
        (1111, 1, 'Sem formulário', '1.08', 1, 1, 2), (7777, 1, 'Outras', '1.09', 1, 1, 2),
        (4095, 1, 'RET', '1.10', 1, 1, 2), (5952, 1, 'CSRF', '1.11', 1, 1, 2), (6190, 1, 'COSIRF', '1.12', 1, 1, 2),
        (2985, 1, 'CPRB', '1.13', 1, 1, 2), (6106, 1, 'Simples', '1.91', 1, 1, 2), (5856, 1, 'Refis', '1.92', 1, 1, 2),
        (6912, 1, 'Outros', '1.99', 1, 1, 2), (6913, 1, 'Outros 2', '1.99', 1, 1, 2);
    )");
  }

  // Each company also gets establishment 1 with the company's name and inscription.
  void Empresa(int codigo, const std::string& nome = "Padaria Pão Dourado Ltda",
               const std::string& inscricao = "34567890000130", int tipo = 2) {
    Exec(fmt::format("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values ({}, '{}')", codigo, nome));
    Estab(codigo, 1, nome, inscricao, tipo);
  }

  void Estab(int empresa, int estab, const std::string& nome, const std::string& inscricao, int tipo = 2,
             const std::string& ddd = "11", const std::string& fone = "32145678") {
    // A type of 0 stores NULL in TIPOINSCR; every establishment is placed in municipality 3550308
    // of SP.
    Exec(fmt::format(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, DDDFONE, NUMEROFONE, "
        "SIGLAESTADO, CODIGOMUNIC) values ({}, {}, '{}', {}, {}, '{}', '{}', 'SP', 3550308)",
        empresa, estab, nome, Sql(inscricao), tipo == 0 ? "NULL" : std::to_string(tipo), ddd, fone));
  }

  void Incluir(const Debito& d) {
    // The variation is always 1, the only variation of the seeded taxes, so the join of the debit
    // statements finds the tax.
    Exec(fmt::format(
        "insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO, NUMEROREF, BASECALCULO, "
        "BASECALCULOACUM, ALIQUOTASF, NUMEROQUOTA, INSCRFEDERAL, CHAVEORIGEM) values ({}, {}, {}, {}, 1, {}, {}, {}, "
        "{}, {}, {}, {}, {}, {}, {}, {}, {}, {})",
        d.empresa, d.chave, d.estab, d.imposto, Sql(d.dataFinal), Sql(d.vencimento), d.valor, d.forma, d.situacao,
        Sql(d.observacao), Sql(d.referencia.value_or("k" + std::to_string(d.chave))), d.base, Sql(d.baseAcum),
        Sql(d.aliquota), d.quota, Sql(d.inscricao), d.origem ? "'" + *d.origem + "'" : std::string("NULL")));
  }

  // The run over the first quarter of 2024 with the parameters given over these.
  ReportRun Imprimir(const Params& params) {
    // The given parameters are appended after the defaults, not put in their place, so a repeated
    // name reaches the run twice.
    Params all = {{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/03/2024"}, {"pImposto", "1.99"}};
    for (const auto& p : params) all.push_back(p);
    return Run("NationalTaxVoucher", all);
  }

  static std::vector<Json> Layouts(const ReportRun& run) { return run.Events("layout"); }

  static std::vector<Json> Guias(const ReportRun& run) { return support::testing::Guias(run); }
  static std::vector<std::string> Campo(const ReportRun& run, const std::string& campo) {
    return support::testing::Campo(run, campo);
  }

  // Transaction operations and "write" markers in record order, so a test can check that writes
  // fall between a start and a commit.
  static std::vector<Json> Transacoes(const ReportRun& run) {
    std::vector<Json> out;
    for (const auto& e : run.record.at("events")) {
      const std::string type = e.value("type", "");
      if (type == "transaction") out.push_back(Json(e.value("op", "")));
      if (type == "write") out.push_back(Json("write"));
    }
    return out;
  }

  // Debit statements run in the record (open and refresh).
  static std::vector<std::string> StatementKinds(const ReportRun& run, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : run.Events("statement")) {
      // rfind(prefix, 0) == 0 matches the prefix only at the start of the statement.
      if (e.value("sql", "").rfind(prefix, 0) == 0) out.push_back(e.value("kind", ""));
    }
    return out;
  }

  // Returns the single value of a query run on the test database.
  std::string Valor(const std::string& sql) { return support::testing::Escalar(db, sql); }
};

}  // namespace nationaltaxvoucher
