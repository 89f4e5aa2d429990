/*
 * Loads, edits, checks, saves and deletes one product, for both the restaurant and the retail
 * trade. qrDetalhe holds the product row; its events fill a new record, run the field rules
 * (repeated code, NCM, supplier, sector stock, margin) and check the record before it is posted.
 * Gravar runs those checks first, then inserts under the code lock or updates in a transaction,
 * and re-reads the row. Three flags steer the events: regrasSuspensas_ silences the field rules,
 * verificado_ stops a second check at the post, and bDescCalculado stops price and margin from
 * recalculating each other.
 */
#include "catalog/RegistroProduto.h"

#include <cmath>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Estoque.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The MATERIAIS columns the record reads and writes: those the forms show and
// those carried through unchanged. The retail record leaves out the portion
// weight `peso`.
const QStringList kColunas = {
    QStringLiteral("mat_001"), QStringLiteral("emp_001"), QStringLiteral("mat_002"), QStringLiteral("mat_003"),
    QStringLiteral("mat_004"), QStringLiteral("uni_001"), QStringLiteral("mat_005"), QStringLiteral("mat_006"),
    QStringLiteral("mat_007"), QStringLiteral("mat_008"), QStringLiteral("mtp_001"), QStringLiteral("mat_009"),
    QStringLiteral("mat_010"), QStringLiteral("sit_001"), QStringLiteral("mat_011"), QStringLiteral("usu_001_1"),
    QStringLiteral("usu_001_2"), QStringLiteral("dat_001_1"), QStringLiteral("dat_001_2"), QStringLiteral("mat_012"),
    QStringLiteral("mat_013"), QStringLiteral("mat_014"), QStringLiteral("mat_015"), QStringLiteral("mat_017"),
    QStringLiteral("cat_001"), QStringLiteral("mat_018"), QStringLiteral("mat_019"), QStringLiteral("mat_020"),
    QStringLiteral("mat_021"), QStringLiteral("id_setor"), QStringLiteral("id_fornecedor"),
    QStringLiteral("tipo_producao"), QStringLiteral("tempo_producao"), QStringLiteral("b_peso_balanca"),
    QStringLiteral("b_exporta_peso_balanca"), QStringLiteral("tara_balanca"),
    QStringLiteral("b_exige_alterar_preco_venda"), QStringLiteral("b_exige_70pc_valor_unit"),
    QStringLiteral("qtdeatacado"), QStringLiteral("valor_tabela2"), QStringLiteral("valor_atacado"),
    QStringLiteral("b_venda_tamanho"), QStringLiteral("tamanho_padrao"), QStringLiteral("valor_tam_p"),
    QStringLiteral("valor_tam_m"), QStringLiteral("valor_tam_g"), QStringLiteral("valor_tam_gg"),
    QStringLiteral("valor_tam_extra"), QStringLiteral("dias_validade"), QStringLiteral("arquivo_img"),
    QStringLiteral("descricao_cardapio"), QStringLiteral("informacoes_nutricionais"), QStringLiteral("ncm"),
    QStringLiteral("cest"), QStringLiteral("orm_codigo"), QStringLiteral("cst_consumidor"), QStringLiteral("cso_codigo"),
    QStringLiteral("pis_codigo_saida"), QStringLiteral("cof_codigo_saida"), QStringLiteral("icms"), QStringLiteral("pis"),
    QStringLiteral("cofins"), QStringLiteral("cfop_consumidor"), QStringLiteral("cfop_venda_outra_uf"),
    QStringLiteral("cfop_devolucao"), QStringLiteral("cfop_devolucao_outra_uf"), QStringLiteral("cfop_garantia"),
    QStringLiteral("cfop_garantia_outra_uf"), QStringLiteral("codigo_anp"), QStringLiteral("cfop_revendedor"),
    QStringLiteral("iva"), QStringLiteral("redbasecalcst"), QStringLiteral("redbasecalcicms"),
    QStringLiteral("cst_revendedor"), QStringLiteral("ipi"), QStringLiteral("pis_codigo"),
    QStringLiteral("pis_codigo_entrada"), QStringLiteral("cof_codigo_entrada"), QStringLiteral("mat_aliqmunicipal"),
    QStringLiteral("mat_aliqestadual"), QStringLiteral("mat_aliqfederal"), QStringLiteral("fracionado"),
    QStringLiteral("trabalha_como_fracionado"), QStringLiteral("calcula_comissao"), QStringLiteral("trabalha_pacote"),
    QStringLiteral("tipo_produto"), QStringLiteral("trabalha_kit"), QStringLiteral("id_kit"),
    QStringLiteral("controlar_estoque"), QStringLiteral("impressora_producao"), QStringLiteral("impressao2"),
    QStringLiteral("promo_ativa"), QStringLiteral("promo_diaini"), QStringLiteral("promo_diaini_hora"),
    QStringLiteral("promo_diafim"), QStringLiteral("promo_diafim_hora"), QStringLiteral("promo_preco"),
    QStringLiteral("discriminacao"), QStringLiteral("trabalha_grade"), QStringLiteral("data_validade"),
    QStringLiteral("data_fabricacao"), QStringLiteral("peso")};

// The select, the insert and the update are all built from this list, so a column added to
// kColunas reaches the three together. Retail drops `peso`, which is why code shared by both
// trades must look that field up with FindField.
QStringList colunas(RamoProduto ramo) {
  QStringList c = kColunas;
  if (ramo == RamoProduto::Varejo) c.removeAll(QStringLiteral("peso"));
  return c;
}

db::Connection& conexao() { return ConexaoPrincipal(); }

// The first column of the first row; an invalid value when no row came back.
QVariant primeiroValor(const QString& sql, const QVariantList& valores) {
  // Callers test isValid() to learn whether a row exists, as with the `select 1` queries, so the
  // no-row case must stay an invalid QVariant and not become 0 or an empty text.
  QVariant v;
  return BuscarVariant(v, sql, valores) ? v : QVariant();
}

// The query comes back closed: parameters such as :empresa can still be set, and the caller
// decides when to open it.
std::shared_ptr<db::Query> lista(const QString& sql) {
  auto q = std::make_shared<db::Query>(&conexao());
  q->ReadOnly = true;
  q->SQL.setText(sql);
  return q;
}

// A fiscal reference list: "(Nenhum)" with a null code first, then "code - description" by code.
QString listaFiscal(const QString& tabela, const QString& codigo, const QString& descricao, const QString& tipo) {
  // Both halves of the union need the same type for codigo, so the null is cast to the type the
  // caller names: varchar for CFOP, integer for the other lists. The ord column keeps "(Nenhum)"
  // on top whatever the codes are. The coalesce matters because joining a null description with ||
  // would make the whole text null; code 40 without a description reads "40 - ".
  return QStringLiteral(
             "select cast(null as %4) as codigo, cast('(Nenhum)' as varchar(300)) as descricao, 0 as ord"
             " union all select %2, cast(%2 || ' - ' || coalesce(%3, '') as varchar(300)), 1 from %1"
             " order by ord, codigo")
      .arg(tabela, codigo, descricao, tipo);
}

// A new product's id may be taken by another terminal before this one saves:
// the code that followed it is checked again under the lock, and a code that
// another product holds ends the insert (rolled back) with this message.
class CodigoEmUso : public std::runtime_error {
 public:
  // what() carries a fixed plain text, and the message for the user travels apart as a QString,
  // which keeps its accents. It has its own type so that gravarNovo can tell this case from other
  // errors and show the message only after the insert has been unwound.
  explicit CodigoEmUso(const QString& mensagem) : std::runtime_error("codigo em uso"), mensagem_(mensagem) {}
  const QString& mensagem() const { return mensagem_; }

 private:
  QString mensagem_;
};

QString mensagemCodigo(const QString& produto) {
  return QStringLiteral("Este código já foi cadastrado para o produto: \r\n") + produto;
}

// Writes `valor` into the flag when the scope ends, also when ui::Abort or a database error leaves
// it early. It never sets the flag on entry, so the caller does that itself. To restore the
// earlier value, build it before changing the flag, because `valor` is copied at construction.
struct Restaura {
  bool& flag;
  bool valor;
  ~Restaura() { flag = valor; }
};

}  // namespace

// ================================================================ statements

QString TRegistroProduto::SqlDetalhe(RamoProduto ramo) {
  // Each column gets the m. prefix because the joined tables also have emp_001, uni_001 and
  // cat_001, which would be ambiguous without it. The left joins keep the product row when its
  // unit, category or supplier is missing. The estoque column is the quantity in the product's own
  // sector, 0 when there is no stock row; it is not in colunas, so posting the record never writes
  // it.
  QStringList cols;
  for (const QString& c : colunas(ramo)) cols << QStringLiteral("m.") + c;
  return QStringLiteral(
             "select %1, u.uni_002, u.uni_003, c.cat_002, f.nome_fantasia,"
             " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = m.mat_001"
             "   and s.id_empresa = m.emp_001 and s.id_setor = m.id_setor limit 1), 0.0) as estoque,"
             " cast(fn_situacoes(m.sit_001) as varchar(100)) as situacao"
             " from materiais m"
             " left join unidades u on u.emp_001 = m.emp_001 and u.uni_001 = m.uni_001"
             " left join categoria c on c.emp_001 = m.emp_001 and c.cat_001 = m.cat_001"
             " left join fornecedor f on f.id_fornecedor = m.id_fornecedor and f.id_empresa = m.emp_001"
             " where m.emp_001 = :empresa and m.mat_001 = :id_material")
      .arg(cols.join(QStringLiteral(", ")));
}

QString TRegistroProduto::SqlInsercao(RamoProduto ramo) {
  const QStringList cols = colunas(ramo);
  QStringList valores;
  // Each placeholder has its column's name, so the values are matched by field name and the order
  // of kColunas does not matter to them.
  for (const QString& c : cols) valores << QStringLiteral(":") + c;
  return QStringLiteral("insert into materiais (%1) values (%2)")
      .arg(cols.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

std::shared_ptr<db::Query> TRegistroProduto::NovaListaFiscal(ListaFiscal qual) {
  // Each call builds a new query, so two users of the same list do not share a cursor. Cfop leaves
  // the switch for the return below it, which also gives the function a result on every path.
  switch (qual) {
    case ListaFiscal::Origem:
      return lista(listaFiscal(QStringLiteral("origem_mercadoria"), QStringLiteral("orm_codigo"),
                               QStringLiteral("orm_descricao"), QStringLiteral("integer")));
    case ListaFiscal::CstIcms:
      return lista(listaFiscal(QStringLiteral("cst_icms"), QStringLiteral("icm_codigo"), QStringLiteral("icm_descricao"),
                               QStringLiteral("integer")));
    case ListaFiscal::Csosn:
      return lista(listaFiscal(QStringLiteral("csosn_icms"), QStringLiteral("cso_codigo"),
                               QStringLiteral("cso_descricao"), QStringLiteral("integer")));
    case ListaFiscal::CstPis:
      return lista(listaFiscal(QStringLiteral("cst_pis"), QStringLiteral("pis_codigo"), QStringLiteral("pis_descricao"),
                               QStringLiteral("integer")));
    case ListaFiscal::CstCofins:
      return lista(listaFiscal(QStringLiteral("cst_cofins"), QStringLiteral("cof_codigo"),
                               QStringLiteral("cof_descricao"), QStringLiteral("integer")));
    case ListaFiscal::Cfop:
      break;
  }
  return lista(listaFiscal(QStringLiteral("cfop"), QStringLiteral("cfop_codigo"), QStringLiteral("cfop_descricao"),
                           QStringLiteral("varchar")));
}

// ================================================================ creation

TRegistroProduto::TRegistroProduto(RamoProduto ramo, int id_material) : ramo_(ramo) {
  // Access first: nothing is opened for a user without the right.
  bool permitido = false;
  // `permitido` starts as false, so a user whose row is not found is treated as having no right.
  BuscarPermissao(permitido, QStringLiteral("select b_acesso_produtos from usuarios where usu_001 = :usu"),
                  QVariantList{Projeto.iUsuario});
  VerificaPermissaoAcesso(permitido);

  FQuantidadeAtual = 0.0;
  FValidacao = true;
  // The events must be in place before the Open and Append below: AfterOpen attaches the field
  // rules and OnNewRecord fills the defaults, and an event set later would miss the first record.
  criarConsultas();
  ligarRegras();

  qrDetalhe->ParamByName(QStringLiteral("empresa")).setAsInteger(empresa());
  qrDetalhe->ParamByName(QStringLiteral("id_material")).setAsInteger(id_material);
  qrDetalhe->Open();
  // The size names are opened before Editar runs, because its AfterEdit event puts qrTamanho into
  // edit only when that query is already active. For retail it stays closed, and every step on
  // sizes is skipped.
  if (ramo_ == RamoProduto::Restaurante) qrTamanho->Open();
  for (auto* q : {&qrOrigem, &qrCstIcms, &qrCsosn, &qrCstPis, &qrCstCofins, &qrUnidades, &qrCategorias, &qrCfop,
                  &qrSetores})
    (*q)->Open();

  // An id that finds no row leaves the dataset open, empty and not in edit, so Gravar and the
  // search actions return without doing anything. Going through Editar, and not a bare Edit, also
  // records the stock quantity that VerificarEstoqueSetor compares with later.
  if (id_material > 0) {
    if (!qrDetalhe->IsEmpty()) Editar();
  } else {
    qrDetalhe->Append();
  }
  bNovoReg = id_material == 0;

  auto q = AbrirConsulta(QStringLiteral("select b_utiliza_margem_preco_prazo, margem_preco_prazo from empresas"
                                   " where emp_001 = :emp"),
                    {empresa()});
  // These two settings drive the term price in CalculaMargem. A company without a row leaves both
  // members as they were.
  if (!q->IsEmpty()) {
    b_calcula_margem_preco_prazo = q->Fields(0).AsBoolean();
    d_calculo_margem_prazo = q->Fields(1).AsFloat();
  }
}

TRegistroProduto::~TRegistroProduto() = default;

int TRegistroProduto::empresa() const { return Projeto.iEmp; }

void TRegistroProduto::criarConsultas() {
  qrDetalhe = std::make_shared<db::Query>(&conexao());
  qrDetalhe->SQL.setText(SqlDetalhe(ramo_));
  qrDetalhe->InsertSQL = SqlInsercao(ramo_);
  QStringList sets;
  // arg replaces both %1 marks, giving for example "mat_003 = :mat_003". The keys mat_001 and
  // emp_001 are in the set list as well, which is why the where clause uses the :OLD_ parameters
  // to find the row.
  for (const QString& c : colunas(ramo_)) sets << QStringLiteral("%1 = :%1").arg(c);
  qrDetalhe->ModifySQL = QStringLiteral("update materiais set %1 where mat_001 = :OLD_mat_001 and emp_001 = :OLD_emp_001")
                             .arg(sets.join(QStringLiteral(", ")));
  qrDetalhe->DeleteSQL = QStringLiteral("delete from materiais where mat_001 = :OLD_mat_001 and emp_001 = :OLD_emp_001");

  qrTamanho = std::make_shared<db::Query>(&conexao());
  qrTamanho->SQL.setText(QStringLiteral(
      "select id_empresa, tamanho_p, tamanho_m, tamanho_g, tamanho_gg, tamanho_extra from desc_tamanho_material"
      " where id_empresa = :empresa"));
  qrTamanho->ParamByName(QStringLiteral("empresa")).setAsInteger(empresa());

  qrOrigem = NovaListaFiscal(ListaFiscal::Origem);
  qrCstIcms = NovaListaFiscal(ListaFiscal::CstIcms);
  qrCsosn = NovaListaFiscal(ListaFiscal::Csosn);
  qrCstPis = NovaListaFiscal(ListaFiscal::CstPis);
  qrCstCofins = NovaListaFiscal(ListaFiscal::CstCofins);
  qrCfop = NovaListaFiscal(ListaFiscal::Cfop);
  // Only units with sit_001 = 4 are offered, and the same holds for the categories below; the
  // sectors have no such filter.
  qrUnidades = lista(QStringLiteral("select uni_001 as codigo, cast(uni_003 || ' - ' || uni_002 as varchar(300)) as descricao"
                                    " from unidades where sit_001 = 4 and emp_001 = :empresa order by uni_003"));
  qrCategorias = lista(QStringLiteral("select cat_001 as codigo, cat_002 as descricao from categoria"
                                      " where sit_001 = 4 and emp_001 = :empresa order by cat_002"));
  qrSetores = lista(QStringLiteral("select id_setor as codigo, descricao from setor_estoque where id_empresa = :empresa"
                                   " order by descricao"));
  for (auto* q : {&qrUnidades, &qrCategorias, &qrSetores})
    (*q)->ParamByName(QStringLiteral("empresa")).setAsInteger(empresa());
}

void TRegistroProduto::ligarRegras() {
  qrDetalhe->OnNewRecord = [this](db::DataSet&) { novoRegistro(); };
  // Gravar has already run the checks when it posts, and verificado_ tells this event so. A post
  // that comes from elsewhere, such as the Refresh in VerificarEstoqueSetor, finds the flag off
  // and is checked here.
  qrDetalhe->BeforePost = [this](db::DataSet&) {
    if (!verificado_) antesDeGravar();
  };
  // The fields exist only once the query is open, so labels, formats and rules are attached here
  // and again at each later open, for example when Novo reopens the query that Excluir closed.
  qrDetalhe->AfterOpen = [this](db::DataSet& ds) {
    auto rotulo = [&](const char* campo, const char* texto, bool obrigatorio) {
      // FieldByName is used for columns that both trades select. The list with `peso` below uses
      // FindField and tests the pointer, because the retail query does not have that column.
      db::Field& f = ds.FieldByName(QLatin1String(campo));
      f.DisplayLabel = QString::fromUtf8(texto);
      f.Required = obrigatorio;
    };
    rotulo("mat_001", "ID", true);
    rotulo("mat_004", "Código", false);
    rotulo("mat_003", "Descrição", true);
    rotulo("uni_001", "Unidade de medida", true);
    rotulo("sit_001", "Situação", true);
    rotulo("b_peso_balanca", "Habilita venda por peso na balança", true);
    rotulo("b_exporta_peso_balanca", "Exporta peso para balança", true);
    rotulo("b_exige_alterar_preco_venda", "Altera valor unitário", true);
    for (const char* c : {"mat_012", "mat_006", "mat_008", "valor_tabela2", "valor_atacado", "valor_tam_p", "valor_tam_m",
                          "valor_tam_g", "valor_tam_gg", "valor_tam_extra"})
      ds.FieldByName(QLatin1String(c)).DisplayFormat = QStringLiteral("#,##0.00");
    for (const char* c : {"mat_014", "mat_015", "estoque", "tara_balanca", "peso"})
      if (db::Field* f = ds.FindField(QLatin1String(c))) f->DisplayFormat = QStringLiteral("#,##0.000");
    ds.FieldByName(QStringLiteral("mat_018")).DisplayFormat = QStringLiteral("#,##0.00");

    // These handlers run on changes made by code as well as by the user, so a rule that writes its
    // own field calls itself again. Each rule therefore returns early when regrasSuspensas_ is on,
    // and those that clear their field also handle a null value first.
    ds.FieldByName(QStringLiteral("mat_004")).OnChange = [this](db::Field& f) { regraCodigo(f); };
    ds.FieldByName(QStringLiteral("ncm")).OnChange = [this](db::Field& f) { regraNcm(f); };
    ds.FieldByName(QStringLiteral("id_fornecedor")).OnChange = [this](db::Field& f) { regraFornecedor(f); };
    ds.FieldByName(QStringLiteral("id_setor")).OnChange = [this](db::Field&) { regraSetor(); };
    // A change of sale price recalculates the margin, while a change of cost (mat_012) or margin
    // (mat_018) recalculates the sale price. mat_006 enters the same sums but has no handler, so
    // changing it alone recalculates nothing.
    ds.FieldByName(QStringLiteral("mat_008")).OnChange = [this](db::Field&) {
      if (!regrasSuspensas_) regraPrecoVenda();
    };
    for (const char* c : {"mat_012", "mat_018"})
      ds.FieldByName(QLatin1String(c)).OnChange = [this](db::Field&) {
        if (!regrasSuspensas_) CalculaMargem(QStringLiteral("P"));
      };
  };
  // The size names change only while an existing product is being edited; they
  // are written after the product row (Gravar) or dropped with its changes.
  qrDetalhe->AfterEdit = [this](db::DataSet&) { editarTamanhos(); };
  qrDetalhe->AfterCancel = [this](db::DataSet&) { cancelarTamanhos(); };
  qrDetalhe->AfterClose = [this](db::DataSet&) { cancelarTamanhos(); };
}

void TRegistroProduto::editarTamanhos() {
  // The Browse test keeps a second Edit of the product from restarting an edit of the names that
  // is already open.
  if (ramo_ == RamoProduto::Restaurante && qrTamanho->Active() && !qrTamanho->IsEmpty() &&
      qrTamanho->State() == db::DataSetState::Browse)
    qrTamanho->Edit();
}

void TRegistroProduto::cancelarTamanhos() {
  // This runs after a cancel and after a close, so it has to accept a missing query and one that
  // is not being edited; in both cases it does nothing.
  if (qrTamanho && qrTamanho->State() == db::DataSetState::Edit) qrTamanho->Cancel();
}

bool TRegistroProduto::EmEdicao() const {
  const auto s = qrDetalhe->State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// ================================================================ new record

void TRegistroProduto::novoRegistro() {
  // The number is only a proposal and reserves nothing. It is kept in codigoProposto_ so that the
  // save can tell a reference code the user left alone from one that was typed.
  codigoProposto_ = ProximoCodigo(QStringLiteral("materiais"), QStringLiteral("mat_001"), empresa(),
                                  QStringLiteral("emp_001"));
  // Importing outside retail leaves the reference code empty, to be filled from ImpEan by
  // PreencherImportacao; in the other cases the proposed number is the starting code.
  PreencherNovoProduto(conexao(), *qrDetalhe, empresa(), codigoProposto_, !ModoImportacao || Varejo());
}

void TRegistroProduto::PreencherNovoProduto(db::Connection& c, db::DataSet& dados, int empresa, int codigo,
                                            bool codigoReferencia) {
  // Works only on the arguments and the logged-in user, so it can fill any dataset that has these
  // MATERIAIS fields, not only qrDetalhe.
  auto campo = [&dados](const char* nome) -> db::Field& { return dados.FieldByName(QLatin1String(nome)); };
  campo("dat_001_1").setAsDateTime(DataHoraServidor(c));
  campo("usu_001_1").setAsInteger(Projeto.iUsuario);
  for (const char* n : {"mat_008", "mat_009", "mat_012", "mat_014", "mat_015", "mat_017", "mat_018", "mat_020", "mat_021"})
    campo(n).setAsInteger(0);
  campo("tipo_producao").setAsString(QStringLiteral("P"));
  campo("mat_001").setAsInteger(codigo);
  // On qrDetalhe this write fires regraCodigo: if another product already uses the number as its
  // code, the user is told and the field ends up empty.
  if (codigoReferencia) campo("mat_004").setAsString(QString::number(codigo));
  campo("emp_001").setAsInteger(empresa);
  campo("mtp_001").setAsInteger(1);
  campo("b_venda_tamanho").setAsBoolean(false);
  campo("tamanho_padrao").setAsString(QStringLiteral("M"));
  for (const char* n : {"b_peso_balanca", "b_exporta_peso_balanca", "b_exige_alterar_preco_venda", "b_exige_70pc_valor_unit"})
    campo(n).setAsBoolean(false);
  // 4 is the state that AlternarSituacao treats as active, so a new product starts active.
  campo("sit_001").setAsInteger(4);
  campo("valor_atacado").setAsInteger(0);
}

// ================================================================ field rules

void TRegistroProduto::AtribuirSemRegras(const QString& campo, const QVariant& valor) {
  // The old value is put back, not a plain false, so a call made while the rules are already
  // suspended does not switch them on again for its caller.
  Restaura fim{regrasSuspensas_, regrasSuspensas_};
  regrasSuspensas_ = true;
  Campo(campo).setValue(valor);
}

QString TRegistroProduto::produtoComCodigo(const QString& codigo) const {
  // A record being edited must not count itself as a duplicate, so its own id is left out. While
  // inserting, `not :editando` is true and every product counts, including one that has meanwhile
  // taken the proposed id. The answer is "id - description", or an empty text when the code is
  // free.
  const bool editando = qrDetalhe->State() == db::DataSetState::Edit;
  auto q = AbrirConsulta(QStringLiteral("select mat_001, mat_003 from materiais where emp_001 = :emp and mat_004 = :codigo"
                                   " and (not :editando or mat_001 <> :id) order by mat_001 limit 1"),
                    {empresa(), codigo, editando, qrDetalhe->FieldByName(QStringLiteral("mat_001")).AsInteger()});
  if (q->IsEmpty()) return QString();
  return q->Fields(0).AsString() + QStringLiteral(" - ") + q->Fields(1).AsString();
}

void TRegistroProduto::regraCodigo(db::Field& f) {
  if (regrasSuspensas_ || f.IsNull()) return;
  const QString outro = produtoComCodigo(f.AsString());
  if (outro.isEmpty()) return;
  ui::Informacao(mensagemCodigo(outro));
  // An existing product aborts the change, while a new one continues with an empty code. The Clear
  // fires this rule again, and the null test at the top ends that second call.
  if (qrDetalhe->State() == db::DataSetState::Edit) ui::Abort();
  f.Clear();
}

void TRegistroProduto::regraNcm(db::Field& f) {
  if (regrasSuspensas_ || f.IsNull()) return;
  const QString ncm = f.AsString();
  // An unknown NCM is cleared before the abort, so the rejected text does not stay in the record.
  // The Clear comes back here with a null value and returns at once.
  if (!primeiroValor(QStringLiteral("select 1 from ibpt where ncm = :ncm limit 1"), {ncm}).isValid()) {
    ui::Aviso(QStringLiteral("NCM não encontrado!"));
    f.Clear();
    ui::Abort();
  }
  // One NCM can have several CEST codes; the lowest is taken as a suggestion and overwrites what
  // the field held. When there is none, the user gets a warning, the NCM is kept and the CEST is
  // left untouched.
  const QVariant cest =
      primeiroValor(QStringLiteral("select cest_codigo from cest where ncm_codigo = :ncm order by cest_codigo limit 1"), {ncm});
  if (cest.isValid())
    qrDetalhe->FieldByName(QStringLiteral("cest")).setValue(cest);
  else
    ui::Aviso(QStringLiteral("CEST para o NCM informado não encontrada(o)!"));
}

void TRegistroProduto::regraFornecedor(db::Field& f) {
  if (regrasSuspensas_) return;
  // nome_fantasia comes from the join and is only shown, never written with the product. The rule
  // keeps it in step with the id, so that the form does not show the former supplier's name.
  db::Field& nome = qrDetalhe->FieldByName(QStringLiteral("nome_fantasia"));
  if (f.IsNull()) {
    nome.Clear();
    return;
  }
  const QVariant v = primeiroValor(QStringLiteral("select nome_fantasia from fornecedor where id_situacao = 4"
                                                  " and id_empresa = :emp and id_fornecedor = :id"),
                                   {empresa(), f.AsInteger()});
  // Only a supplier of this company with id_situacao = 4 is accepted, the same condition
  // PesquisarFornecedor filters by. Any other id is emptied with a warning but without an abort,
  // so the caller carries on.
  if (v.isValid()) {
    nome.setValue(v);
    return;
  }
  ui::Aviso(QStringLiteral("Fornecedor não encontrada(o)!"));
  nome.Clear();
  f.Clear();
}

void TRegistroProduto::regraSetor() {
  if (regrasSuspensas_) return;
  // Shows the quantity held in the sector just chosen, and 0 when the product has no row there.
  // Only the field on screen changes; no stock is written.
  const QVariant v = primeiroValor(QStringLiteral("select quantidade from setor_estoque_material where id_material = :mat"
                                                  " and id_setor = :setor and id_empresa = :emp limit 1"),
                                   {Campo(QStringLiteral("mat_001")).AsInteger(), Campo(QStringLiteral("id_setor")).Value(),
                                    Campo(QStringLiteral("emp_001")).AsInteger()});
  Campo(QStringLiteral("estoque")).setAsFloat(v.isValid() ? v.toDouble() : 0.0);
}

void TRegistroProduto::regraPrecoVenda() {
  // The margin comes first because it applies to both trades; the size prices that follow are for
  // the restaurant only.
  CalculaMargem(QStringLiteral("V"));
  if (ramo_ != RamoProduto::Restaurante || !EmEdicao()) return;
  // The price of the default size follows the sale price.
  static const QStringList tamanhos = {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G"),
                                       QStringLiteral("GG"), QStringLiteral("E")};
  static const QStringList colunasTamanho = {QStringLiteral("valor_tam_p"), QStringLiteral("valor_tam_m"),
                                             QStringLiteral("valor_tam_g"), QStringLiteral("valor_tam_gg"),
                                             QStringLiteral("valor_tam_extra")};
  // The two lists run in parallel: "G" is at index 2 and leads to valor_tam_g. A default size
  // outside the list gives -1, and no size price is touched.
  const int i = tamanhos.indexOf(Campo(QStringLiteral("tamanho_padrao")).AsString());
  if (i >= 0) Campo(colunasTamanho[i]).setValue(Campo(QStringLiteral("mat_008")).Value());
}

void TRegistroProduto::CalculaMargem(const QString& tipo) {
  if (!EmEdicao()) return;
  // Writing the price below fires the rule that would recalculate the margin, and the other way
  // round. That nested call finds the flag on, turns it off and returns, so the value the user
  // typed is not recalculated.
  if (bDescCalculado) {
    bDescCalculado = false;
    return;
  }
  bDescCalculado = true;
  // When no field was written there is no nested call to turn the flag off. Without this reset the
  // next real change would be swallowed.
  Restaura fim{bDescCalculado, false};
  const double ficha = Campo(QStringLiteral("mat_006")).AsFloat();
  const double custo = Campo(QStringLiteral("mat_012")).AsFloat();
  const double margem = Campo(QStringLiteral("mat_018")).AsFloat();
  // "P" works out the price from the margin, over mat_006 plus the cost. With mat_006 at 2, cost 8
  // and margin 50 the base is 10 and the price 10 + 10 * 50 / 100 = 15. With a cost or margin of
  // zero the price stays as typed.
  if (tipo.toUpper() == QLatin1String("P")) {
    if (custo > 0 && margem > 0)
      Campo(QStringLiteral("mat_008")).setAsFloat((ficha + custo) + (ficha + custo) * margem / 100.0);
  } else if (tipo.toUpper() == QLatin1String("V")) {
    // "V" is the inverse: a price of 15 over a base of 10 gives (15 / 10 - 1) * 100 = 50. The test
    // avoids a division by zero, and a price below the base gives a negative margin.
    if (ficha + custo > 0)
      Campo(QStringLiteral("mat_018")).setAsFloat((Campo(QStringLiteral("mat_008")).AsFloat() / (ficha + custo) - 1) * 100.0);
  }
  const double venda = Campo(QStringLiteral("mat_008")).AsFloat();
  // Read again after the step above, so the term price follows the new sale price: 15 with a term
  // margin of 10 gives 16.5.
  if (b_calcula_margem_preco_prazo && venda > 0)
    Campo(QStringLiteral("valor_tabela2")).setAsFloat(venda * d_calculo_margem_prazo / 100.0 + venda);
}

QStringList TRegistroProduto::NomesTamanhos() const {
  // Callers get either an empty list or exactly five names, in the order P, M, G, GG, extra. For
  // retail the query is never opened by this class, so the list is empty.
  if (!qrTamanho->Active() || qrTamanho->IsEmpty()) return {};
  QStringList nomes;
  for (const char* c : {"tamanho_p", "tamanho_m", "tamanho_g", "tamanho_gg", "tamanho_extra"})
    nomes << qrTamanho->FieldByName(QLatin1String(c)).AsString();
  return nomes;
}

void TRegistroProduto::definirTributacao(int orm, const QString& cfop, int cst, int cso, int pis, int cof) {
  // The fields are overwritten as a set, so nothing remains from an earlier preset. Outside an
  // edit or insert the call does nothing.
  if (!EmEdicao()) return;
  Campo(QStringLiteral("orm_codigo")).setAsInteger(orm);
  Campo(QStringLiteral("cfop_consumidor")).setAsString(cfop);
  Campo(QStringLiteral("cst_consumidor")).setAsInteger(cst);
  Campo(QStringLiteral("cso_codigo")).setAsInteger(cso);
  Campo(QStringLiteral("pis_codigo_saida")).setAsInteger(pis);
  Campo(QStringLiteral("cof_codigo_saida")).setAsInteger(cof);
}

// The three presets share origin 0 and code 49 for pis and cof. They differ in cst and cso, and
// the ST one also in its CFOP.
void TRegistroProduto::DefinirComoIsento() { definirTributacao(0, QStringLiteral("5102"), 40, 400, 49, 49); }
void TRegistroProduto::DefinirComoTributado() { definirTributacao(0, QStringLiteral("5102"), 0, 102, 49, 49); }
void TRegistroProduto::DefinirComoST() { definirTributacao(0, QStringLiteral("5405"), 60, 500, 49, 49); }

bool TRegistroProduto::AlternarSituacao(bool marcado) {
  db::Field& sit = Campo(QStringLiteral("sit_001"));
  // The result is the state the record really has, not the one asked for. The caller can put its
  // check box back when the user answers No or when the record is not being edited.
  if (!EmEdicao()) return sit.AsInteger() == 4;
  if (sit.AsInteger() != 4) {
    sit.setAsInteger(4);
  } else if (!marcado) {
    if (ui::Mensagem(QStringLiteral("Deseja realmente inativar o produto? Se inativar não será possível fazer venda nesse "
                                    "produto."),
                     QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) == ui::Yes)
      sit.setAsInteger(3);
  }
  return sit.AsInteger() == 4;
}

void TRegistroProduto::PreencherImportacao(bool comCodigoENome, bool comOrigem) {
  if (!ModoImportacao || !EmEdicao()) return;
  auto atribuir = [this](const char* campo, const QVariant& valor) {
    // Each value passes through the field rules. A refusal, such as an unknown NCM, skips that
    // field alone and the import goes on; other errors still reach the caller.
    try {
      Campo(QLatin1String(campo)).setValue(valor);
    } catch (const ui::AbortException&) {
      // the rule showed its message and refused the value
    }
  };
  auto texto = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
  // A text that is not a whole number becomes an invalid QVariant, so it does not pass for code 0.
  // The reading is decimal: "060" gives 60.
  auto inteiro = [](const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant();
  };
  if (comCodigoENome) {
    atribuir("mat_004", texto(ImpEan));
    atribuir("mat_003", texto(ImpNome));
  }
  atribuir("uni_001", 1);
  // The cost goes in before the sale price so that the price rule can work out the margin: cost
  // 10, then price 15, gives 50 when mat_006 is 0. With the price first the base would still be 0,
  // and the margin would stay at 0.
  atribuir("mat_012", ImpVlrCusto);
  atribuir("mat_008", ImpVlrVenda);
  atribuir("ncm", texto(ImpNcm));
  // This has to come after the NCM, whose rule writes a CEST of its own; set earlier, the imported
  // code would be replaced by that suggestion.
  atribuir("cest", texto(ImpCest));
  if (comOrigem) atribuir("orm_codigo", 1);
  atribuir("cst_consumidor", inteiro(ImpCst));
  atribuir("cso_codigo", inteiro(ImpCsosn));
  atribuir("pis_codigo_saida", inteiro(ImpCstPis));
  atribuir("cof_codigo_saida", inteiro(ImpCstCof));
  atribuir("cfop_consumidor", texto(ImpCFOP));
  atribuir("icms", ImpAliqIcms);
  atribuir("pis", ImpAliqPis);
  atribuir("cofins", ImpAliqCof);
}

// ================================================================ stock in the sector

void TRegistroProduto::VerificarEstoqueSetor() {
  // Compares the quantity on screen with the one recorded when editing began. Only an existing
  // product is handled here; a new one gets its stock in gravarNovo. If the user answers No,
  // nothing is written: estoque is not part of the update, and FQuantidadeAtual is unchanged, so
  // the next save asks again.
  if (qrDetalhe->State() != db::DataSetState::Edit) return;
  const double estoque = Campo(QStringLiteral("estoque")).AsFloat();
  if (estoque == FQuantidadeAtual) return;
  if (!Pergunta(txt::Format(QStringLiteral("Deseja adicionar %.2f ao estoque?"), {estoque}))) return;

  // The movement uses four decimals although the question shows two. All three values are read
  // before the transaction begins.
  const double q = txt::Arredondar(estoque, 4);
  const int produto = Campo(QStringLiteral("mat_001")).AsInteger();
  const int setor = Campo(QStringLiteral("id_setor")).AsInteger();
  {
    // Reset and entry together: a failure leaves the sector as it was.
    db::TransactionScope tx(conexao());
    // The row is set to zero first so that the entry below starts from nothing and does not add to
    // the old balance. Each of the two steps gets its own history line, ZERAR and ENTRADA.
    ExecutarSQLParametros(QStringLiteral("update setor_estoque_material set quantidade = 0 where id_material = :mat"
                            " and id_setor = :setor and id_empresa = :emp"),
             {produto, setor, empresa()});
    RegistrarHistoricoEstoque(QStringLiteral("ZERAR"), QStringLiteral("CAD. PRODUTO"), produto, 0, 0, 0, -1, -1, -1,
                              QString());
    LancarMovimentoEstoque(conexao(), {.idMaterial = produto, .sTipoMovimento = QStringLiteral("E"), .dQuantidade = q,
                                       .sTipo = QStringLiteral("M"), .idSetor = setor});
    RegistrarHistoricoEstoque(QStringLiteral("ENTRADA"), QStringLiteral("CAD. PRODUTO"), produto, q, 0, 0, -1, -1, -1,
                              QString());
    tx.commit();
  }
  // Updated only after the commit, so that a failed movement is offered again and a completed one
  // is not asked about twice.
  FQuantidadeAtual = estoque;
  // Re-read: the pending changes are written first (the restaurant record
  // without the field checks of its save), then editing goes on.
  FValidacao = false;
  // The false set above lasts until this method ends, even if the refresh aborts. While it is off,
  // antesDeGravar still checks the code for duplicates and stamps the change; it skips the
  // mandatory field messages only, and for retail not even those.
  Restaura fim{FValidacao, true};
  qrDetalhe->Refresh();
  qrDetalhe->Edit();
}

void TRegistroProduto::gravarEstoqueNovoProduto(int idProduto) {
  // The id is passed in because the one finally taken is known only under the code lock.
  GravarEstoqueNovoProduto(conexao(), idProduto, Campo(QStringLiteral("id_setor")).AsInteger(), empresa(),
                           Campo(QStringLiteral("estoque")).AsFloat(), QStringLiteral("CAD. PRODUTO"));
}

void TRegistroProduto::GravarEstoqueNovoProduto(db::Connection& c, int idProduto, int setor, int empresa,
                                                double quantidade, const QString& modulo) {
  // A row left for this product and sector takes the quantity too, so the
  // stock matches the history line below.
  const int alteradas = ExecutarSQLParametros(c, QStringLiteral("update setor_estoque_material set quantidade = :qtde"
                                                               " where id_material = :mat and id_setor = :setor and id_empresa = :emp"),
                                             {quantidade, idProduto, setor, empresa});
  if (alteradas == 0)
    ExecutarSQLParametros(c, QStringLiteral("insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade)"
                                            " values (:mat, :setor, :emp, :qtde)"),
                          {idProduto, setor, empresa, quantidade});
  RegistrarHistoricoEstoque(c, QStringLiteral("ENTRADA"), modulo, idProduto, quantidade, 0, 0, -1, -1, -1, QString());
}

// ================================================================ actions

void TRegistroProduto::Novo() {
  // Excluir leaves the query closed, hence the reopening. An edit in progress is dropped without a
  // question, so a caller that wants to ask the user must do it before.
  if (!qrDetalhe->Active()) qrDetalhe->Open();
  if (EmEdicao()) qrDetalhe->Cancel();
  qrDetalhe->Append();
}

void TRegistroProduto::Editar() {
  qrDetalhe->Edit();
  // Read after Edit and before the user types, this is the reference that VerificarEstoqueSetor
  // compares with.
  FQuantidadeAtual = Campo(QStringLiteral("estoque")).AsFloat();
}

void TRegistroProduto::Cancelar() {
  qrDetalhe->Cancel();
  // The re-read also brings back the columns that only come from joins, such as the supplier's
  // name and the sector's stock.
  if (qrDetalhe->Active()) qrDetalhe->Refresh();
}

void TRegistroProduto::VerificarInicioGravacao() {
  // Gravar does not run this step itself: a caller that skips it saves without the stock question
  // and without the check for a repeated name. The name check applies to new products only, so
  // renaming an existing one to a name in use is not stopped here.
  if (qrDetalhe->State() == db::DataSetState::Edit) {
    VerificarEstoqueSetor();
    return;
  }
  if (qrDetalhe->State() != db::DataSetState::Insert) return;
  if (ProdutoDescricaoExiste(Campo(QStringLiteral("mat_003")).AsString())) {
    ui::Informacao(QStringLiteral("Já existe um produto cadastrado com este nome, verifique..."));
    AtivarDadosCadastrais();
    FocarCampo(QStringLiteral("mat_003"));
    ui::Abort();
  }
}

void TRegistroProduto::antesDeGravar() {
  const bool editando = qrDetalhe->State() == db::DataSetState::Edit;
  db::Field& codigo = Campo(QStringLiteral("mat_004"));
  // A new record's code that still holds the proposed number follows the id
  // taken at the save and is checked then, under the code lock.
  const bool codigoProposto = !editando && codigo.AsString() == QString::number(codigoProposto_);
  if (!codigo.IsNull() && !codigoProposto) {
    const QString outro = produtoComCodigo(codigo.AsString());
    if (!outro.isEmpty()) {
      ui::Informacao(mensagemCodigo(outro));
      // An edited product keeps its typed code and the save stops. For a new one the code is
      // emptied, and the check for a blank code just below then stops the save with the cursor on
      // that field.
      if (editando) ui::Abort();
      Restaura fim{regrasSuspensas_, regrasSuspensas_};
      regrasSuspensas_ = true;
      codigo.Clear();
    }
  }
  // FValidacao is off only during the re-read in VerificarEstoqueSetor, so a normal save goes
  // through these checks for both trades. They stop at the first failure, and the order decides
  // which message the user sees.
  if (FValidacao || Varejo()) {
    auto recusar = [this](const QString& mensagem, const QString& campo) {
      ui::Informacao(mensagem);
      FocarCampo(campo);
      ui::Abort();
    };
    if (codigo.AsString().trimmed().isEmpty())
      recusar(QStringLiteral("Favor informar um código de referência."), QStringLiteral("mat_004"));
    if (Campo(QStringLiteral("mat_003")).AsString().trimmed().isEmpty())
      recusar(QStringLiteral("Favor informar a Descrição."), QStringLiteral("mat_003"));
    // Only an empty price is refused; 0 passes, and it is also the value a new product starts
    // with.
    if (Campo(QStringLiteral("mat_008")).IsNull())
      recusar(QStringLiteral("Favor informar um Valor Unitário."), QStringLiteral("mat_008"));
    if (Campo(QStringLiteral("cat_001")).IsNull())
      recusar(QStringLiteral("Favor informar a categoria."), QStringLiteral("cat_001"));
    if (Campo(QStringLiteral("uni_001")).IsNull())
      recusar(QStringLiteral("Favor informar uma Unidade."), QStringLiteral("uni_001"));
    if (Campo(QStringLiteral("id_setor")).IsNull())
      recusar(QStringLiteral("Favor informar o setor."), QStringLiteral("id_setor"));
  }
  if (editando) {
    // Stamped after the checks, so a refused save does not mark the record as changed.
    Campo(QStringLiteral("dat_001_2")).setAsDateTime(DataHoraServidor());
    Campo(QStringLiteral("usu_001_2")).setAsInteger(Projeto.iUsuario);
  }
}

void TRegistroProduto::Gravar() {
  if (!EmEdicao()) return;
  const bool inserindo = qrDetalhe->State() == db::DataSetState::Insert;
  // The checks (and their messages) run before any lock is taken.
  antesDeGravar();
  // Set only once the checks have passed. The Restaura below clears it if the save fails,
  // otherwise the next post would go through unchecked.
  verificado_ = true;
  Restaura fim{verificado_, false};
  if (inserindo)
    gravarNovo();
  else
    gravarAlteracao();
  verificado_ = false;

  // The names are posted after the product has been saved, outside its transaction. A product save
  // that fails does not get this far, and the names stay in edit with the record.
  if (ramo_ == RamoProduto::Restaurante && qrTamanho->State() == db::DataSetState::Edit) {
    qrTamanho->Post();
    TamanhosGravados();
  }
  const int id = Campo(QStringLiteral("mat_001")).AsInteger();
  if (ModoImportacao) ImpCodProdutoGerado = id;
  // A new product was opened with id 0, and a refresh with that parameter would come back empty.
  // The id just saved becomes the query's parameter, so the same record is shown again.
  qrDetalhe->ParamByName(QStringLiteral("id_material")).setAsInteger(id);
  qrDetalhe->Refresh();
}

void TRegistroProduto::gravarNovo() {
  const QString codigoSeguindo = QString::number(codigoProposto_);
  try {
    // The code helper supplies the id and calls the lambda with it, so all that depends on the id
    // happens inside: the code that follows it, the stock row and the product row. An exception
    // from the lambda undoes them together.
    InserirComProximoCodigo(QStringLiteral("materiais"), QStringLiteral("mat_001"), empresa(), QStringLiteral("emp_001"),
                            QString(), [&](int codigo) {
                              // The id and the code are written by the program here. With the
                              // rules on, regraCodigo would open a message box while the lock is
                              // held.
                              Restaura fim{regrasSuspensas_, false};
                              regrasSuspensas_ = true;
                              Campo(QStringLiteral("mat_001")).setAsInteger(codigo);
                              db::Field& cod = Campo(QStringLiteral("mat_004"));
                              // The comparison uses the number proposed when the record was
                              // created. If that was 120 and the id taken is 121, "120" becomes
                              // "121" and is checked, while a code typed by the user, such as a
                              // bar code, is left alone.
                              if (cod.AsString() == codigoSeguindo) {
                                // When the proposed number went to another terminal's product
                                // the code follows the id taken.
                                cod.setAsString(QString::number(codigo));
                                const QString outro = produtoComCodigo(cod.AsString());
                                if (!outro.isEmpty()) throw CodigoEmUso(mensagemCodigo(outro));
                              }
                              // The stock row and history line first: when the product row
                              // is refused the record stays as typed and nothing was written.
                              gravarEstoqueNovoProduto(codigo);
                              qrDetalhe->Post();
                            });
  } catch (const CodigoEmUso& e) {
    ui::Informacao(e.mensagem());
    Restaura fim{regrasSuspensas_, false};
    regrasSuspensas_ = true;
    // The record stays in insert with an empty code, so the user can type another and save again.
    // The rules are suspended for the clearing, and the abort tells the caller that nothing was
    // saved.
    Campo(QStringLiteral("mat_004")).Clear();
    ui::Abort();
  }
}

void TRegistroProduto::gravarAlteracao() {
  // The mark for integration and the product row are committed together, so a refused post does
  // not leave an unchanged product marked.
  db::TransactionScope tx(conexao());
  MarcarProdutoNaoIntegrado(Campo(QStringLiteral("mat_001")).AsInteger());
  qrDetalhe->Post();
  tx.commit();
}

bool TRegistroProduto::produtoEmUso(int idProduto) const {
  // The references the schema does not enforce: sales, purchases, quotes and technical sheets.
  return primeiroValor(QStringLiteral("select 1 from vendaitem where mat_001 = :id and emp_001 = :emp"
                                      " union all select 1 from nota_entrada_item where id_material = :id and id_empresa = :emp"
                                      " union all select 1 from orcamento_item where id_material = :id and id_empresa = :emp"
                                      " union all select 1 from materiais_composicao"
                                      "   where (id_material = :id or id_composicao = :id) and id_empresa = :emp"
                                      " limit 1"),
                       {idProduto, empresa()})
      .isValid();
}

void TRegistroProduto::Excluir() {
  if (!qrDetalhe->Active() || qrDetalhe->IsEmpty()) return;
  if (EmEdicao()) qrDetalhe->Cancel();
  const int id = Campo(QStringLiteral("mat_001")).AsInteger();
  if (ui::Mensagem(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita"),
                   QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) == ui::Yes) {
    // Asked before the delete because the database would let these cases through. Constraints it
    // does enforce surface as a db::Error, and both ways lead to the same offer to deactivate.
    bool recusado = produtoEmUso(id);
    if (!recusado) {
      try {
        qrDetalhe->Delete();
      } catch (const db::Error&) {
        recusado = true;
      }
    }
    if (recusado &&
        ui::Mensagem(QStringLiteral("Erro ao excluir o registro. A exclusão não é possível caso o item já tenha sido "
                                    "usado no sistema. Gostaria de inativar o item?"),
                     QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Error, ui::No) == ui::Yes)
      ExecutarSQLParametros(QStringLiteral("update materiais set sit_001 = 3 where mat_001 = :id and emp_001 = :emp"), {id, empresa()});
  }
  // The query is closed even when the user answers No, so the form has no record afterwards; Novo
  // opens it again.
  qrDetalhe->Close();
}

// ================================================================ search dialogs and quick-add records

namespace {

QVariant escolher(QWidget* dono, const QString& sql, const QVector<int>& visiveis, const QStringList& legendas,
                  int filtro, const QString& where) {
  // Tag equal to 1 marks a choice made in the dialog; any other way of closing it gives an invalid
  // value, and the callers then leave their field alone.
  TfrmBuscaRegistro busca(dono, sql, visiveis, legendas, 0, filtro, where, 0, 0);
  ExibirModal(busca);
  return busca.Tag == 1 ? busca.valor_retorno : QVariant();
}

}  // namespace

void TRegistroProduto::PesquisarNcm(QWidget* dono) {
  if (!EmEdicao()) return;
  const QVariant v = escolher(dono, QStringLiteral("select ncm, descricao from ibpt"), {0, 1},
                              {QStringLiteral("NCM"), QStringLiteral("Descrição")}, 0, QString());
  // Setting the field fires regraNcm, so a choice here also fills in the CEST. The search reads
  // the same table the rule checks against.
  if (v.isValid()) Campo(QStringLiteral("ncm")).setValue(v);
}

void TRegistroProduto::PesquisarCest(QWidget* dono) {
  if (!EmEdicao()) return;
  const QVariant v = escolher(dono, QStringLiteral("select cest_codigo, ncm_codigo, cest_descricao from cest"), {0, 1, 2},
                              {QStringLiteral("CEST"), QStringLiteral("NCM"), QStringLiteral("Descrição")}, 0, QString());
  if (v.isValid()) Campo(QStringLiteral("cest")).setValue(v);
}

void TRegistroProduto::PesquisarFornecedor(QWidget* dono) {
  if (!EmEdicao()) return;
  const QVariant v = escolher(dono, QStringLiteral("select id_fornecedor, nome_fantasia, razao_social from fornecedor"),
                              {0, 1, 2},
                              {QStringLiteral("Código "), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social")},
                              1, QStringLiteral("id_situacao=4 and id_empresa=%1").arg(empresa()));
  // The rule on this field then fetches the supplier's name for display.
  if (v.isValid()) Campo(QStringLiteral("id_fornecedor")).setValue(v);
}

namespace {

// A register's record form for a new record, shown modally; the form comes back for its result.
std::unique_ptr<QDialog> abrirNovoCadastro(const QString& classe, QWidget* dono) {
  // {0} asks the factory's creator for a new record. The form is returned instead of being
  // destroyed here because IncluirFornecedor still reads its dataset after the dialog has closed.
  auto f = CriarFormulario(classe, dono, {0});
  ExibirModal(*f);
  return f;
}

}  // namespace

bool TRegistroProduto::IncluirCategoria(QWidget* dono) {
  if (!EmEdicao()) return false;
  abrirNovoCadastro(QStringLiteral("TfrmDetalheCategoria"), dono);
  // Refreshed whether or not the user saved a category, since the form's result is not examined.
  // Accordingly true means that the form was shown, not that a record was added.
  qrCategorias->Refresh();
  return true;
}

bool TRegistroProduto::IncluirUnidade(QWidget* dono) {
  if (!EmEdicao()) return false;
  abrirNovoCadastro(QStringLiteral("TfrmDetalheUnidade"), dono);
  qrUnidades->Refresh();
  return true;
}

void TRegistroProduto::IncluirFornecedor(QWidget* dono) {
  if (!EmEdicao()) return;
  auto f = abrirNovoCadastro(QStringLiteral("TfrmDetalheFornecedor"), dono);
  auto* cadastro = dynamic_cast<TfrmModeloCadastroSimples*>(f.get());
  // A different form class, a closed query or an empty one means there is no supplier to take
  // over, and the product keeps the one it had.
  if (!cadastro || !cadastro->qrCadastro->Active() || cadastro->qrCadastro->IsEmpty()) return;
  const int id = cadastro->qrCadastro->FieldByName(QStringLiteral("id_fornecedor")).AsInteger();
  // An id of 0 means the new supplier was not saved. Otherwise the assignment runs
  // regraFornecedor, which fills in the name.
  if (id > 0) Campo(QStringLiteral("id_fornecedor")).setAsInteger(id);
}
