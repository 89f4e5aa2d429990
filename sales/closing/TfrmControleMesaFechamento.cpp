/*
 * Builds and runs the closing of one sale taken by id: the constructor reads the options, copies
 * the sale into the one-row record cdsVendaMesa, builds the widgets and hooks the payment list to
 * them. The payment list holds the payments and the amounts; CalculaValorPago makes it recompute
 * and copies the results into the record, and DefineRestante supplies what is owed, noting the fee
 * on the way. Changes to payments, fee and customer end in mostrarValores, which redraws the
 * labels. Confirming recomputes once more, packs record, amounts and options, and hands them to
 * the shared fecharVenda, which gets the receipt printing as a callback.
 */
#include "sales/closing/TfrmControleMesaFechamento.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/CupomVenda.h"
#include "sales/closing/AreaBotoesPagamento.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/RegistroVenda.h"
#include "shell/Comissao.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"

namespace {

QString moeda(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }

bool lerOpcao(const char* chave) {
  return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), false);
}
QString lerTexto(const char* chave) { return LerConfiguracaoTexto(QString::fromLatin1(chave), QString(), QString()); }

}  // namespace

// The open cash register is checked before the sale is read or a widget is built: with iIDCaixa at
// 0 the user gets the notice and ui::Abort() is called.
TfrmControleMesaFechamento::TfrmControleMesaFechamento(QWidget* owner, int id_venda, bool modo_touch, bool modomesas)
    : TfrmFechamentoVendaMesa(owner), idVenda_(id_venda), modoTouch_(modo_touch), modoMesas_(modomesas) {
  setObjectName(QStringLiteral("frmControleMesaFechamento"));
  setCaption(QStringLiteral("Mesa - Fechamento"));
  setTitulo(QStringLiteral("Fechamento Mesa"));
  carregaCaixaUsuario();
  if (Projeto.iIDCaixa == 0) {
    ui::Aviso(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
    ui::Abort();
  }
  // The order matters. The record must exist before DefineRestante can write valor_comissao to it,
  // and the widgets before the hooks below, which use the amount field and the labels without
  // checking them.
  lerOpcoes();
  carregarVenda();
  montarTela();

  // The hooks are the payment list's link to this form: the amount typed, the amount owed, and
  // where to show what remains. They capture `this`, so the destructor has to take them back.
  lista.ValorCampo = [this] { return edValorPagamento->ValorConfirmado(); };
  lista.ValorDevido = [this] { return DefineRestante(); };
  lista.MostrarRestante = [this](double restante, bool flag_outros) {
    edValorPagamento->setValue(restante);
    // With flag_outros set the focus stays where it is. The visibility test keeps the
    // constructor's own calculation from moving the focus before the form is on screen.
    if (!flag_outros && isVisible() && edValorPagamento->isEnabled()) {
      edValorPagamento->setFocus();
      edValorPagamento->selectAll();
    }
    mostrarValores();
  };
  lista.ContarFormasPagamento();
  lista.carregaPagamentosBotoes();
  lista.CarregarPagamentosAntecipados(idVenda_);
  // This calls the list directly, not the form's CalculaValorPago, so the record's paid, remaining
  // and change fields are still 0.0 afterwards; FormShow fills them.
  lista.CalculaValorPago(true);
}

// The list belongs to the base class and outlives this part of the object. Clearing the hooks
// keeps the base's teardown from calling into a form whose own members are already gone.
TfrmControleMesaFechamento::~TfrmControleMesaFechamento() {
  lista.MostrarRestante = nullptr;
  lista.ValorDevido = nullptr;
  lista.ValorCampo = nullptr;
}

void TfrmControleMesaFechamento::lerOpcoes() {
  lerOpcoesComuns();
  b_taxa_adicional = LerTaxaComissaoEmpresa();
  sMensagemTxServico = lerTexto("EDMENSAGEMTXSERVICO");
  sMensagemCouvert = lerTexto("EDMENSAGEMCOUVERTMESA");
  // A cover charge text of blanks counts as not set, so the receipt still gets a label for that
  // line.
  if (sMensagemCouvert.trimmed().isEmpty()) sMensagemCouvert = QStringLiteral("Couvert (+):");
  cede_troco_garcom = lerOpcao("CKCEDERTROCOGARCOMMESA");
  imprime_varias_vias_cupom = lerOpcao("CKIMPRIMIRVARIASVIASCUPOMMESA");
  agrupa_itens_cupom = lerOpcao("CKAGRUPARITENSIGUAISIMPRESSAOMESA");
}

// Fills the record from the sale, its table and its customer. The left joins keep a sale that has
// no table or customer. A CPF or name stored on the sale wins over the customer's: with
// cpf_cliente empty and cli_004 filled, the record gets cli_004.
void TfrmControleMesaFechamento::carregarVenda() {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral(
                     "select m.mes_001 as id_mesa, v.ven_001 as id_venda, coalesce(v.ven_029, 0) as nro_venda, "
                     "  coalesce(v.ven_024, '') as tipo_venda, coalesce(m.mes_003, 0) as nro_mesa, "
                     "  coalesce(m.mes_002, '') as descricao_mesa, coalesce(v.ven_009, 0) as valor_venda, "
                     "  coalesce(v.ven_029, -1) as cod_venda, coalesce(v.desconto_total, 0) as desconto, "
                     "  coalesce(nullif(v.cpf_cliente, ''), c.cli_004, '') as cpf_cliente, "
                     "  coalesce(v.id_caixa_abertura, 0) as id_caixa, "
                     "  coalesce(nullif(v.nome_cliente, ''), c.cli_002, '') as nome_cliente, "
                     "  coalesce(v.numero_cupom, 0) as numero_cupom, coalesce(v.cli_001, 0) as cli_001 "
                     "from venda v "
                     "left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001 "
                     "left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
                     "left join caixa x on x.id_caixa = v.id_caixa_abertura and x.id_empresa = v.emp_001 "
                     "where v.ven_001 = :VEN and v.emp_001 = :EMP"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda_);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  // The content is read once, here, and goes unchanged to the closing in confirmar as v.conteudo,
  // so the closing is told which content this form was opened with.
  conteudo_ = LerConteudoVenda(ConexaoPrincipal(), Projeto.iEmp, idVenda_);
  using db::FieldType;
  // The copy loop below finds fields by column name, so each column of the select needs a field of
  // the same name here. The reverse isn't required: observacoes and the payment totals have no
  // column in the query.
  for (const char* campo : {"id_mesa", "id_venda", "nro_venda", "nro_mesa", "cod_venda", "id_caixa", "numero_cupom",
                            "cli_001"})
    cdsVendaMesa.addField(QString::fromLatin1(campo), FieldType::Integer);
  for (const char* campo : {"tipo_venda", "descricao_mesa", "cpf_cliente", "nome_cliente", "observacoes"})
    cdsVendaMesa.addField(QString::fromLatin1(campo), FieldType::String);
  for (const char* campo : {"valor_venda", "desconto", "total_pago", "total_pago_antecipado", "valor_restante",
                            "valor_troco", "valor_comissao"})
    cdsVendaMesa.addField(QString::fromLatin1(campo), FieldType::Float);
  cdsVendaMesa.CreateDataSet();
  cdsVendaMesa.Append();
  // An empty result copies nothing, yet the row is still posted with the sale's id, so later reads
  // of the record find a row.
  for (int i = 0; i < q->FieldCount() && !q->IsEmpty(); ++i)
    cdsVendaMesa.FieldByName(q->Fields(i).FieldName()).setValue(q->Fields(i).Value());
  if (q->IsEmpty()) cdsVendaMesa.FieldByName(QStringLiteral("id_venda")).setAsInteger(idVenda_);
  for (const char* campo : {"total_pago", "total_pago_antecipado", "valor_restante", "valor_troco", "valor_comissao"})
    cdsVendaMesa.FieldByName(QString::fromLatin1(campo)).setAsFloat(0.0);
  cdsVendaMesa.Post();
}

void TfrmControleMesaFechamento::montarTela() {
  auto* grade = new QGridLayout(PnlDados);
  int l = 0;
  // Adds one caption and value row, stores the value label in the member passed by reference and
  // returns the caption. Only the table's caption is kept, because FormShow hides it together with
  // its number.
  auto linha = [&](const QString& rotulo, QLabel*& valor) {
    auto* r = new QLabel(rotulo, PnlDados);
    valor = new QLabel(PnlDados);
    grade->addWidget(r, l, 0);
    grade->addWidget(valor, l++, 1);
    return r;
  };
  linha(QStringLiteral("Venda:"), lbNumeroVenda);
  lbMesa = linha(QStringLiteral("Mesa:"), lbNroMesa);
  linha(QStringLiteral("Cliente:"), lbCliente);
  linha(QStringLiteral("Total:"), lbTotal);
  linha(QStringLiteral("Desconto:"), lbDesconto);
  linha(QStringLiteral("Comissão:"), lbComissao);
  linha(QStringLiteral("Pago:"), lbTotalPago);
  linha(QStringLiteral("Restante:"), lbRestante);
  linha(QStringLiteral("Troco:"), lbTroco);
  edValorPagamento = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
  edValorPagamento->setObjectName(QStringLiteral("edValorPagamento"));
  // The shared base works with the amount field through this pointer, so it must be set once the
  // field exists.
  campoValor_ = edValorPagamento;
  grade->addWidget(new QLabel(QStringLiteral("Valor:"), PnlDados), l, 0);
  grade->addWidget(edValorPagamento, l++, 1);
  ScrollBox1 = new TAreaBotoesPagamento(lista, 110, PnlDados);
  ScrollBox1->setMinimumSize(790, 150);
  grade->addWidget(ScrollBox1, l++, 0, 1, 2);
  cxButton1 = new QPushButton(QStringLiteral("Voltar"), PnlDados);
  grade->addWidget(cxButton1, l++, 0);
  cxGrid1 = new QListWidget(PnlDados);
  grade->addWidget(cxGrid1, l++, 0, 1, 2);
  ckImprimirCupom = new QCheckBox(QStringLiteral("Imprimir"), PnlDados);
  ckImprimirCupom->setChecked(LerImprimirFechamentoMesaBalcao());
  ckFiscal = new QCheckBox(QStringLiteral("Fiscal"), PnlDados);
  ckFiscal->setVisible(emite_fiscal);
  CkbConsumo = new QCheckBox(QStringLiteral("Consumo"), PnlDados);
  auto* ticks = new QHBoxLayout;
  ticks->addWidget(ckImprimirCupom);
  ticks->addWidget(ckFiscal);
  ticks->addWidget(CkbConsumo);
  grade->addLayout(ticks, l++, 0, 1, 2);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btCPF = adicionarBotao(QStringLiteral("CPF"), [this] { btCPFClick(); });
  btCliente = adicionarBotao(QStringLiteral("Cliente"), [this] { btClienteClick(); });
  btComissao = adicionarBotao(QStringLiteral("Comissão"), [this] { btComissaoClick(); });
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  connect(cxButton1, &QPushButton::clicked, this, [this] { executar([this] { AdvGlowButton4Click(); }); });
  montarMenuCliente();
  // The row number is captured instead of the item: removing a payment refills the list, and the
  // item pointer might not survive that.
  connect(cxGrid1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int n = cxGrid1->row(item);
    executar([this, n] { cxGrid1DBTableView1Column1PropertiesButtonClick(n); });
  });
}

// ----------------------------------------------------------------- the record

void TfrmControleMesaFechamento::DefinirCliente(int cli_001) {
  // 0 stands for no customer in the record, and a negative id is stored as 0 too. Remover1Click
  // relies on this by passing 0.
  Definir(QStringLiteral("cli_001"), std::max(cli_001, 0));
  Definir(QStringLiteral("nome_cliente"), NomeClienteEmpresa(cli_001));
  mostrarValores();
}

// Paid, remaining and change come from the payment list, not from their copies in the record: the
// MostrarRestante hook can call this while CalculaValorPago hasn't copied them yet. The fee does
// come from the record, where DefineRestante puts it.
void TfrmControleMesaFechamento::mostrarValores() {
  lbNumeroVenda->setText(QString::number(Inteiro(QStringLiteral("nro_venda"))));
  lbNroMesa->setText(QString::number(Inteiro(QStringLiteral("nro_mesa"))));
  lbCliente->setText(Texto(QStringLiteral("nome_cliente")));
  lbTotal->setText(moeda(Valor(QStringLiteral("valor_venda"))));
  lbDesconto->setText(moeda(Valor(QStringLiteral("desconto"))));
  lbComissao->setText(moeda(Valor(QStringLiteral("valor_comissao"))));
  lbTotalPago->setText(moeda(lista.total_pago));
  lbRestante->setText(moeda(lista.valor_restante));
  lbTroco->setText(moeda(lista.valor_troco));
  MostrarParcelas(cxGrid1, lista);
}

// Answers the list's ValorDevido hook. Besides returning the amount owed it stores the fee found
// by the global function, so asking for the amount also refreshes valor_comissao. The `::` is
// needed because this method hides the global one of the same name.
double TfrmControleMesaFechamento::DefineRestante() {
  double comissao = 0.0;
  const double devido = ::DefineRestante(idVenda_, comissao);
  Definir(QStringLiteral("valor_comissao"), comissao);
  return devido;
}

// The list computes first and the record is copied from it afterwards; the closing and the receipt
// read the record, so changes to the payments should go through here and not through the list
// alone.
void TfrmControleMesaFechamento::CalculaValorPago(bool flag_outros) {
  lista.CalculaValorPago(flag_outros);
  Definir(QStringLiteral("total_pago"), lista.total_pago);
  Definir(QStringLiteral("total_pago_antecipado"), lista.total_pago_antecipado);
  Definir(QStringLiteral("valor_restante"), lista.valor_restante);
  Definir(QStringLiteral("valor_troco"), lista.valor_troco);
  mostrarValores();
}

// ----------------------------------------------------------------- showing and keys

void TfrmControleMesaFechamento::FormShow() {
  TfrmModelo::FormShow();
  ckFiscal->setChecked(emite_fiscal);
  // A counter sale ("B") has no table, so both the caption and the number are hidden.
  const bool balcao = Texto(QStringLiteral("tipo_venda")) == QLatin1String("B");
  lbMesa->setVisible(!balcao);
  lbNroMesa->setVisible(!balcao);
  ArredondarCantos(PnlDados, 12);
  ArredondarCantos(pnBotoes, 12);
  // The sale's total less its discount, without the fee: 120.00 with a discount of 20.00 gives
  // 100.00. It is taken when the form is shown and handed to the closing as it is, not recomputed
  // on confirming.
  FSubTotal = txt::ArredondarMoeda(BuscarTotalVenda(idVenda_) - BuscarDescontoTotalVenda(idVenda_));
  CkbConsumo->setChecked(false);
  CkbConsumo->setVisible(LerHabilitarGuiaMesa());
  CalculaValorPago(true);
  edValorPagamento->setFocus();
  edValorPagamento->selectAll();
}

void TfrmControleMesaFechamento::confirmarPorTecla(int tecla) {
  // Each of the three keys confirms once per opening of the form, whatever
  // that confirm answered; then only the button confirms.
  if (teclaConfirma(tecla, ckImprimirCupom)) btConfirmaClick();
}

// The base sees the key first, and a key it sets to 0 matches no case here. Setting Key to 0 marks
// it as used.
void TfrmControleMesaFechamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  const bool noValor = focusWidget() == edValorPagamento;
  switch (Key) {
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F4: {
      // The key is copied before it is cleared, since confirmarPorTecla still has to know which of
      // the three it was.
      const int tecla = Key;
      Key = 0;
      confirmarPorTecla(tecla);
      break;
    }
    case Qt::Key_Escape:
      Key = 0;
      // In the amount field a second row of methods goes back to the kinds first.
      if (noValor && lista.MostrandoFormasDoTipo())
        AdvGlowButton4Click();
      else
        btCancelarClick();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is only taken over in the amount field; elsewhere Key stays as it is for the control
      // that has the focus.
      if (!noValor) break;
      Key = 0;
      // With 50.00 owed and 50.00 paid the remainder is 0 and Enter leads to the confirm button;
      // with 20.00 left it leads to the first payment button.
      if (lista.valor_restante <= 0)
        btConfirma->setFocus();
      else
        ScrollBox1->FocarPrimeiroBotao();
      break;
    default:
      break;
  }
}

// The print tick is stored whatever r is, so a cancelled closing keeps the choice just as a
// confirmed one does.
void TfrmControleMesaFechamento::done(int r) {
  GuardarOpcaoImprimir(VarianteFechamento::Mesa, ckImprimirCupom->isChecked());
  TfrmModelo::done(r);
}

void TfrmControleMesaFechamento::btCancelarClick() {
  // Tag is set before Close so that the caller reads 0, not closed, once the form is gone from the
  // screen.
  Tag = 0;
  Close();
}

// Shared by the "Voltar" button and by Escape in the amount field: reloading the buttons goes back
// from the methods of one kind to the kinds.
void TfrmControleMesaFechamento::AdvGlowButton4Click() { lista.carregaPagamentosBotoes(); }

void TfrmControleMesaFechamento::cxGrid1DBTableView1Column1PropertiesButtonClick(int linha) {
  // Nothing is recomputed when excluirParcela answers false, as then no payment was removed.
  if (excluirParcela(linha)) CalculaValorPago(false);
}

// ----------------------------------------------------------------- customer, CPF, fee

void TfrmControleMesaFechamento::btClienteClick() {
  // Without a customer there is nothing to change or remove, so the choice opens directly instead
  // of the menu.
  if (Inteiro(QStringLiteral("cli_001")) <= 0) {
    Alterar1Click();
    return;
  }
  // The menu opens upwards: a menu 60 pixels high starts 60 pixels above the button's top edge.
  if (isVisible()) pmCliente->popup(btCliente->mapToGlobal(QPoint(0, -pmCliente->sizeHint().height())));
}

// Returns the customer now in the record, so after a cancelled choice the caller gets the former
// id, or 0 if there was none.
int TfrmControleMesaFechamento::Alterar1Click() {
  // The purchase count is raised by the closing itself, for the customer the sale is closed with.
  if (const std::optional<int> escolhido = escolherCliente()) DefinirCliente(*escolhido);
  return Inteiro(QStringLiteral("cli_001"));
}

void TfrmControleMesaFechamento::Remover1Click() { DefinirCliente(0); }

void TfrmControleMesaFechamento::btCPFClick() {
  QString valor = Texto(QStringLiteral("cpf_cliente"));
  // The box opens with the CPF now in the record, and cancelling it leaves the record alone.
  if (!ui::InputQuery(QStringLiteral("CPF"), QStringLiteral("Informe o CPF para a venda."), valor)) return;
  Definir(QStringLiteral("cpf_cliente"), valor);
  if (!CPFValido(valor) && !CNPJValido(valor)) ui::Aviso(QStringLiteral("CPF/CNPJ inválido"));
}

// Hands the fee dialog its figures as properties set by name, so the names must match those the
// registered form declares.
void TfrmControleMesaFechamento::btComissaoClick() {
  if (!FormularioRegistrado(QStringLiteral("TfrmComissao"))) {
    ui::Aviso(QStringLiteral("A alteração da comissão ainda não está disponível neste sistema."));
    return;
  }
  auto f = CriarFormulario(QStringLiteral("TfrmComissao"), this);
  const double itens = TotalItensComissao(idVenda_);
  // The highest fee offered is 10% of the items that carry a fee: items of 85.50 give 8.55.
  const double maxima = txt::ArredondarMoeda(itens * 10.0 / 100.0);
  double atual = 0.0;
  ::DefineRestante(idVenda_, atual);
  const double total = BuscarTotalVenda(idVenda_);
  f->setProperty("FIdVenda", idVenda_);
  f->setProperty("FVlrComissaoMaxima", maxima);
  f->setProperty("FComissao", atual);
  // The total with the fee is built from the sale's total and the present fee: 100.00 and 8.50
  // give 108.50, beside 100.00 without it.
  f->setProperty("FTotal", txt::ArredondarMoeda(total + atual));
  f->setProperty("FTotalSemComissao", total);
  ExibirModal(*f);
  f.reset();
  // What the dialog stored is read back from the sale.
  CalculaValorPago(false);
}

// ----------------------------------------------------------------- confirm

void TfrmControleMesaFechamento::btConfirmaClick() {
  // The button and the keys F4, F6 and F7 all end up here, so confirmar has a single way in.
  ComBotaoDesligado(btConfirma, [this] { confirmar(); });
}

void TfrmControleMesaFechamento::confirmar() {
  // Recomputing comes first because the fields below are read from the record and the list; a fee
  // changed since the last calculation reaches v only this way.
  CalculaValorPago(true);
  b_imprimir_fechamento = ckImprimirCupom->isChecked();

  VendaFechamento v = vendaDoRegistro(idVenda_);
  v.total = Valor(QStringLiteral("valor_venda"));
  v.valor_comissao = Valor(QStringLiteral("valor_comissao"));
  // The fee is the only surcharge this form passes on, so the same amount stands in both fields: a
  // fee of 10.00 gives 10.00 in each. Adding the two would count it twice.
  v.acrescimos = v.valor_comissao;
  v.descontos = Valor(QStringLiteral("desconto"));
  v.total_pago = lista.total_pago;
  v.valor_restante = lista.valor_restante;
  v.valor_troco = lista.valor_troco;
  v.conteudo = conteudo_;

  // The base supplies the shared options; the lines below add what only this form knows. The print
  // choice is the value just put in b_imprimir_fechamento, so caller and closing see the same one.
  OpcoesFechamento o = opcoesDoFechamento();
  o.FModoMesas = modoMesas_;
  o.modo_touch = modoTouch_;
  o.ckImprimirCupom = b_imprimir_fechamento;
  o.CkbConsumo = CkbConsumo->isChecked();
  o.FSubTotal = FSubTotal;

  PassosFechamento passos = passosDoFechamento();
  // The callback captures `this`, so the steps may only be used while the form exists.
  passos.ImprimeCupom = [this](int vias) { ImprimeCupom(vias); };
  fecharVenda(VarianteFechamento::Mesa, v, o, passos);
}

// ----------------------------------------------------------------- receipt

void TfrmControleMesaFechamento::ImprimeCupom(int numero_vias) {
  // The customer the closing stored (the instalment dialog may have changed it).
  Definir(QStringLiteral("cli_001"), BuscarClienteVenda(idVenda_));
  // The datasets are opened before printing because the call below only receives pointers to them.
  // They use the customer id just read back, not the one chosen on screen.
  conjuntos.Abrir(ConexaoPrincipal(), {.idVenda = idVenda_,
                                       .idCliente = Inteiro(QStringLiteral("cli_001")),
                                       .taxa10 = b_taxa_adicional,
                                       .agruparItens = agrupa_itens_cupom,
                                       .opcionais = EstiloOpcionaisCupom::Mesa});
  // The sale's totals come from the record as confirmar last computed them, and the payments
  // straight from the list's own dataset.
  ImprimeVendaPOS({.dsVenda = &cdsVendaMesa,
                   .dsDadosCliente = &conjuntos.qrDadosCliente,
                   .dsVendaItem = &conjuntos.qrVendaItemRep,
                   .dsVendaItemOpcional = &conjuntos.qrVendaItemOpcional,
                   .dsVendaItemFracionadoRep = &conjuntos.qrVendaItemFracionadoRep,
                   .dsVendaItemFracionadoOpcional = &conjuntos.qrVendaItemFracionadoOpcional,
                   .dsParcelasPagamentos = &lista.cdsParcelasPagamentos,
                   .dsCreceberFiado = &conjuntos.qrCreceberFiado,
                   .variacao_relatorio = 1,
                   .mensagem_couvert = sMensagemCouvert,
                   .mensagem_final = sMensagemTxServico,
                   .mensagem_comanda = QString(),
                   .impressora = QStringLiteral("CAIXA"),
                   .numero_vias = numero_vias});
}
