/*
 * Shows the rows of TERMINAL in two sections built by one lambda, and serves both with the same
 * escolher, salvar and excluir, told apart by a mobile flag. A double click copies a row's
 * description into its section's edit and its name into FNomeTerminal; Salvar writes to that name,
 * while the delete button takes the row that is current in its grid. The queries are read-only, so
 * each change goes out as its own SQL statement and abrir then reads the list again. FormShow
 * opens both lists before it enables the timer, and Cancelar stops the timer before closing.
 */
#include "admin/forms/TfrmCadastroTerminal.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// The %1 takes a whole condition. The PC filter holds an "or" without parentheses, which works as
// long as it is the entire where clause; joining a further condition with "and" needs parentheses
// around %1.
const char* const SQL_TERMINAIS =
    "select *, case when flag_mobile = true then 'MOBILE' else 'PC' end as Tipo from terminal where %1 order by nome";

void colunas(dbui::DBGrid* grade) {
  dbui::DBGridModel* m = grade->gridModel();
  m->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
  m->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
  m->addColumn(QStringLiteral("ip"), QStringLiteral("IP"));
  m->addColumn(QStringLiteral("data"), QStringLiteral("Data Ativação"));
}

}  // namespace

TfrmCadastroTerminal::TfrmCadastroTerminal(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmCadastroTerminal"));
  setWindowTitle(QStringLiteral("Cadastro de Terminais"));
  resize(900, 600);

  db::Connection* c = &frmmenu().Conexao();
  qrTerminalPC = std::make_shared<db::Query>(c);
  // A row whose flag_mobile is null counts as a PC, so each terminal lands in exactly one of the
  // two lists.
  qrTerminalPC->SQL.setText(QString::fromLatin1(SQL_TERMINAIS).arg(QStringLiteral("flag_mobile is null or flag_mobile = false")));
  qrTerminalPC->ReadOnly = true;
  qrTerminalMobile = std::make_shared<db::Query>(c);
  qrTerminalMobile->SQL.setText(QString::fromLatin1(SQL_TERMINAIS).arg(QStringLiteral("flag_mobile = true")));
  qrTerminalMobile->ReadOnly = true;
  dsTerminalPC = new dbui::DataSource(qrTerminalPC, this);
  dsTerminalMobile = new dbui::DataSource(qrTerminalMobile, this);

  auto* v = new QVBoxLayout(this);
  auto acao = [this](QPushButton* b, void (TfrmCadastroTerminal::*h)()) {
    connect(b, &QPushButton::clicked, this, [this, h] { dbui::ExecutarAcao([this, h] { (this->*h)(); }); });
  };
  // The last four pointers come in by reference: the call creates the widgets and stores them in
  // the class members passed to it. The data source is used at once, so it must exist before the
  // call.
  auto secao = [&](const QString& titulo, const QString& legenda, dbui::DataSource* ds, dbui::DBGrid*& grade,
                   QLineEdit*& edit, QPushButton*& salvar, QPushButton*& excluir, const char* nome) {
    auto* t = new QLabel(titulo, this);
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(t);
    auto* linha = new QGridLayout;
    linha->addWidget(new QLabel(legenda, this), 0, 0);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edDescricao") + QLatin1String(nome));
    edit->setMaxLength(200);
    // textEdited fires for typing but not for setText, so the setText below does not call this
    // again. setText moves the cursor to the end, hence the restore: typing "x" after the B of
    // "ABCD" gives "ABXCD" with the cursor still at 3.
    connect(edit, &QLineEdit::textEdited, edit, [e = edit](const QString& s) {
      if (s == s.toUpper()) return;
      const int cursor = e->cursorPosition();
      e->setText(s.toUpper());
      e->setCursorPosition(cursor);
    });
    linha->addWidget(edit, 1, 0);
    salvar = new QPushButton(QStringLiteral("Salvar"), this);
    excluir = new QPushButton(QStringLiteral("Excuir"), this);
    linha->addWidget(salvar, 1, 1);
    linha->addWidget(excluir, 1, 2);
    linha->setColumnStretch(0, 1);
    v->addLayout(linha);
    grade = new dbui::DBGrid(this);
    grade->setObjectName(QStringLiteral("cxGrid") + QLatin1String(nome));
    grade->setDataSource(ds);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    colunas(grade);
    v->addWidget(grade, 1);
  };
  secao(QStringLiteral("Terminais PC"), QStringLiteral("Descrição PC"), dsTerminalPC, cxGridPC, edDescricaoPC, btSalvarPC,
        btExcluirPC, "PC");
  secao(QStringLiteral("Terminais MOBILE"), QStringLiteral("Descrição MOBILE"), dsTerminalMobile, cxGridMobile,
        edDescricaoMobile, btSalvarMobile, btExcluirMobile, "Mobile");
  auto* rodape = new QHBoxLayout;
  rodape->addStretch();
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  rodape->addWidget(btCancelar);
  v->addLayout(rodape);

  cxGridPC->OnDblClick = [this] { dbui::ExecutarAcao([this] { cxGridPCDblClick(); }); };
  cxGridMobile->OnDblClick = [this] { dbui::ExecutarAcao([this] { cxGridMobileDblClick(); }); };
  acao(btSalvarPC, &TfrmCadastroTerminal::btSalvarPCClick);
  acao(btSalvarMobile, &TfrmCadastroTerminal::btSalvarMobileClick);
  acao(btExcluirPC, &TfrmCadastroTerminal::btExcluirPCClick);
  acao(btExcluirMobile, &TfrmCadastroTerminal::btExcluirMobileClick);
  acao(btCancelar, &TfrmCadastroTerminal::btCancelarClick);

  Timer1 = new app::TTimer(this, 5000);
  Timer1->OnTimer = [this] { dbui::ExecutarAcao([this] { Timer1Timer(); }); };
}

TfrmCadastroTerminal::~TfrmCadastroTerminal() = default;

int TfrmCadastroTerminal::ShowModal() { return ExibirModal(*this); }

void TfrmCadastroTerminal::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window. They and any later show are passed over, so FormShow runs once per form.
  if (e->spontaneous() || mostrado_) return;
  mostrado_ = true;
  dbui::ExecutarAcao([this] { FormShow(); });
}

void TfrmCadastroTerminal::FormShow() {
  // Centres the window on the screen area left free by task bars. With 1920 x 1040 available and a
  // 900 x 600 form, (959,519) minus (449,299) puts the corner at (510,220).
  if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
  abrir(*qrTerminalPC);
  abrir(*qrTerminalMobile);
  Timer1->setEnabled(true);
}

// Opens (again) keeping the current row by its name.
void TfrmCadastroTerminal::abrir(db::Query& q) {
  // The name must be read before Close, while there is still a current row. A null string means
  // there is none to return to, as on the first open or with an empty list.
  const QString atual = q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("nome")).AsString() : QString();
  q.Close();
  q.Open();
  if (!atual.isNull()) q.Locate(QStringLiteral("nome"), atual);
}

TfrmCadastroTerminal::Lista TfrmCadastroTerminal::lista(bool mobile) {
  if (mobile) return {*qrTerminalMobile, edDescricaoMobile, true, QStringLiteral("Nenhum mobile cadastrado!")};
  return {*qrTerminalPC, edDescricaoPC, false, QStringLiteral("Nenhum terminal cadastrado!")};
}

// Remembers the row by name and by list. FNomeMobile lets salvar refuse a pick made in the other
// list.
void TfrmCadastroTerminal::escolher(bool mobile) {
  Lista l = lista(mobile);
  if (l.q.IsEmpty()) return;
  l.edit->setText(l.q.FieldByName(QStringLiteral("descricao")).AsString());
  FNomeTerminal = l.q.FieldByName(QStringLiteral("nome")).AsString();
  FNomeMobile = mobile;
  l.edit->setFocus();
}

void TfrmCadastroTerminal::salvar(bool mobile) {
  // Without a pick, or with one from the other list, the button does nothing and the pick is kept.
  // A row picked under MOBILE is thus not touched by the PC section's Salvar.
  if (FNomeTerminal.isEmpty() || FNomeMobile != mobile) return;
  Lista l = lista(mobile);
  if (l.q.IsEmpty()) {
    frmmenu().MostrarMensagem(l.vazia);
    return;
  }
  ExecutarSQLParametros(QStringLiteral("UPDATE TERMINAL SET DESCRICAO = :DES WHERE NOME = :NOM"),
                        {l.edit->text(), FNomeTerminal});
  abrir(l.q);
  // The edit and the pick are cleared last, so if the update or the reread throws, both are still
  // there for another try.
  l.edit->clear();
  FNomeTerminal.clear();
}

void TfrmCadastroTerminal::excluir(bool mobile) {
  Lista l = lista(mobile);
  if (l.q.IsEmpty()) {
    frmmenu().MostrarMensagem(l.vazia);
    return;
  }
  const QString nome = l.q.FieldByName(QStringLiteral("nome")).AsString();
  ExecutarSQLParametros(QStringLiteral("DELETE FROM TERMINAL WHERE NOME = :NOM"), QVariant(nome));
  // If the deleted row was also the picked one, the pick is dropped, or a later Salvar would
  // update a name that no longer exists. A pick on another row survives.
  if (nome == FNomeTerminal) FNomeTerminal.clear();
  abrir(l.q);
}

void TfrmCadastroTerminal::cxGridPCDblClick() { escolher(false); }
void TfrmCadastroTerminal::cxGridMobileDblClick() { escolher(true); }
void TfrmCadastroTerminal::btSalvarPCClick() { salvar(false); }
void TfrmCadastroTerminal::btSalvarMobileClick() { salvar(true); }
void TfrmCadastroTerminal::btExcluirPCClick() { excluir(false); }
void TfrmCadastroTerminal::btExcluirMobileClick() { excluir(true); }

void TfrmCadastroTerminal::btCancelarClick() {
  Timer1->setEnabled(false);
  reject();
}

void TfrmCadastroTerminal::Timer1Timer() {
  // The timer stays off while the lists are read, so a slow read cannot be overtaken by the next
  // tick. The catch turns it on again before passing the error to ExecutarAcao; without it one
  // failed read would end the refreshing.
  Timer1->setEnabled(false);
  try {
    abrir(*qrTerminalPC);
    abrir(*qrTerminalMobile);
  } catch (...) {
    Timer1->setEnabled(true);
    throw;
  }
  Timer1->setEnabled(true);
}
