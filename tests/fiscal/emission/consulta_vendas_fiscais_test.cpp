// The fiscal-document browser and the reprint list against the server: the
// searches (one row per sale however many cash movements it has), the
// states, the cancellation's refusals in their order, the half-done
// cancellation taken up again, the kept contingency document, the
// transmission of every pending contingency with its log, and the non-fiscal
// switch.
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <map>

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <algorithm>

#include "EcfTefDuplo.h"
#include "FechamentoReimpressaoSubstituto.h"
#include "apoio_cancelamento_venda.h"
#include "apoio_sat_emissao.h"
#include "PdfTexto.h"
#include "QtApp.h"
#include "fiscal/nfe/apoio_nfe_completa.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "fiscal/emission/OperacoesNFCe.h"
#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "fiscal/emission/forms/TfrmReimpressaoCupom.h"
#include "platform/app/Clock.h"
#include "platform/app/ServicoSistema.h"
#include "platform/app/Timers.h"
#include "platform/report/Saidas.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Dialogs.h"
#include "fiscal/emission/GeradoresFiscais.h"
#include "shell/Cancelamento.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"
#include "shell/util_apoio.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"

namespace {

// Decodes the expected texts as UTF-8. Strings with accents go through here; plain ASCII ones may
// use fromLatin1, which would turn "Balcão" into two wrong characters for the "ã".
QString u(const char* s) { return QString::fromUtf8(s); }

// Every test starts from the same ten sales, 9001 to 9010, written by SetUp, so the sale numbers
// in the expectations refer to that script. Each sale stands for one situation: cancelled, pending
// contingency, contingency already sent, closed cash session, another company, no key.
class ConsultaVendasFiscaisTest : public kvtest::DbTest {
 protected:
  // The base SetUp comes first because conn() is used below. The dialogs are scripted before any
  // form exists, so nothing a form raises can wait for a person.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The expected file names depend on this instant: the transmission log ends in
    // 10_04_2027_15_30 and the day's log lies under 2027/04.Abril/10. The sales below are dated
    // around the same day, which the browser lists by default.
    app::setClock([] { return QDateTime(QDate(2027, 4, 10), QTime(15, 30, 0)); });
    // Waits become no-ops so that transmissions do not slow the tests. The test that counts waits
    // installs its own recorder instead.
    app::setEspera([](int) {});
    dialogos = std::make_unique<ScriptedDialogs>();
    // Must match the open session in the script below; most cash movements belong to it.
    Projeto.iIDCaixa = 5;
    // Rows are removed from the dependent tables first and then inserted. In caixa, id_situacao 4
    // is an open session and 3 a closed one; in venda, sit_001 2 is a cancelled sale. 9002 and
    // 9010 are in contingency and not sent, 9005 in contingency and sent. 9007 belongs to company
    // 2 and must never be listed. 9008 has a null key and 9009 an empty one, and both count as
    // having none. 9008 also has two movements and two closing rows, to expose searches that
    // repeat a sale.
    conn().execScript(QStringLiteral(
        "delete from caixaitem; delete from caixa; delete from encerravenda; delete from venda "
        "  where ven_001 between 9000 and 9999;"
        "delete from clientes where cli_001 = 77;"
        "insert into clientes (cli_001, emp_001, cli_002) values (77, 1, 'MARIA');"
        "insert into caixa (id_caixa, id_empresa, id_situacao) values (5, 1, 4), (4, 1, 3);"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_037, ven_009, numero_cupom, ven_038, ven_034, "
        "  tipofiscal, nfce_contingencia, nfce_contingencia_enviada, cli_001, xml_nfce) values "
        "  (9001, 1, 'B', 1, '2027-04-10 09:00', 10, 101, 'K9001', null, 'NFCE', false, false, 77, 'x'), "
        "  (9002, 1, 'M', 1, '2027-04-10 08:00', 20, 102, 'K9002', null, 'NFCE', true, false, null, '<NFe/>'), "
        "  (9003, 1, 'D', 2, '2027-04-10 10:00', 30, 103, 'K9003', 'C9003', 'NFCE', false, false, null, null), "
        "  (9004, 1, 'P', 1, '2027-04-10 11:00', 40, 104, 'K9004', null, 'SAT', false, false, null, null), "
        "  (9005, 1, 'C', 1, '2027-04-09 11:00', 50, 105, 'K9005', null, 'NFCE', true, true, null, null), "
        "  (9006, 1, 'B', 1, '2027-04-10 12:00', 60, 106, 'K9006', null, 'NFCE', false, false, null, null), "
        "  (9007, 2, 'B', 1, '2027-04-10 12:00', 70, 107, 'K9007', null, 'NFCE', false, false, null, null), "
        "  (9008, 1, 'B', 1, '2027-04-10 13:00', 80, 108, null, null, null, false, false, null, null), "
        "  (9009, 1, 'M', 1, '2027-04-10 13:30', 90, 109, '', null, 'ECF', false, false, null, null), "
        "  (9010, 1, 'B', 1, '2027-04-10 14:00', 15, 110, 'K9010', null, 'NFCE', true, false, null, '<NFe/>');"
        // 9001 paid with three methods; 9006 in the closed session.
        "insert into caixaitem (id_caixa, id_empresa, item, id_venda, valor) values "
        "  (5, 1, 1, 9001, 4), (5, 1, 2, 9001, 3), (5, 1, 3, 9001, 3), (5, 1, 4, 9002, 20), (5, 1, 5, 9003, 30), "
        "  (5, 1, 6, 9004, 40), (5, 1, 7, 9005, 50), (4, 1, 1, 9006, 60), (5, 1, 8, 9008, 80), (5, 1, 9, 9009, 90), "
        "  (5, 1, 10, 9008, 1), (5, 1, 11, 9010, 15);"
        "insert into encerravenda (enc_001, emp_001, ven_001, enc_002) values "
        "  (1, 1, 9008, '2027-04-10 13:05'), (2, 1, 9009, '2027-04-10 13:35'), (3, 1, 9008, '2027-04-10 13:06');"));
  }
  // The substituted NFC-e operations capture variables of the test, or the fixture itself, by
  // reference, so they are removed here before those can be called again. The dialogs are released
  // before the base class finishes.
  void TearDown() override {
    DefinirOperacoesNFCe({});
    dialogos.reset();
    app::resetEspera();
    DbTest::TearDown();
  }

  // Returns the sale numbers in the order of the dataset, so one comparison covers the filter, the
  // sorting and repeated rows. It moves the cursor and leaves it on the first row: a test that
  // needs another current row must call Locate afterwards.
  static QList<int> linhas(db::DataSet& q) {
    QList<int> l;
    for (q.First(); !q.Eof(); q.Next()) l << q.FieldByName(QStringLiteral("id_venda")).AsInteger();
    q.First();
    return l;
  }
  // A complete CF-e of the test data stored as the sale's XML.
  bool guardarCFe(int venda) {
    // The file is looked up in the test data folder, not in the program folder where the forms
    // write.
    QFile xml(kvtest::pastaDadosTeste(QStringLiteral("tests/fiscal/sat/data")) +
              QStringLiteral("/normal_008_completo.xml"));
    if (!xml.open(QIODevice::ReadOnly)) return false;
    // True only if exactly one sale was updated. Callers assert it, so a missing file or sale
    // stops the test here and not later with a confusing message about the document.
    return ExecutarSQLParametros(conn(), QStringLiteral("update venda set xml_nfce = :x where ven_001 = :v"),
                                 {xml.readAll(), venda}) == 1;
  }
  // Calls the handlers directly, with no visible window. With the default filters the list holds
  // the NFC-e of the clock's day: 9001, 9002, 9003, 9006 and 9010. A test that needs 9005 has to
  // move the start date back to the 9th, and one that needs 9004 has to check button 0 of
  // grupoTipoFiscal.
  std::unique_ptr<TfrmConsVendaSAT> browser() {
    auto f = std::make_unique<TfrmConsVendaSAT>();
    f->FormShow();
    f->btPesquisarClick();
    return f;
  }
  // Answers are queued before the click that raises the dialog. A dialog nobody expected fails the
  // test, unless allowAll() was called because the dialogs are not what is being checked.
  std::unique_ptr<ScriptedDialogs> dialogos;
};

// Sale 9001 was paid with three movements of 4, 3 and 3. A search that joined them without
// grouping would list it three times, giving 7 sales and R$ 155,00 in the first case instead of 5
// sales and 10 + 20 + 30 + 60 + 15 = R$ 135,00.
TEST_F(ConsultaVendasFiscaisTest, SearchFiltersGiveTheirRowsOrderTotalAndCount) {
  // The three numbers are button ids of the form's groups, where 0 in situacao and tipo means no
  // restriction. In tipoFiscal, 1 is NFC-e and 0 is SAT / MF-e. "Issued" leaves out the cancelled
  // sale and also the pending contingencies, hence 10 + 60 = 70.
  struct Caso {
    const char* nome;
    int situacao, tipo, tipoFiscal;
    const char* cupom;
    QList<int> vendas;
    const char* total;
  } casos[] = {
      {"everything NFC-e, one row per sale", 0, 0, 1, "", {9002, 9001, 9003, 9006, 9010}, "Total R$ 135,00"},
      {"issued", 1, 0, 1, "", {9001, 9006}, "Total R$ 70,00"},
      {"cancelled", 2, 0, 1, "", {9003}, "Total R$ 30,00"},
      {"in contingency", 3, 0, 1, "", {9002, 9010}, "Total R$ 35,00"},
      {"tables", 0, 1, 1, "", {9002}, "Total R$ 20,00"},
      {"coupon", 0, 0, 1, "101", {9001}, "Total R$ 10,00"},
      {"SAT / MF-e", 0, 0, 0, "", {9004}, "Total R$ 40,00"},
      {"nothing", 0, 4, 0, "", {}, "Total R$ 0,00"},
  };
  auto f = browser();
  // Sales from 08:00 to 12:00 are still expected although the field says 14:00, so only the date
  // of the start field may count.
  f->dtpDataInicial->setDateTime(QDateTime(QDate(2027, 4, 10), QTime(14, 0)));  // taken from 00:00
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // All filters are set in every case because the same form serves them all; a choice left from
    // the previous case, such as coupon 101, would narrow the next one.
    f->grupoSituacao->button(c.situacao)->setChecked(true);
    f->grupoTipo->button(c.tipo)->setChecked(true);
    f->grupoTipoFiscal->button(c.tipoFiscal)->setChecked(true);
    f->edCupom->setText(QString::fromLatin1(c.cupom));
    f->btPesquisarClick();
    EXPECT_EQ(linhas(*f->qrVendasSAT), c.vendas);
    EXPECT_EQ(f->LblTotal->text(), QString::fromLatin1(c.total));
    // The count must follow the rows even when the result is empty: the last case expects 0 sales
    // and a total of R$ 0,00, not the figures of the search before.
    EXPECT_EQ(f->LblQtdeVendas->text(), QStringLiteral("Total Vendas: ") + QString::number(c.vendas.size()));
  }
}

TEST_F(ConsultaVendasFiscaisTest, RowsCarryTheirStateTypeAndCashSession) {
  auto f = browser();
  // Keyed by status number. Three of the cases share status 2 and overwrite the same entry, so the
  // map ends with one picture for each of 2, 3 and 5.
  std::map<int, QImage> imagens;  // one picture per state
  // Brings in 9005, sold on the 9th.
  f->dtpDataInicial->setDate(QDate(2027, 4, 9));
  f->btPesquisarClick();
  // 9005 and 9002 are both contingencies: the sent one shows as transmitted (2), the unsent one as
  // contingency (3). 9003 still has its key, but the cancellation wins (5). The XML column only
  // tells whether something is stored, so the single letter "x" of 9001 gives TEM XML. The cash
  // column is 4 for the open session and 3 for the closed one of 9006.
  struct Caso {
    int venda, status;
    const char* tipo;
    int caixa;
    const char* xml;
    const char* estado;  // the status cell
  } casos[] = {
      {9001, 2, "Balcão", 4, "TEM XML", "Transmitida"},   {9002, 3, "Mesa", 4, "TEM XML", "Contingência"},
      {9003, 5, "Delivery", 4, "SEM XML", "Cancelada"},   {9005, 2, "Comanda", 4, "SEM XML", "Transmitida"},
      {9006, 2, "Balcão", 3, "SEM XML", "Transmitida"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.venda);
    ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), c.venda));
    dbui::DBGridModel& m = *f->cxGrid2DBTableView1->gridModel();
    // RecNo counts from 1 and the model's rows from 0. Column 0 holds the status.
    const QModelIndex celula = m.index(f->qrVendasSAT->RecNo() - 1, 0);
    // The cell's text still carries the state name even though nothing is drawn as text.
    EXPECT_EQ(m.cellText(celula.row(), 0), u(c.estado));
    // The cell shows the state's picture, its name as the tooltip and no text.
    EXPECT_EQ(m.data(celula, Qt::ToolTipRole).toString(), u(c.estado));
    EXPECT_TRUE(m.data(celula, Qt::DisplayRole).toString().isEmpty());
    const QIcon icone = m.data(celula, Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icone.isNull());
    // Converted to QImage because that class compares pixel by pixel, while QIcon has no
    // comparison at all.
    imagens[c.status] = icone.pixmap(16, 16).toImage();
    EXPECT_EQ(f->qrVendasSAT->FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger(), c.status);
    EXPECT_EQ(f->qrVendasSAT->FieldByName(QStringLiteral("tipo_venda")).AsString(), u(c.tipo));
    EXPECT_EQ(f->qrVendasSAT->FieldByName(QStringLiteral("situacao_caixa")).AsInteger(), c.caixa);
    EXPECT_EQ(f->qrVendasSAT->FieldByName(QStringLiteral("status_xml")).AsString(), QString::fromLatin1(c.xml));
  }
  // Asserted before the lookups below, since operator[] would insert an empty picture for a
  // missing state and the comparisons could then pass for no reason.
  ASSERT_EQ(imagens.size(), 3u);
  EXPECT_NE(imagens[2], imagens[3]);
  EXPECT_NE(imagens[2], imagens[5]);
  EXPECT_NE(imagens[3], imagens[5]);
  EXPECT_EQ(imagens[2].size(), QSize(16, 16));
  // With SAT / MF-e the only row is 9004, so it is current after the search. Its type P has no
  // name of its own in this list.
  f->grupoTipoFiscal->button(0)->setChecked(true);
  f->btPesquisarClick();
  EXPECT_EQ(f->qrVendasSAT->FieldByName(QStringLiteral("tipo_venda")).AsString(), QStringLiteral("Outro"));
}

// The grid's popup menu holds the Part's two commands with their keys (the
// non-fiscal switch hidden, reached by Ctrl+N), and each runs its routine on
// the current row.
TEST_F(ConsultaVendasFiscaisTest, TheGridsPopupMenuRunsItsCommands) {
  auto f = browser();
  EXPECT_TRUE(f->cxGrid2DBTableView1->EmptyText.isEmpty());  // cleared when shown
  EXPECT_EQ(f->cxGrid2DBTableView1->contextMenuPolicy(), Qt::CustomContextMenu);
  QStringList itens;
  // Each action becomes "text|shortcut", with "|oculto" added for an invisible one, so a single
  // list comparison checks order, keys and visibility.
  for (QAction* a : f->ppmConfig->actions())
    itens << a->text() + QStringLiteral("|") + a->shortcut().toString() + (a->isVisible() ? "" : "|oculto");
  EXPECT_EQ(itens, (QStringList{u("Trocar CONTINGÊNCIA para NÃO FISCAL|Ctrl+N|oculto"), u("Manutenção XML|Ctrl+M")}));
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9002));
  QVariantList argumentos;
  // The previous form factory is kept and put back below. The substitute writes to a local
  // variable and must not stay registered after the test.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmManutencaoNFCE"), [&](QWidget*, const QVariantList& a) {
    argumentos = a;
    return std::make_unique<QDialog>();
  });
  // Ends the modal dialogs the commands open; the number returned is the result of the dialog,
  // here 0 for not confirmed.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  f->ManutencaoXML1->trigger();
  SubstituirFormulario(QStringLiteral("TfrmManutencaoNFCE"), anterior);
  // The maintenance form gets only the number of the current sale.
  EXPECT_EQ(argumentos, QVariantList{9002});
  // Answering No must leave the key in place, which the count below reads from the database and
  // not from the grid.
  dialogos->expectQuestion(u("Deseja realmente transformar esta venda EM CONTINGÊNCIA para NÃO FISCAL?")).answer(ui::No);
  f->T1->trigger();
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from venda where ven_001 = 9002 and ven_038 is not null"))
                ->value(0, 0)
                .toInt(),
            1);
}

TEST_F(ConsultaVendasFiscaisTest, CancelRefusesInOrderBeforeAnyRightOrJustification) {
  // Counts how often a supervisor is asked to identify. It has to remain 0, because both refusals
  // come before the check of the right.
  int pedidos = 0;
  // Stands in for the identification dialog and reports that nobody identified, so a cancellation
  // that wrongly got this far would stop here too.
  auto anterior = DefinirDialogoIdentificacao([&](QWidget*, const QString&, int& id) {
    ++pedidos;
    id = 0;
    return false;
  });
  auto f = browser();
  f->dtpDataInicial->setDate(QDate(2027, 4, 9));
  // 9003 is cancelled but its session is open; 9006 is active but its session is closed. Each row
  // therefore can meet only its own refusal.
  struct Caso {
    int venda;
    const char* mensagem;
  } casos[] = {
      {9003, "Este cupom já foi cancelado!"},
      {9006, "O caixa dessa venda não encontra-se aberto!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.venda);
    f->btPesquisarClick();
    ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), c.venda));
    dialogos->expectMessage(QStringLiteral("Atenção"), u(c.mensagem));
    f->btExcluirClick();
  }
  EXPECT_EQ(pedidos, 0);
  DefinirDialogoIdentificacao(anterior);
}

TEST_F(ConsultaVendasFiscaisTest, TransmitAllLogsEachOutcomeAndOffersToOpenTheLog) {
  // Filled by the substitute below, so it shows which sales were sent and in what order.
  QList<int> enviadas;
  OperacoesNFCe ops;
  ops.TransmitirContingencia = [&](int venda, int, int& codigo, QString& mensagem) {
    enviadas << venda;
    // One document fails and the other passes. The log must carry on after a success, and it
    // quotes the message but not code 225.
    if (venda == 9010) {
      codigo = 225;
      mensagem = QStringLiteral("Rejeicao: falha no schema");
      return false;
    }
    return true;
  };
  DefinirOperacoesNFCe(ops);
  QStringList abertos;
  // Records the path instead of starting a text viewer; the former opener is restored at the end.
  auto abridor = app::DefinirAbridorArquivo([&](const QString& a) {
    abertos << a;
    return true;
  });
  // Takes over the waits that the fixture had turned into no-ops, and keeps their lengths in
  // esperas.
  kvtest::SistemaFalso sistema;
  auto f = browser();
  // The current row has to be a pending contingency, otherwise the command ends without asking
  // anything.
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9002));
  dialogos->expectQuestion(u("Confirma o envio desta NFCe em contingência à SEFAZ?")).answer(ui::Yes);
  // The date and minute in the name come from the clock fixed in SetUp.
  const QString log = QDir(programDir()).filePath(QStringLiteral("NFCe/NFCeContingencia/log_transmissao10_04_2027_15_30.txt"));
  // The spelling, the double space and the line break belong to the text compared, as does the
  // full path at the end. The question appears because 9010 fails.
  dialogos->expectQuestion(u("Erros ao transmitir NFCe's. Foi criado um arquivo  de log contendo os erros encontrados. "
                             "Gostaria de abrir o arquivo a seguir?\r\n") + log)
      .answer(ui::Yes);
  f->btEnviarNFCEContingenciaClick();
  // Only the pending documents go out. 9001, 9003 and 9006 are in the same list but are not in
  // contingency.
  EXPECT_EQ(enviadas, (QList<int>{9002, 9010}));
  // The file is compared byte by byte, including the spaces around the dots and the plain line
  // feed after each sale.
  EXPECT_EQ(readFile(QStringLiteral("NFCe/NFCeContingencia/log_transmissao10_04_2027_15_30.txt")),
            QByteArray("Venda 9002, Chave K9002 . OK!\nVenda 9010, Chave K9010 . Erro : Rejeicao: falha no schema\n"));
  EXPECT_EQ(abertos, QStringList{log});
  EXPECT_EQ(sistema.esperas, (QList<int>{300, 300, 300, 300}));  // before and after each document
  app::DefinirAbridorArquivo(abridor);
}

TEST_F(ConsultaVendasFiscaisTest, NonFiscalSwitchKeepsTheContingencyDocument) {
  auto f = browser();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9002));
  dialogos->expectQuestion(u("Deseja realmente transformar esta venda EM CONTINGÊNCIA para NÃO FISCAL?")).answer(ui::Yes);
  f->T1Click();
  // The form reads its list again on its own; the test does not press search. 9002 is no longer an
  // NFC-e, so it is gone from this filter.
  EXPECT_EQ(linhas(*f->qrVendasSAT), (QList<int>{9001, 9003, 9006, 9010}));
  // The stored XML is cleared from the sale by the switch, so this file is the only copy left. The
  // folder is the year and month, 202704, and the name is built from the key.
  EXPECT_EQ(readFile(QStringLiteral("NFCe/NFCeContingencia/202704/K9002-nfe.xml")), QByteArray("<NFe/>"));
  // The day's log names the kept document's key and the change.
  const QString log = txt::FromCp1252(readFile(QStringLiteral("Logs/2027/04.Abril/10/ZandriFood.log")));
  EXPECT_TRUE(log.contains(QStringLiteral("chave [K9002]"))) << log.toStdString();
  EXPECT_TRUE(log.contains(u("transformou VENDA/NOTA [9002/102] em NÃO FISCAL."))) << log.toStdString();
  // Key, XML and contingency flag have to change together. A sale with only some of them cleared
  // would not be counted.
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from venda where ven_001 = 9002 and ven_038 is null "
                                       "and xml_nfce is null and not nfce_contingencia"))
                ->value(0, 0)
                .toInt(),
            1);
}

// Cancelling with a supervisor who identifies, the justification typed and
// the NFC-e cancellation recorded.
class CancelamentoFiscalTest : public ConsultaVendasFiscaisTest, protected kvtest::CancelamentoVendaAssistido {
 protected:
  // The base SetUp must run first, as it prepares the database and the dialogs. The NFC-e
  // operations are installed last and are taken away again by the base TearDown.
  void SetUp() override {
    ConsultaVendasFiscaisTest::SetUp();
    IniciarCancelamento();
    OperacoesNFCe ops;
    // Stands in for the cancellation at the tax authority. It reads recusar when it is called, so
    // a test may set the refusal at any point before the click.
    ops.Cancelar = [this](int venda, int, const QString& texto, const QString& chave, int& codigo,
                          QString& mensagem) {
      // Giving text and key in one arg() call makes Qt insert both at once; a percent sign with a
      // digit inside a typed justification is then not taken for another placeholder.
      cancelamentos << QStringLiteral("%1|%2|%3").arg(venda).arg(texto, chave);
      if (recusar) {
        codigo = 573;
        mensagem = QStringLiteral("Duplicidade de evento");
        return false;
      }
      return true;
    };
    DefinirOperacoesNFCe(ops);
  }
  // Undone in the reverse order of SetUp.
  void TearDown() override {
    EncerrarCancelamento();
    ConsultaVendasFiscaisTest::TearDown();
  }
  // Reads the sale from the database, 1 for active and 2 for cancelled, because the form's row may
  // be older than the last change.
  int situacao(int venda) {
    return conn().exec(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(venda))->value(0, 0).toInt();
  }
  // Searches first so that the row shows what the test has just changed by SQL. The sale must pass
  // the filters currently chosen in the form. A failing ASSERT leaves only this helper, and the
  // calling test goes on with its own checks.
  void cancelar(TfrmConsVendaSAT& f, int venda) {
    f.btPesquisarClick();
    ASSERT_TRUE(f.qrVendasSAT->Locate(QStringLiteral("id_venda"), venda));
    f.btExcluirClick();
  }

  // One "sale|justification|key" entry per request. An empty list proves that no cancellation of
  // an NFC-e was requested.
  QStringList cancelamentos;
  // When true, the substitute answers with code 573 and the sale must remain active.
  bool recusar = false;
};

TEST_F(CancelamentoFiscalTest, JustificationNeedsFifteenCharactersAfterTrimming) {
  auto f = browser();
  // With its spaces this text has 18 characters, so the refusal shows that the length is taken
  // after trimming.
  justificativa = QStringLiteral("  abcdefghijklmn  ");              // 14 after trimming
  dialogos->expectMessage(QStringLiteral("Atenção"), u("É necessário uma justificativa com  mais 15 caracteres!"));
  cancelar(*f, 9001);
  EXPECT_TRUE(cancelamentos.isEmpty());
  EXPECT_EQ(situacao(9001), 1);

  // Exactly 15 characters are enough, whatever the wording of the message suggests.
  justificativa = QStringLiteral("  abcdefghijklmno  ");  // 15
  dialogos->allowAll();
  cancelar(*f, 9001);
  // The text is also passed on trimmed, not only measured that way.
  EXPECT_EQ(cancelamentos, QStringList{QStringLiteral("9001|abcdefghijklmno|K9001")});
  EXPECT_EQ(situacao(9001), 2);
  // Two entries, although only one cancellation went through: the right is checked before the
  // justification is examined.
  EXPECT_EQ(direitos, (QStringList{QStringLiteral("b_cancelamento_balcao"), QStringLiteral("b_cancelamento_balcao")}));
}

TEST_F(CancelamentoFiscalTest, TransmitAllWithACurrentRowThatIsNotPendingDoesNothing) {
  auto f = browser();
  // 9001 is already issued. 9002 and 9010 are pending in the same list, so the current row alone
  // decides that neither of the two commands goes on.
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9001));
  f->btEnviarNFCEContingenciaClick();  // no question: ScriptedDialogs fails on any
  f->AdvGlowButton1Click();
  EXPECT_TRUE(dialogos->shown().empty());
}

TEST_F(CancelamentoFiscalTest, PrintAndMailAreRefusedForCancelledDocuments) {
  auto f = browser();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9003));
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Não é possível reimprimir pois este cupom foi cancelado!"));
  f->btImprimirClick();
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Não é possível enviar pois este cupom foi cancelado!"));
  f->btEnviarEmailClick();
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Este cupom já foi cancelado!"));
  f->btExcluirClick();
  // None of the three commands may ask for a right once the document is known to be cancelled.
  EXPECT_TRUE(direitos.isEmpty());
}

TEST_F(CancelamentoFiscalTest, MailMakesThePdfHandsItToTheMailFormAndRemovesIt) {
  QStringList pdfs;
  OperacoesNFCe ops;
  // Writes a small real file when asked for a PDF, since the form needs something to hand over and
  // later delete. Without the PDF flag it reports failure.
  ops.Imprimir = [&](int venda, int, bool pdf, const QString& caminho, int&, QString&) {
    pdfs << QStringLiteral("%1|%2").arg(venda).arg(pdf);
    QFile arquivo(caminho);
    return pdf && arquivo.open(QIODevice::WriteOnly) && arquivo.write("%PDF") == 4;
  };
  DefinirOperacoesNFCe(ops);
  QVariantList recebidos;
  bool existia = false;
  const QString pdf = QDir(programDir()).filePath(QStringLiteral("tmp/cupom.pdf"));
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmEnvioEmail"), [&](QWidget*, const QVariantList& args) {
    recebidos = args;
    // Checked while the mail form is being created. Looking only after the click would not tell a
    // file that was removed in time from one that was never made.
    existia = QFile::exists(pdf);
    return std::make_unique<QDialog>();
  });
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  // The company name opens the body of the message.
  Projeto.sEmp = QStringLiteral("PIZZARIA BOA");
  auto f = browser();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9001));
  f->btEnviarEmailClick();
  EXPECT_EQ(pdfs, QStringList{QStringLiteral("9001|1")});
  // Asserted because the positions below are read without further checks. Position 1 is the
  // subject, 2 the body and 3 the attachment.
  ASSERT_EQ(recebidos.size(), 5);
  EXPECT_EQ(recebidos[1].toString(), QStringLiteral("Envio de cupom fiscal"));
  EXPECT_EQ(recebidos[2].toString(),
            u("PIZZARIA BOA\r\n\r\nSegue anexo o arquivo de cupom fiscal referente à venda 101\r\n\r\n"
              "Mensagem automática, não responda a este email"));
  EXPECT_EQ(recebidos[3].toString(), pdf);
  EXPECT_TRUE(existia);
  // The attachment is temporary and must be gone once the mail form has closed.
  EXPECT_FALSE(QFile::exists(pdf));
  SubstituirFormulario(QStringLiteral("TfrmEnvioEmail"), anterior);
}

TEST_F(CancelamentoFiscalTest, ChangingTheConsumerDocumentRewritesTheStoredXmlOnlyWhenConfirmed) {
  // The fixture's "<NFe/>" has no addressee to change, so a complete document is generated and
  // stored in the pending contingency 9002.
  vvnNFe::TNFe doc;
  kvtest::PreencherNFCeCompleta(doc);
  kvtest::Escritor e(doc);
  e.w.GerarXml();
  const QByteArray original = e.w.Gerador.ArquivoFormatoXML.toUtf8();
  auto r0 = db::Query(&conn());
  r0.SQL.setText(QStringLiteral("update venda set xml_nfce = :x where ven_001 = 9002"));
  r0.setParams({original});
  r0.ExecSQL();
  QString mostrado;
  // A plain dialog is enough: label and text travel as dynamic properties, which the form sets
  // before showing it and reads after it closes.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmTextoLivre"), [&](QWidget*, const QVariantList&) {
    return std::make_unique<QDialog>();
  });
  // Notes what the dialog offered, types the new number and returns 1, which counts as confirmed.
  // A typed number is still subject to the question that follows.
  kvtest::ModalScript modal([&](QDialog& d) {
    mostrado = d.property("Rotulo").toString() + QLatin1Char('|') + d.property("Texto").toString();
    d.setProperty("Texto", QStringLiteral("52998224725"));
    return 1;
  });
  // Reads the column anew on each call, so the same lambda gives the state before and after the
  // change.
  auto xml = [&] {
    return conn().exec(QStringLiteral("select xml_nfce from venda where ven_001 = 9002"))->value(0, 0).toByteArray();
  };
  auto f = browser();
  const QString pergunta = u("Confirma alteração do CPF/CNPJ para [52998224725]?");

  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9002));
  dialogos->expectQuestion(pergunta).answer(ui::No);
  f->btAlterarCPFClick();
  // The dialog proposes the number the document holds now, taken from the stored XML.
  EXPECT_EQ(mostrado, QStringLiteral("Informe o CPF/CNPJ|") + kvtest::kCpfDestinatario);
  // Declining leaves the document identical to the last byte, not just with the same number.
  EXPECT_EQ(xml(), original);

  dialogos->expectQuestion(pergunta).answer(ui::Yes);
  f->btAlterarCPFClick();
  const QByteArray novo = xml();
  EXPECT_NE(novo, original);
  // The check is limited to the addressee block, so a number written elsewhere in the document
  // would not satisfy it.
  const int inicio = novo.indexOf("<dest>");
  const QByteArray dest = novo.mid(inicio, novo.indexOf("</dest>") - inicio);
  EXPECT_TRUE(dest.contains("<CPF>52998224725</CPF>")) << novo.constData();
  EXPECT_FALSE(dest.contains(kvtest::kCpfDestinatario.toUtf8()));
  // No working copy named after the key may remain in the program folder.
  EXPECT_FALSE(QFile::exists(QDir(programDir()).filePath(QStringLiteral("K9002.XML"))));

  // Only pending contingencies; a document never stored changes nothing.
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9001));
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Opção disponibilizada somente para Contingências!"));
  f->btAlterarCPFClick();
  // 9010 is still a pending contingency but now has no document. The form has to stop before
  // opening the text dialog, and without a message.
  conn().exec(QStringLiteral("update venda set xml_nfce = null where ven_001 = 9010"));
  f->btPesquisarClick();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9010));
  // Emptied because it still holds the text of the earlier dialogs; if it stays empty, the dialog
  // was not opened.
  mostrado.clear();
  f->btAlterarCPFClick();
  EXPECT_TRUE(mostrado.isEmpty());
  SubstituirFormulario(QStringLiteral("TfrmTextoLivre"), anterior);
}

TEST_F(CancelamentoFiscalTest, PrintGoesToTheGeneratorOfTheKind) {
  QStringList impressoes;
  OperacoesNFCe ops;
  ops.Imprimir = [&](int venda, int, bool pdf, const QString& caminho, int& codigo, QString& mensagem) {
    impressoes << QStringLiteral("%1|%2|%3").arg(venda).arg(pdf).arg(caminho);
    // Code and message are filled in for both sales, yet only 9010 returns false. The result
    // decides whether an error is shown, so 9001 must print silently.
    codigo = 999;
    mensagem = QStringLiteral("Impressora desligada");
    return venda != 9010;
  };
  DefinirOperacoesNFCe(ops);
  auto f = browser();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9001));
  f->btImprimirClick();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9010));
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Código erro NFCe: 999\r\nImpressora desligada"));
  f->btImprimirClick();
  // PDF flag 0 and an empty path mean paper. The mail command uses the same operation with flag 1
  // and a file name.
  EXPECT_EQ(impressoes, (QStringList{QStringLiteral("9001|0|"), QStringLiteral("9010|0|")}));

  // A CF-e without its stored XML.
  f->grupoTipoFiscal->button(0)->setChecked(true);
  f->btPesquisarClick();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9004));
  // 9004 is a SAT sale with no stored XML, so the NFC-e operation is not involved and the print
  // ends with this message.
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Não foi possível encontrar o arquivo do CFe!"));
  f->btImprimirClick();
}

TEST_F(CancelamentoFiscalTest, TransmitOneAsksSendsAndReports) {
  QList<int> enviadas;
  OperacoesNFCe ops;
  ops.TransmitirContingencia = [&](int venda, int, int&, QString& mensagem) {
    enviadas << venda;
    // Also set for 9002, which succeeds; the text may be shown only when the result is false.
    mensagem = QStringLiteral("Rejeicao: duplicidade");
    return venda == 9002;
  };
  DefinirOperacoesNFCe(ops);
  auto f = browser();
  const QString pergunta = u("Confirma o envio desta NFCe em contingência à SEFAZ?");
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9002));
  dialogos->expectQuestion(pergunta).answer(ui::No);
  f->AdvGlowButton1Click();
  // Declining the question must keep the document from being sent.
  EXPECT_TRUE(enviadas.isEmpty());
  dialogos->expectQuestion(pergunta).answer(ui::Yes);
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Nota enviada com sucesso!"));
  f->AdvGlowButton1Click();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9010));
  dialogos->expectQuestion(pergunta).answer(ui::Yes);
  // 110 is the coupon number of sale 9010, not its sale number. The space at the end is part of
  // the expected text.
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Erro no envio da NF 110. Rejeicao: duplicidade "));
  f->AdvGlowButton1Click();
  EXPECT_EQ(enviadas, (QList<int>{9002, 9010}));
}

TEST_F(CancelamentoFiscalTest, TheRightFollowsTheSaleType) {
  // The lower-case "c" shows that the letter's case does not matter. C shares the right of M.
  const std::pair<const char*, const char*> casos[] = {
      {"M", "b_cancelamento_mesa"},     {"c", "b_cancelamento_mesa"}, {"D", "b_cancelamento_delivery"},
      {"P", "b_cancelamento_pdv"},      {"B", "b_cancelamento_balcao"},
  };
  justificativa = QStringLiteral("curta");  // stops at the justification, after the right
  auto f = browser();
  for (const auto& [tipo, direito] : casos) {
    SCOPED_TRACE(tipo);
    // The new type reaches the form because cancelar() searches again before it clicks.
    conn().exec(QStringLiteral("update venda set ven_024 = '%1' where ven_001 = 9001").arg(QLatin1String(tipo)));
    // Cleared in each round so that the comparison sees only the right asked for this type.
    direitos.clear();
    dialogos->expectMessage(QStringLiteral("Atenção"), u("É necessário uma justificativa com  mais 15 caracteres!"));
    cancelar(*f, 9001);
    EXPECT_EQ(direitos, QStringList{QLatin1String(direito)});
  }
  EXPECT_TRUE(cancelamentos.isEmpty());
}

TEST_F(CancelamentoFiscalTest, CFeMailIsThePdfOfTheStoredDocument) {
  ASSERT_TRUE(guardarCFe(9004));
  QString texto;
  const QString pdf = QDir(programDir()).filePath(QStringLiteral("tmp/cupom.pdf"));
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmEnvioEmail"), [&](QWidget*, const QVariantList& args) {
    // The PDF is read at this point because it is deleted when the mail command ends. Argument 3
    // is the attachment's path.
    texto = kvtest::TextoPdf(args.value(3).toString());
    return std::make_unique<QDialog>();
  });
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  auto f = browser();
  f->grupoTipoFiscal->button(0)->setChecked(true);
  f->btPesquisarClick();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9004));
  f->btEnviarEmailClick();
  // "Extrato" shows that the PDF holds a rendered receipt and not merely a file of the right name.
  EXPECT_TRUE(texto.contains(QStringLiteral("Extrato"), Qt::CaseInsensitive)) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
  // Neither the PDF nor a copy of the XML may remain on disk.
  EXPECT_FALSE(QFile::exists(QDir(programDir()).filePath(QStringLiteral("K9004.XML"))));
  SubstituirFormulario(QStringLiteral("TfrmEnvioEmail"), anterior);
}

TEST_F(CancelamentoFiscalTest, ReprintFormPrintsCancelsAndIssues) {
  QStringList registro;
  // Replaces the payment form by one that writes its creation and its calls into registro, so a
  // reprint can be followed without a printer.
  auto fechamento = SubstituirFormulario(QStringLiteral("TfrmPDVFechamento"), [&](QWidget*, const QVariantList& a) {
    return std::make_unique<kvtest::FechamentoReimpressaoSubstituto>(&registro, a);
  });
  TfrmReimpressaoCupom f(nullptr, QStringLiteral("C"));
  ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9008));
  f.btImprimirClick();
  // The form is created for the sale first and then asked to reprint it; the order of the entries
  // is part of the check.
  EXPECT_EQ(registro, (QStringList{QStringLiteral("criado 9008 0 0"), QStringLiteral("ReimpressaoCupom 9008")}));

  // The ECF sale is cancelled and the notice follows.
  ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9009));
  // From here the dialogs are answered freely but still recorded, which lets the notice be
  // searched for among them afterwards.
  dialogos->allowAll();
  f.btCancelarVendaClick();
  EXPECT_EQ(situacao(9009), 2);
  EXPECT_EQ(direitos, QStringList{QStringLiteral("b_cancelamento_mesa")});
  bool aviso = false;
  for (const auto& d : dialogos->shown())
    if (d.text.startsWith(u("Esta venda foi emitida por meio de ECF."))) aviso = true;
  EXPECT_TRUE(aviso);
  // The cancelled sale stays in the list, and both printing and cancelling have to refuse it.
  ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9009));
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Não é possível reimprimir este cupom pois a venda foi cancelada!"));
  f.btImprimirClick();
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Esta venda já foi cancelada!"));
  f.btCancelarVendaClick();

  // Issuing the NFC-e asks the customer (the sale has none) and the sale leaves the list.
  QList<PedidoNFCe> pedidos;
  // Writes a key into the sale before reporting success. The list holds sales without a key, so
  // returning true alone would not make 9008 leave it.
  auto autorizador = DefinirAutorizadorNFCe([&](const PedidoNFCe& p, int&, QString&) {
    pedidos << p;
    ExecutarSQLParametros(frmmenu().Conexao(), QStringLiteral("update venda set ven_038 = 'NOVA' where ven_001 = :v"),
                          QVariant(p.pk_venda));
    return true;
  });
  int clientes = 0;
  // Answers as the customer form would: Tag 1 for confirmed, id_cliente 0 for somebody not
  // registered, plus a number and a name.
  auto cliente = SubstituirFormulario(QStringLiteral("TfrmPDVCliente"), [&](QWidget*, const QVariantList&) {
    ++clientes;
    auto d = std::make_unique<QDialog>();
    d->setProperty("Tag", 1);
    d->setProperty("id_cliente", 0);
    d->setProperty("cpf", QStringLiteral("12345678909"));
    d->setProperty("nome_cliente", QStringLiteral("JOAO"));
    return d;
  });
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  // Reads the list again so that 9008 is taken from current data before it is issued.
  f.btPesquisarClick();
  ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9008));
  f.btnEmitirNFCEClick();
  EXPECT_EQ(clientes, 1);
  ASSERT_EQ(pedidos.size(), 1);
  EXPECT_EQ(pedidos[0].pk_venda, 9008);
  EXPECT_FALSE(pedidos[0].em_contingencia);
  // 9009 is still there although it is cancelled, because it never received a key.
  EXPECT_EQ(linhas(*f.qrVendas), QList<int>{9009});
  auto r = conn().exec(QStringLiteral("select cli_001, cpf_cliente, nome_cliente from venda where ven_001 = 9008"));
  // With id 0 the link to a registered customer must stay null, while the number and name typed
  // are stored in the sale itself.
  EXPECT_TRUE(r->value(0, 0).isNull());
  EXPECT_EQ(r->value(0, 1).toString(), QStringLiteral("12345678909"));
  EXPECT_EQ(r->value(0, 2).toString(), QStringLiteral("JOAO"));
  DefinirAutorizadorNFCe(autorizador);
  SubstituirFormulario(QStringLiteral("TfrmPDVCliente"), cliente);
  SubstituirFormulario(QStringLiteral("TfrmPDVFechamento"), fechamento);
}

TEST_F(CancelamentoFiscalTest, RefusedNFCeCancellationLeavesTheSaleActive) {
  auto f = browser();
  justificativa = QStringLiteral("venda lancada em duplicidade");
  recusar = true;
  // The form joins code and message in this layout, code 573 first and the text on the next line.
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Código erro NFCe: 573\r\nDuplicidade de evento"));
  cancelar(*f, 9001);
  EXPECT_EQ(situacao(9001), 1);
}

TEST_F(CancelamentoFiscalTest, HalfDoneCancellationIsFinishedWithoutTheGenerator) {
  // A cancellation key is present while sit_001 is still 1. This is what remains when the document
  // was cancelled and the sale was not.
  conn().exec(QStringLiteral("update venda set ven_034 = 'C9001' where ven_001 = 9001"));
  auto f = browser();
  justificativa = QStringLiteral("venda lancada em duplicidade");
  dialogos->allowAll();
  cancelar(*f, 9001);
  // The document is already cancelled, so a second request must not be made; only the sale's part
  // is completed.
  EXPECT_TRUE(cancelamentos.isEmpty());
  EXPECT_EQ(situacao(9001), 2);
}

TEST_F(CancelamentoFiscalTest, PendingContingencyIsCancelledAndItsDocumentKept) {
  auto f = browser();
  justificativa = QStringLiteral("venda lancada em duplicidade");
  dialogos->allowAll();
  cancelar(*f, 9010);
  // The document was never transmitted, so there is nothing to cancel at the authority and only
  // the sale changes.
  EXPECT_TRUE(cancelamentos.isEmpty());
  EXPECT_EQ(situacao(9010), 2);
  // The XML is written to the contingency folder just as the non-fiscal switch does, under the
  // month and the key.
  EXPECT_EQ(readFile(QStringLiteral("NFCe/NFCeContingencia/202704/K9010-nfe.xml")), QByteArray("<NFe/>"));
}

TEST_F(CancelamentoFiscalTest, UnknownSaleTypeIsRefusedBeforeTheRight) {
  conn().exec(QStringLiteral("update venda set ven_024 = 'X' where ven_001 = 9001"));
  auto f = browser();
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Sem permissão para cancelar esse tipo de venda!"));
  cancelar(*f, 9001);
  // Type X maps to no right, so no supervisor may be asked.
  EXPECT_TRUE(direitos.isEmpty());
}

TEST_F(ConsultaVendasFiscaisTest, ReprintListHoldsTheSessionsSalesWithoutKeyOncePerSale) {
  TfrmReimpressaoCupom f(nullptr, QStringLiteral("X"));
  // 9008 appears once in spite of its two movements and two closing rows. 9009 is included because
  // an empty key is treated like a null one.
  EXPECT_EQ(linhas(*f.qrVendas), (QList<int>{9008, 9009}));
  ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9009));
  EXPECT_EQ(f.qrVendas->FieldByName(QStringLiteral("tipo_venda")).AsString(), QStringLiteral("Mesa"));
  // The first two numbers are positions in the combo boxes. "0" and "abc" are not usable sale
  // numbers and leave the list unfiltered. "9009" is the number of the sale, not its coupon 109.
  // Situation 2 finds nothing, as neither sale is cancelled.
  struct Caso {
    int situacao, tipo;
    const char* numero;
    QList<int> vendas;
  } casos[] = {
      {0, 0, "0", {9008, 9009}}, {0, 0, "abc", {9008, 9009}}, {0, 0, "9009", {9009}},
      {0, 1, "", {9008}},        {0, 2, "", {9009}},          {2, 0, "", {}},
  };
  for (const auto& c : casos) {
    f.CbbSituacao->setCurrentIndex(c.situacao);
    f.cbbTipo->setCurrentIndex(c.tipo);
    f.edtNroVenda->setText(QString::fromLatin1(c.numero));
    f.btPesquisarClick();
    EXPECT_EQ(linhas(*f.qrVendas), c.vendas) << c.numero;
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the CF-e on paper

TEST_F(ConsultaVendasFiscaisTest, CFePrintShowsThePreviewThenThePrintDialogWithTheReceiptsMarginsAndLines) {
  // Without a stored document the form would stop at the missing-file message and no preview would
  // open.
  ASSERT_TRUE(guardarCFe(9004));
  // The printer configured for the cashier, which the print dialog is expected to propose.
  GravarConfiguracaoTexto(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("CAIXA-FRENTE"));
  Projeto.sSiteDevSistema = QStringLiteral("www.kestrova.test");
  Projeto.sInfoDevSistema1 = QStringLiteral("Kestrova PDV");
  std::vector<std::pair<rpt::TRLDocumento, rpt::TRLTrabalhoImpressao>> trabalhos;
  // Collects copies of document and job instead of printing, so both can be examined after the
  // form has finished with them.
  auto anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento& d, const rpt::TRLTrabalhoImpressao& t) { trabalhos.emplace_back(d, t); });
  auto f = browser();
  f->grupoTipoFiscal->button(0)->setChecked(true);
  f->btPesquisarClick();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9004));

  // Closing the preview prints nothing; its print button goes through the print dialog.
  dialogos->expectPreview();
  f->btImprimirClick();
  EXPECT_TRUE(trabalhos.empty());
  // Ok stands for the print button of the preview. The dialog that follows is answered with
  // another printer than the one proposed.
  dialogos->expectPreview().answer(ui::Ok);
  dialogos->expectPrintSetup().answer(QStringLiteral("OUTRA-TERMICA"));
  f->btImprimirClick();
  // Restored before the assertions, since a failing ASSERT leaves the test and would keep a lambda
  // that refers to a destroyed list.
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  ASSERT_EQ(trabalhos.size(), 1u);
  const auto mostrados = dialogos->shown();
  // Two previews and one print dialog; closing the first preview raised nothing further.
  ASSERT_EQ(mostrados.size(), 3u);
  EXPECT_EQ(mostrados[2].kind, ScriptedDialogs::Kind::PrintSetup);
  EXPECT_EQ(mostrados[2].text, QStringLiteral("CAIXA-FRENTE"));  // the cashier's printer proposed
  // The printer chosen in the dialog counts, not the configured one.
  EXPECT_EQ(trabalhos[0].second.fila, QStringLiteral("OUTRA-TERMICA"));
  const rpt::TRLDocumento& doc = trabalhos[0].first;
  EXPECT_TRUE(doc.titulo.startsWith(QStringLiteral("CFe-"))) << doc.titulo.toStdString();
  ASSERT_EQ(doc.paginas.size(), 1u);
  const rpt::TRLPagina& pagina = doc.paginas[0];
  QStringList textos;
  // Started from the opposite extremes, the page width and 0, so the loop narrows them to the
  // leftmost edge and the lowest edge of all elements, not only of the texts.
  double esquerda = pagina.largura, fundo = 0;
  for (const rpt::TRLElemento& e : pagina.elementos) {
    if (e.tipo == rpt::TRLElemento::Texto) textos << e.texto;
    esquerda = std::min(esquerda, e.rect.left());
    fundo = std::max(fundo, e.rect.bottom());
  }
  const QString todos = textos.join(QLatin1Char('\n'));
  EXPECT_TRUE(todos.contains(QStringLiteral("www.kestrova.test"))) << todos.toStdString();
  EXPECT_TRUE(todos.contains(QStringLiteral("Kestrova PDV"))) << todos.toStdString();
  // 280 pixels wide, nothing to the left, 20 mm below the content.
  EXPECT_NEAR(pagina.largura, 280, 4);
  EXPECT_LT(esquerda, 1.0);
  // One pixel is allowed for the rounding of millimetres to pixels.
  EXPECT_GE(pagina.altura - fundo, rpt::MmParaPixels(20) - 1);
  EXPECT_FALSE(QFile::exists(QDir(programDir()).filePath(QStringLiteral("K9004.XML"))));
}

// ---------------------------------------------------------------- CF-e and ECF cancellations

// The CF-e branch against the test SAT library, the ECF's against the printer
// double. ECF coupons and MF-e documents are never listed by the kind filter,
// so their rows come from the search's own statement without it.
class CancelamentoSATECFTest : public CancelamentoFiscalTest, protected kvtest::AmbienteSATTeste {
 protected:
  // The device gets the same instant as the application clock, so its sales fall in the day the
  // browser lists. The justification is long enough for the 15-character rule, and these tests
  // need not set one.
  void SetUp() override {
    CancelamentoFiscalTest::SetUp();
    IniciarSAT(programDir(), conn(), QDateTime(QDate(2027, 4, 10), QTime(15, 30, 0)));
    justificativa = QStringLiteral("venda lancada em duplicidade");
  }
  void TearDown() override {
    EncerrarSAT();
    CancelamentoFiscalTest::TearDown();
  }

  // Sale `venda` of the open session, its CF-e accepted by the device (its last).
  Venda venderNoSAT(const QString& tipo, int venda = 9020) {
    // Checked with EXPECT because ASSERT cannot be used in a function that returns a value. The
    // sale is stored with the number, key and XML the device gave it.
    const Venda v = vender(false);
    EXPECT_TRUE(v.ok) << v.mensagem.toStdString();
    ExecutarSQLParametros(conn(),
                          QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_037, ven_009, "
                                         "numero_cupom, ven_038, tipofiscal, xml_nfce) values "
                                         "(:venda, 1, 'B', 1, :emissao, 15.5, :numero, :chave, :tipo, :xml)"),
                          {venda, v.emissao, v.numero, v.chave, tipo, v.xml.toUtf8()});
    // Takes the next free item of the session, so it can be called repeatedly: the fixture ends at
    // 11, the first sale gets 12 and the next 13.
    ExecutarSQLParametros(conn(),
                          QStringLiteral("insert into caixaitem (id_caixa, id_empresa, item, id_venda, valor) "
                                         "select 5, 1, coalesce(max(item), 0) + 1, :venda, 15.5 from caixaitem "
                                         "where id_caixa = 5 and id_empresa = 1"),
                          QVariant(venda));
    // The closing number is derived from the sale, 9020 giving 20 and 9021 giving 21, clear of the
    // 1 to 3 of the fixture.
    ExecutarSQLParametros(conn(),
                          QStringLiteral("insert into encerravenda (enc_001, emp_001, ven_001, enc_002) "
                                         "values (:enc, 1, :venda, :emissao)"),
                          {venda - 9000, venda, v.emissao});
    return v;
  }
  // Builds the form's own statement and cuts out the condition on tipofiscal, so the columns and
  // the other filters stay those of the real search. The parameters ini, fim and emp are copied
  // because the changed text needs a new query.
  void listarTodosOsTipos(TfrmConsVendaSAT& f) {
    auto pesquisa = TfrmConsVendaSAT::Pesquisar(conn(), f.Filtro(), 1);
    auto q = std::make_shared<db::Query>(&frmmenu().Conexao());
    q->SQL.setText(pesquisa->SQL.Text().remove(QRegularExpression(QStringLiteral(" and (v|vda)\\.tipofiscal = '\\w+'"))));
    for (const char* p : {"ini", "fim", "emp"})
      q->ParamByName(QLatin1String(p)).setValue(pesquisa->ParamByName(QLatin1String(p)).Value());
    q->Open();
    // The form's dataset and its data source are both replaced, so that the grid and the cancel
    // button work on the same rows.
    f.qrVendasSAT = q;
    f.dsVendasSAT->setDataSet(q);
  }
  // Like cancelar(), but without pressing search, which would bring back the filter and drop the
  // row.
  void cancelarQualquerTipo(TfrmConsVendaSAT& f, int venda) {
    listarTodosOsTipos(f);
    ASSERT_TRUE(f.qrVendasSAT->Locate(QStringLiteral("id_venda"), venda));
    f.btExcluirClick();
  }
  // First column of the first row as text. A NULL comes out as an empty string, so it cannot be
  // told from an empty value here.
  QString coluna(const char* sql) { return conn().exec(QString::fromUtf8(sql))->value(0, 0).toString(); }
};

TEST_F(CancelamentoSATECFTest, CFeCancellationGoesToTheDeviceThenCancelsTheSale) {
  auto f = browser();
  const std::pair<const char*, int> casos[] = {{"SAT", 9020}, {"MFE", 9021}};
  for (const auto& [tipo, venda] : casos) {
    SCOPED_TRACE(tipo);
    // Each sale is made right before it is cancelled, because the device accepts the cancellation
    // of its last sale only. Making both sales beforehand would get the first one refused.
    const Venda v = venderNoSAT(QString::fromLatin1(tipo), venda);
    // Emptied in each round, otherwise the cancellation receipt of the first sale would satisfy
    // the check for the second.
    imprimir->cap->bytes.clear();
    direitos.clear();
    dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
    cancelarQualquerTipo(*f, venda);
    EXPECT_EQ(sat->UltimaChamada().value(0), QStringLiteral("CancelarUltimaVenda"));
    const QString canc =
        conn().exec(QStringLiteral("select ven_034 from venda where ven_001 = %1").arg(venda))->value(0, 0).toString();
    // The cancellation is a document of its own with a 44-character key, which must differ from
    // the key of the sale.
    EXPECT_EQ(canc.size(), 44) << canc.toStdString();
    EXPECT_NE(canc, v.chave);
    EXPECT_EQ(situacao(venda), 2);
    EXPECT_EQ(direitos, QStringList{QStringLiteral("b_cancelamento_balcao")});
    EXPECT_TRUE(QString::fromLatin1(imprimir->cap->bytes).contains(QStringLiteral("CANCELAMENTO")));
  }
  EXPECT_TRUE(cancelamentos.isEmpty());  // never the NFC-e's
  // The CF-e is listed cancelled now.
  f->grupoTipoFiscal->button(0)->setChecked(true);
  f->btPesquisarClick();
  ASSERT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), 9020));
  // The same status 5 that the list gives a cancelled NFC-e.
  EXPECT_EQ(f->qrVendasSAT->FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger(), 5);
}

TEST_F(CancelamentoSATECFTest, RefusedCFeCancellationShowsTheDevicesCodeAndKeepsTheSale) {
  venderNoSAT(QStringLiteral("SAT"));
  vender(false);  // another sale is now the device's last
  auto f = browser();
  f->grupoTipoFiscal->button(0)->setChecked(true);
  // Only the beginning is fixed; the text after the code is the device's.
  dialogos->expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Código erro SAT/MFE: 7002\r\n"));
  cancelar(*f, 9020);
  EXPECT_EQ(situacao(9020), 1);
  // No cancellation key may be stored after a refusal. With one, the next attempt would count as
  // half done and skip the device.
  EXPECT_TRUE(coluna("select ven_034 from venda where ven_001 = 9020").isEmpty());
}

TEST_F(CancelamentoSATECFTest, HalfDoneCFeCancellationIsFinishedWithoutTheDevice) {
  venderNoSAT(QStringLiteral("SAT"));
  auto f = browser();
  f->grupoTipoFiscal->button(0)->setChecked(true);
  // The document is cancelled, then the sale cancellation fails.
  auto completos = DefinirServicosCancelamento({});
  dialogos->expectMessage(QStringLiteral("Atenção"))
      .containing(QStringLiteral("serviço de cancelamento não instalado"));
  cancelar(*f, 9020);
  // The cancellation key has to be stored although the second step failed, since it is what lets
  // the next attempt go on from there.
  EXPECT_EQ(coluna("select ven_034 from venda where ven_001 = 9020").size(), 44);
  EXPECT_EQ(situacao(9020), 1);

  // Taken up again: the sale is cancelled, the device is not asked (it would refuse).
  DefinirServicosCancelamento(completos);
  // The number of calls is compared with the one after the second attempt to show that the device
  // was left alone.
  const int chamadas = sat->Chamadas();
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
  cancelar(*f, 9020);
  EXPECT_EQ(sat->Chamadas(), chamadas);
  EXPECT_EQ(situacao(9020), 2);
  // A third attempt finds nothing left to do and is refused like any cancelled coupon.
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Este cupom já foi cancelado!"));
  cancelar(*f, 9020);
}

TEST_F(CancelamentoSATECFTest, ECFCouponIsCancelledOnlyWhenItIsThePrintersLast) {
  kvtest::InstalarDuplosEcfTef duplos;
  // coo is the number of the last coupon the printer reports, compared with numero_cupom 109 of
  // sale 9009: 200 is refused, 109 passes. The refusal has to come first, as it leaves the sale
  // active for the second case.
  struct Caso {
    const char* nome;
    int coo;
    const char* aviso;  // null: cancelled
  } casos[] = {
      {"an older coupon", 200,
       "Não é possível cancelar pois o ECF permite apenas o cancelamento do último cupom emitido, porém, esta venda "
       "não foi o último movimento no ECF."},
      {"the printer's last coupon", 109, nullptr},
  };
  auto f = browser();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    duplos.comandosEcf.clear();
    // Applied to the printer double when it is set up. It refers to the loop's current case and is
    // replaced in the next round.
    duplos.prepararEcf = [&](kvtest::EcfDuplo& e) { e.coo = c.coo; };
    direitos.clear();
    if (c.aviso)
      dialogos->expectMessage(QStringLiteral("Atenção"), u(c.aviso));
    else
      dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
    cancelarQualquerTipo(*f, 9009);
    EXPECT_EQ(direitos, QStringList{QStringLiteral("b_cancelamento_mesa")});
    // The printer receives the cancel command only in the accepted case; the refusal has to come
    // before anything is sent.
    EXPECT_EQ(duplos.comandosEcf.join(' ').contains(QStringLiteral("CancelaCupom")), c.aviso == nullptr);
    EXPECT_EQ(situacao(9009), c.aviso ? 1 : 2);
    // An ECF has no cancellation key, so the number of the cancelled coupon is stored in that
    // column.
    EXPECT_EQ(coluna("select coalesce(ven_034, '') from venda where ven_001 = 9009"),
              c.aviso ? QString() : QStringLiteral("109"));
  }
  EXPECT_TRUE(cancelamentos.isEmpty());
}

// ---------------------------------------------------------------- the reprint form

TEST_F(CancelamentoFiscalTest, ReprintFormCancellationRefusesBeforeAnythingIsWritten) {
  // The rights expected differ by case: a closed session and an unknown type are refused before
  // any right is asked, a blank justification only after it. That last case raises two messages,
  // the dialog's own and then the form's.
  struct Caso {
    const char* nome;
    const char* preparo;  // SQL run before the list is read again
    const char* texto;    // the justification typed
    const char* mensagem;
    QStringList direitos;
    const char* antes = nullptr;  // the justification dialog's own refusal
  } casos[] = {
      {"cash session closed", "update caixa set id_situacao = 3 where id_caixa = 5", "cliente desistiu",
       "O caixa desta venda não encontra-se aberto!", {}},
      {"a type no right covers", "update venda set ven_024 = 'X' where ven_001 = 9008", "cliente desistiu",
       "Sem permissão para cancelar esse tipo de venda!", {}},
      {"no justification", "select 1", "   ", "É necessário uma justificativa!", {"b_cancelamento_balcao"},
       "É necessário informar uma justificativa."},
  };
  TfrmReimpressaoCupom f(nullptr, QStringLiteral("C"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Session and type are put back in order before each case's own SQL, so that only one
    // condition is wrong at a time. "select 1" is there for the case that needs no change.
    conn().execScript(QStringLiteral("update caixa set id_situacao = 4 where id_caixa = 5;"
                                     "update venda set ven_024 = 'B' where ven_001 = 9008;") +
                      QString::fromUtf8(c.preparo));
    justificativa = QString::fromUtf8(c.texto);
    direitos.clear();
    f.btPesquisarClick();
    ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9008));
    if (c.antes) dialogos->expectMessage(QStringLiteral("Atenção"), u(c.antes));
    dialogos->expectMessage(QStringLiteral("Atenção"), u(c.mensagem));
    f.btCancelarVendaClick();
    EXPECT_EQ(direitos, c.direitos);
    // Whatever the refusal, the sale in the database stays active.
    EXPECT_EQ(situacao(9008), 1);
  }
  // A failure inside the cancellation is reported with its text; nothing is cancelled.
  conn().execScript(QStringLiteral("update venda set ven_024 = 'B' where ven_001 = 9008"));
  justificativa = QStringLiteral("cliente desistiu");
  // With the cancellation services removed, every check passes and the error comes from inside the
  // operation.
  auto completos = DefinirServicosCancelamento({});
  f.btPesquisarClick();
  ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9008));
  dialogos->expectMessage(QStringLiteral("Atenção"))
      .containing(u("Ocorreu um erro no cancelamento da venda, refaça o processo novamente. Detalhe: serviço de "
                    "cancelamento não instalado"));
  f.btCancelarVendaClick();
  // Put back before the last check, so the following tests find the services installed.
  DefinirServicosCancelamento(completos);
  EXPECT_EQ(situacao(9008), 1);
}

TEST_F(CancelamentoFiscalTest, ReprintFormIssuesTheNFCeWithoutAskingASaleThatHasItsCustomer) {
  // 77 is the customer created by the fixture.
  conn().execScript(QStringLiteral("update venda set cli_001 = 77 where ven_001 = 9008"));
  QList<PedidoNFCe> pedidos;
  // Refuses the document and, unlike a successful issue, writes no key, so the sale must still be
  // listed afterwards.
  auto autorizador = DefinirAutorizadorNFCe([&](const PedidoNFCe& p, int& codigo, QString& mensagem) {
    pedidos << p;
    codigo = 539;
    mensagem = QStringLiteral("Rejeicao: duplicidade de NF-e");
    return false;
  });
  // Has to stay 0: a sale that already names its customer must not open the customer form.
  int clientes = 0;
  auto cliente = SubstituirFormulario(QStringLiteral("TfrmPDVCliente"), [&](QWidget*, const QVariantList&) {
    ++clientes;
    return std::make_unique<QDialog>();
  });
  TfrmReimpressaoCupom f(nullptr, QStringLiteral("C"));
  ASSERT_TRUE(f.qrVendas->Locate(QStringLiteral("id_venda"), 9008));
  // The question comes before the request, and the answer No has to arrive there as imprimirNota
  // false.
  dialogos->expectQuestion(QStringLiteral("Deseja Imprimir NFCe?")).answer(ui::No);
  dialogos->expectMessage(QStringLiteral("Atenção"), u("Código erro NFCe: 539\r\nRejeicao: duplicidade de NF-e"));
  f.btnEmitirNFCEClick();
  EXPECT_EQ(clientes, 0);
  ASSERT_EQ(pedidos.size(), 1);
  EXPECT_FALSE(pedidos[0].imprimirNota);
  EXPECT_EQ(pedidos[0].id_empresa, 1);
  // A refused document leaves the sale non-fiscal, in the list, with its customer.
  EXPECT_EQ(linhas(*f.qrVendas), (QList<int>{9008, 9009}));
  EXPECT_EQ(conn().exec(QStringLiteral("select cli_001 from venda where ven_001 = 9008"))->value(0, 0).toInt(), 77);
  DefinirAutorizadorNFCe(autorizador);
  SubstituirFormulario(QStringLiteral("TfrmPDVCliente"), cliente);
}

}  // namespace
