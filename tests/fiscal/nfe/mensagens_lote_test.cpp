// The batch messages and the situation answer, read and written on their
// own: what each answer code makes of the protocols, the receipt request's
// layout, and the names an extracted event may take.
#include <gtest/gtest.h>

#include "apoio_nfe_w.h"
#include "fiscal/nfe/ConsSitNFe.h"
#include "fiscal/nfe/NFeConsulta.h"
#include "fiscal/nfe/RetEnvNFe.h"
#include "platform/app/Clock.h"

using namespace vvnNFe;

namespace {

// Builds answer texts by hand from a status code and optional blocks, hands them to the message
// readers, and compares the fields that come out. The tables vary the code and the blocks, so a
// row shows which parts a reader takes or ignores under that code. The request classes are run the
// other way: they generate XML, which is checked against the schema files, and a file name. The
// last test works on loose event fragments and replaces the application's clock while it runs, so
// its time-based names can be foreseen.
const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// Keys have 44 digits, a length the receipt test checks on what was read. This same key is written
// out again inside kInfCanc and kEvento, so all of them must change together.
const QString kChave1 = QStringLiteral("35240511222333000181550010000001231000001234");
const QString kChave2 = QStringLiteral("35240511222333000181550010000001241000001240");

// The last 12 digits of the key follow 135 to form a 15-digit protocol number: kChave1 gives
// 135231000001234, and the Id is the same with ID in front. The three values go in through one arg
// call, which fills both uses of %1 and %3 in a single pass. With comInfProt false the element is
// empty and the key and code are ignored.
QString prot(const QString& chave, int cStat, bool comInfProt = true) {
  if (!comInfProt) return QStringLiteral("<protNFe versao=\"4.00\"></protNFe>");
  return QStringLiteral(
             "<protNFe versao=\"4.00\"><infProt Id=\"ID135%1\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>%2</chNFe>"
             "<dhRecbto>2026-12-19T10:00:05-03:00</dhRecbto><nProt>135%1</nProt><digVal>abc=</digVal><cStat>%3</cStat>"
             "<xMotivo>m%3</xMotivo></infProt></protNFe>")
      .arg(chave.right(12), chave, QString::number(cStat));
}

// The optional message goes ahead of the protocols and after cUF, so a reader has to pass over it
// to reach the first protNFe.
QString retConsReci(int cStat, const QString& prots, const QString& msg = QString()) {
  return QStringLiteral("<retConsReciNFe xmlns=\"") + kNS +
         QStringLiteral("\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><nRec>351000000000001</nRec><cStat>") +
         QString::number(cStat) + QStringLiteral("</cStat><xMotivo>Lote</xMotivo><cUF>35</cUF>") + msg + prots +
         QStringLiteral("</retConsReciNFe>");
}

// Code 105 must yield no items even though a protocol is in the text, while 104 yields one per
// protNFe in document order. An answer with another root must be refused and leave the fields at
// zero.
TEST(MensagensLote, RespostaDoReciboPorCodigo) {
  const struct {
    const char* nome;
    QString texto;
    bool lida;
    int cStat;
    // The length of this list is also the expected number of items. The value -1 marks an item
    // that must still exist, so that the following ones keep their positions.
    std::vector<int> protocolos;  // cStat of each item read, -1: no infProt
    int cMsg;
  } casos[] = {
      {"105 ignora os protocolos", retConsReci(105, prot(kChave1, 100)), true, 105, {}, 0},
      {"104 com três, na ordem", retConsReci(104, prot(kChave1, 100) + prot(kChave2, 539) + prot(kChave1, 302)), true, 104,
       {100, 539, 302}, 0},
      {"protocolo sem infProt", retConsReci(104, prot(kChave1, 100, false) + prot(kChave2, 100)), true, 104, {-1, 100}, 0},
      {"mensagem da SEFAZ antes dos protocolos",
       retConsReci(104, prot(kChave1, 100), QStringLiteral("<cMsg>7</cMsg><xMsg>aviso</xMsg>")), true, 104, {100}, 7},
      {"não é resposta de recibo", QStringLiteral("<retConsSitNFe><cStat>100</cStat></retConsSitNFe>"), false, 0, {}, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TRetConsReciDFe r;
    r.Leitor.Arquivo = caso.texto;
    EXPECT_EQ(r.LerXML(), caso.lida);
    EXPECT_EQ(r.cStat, caso.cStat);
    EXPECT_EQ(r.cMsg, caso.cMsg);
    // This check is fatal because the loop below indexes both lists with the same i.
    ASSERT_EQ(r.ProtDFe.size(), caso.protocolos.size());
    for (size_t i = 0; i < caso.protocolos.size(); ++i) {
      const TProtDFeCollectionItem& p = r.ProtDFe[i];
      // The raw element text is kept for every item, with or without infProt inside it.
      EXPECT_TRUE(p.XMLprotDFe.startsWith(QLatin1String("<protNFe")));
      EXPECT_TRUE(p.XMLprotDFe.endsWith(QLatin1String("</protNFe>")));
      // An empty protNFe leaves the parsed fields at their initial values: no key and code 0.
      if (caso.protocolos[i] < 0) {
        EXPECT_TRUE(p.chDFe.isEmpty());
        EXPECT_EQ(p.cStat, 0);
      } else {
        EXPECT_EQ(p.cStat, caso.protocolos[i]);
        EXPECT_EQ(p.chDFe.size(), 44);
        EXPECT_EQ(p.digVal, QStringLiteral("abc="));
        EXPECT_TRUE(p.Id.startsWith(QLatin1String("ID135")));
        // Each item holds its own element only.
        EXPECT_EQ(p.XMLprotDFe.count(QLatin1String("<protNFe")), 1);
      }
    }
  }
  // Zero is also the code of an untouched reader, which is why the refused row of the table can
  // expect 0.
  EXPECT_EQ(TRetConsReciDFe().cStat, 0);
}

TEST(MensagensLote, RespostaDoLoteRecebido) {
  TretEnvNFe r;
  // All tags carry a namespace prefix, which the reader must see through. The receipt date stands
  // outside infRec in this text, yet is expected in infRec.dhRecbto below.
  r.Leitor.Arquivo = QStringLiteral("<ns2:retEnviNFe xmlns:ns2=\"") + kNS +
                     QStringLiteral("\" versao=\"4.00\"><ns2:tpAmb>2</ns2:tpAmb><ns2:verAplic>SP</ns2:verAplic><ns2:cStat>103"
                                    "</ns2:cStat><ns2:xMotivo>Lote recebido com sucesso</ns2:xMotivo><ns2:cUF>35</ns2:cUF>"
                                    "<ns2:dhRecbto>2026-12-19T10:00:05-03:00</ns2:dhRecbto><ns2:infRec><ns2:nRec>3510000000"
                                    "00001</ns2:nRec><ns2:tMed>3</ns2:tMed></ns2:infRec></ns2:retEnviNFe>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 103);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.infRec.nRec, QStringLiteral("351000000000001"));
  EXPECT_EQ(r.infRec.tMed, 3);
  EXPECT_FALSE(r.infRec.dhRecbto.EhZero());

  // A service status answer has a cStat too, but under another root; its 107 must not be taken
  // over.
  TretEnvNFe nada;
  nada.Leitor.Arquivo = QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
  EXPECT_FALSE(nada.LerXml());
  EXPECT_EQ(nada.cStat, 0);
}

// A receipt number of 15 digits passes, while one of 14 makes GerarXML return false. The XML is
// still produced with the number as given, so a false result does not mean that there is no text.
TEST(MensagensLote, PedidoDeReciboValidoEODe14DigitosComAlerta) {
  const struct {
    const char* recibo;
    bool semAlerta;
  } casos[] = {{"351000000000001", true}, {"35100000000001", false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.recibo);
    // The second argument is the whole namespace attribute, name and quotes included, not just its
    // value.
    TConsReciDFe c(QStringLiteral("4.00"), QStringLiteral("xmlns=\"") + kNS + QLatin1Char('"'), QStringLiteral("NFe"));
    c.tpAmb = dfe::taHomologacao;
    c.nRec = QString::fromLatin1(caso.recibo);
    EXPECT_EQ(c.GerarXML(), caso.semAlerta);
    const QString xml = c.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(xml.contains(QStringLiteral("<nRec>") + c.nRec + QStringLiteral("</nRec>"))) << xml.toStdString();
    EXPECT_EQ(c.ObterNomeArquivo(), c.nRec + QStringLiteral("-ped-rec.xml"));
    // Only the 15-digit request is held against the schema; the other one is expected to raise the
    // alert, not to validate.
    if (caso.semAlerta) {
      EXPECT_EQ(kvtest::ErrosEsquema(xml, QStringLiteral("consReciNFe_v4.00.xsd")), QStringList());
    }
  }
}

// The answer's own key is fixed to kChave1, whatever the blocks hold, so chNfe can be checked in
// every row.
QString retConsSit(int cStat, const QString& blocos) {
  return QStringLiteral("<retConsSitNFe xmlns=\"") + kNS +
         QStringLiteral("\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>") + QString::number(cStat) +
         QStringLiteral("</cStat><xMotivo>x</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:00:05-03:00</dhRecbto><chNFe>") +
         kChave1 + QStringLiteral("</chNFe>") + blocos + QStringLiteral("</retConsSitNFe>");
}

// Its inner code is 101 and its protocol 135999, both different from those of prot(), so a mix-up
// between the two records would show.
const QString kInfCanc = QStringLiteral(
    "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat><xMotivo>c</xMotivo>"
    "<cUF>35</cUF><chNFe>35240511222333000181550010000001231000001234</chNFe><dhRecbto>2026-12-19T11:00:00-03:00"
    "</dhRecbto><nProt>135999</nProt></infCanc></retCancNFe>");
// The event carries two protocol numbers: 135 in the request part and 135888 in the registration
// answer. The test expects the latter. The Id is ID, the event type 110111, the 44-digit key and
// the sequence 01.
const QString kEvento = QStringLiteral(
    "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID1101113524051122233300018155001000000123"
    "100000123401\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"
    "35240511222333000181550010000001231000001234</chNFe><dhEvento>2026-12-19T11:00:00-03:00</dhEvento><tpEvento>110111"
    "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
    "</descEvento><nProt>135</nProt><xJust>Venda desfeita pelo cliente</xJust></detEvento></infEvento></evento>"
    "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
    "<xMotivo>ok</xMotivo><chNFe>35240511222333000181550010000001231000001234</chNFe><tpEvento>110111</tpEvento>"
    "<nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-19T11:00:01-03:00</dhRegEvento><nProt>135888</nProt></infEvento>"
    "</retEvento></procEventoNFe>");

// The answer's code decides which blocks count. The protocol is read under 100 and 101 but not
// under 135, and infCanc is read under 101 but not under 100. The event is read under both 101 and
// 135.
TEST(MensagensLote, RespostaDaSituacaoPorCodigoEBlocos) {
  const struct {
    const char* nome;
    int cStat;
    QString blocos;
    // Zero stands for a protocol that was not read, whether the code excluded it, infProt was
    // lacking or no protocol was sent.
    int protocolo;  // protNFe.cStat read
    int cancelamento;
    int eventos;
  } casos[] = {
      {"100 com protocolo", 100, prot(kChave1, 100), 100, 0, 0},
      {"101 com infCanc", 101, prot(kChave1, 100) + kInfCanc, 100, 101, 0},
      {"101 com evento", 101, prot(kChave1, 100) + kEvento, 100, 0, 1},
      {"135 não lê o protocolo", 135, prot(kChave1, 100) + kEvento, 0, 0, 1},
      {"217 sem nada", 217, QString(), 0, 0, 0},
      {"infCanc com código autorizado não conta", 100, prot(kChave1, 100) + kInfCanc, 100, 0, 0},
      {"protocolo sem infProt", 100, prot(kChave1, 100, false), 0, 0, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TRetConsSitNFe r(QStringLiteral("4.00"));
    r.XmlRetorno = retConsSit(caso.cStat, caso.blocos);
    // Reading succeeds even for 217 with no blocks at all; the result tells whether the answer was
    // understood, not whether the note was authorised.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, caso.cStat);
    EXPECT_EQ(r.chNfe, kChave1);
    EXPECT_EQ(r.protNFe.cStat, caso.protocolo);
    EXPECT_EQ(r.retCancNFe.cStat, caso.cancelamento);
    EXPECT_EQ(r.procEventoNFe.Count(), caso.eventos);
    if (caso.eventos) {
      const TRetEventoNFe& ev = r.procEventoNFe.GetItem(0);
      // The registration answer is a list within the event, so its size is checked before entry 0
      // is used.
      ASSERT_EQ(ev.retEvento.Count(), 1);
      EXPECT_EQ(ev.retEvento.Items(0).RetInfEvento.nProt, QStringLiteral("135888"));
    }
  }
  // The texts the table reads are answers the authority may give.
  EXPECT_EQ(kvtest::ErrosEsquema(retConsSit(100, prot(kChave1, 100)), QStringLiteral("retConsSitNFe_v4.00.xsd")),
            QStringList());
  // Both an untouched XmlRetorno and text that is not XML must give false.
  TRetConsSitNFe vazio(QStringLiteral("4.00"));
  EXPECT_FALSE(vazio.LerXml());
  vazio.XmlRetorno = QStringLiteral("<isto não é xml");
  EXPECT_FALSE(vazio.LerXml());
}

TEST(MensagensLote, PedidoDeSituacao) {
  TConsSitNFe c;
  c.tpAmb = dfe::taHomologacao;
  c.chNFe = kChave1;
  c.Versao = QStringLiteral("4.00");
  // Here GerarXML returns the text itself, unlike the receipt request, whose GerarXML returns a
  // bool and leaves the text in Gerador.
  EXPECT_EQ(kvtest::ErrosEsquema(c.GerarXML(), QStringLiteral("consSitNFe_v4.00.xsd")), QStringList());
  EXPECT_EQ(c.ObterNomeArquivo(), kChave1 + QStringLiteral("-ped-sit.xml"));
}

TEST(MensagensLote, NomeEPastaDoEventoExtraidoSoDeDigitos) {
  // With the clock held at 10:11:12 on 19 December 2026, the fallback file name is always
  // 20261219101112.
  app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 11, 12)); });
  // Six digits of event type, 44 of key and two of sequence make the 52 digits a usable identifier
  // has.
  const QString id52 = QStringLiteral("110111") + kChave1 + QStringLiteral("01");
  const struct {
    const char* nome;
    QString bloco;
    // The identifier becomes the name only when it is all digits and of full length. The row with
    // a path has 63 characters after ID, more than enough, and still falls back to the time; so do
    // a short one and a missing one.
    QString arquivo;
    // Only the digits are kept, with no demand on their number: 11.222.333/0001-81 gives
    // 11222333000181, 1 stays 1, and text without digits gives an empty string.
    QString cnpj;
  } casos[] = {
      {"identificador do evento", QStringLiteral("<infEvento Id=\"ID") + id52 + QStringLiteral("\"><CNPJ>11222333000181</CNPJ>"),
       id52, QStringLiteral("11222333000181")},
      {"sem Id", QStringLiteral("<infEvento><CNPJ>11.222.333/0001-81</CNPJ>"), QStringLiteral("20261219101112"),
       QStringLiteral("11222333000181")},
      {"caminho no lugar do identificador",
       QStringLiteral("<infEvento Id=\"ID../../../../etc/cron.d/") + QString(40, QLatin1Char('x')) +
           QStringLiteral("\"><CNPJ>../../x</CNPJ>"),
       QStringLiteral("20261219101112"), QString()},
      {"identificador curto", QStringLiteral("<infEvento Id=\"ID123\"><CNPJ>1</CNPJ>"), QStringLiteral("20261219101112"),
       QStringLiteral("1")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(NomeArquivoEvento(caso.bloco), caso.arquivo);
    EXPECT_EQ(CNPJDoEvento(caso.bloco), caso.cnpj);
  }
  // The fixed time must not reach tests that run later in the same process. The checks above are
  // non-fatal, so this line is reached even after a mismatch.
  app::setClock({});
}

}  // namespace
