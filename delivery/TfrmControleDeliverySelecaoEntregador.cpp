/*
 * Lets the operator pick a courier and dispatch the listed sales, or tell iFood that they are
 * ready for pickup. The couriers come from a query that the search box rebuilds on every change;
 * the grid shows it, and its current row is the choice. Confirming splits the id list, dispatches,
 * optionally prints and closes with FTag 1. The pickup button works on the same id list but uses
 * no courier and leaves FTag alone.
 */
#include "delivery/TfrmControleDeliverySelecaoEntregador.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/ClienteIFood.h"
#include "delivery/DespachoDelivery.h"
#include "delivery/VendaDelivery.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

TfrmControleDeliverySelecaoEntregador::TfrmControleDeliverySelecaoEntregador(QWidget* sender, const QString& ids)
    : TfrmModelo(sender), id_venda(ids) {
  setCaption(QStringLiteral("Delivery - Seleção de Entregador"));
  setTitulo(QStringLiteral("Despachar"));
  resize(620, 560);
  auto* v = new QVBoxLayout(PnlDados);
  v->addWidget(new QLabel(QStringLiteral("Pesquisa"), PnlDados));
  edPesquisa = new QLineEdit(PnlDados);
  edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
  v->addWidget(edPesquisa);
  dsEntregador = new dbui::DataSource(this);
  cxGridEntregador = new dbui::DBGrid(PnlDados);
  cxGridEntregador->setObjectName(QStringLiteral("cxGridEntregador"));
  cxGridEntregador->setDataSource(dsEntregador);
  v->addWidget(cxGridEntregador, 1);
  ckImprimir = new QCheckBox(QStringLiteral("Imprimir recibo de entrega"), PnlDados);
  ckImprimir->setChecked(LerImprimirDespacho());
  v->addWidget(ckImprimir);
  btProntoRetirada = adicionarBotao(QStringLiteral("Pronto Retirada"), [this] { btProntoRetiradaClick(); });
  btProntoRetirada->setVisible(IfoodAtivo());
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  // Called directly for the first load, once the search box and data source it uses exist.
  CarregarEntregadores();
  connect(edPesquisa, &QLineEdit::textChanged, this, [this] { executar([this] { edPesquisaChange(); }); });
}

// The grid and its data source are deleted later, as child objects; detaching first keeps the grid
// from following a source that is already gone.
TfrmControleDeliverySelecaoEntregador::~TfrmControleDeliverySelecaoEntregador() {
  cxGridEntregador->setDataSource(nullptr);
}

// Each call makes a new query, so the labels are set again and the current row is back at the
// first match. The search text is bound as a value, and strpos treats % as an ordinary character.
// It returns 0 for no match: "ana" is found in "Joana" at position 3, so that row is listed.
void TfrmControleDeliverySelecaoEntregador::CarregarEntregadores() {
  const QString texto = edPesquisa->text();
  QString sql = QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios "
                               "where sit_001 = 4 and b_funcao_entregador");
  QVariantList valores;
  if (!texto.isEmpty()) {
    // The typed text as the names are compared: without accents, upper case.
    sql += QStringLiteral(" and strpos(remove_acentos(usu_002), remove_acentos(cast(:pesquisa as varchar))) > 0");
    valores << texto;
  }
  sql += QStringLiteral(" order by usu_002");
  qrEntregador = std::shared_ptr<db::Query>(AbrirConsulta(sql, valores).release());
  qrEntregador->FieldByName(QStringLiteral("id_usuario")).DisplayLabel = QStringLiteral("Código");
  qrEntregador->FieldByName(QStringLiteral("nome")).DisplayLabel = QStringLiteral("Entregador");
  dsEntregador->setDataSet(qrEntregador);
}

void TfrmControleDeliverySelecaoEntregador::edPesquisaChange() { CarregarEntregadores(); }

// Both early returns leave the dialog open for another try. If sale 11 of 10, 11 and 12 was closed
// elsewhere, none is dispatched and the message names 11.
void TfrmControleDeliverySelecaoEntregador::btConfirmarClick() {
  if (!qrEntregador || qrEntregador->IsEmpty() || qrEntregador->Eof()) {
    ui::Mensagem(QStringLiteral("Não foi selecionado o entregador!"), QStringLiteral("Atenção"), ui::Ok,
                 ui::Icon::Warning, ui::Ok);
    return;
  }
  const int entregador = qrEntregador->FieldByName(QStringLiteral("id_usuario")).AsInteger();
  const QVector<int> ids = IdsVendasDaLista(id_venda);
  const ResultadoDespacho r = DespacharPedidos(ConexaoPrincipal(), Projeto.iEmp, entregador, ids);
  if (!r.despachado) {
    QStringList vendas;
    for (int id : r.naoAbertas) vendas << QString::number(id);
    ui::Aviso(QStringLiteral("A(s) venda(s) %1 não está(ão) mais em aberto (já foram fechadas ou canceladas em outro "
                             "terminal). Nenhum pedido foi despachado.")
                  .arg(vendas.join(QStringLiteral(", "))));
    return;
  }
  const bool imprimir = ckImprimir->isChecked();
  if (imprimir) {
    QStringList lista;
    for (int id : ids) lista << QString::number(id);
    // The orders are dispatched: a slip that does not print is only shown.
    try {
      // The sales come from pListaIds, not from a single id. Both handlers fall through to FTag 1:
      // the dispatch is already written, and the caller has to learn of it even without a slip.
      TVendaDelivery(0).ImprimirRelatorio(
          {.com_entregador = true, .numero_vias = 1, .pListaIds = lista, .pFlagReimpressao = false,
           .pDespachar = FCanal == 2});
    } catch (const ui::AbortException&) {
    } catch (const std::exception& e) {
      ui::Mensagem(QStringLiteral("Não foi possível imprimir o recibo de entrega. Detalhes do erro:\r\n") +
                       MenuServices::TextoExcecao(e),
                   QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
    }
  }
  // Reached only after a dispatch, so cancelling does not change the remembered tick.
  GravarOpcaoImprimir(QStringLiteral("DESPACHAR"), imprimir);
  FTag = 1;
  Close();
}

void TfrmControleDeliverySelecaoEntregador::btCancelarClick() {
  FTag = 0;
  Close();
}

// Answers 0, 200 and 500 for three sales give alguma true and todas false, so the success message
// appears and the dialog stays open; without the 500 it would close. When no sale was accepted, it
// stays open as well.
void TfrmControleDeliverySelecaoEntregador::btProntoRetiradaClick() {
  bool todas = true, alguma = false;
  for (int id : IdsVendasDaLista(id_venda)) {
    // One client per command, as every iFood action makes it.
    std::unique_ptr<TClienteIFood> cliente = CriarClienteIFood();
    const int status = ProntoRetiradaIFood(*cliente, ConexaoPrincipal(), Projeto.iEmp, id);
    if (status == 0) continue;  // no channel id: nothing to tell iFood
    if (ComandoIFoodAceito(status))
      alguma = true;
    else
      todas = false;
  }
  if (!alguma) return;  // a failed command is silent
  ui::Informacao(QStringLiteral("Comando PRONTO PARA RETIRADA realizado com sucesso!"));
  if (todas) Close();
}

// Enter in the search box confirms at once with the current row, which after typing is the first
// match by name. On an empty list Enter is consumed without a message.
void TfrmControleDeliverySelecaoEntregador::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (control != edPesquisa && control != cxGridEntregador) return;
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    if (qrEntregador && !qrEntregador->IsEmpty()) btConfirmarClick();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  }
}
