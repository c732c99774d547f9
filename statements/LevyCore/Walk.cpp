#include "LevyCore/Walk.h"

#include "host/UiCoreLib.h"

namespace levycore {

using namespace host;

EstablishmentWalk::EstablishmentWalk(TnrwReport& report, TnClientDataSet& main, const TObject& owner,
                                     StatementPrinter& printer, std::string codigoEstab)
    : report_(report), main_(main), printer_(printer), multiplaSelecaoFilial_(rtl::StrToIntDef(codigoEstab, 0) == 0) {
  cabecalho_ = std::make_unique<TnCabecalhoRelatorio>(report, false, false, false, false, false,
                                                      std::array<std::uint8_t, 2>{8, 8}, 9, 1, 1,
                                                      std::move(codigoEstab), "", false);
  report_.OnAfterSection.Set(&owner, [this](printframe::TnrwReport&, int section) {
    if (section == 1) cabecalho_->ImpressaoCabecalho();
  });
  recordCount_ = main_.RecordCount();
}

EstablishmentWalk::~EstablishmentWalk() {
  cabecalho_.reset();
  report_.OnAfterSection.Clear();
}

std::string EstablishmentWalk::NomeEstab() const { return main_.Fields(ixNOMEESTAB_).AsString(); }
std::string EstablishmentWalk::ApelidoEstab() const { return main_.Fields(ixAPELIDOESTAB_).AsString(); }

void EstablishmentWalk::ImprimirFilial() {
  if (!multiplaSelecaoFilial_ || estabImpresso_) return;
  printer_.Texto("Filial: " + rtl::FormatFloat("0000", codigoEstab_) + "  " + NomeEstab() + " - " + ApelidoEstab());
  printer_.LinhaEmBranco();
}

void EstablishmentWalk::Run(const Steps& steps) {
  ixCODIGOEMPRESA_ = Posicao(main_, "CODIGOEMPRESA");
  ixCODIGOESTAB_ = Posicao(main_, "CODIGOESTAB");
  ixNOMEESTAB_ = Posicao(main_, "NOMEESTAB");
  ixAPELIDOESTAB_ = Posicao(main_, "APELIDOESTAB");
  empresaImpresso_ = false;
  main_.First();
  int done = 0;
  while (!main_.Eof()) {
    estabImpresso_ = false;
    codigoEmpresa_ = main_.Fields(ixCODIGOEMPRESA_).AsInteger();
    codigoEstab_ = main_.Fields(ixCODIGOESTAB_).AsInteger();
    cabecalho_->Executar(codigoEmpresa_);
    steps.InicioEstab();
    steps.ImprimirKinds();
    if (estabImpresso_) {
      steps.TotalFilial("*** Total Filial: " + rtl::FormatFloat("0000", codigoEstab_) + "  " + ApelidoEstab());
    }
    report_.CSLShowProgress(++done, recordCount_);
    main_.Next();
    if (empresaImpresso_ && (main_.Eof() || main_.Fields(ixCODIGOEMPRESA_).AsInteger() != codigoEmpresa_)) {
      steps.TotalEmpresa("*** Total Empresa ");
      empresaImpresso_ = false;
    } else if (estabImpresso_) {
      printer_.LinhaEmBranco();
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------

DeclaredEmployees::DeclaredEmployees(std::string_view sql, const Variant& values, OpenArgs args, bool perEmployee)
    : dataset_(datacore::ExecutarSQL(sql, values, args.a, args.b, args.c, "", nullptr, true)),
      perEmployee_(perEmployee) {
  ixDATALCTOCTR_ = Posicao(*dataset_, "DATALCTOCTR");
  ixVALORDEVIDO_ = Posicao(*dataset_, "VALORDEVIDO");
  ixVALORADICDEVIDO_ = Posicao(*dataset_, "VALORADICDEVIDO");
  if (perEmployee_) {
    ixNOMEFUNC_ = Posicao(*dataset_, "NOMEFUNC");
    ixCodigoFuncContr_ = Posicao(*dataset_, "CodigoFuncContr");
  }
}

DeclaredEmployees::~DeclaredEmployees() { datacore::DestruirSQL(dataset_); }

TDateTime DeclaredEmployees::DataLctoCtr() const { return dataset_->Fields(ixDATALCTOCTR_).AsDateTime(); }
std::string DeclaredEmployees::DataLctoCtrTexto() const { return dataset_->Fields(ixDATALCTOCTR_).AsString(); }

double DeclaredEmployees::Valor() const {
  return dataset_->Fields(ixVALORDEVIDO_).AsFloat() + dataset_->Fields(ixVALORADICDEVIDO_).AsFloat();
}

std::string DeclaredEmployees::Funcionario() const {
  return uicore::PreencherEsquerda(dataset_->Fields(ixCodigoFuncContr_).AsString(), 10, " ") + " - " +
         dataset_->Fields(ixNOMEFUNC_).AsString();
}

}  // namespace levycore
