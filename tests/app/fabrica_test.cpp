// Forms by class name, modal showing through a replaceable exibidor, and the
// window-rounding routine.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Instalacao.h"
#include "catalog/Categorias.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "sales/closing/GeradoresFiscais.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

namespace {

class FabricaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    InstalarKestrova(nullptr);  // the registration of every subsystem's forms among the rest
  }
};

TEST_F(FabricaTest, CreatesTheRegisteredFormsByName) {
  for (const char* nome : {"TfrmConsCategoria", "TfrmConsUnidade", "TfrmConsSetor", "TfrmConsFornecedor",
                           "TfrmDetalhencm", "TfrmDetalheCategoria", "TfrmDetalheUnidade", "TfrmDetalheSetor",
                           "TfrmDetalheFornecedor", "TfrmDetalheBairro"}) {
    // Adds the class name to any failure message, since all names share the same assertions.
    SCOPED_TRACE(nome);
    auto f = CriarFormulario(QString::fromLatin1(nome), nullptr, {0});
    ASSERT_TRUE(f);
    // className() comes from Qt's meta-object, so a form class without Q_OBJECT would report its
    // parent's name and fail here.
    EXPECT_STREQ(f->metaObject()->className(), nome);
  }
  // Names ignore case; the record form takes its id.
  auto cad = CriarFormulario(QStringLiteral("tfrmdetalhecategoria"), nullptr, {1});
  // The lower-case name must give the same class, and the argument 1 must reach the form as the id
  // of the record it loads, named GERAL in the test database.
  auto* categoria = dynamic_cast<TfrmDetalheCategoria*>(cad.get());
  ASSERT_TRUE(categoria);
  EXPECT_EQ(categoria->qrCadastro->FieldByName(QStringLiteral("cat_002")).AsString(), QStringLiteral("GERAL"));
  // An unknown name throws instead of returning a null pointer.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmQueNaoExiste"), nullptr), std::runtime_error);
}

TEST_F(FabricaTest, TheNFeBusinessRulesAreInstalled) {
  // A blank document is checked, not refused for want of the check.
  auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
  vvnNFe::NotaFiscal& nota = nfe->NotasFiscais().Add();
  // False alone proves little for a blank document. The text checks below show that the rules ran,
  // since the message has their heading and a specific rejection.
  EXPECT_FALSE(nota.ValidarRegrasdeNegocios());
  EXPECT_TRUE(nota.ErroRegrasdeNegocios().startsWith(QString::fromUtf8("Erro(s) nas Regras de negócios da nota: 0\r\n")))
      << nota.ErroRegrasdeNegocios().toStdString();
  EXPECT_TRUE(nota.ErroRegrasdeNegocios().contains(QString::fromUtf8("\r\n502-Rejeição: Erro na Chave de Acesso")));
}

TEST_F(FabricaTest, ATestCanReplaceARegistrationAndPutItBack) {
  int criados = 0;
  // The call returns the factory that was registered before, which must be kept to undo the
  // replacement.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmDetalheCategoria"),
                                       [&](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                                         ++criados;
                                         // The arguments given to CriarFormulario must reach the
                                         // replacement factory unchanged.
                                         EXPECT_EQ(args.value(0).toInt(), 7);
                                         return std::make_unique<QDialog>(owner);
                                       });
  ASSERT_TRUE(anterior);
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheCategoria"), nullptr, {7});
  EXPECT_EQ(criados, 1);
  EXPECT_FALSE(dynamic_cast<TfrmDetalheCategoria*>(f.get()));
  // The registry outlives this test, so without this step later tests would get the plain QDialog.
  SubstituirFormulario(QStringLiteral("TfrmDetalheCategoria"), anterior);
  EXPECT_TRUE(dynamic_cast<TfrmDetalheCategoria*>(CriarFormulario(QStringLiteral("TfrmDetalheCategoria"), nullptr, {0}).get()));
}

TEST_F(FabricaTest, ModalShowingGoesThroughTheExibidor) {
  QDialog d;
  {
    // While this object lives it answers ExibirModal with the lambda's result and records the
    // class name, so no window waits for a user.
    kvtest::ModalScript modal([](QDialog&) { return 1; });
    EXPECT_EQ(ExibirModal(d), 1);
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("QDialog")});
  }
}

TEST_F(FabricaTest, TheClosingsWordSATReturnCodesWithTheDevicesTexts) {
  EXPECT_EQ(TextoRetornoSAT(6010), QStringLiteral("Erro de validação do conteúdo."));
  // A code without a text gives an empty string, not an error.
  EXPECT_EQ(TextoRetornoSAT(19000), QString());
}

TEST(Arredondar, CornersAreCutFromTheRegion) {
  kvtest::ensureQApplication();
  QWidget painel;
  // The size fixes the corner pixels: at 200 x 100 the last one is (199, 99).
  painel.resize(200, 100);
  ArredondarCantos(&painel, 12);
  const QRegion r = painel.mask();
  EXPECT_FALSE(r.contains(QPoint(0, 0)));
  EXPECT_FALSE(r.contains(QPoint(199, 99)));
  // The centre and the middles of the top and left edges must remain. These checks also fail when
  // no mask was set, because an empty region contains no point.
  EXPECT_TRUE(r.contains(QPoint(100, 50)));
  EXPECT_TRUE(r.contains(QPoint(100, 0)));
  EXPECT_TRUE(r.contains(QPoint(0, 50)));
}

}  // namespace
