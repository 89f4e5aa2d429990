// The fiscal XML generator with any field texts and options: whatever a
// customer's name or an observation holds, the document it writes is one that
// an XML parser reads, and the text it holds is what the filter made of it.
#include <libxml/parser.h>

#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/TextoXML.h"
#include "fuzz_apoio.h"

namespace {

// Parses strictly (no recovery, no network, no entity loading): nullptr when
// the text is not a well-formed document.
bool bemFormado(const QByteArray& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "gerador.xml", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  FuzzedDataProvider d(dados, tamanho);
  dfe::TGerador g;
  g.Opcoes.RetirarAcentos = d.ConsumeBool();
  g.Opcoes.RetirarEspacos = d.ConsumeBool();
  g.Opcoes.IdentarXML = d.ConsumeBool();
  g.Opcoes.TagVaziaNoFormatoResumido = d.ConsumeBool();
  // The writers' own line-break replacements: constants of the program, never input.
  static const char* const kQuebras[] = {"", ";", "\n", "|", " - "};
  g.Opcoes.QuebraLinha = QString::fromLatin1(kQuebras[d.ConsumeIntegralInRange<size_t>(0, 4)]);

  g.wGrupo(QStringLiteral("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
  g.wGrupo(QStringLiteral("infNFe versao=\"4.00\""));
  int campos = 0;
  while (d.remaining_bytes() > 0 && campos++ < 12) {
    const QString texto = textoDe(d, 256);
    const bool obrigatorio = d.ConsumeBool();
    g.wCampo(dfe::tcStr, QStringLiteral("E%1").arg(campos), QStringLiteral("xCampo%1").arg(campos), 0, 60,
             obrigatorio ? 1 : 0, texto, QStringLiteral("campo"));
    if (d.ConsumeBool()) {
      g.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(campos));
      g.wCampo(dfe::tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, textoDe(d, 128));
      g.wGrupo(QStringLiteral("/det"));
    }
    // Every filtered text is itself a text XML takes.
    const QString filtrado =
        dfe::PrepararTextoXML(g.Opcoes.RetirarEspacos, texto, g.Opcoes.RetirarAcentos, true, g.Opcoes.QuebraLinha);
    FUZZ_EXIGE(bemFormado("<a>" + filtrado.toUtf8() + "</a>"), "texto filtrado que o XML recusa");
  }
  g.wGrupo(QStringLiteral("/infNFe"));
  g.wGrupo(QStringLiteral("/NFe"));
  FUZZ_EXIGE(bemFormado(g.ArquivoFormatoXML.toUtf8()), "documento que nenhum leitor de XML aceita");
  return 0;
}
