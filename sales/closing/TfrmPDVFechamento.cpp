/*
 * Drives the checkout's closing dialog over one TVendaPDV, which holds the amounts, methods,
 * customer and totals; the widgets are only a view of it. Field events pass through executar to
 * small handlers that write into the sale, recalculate and then refresh the read-only boxes
 * through mostrarValores. Confirming copies the sale into plain structures and hands them, with
 * callbacks into this form, to TFechamentoVenda. The flag carregando_ mutes the handlers while
 * code, not the cashier, changes the widgets.
 */
#include "sales/closing/TfrmPDVFechamento.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/GeradoresFiscais.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// Builds the per-line names, both sale fields ("valor_pag" and 2 give "valor_pag2") and widget
// object names, so the three payment lines can share one set of handlers.
QString campoLinha(const char* prefixo, int linha) { return QString::fromLatin1(prefixo) + QString::number(linha); }

QString moeda(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }

// NoFocus keeps these boxes out of the tab chain, so the Enter key, which moves on with
// focusNextChild, stops only at controls the cashier can use.
QLineEdit* somenteLeitura(QWidget* dono) {
  auto* e = new QLineEdit(dono);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

// The sale is created in the initialiser list because montarTela already reads its method lists
// and first payment. If that construction throws, the constructor body never runs and no form
// results.
TfrmPDVFechamento::TfrmPDVFechamento(QWidget* owner, int id_venda, bool modo_devolucao_pdv, double valor_devolucao)
    : TfrmModelo(owner), venda_(std::make_unique<TVendaPDV>(id_venda, modo_devolucao_pdv, valor_devolucao)) {
  setObjectName(QStringLiteral("frmPDVFechamento"));
  setCaption(QStringLiteral("Venda - Fechamento"));
  montarTela();
  mostrarValores();
}

TfrmPDVFechamento::~TfrmPDVFechamento() = default;

void TfrmPDVFechamento::montarTela() {
  // Filling and preselecting the combos emits currentIndexChanged, partly after the handlers are
  // connected. The flag stays up until the end of this method so that none of this is taken for
  // input.
  carregando_ = true;
  auto* grade = new QGridLayout(PnlDados);
  int l = 0;
  auto rotulo = [&](const QString& texto) { return new QLabel(texto, PnlDados); };
  edSubtotal = somenteLeitura(PnlDados);
  grade->addWidget(rotulo(QStringLiteral("Subtotal")), l, 0);
  grade->addWidget(edSubtotal, l++, 1, 1, 2);
  edDesconto = somenteLeitura(PnlDados);
  grade->addWidget(rotulo(QStringLiteral("Desconto")), l, 0);
  grade->addWidget(edDesconto, l++, 1, 1, 2);
  cbTipoAcrescimo = new QComboBox(PnlDados);
  cbTipoAcrescimo->addItems({QStringLiteral("Acréscimo - %"), QStringLiteral("Acréscimo - R$")});
  cbTipoAcrescimo->setCurrentIndex(1);
  edAcrescimo = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
  edAcrescimo->setObjectName(QStringLiteral("edAcrescimo"));
  grade->addWidget(cbTipoAcrescimo, l, 0);
  grade->addWidget(edAcrescimo, l++, 1, 1, 2);
  grade->addWidget(rotulo(QStringLiteral("Pagamentos:")), l++, 0);
  // The arrays hold addresses of the member pointers, so the loop can create the widgets and still
  // leave them reachable as cbFormaPag1, edValorPag1 and so on.
  QComboBox** combos[] = {&cbFormaPag1, &cbFormaPag2, &cbFormaPag3};
  TCampoValor** valores[] = {&edValorPag1, &edValorPag2, &edValorPag3};
  for (int i = 0; i < 3; ++i) {
    const int linha = i + 1;
    *combos[i] = new QComboBox(PnlDados);
    (*combos[i])->setObjectName(campoLinha("cbFormaPag", linha));
    preencherFormas(*combos[i], linha == 1 ? venda_->formasLinha1 : venda_->formasOutrasLinhas);
    *valores[i] = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
    (*valores[i])->setObjectName(campoLinha("edValorPag", linha));
    grade->addWidget(*combos[i], l, 0, 1, 2);
    grade->addWidget(*valores[i], l++, 2);
    (*combos[i])->installEventFilter(this);
    (*valores[i])->installEventFilter(this);
    // The lambda captures linha by value, as the loop variable is gone by the time the signal
    // arrives.
    connect(*combos[i], &QComboBox::currentIndexChanged, this, [this, linha] {
      if (!carregando_) executar([this, linha] { cbFormaPagChange(linha); });
    });
    connect(*valores[i], &QLineEdit::editingFinished, this, [this, linha] {
      if (!carregando_) executar([this, linha] { edValorPagChange(linha); });
    });
  }
  const int inicial = venda_->Inteiro(QStringLiteral("cod_pag1"));
  // A code missing from the list makes findData answer -1, which max turns into index 0, the blank
  // entry.
  cbFormaPag1->setCurrentIndex(std::max(0, cbFormaPag1->findData(inicial)));
  for (int linha = 2; linha <= 3; ++linha) {
    cbFormaPag(linha)->setEnabled(false);
    edValorPag(linha)->setEnabled(false);
  }
  edValorPag1->setValue(venda_->Valor(QStringLiteral("valor_pag1")));
  edTotalPago = somenteLeitura(PnlDados);
  edPendente = somenteLeitura(PnlDados);
  edTroco = somenteLeitura(PnlDados);
  grade->addWidget(rotulo(QStringLiteral("Total Pago")), l, 0);
  grade->addWidget(edTotalPago, l++, 1, 1, 2);
  grade->addWidget(rotulo(QStringLiteral("Pendente")), l, 0);
  grade->addWidget(edPendente, l++, 1, 1, 2);
  grade->addWidget(rotulo(QStringLiteral("Troco")), l, 0);
  grade->addWidget(edTroco, l++, 1, 1, 2);
  lbSaldoDevolucao = rotulo(QStringLiteral("SALDO DEVOLUÇÃO: "));
  lbSaldoDevolucao->setVisible(false);
  grade->addWidget(lbSaldoDevolucao, l++, 0, 1, 3);
  ckImprimirCupom = new QCheckBox(QStringLiteral("Imprimir cupom"), PnlDados);
  ckImprimirCupom->setChecked(venda_->imprimir_cupom);
  grade->addWidget(ckImprimirCupom, l++, 0, 1, 3);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btCliente = adicionarBotao(QStringLiteral("Cliente"), [this] { btClienteClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  pmCliente = new QMenu(this);
  Alterar1 = pmCliente->addAction(QStringLiteral("Alterar"));
  Remover1 = pmCliente->addAction(QStringLiteral("Remover"));
  connect(Alterar1, &QAction::triggered, this, [this] { executar([this] { Alterar1Click(); }); });
  connect(Remover1, &QAction::triggered, this, [this] { executar([this] { Remover1Click(); }); });
  connect(edAcrescimo, &QLineEdit::editingFinished, this, [this] {
    if (!carregando_) executar([this] { edAcrescimoChange(); });
  });
  connect(cbTipoAcrescimo, &QComboBox::currentIndexChanged, this, [this] {
    if (!carregando_) executar([this] { cbTipoAcrescimoChange(); });
  });
  carregando_ = false;
}

// The blank entry comes first and carries 0, the code that the rest of the form reads as "no
// method chosen". The other entries show for_002 and carry for_001.
void TfrmPDVFechamento::preencherFormas(QComboBox* combo, const QVector<FormaPagamentoPDV>& formas) {
  combo->addItem(QString(), 0);
  for (const FormaPagamentoPDV& f : formas) combo->addItem(f.for_002, f.for_001);
}

QComboBox* TfrmPDVFechamento::cbFormaPag(int linha) const {
  return linha == 1 ? cbFormaPag1 : linha == 2 ? cbFormaPag2 : cbFormaPag3;
}
TCampoValor* TfrmPDVFechamento::edValorPag(int linha) const {
  return linha == 1 ? edValorPag1 : linha == 2 ? edValorPag2 : edValorPag3;
}
// Both readers below take the value from the sale, not from the widget, so text still being typed
// is not seen until edValorPagChange or confirmar has stored it.
double TfrmPDVFechamento::valorLinha(int linha) const { return venda_->Valor(campoLinha("valor_pag", linha)); }
int TfrmPDVFechamento::formaLinha(int linha) const { return venda_->Inteiro(campoLinha("cod_pag", linha)); }

// Only copies from the sale to the screen and calculates nothing, so it has to run after a change
// to the sale, not before it.
void TfrmPDVFechamento::mostrarValores() {
  TVendaPDV& v = *venda_;
  edSubtotal->setText(moeda(v.Valor(QStringLiteral("total_itens"))));
  // The box shows descontoCampo, which FormShow loads; confirmar tests and passes on the separate
  // field "desconto".
  edDesconto->setText(moeda(v.descontoCampo));
  edTotalPago->setText(moeda(v.Valor(QStringLiteral("total_pago"))));
  edPendente->setText(moeda(v.Valor(QStringLiteral("valor_restante"))));
  edTroco->setText(moeda(v.Valor(QStringLiteral("valor_troco"))));
}

// FocoAtual is noted apart from Qt's own focus, which a widget in a hidden window does not get at
// once.
void TfrmPDVFechamento::focar(QWidget* w) {
  FocoAtual = w;
  w->setFocus();
}

void TfrmPDVFechamento::proximoCampo() { focusNextChild(); }

// ----------------------------------------------------------------- showing and keys

void TfrmPDVFechamento::FormShow() {
  TfrmModelo::FormShow();
  // Resets the addition to R$ without running cbTipoAcrescimoChange, which would write the
  // addition into the sale.
  carregando_ = true;
  cbTipoAcrescimo->setCurrentIndex(1);
  carregando_ = false;
  // The discount must be loaded before CalculaValorPago, because that call ends by painting the
  // boxes.
  venda_->descontoCampo = BuscarDescontoTotalVenda(venda_->Inteiro(QStringLiteral("id_venda")));
  CalculaValorPago();
  for (int linha = 1; linha <= 3; ++linha)
    if (cbFormaPag(linha)->isEnabled()) {
      // Giving the focus here reaches eventFilter, so a line with no method yet drops its list
      // open straight away.
      focar(cbFormaPag(linha));
      break;
    }
  avisarConfiguracaoFiscal();
}

void TfrmPDVFechamento::avisarConfiguracaoFiscal() {
  // The checkout always issues a fiscal document: an NFC-e set-up that lacks
  // something is told before the cashier takes the payment.
  if (LerUtilizaSAT()) return;
  const QStringList faltas = PendenciasConfiguracaoNFCe(Projeto.iEmp);
  if (!faltas.isEmpty()) ui::Aviso(MensagemConfiguracaoNFCe(faltas));
}

// The base class sees the key first. Setting Key to 0 marks it as used up, which also keeps a key
// the base has cleared from matching a branch here.
void TfrmPDVFechamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    proximoCampo();
  } else if (Key == Qt::Key_F4) {
    Key = 0;
    btConfirmarClick();
  } else if (Key == Qt::Key_G && Shift.testFlag(Qt::ControlModifier)) {
    Key = 0;
    // The shortcut does nothing on a set-up without a drawer.
    if (venda_->utiliza_gaveta) AbrirGaveta(false);
  }
}

// Turns a focus gain on a payment widget into the matching Enter handler. The event is not
// consumed: it goes on to the base class, so the widget still gets its normal focus handling.
bool TfrmPDVFechamento::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && !carregando_) {
    for (int linha = 1; linha <= 3; ++linha) {
      if (watched == cbFormaPag(linha)) executar([this, linha] { cbFormaPagEnter(linha); });
      if (watched == edValorPag(linha)) executar([this, linha] { edValorPagEnter(linha); });
    }
  }
  return TfrmModelo::eventFilter(watched, event);
}

void TfrmPDVFechamento::btCancelarClick() {
  // Callers tell the outcome by Tag: 0 here, 1 only after confirmar has closed the sale.
  Tag = 0;
  Close();
}

// ----------------------------------------------------------------- customer

void TfrmPDVFechamento::btClienteClick() {
  // With no customer there is nothing to remove, so the menu is skipped and the search opens
  // directly.
  if (venda_->Inteiro(QStringLiteral("cli_001")) <= 0) {
    Alterar1Click();
    return;
  }
  // The negative offset of the menu's own height places it above the button instead of below.
  if (isVisible()) pmCliente->popup(btCliente->mapToGlobal(QPoint(0, -pmCliente->sizeHint().height())));
}

// Also serves the closing procedure as a callback. The answer is read back from the sale, so a
// search left without a choice returns the customer set before, or 0.
int TfrmPDVFechamento::Alterar1Click() {
  TfrmBuscaRegistro busca(this, QStringLiteral(" select cli_001, cli_002, cli_012, celular1 from clientes "),
                          QVector<int>{0, 1, 2, 3},
                          QStringList{QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Telefone"),
                                      QStringLiteral("Celular")},
                          0, 1, QStringLiteral(" cli_002 <> '' and sit_001=4 and emp_001=%1").arg(Projeto.iEmp), 800,
                          500, false, QString(), true);
  ExibirModal(busca);
  if (busca.Tag == 1) venda_->DefinirCliente(busca.valor_retorno.toInt());
  return venda_->Inteiro(QStringLiteral("cli_001"));
}

// Customer 0 stands for a sale without a customer.
void TfrmPDVFechamento::Remover1Click() { venda_->DefinirCliente(0); }

// ----------------------------------------------------------------- addition and payment lines

void TfrmPDVFechamento::edAcrescimoChange() {
  const double acrescimo = edAcrescimo->ValorConfirmado();
  // NaN means the text is no amount; the sale then keeps its former addition.
  if (std::isnan(acrescimo)) return;
  // Index 0 is the percentage: a typed 10 means 10 % there and R$ 10.00 at index 1.
  venda_->DefinirAcrescimo(acrescimo, cbTipoAcrescimo->currentIndex() == 0);
  mostrarValores();
}

// The typed number stays as it is and is applied again under the new meaning.
void TfrmPDVFechamento::cbTipoAcrescimoChange() { edAcrescimoChange(); }

void TfrmPDVFechamento::cbFormaPagEnter(int linha) {
  // The list opens by itself only while the line has no method, so moving through a filled line
  // with Enter is not interrupted.
  if (formaLinha(linha) == 0 && cbFormaPag(linha)->isVisible()) cbFormaPag(linha)->showPopup();
}

// Stores the code alone, 0 for the blank entry. Repeated methods are accepted here and refused
// later by verificarFormas.
void TfrmPDVFechamento::cbFormaPagChange(int linha) {
  venda_->Definir(campoLinha("cod_pag", linha), cbFormaPag(linha)->currentData().toInt());
}

void TfrmPDVFechamento::edValorPagEnter(int linha) {
  TVendaPDV& v = *venda_;
  const double restante = v.Valor(QStringLiteral("valor_restante"));
  if (restante > 0 && valorLinha(linha) <= 0) edValorPag(linha)->setValue(restante);
  // With the text selected, the first typed digit replaces the offered amount.
  edValorPag(linha)->selectAll();
  if (linha != 1) return;
  // Hidden first, so that a balance shown for an earlier method or customer does not linger when
  // the conditions below no longer hold.
  lbSaldoDevolucao->setVisible(false);
  const FormaPagamentoPDV* f = v.Forma(formaLinha(1));
  const int cliente = v.Inteiro(QStringLiteral("cli_001"));
  if (f && f->saldoDevolucao() && cliente > 0) {
    lbSaldoDevolucao->setText(
        txt::Format(QStringLiteral("SALDO DEVOLUÇÃO: R$ %.2f"), {v.SaldoDevolucaoCliente(cliente)}));
    lbSaldoDevolucao->setVisible(true);
  }
}

void TfrmPDVFechamento::edValorPagChange(int linha) {
  const double valor = edValorPag(linha)->ValorConfirmado();
  if (std::isnan(valor)) return;
  venda_->Definir(campoLinha("valor_pag", linha), txt::ArredondarMoeda(valor));
  // Must come before valor_restante is read, or the decision below would rest on the previous
  // amounts.
  CalculaValorPago();
  const bool pendente = venda_->Valor(QStringLiteral("valor_restante")) > 0;
  auto habilitar = [this](int n, bool on) {
    cbFormaPag(n)->setEnabled(on);
    edValorPag(n)->setEnabled(on);
  };
  switch (linha) {
    case 1:
      if (!pendente) {
        if (valorLinha(2) <= 0) {
          habilitar(2, false);
          habilitar(3, valorLinha(3) > 0);
        }
        if (isVisible()) focar(btConfirmar);
      } else {
        habilitar(2, true);
        focar(cbFormaPag2);
        habilitar(3, valorLinha(2) > 0);
      }
      break;
    case 2:
      if (!pendente) {
        habilitar(3, false);
        focar(btConfirmar);
      } else {
        habilitar(3, true);
        focar(cbFormaPag3);
      }
      break;
    default:
      focar(pendente ? static_cast<QWidget*>(cbFormaPag1) : btConfirmar);
      break;
  }
}

// Pairs the sale's calculation with the repaint, so the totals on screen follow each recalculation
// made through the form.
void TfrmPDVFechamento::CalculaValorPago() {
  venda_->CalculaValorPago();
  mostrarValores();
}

// ----------------------------------------------------------------- confirm

bool TfrmPDVFechamento::verificarFormas(int formaFiadoDevolucao, bool devolucao) {
  // Reached from the closing procedure as its VerificarParcelas step; answering false after a
  // message refuses the payments. Codes come from the sale, so all lines must have been stored
  // before.
  const int f1 = formaLinha(1), f2 = formaLinha(2), f3 = formaLinha(3);
  auto repetida = [this](QWidget* depois) {
    ui::Aviso(QStringLiteral("Forma de pagamento informada mais de uma vez!"));
    focar(depois);
    return false;
  };
  // Code 0 is left out of the comparison, otherwise two unused lines would count as a repeated
  // method. The focus goes to the later line of the pair.
  if (f1 != 0 && f1 == f2) return repetida(cbFormaPag2);
  if (f1 != 0 && f1 == f3) return repetida(cbFormaPag3);
  if (f2 != 0 && f2 == f3) return repetida(cbFormaPag3);
  for (int linha = 1; linha <= 3; ++linha)
    if (valorLinha(linha) > 0 && formaLinha(linha) == 0) {
      ui::Aviso(QStringLiteral("Forma de pagamento não informada!"));
      focar(cbFormaPag(linha));
      return false;
    }
  // A payment with return credit is recorded under an on-account method, so without one in the
  // list it cannot be recorded at all.
  if (devolucao && formaFiadoDevolucao == 0) {
    ui::Aviso(QStringLiteral("Não foi encontrada uma forma de pagamento do tipo Fiado!"));
    return false;
  }
  return true;
}

void TfrmPDVFechamento::prepararCupom() {
  // The payments as the lines hold them, the receipt number and the customer as stored.
  TVendaPDV& v = *venda_;
  // The payment rows are rebuilt from nothing, so printing a second time does not list the
  // payments twice.
  v.cdsParcelasPagamentos().EmptyDataSet();
  for (int linha = 1; linha <= 3; ++linha)
    if (valorLinha(linha) > 0)
      v.insereParcela(formaLinha(linha), cbFormaPag(linha)->currentText(), false, false, false, QString(),
                      valorLinha(linha));
  auto q = NovaQuery();
  // The number and the customer are read from the stored sale; coalesce turns a sale without a
  // customer into 0. If no row is found, the values held in memory stay.
  DefinirSQL(*q, QStringLiteral("select numero_cupom, coalesce(cli_001, 0) from venda "
                                "where ven_001 = :VEN and emp_001 = :EMP"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(v.Inteiro(QStringLiteral("id_venda")));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (q->IsEmpty()) return;
  v.Definir(QStringLiteral("numero_cupom"), q->Fields(0).Value());
  v.Definir(QStringLiteral("cli_001"), q->Fields(1).AsInteger());
}

void TfrmPDVFechamento::btConfirmarClick() {
  // The button stays disabled while the closing runs, so a second click cannot start another. The
  // guard object enables it again on every way out, exceptions included.
  btConfirmar->setEnabled(false);
  struct AoFim {
    TfrmPDVFechamento* f;
    ~AoFim() {
      f->btConfirmar->setEnabled(true);
      // A destructor may not let an exception out, as that would end the program; hence the catch
      // around the settings write.
      try {
        GravarOpcaoImprimir(ChaveOpcaoImprimir(VarianteFechamento::PDV), f->ckImprimirCupom->isChecked());
      } catch (...) {
        // The tick is a convenience; a settings file that cannot be written loses it.
      }
    }
  } fim{this};
  confirmar();
}

void TfrmPDVFechamento::confirmar() {
  TVendaPDV& v = *venda_;
  // Amounts typed but not yet left (an emptied field is 0; a text that is no
  // amount stops the confirm with the field's message).
  for (int linha = 1; linha <= 3; ++linha) {
    // A closed line is skipped and keeps whatever the sale already holds for it.
    if (!edValorPag(linha)->isEnabled()) continue;
    const double valor = edValorPag(linha)->ValorConfirmado();
    if (std::isnan(valor)) return;
    v.Definir(campoLinha("valor_pag", linha), txt::ArredondarMoeda(valor));
  }
  const int cliente = v.Inteiro(QStringLiteral("cli_001"));
  // The totals copied further down come from the sale, so they must be recalculated after the
  // amounts above are stored.
  CalculaValorPago();

  const FormaPagamentoPDV* primeira = v.Forma(formaLinha(1));
  // Forma can answer null, as for a line without a method; the sale then counts as having no
  // return credit.
  const bool devolucao = primeira && primeira->saldoDevolucao();
  if (devolucao) {
    if (cliente < 1) {
      ui::Aviso(QStringLiteral("Para utilizar esta forma de pagamento, é necessário selecionar um cliente, veriique..."));
      return;
    }
    v.FSaldoDevolucao = v.SaldoDevolucaoCliente(cliente);
    // The margin of 0.001 absorbs floating-point noise: a balance of 50.00 covers a payment of
    // 50.00, while 49.99 does not, since it is below 49.999. The negated form also refuses a
    // balance that is NaN.
    if (!(v.FSaldoDevolucao > valorLinha(1) - 0.001)) {
      ui::Aviso(QStringLiteral("O pagamento com a forma SALDO DEVOLUCAO não foi aprovado, verifique...!"));
      return;
    }
  }
  if (!v.permite_desconto && v.Valor(QStringLiteral("desconto")) > 0) {
    ui::Aviso(QStringLiteral("Não é permitido desconto na venda!"));
    return;
  }
  v.modo_devolucao_pdv = devolucao;
  int formaFiado = 0;
  if (devolucao)
    for (const FormaPagamentoPDV& f : v.formasLinha1)
      if (f.b_fiado) {
        formaFiado = f.for_001;
        break;
      }

  QVector<ParcelaPagamento> parcelas;
  for (int linha = 1; linha <= 3; ++linha) {
    const double valor = valorLinha(linha);
    if (valor <= 0) continue;
    const FormaPagamentoPDV* f = v.Forma(formaLinha(linha));
    // A return-credit line goes out under the on-account code but with both dinheiro and fiado
    // false, so it counts as neither cash nor a new debt. Its description remains the method the
    // cashier chose.
    const bool credito = linha == 1 && devolucao;
    ParcelaPagamento p;
    p.id_formapgto = credito ? formaFiado : formaLinha(linha);
    p.desc_formapag = cbFormaPag(linha)->currentText();
    p.valor = valor;
    p.dinheiro = !credito && f && f->sfi_codigo == 1;
    p.fiado = !credito && f && f->b_fiado;
    p.id_conta = f ? f->id_conta : 0;
    parcelas << p;
  }

  VendaFechamento vf;
  vf.id_venda = v.Inteiro(QStringLiteral("id_venda"));
  vf.nro_venda = v.Inteiro(QStringLiteral("nro_venda"));
  vf.tipo_venda = v.Texto(QStringLiteral("tipo_venda"));
  vf.cli_001 = cliente;
  vf.nome_cliente = v.Texto(QStringLiteral("nome_cliente"));
  vf.cpf_cliente = v.Texto(QStringLiteral("cpf_cliente"));
  vf.id_caixa = Projeto.iIDCaixa;
  vf.total = v.Valor(QStringLiteral("valor_total_venda"));
  vf.acrescimos = v.Valor(QStringLiteral("acrescimo"));
  vf.descontos = v.Valor(QStringLiteral("desconto"));
  vf.total_pago = v.Valor(QStringLiteral("total_pago"));
  vf.valor_restante = v.Valor(QStringLiteral("valor_restante"));
  vf.valor_troco = v.Valor(QStringLiteral("valor_troco"));
  vf.perc_comissao_vendedor = v.Valor(QStringLiteral("PERC_COMISSAO_VENDEDOR"));
  vf.id_orcamento = v.Inteiro(QStringLiteral("id_orcamento"));
  vf.saldo_devolucao = devolucao ? valorLinha(1) : 0.0;
  vf.conteudo = v.conteudo;

  OpcoesFechamento o;
  // Both fiscal flags are fixed for the checkout and do not depend on a choice in the form.
  o.emite_fiscal = true;
  o.ckFiscal = true;
  o.nfce_contingencia = v.nfce_contingencia;
  o.sugerir_nfce_contingencia = v.sugerir_nfce_contingencia;
  o.imprime_varias_vias_cupom = v.imprime_varias_vias_cupom;
  o.imprime_duas_vias_cupom = v.imprime_duas_vias_cupom;
  o.utiliza_gaveta = v.utiliza_gaveta;
  o.utiliza_painel_senha = v.utiliza_painel_senha;
  o.b_utiliza_controle_cliente = v.b_utiliza_controle_cliente;
  o.b_permite_troco_todas_formas = v.b_permite_troco_todas_formas;
  o.ckImprimirCupom = ckImprimirCupom->isChecked();

  // The closing procedure returns to the form through these callbacks. They capture this, so the
  // form must outlive the run; formaFiado and devolucao are captured by value as settled above.
  PassosFechamento passos;
  passos.owner = this;
  passos.Alterar1Click = [this] { return Alterar1Click(); };
  passos.FocarValor = [this] { focar(edValorPag1); };
  passos.ImprimeCupom = [this](int vias) {
    // Has to run before the printing, which takes the payment rows and the receipt number from the
    // sale.
    prepararCupom();
    venda_->ImprimeCupom(false, vias);
  };
  passos.ImprimePainelSenha = [this] { venda_->ImprimePainelSenha(); };
  passos.VerificarParcelas = [this, formaFiado, devolucao] { return verificarFormas(formaFiado, devolucao); };

  TFechamentoVenda fechamento(VarianteFechamento::PDV, vf, parcelas, o, passos);
  const ResultadoFechamento r = fechamento.Executar();
  // A result without a number must not wipe one that the sale already has.
  if (r.numero_cupom > 0) v.Definir(QStringLiteral("numero_cupom"), r.numero_cupom);
  // With another outcome the form stays open and Tag is left alone, so the cashier can correct the
  // payment and confirm again.
  if (r.situacao == SituacaoFechamento::Fechada) {
    Tag = 1;
    Close();
  }
}

// ----------------------------------------------------------------- the printing contract

bool TfrmPDVFechamento::insereParcela(int id_formapgto, const QString& desc_formapgto, bool fiado, bool antecipado,
                                      bool dinheiro, const QString& nro_autorizacao, double valor) {
  // The three flags travel in the order fiado, antecipado, dinheiro; the compiler would not notice
  // two swapped bools.
  return venda_->insereParcela(id_formapgto, desc_formapgto, fiado, antecipado, dinheiro, nro_autorizacao, valor);
}
int TfrmPDVFechamento::AtualizaNumeroCupom(int id_venda) { return venda_->AtualizaNumeroCupom(id_venda); }
void TfrmPDVFechamento::ImprimeCupom(bool relatorio2, int numero_vias) { venda_->ImprimeCupom(relatorio2, numero_vias); }
void TfrmPDVFechamento::ReimpressaoCupom() { venda_->ReimpressaoCupom(); }
void TfrmPDVFechamento::ImprimePainelSenha() { venda_->ImprimePainelSenha(); }

int TfrmPDVFechamento::numeroCupom() const { return venda_->Inteiro(QStringLiteral("numero_cupom")); }
void TfrmPDVFechamento::setNumeroCupom(int n) { venda_->Definir(QStringLiteral("numero_cupom"), n); }
double TfrmPDVFechamento::valorTroco() const { return venda_->Valor(QStringLiteral("valor_troco")); }
// Writes to the sale only; the change box on screen follows at the next mostrarValores.
void TfrmPDVFechamento::setValorTroco(double v) { venda_->Definir(QStringLiteral("valor_troco"), v); }
bool TfrmPDVFechamento::autoCalcFields() const { return venda_->AutoCalcFields; }
void TfrmPDVFechamento::setAutoCalcFields(bool on) { venda_->AutoCalcFields = on; }
bool TfrmPDVFechamento::utilizaPainelSenha() const { return venda_->utiliza_painel_senha; }
void TfrmPDVFechamento::setUtilizaPainelSenha(bool on) { venda_->utiliza_painel_senha = on; }
