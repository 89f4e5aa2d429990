// Closing and correcting a cash session: the grid (prefilled or blind), the
// counted amounts and the stored totals, the session and config.ini cleared,
// each refusal of the constructor, the correction log, and the steps after the
// commit, none of which undoes the closing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include "platform/ui/CampoValor.h"
#include <QFile>

#include "../caixa_apoio.h"
#include "finance/forms/TfrmCaixaAberturaFechamento.h"
#include "finance/forms/TfrmCaixaStatus.h"
#include "PdfTexto.h"
#include "platform/ui/Dialogs.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TelaCaixa.h"
#include "finance/RelatorioFechamentoCaixa.h"
#include "ContaEmailTeste.h"
#include "ServidorTlsLocal.h"
#include "shell/Caixa.h"
#include "shell/Email.h"

#include <atomic>
#include <thread>

namespace {

using Form = TfrmCaixaAberturaFechamento;

// The steps after a closing, recorded instead of sent.
class FechamentoGravado : public Form {
 public:
  using Form::Form;
  QStringList passos;
  QString anexo;
  QStringList email;
  QString textoAnexo;

 protected:
  void EnviarRelatorioCaixaWhats(int idCaixa) override { passos << QStringLiteral("whats %1").arg(idCaixa); }
  void IniciarEnvioEmailFechamento(const QString& remetente, const QString& destino, const QString& assunto,
                                   const QString& mensagem, const QString& arquivo, bool deletaanexo) override {
    passos << QStringLiteral("email");
    email = {remetente, destino, assunto, mensagem, deletaanexo ? QStringLiteral("apagar") : QStringLiteral("manter")};
    anexo = arquivo;
    textoAnexo = kvtest::TextoPdf(arquivo);
  }
};

// The status form's closing reports, recorded (and made to fail when asked).
QStringList* g_relatorios = nullptr;
bool g_falhar = false;
class StatusGravado : public TfrmCaixaStatus {
 public:
  using TfrmCaixaStatus::TfrmCaixaStatus;
  void ImprimeRelatorioDetalhadoCaixa(int id) override {
    *g_relatorios << QStringLiteral("detalhado %1 %2").arg(id).arg(IdCaixaAtual());
    if (g_falhar) throw std::runtime_error("impressora desligada");
  }
  void RelatorioFechamentoWhats(bool pdf) override {
    *g_relatorios << QStringLiteral("resumo %1").arg(pdf ? QStringLiteral("pdf") : QStringLiteral("tela"));
    if (g_falhar) throw std::runtime_error("sem espaço");
    QFile f(app::resolve(QStringLiteral("RelatorioCaixa%1.PDF").arg(IdCaixaAtual())));
    f.open(QIODevice::WriteOnly);
    f.write("%PDF");
  }
};

class CaixaFechamento : public caixatest::CaixaTest {
 protected:
  void SetUp() override {
    CaixaTest::SetUp();
    sessaoCompleta();
    // The open table (112) is not the point here.
    chaveEmpresa(QStringLiteral("b_permite_fechamento_caixa_venda_aberta"), true);
    GravarCaixaUsuario(7);
  }
  template <class F = Form>
  std::unique_ptr<F> criar(const QString& modo = QStringLiteral("F"), int id = 0) {
    return std::make_unique<F>(nullptr, modo, id);
  }
  static std::string grade(Form& f) {
    QStringList r;
    db::MemTable& g = *f.cdsMovimentosForma;
    for (g.First(); !g.Eof(); g.Next())
      r << g.FieldByName(QStringLiteral("id_forma")).AsString() + QLatin1Char(':') +
               g.FieldByName(QStringLiteral("total_forma")).AsString();
    return r.join(QLatin1Char(' ')).toStdString();
  }
  static std::string valores(Form& f) {
    QStringList r;
    for (TCampoValor* e : {f.edValorDinheiro, f.edValorCartao, f.edValorDebito, f.edValorCheque, f.edValorOutros,
                              f.edValorTransferencias, f.edValorOnline, f.edValorFiadoNovo})
      r << QString::number(e->value());
    return r.join(QLatin1Char(' ')).toStdString();
  }
  static void informar(Form& f, int idForma, double valor) {
    db::MemTable& g = *f.cdsMovimentosForma;
    ASSERT_TRUE(g.Locate(QStringLiteral("id_forma"), idForma));
    g.Edit();
    g.FieldByName(QStringLiteral("total_forma")).setAsFloat(valor);
    g.Post();
  }
  std::string informados() {
    return linhas(QStringLiteral(
                      "select valor_informado_dinheiro, valor_informado_cartao, valor_informado_debito, "
                      "valor_informado_cheque, valor_informado_outros, total_informado_transferencias, "
                      "total_informado_online, total_informado_fiado_novo from caixa where id_caixa = 7 and id_empresa = 1"))
        .replace(QLatin1Char('|'), QLatin1Char(' '))
        .toStdString();
  }
  // The end of a closing of session 7 by its user, who may see the closing
  // report: the question (answered without the result).
  void esperarFechado() {
    dialogos.expectQuestion().containing(QStringLiteral("Caixa 7 fechado com sucesso!")).answer(ui::No);
  }
  ScriptedDialogs dialogos;
};

TEST_F(CaixaFechamento, PrefilledGridClosesWithTheComputedAmountsAndClearsTheSession) {
  chaveEmpresa(QStringLiteral("b_buscar_valores_fechamento_caixa"), true);
  auto f = criar();
  EXPECT_EQ(f->Label6->text(), QStringLiteral("FECHAMENTO DE CAIXA"));
  EXPECT_TRUE(f->edValorDinheiro->isHidden());
  EXPECT_FALSE(f->grdMovimentosForma->isHidden());
  EXPECT_EQ(f->size(), QSize(460, 520));
  // One row per method with movements, then every other active method at 0; the inactive one not at all.
  EXPECT_EQ(grade(*f), "1:115 2:40 3:65 4:30 5:20 6:24 7:12 8:25 9:45 10:14 11:12 12:0");
  // Cash, card, debit (two methods), cheque, others (codes 10 and 11), transfers (17), online, store credit;
  // courtesy nowhere.
  EXPECT_EQ(valores(*f), "115 40 77 20 37 30 45 24");
  // Rows are neither added nor removed.
  EXPECT_THROW(f->cdsMovimentosForma->Append(), ui::AbortException);
  EXPECT_THROW(f->cdsMovimentosForma->Delete(), ui::AbortException);
  EXPECT_EQ(f->cdsMovimentosForma->RecordCount(), 12);

  int barra = 0;
  frmmenu().ganchos().AtualizarBarraStatus = [&] { ++barra; };
  esperarFechado();
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(barra, 1);
  EXPECT_EQ(informados(), "115 40 77 20 37 30 45 24");
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao, valor_total, data_fechamento, hora_fechamento, periodo_fechamento, "
                                  "id_usuario_fechamento, integrado, total_dinheiro, total_debito, qtde_vendas "
                                  "from caixa where id_caixa = 7 and id_empresa = 1")),
            QStringLiteral("1|552|2026-12-18T18:31:05.000|18:31:05.000|1|10|false|135|77|13"));
  // Company 2's session of the same number stays open and untouched.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao, total_dinheiro from caixa where id_caixa = 7 and id_empresa = 2")),
            QStringLiteral("4|0"));
  EXPECT_EQ(Projeto.iIDCaixa, 0);
  EXPECT_TRUE(Projeto.sUsuarioCaixa.isEmpty());
  EXPECT_FALSE(ini::IniFile(ArquivoConfig()).SectionExists(QStringLiteral("ANA")));
}

TEST_F(CaixaFechamento, BlindGridStoresExactlyWhatWasTyped) {
  auto f = criar();
  EXPECT_EQ(grade(*f), "1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0 9:0 10:0 11:0 12:0");
  informar(*f, 1, 100.1);
  informar(*f, 3, 20);
  informar(*f, 11, 5.5);    // the second debit method
  informar(*f, 8, 5);       // code 11 counts as others here
  informar(*f, 7, 3);
  informar(*f, 10, 7);      // courtesy is never counted
  informar(*f, 4, 9);
  EXPECT_EQ(valores(*f), "100.1 0 25.5 0 8 9 0 0");
  esperarFechado();
  f->btConfirmarClick();
  EXPECT_EQ(informados(), "100.1 0 25.5 0 8 9 0 0");
}

TEST_F(CaixaFechamento, EachRefusalShowsItsTextAndCreatesNoForm) {
  const QString titulo = frmmenu().TituloAplicacao();
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    QString legenda;
    QString texto;
    ui::Icon icone;
  };
  const std::vector<Caso> casos = {
      {"no session", [&] { ini::IniFile(ArquivoConfig()).EraseSection(QStringLiteral("ANA")); }, QStringLiteral("Atenção"),
       QStringLiteral("Não existe caixa aberto para o usuário ANA!"), ui::Icon::Information},
      {"not the opener",
       [&] {
         entrar(11, QStringLiteral("BETO"));
         GravarCaixaUsuario(7);
       },
       QStringLiteral("Atenção"),
       QStringLiteral("Não é possível fechar o caixa, somente o usuário de abertura tem permissão para fechar!\r\n"
                      "Usuário de abertura: ANA"),
       ui::Icon::Information},
      {"saved sales",
       [&] {
         chaveEmpresa(QStringLiteral("b_permite_fechamento_caixa_venda_aberta"), false);
         conn().exec(QStringLiteral("update venda set sit_001 = 21 where ven_001 in (112, 102) and emp_001 = 1"));
       },
       titulo,
       QStringLiteral("Existem Vendas salvas no sistema, \r\npara fechar o caixa é preciso vender ou cancelar.\r\n\r\n"
                      "MODULO: BALCAO   VALOR R$ 50,00   DATA: 18/12/26 12:10:00\r\n"
                      "MODULO: MESAS   VALOR R$ 22,00   DATA: 18/12/26 14:00:00\r\n"),
       ui::Icon::None},
      {"open sales",
       [&] {
         chaveEmpresa(QStringLiteral("b_permite_fechamento_caixa_venda_aberta"), false);
         conn().execScript(QStringLiteral(
             "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_009, usu_001_1) values "
             "  (120, 1, 'M', 8, 0, 11), (121, 1, 'D', 8, 0, 11), (122, 1, 'B', 8, 30, 11), (123, 1, 'D', 6, 18.5, 11), "
             "  (124, 1, 'C', 8, 9, 11);"));
       },
       QStringLiteral("Atenção"),
       QStringLiteral("Não é possivel fechar este caixa pois existem vendas em aberto :\r\n"
                      "Venda: 112 | Resp.: ANA | Tipo: Mesa | Valor: R$ 22,00 \r\n"
                      "Venda: 123 | Resp.: BETO | Tipo: Delivery | Valor: R$ 18,50 \r\n"
                      "Venda: 124 | Resp.: BETO | Tipo: Comanda | Valor: R$ 9,00 "),
       ui::Icon::Information},
      {"only empty tables",
       [&] {
         chaveEmpresa(QStringLiteral("b_permite_fechamento_caixa_venda_aberta"), false);
         conn().exec(QStringLiteral("update venda set ven_009 = 0 where ven_001 = 112 and emp_001 = 1"));
       },
       QStringLiteral("Atenção"), QStringLiteral("Não é possivel fechar este caixa pois existem vendas em aberto :\r\n"),
       ui::Icon::Information},
      {"prepaid sale",
       [&] {
         conn().exec(QStringLiteral("insert into venda_pag_antecipado (id_venda, id_empresa, valor, id_situacao) values "
                                    "(112, 1, 10, 4), (112, 1, 99, 2)"));
       },
       QStringLiteral("Atenção"),
       QStringLiteral("Não é possivel fechar este caixa pois existem vendas em aberto que já receberam pagamento "
                      "(pagamento parcial):\r\nVenda: 112 | Resp.: ANA | Tipo: Mesa | Valor: R$ 22,00 "),
       ui::Icon::Information},
      {"no cash access", [&] { entrar(12, QStringLiteral("CAIO")); }, QStringLiteral("Atenção"),
       QStringLiteral("Acesso negado para o usuário CAIO!"), ui::Icon::Warning},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (&c != &casos.front()) {
      TearDown();
      SetUp();
    }
    c.preparar();
    dialogos.expectMessage(c.legenda, c.texto);
    EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"), nullptr, {QStringLiteral("F"), 0}),
                 ui::AbortException);
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.shown().back().icon, c.icone);
    EXPECT_EQ(valor(QStringLiteral("select id_situacao from caixa where id_caixa = 7 and id_empresa = 1")).toInt(), 4);
  }
}

TEST_F(CaixaFechamento, OpenSalesDoNotBlockWhileAnotherSessionIsOpen) {
  chaveEmpresa(QStringLiteral("b_permite_fechamento_caixa_venda_aberta"), false);
  conn().exec(QStringLiteral("update venda set sit_001 = 21 where ven_001 = 102 and emp_001 = 1"));
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, id_usuario, id_situacao) values (9, 1, 11, 4)"));
  EXPECT_NO_THROW(criar());
  // ... unless an open sale already received a prepayment.
  conn().exec(QStringLiteral("insert into venda_pag_antecipado (id_venda, id_empresa, valor, id_situacao) values (112, 1, 10, 4)"));
  dialogos.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("(pagamento parcial)"));
  EXPECT_THROW(criar(), ui::AbortException);
  // ... which the company may allow too.
  chaveEmpresa(QStringLiteral("b_permite_fechamento_caixa_venda_pag_antecipado"), true);
  EXPECT_NO_THROW(criar());
}

// The closing of another user's session by a supervisor: the correction of a
// closed session needs no opener test (the caller required b_estornar_fechamento).
TEST_F(CaixaFechamento, CorrectionLogsExactlyTheChangedAmountsInOrder) {
  chaveEmpresa(QStringLiteral("b_buscar_valores_fechamento_caixa"), true);
  esperarFechado();
  criar()->btConfirmarClick();
  ASSERT_EQ(valor(QStringLiteral("select id_situacao from caixa where id_caixa = 7 and id_empresa = 1")).toInt(), 1);

  entrar(11, QStringLiteral("BETO"));
  GravarCaixaUsuario(0);
  agoraServidor = QDateTime(QDate(2026, 12, 19), QTime(9, 0, 0));
  agora = QDateTime(QDate(2026, 12, 19), QTime(9, 0, 0));
  auto r = criar(QStringLiteral("R"), 7);
  EXPECT_EQ(r->vIdCaixa, 7);
  EXPECT_EQ(r->edValorDinheiroAnterior, 115.0);
  EXPECT_EQ(r->edValorDebitoAnterior, 77.0);
  informar(*r, 3, 60);   // debit 60 + 12
  informar(*r, 1, 110);  // cash
  informar(*r, 9, 45);   // online, unchanged
  r->btConfirmarClick();
  EXPECT_EQ(r->Tag, 1);
  EXPECT_EQ(linhas(QStringLiteral("select id_caixa, id_usuario, data_hora, campo, valor_anterior, valor_atual "
                                  "from log_estorno_fechamento order by id")),
            QStringLiteral("7|11|2026-12-19T09:00:00.000|DINHEIRO|115,00|110,00\n"
                           "7|11|2026-12-19T09:00:00.000|DEBITO|77,00|72,00"));
  EXPECT_EQ(informados(), "110 40 72 20 37 30 45 24");
  // The closing is stamped again, by the corrector.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao, data_fechamento, periodo_fechamento, id_usuario_fechamento, "
                                  "total_dinheiro from caixa where id_caixa = 7 and id_empresa = 1")),
            QStringLiteral("1|2026-12-19T09:00:00.000|0|11|135"));
  // A correction that changes nothing logs nothing, and still stamps the closing.
  agoraServidor = QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0));
  auto s = criar(QStringLiteral("R"), 7);
  s->btConfirmarClick();
  EXPECT_EQ(valor(QStringLiteral("select count(*) from log_estorno_fechamento")).toInt(), 2);
  EXPECT_EQ(valor(QStringLiteral("select hora_fechamento from caixa where id_caixa = 7 and id_empresa = 1")).toString(),
            QStringLiteral("10:00:00.000"));
  // A correction leaves the current session and config.ini alone.
  EXPECT_EQ(ini::IniFile(ArquivoConfig()).ReadInteger(QStringLiteral("BETO"), QStringLiteral("CAIXA"), -1), 0);
}

TEST_F(CaixaFechamento, AfterTheCommitTheReportsAndTheEmailRunAndNeverUndoTheClosing) {
  GravarConfiguracaoBoolean(QStringLiteral("CAIXA_IMPRIMIR_FECHAMENTO"), true);
  GravarConfiguracaoBoolean(QStringLiteral("ENVIAR_RELATORIO_CX_WHATS"), true);
  GravarConfiguracaoBoolean(QStringLiteral("CKFECHAMENTOCAIXAEMAIL"), true);
  GravarConfiguracaoTexto(QStringLiteral("EDEMAILFECHAMENTOCAIXA"), QStringLiteral("dono@restaurante.com.br"));
  chaveEmpresa(QStringLiteral("b_buscar_valores_fechamento_caixa"), true);
  Projeto.dCaixaDataAbertura = QDateTime(QDate(2026, 12, 18), QTime(8, 0));

  // The detailed report of the closed session prints on the cashier printer;
  // the summary PDF is written (no owner phone: not sent, so it stays); the
  // e-mail thread sends the session PDF and deletes it; the closing is done.
  {
    kvtest::ServidorSmtpsLocal smtp(kvtest::kRemetenteEmailTeste, kvtest::kSenhaEmailTeste);
    kvtest::GravarContaEmailLocal(smtp);
    conn().execScript(QStringLiteral("delete from EVENTOS_WHATS; "
                                     "update empresas set telefone_proprietario = null where emp_001 = 1;"));
    captura->jobs.clear();
    auto f = criar();
    esperarFechado();
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 1);
    ASSERT_EQ(captura->jobs.size(), 1);
    const QString detalhado = QString::fromLatin1(captura->jobs[0]);
    for (const char* t : {"ID CAIXA:  7", "DATA FECHAMENTO:  18/12/2026  HRS:18:31", "VALORES DE CONFERENCIA"})
      EXPECT_TRUE(detalhado.contains(QString::fromLatin1(t))) << t << "\n" << detalhado.toStdString();
    EXPECT_TRUE(kvtest::TextoPdf(app::resolve(QStringLiteral("RelatorioCaixa7.PDF")))
                    .contains(QStringLiteral("Relatório de Fechamento de Caixa")));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from EVENTOS_WHATS")).toInt(), 0);
    const QDir tmp(app::programDir() + QStringLiteral("/tmp"));
    QDeadlineTimer prazo(20000);
    while ((smtp.mensagens().empty() || !tmp.entryList(QDir::Files).isEmpty()) && !prazo.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const auto m = smtp.mensagens();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].para, (QList<QByteArray>{"dono@restaurante.com.br"}));
    EXPECT_TRUE(m[0].dados.contains("filename=\"Caixa18-12-2026(cod-7).pdf\""));
    EXPECT_TRUE(tmp.entryList(QDir::Files).isEmpty());  // deleted after the send
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QStringList relatorios;
  g_relatorios = &relatorios;
  for (bool falhar : {false, true}) {
    SCOPED_TRACE(falhar ? "failing reports" : "reports");
    TearDown();
    SetUp();
    SubstituirFormulario(QStringLiteral("TfrmCaixaStatus"), [](QWidget* o, const QVariantList& a) -> std::unique_ptr<QDialog> {
      return std::make_unique<StatusGravado>(o, a.value(0).toBool(), a.value(1).toBool());
    });
    chaveEmpresa(QStringLiteral("b_buscar_valores_fechamento_caixa"), true);
    Projeto.dCaixaDataAbertura = QDateTime(QDate(2026, 12, 18), QTime(8, 0));
    GravarConfiguracaoBoolean(QStringLiteral("CAIXA_IMPRIMIR_FECHAMENTO"), true);
    GravarConfiguracaoBoolean(QStringLiteral("ENVIAR_RELATORIO_CX_WHATS"), true);
    GravarConfiguracaoBoolean(QStringLiteral("CKFECHAMENTOCAIXAEMAIL"), true);
    GravarConfiguracaoTexto(QStringLiteral("EDEMAILFECHAMENTOCAIXA"), QStringLiteral("dono@restaurante.com.br"));
    relatorios.clear();
    g_falhar = falhar;
    if (falhar) {
      dialogos.expectMessage(QStringLiteral("Erro"),
                             QStringLiteral("Erro ao imprimir o relatório detalhado do caixa. Detalhes do erro: impressora desligada"));
      dialogos.expectMessage(QStringLiteral("Erro"), QStringLiteral("Erro ao enviar o relatório de fechamento do caixa por "
                                                                    "WhatsApp. Detalhes do erro: sem espaço"));
    }
    auto f = criar<FechamentoGravado>();
    esperarFechado();
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 1);
    EXPECT_EQ(valor(QStringLiteral("select id_situacao from caixa where id_caixa = 7 and id_empresa = 1")).toInt(), 1);
    EXPECT_EQ(Projeto.iIDCaixa, 0);
    // The reports read the closed session.
    EXPECT_EQ(relatorios, (QStringList{QStringLiteral("detalhado 7 7"), QStringLiteral("resumo pdf")}));
    // The summary PDF is sent when it was written; the e-mail carries the session sheet.
    EXPECT_EQ(f->passos, falhar ? QStringList{QStringLiteral("email")}
                                : (QStringList{QStringLiteral("whats 7"), QStringLiteral("email")}));
    EXPECT_EQ(f->email, (QStringList{QStringLiteral("ZandriTech"), QStringLiteral("dono@restaurante.com.br"),
                                     QStringLiteral("Fechamento de caixa"),
                                     QStringLiteral("RESTAURANTE MODELO LTDA - Fechamento de caixa (mensagem automática)"),
                                     QStringLiteral("apagar")}));
    EXPECT_EQ(f->anexo, app::programDir() + QStringLiteral("/tmp/Caixa18-12-2026(cod-7).pdf"));
    for (const char* t : {"RESUMO DE CAIXA", "ID CAIXA", "FECHADO", "SALDO ATUAL", "552,00", "SALDO INFORMADO", "289,00",
                          "DIFERENÇA", "-263,00", "VENDAS MESA", "143,00", "Quantidade de Vendas", "Troco conferido"})
      EXPECT_TRUE(f->textoAnexo.contains(QString::fromUtf8(t))) << t << "\n" << f->textoAnexo.toStdString();
  }
  g_falhar = false;
  g_relatorios = nullptr;
}

// ----------------------------------------------------------------- another terminal on the same session

TEST_F(CaixaFechamento, ASaleClosingStoppedInItsFiscalStepHoldsTheSessionOpen) {
  // A closing of table 112 wrote its first transaction (header, payment row,
  // movement) and died issuing the document.
  conn().execScript(QStringLiteral(
      "insert into encerravenda (enc_001, emp_001, ven_001, sit_001, enc_003) values (900, 1, 112, 1, 22);"
      "insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003) values (1, 900, 1, 22);"
      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda,"
      "  id_encerravenda, item_encerravenda, classificacao) values"
      "  (7, 1, (select coalesce(max(item), 0) + 1 from caixaitem where id_caixa = 7 and id_empresa = 1), 'E', 22, 1, 112, 900, 1, 'V');"));
  const QString antes = linhas(QStringLiteral("select t::text from caixa t where id_caixa = 7 and id_empresa = 1"));
  auto f = criar();
  dialogos.expectMessage(QStringLiteral("Atenção"))
      .containing(QStringLiteral("Existem vendas com o fechamento pendente neste caixa"))
      .containing(QStringLiteral("VENDA 112   VALOR R$ 22,00"));
  EXPECT_THROW(f->btConfirmarClick(), ui::AbortException);
  EXPECT_NE(f->Tag, 1);
  EXPECT_EQ(linhas(QStringLiteral("select t::text from caixa t where id_caixa = 7 and id_empresa = 1")), antes);
  EXPECT_EQ(Projeto.iIDCaixa, 7);

  // Finished (the sale closed), the session closes and counts it.
  conn().execScript(QStringLiteral("update venda set sit_001 = 1 where ven_001 = 112 and emp_001 = 1"));
  esperarFechado();
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao from caixa where id_caixa = 7 and id_empresa = 1")),
            QStringLiteral("1"));
}

TEST_F(CaixaFechamento, ASessionClosedOnAnotherTerminalIsNotClosedAgain) {
  auto f = criar();
  auto outra = database().connect();
  outra->execScript(QStringLiteral("update caixa set id_situacao = 1, valor_total = 1 where id_caixa = 7 and id_empresa = 1"));
  const QString antes = linhas(QStringLiteral("select t::text from caixa t where id_caixa = 7 and id_empresa = 1"));
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O caixa 7 já foi fechado em outro terminal."));
  EXPECT_THROW(f->btConfirmarClick(), ui::AbortException);
  EXPECT_NE(f->Tag, 1);
  EXPECT_EQ(linhas(QStringLiteral("select t::text from caixa t where id_caixa = 7 and id_empresa = 1")), antes);
}

TEST_F(CaixaFechamento, TheClosingWaitsForAPostingInFlightAndCountsIt) {
  auto f = criar();
  // Another terminal is posting a supply of 10 into the session and has not committed yet.
  auto posto = database().connect();
  auto observador = database().connect();
  posto->StartTransaction();
  InserirItemCaixa(*posto, 1, {.idCaixa = 7, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"), .dValor = 10,
                               .sClassificacao = QStringLiteral("S")});
  std::atomic<bool> esperou{false};
  std::thread liberar([&] {
    QDeadlineTimer limite(60000);
    while (!limite.hasExpired()) {
      auto r = observador->exec(QStringLiteral("select count(*) from pg_locks where not granted and pid = $1"),
                                {QVariant(conn().backendPid())});
      if (r->value(0, 0).toInt() > 0) {
        esperou = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    posto->Commit();
  });
  esperarFechado();
  f->btConfirmarClick();
  liberar.join();
  EXPECT_TRUE(esperou.load());
  EXPECT_EQ(f->Tag, 1);
  // 552 without the supply: the closed session's balance and totals count it.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao, valor_total from caixa where id_caixa = 7 and id_empresa = 1")),
            QStringLiteral("1|562"));
  // A terminal still holding the session's id posts nothing into it now.
  EXPECT_THROW(InserirItemCaixa(*posto, 1, {.idCaixa = 7, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"),
                                            .dValor = 10, .sClassificacao = QStringLiteral("S")}),
               CaixaFechadoErro);
}

}  // namespace

namespace {

// The end of a closing: a message that the session closed; whoever holds the
// right to the closing report is offered its result on screen (expected,
// counted and difference per payment kind), anyone else is not, so the count
// stays blind for the cashier.
class CaixaFechamentoResultado : public CaixaFechamento {
 protected:
  void SetUp() override {
    kvtest::TelaDoCaixa();
    CaixaFechamento::SetUp();
  }
};

TEST_F(CaixaFechamentoResultado, TheClosingSaysItClosedAndOffersItsResultToWhoMaySeeTheReport) {
  const QString fechado = QStringLiteral("Caixa 7 fechado com sucesso!");
  const struct {
    bool direito;
    bool aceita;
  } casos[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.direito ? (c.aceita ? "right, accepted" : "right, declined") : "no right");
    conn().execScript(QStringLiteral("update caixa set id_situacao = 4, data_fechamento = null "
                                     "where id_caixa = 7 and id_empresa = 1; "
                                     "update usuarios set b_imprime_caixa = %1 where usu_001 = 10")
                          .arg(c.direito ? QStringLiteral("true") : QStringLiteral("false")));
    GravarCaixaUsuario(7);
    QStringList telas;
    kvtest::ModalScript previa([&](QDialog& d) {
      telas << QString::fromLatin1(d.metaObject()->className());
      d.show();
      kvtest::GuardarTela(d, QStringLiteral("fechamento-caixa-resultado-1366.png"));
      d.hide();
      return 0;
    });
    auto f = criar();
    informar(*f, 1, 100);
    if (c.direito)
      dialogos.expectQuestion(fechado + QStringLiteral("\r\n\r\nDeseja ver o resultado do fechamento (esperado, "
                                                       "informado e diferença por forma de pagamento)?"))
          .answer(c.aceita ? ui::Yes : ui::No);
    else
      dialogos.expectMessage(QStringLiteral("Atenção"), fechado);
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 1);
    EXPECT_EQ(telas, c.aceita ? QStringList{QStringLiteral("TfrmVisualizaRelatorio")} : QStringList{});
  }
}

// The result's rows: the drawer's cash holds the opening amount and the
// supplies less the withdrawals; the expected less the counted is the difference
// of every kind, and the totals add up the rows.
TEST_F(CaixaFechamento, TheResultComparesWhatWasExpectedWithWhatWasCounted) {
  DadosFechamentoCaixa d;
  d.sessao.valorInicial = 50;
  d.sessao.informadoDinheiro = 190;
  d.sessao.informadoCartao = 40;
  d.sessao.informadoDebito = 70;
  d.armazenados.dinheiro = 135;
  d.armazenados.suprimento = 20;
  d.armazenados.retirada = 10;
  d.armazenados.credito = 40;
  d.armazenados.debito = 77;
  const QVector<ResultadoFormaCaixa> r = ResultadoFechamentoCaixa(d);
  ASSERT_EQ(r.size(), 7);
  EXPECT_EQ(r[0].forma, QStringLiteral("Dinheiro"));
  EXPECT_DOUBLE_EQ(r[0].esperado, 195);  // 50 + 135 + 20 - 10
  EXPECT_DOUBLE_EQ(r[0].informado, 190);
  EXPECT_DOUBLE_EQ(r[0].diferenca, -5);
  EXPECT_DOUBLE_EQ(r[1].diferenca, 0);
  EXPECT_DOUBLE_EQ(r[2].esperado, 77);
  EXPECT_DOUBLE_EQ(r[2].diferenca, -7);
  for (const ResultadoFormaCaixa& l : r) EXPECT_DOUBLE_EQ(l.informado - l.esperado, l.diferenca) << l.forma.toStdString();
}

}  // namespace
