// The SAT network settings: the exact config text by interface, security,
// LAN type and proxy, read back into the same settings; the reader taking
// every field present; the code tables; the secrets kept out of logs.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/Rede.h"
#include "fiscal/sat/RedeW.h"

using namespace vvnRede;

namespace {

// The document the writer makes of these element lines, indented by 3.
QByteArray Config(std::initializer_list<const char*> linhas) {
  QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n";
  for (const char* l : linhas) s += QByteArray("   ") + l + "\r\n";
  return s + "</config>\r\n";
}

struct CasoRede {
  const char* nome;
  TRede rede;
  QByteArray esperado;
};

TRede Rede(void (*preencher)(TRede&)) {
  TRede r;
  preencher(r);
  return r;
}

std::vector<CasoRede> CasosRede() {
  return {
      {"cabo_dhcp_sem_proxy", TRede{},
       Config({"<tipoInter>ETHE</tipoInter>", "<tipoLan>DHCP</tipoLan>", "<proxy>0</proxy>"})},
      {"wifi_wpa_personal", Rede([](TRede& r) {
         r.tipoInter = infWIFI;
         r.SSID = QStringLiteral("Pizzaria");
         r.seg = segWPA_PERSONAL;
         r.codigo = QStringLiteral("chave-secreta");
       }),
       Config({"<tipoInter>WIFI</tipoInter>", "<SSID>Pizzaria</SSID>", "<seg>WPAPERSONAL</seg>",
               "<codigo>chave-secreta</codigo>", "<tipoLan>DHCP</tipoLan>", "<proxy>0</proxy>"})},
      {"wifi_wpa_enterprise", Rede([](TRede& r) {
         r.tipoInter = infWIFI;
         r.SSID = QStringLiteral("Loja");
         r.seg = segWPA_ENTERPRISE;
         r.codigo = QStringLiteral("k");
       }),
       Config({"<tipoInter>WIFI</tipoInter>", "<SSID>Loja</SSID>", "<seg>WPAENTERPRISE</seg>", "<codigo>k</codigo>",
               "<tipoLan>DHCP</tipoLan>", "<proxy>0</proxy>"})},
      // No security: no seg, and an empty key left out.
      {"wifi_aberta", Rede([](TRede& r) {
         r.tipoInter = infWIFI;
         r.SSID = QStringLiteral("Visitantes");
       }),
       Config({"<tipoInter>WIFI</tipoInter>", "<SSID>Visitantes</SSID>", "<tipoLan>DHCP</tipoLan>", "<proxy>0</proxy>"})},
      {"ip_fixo_sem_dns2", Rede([](TRede& r) {
         r.tipoLan = lanIPFIX;
         r.lanIP = QStringLiteral("192.168.0.50");
         r.lanMask = QStringLiteral("255.255.255.0");
         r.lanGW = QStringLiteral("192.168.0.1");
         r.lanDNS1 = QStringLiteral("8.8.8.8");
       }),
       Config({"<tipoInter>ETHE</tipoInter>", "<tipoLan>IPFIX</tipoLan>", "<lanIP>192.168.0.50</lanIP>",
               "<lanMask>255.255.255.0</lanMask>", "<lanGW>192.168.0.1</lanGW>", "<lanDNS1>8.8.8.8</lanDNS1>",
               "<proxy>0</proxy>"})},
      {"pppoe", Rede([](TRede& r) {
         r.tipoLan = lanPPPoE;
         r.usuario = QStringLiteral("loja@provedor");
         r.senha = QStringLiteral("s3nh@");
       }),
       Config({"<tipoInter>ETHE</tipoInter>", "<tipoLan>PPPoE</tipoLan>", "<usuario>loja@provedor</usuario>",
               "<senha>s3nh@</senha>", "<proxy>0</proxy>"})},
      {"proxy_com_configuracao", Rede([](TRede& r) {
         r.proxy = 1;
         r.proxy_ip = QStringLiteral("10.0.0.1");
         r.proxy_porta = 3128;
         r.proxy_user = QStringLiteral("caixa");
         r.proxy_senha = QStringLiteral("p&ss<1>");
       }),
       Config({"<tipoInter>ETHE</tipoInter>", "<tipoLan>DHCP</tipoLan>", "<proxy>1</proxy>", "<proxy_ip>10.0.0.1</proxy_ip>",
               "<proxy_porta>3128</proxy_porta>", "<proxy_user>caixa</proxy_user>",
               "<proxy_senha>p&amp;ss&lt;1&gt;</proxy_senha>"})},
      // The empty proxy fields are left out.
      {"proxy_transparente", Rede([](TRede& r) {
         r.proxy = 2;
         r.proxy_ip = QStringLiteral("10.0.0.2");
         r.proxy_porta = 8080;
       }),
       Config({"<tipoInter>ETHE</tipoInter>", "<tipoLan>DHCP</tipoLan>", "<proxy>2</proxy>", "<proxy_ip>10.0.0.2</proxy_ip>",
               "<proxy_porta>8080</proxy_porta>"})},
      {"wifi_ip_fixo_proxy", Rede([](TRede& r) {
         r.tipoInter = infWIFI;
         r.SSID = QStringLiteral("Caixa 2");
         r.seg = segWEP;
         r.codigo = QStringLiteral("0123456789");
         r.tipoLan = lanIPFIX;
         r.lanIP = QStringLiteral("10.1.1.9");
         r.lanMask = QStringLiteral("255.0.0.0");
         r.lanGW = QStringLiteral("10.1.1.1");
         r.lanDNS1 = QStringLiteral("10.1.1.1");
         r.lanDNS2 = QStringLiteral("1.1.1.1");
         r.proxy = 1;
         r.proxy_ip = QStringLiteral("10.1.1.2");
         r.proxy_porta = 80;
       }),
       Config({"<tipoInter>WIFI</tipoInter>", "<SSID>Caixa 2</SSID>", "<seg>WEP</seg>", "<codigo>0123456789</codigo>",
               "<tipoLan>IPFIX</tipoLan>", "<lanIP>10.1.1.9</lanIP>", "<lanMask>255.0.0.0</lanMask>",
               "<lanGW>10.1.1.1</lanGW>", "<lanDNS1>10.1.1.1</lanDNS1>", "<lanDNS2>1.1.1.1</lanDNS2>", "<proxy>1</proxy>",
               "<proxy_ip>10.1.1.2</proxy_ip>", "<proxy_porta>80</proxy_porta>"})},
  };
}

class ConfigRede : public ::testing::TestWithParam<CasoRede> {};

TEST_P(ConfigRede, WritesTheExactTextAndReadsItBack) {
  const CasoRede& c = GetParam();
  TRedeW w(c.rede);
  w.Opcoes.IdentarXML = true;
  EXPECT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  const QByteArray xml = c.rede.AsXMLString();
  EXPECT_EQ(xml, c.esperado);

  TRede lida;
  lida.tipoInter = infWIFI;  // what the text does not carry is cleared
  lida.SSID = QStringLiteral("antiga");
  lida.proxy = 2;
  lida.setAsXMLString(xml);
  EXPECT_TRUE(lida == c.rede) << c.nome;
  EXPECT_EQ(lida.AsXMLString(), xml);
}

INSTANTIATE_TEST_SUITE_P(Redes, ConfigRede, ::testing::ValuesIn(CasosRede()),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST(TRedeW, FieldsTheTypesDoNotUseAreLeftOut) {
  TRede r;
  r.SSID = QStringLiteral("Pizzaria");
  r.seg = segWPA2;
  r.codigo = QStringLiteral("chave");
  r.lanIP = QStringLiteral("10.0.0.5");
  r.lanDNS2 = QStringLiteral("1.1.1.1");
  r.usuario = QStringLiteral("u");
  r.senha = QStringLiteral("s");
  r.proxy_ip = QStringLiteral("10.0.0.1");
  r.proxy_porta = 3128;
  r.proxy_senha = QStringLiteral("x");
  EXPECT_EQ(r.AsXMLString(), Config({"<tipoInter>ETHE</tipoInter>", "<tipoLan>DHCP</tipoLan>", "<proxy>0</proxy>"}));
  // A fixed address leaves the PPPoE fields out, and PPPoE the address.
  r.tipoLan = lanIPFIX;
  EXPECT_FALSE(r.AsXMLString().contains("<usuario>"));
  EXPECT_TRUE(r.AsXMLString().contains("<lanIP>10.0.0.5</lanIP>"));
  r.tipoLan = lanPPPoE;
  EXPECT_TRUE(r.AsXMLString().contains("<tipoLan>PPPoE</tipoLan>\r\n   <usuario>u</usuario>\r\n   <senha>s</senha>\r\n   <proxy>0"));
  EXPECT_FALSE(r.AsXMLString().contains("<lanIP>"));
}

TEST(TRedeW, BrokenRulesAreAlertedWithTheFieldsDescriptions) {
  struct Caso {
    const char* nome;
    void (*alterar)(TRede&);
    const char* alerta;
  };
  const Caso casos[] = {
      {"ssid longo",
       [](TRede& r) {
         r.tipoInter = infWIFI;
         r.SSID = QString(33, QLatin1Char('a'));
       },
       "ID:C02/SSID(Nome da rede sem fio do estabelecimento) - Tamanho maior que o máximo permitido"},
      {"ip longo",
       [](TRede& r) {
         r.tipoLan = lanIPFIX;
         r.lanIP = QStringLiteral("192.168.100.1000");
       },
       "ID:C06/lanIP(Endereço IP) - Tamanho maior que o máximo permitido"},
      {"proxy", [](TRede& r) { r.proxy = 12; },
       "ID:C13/proxy(0= Não usa proxy, 1= Proxy com configuração, 2= Proxy transparente) - Tamanho maior"},
      {"porta",
       [](TRede& r) {
         r.proxy = 1;
         r.proxy_porta = 123456;
       },
       "ID:C15/proxy_porta(Porta TCP do Servidor Proxy) - Tamanho maior"},
      {"fora da tabela", [](TRede& r) { r.tipoLan = static_cast<TTipoLan>(9); },
       "ID:C05/tipoLan(Tipo de Rede LAN utilizada) - Nenhum valor informado"},
  };
  for (const Caso& c : casos) {
    TRede r;
    c.alterar(r);
    TRedeW w(r);
    EXPECT_FALSE(w.GerarXml()) << c.nome;
    EXPECT_TRUE(w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.alerta)))
        << c.nome << ": " << w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.AsXMLString().endsWith("</config>\r\n")) << c.nome;
  }
}

TEST(TRedeR, ReadsEveryFieldPresentWhateverTheTypesSay) {
  // A cable DHCP interface without proxy, carrying every field all the same,
  // with tag names in another letter case.
  const QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CONFIG><TIPOINTER>ethe</TIPOINTER><ssid>Loja</ssid><Seg>wpa2</Seg>"
      "<codigo>k1</codigo><tipoLan>dhcp</tipoLan><lanIP>1.2.3.4</lanIP><lanMask>255.0.0.0</lanMask><lanGW>1.2.3.1</lanGW>"
      "<lanDNS1>1.1.1.1</lanDNS1><lanDNS2>8.8.4.4</lanDNS2><usuario>u</usuario><senha>s</senha><proxy>0</proxy>"
      "<proxy_ip>10.0.0.1</proxy_ip><proxy_porta>3128</proxy_porta><proxy_user>pu</proxy_user>"
      "<proxy_senha>ps</proxy_senha></CONFIG>";
  TRede r;
  r.SetXMLString(xml);
  EXPECT_EQ(r.tipoInter, infETHE);
  EXPECT_EQ(r.SSID, QStringLiteral("Loja"));
  EXPECT_EQ(r.seg, segWPA2);
  EXPECT_EQ(r.codigo, QStringLiteral("k1"));
  EXPECT_EQ(r.tipoLan, lanDHCP);
  EXPECT_EQ(r.lanIP, QStringLiteral("1.2.3.4"));
  EXPECT_EQ(r.lanMask, QStringLiteral("255.0.0.0"));
  EXPECT_EQ(r.lanGW, QStringLiteral("1.2.3.1"));
  EXPECT_EQ(r.lanDNS1, QStringLiteral("1.1.1.1"));
  EXPECT_EQ(r.lanDNS2, QStringLiteral("8.8.4.4"));
  EXPECT_EQ(r.usuario, QStringLiteral("u"));
  EXPECT_EQ(r.senha, QStringLiteral("s"));
  EXPECT_EQ(r.proxy, 0);
  EXPECT_EQ(r.proxy_ip, QStringLiteral("10.0.0.1"));
  EXPECT_EQ(r.proxy_porta, 3128);
  EXPECT_EQ(r.proxy_user, QStringLiteral("pu"));
  EXPECT_EQ(r.proxy_senha, QStringLiteral("ps"));

  // Texts not in their tables give the tables' first values; missing elements stay cleared.
  r.SetXMLString("<config><tipoInter>FIBRA</tipoInter><seg>WPA3</seg><tipoLan>ESTATICO</tipoLan></config>");
  EXPECT_TRUE(r == TRede{});
  // Without a config element nothing is read.
  r.SSID = QStringLiteral("x");
  r.SetXMLString("<configuracao><tipoInter>WIFI</tipoInter></configuracao>");
  EXPECT_TRUE(r == TRede{});
  r.SetXMLString(QByteArray());
  EXPECT_TRUE(r == TRede{});
}

TEST(TRede, TheConversionsIgnoreCaseAndFlagUnknownTexts) {
  struct Caso {
    const char* texto;
    int valor;
    bool ok;
  };
  auto conferir = [](const char* tabela, const std::vector<Caso>& casos, auto converter) {
    for (const Caso& c : casos) {
      bool ok = !c.ok;
      EXPECT_EQ(static_cast<int>(converter(ok, QString::fromLatin1(c.texto))), c.valor) << tabela << " " << c.texto;
      EXPECT_EQ(ok, c.ok) << tabela << " " << c.texto;
    }
  };
  conferir("interface", {{"ETHE", infETHE, true}, {"wifi", infWIFI, true}, {"Wifi", infWIFI, true}, {"", infETHE, false},
                         {"LAN", infETHE, false}},
           StrToTipoInterface);
  conferir("seg", {{"", segNONE, true}, {"WEP", segWEP, true}, {"wpa", segWPA, true}, {"WPA2", segWPA2, true},
                   {"wpapersonal", segWPA_PERSONAL, true}, {"WPAEnterprise", segWPA_ENTERPRISE, true},
                   {"WPA_PERSONAL", segNONE, false}, {"NONE", segNONE, false}},
           StrToSegSemFio);
  conferir("lan", {{"DHCP", lanDHCP, true}, {"pppoe", lanPPPoE, true}, {"PPPOE", lanPPPoE, true}, {"ipfix", lanIPFIX, true},
                   {"FIXO", lanDHCP, false}, {"", lanDHCP, false}},
           StrToTipoLan);

  EXPECT_EQ(TipoInterfaceToStr(infWIFI), QStringLiteral("WIFI"));
  EXPECT_EQ(SegSemFioToStr(segNONE), QString());
  EXPECT_EQ(SegSemFioToStr(segWPA_PERSONAL), QStringLiteral("WPAPERSONAL"));
  EXPECT_EQ(TipoLanToStr(lanPPPoE), QStringLiteral("PPPoE"));
  EXPECT_EQ(TipoLanToStr(lanIPFIX), QStringLiteral("IPFIX"));
  // A value outside its table has no text.
  EXPECT_EQ(TipoInterfaceToStr(static_cast<TTipoInterface>(7)), QString());
  EXPECT_EQ(SegSemFioToStr(static_cast<TSegSemFio>(7)), QString());
  EXPECT_EQ(TipoLanToStr(static_cast<TTipoLan>(7)), QString());
}

TEST(TRede, AccentsAndBlanksOfTheNetworkAndItsKeyComeBackIntact) {
  TRede r;
  r.tipoInter = infWIFI;
  r.SSID = QStringLiteral("Café  Açaí");
  r.seg = segWPA2;
  r.codigo = QStringLiteral("pão de  queijo & café");
  r.tipoLan = lanPPPoE;
  r.usuario = QStringLiteral("joão");
  r.senha = QStringLiteral("açúcar  ");
  const QByteArray xml = r.AsXMLString();
  // UTF-8 under the UTF-8 declaration, not the 8-bit code page.
  EXPECT_TRUE(xml.contains("<SSID>Caf\xC3\xA9  A\xC3\xA7\x61\xC3\xAD</SSID>")) << xml.toStdString();
  TRede lida;
  lida.SetXMLString(xml);
  EXPECT_EQ(lida.SSID, r.SSID);
  EXPECT_EQ(lida.codigo, r.codigo);
  EXPECT_EQ(lida.usuario, r.usuario);
  EXPECT_EQ(lida.senha, QStringLiteral("açúcar"));  // trailing blanks are not kept by the layout's texts
  // A text in the 8-bit code page that says so reads too.
  lida.SetXMLString("<?xml version=\"1.0\" encoding=\"windows-1252\"?><config><SSID>Caf\xE9</SSID></config>");
  EXPECT_EQ(lida.SSID, QStringLiteral("Café"));
}

TEST(TRede, FilesAreLinesClosedByCRLF) {
  QTemporaryDir pasta;
  TRede r;
  r.tipoInter = infWIFI;
  r.SSID = QStringLiteral("Café da Praça");
  r.proxy = 2;
  r.proxy_ip = QStringLiteral("10.0.0.2");
  const QString arquivo = pasta.filePath(QStringLiteral("rede.xml"));
  EXPECT_TRUE(r.SaveToFile(arquivo, true));
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray gravado = f.readAll();
  EXPECT_EQ(gravado, r.AsXMLString());
  EXPECT_TRUE(gravado.contains("<SSID>Caf\xC3\xA9 da Pra\xC3\xA7\x61</SSID>\r\n")) << gravado.toStdString();
  f.close();
  TRede lida;
  EXPECT_TRUE(lida.LoadFromFile(arquivo));
  EXPECT_TRUE(lida == r);

  // Replaced whole.
  TRede outra;
  EXPECT_TRUE(outra.SaveToFile(arquivo));
  EXPECT_TRUE(lida.LoadFromFile(arquivo));
  EXPECT_TRUE(lida == TRede{});

  const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/rede.xml"));
  EXPECT_THROW(r.SaveToFile(semPasta), dfe::EVUVeDFeException);
  EXPECT_FALSE(QFile::exists(semPasta));
  EXPECT_THROW(lida.LoadFromFile(semPasta), dfe::EVUVeDFeException);
}

TEST(TRede, TheSecretsAreMaskedForTheLog) {
  TRede r;
  r.tipoInter = infWIFI;
  r.SSID = QStringLiteral("Loja");
  r.seg = segWPA2;
  r.codigo = QStringLiteral("chave-wifi");
  r.tipoLan = lanPPPoE;
  r.usuario = QStringLiteral("loja@provedor");
  r.senha = QStringLiteral("senha-pppoe");
  r.proxy = 1;
  r.proxy_ip = QStringLiteral("10.0.0.1");
  r.proxy_user = QStringLiteral("caixa");
  r.proxy_senha = QStringLiteral("senha&proxy");
  const QString log = QStringLiteral("ConfigurarInterfaceDeRede( ") + QString::fromUtf8(r.AsXMLString()) +
                      QStringLiteral(" )");
  const QString mascarado = MascararSegredosRede(log);
  for (const char* segredo : {"chave-wifi", "senha-pppoe", "senha&amp;proxy"})
    EXPECT_FALSE(mascarado.contains(QString::fromLatin1(segredo))) << segredo;
  for (const char* fica : {"<codigo>***</codigo>", "<senha>***</senha>", "<proxy_senha>***</proxy_senha>",
                           "<SSID>Loja</SSID>", "<usuario>loja@provedor</usuario>", "<proxy_user>caixa</proxy_user>",
                           "ConfigurarInterfaceDeRede( "})
    EXPECT_TRUE(mascarado.contains(QString::fromLatin1(fica))) << fica << "\n" << mascarado.toStdString();

  struct Caso {
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"<CODIGO>abc</CODIGO>", "<CODIGO>***</CODIGO>"},
      {"<Senha>a b</Senha><proxy_SENHA>c</proxy_SENHA>", "<Senha>***</Senha><proxy_SENHA>***</proxy_SENHA>"},
      {"<senha></senha><codigo/>", "<senha></senha><codigo/>"},
      {"<codigo>a\r\nb</codigo>", "<codigo>***</codigo>"},
      {"<codigoX>a</codigoX><xsenha>b</xsenha>", "<codigoX>a</codigoX><xsenha>b</xsenha>"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(MascararSegredosRede(QString::fromLatin1(c.texto)), QString::fromLatin1(c.esperado)) << c.texto;
}

}  // namespace
