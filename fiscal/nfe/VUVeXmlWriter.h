#pragma once
// The base of the request writers that build a fiscal message as an XML tree
// (VUVeXmlDocument.h) rather than as text. A field goes in by its content
// kind, layout id, tag, length limits and occurrence: the value is formatted
// by kind as the text generator formats it (FormatacaoCampo.h), its presence
// and length are checked against the limits, and every violation becomes a
// line in ListaDeAlertas; nothing raises and the element is made all the
// same. The caller reads the alerts and decides.
//
//   auto no = AdicionarCampo(TVUVeXmlTipoCampo::tcStr, "HP12", "chNFe", 44, 44, 1, chave, "Chave do DFe");
//   if (no) infEvento->AppendChild(std::move(no));
//
// The tree's text begins with the root element (no XML declaration) and an
// element without content is written as a start and an end tag.
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/Valor.h"
#include "fiscal/nfe/VUVeXmlBase.h"
#include "fiscal/nfe/VUVeXmlDocument.h"

namespace dfe {
class TSignature;
}

namespace vvnNFe {

// How the field operations format, filter and report.
class TVUVeXmlWriterOptions {
 public:
  virtual ~TVUVeXmlWriterOptions() = default;

  QChar DecimalChar = QLatin1Char('.');
  bool SomenteValidar = false;    // check and alert, but make no element
  bool RetirarEspacos = true;     // runs of blanks in a text become one
  bool RetirarAcentos = true;     // accented letters lose their accents
  bool IdentarXML = false;        // kept for the settings; the tree writer never indents
  bool SuprimirDecimais = false;  // a whole decimal value is written as an integer
  QString FormatoAlerta = dfe::kFormatoAlertaPadrao;
  QString QuebraLinha = QStringLiteral(";");  // what a line break in a text becomes
};

class TVUVeXmlWriter {
 public:
  using int16 = std::int16_t;

  TVUVeXmlWriter();
  virtual ~TVUVeXmlWriter();
  TVUVeXmlWriter(const TVUVeXmlWriter&) = delete;
  TVUVeXmlWriter& operator=(const TVUVeXmlWriter&) = delete;

  QStringList ListaDeAlertas;
  // Put with ":" before every element name CriarElemento makes.
  QString PrefixoPadrao;

  TVUVeXmlDocument& Document() { return FDocument; }
  const TVUVeXmlDocument& Document() const { return FDocument; }

  // The options, made by CriarOpcoes when first asked for.
  TVUVeXmlWriterOptions& Opcoes();
  // Replaces the options (the writer owns the new ones); null is ignored.
  void setOpcoes(std::unique_ptr<TVUVeXmlWriterOptions> opcoes);

  // A new element of the document, not attached; its name with PrefixoPadrao
  // and ":" in front when a prefix is set, the namespace declared on it when
  // one is given.
  virtual std::unique_ptr<TVUVeXmlNode> CriarElemento(const QString& Name, const QString& Namespace = QString(),
                                                      const QString& Prefix = QString());

  // One field by its layout rule. ocorrencias: 1 required (an empty value
  // gives an element without content and an alert), 0 optional (no element
  // when empty), negative never written (no element, no check). ID, TAG and
  // Descricao only name the field in the alerts. ParseTextoXML passes the
  // text through FiltrarTextoXml with the options; Atributo ("name=value")
  // goes on the element made. Null when no element is made (SomenteValidar,
  // an empty optional field, a negative occurrence). Not attached: the caller
  // appends it.
  virtual std::unique_ptr<TVUVeXmlNode> AdicionarCampo(TVUVeXmlTipoCampo Tipo, const QString& ID, const QString& TAG,
                                                       int16 min, int16 max, int16 ocorrencias, const dfe::Valor& valor,
                                                       const QString& Descricao = QString(), bool ParseTextoXML = true,
                                                       const QString& Atributo = QString());

  // CNPJ (alert id ID1) or CPF (ID2), by the number of digits of the text:
  // 1 to 11 a CPF, none or more than 11 a CNPJ. PreencheZeros fills a CPF to
  // 11 digits and a CNPJ to 14 (an empty one only when required). Check-digit
  // failures and a final count other than 0, 11 or 14 are alerts.
  std::unique_ptr<TVUVeXmlNode> AdicionarCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF,
                                                      bool obrigatorio, bool PreencheZeros);

  // One alert line from FormatoAlerta; %TAGNIVEL% stays as it is (a tree has
  // no group path to name). A blank Alerta adds nothing.
  void AdicionarAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta);

  // The enveloped Signature block of the signature's values, in the XML-DSig
  // namespace, not attached.
  std::unique_ptr<TVUVeXmlNode> GerarAssinatura(const dfe::TSignature& Signature);

  // Builds the whole message into Document.
  virtual bool GerarXml() = 0;
  // The default file name of the message; none in this class.
  virtual QString ObterNomeArquivo() const { return QString(); }

 protected:
  virtual std::unique_ptr<TVUVeXmlWriterOptions> CriarOpcoes() const = 0;

 private:
  TVUVeXmlDocument FDocument;
  std::unique_ptr<TVUVeXmlWriterOptions> FOpcoes;
};

}  // namespace vvnNFe
