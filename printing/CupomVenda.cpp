// The receipts, the table bill and the delivery slip of a sale (see CupomVenda.h).
#include "printing/CupomVenda.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/devices/PrinterPorts.h"
#include "platform/text/Format.h"
#include "printing/ImpressoraPOS.h"
#include "printing/MenuImpressao.h"
#include "printing/TextoCupom.h"
#include "shell/Comissao.h"
#include "shell/ContaCliente.h"
#include "shell/DailyLog.h"
#include "shell/Pix.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

using namespace cupom;

namespace {

constexpr int kLargura = 48;
// A double-width character takes two columns: such a line holds half of them.
constexpr int kLarguraExpandida = kLargura / 2;

QString dado(const QString& t) { return dev::EscaparTagsPos(t); }
QString moeda(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }
// The delivery slip's amounts.
QString moedaDelivery(double v) { return txt::FormatFloat(QStringLiteral("#,##0.00"), v); }
QString centro(const QString& t) { return C(t, kLargura) + CRLF; }

// Blanks and line breaks off both ends (the tag separator of an escaped data
// text is kept: it is what keeps a final "<" from joining what follows).
QString aparar(const QString& t) {
  auto branco = [](QChar ch) {
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
  };
  qsizetype i = 0, f = t.size();
  while (i < f && branco(t.at(i))) ++i;
  while (f > i && branco(t.at(f - 1))) --f;
  return t.mid(i, f - i);
}

double campoDecimal(db::DataSet& ds, const char* campo) { return ds.FieldByName(QString::fromLatin1(campo)).AsFloat(); }
// An optional field of the sale record (0 when it has none).
double campoOpcional(db::DataSet& ds, const char* campo) {
  db::Field* f = ds.FindField(QString::fromLatin1(campo));
  return f ? f->AsFloat() : 0;
}

// One composition: the options, the connection and the sale.
struct Venda {
  explicit Venda(const OpcoesVendaPOS& opcoes)
      : o(opcoes),
        c(opcoes.conexao ? *opcoes.conexao : ConexaoPrincipal()),
        v(registro(opcoes)),
        id(v.FieldByName(QStringLiteral("id_venda")).AsInteger()) {}

  static db::DataSet& registro(const OpcoesVendaPOS& o) {
    if (!o.dsVenda) throw std::invalid_argument("ImprimeVendaPOS: falta o registro da venda");
    return *o.dsVenda;
  }

  const OpcoesVendaPOS& o;
  db::Connection& c;
  db::DataSet& v;
  const int id;
};

// ----------------------------------------------------------------- header

struct Empresa {
  QString fantasia, cnpj, fone, rua, numero, bairro;
};

Empresa LerEmpresa(db::Connection& c) {
  Empresa e;
  auto q = AbrirConsulta(
      c,
      QStringLiteral("select emp_003, emp_004, emp_013, cep_004, emp_007, cep_003 from empresas where emp_001 = :EMP"),
      ArrayDeVariant(Projeto.iEmp));
  if (q->IsEmpty()) return e;
  auto s = [&](const char* campo) { return q->FieldByName(QString::fromLatin1(campo)).AsString(); };
  e = {s("emp_003"), s("emp_004"), s("emp_013"), s("cep_004"), s("emp_007"), s("cep_003")};
  return e;
}

// "</zera></ae>", the second-copy line, the company's trade name, the
// not-fiscal line (counter and checkout), the CNPJ and phone, the address, the
// bill's "CONTA" (table) and a rule.
QString Cabecalho(Venda& s, bool naoFiscal, bool conta) {
  const Empresa e = LerEmpresa(s.c);
  QString t = QStringLiteral("</zera></ae>") + MontarLinhaSegundaVia(s.o.reimpressao, kLargura);
  t += dado(C(e.fantasia, kLargura)) + CRLF;
  if (naoFiscal) t += centro(QStringLiteral("*** NAO É DOCUMENTO FISCAL ***"));
  t += dado(C(QStringLiteral("CNPJ: ") + e.cnpj + QStringLiteral(" FONE: ") + e.fone, kLargura)) + CRLF;
  t += dado(C(e.rua + QStringLiteral(", ") + e.numero + QStringLiteral(" ") + e.bairro, kLargura)) + CRLF;
  if (conta) t += centro(QStringLiteral("CONTA"));
  return t + REGRA;
}

QString Operador() { return dado(Projeto.sUsuario); }

// "<n>OBS.: " + observacoes (the bold stays on), only when the sale has a note.
QString Observacao(Venda& s) {
  db::Field* f = s.v.FindField(QStringLiteral("observacoes"));
  if (!f || f->AsString().trimmed().isEmpty()) return QString();
  return QStringLiteral("<n>OBS.: ") + dado(f->AsString()) + CRLF;
}

// ----------------------------------------------------------------- items

// One item: the quantity column ("1/2", "1/3", "1/4", three decimals for any
// other fraction, the whole number after a blank), the name without accents in
// 23 columns (a longer one goes on in further lines, except beside a fraction
// text) and the unit price and total in 9 columns each.
QString LinhaItem(db::DataSet& item) {
  const double q = campoDecimal(item, "qtdevenda");
  const double q3 = txt::Arredondar(q, 3);
  QString fracao;
  if (q3 == 0.5)
    fracao = QStringLiteral("1/2");
  else if (q3 == 0.333)
    fracao = QStringLiteral("1/3");
  else if (q3 == 0.25)
    fracao = QStringLiteral("1/4");
  const QString V = D(valor(item, "vlrvenda"), 9) + D(valor(item, "valor_total"), 9);
  const QString nome = RemoverAcentos(item.FieldByName(QStringLiteral("descricao_item")).AsString());
  if (q != std::trunc(q)) {
    if (!fracao.isEmpty()) return dado(E(fracao, 7) + E(nome, 23) + V);
    return dado(Colunas(nome, 23, E(txt::Format(QStringLiteral("%.3f"), {q}), 7), V));
  }
  return dado(Colunas(nome, 23, E(QStringLiteral(" ") + QString::number(static_cast<long long>(std::trunc(q))), 7), V));
}

// The item lines with their add-ons, an add-on product sold at 0 left out; a
// rule before each line but the first whose item is not part of another
// (VENDAITEM.TIPO_PRODUTO 0) when `separadores`. The totals of the lines
// printed are added to *subtotal.
QString Itens(Venda& s, bool separadores, double* subtotal = nullptr) {
  QString t;
  if (!s.o.dsVendaItem) return t;
  db::DataSet& item = *s.o.dsVendaItem;
  int impressos = 0;
  for (item.First(); !item.Eof(); item.Next()) {
    const double total = campoDecimal(item, "valor_total");
    if (txt::ArredondarMoeda(total) == 0 &&
        BuscarTipoProduto(s.c, item.FieldByName(QStringLiteral("id_material")).AsInteger()) == 2)
      continue;
    if (subtotal) *subtotal += total;
    if (separadores && impressos > 0 &&
        BuscarTipoProdutoItem(s.c, s.id, item.FieldByName(QStringLiteral("nro_item")).AsInteger()) == 0)
      t += REGRA;
    ++impressos;
    t += LinhaItem(item) + CRLF;
    if (s.o.dsVendaItemOpcional)
      PercorrerDetalhe(item, *s.o.dsVendaItemOpcional, s.o.vinculos.opcionaisItem, false, [&](db::DataSet& o) {
        t += QStringLiteral("<n>") +
             dado(Colunas(o.FieldByName(QStringLiteral("descricao")).AsString(), 44, QStringLiteral("    "))) +
             QStringLiteral("</n>") + CRLF;
      });
  }
  return t;
}

// ----------------------------------------------------------------- payments and what follows them

enum class Layout { Mesa, Balcao, Delivery };

// The payment method's name: desc_formapag, or FORMAPGTO.FOR_002 for a payment
// not linked to a method ("NAO VINCULADO"; the slip also "NAO VINCULADA" and
// any name with "NAO VINC").
QString NomeForma(Venda& s, db::DataSet& p, Layout layout) {
  QString nome = p.FieldByName(QStringLiteral("desc_formapag")).AsString();
  const bool semForma =
      layout == Layout::Delivery ? nome.contains(QLatin1String("NAO VINC")) : nome == QLatin1String("NAO VINCULADO");
  if (semForma) nome = BuscarNomeFormaPagamento(s.c, p.FieldByName(QStringLiteral("id_formapgto")).AsInteger());
  return nome;
}

// One line per payment, "A PAGAR" with the amount still due for the row
// "PAGAMENTO PENDENTE". After each row every "(ANTECIPADO)" leaves the text and
// the text is trimmed; the table and the slip then end the line, the counter
// and checkout let their 48-character lines follow one another.
void Pagamentos(Venda& s, QString& t, Layout layout) {
  if (!s.o.dsParcelasPagamentos) return;
  db::DataSet& p = *s.o.dsParcelasPagamentos;
  auto aPagar = [&]() {
    if (layout == Layout::Mesa) {
      const double v = CalcularValorAPagarVenda(s.c, s.id, true);
      return v > 0 ? v : txt::ArredondarMoeda(BuscarTotalVenda(s.c, s.id));
    }
    const double v = CalcularValorAPagarVenda(s.c, s.id, false);
    return v > 0 ? v : campoDecimal(s.v, "valor_total_venda");
  };
  for (p.First(); !p.Eof(); p.Next()) {
    const QString nome = NomeForma(s, p, layout);
    const bool pendente = nome == QLatin1String("PAGAMENTO PENDENTE");
    const double v = pendente ? aPagar() : campoDecimal(p, "valor");
    switch (layout) {
      case Layout::Mesa:
        t += pendente ? QStringLiteral("<n><e>A PAGAR: ") + moeda(v) + QStringLiteral("</n></e>") + CRLF
                      : dado(nome) + QStringLiteral(": ") + moeda(v) + CRLF;
        break;
      case Layout::Balcao:
        t += pendente ? QStringLiteral("<n><e>") + E(QStringLiteral("A PAGAR"), kLarguraExpandida - 9) + D(moeda(v), 9) +
                            QStringLiteral("</n></e>") + CRLF
                      : dado(E(nome, 39) + D(moeda(v), 9)) + CRLF;
        break;
      case Layout::Delivery:
        t += pendente
                 ? QStringLiteral("<n><e>TOTAL EM A PAGAR: ") + moedaDelivery(v) + QStringLiteral("</n></e>") + CRLF
                 : QStringLiteral("TOTAL EM ") + dado(nome) + QStringLiteral(": ") + moedaDelivery(v) + CRLF;
        break;
    }
    t.remove(QStringLiteral("(ANTECIPADO)"), Qt::CaseInsensitive);
    t = aparar(t);
    if (layout != Layout::Balcao) t += CRLF;
  }
}

// Some payment is in cash (the walk moves the payments' cursor).
bool PagouEmDinheiro(Venda& s) {
  return s.o.dsParcelasPagamentos && PossuiPagamentoDinheiro(s.c, *s.o.dsParcelasPagamentos);
}

// Paid online (the last payment's method has SFI_CODIGO 12): the customer is not charged.
QString MarcaPagamentoOnline(Venda& s) {
  if (!TemLinhas(s.o.dsParcelasPagamentos)) return QString();
  db::DataSet& p = *s.o.dsParcelasPagamentos;
  p.Last();
  if (!FormaPagamentoCodigo12(s.c, p.FieldByName(QStringLiteral("id_formapgto")).AsInteger())) return QString();
  return CRLF + C(QStringLiteral("<e><n> *NÃO COBRAR DO CLIENTE* "), 30) + CRLF + QStringLiteral("</n></e>");
}

// The instalments of a sale on account, with the customer's signature line.
QString Recebiveis(Venda& s) {
  if (!TemLinhas(s.o.dsCreceberFiado)) return QString();
  db::DataSet& r = *s.o.dsCreceberFiado;
  QString t = REGRA + QStringLiteral("Documento         Vencimento               Valor") + CRLF;
  for (r.First(); !r.Eof(); r.Next()) {
    t += dado(Epontos(r.FieldByName(QStringLiteral("documento")).AsString(), 18)) +
         txt::FormatDateTime(QStringLiteral("dd/mm/yyyy"),
                             r.FieldByName(QStringLiteral("data_vencimento")).AsDateTime()) +
         Dpontos(valor(r, "valor"), 20) + CRLF;
  }
  return t + REGRA + CRLF + CRLF + QStringLiteral("</ce>") + RepetirCaractere(QLatin1Char('_'), 40) + CRLF +
         QStringLiteral("Assinatura do Cliente") + CRLF + QStringLiteral("</zera>");
}

// The name of a named order slip, bold and centred in 40.
QString ComandaNomeada(Venda& s) {
  QString nome;
  BuscarTexto(s.c, nome, QStringLiteral("select nome_comanda from venda where ven_001 = :VEN"), ArrayDeVariant(s.id));
  if (nome.isEmpty()) return QString();
  return QStringLiteral("<n>") + dado(C(nome, 40)) + CRLF + QStringLiteral("</n>");
}

// The closing message: after a line break on the table, after a rule elsewhere.
QString MensagemFinal(Venda& s, const QString& antes) {
  if (s.o.mensagem_final.trimmed().isEmpty()) return QString();
  return antes + QStringLiteral("</ce><n>") + s.o.mensagem_final + QStringLiteral("</n>") + CRLF;
}

// CR LF + "Atendente: " + the user who opened the sale + CR LF.
QString Atendente(Venda& s) {
  QString linha;
  MontarGarconsAtendenteCupom(s.c, s.id, false, false, linha);
  return linha;
}

// The counter and checkout footer (the text's end: a rule, the footer, the cut).
QString FimBalcao(Venda& s) {
  QString t = REGRA;
  if (!s.o.suprimir_cabecalho_rodape_cupom)
    t += centro(QStringLiteral("Zandri Tech ") + VersaoProgramaAtual()) + centro(SiteRodapeCupom()) + REGRA;
  return t + CRLF + QStringLiteral("</corte>");
}

// ----------------------------------------------------------------- the Pix code of a bill

QString BlocoPix(Venda& s, double total) {
  const QString chave = BuscarChavePix(s.c);
  GravarLogDiario(QStringLiteral("Chave Pix lida: ") + chave, 0);
  if (chave.isEmpty()) return QString();
  const QString texto = GerarPayloadPix(chave, ValorPixVenda(total), RemoverAcentos(Projeto.sEmp).left(25),
                                        RemoverAcentos(BuscarCidadeEmpresa(s.c)).trimmed().left(14),
                                        QStringLiteral("Venda") + QString::number(s.id), QStringLiteral("***"));
  GravarLogDiario(QStringLiteral("Link QrCode Pix: ") + texto, 0);
  if (texto.isEmpty()) return QString();
  const QString bloco = CRLF + REGRA + QStringLiteral("<qrcode>") + dado(texto) + QStringLiteral("</qrcode>") + CRLF +
                        QStringLiteral("</ce> Pague com PIX Chave: ") + dado(chave) + CRLF;
  GravarLogDiario(QStringLiteral("Mensagem QrCode Impressora: ") + bloco, 0);
  return bloco;
}

// ----------------------------------------------------------------- counter and checkout

// What the counter and checkout layouts share after their sale lines.
QString CorpoBalcao(Venda& s, bool checkout) {
  QString t;
  // customer and note
  t += MontarDadosClienteCupom(s.c, s.id, s.o.dsDadosCliente, checkout ? QStringLiteral("P") : QString());
  t += Observacao(s);
  // items
  t += QStringLiteral("Qtde.  Item                       Valor    Total") + CRLF + REGRA;
  t += Itens(s, !checkout);

  // totals: a shortfall of the payments shows as a discount
  const double totalVenda = campoDecimal(s.v, "valor_total_venda");
  const double descontoItens = campoDecimal(s.v, "valor_desconto_itens");
  const double pago = s.o.dsParcelasPagamentos ? txt::ArredondarMoeda(SomarCampoValor(*s.o.dsParcelasPagamentos)) : 0.0;
  double desconto = BuscarDescontoTotalVenda(s.c, s.id);
  if (txt::ValorInsuficiente(pago, totalVenda)) desconto = txt::ArredondarMoeda(totalVenda - pago);
  const QString subTotal =
      QStringLiteral("Sub total.............................:") + D(valor(s.v, "total_itens"), 9) + CRLF;
  const QString descontoNosItens =
      descontoItens > 0 ? QStringLiteral("Desconto nos itens: ") + moeda(descontoItens) + CRLF : QString();
  t += REGRA;
  if (checkout) {
    const double acrescimo = BuscarAcrescimoVenda(s.c, s.id);
    const QString linhaAcrescimo =
        acrescimo > 0 ? QStringLiteral("Acrescimo.............................:") + D(moeda(acrescimo), 9) + CRLF
                      : QString();
    t += descontoItens > 0 ? subTotal + linhaAcrescimo + descontoNosItens : linhaAcrescimo + subTotal;
  } else {
    t += subTotal + descontoNosItens;
  }
  if (desconto > 0) t += QStringLiteral("Desconto (-)..........................:") + D(moeda(desconto), 9) + CRLF;
  t += QStringLiteral("<n><e>") + E(QStringLiteral("TOTAL") + D(txt::Format(QStringLiteral(" R$ %.2f"), {totalVenda}), 12), kLarguraExpandida) +
       QStringLiteral("</e></n>") + CRLF + REGRA;
  t += QStringLiteral("Itens: ") + QuantidadeItensAtivosVenda(s.c, s.id) + CRLF;

  // payments, change and the marks
  Pagamentos(s, t, Layout::Balcao);
  const double troco = checkout ? campoOpcional(s.v, "valor_troco") : BuscarTrocoVenda(s.c, s.id);
  if (PagouEmDinheiro(s) && troco > 0)
    t += QStringLiteral("<n><e>") + E(QStringLiteral("TROCO"), kLarguraExpandida - 9) + D(moeda(troco), 9) + QStringLiteral("</e></n>") +
         CRLF;
  t += MarcaPagamentoOnline(s) + Recebiveis(s) + ComandaNomeada(s);
  t += MensagemFinal(s, REGRA);
  t += Atendente(s);
  return t + FimBalcao(s);
}

}  // namespace

// ----------------------------------------------------------------- the layouts

QString MontaCupomMesa(const OpcoesVendaPOS& opcoes) {
  Venda s(opcoes);
  QString t = Cabecalho(s, false, opcoes.conta);

  // sale lines
  const QString mesa = QStringLiteral("<n><e>") + texto(s.v, "descricao_mesa") + QStringLiteral("</e></n>");
  // A name too long for the line keeps its closing tags: the visible text is centred.
  const QString linhaMesa = mesa.size() <= kLargura
                                ? C(mesa, kLargura)
                                : QStringLiteral("<n><e>") +
                                      dado(C(s.v.FieldByName(QStringLiteral("descricao_mesa")).AsString(), kLargura)) +
                                      QStringLiteral("</e></n>");
  const QString motivo = BuscarMotivoVenda(s.c, s.id).toUpper();
  const QString linhaNome = motivo.isEmpty() ? QString() : dado(motivo) + CRLF;
  const QString datas = QStringLiteral("Abert: ") + DataAberturaVendaTexto(s.c, s.id) + QStringLiteral(" Fecham: ") +
                        DataFechamentoVendaTexto(s.c, s.id) + CRLF;
  t += linhaMesa + CRLF;
  if (opcoes.cabecalho_conta)
    t += QStringLiteral("<n>PEDIDO: ") + QString::number(s.id) + QStringLiteral("</n>") + CRLF +
         QStringLiteral("Cliente:    ") + CRLF;
  else
    t += QStringLiteral("PEDIDO: ") + QString::number(s.id) + QStringLiteral(" Operador: ") + Operador() + CRLF;
  t += datas + linhaNome + CRLF + CRLF;

  // customer, note, items
  t += MontarDadosClienteCupom(s.c, s.id, opcoes.dsDadosCliente, QString());
  t += Observacao(s);
  t += centro(QStringLiteral("ITENS DO PEDIDO")) + REGRA;
  double subtotal = 0;
  t += Itens(s, true, &subtotal);

  // totals
  const double desconto = BuscarDescontoTotalVenda(s.c, s.id);
  t += REGRA + QStringLiteral("Sub total: ") + moeda(TotalItensVenda(s.c, s.id)) + CRLF;
  double taxa = opcoes.conta ? 0.1 * TotalItensComissao(s.c, s.id) : BuscarValorComissaoVenda(s.c, s.id);
  if (VendaRevogouComissao(s.c, s.id)) taxa = 0;
  const double taxaSomada = LerTaxaComissaoEmpresa(s.c) ? taxa : 0;
  const double total = subtotal + taxaSomada - desconto;
  const QString tracos = RepetirCaractere(QLatin1Char('-'), 53);
  for (const QString& linha : {tracos, QStringLiteral("VENDA: ") + QString::number(s.id),
                               txt::Format(QStringLiteral("TotalSub: R$ %.2f"), {subtotal}),
                               txt::Format(QStringLiteral("TotalCom: R$ %.2f"), {taxaSomada}),
                               txt::Format(QStringLiteral("TotalDesc: R$ %.2f"), {desconto}),
                               txt::Format(QStringLiteral("TotalGeral: R$ %.2f"), {total}), tracos})
    GravarLogDiario(linha, 0);
  const int pessoas = BuscarNumeroPessoas(s.c, s.id);
  QString porPessoa;
  if (pessoas >= 2)
    porPessoa = QStringLiteral(" Pessoas: ") + QString::number(pessoas) + QStringLiteral(" R$ por pessoa: ") +
                txt::Format(QStringLiteral("R$%.2f"), {total / pessoas}) + CRLF;
  if (taxaSomada > 0) t += QStringLiteral("Comissão (+): ") + moeda(taxa) + CRLF;
  if (desconto > 0) t += QStringLiteral("Desconto (-): ") + moeda(desconto) + CRLF;
  t += QStringLiteral("<n><e>") + E(QStringLiteral("TOTAL") + D(txt::Format(QStringLiteral(" R$ %.2f"), {total}), 12), kLarguraExpandida) +
       QStringLiteral("</e></n>") + CRLF + CRLF;
  t += QStringLiteral("Itens: ") + QuantidadeItensAtivosVenda(s.c, s.id) + porPessoa + CRLF;

  // payments, change, marks, receivables, named slip
  Pagamentos(s, t, Layout::Mesa);
  const double troco = campoOpcional(s.v, "valor_troco");
  if (PagouEmDinheiro(s) && troco > 0)
    t += QStringLiteral("<n><e>Troco: ") + moeda(troco) + QStringLiteral("</e></n>") + CRLF;
  t += MarcaPagamentoOnline(s) + Recebiveis(s) + ComandaNomeada(s);

  // the bill's Pix code, the closing message, waiters, guide, footer
  t += QStringLiteral("</ce>");
  if (opcoes.conta) t += BlocoPix(s, total);
  t += MensagemFinal(s, CRLF);
  MontarGarconsAtendenteCupom(s.c, s.id, true, false, t);
  const QString guia = BuscarNomeGuiaVenda(s.c, s.id);
  if (!guia.isEmpty()) t += QStringLiteral("Guia: ") + dado(guia) + CRLF;
  t += centro(QStringLiteral("NAO É DOCUMENTO FISCAL"));
  if (!opcoes.suprimir_cabecalho_rodape_cupom) t += centro(SiteRodapeCupom()) + REGRA;
  return t + CRLF + QStringLiteral("</corte>");
}

QString MontaCupomBalcao(const OpcoesVendaPOS& opcoes) {
  Venda s(opcoes);
  QString t;
  if (!opcoes.suprimir_cabecalho_rodape_cupom) t += Cabecalho(s, true, false);
  t += QStringLiteral("</zera><n>Venda</n>: ") + texto(s.v, "nro_venda") + QStringLiteral(" <n>Data: </n>") +
       dataHora(s.v, "data_abertura") + CRLF + QStringLiteral(" <n>Operador: </n> ") + Operador() + CRLF + REGRA;
  const QString painel = BuscarNomeClienteVenda(s.c, s.id);
  if (!painel.isEmpty() && painel != QLatin1String("NAO IDENTIFICADO"))
    t += centro(QStringLiteral("Painel de Chamada")) + QStringLiteral("<n><e><c>") + dado(C(painel, kLargura)) +
         QStringLiteral("</c></e></n>") + CRLF + REGRA;
  return t + CorpoBalcao(s, false);
}

QString MontaCupomPDV(const OpcoesVendaPOS& opcoes) {
  Venda s(opcoes);
  QString t;
  if (!opcoes.suprimir_cabecalho_rodape_cupom) t += Cabecalho(s, true, false);
  t += QStringLiteral("<n>Venda:") + texto(s.v, "nro_venda") + QStringLiteral(" Cupom: ") + texto(s.v, "numero_cupom") +
       QStringLiteral("</n>") + CRLF + QStringLiteral("Data: ") + dataHora(s.v, "data_abertura") + CRLF +
       QStringLiteral("Operador: ") + Operador() + CRLF + QStringLiteral("Vendedor: ") + texto(s.v, "nome_vendedor") +
       CRLF + REGRA;
  return t + CorpoBalcao(s, true);
}

QString MontaCupomDelivery(const OpcoesVendaPOS& opcoes) {
  Venda s(opcoes);
  const bool suprimir = LerConfiguracaoBoolean(QStringLiteral("CKSUPRIMIRCABECALHORODAPEDELIVERY"), QString(), false);
  QString t = suprimir ? QStringLiteral("</zera>") : Cabecalho(s, false, false);

  // sale lines with the order's channel
  bool ifood = false, site = false;
  QString origem;
  MontarLinhaOrigemPedido(s.c, s.id, ifood, site, origem);
  t += QStringLiteral("<n>Venda: ") + texto(s.v, "nro_venda") + QStringLiteral("</n>") + CRLF +
       QStringLiteral("<n>Data: </n>") + dataHora(s.v, "data_abertura") + CRLF + QStringLiteral("<n>Cupom: </n> ") +
       texto(s.v, "numero_cupom") + CRLF + QStringLiteral("<n>Operador: </n>") + Operador() + CRLF + origem + REGRA;

  // customer, note, items
  t += MontarDadosClienteCupom(s.c, s.id, opcoes.dsDadosCliente, QStringLiteral("D"));
  t += Observacao(s);
  t += QStringLiteral("<ce>Itens do Pedido</ce>") + CRLF + REGRA;
  t += Itens(s, true);

  // totals: what was paid, less the change asked for
  const double troco = BuscarTrocoVenda(s.c, s.id);
  const double desconto = BuscarDescontoTotalVenda(s.c, s.id);
  const double pago = s.o.dsParcelasPagamentos ? txt::ArredondarMoeda(SomarCampoValor(*s.o.dsParcelasPagamentos)) : 0.0;
  double total = campoDecimal(s.v, "valor_total_venda");
  if (!txt::MesmoValor(pago, total)) total = pago;
  const double taxaIfood = BuscarTaxaAdicionalIfood(s.c, s.id);
  const double taxaEntrega = BuscarAcrescimoVenda(s.c, s.id);
  const double descontoIfood = BuscarDescontoIfood(s.c, s.id);
  t += REGRA + QStringLiteral("Sub Total: ") + moedaDelivery(campoDecimal(s.v, "total_itens")) + CRLF;
  if (taxaIfood > 0) t += QStringLiteral("Taxa Adicional IFOOD: ") + moedaDelivery(taxaIfood) + CRLF;
  if (taxaEntrega > 0) t += QStringLiteral("Taxa de Entrega:") + moedaDelivery(taxaEntrega) + CRLF;
  if (desconto > 0) t += QStringLiteral("Desconto: ") + moedaDelivery(desconto) + CRLF;
  if (descontoIfood > 0) t += QStringLiteral("Desconto IFOOD: ") + moedaDelivery(descontoIfood) + CRLF;
  t += QStringLiteral("<n><e>TOTAL: ") + moedaDelivery(total - troco) + QStringLiteral("</e></n>") + CRLF + REGRA;
  t += QStringLiteral("Itens: ") + QuantidadeItensAtivosVenda(s.c, s.id) + CRLF;

  // payments, change, card machine, marks, receivables
  Pagamentos(s, t, Layout::Delivery);
  if (PagouEmDinheiro(s) && troco > 0)
    t += QStringLiteral("<n><e>") + CRLF + QStringLiteral("TROCO SOLICITADO: ") + moedaDelivery(troco) +
         QStringLiteral("</e></n>") + CRLF;
  if (s.o.dsParcelasPagamentos && ImprimeMaquinetaPagamento(s.c, *s.o.dsParcelasPagamentos))
    t += CRLF + C(QStringLiteral("<e><n> *LEVAR MAQUINETA* "), 30) + CRLF + QStringLiteral("</n></e>");
  t += MarcaPagamentoOnline(s) + Recebiveis(s);

  // closing message, courier, attendant, footer
  t += MensagemFinal(s, REGRA);
  QString entregador;
  BuscarNomeEntregadorVenda(s.c, s.id, entregador);
  if (!entregador.isEmpty()) t += CRLF + QStringLiteral("Entregador: ") + dado(entregador) + CRLF;
  t += Atendente(s);
  if (!suprimir) t += centro(QStringLiteral("v.") + VersaoProgramaAtual());
  return t + CRLF + QStringLiteral("</corte>");
}

// ----------------------------------------------------------------- entry

CupomVendaPOS MontarCupomVendaPOS(const OpcoesVendaPOS& opcoes) {
  Venda s(opcoes);
  s.v.FieldByName(QStringLiteral("tipo_venda"));  // the record must have it; the stored type decides
  CupomVendaPOS cupom;
  cupom.tipoVenda = BuscarTipoVenda(s.c, s.id).trimmed().toUpper();
  const QString& tipo = cupom.tipoVenda;
  if (tipo == QLatin1String("B")) {
    cupom.texto = MontaCupomBalcao(opcoes);
  } else if (tipo == QLatin1String("P")) {
    cupom.texto = MontaCupomPDV(opcoes);
  } else if (tipo == QLatin1String("M") || tipo == QLatin1String("C")) {
    cupom.texto = MontaCupomMesa(opcoes);
    const bool mobile = opcoes.impressora.trimmed().toUpper() == QLatin1String("MOBILE");
    cupom.impressora = mobile ? QStringLiteral("MOBILE") : QStringLiteral("CAIXA");
    return cupom;
  } else if (tipo == QLatin1String("D")) {
    cupom.texto = MontaCupomDelivery(opcoes);
  } else {
    return cupom;
  }
  cupom.impressora = opcoes.impressora;
  return cupom;
}

void ImprimeVendaPOS(const OpcoesVendaPOS& opcoes) {
  const CupomVendaPOS cupom = MontarCupomVendaPOS(opcoes);
  if (cupom.vazio()) return;
  SessaoImpressao sessao(cupom.impressora);
  sessao.Imprimir(cupom.texto, opcoes.numero_vias);
}

bool ImprimeVendaPOSComRetorno(const OpcoesVendaPOS& opcoes, QString* erro) {
  auto falha = [&](const QString& motivo) {
    if (erro) *erro = motivo;
    return false;
  };
  if (erro) erro->clear();
  const CupomVendaPOS cupom = MontarCupomVendaPOS(opcoes);
  if (cupom.vazio()) return falha(QStringLiteral("Não há cupom para o tipo de venda \"%1\"").arg(cupom.tipoVenda));
  SessaoImpressao sessao(cupom.impressora);
  if (!sessao.Configurada()) return falha(sessao.Erro());
  if (opcoes.numero_vias < 1) return falha(QStringLiteral("Nenhuma via a imprimir"));
  try {
    sessao.Imprimir(cupom.texto, opcoes.numero_vias);
  } catch (const dev::PosPrinterErro& e) {
    return falha(QString::fromUtf8(e.what()));
  }
  return true;
}

QString ValorPixVenda(double valor) {
  const double centavos = txt::ArredondarMoeda(valor);
  if (!(centavos > 0)) return QString();
  QString t = QString::number(centavos, 'f', 2);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}
