// What the generated registers are made of: towns, lines of business, company names, people's names and addresses.
#pragma once

#include <fmt/format.h>

#include <array>
#include <span>
#include <string>

#include "Random.h"

namespace host::generate {

// Each town makes one MUNICIPIO row and one union. It also gives establishments and unions their
// state, municipality code, area code and postcode.
struct Town {
  const char* state;
  int code;  // IBGE
  const char* name;
  const char* areaCode;
  // Registers appends three random digits with "{:05}{:03}", so 1310 prints as 01310 followed by
  // three digits.
  int postcode;  // first five digits
};

// Establishments and People index this array by Below(kTowns.size()) and by position, so its order
// sets the union codes.
inline constexpr std::array<Town, 30> kTowns = {{
    {"SP", 3550308, "São Paulo", "11", 1310},      {"SP", 3509502, "Campinas", "19", 13025},
    {"SP", 3548500, "Santos", "13", 11013},        {"SP", 3543402, "Ribeirão Preto", "16", 14015},
    {"SP", 3552205, "Sorocaba", "15", 18035},      {"RJ", 3304557, "Rio de Janeiro", "21", 20040},
    {"RJ", 3303302, "Niterói", "21", 24020},       {"MG", 3106200, "Belo Horizonte", "31", 30180},
    {"MG", 3118601, "Contagem", "31", 32210},      {"MG", 3106705, "Betim", "31", 32600},
    {"MG", 3170206, "Uberlândia", "34", 38400},    {"MG", 3136702, "Juiz de Fora", "32", 36010},
    {"PR", 4106902, "Curitiba", "41", 80060},      {"PR", 4113700, "Londrina", "43", 86010},
    {"PR", 4115200, "Maringá", "44", 87013},       {"RS", 4314902, "Porto Alegre", "51", 90010},
    {"RS", 4305108, "Caxias do Sul", "54", 95020}, {"SC", 4205407, "Florianópolis", "48", 88010},
    {"SC", 4209102, "Joinville", "47", 89201},     {"SC", 4202404, "Blumenau", "47", 89010},
    {"BA", 2927408, "Salvador", "71", 40020},      {"PE", 2611606, "Recife", "81", 50030},
    {"CE", 2304400, "Fortaleza", "85", 60060},     {"GO", 5208707, "Goiânia", "62", 74015},
    {"DF", 5300108, "Brasília", "61", 70040},      {"ES", 3205309, "Vitória", "27", 29010},
    {"AM", 1302603, "Manaus", "92", 69005},        {"PA", 1501402, "Belém", "91", 66010},
    {"MS", 5002704, "Campo Grande", "67", 79002},  {"MT", 5103403, "Cuiabá", "65", 78005},
}};

// The prefix begins company and short names. The activity and description fill ATIVFEDERAL and
// ESTAB, unionActivity fills CFGESTABFPA, and units holds the names of the two units of each
// establishment.
struct Business {
  const char* prefix;
  const char* activity;
  const char* description;
  const char* unionActivity;
  const char* units[2];
};

// The activity codes differ, so ATIVFEDERAL gets ten distinct rows. The union activity codes
// repeat across businesses.
inline constexpr std::array<Business, 10> kBusinesses = {{
    {"Padaria",
     "4721-1/02",
     "Padaria e confeitaria com predominância de revenda",
     "101",
     {"Administração", "Produção e Vendas"}},
    {"Metalúrgica", "2512-8/00", "Fabricação de esquadrias de metal", "214", {"Diretoria", "Produção"}},
    {"Comercial",
     "4744-0/99",
     "Comércio varejista de materiais de construção em geral",
     "305",
     {"Administração", "Loja"}},
    {"Supermercado",
     "4711-3/02",
     "Comércio varejista de mercadorias em geral, com predominância de produtos alimentícios - supermercados",
     "305",
     {"Administração", "Loja"}},
    {"Restaurante", "5611-2/01", "Restaurantes e similares", "410", {"Administração", "Salão e Cozinha"}},
    {"Construtora", "4120-4/00", "Construção de edifícios", "520", {"Escritório", "Obras"}},
    {"Transportadora",
     "4930-2/02",
     "Transporte rodoviário de carga, intermunicipal, interestadual e internacional",
     "615",
     {"Administração", "Operações"}},
    {"Farmácia",
     "4771-7/01",
     "Comércio varejista de produtos farmacêuticos, sem manipulação de fórmulas",
     "305",
     {"Administração", "Atendimento"}},
    {"Tecnologia",
     "6201-5/01",
     "Desenvolvimento de programas de computador sob encomenda",
     "730",
     {"Administração", "Desenvolvimento"}},
    {"Contabilidade", "6920-6/01", "Atividades de contabilidade", "730", {"Diretoria", "Departamento Pessoal"}},
}};

// A company name is the business prefix, one of these and a suffix, as in "Padaria Horizonte
// Ltda".
inline constexpr std::array<const char*, 24> kCompanyNames = {
    "Pão Dourado", "Vale do Aço", "Serra Verde",  "Horizonte",    "Boa Vista",      "Santa Luzia",
    "São Jorge",   "Nova Era",    "Bandeirantes", "Primavera",    "Estrela do Sul", "Rio Claro",
    "Alvorada",    "Ipê Amarelo", "Três Irmãos",  "Progresso",    "Aliança",        "Cristal",
    "Atlântico",   "Planalto",    "Sol Nascente", "Monte Alegre", "Bela Vista",     "Costa Azul"};
// "Ltda" appears three times out of six, so Pick returns it half the time.
inline constexpr std::array<const char*, 6> kCompanySuffixes = {"Ltda", "Ltda", "Ltda", "S.A.", "ME", "EPP"};
// First names and surnames combine in PersonName for partners, employees and third parties.
inline constexpr std::array<const char*, 30> kFirstNames = {
    "Ana",     "Bruno",  "Carla",    "Daniel",  "Eduarda", "Felipe", "Gabriela", "Henrique", "Isabela", "João",
    "Karina",  "Lucas",  "Mariana",  "Nelson",  "Olívia",  "Paulo",  "Rafaela",  "Sérgio",   "Tatiane", "Vinícius",
    "Beatriz", "Carlos", "Fernanda", "Gustavo", "Juliana", "Marcos", "Patrícia", "Rodrigo",  "Simone",  "Thiago"};
inline constexpr std::array<const char*, 30> kSurnames = {
    "Silva", "Santos",  "Oliveira", "Souza",    "Rodrigues", "Ferreira",   "Alves",   "Pereira",   "Lima",   "Gomes",
    "Costa", "Ribeiro", "Martins",  "Carvalho", "Almeida",   "Lopes",      "Soares",  "Fernandes", "Vieira", "Barbosa",
    "Rocha", "Dias",    "Andrade",  "Moreira",  "Nunes",     "Nascimento", "Marques", "Machado",   "Mendes", "Freitas"};
// Street names carry no street type; that goes in the separate CODIGOTIPOLOGRAD column, drawn as a
// number.
inline constexpr std::array<const char*, 20> kStreets = {"Augusta",
                                                         "XV de Novembro",
                                                         "Sete de Setembro",
                                                         "Tiradentes",
                                                         "Getúlio Vargas",
                                                         "Brasil",
                                                         "das Flores",
                                                         "dos Andradas",
                                                         "Rio Branco",
                                                         "Marechal Deodoro",
                                                         "Dom Pedro II",
                                                         "Santos Dumont",
                                                         "Presidente Vargas",
                                                         "da Liberdade",
                                                         "da Independência",
                                                         "São João",
                                                         "Amazonas",
                                                         "Paraná",
                                                         "Bahia",
                                                         "Goiás"};
// Only establishments draw districts; unions always use "Centro".
inline constexpr std::array<const char*, 12> kDistricts = {
    "Centro",   "Jardim América", "Vila Nova", "Boa Vista",     "Distrito Industrial", "Santa Cruz",
    "São José", "Bela Vista",     "Liberdade", "Jardim Europa", "Vila Operária",       "Cidade Nova"};
// Used for 40% of establishments and 50% of unions; the rest bind a null complement.
inline constexpr std::array<const char*, 5> kComplements = {"Loja 1", "Sala 804", "Galpão 2", "Conj. 1201", "Fundos"};

// Every name has one or two spaces, which People relies on to cut the short name. A second surname
// can repeat the first.
inline std::string PersonName(Random& r) {
  std::string name = fmt::format("{} {}", r.Pick(std::span(kFirstNames)), r.Pick(std::span(kSurnames)));
  if (r.Percent(60)) name += fmt::format(" {}", r.Pick(std::span(kSurnames)));
  return name;
}

}  // namespace host::generate
