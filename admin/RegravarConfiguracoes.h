#pragma once
// The silent re-save of every terminal setting (schema versions 5 to 8): the
// settings screen is built with its printer and silent-save modes, loads every
// value (FormShow) and writes them all back (btConfirmarClick) without being
// shown and without asking anything, so each key of the catalogue missing from
// configuracao.ini is created with its load value and every key is stored in
// the form its control gives it. Each file is written once.
//
// The screen's database work runs on the connection given (the main one when
// none). Needs the program's QApplication (the screen is made of widgets).
#include "platform/db/Connection.h"

void RegravarConfiguracoes(db::Connection& conexao);
void RegravarConfiguracoes();
