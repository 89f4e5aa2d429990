#include "reports/Saida.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/db/MemTable.h"
#include "reports/JuntarPdf.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "shell/Planilha.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

namespace rel {

namespace {

// Draws the pages [de, ate) (every page by default) on a paged device whose
// resolution is `dpi`.
void desenhar(const Relatorio& r, const Montagem& m, QPainter& p, double dpi, const std::function<bool()>& novaPagina,
              int de = 0, int ate = -1) {
  const double escala = dpi / (72.0 * kPonto);
  if (ate < 0) ate = static_cast<int>(m.paginas.size());
  for (int i = de; i < ate; ++i) {
    if (i > de && !novaPagina()) throw std::runtime_error("nova página recusada");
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

// A PDF of the pages [de, ate) of the layout, on this thread.
QByteArray pdfDasPaginas(const Relatorio& r, const Montagem& m, int de, int ate) {
  QByteArray bytes;
  QBuffer saida(&bytes);
  saida.open(QIODevice::WriteOnly);
  QPdfWriter w(&saida);
  w.setTitle(r.titulo);
  w.setCreator(QStringLiteral("Kestrova"));
  w.setResolution(300);
  prepararPagina(w, m);
  QPainter p;
  if (!p.begin(&w)) throw std::runtime_error("QPdfWriter");
  desenhar(r, m, p, w.resolution(), [&] { return w.newPage(); }, de, ate);
  p.end();
  return bytes;
}

// ----- a long report's PDF in parts
//
// Writing every glyph and compressing every page is most of a long list's
// time, and a QPdfWriter draws on one thread: a long report's pages are
// drawn in parts at once, each on a thread of its own into a PDF of its own,
// and the parts are joined into one document (the same pages and texts).
// The threads are kept from one report to the next (ThreadsDeDesenho); they
// measure a long list's rows for the layout, and read each part for the join
// on the thread that drew it.
constexpr int kPaginasPorParte = 24;
constexpr int kPartesNoMaximo = 12;

int partesDoPdf(double paginas) {
  const int nucleos = std::max(1, QThread::idealThreadCount());
  return static_cast<int>(std::clamp(std::floor(paginas / kPaginasPorParte), 1.0,
                                     static_cast<double>(std::min(nucleos, kPartesNoMaximo))));
}

// The pages a report's lists need at least, one line a row, before it is laid out.
double paginasPrevistas(const Relatorio& r) {
  const Estilo& e = r.estilo;
  const double util = r.alturaPagina - 2 * e.margem - e.alturaLinha(e.titulo);
  if (util <= 0) return 1;  // one page as long as the report
  double linhas = 0;
  for (const auto& b : r.blocos())
    if (const auto* t = dynamic_cast<const BlocoTabela*>(b.get())) linhas += t->quantidadeLinhas();
  return linhas * e.alturaLinha(e.corpo) / util;
}

// The threads that draw reports in parts: started as a long report first
// needs them and kept, so a report neither starts threads nor loads their
// fonts again, and a layout that holds their fonts never outlives them. One
// report uses them at a time; between reports they wait, and they end with
// the program.
class ThreadsDeDesenho final : public TrabalhoParalelo {
 public:
  static ThreadsDeDesenho& instancia() {
    static ThreadsDeDesenho* const t = new ThreadsDeDesenho;  // never destroyed: see above
    return *t;
  }
  // Held while a report uses the threads; `n` of them are started by then.
  std::unique_lock<std::mutex> reservar(int n) {
    std::unique_lock<std::mutex> reserva(uso_);
    while (static_cast<int>(threads_.size()) < n) {
      const int k = static_cast<int>(threads_.size());
      threads_.emplace_back([this, k] { laco(k); });
    }
    usadas_ = n;
    return reserva;
  }
  int threads() const override { return usadas_; }
  void executar(int n, const std::function<void(int)>& tarefa) override {
    std::vector<std::exception_ptr> erros(static_cast<size_t>(n));
    {
      std::unique_lock<std::mutex> l(trava_);
      tarefa_ = &tarefa;
      erros_ = &erros;
      n_ = n;
      terminadas_ = 0;
      ++geracao_;
      mudou_.notify_all();
      mudou_.wait(l, [&] { return terminadas_ >= n_; });
      tarefa_ = nullptr;
      erros_ = nullptr;
    }
    for (const std::exception_ptr& e : erros)
      if (e) std::rethrow_exception(e);
  }

 private:
  void laco(int k) {
    unsigned vista = 0;
    for (;;) {
      const std::function<void(int)>* tarefa = nullptr;
      std::vector<std::exception_ptr>* erros = nullptr;
      {
        std::unique_lock<std::mutex> l(trava_);
        mudou_.wait(l, [&] { return geracao_ != vista; });
        vista = geracao_;
        if (k >= n_) continue;
        tarefa = tarefa_;
        erros = erros_;
      }
      try {
        (*tarefa)(k);
      } catch (...) {
        (*erros)[static_cast<size_t>(k)] = std::current_exception();
      }
      const std::lock_guard<std::mutex> l(trava_);
      ++terminadas_;
      mudou_.notify_all();
    }
  }

  std::mutex uso_;
  std::vector<std::thread> threads_;
  int usadas_ = 0;
  std::mutex trava_;
  std::condition_variable mudou_;
  const std::function<void(int)>* tarefa_ = nullptr;
  std::vector<std::exception_ptr>* erros_ = nullptr;
  int n_ = 0, terminadas_ = 0;
  unsigned geracao_ = 0;
};

// Lays the report out, a long list's rows measured on the drawing threads,
// and draws it in as many parts as `partesDaMontagem` says from the layout
// (at most `partes`, one a page), a part a thread, each read there for the
// join.
QByteArray pdfEmPartes(const Relatorio& r, int partes, const std::function<int(const Montagem&)>& partesDaMontagem) {
  ThreadsDeDesenho& threads = ThreadsDeDesenho::instancia();
  const std::unique_lock<std::mutex> reserva = threads.reservar(partes);
  Montagem m = Montar(r, &threads);
  const int paginas = static_cast<int>(m.paginas.size());
  const int n = std::clamp(partesDaMontagem(m), 1, std::min(partes, std::max(1, paginas)));
  std::vector<std::optional<PartePdf>> lidas(static_cast<size_t>(n));
  Faixa* const faixas = m.faixas.data();
  threads.executar(n, [&](int k) {
    const DesenhoEmOutraThread outra(r.estilo);
    const int de = paginas * k / n, ate = paginas * (k + 1) / n;
    lidas[static_cast<size_t>(k)].emplace(pdfDasPaginas(r, m, de, ate));
    // The bands of its pages are freed here, each by the thread that drew it
    // (no other thread reads them; what they share is counted).
    for (int p = de; p < ate; ++p)
      for (const PaginaMontada::Posicao& pos : m.paginas[p].posicoes)
        if (!pos.repetida) faixas[pos.faixa] = Faixa{};
  });
  std::vector<PartePdf> partesLidas;
  for (auto& l : lidas) partesLidas.push_back(std::move(*l));
  return JuntarPdfs(partesLidas);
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
  const int previstas = partesDoPdf(paginasPrevistas(relatorio));
  if (previstas > 1) {
    try {
      return pdfEmPartes(relatorio, previstas,
                         [](const Montagem& feita) { return partesDoPdf(static_cast<double>(feita.paginas.size())); });
    } catch (const std::exception&) {
      // Laid out and drawn again on this thread alone: the same document, in one part.
    }
  }
  const Montagem m = Montar(relatorio);
  return pdfDasPaginas(relatorio, m, 0, static_cast<int>(m.paginas.size()));
}

QByteArray PdfDoRelatorioEmPartes(const Relatorio& relatorio, int partes) {
  if (partes > 1) return pdfEmPartes(relatorio, partes, [&](const Montagem&) { return partes; });
  const Montagem m = Montar(relatorio);
  return pdfDasPaginas(relatorio, m, 0, static_cast<int>(m.paginas.size()));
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
