-- Kestrova: rows of a new installation's database.
--
-- Runs once, right after base_schema.sql, on an empty database (every test
-- template and every new installation). Plain inserts: it is not meant to run
-- twice. The schema upgrade that runs at the first start adds its own rows on
-- top (customer 0, the payment methods 'SALDO DEVOLUCAO' and 'NAO IDENTIFICADA',
-- the chart of accounts, the category 'DESCONHECIDO', the administrator's
-- password ...).

BEGIN;

SET LOCAL search_path TO public;

-- ---------------------------------------------------------------------------
-- Location: countries (BACEN codes), states (IBGE codes), cities (IBGE codes).
-- ---------------------------------------------------------------------------

INSERT INTO paises (pai_001, pai_002) VALUES
    (1058, 'BRASIL'),
    (639,  'ARGENTINA'),
    (5860, 'PARAGUAI'),
    (8451, 'URUGUAI'),
    (6076, 'PORTUGAL'),
    (2496, 'ESTADOS UNIDOS');

INSERT INTO estados (est_001, est_003, pai_001) VALUES
    (11, 'RO', 1058), (12, 'AC', 1058), (13, 'AM', 1058), (14, 'RR', 1058),
    (15, 'PA', 1058), (16, 'AP', 1058), (17, 'TO', 1058), (21, 'MA', 1058),
    (22, 'PI', 1058), (23, 'CE', 1058), (24, 'RN', 1058), (25, 'PB', 1058),
    (26, 'PE', 1058), (27, 'AL', 1058), (28, 'SE', 1058), (29, 'BA', 1058),
    (31, 'MG', 1058), (32, 'ES', 1058), (33, 'RJ', 1058), (35, 'SP', 1058),
    (41, 'PR', 1058), (42, 'SC', 1058), (43, 'RS', 1058), (50, 'MS', 1058),
    (51, 'MT', 1058), (52, 'GO', 1058), (53, 'DF', 1058);

INSERT INTO cidades (cid_001, cid_002, cid_003, est_001) VALUES
    (1, 'SÃO PAULO',      '3550308', 35),
    (2, 'CAMPINAS',       '3509502', 35),
    (3, 'SANTOS',         '3548500', 35),
    (4, 'GUARULHOS',      '3518800', 35),
    (5, 'RIO DE JANEIRO', '3304557', 33),
    (6, 'BELO HORIZONTE', '3106200', 31),
    (7, 'CURITIBA',       '4106902', 41),
    (8, 'PORTO ALEGRE',   '4314902', 43);

-- ---------------------------------------------------------------------------
-- Fiscal reference tables.
-- ---------------------------------------------------------------------------

INSERT INTO regime_tributario (crt_codigo, crt_descricao) VALUES
    (1, 'SIMPLES NACIONAL'),
    (2, 'SIMPLES NACIONAL - EXCESSO DE SUBLIMITE DE RECEITA BRUTA'),
    (3, 'REGIME NORMAL'),
    (4, 'SIMPLES NACIONAL - MICROEMPREENDEDOR INDIVIDUAL (MEI)');

INSERT INTO origem_mercadoria (orm_codigo, orm_descricao) VALUES
    (0, 'NACIONAL, EXCETO AS INDICADAS NOS CÓDIGOS 3, 4, 5 E 8'),
    (1, 'ESTRANGEIRA - IMPORTAÇÃO DIRETA, EXCETO A INDICADA NO CÓDIGO 6'),
    (2, 'ESTRANGEIRA - ADQUIRIDA NO MERCADO INTERNO, EXCETO A INDICADA NO CÓDIGO 7'),
    (3, 'NACIONAL, CONTEÚDO DE IMPORTAÇÃO SUPERIOR A 40% E INFERIOR OU IGUAL A 70%'),
    (4, 'NACIONAL, PRODUZIDA CONFORME OS PROCESSOS PRODUTIVOS BÁSICOS'),
    (5, 'NACIONAL, CONTEÚDO DE IMPORTAÇÃO INFERIOR OU IGUAL A 40%'),
    (6, 'ESTRANGEIRA - IMPORTAÇÃO DIRETA, SEM SIMILAR NACIONAL, CONSTANTE EM LISTA DA CAMEX'),
    (7, 'ESTRANGEIRA - ADQUIRIDA NO MERCADO INTERNO, SEM SIMILAR NACIONAL, CONSTANTE EM LISTA DA CAMEX'),
    (8, 'NACIONAL, CONTEÚDO DE IMPORTAÇÃO SUPERIOR A 70%');

INSERT INTO cst_icms (icm_codigo, icm_descricao) VALUES
    (0,  'TRIBUTADA INTEGRALMENTE'),
    (10, 'TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA'),
    (20, 'COM REDUÇÃO DE BASE DE CÁLCULO'),
    (30, 'ISENTA OU NÃO TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA'),
    (40, 'ISENTA'),
    (41, 'NÃO TRIBUTADA'),
    (50, 'SUSPENSÃO'),
    (51, 'DIFERIMENTO'),
    (60, 'ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA'),
    (70, 'COM REDUÇÃO DE BASE DE CÁLCULO E COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA'),
    (90, 'OUTRAS');

INSERT INTO csosn_icms (cso_codigo, cso_descricao) VALUES
    (101, 'TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO'),
    (102, 'TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO'),
    (103, 'ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA'),
    (201, 'TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA'),
    (202, 'TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA'),
    (203, 'ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA'),
    (300, 'IMUNE'),
    (400, 'NÃO TRIBUTADA PELO SIMPLES NACIONAL'),
    (500, 'ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA (SUBSTITUÍDO) OU POR ANTECIPAÇÃO'),
    (900, 'OUTROS');

INSERT INTO cst_pis (pis_codigo, pis_descricao) VALUES
    (1,  'OPERAÇÃO TRIBUTÁVEL COM ALÍQUOTA BÁSICA'),
    (2,  'OPERAÇÃO TRIBUTÁVEL COM ALÍQUOTA DIFERENCIADA'),
    (4,  'OPERAÇÃO TRIBUTÁVEL MONOFÁSICA - REVENDA A ALÍQUOTA ZERO'),
    (6,  'OPERAÇÃO TRIBUTÁVEL A ALÍQUOTA ZERO'),
    (7,  'OPERAÇÃO ISENTA DA CONTRIBUIÇÃO'),
    (8,  'OPERAÇÃO SEM INCIDÊNCIA DA CONTRIBUIÇÃO'),
    (9,  'OPERAÇÃO COM SUSPENSÃO DA CONTRIBUIÇÃO'),
    (49, 'OUTRAS OPERAÇÕES DE SAÍDA'),
    (50, 'OPERAÇÃO COM DIREITO A CRÉDITO - VINCULADA EXCLUSIVAMENTE A RECEITA TRIBUTADA NO MERCADO INTERNO'),
    (70, 'OPERAÇÃO DE AQUISIÇÃO SEM DIREITO A CRÉDITO'),
    (98, 'OUTRAS OPERAÇÕES DE ENTRADA'),
    (99, 'OUTRAS OPERAÇÕES');

INSERT INTO cst_cofins (cof_codigo, cof_descricao) VALUES
    (1,  'OPERAÇÃO TRIBUTÁVEL COM ALÍQUOTA BÁSICA'),
    (2,  'OPERAÇÃO TRIBUTÁVEL COM ALÍQUOTA DIFERENCIADA'),
    (4,  'OPERAÇÃO TRIBUTÁVEL MONOFÁSICA - REVENDA A ALÍQUOTA ZERO'),
    (6,  'OPERAÇÃO TRIBUTÁVEL A ALÍQUOTA ZERO'),
    (7,  'OPERAÇÃO ISENTA DA CONTRIBUIÇÃO'),
    (8,  'OPERAÇÃO SEM INCIDÊNCIA DA CONTRIBUIÇÃO'),
    (9,  'OPERAÇÃO COM SUSPENSÃO DA CONTRIBUIÇÃO'),
    (49, 'OUTRAS OPERAÇÕES DE SAÍDA'),
    (50, 'OPERAÇÃO COM DIREITO A CRÉDITO - VINCULADA EXCLUSIVAMENTE A RECEITA TRIBUTADA NO MERCADO INTERNO'),
    (70, 'OPERAÇÃO DE AQUISIÇÃO SEM DIREITO A CRÉDITO'),
    (98, 'OUTRAS OPERAÇÕES DE ENTRADA'),
    (99, 'OUTRAS OPERAÇÕES');

INSERT INTO cfop (cfop_codigo, cfop_descricao, cfop_descritivonf) VALUES
    ('1102', 'COMPRA PARA COMERCIALIZAÇÃO', 'COMPRA PARA COMERCIALIZAÇÃO'),
    ('1202', 'DEVOLUÇÃO DE VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS', 'DEVOLUÇÃO DE VENDA'),
    ('1403', 'COMPRA PARA COMERCIALIZAÇÃO EM OPERAÇÃO COM MERCADORIA SUJEITA AO REGIME DE SUBSTITUIÇÃO TRIBUTÁRIA', 'COMPRA PARA COMERCIALIZAÇÃO'),
    ('2102', 'COMPRA PARA COMERCIALIZAÇÃO', 'COMPRA PARA COMERCIALIZAÇÃO'),
    ('5101', 'VENDA DE PRODUÇÃO DO ESTABELECIMENTO', 'VENDA DE PRODUÇÃO DO ESTABELECIMENTO'),
    ('5102', 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS', 'VENDA DE MERCADORIA'),
    ('5202', 'DEVOLUÇÃO DE COMPRA PARA COMERCIALIZAÇÃO', 'DEVOLUÇÃO DE COMPRA'),
    ('5405', 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS EM OPERAÇÃO COM MERCADORIA SUJEITA AO REGIME DE SUBSTITUIÇÃO TRIBUTÁRIA, NA CONDIÇÃO DE CONTRIBUINTE SUBSTITUÍDO', 'VENDA DE MERCADORIA'),
    ('5411', 'DEVOLUÇÃO DE COMPRA PARA COMERCIALIZAÇÃO EM OPERAÇÃO COM MERCADORIA SUJEITA AO REGIME DE SUBSTITUIÇÃO TRIBUTÁRIA', 'DEVOLUÇÃO DE COMPRA'),
    ('5929', 'LANÇAMENTO EFETUADO EM DECORRÊNCIA DE EMISSÃO DE DOCUMENTO FISCAL RELATIVO A OPERAÇÃO OU PRESTAÇÃO TAMBÉM REGISTRADA EM EQUIPAMENTO EMISSOR DE CUPOM FISCAL - ECF', 'VENDA REGISTRADA EM CUPOM FISCAL'),
    ('5949', 'OUTRA SAÍDA DE MERCADORIA OU PRESTAÇÃO DE SERVIÇO NÃO ESPECIFICADO', 'OUTRAS SAÍDAS'),
    ('6102', 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS', 'VENDA DE MERCADORIA'),
    ('6108', 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS, DESTINADA A NÃO CONTRIBUINTE', 'VENDA DE MERCADORIA');

INSERT INTO ncm (ncm_codigo, ncm_descricao) VALUES
    ('21069090', 'OUTRAS PREPARAÇÕES ALIMENTÍCIAS NÃO ESPECIFICADAS NEM COMPREENDIDAS NOUTRAS POSIÇÕES'),
    ('19059090', 'OUTROS PRODUTOS DE PADARIA, PASTELARIA OU DA INDÚSTRIA DE BOLACHAS E BISCOITOS'),
    ('21050010', 'SORVETES, MESMO QUE CONTENHAM CACAU'),
    ('22011000', 'ÁGUAS MINERAIS E ÁGUAS GASEIFICADAS'),
    ('22021000', 'ÁGUAS, INCLUÍDAS AS MINERAIS E AS GASEIFICADAS, ADICIONADAS DE AÇÚCAR OU DE OUTROS EDULCORANTES OU AROMATIZADAS'),
    ('22030000', 'CERVEJAS DE MALTE');

INSERT INTO cest (cest_codigo, ncm_codigo, cest_descricao) VALUES
    ('0300100', '22011000', 'ÁGUA MINERAL, GASOSA OU NÃO, OU POTÁVEL, NATURAIS'),
    ('0301000', '22021000', 'REFRIGERANTES'),
    ('0302100', '22030000', 'CERVEJA'),
    ('1710100', '21069090', 'PREPARAÇÕES ALIMENTÍCIAS DIVERSAS');

-- The row '00000000' is the catch-all used when a product's NCM has no row.
INSERT INTO ibpt (ncm, descricao, ex, tabela, aliqfednacional, aliqfedimportado, aliqestadual, aliqmunicipal) VALUES
    ('00000000', 'DIVERSOS',                              '', 0, 13.45, 17.07, 18.00, 0.00),
    ('21069090', 'OUTRAS PREPARAÇÕES ALIMENTÍCIAS',       '', 0, 13.45, 17.07, 18.00, 0.00),
    ('19059090', 'OUTROS PRODUTOS DE PADARIA',            '', 0, 13.45, 17.07, 18.00, 0.00),
    ('21050010', 'SORVETES',                              '', 0, 20.73, 25.80, 18.00, 0.00),
    ('22011000', 'ÁGUAS MINERAIS E ÁGUAS GASEIFICADAS',   '', 0, 13.45, 17.07, 18.00, 0.00),
    ('22021000', 'ÁGUAS ADICIONADAS DE AÇÚCAR (REFRIGERANTES)', '', 0, 22.64, 26.20, 18.00, 0.00),
    ('22030000', 'CERVEJAS DE MALTE',                     '', 0, 22.64, 26.20, 18.00, 0.00);

-- ---------------------------------------------------------------------------
-- Company 1 (test company in São Paulo) and its basic registers.
-- ---------------------------------------------------------------------------

-- CNPJ 47.321.586/0001-50 and IE 147.258.361.911 have valid check digits.
-- config_vende_estoque_negativo true means "do not sell without stock"; a new
-- installation allows it.
INSERT INTO empresas (
    emp_001, emp_002, emp_003, emp_004, emp_005, emp_006, emp_007, emp_008,
    emp_012, emp_013, emp_014, cep_002, cep_003, cep_004, cid_001, crt_codigo,
    ramo_atividade, tempo_espera_delivery, b_pdv_coletivo,
    b_permite_fechamento_caixa_venda_aberta, b_permite_fechamento_caixa_outro_usuario,
    b_permite_fechamento_caixa_venda_pag_antecipado, b_buscar_valores_fechamento_caixa,
    b_atualiza_custo_material_composicao, b_considera_rendimento_entrada_composicao,
    config_vende_estoque_negativo, b_utiliza_margem_preco_prazo, margem_preco_prazo,
    comissao_vendedor, taxa_juros, tipo_calculo_juros, juros_mora_valor, juros_mora_percent,
    b_utiliza_controle_cliente, b_permite_troco_todas_formas, taxadeliverypadrao,
    numero_nfce, serie_nfce, numero_nfe, serie_nfe, inserir_custos_impostos_importacao_nfe,
    aliqfednacionalpadrao, aliqestadualpadrao, aliqmunicipalpadrao,
    b_utiliza_controle_ambiente, numero_comanda_inicio, numero_comanda_fim,
    campo_doc_cliente_cnoturna, usu_001_1, dat_001_1
) VALUES (
    1, 'KESTROVA COMERCIO DE ALIMENTOS LTDA', 'RESTAURANTE KESTROVA', '47321586000150',
    '147258361911', '12345678', '1000', 'LOJA 2',
    1, '(11)3251-4000', 'contato@restaurantekestrova.com.br', '01310-100', 'BELA VISTA',
    'AVENIDA PAULISTA', 1, 1,
    0, 40, false,
    false, false,
    false, false,
    false, false,
    false, false, 0,
    0, 0, 1, 0, 0,
    false, false, 0,
    0, 1, 0, 1, false,
    13.45, 18.00, 0.00,
    false, 1, 999,
    'C', 1, TIMESTAMP '2024-01-02 08:00:00'
);

INSERT INTO setor_estoque (id_setor, id_empresa, descricao, id_situacao) VALUES
    (1, 1, 'ESTOQUE GERAL', 4);

INSERT INTO unidades (uni_001, emp_001, uni_002, uni_003, sit_001, usu_001_1, dat_001_1) VALUES
    (1, 1, 'UNIDADE',    'UN', 4, 1, TIMESTAMP '2024-01-02 08:00:00'),
    (2, 1, 'QUILOGRAMA', 'KG', 4, 1, TIMESTAMP '2024-01-02 08:00:00'),
    (3, 1, 'LITRO',      'LT', 4, 1, TIMESTAMP '2024-01-02 08:00:00');

INSERT INTO categoria (cat_001, emp_001, cat_002, cat_003, sit_001, b_exibir_icone, usu_001_1, dat_001_1) VALUES
    (1, 1, 'GERAL', 1, 4, false, 1, TIMESTAMP '2024-01-02 08:00:00');

-- Payment methods; sfi_codigo is the fiscal kind (1 cash, 3 credit card,
-- 4 debit card, 17 PIX).
INSERT INTO formapgto (for_001, emp_001, for_002, sfi_codigo, bandeira_cartao, b_fiado, prazo,
                       b_devolucao, b_tef, codigo_ecf, sit_001, usu_001_1, dat_001_1) VALUES
    (1, 1, 'DINHEIRO',          1,  NULL, false, 0,  false, false, 1, 4, 1, TIMESTAMP '2024-01-02 08:00:00'),
    (2, 1, 'CARTAO DE CREDITO', 3,  'O',  false, 30, false, false, 1, 4, 1, TIMESTAMP '2024-01-02 08:00:00'),
    (3, 1, 'CARTAO DE DEBITO',  4,  'O',  false, 1,  false, false, 1, 4, 1, TIMESTAMP '2024-01-02 08:00:00'),
    (4, 1, 'PIX',               17, NULL, false, 0,  false, false, 1, 4, 1, TIMESTAMP '2024-01-02 08:00:00');

-- The administrator. The password stays empty: the schema upgrade renames the
-- user to 'administrador' and stores the initial password. Every right is
-- granted; the role flags (waiter, seller, courier) are left off.
INSERT INTO usuarios (
    usu_001, usu_002, usu_003, usu_004, sit_001, usu_001_1, dat_001_1,
    b_funcao_garcom, b_funcao_vendedor, b_funcao_entregador,
    b_cancelamento_delivery, b_cancelamento_balcao, b_cancelamento_pdv,
    b_acesso_caixa, b_acesso_mov_caixa, b_acesso_abertura_caixa,
    b_acesso_venda_mesa, b_acesso_venda_balcao, b_acesso_venda_delivery, b_acesso_venda_pdv,
    b_alteracao_precou_venda, b_libera_venda_conta_atraso,
    b_acesso_produtos, b_acesso_clientes, b_acesso_usuarios, b_acesso_cpagar_creceber, b_acesso_nfe,
    b_alteracao_estoque, b_cancelamento_mesa, b_transferencia_mesa,
    b_acesso_venda_touch, b_acesso_venda_comanda, b_acesso_configuracao,
    b_reabrir_mesa_comanda, b_acesso_devolucao, b_acesso_promocao,
    b_permite_transferencia_item, b_permite_fechamento_mesa_comanda,
    b_permite_prefechamento_mesa_comanda, b_permite_pag_antecipado_mesa_comanda,
    b_permite_juntar_mesa_comanda, b_permite_acesso_orcamento,
    b_permite_quantidade_mesa_comanda, b_permite_desconto_item_mesa_comanda,
    b_acesso_venda_cnoturna, b_permite_transferencia_estoque
) VALUES (
    1, 'ADM', 'ADM', NULL, 4, 1, TIMESTAMP '2024-01-02 08:00:00',
    false, false, false,
    true, true, true,
    true, true, true,
    true, true, true, true,
    true, true,
    true, true, true, true, true,
    true, true, true,
    true, true, true,
    true, true, true,
    true, true,
    true, true,
    true, true,
    true, true,
    true, true
);

COMMIT;
