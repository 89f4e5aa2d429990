#include "reports/Saida.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>

#include "platform/db/MemTable.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "shell/Planilha.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

namespace rel {

namespace {

// Draws every page on a paged device whose resolution is `dpi`.
void desenhar(const Relatorio& r, const Montagem& m, QPainter& p, double dpi, const std::function<bool()>& novaPagina) {
  const double escala = dpi / (72.0 * kPonto);
  for (int i = 0; i < m.paginas.size(); ++i) {
    if (i > 0 && !novaPagina()) throw std::runtime_error("nova página recusada");
    p.resetTransform();
    p.scale(escala, escala);
    DesenharPagina(p, r, m, i);
  }
}

void prepararPagina(QPagedPaintDevice& device, const Montagem& m) {
  const bool a4 = qFuzzyCompare(m.largura, kLarguraA4) && qFuzzyCompare(m.altura, kAlturaA4);
  const bool paisagem = qFuzzyCompare(m.largura, kAlturaA4) && qFuzzyCompare(m.altura, kLarguraA4);
  const QPageSize tamanho = a4 || paisagem ? QPageSize(QPageSize::A4)
                                           : QPageSize(QSizeF(m.largura / kPonto, m.altura / kPonto), QPageSize::Point,
                                                       QString(), QPageSize::ExactMatch);
  device.setPageLayout(QPageLayout(tamanho, paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
}

void escreverPdf(const Relatorio& r, QIODevice& saida) {
  QPdfWriter w(&saida);
  w.setTitle(r.titulo);
  w.setCreator(QStringLiteral("Kestrova"));
  w.setResolution(300);
  const Montagem m = Montar(r);
  prepararPagina(w, m);
  QPainter p;
  if (!p.begin(&w)) throw std::runtime_error("QPdfWriter");
  desenhar(r, m, p, w.resolution(), [&] { return w.newPage(); });
  p.end();
}

void imprimirNaFila(const Relatorio& r, const QString& fila) {
  QPrinter printer(QPrinter::HighResolution);
  if (!fila.isEmpty()) printer.setPrinterName(fila);
  if (!printer.isValid() || (!fila.isEmpty() && printer.printerName() != fila))
    throw std::runtime_error(QStringLiteral("Impressora não encontrada: %1").arg(fila).toStdString());
  printer.setDocName(r.titulo);
  const Montagem m = Montar(r);
  prepararPagina(printer, m);
  printer.setFullPage(true);
  QPainter p;
  if (!p.begin(&printer))
    throw std::runtime_error(QStringLiteral("Impressora não encontrada: %1").arg(fila).toStdString());
  desenhar(r, m, p, printer.resolution(), [&] { return printer.newPage(); });
  p.end();
}

Impressao& impressaoAtual() {
  static Impressao i;
  return i;
}

}  // namespace

Relatorio RelatorioLista(const QString& titulo, const QStringList& cabecalho, const QVector<Coluna>& colunas,
                         db::DataSet& dados, const QString& campoGrupo, const QString& tituloGrupo) {
  Relatorio r(titulo);
  r.cabecalho = cabecalho;
  auto& t = r.adicionar<BlocoTabela>();
  t.colunas = colunas;
  t.campoGrupo = campoGrupo;
  t.tituloGrupo = tituloGrupo;
  t.carregar(dados);
  return r;
}

void GerarPdf(const Relatorio& relatorio, const QString& arquivo) {
  const QByteArray pdf = PdfDoRelatorio(relatorio);
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pdf) != pdf.size())
    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo).toStdString());
}

void ExportarPdf(const Relatorio& relatorio, const QString& arquivo) {
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  GerarPdf(relatorio, arquivo);
}

QByteArray PdfDoRelatorio(const Relatorio& relatorio) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  escreverPdf(relatorio, buffer);
  return bytes;
}

std::shared_ptr<db::MemTable> DadosDaTabela(const BlocoTabela& tabela) {
  auto t = std::make_shared<db::MemTable>();
  auto tipo = [](Formato f) {
    switch (f) {
      case Formato::Moeda:
      case Formato::Reais:
      case Formato::ReaisSemMilhar:
      case Formato::Decimal3: return db::FieldType::Float;
      case Formato::Inteiro: return db::FieldType::LargeInt;
      case Formato::Data: return db::FieldType::Date;
      case Formato::DataHora: return db::FieldType::DateTime;
      case Formato::Hora: return db::FieldType::Time;
      case Formato::Texto: break;
    }
    return db::FieldType::String;
  };
  QStringList nomes;
  for (int i = 0; i < tabela.colunas.size(); ++i) {
    const Coluna& c = tabela.colunas[i];
    QString nome = c.campo.isEmpty() ? QStringLiteral("coluna%1").arg(i + 1) : c.campo;
    if (nomes.contains(nome, Qt::CaseInsensitive)) nome += QStringLiteral("_%1").arg(i + 1);
    nomes << nome;
    t->addField(nome, tipo(c.formato));
  }
  t->CreateDataSet();
  for (int i = 0; i < tabela.colunas.size(); ++i) {
    db::Field& f = t->FieldByName(nomes[i]);
    f.DisplayLabel = tabela.colunas[i].titulo;
    if (tabela.colunas[i].formato == Formato::Moeda) f.DisplayFormat = QStringLiteral("#,##0.00");
    if (tabela.colunas[i].formato == Formato::Decimal3) f.DisplayFormat = QStringLiteral("#,##0.000");
  }
  for (int l = 0; l < tabela.quantidadeLinhas(); ++l) {
    t->Append();
    const QVector<QVariant>& v = tabela.valores(l);
    for (int i = 0; i < nomes.size() && i < v.size(); ++i)
      if (v[i].isValid() && !v[i].isNull()) t->FieldByName(nomes[i]).setValue(v[i]);
    t->Post();
  }
  t->First();
  return t;
}

bool GravarXlsx(const Relatorio& relatorio, const QString& arquivo) {
  const auto* tabela = relatorio.primeiro<BlocoTabela>();
  if (!tabela) return false;
  auto dados = DadosDaTabela(*tabela);
  return GravarDataSetXLSX(*dados, false, arquivo);
}

QVector<QImage> RenderizarPaginas(const Relatorio& relatorio, double dpi) {
  return RenderizarPaginas(relatorio, Montar(relatorio), dpi);
}

QVector<QImage> RenderizarPaginas(const Relatorio& relatorio, const Montagem& m, double dpi) {
  const double escala = dpi / (72.0 * kPonto);
  QVector<QImage> paginas;
  for (int i = 0; i < m.paginas.size(); ++i) {
    QImage img(qRound(m.largura * escala), qRound(m.altura * escala), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(escala, escala);
    DesenharPagina(p, relatorio, m, i);
    p.end();
    paginas.push_back(img);
  }
  return paginas;
}

void Imprimir(const Relatorio& relatorio, const QString& fila) {
  if (impressaoAtual())
    impressaoAtual()(relatorio, fila);
  else
    imprimirNaFila(relatorio, fila);
}

Impressao DefinirImpressao(Impressao impressao) {
  Impressao anterior = std::move(impressaoAtual());
  impressaoAtual() = std::move(impressao);
  return anterior;
}

void Visualizar(const Relatorio& relatorio, const QString& fila, QWidget* owner) {
  TfrmVisualizaRelatorio f(owner, relatorio, fila);
  ExibirModal(f);
}

QString FilaDoRelatorio(const Relatorio& relatorio) {
  return relatorio.bobina ? LerGeralTexto(QStringLiteral("CAMIMPCAIXA"), QString()) : QString();
}

void VisualizarRelatorio(const Relatorio& relatorio, QWidget* owner) {
  Visualizar(relatorio, FilaDoRelatorio(relatorio), owner);
}

void ImprimirRelatorio(const Relatorio& relatorio) { Imprimir(relatorio, FilaDoRelatorio(relatorio)); }

}  // namespace rel
