// The key catalogue and the store around it: the getters and the migration
// read and write the catalogue's keys as its kinds, one operation's writes
// reach each file once, secrets are kept ciphered.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <functional>
#include <thread>
#include <vector>

#include "TestDatabase.h"
#include "platform/db/CdsXml.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/MigracaoXml.h"
#include "shell/Settings.h"
#include "shell/SettingsChaves.h"
#include "shell/SqlHelpers.h"

namespace {

using cfg::Tipo;

// A value of the key's kind that is none of the defaults.
QString valorNaoPadrao(const cfg::ChaveConfiguracao& c) {
  // Logico is the one kind that looks at the default: a key defaulting to "1" gets "0", and a key
  // with another default gets "1". The other kinds return one fixed text each, so a key whose
  // default were 7, 12,5 or 37 would get that same default back, and a test could no longer tell a
  // stored value from a missing one. The decimal is spelled with a comma, the form in which the
  // settings are written to the ini file.
  switch (c.tipo) {
    case Tipo::Logico:
      return c.padrao == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    case Tipo::Inteiro:
      return QStringLiteral("7");
    case Tipo::Decimal:
      return QStringLiteral("12,5");
    case Tipo::Texto:
      // This text is also a valid number because the grid size getter turns a text key into an
      // integer: "37" comes back as 37, while a word would make that getter return its own
      // fallback.
      return QStringLiteral("37");
  }
  // Reached only if the kind is none of the four values handled above; the caller then gets a null
  // string.
  return {};
}

// Gives the tests paths inside the program directory and a way to look at the settings file apart
// from the getters under test. configuracao() builds a new IniFile on each call, so a check made
// after a write does not reuse an object created before it.
class SettingsCatalogoTest : public kvtest::ProgramDirTest {
 protected:
  QString caminho(const QString& relativo) const { return programDir() + QLatin1Char('/') + relativo; }
  ini::IniFile configuracao() const { return ini::IniFile(ArquivoConfiguracao()); }
};

// Fills the whole catalogue with non-default values in one go, then calls the getters by name. A
// result that differs from the getter's default shows that its key is in the catalogue and has the
// kind the getter expects.
TEST_F(SettingsCatalogoTest, GettersReadCatalogueKeysOfTheirKind) {
  // Every key of the catalogue holds a value that is not its default: a getter
  // that read a key outside the catalogue, or another kind, would give its default
  // (or raise, as the catalogue lookup does).
  QList<ini::IniValue> valores;
  // The rows are collected first and passed on in a single WriteValues call, so the getters run
  // against a file that already holds every key. Section and key name both come from the
  // catalogue, which means a getter that looks in another section finds nothing and returns its
  // default.
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) valores.append({c.secao, c.chave, valorNaoPadrao(c)});
  ini::IniFile(ArquivoConfiguracao()).WriteValues(valores);

  // Each getter is paired with its name because the loop calls them through std::function, and the
  // name is all that identifies the failing one in the output. A new getter belongs here if its
  // default is false; one that defaults to true belongs in the next list.
  const std::pair<const char*, std::function<bool()>> logicos[] = {
      {"LerImprimirCancelamentos", LerImprimirCancelamentos},
      {"LerMesasLogoff", LerMesasLogoff},
      {"LerMesaCliente", LerMesaCliente},
      {"LerPerguntaImprimirProd", LerPerguntaImprimirProd},
      {"LerMesaUltGarcom", LerMesaUltGarcom},
      {"LerImprimirProducaoAutomatico", LerImprimirProducaoAutomatico},
      {"LerNfceAntecipado", LerNfceAntecipado},
      {"LerCaixaTotaisModulo", LerCaixaTotaisModulo},
      {"LerCaixaQtdeModulo", LerCaixaQtdeModulo},
      {"LerProducaoTicket", LerProducaoTicket},
      {"LerImpMobileAtivo", LerImpMobileAtivo},
      {"LerBalcaoClienteFechamento", LerBalcaoClienteFechamento},
      {"LerPainelAbrirAuto", LerPainelAbrirAuto},
      {"LerPainelZerarDia", LerPainelZerarDia},
      {"LerNfceConfigTerminal", LerNfceConfigTerminal},
      {"LerUtilizaSAT", LerUtilizaSAT},
      {"LerDeliveryEncomendas", LerDeliveryEncomendas},
      {"LerHabilitarGuiaMesa", LerHabilitarGuiaMesa},
      {"LerMesasLivres", LerMesasLivres},
      {"LerUtilizarVales", LerUtilizarVales},
      {"LerMesasGuiaComissaoPerso", LerMesasGuiaComissaoPerso},
      {"LerMesasFinalizarFechamento", LerMesasFinalizarFechamento},
      {"LerUtilizaNFe", LerUtilizaNFe},
      {"LerFlagComissaoPersonalizadaGarcom", LerFlagComissaoPersonalizadaGarcom},
      {"LerEnviarRelatorioCxWhats", LerEnviarRelatorioCxWhats},
      {"LerModoPacoteNovo", LerModoPacoteNovo},
      {"LerImpressoraReplicarProducao", LerImpressoraReplicarProducao},
      {"LerCaixaImprimirFechamento", LerCaixaImprimirFechamento},
      {"LerUtilizaGaveta", LerUtilizaGaveta},
      {"LerSuprimirCabecalhoRodapeDelivery", LerSuprimirCabecalhoRodapeDelivery},
      {"LerIntegracaoAceitaAutomatico", LerIntegracaoAceitaAutomatico},
      {"LerIntegracaoImpMotoboy", LerIntegracaoImpMotoboy},
  };
  // These keys default to false, so the helper stored "1" for them. A getter that missed its key
  // would return false and fail here.
  for (const auto& [nome, ler] : logicos) EXPECT_TRUE(ler()) << nome;
  // The print choices default to true: the catalogue's other value is false.
  for (const auto& [nome, ler] : std::initializer_list<std::pair<const char*, std::function<bool()>>>{
           {"LerImprimirFechamentoMesaBalcao", LerImprimirFechamentoMesaBalcao},
           {"LerImprimirFechamentoDelivery", LerImprimirFechamentoDelivery},
           {"LerImprimirFechamentoPdv", LerImprimirFechamentoPdv},
           {"LerImprimirDespacho", LerImprimirDespacho}})
    EXPECT_FALSE(ler()) << nome;
  // The stored text is "12,5", so this also checks that the comma is read as the decimal
  // separator. 12.5 has an exact binary form, and it differs from the 0 these getters give for a
  // missing key.
  for (const auto& [nome, ler] : std::initializer_list<std::pair<const char*, std::function<double()>>>{
           {"LerMesasGuiaPercentualComissaoPerso", LerMesasGuiaPercentualComissaoPerso},
           {"LerMesasGuiaPercentualComissaoMostrar", LerMesasGuiaPercentualComissaoMostrar},
           {"LerComissaoPersonalizadaPercentualGarcom", LerComissaoPersonalizadaPercentualGarcom},
           {"LerComissaoPersonalizadaPercentualGarcomMostrar", LerComissaoPersonalizadaPercentualGarcomMostrar}})
    EXPECT_DOUBLE_EQ(ler(), 12.5) << nome;
  EXPECT_EQ(LerLogoPdv(), QStringLiteral("37"));
  EXPECT_EQ(LerMesaTextoPadrao(), QStringLiteral("37"));
  // The expected 37 is the value written for text keys; an integer key would have held 7. The size
  // is therefore stored as text and converted by the getter.
  EXPECT_EQ(LerTamanhoGradeMesas(), 37);

  // The lookup raises the same exception type for an unknown name and for a known name asked for
  // as the wrong kind. The third call shows that ckUtilizaSAT is found when asked for as Logico,
  // so the throw in the second call comes from the kind and not from the name.
  EXPECT_THROW(cfg::Chave(QStringLiteral("CHAVE_QUE_NAO_EXISTE"), Tipo::Logico), std::logic_error);
  EXPECT_THROW(cfg::Chave(QStringLiteral("ckUtilizaSAT"), Tipo::Texto), std::logic_error);
  EXPECT_NO_THROW(cfg::Chave(QStringLiteral("ckUtilizaSAT"), Tipo::Logico));
}

// Builds an older XML store from the catalogue itself, runs the migration, then checks two things:
// the set of keys written to [GERAL], and the value of each. Because the input is derived from the
// catalogue, a newly marked key is covered at once, apart from the fixed count below.
TEST_F(SettingsCatalogoTest, MigrationCopiesEachMarkedKeyAsItsKind) {
  // An older store holding every key the catalogue marks as migrated, each in
  // the field of its kind and not at its default.
  QVector<QVector<QVariant>> linhas;
  QStringList migradas;
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) {
    // Unmarked keys get no row and are left out of the expected list. If the migration wrote one
    // anyway, it would show up as an extra name in the comparison of the two lists.
    if (!c.migrada) continue;
    migradas << c.chave;
    // The positions follow the field list declared below: 0 NOME, 1 NUMERO, 2 LOGICO, 3 DATA, 4
    // TEXTO. Everything but the name starts as null and the switch fills one field, so a migration
    // that read the wrong field for a kind would find null there. Reordering the field list means
    // changing these indexes too.
    QVector<QVariant> l{c.chave, QVariant(), QVariant(), QVariant(), QVariant()};
    // The switch goes by tipoMigracao, the kind used for the copy, which the catalogue keeps apart
    // from the tipo that the getters are checked against.
    switch (c.tipoMigracao) {
      case Tipo::Logico: l[2] = true; break;
      case Tipo::Inteiro: l[1] = 7; break;
      case Tipo::Decimal: l[1] = 12.5; break;
      // The key name is part of the text, so a value copied to the wrong key is noticed:
      // CAMIMPBAR1 must end up with "texto CAMIMPBAR1" and not with the text of CAMIMPBAR2.
      case Tipo::Texto: l[4] = QStringLiteral("texto ") + c.chave; break;
    }
    linhas << l;
  }
  const QVector<db::FieldDef> campos{{QStringLiteral("NOME"), db::FieldType::String, 50},
                                     {QStringLiteral("NUMERO"), db::FieldType::Float, 0},
                                     {QStringLiteral("LOGICO"), db::FieldType::Boolean, 0},
                                     {QStringLiteral("DATA"), db::FieldType::DateTime, 0},
                                     {QStringLiteral("TEXTO"), db::FieldType::String, 2000}};
  // The CONF folder has to exist before the packet is written into it.
  QDir().mkpath(caminho(QStringLiteral("CONF")));
  const QString xml = caminho(QStringLiteral("CONF/CONFIGURACAO.XML"));
  db::writeCdsPacket(xml, campos, linhas);

  MigrarConfiguracoesXML(xml);

  const ini::IniFile f = configuracao();
  QStringList escritas = f.ReadSection(QStringLiteral("GERAL"));
  // Comparing two QStringLists depends on order and on repeats. The ini file and the catalogue
  // need not list the keys in the same order, so both are sorted first; a missing, extra or
  // repeated name still makes them differ.
  escritas.sort();
  migradas.sort();
  EXPECT_EQ(escritas, migradas) << "exactly the keys marked in the catalogue";
  // The comparison above would still pass if a key lost its mark in the catalogue, because both
  // lists would shrink together. The fixed count catches that, and it has to be changed along with
  // any deliberate change to the marked keys.
  EXPECT_EQ(migradas.size(), 229);
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) {
    if (!c.migrada) continue;
    const QString k = c.chave;
    switch (c.tipoMigracao) {
      // The fallback "?" is a value no key should hold, so a key that was not written fails the
      // check instead of matching by chance.
      case Tipo::Logico: EXPECT_EQ(f.ReadString("GERAL", k, "?"), QStringLiteral("1")) << k.toStdString(); break;
      case Tipo::Inteiro: EXPECT_EQ(f.ReadString("GERAL", k, "?"), QStringLiteral("7")) << k.toStdString(); break;
      // Read through ReadFloat, so the check does not depend on how the number is spelled in the
      // file. A missing key would give 0.
      case Tipo::Decimal: EXPECT_DOUBLE_EQ(f.ReadFloat("GERAL", k, 0), 12.5) << k.toStdString(); break;
      case Tipo::Texto:
        // Two checks are needed for a secret: the raw ini value must have the stored-secret form,
        // and reading it through LerSegredoConfiguracao must give back the original text. The
        // first alone would accept a value that can no longer be read; the second alone would
        // accept one stored as plain text, since the reader passes those through.
        if (c.segredo) {
          EXPECT_TRUE(seg::EhSegredoGuardado(f.ReadString("GERAL", k, QString()))) << k.toStdString();
          EXPECT_EQ(LerSegredoConfiguracao(k), QStringLiteral("texto ") + k);
        } else {
          EXPECT_EQ(f.ReadString("GERAL", k, "?"), QStringLiteral("texto ") + k) << k.toStdString();
        }
        break;
    }
  }
}

// The copy of the older store writes each key as the kind and with the default
// the older program gave it: a text key with an empty default is written empty,
// never as a number's 0. One table, key by key, for the whole catalogue.
TEST_F(SettingsCatalogoTest, EveryMigratedKeyHasTheOlderProgramsKindAndDefault) {
  // One group of keys that share a kind and a default. Keys whose default differs from that of
  // their group stay in the group and are listed in excecoes as well.
  struct Lista {
    Tipo tipo;
    const char* padrao;
    std::vector<const char*> chaves;
  };
  // The order of the groups matters, because the last loop of this test takes listas[1] to be the
  // text group. The names are compared exactly with the catalogue's spelling, as QHash lookups
  // respect letter case.
  const Lista listas[] = {
      {Tipo::Logico, "0", {
      "PRE_CKTERMOPARCIALBUSCA", "PRE_FECHAMENTODELIVERYCKIMPCUPOM", "TAXAADICIONAL", "TAXAADICIONALCOMANDA",
      "CKIMPRIMEPEDIDOSCOZINHA", "CKREPLICAIMPRESSAOCOZINHA", "CKIMPRESSAOPRODUCAOEXPANDIDO",
      "CKBACKUPAUTOMATICO", "CKBACKUPAUTOMATICOEXCLUIRANTIGOS", "CKFECHAMENTOCAIXAEMAIL", "CKUTILIZASAT",
      "CKNFCEEMITIREMCONTINGENCIA", "CKNFCESUGERIRCONTINGENCIA", "CKNFCEASSINAR", "CKNFCESALVAR",
      "CKNFCEATUALIZARXML", "CKNFCEEXIBIRERROSCHEMA", "CKNFCERETIRARACENTOS", "CKNCFEVISUALIZAR",
      "CKNCFESALVARSOAP", "CKNCFEAJUSTARAUT", "CKUTILIZANFE", "CKECFTENTARNOVAMENTE",
      "CKECFBLOQUEIAMOUSETECLADO", "CKECFEXIBEMSG", "CKECFARREDONDAPORQTD", "CKECFGAVETASINALINVERTIDO",
      "CKECFDESCRICAOGRANDE", "CKECFARREDONDAMENTOITEMMFD", "CKECFINDICEFORMAPAGDUASCASAS", "CKUTILIZAECF",
      "CKCOUVERTMESA", "CKCONSUMACAO", "CKEXIGIRGARCOMLANCARITEM", "CKEXIGIRSENHACANCELAMENTOITENS",
      "CKEXIGIRSENHATRANSFMESA", "CKHABILITARALTERARVALORUNITARIO", "CKAGRUPARITENSIGUAISMESA",
      "CKEXIGEPREFECHAMENTOMESA", "CKIMPRIMIRINGREDIENTESCOZINHAMESA", "CKFACIONADOMAIORVALORMESA",
      "CKIMPRIMIRCUPOMCANCELAMENTOITEMMESA", "CKLIBERACAOPOSFECHAMENTOMESA", "CKEXIGIRSENHAREABRIRMESA",
      "CKCEDERTROCOGARCOMMESA", "CKOCULTARVALORESMESA", "CKAVISAESTOQUEMINIMOMESA",
      "CKEXIGEJUSTIFICATIVACANCITEMMESA", "CKEXIGIRSENHAFECHAMENTOMESA", "CKEXIGIRSENHAPREFECHAMENTOMESA",
      "CKIMPRIMIRVARIASVIASCUPOMMESA", "CKEXIGIRSENHAJUNTARMESA", "CKEXIGIR70PCVALORUNITMESA",
      "CKFRACIONADO70PCCATDIFFMESA", "CKNAOPERMITIRALTERARQTDMESATOUCH",
      "CKHABILITARALTERARVALORUNITARIOCOUVERTMESA", "CKEXIGIRSENHACANCELARMESA", "CKEXIGIRSENHATRANSFERIRITEM",
      "CKEXIGIRNOMEMESA", "CKAGRUPARITENSIGUAISIMPRESSAOMESA", "CKHABILITARALTERARVALORUNITARIODL",
      "CKIMPRIMIRINGREDIENTESCOZINHADELIVERY", "CKFACIONADOMAIORVALORDELIVERY",
      "CKNUMEROVENDAPORCAIXADELIVERY", "CKIMPRIMIRCUPOMFECHAMENTODELIVERY", "CKCEDERTROCOENTREGADORDELIVERY",
      "CKSUPRIMIRCABECALHORODAPEDELIVERY", "CKAVISAESTOQUEMINIMODELIVERY", "CKPERMITEALTERARTAXADELIVERY",
      "CKNAOIMPRIMIRCOZINHADELIVERY", "CKFRACIONADO70PCCATDIFFDELIVERY", "CKEXIGIR70PCVALORUNITDELIVERY",
      "CKIMPRIMIRDADOSENDCLIENTECOZINHADELIVERY", "CKUTILIZAIDCHAMADA", "CKIGNORADDDIDCHAMADA",
      "CKALTERARVALORUNITARIOPDV", "CKEXIGIRSENHACANCELAMENTOITENSPDV", "CKEXIGIRSENHACANCELAMENTOVENDAPDV",
      "CKSOLICITARCLIENTEVENDAPDV", "CKUTILIZAPRECOAPRAZOPDV", "CKEXIGEVENDEDORPDV", "CKAVISAESTOQUEMINIMOPDV",
      "CKEXIGEJUSTIFICATIVACANCITEMPDV", "CKIMPRIMIRVARIASVIASCUPOMPDV",
      "CKPERMITEALTERARQUANTIDADEBALANCAPDV", "CKFACIONADOMAIORVALORBALCAO", "CKUTILIZAPAINELSENHABALCAO",
      "CKALTERARVALORUNITARIOBALCAO", "CKSOLICITARCLIENTEVENDABALCAO", "CKBALCAOMODOTOUCH",
      "CKEMITEFISCALBALCAO", "CKEXIBECODPRODUTOBALCAOTOUCH", "CKOCULTAOBSTECLADOBALCAOTOUCH",
      "CKEXIGEVENDEDORBALCAO", "CKAVISAESTOQUEMINIMOBALCAO", "CKEXIGEJUSTIFICATIVACANCITEMBALCAO",
      "CKIMPRIMIRVARIASVIASCUPOMBALCAO", "CKIMPRIMIRDUASVIASCUPOMBALCAO", "CKNAOIMPRIMIRCOZINHABALCAO",
      "CKEXIGIRGARCOMLANCARITEMCOMANDA", "CKEXIGIRSENHACANCELAMENTOITENSCOMANDA",
      "CKHABILITARALTERARVALORUNITARIOCOMANDA", "CKAGRUPARITENSIGUAISCOMANDA", "CKEXIGEPREFECHAMENTOCOMANDA",
      "CKIMPRIMIRINGREDIENTESCOZINHACOMANDA", "CKFACIONADOMAIORVALORCOMANDA",
      "CKEXIGIRSENHACANCELAMENTOCOMANDA", "CKIMPRIMIRCUPOMCANCELAMENTOITEMCOMANDA",
      "CKLIBERACAOPOSFECHAMENTOCOMANDA", "CKEXIGIRSENHAREABRIRCOMANDA", "CKCEDERTROCOGARCOMCOMANDA",
      "CKOCULTARVALORESCOMANDA", "CKAVISAESTOQUEMINIMOCOMANDA", "CKEXIGEJUSTIFICATIVACANCITEMCOMANDA",
      "CKEXIGIRSENHAPREFECHAMENTOCOMANDA", "CKEXIGIRSENHAFECHAMENTOCOMANDA",
      "CKIMPRIMIRVARIASVIASCUPOMCOMANDA", "CKEXIGIRSENHAJUNTARCOMANDA", "CKEXIGIR70PCVALORUNITCOMANDA",
      "CKFRACIONADO70PCCATDIFFCOMANDA", "CKNAOPERMITIRALTERARQTDCOMANDATOUCH",
      "CKHABILITARALTERARVALORUNITARIOCOUVERTCOMANDA", "CKAGRUPARITENSIGUAISIMPRESSAOCOMANDA",
      "CKCONSUMACAOCOMANDA", "CKCOUVERTCOMANDA", "CKUTILIZAGAVETA", "CKUTILIZABALANCA",
      "CKPERMITEALTERARVALORUNITARIOORCAMENTO", "CKPERMITEDESCONTOFECHAMENTOORCAMENTO",
      "CKPERMITEDESCONTOITEMORCAMENTO", "CKIMPRIMIRVARIASVIASCUPOMORCAMENTO",
      "CKPERMITEACRESCIMOFECHAMENTOORCAMENTO", "CKIMPRIMIRFANTASIAORCAMENTO", "PRE_FECHAMENTOMESACKIMPCUPOM",
      "PRE_FECHAMENTOPDVCKIMPCUPOM", "CKMANTEMULTIMOPRODUTO", "CHBVENDADELIVERYTOUCH",
      "DELIVERY_PESQUISATOUCH", "CKBMESAVENDATOUCH", "CKBCOMANDATOUCH", "MESA_PESQUISATOUCH",
      "COMANDA_PESQUISATOUCH", "CKBMESAMANTEMULTPROD", "CKBCOMANDAMANTEMULTPROD", "CKBDELIVERYMANTEMULTPROD",
      "IMPRIMIR_DESPACHAR", "CKBCOMISSAOMAIOR10", "COMISSAO_MAIOR_10", "ATIVAR_SITE", "ABRIR_TREMOLINSERVER",
      "INTEGRACAO_ACEITA_AUTOMATICO", "INTEGRACAO_IMP_MOTOBOY", "SUPORTEESCPOS"}},
      {Tipo::Texto, "", {
      "EDNFCETENTATIVAS", "EDNFCEINTERVALO", "EDNFCEAGUARDAR", "CBBALANCAPORTASERIAL",
      "EDNFCENUMSERIECERTIFICADO", "EDNFCESENHACERTIFICADO", "EDNFCEIDTOKEN", "EDNFCETOKEN",
      "EDNFECFOPSAIDAPADRAO", "EDNFCENUMEROVIAS", "EDSATVERSAOLAYOUT", "ASSINATURA_VALIDACAO", "TEF_VIAS",
      "EDMENSAGEMTXSERVICO", "EDEMAILFECHAMENTOCAIXA", "CAMIMPBALCAO", "CAMIMPCOZINHA", "CAMIMPCAIXA",
      "CAMIMPDELIVERY", "EDMENSAGEMCOUVERTMESA", "CAMIMPBAR1", "CAMIMPBAR2", "EDEMAILENVIOCFE",
      "EDTCOLUNASPROD", "EDTLINHASPROD", "EDTLINHASCATEGORIAS", "EDTCOLUNASCATEGORIAS", "COLUNAS_PROD",
      "LINHAS_PROD", "COLUNAS_CAT", "LINHAS_CAT", "CBBAUDIDCHAMADA", "CBBALANCABAUD", "CBBALANCADATABITS",
      "CAMIMPCOZINHA2", "CAMIMPMOBILE", "CBNFCEUF", "EDNFCETIMEOUT", "EDNFCECAMINHOCERTIFICADO",
      "EDNFCEFORMATOALERTA", "EDNFCEPROXYHOST", "EDNFCEPROXYPORTA", "EDNFCEPROXYUSER", "EDNFCEPROXYSENHA",
      "EDNFCEJUSTIFICATIVACONTINGENCIA", "CONTADOR_CPF"}},
      {Tipo::Inteiro, "0", {
      "PRE_INDICEMONITORPRODUCAO", "CBNFCETIPOEMISSAOSSLLIB", "CBNFCECRYPTLIB", "CBNFCEHTTPLIB",
      "CBNFCEXMLSIGNLIB", "EDBALANCALARGURACODIGOBARRAS", "EDBALANCALARGURACODIGOPRODUTO", "EDECFTIMEOUT",
      "CBNFCETIPODANFE", "CBNFETIPODANFE", "MODELONAOFISCAL", "LINHASENTREEXTRATOS", "COLUNAS",
      "EDBALANCACODIGOBARRASDIGITOINICIAL", "CXMODOIMPBAR2", "CXMODOIMPCOZINHA2", "CXMODOIMPCAIXA",
      "CXMODOIMPDELIVERY", "CXMODOIMPMOBILE", "CXMODOIMPBALCAO", "CXMODOIMPCOZINHA", "CXMODOIMPBAR",
      "CBMODELOIMPGAVETA", "CBNFCEVERSAODF", "RGNFCETIPOAMB", "CBNFCEFORMAEMISSAO"}},
      {Tipo::Decimal, "0", {
      "EDVALORCOUVERTFEM", "EDVALORCOUVERTMASC", "EDVALORCOUVERTFEMCOMANDA", "EDVALORCOUVERTMASCCOMANDA"}},
  };
  // These defaults replace the one of the group. EDNFCETIMEOUT, for example, sits in the text
  // group, whose default is empty, but is expected to have "20"; COLUNAS sits in the integer group
  // and is expected to have "48" instead of "0".
  const QHash<QString, QString> excecoes{{"EDNFCETENTATIVAS", "5"}, {"EDNFCEINTERVALO", "1"}, {"EDNFCEAGUARDAR", "1"},
                                         {"EDNFCETIMEOUT", "20"},   {"EDECFTIMEOUT", "20"},   {"COLUNAS", "48"}};
  // The hash keeps the addresses of catalogue entries for use after the loop, so it relies on
  // Catalogo() handing out one lasting list and not a temporary copy.
  QHash<QString, const cfg::ChaveConfiguracao*> migradas;
  for (const cfg::ChaveConfiguracao& c : cfg::Catalogo()) {
    if (!c.migrada) continue;
    // Checked before the insert because QHash::insert replaces an existing entry: a key marked
    // twice would otherwise disappear without notice and leave only its last definition to be
    // compared.
    EXPECT_FALSE(migradas.contains(c.chave)) << "migrada duas vezes: " << c.chave.toStdString();
    migradas.insert(c.chave, &c);
  }
  qsizetype listadas = 0;
  for (const Lista& l : listas) {
    for (const char* k : l.chaves) {
      ++listadas;
      const QString chave = QString::fromLatin1(k);
      // Adds the key to the message of any check that fails within this pass of the loop.
      SCOPED_TRACE(k);
      const cfg::ChaveConfiguracao* c = migradas.value(chave);
      // ASSERT_NE ends the test here, since the next lines read through the pointer. value()
      // returns a null pointer for a key that is not in the hash.
      ASSERT_NE(c, nullptr) << "não migrada";
      // Both kinds are turned into integers so that a failure prints them as plain numbers.
      EXPECT_EQ(static_cast<int>(c->tipoMigracao), static_cast<int>(l.tipo));
      // value() with a second argument returns the exception if the key has one and the group's
      // default otherwise.
      EXPECT_EQ(c->padraoMigracao, excecoes.value(chave, QString::fromLatin1(l.padrao)));
    }
  }
  // The loop has shown that each listed key is migrated. With no name listed twice, equal counts
  // then mean that the catalogue migrates nothing beyond the table; a larger number on the left
  // points to a marked key that still has to be added to a group.
  EXPECT_EQ(migradas.size(), listadas) << "a key the copy writes that the older program did not have";

  // A computer without older files: the text keys with an empty default are
  // written empty.
  db::MemTable tabela;
  // Called for its effect on configuracao.ini: the table it fills is not looked at, and the loop
  // below reads the ini file.
  AbreXMLCFG(tabela);
  for (const char* k : listas[1].chaves) {
    const QString chave = QString::fromLatin1(k);
    // Keys with an exception have a default that is not empty, and secrets are left out of this
    // check. The pointer is used without a null test because the ASSERT_NE above has already ended
    // the test if a listed key is missing from the hash.
    if (excecoes.contains(chave) || migradas.value(chave)->segredo) continue;
    // The fallback tells an absent key from one written empty: an absent key gives "<ausente>" and
    // fails, while "KEY=" gives an empty string. QString treats null and empty as equal here.
    EXPECT_EQ(configuracao().ReadString(QStringLiteral("GERAL"), chave, QStringLiteral("<ausente>")), QString()) << k;
  }
}

// Covers a store whose field list is shorter, with no LOGICO or DATA field, and whose numbers sit
// in either of two places: EDNFCENUMEROVIAS only in TEXTO, EDECFTIMEOUT only in NUMERO. Both must
// be readable as integers afterwards.
TEST_F(SettingsCatalogoTest, MigrationTakesANumberTheOlderScreenKeptAsText) {
  const QVector<db::FieldDef> campos{{QStringLiteral("NOME"), db::FieldType::String, 50},
                                     {QStringLiteral("NUMERO"), db::FieldType::Float, 0},
                                     {QStringLiteral("TEXTO"), db::FieldType::String, 2000}};
  QDir().mkpath(caminho(QStringLiteral("CONF")));
  const QString xml = caminho(QStringLiteral("CONF/CONFIGURACAO.XML"));
  db::writeCdsPacket(xml, campos,
                     {{QStringLiteral("EDNFCENUMEROVIAS"), QVariant(), QStringLiteral("3")},
                      {QStringLiteral("EDECFTIMEOUT"), 45, QVariant()}});
  MigrarConfiguracoesXML(xml);
  EXPECT_EQ(configuracao().ReadInteger(QStringLiteral("GERAL"), QStringLiteral("EDNFCENUMEROVIAS"), 0), 3);
  EXPECT_EQ(configuracao().ReadInteger(QStringLiteral("GERAL"), QStringLiteral("EDECFTIMEOUT"), 0), 45);
  // The store has no row for COLUNAS, and the fallback given here is 0, so 48 can only come from
  // the file: the migration wrote the key with its default.
  EXPECT_EQ(configuracao().ReadInteger(QStringLiteral("GERAL"), QStringLiteral("COLUNAS"), 0), 48);
}

// Shows that changes made while a batch is open are held back for both ini files, are visible to
// readers on the same thread, and reach the files when the outer batch is told to write.
TEST_F(SettingsCatalogoTest, ABatchWritesEachFileOnceAtItsEnd) {
  writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\r\nCKUTILIZASAT=0\r\n");
  writeFile(QStringLiteral("config.ini"), "[BANCO_DADOS]\r\nSERVER=servidor\r\n");
  // The raw bytes of both files are kept so that the check inside the batch would notice any write
  // at all, even one that only changed spelling or line ends.
  const QByteArray antesConfiguracao = readFile(QStringLiteral("configuracao.ini"));
  const QByteArray antesConfig = readFile(QStringLiteral("config.ini"));
  {
    // The batch covers the calls made on this thread until the end of the block. It has to be
    // finished with Gravar(); the next test shows that leaving the block without it drops the
    // values.
    LoteConfiguracoes lote;
    // The spelling differs on purpose from the CKUTILIZASAT already in the file, which sets up the
    // check on the spelling after the write.
    GravarGeralBoolean(QStringLiteral("ckUtilizaSat"), true);
    GravarConfiguracaoTexto(QStringLiteral("EDMENSAGEMTXSERVICO"), QStringLiteral("10% opcional"));
    GravarConfiguracaoInteiro(QStringLiteral("EDQTDEVIASPRODUCAO"), 2);
    GravarOpcaoImprimir(QStringLiteral("PDV"), false);
    // This value belongs to config.ini, unlike the ones before it, so one batch now holds changes
    // for two files.
    GravarTipoPC(1);
    {
      LoteConfiguracoes interno;  // joins: writes nothing of its own
      GravarGeralDecimal(QStringLiteral("EDVALORCOUVERTFEM"), 7.5);
      interno.Gravar();
    }
    // By now the inner batch has called Gravar() and gone out of scope, and neither file may have
    // changed: only the outer batch writes.
    EXPECT_EQ(readFile(QStringLiteral("configuracao.ini")), antesConfiguracao);
    EXPECT_EQ(readFile(QStringLiteral("config.ini")), antesConfig);

    // Reads on this thread see the waiting values; another thread reads the files.
    EXPECT_TRUE(LerUtilizaSAT());
    EXPECT_EQ(LerConfiguracaoTexto(QStringLiteral("EDMENSAGEMTXSERVICO"), QString(), QString()), QStringLiteral("10% opcional"));
    EXPECT_FALSE(LerImprimirFechamentoPdv());
    // A stored type of 1 makes this false, whereas a computer without the setting counts as the
    // server and gives true. The result therefore comes from the waiting value.
    EXPECT_FALSE(LerTerminalServidor());
    // The value was set inside the inner batch, which no longer exists, so it must have been
    // passed on to the outer one. The fallback 0 would show if it had been lost.
    EXPECT_DOUBLE_EQ(LerGeralDecimal(QStringLiteral("EDVALORCOUVERTFEM"), 0), 7.5);
    // Starts as true so that only the other thread's own reading can turn it false. The file still
    // says CKUTILIZASAT=0 at that point, and join() makes sure the result is in place before it is
    // checked.
    bool outraThread = true;
    std::thread([&] { outraThread = LerUtilizaSAT(); }).join();
    EXPECT_FALSE(outraThread);

    // Must be called before the block closes, as the destructor alone does not write.
    lote.Gravar();
  }
  const ini::IniFile f = configuracao();
  EXPECT_TRUE(f.ReadBool(QStringLiteral("GERAL"), QStringLiteral("CKUTILIZASAT"), false));
  EXPECT_EQ(f.ReadInteger(QStringLiteral("GERAL"), QStringLiteral("EDQTDEVIASPRODUCAO"), 0), 2);
  EXPECT_EQ(f.ReadString(QStringLiteral("IMPRIMIR"), QStringLiteral("PDV"), QString()), QStringLiteral("0"));
  // The new value went in under the spelling the file already had, although the setter was called
  // with ckUtilizaSat.
  EXPECT_EQ(f.ReadSection(QStringLiteral("GERAL")).first(), QStringLiteral("CKUTILIZASAT")) << "one key, first spelling";
  EXPECT_EQ(LerTipoPC(), 1);
  EXPECT_EQ(LerServidorBanco(), QStringLiteral("servidor")) << "the other keys of config.ini stay";
}

// The program directory starts without either file, so their absence after the block proves that
// nothing was written. One value is set for each file, to cover both.
TEST_F(SettingsCatalogoTest, ABatchLeftWithoutWritingWritesNothing) {
  {
    LoteConfiguracoes lote;
    GravarGeralTexto(QStringLiteral("EDMENSAGEMTXSERVICO"), QStringLiteral("x"));
    GravarTipoPC(1);
  }
  EXPECT_FALSE(QFile::exists(ArquivoConfiguracao()));
  EXPECT_FALSE(QFile::exists(ArquivoConfig()));
  GravarGeralTexto(QStringLiteral("EDMENSAGEMTXSERVICO"), QStringLiteral("y"));  // outside a batch: at once
  EXPECT_EQ(configuracao().ReadString(QStringLiteral("GERAL"), QStringLiteral("EDMENSAGEMTXSERVICO"), QString()),
            QStringLiteral("y"));
}

// Goes through the three forms a stored value can have: written by the secret setter, left as
// plain text, and ciphered in a way that cannot be opened here.
TEST_F(SettingsCatalogoTest, SecretsOfTheIniFileAreKeptCiphered) {
  GravarSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO"), QStringLiteral("s3nh@ do certificado"));
  // Searches the raw bytes of the file and not a getter's result, because a getter would hand back
  // the readable text in any case.
  EXPECT_FALSE(readFile(QStringLiteral("configuracao.ini")).contains("s3nh@"));
  EXPECT_EQ(LerSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO")), QStringLiteral("s3nh@ do certificado"));
  // A value written before secrets were ciphered is read as it is.
  GravarGeralTexto(QStringLiteral("EDNFCEPROXYSENHA"), QStringLiteral("antiga"));
  EXPECT_EQ(LerSegredoConfiguracao(QStringLiteral("EDNFCEPROXYSENHA")), QStringLiteral("antiga"));
  // One ciphered under another installation's key does not open here.
  GravarGeralTexto(QStringLiteral("EDNFCETOKEN"), QStringLiteral("enc1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
  // A value that cannot be opened gives an empty string and not its stored text, unlike the plain
  // value above, which is returned unchanged.
  EXPECT_EQ(LerSegredoConfiguracao(QStringLiteral("EDNFCETOKEN")), QString());
}

// Uses the database fixture because these secrets are columns of the EMPRESAS table and not keys
// of the ini file.
class SettingsSegredoEmpresaTest : public kvtest::DbTest {};

TEST_F(SettingsSegredoEmpresaTest, CompanySecretsAreReadThroughTheSecretModule) {
  // One column is stored through GuardarSegredo and the other as plain text, so the reader meets
  // both forms. The values are bound in the order of the list, :S and then :L. ASSERT stops the
  // test if the update fails, since everything after it depends on this row.
  ASSERT_NO_THROW(ExecutarSQLParametros(conn(), QStringLiteral("UPDATE EMPRESAS SET NFCE_SENHA = :S, IFOOD_LOGIN = :L WHERE EMP_001 = 1"),
                                        {QVariant(seg::GuardarSegredo(QStringLiteral("senha do pfx"))),
                                         QVariant(QStringLiteral("login-antigo"))}));
  // The column name is accepted in lower case, and without a company argument the row read is the
  // one of company 1, which was updated above.
  EXPECT_EQ(LerSegredoEmpresa(QStringLiteral("nfce_senha")), QStringLiteral("senha do pfx"));
  EXPECT_EQ(LerSegredoEmpresa(conn(), QStringLiteral("IFOOD_LOGIN")), QStringLiteral("login-antigo"));
  // A company without a row gives an empty string and raises nothing.
  EXPECT_EQ(LerSegredoEmpresa(QStringLiteral("NFCE_TOKEN"), 99), QString()) << "no row";
  // Only the secret columns: a name is never text for the statement.
  EXPECT_THROW(LerSegredoEmpresa(QStringLiteral("EMP_002")), std::invalid_argument);
  // Column names cannot be bound as parameters, so the reader has to refuse any name that is not
  // one of its secret columns. It does so with an exception, even for EMP_002, which is a
  // well-formed name.
  EXPECT_THROW(LerSegredoEmpresa(QStringLiteral("NFCE_SENHA FROM EMPRESAS; --")), std::invalid_argument);
}

}  // namespace
