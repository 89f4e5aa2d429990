#include "catalog/TfrmAtualizarFiscal.h"

#include <QGridLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "catalog/CadastroProdutoBase.h"
#include "catalog/FerramentasProduto.h"
#include "catalog/RegistroProduto.h"
#include "catalog/TfrmConsultarProdutos.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

TfrmAtualizarFiscal::TfrmAtualizarFiscal(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Alteracao de Informacoes Fiscais"));
  setTitulo(QStringLiteral("Tributação"));
  resize(1000, 640);

  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* topo = new QGridLayout();
  raiz->addLayout(topo);
  edPesquisa = new QLineEdit(PnlDados);
  edPesquisa->setValidator(ValidadorMaiusculas(edPesquisa));
  cbCategoria = new QComboBox(PnlDados);
  cbCategoria->setMinimumWidth(200);
  ColocarComRotulo(topo, edPesquisa, QStringLiteral("Pesquisa"), 0, 0);
  ColocarComRotulo(topo, cbCategoria, QStringLiteral("Categoria"), 0, 1);
  topo->setColumnStretch(0, 1);

  qrProdutos = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrProdutos->ReadOnly = true;
  dsProdutos = new dbui::DataSource(qrProdutos, this);
  dsProdutos->setAutoEdit(false);
  cxGrid1 = TfrmConsultarProdutos::NovaGradeProdutos(PnlDados, dsProdutos, QStringLiteral("cest"), QStringLiteral("cest"));
  cxGrid1->OnDblClick = [this] { cxGrid1DblClick(); };
  raiz->addWidget(cxGrid1, 1);
  lbTotal = new QLabel(QStringLiteral("Total de 0 registros localizados"), PnlDados);
  lbTotal->setAlignment(Qt::AlignCenter);
  raiz->addWidget(lbTotal);

  auto* fiscal = new QGridLayout();
  raiz->addLayout(fiscal);
  auto lista = [this] {
    auto* c = new QComboBox(PnlDados);
    c->setMinimumWidth(160);
    return c;
  };
  auto taxa = [this] {
    auto* e = new TCampoValor(PnlDados);
    e->setDecimals(2);
    e->setRange(0, 100);
    return e;
  };
  auto digitos = [this](int tamanho) { return NovoCampoDigitos(PnlDados, tamanho); };
  cbOrigem = lista();
  cbCstIcms = lista();
  cbCsosn = lista();
  cbCstPis = lista();
  cbCstCofins = lista();
  cbCfop = lista();
  edAliqIcms = taxa();
  edAliqPis = taxa();
  edAliqCofins = taxa();
  edNcm = digitos(10);
  edCest = digitos(7);
  ColocarComRotulo(fiscal, cbOrigem, QStringLiteral("Origem"), 0, 0);
  ColocarComRotulo(fiscal, cbCstIcms, QStringLiteral("Cst Icms"), 0, 1);
  ColocarComRotulo(fiscal, cbCsosn, QStringLiteral("Csosn"), 0, 2);
  ColocarComRotulo(fiscal, cbCstPis, QStringLiteral("Cst Pis"), 0, 3);
  ColocarComRotulo(fiscal, cbCstCofins, QStringLiteral("Cst Cofins"), 0, 4);
  ColocarComRotulo(fiscal, cbCfop, QStringLiteral("Cfop Venda"), 1, 0);
  ColocarComRotulo(fiscal, edAliqIcms, QStringLiteral("Aliq ICMS"), 1, 1);
  ColocarComRotulo(fiscal, edAliqPis, QStringLiteral("Aliq PIS"), 1, 2);
  ColocarComRotulo(fiscal, edAliqCofins, QStringLiteral("Aliq COFINS"), 1, 3);
  ColocarComRotulo(fiscal, edNcm, QStringLiteral("NCM"), 2, 0);
  ColocarComRotulo(fiscal, edCest, QStringLiteral("CEST"), 2, 1);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  connect(edPesquisa, &QLineEdit::textChanged, this, [this] { executar([this] { edPesquisaChange(); }); });
  connect(cbCategoria, &QComboBox::activated, this, [this] { executar([this] { cbCategoriaClick(); }); });

  qrCategorias = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrCategorias->ReadOnly = true;
  qrCategorias->SQL.setText(QStringLiteral("select cat_001 as codigo, cat_002 as descricao from categoria"
                                           " where sit_001 = 4 and emp_001 = :emp order by cat_002"));
  using L = TRegistroProduto::ListaFiscal;
  qrOrigem = TRegistroProduto::NovaListaFiscal(L::Origem);
  qrCstIcms = TRegistroProduto::NovaListaFiscal(L::CstIcms);
  qrCsosn = TRegistroProduto::NovaListaFiscal(L::Csosn);
  qrCstPis = TRegistroProduto::NovaListaFiscal(L::CstPis);
  qrCstCofins = TRegistroProduto::NovaListaFiscal(L::CstCofins);
  qrCfop = TRegistroProduto::NovaListaFiscal(L::Cfop);
}

TfrmAtualizarFiscal::~TfrmAtualizarFiscal() = default;

void TfrmAtualizarFiscal::Pesquisar() {
  const QVariant categoria = CodigoEscolhido(cbCategoria);
  TfrmConsultarProdutos::PrepararPesquisa(*qrProdutos, edPesquisa->text(),
                                          categoria.isValid() ? std::optional<int>(categoria.toInt()) : std::nullopt,
                                          false, true);
  qrProdutos->Open();
  qrProdutos->FieldByName(QStringLiteral("id_situacao")).Visible = false;
  cxGrid1->gridModel()->columnsChanged();
  lbTotal->setText(QStringLiteral("Total de %1 registros localizados").arg(qrProdutos->RecordCount()));
}

void TfrmAtualizarFiscal::FormShow() {
  TfrmModelo::FormShow();
  qrCategorias->Close();
  qrCategorias->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  qrCategorias->Open();
  PreencherLista(cbCategoria, *qrCategorias);
  Pesquisar();
  cxGrid1->EmptyText.clear();
  edPesquisa->setFocus();
  const std::pair<QComboBox*, std::shared_ptr<db::Query>*> listas[] = {
      {cbOrigem, &qrOrigem}, {cbCstIcms, &qrCstIcms},     {cbCsosn, &qrCsosn},
      {cbCstPis, &qrCstPis}, {cbCstCofins, &qrCstCofins}, {cbCfop, &qrCfop}};
  for (const auto& [combo, q] : listas) {
    (*q)->Close();
    (*q)->Open();
    PreencherLista(combo, **q);
  }
}

void TfrmAtualizarFiscal::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}

void TfrmAtualizarFiscal::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (Key != Qt::Key_Delete) return;
  // Delete in a list clears its choice (the category without searching).
  for (QComboBox* c : {cbCategoria, cbOrigem, cbCstIcms, cbCsosn, cbCstPis, cbCstCofins, cbCfop})
    if (control == c) {
      Key = 0;
      c->setCurrentIndex(-1);
    }
}

void TfrmAtualizarFiscal::edPesquisaChange() { Pesquisar(); }
void TfrmAtualizarFiscal::cbCategoriaClick() { Pesquisar(); }

void TfrmAtualizarFiscal::cxGrid1DblClick() {
  if (!qrProdutos->Active() || qrProdutos->IsEmpty()) return;
  const int id = qrProdutos->FieldByName(QStringLiteral("mat_001")).AsInteger();
  auto f = CriarCadastroProduto(this, id);
  ExibirModal(*f);
  Pesquisar();
  qrProdutos->Locate(QStringLiteral("mat_001"), id);
  cxGrid1->syncToRecord();
}

void TfrmAtualizarFiscal::btConfirmarClick() {
  if (!qrProdutos->Active()) Pesquisar();
  // The chosen columns; the statement is the same for every listed product.
  QString sql = QStringLiteral("update materiais set mat_008 = mat_008");
  QVariantList valores;
  auto definir = [&](const char* coluna, const QVariant& valor) {
    sql += QStringLiteral(", %1 = :v%2").arg(QLatin1String(coluna)).arg(valores.size());
    valores << valor;
  };
  auto codigoAcimaDeZero = [](const QComboBox* c) {
    const QVariant v = CodigoEscolhido(c);
    return v.isValid() && v.toInt() > 0 ? v : QVariant();
  };
  if (const QVariant v = CodigoEscolhido(cbOrigem); v.isValid()) definir("orm_codigo", v.toInt());
  if (const QVariant v = CodigoEscolhido(cbCstIcms); v.isValid()) definir("cst_consumidor", v.toInt());
  if (const QVariant v = codigoAcimaDeZero(cbCsosn); v.isValid()) definir("cso_codigo", v.toInt());
  if (const QVariant v = codigoAcimaDeZero(cbCstPis); v.isValid()) definir("pis_codigo_saida", v.toInt());
  if (const QVariant v = codigoAcimaDeZero(cbCstCofins); v.isValid()) definir("cof_codigo_saida", v.toInt());
  if (edAliqIcms->value() > 0) definir("icms", edAliqIcms->value());
  if (edAliqPis->value() > 0) definir("pis", edAliqPis->value());
  if (edAliqCofins->value() > 0) definir("cofins", edAliqCofins->value());
  if (const QVariant v = codigoAcimaDeZero(cbCfop); v.isValid()) definir("cfop_consumidor", v.toString());
  if (!edNcm->text().isEmpty()) definir("ncm", edNcm->text());
  if (!edCest->text().isEmpty()) definir("cest", edCest->text());

  // The listed products by their keys in the session company, in one statement.
  QStringList ids;
  for (int r = 0; r < qrProdutos->RecordCount(); ++r)
    ids << qrProdutos->valueAt(r, qrProdutos->FieldByName(QStringLiteral("mat_001")).Index()).toString();
  sql += QStringLiteral(" where emp_001 = :emp and mat_001 = any(cast(:ids as integer[]))");
  valores << Projeto.iEmp << QStringLiteral("{%1}").arg(ids.join(QLatin1Char(',')));
  if (!ids.isEmpty()) ExecutarSQLParametros(sql, valores);
  ui::Informacao(QStringLiteral("Atualização realizada com sucesso!"));
  Pesquisar();
}
