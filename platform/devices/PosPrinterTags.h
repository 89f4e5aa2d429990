#pragma once
// The printer tag language and its translation into printer commands.
//
// A ticket is plain text with tags: "</x>" alone is a command ("</corte>",
// "</linha_simples>", "</ce>" ...), "<x>" ... "</x>" switches an attribute on
// and off ("<n>bold</n>") or carries data ("<qrcode>text</qrcode>"). Tag names
// are matched without regard to case; a text between "<" and ">" that is not a
// tag of the language is printed as it stands. The full table, with the bytes
// each model receives, is docs/printer-tags.md.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/devices/CodePages.h"

namespace dev {

// Models by their position in the component's model list (the drawer setting
// CBMODELOIMPGAVETA stores this position; impressoras.ini MODELO uses 0 to 3).
enum TPosPrinterModelo : int {
  ppTexto = 0,
  ppEscPosEpson,
  ppEscBematech,
  ppEscDaruma,
  ppEscVox,
  ppEscDiebold,
  ppEscEpsonP2,
  ppCustomPos,
  ppEscPosStar,
  ppEscZJiang,
  ppEscGPrinter,
  ppEscDatecs,
  ppEscSunmi,
  ppExterno,
};
// The model of a stored position; anything outside the list is ppTexto.
TPosPrinterModelo ModeloPorIndice(int indice);
QString NomeModelo(TPosPrinterModelo modelo);  // "ppTexto", "ppEscPosEpson", ...

enum TPosTipoCorte : int { ctTotal = 0, ctParcial };

struct TConfigBarras {
  bool MostrarCodigo = false;  // the digits under the bar code (HRI)
  int LarguraLinha = 0;        // module width 1 to 6; 0 leaves the printer's own
  int Altura = 0;              // height in dots 1 to 255; 0 leaves the printer's own
};

struct TConfigQRCode {
  int Tipo = 2;           // QR model 1 or 2 (0: model 2)
  int LarguraModulo = 4;  // module size in dots, 1 to 16 (0: 4)
  int ErrorLevel = 0;     // 0 L, 1 M, 2 Q, 3 H
};

struct TConfigLogo {
  int KeyCode1 = 32;  // key codes of the logo stored in the printer
  int KeyCode2 = 32;
  int FatorX = 1;  // scale factors 1 to 4
  int FatorY = 1;
  bool IgnorarLogo = false;  // "</logo>" prints nothing
};

// How tags are handled.
enum class TModoTags {
  Traduzir,  // into printer commands (ESC/POS models)
  Remover,   // dropped; rules become lines of '-' / '=', cuts become blank lines,
             // QR and bar codes print their data as text (the text model)
  Literal,   // printed as they stand (IgnorarTags)
};

struct TOpcoesTraducao {
  TPosPrinterModelo modelo = ppTexto;
  TPosPaginaCodigo pagina = pcNone;
  bool codificarPagina = true;  // off: Windows-1252 bytes, whatever the page
  int colunas = 48;             // normal font
  int linhasEntreCupons = 5;
  bool cortaPapel = true;
  TPosTipoCorte tipoCorte = ctTotal;
  int espacoEntreLinhas = 0;
  TConfigBarras barras;
  TConfigQRCode qrcode;
  TConfigLogo logo;
};

// True for the models that speak ESC/POS (every model but ppTexto).
bool ModeloEscPos(TPosPrinterModelo modelo);

// Columns of the fonts for a normal-font width.
int ColunasExpandida(int colunasNormal);
int ColunasCondensada(int colunasNormal);

// The bytes that start a job: reset, code page, line spacing (empty for ppTexto).
QByteArray ComandoInicializacao(const TOpcoesTraducao& opcoes);
// The text as the printer receives it (without the start of the job).
QByteArray TraduzirTagsPos(const QString& texto, const TOpcoesTraducao& opcoes, TModoTags modo);
// Single commands outside a text.
QByteArray ComandoGaveta(TPosPrinterModelo modelo, int gaveta, int tempoON, int tempoOFF);
QByteArray ComandoCorte(TPosPrinterModelo modelo, bool parcial);

// ----- data texts inside a layout
//
// A layout's own tags are commands; a text that comes from data (a customer's
// name, a note, an address, a product name, a field of an online order) must
// never become one: "Ana</abre_gaveta></corte>" would open the drawer and cut
// the paper. The language has no escape of its own, but a '<' that does not
// open a tag prints as it stands, and control characters are dropped from what
// is printed. So a data text joins a layout through EscaparTagsPos: every '<'
// of it that could open a tag (one followed by '/', an ASCII letter, digit or
// '_', or by the end of the text, where the layout goes on) is followed by
// SEPARADOR_TAG_POS, which keeps it from opening one and is printed nowhere. The
// data prints exactly as written, in every model and mode, whatever layout
// text comes after it; a text without such a '<' is returned unchanged.
constexpr char16_t SEPARADOR_TAG_POS = 0x001F;  // unit separator
QString EscaparTagsPos(const QString& dado);

// Opening tags of the language the model cannot print.
QStringList TagsNaoSuportadasModelo(TPosPrinterModelo modelo);
// Every tag with its help text.
QStringList ListaTagsPos();

}  // namespace dev
