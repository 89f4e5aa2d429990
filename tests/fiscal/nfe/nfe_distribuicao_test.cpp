// Document distribution: the request by each selector (checked against
// distDFeInt_v1.01.xsd), the answers of the stand-in over HTTPS with one
// document of each kind compressed as gzip, zlib and ZIP (every document
// first checked against its own schema), what each item reads, the names and
// folders, what is saved, and the failures: a schema name that is no kind,
// damaged Base64 or compressed data, an oversized stream, and hostile names,
// keys and identifiers that must not write outside the download folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "SefazTeste.h"
#include "apoio_eventos_nfe.h"
#include "apoio_nfe_servicos.h"
#include "apoio_servicos_sefaz.h"
#include "apoio_nfe_w.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/NFeW.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/nfe/VUVeXmlWriter.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/Clock.h"
#include "platform/zip/GZip.h"

using namespace vvnNFe;
using kvtest::SefazTeste;
using kvtest::u8;
using TC = vvnNFe::TVUVeXmlTipoCampo;

namespace {

// The namespace goes into the summaries and into the expected requests. It has to match the one in
// the schemas, or validation would reject the root element.
const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// A valid key of the test issuer (check digit included).
const QString kChave = QStringLiteral("35241211222333000181550010000012341000012345");

// ------------------------------------------------------------------ documents

// The summaries as the national environment writes them, built on the typed writer.
class EscritorResumo : public TVUVeXmlWriter {
 public:
  // Nothing is generated here: the functions below build the tree element by element and hand it
  // to Texto.
  bool GerarXml() override { return true; }
  // Takes ownership of the tree, so the caller's root is gone after the call and a writer serves
  // one document.
  QString Texto(std::unique_ptr<TVUVeXmlNode> raiz) {
    Document().setRoot(std::move(raiz));
    return Document().Xml().trimmed();
  }
  // AdicionarCampo can return null when there is nothing to write, and then nothing is appended.
  // The limits do not cut a value short: the test with path characters passes keys longer than 44
  // and still expects the whole key to be found in them.
  void Campo(TVUVeXmlNode& pai, TC tipo, const char* tag, const dfe::Valor& v, int min = 1, int max = 60) {
    auto no = AdicionarCampo(tipo, QString(), QString::fromLatin1(tag), static_cast<int16>(min), static_cast<int16>(max), 1, v);
    if (no) pai.AppendChild(std::move(no));
  }

 protected:
  std::unique_ptr<TVUVeXmlWriterOptions> CriarOpcoes() const override {
    return std::make_unique<TVUVeXmlWriterOptions>();
  }
};

// The defaults give a summary that passes its schema, so a test changes only the field it is
// about.
struct ResumoNFe {
  QString chave = kChave;
  QString cnpj = kvtest::kCnpjEmitente;
  QString xNome = u8("EMPRESA TESTE LTDA");
  QString ie = QStringLiteral("110042490114");
  // November, while the fixture's clock stands at 19 December 2026. A folder named 202611 or
  // 202612 thus tells whether the emission date or the current date was used.
  QString dhEmi = QStringLiteral("2026-11-03T09:15:00-03:00");
  QString vNF = QStringLiteral("1534.70");
  QString cSit = QStringLiteral("1");
};

// The fields are appended in the sequence the schema lays down, so moving a line makes the result
// invalid even with the same content.
QString ResNFe(const ResumoNFe& r) {
  EscritorResumo w;
  auto raiz = w.CriarElemento(QStringLiteral("resNFe"), kNs);
  raiz->SetAttribute(QStringLiteral("versao"), QStringLiteral("1.01"));
  w.Campo(*raiz, TC::tcStr, "chNFe", r.chave, 44, 44);
  w.Campo(*raiz, TC::tcStr, "CNPJ", r.cnpj, 14, 14);
  w.Campo(*raiz, TC::tcStr, "xNome", r.xNome);
  w.Campo(*raiz, TC::tcStr, "IE", r.ie, 2, 14);
  w.Campo(*raiz, TC::tcStr, "dhEmi", r.dhEmi, 25, 25);
  w.Campo(*raiz, TC::tcStr, "tpNF", QStringLiteral("1"), 1, 1);
  w.Campo(*raiz, TC::tcStr, "vNF", r.vNF, 1, 16);
  w.Campo(*raiz, TC::tcStr, "digVal", QStringLiteral("q5bBxU0z3XkGBpFn4lU+o1vT0Jg="), 28, 28);
  w.Campo(*raiz, TC::tcStr, "dhRecbto", QStringLiteral("2026-11-03T09:15:07-03:00"), 25, 25);
  w.Campo(*raiz, TC::tcStr, "nProt", QStringLiteral("135260000001234"), 15, 15);
  w.Campo(*raiz, TC::tcStr, "cSitNFe", r.cSit, 1, 1);
  return w.Texto(std::move(raiz));
}

struct ResumoEvento {
  QString chave = kChave;
  QString tpEvento = QStringLiteral("110111");
  int nSeq = 1;
  // October, a third month, so that an event filed by its own date cannot be confused with a
  // note's month or the clock's. Its CNPJ is the recipient's, which gives it a company folder of
  // its own as well.
  QString dhEvento = QStringLiteral("2026-10-20T16:40:00-03:00");
};

QString ResEvento(const ResumoEvento& r) {
  EscritorResumo w;
  auto raiz = w.CriarElemento(QStringLiteral("resEvento"), kNs);
  raiz->SetAttribute(QStringLiteral("versao"), QStringLiteral("1.01"));
  w.Campo(*raiz, TC::tcStr, "cOrgao", QStringLiteral("35"), 2, 2);
  w.Campo(*raiz, TC::tcStr, "CNPJ", kvtest::kCnpjDestinatario, 14, 14);
  w.Campo(*raiz, TC::tcStr, "chNFe", r.chave, 44, 44);
  w.Campo(*raiz, TC::tcStr, "dhEvento", r.dhEvento, 25, 25);
  w.Campo(*raiz, TC::tcStr, "tpEvento", r.tpEvento, 6, 6);
  // Written without padding, as "1"; the two digits in the file name, 01, are put there by the
  // code that names the document.
  w.Campo(*raiz, TC::tcStr, "nSeqEvento", QString::number(r.nSeq), 1, 2);
  w.Campo(*raiz, TC::tcStr, "xEvento", u8("Cancelamento"));
  w.Campo(*raiz, TC::tcStr, "dhRecbto", QStringLiteral("2026-10-20T16:40:09-03:00"), 25, 25);
  w.Campo(*raiz, TC::tcStr, "nProt", QStringLiteral("135260000004321"), 15, 15);
  return w.Texto(std::move(raiz));
}

// A complete document by the NF-e writer with its protocol (nfeProc).
struct DocumentoCompleto {
  TNFe doc;
  QString xml;
  QString chave;
  // Generating takes two passes. The key exists only once the writer has built the document, yet
  // the protocol in the same document must quote it, so the first pass yields the key and the
  // second writes the final text. The callers use layouts 400 and 200, with answer 100 or 101.
  DocumentoCompleto(int versao, int cStat) {
    kvtest::PreencherDocumentoBase(doc, versao, 55);
    kvtest::AdicionarItemSimples(doc);
    // The writer is told to emit the signature only for a signed document, so these fields must be
    // filled before either pass, or the note would come out without the element.
    doc.signature.DigestValue = u8("q5bBxU0z3XkGBpFn4lU+o1vT0Jg=");
    doc.signature.SignatureValue = u8("Zm9vYmFyYmF6cXV4");
    doc.signature.X509Certificate = u8("MIIBkTCB+wIJAKHHIGAA");
    TProcNFe& p = doc.procNFe;
    p.tpAmb = dfe::taHomologacao;
    p.verAplic = u8("SP_NFE_PL009_V4");
    p.dhRecbto = dfe::DataHora::DeQDateTime(QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9)));
    p.nProt = u8("135240000001111");
    p.digVal = u8("q5bBxU0z3XkGBpFn4lU+o1vT0Jg=");
    p.cStat = cStat;
    p.xMotivo = cStat == 101 ? u8("Cancelamento de NF-e homologado") : u8("Autorizado o uso da NF-e");
    // Two protocol versions are known here: 400 and above give 4.00, and anything lower gives
    // 2.00.
    p.Versao = versao >= 400 ? u8("4.00") : u8("2.00");
    kvtest::Escritor e(doc);
    e.w.Opcoes.GerarTagAssinatura = dfe::taSomenteSeAssinada;
    e.w.GerarXml();
    // The identifier is the prefix NFe followed by the 44 digits, so dropping three characters
    // leaves the key.
    chave = doc.infNFe.ID.mid(3);
    // The protocol names the key the writer built.
    p.chNFe = chave;
    // A new writer over the same document, which now has the key in its protocol; the options
    // belong to the writer and must be set again.
    kvtest::Escritor e2(doc);
    e2.w.Opcoes.GerarTagAssinatura = dfe::taSomenteSeAssinada;
    e2.w.GerarXml();
    xml = e2.w.Gerador.ArquivoFormatoXML;
  }
};

// A complete event signed by the test company (procEventoNFe); `detalhe` the detEvento.
QString ProcEvento(kvtest::eventos::Assinante& a, const QString& tpEvento, const QString& detalhe) {
  // The event and its answer are filled with the same key and type, since the complete document
  // joins both. Only the event is signed; the answer is wrapped around it afterwards.
  kvtest::eventos::Evento e;
  e.chNFe = kChave;
  e.tpEvento = tpEvento;
  e.detEvento = detalhe;
  kvtest::eventos::Resultado r;
  r.chNFe = kChave;
  r.tpEvento = tpEvento;
  r.xEvento = u8("Evento registrado");
  r.nProt = u8("135240000009999");
  return kvtest::eventos::ProcEventoNFe(a.Assinado(e), r);
}

QString DetAverbacao() {
  using kvtest::eventos::el;
  // The number `n` goes into both nItem and nItemDue, while the declaration and the quantity vary:
  // item 1 has 10 units and item 2 has 25. Different values let the reading test see whether two
  // items were mixed up.
  auto item = [](const char* n, const char* due, const char* q) {
    return el(u8("itensAverbados"), el(u8("dhEmbarque"), u8("2024-12-11T08:00:00-03:00")) +
                                        el(u8("dhAverbacao"), u8("2024-12-12T09:30:00-03:00")) + el(u8("nDue"), u8(due)) +
                                        el(u8("nItem"), u8(n)) + el(u8("nItemDue"), u8(n)) + el(u8("qItem"), u8(q)) +
                                        el(u8("motAlteracao"), u8("1")));
  };
  // The root is concatenated by hand because it carries the versao attribute, unlike the elements
  // made with `el`.
  return u8("<detEvento versao=\"1.00\">") + el(u8("descEvento"), u8("Averbação para Exportação")) + el(u8("tpAutor"), u8("5")) +
         el(u8("verAplic"), u8("SISCOMEX")) + item("1", "24BR0000012345", "10") + item("2", "24BR0000012346", "25") +
         u8("</detEvento>");
}

SefazTeste::DocumentoDistribuido Doc(const char* nsu, const char* schema, const QString& xml,
                                     SefazTeste::Compressao c = SefazTeste::Compressao::GZip) {
  SefazTeste::DocumentoDistribuido d;
  // Sequence numbers travel with fifteen digits, so "2" becomes 000000000000002, the form the
  // error messages quote. `conteudo` is not set here; a test that wants a damaged payload fills it
  // with the encoded text itself.
  d.nsu = QByteArray(nsu).rightJustified(15, '0');
  d.schema = schema;
  d.xml = xml.toUtf8();
  d.compressao = c;
  return d;
}


// The request's distDFeInt element (its tags included), empty when none.
QString DistDFeIntDoPedido(const QByteArray& corpo) {
  const QString t = QString::fromUtf8(corpo);
  // The blank after the tag name means the element is found only when it has attributes. If either
  // end is missing, b is -1 and the result is empty, so a later check fails on an empty text
  // instead of on a fragment.
  const qsizetype a = t.indexOf(u8("<distDFeInt "));
  const QString fim = u8("</distDFeInt>");
  const qsizetype b = a < 0 ? -1 : t.indexOf(fim, a);
  return b < 0 ? QString() : t.mid(a, b + fim.size() - a);
}

QStringList ArquivosAbaixo(const QString& pasta) { return kvtest::ArquivosAbaixo(pasta, u8("*")); }

// ------------------------------------------------------------------ the request

TEST(PedidoDistribuicao, CadaSeletorVaiSozinhoEValidoNoEsquema) {
  // A request carries one selector, by precedence: NSU first, then the key, then ultNSU. The row
  // with 77 and a key asks by NSU, and the row with 55 and a key asks by key. With none given,
  // ultNSU goes as fifteen zeros, and so does one that is not a number or has more than fifteen
  // digits.
  struct Caso {
    const char* nome;
    const char* ultNSU;
    const char* nsu;
    QString chave;
    const char* cnpjcpf;
    QString esperado;  // the selector group as written
    bool semAlerta;
  };
  // Replaces the last digit, the check digit, by one that is certainly different: 9, or 0 when it
  // already was 9. The key here ends in 5 and so becomes one ending in 9, with the length
  // unchanged.
  const QString chaveInvalida = kChave.left(43) + QLatin1Char(kChave.at(43) == QLatin1Char('9') ? '0' : '9');
  const Caso casos[] = {
      {"um NSU", "", "123", {}, "11222333000181", u8("<consNSU><NSU>000000000000123</NSU></consNSU>"), true},
      {"quinze noves", "999999999999999", "", {}, "11222333000181",
       u8("<distNSU><ultNSU>999999999999999</ultNSU></distNSU>"), true},
      {"NSU e chave", "", "77", kChave, "11222333000181", u8("<consNSU><NSU>000000000000077</NSU></consNSU>"), true},
      {"só a chave", "55", "", kChave, "11222333000181", u8("<consChNFe><chNFe>") + kChave + u8("</chNFe></consChNFe>"),
       true},
      {"nada", "", "", {}, "11222333000181", u8("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), true},
      {"ultNSU que não é número", "12a", "", {}, "52998224725",
       u8("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), true},
      {"ultNSU de dezesseis dígitos", "1234567890123456", "", {}, "11222333000181",
       u8("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), true},
      {"chave inválida segue como está", "", "", chaveInvalida, "11222333000181",
       u8("<consChNFe><chNFe>") + chaveInvalida + u8("</chNFe></consChNFe>"), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TDistDFeInt d(u8("1.01"), u8("xmlns=\"") + kNs + u8("\""), QString(), u8("consChNFe"), u8("chNFe"), true);
    d.tpAmb = dfe::taHomologacao;
    d.cUFAutor = 35;
    d.CNPJCPF = u8(c.cnpjcpf);
    d.ultNSU = u8(c.ultNSU);
    d.NSU = u8(c.nsu);
    d.Chave = c.chave;
    // The return value tells whether alerts were raised, not whether a text was made: for the key
    // with the wrong check digit it is false, and the XML compared below is still complete.
    EXPECT_EQ(d.GerarXML(), c.semAlerta) << d.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
    const QString xml = d.Gerador.ArquivoFormatoXML;
    // The length of the number chooses the element: fourteen digits give CNPJ, and the eleven of
    // 52998224725 give CPF.
    const QString doc = QString::fromLatin1(strlen(c.cnpjcpf) == 14 ? "<CNPJ>" : "<CPF>") + u8(c.cnpjcpf);
    EXPECT_EQ(xml, u8("<distDFeInt xmlns=\"") + kNs + u8("\" versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>") + doc +
                       QString::fromLatin1(strlen(c.cnpjcpf) == 14 ? "</CNPJ>" : "</CPF>") + c.esperado + u8("</distDFeInt>"));
    // Rows without alerts must pass both validators. The other row is held to exactly one alert,
    // so a second complaint about the same key would also fail.
    if (c.semAlerta) {
      EXPECT_EQ(kvtest::ErrosEsquema(xml, u8("distDFeInt_v1.01.xsd")), QStringList());
      EXPECT_EQ(kvtest::ErrosXmllint(xml, u8("distDFeInt_v1.01.xsd")), QString());
    } else {
      ASSERT_EQ(d.Gerador.ListaDeAlertas.size(), 1);
      EXPECT_TRUE(d.Gerador.ListaDeAlertas[0].contains(u8("Chave do DFe inválida")));
    }
  }
}

// The names of the key group and of the key element are constructor arguments, which lets the same
// class ask for another kind of document. A wrapper name given as third argument encloses the
// request, while an empty one, as in the test above, leaves distDFeInt as the root.
TEST(PedidoDistribuicao, GrupoEnvolventeENomeDoArquivo) {
  // The file name is built from the clock, so it is fixed here: 19 December 2026 at 10:04:05 gives
  // 20261219100405.
  app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 4, 5)); });
  TDistDFeInt d(u8("1.01"), QString(), u8("nfeDadosMsg"), u8("consChCTe"), u8("chCTe"), false);
  d.CNPJCPF = kvtest::kCnpjEmitente;
  d.Chave = kChave;
  d.GerarXML();
  EXPECT_EQ(d.Gerador.ArquivoFormatoXML,
            u8("<nfeDadosMsg><distDFeInt versao=\"1.01\"><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><consChCTe><chCTe>") +
                kChave + u8("</chCTe></consChCTe></distDFeInt></nfeDadosMsg>"));
  EXPECT_EQ(d.ObterNomeArquivo(), u8("20261219100405-con-dist-dfe.xml"));
  // The clock is shared by the whole program, so it is handed back, or later tests would run on
  // this date.
  app::setClock({});
}

// ------------------------------------------------------------------ the reader alone

// An answer with a good summary first and then the given docZip.
QString RespostaComDefeito(const SefazTeste::DocumentoDistribuido& ruim) {
  // The good document goes first on purpose: the tests can then check that what was read before
  // the failure is still there.
  SefazTeste::CenarioDistribuicao c;
  c.documentos = {Doc("1", "resNFe_v1.01.xsd", ResNFe({})), ruim};
  return QString::fromUtf8(SefazTeste::documentoDistribuicao(c));
}

// Each case breaks at a different stage: the schema name, the Base64, the compressed data, or a
// value inside a document that was unpacked correctly. All raise the same exception type, and the
// decoding messages name the NSU, so the document can be found in the answer.
TEST(LeitorDistribuicao, FalhasLevantamEGuardamOsItensLidos) {
  RegistrarTpEventoNFe();
  SefazTeste::DocumentoDistribuido schemaRuim = Doc("2", "resXYZ_v1.01.xsd", ResNFe({}));
  SefazTeste::DocumentoDistribuido base64Ruim = Doc("2", "resNFe_v1.01.xsd", {});
  base64Ruim.conteudo = "H4sI***naoebase64***";
  SefazTeste::DocumentoDistribuido gzipRuim = Doc("2", "resNFe_v1.01.xsd", {});
  // Cut to its first 40 bytes and then encoded, so the Base64 is valid and the gzip start is
  // present; what fails is the unpacking. The next case is valid Base64 around text that was not
  // compressed at all, and must give the same message.
  gzipRuim.conteudo = arqzip::CompactarGZip(ResNFe({}).toUtf8()).left(40).toBase64();
  SefazTeste::DocumentoDistribuido lixo = Doc("2", "resNFe_v1.01.xsd", {});
  lixo.conteudo = QByteArray("isto nao e compactado").toBase64();
  // Month 13 and day 45 pass every decoding step and fail only when the date is read. The text of
  // that error is not fixed by the test, only that there is one.
  SefazTeste::DocumentoDistribuido dataRuim = Doc("2", "resNFe_v1.01.xsd", ResNFe({}).replace(u8("2026-11-03T09:15:00"), u8("2026-13-45T09:15:00")));
  struct Caso {
    const char* nome;
    SefazTeste::DocumentoDistribuido doc;
    QString mensagem;
  } casos[] = {
      {"schema que não é tipo", schemaRuim, u8("\"schresXYZ\" não é um valor TSchemaDFe válido.")},
      {"Base64 danificado", base64Ruim, u8("Conteúdo Base64 inválido no docZip NSU 000000000000002")},
      {"gzip cortado", gzipRuim, u8("Dados compactados inválidos (docZip NSU 000000000000002)")},
      {"não compactado", lixo, u8("Dados compactados inválidos (docZip NSU 000000000000002)")},
      {"data impossível", dataRuim, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetDistDFeInt ret(u8("NFe"));
    ret.Leitor.Arquivo = RespostaComDefeito(c.doc);
    QString msg;
    try {
      ret.LerXml();
      ADD_FAILURE() << "não levantou";
    } catch (const dfe::EVUVeDFeException& e) {
      msg = QString::fromUtf8(e.what());
    }
    if (!c.mensagem.isEmpty()) EXPECT_EQ(msg, c.mensagem);
    else EXPECT_FALSE(msg.isEmpty());
    // The exception does not discard the results: the first item keeps its fields, and so does the
    // status 138 of the answer's head. A caller may use them after catching.
    ASSERT_GE(ret.docZip().Count(), 1);
    EXPECT_EQ(ret.docZip()[0].resDFe.chDFe, kChave);
    EXPECT_EQ(ret.docZip()[0].resDFe.xNome, u8("EMPRESA TESTE LTDA"));
    EXPECT_EQ(ret.cStat, 138);
  }
}

// LerXml returns true when the answer is of the expected kind, even with no documents in it, and
// false for any other root. A false is therefore not the same as "nothing found", which is cStat
// 137.
TEST(LeitorDistribuicao, SemRetornoEhFalsoE137SemDocumentos) {
  TRetDistDFeInt ret(u8("NFe"));
  ret.Leitor.Arquivo = u8("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
  EXPECT_FALSE(ret.LerXml());
  EXPECT_EQ(ret.docZip().Count(), 0);
  TRetDistDFeInt vazio(u8("NFe"));
  vazio.Leitor.Arquivo = QString::fromUtf8(SefazTeste::documentoDistribuicao({}, "000000000000042"));
  EXPECT_TRUE(vazio.LerXml());
  EXPECT_EQ(vazio.cStat, 137);
  EXPECT_EQ(vazio.ultNSU, u8("000000000000042"));
  EXPECT_EQ(vazio.docZip().Count(), 0);

  // From a saved answer.
  QTemporaryDir pasta;
  SefazTeste::CenarioDistribuicao c;
  c.documentos = {Doc("5", "resNFe_v1.01.xsd", ResNFe({}))};
  QFile f(pasta.filePath(u8("dist-dfe.xml")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(SefazTeste::documentoDistribuicao(c));
  // Closing writes the buffered bytes to disk; without it the reader could find a partial file.
  f.close();
  TRetDistDFeInt salvo(u8("NFe"));
  EXPECT_TRUE(salvo.LerXMLFromFile(f.fileName()));
  ASSERT_EQ(salvo.docZip().Count(), 1);
  EXPECT_EQ(salvo.docZip()[0].NSU, u8("000000000000005"));
  EXPECT_EQ(salvo.docZip()[0].resDFe.chDFe, kChave);
  // A missing file raises, whereas a text with the wrong root gives false.
  EXPECT_THROW(salvo.LerXMLFromFile(pasta.filePath(u8("nao-existe.xml"))), dfe::EVUVeDFeException);
}

// The limit applies to the unpacked size, and is tried with gzip, zlib and ZIP because a bound
// kept in one unpacker would not cover the others. The document is the default limit plus one in
// blanks, plus its two tags.
TEST(LeitorDistribuicao, FluxoQueInflaAlemDoLimiteEhRecusado) {
  // A few kilobytes that inflate to more than the default bound.
  const QByteArray enorme = u8("<resNFe>").toUtf8() + QByteArray(kTamanhoMaximoDocumentoDFe + 1, ' ') + "</resNFe>";
  SefazTeste::DocumentoDistribuido bomba = Doc("2", "resNFe_v1.01.xsd", {});
  bomba.xml = enorme;
  for (SefazTeste::Compressao c : {SefazTeste::Compressao::GZip, SefazTeste::Compressao::ZLib, SefazTeste::Compressao::Zip}) {
    bomba.compressao = c;
    SCOPED_TRACE(static_cast<int>(c));
    TRetDistDFeInt ret(u8("NFe"));
    ret.Leitor.Arquivo = RespostaComDefeito(bomba);
    // The answer stays below 200 KiB, so a check on its received size would not notice the
    // document inside.
    EXPECT_LT(ret.Leitor.Arquivo.size(), 200 * 1024);
    EXPECT_THROW(ret.LerXml(), dfe::EVUVeDFeException);
    // The item is added before its content is unpacked. After the refusal the collection counts
    // two and the second has an empty XML, so code that goes through the items must expect that.
    EXPECT_EQ(ret.docZip().Count(), 2);
    EXPECT_EQ(ret.docZip()[1].XML, QString());
  }
  // Just under the bound it is read.
  TRetDistDFeInt ret(u8("NFe"));
  // The limit is inclusive: set to the exact size of the document, it lets it through. The same
  // document was refused above with the default.
  ret.TamanhoMaximoDocumento = enorme.size();
  bomba.compressao = SefazTeste::Compressao::GZip;
  ret.Leitor.Arquivo = RespostaComDefeito(bomba);
  EXPECT_TRUE(ret.LerXml());
  EXPECT_FALSE(ret.docZip()[1].XML.isEmpty());
}

// ------------------------------------------------------------------ over HTTPS

class DistribuicaoHttps : public ::testing::Test {
 protected:
  // One signer serves the whole suite and is freed after its last test. Tests share it, so none
  // should change it.
  static void SetUpTestSuite() { assinante_ = new kvtest::eventos::Assinante; }
  static void TearDownTestSuite() {
    delete assinante_;
    assinante_ = nullptr;
  }
  // The server member already exists when this runs, which is what lets its address be written
  // into the service table. The component is then pointed at that table, so its requests stay on
  // the local server.
  void SetUp() override {
    RegistrarTpEventoNFe();
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    tabela = kvtest::GravarTabelaServicosTeste(
        kvtest::pastaDadosTeste(u8("tests/fiscal/nfe/data")) + u8("/servicos_distribuicao_teste.ini"),
        pasta.filePath(u8("servicos.ini")), sefaz.endereco());
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // component without addresses.
    ASSERT_FALSE(tabela.isEmpty());
    nfe = dfe::Criar<TVUVeNFe>();
    auto& c = nfe->Configuracoes();
    c.Geral().setSSLLib(dfe::libOpenSSL);
    // Two separate switches: this one is off, while the one on Arquivos is on for the downloaded
    // documents. The test that counts the files under the temporary folder relies on finding
    // nothing there besides the documents and the service table.
    c.Geral().Salvar = false;
    c.Arquivos().setIniServicos(tabela);
    c.Arquivos().setPathSchemas(kvtest::pastaSchemasNFe());
    c.Arquivos().setPathSalvar(pasta.filePath(u8("salvar")));
    c.Arquivos().DownloadDFe().PathDownload = download();
    c.Arquivos().Salvar = true;
    c.Arquivos().SalvarEvento = true;
    c.WebServices().setUF(u8("SP"));
    c.WebServices().Ambiente = dfe::taHomologacao;
    c.WebServices().setTimeOut(30000);  // no case here waits for it: far above a loaded machine's handshake
    c.Certificados().setDadosPFX(kvtest::LerArquivoTeste(kvtest::ServidorHttpsLocal::certificadoCliente().pfx));
    c.Certificados().setSenha(kvtest::ServidorHttpsLocal::senhaCliente());
    // The local server's certificate comes from the test authority, which the system does not
    // know, so the component has to be given that authority for the handshake to succeed.
    nfe->SSL().setArquivoCA(kvtest::ServidorHttpsLocal::autoridade().certificado);
  }
  // The component goes first, while the server and the temporary folder still exist, and then the
  // clock is released for other suites.
  void TearDown() override {
    nfe.reset();
    app::setClock({});
  }
  QString download() const { return pasta.filePath(u8("download")); }
  TDistribuicaoDFe& dist() { return nfe->WebServices().DistribuicaoDFe(); }
  // Serves the scenario and asks by the last sequence number.
  bool executar(const SefazTeste::CenarioDistribuicao& c, const QString& ultNSU = u8("0")) {
    // The scenario is checked against the answer schema first, so a failure further on points to
    // the component and not to a malformed answer.
    EXPECT_EQ(kvtest::ErrosEsquema(QString::fromUtf8(SefazTeste::documentoDistribuicao(c)), u8("retDistDFeInt_v1.01.xsd")),
              QStringList());
    sefaz.distribuicao("/an/NFeDistribuicaoDFe", c);
    dist().cUFAutor = 35;
    dist().CNPJCPF = kvtest::kCnpjEmitente;
    dist().ultNSU = ultNSU;
    // The service object keeps its fields between calls, and both NSU and the key outrank ultNSU.
    // Leaving an old one here would send another selector than the one the test passed.
    dist().NSU.clear();
    dist().chNFe.clear();
    return dist().Executar();
  }
  // One document of each kind, each compressed its own way, each valid against its schema.
  SefazTeste::CenarioDistribuicao QuatroDocumentos() {
    // The order is fixed and other tests rely on it by index: 0 is the note summary, 1 the event
    // summary, 2 the complete note and 3 the complete event, numbered 101 to 104.
    const QString res = ResNFe({});
    const QString resEv = ResEvento({});
    // Kept in the fixture so a test can compare what was read with the source document. Each call
    // replaces it, so take values from it after the call and hold no reference across calls.
    proc = std::make_unique<DocumentoCompleto>(400, 100);
    const QString procEv = ProcEvento(*assinante_, u8("110111"), kvtest::eventos::DetCancelamento());
    EXPECT_EQ(kvtest::ErrosEsquema(res, u8("resNFe_v1.01.xsd")), QStringList());
    EXPECT_EQ(kvtest::ErrosXmllint(res, u8("resNFe_v1.01.xsd")), QString());
    EXPECT_EQ(kvtest::ErrosEsquema(resEv, u8("resEvento_v1.01.xsd")), QStringList());
    EXPECT_EQ(kvtest::ErrosXmllint(resEv, u8("resEvento_v1.01.xsd")), QString());
    EXPECT_EQ(kvtest::ErrosEsquema(proc->xml, u8("procNFe_v4.00.xsd")), QStringList());
    EXPECT_EQ(kvtest::ErrosXmllint(proc->xml, u8("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(kvtest::ErrosEsquema(procEv, u8("procEventoNFe_v1.00.xsd")), QStringList());
    EXPECT_EQ(kvtest::ErrosXmllint(procEv, u8("procEventoNFe_v1.00.xsd")), QString());
    SefazTeste::CenarioDistribuicao c;
    c.documentos = {Doc("101", "resNFe_v1.01.xsd", res, SefazTeste::Compressao::GZip),
                    Doc("102", "resEvento_v1.01.xsd", resEv, SefazTeste::Compressao::ZLib),
                    Doc("103", "procNFe_v4.00.xsd", proc->xml, SefazTeste::Compressao::Zip),
                    Doc("104", "procEventoNFe_v1.00.xsd", procEv, SefazTeste::Compressao::GZip)};
    return c;
  }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  std::unique_ptr<TVUVeNFe> nfe;
  std::unique_ptr<DocumentoCompleto> proc;
  static kvtest::eventos::Assinante* assinante_;
};
kvtest::eventos::Assinante* DistribuicaoHttps::assinante_ = nullptr;

TEST_F(DistribuicaoHttps, NadaEncontrado137SemCabecalhoComCorpoEAcao) {
  // The blanks around the number are deliberate: the request must carry it trimmed, with its
  // fifteen digits. Answer 137 still counts as success for Executar.
  ASSERT_TRUE(executar({}, u8("  000000000000042 ")));
  EXPECT_EQ(dist().retDistDFeInt().cStat, 137);
  EXPECT_EQ(dist().Msg(), u8("Nenhum documento localizado"));
  EXPECT_EQ(dist().retDistDFeInt().docZip().Count(), 0);
  EXPECT_TRUE(dist().ListaArqs().isEmpty());
  EXPECT_EQ(dist().retDistDFeInt().ultNSU, u8("000000000000042"));
  EXPECT_EQ(dist().VersaoServico(), u8("1.01"));

  const auto pedidos = sefaz.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const QByteArray corpo = pedidos[0].corpo;
  EXPECT_EQ(SefazTeste::acao(pedidos[0]), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/nfeDistDFeInteresse");
  // The service takes its body without a SOAP header. The lines below fix the operation element
  // with its own namespace, and the request inside it without a declaration between them.
  EXPECT_FALSE(corpo.contains(":Header"));
  EXPECT_TRUE(corpo.contains("<nfeDistDFeInteresse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
                             "<nfeDadosMsg><distDFeInt"));
  const QString pedido = DistDFeIntDoPedido(corpo);
  EXPECT_TRUE(pedido.contains(u8("<ultNSU>000000000000042</ultNSU>")));
  EXPECT_EQ(kvtest::ErrosEsquema(pedido, u8("distDFeInt_v1.01.xsd")), QStringList());
  EXPECT_EQ(kvtest::ErrosXmllint(pedido, u8("distDFeInt_v1.01.xsd")), QString());
}

// Follows four documents from the answer to the disk: the fields read, the name given, the path
// listed and the bytes saved. The kinds fill different parts of an item: both note forms use
// resDFe, while the event summary uses resEvento and the complete event uses procEvento.
TEST_F(DistribuicaoHttps, UmDocumentoDeCadaTipoLidoNomeadoESalvo) {
  ASSERT_TRUE(executar(QuatroDocumentos())) << dist().Msg().toStdString();
  const TRetDistDFeInt& r = dist().retDistDFeInt();
  EXPECT_EQ(r.cStat, 138);
  EXPECT_EQ(r.versao, u8("1.01"));
  EXPECT_EQ(r.ultNSU, u8("000000000000104"));
  EXPECT_EQ(r.maxNSU, u8("000000000000999"));
  ASSERT_EQ(r.docZip().Count(), 4);

  const TdocZipCollectionItem& res = r.docZip()[0];
  EXPECT_EQ(res.NSU, u8("000000000000101"));
  EXPECT_EQ(res.schema, dfe::schresNFe);
  EXPECT_EQ(res.resDFe.chDFe, kChave);
  EXPECT_EQ(res.resDFe.CNPJCPF, kvtest::kCnpjEmitente);
  EXPECT_EQ(res.resDFe.xNome, u8("EMPRESA TESTE LTDA"));
  EXPECT_EQ(res.resDFe.IE, u8("110042490114"));
  EXPECT_EQ(res.resDFe.dhEmi.Data(), QDate(2026, 11, 3));
  EXPECT_EQ(res.resDFe.tpNF, dfe::tnSaida);
  // The raw value counts ten-thousandths: 1534.70 is 15347000.
  EXPECT_EQ(res.resDFe.vNF, dfe::Currency::DeBruto(15347000));
  EXPECT_EQ(res.resDFe.nProt, u8("135260000001234"));
  EXPECT_EQ(res.resDFe.cSitDFe, dfe::snAutorizado);
  EXPECT_TRUE(res.XML.startsWith(u8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe")));

  const TdocZipCollectionItem& ev = r.docZip()[1];
  EXPECT_EQ(ev.schema, dfe::schresEvento);
  EXPECT_EQ(ev.resEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(ev.resEvento.nSeqEvento, 1);
  EXPECT_EQ(ev.resEvento.cOrgao, 35);
  EXPECT_EQ(ev.resEvento.CNPJCPF, kvtest::kCnpjDestinatario);
  EXPECT_EQ(ev.resEvento.xEvento, u8("Cancelamento"));

  const TdocZipCollectionItem& p = r.docZip()[2];
  EXPECT_EQ(p.schema, dfe::schprocNFe);
  // The complete note fills the same structure as a summary, with the key and issuer from the note
  // and the number from its protocol. Code that lists notes can thus treat both forms alike.
  EXPECT_EQ(p.resDFe.chDFe, proc->chave);
  EXPECT_EQ(p.resDFe.CNPJCPF, proc->doc.Emit.CNPJCPF);
  EXPECT_EQ(p.resDFe.nProt, u8("135240000001111"));
  EXPECT_EQ(p.resDFe.cSitDFe, dfe::snAutorizado);
  EXPECT_FALSE(p.resDFe.dhEmi.EhZero());

  const TdocZipCollectionItem& pe = r.docZip()[3];
  EXPECT_EQ(pe.schema, dfe::schprocEventoNFe);
  // The identifier is ID, the event type, the key and the sequence in two digits. The file name
  // below uses the same parts without the ID.
  EXPECT_EQ(pe.procEvento.Id, u8("ID110111") + kChave + u8("01"));
  EXPECT_EQ(pe.procEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(pe.procEvento.CNPJ, kvtest::kCnpjEmitente);
  // Two protocol numbers live in a cancellation: the one in its detail, ending in 4321, and the
  // one given to the event itself in the answer, ending in 9999. They must not be swapped.
  EXPECT_EQ(pe.procEvento.detEvento.nProt, u8("135240000004321"));
  EXPECT_EQ(pe.procEvento.detEvento.xJust, u8("Pedido lancado em duplicidade no caixa"));
  EXPECT_EQ(pe.procEvento.RetinfEvento.cStat, 135);
  EXPECT_EQ(pe.procEvento.RetinfEvento.nProt, u8("135240000009999"));

  const QStringList nomes = {kChave + u8("-resNFe.xml"), u8("110111") + kChave + u8("01-resEventoNFe.xml"),
                             proc->chave + u8("-nfe.xml"), u8("110111") + kChave + u8("01-procEventoNFe.xml")};
  ASSERT_EQ(dist().ListaArqs().size(), 4);
  // Here every document gets a name, so the list of files and the items share the same index. That
  // does not hold when a document is skipped, as a later test shows.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(dist().ListaArqs()[i].endsWith(u8("/") + nomes[i]));
    EXPECT_TRUE(dist().ListaArqs()[i].startsWith(download()));
    EXPECT_EQ(r.docZip()[i].NomeArq, dist().ListaArqs()[i]);
    EXPECT_EQ(kvtest::LerArquivoTeste(dist().ListaArqs()[i]), r.docZip()[i].XML.toUtf8());
  }
  // NomeArq keeps the last file of the run, here the complete event's.
  EXPECT_TRUE(dist().NomeArq().endsWith(u8("-procEventoNFe.xml")));
  EXPECT_EQ(ArquivosAbaixo(download()).size(), 4);
}

// ListaArqs tells where documents belong, not what was written. With SalvarEvento off, the events
// at positions 1 and 3 are listed without a file, so a caller must check before opening one.
TEST_F(DistribuicaoHttps, SemSalvarEventoSoAsNFeSaoGravadasMasTodasListadas) {
  nfe->Configuracoes().Arquivos().SalvarEvento = false;
  ASSERT_TRUE(executar(QuatroDocumentos()));
  ASSERT_EQ(dist().ListaArqs().size(), 4);
  QStringList esperados = {dist().ListaArqs()[0], dist().ListaArqs()[2]};
  esperados.sort();
  EXPECT_EQ(ArquivosAbaixo(download()), esperados);

  // Saving off writes nothing and still names them all.
  nfe->Configuracoes().Arquivos().Salvar = false;
  // The files of the first run would still be there and hide a faulty write, so the folder is
  // removed first.
  QDir(download()).removeRecursively();
  ASSERT_TRUE(executar(QuatroDocumentos()));
  EXPECT_EQ(dist().ListaArqs().size(), 4);
  EXPECT_TRUE(ArquivosAbaixo(download()).isEmpty());
}

TEST_F(DistribuicaoHttps, LeiauteAntigoCanceladoEAverbacao) {
  DocumentoCompleto antigo(200, 101);
  // Checks the premise of the test: the 2.00 note must carry the date-only dEmi and not dhEmi.
  // Otherwise the fallback in the reader would not be exercised.
  ASSERT_TRUE(antigo.xml.contains(u8("<dEmi>"))) << antigo.xml.toStdString();
  ASSERT_FALSE(antigo.xml.contains(u8("<dhEmi>")));
  const QString averb = ProcEvento(*assinante_, u8("790700"), DetAverbacao());
  EXPECT_EQ(kvtest::ErrosEsquema(averb, u8("procEventoNFe_v1.00.xsd")), QStringList());
  SefazTeste::CenarioDistribuicao c;
  c.documentos = {Doc("7", "procNFe_v2.00.xsd", antigo.xml, SefazTeste::Compressao::ZLib),
                  Doc("8", "procEventoNFe_v1.00.xsd", averb)};
  ASSERT_TRUE(executar(c));
  const TRetDistDFeInt& r = dist().retDistDFeInt();
  ASSERT_EQ(r.docZip().Count(), 2);
  const TresDFe& d = r.docZip()[0].resDFe;
  EXPECT_EQ(d.dhEmi.Data(), antigo.doc.Ide.dEmi.Data());
  // The situation comes from the protocol's code: 101 is read as cancelled, where the 100 of the
  // other test is read as authorised.
  EXPECT_EQ(d.cSitDFe, dfe::snCancelado);
  EXPECT_EQ(d.chDFe, antigo.chave);
  const TprocEvento& e = r.docZip()[1].procEvento;
  EXPECT_EQ(e.tpEvento, dfe::teAverbacaoExportacao);
  EXPECT_EQ(e.detEvento.tpAutor, 5);
  const TitensAverbadosCollection& itens = e.detEvento.itensAverbados();
  // The repeated group must become two items with their own values; checking the second one
  // catches a reader that fills the first twice.
  ASSERT_EQ(itens.Count(), 2);
  EXPECT_EQ(itens[0].nDue, u8("24BR0000012345"));
  EXPECT_EQ(itens[0].qItem, 10);
  EXPECT_EQ(itens[1].nDue, u8("24BR0000012346"));
  EXPECT_EQ(itens[1].nItem, 2);
  EXPECT_EQ(itens[1].qItem, 25);
  EXPECT_EQ(itens[1].dhAverbacao.Data(), QDate(2024, 12, 12));
}

// Folders are CNPJ and then month. With EmissaoPathNFe on, the month comes from the document:
// 202611 for the summary of 3 November. With it off, the fixture's clock gives 202612 to the four.
// The event summary goes under the recipient's CNPJ, since that is the one it carries.
TEST_F(DistribuicaoHttps, PastasPelaEmissaoESeusSubstitutos) {
  auto& arq = nfe->Configuracoes().Arquivos();
  arq.setSepararPorMes(true);
  arq.SepararPorCNPJ = true;
  struct Caso {
    bool emissao;
    const char* pastas[4];  // CNPJ/month of each of the four documents
  } casos[] = {
      {true, {"11222333000181/202611", "11444777000161/202610", "", "11222333000181/202412"}},
      {false, {"11222333000181/202612", "11444777000161/202612", "", "11222333000181/202612"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.emissao);
    arq.EmissaoPathNFe = c.emissao;
    ASSERT_TRUE(executar(QuatroDocumentos()));
    // The third folder is worked out here because the complete note is rebuilt by each call, and
    // its issuer and date come from that note. This is why its place in the table is empty.
    const QString emissaoProc =
        proc->doc.Emit.CNPJCPF + u8("/") + (c.emissao ? proc->doc.Ide.dEmi.Data().toString(u8("yyyyMM")) : u8("202612"));
    for (int i = 0; i < 4; ++i) {
      const QString esperada = download() + u8("/") + (i == 2 ? emissaoProc : u8(c.pastas[i]));
      EXPECT_EQ(QFileInfo(dist().ListaArqs()[i]).path(), esperada) << i;
    }
  }
}

// Three documents with three outcomes: the CT-e summary is read but gets no name, the one with an
// unexpected root is left with an empty XML, and the good one is saved. The rejection code 656
// makes Executar return false without stopping the third from being stored.
TEST_F(DistribuicaoHttps, TipoCTeSemNomeDocumentoVazioPuladoOutroCodigoSalvaAssimMesmo) {
  const QString resCTe = u8("<resCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><chCTe>") + kChave +
                         u8("</chCTe></resCTe>");
  SefazTeste::CenarioDistribuicao c;
  c.cStat = 656;
  c.ultNSU = "000000000000003";
  c.documentos = {Doc("1", "resCTe_v1.00.xsd", resCTe), Doc("2", "resNFe_v1.01.xsd", u8("<semNada/>")),
                  Doc("3", "resNFe_v1.01.xsd", ResNFe({}))};
  EXPECT_FALSE(executar(c));
  EXPECT_EQ(dist().Msg(), u8("Rejeição: Consumo Indevido"));
  const TRetDistDFeInt& r = dist().retDistDFeInt();
  ASSERT_EQ(r.docZip().Count(), 3);
  EXPECT_EQ(r.docZip()[0].schema, dfe::schresCTe);
  EXPECT_EQ(r.docZip()[0].NomeArq, QString());
  EXPECT_EQ(r.docZip()[1].XML, QString());
  EXPECT_EQ(r.docZip()[1].NomeArq, QString());
  // Three items but one listed file, and it belongs to the third item. To pair them, use the
  // NomeArq of the item, not the position.
  ASSERT_EQ(dist().ListaArqs().size(), 1);
  EXPECT_TRUE(dist().ListaArqs()[0].endsWith(kChave + u8("-resNFe.xml")));
  EXPECT_EQ(ArquivosAbaixo(download()), dist().ListaArqs());

  // The component raises the reason.
  EXPECT_EQ(kvtest::mensagem([&] { nfe->DistribuicaoDFePorUltNSU(35, kvtest::kCnpjEmitente, u8("0")); }),
            u8("Rejeição: Consumo Indevido"));
}

TEST_F(DistribuicaoHttps, RespostaIlegivelEhFalhaDoServicoComOsItensLidos) {
  SefazTeste::CenarioDistribuicao c;
  SefazTeste::DocumentoDistribuido ruim = Doc("2", "resNFe_v1.01.xsd", {});
  ruim.conteudo = "%%%";
  c.documentos = {Doc("1", "resNFe_v1.01.xsd", ResNFe({})), ruim};
  // The server is loaded directly because the helper first holds the answer to its schema, where
  // %%% is not valid Base64.
  sefaz.distribuicao("/an/NFeDistribuicaoDFe", c);
  dist().CNPJCPF = kvtest::kCnpjEmitente;
  // An unreadable answer raises from Executar itself, unlike a rejection. The text starts with the
  // general service failure and carries the cause after it, so both parts are checked.
  const QString msg = kvtest::mensagem([&] { dist().Executar(); });
  EXPECT_TRUE(msg.startsWith(u8("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.")))
      << msg.toStdString();
  EXPECT_TRUE(msg.contains(u8("Conteúdo Base64 inválido no docZip NSU 000000000000002"))) << msg.toStdString();
  EXPECT_EQ(dist().retDistDFeInt().docZip().Count(), 2);
  EXPECT_EQ(dist().retDistDFeInt().docZip()[0].resDFe.chDFe, kChave);
}

// Names and folders are made from document content, so here that content has path separators, dots
// and control characters. What is expected is a cleaned form: the company name becomes
// foraEMPRESA, and the numbers keep only their digits.
TEST_F(DistribuicaoHttps, NomesEPastasHostisFicamDentroDaPastaDeDownload) {
  auto& arq = nfe->Configuracoes().Arquivos();
  arq.DownloadDFe().SepararPorNome = true;
  arq.SepararPorCNPJ = true;
  arq.SepararPorIE = true;
  ResumoNFe hostil;
  hostil.xNome = u8("../../..\\fora/\x01\x1b\n..EMPRESA");
  hostil.chave = u8("../../../tmp/") + kChave;
  hostil.cnpj = u8("../11222333000181");
  hostil.ie = u8("..\\110042490114");
  ResumoEvento evHostil;
  evHostil.chave = u8("../..\\") + kChave + u8("/x");
  kvtest::eventos::Evento e;
  e.chNFe = kChave;
  e.tpEvento = u8("110111");
  e.detEvento = kvtest::eventos::DetCancelamento();
  kvtest::eventos::Resultado rr;
  rr.chNFe = kChave;
  QString procEv = kvtest::eventos::ProcEventoNFe(assinante_->Assinado(e), rr);
  // The event helper writes a regular identifier, so the path is put into the finished text. The
  // file name must still be the type, the key and 01, with nothing from the added prefix.
  procEv.replace(u8("Id=\"ID110111"), u8("Id=\"../../ID110111"));
  SefazTeste::CenarioDistribuicao c;
  c.documentos = {Doc("1", "resNFe_v1.01.xsd", ResNFe(hostil)), Doc("2", "resEvento_v1.01.xsd", ResEvento(evHostil)),
                  Doc("3", "procEventoNFe_v1.00.xsd", procEv),
                  Doc("4", "resNFe_v1.01.xsd", ResNFe([] {
                        // This key has no 44 digits to recover, so the document gets no name and
                        // is not saved: four documents give three files. The other keys have the
                        // digits inside the extra text.
                        ResumoNFe semChave;
                        semChave.chave = u8("../../x");
                        return semChave;
                      }()))};
  ASSERT_TRUE(executar(c));
  ASSERT_EQ(dist().ListaArqs().size(), 3);
  EXPECT_EQ(QFileInfo(dist().ListaArqs()[0]).fileName(), kChave + u8("-resNFe.xml"));
  // Fixes the order of the levels too: company name, then CNPJ, then IE.
  EXPECT_EQ(QFileInfo(dist().ListaArqs()[0]).path(),
            download() + u8("/foraEMPRESA/11222333000181/110042490114"));
  EXPECT_EQ(QFileInfo(dist().ListaArqs()[1]).fileName(), u8("110111") + kChave + u8("01-resEventoNFe.xml"));
  EXPECT_EQ(QFileInfo(dist().ListaArqs()[2]).fileName(), u8("110111") + kChave + u8("01-procEventoNFe.xml"));
  // Every file written lies below the download folder, and nothing beside it.
  QStringList escritos = ArquivosAbaixo(pasta.path());
  // The service table was written by the setup into the same temporary folder, so it is taken out
  // before counting. Searching from the top of that folder, and not from the download one, is what
  // would reveal a file written beside it.
  escritos.removeAll(tabela);
  EXPECT_EQ(escritos.size(), 3);
  for (const QString& f : escritos) EXPECT_TRUE(f.startsWith(download() + u8("/"))) << f.toStdString();
  EXPECT_FALSE(QFileInfo::exists(pasta.filePath(u8("fora"))));
}

TEST_F(DistribuicaoHttps, LimiteDeTamanhoVemDaConfiguracao) {
  // The setting must reach the reader of the answer. A normal summary is longer than 200 bytes, so
  // it is refused, and the message quotes the configured limit.
  nfe->Configuracoes().Arquivos().TamanhoMaximoDocumentoDownload = 200;
  SefazTeste::CenarioDistribuicao c;
  c.documentos = {Doc("1", "resNFe_v1.01.xsd", ResNFe({}))};
  sefaz.distribuicao("/an/NFeDistribuicaoDFe", c);
  dist().CNPJCPF = kvtest::kCnpjEmitente;
  const QString msg = kvtest::mensagem([&] { dist().Executar(); });
  EXPECT_TRUE(msg.contains(u8("excede 200 bytes"))) << msg.toStdString();
  EXPECT_TRUE(ArquivosAbaixo(download()).isEmpty());
}

// The calls run one after the other on the same component, so a selector left from one would show
// in the next: the NSU 42 of the second call would outrank the key of the third. The last case
// passes three selectors at once and the NSU wins.
TEST_F(DistribuicaoHttps, AtalhosDeixamOsOutrosSeletoresVaziosEOModeloDaChaveEscolheASecao) {
  sefaz.distribuicao("/an/NFeDistribuicaoDFe", {});
  QStringList log;
  nfe->OnGerarLog = [&log](const QString& linha, bool& tratado) {
    log << linha;
    // Leaving this false tells the component that the line was not consumed here; the handler only
    // copies it.
    tratado = false;
  };
  struct Caso {
    const char* nome;
    std::function<bool()> chamar;
    QString grupo;
  } casos[] = {
      {"por ultNSU", [&] { return nfe->DistribuicaoDFePorUltNSU(35, kvtest::kCnpjEmitente, u8("41")); },
       u8("<distNSU><ultNSU>000000000000041</ultNSU></distNSU>")},
      {"por NSU", [&] { return nfe->DistribuicaoDFePorNSU(35, kvtest::kCnpjEmitente, u8("42")); },
       u8("<consNSU><NSU>000000000000042</NSU></consNSU>")},
      {"por chave", [&] { return nfe->DistribuicaoDFePorChaveNFe(35, kvtest::kCnpjEmitente, kChave); },
       u8("<consChNFe><chNFe>") + kChave + u8("</chNFe></consChNFe>")},
      {"todos", [&] { return nfe->DistribuicaoDFe(43, u8("52998224725"), u8("1"), u8("43"), kChave); },
       u8("<consNSU><NSU>000000000000043</NSU></consNSU>")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(c.chamar());
    const QString pedido = DistDFeIntDoPedido(sefaz.pedidos().back().corpo);
    EXPECT_TRUE(pedido.contains(c.grupo)) << pedido.toStdString();
    EXPECT_EQ(kvtest::ErrosEsquema(pedido, u8("distDFeInt_v1.01.xsd")), QStringList());
  }
  // The last request is still that of the case with three selectors, which also used another UF
  // and an eleven-digit number, hence CPF.
  EXPECT_TRUE(DistDFeIntDoPedido(sefaz.pedidos().back().corpo).contains(u8("<cUFAutor>43</cUFAutor><CPF>52998224725</CPF>")));
  const QString linhas = log.join(u8("\n"));
  // The log gathers the four calls, so each line needs to appear only once: the one with 41
  // belongs to the first call. The time is that of the answer, five seconds after the fixed clock.
  for (const char* linha : {"Versão Layout: 1.01 \r\n", "Ambiente: 2 \r\n", "Status Código: 137 \r\n",
                            "Status Descrição: Nenhum documento localizado \r\n", "Resposta: 19/12/2026 10:00:05 \r\n",
                            "Último NSU: 000000000000041 \r\n", "Máximo NSU: 000000000000999 \r\n"})
    EXPECT_TRUE(linhas.contains(u8(linha))) << linha << linhas.toStdString();

  // An NFC-e key looks for the NFC-e section of the national environment, which has none.
  QString nfce = kChave;
  // In the key, two digits of UF, four of year and month and fourteen of CNPJ come before the
  // model, so the model sits at index 20. Changing 55 to 65 there moves the lookup from the NFe
  // section to the NFCe one.
  nfce.replace(20, 2, u8("65"));
  const QString msg = kvtest::mensagem([&] { nfe->DistribuicaoDFePorChaveNFe(35, kvtest::kCnpjEmitente, nfce); });
  EXPECT_TRUE(msg.contains(u8("NFCe_AN_H"))) << msg.toStdString();
}

}  // namespace
