/*
 * Gives the cash-session tests a known starting point and puts the process back afterwards. Setup
 * clears the sales and cash tables, creates the users, signs one in, and points the program's
 * global hooks (form registry, two clocks, main printer) at members of the fixture. Tests then
 * change those members or the company's switches, run the code, and read the result from the
 * database, the captured print or the log files. Because the hooks refer to the fixture, they must
 * be released before it is destroyed.
 */
#pragma once
// Fixtures of the cash-session tests: users, the forms of the cash register,
// a capture printer on the cashier's printer section, and a session that holds
// every kind of sale, channel and movement.
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "admin/sessao_apoio.h"
#include "finance/RegistroFormularios.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/devices/PosPrinter.h"
#include "platform/ini/IniFile.h"
#include "printing/MenuImpressao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "TestDatabase.h"

namespace caixatest {

// Users 10 ANA (cash access, may correct closings) and 11 BETO (cash access),
// 12 CAIO (no cash access); ANA signed in on company 1; the finance forms
// registered; "now" fixed on both clocks; the CAIXA printer captured. The
// database lives for the whole suite: each test starts from no sessions, no
// sales and the company's cash switches off (per-user mode).
class CaixaTest : public kvtest::DbTest {
 protected:
  // The base class goes first because the statements below need its connection. The rest puts
  // known values into tables and process-wide hooks, which would otherwise carry over from one
  // test to the next.
  void SetUp() override {
    DbTest::SetUp();
    // Widgets cannot be created without a QApplication, so it has to exist before a form is
    // opened.
    sessaotest::garantirQApplication();
    DefinirRegistroFormularios(RegistrarFormulariosFinanceiro);
    // Empties the menu's actions and hooks at the start as well as at the end, so a test does not
    // depend on who ran before it in this process.
    setAcoesMenuSessao({});
    frmmenu().restaurarGanchos();
    // Users from 10 up are deleted so the same numbers can be inserted again for each test; lower
    // ones stay. Payment methods, customers and materials are not touched here: sessaoCompleta
    // replaces those it needs.
    conn().execScript(QStringLiteral(
        "delete from usuarios where usu_001 >= 10; delete from caixa; delete from caixaitem; delete from vendaitem; "
        "delete from venda; delete from encerravenda; delete from encerravendaitem; delete from log_estorno_fechamento; "
        "delete from venda_pag_antecipado;"
        "update empresas set b_pdv_coletivo = false, b_permite_fechamento_caixa_venda_aberta = false, "
        "  b_permite_fechamento_caixa_outro_usuario = false, b_permite_fechamento_caixa_venda_pag_antecipado = false, "
        "  b_buscar_valores_fechamento_caixa = false;"));
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("ANA"), QStringLiteral("x"),
                             {QStringLiteral("b_acesso_caixa = true"), QStringLiteral("b_estornar_fechamento = true")});
    sessaotest::criarUsuario(conn(), 11, QStringLiteral("BETO"), QStringLiteral("x"), {QStringLiteral("b_acesso_caixa = true")});
    sessaotest::criarUsuario(conn(), 12, QStringLiteral("CAIO"), QStringLiteral("x"), {QStringLiteral("b_acesso_caixa = false")});
    // Signs in after the users exist, so Projeto names a user that is also in the table.
    entrar(10, QStringLiteral("ANA"));
    Projeto.sEmp = QStringLiteral("RESTAURANTE MODELO LTDA");
    // The lambda reads agora at every call, so a test moves the time simply by assigning to that
    // member.
    app::setClock([this] { return agora; });
    // The server's clock is a separate member, 65 seconds ahead of the local one, so a stored
    // 18:31:05 shows that the time came from the server and 18:30:00 that it came from this
    // machine.
    setRelogioServidor([this](db::Connection&) { return agoraServidor; });
    // The factory keeps its own share of the capture, and every port it makes writes into that
    // same object. A test that prints several times finds it all in captura.
    impressora.setFabricaPorta([c = captura](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    // Hands out a plain pointer to a member, which is why TearDown sets it back to null.
    DefinirPosPrinterPrincipal(&impressora);
    // The CAIXA section names a model and a device, so code that looks up the cashier's printer
    // finds one configured. The device path is just a name here, as the port made for it is the
    // capturing one.
    ini::IniFile f(ArquivoImpressoras());
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 0);
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("/dev/usb/lp0"));
  }
  // Undoes the process-wide settings of SetUp. Both clock lambdas hold this and the main printer
  // is a member, so leaving them set would give later code pointers to a destroyed fixture. The
  // base class comes last.
  void TearDown() override {
    DefinirPosPrinterPrincipal(nullptr);
    setRelogioServidor({});
    app::setClock({});
    setAcoesMenuSessao({});
    frmmenu().restaurarGanchos();
    DefinirRegistroFormularios({});
    DbTest::TearDown();
  }

  // Signs a user in by setting Projeto directly, with no login form or password check. The session
  // number and the cashier's name are cleared too, so after a change from ANA to BETO the new user
  // does not inherit ANA's open session.
  static void entrar(int usuario, const QString& nome) {
    Projeto.iUsuario = usuario;
    Projeto.sUsuario = nome;
    Projeto.iIDCaixa = 0;
    Projeto.sUsuarioCaixa.clear();
  }
  // Switches company 1 between one shared session and one per user. SetUp has set it to false, so
  // only tests of the shared mode need to call this.
  void modoColetivo(bool coletivo) {
    conn().exec(QStringLiteral("update empresas set b_pdv_coletivo = $1 where emp_001 = 1"), {QVariant(coletivo)});
  }
  // A column name cannot be a bound parameter, so it is placed in the text through %1 while the
  // value is bound as $1. The column must be a boolean one of empresas.
  void chaveEmpresa(const QString& coluna, bool valor) {
    conn().exec(QStringLiteral("update empresas set %1 = $1 where emp_001 = 1").arg(coluna), {QVariant(valor)});
  }
  // Returns the first cell of the first row; a query without rows gives an invalid QVariant, not
  // an error.
  QVariant valor(const QString& sql) {
    auto r = conn().exec(sql);
    return r->rows() ? r->value(0, 0) : QVariant();
  }
  // Cells are joined by bars and rows by line breaks, with nothing after the last row. The order
  // is the query's own, so a comparison of several rows needs an "order by". No rows at all gives
  // an empty string.
  QString linhas(const QString& sql) {
    auto r = conn().exec(sql);
    QStringList l;
    for (int i = 0; i < r->rows(); ++i) {
      QStringList c;
      for (int k = 0; k < r->columns(); ++k) c << r->value(i, k).toString();
      l << c.join(QLatin1Char('|'));
    }
    return l.join(QLatin1Char('\n'));
  }
  // The text of the day's log.
  QString logDoDia() const {
    // Collects every file under the Logs folder, at any depth and whatever its date, into one
    // string. It suits a search for a piece of text, not a comparison of the whole.
    QString texto;
    QDir raiz(app::programDir() + QStringLiteral("/Logs"));
    const QStringList arquivos = [&] {
      QStringList r;
      // A lambda cannot call itself by name while its type is still being deduced, so the
      // recursion goes through a std::function captured by reference.
      std::function<void(const QString&)> andar = [&](const QString& p) {
        QDir d(p);
        for (const QString& f : d.entryList(QDir::Files)) r << d.filePath(f);
        // Without NoDotAndDotDot the walk would enter "." and ".." and never end.
        for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) andar(d.filePath(s));
      };
      andar(raiz.path());
      return r;
    }();
    for (const QString& a : arquivos) {
      QFile f(a);
      // A file that cannot be opened adds nothing and raises no failure. Bytes are decoded as
      // Latin-1, one character each.
      if (f.open(QIODevice::ReadOnly)) texto += QString::fromLatin1(f.readAll());
    }
    return texto;
  }

  // A session (company 1, opened by ANA at 08:00 of 18/12/2026 with 100.00)
  // holding every sale type and channel, a cancelled sale, a table sale begun
  // in the previous session, an open table, supplies, withdrawals, other
  // credits and debits, receivable payments and every payment code; and the
  // same session number in company 2, whose rows must stay out of company 1's
  // figures.
  void sessaoCompleta(int id = 7) {
    // The marker stands for id throughout, so with 7 the previous session is "7 - 1". Finished
    // sales opened in session 7 add up to 305; its sale receipts give 340, because sale 111 (35)
    // began in session 6 but was paid here, and the cancelled sale's 70 goes in and out again.
    // Receivables are 40 + 15 + 12 + 9 + 6 = 82 in five rows, as the session row states. Method 1
    // nets 165, or 265 with the opening 100. Changing one amount means checking the rows that
    // repeat it.
    conn().execScript(QStringLiteral(
        "delete from formapgto where for_001 > 4 or emp_001 <> 1; delete from suprimento; delete from sangria; "
        "delete from materiais; delete from categoria; delete from clientes where cli_001 = 50; delete from devolucaoitem;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, sit_001) values "
        "  (5, 1, 'CHEQUE', 2, false, 4), (6, 1, 'PRAZO', 5, true, 4), (7, 1, 'OUTROS', 10, false, 4), "
        "  (8, 1, 'TRANSFERENCIA', 11, false, 4), (9, 1, 'ONLINE', 12, false, 4), (10, 1, 'CORTESIA', 19, false, 4), "
        "  (11, 1, 'DEBITO ELO', 4, false, 4), (12, 1, 'VALE REFEICAO', 10, false, 4), (13, 1, 'ANTIGA', 1, false, 3), "
        "  (1, 2, 'DINHEIRO', 1, false, 4);"
        "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
        "                   terminal, total_recebimento_fiado, qtde_recebimento_fiado, observacao) values "
        "  (%1 - 1, 1, '2026-12-17 08:00', '08:00', 0, 11, 1, 'CAIXA-2', 0, 0, null), "
        "  (%1, 1, '2026-12-18 08:00', '08:00', 100, 10, 4, 'CAIXA-1', 82, 5, 'Troco conferido'), "
        "  (%1, 2, '2026-12-18 08:00', '08:00', 500, 10, 4, 'FILIAL', 0, 0, null);"
        "insert into categoria (cat_001, emp_001, cat_002, sit_001) values (1, 1, 'PIZZAS', 4), (2, 1, 'BEBIDAS', 4);"
        "insert into materiais (mat_001, emp_001, mat_003, cat_001, mat_012, mat_006, mat_008, sit_001) values "
        "  (1, 1, 'PIZZA CALABRESA', 1, 10, 5, 40, 4), (2, 1, 'REFRIGERANTE', 2, 3, 0, 10, 4);"
        "insert into clientes (cli_001, emp_001, cli_002, cli_007, cep_004, cli_005, cep_003) values "
        "  (50, 1, 'JOAO DA SILVA', '(11) 4444-5555', 'RUA DAS FLORES', '12', 'CENTRO');"
        // ven, emp, type, channel, state, session, total, discount, total discount, fee, covers, customer, fee flag, coupon
        "insert into venda (ven_001, emp_001, ven_024, canal, sit_001, id_caixa_abertura, ven_009, ven_007, desconto_total, "
        "                   ven_008, valor_couvert_f, nro_pessoas, nro_couvert_f, cli_001, b_taxa_entrega, ven_038, ven_025, "
        "                   ven_004, usu_001_1, valor_comissao) values "
        "  (101, 1, 'M', 0, 1, %1, 100, 5, 5, 10, 2, 4, 1, null, null, null, 3, '2026-12-18 12:00', 10, 10), "
        "  (102, 1, 'B', 0, 1, %1, 50, 0, 0, 0, 0, 1, 0, null, null, null, null, '2026-12-18 12:10', 10, 0), "
        "  (103, 1, 'D', 0, 1, %1, 30, 0, 0, 6, 0, 1, 0, 50, true, null, null, '2026-12-18 12:20', 10, 0), "
        "  (104, 1, 'D', 1, 1, %1, 45, null, null, null, null, null, null, 50, false, null, null, '2026-12-18 12:30', 10, null), "
        "  (105, 1, 'D', 2, 1, %1, 25, null, null, null, null, null, null, null, null, null, null, '2026-12-18 12:40', 10, null), "
        "  (106, 1, 'P', 0, 1, %1, 20, null, null, null, null, null, null, null, null, '123456', null, '2026-12-18 13:00', 10, null), "
        "  (107, 1, 'P', 0, 1, %1, 15, null, null, null, null, null, null, 50, null, null, null, '2026-12-18 13:10', 10, null), "
        "  (108, 1, 'C', 0, 1, %1, 12, null, null, null, null, null, null, null, null, null, null, '2026-12-18 13:20', 10, null), "
        "  (109, 1, 'M', 0, 1, %1, 8, null, null, null, null, null, null, null, null, null, null, '2026-12-18 13:30', 10, null), "
        "  (110, 1, 'B', 0, 2, %1, 70, null, 3, 4, null, null, null, null, null, null, null, '2026-12-18 13:40', 10, null), "
        "  (111, 1, 'M', 0, 1, %1 - 1, 35, null, null, null, null, null, null, null, null, null, null, '2026-12-17 22:00', 10, null), "
        "  (112, 1, 'M', 0, 8, %1, 22, null, 2, null, null, null, null, null, null, null, null, '2026-12-18 14:00', 10, null), "
        "  (101, 2, 'B', 0, 1, %1, 999, 50, 50, 100, null, null, null, null, null, null, null, '2026-12-18 12:00', 10, null);"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, desconto, sit_001, gar_001, "
        "                       justificativa_cancelamento) values "
        "  (101, 1, 1, 1, 2, 40, 80, 1.5, 4, 11, null), (101, 1, 2, 2, 2, 10, 20, 0, 4, 11, null), "
        "  (101, 1, 3, 2, 1, 10, 10, 0, 2, 11, 'PEDIDO ERRADO'), (110, 1, 1, 1, 1, 70, 70, 0, 2, null, null), "
        "  (103, 1, 1, 1, 1, 24, 24, 0, 4, null, null), (104, 1, 1, 2, 3, 15, 45, 0, 4, null, null);"
        "insert into encerravenda (enc_001, emp_001, ven_001, sit_001) select ven_001, emp_001, ven_001, "
        "  case when sit_001 = 2 then 2 else 1 end from venda where sit_001 in (1, 2);"
        "insert into encerravendaitem (emp_001, enc_001, ite_001) select emp_001, enc_001, n from encerravenda, "
        "  generate_series(1, 2) n;"
        // item, type, class, amount, method, sale, payment row, receivable
        "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, id_venda, "
        "                       id_encerravenda, item_encerravenda, id_creceber, data, observacao) values "
        "  (%1, 1, 1, 'E', '', 100, 0, null, null, null, null, '2026-12-18 08:00', ''), "
        "  (%1, 1, 2, 'E', 'V', 60, 1, 101, 101, 1, null, '2026-12-18 12:05', null), "
        "  (%1, 1, 3, 'E', 'V', 40, 2, 101, 101, 2, null, '2026-12-18 12:05', null), "
        "  (%1, 1, 4, 'E', 'V', 50, 3, 102, 102, 1, null, '2026-12-18 12:15', null), "
        "  (%1, 1, 5, 'E', 'V', 30, 4, 103, 103, 1, null, '2026-12-18 12:25', null), "
        "  (%1, 1, 6, 'E', 'V', 45, 9, 104, 104, 1, null, '2026-12-18 12:35', null), "
        "  (%1, 1, 7, 'E', 'V', 25, 8, 105, 105, 1, null, '2026-12-18 12:45', null), "
        "  (%1, 1, 8, 'E', 'V', 20, 5, 106, 106, 1, null, '2026-12-18 13:05', null), "
        "  (%1, 1, 9, 'E', 'V', 15, 6, 107, 107, 1, null, '2026-12-18 13:15', null), "
        "  (%1, 1, 10, 'E', 'V', 12, 7, 108, 108, 1, null, '2026-12-18 13:25', null), "
        "  (%1, 1, 11, 'E', 'V', 8, 10, 109, 109, 1, null, '2026-12-18 13:35', null), "
        "  (%1, 1, 12, 'E', 'V', 70, 1, 110, 110, 1, null, '2026-12-18 13:45', null), "
        "  (%1, 1, 13, 'S', 'E', 70, 1, 110, 110, 1, null, '2026-12-18 13:50', 'Estorno do movimento 12'), "
        "  (%1, 1, 14, 'E', 'V', 35, 1, 111, 111, 1, null, '2026-12-18 08:30', null), "
        "  (%1, 1, 15, 'E', 'S', 50, 1, null, null, null, null, '2026-12-18 09:00', 'Troco extra'), "
        "  (%1, 1, 16, 'S', 'R', 30, 1, null, null, null, null, '2026-12-18 15:00', 'Deposito banco'), "
        "  (%1, 1, 17, 'E', 'C', 20, 1, null, null, null, null, '2026-12-18 15:10', 'Devolucao de troco'), "
        "  (%1, 1, 18, 'S', 'D', 10, 1, null, null, null, null, '2026-12-18 15:20', 'Compra de gelo'), "
        "  (%1, 1, 19, 'E', 'C', 40, 1, null, null, null, 1, '2026-12-18 16:00', null), "
        "  (%1, 1, 20, 'E', 'C', 15, 3, null, null, null, 2, '2026-12-18 16:05', null), "
        "  (%1, 1, 21, 'E', 'C', 12, 11, null, null, null, 3, '2026-12-18 16:10', null), "
        "  (%1, 1, 22, 'E', 'C', 9, 6, null, null, null, 4, '2026-12-18 16:15', null), "
        "  (%1, 1, 23, 'E', 'C', 6, 10, null, null, null, 5, '2026-12-18 16:20', null), "
        "  (%1, 2, 1, 'E', 'V', 999, 1, 101, 101, 1, null, '2026-12-18 12:00', null), "
        "  (%1, 2, 2, 'E', 'C', 555, 1, null, null, null, 9, '2026-12-18 12:00', null), "
        "  (%1, 2, 3, 'E', 'S', 77, 1, null, null, null, null, '2026-12-18 12:00', null);"
        "insert into suprimento (valor, motivo, id_usuario, data, id_caixa, id_emp, cancelado) values "
        "  (50, 'Troco extra', 10, '2026-12-18 09:00', %1, 1, false), (99, 'Lancado errado', 10, '2026-12-18 09:05', %1, 1, true), "
        "  (77, 'Filial', 10, '2026-12-18 09:00', %1, 2, false);"
        "insert into sangria (valor, motivo, id_usuario, data, id_caixa, id_emp, cancelado) values "
        "  (30, 'Deposito banco', 10, '2026-12-18 15:00', %1, 1, false), (88, 'Filial', 10, '2026-12-18 15:00', %1, 2, false);"
        "insert into devolucaoitem (id_venda, id_empresa, id_vendaitem, data, quantidade, id_usuario, id_caixa) values "
        "  (101, 1, 2, '2026-12-18 17:00', 1, 11, %1);")
                          .arg(id));
  }

  // The local time, on the same day as the sales of sessaoCompleta and later than all of its
  // movements, so none of them lies in the future.
  QDateTime agora = QDateTime(QDate(2026, 12, 18), QTime(18, 30));
  QDateTime agoraServidor = QDateTime(QDate(2026, 12, 18), QTime(18, 31, 5));
  // Belongs to the fixture, so each test starts with a new printer object and no settings from the
  // one before.
  dev::PosPrinter impressora;
  // Shared between the fixture and the port factory, so the captured output can still be read
  // after the port that wrote it is gone.
  std::shared_ptr<dev::CapturaImpressao> captura = std::make_shared<dev::CapturaImpressao>();
};

}  // namespace caixatest
