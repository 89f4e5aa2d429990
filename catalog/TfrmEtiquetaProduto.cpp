/*
 * Builds a list of products in memory, lets the operator tick rows, and turns the ticked ones into
 * a PDF of labels shown in a modal preview. Two memory tables carry the data: CdsProdutos stands
 * behind the grid, and cdsEtiqueta is rebuilt from it at each print with one record per copy.
 * FormShow fills the template list, and a click there sets NomedoFR3, without which neither
 * printing nor editing goes ahead. The SQL here only reads, so label prices and copies never reach
 * the product records.
 */
#include "catalog/TfrmEtiquetaProduto.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

#include "catalog/FerramentasProduto.h"
#include "catalog/TfrmVisualizaEtiqueta.h"
#include "platform/app/AppPaths.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The table definition, the grid and the print loop all find the tick column by this one name.
const QString kMarcado = QStringLiteral("marcado");

// ui::Abort does not return, so callers use this as a guard and the code after the call runs only
// when the check has passed.
[[noreturn]] void recusar(const QString& texto) {
  ui::Informacao(texto);
  ui::Abort();
}

// Money goes to the labels as finished text, because the price fields of cdsEtiqueta are strings
// and a template only has to place them.
QString moeda(double valor) { return QStringLiteral("R$ ") + txt::FormatFloat(QStringLiteral("###,##0.00"), valor); }

}  // namespace

QString TfrmEtiquetaProduto::PastaModelos() { return app::resolve(QStringLiteral("Relatorios\\Etiquetas")); }

TfrmEtiquetaProduto::TfrmEtiquetaProduto(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Etiqueta"));
  setTitulo(QStringLiteral("Etiquetas"));
  resize(1000, 600);
  // The process id keeps two running copies of the program from writing the same file. Within one
  // process the name is fixed, so each print replaces the PDF before it.
  ArquivoPdf = QDir::temp().filePath(QStringLiteral("kestrova-etiquetas-%1.pdf").arg(QCoreApplication::applicationPid()));

  auto* raiz = new QHBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* esquerda = new QVBoxLayout();
  raiz->addLayout(esquerda, 1);
  auto* topo = new QGridLayout();
  esquerda->addLayout(topo);
  QWidget* produto = NovaLinhaProduto(PnlDados, edCodProduto, btPesquisarProduto, lbNomeProduto);
  edCopias = new QLineEdit(QStringLiteral("1"), PnlDados);
  // A validator still lets the field be empty while it is being typed in, so btInserirClick has
  // its own fallback for text that is not a number.
  edCopias->setValidator(new QIntValidator(1, 1000, edCopias));
  edtPreco = new TCampoValor(PnlDados);
  edtPreco->setDecimals(2);
  edtPreco->setRange(0, 999999999.0);
  btInserir = new TBotaoPainel(QStringLiteral("Inserir"), PnlDados);
  ColocarComRotulo(topo, produto, QStringLiteral("Produto:"), 0, 0);
  ColocarComRotulo(topo, edCopias, QStringLiteral("Qtde"), 0, 1);
  ColocarComRotulo(topo, edtPreco, QStringLiteral("Preço"), 0, 2);
  ColocarComRotulo(topo, btInserir, QString(), 0, 3);
  topo->setColumnStretch(0, 1);

  CdsProdutos = std::make_shared<db::MemTable>();
  cdsEtiqueta = std::make_shared<db::MemTable>();
  // The fields have to exist before NovaListaMarcavel ties the grid to CdsProdutos and its tick
  // column.
  criarTabelas();
  cxGrid = NovaListaMarcavel(PnlDados, CdsProdutos, kMarcado, dsProdutos);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("discriminacao"), QStringLiteral("Discriminação"));
    m->addColumn(QStringLiteral("valor_venda"), QStringLiteral("Valor Venda")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("valor_venda2"), QStringLiteral("Valor Prazo")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("Copias"), QStringLiteral("Qtde Cópias"));
    m->columnsChanged();
  }
  esquerda->addWidget(cxGrid, 1);

  gbFormato = new QGroupBox(QStringLiteral(" Formato de Etiqueta "), PnlDados);
  auto* formato = new QVBoxLayout(gbFormato);
  lbModelos = new QListWidget(gbFormato);
  formato->addWidget(lbModelos);
  gbFormato->setMinimumWidth(220);
  raiz->addWidget(gbFormato);

  btMarcar = adicionarBotao(QStringLiteral("Marcar"), [this] { btMarcarClick(); });
  btDesmarcar = adicionarBotao(QStringLiteral("Desmarcar"), [this] { btDesmarcarClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btLimpar = adicionarBotao(QStringLiteral("Limpar"), [this] { btLimparClick(); });
  btEditar = adicionarBotao(QStringLiteral("Editar"), [this] { btEditarClick(); });
  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { btSairClick(); });
  connect(btPesquisarProduto, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarProdutoClick(); }); });
  connect(btInserir, &QPushButton::clicked, this, [this] { executar([this] { btInserirClick(); }); });
  connect(lbModelos, &QListWidget::itemClicked, this, [this] { executar([this] { lbModelosClick(); }); });
  // QLineEdit has no signal for focus loss alone, so the form watches the field's events and
  // eventFilter starts the product lookup.
  edCodProduto->installEventFilter(this);
}

TfrmEtiquetaProduto::~TfrmEtiquetaProduto() = default;

// Declares the fields of both tables and opens them empty. The string sizes here match the left(n)
// cuts in btInserirClick and btImprimirClick, so a size changed here has to be changed there too.
void TfrmEtiquetaProduto::criarTabelas() {
  db::MemTable& p = *CdsProdutos;
  p.addField(kMarcado, db::FieldType::Boolean);
  p.addField(QStringLiteral("mat_001"), db::FieldType::Integer);
  p.addField(QStringLiteral("emp_001"), db::FieldType::Integer);
  p.addField(QStringLiteral("descricao"), db::FieldType::String, 60);
  p.addField(QStringLiteral("cod_ref"), db::FieldType::String, 50);
  p.addField(QStringLiteral("valor_venda"), db::FieldType::Float);
  p.addField(QStringLiteral("valor_venda2"), db::FieldType::Float);
  p.addField(QStringLiteral("razaosocial"), db::FieldType::String, 80);
  p.addField(QStringLiteral("fantasia"), db::FieldType::String, 80);
  p.addField(QStringLiteral("Copias"), db::FieldType::Integer);
  p.addField(QStringLiteral("discriminacao"), db::FieldType::String, 100);
  p.addField(QStringLiteral("data_validade"), db::FieldType::Date);
  p.addField(QStringLiteral("data_fabricacao"), db::FieldType::Date);
  p.CreateDataSet();

  db::MemTable& e = *cdsEtiqueta;
  e.addField(QStringLiteral("Codigo"), db::FieldType::String, 50);
  e.addField(QStringLiteral("Descricao"), db::FieldType::String, 60);
  e.addField(QStringLiteral("Valor"), db::FieldType::String, 20);
  e.addField(QStringLiteral("Cod_Interno"), db::FieldType::String, 20);
  e.addField(QStringLiteral("Empresa"), db::FieldType::String, 40);
  e.addField(QStringLiteral("ValorPrazo"), db::FieldType::String, 20);
  e.addField(QStringLiteral("discriminacao"), db::FieldType::String, 100);
  // DateTime, where CdsProdutos has Date: btImprimirClick recognises the dates by this type when
  // it formats the label values.
  e.addField(QStringLiteral("data_validade"), db::FieldType::DateTime);
  e.addField(QStringLiteral("data_fabricacao"), db::FieldType::DateTime);
  e.CreateDataSet();
}

// The order matters: the folder must exist before the default templates go into it, and they must
// be there before the list is read.
void TfrmEtiquetaProduto::FormShow() {
  TfrmModelo::FormShow();
  GarantirDiretorio(PastaModelos());
  CriarModelosEtiquetaPadrao(PastaModelos());
  AtualizarModelos();
  edCodProduto->setFocus();
}

// Shows the file names in order, ignoring case, and keeps the full path with each item. NomedoFR3
// is not touched, so an earlier choice stays in force after a reread.
void TfrmEtiquetaProduto::AtualizarModelos() {
  lbModelos->clear();
  const QStringList arquivos = QDir(PastaModelos()).entryList({QLatin1Char('*') + kExtensaoModeloEtiqueta}, QDir::Files,
                                                              QDir::Name | QDir::IgnoreCase);
  for (const QString& a : arquivos) {
    // completeBaseName cuts only at the last dot, so a name with dots inside stays whole:
    // "Gondola.40x25.abc" is listed as "Gondola.40x25".
    auto* item = new QListWidgetItem(QFileInfo(a).completeBaseName(), lbModelos);
    item->setData(Qt::UserRole, QDir(PastaModelos()).filePath(a));
  }
}

void TfrmEtiquetaProduto::lbModelosClick() {
  if (QListWidgetItem* item = lbModelos->currentItem()) NomedoFR3 = item->data(Qt::UserRole).toString();
}

// Only observes: the event still goes on to the base class, so the field handles its own focus
// loss. Qt also sends FocusOut when the window is deactivated, so the lookup can run although the
// operator did not move to another field.
bool TfrmEtiquetaProduto::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edCodProduto && event->type() == QEvent::FocusOut) dbui::ExecutarAcao([this] { edCodProdutoExit(); });
  return TfrmModelo::eventFilter(watched, event);
}

// Setting Key to 0 marks the key as used. Enter gives a quick entry loop: the barcode lookup puts
// the focus on the price, Enter there inserts, and Enter in the copies field goes back to the
// barcode.
void TfrmEtiquetaProduto::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    // Key stays as it is here, so the grid or the template list can react to Enter itself.
    if (cxGrid->hasFocus() || lbModelos->hasFocus()) return;
    Key = 0;
    if (edCopias->hasFocus())
      edCodProduto->setFocus();
    else if (edtPreco->hasFocus())
      btInserirClick();
    else
      focusNextChild();
  }
}

// Looks the barcode up in the session company and offers the product's name and sale price. An
// empty or unknown code leaves the name and price already on screen. When several products carry
// the code, the one with the lowest mat_001 is taken.
void TfrmEtiquetaProduto::edCodProdutoExit() {
  const QString codigo = edCodProduto->text().trimmed();
  if (codigo.isEmpty()) return;
  auto q = AbrirConsulta(QStringLiteral("select mat_003, coalesce(mat_008, 0.00) as valor_venda from materiais"
                                        " where mat_004 = :codigo and emp_001 = :emp order by mat_001 limit 1"),
                         {codigo, Projeto.iEmp});
  if (q->IsEmpty()) return;
  lbNomeProduto->setText(q->Fields(0).AsString());
  edtPreco->setValue(q->Fields(1).AsFloat());
  // Puts the operator on the price, which is only a starting value and may be changed before
  // inserting.
  edtPreco->setFocus();
}

void TfrmEtiquetaProduto::btPesquisarProdutoClick() {
  const QString codigo = EscolherCodigoProduto(this);
  if (codigo.isEmpty()) return;
  edCodProduto->setText(codigo);
  // setText causes no focus loss, so the lookup has to be called directly.
  edCodProdutoExit();
}

// Appends to the list and does not look for rows already there: inserting one product twice with 3
// copies gives two rows and, if both stay ticked, six labels.
void TfrmEtiquetaProduto::btInserirClick() {
  const QString codigo = edCodProduto->text().trimmed();
  QString sql = QStringLiteral(
      "select m.mat_001, m.emp_001, m.mat_003 as descricao, m.mat_004 as cod_ref, emp.emp_002 as razaosocial,"
      " emp.emp_003 as fantasia, coalesce(m.mat_008, 0.00) as valor_venda, coalesce(m.valor_tabela2, 0.00) as valor_venda2,"
      " m.discriminacao, m.data_validade, m.data_fabricacao"
      " from materiais m join empresas emp on emp.emp_001 = m.emp_001"
      " where m.emp_001 = :emp");
  // The values are passed without names, so their order has to follow the placeholders in the SQL:
  // the company first, then the barcode if there is one.
  QVariantList valores{Projeto.iEmp};
  if (!codigo.isEmpty()) {
    sql += QStringLiteral(" and m.mat_004 = :cod_ref");
    valores << codigo;
  }
  // Appended last because the barcode condition must come before the "order by".
  sql += QStringLiteral(" and m.sit_001 = 4 order by m.mat_003");
  auto q = AbrirConsulta(sql, valores);

  bool ok = false;
  int copias = edCopias->text().trimmed().toInt(&ok);
  // Text that is no whole number counts as one copy: "12" gives 12, an empty field gives 1.
  if (!ok) copias = 1;
  const double preco = edtPreco->value();
  db::MemTable& t = *CdsProdutos;
  // Keeps the grid from following every appended row, which counts when the whole product list is
  // loaded. EnableControls after the loop ends this.
  t.DisableControls();
  for (q->First(); !q->Eof(); q->Next()) {
    auto de = [&q](const char* c) { return q->FieldByName(QLatin1String(c)).Value(); };
    t.Append();
    t.FieldByName(QStringLiteral("mat_001")).setValue(de("mat_001"));
    t.FieldByName(QStringLiteral("emp_001")).setValue(de("emp_001"));
    // Cut to the field's declared size, as are the other texts below.
    t.FieldByName(QStringLiteral("descricao")).setAsString(de("descricao").toString().left(60));
    t.FieldByName(QStringLiteral("cod_ref")).setAsString(de("cod_ref").toString().left(50));
    t.FieldByName(QStringLiteral("valor_venda")).setAsFloat(preco);
    t.FieldByName(QStringLiteral("valor_venda2")).setValue(de("valor_venda2"));
    t.FieldByName(QStringLiteral("razaosocial")).setAsString(de("razaosocial").toString().left(80));
    t.FieldByName(QStringLiteral("fantasia")).setAsString(de("fantasia").toString().left(80));
    t.FieldByName(QStringLiteral("Copias")).setAsInteger(copias);
    t.FieldByName(QStringLiteral("discriminacao")).setAsString(de("discriminacao").toString().left(100));
    // An invalid QVariant carries a null date over as null, so that btImprimirClick can still tell
    // "no date" from a real one. The manufacturing date is treated alike.
    t.FieldByName(QStringLiteral("data_validade")).setValue(q->FieldByName(QStringLiteral("data_validade")).IsNull()
                                                                ? QVariant()
                                                                : QVariant(q->FieldByName(QStringLiteral("data_validade")).AsDate()));
    t.FieldByName(QStringLiteral("data_fabricacao")).setValue(
        q->FieldByName(QStringLiteral("data_fabricacao")).IsNull()
            ? QVariant()
            : QVariant(q->FieldByName(QStringLiteral("data_fabricacao")).AsDate()));
    t.FieldByName(kMarcado).setAsBoolean(true);
    t.Post();
  }
  t.EnableControls();
  // Works on the whole table, so rows from earlier inserts that the operator had unticked are
  // ticked again.
  MarcarTodos(t, kMarcado, true);
}

// Both tick buttons pass through here, so unticking an empty list brings the same message as
// ticking it.
void TfrmEtiquetaProduto::marcar(bool marcado) {
  if (CdsProdutos->IsEmpty()) recusar(QStringLiteral("Não existem Produtos para Imprimir Etiqueta!"));
  MarcarTodos(*CdsProdutos, kMarcado, marcado);
}

void TfrmEtiquetaProduto::btMarcarClick() { marcar(true); }
void TfrmEtiquetaProduto::btDesmarcarClick() { marcar(false); }
// Removes the rows but leaves the table open, so btInserirClick can append to it right away.
void TfrmEtiquetaProduto::btLimparClick() { CdsProdutos->EmptyDataSet(); }

void TfrmEtiquetaProduto::btEditarClick() {
  // The file may have been deleted or renamed since the list was read; in that case, or with no
  // template chosen, the button does nothing.
  if (NomedoFR3.isEmpty() || !QFileInfo(NomedoFR3).isFile()) return;
  IniciarPrograma(QStringLiteral("xdg-open"), {NomedoFR3});
}

// Returns the current company record as text, keyed by lower-case column name. It uses the main
// menu's own query, reopening it if it is closed, and gives an empty set when there is no company
// row.
DadosEtiqueta TfrmEtiquetaProduto::dadosEmpresa() const {
  db::Query& q = frmmenu().qrEmpresa();
  if (!q.Active()) frmmenu().ReabrirEmpresa();
  DadosEtiqueta d;
  if (q.IsEmpty()) return d;
  for (int i = 0; i < q.FieldCount(); ++i) d.insert(q.Fields(i).FieldName().toLower(), q.Fields(i).AsString());
  return d;
}

// Works in three stages: the ticked rows become label records, the records become name and value
// sets, and these with the template and the company data become the PDF. The refusals for no
// template and for an empty list come before cdsEtiqueta is touched.
void TfrmEtiquetaProduto::btImprimirClick() {
  if (NomedoFR3.isEmpty()) recusar(QStringLiteral("Formato de Etiqueta não selecionado!"));
  // Read again at each print, so changes saved through "Editar" show in the next one.
  ModeloEtiqueta modelo = ModeloEtiqueta::Ler(NomedoFR3);
  db::MemTable& t = *CdsProdutos;
  if (t.IsEmpty()) recusar(QStringLiteral("Não existem Produtos para Imprimir Etiqueta!"));

  // The label records: Copias of each ticked row, in list order.
  db::MemTable& e = *cdsEtiqueta;
  // Labels of the previous print would otherwise come out again.
  e.EmptyDataSet();
  const bool mercado = EmpresaEhMercado();
  for (t.First(); !t.Eof(); t.Next()) {
    if (!t.FieldByName(kMarcado).AsBoolean()) continue;
    auto de = [&t](const char* c) -> db::Field& { return t.FieldByName(QLatin1String(c)); };
    // A product without a barcode gets its internal number: mat_001 57 with an empty cod_ref
    // prints "57".
    const QString codigo = de("cod_ref").AsString().isEmpty() ? de("mat_001").AsString() : de("cod_ref").AsString();
    // Copias 3 gives three equal records; a count below 1 gives none, even for a ticked row.
    for (int i = 0; i < de("Copias").AsInteger(); ++i) {
      e.Append();
      e.FieldByName(QStringLiteral("Codigo")).setAsString(codigo.left(50));
      e.FieldByName(QStringLiteral("Descricao")).setAsString(de("descricao").AsString().left(60));
      e.FieldByName(QStringLiteral("Valor")).setAsString(moeda(de("valor_venda").AsFloat()));
      e.FieldByName(QStringLiteral("Cod_Interno")).setAsString(de("mat_001").AsString().left(20));
      e.FieldByName(QStringLiteral("Empresa")).setAsString(de("fantasia").AsString().left(40));
      e.FieldByName(QStringLiteral("ValorPrazo")).setAsString(moeda(de("valor_venda2").AsFloat()));
      e.FieldByName(QStringLiteral("discriminacao")).setAsString(de("discriminacao").AsString().left(100));
      // For other companies both dates stay null and reach the label as empty text.
      if (mercado) {
        for (const char* c : {"data_validade", "data_fabricacao"})
          if (!de(c).IsNull()) e.FieldByName(QLatin1String(c)).setAsDateTime(QDateTime(de(c).AsDate(), QTime(0, 0)));
      }
      e.Post();
    }
  }
  if (e.IsEmpty()) {
    // The loop left the list at its end; this puts the grid back on the first row before the
    // refusal.
    t.First();
    recusar(QStringLiteral("Não foi selecionado nenhum produto!"));
  }

  QVector<DadosEtiqueta> etiquetas;
  for (e.First(); !e.Eof(); e.Next()) {
    DadosEtiqueta d;
    for (int i = 0; i < e.FieldCount(); ++i) {
      const db::Field& f = e.Fields(i);
      // Keys are lower case, as in dadosEmpresa, so "Cod_Interno" becomes "cod_interno". A null
      // date becomes empty text instead of being formatted.
      d.insert(f.FieldName().toLower(),
               f.DataType() == db::FieldType::DateTime ? (f.IsNull() ? QString() : txt::DateToStr(f.AsDate())) : f.AsString());
    }
    etiquetas << d;
  }
  // The template and the label sets are moved into the print object, so neither local may be used
  // after this line.
  ImpressaoEtiquetas impressao(std::move(modelo), std::move(etiquetas), dadosEmpresa());
  // The PDF has to be written before the preview opens, since the preview is given its path.
  impressao.GerarPdf(ArquivoPdf);
  TfrmVisualizaEtiqueta previa(this, impressao, ArquivoPdf);
  ExibirModal(previa);
  // Only the product entry is cleared. The list and its ticks stay, so the same labels can be
  // printed again with another template.
  edCodProduto->clear();
  lbNomeProduto->clear();
}

void TfrmEtiquetaProduto::btSairClick() { Close(); }
