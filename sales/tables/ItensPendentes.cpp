/*
 * Holds a sale's items in memory until they are confirmed, while their stock has already left.
 * Adding an item takes the stock first and then fills three linked tables (items, add-ons, note
 * lines) plus `pendentes_`, which maps the item's temporary number to its takings. An item then
 * leaves in one of three ways: Remover returns its stock, VoltarEstoque returns everything, or
 * GravarItensVenda stores the list under final numbers. Esvaziar only forgets, so it belongs after
 * a successful store or return.
 */
#include "sales/tables/ItensPendentes.h"

#include <algorithm>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "printing/MenuImpressao.h"
#include "shell/Comissao.h"
#include "shell/Estoque.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

namespace {

constexpr int kTamanhoDescricao = 50;
// Used for the field sizes and for the cuts made before writing, so the two stay in step.
constexpr int kTamanhoObservacao = 200;

// The note VoltarEstoque puts on its movements; Remover builds its own from
// regras_.observacaoRemocao.
QString observacaoRetorno(const QString& descricao) {
  return QStringLiteral("ESTORNO DE ITEM DA VENDA ") + descricao.trimmed();
}

void criarItens(db::MemTable& t) {
  using db::FieldType;
  t.addField(QStringLiteral("id_empresa"), FieldType::Integer, 0, true);
  t.addField(QStringLiteral("nro_item"), FieldType::Integer, 0, true);
  t.addField(QStringLiteral("id_material"), FieldType::Integer, 0, true);
  t.addField(QStringLiteral("qtdevenda"), FieldType::Float, 0, true);
  t.addField(QStringLiteral("vlrvenda"), FieldType::Float, 0, true);
  t.addField(QStringLiteral("valor_total"), FieldType::Float);
  t.addField(QStringLiteral("desconto"), FieldType::Float);
  t.addField(QStringLiteral("descricao_item"), FieldType::String, kTamanhoDescricao, true);
  t.addField(QStringLiteral("observacao"), FieldType::String, kTamanhoObservacao);
  t.addField(QStringLiteral("desc_tamanho"), FieldType::String, 100);
  t.addField(QStringLiteral("b_venda_tamanho"), FieldType::Boolean);
  t.addField(QStringLiteral("data_hora_lancamento"), FieldType::DateTime, 0, true);
  t.addField(QStringLiteral("id_garcom"), FieldType::Integer);
  t.addField(QStringLiteral("item_fracionado"), FieldType::Integer);
  t.addField(QStringLiteral("produto_referencia"), FieldType::Integer);
  t.addField(QStringLiteral("nome_produto_referencia"), FieldType::String, 20);
  t.addField(QStringLiteral("calcula_comissao"), FieldType::Boolean);
  t.addField(QStringLiteral("touch_pai"), FieldType::Integer);
  t.addField(QStringLiteral("tipo_produto"), FieldType::Integer);
  for (const char* f : {"cod_status", "ordem_item"}) t.addField(QString::fromLatin1(f), FieldType::Integer);
  t.addField(QStringLiteral("status"), FieldType::String, 50);
  for (const char* f : {"valor_taxa10", "valor_total_taxa10", "valor_desconto", "acrescimo"})
    t.addField(QString::fromLatin1(f), FieldType::Float);
  t.CreateDataSet();
  // The index fixes the order of the walks. GravarItensVenda goes through this table several times
  // and pairs rows by position, so each walk has to give the same order.
  t.setIndexFieldNames(QStringLiteral("nro_item"));
}

void criarOpcionais(db::MemTable& t) {
  t.addField(QStringLiteral("id_opcional"), db::FieldType::Integer);
  t.addField(QStringLiteral("descricao"), db::FieldType::String, 100);
  t.addField(QStringLiteral("valor"), db::FieldType::Float);
  t.addField(QStringLiteral("qtde"), db::FieldType::Integer);
  // Holds the temporary nro_item of the owning item, not a stored item number.
  t.addField(QStringLiteral("item"), db::FieldType::Integer);
  t.CreateDataSet();
  t.setIndexFieldNames(QStringLiteral("item"));
}

void criarObservacoes(db::MemTable& t) {
  t.addField(QStringLiteral("nro_item"), db::FieldType::Integer);
  t.addField(QStringLiteral("observacao"), db::FieldType::String, kTamanhoObservacao);
  t.CreateDataSet();
  t.setIndexFieldNames(QStringLiteral("nro_item"));
}

// Deletes the rows of the table whose field holds the value.
void apagarLinhas(db::MemTable& t, const QString& campo, int valor) {
  t.First();
  while (!t.Eof()) {
    // Deleting brings the following row under the cursor, so advancing after a delete would skip a
    // row.
    if (t.FieldByName(campo).AsInteger() == valor)
      t.Delete();
    else
      t.Next();
  }
}

}  // namespace

TItensPendentes::TItensPendentes(int idVenda, const QString& tipoVenda, RegrasPendentes regras)
    : cdsItens(std::make_shared<db::MemTable>()),
      cdsOpcionaisItens(std::make_shared<db::MemTable>()),
      cdsItemObs(std::make_shared<db::MemTable>()),
      idVenda_(idVenda),
      tipoVenda_(tipoVenda),
      regras_(std::move(regras)) {
  criarItens(*cdsItens);
  criarOpcionais(*cdsOpcionaisItens);
  criarObservacoes(*cdsItemObs);
}

// Destroying the list returns no stock; items still pending have to be stored or given back before
// that.
TItensPendentes::~TItensPendentes() = default;

int TItensPendentes::Quantidade() const { return static_cast<int>(pendentes_.size()); }

// Gives a temporary number that no pending item holds. With items 1, 2 and 3 pending and item 1
// dropped, the count alone would give 2 + 0 + 1 = 3, which is taken; ultimoNumero_ + 1 = 4 wins
// instead. Numbers may therefore have gaps, and they keep rising after Esvaziar because
// ultimoNumero_ is not reset.
int TItensPendentes::ProximoNumero() {
  int maior = 0;
  // With this rule the count starts after the sale's stored items: a highest ite_001 of 5 and no
  // pending item give 0 + 5 + 1 = 6. The query returns 0 when the stored items of this company are
  // all in states 0 to 3.
  if (regras_.numerarAposVenda)
    BuscarInteiro(ConexaoPrincipal(), maior,
                QStringLiteral("select case when exists (select 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"
                               "   and sit_001 not in (0, 1, 2, 3)) then coalesce(max(ite_001), 0) else 0 end"
                               " from vendaitem where ven_001 = :VEN"),
                ArrayDeVariant(idVenda_, Projeto.iEmp));
  const int numero = std::max(Quantidade() + maior + 1, ultimoNumero_ + 1);
  ultimoNumero_ = numero;
  return numero;
}

// Prices the item, takes its stock and that of its add-ons in one transaction, then lists it. A
// failure before the commit leaves both the stock and the list as they were; only the number is
// used up.
int TItensPendentes::Adicionar(const ProdutoPendente& p) {
  db::Connection& c = ConexaoPrincipal();
  const double q = p.quantidade;
  // The wholesale price needs both a minimum quantity and a price above 0. With a unit price of 10
  // and a wholesale price of 8 from 5 units, 4 units cost 40 and 5 units also cost 40.
  const bool atacado = p.qtdeAtacado > 0 && p.valorAtacado > 0 && q >= p.qtdeAtacado;
  const double preco = atacado ? p.valorAtacado : p.valorUnitario;
  double total = atacado ? txt::ArredondarMoeda(p.valorAtacado * q) : q * preco;
  double desconto = 0;
  double percentual = 0;
  // The discount is worked out before the item is listed, because `total` and `desconto` are
  // stored side by side and GravarItensVenda later copies both unchanged.
  if (DescontoPromocaoCategoria(c, tipoVenda_, p.idCategoria, percentual))
    CalcularDescontoPercentualItem(desconto, total, percentual, q, preco, 0);

  // The number first: once the stock is out, nothing but the list may follow.
  const int nro = ProximoNumero();
  AvisaEsoqueMinimo(p.idMaterial, tipoVenda_, q);
  QVector<RetiradaEstoque> retiradas;
  {
    db::TransactionScope tx(c);
    // This taking has to be the first in the list, as opcionaisDesde is set to 1 on that
    // assumption.
    retiradas << RetirarEstoque(c, {.idVenda = idVenda_, .idMaterial = p.idMaterial, .idSetor = p.idSetor,
                                    .quantidade = q});
    // An empty moduloSaida turns off the history lines at this stage; the stock movements are made
    // either way.
    const bool historico = !regras_.moduloSaida.isEmpty();
    if (historico)
      RegistrarHistoricoEstoque(c, QStringLiteral("SAIDA"), regras_.moduloSaida, p.idMaterial, q, 0, 0, -1, idVenda_,
                                -1, QString());
    for (const OpcionalPendente& o : p.opcionais) {
      // Add-ons whose product type is not 0 take no stock here, but acrescentar still lists them.
      if (o.qtde <= 0 || BuscarTipoProduto(o.idProduto) != 0) continue;
      retiradas << RetirarEstoque(c, {.idVenda = idVenda_, .idMaterial = o.idProduto,
                                      .idSetor = BuscarSetorProduto(o.idProduto), .quantidade = o.qtde});
      if (historico)
        RegistrarHistoricoEstoque(c, QStringLiteral("SAIDA"), regras_.moduloSaida, o.idProduto, o.qtde, o.valor, 0, -1,
                                  idVenda_, nro, QString());
    }
    tx.commit();
  }
  // The row must carry the price actually charged, so the wholesale price replaces the unit price
  // in a copy.
  ProdutoPendente comPreco = p;
  comPreco.valorUnitario = preco;
  const int n = acrescentar(nro, comPreco, total, desconto, 0, QString(), 0, retiradas);
  // Index 0 is the product's own taking and the rest belong to add-ons; HistoricoRetorno splits
  // the list at this point.
  pendentes_[n].opcionaisDesde = 1;
  return n;
}

// Adds one part of a composed product, naming the product it belongs to. A part can arrive with
// stock already taken by the dialog, which is recorded here so that dropping the item returns it.
int TItensPendentes::AdicionarParte(const PartePendente& parte, double multiplicador, int produtoReferencia,
                                    const QString& nomeReferencia, int idGarcom) {
  // A multiplier of 0 or less counts as 1, so the part keeps its own quantity.
  const double m = multiplicador > 0 ? multiplicador : 1;
  ProdutoPendente p{.idMaterial = parte.idMaterial,
                    .descricao = parte.descricao,
                    .quantidade = parte.quantidade * m,
                    .valorUnitario = parte.valorUnitario,
                    .observacao = parte.observacao,
                    .idGarcom = idGarcom,
                    .calculaComissao = parte.calculaComissao,
                    .idSetor = parte.idSetor};
  const int nro = ProximoNumero();
  QVector<RetiradaEstoque> retiradas;
  // When the dialog took nothing, nothing is taken here either: the part is listed with no takings
  // and a later return moves nothing for it.
  if (parte.qtdeRetirada > 0) {
    // No movement id is known for this taking, so it stays 0 and GravarItensVenda does not link it
    // to the stored item.
    retiradas << RetiradaEstoque{.idMaterial = parte.idMaterial, .idSetor = parte.idSetor,
                                 .quantidade = parte.qtdeRetirada};
    // The dialog took one package's worth; the rest of the part's quantity leaves here.
    const double falta = p.quantidade - parte.qtdeRetirada;
    // A part of 2 with multiplier 3 needs 6; if the dialog took 2, the remaining 4 leave here. The
    // small tolerance keeps floating-point residue from creating a movement of practically
    // nothing.
    if (falta > 1e-9)
      retiradas << RetirarEstoque(ConexaoPrincipal(), {.idVenda = idVenda_, .idMaterial = parte.idMaterial,
                                                       .idSetor = parte.idSetor, .quantidade = falta});
  }
  const int n = acrescentar(nro, p, p.valorUnitario * p.quantidade, 0, produtoReferencia, nomeReferencia, 1, retiradas);
  // Sets the split after the last taking, so the dialog's share and the rest both count as the
  // product's own and none as an add-on's.
  pendentes_[n].opcionaisDesde = static_cast<int>(retiradas.size());
  return n;
}

// Writes the item to the three tables and files its takings under `nro`. It moves no stock itself:
// both callers have finished that by now, so the takings passed in describe what has already left.
int TItensPendentes::acrescentar(int nro, const ProdutoPendente& p, double total, double desconto,
                                 int produtoReferencia, const QString& nomeReferencia, int tipoProduto,
                                 const QVector<RetiradaEstoque>& retiradas) {
  db::MemTable& t = *cdsItens;
  t.Append();
  t.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  t.FieldByName(QStringLiteral("nro_item")).setAsInteger(nro);
  t.FieldByName(QStringLiteral("id_material")).setAsInteger(p.idMaterial);
  t.FieldByName(QStringLiteral("qtdevenda")).setAsFloat(p.quantidade);
  t.FieldByName(QStringLiteral("vlrvenda")).setAsFloat(p.valorUnitario);
  t.FieldByName(QStringLiteral("valor_total")).setAsFloat(total);
  t.FieldByName(QStringLiteral("desconto")).setAsFloat(desconto);
  t.FieldByName(QStringLiteral("descricao_item")).setAsString(p.descricao.left(kTamanhoDescricao));
  t.FieldByName(QStringLiteral("observacao")).setAsString(p.observacao.left(kTamanhoObservacao));
  t.FieldByName(QStringLiteral("desc_tamanho")).setAsString(tipoProduto == 1 ? QString() : p.tamanho);
  t.FieldByName(QStringLiteral("b_venda_tamanho")).setAsBoolean(p.vendaTamanho);
  t.FieldByName(QStringLiteral("data_hora_lancamento")).setAsDateTime(app::agora());
  // Left NULL when no waiter was given; the saving step turns the resulting 0 into NULL again.
  if (p.idGarcom > 0) t.FieldByName(QStringLiteral("id_garcom")).setAsInteger(p.idGarcom);
  t.FieldByName(QStringLiteral("item_fracionado")).setAsInteger(0);
  if (produtoReferencia > 0) {
    t.FieldByName(QStringLiteral("produto_referencia")).setAsInteger(produtoReferencia);
    t.FieldByName(QStringLiteral("nome_produto_referencia")).setAsString(nomeReferencia.left(20));
  }
  t.FieldByName(QStringLiteral("calcula_comissao")).setAsBoolean(p.calculaComissao);
  // Parts (type 1) are marked with -1 and carry no size, while other items leave touch_pai NULL.
  if (tipoProduto == 1) t.FieldByName(QStringLiteral("touch_pai")).setAsInteger(-1);
  t.FieldByName(QStringLiteral("tipo_produto")).setAsInteger(tipoProduto);
  t.Post();

  for (const OpcionalPendente& o : p.opcionais) {
    if (o.qtde <= 0) continue;
    db::MemTable& a = *cdsOpcionaisItens;
    a.Append();
    a.FieldByName(QStringLiteral("id_opcional")).setAsInteger(o.idProduto);
    a.FieldByName(QStringLiteral("descricao")).setAsString(o.descricao.left(100));
    a.FieldByName(QStringLiteral("valor")).setAsFloat(o.valor);
    a.FieldByName(QStringLiteral("qtde")).setAsInteger(static_cast<int>(o.qtde));
    a.FieldByName(QStringLiteral("item")).setAsInteger(nro);
    a.Post();
    // Two units of an add-on called BACON give ">>> 2 X - BACON". linhaObservacao recognises
    // add-on lines by the ">>> " at the start, so that prefix cannot change in one place alone.
    linhaObservacao(nro, txt::Format(QStringLiteral(">>> %d X - %s"), {static_cast<int>(o.qtde), o.descricao}),
                    false);
  }
  if (!p.observacao.trimmed().isEmpty()) linhaObservacao(nro, QStringLiteral("OBS: ") + p.observacao, false);
  // From here on the item counts in Quantidade and can be found by Remover.
  pendentes_[nro].retiradas = retiradas;
  return nro;
}

// Adds a line to the item's notes or, with `substituir`, rewrites its existing note line. If the
// item had no note yet, the search finds nothing and the line is appended after all. Callers put
// "OBS: " before a user's note, so a note that itself begins with ">>> " is not taken for an
// add-on's line.
void TItensPendentes::linhaObservacao(int nroItem, const QString& texto, bool substituir) {
  db::MemTable& o = *cdsItemObs;
  if (substituir) {
    // The note line of the item is the one that is not an add-on's.
    for (o.First(); !o.Eof(); o.Next()) {
      if (o.FieldByName(QStringLiteral("nro_item")).AsInteger() == nroItem &&
          !o.FieldByName(QStringLiteral("observacao")).AsString().startsWith(QLatin1String(">>> "))) {
        o.Edit();
        // The limit includes the prefix: "OBS: " uses 5 of the 200 characters, leaving 195 for the
        // note on this line.
        o.FieldByName(QStringLiteral("observacao")).setAsString(texto.left(kTamanhoObservacao));
        o.Post();
        return;
      }
    }
  }
  o.Append();
  o.FieldByName(QStringLiteral("nro_item")).setAsInteger(nroItem);
  o.FieldByName(QStringLiteral("observacao")).setAsString(texto.left(kTamanhoObservacao));
  o.Post();
}

// Removes the item's own row too, not just its add-ons and notes. It does not touch `pendentes_`
// or the stock.
void TItensPendentes::apagarDetalhes(int nroItem) {
  apagarLinhas(*cdsItens, QStringLiteral("nro_item"), nroItem);
  apagarLinhas(*cdsOpcionaisItens, QStringLiteral("item"), nroItem);
  apagarLinhas(*cdsItemObs, QStringLiteral("nro_item"), nroItem);
}

bool TItensPendentes::Remover(int nroItem) {
  const auto it = pendentes_.find(nroItem);
  // The number has to be known both to `pendentes_` and to the list; otherwise nothing is changed.
  // Locate also leaves the cursor on the item, which the next read depends on.
  if (it == pendentes_.end() || !cdsItens->Locate(QStringLiteral("nro_item"), nroItem)) return false;
  const QString descricao = cdsItens->FieldByName(QStringLiteral("descricao_item")).AsString();
  db::Connection& c = ConexaoPrincipal();
  {
    // All takings go back together, and the item leaves the list only after the commit. On a
    // database error it therefore stays pending with its takings intact, and the removal can be
    // tried again.
    db::TransactionScope tx(c);
    for (const RetiradaEstoque& r : it->retiradas)
      DevolverEstoque(c, idVenda_, r, regras_.observacaoRemocao + descricao.trimmed());
    tx.commit();
  }
  pendentes_.erase(it);
  apagarDetalhes(nroItem);
  return true;
}

void TItensPendentes::AlterarObservacao(int nroItem, const QString& observacao) {
  if (!cdsItens->Locate(QStringLiteral("nro_item"), nroItem)) return;
  cdsItens->Edit();
  cdsItens->FieldByName(QStringLiteral("observacao")).setAsString(observacao.left(kTamanhoObservacao));
  cdsItens->Post();
  // Keeps the note grid in step with the item's field, which is the one GravarItensVenda stores.
  linhaObservacao(nroItem, QStringLiteral("OBS: ") + observacao, true);
}

// Gives an empty string for an unknown number.
QString TItensPendentes::Observacao(int nroItem) const {
  const QVariant v = cdsItens->Lookup(QStringLiteral("nro_item"), {nroItem}, QStringLiteral("observacao"));
  return v.toString();
}

// Gives back the stock of the whole list in one transaction and then empties it. If one return
// fails, the earlier ones roll back too and the list is kept, so no item is returned twice on a
// second attempt.
void TItensPendentes::VoltarEstoque() {
  if (pendentes_.isEmpty()) return;
  db::Connection& c = ConexaoPrincipal();
  {
    db::TransactionScope tx(c);
    for (cdsItens->First(); !cdsItens->Eof(); cdsItens->Next()) {
      const int nro = cdsItens->FieldByName(QStringLiteral("nro_item")).AsInteger();
      const QString descricao = cdsItens->FieldByName(QStringLiteral("descricao_item")).AsString();
      const Pendente pendente = pendentes_.value(nro);
      for (const RetiradaEstoque& r : pendente.retiradas)
        DevolverEstoque(c, idVenda_, r, observacaoRetorno(descricao));
      // Has to be called inside this walk, because HistoricoRetorno reads the product from the
      // current row of cdsItens.
      if (!regras_.moduloRetorno.isEmpty()) HistoricoRetorno(c, nro, pendente);
    }
    tx.commit();
  }
  Esvaziar();
}

void TItensPendentes::HistoricoRetorno(db::Connection& c, int nro, const Pendente& pendente) {
  // One line for what came back of the item's own product, one per add-on:
  // only what really moved (a kit part took nothing).
  const int material = cdsItens->FieldByName(QStringLiteral("id_material")).AsInteger();
  // With takings of 2 and 4 of the product and a split at 2, one line of 6 is written. Anything
  // before the split that is a different product is left out of the sum.
  double propria = 0;
  for (int i = 0; i < pendente.retiradas.size(); ++i)
    if (i < pendente.opcionaisDesde && pendente.retiradas[i].idMaterial == material)
      propria += pendente.retiradas[i].quantidade;
  if (propria > 0)
    RegistrarHistoricoEstoque(c, QStringLiteral("ENTRADA"), regras_.moduloRetorno, material, propria, 0, 0, -1, idVenda_,
                              nro, QString());
  // Add-ons get one line per taking, even when the same product appears twice.
  for (int i = pendente.opcionaisDesde; i < pendente.retiradas.size(); ++i) {
    const RetiradaEstoque& r = pendente.retiradas[i];
    if (r.quantidade > 0)
      RegistrarHistoricoEstoque(c, QStringLiteral("ENTRADA"), regras_.moduloRetorno, r.idMaterial, r.quantidade, 0, 0,
                                -1, idVenda_, nro, QString());
  }
}

// Returns a copy, empty for an unknown number, so changing it does not affect the list.
QVector<RetiradaEstoque> TItensPendentes::Retiradas(int nroItem) const { return pendentes_.value(nroItem).retiradas; }

// Stores all pending items with two statements and returns the pairs of temporary and stored
// numbers. It neither commits nor empties the list: the caller does so, and a rollback then leaves
// the items pending as before. With `bloquear` false no lock is taken here, and the numbering
// relies on the caller for it.
QVector<ItemGravado> TItensPendentes::GravarItensVenda(db::Connection& c, bool bloquear) {
  QVector<ItemGravado> gravados;
  if (pendentes_.isEmpty()) return gravados;
  // Every writer of this sale's item numbers takes this lock first; the
  // numbers taken here stay ours until the caller commits.
  if (bloquear) BloquearTabelaChave(c, QStringLiteral("vendaitem"), idVenda_);
  // One time serves all the rows, so data_registro is the moment of storing and not the item's
  // data_hora_lancamento.
  const QDateTime agora = app::agora();
  const QString terminal = NomeTerminal();
  db::MemTable& t = *cdsItens;
  // The walks below leave the grids where they are until the end.
  const db::DataSet::ControlsOff semGrade(t), semGradeOpcionais(*cdsOpcionaisItens);

  // Every item in one INSERT, numbered after the sale's highest ITE_001 as
  // the statement sees it (every state and company; a writer that takes no
  // lock and stored one meanwhile is seen), with its production marks
  // (the product's printer, ITE_011 'D', ITE_008 'N', the quantity to print).
  QStringList linhas;
  int n = 0;
  // The subselect sees the table as it was before this statement, so each row gets the same
  // maximum and its position makes the number distinct: with a highest number of 13, three items
  // become 14, 15 and 16.
  for (t.First(); !t.Eof(); t.Next(), ++n)
    linhas << QStringLiteral(
                  "(:EMP, :VEN, :I%1_MAT, :I%1_QTD, :I%1_PRECO, :I%1_TOTAL, :I%1_OBS,"
                  " (select coalesce(max(ite_001), 0) from vendaitem where ven_001 = :VEN) + %2, :I%1_GAR,"
                  " coalesce((select mat_021 from materiais where mat_001 = :I%1_MAT and emp_001 = :EMP), 0), 'N', 4,"
                  " 'D', 'N', :I%1_TAM, :I%1_VTAM, :I%1_FRAC, :I%1_QTD, :I%1_DESC, null, :I%1_REF, :I%1_NOMEREF,"
                  " :I%1_COMISSAO, :DATA, :I%1_TIPO, :TER)")
                  .arg(n)
                  .arg(n + 1);
  auto insercao = NovaQuery(c);
  DefinirSQL(*insercao,
             QStringLiteral("insert into vendaitem (emp_001, ven_001, mat_001, ite_002, ite_003, ite_005, ite_006, ite_001,"
                            " gar_001, ite_013, ite_012, sit_001, ite_011, ite_008, tamanho, b_venda_tamanho,"
                            " item_fracionado, quantidade_impressao, desconto, b_70pc_valor_unit, produto_referencia,"
                            " nome_produto_referencia, calcula_comissao, data_registro, tipo_produto, nome_terminal)"
                            " values ") +
                 linhas.join(QStringLiteral(", ")) + QStringLiteral(" returning ite_001"));
  insercao->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  insercao->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda_);
  insercao->ParamByName(QStringLiteral("DATA")).setAsDateTime(agora);
  insercao->ParamByName(QStringLiteral("TER")).setAsString(terminal);
  // Restarts the count for a second walk in the same order, so that I0_MAT, I1_MAT and so on
  // receive the values of the rows they were generated for.
  n = 0;
  for (t.First(); !t.Eof(); t.Next(), ++n) {
    auto p = [&](const char* nome) -> db::Param& {
      return insercao->ParamByName(QStringLiteral("I%1_%2").arg(n).arg(QLatin1String(nome)));
    };
    const db::Field& referencia = t.FieldByName(QStringLiteral("produto_referencia"));
    p("MAT").setAsInteger(t.FieldByName(QStringLiteral("id_material")).AsInteger());
    p("QTD").setAsFloat(t.FieldByName(QStringLiteral("qtdevenda")).AsFloat());
    p("PRECO").setAsFloat(t.FieldByName(QStringLiteral("vlrvenda")).AsFloat());
    p("TOTAL").setAsFloat(t.FieldByName(QStringLiteral("valor_total")).AsFloat());
    p("OBS").setAsString(t.FieldByName(QStringLiteral("observacao")).AsString());
    p("GAR").setValue(idOuNulo(t.FieldByName(QStringLiteral("id_garcom")).AsInteger()));
    p("TAM").setAsString(t.FieldByName(QStringLiteral("desc_tamanho")).AsString());
    p("VTAM").setAsBoolean(t.FieldByName(QStringLiteral("b_venda_tamanho")).AsBoolean());
    p("FRAC").setValue(idOuNulo(t.FieldByName(QStringLiteral("item_fracionado")).AsInteger()));
    p("DESC").setAsFloat(t.FieldByName(QStringLiteral("desconto")).AsFloat());
    // A missing reference stays NULL instead of being stored as product 0.
    p("REF").setValue(referencia.IsNull() ? QVariant() : referencia.Value());
    p("NOMEREF").setValue(t.FieldByName(QStringLiteral("nome_produto_referencia")).Value());
    p("COMISSAO").setAsBoolean(t.FieldByName(QStringLiteral("calcula_comissao")).AsBoolean());
    p("TIPO").setAsInteger(t.FieldByName(QStringLiteral("tipo_produto")).AsInteger());
  }
  // Opened rather than executed because RETURNING yields rows.
  insercao->Open();
  // The rows came in the order of the list, numbered from the lowest on.
  int primeiro = 0;
  // Takes the smallest number instead of trusting the order of the returned rows. 0 serves as
  // "none yet", as the numbers start at 1.
  for (insercao->First(); !insercao->Eof(); insercao->Next()) {
    const int numero = insercao->Fields(0).AsInteger();
    if (primeiro == 0 || numero < primeiro) primeiro = numero;
  }

  // Then, in one statement, what hangs on the stored numbers: the add-ons,
  // the history lines (the item's, then one per add-on that took stock), the
  // item's takings handed to it, and the sale total.
  struct Opcional {
    int item, idOpcional, qtde;
    double valor;
  };
  QVector<Opcional> opcionais;
  QVector<LinhaHistoricoEstoque> historico;
  QVector<std::pair<int, int>> vinculos;  // movement, item
  n = 0;
  for (t.First(); !t.Eof(); t.Next(), ++n) {
    const int nro = t.FieldByName(QStringLiteral("nro_item")).AsInteger();
    const int material = t.FieldByName(QStringLiteral("id_material")).AsInteger();
    // The position in the list gives the stored number: with `primeiro` at 14, the third item (n =
    // 2) is 16. This depends on the walk order being the one used for the insert.
    const int item = primeiro + n;
    historico.push_back({.sTipo = QStringLiteral("SAIDA"), .sModulo = QStringLiteral("MESAS"), .idProduto = material,
                         .dQuantidade = t.FieldByName(QStringLiteral("qtdevenda")).AsFloat(),
                         .dTotal = t.FieldByName(QStringLiteral("valor_total")).AsFloat(), .dCusto = 0,
                         .idFornecedor = -1, .idVenda = idVenda_, .idVendaItem = item});
    const QVector<RetiradaEstoque> retiradas = pendentes_.value(nro).retiradas;
    db::MemTable& a = *cdsOpcionaisItens;
    for (a.First(); !a.Eof(); a.Next()) {
      if (a.FieldByName(QStringLiteral("item")).AsInteger() != nro) continue;
      const int idOpcional = a.FieldByName(QStringLiteral("id_opcional")).AsInteger();
      const int qtde = a.FieldByName(QStringLiteral("qtde")).AsInteger();
      const double valor = a.FieldByName(QStringLiteral("valor")).AsFloat();
      // Each add-on of the item is stored, with or without stock of its own. The test below leaves
      // out an add-on that is the same product as the item, because QuantidadeRetirada would find
      // the item's own taking and count it for the add-on.
      opcionais.push_back({item, idOpcional, qtde, valor});
      // An add-on that is a stock product took its own stock: its line too.
      if (idOpcional != material && QuantidadeRetirada(retiradas, idOpcional) > 0)
        historico.push_back({.sTipo = QStringLiteral("SAIDA"), .sModulo = QStringLiteral("MESAS"),
                             .idProduto = idOpcional, .dQuantidade = static_cast<double>(qtde),
                             .dTotal = qtde * valor, .dCusto = 0, .idFornecedor = -1, .idVenda = idVenda_,
                             .idVendaItem = item});
    }
    // Takings made by a dialog have no movement id and are passed over.
    for (const RetiradaEstoque& r : retiradas)
      if (r.idMovimento > 0) vinculos.push_back({r.idMovimento, item});
    gravados.push_back({nro, item});
  }
  QStringList partes;
  // The add-on and link parts are built only when they have rows, since an empty VALUES list is
  // not valid SQL. The history part needs no such test: a non-empty list gives at least one line
  // per item.
  if (!opcionais.isEmpty()) {
    QStringList v;
    for (int i = 0; i < opcionais.size(); ++i)
      v << QStringLiteral("(:VEN, :EMP, :O%1_ITEM, :O%1_OPC, :O%1_QTDE, :O%1_VALOR)").arg(i);
    partes << QStringLiteral("opcionais as (insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem,"
                             " id_opcional, qtde, valor) values ") +
                  v.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  partes << QStringLiteral("historico as (%1)").arg(SqlHistoricoEstoque(historico.size()));
  if (!vinculos.isEmpty()) {
    QStringList v;
    for (int i = 0; i < vinculos.size(); ++i) v << QStringLiteral("(:M%1_MOV, :M%1_ITEM)").arg(i);
    partes << QStringLiteral("vinculos as (update movimentoestoque m set id_vendaitem = v.item from (values ") +
                  v.join(QStringLiteral(", ")) +
                  QStringLiteral(") v (movimento, item) where m.id_movimento = v.movimento and m.id_venda = :VEN"
                                 " and m.id_empresa = :EMP)");
  }
  auto q = NovaQuery(c);
  // PostgreSQL runs the writing parts of a WITH to completion even though the final select does
  // not read them. The item rows come from the earlier statement, so the total function can
  // already see them.
  DefinirSQL(*q, QStringLiteral("with ") + partes.join(QStringLiteral(", ")) +
                     QStringLiteral(" select fn_calcula_total_venda(:VEN, :EMP)"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda_);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  // The loops below use the same indexes as the text built above; a part that was left out has an
  // empty list and binds nothing.
  for (int i = 0; i < opcionais.size(); ++i) {
    q->ParamByName(QStringLiteral("O%1_ITEM").arg(i)).setAsInteger(opcionais[i].item);
    q->ParamByName(QStringLiteral("O%1_OPC").arg(i)).setAsInteger(opcionais[i].idOpcional);
    q->ParamByName(QStringLiteral("O%1_QTDE").arg(i)).setAsInteger(opcionais[i].qtde);
    q->ParamByName(QStringLiteral("O%1_VALOR").arg(i)).setAsFloat(opcionais[i].valor);
  }
  for (int i = 0; i < historico.size(); ++i) ValoresHistoricoEstoque(*q, i, historico[i]);
  for (int i = 0; i < vinculos.size(); ++i) {
    q->ParamByName(QStringLiteral("M%1_MOV").arg(i)).setAsInteger(vinculos[i].first);
    q->ParamByName(QStringLiteral("M%1_ITEM").arg(i)).setAsInteger(vinculos[i].second);
  }
  q->Open();
  return gravados;
}

// Forgets the items without returning stock or touching the database. Called while items are
// neither stored nor returned, it would leave their stock out with no record here to reverse it.
void TItensPendentes::Esvaziar() {
  pendentes_.clear();
  cdsItens->EmptyDataSet();
  cdsOpcionaisItens->EmptyDataSet();
  cdsItemObs->EmptyDataSet();
}
