#pragma once
// What the printout tests share: the sample CF-e documents of
// tests/fiscal/sat/data and the comparison of a printout's text with its
// golden file (KV_GRAVAR_REFERENCIA=1 rewrites the file; read the difference
// before keeping it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "support/Referencia.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "support/FerramentasTeste.h"

namespace kvtest {

inline QString DadosSAT(const QString& arquivo) {
  return QDir(PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data"))).filePath(arquivo);
}

inline std::unique_ptr<vvnCFe::TCFe> CarregarCFe(const QString& arquivo) {
  auto cfe = std::make_unique<vvnCFe::TCFe>();
  if (!cfe->LoadFromFile(DadosSAT(arquivo))) throw std::runtime_error(arquivo.toStdString());
  return cfe;
}

// The cancellation of the sample sale normal_*_completo.xml.
inline std::unique_ptr<vvnCFe::TCFeCanc> CarregarCancelamento() {
  auto c = std::make_unique<vvnCFe::TCFeCanc>();
  if (!c->LoadFromFile(DadosSAT(QStringLiteral("cancelamento_completo_008.xml")))) throw std::runtime_error("canc");
  return c;
}

// The bytes of the symbol drawn by these modules (one pixel each), as the
// reader decodes it once they are scaled up on a white border.
inline QByteArray LerModulos(const QImage& modulos, int escala = 4) {
  const int altura = modulos.height() == 1 ? 40 : modulos.height() * escala;  // a bar code is one row
  const QImage grande = modulos.convertToFormat(QImage::Format_RGB32)
                            .scaled(modulos.width() * escala, altura, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QImage img(grande.width() + 80, grande.height() + 80, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int y = 0; y < grande.height(); ++y)
    for (int x = 0; x < grande.width(); ++x) img.setPixel(x + 40, y + 40, grande.pixel(x, y));
  QByteArray lido = DecodificarSimbolo(img);
  if (lido.endsWith('\n')) lido.chop(1);  // the reader ends each symbol with a line feed
  return lido;
}

// The text against `pasta`/`nome`.txt, line by line.
inline void ConferirOuro(const QString& texto, const QString& pasta, const QString& nome) {
  ConferirReferencia(texto, pasta, nome);
}

}  // namespace kvtest
