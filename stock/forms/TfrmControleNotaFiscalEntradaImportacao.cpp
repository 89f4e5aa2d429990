/*
 * Reads a supplier's NF-e XML into four memory tables, matches its supplier, carrier and products
 * with the company's records, and stores it as an incoming invoice. CarregarArquivo drives the
 * first half: loading, the check of the recipient, the matching and the item review window.
 * btImportarCadastrosClick then registers what is missing, and btnImportarNFeClick goes on only
 * when CadastrosPendentes reports nothing missing. Matches are kept in the tables themselves
 * (id_fornecedor_interno, id_transportador_interno, id_produto_interno, flag_encontrado), and
 * change handlers on the item fields keep the product link, margin and sale value in step.
 */
#include "stock/forms/TfrmControleNotaFiscalEntradaImportacao.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/nfe/ConversaoNFeItens.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/CheckDigits.h"
#include "platform/ui/Dialogs.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "stock/ImportacaoNFe.h"
#include "stock/NotaEntrada.h"

using namespace importacaonfe;

namespace {

const char* const kAtencao = "Atenção";
const char* const kSemGtin = "SEM GTIN";

// One statement with named parameters bound (never formatted into the text).
std::shared_ptr<db::Query> consulta(db::Connection& c, const QString& sql, const QVariantMap& parametros = {}) {
  auto q = std::make_shared<db::Query>(&c);
  q->SQL.setText(sql);
  for (auto it = parametros.begin(); it != parametros.end(); ++it) q->ParamByName(it.key()).setValue(it.value());
  return q;
}
// For statements that give rows back, which includes an insert with a returning clause. The shared
// pointer keeps the query alive while the caller reads its fields.
std::shared_ptr<db::Query> abrir(db::Connection& c, const QString& sql, const QVariantMap& parametros = {}) {
  auto q = consulta(c, sql, parametros);
  q->Open();
  return q;
}
void executarSql(db::Connection& c, const QString& sql, const QVariantMap& parametros = {}) {
  consulta(c, sql, parametros)->ExecSQL();
}

// An empty text becomes an invalid QVariant, so the field or parameter gets no value instead of an
// empty string.
QVariant textoOuNulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
double real(const dfe::Currency& v) { return v.ToDouble(); }

// One column of a memory table. Number, date and boolean columns pass 0 as their size.
struct Campo {
  const char* nome;
  db::FieldType tipo;
  int tamanho;
};

// All fields have to be added before CreateDataSet; only after it can rows be appended.
void criar(db::MemTable& t, std::initializer_list<Campo> campos) {
  for (const Campo& c : campos) t.addField(QLatin1String(c.nome), c.tipo, c.tamanho);
  t.CreateDataSet();
}

using F = db::FieldType;

// The supplier (or carrier) of the company with these CNPJ digits.
QVariant fornecedorPorCnpj(db::Connection& c, const QString& cnpj) {
  // Both sides are reduced to digits, so 12.345.678/0001-90 in the table matches 12345678000190 in
  // the XML. If several records share the digits, the lowest id_fornecedor wins.
  const QString digitos = txt::ApenasDigitos(cnpj);
  // Without digits there is nothing to compare, and the invalid QVariant returned is the same
  // answer as "not found". Callers test it with isValid.
  if (digitos.isEmpty()) return {};
  auto q = abrir(c,
                 QStringLiteral("select id_fornecedor from fornecedor where regexp_replace(cnpj, '[^0-9]', '', 'g') = "
                                ":cnpj and id_empresa = :emp and cnpj <> '' order by id_fornecedor limit 1"),
                 {{QStringLiteral("cnpj"), digitos}, {QStringLiteral("emp"), Projeto.iEmp}});
  return q->IsEmpty() ? QVariant() : QVariant(q->Fields(0).AsInteger());
}

// One FORNECEDOR row of an import, in its own transaction under the lock of
// the company's suppliers, unless another terminal registered the CNPJ meanwhile.
void inserirFornecedor(db::Connection& c, const QVariantMap& v) {
  // The lock is taken before the CNPJ is looked up. In the opposite order two terminals could both
  // find nothing and both insert the supplier.
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, QStringLiteral("fornecedor"), Projeto.iEmp);
  if (fornecedorPorCnpj(c, v.value(QStringLiteral("cnpj")).toString()).isValid()) {
    // Ends the transaction with nothing written, which releases the lock. The caller is not told
    // which case happened; the id is found by the next lookup.
    tx.commit();
    return;
  }
  // The callers pass only what the document says; user, company and server time are added to a
  // copy here. The insert names each of its parameters, so a caller must supply all the remaining
  // keys, with an empty QVariant where the document has no value.
  QVariantMap p = v;
  p[QStringLiteral("id_usuario")] = Projeto.iUsuario;
  p[QStringLiteral("id_empresa")] = Projeto.iEmp;
  p[QStringLiteral("agora")] = AgoraServidor(c);
  executarSql(c,
           QStringLiteral(
               "insert into fornecedor (nome_fantasia, id_cidade, razao_social, id_usuario_cadastro, id_empresa, "
               " endereco_logradouro, endereco_numero, endereco_bairro, endereco_cidade, endereco_uf, endereco_cep, "
               " endereco_complemento, telefone1, cnpj, codigo_ibge, inscricao_estadual, observacoes, id_situacao, "
               " data_cadastro, tipo_pessoa) values (:nome_fantasia, :id_cidade, :razao_social, :id_usuario, "
               " :id_empresa, :endereco_logradouro, :endereco_numero, :endereco_bairro, :endereco_cidade, "
               " :endereco_uf, :endereco_cep, :endereco_complemento, :telefone1, :cnpj, :codigo_ibge, "
               " :inscricao_estadual, 'Fornecedor cadastrado através de importação de NFe', 4, :agora, 'J')"),
           p);
  tx.commit();
}

}  // namespace

TfrmControleNotaFiscalEntradaImportacao::TfrmControleNotaFiscalEntradaImportacao(QWidget* owner, int idUsuario)
    : TfrmModelo(owner), id_usuario_nota(idUsuario) {
  bool permitido = false;
  // The given user must hold b_acesso_nfe and have sit_001 4. Otherwise somebody who holds the
  // right has to identify himself, and without that the window is abandoned before anything is
  // built.
  BuscarPermissao(permitido,
                  QStringLiteral("select 1 from usuarios where b_acesso_nfe and sit_001 = 4 and usu_001 = :usu"),
                  QVariantList{idUsuario});
  if (!permitido) {
    int supervisor = 0;
    if (!IdentificarUsuario(QStringLiteral("b_acesso_nfe"), supervisor)) ui::Abort();
  }
  // This company setting is handed to CustoUnitario in two places, the cost of a newly registered
  // product and the unit value of the stored item, so both follow the same rule.
  BuscarPermissao(inserir_custos_impostos_importacao_nfe,
                  QStringLiteral("select inserir_custos_impostos_importacao_nfe from empresas where emp_001 = :emp_001"),
                  QVariantList{Projeto.iEmp});

  VUVeNFe = dfe::Criar<vvnNFe::TVUVeNFe>();
  // A supplier's 4.00 document is checked against the official schema as it is read.
  VUVeNFe->NotasFiscais().ValidarEsquemaAoCarregar = true;

  setCaption(QStringLiteral("Controle de Nota de Fiscal de Entrada - Importação XML"));
  setWindowTitle(QStringLiteral("Importação XML"));
  resize(1200, 640);
  // Has to run before the widgets are built: the grids and edits below take the data sources that
  // criarTabelas creates.
  criarTabelas();

  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(6, 6, 6, 6);
  auto* linhaArquivo = new QHBoxLayout();
  raiz->addLayout(linhaArquivo);
  linhaArquivo->addWidget(new QLabel(QStringLiteral("Arquivo XML"), PnlDados));
  edArquivo = new QLineEdit(PnlDados);
  // The path is more than a display: btnImportarNFeClick opens this file again to store its
  // content with the invoice. Being read-only, it changes only through the code that loads or
  // clears an invoice.
  edArquivo->setReadOnly(true);
  linhaArquivo->addWidget(edArquivo, 1);

  pcPrincipal = new QTabWidget(PnlDados);
  raiz->addWidget(pcPrincipal, 1);
  // Builds a grid on one memory table. columnsChanged is called once, after the whole set of
  // columns is in the model.
  auto grade = [](QWidget* pai, dbui::DataSource* fonte,
                  std::initializer_list<std::pair<const char*, const char*>> colunas) {
    auto* g = new dbui::DBGrid(pai);
    g->setDataSource(fonte);
    for (const auto& [campo, legenda] : colunas) g->gridModel()->addColumn(QLatin1String(campo), QString::fromUtf8(legenda));
    g->gridModel()->columnsChanged();
    return g;
  };
  grdItens = grade(pcPrincipal, dsNotaEntradaItem,
                   {{"item", "Item"}, {"codigo", "Código"}, {"codigo_ean", "EAN"}, {"descricao", "Produto"},
                    {"cod_ref_interno", "Cód. Interno"}, {"descricao_interna", "Produto Interno"},
                    {"unidade", "Un."}, {"quantidade", "Qtde"}, {"valor_unitario", "Valor Unitário"},
                    {"valor_total", "Total"}, {"ncm", "NCM"}, {"cfop", "CFOP"}});
  pcPrincipal->addTab(grdItens, QStringLiteral("Itens"));

  auto* nota = new QWidget(pcPrincipal);
  auto* g = new QGridLayout(nota);
  // Each logical row takes two grid rows, the label above its edit: linha 3 uses rows 6 and 7, and
  // the last one, linha 4, uses 8 and 9. That is why the stretch below goes to row 10; another row
  // of fields has to move it to 12.
  auto campo = [&](const char* rotulo, const char* nome, int linha, int coluna, bool somenteLeitura) {
    g->addWidget(new QLabel(QString::fromUtf8(rotulo), nota), linha * 2, coluna);
    auto* e = new dbui::DBEdit(dsNotaEntrada, QLatin1String(nome), nota);
    e->setReadOnly(somenteLeitura);
    g->addWidget(e, linha * 2 + 1, coluna);
    return e;
  };
  edNumero = campo("Número", "numero", 0, 0, false);
  edSerie = campo("Série", "serie", 0, 1, false);
  campo("Chave", "chave_autorizacao", 0, 2, false);
  edFornecedor = campo("Fornecedor", "fornecedor_razao", 1, 0, false);
  campo("CNPJ", "fornecedor_cnpj", 1, 1, false);
  campo("Natureza da Operação", "natureza_operacao", 1, 2, false);
  campo("Valor Produtos", "valor_produtos", 2, 0, true);
  edValorFrete = campo("Valor Frete", "valor_frete", 2, 1, false);
  edValorSeguro = campo("Valor Seguro", "valor_seguro", 2, 2, false);
  campo("Valor ICMS", "valor_icms", 3, 0, true);
  campo("Valor ICMS ST", "valor_icms_sub", 3, 1, true);
  edValorTotal = campo("Valor Total", "valor_total", 3, 2, true);
  edTransportador = campo("Transportador", "transportador_razao", 4, 0, false);
  edTranspCnpj = campo("CNPJ Transportador", "transportador_cnpj", 4, 1, true);
  campo("IE Transportador", "transportador_ie", 4, 2, true);
  g->setRowStretch(10, 1);
  pcPrincipal->addTab(nota, QStringLiteral("Nota"));
  grdDocRef = grade(pcPrincipal, dsDocRef,
                    {{"tipo_doc", "Tipo"}, {"chave_nfe", "Chave NF-e"}, {"numero_ecf", "ECF"},
                     {"numero_cupom_ecf", "Cupom"}});
  pcPrincipal->addTab(grdDocRef, QStringLiteral("Documentos Referenciados"));
  grdDuplicatas = grade(pcPrincipal, dsDuplicata,
                        {{"numero_duplicata", "Duplicata"}, {"data_vencimento", "Vencimento"}, {"valor", "Valor"}});
  pcPrincipal->addTab(grdDuplicatas, QStringLiteral("Parcelas"));
  pcPrincipal->setCurrentIndex(0);

  // The buttons stand in the order of use: choose the file, register what is missing, import the
  // invoice.
  btAdicionarItem = adicionarBotao(QStringLiteral("Selecionar"), [this] { btAdicionarItemClick(); });
  btImportarCadastros =
      adicionarBotao(QStringLiteral("Verificar e Importar Cadastros"), [this] { btImportarCadastrosClick(); });
  btnImportarNFe = adicionarBotao(QStringLiteral("Importar NFe"), [this] { btnImportarNFeClick(); });
}

TfrmControleNotaFiscalEntradaImportacao::~TfrmControleNotaFiscalEntradaImportacao() = default;

// Creates the four tables, the handlers on the item fields and the data sources, once per window.
// Loading another invoice only empties the tables, so fields and handlers remain in place. The
// handlers are set after criar because FieldByName needs the fields to exist.
void TfrmControleNotaFiscalEntradaImportacao::criarTabelas() {
  cdsNotaEntrada = std::make_shared<db::MemTable>();
  criar(*cdsNotaEntrada,
        {{"numero", F::Integer, 0}, {"serie", F::Integer, 0}, {"chave_autorizacao", F::String, 50},
         {"natureza_operacao", F::String, 500}, {"data_emissao", F::DateTime, 0}, {"cfop", F::String, 4},
         {"cnpj_destinatario", F::String, 0}, {"fornecedor_cnpj", F::String, 50},
         {"fornecedor_razao", F::String, 100}, {"fornecedor_nome_fantasia", F::String, 100},
         {"fornecedor_ie", F::String, 50}, {"fornecedor_telefone", F::String, 50}, {"fornecedor_cep", F::String, 50},
         {"fornecedor_logradouro", F::String, 100}, {"fornecedor_end_numero", F::String, 50},
         {"fornecedor_end_complemento", F::String, 50}, {"fornecedor_bairro", F::String, 50},
         {"fornecedor_cidade", F::String, 50}, {"fornecedor_cod_ibge", F::Integer, 0},
         {"fornecedor_uf", F::String, 2}, {"transportador_cnpj", F::String, 50}, {"transportador_ie", F::String, 50},
         {"transportador_endereco", F::String, 50}, {"transportador_cidade", F::String, 50},
         {"transportador_razao", F::String, 100}, {"transportador_uf", F::String, 2}, {"valor_icms", F::Float, 0},
         {"valor_base_icms", F::Float, 0}, {"valor_icms_sub", F::Float, 0}, {"valor_base_icms_sub", F::Float, 0},
         {"valor_frete", F::Float, 0}, {"valor_seguro", F::Float, 0}, {"valor_ipi", F::Float, 0},
         {"valor_despesas", F::Float, 0}, {"valor_desconto", F::Float, 0}, {"valor_total", F::Float, 0},
         {"valor_produtos", F::Float, 0}, {"valor_pis", F::Float, 0}, {"valor_cofins", F::Float, 0},
         {"info_complementar", F::Memo, 0}, {"numero_fatura", F::String, 50}, {"tipo_pagamento", F::Integer, 0},
         {"transp_quantidade_volumes", F::Integer, 0}, {"transp_numero_volumes", F::String, 50},
         {"transp_especie", F::String, 50}, {"transp_marca", F::String, 50}, {"transp_peso_liquido", F::Float, 0},
         {"transp_peso_bruto", F::Float, 0}, {"transp_modalidade", F::Integer, 0}, {"transp_placa", F::String, 8},
         {"transp_placa_uf", F::String, 2}, {"transp_rntc", F::String, 0}, {"id_fornecedor_interno", F::Integer, 0},
         {"id_transportador_interno", F::Integer, 0}});
  // One row per item of the document. The fields codigo and codigo_ean hold what the supplier
  // sent, while cod_ref_interno, id_produto_interno and descricao_interna hold the company's
  // product matched to it. CarregarNFe fills qtde_orig and preco_orig with the same figures as
  // quantidade and valor_unitario.
  cdsNotaEntradaItem = std::make_shared<db::MemTable>();
  criar(*cdsNotaEntradaItem,
        {{"item", F::Integer, 0}, {"codigo", F::String, 50}, {"codigo_ean", F::String, 50},
         {"descricao", F::String, 100}, {"complemento_descricao", F::String, 100}, {"ncm", F::String, 0},
         {"cest", F::String, 0}, {"cfop", F::String, 4}, {"unidade", F::String, 3}, {"quantidade", F::Float, 0},
         {"valor_unitario", F::Float, 0}, {"valor_total", F::Float, 0}, {"valor_despesas", F::Float, 0},
         {"valor_seguro", F::Float, 0}, {"valor_desconto", F::Float, 0}, {"valor_frete", F::Float, 0},
         {"icms_origem", F::Integer, 0}, {"cst_icms", F::Integer, 0}, {"csosn", F::Integer, 0},
         {"cst_pis", F::Integer, 0}, {"cst_cofins", F::Integer, 0}, {"icms_aliq", F::Float, 0},
         {"valor_icms", F::Float, 0}, {"valor_base_icms", F::Float, 0}, {"icms_aliq_reducao", F::Float, 0},
         {"mvast", F::Float, 0}, {"valor_base_icms_sub", F::Float, 0}, {"icms_aliq_sub", F::Float, 0},
         {"valor_icms_sub", F::Float, 0}, {"valor_base_ipi", F::Float, 0}, {"ipi_aliq", F::Float, 0},
         {"valor_ipi", F::Float, 0}, {"valor_base_pis_cofins", F::Float, 0}, {"pis_aliq", F::Float, 0},
         {"valor_pis", F::Float, 0}, {"cofins_aliq", F::Float, 0}, {"valor_cofins", F::Float, 0},
         {"cod_ref_interno", F::String, 40}, {"id_produto_interno", F::Integer, 0},
         {"descricao_interna", F::String, 100}, {"flag_encontrado", F::Boolean, 0}, {"margem", F::Float, 0},
         {"valor_venda", F::Float, 0}, {"tipo_item", F::String, 1}, {"id_categoria", F::Integer, 0},
         {"qtde_orig", F::Float, 0}, {"preco_orig", F::Float, 0}, {"qtde_caixa", F::Float, 0},
         {"regime_normal", F::Boolean, 0}, {"pendencia_fiscal", F::String, 60}});
  cdsDocRef = std::make_shared<db::MemTable>();
  criar(*cdsDocRef, {{"tipo_doc", F::String, 3}, {"chave_nfe", F::String, 100}, {"numero_ecf", F::Integer, 0},
                     {"numero_cupom_ecf", F::Integer, 0}});
  cdsDuplicata = std::make_shared<db::MemTable>();
  criar(*cdsDuplicata, {{"numero_duplicata", F::String, 50}, {"data_vencimento", F::Date, 0}, {"valor", F::Float, 0}});

  db::DataSet& it = *cdsNotaEntradaItem;
  // The margin and the sale value follow each other; the guard keeps either
  // recomputation from starting the other.
  it.FieldByName(QStringLiteral("margem")).OnChange = [this](db::Field& f) {
    if (CalculandoMargemValorVenda) return;
    CalculandoMargemValorVenda = true;
    db::DataSet& d = f.dataSet();
    // ValorVendaDaMargem may give no value for a margin; the sale value then stays as it was.
    if (auto v = ValorVendaDaMargem(f.AsFloat(), d.FieldByName(QStringLiteral("valor_unitario")).AsFloat()))
      d.FieldByName(QStringLiteral("valor_venda")).setAsFloat(*v);
    CalculandoMargemValorVenda = false;
  };
  // The opposite direction: a sale value typed by the user gives the margin over valor_unitario.
  it.FieldByName(QStringLiteral("valor_venda")).OnChange = [this](db::Field& f) {
    if (CalculandoMargemValorVenda) return;
    CalculandoMargemValorVenda = true;
    db::DataSet& d = f.dataSet();
    d.FieldByName(QStringLiteral("margem"))
        .setAsFloat(MargemDoValorVenda(f.AsFloat(), d.FieldByName(QStringLiteral("valor_unitario")).AsFloat()));
    CalculandoMargemValorVenda = false;
  };
  // Brings the sale value in line with the margin once more before the row is stored. A change of
  // valor_unitario has no handler of its own, so without this step a new unit value would leave
  // the old sale value in the row. The margin is the side that is kept.
  it.BeforePost = [this](db::DataSet& d) {
    if (CalculandoMargemValorVenda) return;
    CalculandoMargemValorVenda = true;
    if (auto v = ValorVendaDaMargem(d.FieldByName(QStringLiteral("margem")).AsFloat(),
                                    d.FieldByName(QStringLiteral("valor_unitario")).AsFloat()))
      d.FieldByName(QStringLiteral("valor_venda")).setAsFloat(*v);
    CalculandoMargemValorVenda = false;
  };
  // Any new value in cod_ref_interno, typed or assigned, looks up its product. While
  // vincularProduto writes the field the lookup is off, because the product is known by id there
  // and its barcode may be empty.
  it.FieldByName(QStringLiteral("cod_ref_interno")).OnChange = [this](db::Field&) {
    if (!vinculandoPorId_) ResolverCodRefInterno();
  };

  dsNotaEntrada = new dbui::DataSource(cdsNotaEntrada, this);
  dsNotaEntradaItem = new dbui::DataSource(cdsNotaEntradaItem, this);
  dsDocRef = new dbui::DataSource(cdsDocRef, this);
  dsDuplicata = new dbui::DataSource(cdsDuplicata, this);
}

void TfrmControleNotaFiscalEntradaImportacao::FormShow() {
  TfrmModelo::FormShow();
  id_usuario_nota = Projeto.iUsuario;
}

// Returns the window to the state without an invoice. It serves both as preparation for a new file
// and as the way out when a load fails or is given up.
void TfrmControleNotaFiscalEntradaImportacao::LimparTudo() {
  VUVeNFe->NotasFiscais().Clear();
  for (db::MemTable* t : {cdsNotaEntrada.get(), cdsNotaEntradaItem.get(), cdsDocRef.get(), cdsDuplicata.get()}) {
    // A row still being edited or inserted is dropped first, so the table is emptied from the
    // browse state and no half-filled row gets posted.
    if (t->State() == db::DataSetState::Edit || t->State() == db::DataSetState::Insert) t->Cancel();
    t->EmptyDataSet();
  }
  // If the guard stayed set, margin and sale value would no longer follow each other in the next
  // invoice, so it is cleared together with the rows.
  CalculandoMargemValorVenda = false;
  pcPrincipal->setCurrentIndex(0);
}

// ----- loading

void TfrmControleNotaFiscalEntradaImportacao::btAdicionarItemClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Open;
  pedido.caption = QStringLiteral("Selecionar XML");
  pedido.filter = QStringLiteral("Arquivo XML (*.xml)");
  const QString caminho = ui::dialogs().file(pedido);
  // An empty path means the dialog was cancelled; an invoice already loaded stays as it is.
  if (caminho.isEmpty()) return;
  CarregarArquivo(caminho);
}

// Takes a file through loading, recipient check, matching and item review. A path that does not
// exist ends the work at once, with the tables untouched. If loading fails, or the user stops at
// the recipient question or does not confirm the review, tables and path are cleared, and in the
// review case the window closes too.
void TfrmControleNotaFiscalEntradaImportacao::CarregarArquivo(const QString& caminho) {
  edArquivo->setText(caminho);
  if (!QFileInfo::exists(caminho)) return;
  try {
    // Clearing comes before loading so that CarregarNFe, which reads the first invoice of the
    // component, cannot meet one from an earlier file.
    LimparTudo();
    VUVeNFe->NotasFiscais().LoadFromFile(caminho, false);
    CarregarNFe();
  } catch (const ui::AbortException&) {
    // An abort is passed on untouched and must have its handler before the general one, which
    // would show it as an unreadable file.
    throw;
  } catch (const std::exception& e) {
    // The failure may have come in the middle of CarregarNFe, with a header or some items already
    // in the tables. Those rows are removed before the message is shown.
    LimparTudo();
    edArquivo->clear();
    ui::Mensagem(QStringLiteral("Não foi possível carregar este arquivo, certifique-se de que o XML é de uma nota "
                                "válida!\nDetalhes do erro: \n") +
                     QString::fromUtf8(e.what()),
                 QString::fromUtf8(kAtencao), ui::Ok, ui::Icon::Warning, ui::Ok);
    return;
  }

  // The recipient's CNPJ is compared by digits only, so punctuation makes no difference. A
  // different company is not refused outright: the user may answer yes and continue.
  const QString destinatario = cdsNotaEntrada->FieldByName(QStringLiteral("cnpj_destinatario")).AsString();
  if (txt::ApenasDigitos(BuscarCnpjEmpresa()) != txt::ApenasDigitos(destinatario) &&
      !ui::Pergunta(QStringLiteral("CNPJ do Destinatário da Nota difere do CNPJ cadastrado da empresa. Deseja continuar "
                                   "com a importação?"))) {
    LimparTudo();
    edArquivo->clear();
    return;
  }

  // The supplier has to be matched before the products, because VerificaProdutos uses
  // id_fornecedor_interno to search by the supplier's own product codes.
  VerificaFornecedorTransportador();
  // With false, rows already matched are examined too, which suits a freshly loaded invoice.
  VerificaProdutos(false);

  // An invoice without items has nothing to review and stays loaded. The review window receives
  // this form as its argument and can work on its tables.
  if (!cdsNotaEntradaItem->IsEmpty()) {
    auto revisao = CriarFormulario(QStringLiteral("TfrmImportacaoItensImportar"), this,
                                   {QVariant::fromValue<QObject*>(this)});
    ExibirModal(*revisao);
    // The answer is read as a Qt property by name. A window that does not have the property gives
    // an invalid value, which toBool turns into false, the same as not confirmed.
    if (!revisao->property("ConfirmouProcesso").toBool()) {
      LimparTudo();
      edArquivo->clear();
      Close();
    }
  }
}

void TfrmControleNotaFiscalEntradaImportacao::CarregarNFe() {
  // Turns the first invoice of the loaded document into one header row, one row per item, and the
  // rows of referenced documents and instalments. It only copies and converts; the ids of
  // supplier, carrier and products stay empty until the matching that follows.
  cdsNotaEntrada->EmptyDataSet();
  cdsNotaEntradaItem->EmptyDataSet();
  cdsDocRef->EmptyDataSet();
  cdsDuplicata->EmptyDataSet();
  CalculandoMargemValorVenda = false;
  const vvnNFe::TNFe& n = VUVeNFe->NotasFiscais().Items(0).NFe();

  db::DataSet& h = *cdsNotaEntrada;
  auto H = [&h](const char* nome) -> db::Field& { return h.FieldByName(QLatin1String(nome)); };
  h.Append();
  H("cnpj_destinatario").setAsString(n.Dest.CNPJCPF);
  H("numero").setAsInteger(n.Ide.nNF);
  H("serie").setAsInteger(n.Ide.serie);
  // The Id attribute of an NF-e is the text "NFe" followed by the 44 digits of the access key, so
  // the key starts at position 3.
  H("chave_autorizacao").setAsString(n.infNFe.ID.mid(3, 44));
  H("natureza_operacao").setAsString(n.Ide.natOp);
  H("data_emissao").setAsDateTime(QDateTime(n.Ide.dEmi.Data(), n.Ide.dEmi.Hora()));
  const auto& t = n.Total.ICMSTot;
  H("valor_icms").setAsFloat(real(t.vICMS));
  H("valor_base_icms_sub").setAsFloat(real(t.vBCST));
  H("valor_icms_sub").setAsFloat(real(t.vST));
  H("valor_produtos").setAsFloat(real(t.vProd));
  H("valor_frete").setAsFloat(real(t.vFrete));
  H("valor_seguro").setAsFloat(real(t.vSeg));
  H("valor_desconto").setAsFloat(real(t.vDesc));
  H("valor_ipi").setAsFloat(real(t.vIPI));
  H("valor_pis").setAsFloat(real(t.vPIS));
  H("valor_cofins").setAsFloat(real(t.vCOFINS));
  H("valor_despesas").setAsFloat(real(t.vOutro));
  H("valor_total").setAsFloat(real(t.vNF));
  H("valor_base_icms").setAsFloat(real(t.vBC));
  H("info_complementar").setAsString(n.InfAdic.infCpl);

  H("fornecedor_ie").setAsString(n.Emit.IE);
  H("fornecedor_razao").setAsString(n.Emit.xNome);
  H("fornecedor_nome_fantasia").setAsString(n.Emit.xFant);
  H("fornecedor_cnpj").setAsString(n.Emit.CNPJCPF);
  const auto& e = n.Emit.EnderEmit;
  H("fornecedor_telefone").setAsString(e.fone);
  H("fornecedor_cep").setAsString(CepOitoDigitos(e.CEP));
  H("fornecedor_logradouro").setAsString(e.xLgr);
  H("fornecedor_end_numero").setAsString(e.nro);
  H("fornecedor_end_complemento").setAsString(e.xCpl);
  H("fornecedor_bairro").setAsString(e.xBairro);
  H("fornecedor_cod_ibge").setAsInteger(e.cMun);
  H("fornecedor_cidade").setAsString(e.xMun);
  H("fornecedor_uf").setAsString(e.UF);

  const auto& tr = n.Transp.Transporta;
  // Without a carrier's CNPJ or CPF the carrier fields stay null. An empty transportador_cnpj is
  // what the later steps read as "this invoice has no carrier".
  if (!tr.CNPJCPF.isEmpty()) {
    H("transportador_ie").setAsString(tr.IE);
    H("transportador_razao").setAsString(tr.xNome);
    H("transportador_cnpj").setAsString(tr.CNPJCPF);
    H("transportador_endereco").setAsString(tr.xEnder);
    H("transportador_cidade").setAsString(tr.xMun);
    H("transportador_uf").setAsString(tr.UF);
  }
  // Only the first volume group is kept, since the header has a single set of volume fields.
  if (n.Transp.Vol.Count() > 0) {
    const auto& v = n.Transp.Vol.Items(0);
    H("transp_quantidade_volumes").setAsInteger(v.qVol);
    H("transp_especie").setAsString(v.esp);
    H("transp_marca").setAsString(v.marca);
    H("transp_numero_volumes").setAsString(v.nVol);
    H("transp_peso_liquido").setAsFloat(real(v.pesoL));
    H("transp_peso_bruto").setAsFloat(real(v.pesoB));
  }
  // The conversion goes through the document's text code, so the stored number is that code and
  // not the position of the enumerator. The payment type two lines below, by contrast, takes the
  // enumerator's own number.
  H("transp_modalidade").setAsInteger(vvnNFe::ModalidadeFreteToStr(n.Transp.modFrete).toInt());
  H("numero_fatura").setAsString(n.Cobr.Fat.nFat);
  H("tipo_pagamento").setAsInteger(static_cast<int>(n.Ide.indPag));
  // The header has one CFOP while the document gives one per item; the first item's is used. An
  // invoice without items leaves it null.
  if (n.Det.Count() > 0) H("cfop").setAsString(n.Det.Items(0).Prod.CFOP);
  h.Post();

  // Whether the company has category 1 with sit_001 4 is asked once here, and definirCategoria
  // applies the answer to each item without another query.
  bool categoriaUm = false;
  BuscarPermissao(categoriaUm,
                  QStringLiteral("select cat_001, cat_002 from categoria where emp_001 = :emp_001 and sit_001 = 4 and "
                                 "cat_001 = :codigo"),
                  QVariantList{Projeto.iEmp, 1});

  // The issuer's tax regime decides which ICMS code an item carries: CST under the normal regime,
  // CSOSN otherwise. Only that one is filled, and PendenciaFiscal asks only for that one.
  const bool normal = n.Emit.CRT == vvnNFe::crtRegimeNormal;
  db::DataSet& it = *cdsNotaEntradaItem;
  auto I = [&it](const char* nome) -> db::Field& { return it.FieldByName(QLatin1String(nome)); };
  for (const auto& d : n.Det) {
    const auto& p = d.Prod;
    const auto& icms = d.Imposto.ICMS;
    it.Append();
    I("item").setAsInteger(p.nItem);
    I("codigo").setAsString(p.cProd);
    I("codigo_ean").setAsString(p.cEAN);
    I("descricao").setAsString(p.xProd);
    I("ncm").setAsString(p.NCM);
    I("cfop").setAsString(p.CFOP);
    I("unidade").setAsString(p.uCom);
    I("qtde_caixa").setAsFloat(1.0);
    I("quantidade").setAsFloat(real(p.qCom));
    // The document's quantity and unit price are kept a second time in qtde_orig and preco_orig,
    // apart from the working fields quantidade and valor_unitario.
    I("qtde_orig").setAsFloat(real(p.qCom));
    I("valor_unitario").setAsFloat(p.vUnCom);
    I("preco_orig").setAsFloat(p.vUnCom);
    I("valor_despesas").setAsFloat(real(p.vOutro));
    I("valor_frete").setAsFloat(real(p.vFrete));
    I("valor_seguro").setAsFloat(real(p.vSeg));
    I("valor_desconto").setAsFloat(real(p.vDesc));
    I("cest").setAsString(p.CEST);
    I("complemento_descricao").setAsString(d.infAdProd);
    // The item's total is product value less discount plus other expenses: 200.00 - 20.00 + 5.00
    // gives 185.00. Freight, insurance and IPI are not part of it and stay in their own fields.
    I("valor_total").setAsFloat(real(p.vProd - p.vDesc + p.vOutro));
    I("icms_origem").setAsInteger(static_cast<int>(icms.orig));
    I("icms_aliq").setAsFloat(real(icms.pICMS));
    I("valor_icms").setAsFloat(real(icms.vICMS));
    I("valor_base_icms").setAsFloat(real(icms.vBC));
    I("mvast").setAsFloat(real(icms.pMVAST));
    I("valor_base_icms_sub").setAsFloat(real(icms.vBCST));
    I("icms_aliq_sub").setAsFloat(real(icms.pICMSST));
    I("valor_icms_sub").setAsFloat(real(icms.vICMSST));
    I("icms_aliq_reducao").setAsFloat(real(icms.pRedBC));
    // A code the document gives that is none of the known ones stays empty,
    // for the user to choose in the review.
    auto codigo = [&I](const char* campo, std::optional<int> v) {
      if (v) I(campo).setAsInteger(*v);
      else I(campo).Clear();
    };
    I("regime_normal").setAsBoolean(normal);
    if (normal)
      codigo("cst_icms", CstIcmsDoCodigo(dfe::CSTIcmsToStr(icms.CST)));
    else
      codigo("csosn", CsosnDoCodigo(dfe::CSOSNIcmsToStr(icms.CSOSN)));
    codigo("cst_pis", CstPisCofinsDoCodigo(dfe::CstPisToStr(d.Imposto.PIS.CST)));
    codigo("cst_cofins", CstPisCofinsDoCodigo(dfe::CstCofinsToStr(d.Imposto.COFINS.CST)));
    // Must come after regime_normal and the ICMS, PIS and COFINS codes, because the text is worked
    // out from what these fields hold at this moment.
    I("pendencia_fiscal").setAsString(PendenciaFiscal(it));
    I("valor_base_pis_cofins").setAsFloat(real(d.Imposto.PIS.vBC));
    I("pis_aliq").setAsFloat(real(d.Imposto.PIS.pPIS));
    I("valor_pis").setAsFloat(real(d.Imposto.PIS.vPIS));
    I("cofins_aliq").setAsFloat(real(d.Imposto.COFINS.pCOFINS));
    I("valor_cofins").setAsFloat(real(d.Imposto.COFINS.vCOFINS));
    I("valor_base_ipi").setAsFloat(real(d.Imposto.IPI.vBC));
    I("ipi_aliq").setAsFloat(real(d.Imposto.IPI.pIPI));
    I("valor_ipi").setAsFloat(real(d.Imposto.IPI.vIPI));
    // Both assignments below run the margin handlers, which read valor_unitario, so the unit value
    // has to be in the row already. The sale value starts as the supplier's unit price, and its
    // handler then derives the margin.
    I("margem").setAsFloat(0.0);
    I("valor_venda").setAsFloat(p.vUnCom);
    I("flag_encontrado").setAsBoolean(false);
    // Items read from the XML are entered as products, kind "M"; the insert into nota_entrada_item
    // writes the same kind.
    I("tipo_item").setAsString(QStringLiteral("M"));
    definirCategoria(categoriaUm);
    it.Post();
  }
  it.First();

  // A referenced document is stored as "NFE" when it has an access key, or as "ECF" when both the
  // printer and the coupon number are given. References of another kind, or with only one of the
  // two numbers, are passed over.
  for (const auto& r : n.Ide.NFref) {
    if (!r.refNFe.trimmed().isEmpty()) {
      cdsDocRef->Append();
      cdsDocRef->FieldByName(QStringLiteral("tipo_doc")).setAsString(QStringLiteral("NFE"));
      cdsDocRef->FieldByName(QStringLiteral("chave_nfe")).setAsString(r.refNFe);
      cdsDocRef->Post();
    } else if (!r.RefECF.nECF.isEmpty() && !r.RefECF.nCOO.isEmpty()) {
      cdsDocRef->Append();
      cdsDocRef->FieldByName(QStringLiteral("tipo_doc")).setAsString(QStringLiteral("ECF"));
      cdsDocRef->FieldByName(QStringLiteral("numero_ecf")).setAsInteger(r.RefECF.nECF.toInt());
      cdsDocRef->FieldByName(QStringLiteral("numero_cupom_ecf")).setAsInteger(r.RefECF.nCOO.toInt());
      cdsDocRef->Post();
    }
  }
  // One row per instalment of the billing group; an invoice without instalments leaves the table
  // empty, and nothing is written for it later.
  for (const auto& dup : n.Cobr.Dup) {
    cdsDuplicata->Append();
    cdsDuplicata->FieldByName(QStringLiteral("numero_duplicata")).setAsString(dup.nDup);
    cdsDuplicata->FieldByName(QStringLiteral("data_vencimento")).setAsDate(dup.dVenc.Data());
    cdsDuplicata->FieldByName(QStringLiteral("valor")).setAsFloat(real(dup.vDup));
    cdsDuplicata->Post();
  }
  cdsDocRef->First();
  cdsDuplicata->First();
}

// Gives the current item category 1, or leaves the category empty with a warning. An empty
// category does not stop the registration: ImportaProdutos then takes the company's first category
// with sit_001 4. The row must be in insert or edit state.
void TfrmControleNotaFiscalEntradaImportacao::definirCategoria(bool categoriaUmExiste) {
  if (categoriaUmExiste) {
    cdsNotaEntradaItem->FieldByName(QStringLiteral("id_categoria")).setAsInteger(1);
    return;
  }
  ui::Mensagem(QStringLiteral("CATEGORIA NÃO CADASTRADA, POR FAVOR INFORMAR UMA CATEGORIA CADASTRADA"),
               QStringLiteral("ALTERTA"), ui::Ok, ui::Icon::Warning, ui::Ok);
  cdsNotaEntradaItem->FieldByName(QStringLiteral("id_categoria")).Clear();
}

// ----- matching

void TfrmControleNotaFiscalEntradaImportacao::VerificaFornecedorTransportador() {
  // Looks up the supplier and the carrier by CNPJ and stores the ids in the header. This is more
  // than a check: unless the carrier is found, it goes on to ImportaFornecedorTransportador, which
  // can insert records. A newly inserted record gets its id into the header only at the next call.
  db::DataSet& h = *cdsNotaEntrada;
  if (h.IsEmpty()) return;
  db::Connection& c = ConexaoPrincipal();
  const QVariant fornecedor = fornecedorPorCnpj(c, h.FieldByName(QStringLiteral("fornecedor_cnpj")).AsString());
  const QString cnpjTransp = h.FieldByName(QStringLiteral("transportador_cnpj")).AsString();
  const QVariant transportador = fornecedorPorCnpj(c, cnpjTransp);
  h.Edit();
  h.FieldByName(QStringLiteral("id_fornecedor_interno")).setValue(fornecedor);
  // With a known carrier the method stops here. A supplier that was not found then keeps an empty
  // id and is registered through btImportarCadastrosClick.
  if (transportador.isValid() && !cnpjTransp.isEmpty()) {
    h.FieldByName(QStringLiteral("id_transportador_interno")).setValue(transportador);
    h.Post();
    return;
  }
  // The header is posted before going on, because ImportaFornecedorTransportador reads the two id
  // fields back from it to decide what is missing.
  h.Post();
  ImportaFornecedorTransportador();
}

// Registers the supplier and the carrier of the invoice as suppliers of the company, each only if
// its id in the header is still empty. The two inserts are separate transactions, so the supplier
// remains registered if the carrier's insert fails. The header is not changed.
void TfrmControleNotaFiscalEntradaImportacao::ImportaFornecedorTransportador() {
  db::DataSet& h = *cdsNotaEntrada;
  if (h.IsEmpty()) return;
  db::Connection& c = ConexaoPrincipal();
  auto H = [&h](const char* nome) { return h.FieldByName(QLatin1String(nome)).AsString(); };
  if (h.FieldByName(QStringLiteral("id_fornecedor_interno")).IsNull()) {
    // The code is an integer field read as text, so a document without it can give "0". No IBGE
    // code is then written for the supplier, while any other value is kept as given.
    const QString ibge = H("fornecedor_cod_ibge");
    auto cidade = abrir(c, QStringLiteral("select cid_001 from cidades where cid_003 = :ibge"),
                        {{QStringLiteral("ibge"), ibge}});
    const QString fantasia = H("fornecedor_nome_fantasia");
    // The trade name is optional in the document, so the legal name takes its place when it is
    // empty. A city unknown to the cidades table leaves id_cidade null and does not stop the
    // registration.
    inserirFornecedor(c, {{QStringLiteral("nome_fantasia"), fantasia.isEmpty() ? H("fornecedor_razao") : fantasia},
                          {QStringLiteral("id_cidade"), cidade->IsEmpty() ? QVariant() : cidade->Fields(0).Value()},
                          {QStringLiteral("razao_social"), H("fornecedor_razao")},
                          {QStringLiteral("endereco_logradouro"), H("fornecedor_logradouro")},
                          {QStringLiteral("endereco_numero"), H("fornecedor_end_numero")},
                          {QStringLiteral("endereco_bairro"), H("fornecedor_bairro")},
                          {QStringLiteral("endereco_cidade"), H("fornecedor_cidade")},
                          {QStringLiteral("endereco_uf"), H("fornecedor_uf")},
                          {QStringLiteral("endereco_cep"), H("fornecedor_cep")},
                          {QStringLiteral("endereco_complemento"), H("fornecedor_end_complemento")},
                          {QStringLiteral("telefone1"), H("fornecedor_telefone")},
                          {QStringLiteral("cnpj"), H("fornecedor_cnpj")},
                          {QStringLiteral("codigo_ibge"), textoOuNulo(ibge == QLatin1String("0") ? QString() : ibge)},
                          {QStringLiteral("inscricao_estadual"), H("fornecedor_ie")}});
  }
  const QString cnpjTransp = H("transportador_cnpj");
  if (h.FieldByName(QStringLiteral("id_transportador_interno")).IsNull() && !cnpjTransp.isEmpty()) {
    // The carrier group of an NF-e names its city and state but has no IBGE code, so the city is
    // found by both names, ignoring case. The query gives the IBGE code in column 0 and the city's
    // id in column 1, and the insert below reads them by these positions.
    auto cidade = abrir(c,
                        QStringLiteral("select c.cid_003 as cod_ibge, c.cid_001 as id_cidade from cidades c join estados "
                                       "e on c.est_001 = e.est_001 where upper(e.est_003) = upper(:uf) and "
                                       "upper(c.cid_002) = upper(:cidade)"),
                        {{QStringLiteral("uf"), H("transportador_uf")}, {QStringLiteral("cidade"), H("transportador_cidade")}});
    const QString razao = H("transportador_razao");
    // Address number, district, postal code, complement and telephone are not in the carrier's
    // data. They are passed as empty values because the shared insert expects those parameters.
    inserirFornecedor(c, {{QStringLiteral("nome_fantasia"), razao},
                          {QStringLiteral("id_cidade"), cidade->IsEmpty() ? QVariant() : cidade->Fields(1).Value()},
                          {QStringLiteral("razao_social"), razao},
                          {QStringLiteral("endereco_logradouro"), H("transportador_endereco")},
                          {QStringLiteral("endereco_numero"), QVariant()},
                          {QStringLiteral("endereco_bairro"), QVariant()},
                          {QStringLiteral("endereco_cidade"), H("transportador_cidade")},
                          {QStringLiteral("endereco_uf"), H("transportador_uf")},
                          {QStringLiteral("endereco_cep"), QVariant()},
                          {QStringLiteral("endereco_complemento"), QVariant()},
                          {QStringLiteral("telefone1"), QVariant()},
                          {QStringLiteral("cnpj"), cnpjTransp},
                          {QStringLiteral("codigo_ibge"), cidade->IsEmpty() ? QVariant() : cidade->Fields(0).Value()},
                          {QStringLiteral("inscricao_estadual"), H("transportador_ie")}});
  }
}

// Links the current item to a product already identified by its id. The row must be in edit or
// insert state. The caller's text is written to cod_ref_interno with the lookup switched off;
// otherwise a product without a barcode would empty the field, run the handler and lose the link
// being made.
void TfrmControleNotaFiscalEntradaImportacao::vincularProduto(int id, const QString& codigoBarras, const QString& nome,
                                                              double margem) {
  db::DataSet& it = *cdsNotaEntradaItem;
  vinculandoPorId_ = true;
  // A product without a barcode leaves the reference null, and flag_encontrado is what tells that
  // the item is linked all the same.
  it.FieldByName(QStringLiteral("cod_ref_interno")).setValue(textoOuNulo(codigoBarras));
  vinculandoPorId_ = false;
  it.FieldByName(QStringLiteral("descricao_interna")).setAsString(nome);
  it.FieldByName(QStringLiteral("id_produto_interno")).setAsInteger(id);
  it.FieldByName(QStringLiteral("flag_encontrado")).setAsBoolean(true);
  // Assigning the product's margin runs its handler, which works out a new sale value from the
  // item's unit value. The sale value taken from the XML price is replaced at this point.
  it.FieldByName(QStringLiteral("margem")).setAsFloat(margem);
}

// Removes the link but leaves margin and sale value as they are. It does not touch
// cod_ref_interno, which is already empty when ResolverCodRefInterno calls it.
void TfrmControleNotaFiscalEntradaImportacao::desvincularProduto() {
  db::DataSet& it = *cdsNotaEntradaItem;
  it.FieldByName(QStringLiteral("descricao_interna")).Clear();
  it.FieldByName(QStringLiteral("id_produto_interno")).Clear();
  it.FieldByName(QStringLiteral("flag_encontrado")).setAsBoolean(false);
}

// Runs when cod_ref_interno changes and turns the typed or assigned barcode into a product of the
// company. An empty value removes the link, a known barcode sets it, and an unknown one is wiped
// from the field. If several products share the barcode, the one with the lowest mat_001 is taken.
void TfrmControleNotaFiscalEntradaImportacao::ResolverCodRefInterno() {
  db::DataSet& it = *cdsNotaEntradaItem;
  db::Field& ref = it.FieldByName(QStringLiteral("cod_ref_interno"));
  if (ref.IsNull() || ref.AsString().isEmpty()) {
    desvincularProduto();
    return;
  }
  auto q = abrir(ConexaoPrincipal(),
                 QStringLiteral("select mat_003 as descricao, mat_001 as id, mat_018 as margem from materiais where "
                                "mat_004 = :codigo and emp_001 = :emp order by mat_001 limit 1"),
                 {{QStringLiteral("codigo"), ref.AsString()}, {QStringLiteral("emp"), Projeto.iEmp}});
  if (q->IsEmpty()) {
    ref.Clear();  // clears the link through this same handler
    return;
  }
  // The row's own reference is handed back to vincularProduto, which writes it again with the
  // lookup off, so the handler does not start a second search.
  vincularProduto(q->FieldByName(QStringLiteral("id")).AsInteger(), ref.AsString(),
                  q->FieldByName(QStringLiteral("descricao")).AsString(),
                  q->FieldByName(QStringLiteral("margem")).AsFloat());
}

void TfrmControleNotaFiscalEntradaImportacao::VerificaProdutos(bool ignora_preenchido) {
  // Matches the items with the company's products, first by barcode and then by the code the
  // supplier uses for them. With ignora_preenchido, rows already linked are left alone, which
  // keeps links chosen by the user; without it they are matched again and lose the link if nothing
  // is found. The user's row is restored at the end.
  db::DataSet& it = *cdsNotaEntradaItem;
  if (!it.Active() || it.IsEmpty()) return;
  db::Connection& c = ConexaoPrincipal();
  // Null when there is no header or the supplier is not registered yet; the search by supplier
  // code is then left out.
  const QVariant fornecedor = cdsNotaEntrada->IsEmpty()
                                  ? QVariant()
                                  : cdsNotaEntrada->FieldByName(QStringLiteral("id_fornecedor_interno")).Value();
  const int atual = it.RecNo();
  it.DisableControls();
  for (it.First(); !it.Eof(); it.Next()) {
    // In a for loop, continue still runs it.Next(), so the walk goes on with the following row.
    if (ignora_preenchido && it.FieldByName(QStringLiteral("flag_encontrado")).AsBoolean()) continue;
    const QString ean = it.FieldByName(QStringLiteral("codigo_ean")).AsString();
    it.Edit();
    bool achou = false;
    if (EhCodigoBarras(ean)) {
      auto q = abrir(c,
                     QStringLiteral("select mat_004 from materiais where mat_004 = :ean and emp_001 = :emp "
                                    "order by mat_001 limit 1"),
                     {{QStringLiteral("ean"), ean}, {QStringLiteral("emp"), Projeto.iEmp}});
      if (!q->IsEmpty()) {
        // The assignment does the linking: its change handler finds the product and sets the
        // fields. The flag read on the next line is therefore the handler's result, and the row
        // must already be in edit state.
        it.FieldByName(QStringLiteral("cod_ref_interno")).setAsString(q->Fields(0).AsString());
        achou = it.FieldByName(QStringLiteral("flag_encontrado")).AsBoolean();
      }
    }
    if (!achou && fornecedor.isValid() && !fornecedor.isNull()) {
      // Linked by the product's id: a product without a barcode is found too.
      auto q = abrir(c,
                     QStringLiteral("select m.mat_001, m.mat_004, m.mat_003, m.mat_018 from materiais_fornecedor mf "
                                    "join materiais m on m.mat_001 = mf.id_material and m.emp_001 = mf.id_empresa "
                                    "where mf.id_fornecedor = :fornecedor and mf.id_empresa = :emp and "
                                    "mf.codigo_fornecedor = :codigo order by m.mat_001 limit 1"),
                     {{QStringLiteral("fornecedor"), fornecedor},
                      {QStringLiteral("emp"), Projeto.iEmp},
                      {QStringLiteral("codigo"), it.FieldByName(QStringLiteral("codigo")).AsString()}});
      if (!q->IsEmpty()) {
        vincularProduto(q->Fields(0).AsInteger(), q->Fields(1).AsString(), q->Fields(2).AsString(),
                        q->Fields(3).AsFloat());
        achou = true;
      }
    }
    // Emptying the reference runs the handler, which removes id, description and flag. An earlier
    // link thus disappears from an item that no longer matches anything.
    if (!achou) it.FieldByName(QStringLiteral("cod_ref_interno")).Clear();
    it.Post();
  }
  // Record numbers start at 1, so a value above 0 means there was a current row to go back to.
  if (atual > 0) it.setRecNo(atual);
  it.EnableControls();
}

// Answers whether supplier, carrier or products are still missing, after matching them again.
// Since it calls VerificaFornecedorTransportador, asking may itself register a supplier or
// carrier. The carrier counts as missing only if the invoice names one, and a missing header
// counts as a missing supplier.
bool TfrmControleNotaFiscalEntradaImportacao::CadastrosPendentes(bool& flag_fornecedor, bool& flag_transportador,
                                                                 bool& flag_produtos) {
  VerificaFornecedorTransportador();
  VerificaProdutos(true);
  db::DataSet& h = *cdsNotaEntrada;
  flag_fornecedor = h.IsEmpty() || h.FieldByName(QStringLiteral("id_fornecedor_interno")).IsNull();
  flag_transportador = !h.IsEmpty() && !h.FieldByName(QStringLiteral("transportador_cnpj")).AsString().isEmpty() &&
                       h.FieldByName(QStringLiteral("id_transportador_interno")).IsNull();
  flag_produtos = false;
  db::DataSet& it = *cdsNotaEntradaItem;
  // This walk only reads the flags and puts the cursor back afterwards. One unmatched item is
  // enough to set flag_produtos.
  const int atual = it.RecNo();
  for (it.First(); !it.Eof(); it.Next())
    if (!it.FieldByName(QStringLiteral("flag_encontrado")).AsBoolean()) flag_produtos = true;
  if (atual > 0) it.setRecNo(atual);
  return flag_fornecedor || flag_transportador || flag_produtos;
}

// ----- registering what is missing

int TfrmControleNotaFiscalEntradaImportacao::ObterUnidade(const QString& sigla) {
  // Returns the id of the company's unit with this abbreviation and creates it if there is none.
  // The text is compared and stored in upper case, so "kg" and "KG" end in the same unit.
  db::Connection& c = ConexaoPrincipal();
  const QString texto = sigla.toUpper();
  auto buscar = [&]() {
    auto q = abrir(c,
                   QStringLiteral("select uni_001 from unidades where upper(uni_003) = upper(:sigla) and emp_001 = :emp "
                                  "order by uni_001 limit 1"),
                   {{QStringLiteral("sigla"), texto}, {QStringLiteral("emp"), Projeto.iEmp}});
    return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
  };
  // The usual case ends here, without opening a transaction or taking the lock.
  if (const int id = buscar()) return id;
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, QStringLiteral("unidades"), Projeto.iEmp);
  // The search is repeated under the lock, because another terminal may have created the unit
  // between the first search and the lock. Without it the same abbreviation could be entered
  // twice.
  int id = buscar();
  if (id == 0) {
    // InserirComProximoCodigo supplies the number and the lambda writes the row with it; the
    // returned code becomes the id. Abbreviation and name both receive the same text, as the XML
    // gives nothing more.
    id = InserirComProximoCodigo(c, QStringLiteral("unidades"), QStringLiteral("uni_001"), Projeto.iEmp,
                                 QStringLiteral("emp_001"), QString(), [&](int codigo) {
                                   executarSql(c,
                                            QStringLiteral("insert into unidades (uni_001, emp_001, uni_002, uni_003, "
                                                           "sit_001, usu_001_1, dat_001_1) values (:codigo, :emp, "
                                                           ":unidade, :unidade, 4, :usuario, localtimestamp)"),
                                            {{QStringLiteral("codigo"), codigo},
                                             {QStringLiteral("emp"), Projeto.iEmp},
                                             {QStringLiteral("unidade"), texto},
                                             {QStringLiteral("usuario"), id_usuario_nota}});
                                 });
  }
  tx.commit();
  return id;
}

void TfrmControleNotaFiscalEntradaImportacao::ImportaProdutos() {
  // Registers a product for each item that has no link yet. Each product has a transaction of its
  // own, so a failure at the third item leaves the first two registered, and a repeated run
  // continues with those still unlinked.
  db::DataSet& it = *cdsNotaEntradaItem;
  if (it.IsEmpty()) return;
  db::Connection& c = ConexaoPrincipal();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  it.DisableControls();
  const int atual = it.RecNo();
  const QVariant fornecedor = cdsNotaEntrada->FieldByName(QStringLiteral("id_fornecedor_interno")).Value();
  // Undoes the three things changed above: the wait cursor, the disabled controls and the current
  // row. It is called on success and on failure alike; otherwise an error would leave the grid
  // frozen under the wait cursor.
  auto restaurar = [&] {
    if (atual > 0 && atual <= it.RecordCount()) it.setRecNo(atual);
    it.EnableControls();
    QApplication::restoreOverrideCursor();
  };
  try {
    // The rows are addressed by number because VerificaProdutos, called at the end of each turn,
    // walks through the same table. If items 1 and 4 have the same barcode, registering item 1
    // links item 4 as well, and the flag test makes the loop skip it.
    for (int n = 1; n <= it.RecordCount(); ++n) {
      it.setRecNo(n);
      if (it.FieldByName(QStringLiteral("flag_encontrado")).AsBoolean()) continue;
      auto I = [&it](const char* nome) -> db::Field& { return it.FieldByName(QLatin1String(nome)); };
      const QString ean = I("codigo_ean").AsString();
      const QString codigoFornecedor = I("codigo").AsString();
      // Done before the product's transaction starts, since ObterUnidade may open and commit one
      // of its own. A new unit therefore stays even if the product is not written.
      const int unidade = ObterUnidade(I("unidade").AsString());
      QVariant categoria = I("id_categoria").Value();
      // An item left without a category gets the company's lowest one with sit_001 4. If there is
      // none either, the product is sent without a category.
      if (categoria.isNull() || !categoria.isValid()) {
        auto q = abrir(c,
                       QStringLiteral("select cat_001 from categoria where emp_001 = :emp and sit_001 = 4 order by "
                                      "cat_001 limit 1"),
                       {{QStringLiteral("emp"), Projeto.iEmp}});
        categoria = q->IsEmpty() ? QVariant() : q->Fields(0).Value();
      }
      const double quantidade = I("quantidade").AsFloat();
      // The cost is rounded to two decimals: a result of 12.3467 becomes 1234.67, then 1235, and
      // is stored as 12.35.
      const double custo = std::round(CustoUnitario(inserir_custos_impostos_importacao_nfe, I("valor_unitario").AsFloat(),
                                                    I("valor_ipi").AsFloat(), I("valor_icms_sub").AsFloat(),
                                                    quantidade) * 100.0) / 100.0;
      QVariantMap v{{QStringLiteral("emp"), Projeto.iEmp},
                    {QStringLiteral("nome"), I("descricao").AsString().left(100)},
                    {QStringLiteral("unidade"), unidade},
                    {QStringLiteral("venda"), I("valor_venda").AsFloat()},
                    {QStringLiteral("custo"), custo},
                    {QStringLiteral("categoria"), categoria},
                    {QStringLiteral("origem"), I("icms_origem").AsInteger()},
                    {QStringLiteral("cfop"), I("cfop").AsString()},
                    {QStringLiteral("icms"), I("icms_aliq").AsFloat()},
                    // A code the document did not give stays empty on the product too.
                    {QStringLiteral("cst"), I("cst_icms").Value()},
                    {QStringLiteral("pis"), I("pis_aliq").AsFloat()},
                    {QStringLiteral("cofins"), I("cofins_aliq").AsFloat()},
                    {QStringLiteral("cst_pis"), I("cst_pis").Value()},
                    {QStringLiteral("cst_cofins"), I("cst_cofins").Value()},
                    {QStringLiteral("ncm"), I("ncm").AsString()},
                    {QStringLiteral("csosn"), I("csosn").Value()},
                    {QStringLiteral("cest"), I("cest").AsString()},
                    {QStringLiteral("margem"), I("margem").AsFloat()},
                    {QStringLiteral("fornecedor"), fornecedor},
                    {QStringLiteral("usuario"), id_usuario_nota}};
      {
        db::TransactionScope tx(c);
        // The lock covers both the check for the barcode and the choice of the next code, so two
        // terminals cannot take the same number or register the same barcode at once.
        BloquearTabelaChave(c, QStringLiteral("materiais"), Projeto.iEmp);
        // Another terminal may have registered the same barcode meanwhile.
        bool existe = false;
        if (EhCodigoBarras(ean))
          BuscarPermissao(c, existe, QStringLiteral("select 1 from materiais where mat_004 = :ean and emp_001 = :emp"),
                          QVariantList{ean, Projeto.iEmp});
        // If the barcode has appeared meanwhile, nothing is written; the VerificaProdutos call
        // after the block finds that product by its barcode and links the item.
        if (!existe) {
          const int id = InserirComProximoCodigo(
              c, QStringLiteral("materiais"), QStringLiteral("mat_001"), Projeto.iEmp, QStringLiteral("emp_001"),
              QString(), [&](int codigo) {
                QVariantMap p = v;
                p[QStringLiteral("id")] = codigo;
                // An item whose EAN is not accepted as a barcode gets its own product code
                // instead: product 812 is stored with mat_004 "812". Products registered here can
                // thus be found by typing that number in cod_ref_interno.
                p[QStringLiteral("barras")] = EhCodigoBarras(ean) ? ean : QString::number(codigo);
                p[QStringLiteral("agora")] = AgoraServidor(c);
                executarSql(c,
                         QStringLiteral(
                             "insert into materiais (mat_001, emp_001, mat_003, mat_004, uni_001, mat_008, "
                             " valor_tabela2, mat_012, cat_001, orm_codigo, cfop_consumidor, icms, cst_consumidor, "
                             " pis, cofins, pis_codigo_saida, cof_codigo_saida, ncm, cso_codigo, cest, mat_018, "
                             " id_fornecedor, usu_001_1, dat_001_1, mtp_001, mat_009, mat_006, mat_021, "
                             " tipo_producao, sit_001, id_setor) values (:id, :emp, :nome, :barras, :unidade, "
                             " :venda, :venda, :custo, :categoria, :origem, :cfop, :icms, :cst, :pis, :cofins, "
                             " :cst_pis, :cst_cofins, :ncm, :csosn, :cest, :margem, :fornecedor, :usuario, :agora, "
                             " 1, 1, 0.00, 0, 'T', 4, 1)"),
                         p);
              });
          // Stores which of the supplier's codes stands for this product, so the supplier's next
          // invoice finds it without a barcode. It is in the same transaction as the product. A
          // code already linked for this supplier is left as it is.
          if (fornecedor.isValid() && !fornecedor.isNull()) {
            bool temCodigo = false;
            BuscarPermissao(c, temCodigo,
                            QStringLiteral("select 1 from materiais_fornecedor where id_empresa = :emp and "
                                           "id_fornecedor = :fornecedor and codigo_fornecedor = :codigo"),
                            QVariantList{Projeto.iEmp, fornecedor, codigoFornecedor});
            if (!temCodigo)
              executarSql(c,
                       QStringLiteral("insert into materiais_fornecedor (id_material, id_empresa, id_fornecedor, "
                                      "codigo_fornecedor) values (:material, :id_empresa, :id_fornecedor, "
                                      ":codigo_fornecedor)"),
                       {{QStringLiteral("material"), id},
                        {QStringLiteral("id_empresa"), Projeto.iEmp},
                        {QStringLiteral("id_fornecedor"), fornecedor},
                        {QStringLiteral("codigo_fornecedor"), codigoFornecedor}});
          }
        }
        tx.commit();
      }
      // Later items with the same barcode or supplier code find this product.
      VerificaProdutos(true);
    }
  } catch (...) {
    // The error itself goes on to the caller; only the screen is put right here.
    restaurar();
    throw;
  }
  restaurar();
}

// Lists the tax codes the item still lacks, by the names the user knows; an empty text means none
// is missing. An item under the normal regime without CST and CST PIS gives "CST, CST PIS". Of the
// two ICMS codes only the one of the issuer's regime is asked for.
QString TfrmControleNotaFiscalEntradaImportacao::PendenciaFiscal(db::DataSet& item) {
  QStringList faltam;
  const bool normal = item.FieldByName(QStringLiteral("regime_normal")).AsBoolean();
  if (normal && item.FieldByName(QStringLiteral("cst_icms")).IsNull()) faltam << QStringLiteral("CST");
  if (!normal && item.FieldByName(QStringLiteral("csosn")).IsNull()) faltam << QStringLiteral("CSOSN");
  if (item.FieldByName(QStringLiteral("cst_pis")).IsNull()) faltam << QStringLiteral("CST PIS");
  if (item.FieldByName(QStringLiteral("cst_cofins")).IsNull()) faltam << QStringLiteral("CST COFINS");
  return faltam.join(QStringLiteral(", "));
}

// Changes one tax code of the current item. True means the row was changed and posted; false means
// there is no item or the text is not a known code, and the row is as before. An empty text is
// accepted and clears the code, which then counts as missing again.
bool TfrmControleNotaFiscalEntradaImportacao::AlterarCodigoFiscal(const QString& campo, const QString& texto) {
  db::DataSet& it = *cdsNotaEntradaItem;
  if (it.IsEmpty()) return false;
  const QString t = texto.trimmed();
  // The field decides which table of codes the text is checked against; PIS and COFINS share one.
  // A field name outside these four is a mistake in the calling code and raises an exception
  // before the row is touched.
  std::optional<int> codigo;
  if (campo == QLatin1String("cst_icms")) codigo = CstIcmsDoCodigo(t);
  else if (campo == QLatin1String("csosn")) codigo = CsosnDoCodigo(t);
  else if (campo == QLatin1String("cst_pis") || campo == QLatin1String("cst_cofins")) codigo = CstPisCofinsDoCodigo(t);
  else throw std::invalid_argument("código fiscal desconhecido: " + campo.toStdString());
  if (!t.isEmpty() && !codigo) {
    ui::Aviso(QStringLiteral("Código fiscal inválido: %1").arg(t));
    return false;
  }
  it.Edit();
  if (codigo) it.FieldByName(campo).setAsInteger(*codigo);
  else it.FieldByName(campo).Clear();
  // Worked out after the new code is in the field and posted together with it, so the list of
  // missing codes always matches the row.
  it.FieldByName(QStringLiteral("pendencia_fiscal")).setAsString(PendenciaFiscal(it));
  it.Post();
  return true;
}

void TfrmControleNotaFiscalEntradaImportacao::btImportarCadastrosClick() {
  // Registers what the invoice needs and the company does not have yet, after asking the user. An
  // unregistered item, supplier or carrier blocks btnImportarNFeClick, so this normally comes
  // before it.
  if (cdsNotaEntrada->IsEmpty()) return;
  bool fornecedor = false, transportador = false, produtos = false;
  if (!CadastrosPendentes(fornecedor, transportador, produtos)) {
    ui::Informacao(QStringLiteral("Todos os dados de fornecedor e produtos já encontram-se no banco de dados!"));
  } else if (ui::Pergunta(QStringLiteral("Confirma a importação dos dados de fornecedor e produtos desta nota?"))) {
    if (fornecedor || transportador) {
      ImportaFornecedorTransportador();
      // The registration does not write the new ids into the header, so the search is repeated.
      // ImportaProdutos needs the supplier's id to store the supplier's product codes.
      VerificaFornecedorTransportador();
    }
    if (produtos) ImportaProdutos();
  }
  // Runs in all three cases, also when the user declines, so the grid shows the current links.
  // Items already linked keep their product.
  VerificaFornecedorTransportador();
  VerificaProdutos(true);
}

// ----- importing

void TfrmControleNotaFiscalEntradaImportacao::btnImportarNFeClick() {
  // Stores the loaded invoice and posts it. The checks come first: a loaded invoice, nothing
  // unregistered, no duplicate, and the user's consent. Then header, XML, items, references and
  // instalments are written in one transaction, all or nothing.
  if (cdsNotaEntrada->IsEmpty()) {
    ui::Aviso(QStringLiteral("Nenhuma nota selecionada para importar!"));
    return;
  }
  bool fornecedor = false, transportador = false, produtos = false;
  // This gate guarantees that the supplier and product ids bound below are filled, and the
  // carrier's too if the invoice has one.
  if (CadastrosPendentes(fornecedor, transportador, produtos)) {
    QString m = QStringLiteral("Impossível fazer a importação!\n");
    if (fornecedor) m += QStringLiteral("Fornecedor não encontrado no cadastro!\n");
    if (transportador) m += QStringLiteral("Transportador não encontrado no cadastro!\n");
    if (produtos)
      m += QStringLiteral("Produto(s) não encontrado(s) no cadastro! Faça a importação dos cadastros ou selecione os "
                          "registros correspondentes para cada item!\n");
    ui::Aviso(m);
    return;
  }
  db::DataSet& h = *cdsNotaEntrada;
  // A value still being typed in the invoice tab is posted first, so that the insert takes the
  // user's latest data.
  if (h.State() != db::DataSetState::Browse) h.Post();
  auto H = [&h](const char* nome) -> db::Field& { return h.FieldByName(QLatin1String(nome)); };
  db::Connection& c = ConexaoPrincipal();

  // The same supplier, number and series in the year of issue is the invoice
  // imported already.
  auto duplicada = [&] {
    bool existe = false;
    BuscarPermissao(c, existe,
                    QStringLiteral("select 1 from nota_entrada where id_empresa = :emp and id_fornecedor = :fornecedor "
                                   "and numero = :numero and serie = :serie and date_part('year', data_emissao) = "
                                   "date_part('year', cast(:emissao as timestamp))"),
                    QVariantList{Projeto.iEmp, H("id_fornecedor_interno").AsInteger(), H("numero").AsInteger(),
                                 H("serie").AsInteger(),
                                 H("data_emissao").AsDateTime().toString(QStringLiteral("yyyy-MM-dd"))});
    return existe;
  };
  // This first test spares the user a useless confirmation. It does not replace the one in the
  // transaction, since another terminal can import the invoice while the question is on the
  // screen.
  if (duplicada()) {
    ui::Aviso(QStringLiteral("Esta nota já foi cadastrada!"));
    return;
  }
  if (!ui::Pergunta(QStringLiteral("Confirma a importação desta nota?"))) return;

  bool jaImportada = false;
  try {
    db::TransactionScope tx(c);
    // Two terminals importing one XML (one supplier): the second waits here
    // for the first's commit, then finds its invoice and writes nothing.
    BloquearTabelaChave(c, QStringLiteral("nota_entrada"), H("id_fornecedor_interno").AsInteger());
    if (duplicada()) {
      // The exception leaves the block without a commit, and the flag lets the handler tell this
      // case from an abort raised elsewhere.
      jaImportada = true;
      throw ui::AbortException();
    }
    QVariantMap p;
    // These parameters have the same names as the header fields, so a new column needs its name
    // here, in the table and in the SQL. The parameters set one by one below have another source
    // or another name.
    for (const char* nome :
         {"numero", "serie", "cfop", "valor_produtos", "valor_desconto", "valor_despesas", "valor_ipi", "valor_pis",
          "valor_cofins", "valor_base_icms", "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_frete",
          "valor_seguro", "valor_total", "chave_autorizacao", "info_complementar", "numero_fatura", "tipo_pagamento",
          "transp_numero_volumes", "transp_quantidade_volumes", "transp_especie", "transp_marca",
          "transp_peso_liquido", "transp_peso_bruto", "transp_modalidade", "transp_placa", "transp_placa_uf",
          "transp_rntc"})
      p[QLatin1String(nome)] = H(nome).Value();
    // Only the day of issue is stored; the time read from the XML is dropped. The day of entry
    // comes from the database server, so a terminal's wrong clock does not matter.
    p[QStringLiteral("data_emissao")] = H("data_emissao").AsDateTime().date();
    p[QStringLiteral("data_entrada")] = AgoraServidor(c).date();
    p[QStringLiteral("id_empresa")] = Projeto.iEmp;
    p[QStringLiteral("id_fornecedor")] = H("id_fornecedor_interno").Value();
    p[QStringLiteral("id_transportador")] = H("id_transportador_interno").Value();
    p[QStringLiteral("id_usuario")] = id_usuario_nota;
    // Opened as a query because the insert gives back the new id_nota_entrada. The invoice starts
    // with id_situacao 0, and a document without payment type or freight mode gets 0 and 9.
    auto cab = abrir(c,
                     QStringLiteral(
                         "insert into nota_entrada (id_empresa, id_fornecedor, id_usuario, id_situacao, numero, serie, "
                         " data_emissao, data_entrada, cfop, valor_produtos, valor_desconto, valor_despesas, valor_ipi, "
                         " valor_pis, valor_cofins, valor_base_icms, valor_icms, valor_base_icms_sub, valor_icms_sub, "
                         " valor_icms_retido, valor_frete, valor_seguro, valor_total, chave_autorizacao, "
                         " info_complementar, numero_fatura, tipo_pagamento, id_transportador, transp_numero_volumes, "
                         " transp_quantidade_volumes, transp_especie, transp_marca, transp_peso_liquido, "
                         " transp_peso_bruto, transp_modalidade, transp_placa_numero, transp_placa_uf, transp_rntc) "
                         "values (:id_empresa, :id_fornecedor, :id_usuario, 0, :numero, :serie, :data_emissao, "
                         " :data_entrada, :cfop, :valor_produtos, :valor_desconto, :valor_despesas, :valor_ipi, "
                         " :valor_pis, :valor_cofins, :valor_base_icms, :valor_icms, :valor_base_icms_sub, "
                         " :valor_icms_sub, 0, :valor_frete, :valor_seguro, :valor_total, :chave_autorizacao, "
                         " :info_complementar, :numero_fatura, coalesce(:tipo_pagamento, 0), :id_transportador, "
                         " :transp_numero_volumes, :transp_quantidade_volumes, :transp_especie, :transp_marca, "
                         " :transp_peso_liquido, :transp_peso_bruto, coalesce(:transp_modalidade, 9), :transp_placa, "
                         " :transp_placa_uf, :transp_rntc) returning id_nota_entrada"),
                     p);
    // The rows written below all refer to this id. It is a member, so both handlers set it back to
    // 0 when the transaction fails and no id of a discarded invoice remains.
    id_nota = cab->Fields(0).AsInteger();

    const QString arquivo = edArquivo->text();
    // The file is read again as raw bytes, so the invoice keeps the XML exactly as it is on disk.
    // If it has been moved or cannot be opened, the invoice is imported without it.
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo)) {
      QFile f(arquivo);
      if (f.open(QIODevice::ReadOnly))
        executarSql(c, QStringLiteral("UPDATE NOTA_ENTRADA SET XML_NFE = :XML WHERE ID_NOTA_ENTRADA = :ID"),
                 {{QStringLiteral("XML"), f.readAll()}, {QStringLiteral("ID"), id_nota}});
    }

    db::DataSet& it = *cdsNotaEntradaItem;
    // An item still being edited is posted before the walk, so its last values are included.
    if (it.State() != db::DataSetState::Browse) it.Post();
    int n = 0;
    for (it.First(); !it.Eof(); it.Next()) {
      auto I = [&it](const char* nome) -> db::Field& { return it.FieldByName(QLatin1String(nome)); };
      QVariantMap v;
      for (const char* nome :
           {"codigo_ean", "csosn", "cst_pis", "cst_cofins", "cfop", "quantidade", "valor_total", "valor_frete",
            "valor_seguro", "valor_despesas", "valor_desconto", "icms_aliq", "icms_aliq_reducao", "valor_base_icms",
            "valor_icms", "icms_aliq_sub", "valor_base_icms_sub", "valor_icms_sub", "ipi_aliq", "pis_aliq",
            "cofins_aliq", "valor_base_ipi", "valor_base_pis_cofins", "valor_ipi", "ncm", "valor_pis", "valor_cofins",
            "unidade", "complemento_descricao", "cest", "mvast", "margem"})
        v[QLatin1String(nome)] = I(nome).Value();
      // The stored unit value is the result of CustoUnitario and not the XML price. It is kept
      // with all its decimals here, while the product's cost in ImportaProdutos is rounded to two.
      const double custo = CustoUnitario(inserir_custos_impostos_importacao_nfe, I("valor_unitario").AsFloat(),
                                         I("valor_ipi").AsFloat(), I("valor_icms_sub").AsFloat(),
                                         I("quantidade").AsFloat());
      v[QStringLiteral("id_nota_entrada")] = id_nota;
      v[QStringLiteral("id_empresa")] = Projeto.iEmp;
      // Items are numbered anew from 1 in table order; the number the XML gave them is not stored.
      v[QStringLiteral("item")] = ++n;
      v[QStringLiteral("id_material")] = I("id_produto_interno").Value();
      v[QStringLiteral("codigo_fornecedor")] = I("codigo").Value();
      v[QStringLiteral("descricao_fornecedor")] = I("descricao").AsString();
      v[QStringLiteral("cst")] = I("cst_icms").Value();
      v[QStringLiteral("valor_unitario")] = custo;
      executarSql(c,
               QStringLiteral(
                   "insert into nota_entrada_item (id_nota_entrada, id_empresa, item, id_material, id_composicao, "
                   " tipo_item, codigo_fornecedor, descricao_fornecedor, codigo_ean, cst, csosn, cst_pis, cst_cofins, "
                   " cfop, quantidade, valor_unitario, valor_total, valor_frete, valor_seguro, valor_despesas, "
                   " valor_desconto, icms_aliq, icms_aliq_reducao, valor_base_icms, valor_icms, icms_aliq_sub, "
                   " valor_base_icms_sub, valor_icms_sub, ipi_aliq, pis_aliq, cofins_aliq, valor_base_ipi, "
                   " valor_base_pis_cofins, valor_ipi, ncm, valor_pis, valor_cofins, unidade, complemento_descricao, "
                   " cest, mvast, margem, valor_venda, peso_unitario_liquido, peso_unitario_bruto, valor_icms_isento, "
                   " valor_icms_nao_trib, tipo_ipi, id_situacao, serial, numeracao) values (:id_nota_entrada, "
                   " :id_empresa, :item, :id_material, null, 'M', :codigo_fornecedor, :descricao_fornecedor, "
                   " :codigo_ean, :cst, :csosn, :cst_pis, :cst_cofins, :cfop, :quantidade, :valor_unitario, "
                   " :valor_total, :valor_frete, :valor_seguro, :valor_despesas, :valor_desconto, :icms_aliq, "
                   " :icms_aliq_reducao, :valor_base_icms, :valor_icms, :icms_aliq_sub, :valor_base_icms_sub, "
                   " :valor_icms_sub, :ipi_aliq, :pis_aliq, :cofins_aliq, :valor_base_ipi, :valor_base_pis_cofins, "
                   " :valor_ipi, :ncm, :valor_pis, :valor_cofins, :unidade, :complemento_descricao, :cest, :mvast, "
                   " :margem, :valor_unitario, 0, 0, 0, 0, 0, 4, null, null)"),
               v);
    }
    // The count starts again, as references have their own numbering within the invoice. The
    // access key or the printer and coupon numbers are null, depending on the kind of document.
    n = 0;
    for (cdsDocRef->First(); !cdsDocRef->Eof(); cdsDocRef->Next())
      executarSql(c,
               QStringLiteral(" INSERT INTO nota_entrada_doc_referenciado  (id_nota_entrada, id_empresa, item, "
                              "tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf, id_situacao) VALUES  "
                              "(:id_nota_entrada, :id_empresa, :item, :tipo_doc, :chave_nfe, :numero_ecf, "
                              ":numero_cupom_ecf, 4)"),
               {{QStringLiteral("id_nota_entrada"), id_nota},
                {QStringLiteral("id_empresa"), Projeto.iEmp},
                {QStringLiteral("item"), ++n},
                {QStringLiteral("tipo_doc"), cdsDocRef->FieldByName(QStringLiteral("tipo_doc")).AsString()},
                {QStringLiteral("chave_nfe"), cdsDocRef->FieldByName(QStringLiteral("chave_nfe")).Value()},
                {QStringLiteral("numero_ecf"), cdsDocRef->FieldByName(QStringLiteral("numero_ecf")).Value()},
                {QStringLiteral("numero_cupom_ecf"), cdsDocRef->FieldByName(QStringLiteral("numero_cupom_ecf")).Value()}});
    // The instalments are numbered from 1 as well, in the order of the document.
    n = 0;
    for (cdsDuplicata->First(); !cdsDuplicata->Eof(); cdsDuplicata->Next())
      executarSql(c,
               QStringLiteral(" INSERT INTO nota_entrada_duplicata  (id_nota_entrada, id_empresa, item, "
                              "numero_duplicata, data_vencimento, valor, id_situacao)  VALUES (:id_nota_entrada, "
                              ":id_empresa, :item, :numero_duplicata, :data_vencimento, :valor, 4)"),
               {{QStringLiteral("id_nota_entrada"), id_nota},
                {QStringLiteral("id_empresa"), Projeto.iEmp},
                {QStringLiteral("item"), ++n},
                {QStringLiteral("numero_duplicata"), cdsDuplicata->FieldByName(QStringLiteral("numero_duplicata")).AsString()},
                {QStringLiteral("data_vencimento"), cdsDuplicata->FieldByName(QStringLiteral("data_vencimento")).AsDate()},
                {QStringLiteral("valor"), cdsDuplicata->FieldByName(QStringLiteral("valor")).AsFloat()}});
    // Up to here nothing is visible to other terminals, and an exception before this line undoes
    // the header together with all its rows.
    tx.commit();
  } catch (const ui::AbortException&) {
    id_nota = 0;
    // An abort that did not come from the duplicate test goes on to whoever handles aborts.
    if (!jaImportada) throw;
    // Shown after the rollback, so no message box holds the locks.
    ui::Aviso(QStringLiteral("Esta nota já foi cadastrada!"));
    return;
  } catch (const std::exception& e) {
    // A database error ends in a message and leaves the tables loaded, so the user can correct the
    // data and import again without reopening the file.
    id_nota = 0;
    ui::Mensagem(QString::fromUtf8(e.what()), QString::fromUtf8(kAtencao), ui::Ok, ui::Icon::Error, ui::Ok);
    return;
  }

  // Posting is a step of its own: an invoice it refuses stays in state 0.
  LancarNotaEntrada(c, id_nota, id_usuario_nota, SETOR_ESTOQUE_NOTA_ENTRADA);
  ui::Informacao(QStringLiteral("Nota importada com sucesso!"));
  Close();
}
