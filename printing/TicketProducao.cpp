// The production tickets of a sale (see TicketProducao.h).
#include "printing/TicketProducao.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/devices/PrinterPorts.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "printing/LinhasProducao.h"
#include "printing/TextoCupom.h"
#include "shell/DailyLog.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// What every ticket of one call shares.
struct Contexto {
  VendaProducao venda;
  ClienteProducao cliente;
  bool reimpressao = false;
  QString data;     // now, "dd/mm/yy hh:nn"
  QString garcons;  // CR LF "Garçom: " names CR LF, or empty
  // Notes are keyed by the sale item, while the ingredients below are keyed by product code. Two
  // items of the same product therefore share one ingredient list but keep their own notes.
  QHash<int, QStringList> obs;
  QHash<int, QVector<IngredienteProducao>> ingredientes;
};

bool Ler(const char* chave) { return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), false); }

// The first "MESAS" of a table's name, in any case, as "MESA".
QString MesaSingular(QString mesa) {
  // Five characters are replaced by four, so "Mesas 12" becomes "MESA 12"; a name without the word
  // comes back unchanged.
  const qsizetype i = mesa.indexOf(QLatin1String("MESAS"), 0, Qt::CaseInsensitive);
  if (i >= 0) mesa.replace(i, 5, QStringLiteral("MESA"));
  return mesa;
}

QString Linha(const FormatoProducao& f) { return f.regra() + CRLF; }

// The quantity column and the line of one item with quantity q.
QString LinhaDoItem(const FormatoProducao& f, const ItemProducao& it, double q, const QString& semFracao) {
  // When the quantity has no fraction text of its own, the caller's text takes its place: the
  // stored quantity on the standard ticket, the plain number of the unit on a ticket per unit.
  // Products of type 2 use the add-on line, which also shows the unit.
  QString fracao = FracaoProducao(q);
  if (fracao.isEmpty()) fracao = semFracao;
  if (it.tipoProduto == 2) return LinhaAdicionalProducao(f, it.unidade, it.produto, fracao);
  return LinhaItemProducao(f, it.produto, ColunaQuantidadeProducao(q, fracao));
}

// The touch parent's line of a ticket's first item.
QString PaiTouch(const FormatoProducao& f, const ItemProducao& it) {
  return it.touchPai > 0 ? LinhaExpandidaProducao(f, it.nomeTouchPai) + CRLF : QString();
}

QString Obs(const Contexto& c, const FormatoProducao& f, const ItemProducao& it) {
  QString r;
  // An item without notes has no entry in the hash; value() then gives an empty list and no line
  // is added.
  for (const QString& o : c.obs.value(it.item)) r += LinhaObservacaoProducao(f, o);
  return r;
}

// ---------------------------------------------------------------- standard layout

QString CabecalhoPadrao(const FormatoProducao& f, const ItemProducao& p) {
  // The heading follows the sale type: table name for "M" and "C", delivery name for "D", counter
  // for the rest. It ends without CR LF because TicketPadrao adds it, after centring the heading
  // on narrow printers.
  const QString nro = QString::number(p.nroVenda);
  if (p.tipoVenda == QLatin1String("M") || p.tipoVenda == QLatin1String("C"))
    return LinhaExpandidaProducao(f, MesaSingular(p.mesaDelivery)) + CRLF + p.nomeMesa.toUpper() +
           QStringLiteral(" PEDIDO: ") + nro;
  if (p.tipoVenda == QLatin1String("D"))
    return LinhaExpandidaProducao(f, p.mesaDelivery) + CRLF + LinhaExpandidaProducao(f, QStringLiteral("PEDIDO: ") + nro) +
           (p.bTaxaEntrega ? QString() : QStringLiteral(" - RETIRADA NO BALCÃO"));
  return LinhaExpandidaProducao(f, QStringLiteral("BALCAO")) + QStringLiteral("  PEDIDO: ") + nro;
}

QString ClientePadrao(const Contexto& c, const FormatoProducao& f, const ItemProducao& p) {
  QString r;
  // Both tests are needed: the sale can name a customer whose row was not found, and then no
  // customer lines are printed.
  if (c.venda.cliente > 0 && c.cliente.existe) {
    const ClienteProducao& k = c.cliente;
    r += LinhaExpandidaProducao(f, QStringLiteral("Cliente: ") + k.nome) + CRLF + k.rua + CRLF + k.linhaBairro() + CRLF +
         k.complemento + CRLF + k.referencia + CRLF;
  }
  // The schedule line does not depend on the customer, so a scheduled delivery shows its date even
  // without customer data.
  if (p.tipoVenda == QLatin1String("D") && p.dataAgendamento.isValid())
    r += QStringLiteral("Data Agendamento: ") +
         txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDateTime(p.dataAgendamento, p.horaAgendamento)) +
         CRLF;
  return r;
}

QString TicketPadrao(const Contexto& c, const FormatoProducao& f, const QVector<ItemProducao>& itens) {
  // The list must not be empty. The first item supplies the heading, the schedule and the opening
  // touch parent, and the callers pass either a list they have checked or a single item.
  const ItemProducao& primeiro = itens.first();
  const QString h = CabecalhoPadrao(f, primeiro);
  QString s;
  // A reprint carries no date under its heading; its date and time are written at the foot of the
  // ticket instead.
  if (c.reimpressao)
    s = QStringLiteral("</zera>") + h + CRLF;
  else if (f.estreita())
    s = QStringLiteral("</zera><n>") + CentralizarTexto(h, f.largura) + QStringLiteral("</n>") + CRLF + c.data + CRLF +
        CRLF;
  else
    s = QStringLiteral("</zera>") + h + CRLF + c.data + CRLF + CRLF;
  s += ClientePadrao(c, f, primeiro);
  s += f.abre + CRLF + QStringLiteral("<ce>Itens do Pedido</ce>") + CRLF + Linha(f);

  // grupo holds the fraction group of the latest fractioned item and pai the touch parent last
  // printed. Both carry over from item to item, so the order of the list decides where headings
  // and rules fall.
  int grupo = 0;
  int pai = 0;
  for (qsizetype i = 0; i < itens.size(); ++i) {
    const ItemProducao& it = itens[i];
    const QVector<IngredienteProducao> ingredientes = c.ingredientes.value(it.codProduto);
    const bool detalhes = !ingredientes.isEmpty() || c.obs.contains(it.item);
    if (i > 0 && it.tipoProdutoItem == 0) s += Linha(f);
    if (i == 0) {
      pai = it.touchPai;
      s += PaiTouch(f, it);
    } else if (it.touchPai > 0 && it.touchPai != pai) {
      pai = it.touchPai;
      s += QStringLiteral("</linha_simples>") + CRLF + PaiTouch(f, it);
    }
    // A fractioned item opens no rule of its own, so the parts of one group stay together. Other
    // items with ingredients or notes get a rule before their line and another after their
    // details.
    if (it.itemFracionado > 0)
      grupo = it.itemFracionado;
    else if (detalhes)
      s += Linha(f);
    s += LinhaDoItem(f, it, LerQuantidadeProducao(it.quantidade), it.quantidade);
    s += BlocoIngredientesProducao(f, ingredientes);
    s += Obs(c, f, it);
    if (detalhes && it.itemFracionado <= 0)
      s += Linha(f);
    else if (it.itemFracionado > 0 && i + 1 < itens.size() && itens[i + 1].itemFracionado != grupo)
      s += Linha(f);
  }

  if (!c.venda.nomeComanda.isEmpty())
    s += QStringLiteral("<n>") + AlinharTexto(c.venda.nomeComanda, QStringLiteral("C"), 40) + CRLF + QStringLiteral("</n>");
  if (c.reimpressao) s += Linha(f) + QStringLiteral("Reimpressão: ") + DataHoraTicket(app::agora()) + CRLF;
  // The waiters' text brings its own line breaks at both ends, or is empty, so it is joined
  // without a separator.
  s += c.garcons;
  s += LinhaOrigemProducao(f, c.venda);
  return s + QStringLiteral("</corte>");
}

// ---------------------------------------------------------------- ticket layout

QString TicketUnidade(const Contexto& c, const FormatoProducao& f, const ItemProducao& it, double unidade) {
  // The heading is always the counter's, whatever the sale type, since second-printer tickets of
  // other sales can also take this layout. Each ticket repeats the customer, notes and waiters
  // because it is cut off and handled alone.
  const QString h = LinhaExpandidaProducao(f, QStringLiteral("BALCAO"));
  const QString nro = QString::number(it.nroVenda);
  const QString dataGarcom = c.data + (it.garcom.isEmpty() ? QString() : QStringLiteral(" ") + it.garcom) + CRLF;
  const QString reimp = CentralizarTexto(QStringLiteral("*** REIMPRESSAO ***"), f.largura) + CRLF + Linha(f);
  QString s;
  if (f.estreita()) {
    s = QStringLiteral("</zera>") + TracoProducao() + CRLF;
    if (c.reimpressao)
      s += reimp + h + CRLF + Linha(f) + dataGarcom + QStringLiteral("<n> *** PEDIDO: ") + nro + QStringLiteral(" *** </n>") +
           CRLF;
    else
      s += QStringLiteral("<n>") + CentralizarTexto(h, f.largura) + QStringLiteral("</n>") + CRLF + Linha(f) + dataGarcom +
           QStringLiteral("<n> *** PEDIDO: ") + nro + QStringLiteral(" *** </ce></n>") + CRLF;
  } else {
    s = QStringLiteral("</zera></linha_simples>") + CRLF + (c.reimpressao ? reimp : QString()) + h + CRLF + Linha(f) +
        dataGarcom + QStringLiteral("<ce><n> * * * PEDIDO: ") + nro + QStringLiteral(" * * * </ce></n>") + CRLF;
  }
  s += LinhaOrigemProducao(f, c.venda);
  if (c.venda.cliente > 0 && c.cliente.existe) {
    const ClienteProducao& k = c.cliente;
    s += LinhaExpandidaProducao(f, QStringLiteral("CLIENTE: ") + k.nome) + CRLF +
         LinhaExpandidaProducao(f, k.rua + CRLF + k.linhaBairro()) + CRLF + k.complemento + CRLF + k.referencia + CRLF;
  }
  s += f.regra() + f.abre + CRLF + QStringLiteral("QTDE   DESCRIÇÃO") + f.fecha + CRLF + Linha(f);
  s += PaiTouch(f, it);
  // For these three texts the value comes from the stored quantity and not from unidade, which
  // TicketsPorUnidade has rounded to thousandths: a third would arrive as 0.333. Other quantities
  // show the share of this ticket, so an item of 3 prints 1 on each of its three tickets.
  const double q = it.quantidade == QLatin1String("1/2") || it.quantidade == QLatin1String("1/3") ||
                           it.quantidade == QLatin1String("1/4")
                       ? LerQuantidadeProducao(it.quantidade)
                       : unidade;
  s += LinhaDoItem(f, it, q, NumeroSimplesProducao(unidade));
  s += Obs(c, f, it);
  if (c.reimpressao) {
    const QString agora = DataHoraTicket(app::agora());
    s += f.estreita() ? Linha(f) + QStringLiteral("Reimpressão: ") + agora + CRLF
                      : QStringLiteral("</linha_simples>") + CRLF + QStringLiteral("Data/Hora Reimpressão: ") + agora + CRLF;
  }
  s += c.garcons;
  s += f.estreita() ? Linha(f) + QStringLiteral("</corte>") : QStringLiteral("</linha_simples>") + CRLF;
  return s + QStringLiteral("</corte>");
}

// One ticket per unit of the item: 1 while a whole unit remains, then the rest.
void TicketsPorUnidade(const Contexto& c, const FormatoProducao& f, const QString& impressora, const ItemProducao& it,
                       const QVector<int>& proprios, bool segunda, QVector<TicketProducao>& saida) {
  // Counting in whole thousandths keeps the remainder exact where repeated subtraction of doubles
  // could leave a trace and one more ticket. A quantity of 2.5 becomes 2500 and gives tickets of
  // 1, 1 and 0.5; zero or a negative quantity gives none.
  long long milesimos = std::llround(it.qtde * 1000);
  while (milesimos > 0) {
    const long long u = std::min<long long>(milesimos, 1000);
    milesimos -= u;
    saida << TicketProducao{.impressora = impressora,
                            .texto = TicketUnidade(c, f, it, static_cast<double>(u) / 1000.0),
                            .itens = proprios,
                            .padrao = false,
                            .segundaImpressora = segunda};
  }
}

// ---------------------------------------------------------------- printing

struct Falha {
  QString motivo;
  bool configuracao = false;  // the printer could not be set up (the status bar told)
};

QString MensagemFalha(const QString& impressora, const QString& motivo) {
  return QStringLiteral("Não foi possível imprimir os pedidos na impressora ") + impressora + CRLF +
         QStringLiteral("Detalhes do erro: ") + motivo;
}

// Sets the printer up and prints the text `copias` times; the reason of a
// failure in `falha`. The session ends (and the printer is released) before
// this returns.
bool ImprimirNaImpressora(const QString& impressora, const QString& texto, int copias, Falha& falha) {
  // The session is a local object, so each return below ends it, also after an exception. A
  // printer that could not be configured is reported without trying to print.
  SessaoImpressao s(impressora);
  if (!s.Configurada()) {
    falha = Falha{.motivo = s.Erro(), .configuracao = true};
    return false;
  }
  // Both kinds of print error are turned into a reason and a false result, so a failing printer
  // does not stop the tickets of the others.
  try {
    s.Imprimir(texto, copias);
    return true;
  } catch (const dev::PosPrinterErro& e) {
    falha = Falha{.motivo = e.message()};
  } catch (const std::exception& e) {
    falha = Falha{.motivo = QString::fromUtf8(e.what())};
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- composing

PlanoProducao MontarTicketsProducao(int idVenda, bool reimpressao, bool obsAntiga) {
  db::Connection& conexao = ConexaoPrincipal();
  const int emp = Projeto.iEmp;
  PlanoProducao plano;
  plano.idVenda = idVenda;
  if (idVenda < 1) return plano;
  // A setting of zero or less still prints one copy.
  plano.copias = std::max(1, LerConfiguracaoInteiro(QStringLiteral("EDQTDEVIASPRODUCAO"), QString(), 1));
  const bool replica = Ler("CKREPLICAIMPRESSAOCOZINHA");
  const bool expandido = Ler("CKIMPRESSAOPRODUCAOEXPANDIDO");

  // Everything the tickets show is read here, before anything prints or is marked.
  const QVector<PendenteProducao> pendentes = LerPendentesProducao(conexao, emp, idVenda, QStringLiteral("D"));
  QVector<int> setores;
  QVector<PendenteProducao> segundas;
  // Sectors are kept once each in the order their first pending item appears, which is also the
  // order of their tickets. An item can count for its sector and for a second printer; one with
  // neither yields no ticket and stays unmarked.
  for (const PendenteProducao& p : pendentes) {
    if (p.setor > 0 && !setores.contains(p.setor)) setores << p.setor;
    if (!p.impressao2.isEmpty()) segundas << p;
  }
  if (setores.isEmpty() && segundas.isEmpty()) return plano;

  Contexto c;
  c.venda = LerVendaProducao(conexao, emp, idVenda);
  c.reimpressao = reimpressao;
  c.data = DataHoraTicket(app::agora());
  // This call appends, so it relies on c.garcons being empty, as it is in the fresh context.
  MontarGarconsAtendenteCupom(idVenda, true, false, c.garcons);
  c.obs = LerObservacoesProducao(conexao, emp, idVenda, obsAntiga);
  c.ingredientes = LerIngredientesProducao(conexao, emp, idVenda, ImprimeIngredientesProducao(c.venda.tipo));
  c.cliente = LerClienteProducao(conexao, emp, c.venda.cliente, c.venda.clienteEndereco);
  const QVector<ItemProducao> itens =
      setores.isEmpty() ? QVector<ItemProducao>() : LerItensProducao(conexao, emp, idVenda, setores);

  // One ticket (or one per unit) for the printer of each sector.
  for (int setor : setores) {
    const QString impressora = ImpressoraDoSetor({.setor = setor});
    const FormatoProducao f = FormatoImpressoraProducao(impressora, expandido);
    QVector<ItemProducao> doTicket;
    QVector<int> proprios;
    // proprios and doTicket differ when tickets are replicated. With item 10 in sector 1 and item
    // 11 in sector 2, both tickets show both items, but the first answers for 10 and the second
    // for 11. Marking therefore depends on each item's own sector printer.
    for (const ItemProducao& it : itens) {
      if (it.setor == setor) proprios << it.item;
      if (replica || it.setor == setor) doTicket << it;
    }
    if (doTicket.isEmpty()) continue;
    if (LerProducaoTicket() && doTicket.first().tipoVenda == QLatin1String("B")) {
      for (const ItemProducao& it : doTicket)
        TicketsPorUnidade(c, f, impressora, it, it.setor == setor ? QVector<int>{it.item} : QVector<int>{}, false,
                          plano.tickets);
    } else {
      plano.tickets << TicketProducao{.impressora = impressora, .texto = TicketPadrao(c, f, doTicket), .itens = proprios};
    }
  }

  // The items whose product has a second printer, each alone on that printer.
  for (const PendenteProducao& p : segundas) {
    ItemProducao it;
    if (!LerItemSegundaImpressora(conexao, emp, idVenda, p.item, it)) continue;
    const QString impressora = ImpressoraDoSetor({.impressao2 = p.impressao2});
    const FormatoProducao f = FormatoImpressoraProducao(impressora, expandido);
    // An item with a sector is marked through its sector's ticket, so this one carries no item and
    // a failure here does not hold it back. An item without a sector has no other ticket to answer
    // for it.
    const QVector<int> proprios = p.setor > 0 ? QVector<int>{} : QVector<int>{p.item};
    if (LerProducaoTicket())
      TicketsPorUnidade(c, f, impressora, it, proprios, true, plano.tickets);
    else
      plano.tickets << TicketProducao{
          .impressora = impressora, .texto = TicketPadrao(c, f, {it}), .itens = proprios, .segundaImpressora = true};
  }
  return plano;
}

// ---------------------------------------------------------------- printing and marks

QVector<int> ImprimirPlanoProducao(const PlanoProducao& plano) {
  // Keys are upper case so that one section written in different cases counts as one printer.
  // SecoesProducao names are used as keys unchanged, so they have to be upper case to match.
  QHash<QString, Falha> falhas;  // by section, upper case: not tried again in this call
  QStringList mensagens;
  QSet<QString> avisadas;
  QSet<int> impressos, retidos;
  // Tells of a printer once per call. Each failure goes to the log, but a set-up failure adds no
  // message for the user.
  const auto avisar = [&](const QString& impressora, const Falha& falha) {
    const QString chave = impressora.toUpper();
    if (avisadas.contains(chave)) return;
    avisadas.insert(chave);
    GravarLogDiario(MensagemFalha(impressora, falha.motivo), 1);
    if (!falha.configuracao) mensagens << MensagemFalha(impressora, falha.motivo);
  };

  for (const TicketProducao& t : plano.tickets) {
    const QString chave = t.impressora.toUpper();
    bool impresso = false;
    // The failure may come from a replicated copy, which is recorded without being told. The
    // notice is then given here, when a ticket of the printer's own cannot be printed.
    if (falhas.contains(chave)) {
      avisar(t.impressora, falhas.value(chave));
    } else {
      if (t.padrao) GravarLogDiario(QStringLiteral("ImprimePedidoProducaoDiretaNovo.StrImpressao: ") + t.texto, 0);
      Falha falha;
      impresso = ImprimirNaImpressora(t.impressora, t.texto, plano.copias, falha);
      if (!impresso) {
        falhas.insert(chave, falha);
        avisar(t.impressora, falha);
      }
    }
    if (!impresso) {
      // Skipping a ticket holds its items back just as a failed attempt does, and the continue
      // also leaves out the replicated copies.
      for (int i : t.itens) retidos.insert(i);
      continue;
    }
    for (int i : t.itens) impressos.insert(i);
    // A copy on every fixed production printer; what fails there is not told.
    if (LerImpressoraReplicarProducao()) {
      for (const QString& fixa : SecoesProducao()) {
        // The ticket's own printer is passed over because it already has the text. A copy that
        // fails leaves the items' marks alone, but its printer is not used again in this call, not
        // even for its own tickets.
        if (fixa == chave || falhas.contains(fixa)) continue;
        Falha falha;
        if (!ImprimirNaImpressora(fixa, t.texto, 1, falha)) falhas.insert(fixa, falha);
      }
    }
  }

  // An item can be in both sets: if the first of its two unit tickets printed and the second
  // failed, it is left out here and both units print again at the next call.
  QVector<int> marcados;
  for (int i : impressos)
    if (!retidos.contains(i)) marcados << i;
  // A QSet has no defined order, so sorting gives the update and the returned list a stable one.
  std::sort(marcados.begin(), marcados.end());
  MarcarItensImpressos(ConexaoPrincipal(), Projeto.iEmp, plano.idVenda, marcados);
  // Messages wait until the marks are written, so the items that printed are already recorded when
  // the user is told of a failure.
  for (const QString& m : mensagens) ui::Aviso(m);
  return marcados;
}

void ImprimePedidoProducaoDiretaNovo(int id_venda, bool reimpressao, bool obsAntiga) {
  const PlanoProducao plano = MontarTicketsProducao(id_venda, reimpressao, obsAntiga);
  // With no ticket there is nothing to mark either, so the database update is not reached.
  if (plano.tickets.isEmpty()) return;
  ImprimirPlanoProducao(plano);
}
