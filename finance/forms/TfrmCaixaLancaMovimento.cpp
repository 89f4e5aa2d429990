/*
 * Posts a cash withdrawal (sangria) or a cash addition (suprimento) into the open session held in
 * Projeto. The constructor refuses to go on without a session and prepares the fields, FormShow
 * unlocks the choice of kind, and btConfirmarClick gathers the input into one Lancamento.
 * GravarLancamento writes that record in a single transaction, and imprimirComprovante prints from
 * the same record after the commit. Cancelling, Esc and a successful confirmation all end in
 * fechar, which leaves 1 in Tag after a posting and 0 otherwise.
 */
#include "finance/forms/TfrmCaixaLancaMovimento.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "finance/TextosCaixa.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "printing/ImpressoraPOS.h"
#include "shell/Caixa.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// For texts with accents: the bytes of the literal are read as UTF-8.
QString u(const char* t) { return QString::fromUtf8(t); }

// The observation edit holds what CAIXAITEM.observacao stores.
constexpr int TAMANHO_OBSERVACAO = 500;
// SANGRIA.MOTIVO and SUPRIMENTO.MOTIVO.
constexpr int TAMANHO_MOTIVO = 100;

// Enter and Esc of the edits and the hidden lists reach the form's keys.
class TeclasFormulario : public QObject {
 public:
  // The form is the QObject parent, so the filter lives as long as the form its callback captures.
  TeclasFormulario(TfrmCaixaLancaMovimento* form, std::function<void(QObject*, int)> tecla)
      : QObject(form), tecla_(std::move(tecla)) {}
  // Handles the key press of Enter, keypad Enter and Esc and returns true, so neither the watched
  // widget nor QDialog's own key handling sees them. Other events pass through untouched.
  bool eventFilter(QObject* alvo, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    tecla_(alvo, key);
    return true;
  }

 private:
  // Receives the widget that had the key and the key code, since Enter means something different
  // in each edit.
  std::function<void(QObject*, int)> tecla_;
};

}  // namespace

TfrmCaixaLancaMovimento::TfrmCaixaLancaMovimento(QWidget* sender, const QString& tipo)
    : QDialog(sender), tipomovimento(tipo) {
  // The balance, the movement and the session total are all keyed by this id, so without a session
  // the creation ends here and the caller gets no form.
  if (Projeto.iIDCaixa == 0) {
    ui::Informacao(u("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
    ui::Abort();
  }
  // Only "S" starts as a withdrawal; any other value starts as an addition. This is just the
  // starting kind: it fills the hidden lists below, while the posting reads the radio button.
  const bool sangria = tipomovimento == QLatin1String("S");
  // Taken once at creation and later written on the movement, whereas the row in sangria or
  // suprimento takes Projeto.iUsuario at the moment of posting.
  id_usuario_caixa = Projeto.iUsuario;
  setWindowTitle(QStringLiteral("Sangria / Suprimento"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setModal(true);

  lbUsuario = new QLabel(Projeto.sUsuario, this);
  lbUsuario->setObjectName(QStringLiteral("lbUsuario"));
  lbDataHora = new QLabel(txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), app::agora()), this);
  lbDataHora->setObjectName(QStringLiteral("lbDataHora"));

  // The kind: switchable once the form shows.
  auto* gbTipo = new QGroupBox(this);
  gbTipo->setObjectName(QStringLiteral("rgTipo"));
  rbSangria = new QRadioButton(QStringLiteral("Sangria"), gbTipo);
  rbSuprimento = new QRadioButton(QStringLiteral("Suprimento"), gbTipo);
  rbSangria->setChecked(sangria);
  rbSuprimento->setChecked(!sangria);
  auto* tipos = new QHBoxLayout(gbTipo);
  tipos->addWidget(rbSangria);
  tipos->addWidget(rbSuprimento);
  gbTipo->setEnabled(false);

  edValor = new TCampoValor(this);
  edValor->setObjectName(QStringLiteral("edValor"));
  edValor->setDecimals(2);
  // Zero can be typed here; btConfirmarClick is what refuses it.
  edValor->setRange(0.0, 999999999.99);
  edValor->setAlignment(Qt::AlignRight);
  edObservacao = new QLineEdit(this);
  edObservacao->setObjectName(QStringLiteral("edObservacao"));
  edObservacao->setMaxLength(TAMANHO_OBSERVACAO);

  // Hidden: the category of the opening kind and the payment method.
  cbCategoria = new QComboBox(this);
  cbCategoria->setObjectName(QStringLiteral("cbCategoria"));
  cbCategoria->addItems(Categorias(sangria));
  cbCategoria->setCurrentIndex(0);
  cbCategoria->setVisible(false);
  lcbFormaPgto = new QComboBox(this);
  lcbFormaPgto->setObjectName(QStringLiteral("lcbFormaPgto"));
  lcbFormaPgto->setVisible(false);
  {
    db::Query q(&frmmenu().Conexao());
    q.SQL.setText(QStringLiteral(
        "select for_001, for_002, sfi_codigo = 1 as dinheiro from formapgto "
        " where sit_001 = 4 and emp_001 = :emp order by for_001"));
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      // A withdrawal lists only the methods whose sfi_codigo is 1; an addition lists all those the
      // query returns.
      if (sangria && !q.FieldByName(QStringLiteral("dinheiro")).AsBoolean()) continue;
      lcbFormaPgto->addItem(q.FieldByName(QStringLiteral("for_002")).AsString(),
                            q.FieldByName(QStringLiteral("for_001")).AsInteger());
    }
  }

  btConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
  btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  btGaveta = new QPushButton(QStringLiteral("Gaveta"), this);
  btGaveta->setObjectName(QStringLiteral("btGaveta"));
  btGaveta->setVisible(LerUtilizaGaveta());
  // QDialog would otherwise let Enter click an auto-default button, and Enter has its own path
  // through the fields.
  for (QPushButton* b : {btConfirmar, btCancelar, btGaveta}) b->setAutoDefault(false);
  connect(btConfirmar, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btConfirmarClick(); }); });
  connect(btCancelar, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btCancelarClick(); }); });
  connect(btGaveta, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btGavetaClick(); }); });

  // Enter walks the form: from the value to the observation, and from the observation to the
  // confirmation. On the hidden lists it is swallowed without effect.
  auto* teclas = new TeclasFormulario(this, [this](QObject* alvo, int key) {
    dbui::ExecutarAcao([&] {
      if (key == Qt::Key_Escape)
        FormKeyDown(key);
      else if (alvo == edValor)
        edObservacao->setFocus();
      else if (alvo == edObservacao)
        btConfirmarClick();
    });
  });
  for (QWidget* w : std::initializer_list<QWidget*>{edValor, edObservacao, cbCategoria, lcbFormaPgto})
    w->installEventFilter(teclas);

  auto* geral = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(lbUsuario);
  topo->addStretch();
  topo->addWidget(lbDataHora);
  geral->addLayout(topo);
  geral->addWidget(gbTipo);
  geral->addWidget(new QLabel(QStringLiteral("Valor"), this));
  geral->addWidget(edValor);
  geral->addWidget(new QLabel(u("Observação"), this));
  geral->addWidget(edObservacao);
  geral->addWidget(cbCategoria);
  geral->addWidget(lcbFormaPgto);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btGaveta);
  botoes->addStretch();
  botoes->addWidget(btConfirmar);
  botoes->addWidget(btCancelar);
  geral->addLayout(botoes);
  resize(420, 260);
}

// The order matters: GravarLancamento tells the categories apart by index, with 1 as the "Outro"
// entry in both lists. Reordering them would store the wrong classification.
QStringList TfrmCaixaLancaMovimento::Categorias(bool sangria) {
  return sangria ? QStringList{QStringLiteral("Retirada/Sangria"), u("Outro débito")}
                 : QStringList{QStringLiteral("Suprimento"), u("Outro crédito")};
}

// Reads the choice as it stands now, which can differ from tipomovimento once the user has
// switched it.
bool TfrmCaixaLancaMovimento::Sangria() const { return rbSangria->isChecked(); }

void TfrmCaixaLancaMovimento::ShowModal() { ExibirModal(*this); }

void TfrmCaixaLancaMovimento::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window; skipping them keeps the focus and selection from being reset.
  if (!event->spontaneous()) dbui::ExecutarAcao([this] { FormShow(); });
}

void TfrmCaixaLancaMovimento::FormShow() {
  rbSangria->parentWidget()->setEnabled(true);
  // Looks up the method with id 1, the same id GravarLancamento posts with. If it is not in the
  // list, findData gives -1 and nothing is selected.
  lcbFormaPgto->setCurrentIndex(lcbFormaPgto->findData(1));
  edValor->setFocus();
}

// Covers Esc while the focus is on a widget without the key filter, such as a button or a radio
// button.
void TfrmCaixaLancaMovimento::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    dbui::ExecutarAcao([this] { FormKeyDown(Qt::Key_Escape); });
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmCaixaLancaMovimento::FormKeyDown(int key) {
  if (key == Qt::Key_Escape) fechar(0);
}

// QDialog also calls this when the window is closed, so that route leaves Tag at 0 too.
void TfrmCaixaLancaMovimento::reject() { fechar(0); }

// Tag is set before done, because done ends the modal loop and the caller may read Tag right
// after. Calling QDialog::done rather than reject avoids recursion, as reject comes back here.
void TfrmCaixaLancaMovimento::fechar(int tag) {
  Tag = tag;
  QDialog::done(tag == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmCaixaLancaMovimento::btCancelarClick() { fechar(0); }

void TfrmCaixaLancaMovimento::btGavetaClick() { AbrirGaveta(false); }

void TfrmCaixaLancaMovimento::btConfirmarClick() {
  if (edValor->value() <= 0) {
    ui::Informacao(u("Valor inválido!"));
    edValor->setFocus();
    return;
  }
  // The kind selected now decides everything; the category keeps its index.
  const Lancamento l{.sangria = Sangria(),
                     .categoria = qMax(0, cbCategoria->currentIndex()),
                     .valor = edValor->value(),
                     .observacao = edObservacao->text(),
                     .idUsuarioCaixa = id_usuario_caixa,
                     .dataLocal = app::agora()};
  // 0 means the balance refused the withdrawal; the form stays open with the input intact so the
  // value can be corrected.
  if (GravarLancamento(frmmenu().Conexao(), l) == 0) {
    ui::Informacao(u("Não existe saldo para esta transação, verifique..."));
    edValor->setFocus();
    return;
  }
  imprimirComprovante(l);
  ui::Informacao(u("Movimento de caixa inserido com sucessso!"));
  fechar(1);
}

// Returns the number of the new movement, or 0 when a withdrawal exceeds the balance. The
// movement, its user, the row in sangria or suprimento and the session total are committed
// together.
int TfrmCaixaLancaMovimento::GravarLancamento(db::Connection& c, const Lancamento& l) {
  db::TransactionScope tx(c);
  // The lock that numbers the session's movements: a second terminal posting
  // into this session waits here, and its balance then counts this movement.
  BloquearTabelaChave(c, QStringLiteral("caixaitem"), Projeto.iIDCaixa);
  // Runs after the lock and before the first write. With 100 in the session and two terminals each
  // withdrawing 80, the second one reads 20 and is refused with nothing written. Additions skip
  // the check.
  if (l.sangria && txt::ValorInsuficiente(SaldoCaixaAtual(c), l.valor)) return 0;
  // The letter "S" has two meanings here: as movement type it is a withdrawal, as classification
  // it is an ordinary addition. Index 0 gives S/R for a withdrawal and E/S for an addition; index
  // 1 gives S/D and E/C.
  const int item = InserirItemCaixa(c, Projeto.iEmp,
                                    {.idCaixa = Projeto.iIDCaixa,
                                     .idFormaPgto = 1,
                                     .sTipoMovimento = l.sangria ? QStringLiteral("S") : QStringLiteral("E"),
                                     .dValor = l.valor,
                                     .sObservacao = l.observacao,
                                     .sClassificacao = l.sangria ? (l.categoria == 1 ? QStringLiteral("D") : QStringLiteral("R"))
                                                                 : (l.categoria == 1 ? QStringLiteral("C") : QStringLiteral("S"))});
  // The user recorded on the movement.
  db::Query usuario(&c);
  // Session and company are part of the key because the item number counts within a session.
  usuario.SQL.setText(QStringLiteral(
      "update caixaitem set id_usuario = :usuario where id_caixa = :caixa and id_empresa = :emp and item = :item"));
  usuario.ParamByName(QStringLiteral("usuario")).setAsInteger(l.idUsuarioCaixa);
  usuario.ParamByName(QStringLiteral("caixa")).setAsInteger(Projeto.iIDCaixa);
  usuario.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  usuario.ParamByName(QStringLiteral("item")).setAsInteger(item);
  usuario.ExecSQL();
  // GravarSangriaSuprimento: the row of its table and the session's total.
  db::Query q(&c);
  // A table name cannot be a bound parameter, so it is put in by arg, from one of two fixed
  // literals.
  q.SQL.setText(QStringLiteral("INSERT INTO %1 (VALOR, MOTIVO, ID_USUARIO, DATA, ID_EMP, ID_CAIXA) "
                               "VALUES (:VLR, :MOT, :USU, :DAT, :EMP, :CAI)")
                    .arg(l.sangria ? QStringLiteral("sangria") : QStringLiteral("suprimento")));
  q.ParamByName(QStringLiteral("VLR")).setAsFloat(txt::ArredondarMoeda(l.valor));
  // A 300-character observation stays whole on the movement, but only its first 100 characters go
  // here.
  q.ParamByName(QStringLiteral("MOT")).setAsString(l.observacao.left(TAMANHO_MOTIVO));
  q.ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
  // The time taken at confirmation, which the receipt also prints.
  q.ParamByName(QStringLiteral("DAT")).setAsDateTime(l.dataLocal);
  q.ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q.ParamByName(QStringLiteral("CAI")).setAsInteger(Projeto.iIDCaixa);
  q.ExecSQL();
  SomarSangriaSuprimentoCaixa(c, Projeto.iIDCaixa, Projeto.iEmp, l.sangria, l.valor);
  tx.commit();
  return item;
}

void TfrmCaixaLancaMovimento::imprimirComprovante(const Lancamento& l) {
  // The category text is rebuilt from the posted kind, because cbCategoria keeps the texts of the
  // starting kind. Opened as a withdrawal and switched to an addition, index 0 prints
  // "Suprimento", not "Retirada/Sangria".
  const QString texto = MontarComprovanteMovimento({.sangria = l.sangria,
                                                    .usuario = Projeto.sUsuario,
                                                    .idCaixa = Projeto.iIDCaixa,
                                                    .abertura = Projeto.dCaixaDataAbertura,
                                                    .lancamento = l.dataLocal,
                                                    .categoria = Categorias(l.sangria).value(l.categoria),
                                                    .valor = l.valor,
                                                    .observacao = l.observacao,
                                                    .colunas = LerColunasImpressora(QStringLiteral("CAIXA"))});
  // The movement is written: a print failure is told and the form goes on, so
  // the same money is never posted twice by confirming again.
  try {
    ImprimirNoSetor(QStringLiteral("CAIXA"), texto);
  } catch (const std::exception& e) {
    const QString erro = u("Erro ao imprimir o comprovante do movimento de caixa. Detalhes do erro: ") +
                         QString::fromUtf8(e.what());
    // Logged before the dialog, so the record does not wait for the user to dismiss the message.
    GravarLogDiario(erro, 1);
    ui::Erro(erro);
  }
}
