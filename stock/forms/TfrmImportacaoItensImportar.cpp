/*
 * Lets the user go through the items of an invoice read from XML, link each to a registered
 * product and correct its box quantity and tax codes before the import is accepted. It works
 * directly on the datasets of imp_, which it shares and does not own. An edit runs from the
 * control to an Alterar method, which changes the current item, and mostrarAtual then fills the
 * controls again from the dataset. btSalvarClick shows NCM differences, refuses while
 * registrations are missing and otherwise reports acceptance through ConfirmouProcesso and Tag; it
 * does not store the invoice itself.
 */
#include "stock/forms/TfrmImportacaoItensImportar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/CadastroProdutoBase.h"
#include "catalog/RegistroProduto.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/ui/db/Acao.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "stock/ImportacaoNFe.h"
#include "stock/forms/TfrmControleNotaFiscalEntradaImportacao.h"
#include "stock/forms/TfrmImportacaoDivergenciaNCM.h"

namespace {
// The text an NF-e carries in the barcode field of a product without one; it must not be taken for
// a barcode.
const char* const kSemGtin = "SEM GTIN";
}

// imp_ is kept as a reference, so the import form must outlive this window.
TfrmImportacaoItensImportar::TfrmImportacaoItensImportar(QWidget* owner, TfrmControleNotaFiscalEntradaImportacao& imp)
    : TfrmModelo(owner), imp_(imp) {
  setCaption(QStringLiteral("Importação de produtos"));
  setWindowTitle(QStringLiteral("Importação de XML"));
  resize(1300, 660);
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* raiz = new QVBoxLayout(PnlDados);
  // The codes the reader could not map (a newer payment kind, an unknown
  // environment ...) stand here, so nobody imports a fallback unawares.
  const vvnNFe::TNotasFiscais& notas = imp_.VUVeNFe->NotasFiscais();
  // Only the first invoice of the XML is asked for its warnings, and an empty list is checked
  // before Items(0) is touched. Without warnings the box stays hidden.
  const QStringList avisos = notas.Count() > 0 ? notas.Items(0).AvisosLeitura() : QStringList();
  meAvisos = new QPlainTextEdit(PnlDados);
  meAvisos->setReadOnly(true);
  meAvisos->setMaximumHeight(70);
  meAvisos->setPlainText(QStringLiteral("Avisos da leitura do XML (confira antes de importar):\n") +
                         avisos.join(QLatin1Char('\n')));
  meAvisos->setVisible(!avisos.isEmpty());
  raiz->addWidget(meAvisos);
  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setDataSource(imp_.dsNotaEntradaItem);
  auto* m = grdItens->gridModel();
  for (const auto& [campo, legenda] : std::initializer_list<std::pair<const char*, const char*>>{
           {"flag_encontrado", "Encontrado"}, {"codigo_ean", "EAN"}, {"descricao", "Produto"},
           {"cod_ref_interno", "Cód. Interno"}, {"descricao_interna", "Produto Interno"}, {"quantidade", "Qtde"},
           {"qtde_caixa", "Qtd. Caixa"}, {"valor_unitario", "Valor Unitário"}, {"valor_total", "Total"},
           {"ncm", "NCM"}, {"cfop", "CFOP"}, {"valor_desconto", "Desconto"}, {"valor_despesas", "Despesas"},
           {"valor_seguro", "Seguro"}, {"cest", "CEST"}, {"pendencia_fiscal", "Escolher Código"},
           {"cst_icms", "CST"}, {"csosn", "CSOSN"}, {"cst_pis", "CST PIS"}, {"cst_cofins", "CST COFINS"},
           {"valor_icms", "VL. ICMS"}, {"valor_pis", "VL. PIS"}, {"valor_cofins", "VL. COFINS"},
           {"valor_ipi", "VL. IPI"}})
    m->addColumn(QLatin1String(campo), QString::fromUtf8(legenda));
  m->columnsChanged();
  raiz->addWidget(grdItens, 3);

  auto* linha = new QHBoxLayout();
  raiz->addLayout(linha);
  linha->addWidget(new QLabel(QStringLiteral("Cód. Interno"), PnlDados));
  edCodRefInterno = new QLineEdit(PnlDados);
  edCodRefInterno->setMaxLength(40);
  linha->addWidget(edCodRefInterno);
  btBuscaProduto = new QPushButton(QStringLiteral("..."), PnlDados);
  linha->addWidget(btBuscaProduto);
  linha->addWidget(new QLabel(QStringLiteral("Qtd. Caixa"), PnlDados));
  edQtdCaixa = new TCampoValor(PnlDados, 0, 999999999.0, 3);
  edQtdCaixa->setMaximumWidth(90);
  linha->addWidget(edQtdCaixa);
  // The tax codes of the current item: a code the document gave none of the
  // known ones for waits here to be chosen.
  auto codigo = [&](const QString& rotulo, const QString& campo) {
    linha->addWidget(new QLabel(rotulo, PnlDados));
    auto* e = new QLineEdit(PnlDados);
    e->setObjectName(QStringLiteral("ed_") + campo);
    e->setMaximumWidth(60);
    e->setMaxLength(3);
    linha->addWidget(e);
    // The key is the dataset's field name, which is how mostrarAtual finds the value for each
    // control.
    edCodigos.insert(campo, e);
    // The slot captures by value because it runs long after the constructor's locals are gone.
    connect(e, &QLineEdit::editingFinished, this, [this, campo, e] {
      dbui::ExecutarAcao([this, campo, e] {
        // A refused code is replaced on screen by the stored one.
        if (!AlterarCodigoFiscal(campo, e->text())) mostrarAtual();
      });
    });
  };
  codigo(QStringLiteral("CST"), QStringLiteral("cst_icms"));
  codigo(QStringLiteral("CSOSN"), QStringLiteral("csosn"));
  codigo(QStringLiteral("CST PIS"), QStringLiteral("cst_pis"));
  codigo(QStringLiteral("CST COFINS"), QStringLiteral("cst_cofins"));
  lbPendencia = new QLabel(PnlDados);
  lbPendencia->setObjectName(QStringLiteral("lbPendencia"));
  linha->addWidget(lbPendencia);
  linha->addStretch(1);
  connect(edCodRefInterno, &QLineEdit::editingFinished, this, [this] {
    dbui::ExecutarAcao([this] { AlterarCodRefInterno(edCodRefInterno->text().trimmed()); });
  });
  connect(btBuscaProduto, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btBuscaProdutoClick(); }); });
  connect(edQtdCaixa, &QLineEdit::editingFinished, this, [this] {
    dbui::ExecutarAcao([this] {
      // An entry that cannot be read or is refused gives way to the stored quantity.
      if (!edQtdCaixa->commit() || !AlterarQtdCaixa(edQtdCaixa->Value())) mostrarAtual();
    });
  });
  // Follows the grid: when another item becomes current or the dataset is opened, the controls
  // show that item. Edits made here call mostrarAtual themselves, so other events are ignored.
  ouvinte_ = imp_.cdsNotaEntradaItem->addListener([this](db::DataSet&, db::DataEvent e, int) {
    if (e == db::DataEvent::Scrolled || e == db::DataEvent::Opened) mostrarAtual();
  });

  raiz->addWidget(new QLabel(QStringLiteral("Parcelas"), PnlDados));
  grdParcelas = new dbui::DBGrid(PnlDados);
  grdParcelas->setDataSource(imp_.dsDuplicata);
  grdParcelas->gridModel()->addColumn(QStringLiteral("data_vencimento"), QStringLiteral("Vencimento"));
  grdParcelas->gridModel()->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat =
      QStringLiteral("#,##0.00");
  grdParcelas->gridModel()->addColumn(QStringLiteral("numero_duplicata"), QStringLiteral("Duplicata"));
  grdParcelas->gridModel()->columnsChanged();
  raiz->addWidget(grdParcelas, 1);

  btCadastrarNovo = adicionarBotao(QStringLiteral("Cadastrar Novo Produto"), [this] { C1Click(); });
  btSalvar = adicionarBotao(QStringLiteral("Importar NFe"), [this] { btSalvarClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  // The listener only reports later movements, so the item that is current now is shown by hand.
  mostrarAtual();
}

// The dataset belongs to imp_ and lives on; a listener left behind would call into a destroyed
// window.
TfrmImportacaoItensImportar::~TfrmImportacaoItensImportar() { imp_.cdsNotaEntradaItem->removeListener(ouvinte_); }

// Copies the current item into the controls. QLineEdit does not emit editingFinished on setText,
// so filling them does not start the edit handlers.
void TfrmImportacaoItensImportar::mostrarAtual() {
  db::DataSet& it = *imp_.cdsNotaEntradaItem;
  if (it.IsEmpty()) {
    edCodRefInterno->clear();
    edQtdCaixa->setValue(0);
    for (QLineEdit* e : edCodigos) e->clear();
    lbPendencia->clear();
    return;
  }
  edCodRefInterno->setText(it.FieldByName(QStringLiteral("cod_ref_interno")).AsString());
  edQtdCaixa->setValue(it.FieldByName(QStringLiteral("qtde_caixa")).AsFloat());
  const bool normal = it.FieldByName(QStringLiteral("regime_normal")).AsBoolean();
  for (auto i = edCodigos.cbegin(); i != edCodigos.cend(); ++i) {
    const db::Field& f = it.FieldByName(i.key());
    // Codes are stored as numbers and shown with leading zeros, three digits for CSOSN and two for
    // the others: a CST of 0 reads "00", a CSOSN of 102 reads "102". A null code leaves the
    // control empty, which keeps it apart from code 0.
    i.value()->setText(f.IsNull() ? QString() : QStringLiteral("%1").arg(f.AsInteger(), i.key() == QLatin1String("csosn") ? 3 : 2, 10, QLatin1Char('0')));
  }
  // The ICMS code of the invoice's regime only.
  edCodigos.value(QStringLiteral("cst_icms"))->setEnabled(normal);
  edCodigos.value(QStringLiteral("csosn"))->setEnabled(!normal);
  const QString pendente = it.FieldByName(QStringLiteral("pendencia_fiscal")).AsString();
  lbPendencia->setText(pendente.isEmpty() ? QString() : QStringLiteral("Escolha o código: ") + pendente);
}

// The import form decides whether the code is accepted. After a change the controls are filled
// again, because the list of pending codes may be shorter; after a refusal that is left to the
// caller.
bool TfrmImportacaoItensImportar::AlterarCodigoFiscal(const QString& campo, const QString& texto) {
  if (!imp_.AlterarCodigoFiscal(campo, texto)) return false;
  mostrarAtual();
  return true;
}

// Links the current item to a product code, whether typed, found by the search or cleared. An
// empty text is stored as null, not as an empty string.
void TfrmImportacaoItensImportar::AlterarCodRefInterno(const QString& valor) {
  db::DataSet& it = *imp_.cdsNotaEntradaItem;
  if (it.IsEmpty()) return;
  it.Edit();
  if (valor.isEmpty())
    it.FieldByName(QStringLiteral("cod_ref_interno")).Clear();
  else
    it.FieldByName(QStringLiteral("cod_ref_interno")).setAsString(valor);
  it.Post();
  mostrarAtual();
}

// The five titles belong to the select's columns 1 to 5 counted from 0, so "Código" shows MAT_004
// and MAT_001 is not displayed.
void TfrmImportacaoItensImportar::btBuscaProdutoClick() {
  if (imp_.cdsNotaEntradaItem->IsEmpty()) return;
  TfrmBuscaRegistro busca(
      this,
      QStringLiteral(" SELECT MAT.MAT_001, MAT.MAT_004, MAT.MAT_003,  CAT.CAT_002,  UNI.UNI_002, MAT.MAT_008  FROM "
                     "MATERIAIS MAT  LEFT OUTER JOIN UNIDADES UNI ON (UNI.EMP_001 = MAT.EMP_001) AND (UNI.UNI_001 = "
                     "MAT.UNI_001)  LEFT OUTER JOIN CATEGORIA CAT ON (CAT.EMP_001 = MAT.EMP_001) AND (CAT.CAT_001 = "
                     "MAT.CAT_001)"),
      {1, 2, 3, 4, 5},
      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Unidade"),
       QStringLiteral("Preço")},
      1, 1, QStringLiteral(" mat.sit_001 in (3,4) and MAT.emp_001=%1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(busca);
  // Both a confirmed search and a valid value are needed; closing the search leaves the item's
  // code as it was.
  if (busca.Tag == 1 && busca.valor_retorno.isValid()) AlterarCodRefInterno(busca.valor_retorno.toString());
}

// Converts boxes into units while the item's total stays fixed. With qtde_orig 10, a total of 240
// and 12 per box, the quantity becomes 120 and the unit value 2.00.
bool TfrmImportacaoItensImportar::AlterarQtdCaixa(double qtdeCaixa) {
  db::DataSet& it = *imp_.cdsNotaEntradaItem;
  if (it.IsEmpty()) return false;
  if (qtdeCaixa <= 0.0) {
    ui::Aviso(QStringLiteral("Quantidade inválida!"));
    return false;
  }
  it.Edit();
  // Starts from the document's quantity, not from the current one, so repeated changes do not
  // multiply: going from 12 to 6 per box gives 60 units, not 720.
  const double quantidade = qtdeCaixa * it.FieldByName(QStringLiteral("qtde_orig")).AsFloat();
  it.FieldByName(QStringLiteral("qtde_caixa")).setAsFloat(qtdeCaixa);
  it.FieldByName(QStringLiteral("quantidade")).setAsFloat(quantidade);
  // An original quantity of 0 would divide by zero, so the unit value then stays as it is.
  if (quantidade != 0.0)
    it.FieldByName(QStringLiteral("valor_unitario"))
        .setAsFloat(it.FieldByName(QStringLiteral("valor_total")).AsFloat() / quantidade);
  it.Post();  // the sale value follows the new unit value and the margin
  mostrarAtual();
  return true;
}

// Opens the product registration filled with the current item's data and links the item to the
// product it creates. The values must be set before the form is shown, and r is used only while
// form is alive.
void TfrmImportacaoItensImportar::C1Click() {
  db::DataSet& it = *imp_.cdsNotaEntradaItem;
  if (it.IsEmpty()) return;
  const bool loja = EmpresaEhMercado();
  auto form = CriarCadastroProduto(this, 0);
  TRegistroProduto& r = RegistroDoCadastro(*form);
  auto I = [&it](const char* nome) -> db::Field& { return it.FieldByName(QLatin1String(nome)); };
  r.ModoImportacao = true;
  r.ImpNome = I("descricao").AsString();
  r.ImpNcm = I("ncm").AsString();
  r.ImpCest = I("cest").AsString();
  // An absent code is passed as an empty text, because 0 is itself a code. There is no padding
  // here: code 0 goes as "0".
  r.ImpCst = I("cst_icms").IsNull() ? QString() : QString::number(I("cst_icms").AsInteger());
  r.ImpCstPis = I("cst_pis").IsNull() ? QString() : QString::number(I("cst_pis").AsInteger());
  r.ImpCstCof = I("cst_cofins").IsNull() ? QString() : QString::number(I("cst_cofins").AsInteger());
  r.ImpCFOP = I("cfop").AsString();
  r.ImpAliqIcms = I("icms_aliq").AsFloat();
  r.ImpAliqPis = I("pis_aliq").AsFloat();
  r.ImpAliqCof = I("cofins_aliq").AsFloat();
  r.ImpVlrVenda = 0.0;
  // The company's kind decides the source: a market passes the item's codigo as barcode with no
  // cost, any other company passes codigo_ean and the unit value as cost.
  if (loja) {
    r.ImpEan = I("codigo").AsString();
    r.ImpVlrCusto = 0.0;
  } else {
    const QString ean = I("codigo_ean").AsString();
    // Without a barcode, the mat_001 of the record being registered takes its place.
    r.ImpEan = ean == QLatin1String(kSemGtin) ? r.Campo(QStringLiteral("mat_001")).AsString() : ean;
    r.ImpVlrCusto = I("valor_unitario").AsFloat();
  }
  // Set only when the CFOP suggests a CSOSN; otherwise the record keeps its own value.
  if (auto csosn = importacaonfe::CsosnSugeridoPorCfop(I("cfop").AsString())) r.ImpCsosn = *csosn;
  ExibirModal(*form);
  // Without a generated product, for instance when the registration was closed, the item stays
  // unchanged.
  if (r.ImpCodProdutoGerado > 0) {
    const QString nome = r.Campo(QStringLiteral("mat_003")).AsString();
    const QString barras = r.Campo(QStringLiteral("mat_004")).AsString();
    it.Edit();
    it.FieldByName(QStringLiteral("cod_ref_interno")).setAsString(barras);
    // An empty name keeps the description that came from the document.
    if (!nome.isEmpty()) it.FieldByName(QStringLiteral("descricao")).setAsString(nome);
    it.Post();
    mostrarAtual();
  }
}

// Checks the items in two steps: NCM differences are offered for correction and do not stop the
// import, while missing registrations do.
void TfrmImportacaoItensImportar::btSalvarClick() {
  db::DataSet& it = *imp_.cdsNotaEntradaItem;
  // An edit still open on the current item is stored first, so the loop and the checks below see
  // it.
  if (it.State() != db::DataSetState::Browse) it.Post();
  {
    TfrmImportacaoDivergenciaNCM divergencia(this);
    const int atual = it.RecNo();
    for (it.First(); !it.Eof(); it.Next()) {
      const int id = it.FieldByName(QStringLiteral("id_produto_interno")).AsInteger();
      // An item without a linked product gets an empty registered NCM. If the document gives one,
      // the item is listed with code 0, which the update skips.
      const QString ncmCadastro = id > 0 ? BuscarNcmProduto(id) : QString();
      const QString ncm = it.FieldByName(QStringLiteral("ncm")).AsString();
      // Equal values are left out, two empty ones included, so the dialog holds differing items
      // only and opens when there is at least one.
      if (ncmCadastro == ncm) continue;
      const QString ean = it.FieldByName(QStringLiteral("codigo_ean")).AsString();
      divergencia.Adicionar(id, ean == QLatin1String(kSemGtin) ? QString() : ean,
                            it.FieldByName(QStringLiteral("descricao")).AsString(), ncm, ncmCadastro);
    }
    // The loop ran through the dataset the grid shows, so the user's row is restored.
    if (atual > 0) it.setRecNo(atual);
    // The answer is not read: the import goes on whether the products were updated or not.
    if (divergencia.TemDivergencia()) ExibirModal(divergencia);
  }
  // The call fills the three flags, from which the message is put together. The window stays open
  // so that the items can still be linked.
  if (imp_.CadastrosPendentes(flag_fornecedor, flag_transportador, flag_produtos)) {
    QString m = QStringLiteral("Impossível fazer a importação!\n");
    if (flag_fornecedor) m += QStringLiteral("Fornecedor não encontrado no cadastro!\n");
    if (flag_produtos)
      m += QStringLiteral("Produto(s) não encontrado(s) no cadastro! Faça a importação dos cadastros ou selecione os "
                          "registros correspondentes para cada item!\n");
    ui::Aviso(m);
    return;
  }
  // Set before Close, so the result is already in place when the window closes.
  ConfirmouProcesso = true;
  Tag = 1;
  Close();
}

void TfrmImportacaoItensImportar::btCancelaClick() {
  // Any answer but yes returns to the window with the work on the items kept.
  if (!ui::Pergunta(QStringLiteral("Deseja realmente cancelar a importação da Nota? \n\nTodo o processo de "
                                   "importação será abortado!")))
    return;
  ConfirmouProcesso = false;
  Close();
}
