// The information box and the start-up splash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "QtApp.h"
#include "TestDatabase.h"
#include "admin/RegistroFormularios.h"
#include "admin/dialogs/TfrmCarregandoSistema.h"
#include "admin/dialogs/TfrmMensagem.h"
#include "shell/Utilidades.h"

namespace {

class DialogosPequenosTest : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ensureQApplication(); }
};

TEST_F(DialogosPequenosTest, MensagemComQuebrasDeLinhaFicaEmLinhasCentralizadas) {
  TfrmMensagem m;
  EXPECT_EQ(m.windowTitle(), QStringLiteral("Tremolin Food - INFORMA"));
  EXPECT_EQ(m.size(), QSize(442, 378));
  m.setMsg(QStringLiteral("Venda gravada.\nImprima o cupom."));
  EXPECT_EQ(m.Msg(), QStringLiteral("Venda gravada.\nImprima o cupom."));
  EXPECT_FALSE(m.LblMensagem->wordWrap()) << "lines break only where the text breaks";
  EXPECT_TRUE(m.LblMensagem->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(m.btConfirma->text(), QStringLiteral("Confirmar"));
  EXPECT_EQ(m.btConfirma->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(m.PnlTopo->height(), 17);
}

TEST_F(DialogosPequenosTest, EscEnterEConfirmarFecham) {
  struct Caso {
    const char* nome;
    std::function<void(TfrmMensagem&)> acao;
  };
  const Caso casos[] = {
      {"Confirmar", [](TfrmMensagem& m) { m.btConfirma->click(); }},
      {"Esc no formulário",
       [](TfrmMensagem& m) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(&m, &esc);
       }},
      {"Enter no formulário",
       [](TfrmMensagem& m) {
         QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
         QCoreApplication::sendEvent(&m, &enter);
       }},
      {"Esc no botão",
       [](TfrmMensagem& m) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(m.btConfirma, &esc);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TfrmMensagem m;
    m.setMsg(QStringLiteral("Aviso"));
    m.show();
    ASSERT_TRUE(m.isVisible());
    c.acao(m);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(m.result(), QDialog::Accepted) << "every way out is the same";
  }
}

class MensagemInformaTest : public kvtest::ProgramDirTest {};

TEST_F(MensagemInformaTest, ExibirMensagemInformaShowsTheMessageWindowModally) {
  kvtest::ensureQApplication();
  RegistrarFormulariosAdmin();
  QStringList mostradas;
  auto modal = kvtest::ModalScript::of<TfrmMensagem>([&](TfrmMensagem& m) {
    mostradas << m.windowTitle() + QLatin1Char('|') + m.Msg();
    m.btConfirmaClick();
    return m.result();
  });
  ExibirMensagemInforma(QStringLiteral("Não é permitido alteração deste usuário."));
  EXPECT_EQ(mostradas, QStringList{QStringLiteral("Tremolin Food - INFORMA|Não é permitido alteração deste usuário.")});
}

TEST_F(DialogosPequenosTest, SplashDoInicio) {
  TfrmCarregandoSistema s;
  EXPECT_EQ(s.size(), QSize(505, 285));
  EXPECT_TRUE(s.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(s.Label1->text(), QStringLiteral("Carregando Sistema, aguarde ... "));
  EXPECT_EQ(s.Label1->pos(), QPoint(129, 132));
  EXPECT_EQ(s.ProgressBar1->geometry(), QRect(146, 169, 199, 22));
  EXPECT_TRUE(s.ProgressBar1->isHidden());
  s.Exibir();
  EXPECT_TRUE(s.isVisible());
}

}  // namespace
