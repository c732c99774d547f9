-- Payments ledgers: payments of April and May 2024 of every kind for the credit ledger by establishment, and the
-- social-security debits and payments of self-employed third parties (TIPOGPS 7 and 8) for the ledgers by third
-- party. Debits and payments fall after the first quarter of 2024, so the first-quarter examples of the other
-- reports do not change. Keys continue the blocks of 00-base.sql and 30-pension.sql.

-- A self-employed contributor whose CPF is not registered.
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
    (5, 'Paulo Henrique Souza', 'Paulo Souza', NULL);

-- Company 1: the employees' share of April (1406); self-employed contributions of April: company 1 for Fernanda
-- Rocha (open), company 2 for Carlos Monteiro (paid) and Paulo Souza (partly paid).
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                       DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                       OBSERVDEBITO, TIPOGPS, CODIGOTERC, VALORDEDUCAO, VALORREMUNERACAO, VALORSALCONTRIB,
                       VALORCONTRIB) VALUES
    (1, 1406, 1, 2100, 2, '2024-04-01', '2024-04-30', '2024-05-20', 310.00, 0, 3,
        NULL, 5, NULL, 0.00, 3444.44, 3444.44, 310.00),
    (1, 1407, 1, 1007, 1, '2024-04-01', '2024-04-30', '2024-05-15', 220.00, 0, 1,
        'Consultoria de abril', 7, 2, 0.00, 2000.00, 2000.00, 220.00),
    (2, 2407, 1, 1007, 1, '2024-04-01', '2024-04-30', '2024-05-15', 297.00, 0, 3,
        NULL, 7, 1, 0.00, 2700.00, 2700.00, 297.00),
    (2, 2408, 2, 1007, 1, '2024-04-01', '2024-04-30', '2024-05-15', 132.00, 0, 2,
        'Manutenção da frota', 7, 5, 0.00, 1200.00, 1200.00, 132.00);

-- The second quota of company 1's IRPJ for the first quarter, paid through an instalment plan.
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO, TIPOCREDITO) VALUES
    (1, 1002, 1, 1, '2024-05-31', '2024-05-31', 1504.12, 0.00, 0.00, 'Parcelamento 2024/0153', 4);

INSERT INTO CREDITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                             VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1102, 2, 1, '2024-04-10', '2024-04-10', 702.10, 14.04, 4.21, 'Saldo pago com atraso'),
    (1, 1103, 1, 2, '2024-04-22', '2024-04-22', 987.65, 0.00, 0.00, NULL);

INSERT INTO CREDITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                              VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (2, 2201, 1, 2, '2024-04-12', '2024-04-12', 380.00, 7.60, 3.42, 'ISS pago com atraso');

-- Union payments: the employees' contribution (kind 6) and a self-employed baker's (kind 7); their observations are
-- kept but the ledger never shows them.
INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                             VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1302, 1, 2, '2024-04-30', '2024-04-30', 96.50, 0.00, 0.00, NULL),
    (1, 1303, 1, 2, '2024-04-05', '2024-04-05', 85.00, 1.70, 0.85, 'Pago com atraso'),
    (2, 2303, 1, 2, '2024-04-10', '2024-04-10', 120.00, 2.40, 1.20, NULL);

-- Social security: 1403 is paid without an establishment of its own and belongs to its debit's (the branch). The
-- late April payments of 1402 and of the self-employed contribution 1404 are those of 85-settled.sql.
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                        VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 1403, 1, NULL, '2024-04-19', '2024-04-19', 412.00, 0.00, 0.00, 'Diferença de dissídio coletivo'),
    (1, 1406, 1, 1, '2024-05-20', '2024-05-20', 310.00, 0.00, 0.00, NULL),
    (2, 2407, 1, 1, '2024-05-15', '2024-05-15', 297.00, 0.00, 0.00, NULL),
    (2, 2408, 1, 2, '2024-05-15', '2024-05-15', 100.00, 0.00, 0.00, 'Parcial');

INSERT INTO CREDITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                         VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (2, 2502, 1, 2, '2024-04-05', '2024-04-05', 1152.00, 0.00, 0.00, NULL);
