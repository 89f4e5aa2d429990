/*
 * Keeps the payments of one closing in an in-memory table and works out the paid total, the
 * remaining amount and the change from it. A button click brings a method id; the method is read
 * from formapgto, its kind is looked up in a rule table, and the click either adds a payment row
 * or replaces the buttons with the methods of that kind. Adding or removing a row here ends in
 * CalculaValorPago, which refreshes the totals and passes the remaining amount to the form.
 * ContarFormasPagamento has to run before the clicks, because a kind counted as 0 does nothing
 * when clicked.
 */
#include "sales/closing/ListaPagamentos.h"

#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Comissao.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

namespace {

// These texts are the column names of the payment table. The counter form reads the same columns
// by literal name when it fills the receipt form, so a renamed column has to change there too.
const QString F_FORMA = QStringLiteral("id_formapgto");
const QString F_DESC = QStringLiteral("desc_formapag");
const QString F_VALOR = QStringLiteral("valor");
const QString F_AUT = QStringLiteral("nro_autorizacao");
const QString F_DINHEIRO = QStringLiteral("dinheiro");
const QString F_ANTECIPADO = QStringLiteral("antecipado");
const QString F_FIADO = QStringLiteral("fiado");
const QString F_CONTA = QStringLiteral("id_conta");
const QString F_DATA = QStringLiteral("data");
const QString F_VINCULADA = QStringLiteral("forma_vinculada");
const QString F_CODE = QStringLiteral("code_ifood");

// What the button rules say of each kind: the kind button's caption, the text
// of its payments, whether every method gets a button of its own, the
// condition of its second-row list, and its place among the hidden stand-ins
// of a kind the company lacks.
struct RegraTipo {
  TipoPagamento tipo;
  const char* botao;
  const char* entrada;  // the method name follows for the kinds with a list
  // When true, btonclick also books the payment at once, without looking at the counts or opening
  // a second row.
  bool botaoPorForma;
  // sqlLista joins this text to the statement right after "and", so it has to be a complete
  // condition; one containing "or" would need its own brackets.
  const char* condicaoLista;  // nullptr: no list
  const char* substituto;     // caption of the hidden stand-in; nullptr: none
};

constexpr std::array<RegraTipo, 9> kRegras{{
    {TipoPagamento::Dinheiro, "Dinheiro", "Dinheiro", true, nullptr, "Dinheiro"},
    {TipoPagamento::Cheque, "Cheque", "Cheque", true, nullptr, "Cheque"},
    {TipoPagamento::Fiado, "Prazo", "Fiado", true, nullptr, "Fiado"},
    {TipoPagamento::Credito, "Crédito", "Crédito ", false, "sfi_codigo = 3", "Crédito"},
    {TipoPagamento::Debito, "Débito", "Débito ", false, "sfi_codigo = 4", "Débito"},
    {TipoPagamento::Outras, "Outras", "Outras ", false, "sfi_codigo = 10 and coalesce(b_fiado, false) = false",
     "Outras"},
    {TipoPagamento::Transferencia, "Transferencia", "Transferencia ", false, "sfi_codigo = 17 and b_fiado = false",
     nullptr},
    {TipoPagamento::Online, "Online", "Online ", false, "sfi_codigo = 12 and b_fiado = false", nullptr},
    {TipoPagamento::Cortesia, "Cortesia", "Cortesia ", false, "sfi_codigo = 19", "Cortesia"},
}};

// The pointer leads into the constant table and stays valid. Nenhum has no rule and gives nullptr,
// so a kind that comes from a database row has to be tested before use.
const RegraTipo* regraDe(TipoPagamento tipo) {
  for (const RegraTipo& r : kRegras)
    if (r.tipo == tipo) return &r;
  return nullptr;
}

QString texto(const char* s) { return QString::fromUtf8(s); }

// The payment row's text: the kind and the method's name, or the name alone
// when it already says the kind ("CARTAO DE CREDITO", not "Crédito CARTAO DE CREDITO").
QString textoParcela(const RegraTipo& r, const QString& nome) {
  // Both texts are compared without accents and in capitals, and the trim drops the space that
  // ends "Crédito ". CARTAO DE CREDITO contains CREDITO and is returned alone; VISA does not and
  // becomes "Crédito VISA".
  const QString tipo = RemoverAcentos(texto(r.entrada).trimmed()).toUpper();
  if (!tipo.isEmpty() && RemoverAcentos(nome).toUpper().contains(tipo)) return nome;
  return texto(r.entrada) + nome;
}

struct Forma {
  int id = 0;
  QString nome;
  int sfi_codigo = 0;
  TipoPagamento tipo = TipoPagamento::Nenhum;
};

// formaDe reads these columns by position, so their order is fixed. The text stops after the table
// name, and each user appends its own condition.
const QString kCamposForma =
    QStringLiteral("select for_001, for_002, sfi_codigo, coalesce(b_fiado, false) from formapgto ");

Forma formaDe(db::Query& q) {
  return {q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsInteger(),
          TipoFormaPagamento(q.Fields(2).AsInteger(), q.Fields(3).AsBoolean())};
}

// The methods of the second-row list of a kind: active, visible, of the
// session company, by id.
QString sqlLista(const RegraTipo& r, const QString& colunas) {
  // The caller supplies the select part, so one condition serves both the count and the list; the
  // number btonclick tests then matches the buttons that follow. EMP is left for the caller to
  // bind.
  return colunas + QStringLiteral(" where sit_001 = 4 and coalesce(invisivel, false) = false and emp_001 = :EMP and ") +
         texto(r.condicaoLista);
}

// Writes forma only when the method exists in the session company; on false the caller's value is
// unchanged.
bool lerForma(int idForma, Forma& forma) {
  auto q = NovaQuery();
  DefinirSQL(*q, kCamposForma + QStringLiteral(" where for_001 = :ID and emp_001 = :EMP"));
  q->ParamByName(QStringLiteral("ID")).setAsInteger(idForma);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (q->IsEmpty()) return false;
  forma = formaDe(*q);
  return true;
}

// Gives 0 both for a method without an account and for a method that is not found.
int contaDaForma(int idForma) {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("select coalesce(id_conta, 0) from formapgto where for_001 = :ID and emp_001 = :EMP"));
  q->ParamByName(QStringLiteral("ID")).setAsInteger(idForma);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

}  // namespace

// The order of the tests decides. Codes 1 and 2 win over b_fiado, and b_fiado wins over the other
// codes: (3, true) is Fiado, (3, false) is Credito. btonclickNew passes false to get the kind of
// the code itself.
TipoPagamento TipoFormaPagamento(int sfi_codigo, bool b_fiado) {
  if (sfi_codigo == 1) return TipoPagamento::Dinheiro;
  if (sfi_codigo == 2) return TipoPagamento::Cheque;
  if (b_fiado) return TipoPagamento::Fiado;
  switch (sfi_codigo) {
    case 3:
      return TipoPagamento::Credito;
    case 4:
      return TipoPagamento::Debito;
    case 10:
      return TipoPagamento::Outras;
    case 17:
      return TipoPagamento::Transferencia;
    case 12:
      return TipoPagamento::Online;
    case 19:
      return TipoPagamento::Cortesia;
    default:
      return TipoPagamento::Nenhum;
  }
}

TListaPagamentos::TListaPagamentos() {
  cdsParcelasPagamentos.addField(F_FORMA, db::FieldType::Integer);
  cdsParcelasPagamentos.addField(F_DESC, db::FieldType::String, 100);
  cdsParcelasPagamentos.addField(F_VALOR, db::FieldType::Float);
  cdsParcelasPagamentos.addField(F_AUT, db::FieldType::String, 20);
  cdsParcelasPagamentos.addField(F_DINHEIRO, db::FieldType::Boolean);
  cdsParcelasPagamentos.addField(F_ANTECIPADO, db::FieldType::Boolean);
  cdsParcelasPagamentos.addField(F_FIADO, db::FieldType::Boolean);
  cdsParcelasPagamentos.addField(F_CONTA, db::FieldType::Integer);
  cdsParcelasPagamentos.addField(F_DATA, db::FieldType::DateTime);
  cdsParcelasPagamentos.addField(F_VINCULADA, db::FieldType::Boolean);
  cdsParcelasPagamentos.addField(F_CODE, db::FieldType::String, 50);
  // The columns have to be declared before this call, which creates the table empty and ready for
  // Append.
  cdsParcelasPagamentos.CreateDataSet();
}

void TListaPagamentos::ContarFormasPagamento() {
  auto contar = [](TipoPagamento tipo) {
    auto q = NovaQuery();
    // Dereferencing the rule is sound here because the kinds counted below all have a rule with a
    // list condition. A count returns one row even when nothing matches, so no empty test is
    // needed.
    DefinirSQL(*q, sqlLista(*regraDe(tipo), QStringLiteral("select count(*) from formapgto ")));
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
    q->Open();
    return q->Fields(0).AsInteger();
  };
  FQteFormasCredito = contar(TipoPagamento::Credito);
  FQteFormasDebito = contar(TipoPagamento::Debito);
  FQteFormasOutras = contar(TipoPagamento::Outras);
  FQteFormasTransferencia = contar(TipoPagamento::Transferencia);
  FQteFormasOnline = contar(TipoPagamento::Online);
  FQteFormasCortesia = contar(TipoPagamento::Cortesia);
}

void TListaPagamentos::adicionar(const QString& caption, int tag, bool formaDoTipo) {
  botoes_.push_back(BotaoPagamento{caption, tag, true, true, formaDoTipo});
}

void TListaPagamentos::carregaPagamentosBotoes() {
  botoes_.clear();
  segundaLinha_ = false;
  auto q = NovaQuery();
  DefinirSQL(*q, kCamposForma + QStringLiteral(" where sit_001 = 4 and emp_001 = :EMP and (not b_devolucao) "
                                               "order by sfi_codigo, for_001"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  // Kinds that already own a button. A kind with a list gets one button tagged with its first
  // method: credit methods 5 and 8 give a single "Crédito" with tag 5, while cash methods 1 and 9
  // give two buttons.
  QVector<TipoPagamento> comBotao;
  for (; !q->Eof(); q->Next()) {
    const Forma f = formaDe(*q);
    const RegraTipo* r = regraDe(f.tipo);
    if (!r || (!r->botaoPorForma && comBotao.contains(f.tipo))) continue;
    adicionar(texto(r->botao), f.id, false);
    comBotao << f.tipo;
  }
  for (const RegraTipo& r : kRegras) {
    if (!r.substituto || comBotao.contains(r.tipo)) continue;
    botoes_.push_back(BotaoPagamento{texto(r.substituto), 0, false, false, false});
  }
  // The hook comes last, when the list and the second-row mark are both final, since the area
  // rebuilds itself from them.
  if (BotoesAlterados) BotoesAlterados();
}

// Replaces the kind buttons instead of adding to them; carregaPagamentosBotoes brings them back.
// The kind must have a list condition.
void TListaPagamentos::mostrarFormasDoTipo(TipoPagamento tipo) {
  auto q = NovaQuery();
  DefinirSQL(*q, sqlLista(*regraDe(tipo), kCamposForma) + QStringLiteral(" order by for_001"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  botoes_.clear();
  segundaLinha_ = true;
  for (; !q->Eof(); q->Next()) adicionar(q->Fields(1).AsString(), q->Fields(0).AsInteger(), true);
  if (BotoesAlterados) BotoesAlterados();
}

void TListaPagamentos::btonclick(int tag) {
  Forma f;
  if (!lerForma(tag, f)) return;
  const RegraTipo* r = regraDe(f.tipo);
  if (!r) return;
  // Without the hook the amount is 0, which insereParcela refuses with a message. A NaN is passed
  // on too and is dropped there without a further message.
  const double valor = ValorCampo ? ValorCampo() : 0.0;
  // These kinds are described by the fixed text of their rule, not by the method's name, so a
  // click on "Prazo" writes a row called "Fiado".
  if (r->botaoPorForma) {
    insereParcela(f.id, texto(r->entrada), f.tipo == TipoPagamento::Fiado, false, f.tipo == TipoPagamento::Dinheiro,
                  QString(), valor);
    return;
  }
  int quantidade = 0;
  switch (f.tipo) {
    case TipoPagamento::Credito:
      quantidade = FQteFormasCredito;
      break;
    case TipoPagamento::Debito:
      quantidade = FQteFormasDebito;
      break;
    case TipoPagamento::Outras:
      quantidade = FQteFormasOutras;
      break;
    case TipoPagamento::Transferencia:
      quantidade = FQteFormasTransferencia;
      break;
    case TipoPagamento::Online:
      quantidade = FQteFormasOnline;
      break;
    case TipoPagamento::Cortesia:
      quantidade = FQteFormasCortesia;
      break;
    default:
      break;
  }
  // A single method leaves nothing to choose and is booked at once; from two on, the second row
  // opens for the choice.
  if (quantidade == 1)
    insereParcela(f.id, textoParcela(*r, f.nome), false, false, false, QString(), valor);
  else if (quantidade > 1)
    mostrarFormasDoTipo(f.tipo);
}

void TListaPagamentos::btonclickNew(int tag) {
  Forma f;
  if (!lerForma(tag, f)) return;
  // A second row lists the methods of one kind by their code (a credit method
  // that is also on account is listed among the credit ones): the code decides.
  const RegraTipo* r = regraDe(TipoFormaPagamento(f.sfi_codigo, false));
  if (!r || !r->condicaoLista) return;
  // The flags are all false, so the payment gets a row of its own, without merging and without an
  // account.
  insereParcela(f.id, textoParcela(*r, f.nome), false, false, false, QString(), ValorCampo ? ValorCampo() : 0.0);
}

bool TListaPagamentos::insereParcela(int id_formapgto, const QString& desc_formapgto, bool flag_fiado,
                                     bool flag_antecipado, bool flag_dinheiro, const QString& autorizacao,
                                     double valor) {
  // Only reorders the arguments for the full writer; a payment that comes this way counts as
  // linked and has no channel code.
  return insereParcela(id_formapgto, desc_formapgto, valor, autorizacao, flag_dinheiro, flag_antecipado, flag_fiado,
                       true, QString());
}

bool TListaPagamentos::insereParcela(int id_formapgto, const QString& desc_formapgto, double valor,
                                     const QString& nro_autorizacao, bool flag_dinheiro, bool flag_antecipado,
                                     bool flag_fiado, bool forma_vinculada, const QString& code_ifood) {
  if (std::isnan(valor)) return false;  // the amount field refused its text and said why
  if (!txt::ValorNaFaixa(valor)) {
    ui::Aviso(txt::MotivoValorForaDaFaixa(valor));
    return false;
  }
  // Rounding comes before the test for zero: 0.004 becomes 0.00 and is refused, so no row without
  // value is stored.
  valor = txt::ArredondarMoeda(valor);
  if (valor <= 0) {
    ui::Aviso(QStringLiteral("Valor inválido!"));
    return false;
  }
  db::MemTable& t = cdsParcelasPagamentos;
  // An advance payment is not measured against what is due. For the others the remainder is
  // reckoned afresh from the rows: with 100.00 due and 60.00 in the list, the new amount is judged
  // against 40.00.
  if (!flag_antecipado && ValorDevido) {
    const double pago = t.IsEmpty() ? 0.0 : t.Sum(F_VALOR);
    QString motivo;
    if (!txt::PagamentoAceitavel(valor, txt::ArredondarMoeda(ValorDevido() - pago), motivo)) {
      ui::Aviso(motivo);
      return false;
    }
  }
  // Cash and on-account payments taken at the closing add up in the one row of
  // their method; an advance payment stays a row of its own, and nothing paid
  // now is added to one (it would count as paid before the closing). The
  // delivery closing merges the other way (modoDelivery).
  const int conta = flag_fiado ? contaDaForma(id_formapgto) : 0;
  // Locate does more than answer: on success it moves the table to the row found, and the Edit
  // below changes that row. Nothing may move the cursor in between.
  bool juntar = false;
  if (modoDelivery) {
    juntar = (flag_dinheiro && t.Locate(F_FORMA + QStringLiteral(";") + F_ANTECIPADO, QVariantList{id_formapgto, true})) ||
             (flag_fiado && t.Locate(F_FORMA, QVariantList{id_formapgto}));
  } else {
    juntar = (flag_dinheiro || flag_fiado) && !flag_antecipado &&
             t.Locate(F_FORMA + QStringLiteral(";") + F_ANTECIPADO, QVariantList{id_formapgto, false});
  }
  if (juntar) {
    // Merging changes only the amount, say 20.00 + 15.50 = 35.50. The time, text and authorization
    // of the first payment stay.
    t.Edit();
    t.FieldByName(F_VALOR).setAsFloat(txt::ArredondarMoeda(t.FieldByName(F_VALOR).AsFloat() + valor));
    t.Post();
  } else {
    t.Append();
    t.FieldByName(F_FORMA).setAsInteger(id_formapgto);
    t.FieldByName(F_DESC).setAsString(forma_vinculada ? desc_formapgto
                                                      : code_ifood + QStringLiteral(" - NÃO VINCULADA"));
    t.FieldByName(F_VALOR).setAsFloat(valor);
    t.FieldByName(F_AUT).setAsString(nro_autorizacao);
    t.FieldByName(F_DINHEIRO).setAsBoolean(flag_dinheiro);
    t.FieldByName(F_ANTECIPADO).setAsBoolean(flag_antecipado);
    t.FieldByName(F_FIADO).setAsBoolean(flag_fiado);
    t.FieldByName(F_DATA).setAsDateTime(app::agora());
    t.FieldByName(F_VINCULADA).setAsBoolean(forma_vinculada);
    t.FieldByName(F_CODE).setAsString(code_ifood);
    // The account column stays null in rows that are not on account.
    if (flag_fiado) t.FieldByName(F_CONTA).setAsInteger(conta);
    t.Post();
  }
  // False lets the form put the focus back on its amount field for the next payment.
  CalculaValorPago(false);
  return true;
}

// Reads through Parcelas, which restores the current row, so it can be called without losing the
// user's place in the list.
double TListaPagamentos::ValorPagoAntecipado() {
  double soma = 0.0;
  for (const ParcelaPagamento& p : Parcelas())
    if (p.antecipado) soma += p.valor;
  return txt::ArredondarMoeda(soma);
}

void TListaPagamentos::CalculaValorPago(bool flag_outros) {
  total_pago = cdsParcelasPagamentos.IsEmpty() ? 0.0 : txt::ArredondarMoeda(cdsParcelasPagamentos.Sum(F_VALOR));
  total_pago_antecipado = ValorPagoAntecipado();
  const double devido = ValorDevido ? ValorDevido() : 0.0;
  // One signed difference feeds both results, so at most one of them is above 0. Due 50.00 and
  // paid 70.00 gives -20: nothing remaining, 20.00 change. Without the ValorDevido hook the whole
  // payment would count as change.
  const double d = txt::Arredondar(devido - total_pago, 3);
  valor_restante = d >= 0 ? d : 0.0;
  valor_troco = d < 0 ? -d : 0.0;
  // While something is due the area returns from a second row to the kind buttons; once all is
  // paid the buttons stay as they are.
  if (d > 0) carregaPagamentosBotoes();
  if (MostrarRestante) MostrarRestante(valor_restante, flag_outros);
}

// Appends to what the table already holds, so the caller has to empty it first or the advance
// payments would count twice.
void TListaPagamentos::CarregarPagamentosAntecipados(int idVenda) {
  auto q = NovaQuery();
  DefinirSQL(*q,
             QStringLiteral(
                 "select vpa.id_formapgto, vpa.valor, f.for_002 as desc_forma, (f.sfi_codigo = 1) as flag_dinheiro, "
                 "       coalesce(f.b_fiado, false) as flag_fiado "
                 "  from venda_pag_antecipado vpa "
                 "  join formapgto f on f.emp_001 = vpa.id_empresa and f.for_001 = vpa.id_formapgto "
                 " where vpa.id_situacao = 4 and vpa.id_venda = :VEN and vpa.id_empresa = :EMP "
                 " order by vpa.id_venda_pag_antecipado"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  for (; !q->Eof(); q->Next()) {
    // The fourth argument marks the row as an advance payment: it skips the check against the
    // amount due and, outside modoDelivery, is not merged.
    insereParcela(q->FieldByName(QStringLiteral("id_formapgto")).AsInteger(),
                  q->FieldByName(QStringLiteral("desc_forma")).AsString() + QStringLiteral(" (ANTECIPADO)"),
                  q->FieldByName(QStringLiteral("flag_fiado")).AsBoolean(), true,
                  q->FieldByName(QStringLiteral("flag_dinheiro")).AsBoolean(), QString(),
                  q->FieldByName(QStringLiteral("valor")).AsFloat());
  }
}

// Acts on the current row, so the caller has to place the table on the payment first.
bool TListaPagamentos::ExcluirParcela() {
  db::MemTable& t = cdsParcelasPagamentos;
  if (t.IsEmpty()) return false;
  if (t.FieldByName(F_ANTECIPADO).AsBoolean()) {
    ui::Aviso(QStringLiteral("Não é possível excluir um pagamento antecipado!"));
    return false;
  }
  if (!ui::Pergunta(QStringLiteral("Deseja exluir o registro?"))) return false;
  t.Delete();
  CalculaValorPago(false);
  return true;
}

QVector<ParcelaPagamento> TListaPagamentos::Parcelas() {
  QVector<ParcelaPagamento> parcelas;
  db::MemTable& t = cdsParcelasPagamentos;
  // The walk below moves the table's cursor; the row is remembered because callers, and the delete
  // action, depend on the current one.
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next()) {
    // The values follow the field order of ParcelaPagamento. A null forma_vinculada is read as
    // linked.
    parcelas.push_back({t.FieldByName(F_FORMA).AsInteger(), t.FieldByName(F_DESC).AsString(),
                        t.FieldByName(F_VALOR).AsFloat(), t.FieldByName(F_AUT).AsString(),
                        t.FieldByName(F_DINHEIRO).AsBoolean(), t.FieldByName(F_ANTECIPADO).AsBoolean(),
                        t.FieldByName(F_FIADO).AsBoolean(), t.FieldByName(F_CONTA).AsInteger(),
                        t.FieldByName(F_VINCULADA).IsNull() || t.FieldByName(F_VINCULADA).AsBoolean(),
                        t.FieldByName(F_CODE).AsString()});
  }
  if (atual > 0) t.setRecNo(atual);
  return parcelas;
}

double DefineRestante(int idVenda, double& valor_comissao) {
  const double r = BuscarTotalVenda(idVenda) - BuscarDescontoTotalVenda(idVenda);
  valor_comissao = 0.0;
  // Both early answers leave valor_comissao at 0, so the caller never sees an old fee.
  if (VendaRevogouComissao(idVenda) || !LerConfiguracaoBoolean(QStringLiteral("TAXAADICIONAL"), QString(), false))
    return txt::ArredondarMoeda(r);
  const double taxa =
      VendaAlterouComissao(idVenda) ? BuscarValorComissaoVenda(idVenda) : TotalItensComissao(idVenda) * 10.0 / 100.0;
  // The fee is rounded before it is added, so the total agrees with the fee handed back. Total
  // 100.00, discount 5.00 and 80.00 of items bearing the fee give a fee of 8.00 and an amount of
  // 103.00.
  valor_comissao = txt::ArredondarMoeda(taxa);
  return txt::ArredondarMoeda(r + valor_comissao);
}
