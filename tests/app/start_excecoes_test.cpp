// The main form's exception hook and its text rules, the top-level handling of
// event handlers, the lost connection, the exit question, and the two objects
// the program entry creates beside the main window (data module, CPF prompt).
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLineEdit>
#include <QThread>
#include <QValidator>
#include <functional>
#include <stdexcept>
#include <utility>

#include "app/ProgramStart.h"
#include "app/Tfrmmenu.h"
#include "common/TDM.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/db/Acao.h"
#include "sales/closing/TfrmCpfVenda.h"
#include "shell/SqlHelpers.h"
#include "shell/start_apoio.h"

namespace {

using starttest::InicioTest;

// ---------------------------------------------------------------- text rules

class GanchoExcecaoTest : public InicioTest {};

// The texts of the failures, and the server errors by their SQLSTATE: their
// text may come in the server's language (a user who is not a superuser cannot
// ask for English).
TEST_F(GanchoExcecaoTest, RegrasDoTexto) {
  enum Efeito { Silencio, Mostra, ReindexaEMostra };
  struct Caso {
    QString mensagem;
    Efeito efeito;
    const char* estado = nullptr;  // a database error with this SQLSTATE; null: any other exception
  };
  const Caso casos[] = {
      {QStringLiteral("Access violation at address 0040F2A1"), Silencio},
      {QStringLiteral("List index out of bounds: argument out of range"), Silencio},
      {QStringLiteral("Erro de comunicação http 502"), Silencio},  // lower case counts too
      {QStringLiteral("Unexpected server response"), Silencio},
      {QStringLiteral("Division by zero"), Silencio},
      {QStringLiteral("Abstract Error"), Silencio},
      {QStringLiteral("qrCaixa: Cannot perform this operation on a closed dataset"), Silencio},
      {QStringLiteral("insert or update on table \"vendaitem\" violates foreign key constraint \"fk_venda\""),
       ReindexaEMostra},
      {QStringLiteral("could not read page at block 12 of relation base/16384/2619"), ReindexaEMostra},
      {QStringLiteral("Cliente não encontrado!"), Mostra},
      {QStringLiteral("duplicate key value violates unique constraint \"pk_materiais\""), Mostra},
      {QStringLiteral("inserção ou atualização em tabela \"vendaitem\" viola restrição de chave estrangeira"),
       ReindexaEMostra, "23503"},
      {QStringLiteral("página inválida no bloco 12 da relação base/16384/2619"), ReindexaEMostra, "XX001"},
      {QStringLiteral("índice \"pk_venda\" contém tupla inesperadamente vazia"), ReindexaEMostra, "XX002"},
      {QStringLiteral("divisão por zero"), Silencio, "22012"},
      {QStringLiteral("valor duplicado viola restrição de unicidade"), Mostra, "23505"},
      {QStringLiteral("insert or update on table \"caixaitem\" violates foreign key constraint"), ReindexaEMostra, ""},
  };
  int reindexacoes = 0;
  MenuServices::instance().ganchos().ReindexaTabelasVenda = [&] { ++reindexacoes; };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem.toStdString());
    reindexacoes = 0;
    ScriptedDialogs d;
    if (c.efeito != Silencio) d.expectMessage(QStringLiteral("Vabro Food"), c.mensagem);
    const int antes = linhasLog().size();
    if (c.estado)
      MenuServices::instance().ApplicationEvents1Exception(db::Error(c.mensagem, QString::fromLatin1(c.estado)));
    else
      MenuServices::instance().ApplicationEvents1Exception(std::runtime_error(c.mensagem.toStdString()));
    EXPECT_EQ(reindexacoes, c.efeito == ReindexaEMostra ? 1 : 0);
    const QStringList log = linhasLog();
    ASSERT_EQ(log.size(), antes + 1);
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("[ERRO]: Erro no sistema. Detalhe: ") + c.mensagem.toUpper()))
        << log.last().toStdString();
  }
}

TEST_F(GanchoExcecaoTest, ReindexacaoQueFalhaNaoEscondeOErro) {
  MenuServices::instance().ganchos().ReindexaTabelasVenda = [] { throw db::Error(QStringLiteral("sem conexão")); };
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Vabro Food"), QStringLiteral("insert or update on table \"caixaitem\" violates"));
  MenuServices::instance().ApplicationEvents1Exception(QStringLiteral("insert or update on table \"caixaitem\" violates"));
}

TEST_F(GanchoExcecaoTest, AReindexacaoPadraoReconstroiOsIndicesDasVendas) {
  kvtest::TestDatabase banco;
  auto c = banco.connect();
  MenuServices::instance().setConexao(c.get());
  // The files of the indexes of VENDAITEM: REINDEX gives each index a new one.
  const QString sqlArquivos = QStringLiteral(
      "select string_agg(c.relfilenode::text, ',' order by c.oid) from pg_index i "
      "join pg_class c on c.oid = i.indexrelid where i.indrelid = 'vendaitem'::regclass");
  const QString antes = c->exec(sqlArquivos)->value(0, 0).toString();
  ASSERT_FALSE(antes.isEmpty());
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Vabro Food")).containing(QStringLiteral("violates foreign key"));
  MenuServices::instance().ApplicationEvents1Exception(
      QStringLiteral("insert or update on table \"vendaitem\" violates foreign key constraint"));
  EXPECT_NE(c->exec(sqlArquivos)->value(0, 0).toString(), antes);
  MenuServices::instance().setConexao(nullptr);
}

TEST_F(GanchoExcecaoTest, ManipuladoresDeEventoPassamPeloGancho) {
  ScriptedDialogs d;
  // The quiet cancellation: nothing shown, nothing logged.
  EXPECT_FALSE(ExecutarProtegido([] { ui::Abort(); }));
  EXPECT_TRUE(linhasLog().isEmpty());
  // A data-layer error shows its own message.
  d.expectMessage(QStringLiteral("Vabro Food"), QStringLiteral("relation \"xyz\" does not exist"));
  EXPECT_FALSE(ExecutarProtegido([] { throw db::Error(QStringLiteral("relation \"xyz\" does not exist"), "42P01"); }));
  EXPECT_TRUE(ExecutarProtegido([] {}));
  // While the program ends the operations still running only log.
  MenuServices::instance().Encerrar(0);
  EXPECT_FALSE(ExecutarProtegido([] { throw std::runtime_error("server closed the connection unexpectedly"); }));
  EXPECT_EQ(linhasLog().size(), 2);
}

// ---------------------------------------------------------------- lost connection

class ConexaoPerdidaTest : public InicioTest {
 protected:
  // Ends the server process of the main connection and waits until it is gone.
  void derrubar() {
    auto admin = db::makeConnection(kvtest::TestDatabase::adminSettings());
    const QVariant pid(frmmenu().Conexao().backendPid());
    admin->exec(QStringLiteral("select pg_terminate_backend($1)"), {pid});
    for (int i = 0; i < 6000; ++i) {
      if (admin->exec(QStringLiteral("select 1 from pg_stat_activity where pid = $1"), {pid})->rows() == 0) return;
      QThread::msleep(10);
    }
    FAIL() << "the server process did not end";
  }
};

TEST_F(ConexaoPerdidaTest, SimReconectaDepoisQueOErroApareceNaoEncerra) {
  kvtest::TestDatabase banco;
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  ASSERT_TRUE(frmmenu().Conectar());
  const int pid = frmmenu().Conexao().backendPid();
  derrubar();
  {
    ScriptedDialogs d;
    // The question of the program's own caption.
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"),
                    QStringLiteral("O sistema perdeu a conexão com o banco de dados, deseja tentar reconectar?"))
        .answer(ui::Yes);
    // The operation is not repeated: its error still reaches the caller, with its own text.
    try {
      ExecutarSQL(QStringLiteral("select 1"));
      ADD_FAILURE() << "no error";
    } catch (const db::ConnectionLost& e) {
      EXPECT_FALSE(e.message().isEmpty());
    }
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(frmmenu().encerrando());
  ASSERT_TRUE(frmmenu().Conexao().Connected());
  EXPECT_NE(frmmenu().Conexao().backendPid(), pid);
  int um = 0;
  EXPECT_TRUE(BuscarInteiro(um, QStringLiteral("select 1")));
  EXPECT_EQ(um, 1);

  derrubar();
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::No);
  EXPECT_THROW(ExecutarSQL(QStringLiteral("select 1")), db::ConnectionLost);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frmmenu().encerrando());
  EXPECT_FALSE(frmmenu().Conexao().Connected());
}

// The user's view of a drop: one question, then one message in Portuguese,
// whatever else meets the dropped link meanwhile (a screen's timer behind the
// question or the message), and a working connection afterwards.
class DialogosDaQueda : public ui::DialogService {
 public:
  DialogosDaQueda() { anterior_ = ui::setDialogs(this); }
  ~DialogosDaQueda() override { ui::setDialogs(anterior_); }
  QStringList mostrados;
  int message(const ui::MessageRequest& r) override {
    mostrados << r.text;
    // A timer of a screen behind the dialog fails on the same link.
    frmmenu().ConexaoConnectionLost();
    ExecutarProtegido([] { throw db::ConnectionLost(QStringLiteral("server closed the connection unexpectedly")); });
    QCoreApplication::processEvents();  // the loop of the dialog: the reconnection may run
    return ui::Yes;
  }
  bool input(const ui::InputRequest&, QString&) override { return false; }
  QString file(const ui::FileRequest&) override { return QString(); }

 private:
  ui::DialogService* anterior_ = nullptr;
};

TEST_F(ConexaoPerdidaTest, UmaPerguntaPorVezEDepoisUmaMensagemEmPortugues) {
  kvtest::TestDatabase banco;
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  ASSERT_TRUE(frmmenu().Conectar());
  // A handler of the message loop, and a form's button (its own error handling).
  const std::pair<const char*, std::function<void(std::function<void()>)>> caminhos[] = {
      {"laço de mensagens", [](std::function<void()> f) { EXPECT_FALSE(ExecutarProtegido(f)); }},
      {"botão de um formulário", [](std::function<void()> f) { dbui::ExecutarAcao(f); }},
  };
  for (const auto& [nome, executar] : caminhos) {
    SCOPED_TRACE(nome);
    derrubar();
    {
      DialogosDaQueda d;
      executar([] { ExecutarSQL(QStringLiteral("select 1")); });
      QCoreApplication::processEvents();
      EXPECT_EQ(d.mostrados,
                (QStringList{QStringLiteral("O sistema perdeu a conexão com o banco de dados, deseja tentar reconectar?"),
                             MenuServices::MensagemConexaoPerdida()}));
    }
    EXPECT_FALSE(frmmenu().encerrando());
    ASSERT_TRUE(frmmenu().Conexao().Connected());
    int um = 0;
    EXPECT_TRUE(BuscarInteiro(um, QStringLiteral("select 1")));
    EXPECT_EQ(um, 1);
  }
}

// ---------------------------------------------------------------- exit

class SaidaTest : public InicioTest {};

TEST_F(SaidaTest, FecharAJanelaPerguntaENaoMantemTudo) {
  QStringList encerrados;
  MenuServices::instance().ganchos().EncerrarProcesso = [&](const QString& exe) {
    encerrados << exe;
    return true;
  };
  Tfrmmenu menu;
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja realmente sair do sistema?")).answer(ui::No);
    QCloseEvent fechar;
    QCoreApplication::sendEvent(&menu, &fechar);
    EXPECT_FALSE(fechar.isAccepted());
    EXPECT_FALSE(frmmenu().encerrando());
    EXPECT_TRUE(encerrados.isEmpty());
  }
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja realmente sair do sistema?")).answer(ui::Yes);
  QCloseEvent fechar;
  QCoreApplication::sendEvent(&menu, &fechar);
  EXPECT_TRUE(fechar.isAccepted());
  EXPECT_TRUE(frmmenu().encerrando());
  EXPECT_EQ(frmmenu().codigoSaida(), 0);
  EXPECT_EQ(encerrados, QStringList{QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
}

// ---------------------------------------------------------------- data module and CPF prompt

class ObjetosDoInicioTest : public InicioTest {};

TEST_F(ObjetosDoInicioTest, ODataModuleTomaOServidorDoConfigOuDoServerXml) {
  struct Caso {
    const char* nome;
    QByteArray config;
    QString servidor, banco;
  };
  const Caso casos[] = {
      {"config.ini completo", "[BANCO_DADOS]\r\nSERVER=srv-loja\r\nNOMEBD=LOJA\r\nPORTA=5440\r\n", QStringLiteral("srv-loja"),
       QStringLiteral("LOJA")},
      {"sem a seção", "[SISTEMA_TIPOPC]\r\nTIPOPC=1\r\n", QStringLiteral("servidor-xml"), QStringLiteral("ZANDRI")},
      {"seção sem servidor", "[BANCO_DADOS]\r\nNOMEBD=LOJA\r\n", QStringLiteral("servidor-xml"), QStringLiteral("LOJA")},
  };
  TfrmServidor::GravarArquivoServidor(QStringLiteral("servidor-xml"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    escrever(QStringLiteral("config.ini"), c.config);
    const db::ConnectionSettings s = TDM::ConfiguracaoConexao();
    EXPECT_EQ(s.server, c.servidor);
    EXPECT_EQ(s.database, c.banco);
  }
  EXPECT_EQ(TDM::ConfiguracaoConexao().port, 5432);
}

TEST_F(ObjetosDoInicioTest, ODataModuleQueNaoConectaLevantaOErro) {
  escrever(QStringLiteral("config.ini"),
           "[BANCO_DADOS]\r\nSERVER=127.0.0.1\r\nNOMEBD=x\r\nPORTA=" + QByteArray::number(starttest::portaFechada()) + "\r\n");
  EXPECT_THROW(TDM dm, db::ConnectionLost);
}

TEST_F(ObjetosDoInicioTest, OPromptDeCpfEntregaOsCamposComoEstaoDeQualquerModo) {
  TfrmCpfVenda cpf;
  // Digits only: a document with punctuation cannot be typed.
  const QValidator* v = cpf.edtDocumento->validator();
  ASSERT_NE(v, nullptr);
  for (const char* texto : {"123.456.789-09", "12a", "47.321.586/0001-50"}) {
    QString t = QString::fromLatin1(texto);
    int pos = 0;
    EXPECT_EQ(v->validate(t, pos), QValidator::Invalid) << texto;
  }
  QString digitos = QStringLiteral("12345678909");
  int pos = 0;
  EXPECT_EQ(v->validate(digitos, pos), QValidator::Acceptable);
  // Escape in the document closes, and the caller still takes both fields.
  cpf.edtDocumento->setText(digitos);
  cpf.edtNome->setText(QStringLiteral("JOANA"));
  cpf.edtDocumentoKeyPress(27);
  EXPECT_EQ(cpf.result(), QDialog::Accepted);
  EXPECT_EQ(cpf.edtDocumento->text(), digitos);
  EXPECT_EQ(cpf.edtNome->text(), QStringLiteral("JOANA"));
}

}  // namespace
