-- Social-security vouchers: further debits beside those of 00-base.sql, so that the vouchers of the first quarter
-- of 2024 hold debits overdue at the base date of 15/04/2024 and debits not yet due, with and without the other
-- entities' share. Company amounts: VALORDEBITO = VALORSEGURADO + VALOREMPRESA + VALORTERCEIRO - VALORDEDUCAO.
-- Keys continue the block x401 of 00-base.sql.

INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                       DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                       OBSERVDEBITO, TIPOGPS, CODIGOTERC, CLASSIFORGAN, CODIGOOUTEMP,
                       VALORSEGURADO, VALOREMPRESA, TERCEIROS, VALORTERCEIRO, VALORDEDUCAO,
                       VALORCOMPENSACAOMOBRA, VALORCOMPENSACAO, VALORSALCONTRIBFUNC, VALORSALCONTRIBDIR,
                       VALORSALCONTRIBTERC, VALORREMUNERACAO, VALORSALCONTRIB, VALORCONTRIB) VALUES
    -- company 2: March payroll, due after the base date
    (2, 2406, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-19', 15230.80, 0, 1,
        NULL, 1, NULL, '02', NULL, 4310.00, 9420.00, 115, 1530.80, 30.00,
        0.00, 0.00, 39000.00, 6000.00, 0.00, NULL, NULL, NULL),
    -- company 3: February payroll, overdue
    (3, 3403, 1, 2100, 1, '2024-02-01', '2024-02-29', '2024-03-20', 1876.45, 0, 1,
        NULL, 1, NULL, '01', NULL, 520.00, 1212.45, 115, 156.00, 12.00,
        0.00, 0.00, 5200.00, 1500.00, 0.00, NULL, NULL, NULL);
