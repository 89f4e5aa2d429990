/*
 * Runs the counter's closing dialog: it opens a sale, takes payments and a discount, and hands the
 * result to the shared closing procedure. abrir reads the sale into the one-row record
 * cdsVendaMesa and loads the advance payments. From then on the record says what is due and the
 * payment list what is paid, and CalculaValorPago brings the two into step after a change. A
 * confirmed discount is written to the sale's items at once, so the original item discounts are
 * kept and given back when the dialog closes with Tag other than 1.
 */
#include "sales/closing/TfrmControleBalcaoFechamento.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/CupomVenda.h"
#include "sales/closing/AreaBotoesPagamento.h"
#include "sales/closing/ConjuntosCupom.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/RegistroVenda.h"
#include "shell/Comissao.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

namespace {

// A customer name that stands for no name. It is compared after trimming and in capitals, and an
// empty name is written to the sale in its place.
const QString kNaoIdentificado = QStringLiteral("NAO IDENTIFICADO");

QString moeda(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }
double centavos(double v) { return txt::Arredondar(v, 2); }

bool opcao(const char* chave) { return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), false); }
QString texto(const char* chave) { return LerConfiguracaoTexto(QString::fromLatin1(chave), QString(), QString()); }
double decimal(const char* chave) { return LerConfiguracaoDecimal(QString::fromLatin1(chave), QString(), 0.0); }

// The sale record: the sale with its table, customer and cash session, and its
// active items summed.
constexpr const char* kSqlVenda =
    "select coalesce(m.mes_001, 0) as id_mesa, m.mes_003 as nro_mesa, v.ven_001 as id_venda, "
    "  v.ven_029 as nro_venda, v.ven_024 as tipo_venda, v.nome_comanda, "
    "  case when v.ven_024 = 'M' then m.mes_002 "
    "       when v.ven_024 = 'C' then 'COMANDA ' || coalesce(cast(v.ven_026 as varchar), '') "
    "       else 'BALCÃO' end as descricao_mesa, "
    "  coalesce(v.ven_009, 0) as valor_venda, coalesce(v.ven_029, -1) as cod_venda, "
    "  trim(coalesce(m.mes_002, '') || ' ' || coalesce(v.ven_027, '')) as nro_nome_mesa, "
    "  v.dat_001_1 as data_abertura, coalesce(v.nro_couvert_m, 0) as nro_couvert_m, "
    "  coalesce(v.nro_couvert_f, 0) as nro_couvert_f, coalesce(v.nro_pessoas, 0) as nro_pessoas, "
    "  coalesce(nullif(trim(v.cpf_cliente), ''), c.cli_004, '') as cpf_cliente, coalesce(cx.id_caixa, 0) as id_caixa, "
    "  v.ven_027 as obs_mesa, it.descontos as valor_desconto_itens, it.quantos as nro_itens, "
    "  coalesce(v.cli_001, 0) as cli_001, v.numero_cupom, coalesce(v.revogou_comissao, false) as revogou_comissao, "
    "  coalesce(v.perc_comissao, 0) as perc_comissao, "
    "  coalesce(nullif(trim(v.nome_cliente), ''), c.cli_002, '') as nome_cliente, it.total as total_itens "
    "from venda v "
    "cross join (select coalesce(sum(coalesce(desconto, 0)), 0) as descontos, "
    "  coalesce(sum(coalesce(ite_005, 0)), 0) as total, count(*) as quantos "
    "  from vendaitem where ven_001 = :VEN and emp_001 = :EMP and sit_001 = 4) it "
    "left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001 "
    "left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
    "left join caixa cx on cx.id_caixa = v.id_caixa_abertura and cx.id_empresa = v.emp_001 "
    "where v.ven_001 = :VEN and v.emp_001 = :EMP";

// The items a discount is shared over (state not 0, 1, 2 or 3).
constexpr const char* kSqlItensDesconto =
    "select ite_001, coalesce(desconto, 0), coalesce(ite_005, 0) from vendaitem "
    "where ven_001 = :VEN and emp_001 = :EMP and sit_001 not in (0, 1, 2, 3) order by ite_001";

}  // namespace

TfrmControleBalcaoFechamento::TfrmControleBalcaoFechamento(QWidget* owner) : TfrmFechamentoVendaMesa(owner) {
  b_imprimir_fechamento = true;
  setObjectName(QStringLiteral("frmControleBalcaoFechamento"));
  setCaption(QStringLiteral("Fechamento - Balcão"));
  setTitulo(QStringLiteral("Fechamento Venda Direta"));
  resize(820, 560);

  auto* grade = new QGridLayout(PnlDados);
  int l = 0;
  lblValorTotal = new QLabel(PnlDados);
  lblValorDesconto = new QLabel(PnlDados);
  lblRestante = new QLabel(PnlDados);
  grade->addWidget(new QLabel(QStringLiteral("Total: "), PnlDados), l, 0);
  grade->addWidget(lblValorTotal, l++, 1);
  grade->addWidget(new QLabel(QStringLiteral("Desconto: "), PnlDados), l, 0);
  grade->addWidget(lblValorDesconto, l++, 1);
  grade->addWidget(new QLabel(QStringLiteral("Restante: "), PnlDados), l, 0);
  grade->addWidget(lblRestante, l++, 1);
  edtValor = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
  edtValor->setObjectName(QStringLiteral("edtValor"));
  campoValor_ = edtValor;
  grade->addWidget(new QLabel(QStringLiteral("Valor:"), PnlDados), l, 0);
  grade->addWidget(edtValor, l++, 1);
  lblNomePainel = new QLabel(QStringLiteral("Nome Painel:"), PnlDados);
  edtNomeCliente = new QLineEdit(PnlDados);
  edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
  grade->addWidget(lblNomePainel, l, 0);
  grade->addWidget(edtNomeCliente, l++, 1);
  ScrollBox1 = new TAreaBotoesPagamento(lista, 106, PnlDados);
  grade->addWidget(ScrollBox1, l++, 0, 1, 2);
  // The payments taken, as the table closing lists them; a double click removes one.
  lstPagamentos = new QListWidget(PnlDados);
  lstPagamentos->setObjectName(QStringLiteral("lstPagamentos"));
  lstPagamentos->setMaximumHeight(110);
  grade->addWidget(lstPagamentos, l++, 0, 1, 2);
  connect(lstPagamentos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The row number is taken now and the item itself is not kept, because a removal ends in
    // mostrarValores, which fills this list anew.
    const int n = lstPagamentos->row(item);
    executar([this, n] { ExcluirPagamento(n); });
  });
  ckImprimir = new QCheckBox(QStringLiteral("Imprimir"), PnlDados);
  ckFiscal = new QCheckBox(QStringLiteral("Fiscal"), PnlDados);
  grade->addWidget(ckImprimir, l, 0);
  grade->addWidget(ckFiscal, l++, 1);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btVoltar = adicionarBotao(QStringLiteral("Voltar"), [this] { btVoltarClick(); });
  btCPF = adicionarBotao(QStringLiteral("CPF"), [this] { btCPFClick(); });
  btCliente = adicionarBotao(QStringLiteral("Cliente"), [this] { btClienteClick(); });
  btDescontos = adicionarBotao(QStringLiteral("Descontos"), [this] { btDescontosClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  // Hidden until abrir has loaded a sale, since a discount is worked out from the sale record.
  btDescontos->hide();
  montarMenuCliente();

  // The hooks have to be in place before abrir runs: loading the advance payments already asks for
  // the amount due and reports the remaining one.
  lista.ValorCampo = [this] { return edtValor->ValorConfirmado(); };
  // Reads a calculated field, so CalcularCampos must have run since the last change to the fee,
  // the cover or the discount.
  lista.ValorDevido = [this] { return Valor(QStringLiteral("valor_total_venda")); };
  lista.MostrarRestante = [this](double restante, bool flag_outros) {
    edtValor->setValue(restante);
    if (!flag_outros) edtValor->setFocus();
  };
  lista.BotoesAlterados = [this] { ScrollBox1->Atualizar(); };
}

TfrmControleBalcaoFechamento::~TfrmControleBalcaoFechamento() = default;

// ----------------------------------------------------------------- the sale record

void TfrmControleBalcaoFechamento::lerConfiguracoes(const QString& tipo) {
  // A type that is neither B nor C falls through to the settings of a table sale. Type B has no
  // service fee and no cover charge, whatever the settings say.
  const bool balcao = tipo == QLatin1String("B");
  const bool comanda = tipo == QLatin1String("C");
  b_taxa_adicional = balcao ? false : comanda ? opcao("TAXAADICIONALCOMANDA") : opcao("TAXAADICIONAL");
  b_couvert = balcao ? false : comanda ? opcao("CKCOUVERTCOMANDA") : opcao("CKCOUVERTMESA");
  valor_couvert_masc = balcao ? 0.0 : comanda ? decimal("EDVALORCOUVERTMASCCOMANDA") : decimal("EDVALORCOUVERTMASC");
  valor_couvert_fem = balcao ? 0.0 : comanda ? decimal("EDVALORCOUVERTFEMCOMANDA") : decimal("EDVALORCOUVERTFEM");
  sMensagemTxServico =
      balcao ? QString() : comanda ? texto("EDMENSAGEMTXSERVICOCOMANDA") : texto("EDMENSAGEMTXSERVICO");
  sMensagemCouvert = balcao ? QString() : comanda ? texto("EDMENSAGEMCOUVERTCOMANDA") : texto("EDMENSAGEMCOUVERTMESA");
  // A blank setting would leave the cover line on the receipt without a caption.
  if (sMensagemCouvert.trimmed().isEmpty()) sMensagemCouvert = QStringLiteral("Couvert (+):");
  b_aguarda_liberacao = comanda && opcao("CKLIBERACAOPOSFECHAMENTOCOMANDA");
  utiliza_painel_senha = balcao && opcao("CKUTILIZAPAINELSENHABALCAO");
  cede_troco_garcom = balcao ? false : comanda ? opcao("CKCEDERTROCOGARCOMCOMANDA") : opcao("CKCEDERTROCOGARCOMMESA");
  imprime_varias_vias_cupom = balcao    ? opcao("CKIMPRIMIRVARIASVIASCUPOMBALCAO")
                              : comanda ? opcao("CKIMPRIMIRVARIASVIASCUPOMCOMANDA")
                                        : opcao("CKIMPRIMIRVARIASVIASCUPOMMESA");
  agrupa_itens_cupom = balcao    ? false
                       : comanda ? opcao("CKAGRUPARITENSIGUAISIMPRESSAOCOMANDA")
                                 : opcao("CKAGRUPARITENSIGUAISIMPRESSAOMESA");
  lerOpcoesComuns();
}

void TfrmControleBalcaoFechamento::abrirVenda() {
  // A sale that is not found is refused inside this call, so the lines below can read the row
  // directly.
  auto q = registro_venda::AbrirVenda(QString::fromUtf8(kSqlVenda), FIdVenda);
  // The content of the sale as it stands at opening; confirmar passes it on to the closing in
  // vf.conteudo.
  conteudo_ = LerConteudoVenda(ConexaoPrincipal(), Projeto.iEmp, FIdVenda);
  // Needs the type of the sale and has to come before the fee and the cover prices, which depend
  // on the switches it sets.
  lerConfiguracoes(q->FieldByName(QStringLiteral("tipo_venda")).AsString());
  // The added amounts start at 0, so the first calculation runs without a discount and without
  // payments.
  registro_venda::Copiar(cdsVendaMesa, *q,
                         {QStringLiteral("valor_tx"), QStringLiteral("desconto"), QStringLiteral("desconto_percent"),
                          QStringLiteral("total_pago"), QStringLiteral("total_pago_antecipado"),
                          QStringLiteral("valor_restante"), QStringLiteral("valor_troco"), QStringLiteral("couvert_m"),
                          QStringLiteral("couvert_f"), QStringLiteral("total_couvert"),
                          QStringLiteral("valor_total_venda"), QStringLiteral("valor_pessoa"),
                          QStringLiteral("valor_pessoa_total")},
                         {}, true);
  cdsVendaMesa.Edit();
  // The service fee as the table closing reckons it: none when revoked, the
  // fee set by hand, else 10 % of the items that bear it.
  double taxa = 0.0;
  if (b_taxa_adicional && !VendaRevogouComissao(FIdVenda))
    taxa = VendaAlterouComissao(FIdVenda) ? BuscarValorComissaoVenda(FIdVenda)
                                          : TotalItensComissao(FIdVenda) * 10.0 / 100.0;
  // With 45.50 of items bearing the fee, the 10 % rule stores 4.55 here.
  cdsVendaMesa.FieldByName(QStringLiteral("valor_tx")).setAsFloat(centavos(taxa));
  // This is the price of one cover; the number of covers comes from the sale in nro_couvert_m, and
  // CalcularCampos multiplies the two.
  cdsVendaMesa.FieldByName(QStringLiteral("couvert_m")).setAsFloat(b_couvert ? valor_couvert_masc : 0.0);
  cdsVendaMesa.FieldByName(QStringLiteral("couvert_f")).setAsFloat(b_couvert ? valor_couvert_fem : 0.0);
  cdsVendaMesa.Post();

  // Each item's discount at opening, by item id. gravarDesconto adds its shares to these values
  // and devolverDescontos writes them back, so they must be read before this form changes an item.
  descontosOriginais_.clear();
  auto itens = AbrirConsulta(QString::fromLatin1(kSqlItensDesconto), {FIdVenda, Projeto.iEmp});
  for (; !itens->Eof(); itens->Next()) descontosOriginais_.insert(itens->Fields(0).AsInteger(), itens->Fields(1).AsFloat());
  // 0 means that this opening has not written a discount; devolverDescontos uses it to see whether
  // there is anything to undo.
  idLogDesconto_ = 0;
}

void TfrmControleBalcaoFechamento::CalcularCampos() {
  // Two covers at 10.00 and one at 8.00 give 28.00.
  const double couvert = centavos(Valor(QStringLiteral("nro_couvert_m")) * Valor(QStringLiteral("couvert_m")) +
                                  Valor(QStringLiteral("nro_couvert_f")) * Valor(QStringLiteral("couvert_f")));
  // A sale of 100.00 with 28.00 of covers, a fee of 10.00 and a discount of 8.00 comes to 130.00.
  const double total = centavos(Valor(QStringLiteral("valor_venda")) + couvert + Valor(QStringLiteral("valor_tx")) -
                                Valor(QStringLiteral("desconto")));
  // With no number of people given, the amounts per person are the whole amounts, which also
  // avoids a division by 0.
  const int pessoas = Inteiro(QStringLiteral("nro_pessoas"));
  const double antecipado = Valor(QStringLiteral("total_pago_antecipado"));
  cdsVendaMesa.Edit();
  cdsVendaMesa.FieldByName(QStringLiteral("total_couvert")).setAsFloat(couvert);
  cdsVendaMesa.FieldByName(QStringLiteral("valor_total_venda")).setAsFloat(total);
  // valor_pessoa shares what the advance payments leave, valor_pessoa_total the whole sale: 130.00
  // with 30.00 paid in advance and 4 people gives 25.00 and 32.50.
  cdsVendaMesa.FieldByName(QStringLiteral("valor_pessoa"))
      .setAsFloat(centavos(pessoas != 0 ? (total - antecipado) / pessoas : total - antecipado));
  cdsVendaMesa.FieldByName(QStringLiteral("valor_pessoa_total")).setAsFloat(centavos(pessoas != 0 ? total / pessoas : total));
  cdsVendaMesa.FieldByName(QStringLiteral("data_atual")).setValue(app::agora());
  cdsVendaMesa.Post();
}

void TfrmControleBalcaoFechamento::CalculaValorPago() {
  // Comes first because the list asks for valor_total_venda through its ValorDevido hook; an old
  // total would give a wrong remainder or wrong change.
  CalcularCampos();
  // True keeps the focus where it is while the amount field gets the remaining amount.
  lista.CalculaValorPago(true);
  cdsVendaMesa.Edit();
  // The list is the source of these four amounts and the record only holds a copy, so a change to
  // the list shows in the record after this method has run.
  cdsVendaMesa.FieldByName(QStringLiteral("total_pago")).setAsFloat(lista.total_pago);
  cdsVendaMesa.FieldByName(QStringLiteral("total_pago_antecipado")).setAsFloat(lista.total_pago_antecipado);
  cdsVendaMesa.FieldByName(QStringLiteral("valor_restante")).setAsFloat(lista.valor_restante);
  cdsVendaMesa.FieldByName(QStringLiteral("valor_troco")).setAsFloat(lista.valor_troco);
  cdsVendaMesa.Post();
  CalcularCampos();  // the amounts per person read the advance payments
  mostrarValores();
}

void TfrmControleBalcaoFechamento::mostrarValores() {
  lblValorDesconto->setText(moeda(Valor(QStringLiteral("desconto"))));
  // Shows the sale before fee, cover and discount; the calculated total is in valor_total_venda.
  lblValorTotal->setText(moeda(Valor(QStringLiteral("valor_venda"))));
  lblRestante->setText(moeda(Valor(QStringLiteral("valor_restante"))));
  MostrarParcelas(lstPagamentos, lista);
}

void TfrmControleBalcaoFechamento::ExcluirPagamento(int linha) {
  // The list has refreshed its own totals by now; the record and the labels still need the copy
  // that CalculaValorPago makes.
  if (excluirParcela(linha)) CalculaValorPago();
}

// ----------------------------------------------------------------- showing

void TfrmControleBalcaoFechamento::FormShow() {
  TfrmModelo::FormShow();
  // A refused opening closes the dialog at once, with Tag 0 so that it does not count as a closed
  // sale.
  if (!abrir()) {
    Tag = 0;
    Close();
  }
}

bool TfrmControleBalcaoFechamento::abrir() {
  carregaCaixaUsuario();
  // Without an open cash session there is nothing to book the payments in, so the sale is not even
  // read.
  if (Projeto.iIDCaixa <= 0) {
    ui::Aviso(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
    return false;
  }
  teclaUsada_ = false;
  controle = false;
  abrirVenda();
  // Set only after the sale has been read. done uses it to decide whether there are discounts to
  // give back and a print choice to keep.
  aberto_ = true;
  ckImprimir->setChecked(LerImprimirFechamentoMesaBalcao());
  // The rows of an earlier showing have to go before the advance payments are loaded below.
  lista.cdsParcelasPagamentos.EmptyDataSet();
  lista.ContarFormasPagamento();
  lista.carregaPagamentosBotoes();
  // Each advance payment loaded next makes the list ask for the amount due, which is still 0 in
  // the new record until this has run.
  CalcularCampos();
  lista.CarregarPagamentosAntecipados(FIdVenda);
  // Copies the advance total into the record and reckons the amounts per person with it.
  CalculaValorPago();
  ckFiscal->setChecked(emite_fiscal);
  ckFiscal->setVisible(emite_fiscal);
  btDescontos->show();
  edtValor->setFocus();

  if (Texto(QStringLiteral("tipo_venda")) == QLatin1String("B")) {
    lblNomePainel->hide();
    const bool comNome = LerBalcaoClienteFechamento();
    edtNomeCliente->setVisible(comNome);
    if (comNome && !Texto(QStringLiteral("nome_cliente")).isEmpty())
      edtNomeCliente->setText(Texto(QStringLiteral("nome_cliente")));
    QString guardado = BuscarNomeClienteVenda(FIdVenda);
    // The placeholder name is replaced by an empty one, and the next line writes that back, so the
    // sale no longer carries it.
    if (guardado.trimmed().toUpper() == kNaoIdentificado) guardado.clear();
    gravarNomeCliente(guardado);
    if (comNome) edtNomeCliente->setText(guardado);
  } else {
    lblNomePainel->show();
    edtNomeCliente->show();
    edtNomeCliente->clear();
  }
  return true;
}

void TfrmControleBalcaoFechamento::gravarNomeCliente(const QString& nome) {
  // Takes effect in the sale at once and does not wait for the closing to be confirmed.
  ExecutarSQLParametros(QStringLiteral("update venda set nome_cliente = :CLI where ven_001 = :VEN and emp_001 = :EMP"),
                        {nome, FIdVenda, Projeto.iEmp});
}

// ----------------------------------------------------------------- discount

double TfrmControleBalcaoFechamento::desconto() const { return Valor(QStringLiteral("desconto")); }
double TfrmControleBalcaoFechamento::desconto_percent() const { return Valor(QStringLiteral("desconto_percent")); }

// A base of 0 gives a percentage of 0.
void TfrmControleBalcaoFechamento::aplicaDesconto(int tipo, double VlrDesc) {
  // The base leaves the current discount out, so applying a new one replaces the old one instead
  // of compounding it.
  const double base =
      Valor(QStringLiteral("valor_venda")) + Valor(QStringLiteral("valor_tx")) + Valor(QStringLiteral("total_couvert"));
  double valor = desconto();
  double percentual = desconto_percent();
  // Type 1 takes VlrDesc as a percentage, type 2 as an amount, and the other value follows from
  // it. On a base of 200.00, 10 % gives 20.00, and an amount of 30.00 gives 15 %. Another type
  // leaves both as they are.
  if (tipo == 1) {
    valor = base * (VlrDesc <= -1 ? percentual : VlrDesc) / 100.0;
    percentual = VlrDesc;
  } else if (tipo == 2) {
    const double v = VlrDesc <= -1 ? valor : VlrDesc;
    percentual = base != 0 ? v / base * 100.0 : 0.0;
    valor = VlrDesc;
  }
  // Only the record changes here; the items and the log are written by gravarDesconto once the
  // dialog is confirmed.
  Definir(QStringLiteral("desconto"), centavos(valor));
  Definir(QStringLiteral("desconto_percent"), percentual);
  // The total, the remaining amount and the change all depend on the discount just stored.
  CalculaValorPago();
}

void TfrmControleBalcaoFechamento::btDescontosClick() {
  if (!VerificaPermissao(QStringLiteral("b_descontoFechamentoBalcao"))) {
    ui::Aviso(QStringLiteral("Sem permissão para desconto no fechamento!"));
    return;
  }
  TfrmDescontoSeparado dialogo(this);
  dialogo.modo_touch = true;
  // Gives the dialog access to this form. The discount saved below is read from the record, so it
  // has to be there by the time the dialog returns.
  dialogo.FormBalcao = this;
  dialogo.edDescontoPercent->setValue(desconto_percent());
  dialogo.edDescontoValor->setValue(desconto());
  ExibirModal(dialogo);
  // Without confirmation nothing is written to the items or the log.
  if (dialogo.FConfirmouOperacao) gravarDesconto(desconto(), dialogo.edtMotivo->text());
  CalculaValorPago();
}

// The shares go on top of the items' discounts as they were when the form
// opened, so a second discount replaces the first; the log row likewise.
void TfrmControleBalcaoFechamento::gravarDesconto(double valor, const QString& motivo) {
  const double percentual = desconto_percent();
  // The item updates and the exchange of the log row belong together and take effect with the
  // commit at the end.
  db::TransactionScope t(ConexaoPrincipal());
  auto itens = AbrirConsulta(QString::fromLatin1(kSqlItensDesconto), {FIdVenda, Projeto.iEmp});
  // A single item takes the discount as entered, free of the rounding of a percentage.
  const bool um = itens->RecordCount() == 1;
  for (; !itens->Eof(); itens->Next()) {
    const int item = itens->Fields(0).AsInteger();
    // Building on the original value keeps repeated discounts from piling up: with 2.00 at
    // opening, a first share of 3.00 gives 5.00 and a second one of 1.00 gives 3.00, not 6.00.
    const double base = descontosOriginais_.value(item, itens->Fields(1).AsFloat());
    // An item that joined the sale after opening has no original value yet; the discount it has
    // now becomes that value.
    if (!descontosOriginais_.contains(item)) descontosOriginais_.insert(item, base);
    // At 10 %, items of 30.00 and 12.50 get 3.00 and 1.25.
    const double parte = um ? valor : centavos(itens->Fields(2).AsFloat() * percentual / 100.0);
    ExecutarSQLParametros(QStringLiteral("update vendaitem set desconto = :DESC where ven_001 = :VEN "
                                         "and emp_001 = :EMP and ite_001 = :ITEM"),
                          {centavos(base + parte), FIdVenda, Projeto.iEmp, item});
  }
  if (idLogDesconto_ > 0)
    ExecutarSQLParametros(QStringLiteral("delete from vendadesconto where id = :ID"), QVariant(idLogDesconto_));
  auto log = AbrirConsulta(QStringLiteral("insert into vendadesconto (valor, id_venda, data, motivo, id_usuario) "
                                          "values (:VLR, :VEN, :DATA, :MOT, :USU) returning id"),
                           {centavos(valor), FIdVenda, app::agora().date(), motivo.left(100), idOuNulo(Projeto.iUsuario)});
  // The id returned by the insert is kept so that a later discount or a cancelled closing can
  // remove exactly this row.
  idLogDesconto_ = log->Fields(0).AsInteger();
  t.commit();
}

// The form closes without closing the sale: the items get back the discounts
// they had when it opened, and this form's log row goes.
void TfrmControleBalcaoFechamento::devolverDescontos() {
  // No log row means that no discount was written by this opening, so the items are left alone.
  if (idLogDesconto_ <= 0) return;
  db::TransactionScope t(ConexaoPrincipal());
  for (auto it = descontosOriginais_.cbegin(); it != descontosOriginais_.cend(); ++it)
    ExecutarSQLParametros(QStringLiteral("update vendaitem set desconto = :DESC where ven_001 = :VEN "
                                         "and emp_001 = :EMP and ite_001 = :ITEM"),
                          {it.value(), FIdVenda, Projeto.iEmp, it.key()});
  ExecutarSQLParametros(QStringLiteral("delete from vendadesconto where id = :ID"), QVariant(idLogDesconto_));
  t.commit();
  // Cleared after the commit, so a second call finds nothing to undo.
  idLogDesconto_ = 0;
}

void TfrmControleBalcaoFechamento::done(int r) {
  if (aberto_) {
    // Cleared before any other work, so a further call of done, or a close event that follows,
    // does not repeat the steps below.
    aberto_ = false;
    // Tag 1 stands for a closed sale, whose discounts must stay. With another value the items go
    // back to the state they had at opening.
    if (Tag != 1) executar([this] { devolverDescontos(); });
    GuardarOpcaoImprimir(VarianteFechamento::Balcao, ckImprimir->isChecked());
  }
  TfrmModelo::done(r);
}

void TfrmControleBalcaoFechamento::closeEvent(QCloseEvent* e) {
  // Sends a closing of the window itself through done, so the discounts are given back there as
  // well. Afterwards aberto_ is false and a further close event goes straight to the base class.
  if (aberto_ && Tag != 1) {
    done(QDialog::Rejected);
    e->accept();
    return;
  }
  TfrmModelo::closeEvent(e);
}

// ----------------------------------------------------------------- customer and CPF

void TfrmControleBalcaoFechamento::btCPFClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmInformarDados"), this, {});
  if (QLabel* titulo = f->findChild<QLabel*>(QStringLiteral("lblTitulo"))) titulo->setText(QStringLiteral("Informe o CPF"));
  // The dialog is known only by its registered name, so its field is looked up by object name; if
  // it is not found, nothing is taken over.
  QLineEdit* memo = f->findChild<QLineEdit*>(QStringLiteral("edtMemo"));
  if (memo) memo->setText(Texto(QStringLiteral("cpf_cliente")));
  ExibirModal(*f);
  // A cancelled dialog or a blank entry keeps the number already in the record.
  if (!f->property("Confirmou").toBool() || !memo || memo->text().trimmed().isEmpty()) return;
  const QString cpf = memo->text().trimmed();
  // The number goes into the record before it is checked; the check accepts either kind of number
  // and otherwise only warns.
  Definir(QStringLiteral("cpf_cliente"), cpf);
  if (!CPFValido(cpf) && !CNPJValido(cpf))
    ui::Mensagem(QStringLiteral("CPF/CNPJ inválido"), QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
}

void TfrmControleBalcaoFechamento::btClienteClick() {
  // Without a customer the choice opens directly. With one, the menu offers what to do with it,
  // and the name field is left to the chosen action.
  if (Inteiro(QStringLiteral("cli_001")) <= 0) {
    Alterar1Click();
  } else {
    // The negative offset of the menu's own height makes it open above the button.
    pmCliente->popup(btCliente->mapToGlobal(QPoint(0, -pmCliente->sizeHint().height())));
    return;
  }
  edtNomeCliente->setText(BuscarNomeClienteVenda(FIdVenda));
}

int TfrmControleBalcaoFechamento::Alterar1Click() {
  // No choice becomes 0, which leaves the record and the sale unchanged.
  const int escolhido = escolherCliente().value_or(0);
  btConfirmar->setEnabled(true);
  if (escolhido > 0) {
    // The purchase is counted once, when the sale closes with this customer
    // (the closing's success transaction), not at every pick.
    QString nome;
    BuscarTexto(ConexaoPrincipal(), nome,
                QStringLiteral("select cli_002 from clientes where cli_001 = :CLI and emp_001 = :EMP"),
                {escolhido, Projeto.iEmp});
    // Changes the customer in the record only; the sale row receives just the name, through
    // gravarNomeCliente.
    Definir(QStringLiteral("cli_001"), escolhido);
    Definir(QStringLiteral("nome_cliente"), nome);
    // Blanked after the record was set, so the record keeps the name as registered while the sale
    // row gets an empty one.
    if (nome.trimmed().toUpper() == kNaoIdentificado) nome.clear();
    gravarNomeCliente(nome);
    edtNomeCliente->setText(BuscarNomeClienteVenda(FIdVenda));
  }
  // Answers the customer now in the record, which is the earlier one when nothing was picked.
  return Inteiro(QStringLiteral("cli_001"));
}

void TfrmControleBalcaoFechamento::Remover1Click() {
  Definir(QStringLiteral("cli_001"), 0);
  Definir(QStringLiteral("nome_cliente"), QString());
}

// ----------------------------------------------------------------- keys and buttons

void TfrmControleBalcaoFechamento::btVoltarClick() { lista.carregaPagamentosBotoes(); }

void TfrmControleBalcaoFechamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key != Qt::Key_F6 && Key != Qt::Key_F7 && Key != Qt::Key_F4) return;
  // The key is copied before it is set to 0, which marks it as handled; teclaConfirma still needs
  // the original value.
  const int tecla = Key;
  Key = 0;
  if (teclaConfirma(tecla, ckImprimir)) btConfirmarClick();
}

void TfrmControleBalcaoFechamento::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmFechamentoVendaMesa::ControlKeyDown(control, Key, Shift);
  if (control != edtValor) return;
  // Esc in the amount field leads back to the kind buttons, and clearing the key keeps it from
  // acting further.
  if (Key == Qt::Key_Escape) {
    Key = 0;
    lista.carregaPagamentosBotoes();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    // Enter confirms only when nothing remains and at least one payment is listed. A sale of 0.00
    // without payments goes to the buttons instead.
    if (lista.valor_restante <= 0 && !lista.cdsParcelasPagamentos.IsEmpty())
      btConfirmarClick();
    else
      ScrollBox1->FocarPrimeiroBotao();
  }
}

void TfrmControleBalcaoFechamento::btCancelarClick() {
  // With Tag 0, done gives the items their original discounts back.
  Tag = 0;
  Close();
}

void TfrmControleBalcaoFechamento::btConfirmarClick() {
  // The button stays off while the closing runs, so a second click cannot start it again.
  ComBotaoDesligado(btConfirmar, [this] { confirmar(); });
}

void TfrmControleBalcaoFechamento::confirmar() {
  // The closing reads its amounts from the record and from the list, so both are brought up to
  // date first.
  CalculaValorPago();
  b_imprimir_fechamento = ckImprimir->isChecked();
  // Starts from what the base class takes from the record; the lines below set the amounts this
  // form reckons itself.
  VendaFechamento vf = vendaDoRegistro(FIdVenda);
  vf.total = Valor(QStringLiteral("valor_total_venda"));
  // The fee and the covers go together as surcharges: 10.00 and 28.00 give 38.00.
  vf.acrescimos = centavos(Valor(QStringLiteral("valor_tx")) + Valor(QStringLiteral("total_couvert")));
  vf.descontos = Valor(QStringLiteral("desconto"));
  vf.valor_restante = lista.valor_restante;
  vf.valor_troco = lista.valor_troco;
  vf.total_pago = lista.total_pago;
  vf.valor_couvert_m = centavos(Valor(QStringLiteral("nro_couvert_m")) * Valor(QStringLiteral("couvert_m")));
  vf.valor_couvert_f = centavos(Valor(QStringLiteral("nro_couvert_f")) * Valor(QStringLiteral("couvert_f")));
  // isHidden asks whether this field itself was hidden, which abrir does for counter sales without
  // a name; isVisible would also be false whenever the window is not showing.
  vf.nome_painel = edtNomeCliente->isHidden() ? QString() : edtNomeCliente->text();
  vf.conteudo = conteudo_;

  OpcoesFechamento o = opcoesDoFechamento();
  o.utiliza_painel_senha = utiliza_painel_senha;
  o.b_aguarda_liberacao = b_aguarda_liberacao;
  o.FModoMesas = false;
  o.modo_touch = true;
  o.ckImprimirCupom = ckImprimir->isChecked();

  PassosFechamento passos = passosDoFechamento();
  // The steps call back into this form, so it has to stay alive until fecharVenda has finished.
  passos.ImprimeCupom = [this](int vias) { ImprimeCupom(vias); };
  passos.ImprimePainelSenha = [this] { ImprimePainelSenha(); };
  fecharVenda(VarianteFechamento::Balcao, vf, o, passos);
}

// ----------------------------------------------------------------- receipts

std::unique_ptr<QDialog> TfrmControleBalcaoFechamento::formularioCupom() {
  // Created without an owner, so the returned pointer alone decides its life. It is never shown
  // here and serves only as the printer of the receipt or the panel ticket.
  auto f = CriarFormulario(QStringLiteral("TfrmPDVFechamento"), nullptr, {FIdVenda, false, 0.0});
  db::MemTable& p = lista.cdsParcelasPagamentos;
  // Leaves the table after its last row, so code that needs a current payment has to position it
  // again.
  for (p.First(); !p.Eof(); p.Next()) {
    bool inserida = false;
    // The method is found by name and argument types at run time, so a changed signature is not
    // noticed when compiling. The order is on account, advance, cash, as in the short
    // insereParcela of the payment list.
    QMetaObject::invokeMethod(f.get(), "insereParcela", Q_RETURN_ARG(bool, inserida),
                              Q_ARG(int, p.FieldByName(QStringLiteral("id_formapgto")).AsInteger()),
                              Q_ARG(QString, p.FieldByName(QStringLiteral("desc_formapag")).AsString()),
                              Q_ARG(bool, p.FieldByName(QStringLiteral("fiado")).AsBoolean()),
                              Q_ARG(bool, p.FieldByName(QStringLiteral("antecipado")).AsBoolean()),
                              Q_ARG(bool, p.FieldByName(QStringLiteral("dinheiro")).AsBoolean()),
                              Q_ARG(QString, p.FieldByName(QStringLiteral("nro_autorizacao")).AsString()),
                              Q_ARG(double, p.FieldByName(QStringLiteral("valor")).AsFloat()));
  }
  int numero = 0;
  // Read from the database and not from the record, which still holds the value from the opening
  // of the form.
  BuscarInteiro(ConexaoPrincipal(), numero,
                QStringLiteral("select coalesce(numero_cupom, 0) from venda where ven_001 = :VEN and emp_001 = :EMP"),
                {FIdVenda, Projeto.iEmp});
  f->setProperty("AutoCalcFields", false);
  f->setProperty("numero_cupom", numero);
  // The change is handed over from this form's list, so the receipt shows the same amount as the
  // closing.
  f->setProperty("valor_troco", lista.valor_troco);
  f->setProperty("utiliza_painel_senha", utiliza_painel_senha);
  return f;
}

void TfrmControleBalcaoFechamento::ImprimeCupom(int numero_vias) {
  // Counter sales print through the receipt form; the other types print directly from this form's
  // record and payment list.
  if (Texto(QStringLiteral("tipo_venda")) == QLatin1String("B")) {
    auto f = formularioCupom();
    QMetaObject::invokeMethod(f.get(), "ImprimeCupom", Q_ARG(bool, false), Q_ARG(int, numero_vias));
    return;
  }
  ConjuntosCupom conjuntos;
  conjuntos.Abrir(ConexaoPrincipal(), {.idVenda = FIdVenda,
                                       .idCliente = Inteiro(QStringLiteral("cli_001")),
                                       .taxa10 = b_taxa_adicional,
                                       .agruparItens = agrupa_itens_cupom});
  // Renews data_atual too, so the receipt carries the time of printing and not that of the last
  // payment.
  CalcularCampos();
  // The options receive pointers to the record and the payment table, so both have to stay open
  // until ImprimeVendaPOS returns.
  OpcoesVendaPOS o = conjuntos.Opcoes(&cdsVendaMesa, &lista.cdsParcelasPagamentos);
  o.variacao_relatorio = 1;
  o.mensagem_couvert = sMensagemCouvert;
  o.mensagem_final = sMensagemTxServico;
  o.impressora = QStringLiteral("CAIXA");
  o.numero_vias = numero_vias;
  ImprimeVendaPOS(o);
}

void TfrmControleBalcaoFechamento::ImprimePainelSenha() {
  // Builds a receipt form of its own, separate from the one used for the receipt, and it is
  // destroyed when this method ends.
  auto f = formularioCupom();
  QMetaObject::invokeMethod(f.get(), "ImprimePainelSenha");
}
