-- Reference data every database of the host starts with: tax groups and taxes as the accounting office
-- registers them, street types, posting histories, the withholding-tax minimum and the fine and interest rule
-- rows. Loaded after host/schema/accounting.sql and standin.sql, before the demo or generated data.

INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES
    ('1',    'Tributos Federais'),
    ('1.01', 'IRPJ'),
    ('1.02', 'IRRF'),
    ('1.03', 'IPI'),
    ('1.04', 'IOF'),
    ('1.05', 'CSLL'),
    ('1.06', 'PIS'),
    ('1.07', 'COFINS'),
    ('1.09', 'Outras Contribuições Federais'),
    ('1.10', 'RET / Patrimônio de Afetação'),
    ('1.11', 'CSRF - Retenções na Fonte'),
    ('1.12', 'COSIRF - Retenções por Órgãos Públicos'),
    ('1.13', 'Contribuição Previdenciária sobre a Receita'),
    ('1.91', 'Simples'),
    ('1.92', 'Refis / Paes'),
    ('1.99', 'Outros Tributos Federais'),
    ('2',    'Tributos Estaduais'),
    ('3',    'Tributos Municipais'),
    ('4',    'Contribuições Sindicais'),
    ('4.01', 'Contribuição Sindical Patronal'),
    ('4.02', 'Contribuição Sindical dos Empregados'),
    ('4.03', 'Contribuição Sindical de Autônomos'),
    ('5',    'Previdência Social'),
    ('6',    'FGTS');

-- PERIODOAPURACAO: 1 monthly, 2 quarterly, 3 yearly. PERIODOAPURACAODCTF: 1 monthly, 6 quarterly in quotas,
-- 7 Selic-indexed annual adjustment. CODIGOMOEDA 2: monthly Selic percentage (NH_VALORMOEDA).
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO,
                     PERIODOAPURACAO, PERIODOAPURACAODCTF, CODIGOMOEDA) VALUES
    -- federal
    (2089, 1, 'IRPJ - Lucro Presumido',                               '1.01', 2, 6, 2),
    (2362, 1, 'IRPJ - Estimativa Mensal',                             '1.01', 1, 1, 2),
    (2430, 1, 'IRPJ - Ajuste Anual',                                  '1.01', 3, 7, 2),
    ( 561, 1, 'IRRF - Rendimento do Trabalho Assalariado',            '1.02', 1, 1, 2),
    ( 588, 1, 'IRRF - Rendimento do Trabalho sem Vínculo',            '1.02', 1, 1, 2),
    (1708, 1, 'IRRF - Serviços Prestados por Pessoa Jurídica',        '1.02', 1, 1, 2),
    (3208, 1, 'IRRF - Aluguéis e Royalties Pagos a Pessoa Física',    '1.02', 1, 1, 2),
    (5123, 1, 'IPI - Demais Produtos',                                '1.03', 1, 1, 2),
    (2372, 1, 'CSLL - Lucro Presumido',                               '1.05', 2, 6, 2),
    (8109, 1, 'PIS - Faturamento',                                    '1.06', 1, 1, 2),
    (8301, 1, 'PIS - Folha de Salários',                              '1.06', 1, 1, 2),
    (2172, 1, 'COFINS - Faturamento',                                 '1.07', 1, 1, 2),
    (5952, 1, 'Retenção de CSLL, COFINS e PIS',                       '1.11', 1, 1, 2),
    (6106, 1, 'Simples - Recolhimento Mensal',                        '1.91', 1, 1, 2),
    -- state
    (  46, 1, 'ICMS - Regime Periódico de Apuração',                  '2',    1, NULL, NULL),
    (  63, 1, 'ICMS - Substituição Tributária',                       '2',    1, NULL, NULL),
    -- municipal
    (9001, 1, 'ISS - Serviços Prestados',                             '3',    1, NULL, NULL),
    (9002, 1, 'ISS - Retido na Fonte',                                '3',    1, NULL, NULL),
    (9003, 1, 'IPTU',                                                 '3',    3, NULL, NULL),
    -- union contributions
    (7001, 1, 'Contribuição Sindical Patronal',                       '4.01', 3, NULL, NULL),
    (7002, 1, 'Contribuição Sindical dos Empregados',                 '4.02', 3, NULL, NULL),
    (7003, 1, 'Contribuição Sindical de Autônomos',                   '4.03', 3, NULL, NULL),
    -- social security
    (2100, 1, 'GPS - Empresas em Geral',                              '5',    1, NULL, NULL),
    (2100, 2, 'GPS - Empresas em Geral - Parte dos Segurados',        '5',    1, NULL, NULL),
    (2631, 1, 'GPS - Retenção sobre Nota Fiscal de Serviços',         '5',    1, NULL, NULL),
    (1007, 1, 'GPS - Contribuinte Individual - Mensal',               '5',    1, NULL, NULL),
    -- FGTS
    ( 115, 1, 'FGTS - Recolhimento Mensal',                           '6',    1, NULL, NULL);

INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES
    (1, 'Rua'),
    (2, 'Avenida'),
    (3, 'Praça'),
    (4, 'Rodovia'),
    (5, 'Travessa'),
    (6, 'Alameda');

INSERT INTO HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) VALUES
    ( 1, 'Pagamento de'),
    ( 2, 'Pagamento parcial de'),
    (10, 'Pagamento de DARF'),
    (11, 'Pagamento de GPS'),
    (12, 'Pagamento de ICMS'),
    (13, 'Pagamento de ISS'),
    (14, 'Pagamento de salário'),
    (15, 'Multa sobre'),
    (16, 'Juros sobre');

INSERT INTO NH_IRRFMINIMO (DATAINICIO, VALOR) VALUES
    ('1997-01-01', 10.00);

-- Illustrative rules for state and municipal taxes (not official figures).
INSERT INTO NH_MULTAJURO (CHAVEREGRA, CODIGOIMPOSTO, VARIACAOIMPOSTO, TIPOCALCULO, PERCMULTADIA, PERCMULTAMAX,
                          PERCJUROMES, PERCCORRECAOMES, PERCJUROANUAL, ERRO) VALUES
    (1,   46, NULL, NULL, 0.33, 20.00, 1.00, 0.00, NULL, NULL),
    (2,   63, NULL, NULL, 0.33, 20.00, 1.00, 0.00, NULL, NULL),
    (3, 9001, NULL, NULL, 0.50, 10.00, 1.00, 0.40, NULL, NULL),
    (4, 9002, NULL, NULL, 0.50, 10.00, 1.00, 0.40, NULL, NULL),
    (5, 9003, NULL, NULL, 0.10,  2.00, 1.00, 0.50, NULL, NULL);
