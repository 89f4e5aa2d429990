#include "reports/forms/TfrmVisualizaRelatorio.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/db/MemTable.h"
#include "platform/ui/Dialogs.h"
#include "reports/Saida.h"
#include "shell/Planilha.h"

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
  btExcel = adicionarBotao(QStringLiteral("Excel"), [this] { btExcelClick(); });
  btPdf = adicionarBotao(QStringLiteral("PDF"), [this] { btPdfClick(); });
  btExcel->setEnabled(relatorio_.primeiro<rel::BlocoTabela>() != nullptr);
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  resize(900, 700);
}

void TfrmVisualizaRelatorio::btImprimirClick() { rel::Imprimir(relatorio_, fila_); }

void TfrmVisualizaRelatorio::btFecharClick() { Close(); }

void TfrmVisualizaRelatorio::btPdfClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Save;
  pedido.caption = QStringLiteral("Salvar PDF");
  pedido.filter = QStringLiteral("Arquivo PDF (*.pdf)");
  pedido.defaultSuffix = QStringLiteral("pdf");
  QString arquivo = ui::dialogs().file(pedido);
  if (arquivo.isEmpty()) return;
  if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".pdf");
  rel::ExportarPdf(relatorio_, arquivo);
}

void TfrmVisualizaRelatorio::btExcelClick() {
  const auto* tabela = relatorio_.primeiro<rel::BlocoTabela>();
  if (!tabela) return;
  auto dados = rel::DadosDaTabela(*tabela);
  ExportarDataSetXLSX(*dados, false);
}
