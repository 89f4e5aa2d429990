/*
 * Builds request documents, hands them to the middleware as files and turns its answer files into
 * results. Enviar draws a session number, renders the method and its parameters, and passes the
 * text to EnviaComando, which writes the request, polls for an answer with the same session number
 * and extracts the result. Payment validator messages take the same file path through
 * EnviarMensagem, but bring their own document and get the whole answer back. Clear, component,
 * method and parameters have to be set before Enviar; the last answer and its error stay readable
 * until the next command clears them.
 */
#include "fiscal/sat/VUVeDiviveviri.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "fiscal/sat/Rede.h"
#include "fiscal/sat/SessaoSAT.h"
#include "fiscal/sat/VFPe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

namespace vvnSAT {
namespace {

// Lower bound of the wait for an answer: a Timeout of 10 still waits 25 seconds, while 30 stays
// 30.
constexpr int kTempoMinimoSegundos = 25;
constexpr int kIntervaloReescritaSegundos = 5;
constexpr int kPausaEntreBuscasMs = 100;
constexpr int kPausaAposListarMs = 50;
constexpr int kPausaReleituraMs = 500;
// Reads after the first one, so a file gets up to six tries with five pauses of 500 ms. One
// unfinished file can therefore hold a scan of the output folder for about 2.5 seconds.
constexpr int kReleituras = 5;

// In the patterns used here minutes are "nn", because "mm" is the month.
QString agoraFormatado(const char* formato) { return txt::FormatDateTime(QLatin1String(formato), app::agora()); }

// Text written for the middleware: its 8-bit code page, no byte-order mark,
// no line break at the end, replacing the file. False when it cannot be written.
bool gravarAnsi(const QString& caminho, const QString& texto) {
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = txt::ToCp1252(texto);
  // A short write counts as a failure, so a truncated request is not renamed and offered to the
  // middleware.
  const bool ok = f.write(bytes) == bytes.size();
  // QFile buffers what it writes, so a full disk may show up only when closing flushes the buffer.
  // The error is therefore read after close, not before.
  f.close();
  return ok && f.error() == QFileDevice::NoError;
}

// True when the document's first element is closed at its end. The
// middleware writes its answer in place: on Windows a file still being
// written cannot be opened, here it can, so an answer is taken only once it
// is whole (otherwise a half-written answer whose identifier is already
// there would be taken and deleted).
bool documentoCompleto(const QString& texto) {
  // Trimmed first, since a line break after the closing tag would otherwise defeat the test at the
  // end of the text.
  const QString t = texto.trimmed();
  qsizetype p = 0;
  for (;;) {  // past the declaration, comments and processing instructions
    p = t.indexOf(QLatin1Char('<'), p);
    if (p < 0 || p + 1 >= t.size()) return false;
    const QChar c = t[p + 1];
    if (c != QLatin1Char('?') && c != QLatin1Char('!')) break;
    p = t.indexOf(QLatin1Char('>'), p);
    if (p < 0) return false;
  }
  // The name runs up to a space, a slash or the end of the tag, so attributes of the root do not
  // become part of it.
  qsizetype fim = p + 1;
  while (fim < t.size() && !t[fim].isSpace() && t[fim] != QLatin1Char('>') && t[fim] != QLatin1Char('/')) ++fim;
  const QString nome = t.mid(p + 1, fim - p - 1);
  if (nome.isEmpty()) return false;
  // Only the root's own closing tag counts. A text cut right after an inner element also ends in a
  // closing tag, but with another name, and is still reported as incomplete.
  if (t.endsWith(QStringLiteral("</") + nome + QLatin1Char('>'))) return true;
  // A root written as one empty element.
  const qsizetype fecha = t.indexOf(QLatin1Char('>'), fim);
  return fecha == t.size() - 1 && t[fecha - 1] == QLatin1Char('/');
}

// One character of mask per character of the value, at least four.
QString asteriscos(qsizetype n) { return QString(qMax<qsizetype>(n, 4), QLatin1Char('*')); }

// The secrets of a network configuration as it travels inside a parameter:
// in a CDATA section or as it is (tags), or escaped (entities).
QString mascararRede(const QString& valor) {
  // Group 1 is the escaped opening tag, group 3 the value and group 4 the closing tag, which must
  // repeat the name caught in group 2. The replacement puts groups 1 and 4 back, so the masked
  // text keeps its structure.
  static const QRegularExpression escapado(
      QStringLiteral("(&lt;(codigo|senha|proxy_senha)(?:\\s(?:(?!&gt;).)*)?&gt;)((?:(?!&lt;).)+)(&lt;/\\2\\s*&gt;)"),
      QRegularExpression::CaseInsensitiveOption);
  // The plain tag form is masked first, then the escaped form on that result; a value may arrive
  // in either.
  QString r = vvnRede::MascararSegredosRede(valor);
  r.replace(escapado, QStringLiteral("\\1***\\4"));
  return r;
}

}  // namespace

// Walks the matches from left to right, copying everything between two secret values as it stands
// and replacing only the values. Text without a parameter name comes back unchanged, without
// running the expression.
QString MascararSegredosDiviveviri(const QString& texto) {
  // The value is matched lazily and across line breaks, so it ends at the first closing tag and
  // does not swallow the parameters after it.
  static const QRegularExpression parametro(
      QStringLiteral("(<Nome>\\s*(codigoDeAtivacao|novoCodigo|confNovoCodigo|chaveAcessoValidador|dadosConfiguracao)\\s*</Nome>\\s*<Valor>)"
                     "(.*?)(</Valor>)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  if (!texto.contains(QLatin1String("<Nome>"), Qt::CaseInsensitive)) return texto;
  QString r;
  qsizetype ultimo = 0;
  for (auto it = parametro.globalMatch(texto); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    r += QStringView(texto).mid(ultimo, m.capturedStart(3) - ultimo);
    const QString valor = m.captured(3);
    // A network configuration keeps its readable parts and loses only its secrets. Any other
    // listed value is masked whole: six characters give six asterisks, two give four.
    const bool rede = m.captured(2).compare(QLatin1String("dadosConfiguracao"), Qt::CaseInsensitive) == 0;
    r += rede ? mascararRede(valor) : asteriscos(valor.size());
    ultimo = m.capturedEnd(3);
  }
  r += QStringView(texto).mid(ultimo);
  return r;
}

// ------------------------------------------------------------------- answer

void TDiviveviriResposta::Clear() {
  Identificador = 0;
  Codigo.clear();
  Valor.clear();
}

// Does not reset the fields, so EnviaComando relies on its own Clear beforehand; without it an
// answer lacking an element would show the code or value of the previous one.
void TDiviveviriResposta::LerResposta(const QString& XML) {
  FLeitor.Arquivo = XML;
  if (FLeitor.rExtrai(1, QStringLiteral("Diviveviri")).isEmpty()) return;
  if (!FLeitor.rExtrai(2, QStringLiteral("Identificador")).isEmpty())
    Identificador = FLeitor.rCampo(dfe::tcInt, QStringLiteral("valor")).AsInteger();
  if (!FLeitor.rExtrai(2, QStringLiteral("DiviveviriResposta")).isEmpty()) {
    Codigo = FLeitor.rCampo(dfe::tcStr, QStringLiteral("Codigo")).AsString();
    Valor = FLeitor.rCampo(dfe::tcStr, QStringLiteral("Valor")).AsString();
  }
}

// ------------------------------------------------------------ file exchange

TComandoDiviveviri::TComandoDiviveviri(TVUVeDiviveviri& dono)
    : FDono(dono),
      FPastaInput(ComBarraFinal(app::resolve(kPastaInputDiviveviri))),
      FPastaOutput(ComBarraFinal(app::resolve(kPastaOutputDiviveviri))) {}

// File names are appended directly to the folder, so the separator has to be there. Either kind is
// accepted as already present: "C:/in" becomes "C:/in/", and "C:\in\" stays as it is.
QString TComandoDiviveviri::ComBarraFinal(const QString& pasta) {
  const QString p = pasta.trimmed();
  if (p.isEmpty() || p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))) return p;
  return p + QLatin1Char('/');
}

// Drops the results of the last command but keeps the folders, the timeout and the backup setting.
void TComandoDiviveviri::Clear() {
  FErro.clear();
  FResposta.clear();
  FErroTimeout = false;
  FDiviveviriResposta.Clear();
}

// Logs through the owner before throwing, so the failure is recorded even when the caller swallows
// the exception.
void TComandoDiviveviri::Falhar(const QString& mensagem) {
  FDono.DoLog(QStringLiteral("EComandoDiviveviriException: ") + mensagem);
  throw EComandoDiviveviriException(mensagem);
}

// Writes the whole text under a temporary name and renames it last, which is the moment the
// request becomes visible to the middleware. Returns the final path, which EnviaComando watches
// and deletes.
QString TComandoDiviveviri::GravarRequisicao(const QString& base, const QString& Comando) {
  const QString temporario = base + QStringLiteral(".tmp");
  FDono.DoLog(QStringLiteral("Criando arquivo: ") + temporario);
  // A missing input folder is not created: the middleware owns it.
  if (!gravarAnsi(temporario, Comando) || !QFile::exists(temporario))
    Falhar(QStringLiteral("Erro ao criar o arquivo: ") + temporario);
  CopiarParaBackup(temporario, Comando);
  const QString definitivo = base + QStringLiteral(".xml");
  FDono.DoLog(QStringLiteral("Renomeando arquivo: ") + temporario + QStringLiteral(" para: ") + definitivo);
  // QFile::rename does not replace an existing file, so a leftover request with the same name ends
  // in an exception rather than being overwritten.
  if (!QFile::rename(temporario, definitivo))
    Falhar(QStringLiteral("Erro ao renomear o arquivo: ") + temporario + QStringLiteral(" para: ") + definitivo);
  return definitivo;
}

QString TComandoDiviveviri::EnviaComando(int numeroSessao, const QString& Nome, const QString& Comando,
                                         int TimeOutComando) {
  // Earlier results go first, so that after a failure Erro and Resposta do not show those of
  // another command.
  Clear();
  // Nome "Consultar" with session 123 gives consultar-123, written as .tmp and then renamed to
  // .xml.
  const QString base = FPastaInput + Nome.toLower() + QLatin1Char('-') + QString::number(numeroSessao);
  QString requisicao = GravarRequisicao(base, Comando);

  const QDateTime inicio = app::agora();
  QDateTime proximaReescrita = inicio.addSecs(kIntervaloReescritaSegundos);
  // A TimeOutComando of 40 waits 40 seconds, 0 falls back to Timeout, and results up to 25 are
  // raised to 25.
  int permitido = TimeOutComando >= 1 ? TimeOutComando : Timeout;
  if (permitido <= kTempoMinimoSegundos) permitido = kTempoMinimoSegundos;
  const QDateTime prazo = inicio.addSecs(permitido);

  QString resposta = AguardaArqResposta(numeroSessao);
  QDateTime agora = app::agora();
  while (resposta.isEmpty() && prazo > agora) {
    app::esperar(kPausaEntreBuscasMs);
    // The answer is found by the session number in its content, not by file name, so it is
    // recognised whichever copy of the request was answered.
    resposta = AguardaArqResposta(numeroSessao);
    agora = app::agora();
    if (agora > proximaReescrita) {
      // Counted from now rather than from the previous due time, so a slow scan does not cause
      // several rewrites in a row.
      proximaReescrita = agora.addSecs(kIntervaloReescritaSegundos);
      // Not taken in time: the middleware may have missed it, so it gets a
      // fresh file under a new name.
      if (QFile::exists(requisicao)) {
        FDono.DoLog(QStringLiteral("Apagando arquivo não processado: ") + requisicao);
        // The old copy is removed before the new one is written, so both do not lie in the input
        // folder together. The time is added to the original base, so names do not grow with each
        // rewrite: consultar-123-101530.
        QFile::remove(requisicao);
        requisicao = GravarRequisicao(base + QLatin1Char('-') + txt::FormatDateTime(QStringLiteral("hhnnss"), agora),
                                      Comando);
      }
    }
  }
  // Cleans up whether or not an answer came, and before the timeout is raised, so a request the
  // caller was told had failed is not left to be picked up later.
  if (QFile::exists(requisicao)) {
    FDono.DoLog(QStringLiteral("Apagando arquivo: ") + requisicao);
    QFile::remove(requisicao);
  }
  if (resposta.isEmpty()) {
    // Set before Falhar, which does not return; the caller can then tell a timeout from the other
    // file errors.
    FErroTimeout = true;
    Falhar(QStringLiteral("Sem Resposta do Diviveviri"));
  }

  CopiarParaBackup(Nome + QStringLiteral("-resposta-") + QString::number(numeroSessao) + QStringLiteral(".xml"),
                   resposta);
  FDono.DoLog(QStringLiteral("RespostaDiviveviri: ") + resposta);
  // The whole answer is kept before the result is extracted, because EnviarMensagem returns this
  // text and not the extracted part.
  FResposta = resposta;
  FDiviveviriResposta.LerResposta(resposta);
  // With this code the answer is returned whole and Erro stays empty, since ExtrairRetorno is what
  // fills it.
  if (FDiviveviriResposta.Codigo == QLatin1String("EE")) return resposta;
  return ExtrairRetorno(resposta);
}

QString TComandoDiviveviri::AguardaArqResposta(int numeroSessao) {
  FDono.DoLog(agoraFormatado("dd/mm/yyyy hh:nn:ss") + QStringLiteral(" - AguardaArqResposta, sessao: ") +
              QString::number(numeroSessao));
  // Unsorted: in the order the folder gives them; "*.xml" in any letter case.
  const QFileInfoList arquivos =
      QDir(FPastaOutput).entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
  app::esperar(kPausaAposListarMs);
  for (const QFileInfo& info : arquivos) {
    const QString caminho = info.absoluteFilePath();
    QString texto;
    for (int tentativa = 0; tentativa <= kReleituras; ++tentativa) {
      if (tentativa > 0) app::esperar(kPausaReleituraMs);
      QFile f(caminho);
      if (!f.exists()) break;  // another process took it
      if (f.open(QIODevice::ReadOnly)) {
        // By its byte-order mark, else UTF-8 when it is valid UTF-8, else the
        // 8-bit code page: a middleware that writes UTF-8 is read right too.
        texto = txt::DecodificarTexto(f.readAll());
        if (documentoCompleto(texto)) break;
      }
      // Discards an unfinished text, so that after the last try the file is passed over and left
      // in the folder for the next scan.
      texto.clear();
    }
    if (texto.isEmpty()) continue;
    FLeitor.Arquivo = texto;
    if (FLeitor.rExtrai(1, QStringLiteral("Identificador")).isEmpty()) continue;
    if (FLeitor.rCampo(dfe::tcInt, QStringLiteral("Valor")).AsInteger() != numeroSessao) continue;
    // Reached only for the file whose session matches, which is consumed here; files of other
    // sessions stay for whoever waits for them.
    QFile::remove(caminho);
    return texto.trimmed();
  }
  return QString();
}

QString TComandoDiviveviri::ExtrairRetorno(const QString& resposta) {
  FLeitor.Arquivo = resposta;
  QString resultado;
  if (!FLeitor.rExtrai(1, QStringLiteral("retorno")).isEmpty())
    resultado = FLeitor.rCampo(dfe::tcStr, QStringLiteral("retorno")).AsString();
  else if (!FLeitor.rExtrai(1, QStringLiteral("Resposta")).isEmpty())
    resultado = FLeitor.rCampo(dfe::tcStr, QStringLiteral("Resposta")).AsString();
  FErro = FLeitor.rExtrai(1, QStringLiteral("Erro"));
  // The whole answer stands in only when there is neither a result nor an error. With an error the
  // result stays empty, and Enviar then raises the Erro text.
  if (resultado.isEmpty() && FErro.isEmpty()) resultado = resposta;
  return resultado;
}

// Keeps a masked copy in a folder per day. The name may be a full path with any extension: the
// folder part is dropped and the extension becomes .xml.
void TComandoDiviveviri::CopiarParaBackup(const QString& nome, const QString& texto) {
  if (PastaBackup.isEmpty()) return;
  const QString pasta = ComBarraFinal(PastaBackup) + agoraFormatado("yyyymmdd") + QLatin1Char('/');
  QString arquivo = QFileInfo(nome).fileName();
  const qsizetype ponto = arquivo.lastIndexOf(QLatin1Char('.'));
  if (ponto >= 0) arquivo.truncate(ponto);
  // A copy that cannot be written stops no exchange.
  if (!QDir().mkpath(pasta)) return;
  gravarAnsi(pasta + arquivo + QStringLiteral(".xml"), MascararSegredosDiviveviri(texto));
}

// --------------------------------------------------------------- component

TVUVeDiviveviri::TVUVeDiviveviri(QObject* owner) : dfe::TVUVeDiviveviri(owner), FComando(*this) { Clear(); }

TVUVeDiviveviri::~TVUVeDiviveviri() = default;

void TVUVeDiviveviri::setPastaInput(const QString& v) {
  if (v != FComando.PastaInput()) FComando.setPastaInput(v);
}

void TVUVeDiviveviri::setPastaOutput(const QString& v) {
  if (v != FComando.PastaOutput()) FComando.setPastaOutput(v);
}

// Resets the prepared request and session number. Folders, timeout, log settings and the last
// answer are not touched.
void TVUVeDiviveviri::Clear() {
  FNumeroSessao = 0;
  NomeMetodo.clear();
  setNomeComponente(QString());
  Parametros.clear();
}

// For the homologation environment an "H" goes in front: "ConsultarSAT" becomes "HConsultarSAT".
void TVUVeDiviveviri::SetNomeMetodo(const QString& nomeMetodo, bool homologacao) {
  NomeMetodo = homologacao ? QLatin1Char('H') + nomeMetodo : nomeMetodo;
}

void TVUVeDiviveviri::AdicionarParametro(const QString& nome, const QString& valor) {
  for (qsizetype i = 0; i < Parametros.size(); ++i) {
    const QString& linha = Parametros.at(i);
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    // Names are compared without regard to case, on the part before the first equals sign. A match
    // is replaced in place, so the sending order is kept.
    if (QStringView(linha).left(igual < 0 ? linha.size() : igual).compare(nome, Qt::CaseInsensitive) != 0) continue;
    if (valor.isEmpty()) Parametros.removeAt(i);
    else Parametros[i] = nome + QLatin1Char('=') + valor;
    return;
  }
  if (!valor.isEmpty()) Parametros.append(nome + QLatin1Char('=') + valor);
}

// The callback receives the stored number by reference and may change it; the drawn number is kept
// aside to restore it when the result is not positive.
int TVUVeDiviveviri::GerarNumeroSessao() {
  const int sorteado = SortearNumeroSessao(FonteSessao);
  FNumeroSessao = sorteado;
  if (OnGetNumeroSessao) OnGetNumeroSessao(FNumeroSessao);
  if (FNumeroSessao <= 0) FNumeroSessao = sorteado;
  return FNumeroSessao;
}

// FMetodo and FParametro write into the same FGerador, so the order of calls is the order of the
// document: restart, open the method, write the parameters, close it.
QString TVUVeDiviveviri::MontarRequisicao(int numeroSessao) {
  FGerador.Reiniciar();
  FMetodo.GerarMetodo(numeroSessao, NomeComponente(), NomeMetodo);
  for (const QString& linha : std::as_const(Parametros)) {
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    const QString nome = igual < 0 ? linha : linha.left(igual);
    // Split at the first equals sign only, so a value may contain others: "chave=ab==" gives the
    // value "ab==".
    const QString valor = igual < 0 ? QString() : linha.mid(igual + 1);
    // A CDATA section goes as it is; anything else as escaped text.
    FParametro.GerarParametro(nome, valor, dfe::tcStr, !valor.contains(QLatin1String("<![CDATA[")));
  }
  FMetodo.FinalizarMetodo();
  return FGerador.ArquivoFormatoXML;
}

void TVUVeDiviveviri::Falhar(const QString& mensagem) {
  DoLog(QStringLiteral("EDiviveviriException: ") + mensagem);
  throw EDiviveviriException(mensagem);
}

QString TVUVeDiviveviri::Enviar(bool adicionarNumeroSessao) {
  // Emptied before anything can fail, so Respostas does not show the parts of an earlier answer
  // after an exception.
  FRespostas.clear();
  FComando.Clear();
  GerarNumeroSessao();
  const QString sessao = QString::number(FNumeroSessao);
  // Put at the front directly, since AdicionarParametro would append it at the end.
  if (adicionarNumeroSessao) Parametros.prepend(QStringLiteral("numeroSessao=") + sessao);
  const QString requisicao = MontarRequisicao(FNumeroSessao);
  if (NomeMetodo.isEmpty()) Falhar(QStringLiteral("NomeMetodo não definido"));

  const QString nome = NomeMetodo + QLatin1Char('-') + agoraFormatado("yyyymmddhhnnss");
  DoLog(QStringLiteral("Sessão: ") + sessao + QStringLiteral(", Dados: ") + requisicao);
  QString resultado = FComando.EnviaComando(FNumeroSessao, nome, requisicao, 0);
  DoLog(QStringLiteral("Sessão: ") + sessao + QStringLiteral(", Resposta: ") + resultado);
  if (resultado.isEmpty())
    Falhar(ErroResposta().isEmpty() ? QStringLiteral("Sem resposta do Diviveviri") : ErroResposta());
  // Removes a leading backslash and quotation mark, two characters, so they do not end up in the
  // first part of the split.
  if (resultado.startsWith(QLatin1String("\\\""))) resultado.remove(0, 2);
  FRespostas = resultado.split(QLatin1Char('|'));
  return resultado;
}

// Replaces the prepared request with its own. The session asked about travels as a parameter,
// while Enviar draws a new session for the query itself; passing false avoids a second
// numeroSessao parameter.
QString TVUVeDiviveviri::ConsultarNumeroSessaoDiviveviri(int ANumeroSessao) {
  DoLog(QStringLiteral("ConsultarNumeroSessaoDiviveviri( ") + QString::number(ANumeroSessao) + QStringLiteral(" )"));
  Clear();
  setNomeComponente(QStringLiteral("ConsultaNumeroSessao"));
  NomeMetodo = QStringLiteral("numeroSessao");
  AdicionarParametro(QStringLiteral("numeroSessao"), QString::number(ANumeroSessao));
  return Enviar(false);
}

QString TVUVeDiviveviri::EnviarMensagem(const QString& operacao,
                                        const std::function<QString(int numeroSessao)>& montarRequisicao) {
  // Drawn before the document is built, because the callback has to write this number into it for
  // the answer to be matched.
  GerarNumeroSessao();
  const QString requisicao = montarRequisicao(FNumeroSessao);
  DoLog(operacao + QStringLiteral("( ") + requisicao + QStringLiteral(" )"));
  FComando.EnviaComando(FNumeroSessao, operacao, requisicao, 0);
  return FComando.Resposta();
}

namespace {
// One payment-validator message: the request numbered with the session,
// its answer read into a new record.
template <class Resposta, class Pedido>
std::unique_ptr<Resposta> MensagemVFPe(TVUVeDiviveviri& mfe, const QString& operacao, Pedido& pedido) {
  auto resposta = std::make_unique<Resposta>();
  const QString texto = mfe.EnviarMensagem(operacao, [&pedido](int numeroSessao) {
    // Changes the caller's object: after the call it still holds the session number it was sent
    // with.
    pedido.Identificador = numeroSessao;
    return txt::FromCp1252(pedido.AsXMLString());
  });
  // The record takes bytes in the 8-bit code page, the reverse of the conversion made on the
  // request. An exception from the exchange leaves before this point, so no half-filled record is
  // returned.
  resposta->setXML(txt::ToCp1252(texto));
  return resposta;
}
}  // namespace

std::unique_ptr<TRespostaPagamento> TVUVeDiviveviri::EnviarPagamento(TEnviarPagamento& pagamento) {
  return MensagemVFPe<TRespostaPagamento>(*this, QStringLiteral("EnviarPagamento"), pagamento);
}

std::unique_ptr<TRespostaStatusPagamento> TVUVeDiviveviri::EnviarStatusPagamento(TStatusPagamento& status) {
  return MensagemVFPe<TRespostaStatusPagamento>(*this, QStringLiteral("EnviarStatusPagamento"), status);
}

std::unique_ptr<TRespostaVerificarStatusValidador> TVUVeDiviveviri::VerificarStatusValidador(
    TVerificarStatusValidador& pedido) {
  return MensagemVFPe<TRespostaVerificarStatusValidador>(*this, QStringLiteral("VerificarStatusValidador"), pedido);
}

std::unique_ptr<TRetornoRespostaFiscal> TVUVeDiviveviri::RespostaFiscal(TRespostaFiscal& resposta) {
  return MensagemVFPe<TRetornoRespostaFiscal>(*this, QStringLiteral("RespostaFiscal"), resposta);
}

void TVUVeDiviveviri::DoLog(const QString& AString) {
  // Masked before the callback runs, so the owner's handler and the file receive the same masked
  // line.
  const QString linha = MascararSegredosDiviveviri(AString);
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.isEmpty()) return;
  QFile f(ArqLOG);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;  // a log that cannot be written stops nothing
  f.write(txt::ToCp1252(agoraFormatado("dd/mm/yy hh:nn:ss:zzz") + QStringLiteral(" - ") + linha +
                        QStringLiteral("\r\n")));
}

}  // namespace vvnSAT
