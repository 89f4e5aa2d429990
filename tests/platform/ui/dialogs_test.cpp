/*
 * Exercises the ui dialog functions without opening a window. A ScriptedDialogs becomes the
 * current dialog service when it is built, matches each dialog against its expectations in order,
 * answers it and records it, and gives the service back when destroyed. Since a broken script must
 * fail a test, several cases provoke such failures on purpose and check their messages. The
 * remaining ones cover the abort exception, the button that Escape stands for, and the Qt
 * service's refusal to work off the GUI thread.
 */
#include "platform/ui/Dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/ui/QtDialogs.h"
#include "support/ScriptedDialogs.h"

namespace {

using Kind = ScriptedDialogs::Kind;

// Runs the statement under a fake reporter and returns the failures it produced.
template <typename F>
std::vector<std::string> failuresOf(F&& statement) {
  // The reporter must be gone before the results are read, hence the inner block: its end puts the
  // normal reporter back. A ScriptedDialogs made inside the statement is destroyed there too, so
  // what it reports at its end is also caught.
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                       &results);
    statement();
  }
  std::vector<std::string> out;
  for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
  return out;
}

TEST(Dialogs, PerguntaIsTrueOnlyForYes) {
  struct Case {
    int answer;
    bool expected;
  } cases[] = {{ui::Yes, true}, {ui::No, false}};
  for (const Case& c : cases) {
    // A new script for each case, so shown() holds just the one dialog.
    ScriptedDialogs d;
    d.expectQuestion("Deseja excluir o item?").answer(c.answer);
    EXPECT_EQ(ui::Pergunta("Deseja excluir o item?"), c.expected);
    const auto shown = d.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(shown[0].icon, ui::Icon::Question);
    EXPECT_EQ(shown[0].buttons, ui::Yes | ui::No);
    // With No as the default, an answer given without choosing refuses.
    EXPECT_EQ(shown[0].defaultButton, ui::No);
  }
}

// With no answer scripted the dialog returns its default button, which for Pergunta is No.
TEST(Dialogs, PerguntaUnansweredTakesTheDefaultNo) {
  ScriptedDialogs d;
  d.expectQuestion().containing("excluir");
  EXPECT_FALSE(ui::Pergunta("Deseja excluir o item?"));
}

TEST(Dialogs, MessageWrappersCaptionIconAndButtons) {
  struct Case {
    void (*show)(const QString&);
    const char16_t* caption;
    ui::Icon icon;
  } cases[] = {
      {ui::Aviso, u"Atenção", ui::Icon::Warning},
      {ui::Informacao, u"Atenção", ui::Icon::Information},
      {ui::Erro, u"Erro", ui::Icon::Error},
  };
  ScriptedDialogs d;
  // All three are scripted first and then shown in the same order, since expectations are used up
  // from the front.
  for (const Case& c : cases) d.expectMessage(QString::fromUtf16(c.caption), QStringLiteral("Cidade não encontrada(o)!"));
  for (const Case& c : cases) c.show(QStringLiteral("Cidade não encontrada(o)!"));
  const auto shown = d.shown();
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    // Compares the whole record, so a wrapper that changed its icon, its buttons or its default
    // would fail here.
    EXPECT_EQ(shown[i], (ScriptedDialogs::Shown{Kind::Message, QString::fromUtf16(cases[i].caption),
                                                QStringLiteral("Cidade não encontrada(o)!"), cases[i].icon, ui::Ok,
                                                ui::Ok}));
  }
}

TEST(Dialogs, MensagemPassesEverythingThroughAndReturnsTheAnswer) {
  ScriptedDialogs d;
  d.expectMessage("Impressora", "Falha ao imprimir.").answer(ui::Retry);
  EXPECT_EQ(ui::Mensagem("Falha ao imprimir.", "Impressora", ui::AbortButton | ui::Retry | ui::Ignore, ui::Icon::Error,
                         ui::Retry),
            ui::Retry);
  EXPECT_EQ(d.shown().at(0).buttons, ui::AbortButton | ui::Retry | ui::Ignore);
  EXPECT_EQ(d.shown().at(0).defaultButton, ui::Retry);
}

// A dialog nobody scripted fails the test but still returns, so the code under test can go on. It
// is answered as a refusal: No, Cancel, or false.
TEST(Dialogs, UnexpectedDialogFailsWithItsTextAndIsRefused) {
  ScriptedDialogs d;
  EXPECT_NONFATAL_FAILURE(ui::Aviso("Cidade não encontrada(o)!"), "Cidade não encontrada(o)!");
  bool answer = true;
  EXPECT_NONFATAL_FAILURE(answer = ui::Pergunta("Confirma?"), "Confirma?");
  EXPECT_FALSE(answer);
  int pressed = 0;
  EXPECT_NONFATAL_FAILURE(pressed = ui::Mensagem("Salvar?", "Atenção", ui::Yes | ui::No | ui::Cancel,
                                                 ui::Icon::Question, ui::Yes),
                          "Salvar?");
  // The default here was Yes, yet the answer is Cancel: refusing does not mean taking the default.
  EXPECT_EQ(pressed, ui::Cancel);
  QString typed = "x";
  EXPECT_NONFATAL_FAILURE(answer = ui::InputQuery("Senha", "Digite a senha", typed, true), "Senha");
  EXPECT_FALSE(answer);
  // A refused prompt must leave the caller's text as it was.
  EXPECT_EQ(typed, "x");
  EXPECT_EQ(d.shown().size(), 4u);  // refused dialogs are still recorded
}

TEST(Dialogs, MismatchedDialogsFail) {
  struct Case {
    const char* name;
    void (*script)(ScriptedDialogs&);
    void (*run)();
    const char* shown;  // part of the failure message
  } cases[] = {
      {"other text", [](ScriptedDialogs& d) { d.expectMessage("Atenção", "Cidade não encontrada(o)!"); },
       [] { ui::Aviso("Cidade nao encontrada!"); }, "Cidade nao encontrada!"},
      {"other caption", [](ScriptedDialogs& d) { d.expectMessage("Erro", "Falhou"); }, [] { ui::Aviso("Falhou"); },
       "Atenção"},
      {"substring absent", [](ScriptedDialogs& d) { d.expectQuestion().containing("excluir"); },
       [] { ui::Pergunta("Deseja salvar?"); }, "Deseja salvar?"},
      {"warning is no question", [](ScriptedDialogs& d) { d.expectQuestion("Falhou"); }, [] { ui::Aviso("Falhou"); },
       "Falhou"},
      {"prompt instead of box", [](ScriptedDialogs& d) { d.expectMessage("Atenção"); },
       [] { ui::InputBox("Quantidade", "Informe", "1"); }, "Quantidade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Script and dialog both live inside the lambda, so the complaint about the unused
    // expectation, made when d is destroyed, is collected after the one about the dialog.
    const auto failures = failuresOf([&] {
      ScriptedDialogs d;
      c.script(d);
      c.run();
    });
    // The dialog that came, then the expectation that never did.
    ASSERT_EQ(failures.size(), 2u);
    // A dialog that does not match leaves its expectation waiting, which is why each mismatch
    // gives two failures and not one.
    EXPECT_NE(failures[0].find("unexpected dialog"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find(c.shown), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("never shown"), std::string::npos) << failures[1];
  }
}

TEST(Dialogs, ScriptedAnswerThatIsNotAButtonFails) {
  ScriptedDialogs d;
  // Aviso offers only Ok, so a scripted Yes could never have been pressed.
  d.expectMessage("Atenção").answer(ui::Yes);
  EXPECT_NONFATAL_FAILURE(ui::Aviso("Gravado."), "not a button");
}

TEST(Dialogs, ExpectationNeverShownFailsAtDestruction) {
  // The block destroys the script inside the macro, which wants exactly one failure. "Venda
  // gravada." was met, so that one is about the question, expected twice and asked once.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs d;
        d.expectMessage("Atenção", "Venda gravada.");
        d.expectQuestion("Imprimir?").times(2);
        ui::Aviso("Venda gravada.");
        ui::Pergunta("Imprimir?");
      },
      "Imprimir?");
}

TEST(Dialogs, DialogsMustComeInScriptedOrder) {
  // "segundo" comes while "primeiro" is still at the front, so it is reported even though it is
  // scripted further on.
  const auto failures = failuresOf([] {
    ScriptedDialogs d;
    d.expectMessage("Atenção", "primeiro");
    d.expectMessage("Atenção", "segundo");
    ui::Aviso("segundo");
    ui::Aviso("primeiro");
  });
  ASSERT_FALSE(failures.empty());
  EXPECT_NE(failures[0].find("segundo"), std::string::npos);
}

TEST(Dialogs, InputQueryAndInputBox) {
  // Five expectations in a row, each used by one call below. The repeated captions are told apart
  // only by their order.
  ScriptedDialogs d;
  d.expectInput("Senha").answer("1234");
  d.expectInput("Senha").cancel();
  d.expectInput("Quantidade").answer("3");
  d.expectInput("Quantidade").cancel();
  d.expectInput("Quantidade");

  QString value = "antes";
  EXPECT_TRUE(ui::InputQuery("Senha", "Digite a senha", value, true));
  EXPECT_EQ(value, "1234");
  value = "antes";
  // Cancelling returns false and leaves the value as it was, where an answer replaces it.
  EXPECT_FALSE(ui::InputQuery("Senha", "Digite a senha", value, true));
  EXPECT_EQ(value, "antes");
  EXPECT_EQ(ui::InputBox("Quantidade", "Informe", "1"), "3");
  EXPECT_EQ(ui::InputBox("Quantidade", "Informe", "1"), "1");  // cancelled: the default
  EXPECT_EQ(ui::InputBox("Quantidade", "Informe", "7"), "7");  // unanswered: accepts the initial value
  EXPECT_EQ(d.shown().at(0).text, "Digite a senha");
}

TEST(Dialogs, FileDialogs) {
  ScriptedDialogs d;
  d.expectFile("Importar XML").answer("/tmp/nota.xml");
  d.expectFile().cancel();
  ui::FileRequest open;
  open.caption = "Importar XML";
  open.filter = "Arquivos XML (*.xml)";
  EXPECT_EQ(ui::dialogs().file(open), "/tmp/nota.xml");
  ui::FileRequest save;
  save.kind = ui::FileRequest::Save;
  save.fileName = "relatorio.pdf";
  // A cancelled file dialog returns an empty name.
  EXPECT_EQ(ui::dialogs().file(save), QString());
  EXPECT_EQ(d.shown().at(1).kind, Kind::File);
  // For a file dialog the text recorded is the file name offered, so the first request, which set
  // none, has none to show.
  EXPECT_EQ(d.shown().at(1).text, "relatorio.pdf");
}

TEST(Dialogs, AllowAllAnswersWithTheDefaults) {
  ScriptedDialogs d;
  // Unscripted dialogs now get their default instead of failing. They do not use up expectations:
  // "Gravado." passes while "Imprimir?" is still waiting for its Yes.
  d.allowAll();
  d.expectQuestion("Imprimir?").answer(ui::Yes);
  ui::Aviso("Gravado.");                        // unscripted, accepted
  EXPECT_TRUE(ui::Pergunta("Imprimir?"));       // scripted
  EXPECT_FALSE(ui::Pergunta("Sair?"));          // default No
  EXPECT_EQ(ui::Mensagem("Salvar?", "Atenção", ui::Yes | ui::No | ui::Cancel, ui::Icon::Question, ui::Yes), ui::Yes);
  EXPECT_EQ(ui::InputBox("Quantidade", "Informe", "2"), "2");
  EXPECT_EQ(ui::dialogs().file(ui::FileRequest{}), QString());
  // Scripted or not, each dialog is recorded in order; the file request without a name adds the
  // empty entry.
  EXPECT_EQ(d.texts(), (QStringList{"Gravado.", "Imprimir?", "Sair?", "Salvar?", "Informe", ""}));
}

TEST(Dialogs, NestedScriptsRestoreThePreviousService) {
  ScriptedDialogs outer;
  outer.expectMessage("Atenção", "depois");
  {
    ScriptedDialogs inner;
    inner.expectMessage("Atenção", "dentro");
    ui::Aviso("dentro");
    // Compared by address, to show which script is in charge. Leaving the block destroys inner,
    // which must put outer back with its own expectation still waiting.
    EXPECT_EQ(&ui::dialogs(), &inner);
  }
  EXPECT_EQ(&ui::dialogs(), &outer);
  ui::Aviso("depois");
  EXPECT_EQ(outer.texts(), QStringList{"depois"});
}

TEST(Dialogs, SetDialogsReturnsThePreviousService) {
  ScriptedDialogs a;
  ScriptedDialogs b;
  // b was built last, so it is the current service. The second call puts it back, and the two are
  // then destroyed in the reverse of the order in which they were installed.
  EXPECT_EQ(ui::setDialogs(&a), &b);
  EXPECT_EQ(ui::setDialogs(&b), &a);
}

TEST(Dialogs, AbortThrowsTheQuietException) {
  EXPECT_THROW(ui::Abort(), ui::AbortException);
  try {
    ui::Abort();
  } catch (const std::exception& e) {  // caught as any std::exception by generic handlers
    EXPECT_STREQ(e.what(), "Operation aborted");
  }
}

TEST(Dialogs, EscapeButtonIsCancelThenNo) {
  struct Case {
    int buttons;
    int escape;
  } cases[] = {
      {ui::Ok, ui::Ok},
      {ui::Ok | ui::Cancel, ui::Cancel},
      {ui::Yes | ui::No, ui::No},
      {ui::Yes | ui::No | ui::Cancel, ui::Cancel},
      {ui::Retry | ui::Cancel, ui::Cancel},
      {ui::AbortButton | ui::Retry | ui::Ignore, ui::AbortButton},
  };
  // Cancel comes first, then No. Without either, a lone Ok answers for itself, and Abort is taken
  // over Retry and Ignore.
  for (const Case& c : cases) EXPECT_EQ(ui::escapeButton(c.buttons), c.escape) << c.buttons;
}

// The Qt service refuses to open a modal window from a worker thread.
TEST(QtDialogsDeathTest, RefusesOffTheGuiThread) {
  // The exception is caught inside the thread, because one that leaves a thread's function ends
  // the program. join() comes before threw is read, so the two threads never touch it at once.
  auto fromWorker = [] {
    bool threw = false;
    std::thread worker([&] {
      try {
        ui::QtDialogService qt;
        qt.message(ui::MessageRequest{"Atenção", "texto"});
      } catch (const std::logic_error&) {
        threw = true;
      }
    });
    worker.join();
    return threw;
  };
#ifdef QT_NO_DEBUG
  // Builds with QT_NO_DEBUG get the logic_error; the others end the process with a message naming
  // the GUI thread, so they need a death test.
  EXPECT_TRUE(fromWorker());
#else
  // This style runs the test program again for the child process instead of only forking it, which
  // matters once threads are in play.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(fromWorker(), "GUI thread");
#endif
}

}  // namespace
