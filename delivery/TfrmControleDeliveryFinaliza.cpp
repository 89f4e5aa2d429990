/*
 * Finalises one delivery order: loads the sale and its advance payments into the dialog, then
 * drives a hidden closing form that does the actual closing. qrVenda holds the edited sale in
 * memory; abrirVenda fills it and postarVenda writes it back. frmFechamento supplies the change
 * and total shown and is replaced when its data may be out of date, so references to it do not
 * last. Both confirm paths check the courier, ask the operator, configure that form and meet in
 * finalizar, which writes the dialog's part only after the closing reports FTag 1.
 */
#include "delivery/TfrmControleDeliveryFinaliza.h"

#include <QCheckBox>
#include <QGridLayout>

#include "delivery/TfrmControleDeliveryFechamento.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/closing/GeradoresFiscais.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"

namespace {

QString moeda(double v) { return txt::Format(QStringLiteral("%m"), {v}); }

void atencao(const QString& texto) {
  ui::Mensagem(texto, QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
}

}  // namespace

// The combo is filled before abrirVenda, which selects the courier by searching the combo's
// entries; criarFechamento comes after abrirVenda because it reads qrVenda.veio_encomenda.
TfrmControleDeliveryFinaliza::TfrmControleDeliveryFinaliza(QWidget* sender, int venda)
    : TfrmModelo(sender), id_venda(venda) {
  carregaCaixaUsuario();
  if (Projeto.iIDCaixa == 0) {
    atencao(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
    ui::Abort();
  }
  if (id_venda < 1) {
    atencao(QStringLiteral("Não foi informada a venda!"));
    ui::Abort();
  }
  setCaption(QStringLiteral("Controle Delivery - Finalizar"));
  setTitulo(QStringLiteral("Finalizar Delivery"));
  resize(640, 560);

  auto* g = new QGridLayout(PnlDados);
  int l = 0;
  // Puts caption and value on row l, then moves on. Edit rows do the same by hand, caption on l
  // and field on l++: the courier label takes row 0, the combo row 1, the observation row 2.
  auto linha = [&](const char* rotulo, QLabel*& valor) {
    valor = new QLabel(PnlDados);
    g->addWidget(new QLabel(QString::fromUtf8(rotulo), PnlDados), l, 0);
    g->addWidget(valor, l++, 1);
  };
  linha("Entregador:", lblEntregador);
  g->addWidget(new QLabel(QStringLiteral("Alterar Entregador:"), PnlDados), l, 0);
  cbEntregador = new QComboBox(PnlDados);
  cbEntregador->setObjectName(QStringLiteral("cbEntregador"));
  g->addWidget(cbEntregador, l++, 1);
  g->addWidget(new QLabel(QStringLiteral("Observação:"), PnlDados), l, 0);
  edObservacao = new QLineEdit(PnlDados);
  g->addWidget(edObservacao, l++, 1);
  linha("Subtotal:", lblSubtotal);
  linha("Desconto:", lblDesconto);
  linha("Troco:", lblTroco);
  linha("Total a Receber", lblTotalReceber);
  cxGridPagamentos = new QListWidget(PnlDados);
  cxGridPagamentos->setObjectName(QStringLiteral("cxGridPagamentos"));
  g->addWidget(new QLabel(QStringLiteral("Forma de pagamento"), PnlDados), l++, 0, 1, 2);
  g->addWidget(cxGridPagamentos, l++, 0, 1, 2);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btSalvarEntregador = adicionarBotao(QStringLiteral("Salvar Entregador"), [this] { btSalvarEntregadorClick(); });
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });

  // The couriers, then the sale.
  cbEntregador->addItem(QString(), 0);
  auto q = AbrirConsulta(QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios "
                                        "where sit_001 = 4 and b_funcao_entregador order by usu_002"),
                         {});
  for (; !q->Eof(); q->Next()) cbEntregador->addItem(q->Fields(1).AsString(), q->Fields(0).AsInteger());
  abrirVenda();
  connect(cbEntregador, &QComboBox::currentIndexChanged, this, [this] { executar([this] { cbEntregadorChange(); }); });
  connect(cxGridPagamentos, &QListWidget::itemClicked, this, [this] { executar([this] { btAlterarFormaClick(); }); });
  criarFechamento();
  FCanal = 0;
  abrirPagamentos();
}

// Defaulted here because the unique_ptr needs the complete TfrmControleDeliveryFechamento to
// delete it, and the header only declares that class.
TfrmControleDeliveryFinaliza::~TfrmControleDeliveryFinaliza() = default;

// Overwrites qrVenda and the fields on screen from the database, so unsaved edits must be posted
// first. The subtotal is rebuilt as ven_009 plus the discount ven_007: with 90 and 10 stored, the
// dialog shows subtotal 100 and discount 10.
void TfrmControleDeliveryFinaliza::abrirVenda() {
  auto q = AbrirConsulta(
      QStringLiteral("select coalesce(v.id_entregador, 0), coalesce(v.ven_027, ''), v.data_saida, v.data_entrega, "
                     "coalesce(v.b_taxa_entrega, false), coalesce(v.veio_encomenda, false), coalesce(v.ven_007, 0), "
                     "coalesce(v.ven_009, 0) + coalesce(v.ven_007, 0), coalesce(u.usu_002, '') "
                     "from venda v left join usuarios u on u.usu_001 = v.id_entregador "
                     "where v.ven_001 = :ven and v.emp_001 = :emp"),
      ArrayDeVariant(id_venda, Projeto.iEmp));
  if (q->IsEmpty()) {
    atencao(QStringLiteral("Não foi informada a venda!"));
    ui::Abort();
  }
  qrVenda.id_entregador = q->Fields(0).AsInteger();
  qrVenda.observacao = q->Fields(1).AsString();
  // Null dates stay null: finalizar tests data_saida for it, and postarVenda writes both values
  // back.
  qrVenda.data_saida = q->Fields(2).IsNull() ? QVariant() : QVariant(q->Fields(2).AsDateTime());
  qrVenda.data_entrega = q->Fields(3).IsNull() ? QVariant() : QVariant(q->Fields(3).AsDateTime());
  qrVenda.b_taxa_entrega = q->Fields(4).AsBoolean();
  qrVenda.veio_encomenda = q->Fields(5).AsBoolean();
  qrVenda.desconto = q->Fields(6).AsFloat();
  qrVenda.subtotal_venda = q->Fields(7).AsFloat();
  // A courier the combo does not list gives findData -1, raised to 0, the empty entry. Without the
  // blocker, that index change on a reload would run cbEntregadorChange and set id_entregador to
  // 0; blocked, qrVenda keeps the stored id.
  const QSignalBlocker bloqueio(cbEntregador);
  cbEntregador->setCurrentIndex(std::max(0, cbEntregador->findData(qrVenda.id_entregador)));
  edObservacao->setText(qrVenda.observacao);
  lblEntregador->setText(q->Fields(8).AsString());
  lblSubtotal->setText(moeda(qrVenda.subtotal_venda));
  lblDesconto->setText(moeda(qrVenda.desconto));
}

void TfrmControleDeliveryFinaliza::abrirPagamentos() {
  cxGridPagamentos->clear();
  auto q = AbrirConsulta(QStringLiteral("select formapgto.for_002 as desc_formapag, venda_pag_antecipado.valor as valor "
                                        "from formapgto, venda_pag_antecipado "
                                        "where formapgto.for_001 = venda_pag_antecipado.id_formapgto "
                                        "and formapgto.emp_001 = venda_pag_antecipado.id_empresa "
                                        "and venda_pag_antecipado.id_venda = :id_venda "
                                        "order by venda_pag_antecipado.id_venda_pag_antecipado"),
                         ArrayDeVariant(id_venda));
  for (; !q->Eof(); q->Next())
    cxGridPagamentos->addItem(q->Fields(0).AsString() + QStringLiteral("  ") + moeda(q->Fields(1).AsFloat()));
}

// Builds a new closing form from the sale as stored now. Settings made on the old form are lost,
// so the two modes are applied again here and the confirm paths set the rest just before running
// it.
void TfrmControleDeliveryFinaliza::criarFechamento() {
  frmFechamento.reset();
  frmFechamento = std::make_unique<TfrmControleDeliveryFechamento>(this, id_venda, false);
  frmFechamento->FModoFinalizacao = FModoFinalizacao;
  if (qrVenda.veio_encomenda) frmFechamento->ModoEncomenda = true;
  mostrarTotais();
}

void TfrmControleDeliveryFinaliza::mostrarTotais() {
  lblTroco->setText(moeda(frmFechamento->Venda().Valor(QStringLiteral("valor_troco"))));
  lblTotalReceber->setText(moeda(frmFechamento->Venda().Valor(QStringLiteral("total_pago"))));
}

// The constructor builds the closing before the caller can set FModoFinalizacao, so the value is
// handed over again when the dialog is shown.
void TfrmControleDeliveryFinaliza::FormShow() {
  TfrmModelo::FormShow();
  frmFechamento->FModoFinalizacao = FModoFinalizacao;
  if (qrVenda.veio_encomenda) frmFechamento->ModoEncomenda = true;
  ArredondarCantos(PnlPrincipal, 12);
}

// The base may consume the key by setting it to 0, which ends the handling. F4 is tested after the
// rebuild because FinalizarSemFiscal works on frmFechamento and must get the new form.
void TfrmControleDeliveryFinaliza::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == 0) return;
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
  // The closing reflects the payments and discount saved meanwhile.
  criarFechamento();
  if (Key == Qt::Key_F4) {
    Key = 0;
    FinalizarSemFiscal();
  }
}

void TfrmControleDeliveryFinaliza::cbEntregadorChange() {
  qrVenda.id_entregador = cbEntregador->currentData().toInt();
  lblEntregador->setText(qrVenda.id_entregador > 0 ? cbEntregador->currentText() : QString());
}

// A courier is required only when the sale has the delivery fee flag and the dialog is not in
// FModoEncomenda. With id_entregador 0 and no fee the sale passes; with the fee it is refused.
bool TfrmControleDeliveryFinaliza::verificarEntregador() {
  if (FModoEncomenda || qrVenda.id_entregador > 0 || !qrVenda.b_taxa_entrega) return true;
  atencao(QStringLiteral("Não foi informado o entregador!"));
  cbEntregador->setFocus();
  return false;
}

void TfrmControleDeliveryFinaliza::btConfirmaClick() {
  if (!verificarEntregador()) return;
  if (ui::Mensagem(QStringLiteral("Confirmar a finalização da venda?"), QStringLiteral("Atenção"), ui::Yes | ui::No,
                   ui::Icon::Question, ui::Yes) != ui::Yes)
    return;
  // The NFC-e of this closing fits its first payment to the document total;
  // the switch goes with the closing, whatever way it ends.
  const FinalizacaoDeliveryAtiva finalizacao;
  TfrmControleDeliveryFechamento& f = *frmFechamento;
  f.venda_concluida = true;
  f.ckFiscal->setChecked(LerConfiguracaoBoolean(QStringLiteral("CKEMITEFISCALBALCAO"), QString(), false));
  f.id_entregador = qrVenda.id_entregador;
  f.ModoEncomenda = FModoEncomenda;
  f.nome_entregador = qrVenda.id_entregador > 0 ? cbEntregador->currentText() : QString();
  f.FModoFinalizacao = FModoFinalizacao;
  f.id_empresa_emissao = EmpresaEmissoraVenda(id_venda);
  f.FCarregaFormas = true;
  if (qrVenda.veio_encomenda) f.ModoEncomenda = true;
  f.ckImprimirCupom->setChecked(true);
  finalizar();
}

void TfrmControleDeliveryFinaliza::FinalizarSemFiscal() {
  TfrmControleDeliveryFechamento& f = *frmFechamento;
  f.ckFiscal->setChecked(false);
  if (!verificarEntregador()) return;
  if (ui::Mensagem(QStringLiteral("Confirmar a finalização da venda?"), QStringLiteral("Atenção"), ui::Yes | ui::No,
                   ui::Icon::Question, ui::Yes) != ui::Yes)
    return;
  f.venda_concluida = true;
  f.ckFiscal->setChecked(false);
  f.id_entregador = qrVenda.id_entregador;
  f.nome_entregador = qrVenda.id_entregador > 0 ? cbEntregador->currentText() : QString();
  f.FCarregaFormas = true;
  f.FModoFinalizacao = FModoFinalizacao;
  f.ModoEncomenda = FCanal == 0 ? FModoEncomenda : false;
  finalizar();
}

// FTag is cleared first so that a 1 read afterwards comes from this run. On any other value the
// form is rebuilt, so callers must not use their reference to it after this returns.
bool TfrmControleDeliveryFinaliza::finalizar() {
  frmFechamento->FTag = 0;
  frmFechamento->btConfirmaClick();
  // A refusal or a failed document: its message was shown, the sale is open.
  if (frmFechamento->FTag != 1) {
    criarFechamento();  // a later confirm starts from the sale as it is now
    return false;
  }
  const QDateTime agora = app::agora();
  qrVenda.data_entrega = agora;
  // An exit time already recorded is kept: an order that left at 19:10 and is finalised at 19:45
  // keeps 19:10. One without an exit time gets 19:45 for both.
  if (qrVenda.data_saida.isNull()) qrVenda.data_saida = agora;
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  postarVenda();
  if (BuscarCanalVenda(id_venda) == 2) {
    QString pedido;
    BuscarTexto(c, pedido, QStringLiteral("SELECT PEDIDO_IFOOD FROM VENDA WHERE VEN_001 = :VEN"),
                ArrayDeVariant(id_venda));
    RegistrarEventoComandaWeb(c, QStringLiteral("F"), pedido);
  }
  AtualizarStatusIntegracaoVenda(c, id_venda, false);
  tx.commit();
  FTag = 1;
  Tag = 1;
  Close();
  return true;
}

// Takes the observation from the edit field at the moment of writing. A save made without
// finalizar before it writes back the times abrirVenda read, so saving the courier does not mark
// the order as delivered.
void TfrmControleDeliveryFinaliza::postarVenda() {
  qrVenda.observacao = edObservacao->text();
  ExecutarSQLParametros(QStringLiteral("UPDATE venda SET ven_027 = :observacao, id_entregador = :id_entregador, "
                                       "data_entrega = :data_entrega, data_saida = :data_saida "
                                       "WHERE ven_001 = :Old_ven_001 AND emp_001 = :Old_emp_001"),
                        ArrayDeVariant(qrVenda.observacao, idOuNulo(qrVenda.id_entregador), qrVenda.data_entrega,
                                       qrVenda.data_saida, id_venda, Projeto.iEmp));
}

// Stricter than verificarEntregador: the delivery fee flag plays no part here. FTag is 0 although
// the courier was saved, because the order is not finalised.
void TfrmControleDeliveryFinaliza::btSalvarEntregadorClick() {
  if (!FModoEncomenda && qrVenda.id_entregador <= 0) {
    atencao(QStringLiteral("Não foi informado o entregador!"));
    cbEntregador->setFocus();
    return;
  }
  postarVenda();
  FTag = 0;
  Close();
}

void TfrmControleDeliveryFinaliza::btCancelarClick() {
  FTag = 0;
  Close();
}

// Posts first because the abrirVenda that follows reloads qrVenda from the database and would drop
// an unsaved courier or observation. The reload also runs when the payments form throws, so the
// screen matches the stored sale before the exception goes on.
void TfrmControleDeliveryFinaliza::btAlterarFormaClick() {
  postarVenda();
  try {
    TfrmControleDeliveryFechamento pagamentos(this, id_venda, false);
    ExibirModal(pagamentos);
  } catch (...) {
    abrirVenda();
    criarFechamento();
    abrirPagamentos();
    throw;
  }
  abrirVenda();
  criarFechamento();
  abrirPagamentos();
}
