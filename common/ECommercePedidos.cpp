#include "common/ECommercePedidos.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/PedidoItem.h"
#include "platform/text/Format.h"

namespace {

using Json = nlohmann::ordered_json;

Json lerObjeto(const QString& texto) {
  Json j = Json::parse(texto.toStdString(), nullptr, false);
  if (j.is_discarded()) throw ErroRegistroECommerce("Resposta da loja virtual não é um JSON válido.");
  if (!j.is_object()) throw ErroRegistroECommerce("Resposta da loja virtual em formato inesperado.");
  return j;
}

// Reads the members of one object by name, letter case ignored.
class Leitor {
 public:
  explicit Leitor(const Json& objeto) : objeto_(objeto) {}

  const Json* valor(const char* nome) const {
    if (!objeto_.is_object()) return nullptr;
    const QLatin1String procurado(nome);
    for (auto it = objeto_.begin(); it != objeto_.end(); ++it)
      if (QString::fromStdString(it.key()).compare(procurado, Qt::CaseInsensitive) == 0) return &it.value();
    return nullptr;
  }

  QString texto(const char* nome) const {
    const Json* v = valor(nome);
    // The store writes false where it has no text: that is an empty text.
    if (!v || v->is_null() || v->is_boolean() || v->is_array() || v->is_object()) return {};
    if (v->is_string()) return QString::fromStdString(v->get<std::string>());
    return QString::fromStdString(v->dump());
  }

  // Whole numbers; a text holding one reads too, anything out of range is 0.
  qint64 inteiro64(const char* nome) const {
    const Json* v = valor(nome);
    if (!v) return 0;
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) ? 0 : static_cast<qint64>(u);
    }
    if (v->is_number_integer()) return v->get<qint64>();
    if (v->is_number_float()) return deDouble(v->get<double>());
    if (v->is_string()) {
      const QString t = QString::fromStdString(v->get<std::string>()).trimmed();
      bool ok = false;
      const qint64 n = t.toLongLong(&ok);
      return ok ? n : deDouble(t.toDouble());
    }
    return 0;
  }

  int inteiro(const char* nome) const {
    const qint64 n = inteiro64(nome);
    return n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max() ? 0 : static_cast<int>(n);
  }

  // An amount or quantity: a number, or a text holding one; missing, empty,
  // false or a text that is no number is 0. NaN, an infinity or anything past the amounts the system
  // takes is no amount: the order is refused.
  double moeda(const char* nome) const {
    const Json* v = valor(nome);
    double d = 0;
    bool ok = true;
    if (v && v->is_number()) {
      d = v->get<double>();
      ok = txt::ValorNaFaixa(d);
    } else if (v && v->is_string()) {
      // A text that is no number at all reads as 0, as it always did.
      const QString t = QString::fromStdString(v->get<std::string>());
      ok = !txt::NumeroForaDaFaixa(t);
      if (ok && !txt::LerNumeroExterno(t, d)) d = 0;
    }
    if (!ok)
      throw ErroRegistroECommerce(QStringLiteral("Valor inválido no campo \"%1\": %2")
                                      .arg(QLatin1String(nome), QString::fromStdString(v->dump()))
                                      .toStdString());
    return ArredondarMoeda4(d);
  }

  bool logico(const char* nome) const {
    const Json* v = valor(nome);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
      const QString t = QString::fromStdString(v->get<std::string>()).trimmed();
      return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
    }
    return false;
  }

  // The object elements of an array member (anything else among them, such
  // as a bare false, is passed over); empty when it is missing or no array.
  std::vector<const Json*> lista(const char* nome) const {
    std::vector<const Json*> r;
    const Json* v = valor(nome);
    if (v && v->is_array())
      for (const Json& e : *v)
        if (e.is_object()) r.push_back(&e);
    return r;
  }

 private:
  static qint64 deDouble(double d) { return std::isfinite(d) && std::fabs(d) < 9.0e18 ? static_cast<qint64>(d) : 0; }
  const Json& objeto_;
};

std::string utf8(const QString& s) { return s.toStdString(); }

// ---------------------------------------------------------------- customer

TECommercePedidosCliente lerCliente(const Json& j) {
  const Leitor l(j);
  TECommercePedidosCliente c;
  c.idCliente = l.inteiro("idCliente");
  c.status = l.inteiro("status");
  c.nome = l.texto("nome");
  c.email = l.texto("email");
  c.senha = l.texto("senha");
  c.dataNascimento = l.texto("dataNascimento");
  c.telefone = l.texto("telefone");
  c.telefone2 = l.texto("telefone2");
  c.endereco = l.texto("endereco");
  c.numero = l.texto("numero");
  c.complemento = l.texto("complemento");
  c.referencia = l.texto("referencia");
  c.cidade = l.texto("cidade");
  c.estado = l.texto("estado");
  c.nomeBairro = l.texto("nomeBairro");
  return c;
}

Json escreverCliente(const TECommercePedidosCliente& c) {
  return Json{{"idCliente", c.idCliente},
              {"status", c.status},
              {"nome", utf8(c.nome)},
              {"email", utf8(c.email)},
              {"senha", utf8(c.senha)},
              {"dataNascimento", utf8(c.dataNascimento)},
              {"telefone", utf8(c.telefone)},
              {"telefone2", utf8(c.telefone2)},
              {"endereco", utf8(c.endereco)},
              {"numero", utf8(c.numero)},
              {"complemento", utf8(c.complemento)},
              {"referencia", utf8(c.referencia)},
              {"cidade", utf8(c.cidade)},
              {"estado", utf8(c.estado)},
              {"nomeBairro", utf8(c.nomeBairro)}};
}

// ---------------------------------------------------------------- order lines

TECommercePedido lerLinhas(const Json& j) {
  TECommercePedido p;
  for (const Json* e : Leitor(j).lista("Items")) {
    const Leitor l(*e);
    UECommerce_Pedidos_Itens::TItems i;
    i.id = l.inteiro("id");
    i.idPedido = l.inteiro("idPedido");
    i.idPrato = l.inteiro("idPrato");
    i.nomePrato = l.texto("nomePrato");
    i.fotoPrato = l.texto("fotoPrato");
    i.detalhes = l.texto("detalhes");
    i.observacao = l.texto("observacao");
    i.codigoPDV = l.texto("codigoPDV");
    i.qtde = l.moeda("qtde");
    i.valor = l.moeda("valor");
    i.valorExtra = l.moeda("valorExtra");
    i.item_nao_vinculado = l.logico("item_nao_vinculado");
    for (const Json* ce : l.lista("complementos")) {
      const Leitor lc(*ce);
      UECommerce_Pedidos_Itens::TComplementos c;
      c.nome = lc.texto("nome");
      c.qtde = lc.moeda("qtde");
      c.valor = lc.moeda("valor");
      c.codigoPDV = lc.texto("codigoPDV");
      c.item_nao_vinculado = lc.logico("item_nao_vinculado");
      i.complementos.push_back(c);
    }
    p.Items.push_back(i);
  }
  return p;
}

Json escreverLinhas(const TECommercePedido& p) {
  Json itens = Json::array();
  for (const UECommerce_Pedidos_Itens::TItems& i : p.Items) {
    Json complementos = Json::array();
    for (const UECommerce_Pedidos_Itens::TComplementos& c : i.complementos)
      complementos.push_back(Json{{"nome", utf8(c.nome)},
                                  {"qtde", c.qtde},
                                  {"valor", c.valor},
                                  {"codigoPDV", utf8(c.codigoPDV)},
                                  {"item_nao_vinculado", c.item_nao_vinculado}});
    itens.push_back(Json{{"id", i.id},
                         {"idPedido", i.idPedido},
                         {"idPrato", i.idPrato},
                         {"nomePrato", utf8(i.nomePrato)},
                         {"fotoPrato", utf8(i.fotoPrato)},
                         {"detalhes", utf8(i.detalhes)},
                         {"observacao", utf8(i.observacao)},
                         {"codigoPDV", utf8(i.codigoPDV)},
                         {"qtde", i.qtde},
                         {"valor", i.valor},
                         {"valorExtra", i.valorExtra},
                         {"item_nao_vinculado", i.item_nao_vinculado},
                         {"complementos", complementos}});
  }
  return Json{{"items", itens}};
}

}  // namespace

// ---------------------------------------------------------------- records

TECommercePedidosCliente TECommercePedidosCliente::FromJsonString(const QString& texto) {
  return lerCliente(lerObjeto(texto));
}

QString TECommercePedidosCliente::ToJsonString() const { return QString::fromStdString(escreverCliente(*this).dump()); }

TECommercePedido TECommercePedido::FromJsonString(const QString& texto) { return lerLinhas(lerObjeto(texto)); }

QString TECommercePedido::ToJsonString() const { return QString::fromStdString(escreverLinhas(*this).dump()); }

TECommercePedidos TECommercePedidos::FromJsonString(const QString& texto) {
  const Json j = lerObjeto(texto);
  TECommercePedidos r;
  for (const Json* e : Leitor(j).lista("Items")) {
    const Leitor l(*e);
    UECommerce_Pedidos::TItems p;
    p.idPedido = l.inteiro64("idPedido");
    p.canal = l.inteiro("canal");
    p.formaPagamento = l.inteiro("formaPagamento");
    p.idCliente = l.inteiro("idCliente");
    p.idEndereco = l.inteiro("idEndereco");
    p.idMotoqueiro = l.inteiro("idMotoqueiro");
    p.situacao = l.inteiro("situacao");
    p.tipoRetirada = l.inteiro("tipoRetirada");
    p.integrado = l.inteiro("integrado");
    p.dataPedido = l.texto("dataPedido");
    p.obs = l.texto("obs");
    p.desconto = l.moeda("desconto");
    p.frete = l.moeda("frete");
    p.taxa = l.moeda("taxa");
    p.total = l.moeda("total");
    p.troco = l.moeda("troco");
    p.valorPagamento = l.moeda("valorPagamento");
    p.valorPedido = l.moeda("valorPedido");
    if (const Json* c = l.valor("cliente"); c && c->is_object()) p.cliente = lerCliente(*c);
    if (const Json* i = l.valor("items"); i && i->is_object()) p.items = lerLinhas(*i);
    r.Items.push_back(p);
  }
  return r;
}

QString TECommercePedidos::ToJsonString() const {
  Json itens = Json::array();
  for (const UECommerce_Pedidos::TItems& p : Items) {
    Json o{{"idPedido", p.idPedido},
           {"canal", p.canal},
           {"formaPagamento", p.formaPagamento},
           {"idCliente", p.idCliente},
           {"idEndereco", p.idEndereco},
           {"idMotoqueiro", p.idMotoqueiro},
           {"situacao", p.situacao},
           {"tipoRetirada", p.tipoRetirada},
           {"integrado", p.integrado},
           {"dataPedido", utf8(p.dataPedido)},
           {"obs", utf8(p.obs)},
           {"desconto", p.desconto},
           {"frete", p.frete},
           {"taxa", p.taxa},
           {"total", p.total},
           {"troco", p.troco},
           {"valorPagamento", p.valorPagamento},
           {"valorPedido", p.valorPedido}};
    // An order whose customer was not read yet has none, as the store wrote it.
    o["cliente"] = p.cliente ? escreverCliente(*p.cliente) : Json(nullptr);
    o["items"] = escreverLinhas(p.items);
    itens.push_back(o);
  }
  return QString::fromStdString(Json{{"items", itens}}.dump());
}
