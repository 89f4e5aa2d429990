// The document set as the supplier import reads with it: a 4.00 document is
// validated against the schema of its frame (NFe or nfeProc) before it is
// added, older layouts are read as they are, and a refusal adds nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "apoio_nfe_w.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

QByteArray documento(int versao, bool protocolo) {
  TNFe doc;
  PreencherDocumentoBase(doc, versao, 55);
  AdicionarItemSimples(doc);
  if (protocolo) {
    doc.procNFe.tpAmb = dfe::taProducao;
    doc.procNFe.verAplic = u8("SP_NFE_PL_009_V4");
    doc.procNFe.chNFe = ChaveDe(doc);
    doc.procNFe.dhRecbto = DataHora(2024, 5, 31, 14, 5, 20);
    doc.procNFe.nProt = u8("135240000012345");
    doc.procNFe.digVal = u8("vFL68WETQ+wDZjT4i4p2Xx9h1yE=");
    doc.procNFe.cStat = 100;
    doc.procNFe.xMotivo = u8("Autorizado o uso da NF-e");
  }
  Escritor e(doc);
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  e.w.GerarXml();
  return e.w.Gerador.ArquivoFormatoXML.toUtf8();
}

QString erroDe(TNotasFiscais& set, const QByteArray& bytes) {
  try {
    set.LoadFromString(bytes);
  } catch (const EVUVeNFeException& e) {
    return e.Message();
  }
  return {};
}

TEST(NotasFiscais, ValidaOs400PeloQuadroELeOsAntigos) {
  auto nfe = dfe::Criar<TVUVeNFe>();
  nfe->Configuracoes().Arquivos().setPathSchemas(PastaEsquemas());
  TNotasFiscais set(*nfe);
  struct Caso {
    const char* nome;
    int versao;
    bool protocolo;
  };
  for (const Caso& caso : {Caso{"NFe 4.00", 400, false}, Caso{"nfeProc 4.00", 400, true}, Caso{"NFe 3.10", 310, false}}) {
    SCOPED_TRACE(caso.nome);
    set.Clear();
    EXPECT_EQ(erroDe(set, documento(caso.versao, caso.protocolo)), QString());
    ASSERT_EQ(set.Count(), 1);
    const TNFe& lido = set.Items(0).NFe;
    EXPECT_EQ(lido.Ide.nNF, 123);
    EXPECT_EQ(lido.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(lido.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(lido.procNFe.nProt.isEmpty(), !caso.protocolo);
  }
  // A 4.00 document the schema refuses: the validator's text, nothing added.
  set.Clear();
  QByteArray semItem = documento(400, false);
  semItem.replace(semItem.indexOf("<det "), semItem.indexOf("</det>") + 6 - semItem.indexOf("<det "), "");
  EXPECT_TRUE(erroDe(set, semItem).contains(QStringLiteral("det"))) << erroDe(set, semItem).toStdString();
  EXPECT_EQ(set.Count(), 0);
  EXPECT_THROW(set.Items(0), std::out_of_range);
  // No NF-e at all is refused; a 3.10 document is not validated (the same cut is read).
  EXPECT_FALSE(erroDe(set, "<pedido><item>1</item></pedido>").isEmpty());
  EXPECT_EQ(set.Count(), 0);
  QByteArray antigo = documento(310, false);
  antigo.replace(antigo.indexOf("<det "), antigo.indexOf("</det>") + 6 - antigo.indexOf("<det "), "");
  EXPECT_EQ(erroDe(set, antigo), QString());
  ASSERT_EQ(set.Count(), 1);
  EXPECT_EQ(set.Items(0).NFe.Det.Count(), 0);
}

TEST(NotasFiscais, SemEsquemaNaPastaRecusa) {
  QTemporaryDir vazia;
  auto nfe = dfe::Criar<TVUVeNFe>();
  nfe->Configuracoes().Arquivos().setPathSchemas(vazia.path());
  TNotasFiscais set(*nfe);
  EXPECT_TRUE(erroDe(set, documento(400, false)).contains(QStringLiteral("nfe_v4.00.xsd")));
  EXPECT_EQ(set.Count(), 0);
  // The file reader keeps the file's name and bytes.
  nfe->Configuracoes().Arquivos().setPathSchemas(PastaEsquemas());
  const QString caminho = vazia.filePath(QStringLiteral("nota.xml"));
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const QByteArray bytes = documento(400, true);
  f.write(bytes);
  f.close();
  EXPECT_TRUE(set.LoadFromFile(caminho));
  EXPECT_EQ(set.Items(0).NomeArq, caminho);
  EXPECT_EQ(set.Items(0).XMLOriginal, bytes);
  EXPECT_THROW(set.LoadFromFile(vazia.filePath(QStringLiteral("nao-existe.xml"))), EVUVeNFeException);
  EXPECT_EQ(set.Count(), 1);
}

}  // namespace
