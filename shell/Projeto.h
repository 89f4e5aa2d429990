#pragma once
// The session record of the program: current company, user, cash session and
// the switches set at start. One process-wide value, written on the GUI thread.
//
// Every text starts empty, every number at 0 and every switch false; the
// start-up of the main window, the login (app/Sessao.h) and the cash binding
// fill it.
#include <QDateTime>
#include <QString>

struct TProjeto {
  int iEmp = 0;                 // company of the session (emp_001); always 1, set by Logar
  int iUsuario = 0;             // signed-in user (usu_001)
  int iUsuarioRetornado = 0;    // user who authorised the last guarded action (VerificaPermissao)
  int iMaterial = 0;            // reserved
  int iIDCaixa = 0;             // current cash session (caixa.id_caixa); 0: none
  int dTEF_TIPO = 0;            // TEF kind (setting CBXGP / TEF_TIPO)
  QString sEmp;                 // corporate name of the company (emp_002)
  QString sEmpFantasia;         // trade name (emp_003)
  QString sUsuario;             // name of the signed-in user (usu_002); also the config.ini
                                // section of this user's cash session on this computer
  QString sUsuarioCaixa;        // name of the user who opened the current cash session
  QString sLoginUsuario;        // login of the signed-in user (usu_003)
  QString sInfoDevSistema1;     // system line of receipts and fiscal printouts
  QString sInfoDevSistema2;     // system and contact lines of receipts
  QString sSiteDevSistema;      // site line of the fiscal printouts (stays empty)
  QString sSoftwareHouse;       // product name
  QString sFoneCliente;         // reserved
  QString dTEF_REQ;             // TEF request folder (setting TEF_REQ)
  QString dTEF_REP;             // TEF answer folder (setting TEF_REP)
  QString dTEF_VIAS;            // TEF receipt copies (setting TEF_VIAS)
  bool bSalvaLayoutCons = false;
  bool bFiltroCreate = false;   // reserved
  bool bUsaEntregaParcialMat = false;
  bool bUsaControleEstoque = false;
  bool bDesAberAuto = false;    // EMPRESAS.DES_ABER_AUTO: no automatic drawer opening after a closing
  bool bQualidade = false;
  bool ModoFiscal = false;      // this computer's terminal name is "SERVIDOR"
  bool bEstornaFechamento = false;  // b_estornar_fechamento of the user who opened the
                                    // current cash session (shared cash mode)
  double dEstoque = 0.0;        // reserved
  double dReserva = 0.0;        // reserved
  QDateTime dCaixaDataAbertura; // opening date of the current cash session (caixa.data_abertura)
  QDateTime dCaixaHoraAbertura; // opening time of the current cash session (caixa.hora_abertura,
                                // on 30/12/1899 like every time of day)
  int ConfigTamanhoGrid = 0;    // cell size of the table-map grid (TAMANHO_GRID_MESAS)

  // Opening date and time of the current cash session in one value (set with
  // dCaixaDataAbertura and dCaixaHoraAbertura; invalid when no session is current).
  QDateTime dDataAberturaCaixa;
};

extern TProjeto Projeto;
