/*
 * Loads a main slip into an in-memory item list, lets further slips be appended to it, and on
 * saving moves their items, add-ons and advance payments into the main sale in one transaction.
 * venda_principal (0 while nothing is loaded) and the list cdsVendaitem are the shared state:
 * after a load the grid, the button states and the totals are rebuilt from them. Rows whose
 * id_venda differs from venda_principal mark a join not yet saved, and this decides which buttons
 * work. Adding, cancelling, transferring and joining end by reloading the main slip from the
 * database.
 */
#include "sales/closing/TfrmJuncaoefechamentocomanda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "sales/entry/DialogosComposicao.h"
#include "shell/LayoutTexto.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kAlerta = QStringLiteral("ALERTA");

QString dinheiro(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }
QString direita(const QString& t, int largura) { return AlinharTexto(t, QStringLiteral("D"), largura); }
QString esquerda(const QString& t, int largura, const QString& preenchimento = QStringLiteral(" ")) {
  return AlinharTexto(t, QStringLiteral("E"), largura, preenchimento);
}

void aviso(const QString& texto, const QString& titulo) {
  ui::Mensagem(texto, titulo, ui::Ok, ui::Icon::Warning, ui::Ok);
}

// The fields of the list, as the slip lookup reads them.
struct CampoLista {
  const char* nome;
  db::FieldType tipo;
};
// The names are the column aliases of kSqlComanda. The list and the lookup table are both built
// from this array, so copiarLinhas can copy by field name; a column added to the query needs an
// entry here to reach the list.
const CampoLista kCampos[] = {
    {"id_venda", db::FieldType::Integer},          {"valor_venda", db::FieldType::Float},
    {"tipo_venda", db::FieldType::String},         {"numero_venda", db::FieldType::Integer},
    {"numero_comanda", db::FieldType::Integer},    {"id_vendaitem", db::FieldType::Integer},
    {"id_material", db::FieldType::Integer},       {"codigo_material", db::FieldType::String},
    {"descricao_produto", db::FieldType::String},  {"id_empresa", db::FieldType::Integer},
    {"quantidade", db::FieldType::Float},          {"valor_unitario", db::FieldType::Float},
    {"valor_total", db::FieldType::Float},         {"desconto", db::FieldType::Float},
    {"acrescimo", db::FieldType::Float},           {"id_garcom", db::FieldType::Integer},
    {"nome_garcom", db::FieldType::String},        {"cod_impressora", db::FieldType::Integer},
    {"id_situacao", db::FieldType::Integer},       {"tamanho", db::FieldType::String},
    {"b_venda_tamanho", db::FieldType::Boolean},   {"item_fracionado", db::FieldType::Integer},
    {"quantidade_impressao", db::FieldType::Float}, {"observacoes", db::FieldType::String},
    {"b_70pc_valor_unit", db::FieldType::Boolean}, {"item_impresso", db::FieldType::String},
    {"pendente_impressao", db::FieldType::String}, {"b_producao", db::FieldType::Boolean},
    {"b_entregue", db::FieldType::Boolean},        {"numero_pedido", db::FieldType::Integer},
    {"justificativa_cancelamento", db::FieldType::String},
};

// The inner join on vendaitem means an open slip without items returns no rows, which the callers
// report as no consumption. The left joins keep an item whose user or product row is missing.
// Items are not filtered by status, so inactive ones enter the list too, and code that shows or
// sums it has to skip rows whose id_situacao is not 4.
const char* const kSqlComanda =
    "select v.ven_001 as id_venda, v.ven_009 as valor_venda, v.ven_024 as tipo_venda, v.ven_029 as numero_venda, "
    "  v.ven_026 as numero_comanda, i.ite_001 as id_vendaitem, i.mat_001 as id_material, "
    "  m.mat_004 as codigo_material, m.mat_003 as descricao_produto, i.emp_001 as id_empresa, "
    "  i.ite_002 as quantidade, i.ite_003 as valor_unitario, i.ite_005 as valor_total, i.desconto, i.acrescimo, "
    "  i.gar_001 as id_garcom, u.usu_002 as nome_garcom, i.ite_013 as cod_impressora, i.sit_001 as id_situacao, "
    "  i.tamanho, i.b_venda_tamanho, i.item_fracionado, i.quantidade_impressao, i.ite_006 as observacoes, "
    "  i.b_70pc_valor_unit, i.ite_008 as item_impresso, i.ite_011 as pendente_impressao, i.b_producao, "
    "  i.b_entregue, i.numero_pedido, i.justificativa_cancelamento "
    "from venda v "
    "join vendaitem i on i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001 "
    "left join usuarios u on u.usu_001 = i.gar_001 "
    "left join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001 "
    "where v.emp_001 = :EMP and v.ven_024 = 'C' and v.sit_001 in (8, 21) and v.ven_026 = :COMANDA "
    "order by v.ven_001, i.ite_001";

void definirCampos(db::MemTable& t) {
  for (const CampoLista& c : kCampos) t.addField(QString::fromLatin1(c.nome), c.tipo);
  t.CreateDataSet();
}

// The fraction groups given to moved or added items: a group of 0 or none
// stays none; each group of one origin takes the next group number of the
// main sale, the rows of one group share it.
class NumeracaoGrupos {
 public:
  explicit NumeracaoGrupos(int maiorGrupo) : maior_(maiorGrupo) {}
  // Only neighbouring calls with the same origin and group share a number, so the rows of a group
  // have to come one after the other. With 3 as the highest group so far, the calls (10,1),
  // (10,1), (10,2), (11,2) give 4, 4, 5, 6.
  QVariant Proximo(int origem, int grupo) {
    if (grupo <= 0) {
      // Forgets the last group, so the same group met again after an ungrouped row counts as a new
      // one: (10,1), (10,0), (10,1) gives 4, null, 5 when 3 was the highest.
      anterior_ = {-1, -1};
      return QVariant();
    }
    const std::pair<int, int> chave{origem, grupo};
    if (chave != anterior_) {
      ++maior_;
      anterior_ = chave;
    }
    return maior_;
  }

 private:
  int maior_;
  std::pair<int, int> anterior_{-1, -1};
};

// The queries passed here are coalesced aggregates without a group by, so they return one row even
// for a sale that has no items.
int inteiroDe(db::Connection& c, const QString& sql, const QVariantList& parametros) {
  int valor = 0;
  BuscarInteiro(c, valor, sql, parametros);
  return valor;
}

// The dialog's outcome: FTag when it has one, else Tag.
int tagDe(const QDialog& f) {
  // QObject::property gives an invalid variant for a name the form does not have, which is what
  // moves the lookup on to Tag; when neither exists the result is 0.
  QVariant v = f.property("FTag");
  if (!v.isValid()) v = f.property("Tag");
  return v.toInt();
}

QVariant campo(db::DataSet& d, const char* nome) {
  db::Field* f = d.FindField(QString::fromLatin1(nome));
  return f ? f->Value() : QVariant();
}

}  // namespace

TfrmJuncaoefechamentocomanda::TfrmJuncaoefechamentocomanda(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmJuncaoefechamentocomanda"));
  setCaption(QStringLiteral("JUNÇÃO DE COMANDAS"));
  // Starts as no right, and the coalesce in the query turns a null flag into false, so a user
  // without a stored flag does not count as permitted.
  bool direito = false;
  BuscarPermissao(direito, QStringLiteral("select coalesce(b_acesso_venda_comanda, false) from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  VerificaPermissaoAcesso(direito);
  VerificaCaixaAberto();
  definirCampos(cdsVendaitem);
  b_taxa_adicional_comanda = LerConfiguracaoBoolean(QStringLiteral("TAXAADICIONALCOMANDA"), QString(), false);
  b_agrupar_itens_iguais = LerConfiguracaoBoolean(QStringLiteral("CKAGRUPARITENSIGUAISCOMANDA"), QString(), false);
  b_exige_senha_cancelamento_item_comanda =
      LerConfiguracaoBoolean(QStringLiteral("CKEXIGIRSENHACANCELAMENTOITENSCOMANDA"), QString(), false);
  mensagem_taxa_cupom = LerConfiguracaoTexto(QStringLiteral("EDMENSAGEMTXSERVICOCOMANDA"), QString(), QString());
  numero_colunas_impressora = LerColunasImpressora(QStringLiteral("CAIXA"));
  // The slip is laid out by subtracting fixed widths, up to 25, from this number, so a zero or
  // negative setting would give negative column widths. 48 is also the width of the slip's fixed
  // caption line.
  if (numero_colunas_impressora <= 0) numero_colunas_impressora = 48;

  auto* grade = new QGridLayout(PnlDados);
  edComanda1 = new QLineEdit(PnlDados);
  edComanda1->setObjectName(QStringLiteral("edComanda1"));
  edComanda2 = new QLineEdit(PnlDados);
  edComanda2->setObjectName(QStringLiteral("edComanda2"));
  grade->addWidget(new QLabel(QStringLiteral("Número Comanda"), PnlDados), 0, 0);
  grade->addWidget(edComanda1, 0, 1);
  grade->addWidget(new QLabel(QStringLiteral("Junção Comanda"), PnlDados), 0, 2);
  grade->addWidget(edComanda2, 0, 3);
  cxGrid1 = new QTableWidget(PnlDados);
  cxGrid1->setColumnCount(6);
  cxGrid1->setHorizontalHeaderLabels({QStringLiteral("Comanda"), QStringLiteral("Item"), QStringLiteral("Produto"),
                                      QStringLiteral("Qtde."), QStringLiteral("Valor"), QStringLiteral("Total")});
  cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGrid1->horizontalHeader()->setStretchLastSection(true);
  grade->addWidget(cxGrid1, 1, 0, 1, 4);
  // Puts a caption in grid row 2 and its amount below it in row 3, and returns the amount label,
  // which CalculaTotais and LimpaVenda rewrite.
  auto rotulo = [&](const QString& texto, int coluna) {
    grade->addWidget(new QLabel(texto, PnlDados), 2, coluna);
    auto* valor = new QLabel(QStringLiteral("R$ 0,00"), PnlDados);
    grade->addWidget(valor, 3, coluna);
    return valor;
  };
  lbProdutos = rotulo(QStringLiteral("PRODUTOS:"), 0);
  lbServicos = rotulo(QStringLiteral("SERVIÇOS:"), 1);
  lbDescontos = rotulo(QStringLiteral("DESCONTOS:"), 2);
  lbTotal = rotulo(QStringLiteral("TOTAL:"), 3);

  AcPesquisaproduto = adicionarBotao(QStringLiteral("PESQUISAR PRODUTO (F2)"), [this] { AcPesquisaprodutoExecute(); });
  acExcluiritem = adicionarBotao(QStringLiteral("EXCLUIR PRODUTOS (F3)"), [this] { acExcluiritemExecute(); });
  AcTransferenciaproduto =
      adicionarBotao(QStringLiteral("TRANSFERÊNCIA DE PRODUTOS (F4)"), [this] { AcTransferenciaprodutoExecute(); });
  acSolicitacaoconta = adicionarBotao(QStringLiteral("SOLICITAÇÃO DE CONTA (F5)"), [this] { acSolicitacaocontaExecute(); });
  acFecharconta = adicionarBotao(QStringLiteral("FECHAR CONTA (F6)"), [this] { acFecharcontaExecute(); });
  acGravarVenda = adicionarBotao(QStringLiteral("SALVAR VENDA (F7)"), [this] { acGravarVendaExecute(); });
  acSair = adicionarBotao(QStringLiteral("SAIR"), [this] { acSairExecute(); });
  // Seven long captions share the strip: it takes the width of a
  // point-of-sale screen and two lines, so each caption wraps whole.
  setMinimumWidth(1200);
  for (QPushButton* b : {AcPesquisaproduto, acExcluiritem, AcTransferenciaproduto, acSolicitacaoconta, acFecharconta,
                         acGravarVenda, acSair})
    b->setMinimumHeight(44);

  // Has to come after the buttons are created, as ValidaStatusVenda switches them: with no main
  // sale the six action buttons start disabled.
  venda_principal = 0;
  ValidaStatusVenda();
}

TfrmJuncaoefechamentocomanda::~TfrmJuncaoefechamentocomanda() = default;

void TfrmJuncaoefechamentocomanda::FormShow() {
  TfrmModelo::FormShow();
  edComanda1->setFocus();
}

void TfrmJuncaoefechamentocomanda::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  const std::pair<int, void (TfrmJuncaoefechamentocomanda::*)()> teclas[] = {
      {Qt::Key_F2, &TfrmJuncaoefechamentocomanda::AcPesquisaprodutoExecute},
      {Qt::Key_F3, &TfrmJuncaoefechamentocomanda::acExcluiritemExecute},
      {Qt::Key_F4, &TfrmJuncaoefechamentocomanda::AcTransferenciaprodutoExecute},
      {Qt::Key_F5, &TfrmJuncaoefechamentocomanda::acSolicitacaocontaExecute},
      {Qt::Key_F6, &TfrmJuncaoefechamentocomanda::acFecharcontaExecute},
      {Qt::Key_F7, &TfrmJuncaoefechamentocomanda::acGravarVendaExecute}};
  // teclas and botoes run in parallel: entry i of one belongs to entry i of the other, and the
  // loop counts to 6. A new shortcut needs an entry in both arrays and a higher count.
  const QPushButton* botoes[] = {AcPesquisaproduto, acExcluiritem, AcTransferenciaproduto,
                                 acSolicitacaoconta, acFecharconta, acGravarVenda};
  for (int i = 0; i < 6; ++i) {
    if (Key != teclas[i].first) continue;
    Key = 0;
    // A disabled button also disables its shortcut. The key is consumed all the same, so F7 with
    // no join pending does nothing.
    if (botoes[i]->isEnabled()) (this->*teclas[i].second)();
    return;
  }
  // Enter loads the slip typed in the field that has the focus; from any other control it only
  // moves the focus on.
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    QWidget* foco = focusWidget();
    Key = 0;
    if (foco == edComanda1)
      edComanda1Enter();
    else if (foco == edComanda2)
      edComanda2Enter();
    else
      focusNextChild();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    acSairExecute();
  }
}

// ----------------------------------------------------------------- the list

bool TfrmJuncaoefechamentocomanda::consultarComanda(const QString& numero, db::MemTable& linhas) {
  bool ok = false;
  // toInt converts the whole text or fails, so "12a" is refused where "12" gives slip 12. The
  // query below relies on ui::Abort ending the action here, since comanda is 0 after a failed
  // conversion.
  const int comanda = numero.trimmed().toInt(&ok);
  if (!ok) {
    aviso(QStringLiteral("'%1' não é um número de comanda válido!").arg(numero.trimmed()), QStringLiteral("Atenção"));
    ui::Abort();
  }
  // The callers pass a table without fields; it gets the list's columns before the rows are copied
  // in. The result tells whether any row came back.
  definirCampos(linhas);
  auto q = NovaQuery();
  DefinirSQL(*q, QString::fromLatin1(kSqlComanda));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ParamByName(QStringLiteral("COMANDA")).setAsInteger(comanda);
  q->Open();
  CopiarDataSet(*q, linhas);
  return !linhas.IsEmpty();
}

// Takes the first row, and as the query orders by ven_001 this is the lowest sale id found. The
// table must not be empty, which both callers make sure of through the result of consultarComanda.
int TfrmJuncaoefechamentocomanda::idVendaDe(db::MemTable& linhas) {
  linhas.First();
  return linhas.FieldByName(QStringLiteral("id_venda")).AsInteger();
}

// Appends without looking for duplicates, so the callers either empty the list first or test
// vendaNaLista. Both tables share one field definition, which is why every field name is found in
// the list.
void TfrmJuncaoefechamentocomanda::copiarLinhas(db::MemTable& linhas) {
  for (linhas.First(); !linhas.Eof(); linhas.Next()) {
    cdsVendaitem.Append();
    for (int i = 0; i < linhas.FieldCount(); ++i)
      cdsVendaitem.FieldByName(linhas.Fields(i).FieldName()).setValue(linhas.Fields(i).Value());
    cdsVendaitem.Post();
  }
}

// Moves the list's cursor and leaves it on the match or past the end, so it must not be called
// inside a loop over the same list.
bool TfrmJuncaoefechamentocomanda::vendaNaLista(int idVenda) {
  for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next())
    if (cdsVendaitem.FieldByName(QStringLiteral("id_venda")).AsInteger() == idVenda) return true;
  return false;
}

int TfrmJuncaoefechamentocomanda::ItensAtivos() {
  int n = 0;
  for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next())
    if (cdsVendaitem.FieldByName(QStringLiteral("id_situacao")).AsInteger() == 4) ++n;
  return n;
}

// Warns and answers true when no row has status 4, and the callers then return at once. A slip
// holding only items of another status can be loaded but stops here.
bool TfrmJuncaoefechamentocomanda::semItens() {
  if (ItensAtivos() > 0) return false;
  ui::Aviso(QStringLiteral("Esta venda não possui itens!"));
  return true;
}

void TfrmJuncaoefechamentocomanda::mostrarItens() {
  cxGrid1->setRowCount(0);
  for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next()) {
    auto f = [&](const char* n) -> db::Field& { return cdsVendaitem.FieldByName(QString::fromLatin1(n)); };
    if (f("id_situacao").AsInteger() != 4) continue;
    const int r = cxGrid1->rowCount();
    cxGrid1->insertRow(r);
    const QStringList valores{QString::number(f("numero_comanda").AsInteger()),
                              QString::number(f("id_vendaitem").AsInteger()), f("descricao_produto").AsString(),
                              txt::Format(QStringLiteral("%.3f"), {f("quantidade").AsFloat()}),
                              dinheiro(f("valor_unitario").AsFloat()), dinheiro(f("valor_total").AsFloat())};
    for (int c = 0; c < valores.size(); ++c) cxGrid1->setItem(r, c, new QTableWidgetItem(valores[c]));
  }
}

void TfrmJuncaoefechamentocomanda::edComanda1Enter() {
  const QString numero = edComanda1->text().trimmed();
  if (numero.isEmpty()) return;
  db::MemTable linhas;
  if (!consultarComanda(numero, linhas)) {
    aviso(QStringLiteral("Essa comanda não possui consumo!"), QStringLiteral("Atenção"));
    edComanda1->clear();
    edComanda1->setFocus();
    return;
  }
  const int venda = idVendaDe(linhas);
  // Loading the main slip again is refused, while a different slip replaces it after a yes. A
  // reload goes through LimpaVenda first, which sets venda_principal to 0 and so skips both the
  // warning and the question.
  if (venda_principal != 0) {
    if (venda == venda_principal) {
      aviso(QStringLiteral("Comanda já informada!"), QStringLiteral("Alerta"));
      return;
    }
    if (!Pergunta(QStringLiteral("Já existe uma venda ativa! Gostaria de de carregar a comanda informada?"))) return;
  }
  // Joined slips that were not saved are dropped as well. venda_principal has to be set before
  // ValidaStatusVenda, which compares the rows with it.
  cdsVendaitem.EmptyDataSet();
  venda_principal = venda;
  copiarLinhas(linhas);
  mostrarItens();
  ValidaStatusVenda();
  CalculaTotais();
}

// Only extends the list in memory; the database keeps the slips apart until acGravarVendaExecute.
// Empty input is ignored, and a slip can be joined only once a main one is loaded.
void TfrmJuncaoefechamentocomanda::edComanda2Enter() {
  const QString numero = edComanda2->text().trimmed();
  if (numero.isEmpty()) return;
  if (venda_principal == 0) {
    aviso(QStringLiteral("POR FAVOR INFORME A COMANDA ANTES DE JUNTAR ,"), kAlerta);
    edComanda1->clear();
    edComanda1->setFocus();
    return;
  }
  db::MemTable linhas;
  if (!consultarComanda(numero, linhas)) {
    aviso(QStringLiteral("ESSA COMANDA NÃO POSSUI CONSUMO!"), kAlerta);
    edComanda2->clear();
    edComanda2->setFocus();
    return;
  }
  // Covers the main slip as well as one already added; a second copy would count its items twice
  // in the totals.
  if (vendaNaLista(idVendaDe(linhas))) {
    aviso(QStringLiteral("COMANDA JÁ SELECIONADA"), kAlerta);
    edComanda2->clear();
    return;
  }
  copiarLinhas(linhas);
  mostrarItens();
  ValidaStatusVenda();
  CalculaTotais();
}

// The join counts as pending as soon as one row belongs to another sale. With main sale 10, rows
// of 10 alone enable the product actions and closing; one row of 15 turns those off and enables
// the conference slip and saving instead. The product actions end in a reload of the main slip,
// which would drop the joined rows.
void TfrmJuncaoefechamentocomanda::ValidaStatusVenda() {
  bool juncaoPendente = false;
  for (cdsVendaitem.First(); !cdsVendaitem.Eof() && !juncaoPendente; cdsVendaitem.Next())
    juncaoPendente = cdsVendaitem.FieldByName(QStringLiteral("id_venda")).AsInteger() != venda_principal;
  const bool carregada = venda_principal != 0;
  const bool principal = carregada && !juncaoPendente;
  for (QPushButton* b : {AcPesquisaproduto, acExcluiritem, AcTransferenciaproduto, acFecharconta})
    b->setEnabled(principal);
  for (QPushButton* b : {acSolicitacaoconta, acGravarVenda}) b->setEnabled(carregada && juncaoPendente);
}

// The database function does the sum; its result row is not used here, and the list shows a change
// only after a reload.
void TfrmJuncaoefechamentocomanda::AtualizaTotalVendaDB(int id_venda) {
  ExecutarSQLParametros(QStringLiteral("select fn_calcula_total_venda(:VEN, :EMP)"),
                        ArrayDeVariant(id_venda, Projeto.iEmp));
}

// The slip number is read before LimpaVenda, which resets venda_principal. A sale that is gone, or
// whose slip number is 0, leaves the screen as it was. If the slip has no rows left, the form
// stays cleared and edComanda1Enter gives its warning.
void TfrmJuncaoefechamentocomanda::RecarregaVendaPrincipal() {
  int comanda = 0;
  const bool achou =
      BuscarInteiro(comanda, QStringLiteral("select ven_026 from venda where ven_001 = :VEN and emp_001 = :EMP"),
                    ArrayDeVariant(venda_principal, Projeto.iEmp)) &&
      comanda != 0;
  if (!achou) {
    ui::Aviso(QStringLiteral("Não foi possível carregar essa venda!"));
    return;
  }
  LimpaVenda();
  edComanda1->setText(QString::number(comanda));
  edComanda1Enter();
}

void TfrmJuncaoefechamentocomanda::LimpaVenda() {
  venda_principal = 0;
  cdsVendaitem.EmptyDataSet();
  edComanda1->clear();
  edComanda2->clear();
  for (QLabel* l : {lbProdutos, lbServicos, lbDescontos, lbTotal}) l->setText(QStringLiteral("R$ 0,00"));
  total_produtos = total_servicos = total_descontos = total_geral = 0.0;
  mostrarItens();
  ValidaStatusVenda();
}

void TfrmJuncaoefechamentocomanda::CalculaTotais() {
  double produtos = 0.0, descontos = 0.0;
  for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next()) {
    if (cdsVendaitem.FieldByName(QStringLiteral("id_situacao")).AsInteger() != 4) continue;
    produtos += cdsVendaitem.FieldByName(QStringLiteral("valor_total")).AsFloat();
    descontos += cdsVendaitem.FieldByName(QStringLiteral("desconto")).AsFloat();
  }
  // Rounds the sums, not the single rows. Active rows of 30.00 and 12.50 give products of 42.50;
  // with the extra charge on, services are 4.25 and the total is 46.75. Discounts are summed for
  // display and are not subtracted from the total.
  total_produtos = txt::ArredondarMoeda(produtos);
  total_descontos = txt::ArredondarMoeda(descontos);
  total_servicos = b_taxa_adicional_comanda ? txt::ArredondarMoeda(total_produtos * 0.1) : 0.0;
  total_geral = txt::ArredondarMoeda(total_produtos + total_servicos);
  const QString r = QStringLiteral("R$ %.2f");
  lbProdutos->setText(txt::Format(r, {total_produtos}));
  lbServicos->setText(txt::Format(r, {total_servicos}));
  lbDescontos->setText(txt::Format(r, {total_descontos}));
  lbTotal->setText(txt::Format(r, {total_geral}));
}

// ----------------------------------------------------------------- the conference slip (F5)

QString TfrmJuncaoefechamentocomanda::MontarCupomConferencia() {
  const int c = numero_colunas_impressora;
  // Text from the database is escaped so that it is not read as a printer tag. Aligned text is
  // escaped after the alignment, so the widths are counted without any escape characters.
  auto esc = [](const QString& t) { return dev::EscaparTagsPos(t); };
  QString fantasia, rua, numero, bairro, fone;
  {
    auto q = NovaQuery();
    DefinirSQL(*q, QStringLiteral("select coalesce(emp_003, ''), coalesce(cep_004, ''), coalesce(emp_007, ''), "
                                  "coalesce(cep_003, ''), coalesce(emp_013, '') from empresas where emp_001 = :EMP"));
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
    q->Open();
    if (!q->IsEmpty()) {
      fantasia = q->Fields(0).AsString();
      rua = q->Fields(1).AsString();
      numero = q->Fields(2).AsString();
      bairro = q->Fields(3).AsString();
      fone = q->Fields(4).AsString();
    }
  }
  QString t = QStringLiteral("</zera>") + CRLF + QStringLiteral("</ce><n>*** CUPOM PARA SIMPLES CONFERENCIA ***") +
              CRLF + QStringLiteral("</ce>*** NAO É DOCUMENTO FISCAL *** </n>") + CRLF + QStringLiteral("</ae>");
  t += esc(fantasia) + CRLF;
  t += esc(esquerda(rua, c - 8)) + esc(esquerda(numero, 8)) + CRLF;
  t += esc(esquerda(bairro, c)) + CRLF;
  t += QStringLiteral("FONE: ") + esc(esquerda(fone, c - 8)) + CRLF;
  t += QStringLiteral("</linha_simples>") + CRLF + QStringLiteral("Descrição do item          Valor  Qtde.    Total") +
       CRLF + QStringLiteral("</linha_simples>") + CRLF;

  auto totalComanda = [&](double subtotal) {
    // Caption 13, dots c - 22 and amount 9 add up to the full width: 13 + 26 + 9 = 48 on 48
    // columns.
    return QStringLiteral("Total comanda") + RepetirCaractere(QLatin1Char('.'), c - 22) + direita(dinheiro(subtotal), 9) +
           CRLF;
  };
  bool primeira = true;
  int comandaAnterior = 0;
  double subtotal = 0.0;
  for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next()) {
    auto f = [&](const char* n) -> db::Field& { return cdsVendaitem.FieldByName(QString::fromLatin1(n)); };
    if (f("id_situacao").AsInteger() != 4) continue;
    const int comanda = f("numero_comanda").AsInteger();
    // A heading starts when the slip number changes, and the subtotal of the slip before it is
    // printed first. This relies on the rows of one slip standing together, which holds as
    // copiarLinhas appends slip by slip. primeira keeps a subtotal from being printed ahead of the
    // first heading.
    if (primeira || comanda != comandaAnterior) {
      if (!primeira) t += totalComanda(subtotal);
      t += QStringLiteral("</ce><n>*** COMANDA %1 ***</n>").arg(comanda) + CRLF + QStringLiteral("</ae>");
      subtotal = 0.0;
      comandaAnterior = comanda;
      primeira = false;
    }
    const double total = f("valor_total").AsFloat();
    // Price 9, quantity 7 and total 9 take 25 columns and leave c - 25 for the description: 23 on
    // a 48-column printer, which lines up with the caption line above.
    const QString valores = direita(dinheiro(f("valor_unitario").AsFloat()), 9) +
                            direita(txt::Format(QStringLiteral("%.3f"), {f("quantidade").AsFloat()}), 7) +
                            direita(dinheiro(total), 9);
    t += esc(FormatarTextoColunas(f("descricao_produto").AsString(), c - 25, QString(), valores)) + CRLF;
    subtotal += total;
  }
  // The last slip has no following heading to trigger its subtotal; with no active row at all it
  // is left out.
  if (!primeira) t += totalComanda(subtotal) + QStringLiteral("</linha_simples>") + CRLF;

  t += QStringLiteral("Sub total") + RepetirCaractere(QLatin1Char('.'), c - 18) + direita(dinheiro(total_produtos), 9) +
       CRLF;
  t += QStringLiteral("    Desconto nos itens: ") + dinheiro(total_descontos) + CRLF;
  t += esquerda(QStringLiteral("Taxa de serviço (+)"), c - 9, QStringLiteral(".")) + direita(dinheiro(total_servicos), 9) +
       CRLF;
  t += QStringLiteral("<n><e>TOTAL") + direita(txt::Format(QStringLiteral("R$ %.2f"), {total_geral}), 12) +
       QStringLiteral("</e></n>") + CRLF + QStringLiteral("</linha_simples>") + CRLF +
       QStringLiteral("Qtde. de itens: ") + QString::number(ItensAtivos()) + CRLF;
  if (!mensagem_taxa_cupom.trimmed().isEmpty())
    t += QStringLiteral("</linha_simples>") + CRLF + QStringLiteral("</ce><n>") + mensagem_taxa_cupom +
         QStringLiteral("</n>") + CRLF;
  t += QStringLiteral("</linha_simples>") + CRLF + QStringLiteral("</ce>") + Projeto.sInfoDevSistema2 + CRLF +
       QStringLiteral("Versão ") + VersaoProgramaAtual() + CRLF + QStringLiteral("</linha_simples>") + CRLF + CRLF +
       QStringLiteral("</corte>");
  return t;
}

void TfrmJuncaoefechamentocomanda::acSolicitacaocontaExecute() {
  if (semItens()) return;
  // Has to run before the text is built, because the slip prints the stored overall totals and
  // adds up only the subtotal per slip itself.
  CalculaTotais();
  TfrmVisualizaRelatorioTexto previa(this, QStringLiteral("CAIXA"), MontarCupomConferencia());
  previa.ShowModal();
}

// ----------------------------------------------------------------- saving the join (F7)

void TfrmJuncaoefechamentocomanda::gravarJuncao() {
  db::Connection& c = ConexaoPrincipal();
  const int emp = Projeto.iEmp;
  // The added slips in list order.
  QVector<int> doadoras;
  for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next()) {
    const int v = cdsVendaitem.FieldByName(QStringLiteral("id_venda")).AsInteger();
    if (v != venda_principal && !doadoras.contains(v)) doadoras << v;
  }
  // A slip closed meanwhile stops the join; the transaction then rolls back untouched.
  const QString fechada = [&]() -> QString {
    // The scope sits inside the lambda so that a return without commit ends the transaction before
    // the warning opens; otherwise the locked rows would stay locked until the user dismissed it.
    db::TransactionScope tx(c);
    // Item locks in sale order, so two joins never wait for each other crosswise.
    QVector<int> travas = doadoras;
    travas << venda_principal;
    // Main sale 12 with joined sales 15 and 9 is locked as 9, 12, 15.
    std::sort(travas.begin(), travas.end());
    for (int v : travas) BloquearTabelaChave(c, QStringLiteral("vendaitem"), v);
    for (int v : doadoras) {
      // -1 is neither accepted code, so a sale that no longer exists is refused like a closed one.
      // The for update keeps the row from being changed elsewhere until the transaction ends.
      int situacao = -1;
      BuscarInteiro(c, situacao,
                    QStringLiteral("select sit_001 from venda where ven_001 = :VEN and emp_001 = :EMP "
                                   "and ven_024 = 'C' for update"),
                    ArrayDeVariant(v, emp));
      if (situacao != 8 && situacao != 21) {
        int comanda = 0;
        for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next())
          if (cdsVendaitem.FieldByName(QStringLiteral("id_venda")).AsInteger() == v)
            comanda = cdsVendaitem.FieldByName(QStringLiteral("numero_comanda")).AsInteger();
        return QStringLiteral("A comanda %1 não está mais em aberto! Nada foi gravado.").arg(comanda);
      }
    }
    {
      const QVariantList principal = ArrayDeVariant(venda_principal, emp);
      // Joined items are numbered on from the main sale's own: with items up to 7, the next ones
      // become 8, 9, 10. The maximum is read after the locks are taken, so another save using the
      // same lock cannot pick the same numbers.
      int proximo = inteiroDe(
          c, QStringLiteral("select coalesce(max(ite_001), 0) + 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
          principal);
      NumeracaoGrupos grupos(inteiroDe(c,
                                       QStringLiteral("select coalesce(max(item_fracionado), 0) from vendaitem "
                                                      "where ven_001 = :VEN and emp_001 = :EMP"),
                                       principal));
      auto copia = NovaQuery(c);
      // Copies a stored item inside the database whatever its status, so a cancelled item keeps
      // its justification under the main sale. Of the listed columns only the sale, the item
      // number, the group and ite_012 get new values.
      DefinirSQL(*copia,
                 QStringLiteral(
                     "insert into vendaitem (emp_001, ven_001, ite_001, mat_001, ite_002, ite_003, ite_005, ite_006, "
                     "  gar_001, ite_013, ite_011, ite_008, b_venda_tamanho, tamanho, quantidade_impressao, desconto, "
                     "  acrescimo, sit_001, b_70pc_valor_unit, b_entregue, b_producao, numero_pedido, "
                     "  justificativa_cancelamento, ite_012, item_fracionado) "
                     "select emp_001, :PRINCIPAL, :ITEM, mat_001, ite_002, ite_003, ite_005, ite_006, gar_001, ite_013, "
                     "  ite_011, ite_008, b_venda_tamanho, tamanho, quantidade_impressao, desconto, acrescimo, sit_001, "
                     "  b_70pc_valor_unit, b_entregue, b_producao, numero_pedido, justificativa_cancelamento, 'N', :GRUPO "
                     "from vendaitem where ven_001 = :DOADORA and emp_001 = :EMP and ite_001 = :ORIGEM"));
      auto opcionais = NovaQuery(c);
      DefinirSQL(*opcionais,
                 QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor) "
                                "select :PRINCIPAL, id_empresa, :ITEM, id_opcional, qtde, valor from vendaitemopcional "
                                "where id_venda = :DOADORA and id_empresa = :EMP and id_vendaitem = :ORIGEM"));
      for (int doadora : doadoras) {
        // What the slip holds now, not what was read when it was added.
        auto itens = NovaQuery(c);
        DefinirSQL(*itens, QStringLiteral("select ite_001, coalesce(item_fracionado, 0) from vendaitem "
                                          "where ven_001 = :VEN and emp_001 = :EMP order by ite_001 for update"));
        itens->ParamByName(QStringLiteral("VEN")).setAsInteger(doadora);
        itens->ParamByName(QStringLiteral("EMP")).setAsInteger(emp);
        itens->Open();
        for (; !itens->Eof(); itens->Next()) {
          const int origem = itens->Fields(0).AsInteger();
          // The joined sale is part of the key, so group 1 of two different slips becomes two
          // groups in the main sale.
          const QVariant grupo = grupos.Proximo(doadora, itens->Fields(1).AsInteger());
          // Both statements share these five parameters and are reused for each item, so the
          // values are set anew every time; GRUPO exists only in the item copy.
          for (db::Query* q : {copia.get(), opcionais.get()}) {
            q->ParamByName(QStringLiteral("PRINCIPAL")).setAsInteger(venda_principal);
            q->ParamByName(QStringLiteral("ITEM")).setAsInteger(proximo);
            q->ParamByName(QStringLiteral("DOADORA")).setAsInteger(doadora);
            q->ParamByName(QStringLiteral("EMP")).setAsInteger(emp);
            q->ParamByName(QStringLiteral("ORIGEM")).setAsInteger(origem);
          }
          copia->ParamByName(QStringLiteral("GRUPO")).setValue(grupo);
          copia->ExecSQL();
          opcionais->ExecSQL();
          ++proximo;
        }
        // The payments move before the sale is deleted, so they do not keep the id of a removed
        // sale. In caixaitem only rows marked antecipado are moved.
        const QVariantList d = ArrayDeVariant(venda_principal, doadora, emp);
        ExecutarSQLParametros(c, QStringLiteral("update venda_pag_antecipado set id_venda = :PRINCIPAL "
                                                "where id_venda = :DOADORA and id_empresa = :EMP"),
                              d);
        ExecutarSQLParametros(c, QStringLiteral("update caixaitem set id_venda = :PRINCIPAL "
                                                "where id_venda = :DOADORA and id_empresa = :EMP and antecipado"),
                              d);
        // Deleted from the inside out, add-ons, items and then the sale, once their copies were
        // made in this same transaction.
        const QVariantList so = ArrayDeVariant(doadora, emp);
        ExecutarSQLParametros(c, QStringLiteral("delete from vendaitemopcional where id_venda = :VEN and id_empresa = :EMP"),
                              so);
        ExecutarSQLParametros(c, QStringLiteral("delete from vendaitem where ven_001 = :VEN and emp_001 = :EMP"), so);
        ExecutarSQLParametros(c, QStringLiteral("delete from venda where ven_001 = :VEN and emp_001 = :EMP"), so);
      }
      ExecutarSQLParametros(c, QStringLiteral("select fn_calcula_total_venda(:VEN, :EMP)"), principal);
      tx.commit();
    }
    return QString();
  }();
  if (!fechada.isEmpty()) {
    ui::Aviso(fechada);
    return;
  }
  RecarregaVendaPrincipal();
  ValidaStatusVenda();
  CalculaTotais();
}

void TfrmJuncaoefechamentocomanda::acGravarVendaExecute() {
  if (venda_principal == 0) return;
  if (!Pergunta(QStringLiteral("Deseja gravar esta venda?"))) return;
  gravarJuncao();
}

// ----------------------------------------------------------------- adding products (F2)

void TfrmJuncaoefechamentocomanda::inserirItensEscolhidos(QDialog& dialogo) {
  // The datasets are read from the dialog, so it must still be alive here. Without chosen items
  // the method ends before a transaction starts.
  db::DataSet* escolhidos = ConjuntoDoFormulario(dialogo, "cdsItensInseridos");
  db::DataSet* opcionaisEscolhidos = ConjuntoDoFormulario(dialogo, "cdsOpcionaisInseridos");
  if (!escolhidos || !escolhidos->Active() || escolhidos->IsEmpty()) return;
  // The add-ons per chosen item.
  QMap<int, QVector<int>> opcionaisDoItem;
  if (opcionaisEscolhidos && opcionaisEscolhidos->Active())
    for (opcionaisEscolhidos->First(); !opcionaisEscolhidos->Eof(); opcionaisEscolhidos->Next())
      opcionaisDoItem[campo(*opcionaisEscolhidos, "item").toInt()] << campo(*opcionaisEscolhidos, "id_opcional").toInt();

  // The active rows of the main sale an equal chosen item adds to.
  struct Linha {
    int item, material;
    double preco;
    QString tamanho;
  };
  QVector<Linha> ativas;
  for (cdsVendaitem.First(); !cdsVendaitem.Eof(); cdsVendaitem.Next()) {
    auto f = [&](const char* n) -> db::Field& { return cdsVendaitem.FieldByName(QString::fromLatin1(n)); };
    if (f("id_situacao").AsInteger() != 4 || f("id_venda").AsInteger() != venda_principal) continue;
    // Rows with a discount are left out as targets: the grouping update adds quantity and total
    // but leaves the discount column alone.
    if (std::abs(f("desconto").AsFloat()) > 0.0001) continue;
    ativas << Linha{f("id_vendaitem").AsInteger(), f("id_material").AsInteger(), f("valor_unitario").AsFloat(),
                    f("tamanho").AsString()};
  }

  db::Connection& c = ConexaoPrincipal();
  const int emp = Projeto.iEmp;
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, QStringLiteral("vendaitem"), venda_principal);
  const QVariantList principal = ArrayDeVariant(venda_principal, emp);
  int proximo = inteiroDe(
      c, QStringLiteral("select coalesce(max(ite_001), 0) + 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
      principal);
  // One order number serves the whole call: with 4 as the highest, the items inserted below get 5.
  const int pedido = inteiroDe(
      c, QStringLiteral("select coalesce(max(numero_pedido), 0) + 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
      principal);
  NumeracaoGrupos grupos(inteiroDe(
      c, QStringLiteral("select coalesce(max(item_fracionado), 0) from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
      principal));
  for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
    const int material = campo(*escolhidos, "id_material").toInt();
    const double quantidade = campo(*escolhidos, "quantidade").toDouble();
    const double preco = campo(*escolhidos, "valor_unitario").toDouble();
    const double total = campo(*escolhidos, "valor_total").toDouble();
    const QString tamanho = campo(*escolhidos, "tamanho").toString();
    const int itemEscolhido = campo(*escolhidos, "item").toInt();
    const int fracionado = campo(*escolhidos, "item_fracionado").toInt();
    // An item with add-ons or in a fraction group stays an item of its own:
    // adding it to another would lose them.
    if (b_agrupar_itens_iguais && opcionaisDoItem.value(itemEscolhido).isEmpty() && fracionado <= 0) {
      auto igual = std::find_if(ativas.begin(), ativas.end(), [&](const Linha& l) {
        return l.material == material && std::abs(l.preco - preco) < 0.0001 && l.tamanho == tamanho;
      });
      if (igual != ativas.end()) {
        // Two at 5.00 (total 10.00) plus three more (total 15.00) become five with 25.00 on the
        // same row, and no item number is used up. :QTD appears twice but is passed once: the
        // values follow the distinct names in order of first use, as in the insert below.
        ExecutarSQLParametros(
            c,
            QStringLiteral("update vendaitem set ite_002 = coalesce(ite_002, 0) + :QTD, "
                           "quantidade_impressao = coalesce(quantidade_impressao, 0) + :QTD, "
                           "ite_005 = coalesce(ite_005, 0) + :TOTAL, ite_011 = 'N', ite_008 = 'N' "
                           "where ven_001 = :VEN and emp_001 = :EMP and ite_001 = :ITE"),
            ArrayDeVariant(quantidade, total, venda_principal, emp, igual->item));
        continue;
      }
    }
    ExecutarSQLParametros(
        c,
        QStringLiteral("insert into vendaitem (emp_001, ven_001, ite_001, gar_001, mat_001, ite_002, ite_003, ite_005, "
                       "  ite_006, ite_013, ite_011, ite_008, b_venda_tamanho, tamanho, quantidade_impressao, desconto, "
                       "  acrescimo, sit_001, b_70pc_valor_unit, b_entregue, b_producao, numero_pedido, "
                       "  justificativa_cancelamento, ite_012, item_fracionado) "
                       "values (:EMP, :VEN, :ITE, :GAR, :MAT, :QTD, :PRECO, :TOTAL, :OBS, :IMP, 'S', 'N', :VTAM, :TAM, "
                       "  :QTD, :DESC, 0, 4, :B70, false, true, :PEDIDO, null, 'N', :GRUPO)"),
        ArrayDeVariant(emp, venda_principal, proximo, Projeto.iUsuario, material, quantidade, preco, total,
                       campo(*escolhidos, "observacao").toString(), campo(*escolhidos, "cod_impressora").toInt(),
                       campo(*escolhidos, "b_venda_tamanho").toBool(), tamanho,
                       campo(*escolhidos, "desconto").toDouble(), campo(*escolhidos, "b_exige_70pc_valor_unit").toBool(),
                       pedido, grupos.Proximo(0, fracionado)));
    for (int opcional : opcionaisDoItem.value(itemEscolhido))
      ExecutarSQLParametros(c,
                            QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional) "
                                           "values (:VEN, :EMP, :ITE, :OPC)"),
                            ArrayDeVariant(venda_principal, emp, proximo, opcional));
    ++proximo;
  }
  // Recalculated inside the same transaction, so new items and total become visible together; an
  // exception before the commit leaves the sale untouched.
  ExecutarSQLParametros(c, QStringLiteral("select fn_calcula_total_venda(:VEN, :EMP)"), principal);
  tx.commit();
}

void TfrmJuncaoefechamentocomanda::AcPesquisaprodutoExecute() {
  if (venda_principal == 0) {
    ui::Aviso(QStringLiteral("Venda não carregada!"));
    return;
  }
  const QString classe = QStringLiteral("TfrmVendaTouchInsercao");
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(QStringLiteral("A inserção de itens ainda não está disponível neste sistema."));
    return;
  }
  auto f = CriarFormulario(classe, this, {venda_principal, Projeto.iUsuario});
  ExibirModal(*f);
  if (tagDe(*f) != 1) return;
  inserirItensEscolhidos(*f);
  // The dialog is destroyed once its datasets are read, before the main slip is reloaded.
  f.reset();
  RecarregaVendaPrincipal();
  CalculaTotais();
}

// ----------------------------------------------------------------- cancelling, transferring, closing

void TfrmJuncaoefechamentocomanda::acExcluiritemExecute() {
  if (semItens()) return;
  int usuario = Projeto.iUsuario;
  if (b_exige_senha_cancelamento_item_comanda) {
    int supervisor = 0;
    if (!IdentificarUsuario(QStringLiteral("b_cancelamento_mesa"), supervisor)) return;
    // The cancellation runs under the supervisor when one was identified, otherwise under the
    // logged-in user; a failed identification ends the action above.
    if (supervisor > 0) usuario = supervisor;
  }
  const QString classe = QStringLiteral("TfrmControleMesaItensAcoes");
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(QStringLiteral("O cancelamento de itens ainda não está disponível neste sistema."));
    return;
  }
  {
    // The inner block destroys the dialog before the totals are refreshed. Its outcome is not
    // asked, so the recalculation and the reload also run when nothing was cancelled.
    auto f = CriarFormulario(classe, this, {venda_principal, usuario, 3, false, false});
    ExibirModal(*f);
  }
  AtualizaTotalVendaDB(venda_principal);
  RecarregaVendaPrincipal();
  CalculaTotais();
}

void TfrmJuncaoefechamentocomanda::AcTransferenciaprodutoExecute() {
  if (semItens()) return;
  int supervisor = 0;
  if (!IdentificarUsuario(QStringLiteral("b_permite_transferencia_item"), supervisor)) return;
  const QString classe = QStringLiteral("TfrmTransferenciaitem");
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(QStringLiteral("A transferência de itens ainda não está disponível neste sistema."));
    return;
  }
  auto f = CriarFormulario(classe, this, {venda_principal, 0});
  ExibirModal(*f);
  if (tagDe(*f) != 1) return;
  // Read before the reset destroys the form that holds it.
  const int destino = f->property("id_venda_destino").toInt();
  f.reset();
  AtualizaTotalVendaDB(venda_principal);
  // Items left one sale and entered the other, so both totals change; a destination of 0 or the
  // main sale itself needs only the call above.
  if (destino > 0 && destino != venda_principal) AtualizaTotalVendaDB(destino);
  RecarregaVendaPrincipal();
  CalculaTotais();
}

void TfrmJuncaoefechamentocomanda::acFecharcontaExecute() {
  if (semItens()) return;
  AtualizaTotalVendaDB(venda_principal);
  auto f = CriarFormulario(QStringLiteral("TfrmControleMesaFechamento"), this, {venda_principal, true, false});
  ExibirModal(*f);
  // Tag 1 empties the screen for the next slip; any other result leaves the slip loaded.
  if (f->property("Tag").toInt() == 1) LimpaVenda();
}

// ----------------------------------------------------------------- leaving

void TfrmJuncaoefechamentocomanda::acSairExecute() {
  // Asks whenever a main sale is loaded, even with no join pending; with nothing loaded the form
  // closes at once.
  if (venda_principal != 0 && !Pergunta(QStringLiteral("Deseja mesmo sair? Todas as alterações não salvas serão perdidas!")))
    return;
  Close();
}

// Qt's own ways of dismissing a dialog come through reject, so they reach the same question as the
// exit button.
void TfrmJuncaoefechamentocomanda::reject() { executar([this] { acSairExecute(); }); }
