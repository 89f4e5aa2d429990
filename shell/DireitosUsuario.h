#pragma once
// The boolean columns of USUARIOS: the role flags and the rights of a user.
//
// This is the one fixed list of those columns. Every routine that puts a right
// into SQL text (the rights checks, the identification dialog, the login
// loader, the user register) takes the column name through ColunaDireito(),
// which only hands out names of this list and raises for any other text, so
// nothing but a known boolean column can ever reach a SELECT list.
//
// A NULL value of any of these columns reads as false. True grants the action,
// except for the bloquear_... columns, where true means "blocked".
#include <QString>
#include <QStringList>
#include <span>
#include <stdexcept>

namespace direitos {

// Page of the user record form that holds the column's check box.
enum class Pagina { Mesa, Delivery, Balcao, PDV, Caixa, Pedidos, Menu, Relatorios, SemControle };

// Value a column gets when a row is appended with "Novo" in the user record form.
enum class PadraoNovo { Verdadeiro, Falso, Vazio };

struct DireitoUsuario {
  const char* coluna;   // column name in USUARIOS, as the program spells it
  const char* legenda;  // caption of its check box (UTF-8); nullptr without a check box
  const char* grupo;    // group box of the page (UTF-8); nullptr when the page has none
  Pagina pagina;
  bool novoUsuario;     // default of a user created from the user list (code 0)
  PadraoNovo novo;      // default of a row appended with "Novo"
  bool papel;           // role flag (employee, waiter, seller, courier, guide)
  bool visivel;         // the check box is shown (b_acesso_abertura_caixa is not)

  QString Coluna() const { return QString::fromLatin1(coluna); }
  QString Legenda() const { return legenda ? QString::fromUtf8(legenda) : QString(); }
  bool bloqueio() const;  // a bloquear_... column: true means blocked
};

// A name that is not a column of the list.
class DireitoDesconhecido : public std::invalid_argument {
 public:
  explicit DireitoDesconhecido(const QString& nome);
  const QString& nome() const { return nome_; }

 private:
  QString nome_;
};

// Every column, page by page in the order of the user record form, then the
// columns without a check box.
std::span<const DireitoUsuario> DireitosUsuario();

// The column of this name (letter case ignored), or nullptr.
const DireitoUsuario* BuscarDireito(const QString& nome);

// True when the name (letter case ignored) is a column of the list.
bool EhDireitoUsuario(const QString& nome);

// The column name to put into SQL text, in the list's spelling. Raises
// DireitoDesconhecido for any name that is not exactly (letter case aside) a
// column of the list: blanks, quotes, other columns, expressions.
QString ColunaDireito(const QString& nome);

// Several names at once, each through ColunaDireito (for a SELECT list).
QStringList ColunasDireito(const QStringList& nomes);

}  // namespace direitos
