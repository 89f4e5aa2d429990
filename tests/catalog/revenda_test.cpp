// The reseller's data: the session company's row, the city and the logo of
// company 1, the question before saving and the identification before opening.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "catalog/ConfiguracaoRevenda.h"
#include "catalog/RegistroFormularios.h"
#include "platform/ui/Dialogs.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Encodes a tiny one-colour image in memory. Images of different colours give different bytes, so
// the tests can tell the stored logo from a new one.
QByteArray png(Qt::GlobalColor cor) {
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(cor);
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes;
}

QString texto(const QString& sql) {
  QString t;
  BuscarTexto(t, sql);
  return t;
}

// A null logo comes back as an empty array here, so a test that must tell null from empty has to
// read the QVariant itself.
QByteArray logoEmpresa1() {
  QVariant v;
  BuscarVariant(v, QStringLiteral("select revenda_logo from empresas where emp_001 = 1"));
  return v.toByteArray();
}

// Fixture with two companies: company 2 is the session company and company 1 holds the logo. Their
// names and cities differ, so a value written into the wrong row is noticed.
class RevendaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Qt needs the application object before the first widget is created.
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    guardado = png(Qt::red);
    // Company 2 is deleted and inserted again, so changes saved by an earlier test don't carry
    // over. The only postal code left points to city 3, which neither company uses yet.
    ExecutaSQLTexto(QStringLiteral(
        "delete from empresas where emp_001 = 2;"
        "insert into empresas (emp_001, emp_002, emp_004, revenda_nome, revenda_id_cidade, revenda_cidade)"
        " values (2, 'FILIAL', '1', 'ANTIGA', 2, 'CAMPINAS');"
        "update empresas set revenda_nome = 'REVENDA MATRIZ', revenda_id_cidade = 1, revenda_cidade = 'SÃO PAULO'"
        " where emp_001 = 1;"
        "delete from ceps; insert into ceps (cep_001, cep_002, cep_003, cep_004, cid_001) values"
        " (1, '11010-000', 'CENTRO', 'RUA XV DE NOVEMBRO', 3);"));
    ExecutarSQLParametros(QStringLiteral("update empresas set revenda_logo = :logo where emp_001 = 1"), QVariant(guardado));
    // With company 1 as the session company both targets would be the same row and the tests
    // couldn't tell them apart.
    Projeto.iEmp = 2;
  }
  // The form as the menu shows it.
  static std::unique_ptr<TfrmConfiguracaoRevenda> abrir() {
    auto f = std::make_unique<TfrmConfiguracaoRevenda>(nullptr, -1);
    f->FormShow();
    return f;
  }
  // Presses confirm and answers the one question it asks, which must have No as its default
  // button. The ASSERT guards the access to shown()[0], but a failure there leaves only this
  // helper, not the calling test.
  static void confirmar(TfrmConfiguracaoRevenda& f, int resposta) {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma as alterações?")).answer(resposta);
    f.btConfirmarClick();
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].defaultButton, ui::No);
  }
  ScriptedDialogs semDialogos;  // an unexpected dialog fails the test
  // The red PNG that SetUp stores as company 1's logo, kept to compare with what is there after
  // saving.
  QByteArray guardado;
};

TEST_F(RevendaTest, TheDataGoToTheSessionCompanyAndTheCityAndLogoToCompany1) {
  auto f = abrir();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Configurações  Revenda"));
  EXPECT_EQ(f->edNome->text(), QStringLiteral("ANTIGA"));  // the session company's row
  EXPECT_FALSE(f->imgLogo->pixmap().isNull());             // company 1's logo
  // The record is already in edit when the form opens, so the typed values go straight into it.
  EXPECT_EQ(f->qrRevenda->State(), db::DataSetState::Edit);
  f->edNome->typeText(QStringLiteral("SUPORTE ALFA"));
  f->edCnpj->typeText(QStringLiteral("47321586000150"));
  f->edIdCidade->typeText(QStringLiteral("3"));
  f->btCidadeClick();
  EXPECT_EQ(f->edCidade->text(), QStringLiteral("SANTOS"));
  {
    // No: nothing is written and the form stays open.
    confirmar(*f, ui::No);
    EXPECT_EQ(texto(QStringLiteral("select revenda_nome from empresas where emp_001 = 2")), QStringLiteral("ANTIGA"));
  }
  // The same form is confirmed again without retyping, so the entries must have survived the No.
  confirmar(*f, ui::Yes);
  // Company 2 gets the name and the CNPJ but keeps its own city, 2/CAMPINAS. In SQL a null operand
  // makes the whole || chain null, so a missing value fails the comparison as well.
  EXPECT_EQ(texto(QStringLiteral("select revenda_nome || '/' || revenda_cnpj || '/' || revenda_id_cidade || '/' ||"
                                 " revenda_cidade from empresas where emp_001 = 2")),
            QStringLiteral("SUPORTE ALFA/47321586000150/2/CAMPINAS"));
  EXPECT_EQ(texto(QStringLiteral("select revenda_nome || '/' || revenda_id_cidade || '/' || revenda_cidade"
                                 " from empresas where emp_001 = 1")),
            QStringLiteral("REVENDA MATRIZ/3/SANTOS"));
  EXPECT_EQ(logoEmpresa1(), guardado);  // untouched: kept
  EXPECT_EQ(f->Tag, 1);
}

TEST_F(RevendaTest, TheLogoIsKeptReplacedByTheFileBytesOrRemoved) {
  const QString arquivo = QDir(programDir()).filePath(QStringLiteral("logo.png"));
  const QByteArray novo = png(Qt::blue);
  {
    // The inner block closes the file, and so flushes it, before a form reads it.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(novo);
  }
  enum class Acao { Nada, Escolher, EscolherCancelado, EscolherInexistente, Remover, RemoverEEscolher };
  // nulo is separate from esperado because a removed logo must be null in the table, which an
  // empty byte array alone wouldn't show.
  struct Caso {
    Acao acao;
    QByteArray esperado;
    bool nulo;
  } casos[] = {{Acao::Nada, guardado, false},         {Acao::EscolherCancelado, guardado, false},
               {Acao::EscolherInexistente, guardado, false}, {Acao::Escolher, novo, false},
               {Acao::Remover, {}, true},             {Acao::RemoverEEscolher, novo, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.acao));
    // Each case starts from the red logo again, since the one before may have replaced or removed
    // it. The form is opened afterwards and so loads this one.
    ExecutarSQLParametros(QStringLiteral("update empresas set revenda_logo = :logo where emp_001 = 1"), QVariant(guardado));
    auto f = abrir();
    {
      ScriptedDialogs d;
      // File answers are registered before btLogoClick asks for them. The block ends before
      // confirmar sets up its own dialogs.
      if (c.acao == Acao::Escolher || c.acao == Acao::RemoverEEscolher) d.expectFile().answer(arquivo);
      if (c.acao == Acao::EscolherCancelado) d.expectFile().cancel();
      if (c.acao == Acao::EscolherInexistente) d.expectFile().answer(arquivo + QStringLiteral(".nao"));
      // Removal comes first, so RemoverEEscolher shows that a file chosen afterwards takes the
      // place of the removal.
      if (c.acao == Acao::Remover || c.acao == Acao::RemoverEEscolher) f->btRemoverLogoClick();
      if (c.acao != Acao::Nada && c.acao != Acao::Remover) f->btLogoClick();
    }
    confirmar(*f, ui::Yes);
    QVariant v;
    BuscarVariant(v, QStringLiteral("select revenda_logo from empresas where emp_001 = 1"));
    EXPECT_EQ(v.isNull(), c.nulo);
    if (!c.nulo) {
      // Compares the stored bytes with the file's own, so a logo encoded again from the displayed
      // picture wouldn't be enough.
      EXPECT_EQ(v.toByteArray(), c.esperado);
    }
  }
}

TEST_F(RevendaTest, PostalCodeAndCityLookups) {
  auto f = abrir();
  f->edCep->typeText(QStringLiteral("99999-999"));  // not in the local table: nothing changes
  f->btCepClick();
  // Still the city loaded from company 2's row; the unknown postal code neither clears nor
  // replaces it.
  EXPECT_EQ(f->qrRevenda->FieldByName(QStringLiteral("revenda_id_cidade")).AsInteger(), 2);
  EXPECT_TRUE(f->qrRevenda->FieldByName(QStringLiteral("revenda_endereco")).IsNull());
  f->edCep->typeText(QStringLiteral("11010-000"));
  f->btCepClick();
  EXPECT_EQ(f->qrRevenda->FieldByName(QStringLiteral("revenda_id_cidade")).AsInteger(), 3);
  EXPECT_EQ(f->qrRevenda->FieldByName(QStringLiteral("revenda_cidade")).AsString(), QStringLiteral("SANTOS"));
  EXPECT_EQ(f->qrRevenda->FieldByName(QStringLiteral("revenda_endereco")).AsString(), QStringLiteral("RUA XV DE NOVEMBRO"));
  {
    // An unknown city gives one message and leaves the name found before, SANTOS, in place.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cidade não encontrada(o)!"));
    f->edIdCidade->typeText(QStringLiteral("999"));
    f->btCidadeClick();
  }
  EXPECT_EQ(f->qrRevenda->FieldByName(QStringLiteral("revenda_cidade")).AsString(), QStringLiteral("SANTOS"));
  // An empty code writes null into company 1's row.
  f->edIdCidade->typeText(QString());
  confirmar(*f, ui::Yes);
  // The coalesce is needed because a null id would turn the whole text null. Clearing the code
  // doesn't clear the city name.
  EXPECT_EQ(texto(QStringLiteral("select coalesce(revenda_id_cidade::text, 'nulo') || '/' || revenda_cidade"
                                 " from empresas where emp_001 = 1")),
            QStringLiteral("nulo/SANTOS"));
}

TEST_F(RevendaTest, TheMenuOpensItOnlyAfterASupervisorHoldingTheRightIdentified) {
  QStringList pedidos;
  bool aceitar = false;
  auto anterior = DefinirDialogoIdentificacao([&](QWidget*, const QString& campo, int& id) {
    pedidos << campo;
    id = 1;
    return aceitar;
  });
  // Closes the form with 0 as soon as it opens and records its class name, so an empty list proves
  // that it never opened.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  EXPECT_THROW(AbrirConfiguracaoRevenda(nullptr), ui::AbortException);
  EXPECT_TRUE(modal.shown().isEmpty());
  aceitar = true;
  AbrirConfiguracaoRevenda(nullptr);
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmConfiguracaoRevenda")});
  // The right is asked for at each opening, once for the refused attempt and once for the accepted
  // one.
  EXPECT_EQ(pedidos, (QStringList{QStringLiteral("b_acesso_configuracao"), QStringLiteral("b_acesso_configuracao")}));
  // The lambda refers to local variables of this test, so the previous dialog must be back before
  // they go out of scope.
  DefinirDialogoIdentificacao(std::move(anterior));
}

}  // namespace
