/*
 * Draws each label page as a framed picture inside a scroll area and offers buttons to print, to
 * open the PDF and to close. The constructor takes over the ImpressaoEtiquetas and the file name.
 * The pictures and btImprimirClick work from that same object, while btAbrirPdfClick only hands
 * the file name to an external program.
 */
#include "catalog/TfrmVisualizaEtiqueta.h"

#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

TfrmVisualizaEtiqueta::TfrmVisualizaEtiqueta(QWidget* owner, ImpressaoEtiquetas impressao, QString arquivoPdf)
    : TfrmModelo(owner), impressao_(std::move(impressao)), arquivoPdf_(std::move(arquivoPdf)) {
  setCaption(QStringLiteral("Visualizar Etiquetas"));
  resize(820, 680);
  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(6, 6, 6, 6);
  // Must read the member: the constructor's parameter was already moved from in the initializer
  // list.
  lbPaginas = new QLabel(QStringLiteral("%1 página(s)").arg(impressao_.Paginas()), PnlDados);
  raiz->addWidget(lbPaginas);
  sbPaginas = new QScrollArea(PnlDados);
  sbPaginas->setWidgetResizable(true);
  auto* paginas = new QWidget();
  auto* coluna = new QVBoxLayout(paginas);
  coluna->setSpacing(12);
  for (int i = 0; i < impressao_.Paginas(); ++i) {
    auto* pagina = new QLabel(paginas);
    pagina->setPixmap(QPixmap::fromImage(impressao_.Pagina(i, 96)));
    pagina->setFrameShape(QFrame::Box);
    coluna->addWidget(pagina, 0, Qt::AlignHCenter);
  }
  coluna->addStretch(1);
  // Handed over only once its layout is filled; the scroll area then owns the widget and the page
  // labels in it.
  sbPaginas->setWidget(paginas);
  raiz->addWidget(sbPaginas, 1);
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btAbrirPdf = adicionarBotao(QStringLiteral("Abrir PDF"), [this] { btAbrirPdfClick(); });
  btFechar = adicionarBotao(QStringLiteral("Fechar"), [this] { btFecharClick(); });
}

void TfrmVisualizaEtiqueta::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}

void TfrmVisualizaEtiqueta::btImprimirClick() {
  QPrinter impressora(QPrinter::HighResolution);
  impressora.setDocName(QStringLiteral("Etiquetas"));
  QPrintDialog dialogo(&impressora, this);
  // Cancelling leaves here with nothing printed; otherwise impressora carries the choices made in
  // the dialog.
  if (ExibirModal(dialogo) != QDialog::Accepted) return;
  impressao_.Imprimir(impressora);
}

void TfrmVisualizaEtiqueta::btAbrirPdfClick() { IniciarPrograma(QStringLiteral("xdg-open"), {arquivoPdf_}); }

void TfrmVisualizaEtiqueta::btFecharClick() { Close(); }
