/*
 * Lets the operator pick a customer by name, by phone, from a search window or by registering a
 * new one, and leaves the choice in FIdClienteSelecionado and FClienteSelecionado. Typing a name
 * refills the grid as the text changes; text that reads as a phone waits for Enter. A choice ends
 * in btConfirmarClick, which closes the form, except one from the search window, which the
 * operator still has to confirm. FConfirmouAlteracao says whether the choice counts, so an id
 * alone does not mean it was confirmed.
 */
#include "delivery/TfrmAlterarCliente.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "delivery/BuscaClienteDelivery.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// %1 takes the condition built for a phone or a name, while the searched text goes separately as a
// parameter. Ordering by cli_001 last keeps customers of the same name in a fixed order.
const char* const kSqlClientes =
    "select cli_001, emp_001, cli_002 as nome, cli_012 as telefone1, cli_013 as telefone2, celular1, celular2,"
    " cli_014 as celular3, cep_004 as endereco, cli_008 as endereco_numero, cli_009 as complemento,"
    " cep_003 as bairro, coalesce(cep_004, '') || ', ' || coalesce(cli_008, '') as endereco_completo,"
    " cidade_desc as cidade, cep_002 as cep, 0.00 as credito_cliente, sit_001 as status, obs_bloqueio"
    " from clientes where sit_001 in (4, 5) %1 order by cli_002, cli_001";

}  // namespace

TfrmAlterarCliente::TfrmAlterarCliente(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Alteração de Clientes - DELIVERY"));
  resize(760, 460);
  qrClientes = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrClientes->ReadOnly = true;

  auto* v = new QVBoxLayout(PnlDados);
  v->setContentsMargins(8, 8, 8, 8);
  lbSelecionado = new QLabel(PnlDados);
  lbSelecionado->setStyleSheet(QStringLiteral("font-weight: bold;"));
  v->addWidget(lbSelecionado);
  auto* linha = new QHBoxLayout;
  v->addLayout(linha);
  edFiltro = new QLineEdit(QString::fromLatin1(kTextoFiltro), PnlDados);
  edFiltro->setObjectName(QStringLiteral("edFiltro"));
  edFiltro->installEventFilter(this);
  connect(edFiltro, &QLineEdit::textEdited, this, [this](const QString& t) {
    // Upper case as typed.
    if (t != t.toUpper()) {
      // setText moves the cursor to the end, so a letter typed mid-word would throw the operator
      // there; the position is put back. It does not emit textEdited, so this handler does not run
      // again.
      const int pos = edFiltro->cursorPosition();
      edFiltro->setText(t.toUpper());
      edFiltro->setCursorPosition(pos);
    }
    executar([this] { edFiltroChange(); });
  });
  linha->addWidget(edFiltro, 1);
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });
  linha->addWidget(btFiltrar);
  lbNovoCliente = new QLabel(QStringLiteral("<a href=\"novo\">Novo Cliente</a>"), PnlDados);
  connect(lbNovoCliente, &QLabel::linkActivated, this, [this] { executar([this] { lbNovoClienteClick(); }); });
  linha->addWidget(lbNovoCliente);

  dsClientes = new dbui::DataSource(qrClientes, this);
  cxGridClientes = new dbui::DBGrid(PnlDados);
  cxGridClientes->setDataSource(dsClientes);
  auto* m = cxGridClientes->gridModel();
  m->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
  m->addColumn(QStringLiteral("telefone1"), QStringLiteral("Telefone"));
  m->addColumn(QStringLiteral("endereco_completo"), QStringLiteral("Endereço"));
  m->columnsChanged();
  cxGridClientes->OnDblClick = [this] { executar([this] { cxGridClientesDblClick(); }); };
  cxGridClientes->OnEnter = [this] { executar([this] { cxGridClientesDblClick(); }); };
  cxGridClientes->hide();
  v->addWidget(cxGridClientes, 1);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  FIdClienteSelecionado = -1;
  FConfirmouAlteracao = false;
}

// Qt destroys the grid and the data source as children after this body; unhooking the grid first
// leaves it no pointer to a source that may go before it.
TfrmAlterarCliente::~TfrmAlterarCliente() { cxGridClientes->setDataSource(nullptr); }

void TfrmAlterarCliente::FormShow() {
  TfrmModelo::FormShow();
  lbSelecionado->setText(QStringLiteral("SELECIONADO: ") + FClienteSelecionado);
  edFiltro->setFocus();
}

void TfrmAlterarCliente::BuscaCliente(const QString& tipo, const QString& texto) {
  const FiltroBuscaCliente f = tipo == QLatin1String("T") ? MontarBuscaTelefone(texto, ColunasTelefone::Cadastro)
                                                          : MontarBuscaNome(texto);
  qrClientes->Close();
  AbrirSQL(*qrClientes, QString::fromLatin1(kSqlClientes).arg(f.condicao), {QVariant(f.filtro)});
  if (qrClientes->IsEmpty()) {
    // An empty name search stays silent, since it runs while the operator is still typing; an
    // empty phone search, run on Enter, offers registration.
    if (tipo == QLatin1String("T")) perguntarCadastro(QStringLiteral("Telefone"));
    return;
  }
  if (tipo != QLatin1String("T")) return;
  // When several customers match the number, the first by name is taken without asking and the
  // form closes.
  qrClientes->First();
  FIdClienteSelecionado = qrClientes->FieldByName(QStringLiteral("cli_001")).AsInteger();
  FClienteSelecionado = qrClientes->FieldByName(QStringLiteral("nome")).AsString();
  edFiltro->setText(QStringLiteral("NOME: ") + FClienteSelecionado);
  btConfirmarClick();
}

void TfrmAlterarCliente::perguntarCadastro(const QString& campo) {
  if (ui::Pergunta(QStringLiteral("%1 não encontrado, gostaria de cadastrar?").arg(campo))) CadastrarNovoCliente();
}

// Runs whenever the field gains focus and clears hint and typed text alike; a customer already
// chosen stays in FIdClienteSelecionado.
void TfrmAlterarCliente::edFiltroEnter() {
  const QSignalBlocker b(edFiltro);
  edFiltro->clear();
}

void TfrmAlterarCliente::edFiltroChange() {
  const QString t = edFiltro->text();
  if (t.isEmpty()) {
    cxGridClientes->hide();
    return;
  }
  // A phone match confirms and closes the form, so searching on partial digits could pick the
  // wrong customer; that search waits for Enter.
  if (LeComoTelefone(t)) return;
  cxGridClientes->show();
  BuscaCliente(QStringLiteral("N"), t);
}

void TfrmAlterarCliente::edFiltroKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  (void)Shift;
  if (Key == Qt::Key_Down) {
    Key = 0;
    cxGridClientes->setFocus();
    return;
  }
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    const QString limpo = RemoverCaracteresEspeciais(edFiltro->text());
    if (LeComoTelefone(limpo)) {
      BuscaCliente(QStringLiteral("T"), limpo);
    } else if (qrClientes->Active() && !qrClientes->IsEmpty()) {
      // The name search already ran during typing, so Enter takes the grid's current row.
      tomarLinha();
    } else {
      cxGridClientes->hide();
      perguntarCadastro(QStringLiteral("Nome"));
    }
  }
  // Enter goes on to the dialog keys even after a search or registration above; Fechado() there
  // stops a second confirmation when that step already closed the form.
  teclasDialogo(Key);
}

void TfrmAlterarCliente::teclasDialogo(int& Key) {
  if (Key == Qt::Key_Escape) {
    Key = 0;
    FConfirmouAlteracao = false;
    Close();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    if (!Fechado()) btConfirmarClick();
  }
}

// Leaves the filter's keys to edFiltroKeyDown, which calls teclasDialogo itself; handling them
// here too could confirm twice.
void TfrmAlterarCliente::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The filter field handles its keys first (ControlKeyDown), then these.
  if (focusWidget() == edFiltro) return;
  // Enter in the grid is handled by OnEnter, which takes the row first; confirming from here would
  // use the previous selection.
  if (focusWidget() == cxGridClientes && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) return;
  teclasDialogo(Key);
  // Only a key that teclasDialogo did not consume goes on to the base.
  if (Key) TfrmModelo::FormKeyDown(Key, Shift);
}

void TfrmAlterarCliente::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  if (control == edFiltro) {
    edFiltroKeyDown(Key, Shift);
    return;
  }
  TfrmModelo::ControlKeyDown(control, Key, Shift);
}

bool TfrmAlterarCliente::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edFiltro && event->type() == QEvent::FocusIn) executar([this] { edFiltroEnter(); });
  return TfrmModelo::eventFilter(watched, event);
}

void TfrmAlterarCliente::tomarLinha() {
  if (!qrClientes->Active() || qrClientes->IsEmpty()) return;
  cxGridClientes->hide();
  FIdClienteSelecionado = qrClientes->FieldByName(QStringLiteral("cli_001")).AsInteger();
  FClienteSelecionado = qrClientes->FieldByName(QStringLiteral("nome")).AsString();
  {
    const QSignalBlocker b(edFiltro);
    edFiltro->setText(FClienteSelecionado);
  }
  btConfirmarClick();
}

void TfrmAlterarCliente::cxGridClientesDblClick() { tomarLinha(); }

void TfrmAlterarCliente::btFiltrarClick() {
  TfrmBuscaRegistro busca(this, QStringLiteral(" select cli_001, cli_002 from clientes "), {0, 1},
                          {QStringLiteral("Código"), QStringLiteral("Cliente")}, 0, 1,
                          QStringLiteral(" cli_002 <> '' and sit_001=4 and emp_001=%1").arg(Projeto.iEmp), 800, 500,
                          false, QString(), true);
  ExibirModal(busca);
  // Without a pick the earlier selection stays. After one the form remains open for btConfirmar,
  // unlike a choice in the grid.
  if (busca.Tag != 1) return;
  FIdClienteSelecionado = busca.valor_retorno.toInt();
  FClienteSelecionado = busca.qrBusca->FieldByName(QStringLiteral("cli_002")).AsString();
  const QSignalBlocker b(edFiltro);
  edFiltro->setText(FClienteSelecionado);
}

void TfrmAlterarCliente::btConfirmarClick() {
  // The starting value -1 means nobody was chosen; answering no then keeps the form open.
  if (FIdClienteSelecionado > 0) {
    FConfirmouAlteracao = true;
    Close();
    return;
  }
  if (Pergunta(QStringLiteral("Nenhum cliente foi selecionado, deseja fechar esta tela?"))) {
    FConfirmouAlteracao = false;
    Close();
  }
}

// FConfirmouAlteracao needs no reset here: it turns true only right before a Close().
void TfrmAlterarCliente::btCancelarClick() { Close(); }

void TfrmAlterarCliente::lbNovoClienteClick() { CadastrarNovoCliente(); }

void TfrmAlterarCliente::CadastrarNovoCliente() {
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), this, {0});
  // The typed number becomes the new customer's first phone; a typed name
  // (the search by name found nobody) becomes the name instead.
  if (auto* cadastro = dynamic_cast<TfrmModeloCadastroSimples*>(f.get());
      cadastro && cadastro->qrCadastro && cadastro->dsCadastro->Editing()) {
    const QString t = edFiltro->text();
    const QString limpo = RemoverCaracteresEspeciais(t);
    // The cleaned text is only tested; the number is stored as typed. The hint and a "NOME: ..."
    // text were put there by the form, so neither becomes a customer name.
    if (LeComoTelefone(limpo))
      cadastro->qrCadastro->FieldByName(QStringLiteral("cli_012")).setAsString(t);
    else if (!t.isEmpty() && t != QLatin1String(kTextoFiltro) && !t.startsWith(QLatin1String("NOME: ")))
      cadastro->qrCadastro->FieldByName(QStringLiteral("cli_002")).setAsString(t);
  }
  ExibirModal(*f);
  const int codigo = CodigoSalvoCadastro(*f, QStringLiteral("cli_001"));
  QString nome;
  if (codigo > 0) {
    auto* cadastro = dynamic_cast<TfrmModeloCadastroSimples*>(f.get());
    nome = cadastro->qrCadastro->FieldByName(QStringLiteral("cli_002")).AsString();
  }
  // The dataset is reached through the form, so nome had to be copied out before this.
  f.reset();
  if (codigo <= 0) {
    // Nothing was saved: a list already searched is read again, and the earlier selection stays.
    if (qrClientes->Active()) qrClientes->Refresh();
    return;
  }
  FIdClienteSelecionado = codigo;
  FClienteSelecionado = nome;
  {
    const QSignalBlocker b(edFiltro);
    edFiltro->setText(QStringLiteral("NOME: ") + nome);
  }
  btConfirmarClick();
}
