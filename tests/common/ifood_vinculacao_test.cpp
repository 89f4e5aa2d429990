// The iFood settings of the companion and the app linking: the client pair
// the marker files choose, the write-backs of each version, and the linking
// dialogue against a local stand-in with scripted dialogs (no secret in clear
// in EMPRESAS, none in a log or on screen).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "ScriptedDialogs.h"
#include "SubstitutoIFood.h"
#include "TestDatabase.h"
#include "common/IfoodVincularAPP.h"
#include "common/MerchantRegistros.h"
#include "platform/app/AppPaths.h"
#include "platform/app/ServicoSistema.h"
#include "platform/security/Segredos.h"
#include "shell/SqlHelpers.h"

namespace {

// Each client pair gets its own id, and SetUp gives each its own secret too, so a config that
// picked the wrong pair shows up in both ClientID and ClientSecret.
const QString kIdProducao = QStringLiteral("11111111-aaaa-bbbb-cccc-000000000001");
const QString kIdHomologacao = QStringLiteral("22222222-aaaa-bbbb-cccc-000000000002");
const QString kIdHomologacaoJan = QStringLiteral("33333333-aaaa-bbbb-cccc-000000000003");
// Distinctive text, so a plain substring search through logs, memo and dialogs proves whether it
// leaked. The code typed into the input box below serves the same purpose.
const QString kVerificador = QStringLiteral("VERIFICADOR-SECRETO-9f8e7d");
const QString kCodigoDigitado = QStringLiteral("CODIGO-AUTORIZACAO-xyz");

class VinculacaoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(trabalho_.isValid());
    // The config looks for its marker files in the work folder, so pointing it at the temporary
    // one lets marcador() decide which pair is chosen.
    app::setWorkDir(trabalho_.path());
    // Lines are kept as area, a pipe, then the message. The lambda holds this, so TearDown has to
    // unset the sink before the fixture goes away.
    DefinirSinkLog([this](const QString& msg, const QString& area) { logs_ << area + QStringLiteral("|") + msg; });
    // Records the address instead of opening a browser and reports success. The opener that was in
    // place is kept so TearDown can put it back.
    abridorAnterior_ = app::DefinirAbridorEndereco([this](const QString& e) {
      abertos_ << e;
      return true;
    });
    const QString base = ifood_.base();
    // Saved without naming a pair, this credential is the one the tests expect for Producao. All
    // three share the same address and differ in id and secret.
    GravarCredencialIFood(false, {base, kIdProducao, QStringLiteral("segredo-producao")});
    GravarCredencialIFood(false, {base, kIdHomologacao, QStringLiteral("segredo-homologacao")},
                          ParClienteIFood::Homologacao);
    GravarCredencialIFood(false, {base, kIdHomologacaoJan, QStringLiteral("segredo-jan")}, ParClienteIFood::HomologacaoJan);
    // The seed mixes both storage forms: token and authorization code in clear, refresh token and
    // verifier ciphered, so reading has to cope with each. The version in the row is not empty,
    // which lets a test tell it apart from the version passed to the constructor.
    ExecutarSQLParametros(conn(),
                          "UPDATE EMPRESAS SET IFOOD_VERSAO = 'pos-api', IFOOD_TOKEN = :T, IFOOD_REFRESHTOKEN = :R,"
                          " IFOOD_VALIDADE = :V, IFOOD_USERCODE = 'ANTIGO', IFOOD_AUTHORIZATIONCODE = :C,"
                          " IFOOD_AUTHORIZATIONCODEVERIFIER = :CV WHERE EMP_001 = 1",
                          ArrayDeVariant(QStringLiteral("token-velho-em-claro"), seg::GuardarSegredo("refresh-velho"),
                                         QDateTime(QDate(2026, 12, 20), QTime(8, 0)), QStringLiteral("codigo-velho"),
                                         seg::GuardarSegredo("verificador-velho")));
  }
  void TearDown() override {
    app::DefinirAbridorEndereco(abridorAnterior_);
    DefinirSinkLog({});
    app::setWorkDir(QString());
    DbTest::TearDown();
  }

  // The file stays empty because its name alone is the marker. The ASSERT leaves just this helper,
  // not the calling test.
  void marcador(const QString& nome) {
    QFile f(QDir(trabalho_.path()).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The column name is joined into the SQL text because a name cannot be a bound parameter, so
  // pass fixed column names from the tests only.
  QString coluna(const QString& nome) {
    QString v;
    BuscarTexto(conn(), v, "SELECT " + nome + " FROM EMPRESAS WHERE EMP_001 = 1");
    return v;
  }
  // Counting rows tells a NULL date apart from any stored date, and the result is also false if
  // row 1 is missing.
  bool validadeNula() {
    int n = 0;
    BuscarInteiro(conn(), n, "SELECT count(*) FROM EMPRESAS WHERE EMP_001 = 1 AND IFOOD_VALIDADE IS NULL");
    return n == 1;
  }
  // The plain and the complete address differ, so a test can tell which of the two was shown and
  // opened. The verifier travels in this answer, which is why the dialogue could leak it.
  QString respostaUserCode() const {
    return QStringLiteral(
        R"({"userCode":"WXYZ-9876","authorizationCodeVerifier":"%1","verificationUrl":"https://portal.ifood/",)"
        R"("verificationUrlComplete":"https://portal.ifood/?c=WXYZ-9876","expiresIn":600})")
        .arg(kVerificador);
  }
  // Every dialog, memo line and log line seen.
  QString tudoVisto(const ScriptedDialogs& d, const QStringList& memo) const {
    QStringList t = logs_ + memo + abertos_;
    for (const auto& s : d.shown()) t << s.caption + s.text;
    return t.join('\n');
  }

  QTemporaryDir trabalho_;
  kvtest::SubstitutoIFood ifood_;
  QStringList logs_;
  QStringList abertos_;
  app::AbridorEndereco abridorAnterior_;
};

// Each case names the files present and the pair expected. With both markers in place the _jan one
// wins, and with none, or with an unaccented name, production is used.
TEST_F(VinculacaoTest, MarcadoresEscolhemOParDoCliente) {
  struct Caso {
    QStringList arquivos;
    ParClienteIFood par;
    QString clientId;
    QString segredo;
  } casos[] = {
      {{}, ParClienteIFood::Producao, kIdProducao, "segredo-producao"},
      {{"Homologação.txt"}, ParClienteIFood::Homologacao, kIdHomologacao, "segredo-homologacao"},
      {{"Homologação_jan.txt"}, ParClienteIFood::HomologacaoJan, kIdHomologacaoJan, "segredo-jan"},
      {{"Homologação.txt", "Homologação_jan.txt"}, ParClienteIFood::HomologacaoJan, kIdHomologacaoJan, "segredo-jan"},
      {{"Homologacao.txt"}, ParClienteIFood::Producao, kIdProducao, "segredo-producao"},  // without the accent: another file
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivos.join(',').toStdString());
    // The folder is shared by all cases, so old markers must go first. Otherwise the last case
    // would still find the two files of the case before it and get HomologacaoJan instead of
    // Producao.
    for (const QString& a : QDir(trabalho_.path()).entryList(QDir::Files)) QFile::remove(QDir(trabalho_.path()).filePath(a));
    for (const QString& a : c.arquivos) marcador(a);
    TIFoodConfig config(conn(), QString());
    EXPECT_EQ(config.ParCliente, c.par);
    EXPECT_EQ(config.ClientID, c.clientId);
    EXPECT_EQ(config.ClientSecret, c.segredo);
    EXPECT_EQ(config.API, ifood_.base());
    EXPECT_TRUE(config.Versao.isEmpty()) << "the owner's version, not the company row's";
  }
  // The marker names are UTF-8 on disk: a file made with those bytes counts.
  for (const QString& a : QDir(trabalho_.path()).entryList(QDir::Files)) QFile::remove(QDir(trabalho_.path()).filePath(a));
  // The bytes c3 a7 and c3 a3 are ç and ã in UTF-8. Creating the file through fopen keeps Qt's own
  // name encoding out of the marker name, so the lookup is checked against the raw bytes.
  const QByteArray bruto = QFile::encodeName(trabalho_.path()) + "/Homologa\xc3\xa7\xc3\xa3o_jan.txt";
  std::FILE* f = std::fopen(bruto.constData(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(TIFoodConfig(conn(), QString()).ParCliente, ParClienteIFood::HomologacaoJan);
  EXPECT_EQ(NomeParClienteIFood(ParClienteIFood::HomologacaoJan), QStringLiteral("homologação (Homologação_jan.txt)"));
}

// Writes the row first as the pos-api version and then as the merchant version. The old seed
// values show which columns the first write left alone, and the second write must replace them.
TEST_F(VinculacaoTest, CadaVersaoGravaSuasColunas) {
  const QDateTime validade(QDate(2026, 12, 21), QTime(9, 30));
  {
    TIFoodConfig pos(conn(), QString::fromLatin1(TIFoodConfig::kVersaoPosApi));
    EXPECT_EQ(pos.TOKEN, "token-velho-em-claro") << "a clear value of before still reads";
    pos.TOKEN = QStringLiteral("token-pos-novo");
    pos.validade = validade;
    // These three fields are set on purpose although this version must not write them; the checks
    // after the block expect the seed values to survive.
    pos.UserCode = QStringLiteral("NAOGRAVA");
    pos.authorizationCode = QStringLiteral("nao-grava");
    pos.refreshToken = QStringLiteral("nao-grava");
    pos.GravarConfig();
  }
  EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_TOKEN")), "token-pos-novo");
  // Needed beside the check above: LerSegredo returns a clear value unchanged, so reading the
  // right token back does not prove that it was stored ciphered.
  EXPECT_NE(coluna("IFOOD_TOKEN"), "token-pos-novo");
  EXPECT_EQ(coluna("IFOOD_USERCODE"), "ANTIGO");
  EXPECT_EQ(coluna("IFOOD_AUTHORIZATIONCODE"), "codigo-velho");
  EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_REFRESHTOKEN")), "refresh-velho");
  {
    TIFoodConfig m(conn(), QString::fromLatin1(TIFoodConfig::kVersaoMerchant));
    // The date was saved by the pos-api config, so this shows that both versions share the
    // validity column.
    EXPECT_EQ(m.validade, validade);
    EXPECT_EQ(m.authorizationCode, "codigo-velho");
    EXPECT_EQ(m.authorizationCodeVerifier, "verificador-velho");
    m.UserCode = QStringLiteral("NOVO-1");
    m.authorizationCode = QStringLiteral("codigo-novo");
    m.authorizationCodeVerifier = QStringLiteral("verificador-novo");
    m.refreshToken = QStringLiteral("refresh-novo");
    m.TOKEN = QStringLiteral("token-merchant-novo");
    m.GravarConfig();
  }
  EXPECT_EQ(coluna("IFOOD_USERCODE"), "NOVO-1");
  // The first element spells out std::pair so that the type of the list can be deduced; the braced
  // ones after it then convert to the same type.
  for (const auto& [col, claro] : {std::pair{"IFOOD_TOKEN", "token-merchant-novo"}, {"IFOOD_REFRESHTOKEN", "refresh-novo"},
                                   {"IFOOD_AUTHORIZATIONCODE", "codigo-novo"},
                                   {"IFOOD_AUTHORIZATIONCODEVERIFIER", "verificador-novo"}}) {
    // Stricter than comparing for inequality: the clear text may not appear even as part of the
    // stored value.
    EXPECT_FALSE(coluna(col).contains(QString::fromLatin1(claro))) << col;
    EXPECT_EQ(seg::LerSegredo(coluna(col)), claro) << col;
  }
}

// Runs the whole dialogue twice, answering Yes and then No to opening the portal. The answer may
// change only whether the address is opened; the request, the messages and the stored columns must
// be the same.
TEST_F(VinculacaoTest, VinculacaoCompleta) {
  ifood_.responderUserCode(200, respostaUserCode().toUtf8());
  for (const int botao : {ui::Yes, ui::No}) {
    SCOPED_TRACE(botao == ui::Yes ? "Sim" : "Não");
    // The fixture lives through both rounds, so without clearing, the address opened in the Yes
    // round would still be listed in the No round.
    abertos_.clear();
    logs_.clear();
    ScriptedDialogs d;
    // The script follows the order of the dialogue: confirm opening the portal, type the
    // authorization code, then the notice to restart.
    d.expectMessage(QStringLiteral("Confirma"), QStringLiteral("Deseja acessar portal do parceiro? (WXYZ-9876)"))
        .answer(botao);
    d.expectInput(QStringLiteral("Atenção")).answer(kCodigoDigitado);
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Reinicie a aplicação por favor"));
    QStringList memo;
    TIfoodVincularAPP v(conn(), [&](const QString& l) { memo << l; });
    v.GerarUserCode();

    const auto formularios = ifood_.formulariosUserCode();
    ASSERT_FALSE(formularios.isEmpty());
    EXPECT_EQ(formularios.back(), (kvtest::CamposFormulario{{"clientId", kIdProducao}}));
    const auto pedido = ifood_.pedidosUserCode().back();
    EXPECT_EQ(pedido.corpo, "clientId=" + kIdProducao.toUtf8());
    EXPECT_EQ(pedido.cabecalho("Content-Type"), "application/x-www-form-urlencoded");
    // The row still holds an old token in the first round, and the request must identify the
    // client by its id alone.
    EXPECT_TRUE(pedido.cabecalho("Authorization").isEmpty());

    EXPECT_EQ(memo, (QStringList{"UserCode: WXYZ-9876", "Link de vinculação: https://portal.ifood/?c=WXYZ-9876"}));
    // The sink puts a pipe after the area, so the area logged here is IFOOD followed by a
    // backslash. The path is joined to base() without a slash, so base() has to end with one.
    for (const QString& l : {QStringLiteral("IFOOD\\|TIfoodVincularAPP.GerarUserCode: INICIANDO A GERAÇÃO DO CÓDIGO DE VINCULAÇÃO"),
                             QStringLiteral("IFOOD\\|URL: ") + ifood_.base() + "authentication/v1.0/oauth/userCode",
                             QStringLiteral("IFOOD\\|UserCode: WXYZ-9876"),
                             QStringLiteral("IFOOD\\|Link de vinculação: https://portal.ifood/?c=WXYZ-9876")})
      EXPECT_TRUE(logs_.contains(l)) << l.toStdString() << "\n" << logs_.join('\n').toStdString();
    EXPECT_EQ(abertos_, botao == ui::Yes ? QStringList{"https://portal.ifood/?c=WXYZ-9876"} : QStringList{});
    // Refusing to open the portal does not end the dialogue: the input box and the restart notice
    // still follow.
    EXPECT_EQ(d.shown().size(), 3u);
    const QString visto = tudoVisto(d, memo);
    EXPECT_FALSE(visto.contains(kVerificador)) << visto.toStdString();
    EXPECT_FALSE(visto.contains(kCodigoDigitado)) << visto.toStdString();

    // Stored: the code and verifier ciphered, the tokens cleared, the validity 0.
    EXPECT_EQ(coluna("IFOOD_USERCODE"), "WXYZ-9876");
    EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_AUTHORIZATIONCODEVERIFIER")), kVerificador);
    EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_AUTHORIZATIONCODE")), kCodigoDigitado);
    EXPECT_FALSE(coluna("IFOOD_AUTHORIZATIONCODEVERIFIER").contains(kVerificador));
    EXPECT_FALSE(coluna("IFOOD_AUTHORIZATIONCODE").contains(kCodigoDigitado));
    EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_TOKEN")), "");
    EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_REFRESHTOKEN")), "");
    EXPECT_TRUE(validadeNula());
    TIFoodConfig lido(conn(), QString());
    // The NULL column reads back as an invalid date, so a reader must test isValid() before using
    // it.
    EXPECT_FALSE(lido.validade.isValid());
    EXPECT_EQ(lido.authorizationCode, kCodigoDigitado);
  }
}

// Uses a client id full of characters that have a meaning in a form body, and the homologation
// marker, to check the escaping and that the linking uses the chosen pair.
TEST_F(VinculacaoTest, CorpoCodificadoEParDeHomologacao) {
  // Replaces the homologation credential saved in SetUp, so it must come before GerarUserCode
  // reads the settings.
  GravarCredencialIFood(false, {ifood_.base(), QStringLiteral("a b&c=d+é"), QStringLiteral("s")},
                        ParClienteIFood::Homologacao);
  marcador(QStringLiteral("Homologação.txt"));
  ifood_.responderUserCode(200, respostaUserCode().toUtf8());
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Confirma")).answer(ui::No);
  d.expectInput(QStringLiteral("Atenção")).answer(QString());
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Reinicie a aplicação por favor"));
  // No memo callback is given, so the dialogue must run to its end without one.
  TIfoodVincularAPP v(conn(), {});
  v.GerarUserCode();
  ASSERT_EQ(ifood_.pedidosUserCode().size(), 1u);
  // Space becomes %20, & becomes %26, = becomes %3D, + becomes %2B, and é its two UTF-8 bytes
  // %C3%A9. Unescaped, the & would end the value after "a b" and the + would be read as a space.
  EXPECT_EQ(ifood_.pedidosUserCode()[0].corpo, QByteArray("clientId=a%20b%26c%3Dd%2B%C3%A9"));
  EXPECT_EQ(ifood_.formulariosUserCode()[0], (kvtest::CamposFormulario{{"clientId", "a b&c=d+é"}}));
  // An empty answer to the input box stores an empty code.
  EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_AUTHORIZATIONCODE")), "");
}

// A failed request or an answer that is not a JSON object stops the dialogue
// with an error, and nothing is stored.
TEST_F(VinculacaoTest, RespostaVaziaOuInvalidaLevantaErro) {
  // The 500 case carries a usable body to show that the status decides. A literal null counts as
  // no answer, while an array is valid JSON but still refused because it is not an object.
  struct Caso {
    int status;
    QByteArray corpo;
    const char* mensagem;
  } casos[] = {
      {200, "", "não respondeu"},
      {500, "{\"userCode\":\"X\"}", "não respondeu"},
      {200, "null", "não respondeu"},
      {200, "isto não é json", "The input value is not a valid Object"},
      {200, "[{\"userCode\":\"X\"}]", "The input value is not a valid Object"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo.toStdString());
    ifood_.responderUserCode(c.status, c.corpo);
    ScriptedDialogs d;
    TIfoodVincularAPP v(conn(), {});
    try {
      v.GerarUserCode();
      // Reached only if GerarUserCode returns normally. It records the failure without leaving the
      // loop, so the checks below still run.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
    // The error has to come before the first dialog, since none is scripted here.
    EXPECT_TRUE(d.shown().empty());
    EXPECT_EQ(coluna("IFOOD_USERCODE"), "ANTIGO");
    // The seeded token is in clear and LerSegredo hands it back as it is, so this proves the
    // column was not cleared. The next case therefore starts from the same row.
    EXPECT_EQ(seg::LerSegredo(coluna("IFOOD_TOKEN")), "token-velho-em-claro");
  }
}

TEST_F(VinculacaoTest, SubstitutoGuardaOsFormulariosDoToken) {
  ifood_.responderToken(200, R"({"accessToken":"t","refreshToken":"r","expiresIn":21600})");
  TAPI api;
  api.Method = "POST";
  api.URL = ifood_.base() + "authentication/v1.0/oauth/token";
  api.Formulario = true;
  api.Params = QStringList{"grantType=authorization_code", "clientId=" + kIdProducao, "authorizationCode=a/b c"};
  const auto resposta = TMerchantCredencial::JsonToClasse(api.Consumir());
  // Stops here when the answer could not be parsed, because the next line dereferences the result.
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->accessToken, "t");
  ASSERT_EQ(ifood_.formulariosToken().size(), 1u);
  EXPECT_EQ(ifood_.formulariosToken()[0], (kvtest::CamposFormulario{{"grantType", "authorization_code"},
                                                                     {"clientId", kIdProducao},
                                                                     {"authorizationCode", "a/b c"}}));
  // Token requests and user code requests are kept in separate lists, so one kind cannot be
  // counted as the other.
  EXPECT_TRUE(ifood_.formulariosUserCode().isEmpty());
}

}  // namespace
