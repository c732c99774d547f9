-- Tables of the host stand-in (SQLite dialect), loaded after accounting.sql.
--
-- They hold what the real host keeps in its own services and what no report
-- reads directly: calculator rules and rates, currency values, simplified-
-- regime options, the IRRF minimum, failure injection for tests, the postings
-- the posting process would produce, the rows of the voucher amendment
-- requests, and the texts of payroll codes. Every name starts with NH_.
-- Conventions as in accounting.sql: INTEGER codes, DOUBLE PRECISION amounts
-- and percentages, ISO-8601 text dates with the same check; monthly series
-- are keyed by the first day of the month ('2024-03-01').


-- Fine and interest rules of the calculator. The calculator takes the most
-- specific row that matches the debit (a NULL key column matches any value)
-- and falls back to its built-in federal rule when no row matches. A NULL
-- percentage keeps the built-in value. A row with an ERRO text makes every
-- result call of the calculator raise that text (tests of the error paths).
CREATE TABLE NH_MULTAJURO (
    CHAVEREGRA        INTEGER PRIMARY KEY, -- rule number (assigned when not given)
    CODIGOIMPOSTO     INTEGER,             -- tax code; NULL = any tax
    VARIACAOIMPOSTO   INTEGER,             -- tax variation; NULL = any variation
    TIPOCALCULO       VARCHAR,             -- calculation kind asked for ('FEDERAL', 'INSS', 'GRCS'); NULL = any
    PERCMULTADIA      DOUBLE PRECISION,    -- fine per day of delay, in percent
    PERCMULTAMAX      DOUBLE PRECISION,    -- cap of the fine, in percent
    PERCJUROMES       DOUBLE PRECISION,    -- interest per month or part of a month, in percent
    PERCCORRECAOMES   DOUBLE PRECISION,    -- monetary correction per month, in percent
    PERCJUROANUAL     DOUBLE PRECISION,    -- annual interest, in percent
    ERRO              VARCHAR              -- when not empty: message the calculator raises
);

-- One rule per combination of tax, variation and calculation kind.
CREATE UNIQUE INDEX UX_NH_MULTAJURO_CHAVE
    ON NH_MULTAJURO (ifnull(CODIGOIMPOSTO, -1), ifnull(VARIACAOIMPOSTO, -1), ifnull(TIPOCALCULO, ''));

-- Monthly Selic rate: interest on federal and social-security debits.
CREATE TABLE NH_SELIC (
    DATA              DATE NOT NULL        -- month, as its first day
        CHECK (DATA IS date(DATA, 'start of month')),
    TAXA              DOUBLE PRECISION NOT NULL, -- rate of the month, in percent
    PRIMARY KEY (DATA)
);

-- Monthly correction index of union contributions.
CREATE TABLE NH_INDICECORRECAO (
    DATA              DATE NOT NULL        -- month, as its first day
        CHECK (DATA IS date(DATA, 'start of month')),
    PERCENTUAL        DOUBLE PRECISION NOT NULL, -- variation of the index in the month, in percent
    PRIMARY KEY (DATA)
);

-- Failure injection: while a row names a host service, that service raises
-- MENSAGEM instead of working. The services that look: the calculator's
-- 'ValorMulta', 'ValorJuro', 'ValorCorrecao', 'ValorJuroAnual' and
-- 'GravarPrevisao', the posting process 'PostingProcess' and the
-- social-security origin 'TnOrigemGPSCtr.Gerar'.
CREATE TABLE NH_FALHA (
    SERVICO           VARCHAR NOT NULL,    -- service name
    MENSAGEM          VARCHAR NOT NULL,    -- message of the raised error
    PRIMARY KEY (SERVICO)
);

-- Options of companies for the simplified tax regime (Simples Nacional).
-- A company counts as opting at a date when an option started on or before
-- the end of the period asked and was not ended before that date.
CREATE TABLE NH_SIMPLESNACIONAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    DATAOPCAO         DATE NOT NULL        -- start of the option
        CHECK (DATAOPCAO IS date(DATAOPCAO, '+0 days')),
    DATAEXCLUSAO      DATE                 -- end of the option; NULL while in force
        CHECK (DATAEXCLUSAO IS date(DATAEXCLUSAO, '+0 days')),
    PRIMARY KEY (CODIGOEMPRESA, DATAOPCAO)
);

-- Minimum amount of withheld income tax (IRRF) that is collected; the row in
-- force at a date is the latest one starting on or before it (10,00 when none).
CREATE TABLE NH_IRRFMINIMO (
    DATAINICIO        DATE NOT NULL        -- start of validity
        CHECK (DATAINICIO IS date(DATAINICIO, '+0 days')),
    VALOR             DOUBLE PRECISION NOT NULL, -- minimum amount
    PRIMARY KEY (DATAINICIO)
);

-- Monthly values of the currencies and indexes that taxes name in
-- IMPOSTO.CODIGOMOEDA (instalment interest of federal quotas reads them as
-- a percent of the month). A missing month is an error of the lookup.
CREATE TABLE NH_VALORMOEDA (
    CODIGOMOEDA       INTEGER NOT NULL,    -- currency / index code
    DATA              DATE NOT NULL        -- month, as its first day
        CHECK (DATA IS date(DATA, 'start of month')),
    VALOR             DOUBLE PRECISION NOT NULL, -- value of the month
    PRIMARY KEY (CODIGOMOEDA, DATA)
);

-- Accounting postings that the posting process produces for the payments of
-- a period (simulated: the stand-in copies them, it computes nothing).
-- ORIGEM tells which option of the process brings the posting: 0 always,
-- 1 federal payments, 2 state payments, 3 municipal payments, 4 payroll payments.
-- CHAVEORIGEM: two letters of the origin, ten digits of the debit key, five
-- digits of the payment number ('CF000000100300001').
CREATE TABLE NH_LCTOCTB_SIM (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    ORIGEM            INTEGER NOT NULL DEFAULT 0 -- option of the process that brings the posting
        CHECK (ORIGEM BETWEEN 0 AND 4),
    CHAVEORIGEM       VARCHAR NOT NULL,    -- key of the originating record
    SEQ               INTEGER NOT NULL,    -- posting number within the origin
    DATALCTOCTB       DATE                 -- posting date
        CHECK (DATALCTOCTB IS date(DATALCTOCTB, '+0 days') OR (DATALCTOCTB IS datetime(DATALCTOCTB, '+0 days') AND time(DATALCTOCTB) <> '00:00:00')),
    CONTACTBDEB       VARCHAR,             -- debited account (chart of accounts code); NULL when none
    CONTACTBCRED      VARCHAR,             -- credited account; NULL when none
    VALORLCTOCTB      DOUBLE PRECISION,    -- amount
    CODIGOHISTCTB     INTEGER,             -- standard history
    COMPLHIST         VARCHAR,             -- complement of the history
    INFORMAR          INTEGER,             -- 1 the posting must be completed by hand, 2 it is informed to bookkeeping
    PRIMARY KEY (CODIGOEMPRESA, CHAVEORIGEM, SEQ)
);

CREATE INDEX IX_NH_LCTOCTB_SIM_DATA ON NH_LCTOCTB_SIM (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTB);

-- Managerial (cost-centre) split of the simulated accounting postings.
-- Joins: (CODIGOEMPRESA, CHAVEORIGEM, SEQ) -> NH_LCTOCTB_SIM.
CREATE TABLE NH_LCTOGER_SIM (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEORIGEM       VARCHAR NOT NULL,    -- key of the originating record
    SEQ               INTEGER NOT NULL,    -- accounting posting it splits
    SEQGER            INTEGER NOT NULL,    -- line of the split
    CODIGOCENTROCUSTO VARCHAR,             -- cost centre
    NATURLCTOCTB      INTEGER NOT NULL,    -- 1 debit, 2 credit
    VALORLCTOGER      DOUBLE PRECISION,    -- amount of the line
    PRIMARY KEY (CODIGOEMPRESA, CHAVEORIGEM, SEQ, SEQGER)
);

-- Requests to amend a paid federal voucher (REDARF): the data as paid (the
-- DE side) beside the corrected data (the PARA side), one row per voucher.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOFED) -> DEBITOFEDERAL (the debit paid).
CREATE TABLE NH_REDARF (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEREDARF       INTEGER NOT NULL,    -- request number
    CODIGOESTAB       INTEGER,             -- establishment
    CHAVEDEBITOFED    INTEGER,             -- federal debit the voucher paid
    DATALCTOCTR       DATE                 -- assessment period as paid
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    PERIODOAPURACAO   DATE                 -- corrected assessment period
        CHECK (PERIODOAPURACAO IS date(PERIODOAPURACAO, '+0 days') OR (PERIODOAPURACAO IS datetime(PERIODOAPURACAO, '+0 days') AND time(PERIODOAPURACAO) <> '00:00:00')),
    INSCRFEDERALDE    VARCHAR,             -- inscription as paid, digits only
    INSCRFEDERAL      VARCHAR,             -- corrected inscription, digits only
    TIPOINSCRPARA     INTEGER,             -- kind of the corrected inscription: 1 CPF, other CNPJ
    CODIGOIMPOSTODE   INTEGER,             -- revenue code as paid
    CODIGOIMPOSTO     INTEGER,             -- corrected revenue code
    NUMEROREFDE       VARCHAR,             -- reference number as paid
    NUMEROREF         VARCHAR,             -- corrected reference number
    DATAVENCIMENTODE  DATE                 -- due date as paid
        CHECK (DATAVENCIMENTODE IS date(DATAVENCIMENTODE, '+0 days') OR (DATAVENCIMENTODE IS datetime(DATAVENCIMENTODE, '+0 days') AND time(DATAVENCIMENTODE) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- corrected due date
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORREAL         DOUBLE PRECISION,    -- principal as paid
    VALORPRINCIPAL    DOUBLE PRECISION,    -- corrected principal
    PREVVALORMULTA    DOUBLE PRECISION,    -- fine as paid
    VALORMULTA        DOUBLE PRECISION,    -- corrected fine
    PREVVALORJUROS    DOUBLE PRECISION,    -- interest as paid
    VALORJUROS        DOUBLE PRECISION,    -- corrected interest
    BASECALCULOACUM   DOUBLE PRECISION,    -- accumulated gross revenue as paid (simplified regime)
    RECEITABRUTAACUM  DOUBLE PRECISION,    -- corrected accumulated gross revenue
    ALIQUOTASF        DOUBLE PRECISION,    -- rate as paid (simplified regime), in percent
    PERCENTUAL        DOUBLE PRECISION,    -- corrected rate, in percent
    VALORTOTALDOCUMENTO DOUBLE PRECISION,  -- total of the paid voucher; NULL or 0 = the debit amount
    VALORDEBITO       DOUBLE PRECISION,    -- amount of the debit paid
    PRIMARY KEY (CODIGOEMPRESA, CHAVEREDARF)
);

-- Texts of the payroll movement types (payroll lists).
CREATE TABLE NH_TIPOMOVIMENTO (
    TIPOMOVIMENTO      INTEGER NOT NULL,   -- movement type code
    DESCRTIPOMOVIMENTO VARCHAR NOT NULL,   -- text
    PRIMARY KEY (TIPOMOVIMENTO)
);

-- Texts of the debit situations (payroll lists).
CREATE TABLE NH_SITUACAODEBITO (
    SITUACAODEBITO      INTEGER NOT NULL,  -- situation code
    DESCRSITUACAODEBITO VARCHAR NOT NULL,  -- text
    PRIMARY KEY (SITUACAODEBITO)
);

-- The code texts are fixed data of the host, not demo data.
INSERT INTO NH_TIPOMOVIMENTO (TIPOMOVIMENTO, DESCRTIPOMOVIMENTO) VALUES
    ( 1, 'Cálculo Normal'),
    ( 2, 'Folha Complementar'),
    ( 3, 'Adiantamento Salarial'),
    ( 4, 'Vales'),
    ( 5, 'Férias Normais'),
    ( 6, 'Férias Coletivas'),
    ( 7, 'Diferença Férias'),
    ( 8, 'Rescisão Normal'),
    ( 9, 'Rescisão Complementar'),
    (10, 'Inform. Ficha Financeira'),
    (11, '13º Salário'),
    (12, 'Adiantamento de Férias'),
    (13, 'Abono Salarial'),
    (14, 'Participação nos Lucros e Resultados'),
    (15, 'Resilição'),
    (16, 'Pensão Judicial Normal'),
    (17, 'Pensão Judicial S/Férias'),
    (18, 'Pensão Judicial S/13o Salário'),
    (19, 'Pensão Judicial S/Adto. 13o Salário'),
    (20, 'Pensão Judicial S/Férias Rescisão'),
    (21, 'Pensão Judicial S/Participação Lucros e Resultados');

INSERT INTO NH_SITUACAODEBITO (SITUACAODEBITO, DESCRSITUACAODEBITO) VALUES
    (1, 'Aberto'),
    (2, 'Pagamento Parcial'),
    (3, 'Quitado');
