// The POS printers of the terminal: the set-up of a sector, the print session
// and its lock, the printer of a sector, the printer address, the cash drawer,
// and the printers the older settings stores convert into.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

#include "platform/app/AppPaths.h"
#include "platform/db/CdsXml.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniFile.h"
#include "printing/ImpressoraPOS.h"
#include "printing/impressao_apoio.h"
#include "printing/impressoras_teste.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/MigracaoXml.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

using namespace dev;
using imptest::ImpressoraDeTeste;

// Runs the printer set-up, the print session, the cash drawer and the address functions, mostly
// against capture ports, and compares what reached the port. A test first writes the ini section
// or settings, puts a test printer in place as the main form's printer, then calls the code.
// Building a SessaoImpressao reads the section and opens the port at once, so the section must
// exist by then; leaving its scope closes the printer. The main printer, the status bar notice and
// the worker's printer factory are process-wide, so whichever a test sets is reset before it ends.
QByteArray B(std::initializer_list<int> v) {
  QByteArray b;
  for (int x : v) b.append(static_cast<char>(x));
  return b;
}

class ImpressoraPOSTest : public kvtest::ProgramDirTest {
 protected:
  // Each call builds a new IniFile on the same path, so the tests depend on a write being visible
  // to other readers as soon as it is made.
  ini::IniFile impressoras() { return ini::IniFile(app::resolve(QStringLiteral("impressoras.ini"))); }
  // Writes only the keys that decide model and address; whatever else a test needs, it adds to the
  // section before it opens a session.
  void secao(const QString& s, int modelo, const QString& servidor, const QString& impressora) {
    ini::IniFile f = impressoras();
    f.WriteInteger(s, QStringLiteral("MODELO"), modelo);
    f.WriteString(s, QStringLiteral("SERVIDOR"), servidor);
    f.WriteString(s, QStringLiteral("IMPRESSORA"), impressora);
  }
  QString logDoDia() const { return imptest::LogDoDia(programDir()); }
};

// ---------------------------------------------------------------- set-up of a sector

TEST_F(ImpressoraPOSTest, SessaoLeOModeloEAPortaDaSecao) {
  // MODELO picks the command set and also the form of the port. With CAIXA01 and EPSON, model 2
  // gives \\CAIXA01\EPSON and model 0 gives EPSON alone. With an empty computer name, three
  // backslashes stand before EPSON: two leading ones and the separator.
  struct Caso {
    const char* secao;        // section written
    int modelo;
    const char* servidor;
    const char* pedido;       // printer name asked for
    TPosPrinterModelo esperado;
    QString porta;
  };
  const QString compartilhada = QStringLiteral("\\\\CAIXA01\\EPSON");
  const std::vector<Caso> casos = {
      {"CAIXA", 2, "CAIXA01", "CAIXA", ppEscBematech, compartilhada},
      {"CAIXA", 0, "CAIXA01", "CAIXA", ppTexto, QStringLiteral("EPSON")},
      {"CAIXA", 7, "CAIXA01", "CAIXA", ppTexto, compartilhada},  // an unknown model prints as text, the port stays shared
      {"DELIVERY", 1, "CAIXA01", "delivery", ppEscPosEpson, compartilhada},  // matched in capitals
      {"BAR", 1, "", "BAR", ppEscPosEpson, QStringLiteral("\\\\\\EPSON")},  // no computer: the port layer's bare address
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.secao) + " MODELO " + std::to_string(c.modelo));
    // The file starts afresh, so a case cannot find the section of an earlier one.
    QFile::remove(app::resolve(QStringLiteral("impressoras.ini")));
    ini::IniFile f = impressoras();
    const QString s = QString::fromLatin1(c.secao);
    f.WriteInteger(s, QStringLiteral("MODELO"), c.modelo);
    f.WriteString(s, QStringLiteral("SERVIDOR"), QString::fromLatin1(c.servidor));
    f.WriteString(s, QStringLiteral("IMPRESSORA"), QStringLiteral("EPSON"));
    // One printer per case: the capture gathers addresses, and the check below wants exactly one
    // opening.
    ImpressoraDeTeste imp;
    {
      SessaoImpressao sessao(QString::fromLatin1(c.pedido));
      EXPECT_TRUE(sessao.Configurada());
      EXPECT_EQ(&sessao.Impressora(), &imp.p);  // the GUI thread prints on the main form's printer
      EXPECT_EQ(imp.p.Modelo, c.esperado);
      EXPECT_EQ(imp.p.Porta, c.porta);
      EXPECT_TRUE(imp.p.Ativo());
      EXPECT_EQ(imp.cap->enderecos, QStringList{c.porta});
    }
    // The session's destructor has closed the port; nothing in the test does so itself.
    EXPECT_FALSE(imp.p.Ativo());
  }
}

TEST_F(ImpressoraPOSTest, SessaoLeTodasAsOpcoesDaSecao) {
  ini::IniFile f = impressoras();
  const QString s = QStringLiteral("COZINHA");
  f.WriteInteger(s, QStringLiteral("MODELO"), 3);
  f.WriteString(s, QStringLiteral("IMPRESSORA"), QStringLiteral("DR800"));
  f.WriteString(s, QStringLiteral("SERVIDOR"), QStringLiteral("BALCAO"));
  f.WriteString(s, QStringLiteral("ARQLOG"), QStringLiteral("pos.log"));
  f.WriteInteger(s, QStringLiteral("LINHASBUFFER"), 7);
  f.WriteInteger(s, QStringLiteral("LINHASPULAR"), 9);  // not read: the set-up always feeds 5
  f.WriteInteger(s, QStringLiteral("ESPACOENTRELINHAS"), 40);
  f.WriteInteger(s, QStringLiteral("COLUNAS"), 42);
  f.WriteBool(s, QStringLiteral("CONTROLEPORTA"), true);
  f.WriteBool(s, QStringLiteral("TRADUZIRTAGS"), false);
  f.WriteBool(s, QStringLiteral("IGNORARTAGS"), true);
  // The code page is stored as a number that selects an entry: 4 comes out as pc860 below.
  f.WriteInteger(s, QStringLiteral("PAGINADECODIGO"), 4);
  f.WriteBool(s, QStringLiteral("HRI"), true);
  f.WriteInteger(s, QStringLiteral("LARGURA"), 3);
  f.WriteInteger(s, QStringLiteral("ALTURA"), 90);
  f.WriteInteger(s, QStringLiteral("TIPO"), 1);
  f.WriteInteger(s, QStringLiteral("LARGURAMODULO"), 6);
  f.WriteInteger(s, QStringLiteral("ERRORLEVEL"), 2);
  f.WriteInteger(s, QStringLiteral("KC1"), 40);
  f.WriteInteger(s, QStringLiteral("KC2"), 41);
  f.WriteInteger(s, QStringLiteral("FATORX"), 2);
  f.WriteInteger(s, QStringLiteral("FATORY"), 3);
  f.WriteBool(s, QStringLiteral("CORTE_PARCIAL"), true);
  ImpressoraDeTeste imp;
  // Set to the opposite of what is expected, so the check at the end proves that the set-up turned
  // paper cutting back on.
  imp.p.CortaPapel = false;
  // Asked for in small letters: the section is still found, and the log names it in capitals.
  SessaoImpressao sessao(QStringLiteral("cozinha"));
  ASSERT_TRUE(sessao.Configurada());
  const PosPrinter& p = imp.p;
  EXPECT_EQ(p.Modelo, ppEscDaruma);
  EXPECT_EQ(p.Porta, QStringLiteral("\\\\BALCAO\\DR800"));
  EXPECT_EQ(p.ArqLOG, QStringLiteral("pos.log"));
  EXPECT_EQ(p.LinhasBuffer, 7);
  EXPECT_EQ(p.LinhasEntreCupons, 5);
  EXPECT_EQ(p.EspacoEntreLinhas, 40);
  EXPECT_EQ(p.ColunasFonteNormal, 42);
  EXPECT_TRUE(p.ControlePorta);
  EXPECT_FALSE(p.TraduzirTags);
  EXPECT_TRUE(p.IgnorarTags);
  EXPECT_EQ(p.PaginaDeCodigo, pc860);
  EXPECT_TRUE(p.ConfigBarras.MostrarCodigo);
  EXPECT_EQ(p.ConfigBarras.LarguraLinha, 3);
  EXPECT_EQ(p.ConfigBarras.Altura, 90);
  EXPECT_EQ(p.ConfigQRCode.Tipo, 1);
  EXPECT_EQ(p.ConfigQRCode.LarguraModulo, 6);
  EXPECT_EQ(p.ConfigQRCode.ErrorLevel, 2);
  EXPECT_EQ(p.ConfigLogo.KeyCode1, 40);
  EXPECT_EQ(p.ConfigLogo.KeyCode2, 41);
  EXPECT_EQ(p.ConfigLogo.FatorX, 2);
  EXPECT_EQ(p.ConfigLogo.FatorY, 3);
  EXPECT_EQ(p.TipoCorte, ctParcial);
  EXPECT_TRUE(p.CortaPapel);
  EXPECT_TRUE(logDoDia().contains(QStringLiteral("[INFORMACAO]: TIPO CORTE: COZINHA - PARCIAL")));
}

TEST_F(ImpressoraPOSTest, ImpressoraSemSecaoEhTextoSemPortaEFalhaNaBarraDeStatus) {
  ImpressoraDeTeste imp;
  // These four fields stand for what an earlier sector left on the shared printer. The missing
  // section has to bring each back to its default (text, 48 columns, tags on, total cut), or the
  // next ticket would inherit them.
  imp.p.Modelo = ppEscPosEpson;
  imp.p.ColunasFonteNormal = 32;
  imp.p.TraduzirTags = false;
  imp.p.TipoCorte = ctParcial;
  {
    // A failed set-up does not raise from the constructor: it is kept in Configurada and Erro, and
    // Imprimir then returns false without writing.
    SessaoImpressao sessao(QStringLiteral("BAR"));
    EXPECT_FALSE(sessao.Configurada());
    EXPECT_EQ(sessao.Erro(), QStringLiteral("Porta da impressora não informada"));
    EXPECT_FALSE(sessao.Imprimir(QStringLiteral("nada"), 2));
  }
  EXPECT_TRUE(imp.cap->bytes.isEmpty());
  EXPECT_EQ(imp.p.Modelo, ppTexto);
  EXPECT_EQ(imp.p.Porta, QString());
  EXPECT_EQ(imp.p.ColunasFonteNormal, 48);
  EXPECT_TRUE(imp.p.TraduzirTags);
  EXPECT_EQ(imp.p.TipoCorte, ctTotal);
  EXPECT_FALSE(imp.p.Ativo());
  // Exactly one notice: the set-up reports the failure, and the refused Imprimir adds no second
  // one.
  EXPECT_EQ(imp.status, QStringList{QStringLiteral("Erro Impressora POS: Porta da impressora não informada")});
  EXPECT_TRUE(logDoDia().contains(QStringLiteral("TIPO CORTE: BAR - TOTAL")));
}

TEST_F(ImpressoraPOSTest, ImpressoraDeRedeQueRecusaDaOErroENaoFicaAtiva) {
  // A shared printer mapped to a raw TCP printer that nobody listens on.
  QTcpServer servidor;
  // Port 0 lets the system choose a free port. Once the server is closed nobody listens there, so
  // the connection is refused.
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
  const quint16 porta = servidor.serverPort();
  servidor.close();
  ini::IniFile f = impressoras();
  f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 1);
  f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("SERVIDOR"), QStringLiteral("CAIXA01"));
  f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("EPSON"));
  // The key is the whole shared address built from SERVIDOR and IMPRESSORA, and the value is where
  // its bytes really go.
  f.WriteString(QStringLiteral("MAPA_IMPRESSORAS"), QStringLiteral("\\\\CAIXA01\\EPSON"),
                QStringLiteral("127.0.0.1:%1").arg(porta));
  QStringList status;
  DefinirAvisoBarraStatus([&](const QString& t) { status << t; });
  // The ordinary main printer is used here, without a capture port, because the mapping and the
  // TCP connection belong to the real port.
  PosPrinter& p = PosPrinterPrincipal();
  EXPECT_FALSE(ImprimirNoSetor(QStringLiteral("CAIXA"), QStringLiteral("x")));
  DefinirAvisoBarraStatus(nullptr);
  EXPECT_FALSE(p.Ativo());
  ASSERT_EQ(status.size(), 1);
  // Only the beginning is compared, since the detail after it comes from the socket.
  EXPECT_TRUE(status.at(0).startsWith(
      QStringLiteral("Erro Impressora POS: Não foi possível conectar à impressora 127.0.0.1:%1: ").arg(porta)))
      << status.at(0).toStdString();
  // Printing directly on an inactive printer raises, whereas ImprimirNoSetor turned the failed
  // set-up into false.
  EXPECT_THROW(p.Imprimir(QStringLiteral("x")), PosPrinterErro);
}

// ---------------------------------------------------------------- AbrirGaveta

TEST_F(ImpressoraPOSTest, GavetaDesligadaNaoTocaNaImpressora) {
  ImpressoraDeTeste imp;
  imp.p.Modelo = ppEscPosEpson;
  imp.p.Porta = QStringLiteral("CAIXA");
  // Opened beforehand, so that a drawer call that closed the printer or moved it to another port
  // would show.
  imp.p.Ativar();
  // Model and port are filled in but CKUTILIZAGAVETA is not written, so that switch alone keeps
  // the drawer closed.
  GravarConfiguracaoInteiro(QStringLiteral("CBMODELOIMPGAVETA"), 1);
  GravarConfiguracaoTexto(QStringLiteral("CBPORTAIMPGAVETA"), QStringLiteral("/dev/usb/lp0"));
  AbrirGaveta(true);
  EXPECT_TRUE(imp.p.Ativo());  // not even an open printer is touched
  EXPECT_EQ(imp.p.Porta, QStringLiteral("CAIXA"));
  EXPECT_TRUE(imp.cap->bytes.isEmpty());
}

TEST_F(ImpressoraPOSTest, GavetaLigadaAbreNaImpressoraDaGaveta) {
  GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZAGAVETA"), true);
  struct Caso {
    int modelo;
    QByteArray comando;
  };
  // The commands are built byte by byte because some contain a zero, where a plain string would
  // end. Model 12 must send the same bytes as model 1.
  for (const Caso& c : {Caso{1, B({0x1B, 'p', 0, 25, 100})}, Caso{2, B({0x1B, 'v', 50})}, Caso{3, B({0x1B, 'p'})},
                        Caso{12, B({0x1B, 'p', 0, 25, 100})}}) {
    SCOPED_TRACE(c.modelo);
    ImpressoraDeTeste imp;
    imp.p.Modelo = ppTexto;
    imp.p.Porta = QStringLiteral("CAIXA");
    imp.p.ColunasFonteNormal = 42;
    imp.p.Ativar();
    GravarConfiguracaoInteiro(QStringLiteral("CBMODELOIMPGAVETA"), c.modelo);
    GravarConfiguracaoTexto(QStringLiteral("CBPORTAIMPGAVETA"), QStringLiteral("/dev/usb/lp1"));
    AbrirGaveta(false);
    // CAIXA comes from the Ativar above and the second address from the drawer: the open printer
    // has to be closed and opened again on the drawer's port.
    EXPECT_EQ(imp.cap->enderecos, (QStringList{QStringLiteral("CAIXA"), QStringLiteral("/dev/usb/lp1")}));
    EXPECT_EQ(imp.cap->bytes.toHex(' ').toStdString(), c.comando.toHex(' ').toStdString());
    EXPECT_FALSE(imp.p.Ativo());
    EXPECT_EQ(imp.p.ColunasFonteNormal, 42);  // the rest of the last set-up stays
  }
}

TEST_F(ImpressoraPOSTest, GavetaComErroAvisaEAbortaQuandoPedido) {
  GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZAGAVETA"), true);
  GravarConfiguracaoInteiro(QStringLiteral("CBMODELOIMPGAVETA"), 1);
  GravarConfiguracaoTexto(QStringLiteral("CBPORTAIMPGAVETA"), QStringLiteral("COM9"));
  ImpressoraDeTeste imp;
  // The port itself refuses to open, and its text must reach the user as the last line of the
  // message.
  imp.cap->recusar = true;
  imp.cap->erro = QStringLiteral("Porta COM9 ocupada");
  const QString aviso = QStringLiteral("Erro ao abrir a gaveta, verifique as configurações! Detalhes do erro:\r\n"
                                       "Porta COM9 ocupada");
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), aviso);
    EXPECT_NO_THROW(AbrirGaveta(false));
  }
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), aviso);
    // The argument decides only what follows the message: false returns to the caller, true aborts
    // the operation under way.
    EXPECT_THROW(AbrirGaveta(true), ui::AbortException);
  }
  EXPECT_FALSE(imp.p.Ativo());
  EXPECT_TRUE(imp.cap->bytes.isEmpty());
}


// ---------------------------------------------------------------- the print session

TEST_F(ImpressoraPOSTest, SessaoImprimeAsViasComoTextoDe8BitsEDesativaSempre) {
  secao(QStringLiteral("CAIXA"), 1, QStringLiteral("CAIXA01"), QStringLiteral("EPSON"));
  impressoras().WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("PAGINADECODIGO"), 5);  // UTF-8
  impressoras().WriteBool(QStringLiteral("CAIXA"), QStringLiteral("CONTROLEPORTA"), true);
  ImpressoraDeTeste imp;
  // The text reaches the printer as the system's 8-bit text: the en dash and
  // the accents are Windows-1252 characters, the check mark is not and is lost
  // even on a UTF-8 printer.
  const QString texto = QStringLiteral("<n>Mesa 5 \u2013 A\u00e7a\u00ed \u2713</n>\r\n</corte>");
  ASSERT_TRUE(ImprimirNoSetor(QStringLiteral("caixa"), texto, 2));
  ASSERT_EQ(imp.cap->jobs.size(), 2);
  EXPECT_EQ(imp.cap->jobs.at(0), imp.cap->jobs.at(1));
  // The length is given because the last byte is zero and would otherwise be dropped: 3 for bold
  // on, 19 for the text in UTF-8, 3 for bold off, 25 in all. The literal is split after \x1b and
  // \xa7 because the letter that follows would be read as another hex digit.
  EXPECT_TRUE(imp.cap->jobs.at(0).contains(QByteArray("\x1b" "E\x01Mesa 5 \xe2\x80\x93 A\xc3\xa7" "a\xc3\xad ?\x1b" "E\x00", 25)))
      << imp.cap->jobs.at(0).toHex(' ').toStdString();
  EXPECT_FALSE(imp.p.Ativo());

  // A job that fails raises to the caller; the printer is deactivated all the same.
  {
    SessaoImpressao sessao(QStringLiteral("CAIXA"));
    ASSERT_TRUE(sessao.Configurada());
    imp.cap->recusar = true;  // with port control every job opens the port again
    EXPECT_THROW(sessao.Imprimir(texto), PosPrinterErro);
    // The exception leaves the printer active; it is the end of the session's scope that closes
    // it.
    EXPECT_TRUE(imp.p.Ativo());
  }
  EXPECT_FALSE(imp.p.Ativo());
  EXPECT_EQ(imp.cap->jobs.size(), 2);
  // A job that fails within a session goes to the caller as an exception and not to the status
  // bar, which gets set-up failures.
  EXPECT_TRUE(imp.status.isEmpty());
}

TEST_F(ImpressoraPOSTest, SessaoForaDaThreadDaInterfaceUsaImpressoraPropria) {
  // The application object must exist for processEvents to deliver the worker's notice further
  // down.
  kvtest::ensureQApplication();
  secao(QStringLiteral("MOBILE"), 1, QString(), QStringLiteral("/dev/usb/lp0"));
  ImpressoraDeTeste principal;
  auto cap = std::make_shared<CapturaImpressao>();
  // A session outside the interface thread takes its printer from this factory, so it never
  // touches the main one. The capture is held by shared pointer, which lets the test read it after
  // that printer is gone.
  DefinirFabricaImpressoraTrabalho([cap] {
    auto p = std::make_unique<PosPrinter>();
    p->setFabricaPorta([cap](const QString& e) { return std::make_unique<PortaCaptura>(cap, e); });
    return p;
  });
  bool impresso = false;
  // Joining before impresso is read makes the plain bool enough.
  std::thread([&] { impresso = ImprimirNoSetor(QStringLiteral("MOBILE"), QStringLiteral("Conta\r\n"), 2); }).join();
  EXPECT_TRUE(impresso);
  EXPECT_EQ(cap->jobs.size(), 2);
  EXPECT_EQ(cap->enderecos, QStringList{QStringLiteral("\\\\\\/dev/usb/lp0")});
  // Without port control the port opens once for the whole session: two copies, two jobs, but one
  // address and one closing.
  EXPECT_EQ(cap->fechamentos, 1);
  EXPECT_TRUE(principal.cap->bytes.isEmpty());
  EXPECT_EQ(principal.cap->aberturas, 0);

  // The failure of a worker's set-up reaches the status bar on the GUI thread.
  cap->recusar = true;
  std::thread([&] { impresso = ImprimirNoSetor(QStringLiteral("MOBILE"), QStringLiteral("Conta\r\n")); }).join();
  EXPECT_FALSE(impresso);
  // The worker only queues its notice, so the list stays empty until the events are processed.
  EXPECT_TRUE(principal.status.isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(principal.status, QStringList{QStringLiteral("Erro Impressora POS: Conexão recusada")});
  // The factory would otherwise stay in force for the tests that follow.
  DefinirFabricaImpressoraTrabalho(nullptr);
}

// A port of several printers at once: it keeps what they write in one stream
// and counts how many of them are open together. Each write gives the other
// threads the processor, so two jobs that were not kept apart would mix.
struct Linha {
  // Guards bytes alone; the two counters are atomic.
  std::mutex m;
  QByteArray bytes;
  std::atomic<int> abertas{0};
  std::atomic<int> maximo{0};
};

class PortaCompartilhada : public PortaImpressora {
 public:
  explicit PortaCompartilhada(std::shared_ptr<Linha> linha) : linha_(std::move(linha)) {}
  QString descricao() const override { return QStringLiteral("compartilhada"); }
  void abrir() override {
    const int n = ++linha_->abertas;
    // Raises the maximum without a lock. With n = 2 and a stored 1 the exchange writes 2. If
    // another thread changed the value first, the failed exchange reloads m, and the loop ends
    // once m is at least n.
    int m = linha_->maximo;
    while (n > m && !linha_->maximo.compare_exchange_weak(m, n)) {
    }
    aberta_ = true;
  }
  bool aberta() const override { return aberta_; }
  void escrever(const QByteArray& bytes) override {
    {
      std::lock_guard<std::mutex> l(linha_->m);
      linha_->bytes += bytes;
    }
    // Yields after the lock is released; under the lock the other thread could not write in
    // between and mixing would stay hidden.
    for (int i = 0; i < 20; ++i) QThread::yieldCurrentThread();
  }
  void fechar() override {
    // Counts down only for a port that is open, so closing twice cannot bring the count below
    // zero.
    if (aberta_) --linha_->abertas;
    aberta_ = false;
  }

 private:
  std::shared_ptr<Linha> linha_;
  bool aberta_ = false;
};

TEST_F(ImpressoraPOSTest, DuasThreadsImprimemTrabalhosInteirosUmAposOOutro) {
  secao(QStringLiteral("COZINHA"), 0, QString(), QStringLiteral("cozinha.prn"));
  impressoras().WriteInteger(QStringLiteral("COZINHA"), QStringLiteral("LINHASBUFFER"), 1);  // one write per line
  auto linha = std::make_shared<Linha>();
  auto texto = [](char marca) {
    QString t;
    for (int i = 1; i <= 30; ++i) t += QStringLiteral("%1%2\r\n").arg(QLatin1Char(marca)).arg(i);
    return t;
  };
  // Both threads wait here until the other has its printer ready, which makes them compete for the
  // session.
  std::latch largada(2);
  auto imprimir = [&](char marca) {
    // Each thread has a printer of its own, so only the session's lock can keep the jobs apart.
    PosPrinter p;
    p.setFabricaPorta([linha](const QString&) { return std::make_unique<PortaCompartilhada>(linha); });
    largada.arrive_and_wait();
    ImprimirNoSetor(p, QStringLiteral("COZINHA"), texto(marca), 3);
  };
  std::thread a(imprimir, 'A'), b(imprimir, 'B');
  a.join();
  b.join();
  // Either thread may win, so both orders are accepted. What must not happen is a line of B among
  // the 90 lines of A's three copies.
  const QByteArray jobA = texto('A').toLatin1().repeated(3), jobB = texto('B').toLatin1().repeated(3);
  EXPECT_TRUE(linha->bytes == jobA + jobB || linha->bytes == jobB + jobA) << linha->bytes.left(200).toStdString();
  EXPECT_EQ(linha->maximo, 1);
  EXPECT_EQ(linha->abertas, 0);
}

// ---------------------------------------------------------------- the printer of a sector

TEST_F(ImpressoraPOSTest, ImpressoraDoSetor) {
  ini::IniFile nomes(app::resolve(QStringLiteral("configuracao.ini")));
  // Extra printers 1 and 3 empty: the names that follow them move down.
  for (int i = 1; i <= 4; ++i)
    nomes.WriteString(QStringLiteral("NOVAS_IMPRESSORAS"), QStringLiteral("IMP%1").arg(i),
                      QStringList{QString(), QStringLiteral("Sushi"), QString(), QStringLiteral("DOCES")}.at(i - 1));
  struct Caso {
    // Sectors 1 to 5 have fixed names; from 6 on they count the extra printers that are not empty.
    // Here 6 is Sushi, 7 is DOCES and 8 finds none. A second printer that is not blank goes before
    // all this, trimmed and in capitals, and never gets the MOBILE_ prefix.
    SetorImpressao origem;
    bool mobileAtivo;
    const char* esperado;
  };
  const std::vector<Caso> casos = {
      {{.setor = 1}, false, "PIZZA"},
      {{.setor = 2}, false, "COZINHA"},
      {{.setor = 3}, false, "BAR"},
      {{.setor = 4}, false, "ESPETOS"},
      {{.setor = 5}, false, "OUTROS"},
      {{.setor = 2}, true, "COZINHA"},  // only the kitchen timer's tickets go to the mobile printers
      {{.setor = 2, .timerProducao = true}, false, "COZINHA"},
      {{.setor = 2, .timerProducao = true}, true, "MOBILE_COZINHA"},
      {{.setor = 5, .timerProducao = true}, true, "MOBILE_OUTROS"},
      {{.setor = 6}, false, "Sushi"},  // the first name that is not empty, in slot 2
      {{.setor = 7, .timerProducao = true}, true, "DOCES"},
      {{.setor = 8}, false, ""},
      {{.setor = 0}, false, ""},
      {{.setor = -3}, false, ""},
      {{.setor = 2, .impressao2 = QStringLiteral(" copa ")}, false, "COPA"},  // a second printer decides
      {{.setor = 0, .impressao2 = QStringLiteral("Bar2"), .timerProducao = true}, true, "BAR2"},
      {{.setor = 3, .impressao2 = QStringLiteral("  ")}, false, "BAR"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.origem.setor) + " " + c.origem.impressao2.toStdString() +
                 (c.origem.timerProducao ? " timer" : "") + (c.mobileAtivo ? " mobile" : ""));
    // Written for both values, so a case does not keep the setting of the one before.
    GravarConfiguracaoBoolean(QStringLiteral("IMPMOBILE_ATIVO"), c.mobileAtivo);
    EXPECT_EQ(ImpressoraDoSetor(c.origem), QString::fromLatin1(c.esperado));
  }
}

TEST_F(ImpressoraPOSTest, EnderecoImpressora) {
  // Zero and below give the printer name alone; any other model here gives the shared form, even
  // with a part empty: PC without a printer becomes \\PC\.
  struct Caso {
    int modelo;
    const char *servidor, *impressora;
    QString esperado;
  };
  const std::vector<Caso> casos = {
      {0, "CAIXA01", "COM1", QStringLiteral("COM1")},  // the text model: the printer name alone
      {-1, "CAIXA01", "/dev/usb/lp0", QStringLiteral("/dev/usb/lp0")},
      {1, "CAIXA01", "POS80", QStringLiteral("\\\\CAIXA01\\POS80")},
      {3, "", "192.168.0.60:9100", QStringLiteral("\\\\\\192.168.0.60:9100")},
      {9, "PC", "", QStringLiteral("\\\\PC\\")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    EXPECT_EQ(EnderecoImpressora(c.modelo, QString::fromLatin1(c.servidor), QString::fromLatin1(c.impressora)),
              c.esperado);
  }
}

// ---------------------------------------------------------------- converted printers

db::FieldDef campo(const char* nome, db::FieldType tipo, int tamanho = 0) {
  db::FieldDef f;
  f.name = QString::fromLatin1(nome);
  f.type = tipo;
  f.size = tamanho;
  return f;
}

TEST_F(ImpressoraPOSTest, ImpressorasConvertidasImprimemNaPortaQueNomeiam) {
  // One row per setting: NOME holds its name and the value sits in the column of its type, the
  // others being null.
  const QVector<db::FieldDef> campos = {campo("NOME", db::FieldType::String, 50), campo("NUMERO", db::FieldType::Float),
                                        campo("TEXTO", db::FieldType::String, 500), campo("LOGICO", db::FieldType::Boolean),
                                        campo("DATA", db::FieldType::DateTime)};
  struct Caso {
    const char *arquivo, *secao;
    int modelo;
    const char* porta;
    QString endereco, destino;
  };
  const std::vector<Caso> casos = {
      {"IMP_BALCAO.xml", "PIZZA", 1, "\\\\PC2\\EPSON", QStringLiteral("\\\\PC2\\EPSON"), QStringLiteral("cups:TM20")},
      {"IMP_COZINHA.xml", "COZINHA", 0, "COM1", QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")},
      {"IMP_BAR.xml", "BAR", 2, "192.168.0.60:9100", QStringLiteral("\\\\\\192.168.0.60:9100"),
       QStringLiteral("192.168.0.60:9100")},
      {"IMP_DELIVERY.xml", "DELIVERY", 3, "LPT1", QStringLiteral("\\\\\\LPT1"), QStringLiteral("/dev/lp0")},
      {"IMP_CAIXA.xml", "CAIXA", 1, "/dev/usb/lp0", QStringLiteral("\\\\\\/dev/usb/lp0"), QStringLiteral("/dev/usb/lp0")},
  };
  QDir().mkpath(programDir() + QStringLiteral("/CONF"));
  for (const Caso& c : casos)
    db::writeCdsPacket(programDir() + QStringLiteral("/CONF/") + QString::fromLatin1(c.arquivo), campos,
                       {{QStringLiteral("MODELO"), c.modelo, QVariant(), QVariant(), QVariant()},
                        {QStringLiteral("COLUNAS"), 48, QVariant(), QVariant(), QVariant()},
                        {QStringLiteral("PORTA"), QVariant(), QString::fromLatin1(c.porta), QVariant(), QVariant()}});
  db::MemTable tabela;
  MigrarImpressorasXML(tabela);
  // Added after the conversion. It explains why PIZZA is opened as \\PC2\EPSON but ends at
  // cups:TM20.
  impressoras().WriteString(QStringLiteral("MAPA_IMPRESSORAS"), QStringLiteral("\\\\PC2\\EPSON"), QStringLiteral("cups:TM20"));

  for (const Caso& c : casos) {
    SCOPED_TRACE(c.secao);
    ImpressoraDeTeste imp;
    ASSERT_TRUE(ImprimirNoSetor(QString::fromLatin1(c.secao), QStringLiteral("teste\r\n")));
    EXPECT_EQ(imp.cap->enderecos, QStringList{c.endereco});
    // Only the description is asked for; the port is not opened here, so the devices named need
    // not exist.
    EXPECT_EQ(CriarPortaImpressora(c.endereco, {}, 1000)->descricao(), c.destino);
  }
  // The report printing of a text printer reads its port from SERVIDOR.
  EXPECT_EQ(CaminhoImpressora(QStringLiteral("COZINHA")), QStringLiteral("COM1"));
}

}  // namespace
