/*
 * Runs the touch counter sale from picking a product to payment. A tap or Enter works on the
 * current row of qrProdutos: DBCtrlGridProdutoClick copies it into produto and asks for price,
 * size, weight or parts, and InsereVendaItem writes the item in one transaction. The open sale is
 * held in cdsVenda, its items in qrItens, and their notes and add-ons in the memory table
 * cdsObservacoes, filtered to the current item. A sale is created with its first product, not when
 * the screen opens. Totals are computed in the database and copied back, so AtualizaTotalVenda has
 * to follow a change of items.
 */
#include "sales/entry/TfrmVendaBalcaoTouch.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/devices/Balanca.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/CancelamentoImpressao.h"
#include "printing/ImpressoraPOS.h"
#include "printing/MenuImpressao.h"
#include "printing/TicketProducao.h"
#include "sales/entry/CodigoPDV.h"
#include "sales/entry/ItemBalcao.h"
#include "sales/entry/LeituraBalanca.h"
#include "sales/entry/ProdutosTouch.h"
#include "sales/entry/SelecaoPacote.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "shell/Cancelamento.h"
#include "shell/Comissao.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString kSemVenda = QStringLiteral("Não existe venda para ser fechada!, Por favor inicie uma venda");
const QString kSemItens = QStringLiteral("Esta venda não possui itens!");
constexpr int kPassoVertical = 7;  // Up and Down in the search box move this many products

QString S(const char* t) { return QString::fromUtf8(t); }

// The setting is stored as text. Text that is no whole number, and zero or negative values, give
// the default: "12" yields 12, while "0", "abc" and an empty setting yield padrao. A row or column
// count below 1 therefore does not come from here as long as padrao is positive.
int inteiroTexto(const QString& chave, int padrao) {
  bool ok = false;
  const int v = LerGeralTexto(chave, QString()).trimmed().toInt(&ok);
  return ok && v > 0 ? v : padrao;
}

// The style sheet carries colour and font weight together, because a later call replaces the whole
// sheet of an earlier one. MostrarProdutoPreparado relies on this to move the highlight from one
// button to another.
void estiloBotao(QPushButton* b, const QString& fundo, bool negrito) {
  b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; margin: 4px; border: none;%2 }")
                       .arg(fundo, negrito ? QStringLiteral(" font-weight: bold;") : QString()));
}

const QString kCorProduto = QStringLiteral("#FF661C");
const QString kCorSelecionado = QStringLiteral("#291937");

// A quantity above zero is shown in front of the name and cut to a whole number: 2 and BACON give
// ">>> 2 X - BACON". With 0 the line is ">>> BACON".
QString linhaOpcional(double qtde, const QString& descricao) {
  return qtde > 0 ? txt::Format(QStringLiteral(">>> %d X - %s"), {static_cast<int>(qtde), descricao})
                  : QStringLiteral(">>> ") + descricao;
}

}  // namespace

// ================================================================== creation

TfrmVendaBalcaoTouch::TfrmVendaBalcaoTouch(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Venda Balcão"));
  // A null right counts as false through coalesce. Both checks run before any query or widget is
  // created, and the settings are read before the price field and the scale that depend on them.
  bool acesso = false;
  BuscarPermissao(acesso,
                  QStringLiteral("select coalesce(b_acesso_venda_balcao, false) from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  VerificaPermissaoAcesso(acesso);
  VerificaCaixaAberto();
  CarregaParametrosConfig();

  db::Connection& c = frmmenu().Conexao();
  // The three queries share the menu's connection, the same one the transactions further down are
  // opened on.
  qrCategorias = std::make_shared<db::Query>(&c);
  qrProdutos = std::make_shared<db::Query>(&c);
  qrProdutos->ReadOnly = true;
  qrItens = std::make_shared<db::Query>(&c);
  qrItens->ReadOnly = true;
  // Holds the add-ons chosen for the product about to be written. InsereVendaItem reads its rows,
  // stores them with the item and empties the table.
  cdsOpcionais = std::make_shared<db::MemTable>();
  cdsOpcionais->addField(S("id_opcional"), db::FieldType::Integer);
  cdsOpcionais->addField(S("descricao"), db::FieldType::String, 100);
  cdsOpcionais->addField(S("valor"), db::FieldType::Float);
  cdsOpcionais->addField(S("qtde"), db::FieldType::Integer);
  cdsOpcionais->CreateDataSet();
  // Holds the note and add-on lines of the whole sale, not just of the current item. The text
  // length of 200 is the one GravarLinhaObservacao and RecarregarObservacoes cut notes to.
  cdsObservacoes = std::make_shared<db::MemTable>();
  cdsObservacoes->addField(S("nro_item"), db::FieldType::Integer);
  cdsObservacoes->addField(S("observacao"), db::FieldType::String, 200);
  cdsObservacoes->addField(S("opcional"), db::FieldType::Boolean);  // an add-on line (else the item's note)
  cdsObservacoes->CreateDataSet();

  // ----- layout: categories | search, products, order name | items, fields, bar
  resize(1024, 700);
  auto* geral = new QHBoxLayout(PnlDados);
  sbCategorias = new QScrollArea(PnlDados);
  sbCategorias->setWidgetResizable(false);
  // The scroll area gets a plain inner widget and does not resize it. AbrirCategorias makes its
  // buttons children of that widget and lays them out through DisporEmGrade; sbProdutos works the
  // same way with MostrarProdutos.
  sbCategorias->setWidget(new QWidget);
  sbCategorias->setFixedWidth(124);
  geral->addWidget(sbCategorias);

  auto* meio = new QVBoxLayout;
  filtroProdutos = new QLineEdit(PnlDados);
  filtroProdutos->setObjectName(S("filtroProdutos"));
  filtroProdutos->setPlaceholderText(QStringLiteral("Pesquisar produto"));
  // setText would fire textChanged again from inside its own handler, so signals are blocked while
  // the text is put into capitals. setText also moves the cursor to the end, hence the saved
  // position: a letter typed in the middle of a word would otherwise throw the cursor to its end.
  // The search runs after the signals are back on.
  connect(filtroProdutos, &QLineEdit::textChanged, this, [this] {
    filtroProdutos->blockSignals(true);
    const int cursor = filtroProdutos->cursorPosition();
    filtroProdutos->setText(filtroProdutos->text().toUpper());
    filtroProdutos->setCursorPosition(cursor);
    filtroProdutos->blockSignals(false);
    executar([this] { filtroProdutosChange(); });
  });
  lbDescProduto = new QLabel(PnlDados);
  // A label sends no clicked signal, so its mouse events are caught in eventFilter.
  lbDescProduto->installEventFilter(this);
  sbProdutos = new QScrollArea(PnlDados);
  sbProdutos->setWidgetResizable(false);
  sbProdutos->setWidget(new QWidget);
  edtNomeComanda = new QLineEdit(PnlDados);
  edtNomeComanda->setObjectName(S("edtNomeComanda"));
  edtNomeComanda->setPlaceholderText(QStringLiteral("Nome do pedido"));
  meio->addWidget(filtroProdutos);
  meio->addWidget(lbDescProduto);
  meio->addWidget(sbProdutos, 1);
  auto* linhaComanda = new QHBoxLayout;
  linhaComanda->addStretch(1);
  linhaComanda->addWidget(edtNomeComanda);
  meio->addLayout(linhaComanda);
  geral->addLayout(meio, 1);

  auto* direita = new QVBoxLayout;
  cxGridItens = new dbui::DBGrid(PnlDados);
  cxGridItens->setObjectName(S("cxGridItens"));
  cxGridItens->setDataSource(new dbui::DataSource(qrItens, cxGridItens));
  dbui::DBGridModel* m = cxGridItens->gridModel();
  m->addColumn(S("ordem_item"), QStringLiteral("Item"));
  m->addColumn(S("descricao_item"), QStringLiteral("Produto"));
  m->addColumn(S("qtdevenda"), QStringLiteral("Qtde.")).DisplayFormat = S("0.000");
  m->addColumn(S("vlrvenda"), QStringLiteral("Valor Unit.")).DisplayFormat = S("###,##0.00");
  m->addColumn(S("valor_total"), QStringLiteral("Valor Total")).DisplayFormat = S("###,##0.00");
  m->columnsChanged();
  cxGridItens->setMinimumColumnWidth(36);
  cxGridItens->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Items with a stored discount, such as one from a category promotion, get their own row style.
  // A null or zero discount keeps the normal one.
  m->OnGetRowStyle = [this](int row) -> std::optional<dbui::RowStyle> {
    const QVariant d = cxGridItens->gridModel()->value(row, S("desconto"));
    if (d.isValid() && d.toDouble() != 0) return aparencia::cxFundoVermelho();
    return std::nullopt;
  };
  // Moving to another item changes which notes grdObservacoes has to show.
  connect(m, &dbui::DBGridModel::currentRecordChanged, this, [this] { AtualizarNotasItemAtual(); });
  grdObservacoes = new dbui::DBGrid(PnlDados);
  grdObservacoes->setDataSource(new dbui::DataSource(cdsObservacoes, grdObservacoes));
  grdObservacoes->gridModel()->addColumn(S("observacao"), QStringLiteral("Observações"));
  grdObservacoes->gridModel()->columnsChanged();
  grdObservacoes->setMaximumHeight(90);
  btCancelarItem = new QPushButton(QStringLiteral("Cancelar item"), PnlDados);
  btObservacaoItem = new QPushButton(QStringLiteral("Observação"), PnlDados);
  connect(btCancelarItem, &QPushButton::clicked, this,
          [this] { executar([this] { cxGrid2DBTableView1Column1PropertiesButtonClick(); }); });
  connect(btObservacaoItem, &QPushButton::clicked, this,
          [this] { executar([this] { cxGridItensDBTableView1Column2PropertiesButtonClick(); }); });
  direita->addWidget(cxGridItens, 1);
  direita->addWidget(grdObservacoes);
  auto* botoesItem = new QHBoxLayout;
  botoesItem->addWidget(btCancelarItem);
  botoesItem->addWidget(btObservacaoItem);
  direita->addLayout(botoesItem);

  auto* campos = new QGridLayout;
  edtQuantidade = new TCampoValor(PnlDados, -txt::kMaiorValor, txt::kMaiorValor, 3);
  edtQuantidade->setObjectName(S("edtQuantidade"));
  edtValorUnitario = new TCampoValor(PnlDados, -txt::kMaiorValor, txt::kMaiorValor);
  edtValorUnitario->setObjectName(S("edtValorUnitario"));
  lbTotalProduto = new QLabel(PnlDados);
  campos->addWidget(new QLabel(QStringLiteral("Quantidade"), PnlDados), 0, 0);
  campos->addWidget(new QLabel(QStringLiteral("Valor Unitário"), PnlDados), 0, 1);
  campos->addWidget(new QLabel(QStringLiteral("TOTAL"), PnlDados), 0, 2);
  campos->addWidget(edtQuantidade, 1, 0);
  campos->addWidget(edtValorUnitario, 1, 1);
  campos->addWidget(lbTotalProduto, 1, 2);
  direita->addLayout(campos);
  // "TOTAL" follows what is typed.
  auto totalDigitado = [this] {
    // TotalProdutoPreparado reads produto, so a copy with the typed values is swapped in for the
    // calculation and swapped out again. The prepared product itself does not change while the
    // operator types; btInserirClick takes the fields over once they are confirmed. With 3 typed
    // at 4.50 and no add-ons the label shows 13.50.
    if (!produto) return;
    ProdutoBalcaoTouch p = *produto;
    p.quantidade = edtQuantidade->Value();
    p.valor_unit = edtValorUnitario->Value();
    std::swap(p, *produto);
    lbTotalProduto->setText(txt::FormatFloat(S("###,##0.00"), TotalProdutoPreparado()));
    std::swap(p, *produto);
  };
  // textEdited, unlike textChanged, is not sent when the program sets the text, so filling the
  // fields for a newly prepared product does not start this calculation.
  connect(edtQuantidade, &QLineEdit::textEdited, this, totalDigitado);
  connect(edtValorUnitario, &QLineEdit::textEdited, this, totalDigitado);

  auto* barra = new QHBoxLayout;
  btSalvarVenda = new QPushButton(QStringLiteral("Salvar"), PnlDados);
  btCliente = new QPushButton(QStringLiteral("Cliente"), PnlDados);
  AdvGlowButton3 = new QPushButton(QStringLiteral("Buscar"), PnlDados);
  btPagar = new QPushButton(QStringLiteral("Pagar"), PnlDados);
  for (QPushButton* b : {btSalvarVenda, btCliente, AdvGlowButton3, btPagar}) {
    b->setMinimumHeight(48);
    barra->addWidget(b);
  }
  connect(btSalvarVenda, &QPushButton::clicked, this, [this] { executar([this] { btSalvarVendaClick(); }); });
  connect(btCliente, &QPushButton::clicked, this, [this] { executar([this] { cxButton2Click(); }); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { executar([this] { AdvGlowButton3Click(); }); });
  connect(btPagar, &QPushButton::clicked, this, [this] { executar([this] { acFecharVendaExecute(); }); });
  direita->addLayout(barra);
  auto* rodape = new QHBoxLayout;
  cxButton3 = new QPushButton(QStringLiteral("Painel"), PnlDados);
  cxButton3->setFlat(true);
  connect(cxButton3, &QPushButton::clicked, this, [this] { executar([this] { cxButton3Click(); }); });
  lbTotalVenda = new QLabel(PnlDados);
  QFont grande = lbTotalVenda->font();
  grande.setPointSize(20);
  grande.setBold(true);
  lbTotalVenda->setFont(grande);
  rodape->addWidget(cxButton3);
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(QStringLiteral("Total:"), PnlDados));
  rodape->addWidget(lbTotalVenda);
  direita->addLayout(rodape);
  geral->addLayout(direita, 1);

  // ----- state at creation
  PrepararCampoPreco();
  // The fields, buttons and scroll areas must exist by now, since the calls around here work on
  // them. The products wait for FormShow.
  AbrirCategorias();
  if (bUtilizaBalanca) ConfigurarBalanca();
  ValidaAcoesVenda();
}

TfrmVendaBalcaoTouch::~TfrmVendaBalcaoTouch() = default;

// campo goes into the SQL text, since a column name cannot be a bound parameter; it must therefore
// be a fixed name from the code and not typed input. A null column reads as false.
bool TfrmVendaBalcaoTouch::DireitoUsuario(const QString& campo) const {
  bool v = false;
  BuscarPermissao(v, QStringLiteral("select coalesce(%1, false) from usuarios where usu_001 = :USU").arg(campo),
                  ArrayDeVariant(Projeto.iUsuario));
  return v;
}

// These settings are read once, when the screen is created, so a change to them takes effect the
// next time the screen is created.
void TfrmVendaBalcaoTouch::CarregaParametrosConfig() {
  bExigeVendedor = LerGeralBoolean(S("CKEXIGEVENDEDORBALCAO"), false);
  bSolicitarCliente = LerGeralBoolean(S("CKSOLICITARCLIENTEVENDABALCAO"), false);
  bNaoImprimirCozinha = LerGeralBoolean(S("CKNAOIMPRIMIRCOZINHABALCAO"), false);
  bAlterarValorUnitario = LerGeralBoolean(S("CKALTERARVALORUNITARIOBALCAO"), false);
  bUtilizaPrecoPrazo = LerGeralBoolean(S("CKUTILIZAPRECOAPRAZOBALCAO"), false);
  bFracionadoMaiorValor = LerGeralBoolean(S("CKFACIONADOMAIORVALORBALCAO"), false);
  bUtilizaBalanca = LerGeralBoolean(S("CKUTILIZABALANCA"), false);
  iTimeOutBalanca = LerGeralInteiro(S("EDBALANCATIMEOUT"), 0);
  b_alteracao_precou_venda = DireitoUsuario(S("b_alteracao_precou_venda"));
}

// The weight comes back through this callback: LerBalanca starts the reading and VUVeBAL1LePeso
// stores the result in produto. A product must therefore be prepared before a reading starts.
void TfrmVendaBalcaoTouch::ConfigurarBalanca() {
  balanca_ = CriarBalancaConfigurada();
  balanca_->OnLePeso = [this](double peso, const QByteArray& resposta) { VUVeBAL1LePeso(peso, resposta); };
}

// The price can be typed when both the setting and the user's right allow it.
// DBCtrlGridProdutoClick calls this again for each product, because the one before may have opened
// the field through its own flag.
void TfrmVendaBalcaoTouch::PrepararCampoPreco() {
  edtValorUnitario->setEnabled(bAlterarValorUnitario && b_alteracao_precou_venda);
}

// The grid sizes are read before the first products are loaded, since MostrarProdutos computes the
// button size from them. id_categoria_atual goes back to 0 so that CarregarProdutosCategoria does
// not take the list for one already loaded.
void TfrmVendaBalcaoTouch::FormShow() {
  TfrmModelo::FormShow();
  lanca_pacote = false;
  iLinhasCategorias = inteiroTexto(S("LINHAS_CAT"), 15);
  iColunasProdutos = inteiroTexto(S("COLUNAS_PROD"), 7);
  iLinhasProdutos = inteiroTexto(S("LINHAS_PROD"), 12);
  id_categoria_atual = 0;
  if (qrCategorias->Active() && !qrCategorias->IsEmpty()) {
    qrCategorias->First();
    CarregarProdutosCategoria(qrCategorias->FieldByName(S("id_categoria")).AsInteger());
  }
  filtroProdutos->setFocus();
  // The screen keeps its size: a resize puts it back.
  setFixedSize(1024, 700);
}

// ================================================================== categories and products

void TfrmVendaBalcaoTouch::AbrirCategorias() {
  // The inner join leaves out categories without a product in state 4, so no button is made for
  // them.
  qrCategorias->Close();
  qrCategorias->SQL.setText(
      S("select c.cat_001 as id_categoria, c.cat_002 as descricao, coalesce(c.b_exibir_icone, false) as b_exibir_icone,"
        " c.arquivo_img, count(m.mat_001) as nro_produtos"
        " from categoria c join materiais m on m.cat_001 = c.cat_001 and m.emp_001 = c.emp_001 and m.sit_001 = 4"
        " where c.emp_001 = :EMP and c.sit_001 = 4"
        " group by c.cat_001, c.cat_002, c.b_exibir_icone, c.arquivo_img order by c.cat_002"));
  qrCategorias->ParamByName(S("EMP")).setAsInteger(Projeto.iEmp);
  qrCategorias->Open();
  // A button may be the one whose click is running: it goes when the event loop is back.
  for (QPushButton* b : btCategorias) {
    b->hide();
    b->deleteLater();
  }
  btCategorias.clear();
  QVector<QWidget*> botoes;
  // Shares 640 pixels among the configured lines, with 36 as the least height: 15 lines give 42,
  // while 20 lines would give 32 and so get 36.
  const int altura = qMax(36, 640 / qMax(1, iLinhasCategorias));
  for (qrCategorias->First(); !qrCategorias->Eof(); qrCategorias->Next()) {
    auto* b = new QPushButton(qrCategorias->FieldByName(S("descricao")).AsString(), sbCategorias->widget());
    // The id is copied into the click handler by value; by the time the button is pressed the
    // query stands on another row.
    const int id = qrCategorias->FieldByName(S("id_categoria")).AsInteger();
    b->setProperty("id", id);
    estiloBotao(b, kCorSelecionado, true);
    if (qrCategorias->FieldByName(S("b_exibir_icone")).AsBoolean())
      ColocarImagemBotao(b, qrCategorias->FieldByName(S("arquivo_img")).AsString());
    connect(b, &QPushButton::clicked, this, [this, id] { executar([this, id] { CarregarProdutosCategoria(id); }); });
    btCategorias.push_back(b);
    botoes.push_back(b);
  }
  qrCategorias->First();
  DisporEmGrade(sbCategorias, botoes, 116, altura, 116, altura, 0);
}

// condicao is appended to the product query as SQL, and valores fill its parameters after the
// company, so the values must come in the order of their placeholders. Opening a new list drops
// the prepared product, because the buttons and the row it came from are replaced.
void TfrmVendaBalcaoTouch::AbrirProdutos(const QString& condicao, const QVariantList& valores) {
  qrProdutos->Close();
  qrProdutos->SQL.setText(SqlProdutosTouch() + condicao);
  qrProdutos->setParams(QVariantList{Projeto.iEmp} + valores);
  qrProdutos->Open();
  produto.reset();
  MostrarProdutos();
  MostrarProdutoPreparado();
  if (edtQuantidade->isEnabled()) edtQuantidade->selectAll();
}

void TfrmVendaBalcaoTouch::MostrarProdutos() {
  // A button may be the one whose click is running: it goes when the event loop is back.
  for (QPushButton* b : btProdutos) {
    b->hide();
    b->deleteLater();
  }
  btProdutos.clear();
  QVector<QWidget*> botoes;
  // With 7 columns, 420 / 7 gives 60 and the width is raised to 95. With 12 lines, 560 / 12 gives
  // a height of 46, above the least of 36.
  const int colunas = qMax(1, iColunasProdutos);
  // Names need about 95 pixels: fewer columns fit when the area is narrower.
  const int largura = qMax(95, 420 / colunas);
  const int altura = qMax(36, 560 / qMax(1, iLinhasProdutos));
  if (qrProdutos->Active()) {
    for (qrProdutos->First(); !qrProdutos->Eof(); qrProdutos->Next()) {
      auto* b = new QPushButton(qrProdutos->FieldByName(S("descricao")).AsString(), sbProdutos->widget());
      const int id = qrProdutos->FieldByName(S("id_material")).AsInteger();
      b->setProperty("id", id);
      estiloBotao(b, kCorProduto, false);
      ColocarImagemBotao(b, qrProdutos->FieldByName(S("arquivo_img")).AsString());
      // clicked does not tell a double click apart, so double clicks on a product are handled in
      // eventFilter.
      b->installEventFilter(this);
      connect(b, &QPushButton::clicked, this, [this, id] { executar([this, id] { TocarProduto(id); }); });
      btProdutos.push_back(b);
      botoes.push_back(b);
    }
    // The loop leaves the query at its end. It goes back to the first row because the arrow keys
    // and Enter in the search box work from the current one.
    qrProdutos->First();
  }
  DisporEmGrade(sbProdutos, botoes, largura, altura, largura, altura, 0);
}

// A tap on the category already shown does nothing, so a prepared product is kept. The category of
// the current product row is compared as well as the remembered id. Setting id_categoria_atual to
// 0, as the search and the payment do, forces the next call to load the list again.
void TfrmVendaBalcaoTouch::CarregarProdutosCategoria(int id_categoria) {
  if (qrProdutos->Active() && !qrProdutos->IsEmpty() && id_categoria_atual == id_categoria &&
      qrProdutos->FieldByName(S("id_categoria")).AsInteger() == id_categoria)
    return;
  id_categoria_atual = id_categoria;
  AbrirProdutos(S(" and m.cat_001 = :CAT order by m.mat_003"), {id_categoria});
}

// Two characters or fewer leave the list as it is: "CO" changes nothing, while "COCA" finds names
// that contain it, or a product whose mat_004 is exactly that text. EscaparLike belongs with the
// escape clause of the SQL: it lets a typed % or _ be searched as a plain character.
void TfrmVendaBalcaoTouch::filtroProdutosChange() {
  const QString texto = filtroProdutos->text();
  if (texto.size() <= 2) return;
  id_categoria_atual = 0;
  AbrirProdutos(S(" and (upper(m.mat_003) like :TEXTO escape '\\' or m.mat_004 = :CODIGO) order by m.mat_003"),
                {QLatin1Char('%') + EscaparLike(texto.toUpper()) + QLatin1Char('%'), texto});
}

// Lets the operator walk through the products without leaving the search box. Keys used here are
// set to 0, which ControlKeyDown checks to decide whether the base form still gets them. The
// arrows move the current row of qrProdutos, and that is the row Enter prepares. Without an open
// list the keys pass through untouched.
void TfrmVendaBalcaoTouch::filtroProdutosKeyDown(int& Key) {
  if (!qrProdutos->Active()) return;
  auto mover = [this](int passos) {
    // The text cursor is kept at the end, so typing can go on after the arrows.
    filtroProdutos->setCursorPosition(filtroProdutos->text().size());
    for (int i = 0; i < std::abs(passos); ++i) {
      if (passos > 0) qrProdutos->Next();
      else qrProdutos->Prior();
    }
  };
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Key = 0;
      if (DBCtrlGridProdutoClick() && produto) {
        produto->quantidade = 1;
        MostrarProdutoPreparado();
        edtQuantidade->setFocus();
      }
      break;
    case Qt::Key_Left: Key = 0; mover(-1); break;
    case Qt::Key_Right: Key = 0; mover(1); break;
    case Qt::Key_Up: Key = 0; mover(-kPassoVertical); break;
    case Qt::Key_Down: Key = 0; mover(kPassoVertical); break;
    default: break;
  }
}

// Brings buttons, fields and total in line with produto, so it has to be called after a change to
// it. The button of the prepared product gets the selected colour; without a product the buttons
// all have the normal colour and the fields go to zero.
void TfrmVendaBalcaoTouch::MostrarProdutoPreparado() {
  for (QPushButton* b : btProdutos)
    estiloBotao(b, produto && b->property("id").toInt() == produto->id_material ? kCorSelecionado : kCorProduto, false);
  if (!produto) {
    lbDescProduto->clear();
    edtQuantidade->setValue(0);
    edtValorUnitario->setValue(0);
    lbTotalProduto->setText(txt::FormatFloat(S("###,##0.00"), 0));
    return;
  }
  lbDescProduto->setText(produto->descricao);
  edtQuantidade->setValue(produto->quantidade);
  edtValorUnitario->setValue(produto->valor_unit);
  lbTotalProduto->setText(txt::FormatFloat(S("###,##0.00"), TotalProdutoPreparado()));
}

// The add-on values are summed and charged once per unit sold: 2 units at 10.00 with one add-on of
// 1.50 give 20.00 + 3.00 = 23.00. The result is not rounded here.
double TfrmVendaBalcaoTouch::TotalProdutoPreparado() const {
  if (!produto) return 0;
  double opcionais = 0;
  for (cdsOpcionais->First(); !cdsOpcionais->Eof(); cdsOpcionais->Next())
    opcionais += cdsOpcionais->FieldByName(S("valor")).AsFloat();
  return produto->quantidade * produto->valor_unit + produto->quantidade * opcionais;
}

// The button knows just the product's id, while the preparation works on the query's current row,
// so Locate has to succeed first.
void TfrmVendaBalcaoTouch::TocarProduto(int id_material) {
  if (!qrProdutos->Active() || !qrProdutos->Locate(S("id_material"), id_material)) return;
  lbDescProdutoClick();
}

// ================================================================== preparing a product

bool TfrmVendaBalcaoTouch::LerBalanca() {
  // A successful call is not enough: the callback may have set the quantity to 0, so the outcome
  // is judged by quantidade. False makes DBCtrlGridProdutoClick stop without selling anything.
  // Both balanca_ and produto must be set before this is called.
  QString erro;
  if (LerBalancaUmaVez(*balanca_, iTimeOutBalanca, erro)) {
    GravarLogDiario(txt::Format(S("Leitura de balança do Produto [%s]: %.3f"), {produto->descricao, produto->quantidade}),
                    0);
  } else {
    ui::Erro(erro + QStringLiteral("\nBalancaErro"));
    produto->quantidade = 0;
  }
  return produto->quantidade > 0;
}

// Runs as the scale's callback and writes straight into produto. With a tare of 0.050, a weight of
// 0.030 is kept as 0.030, and one of 0.550 goes through PesoDescontandoTara. Zero or a negative
// value sets the quantity to 0, which LerBalanca reports as a failed reading.
void TfrmVendaBalcaoTouch::VUVeBAL1LePeso(double Peso, const QByteArray&) {
  if (!produto) return;
  if (Peso > 0) {
    // A weight below the tare is taken whole (the tare cannot make it negative).
    produto->quantidade = Peso < produto->tara_balanca ? Peso : PesoDescontandoTara(Peso, produto->tara_balanca);
    return;
  }
  produto->quantidade = 0;
  ui::Mensagem(S("Não foi possível obter o peso da balança. Detalhes:\n") +
                   TextoLeituraBalanca(balanca_ ? balanca_->UltimoPesoLido() : 0),
               S("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
}

// Creates another screen by its class name, so its header is not needed here; results come back as
// Qt properties such as Tag. A class that is not registered gives a message and a null pointer, so
// callers have to test the result before showing it. The form belongs to the caller and is
// destroyed with the pointer.
std::unique_ptr<QDialog> TfrmVendaBalcaoTouch::Vizinho(const QString& classe, const QVariantList& args,
                                                       const QString& funcao, QWidget* dono) {
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(funcao + S(" ainda não está disponível neste sistema."));
    return nullptr;
  }
  return CriarFormulario(classe, dono, args);
}

bool TfrmVendaBalcaoTouch::DBCtrlGridProdutoClick() {
  // 1. and 2. a sale to add to, a product to prepare
  if (!cdsVenda.aberta && !NovoRegistro()) return false;
  // From here on a sale row exists, even if the product is given up later. The method returns true
  // when the product is prepared and waits for its quantity or price. It returns false when
  // nothing is left to confirm: there was no product, the weighing failed, or the item has already
  // gone through its own insertion. Callers must not insert after false, and cannot count on
  // produto being set then.
  if (!qrProdutos->Active() || qrProdutos->IsEmpty()) return false;
  db::Query& q = *qrProdutos;
  auto campo = [&q](const char* n) -> db::Field& { return q.FieldByName(QLatin1String(n)); };
  // 3. to 5.
  filtroProdutos->blockSignals(true);
  // Signals are off so that emptying the box does not start the search handler in the middle of
  // the preparation; the list and its current row stay as they are.
  filtroProdutos->clear();
  filtroProdutos->blockSignals(false);
  PrepararCampoPreco();
  // A product with this flag opens the price field even where the setting or the user's right
  // keeps it closed.
  if (!edtValorUnitario->isEnabled() && campo("b_exige_alterar_preco_venda").AsBoolean())
    edtValorUnitario->setEnabled(true);
  // p keeps the product as it was listed and supplies the id to the steps below, while produto
  // takes the changes those steps make.
  ProdutoBalcaoTouch p;
  p.id_material = campo("id_material").AsInteger();
  p.descricao = campo("descricao").AsString();
  p.descricao_old = campo("descricao_old").AsString();
  p.tamanho_padrao = campo("tamanho_padrao").AsString();
  p.b_venda_tamanho = campo("b_venda_tamanho").AsBoolean();
  p.valor_unit = campo("valor_unit").AsFloat();
  p.valor_unit_produto = p.valor_unit;
  p.quantidade = 1;
  p.qtdeatacado = campo("qtdeatacado").AsFloat();
  p.valor_atacado = campo("valor_atacado").AsFloat();
  p.cod_impressora = campo("cod_impressora").AsInteger();
  p.b_peso_balanca = campo("b_peso_balanca").AsBoolean();
  p.tara_balanca = campo("tara_balanca").AsFloat();
  p.id_categoria = campo("id_categoria").AsInteger();
  p.b_exige_alterar_preco_venda = campo("b_exige_alterar_preco_venda").AsBoolean();
  p.trabalha_pacote = campo("trabalha_pacote").AsBoolean();
  p.trabalha_kit = campo("trabalha_kit").AsBoolean();
  p.id_kit = campo("id_kit").AsInteger();
  produto = p;
  // The field may still be disabled from a product that was weighed on the scale.
  edtQuantidade->setEnabled(true);
  MostrarProdutoPreparado();

  // 6. the term price
  if (bUtilizaPrecoPrazo) {
    if (auto f = Vizinho(S("TfrmVendaSelecaoPreco"), {p.id_material}, S("A escolha do preço"), this)) {
      ExibirModal(*f);
      // Tag 1 means a price was chosen; leaving the dialog any other way keeps the listed price.
      if (f->property("Tag").toInt() == 1) produto->valor_unit = f->property("valor").toDouble();
    }
  }
  // 7. the size
  if (produto->b_venda_tamanho) {
    if (auto f = Vizinho(S("TfrmVendaSelecaoTamanho"), {p.id_material}, S("A escolha do tamanho"), this)) {
      ExibirModal(*f);
      if (f->property("Tag").toInt() == 1) {
        produto->tamanho_padrao = f->property("tamanho").toString();
        AplicarTamanhoProduto(q, produto->tamanho_padrao, produto->descricao, produto->valor_unit);
      }
    }
  }
  MostrarProdutoPreparado();
  // 8. the weight
  if (produto->b_peso_balanca) {
    if (bUtilizaBalanca && balanca_) {
      // A disabled field is what makes btInserirClick use the weight held in produto.
      edtQuantidade->setEnabled(false);
      if (!LerBalanca()) {
        observacao_item.clear();
        MostrarProdutoPreparado();
        return false;
      }
      MostrarProdutoPreparado();
    } else if (auto f = Vizinho(S("TfrmVendabalcaotouchbalanca"), {p.id_material}, S("A pesagem"), this)) {
      ExibirModal(*f);
      if (f->property("Tag").toInt() == 1) {
        // The weight has to be shown in edtQuantidade before btInserirClick runs, because that
        // method reads the field while it is enabled. The dialog is released before the insertion,
        // which may open dialogs of its own.
        produto->quantidade = f->property("quantidade").toDouble();
        const double promocional = PrecoPromocional(p.id_material);
        if (promocional > 0) produto->valor_unit = promocional;
        MostrarProdutoPreparado();
        f.reset();
        btInserirClick();
        observacao_item.clear();
        filtroProdutos->setFocus();
        return false;
      }
    }
  }
  // 9. and 10. a package or a kit: the product with its parts, written at once
  if (produto->trabalha_pacote || produto->trabalha_kit) {
    ComposicaoEscolhida c;
    // The package takes precedence: a product with both flags is composed as a package.
    // lanca_pacote is true just while the package composer runs.
    const bool assistente = produto->trabalha_pacote && LerModoPacoteNovo();
    lanca_pacote = produto->trabalha_pacote;
    const bool escolheu = produto->trabalha_pacote
                              ? ComporPacote(this, assistente, p.id_material, bFracionadoMaiorValor, c, cdsVenda.ven_001)
                              : ComporKit(this, produto->id_kit, c);
    lanca_pacote = false;
    if (escolheu) {
      InserirComposto(c, assistente);
    } else {
      // Nothing chosen: a package or kit is not sold without its parts.
      produto.reset();
      MostrarProdutoPreparado();
    }
    return false;
  }
  // 11. optional products
  int opcionais = 0;
  // Counting first means the dialog opens just for products that have add-ons. Giving the dialog
  // up goes on with the ordinary preparation below.
  BuscarInteiro(opcionais, S("select count(*) from materiais_opcional where id_material = :MAT"),
                ArrayDeVariant(p.id_material));
  if (opcionais > 0) {
    OpcionaisEscolhidos o;
    if (EscolherOpcionais(this, p.id_material, o)) {
      cdsOpcionais->EmptyDataSet();
      for (const OpcionalPendente& op : o.opcionais) {
        cdsOpcionais->Append();
        cdsOpcionais->FieldByName(S("id_opcional")).setAsInteger(op.idProduto);
        cdsOpcionais->FieldByName(S("descricao")).setAsString(op.descricao);
        cdsOpcionais->FieldByName(S("valor")).setAsFloat(op.valor);
        cdsOpcionais->FieldByName(S("qtde")).setAsInteger(static_cast<int>(op.qtde));
        cdsOpcionais->Post();
      }
      // The add-ons are part of the unit price here: a product at 20.00 with add-ons of 3.50 and a
      // multiplier of 2 gives a unit price of 23.50 and a total of 47.00. The rows put into
      // cdsOpcionais go along so that InsereVendaItem can store them individually.
      const double totalOpcionais = txt::Arredondar(o.totalItens, 4);
      const double quantidade = o.multiplicador;
      const double unitario = produto->valor_unit + totalOpcionais;
      const double total = txt::ArredondarMoeda(quantidade * unitario);
      const bool gravou = InsereVendaItem(p.id_material, 0, quantidade, unitario, total,
                                          produto->tamanho_padrao, produto->b_venda_tamanho, observacao_item,
                                          produto->cod_impressora, produto->id_categoria, 0);
      // The add-ons belong to this choice alone, written or not.
      cdsOpcionais->EmptyDataSet();
      if (gravou) {
        observacao_item.clear();
        produto.reset();
      }
      MostrarProdutoPreparado();
      filtroProdutos->setFocus();
      return false;
    }
  }
  // 12. to 15.
  const double promocional = PrecoPromocional(p.id_material);
  // A promotional price above zero replaces the price left by the choices before, including one
  // chosen in the price or size dialog.
  if (promocional > 0) produto->valor_unit = promocional;
  MostrarProdutoPreparado();
  if (edtQuantidade->isEnabled()) {
    edtQuantidade->setFocus();
    edtQuantidade->selectAll();
  }
  // The product is recognised by its trimmed descricao_old. Its price field is opened and gets the
  // focus whatever the setting, the user's right or the product's flag say.
  if (produto->descricao_old.trimmed() == QLatin1String("MOVIMENTO DELIVERY")) {
    edtValorUnitario->setEnabled(true);
    edtValorUnitario->setFocus();
  }
  lanca_pacote = false;
  return true;
}

bool TfrmVendaBalcaoTouch::InserirComposto(const ComposicaoEscolhida& c, bool assistente) {
  // The promotional price has to be known before the total is computed. A package's total is the
  // unit price times the composed quantity: 2 at 35.00 make 70.00. A kit is written with quantity
  // 1 at its own price. The parts go along as a pointer to c, so InsereVendaItem can store them
  // together with the item.
  const double promocional = PrecoPromocional(produto->id_material);
  if (promocional > 0) produto->valor_unit = promocional;
  const double quantidade = assistente ? 1 : c.quantidade;
  const double total = produto->trabalha_pacote ? txt::ArredondarMoeda(produto->valor_unit * c.quantidade)
                                                : txt::ArredondarMoeda(produto->valor_unit);
  const bool gravou =
      InsereVendaItem(produto->id_material, 0, produto->trabalha_pacote ? quantidade : 1,
                      produto->valor_unit, total, produto->tamanho_padrao, produto->b_venda_tamanho, observacao_item,
                      produto->cod_impressora, produto->id_categoria, 0, &c);
  // Written or not, the composition is over: Enter must not sell the product again without its parts.
  if (gravou) observacao_item.clear();
  produto.reset();
  MostrarProdutoPreparado();
  filtroProdutos->setFocus();
  return gravou;
}

void TfrmVendaBalcaoTouch::lbDescProdutoClick() {
  // A product weighed on the connected scale is complete after the reading and is inserted at
  // once. Others start with quantity 1 and wait in the quantity field for the operator.
  if (!DBCtrlGridProdutoClick() || !produto || !qrProdutos->Active() || qrProdutos->IsEmpty()) return;
  if (produto->b_peso_balanca && bUtilizaBalanca) {
    btInserirClick();
    return;
  }
  produto->quantidade = 1;
  MostrarProdutoPreparado();
  edtQuantidade->setFocus();
}

// Edits the note of the next item to be sold, kept in observacao_item until an insertion succeeds
// or the sale is closed.
void TfrmVendaBalcaoTouch::acAbreJanelaObsExecute() { EditarObservacaoItem(this, observacao_item); }

// ================================================================== writing items

bool TfrmVendaBalcaoTouch::btInserirClick() {
  // Sells the prepared product. It returns true once the item is stored, and false when there was
  // nothing to sell, a value was refused or the write failed; in the last two cases produto stays
  // prepared, so the operator can correct the fields and confirm again.
  if (!cdsVenda.aberta && !NovoRegistro()) return false;
  if (!qrProdutos->Active()) return false;
  if (qrProdutos->IsEmpty() || !produto) {
    ui::Informacao(S("Não foi informado nenhum item a adicionar!"));
    return false;
  }
  // A weight the scale read stays as read; a typed quantity or price is taken from its field.
  // A text that is no amount is refused with the field's message.
  double quantidade = produto->quantidade;
  if (edtQuantidade->isEnabled()) quantidade = edtQuantidade->ValorConfirmado();
  double preco = produto->valor_unit;
  if (edtValorUnitario->isEnabled()) preco = edtValorUnitario->ValorConfirmado();
  if (std::isnan(quantidade) || std::isnan(preco)) return false;
  // produto must hold the confirmed quantity and price before the write below, because
  // TotalProdutoPreparado computes the total from produto and not from the local values.
  produto->quantidade = quantidade;
  if (!ValoresValidos(quantidade, preco)) return false;
  produto->valor_unit = preco;
  // The wholesale price needs both its quantity limit and its price above zero. With a limit of 10
  // and a wholesale price of 4.50, 12 units go at 4.50 each, while 9 units go at the price in the
  // field.
  const bool atacado = produto->qtdeatacado > 0 && produto->valor_atacado > 0 && quantidade >= produto->qtdeatacado;
  const double unitario = atacado ? produto->valor_atacado : preco;
  if (!InsereVendaItem(produto->id_material, 0, quantidade, unitario, TotalProdutoPreparado(),
                       produto->tamanho_padrao, produto->b_venda_tamanho, observacao_item, produto->cod_impressora,
                       produto->id_categoria, 0))
    return false;
  // NovoRegistro sets this flag for a new sale, and it is cleared before the dialog opens, so the
  // question comes once. It follows the write, so the item stays whatever the customer dialog
  // gives.
  if (bPedirClienteItem1) {
    bPedirClienteItem1 = false;
    AbrirClientePlano(false);
  }
  // The insertion recomputed the totals and read the list again already.
  observacao_item.clear();
  if (AbrirObsAutomatico()) {
    // The list is ordered by item number, so its last row is the item just written.
    qrItens->Last();
    cxGridItensDBTableView1Column2PropertiesButtonClick();
  }
  // The next insertion starts from the product's own price again.
  produto->valor_unit = preco;
  MostrarProdutoPreparado();
  // produto stays prepared after the sale, so confirming again sells the same product once more.
  filtroProdutos->setFocus();
  return true;
}

bool TfrmVendaBalcaoTouch::ValoresValidos(double qtde, double valor_unit) {
  // The negated range also refuses NaN, since NaN fails both comparisons; testing for "too small
  // or too large" would let it through. Quantities run from 0.001 to 999999. A price of 0 is
  // allowed, a negative one is not.
  if (!(qtde >= 0.001 && qtde <= 999999)) {
    ui::Informacao(S("Quantidade inválida!"));
    edtQuantidade->setFocus();
    return false;
  }
  if (!(valor_unit >= 0 && valor_unit <= 99999999)) {
    ui::Informacao(S("Valor unitário inválido!"));
    edtValorUnitario->setFocus();
    return false;
  }
  return true;
}

// Writes one item with what belongs to it: add-ons, parts, the sale's total and the upload mark.
// The add-ons come from cdsOpcionais and not from a parameter, so that table must hold just this
// item's choice when the method is called. True means the item is committed and the list has been
// read again; false means no item was stored and the operator has seen a message.
bool TfrmVendaBalcaoTouch::InsereVendaItem(int id_material, int nro_item, double qtde, double valor_unit,
                                           double valor_total, const QString& tamanho, bool venda_por_tamanho,
                                           const QString& observacao, int cod_impressora, int id_categoria,
                                           int item_fracionado, const ComposicaoEscolhida* partes) {
  (void)nro_item;  // the number is taken under the sale's item lock when the row is written
  // Checked here too because packages, kits and products with add-ons arrive without passing
  // through btInserirClick.
  if (!ValoresValidos(qtde, valor_unit)) return false;
  db::Connection& c = frmmenu().Conexao();
  auto devolverPartes = [&] {
    // Gives the parts back in a transaction of its own, since it runs where the item's transaction
    // has not started or has already ended. An item without parts needs nothing.
    if (!partes) return;
    db::TransactionScope tx(c);
    DevolverPartesBalcao(c, cdsVenda.ven_001, partes->partes);
    tx.commit();
  };
  if (EmpresaVendeEstoqueNegativo(nullptr, Projeto.iEmp) && EstoqueSetorMaterial(nullptr, id_material) - qtde < 0) {
    ui::Aviso(S("Produto com estoque negativo, verifique..."));
    devolverPartes();
    return false;
  }
  ItemBalcao item{.idVenda = cdsVenda.ven_001,
                  .idMaterial = id_material,
                  .qtde = qtde,
                  .valorUnit = valor_unit,
                  .valorTotal = valor_total,
                  .tamanho = tamanho,
                  .vendaPorTamanho = venda_por_tamanho,
                  .observacao = observacao,
                  .codImpressora = cod_impressora,
                  .itemFracionado = item_fracionado};
  // A counter promotion of the category: its discount comes out of the total.
  double percentual = 0;
  if (DescontoPromocaoCategoria(S("B"), id_categoria, percentual) && percentual > 0)
    CalcularDescontoPercentualItem(item.desconto, item.valorTotal, percentual, qtde, valor_unit, 0);
  // The wholesale total replaces a promotion total; the promotion's discount stays.
  if (produto && produto->id_material == id_material && produto->qtdeatacado > 0 && produto->valor_atacado > 0 &&
      qtde >= produto->qtdeatacado) {
    edtValorUnitario->setValue(produto->valor_atacado);
    // With a limit of 10 and a wholesale price of 4.50, 12 units are stored with a total of 54.00,
    // whatever total was passed in. The product id is compared first, because the limit and price
    // belong to the product prepared on the screen.
    item.valorTotal = txt::ArredondarMoeda(qtde * produto->valor_atacado);
  }
  // The rows are copied into a list before the transaction. The same list later supplies the lines
  // shown under the item, after the commit.
  QVector<OpcionalPendente> opcionais;
  for (cdsOpcionais->First(); !cdsOpcionais->Eof(); cdsOpcionais->Next())
    opcionais.push_back({.idProduto = cdsOpcionais->FieldByName(S("id_opcional")).AsInteger(),
                         .descricao = cdsOpcionais->FieldByName(S("descricao")).AsString(),
                         .valor = cdsOpcionais->FieldByName(S("valor")).AsFloat(),
                         .qtde = static_cast<double>(cdsOpcionais->FieldByName(S("qtde")).AsInteger())});
  int gravado = 0;
  try {
    // The sale's total and its upload mark go with the item: one commit.
    db::TransactionScope tx(c);
    // The number the item was stored under comes back from here and is needed for its note lines.
    // The total follows the item and its parts, because the database adds up what is stored by
    // then.
    gravado = GravarItemBalcao(c, item, opcionais);
    if (partes) GravarPartesBalcao(c, item.idVenda, partes->partes, partes->quantidade);
    AtualizaTotalVenda();
    AtualizarStatusIntegracaoVenda(item.idVenda, false);
    tx.commit();
  } catch (const std::exception& e) {
    // tx ended with its try block, so giving the parts back can start a new transaction. A failure
    // in this clean-up is logged and does not hide the first error, which is the one shown to the
    // operator.
    try {
      devolverPartes();
      AtualizaTotalVenda();  // the total shown is the stored one again
    } catch (const std::exception& e2) {
      GravarLogDiario(S("Venda balcão: estoque das partes não devolvido: ") + MenuServices::TextoExcecao(e2), 0);
    }
    ui::Erro(MenuServices::TextoExcecao(e));
    return false;
  }
  // After the commit: the note lines, the warning, the list.
  if (!observacao.isEmpty()) GravarLinhaObservacao(gravado, observacao);
  for (const OpcionalPendente& o : opcionais) {
    cdsObservacoes->Append();
    cdsObservacoes->FieldByName(S("nro_item")).setAsInteger(gravado);
    cdsObservacoes->FieldByName(S("observacao")).setAsString(linhaOpcional(o.qtde, o.descricao));
    cdsObservacoes->FieldByName(S("opcional")).setAsBoolean(true);
    cdsObservacoes->Post();
  }
  cdsOpcionais->EmptyDataSet();
  AvisaEsoqueMinimo(id_material, S("B"), qtde);
  // Reopening the list also sets the notes filter again, so that the lines shown match the row
  // that is now current.
  AbrirItensVenda();
  b_flag_busca_valida = false;
  return true;
}

void TfrmVendaBalcaoTouch::GravarLinhaObservacao(int nro_item, const QString& texto) {
  // The filter must be off for the search: it leaves just the current item's lines visible, and
  // the item wanted may be another one. An item has one note line, which is changed if it exists
  // and added if not; its add-on lines are skipped. AtualizarNotasItemAtual turns the filter on
  // again at the end.
  cdsObservacoes->setFiltered(false);
  bool achou = false;
  for (cdsObservacoes->First(); !cdsObservacoes->Eof(); cdsObservacoes->Next()) {
    if (cdsObservacoes->FieldByName(S("nro_item")).AsInteger() == nro_item &&
        !cdsObservacoes->FieldByName(S("opcional")).AsBoolean()) {
      achou = true;
      break;
    }
  }
  if (achou) {
    cdsObservacoes->Edit();
  } else {
    cdsObservacoes->Append();
    cdsObservacoes->FieldByName(S("nro_item")).setAsInteger(nro_item);
    cdsObservacoes->FieldByName(S("opcional")).setAsBoolean(false);
  }
  cdsObservacoes->FieldByName(S("observacao")).setAsString(texto.left(200));
  cdsObservacoes->Post();
  AtualizarNotasItemAtual();
}

void TfrmVendaBalcaoTouch::RecarregarObservacoes() {
  // Rebuilds the lines from the database, for a sale that has just been opened or whose add-ons
  // were edited in another form. The first half of the union gives the items' notes and the second
  // their add-ons. Sorting by item and then by the flag puts an item's note before its add-ons, as
  // false sorts before true.
  cdsObservacoes->setFiltered(false);
  cdsObservacoes->EmptyDataSet();
  if (!cdsVenda.aberta) return;
  auto q = AbrirConsulta(
      S("select vi.ite_001, coalesce(vi.ite_006, '') as observacao, null::integer as qtde, false as opcional"
        " from vendaitem vi where vi.ven_001 = :VDA and vi.emp_001 = :EMP and vi.sit_001 not in (0, 1, 2, 3)"
        "   and coalesce(vi.ite_006, '') <> ''"
        " union all"
        " select o.id_vendaitem, coalesce(m.mat_003, ''), coalesce(o.qtde, 0)::integer, true"
        " from vendaitemopcional o left join materiais m on m.mat_001 = o.id_opcional and m.emp_001 = o.id_empresa"
        " where o.id_venda = :VDA and o.id_empresa = :EMP"
        " order by 1, 4"),
      ArrayDeVariant(cdsVenda.ven_001, Projeto.iEmp));
  for (q->First(); !q->Eof(); q->Next()) {
    const bool opcional = q->Fields(3).AsBoolean();
    cdsObservacoes->Append();
    cdsObservacoes->FieldByName(S("nro_item")).setAsInteger(q->Fields(0).AsInteger());
    cdsObservacoes->FieldByName(S("observacao"))
        .setAsString(opcional ? linhaOpcional(q->Fields(2).AsInteger(), q->Fields(1).AsString())
                              : q->Fields(1).AsString().left(200));
    cdsObservacoes->FieldByName(S("opcional")).setAsBoolean(opcional);
    cdsObservacoes->Post();
  }
  AtualizarNotasItemAtual();
}

void TfrmVendaBalcaoTouch::AtualizarNotasItemAtual() {
  // Without a current item the filter looks for -1, so no line is shown. The number is captured by
  // value, so the filter has to be built again when the current row changes; switching it off and
  // on makes the table apply the new one.
  const int item = qrItens->Active() && !qrItens->IsEmpty() ? qrItens->FieldByName(S("nro_item")).AsInteger() : -1;
  cdsObservacoes->OnFilterRecord = [item](db::DataSet& ds) {
    return ds.FieldByName(S("nro_item")).AsInteger() == item;
  };
  cdsObservacoes->setFiltered(false);
  cdsObservacoes->setFiltered(true);
}

void TfrmVendaBalcaoTouch::AbrirItensVenda() {
  // Lists the items whose state is not 0 to 3; cancelling writes state 2, which takes an item off
  // the list. ordem_item counts the rows shown, while nro_item is the stored number: with item 2
  // of 3 cancelled, the screen shows 1 and 2 for the stored items 1 and 3. Code that addresses an
  // item must use nro_item. Without an open sale the list stays closed and the notes are hidden.
  qrItens->Close();
  if (!cdsVenda.aberta) {
    AtualizarNotasItemAtual();
    return;
  }
  qrItens->SQL.setText(
      S("select vi.emp_001 as id_empresa, vi.ven_001 as id_venda, vi.ite_001 as nro_item, vi.ite_002 as qtdevenda,"
        " vi.ite_003 as vlrvenda,"
        " m.mat_003 || case when coalesce(vi.b_venda_tamanho, false) and vi.tamanho in ('P', 'M', 'G', 'GG', 'E')"
        "   then ' (' || coalesce(case vi.tamanho when 'P' then d.tamanho_p when 'M' then d.tamanho_m"
        "   when 'G' then d.tamanho_g when 'GG' then d.tamanho_gg else d.tamanho_extra end, '') || ')' else '' end"
        "   as descricao_item,"
        " vi.ite_006 as observacao, vi.sit_001 as cod_status, coalesce(vi.desconto, 0) as desconto,"
        " vi.ite_005 as valor_total, row_number() over (order by vi.ite_001) as ordem_item,"
        " vi.mat_001 as id_material,"
        " case vi.tamanho when 'P' then d.tamanho_p when 'M' then d.tamanho_m when 'G' then d.tamanho_g"
        "   when 'GG' then d.tamanho_gg when 'E' then d.tamanho_extra end as desc_tamanho,"
        " vi.item_fracionado, coalesce(vi.tipo_produto, 0) as tipo_produto"
        " from vendaitem vi"
        " join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
        " left join desc_tamanho_material d on d.id_empresa = vi.emp_001"
        " where vi.ven_001 = :VDA and vi.emp_001 = :EMP and vi.sit_001 not in (0, 1, 2, 3)"
        " order by vi.ite_001"));
  qrItens->ParamByName(S("VDA")).setAsInteger(cdsVenda.ven_001);
  qrItens->ParamByName(S("EMP")).setAsInteger(Projeto.iEmp);
  qrItens->Open();
  AtualizarNotasItemAtual();
}

void TfrmVendaBalcaoTouch::EditarObservacaoItemAtual(bool linhaNota) {
  // Changes the note of an item already stored. linhaNota tells whether its line in cdsObservacoes
  // is written as well: the button passes true, F2 passes false. The list is reopened to show the
  // new text, which loses the current row, so Locate goes back to it. Giving up the editor changes
  // nothing.
  if (!qrItens->Active() || qrItens->IsEmpty()) return;
  const int item = qrItens->FieldByName(S("nro_item")).AsInteger();
  QString observacao = qrItens->FieldByName(S("observacao")).AsString();
  if (!EditarObservacaoItem(this, observacao)) return;
  ExecutarSQLParametros(S("update vendaitem set ite_006 = :OBS where emp_001 = :EMP and ven_001 = :VDA and ite_001 = :ITE"),
                        ArrayDeVariant(observacao, Projeto.iEmp, cdsVenda.ven_001, item));
  if (linhaNota) GravarLinhaObservacao(item, observacao);
  AbrirItensVenda();
  qrItens->Locate(S("nro_item"), item);
}

void TfrmVendaBalcaoTouch::cxGridItensDBTableView1Column2PropertiesButtonClick() { EditarObservacaoItemAtual(true); }

void TfrmVendaBalcaoTouch::cxGridItensDBTableView1EditKeyDown(int& Key) {
  if (Key != Qt::Key_F2) return;
  Key = 0;
  EditarObservacaoItemAtual(false);
}

void TfrmVendaBalcaoTouch::cxGrid2DBTableView1Column1PropertiesButtonClick() {
  if (!cdsVenda.aberta || !qrItens->Active() || qrItens->IsEmpty()) return;
  const int item = qrItens->FieldByName(S("nro_item")).AsInteger();
  // A value other than 0 ties the item to a group, and cancelling it cancels the items that share
  // this number.
  const int fracionado = qrItens->FieldByName(S("item_fracionado")).AsInteger();
  const int idMaterial = qrItens->FieldByName(S("id_material")).AsInteger();
  const double quantidade = qrItens->FieldByName(S("qtdevenda")).AsFloat();
  const double total = qrItens->FieldByName(S("valor_total")).AsFloat();
  const QString descricao = qrItens->FieldByName(S("descricao_item")).AsString();
  const bool sim = ui::Pergunta(
      fracionado != 0 ? S("Este item faz parte de uma composição (item fracionado), todos os itens serão removidos. "
                          "Deseja continuar?")
                      : S("Deseja exluir o registro?"));
  if (!VerificaPermissao(S("b_senha_canc_itemBalcao"))) {
    ui::Aviso(S("Sem permissão para Cancelar item!"));
    return;
  }
  const int venda = cdsVenda.ven_001;
  if (sim) {
    const QString justificativa = S("Cancelamento item BALCAO");
    bool cancelou = false;
    db::Connection& c = frmmenu().Conexao();
    {
      // The state, the audit row and the stock go together; an item another
      // screen cancelled meanwhile is left alone.
      db::TransactionScope tx(c);
      // The lock on the sale's items is taken before the update, so that work on the same sale's
      // items that takes the same lock waits for its turn.
      BloquearTabelaChave(c, S("vendaitem"), venda);
      const QString filtro = fracionado != 0 ? S("item_fracionado = :CHAVE") : S("ite_001 = :CHAVE");
      // One statement both picks and marks the rows, and returns the ones it changed. An item
      // already in states 0 to 3 returns nothing, so no audit row, stock movement or ticket
      // follows. For a group number shared by three open items it returns three rows, and the loop
      // below gives the stock back three times, once for each item's own quantity.
      auto cancelados = AbrirConsulta(
          c,
          S("update vendaitem set sit_001 = 2, id_usuario_cancelamento = :USU,"
            " ite_006 = 'Cancelamento item  - Balcão Touch', data_cancelamento = :AGORA"
            " where emp_001 = :EMP and ven_001 = :VDA and sit_001 not in (0, 1, 2, 3) and ") +
              filtro +
              S(" returning ite_001, coalesce(ite_002, 0),"
                " (select m.mat_003 from materiais m where m.mat_001 = vendaitem.mat_001"
                "  and m.emp_001 = vendaitem.emp_001)"),
          ArrayDeVariant(Projeto.iUsuario, app::agora(), Projeto.iEmp, venda, fracionado != 0 ? fracionado : item));
      cancelou = !cancelados->IsEmpty();
      // The audit row is written for a single item, not for a group; the ticket after the commit
      // follows the same rule.
      if (cancelou && fracionado == 0) RegistrarCancelamentoItem(venda, item, idMaterial, quantidade, total, justificativa);
      // Every cancelled row gives its own stock back: each part of a fraction
      // group took its own when it was sold.
      for (cancelados->First(); !cancelados->Eof(); cancelados->Next()) {
        const int cancelado = cancelados->Fields(0).AsInteger();
        const QString nome = cancelado == item ? descricao : cancelados->Fields(2).AsString();
        EstornarEstoqueItemVenda(c, {.idVenda = venda,
                                     .item = cancelado,
                                     .quantidade = cancelado == item ? quantidade : cancelados->Fields(1).AsFloat(),
                                     .inteiro = true,
                                     .observacao = (S("EXCLUSAO DE ITEM DA VENDA") + nome).trimmed(),
                                     .modulo = S("CANCELAMENTO ITEM")});
      }
      tx.commit();
    }
    // Printed after the transaction has ended, so a slow or failing printer neither holds the lock
    // nor undoes the cancellation.
    if (cancelou && fracionado == 0)
      ImprimirTicketCancelamentoItem(venda, item, idMaterial, QString(), descricao, justificativa, total, quantidade);
  }
  AtualizaTotalVenda();
  AbrirItensVenda();
}

// ================================================================== the sale

bool TfrmVendaBalcaoTouch::NovoRegistro() {
  // The seller is asked for before anything is written, so giving up leaves no sale row behind.
  // Where the setting does not demand a seller, vendedor stays 0. Returning false tells the caller
  // that there is no sale to add to.
  int vendedor = 0;
  if (bExigeVendedor) {
    auto f = Vizinho(S("TfrmVendaSelecaoVendedor"), {}, S("A escolha do vendedor"), this);
    if (f) ExibirModal(*f);
    if (!f || f->property("Tag").toInt() != 1) {
      ui::Informacao(S("Para iniciar uma nova venda, é necessário informar o vendedor!"));
      return false;
    }
    vendedor = f->property("id_usuario").toInt();
  }
  const QDateTime agora = app::agora();
  db::Connection& c = frmmenu().Conexao();
  int id = 0;
  {
    // The running number of a counter sale is its id.
    db::TransactionScope tx(c);
    // The insert runs inside the callback with the number handed to it, and the same number goes
    // into ven_029. The new row starts in state 8 with type 'B', and 8 is one of the two states
    // from which acVendaemesperaExecute can put a sale on hold.
    id = InserirVendaComProximoId(c, [&](int novo) {
      ExecutarSQLParametros(
          c,
          S("insert into venda (ven_001, emp_001, dat_001_1, ven_004, ven_002, cli_001, sit_001, usu_001_1, ven_024,"
            " ven_023, id_caixa_abertura, ven_026, terminal_abertura, id_vendedor, ven_029)"
            " values (:ID, :EMP, :AGORA, :AGORA, 0, 0, 8, :USU, 'B', 'N', :CAIXA, null, :TERM, :VEND, :ID)"),
          ArrayDeVariant(novo, Projeto.iEmp, agora, Projeto.iUsuario, idOuNulo(Projeto.iIDCaixa), NomeComputador(),
                         idOuNulo(vendedor)));
    });
    tx.commit();
  }
  // The screen reads the sale back after the commit, so cdsVenda holds what was stored and not
  // what was sent.
  AbrirVenda(id);
  bPedirClienteItem1 = bSolicitarCliente;
  return true;
}

void TfrmVendaBalcaoTouch::AbrirVenda(int idVenda) {
  // The order matters: RecarregarObservacoes ends by filtering the notes for the current item,
  // which needs the new item list to be open. If the sale cannot be opened, aberta is false, the
  // item list stays closed, the notes are emptied and the total shows 0.00.
  cdsVenda.Abrir(idVenda, true);
  AbrirItensVenda();
  RecarregarObservacoes();
  ValidaAcoesVenda();
  lbTotalVenda->setText(txt::FormatFloat(S("###,##0.00"), cdsVenda.aberta ? cdsVenda.total_venda : 0.0));
}

void TfrmVendaBalcaoTouch::FecharVenda() {
  // Returns the screen to its state without a sale and leaves the database alone. Callers that
  // still need the sale's number afterwards must copy it first.
  cdsVenda.Fechar();
  qrItens->Close();
  produto.reset();
  cdsOpcionais->EmptyDataSet();
  cdsObservacoes->setFiltered(false);
  cdsObservacoes->EmptyDataSet();
  observacao_item.clear();
  bPedirClienteItem1 = false;
  b_flag_busca_valida = false;
  ValidaAcoesVenda();
  MostrarProdutoPreparado();
  lbTotalVenda->setText(txt::FormatFloat(S("###,##0.00"), 0));
}

void TfrmVendaBalcaoTouch::AtualizaTotalVenda() {
  // Stores the total and copies the result back to cdsVenda. Items of 100.00 with an addition of
  // 5.00 and a discount of 10.00 give a total of 95.00, and total_itens is worked back as 95.00 -
  // 5.00 + 10.00 = 100.00. greatest raises a negative item sum to 0 before addition and discount
  // are applied. If no row comes back, the values held in cdsVenda stay as they were.
  if (!cdsVenda.aberta) return;
  // Only the total is this screen's to store; the rest of the row may have
  // been changed by the neighbours it opened, so the addition and discount are
  // the stored ones.
  auto q = AbrirConsulta(
      S("update venda set ven_009 = coalesce(ven_008, 0) + greatest(coalesce(fn_total_itens_venda(:VDA, :EMP), 0), 0)"
        " - coalesce(ven_007, 0) where ven_001 = :VDA and emp_001 = :EMP"
        " returning ven_009, coalesce(ven_008, 0), coalesce(ven_007, 0)"),
      ArrayDeVariant(cdsVenda.ven_001, Projeto.iEmp));
  if (!q->IsEmpty()) {
    cdsVenda.total_venda = q->Fields(0).AsFloat();
    cdsVenda.acrescimo = q->Fields(1).AsFloat();
    cdsVenda.desconto = q->Fields(2).AsFloat();
    cdsVenda.total_itens = cdsVenda.total_venda - cdsVenda.acrescimo + cdsVenda.desconto;
  }
  lbTotalVenda->setText(txt::FormatFloat(S("###,##0.00"), cdsVenda.total_venda));
}

void TfrmVendaBalcaoTouch::ValidaAcoesVenda() {
  // Customer and payment stay enabled without a sale, because their actions test for one
  // themselves. The two item buttons need an open sale.
  const bool aberta = cdsVenda.aberta;
  btCliente->setEnabled(true);
  btPagar->setEnabled(true);
  btCancelarItem->setEnabled(aberta);
  btObservacaoItem->setEnabled(aberta);
}

void TfrmVendaBalcaoTouch::acVendaemesperaExecute() {
  // Moves the sale to state 21, the state TfrmPesquisavendabalcao1 lists. A sale without items is
  // refused with the same message as no sale at all.
  if (!cdsVenda.aberta) {
    ui::Mensagem(kSemVenda, S("Atenção"), ui::Ok, ui::Icon::Question, ui::Ok);
    return;
  }
  if (!PerguntaSimNao(S("Deseja realmente colocar esta venda em espera?"), S("ATENÇÃO"), true)) return;
  if (!qrItens->Active() || qrItens->IsEmpty()) {
    ui::Mensagem(kSemVenda, S("Atenção"), ui::Ok, ui::Icon::Question, ui::Ok);
    return;
  }
  // Only a sale still open here goes on hold: one another terminal closed or
  // cancelled meanwhile keeps its state.
  const int postas = ExecutarSQLParametros(
      S("update venda set sit_001 = 21 where ven_001 = :VDA and emp_001 = :EMP and sit_001 in (0, 8)"),
      ArrayDeVariant(cdsVenda.ven_001, Projeto.iEmp));
  // The screen is cleared whether or not the update found the sale; the warning is the only
  // difference.
  if (postas == 0) ui::Aviso(QString::fromUtf8(VendaBalcaoFechada().what()));
  FecharVenda();
}

void TfrmVendaBalcaoTouch::AdvGlowButton3Click() {
  // While the current sale has items the button does nothing, so that sale cannot be replaced on
  // the screen by another.
  if (cdsVenda.aberta && qrItens->Active() && !qrItens->IsEmpty()) return;
  auto f = Vizinho(S("TfrmPesquisavendabalcao1"), {}, S("A pesquisa de vendas salvas"), this);
  if (!f) return;
  ExibirModal(*f);
  if (f->property("Tag").toInt() != 1) return;
  // The dialog wrote the taken-up sale's state; the screen opens it.
  const int id = f->property("IdVendaSelecionada").toInt();
  f.reset();
  FecharVenda();
  AbrirVenda(id);
  // If the sale could not be opened, the screen is put back to its empty state.
  if (!cdsVenda.aberta) FecharVenda();
}

void TfrmVendaBalcaoTouch::CancelarVenda() {
  // FormClose reads this flag to learn whether the sale is gone, so it is set to false before any
  // early return. The count further down includes cancelled items: a sale whose items were all
  // cancelled still has rows, and so it goes through the permission check and the full
  // cancellation instead of the delete.
  b_flag_venda_cancelada = false;
  if (!cdsVenda.aberta) return;
  const int id = cdsVenda.ven_001;
  int itens = 0;
  BuscarInteiro(itens, S("select count(*) from vendaitem where ven_001 = :VDA and emp_001 = :EMP"),
                ArrayDeVariant(id, Projeto.iEmp));
  if (itens == 0) {
    // Only a sale that never had an item row goes; one that got an item meanwhile stays.
    ExecutarSQLParametros(S("delete from venda v where v.ven_001 = :VDA and v.emp_001 = :EMP and not exists"
                            " (select 1 from vendaitem vi where vi.ven_001 = v.ven_001)"),
                          ArrayDeVariant(id, Projeto.iEmp));
    ui::Informacao(S("Venda cancelada com sucesso!"));
    FecharVenda();
    b_flag_venda_cancelada = true;
    return;
  }
  if (!VerificaPermissao(S("b_cancelamento_balcao"))) {
    ui::Aviso(S("Sem permissão para Cancelar!"));
    return;
  }
  b_flag_venda_cancelada =
      ::CancelarVenda(id, Projeto.iUsuario, S("Cancelamento - Balcão Touch"), true, true, true, false, 0);
  // The cancellation called just before is the shared routine outside the class; the leading :: is
  // needed because the bare name would mean this method. If it fails, the sale stays open on the
  // screen.
  if (b_flag_venda_cancelada) FecharVenda();
}

void TfrmVendaBalcaoTouch::acCancelarVendaExecute() {
  if (!cdsVenda.aberta) return;
  CancelarVenda();
  MostrarProdutos();
}

bool TfrmVendaBalcaoTouch::FormClose() {
  // Answers whether the screen may close. A sale without item rows is marked cancelled without a
  // question; its row is kept here, whereas CancelarVenda deletes it. With items, the operator has
  // to agree and the cancellation has to succeed, otherwise the screen stays open.
  if (!cdsVenda.aberta) return true;
  const int id = cdsVenda.ven_001;
  int itens = 0;
  BuscarInteiro(itens, S("select count(*) from vendaitem where ven_001 = :VDA and emp_001 = :EMP"),
                ArrayDeVariant(id, Projeto.iEmp));
  if (itens == 0) {
    const QDateTime agora = DataHoraServidor();
    // The update tests again that no item exists, because one could be added between the count and
    // this statement.
    ExecutarSQLParametros(
        S("update venda v set sit_001 = 2, dat_001_2 = :AGORA, dat_001_3 = :AGORA, usu_001_2 = :USU, usu_001_3 = :USU,"
          " ifood_cancelado_automatico = false, cancelou_sistema = true, status_integracao = 1"
          " where v.emp_001 = :EMP and v.ven_001 = :VDA and not exists"
          " (select 1 from vendaitem vi where vi.ven_001 = v.ven_001)"),
        ArrayDeVariant(agora, Projeto.iUsuario, Projeto.iEmp, id));
    FecharVenda();
    return true;
  }
  if (!Pergunta(S("A venda atual está em aberto, gostaria de cancelar?"))) return false;
  CancelarVenda();
  AtualizarStatusIntegracaoVenda(id, true);
  if (b_flag_venda_cancelada) return true;
  // After a cancellation that did not succeed the operator goes on with the same sale, which is
  // loaded again if it was closed on the way.
  if (!cdsVenda.aberta) AbrirVenda(id);
  return false;
}

// QDialog brings both accept and reject to done, so the check made here covers either way of
// leaving. Returning without the base call keeps the dialog open.
void TfrmVendaBalcaoTouch::done(int r) {
  if (!FormClose()) return;
  TfrmModelo::done(r);
}

void TfrmVendaBalcaoTouch::acFecharVendaExecute() {
  if (!cdsVenda.aberta || !qrItens->Active() || qrItens->IsEmpty()) {
    ui::Informacao(kSemItens);
    return;
  }
  // The total is stored before the closing form opens, since that form is given the sale's number
  // and not its amounts.
  AtualizaTotalVenda();
  const int id = cdsVenda.ven_001;
  auto f = Vizinho(S("TfrmControleBalcaoFechamento"), {}, S("O fechamento da venda"), nullptr);
  if (!f) return;
  f->setProperty("FIdVenda", id);
  f->setGeometry(sbProdutos->mapToGlobal(QPoint(0, 0)).x(), f->y(), sbProdutos->width() + sbCategorias->width(),
                 PnlDados->height() + 10);
  ExibirModal(*f);
  // Tag has to be read before the form is released; printing and the updates then run with the
  // form already gone.
  const bool pago = f->property("Tag").toInt() == 1;
  f.reset();
  if (pago) {
    if (!bNaoImprimirCozinha) {
      // With the question switched off, the production tickets are printed without asking. Both
      // branches pick the items that have 'N' in ite_008: printing marks them 'D' in ite_011
      // first, while declining sets ite_008 to 'S', so that neither update picks them again.
      if (!LerPerguntaImprimirProd() || Pergunta(S("Deseja imprimir as vias de PRODUÇÃO?"))) {
        ExecutarSQLParametros(S("update vendaitem set ite_011 = 'D' where ven_001 = :VDA and emp_001 = :EMP"
                                " and ite_008 = 'N'"),
                              ArrayDeVariant(id, Projeto.iEmp));
        ImprimePedidoProducaoDiretaNovo(id, false, false);
      } else {
        ExecutarSQLParametros(S("update vendaitem set ite_011 = 'N', ite_008 = 'S' where ven_001 = :VDA"
                                " and emp_001 = :EMP and ite_008 = 'N'"),
                              ArrayDeVariant(id, Projeto.iEmp));
      }
    }
    // The order name is stored for a paid sale and the box is emptied for the next one. If the
    // payment is given up, the typed name stays. An empty name leaves the stored one alone.
    const QString nome = edtNomeComanda->text().trimmed();
    if (!nome.isEmpty()) {
      ExecutarSQLParametros(S("update venda set nome_comanda = :NOME where ven_001 = :VDA and emp_001 = :EMP"),
                            ArrayDeVariant(nome, id, Projeto.iEmp));
      edtNomeComanda->clear();
    }
    FecharVenda();
  } else {
    // The closing may have written the sale's discount or customer.
    cdsVenda.Abrir(id, true);
    lbTotalVenda->setText(txt::FormatFloat(S("###,##0.00"), cdsVenda.total_venda));
  }
  // The 0 forces a reload even though the category is the same, so the products are read again
  // after the closing form. The category of the listed product is kept; with no product listed,
  // the current row of the categories decides.
  id_categoria_atual = 0;
  if (qrCategorias->Active() && !qrCategorias->IsEmpty())
    CarregarProdutosCategoria(qrProdutos->Active() && !qrProdutos->IsEmpty()
                                  ? qrProdutos->FieldByName(S("id_categoria")).AsInteger()
                                  : qrCategorias->FieldByName(S("id_categoria")).AsInteger());
}

void TfrmVendaBalcaoTouch::AbrirClientePlano(bool completo) {
  // completo changes one detail: from the customer button the name NAO IDENTIFICADO is stored as
  // an empty name, while F2 and the question after the first item store it as it stands. Without
  // an open sale nothing happens.
  if (!cdsVenda.aberta) return;
  auto f = Vizinho(S("TfrmPDVCliente"), {cdsVenda.id_cliente, cdsVenda.cpf_cliente, cdsVenda.nome_cliente},
                   S("A identificação do cliente"), this);
  if (!f) return;
  ExibirModal(*f);
  if (f->property("Tag").toInt() == 1) {
    cdsVenda.id_cliente = f->property("id_cliente").toInt();
    cdsVenda.cpf_cliente = f->property("cpf").toString();
    QString nome = f->property("nome_cliente").toString();
    if (completo && nome.toUpper() == QLatin1String("NAO IDENTIFICADO")) nome.clear();
    cdsVenda.nome_cliente = nome;
    // The closing counts the customer's purchase once, when the sale is closed with it.
    ExecutarSQLParametros(
        S("update venda set cli_001 = :CLI, cpf_cliente = :CPF, nome_cliente = :NOME where ven_001 = :VDA"
          " and emp_001 = :EMP"),
        ArrayDeVariant(idOuNulo(cdsVenda.id_cliente), cdsVenda.cpf_cliente, nome, cdsVenda.ven_001, Projeto.iEmp));
  }
  // The sale is read again whether or not the dialog was confirmed, so cdsVenda matches the stored
  // row.
  const int id = cdsVenda.ven_001;
  cdsVenda.Abrir(id, true);
}

void TfrmVendaBalcaoTouch::acAbreBuscaClienteExecute() { AbrirClientePlano(false); }

void TfrmVendaBalcaoTouch::cxButton2Click() { AbrirClientePlano(true); }

void TfrmVendaBalcaoTouch::cxButton3Click() {
  if (auto f = Vizinho(S("TfrmPainelChamada"), {}, S("O painel de chamadas"), this)) ExibirModal(*f);
}

void TfrmVendaBalcaoTouch::acAbreGavetaExecute() { AbrirGaveta(false); }

void TfrmVendaBalcaoTouch::acOpcionaisItemExecute() {
  // The dialog works on the stored sale and not on this screen's data, so total, items and notes
  // are all read again afterwards, however it was closed.
  if (!cdsVenda.aberta) return;
  if (qrItens->Active() && qrItens->IsEmpty()) {
    ui::Informacao(kSemItens);
    return;
  }
  auto f = Vizinho(S("TfrmControleMesaItensAcoes"), {cdsVenda.ven_001, Projeto.iUsuario, 4, false, false},
                   S("A edição dos adicionais"), this);
  if (!f) return;
  ExibirModal(*f);
  f.reset();
  AtualizaTotalVenda();
  AbrirItensVenda();
  RecarregarObservacoes();
}

// ================================================================== keys

void TfrmVendaBalcaoTouch::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The action is chosen first and run at the end, so that marking the key as used and going
  // through executar happen in one place. The order of the tests matters for F2: with the items
  // grid focused it edits the item's note, elsewhere it opens the customer dialog. A key without
  // an action goes to the base form.
  const bool ctrl = Shift & Qt::ControlModifier;
  std::function<void()> acao;
  if (ctrl && Key == Qt::Key_O) acao = [this] { acOpcionaisItemExecute(); };
  else if (ctrl && Key == Qt::Key_G) acao = [this] { acAbreGavetaExecute(); };
  else if (!ctrl && Key == Qt::Key_F2 && cxGridItens->hasFocus()) acao = [this] {
      int k = Qt::Key_F2;
      cxGridItensDBTableView1EditKeyDown(k);
    };
  else if (!ctrl && Key == Qt::Key_F2) acao = [this] { acAbreBuscaClienteExecute(); };
  else if (!ctrl && Key == Qt::Key_F3) acao = [this] { acAbreJanelaObsExecute(); };
  else if (!ctrl && Key == Qt::Key_F6) acao = [this] { acFecharVendaExecute(); };
  else if (!ctrl && Key == Qt::Key_F8) acao = [this] { acCancelarVendaExecute(); };
  else if (!ctrl && Key == Qt::Key_Escape) acao = [this] { Close(); };
  if (acao) {
    Key = 0;
    executar(acao);
    return;
  }
  TfrmModelo::FormKeyDown(Key, Shift);
}

void TfrmVendaBalcaoTouch::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  // Escape in the search box is left out so that it gets the normal handling. For the other keys,
  // filtroProdutosKeyDown sets Key to 0 when it has used one; the rest, such as F3, go on to the
  // base class.
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  if (control == filtroProdutos && Key != Qt::Key_Escape) {
    executar([this, &Key] { filtroProdutosKeyDown(Key); });
    if (Key == 0) return;
  } else if (enter && (control == edtQuantidade || control == edtValorUnitario)) {
    // Enter in the quantity or price field sells the prepared product; the key is used up here and
    // does not reach the base class.
    Key = 0;
    executar([this] { btInserirClick(); });
    return;
  }
  TfrmModelo::ControlKeyDown(control, Key, Shift);
}

bool TfrmVendaBalcaoTouch::eventFilter(QObject* o, QEvent* e) {
  // By the time a double click arrives, the first click has already run the button's own handler,
  // so this step goes on to the insertion. Returning true keeps the event from the button, which
  // would otherwise take it as another press. Buttons that are not in btProdutos are left to the
  // base class.
  if (e->type() == QEvent::MouseButtonDblClick) {
    if (auto* b = qobject_cast<QPushButton*>(o); b && btProdutos.contains(b)) {
      executar([this] { btInserirClick(); });
      return true;
    }
    if (o == lbDescProduto) {
      executar([this] { btInserirClick(); });
      return true;
    }
  } else if (e->type() == QEvent::MouseButtonRelease && o == lbDescProduto) {
    executar([this] { lbDescProdutoClick(); });
  }
  return TfrmModelo::eventFilter(o, e);
}
