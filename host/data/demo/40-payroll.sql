-- Payroll of March 2024 for the payroll lists: companies 1 and 2, debits of several establishments, organisational
-- units and movement types. Keys continue the payroll block of 00-base.sql (x601 on).
--   1605 and 2605 are paid in two instalments; in the order of movement type and write-off date a payment of
--   another debit (1606, 2606) falls between them.
--   1610 (meal vouchers) was accumulated into 1605 and is paid with it: 1605's amount includes it.
--   1607 and 2607 are partly paid, 2608 is open.

-- The payroll debits of the base file are charged to their employees' units.
UPDATE DEBITOFOLHA
   SET CLASSIFORGAN = (SELECT F.CLASSIFORGAN FROM FUNCIONARIO F
                        WHERE F.CODIGOEMPRESA = DEBITOFOLHA.CODIGOEMPRESA
                          AND F.CODIGOFUNCCONTR = DEBITOFOLHA.CODIGOFUNCCONTR)
 WHERE CLASSIFORGAN IS NULL;

INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, CLASSIFORGAN, DATALCTOCTR,
                         DATAVENCIMENTO, VALORDEBITO, OBSERVDEBITO, SITUACAODEBITO, TIPOMOVIMENTO, CHAVEACUM) VALUES
    (1, 1605, 1, 1, '01', '2024-03-31', '2024-04-05', 2450.00, 'Inclui vales de março', 3, 1, NULL),
    (1, 1606, 1, 2, '02', '2024-03-31', '2024-04-05', 2080.00, NULL, 3, 1, NULL),
    (1, 1607, 1, 3, '02', '2024-03-31', '2024-04-05', 2010.00, NULL, 2, 1, NULL),
    (1, 1608, 2, 4, '01', '2024-03-10', '2024-03-10', 2650.00, 'Férias de 11/03 a 09/04', 3, 5, NULL),
    (1, 1609, 1, 2, '02', '2024-03-15', '2024-03-20', 800.00, 'Adiantamento quinzenal', 3, 3, NULL),
    (1, 1610, 1, 1, '01', '2024-03-10', '2024-03-10', 150.00, 'Vales acumulados na folha de março', 3, 4, 1605),
    (2, 2605, 1, 1, '01', '2024-03-31', '2024-04-05', 5200.00, NULL, 3, 1, NULL),
    (2, 2606, 1, 2, '02', '2024-03-31', '2024-04-05', 3100.00, NULL, 3, 1, NULL),
    (2, 2607, 1, 3, '02', '2024-03-20', '2024-03-30', 7420.80, 'Rescisão a pedido', 2, 8, NULL),
    (2, 2608, 2, 4, '01', '2024-03-31', '2024-04-05', 3400.00, NULL, 1, 1, NULL),
    (2, 2609, 3, 5, '01', '2024-03-15', '2024-03-20', 1100.00, 'Adiantamento quinzenal', 3, 3, NULL);

INSERT INTO CREDITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                          VALORCREDITO, OBSERVCREDITO, DATABAIXA) VALUES
    (1, 1605, 1, 1, '2024-04-05', '2024-04-05', 1500.00, 'Parcial', '2024-04-05'),
    (1, 1605, 2, 1, '2024-04-10', '2024-04-10', 950.00, 'Saldo', '2024-04-10'),
    (1, 1606, 1, 1, '2024-04-08', '2024-04-08', 2080.00, NULL, '2024-04-08'),
    (1, 1607, 1, 1, '2024-04-05', '2024-04-05', 1000.00, 'Parcial', '2024-04-05'),
    (1, 1608, 1, 2, '2024-03-08', '2024-03-08', 2650.00, NULL, '2024-03-08'),
    (1, 1609, 1, 1, '2024-03-20', '2024-03-20', 800.00, NULL, '2024-03-20'),
    (2, 2605, 1, 1, '2024-04-04', '2024-04-04', 3000.00, 'Parcial', '2024-04-04'),
    (2, 2605, 2, 1, '2024-04-12', '2024-04-12', 2200.00, 'Saldo', '2024-04-12'),
    (2, 2606, 1, 1, '2024-04-05', '2024-04-05', 3100.00, NULL, '2024-04-05'),
    (2, 2607, 1, 1, '2024-03-28', '2024-03-28', 5000.00, 'Parcial', '2024-03-29'),
    (2, 2609, 1, 3, '2024-03-20', '2024-03-20', 1100.00, NULL, '2024-03-20');
