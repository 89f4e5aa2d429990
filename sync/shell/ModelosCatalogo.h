#pragma once
// The two catalogue models the branch exchange carries: a category row and a
// product row, each member a column of the same name, in the table's order.
// They map to and from JSON (the exchange files) and save themselves through
// the table mapper (sync/shell/Tabela.h) on their data module's connection.
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "common/CamposObjeto.h"
#include "platform/money/Currency.h"

class TDM;

// The model as one JSON object: its members (first letter lowered) and "dM",
// the data module, always null.
QString JsonModeloComDM(CamposObjeto& modelo);

class TCategoria : public RegistroJson<TCategoria> {
 public:
  int cat_001 = 0;
  int emp_001 = 0;
  QString cat_002;
  int sit_001 = 0;
  int usu_001_1 = 0;
  int usu_001_2 = 0;
  int usu_001_3 = 0;
  QDateTime dat_001_1;
  QDateTime dat_001_2;
  QDateTime dat_001_3;
  int cat_003 = 0;
  bool b_exibir_icone = false;
  QString arquivo_img;
  int codigo_departamento_balanca = 0;
  bool integrado = false;
  int sincronizado = 0;

  TDM* DM = nullptr;  // not owned; not a column

  void DescreverCampos(DescritorCampos& d) override;
  static QString NomeTabela() { return QStringLiteral("categoria"); }
  // Whether a row with this cat_001 exists (raises on a database error).
  bool Existe();
  // Updates the row (cat_001 above 0) or inserts it under a new cat_001.
  bool Gravar();
  QString ToJsonString() { return JsonModeloComDM(*this); }
};

class TMateriais : public RegistroJson<TMateriais> {
 public:
  // With an id above 0 and a data module, the product is read from its row
  // (Mat_001 stays -1 when there is none); otherwise Mat_001 is -1.
  explicit TMateriais(TDM* dm = nullptr, int id = 0);
  // The first product (by Mat_001) of a condition with bound values; Mat_001
  // -1 for an empty condition or when none matches.
  static std::unique_ptr<TMateriais> CreateFirst(TDM* dm, const QString& filtro, const QVariantList& valores = {});
  // Every product, by Mat_001.
  static std::vector<std::unique_ptr<TMateriais>> Carregar(TDM* dm);

  int Mat_001 = 0;
  int Emp_001 = 0;
  QString Mat_002;
  QString Mat_003;
  QString Mat_004;
  int Uni_001 = 0;
  QString Mat_005;
  QString Mat_007;
  dfe::Currency Mat_008;
  int Mtp_001 = 0;
  int Mat_009 = 0;
  QString Mat_010;
  int Sit_001 = 0;
  QString Mat_011;
  int Usu_001_1 = 0;
  int Usu_001_2 = 0;
  int Usu_001_3 = 0;
  QDateTime Dat_001_1;
  QDateTime Dat_001_2;
  QDateTime Dat_001_3;
  dfe::Currency Mat_006;
  dfe::Currency Mat_012;
  QDateTime Mat_013;
  dfe::Currency Mat_014;
  dfe::Currency Mat_015;
  int Mar_001 = 0;
  int Gar_001 = 0;
  int Val_001 = 0;
  dfe::Currency Mat_017;
  int Cat_001 = 0;
  dfe::Currency Mat_018;
  QString Mat_019;
  dfe::Currency Mat_020;
  int Mat_021 = 0;
  int Orm_codigo = 0;
  QString Cfop_consumidor;
  QString Cfop_revendedor;
  dfe::Currency Icms;
  dfe::Currency Iva;
  dfe::Currency Redbasecalcst;
  dfe::Currency Redbasecalcicms;
  int Cst_consumidor = 0;
  int Cst_revendedor = 0;
  dfe::Currency Ipi;
  int Pis_codigo = 0;
  dfe::Currency Pis;
  dfe::Currency Cofins;
  int Pis_codigo_entrada = 0;
  int Pis_codigo_saida = 0;
  int Cof_codigo_entrada = 0;
  int Cof_codigo_saida = 0;
  QString Ncm;
  int Cso_codigo = 0;
  dfe::Currency Mat_aliqmunicipal;
  dfe::Currency Mat_aliqestadual;
  dfe::Currency Mat_aliqfederal;
  int Tempo_producao = 0;
  QString Tipo_producao;
  dfe::Currency Valor_tam_p;
  dfe::Currency Valor_tam_m;
  dfe::Currency Valor_tam_g;
  dfe::Currency Valor_tam_gg;
  bool B_venda_tamanho = false;
  QString Tamanho_padrao;
  dfe::Currency Valor_tam_extra;
  dfe::Currency Valor_tabela2;
  bool B_peso_balanca = false;
  bool B_exporta_peso_balanca = false;
  QString Cest;
  bool B_exige_alterar_preco_venda = false;
  int Dias_validade = 0;
  dfe::Currency Tara_balanca;
  dfe::Currency Valor_atacado;
  bool B_exige_70pc_valor_unit = false;
  QString Cfop_venda_outra_uf;
  QString Cfop_devolucao;
  QString Cfop_devolucao_outra_uf;
  QString Cfop_garantia;
  QString Cfop_garantia_outra_uf;
  QString Codigo_anp;
  QString Arquivo_img;
  int Id_setor = 0;
  QString Descricao_cardapio;
  QString Informacoes_nutricionais;
  int Qtdeatacado2 = 0;
  int Qtdeatacado = 0;
  bool Fracionado = false;
  bool Trabalha_como_fracionado = false;
  bool Calcula_comissao = false;
  bool Trabalha_pacote = false;
  int Tipo_produto = 0;
  bool Trabalha_kit = false;
  int Id_kit = 0;
  bool Controlar_estoque = false;
  bool Integrado = false;
  QString Impressora_producao;
  QString Impressao2;
  bool Promo_ativa = false;
  QString Promo_diaini;
  QString Promo_diaini_hora;
  QString Promo_diafim;
  QString Promo_diafim_hora;
  dfe::Currency Promo_preco;
  int sincronizado = 0;

  TDM* DM = nullptr;  // not owned; not a column

  void DescreverCampos(DescritorCampos& d) override;
  static QString NomeTabela() { return QStringLiteral("Materiais"); }
  static QString PrimaryKey() { return QStringLiteral("Mat_001"); }
  static QString NomeGenerator() { return QString(); }
  // Whether a product with this code (Mat_004) exists; its Mat_001 into
  // `idEncontrado` when given (raises on a database error).
  bool Existe(int* idEncontrado = nullptr);
  bool Gravar();
  bool Delete();
  QString ToJsonString() { return JsonModeloComDM(*this); }

 private:
  void carregarPrimeiro(const QString& sql, const QVariantList& valores);
};
