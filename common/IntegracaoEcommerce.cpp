#include "common/IntegracaoEcommerce.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kSecao = QStringLiteral("INTEGRACAO");

// The answer of a status change read as an integer: blanks may lead, nothing
// may follow the digits (not even a line break); anything else is -1.
int LerRespostaInteira(const QString& texto) {
  static const QRegularExpression numero(QStringLiteral("^[ \\t]*[+-]?[0-9]{1,9}\\z"));
  if (!numero.match(texto).hasMatch()) return -1;
  bool ok = false;
  const int valor = texto.trimmed().toInt(&ok);
  return ok ? valor : -1;
}

QString envolverItens(const QString& resposta) {
  return QStringLiteral("{\"Items\":") + resposta + QLatin1Char('}');
}

}  // namespace

// ---------------------------------------------------------------- settings

QString TConfigECommerce::ArquivoIntegracaoLoja() { return app::resolve(QStringLiteral("IntegracaoLoja.ini")); }

QString TConfigECommerce::CalcularToken(const QString& prefixo, const QString& email) {
  const QByteArray texto = (prefixo + email.trimmed()).toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex());
}

TConfigECommerce::TConfigECommerce() {
  ini::IniFile ini(ArquivoIntegracaoLoja());
  URL = ini.ReadString(kSecao, QStringLiteral("URL"), QString()).trimmed();
  while (URL.endsWith(QLatin1Char('/'))) URL.chop(1);
  const QString prefixo = seg::LerSegredo(ini.ReadString(kSecao, QStringLiteral("PREFIXO_TOKEN"), QString()));

  auto q = NovaQuery();
  if (AbrirSQL(*q, QStringLiteral("SELECT EMP_014, ECOMMERCE_ATIVO, ECOMMERCE_ID1, ECOMMERCE_ID2, ECOMMERCE_ID3,"
                                  " ECOMMERCE_ID4, ECOMMERCE_ID5, ECOMMERCE_ID6, ECOMMERCE_ID7, ECOMMERCE_ID8,"
                                  " ECOMMERCE_ID9, ECOMMERCE_ID10 FROM EMPRESAS WHERE EMP_001 = 1")) &&
      !q->IsEmpty()) {
    Email = q->FieldByName(QStringLiteral("EMP_014")).AsString();
    Ativo = q->FieldByName(QStringLiteral("ECOMMERCE_ATIVO")).AsBoolean();
    QString* ids[] = {&_1, &_2, &_3, &_4, &_5, &_6, &_7, &_8, &_9, &_10};
    for (int i = 0; i < 10; ++i) *ids[i] = q->FieldByName(QStringLiteral("ECOMMERCE_ID%1").arg(i + 1)).AsString();
  }
  Token = CalcularToken(prefixo, Email);
}

QString TConfigECommerce::IdLoja(int posicao) const {
  const QString* ids[] = {&_1, &_2, &_3, &_4, &_5, &_6, &_7, &_8, &_9, &_10};
  return posicao >= 1 && posicao <= 10 ? *ids[posicao - 1] : QString();
}

// ---------------------------------------------------------------- client

TIntegracaoEcommerce::TIntegracaoEcommerce() = default;
TIntegracaoEcommerce::~TIntegracaoEcommerce() = default;

QString TIntegracaoEcommerce::CodificarValorConsulta(const QString& valor) {
  static const QByteArray especiais("+&=#% ");
  QString r;
  for (const char c : valor.toUtf8()) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F || especiais.contains(c))
      r += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    else
      r += QLatin1Char(c);
  }
  return r;
}

QString TIntegracaoEcommerce::RetirarMarcasFalse(const QString& resposta) {
  // Walks the text outside its strings; a false that follows ':' is a
  // member's value and stays.
  QString r;
  r.reserve(resposta.size());
  bool emTexto = false;
  bool escape = false;
  bool tirarVirgula = false;  // the false just taken still owes its comma
  const auto ultimoSignificativo = [&r]() -> QChar {
    for (qsizetype i = r.size() - 1; i >= 0; --i)
      if (!r.at(i).isSpace()) return r.at(i);
    return QChar();
  };
  const auto tirarVirgulaAnterior = [&r] {
    for (qsizetype k = r.size() - 1; k >= 0; --k) {
      if (r.at(k).isSpace()) continue;
      if (r.at(k) == QLatin1Char(',')) r.truncate(k);
      break;
    }
  };
  const auto ehPalavra = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
  for (qsizetype i = 0; i < resposta.size(); ++i) {
    const QChar c = resposta.at(i);
    if (emTexto) {
      r += c;
      if (escape)
        escape = false;
      else if (c == QLatin1Char('\\'))
        escape = true;
      else if (c == QLatin1Char('"'))
        emTexto = false;
      continue;
    }
    if (tirarVirgula) {
      if (c.isSpace()) continue;
      tirarVirgula = false;
      if (c == QLatin1Char(',')) continue;
      // No comma after it (the last element): the one before it goes.
      tirarVirgulaAnterior();
    }
    if (c == QLatin1Char('"')) {
      emTexto = true;
      r += c;
      continue;
    }
    const bool palavraFalse = QStringView(resposta).mid(i, 5) == QLatin1String("false") &&
                              (i == 0 || !ehPalavra(resposta.at(i - 1))) &&
                              (i + 5 >= resposta.size() || !ehPalavra(resposta.at(i + 5)));
    if (palavraFalse && ultimoSignificativo() != QLatin1Char(':')) {
      i += 4;
      tirarVirgula = true;
      continue;
    }
    r += c;
  }
  if (tirarVirgula) tirarVirgulaAnterior();
  return r;
}

void TIntegracaoEcommerce::ExibirLog(const QString& texto) {
  if (!Fmemo) return;
  Fmemo(app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" : ") + texto);
}

void TIntegracaoEcommerce::Cabecalho() {
  FAPI.Limpar();
  FAPI.ContentType = "application/json";
  FAPI.CustomHeaders = {{"Accept", "application/json"}, {"cache-control", "no-cache"}};
  FAPI.ReadTimeout = kTempoLimiteSegundos * 1000;
}

QString TIntegracaoEcommerce::Endereco(const char* script, const QList<QPair<QString, QString>>& extras) const {
  QString e = FConfig.URL + QStringLiteral("/_") + QLatin1String(script) + QStringLiteral(".php?email=") +
              CodificarValorConsulta(FConfig.Email) + QStringLiteral("&token=") +
              CodificarValorConsulta(FConfig.Token);
  for (const auto& [nome, valor] : extras)
    e += QLatin1Char('&') + nome + QLatin1Char('=') + CodificarValorConsulta(valor);
  return e;
}

bool TIntegracaoEcommerce::Consumir(const QByteArray& metodo, const QString& endereco, QString& resposta) {
  resposta.clear();
  FAPI.resposeCode = -1;
  if (FConfig.URL.isEmpty()) return false;
  Cabecalho();
  FAPI.Method = metodo;
  FAPI.URL = endereco;
  resposta = FAPI.Consumir();
  return FAPI.resposeCode > 0;
}

bool TIntegracaoEcommerce::AbrirFecharLoja(const char* script, int status) {
  QString resposta;
  // Only a store that said yes changes the switch: a refused or unanswered
  // request leaves the last known state.
  if (!Consumir("GET", Endereco(script), resposta) || FAPI.resposeCode != 200) return false;
  ini::IniFile ini(TConfigECommerce::ArquivoIntegracaoLoja());
  ini.WriteInteger(kSecao, QStringLiteral("Status"), status);
  return true;
}

bool TIntegracaoEcommerce::AbrirLoja() { return AbrirFecharLoja("abreLoja", 1); }
bool TIntegracaoEcommerce::FecharLoja() { return AbrirFecharLoja("fechaLoja", 0); }

bool TIntegracaoEcommerce::StatusLojaAberto() {
  QString resposta;
  return Consumir("GET", Endereco("testaLoja"), resposta) && resposta == QLatin1String("aberto");
}

bool TIntegracaoEcommerce::StatusEmPreparo(int idPedido) { return MudarStatus(idPedido, 2); }
bool TIntegracaoEcommerce::StatusEntrega(int idPedido) { return MudarStatus(idPedido, 3); }
bool TIntegracaoEcommerce::StatusEntregue(int idPedido) { return MudarStatus(idPedido, 4); }
bool TIntegracaoEcommerce::StatusCancelado(int idPedido) { return MudarStatus(idPedido, 5); }

bool TIntegracaoEcommerce::MudarStatus(int idPedido, int situacao) {
  FResponse = -1;
  QString resposta;
  const QString endereco = Endereco(
      "mudancaStatus", {{QStringLiteral("idPedido"), QString::number(idPedido)},
                        {QStringLiteral("situacao"), QString::number(situacao)}});
  if (Consumir("GET", endereco, resposta)) FResponse = LerRespostaInteira(resposta);
  return FResponse == situacao;
}

void TIntegracaoEcommerce::StatusIntegrado(int idPedido) {
  QString resposta;
  Consumir("POST", Endereco("integracaoPedido", {{QStringLiteral("idPedido"), QString::number(idPedido)},
                                                 {QStringLiteral("integrado"), QStringLiteral("1")}}),
           resposta);
}

// ---------------------------------------------------------------- new orders

void TIntegracaoEcommerce::Integrar() {
  FtemPedido = false;
  FPedidos = TECommercePedidos();
  BuscarPedidos();
  for (UECommerce_Pedidos::TItems& pedido : FPedidos.Items) {
    if (pedido.integrado != 0) continue;
    BuscarCliente(pedido);
    BuscarItensPedido(pedido);
  }
  GravarPedidos();
}

void TIntegracaoEcommerce::BuscarPedidos() {
  ExibirLog(QStringLiteral("Buscando pedidos no ECOMMERCE"));
  QString resposta;
  Consumir("GET", Endereco("pedidosNovos"), resposta);
  if (resposta == QLatin1String(kSemPedidosNovos)) {
    ExibirLog(resposta);
    return;
  }
  FPedidos = TECommercePedidos::FromJsonString(envolverItens(resposta));
  FtemPedido = !FPedidos.Items.isEmpty();
}

void TIntegracaoEcommerce::BuscarCliente(UECommerce_Pedidos::TItems& pedido) {
  QString resposta;
  Consumir("GET",
           Endereco("dadosCliente", {{QStringLiteral("idCliente"), QString::number(pedido.idCliente)},
                                     {QStringLiteral("idEndereco"), QString::number(pedido.idEndereco)}}),
           resposta);
  try {
    pedido.cliente = TECommercePedidosCliente::FromJsonString(resposta);
  } catch (const ErroRegistroECommerce&) {
    // The order goes on without its customer.
  }
}

void TIntegracaoEcommerce::BuscarItensPedido(UECommerce_Pedidos::TItems& pedido) {
  QString resposta;
  Consumir("GET", Endereco("detalhesPedido", {{QStringLiteral("idPedido"), QString::number(pedido.idPedido)}}),
           resposta);
  pedido.items = TECommercePedido::FromJsonString(envolverItens(RetirarMarcasFalse(resposta)));
}
