// The base fiscal component: service lookups in the address table (versions,
// letter case, "Usar" chains and their errors), where the table comes from,
// schema files, saving XML, failures through the log handler and e-mail.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "MailGravador.h"
#include "apoio_dfe.h"
#include "fiscal/dfe/VUVeDFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Recursos.h"
#include "platform/mail/VUVeMail.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Lets the tests reach the document kind's operations.
class TComponente : public TVUVeDFe {
 public:
  using TVUVeDFe::LocalizarArquivoSchema;
  using TVUVeDFe::TextoParaVersaoSchema;
  using TVUVeDFe::TVUVeDFe;
  using TVUVeDFe::VersaoDoArquivoSchema;
  using TVUVeDFe::VersaoSchemaParaTexto;
  // Returned for whatever service is asked. Empty unless a test sets it, so the address lookups
  // normally run without a schema having a say in the version.
  QString schemaDoServico;

 protected:
  QString NomeSchemaDoServico(const QString&) override { return schemaDoServico; }
};

class VUVeDFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta_.isValid());
    // Set before the component is created, so its default folders, Schemas and Docs among them,
    // lie inside the temporary folder.
    app::setProgramDir(pasta_.path());
    dfe_ = Criar<TComponente>();
    // The tests' own built-in table, and no file replacing it.
    dfe_->Configuracoes().WebServices().ResourceName = u("VUVeServicosTeste");
  }
  void TearDown() override {
    // The component goes first, while its folder is still the program's folder; only then is the
    // folder setting cleared.
    dfe_.reset();
    app::setProgramDir(QString());
  }
  QString pasta() const { return pasta_.path(); }

  // Collects the outputs of one lookup together with its error text, which stays empty when
  // nothing was thrown.
  struct Achado {
    double versao = 0;
    QString url, servico, soapAction, erro;
  };
  Achado ler(const char* uf, const char* servico, double versao, TvvnTipoAmbiente amb = taHomologacao,
             const char* modelo = "NFe") {
    Achado a;
    // The version goes both ways: it enters as the one wanted and comes back as the one found.
    a.versao = versao;
    a.erro = kvtest::mensagem(
        [&] { dfe_->LerServicoDeParams(u(modelo), u(uf), amb, u(servico), a.versao, a.url, a.servico, a.soapAction); });
    return a;
  }

  QTemporaryDir pasta_;
  std::unique_ptr<TComponente> dfe_;
};

}  // namespace

TEST_F(VUVeDFeTest, ServiceLookups) {
  // The error messages name the place the table came from; for a built-in table that is the
  // resource name in quotes.
  const QString recurso = u("\"VUVeServicosTeste\"");
  const char* const kAcaoSP = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
  // The section is model, state and environment, such as NFe_SP_H. The highest version not above
  // the wanted one is taken: 3.50 finds 3.10. A key without a version counts as 1.00, so 2.00
  // finds it as 1.00, while asking for 0 finds it and leaves 0. After "Usar", the address, the
  // service name and the SOAP action all come from the section it leads to.
  struct Caso {
    const char* nome;
    const char* uf;
    const char* servico;
    double versao;
    TvvnTipoAmbiente ambiente;
    double versaoAchada;
    const char* url;
    const char* servicoWsdl;
    const char* soapAction;
    QString erro;
  } casos[] = {
      // clang-format off
      {"versao pedida", "SP", "NFeStatusServico", 4.00, taHomologacao, 4.00, "https://sp.h/status400", "NFeStatusServico4", kAcaoSP, {}},
      {"a mais alta abaixo", "SP", "NFeStatusServico", 3.50, taHomologacao, 3.10, "https://sp.h/status310", "", "", {}},
      {"producao", "SP", "NFeStatusServico", 4.00, taProducao, 4.00, "https://sp.p/status400", "", "", {}},
      {"letra da chave", "SP", "NFeAutorizacao", 4.00, taHomologacao, 4.00, "https://sp.h/autorizacao400", "", "", {}},
      {"letra do servico", "SP", "NFESTATUSSERVICO", 4.00, taHomologacao, 4.00, "https://sp.h/status400", "NFeStatusServico4", kAcaoSP, {}},
      {"letra da secao", "sp", "NFeStatusServico", 4.00, taHomologacao, 4.00, "https://sp.h/status400", "NFeStatusServico4", kAcaoSP, {}},
      {"sem versao e 1.00", "SP", "NFeConsultaProtocolo", 2.00, taHomologacao, 1.00, "https://sp.h/consulta100", "", "", {}},
      {"versao zero", "SP", "NFeConsultaProtocolo", 0, taHomologacao, 0, "https://sp.h/consulta", "", "", {}},
      {"usar", "AC", "NFeStatusServico", 4.00, taHomologacao, 4.00, "https://svrs.h/status400", "NFeStatusServico4SVRS", "acaoSVRS", {}},
      {"dois usar", "AP", "NFeStatusServico", 4.00, taHomologacao, 4.00, "https://svrs.h/status400", "NFeStatusServico4SVRS", "acaoSVRS", {}},
      {"abaixo de todas", "SP", "NFeStatusServico", 1.00, taHomologacao, 1.00, "", "", "",
       u("URL para o serviço \"NFeStatusServico\" não encontrada na sessão \"NFe_SP_H\" no arquivo ") + recurso},
      {"circular", "RR", "NFeStatusServico", 4.00, taHomologacao, 4.00, "", "", "",
       u("Redirecionamento circular detectado: Sessão \"NFe_RR_H\" no arquivo ") + recurso},
      {"secao ausente no caminho", "PA", "NFeStatusServico", 4.00, taHomologacao, 4.00, "", "", "",
       u("Sessão \"NAO_EXISTE\", não encontrada no arquivo ") + recurso},
      {"estado ausente", "MT", "NFeStatusServico", 4.00, taHomologacao, 4.00, "", "", "",
       u("Sessão \"NFe_MT_H\", não encontrada no arquivo ") + recurso},
      {"sem endereco", "PI", "NFeStatusServico", 4.00, taHomologacao, 4.00, "", "", "",
       u("URL para o serviço \"NFeStatusServico\" não encontrada na sessão \"NFe_PI_H\" no arquivo ") + recurso},
      // TO_H is part of the name NFe_TO_H: a different section, not a way back.
      {"nome contido em outro", "TO", "NFeStatusServico", 4.00, taHomologacao, 4.00, "https://to.h/status400", "", "", {}},
      // clang-format on
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const Achado a = ler(c.uf, c.servico, c.versao, c.ambiente);
    EXPECT_EQ(a.erro, c.erro);
    // After an expected error the outputs are not compared; only the message counts.
    if (!c.erro.isEmpty()) continue;
    EXPECT_DOUBLE_EQ(a.versao, c.versaoAchada);
    EXPECT_EQ(a.url, u(c.url));
    EXPECT_EQ(a.servico, u(c.servicoWsdl));
    EXPECT_EQ(a.soapAction, u(c.soapAction));
  }
  // An empty model or state is refused with its own message, not reported as a missing section.
  EXPECT_EQ(ler("SP", "NFeStatusServico", 4, taHomologacao, "").erro, u("ModeloDFe não pode ser vazio"));
  EXPECT_EQ(ler("", "NFeStatusServico", 4).erro, u("UF não pode ser vazia"));
  // Returns the version found, not the one asked for: 3.5 becomes 3.10.
  EXPECT_DOUBLE_EQ(dfe_->LerVersaoDeParams(u("NFe"), u("SP"), taHomologacao, u("NFeStatusServico"), 3.5), 3.10);
  EXPECT_EQ(dfe_->LerURLDeParams(u("NFe"), u("AC"), taHomologacao, u("NFeStatusServico"), 4),
            u("https://svrs.h/status400"));
}

TEST_F(VUVeDFeTest, TheVersionedKeyOfOneSection) {
  // The same choice of version inside a single section, without following "Usar". 2.50 goes down
  // to 2.00, while 1.99 lies below the lowest key and comes back as 0 with no address.
  struct Caso {
    const char* secao;
    double pedida;
    double achada;
    const char* url;
  } casos[] = {
      {"NFe_SP_H", 4.00, 4.00, "https://sp.h/status400"},
      {"NFe_SP_H", 9.00, 4.00, "https://sp.h/status400"},
      {"NFe_SP_H", 2.50, 2.00, "https://sp.h/status200"},
      {"NFe_SP_H", 1.99, 0, ""},
      {"nfe_sp_h", 3.10, 3.10, "https://sp.h/status310"},
      {"SEM_SECAO", 4.00, 4.00, ""},  // a missing section leaves the version
  };
  for (const Caso& c : casos) {
    double v = c.pedida;
    // Starts filled to show that a miss empties the address, both when the section is missing and
    // when no version fits.
    QString url = u("antes");
    dfe_->LerDeParams(u(c.secao), u("NFeStatusServico"), v, url);
    EXPECT_DOUBLE_EQ(v, c.achada) << c.secao << " " << c.pedida;
    EXPECT_EQ(url, u(c.url)) << c.secao << " " << c.pedida;
  }
}

TEST_F(VUVeDFeTest, TheTableComesFromTheFileWhenItExistsElseFromTheBuiltInResource) {
  // The built-in one (the file the default IniServicos names does not exist).
  EXPECT_EQ(ler("SP", "NFeStatusServico", 4).url, u("https://sp.h/status400"));
  // The lookup above loaded the table into Params.
  EXPECT_FALSE(dfe_->Configuracoes().WebServices().Params().isEmpty());

  // A file replaces it; read once per component.
  const QString arquivo = pasta() + u("/meus_servicos.ini");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // \xE3 is "ã" as a single byte, so the file is read as an 8-bit text and not as UTF-8, where
  // this byte followed by "o" would be invalid. The expected address below is "são".
  f.write("[NFe_SP_H]\r\nNFeStatusServico_4.00=https://arquivo/s\xE3o\r\n");
  f.close();
  // A new component is needed because dfe_ has already read its table in the lookup above.
  auto outro = Criar<TComponente>();
  outro->Configuracoes().WebServices().ResourceName = u("VUVeServicosTeste");
  // The resource name set just before names a table that exists, so finding the file's address
  // proves that the file comes first.
  outro->Configuracoes().Arquivos().setIniServicos(arquivo);
  double v = 4;
  QString url;
  outro->LerServicoDeParams(u("NFe"), u("SP"), taHomologacao, u("NFeStatusServico"), v, url);
  EXPECT_EQ(url, u("https://arquivo/são"));
  // The first lookup already took the table in, so changing Params afterwards has no effect on
  // this component: the next lookup still gives the file's address.
  outro->Configuracoes().WebServices().setParams({u("[NFe_SP_H]"), u("NFeStatusServico_4.00=depois")});
  outro->LerServicoDeParams(u("NFe"), u("SP"), taHomologacao, u("NFeStatusServico"), v, url);
  EXPECT_EQ(url, u("https://arquivo/são"));

  // A resource the program does not hold.
  auto semTabela = Criar<TComponente>();
  // A wrong resource name is noticed at the first lookup, not when it is set.
  semTabela->Configuracoes().WebServices().ResourceName = u("VUVeNaoExiste");
  try {
    semTabela->LerServicoDeParams(u("NFe"), u("SP"), taHomologacao, u("NFeStatusServico"), v, url);
    ADD_FAILURE() << "no error";
  } catch (const app::ErroRecurso& e) {
    EXPECT_EQ(e.Message(), u("Recurso não encontrado: VUVeNaoExiste"));
  }
  // Shows that the built-in resources are reachable, so the error above is due to the name alone.
  EXPECT_TRUE(app::ExisteRecurso(u("VUVeServicosTeste")));
}

namespace {

// A schema folder holding (empty) files of the official NF-e schema names.
QString pastaSchemasOficiais(const QString& destino) {
  // The names come from a data file, one per line. An empty result tells the caller that the list
  // or a file could not be opened; the test stops there instead of searching an incomplete folder.
  QFile nomes(kvtest::pastaDadosDFe() + u("/nomes_schemas_nfe.txt"));
  if (!nomes.open(QIODevice::ReadOnly)) return QString();
  QDir().mkpath(destino);
  for (const QByteArray& linha : nomes.readAll().split('\n')) {
    const QString nome = QString::fromUtf8(linha.trimmed());
    if (nome.isEmpty()) continue;
    // Opening for writing is enough to create the file, and the search needs no content. The
    // destructor closes it at the end of each turn.
    QFile f(destino + u("/") + nome);
    if (!f.open(QIODevice::WriteOnly)) return QString();
  }
  // Ends in a slash because the test appends the file name directly to compare full paths.
  return destino + u("/");
}

}  // namespace

TEST_F(VUVeDFeTest, SchemaFilesByNameAndVersion) {
  const QString schemas = pastaSchemasOficiais(pasta() + u("/Schemas"));
  ASSERT_FALSE(schemas.isEmpty());
  // When the exact version has no file, the highest one below it is taken: 3.50 gives
  // nfe_v3.10.xsd. With none below, the version becomes 0. Versions are compared as numbers, so
  // 1.00 finds a file named "_v1.0". An empty name finds nothing and leaves the version alone.
  struct Caso {
    const char* nome;
    double pedida;
    const char* arquivo;
    double achada;
  } casos[] = {
      {"nfe", 4.00, "nfe_v4.00.xsd", 4.00},
      {"nfe", 3.50, "nfe_v3.10.xsd", 3.10},
      {"nfe", 2.00, "", 0},
      {"NFE", 4.00, "nfe_v4.00.xsd", 4.00},  // the exact name ignores case ...
      {"NFE", 3.50, "", 0},                  // ... the versions below it do not
      {"consStatServ", 5.00, "consStatServ_v4.00.xsd", 4.00},
      {"envCancelPProrrogNFe", 1.00, "envCancelPProrrogNFe_v1.0.xsd", 1.00},
      {"xmldsig-core-schema", 0, "", 0},
      {"", 4.00, "", 4.00},
  };
  for (const Caso& c : casos) {
    double v = c.pedida;
    const QString achado = dfe_->LocalizarArquivoSchema(u(c.nome), v);
    // Cases with an empty file name expect an empty result, not the bare folder.
    EXPECT_EQ(achado, *c.arquivo ? schemas + u(c.arquivo) : QString()) << c.nome << " " << c.pedida;
    EXPECT_DOUBLE_EQ(v, c.achada) << c.nome << " " << c.pedida;
  }

  // A service whose schema settles the version of the lookup.
  dfe_->schemaDoServico = u("consCad");
  // The schema is consulted first: for 3.5 the consCad file found is 2.00, and the address is then
  // looked up with 2.00. The status service by itself would give 3.10, as the next check shows.
  EXPECT_DOUBLE_EQ(dfe_->LerVersaoDeParams(u("NFe"), u("SP"), taHomologacao, u("NFeStatusServico"), 3.5), 2.00);
  // A schema name without a file does not block the lookup, which goes on with the version asked
  // for. The name stays set for the last check of this test, where the folder has no schemas at
  // all and the lookup fails.
  dfe_->schemaDoServico = u("semArquivo");
  EXPECT_DOUBLE_EQ(dfe_->LerVersaoDeParams(u("NFe"), u("SP"), taHomologacao, u("NFeStatusServico"), 3.5), 3.10);

  // A folder without schemas.
  dfe_->Configuracoes().Arquivos().setPathSchemas(pasta() + u("/vazia"));
  double v = 4;
  EXPECT_EQ(kvtest::mensagem([&] { dfe_->LocalizarArquivoSchema(u("nfe"), v); }),
            u("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta() + u("/vazia/"));
  // Every lookup of a service with a schema then fails the same way.
  EXPECT_EQ(ler("SP", "NFeStatusServico", 4).erro,
            u("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta() + u("/vazia/"));
}

TEST_F(VUVeDFeTest, VersionTexts) {
  // The version is what follows "_v", without the extension; a suffix such as "_1" is kept. A name
  // without "_v" gives an empty text.
  struct CasoArquivo {
    const char* nome;
    const char* versao;
  } arquivos[] = {
      {"nfe_v4.00.xsd", "4.00"}, {"nfe_v3.10", "3.10"}, {"nfe.xsd", ""}, {"retEnvAverb_v1.00_1.xsd", "1.00_1"}};
  for (const CasoArquivo& c : arquivos) EXPECT_EQ(dfe_->VersaoDoArquivoSchema(u(c.nome)), u(c.versao)) << c.nome;
  // Both decimal signs are understood. When there is a comma, dots separate thousands: "1.234,5"
  // is 1234.5, while "4.00" alone is 4. A text that is not a number gives 0, so the "1.00_1" taken
  // from a file name above counts as no version.
  struct CasoTexto {
    const char* texto;
    double versao;
  } textos[] = {{"4.00", 4.0}, {" 3,10 ", 3.1}, {"1.234,5", 1234.5}, {"", 0}, {"x", 0}, {"1.00_1", 0}};
  for (const CasoTexto& c : textos) EXPECT_DOUBLE_EQ(dfe_->TextoParaVersaoSchema(u(c.texto)), c.versao) << c.texto;
  EXPECT_EQ(dfe_->VersaoSchemaParaTexto(4), u("4.00"));
  EXPECT_EQ(dfe_->VersaoSchemaParaTexto(3.1), u("3.10"));
  // 0 stands for no version and gives an empty text, not "0.00".
  EXPECT_EQ(dfe_->VersaoSchemaParaTexto(0), QString());
}

TEST_F(VUVeDFeTest, GravarWritesUTF8WithOneDeclaration) {
  const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // ehUTF8 describes the bytes handed in: with false, \xE9 is converted to \xC3\xA9, with true the
  // bytes stay. A declaration that already says UTF-8 is kept as written, single quotes included;
  // one with another encoding or none is replaced, since it would misstate the bytes saved. What
  // follows the declaration, such as a line break, stays.
  struct Caso {
    const char* nome;
    QByteArray texto;
    bool ehUTF8;
    QByteArray esperado;
  } casos[] = {
      {"ja utf-8", "<?xml version='1.0' encoding='utf-8'?><a>\xC3\xA9</a>", true,
       "<?xml version='1.0' encoding='utf-8'?><a>\xC3\xA9</a>"},
      {"sem declaracao, utf-8", "<a>\xC3\xA9</a>", true, decl + "<a>\xC3\xA9</a>"},
      {"sem declaracao, 1252", "<a>\xE9</a>", false, decl + "<a>\xC3\xA9</a>"},
      {"outra codificacao", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", false,
       decl + "<a>\xC3\xA9</a>"},
      {"declaracao sem codificacao", "<?xml version=\"1.0\"?>\r\n<a/>", true, decl + "\r\n<a/>"},
      {"marcas removidas", "<a><-><->x</a>", true, decl + "<a>x</a>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The folder x does not exist on the first turn, so Gravar has to make it. Later turns write
    // over the same file, and the exact comparison below would show remains of a longer text.
    ASSERT_TRUE(dfe_->Gravar(pasta() + u("/x/doc.xml"), c.texto, QString(), c.ehUTF8));
    QFile f(pasta() + u("/x/doc.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.esperado);
  }
  // No folder in the name: aPath, else PathSalvar.
  ASSERT_TRUE(dfe_->Gravar(u("a.xml"), u("<a/>"), pasta() + u("/caminho")));
  EXPECT_TRUE(QFile::exists(pasta() + u("/caminho/a.xml")));
  ASSERT_TRUE(dfe_->Gravar(u("b.xml"), u("<b/>")));
  // Docs lies in the program's folder and was not configured by the test: it is the default of
  // PathSalvar.
  EXPECT_TRUE(QFile::exists(pasta() + u("/Docs/b.xml")));
}

TEST_F(VUVeDFeTest, FailuresGoThroughTheLogHandler) {
  QStringList log;
  bool tratar = false;
  // The handler's second argument decides what follows: false lets the exception go out, true
  // marks the failure as handled and suppresses it. tratar is captured by reference, so the test
  // can change the answer without replacing the handler.
  dfe_->OnGerarLog = [&](const QString& linha, bool& tratado) {
    log << linha;
    tratado = tratar;
  };
  // The path ends in a slash, so there is a folder but no file name.
  EXPECT_EQ(kvtest::mensagem([&] { dfe_->Gravar(pasta() + u("/"), u("<a/>")); }),
            u("Erro ao salvar.\r\nNome de arquivo não informado"));
  // The line is logged even though the exception is thrown as well, and only the log line carries
  // the "ERRO: " prefix.
  EXPECT_EQ(log, QStringList({u("ERRO: Erro ao salvar.\r\nNome de arquivo não informado")}));

  // A folder that cannot be made: a file stands where it should be.
  QFile bloqueio(pasta() + u("/arquivo"));
  ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
  bloqueio.close();
  tratar = true;
  // Once the handler has dealt with the failure, false is the caller's only sign that nothing was
  // saved.
  EXPECT_FALSE(dfe_->Gravar(pasta() + u("/arquivo/sub/doc.xml"), u("<a/>")));
  // Only the fixed start is compared; the detail after it depends on the cause.
  EXPECT_TRUE(log.last().startsWith(u("ERRO: Erro ao salvar.\r\n")));

  log.clear();
  EXPECT_EQ(kvtest::mensagem([&] { dfe_->GerarException(u("Falhou")); }), QString());
  tratar = false;
  const std::runtime_error causa("causa");
  // The message of the cause is added after a line break, in the exception and in the log alike.
  EXPECT_EQ(kvtest::mensagem([&] { dfe_->GerarException(u("Falhou"), &causa); }), u("Falhou\r\ncausa"));
  EXPECT_EQ(log, QStringList({u("ERRO: Falhou"), u("ERRO: Falhou\r\ncausa")}));

  // Starts true to show that FazerLog resets it. An empty line never reaches the handler, so the
  // log still has its two entries.
  bool tratado = true;
  dfe_->FazerLog(QString(), tratado);
  EXPECT_FALSE(tratado);
  EXPECT_EQ(log.size(), 2);
  // With no handler nobody can mark the failure as handled, so it is thrown.
  dfe_->OnGerarLog = nullptr;
  EXPECT_EQ(kvtest::mensagem([&] { dfe_->GerarException(u("Sem handler")); }), u("Sem handler"));
}

namespace {

// Records what the component asks of its mail component.
using kvtest::MailGravador;

// Does nothing; it exists so that there is an object to link and destroy at the end of the mail
// test.
class DiviveviriNulo : public TVUVeDiviveviri {
 public:
  void Clear() override {}
  void SetNomeMetodo(const QString&, bool) override {}
  void AdicionarParametro(const QString&, const QString&) override {}
  QString Enviar(bool) override { return QString(); }
  QStringList Respostas() const override { return {}; }
};

}  // namespace

TEST_F(VUVeDFeTest, EnviarEmailBuildsTheMessageOnTheLinkedMailComponent) {
  EXPECT_EQ(kvtest::mensagem([&] { dfe_->EnviarEmail(u("a@b.com"), u("NF")); }),
            u("Componente VUVeMail não associado"));

  auto mail = std::make_unique<MailGravador>();
  // The component gets a plain pointer and does not own the mail object, which the test destroys
  // further down.
  dfe_->setMAIL(mail.get());
  // The second line has a lone "<" besides real tags. The plain text version must drop <i> and
  // </i> but keep the sign: "a < b x".
  const QStringList mensagem = {u("<p>Segue a <b>NF-e</b></p>"), u("a < b <i>x</i>")};
  const QStringList cc = {u("cc1@x.com"), u("cc2@x.com")};
  const QStringList anexos = {u("/tmp/danfe.pdf")};
  const QStringList bcc = {u("oculto@x.com")};
  const QStringList responder = {u("resp@x.com")};
  QByteArray xml("<nfeProc/>");
  QBuffer stream(&xml);
  ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
  // Moves away from the start on purpose: the attachment must still hold the whole "<nfeProc/>"
  // and not just what follows the third byte.
  stream.seek(3);
  dfe_->EnviarEmail(u("cliente@x.com"), u("Sua nota"), &mensagem, &cc, &anexos, &stream, u("nota.xml"), &responder,
                    &bcc);
  // The order matters. Clear comes before anything is filled in, so nothing of an earlier message
  // is sent again, and ClearAttachments comes before the first attachment, or it would remove the
  // new ones. Send comes last. The two message lines are joined with CR LF in both bodies.
  EXPECT_EQ(mail->chamadas, QStringList({
                                u("Clear"),
                                u("To:cliente@x.com"),
                                u("Subject:Sua nota"),
                                u("Body:<p>Segue a <b>NF-e</b></p>\r\na < b <i>x</i>"),
                                u("AltBody:Segue a NF-e\r\na < b x"),
                                u("ClearAttachments"),
                                u("Attach:nota.xml=<nfeProc/>"),
                                u("File:/tmp/danfe.pdf"),
                                u("CC:cc1@x.com"),
                                u("CC:cc2@x.com"),
                                u("BCC:oculto@x.com"),
                                u("ReplyTo:resp@x.com"),
                                u("Send"),
                            }));

  mail->chamadas.clear();
  // The parts left out cause no calls at all: no empty body, copy or reply address is set.
  dfe_->EnviarEmail(u("so@x.com"), u("Assunto"));
  EXPECT_EQ(mail->chamadas,
            QStringList({u("Clear"), u("To:so@x.com"), u("Subject:Assunto"), u("ClearAttachments"), u("Send")}));

  // The links clear themselves when the linked objects go.
  mail.reset();
  // The pointer became null when the mail object was destroyed, so the next sending reports a
  // missing component instead of using a dead object.
  EXPECT_EQ(dfe_->MAIL(), nullptr);
  EXPECT_EQ(kvtest::mensagem([&] { dfe_->EnviarEmail(u("a@b.com"), u("NF")); }),
            u("Componente VUVeMail não associado"));
  auto diviveviri = std::make_unique<DiviveviriNulo>();
  dfe_->setDiviveviri(diviveviri.get());
  EXPECT_EQ(dfe_->Diviveviri(), diviveviri.get());
  diviveviri.reset();
  // The second link follows the same rule: destroying the linked object empties it.
  EXPECT_EQ(dfe_->Diviveviri(), nullptr);
}
