-- Late payments of debits of the first quarter of 2024, made in April with the fine and interest paid on them, for
-- the statements of taxes paid. One payment was registered without its establishment: it belongs to its debit's.

INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO, TIPOCREDITO) VALUES
    -- company 1: part of the COFINS of January, 47 days late, registered without its establishment
    (1, 1007, 1, NULL, '2024-04-10', '2024-04-10', 1000.00, 155.10, 21.00, 'Parcial com multa e juros', 1),
    -- company 2, office: part of the IRPJ estimate of January, 39 days late
    (2, 2007, 1, 2, '2024-04-08', '2024-04-08', 3000.00, 386.10, 48.30, 'Parcial com multa e juros', 1);

INSERT INTO CREDITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                             VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    -- company 2, Betim: ICMS of February, 24 days late
    (2, 2102, 1, 3, '2024-04-02', '2024-04-02', 2150.75, 170.34, 21.51, NULL);

INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                        VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    -- company 1: February payroll, 16 days late
    (1, 1402, 1, 1, '2024-04-05', '2024-04-05', 5512.66, 291.07, 55.13, 'Pago com atraso'),
    -- company 1: contribution of a self-employed third party, 21 days late
    (1, 1404, 1, 1, '2024-04-05', '2024-04-05', 282.40, 19.57, 2.82, 'Recolhimento do autônomo');

UPDATE DEBITOFEDERAL SET SITUACAODEBITO = 2 WHERE (CODIGOEMPRESA, CHAVEDEBITOFED) IN ((1, 1007), (2, 2007));
UPDATE DEBITOESTADUAL SET SITUACAODEBITO = 3 WHERE CODIGOEMPRESA = 2 AND CHAVEDEBITOEST = 2102;
UPDATE DEBITOGPS SET SITUACAODEBITO = 3 WHERE CODIGOEMPRESA = 1 AND CHAVEDEBITOGPS IN (1402, 1404);
