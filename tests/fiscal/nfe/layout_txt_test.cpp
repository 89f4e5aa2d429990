// The TXT layout per version: record counts and order, the exact records the
// free issuer's layout is known by, and every template well formed with
// placeholders of real NF-e tags.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QMultiHash>
#include <QSet>

#include "apoio_nfe_w.h"
#include "fiscal/nfe/LayoutTXT.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

const char* const kVersoes[] = {"1.10", "2.00", "3.10", "4.00"};

// The templates of a version, without the blank lines of the LF CR pairs.
QStringList Modelos(const char* versao) {
  const QString texto = MontarLayoutTXT(QString::fromLatin1(versao));
  EXPECT_TRUE(texto.endsWith(QStringLiteral("\n\r")));
  QStringList linhas = texto.split(QStringLiteral("\n\r"));
  linhas.removeLast();
  return linhas;
}

// "<ID>       NAME|..." without its blanks.
QString Compacto(const QString& modelo) {
  const qsizetype fecha = modelo.indexOf(QLatin1Char('>'));
  return modelo.left(fecha + 1) + modelo.mid(fecha + 1).trimmed();
}

TEST(LayoutTXT, CountsFirstLinesAndUnknownVersions) {
  const struct {
    const char* versao;
    int registros;
    const char* primeira;
  } casos[] = {{"1.10", 87, "<B01>       NOTA FISCAL|1"},
               {"2.00", 105, "<B01>       NOTA FISCAL|1"},
               // keyed by ide's own id, so the header is written
               {"3.10", 118, "<B01>       NOTA FISCAL|1"},
               {"4.00", 130, "<B01>       NOTA FISCAL|1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    const QStringList m = Modelos(c.versao);
    EXPECT_EQ(m.size(), c.registros);
    EXPECT_EQ(m.value(0), QString::fromLatin1(c.primeira));
    EXPECT_TRUE(MontarLayoutTXT(QString::fromLatin1(c.versao)).startsWith(QString::fromLatin1(c.primeira) + QStringLiteral("\n\r")));
    EXPECT_EQ(Compacto(m.value(1)), QStringLiteral("<B01>A|") + QString::fromLatin1(c.versao) + QStringLiteral("|^ID^"));
  }
  for (const char* outra : {"4.0", "4", "", "3.00", " 4.00", "4.00 "}) EXPECT_EQ(MontarLayoutTXT(QString::fromLatin1(outra)), QString()) << outra;
}

TEST(LayoutTXT, TellingRecordsAsPublished) {
  const struct {
    const char* versao;
    const char* modelo;  // before upper-casing, blanks left out
  } casos[] = {
      {"1.10", "<B01>B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|tpNF¨|cMunFG¨|TpImp¨|TpEmis¨|CDV¨|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨"},
      {"4.00", "<B01>B|cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨"},
      {"4.00", "<I01>I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨|indEscala¨|CNPJFab¨|cBenef¨"},
      {"1.10", "<J01>J|TpOp¨|Chassi¨|CCor¨|XCor¨|Pot¨|CM3¨|PesoL¨|PesoB¨|NSerie¨|TpComb¨|NMotor¨|CMKG¨|Dist¨|RENAVAM¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨"},
      {"4.00", "<N10h>N10h|Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|vCredICMSSN¨"},
      {"3.10", "<O07>O07|CST¨|VIPI¨"}, {"3.10", "<O07>O10|VBC¨|PIPI¨|VIPI¨"}, {"3.10", "<O07>O11|QUnid¨|VUnid¨|VIPI¨"},
      {"4.00", "<W02>W02|vBC¨|vICMS¨|vICMSDeson¨|vFCP¨|vBCST¨|vST¨|vFCPST¨|vFCPSTRet¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vIPIDevol¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
      {"4.00", "<YA01a>YA01|indPag¨|tPag¨|vPag¨"},
      {"4.00", "<ZD01>ZD01|CNPJ¨|xContato¨|email¨|fone¨"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modelo);
    QStringList compactos;
    for (const QString& m : Modelos(c.versao)) compactos << Compacto(m);
    EXPECT_TRUE(compactos.contains(QString::fromUtf8(c.modelo).toUpper()));
  }
  for (const char* versao : kVersoes) {  // the records of every version
    SCOPED_TRACE(versao);
    QStringList compactos;
    for (const QString& m : Modelos(versao)) compactos << Compacto(m);
    for (const char* m : {"<C01>C02|CNPJ¨", "<C01>C02a|CPF¨", "<H01>H|NItem¨|InfAdProd¨",
                          "<C05>C05|XLgr¨|Nro¨|xCpl¨|xBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"}) {
      EXPECT_TRUE(compactos.contains(QString::fromUtf8(m).toUpper())) << m;
    }
    // C02 before C02a, and only the ICMS group of 4.00 written "N|".
    EXPECT_LT(compactos.indexOf(QStringLiteral("<C01>C02|CNPJ¨")), compactos.indexOf(QStringLiteral("<C01>C02A|CPF¨")));
    const bool v400 = QByteArray(versao) == "4.00";
    EXPECT_EQ(compactos.contains(QStringLiteral("<N01>N|")), v400);
    EXPECT_EQ(compactos.contains(QStringLiteral("<N01>N")), !v400);
  }
}

// The TXT reader tells records by name: within a version each name is one
// template; and the closing groups the writer has are keyed by the ids its
// groups open (export, purchase, sugar cane, technical responsible).
TEST(LayoutTXT, EachRecordNameIsOneTemplateAndTheClosingGroupsHaveTheWritersIds) {
  for (const char* versao : kVersoes) {
    SCOPED_TRACE(versao);
    QMultiHash<QString, QString> porNome;
    for (const QString& m : Modelos(versao)) {
      const QString c = Compacto(m);
      const QString resto = c.mid(c.indexOf(QLatin1Char('>')) + 1);
      porNome.insert(resto.section(QLatin1Char('|'), 0, 0), resto);
    }
    for (const QString& nome : porNome.uniqueKeys())
      EXPECT_EQ(porNome.values(nome).size(), 1) << nome.toStdString() << ": " << porNome.values(nome).join(' ').toStdString();
  }
  QStringList compactos;
  for (const QString& m : Modelos("4.00")) compactos << Compacto(m);
  for (const char* m : {"<ZA01>ZA|UFSAIDAPAIS¨|XLOCEXPORTA¨|XLOCDESPACHO¨", "<ZB01>ZB|XNEMP¨|XPED¨|XCONT¨",
                        "<ZC01>ZC|SAFRA¨|REF¨|QTOTMES¨|QTOTANT¨|QTOTGER¨|VFOR¨|VTOTDED¨|VLIQFOR¨",
                        "<ZD01>ZD01|CNPJ¨|XCONTATO¨|EMAIL¨|FONE¨", "<ZD01>ZD07|IDCSRT¨|HASHCSRT¨"})
    EXPECT_TRUE(compactos.contains(QString::fromUtf8(m))) << m;
}

TEST(LayoutTXT, GroupOnlyRecordsPerVersion) {
  const struct {
    const char* versao;
    QStringList nomes;
  } casos[] = {{"1.10", {"N", "Q", "S", "W", "Y"}},
               {"2.00", {"N", "Q", "S", "W", "Y"}},
               {"3.10", {"N", "Q", "S", "W", "Y"}},
               {"4.00", {"N|", "Q", "S", "W", "Y", "YA"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    QStringList semCampos;
    for (const QString& m : Modelos(c.versao)) {
      const QString resto = m.mid(m.indexOf(QLatin1Char('>')) + 1).trimmed();
      if (!resto.contains(QChar(0x00A8)) && !resto.contains(QLatin1String("NOTA FISCAL")) && !resto.startsWith(QLatin1String("A|")))
        semCampos << resto;
    }
    EXPECT_EQ(semCampos, c.nomes);
  }
}

// Every element name of a published schema of the layout.
QSet<QString> TagsDoEsquema(const QString& arquivo) {
  QFile f(PastaEsquemas() + QLatin1Char('/') + arquivo);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  QSet<QString> tags;
  static const QRegularExpression nome(QStringLiteral("<xs:(?:element|attribute) name=\"([A-Za-z0-9]+)\""));
  for (auto it = nome.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) tags.insert(it.next().captured(1).toUpper());
  return tags;
}

TEST(LayoutTXT, TemplatesWellFormedWithPlaceholdersOfLayoutTags) {
  QSet<QString> conhecidas = TagsDoEsquema(QStringLiteral("leiauteNFe_v4.00.xsd")) + TagsDoEsquema(QStringLiteral("leiauteNFe_v3.10.xsd"));
  // Fields of the first layouts that later ones dropped, the legacy spelling of
  // the 3.10 fuel record, and the version tags the header carries as text.
  for (const char* t : {"GENERO", "CM3", "CMKG", "RENAVAM", "CSITTRIB", "UFEMBARQ", "XLOCEMBARQ", "PPMIXGN", "DSAIENT", "HSAIENT", "VBCICMS", "VBCICMSST", "VBCICMSSTCONS", "VBCICMSSTDEST", "VICMSSTCONS"}) conhecidas.insert(QString::fromLatin1(t));
  static const QRegularExpression forma(QStringLiteral("^<([A-Z0-9]+)> +([A-Z][A-Z0-9]*|NOTA FISCAL)((\\|[A-Z0-9]+\u00A8)*|\\|1|\\|[0-9]\\.[0-9]{2}\\|\\^ID\\^|\\|)$"));
  static const QRegularExpression marcador(QStringLiteral("\\|([A-Z0-9]+)\u00A8"));
  for (const char* versao : kVersoes) {
    SCOPED_TRACE(versao);
    for (const QString& m : Modelos(versao)) {
      EXPECT_TRUE(forma.match(m).hasMatch()) << m.toStdString();
      EXPECT_EQ(m, m.toUpper());
      for (auto it = marcador.globalMatch(m); it.hasNext();) {
        const QString tag = it.next().captured(1);
        EXPECT_TRUE(conhecidas.contains(tag)) << tag.toStdString() << " in " << m.toStdString();
      }
    }
  }
}

}  // namespace
