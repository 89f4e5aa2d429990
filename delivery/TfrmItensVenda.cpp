/*
 * Edits one delivery order: its items, address, fee, schedule, saving and confirmation. The order
 * record lives in pedido_->r and the changes go through pedido_ or straight SQL, after which
 * AbrirItens reads the grid again and mostrarTotais copies the record to the labels. The code line
 * works through lookup: ValidaInsercaoProduto fills it, the quantity and price boxes or the scale
 * change it, and InserirItemLookup turns it into an item and clears it. The constructor opens the
 * record, FormShow creates a new one when id_venda is 0, and most edits require that b_visualizar
 * is off and the record is being edited.
 */
#include "delivery/TfrmItensVenda.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "delivery/TfrmControleDeliveryVendaAnterior.h"
#include "platform/app/Clock.h"
#include "platform/devices/Balanca.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/MenuImpressao.h"
#include "sales/entry/LeituraBalanca.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/TfrmMontaComandaProdutos.h"
#include "shell/Cancelamento.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

// Points to the form created last; the destructor clears it only if it still points to the form
// being destroyed.
TfrmItensVenda* frmItensVenda = nullptr;

namespace {

// Lists the items whose state is not 0 to 3. ordem_item is counted after that filter, so remaining
// items 1, 3 and 4 are shown as 1, 2 and 3, while nro_item keeps the stored number that updates
// need. The discount is a percentage: 2 units at 10.00 with 10 give a valor_desconto of 2.00. The
// left join keeps items without a matching product.
const char* const kSelectItens =
    "select vi.emp_001 as id_empresa, vi.ven_001 as id_venda, vi.ite_001 as nro_item, vi.ite_002 as qtdevenda,"
    " vi.ite_003 as vlrvenda, vi.ite_005 as valor_total, m.mat_001 as id_produto, vi.mat_001 as id_material,"
    " m.mat_003 as descricao_item, vi.acrescimo, vi.desconto,"
    " vi.ite_002 * vi.ite_003 * coalesce(vi.desconto, 0) * 0.01 as valor_desconto, vi.ite_006 as observacao,"
    " vi.data_hora_lancamento, vi.item_fracionado, vi.item_nao_vinculado, vi.tipo_produto, vi.nome_terminal,"
    " vi.sit_001 as cod_status, fn_situacoes(vi.sit_001) as status,"
    " row_number() over (order by vi.ite_001) as ordem_item,"
    " case when vi.b_venda_tamanho then case vi.tamanho when 'P' then d.tamanho_p when 'M' then d.tamanho_m"
    "   when 'G' then d.tamanho_g when 'GG' then d.tamanho_gg when 'E' then d.tamanho_extra end else '' end"
    "   as desc_tamanho,"
    " m.id_setor"
    " from vendaitem vi"
    " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
    " left join desc_tamanho_material d on d.id_empresa = vi.emp_001"
    " where vi.ven_001 = :venda and vi.emp_001 = :empresa and vi.sit_001 not in (0, 1, 2, 3)"
    " order by vi.ite_001";

QString dinheiro(double v) { return txt::FormatFloat(QStringLiteral("#,##0.00"), v); }

// Accepts a null pointer, so the result of a lookup in another form can be passed without a test.
bool conjuntoComLinhas(db::DataSet* d) { return d && d->Active() && !d->IsEmpty(); }

// Prefers the form's own Tag property; a form without one answers with its dialog result.
// property() returns an invalid value for a name the form does not have.
int tagDe(const QDialog& f) {
  const QVariant t = f.property("Tag");
  if (t.isValid()) return t.toInt();
  return f.result();
}

}  // namespace

// Checks for an open cash register, builds the controls, opens the order and customer, then reads
// the settings. A new order is not created here but in FormShow, so the caller can still set
// fields such as the address in between.
TfrmItensVenda::TfrmItensVenda(QWidget* sender, int id_venda_, int id_cliente_, const QString& tipo_venda_,
                               bool visualizar_somente, bool pModoNome)
    : TfrmModelo(sender),
      id_venda(id_venda_),
      id_cliente(id_cliente_),
      tipo_venda(tipo_venda_.toUpper()),
      b_visualizar(visualizar_somente) {
  // Checked before anything is built or opened. Abort leaves the constructor by exception, so no
  // form comes into being.
  if (Projeto.iIDCaixa == 0) {
    ui::Aviso(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
    ui::Abort();
  }
  setCaption(QStringLiteral("Delivery Venda ITENS"));
  setTitulo(QStringLiteral("Itens do Delivery"));
  resize(1200, 700);
  FModoBuscaNome = pModoNome;
  pedido_ = std::make_unique<TPedidoDelivery>(ConexaoPrincipal());

  auto* v = new QVBoxLayout(PnlDados);
  auto* topo = new QHBoxLayout;
  lbNumeroPedido = new QLabel(PnlDados);
  lbCliente = new QLabel(PnlDados);
  lbEndereco = new QLabel(PnlDados);
  lbEndereco->setWordWrap(true);
  topo->addWidget(lbNumeroPedido);
  topo->addWidget(lbCliente, 1);
  v->addLayout(topo);
  v->addWidget(lbEndereco);
  pnIfood = new QFrame(PnlDados);
  auto* hi = new QHBoxLayout(pnIfood);
  lbIdIfood = new QLabel(pnIfood);
  lbIdIfood->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  hi->addWidget(lbIdIfood, 1);
  btCancelarPedido = new TBotaoPainel(QStringLiteral("Cancelar Pedido"), pnIfood);
  btAceitarPedido = new TBotaoPainel(QStringLiteral("Aceitar Pedido"), pnIfood);
  btVincularProduto = new TBotaoPainel(QStringLiteral("Vincular Produto"), pnIfood);
  for (auto* b : {btCancelarPedido, btAceitarPedido, btVincularProduto}) hi->addWidget(b);
  connect(btCancelarPedido, &QPushButton::clicked, this, [this] { executar([this] { btCancelarPedidoClick(); }); });
  connect(btAceitarPedido, &QPushButton::clicked, this, [this] { executar([this] { btAceitarPedidoClick(); }); });
  connect(btVincularProduto, &QPushButton::clicked, this, [this] { executar([this] { btVincularProdutoClick(); }); });
  // Shown later by AtualizarVincularProduto, when the current item is not linked to a product.
  btVincularProduto->hide();
  pnIfood->hide();
  v->addWidget(pnIfood);

  pnCodigo = new QFrame(PnlDados);
  auto* hc = new QHBoxLayout(pnCodigo);
  edCodigo = new QLineEdit(pnCodigo);
  edCodigo->setPlaceholderText(QStringLiteral("Código"));
  edQuantidade = new TCampoValor(pnCodigo, 0, txt::kMaiorValor, 3);
  edQuantidade->setObjectName(QStringLiteral("edQuantidade"));
  edQuantidade->setValue(1);
  // Takes negative amounts as typed; InserirItemLookup is where a price below 0 is refused.
  edValorUnit = new TCampoValor(pnCodigo, -txt::kMaiorValor, txt::kMaiorValor);
  edValorUnit->setObjectName(QStringLiteral("edValorUnit"));
  edObservacao = new QLineEdit(pnCodigo);
  // The same limit of 200 characters is applied again when the item is written.
  edObservacao->setMaxLength(200);
  lbProduto = new QLabel(pnCodigo);
  hc->addWidget(edCodigo, 2);
  hc->addWidget(lbProduto, 3);
  hc->addWidget(edQuantidade, 1);
  hc->addWidget(edValorUnit, 1);
  hc->addWidget(edObservacao, 3);
  v->addWidget(pnCodigo);
  // textEdited comes from typing only. The setText and clear calls of this form therefore do not
  // run edCodigoChange again, which could otherwise reopen the search.
  connect(edCodigo, &QLineEdit::textEdited, this, [this] { executar([this] { edCodigoChange(); }); });
  connect(edCodigo, &QLineEdit::returnPressed, this, [this] { executar([this] { edCodigoKeyEnter(); }); });
  connect(edQuantidade, &QLineEdit::returnPressed, this, [this] { executar([this] { edQuantidadeKeyEnter(); }); });
  connect(edValorUnit, &QLineEdit::returnPressed, this, [this] { executar([this] { edValorUnitKeyEnter(); }); });
  connect(edObservacao, &QLineEdit::returnPressed, this, [this] { executar([this] { edObservacaoKeyEnter(); }); });

  qrItens = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrItens->ReadOnly = true;
  dsItens = new dbui::DataSource(qrItens, this);
  cxGridItens = new dbui::DBGrid(PnlDados);
  cxGridItens->setDataSource(dsItens);
  cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
  {
    dbui::DBGridModel* m = cxGridItens->gridModel();
    // Inside this block the name stands for the format text and hides the function of the same
    // name.
    const QString dinheiro = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("ordem_item"), QStringLiteral("Item")).Width = 50;
    m->addColumn(QStringLiteral("descricao_item"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("qtdevenda"), QStringLiteral("Qtde")).DisplayFormat = QStringLiteral("0.000");
    m->addColumn(QStringLiteral("vlrvenda"), QStringLiteral("Valor Unit.")).DisplayFormat = dinheiro;
    m->addColumn(QStringLiteral("acrescimo"), QStringLiteral("Taxa")).DisplayFormat = dinheiro;
    m->addColumn(QStringLiteral("valor_desconto"), QStringLiteral("Desconto")).DisplayFormat = dinheiro;
    m->addColumn(QStringLiteral("valor_total"), QStringLiteral("Total")).DisplayFormat = dinheiro;
    // The description is the one column not fitted to its content.
    for (int i = 0; i < m->ColumnCount(); ++i)
      if (m->Columns(i).FieldName != QLatin1String("descricao_item")) m->Columns(i).FitToContent = true;
    // The row's own delete button: that item is removed as "Excluir Item" removes the current one.
    m->addButtonColumn(QStringLiteral("Excluir"), [this] { btExcluirItemClick(); });
  }
  // An item the import could not match to a product is drawn in red.
  cxGridItens->gridModel()->OnGetRowStyle = [this](int row) -> std::optional<dbui::RowStyle> {
    // Reads the value of the row being drawn, not of the current record, because the grid asks for
    // the style row by row.
    if (!cxGridItens->gridModel()->value(row, QStringLiteral("item_nao_vinculado")).toBool()) return std::nullopt;
    dbui::RowStyle estilo;
    estilo.Foreground = QColor(Qt::red);
    return estilo;
  };
  // Moving to another item decides anew whether the link button is shown.
  connect(cxGridItens->gridModel(), &dbui::DBGridModel::currentRecordChanged, this,
          [this] { executar([this] { AtualizarVincularProduto(); }); });
  v->addWidget(cxGridItens, 3);
  // The lines shown under the items. lerDetalhes empties and rebuilds this table on every reload.
  cdsDetalhes = std::make_shared<db::MemTable>();
  cdsDetalhes->addField(QStringLiteral("nro_item"), db::FieldType::Integer);
  cdsDetalhes->addField(QStringLiteral("linha"), db::FieldType::String, 300);
  cdsDetalhes->CreateDataSet();
  dsDetalhes = new dbui::DataSource(cdsDetalhes, this);
  cxGridDetalhes = new dbui::DBGrid(PnlDados);
  cxGridDetalhes->setDataSource(dsDetalhes);
  cxGridDetalhes->gridModel()->addColumn(QStringLiteral("linha"), QStringLiteral("Observações e opcionais"));
  cxGridDetalhes->gridModel()->columnsChanged();
  v->addWidget(cxGridDetalhes, 1);
  // Lines kept for as long as the form lives: the add-ons named by the builder and the remarks
  // typed here. lerDetalhes copies them into cdsDetalhes after each reload, since they would be
  // lost with it otherwise.
  cdsObservacoes = std::make_shared<db::MemTable>();
  cdsObservacoes->addField(QStringLiteral("nro_item"), db::FieldType::Integer);
  cdsObservacoes->addField(QStringLiteral("observacao"), db::FieldType::String, 300);
  cdsObservacoes->CreateDataSet();

  auto* rodape = new QGridLayout;
  lbSubTotal = new QLabel(PnlDados);
  lbTaxa = new QLabel(PnlDados);
  ckTaxa = new QCheckBox(PnlDados);
  ckTaxa->setChecked(true);
  lbDesconto = new QLabel(PnlDados);
  lbTotal = new QLabel(PnlDados);
  lbTaxaIfood = new QLabel(PnlDados);
  lbDescontoIfood = new QLabel(PnlDados);
  ckAgendar = new QCheckBox(QStringLiteral("Agendar"), PnlDados);
  edDataAgendamento = new QDateEdit(PnlDados);
  edHoraAgendamento = new QTimeEdit(PnlDados);
  edHoraAgendamento->setDisplayFormat(QStringLiteral("HH:mm"));
  int col = 0;
  for (auto* w : {static_cast<QWidget*>(new QLabel(QStringLiteral("SubTotal:"), PnlDados)), static_cast<QWidget*>(lbSubTotal),
                  static_cast<QWidget*>(new QLabel(QStringLiteral("Taxa:"), PnlDados)), static_cast<QWidget*>(lbTaxa),
                  static_cast<QWidget*>(ckTaxa), static_cast<QWidget*>(new QLabel(QStringLiteral("Desconto:"), PnlDados)),
                  static_cast<QWidget*>(lbDesconto), static_cast<QWidget*>(new QLabel(QStringLiteral("Total:"), PnlDados)),
                  static_cast<QWidget*>(lbTotal)})
    rodape->addWidget(w, 0, col++);
  rodape->addWidget(lbTaxaIfood, 1, 0, 1, 3);
  rodape->addWidget(lbDescontoIfood, 1, 3, 1, 3);
  rodape->addWidget(ckAgendar, 1, 6);
  rodape->addWidget(edDataAgendamento, 1, 7);
  rodape->addWidget(edHoraAgendamento, 1, 8);
  v->addLayout(rodape);
  connect(ckTaxa, &QCheckBox::clicked, this, [this] { executar([this] { ckTaxaClick(); }); });
  // toggled also follows setChecked, but only when the state really changes, so FormShow sets the
  // visibility of both fields itself. bEncomendas is read when the signal arrives, not now; it is
  // loaded further down.
  connect(ckAgendar, &QCheckBox::toggled, this, [this](bool on) {
    edDataAgendamento->setVisible(on && bEncomendas);
    edHoraAgendamento->setVisible(on && bEncomendas);
  });

  btProduto = adicionarBotao(QStringLiteral("Produto"), [this] { btProdutoClick(); });
  btCliente = adicionarBotao(QStringLiteral("Cliente"), [this] { btClienteClick(); });
  btObs = adicionarBotao(QStringLiteral("Obs"), [this] { btObsClick(); });
  btAtualizar = adicionarBotao(QStringLiteral("Atualizar"), [this] { btAtualizarClick(); });
  btVendas = adicionarBotao(QStringLiteral("Vendas"), [this] { btVendasClick(); });
  btAgendar = adicionarBotao(QStringLiteral("Agendar"), [this] { btAgendarClick(); });
  // The button is hidden, yet F7 still leads to its handler.
  btAgendar->hide();
  btSalvar = adicionarBotao(QStringLiteral("Salvar"), [this] { btSalvarClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  auto* btExcluir = adicionarBotao(QStringLiteral("Excluir Item"), [this] { btExcluirItemClick(); });
  btExcluir->setObjectName(QStringLiteral("btExcluirItem"));

  // Creation: the order record, then the settings.
  pedido_->Abrir(id_venda);
  // Needs id_cliente only; temCliente_, set here, later decides whether a fee can be worked out.
  abrirCliente();
  // The user's own right is queried only when the setting is on; the price box needs both.
  bHabilitaValorUnit = LerConfiguracaoBoolean(QStringLiteral("CKHABILITARALTERARVALORUNITARIODL"), QString(), false) &&
                       [] {
                         bool direito = false;
                         BuscarPermissao(direito, QStringLiteral("select b_alteracao_precou_venda from usuarios where usu_001 = :u"),
                                         ArrayDeVariant(Projeto.iUsuario));
                         return direito;
                       }();
  bFracionadoMaiorValor = LerConfiguracaoBoolean(QStringLiteral("CKFACIONADOMAIORVALORDELIVERY"), QString(), false);
  bUtilizaBalanca = LerConfiguracaoBoolean(QStringLiteral("CKUTILIZABALANCA"), QString(), false);
  iTimeOutBalanca = LerConfiguracaoInteiro(QStringLiteral("EDBALANCATIMEOUT"), QString(), 0);
  bExigir70pc = LerConfiguracaoBoolean(QStringLiteral("CKEXIGIR70PCVALORUNITDELIVERY"), QString(), false);
  bFracionado70pcCategoria = LerConfiguracaoBoolean(QStringLiteral("CKFRACIONADO70PCCATDIFFDELIVERY"), QString(), false);
  bEncomendas = frmmenu().LerBoolean(QStringLiteral("DELIVERY_ENCOMENDAS"), false);
  edValorUnit->setEnabled(bHabilitaValorUnit);
  // The scale object exists only with this setting on. LerPesoBalanca uses it without a test, so
  // its caller checks bUtilizaBalanca first.
  if (bUtilizaBalanca) {
    balanca_ = std::make_unique<dev::Balanca>();
    balanca_->Configurar(dev::ConfiguracaoBalancaDe([](const QString& k) { return LerGeralTexto(k, QString()); }));
    balanca_->ArqLog = dev::ArquivoLogBalanca(app::agora().date());
    // The weight arrives through this handler, not as a return value of the reading.
    balanca_->OnLePeso = [this](double peso, const QByteArray& resposta) { VUVeBAL1LePeso(peso, resposta); };
  }
  // -1 stands for no delivery address, that is, pickup at the counter. FormShow takes this value
  // unless another was set before the form is shown.
  FClienteEndereco = -1;
  frmItensVenda = this;
}

// Detaches the grids while the query and the memory table still exist; these are members and are
// released before the base class deletes the child widgets.
TfrmItensVenda::~TfrmItensVenda() {
  if (frmItensVenda == this) frmItensVenda = nullptr;
  cxGridItens->setDataSource(nullptr);
  cxGridDetalhes->setDataSource(nullptr);
}

// ----------------------------------------------------------------- the order

ConsultasTaxaEntrega TfrmItensVenda::consultas() const { return ConsultasTaxaEntregaBanco(ConexaoPrincipal(), id_cliente); }

// Builds the address line and leaves out empty parts together with their separators. With "A",
// "10", empty, "C" and empty the text is "A,10 |C". A customer that is not found gives empty
// labels and temCliente_ false.
void TfrmItensVenda::abrirCliente() {
  auto q = AbrirConsulta(QStringLiteral("select cli_002, cep_004, cli_008, cep_003, cli_009, cli_007 from clientes"
                                        " where cli_001 = :cliente and emp_001 = :empresa"),
                         ArrayDeVariant(id_cliente, Projeto.iEmp));
  temCliente_ = !q->Eof();
  lbCliente->setText(temCliente_ ? q->Fields(0).AsString() : QString());
  QString texto;
  if (temCliente_) {
    texto = q->Fields(1).AsString();
    if (!q->Fields(2).AsString().isEmpty()) texto += QStringLiteral(",") + q->Fields(2).AsString();
    if (!q->Fields(3).AsString().isEmpty()) texto += QStringLiteral(" - ") + q->Fields(3).AsString();
    if (!q->Fields(4).AsString().isEmpty()) texto += QStringLiteral(" |") + q->Fields(4).AsString();
    if (!q->Fields(5).AsString().isEmpty()) texto += QStringLiteral(" |") + q->Fields(5).AsString();
  }
  lbEndereco->setText(texto);
}

// The label is the one place where the composed address is kept.
QString TfrmItensVenda::enderecoPadrao() const { return lbEndereco->text(); }

// Brings the record into its starting state before anything is shown: creates a new order if
// needed, settles pickup and fee, then loads the items and sets the buttons and totals. The later
// steps read fields of r that the earlier ones set.
void TfrmItensVenda::FormShow() {
  TfrmModelo::FormShow();
  bMercado = EmpresaEhMercado();
  pnCodigo->setVisible(bMercado);
  RegistroPedidoDelivery& r = pedido_->r;
  // An id of 0 asks for a new order, but a form opened for viewing does not create one.
  if (id_venda == 0 && !b_visualizar) {
    // Without a customer there is no address to charge for, so the fee starts at 0.
    const double taxa = temCliente_ ? TaxaInicialPedido(consultas(), FModoBuscaNome, FClienteEndereco) : 0.0;
    id_venda = pedido_->NovoRegistro(id_cliente, FClienteEndereco, temCliente_, taxa);
    if (FClienteEndereco == -1) r.retirada_balcao = true;
  }
  // Remembers the fee as it stands before the recalculation below may replace it.
  r.vlr_taxa_orig = r.acrescimo;
  // Outside the name mode, the address alone decides between pickup and delivery. The flags are
  // set first because RecalcularTaxa passes retirada_balcao on.
  if (!FModoBuscaNome && !b_visualizar) {
    r.retirada_balcao = FClienteEndereco == -1;
    r.b_taxa_entrega = FClienteEndereco != -1;
    r.b_taxa_entrega_nulo = false;
    RecalcularTaxa();
  }
  lbNumeroPedido->setText(QStringLiteral("Pedido: %1").arg(r.nro_venda));
  pnIfood->setVisible(FPedidoIfood || FPedidoSite);
  lbIdIfood->setText(QStringLiteral("ID: ") + FIdIfood);
  lbTaxaIfood->setVisible(r.canal == 1 || r.canal == 2);
  lbDescontoIfood->setVisible(r.canal == 1 || r.canal == 2);
  ckTaxa->setEnabled(!b_visualizar);
  // Comes after the recalculation, so a pickup order ends with no fee whatever was worked out
  // before. Its fee box is hidden too, since there is nothing to tick.
  if (r.retirada_balcao) {
    ckTaxa->setChecked(false);
    r.acrescimo = 0;
    ckTaxa->hide();
  } else {
    ckTaxa->show();
    // A delivery order with no fee and the fee flag off keeps the box in sight but unticked.
    if (r.acrescimo == 0 && !r.b_taxa_entrega) ckTaxa->setChecked(false);
  }
  AbrirItens();
  ckAgendar->setVisible(bEncomendas);
  ckAgendar->setChecked(r.flag_agendamento);
  edDataAgendamento->setVisible(bEncomendas && r.flag_agendamento);
  edHoraAgendamento->setVisible(bEncomendas && r.flag_agendamento);
  // A record without a schedule leaves the fields with the values they have.
  if (r.data_agendamento.isValid()) edDataAgendamento->setDate(r.data_agendamento);
  if (r.hora_agendamento.isValid()) edHoraAgendamento->setTime(r.hora_agendamento);
  AtualizarBotoes();
  mostrarTotais();
}

// Takes the editing lock before it changes or copies anything. If another terminal holds it, the
// form turns to view only. Otherwise the record enters editing and the rows are copied, so that
// btCancelarClick can hand them to Descartar.
void TfrmItensVenda::btEditarClick() {
  if (b_visualizar) return;
  if (!pedido_->TravarEdicao()) {
    ui::Aviso(QStringLiteral("Este pedido está aberto em outro terminal. Ele será mostrado somente para consulta."));
    b_visualizar = true;
    AtualizarBotoes();
    return;
  }
  pedido_->Editar();
  pedido_->MarcarEstoque();
  // What the discard puts back: every item row and add-on of the order as it is now.
  cdsSnapshotItens = std::make_shared<db::MemTable>();
  cdsSnapshotOpcionais = std::make_shared<db::MemTable>();
  auto itens = AbrirConsulta(QStringLiteral("select * from vendaitem where ven_001 = :venda and emp_001 = :empresa"),
                             ArrayDeVariant(pedido_->r.ven_001, Projeto.iEmp));
  // The structure comes from the open query, so the copy has whatever columns the table has and no
  // list of fields must be maintained here.
  cdsSnapshotItens->copyStructure(*itens);
  cdsSnapshotItens->CreateDataSet();
  CopiarDataSet(*itens, *cdsSnapshotItens);
  auto opcionais =
      AbrirConsulta(QStringLiteral("select * from vendaitemopcional where id_venda = :venda and id_empresa = :empresa"),
                    ArrayDeVariant(pedido_->r.ven_001, Projeto.iEmp));
  cdsSnapshotOpcionais->copyStructure(*opcionais);
  cdsSnapshotOpcionais->CreateDataSet();
  CopiarDataSet(*opcionais, *cdsSnapshotOpcionais);
  // Pickup is derived from the stored fee flag: an order without a delivery fee counts as pickup.
  pedido_->r.retirada_balcao = !pedido_->r.b_taxa_entrega;
  AtualizarBotoes();
}

// Sets the buttons from two states: view only, and whether the record is being edited. It has to
// be called again after either of them changes.
void TfrmItensVenda::AtualizarBotoes() {
  const bool ver = b_visualizar;
  for (auto* b : {btSalvar, btObs, btAtualizar, btConfirmar, btProduto}) b->setEnabled(!ver);
  if (!ver) {
    // Overrides what the loop above enabled: outside view mode, saving still requires a record in
    // editing.
    btSalvar->setEnabled(pedido_->Editando());
    btAgendar->setEnabled(pedido_->Editando());
  }
  ckTaxa->setEnabled(!ver);
  // These two stay enabled even in view mode; their click handlers return at once there.
  btCliente->setEnabled(true);
  btVendas->setEnabled(true);
}

// Hands the present state of the form to RecalcularTaxaPedido. No result means the fee is left as
// it is; otherwise the new fee goes into the record and the order total is brought up to date with
// it.
void TfrmItensVenda::RecalcularTaxa() {
  const RegistroPedidoDelivery& r = pedido_->r;
  const auto res = RecalcularTaxaPedido(consultas(), {.modoAlterar = FModoAlterar,
                                                      .editando = editando(),
                                                      .retiradaBalcao = r.retirada_balcao,
                                                      .modoNome = FModoBuscaNome,
                                                      .clienteEndereco = FClienteEndereco,
                                                      .taxaCalculada = FTaxaCalculada});
  if (!res) return;
  FTaxaCalculada = res->taxaCalculada;
  pedido_->r.acrescimo = res->taxa;
  AtualizaTotalVenda();
}

// The record is recalculated first; the labels then only mirror it.
void TfrmItensVenda::AtualizaTotalVenda() {
  pedido_->AtualizaTotalVenda(b_visualizar);
  mostrarTotais();
}

// Copies the amounts from the record and computes nothing, so it must be called after each change
// to them.
void TfrmItensVenda::mostrarTotais() {
  const RegistroPedidoDelivery& r = pedido_->r;
  lbSubTotal->setText(dinheiro(r.total_itens));
  lbTaxa->setText(dinheiro(r.acrescimo));
  lbDesconto->setText(dinheiro(r.desconto));
  lbTotal->setText(dinheiro(r.total_venda));
  lbTaxaIfood->setText(QStringLiteral("Taxa IFOOD: ") + dinheiro(r.taxa_adicional_ifood));
  lbDescontoIfood->setText(QStringLiteral("Desconto IFOOD: ") + dinheiro(r.total_desconto_ifood));
}

// Lets the user choose another address in a separate form and applies it only if one was chosen.
// An order in state 6 is already on its way and keeps its address.
void TfrmItensVenda::btClienteClick() {
  if (b_visualizar) return;
  if (pedido_->r.sit_001 == 6) {
    ui::Aviso(QStringLiteral("Pedido não pode ser alterado quando estiver EM TRÂNSITO!"));
    return;
  }
  auto f = CriarFormulario(QStringLiteral("TfrmSelecionaEndereco"), this);
  // The form is created by class name, so its fields are set and read as properties by name. A
  // missing FSelecionouEndereco reads as false and changes nothing.
  f->setProperty("FPkClienteEndereco", pedido_->r.cliente_endereco);
  f->setProperty("NomeCliente", lbCliente->text());
  f->setProperty("FPkCliente", id_cliente);
  f->setProperty("FEnderecoPadrao", enderecoPadrao());
  ExibirModal(*f);
  if (f->property("FSelecionouEndereco").toBool()) AplicarEndereco(f->property("FPkClienteEndereco").toInt());
}

// Switches the order between pickup (-1) and a delivery address. The flags of the record,
// FClienteEndereco and FTaxaCalculada have to be set before RecalcularTaxa, which takes its input
// from them.
void TfrmItensVenda::AplicarEndereco(int clienteEndereco) {
  RegistroPedidoDelivery& r = pedido_->r;
  FModoAlterar = false;
  FClienteEndereco = clienteEndereco;
  r.b_taxa_entrega_nulo = false;
  r.cliente_endereco = clienteEndereco;
  if (clienteEndereco == -1) {
    ckTaxa->hide();
    r.b_taxa_entrega = false;
    r.retirada_balcao = true;
    FTaxaCalculada = 0;
  } else {
    ckTaxa->show();
    r.retirada_balcao = false;
    r.b_taxa_entrega = true;
    FTaxaCalculada = TaxaEnderecoEscolhido(consultas(), clienteEndereco);
  }
  RecalcularTaxa();
}

// Writes the record, and turns a locked order into a message followed by Abort. Abort leaves by
// exception, so the steps a caller has after this call do not run on an order that was not
// written.
void TfrmItensVenda::postar() {
  try {
    pedido_->Postar();
  } catch (const PedidoDeliveryBloqueado&) {
    ui::Aviso(PedidoDeliveryBloqueado::Mensagem());
    ui::Abort();
  }
}

// Puts the delivery fee on the order or takes it off, for users with the right to do so. The
// change is made with direct updates of the sale, between writing the record and reading it again.
void TfrmItensVenda::ckTaxaClick() {
  if (b_visualizar) return;
  // Set after a first refusal: from then on a click merely ticks the box again, without asking or
  // warning once more.
  if (FClicouTaxa) {
    ckTaxa->setChecked(true);
    return;
  }
  if (!VerificaPermissao(QStringLiteral("b_excluir_taxa_delivery"))) {
    FClicouTaxa = true;
    ui::Aviso(QStringLiteral("Sem permissão para excluir a taxa!"));
    ckTaxa->setChecked(true);
    return;
  }
  RegistroPedidoDelivery& r = pedido_->r;
  if (temCliente_) {
    r.vlr_taxa_orig = TaxaOriginalPedido(consultas(), true, FClienteEndereco);
  } else {
    r.vlr_taxa_orig = 0;
    // Without a customer there is no original fee to bring back, so the box is unticked and the
    // branch that removes the fee runs.
    ckTaxa->setChecked(false);
  }
  // The address and pickup chosen in this form are kept: the record is
  // written before the fee changes and read back afterwards.
  postar();
  // Ticking adds the original fee to the total: 50.00 with a fee of 8.00 becomes 58.00. Unticking
  // takes 58.00 back to 50.00 and stores the 8.00 in VLR_TAXA_ORIG. An original fee of 0 writes
  // nothing.
  if (ckTaxa->isChecked()) {
    if (r.vlr_taxa_orig > 0)
      ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET VEN_008 = :ORIG, VEN_009 = VEN_009 + :ORIG"
                                           " WHERE VEN_001 = :ID AND EMP_001 = :EMP"),
                            ArrayDeVariant(r.vlr_taxa_orig, r.ven_001, Projeto.iEmp));
  } else {
    ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET VEN_008 = 0, VLR_TAXA_ORIG = :VLR, VEN_009 = :TOT"
                                         " WHERE VEN_001 = :ID AND EMP_001 = :EMP"),
                          ArrayDeVariant(r.acrescimo, r.total_venda - r.acrescimo, r.ven_001, Projeto.iEmp));
  }
  // The updates went past the record in memory, so it is read again before the totals are shown,
  // and editing is then resumed.
  pedido_->Reabrir();
  pedido_->Editar();
  mostrarTotais();
}

// ----------------------------------------------------------------- lists

void TfrmItensVenda::AbrirItens() {
  // Runs the item query anew for the present order. The detail lines and the link button are
  // refreshed after it, since the button depends on the row now current. A caller that wants to
  // stay on an item has to locate it again.
  qrItens->Close();
  qrItens->SQL.setText(QString::fromLatin1(kSelectItens));
  qrItens->ParamByName(QStringLiteral("venda")).setAsInteger(pedido_->r.ven_001);
  qrItens->ParamByName(QStringLiteral("empresa")).setAsInteger(Projeto.iEmp);
  qrItens->Open();
  lerDetalhes();
  AtualizarVincularProduto();
}

// An empty or closed list hides the button as well.
void TfrmItensVenda::AtualizarVincularProduto() {
  const bool naoVinculado = qrItens->Active() && !qrItens->IsEmpty() &&
                            qrItens->FieldByName(QStringLiteral("item_nao_vinculado")).AsBoolean();
  btVincularProduto->setVisible(naoVinculado);
}

// ----------------------------------------------------------------- the online order

void TfrmItensVenda::btAceitarPedidoClick() {
  // Checked here first, so that a form with unlinked items stays editable. AceitarPedidoOnline can
  // still report the same condition later.
  if (pedido_->PossuiItensNaoVinculados()) {
    ui::Aviso(QStringLiteral("Para aceitar o pedido é necessário corrigir todos os itens NÃO VINCULADOS ao sistema, "
                             "verifique..."));
    return;
  }
  // What was typed in the record is kept before the form stops editing.
  if (editando()) postar();
  // Set before the acceptance runs, with the buttons updated, so the order is not edited while it
  // is being accepted.
  b_visualizar = true;
  AtualizarBotoes();
  switch (pedido_->AceitarPedidoOnline()) {
    case TPedidoDelivery::ResultadoAceite::Aceito:
      break;
    case TPedidoDelivery::ResultadoAceite::ItensNaoVinculados:
      // An item was unlinked meanwhile on another terminal.
      ui::Aviso(QStringLiteral("Para aceitar o pedido é necessário corrigir todos os itens NÃO VINCULADOS ao sistema, "
                               "verifique..."));
      // The form stays open with a fresh list, in which the unlinked items are drawn in red.
      AbrirItens();
      return;
    case TPedidoDelivery::ResultadoAceite::VendaNaoAberta:
      ui::Aviso(QStringLiteral("A venda %1 não está mais em aberto (já foi fechada ou cancelada)!").arg(pedido_->r.ven_001));
      Close();
      return;
  }
  // Reached only when the order was accepted; the other outcomes have returned by now.
  FAceitouPedido = true;
  Close();
}

// Cancels the whole order after a question. What was typed is written first, so the cancellation
// works on the stored order, and the form closes whatever the outcome.
void TfrmItensVenda::btCancelarPedidoClick() {
  if (!ui::Pergunta(QStringLiteral("Deseja cancelar este pedido?"))) return;
  if (editando()) postar();
  b_visualizar = true;
  AtualizarBotoes();
  const int venda = pedido_->r.ven_001;
  // An order never accepted took no stock: nothing goes back.
  const bool retornarEstoque = VendaRetirouEstoque(pedido_->Conexao(), venda);
  // The event is recorded only for orders of channel 2, and only if the cancellation succeeded:
  // the && evaluates CancelarVenda first.
  if (CancelarVenda(venda, Projeto.iUsuario, QString(), true, retornarEstoque, true, false, 0) &&
      pedido_->r.canal == 2)
    RegistrarEventoComandaWeb(pedido_->Conexao(), QStringLiteral("C"), pedido_->PedidoCanal());
  Close();
}

// Ties an imported item to a product of this company. Items already linked are left alone.
void TfrmItensVenda::btVincularProdutoClick() {
  if (!qrItens->Active() || qrItens->IsEmpty() ||
      !qrItens->FieldByName(QStringLiteral("item_nao_vinculado")).AsBoolean())
    return;
  // Kept before the list is read again, because the reload moves the current row away.
  const int item = qrItens->FieldByName(QStringLiteral("nro_item")).AsInteger();
  // The search returns mat_001, the internal id in column 0, which is not among the shown columns
  // 1 to 5.
  TfrmBuscaRegistro busca(this,
                          QStringLiteral("select mat.mat_001, mat.mat_004, mat.mat_003, c.cat_002, u.uni_003, mat.mat_008"
                                         " from materiais mat"
                                         " left join categoria c on c.cat_001 = mat.cat_001 and c.emp_001 = mat.emp_001"
                                         " left join unidades u on u.uni_001 = mat.uni_001"),
                          QVector<int>{1, 2, 3, 4, 5},
                          {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"),
                           QStringLiteral("Unidade"), QStringLiteral("Preço")},
                          0, 2, QStringLiteral(" mat.sit_001=4 and mat.emp_001=%1").arg(Projeto.iEmp), 800, 500, false,
                          QStringLiteral("mat.mat_003"));
  // The search starts from the item's own description, the likeliest clue to the product.
  busca.edBusca->setText(qrItens->FieldByName(QStringLiteral("descricao_item")).AsString());
  ExibirModal(busca);
  if (busca.Tag != 1 || busca.valor_retorno.toInt() <= 0) return;
  pedido_->VincularProduto(item, busca.valor_retorno.toInt());
  AbrirItens();
  // Goes back to the item just linked; the button is refreshed for that row.
  if (qrItens->Locate(QStringLiteral("nro_item"), item)) AtualizarVincularProduto();
}

// Rebuilds the lines under the grid: remarks and add-ons from the database, then the lines kept in
// cdsObservacoes. In the query, column 3 is 0 for a remark and 1 for an add-on, so within one item
// the remark comes first.
void TfrmItensVenda::lerDetalhes() {
  cdsDetalhes->EmptyDataSet();
  auto q = AbrirConsulta(
      QStringLiteral("select vi.ite_001, 'Observações: ' || vi.ite_006, 0 as ordem from vendaitem vi"
                     " where vi.ven_001 = :venda and vi.emp_001 = :empresa and coalesce(vi.ite_006, '') <> ''"
                     "   and vi.sit_001 not in (0, 1, 2, 3)"
                     " union all"
                     " select o.id_vendaitem, 'Opcional: ' || op.descricao || ' (' || to_char(coalesce(op.valor, 0),"
                     "   'FM999999990.00') || ')', 1 from vendaitemopcional o"
                     " join opcional op on op.id_opcional = o.id_opcional and op.id_empresa = o.id_empresa"
                     " join vendaitem vi on vi.ven_001 = o.id_venda and vi.emp_001 = o.id_empresa"
                     "   and vi.ite_001 = o.id_vendaitem and vi.sit_001 not in (0, 1, 2, 3)"
                     " where o.id_venda = :venda and o.id_empresa = :empresa"
                     " order by 1, 3"),
      ArrayDeVariant(pedido_->r.ven_001, Projeto.iEmp));
  for (q->First(); !q->Eof(); q->Next()) {
    cdsDetalhes->Append();
    cdsDetalhes->FieldByName(QStringLiteral("nro_item")).setAsInteger(q->Fields(0).AsInteger());
    cdsDetalhes->FieldByName(QStringLiteral("linha")).setAsString(q->Fields(1).AsString());
    cdsDetalhes->Post();
  }
  // These lines are appended after those of the query, so they stand at the end and not beside
  // their item.
  for (cdsObservacoes->First(); !cdsObservacoes->Eof(); cdsObservacoes->Next()) {
    cdsDetalhes->Append();
    cdsDetalhes->FieldByName(QStringLiteral("nro_item")).setAsInteger(
        cdsObservacoes->FieldByName(QStringLiteral("nro_item")).AsInteger());
    cdsDetalhes->FieldByName(QStringLiteral("linha")).setAsString(
        cdsObservacoes->FieldByName(QStringLiteral("observacao")).AsString());
    cdsDetalhes->Post();
  }
}

// Reads the items again but not the order record, so edits still pending in the record stay.
void TfrmItensVenda::btAtualizarClick() {
  if (b_visualizar) return;
  AbrirItens();
}

// ----------------------------------------------------------------- buttons of the closing

void TfrmItensVenda::naoDisponivel(const QString& funcao) {
  ui::Aviso(QStringLiteral("%1 ainda não está disponível neste sistema.").arg(funcao));
}

// Moves the schedule from the fields to the record. With the feature off or the box unticked, the
// record keeps the date and time it has.
void TfrmItensVenda::lerAgendamento() {
  if (!bEncomendas || !ckAgendar->isChecked()) return;
  pedido_->r.data_agendamento = edDataAgendamento->date();
  const QTime h = edHoraAgendamento->time();
  // Cuts the time to whole minutes, so 19:30:45 is stored as 19:30.
  pedido_->r.hora_agendamento = QTime(h.hour(), h.minute());
}

void TfrmItensVenda::mostrarAgendamento() {
  const RegistroPedidoDelivery& r = pedido_->r;
  // Setting the fields from the record must not look like a change made by the user.
  const QSignalBlocker b1(edDataAgendamento), b2(edHoraAgendamento);
  if (r.data_agendamento.isValid()) edDataAgendamento->setDate(r.data_agendamento);
  if (r.hora_agendamento.isValid()) edHoraAgendamento->setTime(r.hora_agendamento);
}

// Opens the payment form for the written order and reports whether it was confirmed. The answer is
// read by property name, so a form without FTag counts as not confirmed.
bool TfrmItensVenda::confirmarPagamentos() {
  const RegistroPedidoDelivery& r = pedido_->r;
  auto f = CriarFormulario(QStringLiteral("TfrmControleDeliveryFechamento"), this, {r.ven_001, false});
  f->setProperty("ModoEncomenda", r.data_agendamento.isValid());
  f->setProperty("id_empresa_emissao", EmpresaEmissoraVenda(r.ven_001));
  ExibirModal(*f);
  return f->property("FTag").toInt() == 1;
}

// Writes the order, takes the payments and concludes the confirmation. The order must be stored
// before the payment form opens, as that form receives only the sale id. Payments not confirmed
// leave this form open.
void TfrmItensVenda::btConfirmarClick() {
  if (b_visualizar) return;
  // A record whose changes were dropped (the schedule dialog's "Cancelar") is edited again.
  if (!pedido_->Editando()) pedido_->Editar();
  if (!pedido_->TemCliente()) {
    ui::Aviso(QStringLiteral("Não foi informado o cliente!"));
    // Ends by exception, so that cxImage1Click, which also calls this method, can catch it and go
    // on to close.
    ui::Abort();
  }
  RegistroPedidoDelivery& r = pedido_->r;
  bool confirmado = false;
  // A sale of another type than D does not reach the payments, so it is not confirmed and the form
  // stays open.
  if (r.tipo_venda.toUpper() == QLatin1String("D")) {
    // Comes before postar so that the schedule is written with the record; confirmarPagamentos
    // also looks at data_agendamento.
    lerAgendamento();
    postar();
    pedido_->GravarRetirada(FClienteEndereco == -1 || r.retirada_balcao);
    confirmado = confirmarPagamentos();
    // The closing wrote the discount, CPF and change: the record as stored.
    pedido_->Reabrir();
    mostrarTotais();
  }
  if (confirmado) {
    try {
      pedido_->ConcluirConfirmacao(ckAgendar->isChecked());
    } catch (const PedidoDeliveryBloqueado&) {
      ui::Aviso(PedidoDeliveryBloqueado::Mensagem());
      ui::Abort();
    }
  }
  // Runs without confirmation too, since the record may have been written by then.
  AtualizarStatusIntegracaoVenda(pedido_->Conexao(), r.ven_001, false);
  if (confirmado) Close();
}

// Saves the order without going through the payments, then closes. A locked order is reported and
// the form stays open, because Abort skips the Close.
void TfrmItensVenda::btSalvarClick() {
  if (b_visualizar || !pedido_->Editando()) return;
  if (!pedido_->TemCliente()) {
    ui::Aviso(QStringLiteral("Não foi informado o cliente!"));
    ui::Abort();
  }
  lerAgendamento();
  try {
    pedido_->Salvar(ckAgendar->isChecked());
  } catch (const PedidoDeliveryBloqueado&) {
    ui::Aviso(PedidoDeliveryBloqueado::Mensagem());
    ui::Abort();
  }
  Close();
}

void TfrmItensVenda::btAgendarClick() {
  if (b_visualizar || !pedido_->Editando()) return;
  auto f = CriarFormulario(QStringLiteral("TfrmAgendamentoDelivery"), this);
  ExibirModal(*f);
  // The dialog may have changed the schedule or dropped the edit, so fields, buttons and totals
  // are all refreshed from the record.
  mostrarAgendamento();
  AtualizarBotoes();
  mostrarTotais();
}

// Discards the edit and closes. The snapshots are null unless btEditarClick ran, which tells
// Descartar that there are no copied rows to put back. In view mode there is nothing to discard.
void TfrmItensVenda::btCancelarClick() {
  if (!b_visualizar) {
    pedido_->Descartar(cdsSnapshotItens.get(), cdsSnapshotOpcionais.get());
  }
  Close();
}

// Asks what to do with an unsaved order. Yes confirms it, No discards it, and Cancel matches
// neither branch and leaves the form open. With nothing in editing it just closes.
void TfrmItensVenda::cxImage1Click() {
  if (!editando()) {
    Close();
    return;
  }
  const int resposta = ui::Mensagem(QStringLiteral("Esta venda não foi salva, gostaria de salvá-la?"),
                                    QStringLiteral("Atenção"), ui::Yes | ui::No | ui::Cancel, ui::Icon::Question,
                                    ui::Yes);
  if (resposta == ui::Yes) {
    // The form closes whatever the confirmation's outcome; a failure is still shown.
    try {
      btConfirmarClick();
    } catch (const ui::AbortException&) {
    } catch (const std::exception& e) {
      ui::Erro(QString::fromUtf8(e.what()));
    }
    Close();
  } else if (resposta == ui::No) {
    btCancelarClick();
  }
}

// Turns the window's own close request into the question of cxImage1Click. The event is refused
// first; the answer then closes the form by itself. A form already closed, or not editing, goes to
// the base class without a question.
void TfrmItensVenda::closeEvent(QCloseEvent* e) {
  if (Fechado() || !editando()) {
    TfrmModelo::closeEvent(e);
    return;
  }
  e->ignore();
  executar([this] { cxImage1Click(); });
}

// ----------------------------------------------------------------- keys

void TfrmItensVenda::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  // Clears the key before the action runs, so it counts as used even if the action opens a dialog
  // or ends by exception.
  auto rodar = [&](const std::function<void()>& acao) {
    Key = 0;
    executar(acao);
  };
  // Tested ahead of the switch, which looks at the key alone and ignores the modifiers.
  if ((Shift & Qt::ControlModifier) && Key == Qt::Key_D) return rodar([this] { DescontoItem(); });
  switch (Key) {
    case Qt::Key_F2: return rodar([this] { btProdutoClick(); });
    case Qt::Key_F3: return rodar([this] { btClienteClick(); });
    case Qt::Key_F4: return rodar([this] { btObsClick(); });
    case Qt::Key_F5: return rodar([this] { btAtualizarClick(); });
    case Qt::Key_F6: return rodar([this] { btConfirmarClick(); });
    case Qt::Key_F7: return rodar([this] { btAgendarClick(); });
    case Qt::Key_F8: return rodar([this] { btVendasClick(); });
    case Qt::Key_F9: return rodar([this] { btSalvarClick(); });
    case Qt::Key_F11: return rodar([this] { btInserirFracionadoClick(); });
    case Qt::Key_Escape: return rodar([this] { cxImage1Click(); });
    default: break;
  }
}

// F12 works only while the focus is in one of the four boxes of the code line; elsewhere the key
// is left untouched.
void TfrmItensVenda::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  const bool linhaCodigo = control == edCodigo || control == edQuantidade || control == edValorUnit ||
                           control == edObservacao;
  if (Key == Qt::Key_F12 && linhaCodigo) {
    Key = 0;
    executar([this] { ObservacaoUltimoItem(); });
  }
}

// ----------------------------------------------------------------- items

void TfrmItensVenda::btProdutoClick() {
  if (b_visualizar) return;
  if (bMercado) {
    if (editando()) buscarProduto(false, QString());
    return;
  }
  if (!editando()) return;
  if (!FormularioRegistrado(QStringLiteral("TfrmMontaComandaProdutos"))) {
    naoDisponivel(QStringLiteral("Monta Pedido"));
    return;
  }
  // The builder takes its stock against this order.
  IdVendaPedido = pedido_->r.ven_001;
  auto f = CriarFormulario(QStringLiteral("TfrmMontaComandaProdutos"), this);
  ExibirModal(*f);
  // From here, an unfinished builder, an empty item set or an order no longer in editing returns
  // without inserting anything.
  if (!f->property("FinalizouPedido").toBool()) return;
  db::DataSet* itens = ConjuntoDoFormulario(*f, "cdsItens");
  if (!conjuntoComLinhas(itens) || !editando()) return;
  db::DataSet* opcionais = ConjuntoDoFormulario(*f, "cdsOpcionaisItens");
  // The returned numbers follow the row order of itens, so position i in one belongs to row i of
  // the other.
  const QVector<int> numeros = pedido_->InserirItensMontagem(*itens, opcionais);
  // The add-ons' lines under their item, as the builder named them.
  if (conjuntoComLinhas(opcionais)) {
    // i moves in step with the rows. If the builder's item 2 stands in the second row and was
    // stored as item 7, its add-ons are filed under numeros.value(1), which is 7. A position
    // missing from the list would give 0.
    int i = 0;
    for (itens->First(); !itens->Eof(); itens->Next(), ++i) {
      const int origem = itens->FieldByName(QStringLiteral("nro_item")).AsInteger();
      for (opcionais->First(); !opcionais->Eof(); opcionais->Next()) {
        if (opcionais->FieldByName(QStringLiteral("Item")).AsInteger() != origem) continue;
        cdsObservacoes->Append();
        // Gives a line such as ">>> 2 X - Bacon"; a fractional quantity is rounded to a whole
        // number for it.
        cdsObservacoes->FieldByName(QStringLiteral("nro_item")).setAsInteger(numeros.value(i));
        cdsObservacoes->FieldByName(QStringLiteral("observacao")).setAsString(
            txt::Format(QStringLiteral(">>> %d X - %s"),
                        {qRound(opcionais->FieldByName(QStringLiteral("qtde")).AsFloat()),
                         opcionais->FieldByName(QStringLiteral("descricao")).AsString()}));
        cdsObservacoes->Post();
      }
    }
  }
  mostrarTotais();
  limparLookup();
  AbrirItens();
}

// Inserts the parts of a composed item chosen in another form, which receives the price settings
// of this one. Any tag but 1, or an empty set of parts, changes nothing.
void TfrmItensVenda::btInserirFracionadoClick() {
  if (b_visualizar || !editando()) return;
  if (!FormularioRegistrado(QStringLiteral("TfrmVendaItemFracionado"))) {
    naoDisponivel(QStringLiteral("Inserir Item Fracionado"));
    return;
  }
  auto f = CriarFormulario(QStringLiteral("TfrmVendaItemFracionado"), this,
                           {bHabilitaValorUnit, bFracionadoMaiorValor, bFracionado70pcCategoria});
  ExibirModal(*f);
  if (tagDe(*f) != 1) return;
  db::DataSet* partes = ConjuntoDoFormulario(*f, "cdsItens");
  if (!conjuntoComLinhas(partes)) return;
  pedido_->InserirFracionado(*partes);
  // The parts belong to that form, so it may be released only after they have been inserted.
  f.reset();
  AbrirItens();
  mostrarTotais();
}

// Edits the remark of the current item and writes it straight to the item's row, without going
// through the order record.
void TfrmItensVenda::btObsClick() {
  if (b_visualizar || !qrItens->Active() || qrItens->IsEmpty()) return;
  const int item = qrItens->FieldByName(QStringLiteral("nro_item")).AsInteger();
  QString obs = qrItens->FieldByName(QStringLiteral("observacao")).AsString();
  if (!EditarObservacaoItem(this, obs)) return;
  ExecutarSQLParametros(QStringLiteral("update vendaitem set ite_006 = :observacao where emp_001 = :emp and ven_001 = :venda"
                                       " and ite_001 = :item"),
                        ArrayDeVariant(obs.left(200), Projeto.iEmp, pedido_->r.ven_001, item));
  // An item already listed in memory has its line replaced; otherwise a new line is added under
  // its number.
  if (cdsObservacoes->Locate(QStringLiteral("nro_item"), item)) {
    cdsObservacoes->Edit();
  } else {
    cdsObservacoes->Append();
    cdsObservacoes->FieldByName(QStringLiteral("nro_item")).setAsInteger(item);
  }
  cdsObservacoes->FieldByName(QStringLiteral("observacao")).setAsString(obs);
  cdsObservacoes->Post();
  AbrirItens();
  // The reload moved the cursor, so the edited item is made current again.
  qrItens->Locate(QStringLiteral("nro_item"), item);
}

void TfrmItensVenda::ObservacaoUltimoItem() {
  if (b_visualizar || !qrItens->Active() || qrItens->IsEmpty()) return;
  // The list is sorted by item number, so its last row is the item with the highest number;
  // btObsClick then works on that row.
  qrItens->Last();
  btObsClick();
}

// Opens the action form for the items of this sale. The answer is not examined: the total and the
// list are brought up to date in either case.
void TfrmItensVenda::DescontoItem() {
  if (!qrItens->Active()) return;
  if (qrItens->IsEmpty()) {
    ui::Aviso(QStringLiteral("Esta venda não possui itens!"));
    return;
  }
  if (!FormularioRegistrado(QStringLiteral("TfrmControleMesaItensAcoes"))) {
    naoDisponivel(QStringLiteral("Desconto do item"));
    return;
  }
  auto f = CriarFormulario(QStringLiteral("TfrmControleMesaItensAcoes"), this,
                           {pedido_->r.ven_001, Projeto.iUsuario, 2, false, false});
  ExibirModal(*f);
  AtualizaTotalVenda();
  AbrirItens();
}

// Removes the current item, or the whole composition it belongs to, after a question. It applies
// only to orders in editing whose state is 0, 6, 8 or 19; in other states the click has no effect.
void TfrmItensVenda::btExcluirItemClick() {
  if (b_visualizar || !editando() || !qrItens->Active() || qrItens->IsEmpty()) return;
  const int sit = pedido_->r.sit_001;
  if (sit != 0 && sit != 6 && sit != 8 && sit != 19) return;
  if (!ui::Pergunta(QStringLiteral("Deseja exluir o registro? Esta ação não pode ser desfeita"))) return;
  // The right is not required while the record is in modo_salvar.
  if (!VerificaPermissao(QStringLiteral("b_excluir_item_delivery")) && !pedido_->r.modo_salvar) {
    ui::Aviso(QStringLiteral("Sem permissão para Excluir Item pedido!"));
    return;
  }
  const int item = qrItens->FieldByName(QStringLiteral("nro_item")).AsInteger();
  // A number other than 0 names the composition the item belongs to. Its parts are removed
  // together, since one part alone would not make up the item.
  const int grupo = qrItens->FieldByName(QStringLiteral("item_fracionado")).AsInteger();
  if (grupo != 0) {
    if (!ui::Pergunta(QStringLiteral("Este item faz parte de uma composição (item fracionado), todos os itens serão "
                                     "removidos. Deseja continuar?")))
      return;
    pedido_->RemoverGrupoFracionado(grupo);
  } else {
    double parcial = 0;
    // Gives back the stock of what was cancelled and records it, in its transaction.
    CancelarItemVenda(item, pedido_->r.ven_001, QStringLiteral("Cancelamento Delivery"), parcial,
                      RetornoEstoqueCancelamento::Itens);
    // A single cancelled item changes the sum of the order, so the record's total is worked out
    // again before it is shown.
    AtualizaTotalVenda();
  }
  limparLookup();
  AbrirItens();
  mostrarTotais();
}

// ----------------------------------------------------------------- copies of earlier orders

void TfrmItensVenda::btVendasClick() {
  if (b_visualizar) return;
  auto f = CriarFormulario(QStringLiteral("TfrmControleDeliveryVendaAnterior"), this, {id_cliente, pedido_->r.ven_001});
  ExibirModal(*f);
  auto* picker = qobject_cast<TfrmControleDeliveryVendaAnterior*>(f.get());
  // Nothing is copied unless the form is of the expected class and was confirmed with tag 1.
  if (!picker || picker->FTag != 1) return;
  CopiarItensAnteriores(picker->ItensSelecionados, picker->ItensSelecionadosFracionados);
}

// Checks the view mode itself, so it can be called without the picker form. Ordinary items and
// parts of compositions are passed on separately.
void TfrmItensVenda::CopiarItensAnteriores(const QVector<ItemVenda>& itens, const QVector<ItemVenda>& fracionados) {
  if (b_visualizar) return;
  pedido_->CopiarItens(itens, fracionados);
  mostrarTotais();
  AbrirItens();
}

// ----------------------------------------------------------------- the code line

LayoutCodigoBalanca TfrmItensVenda::layoutBalanca() const {
  // Read from the settings at each use, so a changed barcode layout applies to the next code
  // without reopening the form.
  return {LerConfiguracaoInteiro(QStringLiteral("EDBALANCALARGURACODIGOBARRAS"), QString(), 0),
          LerConfiguracaoInteiro(QStringLiteral("EDBALANCALARGURACODIGOPRODUTO"), QString(), 0),
          LerConfiguracaoInteiro(QStringLiteral("EDBALANCACODIGOBARRASDIGITOINICIAL"), QString(), 0)};
}

// Returns the code line to its start: no product, quantity 1, price 0. The quantity box may have
// been locked by the scale and the price box opened by the last product, so both are set back to
// the general rule.
void TfrmItensVenda::limparLookup() {
  lookup.reset();
  edCodigo->clear();
  edObservacao->clear();
  lbProduto->clear();
  edQuantidade->setValue(1);
  edQuantidade->setEnabled(true);
  edValorUnit->setValue(0);
  edValorUnit->setEnabled(bHabilitaValorUnit);
}

// Reacts to typing before Enter. "3*" moves the 3 to the quantity and empties the box for the
// code; a lone "*" is dropped. Text that is neither a whole number nor contains a comma or a point
// opens the search by name, so the first letter typed is enough.
void TfrmItensVenda::edCodigoChange() {
  QString t = edCodigo->text();
  if (t == QLatin1String("*")) {
    edCodigo->clear();
    return;
  }
  const int estrela = t.indexOf(QLatin1Char('*'));
  if (estrela > 0) {
    edQuantidade->setValue(QuantidadeAntesDoAsterisco(t.left(estrela)));
    edCodigo->clear();
    return;
  }
  bool inteiro = false;
  // Only the success flag matters here; the number itself is not used.
  t.toLongLong(&inteiro);
  if (!t.isEmpty() && !t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.')) && !inteiro)
    buscarProduto(true, t);
}

// Looks up the typed code and, if it is valid, moves on to the quantity box. An empty box does
// nothing.
void TfrmItensVenda::edCodigoKeyEnter() {
  const QString codigo = edCodigo->text().trimmed();
  if (codigo.isEmpty()) return;
  const double q = edQuantidade->ValorConfirmado();
  if (std::isnan(q)) return;  // not a quantity: the box said so
  // A quantity of 0 counts as 1 for the lookup.
  if (!ValidaInsercaoProduto(codigo, q > 0 ? q : 1)) return;
  if (!(q > 0)) buscarProduto(false, QString());
  edQuantidade->setFocus();
}

// Turns a typed or scanned code into lookup: interprets the text, reads the product, asks for a
// size, weighs it if needed and sets the price. A false result leaves lookup empty; true means it
// holds a quantity above 0 and the boxes show it.
bool TfrmItensVenda::ValidaInsercaoProduto(const QString& texto, double quantidade) {
  // Dropped first, so that a failed lookup cannot leave the previous product ready for insertion.
  lookup.reset();
  CodigoDigitadoDelivery c = LerCodigoDelivery(texto, layoutBalanca(), bMercado, txt::Format(QStringLiteral("%.3f"), {quantidade}));
  if (c.tipo == TipoCodigoDelivery::Vazio) return false;
  if (c.tipo == TipoCodigoDelivery::Balanca) {
    // The price of a weight barcode is the session company's product's.
    double preco = 0;
    BuscarDecimal(preco, QStringLiteral("select mat_008 from materiais where mat_004 = :codigo and emp_001 = :emp"
                                        " order by mat_001 limit 1"),
                  ArrayDeVariant(c.codigo, Projeto.iEmp));
    c.quantidade = QuantidadeBalancaDelivery(c.valorCentavos, preco);
    // A product that is not found leaves preco at 0. A quantity that is not above 0, which by this
    // form of the test includes NaN, makes the code invalid.
    if (!(c.quantidade > 0)) c.tipo = TipoCodigoDelivery::Invalido;
  }
  if (c.tipo == TipoCodigoDelivery::Invalido) {
    ui::Aviso(QStringLiteral("Informações inválidas!"));
    return false;
  }
  // If a code is used by several products, the lowest mat_001 wins. Optional fields get defaults
  // in the select, and the last column is the highest item number used in this sale, or 0.
  auto q = AbrirConsulta(
      QStringLiteral(
          "select m.mat_001, m.mat_003, m.mat_004, u.uni_003, m.tamanho_padrao, coalesce(m.b_venda_tamanho, false),"
          " coalesce(m.valor_tam_p, 0), coalesce(m.valor_tam_m, 0), coalesce(m.valor_tam_g, 0),"
          " coalesce(m.valor_tam_gg, 0), coalesce(m.valor_tam_extra, 0), coalesce(m.mat_008, 0),"
          " coalesce(m.mat_021, 0), coalesce(m.b_peso_balanca, false), coalesce(m.b_exige_alterar_preco_venda, false),"
          " coalesce(m.b_exige_70pc_valor_unit, false), coalesce(m.cat_001, 0), coalesce(m.tara_balanca, 0.0),"
          " d.tamanho_p, d.tamanho_m, d.tamanho_g, d.tamanho_gg, d.tamanho_extra,"
          " (select coalesce(max(ite_001), 0) from vendaitem vi where vi.ven_001 = :venda and vi.emp_001 = m.emp_001)"
          " from materiais m left join unidades u on u.uni_001 = m.uni_001"
          " left join desc_tamanho_material d on d.id_empresa = m.emp_001"
          " where m.mat_004 = :codigo and m.emp_001 = :emp order by m.mat_001 limit 1"),
      ArrayDeVariant(pedido_->r.ven_001, c.codigo, Projeto.iEmp));
  if (q->Eof()) {
    ui::Aviso(QStringLiteral("Produto não encontrado!"));
    return false;
  }
  ProdutoLookupDelivery l;
  // The columns are read by position, so the select above and these numbers must be changed
  // together.
  l.id_material = q->Fields(0).AsInteger();
  l.descricao = l.descricao_old = q->Fields(1).AsString();
  l.cod_ref = q->Fields(2).AsString();
  l.unidade = q->Fields(3).AsString().left(3);
  l.tamanho_padrao = q->Fields(4).AsString();
  l.b_venda_tamanho = q->Fields(5).AsBoolean();
  l.valor_tam_p = q->Fields(6).AsFloat();
  l.valor_tam_m = q->Fields(7).AsFloat();
  l.valor_tam_g = q->Fields(8).AsFloat();
  l.valor_tam_gg = q->Fields(9).AsFloat();
  l.valor_tam_extra = q->Fields(10).AsFloat();
  // valor_unit may change with the quantity or by typing; valor_unit_ref keeps the price that
  // precoDaQuantidade starts from.
  l.valor_unit = l.valor_unit_ref = q->Fields(11).AsFloat();
  l.cod_impressora = q->Fields(12).AsInteger();
  l.b_peso_balanca = q->Fields(13).AsBoolean();
  l.b_exige_alterar_preco_venda = q->Fields(14).AsBoolean();
  l.b_exige_70pc_valor_unit = q->Fields(15).AsBoolean();
  l.id_categoria = q->Fields(16).AsInteger();
  l.tara_balanca = q->Fields(17).AsFloat();
  // Adds the company's name for the size in brackets, as in "Pizza (Grande)".
  auto comTamanho = [&](int i) { return l.descricao + QStringLiteral(" (") + q->Fields(i).AsString() + QStringLiteral(")"); };
  l.descricao_p = comTamanho(18);
  l.descricao_m = comTamanho(19);
  l.descricao_g = comTamanho(20);
  l.descricao_gg = comTamanho(21);
  l.descricao_extra = comTamanho(22);
  l.ultimo_item = q->Fields(23).AsInteger();
  l.quantidade = c.quantidade;
  // A product that demands a changed price opens the price box even if the user may not normally
  // alter prices. limparLookup takes this back.
  edValorUnit->setEnabled(bHabilitaValorUnit || l.b_exige_alterar_preco_venda);
  // The chosen size replaces description, price and size: "G" takes descricao_g and valor_tam_g.
  // If the form is left without a choice, the product keeps its default size and ordinary price.
  if (l.b_venda_tamanho && FormularioRegistrado(QStringLiteral("TfrmVendaSelecaoTamanho"))) {
    auto f = CriarFormulario(QStringLiteral("TfrmVendaSelecaoTamanho"), this, {l.id_material});
    ExibirModal(*f);
    if (tagDe(*f) == 1) {
      const QString t = f->property("tamanho").toString();
      l.tamanho_padrao = t;
      if (t == QLatin1String("P")) l.descricao = l.descricao_p, l.valor_unit = l.valor_tam_p;
      else if (t == QLatin1String("M")) l.descricao = l.descricao_m, l.valor_unit = l.valor_tam_m;
      else if (t == QLatin1String("G")) l.descricao = l.descricao_g, l.valor_unit = l.valor_tam_g;
      else if (t == QLatin1String("GG")) l.descricao = l.descricao_gg, l.valor_unit = l.valor_tam_gg;
      else if (t == QLatin1String("E")) l.descricao = l.descricao_extra, l.valor_unit = l.valor_tam_extra;
      else l.descricao = l.descricao_old;
      // The price of the size becomes the new reference; without this, precoDaQuantidade would
      // fall back to the price of the product without a size.
      l.valor_unit_ref = l.valor_unit;
    }
  }
  // Must be filled before the scale is read: its handler writes the weight into lookup and ignores
  // a weight that arrives while lookup is empty.
  lookup = l;
  if (l.b_peso_balanca && bUtilizaBalanca) {
    // Locked because the quantity is to come from the scale.
    edQuantidade->setEnabled(false);
    LerPesoBalanca();
    // A weight given with the code stays.
    if (c.quantidadeInformada) lookup->quantidade = c.quantidade;
  }
  // Reached, for example, when the scale failed and left the quantity at 0.
  if (!(lookup->quantidade > 0)) {
    limparLookup();
    return false;
  }
  // Waits until the quantity is final, since the price can depend on it.
  precoDaQuantidade();
  lbProduto->setText(lookup->descricao);
  edQuantidade->setValue(lookup->quantidade);
  edValorUnit->setValue(lookup->valor_unit);
  return true;
}

// The 70 % rule works from the product's own price every time the quantity
// changes, so a half raised to 0.7 or more costs the full price again.
void TfrmItensVenda::precoDaQuantidade() {
  // Unless both the setting and the product ask for the rule, the price already in lookup stays.
  if (!lookup || !bExigir70pc || !lookup->b_exige_70pc_valor_unit) return;
  lookup->valor_unit =
      ValorUnitarioMinimo(true, true, lookup->valor_unit_ref, lookup->valor_unit_ref, lookup->quantidade);
}

// Asks the scale for one reading. The weight reaches lookup through VUVeBAL1LePeso, so success is
// judged by the quantity found there. A failed reading sets it to 0, which makes the caller drop
// the product.
bool TfrmItensVenda::LerPesoBalanca() {
  QString erro;
  if (!LerBalancaUmaVez(*balanca_, iTimeOutBalanca, erro)) {
    ui::Mensagem(erro + QStringLiteral(" (BalancaErro)"), QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
    if (lookup) lookup->quantidade = 0;
    return false;
  }
  return lookup && lookup->quantidade > 0;
}

void TfrmItensVenda::VUVeBAL1LePeso(double Peso, const QByteArray&) {
  // A weight without a product waiting for it is ignored.
  if (!lookup) return;
  if (Peso > 0) {
    lookup->quantidade =
        lookup->tara_balanca != 0 ? PesoDescontandoTara(Peso, lookup->tara_balanca) : Peso;
    return;
  }
  // A weight of 0 or below is no quantity; ValidaInsercaoProduto gives the product up when it
  // finds 0 here.
  lookup->quantidade = 0;
  ui::Aviso(QStringLiteral("Não foi possível obter o peso da balança. Detalhes:\n") +
            TextoLeituraBalanca(balanca_ ? balanca_->UltimoPesoLido() : Peso));
}

// Confirms the quantity. If the price box is open, the focus goes there and nothing is inserted
// yet; otherwise the item is inserted at once. Without a product, the insertion itself gives the
// message.
void TfrmItensVenda::edQuantidadeKeyEnter() {
  if (lookup) {
    const double q = edQuantidade->ValorConfirmado();
    if (std::isnan(q)) return;  // not a quantity: the box said so
    lookup->quantidade = q;
    // The new quantity may change the price, so it is worked out before the price box is filled.
    precoDaQuantidade();
    edValorUnit->setValue(lookup->valor_unit);
  }
  if (edValorUnit->isEnabled()) {
    edValorUnit->setFocus();
    return;
  }
  InserirItemLookup();
  edCodigo->setFocus();
}

void TfrmItensVenda::edValorUnitKeyEnter() {
  if (lookup) {
    const double v = edValorUnit->ValorConfirmado();
    if (std::isnan(v)) return;  // not an amount: the box said so
    // Stored after the price rule has run, so the typed price is the one the item gets.
    lookup->valor_unit = v;
  }
  InserirItemLookup();
  edCodigo->setFocus();
}

// Inserts with the quantity and price last taken into lookup.
void TfrmItensVenda::edObservacaoKeyEnter() { InserirItemLookup(); }

// Checks lookup, passes it to pedido_ as an item and clears the code line. Returns true only if
// the item was inserted; after a refusal lookup is kept, so the user can correct the value.
bool TfrmItensVenda::InserirItemLookup() {
  if (!editando()) return false;
  if (!lookup) {
    ui::Aviso(QStringLiteral("Não foi informado nenhum item a adicionar!"));
    return false;
  }
  // A reference into lookup: it ends when limparLookup empties it, so each use of l has to stand
  // before that call.
  const ProdutoLookupDelivery& l = *lookup;
  if (EmpresaVendeEstoqueNegativo(nullptr, Projeto.iEmp) &&
      EstoqueSetorMaterial(nullptr, l.id_material) - l.quantidade < 0) {
    ui::Aviso(QStringLiteral("Produto com estoque negativo, verifique..."));
    return false;
  }
  // Accepts quantities above 0 and up to 999999. Written with the negation so that NaN is refused
  // as well.
  if (!(l.quantidade > 0) || l.quantidade > 999999) {
    ui::Aviso(QStringLiteral("Quantidade inválida!"));
    edQuantidade->setFocus();
    return false;
  }
  // A price of 0 is allowed; the limits are 0 and 99999999.
  if (l.valor_unit < 0 || l.valor_unit > 99999999) {
    ui::Aviso(QStringLiteral("Valor unitário inválido!"));
    edValorUnit->setFocus();
    return false;
  }
  ItemCodigoDelivery it;
  it.id_material = l.id_material;
  it.quantidade = l.quantidade;
  it.valor_unit = l.valor_unit;
  // The line total is fixed at two decimals when the item is created.
  it.valor_total = txt::Arredondar(l.valor_total(), 2);
  it.observacao = edObservacao->text().left(200);
  it.cod_impressora = l.cod_impressora;
  it.b_venda_tamanho = l.b_venda_tamanho;
  it.tamanho = l.tamanho_padrao;
  // Evaluated with the final quantity, not the one the product was looked up with.
  it.b_70pc_valor_unit = Aplica70pc(bExigir70pc, l.b_exige_70pc_valor_unit, l.quantidade);
  it.id_categoria = l.id_categoria;
  pedido_->InserirItemCodigo(it);
  AvisaEsoqueMinimo(l.id_material, QStringLiteral("D"), l.quantidade);
  mostrarTotais();
  limparLookup();
  AbrirItens();
  return true;
}

// Opens the product search and brings the chosen code back into the code line. By name, it starts
// with the typed text and shows the stock; otherwise it starts empty and shows the unit. Both
// selects have mat_004 in column 0, the code the lookup works with.
void TfrmItensVenda::buscarProduto(bool porNome, const QString& texto) {
  if (!editando()) return;
  const QString sql = porNome
                          ? QStringLiteral("select mat.mat_004, mat.mat_003, c.cat_002, mat.mat_008,"
                                           " coalesce((select s.quantidade from setor_estoque_material s"
                                           "   where s.id_material = mat.mat_001 and s.id_setor = mat.id_setor limit 1), 0.0)"
                                           " as estoque from materiais mat"
                                           " left join categoria c on c.cat_001 = mat.cat_001 and c.emp_001 = mat.emp_001")
                          : QStringLiteral("select mat.mat_004, mat.mat_003, c.cat_002, u.uni_003, mat.mat_008 from materiais mat"
                                           " left join categoria c on c.cat_001 = mat.cat_001 and c.emp_001 = mat.emp_001"
                                           " left join unidades u on u.uni_001 = mat.uni_001");
  const QStringList colunas = porNome ? QStringList{QStringLiteral("Código"), QStringLiteral("Produto"),
                                                    QStringLiteral("Categoria"), QStringLiteral("Preço"),
                                                    QStringLiteral("Estoque")}
                                      : QStringList{QStringLiteral("Código"), QStringLiteral("Produto"),
                                                    QStringLiteral("Categoria"), QStringLiteral("Unidade"),
                                                    QStringLiteral("Preço")};
  TfrmBuscaRegistro busca(this, sql, porNome ? QVector<int>{0, 1, 2, 3, 4} : QVector<int>{0, 1, 2, 3, 4}, colunas, 0,
                          1, QStringLiteral(" mat.sit_001=4 and mat.emp_001=%1").arg(Projeto.iEmp), 800, 500, false,
                          porNome ? QStringLiteral("mat.mat_003") : QString());
  if (porNome) busca.edBusca->setText(texto);
  ExibirModal(busca);
  if (busca.Tag != 1) return;
  // setText does not emit textEdited, so putting the code in does not start another search.
  edCodigo->setText(busca.valor_retorno.toString());
  if (porNome) {
    // Continues as if the code had been typed and confirmed with Enter.
    edCodigoKeyEnter();
    return;
  }
  if (ValidaInsercaoProduto(edCodigo->text(), edQuantidade->Value() > 0 ? edQuantidade->Value() : 1)) {
    edQuantidade->setValue(1);
    edQuantidade->setEnabled(true);
  }
}
