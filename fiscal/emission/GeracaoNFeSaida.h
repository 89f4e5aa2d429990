#pragma once
// The NF-e (model 55) of one outgoing invoice: the document filled from the
// invoice header, its items, referenced documents and duplicates, the
// company row and the form's environment and emission form.
//
//   GerarDocumentoNFeSaida(nfe.NotasFiscais().Add().NFe(), dados, partilha);
//
// The rows are plain values here, so the rules can be read (and tested)
// without the database; LerDadosNFeSaida (the outgoing NF-e form) fills them.
// Unknown origin, ICMS, PIS or COFINS codes show an information box each and
// keep the model's default; missing address data of the customer shows the
// list and ends the generation with ui::AbortException; a company CEP,
// invoice number or customer city code that is no number raises
// std::invalid_argument.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "fiscal/nfe/NFe.h"

struct EmpresaNFeSaida {
  QString cnpj, ie, razao_social, nome_fantasia, telefone;
  QString emit_uf, emit_cep, emit_logradouro, emit_end_numero, emit_end_complemento, emit_bairro, emit_cidade;
  QString emit_codmunicip_ibge;  // the city's IBGE code without dots
  int regime = 0;                // 1 Simples Nacional, 2 over the limit, 3 normal, 4 MEI
  QString resptec_cnpj, resptec_contato, resptec_email, resptec_fone;
};

struct ItemNFeSaida {
  int item = 0;
  QString codigo_material, descricao_material, ncm, cfop, unidade, cest, complemento_descricao, codigo_anp;
  double quantidade = 0, valor_unitario = 0, valor_total = 0, valor_frete = 0, valor_seguro = 0, valor_despesas = 0,
         valor_desconto = 0;
  double icms_aliq = 0, icms_aliq_reducao = 0, valor_base_icms = 0, valor_icms = 0, icms_aliq_sub = 0,
         valor_base_icms_sub = 0, valor_icms_sub = 0, mvast = 0;
  double valor_pis = 0, valor_cofins = 0, valor_base_pis_cofins = 0, pis_aliq = 0, cofins_aliq = 0;
  int cst = 0;            // ICMS situation of the normal regime
  QString csosn;          // ICMS situation of the Simples Nacional
  QString cst_pis, cst_cofins;  // two digits
  QString icms_origem;
  double aliqmunicipal = 0, aliqestadual = 0, aliqfederal = 0;  // approximate tax amounts
};

struct DocumentoReferenciadoNFeSaida {
  QString tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf;
};

struct DuplicataNFeSaida {
  QString numero_duplicata;
  QDate data_vencimento;
  double valor = 0;
};

struct NotaNFeSaida {
  int id_nota_saida = 0;
  QString numero;  // as stored; must be a whole number
  int serie = 0, finalidade = 0, tipo_pagamento = 0, ind_pres = 0, ind_pag = 0;
  QString tipo_consumidor, cfop_descricao, info_complementar;
  std::optional<QString> numero_fatura;
  QDateTime data_saida;
  double valor_total = 0, valor_desconto = 0, valor_base_icms = 0, valor_icms = 0, valor_base_icms_sub = 0,
         valor_icms_sub = 0, valor_frete = 0, valor_seguro = 0, valor_ipi = 0, valor_pis = 0, valor_cofins = 0,
         valor_despesas = 0, valor_produtos = 0;
  // the customer
  QString nome_cliente, CpfCnpj_cliente, ie, situacao_ie, complemento_end_cliente, cep_cliente;
  std::optional<QString> logradouro_cliente, numero_end_cliente, bairro_cliente, codmunicip_ibge_cliente,
      municipio_cliente, estado_cliente;
  // the carrier and volumes
  int transp_modalidade = 9;
  QString transp_cnpj, transp_nome, transp_ie, transp_endereco, transp_cidade, transp_uf;
  int transp_quantidade_volumes = 0;
  QString transp_especie, transp_marca, transp_numero_volumes, transp_placa_numero, transp_placa_uf, transp_rntc;
  double transp_peso_liquido = 0, transp_peso_bruto = 0;
};

struct DadosNFeSaida {
  NotaNFeSaida nota;
  EmpresaNFeSaida empresa;
  std::vector<ItemNFeSaida> itens;
  std::vector<DocumentoReferenciadoNFeSaida> referencias;
  std::vector<DuplicataNFeSaida> duplicatas;
  int iAmbiente = 0;       // 0 production, 1 homologation
  int iFormaEmissao = 0;   // index of dfe::TvvnTipoEmissao
  QDateTime agora;         // issue date and time
  QString verProc;         // the program's version
};

// The three rates of the state pair (ICMS_PARTILHA); nullopt when the table
// has no row for it.
struct PartilhaICMS {
  double interna = 0, interestadual = 0, fcp = 0;
};
using BuscaPartilhaICMS = std::function<std::optional<PartilhaICMS>(const QString& ufEmpresa, const QString& ufDestino)>;

void GerarDocumentoNFeSaida(vvnNFe::TNFe& nfe, const DadosNFeSaida& dados, const BuscaPartilhaICMS& partilha);

// The refusal of an interstate sale to a final consumer whose state pair has
// no sharing rates: the difference would come out negative.
QString MensagemSemPartilhaICMS(const QString& ufEmpresa, const QString& ufDestino);
