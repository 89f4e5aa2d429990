#pragma once
// The rules of the SQL console (TfrmExecutarScript): how a typed text is run,
// which texts need the day's release code, and the audit row of a run.
#include <QDate>
#include <QString>
#include <QStringList>

// True when the text runs as a query: its first six characters, as typed (a
// leading blank makes it a command), are "SELECT" in any letter case.
bool EhConsultaScript(const QString& texto);

// The statements of a command text, split at each ";" that stands outside a
// quoted text ('...', E'...'), a quoted name ("..."), a dollar-quoted body
// ($$...$$, $tag$...$tag$) and a comment (-- to the end of the line, /* */,
// nested). Each statement is trimmed; pieces that hold nothing but blanks and
// comments are left out.
QStringList DividirComandosSql(const QString& texto);

// True when the text asks for the release code: it holds DELETE, TRUNCATE or
// DROP in any letter case.
bool ExigeCodigoLiberacao(const QString& texto);

// The release code of a day: six digits from a keyed digest (HMAC-SHA256) of
// the date under this installation's key (platform/security/Segredos.h), so
// only who holds the installation's key can tell it, and yesterday's code says
// nothing of today's. kv_dbtool --release-code prints it for the support.
QString CodigoLiberacaoDia(const QDate& dia);

// The release-code guard: for a text that needs it, asks "Informe a senha para
// liberação deste comando!" (prompt "Senha!", typed text masked) and compares
// the answer with today's code (this computer's date); an empty or different
// answer shows "Senha inválida!". True when the text may run.
bool ConfirmarLiberacaoComando(const QString& texto);

// Maximum length of LOG_SCRIPT.SCRIPT; a longer text is logged cut to it.
constexpr int kTamanhoLogScript = 5000;

// The audit row of a run that succeeded: the text (at most kTamanhoLogScript
// characters), the kind (0 a query, 1 a command), now and the session's user.
void RegistrarLogScript(const QString& script, int tipo);
