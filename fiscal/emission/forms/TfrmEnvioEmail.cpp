/*
 * Composes an e-mail with attachments and hands it to EnviarEmail. The in-memory table cdsAnexos
 * is the single source for the attachments: adding and removing change only the table, and a
 * listener rebuilds the tiles from it. Removal works on the table's current record, so a click on
 * a tile first selects its row. Tag carries the outcome: btConfirmaClick sets 1 before closing,
 * btCancelarClick sets 0, and FormCloseQuery reads it to decide whether to ask. The constructor
 * must create the table's fields and the tile layout before it adds the first file.
 */
#include "fiscal/emission/forms/TfrmEnvioEmail.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/Email.h"
#include "shell/Utilidades.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The tile size is fixed, and other measures derive from the width: the scroll area's minimum is 2
// * 122 + 30 = 274 pixels for two tiles side by side, and names are shortened to 122 - 10 = 112
// pixels.
constexpr int kLarguraPainel = 122;
constexpr int kAlturaPainel = 92;

// A sheet with a folded corner and a coloured band naming the kind: drawn in
// code, the installation ships no image files.
QPixmap desenharImagemAnexo(TfrmEnvioEmail::ImagemAnexo imagem) {
  using I = TfrmEnvioEmail::ImagemAnexo;
  // The empty tile has this kind. A null pixmap leaves its picture label blank.
  if (imagem == I::Nenhuma) return QPixmap();
  QColor cor(0x70, 0x70, 0x70);
  QString rotulo;
  switch (imagem) {
    case I::XML: cor = QColor(0x2E, 0x7D, 0x32), rotulo = QStringLiteral("XML"); break;
    case I::ZIP: cor = QColor(0xB2, 0x80, 0x00), rotulo = QStringLiteral("ZIP"); break;
    case I::PDF: cor = QColor(0xC6, 0x28, 0x28), rotulo = QStringLiteral("PDF"); break;
    // Generica keeps the grey and the empty label set above, so its band is drawn without text.
    default: break;
  }
  QPixmap p(40, 48);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QPainterPath folha;
  folha.moveTo(4, 1);
  folha.lineTo(28, 1);
  folha.lineTo(37, 10);
  folha.lineTo(37, 47);
  folha.lineTo(4, 47);
  folha.closeSubpath();
  g.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
  g.setBrush(Qt::white);
  g.drawPath(folha);
  g.drawLine(QPointF(28, 1), QPointF(28, 10));
  g.drawLine(QPointF(28, 10), QPointF(37, 10));
  g.setPen(Qt::NoPen);
  g.setBrush(cor);
  // Drawn after the sheet so that it covers it. The band starts at x 0 while the sheet starts at
  // 4, so it sticks out on the left.
  g.drawRect(QRectF(0, 26, 34, 14));
  if (!rotulo.isEmpty()) {
    QFont f = g.font();
    f.setPixelSize(10);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 26, 34, 14), Qt::AlignCenter, rotulo);
  }
  return p;
}

// The remove picture: a red disc with a white cross.
QPixmap desenharImagemRemover() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0xC6, 0x28, 0x28));
  g.drawEllipse(QRectF(1, 1, 14, 14));
  g.setPen(QPen(Qt::white, 2));
  g.drawLine(QPointF(5, 5), QPointF(11, 11));
  g.drawLine(QPointF(11, 5), QPointF(5, 11));
  return p;
}

// The text after the last separator, trimmed (the whole text when there is none).
QString depoisDoUltimo(const QString& texto, const QStringList& separadores) {
  // Starting at -1 makes the no-separator case work by itself, as mid(0) is the whole text. The
  // largest position wins, so in "C:\notas/a.xml" the slash decides and "a.xml" is left. The + 1
  // supposes separators of one character.
  int pos = -1;
  for (const QString& s : separadores) pos = std::max(pos, static_cast<int>(texto.lastIndexOf(s)));
  return texto.mid(pos + 1).trimmed();
}

// The name as the tile shows it: wrapped at its spaces, a word wider than the
// tile shortened in its middle (the tile's tip has the whole path).
QString nomeNoPainel(const QString& nome, const QFontMetrics& fm) {
  QStringList palavras = nome.split(QLatin1Char(' '));
  // Each word is shortened by itself because the label can break lines only between words; one
  // long word, such as a file name made of an access key, would be cut off at the tile's edge.
  for (QString& p : palavras) p = fm.elidedText(p, Qt::ElideMiddle, kLarguraPainel - 10);
  return palavras.join(QLatin1Char(' '));
}

}  // namespace

// The comparison ignores case, so "xml" and "XML" get the same picture. Anything else, an empty
// extension included, is Generica; Nenhuma is never returned here and stays for the tile without
// an attachment.
TfrmEnvioEmail::ImagemAnexo TfrmEnvioEmail::ImagemDaExtensao(const QString& extensao) {
  const QString e = extensao.toUpper();
  if (e == QLatin1String("XML")) return ImagemAnexo::XML;
  if (e == QLatin1String("ZIP")) return ImagemAnexo::ZIP;
  if (e == QLatin1String("PDF")) return ImagemAnexo::PDF;
  return ImagemAnexo::Generica;
}

// Turns the single path into a list of one or none and leaves all the work to the other
// constructor.
TfrmEnvioEmail::TfrmEnvioEmail(QWidget* sender, const QString& destinatario, const QString& assunto,
                               const QString& mensagem, const QString& anexo, bool habilita_anexo)
    : TfrmEnvioEmail(sender, destinatario, assunto, mensagem,
                     anexo.trimmed().isEmpty() ? QStringList() : QStringList{anexo}, habilita_anexo) {}

TfrmEnvioEmail::TfrmEnvioEmail(QWidget* sender, const QString& destinatario, const QString& assunto,
                               const QString& mensagem, const QStringList& anexos, bool habilita_anexo)
    : TfrmModelo(sender), cdsAnexos(std::make_shared<db::MemTable>()), habilita_anexo(habilita_anexo) {
  setObjectName(QStringLiteral("frmEnvioEmail"));
  setCaption(QStringLiteral("Envio de Email"));
  setTitulo(QStringLiteral("E-mail NFe"));
  resize(640, 560);

  edDestinatario = new QLineEdit(PnlDados);
  edAssunto = new QLineEdit(PnlDados);
  meMensagem = new QPlainTextEdit(PnlDados);
  DBCtrlGrid1 = new QScrollArea(PnlDados);
  DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
  DBCtrlGrid1->setWidgetResizable(true);
  DBCtrlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DBCtrlGrid1->setMinimumWidth(2 * kLarguraPainel + 30);
  grade_ = new QWidget(DBCtrlGrid1);
  auto* externo = new QVBoxLayout(grade_);
  externo->setContentsMargins(2, 2, 2, 2);
  paineisLayout_ = new QGridLayout;
  paineisLayout_->setSpacing(4);
  externo->addLayout(paineisLayout_);
  // The stretch below the grid takes the spare height, which keeps a few tiles at the top instead
  // of spread over the area.
  externo->addStretch(1);
  DBCtrlGrid1->setWidget(grade_);

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 10, 10, 10);
  ColocarComRotulo(g, edDestinatario,
                   QStringLiteral("Email do destinatário (para múltiplos destinatários, separe cada email com vírgula)"),
                   0, 0, 2);
  ColocarComRotulo(g, edAssunto, QStringLiteral("Assunto"), 2, 0, 2);
  ColocarComRotulo(g, meMensagem, QStringLiteral("Mensagem"), 4, 0);
  ColocarComRotulo(g, DBCtrlGrid1, QStringLiteral("Anexos"), 4, 1);
  g->setRowStretch(5, 1);
  g->setColumnStretch(0, 1);

  PopupMenu1 = new QMenu(this);
  Removeranexo1 = PopupMenu1->addAction(QStringLiteral("Remover anexo"));
  connect(Removeranexo1, &QAction::triggered, this, [this] { executar([this] { Removeranexo1Click(); }); });

  btConfirma = adicionarBotao(QStringLiteral("Enviar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btAdicionarAnexo = adicionarBotao(QStringLiteral("Anexar"), [this] { btAdicionarAnexoClick(); });

  edDestinatario->setText(destinatario);
  edAssunto->setText(assunto);
  meMensagem->setPlainText(mensagem);
  btAdicionarAnexo->setEnabled(habilita_anexo);

  // The fields are defined before CreateDataSet and the listener is added after it, so the
  // listener has a complete table to read when the first file is posted.
  cdsAnexos->addField(QStringLiteral("caminho"), db::FieldType::String, 500);
  cdsAnexos->addField(QStringLiteral("nome_arquivo"), db::FieldType::String, 500);
  cdsAnexos->addField(QStringLiteral("extensao"), db::FieldType::String, 10);
  cdsAnexos->CreateDataSet();
  cdsAnexos->FieldByName(QStringLiteral("caminho")).DisplayLabel = QStringLiteral("Caminho do arquivo");
  // The tiles follow the table whenever it rests (after each post and delete).
  ouvinte_ = cdsAnexos->addListener([this](db::DataSet& d, db::DataEvent e, int) {
    // While a row is being filled the table is not in Browse, so a half-written attachment is
    // never drawn. Scrolled is left out because SelecionarAnexo moves the record: the tiles would
    // otherwise be rebuilt in the middle of the click that selected one.
    if (e != db::DataEvent::FieldChanged && e != db::DataEvent::Scrolled && d.State() == db::DataSetState::Browse)
      DBCtrlGrid1PaintPanel();
  });
  for (const QString& a : anexos) AdicionarAnexo(a);
  // Needed when no file was added: nothing was posted then, so the listener may not have run, and
  // the empty tile and the menu state still have to be set.
  DBCtrlGrid1PaintPanel();
}

// The table may outlive the form in whoever shares it: its tiles go with the form.
TfrmEnvioEmail::~TfrmEnvioEmail() { cdsAnexos->removeListener(ouvinte_); }

void TfrmEnvioEmail::FormShow() {
  TfrmModelo::FormShow();
  edDestinatario->setFocus();
}

// Does not look at habilita_anexo, because the constructor adds the caller's files through it as
// well; the restriction for the operator is in btAdicionarAnexoClick. A missing file and a
// repeated path are left out without a message.
void TfrmEnvioEmail::AdicionarAnexo(const QString& caminho) {
  if (!QFileInfo(caminho).isFile()) return;
  if (cdsAnexos->Locate(QStringLiteral("caminho"), caminho)) return;
  const QString nome = depoisDoUltimo(caminho, {QStringLiteral("\\"), QStringLiteral("/")});
  // Taken from the name and not from the path, so a dot in a folder name does not count.
  // "nota.v2.xml" gives "xml"; "LEIAME" has no dot, gives -1 and is stored with an empty
  // extension.
  const int ponto = nome.lastIndexOf(QLatin1Char('.'));
  cdsAnexos->Append();
  cdsAnexos->FieldByName(QStringLiteral("caminho")).setAsString(caminho);
  cdsAnexos->FieldByName(QStringLiteral("nome_arquivo")).setAsString(nome);
  cdsAnexos->FieldByName(QStringLiteral("extensao")).setAsString(ponto < 0 ? QString() : nome.mid(ponto + 1).trimmed());
  cdsAnexos->Post();
}

void TfrmEnvioEmail::btAdicionarAnexoClick() {
  // The button is disabled in this case already; the test covers direct calls, as the method is
  // public.
  if (!habilita_anexo) return;
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Open;
  pedido.caption = QStringLiteral("Anexar");
  pedido.filter = QStringLiteral("Todos os arquivos (*)");
  const QString caminho = ui::dialogs().file(pedido);
  if (!caminho.trimmed().isEmpty()) AdicionarAnexo(caminho);
}

// Tiles count from 0 and records from 1, so tile 2 is record 3. An index outside the table is
// ignored and the current record stays.
void TfrmEnvioEmail::SelecionarAnexo(int indice) {
  if (indice >= 0 && indice < cdsAnexos->RecordCount()) cdsAnexos->setRecNo(indice + 1);
}

// Acts on the current record, so callers select the tile first. The tiles are not touched here:
// the delete notifies the listener, which rebuilds them.
void TfrmEnvioEmail::Removeranexo1Click() {
  if (!habilita_anexo || cdsAnexos->IsEmpty()) return;
  if (!Pergunta(QStringLiteral("Excluir anexo?"))) return;
  cdsAnexos->Delete();
}

void TfrmEnvioEmail::AtualizarMenu() { Removeranexo1->setEnabled(habilita_anexo && !cdsAnexos->IsEmpty()); }

// Throws all tiles away and builds them again from the table, so each tile's number matches its
// row after any insertion or removal. An empty table still gets one tile, without name or remove
// picture.
void TfrmEnvioEmail::DBCtrlGrid1PaintPanel() {
  QGridLayout* tiles = paineisLayout_;
  for (PainelAnexo& p : paineis_) {
    // Taken out of the layout and hidden at once, because the deletion happens later and the old
    // tile would otherwise stay visible under the new one.
    tiles->removeWidget(p.painel);
    p.painel->hide();
    p.painel->deleteLater();  // its own click may be running
  }
  paineis_.clear();
  const int linhas = std::max(1, cdsAnexos->RecordCount());
  for (int i = 0; i < linhas; ++i) {
    PainelAnexo p;
    p.painel = new QFrame(grade_);
    p.painel->setFixedSize(kLarguraPainel, kAlturaPainel);
    p.painel->setFrameShape(QFrame::StyledPanel);
    p.painel->setContextMenuPolicy(Qt::CustomContextMenu);
    p.imgTipo = new QLabel(p.painel);
    p.imgTipo->setAlignment(Qt::AlignCenter);
    p.lbNome = new QLabel(p.painel);
    p.lbNome->setAlignment(Qt::AlignCenter);
    p.lbNome->setWordWrap(true);
    p.imgRemover = new TImagemFechar(p.painel);
    p.imgRemover->setObjectName(QStringLiteral("imgRemover"));
    p.imgRemover->setPixmap(desenharImagemRemover());
    auto* v = new QVBoxLayout(p.painel);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(1);
    auto* topo = new QHBoxLayout;
    topo->addStretch();
    topo->addWidget(p.imgTipo);
    topo->addStretch();
    topo->addWidget(p.imgRemover, 0, Qt::AlignTop);
    v->addLayout(topo);
    v->addWidget(p.lbNome, 1);
    // The empty tile gets no connections, so neither its remove picture nor a right click can
    // reach a record that does not exist.
    if (cdsAnexos->IsEmpty()) {
      p.imgRemover->hide();
    } else {
      // Rows are read by index instead of stepping through the table, so drawing does not move the
      // current record that a removal depends on.
      const QVariant extensao = cdsAnexos->valueAt(i, cdsAnexos->FieldByName(QStringLiteral("extensao")).Index());
      p.imagem = ImagemDaExtensao(extensao.toString());
      p.lbNome->setText(
          nomeNoPainel(cdsAnexos->valueAt(i, cdsAnexos->FieldByName(QStringLiteral("nome_arquivo")).Index()).toString(),
                       p.lbNome->fontMetrics()));
      p.lbNome->setToolTip(cdsAnexos->valueAt(i, cdsAnexos->FieldByName(QStringLiteral("caminho")).Index()).toString());
      // The remove picture only where removing is allowed.
      p.imgRemover->setVisible(habilita_anexo);
      // The captured index stays right because a change in the rows replaces the tiles and their
      // connections. The selection has to come before the removal, which would otherwise hit
      // whichever record was current.
      connect(p.imgRemover, &TImagemFechar::clicked, this, [this, i] {
        executar([this, i] {
          SelecionarAnexo(i);
          imgRemoverClick();
        });
      });
      // Selects before the menu opens, since "Remover anexo" only knows the current record. The
      // position arrives relative to the tile, so the tile itself is captured to convert it to
      // screen coordinates.
      connect(p.painel, &QWidget::customContextMenuRequested, this, [this, i, w = p.painel](const QPoint& pos) {
        SelecionarAnexo(i);
        PopupMenu1->popup(w->mapToGlobal(pos));
      });
    }
    p.imgTipo->setPixmap(desenharImagemAnexo(p.imagem));
    // Two columns filled row by row: the third attachment (i = 2) goes to row 1, column 0.
    tiles->addWidget(p.painel, i / 2, i % 2, Qt::AlignLeft | Qt::AlignTop);
    paineis_.append(p);
  }
  AtualizarMenu();
}

// Only the recipient is required; subject, message and attachments may be empty. The paths are
// collected in the table's order, which is also the order of the tiles.
void TfrmEnvioEmail::btConfirmaClick() {
  const QString destinatario = edDestinatario->text().trimmed();
  if (destinatario.isEmpty()) {
    ui::Mensagem(QStringLiteral("Informe o destinatário!"), QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning,
                 ui::Ok);
    edDestinatario->setFocus();
    return;
  }
  QStringList caminhos;
  const int campo = cdsAnexos->FieldByName(QStringLiteral("caminho")).Index();
  for (int i = 0; i < cdsAnexos->RecordCount(); ++i) caminhos << cdsAnexos->valueAt(i, campo).toString();
  // EnviarEmail shows its own failure; the form is done with either way.
  EnviarEmail(destinatario, edAssunto->text().trimmed(), meMensagem->toPlainText(), caminhos);
  // Set before Close so that FormCloseQuery, if it is asked, answers true without the question.
  Tag = 1;
  Close();
}

// Spaces alone count as nothing typed. Text the caller passed to the constructor counts like typed
// text, while attachments are not considered, so a form with files but three blank fields closes
// without asking.
bool TfrmEnvioEmail::FormCloseQuery() {
  if (TextoVazio(edDestinatario->text()) && TextoVazio(edAssunto->text()) && TextoVazio(meMensagem->toPlainText()))
    return true;
  if (Tag == 1) return true;
  return ui::Mensagem(QStringLiteral("Deseja sair sem enviar?"), QStringLiteral("Atenção"), ui::Ok | ui::Cancel,
                      ui::Icon::Question, ui::Ok) == ui::Ok;
}

void TfrmEnvioEmail::Fechar() {
  if (FormCloseQuery()) Close();
}

void TfrmEnvioEmail::btCancelarClick() {
  // Clears the outcome first, so that cancelling goes through the question whenever there is text.
  Tag = 0;
  Fechar();
}

void TfrmEnvioEmail::cxImage1Click() { Fechar(); }
