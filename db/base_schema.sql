-- Kestrova: base tables of the installed database.
--
-- Creates the tables that come with a new installation, before the numbered
-- schema upgrade runs on top of them (the upgrade only adds tables, columns,
-- functions and indexes, and drops a few constraints by name). Run once on an
-- empty database (PostgreSQL 15, schema public), followed by base_seed.sql.
--
-- Notes on what the upgrade expects from this script:
--   * Columns that the upgrade adds later are not created here; where the
--     upgrade changes a type (clientes.cli_007/cli_009/cli_012, materiais.mat_004,
--     materiais.mat_008, movimentoestoque.observacao, vendaitem.ite_006,
--     nota_entrada_item.valor_unitario, caixaitem.observacao) the base type is
--     used and converts without loss.
--   * vendaitem and encerravendaitem carry their old primary keys under exactly
--     the names pk_vendaitem and pk_encerravendaitem: version 0 drops them and
--     adds the serial row ids id_vendaitem / id_encerravendaitem as new keys.
--     No foreign key refers to these two tables.
--   * No foreign keys at all: the ones the old installations had are dropped by
--     the upgrade, and the programs keep the references themselves.
--   * venda has the key (emp_001, ven_001), which the table -> sale foreign key
--     of version 73 needs. The sequence seq_venda_id is created by version 0.
--   * The serial ids create the sequences the programs name directly:
--     opcional_id_opcional_seq, promocao_id_promocao_seq, orcamento_id_orcamento_seq,
--     nota_entrada_id_nota_entrada_seq and nota_saida_id_nota_saida_seq.
--   * Required columns that some inserts leave out (customer 0 of version 0,
--     the category of version 133, the CSV and order imports) have defaults.
--   * versao exists and is empty, so the first start runs version 0.
--   * fn_total_itens_comissao, fn_percentual_comissao and remove_acentos are
--     created by the upgrade and are not defined here.

BEGIN;

SET LOCAL search_path TO public;

-- ---------------------------------------------------------------------------
-- Tables, in alphabetical order.
-- ---------------------------------------------------------------------------

-- Names of the four table environments (salão, varanda ...), one row per company.
CREATE TABLE ambiente (
    id_empresa integer,
    ambiente1  varchar(50),
    ambiente2  varchar(50),
    ambiente3  varchar(50),
    ambiente4  varchar(50),
    PRIMARY KEY (id_empresa)
);

-- Districts of a company with their delivery fee.
CREATE TABLE bairro (
    bai_001   integer,
    emp_001   integer,
    bai_002   varchar(60),
    bai_003   double precision,
    sit_001   integer,
    usu_001_1 integer,
    usu_001_2 integer,
    usu_001_3 integer,
    dat_001_1 timestamp,
    dat_001_2 timestamp,
    dat_001_3 timestamp,
    PRIMARY KEY (bai_001, emp_001)
);

-- Cash sessions: opening, closing and the amounts counted at the closing.
CREATE TABLE caixa (
    id_caixa                 integer not null,
    id_empresa               integer not null,
    data_abertura            timestamp,
    hora_abertura            time,
    valor_inicial            double precision,
    id_usuario               integer,
    id_situacao              integer,
    periodo_abertura         integer,
    terminal                 varchar(100),
    data_fechamento          timestamp,
    hora_fechamento          time,
    valor_total              double precision,
    periodo_fechamento       integer,
    id_usuario_fechamento    integer,
    valor_informado_dinheiro double precision,
    valor_informado_cartao   double precision,
    valor_informado_debito   double precision,
    valor_informado_cheque   double precision,
    valor_informado_outros   double precision,
    observacao               varchar(200),
    PRIMARY KEY (id_caixa, id_empresa)
);

-- Movements of a cash session (sales, supplies, withdrawals, receipts, payments).
CREATE TABLE caixaitem (
    id_caixa          integer not null,
    id_empresa        integer not null,
    item              integer not null,
    tipo_movimento    varchar(1),
    valor             double precision,
    data              timestamp,
    hora              time,
    observacao        varchar(500),
    id_formapgto      integer,
    id_venda          integer,
    item_encerravenda integer,
    id_encerravenda   integer,
    classificacao     varchar(1),
    antecipado        boolean,
    id_cpagar         integer,
    id_creceber       integer,
    id_usuario        integer,
    PRIMARY KEY (id_caixa, id_empresa, item)
);

-- Product categories.
CREATE TABLE categoria (
    cat_001                     integer not null,
    emp_001                     integer not null,
    cat_002                     varchar(40),
    cat_003                     integer not null default 1,
    sit_001                     integer not null default 4,
    codigo_departamento_balanca integer,
    b_exibir_icone              boolean not null default false,
    arquivo_img                 varchar(200),
    usu_001_1                   integer,
    usu_001_2                   integer,
    usu_001_3                   integer,
    dat_001_1                   timestamp,
    dat_001_2                   timestamp,
    dat_001_3                   timestamp,
    PRIMARY KEY (cat_001, emp_001)
);

-- Postal codes (emptied by every backup).
CREATE TABLE ceps (
    cep_001 integer,
    cep_002 varchar(9),
    cep_003 varchar(125),
    cep_004 varchar(125),
    cid_001 integer,
    PRIMARY KEY (cep_001)
);

-- CEST codes (tax substitution), with the NCM they apply to.
CREATE TABLE cest (
    cest_codigo    varchar(7),
    ncm_codigo     varchar(10),
    cest_descricao varchar(500),
    PRIMARY KEY (cest_codigo)
);

-- CFOP codes (fiscal operation codes).
CREATE TABLE cfop (
    cfop_codigo       varchar(4),
    cfop_descricao    varchar(500),
    cfop_descritivonf varchar(500),
    PRIMARY KEY (cfop_codigo)
);

-- Cities with their IBGE municipality code, shared by all companies.
CREATE TABLE cidades (
    cid_001 integer,
    cid_002 varchar(75),
    cid_003 varchar(10),
    est_001 integer,
    PRIMARY KEY (cid_001)
);

-- Customers, with address, current-account balance, credit limit and loyalty points.
CREATE TABLE clientes (
    cli_001           integer not null,
    emp_001           integer not null,
    cli_002           varchar(80),
    cli_003           varchar(80),
    cli_004           varchar(20),
    cli_005           varchar(30),
    cli_006           varchar(100),
    cli_007           varchar(100),
    cli_008           varchar(20),
    cli_009           varchar(100),
    cli_012           varchar(20),
    cli_013           varchar(20),
    cli_014           varchar(20),
    cli_017           double precision,
    celular1          varchar(20),
    celular2          varchar(20),
    cep_002           varchar(9),
    cep_003           varchar(125),
    cep_004           varchar(125),
    bai_001           integer,
    cid_001           integer,
    cidade_desc       varchar(100),
    uf                varchar(2),
    codigo_fidelidade varchar(100),
    data_nascimento   date,
    usu_001_1         integer,
    usu_001_2         integer,
    dat_001_1         timestamp,
    dat_001_2         timestamp,
    ram_001           integer,
    for_001           integer,
    con_001           integer,
    filiacao_mae      varchar(80),
    filiacao_pai      varchar(80),
    nome_conjuge      varchar(80),
    profissao         varchar(80),
    estado_civil      varchar(20),
    observacao        varchar(500),
    email             varchar(100),
    tipo_pessoa       varchar(1) not null default 'F',
    situacao_ie       varchar(1) not null default 'N',
    sexo              varchar(1) not null default 'N',
    sit_001           integer,
    obs_bloqueio      varchar(200),
    saldo_atual       double precision,
    limite_credito    double precision,
    b_limite_fiado    boolean not null default false,
    pontos_atuais     integer,
    data_consulta_spc date,
    dia_vencimento    integer,
    num_dias_atraso   integer,
    num_dias_aviso    integer,
    taxa_juros        double precision,
    id_situacao_spc   integer,
    PRIMARY KEY (cli_001, emp_001)
);

-- Ingredients used by the technical sheets of the products.
CREATE TABLE composicao (
    id_composicao  integer not null,
    id_empresa     integer not null,
    descricao      varchar(100),
    valor_custo    double precision,
    estoque_minimo double precision,
    id_unidade     integer,
    rendimento     double precision,
    codigo_ref     varchar(50),
    id_setor       integer,
    id_situacao    integer,
    PRIMARY KEY (id_composicao, id_empresa)
);

-- Payment terms (number of instalments, interval, down payment).
CREATE TABLE condicaopagamento (
    id_condicaopagamento integer,
    id_empresa           integer,
    descricao            varchar(100),
    id_situacao          integer,
    numero_parcelas      integer,
    periodicidade        integer,
    periodicidade_inicio integer,
    possui_entrada       boolean,
    PRIMARY KEY (id_condicaopagamento, id_empresa)
);

-- Instalments of a payment term, with the days after the sale.
CREATE TABLE condicaopagamentoparcela (
    id_condicaopagamento integer,
    id_empresa           integer,
    nro_parcela          integer,
    dias_prazo           integer,
    PRIMARY KEY (id_condicaopagamento, id_empresa, nro_parcela)
);

-- Chart of accounts used by payables and receivables.
CREATE TABLE conta (
    id_conta    serial,
    id_empresa  integer,
    descricao   varchar(100),
    b_pagar     boolean,
    b_receber   boolean,
    id_situacao integer,
    PRIMARY KEY (id_conta)
);

-- Bank accounts and their balance.
CREATE TABLE contacorrente (
    id_contacorrente integer,
    id_empresa       integer,
    agencia          varchar(20),
    conta            varchar(20),
    banco            varchar(100),
    saldo            double precision,
    id_situacao      integer,
    observacao       varchar(100),
    PRIMARY KEY (id_contacorrente, id_empresa)
);

-- Payables (accounts to pay), one row per instalment.
CREATE TABLE cpagar (
    id_cpagar               serial,
    id_empresa              integer,
    id_fornecedor           integer not null,
    data                    date,
    id_conta                integer,
    nota                    integer,
    valor_nota              double precision,
    descricao               varchar(150),
    valor                   double precision,
    data_vencimento         date,
    documento               varchar(50),
    especie                 integer,
    parcela_nota            integer,
    id_usuario              integer,
    valor_pago              double precision,
    valor_desconto          double precision,
    valor_acrescimo         double precision,
    id_situacao             integer,
    data_pagamento          timestamp,
    id_usuario_pagamento    integer,
    id_caixa                integer,
    itemcaixaitem           integer,
    id_movimentocc          integer,
    data_cancelamento       timestamp,
    id_usuario_cancelamento integer,
    PRIMARY KEY (id_cpagar)
);

-- Receivables (accounts to receive), one row per instalment.
CREATE TABLE creceber (
    id_creceber             serial,
    id_empresa              integer,
    data                    timestamp,
    id_cliente              integer,
    id_conta                integer,
    id_usuario              integer,
    id_usuario_pagamento    integer,
    id_venda                integer,
    nota                    integer,
    descricao               varchar(150),
    documento               varchar(50),
    especie                 integer,
    parcela_nota            integer,
    valor_nota              double precision,
    valor                   double precision,
    valor_pago              double precision,
    valor_desconto          double precision,
    valor_acrescimo         double precision,
    valor_juros             double precision,
    valor_total             double precision,
    data_vencimento         date,
    data_pagamento          timestamp,
    id_situacao             integer,
    data_cancelamento       timestamp,
    id_usuario_cancelamento integer,
    PRIMARY KEY (id_creceber)
);

-- Partial payments of a receivable.
CREATE TABLE creceber_parcela (
    parcela     integer,
    id_creceber integer,
    id_empresa  integer,
    valor       double precision,
    data        timestamp,
    id_situacao integer,
    id_usuario  integer
);

-- CSOSN codes of the Simples Nacional.
CREATE TABLE csosn_icms (
    cso_codigo    integer,
    cso_descricao varchar(200),
    PRIMARY KEY (cso_codigo)
);

-- COFINS tax situation codes.
CREATE TABLE cst_cofins (
    cof_codigo    integer,
    cof_descricao varchar(200),
    PRIMARY KEY (cof_codigo)
);

-- ICMS tax situation codes (CST, without the origin digit).
CREATE TABLE cst_icms (
    icm_codigo    integer,
    icm_descricao varchar(200),
    PRIMARY KEY (icm_codigo)
);

-- PIS tax situation codes.
CREATE TABLE cst_pis (
    pis_codigo    integer,
    pis_descricao varchar(200),
    PRIMARY KEY (pis_codigo)
);

-- Captions of the product sizes P, M, G, GG and extra, one row per company.
CREATE TABLE desc_tamanho_material (
    id_empresa    integer,
    tamanho_p     varchar(100),
    tamanho_m     varchar(100),
    tamanho_g     varchar(100),
    tamanho_gg    varchar(100),
    tamanho_extra varchar(100),
    PRIMARY KEY (id_empresa)
);

-- Returned quantities of sale items.
CREATE TABLE devolucaoitem (
    id_venda     integer,
    id_empresa   integer,
    id_vendaitem integer,
    data         timestamp,
    quantidade   double precision,
    id_usuario   integer,
    id_caixa     integer
);

-- Companies; company 1 also holds the settings shared by every terminal.
CREATE TABLE empresas (
    emp_001                                         integer not null,
    emp_002                                         varchar(80) not null,
    emp_003                                         varchar(80),
    emp_004                                         varchar(20) not null,
    emp_005                                         varchar(30),
    emp_006                                         varchar(30),
    emp_007                                         varchar(10),
    emp_008                                         varchar(10),
    emp_011                                         bytea,
    emp_012                                         integer,
    emp_013                                         varchar(15),
    emp_014                                         varchar(80),
    cep_002                                         varchar(9),
    cep_003                                         varchar(50),
    cep_004                                         varchar(125),
    cid_001                                         integer,
    crt_codigo                                      integer,
    ramo_atividade                                  integer,
    tempo_espera_delivery                           integer,
    b_pdv_coletivo                                  boolean,
    b_permite_fechamento_caixa_venda_aberta         boolean,
    b_permite_fechamento_caixa_outro_usuario        boolean,
    b_permite_fechamento_caixa_venda_pag_antecipado boolean,
    b_buscar_valores_fechamento_caixa               boolean,
    b_atualiza_custo_material_composicao            boolean,
    b_considera_rendimento_entrada_composicao       boolean,
    config_vende_estoque_negativo                   boolean,
    b_utiliza_margem_preco_prazo                    boolean,
    margem_preco_prazo                              double precision,
    comissao_vendedor                               double precision,
    taxa_juros                                      double precision,
    tipo_calculo_juros                              integer,
    juros_mora_valor                                double precision,
    juros_mora_percent                              double precision,
    b_utiliza_controle_cliente                      boolean,
    b_permite_troco_todas_formas                    boolean,
    taxadeliverypadrao                              double precision,
    numero_nfce                                     integer,
    serie_nfce                                      integer,
    numero_nfe                                      integer,
    serie_nfe                                       integer,
    inserir_custos_impostos_importacao_nfe          boolean,
    id_conta_padrao_cpagar_nfe                      integer,
    aliqfednacionalpadrao                           double precision,
    aliqestadualpadrao                              double precision,
    aliqmunicipalpadrao                             double precision,
    b_utiliza_controle_ambiente                     boolean,
    numero_comanda_inicio                           integer,
    numero_comanda_fim                              integer,
    campo_doc_cliente_cnoturna                      varchar(1),
    usu_001_1                                       integer,
    usu_001_2                                       integer,
    dat_001_1                                       timestamp,
    dat_001_2                                       timestamp,
    PRIMARY KEY (emp_001)
);

-- One row per closing of a sale.
CREATE TABLE encerravenda (
    enc_001       integer not null,
    emp_001       integer not null,
    ven_001       integer,
    cli_001       integer,
    enc_002       timestamp,
    enc_003       double precision,
    for_001       integer,
    sit_001       integer,
    enc_006       double precision,
    enc_007       double precision,
    ven_cpfconsum varchar(20),
    ven_satstatus integer,
    PRIMARY KEY (enc_001, emp_001)
);

-- Payments of a closing, one row per payment method used.
CREATE TABLE encerravendaitem (
    emp_001         integer not null,
    enc_001         integer not null,
    ite_001         integer not null,
    ite_002         timestamp,
    ite_003         double precision,
    ite_004         integer,
    ite_005         double precision,
    id_formapgto    integer,
    troco_dinheiro  double precision,
    sfi_codigo      integer,
    tef_transacao   varchar(100),
    tef_confirmacao varchar(200),
    tef_rede        varchar(100),
    tef_campo_11    varchar(200),
    CONSTRAINT pk_encerravendaitem PRIMARY KEY (emp_001, enc_001, ite_001)
);

-- States (federation units); the id is the IBGE state code.
CREATE TABLE estados (
    est_001 integer,
    est_003 varchar(2),
    pai_001 integer,
    PRIMARY KEY (est_001)
);

-- Payment methods with their fiscal kind (sfi_codigo).
CREATE TABLE formapgto (
    for_001         integer not null,
    emp_001         integer not null,
    for_002         varchar(40) not null,
    sfi_codigo      integer not null,
    bandeira_cartao varchar(1),
    b_fiado         boolean not null default false,
    id_conta        integer,
    prazo           integer,
    b_devolucao     boolean not null default false,
    b_tef           boolean not null default false,
    codigo_ecf      integer not null default 1,
    sit_001         integer not null,
    dat_001_1       timestamp,
    dat_001_2       timestamp,
    usu_001_1       integer,
    usu_001_2       integer,
    PRIMARY KEY (for_001, emp_001)
);

-- Suppliers and carriers.
CREATE TABLE fornecedor (
    id_fornecedor        serial,
    id_empresa           integer not null,
    nome_fantasia        varchar(100) not null,
    razao_social         varchar(100),
    tipo_pessoa          varchar(1) not null,
    cnpj                 varchar(14),
    cpf                  varchar(11),
    inscricao_estadual   varchar(30),
    inscricao_municipal  varchar(30),
    endereco_cep         varchar(9),
    endereco_logradouro  varchar(100),
    endereco_numero      varchar(20),
    endereco_complemento varchar(100),
    endereco_bairro      varchar(100),
    id_cidade            integer,
    endereco_cidade      varchar(100),
    endereco_uf          varchar(2),
    telefone1            varchar(20),
    telefone2            varchar(20),
    celular1             varchar(20),
    celular2             varchar(20),
    nome_contato1        varchar(100),
    nome_contato2        varchar(100),
    email                varchar(100),
    site                 varchar(100),
    banco                varchar(100),
    agencia              varchar(20),
    conta                varchar(20),
    codigo_municipio     varchar(10),
    codigo_ibge          varchar(10),
    cnae                 varchar(20),
    observacoes          text,
    data_cadastro        timestamp not null,
    id_usuario_cadastro  integer not null,
    id_situacao          integer not null,
    PRIMARY KEY (id_fornecedor, id_empresa)
);

-- Approximate tax burden per NCM (IBPT table), rewritten by the IBPT import.
CREATE TABLE ibpt (
    ncm              varchar(8),
    descricao        varchar(255),
    ex               varchar(10),
    tabela           integer,
    aliqfednacional  double precision,
    aliqfedimportado double precision,
    aliqestadual     double precision,
    aliqmunicipal    double precision
);

-- POS printers registered by the companion program.
CREATE TABLE impressora (
    id                integer,
    descricao         varchar(100),
    modelo            integer,
    porta             varchar(200),
    deviceparams      varchar(200),
    colunas           integer,
    espacoentrelinhas integer,
    linhasbuffer      integer,
    linhaspular       integer,
    cortarpapel       integer,
    controleport      integer,
    traduzirtags      integer,
    ignorartags       integer,
    paginadecodigo    integer,
    PRIMARY KEY (id)
);

-- Staging table: customer of an order received from an order channel.
CREATE TABLE integracao_cliente (
    id                               integer,
    id_integracao_pedido             integer,
    id_cliente                       integer,
    name                             varchar(100),
    taxpayeridentificationnumber     varchar(100),
    phone                            varchar(100),
    deliveryaddress_formattedaddress varchar(200),
    deliveryaddress_country          varchar(200),
    deliveryaddress_state            varchar(200),
    deliveryaddress_city             varchar(200),
    deliveryaddress_neighborhood     varchar(200),
    deliveryaddress_streetname       varchar(200),
    deliveryaddress_streetnumber     varchar(200),
    deliveryaddress_postalcode       varchar(200),
    deliveryaddress_reference        varchar(200)
);

-- Staging table: header of an order received from an order channel.
CREATE TABLE integracao_pedido (
    id                         integer,
    id_ifood                   varchar(60),
    origem_pedido              varchar(20),
    reference                  varchar(60),
    shortreference             varchar(60),
    scheduled                  boolean,
    istest                     boolean,
    preparationtimeinseconds   integer,
    createdat                  timestamp,
    preparationstartdatetime   timestamp,
    deliverydatetime           timestamp,
    subtotal                   double precision,
    totalprice                 double precision,
    deliveryfee                double precision,
    deliverymethod_id          varchar(60),
    deliverymethod_mode        varchar(60),
    deliverymethod_deliveredby varchar(60),
    deliverymethod_value       double precision,
    deliverymethod_mintime     integer,
    deliverymethod_maxtime     integer,
    PRIMARY KEY (id)
);

-- Staging table: items of an order received from an order channel.
CREATE TABLE integracao_pedido_item (
    id                   integer,
    id_integracao_pedido integer,
    name                 varchar(200),
    quantity             double precision,
    price                double precision,
    subitemsprice        double precision,
    totalprice           double precision,
    discount             double precision,
    addition             double precision,
    externalcode         varchar(60)
);

-- Staging table: payments of an order received from an order channel.
CREATE TABLE integracao_pedido_pagamento (
    id                   integer,
    id_integracao_pedido integer,
    name                 varchar(60),
    code                 varchar(60),
    value                double precision,
    changefor            double precision,
    prepaid              boolean
);

-- Staging table: sub-items (add-ons) of an item of a received order.
CREATE TABLE integracao_pedido_subitem (
    id                        integer,
    id_integracao_pedido_item integer,
    name                      varchar(200),
    quantity                  double precision,
    price                     double precision,
    totalprice                double precision,
    discount                  double precision,
    addition                  double precision,
    externalcode              varchar(60)
);

-- Products (and the ingredients sold as products), per company.
CREATE TABLE materiais (
    mat_001                     integer not null,
    emp_001                     integer not null,
    mat_002                     varchar(100),
    mat_003                     varchar(100),
    mat_004                     varchar(50),
    uni_001                     integer,
    mat_005                     varchar(100),
    mat_006                     double precision,
    mat_007                     varchar(100),
    mat_008                     double precision,
    mtp_001                     integer,
    mat_009                     integer,
    mat_010                     varchar(100),
    sit_001                     integer,
    mat_011                     varchar(100),
    usu_001_1                   integer,
    usu_001_2                   integer,
    usu_001_3                   integer,
    dat_001_1                   timestamp,
    dat_001_2                   timestamp,
    dat_001_3                   timestamp,
    mat_012                     double precision,
    mat_013                     date,
    mat_014                     double precision,
    mat_015                     double precision,
    mar_001                     integer,
    gar_001                     integer,
    val_001                     integer,
    mat_017                     double precision,
    cat_001                     integer,
    mat_018                     double precision,
    mat_019                     varchar(100),
    mat_020                     double precision,
    mat_021                     integer,
    id_setor                    integer not null,
    id_fornecedor               integer,
    tipo_producao               varchar(1),
    tempo_producao              integer,
    b_peso_balanca              boolean not null default false,
    b_exporta_peso_balanca      boolean not null default false,
    tara_balanca                double precision,
    b_exige_alterar_preco_venda boolean not null default false,
    b_exige_70pc_valor_unit     boolean,
    qtdeatacado                 integer,
    qtdeatacado2                integer,
    valor_tabela2               double precision,
    valor_atacado               double precision,
    b_venda_tamanho             boolean,
    tamanho_padrao              varchar(2),
    valor_tam_p                 double precision,
    valor_tam_m                 double precision,
    valor_tam_g                 double precision,
    valor_tam_gg                double precision,
    valor_tam_extra             double precision,
    dias_validade               integer,
    arquivo_img                 varchar(200),
    descricao_cardapio          varchar(300),
    informacoes_nutricionais    varchar(300),
    ncm                         varchar(10),
    cest                        varchar(7),
    orm_codigo                  integer,
    cst_consumidor              integer,
    cso_codigo                  integer,
    pis_codigo_saida            integer,
    cof_codigo_saida            integer,
    icms                        double precision,
    pis                         double precision,
    cofins                      double precision,
    cfop_consumidor             varchar(4),
    cfop_venda_outra_uf         varchar(4),
    cfop_devolucao              varchar(4),
    cfop_devolucao_outra_uf     varchar(4),
    cfop_garantia               varchar(4),
    cfop_garantia_outra_uf      varchar(4),
    codigo_anp                  varchar(20),
    cfop_revendedor             varchar(4),
    iva                         double precision,
    redbasecalcst               double precision,
    redbasecalcicms             double precision,
    cst_revendedor              integer,
    ipi                         double precision,
    pis_codigo                  integer,
    pis_codigo_entrada          integer,
    cof_codigo_entrada          integer,
    mat_aliqmunicipal           double precision,
    mat_aliqestadual            double precision,
    mat_aliqfederal             double precision,
    -- Upload flags of the companion program, which adds them itself with ADD IF NOT
    -- EXISTS; present here because Kestrova clears them when a product is saved,
    -- also on a database the companion never touched.
    integrado                   boolean DEFAULT false,
    sincronizado                integer DEFAULT 0,
    PRIMARY KEY (mat_001, emp_001)
);

-- Technical sheet: ingredients and quantities of a product.
CREATE TABLE materiais_composicao (
    id_material   integer,
    id_empresa    integer,
    id_composicao integer,
    quantidade    double precision
);

-- Supplier product codes of a product (purchase invoice matching).
CREATE TABLE materiais_fornecedor (
    id_material       integer,
    id_empresa        integer,
    id_fornecedor     integer,
    codigo_fornecedor varchar(60)
);

-- Tables of the restaurant, with reservations.
CREATE TABLE mesa (
    mes_001          integer not null,
    emp_001          integer not null,
    mes_002          varchar(40),
    mes_003          integer,
    sit_001          integer,
    ambiente         integer,
    nome_reserva     varchar(100),
    telefone_reserva varchar(30),
    data_reserva     date,
    hora_reserva     time,
    CONSTRAINT pk_mesa PRIMARY KEY (mes_001, emp_001)
);

-- Movements of the customer current account.
CREATE TABLE movimentocontacliente (
    id_empresa        integer,
    id_cliente        integer,
    id_usuario        integer,
    valor             double precision,
    tipo_movimento    varchar(1),
    observacao        varchar(200),
    data              timestamp,
    id_venda          integer,
    lancamento_manual boolean
);

-- Movements of the bank accounts.
CREATE TABLE movimentocontacorrente (
    id_movimento     serial,
    id_empresa       integer,
    id_contacorrente integer,
    id_cpagar        integer,
    id_creceber      integer,
    valor            double precision,
    tipo_movimento   varchar(1),
    id_usuario       integer,
    observacao       varchar(200),
    data             timestamp,
    PRIMARY KEY (id_movimento)
);

-- Stock movements of products and ingredients.
CREATE TABLE movimentoestoque (
    id_movimento     serial,
    id_empresa       integer,
    id_material      integer,
    quantidade       double precision,
    id_usuario       integer,
    observacao       varchar(200),
    tipo_movimento   varchar(1),
    data             timestamp,
    id_fornecedor    integer,
    valor_venda      double precision,
    valor_custo      double precision,
    id_venda         integer,
    id_vendaitem     integer,
    id_setor         integer,
    id_setor_destino integer,
    PRIMARY KEY (id_movimento)
);

-- Stock movements of ingredients (same layout as movimentoestoque).
CREATE TABLE movimento_estoque_composicao (
    id_movimento     serial,
    id_empresa       integer,
    id_composicao    integer,
    quantidade       double precision,
    id_usuario       integer,
    observacao       varchar(200),
    tipo_movimento   varchar(1),
    data             timestamp,
    id_fornecedor    integer,
    valor_venda      double precision,
    valor_custo      double precision,
    id_venda         integer,
    id_vendaitem     integer,
    id_setor         integer,
    id_setor_destino integer,
    PRIMARY KEY (id_movimento)
);

-- NCM codes (Mercosur common nomenclature).
CREATE TABLE ncm (
    ncm_codigo    varchar(10),
    ncm_descricao varchar(500),
    PRIMARY KEY (ncm_codigo)
);

-- Incoming (purchase) invoices.
CREATE TABLE nota_entrada (
    id_nota_entrada           serial,
    id_empresa                integer,
    id_fornecedor             integer not null,
    id_usuario                integer not null,
    id_situacao               integer not null default 0,
    numero                    integer not null,
    serie                     integer default 1,
    data_emissao              date not null,
    data_entrada              date,
    cfop                      varchar(4) not null,
    valor_produtos            double precision,
    valor_desconto            double precision,
    valor_despesas            double precision,
    valor_ipi                 double precision,
    valor_pis                 double precision,
    valor_cofins              double precision,
    valor_base_icms           double precision,
    valor_icms                double precision,
    valor_base_icms_sub       double precision,
    valor_icms_sub            double precision,
    valor_icms_retido         double precision,
    valor_frete               double precision,
    valor_seguro              double precision,
    valor_total               double precision,
    chave_autorizacao         varchar(100),
    info_complementar         text,
    numero_fatura             varchar(50),
    tipo_pagamento            integer not null default 0,
    id_transportador          integer,
    transp_modalidade         integer not null default 1,
    transp_numero_volumes     varchar(50),
    transp_quantidade_volumes integer default 1,
    transp_especie            varchar(50),
    transp_marca              varchar(50),
    transp_peso_liquido       double precision,
    transp_peso_bruto         double precision,
    transp_placa_numero       varchar(8),
    transp_placa_uf           varchar(2),
    transp_rntc               varchar(20),
    PRIMARY KEY (id_nota_entrada)
);

-- Documents referred to by an incoming invoice.
CREATE TABLE nota_entrada_doc_referenciado (
    id_nota_entrada  integer,
    id_empresa       integer,
    item             integer,
    tipo_doc         varchar(3) not null,
    chave_nfe        varchar(100),
    numero_ecf       integer,
    numero_cupom_ecf integer,
    id_situacao      integer not null,
    PRIMARY KEY (id_nota_entrada, item)
);

-- Instalments of an incoming invoice.
CREATE TABLE nota_entrada_duplicata (
    id_nota_entrada  integer,
    id_empresa       integer,
    item             integer,
    numero_duplicata varchar(50) not null,
    data_vencimento  date not null,
    valor            double precision not null,
    id_situacao      integer not null,
    PRIMARY KEY (id_nota_entrada, item)
);

-- Items of an incoming invoice.
CREATE TABLE nota_entrada_item (
    id_nota_entrada       integer,
    id_empresa            integer,
    item                  integer,
    tipo_item             varchar(1) default 'M',
    id_material           integer,
    id_composicao         integer,
    descricao_fornecedor  varchar(200) not null,
    codigo_fornecedor     varchar(60),
    codigo_ean            varchar(60),
    complemento_descricao varchar(200),
    unidade               varchar(3) not null,
    ncm                   varchar(10),
    serial                varchar(100),
    numeracao             varchar(100),
    cst                   integer,
    csosn                 integer,
    cst_pis               integer,
    cst_cofins            integer,
    cest                  varchar(7),
    cfop                  varchar(4),
    quantidade            double precision default 1,
    valor_unitario        double precision,
    valor_desconto        double precision default 0,
    valor_despesas        double precision default 0,
    valor_total           double precision,
    valor_frete           double precision,
    valor_seguro          double precision,
    peso_unitario_liquido double precision default 0,
    peso_unitario_bruto   double precision default 0,
    icms_aliq             double precision,
    icms_aliq_reducao     double precision,
    valor_base_icms       double precision,
    valor_icms            double precision,
    icms_aliq_sub         double precision,
    mvast                 double precision,
    valor_base_icms_sub   double precision,
    valor_icms_sub        double precision,
    valor_icms_isento     double precision,
    valor_icms_nao_trib   double precision,
    tipo_ipi              integer default 0,
    ipi_aliq              double precision,
    valor_base_ipi        double precision,
    valor_ipi             double precision,
    pis_aliq              double precision,
    cofins_aliq           double precision,
    valor_base_pis_cofins double precision,
    valor_pis             double precision,
    valor_cofins          double precision,
    margem                double precision,
    valor_venda           double precision,
    id_situacao           integer not null,
    PRIMARY KEY (id_nota_entrada, item)
);

-- Outgoing NF-e (model 55).
CREATE TABLE nota_saida (
    id_nota_saida             serial,
    id_empresa                integer not null,
    id_cliente                integer not null,
    id_usuario                integer not null,
    id_situacao               integer not null default 0,
    numero                    integer not null,
    modelo_especie            integer not null,
    data_emissao              date,
    data_saida                date,
    cfop                      varchar(4) not null,
    serie                     integer default 1,
    valor_icms                double precision default 0,
    valor_base_icms           double precision default 0,
    valor_icms_sub            double precision default 0,
    valor_base_icms_sub       double precision default 0,
    valor_ipi                 double precision default 0,
    valor_despesas            double precision default 0,
    valor_desconto            double precision default 0,
    valor_produtos            double precision default 0,
    valor_pis                 double precision default 0,
    valor_cofins              double precision default 0,
    valor_icms_retido         double precision default 0,
    valor_frete               double precision default 0,
    valor_seguro              double precision default 0,
    valor_total               double precision default 0,
    chave_autorizacao         varchar(100),
    chave_nf_devolvida        varchar(100),
    finalidade                integer not null default 0,
    info_complementar         text,
    numero_fatura             varchar(50),
    tipo_pagamento            integer not null default 0,
    carta_correcao            text,
    carta_correcao_sequencial integer,
    id_transportador          integer,
    transp_numero_volumes     varchar(50),
    transp_quantidade_volumes integer default 1,
    transp_especie            varchar(50),
    transp_marca              varchar(50),
    transp_peso_liquido       double precision,
    transp_peso_bruto         double precision,
    transp_modalidade         integer not null default 1,
    transp_placa_numero       varchar(8),
    transp_placa_uf           varchar(2),
    transp_rntc               varchar(20),
    ind_pres                  integer,
    ind_pag                   integer,
    tipo_consumidor           varchar(3),
    chave_cancelamento        varchar(100),
    data_cancelamento         date,
    id_orcamento              integer,
    PRIMARY KEY (id_nota_saida)
);

-- Documents referred to by an outgoing NF-e.
CREATE TABLE nota_saida_doc_referenciado (
    id_nota_saida    integer not null,
    id_empresa       integer not null,
    item             integer not null,
    tipo_doc         varchar(3) not null,
    chave_nfe        varchar(100),
    numero_ecf       integer,
    numero_cupom_ecf integer,
    id_situacao      integer not null,
    PRIMARY KEY (id_nota_saida, item)
);

-- Instalments of an outgoing NF-e.
CREATE TABLE nota_saida_duplicata (
    id_nota_saida    integer not null,
    id_empresa       integer not null,
    item             integer not null,
    numero_duplicata varchar(50) not null,
    valor            double precision not null,
    data_vencimento  date not null,
    id_situacao      integer not null,
    PRIMARY KEY (id_nota_saida, item)
);

-- Items of an outgoing NF-e.
CREATE TABLE nota_saida_item (
    id_nota_saida         integer not null,
    id_empresa            integer not null,
    item                  integer not null,
    id_material           integer not null,
    cst                   integer not null,
    cfop                  varchar(4),
    quantidade            double precision not null default 1,
    valor_unitario        double precision not null default 0,
    valor_total           double precision not null default 0,
    valor_frete           double precision not null default 0,
    valor_seguro          double precision not null default 0,
    valor_despesas        double precision not null default 0,
    valor_desconto        double precision not null default 0,
    b_icms_retido         boolean default false,
    icms_aliq             double precision not null default 0,
    icms_aliq_reducao     double precision not null default 0,
    valor_base_icms       double precision not null default 0,
    valor_icms            double precision not null default 0,
    icms_aliq_sub         double precision not null default 0,
    mvast                 double precision not null default 0,
    valor_base_icms_sub   double precision not null default 0,
    valor_icms_sub        double precision not null default 0,
    valor_icms_isento     double precision not null default 0,
    valor_icms_nao_trib   double precision not null default 0,
    tipo_ipi              integer not null default 0,
    ipi_aliq              double precision not null default 0,
    valor_base_ipi        double precision not null default 0,
    valor_ipi             double precision not null default 0,
    valor_base_pis_cofins double precision not null default 0,
    pis_aliq              double precision not null default 0,
    cofins_aliq           double precision not null default 0,
    valor_pis             double precision default 0,
    valor_cofins          double precision default 0,
    cst_pis               integer not null,
    cst_cofins            integer not null,
    csosn                 integer not null,
    cest                  varchar(7),
    ncm                   varchar(10) not null,
    unidade               varchar(3) not null,
    codigo_anp            varchar(20),
    serial                varchar(100),
    numeracao             varchar(100),
    complemento_descricao varchar(200),
    peso_unitario_liquido double precision not null default 0,
    peso_unitario_bruto   double precision not null default 0,
    id_situacao           integer not null,
    efetuar_calculos      boolean not null default true,
    PRIMARY KEY (id_nota_saida, item)
);

-- Add-ons of the older add-on model (extra cheese, no onions ...).
CREATE TABLE opcional (
    id_opcional serial,
    descricao   varchar(100),
    valor       double precision,
    id_empresa  integer not null,
    id_situacao integer,
    PRIMARY KEY (id_opcional)
);

-- Older-model link of an add-on to a product (the name is spelled this way).
CREATE TABLE opicional_produto (
    cod      integer default nextval('opcional_id_opcional_seq'),
    produto  integer,
    opcional integer,
    rodizio  integer,
    empresa  integer
);

-- Quotes.
CREATE TABLE orcamento (
    id_orcamento    serial,
    id_empresa      integer not null,
    id_cliente      integer not null,
    data            timestamp not null default now(),
    id_usuario      integer not null,
    valor_total     double precision not null default 0,
    valor_desconto  double precision not null default 0,
    valor_acrescimo double precision not null default 0,
    observacao      text,
    nome_retirada   varchar(100),
    id_situacao     integer not null default 0,
    parcelas        integer default 1,
    id_formapgto    integer,
    data_validade   date,
    tipo_fechamento varchar(1) default 'P',
    PRIMARY KEY (id_orcamento)
);

-- Lines of a quote.
CREATE TABLE orcamento_item (
    id_orcamento    integer not null,
    item            integer not null,
    id_empresa      integer not null,
    id_material     integer not null,
    quantidade      double precision not null,
    valor_unitario  double precision not null,
    valor_total     double precision not null,
    valor_desconto  double precision not null,
    valor_acrescimo double precision not null
);

-- Origin codes of the goods (first digit of the ICMS CST).
CREATE TABLE origem_mercadoria (
    orm_codigo    integer,
    orm_descricao varchar(200),
    PRIMARY KEY (orm_codigo)
);

-- Countries; the id is the BACEN country code (1058 Brasil).
CREATE TABLE paises (
    pai_001 integer,
    pai_002 varchar(40),
    PRIMARY KEY (pai_001)
);

-- Category promotions: percent discount by weekday and sale type.
CREATE TABLE promocao (
    id_promocao   serial,
    id_empresa    integer not null,
    id_categoria  integer not null,
    id_situacao   integer not null,
    descricao     varchar(100) not null,
    desconto      double precision not null default 0,
    dia_seg       boolean not null default false,
    dia_ter       boolean not null default false,
    dia_qua       boolean not null default false,
    dia_qui       boolean not null default false,
    dia_sex       boolean not null default false,
    dia_sab       boolean not null default false,
    dia_dom       boolean not null default false,
    tipo_mesa     boolean not null default false,
    tipo_delivery boolean not null default false,
    tipo_comanda  boolean not null default false,
    tipo_balcao   boolean not null default false,
    tipo_pdv      boolean not null default false,
    observacao    text,
    PRIMARY KEY (id_promocao, id_empresa)
);

-- Tax regimes of the issuer (CRT).
CREATE TABLE regime_tributario (
    crt_codigo    integer,
    crt_descricao varchar(100)
);

-- Stock sectors; sector 1 is the default of new products.
CREATE TABLE setor_estoque (
    id_setor    integer not null,
    id_empresa  integer not null,
    descricao   varchar(50),
    id_situacao integer,
    PRIMARY KEY (id_setor, id_empresa)
);

-- Stock of an ingredient in a stock sector.
CREATE TABLE setor_estoque_composicao (
    id_composicao integer,
    id_setor      integer,
    id_empresa    integer,
    quantidade    double precision
);

-- Stock of a product in a stock sector (sector 0: stock moved without a sector).
CREATE TABLE setor_estoque_material (
    id_material integer,
    id_setor    integer,
    id_empresa  integer,
    quantidade  double precision
);

-- Change handed to a waiter or courier.
CREATE TABLE trocogarcom (
    id_caixa   integer,
    id_empresa integer,
    id_usuario integer,
    id_venda   integer,
    valor      double precision
);

-- Units of measure.
CREATE TABLE unidades (
    uni_001   integer not null,
    emp_001   integer not null,
    uni_002   varchar(15),
    uni_003   varchar(3),
    sit_001   integer,
    usu_001_1 integer,
    usu_001_2 integer,
    usu_001_3 integer,
    dat_001_1 timestamp,
    dat_001_2 timestamp,
    dat_001_3 timestamp,
    PRIMARY KEY (uni_001, emp_001)
);

-- Users, with their roles and rights (more rights come with the schema upgrade).
CREATE TABLE usuarios (
    usu_001                               integer not null,
    usu_002                               varchar(30) not null,
    usu_003                               varchar(30),
    usu_004                               varchar(200),
    usu_005                               bytea,
    sit_001                               integer,
    usu_001_1                             integer,
    usu_001_2                             integer,
    usu_001_3                             integer,
    dat_001_1                             timestamp,
    dat_001_2                             timestamp,
    dat_001_3                             timestamp,
    b_funcao_garcom                       boolean,
    b_funcao_vendedor                     boolean,
    b_funcao_entregador                   boolean,
    b_cancelamento_delivery               boolean,
    b_cancelamento_balcao                 boolean,
    b_cancelamento_pdv                    boolean,
    b_acesso_caixa                        boolean,
    b_acesso_mov_caixa                    boolean,
    b_acesso_abertura_caixa               boolean,
    b_acesso_venda_mesa                   boolean,
    b_acesso_venda_balcao                 boolean,
    b_acesso_venda_delivery               boolean,
    b_acesso_venda_pdv                    boolean,
    b_alteracao_precou_venda              boolean,
    b_libera_venda_conta_atraso           boolean,
    b_acesso_produtos                     boolean,
    b_acesso_clientes                     boolean,
    b_acesso_usuarios                     boolean,
    b_acesso_cpagar_creceber              boolean,
    b_acesso_nfe                          boolean,
    b_alteracao_estoque                   boolean,
    b_cancelamento_mesa                   boolean,
    b_transferencia_mesa                  boolean,
    b_acesso_venda_touch                  boolean,
    b_acesso_venda_comanda                boolean,
    b_acesso_configuracao                 boolean,
    b_reabrir_mesa_comanda                boolean,
    b_acesso_devolucao                    boolean,
    b_acesso_promocao                     boolean,
    b_permite_transferencia_item          boolean,
    b_permite_fechamento_mesa_comanda     boolean,
    b_permite_prefechamento_mesa_comanda  boolean,
    b_permite_pag_antecipado_mesa_comanda boolean,
    b_permite_juntar_mesa_comanda         boolean,
    b_permite_acesso_orcamento            boolean,
    b_permite_quantidade_mesa_comanda     boolean,
    b_permite_desconto_item_mesa_comanda  boolean,
    b_acesso_venda_cnoturna               boolean,
    b_permite_transferencia_estoque       boolean,
    PRIMARY KEY (usu_001)
);

-- Sale header of every sale type (checkout, counter, table, order slip, delivery).
CREATE TABLE venda (
    ven_001                       integer not null,
    emp_001                       integer not null,
    ven_002                       integer,
    ven_004                       timestamp,
    ven_007                       double precision,
    ven_008                       double precision,
    ven_009                       double precision,
    ven_015                       integer,
    ven_023                       varchar(1),
    ven_024                       varchar(1),
    ven_025                       integer,
    ven_026                       integer,
    ven_027                       varchar(500),
    ven_029                       integer,
    ven_031                       double precision,
    ven_033                       varchar(20),
    ven_034                       varchar(100),
    ven_036                       varchar(20),
    ven_037                       timestamp,
    ven_038                       varchar(50),
    sit_001                       integer,
    cli_001                       integer,
    usu_001_1                     integer,
    usu_001_2                     integer,
    usu_001_3                     integer,
    dat_001_1                     timestamp,
    dat_001_2                     timestamp,
    dat_001_3                     timestamp,
    id_caixa_abertura             integer,
    terminal_abertura             varchar(100),
    cpf_cliente                   varchar(20),
    nome_cliente                  varchar(100),
    nome_comanda                  varchar(100),
    nro_pessoas                   integer,
    nro_couvert_m                 integer,
    nro_couvert_f                 integer,
    valor_couvert_m               double precision,
    valor_couvert_f               double precision,
    id_garcom_abertura            integer,
    b_taxa_entrega                boolean,
    data_agendamento              date,
    hora_agendamento              time,
    id_vendedor                   integer,
    id_orcamento                  integer,
    numero_cupom                  integer,
    tipofiscal                    varchar(10),
    nfce_contingencia             boolean,
    nfce_contingencia_enviada     boolean,
    pdv_codigo                    integer,
    crt_codigo                    integer,
    id_entregador                 integer,
    data_saida                    timestamp,
    data_entrega                  timestamp,
    situacao_entrega              integer,
    imprimir_prefechamento_mobile boolean,
    CONSTRAINT pk_venda PRIMARY KEY (emp_001, ven_001)
);

-- Sale items.
CREATE TABLE vendaitem (
    ven_001                    integer not null,
    emp_001                    integer not null,
    ite_001                    integer not null,
    mat_001                    integer,
    ite_002                    double precision,
    ite_003                    double precision,
    ite_005                    double precision,
    ite_006                    varchar(200),
    ite_008                    varchar(1),
    ite_011                    varchar(1),
    ite_012                    varchar(1),
    ite_013                    integer,
    sit_001                    integer,
    gar_001                    integer,
    quantidade_impressao       double precision,
    item_fracionado            integer,
    b_venda_tamanho            boolean,
    tamanho                    varchar(2),
    desconto                   double precision,
    acrescimo                  double precision,
    b_70pc_valor_unit          boolean,
    numero_pedido              integer,
    b_entregue                 boolean,
    b_producao                 boolean,
    data_hora_lancamento       timestamp,
    justificativa_cancelamento varchar(400),
    id_usuario_cancelamento    integer,
    orm_codigo                 integer,
    cst_consumidor             integer,
    cso_codigo                 integer,
    icms_perc                  double precision,
    icms_valor                 double precision,
    pis_codigo_saida           integer,
    pis_perc                   double precision,
    pis_valor                  double precision,
    cof_codigo_saida           integer,
    cofins_perc                double precision,
    cofins_valor               double precision,
    mod_codigo                 integer,
    cfop_consumidor            varchar(4),
    redbasecalcicms            double precision,
    redbasecalcst              double precision,
    CONSTRAINT pk_vendaitem PRIMARY KEY (ven_001, emp_001, ite_001)
);

-- Add-ons chosen for a sale item.
CREATE TABLE vendaitemopcional (
    id_venda     integer,
    id_empresa   integer,
    id_vendaitem integer,
    id_opcional  integer
);

-- Advance, partial and online payments of an open sale.
CREATE TABLE venda_pag_antecipado (
    id_venda_pag_antecipado serial,
    id_venda                integer,
    id_empresa              integer,
    id_formapgto            integer,
    valor                   double precision,
    observacao              varchar(1000),
    id_caixa                integer,
    id_caixaitem            integer,
    id_usuario              integer,
    data_hora               timestamp default now(),
    id_situacao             integer default 4,
    PRIMARY KEY (id_venda_pag_antecipado)
);

-- Applied schema versions; the schema upgrade reads max(versao_bd) before anything else.
CREATE TABLE versao (
    versao_bd integer,
    data      timestamp
);

-- ---------------------------------------------------------------------------
-- Database functions called by the programs.
-- ---------------------------------------------------------------------------

-- Text of a row status code (sit_001 / id_situacao), shown as "Status".
-- Unknown codes and NULL give an empty text.
CREATE OR REPLACE FUNCTION fn_situacoes(integer)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CAST(CASE $1
        WHEN 0  THEN 'ABERTO'
        WHEN 1  THEN 'FECHADO'
        WHEN 2  THEN 'CANCELADO'
        WHEN 3  THEN 'INATIVO'
        WHEN 4  THEN 'ATIVO'
        WHEN 5  THEN 'BLOQUEADO'
        WHEN 6  THEN 'EM TRÂNSITO'
        WHEN 7  THEN 'PAGO'
        WHEN 8  THEN 'EM PRODUÇÃO'
        WHEN 9  THEN 'EXCLUÍDO'
        WHEN 11 THEN 'AUTORIZADO'
        WHEN 15 THEN 'AGUARDANDO LIBERAÇÃO'
        WHEN 19 THEN 'AGENDADO'
        WHEN 21 THEN 'PRÉ-FECHAMENTO'
        ELSE ''
    END AS varchar)
$$;

-- Total of the active items of a sale: the sum of vendaitem.ite_005 (NULL as 0)
-- of that sale and company. Active means sit_001 not in (0, 1, 2, 3), read the
-- way SQL reads it everywhere else in the system (and in fn_total_itens_comissao):
-- an item whose sit_001 is NULL is not active and does not count. Items are
-- always written with a state (4 active), so this only matters for damaged rows.
-- A sale without active items gives 0, never NULL.
CREATE OR REPLACE FUNCTION fn_total_itens_venda(p_id_venda integer, p_id_empresa integer)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
    SELECT COALESCE(SUM(COALESCE(CAST(vi.ite_005 AS numeric), 0)), 0)
      FROM vendaitem vi
     WHERE vi.ven_001 = p_id_venda
       AND vi.emp_001 = p_id_empresa
       AND vi.sit_001 NOT IN (0, 1, 2, 3)
$$;

-- Recomputes and stores the total of a sale after its items changed:
-- venda.ven_009 := fn_total_itens_venda. The discount, the service charge and
-- the delivery fee stay in their own columns until the closing writes the final
-- ven_009. Returns the stored total (the callers ignore it).
CREATE OR REPLACE FUNCTION fn_calcula_total_venda(p_id_venda integer, p_id_empresa integer)
RETURNS numeric
LANGUAGE plpgsql VOLATILE
AS $$
DECLARE
    v_total numeric;
BEGIN
    v_total := fn_total_itens_venda(p_id_venda, p_id_empresa);
    UPDATE venda
       SET ven_009 = v_total
     WHERE ven_001 = p_id_venda
       AND emp_001 = p_id_empresa;
    RETURN v_total;
END;
$$;

-- Current balance of a cash session: the movements in ('E') minus the movements
-- out ('S') of that session and company; 0 when there are none. The opening
-- amount is itself the first movement of the session, so caixa.valor_inicial is
-- not added again.
CREATE OR REPLACE FUNCTION fn_saldo_caixa(p_id_caixa integer, p_id_empresa integer)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
    SELECT COALESCE(SUM(CASE ci.tipo_movimento
                            WHEN 'E' THEN CAST(ci.valor AS numeric)
                            WHEN 'S' THEN -CAST(ci.valor AS numeric)
                            ELSE 0
                        END), 0)
      FROM caixaitem ci
     WHERE ci.id_caixa = p_id_caixa
       AND ci.id_empresa = p_id_empresa
$$;

-- Name of the weekday of a date, in upper case without accents; NULL for NULL.
CREATE OR REPLACE FUNCTION fn_nome_dia_semana(date)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CAST(CASE EXTRACT(DOW FROM $1)
        WHEN 0 THEN 'DOMINGO'
        WHEN 1 THEN 'SEGUNDA-FEIRA'
        WHEN 2 THEN 'TERCA-FEIRA'
        WHEN 3 THEN 'QUARTA-FEIRA'
        WHEN 4 THEN 'QUINTA-FEIRA'
        WHEN 5 THEN 'SEXTA-FEIRA'
        WHEN 6 THEN 'SABADO'
    END AS varchar)
$$;

COMMIT;
