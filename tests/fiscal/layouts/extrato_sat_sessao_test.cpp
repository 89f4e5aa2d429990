// The CF-e receipt printed through a print session on the cashier's printer:
// the bytes each model receives for the key's barcode, the page mode of the
// lateral QR code and logo, and the fall-backs of the models without them.
#include <gtest/gtest.h>

#include <QDir>

#include "FerramentasTeste.h"
#include "TestDatabase.h"
#include "fiscal/layouts/SATExtratoESCPOS.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "platform/app/AppPaths.h"
#include "platform/devices/PosPrinter.h"
#include "platform/ini/IniFile.h"
#include "printing/ImpressoraPOS.h"

namespace {

QByteArray u16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }

class ExtratoSATSessao : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    p.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    DefinirPosPrinterPrincipal(&p);
    cfe.LoadFromFile(QDir(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data")))
                         .filePath(QStringLiteral("normal_010_completo.xml")));
    canc.LoadFromFile(QDir(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data")))
                          .filePath(QStringLiteral("cancelamento_completo_008.xml")));
  }
  void TearDown() override {
    DefinirPosPrinterPrincipal(nullptr);
    kvtest::ProgramDirTest::TearDown();
  }
  void caixa(int modelo) {
    ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), modelo);
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("/dev/usb/lp0"));
  }
  // Prints in a session of CAIXA; the bytes of the one job.
  QByteArray imprimir(const std::function<void(vvnSAT::TVUVeSATExtratoESCPOS&)>& operacao) {
    cap->jobs.clear();
    {
      SessaoImpressao s(QStringLiteral("CAIXA"));
      EXPECT_TRUE(s.Configurada()) << s.Erro().toStdString();
      vvnSAT::TVUVeSATExtratoESCPOS extrato;
      extrato.setPosPrinter(&s.Impressora());
      operacao(extrato);
    }
    EXPECT_FALSE(p.Ativo());  // the session deactivated it
    EXPECT_EQ(cap->jobs.size(), 1);
    return cap->jobs.value(0);
  }

  dev::PosPrinter p;
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
  vvnCFe::TCFe cfe;
  vvnCFe::TCFeCanc canc;
};

// The Code 128 C of the 44 digits: GS k 73, length, "{C" and one byte per pair.
QByteArray code128c(const QString& digitos) {
  QByteArray d("{C");
  for (int i = 0; i + 1 < digitos.size(); i += 2) d += char(digitos.mid(i, 2).toInt());
  return QByteArray("\x1dk\x49") + char(d.size()) + d;
}

TEST_F(ExtratoSATSessao, EpsonRecebeCodigo128CEModoPaginaComRegioes) {
  caixa(1);
  const QByteArray job = imprimir([&](vvnSAT::TVUVeSATExtratoESCPOS& e) { e.ImprimirExtrato(&cfe); });
  EXPECT_TRUE(job.startsWith("\x1b@"));
  EXPECT_TRUE(job.contains(code128c(cfe.infCFe.ID))) << "one barcode of the whole key";
  // Page mode opened, the right-hand region of the logo header (x 290, y 0, width 325), printed with FF.
  EXPECT_TRUE(job.contains("\x1bL"));
  EXPECT_TRUE(job.contains(QByteArray("\x1bW") + u16(290) + u16(0) + u16(325)));
  EXPECT_TRUE(job.contains("\x1bT" + QByteArray(1, '\0')));
  EXPECT_EQ(job.count("\x1bL"), 2);  // the logo header and the QR code
  EXPECT_GE(job.count('\x0c'), 2);
  EXPECT_TRUE(job.contains(QByteArray("\x1d(L\x06\x00" "0E", 7))) << "the stored logo";
  EXPECT_TRUE(job.contains("\x1d(k")) << "the QR code";
  EXPECT_TRUE(job.contains("\x1dV")) << "the cut";
}

TEST_F(ExtratoSATSessao, ModelosSemModoPaginaImprimemEmModoPadrao) {
  struct Caso {
    int modelo;
    const char* nome;
  };
  for (const Caso c : {Caso{2, "Bematech"}, Caso{3, "Daruma"}}) {
    SCOPED_TRACE(c.nome);
    caixa(c.modelo);
    const QByteArray job = imprimir([&](vvnSAT::TVUVeSATExtratoESCPOS& e) { e.ImprimirExtrato(&cfe); });
    EXPECT_FALSE(job.contains("\x1bL"));
    EXPECT_FALSE(job.contains(QByteArray("\x1bW") + u16(290)));
    EXPECT_TRUE(job.contains("CPF/CNPJ do Consumidor: 529.982.247-25"));  // the consumer moves to the header
    EXPECT_TRUE(job.contains(code128c(cfe.infCFe.ID)));
    EXPECT_TRUE(job.contains("\x1d(k"));
    // A page-mode block composed for another printer prints its content in standard mode here.
    const QString bloco = QStringLiteral("<mp><mp_regiao>290,0,230,325,0</mp_regiao>Lado</mp>");
    EXPECT_EQ(p.TraduzirTexto(bloco), p.TraduzirTexto(QStringLiteral("Lado")));
  }
}

TEST_F(ExtratoSATSessao, ImpressoraDeTextoRecebeAChaveComoTexto) {
  caixa(0);
  const QByteArray job = imprimir([&](vvnSAT::TVUVeSATExtratoESCPOS& e) {
    e.ImprimirExtratoCancelamento(&cfe, &canc);
  });
  EXPECT_FALSE(job.contains('\x1b'));
  EXPECT_FALSE(job.contains('\x1d'));
  // Without Code 128 C the key goes as two halves of code 128, each a line of text.
  EXPECT_TRUE(job.contains((cfe.infCFe.ID.left(22) + QStringLiteral("\r\n") + cfe.infCFe.ID.mid(22)).toLatin1()));
  EXPECT_TRUE(job.contains("CANCELAMENTO"));
  EXPECT_TRUE(job.contains(canc.infCFe.ID.toLatin1()));
}

}  // namespace
