/*
 * Gives the payment validator's records their behaviour: requests turn themselves into documents,
 * and answers fill themselves from the text they are given. A request builds a temporary writer on
 * itself and returns the generated text as Windows-1252 bytes. An answer stores its bytes first
 * and then runs the reader of its own class, which fetches them back from the record. The
 * validator's fixed key, shared by the whole process, is also held here.
 */
#include "fiscal/sat/VFPe.h"

#include "fiscal/sat/VFPeR.h"
#include "fiscal/sat/VFPeW.h"
#include "platform/text/Cp1252.h"

namespace vvnSAT {
namespace {

// Built on first use, so it can be called even while other static objects are being initialised.
QString& chaveFixa() {
  static QString chave;
  return chave;
}

// The writer's document in the middleware's code page, whatever it alerted.
template <class W, class R>
QByteArray Documento(const R& registro) {
  W w(registro);
  // Without indentation the request stays on one line.
  w.Opcoes().IdentarXML = false;
  w.GerarXml();
  return txt::ToCp1252(w.Gerador().ArquivoFormatoXML);
}

}  // namespace

const QString& ChaveAcessoValidadorFixa() { return chaveFixa(); }
// The key is compared exactly later on, so surrounding blanks are cut here; a setting of blanks
// alone becomes empty and matches nothing.
void DefinirChaveAcessoValidadorFixa(const QString& chave) { chaveFixa() = chave.trimmed(); }

void TEnviarPagamento::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  ChaveRequisicao.clear();
  Estabelecimento.clear();
  SerialPOS.clear();
  CNPJ.clear();
  IcmsBase = 0;
  ValorTotalVenda = 0;
}

QByteArray TEnviarPagamento::AsXMLString() const { return Documento<TEnviarPagamentoW>(*this); }

void TEnviarPagamento::setAsXMLString(const QByteArray& xml) {
  TEnviarPagamentoR r(*this);
  r.Leitor.Arquivo = txt::FromCp1252(xml);
  r.LerXml();
}

QByteArray TStatusPagamento::AsXMLString() const { return Documento<TStatusPagamentoW>(*this); }
QByteArray TVerificarStatusValidador::AsXMLString() const { return Documento<TVerificarStatusValidadorW>(*this); }
QByteArray TRespostaFiscal::AsXMLString() const { return Documento<TRespostaFiscalW>(*this); }

void TRespostaVFPe::setXML(const QByteArray& xml) {
  // Must precede LerXml, because the reader takes its text from XML() and not from an argument.
  FXML = xml;
  LerXml();
}

void TRespostaPagamento::Clear() {
  TRespostaVFPe::Clear();
  IDPagamento = 0;
  Mensagem.clear();
  StatusPagamento.clear();
  Retorno.clear();
}
void TRespostaPagamento::LerXml() { TRespostaPagamentoR(*this).LerXml(); }

void TRespostaStatusPagamento::Clear() {
  TRespostaVFPe::Clear();
  Retorno.clear();
}
void TRespostaStatusPagamento::LerXml() { TRespostaStatusPagamentoR(*this).LerXml(); }

void TRespostaVerificarStatusValidador::Clear() {
  TRespostaVFPe::Clear();
  CodigoAutorizacao.clear();
  Bin.clear();
  DonoCartao.clear();
  DataExpiracao.clear();
  InstituicaoFinanceira.clear();
  Parcelas = 0;
  UltimosQuatroDigitos = 0;
  CodigoPagamento.clear();
  ValorPagamento = 0;
  IDFila = 0;
  Tipo.clear();
  Retorno.clear();
}
void TRespostaVerificarStatusValidador::LerXml() { TRespostaVerificarStatusValidadorR(*this).LerXml(); }

void TRetornoRespostaFiscal::Clear() {
  TRespostaVFPe::Clear();
  IdRespostaFiscal.clear();
}
void TRetornoRespostaFiscal::LerXml() { TRetornoRespostaFiscalR(*this).LerXml(); }

}  // namespace vvnSAT
