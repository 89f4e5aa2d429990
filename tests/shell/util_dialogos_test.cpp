// Questions, the information box, the loading window and the form helpers.
#include <gtest/gtest.h>

#include <QLabel>
#include <stdexcept>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/MemTable.h"
#include "platform/ui/db/DBControls.h"
#include "shell/Utilidades.h"
#include "shell/UtilidadesFormularios.h"
#include "shell/forms/FormFactory.h"
#include "util_apoio.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class UtilDialogos : public kvtest::ProgramDirTest {};

TEST_F(UtilDialogos, PerguntaIsCaptionedAndDefaultsToNo) {
  ScriptedDialogs d;
  d.expectQuestion(u("Deseja excluir?")).answer(ui::Yes);
  EXPECT_TRUE(Pergunta(u("Deseja excluir?")));
  d.expectQuestion(u("Deseja excluir?"));  // answered with the default button
  EXPECT_FALSE(Pergunta(u("Deseja excluir?")));

  const auto shown = d.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, u("ZandriFood - Pergunta"));
  EXPECT_EQ(shown[0].icon, ui::Icon::Question);
  EXPECT_EQ(shown[0].buttons, ui::Yes | ui::No);
  EXPECT_EQ(shown[0].defaultButton, ui::No);
}

TEST_F(UtilDialogos, PerguntaSimNaoChoosesTheDefaultButton) {
  ScriptedDialogs d;
  d.expectQuestion(u("Imprimir?"));
  EXPECT_TRUE(PerguntaSimNao(u("Imprimir?"), u("Impressão"), false));
  d.expectQuestion(u("Imprimir?"));
  EXPECT_FALSE(PerguntaSimNao(u("Imprimir?"), u("Impressão"), true));
  d.expectQuestion(u("Imprimir?")).answer(ui::No);
  EXPECT_FALSE(PerguntaSimNao(u("Imprimir?"), u("Impressão"), false));
  const auto shown = d.shown();
  EXPECT_EQ(shown[0].caption, u("Impressão"));
  EXPECT_EQ(shown[0].defaultButton, ui::Yes);
  EXPECT_EQ(shown[1].defaultButton, ui::No);
}

TEST_F(UtilDialogos, ExibirMensagemInformaLogsThenShowsTheMessageWindow) {
  kvtest::ensureQApplication();
  app::setClock([] { return QDateTime(QDate(2026, 5, 4), QTime(8, 30, 0)); });
  // The message window belongs to a layer above: a stand-in under its name.
  QStringList textos;
  const CriadorFormulario anterior = SubstituirFormulario(u("TfrmMensagem"), [&](QWidget*, const QVariantList& args) {
    textos << args.value(0).toString();
    return std::make_unique<QDialog>();
  });
  ScriptedDialogs d;  // no message box
  kvtest::ModalScript modal([](QDialog&) { return 1; });
  ExibirMensagemInforma(u("Não é permitido alteração deste usuário."));
  SubstituirFormulario(u("TfrmMensagem"), anterior);
  EXPECT_EQ(textos, QStringList{u("Não é permitido alteração deste usuário.")});
  EXPECT_EQ(modal.shown().size(), 1);
  const QByteArray log = readFile(u("Logs/2026/05.Maio/04/ZandriFood.log"));
  EXPECT_TRUE(log.contains("[INFORMACAO]: N\xe3o \xe9 permitido altera\xe7\xe3o deste usu\xe1rio.")) << log.constData();
}

TEST_F(UtilDialogos, MostrarMensagemCarregandoShowsTheTextAndWaits) {
  kvtest::garantirAplicacao();
  kvtest::SistemaFalso sistema;
  MostrarMensagemCarregando(u("Enviando NF 12"), nullptr);
  EXPECT_TRUE(sistema.esperas.isEmpty());

  TfrmCarregando janela;
  EXPECT_EQ(janela.windowTitle(), u("Processamento"));
  MostrarMensagemCarregando(u("Enviando NF 12"), &janela);
  EXPECT_EQ(janela.PnlMsg->text(), u("Enviando NF 12"));
  EXPECT_TRUE(janela.isVisible());
  EXPECT_EQ(sistema.esperas, QList<int>{300});
}

// A form whose creation fails.
class TfrmQuebrado : public TfrmCarregando {
 public:
  explicit TfrmQuebrado(QWidget* parent) : TfrmCarregando(parent) { throw std::runtime_error("sem impressora"); }
};

TEST_F(UtilDialogos, AbrirFormularioCreatesOnceAndThenBringsItToTheFront) {
  kvtest::garantirAplicacao();
  TfrmCarregando* form = nullptr;
  EXPECT_EQ(FormularioAberto("TfrmCarregando", u("frmCarregando")), nullptr);
  AbrirFormulario(form, u("frmCarregando"));
  ASSERT_NE(form, nullptr);
  form->show();
  EXPECT_EQ(FormularioAberto("TfrmCarregando", u("frmCarregando")), form);
  EXPECT_EQ(FormularioAberto("TfrmCarregando", u("outroNome")), nullptr);
  EXPECT_EQ(FormularioAberto("QLabel", u("frmCarregando")), nullptr);

  TfrmCarregando* mesmo = form;
  AbrirFormulario(mesmo, u("frmCarregando"));
  EXPECT_EQ(mesmo, form);  // no second one
  delete form;
}

TEST_F(UtilDialogos, AbrirFormularioReportsACreationFailure) {
  kvtest::garantirAplicacao();
  ScriptedDialogs d;
  d.expectMessage(u("Atenção"), u("ERROR: std::runtime_error - sem impressora"));
  TfrmQuebrado* form = nullptr;
  EXPECT_THROW(AbrirFormulario(form, u("frmQuebrado")), ui::AbortException);
  EXPECT_EQ(form, nullptr);
}

TEST_F(UtilDialogos, FocarCampoFocusesTheControlOfTheField) {
  kvtest::garantirAplicacao();
  db::MemTable t;
  t.addField(QStringLiteral("nome"), db::FieldType::String, 40);
  t.addField(QStringLiteral("cpf"), db::FieldType::String, 20);
  t.CreateDataSet();
  dbui::DataSource fonte;
  fonte.setDataSet(static_cast<db::DataSet*>(&t));
  QWidget janela;
  auto* nome = new dbui::DBEdit(&fonte, QStringLiteral("nome"), &janela);
  auto* cpf = new dbui::DBEdit(&fonte, QStringLiteral("cpf"), &janela);
  janela.show();
  QApplication::setActiveWindow(&janela);
  nome->setFocus();
  ASSERT_TRUE(nome->hasFocus());

  FocarCampo(t.FieldByName(QStringLiteral("cpf")));
  EXPECT_TRUE(cpf->hasFocus());

  db::MemTable outra;  // a field no control shows: nothing happens
  outra.addField(QStringLiteral("cpf"), db::FieldType::String, 20);
  outra.CreateDataSet();
  FocarCampo(outra.FieldByName(QStringLiteral("cpf")));
  EXPECT_TRUE(cpf->hasFocus());
}

}  // namespace
