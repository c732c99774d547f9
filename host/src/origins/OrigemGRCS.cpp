// The union-contribution voucher origin of the host.
#include "host/LedgerCoreLib.h"

namespace host::ledgercore {

namespace {

using uicore::TFieldType;

// The voucher row of a union-contribution voucher, as the union layouts read it (the form has no box 2).
std::vector<uicore::TFieldDef> CamposGRCS() {
  // Builds the voucher row's fields in the order the union layouts read them; every field is text
  // except the two dates (boxes 4 and 48) and the integer of box 31.
  std::vector<uicore::TFieldDef> fields;
  // Appends a string field of the given size; the date and integer fields are pushed directly with
  // size 0.
  const auto texto = [&fields](const char* name, int size) { fields.push_back({name, TFieldType::ftString, size}); };
  texto("DescrImposto", 100);
  texto("Valor1CPFCNPJ", 20);
  texto("Valor1NomeEmpresa", 150);
  texto("Valor1EnderEstab", 200);
  texto("Valor1BairroEstab", 100);
  texto("Valor1CEPEstab", 10);
  texto("Valor1NomeMunicEstab", 100);
  texto("Valor1SiglaEstadoEstab", 2);
  texto("Valor3CPFCNPJEstab", 20);
  // Box 4 is a real date field, so the layouts receive a date value rather than formatted text.
  fields.push_back({"Valor4DataVencimento", TFieldType::ftDate, 0});
  texto("Valor5Compet", 10);
  texto("Valor6NomeSind", 150);
  texto("Valor7CodigoEntid", 30);
  texto("Valor8EnderSind", 200);
  texto("Valor9NumeroSind", 20);
  texto("Valor10ComplSind", 100);
  texto("Valor11CNPJSind", 20);
  texto("Valor12BairroSind", 100);
  texto("Valor13CEPSind", 10);
  texto("Valor14NomeMunicSind", 100);
  texto("Valor15SiglaEstadoSind", 2);
  texto("Valor16NomeEmpresa", 150);
  texto("Valor17CodigoEstabSind", 20);
  texto("Valor18EnderEstab", 200);
  texto("Valor19NumeroEstab", 20);
  texto("Valor20ComplEstab", 100);
  texto("Valor21DataInicioAtiv", 10);
  texto("Valor22CEPEstab", 10);
  texto("Valor23NomeMunicEstab", 100);
  texto("Valor24BairroEstab", 100);
  texto("Valor25SiglaEstdoEstab", 2);
  texto("Valor26AtivFederal", 200);
  texto("Valor27CodigoAtivFederal", 20);
  texto("Valor28CodigoAtivSind", 20);
  texto("Valor29CBO", 20);
  // CodigoEmpresa carries no box number; it is 10-character text placed among the numbered boxes.
  texto("CodigoEmpresa", 10);
  // Box 30 is split into four one-character fields, one per kind of establishment named.
  texto("Valor30TipoEstabUnico", 1);
  texto("Valor30TipoEstabPrinc", 1);
  texto("Valor30TipoEstabFilial", 1);
  texto("Valor30TipoEstabOut", 1);
  // Box 31 is the only integer field of the row.
  fields.push_back({"Valor31NumeroEstabEmp", TFieldType::ftInteger, 0});
  // Box 32 is likewise split into three one-character fields.
  texto("Valor32EstabEmpreg", 1);
  texto("Valor32AtunomoLiberal", 1);
  texto("Valor32Empregados", 1);
  // The amounts from box 33 to 46 are 20-character text, not numbers, so whatever fills them
  // decides how they are written.
  texto("Valor33CapitalSocial", 20);
  texto("Valor34TotalEmpresa", 20);
  texto("Valor35TotalEstab", 20);
  texto("Valor36CapitalEstab", 20);
  texto("Valor37ValorBaseCalcContrib", 20);
  texto("Valor38NumContrib", 20);
  texto("Valor39TotalRem", 20);
  texto("Valor40TotalFunc", 20);
  texto("Valor41NumNaoContrib", 20);
  texto("Valor42ValorContrib", 20);
  texto("Valor43ValorMulta", 20);
  texto("Valor44ValorJuros", 20);
  texto("Valor45ValorCorrecao", 20);
  texto("Valor46ValorTotal", 20);
  texto("Valor47Local", 100);
  texto("Valor47SiglaEstadoLocal", 2);
  fields.push_back({"Valor48DataEmissao", TFieldType::ftDate, 0});
  return fields;
}

}  // namespace

// Each instance builds its own copy of the field list, so every voucher row of this origin has
// exactly the fields above.
TnOrigemGRCS::TnOrigemGRCS() : TnOrigemBase(CamposGRCS()) {}

TnOrigemGRCS::~TnOrigemGRCS() = default;

}  // namespace host::ledgercore
