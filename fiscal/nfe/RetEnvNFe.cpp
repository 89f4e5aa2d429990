/*
 * Reads the two answers by searching their text for tags, without building a tree, and writes the
 * query that goes between them. Both readers first strip prefixes in Leitor.Arquivo, then select
 * the root with rExtrai and only then read fields, because the field reads work on the group
 * selected last. A true result says that the text was read, not that the batch was accepted; that
 * is for cStat to tell.
 */
#include "fiscal/nfe/RetEnvNFe.h"

#include <QRegularExpression>

#include "platform/text/CheckDigits.h"

namespace vvnNFe {

using dfe::tcDatHor;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// An unknown tpAmb counts as the test environment, whatever value the converter gave. A parada
// ends the search at that tag.
TVUVeTipoAmbiente Ambiente(dfe::TLeitor& l, const QString& parada = QString()) {
  bool ok = false;
  const TVUVeTipoAmbiente t =
      StrToVUVeTipoAmbiente(ok, l.rCampo(tcStr, QStringLiteral("tpAmb"), parada).AsString());
  return ok ? t : dfe::taHomologacao;
}

// The text with its element names unprefixed ("<ns2:cStat>" reads as
// "<cStat>"), for the substring reader; a text without prefixes is kept.
QString SemPrefixos(const QString& texto, const QString& raiz) {
  // The root decides for the whole text: if it is unprefixed, prefixes further inside stay.
  if (texto.contains(QLatin1Char('<') + raiz)) return texto;
  // Matches only right after the opening bracket or its slash, so attributes such as xmlns:ns2
  // keep their names.
  static const QRegularExpression prefixo(QStringLiteral("(</?)[A-Za-z_][A-Za-z0-9_.-]*:"));
  return QString(texto).replace(prefixo, QStringLiteral("\\1"));
}

}  // namespace

bool TretEnvNFe::LerXml() {
  try {
    // Arquivo itself is rewritten: a caller that stores the answer afterwards gets it without
    // prefixes.
    Leitor.Arquivo = SemPrefixos(Leitor.Arquivo, QStringLiteral("retEnviNFe"));
    Leitor.Grupo = Leitor.Arquivo;
    if (Leitor.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty()) return false;
    versao = Leitor.rAtributo(QStringLiteral("versao"), QStringLiteral("retEnviNFe"));
    tpAmb = Ambiente(Leitor);
    verAplic = Leitor.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
    cStat = Leitor.rCampo(tcInt, QStringLiteral("cStat")).AsInteger();
    xMotivo = Leitor.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
    cUF = Leitor.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
    // The text search finds a tag at any depth, so the infRec block needs no rExtrai of its own.
    infRec.nRec = Leitor.rCampo(tcStr, QStringLiteral("nRec")).AsString();
    infRec.dhRecbto = Leitor.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDataHora();
    infRec.tMed = Leitor.rCampo(tcInt, QStringLiteral("tMed")).AsInteger();
    return true;
  } catch (const std::exception&) {
    // Fields assigned before the failure keep their new values.
    return false;
  }
}

TConsReciDFe::TConsReciDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg)
    : FVersao(AVersao), FNameSpace(ANameSpace), FtagGrupoMsg(AtagGrupoMsg) {}

bool TConsReciDFe::GerarXML() {
  // Cleared so that the object can write again: old text would stay in front of the new, and an
  // old alert would make the result false.
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ListaDeAlertas.clear();
  // For group NFe and version 4.00 this opens consReciNFe with the namespace text, if there is
  // one, and versao="4.00"; the closing call below takes the bare name.
  QString abre = QStringLiteral("consReci") + FtagGrupoMsg;
  if (!FNameSpace.isEmpty()) abre += QLatin1Char(' ') + FNameSpace;
  abre += QStringLiteral(" versao=\"") + FVersao + QLatin1Char('"');
  Gerador.wGrupo(abre);
  Gerador.wCampo(tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb),
                 QStringLiteral("Identificação do Ambiente"));
  Gerador.wCampo(dfe::tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec,
                 QStringLiteral("Numero do recibo"));
  Gerador.wGrupo(QStringLiteral("/consReci") + FtagGrupoMsg);
  return Gerador.ListaDeAlertas.isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const { return txt::ApenasDigitos(nRec) + QStringLiteral("-ped-rec.xml"); }

bool TRetConsReciDFe::LerXML() {
  // For group NFe the names are retConsReciNFe and protNFe, and the key further down is chNFe.
  const QString raiz = QStringLiteral("retConsReci") + tagGrupoMsg;
  const QString prot = QStringLiteral("prot") + tagGrupoMsg;
  try {
    Leitor.Arquivo = SemPrefixos(Leitor.Arquivo, raiz);
    Leitor.Grupo = Leitor.Arquivo;
    if (Leitor.rExtrai(1, raiz).isEmpty()) return false;
    versao = Leitor.rAtributo(QStringLiteral("versao"), raiz);
    // Batch and protocol share field names, so each batch read stops at the first protocol.
    // Otherwise a cMsg missing from the batch would be taken from the first document.
    tpAmb = Ambiente(Leitor, prot);
    verAplic = Leitor.rCampo(tcStr, QStringLiteral("verAplic"), prot).AsString();
    nRec = Leitor.rCampo(tcStr, QStringLiteral("nRec"), prot).AsString();
    cStat = Leitor.rCampo(tcInt, QStringLiteral("cStat"), prot).AsInteger();
    xMotivo = Leitor.rCampo(tcStr, QStringLiteral("xMotivo"), prot).AsString();
    cUF = Leitor.rCampo(tcInt, QStringLiteral("cUF"), prot).AsInteger();
    cMsg = Leitor.rCampo(tcInt, QStringLiteral("cMsg"), prot).AsInteger();
    xMsg = Leitor.rCampo(tcStr, QStringLiteral("xMsg"), prot).AsString();
    // Only a processed batch carries protocols that count.
    if (cStat != 104) return true;
    // i is the occurrence wanted, counted from 1: with two protocols the third call comes back
    // empty and ends the loop.
    for (int i = 1;; ++i) {
      const QString elemento = Leitor.rExtrai(1, prot, QString(), i);
      if (elemento.isEmpty()) break;
      TProtDFeCollectionItem item;
      item.XMLprotDFe = elemento;
      // Level 2 searches inside the protocol just extracted and makes infProt the group for the
      // reads below. Without an infProt the item is still added, with its XML and default values.
      if (!Leitor.rExtrai(2, QStringLiteral("infProt")).isEmpty()) {
        item.Id = Leitor.rAtributo(QStringLiteral("Id"), QStringLiteral("infProt"));
        item.tpAmb = Ambiente(Leitor);
        item.verAplic = Leitor.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
        item.chDFe = Leitor.rCampo(tcStr, QStringLiteral("ch") + tagGrupoMsg).AsString();
        item.dhRecbto = Leitor.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDataHora();
        item.nProt = Leitor.rCampo(tcStr, QStringLiteral("nProt")).AsString();
        item.digVal = Leitor.rCampo(tcStr, QStringLiteral("digVal")).AsString();
        item.cStat = Leitor.rCampo(tcInt, QStringLiteral("cStat")).AsInteger();
        item.xMotivo = Leitor.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        item.cMsg = Leitor.rCampo(tcInt, QStringLiteral("cMsg")).AsInteger();
        item.xMsg = Leitor.rCampo(tcStr, QStringLiteral("xMsg")).AsString();
      }
      // Added only when complete: a bad date in the third protocol leaves two in the list. The
      // list is not emptied beforehand, so a second reading appends.
      ProtDFe.push_back(std::move(item));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vvnNFe
