#pragma once
// The exchange with Ceará's MF-e middleware: a separate program reached only
// through two folders. A request is written into the input folder (first as
// ".tmp", then renamed to ".xml", so the middleware never reads half a file)
// and its answer is awaited in the output folder, matched by the session
// number in its Identificador; answers of other sessions are left alone.
//
//   vvnSAT::TVUVeDiviveviri mfe;
//   mfe.setPastaInput(...); mfe.setPastaOutput(...);    // default: program folder's Diviveviri/Input, /Output
//   mfe.Clear();
//   mfe.setNomeComponente("MF-e");
//   mfe.NomeMetodo = "ConsultarSAT";
//   mfe.AdicionarParametro("codigoDeAtivacao", codigo);
//   QString r = mfe.Enviar(true);                         // mfe.Respostas(): r split at '|'
//
// Waiting polls the output folder on app::esperar and app::agora, for at
// least 25 seconds. Failures raise EDiviveviriException (the request) or
// EComandoDiviveviriException (the files), each logged first.
//
// The log and the backup copies never carry the activation codes, the new
// codes or the passwords and key of a network configuration; the request
// file itself carries them, since the middleware needs them.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Diviveviri.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/sat/VFPeW.h"

namespace vvnSAT {

// The middleware's folders when nothing else is set, below the program folder.
inline const QString kPastaInputDiviveviri = QStringLiteral("Diviveviri\\Input");
inline const QString kPastaOutputDiviveviri = QStringLiteral("Diviveviri\\Output");

class EDiviveviriException : public std::runtime_error {
 public:
  explicit EDiviveviriException(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

class EComandoDiviveviriException : public std::runtime_error {
 public:
  explicit EComandoDiviveviriException(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// Identifier, code and value of a middleware answer.
class TDiviveviriResposta {
 public:
  int Identificador = 0;
  QString Codigo;
  QString Valor;

  void Clear();
  // Reads the fields of the first Diviveviri element; an absent element
  // leaves its fields as they were (the fields are not cleared first).
  void LerResposta(const QString& XML);

 private:
  dfe::TLeitor FLeitor;
};

class TVUVeDiviveviri;
class TEnviarPagamento;
class TRespostaPagamento;
class TStatusPagamento;
class TRespostaStatusPagamento;
class TVerificarStatusValidador;
class TRespostaVerificarStatusValidador;
class TRespostaFiscal;
class TRetornoRespostaFiscal;

// The file exchange of one request.
class TComandoDiviveviri {
 public:
  explicit TComandoDiviveviri(TVUVeDiviveviri& dono);

  const QString& PastaInput() const { return FPastaInput; }
  void setPastaInput(const QString& v) { FPastaInput = ComBarraFinal(v); }
  const QString& PastaOutput() const { return FPastaOutput; }
  void setPastaOutput(const QString& v) { FPastaOutput = ComBarraFinal(v); }
  QString PastaBackup;  // copies of requests and answers in dated folders; empty: none
  int Timeout = 30;     // seconds; 25 or less waits 25

  const QString& Erro() const { return FErro; }  // the last answer's whole Erro element
  bool ErroTimeout() const { return FErroTimeout; }
  const QString& Resposta() const { return FResposta; }  // the last answer, trimmed
  const TDiviveviriResposta& DiviveviriResposta() const { return FDiviveviriResposta; }

  void Clear();
  // Writes the request, waits for its answer and returns the answer's result
  // ("retorno", else "Resposta", else the whole answer; the whole answer when
  // its code is "EE"). TimeOutComando 0 takes Timeout.
  QString EnviaComando(int numeroSessao, const QString& Nome, const QString& Comando, int TimeOutComando);

  // The trimmed folder with a separator at its end (empty stays empty).
  static QString ComBarraFinal(const QString& pasta);

 private:
  QString GravarRequisicao(const QString& base, const QString& Comando);
  QString AguardaArqResposta(int numeroSessao);
  QString ExtrairRetorno(const QString& resposta);
  void CopiarParaBackup(const QString& nome, const QString& texto);
  [[noreturn]] void Falhar(const QString& mensagem);

  TVUVeDiviveviri& FDono;
  dfe::TLeitor FLeitor;
  QString FPastaInput;
  QString FPastaOutput;
  QString FErro;
  bool FErroTimeout = false;
  QString FResposta;
  TDiviveviriResposta FDiviveviriResposta;
};

class TVUVeDiviveviri : public dfe::TVUVeDiviveviri {
 public:
  explicit TVUVeDiviveviri(QObject* owner = nullptr);
  ~TVUVeDiviveviri() override;

  TComandoDiviveviri& ComandoDiviveviri() { return FComando; }
  const TComandoDiviveviri& ComandoDiviveviri() const { return FComando; }

  QString NomeMetodo;
  // One line per parameter in sending order: name, '=', value.
  QStringList Parametros;
  int NumeroSessao() const { return FNumeroSessao; }
  // Lets the owner give the session number (0 or negative keeps the drawn one).
  std::function<void(int& numeroSessao)> OnGetNumeroSessao;
  // Where session numbers are drawn from (0 to 999998; a draw of 0 gives the
  // session 999999, so no session is ever 0).
  dfe::FonteAleatoria FonteSessao = dfe::FonteAleatoriaPadrao();
  QString ArqLOG;  // empty: lines only go to OnGravarLog
  // Every log line; setting tratado keeps it out of ArqLOG.
  std::function<void(const QString& linha, bool& tratado)> OnGravarLog;

  QString PastaInput() const { return FComando.PastaInput(); }
  void setPastaInput(const QString& v);
  QString PastaOutput() const { return FComando.PastaOutput(); }
  void setPastaOutput(const QString& v);
  QString PastaBackup() const { return FComando.PastaBackup; }
  void setPastaBackup(const QString& v) { FComando.PastaBackup = v; }
  int Timeout() const { return FComando.Timeout; }
  void setTimeout(int segundos) { FComando.Timeout = segundos; }
  bool ErroTimeout() const { return FComando.ErroTimeout(); }
  QString ErroResposta() const { return FComando.Erro(); }
  QString UltimaResposta() const { return FComando.Resposta(); }

  // The middleware interface of the fiscal components.
  void Clear() override;
  void SetNomeMetodo(const QString& nomeMetodo, bool homologacao) override;
  // Sets a parameter by name: replaces its line or appends one; an empty
  // value removes the line, so it is not sent at all.
  void AdicionarParametro(const QString& nome, const QString& valor) override;
  // With adicionarNumeroSessao, "numeroSessao" goes first among the
  // parameters (Clear first: a second call adds a second one).
  QString Enviar(bool adicionarNumeroSessao) override;
  QStringList Respostas() const override { return FRespostas; }

  int GerarNumeroSessao();
  // Asks the middleware about an earlier session.
  QString ConsultarNumeroSessaoDiviveviri(int ANumeroSessao);
  // A message with its own request document (the payment validator's): a new
  // session, the request built for it, sent under the operation's name; the
  // whole answer text is returned.
  QString EnviarMensagem(const QString& operacao, const std::function<QString(int numeroSessao)>& montarRequisicao);

  // The payment validator's messages (VFPe.h): the request's Identificador
  // becomes the new session, its document goes under the operation's name,
  // and the whole answer is read into a new answer record, the caller's.
  // The prepared request (method, component, parameters) is left alone.
  std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& pagamento);
  std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& status);
  std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(TVerificarStatusValidador& pedido);
  std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& resposta);

  void DoLog(const QString& AString);

  // The request document of the prepared request for that session.
  QString MontarRequisicao(int numeroSessao);
  // What the last request broke of its field rules (it was sent all the same).
  const QStringList& Alertas() const { return FGerador.ListaDeAlertas; }

 private:
  [[noreturn]] void Falhar(const QString& mensagem);

  dfe::TGerador FGerador;
  TComandoDiviveviri FComando;
  int FNumeroSessao = 0;
  TParametro FParametro{FGerador};
  TMetodo FMetodo{FGerador};
  QStringList FRespostas;
};

// The text with the values of the secret parameters (activation codes, new
// codes, the payment validator's access key) and the passwords and key inside
// a network configuration replaced by asterisks: what the log and the backup
// copies get of a request.
QString MascararSegredosDiviveviri(const QString& texto);

}  // namespace vvnSAT
