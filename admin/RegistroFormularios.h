#pragma once
// Registers the forms of the settings and login subsystem that others open by
// class name (shell/forms/FormFactory.h): "TfrmMensagem" with the text to show
// as its first argument; "TfrmConfiguracao" with the inner page of "Módulos" to
// show (-1, the default: all); "TfrmConfiguracaoEmpresa" with the tab index
// (-1); "TfrmCadastroTerminal", "TfrmCadastrarMesa" and "TfrmExecutarScript"
// with nothing. It also sets the certificate-store provider's picker
// (dfe::SubstituirSeletorCertificado) to SelecionarCertificadoDaLoja.
#include <QString>

#include "fiscal/dfe/Certificados.h"

void RegistrarFormulariosAdmin();

// "Selecionar Certificado" over the list with the given title and prompt:
// the serial of the confirmed row, empty when cancelled.
QString SelecionarCertificadoDaLoja(const dfe::TListaCertificados& lista, const QString& titulo, const QString& prompt);
