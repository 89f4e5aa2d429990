#pragma once
// Label templates and their rendering.
//
// A template is one plain text file in the folder Relatorios/Etiquetas of the
// program folder (extension .etq), in the sections and keys of an ini file,
// every measure in millimetres (decimal point or comma):
//
//   [Pagina]     Largura, Altura, MargemEsquerda, MargemSuperior
//   [Etiqueta]   Largura, Altura, Colunas, Linhas (0 or missing: as many as fit),
//                EspacoHorizontal, EspacoVertical, Borda (1: a thin frame)
//   [<any other name>]  one element of the label, drawn in file order:
//                Tipo = Texto | CodigoBarras | Linha | Retangulo,
//                Esquerda, Topo, Largura, Altura (inside the label),
//                Texto (texts and bar codes), Fonte, Tamanho (points),
//                Negrito, Italico, Alinhamento (Esquerda | Centro | Direita),
//                Quebrar (1: wrap long texts), Espessura (lines, mm)
//
// Texts take the fields of the label record by name between brackets:
// [Descricao], [Valor], [Codigo] ... (also written [dbEtiqueta."Descricao"]), and
// the company's as [dbEmpresa."emp_003"]; names ignore letter case; an unknown
// name stays as written. Bar codes are Code 128 (digit pairs in set C).
//
// The labels fill the page row by row, left to right, and go on over as many
// pages as they need. The same drawing goes to a PDF file, to a printer and to
// page images for the preview.
#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>
#include <stdexcept>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// A template that cannot be read or makes no sense; message() is Portuguese.
class ErroModeloEtiqueta : public std::runtime_error {
 public:
  explicit ErroModeloEtiqueta(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
  const QString& mensagem() const { return mensagem_; }

 private:
  QString mensagem_;
};

struct ElementoEtiqueta {
  enum class Tipo { Texto, CodigoBarras, Linha, Retangulo };
  Tipo tipo = Tipo::Texto;
  double esquerda = 0, topo = 0, largura = 0, altura = 0, espessura = 0.2;
  QString texto;
  QString fonte = QStringLiteral("DejaVu Sans");
  double tamanho = 8;
  bool negrito = false, italico = false, quebrar = false;
  Qt::Alignment alinhamento = Qt::AlignLeft;
};

struct ModeloEtiqueta {
  double larguraPagina = 210, alturaPagina = 297, margemEsquerda = 0, margemSuperior = 0;
  double largura = 60, altura = 30, espacoHorizontal = 0, espacoVertical = 0;
  int colunas = 1, linhas = 0;
  bool borda = false;
  QVector<ElementoEtiqueta> elementos;

  // Reads a template file; raises ErroModeloEtiqueta.
  static ModeloEtiqueta Ler(const QString& arquivo);
  // The labels of one page (columns times the rows that fit).
  int PorPagina() const;
};

// The extension of the template files and the mask of the template list.
inline const QString kExtensaoModeloEtiqueta = QStringLiteral(".etq");
// Writes the templates the program comes with into the folder when it holds no
// template (a sheet of 3 x 8 labels and one 60 x 40 label per page).
void CriarModelosEtiquetaPadrao(const QString& pasta);

// One label's values: field name in lower case -> text.
using DadosEtiqueta = QHash<QString, QString>;

// The labels of one print: the template, the label records in order and the company.
class ImpressaoEtiquetas {
 public:
  ImpressaoEtiquetas(ModeloEtiqueta modelo, QVector<DadosEtiqueta> etiquetas, DadosEtiqueta empresa);

  int Paginas() const;
  // The pages as a PDF file (raises ErroModeloEtiqueta when it cannot be written).
  void GerarPdf(const QString& arquivo) const;
  // The pages on a printer (its page set to the template's).
  void Imprimir(QPrinter& impressora) const;
  // One page as an image (the preview).
  QImage Pagina(int pagina, int dpi) const;

  // A text with its fields replaced.
  QString Preencher(const QString& texto, const DadosEtiqueta& etiqueta) const;

 private:
  void pintarPaginas(QPagedPaintDevice& dispositivo, int dpi) const;
  void pintarPagina(QPainter& p, int pagina, double pontosPorMm, int dpi) const;
  void pintarEtiqueta(QPainter& p, const DadosEtiqueta& etiqueta, double x, double y, double pontosPorMm,
                      int dpi) const;

  ModeloEtiqueta modelo_;
  QVector<DadosEtiqueta> etiquetas_;
  DadosEtiqueta empresa_;
};

// The Code 128 bars of a text, as alternating bar and space widths in modules
// (start, data, check and stop symbols; no quiet zone). Characters outside
// printable ASCII become "?".
QVector<int> BarrasCode128(const QString& texto);
