#pragma once
// A stand-in for Ceará's MF-e middleware: it reads each request document
// from the input folder (identifier, component, method, parameters) and
// answers into the output folder as the scenario says.
//
// In unit tests it acts inside the replaced wait: InstalarNaEspera fixes the
// clock, and every app::esperar moves it forward and gives the middleware one
// pass, so a 25-second time-out takes no real time. Iniciar runs it on its
// own thread over real folders with the real clock instead.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kvtest {

struct RequisicaoDiviveviri {
  QString arquivo;   // file name in the input folder
  QByteArray bytes;  // the file exactly as written
  bool completa = false;  // a whole, well-formed request document
  int identificador = 0;
  QString componente;
  QString metodo;
  QList<QPair<QString, QString>> parametros;  // name and value as read

  // The value of the first parameter of that name (empty when none).
  QString Parametro(const QString& nome) const;
  QStringList NomesParametros() const;
};

class MiddlewareDiviveviriTeste {
 public:
  enum class Cenario {
    Imediato,       // takes the request and answers at once
    AposReescrita,  // leaves the first file of a session; answers the rewritten one
    Nunca,          // never takes a request nor answers
    EE,             // answers with the code "EE" (and a retorno the caller must not get)
    Erro,           // answers with an empty retorno and an Erro element
    OutraSessao,    // writes another session's answer first, then the right one
    EmEscrita,      // writes half of the answer; the rest when the reader pauses to retry
  };

  MiddlewareDiviveviriTeste(const QString& pastaInput, const QString& pastaOutput);
  ~MiddlewareDiviveviriTeste();
  MiddlewareDiviveviriTeste(const MiddlewareDiviveviriTeste&) = delete;
  MiddlewareDiviveviriTeste& operator=(const MiddlewareDiviveviriTeste&) = delete;

  Cenario cenario = Cenario::Imediato;
  // How the answer files are encoded.
  enum class Codificacao { Cp1252, Utf8, Utf8ComBom };
  Codificacao codificacao = Codificacao::Cp1252;
  // The result text of a request, put in the answer's retorno; by default
  // "session|08000|Resposta com Sucesso.|||".
  std::function<QString(const RequisicaoDiviveviri&)> retorno;
  // The whole answer document in place of the scenario's (reading tests).
  std::function<QString(const RequisicaoDiviveviri&)> resposta;

  // One pass over the input folder. esperaMs: the wait it runs inside (-1 on
  // its own thread).
  void Processar(int esperaMs = 0);

  // Fixes the clock at inicio; every wait moves it forward by the time asked
  // for and runs one pass. The destructor restores the clock and the wait.
  void InstalarNaEspera(const QDateTime& inicio);
  QDateTime Agora() const;
  QList<int> Esperas() const;
  qint64 MilissegundosEsperados() const;

  void Iniciar();
  void Parar();

  QList<RequisicaoDiviveviri> Requisicoes() const;
  // The ".tmp" names seen in the input folder during a pass.
  QStringList TemporariosVistos() const;
  // The answer files written, in order.
  QStringList RespostasEscritas() const;

  // An answer document as the middleware writes it: identifier, code and
  // value, then the result in Resposta/retorno (none without one), then
  // `extra` (an Erro element ...).
  static QString MontarResposta(int sessao, const QString& codigo, const QString& valor,
                                const std::optional<QString>& retorno, const QString& extra = QString());

 private:
  void responder(const RequisicaoDiviveviri& r);
  void gravar(const QString& nome, const QByteArray& bytes);

  QString pastaInput_, pastaOutput_;
  mutable std::recursive_mutex mutex_;
  QList<RequisicaoDiviveviri> requisicoes_;
  QStringList vistos_;  // request files already read
  QStringList temporarios_;
  QStringList respostas_;
  QString pendente_;  // a half-written answer: its path
  QByteArray pendenteBytes_;
  qint64 pendenteDesde_ = 0;
  QDateTime agora_;
  QList<int> esperas_;
  bool instalado_ = false;
  std::thread thread_;
  std::atomic<bool> parar_{false};
};

}  // namespace kvtest
