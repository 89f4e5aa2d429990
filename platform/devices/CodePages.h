#pragma once
// Character sets of the POS printers: the text of a ticket is Unicode in the
// program and leaves for the printer in the code page the printer is set to.
#include <QByteArray>
#include <QString>

namespace dev {

// Code pages by their position in the printer settings (impressoras.ini PAGINADECODIGO).
enum TPosPaginaCodigo : int { pcNone = 0, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };

// The code page of a stored position; anything outside 0 to 6 is pcNone.
TPosPaginaCodigo PaginaCodigoPorIndice(int indice);
QString NomePaginaCodigo(TPosPaginaCodigo pagina);  // "pcNone", "pc437", ...

// Converts text to the bytes of the code page. A character the page does not
// hold is written as its letter without the accent when that letter is in the
// page (ã as a on page 437), otherwise as '?'. pcNone writes plain ASCII the
// same way: most printers start on page 437, whose upper half would print
// accented Windows text as other characters. Control characters are left as
// they are (the tag translator decides which ones reach the printer).
QByteArray CodificarTexto(const QString& texto, TPosPaginaCodigo pagina);

// The other way round (tests, logs).
QString DecodificarTexto(const QByteArray& bytes, TPosPaginaCodigo pagina);

}  // namespace dev
