-- Union contribution vouchers: further union debits beside those of 00-base.sql, so that the union vouchers of
-- the demo database show every kind of contribution, head offices, branches and single establishments, and debits
-- overdue at the base date of 15/04/2024. TIPODEBITO 1 employer, 2 employees, 3 self-employed third party.
-- Union keys continue the block x301 of 00-base.sql.

-- The bakers' union of Campinas collects from the branch of company 1.
INSERT INTO SINDICATO (CODIGOSIND, NOMESIND, CODIGOENTID, TIPOENTID, NUMEROAGENCIA, CODIGOTIPOLOGRAD,
                       ENDERSIND, NUMEROENDER, COMPLENDER, BAIRROSIND, CEPSIND, SIGLAESTADO, CODIGOMUNIC,
                       INSCRFEDERAL, DDDFONE, NUMEROFONE) VALUES
    (4, 'Sindicato dos Trabalhadores em Panificação de Campinas', '005.166.000.00413-0', 1, 4120, 2,
        'Francisco Glicério', '1024', 'Sala 3', 'Centro', '13012100', 'SP', 3509502, '71593846000106', '19', '32315566');

INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
                            DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO,
                            TIPODEBITO, CODIGOSIND, CODIGOTERC, CAPITALEMPRESA, RESULTEMPRESA, CAPITALESTAB,
                            RESULTESTAB, BASECONTRIB, FUNCCONTRIB, TOTALREM, TOTALFUNC, FUNCNAOCONTRIB,
                            VALORREAL, VALORINDEVIDO) VALUES
    -- company 1, branch: a self-employed baker's contribution, overdue
    (1, 1303, 2, 7003, 1, '2024-02-01', '2024-02-29', '2024-02-29', 85.00, 0, 1,
        3, 4, 2, NULL, NULL, NULL, NULL, 2833.33, NULL, NULL, NULL, NULL, 85.00, 0.00),
    -- company 2, third establishment (on a highway, without number): employer contribution, overdue
    (2, 2304, 3, 7001, 1, '2024-01-01', '2024-01-31', '2024-01-31', 640.00, 0, 1,
        1, 2, NULL, 2400000.00, 3840.00, 400000.00, 640.00, 400000.00, NULL, NULL, NULL, NULL, 640.00, 0.00),
    -- company 2, office: below the collection limit, so no voucher is issued for it
    (2, 2305, 2, 7002, 1, '2024-03-01', '2024-03-31', '2024-04-30', 8.50, 1, 1,
        2, 2, NULL, NULL, NULL, NULL, NULL, NULL, 1, 255.00, 1, 0, 8.50, 0.00),
    -- company 3, single establishment: employees' contribution of March, not yet due
    (3, 3302, 1, 7002, 1, '2024-03-01', '2024-03-31', '2024-04-30', 74.22, 0, 1,
        2, 3, NULL, NULL, NULL, NULL, NULL, NULL, 2, 2226.60, 2, 0, 74.22, 0.00);
