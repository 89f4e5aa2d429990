#pragma once
// This computer as a terminal of the shared database: its row in TERMINAL
// (name, address and program version as Utilidades.h gives them), the version
// check against the other terminals, the NFC-e series it uses, and the company
// data check of the start.
#include <QString>

// True when the version required is newer than the current one: each text is
// read as four whole numbers separated by dots and compared part by part from
// the left. Equal texts are not newer. `ok` (when given) is false, and the
// result false, when either text is not of that form.
bool VersaoDesatualizada(const QString& versaoAtual, const QString& versaoRequerida, bool* ok = nullptr);

// ----- TERMINAL
// "SERVIDOR" when this computer hosts the database server (config.ini
// [SISTEMA_TIPOPC] TIPOPC 0 or missing), otherwise "TERMINAL".
QString TipoTerminal();

// Records this computer in TERMINAL: a new row on its first start (address,
// version, date, STATUS 0, type), otherwise only its type is written again.
void RegistrarTerminal();

// Writes the running program's version into this computer's row.
void GravarVersaoTerminal();

// Warns "Este terminal precisa ser atualizado!" and starts the update in the
// background when another (non-mobile) terminal runs a newer version and the
// internet can be reached. Rows whose version does not compare are passed over.
void VerificaVersaoTerminais();

// The NFC-e series of this computer: with NFCE_CONFIG_TERMINAL on, the series of
// its TERMINAL row when above 0, otherwise the first company's; without it, the
// series of the session company. 0 when the value is not a number.
int SerieNFCeTerminal();

// The item records this terminal and the note is appended to its observation
// (a missing observation counts as empty).
void MarcarTerminalItem(int idVenda, int item, const QString& obs);

// VENDA.TERMINAL_ABERTURA of the sale (empty when there is none).
QString BuscarTerminalAbertura(int idVenda);

// Makes sure the company data are complete: with a blank corporate name, trade
// name, CNPJ/CPF, street or district "Dados da empresa estão incompletos." and
// the company data screen; without any company row the screen without a message.
// Then the main form's company query is reopened for Projeto.iEmp and
// Projeto.sEmp set from it.
void VerificaDadosEmpresa();
