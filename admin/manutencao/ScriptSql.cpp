/*
 * Decides how a text typed into the SQL console is treated before and after it runs.
 * DividirComandosSql cuts a text into statements with a character-by-character state machine, so
 * that semicolons inside quotes, dollar bodies and comments do not split it.
 * ConfirmarLiberacaoComando lets harmless-looking texts through and otherwise compares the typed
 * answer with the code computed for the current day. RegistrarLogScript writes the audit row. The
 * functions keep no state between calls.
 */
#include "admin/manutencao/ScriptSql.h"

#include "platform/app/Clock.h"
#include "platform/security/Segredos.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

bool letraDeNome(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The dollar-quote tag that opens at `i` ("$$", "$corpo$"), empty when none does.
QString marcaCifrao(const QString& s, qsizetype i) {
  if (i > 0 && letraDeNome(s[i - 1])) return QString();  // "a$1" is a name, not a tag
  // For "$corpo$" the scan stops at the second "$" and returns seven characters; for "$$" it stops
  // at once and returns two. Another character before the closing "$" means there is no tag.
  qsizetype j = i + 1;
  if (j < s.size() && (s[j].isDigit())) return QString();  // "$1" is a parameter
  while (j < s.size() && letraDeNome(s[j])) ++j;
  if (j < s.size() && s[j] == QLatin1Char('$')) return s.mid(i, j - i + 1);
  return QString();
}

}  // namespace

bool EhConsultaScript(const QString& texto) { return texto.left(6).toUpper() == QLatin1String("SELECT"); }

QStringList DividirComandosSql(const QString& texto) {
  enum class Estado { Codigo, Texto, TextoEscapado, Nome, Cifrao, Linha, Bloco };
  QStringList comandos;
  QString atual;
  // Set by the first character that is neither blank nor part of a comment; fechar drops a piece
  // where it stayed false.
  bool temCodigo = false;
  Estado estado = Estado::Codigo;
  QString marca;
  int profundidade = 0;
  const qsizetype n = texto.size();
  // Takes the character at i and the one after it.
  auto dois = [&](qsizetype& i) {
    // The caller must have checked that a next character exists. The extra step on i adds to the
    // loop's own, so the pair is not examined again.
    atual += texto[i];
    atual += texto[i + 1];
    ++i;
  };
  auto fechar = [&] {
    if (temCodigo) comandos << atual.trimmed();
    atual.clear();
    temCodigo = false;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = texto[i];
    // At the end of the text this is a null character, which matches none of the delimiters tested
    // below.
    const QChar prox = i + 1 < n ? texto[i + 1] : QChar();
    switch (estado) {
      case Estado::Codigo:
        if (c == QLatin1Char(';')) {
          fechar();
          // Skipping the append at the bottom keeps the semicolon out of the statement.
          continue;
        }
        if (c == QLatin1Char('-') && prox == QLatin1Char('-')) {
          estado = Estado::Linha;
        } else if (c == QLatin1Char('/') && prox == QLatin1Char('*')) {
          estado = Estado::Bloco;
          profundidade = 1;
          dois(i);
          continue;
        } else if (c == QLatin1Char('\'')) {
          // The E must stand alone: in "E'a\'b'" it starts an escaped text, while in "LIKE'a'" the
          // K before it makes this an ordinary one.
          const bool escapado = !atual.isEmpty() && atual.back().toUpper() == QLatin1Char('E') &&
                                (atual.size() < 2 || !letraDeNome(atual[atual.size() - 2]));
          estado = escapado ? Estado::TextoEscapado : Estado::Texto;
          temCodigo = true;
        } else if (c == QLatin1Char('"')) {
          estado = Estado::Nome;
          temCodigo = true;
        } else if (c == QLatin1Char('$') && !(marca = marcaCifrao(texto, i)).isEmpty()) {
          estado = Estado::Cifrao;
          temCodigo = true;
          atual += marca;
          // One less than the tag's length, since the loop adds the last step.
          i += marca.size() - 1;
          continue;
        } else if (!c.isSpace()) {
          temCodigo = true;
        }
        break;
      case Estado::TextoEscapado:
        if (c == QLatin1Char('\\') && i + 1 < n) {  // a backslash takes the next character
          dois(i);
          continue;
        }
        [[fallthrough]];
      case Estado::Texto:
      case Estado::Nome: {
        const QChar fim = estado == Estado::Nome ? QLatin1Char('"') : QLatin1Char('\'');
        if (c == fim) {
          // In 'it''s' the pair is taken whole and the state stays inside the text.
          if (prox == fim) {  // a doubled quote stays inside
            dois(i);
            continue;
          } else {
            estado = Estado::Codigo;
          }
        }
        break;
      }
      case Estado::Cifrao:
        // Just the tag that opened the body closes it, so "$$" inside "$corpo$ ... $corpo$" is
        // content.
        if (c == QLatin1Char('$') && QStringView(texto).mid(i).startsWith(marca)) {
          atual += marca;
          i += marca.size() - 1;
          estado = Estado::Codigo;
          continue;
        }
        break;
      case Estado::Linha:
        if (c == QLatin1Char('\n')) estado = Estado::Codigo;
        break;
      case Estado::Bloco:
        if (c == QLatin1Char('/') && prox == QLatin1Char('*')) {
          ++profundidade;
          dois(i);
          continue;
        }
        if (c == QLatin1Char('*') && prox == QLatin1Char('/')) {
          dois(i);
          if (--profundidade == 0) estado = Estado::Codigo;
          continue;
        }
        break;
    }
    atual += c;
  }
  // The last statement needs no semicolon; an unclosed quote or comment simply runs to the end of
  // the text.
  fechar();
  return comandos;
}

bool ExigeCodigoLiberacao(const QString& texto) {
  const QString t = texto.toUpper();
  // The words are matched anywhere, also inside names, quoted texts and comments: a column
  // "deleted_at" asks for the code too.
  return t.contains(QLatin1String("DELETE")) || t.contains(QLatin1String("TRUNCATE")) || t.contains(QLatin1String("DROP"));
}

QString CodigoLiberacaoDia(const QDate& dia) {
  const QByteArray resumo =
      seg::ResumoInstalacao("liberacao-script", dia.toString(QStringLiteral("dd/MM/yyyy")).toLatin1());
  const auto* b = reinterpret_cast<const unsigned char*>(resumo.constData());
  // The four bytes at the place the digest's last nibble names (as one-time codes do).
  const int k = b[resumo.size() - 1] & 0x0f;
  // The offset is 0 to 15, so the last byte read is at most number 18 of the digest. Masking the
  // top bit keeps the value within 31 bits. A value of 1234005678 leaves 5678 and is padded to
  // "005678".
  const quint32 valor = (quint32(b[k] & 0x7f) << 24) | (quint32(b[k + 1]) << 16) | (quint32(b[k + 2]) << 8) | b[k + 3];
  return QStringLiteral("%1").arg(valor % 1000000u, 6, 10, QLatin1Char('0'));
}

bool ConfirmarLiberacaoComando(const QString& texto) {
  if (!ExigeCodigoLiberacao(texto)) return true;
  QString senha;
  const bool respondeu =
      ui::InputQuery(QStringLiteral("Senha!"), QStringLiteral("Informe a senha para liberação deste comando!"), senha, true);
  // The date is read after the prompt closes, so the day of the answer counts. Cancelling ends in
  // the same warning as a wrong code.
  if (respondeu && !senha.trimmed().isEmpty() && senha.trimmed() == CodigoLiberacaoDia(app::agora().date())) return true;
  ui::Aviso(QStringLiteral("Senha inválida!"));
  return false;
}

void RegistrarLogScript(const QString& script, int tipo) {
  ExecutarSQLParametros(
      QStringLiteral("INSERT INTO log_script(SCRIPT, TIPO, data, usuario) values(:SCP, :TIP, :DAT, :USU)"),
      QVariantList{script.left(kTamanhoLogScript), tipo, app::agora(), Projeto.iUsuario});
}
