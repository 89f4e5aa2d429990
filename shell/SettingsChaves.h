#pragma once
// The catalogue of this terminal's settings: every key of configuracao.ini
// that the settings screen edits, that the one-time copy of the older XML store
// writes or that a one-key getter of shell/Settings.h reads.
//
// Each entry gives the key, the kind it is stored as, the control that edits it
// and where (page, group, caption, items, range), the value the screen shows
// when the key is missing (and so writes at the next confirm), the named key
// that stores the same control, whether the copy of the older store writes it
// (and with which default), and whether it holds a secret. The settings screen
// builds its controls from it and loads and saves by it, the migration takes
// its key lists and defaults from it, and the getters read their keys through
// it, so the three cannot drift apart.
//
// Keys are matched without regard to letter case, as the ini files match them.
#include <QString>
#include <QStringList>
#include <QVector>

namespace cfg {

// How the value is stored: "1"/"0", a whole number, a number, a text.
enum class Tipo { Logico, Inteiro, Decimal, Texto };

// The control that edits the key on the settings screen.
enum class Controle {
  Nenhum,        // no control: the key is kept by the store only
  Caixa,         // check box
  Chave,         // toggle switch
  Edit,          // text edit
  EditArquivo,   // file-name edit
  EditPasta,     // folder edit
  ComboTexto,    // combo box stored by its text (any text may be typed)
  ComboLista,    // drop-down list stored by its text (a text that is no item selects none)
  ComboIndice,   // combo box stored by its item index
  SimNao,        // "Sim" / "Não" list stored as a boolean ("Sim" = true)
  Opcoes,        // radio group stored by its item index
  Spin,          // spin edit within [minimo, maximo]
  Numero,        // validating number edit
  EditRotulado,  // labelled edit: a class the generic load and save pass over
};

// How the screen reaches the key.
enum class Origem {
  Generica,  // a control of the generic load and save (Tag 1): the key is its name in upper case
  Nomeada,   // a named key of a control of its own, read by the show and written by the confirm
  Gemea,     // a named key that stores the control of another key (`gemea`)
  Loja,      // no control: read by other screens or written by the migration
};

struct ChaveConfiguracao {
  QString chave;  // as written (upper case)
  Tipo tipo = Tipo::Logico;
  Controle controle = Controle::Nenhum;
  Origem origem = Origem::Loja;
  QString secao = QStringLiteral("GERAL");
  QString pagina;        // "Módulos/Mesa"; empty for Loja
  QString grupo;         // group caption inside the page; empty: the page itself
  QString legenda;       // caption of the control
  QString nomeControle;  // object name of the control (the key, unless told otherwise)
  QStringList itens;     // combo and radio items, in order
  int minimo = 0;        // spin edits
  int maximo = 0;
  // The value shown when the key is missing, as stored: the zero value of the
  // kind, a spin edit's minimum above 0, or what the show puts in an empty field.
  QString padrao;
  // Generica: the named key that repeats it; Gemea: the key whose control it stores.
  QString gemea;
  bool somenteGravada = false;  // Gemea: written by the confirm, never read by the show
  bool visivel = true;          // false: its page, group or the control itself is never shown
  bool segredo = false;         // stored through the secret module (platform/security/Segredos.h)
  bool digitos = false;         // edit that takes digits only
  int tamanhoMaximo = 0;        // edit cut to this many characters when left (0: no limit)
  bool migrada = false;         // written by the copy of the older XML store
  QString padraoMigracao;       // the copy's default when the older store lacks the key
  // The kind the copy reads and writes: the older program's, which is `tipo`
  // but for a key the older screen kept as a text that this one edits as a number.
  Tipo tipoMigracao = Tipo::Logico;
};

// Every entry, pages in screen order, then the keys of the store only.
const QVector<ChaveConfiguracao>& Catalogo();

// The entry of a key (letter case ignored); null when the catalogue has none.
const ChaveConfiguracao* Procurar(const QString& chave);

// The entry of a key that a routine reads as `tipo`. Raises std::logic_error
// when the catalogue lacks the key or stores it as another kind: a reader and
// the screen must agree on every key.
const ChaveConfiguracao& Chave(const QString& chave, Tipo tipo);

// The zero value of a kind as stored ("0" or empty).
QString ValorZero(Tipo tipo);

}  // namespace cfg
