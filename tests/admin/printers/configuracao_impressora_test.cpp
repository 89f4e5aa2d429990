// The one-printer form: the five keys of its section loaded and written, the
// confirmation naming the section, and the font test page printed with the
// values on the form.
#include <gtest/gtest.h>

#include "admin/printers/RegistroFormularios.h"
#include "admin/printers/TfrmConfiguracaoImpressora.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/forms/FormFactory.h"
#include "TestDatabase.h"

namespace {

class ConfiguracaoImpressoraTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
    f = std::make_unique<TfrmConfiguracaoImpressora>();
    f->VUVePosPrinter1.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
  }
  static ini::IniFile impressoras() { return ini::IniFile(app::resolve(QStringLiteral("impressoras.ini"))); }
  void abrir(const QString& secao) {
    f->setProperty("NomeImpressora", secao);
    f->FormShow();
  }
  // "MODELO|COLUNAS|IMP_58|SERVIDOR|IMPRESSORA" of a section ("?" where a key is missing).
  static QString chaves(const QString& s) {
    const ini::IniFile ini = impressoras();
    QStringList v;
    for (const char* k : {"MODELO", "COLUNAS", "IMP_58", "SERVIDOR", "IMPRESSORA"})
      v << ini.ReadString(s, QString::fromLatin1(k), QStringLiteral("?"));
    return v.join(QLatin1Char('|'));
  }
  QString campos() const {
    return QStringList{f->cbModelo->currentText(), QString::number(f->seColunas->value()),
                       f->cbImp58->isChecked() ? QStringLiteral("58") : QStringLiteral("80"), f->edServidor->text(),
                       f->edImpressora->text()}
        .join(QLatin1Char('|'));
  }
  bool confirmar(int resposta) {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma alterações para a impressora [%1]?").arg(f->FNomeImpressora)).answer(resposta);
    f->cxButton1Click();
    return f->result() == QDialog::Accepted;
  }
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
  std::unique_ptr<TfrmConfiguracaoImpressora> f;  // made once the application exists
};

TEST_F(ConfiguracaoImpressoraTest, SetorNovoAbreComOsPadroesEConfirmarNaoLigaO58mm) {
  abrir(QStringLiteral("CAIXA"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuração de Impressora: CAIXA"));
  EXPECT_EQ(campos(), QStringLiteral("TEXTO|48|80||"));
  EXPECT_TRUE(confirmar(ui::Yes));
  // The 58 mm flag is off unless it was stored, as the receipt layouts read it.
  EXPECT_EQ(chaves(QStringLiteral("CAIXA")), QStringLiteral("0|48|0||"));
}

TEST_F(ConfiguracaoImpressoraTest, ConfirmarGravaAsCincoChavesEMantemAsOutras) {
  ini::IniFile ini = impressoras();
  ini.WriteInteger(QStringLiteral("BAR"), QStringLiteral("MODELO"), 2);
  ini.WriteInteger(QStringLiteral("BAR"), QStringLiteral("COLUNAS"), 1500);  // shown and saved as 999
  ini.WriteBool(QStringLiteral("BAR"), QStringLiteral("IMP_58"), true);
  ini.WriteString(QStringLiteral("BAR"), QStringLiteral("SERVIDOR"), QStringLiteral("PC1"));
  ini.WriteString(QStringLiteral("BAR"), QStringLiteral("IMPRESSORA"), QStringLiteral("BEMA"));
  ini.WriteInteger(QStringLiteral("BAR"), QStringLiteral("PAGINADECODIGO"), 4);
  ini.WriteString(QStringLiteral("BAR"), QStringLiteral("ARQLOG"), QStringLiteral("bar.log"));
  ini.WriteInteger(QStringLiteral("COZINHA"), QStringLiteral("MODELO"), 1);

  abrir(QStringLiteral("BAR"));
  EXPECT_EQ(campos(), QStringLiteral("BEMATECH|999|58|PC1|BEMA"));

  // No leaves the form open and writes nothing.
  f->cbModelo->setCurrentIndex(1);
  f->edImpressora->setText(QStringLiteral("EPSON"));
  EXPECT_FALSE(confirmar(ui::No));
  EXPECT_EQ(chaves(QStringLiteral("BAR")), QStringLiteral("2|1500|1|PC1|BEMA"));

  f->cbImp58->setChecked(false);
  f->seColunas->setValue(42);
  EXPECT_TRUE(confirmar(ui::Yes));
  EXPECT_EQ(chaves(QStringLiteral("BAR")), QStringLiteral("1|42|0|PC1|EPSON"));
  const ini::IniFile depois = impressoras();
  EXPECT_EQ(depois.ReadInteger(QStringLiteral("BAR"), QStringLiteral("PAGINADECODIGO"), -1), 4);
  EXPECT_EQ(depois.ReadString(QStringLiteral("BAR"), QStringLiteral("ARQLOG"), QString()), QStringLiteral("bar.log"));
  EXPECT_EQ(chaves(QStringLiteral("COZINHA")), QStringLiteral("1|?|?|?|?"));
}

TEST_F(ConfiguracaoImpressoraTest, ModeloForaDaListaEhMantidoAteOutraEscolha) {
  impressoras().WriteInteger(QStringLiteral("DELIVERY"), QStringLiteral("MODELO"), 3);
  abrir(QStringLiteral("DELIVERY"));
  EXPECT_EQ(f->cbModelo->currentIndex(), -1);
  EXPECT_TRUE(confirmar(ui::Yes));
  EXPECT_EQ(chaves(QStringLiteral("DELIVERY")).section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
  f->cbModelo->setCurrentIndex(0);
  EXPECT_TRUE(confirmar(ui::Yes));
  EXPECT_EQ(chaves(QStringLiteral("DELIVERY")).section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
}

TEST_F(ConfiguracaoImpressoraTest, CancelarFechaSemGravar) {
  abrir(QStringLiteral("PIZZA"));
  f->edImpressora->setText(QStringLiteral("X"));
  f->btCancelaClick();
  EXPECT_EQ(f->result(), QDialog::Rejected);
  EXPECT_EQ(chaves(QStringLiteral("PIZZA")), QStringLiteral("?|?|?|?|?"));
}

TEST_F(ConfiguracaoImpressoraTest, TesteImprimeAPaginaDeFontesComOsValoresDoFormulario) {
  abrir(QStringLiteral("COZINHA"));
  f->cbModelo->setCurrentIndex(1);
  f->edServidor->setText(QStringLiteral("CAIXA01"));
  f->edImpressora->setText(QStringLiteral("POS80"));
  f->seColunas->setValue(40);
  f->cxButton2Click();
  EXPECT_EQ(cap->enderecos, QStringList{QStringLiteral("\\\\CAIXA01\\POS80")});
  ASSERT_EQ(cap->jobs.size(), 1);
  const QByteArray& job = cap->jobs.at(0);
  EXPECT_TRUE(job.contains("FONTE NORMAL: 40 Colunas\n....+....1....+....2....+....3....+....4\n"))
      << job.toStdString();
  EXPECT_TRUE(job.contains("EXPANDIDO + CONDENSADO: 32 Colunas")) << job.toStdString();
  EXPECT_TRUE(job.endsWith(QByteArray("\x1dV\x00", 3))) << job.toHex(' ').toStdString();  // full cut
  EXPECT_FALSE(f->VUVePosPrinter1.Ativo());
  EXPECT_EQ(chaves(QStringLiteral("COZINHA")), QStringLiteral("?|?|?|?|?"));  // the test saves nothing

  // A text printer gets the lines without tags, at the printer name alone.
  f->cbModelo->setCurrentIndex(0);
  f->edImpressora->setText(QStringLiteral("/dev/usb/lp0"));
  f->cxButton2Click();
  EXPECT_EQ(cap->enderecos.last(), QStringLiteral("/dev/usb/lp0"));
  ASSERT_EQ(cap->jobs.size(), 2);
  EXPECT_TRUE(cap->jobs.at(1).contains("FONTE NEGRITO\r\n")) << cap->jobs.at(1).toStdString();
  EXPECT_FALSE(cap->jobs.at(1).contains("<n>"));
}

TEST_F(ConfiguracaoImpressoraTest, FalhaAoAtivarEhMostradaEOTesteContinua) {
  cap->recusar = true;
  abrir(QStringLiteral("BAR"));
  f->edImpressora->setText(QStringLiteral("COM4"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Erro ao ativar a porta da impressora, verifique a porta!!! "
                                                           "Detalhe do erro:\r\nConexão recusada"));
  d.expectMessage(QStringLiteral("Vabro Food"), QStringLiteral("Erro na impressão: A impressora não está ativa"));
  f->cxButton2Click();
  ASSERT_EQ(d.shown().size(), 2u);
  EXPECT_EQ(d.shown().at(0).icon, ui::Icon::Error);
  EXPECT_TRUE(cap->bytes.isEmpty());
}

TEST_F(ConfiguracaoImpressoraTest, RegistradoComoOFormularioDeImpressorasOAbre) {
  RegistrarFormulariosImpressoras();
  auto g = CriarFormulario(QStringLiteral("TfrmConfiguracaoImpressora"), nullptr, {});
  ASSERT_TRUE(dynamic_cast<TfrmConfiguracaoImpressora*>(g.get()));
  g->setProperty("NomeImpressora", QStringLiteral("ESPETOS"));
  EXPECT_EQ(dynamic_cast<TfrmConfiguracaoImpressora&>(*g).FNomeImpressora, QStringLiteral("ESPETOS"));
}

}  // namespace
