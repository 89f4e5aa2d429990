#pragma once
// What the desktop opens for the program: a folder in the file manager, a web
// page in the default browser, a file in the program of its type.
//
// The program asks the desktop (QDesktopServices) to show the folder of a
// file it has just written; tests put an opener of their own in its place and
// see what would have been opened.
#include <QString>
#include <functional>

namespace app {

// Opens the folder that holds `arquivo` in the desktop's file manager. False
// when the desktop refused.
bool AbrirPastaDoArquivo(const QString& arquivo);

// Replaces what opens a folder (it gets the folder's absolute path); empty
// brings the desktop's back. Returns the previous one.
using AbridorPasta = std::function<bool(const QString& pasta)>;
AbridorPasta DefinirAbridorPasta(AbridorPasta abridor);

// Opens a web address (http or https only) in the desktop's default browser.
// False when the address is of another scheme or the desktop refused.
bool AbrirEnderecoWeb(const QString& endereco);
// Replaces what opens a web address; empty brings the desktop's back.
using AbridorEndereco = std::function<bool(const QString& endereco)>;
AbridorEndereco DefinirAbridorEndereco(AbridorEndereco abridor);

// Opens a file the program has just written (a spreadsheet, a PDF) in the
// desktop's program for its type. False when the file does not exist or the
// desktop refused.
bool AbrirArquivo(const QString& arquivo);
// Replaces what opens a file (it gets the file's absolute path); empty brings
// the desktop's back. Returns the previous one.
using AbridorArquivo = std::function<bool(const QString& arquivo)>;
AbridorArquivo DefinirAbridorArquivo(AbridorArquivo abridor);

}  // namespace app
