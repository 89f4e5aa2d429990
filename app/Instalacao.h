#pragma once
// What Kestrova installs into the shared services when its main window is
// created: the services below reach the parts above them only through what is
// installed here.
//   - the sign-in, the cash binding and the cash selection (InstalarSessao);
//   - the identification dialog of the rights checks (TfrmConfirmacaoSenha);
//   - the services of the cancellations: the table service (TMesaExecute), the
//     item-cancel dialog (TfrmCancelarItem), the cancellation tickets and the
//     web store;
//   - the registration of every subsystem's forms in the form factory;
//   - the NF-e event-code converter of the fiscal lane, and the NFC-e
//     generator of the closing for the sale list's past-sale receipts, and
//     the SAT / MF-e return-code texts of the closings;
//   - the main window's menus in the start's hooks (OcultarMenuItens,
//     CarregarDadosUsuario, ConfigurarAtalhosPrincipais), the web front end's
//     address file, the company data screen by class name, the backup and
//     the updater, and the guide sales report of the table map;
//   - the main window's timers and background work (TimersMenu.h), with the
//     start's timer, status and lamp hooks and the table map's print cycle.
class QWidget;

// `janela` is the main window, the owner of the dialogs (null in tests).
void InstalarKestrova(QWidget* janela);
