#pragma once
// The session record of the program: current company, user, cash session and
// the switches set at start. One process-wide value, written on the GUI thread.
#include <QDateTime>
#include <QString>

struct TProjeto {
  int iEmp = 0;                 // current company (emp_001)
  QString sEmp;                 // company name
  QString sEmpFantasia;         // company trade name
  int iUsuario = 0;             // signed-in user (usu_001)
  QString sUsuario;             // user name
  int iUsuarioRetornado = 0;    // user who authorised the last guarded action
  int iIDCaixa = 0;             // current cash session (0: none)
  QDateTime dDataAberturaCaixa; // opening date and time of that session
};

extern TProjeto Projeto;
