#include "host/Database.h"
#include "host/Events.h"
#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/ServiceCoreLib.h"
#include "host/Session.h"

namespace host::printframe {

TnCabecalhoRelatorio::TnCabecalhoRelatorio(TnrwReport& report, bool f1, bool f2, bool f3, bool f4, bool f5,
                                           std::array<std::uint8_t, 2> bands, int band, int i2, int i3,
                                           std::string estab, std::string text, bool f6)
    : report_(report),
      estab_(std::move(estab)),
      options_(Json{{fields::kFlags, std::array<bool, 6>{f1, f2, f3, f4, f5, f6}},
                    {fields::kBands, bands},
                    {fields::kBand, band},
                    {fields::kIntegers, std::array<int, 2>{i2, i3}},
                    {fields::kText, std::move(text)}}
                   .dump(-1, ' ', false, Json::error_handler_t::replace)) {}

TnCabecalhoRelatorio::~TnCabecalhoRelatorio() = default;

// The company's name and its head office's federal inscription, as the heading shows them.
void TnCabecalhoRelatorio::Executar(int codigoEmpresa) {
  empresa_ = codigoEmpresa;
  auto& db = CurrentDatabase();
  const std::string empresa = uicore::ValorParaSQL(codigoEmpresa);
  nome_ = db.Lookup("EMPRESA", "NOMEEMPRESA", "CODIGOEMPRESA = " + empresa).AsString();
  const auto matriz =
      db.Lookup("ESTAB", "TIPOINSCR, INSCRFEDERAL", "CODIGOEMPRESA = " + empresa + " and CODIGOESTAB = 1");
  inscricao_.clear();
  if (matriz.IsArray() && !matriz[1].IsNull()) {
    // No stored kind reads as a CNPJ; a kind outside CPF, CNPJ and CEI prints the inscription as it stands.
    const auto tipo = uicore::TipoInscrFederalGravado(matriz[0].IsNull() ? 2 : static_cast<int>(matriz[0].AsInt64()));
    inscricao_ = tipo ? servicecore::FormatarInscrFederal(*tipo, matriz[1].AsString(), false) : matriz[1].AsString();
  }
}

// The most characters of the company's name the heading line prints, so that the line, inscription and
// establishment included, stays within the narrowest list that carries it (the ledgers' 134 columns).
constexpr int kNomeColunas = 60;

void TnCabecalhoRelatorio::ImpressaoCabecalho(TObject* /*sender*/) {
  const int lines = static_cast<int>(HostAccess::Definition(report_).settings.value("headerLines", 2));
  std::string text = "Empresa: " + rtl::FormatFloat("0000", empresa_) + " - " + rtl::Copy(nome_, 1, kNomeColunas);
  if (!inscricao_.empty()) text += "   Inscrição: " + inscricao_;
  if (!estab_.empty() && estab_ != "0") text += "   Estabelecimento: " + estab_;
  RecordEvent event(events::kHeader);
  event.Add(fields::kCompany, empresa_).Add(fields::kName, nome_).Add(fields::kInscription, inscricao_);
  event.Add(fields::kEstab, estab_);
  // The options the heading was made with, for a record that keeps more than what prints.
  if (HostAccess::Context(report_).Recording()) event.Add(fields::kOptions, RecordEvent::Literal{options_});
  HostAccess::PrintHostBlock(report_, event.Add(fields::kText, text), lines);
}

}  // namespace host::printframe
