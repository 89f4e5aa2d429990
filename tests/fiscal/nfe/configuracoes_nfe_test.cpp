// The NF-e configuration: the setters of the general group, every ini key
// there and back (the CSC only as a secret, and only under a key), Assign,
// and the folders of documents, events and voidings.
#include "fiscal/nfe/ConfiguracoesNFe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <QTemporaryDir>

#include "fiscal/dfe/VUVeDFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniAbstrato.h"
#include "platform/security/Segredos.h"

using namespace vvnNFe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Gives each test its own folder, clock and installation key file. The clock stands at 5 March
// 2024, which is where the 202403 and 05 in the expected paths come from.
class ConfiguracoesNFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta_.isValid());
    app::setProgramDir(pasta_.path());
    app::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)); });
    // The key file is placed in the temporary folder, so secrets written by a test do not depend
    // on a key already on the machine.
    seg::DefinirArquivoChaveInstalacao(pasta_.path() + u("/chave.key"));
  }
  // These settings live outside the fixture and would carry over into the next test. They are
  // cleared while the folder still exists, because pasta_ is destroyed with the fixture, after
  // TearDown.
  void TearDown() override {
    seg::DefinirArquivoChaveInstalacao(QString());
    app::setClock({});
    app::setProgramDir(QString());
  }
  QString pasta() const { return pasta_.path(); }

  QTemporaryDir pasta_;
};

// Every NF-e setting away from its initial value.
void preencher(TConfiguracoesNFe& c) {
  TGeralConfNFe& g = c.Geral();
  g.setModeloDF(moNFCe);
  g.setVersaoDF(ve310);
  g.AtualizarXMLCancelado = true;
  // The setter pads this to 000002, the form the ini test expects to read back.
  g.setIdCSC(u("2"));
  // The accented letters at the end make the round trip sensitive to the text encoding, and the
  // plain start is what the ini test searches for in the file.
  g.setCSC(u("A1B2C3D4-E5F6-çã"));
  g.VersaoQRCode = veqr100;
  g.CamposFatObrigatorios = false;
  // This setting is stored under the key TagNT2018005, not under its own name, and its ordinal
  // there is 2.
  g.ForcarGerarTagRejeicao938 = fgtSomenteHomologacao;
  g.ForcarGerarTagRejeicao906 = fgtSempre;
  TArquivosConfNFe& a = c.Arquivos();
  a.EmissaoPathNFe = true;
  a.SalvarEvento = true;
  a.SalvarApenasNFeProcessadas = true;
  a.NormatizarMunicipios = true;
  a.PathNFe = u("/dados/nfe");
  a.PathInu = u("/dados/inu");
  a.PathEvento = u("/dados/evento");
  a.PathArquivoMunicipios = u("/dados/ibge");
}

// Every section, key and value of the ini, one line each.
QString textoDoIni(const ini::IniMemoria& ini) {
  // Joining everything into one text lets a single search cover section names, keys and values
  // alike.
  QString t;
  for (const QString& s : ini.ReadSections())
    for (const QString& k : ini.ReadSection(s)) t += s + u(".") + k + u("=") + ini.ReadString(s, k, QString()) + u("\n");
  return t;
}

// Compares the NF-e settings field by field with EXPECT, so one run reports every difference. With
// comCSC false the code is skipped, because an ini written without a key does not carry it and the
// two sides rightly differ.
void esperarIguais(const TConfiguracoesNFe& de, const TConfiguracoesNFe& para, bool comCSC) {
  const TGeralConfNFe& g = de.Geral();
  const TGeralConfNFe& h = para.Geral();
  EXPECT_EQ(h.ModeloDF(), g.ModeloDF());
  EXPECT_EQ(h.ModeloDFCodigo(), g.ModeloDFCodigo());
  EXPECT_EQ(h.VersaoDF(), g.VersaoDF());
  EXPECT_EQ(h.AtualizarXMLCancelado, g.AtualizarXMLCancelado);
  EXPECT_EQ(h.IdCSC(), g.IdCSC());
  if (comCSC) {
    EXPECT_EQ(h.CSC(), g.CSC());
  }
  EXPECT_EQ(h.VersaoQRCode, g.VersaoQRCode);
  EXPECT_EQ(h.CamposFatObrigatorios, g.CamposFatObrigatorios);
  EXPECT_EQ(h.ForcarGerarTagRejeicao938, g.ForcarGerarTagRejeicao938);
  EXPECT_EQ(h.ForcarGerarTagRejeicao906, g.ForcarGerarTagRejeicao906);
  const TArquivosConfNFe& a = de.Arquivos();
  const TArquivosConfNFe& b = para.Arquivos();
  EXPECT_EQ(b.EmissaoPathNFe, a.EmissaoPathNFe);
  EXPECT_EQ(b.SalvarEvento, a.SalvarEvento);
  EXPECT_EQ(b.SalvarApenasNFeProcessadas, a.SalvarApenasNFeProcessadas);
  EXPECT_EQ(b.NormatizarMunicipios, a.NormatizarMunicipios);
  EXPECT_EQ(b.PathNFe, a.PathNFe);
  EXPECT_EQ(b.PathInu, a.PathInu);
  EXPECT_EQ(b.PathEvento, a.PathEvento);
  EXPECT_EQ(b.PathArquivoMunicipios, a.PathArquivoMunicipios);
}

}  // namespace

TEST_F(ConfiguracoesNFeTest, AFreshConfigurationHasTheNFeGroupsAndNames) {
  // The owner is declared before the configuration, so it is destroyed after it. The local name
  // does not hide the namespace, since a name before :: is looked up only among namespaces and
  // types.
  auto dfe = dfe::Criar<dfe::TVUVeDFe>();
  auto c = dfe::Criar<TConfiguracoesNFe>(dfe.get());
  EXPECT_EQ(c->SessaoIni(), u("NFe"));
  EXPECT_EQ(c->WebServices().ResourceName, u("VUVeNFeServicos"));
  // The base's accessors reach the NF-e groups the factories made.
  EXPECT_NE(dynamic_cast<TGeralConfNFe*>(&static_cast<dfe::TConfiguracoes&>(*c).Geral()), nullptr);
  // The static_cast selects the base's accessor instead of the NF-e one, and the dynamic_cast
  // gives null if the group behind it is a plain one.
  EXPECT_NE(dynamic_cast<TArquivosConfNFe*>(&static_cast<dfe::TConfiguracoes&>(*c).Arquivos()), nullptr);
  const TGeralConfNFe& g = c->Geral();
  EXPECT_EQ(g.ModeloDF(), moNFe);
  EXPECT_EQ(g.ModeloDFCodigo(), 55);
  EXPECT_EQ(g.VersaoDF(), ve400);
  EXPECT_EQ(g.VersaoQRCode, veqr200);
  EXPECT_TRUE(g.CamposFatObrigatorios);
  EXPECT_EQ(g.IdCSC(), QString());
  // A second Inicializar changes nothing, a renamed table included.
  c->WebServices().ResourceName = u("OutraTabela");
  c->Inicializar();
  EXPECT_EQ(c->WebServices().ResourceName, u("OutraTabela"));
}

TEST_F(ConfiguracoesNFeTest, SettersKeepTheirRules) {
  auto c = dfe::Criar<TConfiguracoesNFe>();
  TGeralConfNFe& g = c->Geral();
  // The cases run in order on one shared configuration and some build on the one before: "IdCSC
  // repetido" sets 000012 again after "12" was padded to it, and the return to NF-e needs the
  // NFC-e case first. Reordering them would weaken these checks. An identifier is trimmed and
  // padded to six digits, while text that is no number and negative numbers both become 000000.
  struct Caso {
    const char* nome;
    std::function<void()> fazer;
    std::function<void()> conferir;
  } casos[] = {
      {"modelo NFC-e", [&] { g.setModeloDF(moNFCe); }, [&] { EXPECT_EQ(g.ModeloDFCodigo(), 65); }},
      {"modelo NF-e de volta", [&] { g.setModeloDF(moNFe); }, [&] { EXPECT_EQ(g.ModeloDFCodigo(), 55); }},
      {"IdCSC de um número", [&] { g.setIdCSC(u("12")); }, [&] { EXPECT_EQ(g.IdCSC(), u("000012")); }},
      {"IdCSC repetido", [&] { g.setIdCSC(u("000012")); }, [&] { EXPECT_EQ(g.IdCSC(), u("000012")); }},
      {"IdCSC de um texto", [&] { g.setIdCSC(u("abc")); }, [&] { EXPECT_EQ(g.IdCSC(), u("000000")); }},
      {"IdCSC negativo", [&] { g.setIdCSC(u("-3")); }, [&] { EXPECT_EQ(g.IdCSC(), u("000000")); }},
      {"IdCSC com brancos", [&] { g.setIdCSC(u(" 7 ")); }, [&] { EXPECT_EQ(g.IdCSC(), u("000007")); }},
      {"CSC aparado", [&] { g.setCSC(u("  ABC-123 \t")); }, [&] { EXPECT_EQ(g.CSC(), u("ABC-123")); }},
      {"CSC repetido", [&] { g.setCSC(u("ABC-123")); }, [&] { EXPECT_EQ(g.CSC(), u("ABC-123")); }},
      {"versão", [&] { g.setVersaoDF(ve310); }, [&] { EXPECT_EQ(g.VersaoDF(), ve310); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.fazer();
    caso.conferir();
  }
}

TEST_F(ConfiguracoesNFeTest, AssignCopiesBothNFeGroupsThroughTheBase) {
  auto de = dfe::Criar<TConfiguracoesNFe>();
  preencher(*de);
  // The state belongs to the base's settings, so it shows that Assign copies those as well as the
  // NF-e groups.
  de->WebServices().setUF(u("PR"));
  auto para = dfe::Criar<TConfiguracoesNFe>();
  para->Assign(*de);
  esperarIguais(*de, *para, true);
  EXPECT_EQ(para->WebServices().UF(), u("PR"));
  // A plain fiscal configuration as the source gives only the base's settings.
  auto base = dfe::Criar<dfe::TConfiguracoes>();
  base->Arquivos().AdicionarLiteral = true;
  para->Assign(*base);
  EXPECT_TRUE(para->Arquivos().AdicionarLiteral);
  // The model is still the one from the first Assign: a source without NF-e groups has no model to
  // give, and the target's is not reset.
  EXPECT_EQ(para->Geral().ModeloDF(), moNFCe);
}

TEST_F(ConfiguracoesNFeTest, EveryKeyGoesToTheIniAndBackTheCSCOnlyAsASecret) {
  // A key of blanks counts as no key: the CSC is left out of the ini just as with an empty one.
  struct Caso {
    const char* nome;
    QByteArray chave;
    bool cscGravado;
  } casos[] = {{"com ChaveCryptINI", "k3y", true}, {"sem chave", "", false}, {"chave em branco", "  ", false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto de = dfe::Criar<TConfiguracoesNFe>();
    // The key has to be in place before GravarIni, which decides by it whether the CSC is written.
    de->ChaveCryptINI = caso.chave;
    preencher(*de);
    ini::IniMemoria ini;
    de->GravarIni(ini);

    // CSC is absent from this list because its presence depends on the key; it is checked on its
    // own below.
    const char* chaves[] = {"IdCSC", "ModeloDF", "VersaoDF", "AtualizarXMLCancelado", "VersaoQRCode",
                            "CamposFatObrigatorios", "TagNT2018005", "ForcarGerarTagRejeicao906", "SalvarEvento",
                            "SalvarApenasNFeProcessadas", "EmissaoPathNFe", "NormatizarMunicipios", "PathNFe",
                            "PathInu", "PathEvento", "PathArquivoMunicipios"};
    for (const char* k : chaves) EXPECT_TRUE(ini.ValueExists(u("NFe"), u(k))) << k;
    EXPECT_EQ(ini.ReadString(u("NFe"), u("ModeloDF"), QString()), u("1"));
    EXPECT_EQ(ini.ReadString(u("NFe"), u("TagNT2018005"), QString()), u("2"));
    EXPECT_EQ(ini.ReadString(u("NFe"), u("IdCSC"), QString()), u("000002"));
    EXPECT_EQ(ini.ValueExists(u("NFe"), u("CSC")), caso.cscGravado);
    // The code itself is nowhere in the file, in any form a reader could take.
    const QString texto = textoDoIni(ini);
    EXPECT_FALSE(texto.contains(u("A1B2C3D4")));
    // Eight Base64 characters stand for the first six bytes alone, so they would be the same
    // whatever follows in the code. This finds the whole code in Base64 too, not just its first
    // part.
    EXPECT_FALSE(texto.contains(QString::fromLatin1(QByteArray("A1B2C3D4").toBase64().left(8))));
    if (caso.cscGravado) {
      EXPECT_TRUE(seg::EhSegredoGuardado(ini.ReadString(u("NFe"), u("CSC"), QString())));
    }

    auto para = dfe::Criar<TConfiguracoesNFe>();
    para->ChaveCryptINI = caso.chave;
    // A code held beforehand tells apart a load that leaves the CSC alone from one that clears it.
    para->Geral().setCSC(u("anterior"));
    para->LerIni(ini);
    esperarIguais(*de, *para, caso.cscGravado);
    // Without a key the code was not written, so the one held stays.
    EXPECT_EQ(para->Geral().CSC(), caso.cscGravado ? u("A1B2C3D4-E5F6-çã") : u("anterior"));
    // The numeric code must follow the model that was read: ordinal 1 in the ini gives 65.
    EXPECT_EQ(para->Geral().ModeloDFCodigo(), 65);
  }
}

TEST_F(ConfiguracoesNFeTest, AnOrdinalOutsideItsEnumerationKeepsTheValue) {
  ini::IniMemoria ini;
  // The first four values lie outside their enumerations, below as well as above, and must leave
  // the defaults standing. The last one, 3, is the highest valid ordinal and must be taken, which
  // fixes the boundary: for the same enumeration 4 is refused.
  ini.SetStrings({u("[NFe]"), u("ModeloDF=7"), u("VersaoDF=-1"), u("VersaoQRCode=3"), u("TagNT2018005=4"),
                  u("ForcarGerarTagRejeicao906=3")});
  auto c = dfe::Criar<TConfiguracoesNFe>();
  c->LerIni(ini);
  EXPECT_EQ(c->Geral().ModeloDF(), moNFe);
  EXPECT_EQ(c->Geral().ModeloDFCodigo(), 55);
  EXPECT_EQ(c->Geral().VersaoDF(), ve400);
  EXPECT_EQ(c->Geral().VersaoQRCode, veqr200);
  EXPECT_EQ(c->Geral().ForcarGerarTagRejeicao938, fgtNunca);
  EXPECT_EQ(c->Geral().ForcarGerarTagRejeicao906, fgtSempre);
}

TEST_F(ConfiguracoesNFeTest, DocumentFoldersFollowTheModelAndTheSeparationFlags) {
  const QString base = pasta() + u("/nfe");
  // The flags combine without repeating a folder: model separation and the literal together give
  // /NFe once, not /NFe/NFe. With the month added, its folder comes before the literal. Model 57
  // has no literal here, so the path stays at the base, while model 0 without an owner is treated
  // as NF-e.
  struct Caso {
    const char* nome;
    int modelo;
    bool porModelo;
    bool literal;
    bool porMes;
    const char* fim;  // after base
  } casos[] = {
      {"NFC-e sem separar", 65, false, false, false, ""},
      {"NFC-e por modelo", 65, true, false, false, "/NFCe"},
      {"NF-e por modelo com literal", 55, true, true, false, "/NFe"},  // the literal is the folder already
      {"NF-e com literal", 55, false, true, false, "/NFe"},
      {"NF-e por mês e literal", 55, false, true, true, "/202403/NFe"},
      {"modelo 57 com literal", 57, false, true, false, ""},
      {"modelo 0 sem dono", 0, true, false, false, "/NFe"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A new configuration per case keeps the flags of one from reaching the next.
    auto c = dfe::Criar<TConfiguracoesNFe>();
    TArquivosConfNFe& a = c->Arquivos();
    a.PathNFe = base;
    a.SepararPorModelo = caso.porModelo;
    a.AdicionarLiteral = caso.literal;
    a.setSepararPorMes(caso.porMes);
    // No date is given, so the month folder comes from the fixed clock: 202403.
    const QString p = a.GetPathNFe(dfe::DataHora(), QString(), QString(), caso.modelo);
    EXPECT_EQ(p, base + u(caso.fim));
    // Asking for the path also creates the folder, so callers can write to it at once.
    EXPECT_TRUE(QDir(p).exists());
  }
}

TEST_F(ConfiguracoesNFeTest, AnEmptyModelFolderFallsBackToTheOwnersModelName) {
  // An owner whose model is "NFCe": model 57 with model separation on uses it.
  class Componente : public dfe::TVUVeDFe {
   public:
    QString GetNomeModeloDFe() override { return u("NFCe"); }
  };
  // The component is declared first so that it outlives the configuration that refers to it.
  auto comp = dfe::Criar<Componente>();
  auto c = dfe::Criar<TConfiguracoesNFe>(comp.get());
  c->Arquivos().PathNFe = pasta() + u("/x");
  c->Arquivos().SepararPorModelo = true;
  EXPECT_EQ(c->Arquivos().GetPathNFe(dfe::DataHora(), QString(), QString(), 57), pasta() + u("/x/NFCe"));
  // Model 0 also asks the owner; in the table above, with no owner, the same model gave NFe.
  EXPECT_EQ(c->Arquivos().GetPathNFe(dfe::DataHora(), QString(), QString(), 0), pasta() + u("/x/NFCe"));
  // Empty PathNFe: the save folder.
  c->Arquivos().PathNFe.clear();
  c->Arquivos().setPathSalvar(pasta() + u("/salvar"));
  // Model separation is still on, so the model's folder is added to the save folder too. Model 55
  // has a name of its own, and the owner's NFCe is not used.
  EXPECT_EQ(c->Arquivos().GetPathNFe(dfe::DataHora(), QString(), QString(), 55), pasta() + u("/salvar/NFe"));
}

TEST_F(ConfiguracoesNFeTest, EventAndVoidingFolders) {
  auto c = dfe::Criar<TConfiguracoesNFe>();
  TArquivosConfNFe& a = c->Arquivos();
  a.PathEvento = pasta() + u("/eventos");
  a.PathInu = pasta() + u("/inu");
  // With the literal off, both folders are returned as configured, without a subfolder for the
  // event type.
  EXPECT_EQ(a.GetPathEvento(dfe::teCancelamento), pasta() + u("/eventos"));
  EXPECT_EQ(a.GetPathInu(), pasta() + u("/inu"));
  a.AdicionarLiteral = true;
  // The CNPJ is passed but does not appear in the path, because separation by CNPJ is still off.
  // The literal brings both the Evento folder and one named after the event type.
  const QString ev = a.GetPathEvento(dfe::teCancelamento, u("12.345.678/0001-95"));
  EXPECT_EQ(ev, pasta() + u("/eventos/Evento/Cancelamento"));
  EXPECT_TRUE(QDir(ev).exists());
  EXPECT_EQ(a.GetPathEvento(dfe::teCCe), pasta() + u("/eventos/Evento/CCe"));
  EXPECT_EQ(a.GetPathInu(), pasta() + u("/inu/Inu"));
  // CNPJ separation and the current day's folders for the voiding.
  a.SepararPorCNPJ = true;
  a.setSepararPorDia(true);
  // The path order is emptied, so the result below shows the order used when none is configured.
  a.OrdenacaoPath().Clear();
  // The levels come out as CNPJ, month, day and then the literal. The CNPJ loses its punctuation,
  // leaving 14 digits, and the day 05 sits inside the month 202403, both taken from the fixed
  // clock.
  EXPECT_EQ(a.GetPathInu(u("12.345.678/0001-95")), pasta() + u("/inu/12345678000195/202403/05/Inu"));
}
