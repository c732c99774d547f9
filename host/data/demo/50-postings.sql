-- Postings for the posting checks, over the payments of 00-base.sql: the chart of
-- accounts of company 3, a standard history whose text holds a quote, the
-- posting of company 3's IPTU instalment and the cost-centre split of the
-- postings of companies 2 and 3 (company 1's split is in 00-base.sql).

INSERT INTO HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) VALUES
    (20, 'Pagamento de IPTU - parcela do carnê ''único''');

INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA) VALUES
    (3, '11101', 'Caixa Geral'),
    (3, '11201', 'Banco Conta Movimento'),
    (3, '21320', 'ISS a Recolher'),
    (3, '31501', 'Multas Fiscais'),
    (3, '31502', 'Juros sobre Tributos'),
    (3, '31601', 'IPTU e Taxas Municipais');

-- ORIGEM 3: a municipal payment (CREDITOMUNICIPAL 3201/1).
INSERT INTO NH_LCTOCTB_SIM (CODIGOEMPRESA, CODIGOESTAB, ORIGEM, CHAVEORIGEM, SEQ, DATALCTOCTB, CONTACTBDEB,
                            CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, COMPLHIST, INFORMAR) VALUES
    (3, 1, 3, 'CM000000320100001', 1, '2024-02-15', '31601', '11201', 300.00, 20, '1ª parcela 2024', 2);

-- NATURLCTOCTB 1 debit, 2 credit.
INSERT INTO NH_LCTOGER_SIM (CODIGOEMPRESA, CHAVEORIGEM, SEQ, SEQGER, CODIGOCENTROCUSTO, NATURLCTOCTB, VALORLCTOGER) VALUES
    (2, 'CF000000200100002', 1, 1, '10.100', 1, 905.12),
    (2, 'CF000000200100002', 1, 2, '90.000', 2, 905.12),
    (2, 'CF000000200100002', 2, 1, '10.100', 1, 29.87),
    (2, 'CF000000200100002', 3, 1, '10.100', 1, 9.05),
    (2, 'CF000000200100002', 4, 1, '90.000', 2, 38.92),
    (2, 'CF000000200600001', 1, 1, '10.200', 1, 465.00),
    (2, 'CF000000200600001', 1, 2, '90.000', 2, 465.00),
    (3, 'CM000000320100001', 1, 1, '01.001', 1, 180.00),
    (3, 'CM000000320100001', 1, 2, '02.001', 1, 120.00),
    (3, 'CM000000320100001', 1, 3, '09.000', 2, 300.00);
