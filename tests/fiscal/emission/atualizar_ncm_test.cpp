// The bulk NCM and CEST update against the real server: what each search text
// and filter lists (every company's products), the computed columns, the
// update by the filled fields on each row's own company, its refusals, and the
// product record by line of business on a double click.
#include <QDir>
#include <QFile>

#include "apoio_cadastros_fiscais.h"
#include "fiscal/emission/forms/TfrmAtualizarNCM_Produtos.h"
#include "shell/forms/FormFactory.h"

namespace {

using kvtest::CadastrosFiscaisTest;
const QString kAtencao = QStringLiteral("Atenção");

class AtualizarNcmTest : public CadastrosFiscaisTest {
 protected:
  void SetUp() override {
    CadastrosFiscaisTest::SetUp();
    QFile ini(QDir(programDir()).filePath(QStringLiteral("configuracao.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[NOVAS_IMPRESSORAS]\r\nIMP1=CHAPA\r\nIMP2=\r\nIMP3=SUSHI\r\n");
    ini.close();
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; delete from setor_estoque_material; update empresas set ramo_atividade = 0;"
        " delete from categoria where cat_001 > 1;"
        " insert into categoria (cat_001, emp_001, cat_002, sit_001) values (3, 1, 'BEBIDAS', 4);"
        " insert into materiais (mat_001, emp_001, id_setor, mat_003, mat_004, cat_001, uni_001, mat_008, mat_012,"
        "   ncm, cest, sit_001, mat_021, impressora_producao, fracionado, tipo_produto, discriminacao) values"
        "  (1, 1, 1, 'AGUA 123', '7891', 3, 1, 3.5, 1.2, '22011000', '0300100', 4, 1, null, false, 0, 'SEM GAS'),"
        "  (123, 1, 1, 'BOLO', '555', 1, 2, 30, 10, null, null, 4, 6, 'CHAPA', true, 1, null),"
        "  (5, 1, 1, 'CAFÉ', '123', 1, 1, 4, 1, null, null, 3, 2, null, false, 2, null),"
        "  (8, 1, 1, 'SUCO 50%', '0123', 3, 1, 8, 4, null, null, 4, 0, '', false, 0, null),"
        "  (9, 1, 1, 'SUCO 5X0', '999', 3, 1, 8, 4, null, null, 4, 15, 'SUSHI', false, 0, null),"
        // Another company: the same code 1 as AGUA.
        "  (1, 2, 1, 'AGUA OUTRA', '7891', 3, 1, 3.5, 1.2, '22011000', '0300100', 4, 3, null, false, 0, null);"
        " insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (1, 1, 1, 12.5);"));
  }
  // The listed rows as "company:code", in list order.
  static QString listados(TfrmAtualizarNCM_Produtos& f) {
    QStringList r;
    auto& q = *f.qrProdutos;
    for (int i = 0; i < q.RecordCount(); ++i)
      r << QStringLiteral("%1:%2").arg(q.valueAt(i, q.FieldByName(QStringLiteral("emp_001")).Index()).toInt())
                                  .arg(q.valueAt(i, q.FieldByName(QStringLiteral("mat_001")).Index()).toInt());
    return r.join(QLatin1Char(' '));
  }
  static QString fiscais() {
    return texto(QStringLiteral("select string_agg(concat(emp_001, ':', mat_001, '=', coalesce(ncm, '-'), '/',"
                                " coalesce(cest, '-')), ' ' order by emp_001, mat_001) from materiais"));
  }
};

TEST_F(AtualizarNcmTest, EachSearchTextAndFilterListsItsRowsOfEveryCompany) {
  const struct {
    const char* nome;
    const char* texto;
    bool ativos;
    int setor, visibilidade, tipo;
    bool categoria;  // BEBIDAS
    const char* esperado;
  } casos[] = {
      {"everything active", "", true, 6, 0, 3, false, "1:1 2:1 1:123 1:8 1:9"},
      {"deleted ones too", "", false, 6, 0, 3, false, "1:1 2:1 1:123 1:5 1:8 1:9"},
      // Part of the name, the code, and the EAN written as the number's own digits.
      {"123", "123", false, 6, 0, 3, false, "1:1 1:123 1:5"},
      {"leading zero: not by EAN", "0123", false, 6, 0, 3, false, "1:123 1:5"},
      {"accents ignored", "CAFE", false, 6, 0, 3, false, "1:5"},
      // The typed % and _ are searched for, not wildcards.
      {"percent", "50%", true, 6, 0, 3, false, "1:8"},
      {"underscore", "5_0", true, 6, 0, 3, false, ""},
      // The category's key, whatever the company (the list has no company condition).
      {"category", "", true, 6, 0, 3, true, "1:1 2:1 1:8 1:9"},
      {"sector 1", "", false, 1, 0, 3, false, "1:1"},
      {"sector 0", "", true, 0, 0, 3, false, "1:8"},
      {"first extra printer is sector 6", "", true, 7, 0, 3, false, "1:123"},
      {"visible", "", true, 6, 1, 3, false, "1:1 2:1 1:8 1:9"},
      {"invisible", "", true, 6, 2, 3, false, "1:123"},
      {"packages", "", true, 6, 0, 1, false, "1:123"},
      {"compositions, deleted too", "", false, 6, 0, 2, false, "1:5"},
  };
  TfrmAtualizarNCM_Produtos f(nullptr);
  f.FormShow();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    f.edPesquisa->setText(QString::fromUtf8(c.texto));
    f.ckAtivos->setChecked(c.ativos);
    f.cbSetor->setCurrentIndex(c.setor);
    f.cbVisibilidade->setCurrentIndex(c.visibilidade);
    f.cbTipoProduto->setCurrentIndex(c.tipo);
    f.cbCategoria->setCurrentIndex(c.categoria ? f.cbCategoria->findText(QStringLiteral("BEBIDAS")) : -1);
    f.PesquisarProdutos();
    EXPECT_EQ(listados(f), QString::fromUtf8(c.esperado));
    EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total de %1 registros localizados").arg(f.qrProdutos->RecordCount()));
  }
}

TEST_F(AtualizarNcmTest, TheShowFillsTheSelectorsAndTheComputedColumns) {
  TfrmAtualizarNCM_Produtos f(nullptr);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Alteracao de NCM/CEST"));
  EXPECT_EQ(f.cbVisibilidade->currentText(), QStringLiteral("TODOS"));
  f.FormShow();
  EXPECT_TRUE(f.ckAtivos->isChecked());
  // The extra printers that are set, after "TODOS".
  QStringList setores;
  for (int i = 0; i < f.cbSetor->count(); ++i) setores << f.cbSetor->itemText(i);
  EXPECT_EQ(setores.join(QLatin1Char(',')), QStringLiteral("NENHUM,PIZZA,COZINHA,BAR,ESPETOS,OUTROS,TODOS,CHAPA,SUSHI"));
  EXPECT_EQ(f.cbCategoria->count(), 2);  // GERAL and BEBIDAS of company 1

  f.ckAtivos->setChecked(false);
  f.PesquisarProdutos();
  const struct {
    int linha;
    const char* setor;
    const char* visivel;
    const char* tipo;
    const char* unidade;
    double estoque;
  } casos[] = {
      {0, "BALCÃO", "VISIVEL", "PRODUTO", "UN - UNIDADE", 12.5},      // AGUA 123
      {1, "BAR", "VISIVEL", "PRODUTO", "", 0},                         // AGUA OUTRA (company 2 has no units)
      {2, "CHAPA", "INVISIVEL", "PACOTE", "KG - QUILOGRAMA", 0},       // BOLO
      {3, "COZINHA", "VISIVEL", "COMPOSICAO", "UN - UNIDADE", 0},      // CAFÉ
      {4, "NENHUM", "VISIVEL", "PRODUTO", "UN - UNIDADE", 0},          // SUCO 50%
      {5, "SUSHI", "VISIVEL", "PRODUTO", "UN - UNIDADE", 0},           // SUCO 5X0, sector 15: not the counter
  };
  dbui::DBGridModel* m = f.cxGrid1->gridModel();
  ASSERT_EQ(m->rowCount(), 6);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    EXPECT_EQ(m->value(c.linha, QStringLiteral("setor")).toString(), QString::fromUtf8(c.setor));
    EXPECT_EQ(m->value(c.linha, QStringLiteral("visivel")).toString(), QString::fromUtf8(c.visivel));
    EXPECT_EQ(m->value(c.linha, QStringLiteral("tipoproduto")).toString(), QString::fromUtf8(c.tipo));
    EXPECT_EQ(m->value(c.linha, QStringLiteral("unidade")).toString().trimmed(),
              QString::fromUtf8(c.unidade).isEmpty() ? QStringLiteral("-") : QString::fromUtf8(c.unidade));
    EXPECT_DOUBLE_EQ(m->value(c.linha, QStringLiteral("estoque")).toDouble(), c.estoque);
  }
  EXPECT_TRUE(m->ColumnByFieldName(QStringLiteral("setor"))->Visible);
  EXPECT_FALSE(f.qrProdutos->FieldByName(QStringLiteral("emp_001")).Visible);
  // The deleted CAFÉ is painted red.
  ASSERT_TRUE(m->OnGetRowStyle);
  EXPECT_TRUE(m->OnGetRowStyle(3).has_value());
  EXPECT_FALSE(m->OnGetRowStyle(0).has_value());

  // A retail company hides the sector.
  ExecutaSQLTexto(QStringLiteral("update empresas set ramo_atividade = 1"));
  TfrmAtualizarNCM_Produtos loja(nullptr);
  loja.FormShow();
  EXPECT_FALSE(loja.cxGrid1->gridModel()->ColumnByFieldName(QStringLiteral("setor"))->Visible);
}

TEST_F(AtualizarNcmTest, TheUpdateWritesTheFilledFieldsIntoEachListedRowOfItsOwnCompany) {
  const struct {
    const char* nome;
    const char* ncm;
    const char* cest;
    const char* esperado;
  } casos[] = {
      {"only NCM", "22021000", "", "1:1=22021000/0300100 1:5=-/- 1:8=-/- 1:9=-/- 1:123=-/- 2:1=22011000/0300100"},
      {"only CEST", "", "0300700", "1:1=22021000/0300700 1:5=-/- 1:8=-/- 1:9=-/- 1:123=-/- 2:1=22011000/0300100"},
      {"both", "22029900", "0301100", "1:1=22029900/0301100 1:5=-/- 1:8=-/- 1:9=-/- 1:123=-/- 2:1=22011000/0300100"},
  };
  TfrmAtualizarNCM_Produtos f(nullptr);
  f.FormShow();
  f.edPesquisa->setText(QStringLiteral("AGUA 123"));  // company 1's product 1 only
  ASSERT_EQ(listados(f), QStringLiteral("1:1"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    f.edNCM->setText(QLatin1String(c.ncm));
    f.edCEST->setText(QLatin1String(c.cest));
    dialogos_->expectMessage(kAtencao, QStringLiteral("Atualização realizada com sucesso!"));
    f.btConfirmarClick();
    EXPECT_EQ(fiscais(), QLatin1String(c.esperado));
    EXPECT_EQ(listados(f), QStringLiteral("1:1"));  // searched again
  }

  // Deleted products listed are written as well; every listed row of every company.
  f.edPesquisa->clear();
  f.ckAtivos->setChecked(false);
  f.PesquisarProdutos();
  f.edNCM->setText(QStringLiteral("19059090"));
  f.edCEST->clear();
  dialogos_->expectMessage(kAtencao, QStringLiteral("Atualização realizada com sucesso!"));
  f.btConfirmarClick();
  EXPECT_EQ(fiscais(), QStringLiteral("1:1=19059090/0301100 1:5=19059090/- 1:8=19059090/- 1:9=19059090/- "
                                      "1:123=19059090/- 2:1=19059090/0300100"));
}

TEST_F(AtualizarNcmTest, NeitherFieldOrNoRowIsRefusedAndWritesNothing) {
  TfrmAtualizarNCM_Produtos f(nullptr);
  f.FormShow();
  const QString antes = fiscais();
  dialogos_->expectMessage(kAtencao, QStringLiteral("Para atualização é necessário informar um NCM ou CEST válido!"));
  f.btConfirmarClick();
  f.edPesquisa->setText(QStringLiteral("NADA ASSIM"));
  ASSERT_EQ(f.qrProdutos->RecordCount(), 0);
  f.edCEST->setText(QStringLiteral("0300100"));
  dialogos_->expectMessage(kAtencao, QStringLiteral("Selecione pelo menos um produto!"));
  f.btConfirmarClick();
  EXPECT_EQ(fiscais(), antes);
}

TEST_F(AtualizarNcmTest, DoubleClickOpensTheProductRecordOfTheLineOfBusinessAndKeepsTheRow) {
  QStringList abertos;
  const auto substituto = [&abertos](const char* classe) {
    return [&abertos, classe](QWidget*, const QVariantList& args) -> std::unique_ptr<QDialog> {
      abertos << QStringLiteral("%1:%2").arg(QLatin1String(classe)).arg(args.value(0).toInt());
      return std::make_unique<QDialog>();
    };
  };
  const CriadorFormulario detalhe = SubstituirFormulario(QStringLiteral("TfrmDetalheProduto"), substituto("TfrmDetalheProduto"));
  const CriadorFormulario loja = SubstituirFormulario(QStringLiteral("TfrmCadProdutoLoja"), substituto("TfrmCadProdutoLoja"));
  kvtest::ModalScript modal([](QDialog&) {
    // The record changed meanwhile: the list shows it after the search runs again.
    ExecutaSQLTexto(QStringLiteral("update materiais set ncm = '11111111' where mat_001 = 123 and emp_001 = 1"));
    return 0;
  });
  {
    TfrmAtualizarNCM_Produtos f(nullptr);
    f.FormShow();
    ASSERT_TRUE(f.qrProdutos->Locate(QStringLiteral("mat_001;emp_001"), {123, 1}));
    f.cxGrid1DblClick();
    EXPECT_EQ(f.qrProdutos->FieldByName(QStringLiteral("mat_001")).AsInteger(), 123);
    EXPECT_EQ(f.qrProdutos->FieldByName(QStringLiteral("ncm")).AsString(), QStringLiteral("11111111"));
    ExecutaSQLTexto(QStringLiteral("update empresas set ramo_atividade = 1"));
    ASSERT_TRUE(f.qrProdutos->Locate(QStringLiteral("mat_001;emp_001"), {1, 2}));
    f.cxGrid1DblClick();
    EXPECT_EQ(f.qrProdutos->FieldByName(QStringLiteral("emp_001")).AsInteger(), 2);
  }
  SubstituirFormulario(QStringLiteral("TfrmDetalheProduto"), detalhe);
  SubstituirFormulario(QStringLiteral("TfrmCadProdutoLoja"), loja);
  EXPECT_EQ(abertos.join(QLatin1Char(' ')), QStringLiteral("TfrmDetalheProduto:123 TfrmCadProdutoLoja:1"));
}

}  // namespace
