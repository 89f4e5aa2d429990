/*
 * Builds the two dialogs over the IMPRESSORA rows: a list with a grid, and a record form that
 * edits one printer. The list's buttons open the record form and read the grid again afterwards.
 * The constructors only make widgets; the database is first touched in FormShow, which runs from
 * each show event the program itself causes. The record form keeps its row's id in FIdentificador,
 * and that id decides between insert and update on saving. Model and code page travel as combo box
 * positions, so those lists must be filled before a row's values are put on screen.
 */
#include "sync/shell/FormulariosImpressora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/devices/CodePages.h"
#include "platform/devices/ListaPortas.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/PosPrinterTags.h"
#include "shell/forms/FormFactory.h"

namespace {
// The box is returned without a parent; the layout it is added to gives it to the group box, which
// then deletes it. QSpinBox clamps, so a later setValue outside the range ends at the nearest
// limit instead of failing.
QSpinBox* spin(int minimo, int maximo) {
  auto* s = new QSpinBox;
  s->setRange(minimo, maximo);
  return s;
}
}  // namespace

// ---------------------------------------------------------------- record form

TfrmCadastrarImpressora::TfrmCadastrarImpressora(QWidget* owner, int pIdentificador)
    : QDialog(owner), FIdentificador(pIdentificador) {
  setObjectName(QStringLiteral("frmCadastrarImpressora"));
  setWindowTitle(QStringLiteral("Cadastrar Impressora"));
  auto* raiz = new QVBoxLayout(this);
  gbConfiguracao = new QGroupBox(QStringLiteral("Configuração"), this);
  auto* g = new QGridLayout(gbConfiguracao);
  edtNome = new QLineEdit;
  cbxModelo = new QComboBox;
  cbxPorta = new QComboBox;
  // Editable because a port need not be in the list: a share, a file path or a network address can
  // be typed, and saving reads the text, not the position.
  cbxPorta->setEditable(true);
  seColunas = spin(1, 999);
  seEspacos = spin(0, 255);
  cbxPagCodigo = new QComboBox;
  cbxPagCodigo->setToolTip(QStringLiteral("Pagina de código usada pela Impressora POS"));
  seBuffer = spin(0, 255);
  seLinhasPular = spin(0, 255);
  cbTraduzirTags = new QCheckBox(QStringLiteral("TraduzirTags"));
  cbTraduzirTags->setToolTip(QStringLiteral("Traduz as Tags de Formatação e Cod.Barras"));
  cbIgnorarTags = new QCheckBox(QStringLiteral("IgnorarTags"));
  cbIgnorarTags->setToolTip(QStringLiteral("Não processa as Tags, imprime-as como texto normal"));
  cbControlePorta = new QCheckBox(QStringLiteral("Controle Porta"));
  cbCortarPapel = new QCheckBox(QStringLiteral("Cortar Papel"));
  int linha = 0;
  // Puts a label in row linha and its field in the row below. linha is captured by reference, so
  // each call uses its current value, and every labelled band takes two rows: the name sits in
  // rows 0 and 1, the model band in 2 and 3, the code page band in 4 and 5, and the check boxes
  // land in row 6.
  auto rotulo = [&](const char* texto, QWidget* w, int coluna) {
    g->addWidget(new QLabel(QString::fromUtf8(texto)), linha, coluna);
    g->addWidget(w, linha + 1, coluna);
  };
  g->addWidget(new QLabel(QStringLiteral("Nome da Impressora")), linha, 0, 1, 4);
  g->addWidget(edtNome, linha + 1, 0, 1, 4);
  linha += 2;
  rotulo("Modelo", cbxModelo, 0);
  rotulo("Porta", cbxPorta, 1);
  rotulo("Colunas", seColunas, 2);
  rotulo("Espaços", seEspacos, 3);
  linha += 2;
  rotulo("Pag.codigo", cbxPagCodigo, 0);
  rotulo("Buffer", seBuffer, 1);
  rotulo("Linhas à Pular", seLinhasPular, 2);
  linha += 2;
  g->addWidget(cbTraduzirTags, linha, 0);
  g->addWidget(cbIgnorarTags, linha, 1);
  g->addWidget(cbControlePorta, linha, 2);
  g->addWidget(cbCortarPapel, linha, 3);
  raiz->addWidget(gbConfiguracao);
  auto* botoes = new QHBoxLayout;
  btTestar = new QPushButton(QStringLiteral("Testar"));
  btGravar = new QPushButton(QStringLiteral("Gravar"));
  btCancelar = new QPushButton(QStringLiteral("Cancelar"));
  botoes->addStretch();
  botoes->addWidget(btTestar);
  botoes->addWidget(btGravar);
  botoes->addWidget(btCancelar);
  raiz->addLayout(botoes);
  connect(btGravar, &QPushButton::clicked, this, [this] { btGravarClick(); });
  resize(640, 300);
}

// Defined here, not in the header, because the unique_ptr member can only delete a dev::PosPrinter
// where that class is complete.
TfrmCadastrarImpressora::~TfrmCadastrarImpressora() = default;

void TfrmCadastrarImpressora::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, for instance when a minimised window is
  // restored. Loading again then would overwrite what the user has typed but not saved.
  if (!event->spontaneous()) FormShow();
}

// QDialog ends accept, reject and the window's close button here, so the printer object is
// released however the dialog is left.
void TfrmCadastrarImpressora::done(int r) {
  FormClose();
  QDialog::done(r);
}

void TfrmCadastrarImpressora::FormClose() { VUVePosPrinter1.reset(); }

void TfrmCadastrarImpressora::FormShow() {
  VUVePosPrinter1 = std::make_unique<dev::PosPrinter>();
  // The lists are emptied before filling, so showing the same form twice does not double their
  // entries.
  cbxModelo->clear();
  // The row stores the position of the entry, so the entries must go in index order with none left
  // out; a gap would shift the meaning of every stored value after it.
  for (int i = dev::ppTexto; i <= dev::ppExterno; ++i) cbxModelo->addItem(dev::NomeModelo(dev::ModeloPorIndice(i)));
  cbxPagCodigo->clear();
  for (int i = dev::pcNone; i <= dev::pc1252; ++i) cbxPagCodigo->addItem(dev::NomePaginaCodigo(dev::PaginaCodigoPorIndice(i)));
  cbxPorta->clear();
  cbxPorta->addItems(dev::PortasImpressoraEncontradas());
  cbxPorta->addItems({QStringLiteral("LPT1"), QStringLiteral("\\\\localhost\\Epson"), QStringLiteral("c:\\temp\\ecf.txt"),
                      QStringLiteral("TCP:192.168.0.31:9100")});

  // Starts with the defaults of TImpressora, so a field that Find does not fill shows as zero or
  // blank.
  TImpressora m;
  TDAO<TImpressora>(ConexaoPrincipal()).Find(FIdentificador, m);
  edtNome->setText(m.Descricao);
  // A stored position outside the list selects nothing: in a list of 10 entries, 0 to 9 select
  // one, while -1 or 12 leave the combo box without a selection.
  cbxModelo->setCurrentIndex(m.Modelo >= 0 && m.Modelo < cbxModelo->count() ? m.Modelo : -1);
  // MatchFixedString alone ignores case; with the second flag "lpt1" does not match the "LPT1"
  // entry and is added as an entry of its own, so the stored spelling is kept.
  int porta = cbxPorta->findText(m.Porta, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (porta < 0) {
    cbxPorta->addItem(m.Porta);
    porta = cbxPorta->count() - 1;
  }
  cbxPorta->setCurrentIndex(porta);
  cbxPorta->setEditText(m.Porta);
  cbxPagCodigo->setCurrentIndex(m.PaginaDeCodigo >= 0 && m.PaginaDeCodigo < cbxPagCodigo->count() ? m.PaginaDeCodigo : -1);
  // A stored 0 shows as 1, the lower limit of this box.
  seColunas->setValue(m.Colunas);
  seEspacos->setValue(m.EspacoEntreLinhas);
  seBuffer->setValue(m.LinhasBuffer);
  seLinhasPular->setValue(m.LinhasPular);
  // Just the value 1 counts as set; any other number shows as unchecked and is written back as 0.
  cbTraduzirTags->setChecked(m.TraduzirTags == 1);
  cbIgnorarTags->setChecked(m.IgnorarTags == 1);
  cbControlePorta->setChecked(m.ControlePort == 1);
  cbCortarPapel->setChecked(m.CortarPapel == 1);
}

// Collects the widgets into a fresh record and writes it. The dialog stays open, so the same form
// can save several times.
void TfrmCadastrarImpressora::btGravarClick() {
  TImpressora m;
  m.Id = FIdentificador;
  m.Descricao = edtNome->text();
  m.Modelo = cbxModelo->currentIndex();
  m.Porta = cbxPorta->currentText();
  m.Colunas = seColunas->value();
  m.EspacoEntreLinhas = seEspacos->value();
  m.LinhasBuffer = seBuffer->value();
  m.LinhasPular = seLinhasPular->value();
  m.PaginaDeCodigo = cbxPagCodigo->currentIndex();
  m.CortarPapel = cbCortarPapel->isChecked() ? 1 : 0;
  m.ControlePort = cbControlePorta->isChecked() ? 1 : 0;
  m.TraduzirTags = cbTraduzirTags->isChecked() ? 1 : 0;
  m.IgnorarTags = cbIgnorarTags->isChecked() ? 1 : 0;
  TDAO<TImpressora> dao(ConexaoPrincipal());
  // Ids from 1 up belong to an existing row; 0 and -1 both mean a printer that has not been
  // written yet.
  if (m.Id <= 0) {
    dao.Insert(m);
    // The form goes on with the row it wrote: a second "Gravar" updates it.
    FIdentificador = m.Id;
  } else {
    dao.Update(m);
  }
}

// Creates the form by its class name through the factory, with the id as the argument its
// constructor takes after the owner.
void TfrmCadastrarImpressora::Exibir(int pIdentificador) {
  auto f = CriarFormulario(QStringLiteral("TfrmCadastrarImpressora"), nullptr, {pIdentificador});
  ExibirModal(*f);
}

// ---------------------------------------------------------------- list form

TfrmListagemImpressora::TfrmListagemImpressora(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmListagemImpressora"));
  setWindowTitle(QStringLiteral("Listagem de Impressora"));
  auto* raiz = new QVBoxLayout(this);
  rbArquivo = new QTabWidget(this);
  auto* aba = new QWidget;
  auto* botoes = new QHBoxLayout(aba);
  btnNovo = new QPushButton(QStringLiteral("Novo"));
  btnEditar = new QPushButton(QStringLiteral("Editar"));
  botoes->addWidget(btnNovo);
  botoes->addWidget(btnEditar);
  botoes->addStretch();
  rbArquivo->addTab(aba, QStringLiteral("Arquivo"));
  rbArquivo->setMaximumHeight(90);
  raiz->addWidget(rbArquivo);
  gridImpressoras = new QTableWidget(0, 4, this);
  gridImpressoras->setHorizontalHeaderLabels(
      {QStringLiteral("Identificador"), QStringLiteral("Descrição"), QStringLiteral("Modelo"), QStringLiteral("Porta")});
  gridImpressoras->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridImpressoras->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridImpressoras->setSelectionMode(QAbstractItemView::SingleSelection);
  gridImpressoras->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(gridImpressoras);
  connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
  connect(btnEditar, &QPushButton::clicked, this, [this] { btnEditarClick(); });
  resize(760, 480);
}

TfrmListagemImpressora::~TfrmListagemImpressora() = default;

void TfrmListagemImpressora::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmListagemImpressora::FormShow() {
  // Atualizar does nothing until this object exists, so it has to be made before the call below.
  FDAO = std::make_unique<TDAO<TImpressora>>(ConexaoPrincipal());
  Atualizar();
}

// Rebuilds the grid from a new query. The query belongs to what FDAO returns, so FDAO must stay
// alive during the loop.
void TfrmListagemImpressora::Atualizar() {
  if (!FDAO) return;
  db::Query& q = FDAO->Find().Query();
  gridImpressoras->setRowCount(0);
  for (; !q.Eof(); q.Next()) {
    const int r = gridImpressoras->rowCount();
    gridImpressoras->insertRow(r);
    // The order must match the header labels, and the id must stay in column 0, where
    // btnEditarClick reads it.
    const char* colunas[] = {"id", "descricao", "modelo", "porta"};
    for (int c = 0; c < 4; ++c)
      gridImpressoras->setItem(r, c, new QTableWidgetItem(q.FieldByName(QString::fromLatin1(colunas[c])).AsString()));
  }
  // Selects the first row after every read, so the selection returns to the top after a printer
  // was edited. An empty list is left without a current row.
  if (gridImpressoras->rowCount() > 0) gridImpressoras->setCurrentCell(0, 0);
}

void TfrmListagemImpressora::btnNovoClick() {
  TfrmCadastrarImpressora::Exibir();
  // Relies on Exibir coming back only once the dialog is closed; otherwise the new row would be
  // missed.
  Atualizar();
}

void TfrmListagemImpressora::btnEditarClick() {
  const int r = gridImpressoras->currentRow();
  // An empty grid has currentRow -1 and no item to read the id from.
  if (r < 0) return;
  TfrmCadastrarImpressora::Exibir(gridImpressoras->item(r, 0)->text().toInt());
  Atualizar();
}

void TfrmListagemImpressora::Exibir() {
  auto f = CriarFormulario(QStringLiteral("TfrmListagemImpressora"), nullptr);
  ExibirModal(*f);
}
