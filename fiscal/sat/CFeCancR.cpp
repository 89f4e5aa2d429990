/*
 * Fills a cleared TCFeCanc from the text in Leitor.Arquivo, one group at a time. The group methods
 * share Leitor, and each extracts its own group before looking up fields, so lookups depend on the
 * last extraction. A missing group leaves its part of the document cleared.
 */
#include "fiscal/sat/CFeCancR.h"

#include "fiscal/dfe/TextoXML.h"
#include "fiscal/sat/CFeRApoio.h"

namespace vvnCFe {

using namespace dfe;
using leituraCFe::Campos;

bool TCFeCancR::LerXml() {
  const QString texto = Leitor.Arquivo;
  CFeCanc.Clear();
  LerInfCFe();
  LerIde();
  LerEmit();
  LerDest();
  LerTotal();
  LerInfAdic();
  // The writer puts the signature after infCFe closes, so it is read from the whole text, not from
  // a group.
  CFeCanc.signature.LerXML(texto);
  return true;
}

void TCFeCancR::LerInfCFe() {
  vvnCFeCanc::TInfCFe& inf = CFeCanc.infCFe;
  const QString grupo = Leitor.rExtrai(1, QStringLiteral("infCFe"));
  // The attributes of the element's own start tag.
  const qsizetype fim = grupo.indexOf(QLatin1Char('>'));
  Leitor.Grupo = fim < 0 ? grupo : grupo.left(fim + 1);
  // Upper case comes first because the removal is case-sensitive: "CFe3519" becomes "CFE3519",
  // then "3519".
  inf.ID = Leitor.rAtributo(QStringLiteral("Id")).toUpper().remove(QStringLiteral("CFE"));
  if (!Currency::TentarDeTexto(TrimControle(Leitor.rAtributo(QStringLiteral("versao"))), inf.versao))
    inf.versao = Currency();
  inf.chCanc = Leitor.rAtributo(QStringLiteral("chCanc"));
  // The sale's date and time stand before ide, whose own are the cancellation's.
  Leitor.Grupo = grupo;
  const DataHora data = Leitor.rCampo(tcDatCFe, QStringLiteral("dEmi"), QStringLiteral("ide")).AsDataHora();
  const DataHora hora = Leitor.rCampo(tcHorCFe, QStringLiteral("hEmi"), QStringLiteral("ide")).AsDataHora();
  // The model holds one value, so the date of one field and the time of the other are merged.
  inf.dhEmi = DataHora(data.Data(), hora.Hora());
}

void TCFeCancR::LerIde() {
  if (!Leitor.rExtrai(1, QStringLiteral("ide")).isEmpty()) leituraCFe::LerIde(Leitor, CFeCanc.ide);
}

void TCFeCancR::LerEmit() {
  if (Leitor.rExtrai(1, QStringLiteral("emit")).isEmpty()) return;
  Campos c{Leitor};
  vvnCFeCanc::TEmit& e = CFeCanc.Emit;
  e.CNPJ = Leitor.rCampoCNPJCPF();
  e.xNome = c.texto("xNome");
  e.xFant = c.texto("xFant");
  e.IE = c.texto("IE");
  e.IM = c.texto("IM");
  // The address comes last: extracting it moves the reader off the issuer's own fields.
  if (!Leitor.rExtrai(2, QStringLiteral("enderEmit")).isEmpty()) leituraCFe::LerEnderEmit(Leitor, e.EnderEmit);
}

void TCFeCancR::LerDest() {
  if (Leitor.rExtrai(1, QStringLiteral("dest")).isEmpty()) return;
  CFeCanc.Dest.CNPJCPF = Leitor.rCampoCNPJCPF();
}

void TCFeCancR::LerTotal() {
  if (Leitor.rExtrai(1, QStringLiteral("total")).isEmpty()) return;
  CFeCanc.Total.vCFe = Campos{Leitor}.moeda("vCFe");
}

void TCFeCancR::LerInfAdic() {
  if (Leitor.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) return;
  leituraCFe::LerObsFisco(Leitor, 2, CFeCanc.InfAdic.obsFisco);
}

}  // namespace vvnCFe
