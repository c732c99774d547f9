-- Municipal tax vouchers and rural federation vouchers: further municipal debits beside those of 00-base.sql, so
-- that the municipal voucher prints head offices, branches and an address without number, overdue at the issue
-- date of 15/04/2024 and not yet due; and the rural workers' federations of Minas Gerais and Paraná with the
-- contributions they collect. Municipal keys continue the block x201, union keys the block x301 (from x311).

INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                             DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                             OBSERVDEBITO, PREVVALORJUROS, PREVVALORMULTA, PREVVALORCORRECAO) VALUES
    -- company 1, head office in São Paulo: ISS of February, overdue; ISS of March, due before the issue date
    (1, 1202, 1, 9001, 1, '2024-02-01', '2024-02-29', '2024-03-11', 1250.00, 0, 1, NULL, NULL, NULL, NULL),
    (1, 1203, 1, 9001, 1, '2024-03-01', '2024-03-31', '2024-04-10', 1318.75, 0, 1, NULL, NULL, NULL, NULL),
    -- company 1, branch in Campinas: ISS withheld in March, not yet due
    (1, 1204, 2, 9002, 1, '2024-03-01', '2024-03-31', '2024-04-20', 86.40, 0, 1, 'ISS retido - NF 2210', NULL, NULL, NULL),
    -- company 2, unit at Betim (on a highway, without number): IPTU, overdue
    (2, 2202, 3, 9003, 1, '2024-01-01', '2024-12-31', '2024-02-20', 2740.00, 0, 1, 'IPTU 2024 - cota única', NULL, NULL, NULL);

-- Rural workers' federations (entity kind 2).
INSERT INTO SINDICATO (CODIGOSIND, NOMESIND, CODIGOENTID, TIPOENTID, NUMEROAGENCIA, CODIGOTIPOLOGRAD,
                       ENDERSIND, NUMEROENDER, COMPLENDER, BAIRROSIND, CEPSIND, SIGLAESTADO, CODIGOMUNIC,
                       INSCRFEDERAL, DDDFONE, NUMEROFONE) VALUES
    (9, 'Federação dos Trabalhadores na Agricultura do Estado de Minas Gerais', '009.450.000.00012-4', 2, 1615, 2,
        'do Contorno', '4520', '6º andar', 'Funcionários', '30110028', 'MG', 3106200, '17429385000170', '31', '32125500'),
    (10, 'Federação dos Trabalhadores Rurais do Estado do Paraná', '009.470.000.00031-9', 2, 3040, 1,
        'Marechal Floriano Peixoto', '306', NULL, 'Centro', '80010130', 'PR', 4106902, '76542183000192', '41', '33224411');

INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO,
                     PERIODOAPURACAO, PERIODOAPURACAODCTF, CODIGOMOEDA) VALUES
    (7004, 1, 'Contribuição Sindical Rural', '4.01', 3, NULL, NULL);

INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                            DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                            TIPODEBITO, CODIGOSIND, CODIGOTERC, CAPITALEMPRESA, RESULTEMPRESA, CAPITALESTAB,
                            RESULTESTAB, BASECONTRIB, FUNCCONTRIB, TOTALREM, TOTALFUNC, FUNCNAOCONTRIB,
                            VALORREAL, VALORINDEVIDO) VALUES
    -- company 2, unit at Betim: the rural contribution of its farm workers, January overdue, March not yet due
    (2, 2311, 3, 7004, 1, '2024-01-01', '2024-01-31', '2024-02-20', 732.80, 0, 1,
        1, 9, NULL, NULL, NULL, NULL, NULL, 36640.00, NULL, NULL, NULL, NULL, 732.80, 0.00),
    (2, 2312, 3, 7004, 1, '2024-03-01', '2024-03-31', '2024-04-22', 745.10, 0, 1,
        1, 9, NULL, NULL, NULL, NULL, NULL, 37255.00, NULL, NULL, NULL, NULL, 745.10, 0.00),
    -- company 3: the yearly rural contribution, overdue
    (3, 3311, 1, 7004, 1, '2024-01-01', '2024-12-31', '2024-01-31', 418.00, 0, 1,
        1, 10, NULL, NULL, NULL, NULL, NULL, 20900.00, NULL, NULL, NULL, NULL, 418.00, 0.00);
