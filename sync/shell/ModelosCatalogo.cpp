/*
 * Ties the category and material models to their tables. Each model lists its fields once in
 * DescreverCampos. For a query or a delete it builds a short-lived TTabela through mapeador, while
 * both Gravar methods hand the model to GravarModelo instead. Materials can be loaded one at a
 * time, by id or by a condition, or all together; a single load that finds nothing leaves a model
 * whose Mat_001 is -1.
 */
#include "sync/shell/ModelosCatalogo.h"

#include "common/TDM.h"
#include "platform/db/Query.h"
#include "sync/shell/Tabela.h"

// Gives the model's fields as compact JSON text with one more key, "dM", which is null. Readers of
// the text therefore find the key present for every model, but no content under it.
QString JsonModeloComDM(CamposObjeto& modelo) {
  nlohmann::json j = CamposParaJson(modelo);
  j["dM"] = nullptr;
  return QString::fromStdString(j.dump());
}

namespace {
// Makes the table mapper for one model. A null dm raises std::runtime_error here, before any SQL
// is attempted. The result is given a pointer to the model, so callers keep it as a local that
// does not outlive the model.
TTabela mapeador(TDM* dm, CamposObjeto* modelo, const QString& tabela, const QString& chave) {
  if (!dm) throw std::runtime_error("Modelo sem módulo de dados");
  TTabela t;
  t.DM = dm;
  t.Classe = modelo;
  t.NomeTabela = tabela;
  t.PrimaryKey = chave;
  return t;
}
}  // namespace

// ---------------------------------------------------------------- TCategoria

void TCategoria::DescreverCampos(DescritorCampos& d) {
  // Each entry pairs a field name with the member that holds its value. A member added to the
  // class is not part of the described fields until it has an entry here, and a name paired with
  // the wrong member would mix up two values without any error at this point.
  d.campo(QStringLiteral("cat_001"), cat_001);
  d.campo(QStringLiteral("emp_001"), emp_001);
  d.campo(QStringLiteral("cat_002"), cat_002);
  d.campo(QStringLiteral("sit_001"), sit_001);
  d.campo(QStringLiteral("usu_001_1"), usu_001_1);
  d.campo(QStringLiteral("usu_001_2"), usu_001_2);
  d.campo(QStringLiteral("usu_001_3"), usu_001_3);
  d.campo(QStringLiteral("dat_001_1"), dat_001_1);
  d.campo(QStringLiteral("dat_001_2"), dat_001_2);
  d.campo(QStringLiteral("dat_001_3"), dat_001_3);
  d.campo(QStringLiteral("cat_003"), cat_003);
  d.campo(QStringLiteral("b_exibir_icone"), b_exibir_icone);
  d.campo(QStringLiteral("arquivo_img"), arquivo_img);
  d.campo(QStringLiteral("codigo_departamento_balanca"), codigo_departamento_balanca);
  d.campo(QStringLiteral("integrado"), integrado);
  d.campo(QStringLiteral("sincronizado"), sincronizado);
}

// Searches by the primary key alone; the company in emp_001 plays no part. The value is bound as a
// parameter, and a single row is enough for true.
bool TCategoria::Existe() {
  TTabela t = mapeador(DM, this, NomeTabela(), QStringLiteral("cat_001"));
  auto q = t.Open(QStringLiteral("SELECT * FROM categoria WHERE cat_001 = :cat_001 ORDER BY cat_001"), {cat_001});
  return !q->Eof();
}

// Passes the key and the company separately from the model. The result is true whenever
// GravarModelo returns, so a failure can reach the caller only as an exception.
bool TCategoria::Gravar() {
  GravarModelo(DM, *this, NomeTabela(), QStringLiteral("cat_001"), cat_001, emp_001);
  return true;
}

// ---------------------------------------------------------------- TMateriais

TMateriais::TMateriais(TDM* dm, int id) : DM(dm) {
  // Stays -1 when no load is asked for or no row is found, which is how a caller tells an empty
  // model from a loaded one.
  Mat_001 = -1;
  // Testing dm here lets a model be built without one; mapeador would raise for it.
  if (id > 0 && dm)
    carregarPrimeiro(QStringLiteral("SELECT * FROM MATERIAIS WHERE Mat_001 = :Mat_001 ORDER BY Mat_001"), {id});
}

// Copies only the first row of the result into this object, so the statement's ORDER BY decides
// which one wins. With no row the members are left as they were.
void TMateriais::carregarPrimeiro(const QString& sql, const QVariantList& valores) {
  TTabela t = mapeador(DM, this, NomeTabela(), PrimaryKey());
  auto q = t.Open(sql, valores);
  if (!q->Eof()) t.SerializarObjeto(*q, *this);
}

// The filter is placed in the statement as SQL text, so values belong in valores with a
// placeholder for each, as in "Mat_004 = :Mat_004". Of several matches the lowest Mat_001 is
// taken. The pointer returned is never null: a blank filter or a search without a match gives an
// unloaded model with Mat_001 -1.
std::unique_ptr<TMateriais> TMateriais::CreateFirst(TDM* dm, const QString& filtro, const QVariantList& valores) {
  auto m = std::make_unique<TMateriais>(dm);
  if (!filtro.trimmed().isEmpty())
    m->carregarPrimeiro(QStringLiteral("SELECT * FROM MATERIAIS WHERE ") + filtro + QStringLiteral(" ORDER BY Mat_001"),
                        valores);
  return m;
}

// Reads the whole table into memory in ascending order of Mat_001. An empty table gives an empty
// vector, and the caller owns every model returned.
std::vector<std::unique_ptr<TMateriais>> TMateriais::Carregar(TDM* dm) {
  std::vector<std::unique_ptr<TMateriais>> r;
  // Serves only to set up the mapper; it is never filled or returned.
  TMateriais modelo(dm);
  TTabela t = mapeador(dm, &modelo, NomeTabela(), PrimaryKey());
  auto q = t.Open(QStringLiteral("SELECT * FROM MATERIAIS ORDER BY Mat_001"));
  for (; !q->Eof(); q->Next()) {
    // A new object for each row, since filling one object again and again would leave every entry
    // showing the last row.
    auto m = std::make_unique<TMateriais>(dm);
    t.SerializarObjeto(*q, *m);
    r.push_back(std::move(m));
  }
  return r;
}

void TMateriais::DescreverCampos(DescritorCampos& d) {
  // The same pairing as for categories. Keep the spelling of each name as it is: most begin with a
  // capital here, while sincronizado does not.
  d.campo(QStringLiteral("Mat_001"), Mat_001);
  d.campo(QStringLiteral("Emp_001"), Emp_001);
  d.campo(QStringLiteral("Mat_002"), Mat_002);
  d.campo(QStringLiteral("Mat_003"), Mat_003);
  d.campo(QStringLiteral("Mat_004"), Mat_004);
  d.campo(QStringLiteral("Uni_001"), Uni_001);
  d.campo(QStringLiteral("Mat_005"), Mat_005);
  d.campo(QStringLiteral("Mat_007"), Mat_007);
  d.campo(QStringLiteral("Mat_008"), Mat_008);
  d.campo(QStringLiteral("Mtp_001"), Mtp_001);
  d.campo(QStringLiteral("Mat_009"), Mat_009);
  d.campo(QStringLiteral("Mat_010"), Mat_010);
  d.campo(QStringLiteral("Sit_001"), Sit_001);
  d.campo(QStringLiteral("Mat_011"), Mat_011);
  d.campo(QStringLiteral("Usu_001_1"), Usu_001_1);
  d.campo(QStringLiteral("Usu_001_2"), Usu_001_2);
  d.campo(QStringLiteral("Usu_001_3"), Usu_001_3);
  // These three dates and Mat_013 are the entries described with data(); the others, Promo_diaini
  // and Promo_diafim included, go through campo().
  d.data(QStringLiteral("Dat_001_1"), Dat_001_1);
  d.data(QStringLiteral("Dat_001_2"), Dat_001_2);
  d.data(QStringLiteral("Dat_001_3"), Dat_001_3);
  d.campo(QStringLiteral("Mat_006"), Mat_006);
  d.campo(QStringLiteral("Mat_012"), Mat_012);
  d.data(QStringLiteral("Mat_013"), Mat_013);
  d.campo(QStringLiteral("Mat_014"), Mat_014);
  d.campo(QStringLiteral("Mat_015"), Mat_015);
  d.campo(QStringLiteral("Mar_001"), Mar_001);
  d.campo(QStringLiteral("Gar_001"), Gar_001);
  d.campo(QStringLiteral("Val_001"), Val_001);
  d.campo(QStringLiteral("Mat_017"), Mat_017);
  d.campo(QStringLiteral("Cat_001"), Cat_001);
  d.campo(QStringLiteral("Mat_018"), Mat_018);
  d.campo(QStringLiteral("Mat_019"), Mat_019);
  d.campo(QStringLiteral("Mat_020"), Mat_020);
  d.campo(QStringLiteral("Mat_021"), Mat_021);
  d.campo(QStringLiteral("Orm_codigo"), Orm_codigo);
  d.campo(QStringLiteral("Cfop_consumidor"), Cfop_consumidor);
  d.campo(QStringLiteral("Cfop_revendedor"), Cfop_revendedor);
  d.campo(QStringLiteral("Icms"), Icms);
  d.campo(QStringLiteral("Iva"), Iva);
  d.campo(QStringLiteral("Redbasecalcst"), Redbasecalcst);
  d.campo(QStringLiteral("Redbasecalcicms"), Redbasecalcicms);
  d.campo(QStringLiteral("Cst_consumidor"), Cst_consumidor);
  d.campo(QStringLiteral("Cst_revendedor"), Cst_revendedor);
  d.campo(QStringLiteral("Ipi"), Ipi);
  d.campo(QStringLiteral("Pis_codigo"), Pis_codigo);
  d.campo(QStringLiteral("Pis"), Pis);
  d.campo(QStringLiteral("Cofins"), Cofins);
  d.campo(QStringLiteral("Pis_codigo_entrada"), Pis_codigo_entrada);
  d.campo(QStringLiteral("Pis_codigo_saida"), Pis_codigo_saida);
  d.campo(QStringLiteral("Cof_codigo_entrada"), Cof_codigo_entrada);
  d.campo(QStringLiteral("Cof_codigo_saida"), Cof_codigo_saida);
  d.campo(QStringLiteral("Ncm"), Ncm);
  d.campo(QStringLiteral("Cso_codigo"), Cso_codigo);
  d.campo(QStringLiteral("Mat_aliqmunicipal"), Mat_aliqmunicipal);
  d.campo(QStringLiteral("Mat_aliqestadual"), Mat_aliqestadual);
  d.campo(QStringLiteral("Mat_aliqfederal"), Mat_aliqfederal);
  d.campo(QStringLiteral("Tempo_producao"), Tempo_producao);
  d.campo(QStringLiteral("Tipo_producao"), Tipo_producao);
  d.campo(QStringLiteral("Valor_tam_p"), Valor_tam_p);
  d.campo(QStringLiteral("Valor_tam_m"), Valor_tam_m);
  d.campo(QStringLiteral("Valor_tam_g"), Valor_tam_g);
  d.campo(QStringLiteral("Valor_tam_gg"), Valor_tam_gg);
  d.campo(QStringLiteral("B_venda_tamanho"), B_venda_tamanho);
  d.campo(QStringLiteral("Tamanho_padrao"), Tamanho_padrao);
  d.campo(QStringLiteral("Valor_tam_extra"), Valor_tam_extra);
  d.campo(QStringLiteral("Valor_tabela2"), Valor_tabela2);
  d.campo(QStringLiteral("B_peso_balanca"), B_peso_balanca);
  d.campo(QStringLiteral("B_exporta_peso_balanca"), B_exporta_peso_balanca);
  d.campo(QStringLiteral("Cest"), Cest);
  d.campo(QStringLiteral("B_exige_alterar_preco_venda"), B_exige_alterar_preco_venda);
  d.campo(QStringLiteral("Dias_validade"), Dias_validade);
  d.campo(QStringLiteral("Tara_balanca"), Tara_balanca);
  d.campo(QStringLiteral("Valor_atacado"), Valor_atacado);
  d.campo(QStringLiteral("B_exige_70pc_valor_unit"), B_exige_70pc_valor_unit);
  d.campo(QStringLiteral("Cfop_venda_outra_uf"), Cfop_venda_outra_uf);
  d.campo(QStringLiteral("Cfop_devolucao"), Cfop_devolucao);
  d.campo(QStringLiteral("Cfop_devolucao_outra_uf"), Cfop_devolucao_outra_uf);
  d.campo(QStringLiteral("Cfop_garantia"), Cfop_garantia);
  d.campo(QStringLiteral("Cfop_garantia_outra_uf"), Cfop_garantia_outra_uf);
  d.campo(QStringLiteral("Codigo_anp"), Codigo_anp);
  d.campo(QStringLiteral("Arquivo_img"), Arquivo_img);
  d.campo(QStringLiteral("Id_setor"), Id_setor);
  d.campo(QStringLiteral("Descricao_cardapio"), Descricao_cardapio);
  d.campo(QStringLiteral("Informacoes_nutricionais"), Informacoes_nutricionais);
  d.campo(QStringLiteral("Qtdeatacado2"), Qtdeatacado2);
  d.campo(QStringLiteral("Qtdeatacado"), Qtdeatacado);
  d.campo(QStringLiteral("Fracionado"), Fracionado);
  d.campo(QStringLiteral("Trabalha_como_fracionado"), Trabalha_como_fracionado);
  d.campo(QStringLiteral("Calcula_comissao"), Calcula_comissao);
  d.campo(QStringLiteral("Trabalha_pacote"), Trabalha_pacote);
  d.campo(QStringLiteral("Tipo_produto"), Tipo_produto);
  d.campo(QStringLiteral("Trabalha_kit"), Trabalha_kit);
  d.campo(QStringLiteral("Id_kit"), Id_kit);
  d.campo(QStringLiteral("Controlar_estoque"), Controlar_estoque);
  d.campo(QStringLiteral("Integrado"), Integrado);
  d.campo(QStringLiteral("Impressora_producao"), Impressora_producao);
  d.campo(QStringLiteral("Impressao2"), Impressao2);
  d.campo(QStringLiteral("Promo_ativa"), Promo_ativa);
  d.campo(QStringLiteral("Promo_diaini"), Promo_diaini);
  d.campo(QStringLiteral("Promo_diaini_hora"), Promo_diaini_hora);
  d.campo(QStringLiteral("Promo_diafim"), Promo_diafim);
  d.campo(QStringLiteral("Promo_diafim_hora"), Promo_diafim_hora);
  d.campo(QStringLiteral("Promo_preco"), Promo_preco);
  d.campo(QStringLiteral("sincronizado"), sincronizado);
}

// Searches by Mat_004, not by the primary key as the category does. If rows 7 and 12 share the
// value, the answer is 7, because the rows come ordered by Mat_001. The id is handed out only
// through idEncontrado, which may be null and is left untouched when nothing matches; the model's
// own Mat_001 does not change.
bool TMateriais::Existe(int* idEncontrado) {
  TTabela t = mapeador(DM, this, NomeTabela(), PrimaryKey());
  auto q = t.Open(QStringLiteral("SELECT * FROM MATERIAIS WHERE Mat_004 = :Mat_004 ORDER BY Mat_001"), {Mat_004});
  if (q->Eof()) return false;
  if (idEncontrado) *idEncontrado = q->FieldByName(QStringLiteral("mat_001")).AsInteger();
  return true;
}

// Uses Mat_001 as it stands. A caller that found a row through Existe and means to write to it
// must first copy the id found into the model.
bool TMateriais::Gravar() {
  GravarModelo(DM, *this, NomeTabela(), PrimaryKey(), Mat_001, Emp_001);
  return true;
}

bool TMateriais::Delete() {
  TTabela t = mapeador(DM, this, NomeTabela(), PrimaryKey());
  // The same delete in two forms, one with the value written in and one with a placeholder and its
  // parameter. For Mat_001 42 the first ends in "= 42" and the second binds 42. A change to the
  // condition has to be made in both.
  t.ExecutarSQL(InstrucaoMapeada{QStringLiteral("DELETE FROM MATERIAIS WHERE Mat_001 = ") + QString::number(Mat_001),
                                 QStringLiteral("DELETE FROM MATERIAIS WHERE Mat_001 = :Mat_001"), {Mat_001}});
  // Also true when no row had this id, since the number of rows deleted is not looked at.
  return true;
}
