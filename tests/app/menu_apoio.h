#pragma once
// The main window as the menu tests drive it: installed as the program does,
// on a real database, with every routine of other parts of the program, every
// dialog and every process start written down, in the order they happen, as
// one list of texts ("efeitos"):
//   "tela:<class> <janela|nenhum> (<args>)"  the form factory was asked for a screen
//   "modal:<class>[ <what it was set up with>]"  a screen was shown modally
//   "identificacao:<right>" / "identificacao:login"  the identification dialog
//   "dialogo:<caption>|<text>", "arquivo:<proposed file>"  the dialog service
//   "iniciado:<program> (<args>)", "encerrado:<pid>"  the system service
//   "empresa:<tab>", "backup:<interactive>", "atualizar:<background>",
//   "reindexar", "painel", "status"  the main form's hooks
// A screen the factory is asked for is a plain dialog in place of the real
// one (unless the test keeps the real registrations).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "admin/forms/TfrmConfirmacaoSenha.h"
#include "admin/forms/TfrmSenhaConfig.h"
#include "admin/sessao_apoio.h"
#include "app/Instalacao.h"
#include "app/Tfrmmenu.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"
#include "shell/util_apoio.h"
#include "TestDatabase.h"

// Texts print as text in the failures of these tests.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace menutest {

inline QString juntar(const QVariantList& args) {
  QStringList partes;
  for (const QVariant& a : args) partes << a.toString();
  return partes.join(QLatin1Char(','));
}

// The system service, writing down what is ended and started.
class SistemaAnotado : public kvtest::SistemaFalso {
 public:
  explicit SistemaAnotado(QStringList& efeitos) : efeitos_(efeitos) {}
  bool terminate(qint64 pid) override {
    efeitos_ << QStringLiteral("encerrado:%1").arg(pid);
    return SistemaFalso::terminate(pid);
  }
  bool startDetached(const QString& programa, const QStringList& argumentos, const QString& pasta) override {
    QString p = programa;
    p.replace(app::programDir(), QStringLiteral("<pasta>"));
    efeitos_ << QStringLiteral("iniciado:%1 (%2)").arg(p, argumentos.join(QLatin1Char(',')));
    return SistemaFalso::startDetached(programa, argumentos, pasta);
  }

 private:
  QStringList& efeitos_;
};

// The dialog service, writing down every dialog before the script answers it.
class DialogosAnotados : public ui::DialogService {
 public:
  explicit DialogosAnotados(QStringList& efeitos) : efeitos_(efeitos), anterior_(ui::setDialogs(this)) {}
  ~DialogosAnotados() override { ui::setDialogs(anterior_); }
  int message(const ui::MessageRequest& r) override {
    efeitos_ << QStringLiteral("dialogo:") + r.caption + QLatin1Char('|') + r.text;
    return anterior_->message(r);
  }
  bool input(const ui::InputRequest& r, QString& valor) override {
    efeitos_ << QStringLiteral("entrada:") + r.caption;
    return anterior_->input(r, valor);
  }
  QString file(const ui::FileRequest& r) override {
    efeitos_ << QStringLiteral("arquivo:") + r.fileName;
    return anterior_->file(r);
  }

 private:
  QStringList& efeitos_;
  ui::DialogService* anterior_;
};

// Plain dialogs in place of the screens of these classes while it lives.
class TelasSubstitutas {
 public:
  TelasSubstitutas(QStringList& efeitos, const QWidget* janela, const QStringList& classes) {
    for (const QString& classe : classes) {
      anteriores_.emplace_back(
          classe, SubstituirFormulario(classe, [&efeitos, janela, classe](QWidget* dono, const QVariantList& args)
                                                   -> std::unique_ptr<QDialog> {
            const QString quem = !dono ? QStringLiteral("nenhum") : dono == janela ? QStringLiteral("janela")
                                                                                     : QStringLiteral("outro");
            efeitos << QStringLiteral("tela:%1 %2 (%3)").arg(classe, quem, juntar(args));
            auto f = std::make_unique<QDialog>(dono);
            f->setObjectName(classe);
            (new QLabel(f.get()))->setObjectName(QStringLiteral("pnTopo"));
            // The update question answers "SIM".
            if (classe == QLatin1String("TfrmOpcaoAtualizacao")) f->setProperty("FOpcao", 0);
            return f;
          }));
    }
  }
  ~TelasSubstitutas() {
    for (auto& [classe, anterior] : anteriores_) SubstituirFormulario(classe, anterior);
  }
  TelasSubstitutas(const TelasSubstitutas&) = delete;
  TelasSubstitutas& operator=(const TelasSubstitutas&) = delete;

 private:
  std::vector<std::pair<QString, CriadorFormulario>> anteriores_;
};

// Users: ANA (10) signed in, with the table right only; SUPERVISOR (11) holds
// every right the menu asks for; BETO (12) holds none.
class MenuTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    frmmenu().restaurarGanchos();
    setAcoesMenuSessao({});
    conn().execScript(QStringLiteral(
        "delete from usuarios where usu_001 >= 10; delete from caixa;"
        "update empresas set b_pdv_coletivo = true, ramo_atividade = 0;"));
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("ANA"), QStringLiteral("x"),
                            {QStringLiteral("b_acesso_venda_mesa = true"), QStringLiteral("b_acesso_venda_pdv = true")});
    QStringList todos{QStringLiteral("b_acesso_configuracao = true")};
    auto colunas = conn().exec(QStringLiteral(
        "select column_name from information_schema.columns where table_name = 'usuarios' and column_name like 'relatorio%'"));
    for (int i = 0; i < colunas->rows(); ++i) todos << colunas->value(i, 0).toString() + QStringLiteral(" = true");
    sessaotest::criarUsuario(conn(), 11, QStringLiteral("SUPERVISOR"), QStringLiteral("s"), todos);
    sessaotest::criarUsuario(conn(), 12, QStringLiteral("BETO"), QStringLiteral("b"));
    entrarComo(10, QStringLiteral("ANA"));
    ini::IniFile(ArquivoConfig())
        .WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("PORTAL_WEB"),
                     QStringLiteral("https://portal.exemplo.com.br/kestrova"));

    janela = std::make_unique<Tfrmmenu>();
    InstalarKestrova(janela.get());
    GanchosMenu& g = frmmenu().ganchos();
    g.AbrirDadosEmpresa = [this](int aba) { efeitos << QStringLiteral("empresa:%1").arg(aba); };
    g.GerarBackupBanco = [this](bool interativo) { efeitos << QStringLiteral("backup:%1").arg(int(interativo)); };
    g.AtualizarVersao = [this](bool fundo) { efeitos << QStringLiteral("atualizar:%1").arg(int(fundo)); };
    g.ReindexaTabelasVenda = [this] { efeitos << QStringLiteral("reindexar"); };
    g.ReiniciarPainelChamada = [this] { efeitos << QStringLiteral("painel"); };
    g.AtualizarBarraStatus = [this] { efeitos << QStringLiteral("status"); };
    g.Encerrar = [this](int codigo) { efeitos << QStringLiteral("encerrar:%1").arg(codigo); };
    dialogos.allowAll();

    // Modal showing: plain dialogs are written down and confirmed; the
    // settings prompt gets the code; the identification dialog the
    // supervisor (the signed-in user at the login).
    modal = std::make_unique<kvtest::ModalScript>([this](QDialog& f) {
      QString texto = QStringLiteral("modal:") + f.objectName();
      if (f.property("ModoImpressora").toBool()) texto += QStringLiteral(" ModoImpressora");
      if (auto* topo = f.findChild<QLabel*>(QStringLiteral("pnTopo")); topo && !topo->text().isEmpty())
        texto += QStringLiteral(" pnTopo=") + topo->text();
      efeitos << texto;
      if (aoExibir) aoExibir(f);
      return 1;
    });
    senha = kvtest::ModalScript::of<TfrmSenhaConfig>([this](TfrmSenhaConfig& f) {
      efeitos << QStringLiteral("modal:TfrmSenhaConfig");
      f.edSenha->setText(codigoConfiguracao);
      f.btConfirmaClick();
      if (!f.Fechado()) f.btCancelaClick();
      return f.Tag;
    });
    identificacao = kvtest::ModalScript::of<TfrmConfirmacaoSenha>([this](TfrmConfirmacaoSenha& f) {
      efeitos << QStringLiteral("identificacao:") + (f.Login() ? QStringLiteral("login") : f.campo_permissao);
      if (identificar) {
        const auto [usuario, senhaUsuario] =
            f.Login() ? std::pair{10, QStringLiteral("x")} : identificante;
        f.setKeyValue(usuario);
        f.edSenha->setText(senhaUsuario);
        f.btConfirmaClick();
      }
      if (!f.Fechado()) f.btCancelaClick();
      return f.Tag;
    });
  }

  void TearDown() override {
    identificacao.reset();
    senha.reset();
    modal.reset();
    janela.reset();
    frmmenu().restaurarGanchos();
    setAcoesMenuSessao({});
    DbTest::TearDown();
  }

  void entrarComo(int id, const QString& nome) {
    Projeto.iUsuario = id;
    Projeto.sUsuario = nome;
  }

  // The line of business and the look that goes with it.
  void ramo(int valor) {
    conn().exec(QStringLiteral("update empresas set ramo_atividade = $1"), {QVariant(valor)});
    frmmenu().ReabrirEmpresa();
    janela->AlternaLojaRestaurante();
  }

  // Sends a key as the system delivers it: to the focused control of the
  // main window, or to the window when none has the focus.
  void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo || alvo->window() != janela.get()) alvo = janela.get();
    QKeyEvent pressionada(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(alvo, &pressionada);
  }

  static void apontar(QWidget* w) {
    QEnterEvent entrar(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(w, &entrar);
  }
  static void sair(QWidget* w) {
    QEvent sairEvento(QEvent::Leave);
    QCoreApplication::sendEvent(w, &sairEvento);
  }
  static void clicar(QWidget* w) {
    QMouseEvent soltar(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(w, &soltar);
  }

  // The entry of a side panel by its caption.
  QToolButton* entradaDe(const QString& painel, const QString& legenda) {
    auto* p = janela->findChild<QFrame*>(painel);
    if (!p) return nullptr;
    for (QToolButton* b : p->findChildren<QToolButton*>())
      if (b->text() == legenda) return b;
    return nullptr;
  }

  // Runs the command offered at `onde`:
  //   "<side panel>|<caption>"            the entry of that panel
  //   "Menu/<group>[/<subgroup>]|<caption>" the item of the classic menu
  //   "barra|<caption>"                   the command of the command bar
  //   "icone|<object name>"               an icon of the top bar
  //   "legenda|<panel>", "imagem|<panel>" the caption or the image of a quick-access panel
  bool acionar(const QString& onde) {
    const QString superficie = onde.section(QLatin1Char('|'), 0, 0);
    const QString legenda = onde.section(QLatin1Char('|'), 1);
    if (superficie == QLatin1String("barra")) {
      for (QAction* a : janela->dxBarManager1Bar1->actions())
        if (a->text() == legenda) return a->trigger(), true;
      return false;
    }
    if (superficie.startsWith(QLatin1String("Menu"))) {
      QMenu* grupo = janela->Menu;
      const QStringList caminho = superficie.split(QLatin1Char('/')).mid(1);
      for (const QString& parte : caminho) {
        QMenu* proximo = nullptr;
        for (QAction* a : grupo->actions())
          if (a->menu() && a->menu()->title() == parte) proximo = a->menu();
        if (!proximo) return false;
        grupo = proximo;
      }
      for (QAction* a : grupo->actions())
        if (!a->menu() && a->text() == legenda) return a->trigger(), true;
      return false;
    }
    if (superficie == QLatin1String("icone")) {
      auto* b = janela->findChild<QToolButton*>(legenda);
      return b ? (b->click(), true) : false;
    }
    if (superficie == QLatin1String("legenda") || superficie == QLatin1String("imagem")) {
      auto* p = janela->findChild<TPainelAtalho*>(legenda);
      if (!p) return false;
      clicar(superficie == QLatin1String("legenda") ? static_cast<QWidget*>(p->Legenda) : p->Imagem);
      return true;
    }
    QToolButton* b = entradaDe(superficie, legenda);
    return b ? (b->click(), true) : false;
  }

  QStringList efeitos;
  ScriptedDialogs dialogos;
  std::unique_ptr<DialogosAnotados> anotados = std::make_unique<DialogosAnotados>(efeitos);
  SistemaAnotado sistema{efeitos};
  std::unique_ptr<Tfrmmenu> janela;
  std::unique_ptr<kvtest::ModalScript> modal, senha, identificacao;
  std::function<void(QDialog&)> aoExibir;
  QString codigoConfiguracao = QString::fromLatin1(SENHA_CONFIGURACAO_PADRAO);
  bool identificar = true;  // false: the identification dialog is left with SAIR
  std::pair<int, QString> identificante{11, QStringLiteral("s")};
};

}  // namespace menutest
