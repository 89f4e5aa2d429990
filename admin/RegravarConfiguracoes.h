#pragma once
// Re-saves every terminal setting without asking (schema versions 5 to 8), so
// that each key of configuracao.ini [GERAL] is stored in the form its writer
// gives it.
//
// The settings screen does this job by loading every control and confirming
// without being shown; until it exists here, every key present in [GERAL] is
// read back through the settings store and written through the writer of its
// kind, taken from the key's control prefix. The settings screen completes it
// (its controls know each key's kind, range and default).
void RegravarConfiguracoes();
