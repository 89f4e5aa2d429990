/*
 * Builds the cancellation XML in one TGerador, whose text and alert list the group writers share.
 * GerarXml stores the mode first, since Completo and the group writers consult it, then calls the
 * writers in layout order. GerarInfCFe leaves its element open, so the groups that follow nest
 * inside it until GerarXml closes it and adds the signature. Reordering those calls changes the
 * document's structure.
 */
#include "fiscal/sat/CFeCancW.h"

#include "fiscal/dfe/Signature.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/dfe/Validacoes.h"
#include "fiscal/sat/CFeWApoio.h"

// Each group writer below mirrors its layout table: one generator call per
// row, in the row's order. A row written only in full mode gets the
// occurrence -1 in application mode (the generator skips it).

namespace vvnCFe {

using namespace dfe;
using namespace escritaCFe;

namespace {

// infCFe's attribute text: the device's spacing, one blank after the tag
// name and two before each later attribute.
QString atributo(const char* nome, const QString& valor) {
  return QLatin1String(nome) + QStringLiteral("=\"") + EscaparXML(valor) + QLatin1Char('"');
}

// The device's element id: "CFe" and the key's digits (the model keeps the
// digits alone, what the reader leaves).
QString idElemento(const TCFeCanc& canc) {
  // Filtering to digits makes "3519" and "CFe3519" both give "CFe3519". Without digits the result
  // is empty, not a bare "CFe", and the signature reference relies on that.
  const QString chave = digitos(canc.infCFe.ID);
  return chave.isEmpty() ? QString() : QStringLiteral("CFe") + chave;
}

}  // namespace

TCFeCancW::TCFeCancW(TCFeCanc& AOwner) : CFeCanc(AOwner) {
  Gerador.FIgnorarTagNivel = QStringLiteral("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|");
}

// An ID without digits yields just "-can-cfe.xml", so such documents share one name.
QString TCFeCancW::ObterNomeArquivo() const { return digitos(CFeCanc.infCFe.ID) + QStringLiteral("-can-cfe.xml"); }

void TCFeCancW::AplicarOpcoesDoDocumento() {
  AplicarOpcoesTexto(Gerador, CFeCanc);
}

bool TCFeCancW::GerarXml(bool apenasTagsAplicacao) {
  // The parameter and the member differ only in the case of their first letter. The member must be
  // set before any group is written, or Completo would answer for the previous run's mode.
  ApenasTagsAplicacao = apenasTagsAplicacao;
  TGerador& g = Gerador;
  g.LayoutArquivoTXT.clear();
  g.Reiniciar();

  g.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
  g.wGrupo(QStringLiteral("CFeCanc"));
  GerarInfCFe();
  GerarIde();
  GerarEmit();
  GerarDest();
  GerarTotal();
  GerarInfAdic();
  g.wGrupo(QStringLiteral("/infCFe"));
  const QString id = idElemento(CFeCanc);
  // The reference uses the same idElemento as the Id attribute of full mode, so the two match: ID
  // 3519 gives "#CFe3519". An empty ID gives an empty reference instead of a lone "#".
  GerarTagAssinatura(g, CFeCanc.signature, Opcoes.GerarTagAssinatura, id.isEmpty() ? QString() : QLatin1Char('#') + id);
  g.wGrupo(QStringLiteral("/CFeCanc"));
  return g.ListaDeAlertas.isEmpty();
}

// Attributes are assembled into the tag text itself and are written even when empty, so a full
// document without an ID carries Id="". Application mode writes chCanc alone.
void TCFeCancW::GerarInfCFe() {
  TGerador& g = Gerador;
  const vvnCFeCanc::TInfCFe& inf = CFeCanc.infCFe;
  QString tag = QStringLiteral("infCFe ");
  if (ApenasTagsAplicacao) {
    tag += atributo("chCanc", inf.chCanc);
  } else {
    tag += atributo("versao", inf.versao.Texto(2)) + QStringLiteral("  ") + atributo("Id", idElemento(CFeCanc)) +
           QStringLiteral("  ") + atributo("chCanc", inf.chCanc);
  }
  g.wGrupo(tag, QStringLiteral("A01"));
  g.wCampo(tcDatCFe, "A07", QStringLiteral("dEmi"), 8, 8, Completo(0), inf.dEmi(), "Data de emissão");
  g.wCampo(tcHorCFe, "A08", QStringLiteral("hEmi"), 6, 6, Completo(0), inf.hEmi(), "Hora de emissão");
}

// Application mode leaves three fields here: CNPJ, signAC and numeroCaixa. The other rows take
// their occurrence from Completo, so a new row that the application must supply has to bypass it.
void TCFeCancW::GerarIde() {
  TGerador& g = Gerador;
  const vvnCFeCanc::Tide& ide = CFeCanc.ide;
  g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
  g.wCampo(tcInt, "B02", QStringLiteral("cUF"), 2, 2, Completo(1), ide.cUF, "Código IBGE da UF");
  // The length rule alone would accept any two-digit number, so the code is also looked up: 35 is
  // a state, 99 is not and raises an alert. Application mode skips the check because it does not
  // write cUF.
  if (!ApenasTagsAplicacao && CodigoUFToSiglaUF(ide.cUF).isEmpty())
    g.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), QStringLiteral("Código IBGE da UF"), kConteudoInvalido);
  // Six digits with leading zeros; a longer code stays whole, for its alert.
  const QString cNF = QStringLiteral("%1").arg(ide.cNF, 6, 10, QLatin1Char('0'));
  // Passed as text so that the padding counts towards the six characters: 123 becomes "000123",
  // while 1234567 keeps seven and breaks the maximum.
  g.wCampo(tcStr, "B03", QStringLiteral("cNF"), 6, 6, Completo(1), cNF, "Código do Documento Fiscal");
  g.wCampo(tcInt, "B04", QStringLiteral("mod"), 2, 2, Completo(1), ide.modelo, "Modelo do Documento Fiscal");
  g.wCampo(tcInt, "B05", QStringLiteral("nserieSAT"), 9, 9, Completo(1), ide.nserieSAT, "Série do Documento Fiscal");
  g.wCampo(tcInt, "B06", QStringLiteral("nCFe"), 6, 6, Completo(1), ide.nCFe, "Número do Cupom Fiscal Eletronico");
  g.wCampo(tcDatCFe, "B07", QStringLiteral("dEmi"), 8, 8, Completo(1), ide.dEmi(), "Data de emissão");
  g.wCampo(tcHorCFe, "B08", QStringLiteral("hEmi"), 6, 6, Completo(0), ide.hEmi(), "Hora de emissão");
  g.wCampo(tcInt, "B09", QStringLiteral("cDV"), 1, 1, Completo(1), ide.cDV, "Digito Verificador");
  g.wCampoCNPJCPF(QStringLiteral("B10"), QStringLiteral("B10"), ide.CNPJ, true, true);
  g.wCampo(tcStr, "B11", QStringLiteral("signAC"), 344, 344, 1, ide.signAC, "Assinatura do Aplicativo Comercial");
  g.wCampo(tcStr, "B12", QStringLiteral("assinaturaQRCODE"), 441, 441, Completo(1), ide.assinaturaQRCODE,
           "Assinatura Digital para uso em QRCODE");
  g.wCampo(tcInt, "B13", QStringLiteral("numeroCaixa"), 3, 3, 1, ide.numeroCaixa,
           "Número do Caixa ao qual o SAT está conectado");
  g.wGrupo(QStringLiteral("/ide"));
}

void TCFeCancW::GerarEmit() {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
  // The group's tags stand outside this test, so application mode still writes emit, but empty.
  if (!ApenasTagsAplicacao) {
    const vvnCFeCanc::TEmit& e = CFeCanc.Emit;
    const vvnCFeCanc::TenderEmit& a = e.EnderEmit;
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02"), e.CNPJ, true, true);
    g.wCampo(tcStr, "C03", QStringLiteral("xNome"), 1, 60, 1, e.xNome, "Razão social ou Nome");
    g.wCampo(tcStr, "C04", QStringLiteral("xFant"), 1, 60, 0, e.xFant, "Razão social ou Nome");
    g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    g.wCampo(tcStr, "C06", QStringLiteral("xLgr"), 2, 60, 1, a.xLgr, "Logradouro");
    g.wCampo(tcStr, "C07", QStringLiteral("nro"), 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro),
             "Número do Logradouro");
    g.wCampo(tcStr, "C08", QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, "Complemento");
    g.wCampo(tcStr, "C09", QStringLiteral("xBairro"), 2, 60, 1, a.xBairro, "Bairro");
    g.wCampo(tcStr, "C10", QStringLiteral("xMun"), 2, 60, 1, a.xMun, "Nome do município");
    g.wCampo(tcInt, "C11", QStringLiteral("CEP"), 8, 8, 1, a.CEP, "CEP");
    g.wGrupo(QStringLiteral("/enderEmit"));
    // The device takes the registration as its digits in a field of twelve.
    QString ie = digitos(TrimControle(e.IE));
    // "123.456" becomes "123456" and six blanks, and an empty registration becomes twelve blanks.
    // Twelve digits or more pass unpadded, up to the row's limit of 14.
    if (ie.size() < 12) ie = ie.leftJustified(12, QLatin1Char(' '));
    // The padding is part of the value, hence tcStrOrig here and not the tcStr of the neighbouring
    // text fields.
    g.wCampo(tcStrOrig, "C12", QStringLiteral("IE"), 2, 14, 1, ie, "Inscrição Estadual", false);
    g.wCampo(tcStr, "C13", QStringLiteral("IM"), 1, 15, 0, e.IM, "Inscrição Municipal");
  }
  g.wGrupo(QStringLiteral("/emit"));
}

void TCFeCancW::GerarDest() {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
  // From layout 0.07 the device takes the buyer from the sale being cancelled.
  const bool desde007 = CFeCanc.infCFe.versao.Bruto() >= kVersao007;
  // Full mode writes the buyer under any version. In application mode 0.06 writes it and 0.07
  // leaves dest empty; a version never filled in is zero and counts as older than 0.07.
  if (!(desde007 && ApenasTagsAplicacao))
    g.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), CFeCanc.Dest.CNPJCPF, false, true);
  g.wGrupo(QStringLiteral("/dest"));
}

void TCFeCancW::GerarTotal() {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
  // In application mode this row is skipped and total remains as an empty group.
  g.wCampo(tcDe2, "W11", QStringLiteral("vCFe"), 1, 15, Completo(1), CFeCanc.Total.vCFe, "Valor Total do CF-e");
  g.wGrupo(QStringLiteral("/total"));
}

void TCFeCancW::GerarInfAdic() {
  const TobsFiscoCollection& obs = CFeCanc.InfAdic.obsFisco;
  // With no observations infAdic is left out entirely, unlike emit, dest and total, whose tags are
  // always written. With observations, application mode writes the group without its entries.
  if (obs.Count() == 0) return;
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
  if (!ApenasTagsAplicacao) {
    // The version changes only the row id of the field's identification: 0.07 uses Z04, 0.08 uses
    // ZA02. Z03 and Z05 serve both.
    const bool desde008 = CFeCanc.infCFe.versao.Bruto() >= kVersao008;
    EscreverObsFisco(g, obs,
                     {"Z03", "Observações de interesse do Fisco", desde008 ? "ZA02" : "Z04", "Identificação do Campo",
                      "Z05", "Conteúdo do Campo"});
  }
  g.wGrupo(QStringLiteral("/infAdic"));
}

}  // namespace vvnCFe
