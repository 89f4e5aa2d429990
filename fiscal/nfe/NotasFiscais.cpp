#include "fiscal/nfe/NotasFiscais.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

#include "fiscal/dfe/DFeSSLXmlSignLibXml2.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NFeR.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace vvnNFe {

namespace {

// The decoded text without its declaration: the validator parses UTF-8, and a
// declaration naming another encoding would make it decode the bytes again.
QString semDeclaracao(const QString& texto) {
  static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
  QString t = texto;
  if (!t.isEmpty() && t.at(0) == QChar(0xFEFF)) t.remove(0, 1);
  return t.remove(decl);
}

}  // namespace

TNotaFiscal& TNotasFiscais::Items(int i) {
  if (i < 0 || i >= Count()) throw std::out_of_range("TNotasFiscais::Items");
  return *itens_[static_cast<size_t>(i)];
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe) {
  QFile f(CaminhoArquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EVUVeNFeException(QStringLiteral("Arquivo: %1 não encontrado.").arg(CaminhoArquivo));
  const QByteArray bytes = f.readAll();
  LoadFromString(bytes, AGerarNFe);
  itens_.back()->NomeArq = CaminhoArquivo;
  return true;
}

bool TNotasFiscais::LoadFromString(const QByteArray& AXMLString, bool /*AGerarNFe*/) {
  auto nota = std::make_unique<TNotaFiscal>();
  TNFeR leitor(nota->NFe);
  QByteArray bytes = AXMLString;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  leitor.Leitor.CarregarArquivo(buffer);
  const QString texto = leitor.Leitor.Arquivo;
  if (!texto.contains(QStringLiteral("<infNFe")))
    throw EVUVeNFeException(QStringLiteral("Arquivo informado não é uma NF-e."));
  leitor.LerXml();

  if (std::lround(nota->NFe.infNFe.Versao * 100) >= 400) {
    const bool proc = texto.contains(QStringLiteral("<nfeProc"));
    const QString pasta = owner_.Configuracoes().Arquivos().PathSchemas();
    const QString esquema =
        QDir(pasta).filePath(proc ? QStringLiteral("procNFe_v4.00.xsd") : QStringLiteral("nfe_v4.00.xsd"));
    if (!QFile::exists(esquema))
      throw EVUVeNFeException(QStringLiteral("Arquivo de schema não encontrado: %1").arg(esquema));
    dfe::TDFeSSLXmlSignLibXml2 validador(owner_.SSL());
    QString erro;
    if (!validador.Validar(semDeclaracao(texto), esquema, erro)) throw EVUVeNFeException(erro);
  }
  nota->XMLOriginal = AXMLString;
  itens_.push_back(std::move(nota));
  return true;
}

}  // namespace vvnNFe
