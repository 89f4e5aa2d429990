/*
 * Reads label templates from ini text and paints pages of labels from them. ModeloEtiqueta::Ler
 * checks the measures and throws ErroModeloEtiqueta on the first bad one, so the painting code
 * uses them without testing again. GerarPdf and Imprimir go through pintarPaginas, while Pagina
 * paints a single page into an image; both ways meet in pintarPagina, which places the labels, and
 * pintarEtiqueta, which draws their elements. Measures stay in millimetres until ppm, the device
 * dots per millimetre, scales them for the device at hand.
 */
#include "catalog/LayoutEtiqueta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/ini/IniFile.h"
#include "platform/report/Codigos.h"

// ================================================================ templates

namespace {

const QString kPagina = QStringLiteral("Pagina");
const QString kEtiqueta = QStringLiteral("Etiqueta");

[[noreturn]] void invalido(const QString& arquivo, const QString& motivo) {
  // Both values go in through one arg call, so a "%2" inside the file name is not taken for a
  // placeholder.
  throw ErroModeloEtiqueta(QStringLiteral("Modelo de etiqueta inválido (%1): %2").arg(QFileInfo(arquivo).fileName(), motivo));
}

ElementoEtiqueta::Tipo tipoElemento(const QString& arquivo, const QString& secao, const QString& texto) {
  const QString t = texto.trimmed().toLower();
  // A missing Tipo makes a text element; an unknown one refuses the whole template.
  if (t == QLatin1String("texto") || t.isEmpty()) return ElementoEtiqueta::Tipo::Texto;
  if (t == QLatin1String("codigobarras") || t == QLatin1String("códigobarras")) return ElementoEtiqueta::Tipo::CodigoBarras;
  if (t == QLatin1String("linha")) return ElementoEtiqueta::Tipo::Linha;
  if (t == QLatin1String("retangulo") || t == QLatin1String("retângulo")) return ElementoEtiqueta::Tipo::Retangulo;
  invalido(arquivo, QStringLiteral("tipo \"%1\" desconhecido em [%2]").arg(texto, secao));
}

// Unlike an unknown type, an unknown alignment is no error and falls back to left.
Qt::Alignment alinhamento(const QString& texto) {
  const QString t = texto.trimmed().toLower();
  if (t == QLatin1String("centro")) return Qt::AlignHCenter;
  if (t == QLatin1String("direita")) return Qt::AlignRight;
  return Qt::AlignLeft;
}

}  // namespace

ModeloEtiqueta ModeloEtiqueta::Ler(const QString& arquivo) {
  if (!QFileInfo(arquivo).isFile())
    throw ErroModeloEtiqueta(QStringLiteral("Modelo de etiqueta não encontrado: %1").arg(arquivo));
  // Opened only to test that the file can be read, so that this failure gets its own message.
  QFile leitura(arquivo);
  if (!leitura.open(QIODevice::ReadOnly))
    throw ErroModeloEtiqueta(QStringLiteral("Não foi possível ler o modelo de etiqueta: %1").arg(arquivo));
  leitura.close();
  const ini::IniFile ini(arquivo);
  ModeloEtiqueta m;
  m.larguraPagina = ini.ReadFloat(kPagina, QStringLiteral("Largura"), m.larguraPagina);
  m.alturaPagina = ini.ReadFloat(kPagina, QStringLiteral("Altura"), m.alturaPagina);
  m.margemEsquerda = ini.ReadFloat(kPagina, QStringLiteral("MargemEsquerda"), 0);
  m.margemSuperior = ini.ReadFloat(kPagina, QStringLiteral("MargemSuperior"), 0);
  if (!ini.SectionExists(kEtiqueta)) invalido(arquivo, QStringLiteral("falta a seção [Etiqueta]"));
  // The page size has defaults, the label size does not: a missing one reads as 0 and is refused
  // below.
  m.largura = ini.ReadFloat(kEtiqueta, QStringLiteral("Largura"), 0);
  m.altura = ini.ReadFloat(kEtiqueta, QStringLiteral("Altura"), 0);
  m.colunas = ini.ReadInteger(kEtiqueta, QStringLiteral("Colunas"), 1);
  m.linhas = ini.ReadInteger(kEtiqueta, QStringLiteral("Linhas"), 0);
  m.espacoHorizontal = ini.ReadFloat(kEtiqueta, QStringLiteral("EspacoHorizontal"), 0);
  m.espacoVertical = ini.ReadFloat(kEtiqueta, QStringLiteral("EspacoVertical"), 0);
  m.borda = ini.ReadBool(kEtiqueta, QStringLiteral("Borda"), false);
  // Written as !(x > 0) so that a NaN is refused too, since comparing it gives false.
  if (!(m.largura > 0 && m.altura > 0)) invalido(arquivo, QStringLiteral("largura e altura da etiqueta devem ser maiores que zero"));
  if (!(m.larguraPagina > 0 && m.alturaPagina > 0)) invalido(arquivo, QStringLiteral("largura e altura da página devem ser maiores que zero"));
  // Paginas divides by PorPagina and pintarPagina by colunas, so fewer than one column would end
  // in a division by zero.
  if (m.colunas < 1 || m.linhas < 0 || m.espacoHorizontal < 0 || m.espacoVertical < 0 || m.margemEsquerda < 0 ||
      m.margemSuperior < 0)
    invalido(arquivo, QStringLiteral("colunas, linhas, espaços e margens não podem ser negativos"));
  // n columns have n - 1 gaps. The A4 template uses 7.2 + 3 x 63.5 + 2 x 2.5 = 202.7 mm of 210.
  // The 0.01 mm of slack keeps rounding from refusing a page filled exactly to its edge.
  const double larguraUsada = m.margemEsquerda + m.colunas * m.largura + (m.colunas - 1) * m.espacoHorizontal;
  if (larguraUsada > m.larguraPagina + 0.01 || m.margemSuperior + m.altura > m.alturaPagina + 0.01)
    invalido(arquivo, QStringLiteral("as etiquetas não cabem na página"));
  if (m.linhas > 0 && m.margemSuperior + m.linhas * m.altura + (m.linhas - 1) * m.espacoVertical > m.alturaPagina + 0.01)
    invalido(arquivo, QStringLiteral("as linhas de etiquetas não cabem na página"));

  // Each remaining section is an element, whatever its name. The order ReadSections gives is the
  // painting order, so a later element covers an earlier one.
  for (const QString& secao : ini.ReadSections()) {
    if (secao.compare(kPagina, Qt::CaseInsensitive) == 0 || secao.compare(kEtiqueta, Qt::CaseInsensitive) == 0) continue;
    ElementoEtiqueta e;
    e.tipo = tipoElemento(arquivo, secao, ini.ReadString(secao, QStringLiteral("Tipo"), QString()));
    e.esquerda = ini.ReadFloat(secao, QStringLiteral("Esquerda"), 0);
    e.topo = ini.ReadFloat(secao, QStringLiteral("Topo"), 0);
    // Needs Esquerda already read: without Largura the element reaches the label's right edge, so
    // 2 on a 63.5 mm label gives 61.5. An Esquerda beyond that edge makes the default negative,
    // which is refused below.
    e.largura = ini.ReadFloat(secao, QStringLiteral("Largura"), m.largura - e.esquerda);
    e.altura = ini.ReadFloat(secao, QStringLiteral("Altura"), 0);
    e.espessura = ini.ReadFloat(secao, QStringLiteral("Espessura"), e.espessura);
    e.texto = ini.ReadString(secao, QStringLiteral("Texto"), QString());
    e.fonte = ini.ReadString(secao, QStringLiteral("Fonte"), e.fonte);
    e.tamanho = ini.ReadFloat(secao, QStringLiteral("Tamanho"), e.tamanho);
    e.negrito = ini.ReadBool(secao, QStringLiteral("Negrito"), false);
    e.italico = ini.ReadBool(secao, QStringLiteral("Italico"), false);
    e.quebrar = ini.ReadBool(secao, QStringLiteral("Quebrar"), false);
    e.alinhamento = alinhamento(ini.ReadString(secao, QStringLiteral("Alinhamento"), QString()));
    if (e.largura < 0 || e.altura < 0 || e.tamanho <= 0 || e.tamanho > 200)
      invalido(arquivo, QStringLiteral("medidas inválidas em [%1]").arg(secao));
    m.elementos << e;
  }
  return m;
}

// With no fixed row count, the rows come from the height under the top margin. n rows take n
// heights but n - 1 gaps, so one gap is added before dividing by height plus gap. The A4 measures
// give (297 - 12.9 + 0 + 0.01) / 33.9 = 8.38, so 8 rows, and 24 labels in 3 columns. The result is
// never below 1 for a template that passed Ler.
int ModeloEtiqueta::PorPagina() const {
  int l = linhas;
  if (l <= 0) l = std::max(1, static_cast<int>(std::floor((alturaPagina - margemSuperior + espacoVertical + 0.01) /
                                                           (altura + espacoVertical))));
  return colunas * l;
}

namespace {

// Positions count from the label's corner and leave the elements apart: the bars end at 21 + 8 =
// 29 mm and their text starts at 29.3; the company text starts at 39, right of the bars ending at
// 38.
const char* const kFolhaA4 = R"(; Folha A4 com 3 x 8 etiquetas de 63,5 x 33,9 mm.
; Medidas em milímetros. Campos: [Descricao] [Valor] [ValorPrazo] [Codigo]
; [Cod_Interno] [Empresa] [discriminacao] [data_validade] [data_fabricacao]
; e os da empresa, como [dbEmpresa."emp_002"].
[Pagina]
Largura=210
Altura=297
MargemEsquerda=7,2
MargemSuperior=12,9

[Etiqueta]
Largura=63,5
Altura=33,9
Colunas=3
Linhas=8
EspacoHorizontal=2,5
EspacoVertical=0
Borda=0

[Descricao]
Tipo=Texto
Esquerda=2
Topo=1,5
Largura=59,5
Altura=8
Tamanho=8
Negrito=1
Quebrar=1
Texto=[Descricao]

[Discriminacao]
Tipo=Texto
Esquerda=2
Topo=9,5
Largura=59,5
Altura=3,5
Tamanho=6
Texto=[discriminacao]

[Preco]
Tipo=Texto
Esquerda=2
Topo=13
Largura=59,5
Altura=7
Tamanho=14
Negrito=1
Alinhamento=Direita
Texto=[Valor]

[Barras]
Tipo=CodigoBarras
Esquerda=2
Topo=21
Largura=36
Altura=8
Texto=[Codigo]

[CodigoTexto]
Tipo=Texto
Esquerda=2
Topo=29,3
Largura=36
Altura=3
Tamanho=5
Alinhamento=Centro
Texto=[Codigo]

[Loja]
Tipo=Texto
Esquerda=39
Topo=22
Largura=22,5
Altura=10
Tamanho=5
Quebrar=1
Alinhamento=Direita
Texto=[Empresa]
)";

// Page and label have the same size and the missing margins read as 0, so each label takes one
// page.
const char* const kTermica = R"(; Uma etiqueta de 60 x 40 mm por página (impressoras de etiquetas).
; Medidas em milímetros.
[Pagina]
Largura=60
Altura=40

[Etiqueta]
Largura=60
Altura=40
Colunas=1
Linhas=1

[Loja]
Tipo=Texto
Esquerda=2
Topo=1,5
Largura=56
Altura=3,5
Tamanho=6
Alinhamento=Centro
Texto=[Empresa]

[Descricao]
Tipo=Texto
Esquerda=2
Topo=5
Largura=56
Altura=9
Tamanho=9
Negrito=1
Quebrar=1
Alinhamento=Centro
Texto=[Descricao]

[Preco]
Tipo=Texto
Esquerda=2
Topo=14
Largura=56
Altura=9
Tamanho=18
Negrito=1
Alinhamento=Centro
Texto=[Valor]

[Barras]
Tipo=CodigoBarras
Esquerda=6
Topo=24
Largura=48
Altura=10
Texto=[Codigo]

[CodigoTexto]
Tipo=Texto
Esquerda=2
Topo=34,5
Largura=56
Altura=3,5
Tamanho=6
Alinhamento=Centro
Texto=[Codigo]
)";

}  // namespace

void CriarModelosEtiquetaPadrao(const QString& pasta) {
  QDir dir(pasta);
  // One template of any name is enough to leave the folder alone, so edited or renamed templates
  // do not bring the defaults back.
  if (!dir.entryList({QLatin1Char('*') + kExtensaoModeloEtiqueta}, QDir::Files).isEmpty()) return;
  const std::pair<const char*, const char*> modelos[] = {{"Folha A4 3x8", kFolhaA4}, {"Etiqueta 60x40", kTermica}};
  for (const auto& [nome, conteudo] : modelos) {
    QFile f(dir.filePath(QString::fromLatin1(nome) + kExtensaoModeloEtiqueta));
    // The file is opened without QIODevice::Text, so the CR LF line ends are put in by hand.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray(conteudo).replace("\n", "\r\n"));
  }
}

// ================================================================ Code 128

QVector<int> BarrasCode128(const QString& texto) {
  const std::vector<int> larguras = rpt::LargurasCode128(rpt::SimbolosCode128Compacto(texto));
  return QVector<int>(larguras.begin(), larguras.end());
}

// ================================================================ rendering

namespace {

// [Campo], [dbEtiqueta."Campo"], [dbEtiqueta.Campo], [dbEmpresa."campo"].
const QRegularExpression& padraoCampo() {
  // Built once and shared by later calls. Group 1 is the record prefix, empty for a plain [Campo],
  // and group 2 the bare name: [dbEmpresa."emp_002"] gives dbEmpresa and emp_002. A name with a
  // space or an accent does not match and stays as text.
  static const QRegularExpression re(
      QStringLiteral(R"re(\[\s*(?:(dbEtiqueta|dbEmpresa)\s*\.\s*)?"?([A-Za-z_][A-Za-z0-9_]*)"?\s*\])re"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

// Margins are zero here because pintarPagina adds the template's own; others would come on top of
// them.
QPageLayout layoutPagina(const ModeloEtiqueta& m) {
  return QPageLayout(QPageSize(QSizeF(m.larguraPagina, m.alturaPagina), QPageSize::Millimeter), QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

}  // namespace

ImpressaoEtiquetas::ImpressaoEtiquetas(ModeloEtiqueta modelo, QVector<DadosEtiqueta> etiquetas, DadosEtiqueta empresa)
    : modelo_(std::move(modelo)), etiquetas_(std::move(etiquetas)), empresa_(std::move(empresa)) {}

// Division rounded up: at 24 per page, 25 labels give (25 + 23) / 24 = 2. Without labels there is
// still one page, left blank.
int ImpressaoEtiquetas::Paginas() const {
  const int n = modelo_.PorPagina();
  return std::max(1, static_cast<int>((etiquetas_.size() + n - 1) / n));
}

// Copies the text between matches and puts values in place of the fields. Names are lowered before
// the lookup, so the records need lower-case keys. Inserted values are not searched again: a
// description containing [Valor] prints just that.
QString ImpressaoEtiquetas::Preencher(const QString& texto, const DadosEtiqueta& etiqueta) const {
  QString saida;
  qsizetype ultimo = 0;
  auto it = padraoCampo().globalMatch(texto);
  while (it.hasNext()) {
    const auto m = it.next();
    saida += texto.mid(ultimo, m.capturedStart() - ultimo);
    const bool daEmpresa = m.captured(1).compare(QLatin1String("dbEmpresa"), Qt::CaseInsensitive) == 0;
    const DadosEtiqueta& fonte = daEmpresa ? empresa_ : etiqueta;
    const auto achado = fonte.constFind(m.captured(2).toLower());
    saida += achado != fonte.constEnd() ? *achado : m.captured(0);
    ultimo = m.capturedEnd();
  }
  return saida + texto.mid(ultimo);
}

void ImpressaoEtiquetas::pintarEtiqueta(QPainter& p, const DadosEtiqueta& etiqueta, double x, double y, double ppm,
                                        int dpi) const {
  auto retangulo = [&](double l, double t, double w, double h) { return QRectF(x + l * ppm, y + t * ppm, w * ppm, h * ppm); };
  if (modelo_.borda) {
    p.setPen(QPen(Qt::black, 0.2 * ppm));
    p.setBrush(Qt::NoBrush);
    p.drawRect(retangulo(0, 0, modelo_.largura, modelo_.altura));
  }
  for (const ElementoEtiqueta& e : modelo_.elementos) {
    const QRectF r = retangulo(e.esquerda, e.topo, e.largura, e.altura);
    switch (e.tipo) {
      case ElementoEtiqueta::Tipo::Texto: {
        QFont fonte(e.fonte);
        // Points become pixels by the dpi passed in, so 8 pt at 300 dpi is 33, and the text scales
        // together with the millimetre measures. Qt accepts no pixel size below 1.
        fonte.setPixelSize(std::max(1, static_cast<int>(std::lround(e.tamanho * dpi / 72.0))));
        fonte.setBold(e.negrito);
        fonte.setItalic(e.italico);
        p.setFont(fonte);
        p.setPen(Qt::black);
        // The clip cuts text that overflows its rectangle; save and restore keep it from limiting
        // the elements drawn next.
        p.save();
        p.setClipRect(r);
        p.drawText(r, static_cast<int>(e.alinhamento | Qt::AlignTop | (e.quebrar ? Qt::TextWordWrap : Qt::TextSingleLine)),
                   Preencher(e.texto, etiqueta));
        p.restore();
        break;
      }
      case ElementoEtiqueta::Tipo::CodigoBarras: {
        const QString valor = Preencher(e.texto, etiqueta).trimmed();
        // An unknown field does not count as empty: Preencher leaves it in its brackets, and it is
        // encoded that way.
        if (valor.isEmpty()) break;
        const QVector<int> larguras = BarrasCode128(valor);
        int modulos = 0;
        for (int w : larguras) modulos += w;
        // The code is scaled to fill the element's width, so longer codes get thinner bars: 112
        // modules in 36 mm make 0.32 mm each.
        const double modulo = r.width() / modulos;
        double pos = r.left();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (int i = 0; i < larguras.size(); ++i) {
          const double w = larguras[i] * modulo;
          // Even positions are bars, odd ones spaces; a space draws nothing but still moves pos.
          if (i % 2 == 0) p.drawRect(QRectF(pos, r.top(), w, r.height()));
          pos += w;
        }
        break;
      }
      case ElementoEtiqueta::Tipo::Linha:
        // Runs from corner to corner: the default Altura of 0 gives a horizontal line, Largura=0 a
        // vertical one, and two nonzero sizes a diagonal.
        p.setPen(QPen(Qt::black, e.espessura * ppm));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
      case ElementoEtiqueta::Tipo::Retangulo:
        p.setPen(QPen(Qt::black, e.espessura * ppm));
        // A bar code drawn earlier leaves a black brush set, which would fill this rectangle.
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        break;
    }
  }
}

void ImpressaoEtiquetas::pintarPagina(QPainter& p, int pagina, double ppm, int dpi) const {
  const int porPagina = modelo_.PorPagina();
  const int inicio = pagina * porPagina;
  const int fim = std::min(static_cast<int>(etiquetas_.size()), inicio + porPagina);
  for (int i = inicio; i < fim; ++i) {
    // Place within the page, row by row. On the A4 template k = 4 is column 1, row 1: x = 7.2 + 66
    // = 73.2 mm, y = 12.9 + 33.9 = 46.8 mm.
    const int k = i - inicio;
    const int coluna = k % modelo_.colunas;
    const int linha = k / modelo_.colunas;
    const double x = (modelo_.margemEsquerda + coluna * (modelo_.largura + modelo_.espacoHorizontal)) * ppm;
    const double y = (modelo_.margemSuperior + linha * (modelo_.altura + modelo_.espacoVertical)) * ppm;
    pintarEtiqueta(p, etiquetas_[i], x, y, ppm, dpi);
  }
}

void ImpressaoEtiquetas::pintarPaginas(QPagedPaintDevice& dispositivo, int dpi) const {
  QPainter p;
  if (!p.begin(&dispositivo)) throw ErroModeloEtiqueta(QStringLiteral("Não foi possível iniciar a impressão das etiquetas."));
  const double ppm = dpi / 25.4;
  for (int pagina = 0; pagina < Paginas(); ++pagina) {
    // Starting the painter already gives the first page, so new ones are needed only between
    // pages.
    if (pagina > 0) dispositivo.newPage();
    pintarPagina(p, pagina, ppm, dpi);
  }
  p.end();
}

void ImpressaoEtiquetas::GerarPdf(const QString& arquivo) const {
  QPdfWriter pdf(arquivo);
  pdf.setResolution(300);
  pdf.setCreator(QStringLiteral("Kestrova"));
  pdf.setTitle(QStringLiteral("Etiquetas"));
  pdf.setPageLayout(layoutPagina(modelo_));
  pintarPaginas(pdf, pdf.resolution());
  if (!QFileInfo(arquivo).isFile())
    throw ErroModeloEtiqueta(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

void ImpressaoEtiquetas::Imprimir(QPrinter& impressora) const {
  // In full page mode the origin is the paper's corner and not the printable area, so the
  // template's margins count from the paper edge.
  impressora.setFullPage(true);
  impressora.setPageLayout(layoutPagina(modelo_));
  pintarPaginas(impressora, impressora.resolution());
}

QImage ImpressaoEtiquetas::Pagina(int pagina, int dpi) const {
  const double ppm = dpi / 25.4;
  // Rounded up so that no part of the page is lost: 210 mm at 96 dpi is 793.7, so 794 pixels.
  QImage img(QSize(static_cast<int>(std::ceil(modelo_.larguraPagina * ppm)), static_cast<int>(std::ceil(modelo_.alturaPagina * ppm))),
             QImage::Format_RGB32);
  img.setDotsPerMeterX(static_cast<int>(std::lround(ppm * 1000)));
  img.setDotsPerMeterY(static_cast<int>(std::lround(ppm * 1000)));
  // A new QImage has undefined pixels, and the labels do not paint their background.
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  pintarPagina(p, pagina, ppm, dpi);
  p.end();
  return img;
}
