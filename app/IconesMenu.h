#pragma once
// The pictures of the main window, drawn in code (the installation ships no
// image files): the icons of the top bar and the images of the quick access;
// and the window's lettering.
#include <QColor>
#include <QFont>
#include <QPixmap>

enum class IconeMenu {
  // top bar
  Atualizar,
  Backup,
  Configuracoes,
  Minimizar,
  Sair,
  Portal,
  // quick access
  VendaDireta,
  Mesa,
  Delivery,
  Pdv,
  Nfe,
  Nfce,
  Consulta,
  VabroMenu,
};

// The picture in the colour, `tamanho` pixels square, on a transparent background.
QPixmap DesenharIcone(IconeMenu icone, int tamanho, const QColor& cor);

// The main window's lettering: Tahoma of `pixels` pixels, bold or regular.
QFont FonteMenu(int pixels, bool negrito);
