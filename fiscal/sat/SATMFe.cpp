#include "fiscal/sat/SATMFe.h"

#include <QRegularExpression>

#include "fiscal/sat/VFPe.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace vvnSAT {
namespace {

TVUVeDiviveviri* middlewareDe(TVUVeSAT& sat) {
  auto* mfe = dynamic_cast<TVUVeDiviveviri*>(sat.Diviveviri());
  if (!mfe) throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  return mfe;
}

QString numero(int n) { return QString::number(n); }

}  // namespace

TVUVeSATMFe_diviveviri_XML::TVUVeSATMFe_diviveviri_XML(TVUVeSAT& dono)
    : TVUVeSATClass(dono), FSAT(dono), FDiviveviri(middlewareDe(dono)) {
  fpModeloStr = QStringLiteral("MFe_Diviveviri_XML");
  FOldOnGetNumeroSessao = FDiviveviri->OnGetNumeroSessao;
  FOldOnGravarLog = FDiviveviri->OnGravarLog;
  FDiviveviri->OnGetNumeroSessao = [this](int& numeroSessao) { numeroSessao = FSAT.numeroSessao(); };
  FDiviveviri->OnGravarLog = [this](const QString& linha, bool& tratado) {
    FSAT.DoLog(linha);
    tratado = true;
  };
}

TVUVeSATMFe_diviveviri_XML::~TVUVeSATMFe_diviveviri_XML() {
  if (!FDiviveviri) return;
  FDiviveviri->OnGetNumeroSessao = FOldOnGetNumeroSessao;
  FDiviveviri->OnGravarLog = FOldOnGravarLog;
}

QString TVUVeSATMFe_diviveviri_XML::EmbrulharXML(const QString& dados, bool dadosRede) {
  static const QRegularExpression quebras(QStringLiteral("\\r\\n|\\r|\\n"));
  static const QRegularExpression brancos(QStringLiteral("[ \\t]+"));
  QString t = dados;
  t.remove(quebras);
  t.replace(brancos, QStringLiteral(" "));
  t.replace(QLatin1String("> <"), QLatin1String("><"));
  return QStringLiteral("<![CDATA[") + t + (dadosRede ? QStringLiteral("|||]]>") : QStringLiteral("]]>"));
}

QString TVUVeSATMFe_diviveviri_XML::Texto(const QByteArray& dados) const {
  // The data comes in the component's code page.
  return FSAT.Config.EhUTF8() ? QString::fromUtf8(dados) : txt::FromCp1252(dados);
}

QString TVUVeSATMFe_diviveviri_XML::Codigo() const { return QString::fromLatin1(FSAT.codigoDeAtivacao()); }

QByteArray TVUVeSATMFe_diviveviri_XML::Comando(const char* metodo, std::initializer_list<Parametro> parametros) {
  if (!FDiviveviri) throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  TVUVeDiviveviri& mfe = *FDiviveviri;
  mfe.Clear();
  mfe.setNomeComponente(QStringLiteral("MF-e"));
  mfe.NomeMetodo = QString::fromLatin1(metodo);
  for (const Parametro& p : parametros) mfe.AdicionarParametro(QString::fromLatin1(p.nome), p.valor);
  const QString resposta = mfe.Enviar(true);
  return FSAT.Config.EhUTF8() ? resposta.toUtf8() : txt::ToCp1252(resposta);
}

QByteArray TVUVeSATMFe_diviveviri_XML::AssociarAssinatura(const QByteArray& CNPJvalue,
                                                          const QByteArray& assinaturaCNPJs) {
  return Comando("AssociarAssinatura", {{"codigoDeAtivacao", Codigo()},
                                        {"cnpjValue", Texto(CNPJvalue)},
                                        {"assinaturaCNPJs", Texto(assinaturaCNPJs)}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF) {
  return Comando("AtivarMFe", {{"subComando", numero(subComando)},
                               {"codigoDeAtivacao", Codigo()},
                               {"CNPJ", Texto(CNPJ)},
                               {"cUF", numero(cUF)}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::AtualizarSoftwareSAT() {
  return Comando("AtualizarSoftwareMFe", {{"codigoDeAtivacao", Codigo()}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::BloquearSAT() {
  return Comando("BloquearMFe", {{"codigoDeAtivacao", Codigo()}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::CancelarUltimaVenda(const QByteArray& chave,
                                                           const QByteArray& dadosCancelamento) {
  return Comando("CancelarUltimaVenda", {{"codigoDeAtivacao", Codigo()},
                                         {"chave", txt::ApenasDigitos(Texto(chave))},
                                         {"dadosCancelamento", EmbrulharXML(txt::DecodificarTexto(dadosCancelamento))}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ComunicarCertificadoICPBRASIL(const QByteArray& certificado) {
  return Comando("ComunicarCertificadoICPBRASIL",
                 {{"codigoDeAtivacao", Codigo()}, {"certificado", Texto(certificado)}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) {
  return Comando("ConfigurarInterfaceDeRedeMFE",
                 {{"codigoDeAtivacao", Codigo()}, {"dadosConfiguracao", EmbrulharXML(txt::DecodificarTexto(dadosConfiguracao), true)}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ConsultarNumeroSessao(int cNumeroDeSessao) {
  return Comando("ConsultarNumeroSessao",
                 {{"codigoDeAtivacao", Codigo()}, {"cNumeroDeSessao", numero(cNumeroDeSessao)}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ConsultarSAT() { return Comando("ConsultarMFe", {}); }

QByteArray TVUVeSATMFe_diviveviri_XML::ConsultarStatusOperacional() {
  return Comando("ConsultarStatusOperacionalMFE", {{"codigoDeAtivacao", Codigo()}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::DesbloquearSAT() {
  return Comando("DesbloquearMFe", {{"codigoDeAtivacao", Codigo()}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::EnviarDadosVenda(const QByteArray& dadosVenda) {
  return Comando("EnviarDadosVenda", {{"codigoDeAtivacao", Codigo()},
                                      {"dadosVenda", EmbrulharXML(txt::DecodificarTexto(dadosVenda))},
                                      {"nrDocumento", numero(FSAT.numeroSessao())}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ExtrairLogs() {
  return Comando("ExtrairLogs", {{"codigoDeAtivacao", Codigo()}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::TesteFimAFim(const QByteArray& dadosVenda) {
  return Comando("TesteFimAFim", {{"codigoDeAtivacao", Codigo()}, {"dadosVenda", EmbrulharXML(txt::DecodificarTexto(dadosVenda))}});
}

QByteArray TVUVeSATMFe_diviveviri_XML::TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia,
                                                              int opcao, const QByteArray& novoCodigo) {
  const QString codigo = codigoDeAtivacaoOuEmergencia.isEmpty() ? Codigo() : Texto(codigoDeAtivacaoOuEmergencia);
  const QString novo = Texto(novoCodigo);
  return Comando("TrocarCodigoDeAtivacao", {{"codigoDeAtivacao", codigo},
                                            {"opcao", numero(opcao)},
                                            {"novoCodigo", novo},
                                            {"confNovoCodigo", novo}});
}

// ---------------------------------------------------------- payment validator

template <class Resposta, class Pedido>
std::unique_ptr<Resposta> TVUVeSATMFe_diviveviri_XML::Mensagem(
    const QString& operacao, Pedido& pedido, std::unique_ptr<Resposta> (TVUVeDiviveviri::*envio)(Pedido&)) {
  if (!FDiviveviri) throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  FSAT.DoLog(operacao);
  FSAT.IniciaComando();
  std::unique_ptr<Resposta> resposta;
  try {
    resposta = ((*FDiviveviri).*envio)(pedido);
  } catch (...) {
    // The component is left idle; the middleware's failure is the one raised.
    try {
      FSAT.FinalizaComando(QByteArray());
    } catch (...) {
    }
    throw;
  }
  FSAT.FinalizaComando(resposta ? resposta->XML() : QByteArray());
  return resposta;
}

std::unique_ptr<TRespostaPagamento> TVUVeSATMFe_diviveviri_XML::EnviarPagamento(TEnviarPagamento& pagamento) {
  return Mensagem(QStringLiteral("EnviarPagamento"), pagamento, &TVUVeDiviveviri::EnviarPagamento);
}

std::unique_ptr<TRespostaStatusPagamento> TVUVeSATMFe_diviveviri_XML::EnviarStatusPagamento(TStatusPagamento& status) {
  return Mensagem(QStringLiteral("EnviarStatusPagamento"), status, &TVUVeDiviveviri::EnviarStatusPagamento);
}

std::unique_ptr<TRespostaVerificarStatusValidador> TVUVeSATMFe_diviveviri_XML::VerificarStatusValidador(
    TVerificarStatusValidador& pedido) {
  return Mensagem(QStringLiteral("VerificarStatusValidador"), pedido, &TVUVeDiviveviri::VerificarStatusValidador);
}

std::unique_ptr<TRetornoRespostaFiscal> TVUVeSATMFe_diviveviri_XML::RespostaFiscal(TRespostaFiscal& resposta) {
  return Mensagem(QStringLiteral("RespostaFiscal"), resposta, &TVUVeDiviveviri::RespostaFiscal);
}

}  // namespace vvnSAT
