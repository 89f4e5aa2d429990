/*
 * Each pass over the input folder parses the new .xml requests, records them and, as the scenario
 * says, removes and answers them. Passes come from the replaced wait or from the object's own
 * thread, and both go through Processar under one mutex, which also guards the records that the
 * getters copy out. The public settings are read during a pass without a lock of their own, so set
 * them before Iniciar.
 */
#include "MiddlewareDiviveviriTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QXmlStreamReader>
#include <chrono>

#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/text/Cp1252.h"

namespace kvtest {
namespace {

qint64 agoraMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Reads a request; `completa` only when every element closed well.
RequisicaoDiviveviri lerRequisicao(const QString& nome, const QByteArray& bytes) {
  RequisicaoDiviveviri r;
  r.arquivo = nome;
  r.bytes = bytes;
  QXmlStreamReader x(txt::FromCp1252(bytes));
  // The names of the elements open at this point; the last one is the parent of the next start
  // tag.
  QStringList caminho;
  QString nomeParametro;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      const QString tag = x.name().toString();
      const QString pai = caminho.isEmpty() ? QString() : caminho.last();
      caminho << tag;
      if (tag == QLatin1String("Componente")) r.componente = x.attributes().value(QLatin1String("Nome")).toString();
      else if (tag == QLatin1String("Metodo")) r.metodo = x.attributes().value(QLatin1String("Nome")).toString();
      else if (tag == QLatin1String("Valor") && pai == QLatin1String("Identificador")) {
        r.identificador = x.readElementText().toInt();
        // readElementText has consumed the end tag, so the loop gets no end element for it and the
        // name must be popped here. Otherwise later parents would be wrong and completa would stay
        // false.
        caminho.removeLast();
      } else if (pai == QLatin1String("Parametro") && tag == QLatin1String("Nome")) {
        nomeParametro = x.readElementText();
        caminho.removeLast();
      } else if (pai == QLatin1String("Parametro") && tag == QLatin1String("Valor")) {
        r.parametros.append({nomeParametro, x.readElementText()});
        caminho.removeLast();
      }
    } else if (x.isEndElement() && !caminho.isEmpty()) {
      caminho.removeLast();
    }
  }
  // A file cut short leaves the reader in error; the fields read before the cut are kept.
  r.completa = !x.hasError() && caminho.isEmpty();
  return r;
}

}  // namespace

QString RequisicaoDiviveviri::Parametro(const QString& nome) const {
  for (const auto& p : parametros)
    if (p.first == nome) return p.second;
  return QString();
}

QStringList RequisicaoDiviveviri::NomesParametros() const {
  QStringList nomes;
  for (const auto& p : parametros) nomes << p.first;
  return nomes;
}

MiddlewareDiviveviriTeste::MiddlewareDiviveviriTeste(const QString& pastaInput, const QString& pastaOutput)
    : pastaInput_(pastaInput), pastaOutput_(pastaOutput) {}

MiddlewareDiviveviriTeste::~MiddlewareDiviveviriTeste() {
  // The thread uses this object's members, so it is joined before anything is torn down.
  Parar();
  // The hooks capture this object and must go before it does. Without InstalarNaEspera the clock
  // and wait in force are left alone.
  if (instalado_) {
    app::setClock({});
    app::resetEspera();
  }
}

QString MiddlewareDiviveviriTeste::MontarResposta(int sessao, const QString& codigo, const QString& valor,
                                                  const std::optional<QString>& retorno, const QString& extra) {
  // The texts are inserted as they come, without XML escaping, so callers can pass markup but must
  // escape a literal & or < themselves.
  QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?><Diviveviri><Identificador><Valor>") +
              QString::number(sessao) + QStringLiteral("</Valor></Identificador><DiviveviriResposta><Codigo>") +
              codigo + QStringLiteral("</Codigo><Valor>") + valor + QStringLiteral("</Valor></DiviveviriResposta>");
  // An empty string still writes an empty retorno element, as the Erro scenario needs; only
  // nullopt leaves Resposta out.
  if (retorno) t += QStringLiteral("<Resposta><retorno>") + *retorno + QStringLiteral("</retorno></Resposta>");
  return t + extra + QStringLiteral("</Diviveviri>");
}

void MiddlewareDiviveviriTeste::gravar(const QString& nome, const QByteArray& bytes) {
  QFile f(QDir(pastaOutput_).filePath(nome));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  respostas_ << nome;
}

void MiddlewareDiviveviriTeste::responder(const RequisicaoDiviveviri& r) {
  const int s = r.identificador;
  const QString nome = QStringLiteral("resposta-%1.xml").arg(s);
  const QString ret = retorno ? retorno(r) : QString::number(s) + QStringLiteral("|08000|Resposta com Sucesso.|||");
  QString texto;
  // The callback replaces only the text: OutraSessao and EmEscrita still decide below how the
  // files are written.
  if (resposta) texto = resposta(r);
  else if (cenario == Cenario::EE)
    texto = MontarResposta(s, QStringLiteral("EE"), QStringLiteral("Erro no processamento"), ret);
  else if (cenario == Cenario::Erro)
    texto = MontarResposta(s, QStringLiteral("AP"), QStringLiteral("Arquivo processado"), QString(),
                           QStringLiteral("<Erro><Codigo>1004</Codigo><Valor>Método inválido</Valor></Erro>"));
  else
    texto = MontarResposta(s, QStringLiteral("AP"), QStringLiteral("Arquivo processado"), ret);
  QByteArray bytes = codificacao == Codificacao::Cp1252 ? txt::ToCp1252(texto) : texto.toUtf8();
  if (codificacao == Codificacao::Utf8ComBom) bytes.prepend("\xEF\xBB\xBF");

  // For session 7 this writes outra-8.xml before resposta-7.xml, and in Cp1252 whatever
  // codificacao says.
  if (cenario == Cenario::OutraSessao) {
    gravar(QStringLiteral("outra-%1.xml").arg(s + 1),
           txt::ToCp1252(MontarResposta(s + 1, QStringLiteral("AP"), QStringLiteral("Arquivo processado"),
                                        QString::number(s + 1) + QStringLiteral("|08000|De outro caixa.|||"))));
  }
  if (cenario == Cenario::EmEscrita) {
    // Half of a 401-byte answer is its first 200 bytes. The whole is kept, because the finishing
    // pass rewrites the file from the start.
    gravar(nome, bytes.left(bytes.size() / 2));
    pendente_ = QDir(pastaOutput_).filePath(nome);
    pendenteBytes_ = bytes;
    pendenteDesde_ = agoraMs();
    return;
  }
  gravar(nome, bytes);
}

void MiddlewareDiviveviriTeste::Processar(int esperaMs) {
  // The retorno and resposta callbacks run with this lock held; being recursive, it lets them call
  // getters such as Requisicoes.
  std::lock_guard<std::recursive_mutex> trava(mutex_);
  // The half-written answer is finished while the reader pauses to retry
  // (or a moment later on its own thread).
  if (!pendente_.isEmpty() && (esperaMs >= 500 || (esperaMs < 0 && agoraMs() - pendenteDesde_ > 300))) {
    // A wait of 200 ms leaves the half file as it is, one of 500 completes it. This comes before
    // the input scan, so a half answer written in this pass stays half until a later one. It
    // bypasses gravar, so the name is listed once in respostas_.
    QFile f(pendente_);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(pendenteBytes_);
    pendente_.clear();
  }
  const QDir pasta(pastaInput_);
  for (const QString& t : pasta.entryList({QStringLiteral("*.tmp")}, QDir::Files))
    if (!temporarios_.contains(t)) temporarios_ << t;
  for (const QString& nome : pasta.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
    // Requests are known by file name: one left in the folder is not read twice, and a rewritten
    // request counts only under a new name.
    if (vistos_.contains(nome)) continue;
    QFile f(pasta.filePath(nome));
    // Not yet marked as seen, so the next pass tries it again.
    if (!f.open(QIODevice::ReadOnly)) continue;
    const RequisicaoDiviveviri r = lerRequisicao(nome, f.readAll());
    // Windows does not remove a file that is still open.
    f.close();
    vistos_ << nome;
    requisicoes_ << r;
    if (cenario == Cenario::Nunca) continue;
    if (cenario == Cenario::AposReescrita) {
      int daSessao = 0;
      // The current request is already in the list, so the first file of a session counts 1 and
      // stays, and the second counts 2 and is answered.
      for (const auto& anterior : std::as_const(requisicoes_)) daSessao += anterior.identificador == r.identificador;
      if (daSessao < 2) continue;  // the first file of the session is left where it is
    }
    // Removed before answering, so a reader that sees the answer finds the request already taken.
    QFile::remove(pasta.filePath(nome));
    responder(r);
  }
}

void MiddlewareDiviveviriTeste::InstalarNaEspera(const QDateTime& inicio) {
  {
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    // Set before the hooks are installed, since they read it.
    agora_ = inicio;
    instalado_ = true;
  }
  app::setClock([this] {
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    return agora_;
  });
  app::setEspera([this](int ms) {
    {
      std::lock_guard<std::recursive_mutex> trava(mutex_);
      // The clock moves before the pass: a 500 ms wait begun at 10:00:00.000 runs its pass at
      // 10:00:00.500, without sleeping.
      agora_ = agora_.addMSecs(ms);
      esperas_ << ms;
    }
    Processar(ms);
  });
}

QDateTime MiddlewareDiviveviriTeste::Agora() const {
  std::lock_guard<std::recursive_mutex> trava(mutex_);
  return agora_;
}

QList<int> MiddlewareDiviveviriTeste::Esperas() const {
  std::lock_guard<std::recursive_mutex> trava(mutex_);
  return esperas_;
}

qint64 MiddlewareDiviveviriTeste::MilissegundosEsperados() const {
  qint64 total = 0;
  for (int ms : Esperas()) total += ms;
  return total;
}

void MiddlewareDiviveviriTeste::Iniciar() {
  // Clearing the flag allows a new start after Parar. A running thread must be stopped first,
  // because assigning over a joinable std::thread ends the program.
  parar_ = false;
  thread_ = std::thread([this] {
    while (!parar_) {
      Processar(-1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

void MiddlewareDiviveviriTeste::Parar() {
  parar_ = true;
  // Waits for the pass in progress; does nothing when the thread never started or was already
  // joined.
  if (thread_.joinable()) thread_.join();
}

QList<RequisicaoDiviveviri> MiddlewareDiviveviriTeste::Requisicoes() const {
  std::lock_guard<std::recursive_mutex> trava(mutex_);
  return requisicoes_;
}

QStringList MiddlewareDiviveviriTeste::TemporariosVistos() const {
  std::lock_guard<std::recursive_mutex> trava(mutex_);
  return temporarios_;
}

QStringList MiddlewareDiviveviriTeste::RespostasEscritas() const {
  std::lock_guard<std::recursive_mutex> trava(mutex_);
  return respostas_;
}

}  // namespace kvtest
