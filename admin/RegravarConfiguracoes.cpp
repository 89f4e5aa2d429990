/*
 * Drives the settings screen's own load and confirm handlers from code, in that order.
 */
#include "admin/RegravarConfiguracoes.h"

#include <QApplication>
#include <stdexcept>

#include "admin/forms/TfrmConfiguracao.h"
#include "shell/SqlHelpers.h"

void RegravarConfiguracoes(db::Connection& conexao) {
  // The cast also yields null for a plain QCoreApplication, which cannot host widgets.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::runtime_error("A regravação das configurações precisa da aplicação gráfica (QApplication).");
  TfrmConfiguracao f(nullptr, -1, &conexao);
  f.FModoImpressora = true;
  f.FModoSalvarImp = true;
  f.FormShow();
  f.btConfirmarClick();
}

void RegravarConfiguracoes() { RegravarConfiguracoes(ConexaoPrincipal()); }
