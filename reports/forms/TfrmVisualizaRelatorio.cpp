#include "reports/forms/TfrmVisualizaRelatorio.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "reports/Saida.h"

TfrmVisualizaRelatorio::TfrmVisualizaRelatorio(QWidget* owner, rel::Relatorio relatorio, const QString& fila)
    : TfrmModelo(owner), relatorio_(std::move(relatorio)), fila_(fila) {
  setCaption(QStringLiteral("Visualização do relatório"));
  setTitulo(relatorio_.titulo);
  sbPaginas = new QScrollArea(PnlDados);
  sbPaginas->setObjectName(QStringLiteral("sbPaginas"));
  sbPaginas->setWidgetResizable(true);
  auto* conteudo = new QWidget;
  auto* paginas = new QVBoxLayout(conteudo);
  paginas->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  for (const QImage& img : rel::RenderizarPaginas(relatorio_, 96)) {
    auto* l = new QLabel(conteudo);
    l->setPixmap(QPixmap::fromImage(img));
    l->setFrameShape(QFrame::Box);
    paginas->addWidget(l);
    ++paginas_;
  }
  sbPaginas->setWidget(conteudo);
  auto* ly = new QVBoxLayout(PnlDados);
  ly->setContentsMargins(0, 0, 0, 0);
  ly->addWidget(sbPaginas);
  btFechar = adicionarBotao(QStringLiteral("Fechar"), [this] { btFecharClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  resize(900, 700);
}

void TfrmVisualizaRelatorio::btImprimirClick() { rel::Imprimir(relatorio_, fila_); }

void TfrmVisualizaRelatorio::btFecharClick() { Close(); }
