/*
 * Turns the web-store orders of one pass into sales. GravarPedidos makes a job of each order, and
 * GravarPedido takes it through the checks, the substitute codes, one transaction and the reports
 * to the store. Inside the transaction all products are matched first, then come the customer, the
 * sale, its rows and the payment, since each step needs ids from the ones before. The same item
 * object of the writer serves for matching and for every row, so results are copied out and fields
 * set again each time. The store is told only after the transaction has ended.
 */
#include "sync/shell/IntegracaoEcommerceSinkora.h"

#include <cmath>

#include "common/IntegracaoPedido.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "sync/shell/FilaTrabalhos.h"

namespace {

using UECommerce_Pedidos_Itens::TComplementos;
using ItemLoja = UECommerce_Pedidos_Itens::TItems;

// Surrounding blanks do not count, so " 0 " is as good as missing, while "00" is kept as a code.
bool semCodigo(const QString& codigo) {
  const QString c = codigo.trimmed();
  return c.isEmpty() || c == QLatin1String("0");
}

// How the complements of a line become rows.
enum class ModoComplemento { Normal, Pizza, QuantidadeNaDescricao };

// The fraction a complement's name announces ("1/2 calabresa"): its share
// and the factor of its price; 0 when it names none.
struct Fracao {
  double parte = 0;
  double fatorPreco = 1;
};
// Looks at the first three characters only. "1/3 calabresa" gives the share 0.333 and the price
// factor 3; a name without such a beginning gives the defaults, whose share of 0 tells the caller
// to leave price and quantity alone.
Fracao fracaoDoNome(const QString& nome) {
  const QStringView prefixo = QStringView(nome).left(3);
  if (prefixo == QLatin1String("1/2")) return {0.5, 2};
  if (prefixo == QLatin1String("1/3")) return {0.333, 3};
  if (prefixo == QLatin1String("1/4")) return {0.25, 4};
  return {};
}

}  // namespace

TIntegracaoEcommerceSinkora::TIntegracaoEcommerceSinkora(db::Connection& conexao, TFilaTrabalhos* fila)
    : conexao_(conexao), fila_(fila) {}

QString TIntegracaoEcommerceSinkora::CodigoSubstituto(qint64 idPedido, int contador) {
  return QString::number(idPedido) + QString::number(contador);
}

long long TIntegracaoEcommerceSinkora::FormaPagamento(const TConfigECommerce& config, int codigo) {
  bool ok = false;
  // Blank text fails the conversion as well and so ends at 0.
  const long long id = config.IdLoja(codigo).trimmed().toLongLong(&ok);
  return ok ? id : 0;
}

void TIntegracaoEcommerceSinkora::GravarPedidos() {
  // One flag per pass: once an order failed, the rest of its pass waits for
  // the next one, as if the pass had ended there.
  auto interrompido = std::make_shared<bool>(false);
  for (const UECommerce_Pedidos::TItems& pedido : PedidosDoPasse().Items) {
    // The job may run long after this loop, so it holds its own copy of the order. It also holds a
    // weak reference to the client's life flag, which expires with the client; that test must come
    // before anything reached through this.
    auto trabalho = [this, vivo = std::weak_ptr<bool>(vivo_), pedido, interrompido] {
      if (*interrompido || vivo.expired()) return;
      try {
        GravarPedido(pedido);
      } catch (const std::exception& e) {
        *interrompido = true;
        LogSite(QStringLiteral("TIntegracaoEcommerce.GravarPedidos: pedido ") + QString::number(pedido.idPedido) +
                QStringLiteral(": ") + QString::fromUtf8(e.what()));
        // Raised again so that the queue's error handler hears of it. Without a queue the
        // exception leaves the loop, which ends the pass at the same order.
        throw;
      }
    };
    if (fila_)
      fila_->Postar(std::move(trabalho));
    else
      trabalho();
  }
}

// Takes the order by value because missing product codes are filled into it. The early returns
// raise nothing, so an order turned away here does not stop the rest of the pass.
void TIntegracaoEcommerceSinkora::GravarPedido(UECommerce_Pedidos::TItems pedido) {
  const QString id = QString::number(pedido.idPedido);
  if (!pedido.cliente || pedido.cliente->nome.isEmpty()) {
    LogSite(QStringLiteral("PEDIDO ") + id + QStringLiteral(" NÃO INTEGRADO, CLIENTE NÃO IDENTIFICADO"));
    return;
  }
  if (pedido.items.Items.isEmpty()) {
    LogSite(QStringLiteral("PEDIDO ") + id + QStringLiteral(" NÃO INTEGRADO, PRODUTOS NÃO IDENTIFICADO"));
    return;
  }
  if (pedido.integrado != 0) return;
  // Asked before any work is done; the writer's own answer is tested again after the transaction.
  if (PedidoJaIntegrado(conexao_, OrigemPedido::Ecommerce, id)) {
    // Written before, the store's report lost: tell the store again, so that
    // it stops listing the order; nothing is written twice.
    LogSite(QStringLiteral("PEDIDO ") + id + QStringLiteral(" JÁ INTEGRADO"));
    StatusIntegrado(pedido.idPedido);
    StatusClienteIntegrado(pedido.idPedido);
    return;
  }
  const TConfigECommerce& config = Config();
  // Read once, so the sale's confirmation flag and the acceptance it owes cannot disagree.
  const bool aceitaAutomatico = ConfigAceitaAutomaticamenteIntegracao();

  // Product codes the store left empty, before anything is written: a line
  // and each of its complements take the next number of the order's counter.
  int contador = 1;
  for (ItemLoja& item : pedido.items.Items) {
    if (semCodigo(item.codigoPDV)) item.codigoPDV = CodigoSubstituto(pedido.idPedido, contador);
    ++contador;
    for (TComplementos& c : item.complementos) {
      if (semCodigo(c.codigoPDV)) c.codigoPDV = CodigoSubstituto(pedido.idPedido, contador);
      ++contador;
    }
  }

  TIntegracaoPedido venda(conexao_);
  venda.DefinirAreaLog(QLatin1String(kAreaLog));
  venda.chave_integracao = ChaveIntegracaoPedido(OrigemPedido::Ecommerce, id);

  TPedidoCliente& cliente = venda.Cliente;
  cliente.Inicializar();
  cliente.id_empresa = 1;
  cliente.nome_fantasia = cliente.razao = pedido.cliente->nome;
  cliente.telefone = pedido.cliente->telefone;
  cliente.complemento = pedido.cliente->complemento;
  cliente.logradouro = pedido.cliente->endereco;
  cliente.id_bairro = -1;
  cliente.bairro = pedido.cliente->nomeBairro;
  cliente.id_cidade = -1;
  cliente.uf = pedido.cliente->estado;
  cliente.numero = pedido.cliente->numero;
  cliente.referencia = pedido.cliente->referencia;
  cliente.id_ifood = 0;

  // The products each line and complement stand for, as the matching found
  // or created them.
  struct Produto {
    int id = 0;
    bool naoVinculado = false;
  };
  // Both lists run parallel to the order: entry n belongs to line n, and entry [n][k] to its
  // complement k.
  std::vector<Produto> produtosItens;
  std::vector<std::vector<Produto>> produtosComplementos;
  // Declared outside the transaction's body because the acceptance sent afterwards needs it.
  long long idVenda = -1;

  const auto resultado = venda.GravarPedidoCompleto([&] {
    // A run of the body has to start with empty lists, or the positions would no longer fit the
    // order's lines.
    produtosItens.clear();
    produtosComplementos.clear();
    TPedidoItem& linha = venda.Item;
    // Matches one line or complement through the writer's shared item. The product id is set to 0
    // before the call and read after it, so an id left by the previous row cannot pass for this
    // one's.
    const auto consistir = [&](const QString& descricao, const QString& codigo, double valor, bool complemento) {
      linha.id_empresa = 1;
      linha.descricao = descricao;
      linha.ExternalId = linha.ExternalCode = codigo;
      linha.item_id.clear();
      linha.valor_unitario = valor;
      linha.id_produto = 0;
      Produto p;
      p.naoVinculado = linha.ConsistirProdutos(false);
      p.id = linha.id_produto;
      ExibirLog((complemento ? QStringLiteral("Consistindo complemento ") : QStringLiteral("Consistindo produto ")) +
                descricao + QStringLiteral(" código ") + codigo);
      return p;
    };
    for (const ItemLoja& item : pedido.items.Items) {
      produtosItens.push_back(consistir(item.nomePrato, item.codigoPDV, item.valor, false));
      std::vector<Produto> doItem;
      for (const TComplementos& c : item.complementos) doItem.push_back(consistir(c.nome, c.codigoPDV, c.valor, true));
      produtosComplementos.push_back(std::move(doItem));
    }

    // Must come before the sale is written, which carries the customer's id.
    venda.id_cliente = cliente.BuscarCliente(conexao_);

    venda.id_empresa = 1;
    venda.id_usuario = 3;
    venda.entrega = pedido.frete;
    // The writer stores total less discount: the sale's total is the order's.
    venda.total = pedido.total + pedido.desconto;
    venda.tipo = QStringLiteral("D");
    venda.data_hora = venda.data_hora2 = app::agora();
    venda.ven_023 = QStringLiteral("N");
    venda.cpf_cliente.clear();
    venda.pedido_ifood = venda.id_ifood_novo = id;
    venda.desconto = venda.desconto_total = pedido.desconto;
    venda.total_desconto_ifood = 0;
    venda.desconto_ifood.clear();
    venda.observacao_ifood.clear();
    venda.ifood_status = 0;
    venda.canal = 2;
    // These two flags are opposites: tipoRetirada 0 charges the delivery fee, any other value
    // marks a pickup at the counter.
    venda.b_taxa_entrega = pedido.tipoRetirada == 0;
    venda.RETIRADA_BALCAO = pedido.tipoRetirada != 0;
    venda.TrocoIfood = venda.TROCO_NOVO = pedido.troco;
    venda.status = 8;
    venda.confirmou_ifood = aceitaAutomatico;
    idVenda = venda.GravarPedido();
    ExibirLog(QStringLiteral("venda gerada com ID ") + QString::number(idVenda));

    // The lines, each followed by its complements in the mode of the line.
    int sequencia = 1;
    const auto base = [&] {
      linha.id_empresa = 1;
      linha.id_venda = static_cast<int>(idVenda);
      linha.sequencia = sequencia++;
      linha.desconto = 0;
      linha.ite_008 = linha.ite_011 = linha.ite_012 = QStringLiteral("N");
      linha.ite_013 = 0;
      linha.sit_001 = 4;
    };
    for (qsizetype n = 0; n < pedido.items.Items.size(); ++n) {
      const ItemLoja& item = pedido.items.Items[n];
      base();
      linha.valor_unitario = item.valor;
      linha.ExternalCode = linha.ExternalId = item.codigoPDV;
      // One less than the number of complements: three give 2, none gives -1.
      linha.iTotalSubitensItens = static_cast<int>(item.complementos.size()) - 1;
      linha.quantidade = item.qtde;
      // Covers the line alone; complements carry their own totals in their own rows.
      linha.valor_total = ArredondarMoeda4(item.valor * item.qtde);
      linha.descricao = item.nomePrato;
      linha.obs = item.observacao;
      linha.item_nao_vinculado = produtosItens[static_cast<size_t>(n)].naoVinculado;
      linha.id_produto = produtosItens[static_cast<size_t>(n)].id;
      linha.Tipo_produto = 0;
      linha.touch_pai = linha.item_fracionado = 0;
      linha.GravarPedidoItem();
      ExibirLog(QStringLiteral("Venda item gravada ") + item.nomePrato);

      // The setting wins over the name. The name is compared in upper case, so "Pizza Grande"
      // counts as a pizza.
      const ModoComplemento modo = config.quantidadeNaDescricao ? ModoComplemento::QuantidadeNaDescricao
                                   : item.nomePrato.toUpper().contains(QLatin1String("PIZZA"))
                                       ? ModoComplemento::Pizza
                                       : ModoComplemento::Normal;
      // A pizza's parts are written once per whole pizza (none below one).
      const int vezes = modo == ModoComplemento::Normal ? 1 : static_cast<int>(std::floor(item.qtde));
      // Outside Normal, two units write the complete set of complements twice, each round with new
      // sequence numbers.
      for (int vez = 0; vez < vezes; ++vez)
        for (qsizetype k = 0; k < item.complementos.size(); ++k) {
          const TComplementos& c = item.complementos[k];
          const Produto& produto = produtosComplementos[static_cast<size_t>(n)][static_cast<size_t>(k)];
          const Fracao f = fracaoDoNome(c.nome);
          double quantidade = 1;
          double unitario = c.valor;
          // Normal multiplies instead of repeating: 2 units with 3 of a complement give one row of
          // 6. In the other modes a complement that names no fraction keeps quantity 1 and the
          // price as sent.
          if (modo == ModoComplemento::Normal) {
            quantidade = item.qtde * c.qtde;
          } else if (f.parte > 0) {
            quantidade = modo == ModoComplemento::Pizza ? c.qtde * f.parte : f.parte;
            // The factor undoes the share: "1/2 calabresa" at 20.00 becomes 0.5 at 40.00, again
            // 20.00 in total.
            unitario = c.valor * f.fatorPreco;
          }
          base();
          linha.descricao = c.nome;
          linha.ExternalCode = linha.ExternalId = c.codigoPDV;
          linha.quantidade = ArredondarMoeda4(quantidade);
          linha.valor_unitario = ArredondarMoeda4(unitario);
          // Computed from the rounded figures, so the row's total agrees with the quantity and
          // price stored beside it.
          linha.valor_total = ArredondarMoeda4(linha.quantidade * linha.valor_unitario);
          linha.obs.clear();
          linha.item_nao_vinculado = produto.naoVinculado;
          linha.id_produto = produto.id;
          linha.Tipo_produto = 1;
          linha.touch_pai = linha.item_fracionado = 0;
          linha.GravarPedidoItem();
          ExibirLog(QStringLiteral("Venda item complemento gravada ") + c.nome);
        }
    }

    TPedidoPagamento& pagamento = venda.Pagamento;
    pagamento.id_formapgto = FormaPagamento(config, pedido.formaPagamento);
    pagamento.id_venda = static_cast<int>(idVenda);
    pagamento.id_empresa = 1;
    // The change is added to the total: 45.00 with 5.00 of change is recorded as 50.00.
    pagamento.valor = ArredondarMoeda4(pedido.total + pedido.troco);
    pagamento.data_hora = app::agora();
    pagamento.id_situacao = 4;
    pagamento.GerarPagamento();
    ExibirLog(QStringLiteral("Gerando pagamento ID ") + QString::number(pedido.formaPagamento) +
              QStringLiteral(" valor ") + txt::FloatToStr(pedido.total));

    // Kestrova shows the order once it is complete: in this transaction it
    // is, with the print flag and the acceptance it owes.
    MarcarPedidoImportado(conexao_, idVenda, {.aceitaAutomatico = aceitaAutomatico, .finalizou = true});
  });

  // The writer found the key already taken, so nothing is counted or reported. If the store lists
  // the order again, the check at the start of this method sends the reports.
  if (resultado == TIntegracaoPedido::Resultado::JaIntegrado) {
    LogSite(QStringLiteral("PEDIDO ") + id + QStringLiteral(" JÁ INTEGRADO"));
    return;
  }
  // Reached only when the transaction raised nothing, so a failed order is not counted.
  ++gravados_;
  StatusIntegrado(pedido.idPedido);
  StatusClienteIntegrado(pedido.idPedido);
  ExibirLog(QString());
  EnviarAceitePendente(conexao_, idVenda, [&] { return EmPreparo(pedido.idPedido); });
}

// Translates the store's reply into one of three answers. FResponse is read right after the call,
// because it is shared by the client's requests and another one could replace it.
RespostaAceite TIntegracaoEcommerceSinkora::EmPreparo(qint64 idPedido) {
  if (StatusEmPreparo(idPedido)) return RespostaAceite::Aceito;
  // An answer that is no number is no answer (a failed request reads so too).
  return FResponse < 0 ? RespostaAceite::SemResposta : RespostaAceite::Recusado;
}

void TIntegracaoEcommerceSinkora::EnviarPendentes() {
  ::EnviarAceitesPendentes(conexao_, OrigemPedido::Ecommerce, [this](const QString& id) {
    bool ok = false;
    const qint64 pedido = id.toLongLong(&ok);
    // A stored id that is not a number cannot name an order of this store, so it is answered as
    // refused without a request.
    return ok ? EmPreparo(pedido) : RespostaAceite::Recusado;
  });
}
