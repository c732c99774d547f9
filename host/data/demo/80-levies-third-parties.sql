-- Social-security debits registered for self-employed third parties (TIPOGPS 7, the monthly contribution), for the
-- statements of open and settled levies of third parties: an open debit, one paid in part, one settled, one fully
-- paid but not yet marked settled, two taxes for one party, and a party without CPF.

INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO,
                     PERIODOAPURACAO, PERIODOAPURACAODCTF, CODIGOMOEDA) VALUES
    (1163, 1, 'GPS - Contribuinte Individual - Trimestral', '5', 2, NULL, NULL);

INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
    (4, 'Renata Alves Prado', 'Renata Prado', NULL);

INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                       DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                       OBSERVDEBITO, TIPOGPS, CODIGOTERC, VALORREMUNERACAO, VALORSALCONTRIB, VALORCONTRIB) VALUES
    (1, 8401, 1, 1007, 1, '2024-01-01', '2024-01-31', '2024-02-15', 330.00, 0, 1,
        'Honorários de consultoria', 7, 2, 3000.00, 3000.00, 330.00),
    (1, 8402, 1, 1007, 1, '2024-02-01', '2024-02-29', '2024-03-15', 330.00, 0, 2,
        NULL, 7, 2, 3000.00, 3000.00, 330.00),
    (1, 8403, 1, 1163, 1, '2024-01-01', '2024-03-31', '2024-04-15', 594.00, 0, 1,
        'Trimestre 1/2024', 7, 2, 5400.00, 5400.00, 594.00),
    (2, 8404, 1, 1007, 1, '2024-01-01', '2024-01-31', '2024-02-15', 275.00, 0, 3,
        NULL, 7, 3, 2500.00, 2500.00, 275.00),
    (2, 8405, 1, 1007, 1, '2024-02-01', '2024-02-29', '2024-03-15', 275.00, 0, 1,
        NULL, 7, 3, 2500.00, 2500.00, 275.00),
    (3, 8406, 1, 1007, 1, '2024-03-01', '2024-03-31', '2024-04-15', 198.00, 0, 1,
        NULL, 7, 4, 1800.00, 1800.00, 198.00);

INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                        VALORCREDITO, VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
    (1, 8402, 1, 1, '2024-03-15', '2024-03-15', 200.00, 0.00, 0.00, 'Parcial'),
    (2, 8404, 1, 1, '2024-02-15', '2024-02-15', 275.00, 0.00, 0.00, NULL),
    (2, 8405, 1, 1, '2024-04-02', '2024-04-02', 275.00, 0.00, 0.00, 'Aguarda baixa');
