#include "fiscal/dfe/LeituraXml.h"

#include <libxml/parser.h>

#include <climits>

namespace dfe {

namespace {

constexpr int kOpcoesLeitura = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

void semMensagem(void*, xmlErrorPtr) {}

}  // namespace

xmlDocPtr LerXmlSeguro(const QByteArray& bytes, const std::function<void(const xmlError*)>& aoFalhar,
                       const char* codificacao) {
  if (bytes.size() > INT_MAX) {
    if (aoFalhar) aoFalhar(nullptr);
    return nullptr;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    if (aoFalhar) aoFalhar(nullptr);
    return nullptr;
  }
  ctxt->sax->serror = &semMensagem;
  xmlDocPtr d = xmlCtxtReadMemory(ctxt, bytes.constData(), static_cast<int>(bytes.size()), nullptr, codificacao,
                                  kOpcoesLeitura);
  if (!d || !ctxt->wellFormed) {
    if (aoFalhar) aoFalhar(xmlCtxtGetLastError(ctxt));
    if (d) xmlFreeDoc(d);
    d = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  return d;
}

}  // namespace dfe
