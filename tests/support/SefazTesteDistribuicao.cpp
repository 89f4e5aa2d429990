// The SEFAZ stand-in's document distribution (distDFeInt): the national
// environment's answer (retDistDFeInt 1.01) with the documents the test
// gives, each compressed as the test asks (gzip as the authority sends it,
// a zlib stream or a ZIP archive) and in Base64.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "SefazTeste.h"
#include "platform/zip/GZip.h"
#include "platform/zip/Zip.h"

namespace kvtest {

namespace {

// Serves a scripted distribution answer at a path. distribuicao() registers a handler holding its
// own copy of the scenario; at each request the handler reads the NSU asked for, has
// documentoDistribuicao() build the answer and wraps that in a SOAP envelope. The documents pass
// through compactar(), which chooses the compressed form and encodes it in Base64. A request
// changes nothing in the scenario, so the next one starts from the same documents.
const QByteArray kNS = "http://www.portalfiscal.inf.br/nfe";

QByteArray elemento(const char* tag, const QByteArray& valor) {
  return "<" + QByteArray(tag) + ">" + valor + "</" + QByteArray(tag) + ">";
}

// A zlib stream of the bytes: the deflate data of the gzip form between a
// zlib header and the Adler-32 of the bytes.
QByteArray zlib(const QByteArray& dados) {
  const QByteArray gz = arqzip::CompactarGZip(dados);
  // Adler-32 starts with a = 1 and b = 0 and reduces both sums modulo 65521. For the single byte
  // 'a' (97) both become 98, which gives 0x00620062.
  quint32 a = 1, b = 0;
  for (const char c : dados) {
    // The cast keeps bytes above 127 positive where char is signed; without it they would spoil
    // the sum.
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  const quint32 adler = (b << 16) | a;
  // The two header bytes read as one number, 30938, must be a multiple of 31 (998 times here), or
  // zlib refuses the stream.
  QByteArray z("\x78\xda", 2);
  // Drops 10 bytes of header and 8 of trailer, hence the 18: a gzip of 100 bytes leaves 82 of
  // deflate data.
  z += gz.mid(10, gz.size() - 18);  // no name in the gzip header; CRC and size at the end
  // The checksum goes highest byte first, unlike the trailer of gzip.
  for (int s = 24; s >= 0; s -= 8) z += static_cast<char>((adler >> s) & 0xff);
  return z;
}

// Goes through files because the archive is made from paths. The directory disappears with
// `pasta`, so the archive is read into memory before returning; a file that can't be opened gives
// an empty result.
QByteArray zip(const QByteArray& dados) {
  QTemporaryDir pasta;
  const QString doc = pasta.filePath(QStringLiteral("doc.xml"));
  QFile f(doc);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(dados);
  // Closing flushes the buffered bytes, which must be on disk before the archive is made from
  // them.
  f.close();
  const QString arquivo = pasta.filePath(QStringLiteral("doc.zip"));
  arqzip::CriarZip(arquivo, {{QStringLiteral("doc.xml"), doc}});
  QFile z(arquivo);
  return z.open(QIODevice::ReadOnly) ? z.readAll() : QByteArray();
}

QByteArray compactar(const SefazTeste::DocumentoDistribuido& d) {
  // Text given by the test goes out untouched, neither compressed nor encoded.
  if (!d.conteudo.isEmpty()) return d.conteudo;
  switch (d.compressao) {
    case SefazTeste::Compressao::ZLib: return zlib(d.xml).toBase64();
    case SefazTeste::Compressao::Zip: return zip(d.xml).toBase64();
    case SefazTeste::Compressao::GZip: break;
  }
  return arqzip::CompactarGZip(d.xml).toBase64();
}

QByteArray motivo(int cStat) {
  switch (cStat) {
    case 137: return "Nenhum documento localizado";
    case 138: return "Documento localizado";
    case 656: return "Rejeição: Consumo Indevido";
    default: return "Rejeição: motivo " + QByteArray::number(cStat);
  }
}

}  // namespace

QByteArray SefazTeste::documentoDistribuicao(const CenarioDistribuicao& c, const QByteArray& ultNSUPedido) {
  const int cStat = c.cStat != 0 ? c.cStat : c.documentos.isEmpty() ? 137 : 138;
  QByteArray ult = c.ultNSU;
  // The scenario's own NSU wins, then the last document's, then the one requested; with none of
  // them the answer carries fifteen zeros.
  if (ult.isEmpty()) ult = c.documentos.isEmpty() ? ultNSUPedido : c.documentos.last().nsu;
  if (ult.isEmpty()) ult = "000000000000000";
  QByteArray doc = "<retDistDFeInt xmlns=\"" + kNS + "\" versao=\"1.01\">" + elemento("tpAmb", "2") +
                   elemento("verAplic", "1.7.6") + elemento("cStat", QByteArray::number(cStat)) +
                   elemento("xMotivo", c.xMotivo.isEmpty() ? motivo(cStat) : c.xMotivo) +
                   elemento("dhResp", "2026-12-19T10:00:05-03:00") + elemento("ultNSU", ult) +
                   elemento("maxNSU", c.maxNSU);
  if (!c.documentos.isEmpty()) {
    doc += "<loteDistDFeInt>";
    for (const DocumentoDistribuido& d : c.documentos)
      doc += "<docZip NSU=\"" + d.nsu + "\" schema=\"" + d.schema + "\">" + compactar(d) + "</docZip>";
    doc += "</loteDistDFeInt>";
  }
  return doc + "</retDistDFeInt>";
}

void SefazTeste::distribuicao(const QByteArray& caminho, const CenarioDistribuicao& c) {
  RoteiroHttps r;
  // The scenario is captured by value because the handler runs after this method has returned.
  r.gerar = [c](const PedidoHttps& pedido) {
    const QRegularExpression re(QStringLiteral("<ultNSU>(\\d+)</ultNSU>"));
    // A request without a numeric ultNSU gives an empty capture, which leads to the zeros.
    const QByteArray ultPedido = re.match(QString::fromUtf8(pedido.corpo)).captured(1).toLatin1();
    RoteiroHttps a;
    a.cabecalhos.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/soap+xml; charset=utf-8")));
    a.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
              "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeDistDFeInteresseResponse xmlns=\"" +
              kNS + "/wsdl/NFeDistribuicaoDFe\"><nfeDistDFeInteresseResult>" + documentoDistribuicao(c, ultPedido) +
              "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse></soap:Body></soap:Envelope>";
    return a;
  };
  servidor_.roteiro(caminho, r);
}

}  // namespace kvtest
