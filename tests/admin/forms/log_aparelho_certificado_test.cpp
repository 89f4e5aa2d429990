// The SAT device log viewer (logSAT.txt read as Windows-1252, scrolled to its
// end, copied to the clipboard) and the certificate picker of the NFC-e
// settings (company certificates only, column 0 handed back on confirm).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include "admin/RegistroFormularios.h"
#include "admin/forms/TfrmLogAparelho.h"
#include "admin/forms/TfrmNFeSelecionarCertificado.h"
#include "CertificadoTeste.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/forms/FormFactory.h"
#include "TestDatabase.h"

namespace {

// Supplies a program directory in which a test may place logSAT.txt, and the QApplication that has
// to exist before any widget is built.
class LogAparelhoTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
  }
};

TEST_F(LogAparelhoTest, AbreNoFimDoLogLidoEmWindows1252ECopiaTudo) {
  QByteArray log;
  // 400 lines are far more than a form 300 pixels high can show, so the scroll bar gets a real
  // range.
  for (int i = 1; i <= 400; ++i) log += "20261219 10:00:" + QByteArray::number(i) + " comando executado\r\n";
  // In Windows-1252 the byte DA is Ú and E3 is ã. Neither is valid UTF-8 in this place, so reading
  // the file in the wrong encoding would spoil the text compared below.
  log += "\xda" "ltima linha: sess\xe3o encerrada";
  writeFile(QStringLiteral("logSAT.txt"), log);

  TfrmLogAparelho f;
  f.resize(400, 300);
  f.FormShow();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Log Aparelho SAT"));
  const QString texto = f.Memo1->toPlainText();
  EXPECT_TRUE(texto.endsWith(QStringLiteral("Última linha: sessão encerrada"))) << texto.right(40).toStdString();
  EXPECT_EQ(f.Memo1->textCursor().position(), texto.size());
  EXPECT_EQ(f.Memo1->verticalScrollBar()->value(), f.Memo1->verticalScrollBar()->maximum());
  // Guards the check above, which would also hold with both values at 0 if nothing needed
  // scrolling.
  EXPECT_GT(f.Memo1->verticalScrollBar()->maximum(), 0);

  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conteúdo copiado com sucesso!"));
  f.btnCopiarClick();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), texto);
}

TEST_F(LogAparelhoTest, LogAusenteMostraVazioECopiarAindaAvisa) {
  TfrmLogAparelho f;
  f.FormShow();
  EXPECT_EQ(f.Memo1->toPlainText(), QString());
  // Filled beforehand, so an empty clipboard afterwards proves that copying empty text still
  // replaces what was there.
  QGuiApplication::clipboard()->setText(QStringLiteral("anterior"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conteúdo copiado com sucesso!"));
  f.btnCopiarClick();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
  f.btnSairClick();
  EXPECT_FALSE(f.isVisible());
}

// ---------------------------------------------------------------- the picker

// A store that hands out the entries it was given.
class LojaFixa : public dfe::TLojaCertificados {
 public:
  explicit LojaFixa(dfe::TListaCertificados lista) : lista_(std::move(lista)) {}
  // Returns a copy in the order given, which lets a test compare the grid's rows with that order.
  dfe::TListaCertificados Listar() override { return lista_; }
  // The picker needs the list alone: it hands back a serial number and loads no certificate, so
  // null is enough.
  std::unique_ptr<dfe::TDFeSSL> Carregar(const QString&) override { return nullptr; }

 private:
  dfe::TListaCertificados lista_;
};

class SelecionarCertificadoTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
  }
  // A table widget returns null for a cell without an item; such a cell counts as empty text here,
  // so blank rows can be compared too.
  static QStringList linha(const TfrmNFeSelecionarCertificado& f, int r) {
    QStringList v;
    for (int c = 0; c < 5; ++c) v << (f.StringGrid1->item(r, c) ? f.StringGrid1->item(r, c)->text() : QString());
    return v;
  }
};

TEST_F(SelecionarCertificadoTest, ListaSoOsCertificadosDeEmpresaDaPasta) {
  QTemporaryDir pasta;
  const QByteArray senha = "1234";
  // 8 octets: 16 characters, listed; 7 octets: 14 characters, not listed.
  kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("empresa"), senha, QStringLiteral("0123456789ABCDEF"),
                                QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:11222333000181"), 30);
  kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("curto"), senha, QStringLiteral("01234567890ABC"),
                                QStringLiteral("/C=BR/CN=OUTRA EMPRESA LTDA:11444777000161"));
  // The subject name has no colon and CNPJ after it, so this is not a company certificate,
  // although its serial is 16 characters long.
  kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("pessoa"), senha, QStringLiteral("1111222233334444"),
                                QStringLiteral("/C=BR/CN=FULANO DE TAL"));
  // Protected with another password than the one given to the store. It would qualify otherwise,
  // so its absence from the grid shows that a file that cannot be opened is passed over and does
  // not stop the listing.
  kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("senha"), "errada", QStringLiteral("5555666677778888"),
                                QStringLiteral("/C=BR/CN=TERCEIRA LTDA:11222333000181"));

  // The form takes ownership of the store. The folder store tries the single password it gets here
  // on the files it finds.
  TfrmNFeSelecionarCertificado f(nullptr, std::make_unique<dfe::TLojaCertificadosPasta>(pasta.path(), senha));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Selecionar Certificado"));
  QStringList cabecalho;
  QList<int> larguras;
  for (int c = 0; c < f.StringGrid1->columnCount(); ++c) {
    cabecalho << f.StringGrid1->horizontalHeaderItem(c)->text();
    larguras << f.StringGrid1->columnWidth(c);
  }
  EXPECT_EQ(cabecalho, (QStringList{"Num.Série", "Razão Social", "CNPJ", "Validade", "Certificadora"}));
  EXPECT_EQ(larguras, (QList<int>{220, 250, 150, 120, 180}));
  // Stops the test here on a wrong count, since the lines below read row 0.
  ASSERT_EQ(f.StringGrid1->rowCount(), 1);
  const QStringList l = linha(f, 0);
  EXPECT_EQ(l.mid(0, 3), (QStringList{"0123456789ABCDEF", "EMPRESA TESTE LTDA", "11222333000181"}));
  // The 30 passed when the certificate was made is its validity in days, so the expected date is
  // counted from today.
  EXPECT_EQ(l.at(3), QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_TRUE(l.at(4).startsWith(QStringLiteral("EMPRESA TESTE LTDA"))) << l.at(4).toStdString();  // self-signed

  // No cell was selected, so confirming takes the row the picker starts on.
  f.btConfirmaClick();
  EXPECT_EQ(f.property("Tag").toInt(), 1);
  EXPECT_EQ(f.property("NumeroSerie").toString(), QStringLiteral("0123456789ABCDEF"));
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(SelecionarCertificadoTest, SerieDe15CaracteresFicaForaEAOrdemEhADaLoja) {
  // Builds a list entry without a certificate file; the company name comes from the last two
  // characters of the serial, so one ending in 01 gives R01.
  auto entrada = [](const char* serie, const char* cnpj) {
    dfe::TDadosCertificado d;
    d.NumeroSerie = QString::fromLatin1(serie);
    d.RazaoSocial = QStringLiteral("R") + d.NumeroSerie.right(2);
    d.CNPJ = QString::fromLatin1(cnpj);
    return d;
  };
  // Of the four entries, the first falls out for its 15-character serial and the third for its
  // empty CNPJ. The second, with 16 characters, and the fourth, with more, stay in the store's
  // order.
  TfrmNFeSelecionarCertificado f(
      nullptr, std::make_unique<LojaFixa>(dfe::TListaCertificados{
                   entrada("123456789ABCDEF", "11222333000181"), entrada("AAAAAAAAAAAAAA01", "11222333000181"),
                   entrada("AAAAAAAAAAAAAA02", ""), entrada("AAAAAAAAAAAAAAAA03", "11444777000161")}));
  ASSERT_EQ(f.StringGrid1->rowCount(), 2);
  EXPECT_EQ(linha(f, 0).at(0), QStringLiteral("AAAAAAAAAAAAAA01"));
  EXPECT_EQ(linha(f, 1).at(0), QStringLiteral("AAAAAAAAAAAAAAAA03"));
  // Column 2 is selected on purpose: the serial must still come from column 0 of that row.
  f.StringGrid1->setCurrentCell(1, 2);
  f.btConfirmaClick();
  EXPECT_EQ(f.property("NumeroSerie").toString(), QStringLiteral("AAAAAAAAAAAAAAAA03"));
}

TEST_F(SelecionarCertificadoTest, SemCertificadoDeEmpresaMostraUmaLinhaVaziaECancelarFecha) {
  TfrmNFeSelecionarCertificado f(nullptr, std::make_unique<LojaFixa>(dfe::TListaCertificados{}));
  // An empty list still leaves one blank row in the grid, so a row count of 1 does not prove that
  // a certificate was found.
  ASSERT_EQ(f.StringGrid1->rowCount(), 1);
  EXPECT_EQ(linha(f, 0), QStringList(5, QString()));
  f.btCancelaClick();
  EXPECT_EQ(f.property("Tag").toInt(), 0);
  EXPECT_EQ(f.result(), QDialog::Rejected);
  // Confirming on the blank row hands back an empty serial, which a caller has to expect.
  f.btConfirmaClick();
  EXPECT_EQ(f.property("NumeroSerie").toString(), QString());
}

TEST_F(SelecionarCertificadoTest, AFabricaAbreOPickerSobreALojaDasConfiguracoes) {
  // Registration has to come before CriarFormulario, which finds the forms by name.
  RegistrarFormulariosAdmin();
  auto f = CriarFormulario(QStringLiteral("TfrmNFeSelecionarCertificado"), nullptr);
  ASSERT_TRUE(dynamic_cast<TfrmNFeSelecionarCertificado*>(f.get()));
  EXPECT_EQ(f->property("Tag").toInt(), 0);
  auto log = CriarFormulario(QStringLiteral("TfrmLogAparelho"), nullptr);
  EXPECT_TRUE(dynamic_cast<TfrmLogAparelho*>(log.get()));
}

}  // namespace
