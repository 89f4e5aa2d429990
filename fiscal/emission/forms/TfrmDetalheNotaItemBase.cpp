/*
 * Gives the dialogs for one invoice line their common SQL, classification fields, product look-up,
 * checks and calculation trigger. Opening a line loads the state of its invoice first and then the
 * row, which goes straight into edit mode when it is already stored. From there a field change
 * reaches the listener set in the constructor, which starts calcular under a flag that keeps its
 * own writes from starting it again. The checks before posting have the last word on whether a
 * line is stored. A derived editor supplies its own columns, joins and calculation.
 */
#include "fiscal/emission/forms/TfrmDetalheNotaItemBase.h"

#include <QScopeGuard>

#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/BotaoBusca.h"

// For nota "nota_saida" the key column is id_nota_saida and the table nota_saida_item. simultaneos
// is the message shown when a line carries both a discount and expenses.
TfrmDetalheNotaItemBase::TfrmDetalheNotaItemBase(QWidget* owner, const QString& nota, const QString& simultaneos)
    : TfrmModeloCadastroSimples(owner),
      nota_(nota),
      chave_(QStringLiteral("id_") + nota),
      tabela_(nota + QStringLiteral("_item")),
      simultaneos_(simultaneos) {
  setTitulo(QStringLiteral("Itens da Nota"));
  // The calculation is a data-set event: every change of a field while the row
  // is edited (qrCadastroCalcFields leaves a browsed row alone).
  ouvinte_ = qrCadastro->addListener([this](db::DataSet&, db::DataEvent e, int) {
    // Other events of the data set are ignored, so moving between rows or changing state does not
    // start a calculation by itself.
    if (e == db::DataEvent::FieldChanged) qrCadastroCalcFields();
  });
}

TfrmDetalheNotaItemBase::~TfrmDetalheNotaItemBase() {
  // The listener holds this, so it has to leave the query before the form is gone; otherwise a
  // later event would call into a destroyed object.
  if (qrCadastro) qrCadastro->removeListener(ouvinte_);
}

// Returns its argument so that it can wrap the creation of a field; without focus, the
// descriptions are skipped when Enter moves on.
dbui::DBEdit* TfrmDetalheNotaItemBase::leitura(dbui::DBEdit* e) {
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

// The first three columns together identify a line: invoice, company and item number. What the
// select calculates or joins, such as valor_subtotal, valor_desconto_perc and the descriptions, is
// left out, because these names also become the columns of the insert and update.
QStringList TfrmDetalheNotaItemBase::colunasLinha(const QStringList& proprias) const {
  return QStringList{chave_, QStringLiteral("id_empresa"), QStringLiteral("item")} + proprias +
         QStringList{"id_material", "cst", "cfop", "quantidade", "valor_unitario", "valor_total", "valor_frete",
                     "valor_seguro", "valor_despesas", "valor_desconto", "icms_aliq", "icms_aliq_reducao",
                     "valor_base_icms", "valor_icms", "icms_aliq_sub", "mvast", "valor_base_icms_sub", "valor_icms_sub",
                     "valor_icms_isento", "valor_icms_nao_trib", "tipo_ipi", "ipi_aliq", "valor_base_ipi", "valor_ipi",
                     "valor_base_pis_cofins", "pis_aliq", "cofins_aliq", "valor_pis", "valor_cofins", "cst_pis",
                     "cst_cofins", "csosn", "cest", "ncm", "unidade", "serial", "numeracao", "complemento_descricao",
                     "peso_unitario_liquido", "peso_unitario_bruto", "id_situacao"};
}

// Builds the select of one line, with a as the alias of the line table. A column is read as
// "a.column" unless lidas gives an expression for it: with alias i, the pair {"unidade",
// "coalesce(i.unidade, '')"} reads "coalesce(i.unidade, '') as unidade", so the field keeps the
// name the update needs. proprias must hold at least one column and no comma at its end, since the
// text puts a comma on both sides of it; it may use the tables brought in by juncoes.
QString TfrmDetalheNotaItemBase::sqlLinha(const QString& a, const QStringList& colunas,
                                          std::initializer_list<std::pair<QString, QString>> lidas, const QString& proprias,
                                          const QString& juncoes) const {
  QStringList l;
  for (const QString& c : colunas) {
    QString coluna = a + QLatin1Char('.') + c;
    // The loop does not stop at a match, so if a name occurs twice in lidas the last expression is
    // taken.
    for (const auto& [nome, expressao] : lidas)
      if (nome == c) coluna = expressao + QStringLiteral(" as ") + c;
    l << coluna;
  }
  // The left joins keep a line whose codes are empty or missing from their tables. The discount
  // percentage is taken on quantity times price plus expenses: 2 x 50.00 + 10.00 = 110.00, so a
  // discount of 11.00 gives 10. When that base is not above 0 the case yields 100.0 and avoids a
  // division by zero.
  return QStringLiteral(
             "select %2, %3,"
             " cst.icm_descricao as cst_descricao, cfop.cfop_descricao, csosn.cso_descricao,"
             " pis.pis_descricao as cst_pis_descricao, cof.cof_descricao as cst_cofins_descricao, cest.cest_descricao,"
             " case when %1.quantidade * %1.valor_unitario + %1.valor_despesas > 0"
             "   then %1.valor_desconto / (%1.quantidade * %1.valor_unitario + %1.valor_despesas) * 100"
             "   else 100.0 end as valor_desconto_perc,"
             " %1.quantidade * %1.valor_unitario as valor_subtotal"
             " from %4 %1 %5"
             " left join cst_icms cst on cst.icm_codigo = %1.cst"
             " left join cfop on cfop.cfop_codigo = %1.cfop"
             " left join csosn_icms csosn on csosn.cso_codigo = %1.csosn"
             " left join cst_pis pis on pis.pis_codigo = %1.cst_pis"
             " left join cst_cofins cof on cof.cof_codigo = %1.cst_cofins"
             " left join cest on cest.cest_codigo = %1.cest"
             " where %1.item = :item and %1.%6 = :%6 and %1.id_empresa = :id_empresa")
      .arg(a, l.join(QStringLiteral(", ")), proprias, tabela_, juncoes, chave_);
}

// Amounts show two decimals with a thousands separator, weights three without one. The quantity,
// the unit price and the rates are not given a format here.
void TfrmDetalheNotaItemBase::formatarValores() {
  for (const char* c : {"valor_subtotal", "valor_desconto", "valor_total", "valor_despesas", "valor_base_icms",
                        "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_icms_isento",
                        "valor_icms_nao_trib", "valor_base_ipi", "valor_ipi", "valor_base_pis_cofins", "valor_pis",
                        "valor_cofins", "valor_desconto_perc"})
    DefinirCampo(QLatin1String(c), QString(), false, QStringLiteral(",0.00"));
  DefinirCampo(QStringLiteral("peso_unitario_liquido"), QString(), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("peso_unitario_bruto"), QString(), false, QStringLiteral("0.000"));
}

// Unlike the header's update, this one sets each column it is given, the key columns included, and
// finds the row by the OLD_ parameters. The insert returns nothing, because novaLinha has already
// given the line its number.
void TfrmDetalheNotaItemBase::definirGravacao(const QStringList& colunas) {
  QStringList v, s;
  for (const QString& c : colunas) {
    v << QLatin1Char(':') + c;
    s << c + QStringLiteral(" = :") + c;
  }
  // Shared by update and delete. All three parts are needed: item numbers are counted per invoice
  // and company, so item 1 exists in many invoices.
  const QString chave =
      QStringLiteral(" where %1 = :OLD_%1 and id_empresa = :OLD_id_empresa and item = :OLD_item").arg(chave_);
  qrCadastro->InsertSQL =
      QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela_, colunas.join(QStringLiteral(", ")), v.join(QStringLiteral(", ")));
  qrCadastro->ModifySQL = QStringLiteral("update %1 set %2").arg(tabela_, s.join(QStringLiteral(", "))) + chave;
  qrCadastro->DeleteSQL = QStringLiteral("delete from %1").arg(tabela_) + chave;
}

// Takes three rows from linha on, each with two pairs of a code and its description: the codes in
// columns 0 and 3, the descriptions from 1 and 4. colunasCfop is the width of the CFOP
// description, the one width that differs between editors.
void TfrmDetalheNotaItemBase::montarClassificacao(int linha, int colunasCfop) {
  auto ed = [this](const QString& rotulo, const char* campo, int l, int c, int n = 1) {
    return AdicionarCampo<dbui::DBEdit>(rotulo, QLatin1String(campo), l, c, n);
  };
  edCST = ed(QStringLiteral("CST"), "cst", linha, 0);
  edCSTDescricao = leitura(ed(QString(), "cst_descricao", linha, 1, 2));
  edCFOP = ed(QStringLiteral("CFOP"), "cfop", linha, 3);
  edCFOPDescricao = leitura(ed(QString(), "cfop_descricao", linha, 4, colunasCfop));
  edCSOSN = ed(QStringLiteral("CSOSN"), "csosn", linha + 1, 0);
  edCSOSNDescricao = leitura(ed(QString(), "cso_descricao", linha + 1, 1, 2));
  edCSTPIS = ed(QStringLiteral("CST PIS"), "cst_pis", linha + 1, 3);
  edCSTPISDescricao = leitura(ed(QString(), "cst_pis_descricao", linha + 1, 4, 2));
  edCSTCOFINS = ed(QStringLiteral("CST COFINS"), "cst_cofins", linha + 2, 0);
  edCSTCOFINSDescricao = leitura(ed(QString(), "cst_cofins_descricao", linha + 2, 1, 2));
  edCEST = ed(QStringLiteral("CEST"), "cest", linha + 2, 3);
  edCESTDescricao = leitura(ed(QString(), "cest_descricao", linha + 2, 4, 2));
}

// The code fields come from montarClassificacao, but edIdMaterial must be created by the editor;
// both have to be done before this call.
void TfrmDetalheNotaItemBase::ligarBuscas() {
  AdicionarBotaoBusca(edIdMaterial, [this] { acBuscaMaterialExecute(); });
  AdicionarBotaoBusca(edCST, [this] { acBuscaCSTExecute(); });
  AdicionarBotaoBusca(edCFOP, [this] { acBuscaCFOPExecute(); });
  AdicionarBotaoBusca(edCSOSN, [this] { acBuscaCSOSNExecute(); });
  AdicionarBotaoBusca(edCSTPIS, [this] { acBuscaCSTPISExecute(); });
  AdicionarBotaoBusca(edCSTCOFINS, [this] { acBuscaCSTCOFINSExecute(); });
  AdicionarBotaoBusca(edCEST, [this] { acBuscaCESTExecute(); });
}

// Attaches one handler per code field, so the query's fields must exist by now. A further code
// with a description needs just a row in the table below, with :codigo as the parameter of its
// select.
void TfrmDetalheNotaItemBase::ligarDescricoes() {
  struct Descricao {
    const char* campo;
    const char* descricao;
    const char* sql;
    const char* nome;
    bool texto;
  };
  static const Descricao kDescricoes[] = {
      {"cst", "cst_descricao", "select icm_descricao from cst_icms where icm_codigo = :codigo", "CST", false},
      {"csosn", "cso_descricao", "select cso_descricao from csosn_icms where cso_codigo = :codigo", "CSOSN", false},
      {"cst_pis", "cst_pis_descricao", "select pis_descricao from cst_pis where pis_codigo = :codigo", "CST", false},
      {"cst_cofins", "cst_cofins_descricao", "select cof_descricao from cst_cofins where cof_codigo = :codigo", "CST", false},
      {"cest", "cest_descricao", "select cest_descricao from cest where cest_codigo = :codigo", "CEST", true}};
  // Each handler keeps its own copy of the row; the pointers in it are string literals and stay
  // valid after this method returns.
  for (const Descricao& d : kDescricoes)
    qrCadastro->FieldByName(QLatin1String(d.campo)).OnChange = [this, d](db::Field&) {
      descricaoCodigo(QLatin1String(d.campo), QLatin1String(d.descricao), QLatin1String(d.sql), QLatin1String(d.nome),
                      d.texto);
    };
  // CFOP stays out of the table because its change goes to cfopChange, which can do more than
  // fetch a description.
  qrCadastro->FieldByName(QStringLiteral("cfop")).OnChange = [this](db::Field&) { cfopChange(); };
}

// Tells whether the line has a CFOP after the look-up, so that a caller can go on with what
// depends on it. An empty code also empties the description and gives false.
bool TfrmDetalheNotaItemBase::descricaoCfop() {
  db::Field& f = qrCadastro->FieldByName(QStringLiteral("cfop"));
  if (f.AsString().isEmpty()) {
    qrCadastro->FieldByName(QStringLiteral("cfop_descricao")).Clear();
    return false;
  }
  descricaoCodigo(QStringLiteral("cfop"), QStringLiteral("cfop_descricao"),
                  QStringLiteral("select cfop_descricao from cfop where cfop_codigo = :codigo"), QStringLiteral("CFOP"), true);
  // Tested after the look-up, on the field itself, so a code that the look-up has cleared counts
  // as none.
  return !f.IsNull();
}

// Order matters: the key, the item number and the situation are set before proprios, which may
// rely on them or change them. The quantity, the zeros and tipo_ipi come after it and overwrite
// what it may have put there.
void TfrmDetalheNotaItemBase::novaLinha(int id_nota, const std::function<void(db::DataSet&)>& proprios) {
  auto& q = *qrCadastro;
  q.FieldByName(chave_).setAsInteger(id_nota);
  q.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  // The next number is sought among the lines of this invoice and this company, so each invoice
  // has its own numbering.
  q.FieldByName(QStringLiteral("item"))
      .setAsInteger(ProximoCodigo(tabela_, QStringLiteral("item"), id_nota, chave_,
                                  QStringLiteral("id_empresa = %1").arg(Projeto.iEmp)));
  q.FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
  proprios(q);
  q.FieldByName(QStringLiteral("quantidade")).setAsFloat(1.0);
  for (const char* c : {"valor_unitario", "valor_total", "valor_frete", "valor_seguro", "valor_despesas", "valor_desconto",
                        "icms_aliq", "icms_aliq_reducao", "valor_base_icms", "valor_icms", "icms_aliq_sub", "mvast",
                        "valor_base_icms_sub", "valor_icms_sub", "valor_icms_isento", "valor_icms_nao_trib", "ipi_aliq",
                        "valor_base_ipi", "valor_ipi", "valor_base_pis_cofins", "pis_aliq", "cofins_aliq", "valor_pis",
                        "valor_cofins", "peso_unitario_liquido", "peso_unitario_bruto"})
    q.FieldByName(QLatin1String(c)).setAsFloat(0.0);
  q.FieldByName(QStringLiteral("tipo_ipi")).setAsInteger(0);
}

// Fetches the product of id_material and copies its data into the line. The record is returned so
// that the editor can read the additional columns it asked for in colunas. Null means that there
// is nothing to go on with: no product chosen, none found, or one that was refused. With
// comUnidade the inner join makes a product without a unit count as not found; otherwise it is
// accepted with an empty unit.
std::unique_ptr<db::Query> TfrmDetalheNotaItemBase::trazerProduto(const QString& campoDescricao, bool comUnidade,
                                                                  const QString& colunas, const QString& inativo) {
  db::Field& idMat = qrCadastro->FieldByName(QStringLiteral("id_material"));
  if (idMat.IsNull()) return nullptr;
  auto p = notafiscal::BuscarRegistro(
      idMat,
      QStringLiteral("select m.mat_004, m.mat_003, stm.quantidade as estoque, m.ncm, m.sit_001, u.uni_003,"
                     " m.cst_consumidor, m.cso_codigo, m.cest, coalesce(m.icms, 0.0) as icms, coalesce(m.ipi, 0.0) as ipi,"
                     " coalesce(m.pis, 0.0) as pis, coalesce(m.cofins, 0.0) as cofins, m.mat_008, m.pis_codigo_saida,"
                     " m.cof_codigo_saida%1"
                     " from materiais m"
                     " %2 join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
                     " left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001"
                     "   and stm.id_setor = m.id_setor"
                     " where m.mat_001 = :id_material and m.emp_001 = :id_empresa")
          .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas,
               comUnidade ? QStringLiteral("inner") : QStringLiteral("left")),
      {idMat.AsInteger(), Projeto.iEmp}, QStringLiteral("Produto não encontrado!"));
  if (!p) return nullptr;
  // A product in situation 3 is refused with the editor's message. Clearing the field is a change
  // as well; if its handler comes back here, the null test at the top ends that second call.
  if (p->FieldByName(QStringLiteral("sit_001")).AsInteger() == 3) {
    ui::Informacao(inativo);
    idMat.Clear();
    return nullptr;
  }
  auto& q = *qrCadastro;
  // Each pair is {field of the line, column of the product}. The rates arrive as 0 rather than
  // null thanks to coalesce in the select, and the price mat_008 becomes the unit price, replacing
  // what the line had.
  notafiscal::CopiarCampos(q, *p,
                           {{campoDescricao, "mat_003"}, {"codigo_material", "mat_004"}, {"estoque", "estoque"},
                            {"unidade", "uni_003"}, {"ncm", "ncm"}, {"cst", "cst_consumidor"}, {"cest", "cest"},
                            {"csosn", "cso_codigo"}, {"cst_pis", "pis_codigo_saida"}, {"cst_cofins", "cof_codigo_saida"},
                            {"icms_aliq", "icms"}, {"ipi_aliq", "ipi"}, {"pis_aliq", "pis"}, {"cofins_aliq", "cofins"},
                            {"valor_unitario", "mat_008"}});
  return p;
}

// The base form's own checks come first. Each refusal here shows its message, moves the focus to a
// field involved and then calls ui::Abort, so edPesoLiquido and edDesconto must have been created
// by the editor.
void TfrmDetalheNotaItemBase::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  auto& q = *qrCadastro;
  // Equal weights pass, so a new line with 0 in both can be posted; 2.000 net against 1.500 gross
  // is refused.
  if (q.FieldByName(QStringLiteral("peso_unitario_liquido")).AsFloat() >
      q.FieldByName(QStringLiteral("peso_unitario_bruto")).AsFloat()) {
    ui::Informacao(QStringLiteral("O peso líquido informado deve ser menor que o peso bruto!"));
    edPesoLiquido->setFocus();
    ui::Abort();
  }
  // A line may have a discount or expenses, not both; 0 counts as not given.
  if (q.FieldByName(QStringLiteral("valor_desconto")).AsFloat() > 0 &&
      q.FieldByName(QStringLiteral("valor_despesas")).AsFloat() > 0) {
    ui::Informacao(simultaneos_);
    edDesconto->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheNotaItemBase::qrCadastroCalcFields() {
  // The guard comes first: the writes of the calculation are changes of
  // fields too, and must not start a second run.
  if (flag_calculando) return;
  flag_calculando = true;
  // Releases the flag on each way out, the early return below and an exception from calcular
  // included. If it stayed set, no later change would be calculated.
  const auto solta = qScopeGuard([this] { flag_calculando = false; });
  if (!emEdicao()) return;  // a browsed row shows what its query computed
  calcular();
}

// The editor's query takes the invoice and the company in this order and must return
// regime_empresa and cfop. If the invoice is not found, both members keep their values and
// estadoNota is not called.
void TfrmDetalheNotaItemBase::carregarEstadoNota(int id_nota) {
  auto q = AbrirConsulta(sqlEstadoNota(), {id_nota, Projeto.iEmp});
  if (q->IsEmpty()) return;
  regime_empresa = q->FieldByName(QStringLiteral("regime_empresa")).AsInteger();
  cfop_nota = q->FieldByName(QStringLiteral("cfop")).AsString();
  estadoNota(*q);
}

// The invoice's regime and CFOP are loaded before the row, so they are already there when handlers
// and calculation of the row run. id_tabela is the item number; 0 opens no stored line.
void TfrmDetalheNotaItemBase::abrirLinha(int id_nota, int id_tabela) {
  carregarEstadoNota(id_nota);
  Create(QStringLiteral("item"), QStringLiteral("id_situacao"), id_tabela, false, false, false, chave_, id_nota);
  // A stored line is put in edit mode at once, as qrCadastroCalcFields does nothing on a browsed
  // row. A number without a row leaves the set empty and unedited.
  if (id_tabela > 0 && !qrCadastro->IsEmpty()) qrCadastro->Edit();
}

// Subtotal, discount percentage and total are written each time; the bases and the taxes just when
// their flag is set. With a flag off, the fields of that group keep what they hold, for instance
// values the user has typed.
void TfrmDetalheNotaItemBase::gravarCalculo(const ValoresLinha& v) {
  definir(QStringLiteral("valor_subtotal"), v.subtotal);
  if (v.bases) {
    definir(QStringLiteral("valor_base_icms"), v.base_icms);
    definir(QStringLiteral("valor_base_pis_cofins"), v.base_pis_cofins);
  }
  if (v.impostos) {
    definir(QStringLiteral("valor_icms"), v.icms);
    definir(QStringLiteral("valor_pis"), v.pis);
    definir(QStringLiteral("valor_cofins"), v.cofins);
  }
  definir(QStringLiteral("valor_desconto_perc"), v.desconto_perc);
  definir(QStringLiteral("valor_total"), v.total);
}

// Writing a field is a change too; during a calculation flag_calculando stops it from starting
// another one.
void TfrmDetalheNotaItemBase::definir(const QString& campo, const QVariant& valor) {
  notafiscal::DefinirSeDiferente(*qrCadastro, campo, valor);
}

void TfrmDetalheNotaItemBase::descricaoCodigo(const QString& campo, const QString& campoDescricao, const QString& sql,
                                              const QString& nome, bool texto) {
  notafiscal::DescricaoCodigo(*qrCadastro, campo, campoDescricao, sql, nome, texto);
}

void TfrmDetalheNotaItemBase::buscar(dbui::DBEdit* edit, const QString& campo, const QString& sql,
                                     const QVector<int>& campos, const QStringList& titulos, int padrao,
                                     const QString& filtro, int largura, int altura) {
  notafiscal::BuscarParaCampo(this, edit, *qrCadastro, campo, sql, campos, titulos, padrao, filtro, largura, altura);
}

// The positions count from 0, so {1, 2, 3, 4, 5} leaves out mat_001, the internal key, and
// "Código" is the heading of mat_004. Headings and positions must stay in step when the select
// changes. The left joins keep products without a category or unit in the list, and
// filtroMateriais lets each editor narrow it.
void TfrmDetalheNotaItemBase::acBuscaMaterialExecute() {
  buscar(edIdMaterial, QStringLiteral("id_material"),
         QStringLiteral("select mat.mat_001, mat.mat_004, mat.mat_003, cat.cat_002, uni.uni_002, mat.mat_008"
                        " from materiais mat"
                        " left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"
                        " left join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001 "),
         {1, 2, 3, 4, 5},
         {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Unidade"),
          QStringLiteral("Preço")},
         1, filtroMateriais(), 800, 500);
}

// This search and the five below differ in the control and the CodigoFiscal value they pass; the
// two must belong to the same code, or the choice is made for the wrong field.
void TfrmDetalheNotaItemBase::acBuscaCSTExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCST, *qrCadastro, notafiscal::CodigoFiscal::CST);
}

void TfrmDetalheNotaItemBase::acBuscaCSOSNExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSOSN, *qrCadastro, notafiscal::CodigoFiscal::CSOSN);
}

void TfrmDetalheNotaItemBase::acBuscaCFOPExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCFOP, *qrCadastro, notafiscal::CodigoFiscal::CFOP);
}

void TfrmDetalheNotaItemBase::acBuscaCSTPISExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSTPIS, *qrCadastro, notafiscal::CodigoFiscal::CSTPIS);
}

void TfrmDetalheNotaItemBase::acBuscaCSTCOFINSExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSTCOFINS, *qrCadastro, notafiscal::CodigoFiscal::CSTCOFINS);
}

void TfrmDetalheNotaItemBase::acBuscaCESTExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCEST, *qrCadastro, notafiscal::CodigoFiscal::CEST);
}

// The base form gets the key first. Enter then moves to the next control whichever one has the
// focus, and is set to 0 to mark it as used.
void TfrmDetalheNotaItemBase::FormKeyPress(int& Key) {
  TfrmModeloCadastroSimples::FormKeyPress(Key);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}
