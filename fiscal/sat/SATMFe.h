#pragma once
// The driver of TVUVeSAT for Ceará's MF-e: no library, every device command
// is one call of the middleware's component "MF-e" through the linked
// TVUVeDiviveviri, so the component's cycle, sessions, answers and files work
// as they do with a library.
//
// While the driver lives, the middleware's session numbers are the SAT
// component's and its log lines go to the SAT log; whatever handlers the
// middleware had before are put back when the driver goes (the model changes,
// the component is destroyed). The middleware must outlive the driver.
//
// XML data travels on one line inside a CDATA section: line breaks removed,
// runs of blanks reduced to one, "> <" closed up; the network configuration
// ends in "|||" inside its section. XML data is read as UTF-8 when it is
// valid UTF-8 (the component declares its documents so), else Windows-1252;
// the other texts in the component's code page.
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "fiscal/sat/SATClass.h"
#include "fiscal/sat/VUVeDiviveviri.h"

namespace vvnSAT {

class TVUVeSAT;

// One device command as the middleware takes it: the component's command,
// the middleware's method and the parameter names in sending order (the
// session goes before them).
struct TComandoMFe {
  const char* comando;
  const char* metodo;
  std::vector<const char*> parametros;
};

class TVUVeSATMFe_diviveviri_XML : public TVUVeSATClass {
 public:
  // Raises "Componente VUVeDiviveviri não atribuido a VUVeSAT" when the owner
  // has no middleware of this side linked.
  explicit TVUVeSATMFe_diviveviri_XML(TVUVeSAT& dono);
  ~TVUVeSATMFe_diviveviri_XML() override;

  void LoadDLLFunctions() override {}
  void UnloadDLLFunctions() override {}

  QByteArray AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs) override;
  QByteArray AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF) override;
  QByteArray AtualizarSoftwareSAT() override;
  QByteArray BloquearSAT() override;
  QByteArray CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento) override;
  QByteArray ComunicarCertificadoICPBRASIL(const QByteArray& certificado) override;
  QByteArray ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) override;
  QByteArray ConsultarNumeroSessao(int cNumeroDeSessao) override;
  QByteArray ConsultarSAT() override;
  QByteArray ConsultarStatusOperacional() override;
  QByteArray DesbloquearSAT() override;
  QByteArray EnviarDadosVenda(const QByteArray& dadosVenda) override;
  QByteArray ExtrairLogs() override;
  QByteArray TesteFimAFim(const QByteArray& dadosVenda) override;
  // An empty code sends the owner's activation code.
  QByteArray TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, int opcao,
                                    const QByteArray& novoCodigo) override;
  // ConsultarUltimaSessaoFiscal stays the base's: the MF-e has none.

  // The payment validator's messages, inside the component's busy flag and
  // log; the answer record is the caller's.
  std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& pagamento);
  std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& status);
  std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(TVerificarStatusValidador& pedido);
  std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& resposta);

  TVUVeDiviveviri* Diviveviri() const { return FDiviveviri.data(); }

  // The fifteen commands, in the driver base's order.
  static const std::vector<TComandoMFe>& TabelaComandos();

  // XML data as the middleware takes it (see above).
  static QString EmbrulharXML(const QString& dados, bool dadosRede = false);

 private:
  // One command: its row's method and parameters, the values in the row's
  // order, with the session.
  QByteArray Comando(const char* comando, const QStringList& valores);
  QString Texto(const QByteArray& dados) const;
  QString Codigo() const;
  template <class Resposta, class Pedido>
  std::unique_ptr<Resposta> Mensagem(const QString& operacao, Pedido& pedido,
                                     std::unique_ptr<Resposta> (TVUVeDiviveviri::*envio)(Pedido&));

  TVUVeSAT& FSAT;
  QPointer<TVUVeDiviveviri> FDiviveviri;
  std::function<void(int&)> FOldOnGetNumeroSessao;
  std::function<void(const QString&, bool&)> FOldOnGravarLog;
};

}  // namespace vvnSAT
