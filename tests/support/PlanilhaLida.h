#pragma once
// A written spreadsheet read back from its ZIP: the sheet's cells (shared
// strings resolved) with their font, alignment and number format.
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QString>
#include <memory>

#include "platform/zip/Zip.h"

namespace kvtest {

// One XML part of the workbook, searched by XPath (prefix m: the sheet namespace).
class Parte {
 public:
  Parte(const QString& xlsx, const char* nome) {
    const QByteArray xml = arqzip::LerEntrada(xlsx, QString::fromLatin1(nome));
    doc_ = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nome, "UTF-8", XML_PARSE_NONET);
    ctx_ = xmlXPathNewContext(doc_);
    xmlXPathRegisterNs(ctx_, BAD_CAST "m", BAD_CAST "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  }
  ~Parte() {
    xmlXPathFreeContext(ctx_);
    xmlFreeDoc(doc_);
  }
  Parte(const Parte&) = delete;
  Parte& operator=(const Parte&) = delete;
  // The string value of the expression ("" when it finds nothing).
  QString texto(const QString& expressao) const {
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST ("string(" + expressao + ")").toUtf8().constData(), ctx_);
    const QString s = r && r->stringval ? QString::fromUtf8(reinterpret_cast<const char*>(r->stringval)) : QString();
    xmlXPathFreeObject(r);
    return s;
  }
  int contar(const QString& expressao) const { return texto("count(" + expressao + ")").toInt(); }

 private:
  xmlDocPtr doc_ = nullptr;
  xmlXPathContextPtr ctx_ = nullptr;
};

// A cell as the file holds it: the text (shared strings resolved) or the number,
// and its style.
struct Celula {
  bool existe = false;
  bool numero = false;
  QString valor;
  QString fonte;
  bool negrito = false;
  QString tamanho;
  QString alinhamento;
  QString formato;  // number format code; empty for the general format
};

class Planilha {
 public:
  explicit Planilha(const QString& xlsx) : folha_(xlsx, "xl/worksheets/sheet1.xml"), estilos_(xlsx, "xl/styles.xml") {
    if (arqzip::ListarEntradas(xlsx).contains("xl/sharedStrings.xml"))
      textos_ = std::make_unique<Parte>(xlsx, "xl/sharedStrings.xml");
    livro_ = std::make_unique<Parte>(xlsx, "xl/workbook.xml");
  }
  QString nomeFolha() const { return livro_->texto("/m:workbook/m:sheets/m:sheet[1]/@name"); }
  int linhas() const { return folha_.contar("//m:sheetData/m:row"); }
  int colunas(int linha) const { return folha_.contar(QString("//m:row[@r='%1']/m:c").arg(linha)); }
  Celula celula(const QString& ref) const {
    const QString c = QString("//m:c[@r='%1']").arg(ref);
    Celula r;
    r.existe = folha_.contar(c) == 1;
    const QString tipo = folha_.texto(c + "/@t");
    const QString v = folha_.texto(c + "/m:v");
    r.numero = tipo.isEmpty() && !v.isEmpty();
    r.valor = tipo == "s" && textos_ ? textos_->texto(QString("/m:sst/m:si[%1]/m:t").arg(v.toInt() + 1)) : v;
    const int s = folha_.texto(c + "/@s").toInt();
    const QString xf = QString("/m:styleSheet/m:cellXfs/m:xf[%1]").arg(s + 1);
    const int fonte = estilos_.texto(xf + "/@fontId").toInt();
    const QString f = QString("/m:styleSheet/m:fonts/m:font[%1]").arg(fonte + 1);
    r.fonte = estilos_.texto(f + "/m:name/@val");
    r.negrito = estilos_.contar(f + "/m:b") == 1;
    r.tamanho = estilos_.texto(f + "/m:sz/@val");
    r.alinhamento = estilos_.texto(xf + "/m:alignment/@horizontal");
    const QString id = estilos_.texto(xf + "/@numFmtId");
    r.formato = estilos_.texto(QString("/m:styleSheet/m:numFmts/m:numFmt[@numFmtId='%1']/@formatCode").arg(id));
    return r;
  }

 private:
  Parte folha_, estilos_;
  std::unique_ptr<Parte> textos_, livro_;
};

}  // namespace kvtest
