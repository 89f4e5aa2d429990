// The database server prompt of the program start and CONF\SERVER.XML.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>

#include "platform/db/CdsXml.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/dialogs/TfrmServidor.h"
#include "TestDatabase.h"

namespace {

// The %s is filled by a byte replace, not by a printf call, so the value must already be escaped
// for XML.
const QByteArray kServerXml =
    "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD "
    "attrname=\"SERVER\" fieldtype=\"string\" WIDTH=\"256\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA>"
    "<ROWDATA><ROW RowState=\"4\" SERVER=\"%s\"/></ROWDATA></DATAPACKET>\r\n";

class ServidorTest : public kvtest::ProgramDirTest {
 protected:
  // A QApplication must exist before the first widget is built, and each test creates the form
  // itself.
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
  }
  QString arquivo() const { return programDir() + QStringLiteral("/CONF/SERVER.XML"); }
};

// Blanks around the name are kept, and characters special to XML are escaped in the file. Reading
// it back must undo the escaping and return the typed text.
TEST_F(ServidorTest, ConfirmarGravaONomeComoDigitado) {
  struct Caso {
    QString digitado;
    QByteArray gravado;
  };
  const Caso casos[] = {
      {QStringLiteral("localhost"), "localhost"},
      {QStringLiteral("  servidor  "), "  servidor  "},
      {QStringLiteral("Caixa \"1\" & <Bar>"), "Caixa &quot;1&quot; &amp; &lt;Bar&gt;"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado.toStdString());
    ScriptedDialogs d;
    TfrmServidor f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Informe o Servidor"));
    f.FormShow();
    f.edServidor->setText(c.digitado);
    f.btConfirmarClick();
    // ModalResult is 1 after confirming, 2 after cancelling and 0 while the prompt is still open.
    EXPECT_EQ(f.ModalResult, 1);
    EXPECT_EQ(f.result(), 1);
    EXPECT_EQ(readFile(QStringLiteral("CONF/SERVER.XML")), QByteArray(kServerXml).replace("%s", c.gravado));
    EXPECT_EQ(TfrmServidor::LerArquivoServidor(), c.digitado) << "a well-formed packet reads back";
  }
}

TEST_F(ServidorTest, NomeVazioOuEmBrancoERecusado) {
  // A name of blanks only is refused like an empty one, although blanks around a real name are
  // stored.
  for (const char* texto : {"", "    "}) {
    SCOPED_TRACE(texto);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("É necessário informar um Servidor."));
    TfrmServidor f;
    f.FormShow();
    f.edServidor->setText(QString::fromLatin1(texto));
    f.btConfirmarClick();
    EXPECT_EQ(f.ModalResult, 0) << "the prompt stays open";
    EXPECT_FALSE(QFileInfo::exists(arquivo()));
  }
}

TEST_F(ServidorTest, CancelarNaoGrava) {
  TfrmServidor f;
  f.FormShow();
  f.edServidor->setText(QStringLiteral("servidor"));
  f.btCancelarClick();
  EXPECT_EQ(f.ModalResult, 2);
  EXPECT_FALSE(QFileInfo::exists(arquivo()));
}

TEST_F(ServidorTest, ArquivoQueNaoPodeSerGravadoLevanta) {
  // A file in the place of the CONF folder: the packet cannot be written.
  writeFile(QStringLiteral("CONF"), "não é uma pasta");
  TfrmServidor f;
  f.edServidor->setText(QStringLiteral("servidor"));
  // The error leaves btConfirmarClick before ModalResult is set, so the prompt does not count as
  // confirmed.
  EXPECT_THROW(f.btConfirmarClick(), db::DataSetError);
  EXPECT_EQ(f.ModalResult, 0);
}

}  // namespace
