/*
 * Keeps this computer's row in the TERMINAL table, found by terminal name, and uses it to compare
 * program versions and to choose the NFC-e series. Registration creates the row, and the later
 * updates of it rely on it being there. The version check reads the other terminals' rows and
 * starts an update when one of them runs a newer program. Sale items are stamped with the same
 * terminal name, and the company check makes sure company data is filled in before the menu's
 * company query is reopened.
 */
#include "shell/Terminal.h"

#include <QStringList>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// Accepts exactly four numeric parts: "1.2.3" and "1.2.x.4" both fail. After a failure `partes`
// may hold only the first parts, so it must not be used.
bool lerVersao(const QString& texto, QList<qulonglong>& partes) {
  const QStringList t = texto.trimmed().split(QLatin1Char('.'));
  if (t.size() != 4) return false;
  partes.clear();
  for (const QString& p : t) {
    bool ok = false;
    const qulonglong n = p.trimmed().toULongLong(&ok);
    if (!ok) return false;
    partes << n;
  }
  return true;
}

}  // namespace

bool VersaoDesatualizada(const QString& versaoAtual, const QString& versaoRequerida, bool* ok) {
  if (ok) *ok = true;
  // Equal texts return before any parsing, so two identical unreadable versions still report ok as
  // true.
  if (versaoAtual == versaoRequerida) return false;
  QList<qulonglong> atual, requerida;
  if (!lerVersao(versaoAtual, atual) || !lerVersao(versaoRequerida, requerida)) {
    if (ok) *ok = false;
    return false;
  }
  for (int i = 0; i < 4; ++i)
    if (atual[i] != requerida[i]) return atual[i] < requerida[i];
  return false;
}

// ---------------------------------------------------------------- TERMINAL

QString TipoTerminal() { return LerTerminalServidor() ? QStringLiteral("SERVIDOR") : QStringLiteral("TERMINAL"); }

void RegistrarTerminal() {
  const QString nome = NomeTerminal();
  auto q = NovaQuery();
  q->SQL.setText(QStringLiteral("SELECT * FROM TERMINAL WHERE NOME = :NOM"));
  q->ParamByName(QStringLiteral("NOM")).setAsString(nome);
  q->Open();
  if (!q->IsEmpty()) {
    // For a known terminal only TIPO is refreshed; the stored version is left to
    // GravarVersaoTerminal.
    ExecutarSQLParametros(QStringLiteral("UPDATE TERMINAL SET TIPO = :TIPO WHERE NOME = :NOM"),
                          QVariantList{TipoTerminal(), nome});
    return;
  }
  ExecutarSQLParametros(QStringLiteral("INSERT INTO TERMINAL (NOME, IP, VERSAO, DATA, STATUS, TIPO) "
                                       "VALUES (:NOM, :IP, :VRS, :DAT, 0, :TIPO)"),
                        QVariantList{nome, EnderecoIPLocal(), VersaoProgramaAtual(), app::agora(),
                                     TipoTerminal()});
}

// Changes nothing when the terminal has no row yet, so RegistrarTerminal has to come first.
void GravarVersaoTerminal() {
  ExecutarSQLParametros(QStringLiteral("UPDATE TERMINAL SET VERSAO = :VRS WHERE NOME = :NOM"),
                        QVariantList{VersaoProgramaAtual(), NomeTerminal()});
}

void VerificaVersaoTerminais() {
  const QString propria = VersaoProgramaAtual();
  auto q = NovaQuery();
  // Rows of the desktop terminals carry no mobile flag (NULL): they count as
  // terminals, not as mobile devices.
  q->SQL.setText(QStringLiteral("select * from terminal where nome <> :NOM and coalesce(flag_mobile, false) = false"));
  q->ParamByName(QStringLiteral("NOM")).setAsString(NomeTerminal());
  q->Open();
  bool maisNova = false;
  // One newer terminal is enough, so the loop ends at the first. A version that cannot be read
  // clears `ok` and its row is passed over.
  for (q->First(); !q->Eof() && !maisNova; q->Next()) {
    bool ok = false;
    maisNova = VersaoDesatualizada(propria, q->FieldByName(QStringLiteral("VERSAO")).AsString().trimmed(), &ok) && ok;
  }
  if (!maisNova) return;
  GanchosMenu& g = frmmenu().ganchos();
  // Asked only once a newer version was found. Without internet the user gets no warning, since
  // the update could not follow.
  if (!g.InternetDisponivel()) return;
  ui::Aviso(QStringLiteral("Este terminal precisa ser atualizado!"));
  g.AtualizarVersao(true);
}

int SerieNFCeTerminal() {
  // Empty or non-numeric text becomes 0.
  auto numero = [](const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
  };
  QString texto;
  if (LerNfceConfigTerminal()) {
    auto q = NovaQuery();
    q->SQL.setText(QStringLiteral("SELECT * FROM TERMINAL WHERE NOME = :NOM"));
    q->ParamByName(QStringLiteral("NOM")).setAsString(NomeTerminal());
    q->Open();
    if (!q->IsEmpty()) {
      const int serie = q->FieldByName(QStringLiteral("SERIE_NFCE")).AsInteger();
      // The terminal's own series counts only above 0; otherwise the series of the company with
      // the lowest EMP_001 is used.
      if (serie > 0) return serie;
    }
    BuscarTexto(texto, QStringLiteral("SELECT serie_nfce FROM EMPRESAS ORDER BY EMP_001 LIMIT 1"));
    return numero(texto);
  }
  BuscarTexto(texto, QStringLiteral("SELECT SERIE_NFCE FROM EMPRESAS WHERE EMP_001 = :EMP"), ArrayDeVariant(Projeto.iEmp));
  return numero(texto);
}

// `obs` is appended to ITE_006 with no separator, so the caller includes one if needed. COALESCE
// is required because NULL || text is NULL and the note would be lost. The values follow the order
// of the parameters in the text: TER, OBS, VDA, ITE.
void MarcarTerminalItem(int idVenda, int item, const QString& obs) {
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDAITEM SET NOME_TERMINAL = :TER, ITE_006 = COALESCE(ITE_006, '') || :OBS "
                                       "WHERE VEN_001 = :VDA AND ITE_001 = :ITE"),
                        QVariantList{NomeTerminal(), obs, idVenda, item});
}

// Returns an empty text when the sale does not exist.
QString BuscarTerminalAbertura(int idVenda) {
  QString terminal;
  BuscarTexto(terminal, QStringLiteral("SELECT TERMINAL_ABERTURA FROM VENDA WHERE VEN_001 = :VEN"), ArrayDeVariant(idVenda));
  return terminal;
}

void VerificaDadosEmpresa() {
  auto q = NovaQuery();
  q->SQL.setText(QStringLiteral("select * from empresas order by emp_001"));
  q->Open();
  GanchosMenu& g = frmmenu().ganchos();
  if (!q->IsEmpty()) {
    bool incompleto = false;
    // Only the first company by emp_001 is examined, and a field of blanks counts as missing.
    for (const char* campo : {"EMP_002", "EMP_003", "EMP_004", "CEP_004", "CEP_003"})
      incompleto = incompleto || q->FieldByName(QLatin1String(campo)).AsString().trimmed().isEmpty();
    if (incompleto) {
      ui::Aviso(QStringLiteral("Dados da empresa estão incompletos."));
      // The current company is set before the screen opens.
      Projeto.iEmp = q->FieldByName(QStringLiteral("EMP_001")).AsInteger();
      g.AbrirDadosEmpresa(-1);
    }
  } else {
    g.AbrirDadosEmpresa(-1);
  }
  // Reopened on every path, after any editing, so that the name below comes from the data as it
  // now stands.
  frmmenu().ReabrirEmpresa();
  Projeto.sEmp = frmmenu().qrEmpresa().FieldByName(QStringLiteral("emp_002")).AsString();
}
