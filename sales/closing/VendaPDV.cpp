/*
 * Loads one sale into the single-row record cdsVenda and keeps its discount, addition, payments
 * and change consistent until it is printed. The constructor reads the sale, then the payment
 * methods, then the options, and works out the total; later steps depend on earlier ones. After
 * that, CalculaValorPago turns the three payment lines into paid, remaining and change, and the
 * setters write through the same record. Printing reopens the receipt's data sets and combines
 * them with the record and the payment list. The session's Projeto supplies the company, user and
 * cash session, and a replaceable reader tells which sale the checkout screen has open.
 */
#include "sales/closing/VendaPDV.h"

#include <QVariant>
#include <algorithm>

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/RegistroVenda.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

// Holds the one installed reader for the whole program. As a function-local static it is built on
// first use, so installing it does not depend on the order in which static objects are
// initialised.
VendaTelaPDV& leitorTelaPDV() {
  static VendaTelaPDV leitor;
  return leitor;
}

double centavos(double v) { return txt::ArredondarMoeda(v); }

bool lerOpcao(const char* chave) { return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), false); }
QString lerTexto(const char* chave) { return LerConfiguracaoTexto(QString::fromLatin1(chave), QString(), QString()); }

// The subquery has no group by, so it yields one row even without items; the condition quantos > 0
// in the inner join is what drops a sale with no item in state 4. The left joins keep a sale that
// has no customer, seller, quote or table. The quotes around PERC_COMISSAO_VENDEDOR preserve its
// capitals.
const char* const kSqlVenda =
    "select v.ven_001 as id_venda, v.ven_029 as nro_venda, coalesce(v.ven_029, -1) as cod_venda, "
    "  v.ven_024 as tipo_venda, coalesce(v.ven_009, 0) as valor_venda, coalesce(v.desconto_total, 0) as desconto, "
    "  coalesce(v.desconto_total, 0) as desconto_venda, coalesce(v.ven_008, 0) as acrescimo, "
    "  it.descontos as valor_desconto_itens, it.total as total_itens, cast(it.quantos as integer) as nro_itens, "
    "  coalesce(v.cli_001, 0) as cli_001, c.cli_002 as nome_cliente, c.cep_004 as endereco, "
    "  c.cli_008 as endereco_numero, v.cpf_cliente, u.usu_002 as nome_vendedor, "
    "  coalesce(u.perc_comissao_vendedor, 0) as \"PERC_COMISSAO_VENDEDOR\", "
    "  coalesce(v.valor_comissao, 0) as valor_comissao, coalesce(v.id_orcamento, 0) as id_orcamento, "
    "  coalesce(o.id_formapgto, 0) as id_formapgto_orcamento, v.numero_cupom, v.dat_001_1 as data_abertura, "
    "  v.ven_027 as obs_mesa, v.b_taxa_entrega, v.nro_pessoas, v.nro_couvert_m, v.nro_couvert_f, "
    "  m.mes_001 as id_mesa, m.mes_003 as nro_mesa, m.mes_002 as descricao_mesa, "
    "  trim(coalesce(m.mes_002, '') || ' ' || coalesce(v.ven_027, '')) as nro_nome_mesa "
    "from venda v "
    "join (select coalesce(sum(coalesce(desconto, 0)), 0) as descontos, coalesce(sum(coalesce(ite_005, 0)), 0) as total, "
    "  count(*) as quantos from vendaitem where ven_001 = :VEN and emp_001 = :EMP and sit_001 = 4) it "
    "  on it.quantos > 0 "
    "left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
    "left join usuarios u on u.usu_001 = v.id_vendedor "
    "left join orcamento o on o.id_orcamento = v.id_orcamento and o.id_empresa = v.emp_001 "
    "left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001 "
    "where v.ven_001 = :VEN and v.emp_001 = :EMP";

}  // namespace

// Hands back the previous reader, so a caller that installs one temporarily can put the old one
// back.
VendaTelaPDV DefinirVendaTelaPDV(VendaTelaPDV leitor) {
  VendaTelaPDV anterior = std::move(leitorTelaPDV());
  leitorTelaPDV() = std::move(leitor);
  return anterior;
}

int VendaAbertaTelaPDV() { return leitorTelaPDV() ? leitorTelaPDV()() : 0; }

// Throughout the constructor the record must exist before any field is read or written, and the
// method list before a default method is chosen.
TVendaPDV::TVendaPDV(int id_venda, bool modo_devolucao, double devolucao)
    : modo_devolucao_pdv(modo_devolucao), valor_devolucao(devolucao) {
  carregaCaixaUsuario();
  if (Projeto.iIDCaixa <= 0) {
    ui::Aviso(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
    ui::Abort();
  }
  carregarVenda(id_venda);
  carregarFormas();
  // Evaluated when the list asks, so later changes to discount or addition are seen. It captures
  // this object's address, which a copy would not share; copying is disabled in the class.
  lista.ValorDevido = [this] { return Valor(QStringLiteral("valor_total_venda")); };

  // The discount first, so a return amount fills line 1 with at most the sale's total.
  const double descontos = Valor(QStringLiteral("desconto")) + Valor(QStringLiteral("valor_desconto_itens"));
  // Must run before the first CalcularCampos, which overwrites desconto with this sum. With a sale
  // discount of 5 and item discounts of 3 the field becomes 8; reading the two again afterwards
  // would give 11. The sale's own discount stays readable in desconto_venda.
  descontoCampo = descontos > 0 ? centavos(descontos) : 0.0;
  if (modo_devolucao_pdv) {
    CalcularCampos();
    Definir(QStringLiteral("valor_pag1"), std::min(valor_devolucao, Valor(QStringLiteral("valor_total_venda"))));
  }
  int primeira = formasLinha1.isEmpty() ? 0 : formasLinha1.first().for_001;
  const int doOrcamento = Inteiro(QStringLiteral("id_formapgto_orcamento"));
  if (!modo_devolucao_pdv && Inteiro(QStringLiteral("id_orcamento")) > 0 && Forma(doOrcamento)) primeira = doOrcamento;
  Definir(QStringLiteral("cod_pag1"), primeira);
  lerOpcoes();
  // Outside return mode this is the first calculation, and the remaining amount set next depends
  // on its total.
  CalcularCampos();
  Definir(QStringLiteral("valor_restante"), Valor(QStringLiteral("valor_total_venda")));
}

void TVendaPDV::carregarVenda(int id_venda) {
  // Read ahead of the record so that a change made between the two reads leaves this snapshot
  // older than the database, where a later comparison can notice it.
  conteudo = LerConteudoVenda(ConexaoPrincipal(), Projeto.iEmp, id_venda);
  auto q = registro_venda::AbrirVenda(QString::fromLatin1(kSqlVenda), id_venda);
  // The two name lists add fields the query does not return: amounts first, then whole numbers
  // such as the method codes of the three lines.
  registro_venda::Copiar(cdsVenda, *q,
                         {QStringLiteral("valor_tx"), QStringLiteral("couvert_m"), QStringLiteral("couvert_f"),
                          QStringLiteral("valor_pag1"), QStringLiteral("valor_pag2"), QStringLiteral("valor_pag3"),
                          QStringLiteral("total_pago"), QStringLiteral("valor_restante"), QStringLiteral("valor_troco"),
                          QStringLiteral("valor_total_venda")},
                         {QStringLiteral("id_caixa"), QStringLiteral("cod_pag1"), QStringLiteral("cod_pag2"),
                          QStringLiteral("cod_pag3")},
                         true);
  Definir(QStringLiteral("id_caixa"), Projeto.iIDCaixa);
}

void TVendaPDV::carregarFormas() {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("select for_001, for_002, coalesce(b_fiado, false), coalesce(b_devolucao, false), "
                                "  coalesce(sfi_codigo, 0), coalesce(id_conta, 0) from formapgto "
                                "where sit_001 = 4 and emp_001 = :EMP order by for_001"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  for (; !q->Eof(); q->Next()) {
    FormaPagamentoPDV f{q->Fields(0).AsInteger(), q->Fields(1).AsString(),  q->Fields(2).AsBoolean(),
                        q->Fields(3).AsBoolean(), q->Fields(4).AsInteger(), q->Fields(5).AsInteger()};
    formasLinha1 << f;
    if (!f.b_devolucao) formasOutrasLinhas << f;
  }
}

// Sale types other than P and B keep the defaults of the first group of switches: no discount, no
// message, no panel and no extra copies. The switches after the branches are read for every type.
void TVendaPDV::lerOpcoes() {
  const QString tipo = Texto(QStringLiteral("tipo_venda"));
  if (tipo == QLatin1String("P")) {
    permite_desconto = lerOpcao("CKPERMITEDESCONTOFECHAMENTOPDV");
    mensagem_txservico = lerTexto("EDMENSAGEMTXSERVICOPDV");
    utiliza_painel_senha = false;
    imprime_varias_vias_cupom = lerOpcao("CKIMPRIMIRVARIASVIASCUPOMPDV");
    imprime_duas_vias_cupom = false;
  } else if (tipo == QLatin1String("B")) {
    // For type B the right to give a discount belongs to the logged-in user rather than to a
    // stored setting; a user without a row gets none.
    auto u = NovaQuery();
    DefinirSQL(*u, QStringLiteral("select coalesce(b_descontofechamentobalcao, false) from usuarios where usu_001 = :USU"));
    u->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
    u->Open();
    permite_desconto = !u->IsEmpty() && u->Fields(0).AsBoolean();
    mensagem_txservico = lerTexto("EDMENSAGEMTXSERVICOBALCAO");
    utiliza_painel_senha = lerOpcao("CKUTILIZAPAINELSENHABALCAO");
    imprime_varias_vias_cupom = lerOpcao("CKIMPRIMIRVARIASVIASCUPOMBALCAO");
    imprime_duas_vias_cupom = lerOpcao("CKIMPRIMIRDUASVIASCUPOMBALCAO");
  }
  utiliza_gaveta = lerOpcao("CKUTILIZAGAVETA");
  nfce_contingencia = lerOpcao("CKNFCEEMITIREMCONTINGENCIA");
  sugerir_nfce_contingencia = lerOpcao("CKNFCESUGERIRCONTINGENCIA");
  imprimir_cupom = LerImprimirFechamentoPdv();
  auto e = NovaQuery();
  DefinirSQL(*e, QStringLiteral("select coalesce(b_utiliza_controle_cliente, false), "
                                "  coalesce(b_permite_troco_todas_formas, false) from empresas where emp_001 = :EMP"));
  e->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  e->Open();
  if (!e->IsEmpty()) {
    b_utiliza_controle_cliente = e->Fields(0).AsBoolean();
    b_permite_troco_todas_formas = e->Fields(1).AsBoolean();
  }
}

// The pointer leads into formasLinha1, so it is valid only until that list changes. An inactive or
// unknown code gives null, which callers must test.
const FormaPagamentoPDV* TVendaPDV::Forma(int for_001) const {
  for (const FormaPagamentoPDV& f : formasLinha1)
    if (f.for_001 == for_001) return &f;
  return nullptr;
}

// TRegistroVenda takes a non-const table because it also writes, hence the cast in these three
// const readers.
double TVendaPDV::Valor(const QString& campo) const {
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVenda)).Valor(campo);
}
int TVendaPDV::Inteiro(const QString& campo) const {
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVenda)).Inteiro(campo);
}
QString TVendaPDV::Texto(const QString& campo) const {
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVenda)).Texto(campo);
}

void TVendaPDV::Definir(const QString& campo, const QVariant& valor) { TRegistroVenda(cdsVenda).Definir(campo, valor); }

// desconto is derived here from descontoCampo, so a value written straight to the field is lost at
// the next run; change descontoCampo instead. With items of 100, an addition of 10 and a discount
// of 8 the total is 102.
void TVendaPDV::CalcularCampos() {
  if (!AutoCalcFields) return;
  Definir(QStringLiteral("desconto"), descontoCampo);
  Definir(QStringLiteral("valor_total_venda"),
          centavos(Valor(QStringLiteral("acrescimo")) + Valor(QStringLiteral("total_itens")) - descontoCampo));
  Definir(QStringLiteral("data_atual"), app::agora());
}

// With AutoCalcFields off the total is left alone, but paid, remaining and change are still
// overwritten. A caller that sets valor_troco itself must therefore do so after this call.
void TVendaPDV::CalculaValorPago() {
  CalcularCampos();
  const double pago = centavos(Valor(QStringLiteral("valor_pag1")) + Valor(QStringLiteral("valor_pag2")) +
                               Valor(QStringLiteral("valor_pag3")));
  // Rounding the difference removes binary residue that could otherwise pass for a remainder or
  // change. At most one of the two results is nonzero: a total of 50 paid with 30 and 30 gives
  // -10, so remaining 0 and change 10.
  const double r = txt::Arredondar(Valor(QStringLiteral("valor_total_venda")) - pago, 2);
  Definir(QStringLiteral("total_pago"), pago);
  Definir(QStringLiteral("valor_restante"), r >= 0 ? r : 0.0);
  Definir(QStringLiteral("valor_troco"), r >= 0 ? 0.0 : -r);
}

// Replaces the previous addition instead of adding to it, then recalculates the payments.
void TVendaPDV::DefinirAcrescimo(double valor, bool percentual) {
  double acrescimo = 0.0;
  if (valor > 0) {
    if (!percentual) {
      acrescimo = centavos(valor);
    } else {
      // The items total of the sale on the checkout screen; this sale when none is open.
      const int tela = VendaAbertaTelaPDV();
      const int venda = tela > 0 ? tela : Inteiro(QStringLiteral("id_venda"));
      // The base leaves out any addition, so applying a percentage twice does not compound. Items
      // of 200 less a discount of 20 at 10 % give 18.
      acrescimo = txt::Arredondar((TotalItensVenda(venda) - descontoCampo) * valor / 100.0, 2);
    }
  }
  Definir(QStringLiteral("acrescimo"), acrescimo);
  CalculaValorPago();
}

// A negative code is stored as 0, the record's value for no customer.
void TVendaPDV::DefinirCliente(int cli_001) {
  Definir(QStringLiteral("cli_001"), std::max(cli_001, 0));
  Definir(QStringLiteral("nome_cliente"), NomeClienteEmpresa(cli_001));
}

// Queries the database on each call and leaves FSaldoDevolucao untouched.
double TVendaPDV::SaldoDevolucaoCliente(int cli_001) const {
  if (cli_001 <= 0) return 0.0;
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("select coalesce(saldo_devolucao, 0) from clientes where cli_001 = :CLI and emp_001 = :EMP"));
  q->ParamByName(QStringLiteral("CLI")).setAsInteger(cli_001);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  return q->IsEmpty() ? 0.0 : q->Fields(0).AsFloat();
}

bool TVendaPDV::insereParcela(int id_formapgto, const QString& desc_formapgto, bool fiado, bool antecipado,
                              bool dinheiro, const QString& nro_autorizacao, double valor) {
  return lista.insereParcela(id_formapgto, desc_formapgto, fiado, antecipado, dinheiro, nro_autorizacao, valor);
}

int TVendaPDV::AtualizaNumeroCupom(int id_venda) {
  // The leading :: selects the free function; without it the name would resolve to this method.
  const int numero = ::AtualizaNumeroCupom(ConexaoPrincipal(), Projeto.iEmp, id_venda);
  Definir(QStringLiteral("numero_cupom"), numero);
  return numero;
}

// Reopens the sets with the record's current sale and customer, so a customer changed through
// DefinirCliente reaches the receipt. The record and the list are passed by address, and their
// contents must be complete before printing.
OpcoesVendaPOS TVendaPDV::OpcoesCupom(bool relatorio2, int numero_vias) {
  conjuntos.Abrir(ConexaoPrincipal(), {.idVenda = Inteiro(QStringLiteral("id_venda")),
                                       .idCliente = Inteiro(QStringLiteral("cli_001")),
                                       .taxa10 = bTaxaAdicional});
  QString comanda;
  // The order line appears only for type B with the password panel on; otherwise it stays empty.
  if (Texto(QStringLiteral("tipo_venda")) == QLatin1String("B") && utiliza_painel_senha)
    comanda = QStringLiteral("COMANDA: ") + Texto(QStringLiteral("nro_venda"));
  OpcoesVendaPOS o = conjuntos.Opcoes(&cdsVenda, &lista.cdsParcelasPagamentos);
  o.variacao_relatorio = relatorio2 ? 2 : 1;
  o.mensagem_final = mensagem_txservico;
  o.mensagem_comanda = comanda;
  o.impressora = QStringLiteral("CAIXA");
  o.numero_vias = numero_vias;
  return o;
}

void TVendaPDV::ImprimeCupom(bool relatorio2, int numero_vias) { ImprimeVendaPOS(OpcoesCupom(relatorio2, numero_vias)); }

// The stored payment excludes the change, so the two are added back: 38 paid with 12 change is
// listed as 50. A payment whose method no longer has a row is kept, with an empty description.
void TVendaPDV::ReimpressaoCupom() {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral(
                     "select i.id_formapgto, coalesce(f.for_002, ''), "
                     "  coalesce(i.ite_003, 0) + coalesce(i.troco_dinheiro, 0), coalesce(i.troco_dinheiro, 0) "
                     "from encerravendaitem i "
                     "join encerravenda e on e.enc_001 = i.enc_001 and e.emp_001 = i.emp_001 "
                     "left join formapgto f on f.for_001 = i.id_formapgto and f.emp_001 = i.emp_001 "
                     "where e.ven_001 = :VEN and e.emp_001 = :EMP order by e.enc_001, i.ite_001"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(Inteiro(QStringLiteral("id_venda")));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  // Without this, a second reprint or payments already in the list would be printed twice.
  lista.cdsParcelasPagamentos.EmptyDataSet();
  double troco = 0.0;
  for (; !q->Eof(); q->Next()) {
    insereParcela(q->Fields(0).AsInteger(), q->Fields(1).AsString(), false, false, false, QString(),
                  q->Fields(2).AsFloat());
    troco += q->Fields(3).AsFloat();
  }
  CalculaValorPago();
  // Has to follow CalculaValorPago, which derives the change from the three payment lines and
  // would replace the stored sum.
  Definir(QStringLiteral("valor_troco"), centavos(troco));
  ImprimeCupom(true, 1);
}

// The company name is escaped so that its characters are not read as printer tags; the tags
// written here open and close the styles around it and end with the paper cut.
QString TVendaPDV::TextoPainelSenha() const {
  const QString nl = QStringLiteral("\r\n");
  return QStringLiteral("</zera>") + nl + QStringLiteral("</linha_dupla>") + nl + QStringLiteral("</fn></ce><n>") +
         dev::EscaparTagsPos(Projeto.sEmpFantasia) + nl + nl + QStringLiteral("<e>COMANDA: ") +
         Texto(QStringLiteral("nro_venda")) + nl + nl + QStringLiteral("</n></e></ae></linha_dupla>") + nl +
         QStringLiteral("</corte>");
}

// Does not look at utiliza_painel_senha, so the caller decides whether a ticket is wanted. The
// session covers just this one copy.
void TVendaPDV::ImprimePainelSenha() {
  SessaoImpressao sessao(QStringLiteral("CAIXA"));
  if (sessao.Configurada()) sessao.Imprimir(TextoPainelSenha(), 1);
}
