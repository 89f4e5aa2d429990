/*
 * Drives the payment dialog of one delivery sale. The engine in venda_ holds the sale and its
 * payment list; the list takes the typed amount and reports changes through callbacks, and the
 * labels, grid and payment buttons are redrawn from it. Discount and CPF edits go into the same
 * engine. Confirming recalculates, verifies, and then either closes the sale or stores the
 * payments only, perhaps with a fiscal document issued in advance. FTag ends as 1 when the sale
 * was closed or the payments were stored, and the clean-up on leaving depends on it.
 */
#include "delivery/TfrmControleDeliveryFechamento.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "printing/TicketProducao.h"
#include "sales/closing/AreaBotoesPagamento.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/GeradoresFiscais.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

namespace {

QString moeda(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }

}  // namespace

TfrmControleDeliveryFechamento::TfrmControleDeliveryFechamento(QWidget* owner, int id_venda, bool concluir_venda)
    : TfrmFechamentoPagamentos(owner), venda_concluida(concluir_venda), id_empresa(Projeto.iEmp) {
  setObjectName(QStringLiteral("frmControleDeliveryFechamento"));
  setCaption(QStringLiteral("Delivery - Fechamento"));
  setTitulo(QStringLiteral("Fechamento Delivery"));
  resize(820, 600);

  auto* grade = new QGridLayout(PnlDados);
  // Running grid row: the postfix increment comes with the second column, so a caption and its
  // value share a row before the counter moves on.
  int l = 0;
  lblTotal = new QLabel(PnlDados);
  lblDesconto = new QLabel(PnlDados);
  lblRestante = new QLabel(PnlDados);
  lblTroco = new QLabel(PnlDados);
  grade->addWidget(new QLabel(QStringLiteral("Total: "), PnlDados), l, 0);
  grade->addWidget(lblTotal, l++, 1);
  grade->addWidget(new QLabel(QStringLiteral("Desconto: "), PnlDados), l, 0);
  grade->addWidget(lblDesconto, l++, 1);
  grade->addWidget(new QLabel(QStringLiteral("Restante: "), PnlDados), l, 0);
  grade->addWidget(lblRestante, l++, 1);
  grade->addWidget(new QLabel(QStringLiteral("Troco: "), PnlDados), l, 0);
  grade->addWidget(lblTroco, l++, 1);
  edValorPagamento = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
  edValorPagamento->setObjectName(QStringLiteral("edValorPagamento"));
  campoValor_ = edValorPagamento;
  grade->addWidget(new QLabel(QStringLiteral("Valor Restante"), PnlDados), l, 0);
  grade->addWidget(edValorPagamento, l++, 1);

  // The engine loads the sale; the button area follows its list.
  venda_ = std::make_unique<TVendaDelivery>(id_venda);
  // A reference into the engine, so venda_ must exist before the button area is built on it and
  // must outlive that area.
  TListaPagamentos& lista = venda_->lista;
  ScrollBox1 = new TAreaBotoesPagamento(lista, 110, PnlDados);
  grade->addWidget(ScrollBox1, l++, 0, 1, 2);
  cxGrid1 = new QListWidget(PnlDados);
  cxGrid1->setMaximumHeight(120);
  grade->addWidget(cxGrid1, l++, 0, 1, 2);
  // Hidden and ticked from the start; confirmar still passes its state on to the closing.
  ckFiscal = new QCheckBox(QStringLiteral("Fiscal"), PnlDados);
  ckFiscal->setChecked(true);
  ckFiscal->hide();
  ckImprimirCupom = new QCheckBox(QStringLiteral("Imprimir"), PnlDados);
  grade->addWidget(ckImprimirCupom, l++, 0);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btCPF = adicionarBotao(QStringLiteral("CPF"), [this] { btCPFClick(); });
  BtnDescontos = adicionarBotao(QStringLiteral("Descontos"), [this] { BtnDescontosClick(); });
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  // The row number is captured instead of the item pointer, because deleting a payment redraws
  // this list.
  connect(cxGrid1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int n = cxGrid1->row(item);
    executar([this, n] { cxGrid1ExcluirClick(n); });
  });

  // The list knows no widgets: it pulls the amount from the field through this callback and pushes
  // the remaining value back through the next one.
  lista.ValorCampo = [this] { return edValorPagamento->ValorConfirmado(); };
  // CopiarTotais has to run before mostrarValores, which reads the totals from the sale and not
  // from the list. Focus moves only while the dialog is visible, so calculations made during
  // construction leave it alone.
  lista.MostrarRestante = [this](double restante, bool flag_outros) {
    edValorPagamento->setValue(restante);
    venda_->CopiarTotais();
    mostrarValores();
    if (!flag_outros && isVisible()) edValorPagamento->setFocus();
  };
  lista.BotoesAlterados = [this] { ScrollBox1->Atualizar(); };
  // On a payment button Esc goes back to the kinds and Enter confirms once nothing remains.
  ScrollBox1->OnTecla = [this](QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
      executar([this] { venda_->lista.carregaPagamentosBotoes(); });
      return true;
    }
    // Enter confirms only with nothing remaining and at least one payment listed. With 10.00
    // remaining, or an empty list on a zero total, the function returns false and the key is not
    // claimed here.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter || venda_->lista.valor_restante > 0 || venda_->lista.cdsParcelasPagamentos.IsEmpty()) return false;
    executar([this] { btConfirmaClick(); });
    return true;
  };
  // First fill done by hand, since BotoesAlterados was connected after the area was built.
  ScrollBox1->Atualizar();

  // "Imprimir" is the payments-only mode's choice.
  ckImprimirCupom->setChecked(LerImprimirFechamentoDelivery());
  // In closing mode the box is hidden but keeps the stored choice, which confirmar still reads and
  // done writes back.
  ckImprimirCupom->setVisible(!venda_concluida);
  // Without a positive sale id no totals are calculated and the labels stay blank.
  if (id_venda > 0) CalculaValorPago(true);
}

TfrmControleDeliveryFechamento::~TfrmControleDeliveryFechamento() {
  // The button area hears the engine's payment list: it goes first, while
  // the list it unhooks from still exists (the children would otherwise be
  // deleted by the widget base, after the engine).
  delete ScrollBox1;
  ScrollBox1 = nullptr;
}

// The value field gets its first focus here, as MostrarRestante skips it while the dialog is not
// visible.
void TfrmControleDeliveryFechamento::FormShow() {
  TfrmModelo::FormShow();
  edValorPagamento->setFocus();
}

// Only displays: whatever changed the payments must already have brought the sale's totals up to
// date, through CalculaValorPago or CopiarTotais, or old figures appear.
void TfrmControleDeliveryFechamento::mostrarValores() {
  const TVendaDelivery& v = *venda_;
  lblTotal->setText(moeda(v.Valor(QStringLiteral("valor_total_venda"))));
  lblDesconto->setText(moeda(v.Valor(QStringLiteral("desconto"))));
  lblRestante->setText(moeda(v.Valor(QStringLiteral("valor_restante"))));
  lblTroco->setText(moeda(v.Valor(QStringLiteral("valor_troco"))));
  MostrarParcelas(cxGrid1, venda_->lista);
}

void TfrmControleDeliveryFechamento::CalculaValorPago(bool flag_outros) {
  venda_->CalculaValorPago(flag_outros);
  mostrarValores();
}

// The totals are recalculated even when the list refuses the payment; the caller gets the list's
// own answer.
bool TfrmControleDeliveryFechamento::insereParcela(int id_formapgto, const QString& desc_formapgto, double valor,
                                                   const QString& nro_autorizacao, bool flag_dinheiro,
                                                   bool flag_antecipado, bool flag_fiado, bool forma_vinculada,
                                                   const QString& code_ifood) {
  const bool ok = venda_->lista.insereParcela(id_formapgto, desc_formapgto, valor, nro_autorizacao, flag_dinheiro,
                                              flag_antecipado, flag_fiado, forma_vinculada, code_ifood);
  CalculaValorPago(true);
  return ok;
}

// Rows count from 0 and table records from 1, so row 0 selects record 1. With two payments, row 2
// or row -1 is ignored. The record is positioned first because Delete acts on the current one.
void TfrmControleDeliveryFechamento::cxGrid1ExcluirClick(int linha) {
  db::MemTable& p = venda_->lista.cdsParcelasPagamentos;
  if (linha < 0 || linha >= p.RecordCount()) return;
  p.setRecNo(linha + 1);
  // An advance payment of the order may go too: the list replaces them all.
  if (!ui::Pergunta(QStringLiteral("Deseja excluir o registro?"))) return;
  p.Delete();
  CalculaValorPago(false);
}

// ----------------------------------------------------------------- discount and CPF

double TfrmControleDeliveryFechamento::desconto() const { return venda_->Valor(QStringLiteral("desconto")); }
double TfrmControleDeliveryFechamento::desconto_percent() const {
  return venda_->Valor(QStringLiteral("desconto_percent"));
}

// Changes the sale and the labels; writing the discount onto the items is a separate step,
// requested by BtnDescontosClick once its dialog is confirmed.
void TfrmControleDeliveryFechamento::aplicaDesconto(int tipo, double VlrDesc) {
  venda_->aplicaDesconto(tipo, VlrDesc);
  mostrarValores();
}

// The right is checked before the dialog is built. The fields start from the discount already in
// the sale, and the dialog reaches this form through FormDelivery.
void TfrmControleDeliveryFechamento::BtnDescontosClick() {
  if (!VerificaPermissao(QStringLiteral("desconto_delivery"))) return;
  TfrmDescontoSeparado dialogo(this);
  dialogo.modo_touch = false;
  dialogo.delivery = true;
  dialogo.FormDelivery = this;
  dialogo.edDescontoPercent->setValue(desconto_percent());
  dialogo.edDescontoValor->setValue(desconto());
  ExibirModal(dialogo);
  // The item discount is written before any payment is confirmed, which is why done gives it back
  // unless FTag is 1. The recalculation below runs after a cancelled dialog too.
  if (dialogo.FConfirmouOperacao) venda_->GravarDescontoItens();
  CalculaValorPago(true);
}

// Cancelling or entering an invalid number leaves the old document in place. An empty or blank
// entry is accepted and clears it; otherwise either a valid CPF or a valid CNPJ will do.
void TfrmControleDeliveryFechamento::btCPFClick() {
  QString cpf = venda_->Texto(QStringLiteral("cpf_cliente"));
  if (!ui::InputQuery(QStringLiteral("CPF"), QStringLiteral("Informe o CPF para a venda."), cpf)) return;
  cpf = cpf.trimmed();
  // A document the tax authority would refuse is not taken.
  if (!cpf.isEmpty() && !CPFValido(cpf) && !CNPJValido(cpf)) {
    ui::Mensagem(QStringLiteral("CPF/CNPJ inválido"), QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
    return;
  }
  venda_->Definir(QStringLiteral("cpf_cliente"), cpf);
}

// ----------------------------------------------------------------- keys and closing

void TfrmControleDeliveryFechamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  // Ctrl+G is taken only if the sale's settings use a cash drawer; zeroing Key marks it as
  // handled.
  if (Key == Qt::Key_G && (Shift & Qt::ControlModifier) && venda_->bUtilizaGaveta) {
    Key = 0;
    AbrirGaveta(false);
  }
}

void TfrmControleDeliveryFechamento::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmFechamentoPagamentos::ControlKeyDown(control, Key, Shift);
  // Only the value field gets the keys below; the payment buttons have their own handling in
  // OnTecla.
  if (control != edValorPagamento) return;
  if (Key == Qt::Key_Escape) {
    Key = 0;
    venda_->lista.carregaPagamentosBotoes();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    // Enter here neither adds a payment nor confirms, it only moves the focus: to the confirm
    // button when nothing remains and a payment exists, otherwise to the first payment button.
    if (venda_->lista.valor_restante <= 0 && !venda_->lista.cdsParcelasPagamentos.IsEmpty())
      btConfirma->setFocus();
    else
      ScrollBox1->FocarPrimeiroBotao();
  }
}

void TfrmControleDeliveryFechamento::btCancelarClick() {
  // Set before closing, because done reads FTag to decide whether the item discount is given back.
  FTag = 0;
  Close();
}

void TfrmControleDeliveryFechamento::done(int r) {
  // aberto_ is cleared first, so a second call does not repeat the clean-up.
  if (aberto_) {
    aberto_ = false;
    // A discount written on the items but never confirmed with the payments goes.
    if (FTag != 1) executar([this] { venda_->DevolverDescontoItens(); });
    // The print choice is remembered on cancelling as well as on confirming.
    GuardarOpcaoImprimir(VarianteFechamento::Delivery, ckImprimirCupom->isChecked());
  }
  TfrmModelo::done(r);
}

// The button and Enter on a payment button both come through here, so both run confirmar inside
// the same wrapper.
void TfrmControleDeliveryFechamento::btConfirmaClick() {
  ComBotaoDesligado(btConfirma, [this] { confirmar(); });
}

void TfrmControleDeliveryFechamento::confirmar() {
  TVendaDelivery& v = *venda_;
  TListaPagamentos& lista = v.lista;
  CalculaValorPago(true);
  // Loading the advance payments changes the list, so the totals are calculated again before
  // anything is copied from them.
  if (FCarregaFormas) {
    v.CarregaPagamentosAntecipados();
    CalculaValorPago(true);
  }

  // A snapshot for the closing: sale fields come from the engine, while remaining, change and paid
  // amounts come straight from the list. It must be filled after the recalculations above.
  VendaFechamento vf;
  vf.id_venda = v.FIdVenda;
  vf.nro_venda = v.Inteiro(QStringLiteral("nro_venda"));
  vf.tipo_venda = v.Texto(QStringLiteral("tipo_venda"));
  vf.cli_001 = v.Inteiro(QStringLiteral("id_cliente"));
  vf.nome_cliente = v.Texto(QStringLiteral("nome_cliente"));
  vf.cpf_cliente = v.Texto(QStringLiteral("cpf_cliente"));
  vf.id_caixa = v.Inteiro(QStringLiteral("id_caixa"));
  vf.total = v.Valor(QStringLiteral("valor_total_venda"));
  vf.acrescimos = v.Valor(QStringLiteral("valor_tx"));
  vf.descontos = v.Valor(QStringLiteral("desconto"));
  vf.valor_restante = lista.valor_restante;
  vf.valor_troco = lista.valor_troco;
  vf.total_pago = lista.total_pago;
  vf.modo_encomenda = ModoEncomenda;
  vf.canal = v.Inteiro(QStringLiteral("canal"));
  vf.id_entregador = id_entregador;
  vf.nome_entregador = nome_entregador;
  vf.id_empresa_emissao = id_empresa_emissao;
  vf.conteudo = v.conteudo;

  OpcoesFechamento o;
  o.nfce_contingencia = v.nfce_contingencia;
  o.sugerir_nfce_contingencia = v.sugerir_nfce_contingencia;
  o.utiliza_gaveta = v.bUtilizaGaveta;
  auto e = AbrirConsulta(QStringLiteral("select coalesce(b_utiliza_controle_cliente, false) from empresas "
                                        "where emp_001 = :EMP"),
                         {Projeto.iEmp});
  // A null flag is turned into false by the query and a missing company row by the IsEmpty test.
  o.b_utiliza_controle_cliente = !e->IsEmpty() && e->Fields(0).AsBoolean();
  o.ckImprimirCupom = ckImprimirCupom->isChecked();
  o.ckFiscal = ckFiscal->isChecked();
  o.imprime_cupom_fechamento = v.bImprimeCupomFechamento;
  o.cede_troco_entregador = v.cede_troco_enregador;
  // Fixed before the NFC-e question, so a closing that then turns into an advance issue has been
  // verified as a full closing.
  o.somente_verificar = !venda_concluida;

  PassosFechamento passos;
  passos.owner = this;
  passos.FocarValor = [this] { edValorPagamento->setFocus(); };
  passos.ImprimeCupom = [this](int vias) { venda_->ImprimirRelatorio({.numero_vias = vias}); };

  TFechamentoVenda fechamento(VarianteFechamento::Delivery, vf, lista.Parcelas(), o, passos);
  if (!fechamento.Verificar()) return;  // its message was shown; nothing stored

  // The NFC-e may be issued now, with the payments taken in advance.
  bool antecipar = false;
  // The question appears only outside finalisation mode, with the setting on and no advance NFC-e
  // recorded for this sale; the conditions are tested in that order and the user is asked last.
  if (!FModoFinalizacao && LerNfceAntecipado() && !VendaNfceAntecipado(v.FIdVenda) &&
      Pergunta(QStringLiteral("Deseja emitir NFCe?"))) {
    antecipar = true;
  }
  // Answering yes to the advance NFC-e leads to the other branch even in closing mode: the
  // payments are stored and Executar is not called.
  if (venda_concluida && !antecipar) {
    const ResultadoFechamento r = fechamento.Executar();
    // A refusal keeps the dialog open for another try. Any other result closes it, but only
    // Fechada sets FTag to 1; otherwise done returns the item discount.
    if (r.situacao == SituacaoFechamento::Recusada) return;
    // Without a positive coupon number the sale's own value is left untouched.
    if (r.numero_cupom > 0) v.Definir(QStringLiteral("numero_cupom"), r.numero_cupom);
    FTag = r.situacao == SituacaoFechamento::Fechada ? 1 : 0;
  } else {
    // Must be worked out before the next line clears venda_concluida, which it reads. In
    // payments-only mode it is therefore false, and an advance document goes out as NFC-e.
    const bool sat = venda_concluida && fechamento.ComDocumento() && LerUtilizaSAT();
    venda_concluida = false;
    // On false the dialog stays open with FTag unchanged.
    if (!pagamentosAntecipados(antecipar, sat)) return;
    FTag = 1;
  }
  Close();
}

// The payments-only confirm: one transaction, then the kitchen, the document
// issued in advance or the slip.
bool TfrmControleDeliveryFechamento::pagamentosAntecipados(bool antecipar, bool sat) {
  TVendaDelivery& v = *venda_;
  PagamentosAntecipados p{.ModoEncomenda = ModoEncomenda};
  // producao has three states: unset when the kitchen is not to be printed for, true without
  // asking when the question is switched off, and otherwise the user's answer. It is settled
  // before the write, so no question waits inside the transaction.
  if (v.imprimir_cozinha)
    p.producao = !LerPerguntaImprimirProd() || Pergunta(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?"));
  if (!v.GravarPagamentosAntecipados(p)) return false;
  // Tickets are printed only after the payments are stored, and only for a set and true value; an
  // unset one must not be dereferenced.
  if (p.producao && *p.producao) ImprimePedidoProducaoDiretaNovo(v.FIdVenda, false);
  // The payments are stored: what follows may fail without taking them back.
  const auto aviso = [](const QString& texto, const std::exception& e) {
    ui::Mensagem(texto + MenuServices::TextoExcecao(e), QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
  };
  // This branch returns true whether or not the document was issued, since the payments are
  // already stored; the slip below is then not printed.
  if (antecipar) {
    bool ok = false;
    if (sat) {
      ok = EmitirCFeVenda(v.FIdVenda, id_empresa, ckImprimirCupom->isChecked());
    } else {
      GerarNFCe gerador;
      gerador.imprimirNota = Pergunta(QStringLiteral("Deseja imprimir a NFCE?"));
      gerador.Antecipado = true;
      try {
        ok = gerador.Autorizar(v.FIdVenda, id_empresa, v.nfce_contingencia, true, id_empresa_emissao);
        // A refused document is said: the order then goes without it.
        if (!ok)
          ui::Mensagem(QStringLiteral("Código erro NFCe: %1\r\n").arg(gerador.codigoRet) + gerador.mensagem,
                       QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
      } catch (const std::exception& e) {
        aviso(QStringLiteral("Problema ao gerar NFCe. Detalhes do erro:\r\n"), e);
      }
    }
    // Marked only after success; confirmar checks for an advance NFC-e before offering one.
    if (ok) v.MarcarNfceAntecipado();
    return true;
  }
  if (!ckImprimirCupom->isChecked()) return true;
  try {
    // An abort during printing is passed over silently, while other standard exceptions are shown;
    // either way the result stays true because the payments are stored.
    v.ImprimirRelatorio({});
  } catch (const ui::AbortException&) {
  } catch (const std::exception& e) {
    aviso(QStringLiteral("Não foi possível imprimir o cupom. Detalhes do erro:\r\n"), e);
  }
  return true;
}
