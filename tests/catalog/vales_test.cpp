// Staff vouchers: the receipt and report texts, issuing, the list's filters and
// total, settling and deleting, and printing on the cash printer (a capture port).
#include <gtest/gtest.h>

#include "catalog/Vales.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/devices/PosPrinter.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Line end of the printed texts, used to build the expected receipt and to cut the report into
// lines.
const QString CRLF = QStringLiteral("\r\n");

QString texto(const QString& sql) {
  QString t;
  BuscarTexto(t, sql);
  return t;
}

// The same text centred in 48 columns.
QString c48(const QString& s) {
  // An odd remainder goes to the right: three characters leave 45 columns, 22 before and 23 after.
  // The result has 48 columns, provided that the text is no longer than that.
  const int esquerda = (48 - s.size()) / 2;
  return QString(esquerda, QLatin1Char(' ')) + s + QString(48 - s.size() - esquerda, QLatin1Char(' '));
}

// The company name contains "<N>", which the printer would take for a tag, so the receipt must
// break it with the separator character. The 59 seconds of the print time are dropped, not
// rounded: 18:05:59 prints as 18:05.
TEST(ValeTextos, ReceiptLayout) {
  const CabecalhoVale cab{.empresa = QStringLiteral("RESTAURANTE <N>KESTROVA"),
                          .operador = QStringLiteral("ANA"),
                          .impressao = QDateTime(QDate(2026, 3, 9), QTime(18, 5, 59))};
  const QString recibo =
      MontarReciboVale(cab, {.valor = 12.5, .data = QDate(2026, 3, 8), .funcionario = QStringLiteral("JOSE SILVA")});
  // Centred first and separated afterwards: the name counts as 23 columns, 12 blanks before and 13
  // after, and the separator added later takes no column in the layout.
  const QString esperado =
      QStringLiteral("</zera></ae>") + c48(QStringLiteral("RESTAURANTE <N>KESTROVA")).replace(
                                           QStringLiteral("<N"), QStringLiteral("<") + QChar(dev::SEPARADOR_TAG_POS) +
                                                                     QStringLiteral("N")) +
      CRLF + c48(QStringLiteral("Impressão: 09/03/2026 18:05 Operador: ANA")) + CRLF + QStringLiteral("</linha_simples>") +
      CRLF + c48(QStringLiteral("COMPROVANTE VALE")) + CRLF + QStringLiteral("</linha_simples>") + CRLF +
      QStringLiteral("VALOR R$: 12,50   DATA: 08/03/2026") + CRLF + CRLF + CRLF +
      c48(QStringLiteral("___________________________")) + CRLF + c48(QStringLiteral("JOSE SILVA")) + CRLF +
      QStringLiteral("</linha_simples>") + CRLF + QStringLiteral("</corte>");
  EXPECT_EQ(recibo, esperado);
}

// The second voucher overflows its columns: the id 12345678 keeps five digits, and the name keeps
// 15 characters. EXCLUIDO fills its eight exactly, so it runs straight into the name.
TEST(ValeTextos, ReportLinesAndTotal) {
  const CabecalhoVale cab{.empresa = QStringLiteral("LOJA"), .operador = QStringLiteral("ANA"),
                          .impressao = QDateTime(QDate(2026, 3, 9), QTime(8, 0))};
  const QString relatorio = MontarRelatorioVales(
      cab, {{.id = 7, .valor = 1234.5, .data = QDateTime(QDate(2026, 3, 1), QTime(9, 0)), .status = QStringLiteral("PAGO"),
             .usuario = QStringLiteral("MARIA")},
            {.id = 12345678, .valor = 0.25, .data = QDateTime(QDate(2026, 3, 2), QTime(23, 59)),
             .status = QStringLiteral("EXCLUIDO"), .usuario = QStringLiteral("JOAO DA SILVA SAURO")}});
  const QStringList linhas = relatorio.split(CRLF);
  // Stops the test if the count differs, since the lines below are read by fixed index.
  ASSERT_EQ(linhas.size(), 12);
  EXPECT_EQ(linhas[0], QStringLiteral("</zera></ae>") + c48(QStringLiteral("LOJA")));
  EXPECT_EQ(linhas[1], c48(QStringLiteral("Impressão: 09/03/2026 08:00 Operador: ANA")));
  EXPECT_EQ(linhas[3], c48(QStringLiteral("RELATORIO DE VALES")));
  EXPECT_EQ(linhas[5], QStringLiteral("ID    VALOR    DATA     STATUS           USUARIO"));
  EXPECT_EQ(linhas[7], QStringLiteral("7     1234,50 01/03/26     PAGO          MARIA"));
  EXPECT_EQ(linhas[8], QStringLiteral("12345    0,25 02/03/26 EXCLUIDOJOAO DA SILVA S"));  // each column cut to its width
  // 1234.5 + 0.25 = 1234.75, written with a decimal comma and no thousands separator.
  EXPECT_EQ(linhas[10], QStringLiteral("TOTAL GERAL:    ") + QString(22, QLatin1Char(' ')) + QStringLiteral("R$ 1234,75"));
  EXPECT_EQ(linhas[11], QStringLiteral("</corte>"));
}

// Fixture that joins database, clock and cash printer. Print jobs go to a capture port, so a test
// can read what was printed or make the printer refuse. The printer, the status notice and the
// clock are set for the whole process and must be released in TearDown.
class ValeTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // Each opened port gets the same shared capture object, so jobs from several openings gather
    // in cap, and the copy held by the lambda keeps it alive as long as the printer can open
    // ports.
    p.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    DefinirPosPrinterPrincipal(&p);
    DefinirAvisoBarraStatus([this](const QString& t) { status << t; });
    // The printer named CAIXA must be configured before anything prints. The device path is not
    // opened, since the factory above supplies the port.
    ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 0);
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("/dev/usb/lp0"));
    // A fixed time makes results exact: the list opens on 09/03/2026, and a new voucher is stored
    // at 18:30:15.
    app::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(18, 30, 15)); });
    Projeto.sUsuario = QStringLiteral("ANA");
    // The employee flag is cleared for the existing users, so that of the four inserted just ZECA
    // and BETO qualify: 42 is inactive and 43 is no employee.
    ExecutaSQLTexto(QStringLiteral(
        "delete from vales; delete from usuarios where usu_001 between 40 and 43;"
        " update usuarios set b_funcionario = false;"
        "insert into usuarios (usu_001, usu_002, usu_003, sit_001, b_funcionario) values"
        " (40, 'ZECA', 'zeca', 4, true), (41, 'BETO', 'beto', 4, true), (42, 'INATIVO', 'inativo', 3, true),"
        " (43, 'GARCOM', 'garcom', 4, false);"));
  }
  void TearDown() override {
    // The notice captures this fixture and the printer pointer refers to its member, so both are
    // withdrawn before the fixture is destroyed; an empty function takes the fixed time away.
    app::setClock({});
    DefinirAvisoBarraStatus(nullptr);
    DefinirPosPrinterPrincipal(nullptr);
    DbTest::TearDown();
  }
  // findText gives -1 for a text that is not there, so an empty name clears the selection. The
  // filter and refusal cases use "" in this way for no employee.
  static void escolher(QComboBox& combo, const QString& nome) { combo.setCurrentIndex(combo.findText(nome)); }
  // The printed jobs as text (the CAIXA printer is a text printer).
  QStringList impressos() const {
    QStringList l;
    for (const QByteArray& j : cap->jobs) l << QString::fromLatin1(j);
    return l;
  }
  // Vouchers: id, user, amount, date and time, status.
  static void vales(const QString& linhas) {
    ExecutaSQLTexto(QStringLiteral("insert into vales (id, id_usuario, valor, data, obs, status) values ") + linhas);
  }
  // Lists the ids in the order shown and returns to the first row, so a field read right
  // afterwards belongs to the first id.
  static QString ids(TfrmVales& f) {
    QStringList l;
    for (f.qrVales->First(); !f.qrVales->Eof(); f.qrVales->Next())
      l << f.qrVales->FieldByName(QStringLiteral("id")).AsString();
    f.qrVales->First();
    return l.join(QLatin1Char(','));
  }
  ScriptedDialogs semDialogos;  // an unexpected dialog fails the test
  dev::PosPrinter p;
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
  QStringList status;
};

TEST_F(ValeTest, IssuingRefusesAMissingEmployeeOrAmountThenSavesAndPrints) {
  TfrmValeInserir f(nullptr);
  QStringList nomes;
  for (int i = 0; i < f.cbUsuario->count(); ++i) nomes << f.cbUsuario->itemText(i);
  EXPECT_EQ(nomes, (QStringList{QStringLiteral("BETO"), QStringLiteral("ZECA")}));  // active employees, by name
  struct Caso {
    const char* usuario;
    const char* valor;
    const char* mensagem;
  } casos[] = {{"", "10", "Usuário obrigatório, verifique..."},
               {"ZECA", "0,00", "Valor tem que ser maior que zero, verifique..."},
               {"ZECA", "abc", "Valor tem que ser maior que zero, verifique..."}};
  // The same form goes through the three refusals and stays open each time; nothing may be stored
  // or printed until the valid attempt below.
  for (const Caso& c : casos) {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    escolher(*f.cbUsuario, QString::fromUtf8(c.usuario));
    f.edValor->setText(QString::fromUtf8(c.valor));
    f.btConfirmarClick();
    EXPECT_FALSE(f.Fechado()) << c.mensagem;
  }
  EXPECT_EQ(texto(QStringLiteral("select count(*) from vales")), QStringLiteral("0"));
  EXPECT_TRUE(cap->jobs.isEmpty());

  escolher(*f.cbUsuario, QStringLiteral("ZECA"));
  f.edValor->setText(QStringLiteral("12,50"));
  f.edMotivo->setText(QStringLiteral("ADIANTAMENTO"));
  f.btConfirmarClick();  // no dialog
  EXPECT_TRUE(f.Fechado());
  // The stored time is the fixed clock's, the typed comma became a decimal point, and a new
  // voucher starts with status 1.
  EXPECT_EQ(texto(QStringLiteral("select id_usuario || '/' || valor || '/' || to_char(data, 'YYYY-MM-DD HH24:MI:SS') || '/'"
                                 " || obs || '/' || status from vales")),
            QStringLiteral("40/12.5/2026-03-09 18:30:15/ADIANTAMENTO/1"));
  ASSERT_EQ(cap->jobs.size(), 1);
  const QString recibo = impressos()[0];
  for (const QString& parte : {QStringLiteral("RESTAURANTE KESTROVA"), QStringLiteral("Operador: ANA"),
                               QStringLiteral("COMPROVANTE VALE"), QStringLiteral("VALOR R$: 12,50   DATA: 09/03/2026"),
                               QStringLiteral("ZECA")})
    EXPECT_TRUE(recibo.contains(parte)) << parte.toStdString() << "\n" << recibo.toStdString();
  // The printer is released after the job and not held open between prints.
  EXPECT_FALSE(p.Ativo());
}

// Saving comes before printing, and a refused print does not undo it: the form closes and BETO's
// voucher is in the table. The voucher inserted first gives the list a row for its own two
// buttons.
TEST_F(ValeTest, AVoucherIsKeptWhenThePrinterRefusesAndNoSuccessIsShown) {
  cap->recusar = true;
  vales(QStringLiteral("(1, 40, 5, '2026-03-09 10:00', '', 1)"));
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi possível imprimir na impressora CAIXA, verifique a impressora!"));
    TfrmValeInserir f(nullptr);
    escolher(*f.cbUsuario, QStringLiteral("BETO"));
    f.edValor->setText(QStringLiteral("7"));
    f.btConfirmarClick();
    EXPECT_TRUE(f.Fechado());
  }
  EXPECT_EQ(texto(QStringLiteral("select count(*) from vales where id_usuario = 41 and status = 1")), QStringLiteral("1"));

  TfrmVales lista(nullptr);
  // The receipt and the report are run through pointers to the two click methods, so both are held
  // to the same rule: the error message and no success message.
  for (auto acao : {&TfrmVales::btReciboClick, &TfrmVales::btImprimirClick}) {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi possível imprimir na impressora CAIXA, verifique a impressora!"));
    (lista.*acao)();
    EXPECT_FALSE(d.texts().contains(QStringLiteral("Recibo impresso com sucesso.")));
  }
  EXPECT_TRUE(cap->bytes.isEmpty());
  EXPECT_FALSE(p.Ativo());
  // One notice for each refused print: the issue, the receipt and the report.
  EXPECT_EQ(status.size(), 3);
  EXPECT_TRUE(status.value(0).startsWith(QStringLiteral("Erro Impressora POS: ")));
}

TEST_F(ValeTest, TheListFiltersAndTotals) {
  // The rows sit on the edges of the day: 00:00:00 and 23:59:59.5 of the 9th belong to it, while
  // 23:59:59 of the 8th and midnight of the 10th do not. Row 6 has a status outside 1 to 3.
  vales(QStringLiteral(
      "(1, 40, 12.5, '2026-03-09 00:00:00', 'A', 1), (2, 41, 12.5, '2026-03-09 23:59:59.5', 'B', 3),"
      " (3, 40, 7.25, '2026-03-09 12:00', 'C', 2), (4, 40, 9, '2026-03-08 23:59:59', 'D', 1),"
      " (5, 41, 3, '2026-03-10 00:00:00', 'E', 1), (6, 40, 100, '2026-03-09 13:00', 'F', 9)"));
  TfrmVales f(nullptr);
  EXPECT_EQ(f.dtInicial->date(), QDate(2026, 3, 9));
  EXPECT_EQ(f.dtFinal->date(), QDate(2026, 3, 9));
  EXPECT_EQ(ids(f), QStringLiteral("1,3,2"));  // the whole day, by date; unknown statuses left out
  // 12.50 + 7.25 + 12.50 = 32.25: with no status filter, the deleted voucher 3 counts in the total
  // as well.
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Tota R$: 32,25"));
  EXPECT_EQ(f.qrVales->FieldByName(QStringLiteral("StatusDesc")).AsString(), QStringLiteral("PAGO"));
  EXPECT_EQ(f.qrVales->FieldByName(QStringLiteral("NomeUsuario")).AsString(), QStringLiteral("ZECA"));

  // The filters combine: BETO has one voucher on the day and it is settled, so asking for his PAGO
  // ones gives an empty list and a total of 0,00. The amount may be typed with a comma or a point.
  struct Filtro {
    const char* usuario;
    const char* valor;
    const char* status;
    const char* esperado;
    const char* total;
  } filtros[] = {
      {"ZECA", "", "TODOS", "1,3", "Tota R$: 19,75"},    {"", "12,50", "TODOS", "1,2", "Tota R$: 25,00"},
      {"", "12.5", "BAIXADO", "2", "Tota R$: 12,50"},    {"", "", "EXCLUIDO", "3", "Tota R$: 7,25"},
      {"", "", "PAGO", "1", "Tota R$: 12,50"},           {"BETO", "", "PAGO", "", "Tota R$: 0,00"},
      {"", "12' or 1=1", "TODOS", "1,3,2", "Tota R$: 32,25"},  // not a number: no amount condition
  };
  for (const Filtro& c : filtros) {
    escolher(*f.cbUsuario, QString::fromUtf8(c.usuario));
    f.edValor->setText(QString::fromUtf8(c.valor));
    escolher(*f.cbStatus, QString::fromUtf8(c.status));
    f.btFiltrarClick();
    EXPECT_EQ(ids(f), QString::fromUtf8(c.esperado)) << c.usuario << c.valor << c.status;
    EXPECT_EQ(f.lbTotal->text(), QString::fromUtf8(c.total));
  }
  // Delete in the employee filter clears it.
  escolher(*f.cbUsuario, QStringLiteral("ZECA"));
  int tecla = Qt::Key_Delete;
  f.ControlKeyDown(f.cbUsuario, tecla, Qt::NoModifier);
  EXPECT_EQ(f.cbUsuario->currentIndex(), -1);
  f.edValor->clear();
  escolher(*f.cbStatus, QStringLiteral("TODOS"));
  f.dtInicial->setDate(QDate(2026, 3, 8));
  f.dtFinal->setDate(QDate(2026, 3, 10));
  f.btFiltrarClick();
  // Three days bring in 4 and 5, still in order of time; 6 stays out because of its status,
  // whatever the dates.
  EXPECT_EQ(ids(f), QStringLiteral("4,1,3,2,5"));
}

// Status 1 is PAGO, 2 EXCLUIDO and 3 BAIXADO. One voucher of each is taken through both buttons,
// and the table is read after each change rather than the list.
TEST_F(ValeTest, SettlingAndDeletingFollowTheStatuses) {
  vales(QStringLiteral("(1, 40, 10, '2026-03-09 08:00', '', 1), (2, 40, 20, '2026-03-09 09:00', '', 2),"
                       " (3, 40, 30, '2026-03-09 10:00', '', 3)"));
  TfrmVales f(nullptr);
  auto statusDe = [](int id) { return texto(QStringLiteral("select status from vales where id = %1").arg(id)); };
  // The ASSERT returns from this lambda and not from the test: a missing row is reported, but the
  // calling test goes on.
  auto irPara = [&](int id) { ASSERT_TRUE(f.qrVales->Locate(QStringLiteral("id"), id)); };
  // Settling: a voucher paid out only, after the question; deleted and settled ones ask nothing.
  for (int id : {2, 3}) {
    irPara(id);
    ScriptedDialogs d;
    f.btBaixarClick();
    EXPECT_TRUE(d.shown().empty());
  }
  irPara(1);
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja BAIXAR este vale?")).answer(ui::No);
    f.btBaixarClick();
  }
  EXPECT_EQ(statusDe(1), QStringLiteral("1"));
  // Selects the row again, so that the second attempt does not depend on where the refused one
  // left the list.
  irPara(1);
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja BAIXAR este vale?")).answer(ui::Yes);
    f.btBaixarClick();
  }
  EXPECT_EQ(statusDe(1), QStringLiteral("3"));
  // Deleting: any status.
  for (int id : {1, 3}) {
    irPara(id);
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja excluir este vale?")).answer(ui::Yes);
    f.btExcluirClick();
    EXPECT_EQ(statusDe(id), QStringLiteral("2"));
  }
  // The deleted voucher is still in the list, now with its new description, because the status
  // filter was left as the form opened it.
  irPara(3);
  EXPECT_EQ(f.qrVales->FieldByName(QStringLiteral("StatusDesc")).AsString(), QStringLiteral("EXCLUIDO"));
}

TEST_F(ValeTest, ReceiptAndReportPrintOnTheCashPrinter) {
  vales(QStringLiteral("(1, 40, 10, '2026-03-09 08:00', '', 1), (2, 41, 20.4, '2026-03-09 09:00', '', 3),"
                       " (3, 40, 30, '2026-03-09 10:00', '', 2)"));
  TfrmVales f(nullptr);
  // Selects the second row, so the receipt must come from the current voucher and not from the
  // first one.
  f.qrVales->Locate(QStringLiteral("id"), 2);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Recibo impresso com sucesso."));
    f.btReciboClick();
  }
  ASSERT_EQ(cap->jobs.size(), 1);
  EXPECT_TRUE(impressos()[0].contains(QStringLiteral("VALOR R$: 20,40   DATA: 09/03/2026")));
  EXPECT_TRUE(impressos()[0].contains(QStringLiteral("BETO")));
  {
    // From a lower row: the report still lists and totals every row.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Recibo impresso com sucesso."));
    f.btImprimirClick();
  }
  ASSERT_EQ(cap->jobs.size(), 2);
  const QString relatorio = impressos()[1];
  // Amounts, statuses and names are aligned to the right of their columns; 10 + 20.40 + 30 =
  // 60.40, the deleted voucher included.
  for (const char* linha : {"1       10,00 09/03/26     PAGO           ZECA", "2       20,40 09/03/26  BAIXADO           BETO",
                            "3       30,00 09/03/26 EXCLUIDO           ZECA", "RELATORIO DE VALES", "R$ 60,40"})
    EXPECT_TRUE(relatorio.contains(QString::fromUtf8(linha))) << linha << "\n" << relatorio.toStdString();
  // The list was on its second row; after the report it stands on the first.
  EXPECT_EQ(f.qrVales->RecNo(), 1);
  EXPECT_FALSE(p.Ativo());
}

}  // namespace
