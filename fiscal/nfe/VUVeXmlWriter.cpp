#include "fiscal/nfe/VUVeXmlWriter.h"

#include <stdexcept>

#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/FormatacaoCampo.h"
#include "fiscal/dfe/Signature.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/dfe/Validacoes.h"

namespace vvnNFe {
namespace {

using dfe::TrimControle;
using TC = TVUVeXmlTipoCampo;

const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");
const QString kNenhumValor = QStringLiteral("Nenhum valor informado");

// The generator's kind of the same date or time form.
dfe::TvvnTipoCampo tipoData(TC t) {
  switch (t) {
    case TC::tcDat: return dfe::tcDat;
    case TC::tcDatHor: return dfe::tcDatHor;
    case TC::tcHor: return dfe::tcHor;
    case TC::tcDatCFe: return dfe::tcDatCFe;
    case TC::tcHorCFe: return dfe::tcHorCFe;
    default: return dfe::tcDatVcto;
  }
}

int casasDecimais(TC t) {
  switch (t) {
    case TC::tcDe2: return 2;
    case TC::tcDe3: return 3;
    case TC::tcDe4: return 4;
    case TC::tcDe5: return 5;
    case TC::tcDe6: return 6;
    case TC::tcDe7: return 7;
    case TC::tcDe8: return 8;
    case TC::tcDe10: return 10;
    default: return 0;
  }
}

// A value that is no date reads as the zero date: a field never raises.
dfe::DataHora lerData(const dfe::Valor& valor) {
  try {
    return valor.AsDataHora();
  } catch (const std::invalid_argument&) {
    return dfe::DataHora();
  }
}

}  // namespace

TVUVeXmlWriter::TVUVeXmlWriter() { FDocument.setSaveOptions(xmlSaveNoDecl | xmlSaveNoEmpty); }

TVUVeXmlWriter::~TVUVeXmlWriter() = default;

TVUVeXmlWriterOptions& TVUVeXmlWriter::Opcoes() {
  if (!FOpcoes) FOpcoes = CriarOpcoes();
  return *FOpcoes;
}

void TVUVeXmlWriter::setOpcoes(std::unique_ptr<TVUVeXmlWriterOptions> opcoes) {
  if (opcoes) FOpcoes = std::move(opcoes);
}

std::unique_ptr<TVUVeXmlNode> TVUVeXmlWriter::CriarElemento(const QString& Name, const QString& Namespace,
                                                            const QString& Prefix) {
  const QString nome = PrefixoPadrao.isEmpty() ? Name : PrefixoPadrao + QLatin1Char(':') + Name;
  return FDocument.CreateElement(nome, Namespace, Prefix);
}

std::unique_ptr<TVUVeXmlNode> TVUVeXmlWriter::AdicionarCampo(TVUVeXmlTipoCampo Tipo, const QString& ID,
                                                             const QString& TAG, int16 min, int16 max,
                                                             int16 ocorrencias, const dfe::Valor& valor,
                                                             const QString& Descricao, bool ParseTextoXML,
                                                             const QString& Atributo) {
  if (ocorrencias < 0) return nullptr;
  const QString id = TrimControle(ID);
  const QString tag = TrimControle(TAG);
  const QString atributo = TrimControle(Atributo);
  TVUVeXmlWriterOptions& op = Opcoes();

  int minimo = min, maximo = max;
  QString texto;
  bool vazio = false;
  switch (Tipo) {
    case TC::tcStr:
      texto = TrimControle(valor.AsString());
      vazio = texto.isEmpty();
      break;
    case TC::tcStrOrig:
      texto = valor.AsString();
      vazio = texto.isEmpty();
      break;
    case TC::tcNumStr:
      texto = TrimControle(valor.AsString());
      vazio = texto.isEmpty();
      texto = dfe::PreencherZerosCampo(texto, minimo);
      break;
    case TC::tcEsp:
      texto = TrimControle(valor.AsString());
      vazio = texto.isEmpty();
      if (!dfe::TextoNumerico(texto)) AdicionarAlerta(id, tag, Descricao, kConteudoInvalido);
      break;
    case TC::tcInt:
    case TC::tcInt64: {
      std::int64_t n = 0;
      dfe::LerInteiroCampo(valor, Tipo == TC::tcInt64, n);  // not an integer: 0
      texto = dfe::PreencherZerosCampo(QString::number(n), minimo);
      vazio = n == 0 && ocorrencias == 0;
      break;
    }
    case TC::tcBool: {
      bool b = false;
      try {
        b = valor.AsBoolean();
      } catch (const std::invalid_argument&) {
      }
      texto = b ? QStringLiteral("true") : QStringLiteral("false");
      break;
    }
    case TC::tcDatHorCFe:
    case TC::tcDatUS:
      break;  // kinds the tree writers carry no text for
    case TC::tcDat:
    case TC::tcDatHor:
    case TC::tcHor:
    case TC::tcDatCFe:
    case TC::tcHorCFe:
    case TC::tcDatVcto: {
      const dfe::DataHora d = lerData(valor);
      vazio = (Tipo == TC::tcHor || Tipo == TC::tcHorCFe) ? d.Hora() == QTime(0, 0)
                                                              : d.Data() == dfe::DataHora().Data();
      if (!vazio) texto = dfe::FormatarDataCampo(tipoData(Tipo), d);
      break;
    }
    default: {
      const int casas = casasDecimais(Tipo);
      if (!op.SuprimirDecimais) {
        ++minimo;  // the separator counts
        ++maximo;
      }
      bool zero = false;
      dfe::FormatarDecimalCampo(valor, casas, op.SuprimirDecimais, texto, zero);
      if (op.DecimalChar != QLatin1Char('.')) texto.replace(QLatin1Char('.'), op.DecimalChar);
      texto = dfe::PreencherZerosCampo(texto, minimo);
      vazio = zero && ocorrencias == 0;
      break;
    }
  }

  // One message at most; a later check overrides an earlier one.
  QString msg;
  const qsizetype tamanho = dfe::ComprimentoCampo(texto);
  if (ocorrencias == 1 && vazio && minimo > 0) msg = kNenhumValor;
  if (msg.isEmpty() && tamanho < minimo && tamanho > 1) msg = QStringLiteral("Tamanho menor que o mínimo permitido");
  if (tamanho > maximo) msg = QStringLiteral("Tamanho maior que o máximo permitido");
  if (!msg.isEmpty() && !msg.contains(kNenhumValor) && !vazio) msg += QStringLiteral(" [") + valor.AsString() + QLatin1Char(']');
  AdicionarAlerta(id, tag, Descricao, msg);

  if (op.SomenteValidar) return nullptr;
  if (vazio && ocorrencias != 1) return nullptr;
  std::unique_ptr<TVUVeXmlNode> no = CriarElemento(tag);
  if (!vazio) {
    // The filter hands back text escaped for a document; the tree escapes
    // when it writes, so the node takes the text itself.
    no->setContent(ParseTextoXML ? dfe::DecodificarTextoXML(FiltrarTextoXml(op.RetirarEspacos, texto, op.RetirarAcentos,
                                                                            op.QuebraLinha, true))
                                 : texto);
  }
  if (!atributo.isEmpty()) {
    const qsizetype igual = atributo.indexOf(QLatin1Char('='));
    const QString nome = (igual < 0 ? atributo : atributo.left(igual)).trimmed();
    if (!nome.isEmpty()) no->SetAttribute(nome, igual < 0 ? QString() : atributo.mid(igual + 1).trimmed());
  }
  return no;
}

std::unique_ptr<TVUVeXmlNode> TVUVeXmlWriter::AdicionarCampoCNPJCPF(const QString& ID1, const QString& ID2,
                                                                    const QString& CNPJCPF, bool obrigatorio,
                                                                    bool PreencheZeros) {
  const dfe::NumeroCNPJCPF doc = dfe::PrepararCNPJCPF(CNPJCPF, obrigatorio, PreencheZeros);
  const int16 ocorrencias = obrigatorio ? 1 : 0;
  std::unique_ptr<TVUVeXmlNode> no;
  if (doc.cpf) {
    no = AdicionarCampo(TC::tcStr, ID2, QStringLiteral("CPF"), 0, 11, ocorrencias, doc.numero);
    if (!dfe::ValidarCPF(doc.numero)) AdicionarAlerta(ID2, QStringLiteral("CPF"), QStringLiteral("CPF"), kConteudoInvalido);
  } else {
    no = AdicionarCampo(TC::tcStr, ID1, QStringLiteral("CNPJ"), 0, 14, ocorrencias, doc.numero);
    if (!doc.numero.isEmpty() && !dfe::ValidarCNPJ(doc.numero))
      AdicionarAlerta(ID1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), kConteudoInvalido);
  }
  if (!dfe::TamanhoCNPJCPFValido(doc.numero))
    AdicionarAlerta(ID1 + QLatin1Char('-') + ID2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"), kConteudoInvalido);
  return no;
}

void TVUVeXmlWriter::AdicionarAlerta(const QString& ID, const QString& TAG, const QString& Descricao,
                                     const QString& Alerta) {
  if (TrimControle(Alerta).isEmpty()) return;
  QString linha = Opcoes().FormatoAlerta;
  linha.replace(QLatin1String("%TAG%"), TAG)
      .replace(QLatin1String("%ID%"), ID)
      .replace(QLatin1String("%MSG%"), Alerta)
      .replace(QLatin1String("%DESCRICAO%"), TrimControle(Descricao));
  ListaDeAlertas.append(linha);
}

std::unique_ptr<TVUVeXmlNode> TVUVeXmlWriter::GerarAssinatura(const dfe::TSignature& Signature) {
  const auto algoritmo = [](TVUVeXmlNode* pai, const QString& nome, const QString& valor) {
    pai->AddChild(nome)->SetAttribute(QStringLiteral("Algorithm"), valor);
  };
  const auto texto = [](TVUVeXmlNode* pai, const QString& nome, const QString& valor) {
    pai->AddChild(nome)->setContent(valor);
  };
  // Made in the document itself: the block never takes the writer's prefix.
  std::unique_ptr<TVUVeXmlNode> assinatura = FDocument.CreateElement(QStringLiteral("Signature"), dfe::kNamespaceXmlDsig);
  TVUVeXmlNode* info = assinatura->AddChild(QStringLiteral("SignedInfo"));
  algoritmo(info, QStringLiteral("CanonicalizationMethod"), dfe::kAlgoritmoC14N);
  // The algorithms the values were made with: SHA-1 unless they were read
  // from a block signed otherwise, so a signed event written again still
  // verifies.
  algoritmo(info, QStringLiteral("SignatureMethod"), dfe::MetodoAssinatura(Signature.Digest));
  TVUVeXmlNode* referencia = info->AddChild(QStringLiteral("Reference"));
  referencia->SetAttribute(QStringLiteral("URI"), Signature.URI);
  TVUVeXmlNode* transformacoes = referencia->AddChild(QStringLiteral("Transforms"));
  algoritmo(transformacoes, QStringLiteral("Transform"), dfe::kAlgoritmoEnveloped);
  algoritmo(transformacoes, QStringLiteral("Transform"), dfe::kAlgoritmoC14N);
  algoritmo(referencia, QStringLiteral("DigestMethod"), dfe::MetodoDigest(Signature.Digest));
  texto(referencia, QStringLiteral("DigestValue"), Signature.DigestValue);
  texto(assinatura.get(), QStringLiteral("SignatureValue"), Signature.SignatureValue);
  texto(assinatura->AddChild(QStringLiteral("KeyInfo"))->AddChild(QStringLiteral("X509Data")),
        QStringLiteral("X509Certificate"), Signature.X509Certificate);
  return assinatura;
}

}  // namespace vvnNFe
