/*
 * Writes the requests to the middleware as a sequence of tags on one generator. TMetodo,
 * TParametro and TConstrutor are small helpers that hold only a reference to that generator, so
 * the order of calls is the order of the document. For the payment validator, GerarXml of the base
 * class fixes the frame and asks the derived writer for the identifier, key, method name and
 * parameters. The derived writers refer to the caller's record, which must outlive them.
 */
#include "fiscal/sat/VFPeW.h"

#include "fiscal/sat/VFPe.h"

namespace vvnSAT {
namespace {
// Every field of a request: required, 1 to 99 characters.
constexpr dfe::TGerador::int16 kMinimo = 1;
constexpr dfe::TGerador::int16 kMaximo = 99;
}  // namespace

void TMetodo::GerarMetodo(int Valor, const QString& Componente, const QString& Metodo) {
  // wGrupo takes a tag without its brackets, and a leading slash closes it. Nothing here pairs
  // them automatically, so every group opened needs its own closing call.
  FGerador.wGrupo(QStringLiteral("Diviveviri"));
  FGerador.wGrupo(QStringLiteral("Identificador"));
  FGerador.wCampo(dfe::tcInt, "", QStringLiteral("Valor"), kMinimo, kMaximo, 1, Valor);
  FGerador.wGrupo(QStringLiteral("/Identificador"));
  // The attribute is part of the opening text only; FinalizarMetodo closes with the bare name.
  FGerador.wGrupo(QStringLiteral("Componente Nome=\"") + Componente + QLatin1Char('"'));
  FGerador.wGrupo(QStringLiteral("Metodo Nome=\"") + Metodo + QLatin1Char('"'));
  if (AdicionarParametros) FGerador.wGrupo(QStringLiteral("Parametros"));
}

void TMetodo::FinalizarMetodo() {
  // Groups are closed innermost first. The flag is read again here, so a caller that changes it
  // between the two calls decides separately who opens and who closes Parametros.
  if (AdicionarParametros) FGerador.wGrupo(QStringLiteral("/Parametros"));
  FGerador.wGrupo(QStringLiteral("/Metodo"));
  FGerador.wGrupo(QStringLiteral("/Componente"));
  FGerador.wGrupo(QStringLiteral("/Diviveviri"));
}

void TParametro::GerarParametro(const QString& Nome, const dfe::Valor& Valor, dfe::TvvnTipoCampo Tipo,
                                bool ParseTextoXML) {
  FGerador.wGrupo(QStringLiteral("Parametro"));
  FGerador.wCampo(dfe::tcStr, "", QStringLiteral("Nome"), kMinimo, kMaximo, 1, Nome);
  // Tipo applies to the value alone, the name being text in all cases. Passing ParseTextoXML as
  // false suits a value that is already markup, such as a CDATA section, which escaping would turn
  // into ordinary text.
  FGerador.wCampo(Tipo, "", QStringLiteral("Valor"), kMinimo, kMaximo, 1, Valor, {}, ParseTextoXML);
  FGerador.wGrupo(QStringLiteral("/Parametro"));
}

void TConstrutor::GerarConstructor(const QString& Nome, const QString& Valor) {
  FGerador.wGrupo(QStringLiteral("Construtor"));
  FGerador.wGrupo(QStringLiteral("Parametros"));
  // A temporary is enough, since the helper keeps no state besides the generator reference.
  TParametro(FGerador).GerarParametro(Nome, Valor);
  FGerador.wGrupo(QStringLiteral("/Parametros"));
  FGerador.wGrupo(QStringLiteral("/Construtor"));
}

// ---------------------------------------------------------- payment validator

bool TVFPeWBase::GerarXml() {
  FGerador.Reiniciar();
  TMetodo metodo(FGerador);
  // The constructor group comes before the method's own parameters.
  metodo.AdicionarParametros = false;
  metodo.GerarMetodo(Identificador(), QStringLiteral("VFP-e"), NomeMetodo());
  TConstrutor(FGerador).GerarConstructor(QStringLiteral("chaveAcessoValidador"), ChaveAcessoValidador());
  // Opens by hand the group GerarMetodo was told to skip, now that the constructor is written. The
  // flag then goes back to true so that FinalizarMetodo closes it; left false, Parametros would
  // stay open.
  FGerador.wGrupo(QStringLiteral("Parametros"));
  GerarParametros();
  metodo.AdicionarParametros = true;
  metodo.FinalizarMetodo();
  // The result only reports alerts. AsXMLString ignores it, so a request with an empty SerialPOS
  // is still returned.
  return FGerador.ListaDeAlertas.isEmpty();
}

void TVFPeWBase::Parametro(const QString& nome, const dfe::Valor& valor, dfe::TvvnTipoCampo tipo) {
  TParametro(FGerador).GerarParametro(nome, valor, tipo);
}

QString ValorTextoVFPe(double valor) {
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0,3". QString::number writes a
  // point whatever the locale, so the replacement below is enough: 1234.56 becomes "1234,56" and
  // 10 stays "10".
  QString t = QString::number(valor, 'g', 15);
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t;
}

// The identifier and the key reach the document through these two overrides, so GerarParametros
// does not write them again.
int TEnviarPagamentoW::Identificador() const { return FPagamento.Identificador; }
QString TEnviarPagamentoW::ChaveAcessoValidador() const { return FPagamento.ChaveAcessoValidador; }

void TEnviarPagamentoW::GerarParametros() {
  const TEnviarPagamento& p = FPagamento;
  // These become Nome and Valor pairs, not the flat elements TEnviarPagamentoR looks for, so this
  // document is not input for setAsXMLString.
  Parametro(QStringLiteral("ChaveRequisicao"), p.ChaveRequisicao);
  Parametro(QStringLiteral("Estabelecimento"), p.Estabelecimento);
  Parametro(QStringLiteral("SerialPos"), p.SerialPOS);
  Parametro(QStringLiteral("Cnpj"), p.CNPJ);
  Parametro(QStringLiteral("IcmsBase"), p.IcmsBase, dfe::tcDe2);
  const QString& fixa = ChaveAcessoValidadorFixa();
  // The empty check comes first because a request without a key would otherwise equal an unset
  // setting. On a match 10.5 travels as the text "10,5"; any other key sends it as a tcDe2 number.
  if (!fixa.isEmpty() && p.ChaveAcessoValidador == fixa)
    Parametro(QStringLiteral("ValorTotalVenda"), ValorTextoVFPe(p.ValorTotalVenda));
  else
    Parametro(QStringLiteral("ValorTotalVenda"), p.ValorTotalVenda, dfe::tcDe2);
  Parametro(QStringLiteral("HabilitarMultiplosPagamentos"), p.HabilitarMultiplosPagamentos, dfe::tcBoolStr);
  Parametro(QStringLiteral("HabilitarControleAntiFraude"), p.HabilitarControleAntiFraude, dfe::tcBoolStr);
  Parametro(QStringLiteral("CodigoMoeda"), p.CodigoMoeda);
  Parametro(QStringLiteral("EmitirCupomNFCE"), p.EmitirCupomNFCE, dfe::tcBoolStr);
  Parametro(QStringLiteral("OrigemPagamento"), p.OrigemPagamento);
}

int TStatusPagamentoW::Identificador() const { return FStatus.Identificador; }
QString TStatusPagamentoW::ChaveAcessoValidador() const { return FStatus.ChaveAcessoValidador; }

void TStatusPagamentoW::GerarParametros() {
  const TStatusPagamento& s = FStatus;
  Parametro(QStringLiteral("CodigoAutorizacao"), s.CodigoAutorizacao);
  Parametro(QStringLiteral("Bin"), s.Bin);
  Parametro(QStringLiteral("DonoCartao"), s.DonoCartao);
  Parametro(QStringLiteral("DataExpiracao"), s.DataExpiracao);
  Parametro(QStringLiteral("InstituicaoFinanceira"), s.InstituicaoFinanceira);
  Parametro(QStringLiteral("Parcelas"), s.Parcelas, dfe::tcInt);
  Parametro(QStringLiteral("CodigoPagamento"), s.CodigoPagamento);
  Parametro(QStringLiteral("ValorPagamento"), s.ValorPagamento, dfe::tcDe2);
  Parametro(QStringLiteral("idFila"), s.IDFila, dfe::tcInt);
  Parametro(QStringLiteral("Tipo"), s.Tipo);
  Parametro(QStringLiteral("UltimosQuatroDigitos"), s.UltimosQuatroDigitos, dfe::tcInt);
}

int TVerificarStatusValidadorW::Identificador() const { return FVerificar.Identificador; }
QString TVerificarStatusValidadorW::ChaveAcessoValidador() const { return FVerificar.ChaveAcessoValidador; }

void TVerificarStatusValidadorW::GerarParametros() {
  Parametro(QStringLiteral("idFila"), FVerificar.IDFila, dfe::tcInt);
  // The spelling of this name differs by method: "cnpj" here, "Cnpj" in EnviarPagamento and "CNPJ"
  // in RespostaFiscal. Sharing one constant would change the documents sent.
  Parametro(QStringLiteral("cnpj"), FVerificar.CNPJ);
}

int TRespostaFiscalW::Identificador() const { return FResposta.Identificador; }
QString TRespostaFiscalW::ChaveAcessoValidador() const { return FResposta.ChaveAcessoValidador; }

void TRespostaFiscalW::GerarParametros() {
  const TRespostaFiscal& r = FResposta;
  // The queue number goes out under the same name, "idFila", that the validator's status answer is
  // read by.
  Parametro(QStringLiteral("idFila"), r.IDFila, dfe::tcInt);
  Parametro(QStringLiteral("ChaveAcesso"), r.ChaveAcesso);
  Parametro(QStringLiteral("Nsu"), r.Nsu);
  Parametro(QStringLiteral("NumerodeAprovacao"), r.NumerodeAprovacao);
  Parametro(QStringLiteral("Bandeira"), r.Bandeira);
  Parametro(QStringLiteral("Adquirente"), r.Adquirente);
  Parametro(QStringLiteral("CNPJ"), r.CNPJ);
  Parametro(QStringLiteral("ImpressaoFiscal"), r.ImpressaoFiscal);
  Parametro(QStringLiteral("NumeroDocumento"), r.NumeroDocumento);
}

}  // namespace vvnSAT
