/*
 * Fills the payment records from XML text. For an answer, the record's setXML leads to a reader
 * here, which clears the record, decodes the stored bytes from Windows-1252 and copies the fields
 * over. Two of the answers pass through LerResultado, which also accepts a plain text. The request
 * reader differs in that its text must already be in its Leitor.
 */
#include "fiscal/sat/VFPeR.h"

#include "fiscal/sat/VFPe.h"
#include "platform/text/Cp1252.h"

namespace vvnSAT {
namespace {

// The reader over the whole text: every field is searched from its start.
void Preparar(dfe::TLeitor& l, const QByteArray& xml) {
  l.Arquivo = txt::FromCp1252(xml);
  // The group is the text that rCampo searches, so it has to be set again whenever Arquivo
  // changes.
  l.Grupo = l.Arquivo;
}

QString Texto(dfe::TLeitor& l, const char* tag) { return l.rCampo(dfe::tcStr, QLatin1String(tag)).AsString(); }
int Inteiro(dfe::TLeitor& l, const char* tag) { return l.rCampo(dfe::tcInt, QLatin1String(tag)).AsInteger(); }
double Valor2(dfe::TLeitor& l, const char* tag) { return l.rCampo(dfe::tcDe2, QLatin1String(tag)).AsFloat(); }

// A status-like answer is a result of the validator only when it says so.
bool EhRespostaEstruturada(const QString& texto) {
  // A plain search for the words in any letter case, not a parse, so either word anywhere in the
  // text is enough.
  return texto.contains(QLatin1String("retorno"), Qt::CaseInsensitive) ||
         texto.contains(QLatin1String("Diviveviri"), Qt::CaseInsensitive);
}

// The result of a status-like answer: the "retorno" element and the
// middleware's identification, or the whole text when it has neither.
QString LerResultado(dfe::TLeitor& l, TDiviveviriResposta& resposta) {
  // The answer "OK" comes back as "OK" and leaves the middleware's identification cleared. An
  // answer with "Diviveviri" but no "retorno" element gives an empty result with the
  // identification read.
  if (!EhRespostaEstruturada(l.Arquivo)) return l.Arquivo;
  const QString retorno = Texto(l, "retorno");
  resposta.LerResposta(l.Arquivo);
  return retorno;
}

}  // namespace

bool TRespostaPagamentoR::LerXml() {
  TRespostaPagamento& r = FResposta;
  r.Clear();
  Preparar(Leitor, r.XML());
  r.IDPagamento = Inteiro(Leitor, "IDPagamento");
  r.Mensagem = Texto(Leitor, "Mensagem");
  r.StatusPagamento = Texto(Leitor, "StatusPagamento");
  r.Retorno = Texto(Leitor, "retorno");
  r.DiviveviriResposta.LerResposta(Leitor.Arquivo);
  return true;
}

bool TRespostaStatusPagamentoR::LerXml() {
  // Needed because a plain-text answer does not touch DiviveviriResposta: without this, the
  // identification of an earlier answer would remain. The record's XML survives the clearing and
  // is read next.
  FResposta.Clear();
  Preparar(Leitor, FResposta.XML());
  FResposta.Retorno = LerResultado(Leitor, FResposta.DiviveviriResposta);
  return true;
}

bool TRetornoRespostaFiscalR::LerXml() {
  FResposta.Clear();
  Preparar(Leitor, FResposta.XML());
  FResposta.IdRespostaFiscal = LerResultado(Leitor, FResposta.DiviveviriResposta);
  return true;
}

bool TRespostaVerificarStatusValidadorR::LerXml() {
  TRespostaVerificarStatusValidador& r = FResposta;
  r.Clear();
  Preparar(Leitor, r.XML());
  r.CodigoAutorizacao = Texto(Leitor, "CodigoAutorizacao");
  r.Bin = Texto(Leitor, "Bin");
  r.DonoCartao = Texto(Leitor, "DonoCartao");
  r.DataExpiracao = Texto(Leitor, "DataExpiracao");
  r.InstituicaoFinanceira = Texto(Leitor, "InstituicaoFinanceira");
  r.Parcelas = Inteiro(Leitor, "Parcelas");
  r.UltimosQuatroDigitos = Inteiro(Leitor, "UltimosQuatroDigitos");
  r.CodigoPagamento = Texto(Leitor, "CodigoPagamento");
  r.ValorPagamento = Valor2(Leitor, "ValorPagamento");
  r.IDFila = Inteiro(Leitor, "idFila");
  r.Tipo = Texto(Leitor, "Tipo");
  r.Retorno = Texto(Leitor, "retorno");
  r.DiviveviriResposta.LerResposta(Leitor.Arquivo);
  return true;
}

bool TEnviarPagamentoR::LerXml() {
  TEnviarPagamento& p = FPagamento;
  p.Clear();
  // Unlike the answer readers, this one does not fetch its text: the caller puts it decoded into
  // Leitor.Arquivo first, as setAsXMLString does.
  Leitor.Grupo = Leitor.Arquivo;
  bool ok = false;
  // Taken as text and converted here, so "42" gives 42 while "12a" or an empty element gives 0.
  const int id = Texto(Leitor, "identificador").toInt(&ok);
  p.Identificador = ok ? id : 0;
  p.ChaveAcessoValidador = Texto(Leitor, "chaveAcessoValidador");
  p.ChaveRequisicao = Texto(Leitor, "chaveRequisicao");
  p.Estabelecimento = Texto(Leitor, "Estabelecimento");
  p.CNPJ = Texto(Leitor, "CNPJ");
  p.SerialPOS = Texto(Leitor, "SerialPOS");
  p.IcmsBase = Valor2(Leitor, "IcmsBase");
  p.ValorTotalVenda = Valor2(Leitor, "ValorTotalVenda");
  return true;
}

}  // namespace vvnSAT
