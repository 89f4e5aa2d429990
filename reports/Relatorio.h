#pragma once
// The list-report level: a report is a plain value made of a page header and
// blocks (tables with columns, groups and sums; boxes of labelled values;
// paragraphs), laid out on A4 pages and drawn with QPainter. The same layout
// goes to a PDF file, to a printer queue and to the preview (reports/Saida.h).
//
//   rel::Relatorio r(QStringLiteral("RELATÓRIO DE RETIRADAS"));
//   r.cabecalho << QStringLiteral("Caixa: 5");
//   auto& t = r.adicionar<rel::BlocoTabela>();
//   t.colunas = {{"Data", "data", 2, rel::Formato::DataHora}, {"Valor", "valor", 1, rel::Formato::Moeda, true}};
//   t.carregar(query);                  // one row per record, fields by the columns' names
//   rel::GerarPdf(r, "/tmp/retiradas.pdf");
//
// A new kind of block derives from rel::Bloco and turns itself into bands
// (rel::Faixa): strips of a known height that the paginator places one under
// the other, breaking pages between bands. Everything is measured in tenths of
// a point, independent of the device, so a report breaks its pages the same
// way in the PDF, on paper and in the preview.
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace db {
class DataSet;
}

namespace rel {

// ----- units: tenths of a point (1/720 inch); an A4 page is 5953 x 8419.
constexpr double kPonto = 10.0;
constexpr double kLarguraA4 = 595.28 * kPonto;
constexpr double kAlturaA4 = 841.89 * kPonto;
// The cashier's roll: 80 mm paper, one page as long as the report.
constexpr double kLarguraBobina = 226.77 * kPonto;

// ----- the look shared by every block of a report
struct Estilo {
  QString familia = QStringLiteral("DejaVu Sans");
  double corpo = 8;         // points: table rows, labelled values, paragraphs
  double titulo = 14;       // points: the page header's title
  double subtitulo = 10;    // points: block headings
  double margem = 28.35 * kPonto;  // 10 mm on every side
  QColor zebra = QColor(0xB5, 0xB5, 0xDB);  // the shade of every second row of a list
  QColor faixaTitulo = QColor(0xE6, 0xE6, 0xE6);  // background of headings and column captions
  QColor linha = QColor(0x80, 0x80, 0x80);        // rules

  QFont fonte(double pontos, bool negrito = false) const;
  // Height of one line of text in that size, padding included.
  double alturaLinha(double pontos) const;
};

// ----- bands
// A strip of the page: its height and how to draw it into the rectangle the
// paginator gives it (full text width, that height).
struct Faixa {
  double altura = 0;
  std::function<void(QPainter&, const QRectF&)> desenhar;
  // Stays on the page of the band that follows it (headings, group captions).
  bool manterComProxima = false;
  // Drawn again at the top of a page that this band starts (a table's column
  // captions over its continued rows). The band itself is not counted twice.
  std::shared_ptr<const Faixa> repetirNoTopo;
  // Draws with the painter's pen, brush and transform as it finds them and
  // changes only its font (it sets its own before drawing any text): a run
  // of such bands shares one save and restore of the painter.
  bool soFonte = false;
};

// ----- blocks
class Bloco {
 public:
  virtual ~Bloco() = default;
  // The block as bands for a text width (in tenths of a point).
  virtual QVector<Faixa> faixas(const Estilo& estilo, double largura) const = 0;
  // Space left under the block.
  double espacoDepois = 6 * kPonto;
};

// How a value becomes text.
enum class Formato {
  Texto,      // as it is
  Inteiro,    // "12"
  Moeda,      // "1.234,56"
  Decimal3,   // "1,250"
  Data,       // "18/12/2026"
  DataHora,   // "18/12/2026 14:05"
  Hora,       // "14:05"
  Reais,           // "R$ 1.234,56"
  ReaisSemMilhar,  // "R$ 1234,56"
};
enum class Alinhamento { Automatico, Esquerda, Direita, Centro };

QString FormatarValor(const QVariant& valor, Formato formato);

// A table column: caption, the field it shows, its share of the table width,
// the format, and whether it is summed (per group and for the whole table).
struct Coluna {
  QString titulo;
  QString campo;
  double largura = 1;
  Formato formato = Formato::Texto;
  bool somar = false;
  Alinhamento alinhamento = Alinhamento::Automatico;
  // The sums' own format (the row's format when none).
  std::optional<Formato> formatoSoma = std::nullopt;
  // Summed in the groups' closing rows only, blank in the "Total" row.
  bool somaSoNosGrupos = false;
};

// A list: column captions (repeated on every page it continues on), one row
// per record with every second row shaded, optional groups (rows come ordered
// by the group field; each group opens with "<tituloGrupo>: <value>" and, when a
// column is summed, closes with its "Subtotal"), and a "Total" row of the
// summed columns. A group may be captioned by another field than its key
// (campoTituloGrupo), and the two closing rows may read otherwise
// (rotuloSubtotal, where "%1" stands for the group's caption; rotuloTotal).
class BlocoTabela : public Bloco {
 public:
  QString titulo;        // heading over the list (none when empty)
  QVector<Coluna> colunas;
  QString campoGrupo;    // field of the groups (none when empty)
  QString tituloGrupo;   // caption of a group's heading
  Formato formatoGrupo = Formato::Texto;
  QString campoTituloGrupo;  // field whose value captions a group (the key itself when empty)
  QString rotuloSubtotal = QStringLiteral("Subtotal");
  QString rotuloTotal = QStringLiteral("Total");
  // The closing "Total" row of the summed columns (off where the groups' sums
  // do not add up to anything, credits beside debits).
  bool linhaTotal = true;
  bool zebrado = true;
  QString textoVazio = QStringLiteral("Nenhum registro.");  // shown in place of rows when there are none

  // Appends the data set's records from the first on, each column's value
  // taken from the field named by its `campo` (a missing field gives an empty
  // cell); leaves the data set on its last record.
  void carregar(db::DataSet& dados);
  // One row: the values in column order and, with groups, the group's value
  // and caption (the value itself when none).
  void adicionarLinha(const QVector<QVariant>& valores, const QVariant& grupo = QVariant(),
                      const QVariant& tituloGrupo = QVariant());

  int quantidadeLinhas() const { return static_cast<int>(linhas_.size()); }
  // The rows as the report prints them (formatted texts, column order).
  QVector<QStringList> textos() const;
  // Sum of a summed column over every row.
  double soma(int coluna) const;
  // One row's values in column order, as loaded.
  const QVector<QVariant>& valores(int linha) const { return linhas_.at(static_cast<size_t>(linha)).valores; }

  QVector<Faixa> faixas(const Estilo& estilo, double largura) const override;

 private:
  struct Linha {
    QVector<QVariant> valores;
    QVariant grupo;
    QVariant tituloGrupo;
  };
  std::vector<Linha> linhas_;
};

// A box of labelled values (label: value), `porLinha` pairs side by side, under
// a shaded heading.
class BlocoCampos : public Bloco {
 public:
  struct Campo {
    QString rotulo;
    QString valor;
  };
  QString titulo;
  int porLinha = 2;
  QVector<Campo> campos;

  void adicionar(const QString& rotulo, const QString& valor) { campos.push_back({rotulo, valor}); }
  void adicionar(const QString& rotulo, const QVariant& valor, Formato formato) {
    campos.push_back({rotulo, FormatarValor(valor, formato)});
  }
  // The value of a label ("" when none has it).
  QString valor(const QString& rotulo) const;

  QVector<Faixa> faixas(const Estilo& estilo, double largura) const override;
};

// A paragraph of text, broken into lines at the text width, under an optional heading.
class BlocoTexto : public Bloco {
 public:
  QString titulo;
  QString texto;
  bool negrito = false;
  QVector<Faixa> faixas(const Estilo& estilo, double largura) const override;
};

// A picture (a logo) scaled into a strip of the given height, keeping its
// proportions, at the left, centre or right of the text width. An empty
// picture gives no band, so a missing file leaves no gap.
class BlocoImagem : public Bloco {
 public:
  QImage imagem;
  double altura = 50 * kPonto;
  Alinhamento alinhamento = Alinhamento::Esquerda;
  QVector<Faixa> faixas(const Estilo& estilo, double largura) const override;
};

// ----- the report
class Relatorio {
 public:
  explicit Relatorio(const QString& titulo = QString());

  QString titulo;            // page header title; also the document's title
  QStringList cabecalho;     // lines under the title (company, session ...)
  QDateTime emissao;         // "Emitido em:" (app::agora() when the report is made)
  Estilo estilo;
  // Named values of the report (sTituloRep, sPeriodo ...): the page texts
  // (title, header lines, foot) show "[name]" as the value, taken as it is
  // (quotes included); a name without a value shows empty.
  QMap<QString, QString> variaveis;
  QString rodape;            // text at the foot of every page, left of the page number
  // The page number at the foot of every page: %1 the page, %2 the pages.
  QString paginacao = QStringLiteral("Página %1 de %2");
  QString expandir(const QString& texto) const;
  // The page (tenths of a point): A4 unless changed. A height of 0 makes one
  // page as tall as the report (the roll templates).
  double larguraPagina = kLarguraA4;
  double alturaPagina = kAlturaA4;
  // A4 turned on its side.
  void FormatoPaisagem();
  // The roll template's page and look: 80 mm wide, continuous, narrow margins
  // and smaller type. Printed on the CAMIMPCAIXA queue.
  void FormatoBobina();
  bool bobina = false;

  template <typename B>
  B& adicionar() {
    auto b = std::make_shared<B>();
    B& ref = *b;
    blocos_.push_back(std::move(b));
    return ref;
  }
  void adicionar(std::shared_ptr<Bloco> bloco) { blocos_.push_back(std::move(bloco)); }
  const std::vector<std::shared_ptr<Bloco>>& blocos() const { return blocos_; }

  // The first block of that kind (nullptr when none), for callers and tests
  // that read the content back.
  template <typename B>
  const B* primeiro() const {
    for (const auto& b : blocos_)
      if (auto* p = dynamic_cast<const B*>(b.get())) return p;
    return nullptr;
  }

 private:
  std::vector<std::shared_ptr<Bloco>> blocos_;
};

// ----- layout
struct TextosPagina;  // the page header's and foot's texts as measured (Relatorio.cpp)

// Where the bands of a report fall: per page, each band with its top.
struct PaginaMontada {
  struct Posicao {
    int faixa;       // index into Montagem::faixas
    bool repetida;   // the band's repetirNoTopo, drawn again over it
    double topo;
  };
  QVector<Posicao> posicoes;
};
struct Montagem {
  QVector<Faixa> faixas;          // every band of the blocks, in order
  QVector<PaginaMontada> paginas;
  double topoConteudo = 0;        // first line under the page header
  double largura = kLarguraA4;    // the page's size (a continuous page: its computed height)
  double altura = kAlturaA4;
  // The texts every page repeats (title, "Emitido em:", header lines, foot),
  // measured with the bands; a page draws from them what is still the same text.
  std::shared_ptr<const TextosPagina> textosPagina;
  const Faixa& faixa(const PaginaMontada::Posicao& p) const {
    return p.repetida ? *faixas[p.faixa].repetirNoTopo : faixas[p.faixa];
  }
};
Montagem Montar(const Relatorio& relatorio);

// Pieces of work run at once, each on a thread of its own (the threads that
// draw a long report's PDF in parts, reports/Saida.cpp).
class TrabalhoParalelo {
 public:
  virtual ~TrabalhoParalelo() = default;
  virtual int threads() const = 0;
  // Runs tarefa(0) to tarefa(n - 1) at once (n at most threads()) and
  // returns when every one has ended; raises again what one of them raised.
  virtual void executar(int n, const std::function<void(int)>& tarefa) = 0;
};
// The layout, a long list's rows measured on `paralelo`'s threads. Their
// glyphs carry those threads' fonts: the layout must be gone before those
// threads end, and its pages are drawn on threads marked DesenhoEmOutraThread.
Montagem Montar(const Relatorio& relatorio, TrabalhoParalelo* paralelo);

// Draws page `pagina` (0-based) of the layout: the page header, the bands and
// the page number. The painter's coordinates are tenths of a point from the
// page's top-left corner.
void DesenharPagina(QPainter& p, const Relatorio& relatorio, const Montagem& montagem, int pagina);

// While one lives, this thread's pages draw every text through the painter's
// text items (the kept glyphs carry no text): for a device that reads the
// texts back, as the preview's search does. Same places, slower.
class DesenhoComTextos {
 public:
  DesenhoComTextos();
  ~DesenhoComTextos();
  DesenhoComTextos(const DesenhoComTextos&) = delete;
  DesenhoComTextos& operator=(const DesenhoComTextos&) = delete;

 private:
  bool anterior_;
};

// While one lives, this thread draws pages laid out (Montar) on another
// thread, which waits for it: a font belongs to the thread that loaded it,
// so the kept glyphs are drawn with this thread's own copy of each font (the
// same file at the same size; the glyphs are that file's). The look's family
// is loaded when it is made. Drawing raises std::runtime_error when a font cannot be had again as
// the same file.
class DesenhoEmOutraThread {
 public:
  explicit DesenhoEmOutraThread(const Estilo& estilo);
  ~DesenhoEmOutraThread();
  DesenhoEmOutraThread(const DesenhoEmOutraThread&) = delete;
  DesenhoEmOutraThread& operator=(const DesenhoEmOutraThread&) = delete;
  struct Fontes;  // this thread's copies

 private:
  std::unique_ptr<Fontes> fontes_;
  Fontes* anterior_;
};

}  // namespace rel
