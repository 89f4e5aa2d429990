#include "fiscal/dfe/DFeReport.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "platform/app/AppPaths.h"
#include "platform/text/Format.h"
#include "shell/Settings.h"

namespace dfe {
namespace {

QString comSeparador(const QString& pasta) {
  return pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

// The folder part of a path with its separator ("" when none) and the rest.
QString pastaDe(const QString& caminho) {
  const qsizetype barra = caminho.lastIndexOf(QLatin1Char('/'));
  return barra < 0 ? QString() : caminho.left(barra + 1);
}
QString nomeDe(const QString& caminho) { return caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1); }
// The extension as the file name carries it, dot included ("" when none).
QString extensaoDe(const QString& caminho) {
  const QString nome = nomeDe(caminho);
  const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
  return ponto < 0 ? QString() : nome.mid(ponto);
}

}  // namespace

TCasasDecimais::TCasasDecimais(QObject* AOwner) : QObject(AOwner) {}
void TCasasDecimais::setqCom(int v) { FqCom = std::clamp(v, 0, 4); }
void TCasasDecimais::setvUnCom(int v) { FvUnCom = std::clamp(v, 0, 10); }
void TCasasDecimais::setAliquota(int v) { FAliquota = std::clamp(v, 0, 4); }

TExpandeLogoMarcaConfig::TExpandeLogoMarcaConfig(QObject* AOwner) : QObject(AOwner) {}

QString MascaraCasasDecimais(int casas) {
  return casas > 0 ? QStringLiteral(",0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("0");
}

QString TVUVeDFeReport::SistemaPadrao() { return QStringLiteral("Kestrova - Automação para Restaurantes e Comércio"); }

TVUVeDFeReport::TVUVeDFeReport(QObject* AOwner)
    : QObject(AOwner),
      Sistema(LerGeralTexto(QString::fromLatin1(CHAVE_SISTEMA_IMPRESSAO), SistemaPadrao())),
      FExpandeLogoMarcaConfig(new TExpandeLogoMarcaConfig(this)),
      FCasasDecimais(new TCasasDecimais(this)) {
  FExpandeLogoMarcaConfig->setObjectName(QStringLiteral("ExpandeLogoMarcaConfig"));
  FCasasDecimais->setObjectName(QStringLiteral("CasasDecimais"));
}

// The two sub-components are children of this object and go with it.
TVUVeDFeReport::~TVUVeDFeReport() = default;

void TVUVeDFeReport::setNumCopias(int v) {
  if (v >= 0) FNumCopias = v;
}

QString TVUVeDFeReport::PathPDF() const {
  QString pasta = FPathPDF.trimmed();
  if (pasta.isEmpty()) pasta = comSeparador(app::resolve(QStringLiteral("pdf")));
  if (UsaSeparadorPathPDF) pasta = comSeparador(CompletarPathPDF(pasta));
  return pasta;
}

void TVUVeDFeReport::setPathPDF(const QString& AValue) {
  if (AValue == FPathPDF) return;
  const QString valor = AValue.trimmed();
  QString pasta = valor;
  QString nome;
  if (!extensaoDe(valor).isEmpty()) {
    pasta = pastaDe(valor);
    nome = nomeDe(valor);
  }
  if (!pasta.isEmpty()) FPathPDF = comSeparador(pasta);
  if (!nome.isEmpty()) setNomeDocumento(nome);
}

void TVUVeDFeReport::setNomeDocumento(const QString& AValue) {
  if (AValue == FNomeDocumento) return;
  QString nome = AValue.trimmed();
  const QString pasta = pastaDe(nome);
  if (!pasta.isEmpty()) {
    FPathPDF = comSeparador(pasta);
    nome = nomeDe(nome);
  }
  if (nome.isEmpty()) return;
  if (extensaoDe(nome).isEmpty()) nome += QStringLiteral(".pdf");
  FNomeDocumento = nome;
}

QString TVUVeDFeReport::CompletarPathPDF(const QString& APathBase) const { return APathBase; }

QString TVUVeDFeReport::Formatar(double dValor, const QString& mascara, int casas) const {
  if (CasasDecimais()->Formato() == tdetMascara)
    return txt::FormatFloat(mascara.isEmpty() ? MascaraCasasDecimais(2) : mascara, dValor);
  return txt::FormatFloat(MascaraCasasDecimais(casas), dValor);
}

QString TVUVeDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) const {
  if (dValor - std::trunc(dValor) <= 0 && !dForcarDecimais) return txt::FloatToStr(dValor);
  return Formatar(dValor, CasasDecimais()->MaskqCom(), CasasDecimais()->qCom());
}

QString TVUVeDFeReport::FormatarValorUnitario(double dValor) const {
  return Formatar(dValor, CasasDecimais()->MaskvUnCom(), CasasDecimais()->vUnCom());
}

QString TVUVeDFeReport::FormatarAliquota(double dValor) const {
  return Formatar(dValor, CasasDecimais()->MaskAliquota(), CasasDecimais()->Aliquota());
}

QString TVUVeDFeReport::EnvolverTextoComTag(const QString& ATexto, const QString& AValor, const QString& ATag) {
  if (AValor.isEmpty()) return ATexto;
  QString fecha = ATag;
  fecha.replace(QLatin1Char('<'), QStringLiteral("</"));
  QString texto = ATexto;
  return texto.replace(AValor, ATag + AValor + fecha);
}

}  // namespace dfe
