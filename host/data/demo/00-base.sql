-- Demo data set of the tax-control reports (SQLite), loaded after
-- host/schema/accounting.sql, host/schema/standin.sql and host/data/reference.sql.
--
-- Three client companies of an accounting office, in three states:
--   1 Padaria Pão Dourado Ltda      (SP) presumed-profit regime, head office + 1 branch
--   2 Metalúrgica Vale do Aço S.A.  (MG) real-profit regime, head office + 2 branches
--   3 Comercial Serra Verde Ltda    (PR) opts for the Simples Nacional, head office only
-- Names, addresses and inscriptions are fictitious; CNPJ and CPF numbers carry
-- valid check digits. Periods are mostly January to March 2024; a base date of
-- 15/04/2024 shows overdue debits with fine and interest.
--
-- Debit keys are company * 1000 plus a block per table, so every key is unique
-- over all companies (the third-party reports join social-security payments on
-- the key alone):
--   federal x001, state x101, municipal x201, union x301, social security x401,
--   FGTS x501, payroll x601.
-- Situations: 1 open (no payment), 2 partly paid (payments below the debit),
-- 3 settled (payments equal to the debit). Debits accumulated into another
-- debit (CHAVEACUM) are paid through that debit.
--
-- Monthly rates and indexes at the end of the file are ILLUSTRATIVE FLAT
-- VALUES, NOT OFFICIAL FIGURES.


-- ---------------------------------------------------------------------------
-- Registers
-- ---------------------------------------------------------------------------

INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, LOGOTIPOEMPRESA) VALUES
    (1, 'Padaria Pão Dourado Ltda', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC0000001D4944415478DA63A8701339D1A30144680C06ACA25009AC9A1806D22800B341510F42C5355F0000000049454E44AE426082'),
    (2, 'Metalúrgica Vale do Aço S.A.', NULL),
    (3, 'Comercial Serra Verde Ltda', NULL);

-- Processing groups: 1 = every client, 2 = the two larger clients.
INSERT INTO GRUPOEMPRESA (CODIGOGRUPOPROC, CODIGOEMPRESAPROC) VALUES
    (1, 1), (1, 2), (1, 3),
    (2, 1), (2, 2);

INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES
    ('SP', 3550308, 'São Paulo'),
    ('SP', 3509502, 'Campinas'),
    ('MG', 3106200, 'Belo Horizonte'),
    ('MG', 3118601, 'Contagem'),
    ('MG', 3106705, 'Betim'),
    ('PR', 4106902, 'Curitiba');


INSERT INTO ATIVFEDERAL (CODIGOATIVFEDERAL, DESCRATIVFEDERAL) VALUES
    ('4721-1/02', 'Padaria e confeitaria com predominância de revenda'),
    ('2512-8/00', 'Fabricação de esquadrias de metal'),
    ('4744-0/99', 'Comércio varejista de materiais de construção em geral');

INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, INSCRFEDERAL, TIPOINSCR,
                   DDDFONE, NUMEROFONE, SIGLAESTADO, CODIGOMUNIC, CODIGOTIPOLOGRAD, ENDERECOESTAB,
                   NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, DATAINICIOATIV,
                   CODIGOATIVFEDERAL) VALUES
    (1, 1, 'Padaria Pão Dourado Ltda', 'Pão Dourado Matriz', '34567890000130', 2,
        '11', '32145678', 'SP', 3550308, 1, 'Augusta', 1520, 'Loja 1', 'Consolação', '01304001', '2012-03-05', '4721-1/02'),
    (1, 2, 'Padaria Pão Dourado Ltda - Filial Campinas', 'Pão Dourado Campinas', '34567890000210', 2,
        '19', '37324455', 'SP', 3509502, 2, 'Norte-Sul', 845, NULL, 'Cambuí', '13025320', '2018-08-01', '4721-1/02'),
    (2, 1, 'Metalúrgica Vale do Aço S.A.', 'Vale do Aço Contagem', '45987321000160', 2,
        '31', '33912200', 'MG', 3118601, 2, 'General David Sarnoff', 3300, 'Galpão 2', 'Cidade Industrial', '32210110', '2005-06-20', '2512-8/00'),
    (2, 2, 'Metalúrgica Vale do Aço S.A. - Escritório BH', 'Vale do Aço BH', '45987321000240', 2,
        '31', '32715090', 'MG', 3106200, 1, 'dos Guajajaras', 977, 'Sala 804', 'Centro', '30180101', '2014-02-10', '2512-8/00'),
    (2, 3, 'Metalúrgica Vale do Aço S.A. - Unidade Betim', 'Vale do Aço Betim', '45987321000321', 2,
        '31', '35314400', 'MG', 3106705, 4, 'Fernão Dias', 0, 'Km 492', 'Jardim Piemont', '32689000', '2021-09-01', '2512-8/00'),
    (3, 1, 'Comercial Serra Verde Ltda', 'Serra Verde', '56741209000160', 2,
        '41', '33226677', 'PR', 4106902, 1, 'XV de Novembro', 2150, NULL, 'Alto da XV', '80060000', '2010-11-15', '4744-0/99');

INSERT INTO CFGESTABFPA (CODIGOEMPRESA, CODIGOESTAB, CODIGOESTABSIND, CODIGOATIVSIND) VALUES
    (1, 1, '00412', '101'),
    (1, 2, '00413', '101'),
    (2, 1, '01587', '214'),
    (2, 2, '01588', '214'),
    (2, 3, '01589', '214'),
    (3, 1, '02846', '305');

-- Company 3 does not generate payroll debits in the tax control.
INSERT INTO CFGEMPRESAFPA (CODIGOEMPRESA, GERARDEBITOFOLHACTR) VALUES
    (1, '1'),
    (2, '1'),
    (3, '0');

INSERT INTO SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, TIPOINSCR, INSCRFEDERAL) VALUES
    (1, 1, 'Antônio Carlos Pereira', 1, '61829374591'),
    (2, 1, 'Marina Souza Andrade', 1, '72938415664'),
    (3, 1, 'Ricardo Alves Nogueira', 1, '84173620535');

INSERT INTO CFGEMPRESAGEM (CODIGOEMPRESA, SOCIORESPCNPJ) VALUES
    (1, 1),
    (2, 1),
    (3, NULL);

INSERT INTO ORGANOGRAMA (CODIGOEMPRESA, CODIGOESTAB, CLASSIFORGAN, DESCRORGAN) VALUES
    (1, 1, '01', 'Administração'),
    (1, 1, '02', 'Produção e Vendas'),
    (1, 2, '01', 'Loja Campinas'),
    (2, 1, '01', 'Diretoria'),
    (2, 1, '02', 'Produção'),
    (2, 2, '01', 'Escritório Comercial'),
    (2, 3, '01', 'Unidade Betim'),
    (3, 1, '01', 'Loja');

INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC, CODIGOESTAB, CLASSIFORGAN) VALUES
    (1, 1, 'Ana Paula Ribeiro', 1, '01'),
    (1, 2, 'Bruno Henrique Costa', 1, '02'),
    (1, 3, 'Cláudia Martins', 1, '02'),
    (1, 4, 'Diego Santos Lima', 2, '01'),
    (2, 1, 'Eduardo Gomes Pires', 1, '01'),
    (2, 2, 'Fábio Rodrigues', 1, '02'),
    (2, 3, 'Gabriela Nunes', 1, '02'),
    (2, 4, 'Hélio Barbosa', 2, '01'),
    (2, 5, 'Íris Carvalho', 3, '01'),
    (2, 6, 'José Almeida', 1, '02'),
    (3, 1, 'Karina Teixeira', 1, '01'),
    (3, 2, 'Luís Fernando Dias', 1, '01');

INSERT INTO OUTRAEMPRESA (CODIGOOUTEMP, NOMEOUTEMP) VALUES
    (1, 'Construtora Horizonte Ltda'),
    (2, 'Serviços Gerais Alfa Ltda');

INSERT INTO SINDICATO (CODIGOSIND, NOMESIND, CODIGOENTID, TIPOENTID, NUMEROAGENCIA, CODIGOTIPOLOGRAD,
                       ENDERSIND, NUMEROENDER, COMPLENDER, BAIRROSIND, CEPSIND, SIGLAESTADO, CODIGOMUNIC,
                       INSCRFEDERAL, DDDFONE, NUMEROFONE) VALUES
    (1, 'Sindicato dos Trabalhadores na Panificação de São Paulo', '005.166.000.00401-7', 1, 1374, 1,
        'Tabatinguera', '192', '3º andar', 'Sé', '01020000', 'SP', 3550308, '61328045000184', '11', '31051122'),
    (2, 'Sindicato dos Metalúrgicos de Contagem e Região', '006.124.000.01587-2', 1, 2151, 2,
        'João César de Oliveira', '1250', NULL, 'Eldorado', '32315000', 'MG', 3118601, '72451936000140', '31', '33519800'),
    (3, 'Sindicato do Comércio Varejista de Curitiba', '007.311.000.02846-5', 1, 369, 1,
        'Marechal Deodoro', '630', 'Conj. 1201', 'Centro', '80010010', 'PR', 4106902, '83604127000147', '41', '32229400');

INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
    (1, 'Carlos Eduardo Monteiro', 'Carlos Monteiro', '28374651946'),
    (2, 'Fernanda Lima Rocha', 'Fernanda Rocha', '39581726446'),
    (3, 'João Batista Ferreira', 'João Ferreira', '50716293803');


-- ---------------------------------------------------------------------------
-- Taxes (the taxes themselves are reference data: host/data/reference.sql)
-- ---------------------------------------------------------------------------



-- First-quota due dates of the quarterly taxes.
INSERT INTO IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, VENCIMENTOQUOTA1) VALUES
    (2089, 1, '2023-10-01', '2024-01-31'),
    (2089, 1, '2024-01-01', '2024-04-30'),
    (2372, 1, '2023-10-01', '2024-01-31'),
    (2372, 1, '2024-01-01', '2024-04-30');


-- ---------------------------------------------------------------------------
-- Federal debits and payments
-- ---------------------------------------------------------------------------

INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                           DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                           OBSERVDEBITO, NUMEROREF, BASECALCULO, BASECALCULOACUM, ALIQUOTASF, NUMEROQUOTA,
                           CHAVEACUM, INSCRFEDERAL, CHAVEORIGEM) VALUES
    -- company 1: quarterly IRPJ in quotas (first settled, second open)
    (1, 1001, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 1504.12, 0, 3,
        'IRPJ 1º trimestre 2024', NULL, 62671.67, NULL, NULL, 1, NULL, NULL, NULL),
    (1, 1002, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-05-31', 1504.12, 0, 1,
        'IRPJ 1º trimestre 2024', NULL, 62671.67, NULL, NULL, 2, NULL, NULL, NULL),
    -- company 1: IRRF withheld on services (settled, with invoices)
    (1, 1003, 1, 1708, 1, '2024-01-01', '2024-01-31', '2024-02-20', 85.40, 0, 3,
        NULL, NULL, 5693.33, NULL, NULL, 0, NULL, NULL, 'FI-IRRFRET2006'),
    -- company 1: IRRF on wages, a code collected only through DCTFWeb from 05/2023
    (1, 1004, 1, 561, 1, '2024-02-01', '2024-02-29', '2024-03-20', 1230.55, 0, 1,
        NULL, NULL, 14480.00, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 1, branch: IRRF below the 10,00 limit, accumulated into March
    (1, 1005, 2, 1708, 1, '2024-02-01', '2024-02-29', '2024-03-20', 7.50, 1, 1,
        'Abaixo do valor mínimo de recolhimento', NULL, 500.00, NULL, NULL, 0, 1009, NULL, 'FI-IRRFRET2006'),
    -- company 1: PIS partly paid, COFINS open and overdue
    (1, 1006, 1, 8109, 1, '2024-01-01', '2024-01-31', '2024-02-23', 312.18, 0, 2,
        NULL, NULL, 48028.00, NULL, NULL, 0, NULL, NULL, NULL),
    (1, 1007, 1, 2172, 1, '2024-01-01', '2024-01-31', '2024-02-23', 1440.83, 0, 1,
        NULL, NULL, 48027.67, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 1: quarterly CSLL, first quota open
    (1, 1008, 1, 2372, 1, '2024-01-01', '2024-03-31', '2024-04-30', 902.55, 0, 1,
        'CSLL 1º trimestre 2024', NULL, 10028.33, NULL, NULL, 1, NULL, NULL, NULL),
    -- company 1, branch: March IRRF with February's amount accumulated
    (1, 1009, 2, 1708, 1, '2024-03-01', '2024-03-31', '2024-04-19', 19.80, 2, 1,
        'Inclui IRRF de 02/2024 abaixo do limite', NULL, 1320.00, NULL, NULL, 0, NULL, NULL, 'FI-IRRFRET2006'),
    -- company 2: IPI settled in two payments, the second late with fine and interest
    (2, 2001, 1, 5123, 1, '2024-01-01', '2024-01-31', '2024-02-23', 8905.12, 0, 3,
        NULL, NULL, 89051.20, NULL, NULL, 0, NULL, NULL, NULL),
    (2, 2002, 2, 5123, 1, '2024-02-01', '2024-02-29', '2024-03-25', 3120.00, 0, 1,
        NULL, NULL, 31200.00, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 2: IRRF withheld on an invoice issued (origin key), and IRRF on rent (no origin)
    (2, 2003, 1, 1708, 1, '2024-03-01', '2024-03-31', '2024-04-19', 154.20, 0, 1,
        NULL, NULL, 10280.00, NULL, NULL, 0, NULL, NULL, 'FI-IRRFRETSAI'),
    (2, 2004, 1, 3208, 1, '2024-02-01', '2024-02-29', '2024-03-20', 264.00, 0, 1,
        'Aluguel do galpão 2', NULL, 4800.00, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 2: PIS on payroll, collected only through DCTFWeb from 01/2024
    (2, 2005, 1, 8301, 1, '2024-01-01', '2024-01-31', '2024-02-23', 98.76, 0, 1,
        NULL, NULL, 9876.00, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 2: CSRF withheld, settled
    (2, 2006, 1, 5952, 1, '2024-02-01', '2024-02-29', '2024-03-20', 465.00, 0, 3,
        NULL, NULL, 10000.00, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 2, office: monthly IRPJ estimate, open and overdue
    (2, 2007, 2, 2362, 1, '2024-01-01', '2024-01-31', '2024-02-29', 6210.44, 0, 1,
        NULL, NULL, 41402.93, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 2: annual IRPJ adjustment of 2023 (Selic-indexed)
    (2, 2008, 1, 2430, 1, '2023-01-01', '2023-12-31', '2024-04-30', 12480.00, 0, 1,
        'Ajuste anual 2023', NULL, 83200.00, NULL, NULL, 0, NULL, NULL, NULL),
    -- company 3: simplified-regime debit (the company opts for the Simples Nacional)
    (3, 3001, 1, 6106, 1, '2024-01-01', '2024-01-31', '2024-02-20', 1873.40, 0, 1,
        NULL, NULL, 25663.01, 412800.00, 7.30, 0, NULL, NULL, NULL),
    -- company 3: IRRF of January 2023, before the DCTFWeb cut-over, settled
    (3, 3002, 1, 588, 1, '2023-01-01', '2023-01-31', '2023-02-20', 55.00, 0, 3,
        NULL, NULL, 2200.00, NULL, NULL, 0, NULL, NULL, NULL);

INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO, TIPOCREDITO) VALUES
    (1, 1001, 1, 1, '2024-04-29', '2024-04-29', 1504.12, 0.00, 0.00, NULL, 1),
    (1, 1003, 1, 1, '2024-02-20', '2024-02-20', 85.40, 0.00, 0.00, NULL, 1),
    (1, 1006, 1, 1, '2024-02-23', '2024-02-23', 200.00, 0.00, 0.00, 'Pagamento parcial', 1),
    (2, 2001, 1, 1, '2024-02-23', '2024-02-23', 8000.00, 0.00, 0.00, NULL, 1),
    (2, 2001, 2, 1, '2024-03-04', '2024-03-04', 905.12, 29.87, 9.05, 'Saldo pago com atraso', 1),
    (2, 2006, 1, 1, '2024-03-20', '2024-03-20', 465.00, 0.00, 0.00, NULL, 1),
    (3, 3002, 1, 1, '2023-02-17', '2023-02-17', 55.00, 0.00, 0.00, NULL, 0);

-- Invoices with tax withheld at source, linked to the federal debits that collect them.
INSERT INTO LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, NUMERONF) VALUES
    (1, 1, 1523),
    (1, 2, 1530),
    (1, 3, 1550),
    (1, 4, 1577),
    (2, 1, 88),
    (2, 2, 91);

INSERT INTO LCTOFISENTRETIDODEBITOFED (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CHAVEDEBITOFED, TIPOIMPOSTORETIDO) VALUES
    (1, 1, 1003, 20),
    (1, 2, 1003, 20),
    (1, 3, 1005, 20),
    (1, 4, 1009, 20),
    (2, 1, 2003, 20),
    (2, 2, 2006, 24),
    (2, 2, 2006, 25),
    (2, 2, 2006, 26);


-- ---------------------------------------------------------------------------
-- State debits and payments
-- ---------------------------------------------------------------------------

INSERT INTO DEBITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                            DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                            OBSERVDEBITO) VALUES
    (1, 1101, 1, 46, 1, '2024-01-01', '2024-01-31', '2024-02-20', 1845.30, 0, 3, NULL),
    (1, 1102, 1, 46, 1, '2024-02-01', '2024-02-29', '2024-03-20', 1702.10, 0, 2, NULL),
    (1, 1103, 2, 46, 1, '2024-03-01', '2024-03-31', '2024-04-22', 987.65, 0, 1, NULL),
    (2, 2101, 1, 46, 1, '2024-01-01', '2024-01-31', '2024-02-20', 12300.00, 0, 1, 'Aguardando deferimento do parcelamento'),
    (2, 2102, 3, 63, 1, '2024-02-01', '2024-02-29', '2024-03-09', 2150.75, 0, 1, NULL);

INSERT INTO CREDITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                             VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1101, 1, 1, '2024-02-20', '2024-02-20', 1845.30, 0.00, 0.00, NULL),
    (1, 1102, 1, 1, '2024-03-20', '2024-03-20', 1000.00, 0.00, 0.00, 'Parcial - saldo a pagar');


-- ---------------------------------------------------------------------------
-- Municipal debits and payments
-- ---------------------------------------------------------------------------

INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                             DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                             OBSERVDEBITO, PREVVALORJUROS, PREVVALORMULTA, PREVVALORCORRECAO) VALUES
    (1, 1201, 1, 9002, 1, '2024-01-01', '2024-01-31', '2024-02-10', 45.60, 0, 3, 'ISS retido - NF 1523', NULL, NULL, NULL),
    (2, 2201, 2, 9001, 1, '2024-02-01', '2024-02-29', '2024-03-11', 380.00, 0, 1, NULL, NULL, NULL, NULL),
    (3, 3201, 1, 9003, 1, '2024-01-01', '2024-12-31', '2024-02-15', 612.40, 0, 2, 'IPTU 2024', NULL, NULL, NULL),
    -- re-issued by the municipal voucher: amount with fine, interest and correction, due at the issue date
    (3, 3202, 1, 9001, 1, '2024-03-01', '2024-03-31', '2024-04-15', 231.12, 0, 1,
        'Reemitida com multa e juros', 2.24, 2.22, 2.36);

INSERT INTO CREDITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                              VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1201, 1, 1, '2024-02-09', '2024-02-09', 45.60, 0.00, 0.00, NULL),
    (3, 3201, 1, 1, '2024-02-15', '2024-02-15', 300.00, 0.00, 0.00, '1ª parcela');


-- ---------------------------------------------------------------------------
-- Union contribution debits and payments
-- TIPODEBITO 1 employer, 2 employees, 3 self-employed third party.
-- ---------------------------------------------------------------------------

INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                            DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                            TIPODEBITO, CODIGOSIND, CODIGOTERC, CAPITALEMPRESA, RESULTEMPRESA, CAPITALESTAB,
                            RESULTESTAB, BASECONTRIB, FUNCCONTRIB, TOTALREM, TOTALFUNC, FUNCNAOCONTRIB,
                            VALORREAL, VALORINDEVIDO) VALUES
    (1, 1301, 1, 7001, 1, '2024-01-01', '2024-01-31', '2024-01-31', 480.00, 0, 3,
        1, 1, NULL, 150000.00, 720.00, 100000.00, 480.00, 100000.00, NULL, NULL, NULL, NULL, 480.00, 0.00),
    (1, 1302, 2, 7002, 1, '2024-03-01', '2024-03-31', '2024-04-30', 96.50, 0, 1,
        2, 1, NULL, NULL, NULL, NULL, NULL, NULL, 1, 2895.00, 1, 0, 96.50, 0.00),
    (2, 2301, 1, 7001, 1, '2024-01-01', '2024-01-31', '2024-01-31', 1920.00, 0, 1,
        1, 2, NULL, 2400000.00, 3840.00, 1200000.00, 1920.00, 1200000.00, NULL, NULL, NULL, NULL, 1920.00, 0.00),
    (2, 2302, 1, 7002, 1, '2024-03-01', '2024-03-31', '2024-04-30', 1280.00, 0, 2,
        2, 2, NULL, NULL, NULL, NULL, NULL, NULL, 12, 38400.00, 15, 3, 1280.00, 0.00),
    (2, 2303, 2, 7003, 1, '2024-02-01', '2024-02-29', '2024-02-29', 120.00, 0, 1,
        3, 2, 2, NULL, NULL, NULL, NULL, 4000.00, NULL, NULL, NULL, NULL, 120.00, 0.00),
    (3, 3301, 1, 7001, 1, '2024-01-01', '2024-01-31', '2024-01-31', 310.00, 0, 3,
        1, 3, NULL, 80000.00, 310.00, 80000.00, 310.00, 80000.00, NULL, NULL, NULL, NULL, 310.00, 0.00);

INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                             VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1301, 1, 1, '2024-01-30', '2024-01-30', 480.00, 0.00, 0.00, NULL),
    (2, 2302, 1, 1, '2024-04-12', '2024-04-12', 500.00, 0.00, 0.00, 'Parcial'),
    (3, 3301, 1, 1, '2024-01-31', '2024-01-31', 310.00, 0.00, 0.00, NULL);


-- ---------------------------------------------------------------------------
-- Social-security debits and payments
-- TIPOGPS 1 payroll, 2 13th salary, 3 withheld by other companies, 4 receipt
-- with withholding, 9 other, 10 complementary payroll (company); 5, 6
-- employees; 7, 8 self-employed third parties.
-- Company amounts: VALORDEBITO = VALORSEGURADO + VALOREMPRESA + VALORTERCEIRO - VALORDEDUCAO.
-- ---------------------------------------------------------------------------

INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                       DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                       OBSERVDEBITO, TIPOGPS, CODIGOTERC, CLASSIFORGAN, CODIGOOUTEMP,
                       VALORSEGURADO, VALOREMPRESA, TERCEIROS, VALORTERCEIRO, VALORDEDUCAO,
                       VALORCOMPENSACAOMOBRA, VALORCOMPENSACAO, VALORSALCONTRIBFUNC, VALORSALCONTRIBDIR,
                       VALORSALCONTRIBTERC, VALORREMUNERACAO, VALORSALCONTRIB, VALORCONTRIB) VALUES
    (1, 1401, 1, 2100, 1, '2024-01-01', '2024-01-31', '2024-02-20', 5432.10, 0, 3,
        NULL, 1, NULL, '02', NULL, 1480.00, 3441.20, 115, 536.50, 25.60,
        0.00, 0.00, 16500.00, 2000.00, 0.00, NULL, NULL, NULL),
    (1, 1402, 1, 2100, 1, '2024-02-01', '2024-02-29', '2024-03-20', 5512.66, 0, 1,
        NULL, 1, NULL, '02', NULL, 1502.00, 3495.36, 115, 544.10, 28.80,
        0.00, 0.00, 16760.00, 2000.00, 0.00, NULL, NULL, NULL),
    (1, 1403, 2, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-19', 412.00, 0, 1,
        'Diferença de dissídio coletivo', 10, NULL, '01', NULL, 120.00, 252.00, 115, 40.00, 0.00,
        0.00, 0.00, 1260.00, 0.00, 0.00, NULL, NULL, NULL),
    (1, 1404, 1, 1007, 1, '2024-02-01', '2024-02-29', '2024-03-15', 282.40, 0, 1,
        NULL, 7, 1, NULL, NULL, NULL, NULL, NULL, NULL, 0.00,
        NULL, NULL, NULL, NULL, NULL, 2567.27, 2567.27, 282.40),
    (1, 1405, 1, 2100, 1, '2023-12-01', '2023-12-31', '2023-12-20', 2750.40, 0, 3,
        '13º salário 2023', 2, NULL, '02', NULL, 800.00, 1750.40, 115, 200.00, 0.00,
        0.00, 0.00, 8250.00, 0.00, 0.00, NULL, NULL, NULL),
    (2, 2401, 1, 2100, 1, '2024-01-01', '2024-01-31', '2024-02-20', 14872.35, 0, 3,
        NULL, 1, NULL, '02', NULL, 4224.00, 9216.00, 115, 1497.60, 65.25,
        0.00, 0.00, 38400.00, 6000.00, 0.00, NULL, NULL, NULL),
    (2, 2402, 1, 2100, 2, '2024-01-01', '2024-01-31', '2024-02-20', 3456.00, 0, 3,
        NULL, 5, NULL, '02', NULL, NULL, NULL, NULL, NULL, 0.00,
        NULL, NULL, NULL, NULL, NULL, 38400.00, 38400.00, 3456.00),
    (2, 2403, 1, 2100, 2, '2023-12-01', '2023-12-31', '2023-12-20', 2890.50, 0, 2,
        '13º salário 2023 - parte dos segurados', 6, NULL, '02', NULL, NULL, NULL, NULL, NULL, 0.00,
        NULL, NULL, NULL, NULL, NULL, 32116.67, 32116.67, 2890.50),
    (2, 2404, 2, 2631, 1, '2024-02-01', '2024-02-29', '2024-03-20', 330.00, 0, 1,
        'Retenção de 11% - NF 4410', 3, NULL, NULL, 1, NULL, 330.00, NULL, 0.00, 0.00,
        0.00, 0.00, NULL, NULL, NULL, NULL, NULL, NULL),
    (2, 2405, 1, 2100, 1, '2024-02-01', '2024-02-29', '2024-03-20', 605.00, 0, 1,
        'Retenção sobre serviços recebidos', 4, NULL, NULL, 2, NULL, 605.00, NULL, 0.00, 0.00,
        0.00, 0.00, NULL, NULL, NULL, NULL, NULL, NULL),
    -- below 10,00: the voucher origin skips it with a warning
    (3, 3401, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-19', 9.80, 0, 1,
        'Complemento de competência anterior', 9, NULL, '01', NULL, NULL, 9.80, NULL, 0.00, 0.00,
        0.00, 0.00, NULL, NULL, NULL, NULL, NULL, NULL),
    (3, 3402, 1, 1007, 1, '2023-12-01', '2023-12-31', '2024-01-15', 165.00, 0, 3,
        NULL, 8, 3, NULL, NULL, NULL, NULL, NULL, NULL, 0.00,
        NULL, NULL, NULL, NULL, NULL, 1500.00, 1500.00, 165.00);

INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                        VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1401, 1, 1, '2024-02-20', '2024-02-20', 5432.10, 0.00, 0.00, NULL),
    (1, 1405, 1, 1, '2023-12-20', '2023-12-20', 2750.40, 0.00, 0.00, NULL),
    (2, 2401, 1, 1, '2024-02-20', '2024-02-20', 14872.35, 0.00, 0.00, NULL),
    (2, 2402, 1, 1, '2024-02-16', '2024-02-16', 2000.00, 0.00, 0.00, NULL),
    (2, 2402, 2, 1, '2024-02-20', '2024-02-20', 1456.00, 0.00, 0.00, NULL),
    (2, 2403, 1, 1, '2023-12-20', '2023-12-20', 1500.00, 0.00, 0.00, 'Parcial'),
    (3, 3402, 1, 1, '2024-01-15', '2024-01-15', 165.00, 0.00, 0.00, NULL);


-- ---------------------------------------------------------------------------
-- FGTS debits, payments and amounts declared per employee
-- ---------------------------------------------------------------------------

INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                        DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                        OBSERVDEBITO, BASECALCULO) VALUES
    (1, 1501, 1, 115, 1, '2024-01-01', '2024-01-31', '2024-02-07', 1480.00, 0, 3, NULL, 18500.00),
    (2, 2501, 1, 115, 1, '2024-02-01', '2024-02-29', '2024-03-07', 3072.00, 0, 2, NULL, 38400.00),
    (2, 2502, 2, 115, 1, '2024-03-01', '2024-03-31', '2024-04-05', 1152.00, 0, 1, NULL, 14400.00),
    (3, 3501, 1, 115, 1, '2024-02-01', '2024-02-29', '2024-03-07', 326.40, 0, 1, 'FGTS competência 02/2024', 4080.00);

INSERT INTO CREDITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                         VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1501, 1, 1, '2024-02-07', '2024-02-07', 1480.00, 0.00, 0.00, NULL),
    (2, 2501, 1, 1, '2024-03-07', '2024-03-07', 2000.00, 0.00, 0.00, 'Parcial');

-- January of company 1 is gathered into debit 1501; March is still to be gathered.
INSERT INTO DEBITOFGTSFUNC (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR,
                            VALORDEVIDO, VALORADICDEVIDO, CHAVEDEBITOFGTS) VALUES
    (1, 1, 1, '2024-01-01', 560.00, 0.00, 1501),
    (1, 1, 2, '2024-01-01', 480.00, 0.00, 1501),
    (1, 1, 3, '2024-01-01', 440.00, 0.00, 1501),
    (1, 1, 1, '2024-03-01', 560.00, 0.00, NULL),
    (1, 1, 2, '2024-03-01', 480.00, 0.00, NULL),
    (1, 1, 3, '2024-03-01', 440.00, 0.00, NULL),
    (2, 1, 3, '2024-03-01', 310.00, 1240.00, NULL);


-- ---------------------------------------------------------------------------
-- Payroll debits and payments
-- Debit 2603 (meal vouchers) was accumulated into 2604 and is paid with it.
-- ---------------------------------------------------------------------------

INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR,
                         DATAVENCIMENTO, VALORDEBITO, OBSERVDEBITO, SITUACAODEBITO, TIPOMOVIMENTO, CHAVEACUM) VALUES
    (1, 1601, 1, 1, '2024-01-31', '2024-02-05', 2350.00, NULL, 3, 1, NULL),
    (1, 1602, 1, 2, '2024-01-31', '2024-02-05', 1980.00, NULL, 3, 1, NULL),
    (1, 1603, 1, 1, '2024-02-15', '2024-02-20', 940.00, 'Adiantamento quinzenal', 1, 3, NULL),
    (1, 1604, 2, 4, '2024-02-29', '2024-03-05', 1875.00, NULL, 2, 1, NULL),
    (2, 2601, 1, 1, '2024-02-29', '2024-03-01', 4120.00, 'Férias de 01/03 a 30/03', 2, 5, NULL),
    (2, 2602, 1, 3, '2024-03-01', '2024-03-11', 6830.45, 'Rescisão sem justa causa', 3, 8, NULL),
    (2, 2603, 2, 4, '2024-02-10', '2024-02-10', 150.00, 'Vales acumulados na folha de fevereiro', 3, 4, 2604),
    (2, 2604, 2, 4, '2024-02-29', '2024-03-05', 3150.00, NULL, 3, 1, NULL),
    (3, 3601, 1, 1, '2024-03-31', '2024-04-05', 1650.00, NULL, 1, 1, NULL);

INSERT INTO CREDITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                          VALORCREDITO, OBSERVCREDITO, DATABAIXA) VALUES
    (1, 1601, 1, 1, '2024-02-05', '2024-02-05', 2350.00, NULL, '2024-02-05'),
    (1, 1602, 1, 1, '2024-02-05', '2024-02-05', 1980.00, NULL, '2024-02-05'),
    (1, 1604, 1, 2, '2024-03-05', '2024-03-05', 1000.00, 'Parcial', '2024-03-06'),
    (2, 2601, 1, 1, '2024-02-28', '2024-02-28', 2000.00, 'Adiantamento de férias', '2024-02-28'),
    (2, 2602, 1, 1, '2024-03-11', '2024-03-11', 5000.00, NULL, '2024-03-11'),
    (2, 2602, 2, 1, '2024-03-12', '2024-03-12', 1830.45, 'Saldo rescisório', '2024-03-13'),
    (2, 2604, 1, 2, '2024-03-05', '2024-03-05', 3150.00, NULL, '2024-03-05');


-- ---------------------------------------------------------------------------
-- Bookkeeping registers
-- ---------------------------------------------------------------------------

INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA) VALUES
    (1, '11101', 'Caixa Geral'),
    (1, '11201', 'Banco Conta Movimento'),
    (1, '21301', 'IRRF a Recolher'),
    (1, '21302', 'PIS a Recolher'),
    (1, '21303', 'COFINS a Recolher'),
    (1, '21304', 'IRPJ a Recolher'),
    (1, '21305', 'CSLL a Recolher'),
    (1, '21310', 'ICMS a Recolher'),
    (1, '21320', 'ISS a Recolher'),
    (1, '21401', 'Salários a Pagar'),
    (1, '21402', 'INSS a Recolher'),
    (1, '21403', 'FGTS a Recolher'),
    (1, '31501', 'Multas Fiscais'),
    (1, '31502', 'Juros sobre Tributos'),
    (2, '11101', 'Caixa Geral'),
    (2, '11201', 'Banco Conta Movimento'),
    (2, '21301', 'IRRF a Recolher'),
    (2, '21306', 'IPI a Recolher'),
    (2, '21307', 'Retenções PIS/COFINS/CSLL a Recolher'),
    (2, '21310', 'ICMS a Recolher'),
    (2, '21401', 'Salários a Pagar'),
    (2, '21402', 'INSS a Recolher'),
    (2, '31501', 'Multas Fiscais'),
    (2, '31502', 'Juros sobre Tributos');



-- ---------------------------------------------------------------------------
-- Stand-in data
-- ---------------------------------------------------------------------------

-- Company 3 opts for the Simples Nacional; company 1 did until 2022.
INSERT INTO NH_SIMPLESNACIONAL (CODIGOEMPRESA, DATAOPCAO, DATAEXCLUSAO) VALUES
    (1, '2015-01-01', '2022-12-31'),
    (3, '2019-01-01', NULL);



-- Postings the posting process would send to bookkeeping for the payments above.
-- ORIGEM 0 always, 1 federal, 2 state, 3 municipal, 4 payroll payments.
INSERT INTO NH_LCTOCTB_SIM (CODIGOEMPRESA, CODIGOESTAB, ORIGEM, CHAVEORIGEM, SEQ, DATALCTOCTB, CONTACTBDEB,
                            CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, COMPLHIST, INFORMAR) VALUES
    (1, 1, 1, 'CF000000100300001', 1, '2024-02-20', '21301', '11201', 85.40, 10, 'IRRF 1708 - 01/2024', 2),
    (1, 1, 1, 'CF000000100600001', 1, '2024-02-23', '21302', '11201', 200.00, 2, 'PIS 8109 - 01/2024', 2),
    (1, 1, 2, 'CE000000110100001', 1, '2024-02-20', '21310', '11201', 1845.30, 12, 'ICMS 01/2024', 2),
    (1, 1, 2, 'CE000000110200001', 1, '2024-03-20', '21310', '11201', 1000.00, 12, 'ICMS 02/2024 - parcial', 1),
    (1, 1, 3, 'CM000000120100001', 1, '2024-02-09', '21320', '11101', 45.60, 13, 'ISS retido NF 1523', 2),
    (1, 1, 4, 'CP000000160100001', 1, '2024-02-05', '21401', '11201', 2350.00, 14, 'Ana Paula Ribeiro', 2),
    (1, 1, 4, 'CP000000160200001', 1, '2024-02-05', '21401', '11201', 1980.00, 14, 'Bruno Henrique Costa', 2),
    (1, 1, 0, 'CG000000140100001', 1, '2024-02-20', '21402', '11201', 5432.10, 11, 'GPS 01/2024', 2),
    (1, 2, 4, 'CP000000160400001', 1, '2024-03-05', '21401', '11201', 1000.00, 2, 'Diego Santos Lima', 2),
    (2, 1, 1, 'CF000000200100001', 1, '2024-02-23', '21306', '11201', 8000.00, 2, 'IPI 01/2024', 2),
    (2, 1, 1, 'CF000000200100002', 1, '2024-03-04', '21306', '11201', 905.12, 10, 'IPI 01/2024 - saldo', 2),
    (2, 1, 1, 'CF000000200100002', 2, '2024-03-04', '31501', NULL, 29.87, 15, 'IPI 01/2024', 2),
    (2, 1, 1, 'CF000000200100002', 3, '2024-03-04', '31502', NULL, 9.05, 16, 'IPI 01/2024', 2),
    (2, 1, 1, 'CF000000200100002', 4, '2024-03-04', NULL, '11201', 38.92, 10, 'Multa e juros IPI 01/2024', 1),
    (2, 1, 1, 'CF000000200600001', 1, '2024-03-20', '21307', '11201', 465.00, 10, 'CSRF 02/2024', 2),
    (2, 1, 4, 'CP000000260200001', 1, '2024-03-11', '21401', '11201', 5000.00, 14, 'Gabriela Nunes - rescisão', 2),
    (2, 1, 4, 'CP000000260200002', 1, '2024-03-12', '21401', '11201', 1830.45, 14, 'Gabriela Nunes - saldo rescisório', 2);

-- Cost-centre split of some of those postings (NATURLCTOCTB 1 debit, 2 credit).
INSERT INTO NH_LCTOGER_SIM (CODIGOEMPRESA, CHAVEORIGEM, SEQ, SEQGER, CODIGOCENTROCUSTO, NATURLCTOCTB, VALORLCTOGER) VALUES
    (1, 'CF000000100300001', 1, 1, '01.001', 1, 85.40),
    (1, 'CF000000100300001', 1, 2, '09.000', 2, 85.40),
    (1, 'CE000000110100001', 1, 1, '02.001', 1, 1200.00),
    (1, 'CE000000110100001', 1, 2, '02.002', 1, 645.30),
    (1, 'CE000000110100001', 1, 3, '09.000', 2, 1845.30),
    (1, 'CP000000160100001', 1, 1, '01.001', 1, 2350.00),
    (1, 'CP000000160100001', 1, 2, '09.000', 2, 2350.00),
    (2, 'CF000000200100001', 1, 1, '10.100', 1, 8000.00),
    (2, 'CF000000200100001', 1, 2, '90.000', 2, 8000.00);

-- Requests to amend paid federal vouchers: a wrong assessment period (company 1)
-- and the branch CNPJ used instead of the head office's (company 2).
INSERT INTO NH_REDARF (CODIGOEMPRESA, CHAVEREDARF, CODIGOESTAB, CHAVEDEBITOFED, DATALCTOCTR, PERIODOAPURACAO,
                       INSCRFEDERALDE, INSCRFEDERAL, TIPOINSCRPARA, CODIGOIMPOSTODE, CODIGOIMPOSTO,
                       NUMEROREFDE, NUMEROREF, DATAVENCIMENTODE, DATAVENCIMENTO, VALORREAL, VALORPRINCIPAL,
                       PREVVALORMULTA, VALORMULTA, PREVVALORJUROS, VALORJUROS, BASECALCULOACUM,
                       RECEITABRUTAACUM, ALIQUOTASF, PERCENTUAL, VALORTOTALDOCUMENTO, VALORDEBITO) VALUES
    (1, 1, 1, 1006, '2024-02-29', '2024-01-31', '34567890000130', '34567890000130', 2, 8109, 8109,
        NULL, NULL, '2024-02-23', '2024-02-23', 200.00, 200.00, 0.00, 0.00, 0.00, 0.00,
        NULL, NULL, NULL, NULL, 200.00, 312.18),
    (2, 1, 1, 2006, '2024-02-29', '2024-02-29', '45987321000240', '45987321000160', 2, 5952, 5952,
        NULL, NULL, '2024-03-20', '2024-03-20', 465.00, 465.00, 0.00, 0.00, 0.00, 0.00,
        NULL, NULL, NULL, NULL, NULL, 465.00);

-- ---------------------------------------------------------------------------
-- Monthly series, January 2023 to December 2026.
-- ILLUSTRATIVE FLAT VALUES, NOT OFFICIAL FIGURES: they only make the fine and
-- interest arithmetic of the demo predictable.
-- ---------------------------------------------------------------------------

-- Selic rate of the month, in percent (illustrative, not official).
INSERT INTO NH_SELIC (DATA, TAXA) VALUES
    ('2023-01-01', 0.90), ('2023-02-01', 0.90), ('2023-03-01', 0.90), ('2023-04-01', 0.90),
    ('2023-05-01', 0.90), ('2023-06-01', 0.90), ('2023-07-01', 0.90), ('2023-08-01', 0.90),
    ('2023-09-01', 0.90), ('2023-10-01', 0.90), ('2023-11-01', 0.90), ('2023-12-01', 0.90),
    ('2024-01-01', 0.90), ('2024-02-01', 0.90), ('2024-03-01', 0.90), ('2024-04-01', 0.90),
    ('2024-05-01', 0.90), ('2024-06-01', 0.90), ('2024-07-01', 0.90), ('2024-08-01', 0.90),
    ('2024-09-01', 0.90), ('2024-10-01', 0.90), ('2024-11-01', 0.90), ('2024-12-01', 0.90),
    ('2025-01-01', 0.90), ('2025-02-01', 0.90), ('2025-03-01', 0.90), ('2025-04-01', 0.90),
    ('2025-05-01', 0.90), ('2025-06-01', 0.90), ('2025-07-01', 0.90), ('2025-08-01', 0.90),
    ('2025-09-01', 0.90), ('2025-10-01', 0.90), ('2025-11-01', 0.90), ('2025-12-01', 0.90),
    ('2026-01-01', 0.90), ('2026-02-01', 0.90), ('2026-03-01', 0.90), ('2026-04-01', 0.90),
    ('2026-05-01', 0.90), ('2026-06-01', 0.90), ('2026-07-01', 0.90), ('2026-08-01', 0.90),
    ('2026-09-01', 0.90), ('2026-10-01', 0.90), ('2026-11-01', 0.90), ('2026-12-01', 0.90);

-- Currency 2 (monthly Selic percentage used for instalment interest of federal
-- quotas), in percent (illustrative, not official).
INSERT INTO NH_VALORMOEDA (CODIGOMOEDA, DATA, VALOR) VALUES
    (2, '2023-01-01', 0.90), (2, '2023-02-01', 0.90), (2, '2023-03-01', 0.90), (2, '2023-04-01', 0.90),
    (2, '2023-05-01', 0.90), (2, '2023-06-01', 0.90), (2, '2023-07-01', 0.90), (2, '2023-08-01', 0.90),
    (2, '2023-09-01', 0.90), (2, '2023-10-01', 0.90), (2, '2023-11-01', 0.90), (2, '2023-12-01', 0.90),
    (2, '2024-01-01', 0.90), (2, '2024-02-01', 0.90), (2, '2024-03-01', 0.90), (2, '2024-04-01', 0.90),
    (2, '2024-05-01', 0.90), (2, '2024-06-01', 0.90), (2, '2024-07-01', 0.90), (2, '2024-08-01', 0.90),
    (2, '2024-09-01', 0.90), (2, '2024-10-01', 0.90), (2, '2024-11-01', 0.90), (2, '2024-12-01', 0.90),
    (2, '2025-01-01', 0.90), (2, '2025-02-01', 0.90), (2, '2025-03-01', 0.90), (2, '2025-04-01', 0.90),
    (2, '2025-05-01', 0.90), (2, '2025-06-01', 0.90), (2, '2025-07-01', 0.90), (2, '2025-08-01', 0.90),
    (2, '2025-09-01', 0.90), (2, '2025-10-01', 0.90), (2, '2025-11-01', 0.90), (2, '2025-12-01', 0.90),
    (2, '2026-01-01', 0.90), (2, '2026-02-01', 0.90), (2, '2026-03-01', 0.90), (2, '2026-04-01', 0.90),
    (2, '2026-05-01', 0.90), (2, '2026-06-01', 0.90), (2, '2026-07-01', 0.90), (2, '2026-08-01', 0.90),
    (2, '2026-09-01', 0.90), (2, '2026-10-01', 0.90), (2, '2026-11-01', 0.90), (2, '2026-12-01', 0.90);

-- Monthly variation of the union contribution correction index, in percent
-- (illustrative, not official).
INSERT INTO NH_INDICECORRECAO (DATA, PERCENTUAL) VALUES
    ('2023-01-01', 0.40), ('2023-02-01', 0.40), ('2023-03-01', 0.40), ('2023-04-01', 0.40),
    ('2023-05-01', 0.40), ('2023-06-01', 0.40), ('2023-07-01', 0.40), ('2023-08-01', 0.40),
    ('2023-09-01', 0.40), ('2023-10-01', 0.40), ('2023-11-01', 0.40), ('2023-12-01', 0.40),
    ('2024-01-01', 0.40), ('2024-02-01', 0.40), ('2024-03-01', 0.40), ('2024-04-01', 0.40),
    ('2024-05-01', 0.40), ('2024-06-01', 0.40), ('2024-07-01', 0.40), ('2024-08-01', 0.40),
    ('2024-09-01', 0.40), ('2024-10-01', 0.40), ('2024-11-01', 0.40), ('2024-12-01', 0.40),
    ('2025-01-01', 0.40), ('2025-02-01', 0.40), ('2025-03-01', 0.40), ('2025-04-01', 0.40),
    ('2025-05-01', 0.40), ('2025-06-01', 0.40), ('2025-07-01', 0.40), ('2025-08-01', 0.40),
    ('2025-09-01', 0.40), ('2025-10-01', 0.40), ('2025-11-01', 0.40), ('2025-12-01', 0.40),
    ('2026-01-01', 0.40), ('2026-02-01', 0.40), ('2026-03-01', 0.40), ('2026-04-01', 0.40),
    ('2026-05-01', 0.40), ('2026-06-01', 0.40), ('2026-07-01', 0.40), ('2026-08-01', 0.40),
    ('2026-09-01', 0.40), ('2026-10-01', 0.40), ('2026-11-01', 0.40), ('2026-12-01', 0.40);
