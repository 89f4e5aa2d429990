// The update question: the release notes of the update server in its panel
// (fetched without holding up the window), the choice it returns, and what it
// shows when the notes cannot be had.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTextBrowser>
#include <functional>

#include "QtApp.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "admin/RegistroFormularios.h"
#include "admin/manutencao/TfrmOpcaoAtualizacao.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

namespace {

constexpr int kPrazoMs = 15000;

class OpcaoAtualizacaoTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosAdmin();
    apontarPara(servidor.endereco() + "/");
  }
  static void apontarPara(const QString& base) {
    ini::IniFile cfg(ArquivoConfig());
    cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO", base);
    cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO_CA", kvtest::ServidorTlsLocal::caFile());
  }
  // The panel's text once the notes (or the failure) arrived.
  static QString notas(TfrmOpcaoAtualizacao& f) {
    f.FormShow();
    EXPECT_TRUE(f.AguardarNotas(kPrazoMs));
    return f.WebBrowser->toPlainText();
  }

 public:
  kvtest::ServidorHttpsLocal servidor;
};

TEST_F(OpcaoAtualizacaoTest, TheMenuGetsTheChoiceAfterReadingTheNotes) {
  servidor.responder("/Kestrova/historico.html",
                     "<html><body><h1>Versão 2.7</h1><p>Correção no fechamento de mesas.</p></body></html>");
  QString vistas;
  auto modal = kvtest::ModalScript::of<TfrmOpcaoAtualizacao>([&](TfrmOpcaoAtualizacao& f) {
    EXPECT_TRUE(f.AguardarNotas(kPrazoMs));
    vistas = f.WebBrowser->toPlainText();
    f.btSimClick();
    return 0;
  });
  // As the main menu opens it: by class name, no owner, the choice read as a property.
  auto f = CriarFormulario(QStringLiteral("TfrmOpcaoAtualizacao"), nullptr);
  f->setProperty("FOpcao", 7);  // whatever it held, showing starts from "no"
  ExibirModal(*f);
  EXPECT_EQ(f->property("FOpcao").toInt(), 0);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Atualização"));
  EXPECT_TRUE(vistas.contains(QStringLiteral("Versão 2.7"))) << vistas.toStdString();
  EXPECT_TRUE(vistas.contains(QStringLiteral("Correção no fechamento de mesas."))) << vistas.toStdString();
  EXPECT_EQ(servidor.caminhos(), QList<QByteArray>{"/Kestrova/historico.html"});
}

TEST_F(OpcaoAtualizacaoTest, OnlySimAnswersYes) {
  servidor.responder("/Kestrova/historico.html", "<p>notas</p>");
  const std::pair<const char*, std::function<void(TfrmOpcaoAtualizacao&)>> casos[] = {
      {"SIM", [](TfrmOpcaoAtualizacao& f) { f.btSimClick(); }},
      {"NÃO", [](TfrmOpcaoAtualizacao& f) { f.btNaoClick(); }},
      {"Esc",
       [](TfrmOpcaoAtualizacao& f) {
         int tecla = Qt::Key_Escape;
         f.FormKeyDown(tecla, Qt::NoModifier);
       }},
      {"fechar", [](TfrmOpcaoAtualizacao& f) { f.cxImage1Click(); }},
  };
  const int esperado[] = {0, -1, -1, -1};
  int i = 0;
  for (const auto& [nome, acao] : casos) {
    SCOPED_TRACE(nome);
    TfrmOpcaoAtualizacao f;
    f.show();
    acao(f);
    EXPECT_TRUE(f.Fechado());
    EXPECT_EQ(f.FOpcao, esperado[i++]);
  }
}

TEST_F(OpcaoAtualizacaoTest, PagesReadInTheirOwnCharacterSet) {
  struct Caso {
    const char* nome;
    QByteArray pagina;
  } casos[] = {
      {"UTF-8 sem declaração", "<p>Impressão de comandas</p>"},
      {"ISO-8859-1 no meta", "<html><head><meta charset=\"iso-8859-1\"></head><body><p>Impress\xe3o de comandas</p>"},
      {"windows-1252 no meta",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>"
       "<body><p>Impress\xe3o de comandas</p>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    servidor.responder("/Kestrova/historico.html", c.pagina);
    TfrmOpcaoAtualizacao f;
    EXPECT_EQ(notas(f).trimmed(), QStringLiteral("Impressão de comandas"));
  }
}

TEST_F(OpcaoAtualizacaoTest, NotesThatCannotBeHadAreSaidAndTheQuestionStillAnswers) {
  struct Caso {
    const char* nome;
    std::function<void(OpcaoAtualizacaoTest&)> preparar;
    const char* trecho;
  } casos[] = {
      {"página ausente", [](OpcaoAtualizacaoTest&) {}, "(HTTP 404)"},
      {"ninguém no endereço", [](OpcaoAtualizacaoTest&) { apontarPara(QStringLiteral("https://127.0.0.1:1")); },
       "Não foi possível carregar as novidades da versão: "},
      {"endereço sem TLS",
       [](OpcaoAtualizacaoTest& t) { apontarPara(QString(t.servidor.endereco()).replace("https:", "http:")); },
       "não é HTTPS"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    apontarPara(servidor.endereco());
    c.preparar(*this);
    TfrmOpcaoAtualizacao f;
    const QString texto = notas(f);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.trecho))) << texto.toStdString();
    f.btSimClick();
    EXPECT_EQ(f.FOpcao, 0);
  }
  EXPECT_EQ(servidor.caminhos(), QList<QByteArray>{"/Kestrova/historico.html"}) << "only the page that is not there";
}

TEST_F(OpcaoAtualizacaoTest, ClosingBeforeTheNotesArriveLeavesNothingBehind) {
  servidor.responder("/Kestrova/historico.html", "<p>notas</p>");
  {
    TfrmOpcaoAtualizacao f;
    f.FormShow();
    f.btNaoClick();
  }  // the window is gone while the page may still be on its way
  // The worker was waited for: its request is complete once the window is gone.
  EXPECT_EQ(servidor.caminhos(), QList<QByteArray>{"/Kestrova/historico.html"});
  // And the answer it queued for the panel died with the window: nothing is
  // delivered afterwards, to the window or to anything else.
  class ContaEntregas : public QObject {
   public:
    int entregas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MetaCall) ++entregas;
      return false;
    }
  } contador;
  QCoreApplication::instance()->installEventFilter(&contador);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCoreApplication::instance()->removeEventFilter(&contador);
  EXPECT_EQ(contador.entregas, 0);
}

}  // namespace
