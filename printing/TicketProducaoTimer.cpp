// The production tickets of the kitchen timer (see TicketProducaoTimer.h).
#include "printing/TicketProducaoTimer.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "printing/ImpressoraPOS.h"
#include "printing/LinhasProducao.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A key that is absent from the settings counts as false, so every switch read through here is off
// until it is set.
bool Ler(const char* chave) { return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), false); }

// Sectors 1 to 3 print the report unless their mode is 1.
bool SetorImprimeRelatorio(int setor) {
  static const char* const chaves[] = {"CXMODOIMPBALCAO", "CXMODOIMPCOZINHA", "CXMODOIMPBAR"};
  // This guard also protects the array: setor - 1 is the index below, so only 1 to 3 may get past
  // it.
  if (setor < 1 || setor > 3) return false;
  return LerConfiguracaoInteiro(QString::fromLatin1(chaves[setor - 1]), QString(), 0) != 1;
}

// What every ticket of one sale shares, read once per run.
struct Venda {
  int cliente = 0;
  QString tipo;
  ClienteProducao dadosCliente;
  QString guia;      // escaped
  QString terminal;  // TERMINAL_ABERTURA, escaped
  QHash<int, QStringList> obs;
  QHash<int, QVector<IngredienteProducao>> ingredientes;
};

// The separator S and the rule of a 32-column printer.
QString Separador(const FormatoProducao& f) { return f.regra() + CRLF; }

// Types M and C give the table line, expanded, over its name in capitals, plus the guide when one
// was read; D gives one line; whatever else arrives falls through to the counter heading.
QString Cabecalho(const FormatoProducao& f, const Venda& v, const ItemProducao& p) {
  if (p.tipoVenda == QLatin1String("M") || p.tipoVenda == QLatin1String("C")) {
    QString h = LinhaExpandidaProducao(f, p.mesaDelivery) + CRLF + p.nomeMesa.toUpper();
    if (!v.guia.isEmpty()) h += CRLF + QStringLiteral("GUIA: ") + v.guia.toUpper();
    return h;
  }
  // Without a delivery fee the order counts as picked up, and the suffix says so on the same line.
  if (p.tipoVenda == QLatin1String("D"))
    return p.mesaDelivery + (p.bTaxaEntrega ? QString() : QStringLiteral(" - RETIRADA NO BALCÃO"));
  return QStringLiteral("BALCAO");
}

// Needs at least one item: the heading, waiter and sale number are taken from the first one, so
// all items must belong to the same sale. The result is one string of printer tags, from the reset
// tag to the cut.
QString TextoTicket(const FormatoProducao& f, const Venda& v, const QVector<ItemProducao>& itens, const QString& data) {
  const ItemProducao& p = itens.first();
  const QString h = Cabecalho(f, v, p);
  const QString garcom = p.garcom.isEmpty() ? QString() : QStringLiteral(" ") + p.garcom;
  const QString pedido = QString::number(p.nroVenda);
  const QString R = TracoProducao();
  QString s;
  if (f.estreita())
    s = QStringLiteral("</zera>") + R + CRLF + h + CRLF + R + CRLF + data + garcom + CRLF +
        QStringLiteral("<n> * * * PEDIDO: ") + pedido + QStringLiteral(" * * *</n>") + CRLF;
  else
    s = QStringLiteral("</zera></linha_simples>") + CRLF + h + CRLF + QStringLiteral("</linha_simples>") + CRLF + data +
        garcom + CRLF + QStringLiteral("<ce><n> * * * PEDIDO: ") + pedido + QStringLiteral(" * * * </ce></n>") + CRLF;

  // Both tests matter: a sale may have no customer (0), or a number whose record was not found,
  // and then the whole block is left out.
  if (v.cliente > 0 && v.dadosCliente.existe) {
    s += LinhaExpandidaProducao(f, QStringLiteral("CLIENTE: ") + v.dadosCliente.nome) + CRLF +
         LinhaExpandidaProducao(f, v.dadosCliente.rua + CRLF + v.dadosCliente.distrito) + CRLF;
    if (p.tipoVenda == QLatin1String("D") && p.dataAgendamento.isValid())
      s += LinhaExpandidaProducao(f, QStringLiteral("DATA AGENDAMENTO: ") +
                                         txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"),
                                                             QDateTime(p.dataAgendamento, p.horaAgendamento))) +
           CRLF;
  }

  s += f.regra() + f.abre + CRLF + QStringLiteral("QTDE   DESCRIÇÃO") + f.fecha + CRLF + Separador(f);

  // Rules between items depend on the neighbours, so the order of the list shapes the ticket. With
  // itemFracionado 0, 7, 7, 8 a group opens at the second item, is closed after the third because
  // 8 differs from 7, and opens again at the fourth, which the rule after the loop closes.
  for (qsizetype i = 0; i < itens.size(); ++i) {
    const ItemProducao& it = itens[i];
    // Ingredients are looked up by product and notes by item number: two lines of the same product
    // show the same ingredients but keep their own notes.
    const QVector<IngredienteProducao> ingredientes = v.ingredientes.value(it.codProduto);
    const QStringList obs = v.obs.value(it.item);
    const bool detalhes = !ingredientes.isEmpty() || !obs.isEmpty();
    const bool fracao = it.itemFracionado > 0;
    // The first item needs no rule, since the column heading has just printed one. Items with
    // another tipoProdutoItem stay directly under the line before them.
    if (i > 0 && it.tipoProdutoItem == 0) s += Separador(f);
    if (fracao) {
      if (i == 0 || itens[i - 1].itemFracionado != it.itemFracionado)
        s += f.abre + QStringLiteral("</ce><n>") + (f.estreita() ? R : QString(42, QLatin1Char('-'))) +
             QStringLiteral("</n>") + f.fecha + CRLF + QStringLiteral("</ae>");
    } else if (detalhes) {
      // An item with ingredients or notes is framed by rules; the lower one is added after its
      // details below.
      s += QStringLiteral("</linha_simples>") + CRLF;
    }
    const double q = LerQuantidadeProducao(it.quantidade);
    s += LinhaItemProducao(f, it.produto, ColunaQuantidadeProducao(q, FracaoProducao(q)));
    s += BlocoIngredientesProducao(f, ingredientes);
    for (const QString& o : obs) s += LinhaObservacaoProducao(f, o);
    if (!fracao) {
      if (detalhes) s += Separador(f);
    } else if (i + 1 < itens.size() && itens[i + 1].itemFracionado != it.itemFracionado) {
      s += Separador(f);
    }
  }
  s += Separador(f);

  if (!v.terminal.isEmpty())
    s += CentralizarTexto(QStringLiteral("<n>VIA: ") + v.terminal + QStringLiteral("</n>"), f.largura) + CRLF +
         Separador(f);
  return s + QStringLiteral("</corte>");
}

// The same sale data as TextoTicket, but left as fields for the report to lay out. It also reads
// the first item, so the list must not be empty; itemFracionado becomes the group that ties
// fractions together.
RelatorioProducao DadosRelatorio(const Venda& v, const QVector<ItemProducao>& itens, const QString& data) {
  const ItemProducao& p = itens.first();
  RelatorioProducao r{.mesaDelivery = p.mesaDelivery,
                      .nomeMesa = p.nomeMesa,
                      .idVenda = p.nroVenda,
                      .sDataHora = data,
                      .garcom = p.garcom};
  for (const ItemProducao& it : itens)
    r.itens << ItemRelatorioProducao{.quantidade = it.quantidade,
                                     .produto = it.produto,
                                     .grupo = it.itemFracionado,
                                     .ingredientes = v.ingredientes.value(it.codProduto),
                                     .observacoes = v.obs.value(it.item)};
  if (v.cliente > 0 && v.dadosCliente.existe) r.cliente = v.dadosCliente.nome;
  return r;
}

// The pointer form of dynamic_cast gives null on a mismatch, so each known type is tried in turn
// and any other exception falls back to what(), read as UTF-8.
QString TextoErro(const std::exception& e) {
  if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->message();
  if (const auto* p = dynamic_cast<const dev::PosPrinterErro*>(&e)) return p->message();
  return QString::fromUtf8(e.what());
}

// The sales of one run and what their tickets share, read when first needed.
class Vendas {
 public:
  // Keeps a reference to the connection, which must therefore outlive this object.
  Vendas(db::Connection& c, int emp, bool obsAntiga) : c_(c), emp_(emp), obsAntiga_(obsAntiga) {}
  const Venda& de(const PendenteProducao& p) {
    // A sale with several sectors or second-printer items is read once. The map never moves its
    // nodes, so a reference handed out earlier stays valid while other sales are added.
    auto i = vendas_.find(p.idVenda);
    if (i != vendas_.end()) return i->second;
    Venda v;
    v.cliente = p.cliente;
    v.tipo = p.tipoVenda;
    v.obs = LerObservacoesProducao(c_, emp_, p.idVenda, obsAntiga_);
    v.ingredientes = LerIngredientesProducao(c_, emp_, p.idVenda, ImprimeIngredientesProducao(p.tipoVenda));
    v.dadosCliente = LerClienteProducao(c_, emp_, p.cliente, 0);
    if (p.tipoVenda == QLatin1String("M") || p.tipoVenda == QLatin1String("C"))
      v.guia = dev::EscaparTagsPos(BuscarNomeGuiaVenda(c_, p.idVenda));
    v.terminal = LerVendaProducao(c_, emp_, p.idVenda).terminalAbertura.trimmed();
    // Stored only after every read has succeeded: if one throws, nothing is cached and the next
    // ticket of that sale reads again.
    return vendas_.emplace(p.idVenda, std::move(v)).first->second;
  }

 private:
  db::Connection& c_;
  int emp_;
  bool obsAntiga_;
  std::map<int, Venda> vendas_;
};

}  // namespace

// ---------------------------------------------------------------- composing

LoteProducaoTimer MontarTicketsProducaoTimer(db::Connection& conexao, int idEmpresa, bool obsAntiga) {
  LoteProducaoTimer lote;
  // A setting of 0 or less still prints one copy; 3 gives 3.
  lote.copias = std::max(1, LerConfiguracaoInteiro(QStringLiteral("EDQTDEVIASPRODUCAO"), QString(), 1));
  const bool replica = Ler("CKREPLICAIMPRESSAOCOZINHA");
  const bool expandido = Ler("CKIMPRESSAOPRODUCAOEXPANDIDO");

  // The pairs (sale, sector) and the second-printer items.
  const QVector<PendenteProducao> pendentes = LerPendentesProducao(conexao, idEmpresa, 0, QStringLiteral("S"));
  QVector<PendenteProducao> pares, segundas;
  for (const PendenteProducao& p : pendentes) {
    // Items without a sector are dropped before both lists, so a second printer alone does not
    // make them print.
    if (p.setor <= 0) continue;
    // Collected before duplicates are removed, because each such item gets its own ticket. Two
    // items of sale 10 in sector 2, both with a second printer, give one entry in pares and two in
    // segundas.
    if (!p.impressao2.isEmpty()) segundas << p;
    const bool novo = std::none_of(pares.begin(), pares.end(), [&](const PendenteProducao& x) {
      return x.idVenda == p.idVenda && x.setor == p.setor;
    });
    if (novo) pares << p;
  }
  // Sets the print order by sale, then sector: (12, 1), (10, 3), (10, 1) becomes (10, 1), (10, 3),
  // (12, 1). It must come before the sector lists are filled, so that those are ascending too.
  std::stable_sort(pares.begin(), pares.end(), [](const PendenteProducao& a, const PendenteProducao& b) {
    return a.idVenda != b.idVenda ? a.idVenda < b.idVenda : a.setor < b.setor;
  });
  // The printer filter: the sectors of each sale, in the order met.
  QHash<int, QVector<int>> setoresDaVenda;
  for (const PendenteProducao& p : pares) setoresDaVenda[p.idVenda] << p.setor;

  Vendas vendas(conexao, idEmpresa, obsAntiga);
  // Taken once, so every ticket of the run carries the same time even when composing spans a
  // minute.
  const QString data = txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), app::agora());

  for (const PendenteProducao& par : pares) {
    TicketProducaoTimer t{.idVenda = par.idVenda,
                          .setor = par.setor,
                          .impressora = ImpressoraDoSetor({.setor = par.setor, .timerProducao = true})};
    // The try sits inside the loop so that a failure while reading or composing costs only this
    // ticket; the others are still composed.
    try {
      const Venda& v = vendas.de(par);
      // With replication on, the items of every waiting sector of the sale are read; otherwise
      // only those of this pair's sector.
      const QVector<ItemProducao> itens = LerItensProducao(
          conexao, idEmpresa, par.idVenda, replica ? setoresDaVenda.value(par.idVenda) : QVector<int>{par.setor});
      // Nothing to print means no ticket at all, so this pair will not show up among the results
      // either.
      if (itens.isEmpty() || itens.first().nroVenda < 1) continue;
      // Only items of the ticket's own sector are listed, even when replication prints more. These
      // are the ones marked later: if sectors 1 and 3 are replicated and only printer 1 works, the
      // items of sector 3 must stay waiting.
      for (const ItemProducao& it : itens)
        if (it.setor == par.setor) t.itens << it.item;
      t.relatorio = SetorImprimeRelatorio(par.setor);
      if (t.relatorio)
        t.dadosRelatorio = DadosRelatorio(v, itens, data);
      else
        t.texto = TextoTicket(FormatoImpressoraProducao(t.impressora, expandido), v, itens, data);
    } catch (const std::exception& e) {
      // The list may already be filled when the error comes. The ticket is kept, with its reason,
      // so that the failure reaches the results.
      t.itens.clear();
      t.erro = TextoErro(e);
    }
    lote.tickets << t;
  }

  // These tickets leave itens empty and always use the text layout. They share the cache, so sales
  // already read above cost no new reading of customer, notes or ingredients.
  for (const PendenteProducao& p : segundas) {
    TicketProducaoTimer t{.idVenda = p.idVenda,
                          .setor = p.setor,
                          .impressora = ImpressoraDoSetor({.impressao2 = p.impressao2}),
                          .segundaImpressora = true};
    try {
      const Venda& v = vendas.de(p);
      ItemProducao it;
      if (!LerItemSegundaImpressora(conexao, idEmpresa, p.idVenda, p.item, it) || it.nroVenda < 1) continue;
      t.texto = TextoTicket(FormatoImpressoraProducao(t.impressora, expandido), v, {it}, data);
    } catch (const std::exception& e) {
      t.erro = TextoErro(e);
    }
    lote.tickets << t;
  }
  return lote;
}

// ---------------------------------------------------------------- printing and marks

QString ResultadoTicketProducao::mensagem() const {
  // Meant for a ticket that did not print; erro is empty on one that did.
  return QStringLiteral("Não foi possível imprimir os pedidos na impressora ") + impressora + CRLF +
         QStringLiteral("Detalhes do erro: ") + erro;
}

// Works in three passes: compose the whole batch, print ticket by ticket while noting failed
// printers and delivered items, then write the marks. Every composed ticket yields exactly one
// result, including those skipped because their printer had failed.
QVector<ResultadoTicketProducao> ImprimirTicketsProducao(const ExecucaoProducao& execucao, bool obsAntiga) {
  const LoteProducaoTimer lote = MontarTicketsProducaoTimer(execucao.conexao, execucao.idEmpresa, obsAntiga);
  QVector<ResultadoTicketProducao> resultados;
  QHash<QString, ResultadoTicketProducao> falhas;  // by printer, in capitals: not tried again in this run
  std::map<int, QVector<int>> impressos;           // by sale

  for (const TicketProducaoTimer& t : lote.tickets) {
    ResultadoTicketProducao r{.idVenda = t.idVenda, .impressora = t.impressora, .segundaImpressora = t.segundaImpressora};
    // Capitals make spellings such as "Bar" and "BAR" count as one printer.
    const QString chave = t.impressora.toUpper();
    // A composing error says nothing about the printer, so it is reported here and kept out of
    // falhas below.
    if (!t.erro.isEmpty()) {
      r.erro = t.erro;
    } else if (falhas.contains(chave)) {
      // The skipped ticket repeats the cause of the first failure, so its result explains itself.
      r.recusada = falhas.value(chave).recusada;
      r.erro = falhas.value(chave).erro;
    } else if (t.relatorio) {
      try {
        ImprimirRelatorioProducao(t.impressora, t.dadosRelatorio, lote.copias);
        r.impresso = true;
      } catch (const std::exception& e) {
        r.erro = TextoErro(e);
      }
    } else {
      // The session lives only inside this branch: it ends before the next ticket starts and
      // before any mark is written.
      SessaoImpressao s(execucao.impressora, t.impressora);
      // A refused set-up is reported through Erro() rather than an exception, hence the separate
      // path that sets recusada.
      if (!s.Configurada()) {
        r.recusada = true;
        r.erro = s.Erro();
      } else {
        try {
          s.Imprimir(t.texto, lote.copias);
          r.impresso = true;
        } catch (const std::exception& e) {
          r.erro = TextoErro(e);
        }
      }
    }
    if (r.impresso) {
      if (!t.segundaImpressora) impressos[t.idVenda] << t.itens;
    } else if (t.erro.isEmpty() && !falhas.contains(chave)) {
      // Only the first failure of a printer is stored; the tickets skipped because of it must not
      // replace it.
      falhas.insert(chave, r);
    }
    resultados << r;
  }

  // All sectors of a sale go into one call: item 4 from sector 1 and items 1 and 3 from sector 2
  // are sent as 1, 3, 4.
  for (auto& [venda, itens] : impressos) {
    std::sort(itens.begin(), itens.end());
    MarcarItensImpressos(execucao.conexao, execucao.idEmpresa, venda, itens);
  }
  return resultados;
}

// ---------------------------------------------------------------- imported orders

void MarcarItensParaProducao(db::Connection& conexao, int idEmpresa, int idVenda) {
  // There is no test on the old marks, so items printed before are released again. The parameters
  // go sale first, then company, the reverse of the function's arguments; both are integers, so a
  // swap would compile unnoticed. A product that is not found leaves ite_013 null.
  ExecutarSQLParametros(conexao,
                        QStringLiteral("update vendaitem ite set ite_011 = 'D', ite_008 = 'N', "
                                       "       quantidade_impressao = ite.ite_002, "
                                       "       ite_013 = (select m.mat_021 from materiais m "
                                       "                   where m.mat_001 = ite.mat_001 and m.emp_001 = ite.emp_001) "
                                       " where ite.ven_001 = :VEN and ite.emp_001 = :EMP"),
                        ArrayDeVariant(idVenda, idEmpresa));
}

void MarcarItensParaProducao(int idVenda) { MarcarItensParaProducao(ConexaoPrincipal(), Projeto.iEmp, idVenda); }

void MarcarProducaoDispensada(int idVenda) {
  // The test on ite_008 keeps other items untouched and makes a second call harmless.
  ExecutarSQLParametros(QStringLiteral("update vendaitem set ite_011 = 'N', ite_008 = 'S' "
                                       "where ven_001 = :VEN and emp_001 = :EMP and ite_008 = 'N'"),
                        ArrayDeVariant(idVenda, Projeto.iEmp));
}
