// The settings form of the branch exchange: the switch, adding, editing and
// removing pairs, and the folders it refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "apoio_catalogo.h"
#include "sync/shell/DataBase.h"
#include "sync/shell/TfrmConfiguracaoSincronizacao.h"

namespace {

class ConfiguracaoSincronizacaoTest : public kvtest::DbTest {
 protected:
  // This static hides the one of the base class, so it calls that one itself, before database() is
  // used. ExecutarQuerys then runs once for the suite and not before each test.
  static void SetUpTestSuite() {
    kvtest::DbTest::SetUpTestSuite();
    TDataBase(*database().connect()).ExecutarQuerys();
  }
  void SetUp() override {
    kvtest::DbTest::SetUp();
    kvtest::ensureQApplication();
    // The tests expect no pairs and the switch off at the start, whatever an earlier test left in
    // the shared database.
    ExecutaSQLTexto(conn(), "DELETE FROM empresa_sincronizacao");
    ExecutaSQLTexto(conn(), "UPDATE empresas SET sicronizacao_dados = false WHERE emp_001 = 1");
    ASSERT_TRUE(pastas_.isValid());
  }
  // mkpath also succeeds when the folder exists, so the same name can be used to answer a dialog
  // and again in an expected value.
  QString pasta(const QString& n) {
    QDir(pastas_.path()).mkpath(n);
    return pastas_.path() + "/" + n;
  }
  QStringList pares() {
    return kvtest::LinhasComoTexto(conn(), "SELECT descricao, idempresapai, idempresafilho, pastasaida, pastaentrada "
                                           "FROM empresa_sincronizacao ORDER BY id");
  }
  // Builds the row text exactly as pares() returns it, so the members follow the column order of
  // that query. Giving arg the three values together replaces them in one pass, and a % inside a
  // path is not taken for a place marker.
  static QString par(const QString& d, const QString& s, const QString& e) {
    return QStringLiteral(R"({"descricao":"%1","idempresapai":1,"idempresafilho":1,"pastasaida":"%2","pastaentrada":"%3"})")
        .arg(d, s, e);
  }
  QTemporaryDir pastas_;
  ScriptedDialogs dialogos_;
};

TEST_F(ConfiguracaoSincronizacaoTest, AdicionaEditaERemove) {
  TfrmConfiguracaoSincronizacao f(nullptr);
  // The form is never shown on screen, so the handler that fills it is called directly.
  f.FormShow();
  EXPECT_FALSE(f.ckSincronizacao->isChecked());
  EXPECT_FALSE(f.btGravar->isEnabled());
  f.ckSincronizacao->setChecked(true);
  // setChecked emits no click, hence the direct call. The database is read right after it, while
  // btGravar is still disabled: the switch is stored at once and does not wait for a save.
  f.ckSincronizacaoClick();
  bool ligado = false;
  BuscarPermissao(conn(), ligado, "SELECT sicronizacao_dados FROM empresas WHERE emp_001 = 1");
  EXPECT_TRUE(ligado);

  f.btAdicionarClick();
  EXPECT_TRUE(f.btGravar->isEnabled());
  EXPECT_FALSE(f.btAdicionar->isEnabled());
  EXPECT_FALSE(f.btRemover->isEnabled());
  f.edtDescricao->setText("Filial Centro");
  // The answer is queued first because the click opens the folder dialog and returns only after it
  // is answered.
  dialogos_.expectFile("Selecione").answer(pasta("saida"));
  f.btPastaSaidaClick();
  dialogos_.expectFile("Selecione").answer(pasta("entrada"));
  f.btPastaEntradaClick();
  f.btGravarClick();
  EXPECT_EQ(pares(), QStringList{par("Filial Centro", pasta("saida"), pasta("entrada"))});
  EXPECT_FALSE(f.btGravar->isEnabled());
  EXPECT_TRUE(f.btAdicionar->isEnabled());
  ASSERT_EQ(f.gridPares->rowCount(), 1);
  EXPECT_EQ(f.gridPares->item(0, 1)->text(), pasta("entrada"));
  EXPECT_TRUE(QDir(pasta("saida")).entryList(QDir::Files).isEmpty());  // the write test leaves nothing

  f.btEditarClick();
  EXPECT_TRUE(f.Editando());
  EXPECT_EQ(f.edtDescricao->text(), "Filial Centro");
  // The outgoing folder is not touched, so finding it unchanged shows that editing loads the whole
  // pair. A single row afterwards shows that the save updated the pair and did not add another.
  f.edtDescricao->setText("Filial Norte");
  f.edtPastaEntrada->setText(pasta("outra"));
  f.btGravarClick();
  EXPECT_EQ(pares(), QStringList{par("Filial Norte", pasta("saida"), pasta("outra"))});

  // The same question is answered both ways: No must leave the row in place, and only Yes removes
  // it.
  dialogos_.expectQuestion("Deseja remover o registro selecionado?").answer(ui::No);
  f.btRemoverClick();
  EXPECT_EQ(pares().size(), 1);
  dialogos_.expectQuestion("Deseja remover o registro selecionado?").answer(ui::Yes);
  f.btRemoverClick();
  EXPECT_TRUE(pares().isEmpty());
  EXPECT_EQ(f.gridPares->rowCount(), 0);
}

// Blank and unwritable folders are refused before anything is written, in
// this order, with the cursor back in the field.
TEST_F(ConfiguracaoSincronizacaoTest, PastasRecusadas) {
  QFile arquivo(pastas_.path() + "/um_arquivo");
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.close();
  // A folder below a regular file cannot be created by any user, root included, whereas permission
  // bits would not stop root.
  const QString inexistente = pastas_.path() + "/um_arquivo/dentro";
  struct Caso {
    const char* nome;
    QString saida, entrada, mensagem;
  };
  // Each row has one bad folder and one good one, so the message can only come from the bad one.
  // The first row uses two spaces: a text of blanks counts as empty.
  const Caso casos[] = {
      {"sem saída", "  ", pasta("e"), "Informe uma pasta de destino."},
      {"sem entrada", pasta("s"), "", "Informe uma pasta de origem."},
      {"saída sem acesso", inexistente, pasta("e"), "Você não possui acesso a pasta."},
      {"entrada sem acesso", pasta("s"), inexistente, "Você não possui acesso a pasta."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TfrmConfiguracaoSincronizacao f(nullptr);
    f.FormShow();
    f.btAdicionarClick();
    f.edtDescricao->setText("X");
    f.edtPastaSaida->setText(c.saida);
    f.edtPastaEntrada->setText(c.entrada);
    dialogos_.expectMessage("Atenção", c.mensagem);
    f.btGravarClick();
    // The form stays in editing after a refusal, so the user can correct the folder and save
    // again.
    EXPECT_TRUE(f.btGravar->isEnabled());
    EXPECT_TRUE(pares().isEmpty());
  }
}

}  // namespace
