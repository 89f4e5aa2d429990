/*
 * Previews a report as page images with zoom and search, and prints it or exports it to PDF or a
 * spreadsheet. Data runs from relatorio_ through montarPaginas, which lays it out into montagem_,
 * to desenharPaginas, which renders imagens_ and shows them in rotulos_. A page set-up change
 * needs the whole path, a zoom change only the drawing. The search keeps its hits in ocorrencias_
 * and the current one in atual_, which is -1 when there is none; the mark is painted on a copy of
 * the page. The outputs work from relatorio_, so zoom and mark do not reach them.
 */
#include "reports/forms/TfrmVisualizaRelatorio.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/MemTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmConfiguraPagina.h"
#include "shell/Planilha.h"
#include "shell/forms/FormFactory.h"

namespace {
// Pixels per inch at 100 % zoom; at 150 % the pages are rendered at 144.
constexpr double kDpiTela = 96.0;
// A point is 1/72 inch, about 0.353 mm.
constexpr double kMmPorPonto = 25.4 / 72.0;
// Alpha 110 of 255 keeps the text readable under the mark.
const QColor kMarca(255, 214, 0, 110);
}  // namespace

// Percentages in ascending order: the first and last are the zoom limits, and the plus and minus
// buttons rely on the order to find the nearest step.
const QVector<int>& TfrmVisualizaRelatorio::PassosZoom() {
  static const QVector<int> passos{25, 50, 75, 100, 125, 150, 200, 300, 400};
  return passos;
}

TfrmVisualizaRelatorio::TfrmVisualizaRelatorio(QWidget* owner, rel::Relatorio relatorio, const QString& fila)
    : TfrmModelo(owner), relatorio_(std::move(relatorio)), fila_(fila) {
  setCaption(QStringLiteral("Visualização do relatório"));
  // The parameter has already been moved into relatorio_, so from here on only the member holds
  // the report.
  setTitulo(relatorio_.titulo);

  // The bar over the pages: zoom and search.
  auto* barra = new QHBoxLayout;
  btZoomMenos = new QPushButton(QStringLiteral("-"), PnlDados);
  btZoomMenos->setObjectName(QStringLiteral("btZoomMenos"));
  btZoomMenos->setToolTip(QStringLiteral("Diminuir"));
  cbZoom = new QComboBox(PnlDados);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  cbZoom->addItem(QStringLiteral("Largura da página"));
  cbZoom->addItem(QStringLiteral("Página inteira"));
  // The percentage is kept as item data, which DefinirZoom looks up. The two fit entries before
  // the steps carry none and are known by their positions 0 and 1.
  for (int p : PassosZoom()) cbZoom->addItem(QStringLiteral("%1%").arg(p), p);
  btZoomMais = new QPushButton(QStringLiteral("+"), PnlDados);
  btZoomMais->setObjectName(QStringLiteral("btZoomMais"));
  btZoomMais->setToolTip(QStringLiteral("Aumentar"));
  for (QPushButton* b : {btZoomMenos, btZoomMais}) b->setFixedWidth(32);
  edBusca = new QLineEdit(PnlDados);
  edBusca->setObjectName(QStringLiteral("edBusca"));
  edBusca->setPlaceholderText(QStringLiteral("Localizar"));
  edBusca->setMaximumWidth(220);
  btBuscaAnterior = new QPushButton(QStringLiteral("Anterior"), PnlDados);
  btBuscaProxima = new QPushButton(QStringLiteral("Próxima"), PnlDados);
  lbBusca = new QLabel(PnlDados);
  lbBusca->setObjectName(QStringLiteral("lbBusca"));
  barra->addWidget(btZoomMenos);
  barra->addWidget(cbZoom);
  barra->addWidget(btZoomMais);
  barra->addSpacing(16);
  barra->addWidget(new QLabel(QStringLiteral("Localizar:"), PnlDados));
  barra->addWidget(edBusca);
  barra->addWidget(btBuscaAnterior);
  barra->addWidget(btBuscaProxima);
  barra->addWidget(lbBusca);
  barra->addStretch(1);

  sbPaginas = new QScrollArea(PnlDados);
  sbPaginas->setObjectName(QStringLiteral("sbPaginas"));
  sbPaginas->setWidgetResizable(true);
  conteudo_ = new QWidget;
  auto* paginas = new QVBoxLayout(conteudo_);
  paginas->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  sbPaginas->setWidget(conteudo_);
  auto* ly = new QVBoxLayout(PnlDados);
  ly->setContentsMargins(0, 0, 0, 0);
  ly->addLayout(barra);
  ly->addWidget(sbPaginas, 1);

  btFechar = adicionarBotao(QStringLiteral("Fechar"), [this] { btFecharClick(); });
  btExcel = adicionarBotao(QStringLiteral("Excel"), [this] { btExcelClick(); });
  btPdf = adicionarBotao(QStringLiteral("PDF"), [this] { btPdfClick(); });
  // The export needs a table block, so the button stays disabled for a report without one.
  btExcel->setEnabled(relatorio_.primeiro<rel::BlocoTabela>() != nullptr);
  btConfigurarPagina = adicionarBotao(QStringLiteral("Configurar Página"), [this] { btConfigurarPaginaClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });

  // A local of the constructor, so the slots capture it by value; a reference would dangle once
  // construction ends.
  auto acao = [](std::function<void()> f) { dbui::ExecutarAcao(f); };
  connect(btZoomMenos, &QPushButton::clicked, this, [this, acao] { acao([this] { btZoomMenosClick(); }); });
  connect(btZoomMais, &QPushButton::clicked, this, [this, acao] { acao([this] { btZoomMaisClick(); }); });
  // activated fires only for a choice made by the user, so the setCurrentIndex calls in the zoom
  // methods do not come back here. An item with data 150 gives a zoom of 1.5.
  connect(cbZoom, &QComboBox::activated, this, [this, acao](int i) {
    acao([this, i] {
      if (i == 0) AjustarLargura();
      else if (i == 1) AjustarPagina();
      else DefinirZoom(cbZoom->itemData(i).toInt() / 100.0);
    });
  });
  connect(edBusca, &QLineEdit::returnPressed, this, [this, acao] {
    acao([this] {
      // Enter on the text already searched steps to the next hit; other text, or a search without
      // hits, searches again.
      if (edBusca->text() == textoBuscado_ && !ocorrencias_.isEmpty()) btBuscaProximaClick();
      else Buscar(edBusca->text());
    });
  });
  connect(btBuscaProxima, &QPushButton::clicked, this, [this, acao] { acao([this] { btBuscaProximaClick(); }); });
  connect(btBuscaAnterior, &QPushButton::clicked, this, [this, acao] { acao([this] { btBuscaAnteriorClick(); }); });

  // Fits a 1366 x 768 screen; the pages scroll.
  resize(900, 700);
  // Needs conteudo_ and its layout in place, because drawing adds the page labels to them.
  montarPaginas();
  cbZoom->setCurrentIndex(cbZoom->findData(100));
}

// ----- pages

void TfrmVisualizaRelatorio::montarPaginas() {
  // Must run again after any change to the paper or margin, since the hits' pages and areas refer
  // to this layout.
  montagem_ = rel::Montar(relatorio_);
  desenharPaginas();
  // A new layout moves the text: the search starts again.
  if (!textoBuscado_.isEmpty()) Buscar(textoBuscado_);
}

void TfrmVisualizaRelatorio::desenharPaginas() {
  imagens_ = rel::RenderizarPaginas(relatorio_, montagem_, kDpiTela * zoom_);
  // Labels are reused and only the difference in page count is deleted or added, so afterwards a
  // page number indexes both imagens_ and rotulos_. The cast holds because the constructor gives
  // conteudo_ a QVBoxLayout.
  auto* coluna = static_cast<QVBoxLayout*>(conteudo_->layout());
  while (rotulos_.size() > imagens_.size()) delete rotulos_.takeLast();
  while (rotulos_.size() < imagens_.size()) {
    auto* l = new QLabel(conteudo_);
    l->setFrameShape(QFrame::Box);
    coluna->addWidget(l);
    rotulos_.push_back(l);
  }
  for (int i = 0; i < imagens_.size(); ++i) mostrarPagina(i);
}

// Pixels per layout unit. rel::kPonto units make one point, which is 96 / 72 = 1.33 pixels at 100
// %.
double TfrmVisualizaRelatorio::escalaPagina() const { return kDpiTela * zoom_ / (72.0 * rel::kPonto); }

QImage TfrmVisualizaRelatorio::ImagemPagina(int pagina) const {
  if (pagina < 0 || pagina >= imagens_.size()) return {};
  // The image is implicitly shared and detaches when painted on, so the page in imagens_ stays
  // unmarked and the mark can move without a new rendering.
  QImage img = imagens_[pagina];
  if (atual_ >= 0 && ocorrencias_[atual_].pagina == pagina) {
    const double e = escalaPagina();
    const QRectF a = ocorrencias_[atual_].area;
    QPainter p(&img);
    p.fillRect(QRectF(a.x() * e, a.y() * e, a.width() * e, a.height() * e).adjusted(-2, -1, 2, 1), kMarca);
  }
  return img;
}

void TfrmVisualizaRelatorio::mostrarPagina(int pagina) {
  // After a new layout with fewer pages, Buscar may still ask for the page of the old hit, which
  // no longer has a label.
  if (pagina < 0 || pagina >= rotulos_.size()) return;
  rotulos_[pagina]->setPixmap(QPixmap::fromImage(ImagemPagina(pagina)));
}

// ----- zoom

void TfrmVisualizaRelatorio::DefinirZoom(double escala) {
  const double minimo = PassosZoom().front() / 100.0, maximo = PassosZoom().back() / 100.0;
  // Keeps the zoom between 0.25 and 4, also for the computed fits.
  zoom_ = std::clamp(escala, minimo, maximo);
  const int passo = cbZoom->findData(qRound(zoom_ * 100));
  // The box changes only when the zoom is exactly a step. A fit of 100.4 % rounds to 100 but is
  // not equal to it, so the box keeps its entry.
  if (passo >= 0 && qFuzzyCompare(zoom_ * 100, static_cast<double>(qRound(zoom_ * 100)))) cbZoom->setCurrentIndex(passo);
  desenharPaginas();
  // The hit has moved with the new scale, so it is scrolled into view again.
  if (atual_ >= 0) irPara(atual_);
}

void TfrmVisualizaRelatorio::btZoomMaisClick() {
  // Takes the first step above the current zoom: from a fitted 110 % it goes to 125. At 400 no
  // step is larger and nothing happens.
  for (int p : PassosZoom())
    if (p > qRound(zoom_ * 100)) {
      DefinirZoom(p / 100.0);
      return;
    }
}

void TfrmVisualizaRelatorio::btZoomMenosClick() {
  const QVector<int>& passos = PassosZoom();
  // Walks the steps from the largest down, so 110 % goes to 100. At 25 nothing happens.
  for (auto i = passos.crbegin(); i != passos.crend(); ++i)
    if (*i < qRound(zoom_ * 100)) {
      DefinirZoom(*i / 100.0);
      return;
    }
}

QSize TfrmVisualizaRelatorio::areaVisivel() const {
  // Before the form is shown the view has no size of its own yet: the
  // form's, less its bars.
  const QSize v = sbPaginas->viewport()->size();
  // A viewport of 100 pixels or less in either direction counts as not laid out. A 900 x 700 form
  // then gives 860 x 530, before the margins below are taken off.
  const QSize area = v.width() > 100 && v.height() > 100 ? v : QSize(width() - 40, height() - 170);
  // Room for the page's frame and the scroll bar.
  return area - QSize(24 + sbPaginas->verticalScrollBar()->sizeHint().width(), 24);
}

void TfrmVisualizaRelatorio::AjustarLargura() {
  // Page width in pixels at 100 %. A page 595 points wide takes about 793, so a visible width of
  // 595 gives a zoom of 0.75.
  const double larguraTela = montagem_.largura / rel::kPonto / 72.0 * kDpiTela;
  DefinirZoom(areaVisivel().width() / larguraTela);
  // Set after DefinirZoom, which would otherwise leave a step such as 100 % selected when the fit
  // lands exactly on it.
  cbZoom->setCurrentIndex(0);
}

void TfrmVisualizaRelatorio::AjustarPagina() {
  const double larguraTela = montagem_.largura / rel::kPonto / 72.0 * kDpiTela;
  const double alturaTela = montagem_.altura / rel::kPonto / 72.0 * kDpiTela;
  const QSize area = areaVisivel();
  // The smaller ratio lets both sides fit: 0.9 by width and 0.5 by height gives 0.5.
  DefinirZoom(std::min(area.width() / larguraTela, area.height() / alturaTela));
  cbZoom->setCurrentIndex(1);
}

// ----- search

void TfrmVisualizaRelatorio::Buscar(const QString& texto) {
  // Read before the hits are replaced, because atual_ indexes the old list.
  const int antes = atual_ >= 0 ? ocorrencias_[atual_].pagina : -1;
  textoBuscado_ = texto.trimmed();
  ocorrencias_ = rel::BuscarNoRelatorio(relatorio_, montagem_, textoBuscado_);
  // Cleared before the old page is redrawn, so that it comes out without the mark.
  atual_ = -1;
  if (antes >= 0) mostrarPagina(antes);
  if (ocorrencias_.isEmpty()) {
    lbBusca->setText(textoBuscado_.isEmpty() ? QString() : QStringLiteral("Texto não encontrado."));
    return;
  }
  irPara(0);
}

void TfrmVisualizaRelatorio::irPara(int ocorrencia) {
  // The argument must be a valid index into ocorrencias_. The old page is redrawn only after
  // atual_ has changed, which removes its mark when the new hit is on another page.
  const int antes = atual_ >= 0 && atual_ < ocorrencias_.size() ? ocorrencias_[atual_].pagina : -1;
  atual_ = ocorrencia;
  if (antes >= 0) mostrarPagina(antes);
  const rel::Ocorrencia& o = ocorrencias_[atual_];
  mostrarPagina(o.pagina);
  lbBusca->setText(QStringLiteral("%1 de %2").arg(atual_ + 1).arg(ocorrencias_.size()));
  // The place in view.
  conteudo_->adjustSize();
  // The layout was just brought up to date, so the label positions are current. The centre of the
  // hit is scaled to pixels and offset by the label's position and frame, giving a point in
  // conteudo_ for ensureVisible.
  const double e = escalaPagina();
  const QLabel* l = rotulos_[o.pagina];
  const QPoint centro = l->pos() + l->contentsRect().topLeft() + QPointF(o.area.center().x() * e, o.area.center().y() * e).toPoint();
  sbPaginas->ensureVisible(centro.x(), centro.y(), 40, 60);
}

void TfrmVisualizaRelatorio::btBuscaProximaClick() {
  // An edited text starts a new search at its first hit instead of stepping through the old ones.
  if (edBusca->text().trimmed() != textoBuscado_) {
    Buscar(edBusca->text());
    return;
  }
  if (ocorrencias_.isEmpty()) return;
  // Wraps round: with three hits, index 2 is followed by 0.
  irPara((atual_ + 1) % static_cast<int>(ocorrencias_.size()));
}

void TfrmVisualizaRelatorio::btBuscaAnteriorClick() {
  if (edBusca->text().trimmed() != textoBuscado_) {
    Buscar(edBusca->text());
    return;
  }
  if (ocorrencias_.isEmpty()) return;
  const int n = static_cast<int>(ocorrencias_.size());
  // Adding n keeps the remainder from going negative: with three hits, index 0 goes to (0 - 1 + 3)
  // % 3 = 2.
  irPara((atual_ - 1 + n) % n);
}

// ----- page set-up

bool TfrmVisualizaRelatorio::Paisagem() const { return relatorio_.larguraPagina > relatorio_.alturaPagina && relatorio_.alturaPagina > 0; }

// The inverse of the conversion in AplicarPagina; 10 mm is about 28.35 points, times rel::kPonto.
double TfrmVisualizaRelatorio::MargemMm() const { return relatorio_.estilo.margem / rel::kPonto * kMmPorPonto; }

void TfrmVisualizaRelatorio::btConfigurarPaginaClick() {
  TfrmConfiguraPagina f(this, Paisagem(), MargemMm(), relatorio_.bobina);
  ExibirModal(f);
  // The form is still alive after closing, so its values can be read; without a Tag of 1 the
  // layout stays as it was.
  if (f.Tag == 1) AplicarPagina(f.Paisagem(), f.MargemMm());
}

void TfrmVisualizaRelatorio::AplicarPagina(bool paisagem, double margemMm) {
  // With bobina set, the paper size stays and only the margin changes. Otherwise the page becomes
  // A4, with its sides swapped for landscape.
  if (!relatorio_.bobina) {
    relatorio_.larguraPagina = paisagem ? rel::kAlturaA4 : rel::kLarguraA4;
    relatorio_.alturaPagina = paisagem ? rel::kLarguraA4 : rel::kAlturaA4;
  }
  relatorio_.estilo.margem = margemMm / kMmPorPonto * rel::kPonto;
  montarPaginas();
}

// ----- outputs

void TfrmVisualizaRelatorio::btImprimirClick() {
  ui::PrintSetupRequest pedido;
  pedido.caption = relatorio_.titulo;
  pedido.printer = fila_;
  pedido.copies = 1;
  pedido.pageCount = quantidadePaginas();
  if (!ui::dialogs().printSetup(pedido)) return;
  // The printer and copies are read back from the request. Each copy is a separate print, and a
  // count of 0 still prints one.
  for (int i = 0; i < std::max(1, pedido.copies); ++i) rel::Imprimir(relatorio_, pedido.printer);
}

void TfrmVisualizaRelatorio::btFecharClick() { Close(); }

void TfrmVisualizaRelatorio::btPdfClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Save;
  pedido.caption = QStringLiteral("Salvar PDF");
  pedido.filter = QStringLiteral("Arquivo PDF (*.pdf)");
  pedido.defaultSuffix = QStringLiteral("pdf");
  QString arquivo = ui::dialogs().file(pedido);
  // An empty name means no file was chosen.
  if (arquivo.isEmpty()) return;
  // "vendas" becomes "vendas.pdf", while "VENDAS.PDF" is kept.
  if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".pdf");
  rel::ExportarPdf(relatorio_, arquivo);
}

void TfrmVisualizaRelatorio::btExcelClick() {
  const auto* tabela = relatorio_.primeiro<rel::BlocoTabela>();
  // Guards a direct call, since the disabled button covers only clicks.
  if (!tabela) return;
  auto dados = rel::DadosDaTabela(*tabela);
  ExportarDataSetXLSX(*dados, false);
}
