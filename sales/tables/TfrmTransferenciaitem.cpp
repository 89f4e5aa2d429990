/*
 * Lets the operator tick items of one sale and send them, whole or in part, to another table. The
 * constructor copies the sale's items into an in-memory table, so ticks and typed quantities stay
 * local until confirmation. btConfirmaClick then gathers the ticked rows, checks the destination
 * and hands everything to TransferirItens, which does the moving. A refusal leaves the dialog open
 * with its ticks, and success leaves the receiving sale in id_venda_destino.
 */
#include "sales/tables/TfrmTransferenciaitem.h"

#include <QVBoxLayout>

#include "catalog/FerramentasProduto.h"
#include "platform/app/Timers.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/tables/MovimentacaoMesas.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kMesaNaoLiberada = QStringLiteral("Mesa não localizada ou não liberada para transferência, verifique...");

// Only items with sit_001 = 4 are listed. valor_total_iten comes back as a zero cast to double
// precision, which gives the column its type; the constructor fills in the amounts. The left joins
// keep an item in the list even when its product or table row is missing.
const QString kSqlItens = QStringLiteral(
    "select vi.ven_001 as id_venda, vi.ite_001 as id_item, vi.mat_001 as id_material, vi.ite_002 as quantidade,"
    " vi.ite_003 as valor_unitario, cast(0 as double precision) as valor_total_iten, vi.ite_006 as observacao,"
    " vi.sit_001 as situacao, vi.tamanho, vi.item_fracionado, m.mat_003 as descricao,"
    " case when v.ven_024 = 'M' then ms.mes_002 else 'COMANDA ' || coalesce(cast(v.ven_026 as varchar), '') end"
    "   as descricao_mesa,"
    " cast(:MESA as integer) as numero_mesa, vi.gar_001 as id_garcom, vi.ite_013 as cod_impressora, vi.ite_012,"
    " vi.ite_011, vi.ite_008, vi.b_venda_tamanho, vi.quantidade_impressao, vi.desconto, vi.b_70pc_valor_unit,"
    " vi.acrescimo, vi.numero_pedido, vi.b_entregue, vi.b_producao, vi.data_hora_lancamento"
    " from vendaitem vi"
    " join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001"
    " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
    " left join mesa ms on ms.mes_001 = v.ven_025 and ms.emp_001 = v.emp_001"
    " where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.sit_001 = 4"
    " order by vi.ite_001");

}  // namespace

TfrmTransferenciaitem::TfrmTransferenciaitem(QWidget* sender, int id_venda, int id_mesa)
    : TfrmDialogoVenda(sender), FIdMesa(id_mesa), id_venda_origem(id_venda) {
  setCaption(QStringLiteral("Transferência de itens"));
  setTitulo(QStringLiteral("Transferir Item da Mesa"));
  resize(760, 520);

  // The values follow the order in which the parameters first appear in the text: MESA, VEN, EMP.
  auto q = AbrirConsulta(kSqlItens, ArrayDeVariant(id_mesa, id_venda, Projeto.iEmp));
  CdsItens = std::make_shared<db::MemTable>();
  CdsItens->copyStructure(*q);
  // The tick is no column of the query, so it is added after the structure is copied and before
  // CreateDataSet builds the table.
  CdsItens->addField(QStringLiteral("SELECAO"), db::FieldType::Boolean);
  CdsItens->CreateDataSet();
  CopiarDataSet(*q, *CdsItens);
  // Gives each copied row an unticked box and its total rounded as money: 2 at 4.50 becomes 9.00.
  for (CdsItens->First(); !CdsItens->Eof(); CdsItens->Next()) {
    CdsItens->Edit();
    CdsItens->FieldByName(QStringLiteral("SELECAO")).setAsBoolean(false);
    CdsItens->FieldByName(QStringLiteral("valor_total_iten"))
        .setAsFloat(txt::ArredondarMoeda(CdsItens->FieldByName(QStringLiteral("valor_unitario")).AsFloat() *
                                         CdsItens->FieldByName(QStringLiteral("quantidade")).AsFloat()));
    CdsItens->Post();
  }
  CdsItens->First();
  // The list total follows the quantity typed.
  CdsItens->FieldByName(QStringLiteral("quantidade")).OnChange = [this](db::Field& f) {
    // The handler is attached after the rows are copied, so loading does not run it. It writes
    // into the row that is already being edited: at a unit price of 12.00, changing the quantity
    // from 3 to 1.5 takes the total from 36.00 to 18.00.
    CdsItens->FieldByName(QStringLiteral("valor_total_iten"))
        .setAsFloat(txt::ArredondarMoeda(CdsItens->FieldByName(QStringLiteral("valor_unitario")).AsFloat() *
                                         f.AsFloat()));
  };
  // The items carry the name of the source. A sale without active items returns no row, so the
  // same name is then read from the sale itself.
  if (!q->IsEmpty()) descricaoOrigem = q->FieldByName(QStringLiteral("descricao_mesa")).AsString();
  else
    BuscarTexto(descricaoOrigem,
                QStringLiteral("select case when v.ven_024 = 'M' then ms.mes_002"
                               " else 'COMANDA ' || coalesce(cast(v.ven_026 as varchar), '') end"
                               " from venda v left join mesa ms on ms.mes_001 = v.ven_025 and ms.emp_001 = v.emp_001"
                               " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
                ArrayDeVariant(id_venda, Projeto.iEmp));

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  dsItens = new dbui::DataSource(CdsItens, this);
  cxGridItens = new dbui::DBGrid(PnlDados);
  cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
  cxGridItens->setDataSource(dsItens);
  dbui::DBGridModel* m = cxGridItens->gridModel();
  m->addColumn(QStringLiteral("SELECAO"), QStringLiteral(" "));
  m->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição do produto"));
  m->addColumn(QStringLiteral("quantidade"), QStringLiteral("Quantidade"));
  m->addColumn(QStringLiteral("valor_unitario"), QStringLiteral("Valor Unitário")).DisplayFormat = QStringLiteral("#,##0.00");
  m->addColumn(QStringLiteral("valor_total_iten"), QStringLiteral("Valor Total")).DisplayFormat = QStringLiteral("#,##0.00");
  m->columnsChanged();
  LigarColunaMarcacao(cxGridItens, QStringLiteral("SELECAO"));
  dados->addWidget(cxGridItens, 1);
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("Quantidade"), PnlDados));
  edQuantidade = new dbui::DBEdit(dsItens, QStringLiteral("quantidade"), PnlDados);
  edQuantidade->setObjectName(QStringLiteral("edQuantidade"));
  linha->addWidget(edQuantidade);
  linha->addSpacing(24);
  linha->addWidget(new QLabel(QStringLiteral("Mesa Destino"), PnlDados));
  edMesaDestino = new QLineEdit(PnlDados);
  edMesaDestino->setObjectName(QStringLiteral("edMesaDestino"));
  linha->addWidget(edMesaDestino);
  linha->addStretch(1);
  dados->addLayout(linha);
  lbRodape = new QLabel(QStringLiteral("* Para transferir parcial altere a quantidade direto na lista de produtos."),
                        PnlDados);
  dados->addWidget(lbRodape);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  qrMesasAbertas = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrMesasAbertas->ReadOnly = true;
  AbrirMesasAbertas();
}

void TfrmTransferenciaitem::AbrirMesasAbertas() {
  // The query is closed and opened again at every call, because sales open and close on other
  // terminals while the dialog is up. The source is left out twice, by its table and by its sale.
  qrMesasAbertas->Close();
  qrMesasAbertas->SQL.setText(
      QStringLiteral("select m.mes_001 as id_mesa, v.ven_001 as id_venda, m.mes_003,"
                     " coalesce(cast(m.mes_003 as varchar), '') || ' ' || coalesce(m.mes_002, '') as descricao"
                     " from venda v join mesa m on m.id_venda = v.ven_001 and m.emp_001 = v.emp_001"
                     " where v.sit_001 in (4, 8) and m.emp_001 = :EMP and m.mes_001 <> :MESA and v.ven_001 <> :VEN"
                     " order by m.mes_003"));
  // Same order as in the text: EMP, MESA, VEN.
  qrMesasAbertas->setParams(ArrayDeVariant(Projeto.iEmp, FIdMesa, id_venda_origem));
  qrMesasAbertas->Open();
}

void TfrmTransferenciaitem::FormShow() {
  TfrmDialogoVenda::FormShow();
  edMesaDestino->setFocus();
}

bool TfrmTransferenciaitem::EnterConfirma(QWidget* foco) const { return foco == edMesaDestino; }

bool TfrmTransferenciaitem::MarcarItem(int item, bool marcado) {
  // Locate makes the item's row the current one; an unknown item number returns false with nothing
  // changed.
  if (!CdsItens->Locate(QStringLiteral("id_item"), item)) return false;
  CdsItens->Edit();
  CdsItens->FieldByName(QStringLiteral("SELECAO")).setAsBoolean(marcado);
  CdsItens->Post();
  return true;
}

bool TfrmTransferenciaitem::DefinirQuantidade(int item, double quantidade) {
  if (!CdsItens->Locate(QStringLiteral("id_item"), item)) return false;
  CdsItens->Edit();
  // This assignment also fires the OnChange handler set in the constructor, so the row's total is
  // right before Post.
  CdsItens->FieldByName(QStringLiteral("quantidade")).setAsFloat(quantidade);
  CdsItens->Post();
  return true;
}

void TfrmTransferenciaitem::btConfirmaClick() {
  // A row still in edit is posted first, so the loop below reads its final quantity and can move
  // off it.
  if (CdsItens->State() != db::DataSetState::Browse) CdsItens->Post();
  const QString digitado = edMesaDestino->text().trimmed();
  if (digitado.isEmpty()) {
    ui::Aviso(QStringLiteral("Selecione a mesa de destino!"));
    edMesaDestino->setFocus();
    return;
  }
  TransferenciaItens t{.idVendaOrigem = id_venda_origem, .idMesaOrigem = FIdMesa, .idMesaDestino = 0, .itens = {}};
  // Walks the whole list and keeps the item number and quantity of the ticked rows; the quantity
  // may be less than the one sold, which makes the transfer partial.
  for (CdsItens->First(); !CdsItens->Eof(); CdsItens->Next())
    if (CdsItens->FieldByName(QStringLiteral("SELECAO")).AsBoolean())
      t.itens.push_back({CdsItens->FieldByName(QStringLiteral("id_item")).AsInteger(),
                         CdsItens->FieldByName(QStringLiteral("quantidade")).AsFloat()});
  CdsItens->First();
  if (t.itens.isEmpty()) {
    ui::Aviso(QStringLiteral("Nenhum item selecionado, verifique..."));
    return;
  }
  // First look-up: an open table, or at least a table that exists.
  bool numero = false;
  t.idMesaDestino = digitado.toInt(&numero);
  // Text that is no integer, such as "12A", counts as table 0 in the look-ups below.
  if (!numero) t.idMesaDestino = 0;
  // Read again here, so that a table opened since the dialog appeared is found.
  AbrirMesasAbertas();
  int existe = 0;
  // The second query runs only when the table is not among the open ones. A table that exists
  // without an open sale therefore passes this check, and TransferirItens has the last word on it.
  if (!qrMesasAbertas->Locate(QStringLiteral("id_mesa"), t.idMesaDestino) &&
      !BuscarInteiro(existe, QStringLiteral("select 1 from mesa where mes_001 = :MES and emp_001 = :EMP"),
                     ArrayDeVariant(t.idMesaDestino, Projeto.iEmp))) {
    ui::Aviso(kMesaNaoLiberada);
    return;
  }
  if (!ui::Pergunta(QStringLiteral("Deseja Transferir os itens? \n\nDE: ") + descricaoOrigem + QStringLiteral("\nPARA: ") +
                    digitado))
    return;
  // A short pause lets a terminal that is writing to the destination finish;
  // the transfer then reads it again under its lock.
  app::esperar(700);
  const ResultadoMovimentacao r = TransferirItens(t);
  // On a refusal the dialog stays up with ticks and quantities untouched, and the list of open
  // tables is refreshed for another try.
  if (!r.feito) {
    ui::Aviso(r.recusa);
    AbrirMesasAbertas();
    return;
  }
  ConcluirMovimentacao(r);
  // Set before Close, because the caller reads the receiving sale and Tag once the dialog has
  // ended.
  id_venda_destino = r.idVendaDestino;
  Tag = 1;
  Close();
}
