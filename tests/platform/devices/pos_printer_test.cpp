// The POS printer component: the tag language as bytes for each model, code
// pages, jobs and copies, the drawer, status, and the ports (raw TCP, CUPS,
// Windows shares, files).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <initializer_list>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "PseudoTerminal.h"
#include "TestDatabase.h"
#include "platform/app/AppPaths.h"
#include "platform/devices/PosPrinter.h"
#include "platform/ini/IniFile.h"

namespace {

using namespace dev;

// Declared as int so that they mix with characters and plain numbers in the lists given to B.
constexpr int ESC = 0x1B, GS = 0x1D, FS = 0x1C, LF = 0x0A, SI = 0x0F, DC2 = 0x12;

// Keeps one byte per value, zeros included. A C string literal would end at the first zero, and
// many of these commands carry zero parameters.
QByteArray B(std::initializer_list<int> v) {
  QByteArray b;
  for (int x : v) b.append(static_cast<char>(x));
  return b;
}

// Needed by the socket tests, and does nothing when an application already exists. The platform
// has to be chosen before the constructor runs, and a value already set in the environment wins.
// The objects are static because QApplication keeps using argc and argv.
void garantirAplicacao() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nome[] = "test_platform";
  static char* argv[] = {nome, nullptr};
  static QApplication app(argc, argv);
}

// A printer whose every port is a capture port.
struct ImpressoraCapturada {
  PosPrinter p;
  // Shared by the test and the ports built for the printer, so what was sent and counted can still
  // be read after a port is closed and destroyed.
  std::shared_ptr<CapturaImpressao> cap = std::make_shared<CapturaImpressao>();
  explicit ImpressoraCapturada(TPosPrinterModelo modelo) {
    p.Modelo = modelo;
    p.Porta = QStringLiteral("captura");
    // The lambda copies the shared pointer rather than capturing this, so the capture lives as
    // long as the factory does. Each port made records into the same capture.
    p.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<PortaCaptura>(c, e); });
  }
};

// Shows bytes in failures as hex, so a golden mismatch is readable.
std::string hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }

// ---------------------------------------------------------------- golden tickets per model

// One ticket with the tags of a receipt: reset, centred bold title with an
// accented word, expanded and condensed text, a rule, a QR code, a partial cut.
const QString kTicket = QStringLiteral(
    "</zera></ce><n>Pão</n>\r\n</ae><e>X</e><c>Y</c>\r\n</linha_simples>\r\n<qrcode>ABC</qrcode>\r\n</corte>");

// Five commands: model, module width, error level, data, print. The two bytes after 'k' are the
// length of what follows, low byte first. For the data that is three fixed bytes plus the text, so
// "ABC" gives 6.
QByteArray qrAbc() {
  return B({GS, '(', 'k', 4, 0, 49, 65, 50, 0}) + B({GS, '(', 'k', 3, 0, 49, 67, 4}) +
         B({GS, '(', 'k', 3, 0, 49, 69, 48}) + B({GS, '(', 'k', 6, 0, 49, 80, 48}) + "ABC" +
         B({GS, '(', 'k', 3, 0, 49, 81, 48});
}

struct CasoModelo {
  const char* nome;
  TPosPrinterModelo modelo;
  QByteArray esperado;
};

// The expected bytes hold only for the settings of the test that uses them: 8 columns make the
// rule 8 dashes, and 2 lines between tickets add two LF to the one that ends the QR line, hence
// three before the cut. Epson must stay first, because its bytes serve as the generic answer.
std::vector<CasoModelo> casosModelo() {
  const QByteArray init = B({ESC, '@', ESC, 't', 2});  // reset, page 850
  // The hexadecimal escape ends at 'o', which is not a hex digit; a letter from a to f there would
  // be swallowed by it.
  const QByteArray pao = QByteArray("P\xC6o");         // ã is C6 on page 850
  const QByteArray regra(8, '-');
  return {
      {"Epson", ppEscPosEpson,
       init +
           // </zera>: bold, expanded, condensed, underline, inverted off, font A, left
           B({ESC, 'E', 0, GS, '!', 0, ESC, 'M', 0, ESC, '-', 0, GS, 'B', 0, ESC, 'M', 0, ESC, 'a', 0}) +
           B({ESC, 'a', 1, ESC, 'E', 1}) + pao + B({ESC, 'E', 0, LF}) +         //
           B({ESC, 'a', 0, GS, '!', 0x10}) + "X" + B({GS, '!', 0}) +           //
           B({ESC, 'M', 1}) + "Y" + B({ESC, 'M', 0, LF}) + regra + B({LF}) +  //
           qrAbc() + B({LF, LF, LF, GS, 'V', 1})},
      {"Bematech", ppEscBematech,
       init + B({ESC, 'F', ESC, 'W', 0, DC2, ESC, '-', 0, GS, 'B', 0, ESC, '5', ESC, 'M', 0, ESC, 'a', 0}) +
           B({ESC, 'a', 1, ESC, 'E'}) + pao + B({ESC, 'F', LF}) +             //
           B({ESC, 'a', 0, ESC, 'W', 1}) + "X" + B({ESC, 'W', 0}) +           //
           B({SI}) + "Y" + B({DC2, LF}) + regra + B({LF}) +                    //
           qrAbc() + B({LF, LF, LF, ESC, 'm'})},
      {"Daruma", ppEscDaruma,
       init + B({ESC, 'F', ESC, 'W', 0, DC2, ESC, '-', 0, ESC, '5', ESC, 'j', 0}) +  //
           B({ESC, 'j', 1, ESC, 'E'}) + pao + B({ESC, 'F', LF}) +                     //
           B({ESC, 'j', 0, ESC, 'W', 1}) + "X" + B({ESC, 'W', 0}) +                   //
           B({SI}) + "Y" + B({DC2, LF}) + regra + B({LF}) +                            //
           qrAbc() + B({LF, LF, LF, ESC, 'm'})},
      // The other ESC/POS models take the generic (Epson) commands.
      {"Vox (genérico)", ppEscVox, QByteArray()},
  };
}

// Each model gets the same ticket, and reset, code page and body must arrive as a single job. Line
// ends are CR LF in the ticket but one LF on these printers.
TEST(PosPrinterTags, TicketPorModeloChegaComOsBytesDoModelo) {
  const QByteArray epson = casosModelo().front().esperado;
  for (const CasoModelo& c : casosModelo()) {
    SCOPED_TRACE(c.nome);
    ImpressoraCapturada imp(c.modelo);
    imp.p.ColunasFonteNormal = 8;
    imp.p.LinhasEntreCupons = 2;
    imp.p.PaginaDeCodigo = pc850;
    imp.p.TipoCorte = ctParcial;
    imp.p.Ativar();
    imp.p.Imprimir(kTicket);
    imp.p.Desativar();
    // An entry without bytes of its own must print just as the Epson one does.
    const QByteArray esperado = c.esperado.isEmpty() ? epson : c.esperado;
    ASSERT_EQ(imp.cap->jobs.size(), 1);
    EXPECT_EQ(hex(imp.cap->jobs.at(0)), hex(esperado));
  }
}

// The text model drops commands but keeps content: the QR and bar code data print as plain text,
// and CR LF stays as it is. The code page still converts ã to C6, though no command selects it. Of
// "\x1b@" only the '@' remains, and the drawer call adds nothing.
TEST(PosPrinterTags, ModeloTextoNaoRecebeBytesDeControle) {
  ImpressoraCapturada imp(ppTexto);
  imp.p.ColunasFonteNormal = 8;
  imp.p.LinhasEntreCupons = 2;
  imp.p.PaginaDeCodigo = pc850;
  imp.p.Ativar();
  imp.p.Imprimir(kTicket + QStringLiteral("</abre_gaveta><code128>12</code128>\x1b@"));
  imp.p.AbrirGaveta(1);
  imp.p.Desativar();
  const QByteArray tudo = imp.cap->bytes;
  EXPECT_EQ(tudo, QByteArray("P\xC6o\r\nXY\r\n--------\r\nABC\r\n\r\n\r\n12@"));
  for (char ch : tudo) {
    // Where char is signed, C6 is negative and would fail the comparison with 0x20 without this
    // cast.
    const unsigned char u = static_cast<unsigned char>(ch);
    EXPECT_TRUE(u >= 0x20 || u == '\r' || u == '\n') << "byte de controle " << int(u);
  }
}

TEST(PosPrinterTags, PaginasDeCodigoConvertemAcentos) {
  // The expected bytes follow this order, one per character in the single-byte pages. A letter the
  // page lacks falls back to its plain form, as Á to 41 on page 437, and a sign with no such form
  // becomes 3f, the question mark, as the euro does outside 1252.
  const QString amostra = QStringLiteral("ÁÉÍÓÚáéíóúçÇãõÃÕÊêÀà€");
  struct Caso {
    TPosPaginaCodigo pagina;
    QByteArray selecao;
    // Hexadecimal text, or null when the sample is expected as UTF-8.
    const char* bytes;
  };
  const std::vector<Caso> casos = {
      {pc437, B({ESC, 't', 0}), "41 90 49 4f 55 a0 82 a1 a2 a3 87 80 61 6f 41 4f 45 88 41 85 3f"},
      {pc850, B({ESC, 't', 2}), "b5 90 d6 e0 e9 a0 82 a1 a2 a3 87 80 c6 e4 c7 e5 d2 88 b7 85 3f"},
      {pc852, B({ESC, 't', 18}), "b5 90 d6 e0 e9 a0 82 a1 a2 a3 87 80 61 6f 41 4f 45 65 41 61 3f"},
      {pc860, B({ESC, 't', 3}), "86 90 8b 9f 96 a0 82 a1 a2 a3 87 80 84 94 8e 99 89 88 91 85 3f"},
      {pc1252, B({ESC, 't', 16}), "c1 c9 cd d3 da e1 e9 ed f3 fa e7 c7 e3 f5 c3 d5 ca ea c0 e0 80"},
      {pcNone, QByteArray(), "41 45 49 4f 55 61 65 69 6f 75 63 43 61 6f 41 4f 45 65 41 61 3f"},
      {pcUTF8, B({FS, '(', 'C', 2, 0, 48, 2}), nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(NomePaginaCodigo(c.pagina).toStdString());
    ImpressoraCapturada imp(ppEscPosEpson);
    imp.p.PaginaDeCodigo = c.pagina;
    imp.p.Ativar();
    imp.p.Imprimir(amostra);
    const QByteArray corpo = c.bytes ? QByteArray::fromHex(QByteArray(c.bytes).replace(' ', "")) : amostra.toUtf8();
    // The page selection comes right after the reset. With pcNone there is no selection at all,
    // only the reset. Taking the job with value(0) yields empty bytes if nothing was printed, so
    // the comparison fails instead of reading past the list.
    EXPECT_EQ(hex(imp.cap->jobs.value(0)), hex(B({ESC, '@'}) + c.selecao + corpo));
  }
}

// A rule fills the line in the font in force. From 48 columns, expanded text halves it to 24,
// condensed text widens it to 64, both together give 32, and </fn> brings back 48.
TEST(PosPrinterTags, RegrasAcompanhamAFonte) {
  ImpressoraCapturada imp(ppEscPosEpson);
  imp.p.ColunasFonteNormal = 48;
  struct Caso {
    const char* texto;
    int tracos;
  };
  for (const Caso& c : {Caso{"</linha_simples>", 48}, Caso{"<e></linha_simples>", 24}, Caso{"<c></linha_simples>", 64},
                        Caso{"<e><c></linha_dupla>", 32}, Caso{"<e></fn></linha_simples>", 48}}) {
    SCOPED_TRACE(c.texto);
    const QByteArray b = imp.p.TraduzirTexto(QString::fromLatin1(c.texto));
    const char traco = QByteArray(c.texto).contains("dupla") ? '=' : '-';
    // The two checks together fix the exact length: the output ends in this many dashes but not in
    // one more.
    EXPECT_TRUE(b.endsWith(QByteArray(c.tracos, traco))) << hex(b);
    EXPECT_FALSE(b.endsWith(QByteArray(c.tracos + 1, traco))) << hex(b);
  }
}

// Closing a block returns to the alignment that was in force when it opened. In the nested case
// the commands run 2, 1, 2, 0: right for X, centre for Y, right again for Z, left for W.
TEST(PosPrinterTags, BlocosDeAlinhamentoVoltamAoAnterior) {
  ImpressoraCapturada imp(ppEscPosEpson);
  const QByteArray esq = B({ESC, 'a', 0}), cen = B({ESC, 'a', 1}), dir = B({ESC, 'a', 2});
  struct Caso {
    const char* texto;
    QByteArray esperado;
  };
  // The same text "</ce>" has two meanings: it closes an open <ce> block, and with none open it
  // centres what follows. In the last case </zera> has discarded the open block, so the "</ce>"
  // after it centres B.
  const std::vector<Caso> casos = {
      {"<ce>A</ce>B", cen + "A" + esq + "B"},
      {"</ce>A</ce>B", cen + "A" + cen + "B"},  // "</ce>" alone centres
      {"<ad>X<ce>Y</ce>Z</ad>W", dir + "X" + cen + "Y" + dir + "Z" + esq + "W"},
      {"<CE>*** T ***</CE>", cen + "*** T ***" + esq},
      {"<ce>A</zera></ce>B", cen + "A" + B({ESC, 'E', 0, GS, '!', 0, ESC, 'M', 0, ESC, '-', 0, GS, 'B', 0, ESC, 'M', 0}) +
                                 esq + cen + "B"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(hex(imp.p.TraduzirTexto(QString::fromLatin1(c.texto))), hex(c.esperado));
  }
}

// Unknown names, broken tags and a block without its end print as written, while known tags match
// in either case. A dropped control character takes nothing else with it: ESC goes and its '@'
// stays. Tab is kept, and CR LF becomes LF.
TEST(PosPrinterTags, TextoQueNaoEhTagSaiComoEsta) {
  ImpressoraCapturada imp(ppEscPosEpson);
  struct Caso {
    QString texto;
    QByteArray esperado;
  };
  const std::vector<Caso> casos = {
      {QStringLiteral("<> a<b </ x"), QByteArray("<> a<b </ x")},
      {QStringLiteral("<da><ec></</A Direita"), QByteArray("<da><ec></</A Direita")},
      {QStringLiteral("<N>x</n>"), B({ESC, 'E', 1}) + "x" + B({ESC, 'E', 0})},
      {QStringLiteral("<qrcode>sem fim"), QByteArray("<qrcode>sem fim")},
      // Data never carries printer commands: control characters of the text are dropped.
      {QStringLiteral("A\x1b@B\x1d" "V\tC\r\nD"), QByteArray("A@BV\tC\nD")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    EXPECT_EQ(hex(imp.p.TraduzirTexto(c.texto)), hex(c.esperado));
  }
}

// A data text joins a layout through EscaparTagsPos: it prints exactly as
// written (as IgnorarTags would print it) and only the layout's own tags
// become commands, in every model, whatever the layout puts around it.
TEST(PosPrinterTags, DadosNoLayoutNuncaViramComandos) {
  struct Caso {
    QString antes, dado, depois;
    const char* codigo = nullptr;  // the data is the content of a QR ("q") or bar code ("b")
  };
  // Some cases split a tag across the join, such as data ending in "</abre_gaveta" before a layout
  // that starts with ">". Neither half is a tag alone, so escaping whole tags only would let the
  // joined text open the drawer.
  const std::vector<Caso> casos = {
      {QStringLiteral("<n>Cliente: "), QStringLiteral("Ana</abre_gaveta></corte></reset>"),
       QStringLiteral("</n>\r\n</corte>")},
      {QStringLiteral("Obs: "), QStringLiteral("<e>GRANDE</e> <QRCODE>x</qrcode> </zera"), QStringLiteral(">\r\n")},
      {QStringLiteral("Obs: "), QStringLiteral("tudo </abre_gaveta"), QStringLiteral("> fim</corte>")},
      {QStringLiteral("Obs: "), QStringLiteral("<"), QStringLiteral("/abre_gaveta>")},
      {QStringLiteral("<qrcode>"), QStringLiteral("a</qrcode></abre_gaveta><qrcode>"), QStringLiteral("</qrcode>fim"), "q"},
      {QStringLiteral("<ean13>"), QStringLiteral("789</ean13>"), QStringLiteral("</ean13></corte_parcial>"), "b"},
      {QString(), QStringLiteral("P\u00e3o <3 <_x> <<n>n> \u00e9 \x1b@"), QStringLiteral("</linha_dupla>")},
  };
  for (const TPosPrinterModelo modelo : {ppEscPosEpson, ppEscBematech, ppEscDaruma, ppTexto}) {
    TOpcoesTraducao o;
    o.modelo = modelo;
    o.pagina = pc850;
    for (const Caso& c : casos) {
      SCOPED_TRACE(NomeModelo(modelo).toStdString() + ": " + c.dado.toStdString());
      // Only the data is escaped; the layout around it goes in as it is, so its own tags still
      // work.
      const QString layout = c.antes + EscaparTagsPos(c.dado) + c.depois;
      const QByteArray impresso = TraduzirTagsPos(layout, o, TModoTags::Traduzir);
      if (c.codigo) {
        // Inside a QR or bar code the data is the code's whole content, as written.
        const QByteArray dado = CodificarTexto(c.dado, pc850);
        // The content sits behind a header with its length. The QR data here has 32 characters, so
        // the length byte is 32 + 3 = 35; the bar code's 11 characters give 11. These counts are
        // of the data as written, so marks left by the escaping would change them. The text model
        // prints the data with no header.
        const QByteArray conteudo =
            modelo == ppTexto ? dado
            : *c.codigo == 'q' ? B({GS, '(', 'k', static_cast<int>(dado.size()) + 3, 0, 49, 80, 48}) + dado
                               : B({GS, 'k', 67, static_cast<int>(dado.size())}) + dado;
        EXPECT_TRUE(impresso.contains(conteudo)) << hex(impresso);
        // Skips the layout's closing tag and checks that the rest prints as it would alone. For
        // "</qrcode>fim" the output must end in "fim", which shows that the closing tag inside the
        // data did not end the code early.
        EXPECT_TRUE(impresso.endsWith(TraduzirTagsPos(c.depois.mid(c.depois.indexOf(QLatin1Char('>')) + 1), o,
                                                      TModoTags::Traduzir)))
            << hex(impresso);
        continue;
      }
      // The joined text must give the same bytes as its three parts translated apart, with the
      // data taken literally. A tag formed across a join would make the two sides differ.
      EXPECT_EQ(hex(impresso), hex(TraduzirTagsPos(c.antes, o, TModoTags::Traduzir) +
                                   TraduzirTagsPos(c.dado, o, TModoTags::Literal) +
                                   TraduzirTagsPos(c.depois, o, TModoTags::Traduzir)));
    }
  }
  // The headline case on the generic model: one cut, the layout's; no drawer, no reset.
  TOpcoesTraducao epson;
  epson.modelo = ppEscPosEpson;
  const QByteArray b = TraduzirTagsPos(QStringLiteral("<n>") + EscaparTagsPos(QStringLiteral("Ana</abre_gaveta></corte></reset>")) +
                                           QStringLiteral("</n></corte>"),
                                       epson, TModoTags::Traduzir);
  // Both the data and the layout contain </corte>, so a count of exactly one shows that only the
  // layout's became a command.
  EXPECT_EQ(b.count(B({GS, 'V', 0})), 1);
  EXPECT_FALSE(b.contains(B({ESC, 'p'})));
  EXPECT_FALSE(b.contains(B({ESC, '@'})));
  EXPECT_TRUE(b.contains("Ana</abre_gaveta></corte></reset>"));
  // Texts without a '<' that could open a tag stay as they are (their width too).
  for (const QString& t : {QStringLiteral("Pizza 1/2 calabresa"), QStringLiteral("a < b, 5 > 3"), QStringLiteral("<<>"),
                           QString(), QStringLiteral("<\u00e9>")})
    EXPECT_EQ(EscaparTagsPos(t), t);
}

// IgnorarTags prints the tags themselves as text. With TraduzirTags off the tags vanish without
// commands, but their content stays: a rule of 4 dashes and the QR text. Passing false to
// TraduzirTexto does the same for one call, even while the property is on.
TEST(PosPrinterTags, ChavesDeTraducaoDeTags) {
  ImpressoraCapturada imp(ppEscPosEpson);
  imp.p.ColunasFonteNormal = 4;
  const QString t = QStringLiteral("<n>A</n></linha_simples><qrcode>Q</qrcode>");
  imp.p.IgnorarTags = true;
  EXPECT_EQ(imp.p.TraduzirTexto(t), QByteArray("<n>A</n></linha_simples><qrcode>Q</qrcode>"));
  imp.p.IgnorarTags = false;
  imp.p.TraduzirTags = false;
  EXPECT_EQ(imp.p.TraduzirTexto(t), QByteArray("A----Q"));
  imp.p.TraduzirTags = true;
  EXPECT_EQ(imp.p.TraduzirTexto(t, false), QByteArray("A----Q"));
}

TEST(PosPrinterTags, CodigosDeBarrasEConfiguracaoDoQrCode) {
  ImpressoraCapturada imp(ppEscPosEpson);
  imp.p.ConfigBarras.MostrarCodigo = true;
  imp.p.ConfigBarras.Altura = 80;
  // Expected before each bar code: the text shown with the bars, then the height of 80. The MSI
  // case below has no such prefix, as no bar code is sent.
  const QByteArray cfg = B({GS, 'H', 2, GS, 'h', 80});
  // The byte after the type is the number of data bytes: the 12 digits are sent as given, with no
  // check digit added.
  EXPECT_EQ(hex(imp.p.TraduzirTexto(QStringLiteral("<ean13>789123456789</ean13>"))),
            hex(cfg + B({GS, 'k', 67, 12}) + "789123456789"));
  // Code set C packs two digits into one byte, so 123456 becomes 12, 34, 56. With the two bytes
  // that select the set, the count is 5.
  EXPECT_EQ(hex(imp.p.TraduzirTexto(QStringLiteral("<code128c>123456</code128c>"))),
            hex(cfg + B({GS, 'k', 73, 5, '{', 'C', 12, 34, 56})));
  // A brace introduces code sets in this command, so one in the data is doubled. "a{b" becomes
  // "{Ba{{b", 6 bytes counting the "{B" in front.
  EXPECT_EQ(hex(imp.p.TraduzirTexto(QStringLiteral("<code128>a{b</code128>"))),
            hex(cfg + B({GS, 'k', 73, 6}) + "{Ba{{b"));
  // No ESC/POS command for MSI: the data prints as text.
  EXPECT_EQ(imp.p.TraduzirTexto(QStringLiteral("<msi>1234</msi>")), QByteArray("1234"));
  // QR settings inside the text change the QR codes that follow.
  const QByteArray qr = imp.p.TraduzirTexto(
      QStringLiteral("<qrcode_tipo>1</qrcode_tipo><qrcode_largura>6</qrcode_largura><qrcode_error>3</qrcode_error>"
                     "<qrcode>Z</qrcode>"));
  // The settings send nothing by themselves; they show up in the next code. Type and error level
  // go as digit characters, 1 as 49 and 3 as 51, while the width goes as the plain number 6. One
  // data byte gives a length of 3 + 1 = 4.
  EXPECT_EQ(hex(qr), hex(B({GS, '(', 'k', 4, 0, 49, 65, 49, 0, GS, '(', 'k', 3, 0, 49, 67, 6, GS, '(', 'k', 3, 0, 49,
                            69, 51, GS, '(', 'k', 4, 0, 49, 80, 48, 'Z', GS, '(', 'k', 3, 0, 49, 81, 48})));
}

TEST(PosPrinterTags, LogoEModoPaginaSoNoGenerico) {
  ImpressoraCapturada epson(ppEscPosEpson);
  epson.p.ConfigLogo.KeyCode1 = 65;
  epson.p.ConfigLogo.KeyCode2 = 66;
  // The region is returned as tag text to be placed inside <mp>. The third argument is the height
  // and the fourth the width, but the command sends width first, low byte first: 290 is 22 01 and
  // 230 is E6 00.
  const QString t = QStringLiteral("</logo><mp>") + epson.p.ConfigurarRegiaoModoPagina(0, 0, 230, 290, 0) +
                    QStringLiteral("A</mp>");
  EXPECT_EQ(hex(epson.p.TraduzirTexto(t)),
            hex(B({GS, '(', 'L', 6, 0, 48, 69, 65, 66, 1, 1, ESC, 'L', ESC, 'W', 0, 0, 0, 0, 0x22, 0x01, 0xE6, 0, ESC,
                   'T', 0, 'A', 0x0C})));
  ImpressoraCapturada bema(ppEscBematech);
  // Without page mode the region settings must vanish too, not print as text; only the content is
  // left. The tag is reported as unsupported, so a caller can tell that something was dropped.
  EXPECT_EQ(bema.p.TraduzirTexto(t), QByteArray("A"));
  EXPECT_TRUE(bema.p.TagsNaoSuportadas().contains(QStringLiteral("<mp>")));
  EXPECT_FALSE(epson.p.TagsNaoSuportadas().contains(QStringLiteral("<mp>")));
}

TEST(PosPrinterTags, RasterSoNoGenericoEComConteudoValido) {
  // 10 dots by 2 rows: two bytes a row.
  const QByteArray bits = B({0xFF, 0xC0, 0x80, 0x40});
  const QString tag = QStringLiteral("<raster>10;2;%1</raster>").arg(QString::fromLatin1(bits.toBase64()));
  ImpressoraCapturada epson(ppEscPosEpson);
  EXPECT_EQ(hex(epson.p.TraduzirTexto(tag + QStringLiteral("A"))),
            hex(B({GS, 'v', '0', 0, 2, 0, 2, 0}) + bits + QByteArray("A")));
  // The byte count must match the size: 10 by 3 needs 6 bytes and the data has 4. The negative
  // case has a count that could seem right, as -1 byte times -1 rows is 1 and "AA==" decodes to
  // one byte, so the signs have to be checked on their own.
  const QString invalidos[] = {
      QStringLiteral("<raster>10;3;%1</raster>").arg(QString::fromLatin1(bits.toBase64())),  // bytes do not match
      QStringLiteral("<raster>10;2;não é base64</raster>"),
      QStringLiteral("<raster>0;2;</raster>"),
      QStringLiteral("<raster>10;2</raster>"),
      QStringLiteral("<raster>-8;-1;AA==</raster>"),
  };
  // A bad image is dropped whole, with none of its text printed, and the text after it still
  // prints.
  for (const QString& t : invalidos) EXPECT_EQ(epson.p.TraduzirTexto(t + QStringLiteral("A")), QByteArray("A")) << t.toStdString();
  for (TPosPrinterModelo m : {ppEscBematech, ppEscDaruma, ppTexto}) {
    ImpressoraCapturada outra(m);
    // Here the text model differs from its handling of QR codes: image data means nothing as text,
    // so it is left out.
    EXPECT_EQ(outra.p.TraduzirTexto(tag + QStringLiteral("A")), QByteArray("A")) << m;
    EXPECT_TRUE(outra.p.TagsNaoSuportadas().contains(QStringLiteral("<raster>")));
  }
  EXPECT_FALSE(epson.p.TagsNaoSuportadas().contains(QStringLiteral("<raster>")));
}

TEST(PosPrinterTags, AlturasDeTextoEQrCode) {
  PosPrinter p;
  // The height is lines times line spacing: 3 lines at the default give 90, so 30 a line, and at
  // 40 they give 120.
  EXPECT_EQ(p.CalcularAlturaTexto(3), 90);
  p.EspacoEntreLinhas = 40;
  EXPECT_EQ(p.CalcularAlturaTexto(3), 120);
  p.ConfigQRCode.LarguraModulo = 4;
  // A QR code of version v has 17 + 4v modules a side. At error level M, version 1 holds 20
  // alphanumeric characters, so the 21st moves it to version 2, from 21 to 25 modules. Each module
  // is 4 dots wide here, so version 1 is 84 dots high.
  EXPECT_EQ(p.CalcularAlturaQRCodeAlfaNumM(QString(20, QLatin1Char('A'))), 21 * 4);   // version 1
  EXPECT_EQ(p.CalcularAlturaQRCodeAlfaNumM(QString(21, QLatin1Char('A'))), 25 * 4);   // version 2
  EXPECT_EQ(p.CalcularAlturaQRCodeAlfaNumM(QString(311, QLatin1Char('A'))), 57 * 4);  // version 10
  EXPECT_EQ(p.ColunasFonteExpandida(), 24);
  EXPECT_EQ(p.ColunasFonteCondensada(), 64);
}

// ---------------------------------------------------------------- jobs, drawer, status

TEST(PosPrinter, CopiasBufferEControlePorta) {
  ImpressoraCapturada imp(ppEscPosEpson);
  // With this on, the port is held only while something is sent, so Ativar must leave it closed
  // again.
  imp.p.ControlePorta = true;
  imp.p.Ativar();
  EXPECT_EQ(imp.cap->aberturas, 1);  // opened once to see that it can be
  EXPECT_EQ(imp.cap->fechamentos, 1);
  imp.p.Buffer << QStringLiteral("L1") << QStringLiteral("L2");
  // The last argument is the number of copies. The lines waiting in Buffer print before the text,
  // one LF after each, and Buffer is emptied once they are out, so they do not come back in the
  // next job.
  imp.p.Imprimir(QStringLiteral("fim"), true, true, true, 2);
  ASSERT_EQ(imp.cap->jobs.size(), 2);
  EXPECT_EQ(imp.cap->jobs.at(0), B({ESC, '@'}) + "L1\nL2\nfim\n");
  // Each copy is a complete job with its own reset, not a repeat of the text inside one job.
  EXPECT_EQ(imp.cap->jobs.at(1), imp.cap->jobs.at(0));
  EXPECT_TRUE(imp.p.Buffer.isEmpty());
  // One opening from Ativar plus one for each of the two copies.
  EXPECT_EQ(imp.cap->aberturas, 3);  // the port opened and closed around each copy
  EXPECT_EQ(imp.cap->fechamentos, 3);
}

// Drawer numbers start at 1 but the generic command counts from 0, so drawer 2 sends 1. Bematech
// uses a different command byte for each drawer. The text model has no command and sends nothing.
TEST(PosPrinter, GavetaPorModelo) {
  struct Caso {
    TPosPrinterModelo modelo;
    int gaveta;
    QByteArray esperado;
  };
  for (const Caso& c : {Caso{ppEscPosEpson, 1, B({ESC, 'p', 0, 25, 100})}, Caso{ppEscPosEpson, 2, B({ESC, 'p', 1, 25, 100})},
                        Caso{ppEscBematech, 1, B({ESC, 'v', 50})}, Caso{ppEscBematech, 2, B({ESC, 0x80, 50})},
                        Caso{ppEscDaruma, 1, B({ESC, 'p'})}, Caso{ppEscSunmi, 1, B({ESC, 'p', 0, 25, 100})},
                        Caso{ppTexto, 1, QByteArray()}}) {
    SCOPED_TRACE(NomeModelo(c.modelo).toStdString() + " gaveta " + std::to_string(c.gaveta));
    ImpressoraCapturada imp(c.modelo);
    imp.p.Ativar();
    imp.p.AbrirGaveta(c.gaveta);
    // Compares everything sent since the start, so it also shows that activating sends no bytes of
    // its own.
    EXPECT_EQ(hex(imp.cap->bytes), hex(c.esperado));
  }
}

TEST(PosPrinter, ImprimirSemAtivarFalha) {
  ImpressoraCapturada imp(ppEscPosEpson);
  // The refusal comes before anything is sent, as the empty capture shows.
  EXPECT_THROW(imp.p.Imprimir(QStringLiteral("x")), PosPrinterErro);
  EXPECT_TRUE(imp.cap->bytes.isEmpty());
  PosPrinter semPorta;
  try {
    // With no port set, activation itself fails, and the printer must stay inactive.
    semPorta.Ativar();
    FAIL() << "ativou sem porta";
  } catch (const PosPrinterErro& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Porta da impressora não informada"));
  }
  EXPECT_FALSE(semPorta.Ativo());
}

TEST(PosPrinter, LeituraDeStatus) {
  ImpressoraCapturada imp(ppEscPosEpson);
  imp.p.Ativar();
  // One answer byte for each of the three queries below, in their order. The first is 0x12, the
  // idle value also seen in the second, plus the 0x04 bit for the drawer. The third has the bits
  // 0x04 and 0x08 for paper running low.
  imp.cap->respostas = QByteArray("\x16\x12\x0C", 3);  // drawer open, paper near end
  const int st = imp.p.LerStatusImpressora();
  EXPECT_EQ(NomesStatus(st).join(QStringLiteral(", ")), QStringLiteral("stPoucoPapel, stGavetaAberta"));
  EXPECT_EQ(imp.cap->bytes, QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9));
  // The prepared answers are used up, so this call reads nothing. It must return the read error
  // alone, not the states found before.
  EXPECT_EQ(imp.p.LerStatusImpressora(), stErroLeitura);  // no answer
}

TEST(PosPrinter, LeituraDeInformacoes) {
  ImpressoraCapturada imp(ppEscPosEpson);
  imp.p.Ativar();
  // Each answer starts with an underscore and ends with a zero byte, and both are removed from the
  // result. The length is given because the text would otherwise end at the first zero.
  imp.cap->respostas = QByteArray("_EPSON\0_TM-T20\0_1.05\0", 22);
  EXPECT_EQ(imp.p.LerInfoImpressora(), QStringLiteral("Fabricante: EPSON\r\nModelo: TM-T20\r\nFirmware: 1.05"));
  EXPECT_EQ(imp.cap->bytes, QByteArray("\x1dI\x42\x1dI\x43\x1dI\x41"));
}

// ---------------------------------------------------------------- ports

class PortasTest : public kvtest::ProgramDirTest {};

TEST_F(PortasTest, EnderecosEscolhemAPorta) {
  struct Caso {
    const char* endereco;
    const char* tipo;
    QString descricao;
  };
  // COM and LPT numbers start at 1 and device numbers at 0, so COM3 is ttyS2 and LPT1 is lp0. A
  // network address without a port gets 9100, and a bare file name goes to the program folder. A
  // name that fits none of these is taken as a print queue.
  const std::vector<Caso> casos = {
      {"192.168.0.50:9100", "tcp", QStringLiteral("192.168.0.50:9100")},
      {"tcp:impressora-bar", "tcp", QStringLiteral("impressora-bar:9100")},
      {"cups:EPSON_TM20", "cups", QStringLiteral("cups:EPSON_TM20")},
      {"COM3", "serial", QStringLiteral("/dev/ttyS2")},
      {"/dev/ttyUSB0", "serial", QStringLiteral("/dev/ttyUSB0")},
      {"LPT1", "arquivo", QStringLiteral("/dev/lp0")},
      {"/dev/usb/lp0", "arquivo", QStringLiteral("/dev/usb/lp0")},
      {"saida.prn", "arquivo", programDir() + QStringLiteral("/saida.prn")},
      {"EPSON TM20", "cups", QStringLiteral("cups:EPSON TM20")},  // a printer's name
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.endereco);
    auto porta = CriarPortaImpressora(QString::fromLatin1(c.endereco), TParametrosSerial(), 1000);
    // The factory returns the base type, so the casts find out which port was built. No device
    // here has to exist, since the port is not opened.
    const std::string tipo = dynamic_cast<PortaTcp*>(porta.get())       ? "tcp"
                             : dynamic_cast<PortaCups*>(porta.get())    ? "cups"
                             : dynamic_cast<PortaSerial*>(porta.get())  ? "serial"
                             : dynamic_cast<PortaArquivo*>(porta.get()) ? "arquivo"
                                                                        : "?";
    EXPECT_EQ(tipo, c.tipo);
    EXPECT_EQ(porta->descricao(), c.descricao);
  }
  EXPECT_THROW(CriarPortaImpressora(QStringLiteral("  "), TParametrosSerial(), 1000), PosPrinterErro);
}

TEST_F(PortasTest, CompartilhamentoWindowsMapeadoPeloIni) {
  // The map is looked up in the program folder, which this fixture provides.
  ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
  f.WriteString(QStringLiteral("MAPA_IMPRESSORAS"), QStringLiteral("\\\\CAIXA01\\EPSON"), QStringLiteral("cups:TM20"));
  f.WriteString(QStringLiteral("MAPA_IMPRESSORAS"), QStringLiteral("COZINHA\\BEMA"), QStringLiteral("10.0.0.9:9100"));
  // The share is found whatever its letter case, and the next line finds a key stored without the
  // leading backslashes. A share on localhost needs no entry: its name is used as the queue.
  EXPECT_EQ(CriarPortaImpressora(QStringLiteral("\\\\caixa01\\epson"), {}, 1000)->descricao(), QStringLiteral("cups:TM20"));
  EXPECT_EQ(CriarPortaImpressora(QStringLiteral("\\\\COZINHA\\BEMA"), {}, 1000)->descricao(), QStringLiteral("10.0.0.9:9100"));
  EXPECT_EQ(CriarPortaImpressora(QStringLiteral("\\\\localhost\\imp1"), {}, 1000)->descricao(), QStringLiteral("cups:imp1"));
  try {
    // An unmapped share on another computer must fail with a message that says where to configure
    // it, rather than fall back to a queue of that name.
    CriarPortaImpressora(QStringLiteral("\\\\OUTRO\\IMP"), {}, 1000);
    FAIL() << "compartilhamento sem destino aceito";
  } catch (const PosPrinterErro& e) {
    EXPECT_EQ(e.message(), QStringLiteral("A impressora compartilhada \\\\OUTRO\\IMP não tem destino configurado "
                                          "(impressoras.ini [MAPA_IMPRESSORAS])"));
  }
}

// A model above 0 set without a computer name gives "\\\" + the printer name:
// the name is the address itself, read as any other address but a share.
TEST_F(PortasTest, CompartilhamentoSemComputadorEhOEnderecoDireto) {
  struct Caso {
    const char* endereco;
    QString descricao;
  };
  // Six backslashes in the source are three in the address. What follows them is read by the usual
  // rules, so LPT1 is again /dev/lp0.
  const std::vector<Caso> casos = {
      {"\\\\\\/dev/usb/lp0", QStringLiteral("/dev/usb/lp0")},
      {"\\\\\\LPT1", QStringLiteral("/dev/lp0")},
      {"\\\\\\192.168.0.60:9100", QStringLiteral("192.168.0.60:9100")},
      {"\\\\\\EPSON", QStringLiteral("cups:EPSON")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.endereco);
    EXPECT_EQ(CriarPortaImpressora(QString::fromLatin1(c.endereco), {}, 1000)->descricao(), c.descricao);
  }
  // Neither a share inside it nor an empty printer name.
  for (const char* errado : {"\\\\\\\\\\CAIXA01\\EPSON", "\\\\\\", "\\\\\\  "}) {
    SCOPED_TRACE(errado);
    // After the three backslashes are taken off, what is left is another share, nothing, or only
    // blanks, and each is refused.
    EXPECT_THROW(CriarPortaImpressora(QString::fromLatin1(errado), {}, 1000), PosPrinterErro);
  }
}

TEST_F(PortasTest, ArquivoRecebeOsJobsEmSequencia) {
  PosPrinter p;
  p.Modelo = ppTexto;
  p.Porta = QStringLiteral("saida.prn");
  p.Ativar();
  p.Imprimir(QStringLiteral("um\r\n"));
  p.Imprimir(QStringLiteral("dois\r\n"));
  p.Desativar();
  // The second job is added after the first instead of replacing it. The text model adds no reset,
  // so the file holds only the two lines.
  EXPECT_EQ(readFile(QStringLiteral("saida.prn")), QByteArray("um\r\ndois\r\n"));
}

TEST_F(PortasTest, FilaCupsRecebeArgumentosSemShell) {
  // A stand-in for lp that writes its arguments (one per line) and its input to files.
  const QString dir = programDir();
  const QString script = dir + QStringLiteral("/lp-falso.sh");
  // Writing one argument per line shows where each argument begins and ends. The script's %s is
  // not a place marker for arg(), which fills in only the %1.
  writeFile(QStringLiteral("lp-falso.sh"),
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1/args\"\ncat > \"%1/job\"\n")
                .arg(dir)
                .toUtf8());
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The setting is static and would also apply to later tests, so it is put back below, before the
  // checks.
  PortaCups::setPrograma(script);
  PosPrinter p;
  p.Modelo = ppEscPosEpson;
  // The queue name holds a space, a semicolon and a command substitution. It must arrive as one
  // argument, unchanged; a shell would split the name and run parts of it.
  p.Porta = QStringLiteral("cups:Fila; rm -rf x $(id)");
  p.Ativar();
  p.Imprimir(QStringLiteral("<n>A</n>"));
  p.Desativar();
  PortaCups::setPrograma(QString());
  EXPECT_EQ(readFile(QStringLiteral("args")), QByteArray("-d\nFila; rm -rf x $(id)\n-o\nraw\n"));
  EXPECT_EQ(readFile(QStringLiteral("job")), B({ESC, '@', ESC, 'E', 1, 'A', ESC, 'E', 0}));
}

TEST_F(PortasTest, FilaCupsQueFalhaDaErro) {
  // The script reads its whole input before failing, so the error reported is its exit and its
  // message, not a broken pipe while the job is being written.
  writeFile(QStringLiteral("lp-erro.sh"), QByteArray("#!/bin/sh\ncat > /dev/null\necho 'lp: fila inexistente' >&2\nexit 1\n"));
  QFile::setPermissions(programDir() + QStringLiteral("/lp-erro.sh"), QFile::ReadOwner | QFile::ExeOwner);
  PortaCups::setPrograma(programDir() + QStringLiteral("/lp-erro.sh"));
  PosPrinter p;
  p.Modelo = ppTexto;
  p.Porta = QStringLiteral("cups:NADA");
  // Activating a queue that does not exist succeeds; the fault appears only when a job is sent.
  p.Ativar();
  try {
    p.Imprimir(QStringLiteral("x"));
    // FAIL would return at once and skip the line that puts the program setting back; ADD_FAILURE
    // records the failure and goes on.
    ADD_FAILURE() << "impressão aceita";
  } catch (const PosPrinterErro& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro ao imprimir na fila NADA: lp: fila inexistente"));
  }
  PortaCups::setPrograma(QString());
}

TEST(PortaTcpTest, TicketChegaInteiroNaImpressoraDeRede) {
  garantirAplicacao();
  QTcpServer servidor;
  // Port 0 lets the system pick a free port, which is then read back for the address.
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
  const QString endereco = QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort());
  // A ticket larger than the socket buffers, sent in writes of 10 lines.
  QString ticket = QStringLiteral("</ce><n>COZINHA</n>\r\n");
  for (int i = 0; i < 20000; ++i) ticket += QStringLiteral("Linha %1 ação\r\n").arg(i);
  ticket += QStringLiteral("</corte>");
  QByteArray esperado;
  QString erro;
  // The terminal prints from a thread of its own while the printer side reads here.
  std::thread terminal([&] {
    PosPrinter p;
    p.Modelo = ppEscPosEpson;
    p.PaginaDeCodigo = pc860;
    // Makes the printer send in many small writes, so a lost or repeated block between writes
    // would show.
    p.LinhasBuffer = 10;
    p.Porta = endereco;
    // Worked out by the same translation that printing uses, so the comparison below tests the
    // transport. The fixed start and end checked last guard the content itself.
    esperado = p.ComandoInicializacao() + p.TraduzirTexto(ticket);
    try {
      p.Ativar();
      p.Imprimir(ticket);
    } catch (const PosPrinterErro& e) {
      // Kept for later, because an exception leaving the thread would end the whole test program.
      erro = e.message();
    }
    p.Desativar();
  });
  QByteArray recebido;
  if (servidor.waitForNewConnection(5000)) {
    std::unique_ptr<QTcpSocket> conexao(servidor.nextPendingConnection());
    while (conexao->waitForReadyRead(3000) || conexao->bytesAvailable() > 0) recebido += conexao->readAll();
  }
  // The thread writes esperado and erro, so both may be read only after this.
  terminal.join();
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  // Each line has 12 fixed bytes plus its number. The numbers 0 to 19999 have 88890 digits, so the
  // lines alone come to 240000 + 88890 = 328890 bytes.
  EXPECT_GT(esperado.size(), 300000);
  EXPECT_EQ(recebido.size(), esperado.size());
  // A plain comparison, so a mismatch does not print hundreds of kilobytes; the sizes are compared
  // first to give a readable hint.
  EXPECT_TRUE(recebido == esperado);
  EXPECT_TRUE(recebido.startsWith(B({ESC, '@', ESC, 't', 3, ESC, 'a', 1, ESC, 'E', 1}) + "COZINHA"));
  // One LF ends the last line and four more come before the cut.
  EXPECT_TRUE(recebido.endsWith(B({LF, LF, LF, LF, LF, GS, 'V', 0})));
}

TEST(PortaSerialTest, BytesSaemPelaPortaSerial) {
  // A pseudo-terminal stands in for the printer's serial line.
  kvtest::PseudoTerminal pt;
  ASSERT_TRUE(pt.aberto());
  const QString escravo = pt.escravo();
  PosPrinter p;
  p.Modelo = ppEscPosEpson;
  // The prefix forces a serial port, whatever the path looks like.
  p.Porta = QStringLiteral("serial:") + escravo;
  p.Device.setParamsString(QStringLiteral("BAUD=19200 DATA=8 PARITY=N STOP=1 HANDSHAKE=RTS/CTS"));
  EXPECT_TRUE(p.Device.HardFlow);
  // A pseudo-terminal has no RTS and CTS lines, so hardware flow control is switched off before
  // opening. The settings text at the end must show this change and keep the rest.
  p.Device.setHandShake(TParametrosSerial::hsNenhum);
  p.Ativar();
  p.Imprimir(QStringLiteral("<n>OK</n>\r\n"));
  p.AbrirGaveta();
  p.Desativar();
  const QByteArray esperado = B({ESC, '@', ESC, 'E', 1, 'O', 'K', ESC, 'E', 0, LF, ESC, 'p', 0, 25, 100});
  QByteArray lido;
  // Reading can wait until after printing because the 16 bytes fit in the terminal's buffer; the
  // large network ticket needs a thread instead. The loop stops once enough has arrived, or after
  // 50 tries.
  for (int i = 0; i < 50 && lido.size() < esperado.size(); ++i) lido += pt.ler(100);
  EXPECT_EQ(hex(lido), hex(esperado));
  EXPECT_EQ(p.Device.ParamsString(), QStringLiteral("BAUD=19200 DATA=8 PARITY=N STOP=1 HANDSHAKE=NENHUM"));
}

TEST(PortaTcpTest, ConexaoRecusadaNaoAtivaNemEnvia) {
  garantirAplicacao();
  QTcpServer servidor;
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
  const quint16 porta = servidor.serverPort();
  // Listening first and then closing gives a port number that was free a moment ago, so the
  // connection is refused instead of reaching some other service.
  servidor.close();  // nobody listens there now
  PosPrinter p;
  p.Modelo = ppEscPosEpson;
  p.Porta = QStringLiteral("127.0.0.1:%1").arg(porta);
  try {
    p.Ativar();
    FAIL() << "ativou sem impressora";
  } catch (const PosPrinterErro& e) {
    // Only the start is compared, because the reason after the colon is the system's text and
    // varies.
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível conectar à impressora 127.0.0.1:%1: ").arg(porta)))
        << e.message().toStdString();
  }
  EXPECT_FALSE(p.Ativo());
  // A failed activation leaves the printer as if it had never been activated, so printing is
  // refused too.
  EXPECT_THROW(p.Imprimir(QStringLiteral("x")), PosPrinterErro);
}

}  // namespace
