-- Accounting database of the tax-control module (SQLite dialect).
--
-- Conventions
--   * Codes, keys and counts are INTEGER; amounts are DOUBLE PRECISION (REAL
--     affinity); free texts and text codes are VARCHAR (TEXT affinity).
--   * Tax-group codes are dotted texts ("1", "1.01", "4.02"); they must keep
--     TEXT affinity so that "1.10" and "1.1" stay different codes.
--   * Dates are ISO-8601 texts: 'YYYY-MM-DD', or 'YYYY-MM-DD HH:MM:SS' when a
--     real time of day (not midnight) is stored. Text order is then date order,
--     so "between" and "order by" work on the stored text. Every date column
--     carries the same check:
--         X IS date(X, '+0 days')
--         OR (X IS datetime(X, '+0 days') AND time(X) <> '00:00:00')
--     ('+0 days' makes SQLite normalise the value, so impossible days such as
--     '2024-02-30' or '24:00:00' fail; NULL passes).
--   * Registered debits are keyed by (CODIGOEMPRESA, CHAVEDEBITO<X>); their
--     payments (credits) add SEQ. Situation codes: 1 open, 2 partly paid,
--     3 settled. Form codes: 0 normal, 1 below the collection limit, 2
--     accumulated into another debit.
--   * No FOREIGN KEY constraints: reports read with outer joins and tolerate
--     missing rows; the joins are named in the comments.
--   * Some tables must NOT get certain columns, because reports name them
--     unqualified in joins (see the notes on GRUPOEMPRESA and IMPOSTO).


-- ===========================================================================
-- Companies, establishments and their registers
-- ===========================================================================

-- Company (client of the accounting office).
CREATE TABLE EMPRESA (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company code
    NOMEEMPRESA       VARCHAR,             -- company (legal) name
    LOGOTIPOEMPRESA   BLOB,                -- stored logo picture (PNG, JPEG, BMP or GIF)
    PRIMARY KEY (CODIGOEMPRESA)
);

-- Processing group: a named set of companies processed together.
-- Joins: CODIGOEMPRESAPROC -> EMPRESA.CODIGOEMPRESA.
-- Must not get a column named CODIGOEMPRESA: the company list of a group is
-- read as an unqualified CODIGOEMPRESA from EMPRESA joined with this table.
CREATE TABLE GRUPOEMPRESA (
    CODIGOGRUPOPROC   INTEGER NOT NULL,    -- processing group
    CODIGOEMPRESAPROC INTEGER NOT NULL,    -- company belonging to the group
    PRIMARY KEY (CODIGOGRUPOPROC, CODIGOEMPRESAPROC)
);

-- Municipality.
CREATE TABLE MUNICIPIO (
    SIGLAESTADO       VARCHAR NOT NULL,    -- state abbreviation ("SP", "MG")
    CODIGOMUNIC       INTEGER NOT NULL,    -- municipality code (IBGE)
    NOMEMUNIC         VARCHAR,             -- municipality name
    PRIMARY KEY (SIGLAESTADO, CODIGOMUNIC)
);

-- Street type of an address.
CREATE TABLE TIPOLOGRADOURO (
    CODIGOTIPOLOGRAD  INTEGER NOT NULL,    -- street-type code
    DESCRTIPOLOGRAD   VARCHAR,             -- street type as printed ("Rua", "Avenida")
    PRIMARY KEY (CODIGOTIPOLOGRAD)
);

-- Federal economic activity (CNAE).
CREATE TABLE ATIVFEDERAL (
    CODIGOATIVFEDERAL VARCHAR NOT NULL,    -- activity code as written ("4721-1/02"); its digits go into the union bar code
    DESCRATIVFEDERAL  VARCHAR,             -- activity description
    PRIMARY KEY (CODIGOATIVFEDERAL)
);

-- Establishment of a company (CODIGOESTAB 1 is the head office).
-- Joins: CODIGOEMPRESA -> EMPRESA; (SIGLAESTADO, CODIGOMUNIC) -> MUNICIPIO;
--        CODIGOTIPOLOGRAD -> TIPOLOGRADOURO; CODIGOATIVFEDERAL -> ATIVFEDERAL.
CREATE TABLE ESTAB (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment (1 = head office)
    NOMEESTAB         VARCHAR,             -- establishment name
    APELIDOESTAB      VARCHAR,             -- short name
    INSCRFEDERAL      VARCHAR,             -- federal inscription, digits only
    TIPOINSCR         INTEGER,             -- inscription kind: 1 CPF, 2 CNPJ, 3 CEI
    DDDFONE           VARCHAR,             -- telephone area code
    NUMEROFONE        VARCHAR,             -- telephone number
    SIGLAESTADO       VARCHAR,             -- state of the address
    CODIGOMUNIC       INTEGER,             -- municipality of the address
    CODIGOTIPOLOGRAD  INTEGER,             -- street type of the address
    ENDERECOESTAB     VARCHAR,             -- street
    NUMENDERESTAB     INTEGER,             -- house number (0 = without number, printed "s/n")
    COMPLENDERESTAB   VARCHAR,             -- address complement
    BAIRROENDERESTAB  VARCHAR,             -- district
    CEPENDERESTAB     VARCHAR,             -- postcode, digits only
    DATAINICIOATIV    DATE                 -- start of activity
        CHECK (DATAINICIOATIV IS date(DATAINICIOATIV, '+0 days') OR (DATAINICIOATIV IS datetime(DATAINICIOATIV, '+0 days') AND time(DATAINICIOATIV) <> '00:00:00')),
    CODIGOATIVFEDERAL VARCHAR,             -- main economic activity
    PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB)
);

-- Payroll settings of an establishment (union identification).
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB.
CREATE TABLE CFGESTABFPA (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOESTABSIND   VARCHAR,             -- establishment code at its union
    CODIGOATIVSIND    VARCHAR,             -- activity code at its union
    PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB)
);

-- Payroll settings of a company.
-- Joins: CODIGOEMPRESA -> EMPRESA.
CREATE TABLE CFGEMPRESAFPA (
    CODIGOEMPRESA       INTEGER NOT NULL,  -- company
    GERARDEBITOFOLHACTR VARCHAR DEFAULT '1', -- text flag: '0' = payroll debits are not generated in the tax control
    PRIMARY KEY (CODIGOEMPRESA)
);

-- General settings of a company.
-- Joins: (CODIGOEMPRESA, SOCIORESPCNPJ) -> SOCIO (CODIGOEMPRESA, CODIGOSOCIO).
CREATE TABLE CFGEMPRESAGEM (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    SOCIORESPCNPJ     INTEGER,             -- partner answering for the company before the federal revenue
    PRIMARY KEY (CODIGOEMPRESA)
);

-- Partner of a company.
CREATE TABLE SOCIO (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CODIGOSOCIO       INTEGER NOT NULL,    -- partner code
    NOMESOCIO         VARCHAR,             -- partner name
    TIPOINSCR         INTEGER,             -- inscription kind: 1 CPF, 2 CNPJ, 3 CEI
    INSCRFEDERAL      VARCHAR,             -- partner's federal inscription, digits only
    PRIMARY KEY (CODIGOEMPRESA, CODIGOSOCIO)
);

-- Organisational unit of an establishment.
CREATE TABLE ORGANOGRAMA (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CLASSIFORGAN      VARCHAR NOT NULL,    -- classification code ("01", "01.02")
    DESCRORGAN        VARCHAR,             -- unit name
    PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, CLASSIFORGAN)
);

-- Employee.
-- Joins: CODIGOEMPRESA -> EMPRESA; (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB;
--        (CODIGOEMPRESA, CODIGOESTAB, CLASSIFORGAN) -> ORGANOGRAMA.
CREATE TABLE FUNCIONARIO (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CODIGOFUNCCONTR   INTEGER NOT NULL,    -- employee code
    NOMEFUNC          VARCHAR,             -- employee name
    CODIGOESTAB       INTEGER,             -- establishment where the employee works
    CLASSIFORGAN      VARCHAR,             -- organisational unit of the employee
    PRIMARY KEY (CODIGOEMPRESA, CODIGOFUNCCONTR)
);

-- Other company (a contractor or contracting company named on social-security debits).
CREATE TABLE OUTRAEMPRESA (
    CODIGOOUTEMP      INTEGER NOT NULL,    -- code
    NOMEOUTEMP        VARCHAR,             -- name
    PRIMARY KEY (CODIGOOUTEMP)
);

-- Union (or federation) that collects union contributions.
-- Joins: (SIGLAESTADO, CODIGOMUNIC) -> MUNICIPIO; CODIGOTIPOLOGRAD -> TIPOLOGRADOURO.
CREATE TABLE SINDICATO (
    CODIGOSIND        INTEGER NOT NULL,    -- union code
    NOMESIND          VARCHAR,             -- union name
    CODIGOENTID       VARCHAR,             -- union entity code as written ("000.000.000.00000-0")
    TIPOENTID         INTEGER,             -- entity kind: 1 union, 2 federation, 3 confederation, 4 ministry account
    NUMEROAGENCIA     INTEGER,             -- collecting bank agency
    CODIGOTIPOLOGRAD  INTEGER,             -- street type of the address
    ENDERSIND         VARCHAR,             -- street
    NUMEROENDER       VARCHAR,             -- house number, as printed
    COMPLENDER        VARCHAR,             -- address complement
    BAIRROSIND        VARCHAR,             -- district
    CEPSIND           VARCHAR,             -- postcode, digits only
    SIGLAESTADO       VARCHAR,             -- state of the address
    CODIGOMUNIC       INTEGER,             -- municipality of the address
    INSCRFEDERAL      VARCHAR,             -- union CNPJ, digits only
    DDDFONE           VARCHAR,             -- telephone area code
    NUMEROFONE        VARCHAR,             -- telephone number
    PRIMARY KEY (CODIGOSIND)
);

-- Third party (self-employed contractor paid by the companies).
CREATE TABLE TERCEIRO (
    CODIGOTERC        INTEGER NOT NULL,    -- third-party code
    NOMETERC          VARCHAR,             -- name
    APELIDOTERC       VARCHAR,             -- short name
    CPFTERC           VARCHAR,             -- CPF, digits only
    PRIMARY KEY (CODIGOTERC)
);


-- ===========================================================================
-- Taxes
-- ===========================================================================

-- Tax group: dotted code, a group includes its subgroups ("1" holds "1.01").
CREATE TABLE IMPOSTOGRUPO (
    CODIGOGRUPOIMPOSTO VARCHAR NOT NULL,   -- group code as text ("1", "1.01", "4.02")
    DESCRGRUPOIMPOSTO  VARCHAR,            -- group name
    PRIMARY KEY (CODIGOGRUPOIMPOSTO)
);

-- Tax (revenue) code and its variation.
-- Joins: CODIGOGRUPOIMPOSTO -> IMPOSTOGRUPO.
-- Must not get columns named CODIGOEMPRESA, CODIGOESTAB or CHAVEORIGEM: the
-- debit statements join this table and name those columns unqualified.
CREATE TABLE IMPOSTO (
    CODIGOIMPOSTO       INTEGER NOT NULL,  -- tax / revenue code
    VARIACAOIMPOSTO     INTEGER NOT NULL,  -- variation of the code
    DESCRIMPOSTO        VARCHAR,           -- description
    CODIGOGRUPOIMPOSTO  VARCHAR,           -- tax group (text code)
    PERIODOAPURACAO     INTEGER,           -- assessment periodicity code (monthly, quarterly, yearly)
    PERIODOAPURACAODCTF INTEGER,           -- periodicity in the federal declaration: 6 quarterly in quotas, 7 Selic-indexed (interest from the period end)
    CODIGOMOEDA         INTEGER,           -- currency / index code used for instalment interest
    PRIMARY KEY (CODIGOIMPOSTO, VARIACAOIMPOSTO)
);

CREATE INDEX IX_IMPOSTO_GRUPO ON IMPOSTO (CODIGOGRUPOIMPOSTO);

-- Due date of the first instalment of a tax paid in quotas, per assessment period.
-- Joins: (CODIGOIMPOSTO, VARIACAOIMPOSTO) -> IMPOSTO.
CREATE TABLE IMPOSTOVENCIMENTO (
    CODIGOIMPOSTO          INTEGER NOT NULL, -- tax
    VARIACAOIMPOSTO        INTEGER NOT NULL, -- variation
    PERIODOAPURACAOINICIAL DATE NOT NULL     -- first day of the assessment period
        CHECK (PERIODOAPURACAOINICIAL IS date(PERIODOAPURACAOINICIAL, '+0 days') OR (PERIODOAPURACAOINICIAL IS datetime(PERIODOAPURACAOINICIAL, '+0 days') AND time(PERIODOAPURACAOINICIAL) <> '00:00:00')),
    VENCIMENTOQUOTA1       DATE              -- due date of the first quota
        CHECK (VENCIMENTOQUOTA1 IS date(VENCIMENTOQUOTA1, '+0 days') OR (VENCIMENTOQUOTA1 IS datetime(VENCIMENTOQUOTA1, '+0 days') AND time(VENCIMENTOQUOTA1) <> '00:00:00')),
    PRIMARY KEY (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL)
);


-- ===========================================================================
-- Fiscal records the federal vouchers read
-- ===========================================================================

-- Fiscal entry (invoice) on which tax was withheld at source.
CREATE TABLE LCTOFISENTRETIDO (
    CODIGOEMPRESA         INTEGER NOT NULL, -- company
    CHAVELCTOFISENTRETIDO INTEGER NOT NULL, -- entry key
    NUMERONF              INTEGER,          -- invoice number
    PRIMARY KEY (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO)
);

-- Link between a withheld-tax invoice and the federal debit that collects it.
-- Joins: (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO) -> LCTOFISENTRETIDO;
--        (CODIGOEMPRESA, CHAVEDEBITOFED) -> DEBITOFEDERAL.
CREATE TABLE LCTOFISENTRETIDODEBITOFED (
    CODIGOEMPRESA         INTEGER NOT NULL, -- company
    CHAVELCTOFISENTRETIDO INTEGER NOT NULL, -- invoice entry
    CHAVEDEBITOFED        INTEGER NOT NULL, -- federal debit
    TIPOIMPOSTORETIDO     INTEGER NOT NULL, -- withheld tax: 20 IRRF, 21 IRPJ, 24 PIS, 25 COFINS, 26 CSLL, 28 Refis/Paes, 29 COSIRF
    PRIMARY KEY (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CHAVEDEBITOFED, TIPOIMPOSTORETIDO)
);

CREATE INDEX IX_LCTOFISENTRETIDODEBITOFED_DEBITO ON LCTOFISENTRETIDODEBITOFED (CODIGOEMPRESA, CHAVEDEBITOFED);

-- Real-estate development under the special taxation regime (RET / patrimônio de afetação).
CREATE TABLE EFDINCORPIMOBRET (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    DATALCTOFIS       DATE NOT NULL        -- fiscal posting date
        CHECK (DATALCTOFIS IS date(DATALCTOFIS, '+0 days') OR (DATALCTOFIS IS datetime(DATALCTOFIS, '+0 days') AND time(DATALCTOFIS) <> '00:00:00')),
    CNPJINCIMOB       VARCHAR NOT NULL,    -- CNPJ of the development, digits only
    INCIMOB           VARCHAR,             -- development name
    PRIMARY KEY (CODIGOEMPRESA, DATALCTOFIS, CNPJINCIMOB)
);


-- ===========================================================================
-- Bookkeeping registers the posting checks read
-- ===========================================================================

-- Chart of accounts of a company.
CREATE TABLE PLANOESPEC (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CONTACTB          VARCHAR NOT NULL,    -- account code, as text
    DESCRCONTA        VARCHAR,             -- account name
    PRIMARY KEY (CODIGOEMPRESA, CONTACTB)
);

-- Standard posting history texts.
CREATE TABLE HISTORICOCTB (
    CODIGOHISTCTB     INTEGER NOT NULL,    -- history code
    DESCRHISTCTB      VARCHAR,             -- history text, completed by the posting's complement
    PRIMARY KEY (CODIGOHISTCTB)
);


-- ===========================================================================
-- Registered debits
-- Every debit table carries the forecast store: fine, interest and correction
-- computed to a limit date, with that date in DATAPREVISAO.
-- ===========================================================================

-- Federal debits (federal revenue, paid with DARF).
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB; (CODIGOIMPOSTO, VARIACAOIMPOSTO) -> IMPOSTO;
--        (CODIGOEMPRESA, CHAVEACUM) -> DEBITOFEDERAL (the debit it was accumulated into).
CREATE TABLE DEBITOFEDERAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOFED    INTEGER NOT NULL,    -- debit key
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOIMPOSTO     INTEGER NOT NULL,    -- revenue code
    VARIACAOIMPOSTO   INTEGER NOT NULL,    -- variation
    DATALCTOCTR       DATE                 -- start of the assessment period (competence)
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAFINAL         DATE                 -- end of the assessment period
        CHECK (DATAFINAL IS date(DATAFINAL, '+0 days') OR (DATAFINAL IS datetime(DATAFINAL, '+0 days') AND time(DATAFINAL) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- due date
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORDEBITO       DOUBLE PRECISION,    -- principal due
    FORMADEBITO       INTEGER NOT NULL DEFAULT 0, -- 0 normal, 1 below the collection limit, 2 accumulated
    SITUACAODEBITO    INTEGER NOT NULL DEFAULT 1, -- 1 open, 2 partly paid, 3 settled
    OBSERVDEBITO      VARCHAR,             -- observation printed on the voucher
    NUMEROREF         VARCHAR,             -- reference number of the voucher
    BASECALCULO       DOUBLE PRECISION,    -- calculation base
    BASECALCULOACUM   DOUBLE PRECISION,    -- accumulated gross revenue (simplified regime)
    ALIQUOTASF        DOUBLE PRECISION,    -- rate of the simplified regime, in percent
    NUMEROQUOTA       INTEGER DEFAULT 0,   -- instalment number: 0 single payment, 1 to 3 quota
    CHAVEACUM         INTEGER,             -- debit into which this one was accumulated
    INSCRFEDERAL      VARCHAR,             -- CNPJ of the real-estate development (RET), digits only
    CHAVEORIGEM       VARCHAR,             -- origin of the debit ('FI-IRRFRET2006', 'FI-IRRFRETSAI' for tax withheld on invoices); NULL or '' when keyed in
    FORMAPAGAMENTO    INTEGER,             -- payment form
    PREVVALORJUROS    DOUBLE PRECISION,    -- forecast interest
    PREVVALORMULTA    DOUBLE PRECISION,    -- forecast fine
    PREVVALORCORRECAO DOUBLE PRECISION,    -- forecast monetary correction
    DATAPREVISAO      DATE                 -- limit date of the forecast
        CHECK (DATAPREVISAO IS date(DATAPREVISAO, '+0 days') OR (DATAPREVISAO IS datetime(DATAPREVISAO, '+0 days') AND time(DATAPREVISAO) <> '00:00:00')),
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOFED)
);

CREATE INDEX IX_DEBITOFEDERAL_LCTO ON DEBITOFEDERAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR);
CREATE INDEX IX_DEBITOFEDERAL_FINAL ON DEBITOFEDERAL (CODIGOEMPRESA, CODIGOESTAB, DATAFINAL);
CREATE INDEX IX_DEBITOFEDERAL_IMPOSTO ON DEBITOFEDERAL (CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL);
CREATE INDEX IX_DEBITOFEDERAL_VENC ON DEBITOFEDERAL (CODIGOEMPRESA, CODIGOESTAB, DATAVENCIMENTO);

-- State debits (ICMS and other state taxes).
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB; (CODIGOIMPOSTO, VARIACAOIMPOSTO) -> IMPOSTO.
CREATE TABLE DEBITOESTADUAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOEST    INTEGER NOT NULL,    -- debit key
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOIMPOSTO     INTEGER NOT NULL,    -- tax code
    VARIACAOIMPOSTO   INTEGER NOT NULL,    -- variation
    DATALCTOCTR       DATE                 -- start of the assessment period (competence)
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAFINAL         DATE                 -- end of the assessment period
        CHECK (DATAFINAL IS date(DATAFINAL, '+0 days') OR (DATAFINAL IS datetime(DATAFINAL, '+0 days') AND time(DATAFINAL) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- due date
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORDEBITO       DOUBLE PRECISION,    -- principal due
    FORMADEBITO       INTEGER NOT NULL DEFAULT 0, -- 0 normal, 1 below the collection limit, 2 accumulated
    SITUACAODEBITO    INTEGER NOT NULL DEFAULT 1, -- 1 open, 2 partly paid, 3 settled
    OBSERVDEBITO      VARCHAR,             -- observation
    PREVVALORJUROS    DOUBLE PRECISION,    -- forecast interest
    PREVVALORMULTA    DOUBLE PRECISION,    -- forecast fine
    PREVVALORCORRECAO DOUBLE PRECISION,    -- forecast monetary correction
    DATAPREVISAO      DATE                 -- limit date of the forecast
        CHECK (DATAPREVISAO IS date(DATAPREVISAO, '+0 days') OR (DATAPREVISAO IS datetime(DATAPREVISAO, '+0 days') AND time(DATAPREVISAO) <> '00:00:00')),
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOEST)
);

CREATE INDEX IX_DEBITOESTADUAL_LCTO ON DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR);
CREATE INDEX IX_DEBITOESTADUAL_FINAL ON DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATAFINAL);
CREATE INDEX IX_DEBITOESTADUAL_IMPOSTO ON DEBITOESTADUAL (CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL);
CREATE INDEX IX_DEBITOESTADUAL_VENC ON DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATAVENCIMENTO);

-- Municipal debits (ISS, IPTU and other municipal taxes).
-- The municipal voucher writes back the amount with fine and interest, the new
-- due date (the issue date, which may carry a time of day) and the forecast.
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB; (CODIGOIMPOSTO, VARIACAOIMPOSTO) -> IMPOSTO.
CREATE TABLE DEBITOMUNICIPAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOMUN    INTEGER NOT NULL,    -- debit key
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOIMPOSTO     INTEGER NOT NULL,    -- tax code
    VARIACAOIMPOSTO   INTEGER NOT NULL,    -- variation
    DATALCTOCTR       DATE                 -- start of the assessment period (competence)
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAFINAL         DATE                 -- end of the assessment period
        CHECK (DATAFINAL IS date(DATAFINAL, '+0 days') OR (DATAFINAL IS datetime(DATAFINAL, '+0 days') AND time(DATAFINAL) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- due date (the issue date after a write-back)
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORDEBITO       DOUBLE PRECISION,    -- amount due
    FORMADEBITO       INTEGER NOT NULL DEFAULT 0, -- 0 normal, 1 below the collection limit, 2 accumulated
    SITUACAODEBITO    INTEGER NOT NULL DEFAULT 1, -- 1 open, 2 partly paid, 3 settled
    OBSERVDEBITO      VARCHAR,             -- observation
    PREVVALORJUROS    DOUBLE PRECISION,    -- forecast interest
    PREVVALORMULTA    DOUBLE PRECISION,    -- forecast fine
    PREVVALORCORRECAO DOUBLE PRECISION,    -- forecast monetary correction
    DATAPREVISAO      DATE                 -- limit date of the forecast
        CHECK (DATAPREVISAO IS date(DATAPREVISAO, '+0 days') OR (DATAPREVISAO IS datetime(DATAPREVISAO, '+0 days') AND time(DATAPREVISAO) <> '00:00:00')),
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOMUN)
);

CREATE INDEX IX_DEBITOMUNICIPAL_LCTO ON DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR);
CREATE INDEX IX_DEBITOMUNICIPAL_FINAL ON DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATAFINAL);
CREATE INDEX IX_DEBITOMUNICIPAL_IMPOSTO ON DEBITOMUNICIPAL (CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL);
CREATE INDEX IX_DEBITOMUNICIPAL_VENC ON DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATAVENCIMENTO);

-- Union contribution debits: TIPODEBITO 1 of the company (employer), 2 of
-- its employees, 3 of third parties (self-employed).
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB; (CODIGOIMPOSTO, VARIACAOIMPOSTO) -> IMPOSTO;
--        CODIGOSIND -> SINDICATO; CODIGOTERC -> TERCEIRO.
CREATE TABLE DEBITOSINDICAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOSIND   INTEGER NOT NULL,    -- debit key
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOIMPOSTO     INTEGER NOT NULL,    -- contribution code
    VARIACAOIMPOSTO   INTEGER NOT NULL,    -- variation
    DATALCTOCTR       DATE                 -- competence (start of the period)
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAFINAL         DATE                 -- end of the period
        CHECK (DATAFINAL IS date(DATAFINAL, '+0 days') OR (DATAFINAL IS datetime(DATAFINAL, '+0 days') AND time(DATAFINAL) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- due date
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORDEBITO       DOUBLE PRECISION,    -- contribution due
    FORMADEBITO       INTEGER NOT NULL DEFAULT 0, -- 0 normal, 1 below the collection limit, 2 accumulated
    SITUACAODEBITO    INTEGER NOT NULL DEFAULT 1, -- 1 open, 2 partly paid, 3 settled
    TIPODEBITO        INTEGER NOT NULL,    -- 1 employer, 2 employees, 3 third parties
    CODIGOSIND        INTEGER,             -- union that collects
    CODIGOTERC        INTEGER,             -- third party (TIPODEBITO 3)
    CAPITALEMPRESA    DOUBLE PRECISION,    -- share capital of the company (employer contribution)
    RESULTEMPRESA     DOUBLE PRECISION,    -- result of the company
    CAPITALESTAB      DOUBLE PRECISION,    -- capital allotted to the establishment
    RESULTESTAB       DOUBLE PRECISION,    -- result of the establishment
    BASECONTRIB       DOUBLE PRECISION,    -- contribution base
    FUNCCONTRIB       INTEGER,             -- employees who contribute
    TOTALREM          DOUBLE PRECISION,    -- total remuneration of the contributing employees
    TOTALFUNC         INTEGER,             -- employees in total
    FUNCNAOCONTRIB    INTEGER,             -- employees who do not contribute
    VALORREAL         DOUBLE PRECISION,    -- amount as computed
    VALORINDEVIDO     DOUBLE PRECISION,    -- amount not due (to be offset)
    PREVVALORJUROS    DOUBLE PRECISION,    -- forecast interest
    PREVVALORMULTA    DOUBLE PRECISION,    -- forecast fine
    PREVVALORCORRECAO DOUBLE PRECISION,    -- forecast monetary correction
    DATAPREVISAO      DATE                 -- limit date of the forecast
        CHECK (DATAPREVISAO IS date(DATAPREVISAO, '+0 days') OR (DATAPREVISAO IS datetime(DATAPREVISAO, '+0 days') AND time(DATAPREVISAO) <> '00:00:00')),
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOSIND)
);

CREATE INDEX IX_DEBITOSINDICAL_LCTO ON DEBITOSINDICAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR);
CREATE INDEX IX_DEBITOSINDICAL_FINAL ON DEBITOSINDICAL (CODIGOEMPRESA, CODIGOESTAB, DATAFINAL);
CREATE INDEX IX_DEBITOSINDICAL_IMPOSTO ON DEBITOSINDICAL (CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL);
CREATE INDEX IX_DEBITOSINDICAL_VENC ON DEBITOSINDICAL (CODIGOEMPRESA, CODIGOESTAB, DATAVENCIMENTO);

-- Social-security debits (paid with GPS). TIPOGPS: 1 payroll, 2 13th salary,
-- 3 payment withheld by other companies, 4 receipt with withholding,
-- 9 other, 10 complementary payroll (company share); 5 payroll, 6 13th salary
-- (employees' share); 7 payroll, 8 13th salary (third parties).
-- Debit keys are expected to be unique over all companies: the third-party
-- reports join the payments on the key alone.
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB; (CODIGOIMPOSTO, VARIACAOIMPOSTO) -> IMPOSTO;
--        CODIGOTERC -> TERCEIRO; (CODIGOEMPRESA, CODIGOESTAB, CLASSIFORGAN) -> ORGANOGRAMA;
--        CODIGOOUTEMP -> OUTRAEMPRESA.
CREATE TABLE DEBITOGPS (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOGPS    INTEGER NOT NULL,    -- debit key
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOIMPOSTO     INTEGER NOT NULL,    -- payment code
    VARIACAOIMPOSTO   INTEGER NOT NULL,    -- variation
    DATALCTOCTR       DATE                 -- competence (start of the period)
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAFINAL         DATE                 -- end of the period
        CHECK (DATAFINAL IS date(DATAFINAL, '+0 days') OR (DATAFINAL IS datetime(DATAFINAL, '+0 days') AND time(DATAFINAL) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- due date
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORDEBITO       DOUBLE PRECISION,    -- amount due
    FORMADEBITO       INTEGER NOT NULL DEFAULT 0, -- 0 normal, 1 below the collection limit, 2 accumulated
    SITUACAODEBITO    INTEGER NOT NULL DEFAULT 1, -- 1 open, 2 partly paid, 3 settled
    OBSERVDEBITO      VARCHAR,             -- observation
    TIPOGPS           INTEGER NOT NULL,    -- kind of social-security debit (see above)
    CODIGOTERC        INTEGER,             -- third party (TIPOGPS 7, 8)
    CLASSIFORGAN      VARCHAR,             -- organisational unit
    CODIGOOUTEMP      INTEGER,             -- other company concerned
    VALORSEGURADO     DOUBLE PRECISION,    -- insured persons' share
    VALOREMPRESA      DOUBLE PRECISION,    -- company share
    TERCEIROS         INTEGER,             -- code of the other entities (third-party contributions)
    VALORTERCEIRO     DOUBLE PRECISION,    -- other entities' amount
    VALORDEDUCAO      DOUBLE PRECISION,    -- deductions (family allowance, maternity pay)
    VALORCOMPENSACAOMOBRA DOUBLE PRECISION, -- compensation of amounts withheld on labour services
    VALORCOMPENSACAO  DOUBLE PRECISION,    -- other compensations
    VALORSALCONTRIBFUNC DOUBLE PRECISION,  -- contribution salary of employees
    VALORSALCONTRIBDIR DOUBLE PRECISION,   -- contribution salary of directors
    VALORSALCONTRIBTERC DOUBLE PRECISION,  -- contribution salary of self-employed persons
    VALORREMUNERACAO  DOUBLE PRECISION,    -- remuneration (employees' and third parties' debits)
    VALORSALCONTRIB   DOUBLE PRECISION,    -- contribution salary (employees' and third parties' debits)
    VALORCONTRIB      DOUBLE PRECISION,    -- contribution (employees' and third parties' debits)
    PREVVALORJUROS    DOUBLE PRECISION,    -- forecast interest
    PREVVALORMULTA    DOUBLE PRECISION,    -- forecast fine
    PREVVALORCORRECAO DOUBLE PRECISION,    -- forecast monetary correction
    DATAPREVISAO      DATE                 -- limit date of the forecast
        CHECK (DATAPREVISAO IS date(DATAPREVISAO, '+0 days') OR (DATAPREVISAO IS datetime(DATAPREVISAO, '+0 days') AND time(DATAPREVISAO) <> '00:00:00')),
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOGPS)
);

CREATE INDEX IX_DEBITOGPS_LCTO ON DEBITOGPS (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR);
CREATE INDEX IX_DEBITOGPS_FINAL ON DEBITOGPS (CODIGOEMPRESA, CODIGOESTAB, DATAFINAL);
CREATE INDEX IX_DEBITOGPS_IMPOSTO ON DEBITOGPS (CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL);
CREATE INDEX IX_DEBITOGPS_VENC ON DEBITOGPS (CODIGOEMPRESA, CODIGOESTAB, DATAVENCIMENTO);
CREATE INDEX IX_DEBITOGPS_TERC ON DEBITOGPS (CODIGOTERC, TIPOGPS);
CREATE INDEX IX_DEBITOGPS_CHAVE ON DEBITOGPS (CHAVEDEBITOGPS);

-- FGTS debits (severance fund deposits).
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB; (CODIGOIMPOSTO, VARIACAOIMPOSTO) -> IMPOSTO.
CREATE TABLE DEBITOFGTS (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOFGTS   INTEGER NOT NULL,    -- debit key
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOIMPOSTO     INTEGER NOT NULL,    -- collection code
    VARIACAOIMPOSTO   INTEGER NOT NULL,    -- variation
    DATALCTOCTR       DATE                 -- competence (start of the period)
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAFINAL         DATE                 -- end of the period
        CHECK (DATAFINAL IS date(DATAFINAL, '+0 days') OR (DATAFINAL IS datetime(DATAFINAL, '+0 days') AND time(DATAFINAL) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- due date
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORDEBITO       DOUBLE PRECISION,    -- deposit due
    FORMADEBITO       INTEGER NOT NULL DEFAULT 0, -- 0 normal, 1 below the collection limit, 2 accumulated
    SITUACAODEBITO    INTEGER NOT NULL DEFAULT 1, -- 1 open, 2 partly paid, 3 settled
    OBSERVDEBITO      VARCHAR,             -- observation
    BASECALCULO       DOUBLE PRECISION,    -- remuneration on which the deposit is computed
    PREVVALORJUROS    DOUBLE PRECISION,    -- forecast interest
    PREVVALORMULTA    DOUBLE PRECISION,    -- forecast fine
    PREVVALORCORRECAO DOUBLE PRECISION,    -- forecast monetary correction
    DATAPREVISAO      DATE                 -- limit date of the forecast
        CHECK (DATAPREVISAO IS date(DATAPREVISAO, '+0 days') OR (DATAPREVISAO IS datetime(DATAPREVISAO, '+0 days') AND time(DATAPREVISAO) <> '00:00:00')),
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOFGTS)
);

CREATE INDEX IX_DEBITOFGTS_LCTO ON DEBITOFGTS (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR);
CREATE INDEX IX_DEBITOFGTS_FINAL ON DEBITOFGTS (CODIGOEMPRESA, CODIGOESTAB, DATAFINAL);
CREATE INDEX IX_DEBITOFGTS_IMPOSTO ON DEBITOFGTS (CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL);
CREATE INDEX IX_DEBITOFGTS_VENC ON DEBITOFGTS (CODIGOEMPRESA, CODIGOESTAB, DATAVENCIMENTO);

-- FGTS amounts declared per employee, before (CHAVEDEBITOFGTS NULL) or after
-- they were gathered into an FGTS debit.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOFGTS) -> DEBITOFGTS; (CODIGOEMPRESA, CODIGOFUNCCONTR) -> FUNCIONARIO.
CREATE TABLE DEBITOFGTSFUNC (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOFUNCCONTR   INTEGER NOT NULL,    -- employee
    DATALCTOCTR       DATE NOT NULL        -- competence
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    VALORDEVIDO       DOUBLE PRECISION,    -- deposit due
    VALORADICDEVIDO   DOUBLE PRECISION,    -- additional deposit due (dismissal)
    CHAVEDEBITOFGTS   INTEGER,             -- FGTS debit that gathered this amount; NULL while not gathered
    PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR)
);

-- Payroll debits (net pay, advances, holidays, terminations owed to employees).
-- No form column: payroll debits are never below a collection limit.
-- Joins: (CODIGOEMPRESA, CODIGOESTAB) -> ESTAB; (CODIGOEMPRESA, CODIGOFUNCCONTR) -> FUNCIONARIO;
--        (CODIGOEMPRESA, CODIGOESTAB, CLASSIFORGAN) -> ORGANOGRAMA;
--        (CODIGOEMPRESA, CHAVEACUM) -> DEBITOFOLHA (the debit it was accumulated into).
CREATE TABLE DEBITOFOLHA (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOFOLHA  INTEGER NOT NULL,    -- debit key
    CODIGOESTAB       INTEGER NOT NULL,    -- establishment
    CODIGOFUNCCONTR   INTEGER,             -- employee
    DATALCTOCTR       DATE                 -- posting date (competence)
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAVENCIMENTO    DATE                 -- due date
        CHECK (DATAVENCIMENTO IS date(DATAVENCIMENTO, '+0 days') OR (DATAVENCIMENTO IS datetime(DATAVENCIMENTO, '+0 days') AND time(DATAVENCIMENTO) <> '00:00:00')),
    VALORDEBITO       DOUBLE PRECISION,    -- amount owed
    OBSERVDEBITO      VARCHAR,             -- observation
    SITUACAODEBITO    INTEGER NOT NULL DEFAULT 1, -- 1 open, 2 partly paid, 3 settled
    TIPOMOVIMENTO     INTEGER,             -- payroll movement type 1 to 21 (normal pay, advance, holidays, ...)
    CHAVEACUM         INTEGER,             -- debit into which this one was accumulated
    PREVVALORJUROS    DOUBLE PRECISION,    -- forecast interest
    PREVVALORMULTA    DOUBLE PRECISION,    -- forecast fine
    PREVVALORCORRECAO DOUBLE PRECISION,    -- forecast monetary correction
    DATAPREVISAO      DATE                 -- limit date of the forecast
        CHECK (DATAPREVISAO IS date(DATAPREVISAO, '+0 days') OR (DATAPREVISAO IS datetime(DATAPREVISAO, '+0 days') AND time(DATAPREVISAO) <> '00:00:00')),
    CLASSIFORGAN      VARCHAR,             -- organisational unit the debit is charged to
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOFOLHA)
);

CREATE INDEX IX_DEBITOFOLHA_LCTO ON DEBITOFOLHA (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR);
CREATE INDEX IX_DEBITOFOLHA_VENC ON DEBITOFOLHA (CODIGOEMPRESA, CODIGOESTAB, DATAVENCIMENTO);
CREATE INDEX IX_DEBITOFOLHA_ACUM ON DEBITOFOLHA (CODIGOEMPRESA, CHAVEACUM);


-- ===========================================================================
-- Registered payments (credits) of the debits
-- The primary key (CODIGOEMPRESA, CHAVEDEBITO<X>, SEQ) keys a payment; the
-- index on (company, establishment, payment date) serves the statements of
-- payments by establishment and payment date, and the index on (company,
-- debit, date, amount) answers the sum paid on a debit up to a date from the
-- index alone (social security by the posting date of the payment).
-- ===========================================================================

-- Payments of federal debits.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOFED) -> DEBITOFEDERAL.
CREATE TABLE CREDITOFEDERAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOFED    INTEGER NOT NULL,    -- debit paid
    SEQ               INTEGER NOT NULL,    -- payment number within the debit
    CODIGOESTAB       INTEGER,             -- establishment
    DATALCTOCTR       DATE                 -- posting date of the payment
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAPAGAMENTO     DATE                 -- payment date
        CHECK (DATAPAGAMENTO IS date(DATAPAGAMENTO, '+0 days') OR (DATAPAGAMENTO IS datetime(DATAPAGAMENTO, '+0 days') AND time(DATAPAGAMENTO) <> '00:00:00')),
    VALORCREDITO      DOUBLE PRECISION,    -- principal paid
    VALORMULTA        DOUBLE PRECISION,    -- fine paid
    VALORJUROS        DOUBLE PRECISION,    -- interest paid
    OBSERVCREDITO     VARCHAR,             -- observation
    TIPOCREDITO       INTEGER DEFAULT 0,   -- 1 DARF payment, 2 offset of undue payment, 3 other offset, 4 instalment plan, 5 suspension, 6 deduction (CIDE); other = normal payment
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ)
);

CREATE INDEX IX_CREDITOFEDERAL_PGTO ON CREDITOFEDERAL (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO);
CREATE INDEX IX_CREDITOFEDERAL_PAGO ON CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, DATAPAGAMENTO, VALORCREDITO);

-- Payments of state debits.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOEST) -> DEBITOESTADUAL.
CREATE TABLE CREDITOESTADUAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOEST    INTEGER NOT NULL,    -- debit paid
    SEQ               INTEGER NOT NULL,    -- payment number within the debit
    CODIGOESTAB       INTEGER,             -- establishment
    DATALCTOCTR       DATE                 -- posting date of the payment
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAPAGAMENTO     DATE                 -- payment date
        CHECK (DATAPAGAMENTO IS date(DATAPAGAMENTO, '+0 days') OR (DATAPAGAMENTO IS datetime(DATAPAGAMENTO, '+0 days') AND time(DATAPAGAMENTO) <> '00:00:00')),
    VALORCREDITO      DOUBLE PRECISION,    -- principal paid
    VALORMULTA        DOUBLE PRECISION,    -- fine paid
    VALORJUROS        DOUBLE PRECISION,    -- interest paid
    OBSERVCREDITO     VARCHAR,             -- observation
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOEST, SEQ)
);

CREATE INDEX IX_CREDITOESTADUAL_PGTO ON CREDITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO);
CREATE INDEX IX_CREDITOESTADUAL_PAGO ON CREDITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, DATAPAGAMENTO, VALORCREDITO);

-- Payments of municipal debits.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOMUN) -> DEBITOMUNICIPAL.
CREATE TABLE CREDITOMUNICIPAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOMUN    INTEGER NOT NULL,    -- debit paid
    SEQ               INTEGER NOT NULL,    -- payment number within the debit
    CODIGOESTAB       INTEGER,             -- establishment
    DATALCTOCTR       DATE                 -- posting date of the payment
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAPAGAMENTO     DATE                 -- payment date
        CHECK (DATAPAGAMENTO IS date(DATAPAGAMENTO, '+0 days') OR (DATAPAGAMENTO IS datetime(DATAPAGAMENTO, '+0 days') AND time(DATAPAGAMENTO) <> '00:00:00')),
    VALORCREDITO      DOUBLE PRECISION,    -- principal paid
    VALORMULTA        DOUBLE PRECISION,    -- fine paid
    VALORJUROS        DOUBLE PRECISION,    -- interest paid
    OBSERVCREDITO     VARCHAR,             -- observation
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOMUN, SEQ)
);

CREATE INDEX IX_CREDITOMUNICIPAL_PGTO ON CREDITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO);
CREATE INDEX IX_CREDITOMUNICIPAL_PAGO ON CREDITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, DATAPAGAMENTO, VALORCREDITO);

-- Payments of union contribution debits.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOSIND) -> DEBITOSINDICAL.
CREATE TABLE CREDITOSINDICAL (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOSIND   INTEGER NOT NULL,    -- debit paid
    SEQ               INTEGER NOT NULL,    -- payment number within the debit
    CODIGOESTAB       INTEGER,             -- establishment
    DATALCTOCTR       DATE                 -- posting date of the payment
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAPAGAMENTO     DATE                 -- payment date
        CHECK (DATAPAGAMENTO IS date(DATAPAGAMENTO, '+0 days') OR (DATAPAGAMENTO IS datetime(DATAPAGAMENTO, '+0 days') AND time(DATAPAGAMENTO) <> '00:00:00')),
    VALORCREDITO      DOUBLE PRECISION,    -- principal paid
    VALORMULTA        DOUBLE PRECISION,    -- fine paid
    VALORJUROS        DOUBLE PRECISION,    -- interest paid
    OBSERVCREDITO     VARCHAR,             -- observation
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ)
);

CREATE INDEX IX_CREDITOSINDICAL_PGTO ON CREDITOSINDICAL (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO);
CREATE INDEX IX_CREDITOSINDICAL_PAGO ON CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, DATAPAGAMENTO, VALORCREDITO);

-- Payments of social-security debits.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOGPS) -> DEBITOGPS; the third-party reports
-- join on CHAVEDEBITOGPS alone.
CREATE TABLE CREDITOGPS (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOGPS    INTEGER NOT NULL,    -- debit paid
    SEQ               INTEGER NOT NULL,    -- payment number within the debit
    CODIGOESTAB       INTEGER,             -- establishment
    DATALCTOCTR       DATE                 -- posting date of the payment
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAPAGAMENTO     DATE                 -- payment date
        CHECK (DATAPAGAMENTO IS date(DATAPAGAMENTO, '+0 days') OR (DATAPAGAMENTO IS datetime(DATAPAGAMENTO, '+0 days') AND time(DATAPAGAMENTO) <> '00:00:00')),
    VALORCREDITO      DOUBLE PRECISION,    -- principal paid
    VALORMULTA        DOUBLE PRECISION,    -- fine paid
    VALORJUROS        DOUBLE PRECISION,    -- interest paid
    OBSERVCREDITO     VARCHAR,             -- observation
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ)
);

CREATE INDEX IX_CREDITOGPS_PGTO ON CREDITOGPS (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO);
CREATE INDEX IX_CREDITOGPS_PAGO ON CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, DATALCTOCTR, VALORCREDITO);
CREATE INDEX IX_CREDITOGPS_CHAVE ON CREDITOGPS (CHAVEDEBITOGPS);

-- Payments of FGTS debits.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOFGTS) -> DEBITOFGTS.
CREATE TABLE CREDITOFGTS (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOFGTS   INTEGER NOT NULL,    -- debit paid
    SEQ               INTEGER NOT NULL,    -- payment number within the debit
    CODIGOESTAB       INTEGER,             -- establishment
    DATALCTOCTR       DATE                 -- posting date of the payment
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAPAGAMENTO     DATE                 -- payment date
        CHECK (DATAPAGAMENTO IS date(DATAPAGAMENTO, '+0 days') OR (DATAPAGAMENTO IS datetime(DATAPAGAMENTO, '+0 days') AND time(DATAPAGAMENTO) <> '00:00:00')),
    VALORCREDITO      DOUBLE PRECISION,    -- principal paid
    VALORMULTA        DOUBLE PRECISION,    -- fine paid
    VALORJUROS        DOUBLE PRECISION,    -- interest paid
    OBSERVCREDITO     VARCHAR,             -- observation
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOFGTS, SEQ)
);

CREATE INDEX IX_CREDITOFGTS_PGTO ON CREDITOFGTS (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO);
CREATE INDEX IX_CREDITOFGTS_PAGO ON CREDITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, DATAPAGAMENTO, VALORCREDITO);

-- Payments of payroll debits.
-- Joins: (CODIGOEMPRESA, CHAVEDEBITOFOLHA) -> DEBITOFOLHA; a payment of a
-- debit also counts for the debits accumulated into it (their CHAVEACUM).
CREATE TABLE CREDITOFOLHA (
    CODIGOEMPRESA     INTEGER NOT NULL,    -- company
    CHAVEDEBITOFOLHA  INTEGER NOT NULL,    -- debit paid
    SEQ               INTEGER NOT NULL,    -- payment number within the debit
    CODIGOESTAB       INTEGER,             -- establishment
    DATALCTOCTR       DATE                 -- posting date of the payment
        CHECK (DATALCTOCTR IS date(DATALCTOCTR, '+0 days') OR (DATALCTOCTR IS datetime(DATALCTOCTR, '+0 days') AND time(DATALCTOCTR) <> '00:00:00')),
    DATAPAGAMENTO     DATE                 -- payment date
        CHECK (DATAPAGAMENTO IS date(DATAPAGAMENTO, '+0 days') OR (DATAPAGAMENTO IS datetime(DATAPAGAMENTO, '+0 days') AND time(DATAPAGAMENTO) <> '00:00:00')),
    VALORCREDITO      DOUBLE PRECISION,    -- amount paid
    OBSERVCREDITO     VARCHAR,             -- observation
    DATABAIXA         DATE                 -- write-off date of the debit
        CHECK (DATABAIXA IS date(DATABAIXA, '+0 days') OR (DATABAIXA IS datetime(DATABAIXA, '+0 days') AND time(DATABAIXA) <> '00:00:00')),
    PRIMARY KEY (CODIGOEMPRESA, CHAVEDEBITOFOLHA, SEQ)
);

CREATE INDEX IX_CREDITOFOLHA_PGTO ON CREDITOFOLHA (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO);
