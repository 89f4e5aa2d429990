// The register of cancellation reasons: what the record form saves is listed
// once it closes, edits and deletes reach the chosen reason only, and the
// reason is kept in upper case.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "catalog/MotivosCancelamento.h"
#include "catalog/RegistroFormularios.h"
#include "consultas_apoio.h"
#include "platform/ui/Dialogs.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Starts each test with exactly one reason on record, so the counts and lists below can be stated
// in full.
class MotivosCancelamentoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    // The id comes from a serial, which a delete does not set back. The tests therefore look ids
    // up or compare texts and do not assume an id of 1.
    ExecutaSQLTexto(QStringLiteral("delete from motivo_cancelamento;"
                                   " insert into motivo_cancelamento (motivo) values ('CLIENTE DESISTIU');"));
  }
  // The reasons the list shows, in its order.
  static QStringList listados(TfrmConsultarMotivoCancelamento& f) {
    QStringList r;
    auto& q = *f.qrConsulta;
    // Starts from First() and leaves the cursor at the end, so a position set by Locate is lost
    // after this call.
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("motivo")).AsString();
    return r;
  }
};

TEST_F(MotivosCancelamentoTest, ANewReasonIsListedOnceTheFormCloses) {
  // Declared before the script, whose callback holds it by reference, so that it outlives the
  // callback.
  QStringList abertos;
  // Must be installed before btNovoClick, since the modal form opens and closes inside that call.
  auto modal = kvtest::ModalScript::of<TfrmCadastroMotivo>([&](TfrmCadastroMotivo& cad) {
    abertos << cad.windowTitle();
    cad.edMotivo->typeText(QStringLiteral("PEDIDO EM DUPLICIDADE"));
    cad.btSalvarClick();
    EXPECT_TRUE(cad.Fechado());
    // The form is closed but still exists while the callback runs, so its record can be read here.
    // An id above 0 shows that the generated key was brought back into the dataset.
    EXPECT_GT(cad.qrCadastro->FieldByName(QStringLiteral("id")).AsInteger(), 0) << "the id the serial gave";
    return 1;
  });
  auto lista = CriarFormulario(QStringLiteral("TfrmConsultarMotivoCancelamento"), nullptr);
  auto& f = dynamic_cast<TfrmConsultarMotivoCancelamento&>(*lista);
  f.FormShow();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Motivo de Cancelamento"));
  EXPECT_EQ(listados(f), QStringList{QStringLiteral("CLIENTE DESISTIU")});
  // Returns once the scripted form has closed. The new reason must then be listed without any
  // further refresh by the test.
  f.btNovoClick();
  EXPECT_EQ(abertos, QStringList{QStringLiteral("Cadastrar Motivo de Cancelamento")});
  EXPECT_EQ(listados(f), (QStringList{QStringLiteral("CLIENTE DESISTIU"), QStringLiteral("PEDIDO EM DUPLICIDADE")}));
  EXPECT_EQ(f.lbReg->text(), QStringLiteral("Total de 2 registros localizados"));
  EXPECT_EQ(kvtest::inteiro(QStringLiteral("select count(*) from motivo_cancelamento")), 2);
}

TEST_F(MotivosCancelamentoTest, AnEditAndADeleteReachTheChosenReasonOnly) {
  ExecutaSQLTexto(QStringLiteral("insert into motivo_cancelamento (motivo) values ('ERRO DE LANCAMENTO');"));
  const int id = kvtest::inteiro(QStringLiteral("select id from motivo_cancelamento where motivo = 'ERRO DE LANCAMENTO'"));
  {
    TfrmConsultarMotivoCancelamento lista(nullptr);
    // The open button acts on the row under the cursor, so the reason is chosen by moving there
    // first.
    ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("id"), id));
    auto modal = kvtest::ModalScript::of<TfrmCadastroMotivo>([&](TfrmCadastroMotivo& cad) {
      // Confirms that the form opened on the chosen reason before anything in it is changed.
      EXPECT_EQ(cad.qrCadastro->FieldByName(QStringLiteral("motivo")).AsString(), QStringLiteral("ERRO DE LANCAMENTO"));
      cad.btEditarClick();
      cad.edMotivo->typeText(QStringLiteral("ERRO DE LANÇAMENTO"));
      cad.btSalvarClick();
      return 1;
    });
    lista.btAbrirRegistroClick();
    // The first reason is unchanged and the second has its new spelling, so the update was limited
    // to one id.
    EXPECT_EQ(listados(lista), (QStringList{QStringLiteral("CLIENTE DESISTIU"), QStringLiteral("ERRO DE LANÇAMENTO")}));
  }
  {
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::Yes);
    // Opened directly by its id; the deletion takes effect only after the question is answered
    // with Yes.
    TfrmCadastroMotivo cad(nullptr, id);
    cad.btExcluirClick();
  }
  // string_agg has no order here, which does no harm because one reason is expected to be left.
  EXPECT_EQ(kvtest::texto(QStringLiteral("select string_agg(motivo, '|') from motivo_cancelamento")),
            QStringLiteral("CLIENTE DESISTIU"));
}

TEST_F(MotivosCancelamentoTest, TheReasonIsTypedInUpperCaseAndRequired) {
  {
    TfrmCadastroMotivo cad(nullptr, 0);
    cad.edMotivo->setFocus();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The key code is unknown and just the text carries the character, so turning it into upper
    // case must go by the text and work beyond plain ASCII.
    QKeyEvent cedilha(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ç"));
    // sendEvent delivers at once, before it returns, so the edit can be read on the next lines
    // without running an event loop.
    QCoreApplication::sendEvent(cad.edMotivo, &a);
    QCoreApplication::sendEvent(cad.edMotivo, &cedilha);
    EXPECT_EQ(cad.edMotivo->text(), QStringLiteral("AÇ"));
    EXPECT_EQ(cad.edMotivo->maxLength(), 300);
  }
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Motivo não foi preenchido!"));
  TfrmCadastroMotivo cad(nullptr, 0);
  EXPECT_THROW(cad.btSalvarClick(), ui::AbortException);
  // Still the one seeded reason: the abort kept the blank record out, and the form typed into
  // above was closed without saving.
  EXPECT_EQ(kvtest::inteiro(QStringLiteral("select count(*) from motivo_cancelamento")), 1);
}

}  // namespace
