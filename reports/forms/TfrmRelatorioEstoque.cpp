/*
 * Offers eight stock listings behind one combo box and sends the chosen one to a report preview or
 * a spreadsheet. The combo's index drives everything: it picks the SQL in SqlListagem, the enabled
 * filters in cbRelatorioChange, the bound values in AbrirListagem and the layout in
 * MontarRelatorio. A new listing therefore needs a case in each of them and a combo item at the
 * matching position. btConfirmaClick runs the sequence: open the query, stop if it is empty, then
 * export or preview. All steps share qrRelatorio, so MontarRelatorio must follow AbrirListagem
 * with the index unchanged.
 */
#include "reports/forms/TfrmRelatorioEstoque.h"

#include <limits>
#include <stdexcept>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "reports/Saida.h"
#include "shell/MenuServices.h"
#include "shell/Planilha.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

const QString kSemDados = QStringLiteral("Sem dados para os critérios selecionados!");

// Stock rows and sectors: a product is listed once per sector it has stock in,
// once without sector when it has none.
const QString kJuntaEstoque = QStringLiteral(
    "  left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001\n"
    "  left join setor_estoque se on se.id_setor = stm.id_setor and se.id_empresa = stm.id_empresa\n");

// One text serves both movement listings. SqlListagem resolves [DETALHE] and [JUNTA_FORNECEDOR];
// [TIPO] and [FORNECEDOR] stay in until AbrirListagem knows the filters. Movements without a sale
// still appear because venda is left joined, with tipo_venda and cod_venda null.
const QString kMovimentos = QStringLiteral(
    "select me.data, m.mat_001 as id_material, m.mat_004 as cod_material, m.mat_003 as desc_material,\n"
    "       cat.cat_002 as categoria, case when me.tipo_movimento = 'S' then 'Saída' else 'Entrada' end as tipo_mov,\n"
    "       uni.uni_003 as unidade, me.quantidade, cast(me.observacao as varchar(200)) as observacao,\n"
    "       cast((case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda'\n"
    "                            when 'D' then 'Delivery' else null end) as varchar(20)) as tipo_venda,\n"
    "       v.ven_001 as cod_venda, u.usu_002 as usuario[DETALHE]\n"
    "  from movimentoestoque me\n"
    "  join materiais m on m.mat_001 = me.id_material and m.emp_001 = me.id_empresa\n"
    "  left join usuarios u on u.usu_001 = me.id_usuario\n"
    "  left join unidades uni on uni.uni_001 = m.uni_001 and uni.emp_001 = m.emp_001\n"
    "  left join categoria cat on cat.cat_001 = m.cat_001 and cat.emp_001 = m.emp_001\n"
    "  left join venda v on v.ven_001 = me.id_venda and v.emp_001 = me.id_empresa\n"
    "[JUNTA_FORNECEDOR]"
    " where me.id_empresa = :EMP and me.data >= :DTINI and me.data <= :DTFIM [TIPO][FORNECEDOR]\n"
    " order by me.data");

QString texto(db::Query& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); }
// Keeps the field's own type, so that the report column can format numbers and dates; texto is for
// values that get joined into a string.
QVariant valor(db::Query& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).Value(); }

}  // namespace

// Gives the SQL of a listing with its filter markers still inside; the text can run only after
// AbrirListagem has replaced them. An index outside the known listings throws, including the -1 of
// a combo without selection.
QString TfrmRelatorioEstoque::SqlListagem(int indice) {
  switch (indice) {
    case EstoqueAtual:
      // "order by 5, 2" counts the selected columns: unidade first, then codigo. Inserting a
      // column before them shifts the sort and breaks up the units the report groups by.
      // [CATEGORIA] follows an "and", so it must become a real condition and cannot be left empty.
      return QStringLiteral(
                 "select m.mat_001 as id_produto, m.mat_004 as codigo, m.mat_003 as descricao, cat.cat_002 as categoria,\n"
                 "       uni.uni_003 as unidade, coalesce(stm.quantidade, 0.00) as estoque,\n"
                 "       coalesce(m.mat_015, 0.00) as estoque_maximo, coalesce(m.mat_014, 0.00) as estoque_minimo,\n"
                 "       se.descricao as descricao_setor\n"
                 "  from materiais m\n"
                 "  left join unidades uni on uni.uni_001 = m.uni_001 and uni.emp_001 = m.emp_001\n"
                 "  left join categoria cat on cat.cat_001 = m.cat_001 and cat.emp_001 = m.emp_001\n") +
             kJuntaEstoque + QStringLiteral(" where m.emp_001 = :EMP and [CATEGORIA]\n order by 5, 2");
    case MovimentoEstoque:
      // The copy is needed because replace changes the string it is called on, and kMovimentos is
      // a shared constant. Both markers vanish here, leaving the plain column list and no supplier
      // join.
      return QString(kMovimentos).replace(QStringLiteral("[DETALHE]"), QString()).replace(QStringLiteral("[JUNTA_FORNECEDOR]"), QString());
    // Adds supplier, cost and sale price to the common text. A movement stored with valor_custo
    // 0.0 shows mat_012 instead, while one stored with 3.50 keeps 3.50. A null is not equal to
    // 0.0, so it stays null.
    case MovimentoEstoqueDetalhado:
      // Recorded without cost or price: the product's current ones.
      return QString(kMovimentos)
          .replace(QStringLiteral("[DETALHE]"),
                   QStringLiteral(",\n       frn.nome_fantasia as fornecedor,\n"
                                  "       case when me.valor_custo = 0.0 then m.mat_012 else me.valor_custo end as valor_custo,\n"
                                  "       case when me.valor_venda = 0.0 then m.mat_008 else me.valor_venda end as valor_venda"))
          .replace(QStringLiteral("[JUNTA_FORNECEDOR]"),
                   QStringLiteral("  left join fornecedor frn on frn.id_fornecedor = me.id_fornecedor and frn.id_empresa = me.id_empresa\n"));
    case EstoqueIngredientes:
      // The left joins keep an ingredient without stock, as one row with 0.00 and no sector; one
      // held in two sectors gives two rows. The unit leads the sort because the report groups by
      // it.
      return QStringLiteral(
          "select c.id_composicao, c.descricao, uni.uni_003 as unidade, c.valor_custo,\n"
          "       coalesce(sec.quantidade, 0.00) as estoque, coalesce(c.estoque_minimo, 0.00) as estoque_minimo,\n"
          "       se.descricao as setor_estoque\n"
          "  from composicao c\n"
          "  left join setor_estoque_composicao sec on sec.id_composicao = c.id_composicao and sec.id_empresa = c.id_empresa\n"
          "  left join setor_estoque se on se.id_setor = sec.id_setor and se.id_empresa = sec.id_empresa\n"
          "  left join unidades uni on uni.emp_001 = c.id_empresa and uni.uni_001 = c.id_unidade\n"
          " where c.id_empresa = :EMP\n"
          " order by uni.uni_003, c.descricao");
    case InformacoesFiscais:
      return QStringLiteral(
          "select mat_001, emp_001, mat_003 as descricao, cfop_consumidor, cso_codigo, ncm\n"
          "  from materiais where sit_001 = 4 and emp_001 = :EMP order by mat_001");
    case EstoqueResumido:
      // Category and unit are inner joins here, so a product lacking either is not listed, unlike
      // in the current stock listing, which left joins both. The sit_001 = 4 condition narrows it
      // further.
      return QStringLiteral(
                 "select m.mat_004 as codigo, m.mat_003 as descricao, m.mat_008 as valor,\n"
                 "       coalesce(stm.quantidade, 0.0) as quantidade, uni.uni_003 as unidade, cat.cat_002 as categoria,\n"
                 "       se.descricao as setor_estoque\n"
                 "  from materiais m\n"
                 "  join categoria cat on cat.cat_001 = m.cat_001 and cat.emp_001 = m.emp_001\n"
                 "  join unidades uni on uni.uni_001 = m.uni_001 and uni.emp_001 = m.emp_001\n") +
             kJuntaEstoque + QStringLiteral(" where m.sit_001 = 4 and m.emp_001 = :EMP\n order by m.mat_004");
    case EstoqueMinimo:
      // No stock tables are joined, so a product is not repeated per sector as it is in the
      // summary above.
      return QStringLiteral(
          "select m.mat_004 as codigo, m.mat_003 as descricao, uni.uni_003 as unidade, cat.cat_002 as categoria,\n"
          "       coalesce(m.mat_014, 0.0) as estoque_minimo\n"
          "  from materiais m\n"
          "  join categoria cat on cat.cat_001 = m.cat_001 and cat.emp_001 = m.emp_001\n"
          "  join unidades uni on uni.uni_001 = m.uni_001 and uni.emp_001 = m.emp_001\n"
          " where m.sit_001 = 4 and m.emp_001 = :EMP\n order by m.mat_004");
    case NotasEntrada:
      // Gives one row per invoice item, with the invoice's own data repeated on each. [FORNECEDOR]
      // sits in the "on" part of an inner join, where it filters just as it would in the "where".
      // The period tests data_entrada while the sort starts with data_emissao. Keeping
      // id_nota_entrada next in the sort holds an invoice's items together, which MontarRelatorio
      // relies on to start a new table.
      return QStringLiteral(
          "select n.id_nota_entrada, n.id_empresa, n.id_fornecedor, f.nome_fantasia, n.numero as numero_da_nota,\n"
          "       n.data_emissao, n.cfop, ni.id_material as codigo_produto, ni.descricao_fornecedor as nome_produto,\n"
          "       ni.valor_unitario as preco_de_compra, ni.quantidade, ni.valor_base_pis_cofins as valor_total,\n"
          "       n.valor_total as valor_total_da_nota\n"
          "  from nota_entrada n\n"
          "  join nota_entrada_item ni on ni.id_nota_entrada = n.id_nota_entrada and n.id_empresa = ni.id_empresa"
          " [FORNECEDOR]\n"
          "  join fornecedor f on n.id_fornecedor = f.id_fornecedor and f.id_empresa = n.id_empresa\n"
          " where n.id_empresa = :EMP and n.data_entrada between :DTINI and :DTFIM\n"
          " order by n.data_emissao, n.id_nota_entrada, ni.item");
    default:
      throw std::invalid_argument("listagem de estoque desconhecida");
  }
}

// Builds the controls, fills the categories, then sets the start values. The combo gets its items
// before its signal is connected, so cbRelatorioChange does not run while the form is half built.
TfrmRelatorioEstoque::TfrmRelatorioEstoque(QWidget* owner, int indiceRelatorio) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmRelatorioEstoque"));
  setCaption(QStringLiteral("Relatórios de estoque"));
  setTitulo(QStringLiteral("Relatório de Estoque"));
  // Ownership passes from the created query to the shared pointer, which then frees it.
  qrRelatorio = std::shared_ptr<db::Query>(NovaQuery(frmmenu().Conexao()).release());

  rgTipoGeracao = new TGrupoOpcoes(QStringLiteral("Tipo de Geração do Relatório"),
                                   {QStringLiteral("Impressão"), QStringLiteral("Arquivo Excel")}, PnlDados);
  rgTipoGeracao->setItemIndex(0);
  cbRelatorio = new QComboBox(PnlDados);
  cbRelatorio->setObjectName(QStringLiteral("cbRelatorio"));
  // The position of each text is the listing's index, so this order must match the constants used
  // in the switches. Sorting or inserting items here would run the wrong SQL under a right-looking
  // name.
  cbRelatorio->addItems({QStringLiteral("Estoque atual"), QStringLiteral("Movimento de estoque"),
                         QStringLiteral("Movimento de estoque detalhado"), QStringLiteral("Estoque ingredientes (composição)"),
                         QStringLiteral("Relatório de produtos com informações fiscais"), QStringLiteral("Estoque resumido"),
                         QStringLiteral("Estoque minimo"), QStringLiteral("Relatório notas de entrada")});
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);

  gbCategoria = new QGroupBox(QStringLiteral("Categoria"), PnlDados);
  rbTodas = new QRadioButton(QStringLiteral("Todas"), gbCategoria);
  rbCategoria = new QRadioButton(QStringLiteral("Categoria"), gbCategoria);
  cbCategoria = new QComboBox(gbCategoria);
  cbCategoria->setObjectName(QStringLiteral("cbCategoria"));
  rbTodas->setChecked(true);
  {
    auto* l = new QHBoxLayout(gbCategoria);
    l->addWidget(rbTodas);
    l->addWidget(rbCategoria);
    l->addWidget(cbCategoria, 1);
  }
  gbMovimento = new QGroupBox(QStringLiteral("Dados do Movimento"), PnlDados);
  rgTipoMovimento = new TGrupoOpcoes(QString(), {QStringLiteral("Todos"), QStringLiteral("Entrada"), QStringLiteral("Saída")},
                                     gbMovimento);
  rgTipoMovimento->setItemIndex(0);
  // The %d is left in the text for the supplier code, while the company number is written in at
  // once and stays fixed for the life of the form.
  lkFornecedor = new rel::TLookupCodigo(
      gbMovimento,
      QStringLiteral("select razao_social from fornecedor where id_fornecedor=%d and id_empresa=") +
          QString::number(Projeto.iEmp),
      {QStringLiteral("select id_fornecedor, nome_fantasia, razao_social, cnpj, fn_situacoes(id_situacao) as status "
                      "from fornecedor "),
       {0, 1, 2, 3, 4},
       {QStringLiteral("Código"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão social"), QStringLiteral("CNPJ"),
        QStringLiteral("Status")},
       QStringLiteral(" id_empresa=") + QString::number(Projeto.iEmp),
       800,
       500});
  lkFornecedor->edCodigo->setObjectName(QStringLiteral("edFornecedor"));
  {
    auto* l = new QGridLayout(gbMovimento);
    l->addWidget(rgTipoMovimento, 0, 0, 1, 4);
    l->addWidget(new QLabel(QStringLiteral("Fornecedor:"), gbMovimento), 1, 0);
    l->addWidget(lkFornecedor->edCodigo, 1, 1);
    l->addWidget(lkFornecedor->btPesquisa, 1, 2);
    l->addWidget(lkFornecedor->lbNome, 1, 3);
    l->setColumnStretch(3, 1);
  }

  auto* grade = new QGridLayout;
  ColocarComRotulo(grade, cbRelatorio, QStringLiteral("Relatório"), 0, 0, 2);
  ColocarComRotulo(grade, dtInicio, QStringLiteral("Início"), 2, 0);
  ColocarComRotulo(grade, dtFim, QStringLiteral("Fim"), 2, 1);
  auto* v = new QVBoxLayout(PnlDados);
  v->addWidget(rgTipoGeracao);
  v->addLayout(grade);
  v->addWidget(gbCategoria);
  v->addWidget(gbMovimento);
  v->addStretch(1);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btConfirmaClick(); });
  connect(cbRelatorio, &QComboBox::currentIndexChanged, this, [this] { cbRelatorioChange(); });

  // The company's categories, in the order the server gives them.
  auto q = NovaQuery(frmmenu().Conexao());
  q->SQL.setText(QStringLiteral("select cat_001, cat_002 from categoria where emp_001 = :emp"));
  q->setParams(Projeto.iEmp);
  q->Open();
  // Each item carries cat_001 as its data, and that key, not the visible name, becomes the :CAT
  // parameter. Two categories with the same name therefore remain distinct.
  for (q->First(); !q->Eof(); q->Next())
    cbCategoria->addItem(q->FieldByName(QStringLiteral("cat_002")).AsString(), q->FieldByName(QStringLiteral("cat_001")).Value());
  if (cbCategoria->count() > 0) cbCategoria->setCurrentIndex(0);

  cod_fornecedor_filtro = 0;
  // An index outside the list falls back to the first listing: with eight items 7 is accepted,
  // while 8 or -1 gives 0.
  cbRelatorio->setCurrentIndex(indiceRelatorio >= 0 && indiceRelatorio < cbRelatorio->count() ? indiceRelatorio : 0);
  const QDate hoje = app::agora().date();
  // The default period runs from the first day of the current month to today: opened on 17 May, it
  // shows 1 May to 17 May.
  dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFim->setDate(hoje);
  // Called directly because setting the combo to the index it already has emits no signal. Opened
  // with listing 0, the form would otherwise keep all filters enabled.
  cbRelatorioChange();
  resize(minimumSizeHint());
}

TfrmRelatorioEstoque::~TfrmRelatorioEstoque() = default;

// Enables the filters that go with the chosen listing. It changes only the enabled state: dates,
// supplier and category keep their values when the user switches listings.
void TfrmRelatorioEstoque::cbRelatorioChange() {
  const int i = cbRelatorio->currentIndex();
  auto ligar = [this](bool categoria, bool movimento, bool tipo, bool datas) {
    gbCategoria->setEnabled(categoria);
    gbMovimento->setEnabled(movimento);
    rgTipoMovimento->setEnabled(tipo);
    dtInicio->setEnabled(datas);
    dtFim->setEnabled(datas);
  };
  switch (i) {
    case EstoqueAtual:
    // isEnabledTo gives the radio group's own flag without counting its disabled parent, so
    // handing it back leaves that flag as it was. Plain isEnabled would return false as soon as
    // gbMovimento is off and so overwrite it.
    case EstoqueIngredientes: ligar(true, false, rgTipoMovimento->isEnabledTo(gbMovimento), false); break;
    case MovimentoEstoque:
    case MovimentoEstoqueDetalhado: ligar(false, true, true, true); break;
    case EstoqueResumido:
    case EstoqueMinimo: ligar(false, false, rgTipoMovimento->isEnabledTo(gbMovimento), false); break;
    // The supplier field lives in gbMovimento, so the group is on while the entry/exit choice
    // inside it is off; the invoice query has no [TIPO] marker.
    case NotasEntrada: ligar(false, true, false, true); break;
    default: break;  // the fiscal list changes nothing
  }
}

// The lookup handles the typed code first, then the number to filter by is taken from what the
// field holds afterwards.
void TfrmRelatorioEstoque::edFornecedorExit() {
  lkFornecedor->edCodigoExit();
  LerCodigoFornecedor();
}

void TfrmRelatorioEstoque::LerCodigoFornecedor() {
  // The typed number filters, whether or not a supplier has it (0 when it is none).
  bool ok = false;
  const long long n = lkFornecedor->edCodigo->text().trimmed().toLongLong(&ok);
  // Parsed as 64 bits and range checked before narrowing, so a long number cannot wrap into
  // another supplier's code. "12" gives 12; an empty text, "abc", "-3" and "3000000000" all give
  // 0.
  cod_fornecedor_filtro = ok && n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// Completes the SQL of the chosen listing, binds its values and opens qrRelatorio. Markers and
// values are decided in the same case, since a parameter may be set only if its condition went
// into the text. An unknown index throws in SqlListagem, before the open query is touched.
void TfrmRelatorioEstoque::AbrirListagem() {
  // Read again here so that the filter matches the field's text even if edFornecedorExit has not
  // run since the last change.
  LerCodigoFornecedor();
  const int i = cbRelatorio->currentIndex();
  QString sql = SqlListagem(i);
  QVector<QPair<QString, QVariant>> valores;
  const QDateTime inicio(dtInicio->date(), QTime(0, 0));
  switch (i) {
    case EstoqueAtual: {
      // Choosing the category option is not enough: with no categories loaded the combo has index
      // -1, and all products are listed.
      const bool categoria = rbCategoria->isChecked() && cbCategoria->currentIndex() >= 0;
      // Without a category the clause reads "and true", which keeps the SQL valid and filters
      // nothing.
      sql = rel::PreencherMarcadores(sql, {{QStringLiteral("[CATEGORIA]"),
                                            categoria ? QStringLiteral(" m.cat_001 = :CAT ") : QStringLiteral(" true ")}});
      if (categoria) valores.push_back({QStringLiteral("CAT"), cbCategoria->currentData()});
      valores.push_back({QStringLiteral("EMP"), Projeto.iEmp});
      break;
    }
    case MovimentoEstoque:
    case MovimentoEstoqueDetalhado: {
      // Item 0 adds no condition, 1 keeps the entries ('E') and 2 the exits ('S').
      const int tipo = rgTipoMovimento->ItemIndex();
      sql = rel::PreencherMarcadores(
          sql, {{QStringLiteral("[TIPO]"), tipo == 1   ? QStringLiteral(" and me.tipo_movimento = 'E' ")
                                           : tipo == 2 ? QStringLiteral(" and me.tipo_movimento = 'S' ")
                                                       : QString()},
                {QStringLiteral("[FORNECEDOR]"),
                 rel::Condicao(cod_fornecedor_filtro != 0, QStringLiteral(" and me.id_fornecedor = :FORNECEDOR "))}});
      // Up to midnight of the day after the end, that instant included.
      valores << qMakePair(QStringLiteral("EMP"), QVariant(Projeto.iEmp)) << qMakePair(QStringLiteral("DTINI"), QVariant(inicio))
              << qMakePair(QStringLiteral("DTFIM"), QVariant(QDateTime(dtFim->date().addDays(1), QTime(0, 0))));
      // Code 0 means no supplier filter here, so its marker was emptied and there is no parameter
      // to bind.
      if (cod_fornecedor_filtro != 0) valores.push_back({QStringLiteral("FORNECEDOR"), cod_fornecedor_filtro});
      break;
    }
    case EstoqueIngredientes:
    case InformacoesFiscais:
    case EstoqueResumido:
    case EstoqueMinimo: valores.push_back({QStringLiteral("EMP"), Projeto.iEmp}); break;
    case NotasEntrada: {
      // This listing tests the text, not the number: an empty field takes every supplier from 1
      // up, while a typed "0" asks for supplier 0. The movement listings drop the filter in both
      // cases.
      const bool vazio = lkFornecedor->edCodigo->text().trimmed().isEmpty();
      sql = rel::PreencherMarcadores(
          sql, {{QStringLiteral("[FORNECEDOR]"), vazio ? QStringLiteral(" and n.id_fornecedor >= 1 ")
                                                       : QStringLiteral(" and n.id_fornecedor = :FORNECEDOR ")}});
      if (!vazio) valores.push_back({QStringLiteral("FORNECEDOR"), cod_fornecedor_filtro});
      // Bound as plain dates, without the extra day the movement listings add to the end;
      // "between" includes both limits.
      valores << qMakePair(QStringLiteral("DTINI"), QVariant(dtInicio->date()))
              << qMakePair(QStringLiteral("DTFIM"), QVariant(dtFim->date()))
              << qMakePair(QStringLiteral("EMP"), QVariant(Projeto.iEmp));
      break;
    }
    default: break;
  }
  // The previous result is closed before its SQL is replaced. Values are set by name, so their
  // order in the list does not matter, but each name must occur in the final text.
  qrRelatorio->Close();
  qrRelatorio->SQL.setText(sql);
  for (const auto& [nome, v] : valores) qrRelatorio->ParamByName(nome).setValue(v);
  qrRelatorio->Open();
}

// Lays out the rows AbrirListagem has loaded, choosing by the combo's current index. Most listings
// name the fields in their columns and load the query in one call. The movements and the invoices
// walk the rows themselves, because they compute a column or split the rows over several tables.
rel::Relatorio TfrmRelatorioEstoque::MontarRelatorio() {
  using rel::Formato;
  db::Query& q = *qrRelatorio;
  const int i = cbRelatorio->currentIndex();
  rel::Relatorio r;
  // Adds an empty table to the report and returns a reference, so the caller sets it up in place.
  // A copy (plain auto instead of auto&) would leave the report's own table blank.
  auto tabela = [&r]() -> rel::BlocoTabela& {
    auto& t = r.adicionar<rel::BlocoTabela>();
    t.textoVazio = QString();
    return t;
  };
  switch (i) {
    case EstoqueAtual: {
      r.titulo = QStringLiteral("RELATÓRIO DE ESTOQUE");
      auto& t = tabela();
      // The SQL sorts by this field first, so the products of one unit arrive together. Keep the
      // two in step.
      t.campoGrupo = QStringLiteral("unidade");
      t.tituloGrupo = QStringLiteral("UN");
      t.rotuloSubtotal = QStringLiteral("QTD. TOTAL");
      // Subtotals per unit are enough here: a sum across units, such as 5 kg and 3 L, would mean
      // nothing.
      t.linhaTotal = false;
      t.colunas = {{QStringLiteral("CÓDIDO"), QStringLiteral("codigo"), 1},
                   {QStringLiteral("DESCRIÇÃO"), QStringLiteral("descricao"), 2.5},
                   {QStringLiteral("CATEGORIA"), QStringLiteral("categoria"), 1.3},
                   {QStringLiteral("UN"), QStringLiteral("unidade"), 0.5},
                   {QStringLiteral("ESTOQUE"), QStringLiteral("estoque"), 0.9, Formato::Moeda, true},
                   {QStringLiteral("EST. MIN."), QStringLiteral("estoque_minimo"), 0.9, Formato::Moeda, true},
                   {QStringLiteral("EST. MAX."), QStringLiteral("estoque_maximo"), 0.9, Formato::Moeda, true},
                   {QStringLiteral("SETOR"), QStringLiteral("descricao_setor"), 1.2}};
      t.carregar(q);
      break;
    }
    case MovimentoEstoque:
    case MovimentoEstoqueDetalhado: {
      const bool detalhado = i == MovimentoEstoqueDetalhado;
      r.titulo = QStringLiteral("RELATÓRIO DE MOVIMENTO DE ESTOQUE");
      // The wide page makes room for the three columns the detailed listing adds.
      if (detalhado) r.FormatoPaisagem();
      auto& t = tabela();
      // The group value is the full date and time, not the day: movements at 10:00 and 10:05 of
      // one day have different headings. The query's sort by me.data keeps equal instants
      // together.
      t.campoGrupo = QStringLiteral("data");
      t.tituloGrupo = QStringLiteral("DATA DO MOVIMENTO");
      t.formatoGrupo = Formato::DataHora;
      t.linhaTotal = false;
      // The "venda" column has no field of that name in the query; its value is put together in
      // the loop below, which is why these rows are added by hand.
      t.colunas = {{QStringLiteral("CÓDIDO"), QStringLiteral("cod_material"), 1},
                   {QStringLiteral("DESCRIÇÃO"), QStringLiteral("desc_material"), 2.4},
                   {QStringLiteral("UN."), QStringLiteral("unidade"), 0.5},
                   {QStringLiteral("TIPO"), QStringLiteral("tipo_mov"), 0.8},
                   {QStringLiteral("QTD."), QStringLiteral("quantidade"), 0.8, detalhado ? Formato::Decimal3 : Formato::Moeda},
                   {QStringLiteral("VENDA"), QStringLiteral("venda"), 1.1},
                   {QStringLiteral("USUÁRIO"), QStringLiteral("usuario"), 1.2}};
      if (detalhado)
        t.colunas.append(QVector<rel::Coluna>{{QStringLiteral("FORNECEDOR"), QStringLiteral("fornecedor"), 1.4},
                      {QStringLiteral("CUSTO"), QStringLiteral("valor_custo"), 0.8, Formato::Moeda},
                      {QStringLiteral("V. VENDA"), QStringLiteral("valor_venda"), 0.8, Formato::Moeda}});
      // The sale column: its kind and number.
      for (q.First(); !q.Eof(); q.Next()) {
        // Kind 'Mesa' with number 123 gives "Mesa 123". Trimming leaves "123" when the kind is
        // null and an empty text when there is no sale.
        const QString venda = (texto(q, "tipo_venda") + QLatin1Char(' ') + texto(q, "cod_venda")).trimmed();
        // Values are matched to the columns by position, so this list must follow the order of
        // t.colunas. The three detailed values come last, as their columns do.
        QVector<QVariant> linha{valor(q, "cod_material"), valor(q, "desc_material"), valor(q, "unidade"),
                                valor(q, "tipo_mov"),     valor(q, "quantidade"),    venda,
                                valor(q, "usuario")};
        if (detalhado) linha << valor(q, "fornecedor") << valor(q, "valor_custo") << valor(q, "valor_venda");
        // The date travels beside the row as its group value, since it is not one of the columns.
        t.adicionarLinha(linha, valor(q, "data"));
      }
      break;
    }
    case EstoqueIngredientes: {
      r.titulo = QStringLiteral("RELATÓRIO DE INGREDIENTES (COMPOSIÇÃO)");
      auto& t = tabela();
      t.campoGrupo = QStringLiteral("unidade");
      t.tituloGrupo = QStringLiteral("UN");
      t.rotuloSubtotal = QStringLiteral("QTD. TOTAL");
      t.linhaTotal = false;
      t.colunas = {{QStringLiteral("CÓDIDO"), QStringLiteral("id_composicao"), 0.8, Formato::Inteiro},
                   {QStringLiteral("DESCRIÇÃO"), QStringLiteral("descricao"), 2.5},
                   {QStringLiteral("UN"), QStringLiteral("unidade"), 0.5},
                   {QStringLiteral("ESTOQUE"), QStringLiteral("estoque"), 0.9, Formato::Moeda, true},
                   {QStringLiteral("EST. MIN."), QStringLiteral("estoque_minimo"), 0.9, Formato::Moeda, true},
                   {QStringLiteral("VALOR CUSTO"), QStringLiteral("valor_custo"), 1, Formato::Moeda, true},
                   {QStringLiteral("SETOR"), QStringLiteral("setor_estoque"), 1.2}};
      t.carregar(q);
      break;
    }
    case InformacoesFiscais: {
      r.titulo = QStringLiteral("RELATÓRIO DE PRODUTOS COM INFORMAÇÕES FISCAIS");
      auto& t = tabela();
      t.linhaTotal = false;
      t.colunas = {{QStringLiteral("CÓDIDO"), QStringLiteral("mat_001"), 0.8, Formato::Inteiro},
                   {QStringLiteral("DESCRIÇÃO"), QStringLiteral("descricao"), 3},
                   {QStringLiteral("CFOP"), QStringLiteral("cfop_consumidor"), 0.8},
                   {QStringLiteral("CSOSN"), QStringLiteral("cso_codigo"), 0.8},
                   {QStringLiteral("NCM"), QStringLiteral("ncm"), 1}};
      t.carregar(q);
      break;
    }
    case EstoqueResumido:
    case EstoqueMinimo: {
      r.titulo = QStringLiteral("RELATÓRIO DE ESTOQUE");
      auto& t = tabela();
      t.colunas = {{QStringLiteral("Código"), QStringLiteral("codigo"), 1},
                   {QStringLiteral("Descrição"), QStringLiteral("descricao"), 2.5},
                   {QStringLiteral("Categoria"), QStringLiteral("categoria"), 1.3},
                   {QStringLiteral("Unidade"), QStringLiteral("unidade"), 0.7}};
      // Both listings share the title and the first four columns. The summary keeps the total line
      // under its own label, while the minimum stock list turns it off.
      if (i == EstoqueResumido) {
        t.rotuloTotal = QStringLiteral("Quantidade Total");
        // Naming the vector type selects the append that takes a list, so three columns are added
        // in one call; the other branch appends a single one.
        t.colunas.append(QVector<rel::Coluna>{{QStringLiteral("Quantidade"), QStringLiteral("quantidade"), 0.9, Formato::Moeda, true},
                      {QStringLiteral("Valor"), QStringLiteral("valor"), 0.9, Formato::Moeda, true},
                      {QStringLiteral("Setor"), QStringLiteral("setor_estoque"), 1.2}});
      } else {
        t.linhaTotal = false;
        t.colunas.append({QStringLiteral("Estoq. Min."), QStringLiteral("estoque_minimo"), 0.9, Formato::Moeda});
      }
      t.carregar(q);
      break;
    }
    case NotasEntrada: {
      r.titulo = QStringLiteral("RELATÓRIO NOTAS DE ENTRADA");
      // One list per invoice, headed by its data, closed by its total and item count.
      rel::BlocoTabela* t = nullptr;
      int itens = 0;
      QVariant nota, totalNota;
      // Closes the invoice being read with a block for its total and item count. It does nothing
      // before the first invoice, when t is still null. It uses the variables of the finished
      // invoice, so it has to run before they are overwritten.
      auto fechar = [&] {
        if (!t) return;
        auto& c = r.adicionar<rel::BlocoCampos>();
        c.adicionar(QStringLiteral("Valor total da Nota"), totalNota, Formato::Moeda);
        c.adicionar(QStringLiteral("Total de itens"), itens, Formato::Inteiro);
      };
      for (q.First(); !q.Eof(); q.Next()) {
        // A change of id starts a new table. Rows of invoices 10, 10 and 11 give a table of two
        // items with its closing block, then a table of one.
        if (!t || valor(q, "id_nota_entrada") != nota) {
          fechar();
          nota = valor(q, "id_nota_entrada");
          // Each item row repeats the invoice's total, so it is taken once from the first row;
          // summing it would multiply it by the number of items.
          totalNota = valor(q, "valor_total_da_nota");
          itens = 0;
          // The pointer is renewed right after fechar has added its block, so a table is never
          // written to once another block follows it.
          t = &tabela();
          t->linhaTotal = false;
          // All four values go into one arg call, which replaces the places together. With chained
          // calls, a supplier name containing "%3" would be filled in by the next value.
          t->titulo = QStringLiteral("Emissão: %1   Nome Fantasia do Fornecedor: %2   Número Da Nota: %3   CFOP: %4")
                          .arg(q.FieldByName(QStringLiteral("data_emissao")).AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")),
                               texto(q, "nome_fantasia"), texto(q, "numero_da_nota"), texto(q, "cfop"));
          t->colunas = {{QStringLiteral("Cód. Produto"), QStringLiteral("codigo_produto"), 0.9, Formato::Inteiro},
                        {QStringLiteral("Descrição"), QStringLiteral("nome_produto"), 3},
                        {QStringLiteral("Preço"), QStringLiteral("preco_de_compra"), 0.9, Formato::Moeda},
                        {QStringLiteral("Quantidade"), QStringLiteral("quantidade"), 0.9, Formato::Decimal3},
                        {QStringLiteral("Total"), QStringLiteral("valor_total"), 0.9, Formato::Moeda}};
        }
        t->adicionarLinha({valor(q, "codigo_produto"), valor(q, "nome_produto"), valor(q, "preco_de_compra"),
                           valor(q, "quantidade"), valor(q, "valor_total")});
        ++itens;
      }
      // The loop closes an invoice only when the next one begins, so the last is closed here. With
      // no rows t is null and nothing is added.
      fechar();
      break;
    }
    default: break;
  }
  q.First();
  return r;
}

// Reloads the listing on each click, so the output follows the filters as they stand now. An empty
// result ends with a notice, before either output is produced.
void TfrmRelatorioEstoque::btConfirmaClick() {
  AbrirListagem();
  if (qrRelatorio->IsEmpty()) {
    rel::AvisoSemDados(kSemDados);
    return;
  }
  if (rgTipoGeracao->ItemIndex() == 1) {
    // The spreadsheet takes the query itself, not the layout of MontarRelatorio: invoices come out
    // as flat item rows, and the sale's kind and number stay in separate columns.
    ExportarDataSetXLSX(*qrRelatorio, true);
    return;
  }
  rel::VisualizarRelatorio(MontarRelatorio(), this);
}
