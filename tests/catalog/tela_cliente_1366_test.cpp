// The customer form on a 1366x768 screen: the district typed by its name
// finds the registered district, and a name that is not registered is said
// so. The picture goes to docs/screens (TelaCaixa.h, GuardarTela).
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCompleter>

#include "TelaCaixa.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "catalog/Clientes.h"
#include "catalog/RegistroFormularios.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBControls.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// Fixture with two districts of company 1 and one of company 2, so a test can tell a district that
// is not registered from one that belongs to another company.
class TelaCliente : public kvtest::DbTest {
 protected:
  void SetUp() override {
    // Runs before the base set-up because the screen size is fixed once the process has its
    // application. The check below skips the test when another test made the screen first.
    kvtest::TelaDoCaixa();
    DbTest::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kvtest::kTelaCaixa)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
    RegistrarFormulariosCatalogo();
    Projeto.iUsuario = 1;
    Projeto.sUsuario = QStringLiteral("administrador");
    ExecutaSQLTexto(QStringLiteral(
        "delete from clientes; delete from bairro;"
        "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) values (1, 1, 'CENTRO', 5, 4),"
        " (2, 1, 'JARDIM', 7, 4), (3, 2, 'DE OUTRA EMPRESA', 7, 4);"));
  }
  ScriptedDialogs dialogos;
};

TEST_F(TelaCliente, TheDistrictTypedByItsName) {
  TfrmDetalheCliente f(nullptr, 0);
  f.show();
  db::Field& codigo = f.qrDetalhe->FieldByName(QStringLiteral("bai_001"));
  db::Field& nome = f.qrDetalhe->FieldByName(QStringLiteral("cep_003"));
  // The names offered are the company's registered districts.
  ASSERT_TRUE(f.edBairro->completer());
  // Reads the completer's own model, so the list is checked before anything is typed; district 3
  // belongs to company 2 and must not be in it.
  auto* oferta = f.edBairro->completer()->model();
  QStringList nomes;
  for (int i = 0; i < oferta->rowCount(); ++i) nomes << oferta->index(i, 0).data().toString();
  EXPECT_EQ(nomes, (QStringList{QStringLiteral("CENTRO"), QStringLiteral("JARDIM")}));
  // An exact name, a name in another case and the code itself must all resolve: "jardim" gives
  // code 2 and the registered spelling "JARDIM".
  struct Caso {
    const char* digitado;
    int codigo;
    const char* nome;
  } const casos[] = {{"CENTRO", 1, "CENTRO"}, {"jardim", 2, "JARDIM"}, {"1", 1, "CENTRO"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    f.edBairro->setFocus();
    ASSERT_TRUE(f.edBairro->typeText(QString::fromUtf8(c.digitado)));
    f.edBairro->commit();
    EXPECT_EQ(codigo.AsInteger(), c.codigo);
    EXPECT_EQ(nome.AsString(), QString::fromUtf8(c.nome));
  }
  // Taken after the last case, "1", so the picture shows CENTRO; the refusals below also start
  // from that district.
  kvtest::GuardarTela(f, "cliente-bairro-1366.png");
  // Not registered (or another company's): said so, the district stays.
  for (const char* outro : {"PRAIA", "DE OUTRA EMPRESA"}) {
    SCOPED_TRACE(outro);
    dialogos.expectMessage(QStringLiteral("Atenção"),
                           QStringLiteral("O bairro '%1' não está cadastrado. Escolha um bairro da lista ou inclua-o "
                                          "pelo botão +.")
                               .arg(QString::fromUtf8(outro)));
    ASSERT_TRUE(f.edBairro->typeText(QString::fromUtf8(outro)));
    // The message comes first, then commit aborts. The code is still 1 and the box goes back to
    // "1", so the refused text does not remain in it.
    EXPECT_THROW(f.edBairro->commit(), ui::AbortException);
    EXPECT_EQ(codigo.AsInteger(), 1);
    EXPECT_EQ(f.edBairro->text(), QStringLiteral("1"));
  }
}

}  // namespace
