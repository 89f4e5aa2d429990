/*
 * Lists the closed sales of a period with their count and total, and issues the fiscal document of
 * the selected one. Showing the form sets the dates to today and loads the list through
 * btFiltrarClick, which F5, the import and a successful emission also use to refresh it. The row
 * handlers read the current row of the shared qrRelatorio, so they first check that there are
 * rows. An emission first settles the sale's consumer in the database, then fills a request and
 * passes it on.
 */
#include "reports/forms/TfrmRelatorioHistoricoVendasCliente.h"

#include <QKeyEvent>
#include <exception>

#include "common/IntegracaoComandaWeb.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/EmissaoNFCe.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/ValorVenda.h"
#include "shell/forms/FormFactory.h"

namespace {

// One row per closed sale of the company: the amount is what the sale was
// worth (shell/ValorVenda.h), the same figure every sales total adds up; the
// list's total is the sum of its rows.
const QString kSql = QStringLiteral(
    "select v.id_caixa_abertura as id_caixa, v.ven_001, v.ven_001 as nro_venda, c.cli_002 as nome_cliente,\n"
    "       u.usu_002 as nome_usuario, v.sit_001, fn_situacoes(v.sit_001) as desc_status, v.ven_004 as data_venda,\n"
    "       v.ven_025 as nro_mesa, v.canal, v.id_ifood_novo,\n"
    "       case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'D' then 'Delivery' when 'P' then 'PDV'\n"
    "            else 'Outro' end as tipo_venda,\n"
    "       [VALOR] as valor_venda,\n"
    "       case v.canal when 0 then 'PC' when 1 then 'Ifood' when 2 then 'Vabro Menu' else 'Não Definido' end\n"
    "         as canaldesc,\n"
    "       (select string_agg(f.for_002, ' | ' order by p.id_venda_pag_antecipado)\n"
    "          from venda_pag_antecipado p\n"
    "          join formapgto f on f.for_001 = p.id_formapgto and f.emp_001 = p.id_empresa\n"
    "         where p.id_venda = v.ven_001 and p.id_empresa = v.emp_001) as formaspgto,\n"
    "       coalesce(v.ven_038, '') <> '' as emitiunota\n"
    "  from venda v\n"
    "  left join usuarios u on u.usu_001 = v.usu_001_1\n"
    "  left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001\n"
    " where v.emp_001 = :EMP \n"
    "   and v.ven_004 between :INI and :FIM \n"
    "   and [REALIZADA] \n"
    "   [VENDA] [NOTAS]\n"
    " order by v.ven_001 desc");

// The values are passed as a plain list in the order of the placeholders: customer id, document,
// name, sale, company. An empty QVariant as the first one stands for a sale without a customer
// record.
const QString kAtualizaConsumidor = QStringLiteral(
    "UPDATE VENDA SET CLI_001 = :ID, CPF_CLIENTE = :CPF, NOME_CLIENTE = :NOME WHERE VEN_001 = :VDA AND EMP_001 = :EMP");

}  // namespace

TfrmRelatorioHistoricoVendasCliente::TfrmRelatorioHistoricoVendasCliente(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Lista de vendas"), QStringLiteral("Lista de vendas")) {
  setObjectName(QStringLiteral("frmRelatorioHistoricoVendasCliente"));
  resize(1280, 680);
  FecharComEsc = true;

  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  edHoraInicio = new QLineEdit(QStringLiteral("00:00"), PnlDados);
  edHoraFim = new QLineEdit(QStringLiteral("23:59"), PnlDados);
  // The mask keeps two digits on each side of the colon, and the default times span the day from
  // 00:00 to 23:59.
  for (QLineEdit* e : {edHoraInicio, edHoraFim}) {
    e->setInputMask(QStringLiteral("99:99"));
    e->setMaximumWidth(60);
  }
  edVenda = new QLineEdit(PnlDados);
  rel::SomenteDigitos(edVenda);
  chkNotasEmitidas = new QCheckBox(QStringLiteral("Notas Emitidas"), PnlDados);
  AdicionarFiltro(dtInicio, QStringLiteral("Data"), 0);
  AdicionarFiltro(edHoraInicio, QStringLiteral("Hora"), 1);
  AdicionarFiltro(dtFim, QStringLiteral("Até"), 2);
  AdicionarFiltro(edHoraFim, QStringLiteral("Hora"), 3);
  AdicionarFiltro(edVenda, QStringLiteral("Venda"), 4);
  grFiltros->addWidget(chkNotasEmitidas, 0, 5, Qt::AlignBottom);
  grFiltros->addWidget(btFiltrar, 0, 6, Qt::AlignBottom);
  grFiltros->setColumnStretch(7, 1);

  lbVendas = new QLabel(QStringLiteral("Vendas: 0"), PnlDados);
  lbTotal = new QLabel(QStringLiteral("Total: R$ 0,00"), PnlDados);
  lyTotais->addWidget(lbVendas);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);

  dbui::DBGridModel* m = cxGrid->gridModel();
  m->addColumn(QStringLiteral("nro_venda"), QStringLiteral("Pedido"));
  m->addColumn(QStringLiteral("id_ifood_novo"), QStringLiteral("Id"));
  m->addColumn(QStringLiteral("data_venda"), QStringLiteral("Data"));
  m->addColumn(QStringLiteral("nome_cliente"), QStringLiteral("Cliente"));
  m->addColumn(QStringLiteral("valor_venda"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("0.00");
  m->addColumn(QStringLiteral("tipo_venda"), QStringLiteral("Tipo"));
  m->addColumn(QStringLiteral("nro_mesa"), QStringLiteral("Mesa"));
  m->addColumn(QStringLiteral("canaldesc"), QStringLiteral("Canal"));
  m->addColumn(QStringLiteral("formaspgto"), QStringLiteral("Pagamento"));
  m->addColumn(QStringLiteral("emitiunota"), QStringLiteral("Emitiu ?"));
  m->columnsChanged();
  // The double click does not come from a button made by adicionarBotao, so it is wrapped in
  // executar here, as F5 is in FormKeyDown.
  cxGrid->OnDblClick = [this] { executar([this] { cxGridDblClick(); }); };

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  btImportarPedidos = adicionarBotao(QStringLiteral("Importar Pedidos"), [this] { btImportarPedidosClick(); });
  btEmitirNFCe = adicionarBotao(QStringLiteral("Emitir NFC-e"), [this] { btEmitirNFCeClick(); });
}

TfrmRelatorioHistoricoVendasCliente::~TfrmRelatorioHistoricoVendasCliente() = default;

// The dates must be set before btFiltrarClick, which takes the period from them. They go back to
// today whenever this runs, while the times, the sale number and the check box keep what they
// held.
void TfrmRelatorioHistoricoVendasCliente::FormShow() {
  TfrmRelatorioModelo::FormShow();
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
  btFiltrarClick();
}

void TfrmRelatorioHistoricoVendasCliente::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F5) {
    // Zeroing the key marks it as used; the base handler is not called for F5.
    Key = 0;
    executar([this] { btFiltrarClick(); });
    return;
  }
  TfrmRelatorioModelo::FormKeyDown(Key, Shift);
}

void TfrmRelatorioHistoricoVendasCliente::FormKeyPress(int& Key) {
  // The base goes first and receives the key by reference, so if it uses up Enter by changing the
  // key, the focus does not move.
  TfrmRelatorioModelo::FormKeyPress(Key);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  focusNextChild();
}

// Rebuilds the query from the filters, opens it and refreshes both labels from the rows it
// returned.
void TfrmRelatorioHistoricoVendasCliente::btFiltrarClick() {
  btFiltrar->setEnabled(false);
  // The destructor enables the button again on every way out, including an exception from the
  // query, which would otherwise leave the button disabled.
  struct Reativar {
    QWidget* b;
    ~Reativar() { b->setEnabled(true); }
  } reativar{btFiltrar};

  // A sale number narrows the period instead of replacing it: sale 120 is not found if it lies
  // outside the chosen days and times.
  const int venda = rel::NumeroDigitado(edVenda);
  rel::HorasPeriodo horas;
  horas.horaInicio = edHoraInicio->text();
  horas.horaFim = edHoraFim->text();
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoDiaMes, dtInicio->date(), dtFim->date(), horas);
  // The value and closed-sale expressions are always filled in from the shared helpers, while the
  // last two are optional. The check box works by removal: unchecked, it adds the condition that
  // ven_038 is blank; checked, it lifts that condition, so sales with and without a document
  // appear together.
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[VALOR]"), SqlValorVenda()},
             {QStringLiteral("[REALIZADA]"), SqlVendaRealizada()},
             {QStringLiteral("[VENDA]"), rel::Condicao(venda > 0, QStringLiteral(" and v.ven_001 = :VENDA "))},
             {QStringLiteral("[NOTAS]"), rel::Condicao(!chkNotasEmitidas->isChecked(),
                                                       QStringLiteral(" and (v.Ven_038 = '' or v.ven_038 is null) "))}});
  QVector<QPair<QString, QVariant>> valores{
      {QStringLiteral("EMP"), Projeto.iEmp}, {QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}};
  if (venda > 0) valores.push_back({QStringLiteral("VENDA"), venda});
  AbrirRelatorio(*qrRelatorio, sql, valores);

  lbVendas->setText(QStringLiteral("Vendas: ") + QString::number(qrRelatorio->RecordCount()));
  // Has to follow AbrirRelatorio, as it adds up the rows now open. Rows worth 10.00 and 25.50 give
  // 2 sales and a total of 35.50; value(0) falls back to 0 should no sum come back.
  const double total = rel::SomarCampos(*qrRelatorio, {QStringLiteral("valor_venda")}).value(0);
  lbTotal->setText(QStringLiteral("Total: ") + txt::Format(QStringLiteral("R$ %.2f"), {total}));
}

void TfrmRelatorioHistoricoVendasCliente::cxGridDblClick() {
  if (!TemLinhas()) return;
  // The detail form takes its arguments by position: the sale number, then the value shown in the
  // row.
  auto f = CriarFormulario(QStringLiteral("TfrmItensVendaHist"), this,
                           {qrRelatorio->FieldByName(QStringLiteral("ven_001")).AsInteger(),
                            qrRelatorio->FieldByName(QStringLiteral("valor_venda")).AsFloat()});
  ExibirModal(*f);
}

// Reads the consumer stored in the sale itself and takes one of three ways: leave it alone, ask
// for a document, or open the customer dialog. A sale that is not found for the session company is
// left without any dialog.
void TfrmRelatorioHistoricoVendasCliente::AcertarConsumidor(int venda) {
  db::Connection& c = frmmenu().Conexao();
  auto q = AbrirConsulta(c, QStringLiteral("select cli_001, cpf_cliente, nome_cliente from venda "
                                           "where ven_001 = :ven and emp_001 = :emp"),
                         {venda, Projeto.iEmp});
  if (q->IsEmpty()) return;
  const int cliente = q->FieldByName(QStringLiteral("cli_001")).AsInteger();
  const QString cpf = q->FieldByName(QStringLiteral("cpf_cliente")).AsString();
  const QString nome = q->FieldByName(QStringLiteral("nome_cliente")).AsString();

  if (cliente != 0) {
    // The document tested is the one kept in the sale, not the one in the customer's record, so a
    // customer whose record has a CPF is still asked for it when the sale's copy is blank.
    if (!cpf.trimmed().isEmpty()) return;
    auto f = CriarFormulario(QStringLiteral("TfrmTextoLivre"), this);
    f->setProperty("Rotulo", QStringLiteral("Informe o CPF/CNPJ"));
    f->setProperty("Texto", QString());
    ExibirModal(*f);
    // If the text is still blank after the dialog, the else branch below clears the customer,
    // document and name of the sale, so it goes on as a sale to an unidentified consumer.
    const QString digitado = f->property("Texto").toString();
    // The typed document stands for the consumer: the sale no longer points to
    // the customer record, so the receipt carries what was typed.
    if (!digitado.trimmed().isEmpty())
      ExecutarSQLParametros(c, kAtualizaConsumidor, {QVariant(), digitado, QString(), venda, Projeto.iEmp});
    else
      ExecutarSQLParametros(c,
                            QStringLiteral("UPDATE VENDA SET CLI_001 = NULL, CPF_CLIENTE = '', NOME_CLIENTE = '' "
                                           "WHERE VEN_001 = :VDA AND EMP_001 = :EMP"),
                            {venda, Projeto.iEmp});
    // The sale is settled by now; going on would open the customer dialog as well.
    return;
  }

  // Reached when cli_001 reads as 0. The document and name already in the sale are handed to the
  // dialog.
  auto f = CriarFormulario(QStringLiteral("TfrmPDVCliente"), this, {cliente, cpf, nome});
  ExibirModal(*f);
  // A Tag other than 1 leaves the sale as it was.
  if (f->property("Tag").toInt() != 1) return;
  const int id = f->property("id_cliente").toInt();
  const QString cpfNovo = f->property("cpf").toString();
  const QString nomeNovo = f->property("nome_cliente").toString();
  // One filled item is enough to update. A typed CPF with id 0 is stored with a null customer; id
  // 0 with both texts empty writes nothing, so what the sale held remains.
  if (id > 0 || !cpfNovo.isEmpty() || !nomeNovo.isEmpty())
    ExecutarSQLParametros(c, kAtualizaConsumidor,
                          {id >= 1 ? QVariant(id) : QVariant(), cpfNovo, nomeNovo, venda, Projeto.iEmp});
}

void TfrmRelatorioHistoricoVendasCliente::btEmitirNFCeClick() {
  if (!TemLinhas()) return;
  // Sale and channel are copied from the row before any dialog opens, so the rest does not depend
  // on where the query stands.
  const int venda = qrRelatorio->FieldByName(QStringLiteral("ven_001")).AsInteger();
  const int canal = qrRelatorio->FieldByName(QStringLiteral("canal")).AsInteger();
  try {
    PedidoNFCeVenda pedido;
    pedido.venda = venda;
    pedido.empresa = Projeto.iEmp;
    // Comes before the emission so that the document finds the settled consumer. The change is
    // already committed, so a later failure does not undo it.
    AcertarConsumidor(venda);
    pedido.imprimirNota = Pergunta(QStringLiteral("Deseja Imprimir NFCe?"));
    // True for channels 1 and 2, the ones kSql gives a name other than "PC"; channel 0 and unknown
    // channels leave it false.
    pedido.Antecipado = canal == 1 || canal == 2;
    pedido.empresaEmissao = EmpresaEmissoraVenda(venda);
    // The list is reloaded only on success. With "Notas Emitidas" unchecked, a sale whose ven_038
    // has been filled then leaves the list.
    if (EmitirNFCeVenda(pedido)) btFiltrarClick();
  } catch (const ui::AbortException&) {
    // An abort passes through untouched instead of being shown as an emission error. This handler
    // has to stay ahead of the general one.
    throw;
  } catch (const std::exception& e) {
    ui::Erro(QStringLiteral("Erro na emissão da NFCe:\n\n") + QString::fromUtf8(e.what()));
  }
}

void TfrmRelatorioHistoricoVendasCliente::btImportarPedidosClick() {
  TIntegracaoComandaWeb integracao(frmmenu().Conexao());
  integracao.BuscarPedidos();
  // The filters stay as they are, so an imported sale shows up only if it meets them. If the
  // import throws, the list is not reloaded.
  btFiltrarClick();
}
