// Opening a cash session: the rows written and config.ini in both cash modes,
// the refusals, the re-check inside the lock, the opening ticket, and two
// terminals opening at once.
#include <gtest/gtest.h>

#include "platform/ui/CampoValor.h"

#include "../caixa_apoio.h"
#include "finance/forms/TfrmCaixaAberturaFechamento.h"
#include "platform/ui/Dialogs.h"
#include "ScriptedDialogs.h"
#include "shell/Utilidades.h"

namespace {

using Form = TfrmCaixaAberturaFechamento;

class CaixaAbertura : public caixatest::CaixaTest {
 protected:
  std::unique_ptr<Form> criar(const QString& modo = QStringLiteral("A"), int id = 0) {
    auto f = CriarFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"), nullptr, {modo, id});
    return std::unique_ptr<Form>(dynamic_cast<Form*>(f.release()));
  }
  ScriptedDialogs dialogos;
};

TEST_F(CaixaAbertura, OpeningWritesTheSessionItsFirstMovementAndConfigIni) {
  for (bool coletivo : {false, true}) {
    SCOPED_TRACE(coletivo ? "shared" : "per user");
    conn().execScript(QStringLiteral("delete from caixa; delete from caixaitem;"));
    ini::IniFile(ArquivoConfig()).EraseSection(QStringLiteral("ANA"));
    entrar(10, QStringLiteral("ANA"));
    modoColetivo(coletivo);
    int barra = 0;
    frmmenu().ganchos().AtualizarBarraStatus = [&] { ++barra; };

    auto f = criar();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Abertura e Fechamento de Caixa"));
    EXPECT_EQ(f->Label6->text(), QStringLiteral("ABERTURA DE CAIXA"));
    EXPECT_EQ(f->lbUsuarioData->text(), QStringLiteral("USUÁRIO: ANA - DATA: 18/12/2026 18:30"));
    EXPECT_FALSE(f->edValorDinheiro->isHidden());
    EXPECT_TRUE(f->grdMovimentosForma->isHidden());
    EXPECT_TRUE(f->btSangria->isHidden());
    EXPECT_EQ(f->size(), QSize(500, 300));
    f->edValorDinheiro->setValue(150.5);
    f->btConfirmarClick();

    EXPECT_EQ(f->Tag, 1);
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(barra, 1);
    EXPECT_EQ(linhas(QStringLiteral(
                  "select id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
                  "periodo_abertura, terminal, turno, integrado from caixa")),
              QStringLiteral("1|1|2026-12-18T18:31:05.000|18:31:05.000|150.5|10|4|1|%1|1|false").arg(NomeComputador()));
    EXPECT_EQ(linhas(QStringLiteral("select id_caixa, item, tipo_movimento, valor, data, hora, observacao, "
                                    "coalesce(classificacao, '') from caixaitem")),
              QStringLiteral("1|1|E|150.5|2026-12-18T18:31:05.000|18:31:05.000||"));
    EXPECT_EQ(Projeto.iIDCaixa, 1);
    EXPECT_EQ(Projeto.sUsuarioCaixa, QStringLiteral("ANA"));
    EXPECT_EQ(ini::IniFile(ArquivoConfig()).ReadInteger(QStringLiteral("ANA"), QStringLiteral("CAIXA"), 0), 1);
  }
}

TEST_F(CaixaAbertura, ASecondOpeningIsRefused) {
  const QString jaAberto = QStringLiteral("O caixa já encontra-se aberto para este usuário, verifique...");
  // Per user: the session remembered on this computer, then one opened on another.
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, id_usuario, id_situacao, terminal) "
                             "values (1, 1, '2026-12-18 08:00', 10, 4, 'BALCAO-2')"));
  GravarCaixaUsuario(1);
  dialogos.expectMessage(QStringLiteral("Atenção"), jaAberto);
  EXPECT_THROW(criar(), ui::AbortException);
  ini::IniFile(ArquivoConfig()).EraseSection(QStringLiteral("ANA"));
  Projeto.iIDCaixa = 0;
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O usuário já possui um caixa aberto no terminal BALCAO-2 !"));
  EXPECT_THROW(criar(), ui::AbortException);
  // Shared: any open session is the session.
  conn().exec(QStringLiteral("update caixa set id_usuario = 11"));
  modoColetivo(true);
  dialogos.expectMessage(QStringLiteral("Atenção"), jaAberto);
  EXPECT_THROW(criar(), ui::AbortException);
  for (const auto& d : dialogos.shown()) EXPECT_EQ(d.icon, ui::Icon::Information);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from caixa")).toInt(), 1);
}

// Another terminal opens while this form waits for "Confirmar": the check
// inside the lock refuses, and nothing is written.
TEST_F(CaixaAbertura, TheOpeningIsCheckedAgainInsideTheLock) {
  struct Caso {
    bool coletivo;
    int outroUsuario;
    const char* mensagem;
  } casos[] = {{false, 10, "O usuário já possui um caixa aberto no terminal OUTRO !"},
               {true, 11, "O caixa já encontra-se aberto para este usuário, verifique..."}};
  for (const Caso& c : casos) {
    conn().execScript(QStringLiteral("delete from caixa; delete from caixaitem;"));
    entrar(10, QStringLiteral("ANA"));
    modoColetivo(c.coletivo);
    auto f = criar();
    conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, id_usuario, id_situacao, terminal) "
                               "values (1, 1, $1, 4, 'OUTRO')"),
                {QVariant(c.outroUsuario)});
    dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from caixa")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from caixaitem")).toInt(), 0);
    EXPECT_EQ(Projeto.iIDCaixa, 0);
    EXPECT_TRUE(captura->jobs.isEmpty());
  }
}

TEST_F(CaixaAbertura, EscCancelsAndEnterInTheAmountConfirms) {
  auto f = criar();
  f->FormShow();
  int tecla = Qt::Key_Escape;
  f->FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(tecla, 0);
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from caixa")).toInt(), 0);

  auto g = criar();
  g->FormShow();
  g->edValorDinheiro->setValue(10);
  tecla = Qt::Key_Return;
  g->FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(g->Tag, 1);
  EXPECT_EQ(valor(QStringLiteral("select valor_inicial from caixa")).toDouble(), 10.0);
}

TEST_F(CaixaAbertura, PeriodAndShift) {
  struct Hora {
    QTime hora;
    int periodo;
  } horas[] = {{QTime(5, 59), 2}, {QTime(6, 0), 0}, {QTime(11, 59), 0}, {QTime(12, 0), 2}, {QTime(12, 59), 2},
               {QTime(13, 0), 1}, {QTime(18, 59), 1}, {QTime(19, 0), 2}, {QTime(0, 0), 2}};
  for (const Hora& h : horas) EXPECT_EQ(Form::PeriodoDoHorario(h.hora), h.periodo) << h.hora.toString().toStdString();

  // Shared register: each session opened the same day is the next shift; per user always 1.
  modoColetivo(true);
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, id_usuario, id_situacao, turno) values "
                             "(1, 1, '2026-12-18 07:00', 11, 1, 1), (2, 1, '2026-12-17 07:00', 11, 1, 5)"));
  QString recusa;
  const Form::Abertura a{.idEmpresa = 1, .idUsuario = 10, .coletivo = true, .valorInicial = 0, .periodo = 0, .terminal = "T"};
  const int id = Form::GravarAbertura(conn(), a, recusa);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(valor(QStringLiteral("select turno from caixa where id_caixa = 3")).toInt(), 2);
  conn().exec(QStringLiteral("update caixa set id_situacao = 1"));
  Form::Abertura b = a;
  b.coletivo = false;
  EXPECT_EQ(Form::GravarAbertura(conn(), b, recusa), 4);
  EXPECT_EQ(valor(QStringLiteral("select turno from caixa where id_caixa = 4")).toInt(), 1);
}

TEST_F(CaixaAbertura, OpeningTicketInBothLayouts) {
  const QDateTime quando(QDate(2026, 12, 18), QTime(18, 30));
  // The wide layout spans the printer's columns.
  const QString largo = QStringLiteral(
      "</zera>               ABERTURA DE CAIXA                \r\n"
      "------------------------------------------------\r\n"
      "DATA/HORA ABERTURA: 18/12/2026 18:30\r\n"
      "USUARIO ABERTURA:   ANA\r\n"
      "USUARIO FECHAMENTO: \r\n"
      "TERMINAL:           CAIXA-1\r\n"
      "------------------------------------------------\r\n"
      "                VALOR INFORMADO                 \r\n"
      "------------------------------------------------\r\n"
      "DINHEIRO:             150,50\r\n"
      "</corte>");
  const QString largo56 = QStringLiteral(
      "</zera>                   ABERTURA DE CAIXA                    \r\n"
      "--------------------------------------------------------\r\n"
      "DATA/HORA ABERTURA: 18/12/2026 18:30\r\n"
      "USUARIO ABERTURA:   ANA\r\n"
      "USUARIO FECHAMENTO: \r\n"
      "TERMINAL:           CAIXA-1\r\n"
      "--------------------------------------------------------\r\n"
      "                    VALOR INFORMADO                     \r\n"
      "--------------------------------------------------------\r\n"
      "DINHEIRO:             150,50\r\n"
      "</corte>");
  const QString estreito = QStringLiteral(
      "</zera>ABERTURA DE CAIXA               \r\n"
      "--------------------------------\r\n"
      "ABERTURA: 18/12/2026 18:30\r\n"
      "USUARIO ABERTURA:   ANA\r\n"
      "USUARIO FECHAMENTO: \r\n"
      "TERMINAL:           CAIXA-1\r\n"
      "--------------------------------\r\n"
      "        VALOR INFORMADO         \r\n"
      "--------------------------------\r\n"
      "DINHEIRO: 150,50\r\n"
      "</corte>");
  Form::ValoresTicket v;
  v.dinheiro = 150.5;
  struct Caso {
    int colunas;
    const QString& texto;
  } casos[] = {{48, largo}, {56, largo56}, {32, estreito}, {42, estreito}};
  for (const Caso& c : casos)
    EXPECT_EQ(Form::MontarTicketAbertura(c.colunas, quando, QStringLiteral("ANA"), QString(), QStringLiteral("CAIXA-1"), v),
              c.texto)
        << c.colunas;
  // Nothing under "VALOR INFORMADO" for an opening without money.
  EXPECT_TRUE(Form::MontarTicketAbertura(48, quando, QStringLiteral("ANA"), QString(), QStringLiteral("CAIXA-1"), {})
                  .endsWith(QStringLiteral("                VALOR INFORMADO                 \r\n"
                                           "------------------------------------------------\r\n</corte>")));

  // The opening prints it on the CAIXA printer, in the layout of its columns.
  struct Impresso {
    int colunas;  // 0: no COLUNAS key
    const QString& texto;
  } impressos[] = {{0, largo}, {42, estreito}};
  for (const Impresso& i : impressos) {
    conn().execScript(QStringLiteral("delete from caixa; delete from caixaitem;"));
    entrar(10, QStringLiteral("ANA"));
    ini::IniFile(ArquivoConfig()).EraseSection(QStringLiteral("ANA"));
    ini::IniFile cfg(ArquivoImpressoras());
    if (i.colunas)
      cfg.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("COLUNAS"), i.colunas);
    else
      cfg.DeleteKey(QStringLiteral("CAIXA"), QStringLiteral("COLUNAS"));
    captura->jobs.clear();
    auto f = criar();
    f->edValorDinheiro->setValue(150.5);
    f->btConfirmarClick();
    QString esperado = i.texto;
    esperado.replace(QStringLiteral("CAIXA-1"), NomeComputador());
    ASSERT_EQ(captura->jobs.size(), 1);
    EXPECT_EQ(captura->jobs[0], impressora.TraduzirTexto(esperado));
    EXPECT_FALSE(impressora.Ativo());
  }
  // A printer that cannot be set up skips the ticket; the opening stands.
  conn().execScript(QStringLiteral("delete from caixa; delete from caixaitem;"));
  entrar(10, QStringLiteral("ANA"));
  ini::IniFile(ArquivoConfig()).EraseSection(QStringLiteral("ANA"));
  captura->recusar = true;
  captura->jobs.clear();
  auto f = criar();
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(captura->jobs.isEmpty());
  EXPECT_EQ(valor(QStringLiteral("select count(*) from caixa where id_situacao = 4")).toInt(), 1);
}

// Terminal X is between its insert and its commit when terminal Y opens: Y
// waits for X's lock and takes the next id instead of clashing on it.
TEST_F(CaixaAbertura, TwoConnectionsOpeningAtOnceGetDistinctIds) {
  auto x = database().connect();
  auto y = database().connect();
  x->StartTransaction();
  QString recusaX;
  const int idX = Form::GravarAbertura(*x, {.idEmpresa = 1, .idUsuario = 10, .terminal = "X"}, recusaX);
  int idY = -1;
  const QString falha = kvtest::ConcorrerComBloqueio(
      conn(), *y,
      [&] {
        QString recusaY;
        idY = Form::GravarAbertura(*y, {.idEmpresa = 1, .idUsuario = 11, .terminal = "Y"}, recusaY);
      },
      [&] { x->Commit(); });
  EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
  EXPECT_EQ(idX, 1);
  EXPECT_EQ(idY, 2);
  EXPECT_EQ(linhas(QStringLiteral("select id_caixa, id_usuario, terminal from caixa order by id_caixa")),
            QStringLiteral("1|10|X\n2|11|Y"));
  EXPECT_EQ(linhas(QStringLiteral("select id_caixa, item from caixaitem order by id_caixa")), QStringLiteral("1|1\n2|1"));
}

}  // namespace
