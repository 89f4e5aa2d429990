/*
 * Carries out the SAT commands through a middleware component instead of a library. Each command
 * turns its arguments into text and hands them to Comando, which finds the method and parameter
 * names in a table, fills the middleware's request and returns the answer in the component's code
 * page. Payment messages take another path, through Mensagem, which brackets the middleware call
 * with the SAT component's start and finish of a command. The driver takes over two middleware
 * events while it exists and puts the old handlers back when destroyed, so the middleware has to
 * be assigned to the SAT component before construction.
 */
#include "fiscal/sat/SATMFe.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

#include "fiscal/sat/VFPe.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace vvnSAT {
namespace {

// Returns a usable middleware or throws; one of another type raises the same text as none at all.
// It runs in the constructor's initialiser list, so a failure comes before any event handler is
// replaced.
TVUVeDiviveviri* middlewareDe(TVUVeSAT& sat) {
  auto* mfe = dynamic_cast<TVUVeDiviveviri*>(sat.Diviveviri());
  if (!mfe) throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  return mfe;
}

QString numero(int n) { return QString::number(n); }

}  // namespace

// Each row holds the command name used by this driver, the middleware's method name and the
// parameter names in the order their values must be passed. "AtivarSAT", for example, is sent as
// "AtivarMFe" and starts with subComando, not with the code. Comando checks only the number of
// values, so a wrong order would go out under the wrong names.
const std::vector<TComandoMFe>& TVUVeSATMFe_diviveviri_XML::TabelaComandos() {
  static const std::vector<TComandoMFe> tabela{
      {"AssociarAssinatura", "AssociarAssinatura", {"codigoDeAtivacao", "cnpjValue", "assinaturaCNPJs"}},
      {"AtivarSAT", "AtivarMFe", {"subComando", "codigoDeAtivacao", "CNPJ", "cUF"}},
      {"AtualizarSoftwareSAT", "AtualizarSoftwareMFe", {"codigoDeAtivacao"}},
      {"BloquearSAT", "BloquearMFe", {"codigoDeAtivacao"}},
      {"CancelarUltimaVenda", "CancelarUltimaVenda", {"codigoDeAtivacao", "chave", "dadosCancelamento"}},
      {"ComunicarCertificadoICPBRASIL", "ComunicarCertificadoICPBRASIL", {"codigoDeAtivacao", "certificado"}},
      {"ConfigurarInterfaceDeRede", "ConfigurarInterfaceDeRedeMFE", {"codigoDeAtivacao", "dadosConfiguracao"}},
      {"ConsultarNumeroSessao", "ConsultarNumeroSessao", {"codigoDeAtivacao", "cNumeroDeSessao"}},
      {"ConsultarSAT", "ConsultarMFe", {}},
      {"ConsultarStatusOperacional", "ConsultarStatusOperacionalMFE", {"codigoDeAtivacao"}},
      {"DesbloquearSAT", "DesbloquearMFe", {"codigoDeAtivacao"}},
      {"EnviarDadosVenda", "EnviarDadosVenda", {"codigoDeAtivacao", "dadosVenda", "nrDocumento"}},
      {"ExtrairLogs", "ExtrairLogs", {"codigoDeAtivacao"}},
      {"TesteFimAFim", "TesteFimAFim", {"codigoDeAtivacao", "dadosVenda"}},
      {"TrocarCodigoDeAtivacao", "TrocarCodigoDeAtivacao", {"codigoDeAtivacao", "opcao", "novoCodigo", "confNovoCodigo"}},
  };
  return tabela;
}

TVUVeSATMFe_diviveviri_XML::TVUVeSATMFe_diviveviri_XML(TVUVeSAT& dono)
    : TVUVeSATClass(dono), FSAT(dono), FDiviveviri(middlewareDe(dono)) {
  fpModeloStr = QStringLiteral("MFe_Diviveviri_XML");
  // The previous handlers must be saved before the assignments below replace them. If several
  // drivers share one middleware, they have to be destroyed in reverse order of creation for the
  // first handlers to come back.
  FOldOnGetNumeroSessao = FDiviveviri->OnGetNumeroSessao;
  FOldOnGravarLog = FDiviveviri->OnGravarLog;
  // Both handlers capture this, so they must not stay installed after the driver is gone; the
  // destructor takes them out.
  FDiviveviri->OnGetNumeroSessao = [this](int& numeroSessao) { numeroSessao = FSAT.numeroSessao(); };
  FDiviveviri->OnGravarLog = [this](const QString& linha, bool& tratado) {
    FSAT.DoLog(linha);
    tratado = true;
  };
}

TVUVeSATMFe_diviveviri_XML::~TVUVeSATMFe_diviveviri_XML() {
  // The constructor never leaves this null; if the middleware is gone by now, there is nothing to
  // restore.
  if (!FDiviveviri) return;
  FDiviveviri->OnGetNumeroSessao = FOldOnGetNumeroSessao;
  FDiviveviri->OnGravarLog = FOldOnGravarLog;
}

QString TVUVeSATMFe_diviveviri_XML::EmbrulharXML(const QString& dados, bool dadosRede) {
  static const QRegularExpression quebras(QStringLiteral("\\r\\n|\\r|\\n"));
  static const QRegularExpression brancos(QStringLiteral("[ \\t]+"));
  QString t = dados;
  // The order of the three steps matters. Removing the line breaks leaves only indentation between
  // two tags, the next step shrinks it to one blank, and the last one matches exactly one blank. A
  // break followed by four blanks between tags thus disappears entirely. Inside text, a break is
  // removed without a blank in its place, so words on either side of it are joined.
  t.remove(quebras);
  t.replace(brancos, QStringLiteral(" "));
  t.replace(QLatin1String("> <"), QLatin1String("><"));
  // CDATA makes the enclosed XML plain character data, so its tags are not parsed as part of the
  // surrounding request. The network suffix goes inside the section, before its end mark.
  return QStringLiteral("<![CDATA[") + t + (dadosRede ? QStringLiteral("|||]]>") : QStringLiteral("]]>"));
}

QString TVUVeSATMFe_diviveviri_XML::Texto(const QByteArray& dados) const {
  // The data comes in the component's code page.
  return FSAT.Config.EhUTF8() ? QString::fromUtf8(dados) : txt::FromCp1252(dados);
}

// Latin-1 maps each byte to one character, so this conversion cannot fail and does not depend on
// EhUTF8(), unlike Texto.
QString TVUVeSATMFe_diviveviri_XML::Codigo() const { return QString::fromLatin1(FSAT.codigoDeAtivacao()); }

QByteArray TVUVeSATMFe_diviveviri_XML::Comando(const char* comando, const QStringList& valores) {
  if (!FDiviveviri) throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  const std::vector<TComandoMFe>& tabela = TabelaComandos();
  // The search uses this driver's command name, not the middleware's method name, and is
  // case-sensitive.
  const auto linha = std::find_if(tabela.begin(), tabela.end(),
                                  [comando](const TComandoMFe& c) { return qstrcmp(c.comando, comando) == 0; });
  // A command without its row, or with other values than its row names, is
  // a fault of this driver: nothing half-made goes to the device.
  if (linha == tabela.end() || static_cast<qsizetype>(linha->parametros.size()) != valores.size())
    throw std::logic_error(std::string("comando MF-e sem linha: ") + comando);
  TVUVeDiviveviri& mfe = *FDiviveviri;
  // One middleware object serves all commands, so the previous request is cleared before the new
  // name and parameters go in.
  mfe.Clear();
  mfe.setNomeComponente(QStringLiteral("MF-e"));
  mfe.NomeMetodo = QString::fromLatin1(linha->metodo);
  // Pairs the values with the row's names by position: for "ConsultarNumeroSessao" value 0 goes
  // under codigoDeAtivacao and value 1 under cNumeroDeSessao. The size check above keeps both
  // indexes in range.
  for (qsizetype i = 0; i < valores.size(); ++i)
    mfe.AdicionarParametro(QString::fromLatin1(linha->parametros[static_cast<std::size_t>(i)]), valores.at(i));
  const QString resposta = mfe.Enviar(true);
  // The reverse of Texto: the caller gets the answer in the same code page its arguments came in.
  return FSAT.Config.EhUTF8() ? resposta.toUtf8() : txt::ToCp1252(resposta);
}

QByteArray TVUVeSATMFe_diviveviri_XML::AssociarAssinatura(const QByteArray& CNPJvalue,
                                                          const QByteArray& assinaturaCNPJs) {
  return Comando("AssociarAssinatura", {Codigo(), Texto(CNPJvalue), Texto(assinaturaCNPJs)});
}

QByteArray TVUVeSATMFe_diviveviri_XML::AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF) {
  return Comando("AtivarSAT", {numero(subComando), Codigo(), Texto(CNPJ), numero(cUF)});
}

QByteArray TVUVeSATMFe_diviveviri_XML::AtualizarSoftwareSAT() { return Comando("AtualizarSoftwareSAT", {Codigo()}); }

QByteArray TVUVeSATMFe_diviveviri_XML::BloquearSAT() { return Comando("BloquearSAT", {Codigo()}); }

QByteArray TVUVeSATMFe_diviveviri_XML::CancelarUltimaVenda(const QByteArray& chave,
                                                           const QByteArray& dadosCancelamento) {
  // The key is reduced to its digits, so a key given as "CFe35" would go out as "35". The XML
  // passes through DecodificarTexto rather than Texto before it is wrapped.
  return Comando("CancelarUltimaVenda", {Codigo(), txt::ApenasDigitos(Texto(chave)),
                                         EmbrulharXML(txt::DecodificarTexto(dadosCancelamento))});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ComunicarCertificadoICPBRASIL(const QByteArray& certificado) {
  return Comando("ComunicarCertificadoICPBRASIL", {Codigo(), Texto(certificado)});
}

// The one command that asks EmbrulharXML for the network suffix; the other three users of the
// wrapper leave the flag out.
QByteArray TVUVeSATMFe_diviveviri_XML::ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) {
  return Comando("ConfigurarInterfaceDeRede",
                 {Codigo(), EmbrulharXML(txt::DecodificarTexto(dadosConfiguracao), true)});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ConsultarNumeroSessao(int cNumeroDeSessao) {
  return Comando("ConsultarNumeroSessao", {Codigo(), numero(cNumeroDeSessao)});
}

// The empty list matches a row without parameters, so the size check passes with 0 on both sides.
QByteArray TVUVeSATMFe_diviveviri_XML::ConsultarSAT() { return Comando("ConsultarSAT", {}); }

QByteArray TVUVeSATMFe_diviveviri_XML::ConsultarStatusOperacional() {
  return Comando("ConsultarStatusOperacional", {Codigo()});
}

QByteArray TVUVeSATMFe_diviveviri_XML::DesbloquearSAT() { return Comando("DesbloquearSAT", {Codigo()}); }

// The third value fills nrDocumento with the SAT component's session number, the same source the
// OnGetNumeroSessao handler reads.
QByteArray TVUVeSATMFe_diviveviri_XML::EnviarDadosVenda(const QByteArray& dadosVenda) {
  return Comando("EnviarDadosVenda",
                 {Codigo(), EmbrulharXML(txt::DecodificarTexto(dadosVenda)), numero(FSAT.numeroSessao())});
}

QByteArray TVUVeSATMFe_diviveviri_XML::ExtrairLogs() { return Comando("ExtrairLogs", {Codigo()}); }

QByteArray TVUVeSATMFe_diviveviri_XML::TesteFimAFim(const QByteArray& dadosVenda) {
  return Comando("TesteFimAFim", {Codigo(), EmbrulharXML(txt::DecodificarTexto(dadosVenda))});
}

QByteArray TVUVeSATMFe_diviveviri_XML::TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia,
                                                              int opcao, const QByteArray& novoCodigo) {
  const QString codigo = codigoDeAtivacaoOuEmergencia.isEmpty() ? Codigo() : Texto(codigoDeAtivacaoOuEmergencia);
  const QString novo = Texto(novoCodigo);
  // The new code is given twice because the row names four parameters, the last being
  // confNovoCodigo; with three values Comando would throw.
  return Comando("TrocarCodigoDeAtivacao", {codigo, numero(opcao), novo, novo});
}

// ---------------------------------------------------------- payment validator

template <class Resposta, class Pedido>
std::unique_ptr<Resposta> TVUVeSATMFe_diviveviri_XML::Mensagem(
    const QString& operacao, Pedido& pedido, std::unique_ptr<Resposta> (TVUVeDiviveviri::*envio)(Pedido&)) {
  // Checked before IniciaComando, so a missing middleware does not leave a command started.
  if (!FDiviveviri) throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  FSAT.DoLog(operacao);
  FSAT.IniciaComando();
  std::unique_ptr<Resposta> resposta;
  try {
    resposta = ((*FDiviveviri).*envio)(pedido);
  } catch (...) {
    // The component is left idle; the middleware's failure is the one raised.
    try {
      // Finishes the command with an empty answer. An exception from this step is swallowed, so it
      // cannot replace the middleware's own.
      FSAT.FinalizaComando(QByteArray());
    } catch (...) {
    }
    // The inner handler has ended by now, so this rethrows the middleware's exception.
    throw;
  }
  // A null answer finishes the command with empty bytes and is returned as null, so callers have
  // to test the pointer. This call is outside the try: if it throws, the exception reaches the
  // caller and the answer is destroyed.
  FSAT.FinalizaComando(resposta ? resposta->XML() : QByteArray());
  return resposta;
}

std::unique_ptr<TRespostaPagamento> TVUVeSATMFe_diviveviri_XML::EnviarPagamento(TEnviarPagamento& pagamento) {
  // The member pointer fixes both the request and the answer type of Mensagem, so a new message
  // needs only its log name and its middleware method.
  return Mensagem(QStringLiteral("EnviarPagamento"), pagamento, &TVUVeDiviveviri::EnviarPagamento);
}

std::unique_ptr<TRespostaStatusPagamento> TVUVeSATMFe_diviveviri_XML::EnviarStatusPagamento(TStatusPagamento& status) {
  return Mensagem(QStringLiteral("EnviarStatusPagamento"), status, &TVUVeDiviveviri::EnviarStatusPagamento);
}

std::unique_ptr<TRespostaVerificarStatusValidador> TVUVeSATMFe_diviveviri_XML::VerificarStatusValidador(
    TVerificarStatusValidador& pedido) {
  return Mensagem(QStringLiteral("VerificarStatusValidador"), pedido, &TVUVeDiviveviri::VerificarStatusValidador);
}

// Despite its name, TRespostaFiscal is the request here; the middleware's answer is the
// TRetornoRespostaFiscal.
std::unique_ptr<TRetornoRespostaFiscal> TVUVeSATMFe_diviveviri_XML::RespostaFiscal(TRespostaFiscal& resposta) {
  return Mensagem(QStringLiteral("RespostaFiscal"), resposta, &TVUVeDiviveviri::RespostaFiscal);
}

}  // namespace vvnSAT
