// The texts the component computes for printing rather than sending: the
// NFC-e QR code and its consultation address, and the key of an NF-e issued
// in paper contingency.
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/FusoHorario.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace vvnNFe {

const QString TVUVeNFe::kErroSemCSC = QStringLiteral(
    "CSC não configurado: informe o Token/CSC e o IdToken/IdCSC recebidos da SEFAZ do seu estado nas configurações "
    "(Fiscal > Geral).");

namespace {

// Two hexadecimal digits per byte of the 8-bit text; lower case where the
// state's reader asks for it (SP, PR, MS).
QString Hexa(const QString& texto, int cUF) {
  // Cp1252 gives one byte per character, so é becomes E9 and not the four digits of its UTF-8
  // form. The text ab+ gives 61622B, or 61622b for the three states below.
  const QString h = QString::fromLatin1(txt::ToCp1252(texto).toHex().toUpper());
  return (cUF == 35 || cUF == 41 || cUF == 50) ? h.toLower() : h;
}

// A total with two decimals and a point.
QString Valor2(dfe::Currency v) { return v.Texto(2, QLatin1Char('.')); }

// The value in cents, rounded to the nearest cent with ties to even.
qint64 CentavosPar(dfe::Currency v) {
  // Bruto counts ten-thousandths, so dividing by 100 leaves cents and the remainder decides the
  // rounding. 12.3450 is 123450: q is 1234, r is 50, and the even q stays. 12.3550 gives q 1235,
  // which is odd and becomes 1236. Negative values mirror this through passo.
  const qint64 bruto = v.Bruto();
  qint64 q = bruto / 100;
  const qint64 r = bruto % 100;  // same sign as bruto
  const qint64 abs = r < 0 ? -r : r;
  const qint64 passo = bruto < 0 ? -1 : 1;
  if (abs > 50 || (abs == 50 && (q % 2) != 0)) q += passo;
  return q;
}

}  // namespace

TvvnVersaoQrCode TVUVeNFe::AjustarVersaoQRCode(TvvnVersaoQrCode AVersaoQRCode, TvvnVersaoDF AVersaoXML) {
  // Layouts after 3.10 use the configured version but never less than veqr100; up to 3.10 the
  // setting is ignored.
  if (AVersaoXML > ve310) return AVersaoQRCode > veqr100 ? AVersaoQRCode : veqr100;
  return veqr000;
}

QString TVUVeNFe::LerURLNFCe(int CUF, dfe::TvvnTipoAmbiente TipoAmbiente, const QString& Chave, double Versao,
                             TvvnVersaoQrCode& VersaoQR) {
  bool ok = false;
  const TvvnVersaoDF layout = DblToVersaoDF(ok, Versao);
  // The version is settled before the lookup and handed back through VersaoQR, so that the address
  // and the text built for it follow the same QR code version.
  VersaoQR = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, layout);
  return LerURLDeParams(QStringLiteral("NFCe"), dfe::CodigoUFToSiglaUF(CUF), TipoAmbiente, Chave,
                        VersaoQrCodeToDbl(VersaoQR));
}

QString TVUVeNFe::GetURLConsultaNFCe(int CUF, dfe::TvvnTipoAmbiente TipoAmbiente, double Versao) {
  TvvnVersaoQrCode versaoQR = veqr000;
  return LerURLNFCe(CUF, TipoAmbiente, QStringLiteral("URL-ConsultaNFCe"), Versao, versaoQR);
}

QString TVUVeNFe::GetURLQRCode(int CUF, dfe::TvvnTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                               const QString& Destinatario, const dfe::DataHora& DataHoraEmissao,
                               dfe::Currency ValorTotalNF, dfe::Currency ValorTotalICMS,
                               const QString& DigestValue, double Versao, const QString& FusoEmissao) {
  TvvnVersaoQrCode versaoQR = veqr000;
  // This call also sets versaoQR, on which the identifier, the parameters and the final form of
  // the address depend, so it must come before them.
  const QString url = LerURLNFCe(CUF, TipoAmbiente, QStringLiteral("URL-QRCode"), Versao, versaoQR);
  const QString chave = txt::ApenasDigitos(AChaveNFe);
  const QString destinatario = Destinatario.trimmed();
  const QString uf = dfe::CodigoUFToSiglaUF(CUF);
  // The emission as the document writes it: at the offset it was read with, if any.
  const QString dataHora =
      DataHoraEmissao.Formatar(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
      (FusoEmissao.isEmpty() ? dfe::OffsetUTCTexto(Configuracoes().WebServices().TimeZoneConf(), uf, DataHoraEmissao)
                             : FusoEmissao);
  const QString dataHex = Hexa(dataHora, CUF);
  const QString digestHex = Hexa(DigestValue, CUF);

  TGeralConfNFe& geral = Configuracoes().Geral();
  bool numero = false;
  const int idNumero = geral.IdCSC().trimmed().toInt(&numero);
  const int id = numero ? idNumero : 0;
  // An IdCSC of 000001 is written as 1 in version 2 and as 000001 otherwise. A setting that is not
  // a number counts as 0.
  const QString identificador = versaoQR == veqr200 ? QString::number(id) : dfe::PreencherComZeros(id, 6);

  const QString codigo = geral.CSC();
  if (codigo.trimmed().isEmpty()) throw EVUVeNFeException(kErroSemCSC);

  const QString ambiente = dfe::TipoAmbienteToStr(TipoAmbiente);
  QString entrada;
  if (versaoQR == veqr200) {
    entrada = chave + QStringLiteral("|2|") + ambiente + QLatin1Char('|');
    // Emission type 9, read from the key itself, adds the day, the total and the digest. For day 7
    // and a total of 150 the added part is 07|150.00| followed by the digest in hexadecimal and a
    // bar.
    if (dfe::ExtrairTipoEmissaoChaveAcesso(chave) == 9)
      entrada += dfe::PreencherComZeros(DataHoraEmissao.Data().day(), 2) + QLatin1Char('|') + Valor2(ValorTotalNF) +
                 QLatin1Char('|') + digestHex + QLatin1Char('|');
  } else {
    // The same string is hashed and then placed in the address, so a change in the order or
    // spelling of a parameter changes the hash as well.
    entrada = QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=") + ambiente;
    if (!destinatario.isEmpty()) entrada += QStringLiteral("&cDest=") + destinatario;
    entrada += QStringLiteral("&dhEmi=") + dataHex + QStringLiteral("&vNF=") + Valor2(ValorTotalNF) +
               QStringLiteral("&vICMS=") + Valor2(ValorTotalICMS) + QStringLiteral("&digVal=") + digestHex +
               QStringLiteral("&cIdToken=");
  }

  // The CSC is joined on for the hash only and must not be added to the returned address. Entrada
  // already ends where the identifier belongs, after a bar or after cIdToken=.
  const QString hash = QString::fromLatin1(
      SSL().CalcHash(txt::ToCp1252(entrada + identificador + codigo), dfe::dgstSHA1, dfe::outHexa, false).toUpper());

  if (versaoQR == veqr200) {
    const QString inicio = url.contains(QStringLiteral("?p=")) ? url : url + QStringLiteral("?p=");
    return inicio + entrada + identificador + QLatin1Char('|') + hash;
  }
  // An address that already has a query is continued with an ampersand; otherwise the question
  // mark starts one.
  return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + entrada + identificador +
         QStringLiteral("&cHashQRCode=") + hash;
}

// Joins 35 digits and a check digit: state (2), emission type (1), CNPJ or CPF (14), total in
// cents (14), ICMS flag (1), ST flag (1) and day of issue (2). A foreign recipient takes 99 as
// state and zeros as document number.
QString TVUVeNFe::GerarChaveContingencia(const TNFe& FNFe) {
  const bool estrangeiro = FNFe.Dest.EnderDest.UF.trimmed().toUpper() == QLatin1String("EX");
  QString chave;
  if (estrangeiro) {
    chave = QStringLiteral("99");
  } else {
    // The first two digits of a municipality code are its state: 3550308 gives 35. The recipient's
    // is used for an outgoing document, the issuer's otherwise.
    const int cMun = FNFe.Ide.tpNF == dfe::tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
    chave = QString::number(cMun).left(2);
  }
  switch (FNFe.Ide.tpEmis) {
    case dfe::teContingencia:
    case dfe::teFSDA:
    case dfe::teSVCAN:
    case dfe::teSVCRS: chave += dfe::TipoEmissaoToStr(FNFe.Ide.tpEmis); break;
    default: chave += QLatin1Char('0'); break;
  }
  if (estrangeiro) {
    chave += QString(14, QLatin1Char('0'));
  } else {
    const QString doc = FNFe.Dest.CNPJCPF.trimmed();
    // Shorter numbers are filled with zeros on the left, so an 11-digit CPF gets three; longer
    // ones are cut to 14 to keep the field width.
    chave += doc.size() >= 14 ? doc.left(14) : QString(14 - doc.size(), QLatin1Char('0')) + doc;
  }
  const TICMSTot& tot = FNFe.Total.ICMSTot;
  // A total of 1234.56 becomes 00000000123456.
  chave += dfe::PreencherComZeros(CentavosPar(tot.vNF), 14);
  chave += tot.vICMS.Zero() ? QLatin1Char('2') : QLatin1Char('1');
  chave += tot.vST.Zero() ? QLatin1Char('2') : QLatin1Char('1');
  chave += dfe::PreencherComZeros(FNFe.Ide.dEmi.Data().day(), 2);

  int digito = 0;
  // The check digit is computed only for exactly 35 decimal digits. A part that came out short,
  // such as the single digit from a cMun of 0, or a document number with punctuation leaves it at
  // 0.
  bool soDigitos = chave.size() == 35;
  for (const QChar c : chave)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) soDigitos = false;
  if (soDigitos) digito = txt::DigitoModulo11(chave);
  return chave + QString::number(digito);
}

}  // namespace vvnNFe
