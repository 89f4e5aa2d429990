// The event batch from an INI text and from saved event files.
#include "fiscal/dfe/FormularioIni.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/RetEnvEvento.h"

namespace vvnNFe {

namespace {

using dfe::ApenasDigitos;
using dfe::TextoParaDataHora;
using dfe::TextoParaDecimal;

// Pads with zeros on the left: ("EVENTO", 1, 3) gives "EVENTO001" and ("autXML", 1, 2) gives
// "autXML01". A number wider than largura is not cut.
QString Numerada(const char* prefixo, int n, int largura) {
  return QString::fromLatin1(prefixo) + QString::number(n).rightJustified(largura, QLatin1Char('0'));
}

// The reads of one section, each key with its default.
struct Secao {
  // Held by reference, so the INI must outlive every Secao built on it.
  const ini::IniMemoria& ini;
  QString nome;

  QString texto(const char* chave, const QString& padrao = QString()) const {
    return ini.ReadString(nome, QString::fromLatin1(chave), padrao);
  }
  int inteiro(const char* chave, int padrao = 0) const { return ini.ReadInteger(nome, QString::fromLatin1(chave), padrao); }
  // A missing key reaches the conversion as "0", not as an empty text.
  dfe::DataHora data(const char* chave) const { return TextoParaDataHora(texto(chave, QStringLiteral("0"))); }
  double decimal(const char* chave) const { return TextoParaDecimal(texto(chave), 0); }
  Currency valor(const char* chave) const { return Currency::DeDouble(decimal(chave)); }
  template <class E, std::size_t N>
  E codigo(const char* chave, const char* padrao, const CodigoEnum<E> (&tabela)[N]) const {
    // StrToEnumerado needs the flag; it is not passed on, so the caller gets a value but no word
    // of an unknown code.
    bool ok = false;
    return dfe::StrToEnumerado(ok, texto(chave, QString::fromLatin1(padrao)), tabela);
  }
};

void LerDetalhes(const ini::IniMemoria& ini, const Secao& s, TInfEvento& ev) {
  TDetEvento& det = ev.detEvento;
  // EPEC reads its own keys and returns before the common ones, so xCondUso stays empty here
  // instead of taking the default conditions.
  if (ev.tpEvento == dfe::teEPECNFe) {
    det.tpAutor = s.codigo("tpAutor", "1", tabTipoAutor);
    det.dhEmi = s.data("dhEmi");
    det.tpNF = s.codigo("tpNF", "1", dfe::tabTipoNFe);
    det.IE = s.texto("IE");
    det.vNF = s.valor("vNF");
    det.vICMS = s.valor("vICMS");
    det.vST = s.valor("vST");
    // The section carries no event number: two EPEC events in one INI get the same recipient.
    const Secao dest{ini, QStringLiteral("DEST")};
    det.dest.UF = dest.texto("DestUF");
    det.dest.CNPJCPF = dest.texto("DestCNPJCPF");
    det.dest.IE = dest.texto("DestIE");
    return;
  }
  det.xCorrecao = s.texto("xCorrecao");
  // Goes through the setter, so a missing key stores kCondicoesUsoCCe, whatever the type of event,
  // EPEC excepted.
  det.setxCondUso(s.texto("xCondUso"));
  det.nProt = s.texto("nProt");
  det.xJust = s.texto("xJust");
  det.chNFeRef = s.texto("chNFeRef");
  det.nProtEvento = s.texto("nProtEvento");
  switch (ev.tpEvento) {
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2:
      for (int i = 1; i <= 999; ++i) {
        const Secao item{ini, Numerada("itemPedido", i, 3)};
        // The first section whose qtdeItem holds no digit ends the list: with itemPedido001 and
        // itemPedido003 just the first is read. A quantity of "0" has a digit and counts as an
        // item. The sections are not tied to an event, so every extension request in the INI reads
        // the same items.
        if (ApenasDigitos(item.texto("qtdeItem")).isEmpty()) break;
        auto& novo = det.itemPedido.New();
        novo.qtdeItem = item.valor("qtdeItem");
        novo.numItem = item.inteiro("numItem");
      }
      break;
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2: det.idPedidoCancelado = s.texto("idPedidoCancelado"); break;
    case dfe::teComprEntregaNFe:
      det.tpAutor = s.codigo("tpAutor", "1", tabTipoAutor);
      det.dhEntrega = s.data("dhEntrega");
      det.nDoc = s.texto("nDoc");
      det.xNome = s.texto("xNome");
      det.latGPS = s.decimal("latGPS");
      det.longGPS = s.decimal("longGPS");
      det.hashComprovante = s.texto("hashComprovante");
      det.dhHashComprovante = s.data("dhHashComprovante");
      break;
    case dfe::teCancComprEntregaNFe: det.tpAutor = s.codigo("tpAutor", "1", tabTipoAutor); break;
    case dfe::teAtorInteressadoNFe:
      det.tpAutor = s.codigo("tpAutor", "1", tabTipoAutor);
      det.tpAutorizacao = s.codigo("tpAutorizacao", "", tabAutorizacao);
      for (int i = 1; i <= 99; ++i) {
        // The document is stored as digits only: "123.456.789-09" becomes "12345678909". A text
        // without digits ends the list.
        const QString doc = ApenasDigitos(Secao{ini, Numerada("autXML", i, 2)}.texto("CNPJCPF"));
        if (doc.isEmpty()) break;
        det.autXML.New().CNPJCPF = doc;
      }
      break;
    case dfe::teInsucessoEntregaNFe:
      // LerFromIni has already read this key with default 0; this second read makes a missing key
      // 92 for this type.
      det.cOrgaoAutor = s.inteiro("cOrgaoAutor", 92);
      det.dhTentativaEntrega = s.data("dhTentativaEntrega");
      det.nTentativa = s.inteiro("nTentativa", 1);
      det.tpMotivo = s.codigo("tpMotivo", "1", tabTpMotivo);
      det.xJustMotivo = s.texto("xJustMotivo");
      det.latGPS = s.decimal("latGPS");
      det.longGPS = s.decimal("longGPS");
      det.hashTentativaEntrega = s.texto("hashTentativaEntrega");
      det.dhHashTentativaEntrega = s.data("dhHashTentativaEntrega");
      det.UF = s.texto("UF");
      break;
    case dfe::teCancInsucessoEntregaNFe: det.cOrgaoAutor = s.inteiro("cOrgaoAutor", 92); break;
    case dfe::teConcFinanceira:
      for (int i = 1; i <= 999; ++i) {
        const Secao pag{ini, Numerada("dePag", i, 3)};
        // Same end rule as the order items: "0,00" still opens a payment, an empty or missing vPag
        // stops the loop.
        if (ApenasDigitos(pag.texto("vPag")).isEmpty()) break;
        auto& p = det.detPag.New();
        p.vPag = pag.valor("vPag");
        p.indPag = pag.codigo("indPag", "", tabIndicadorPagamento);
        p.tPag = pag.codigo("tPag", "01", tabFormaPagamento);
        p.xPag = pag.texto("xPag");
        p.dPag = pag.data("dPag");
        p.CNPJPag = pag.texto("CNPJPag");
        p.UFPag = pag.texto("UFPag");
        p.CNPJIF = pag.texto("CNPJIF");
        p.tBand = pag.codigo("tBand", "", tabBandeiraCartao);
        p.cAut = pag.texto("cAut");
        p.CNPJReceb = pag.texto("CNPJReceb");
        p.UFReceb = pag.texto("UFReceb");
      }
      break;
    default: break;
  }
}

}  // namespace

bool TEventoNFe::LerFromIni(const QString& AIniString, bool CCe) {
  // Emptied before the text is loaded, so when CarregarIni raises, the earlier events are already
  // gone.
  FEvento.Clear();
  ini::IniMemoria ini;
  dfe::CarregarIni(AIniString, ini);

  const auto lote = [&ini](const char* secao, qlonglong padrao) {
    bool ok = false;
    // Read as text and converted to 64 bits, so a 15-digit batch number fits. An empty or
    // non-numeric text fails the conversion and gives padrao.
    const qlonglong v = ini.ReadString(QString::fromLatin1(secao), QStringLiteral("idLote"), QString()).trimmed().toLongLong(&ok);
    return ok ? v : padrao;
  };
  // The EVENTO section wins, then CCE, then 0: with "abc" in EVENTO and 7 in CCE the result is 7.
  idLote = lote("EVENTO", lote("CCE", 0));

  for (int i = 1; i <= 999; ++i) {
    const Secao s{ini, Numerada("EVENTO", i, 3)};
    const QString chave = s.texto("chNFe");
    if (chave.isEmpty() || chave.compare(QLatin1String("FIM"), Qt::CaseInsensitive) == 0) break;
    TInfEvento& ev = FEvento.New().InfEvento;
    // A missing key stores 0, which makes the getter fall back to the first two digits of chNFe.
    ev.setcOrgao(s.inteiro("cOrgao"));
    ev.CNPJ = s.texto("CNPJ");
    ev.chNFe = chave;
    ev.dhEvento = s.data("dhEvento");
    // Must be set before LerDetalhes, which picks the keys to read by this type. With CCe the
    // section's own tpEvento is not looked at.
    ev.tpEvento = CCe ? dfe::teCCe : s.codigo("tpEvento", "", tabTpEventoNFe);
    ev.nSeqEvento = s.inteiro("nSeqEvento", 1);
    ev.versaoEvento = s.texto("versaoEvento", QStringLiteral("1.00"));
    ev.detEvento.cOrgaoAutor = s.inteiro("cOrgaoAutor");
    ev.detEvento.verAplic = s.texto("verAplic", QStringLiteral("1.0"));
    LerDetalhes(ini, s, ev);
  }
  return true;
}

bool TEventoNFe::LerXML(const QString& CaminhoArquivo) {
  dfe::TLeitor leitor;
  leitor.CarregarArquivo(CaminhoArquivo);
  return LerXMLFromString(leitor.Arquivo);
}

bool TEventoNFe::LerXMLFromString(const QString& AXML) {
  TRetEventoNFe leitor;
  leitor.XmlRetorno = AXML;
  // Kept for the return value only; the copying below runs even when the reading failed.
  const bool ok = leitor.LerXml();

  TInfEventoCollectionItem& item = FEvento.New();
  item.XML = AXML.toUtf8();

  // What a saved event tells of itself; the lists of items and payments are
  // not read back from XML, and only the first downloader is.
  TInfEvento& ev = item.InfEvento;
  ev = leitor.InfEvento;
  // Stores what the getter answers: a body read as 0 with a key starting "35" becomes a stored 35,
  // and no longer follows later changes of chNFe.
  ev.setcOrgao(leitor.InfEvento.cOrgao());
  TDetEvento& det = ev.detEvento;
  det.versao.clear();
  det.itemPedido.Clear();
  det.detPag.Clear();
  while (det.autXML.Count() > 1) det.autXML.Delete(det.autXML.Count() - 1);
  // Passing the text through the setter turns an empty one into the standard conditions, for an
  // event of any type.
  det.setxCondUso(leitor.InfEvento.detEvento.xCondUso());

  item.signature.URI = leitor.signature.URI;
  item.signature.DigestValue = leitor.signature.DigestValue;
  item.signature.SignatureValue = leitor.signature.SignatureValue;
  item.signature.X509Certificate = leitor.signature.X509Certificate;

  // Only the first result is taken; without one, RetInfEvento keeps its initial values.
  if (leitor.retEvento.Count() > 0) {
    item.RetInfEvento = leitor.retEvento.Items(0).RetInfEvento;
    item.RetInfEvento.NomeArquivo.clear();
    item.RetInfEvento.chNFePend.Clear();
  }
  return ok;
}

}  // namespace vvnNFe
