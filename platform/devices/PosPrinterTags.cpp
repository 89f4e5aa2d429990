// Translation of the printer tag language into the commands of each model.
// The command of every tag for every model is listed in docs/printer-tags.md;
// keep the two in step.
#include "platform/devices/PosPrinterTags.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <initializer_list>

#include "platform/text/Cp1252.h"

namespace dev {

namespace {

constexpr int ESC = 0x1B, GS = 0x1D, FS = 0x1C, LF = 0x0A, SI = 0x0F, DC2 = 0x12, FF = 0x0C;

// Takes ints so that control codes, letters and numbers can stand in one list, and keeps the low
// byte of each. The length comes from the list, so a 0 inside a command is kept as a byte.
QByteArray B(std::initializer_list<int> v) {
  QByteArray b;
  b.reserve(static_cast<int>(v.size()));
  for (int x : v) b.append(static_cast<char>(x & 0xFF));
  return b;
}

// Models that share a command set form one family; comandos(), ComandoGaveta and
// TagsNaoSuportadasModelo choose by it.
enum class Familia { Texto, Epson, Bematech, Daruma };

Familia familia(TPosPrinterModelo m) {
  switch (m) {
    case ppTexto: return Familia::Texto;
    case ppEscBematech: return Familia::Bematech;
    case ppEscDaruma: return Familia::Daruma;
    default: return Familia::Epson;  // the other ESC/POS models take the Epson commands
  }
}

// The character and paper commands of a family; an empty command is a tag the
// family cannot print (it is dropped).
struct Comandos {
  QByteArray negritoLiga, negritoDesliga;
  QByteArray expandidoLiga, expandidoDesliga;
  QByteArray condensadoLiga, condensadoDesliga;
  QByteArray sublinhadoLiga, sublinhadoDesliga;
  QByteArray invertidoLiga, invertidoDesliga;
  QByteArray italicoLiga, italicoDesliga;
  QByteArray fonteA, fonteB;
  QByteArray alinhar[3];  // left, centre, right
  QByteArray corteTotal, corteParcial;
  // These three commands carry parameters and are built where they are used, in comando(),
  // regiao() and raster(); the flags only say whether the family has them.
  bool logo = false;
  bool modoPagina = false;
  bool raster = false;
};

// Bold, wide, condensed, underline and italic: Bematech and Daruma take the
// same character commands.
Comandos caracteresBematechDaruma() {
  // Inversion, fonts, alignment and cuts stay empty here; comandos() fills in those that each of
  // the two families has.
  Comandos c;
  c.negritoLiga = B({ESC, 'E'});
  c.negritoDesliga = B({ESC, 'F'});
  c.expandidoLiga = B({ESC, 'W', 1});
  c.expandidoDesliga = B({ESC, 'W', 0});
  c.condensadoLiga = B({SI});
  c.condensadoDesliga = B({DC2});
  c.sublinhadoLiga = B({ESC, '-', 1});
  c.sublinhadoDesliga = B({ESC, '-', 0});
  c.italicoLiga = B({ESC, '4'});
  c.italicoDesliga = B({ESC, '5'});
  return c;
}

// Each table is built once, on first use, and lives until the program ends, so the returned
// reference may be kept, as Tradutor does.
const Comandos& comandos(Familia f) {
  static const Comandos epson = [] {
    Comandos c;
    c.negritoLiga = B({ESC, 'E', 1});
    c.negritoDesliga = B({ESC, 'E', 0});
    c.expandidoLiga = B({GS, '!', 0x10});
    c.expandidoDesliga = B({GS, '!', 0x00});
    c.condensadoLiga = B({ESC, 'M', 1});
    c.condensadoDesliga = B({ESC, 'M', 0});
    c.sublinhadoLiga = B({ESC, '-', 1});
    c.sublinhadoDesliga = B({ESC, '-', 0});
    c.invertidoLiga = B({GS, 'B', 1});
    c.invertidoDesliga = B({GS, 'B', 0});
    // The same bytes as the end of condensed: in this family condensed print is font B. Choosing
    // font A therefore ends condensed too.
    c.fonteA = B({ESC, 'M', 0});
    c.fonteB = B({ESC, 'M', 1});
    c.alinhar[0] = B({ESC, 'a', 0});
    c.alinhar[1] = B({ESC, 'a', 1});
    c.alinhar[2] = B({ESC, 'a', 2});
    c.corteTotal = B({GS, 'V', 0});
    c.corteParcial = B({GS, 'V', 1});
    c.logo = true;
    c.modoPagina = true;
    c.raster = true;
    return c;
  }();
  static const Comandos bematech = [] {
    Comandos c = caracteresBematechDaruma();
    c.invertidoLiga = B({GS, 'B', 1});
    c.invertidoDesliga = B({GS, 'B', 0});
    c.fonteA = B({ESC, 'M', 0});
    c.fonteB = B({ESC, 'M', 1});
    c.alinhar[0] = B({ESC, 'a', 0});
    c.alinhar[1] = B({ESC, 'a', 1});
    c.alinhar[2] = B({ESC, 'a', 2});
    c.corteTotal = B({ESC, 'w'});
    c.corteParcial = B({ESC, 'm'});
    return c;
  }();
  static const Comandos daruma = [] {
    Comandos c = caracteresBematechDaruma();
    c.alinhar[0] = B({ESC, 'j', 0});
    c.alinhar[1] = B({ESC, 'j', 1});
    c.alinhar[2] = B({ESC, 'j', 2});
    // Both kinds of cut send the same bytes, so asking this family for a partial cut makes no
    // difference.
    c.corteTotal = B({ESC, 'm'});
    c.corteParcial = B({ESC, 'm'});
    return c;
  }();
  // Every command is empty and every flag false, so the text model sends no control bytes for cuts
  // or attributes.
  static const Comandos texto;
  switch (f) {
    case Familia::Epson: return epson;
    case Familia::Bematech: return bematech;
    case Familia::Daruma: return daruma;
    default: return texto;
  }
}

// The page chosen here must be the one CodificarTexto encodes for, or accented letters print as
// other characters. A page not listed gives no command, and the printer keeps the table it has.
QByteArray comandoPagina(TPosPaginaCodigo p) {
  switch (p) {
    case pc437: return B({ESC, 't', 0});
    case pc850: return B({ESC, 't', 2});
    case pc852: return B({ESC, 't', 18});
    case pc860: return B({ESC, 't', 3});
    case pc1252: return B({ESC, 't', 16});
    case pcUTF8: return B({FS, '(', 'C', 2, 0, 48, 2});
    default: return QByteArray();
  }
}

// Little-endian 16-bit value.
void u16(QByteArray& b, int v) {
  // 300 (0x012C) goes out as 2C 01. Bits above the sixteenth are lost, so callers must keep the
  // value within 0 to 65535.
  b.append(static_cast<char>(v & 0xFF));
  b.append(static_cast<char>((v >> 8) & 0xFF));
}

int limitar(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// ----- the tags

enum class Tag {
  // The order counts: ehAtributo, ehDado and ehCodigoBarras test ranges, so a new member belongs
  // inside its group. Attributes run from Negrito to Invertido, data tags from QrCode to the end,
  // bar codes from Ean8 to the end.
  Nenhuma,
  // commands
  Zera, Reset, AlinhaEsquerda, AlinhaCentro, AlinhaDireita, FonteNormal, FonteA, FonteB,
  LinhaSimples, LinhaDupla, Corte, CorteTotal, CorteParcial, PularLinhas, Gaveta1, Gaveta2, Logo,
  ModoPagina,
  // attributes
  Negrito, Expandido, Condensado, Sublinhado, Italico, Invertido,
  // data
  QrCode, QrTipo, QrLargura, QrErro, RegiaoModoPagina, Raster,
  Ean8, Ean13, Std25, Inter25, Code11, Code39, Code93, Code128, Code128C, UpcA, UpcE, Codabar, Msi,
};

const QHash<QString, Tag>& nomesTags() {
  // The keys are in lower case because lerTag lowers the name before it looks it up. A name not in
  // this table is printed as plain text.
  static const QHash<QString, Tag> h = {
      {QStringLiteral("zera"), Tag::Zera},
      {QStringLiteral("reset"), Tag::Reset},
      {QStringLiteral("ae"), Tag::AlinhaEsquerda},
      {QStringLiteral("ce"), Tag::AlinhaCentro},
      {QStringLiteral("ad"), Tag::AlinhaDireita},
      {QStringLiteral("fn"), Tag::FonteNormal},
      {QStringLiteral("fa"), Tag::FonteA},
      {QStringLiteral("fb"), Tag::FonteB},
      {QStringLiteral("linha_simples"), Tag::LinhaSimples},
      {QStringLiteral("linha_dupla"), Tag::LinhaDupla},
      {QStringLiteral("corte"), Tag::Corte},
      {QStringLiteral("corte_total"), Tag::CorteTotal},
      {QStringLiteral("corte_parcial"), Tag::CorteParcial},
      {QStringLiteral("pular_linhas"), Tag::PularLinhas},
      {QStringLiteral("abre_gaveta"), Tag::Gaveta1},
      {QStringLiteral("abre_gaveta2"), Tag::Gaveta2},
      {QStringLiteral("logo"), Tag::Logo},
      {QStringLiteral("mp"), Tag::ModoPagina},
      {QStringLiteral("n"), Tag::Negrito},
      {QStringLiteral("e"), Tag::Expandido},
      {QStringLiteral("c"), Tag::Condensado},
      {QStringLiteral("s"), Tag::Sublinhado},
      {QStringLiteral("i"), Tag::Italico},
      {QStringLiteral("in"), Tag::Invertido},
      {QStringLiteral("qrcode"), Tag::QrCode},
      {QStringLiteral("qrcode_tipo"), Tag::QrTipo},
      {QStringLiteral("qrcode_largura"), Tag::QrLargura},
      {QStringLiteral("qrcode_error"), Tag::QrErro},
      {QStringLiteral("mp_regiao"), Tag::RegiaoModoPagina},
      {QStringLiteral("raster"), Tag::Raster},
      {QStringLiteral("ean8"), Tag::Ean8},
      {QStringLiteral("ean13"), Tag::Ean13},
      {QStringLiteral("std"), Tag::Std25},
      {QStringLiteral("inter"), Tag::Inter25},
      {QStringLiteral("code11"), Tag::Code11},
      {QStringLiteral("code39"), Tag::Code39},
      {QStringLiteral("code93"), Tag::Code93},
      {QStringLiteral("code128"), Tag::Code128},
      {QStringLiteral("code128c"), Tag::Code128C},
      {QStringLiteral("upca"), Tag::UpcA},
      {QStringLiteral("upce"), Tag::UpcE},
      {QStringLiteral("codabar"), Tag::Codabar},
      {QStringLiteral("msi"), Tag::Msi},
  };
  return h;
}

bool ehAtributo(Tag t) { return t >= Tag::Negrito && t <= Tag::Invertido; }
bool ehDado(Tag t) { return t >= Tag::QrCode; }
bool ehCodigoBarras(Tag t) { return t >= Tag::Ean8; }
// The tags that work both as a block, "<ce>...</ce>", and as a lone command, "</ce>"; comando()
// tells the two apart.
bool ehBloco(Tag t) { return t == Tag::AlinhaEsquerda || t == Tag::AlinhaCentro || t == Tag::AlinhaDireita; }

// A tag at position i: "<name>" or "</name>"; false when the text there is no tag of the language.
bool lerTag(const QString& s, int i, Tag& tag, bool& fecha, int& fim) {
  // `i` must be inside the text. The caller may use `tag` and `fim` only when the result is true.
  if (s.at(i) != QLatin1Char('<')) return false;
  int j = i + 1;
  fecha = j < s.size() && s.at(j) == QLatin1Char('/');
  if (fecha) ++j;
  const int inicio = j;
  while (j < s.size()) {
    const QChar c = s.at(j);
    // Only ASCII letters, digits and "_" make a name, so a space or an accented letter ends it.
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_')) break;
    ++j;
  }
  // An empty name, the end of the text or another character before '>' means plain text: "<>", "a
  // < b" and "<n" are left as they are.
  if (j == inicio || j >= s.size() || s.at(j) != QLatin1Char('>')) return false;
  const auto it = nomesTags().constFind(s.mid(inicio, j - inicio).toLower());
  if (it == nomesTags().constEnd()) return false;
  tag = it.value();
  // `fim` is the position just after '>', where reading goes on.
  fim = j + 1;
  return true;
}

// Where the closing tag "</name>" of a data tag starts (from `de`), -1 when missing.
int acharFechamento(const QString& s, int de, const QString& nome) {
  // Finds the first match, so a data tag cannot hold another of the same name. "<QRCode>" may be
  // closed by "</qrcode>".
  return s.indexOf(QStringLiteral("</") + nome + QLatin1Char('>'), de, Qt::CaseInsensitive);
}

QString nomeDaTag(const QString& s, int i, bool fecha, int fim) {
  // For "</ce>" at 0, `fim` is 5: the name starts at 2 and has 5 - 1 - 2 = 2 characters.
  const int inicio = i + (fecha ? 2 : 1);
  return s.mid(inicio, fim - 1 - inicio);
}

// Turns one text into the bytes of one model. traduzir() walks the text from left to right: plain
// characters gather until a tag comes, then go through texto(), and the tag goes to comando() or
// dado(). All of them append to out_, so the order of the calls is the order on paper. The object
// also remembers font width, alignment and QR settings, and serves for one text only.
class Tradutor {
 public:
  // f_ must stay declared before c_, because members are initialised in the order of declaration
  // and c_ is chosen with f_.
  Tradutor(const TOpcoesTraducao& o, TModoTags modo)
      : o_(o), modo_(modo), escPos_(ModeloEscPos(o.modelo)), f_(familia(o.modelo)), c_(comandos(f_)),
        qr_(o.qrcode) {}

  QByteArray traduzir(const QString& s) {
    // No tag is looked for, but texto() still removes control characters and encodes the text.
    if (modo_ == TModoTags::Literal) {
      texto(s);
      return out_;
    }
    // The change holds for the rest of the translation: comando(), dado() and colunasAtuais() all
    // look at modo_.
    if (!escPos_) modo_ = TModoTags::Remover;  // the text model has no commands
    QString pendente;
    int i = 0;
    while (i < s.size()) {
      Tag tag = Tag::Nenhuma;
      bool fecha = false;
      int fim = 0;
      if (s.at(i) == QLatin1Char('<') && lerTag(s, i, tag, fecha, fim)) {
        if (ehDado(tag)) {
          // The stray tag itself is left out; the text around it is printed.
          if (fecha) {  // a closing data tag without its opening one
            texto(pendente), pendente.clear();
            i = fim;
            continue;
          }
          const QString nome = nomeDaTag(s, i, fecha, fim);
          const int fecho = acharFechamento(s, fim, nome);
          if (fecho < 0) {  // no closing tag: the text stands as it is
            // Only the opening tag is kept as text. Reading goes on right after it, so tags
            // further on still work.
            pendente += s.mid(i, fim - i);
            i = fim;
            continue;
          }
          // The gathered text must go out before the tag's bytes, or a command would act on words
          // that stand before it.
          texto(pendente), pendente.clear();
          dado(tag, s.mid(fim, fecho - fim));
          // The 3 stands for "</" and ">" around the name. The content was handed over whole, so
          // tags inside it are not translated.
          i = fecho + nome.size() + 3;
          continue;
        }
        texto(pendente), pendente.clear();
        comando(tag, fecha);
        i = fim;
        continue;
      }
      pendente += s.at(i);
      ++i;
    }
    texto(pendente);
    return out_;
  }

 private:
  // ----- text
  void texto(const QString& s) {
    if (s.isEmpty()) return;
    QString limpo;
    limpo.reserve(s.size());
    for (QChar c : s) {
      const char16_t u = c.unicode();
      if (u == '\r') {
        // The text model keeps CR, so its lines end in CR LF as they came.
        if (!escPos_) limpo += c;  // ESC/POS lines end with LF alone
        continue;
      }
      if (u == '\n' || u == '\t') {
        limpo += c;
        continue;
      }
      // A control byte such as ESC inside a product name would make the printer read the next
      // letters as a command.
      if (u < 0x20 || u == 0x7F) continue;  // no stray commands from the data
      limpo += c;
    }
    // With the page encoding off the text goes as Windows-1252, and ComandoInicializacao then
    // selects no page either.
    out_ += o_.codificarPagina ? CodificarTexto(limpo, o_.pagina) : txt::ToCp1252(limpo);
  }

  void quebras(int n) {
    // ESC/POS models get LF and the text model CR LF, as in texto(). A count of 0 or less adds
    // nothing.
    for (int k = 0; k < n; ++k) out_ += escPos_ ? QByteArray(1, LF) : QByteArray("\r\n");
  }

  int colunasAtuais() const {
    // When tags are dropped no font change is sent, so a rule has the full normal width.
    if (modo_ != TModoTags::Traduzir) return o_.colunas;
    // With 48 columns: condensed 64, wide 24, both together 64 / 2 = 32. Rules use this to fill
    // one line without running over.
    int c = condensado_ ? ColunasCondensada(o_.colunas) : o_.colunas;
    if (expandido_) c = c / 2;
    return c;
  }

  // ----- commands and attributes
  void alinhar(int a) {
    // Remembered so that a block opened later can return to it.
    alinhamento_ = a;
    out_ += c_.alinhar[a];
  }

  // Switches off each attribute with its own command rather than resetting the printer, so code
  // page, line spacing and alignment stay. An attribute the family lacks adds no bytes.
  void fonteNormal() {
    out_ += c_.negritoDesliga;
    out_ += c_.expandidoDesliga;
    out_ += c_.condensadoDesliga;
    out_ += c_.sublinhadoDesliga;
    out_ += c_.invertidoDesliga;
    out_ += c_.italicoDesliga;
    out_ += c_.fonteA;
    // Must go with the commands above, or the next rule would be drawn for the old width.
    expandido_ = condensado_ = false;
  }

  // Most commands ignore `fecha`, so "<corte>" and "</corte>" do the same. It matters for
  // attributes, alignment and page mode.
  void comando(Tag t, bool fecha) {
    if (modo_ == TModoTags::Remover) {
      remover(t);
      return;
    }
    if (ehAtributo(t)) {
      atributo(t, !fecha);
      return;
    }
    if (ehBloco(t)) {
      const int a = t == Tag::AlinhaEsquerda ? 0 : t == Tag::AlinhaCentro ? 1 : 2;
      if (!fecha) {  // "<ce>" ... "</ce>": the block ends with the alignment it found
        // After a lone "</ce>", "<ad>total</ad>" prints at the right and then goes back to the
        // centre, because the block stored alignment 1.
        blocos_.append({t, alinhamento_});
        alinhar(a);
      } else if (!blocos_.isEmpty() && blocos_.last().tag == t) {
        // Only the innermost open block can be closed. A "</ad>" while "<ce>" is the last one open
        // counts as a lone command and leaves the block on the list.
        const int anterior = blocos_.takeLast().alinhamento;
        alinhar(anterior);
      } else {  // "</ce>" alone: centre from here on
        alinhar(a);
      }
      return;
    }
    switch (t) {
      case Tag::Zera:
        fonteNormal();
        // Blocks still open are forgotten, so a later "</ce>" centres the text instead of bringing
        // back an alignment from before the reset.
        blocos_.clear();
        alinhar(0);
        break;
      case Tag::Reset:
        out_ += ComandoInicializacao(o_);
        // The reset puts the printer back to normal font and left alignment; the remembered state
        // has to follow without sending anything.
        expandido_ = condensado_ = false;
        blocos_.clear();
        alinhamento_ = 0;
        break;
      case Tag::FonteNormal: fonteNormal(); break;
      case Tag::FonteA:
        out_ += c_.fonteA;
        // A family without a font A command sends nothing here and so stays condensed; the flag
        // must not change then.
        if (!c_.fonteA.isEmpty()) condensado_ = false;
        break;
      case Tag::FonteB: out_ += c_.fonteB; break;
      case Tag::LinhaSimples: out_ += QByteArray(colunasAtuais(), '-'); break;
      case Tag::LinhaDupla: out_ += QByteArray(colunasAtuais(), '='); break;
      case Tag::Corte:
        // The feed comes first, to move the last printed lines past the cutter.
        quebras(o_.linhasEntreCupons);
        if (o_.cortaPapel) out_ += o_.tipoCorte == ctParcial ? c_.corteParcial : c_.corteTotal;
        break;
      // The two explicit cuts do not look at cortaPapel; only "</corte>" does.
      case Tag::CorteTotal:
        quebras(o_.linhasEntreCupons);
        out_ += c_.corteTotal;
        break;
      case Tag::CorteParcial:
        quebras(o_.linhasEntreCupons);
        out_ += c_.corteParcial;
        break;
      case Tag::PularLinhas: quebras(o_.linhasEntreCupons); break;
      // The same pulse times as the defaults of PosPrinter::AbrirGaveta. A model without a drawer
      // adds nothing.
      case Tag::Gaveta1: out_ += ComandoGaveta(o_.modelo, 1, 50, 200); break;
      case Tag::Gaveta2: out_ += ComandoGaveta(o_.modelo, 2, 50, 200); break;
      case Tag::Logo:
        if (c_.logo && !o_.logo.IgnorarLogo) {
          // The 6 is the number of parameter bytes that follow the length, and must change if one
          // is added. Key codes are held to 32 to 126 and the scales to 1 or 2.
          out_ += B({GS, '(', 'L', 6, 0, 48, 69, limitar(o_.logo.KeyCode1, 32, 126), limitar(o_.logo.KeyCode2, 32, 126),
                     limitar(o_.logo.FatorX, 1, 2), limitar(o_.logo.FatorY, 1, 2)});
        }
        break;
      case Tag::ModoPagina:
        // "<mp>" enters page mode; "</mp>" sends FF, which prints the page and returns to standard
        // mode.
        if (c_.modoPagina) out_ += fecha ? B({FF}) : B({ESC, 'L'});
        break;
      default: break;
    }
  }

  // Only wide and condensed are remembered, because only they change how many characters fit on a
  // line.
  void atributo(Tag t, bool liga) {
    switch (t) {
      case Tag::Negrito: out_ += liga ? c_.negritoLiga : c_.negritoDesliga; break;
      case Tag::Expandido:
        out_ += liga ? c_.expandidoLiga : c_.expandidoDesliga;
        expandido_ = liga;
        break;
      case Tag::Condensado:
        out_ += liga ? c_.condensadoLiga : c_.condensadoDesliga;
        condensado_ = liga;
        break;
      case Tag::Sublinhado: out_ += liga ? c_.sublinhadoLiga : c_.sublinhadoDesliga; break;
      case Tag::Italico: out_ += liga ? c_.italicoLiga : c_.italicoDesliga; break;
      case Tag::Invertido: out_ += liga ? c_.invertidoLiga : c_.invertidoDesliga; break;
      default: break;
    }
  }

  // The text model and untranslated tags: rules and feeds stay, the rest goes.
  void remover(Tag t) {
    // Cut tags still feed their lines, so receipts stay apart on paper even though nothing is cut.
    switch (t) {
      case Tag::LinhaSimples: out_ += QByteArray(o_.colunas, '-'); break;
      case Tag::LinhaDupla: out_ += QByteArray(o_.colunas, '='); break;
      case Tag::Corte:
      case Tag::CorteTotal:
      case Tag::CorteParcial:
      case Tag::PularLinhas: quebras(o_.linhasEntreCupons); break;
      default: break;
    }
  }

  // ----- data tags
  void dado(Tag t, const QString& conteudo) {
    if (modo_ == TModoTags::Remover) {
      // The content of a QR or bar code is kept as readable text. Settings, regions and images
      // would mean nothing on paper and are dropped.
      if (t == Tag::QrCode || ehCodigoBarras(t)) texto(conteudo);
      return;
    }
    switch (t) {
      // These three print nothing: they change the settings for the QR codes that follow in the
      // same text. Content that is no number reads as 0, which qrcode() turns into model 2,
      // modules of 4 and the lowest error level.
      case Tag::QrTipo: qr_.Tipo = conteudo.trimmed().toInt(); return;
      case Tag::QrLargura: qr_.LarguraModulo = conteudo.trimmed().toInt(); return;
      case Tag::QrErro: qr_.ErrorLevel = conteudo.trimmed().toInt(); return;
      case Tag::QrCode: qrcode(conteudo); return;
      case Tag::RegiaoModoPagina: regiao(conteudo); return;
      case Tag::Raster: raster(conteudo); return;
      default: codigoBarras(t, conteudo); return;
    }
  }

  QByteArray bytesDados(const QString& dado) const {
    QString s = dado;
    // EscaparTagsPos puts this mark after a '<' to keep it from opening a tag. Left in, it would
    // become part of the scanned data.
    s.remove(QChar(SEPARADOR_TAG_POS));  // an escaped '<' inside a QR or bar code
    return o_.codificarPagina ? CodificarTexto(s, o_.pagina) : txt::ToCp1252(s);
  }

  void qrcode(const QString& conteudo) {
    QByteArray d = bytesDados(conteudo).left(7089);
    // Only 1 chooses model 1; any other value gives model 2. The printer takes the digits as
    // characters, '1' = 49 and '2' = 50.
    const int modelo = qr_.Tipo == 1 ? 49 : 50;
    const int modulo = qr_.LarguraModulo <= 0 ? 4 : limitar(qr_.LarguraModulo, 1, 16);
    const int erro = 48 + limitar(qr_.ErrorLevel, 0, 3);
    // The order is fixed: model, module size and error level first, then the data is stored, and
    // the last command prints what was stored.
    out_ += B({GS, '(', 'k', 4, 0, 49, 65, modelo, 0});
    out_ += B({GS, '(', 'k', 3, 0, 49, 67, modulo});
    out_ += B({GS, '(', 'k', 3, 0, 49, 69, erro});
    QByteArray guarda = B({GS, '(', 'k'});
    // The length counts the three bytes 49, 80, 48 as well as the data: 300 bytes of data give
    // 303, sent as 2F 01. A wrong count would make the printer print data as text or swallow what
    // follows.
    u16(guarda, d.size() + 3);
    guarda += B({49, 80, 48});
    out_ += guarda + d;
    out_ += B({GS, '(', 'k', 3, 0, 49, 81, 48});
  }

  void regiao(const QString& conteudo) {
    if (!c_.modoPagina) return;
    const QStringList p = conteudo.split(QLatin1Char(','));
    // A number that is missing or unreadable counts as 0, so a short list still gives a complete
    // command.
    auto v = [&](int k) { return k < p.size() ? p.at(k).trimmed().toInt() : 0; };
    const int esquerda = v(0), topo = v(1), altura = v(2), largura = v(3), direcao = limitar(v(4), 0, 3);
    QByteArray b = B({ESC, 'W'});
    u16(b, esquerda);
    u16(b, topo);
    // The tag has height before width, but ESC W takes width first; the swap here is needed.
    u16(b, largura);
    u16(b, altura);
    out_ += b;
    out_ += B({ESC, 'T', direcao});
  }

  // "<raster>width;height;base64</raster>": a monochrome image, `width` dots
  // by `height` rows, each row packed into bytes (most significant bit
  // first, 1 black) and padded to a whole byte. Printed with GS v 0 (normal
  // scale); a text that is no such image prints nothing.
  void raster(const QString& conteudo) {
    if (!c_.raster) return;
    const QStringList p = conteudo.trimmed().split(QLatin1Char(';'));
    if (p.size() != 3) return;
    bool okL = false, okA = false;
    const int largura = p.at(0).trimmed().toInt(&okL);
    const int altura = p.at(1).trimmed().toInt(&okA);
    // Both sizes must fit the 16-bit fields that u16 writes below.
    if (!okL || !okA || largura <= 0 || altura <= 0 || largura > 65535 || altura > 65535) return;
    // Rounds up to whole bytes: 10 dots take (10 + 7) / 8 = 2 bytes per row.
    const int bytesLinha = (largura + 7) / 8;
    const auto dec = QByteArray::fromBase64Encoding(p.at(2).trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The size must match exactly: 10 by 3 dots need 2 * 3 = 6 bytes. After GS v 0 the printer
    // takes that many bytes as image, so a short one would swallow the text after it and a long
    // one would print its rest as characters.
    if (!dec || dec.decoded.size() != static_cast<qsizetype>(bytesLinha) * altura) return;
    QByteArray b = B({GS, 'v', '0', 0});
    u16(b, bytesLinha);
    u16(b, altura);
    out_ += b + dec.decoded;
  }

  // `m` is the number of the bar code type in GS k. The types that set it go on to the shared
  // commands at the end; the others print their data as text and return.
  void codigoBarras(Tag t, const QString& conteudo) {
    int m = 0;
    QByteArray d = bytesDados(conteudo);
    switch (t) {
      case Tag::UpcA: m = 65; break;
      case Tag::UpcE: m = 66; break;
      case Tag::Ean13: m = 67; break;
      case Tag::Ean8: m = 68; break;
      case Tag::Code39: m = 69; break;
      case Tag::Inter25: m = 70; break;
      case Tag::Codabar: m = 71; break;
      case Tag::Code93: m = 72; break;
      case Tag::Code128C: {
        // Set C packs two digits into one byte, so it needs an even count of ASCII digits and
        // nothing else.
        bool digitos = !conteudo.isEmpty() && conteudo.size() % 2 == 0;
        for (QChar c : conteudo) digitos = digitos && c.isDigit() && c.unicode() < 0x80;
        m = 73;
        if (digitos) {
          QByteArray pares("{C");
          // "1234" becomes the two bytes 12 and 34 after "{C", half the length of the same number
          // in set B.
          for (int k = 0; k < conteudo.size(); k += 2) pares.append(static_cast<char>(conteudo.mid(k, 2).toInt()));
          d = pares;
          break;
        }
        // Content that does not fit set C is printed in set B instead. "{" starts a set code in
        // this command, so one in the data must be doubled.
        d = QByteArray("{B") + d.replace("{", "{{");
        break;
      }
      case Tag::Code128:
        m = 73;
        d = QByteArray("{B") + d.replace("{", "{{");
        break;
      default:  // standard 2 of 5, code 11 and MSI: no ESC/POS command; the data prints as text
        texto(conteudo);
        return;
    }
    // The length goes out in a single byte, so no more than 255 bytes can follow.
    d = d.left(255);
    // Sent for every bar code, so the setting does not depend on what an earlier one left: 2
    // prints the digits below the bars, 0 leaves them out.
    out_ += B({GS, 'H', o_.barras.MostrarCodigo ? 2 : 0});
    // Width and height of 0 send no command and leave the printer's own values.
    if (o_.barras.LarguraLinha > 0) out_ += B({GS, 'w', limitar(o_.barras.LarguraLinha, 1, 6)});
    if (o_.barras.Altura > 0) out_ += B({GS, 'h', limitar(o_.barras.Altura, 1, 255)});
    out_ += B({GS, 'k', m, static_cast<int>(d.size())});
    out_ += d;
  }

  // An alignment block still open: its tag, to match the closing one, and the alignment to go back
  // to.
  struct Bloco {
    Tag tag;
    int alinhamento;
  };

  // A reference, not a copy: the options must outlive this object, as they do in TraduzirTagsPos.
  const TOpcoesTraducao& o_;
  TModoTags modo_;
  bool escPos_;
  Familia f_;
  const Comandos& c_;
  // A copy, because the QR tags of a text change it; the caller's settings stay as they were.
  TConfigQRCode qr_;
  QByteArray out_;
  bool expandido_ = false, condensado_ = false;
  int alinhamento_ = 0;
  QVector<Bloco> blocos_;
};

}  // namespace

// Turns a stored number into a model; one outside the range falls back to the text model, which
// gets no commands.
TPosPrinterModelo ModeloPorIndice(int indice) {
  if (indice < ppTexto || indice > ppExterno) return ppTexto;
  return static_cast<TPosPrinterModelo>(indice);
}

// The names are indexed by the model's value, so the array must follow the order of the enum.
// Going through ModeloPorIndice keeps a value out of range from reading past its end.
QString NomeModelo(TPosPrinterModelo modelo) {
  static const char* nomes[] = {"ppTexto",     "ppEscPosEpson", "ppEscBematech", "ppEscDaruma",  "ppEscVox",
                                "ppEscDiebold", "ppEscEpsonP2",  "ppCustomPos",   "ppEscPosStar", "ppEscZJiang",
                                "ppEscGPrinter", "ppEscDatecs",  "ppEscSunmi",    "ppExterno"};
  return QString::fromLatin1(nomes[ModeloPorIndice(modelo)]);
}

bool ModeloEscPos(TPosPrinterModelo modelo) { return modelo != ppTexto; }

int ColunasExpandida(int colunasNormal) { return colunasNormal / 2; }
// Multiplies before dividing, to lose only the fraction of the result: 48 gives 64 and 40 gives
// 53. Dividing first would turn 40 into 52.
int ColunasCondensada(int colunasNormal) { return colunasNormal * 4 / 3; }

// ESC @ must come first, because it would undo the code page and line spacing set after it. The
// text model gets no bytes.
QByteArray ComandoInicializacao(const TOpcoesTraducao& o) {
  if (!ModeloEscPos(o.modelo)) return QByteArray();
  QByteArray b = B({ESC, '@'});
  if (o.codificarPagina) b += comandoPagina(o.pagina);
  // A spacing of 0 sends nothing, so the printer's own spacing after the reset holds. The value is
  // one byte, hence the limit of 255.
  if (o.espacoEntreLinhas > 0) b += B({ESC, '3', limitar(o.espacoEntreLinhas, 0, 255)});
  return b;
}

QByteArray TraduzirTagsPos(const QString& texto, const TOpcoesTraducao& opcoes, TModoTags modo) {
  // A new translator for each text, so fonts, open blocks and QR settings do not carry over from
  // one call to the next.
  Tradutor t(opcoes, modo);
  return t.traduzir(texto);
}

// For data put into a layout, such as a customer's name: it marks each '<' that could open a tag,
// so that lerTag finds no name after it. "a<b" gets the mark between '<' and 'b'; "1 < 2" stays as
// it is.
QString EscaparTagsPos(const QString& dado) {
  auto abreTag = [&](qsizetype i) {  // a '<' at i that could open a tag
    if (dado.at(i) != QLatin1Char('<')) return false;
    // A '<' at the very end counts too, since the text joined after it could complete a tag.
    if (i + 1 >= dado.size()) return true;  // the layout goes on after the data
    const QChar c = dado.at(i + 1);
    // Covers '/' and the characters lerTag accepts in a name; the two must change together.
    return c == QLatin1Char('/') || c == QLatin1Char('_') || (c.unicode() < 0x80 && c.isLetterOrNumber());
  };
  qsizetype primeiro = 0;
  while (primeiro < dado.size() && !abreTag(primeiro)) ++primeiro;
  // Text with nothing to mark is returned unchanged, without building a new string.
  if (primeiro == dado.size()) return dado;
  QString r = dado.left(primeiro);
  r.reserve(dado.size() + 8);
  for (qsizetype i = primeiro; i < dado.size(); ++i) {
    r += dado.at(i);
    if (abreTag(i)) r += QChar(SEPARADOR_TAG_POS);
  }
  return r;
}

QByteArray ComandoGaveta(TPosPrinterModelo modelo, int gaveta, int tempoON, int tempoOFF) {
  switch (familia(modelo)) {
    case Familia::Texto: return QByteArray();
    // One time byte and no off time; the second drawer has a command code of its own.
    case Familia::Bematech: return B({ESC, gaveta == 2 ? 0x80 : 'v', limitar(tempoON, 1, 255)});
    // The command has no parameters, so drawer number and times make no difference here.
    case Familia::Daruma: return B({ESC, 'p'});
    default:
      // The pulse times go in steps of 2 ms: the defaults 50 and 200 are sent as 25 and 100. One
      // byte each limits them to 510 ms.
      return B({ESC, 'p', gaveta == 2 ? 1 : 0, limitar(tempoON / 2, 1, 255), limitar(tempoOFF / 2, 1, 255)});
  }
}

// Empty for the text model; callers test for that before sending.
QByteArray ComandoCorte(TPosPrinterModelo modelo, bool parcial) {
  const Comandos& c = comandos(familia(modelo));
  return parcial ? c.corteParcial : c.corteTotal;
}

QStringList TagsNaoSuportadasModelo(TPosPrinterModelo modelo) {
  // These have no case of their own in codigoBarras(), so they print as text on every model and
  // belong in each list.
  const QStringList semComando{QStringLiteral("<std>"), QStringLiteral("<code11>"), QStringLiteral("<msi>")};
  // Written by hand, not derived from comandos(): when a family gains or loses a command there,
  // its list here has to change too.
  switch (familia(modelo)) {
    case Familia::Texto:
      return QStringList{QStringLiteral("<n>"),      QStringLiteral("<e>"),      QStringLiteral("<c>"),
                         QStringLiteral("<s>"),      QStringLiteral("<i>"),      QStringLiteral("<in>"),
                         QStringLiteral("</ae>"),    QStringLiteral("</ce>"),    QStringLiteral("</ad>"),
                         QStringLiteral("</fa>"),    QStringLiteral("</fb>"),    QStringLiteral("</logo>"),
                         QStringLiteral("<mp>"),     QStringLiteral("<qrcode>"), QStringLiteral("<ean8>"),
                         QStringLiteral("<ean13>"),  QStringLiteral("<inter>"),  QStringLiteral("<code39>"),
                         QStringLiteral("<code93>"), QStringLiteral("<code128>"), QStringLiteral("<code128c>"),
                         QStringLiteral("<upca>"),   QStringLiteral("<upce>"),   QStringLiteral("<codabar>"),
                         QStringLiteral("</abre_gaveta>"), QStringLiteral("<raster>")} +
             semComando;
    case Familia::Bematech:
      return QStringList{QStringLiteral("</logo>"), QStringLiteral("<mp>"), QStringLiteral("<raster>")} + semComando;
    case Familia::Daruma:
      return QStringList{QStringLiteral("<in>"), QStringLiteral("</fa>"), QStringLiteral("</fb>"),
                         QStringLiteral("</logo>"), QStringLiteral("<mp>"), QStringLiteral("<raster>")} +
             semComando;
    // Italic is the one attribute left empty in the Epson table.
    default: return QStringList{QStringLiteral("<i>")} + semComando;
  }
}

// Help texts shown as they are, in Portuguese. A tag added to nomesTags() needs an entry here to
// be listed. "</x>" stands for a lone command, "<x></x>" for a tag with content.
QStringList ListaTagsPos() {
  return QStringList{
      QStringLiteral("</zera> - Zera os atributos de fonte e alinhamento"),
      QStringLiteral("</reset> - Reinicia a impressora"),
      QStringLiteral("</ae> - Alinha à esquerda"),
      QStringLiteral("</ce> - Alinha ao centro"),
      QStringLiteral("</ad> - Alinha à direita"),
      QStringLiteral("<ae></ae> - Texto alinhado à esquerda"),
      QStringLiteral("<ce></ce> - Texto centralizado"),
      QStringLiteral("<ad></ad> - Texto alinhado à direita"),
      QStringLiteral("</fn> - Fonte normal"),
      QStringLiteral("</fa> - Fonte tipo A"),
      QStringLiteral("</fb> - Fonte tipo B"),
      QStringLiteral("<n></n> - Liga e desliga negrito"),
      QStringLiteral("<e></e> - Liga e desliga expandido"),
      QStringLiteral("<c></c> - Liga e desliga condensado"),
      QStringLiteral("<s></s> - Liga e desliga sublinhado"),
      QStringLiteral("<i></i> - Liga e desliga itálico"),
      QStringLiteral("<in></in> - Liga e desliga invertido"),
      QStringLiteral("</linha_simples> - Linha simples"),
      QStringLiteral("</linha_dupla> - Linha dupla"),
      QStringLiteral("</pular_linhas> - Avança as linhas entre cupons"),
      QStringLiteral("</corte> - Avança e corta o papel (tipo de corte configurado)"),
      QStringLiteral("</corte_total> - Avança e faz o corte total"),
      QStringLiteral("</corte_parcial> - Avança e faz o corte parcial"),
      QStringLiteral("</abre_gaveta> - Abre a gaveta 1"),
      QStringLiteral("</abre_gaveta2> - Abre a gaveta 2"),
      QStringLiteral("</logo> - Imprime o logotipo gravado na impressora"),
      QStringLiteral("<raster></raster> - Imagem monocromática (largura;altura;base64)"),
      QStringLiteral("<qrcode></qrcode> - QR Code"),
      QStringLiteral("<qrcode_tipo></qrcode_tipo> - Modelo do QR Code (1 ou 2)"),
      QStringLiteral("<qrcode_largura></qrcode_largura> - Largura do módulo do QR Code (1 a 16)"),
      QStringLiteral("<qrcode_error></qrcode_error> - Nível de correção do QR Code (0 a 3)"),
      QStringLiteral("<ean8></ean8> - Código de barras EAN 8"),
      QStringLiteral("<ean13></ean13> - Código de barras EAN 13"),
      QStringLiteral("<std></std> - Código de barras Standard 2 de 5"),
      QStringLiteral("<inter></inter> - Código de barras Interleaved 2 de 5"),
      QStringLiteral("<code11></code11> - Código de barras Code 11"),
      QStringLiteral("<code39></code39> - Código de barras Code 39"),
      QStringLiteral("<code93></code93> - Código de barras Code 93"),
      QStringLiteral("<code128></code128> - Código de barras Code 128"),
      QStringLiteral("<code128c></code128c> - Código de barras Code 128 C"),
      QStringLiteral("<upca></upca> - Código de barras UPC-A"),
      QStringLiteral("<upce></upce> - Código de barras UPC-E"),
      QStringLiteral("<codabar></codabar> - Código de barras CodaBar"),
      QStringLiteral("<msi></msi> - Código de barras MSI"),
      QStringLiteral("<mp></mp> - Modo página"),
      QStringLiteral("<mp_regiao></mp_regiao> - Região do modo página (esquerda,topo,altura,largura,direção)"),
  };
}

}  // namespace dev
