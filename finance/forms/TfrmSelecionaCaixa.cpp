/*
 * Offers the open sessions as buttons and turns a confirmed click into the current session held in
 * the global Projeto. Showing the form goes through showEvent and FormShow to MontarBotoesCaixas,
 * which reads the database again, so one instance can be shown repeatedly. A click runs btonclick,
 * which asks, loads the session into Projeto, records the choice and closes. Cancelling, Escape
 * and reject() leave Projeto alone. Both outcomes end in fechar(), with the same Rejected result,
 * so the dialog's result code does not tell a choice from a cancel.
 */
#include "finance/forms/TfrmSelecionaCaixa.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/forms/FormFactory.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Utilidades.h"

namespace {

// Open sessions of the company, newest opening first, with the opening user's name.
const char* const SQL_CAIXAS_ABERTOS =
    "select c.id_caixa, c.data_abertura, c.hora_abertura, u.usu_002 as usuario_caixa "
    "from caixa c left join usuarios u on u.usu_001 = c.id_usuario "
    "where c.id_situacao = 4 and c.data_fechamento is null and c.id_empresa = :emp "
    "order by c.data_abertura desc";

// Dynamic property holding a button's id_caixa: CriarBotaoCaixa writes it and btonclick reads it
// back, so both must use this name.
const char* const PROPRIEDADE_TAG = "Tag";

}  // namespace

TfrmSelecionaCaixa::TfrmSelecionaCaixa(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Seleção de Caixa"));
  setModal(true);

  sbCaixas = new QScrollArea(this);
  sbCaixas->setObjectName(QStringLiteral("sbCaixas"));
  sbCaixas->setWidgetResizable(true);
  sbCaixas->setFocusPolicy(Qt::StrongFocus);
  // Created without a parent because setWidget below hands its ownership to the scroll area.
  pnCaixas = new QWidget;
  lyCaixas = new QVBoxLayout(pnCaixas);
  // With few sessions the fixed-height buttons stay stacked at the top instead of spreading over
  // the free height.
  lyCaixas->setAlignment(Qt::AlignTop);
  lyCaixas->setSpacing(2);
  sbCaixas->setWidget(pnCaixas);

  btNovoCaixa = new QPushButton(QStringLiteral("Novo Caixa"), this);
  btNovoCaixa->setObjectName(QStringLiteral("btNovoCaixa"));
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them.
  for (QPushButton* b : {btNovoCaixa, btCancelar}) {
    b->setAutoDefault(false);
    b->setMinimumHeight(36);
  }
  QObject::connect(btNovoCaixa, &QPushButton::clicked, this, [this] { btNovoCaixaClick(); });
  QObject::connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });

  auto* geral = new QVBoxLayout(this);
  geral->addWidget(sbCaixas, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btNovoCaixa);
  botoes->addStretch();
  botoes->addWidget(btCancelar);
  geral->addLayout(botoes);
  resize(360, 480);
}

void TfrmSelecionaCaixa::ShowModal() { ExibirModal(*this); }

void TfrmSelecionaCaixa::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored by the window system, not shown again
  fechado_ = false;
  FormShow();
}

void TfrmSelecionaCaixa::FormShow() {
  MontarBotoesCaixas();
  // Focus goes to the list and not to a button, so the keyboard scrolls it and no session starts
  // out focused.
  sbCaixas->setFocus();
}

// Session 7 gives "CAIXA: 0007", while 12345 keeps all its digits because 4 is only a minimum
// width. The user name is cut to 20 characters. Each line is formatted by itself, so a percent
// sign in the name is not taken for a placeholder. In the date mask "nn" stands for minutes.
QString TfrmSelecionaCaixa::LegendaCaixa(int idCaixa, const QString& usuario, const QDateTime& abertura) {
  return QStringLiteral("CAIXA: %1").arg(idCaixa, 4, 10, QLatin1Char('0')) + QLatin1Char('\n') +
         QStringLiteral("USUÁRIO: %1").arg(usuario.left(20)) + QLatin1Char('\n') +
         QStringLiteral("DATA: %1").arg(txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), abertura));
}

void TfrmSelecionaCaixa::MontarBotoesCaixas() {
  // Deleting a button also takes it out of the layout and ends its click connection. The vector
  // still holds the dead pointers until clear(), so the two steps belong together. Do not call
  // this method from a session button's click, which would delete the button that is still
  // emitting the signal.
  for (QPushButton* b : BotoesCaixa) delete b;
  BotoesCaixa.clear();
  db::Query q(&frmmenu().Conexao());
  q.SQL.setText(QString::fromLatin1(SQL_CAIXAS_ABERTOS));
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.Open();
  for (; !q.Eof(); q.Next())
    BotoesCaixa << CriarBotaoCaixa(q.FieldByName(QStringLiteral("id_caixa")).AsInteger(),
                                   q.FieldByName(QStringLiteral("usuario_caixa")).AsString(),
                                   q.FieldByName(QStringLiteral("data_abertura")).AsDateTime());
}

QPushButton* TfrmSelecionaCaixa::CriarBotaoCaixa(int idCaixa, const QString& usuario, const QDateTime& abertura) {
  auto* b = new QPushButton(LegendaCaixa(idCaixa, usuario, abertura), pnCaixas);
  b->setProperty(PROPRIEDADE_TAG, idCaixa);
  b->setFixedHeight(55);
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral(
      "QPushButton { background-color: rgb(150, 150, 150); color: black; font-weight: bold; font-size: 10pt; border: none; }"));
  // Capturing the pointer is sound because the connection dies with the button.
  QObject::connect(b, &QPushButton::clicked, this, [this, b] { btonclick(b); });
  lyCaixas->addWidget(b);
  return b;
}

void TfrmSelecionaCaixa::btonclick(QPushButton* botao) {
  if (!botao) return;
  // Declining leaves the form open and Projeto unchanged, so another session can be picked.
  if (!Pergunta(QStringLiteral("Confirma seleção deste caixa?"))) return;
  const int idCaixa = botao->property(PROPRIEDADE_TAG).toInt();
  CarregarCaixaSelecionado(idCaixa);
  GravarCaixaUsuario(idCaixa);
  fechar();
}

// Reads the session again by id, because the button carries only that number, and copies it into
// the Projeto fields.
void TfrmSelecionaCaixa::CarregarCaixaSelecionado(int idCaixa) {
  db::Query q(&frmmenu().Conexao());
  q.SQL.setText(QStringLiteral(
      "select c.id_caixa, c.data_abertura, c.hora_abertura, u.usu_002 as usuario_caixa "
      "from caixa c left join usuarios u on u.usu_001 = c.id_usuario "
      "where c.id_caixa = :cx and c.id_empresa = :emp"));
  q.ParamByName(QStringLiteral("cx")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.Open();
  Projeto.iIDCaixa = idCaixa;
  Projeto.dCaixaDataAbertura = q.FieldByName(QStringLiteral("data_abertura")).AsDateTime();
  Projeto.dCaixaHoraAbertura = q.FieldByName(QStringLiteral("hora_abertura")).AsDateTime();
  // Date and time come from two columns and are joined here: 5 March from the first and 08:30 from
  // the second give 5 March 08:30. A null date yields an invalid QDateTime rather than a time on
  // an invented day.
  Projeto.dDataAberturaCaixa = Projeto.dCaixaDataAbertura.isValid()
                                   ? QDateTime(Projeto.dCaixaDataAbertura.date(), Projeto.dCaixaHoraAbertura.time())
                                   : QDateTime();
  Projeto.sUsuarioCaixa = q.FieldByName(QStringLiteral("usuario_caixa")).AsString();
}

// The leading :: selects the global function; without it the method would call itself endlessly.
void TfrmSelecionaCaixa::GravarCaixaUsuario(int idCaixa) { ::GravarCaixaUsuario(idCaixa); }

void TfrmSelecionaCaixa::btNovoCaixaClick() {
  // The handler runs before this form closes, and the form closes even when no handler is set.
  if (const auto& abrir = acoesMenuSessao().AbrirCaixaAberturaFechamento) abrir(QStringLiteral("A"));
  fechar();
}

void TfrmSelecionaCaixa::btCancelarClick() { fechar(); }

void TfrmSelecionaCaixa::keyPressEvent(QKeyEvent* event) {
  // Escape is consumed here, so neither QDialog's own handling nor a parent widget sees it.
  if (event->key() == Qt::Key_Escape) {
    FormKeyDown(event->key());
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmSelecionaCaixa::FormKeyDown(int key) {
  if (key == Qt::Key_Escape) btCancelarClick();
}

// QDialog also calls reject() when the window is closed by its title bar, so that route ends in
// fechar() as well.
void TfrmSelecionaCaixa::reject() { btCancelarClick(); }

void TfrmSelecionaCaixa::fechar() {
  // Set before done(), so code reacting to the dialog's finished signal already sees Fechado() as
  // true.
  fechado_ = true;
  // Calls done() directly: going through reject() would come back here through btCancelarClick and
  // recurse.
  QDialog::done(QDialog::Rejected);
}
