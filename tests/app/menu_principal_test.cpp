// The main window's menus against a real database: the table right and the
// cash session of the sale commands, report rights, the supervisor of
// "Revenda" and "Executar Script", the settings prompt and what is read again
// after the settings, the quick access by line of business, the side-menu
// mechanics, the keys and the cash drawer.
#include "menu_apoio.h"

#include <QApplication>
#include <QLayout>
#include <QStatusBar>

#include "fiscal/layouts/SATExtratoFR.h"
#include "printing/impressao_apoio.h"
#include "sales/tables/HospedeMesa.h"
#include "shell/VendaRotinas.h"

namespace {

using menutest::MenuTest;

// Reads the first cell of a query as an integer. An empty result gives 0, and so does a null cell,
// because an invalid or null QVariant converts to 0; the count(*) queries below return one row
// even on an empty table.
long long contar(db::Connection& c, const QString& sql) {
  auto r = c.exec(sql);
  return r->rows() ? r->value(0, 0).toLongLong() : 0;
}

class MenuPrincipal : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    telas = std::make_unique<menutest::TelasSubstitutas>(
        efeitos, janela.get(),
        QStringList{QStringLiteral("TfrmMesa"), QStringLiteral("TfrmControleDelivery"), QStringLiteral("TfrmPDV"),
                    QStringLiteral("TfrmVendaBalcaoTouch"), QStringLiteral("TfrmRelatorioVendasAnual"),
                    QStringLiteral("TfrmRelatorioVendasGuia"), QStringLiteral("TfrmRelatorioVendasGuiaPersonalizado"),
                    QStringLiteral("TfrmRelatorioVendasGarcons"),
                    QStringLiteral("TfrmRelatorioVendasGarconsPersonalizada"), QStringLiteral("TfrmConfiguracaoRevenda"),
                    QStringLiteral("TfrmExecutarScript"), QStringLiteral("TfrmConfiguracao")});
  }
  void TearDown() override {
    telas.reset();
    MenuTest::TearDown();
  }
  // The visible quick-access panels, left to right.
  QStringList atalhosVisiveis() {
    QList<TPainelAtalho*> visiveis;
    // isHidden looks at the panel's own flag, so it also works while the window has not been
    // shown, when isVisible would be false for every panel.
    for (TPainelAtalho* p : {janela->PnlVenda, janela->PnlMesa, janela->PnlDelivery, janela->PnlPdv, janela->PnlNfe,
                             janela->PnlNfce, janela->PnlConsulta, janela->PnlZandriWeb})
      if (!p->isHidden()) visiveis << p;
    // The order comes from the position on screen, not from the list above, so a panel placed out
    // of order shows up as a difference in the result.
    std::sort(visiveis.begin(), visiveis.end(), [](TPainelAtalho* a, TPainelAtalho* b) { return a->x() < b->x(); });
    QStringList nomes;
    for (TPainelAtalho* p : visiveis) nomes << p->Legenda->text();
    return nomes;
  }
  std::unique_ptr<menutest::TelasSubstitutas> telas;
};

// The table command checks the user's right before anything else, by click and by F2 alike.
// Delivery and PDV have no such check but need an open cash session, which they create or reuse.
TEST_F(MenuPrincipal, MesaWithoutTheRightRefusesAndOpensNothingWhileDeliveryAndPdvOpenACashSession) {
  conn().exec(QStringLiteral("update usuarios set b_acesso_venda_mesa = false where usu_001 = 10"));
  // A list of one entry: a "tela:" or "modal:" entry after the dialog would make the comparison
  // fail.
  const QStringList recusa{QStringLiteral("dialogo:Atenção|Acesso negado para o usuário ANA!")};
  janela->PnlMesa->LegendaClick();
  EXPECT_EQ(efeitos, recusa);
  efeitos.clear();
  tecla(Qt::Key_F2);
  EXPECT_EQ(efeitos, recusa);
  // The order matters here. If the session were opened before the right is checked, the refusal
  // would look the same to the user but leave a row in caixa.
  EXPECT_EQ(contar(conn(), QStringLiteral("select count(*) from caixa")), 0) << "refused before the cash session";
  EXPECT_EQ(Projeto.iIDCaixa, 0);

  // Not guarded here: without a cash session one is opened first, and the next command reuses it.
  for (const auto& [comando, classe] : {std::pair{"Delivery", "TfrmControleDelivery"}, std::pair{"PDV", "TfrmPDV"}}) {
    SCOPED_TRACE(comando);
    efeitos.clear();
    ASSERT_TRUE(acionar(QStringLiteral("pnVendas|") + QLatin1String(comando)));
    EXPECT_EQ(efeitos, (QStringList{QStringLiteral("tela:%1 nenhum ()").arg(QLatin1String(classe)),
                                    QStringLiteral("modal:") + QLatin1String(classe)}));
    EXPECT_GT(Projeto.iIDCaixa, 0);
    // One open session after Delivery and still one after PDV: the second pass would count 2 if
    // the command opened its own instead of reusing the first.
    EXPECT_EQ(contar(conn(), QStringLiteral("select count(*) from caixa where id_situacao = 4")), 1);
  }
  // A cash session closed meanwhile: the sale command opens a new one before its screen.
  conn().exec(QStringLiteral("update caixa set id_situacao = 1, data_fechamento = now()"));
  // Projeto.iIDCaixa still holds the id from the loop, while its row is now closed in the
  // database. A command that trusted the remembered id would open no new session, and the counts
  // below would be 0 and 1 instead of 1 and 2.
  efeitos.clear();
  janela->btPdvClick();
  EXPECT_EQ(contar(conn(), QStringLiteral("select count(*) from caixa where id_situacao = 4")), 1);
  EXPECT_EQ(contar(conn(), QStringLiteral("select count(*) from caixa")), 2);
}

// The right is named by its column in usuarios. When the current user lacks it, someone else is
// asked to identify; if nobody does, the message appears and no screen opens.
TEST_F(MenuPrincipal, ARefusedReportRightStopsTheCommandWithTheMessage) {
  identificar = false;
  ASSERT_TRUE(acionar(QStringLiteral("SubMVendas|Mensal")));
  EXPECT_EQ(efeitos, (QStringList{QStringLiteral("identificacao:relatorio_vendas_mensal"),
                                  QStringLiteral("dialogo:Atenção|Usuário sem permissão para acessar este relatório!")}));
  // A user holding the right opens it without being asked.
  conn().exec(QStringLiteral("update usuarios set relatorio_vendas_mensal = true where usu_001 = 10"));
  // identificar is still false, so the report can open only if the user's own right is enough; a
  // prompt would end in the refusal again.
  efeitos.clear();
  // The same report reached through the classic menu instead of the side panel, so both entries
  // must lead to the same command.
  ASSERT_TRUE(acionar(QStringLiteral("Menu/Relatórios/Vendas|Mensal")));
  EXPECT_EQ(efeitos, (QStringList{QStringLiteral("tela:TfrmRelatorioVendasAnual nenhum ()"),
                                  QStringLiteral("modal:TfrmRelatorioVendasAnual")}));
}

// Each report has a standard and a personalised screen, chosen by a boolean setting. Both rights
// are granted first so that no identification entry comes before the screen in efeitos.
TEST_F(MenuPrincipal, GuideAndWaiterReportsFollowTheirPersonalisedSettings) {
  conn().exec(QStringLiteral("update usuarios set relatorio_pessoas_guia = true, relatorio_pessoas_garcom = true "
                             "where usu_001 = 10"));
  const struct {
    const char* onde;
    const char* chave;
    const char* padrao;
    const char* personalizado;
  } casos[] = {
      {"SubMVendas|Por Guia", "MESAS_GUIA_COMISSAO_PERSO", "TfrmRelatorioVendasGuia", "TfrmRelatorioVendasGuiaPersonalizado"},
      {"SubMVendas|Por Garçom", "FLAG_COMISSAO_PERSONALIZADA_GARCOM", "TfrmRelatorioVendasGarcons",
       "TfrmRelatorioVendasGarconsPersonalizada"},
  };
  for (const auto& c : casos) {
    // Off first, then on, so both settings are left on when the loop ends. The check of the table
    // map's hook further down depends on that: it expects the personalised guide report.
    for (bool ligado : {false, true}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.onde)).arg(ligado).toStdString());
      // The setting is written while the window already exists, so the command has to read it when
      // it runs. A value kept from start-up would fail one of the two passes.
      GravarConfiguracaoBoolean(QLatin1String(c.chave), ligado);
      efeitos.clear();
      ASSERT_TRUE(acionar(QString::fromUtf8(c.onde)));
      // value(0) gives an empty string when nothing was recorded, so a command that does nothing
      // fails the comparison instead of reading past the end of the list.
      EXPECT_EQ(efeitos.value(0), QStringLiteral("tela:%1 nenhum ()").arg(QLatin1String(ligado ? c.personalizado : c.padrao)));
    }
  }
  // The table map's Ctrl+R is the same report.
  ASSERT_TRUE(ServicosMapa().RelatorioVendasGuia);
  efeitos.clear();
  ServicosMapa().RelatorioVendasGuia();
  EXPECT_EQ(efeitos.value(0), QStringLiteral("tela:TfrmRelatorioVendasGuiaPersonalizado nenhum ()"));
}

// Three outcomes are tried for each command: nobody identifies, user 12 identifies without the
// right, and user 11 identifies with it. Only the last may reach the screen.
TEST_F(MenuPrincipal, RevendaAndExecutarScriptOpenOnlyAfterASupervisorWithTheRightIdentified) {
  // ANA holds the right herself: she is asked all the same.
  conn().exec(QStringLiteral("update usuarios set b_acesso_configuracao = true where usu_001 = 10"));
  for (const char* onde : {"pnCadDados|Revenda", "pnParametros|Executar Script"}) {
    SCOPED_TRACE(onde);
    const QString classe = QString::fromUtf8(onde).endsWith(QLatin1String("Revenda"))
                               ? QStringLiteral("TfrmConfiguracaoRevenda")
                               : QStringLiteral("TfrmExecutarScript");
    const QString identificacao = QStringLiteral("identificacao:b_acesso_configuracao");
    // Nobody identifies.
    identificar = false;
    efeitos.clear();
    ASSERT_TRUE(acionar(QString::fromUtf8(onde)));
    // A cancelled identification ends silently, with no refusal dialog. That dialog is kept for a
    // user who did identify but lacks the right, as the next case shows.
    EXPECT_EQ(efeitos, QStringList{identificacao});
    // A user without the right is refused by the dialog.
    identificar = true;
    // The previous case turned identificar off, so it has to be on again before the choice of user
    // can matter.
    identificante = {12, QStringLiteral("b")};
    efeitos.clear();
    ASSERT_TRUE(acionar(QString::fromUtf8(onde)));
    EXPECT_EQ(efeitos, (QStringList{identificacao, QStringLiteral("dialogo:Atenção|Usuário BETO não permitido!")}));
    // The supervisor.
    identificante = {11, QStringLiteral("s")};
    efeitos.clear();
    ASSERT_TRUE(acionar(QString::fromUtf8(onde)));
    EXPECT_EQ(efeitos.value(0), identificacao);
    // Only the start of the entry is compared, so the owner and arguments handed to the screen are
    // left unchecked here.
    EXPECT_TRUE(efeitos.value(1).startsWith(QStringLiteral("tela:") + classe)) << efeitos.value(1).toStdString();
  }
}

// Covers both sides of the password prompt: a wrong code stops before the settings screen, and the
// right one leads to a refresh of company, cash session, grid size and quick access once that
// screen closes.
TEST_F(MenuPrincipal, ConfiguracoesOpensOnlyAfterThePromptConfirmsThenRefreshes) {
  // Lays out the quick access from the settings as they are now, so the different panels expected
  // at the end must come from the refresh.
  janela->ConfigurarAtalhosPrincipais();
  // An empty code and a wrong one are treated alike: the prompt, then the message, and no "tela:"
  // entry for the settings.
  for (const char* codigo : {"", "123456"}) {
    SCOPED_TRACE(codigo);
    codigoConfiguracao = QString::fromLatin1(codigo);
    efeitos.clear();
    janela->ImgConfig->click();
    EXPECT_EQ(efeitos, (QStringList{QStringLiteral("modal:TfrmSenhaConfig"),
                                    QStringLiteral("dialogo:%1|Senha inválida!").arg(frmmenu().TituloAplicacao())}));
  }
  // The settings screen turns the company into a shop with NF-e, changes the
  // table-map grid and another terminal opens a cash session meanwhile.
  codigoConfiguracao = QString::fromLatin1(SENHA_CONFIGURACAO_PADRAO);
  // A value that differs from the 150 stored below. If the settings were not read again, 200 would
  // remain and the last checks would catch it.
  Projeto.ConfigTamanhoGrid = 200;
  // The callback makes its changes while the settings screen is up, as a user would. The test on
  // the object name is needed because the password prompt is a modal dialog too, and the changes
  // must not happen before the settings screen.
  aoExibir = [this](QDialog& f) {
    if (f.objectName() != QLatin1String("TfrmConfiguracao")) return;
    // Changed straight in the database, so the window can learn of the new line of business and of
    // session 7 only by querying again.
    conn().execScript(QStringLiteral(
        "update empresas set ramo_atividade = 1;"
        "insert into caixa (id_caixa, id_empresa, id_usuario, id_situacao, terminal, data_abertura, hora_abertura) "
        "values (7, 1, 11, 4, 'OUTRO', current_date, localtime)"));
    GravarConfiguracaoTexto(QStringLiteral("TAMANHO_GRID_MESAS"), QStringLiteral("150"));
    GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZANFE"), true);
  };
  efeitos.clear();
  janela->ImgConfig->click();
  // "status" comes last: the refresh has to follow the closing of the settings screen, because
  // before that it would read the old values.
  EXPECT_EQ(efeitos, (QStringList{QStringLiteral("modal:TfrmSenhaConfig"), QStringLiteral("tela:TfrmConfiguracao nenhum (-1)"),
                                  QStringLiteral("modal:TfrmConfiguracao"), QStringLiteral("status")}));
  EXPECT_EQ(frmmenu().qrEmpresa().FieldByName(QStringLiteral("ramo_atividade")).AsInteger(), 1);
  EXPECT_FALSE(janela->btMesa->isVisible()) << "the shop look";
  EXPECT_EQ(Projeto.iIDCaixa, 7) << "the cash session read again";
  EXPECT_EQ(Projeto.ConfigTamanhoGrid, 150);
  EXPECT_EQ(atalhosVisiveis(), (QStringList{QStringLiteral("Delivery"), QStringLiteral("PDV"), QStringLiteral("NFe"),
                                            QStringLiteral("NFCe"), QStringLiteral("Consulta")}));
}

// Checks which panels appear for each line of business, with and without NF-e, and that the
// visible ones close up. NFe and NFCe go in just before Consulta in both looks, and Vabro Menu
// belongs to the non-shop look.
TEST_F(MenuPrincipal, QuickAccessFollowsTheLineOfBusinessAndNFeWithoutGaps) {
  const struct {
    int ramo;
    bool nfe;
    QStringList visiveis;
  } casos[] = {
      {0, false, {"Venda Direta", "Mesa", "Consulta", "Vabro Menu"}},
      {0, true, {"Venda Direta", "Mesa", "NFe", "NFCe", "Consulta", "Vabro Menu"}},
      {1, false, {"Delivery", "PDV", "Consulta"}},
      {1, true, {"Delivery", "PDV", "NFe", "NFCe", "Consulta"}},
      // Only 1 is a shop for the quick access.
      {2, false, {"Venda Direta", "Mesa", "Consulta", "Vabro Menu"}},
  };
  // The positions compared below come from the layout, so the window is shown before they are
  // measured.
  janela->show();
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("ramo %1 nfe %2").arg(c.ramo).arg(c.nfe).toStdString());
    conn().exec(QStringLiteral("update empresas set ramo_atividade = $1"), {QVariant(c.ramo)});
    GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZANFE"), c.nfe);
    // Called through the hook, the way other code reaches the window. Each pass starts from the
    // panels of the previous one, so it must show panels again as well as hide them.
    frmmenu().ganchos().ConfigurarAtalhosPrincipais();
    // Applies the pending layout at once. Without it x() could still be the position from the
    // previous case, since no events are processed inside the loop.
    janela->pnl_central->layout()->activate();
    EXPECT_EQ(atalhosVisiveis(), c.visiveis);
    // Left to right at one step: hidden panels leave no gap.
    QList<int> xs;
    for (TPainelAtalho* p : {janela->PnlVenda, janela->PnlMesa, janela->PnlDelivery, janela->PnlPdv, janela->PnlNfe,
                             janela->PnlNfce, janela->PnlConsulta, janela->PnlZandriWeb})
      if (!p->isHidden()) xs << p->x();
    // The first step is the reference, so the comparison starts at the third panel: five panels
    // give three comparisons, for i = 2, 3 and 4. With fewer than three the loop body doesn't run,
    // and xs[1] is not touched.
    for (int i = 2; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], xs[1] - xs[0]);
    // The row has to begin under its heading, which catches a hidden first panel that still takes
    // up room: in the shop look, Delivery must move to where Venda Direta was.
    EXPECT_EQ(xs.value(0), janela->lblAcessoRapido->x());
  }
}

// The side menu opens on hover and has two levels. Leaving a button only removes its highlight;
// the panels stay until another entry, a background area or a chosen command closes them.
TEST_F(MenuPrincipal, CadastrosThenPessoasKeepsBothPanelsOpenAndTheBackgroundClosesThem) {
  janela->show();
  QApplication::processEvents();
  // Uses the widget's own hidden flag, so the answer doesn't depend on whether its parents are
  // visible.
  auto aberto = [](QWidget* w) { return !w->isHidden(); };
  apontar(janela->btCadastros);
  ASSERT_TRUE(aberto(janela->pnCadastros));
  // The panels are positioned in window coordinates, so the button's corner is mapped to the
  // window before it is compared.
  const QPoint botao = janela->btCadastros->mapTo(janela.get(), QPoint(0, 0));
  EXPECT_EQ(janela->pnCadastros->pos(), botao + QPoint(0, 50));
  EXPECT_TRUE(aberto(janela->pnl_barra_botao));
  // The marker is a strip 4 pixels high along the button's lower edge. For a button 50 high at y =
  // 0 it starts at y = 46 and ends where the panel begins, at 50.
  EXPECT_EQ(janela->pnl_barra_botao->geometry(),
            QRect(botao.x(), botao.y() + janela->btCadastros->height() - 4, janela->btCadastros->width(), 4));
  EXPECT_TRUE(aberto(janela->badge));
  EXPECT_TRUE(janela->btCadastros->font().bold());

  sair(janela->btCadastros);
  // The highlight goes at once, but pnCadastros must stay open, or the pointer could not travel
  // from the button to the panel's entries.
  EXPECT_FALSE(janela->btCadastros->font().bold());
  EXPECT_FALSE(aberto(janela->badge));
  QToolButton* pessoas = entradaDe(QStringLiteral("pnCadastros"), QStringLiteral("Pessoas >"));
  apontar(pessoas);
  QToolButton* clientes = entradaDe(QStringLiteral("SumMCadPessoas"), QStringLiteral("Clientes"));
  // Moving on to an entry of the second level must keep the first level open as well, since the
  // second was opened from it.
  apontar(clientes);
  EXPECT_TRUE(aberto(janela->pnCadastros));
  EXPECT_TRUE(aberto(janela->SumMCadPessoas));
  // Another entry of the menu closes the second level only.
  apontar(entradaDe(QStringLiteral("pnCadastros"), QStringLiteral("Dados Empresa")));
  EXPECT_TRUE(aberto(janela->pnCadastros));
  EXPECT_FALSE(aberto(janela->SumMCadPessoas));

  // The window background, the quick-access area, the top bar and the window itself close everything.
  for (QWidget* fundo : {static_cast<QWidget*>(janela->PnlPrincipal), static_cast<QWidget*>(janela->pnl_central),
                         static_cast<QWidget*>(janela->Panel6), static_cast<QWidget*>(janela.get())}) {
    SCOPED_TRACE(fundo->objectName().toStdString());
    // Both levels are opened again for each background, so every area is tested against a fully
    // open menu and not against what the previous pass already closed.
    apontar(janela->btCadastros);
    apontar(pessoas);
    apontar(fundo);
    for (QWidget* w : {static_cast<QWidget*>(janela->pnCadastros), static_cast<QWidget*>(janela->SumMCadPessoas),
                       static_cast<QWidget*>(janela->pnl_barra_botao)})
      EXPECT_FALSE(aberto(w)) << w->objectName().toStdString();
  }
  // Choosing a command closes the panels it came from.
  apontar(janela->btCadastros);
  apontar(pessoas);
  // click() runs the command to its end before it returns. The handler answers its modal dialog
  // straight away, so the test doesn't wait for a user.
  modal->setHandler([](QDialog&) { return 0; });
  clientes->click();
  EXPECT_FALSE(aberto(janela->pnCadastros));
  EXPECT_FALSE(aberto(janela->SumMCadPessoas));
}

// The function keys follow the line of business: F2 and F4 work only in the non-shop look, while
// F3 and F5 work in both.
TEST_F(MenuPrincipal, KeysRunTheVisibleCommandsOfTheCommandBar) {
  const struct {
    int ramo;
    int tecla;
    const char* classe;  // nullptr: nothing
  } casos[] = {
      {0, Qt::Key_F2, "TfrmMesa"}, {0, Qt::Key_F3, "TfrmControleDelivery"}, {0, Qt::Key_F4, "TfrmVendaBalcaoTouch"},
      {0, Qt::Key_F5, "TfrmPDV"},  {1, Qt::Key_F2, nullptr},               {1, Qt::Key_F3, "TfrmControleDelivery"},
      {1, Qt::Key_F4, nullptr},    {1, Qt::Key_F5, "TfrmPDV"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("ramo %1 tecla %2").arg(c.ramo).arg(c.tecla).toStdString());
    // Switches the line of business before the key is sent, because the same key may be active in
    // one look and dead in the other.
    ramo(c.ramo);
    efeitos.clear();
    tecla(c.tecla);
    // A key without a visible command must leave efeitos empty: no screen, and no refusal dialog
    // either.
    const QStringList esperado = c.classe ? QStringList{QStringLiteral("tela:%1 nenhum ()").arg(QLatin1String(c.classe)),
                                                        QStringLiteral("modal:") + QLatin1String(c.classe)}
                                          : QStringList{};
    EXPECT_EQ(efeitos, esperado);
  }
  // Ctrl+R: the frame becomes sizeable.
  EXPECT_FALSE(janela->BordaRedimensionavel());
  // This shortcut belongs to the main window; in the table map the same keys run the guide report.
  // The frame is checked as fixed beforehand, so the change can only come from the key.
  tecla(Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(janela->BordaRedimensionavel());
  EXPECT_TRUE(janela->statusBar()->isSizeGripEnabled());
}

// Checks that Escape and Enter undo each other in both directions from btCadastros. The
// neighbouring widgets are not named, so the test survives a change in the tab order.
TEST_F(MenuPrincipal, EscapeMovesTheFocusBackAndEnterForward) {
  janela->show();
  // Qt reports a focus widget only for an active window, so activation and its events must be
  // handled before the focus is read.
  janela->activateWindow();
  QApplication::processEvents();
  janela->btCadastros->setFocus();
  QApplication::processEvents();
  QWidget* inicio = QApplication::focusWidget();
  ASSERT_EQ(inicio, janela->btCadastros);
  tecla(Qt::Key_Escape);
  QWidget* anterior = QApplication::focusWidget();
  EXPECT_NE(anterior, inicio);
  EXPECT_TRUE(janela->isVisible()) << "Escape closes nothing";
  tecla(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), inicio);
  tecla(Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), inicio);
  tecla(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), inicio);
  // Enter was pressed with a button focused. An empty efeitos shows that it moved the focus
  // without running that button's command.
  EXPECT_TRUE(efeitos.isEmpty());
}

// Model and port are set from the start, so the enabling flag is the only difference between the
// two attempts.
TEST_F(MenuPrincipal, CtrlGOpensTheDrawerOnlyWhenItIsEnabled) {
  GravarConfiguracaoInteiro(QStringLiteral("CBMODELOIMPGAVETA"), 1);
  GravarConfiguracaoTexto(QStringLiteral("CBPORTAIMPGAVETA"), QStringLiteral("/dev/usb/lp1"));
  {
    // The inner block ends the first test printer before the second is created, so each capture
    // holds only its own key press.
    imptest::ImpressoraDeTeste imp;
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(imp.cap->bytes.isEmpty());
    // No address recorded means the port was not even opened, which is stricter than nothing being
    // written to it.
    EXPECT_TRUE(imp.cap->enderecos.isEmpty());
  }
  GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZAGAVETA"), true);
  imptest::ImpressoraDeTeste imp;
  tecla(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(imp.cap->enderecos, QStringList{QStringLiteral("/dev/usb/lp1")});
  // The whole output is compared, so any extra byte around the drawer command, such as a line
  // feed, would fail.
  EXPECT_EQ(imp.cap->bytes, QByteArray::fromHex("1b70001964"));
  EXPECT_TRUE(efeitos.isEmpty());
}

// Items and groups are hidden by separate hooks: OcultarMenuItens handles the entries inside the
// groups, and CarregarDadosUsuario leaves the groups themselves hidden.
TEST_F(MenuPrincipal, TheStartHidesTheClassicMenuAndOnlyCadastrosIsOffered) {
  // The start hides the items of the classic menu's groups (the reports' own
  // groups with theirs) and, on show, the groups.
  auto itens = [this] {
    // Collects the entries one level below each group, reading them afresh on every call. It
    // dereferences g->menu(), so each top-level action of Menu must have a submenu.
    QList<QAction*> lista;
    for (QAction* g : janela->Menu->actions()) lista += g->menu()->actions();
    return lista;
  };
  frmmenu().ganchos().OcultarMenuItens(true);
  for (QAction* a : itens()) EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
  for (QAction* a : {janela->M1, janela->M4, janela->B1, janela->I1, janela->O2})
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  frmmenu().ganchos().OcultarMenuItens(false);
  for (QAction* a : itens()) EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
  // The items were made visible again just before, so the hidden groups checked next must be the
  // work of this call.
  frmmenu().ganchos().CarregarDadosUsuario();
  for (QMenu* g : {janela->Caixa1, janela->Vendas1, janela->Operacoes1, janela->Financeiro1, janela->Cadastros1,
                   janela->Relatorios1, janela->Graficos1, janela->Parametros1, janela->Utilitarios1})
    EXPECT_FALSE(g->menuAction()->isVisible()) << g->title().toStdString();
  // The top bar offers the sale screens, the cash register, the registers and the reports.
  for (QToolButton* b : {janela->btRelatorios, janela->btFinanceiro, janela->btCadastros, janela->btModulos})
    EXPECT_FALSE(b->isHidden()) << b->text().toStdString();
  EXPECT_TRUE(janela->btAtualizar->isHidden());
  // A window gone leaves the hooks harmless.
  janela.reset();
  // The hooks are reached through frmmenu(), which outlives the window, so a call arriving after
  // the window is destroyed must do nothing.
  EXPECT_NO_THROW(frmmenu().ganchos().ConfigurarAtalhosPrincipais());
}

// The command reports success when the library file is there, but it creates no batch file and
// starts no program.
TEST_F(MenuPrincipal, RegistrarDllsChecksTheLibraryAndWritesNothing) {
  // Creates an empty file. The temporary QFile closes it at the end of the statement, and having
  // no content, the file can count only by being present.
  QFile(programDir() + QStringLiteral("/MIDAS.DLL")).open(QIODevice::WriteOnly);
  ASSERT_TRUE(acionar(QStringLiteral("pnUtilitarios|Registrar Dlls")));
  EXPECT_EQ(efeitos, QStringList{QStringLiteral("dialogo:Atenção|Registro executado com sucesso!")});
  EXPECT_FALSE(QFileInfo::exists(programDir() + QStringLiteral("/Dlls.bat")));
  EXPECT_TRUE(sistema.iniciados.isEmpty());
}

// Addresses that must be turned down: a local file, a script, blanks only, and a web scheme with
// no host. The last shows that checking the scheme alone is not enough.
TEST_F(MenuPrincipal, ThePortalMustBeAWebAddress) {
  for (const char* endereco : {"file:///etc/passwd", "javascript:alert(1)", "  ", "https://"}) {
    SCOPED_TRACE(endereco);
    // Rewritten in the configuration file on each pass with the window already open, so the
    // address has to be read at the click.
    ini::IniFile(ArquivoConfig())
        .WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("PORTAL_WEB"), QString::fromLatin1(endereco));
    efeitos.clear();
    janela->Image5->click();
    // ASSERT rather than EXPECT, because the next line indexes the first entry and must not run on
    // an empty list.
    ASSERT_EQ(efeitos.size(), 1);
    EXPECT_TRUE(efeitos[0].startsWith(QStringLiteral("dialogo:Atenção|Endereço do portal inválido"))) << efeitos[0].toStdString();
  }
  // Checked once after the loop, since the list would still hold anything started during an
  // earlier pass.
  EXPECT_TRUE(sistema.iniciados.isEmpty());
}

TEST_F(MenuPrincipal, TheCompanyDataScreenOpensByItsClassName) {
  InstalarKestrova(janela.get());
  QVariantList recebidos;
  // Puts a local factory in place of the registered one and keeps the old one. The factory records
  // its arguments and returns a plain dialog, so the real screen is not built.
  const auto anterior = SubstituirFormulario(QStringLiteral("TfrmConfiguracaoEmpresa"),
                                             [&](QWidget* dono, const QVariantList& args) -> std::unique_ptr<QDialog> {
                                               EXPECT_EQ(dono, nullptr);
                                               recebidos = args;
                                               return std::make_unique<QDialog>();
                                             });
  ASSERT_TRUE(acionar(QStringLiteral("pnCadastros|Dados Empresa")));
  // The screen receives the single argument -1, the same one the settings screen gets from the
  // gear image.
  EXPECT_EQ(recebidos, QVariantList{-1});
  // The factory refers to the local variable recebidos, so it must be taken out of the registry
  // before the test returns.
  SubstituirFormulario(QStringLiteral("TfrmConfiguracaoEmpresa"), anterior);
}

}  // namespace

// The receipt component belongs to the window and carries fixed margins and texts, but starts with
// no template file, no linked component and no prepared report.
TEST_F(MenuPrincipal, TheTemplateReceiptHasTheMainFormsSettingsAndNoTemplate) {
  vvnSAT::TVUVeSATExtratoFR* e = janela->VUVeSATExtrato;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->parent(), janela.get());
  EXPECT_TRUE(e->FastExtrato.isEmpty());
  EXPECT_EQ(e->VUVeSAT(), nullptr);
  EXPECT_EQ(e->MargemInferior, 4);
  EXPECT_EQ(e->MargemSuperior, 2);
  EXPECT_EQ(e->MargemEsquerda, 2);
  EXPECT_EQ(e->MargemDireita, 2);
  // Only the beginning of the text is fixed; what follows the dash is left open.
  EXPECT_TRUE(e->Sistema.startsWith(QStringLiteral("Projeto VUVe - ")));
  EXPECT_EQ(e->MsgAppQRCode, QStringLiteral("Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na "
                                            "AppStore (Apple) e PlayStore (Android)"));
  EXPECT_EQ(e->PreparedReport(), nullptr);
}
