-- Urban union vouchers: union debits of 2025, beside those of 00-base.sql and 20-union.sql (all of 2024), so that
-- the demo shows vouchers due after 21/02/2025, whose collection code's due-date factor has started again at 1000.
-- Union keys continue the block x301.

INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                            DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                            TIPODEBITO, CODIGOSIND, CODIGOTERC, CAPITALEMPRESA, RESULTEMPRESA, CAPITALESTAB,
                            RESULTESTAB, BASECONTRIB, FUNCCONTRIB, TOTALREM, TOTALFUNC, FUNCNAOCONTRIB,
                            VALORREAL, VALORINDEVIDO) VALUES
    -- company 1, head office: employees' contribution of March 2025 (one day's pay of its three employees)
    (1, 1304, 1, 7002, 1, '2025-03-01', '2025-03-31', '2025-04-30', 301.40, 0, 1,
        2, 1, NULL, NULL, NULL, NULL, NULL, NULL, 3, 9042.00, 3, 0, 301.40, 0.00),
    -- company 3, single establishment: employees' contribution of March 2025
    (3, 3303, 1, 7002, 1, '2025-03-01', '2025-03-31', '2025-04-30', 79.60, 0, 1,
        2, 3, NULL, NULL, NULL, NULL, NULL, NULL, 2, 2388.00, 2, 0, 79.60, 0.00);
