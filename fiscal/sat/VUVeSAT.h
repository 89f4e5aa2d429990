#pragma once
// TVUVeSAT: the component through which the program talks to a CF-e-SAT
// device (the manufacturer's library). It owns the CF-e being issued, the
// settings, the driver chosen by Modelo and the parsed answer of the last
// command, and runs each device command through one cycle: refused when not
// initialised or busy, a session number drawn, the driver called, the answer
// read in the settings' code page and parsed.
//
//   vvnSAT::TVUVeSAT sat;
//   sat.setModelo(vvnSAT::satDinamico_stdcall);
//   sat.setNomeDLL("/opt/sat/libsat.so");
//   sat.OnGetcodigoDeAtivacao = [](QByteArray& c) { c = "12345678"; };
//   sat.Inicializar();                       // loads the library (raises EVUVeSATErro)
//   sat.ConsultarSAT();                      // sat.Resposta.mensagemRetorno
//
// Errors are EVUVeSATErro. One component belongs to one thread.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Diviveviri.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/DocumentosSAT.h"
#include "fiscal/sat/SATClass.h"
#include "platform/mail/VUVeMail.h"

class QIODevice;

namespace vvnCFe {
class TCFeCanc;
}

namespace vvnSAT {

class TVUVeSATExtratoClass;

class TVUVeSAT : public TSATDono {
 public:
  TVUVeSAT();
  ~TVUVeSAT() override;
  TVUVeSAT(const TVUVeSAT&) = delete;
  TVUVeSAT& operator=(const TVUVeSAT&) = delete;

  vvnCFe::TCFe CFe;
  // The cancellation document being sent or last received, as the receipt
  // prints it (the document of Cancelamento, null without one).
  vvnCFe::TCFeCanc* CFeCanc = nullptr;
  // The component's own cancellation document (null when the program
  // registered none, DocumentosSAT.h).
  TDocumentoCancelamentoSAT* Cancelamento() const { return cancelamento_.get(); }
  // The device's network settings (null when the program registered none).
  TDocumentoRedeSAT* Rede() const { return rede_.get(); }
  TVUVeSATConfig Config{this};
  TVUVeSATConfigArquivos ConfigArquivos{this};
  TVUVeSATResposta Resposta;
  TVUVeSATStatus Status;
  QString RespostaComando;  // the last answer, read in Config.PaginaDeCodigo
  // The schema validation of the sale data (ValidarDadosVenda).
  dfe::TDFeSSL SSL;

  // Documents read by the last LerLoteCFe.
  vvnCFe::TLoteCFeCollection LoteCFe;
  std::vector<std::unique_ptr<TDocumentoCancelamentoSAT>> LoteCFeCanc;

  // Each answers one 8-bit text: the activation code sent with the commands,
  // the software house's signature of new CF-e.
  std::function<void(QByteArray& chave)> OnGetcodigoDeAtivacao;
  std::function<void(QByteArray& chave)> OnGetsignAC;
  // May replace each drawn session number (0 .. 999998).
  std::function<void(int& numeroSessao)> OnGetNumeroSessao;
  // May change each computed document folder (ConfigArquivos.CalcPath).
  std::function<void(QString& pasta, const QString& cnpj, const QDateTime& data)> OnCalcPath;
  // Whenever the busy flag changes.
  std::function<void()> OnAguardandoRespostaChange;
  // Every log line; setting tratado keeps it out of ArqLOG.
  std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
  // The tax authority's code and message of an answer that carries one.
  std::function<void(int cod, const QString& mensagem)> OnMensagemSEFAZ;
  // Answer a command instead of the device (an answer left empty goes to the device).
  std::function<void(const QString& dados, QString& retorno)> OnEnviarDadosVenda, OnCancelarUltimaVenda,
      OnConsultarNumeroSessao;
  std::function<void(QString& retorno)> OnConsultaStatusOperacional, OnExtrairLogs, OnConsultarSAT,
      OnConsultarUltimaSessaoFiscal;

  // The generator of the session numbers (tests fix it).
  dfe::FonteAleatoria FonteSessao = dfe::FonteAleatoriaPadrao();
  // The documents' model name: folders of per-model separation, the cancellation key.
  QString PrefixoCFe = QStringLiteral("CFe");
  // Log file; empty: lines go only to OnGravarLog.
  QString ArqLOG;
  // Values no log line may show (the activation code, the software house's
  // signature, which the sale data carries): each becomes "***".
  QStringList SegredosLog;
  // Session recovery: an answer of another session makes the component ask
  // the device for the one it sent, up to this many times per command.
  bool ValidarNumeroSessaoResposta = false;
  int NumeroTentativasValidarSessao = 1;

  // ----- the library and the driver
  QString NomeDLL() const override { return nomeDLL_; }
  // Trimmed; a value naming no file (empty, or ending with a folder
  // separator) gets "SAT.DLL" appended.
  void setNomeDLL(const QString& nome);
  TVUVeSATModelo Modelo() const { return modelo_; }
  // Refused while initialised ("Não é possível mudar o Modelo com o SAT
  // Inicializado"); the MF-e middleware needs its component linked first
  // ("Componente VUVeDiviveviri não atribuido a VUVeSAT").
  void setModelo(TVUVeSATModelo modelo);
  QString ModeloStr() const { return driver_->ModeloStr(); }
  // The driver Modelo chose (the MF-e one offers the payment messages).
  TVUVeSATClass* SAT() const { return driver_.get(); }

  // ----- links (not owned; each is cleared when the other side goes)
  // The receipt printer (SATExtrato.h), linked both ways: the previous
  // receipt is unlinked, the new one's VUVeSAT() becomes this component.
  TVUVeSATExtratoClass* Extrato() const { return extrato_; }
  void setExtrato(TVUVeSATExtratoClass* AValue);
  mail::TVUVeMail* MAIL() const { return mail_.data(); }
  void setMAIL(mail::TVUVeMail* m) { mail_ = m; }
  dfe::TVUVeDiviveviri* Diviveviri() const { return diviveviri_.data(); }
  void setDiviveviri(dfe::TVUVeDiviveviri* d) { diviveviri_ = d; }

  // ----- life cycle
  // Loads the library ("Modelo de SAT não definido" for satNenhum). A layout
  // version of 0 or less is asked of the device (VerificarVersaoSAT).
  void Inicializar();
  void DesInicializar();
  bool Inicializado() const { return inicializado_; }
  void setInicializado(bool v) { v ? Inicializar() : DesInicializar(); }

  // Clears the CF-e (the component's when none is given) and fills its head
  // from Config and the signature.
  void InicializaCFe(vvnCFe::TCFe* ACFe = nullptr);
  // The component's CF-e in the INI form (vvnCFe::GerarIniCFe); CFe is not changed.
  QString GerarCFeIni() const;

  // ----- device commands (each returns the answer text)
  QString AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs);
  QString AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF);
  QString AtualizarSoftwareSAT();
  QString BloquearSAT();
  QString DesbloquearSAT();
  QString ComunicarCertificadoICPBRASIL(const QByteArray& certificado);
  // Data given is first read into Rede; empty data is Rede's XML. The
  // network document's passwords and Wi-Fi key are masked in the log.
  QString ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao);
  QString ConsultarSAT();
  // On 10000 fills Status (27 or 28 fields) and Rede's LAN.
  QString ConsultarStatusOperacional();
  // The device's log (field 5 of a 15000 answer, Base64) into the stream
  // (truncated first), the list or the file (an empty file name raises).
  QString ExtrairLogs(QIODevice* AStream);
  QString ExtrairLogs(QStringList& ALista);
  QString ExtrairLogs(const QString& NomeArquivo);
  // Neither code ever reaches the log.
  QString TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, int opcao,
                                 const QByteArray& novoCodigo);
  // The device's layout version (field 19 of the status answer); raises when
  // the status fails, the version does not read, or it is below the one asked.
  double VerificarVersaoSAT(double versaoLayout);
  // The sale data against the schema file Config.ArqSchema; no device command.
  bool ValidarDadosVenda(const QByteArray& dadosVenda, QString& msgErro);

  // ----- document commands
  // The CF-e's application XML, sent.
  QString EnviarDadosVenda();
  // On 6000 the signed CF-e is read into CFe (before its file is saved).
  QString EnviarDadosVenda(const QByteArray& dadosVenda);
  // The cancellation of CFe (CFe2CFeCanc), sent.
  QString CancelarUltimaVenda();
  // On 7000 the cancellation is read into the cancellation document.
  QString CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento);
  // The answer of an earlier session: a lost sale or cancellation is read and
  // saved as if it had just been answered.
  QString ConsultarNumeroSessao(int cNumeroDeSessao);
  // Never checked against the session sent.
  QString ConsultarUltimaSessaoFiscal();
  QString TesteFimAFim(const QByteArray& dadosVenda);
  void CFe2CFeCanc();

  // The file of a document: the folder of CalcPath (made when missing) + the
  // name (the received file's when empty) + sufixo + extensao. The CF-e id a
  // name is made of must be 44 digits, else EVUVeSATErro.
  QString CalcCFeNomeArq(const QString& Pasta, const QString& NomeArquivo = QString(),
                         const QString& Sufixo = QString(), const QString& Extensao = QStringLiteral(".xml"));
  QString CalcCFeCancNomeArq(const QString& Pasta, const QString& NomeArquivo = QString(),
                             const QString& Sufixo = QString(), const QString& Extensao = QStringLiteral(".xml"));
  // The cancellation id: the document's ID, else the digits of its chCanc.
  QString IdCancelamento() const;

  // Reads a batch file (<LoteCFe> or <LoteCFeCanc>) into LoteCFe /
  // LoteCFeCanc; false when it holds neither. AGravarXml saves each document
  // as a received file.
  bool LerLoteCFe(const QString& AFileName, bool AGravarXml = false);

  // Through the linked receipt, with the component's documents.
  void ImprimirExtrato();
  void ImprimirExtratoResumido();
  void ImprimirExtratoCancelamento();

  // Through the linked mail ("Componente VUVeMail não associado").
  void EnviarEmail(const QString& sPara, const QString& sAssunto, const QString& NomeArq,
                   const QStringList* sMensagem = nullptr, const QStringList* sCC = nullptr,
                   const QStringList* Anexos = nullptr, QIODevice* StreamCFe = nullptr);
  // The CF-e's XML attached as "AD" + its id + ".xml".
  void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                   const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr);

  // ----- what the driver reads
  QByteArray codigoDeAtivacao() override;
  QByteArray signAC();
  int numeroSessao() const override { return numeroSessao_; }
  QString CNPJEmitente() const override { return Config.emit_CNPJ; }
  QString NomeModeloCFe() const override { return PrefixoCFe; }
  void CalcularPasta(QString& pasta, const QString& cnpj, const QDateTime& data) override {
    if (OnCalcPath) OnCalcPath(pasta, cnpj, data);
  }
  void DefinirXmlSignLib(dfe::TSSLXmlSignLib lib) override { SSL.setSSLXmlSignLib(lib); }
  bool AguardandoResposta() const { return aguardando_; }

  // ----- the cycle's steps (also for the MF-e driver)
  void IniciaComando();
  QString FinalizaComando(const QByteArray& AResult);
  // One line to OnGravarLog, else to ArqLOG; activation codes and network
  // passwords are masked first.
  void DoLog(const QString& AString);
  int GerarnumeroSessao();

 private:
  // One command: IniciaComando, the hook or the driver, FinalizaComando
  // always; the answer text.
  QString ciclo(const QString& log, const std::function<void(QString&)>& gancho,
                const std::function<QByteArray()>& driver, const std::function<void()>& noCiclo = {});
  void setAguardando(bool v);
  QByteArray codificar(const QString& texto) const;
  QString decodificar(const QByteArray& bytes) const;
  void DecodificaRetorno6000();
  void DecodificaRetorno7000();
  void preencherStatus();
  TDocumentoCancelamentoSAT& exigirCancelamento();
  void gravarTexto(const QString& rotulo, const QString& arquivo, const QByteArray& texto);
  QString nomeEnvio(const QString& sufixo);

  friend class TVUVeSATExtratoClass;
  std::unique_ptr<TVUVeSATClass> driver_;
  std::unique_ptr<TDocumentoCancelamentoSAT> cancelamento_;
  std::unique_ptr<TDocumentoRedeSAT> rede_;
  TVUVeSATExtratoClass* extrato_ = nullptr;
  QPointer<mail::TVUVeMail> mail_;
  QPointer<dfe::TVUVeDiviveviri> diviveviri_;
  TVUVeSATModelo modelo_ = satNenhum;
  QString nomeDLL_;
  QString comandoLog_;
  bool inicializado_ = false;
  bool aguardando_ = false;
  int numeroSessao_ = 0;
  int errosSessaoCount_ = 0;
  int sessaoAVerificar_ = 0;
};

}  // namespace vvnSAT
