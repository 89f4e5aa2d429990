/*
 * Edits the header of an incoming invoice and drives its lists of items, referenced documents and
 * instalments. The constructor sets the queries and controls and opens the invoice last; the base
 * class then comes back through the overridden hooks. Every save goes through gravarNota, which
 * checks the fields and commits the header together with the item totals. Item changes happen
 * outside the header's dataset, so pending header edits are saved before them and releitura reads
 * everything again after them. The item buttons look at the status on screen, while removerLinha
 * reads it again under a lock.
 */
#include "stock/forms/TfrmDetalheNotaFiscalEntrada.h"

#include "fiscal/emission/TotaisNota.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/BotaoBusca.h"

namespace {

// The header columns this editor writes (the access key and the XML belong to the import).
const QStringList kColunas = TfrmDetalheNotaBase::colunasNota(QStringLiteral("id_fornecedor"), {"data_entrada"});

// Required on saving, in this order, with the label the message names.
const std::pair<const char*, const char*> kObrigatorios[] = {
    {"id_empresa", "ID Empresa"}, {"id_fornecedor", "ID Fornecedor"}, {"id_usuario", "ID Usuário"},
    {"id_situacao", "Status"},    {"numero", "Número"},               {"data_emissao", "Data Emissão"},
    {"cfop", "CFOP"},             {"tipo_pagamento", "tipo_pagamento"}, {"transp_modalidade", "transp_modalidade"}};

// Street, number and city of a supplier joined by single spaces (100 characters).
const char* kEnderecoFornecedor =
    "substr(concat_ws(' ', nullif(trim(f.endereco_logradouro), ''), nullif(trim(f.endereco_numero), ''),"
    " nullif(trim(f.endereco_cidade), '')), 1, 100)";

}  // namespace

// Queries, controls and the search button must all exist before abrirNota at the end, because the
// hooks of this class, such as estadoMudou and notaAberta, use them.
TfrmDetalheNotaFiscalEntrada::TfrmDetalheNotaFiscalEntrada(QWidget* owner, int id_usuario, int id_nota_entrada)
    : TfrmDetalheNotaBase(owner, QStringLiteral("nota_entrada"), QStringLiteral("TfrmDetalheNotaEntrada"),
                          id_usuario > 0 ? id_usuario : Projeto.iUsuario) {
  setCaption(QStringLiteral("Nota Fiscal de Entrada"));
  setTitulo(QStringLiteral("Detalhe Nota Entrada"));

  // The join puts the prefix before each column: for columns a and b the text becomes "ne.a,
  // ne.b". Left joins keep the invoice readable when its supplier, CFOP or carrier has no matching
  // row. The carrier is looked up in fornecedor too, under the alias t, and kEnderecoFornecedor
  // depends on the alias f.
  qrNotaEntrada->SQL.setText(
      QStringLiteral("select ne.id_nota_entrada, ne.%1, ne.chave_autorizacao,"
                     " f.razao_social as nome_fornecedor, f.cnpj as cnpj_fornecedor, %2 as endereco_fornecedor,"
                     " cf.cfop_descricao, t.nome_fantasia as nome_transportador, t.cnpj as cnpj_transportador,"
                     " t.inscricao_estadual as ie_transportador"
                     " from nota_entrada ne"
                     " left join fornecedor f on f.id_fornecedor = ne.id_fornecedor and f.id_empresa = ne.id_empresa"
                     " left join cfop cf on cf.cfop_codigo = ne.cfop"
                     " left join fornecedor t on t.id_fornecedor = ne.id_transportador and t.id_empresa = ne.id_empresa"
                     " where ne.id_nota_entrada = :id_nota_entrada and ne.id_empresa = :id_empresa")
          .arg(kColunas.join(QStringLiteral(", ne.")), QLatin1String(kEnderecoFornecedor)));
  // The joined supplier, CFOP and carrier columns are left out of the written list; they are there
  // for display.
  definirGravacao(kColunas, {});

  // An item of type 'M' takes its code and description from materiais, any other type from
  // composicao, so one of the two joins supplies the text. Weight and subtotal are worked out
  // here: 3 units of 2.5 at 10.00 each show a weight of 7.5 and a subtotal of 30.00, before any
  // discount.
  qrItens->SQL.setText(QStringLiteral(
      "select nei.item,"
      " substr(case when nei.tipo_item = 'M' then m.mat_004 else nei.id_composicao::text end, 1, 50) as codigo,"
      " substr(case when nei.tipo_item = 'M' then m.mat_003 else co.descricao end, 1, 60) as descricao,"
      " nei.cst, nei.cfop, nei.quantidade, nei.peso_unitario_liquido * nei.quantidade as peso, nei.valor_unitario,"
      " nei.valor_unitario * nei.quantidade as subtotal, nei.valor_desconto, nei.valor_total, nei.valor_icms,"
      " nei.valor_ipi, case when nei.tipo_item = 'M' then 'Produto' else 'M. Prima' end as tipo"
      " from nota_entrada_item nei"
      " left join materiais m on m.mat_001 = nei.id_material and m.emp_001 = nei.id_empresa"
      " left join composicao co on co.id_composicao = nei.id_composicao and co.id_empresa = nei.id_empresa"
      " where nei.id_nota_entrada = :id_nota_entrada and nei.id_empresa = :id_empresa order by nei.item"));
  // Document types other than NFE and ECF appear with their stored text.
  qrDocReferenciado->SQL.setText(QStringLiteral(
      "select item, case tipo_doc when 'NFE' then 'SAT / NFe' when 'ECF' then 'Cupom fiscal (ECF)' else tipo_doc end"
      " as tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf from nota_entrada_doc_referenciado"
      " where id_nota_entrada = :id_nota_entrada and id_empresa = :id_empresa order by item"));

  // ----- layout
  edNumero = campo<dbui::DBEdit>(cab, QStringLiteral("Número"), QStringLiteral("numero"), 0, 0);
  // Controls wrapped in leitura show columns that this form does not save.
  edChaveAutorizacao =
      leitura(campo<dbui::DBEdit>(cab, QStringLiteral("Chave de acesso"), QStringLiteral("chave_autorizacao"), 0, 1, 3));
  edDataEmissao = campo<dbui::DBEdit>(cab, QStringLiteral("Data Emissão"), QStringLiteral("data_emissao"), 0, 4);
  edDataEntrada = campo<dbui::DBEdit>(cab, QStringLiteral("Data Entrada"), QStringLiteral("data_entrada"), 0, 5);
  edCFOP = campo<dbui::DBEdit>(cab, QStringLiteral("CFOP"), QStringLiteral("cfop"), 0, 6);
  edCFOPDescricao = leitura(campo<dbui::DBEdit>(cab, QString(), QStringLiteral("cfop_descricao"), 1, 6));
  edFornecedor = campo<dbui::DBEdit>(cab, QStringLiteral("Fornecedor"), QStringLiteral("id_fornecedor"), 1, 0);
  edNomeFornecedor = leitura(campo<dbui::DBEdit>(cab, QString(), QStringLiteral("nome_fornecedor"), 1, 1, 2));
  edCnpjFornecedor = leitura(campo<dbui::DBEdit>(cab, QStringLiteral("CNPJ:"), QStringLiteral("cnpj_fornecedor"), 1, 3));
  edEnderecoFornecedor =
      leitura(campo<dbui::DBEdit>(cab, QStringLiteral("Endereço:"), QStringLiteral("endereco_fornecedor"), 1, 4, 2));
  colocarValores({"valor_base_icms", "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_produtos",
                  "valor_despesas", "valor_desconto", "valor_ipi", "valor_pis", "valor_cofins", "valor_icms_retido",
                  "valor_total"},
                 2);

  montarAbas();
  btBuscaFornecedor = AdicionarBotaoBusca(edFornecedor, [this] { acBuscaFornecedorExecute(); });
  ligarBotoes(QStringLiteral("Confirmar"));
  rotularItens({{"item", "Item"}, {"codigo", "Código"}, {"descricao", "Descrição"}, {"cst", "CST"}, {"cfop", "CFOP"},
                {"quantidade", "Qtde"}, {"peso", "Peso"}, {"valor_unitario", "Unitário"}, {"subtotal", "Subtotal"},
                {"valor_desconto", "Desconto"}, {"valor_total", "Total"}, {"valor_icms", "ICMS"}, {"valor_ipi", "IPI"},
                {"tipo", "Tipo"}});

  // The callback accepts whichever invoice was read; this editor adds no condition of its own for
  // opening one.
  abrirNota(id_nota_entrada, [](db::DataSet&) { return true; });
}

TfrmDetalheNotaFiscalEntrada::~TfrmDetalheNotaFiscalEntrada() = default;

// A closed query counts as not posted, so the answer is also usable before an invoice is open.
bool TfrmDetalheNotaFiscalEntrada::notaLancada() const {
  return qrNotaEntrada->Active() && qrNotaEntrada->FieldByName(QStringLiteral("id_situacao")).AsInteger() == 1;
}

// The change handlers keep the supplier's data and the duplicate check in step with what is typed.
// The labels come from kObrigatorios, so a field carries the same name here as in the message of
// conferirCampos.
void TfrmDetalheNotaFiscalEntrada::notaAberta(db::DataSet& q) {
  q.FieldByName(QStringLiteral("id_fornecedor")).OnChange = [this](db::Field&) { fornecedorChange(); };
  q.FieldByName(QStringLiteral("numero")).OnChange = [this](db::Field&) { numeroChange(); };
  for (const auto& [nome, rotulo] : kObrigatorios) q.FieldByName(QLatin1String(nome)).DisplayLabel = QString::fromUtf8(rotulo);
}

// The search fills the supplier field, so it is offered only while the header can be changed.
void TfrmDetalheNotaFiscalEntrada::estadoMudou(bool editando) { btBuscaFornecedor->setEnabled(editando); }

void TfrmDetalheNotaFiscalEntrada::novaNota(db::DataSet& q) {
  // The next number over the invoices of every company.
  int numero = 1;
  // With 41 as the highest stored number the new invoice gets 42; with an empty table coalesce
  // gives 0 and the number is 1. The number is only a proposal: nothing reserves it until the
  // invoice is saved.
  BuscarInteiro(numero, QStringLiteral("select coalesce(max(numero), 0) + 1 from nota_entrada"), QVariantList{});
  q.FieldByName(QStringLiteral("numero")).setAsInteger(numero);
  q.FieldByName(QStringLiteral("cfop")).setAsString(QStringLiteral("5201"));
  q.FieldByName(QStringLiteral("serie")).setAsInteger(1);
}

// Fills the supplier's name, CNPJ and address beside the typed id. An emptied id clears them, so
// no data of the previous supplier stays on screen.
void TfrmDetalheNotaFiscalEntrada::fornecedorChange() {
  auto& q = *qrNotaEntrada;
  db::Field& id = q.FieldByName(QStringLiteral("id_fornecedor"));
  if (id.IsNull()) {
    for (const char* c : {"cnpj_fornecedor", "endereco_fornecedor", "nome_fornecedor"}) q.FieldByName(QLatin1String(c)).Clear();
  } else {
    // The address uses the same expression as the main query, so it reads the same after typing as
    // after reopening. This select must therefore keep the alias f as well.
    auto f = notafiscal::BuscarRegistro(id,
                                        QStringLiteral("select f.razao_social, f.cnpj, %1 as endereco from fornecedor f"
                                                       " where f.id_fornecedor = :id and f.id_empresa = :emp")
                                            .arg(QLatin1String(kEnderecoFornecedor)),
                                        {id.AsInteger(), Projeto.iEmp}, QStringLiteral("Cliente não encontrado!"));
    // Without a supplier there is nothing to copy, and the duplicate check below is skipped.
    if (!f) return;
    notafiscal::CopiarCampos(q, *f, {{"cnpj_fornecedor", "cnpj"}, {"endereco_fornecedor", "endereco"},
                                     {"nome_fornecedor", "razao_social"}});
  }
  // A duplicate is judged by supplier and number together, so a new supplier calls for the check
  // just as a new number does.
  numeroChange();
}

// Warns when the supplier already has an invoice with this number in the same year of issue. If
// number 120 was issued in 2023, another 120 dated 2024 passes without a message. This is a notice
// while typing; gravarNota does not repeat it.
void TfrmDetalheNotaFiscalEntrada::numeroChange() {
  auto& q = *qrNotaEntrada;
  if (q.FieldByName(QStringLiteral("id_fornecedor")).IsNull() || q.FieldByName(QStringLiteral("numero")).IsNull()) return;
  int existe = 0;
  // The invoice's own id is excluded, otherwise a saved invoice would count itself. While the
  // issue date is empty, today's year stands in for it.
  BuscarInteiro(existe,
                QStringLiteral("select count(*) from nota_entrada where id_fornecedor = :fornecedor and numero = :numero"
                               " and id_nota_entrada <> :id"
                               " and extract(year from data_emissao) = extract(year from cast(:emissao as date))"),
                QVariantList{q.FieldByName(QStringLiteral("id_fornecedor")).AsInteger(),
                             q.FieldByName(QStringLiteral("numero")).AsInteger(), idNota(),
                             q.FieldByName(QStringLiteral("data_emissao")).IsNull()
                                 ? QVariant(app::agora().date())
                                 : QVariant(q.FieldByName(QStringLiteral("data_emissao")).AsDate())});
  if (existe > 0) {
    ui::Aviso(QStringLiteral("Já existe uma nota com esse número para este fornecedor!"));
    edNumero->setFocus();
  }
}

// Stops at the first missing field, in the order of kObrigatorios, and relies on ui::Abort not
// returning. It must run before anything is posted, so a refused save leaves the database
// untouched.
void TfrmDetalheNotaFiscalEntrada::conferirCampos() {
  auto& q = *qrNotaEntrada;
  for (const auto& [nome, rotulo] : kObrigatorios) {
    db::Field& f = q.FieldByName(QLatin1String(nome));
    // Text made only of spaces counts as missing.
    if (f.IsNull() || f.AsString().trimmed().isEmpty()) {
      ui::Aviso(QStringLiteral("O campo obrigatório ") + QString::fromUtf8(rotulo) + QStringLiteral(" não foi preenchido!"));
      ui::Abort();
    }
  }
  if (!ufPlacaValida()) {
    ui::Aviso(QStringLiteral("UF da placa do veículo de transporte inválida!"));
    edPlacaUF->setFocus();
    ui::Abort();
  }
}

// Saves the header without closing the form; btSalvarClick and btRemoverItemClick both build on
// it. Outside editing it does nothing.
void TfrmDetalheNotaFiscalEntrada::gravarNota() {
  if (!emEdicao()) return;
  // Comes before the checks so that they see the text still waiting in the controls.
  dsNotaEntrada->UpdateRecord();
  conferirCampos();
  auto& q = *qrNotaEntrada;
  // Only a new invoice gets today as its entry date; an existing one saved without a date keeps it
  // empty.
  if (q.State() == db::DataSetState::Insert && q.FieldByName(QStringLiteral("data_entrada")).IsNull())
    q.FieldByName(QStringLiteral("data_entrada")).setAsDate(app::agora().date());
  // A plate state typed as " sp " is stored as "SP". Null values are skipped so that they do not
  // turn into empty strings.
  for (const char* c : {"transp_placa_uf", "transp_placa_numero"})
    if (!q.FieldByName(QLatin1String(c)).IsNull())
      q.FieldByName(QLatin1String(c)).setAsString(q.FieldByName(QLatin1String(c)).AsString().trimmed().toUpper());
  db::Connection& c = frmmenu().Conexao();
  // The header and the totals derived from it share one commit, so neither is stored without the
  // other.
  db::TransactionScope tx(c);
  q.Post();
  // The items' shares follow the freight and insurance just stored.
  notafiscal::GravarTotaisNotaEntrada(c, idNota(), Projeto.iEmp);
  tx.commit();
}

// Continues editing after a save. The id parameter is set again because a new invoice was opened
// before it had an id, and Refresh would otherwise not find the stored row.
void TfrmDetalheNotaFiscalEntrada::reabrirEmEdicao() {
  auto& q = *qrNotaEntrada;
  q.ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(idNota());
  q.Refresh();
  abrirFilhos();
  q.Edit();
}

// Cancel leaves the edit state before the reread and drops whatever is unsaved in the header, so
// callers store pending changes first. Compare reabrirEmEdicao, which follows a post and has
// nothing to cancel.
void TfrmDetalheNotaFiscalEntrada::releitura() {
  qrNotaEntrada->Cancel();
  qrNotaEntrada->Refresh();
  abrirFilhos();
  qrNotaEntrada->Edit();
}

// If a check aborts inside gravarNota, the lines after it are not reached: the window stays open
// with the typed data and Tag is not set to 1.
void TfrmDetalheNotaFiscalEntrada::btSalvarClick() {
  if (!emEdicao()) return;
  gravarNota();
  qrNotaEntrada->ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(idNota());
  qrNotaEntrada->Refresh();
  abrirFilhos();
  Tag = 1;
  Close();
}

// Gives up the unsaved header edits only; items and lines already stored by their own transactions
// remain.
void TfrmDetalheNotaFiscalEntrada::btCancelarClick() {
  qrNotaEntrada->Cancel();
  // An invoice that was never saved has no row to read back.
  if (qrNotaEntrada->Active() && idNota() > 0) qrNotaEntrada->Refresh();
  Close();
}

// Removes the selected line of any of the three lists. Referenced documents and instalments can go
// whatever the invoice's status, while items need status 0.
bool TfrmDetalheNotaFiscalEntrada::removerLinha(db::Query& lista, const QString& tabela, bool itens) {
  int item = 0;
  if (!linhaEscolhida(lista, item)) return false;
  db::Connection& c = frmmenu().Conexao();
  int situacao = 0;
  {
    db::TransactionScope tx(c);
    // The status is read under the lock, before the delete, because the one on screen may have
    // changed since the invoice was opened.
    situacao = notafiscal::TravarNotaEntrada(c, idNota(), Projeto.iEmp);
    if (!itens || situacao == 0) {
      // The table name is put into the text because SQL cannot bind an identifier; the values are
      // bound as parameters.
      ExecutarSQLParametros(
          c, QStringLiteral("delete from %1 where id_nota_entrada = :id and item = :item and id_empresa = :emp").arg(tabela),
          {idNota(), item, Projeto.iEmp});
      notafiscal::ReordenaItensNf(c, tabela, idNota(), Projeto.iEmp);
      if (itens) notafiscal::GravarTotaisNotaEntrada(c, idNota(), Projeto.iEmp);
      tx.commit();
    }
  }
  // The refusal is shown after the transaction's block has ended, so the lock is not held while
  // the user reads the message.
  if (itens && situacao != 0) {
    ui::Aviso(QStringLiteral("A nota já foi lançada, seus itens não podem ser alterados!"));
    return false;
  }
  ui::Informacao(QStringLiteral("Item excluído!"));
  return true;
}

void TfrmDetalheNotaFiscalEntrada::btAdicionarItemClick() {
  // The save stands last in the condition, so nothing is stored when the invoice is not being
  // edited or is already posted.
  if (!emEdicao() || notaLancada() || !salvarAntesDeFilho(true)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaItem"), 0);
  releitura();
}

void TfrmDetalheNotaFiscalEntrada::btAlterarItemClick() {
  if (!emEdicao() || notaLancada() || !qrItens->Active() || qrItens->IsEmpty()) return;
  // The item number is taken before the save, which may reopen the list and move its current row.
  const int item = qrItens->FieldByName(QStringLiteral("item")).AsInteger();
  if (!salvarAntesDeFilho(true)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaItem"), item);
  releitura();
}

void TfrmDetalheNotaFiscalEntrada::btRemoverItemClick() {
  if (!emEdicao() || notaLancada()) return;
  // Only a header in the Edit state is saved first; one still being inserted skips this step.
  if (qrNotaEntrada->State() == db::DataSetState::Edit && qrItens->Active() && !qrItens->IsEmpty()) {
    // Pending header changes go first, so rereading the totals loses nothing;
    // the selected item stays selected.
    const int item = qrItens->FieldByName(QStringLiteral("item")).AsInteger();
    gravarNota();
    reabrirEmEdicao();
    // reabrirEmEdicao has read the list again, so the row is looked up by number; otherwise the
    // removal could hit another item.
    qrItens->Locate(QStringLiteral("item"), item);
  }
  // When no line was chosen or the invoice turned out to be posted, nothing changed and no reread
  // is needed.
  if (!removerLinha(*qrItens, QStringLiteral("nota_entrada_item"), true)) return;
  releitura();
}

// Offers the current company's suppliers that match the filter. A change to id_fornecedor then
// runs fornecedorChange, which fills in the rest of the supplier's data.
void TfrmDetalheNotaFiscalEntrada::acBuscaFornecedorExecute() {
  notafiscal::BuscarParaCampo(this, edFornecedor, *qrNotaEntrada, QStringLiteral("id_fornecedor"),
                              QStringLiteral("select id_fornecedor, nome_fantasia, razao_social, cnpj,"
                                             " fn_situacoes(id_situacao) from fornecedor "),
                              {0, 1, 2, 3, 4},
                              {QStringLiteral("Código"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão social"),
                               QStringLiteral("CNPJ"), QStringLiteral("Status")},
                              1, QStringLiteral(" id_situacao=4 and id_empresa=%1").arg(Projeto.iEmp), 800, 500);
}
