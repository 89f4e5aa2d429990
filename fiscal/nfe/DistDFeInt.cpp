/*
 * Builds the text of a distribution request and reads its answer into typed items. GerarXML writes
 * through Gerador, picks one of three query groups and reports problems as alerts, leaving the
 * text behind even then. LerXml goes the other way: it takes the header fields, then for each
 * docZip cuts out the Base64, decodes and inflates it, and hands the result to LerDocumento, which
 * tries four kinds of content. Reading depends on the reader's current group, which an extraction
 * narrows, so the order of extractions and resets matters.
 */
#include "fiscal/nfe/DistDFeInt.h"

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/TextoXML.h"
#include "platform/app/Clock.h"
#include "platform/zip/GZip.h"
#include "platform/zip/Zip.h"

namespace vvnNFe {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcEsp;
using dfe::tcInt;
using dfe::tcStr;

namespace {

const QString kDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// A group that already opens with a declaration is returned unchanged, since XML allows only one,
// at the very start.
QString ComDeclaracao(const QString& grupo) {
  return grupo.startsWith(QLatin1String("<?xml")) ? grupo : kDeclaracaoUTF8 + grupo;
}

// The text of the first element of that name in the reader's group (read as
// a plain text, entities resolved).
QString Texto(dfe::TLeitor& l, const QString& tag) { return l.rCampo(tcStr, tag).AsString(); }
QString Texto(dfe::TLeitor& l, const char* tag) { return Texto(l, QString::fromLatin1(tag)); }
int Inteiro(dfe::TLeitor& l, const char* tag) { return l.rCampo(tcInt, QString::fromLatin1(tag)).AsInteger(); }
dfe::DataHora DataHoraDe(dfe::TLeitor& l, const char* tag) {
  return l.rCampo(tcDatHor, QString::fromLatin1(tag)).AsDataHora();
}

// A text the conversion rejects counts as taHomologacao instead of raising an error, so an odd
// tpAmb does not stop the reading.
dfe::TvvnTipoAmbiente Ambiente(dfe::TLeitor& l) {
  bool ok = true;
  const dfe::TvvnTipoAmbiente a = dfe::StrToTipoAmbiente(ok, Texto(l, "tpAmb"));
  return ok ? a : dfe::taHomologacao;
}

// The document kind goes into the lookup together with the code. A rejected code becomes
// teNaoMapeado and the other fields of the event are still read.
dfe::TvvnTpEvento TipoEvento(dfe::TLeitor& l, const QString& kind) {
  bool ok = true;
  const dfe::TvvnTpEvento t = dfe::StrToTpEventoDFe(ok, Texto(l, "tpEvento"), kind);
  return ok ? t : dfe::teNaoMapeado;
}

// 100 authorised, 101 cancelled, 110 denied, 132 closed; any other code
// leaves the situation as it was.
void SituacaoDoProtocolo(int cStat, dfe::TSituacaoDFe& s) {
  switch (cStat) {
    case 100: s = dfe::snAutorizado; break;
    case 101: s = dfe::snCancelado; break;
    case 110: s = dfe::snDenegado; break;
    case 132: s = dfe::snEncerrado; break;
    default: break;
  }
}

}  // namespace

// ------------------------------------------------------------------ request

QString NSUComQuinzeDigitos(const QString& texto) {
  const QString t = texto.trimmed();
  qint64 n = 0;
  // At most 15 digits are accepted, so the largest value is 999999999999999, well inside a qint64,
  // and toLongLong below cannot overflow.
  bool digitos = !t.isEmpty() && t.size() <= 15;
  // The digits are checked one by one because toLongLong alone would also take a sign. So " 123 "
  // is trimmed and gives 000000000000123, while "-5" and "12a" give fifteen zeros.
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) digitos = false;
  if (digitos) n = t.toLongLong();
  return dfe::PreencherComZeros(n, 15);
}

TDistDFeInt::TDistDFeInt(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
                         const QString& AtagconsChDFe, const QString& AtagchDFe, bool AGerarcUFAutor)
    : FVersao(AVersao),
      FNameSpace(ANameSpace),
      FtagGrupoMsg(AtagGrupoMsg),
      FtagconsChDFe(AtagconsChDFe),
      FtagchDFe(AtagchDFe),
      FGerarcUFAutor(AGerarcUFAutor) {}

// Groups are opened by name and closed by the same name with a slash in front, so each opening
// call needs its partner in reverse order.
bool TDistDFeInt::GerarXML() {
  dfe::TGerador& g = Gerador;
  g.Reiniciar();
  if (!FtagGrupoMsg.isEmpty()) g.wGrupo(FtagGrupoMsg);
  // The attributes are joined to the element name by hand: version 1.01 without a namespace gives
  // distDFeInt versao="1.01". The closing call further down uses the bare name.
  QString abre = QStringLiteral("distDFeInt");
  if (!FNameSpace.isEmpty()) abre += QLatin1Char(' ') + FNameSpace;
  abre += QStringLiteral(" versao=\"") + FVersao + QLatin1Char('"');
  g.wGrupo(abre);
  g.wCampo(tcStr, "A03", QStringLiteral("tpAmb"), 1, 1, 1, dfe::TipoAmbienteToStr(tpAmb), "Identificação do Ambiente");
  if (FGerarcUFAutor) g.wCampo(tcInt, "A04", QStringLiteral("cUFAutor"), 2, 2, 1, cUFAutor, "Código da UF do Autor");
  g.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), CNPJCPF, true, true);
  // The tests look only at whether the text is empty. A caller that reuses the object must clear
  // NSU to ask by key, and clear both NSU and Chave to go back to distNSU.
  if (!NSU.isEmpty()) {
    g.wGrupo(QStringLiteral("consNSU"), QStringLiteral("A09"));
    g.wCampo(tcStr, "A10", QStringLiteral("NSU"), 15, 15, 1, NSUComQuinzeDigitos(NSU), "Número Sequencial Único");
    g.wGrupo(QStringLiteral("/consNSU"));
  } else if (!Chave.isEmpty()) {
    g.wGrupo(FtagconsChDFe, QStringLiteral("A11"));
    g.wCampo(tcEsp, "A12", FtagchDFe, 44, 44, 1, Chave, "Chave do DFe");
    // The key is checked after it has been written, so the alert adds to the text and does not
    // replace it.
    if (!dfe::ValidarChaveAcesso(Chave))
      g.wAlerta(QStringLiteral("A12"), FtagchDFe, QStringLiteral("Chave do DFe"), QStringLiteral("Chave do DFe inválida"));
    g.wGrupo(QLatin1Char('/') + FtagconsChDFe);
  } else {
    // An empty ultNSU is written as fifteen zeros by NSUComQuinzeDigitos, so the first query needs
    // no special case.
    g.wGrupo(QStringLiteral("distNSU"), QStringLiteral("A07"));
    g.wCampo(tcStr, "A08", QStringLiteral("ultNSU"), 15, 15, 1, NSUComQuinzeDigitos(ultNSU), "Último NSU recebido");
    g.wGrupo(QStringLiteral("/distNSU"));
  }
  g.wGrupo(QStringLiteral("/distDFeInt"));
  if (!FtagGrupoMsg.isEmpty()) g.wGrupo(QLatin1Char('/') + FtagGrupoMsg);
  return g.ListaDeAlertas.isEmpty();
}

// The name is built from the clock to the second, so two calls within the same second return the
// same name.
QString TDistDFeInt::ObterNomeArquivo() const {
  return app::agora().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-con-dist-dfe.xml");
}

// ------------------------------------------------------------------ answer

TRetDistDFeInt::TRetDistDFeInt(const QString& AtpDFe) : FtpDFe(AtpDFe) {}

// Loading happens outside the try block of LerXml, so an error raised by CarregarArquivo reaches
// the caller in its own type.
bool TRetDistDFeInt::LerXMLFromFile(const QString& CaminhoArquivo) {
  Leitor.CarregarArquivo(CaminhoArquivo);
  return LerXml();
}

bool TRetDistDFeInt::LerXml() {
  try {
    // Kept before the element is looked for, so XML holds the text received even when the result
    // is false.
    XML = Leitor.Arquivo;
    Leitor.Grupo = Leitor.Arquivo;
    if (Leitor.rExtrai(1, QStringLiteral("retDistDFeInt")).isEmpty()) return false;
    versao = Leitor.rAtributo(QStringLiteral("versao"), QStringLiteral("retDistDFeInt"));
    // The header fields are read while the reader's group is still retDistDFeInt; the docZip
    // extractions below move it.
    tpAmb = Ambiente(Leitor);
    verAplic = Texto(Leitor, "verAplic");
    cStat = Inteiro(Leitor, "cStat");
    xMotivo = Texto(Leitor, "xMotivo");
    dhResp = DataHoraDe(Leitor, "dhResp");
    ultNSU = Texto(Leitor, "ultNSU");
    maxNSU = Texto(Leitor, "maxNSU");

    // Occurrences are numbered from 1, and the first empty extraction ends the loop. An answer
    // without docZip leaves the list as it was and still returns true.
    for (int i = 1;; ++i) {
      const QString grupo = Leitor.rExtrai(1, QStringLiteral("docZip"), QString(), i);
      if (grupo.isEmpty()) break;
      // The item joins the list before its content is decoded, so a docZip that fails stays there
      // as the last item, holding what was read up to the failure.
      TdocZipCollectionItem& item = FdocZip->New();
      item.NSU = Leitor.rAtributo(QStringLiteral("NSU"), QStringLiteral("docZip"));
      item.schema = dfe::StrToSchemaDFe(Leitor.rAtributo(QStringLiteral("schema"), QStringLiteral("docZip")));
      // Cuts the text between the end of the opening tag and the closing tag. With an opening tag
      // of 16 characters followed by QUJD, a is 15 and b is 20, so mid takes 4 characters from
      // position 16. An element without a closing tag gives an empty text.
      const qsizetype a = grupo.indexOf(QLatin1Char('>'));
      const qsizetype b = grupo.indexOf(QLatin1String("</docZip"), a);
      item.InfZip = a < 0 || b < 0 ? QString() : grupo.mid(a + 1, b - a - 1);
      // Strict decoding reports a foreign character instead of skipping it. The trim removes line
      // breaks around the text, which would otherwise count as such.
      const auto base64 = QByteArray::fromBase64Encoding(item.InfZip.trimmed().toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
      if (!base64) throw dfe::EVUVeDFeException(QStringLiteral("Conteúdo Base64 inválido no docZip NSU ") + item.NSU);
      QByteArray documento;
      try {
        documento = arqzip::DescompactarDocumento(*base64, TamanhoMaximoDocumento);
      } catch (const arqzip::ErroZip& e) {
        // Turns the decompression error into the module's own type and adds the NSU, which tells
        // the caller which document failed.
        throw dfe::EVUVeDFeException(e.texto() + QStringLiteral(" (docZip NSU ") + item.NSU + QLatin1Char(')'));
      }
      LerDocumento(item, QString::fromUtf8(documento));
    }
    return true;
  } catch (const dfe::EVUVeDFeException&) {
    // This handler stands before the general one so that an error already in the module's type
    // leaves unchanged.
    throw;
  } catch (const std::exception& e) {
    throw dfe::EVUVeDFeException(QString::fromUtf8(e.what()));
  }
}

// Tries the four forms one after another on the same text, each starting again from the whole
// document. They are not exclusive branches: if more than one matched, each would fill its own
// fields and the last would decide item.XML.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& item, const QString& documento) {
  // The tag names come from the kind: with NFe, K gives resNFe and procEventoNFe, k gives nfeProc,
  // and ch is chNFe.
  const QString K = FtpDFe;
  const QString k = FtpDFe.toLower();
  const QString ch = QStringLiteral("ch") + K;
  dfe::TLeitor l;
  l.Arquivo = documento;

  // Summary of a document.
  l.Grupo = l.Arquivo;
  QString grupo = l.rExtrai(1, QStringLiteral("res") + K);
  if (!grupo.isEmpty()) {
    item.XML = ComDeclaracao(grupo);
    TresDFe& r = item.resDFe;
    r.chDFe = Texto(l, ch);
    r.CNPJCPF = l.rCampoCNPJCPF();
    r.xNome = Texto(l, "xNome");
    r.IE = Texto(l, "IE");
    r.dhEmi = DataHoraDe(l, "dhEmi");
    bool ok = true;
    const dfe::TvvnTipoNFe tp = dfe::StrToTipoNFe(ok, Texto(l, "tpNF"));
    // Assigned only when the code is recognised, so the default of the structure survives
    // otherwise. The same pattern is used below for cSitDFe and modal.
    if (ok) r.tpNF = tp;
    r.vNF = l.rCampo(tcDe2, QStringLiteral("vNF")).AsCurrency();
    r.digVal = Texto(l, "digVal");
    r.dhRecbto = DataHoraDe(l, "dhRecbto");
    r.nProt = Texto(l, "nProt");
    ok = true;
    const dfe::TSituacaoDFe s = dfe::StrToSituacaoDFe(ok, Texto(l, "cSitNFe"));
    if (ok) r.cSitDFe = s;
  }

  // Summary of an event.
  l.Grupo = l.Arquivo;
  grupo = l.rExtrai(1, QStringLiteral("resEvento"));
  if (!grupo.isEmpty()) {
    item.XML = ComDeclaracao(grupo);
    TresEvento& r = item.resEvento;
    r.cOrgao = Inteiro(l, "cOrgao");
    r.CNPJCPF = l.rCampoCNPJCPF();
    r.chDFe = Texto(l, ch);
    r.dhEvento = DataHoraDe(l, "dhEvento");
    r.tpEvento = TipoEvento(l, K);
    // The field has 8 bits here, while the complete event keeps the number in an int.
    r.nSeqEvento = static_cast<std::int8_t>(Inteiro(l, "nSeqEvento"));
    r.xEvento = Texto(l, "xEvento");
    r.dhRecbto = DataHoraDe(l, "dhRecbto");
    r.nProt = Texto(l, "nProt");
  }

  // Complete document.
  l.Grupo = l.Arquivo;
  grupo = l.rExtrai(1, k + QStringLiteral("Proc"));
  // Each further name is tried only when the one before gave nothing, so one block serves the
  // three wrappers.
  if (grupo.isEmpty()) grupo = l.rExtrai(1, k + QStringLiteral("OSProc"));
  if (grupo.isEmpty()) grupo = l.rExtrai(1, QStringLiteral("GTVeProc"));
  if (!grupo.isEmpty()) {
    item.XML = ComDeclaracao(grupo);
    TresDFe& r = item.resDFe;
    // For CTe the element is spelled infCte, which joining inf and K would not give; the other
    // kinds follow the pattern, as in infNFe.
    const QString inf = l.rExtrai(2, K == QLatin1String("CTe") ? QStringLiteral("infCte") : QStringLiteral("inf") + K);
    const QString marca = QStringLiteral("Id=\"") + K;
    const qsizetype p = inf.indexOf(marca);
    // The key is taken from the Id attribute: for NFe the mark has 7 characters, so the 44 that
    // start at p + 7 are the key. Without the mark chDFe keeps its value.
    if (p >= 0) r.chDFe = inf.mid(p + marca.size(), 44);
    // Narrowing to emit first makes xNome, IE and the document number those of the issuer, since
    // the recipient uses the same tag names.
    if (!l.rExtrai(3, QStringLiteral("emit")).isEmpty()) {
      r.CNPJCPF = l.rCampoCNPJCPF();
      r.xNome = Texto(l, "xNome");
      r.IE = Texto(l, "IE");
    }
    if (!l.rExtrai(3, QStringLiteral("ide")).isEmpty()) {
      r.dhEmi = DataHoraDe(l, "dhEmi");
      // Falls back to the date-only dEmi when no dhEmi was found.
      if (r.dhEmi.EhZero()) r.dhEmi = l.rCampo(tcDat, QStringLiteral("dEmi")).AsDataHora();
      bool ok = true;
      const dfe::TvvnTipoNFe tp = dfe::StrToTipoNFe(ok, Texto(l, "tpNF"));
      if (ok) r.tpNF = tp;
    }
    if (!l.rExtrai(3, QStringLiteral("total")).isEmpty()) r.vNF = l.rCampo(tcDe2, QStringLiteral("vNF")).AsCurrency();
    // A zero total stands for none found, so the CT-e's service value is tried next. A document
    // whose total really is zero has no vPrest and stays at zero.
    if (r.vNF == dfe::Currency() && !l.rExtrai(3, QStringLiteral("vPrest")).isEmpty())
      r.vNF = l.rCampo(tcDe2, QStringLiteral("vTPrest")).AsCurrency();
    // A second reader searches the whole wrapper, because the protocol lies outside the document
    // element to which l has been narrowed.
    dfe::TLeitor proc;
    proc.Arquivo = grupo;
    if (!proc.rExtrai(1, QStringLiteral("infProt")).isEmpty()) {
      r.digVal = Texto(proc, "digVal");
      r.dhRecbto = DataHoraDe(proc, "dhRecbto");
      r.nProt = Texto(proc, "nProt");
      SituacaoDoProtocolo(Inteiro(proc, "cStat"), r.cSitDFe);
    }
  }

  // Complete event.
  l.Grupo = l.Arquivo;
  grupo = l.rExtrai(1, QStringLiteral("procEvento") + K);
  if (!grupo.isEmpty()) {
    item.XML = ComDeclaracao(grupo);
    TprocEvento& e = item.procEvento;
    e.Id = l.rAtributo(QStringLiteral("Id"));
    // The event and its registration answer share tag names such as cOrgao and tpAmb. The first
    // one in the group is taken here, and the answer's own are read from retEvento at the end.
    e.cOrgao = Inteiro(l, "cOrgao");
    e.tpAmb = Ambiente(l);
    e.CNPJ = Texto(l, "CNPJ");
    e.chDFe = Texto(l, ch);
    e.dhEvento = DataHoraDe(l, "dhEvento");
    e.tpEvento = TipoEvento(l, K);
    e.nSeqEvento = Inteiro(l, "nSeqEvento");
    e.verEvento = Texto(l, "verEvento");

    TprocEvento_DetEvento& d = e.detEvento;
    // Narrowed to detEvento so that nProt and verAplic are those of the detail.
    if (!l.rExtrai(2, QStringLiteral("detEvento")).isEmpty()) {
      d.versao = l.rAtributo(QStringLiteral("versao"), QStringLiteral("detEvento"));
      d.nProt = Texto(l, "nProt");
      d.xJust = Texto(l, "xJust");
      d.xCorrecao = Texto(l, "xCorrecao");
      d.descEvento = Texto(l, "descEvento");
      d.tpAutor = Inteiro(l, "tpAutor");
      d.verAplic = Texto(l, "verAplic");
    }
    // Undoes the narrowing to detEvento; the CTe, emit and itensAverbados groups are searched from
    // the whole document.
    l.Grupo = l.Arquivo;
    if (!l.rExtrai(1, QStringLiteral("CTe")).isEmpty()) {
      d.CTe.chCTe = Texto(l, "chCTe");
      bool ok = true;
      const dfe::TpcteModal m = dfe::StrToModal(ok, Texto(l, "modal"));
      if (ok) d.CTe.modal = m;
      d.CTe.dhEmi = DataHoraDe(l, "dhEmi");
      d.CTe.nProt = Texto(l, "nProt");
      d.CTe.dhRecbto = DataHoraDe(l, "dhRecbto");
    }
    l.Grupo = l.Arquivo;
    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
      d.Emit.CNPJ = Texto(l, "CNPJ");
      d.Emit.IE = Texto(l, "IE");
      d.Emit.xNome = Texto(l, "xNome");
    }
    for (int i = 1;; ++i) {
      // The reset is needed on every turn, because the previous extraction left the reader inside
      // a single item.
      l.Grupo = l.Arquivo;
      if (l.rExtrai(1, QStringLiteral("itensAverbados"), QString(), i).isEmpty()) break;
      TitensAverbadosCollectionItem& a = d.itensAverbados().New();
      a.dhEmbarque = DataHoraDe(l, "dhEmbarque");
      a.dhAverbacao = DataHoraDe(l, "dhAverbacao");
      a.nDue = Texto(l, "nDue");
      a.nItem = Inteiro(l, "nItem");
      a.nItemDue = Inteiro(l, "nItemDue");
      a.qItem = Inteiro(l, "qItem");
      a.motAlteracao = Inteiro(l, "motAlteracao");
    }

    // From here the reader's text is the event group alone. The answer may be named retEvento or
    // carry the kind, as in retEventoNFe, and the second name is tried only if the first is
    // absent.
    l.Arquivo = grupo;
    QString ret = l.rExtrai(1, QStringLiteral("retEvento"));
    if (ret.isEmpty()) ret = l.rExtrai(1, QStringLiteral("retEvento") + K);
    if (!ret.isEmpty()) {
      TprocEvento_RetInfEvento& r = e.RetinfEvento;
      r.Id = l.rAtributo(QStringLiteral("Id"));
      r.tpAmb = Ambiente(l);
      r.verAplic = Texto(l, "verAplic");
      r.cOrgao = Inteiro(l, "cOrgao");
      r.cStat = Inteiro(l, "cStat");
      r.xMotivo = Texto(l, "xMotivo");
      r.chDFe = Texto(l, ch);
      r.tpEvento = TipoEvento(l, K);
      r.xEvento = Texto(l, "xEvento");
      r.nSeqEvento = Inteiro(l, "nSeqEvento");
      r.CNPJDest = Texto(l, "CNPJDest");
      r.dhRegEvento = DataHoraDe(l, "dhRegEvento");
      r.nProt = Texto(l, "nProt");
    }
  }
}

}  // namespace vvnNFe
