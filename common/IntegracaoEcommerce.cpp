#include "common/IntegracaoEcommerce.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <stdexcept>

#include "common/FuncoesIFood.h"
#include "common/TSQL.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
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

QString TConfigECommerce::ArquivoConfig() { return app::resolveIn(app::workDir(), QStringLiteral("ECOMMERCE_CONFIG.INI")); }

namespace {
QString semBarraFinal(QString url) {
  url = url.trimmed();
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}
}  // namespace

QString TConfigECommerce::CalcularToken(const QString& prefixo, const QString& email) {
  const QByteArray texto = (prefixo + email.trimmed()).toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex());
}

TConfigECommerce::TConfigECommerce(db::Connection* conexao) {
  ini::IniFile ini(ArquivoIntegracaoLoja());
  URL = semBarraFinal(ini.ReadString(kSecao, QStringLiteral("URL"), QString()));
  URLDashboard = semBarraFinal(ini.ReadString(kSecao, QStringLiteral("URL_DASHBOARD"), QString()));
  const QString prefixo = seg::LerSegredo(ini.ReadString(kSecao, QStringLiteral("PREFIXO_TOKEN"), QString()));

  auto q = NovaQuery(conexao);
  if (AbrirSQL(*q, QStringLiteral("SELECT EMP_014, ECOMMERCE_ATIVO, ECOMMERCE_ID1, ECOMMERCE_ID2, ECOMMERCE_ID3,"
                                  " ECOMMERCE_ID4, ECOMMERCE_ID5, ECOMMERCE_ID6, ECOMMERCE_ID7, ECOMMERCE_ID8,"
                                  " ECOMMERCE_ID9, ECOMMERCE_ID10, EMP_004, IFOOD_ATIVO, INTEGRACAO_ATIVO,"
                                  " QUANTIDADENADESCRICAO FROM EMPRESAS WHERE EMP_001 = 1")) &&
      !q->IsEmpty()) {
    Email = q->FieldByName(QStringLiteral("EMP_014")).AsString();
    Ativo = q->FieldByName(QStringLiteral("ECOMMERCE_ATIVO")).AsBoolean();
    CNPJ = q->FieldByName(QStringLiteral("EMP_004")).AsString();
    IfoodAtivo = q->FieldByName(QStringLiteral("IFOOD_ATIVO")).AsBoolean();
    VendasAtivo = q->FieldByName(QStringLiteral("INTEGRACAO_ATIVO")).AsBoolean();
    quantidadeNaDescricao = q->FieldByName(QStringLiteral("QUANTIDADENADESCRICAO")).AsBoolean();
    QString* ids[] = {&_1, &_2, &_3, &_4, &_5, &_6, &_7, &_8, &_9, &_10};
    for (int i = 0; i < 10; ++i) *ids[i] = q->FieldByName(QStringLiteral("ECOMMERCE_ID%1").arg(i + 1)).AsString();
  }
  Token = CalcularToken(prefixo, Email);
}

void TConfigECommerce::GravarAcessoLoja(const QString& url, const QString& urlDashboard, const QString& prefixo) {
  if (prefixo.size() != kTamanhoPrefixoToken)
    throw std::invalid_argument("o prefixo do token da loja virtual tem 10 caracteres");
  const QString guardado = seg::GuardarSegredo(prefixo);
  ini::IniFile ini(ArquivoIntegracaoLoja());
  if (!url.trimmed().isEmpty()) ini.WriteString(kSecao, QStringLiteral("URL"), semBarraFinal(url));
  if (!urlDashboard.trimmed().isEmpty())
    ini.WriteString(kSecao, QStringLiteral("URL_DASHBOARD"), semBarraFinal(urlDashboard));
  ini.WriteString(kSecao, QStringLiteral("PREFIXO_TOKEN"), guardado);
}

void TConfigECommerce::Gravar() {
  Email.clear();
  Token.clear();
  const QString secao = QStringLiteral("CONF");
  ini::IniFile ini(ArquivoConfig());
  ini.WriteString(secao, QStringLiteral("URL"), URL);
  ini.WriteString(secao, QStringLiteral("Email"), Email);
  ini.WriteString(secao, QStringLiteral("Token"), Token);
  ini.WriteBool(secao, QStringLiteral("Ativo"), Ativo);
  ini.WriteString(secao, QStringLiteral("CNPJ"), CNPJ);
  ini.WriteBool(secao, QStringLiteral("IfoodAtivo"), IfoodAtivo);
  ini.WriteBool(secao, QStringLiteral("VendasAtivo"), VendasAtivo);
  ini.WriteBool(secao, QStringLiteral("quantidadeNaDescricao"), quantidadeNaDescricao);
  for (int i = 1; i <= 10; ++i) ini.WriteString(secao, QStringLiteral("_%1").arg(i), IdLoja(i));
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

void TIntegracaoEcommerce::LogSite(const QString& texto) {
  ExibirLog(texto);
  TFuncoesIFood::GravarLog(texto, QLatin1String(kAreaLog));
}

bool TIntegracaoEcommerce::ConfigAceitaAutomaticamenteIntegracao() {
  return LerGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), false);
}

void TIntegracaoEcommerce::Cabecalho() {
  FAPI.Limpar();
  FAPI.ContentType = "application/json";
  FAPI.CustomHeaders = {{"Accept", "application/json"}, {"cache-control", "no-cache"}};
  FAPI.ReadTimeout = kTempoLimiteSegundos * 1000;
  FAPI.Dir_Log = QLatin1String(kAreaLog);
}

QString TIntegracaoEcommerce::Endereco(const char* script, const QList<QPair<QString, QString>>& extras) const {
  QString e = FConfig.URL + QStringLiteral("/_") + QLatin1String(script) + QStringLiteral(".php?email=") +
              CodificarValorConsulta(FConfig.Email) + QStringLiteral("&token=") +
              CodificarValorConsulta(FConfig.Token);
  for (const auto& [nome, valor] : extras)
    e += QLatin1Char('&') + nome + QLatin1Char('=') + CodificarValorConsulta(valor);
  return e;
}

QString TIntegracaoEcommerce::EnderecoBusca(const char* script, const QList<QPair<QString, QString>>& extras) const {
  // The fetches name the installation first: the store keeps one serial per
  // establishment.
  QString e = FConfig.URL + QStringLiteral("/_") + QLatin1String(script) + QStringLiteral(".php?serialHD=") +
              CodificarValorConsulta(TFuncoesIFood::NumeroSerieHD()) + QStringLiteral("&email=") +
              CodificarValorConsulta(FConfig.Email) + QStringLiteral("&token=") + CodificarValorConsulta(FConfig.Token);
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

bool TIntegracaoEcommerce::StatusEmPreparo(qint64 idPedido) { return MudarStatus(idPedido, 2); }
bool TIntegracaoEcommerce::StatusEntrega(qint64 idPedido) { return MudarStatus(idPedido, 3); }
bool TIntegracaoEcommerce::StatusEntregue(qint64 idPedido) { return MudarStatus(idPedido, 4); }
bool TIntegracaoEcommerce::StatusCancelado(qint64 idPedido) { return MudarStatus(idPedido, 5); }

bool TIntegracaoEcommerce::MudarStatus(qint64 idPedido, int situacao) {
  FResponse = -1;
  QString resposta;
  const QString endereco = Endereco(
      "mudancaStatus", {{QStringLiteral("idPedido"), QString::number(idPedido)},
                        {QStringLiteral("situacao"), QString::number(situacao)}});
  if (Consumir("GET", endereco, resposta)) FResponse = LerRespostaInteira(resposta);
  return FResponse == situacao;
}

bool TIntegracaoEcommerce::StatusIntegrado(qint64 idPedido) {
  FResponse = -1;
  QString resposta;
  if (Consumir("POST", Endereco("integracaoPedido", {{QStringLiteral("idPedido"), QString::number(idPedido)},
                                                     {QStringLiteral("integrado"), QStringLiteral("1")}}),
               resposta))
    FResponse = LerRespostaInteira(resposta);
  return FResponse == 1;
}

void TIntegracaoEcommerce::StatusClienteIntegrado(qint64 idPedido) {
  QString resposta;
  Consumir("GET", Endereco("clienteIntegrado", {{QStringLiteral("idPedido"), QString::number(idPedido)},
                                                {QStringLiteral("canal"), QStringLiteral("Site")}}),
           resposta);
}

void TIntegracaoEcommerce::BuscarDespacho() {
  std::vector<qint64> pedidos;
  {
    auto q = NovaQuery();
    q->SQL.setText(TSQL().BuscarDespachoSite());
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      bool ok = false;
      const qint64 id = q->FieldByName(QStringLiteral("PEDIDO_IFOOD")).AsString().trimmed().toLongLong(&ok);
      pedidos.push_back(ok ? id : 0);
    }
  }
  for (const qint64 id : pedidos) StatusEntrega(id);
}

bool TIntegracaoEcommerce::MotoboyAppDespachar(const QString& pJson) {
  FResposta.clear();
  QString corpo = pJson;
  corpo.replace(QStringLiteral("[TOKEN]"), FConfig.Token, Qt::CaseInsensitive);
  corpo.replace(QStringLiteral("[EMAIL]"), FConfig.Email, Qt::CaseInsensitive);
  const QString endereco = FConfig.URLDashboard + QStringLiteral("/dashboard/_capturaRastreamento.php");
  // The text as the caller gave it: its placeholders keep the token out.
  TFuncoesIFood::GravarLog(endereco, QLatin1String(kAreaLog));
  TFuncoesIFood::GravarLog(pJson, QLatin1String(kAreaLog));
  if (FConfig.URLDashboard.isEmpty()) return false;
  Cabecalho();
  FAPI.Method = "POST";
  FAPI.URL = endereco;
  FAPI.Params = QStringList{corpo};
  FResposta = FAPI.Consumir().toUpper();
  TFuncoesIFood::GravarLog(FResposta, QLatin1String(kAreaLog));
  return FResposta.contains(QLatin1String("INSERIDO COM SUCESSO"));
}

// ---------------------------------------------------------------- new orders

void TIntegracaoEcommerce::Integrar() {
  FtemPedido = false;
  FPodeGravar = true;
  FPedidos = TECommercePedidos();
  EnviarPendentes();
  BuscarPedidos();
  for (UECommerce_Pedidos::TItems& pedido : FPedidos.Items) {
    if (pedido.integrado != 0) continue;
    try {
      BuscarCliente(pedido);
      BuscarItensPedido(pedido);
    } catch (const std::exception&) {
      ExibirLog(QStringLiteral("TIntegracaoEcommerce.Integrar: Não foi possivel integerar o pedido ") +
                QString::number(pedido.idPedido));
    }
  }
  if (FPodeGravar) GravarPedidos();
}

void TIntegracaoEcommerce::BuscarPedidos() {
  ExibirLog(QStringLiteral("Buscando pedidos no ECOMMERCE"));
  QString resposta;
  Consumir("GET", EnderecoBusca("pedidosNovos"), resposta);
  if (resposta == QLatin1String(kSemPedidosNovos) || resposta == QLatin1String(kNaoAutorizado)) {
    LogSite(resposta);
    FPodeGravar = false;
    return;
  }
  try {
    FPedidos = TECommercePedidos::FromJsonString(envolverItens(resposta));
  } catch (const ErroRegistroECommerce& e) {
    LogSite(QStringLiteral("TIntegracaoEcommerce.BuscarPedidos : ") + QString::fromUtf8(e.what()));
    FPodeGravar = false;
    return;
  }
  FtemPedido = !FPedidos.Items.isEmpty();
}

void TIntegracaoEcommerce::BuscarCliente(UECommerce_Pedidos::TItems& pedido) {
  QString resposta;
  Consumir("GET",
           EnderecoBusca("dadosCliente", {{QStringLiteral("idCliente"), QString::number(pedido.idCliente)},
                                          {QStringLiteral("idEndereco"), QString::number(pedido.idEndereco)}}),
           resposta);
  if (resposta == QLatin1String(kNaoAutorizado)) {
    LogSite(QStringLiteral("TIntegracaoEcommerce.BuscarCliente: ") + resposta);
    return;
  }
  try {
    pedido.cliente = TECommercePedidosCliente::FromJsonString(resposta);
  } catch (const ErroRegistroECommerce& e) {
    // Without an answer (or an unreadable one) the order goes on without its
    // customer and is left out when the orders are written.
    LogSite(QStringLiteral("TIntegracaoEcommerce.BuscarCliente: ") + QString::fromUtf8(e.what()));
  }
}

void TIntegracaoEcommerce::BuscarItensPedido(UECommerce_Pedidos::TItems& pedido) {
  QString resposta;
  Consumir("GET", EnderecoBusca("detalhesPedido", {{QStringLiteral("idPedido"), QString::number(pedido.idPedido)}}),
           resposta);
  if (resposta == QLatin1String(kNaoAutorizado)) {
    LogSite(QStringLiteral("TIntegracaoEcommerce.BuscarItensPedido: ") + resposta);
    return;
  }
  try {
    // Parsed as it came: the bare false values the store puts among the
    // lines are passed over by the reader, and a false in place of a text or
    // a number reads as empty; no text of a line is touched.
    pedido.items = TECommercePedido::FromJsonString(envolverItens(resposta));
  } catch (const ErroRegistroECommerce& e) {
    LogSite(QStringLiteral("TIntegracaoEcommerce.BuscarItensPedido: ") + QString::fromUtf8(e.what()));
    FPodeGravar = false;
  }
}
