#include "app/IconesMenu.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every picture is drawn on a 100 x 100 grid and scaled to the size asked for.
void globo(QPainter& p) {
  p.drawEllipse(QRectF(14, 14, 72, 72));
  p.drawEllipse(QRectF(34, 14, 32, 72));
  p.drawLine(QPointF(14, 50), QPointF(86, 50));
  p.drawLine(QPointF(50, 14), QPointF(50, 86));
}

void linhasTexto(QPainter& p, qreal x1, qreal x2, qreal y, int n, qreal passo) {
  for (int i = 0; i < n; ++i) p.drawLine(QPointF(x1, y + i * passo), QPointF(x2, y + i * passo));
}

void desenhar(QPainter& p, IconeMenu icone, const QColor& cor) {
  QPen traco(cor, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(traco);
  p.setBrush(Qt::NoBrush);
  switch (icone) {
    case IconeMenu::Atualizar: {
      p.drawArc(QRectF(18, 18, 64, 64), 60 * 16, 280 * 16);
      QPainterPath seta;
      seta.moveTo(70, 8);
      seta.lineTo(72, 30);
      seta.lineTo(50, 30);
      p.drawPath(seta);
      break;
    }
    case IconeMenu::Backup: {
      p.drawEllipse(QRectF(20, 12, 60, 20));
      p.drawLine(QPointF(20, 22), QPointF(20, 78));
      p.drawLine(QPointF(80, 22), QPointF(80, 78));
      p.drawArc(QRectF(20, 40, 60, 20), 180 * 16, 180 * 16);
      p.drawArc(QRectF(20, 68, 60, 20), 180 * 16, 180 * 16);
      break;
    }
    case IconeMenu::Configuracoes: {
      for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(i * 45.0);
        p.drawLine(QPointF(50 + 26 * qCos(a), 50 + 26 * qSin(a)), QPointF(50 + 40 * qCos(a), 50 + 40 * qSin(a)));
      }
      p.drawEllipse(QRectF(24, 24, 52, 52));
      p.drawEllipse(QRectF(40, 40, 20, 20));
      break;
    }
    case IconeMenu::Minimizar:
      p.drawLine(QPointF(22, 72), QPointF(78, 72));
      break;
    case IconeMenu::Sair:
      p.drawArc(QRectF(18, 22, 64, 64), 120 * 16, 300 * 16);
      p.drawLine(QPointF(50, 12), QPointF(50, 52));
      break;
    case IconeMenu::Portal:
    case IconeMenu::VabroMenu:
      globo(p);
      break;
    case IconeMenu::VendaDireta: {
      QPainterPath cesto;
      cesto.moveTo(8, 18);
      cesto.lineTo(22, 18);
      cesto.lineTo(32, 66);
      cesto.lineTo(80, 66);
      cesto.lineTo(90, 32);
      cesto.lineTo(26, 32);
      p.drawPath(cesto);
      p.setBrush(cor);
      p.drawEllipse(QRectF(32, 76, 12, 12));
      p.drawEllipse(QRectF(68, 76, 12, 12));
      break;
    }
    case IconeMenu::Mesa:
      p.drawLine(QPointF(10, 36), QPointF(90, 36));
      p.drawLine(QPointF(22, 36), QPointF(22, 86));
      p.drawLine(QPointF(78, 36), QPointF(78, 86));
      p.drawLine(QPointF(22, 58), QPointF(78, 58));
      p.drawLine(QPointF(38, 14), QPointF(38, 36));
      p.drawLine(QPointF(62, 20), QPointF(62, 36));
      break;
    case IconeMenu::Delivery: {
      p.drawRect(QRectF(14, 30, 50, 40));
      p.drawLine(QPointF(64, 42), QPointF(80, 42));
      p.drawLine(QPointF(80, 42), QPointF(90, 56));
      p.drawLine(QPointF(90, 56), QPointF(90, 70));
      p.drawLine(QPointF(64, 70), QPointF(90, 70));
      p.setBrush(cor);
      p.drawEllipse(QRectF(22, 70, 14, 14));
      p.drawEllipse(QRectF(70, 70, 14, 14));
      break;
    }
    case IconeMenu::Pdv:
      p.drawRoundedRect(QRectF(12, 14, 76, 52), 6, 6);
      p.drawLine(QPointF(50, 66), QPointF(50, 82));
      p.drawLine(QPointF(30, 86), QPointF(70, 86));
      break;
    case IconeMenu::Nfe: {
      QPainterPath folha;
      folha.moveTo(22, 8);
      folha.lineTo(62, 8);
      folha.lineTo(80, 26);
      folha.lineTo(80, 92);
      folha.lineTo(22, 92);
      folha.closeSubpath();
      p.drawPath(folha);
      p.drawLine(QPointF(62, 8), QPointF(62, 26));
      p.drawLine(QPointF(62, 26), QPointF(80, 26));
      linhasTexto(p, 34, 68, 44, 4, 13);
      break;
    }
    case IconeMenu::Nfce: {
      QPainterPath cupom;
      cupom.moveTo(24, 8);
      cupom.lineTo(76, 8);
      cupom.lineTo(76, 90);
      for (int i = 0; i < 4; ++i) {
        cupom.lineTo(76 - 6.5 - 13 * i, 82);
        cupom.lineTo(76 - 13 * (i + 1), 90);
      }
      cupom.closeSubpath();
      p.drawPath(cupom);
      linhasTexto(p, 36, 64, 26, 4, 13);
      break;
    }
    case IconeMenu::Consulta:
      p.drawEllipse(QRectF(14, 14, 50, 50));
      p.setPen(QPen(cor, 11, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(58, 58), QPointF(86, 86));
      break;
  }
}

}  // namespace

QPixmap DesenharIcone(IconeMenu icone, int tamanho, const QColor& cor) {
  QPixmap imagem(tamanho, tamanho);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(tamanho / 100.0, tamanho / 100.0);
  desenhar(p, icone, cor);
  return imagem;
}

QFont FonteMenu(int pixels, bool negrito) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(pixels);
  f.setBold(negrito);
  return f;
}
