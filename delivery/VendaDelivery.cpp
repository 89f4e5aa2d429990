/*
 * Holds one delivery order in memory, works out what is due, paid and left, and writes or prints
 * the result. abrirVenda fills cdsVenda from the database and fixes base_itens, the gross amount
 * from which the totals are derived. After a change of discount or payments, CalculaValorPago
 * recomputes the total, lets the payment list work out its own figures and copies them back into
 * the record. The discount stays in memory until GravarDescontoItens or
 * GravarPagamentosAntecipados stores it. Printing a list of sales reuses the same record and
 * payment list, replacing whatever sale was loaded.
 */
#include "delivery/VendaDelivery.h"

#include <QVariant>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/CupomVenda.h"
#include "sales/closing/RegistroVenda.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

double centavos(double v) { return txt::ArredondarMoeda(v); }

bool opcao(const char* chave) { return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), false); }
QString texto(const char* chave) { return LerConfiguracaoTexto(QString::fromLatin1(chave), QString(), QString()); }

// The sale record: the order with its customer, courier and active items summed.
// A consumer document typed for this sale wins over the customer's own.
constexpr const char* kSqlVenda =
    "select v.ven_001 as id_venda, v.ven_001 as nro_venda, v.ven_024 as tipo_venda, "
    "  coalesce(v.ven_008, 0) as valor_tx, coalesce(v.ven_007, 0) as desconto, "
    "  case when coalesce(v.ven_009, 0) = 0 then 0 else coalesce(v.ven_007, 0) / v.ven_009 / 0.01 end "
    "    as desconto_percent, "
    "  coalesce(nullif(trim(v.cpf_cliente), ''), nullif(trim(c.cli_004), ''), '') as cpf_cliente, "
    "  coalesce(v.id_caixa_abertura, 0) as id_caixa, v.ven_027 as observacoes, "
    "  c.cli_002 as nome_cliente, c.cli_012 as telefone1, c.cli_013 as telefone2, c.celular1, "
    "  c.cep_004 as endereco, c.cli_008 as endereco_numero, c.cli_009 as endereco_complemento, "
    "  c.cep_003 as bairro, c.cidade_desc as cidade, c.cli_007 as endereco_referencia, "
    "  coalesce(v.cli_001, 0) as id_cliente, u.usu_002 as nome_entregador, "
    "  coalesce(v.id_entregador, 0) as id_entregador, coalesce(v.canal, 0) as canal, v.sit_001, "
    "  coalesce(v.b_taxa_entrega, false) as b_taxa_entrega, coalesce(v.numero_cupom, 0) as numero_cupom, "
    "  v.dat_001_1 as data_abertura, it.descontos as valor_desconto_itens, greatest(it.quantos, 1) as nro_itens, "
    "  it.total as total_itens "
    "from venda v "
    "cross join (select coalesce(sum(coalesce(desconto, 0)), 0) as descontos, "
    "  coalesce(sum(coalesce(ite_005, 0)), 0) as total, count(*) as quantos "
    "  from vendaitem where ven_001 = :VEN and emp_001 = :EMP and sit_001 = 4) it "
    "left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
    "left join usuarios u on u.usu_001 = v.id_entregador "
    "where v.ven_001 = :VEN and v.emp_001 = :EMP";

// The items a discount is shared over (state not 0, 1, 2 or 3).
constexpr const char* kSqlItensDesconto =
    "select ite_001, coalesce(desconto, 0), coalesce(ite_005, 0) from vendaitem "
    "where ven_001 = :VEN and emp_001 = :EMP and sit_001 not in (0, 1, 2, 3) order by ite_001";

}  // namespace

// The company is taken once, so a later change of the session's company does not move the queries
// that use id_empresa to another one.
TVendaDelivery::TVendaDelivery(int id_venda) : FIdVenda(id_venda), id_empresa(Projeto.iEmp) {
  lista.modoDelivery = true;
  // The callback keeps a pointer to this object and reads the total at the moment it is asked, so
  // the list sees the latest one without being told.
  lista.ValorDevido = [this] { return Valor(QStringLiteral("valor_total_venda")); };
  lerConfiguracoes();
  // With no sale the settings are already read, but cdsVenda stays closed until ImprimirRelatorio
  // loads an order from its list.
  if (id_venda <= 0) return;
  // Read ahead of the amounts on purpose: a change made between the two reads then differs from
  // this copy and can be noticed.
  conteudo = LerConteudoVenda(ConexaoPrincipal(), id_empresa, id_venda);
  abrirVenda(id_venda, true);
  lista.ContarFormasPagamento();
  lista.carregaPagamentosBotoes();
  // Comes last because it ends in CalculaValorPago, which needs the record that abrirVenda has
  // filled.
  CarregaPagamentosAntecipados();
}

void TVendaDelivery::lerConfiguracoes() {
  sMensagemTxServico = texto("EDMENSAGEMCUPOMDELIVERY");
  sCamImpDelivery = texto("CAMIMPDELIVERY");
  bTaxaAdicional = frmmenu().LerBoolean(QStringLiteral("TAXAADICIONAL"), false);
  bImprimeCupomFechamento = opcao("CKIMPRIMIRCUPOMFECHAMENTODELIVERY");
  bUtilizaGaveta = opcao("CKUTILIZAGAVETA");
  cede_troco_enregador = opcao("CKCEDERTROCOENTREGADORDELIVERY");
  suprimir_cabecalho_rodape_cupom = LerSuprimirCabecalhoRodapeDelivery();
  // The stored option says not to print, so it is negated: false in the settings means kitchen
  // tickets are printed.
  imprimir_cozinha = !opcao("CKNAOIMPRIMIRCOZINHADELIVERY");
  nfce_contingencia = opcao("CKNFCEEMITIREMCONTINGENCIA");
  sugerir_nfce_contingencia = opcao("CKNFCESUGERIRCONTINGENCIA");
}

// ----------------------------------------------------------------- the record

double TVendaDelivery::Valor(const QString& campo) const {
  // The cast only satisfies the accessor, which takes a table that can be changed; the three
  // readers here do not write through it.
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVenda)).Valor(campo);
}
int TVendaDelivery::Inteiro(const QString& campo) const {
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVenda)).Inteiro(campo);
}
QString TVendaDelivery::Texto(const QString& campo) const {
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVenda)).Texto(campo);
}
void TVendaDelivery::Definir(const QString& campo, const QVariant& valor) { TRegistroVenda(cdsVenda).Definir(campo, valor); }

// `descontarDesconto`: the amount of the items the closing works with is net of
// the sale's discount; the slip of a listed sale shows it gross.
void TVendaDelivery::abrirVenda(int id_venda, bool descontarDesconto) {
  // Set first because the payment queries, the discount shares and the slip all find the sale by
  // this field and not by a parameter.
  FIdVenda = id_venda;
  auto q = registro_venda::AbrirVenda(QString::fromUtf8(kSqlVenda), id_venda);
  // The listed names are amounts the query does not return; they are added to the record and
  // filled below.
  registro_venda::Copiar(cdsVenda, *q,
                         {QStringLiteral("valor_venda"), QStringLiteral("total_pago"), QStringLiteral("valor_restante"),
                          QStringLiteral("valor_troco"), QStringLiteral("valor_total_venda"),
                          QStringLiteral("base_itens")},
                         {}, true);
  db::Connection& c = ConexaoPrincipal();
  // The amount before the sale's discount and the delivery fee. Items of 100.00, an iFood fee of
  // 5.00 and an iFood discount of 10.00 give 95.00.
  const double base =
      centavos(TotalItensVenda(c, id_venda) + BuscarTaxaAdicionalIfood(c, id_venda) - BuscarDescontoIfood(c, id_venda));
  Definir(QStringLiteral("base_itens"), base);
  // With a discount of 8.00, the closing gets 87.00 here and a listed slip 95.00. base_itens is
  // 95.00 in both cases.
  Definir(QStringLiteral("valor_venda"),
          descontarDesconto ? centavos(base - Valor(QStringLiteral("desconto"))) : base);
  // Must follow base_itens, from which the total is computed.
  CalcularCampos();
  // No payment has been counted yet, so the whole total is still owed.
  Definir(QStringLiteral("valor_restante"), Valor(QStringLiteral("valor_total_venda")));

  // Forgets the previous sale's items; otherwise its discounts would be mixed with those of the
  // sale now loaded when one object prints several.
  descontosOriginais_.clear();
  descontoGravado_ = false;
  auto itens = AbrirConsulta(QString::fromLatin1(kSqlItensDesconto), {id_venda, id_empresa});
  for (; !itens->Eof(); itens->Next()) descontosOriginais_.insert(itens->Fields(0).AsInteger(), itens->Fields(1).AsFloat());
}

void TVendaDelivery::CalcularCampos() {
  // An object made without a sale has no row to edit, so there is nothing to compute.
  if (!cdsVenda.Active() || cdsVenda.IsEmpty()) return;
  // Starts from base_itens and not valor_venda, which may already be net of the discount and would
  // have it taken off twice. 95.00 with a delivery fee of 7.00 and a discount of 8.00 gives 94.00.
  const double total =
      centavos(Valor(QStringLiteral("base_itens")) + Valor(QStringLiteral("valor_tx")) - Valor(QStringLiteral("desconto")));
  cdsVenda.Edit();
  cdsVenda.FieldByName(QStringLiteral("valor_total_venda")).setAsFloat(total);
  cdsVenda.FieldByName(QStringLiteral("data_atual")).setValue(app::agora());
  cdsVenda.Post();
}

// The order matters: the total has to be current before the list compares payments with it, and
// the list's results exist only after its own calculation.
void TVendaDelivery::CalculaValorPago(bool flag_outros) {
  CalcularCampos();
  lista.CalculaValorPago(flag_outros);
  CopiarTotais();
}

// The slip receives cdsVenda, so the list's figures have to be in the record as well as in the
// list.
void TVendaDelivery::CopiarTotais() {
  if (!cdsVenda.Active() || cdsVenda.IsEmpty()) return;
  cdsVenda.Edit();
  cdsVenda.FieldByName(QStringLiteral("total_pago")).setAsFloat(lista.total_pago);
  cdsVenda.FieldByName(QStringLiteral("valor_restante")).setAsFloat(lista.valor_restante);
  cdsVenda.FieldByName(QStringLiteral("valor_troco")).setAsFloat(lista.valor_troco);
  cdsVenda.Post();
}

// ----------------------------------------------------------------- discount

// The base is what the items and the fee come to before any discount of ours,
// so 10 % is 10 % of the order whatever discount it carried before.
void TVendaDelivery::aplicaDesconto(int tipo, double VlrDesc) {
  // Neither part has the discount taken off, so applying a second discount replaces the first
  // instead of building on it.
  const double base = Valor(QStringLiteral("base_itens")) + Valor(QStringLiteral("valor_tx"));
  double valor = Valor(QStringLiteral("desconto"));
  double percentual = Valor(QStringLiteral("desconto_percent"));
  if (tipo == 1) {
    // On items of 95.00 and a fee of 7.00, 10 % is 10.20.
    valor = centavos(base * (VlrDesc > 0 ? VlrDesc : percentual) / 100.0);
    percentual = txt::Arredondar(VlrDesc, 2);
  } else {
    // An order that comes to zero has no meaningful percentage, and the test also avoids dividing
    // by zero. An amount of 20.40 on a base of 102.00 is 20 %.
    percentual = base != 0 ? (VlrDesc > 0 ? VlrDesc : valor) / base * 100.0 : 0.0;
    valor = centavos(VlrDesc);
  }
  Definir(QStringLiteral("desconto"), valor);
  Definir(QStringLiteral("desconto_percent"), percentual);
  // The total, the remaining amount and the change depend on the discount, so they are renewed at
  // once. Nothing is written to the database here.
  CalculaValorPago(true);
}

// Each new discount is computed from the one the item had at loading, never from the stored one,
// so confirming again does not add up. An item of 50.00 that came with 2.00 off is stored with
// 7.00 at 10 %; a second confirm at 20 % stores 12.00, not 17.00.
void TVendaDelivery::GravarDescontoItens() {
  const double percentual = Valor(QStringLiteral("desconto_percent"));
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope t(c);
  auto itens = AbrirConsulta(c, QString::fromLatin1(kSqlItensDesconto), {FIdVenda, id_empresa});
  for (; !itens->Eof(); itens->Next()) {
    const int item = itens->Fields(0).AsInteger();
    // An item added after the sale was loaded is not in the map yet. Its present discount becomes
    // its original one, for this share and for a later restore.
    if (!descontosOriginais_.contains(item)) descontosOriginais_.insert(item, itens->Fields(1).AsFloat());
    const double parte = centavos(itens->Fields(2).AsFloat() * percentual / 100.0);
    ExecutarSQLParametros(c,
                          QStringLiteral("update vendaitem set desconto = :DESC where ven_001 = :VEN "
                                         "and emp_001 = :EMP and ite_001 = :ITEM"),
                          {centavos(descontosOriginais_.value(item) + parte), FIdVenda, id_empresa, item});
  }
  t.commit();
  // Set only after the commit, so a first attempt that fails does not mark the items as changed.
  descontoGravado_ = true;
}

void TVendaDelivery::DevolverDescontoItens() {
  // Without shares of ours on the items, writing the loaded values back could only overwrite what
  // another terminal stored meanwhile.
  if (!descontoGravado_) return;
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope t(c);
  // The map is kept after the restore, so a later confirm starts again from the same original
  // discounts.
  for (auto it = descontosOriginais_.cbegin(); it != descontosOriginais_.cend(); ++it)
    ExecutarSQLParametros(c,
                          QStringLiteral("update vendaitem set desconto = :DESC where ven_001 = :VEN "
                                         "and emp_001 = :EMP and ite_001 = :ITEM"),
                          {it.value(), FIdVenda, id_empresa, it.key()});
  t.commit();
  descontoGravado_ = false;
}

// ----------------------------------------------------------------- advance payments

void TVendaDelivery::CarregaPagamentosAntecipados() {
  // carregarAntecipados only appends, so without emptying the list a second load would show every
  // payment twice.
  lista.cdsParcelasPagamentos.EmptyDataSet();
  carregarAntecipados(false, false);
  CalculaValorPago(true);
}

// `listaRecibo`: the slip of a listed sale (names without the advance mark;
// at dispatch every row linked, code "SITE_").
void TVendaDelivery::carregarAntecipados(bool listaRecibo, bool despachar) {
  // A slip reads the advance payments whatever the NFC-e state, and the state is then not even
  // looked up.
  const bool doCaixa = !listaRecibo && VendaNfceAntecipado(FIdVenda);
  // Once its NFC-e was issued in advance, the order's payments are its cash movements.
  const QString sql =
      doCaixa ? QStringLiteral("select ci.id_formapgto, ci.valor, coalesce(f.for_002, '') as for_002, "
                               "  coalesce(f.sfi_codigo = 1, false) as dinheiro, coalesce(f.b_fiado, false) as fiado, "
                               "  true as forma_vinculada, '' as code_ifood "
                               "from caixaitem ci "
                               "left join formapgto f on f.for_001 = ci.id_formapgto and f.emp_001 = ci.id_empresa "
                               "where ci.id_venda = :VEN and ci.id_empresa = :EMP order by ci.id_caixa, ci.item")
              : QStringLiteral("select vpa.id_formapgto, vpa.valor, coalesce(f.for_002, '') as for_002, "
                               "  coalesce(f.sfi_codigo = 1, false) as dinheiro, coalesce(f.b_fiado, false) as fiado, "
                               "  coalesce(vpa.forma_vinculada, true) as forma_vinculada, "
                               "  coalesce(vpa.code_ifood, '') as code_ifood "
                               "from venda_pag_antecipado vpa "
                               "left join formapgto f on f.for_001 = vpa.id_formapgto and f.emp_001 = vpa.id_empresa "
                               "where vpa.id_venda = :VEN and vpa.id_empresa = :EMP and vpa.id_situacao = 4 "
                               "order by vpa.id_venda_pag_antecipado");
  // Both statements return the same column names, so one loop serves them. Cash movements have no
  // link or channel code and supply true and an empty text instead. The left join keeps a payment
  // whose method is not found, with an empty name.
  auto q = AbrirConsulta(sql, {FIdVenda, id_empresa});
  for (; !q->Eof(); q->Next()) {
    const QString nome = q->FieldByName(QStringLiteral("for_002")).AsString();
    // At dispatch the stored link and code are ignored: a row saved as not linked is still listed
    // as linked.
    const bool vinculada = despachar || q->FieldByName(QStringLiteral("forma_vinculada")).AsBoolean();
    const QString codigo =
        despachar ? QStringLiteral("SITE_") : q->FieldByName(QStringLiteral("code_ifood")).AsString();
    lista.insereParcela(q->FieldByName(QStringLiteral("id_formapgto")).AsInteger(),
                        listaRecibo ? nome : nome + QStringLiteral(" (ANTECIPADO)"),
                        q->FieldByName(QStringLiteral("valor")).AsFloat(), QString(),
                        q->FieldByName(QStringLiteral("dinheiro")).AsBoolean(), true,
                        q->FieldByName(QStringLiteral("fiado")).AsBoolean(), vinculada, codigo);
  }
}

// Replaces the order's stored advance payments with the present list, along with its totals and
// the items' production marks. The order row is locked and its state checked first, so either all
// of it is written or, when the order is no longer open, none of it.
bool TVendaDelivery::GravarPagamentosAntecipados(const PagamentosAntecipados& p) {
  CalcularCampos();
  // The rows are copied out before the transaction starts, so the row lock is not held while the
  // list is read.
  const QVector<ParcelaPagamento> parcelas = lista.Parcelas();
  db::Connection& c = ConexaoPrincipal();
  bool aberta = false;
  {
    db::TransactionScope tx(c);
    // The order must still be open when its payments change.
    auto s = AbrirConsulta(c,
                           QStringLiteral("select coalesce(sit_001, 0) from venda where ven_001 = :VEN and emp_001 = :EMP "
                                          "for update"),
                           {FIdVenda, id_empresa});
    // -1 stands for an order that was not found and fails the test below like a closed one. An
    // empty state reads as 0, which counts as open here.
    const int sit = s->IsEmpty() ? -1 : s->Fields(0).AsInteger();
    aberta = sit >= 0 && sit != 1 && sit != 2 && sit != 3;
    if (aberta) {
      const double desconto = Valor(QStringLiteral("desconto"));
      // The same amount goes to ven_007 and desconto_total, and the total stored beside it already
      // has it taken off.
      ExecutarSQLParametros(c,
                            QStringLiteral("update venda set ven_007 = :DESCONTO, desconto_total = :DESCONTO, "
                                           "ven_009 = :TOTAL, cpf_cliente = :CPF, troco_novo = :TROCO "
                                           "where ven_001 = :VEN and emp_001 = :EMP"),
                            {desconto, Valor(QStringLiteral("valor_total_venda")), Texto(QStringLiteral("cpf_cliente")),
                             lista.valor_troco, FIdVenda, id_empresa});
      // Deleting first makes the stored rows match the list exactly, including payments the
      // operator removed.
      ExecutarSQLParametros(c,
                            QStringLiteral("delete from venda_pag_antecipado where id_venda = :VEN and id_empresa = :EMP"),
                            {FIdVenda, id_empresa});
      // With no payments the insert would have an empty values list, which is not valid SQL. The
      // delete above still counts, so the order ends up with none.
      if (!parcelas.isEmpty()) {
        QStringList linhas;
        // One insert carries all rows, with the position as suffix: the second payment uses
        // :VALOR1, :FORMA1, :OBS1, :VINC1 and :CODE1, while sale, company and order mode are
        // shared. The loop below must bind the same suffixes.
        for (int i = 0; i < parcelas.size(); ++i)
          linhas << QStringLiteral("(:VEN, :EMP, :VALOR%1, :FORMA%1, :OBS%1, :ENCOMENDA, :VINC%1, :CODE%1)").arg(i);
        db::Query q(&c);
        q.SQL.setText(QStringLiteral("insert into venda_pag_antecipado (id_venda, id_empresa, valor, id_formapgto, "
                                     "observacao, modo_encomenda, forma_vinculada, code_ifood) values ") +
                      linhas.join(QStringLiteral(", ")));
        q.ParamByName(QStringLiteral("VEN")).setAsInteger(FIdVenda);
        q.ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
        q.ParamByName(QStringLiteral("ENCOMENDA")).setAsBoolean(p.ModoEncomenda);
        for (int i = 0; i < parcelas.size(); ++i) {
          q.ParamByName(QStringLiteral("VALOR%1").arg(i)).setAsFloat(parcelas[i].valor);
          q.ParamByName(QStringLiteral("FORMA%1").arg(i)).setAsInteger(parcelas[i].id_formapgto);
          q.ParamByName(QStringLiteral("OBS%1").arg(i)).setAsString(parcelas[i].nro_autorizacao);
          q.ParamByName(QStringLiteral("VINC%1").arg(i)).setAsBoolean(parcelas[i].forma_vinculada);
          q.ParamByName(QStringLiteral("CODE%1").arg(i)).setAsString(parcelas[i].code_ifood);
        }
        q.ExecSQL();
      }
      // Only items with ite_008 'N' are touched. Those counted as printed get 'S' there, so they
      // no longer match next time; those sent to production keep 'N'.
      if (p.producao)
        ExecutarSQLParametros(c,
                              *p.producao ? QStringLiteral("update vendaitem set ite_011 = 'D' where ven_001 = :VEN "
                                                           "and emp_001 = :EMP and ite_008 = 'N'")
                                          : QStringLiteral("update vendaitem set ite_011 = 'N', ite_008 = 'S' "
                                                           "where ven_001 = :VEN and emp_001 = :EMP and ite_008 = 'N'"),
                              {FIdVenda, id_empresa});
    }
    // Also reached when the order is not open; nothing was written then, and the commit just
    // releases the row lock.
    tx.commit();
  }
  // The message waits until the transaction's block has ended, so the order is not locked while
  // the operator reads it.
  if (!aberta) {
    ui::Aviso(QStringLiteral("A venda %1 não está mais em aberto (já foi fechada ou cancelada)!").arg(FIdVenda));
    return false;
  }
  // From here DevolverDescontoItens does nothing, so cancelling the screen later leaves the shares
  // on the items.
  descontoGravado_ = false;  // the discount is the order's now
  return true;
}

void TVendaDelivery::MarcarNfceAntecipado() {
  ExecutarSQLParametros(QStringLiteral("update venda set nfce_antecipado = true where ven_001 = :VEN"), QVariant(FIdVenda));
}

// ----------------------------------------------------------------- the slip

void TVendaDelivery::ImprimirRelatorio(const OpcoesReciboDelivery& opcoes) {
  // Without a list the sale is printed from memory, including discounts and payments not stored
  // yet. With a list each order is read afresh, and the object afterwards holds the last one
  // loaded, not the sale it was made for.
  if (!opcoes.pListaIds) {
    imprimirVenda(opcoes);
    return;
  }
  for (const QString& entrada : *opcoes.pListaIds) {
    bool ok = false;
    const int id = entrada.trimmed().toInt(&ok);
    // " 12 " is accepted after trimming; "12a", an empty entry, "0" and "-3" are passed over
    // without a message.
    if (!ok || id <= 0) continue;
    // The record and the payments of the previous order are dropped before the next is loaded, so
    // its payments cannot appear on another slip.
    cdsVenda.Close();
    lista.cdsParcelasPagamentos.EmptyDataSet();
    abrirVenda(id, false);
    carregarAntecipados(true, opcoes.pDespachar);
    // The payments were just appended, so paid, remaining and change are worked out before the
    // slip reads them.
    CalculaValorPago(true);
    imprimirVenda(opcoes);
  }
}

void TVendaDelivery::imprimirVenda(const OpcoesReciboDelivery& opcoes) {
  Definir(QStringLiteral("id_venda"), FIdVenda);
  // Opened again for each slip because customer and sale differ from one order to the next.
  conjuntos.Abrir(ConexaoPrincipal(), {.idVenda = FIdVenda,
                                       .idCliente = Inteiro(QStringLiteral("id_cliente")),
                                       .idEmpresa = id_empresa,
                                       .taxa10 = bTaxaAdicional});
  // The options receive the record and the payment table by address, so both have to be complete
  // by now.
  OpcoesVendaPOS o = conjuntos.Opcoes(&cdsVenda, &lista.cdsParcelasPagamentos);
  o.variacao_relatorio = 1;
  o.mensagem_final = sMensagemTxServico;
  o.suprimir_cabecalho_rodape_cupom = suprimir_cabecalho_rodape_cupom;
  // The name is left empty unless asked for, even when the order has a courier.
  o.entregador_delivery = opcoes.com_entregador ? Texto(QStringLiteral("nome_entregador")) : QString();
  o.impressora = QStringLiteral("DELIVERY");
  o.numero_vias = opcoes.numero_vias;
  o.reimpressao = opcoes.pFlagReimpressao;
  ImprimeVendaPOS(o);
}
