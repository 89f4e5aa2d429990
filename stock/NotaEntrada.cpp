/*
 * Posts a supplier invoice and deletes it again, keeping stock, payables and the invoice's state
 * in step. Posting turns the active items into stock entries and the instalments into payables;
 * deletion writes the opposite stock exits from the recorded entries and removes the payables.
 * Both work in one transaction that first locks the invoice row, so two terminals cannot act on
 * the same invoice at once, and both show their messages outside it. The remaining functions
 * number the child rows, build the list query with its filter, and hold the replaceable opener of
 * the settings screen.
 */
#include "stock/NotaEntrada.h"

#include <QSet>
#include <stdexcept>
#include <tuple>

#include "admin/forms/TfrmSenhaConfig.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/Estoque.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString kItem = QStringLiteral("item");

// Whether an item row is a product, and the id it moves by: a row's kind
// chooses between its two ids, so an id left behind by a change of kind is
// never posted or taken back.
const char* const kItemProduto = "upper(trim(coalesce(tipo_item, 'M'))) = 'M'";
// Gives an SQL expression, not a value. A null kind counts as a product, and blanks and case are
// ignored: ' m ' picks id_material, 'C' picks id_composicao.
QString idDoItem() {
  return QStringLiteral("case when %1 then id_material else id_composicao end").arg(QLatin1String(kItemProduto));
}

// A table name cannot be bound as a parameter and goes into the SQL text, so each function that
// takes one calls this before building a statement.
void exigirTabelaFilha(const QString& tabela) {
  if (!TabelaFilhaNotaEntrada(tabela))
    throw std::invalid_argument("tabela filha da nota de entrada desconhecida: " + tabela.toStdString());
}

// Returns nothing about what the user did: a refused password and an unchanged setting look the
// same, so the caller looks the account up again afterwards.
void abrirConfiguracoesPadrao() {
  TfrmSenhaConfig senha(nullptr);
  if (senha.ShowModal() != 1) return;
  auto tela = CriarFormulario(QStringLiteral("TfrmConfiguracao"), nullptr, {-1});
  ExibirModal(*tela);
  if (MenuServices::instance().temConexao()) frmmenu().ReabrirEmpresa();
}

// One opener for the whole program, created on first use and returned by reference so
// DefinirAbridorConfiguracoes can replace it. While it is empty, posting uses
// abrirConfiguracoesPadrao.
AbridorConfiguracoes& abridor() {
  static AbridorConfiguracoes a;
  return a;
}

// numero is the number on the invoice, not its id: payables are found by numero and idFornecedor,
// while items, instalments and stock movements go by the invoice id.
struct CabecalhoNota {
  int idFornecedor = 0;
  int numero = 0;
  double valorTotal = 0.0;
  int situacao = 0;
};

// The header of the company's invoice; `bloquear` holds its row until the
// transaction ends. False when there is none.
bool lerCabecalho(db::Connection& c, int idNota, bool bloquear, CabecalhoNota& cab) {
  // The lock lasts only as long as the surrounding transaction, so bloquear makes sense only after
  // a TransactionScope is open. Filtering by company makes another company's invoice look absent.
  auto q = AbrirConsulta(c,
                         QStringLiteral("select id_fornecedor, numero, coalesce(valor_total, 0) as valor_total, "
                                        "  id_situacao from nota_entrada "
                                        "where id_nota_entrada = :id and id_empresa = :emp") +
                             (bloquear ? QStringLiteral(" for update") : QString()),
                         {idNota, Projeto.iEmp});
  // cab is left untouched when there is no row, so its values count only after a true result.
  if (q->IsEmpty()) return false;
  cab.idFornecedor = q->FieldByName(QStringLiteral("id_fornecedor")).AsInteger();
  cab.numero = q->FieldByName(QStringLiteral("numero")).AsInteger();
  cab.valorTotal = q->FieldByName(QStringLiteral("valor_total")).AsFloat();
  cab.situacao = q->FieldByName(QStringLiteral("id_situacao")).AsInteger();
  return true;
}

// Only items in situation 4 are read; the others neither move stock nor count as items when
// posting checks for an empty invoice. The supplier comes from the header and is copied to each
// item. The sector is not filled here, unlike in entradasDaNota.
QVector<ItemLancamentoNota> lerItensAtivos(db::Connection& c, int idNota, int idFornecedor) {
  auto q = AbrirConsulta(c,
                         QStringLiteral("select ") + idDoItem() +
                             QStringLiteral(" as id_produto, "
                                        "  coalesce(quantidade, 0) as quantidade, coalesce(tipo_item, 'M') as tipo_item, "
                                        "  coalesce(valor_unitario, 0) as valor_unitario, "
                                        "  coalesce(valor_venda, 0) as valor_venda "
                                        "from nota_entrada_item "
                                        "where id_nota_entrada = :id and id_empresa = :emp and id_situacao = 4 "
                                        "order by item"),
                         {idNota, Projeto.iEmp});
  QVector<ItemLancamentoNota> itens;
  for (; !q->Eof(); q->Next())
    itens.push_back({.idNota = idNota,
                     .idProduto = q->FieldByName(QStringLiteral("id_produto")).AsInteger(),
                     .quantidade = q->FieldByName(QStringLiteral("quantidade")).AsFloat(),
                     .idFornecedor = idFornecedor,
                     .tipoItem = q->FieldByName(QStringLiteral("tipo_item")).AsString(),
                     .valorUnitario = q->FieldByName(QStringLiteral("valor_unitario")).AsFloat(),
                     .valorVenda = q->FieldByName(QStringLiteral("valor_venda")).AsFloat()});
  return itens;
}

// numero is the supplier's own text and reaches only the payable's description; the payable's
// document is built from the invoice number and the instalment's position.
struct Duplicata {
  QString numero;
  QDate vencimento;
  double valor = 0.0;
};

// The order by item matters: posting numbers the payables by position in this list, so the first
// row becomes instalment 1.
QVector<Duplicata> lerDuplicatas(db::Connection& c, int idNota) {
  auto q = AbrirConsulta(c,
                         QStringLiteral("select numero_duplicata, data_vencimento, valor from nota_entrada_duplicata "
                                        "where id_nota_entrada = :id and id_empresa = :emp order by item"),
                         {idNota, Projeto.iEmp});
  QVector<Duplicata> d;
  for (; !q->Eof(); q->Next())
    d.push_back({q->Fields(0).AsString(), q->Fields(1).AsDate(), q->Fields(2).AsFloat()});
  return d;
}

// The payables a posting wrote for this invoice: its number and supplier, an
// instalment order, and the document posting gives it ("number/order").
const char* const kCondicaoPagarDaNota =
    " from cpagar where id_empresa = :emp and nota = :nota and id_fornecedor = :forn"
    " and parcela_nota is not null and documento = nota || '/' || parcela_nota";

// The same test as kItemProduto, made in C++ for rows already read. The two must agree, or an item
// would move by one kind's id in the other kind's table.
bool ehProduto(const QString& tipo) { return tipo.trimmed().toUpper() == QLatin1String("M"); }

}  // namespace

// SqlListaNotaEntrada puts these texts between quotes in its SQL, so a text with an apostrophe
// would break that query. An unknown situation gives an empty text, as the query's else branch
// does.
QString TextoSituacaoNotaEntrada(int situacao) {
  switch (situacao) {
    case SITUACAO_NOTA_EM_DIGITACAO: return QStringLiteral("EM DIGITAÇÃO");
    case SITUACAO_NOTA_LANCADA: return QStringLiteral("LANÇADA");
    default: return QString();
  }
}

// An empty state is accepted, since the plate may be left out, and so is EX besides the 27
// Brazilian codes. " sp " passes, "XX" does not.
bool UfPlacaValida(const QString& uf) {
  static const QSet<QString> ufs{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                 "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX"};
  const QString u = uf.trimmed().toUpper();
  return u.isEmpty() || ufs.contains(u);
}

// Accepts the name in any case and with outer blanks, so code that goes on to use it in SQL must
// trim and lower it the same way, as the two functions below do.
bool TabelaFilhaNotaEntrada(const QString& tabela) {
  const QString t = tabela.trimmed().toLower();
  return t == QLatin1String("nota_entrada_item") || t == QLatin1String("nota_entrada_doc_referenciado") ||
         t == QLatin1String("nota_entrada_duplicata");
}

// Numbers run per invoice within the company, not across the table. inserir is handed the number
// and must write the row with it.
int InserirItemNotaEntrada(db::Connection& conexao, const QString& tabela, int idNota,
                           const std::function<void(int item)>& inserir) {
  exigirTabelaFilha(tabela);
  return InserirComProximoCodigo(conexao, tabela.trimmed().toLower(), kItem, idNota, QStringLiteral("id_nota_entrada"),
                                 QStringLiteral("id_empresa = %1").arg(Projeto.iEmp), inserir);
}

// Closes the gaps left by removed rows and keeps their order. Both updates share one transaction,
// so a failure between them cannot leave the shifted numbers behind.
void RenumerarItensNotaEntrada(db::Connection& conexao, const QString& tabela, int idNota) {
  exigirTabelaFilha(tabela);
  const QString t = tabela.trimmed().toLower();
  db::TransactionScope tx(conexao);
  BloquearTabelaChave(conexao, t, idNota);
  // Out of the way first, so the new numbers never meet an old one.
  ExecutarSQLParametros(conexao,
                        QStringLiteral("update %1 set item = item + 10000 where id_nota_entrada = :id and id_empresa = :emp")
                            .arg(t),
                        {idNota, Projeto.iEmp});
  // Pairs each shifted number with its rank and writes the rank back. Items 1, 3 and 7 are 10001,
  // 10003 and 10007 by now and become 1, 2 and 3. The join is on item alone, so both sides need
  // the invoice and company conditions.
  ExecutarSQLParametros(conexao,
                        QStringLiteral("update %1 t set item = r.n from ("
                                       "  select item, row_number() over (order by item) as n from %1 "
                                       "  where id_nota_entrada = :id and id_empresa = :emp) r "
                                       "where t.id_nota_entrada = :id and t.id_empresa = :emp and t.item = r.item")
                            .arg(t),
                        {idNota, Projeto.iEmp});
  tx.commit();
}

// The "where true" line, with its remark, is the place for the condition from
// MontarFiltroNotaEntrada, which relies on the alias ne. As it stands the query covers every
// company. The left joins keep an invoice whose supplier or CFOP is not found.
QString SqlListaNotaEntrada() {
  return QStringLiteral(
             "select ne.id_nota_entrada, ne.id_fornecedor, f.razao_social as nome_fornecedor, ne.serie, ne.numero,\n"
             "  ne.cfop, ne.valor_total, ne.valor_desconto, ne.valor_base_icms, ne.valor_icms, ne.id_situacao,\n"
             "  ne.data_entrada,\n"
             "  case ne.id_situacao when 0 then '%1' when 1 then '%2' else '' end as situacao\n"
             "from nota_entrada ne\n"
             "left join fornecedor f on f.id_fornecedor = ne.id_fornecedor and f.id_empresa = ne.id_empresa\n"
             "left join cfop c on c.cfop_codigo = ne.cfop\n"
             "where true -- Linha reservada para aplicar o filtro where não remover\n"
             "order by ne.data_entrada, ne.numero")
      .arg(TextoSituacaoNotaEntrada(0), TextoSituacaoNotaEntrada(1));
}

// Returns the condition together with its parameters, and the two must be used together:
// :data_inicio and :data_fim are always present, :cfop only when a CFOP was given.
CondicaoNotaEntrada MontarFiltroNotaEntrada(const FiltroNotaEntrada& f) {
  CondicaoNotaEntrada c;
  const QString coluna =
      f.tipoData == TipoDataNotaEntrada::Emissao ? QStringLiteral("ne.data_emissao") : QStringLiteral("ne.data_entrada");
  // The company condition is always there, so each later one can simply start with "and".
  c.where = QStringLiteral("where ne.id_empresa=%1").arg(Projeto.iEmp);
  c.where += QStringLiteral(" and %1>=:data_inicio and  %1<:data_fim ").arg(coluna);
  c.parametros[QStringLiteral("data_inicio")] = f.inicio;
  // The range is half open: an end of 31 January becomes "before 1 February", which also takes in
  // rows with a time late on the 31st.
  c.parametros[QStringLiteral("data_fim")] = f.fim.addDays(1);  // the whole end day
  if (f.idFornecedor > 0) c.where += QStringLiteral(" and ne.id_fornecedor = %1").arg(f.idFornecedor);
  // Any other situation value adds no condition, so the list then shows invoices in both states.
  if (f.situacao == SITUACAO_NOTA_EM_DIGITACAO) c.where += QStringLiteral(" and ne.id_situacao = 0");
  if (f.situacao == SITUACAO_NOTA_LANCADA) c.where += QStringLiteral(" and ne.id_situacao = 1");
  if (!f.cfop.trimmed().isEmpty()) {
    c.where += QStringLiteral(" and ne.cfop = :cfop");
    c.parametros[QStringLiteral("cfop")] = f.cfop.trimmed();
  }
  return c;
}

// Writes a stock movement per item and one history statement for them all. It opens no transaction
// of its own: posting and deletion call it inside theirs, so the movements are undone if a later
// step fails.
void LancarEstoque(db::Connection& conexao, const QVector<ItemLancamentoNota>& itens, const QString& tipoMovimento,
                   int idUsuario, int idNota, int idSetor) {
  // Without items the history statement would have no rows to insert.
  if (itens.isEmpty()) return;
  const int usuario = idUsuario > 0 ? idUsuario : Projeto.iUsuario;
  const bool entrada = tipoMovimento.toUpper() == QLatin1String("E");
  auto historico = NovaQuery(conexao);
  // The statement is sized for the number of items, so the loop has to fill every row, 0 to size -
  // 1, before the single ExecSQL after it.
  DefinirSQL(*historico, SqlHistoricoEstoque(static_cast<int>(itens.size())));
  int linha = 0;
  for (const ItemLancamentoNota& item : itens) {
    // Anything but a product is an ingredient, as the item's kind says.
    const QString tipo = ehProduto(item.tipoItem) ? QStringLiteral("M") : QStringLiteral("C");
    // The quantity goes in unsigned for both directions; sTipoMovimento alone tells an entry from
    // an exit. An item's own sector wins over the argument, which is how a deletion takes stock
    // out of the sector it had entered.
    LancarMovimentoEstoque(conexao, {.idMaterial = item.idProduto,
                                     .sTipoMovimento = tipoMovimento,
                                     .sObservacao = (entrada ? QStringLiteral("Nota: %1")
                                                             : QStringLiteral("Exclusão da nota: %1"))
                                                        .arg(idNota),
                                     .dQuantidade = item.quantidade,
                                     .sTipo = tipo,
                                     .bMovimentarComposicao = false,
                                     .idFornecedor = item.idFornecedor,
                                     // A cost on the movement is also the product's new cost: only an entry sets it.
                                     .dValorCusto = entrada ? item.valorUnitario : 0.0,
                                     .dValorVenda = item.valorVenda,
                                     .bAtualizarPrecoVenda = false,
                                     .idSetor = item.idSetor > 0 ? item.idSetor : idSetor,
                                     .idNotaEntrada = idNota,
                                     .idUsuario = usuario});
    // Unlike the movement, the history keeps the item's cost on an exit too, as it is only a
    // record here. The sale ids are -1 because no sale is involved.
    ValoresHistoricoEstoque(*historico, linha++,
                            {.sTipo = entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA"),
                             .sModulo = QStringLiteral("NOTA ENTRADA"),
                             .idProduto = item.idProduto,
                             .dQuantidade = item.quantidade,
                             .dTotal = 0,
                             .dCusto = item.valorUnitario,
                             .idFornecedor = item.idFornecedor,
                             .idVenda = -1,
                             .idVendaItem = -1,
                             .idUsuario = usuario});
  }
  historico->ExecSQL();
}

// Hands back the previous opener so the caller can restore it later. Setting an empty one brings
// back the standard settings screen.
AbridorConfiguracoes DefinirAbridorConfiguracoes(AbridorConfiguracoes a) {
  AbridorConfiguracoes anterior = std::move(abridor());
  abridor() = std::move(a);
  return anterior;
}

// A payable account named COMPRAS comes first, the lowest id if there are several; otherwise the
// account from BuscarContaPadraoNFe is used. Callers read 0 as no account.
int ContaPagarNotaEntrada(db::Connection& conexao) {
  int conta = 0;
  BuscarInteiro(conexao, conta,
                QStringLiteral("select id_conta from conta where descricao = 'COMPRAS' and b_pagar = true "
                               "order by id_conta limit 1"));
  return conta > 0 ? conta : BuscarContaPadraoNFe(conexao);
}

// Works in two passes. The first reads without a lock and may keep the user waiting on messages or
// the settings screen; the second locks the invoice, reads everything again and writes. True is
// returned only after the commit, and every refusal leaves the data as it was.
bool LancarNotaEntrada(db::Connection& conexao, int idNota, int idUsuario, int idSetor) {
  const int usuario = idUsuario > 0 ? idUsuario : Projeto.iUsuario;

  // Everything that may stop the posting or ask the user comes before the first write.
  CabecalhoNota cab;
  if (!lerCabecalho(conexao, idNota, false, cab)) return false;
  if (cab.situacao != SITUACAO_NOTA_EM_DIGITACAO) {
    ui::Aviso(QStringLiteral("Esta nota já foi lançada!"));
    return false;
  }
  if (lerItensAtivos(conexao, idNota, cab.idFornecedor).isEmpty()) {
    ui::Aviso(QStringLiteral("Esta nota não possui itens!"));
    return false;
  }
  int conta = 0;
  // The account matters only for payables, so an invoice without instalments posts even when none
  // is configured.
  if (!lerDuplicatas(conexao, idNota).isEmpty()) {
    conta = ContaPagarNotaEntrada(conexao);
    if (conta == 0) {
      frmmenu().MostrarMensagem(QStringLiteral(
          "Não foi definida nas configurações a conta padrão para lançamento das contas a pagar, as duplicatas "
          "dessa nota não foram lançadas!"));
      if (abridor()) abridor()();
      else abrirConfiguracoesPadrao();
      // The settings may have changed while their screen was open, so the account is read again;
      // if there is still none, the posting stops with nothing written.
      conta = ContaPagarNotaEntrada(conexao);
      if (conta == 0) {
        frmmenu().MostrarMensagem(QStringLiteral("Configuração da conta padrão não realizada!"));
        return false;
      }
    }
  }

  // A refusal inside the transaction is shown after its rollback, so no
  // message box holds the invoice's lock.
  enum class Fim { Lancada, Ausente, JaLancada, SemItens, SemConta };
  // The lambda limits the life of the transaction: a return before commit rolls it back as tx goes
  // out of scope, and only then does the switch below show the reason.
  const Fim fim = [&] {
    db::TransactionScope tx(conexao);
    // Another terminal may have posted it meanwhile: the state is tested again
    // under the row's lock, and what is posted is what the invoice holds now.
    if (!lerCabecalho(conexao, idNota, true, cab)) return Fim::Ausente;
    if (cab.situacao != SITUACAO_NOTA_EM_DIGITACAO) return Fim::JaLancada;
    const QVector<ItemLancamentoNota> itens = lerItensAtivos(conexao, idNota, cab.idFornecedor);
    if (itens.isEmpty()) return Fim::SemItens;
    const QVector<Duplicata> duplicatas = lerDuplicatas(conexao, idNota);
    // conta is still 0 here when the first pass found no instalments, so this covers instalments
    // added in between. No settings screen is offered now, because the invoice is locked.
    if (!duplicatas.isEmpty() && conta == 0) conta = ContaPagarNotaEntrada(conexao);
    if (!duplicatas.isEmpty() && conta == 0) return Fim::SemConta;

    LancarEstoque(conexao, itens, QStringLiteral("E"), usuario, idNota, idSetor);
    if (!duplicatas.isEmpty()) {
      // Read once, so all the instalments of a posting carry the same date.
      const QDateTime agora = AgoraServidor(conexao);
      auto q = NovaQuery(conexao);
      DefinirSQL(*q, QStringLiteral("insert into cpagar (id_empresa, id_fornecedor, data, id_conta, nota, descricao, "
                                    "  valor_nota, valor, data_vencimento, documento, parcela_nota, id_usuario, "
                                    "  id_situacao) "
                                    "values (:emp, :forn, :data, :conta, :nota, :descricao, :valor_nota, :valor, "
                                    "  :vencimento, :documento, :parcela, :usuario, 4)"));
      // n is both the instalment order and the end of the document: invoice 1234 with two
      // instalments gives 1234/1 and 1234/2. kCondicaoPagarDaNota finds the payables by exactly
      // this form, so a change here must be made there too, or a deletion would miss them.
      for (int n = 1; n <= duplicatas.size(); ++n) {
        const Duplicata& d = duplicatas[n - 1];
        q->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
        q->ParamByName(QStringLiteral("forn")).setAsInteger(cab.idFornecedor);
        q->ParamByName(QStringLiteral("data")).setAsDate(agora.date());
        q->ParamByName(QStringLiteral("conta")).setAsInteger(conta);
        q->ParamByName(QStringLiteral("nota")).setAsInteger(cab.numero);
        q->ParamByName(QStringLiteral("descricao")).setAsString(QStringLiteral("Fatura do fornecedor: ") + d.numero);
        q->ParamByName(QStringLiteral("valor_nota")).setAsFloat(cab.valorTotal);
        q->ParamByName(QStringLiteral("valor")).setAsFloat(d.valor);
        q->ParamByName(QStringLiteral("vencimento")).setAsDate(d.vencimento);
        q->ParamByName(QStringLiteral("documento")).setAsString(QStringLiteral("%1/%2").arg(cab.numero).arg(n));
        q->ParamByName(QStringLiteral("parcela")).setAsInteger(n);
        q->ParamByName(QStringLiteral("usuario")).setAsInteger(usuario);
        q->ExecSQL();
      }
    }
    // Part of the same transaction as the stock and payables, so an invoice is never marked as
    // posted without them. Once it is committed, the test under the lock refuses a second posting.
    ExecutarSQLParametros(conexao,
                          QStringLiteral("update nota_entrada set id_situacao = 1 "
                                         "where id_nota_entrada = :id and id_empresa = :emp"),
                          {idNota, Projeto.iEmp});
    tx.commit();
    return Fim::Lancada;
  }();
  switch (fim) {
    case Fim::Lancada: return true;
    // An absent invoice gives no message, the same as in the first pass.
    case Fim::Ausente: return false;
    case Fim::JaLancada: ui::Aviso(QStringLiteral("Esta nota já foi lançada!")); return false;
    case Fim::SemItens: ui::Aviso(QStringLiteral("Esta nota não possui itens!")); return false;
    case Fim::SemConta: frmmenu().MostrarMensagem(QStringLiteral("Configuração da conta padrão não realizada!")); return false;
  }
  return false;
}

namespace {

// The entry movements the invoice's posting wrote, products then ingredients,
// each with the sector, supplier, cost and price it entered with.
QVector<ItemLancamentoNota> entradasDaNota(db::Connection& c, int idNota) {
  QVector<ItemLancamentoNota> itens;
  // Each entry ties a table to its id column and to the kind LancarEstoque will see. "M" and "C"
  // must match its own mapping, so that the exit goes through the same kind as the entry.
  for (const auto& [tabela, chave, tipo] : {std::tuple{"movimentoestoque", "id_material", "M"},
                                            std::tuple{"movimento_estoque_composicao", "id_composicao", "C"}}) {
    // Reads the recorded movements instead of the invoice's items, so what goes out is what really
    // came in, even if the items were changed later. Exits are left out by the 'E' condition.
    auto q = AbrirConsulta(c,
                           QStringLiteral("select %1, coalesce(quantidade, 0), coalesce(id_fornecedor, 0), "
                                          "  coalesce(valor_custo, 0), coalesce(valor_venda, 0), coalesce(id_setor, 0) "
                                          "from %2 where id_nota_entrada = :id and id_empresa = :emp "
                                          "  and tipo_movimento = 'E' order by data, %1")
                               .arg(QLatin1String(chave), QLatin1String(tabela)),
                           {idNota, Projeto.iEmp});
    for (; !q->Eof(); q->Next())
      itens.push_back({.idNota = idNota,
                       .idProduto = q->Fields(0).AsInteger(),
                       .quantidade = q->Fields(1).AsFloat(),
                       .idFornecedor = q->Fields(2).AsInteger(),
                       .tipoItem = QString::fromLatin1(tipo),
                       .valorUnitario = q->Fields(3).AsFloat(),
                       .valorVenda = q->Fields(4).AsFloat(),
                       .idSetor = q->Fields(5).AsInteger()});
  }
  return itens;
}

// False has two causes, no such invoice or a paid payable, and only the second sets paga. Either
// way the return comes before any write.
bool excluirNaTransacao(db::Connection& conexao, int idNota, int idSetor, bool& paga) {
  db::TransactionScope tx(conexao);
  CabecalhoNota cab;
  if (!lerCabecalho(conexao, idNota, true, cab)) return false;
  const bool lancada = cab.situacao == SITUACAO_NOTA_LANCADA;
  // The order follows :emp, :nota and :forn in kCondicaoPagarDaNota. The same list serves the
  // check for paid rows and the delete, so both meet the same payables.
  const QVariantList chavePagar{Projeto.iEmp, cab.numero, cab.idFornecedor};
  // An invoice still being typed has moved no stock and created no payables, so it skips to the
  // deletes.
  if (lancada) {
    // Payables only exist once the invoice was posted; a paid one keeps the invoice.
    int pagas = 0;
    // Their rows stay locked until the deletion ends, so none is paid meanwhile.
    BuscarInteiro(conexao, pagas,
                  QStringLiteral("select count(*) from (select id_situacao, valor_pago, data_pagamento") +
                      QLatin1String(kCondicaoPagarDaNota) +
                      QStringLiteral(" for update) p "
                                     "where p.id_situacao = 7 or coalesce(p.valor_pago, 0) <> 0 "
                                     "or p.data_pagamento is not null"),
                  chavePagar);
    // One paid instalment is enough to keep the whole invoice. Situation 7, a paid value other
    // than zero or a payment date each count as paid, so a partial payment does too.
    if (pagas > 0) {
      paga = true;
      return false;
    }
    // Every entry posting made goes back out of the table and sector it
    // entered, as an exit of the invoice: the trail keeps both.
    LancarEstoque(conexao, entradasDaNota(conexao, idNota), QStringLiteral("S"), Projeto.iUsuario, idNota, idSetor);
  }
  const QVariantList nota{idNota, Projeto.iEmp};
  // The invoice itself goes last, so no child row is left pointing to a deleted header.
  for (const char* tabela : {"nota_entrada_duplicata", "nota_entrada_item", "nota_entrada_doc_referenciado", "nota_entrada"})
    ExecutarSQLParametros(conexao,
                          QStringLiteral("delete from %1 where id_nota_entrada = :id and id_empresa = :emp")
                              .arg(QLatin1String(tabela)),
                          nota);
  // The invoice row is gone by now, but its number and supplier were copied into chavePagar
  // beforehand.
  if (lancada)
    ExecutarSQLParametros(conexao, QStringLiteral("delete") + QLatin1String(kCondicaoPagarDaNota), chavePagar);
  tx.commit();
  return true;
}

}  // namespace

// The message waits until excluirNaTransacao has returned and its transaction is over, so an open
// message box does not keep the invoice and its payables locked. A missing invoice gives false
// without a message.
bool ExcluirNotaEntrada(db::Connection& conexao, int idNota, int idSetor) {
  bool paga = false;
  const bool excluida = excluirNaTransacao(conexao, idNota, idSetor, paga);
  if (paga) ui::Aviso(QStringLiteral("Esta nota possui contas a pagar já pagas e não pode ser excluída!"));
  return excluida;
}
