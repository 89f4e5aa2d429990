/*
 * Lists the open table sales that can be merged into a main sale and hands over the ticked ones to
 * be joined. The constructor runs the query, copies its rows into the in-memory cdsVenda with an
 * extra tick field and binds the grid to that copy. On confirm, RegistrosSelecionados turns the
 * ticks into sale ids, and after a yes JuntarVendas does the join. Its result decides whether the
 * dialog closes with Tag 1 or stays open.
 */
#include "sales/tables/TfrmControleMesaJuntar.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "catalog/FerramentasProduto.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/tables/MovimentacaoMesas.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

TfrmControleMesaJuntar::TfrmControleMesaJuntar(QWidget* sender, int id_venda, const QString& tipo_venda,
                                               const QString& descricao_mesa_comanda, double valor)
    : TfrmDialogoVenda(sender), FIdVenda(id_venda), FTipoVenda(tipo_venda), FDescricao(descricao_mesa_comanda) {
  setCaption(QStringLiteral("Juntar Mesas / Comandas"));
  setTitulo(QStringLiteral("Juntar Mesas"));
  resize(720, 480);
  const bool mesa = tipo_venda == QLatin1String("M");

  // From the start of the day two days ago to the end of tomorrow.
  const QDate hoje = app::agora().date();
  // The upper bound is exclusive, so two days are added to cover all of tomorrow: on 10 March the
  // window runs from 8 March 00:00 up to, but not including, 12 March 00:00. The inner join drops
  // a sale that no table holds, and the coalesces turn a missing value into 0 and a missing sale
  // number into -1.
  auto q = AbrirConsulta(
      QStringLiteral(
          "select m.mes_001 as id_mesa, v.ven_001 as id_venda, coalesce(v.ven_009, 0) as valor_venda,"
          " fn_situacoes(v.sit_001) as status, coalesce(v.ven_029, -1) as cod_venda,"
          " trim(case when v.ven_024 = 'C' then 'COMANDA ' || coalesce(cast(v.ven_026 as varchar), '')"
          "           else coalesce(m.mes_002, '') end || ' ' || coalesce(v.ven_027, '')) as nro_nome_mesa,"
          " v.dat_001_1 as data_abertura, v.ven_024 as tipo_venda"
          " from venda v join mesa m on m.id_venda = v.ven_001 and m.emp_001 = v.emp_001"
          " where v.emp_001 = :EMP and v.ven_024 = 'M' and v.sit_001 in (8, 21) and v.ven_001 <> :VEN"
          " and v.ven_004 >= :INICIO and v.ven_004 < :FIM"
          " order by m.mes_003, v.ven_026"),
      ArrayDeVariant(Projeto.iEmp, id_venda, QDateTime(hoje.addDays(-2), QTime(0, 0)),
                     QDateTime(hoje.addDays(2), QTime(0, 0))));
  // Checked before any widget is built: Abort leaves the constructor here, so the code below can
  // count on at least one candidate.
  if (q->IsEmpty()) {
    ui::Aviso((mesa ? QStringLiteral("Não existem mesas em aberto para juntar à ")
                    : QStringLiteral("Não existem comandas em aberto para juntar à ")) +
              descricao_mesa_comanda);
    ui::Abort();
  }
  cdsVenda = std::make_shared<db::MemTable>();
  cdsVenda->copyStructure(*q);
  // The tick is not a column of the query, so it is added after the structure is copied and before
  // CreateDataSet builds the table. MarcarTodos then starts the copied rows off unticked.
  cdsVenda->addField(QStringLiteral("selecao"), db::FieldType::Boolean);
  cdsVenda->CreateDataSet();
  CopiarDataSet(*q, *cdsVenda);
  MarcarTodos(*cdsVenda, QStringLiteral("selecao"), false);

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  auto* principal = new QGridLayout;
  lbPrincipal = new QLabel(mesa ? QStringLiteral("Mesa Principal") : QStringLiteral("Comanda Principal"), PnlDados);
  lbPrincipal->setStyleSheet(QStringLiteral("font-weight: bold;"));
  lbMesa = new QLabel(mesa ? QStringLiteral("Mesa") : QStringLiteral("Comanda"), PnlDados);
  lbDescricao = new QLabel(descricao_mesa_comanda, PnlDados);
  lbValor = new QLabel(txt::Format(QStringLiteral("R$ %.2f"), {valor}), PnlDados);
  principal->addWidget(lbPrincipal, 0, 0, 1, 3);
  principal->addWidget(lbMesa, 1, 0);
  principal->addWidget(lbDescricao, 1, 1);
  principal->addWidget(lbValor, 1, 2);
  dados->addLayout(principal);
  lbJuntar = new QLabel(mesa ? QStringLiteral("Mesas a juntar") : QStringLiteral("Comandas a juntar"), PnlDados);
  lbJuntar->setStyleSheet(QStringLiteral("font-weight: bold;"));
  dados->addWidget(lbJuntar);
  dsVenda = new dbui::DataSource(cdsVenda, this);
  dsVenda->setAutoEdit(false);
  cxGridVendas = new dbui::DBGrid(PnlDados);
  cxGridVendas->setObjectName(QStringLiteral("cxGridVendas"));
  cxGridVendas->setDataSource(dsVenda);
  dbui::DBGridModel* m = cxGridVendas->gridModel();
  m->addColumn(QStringLiteral("selecao"), QStringLiteral(" "));
  m->addColumn(QStringLiteral("nro_nome_mesa"), mesa ? QStringLiteral("Mesa") : QStringLiteral("Comanda"));
  m->addColumn(QStringLiteral("cod_venda"), QStringLiteral("Venda"));
  m->addColumn(QStringLiteral("data_abertura"), QStringLiteral("Abertura")).DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
  m->addColumn(QStringLiteral("status"), QStringLiteral("Situação"));
  m->addColumn(QStringLiteral("valor_venda"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("#,##0.00");
  m->columnsChanged();
  LigarColunaMarcacao(cxGridVendas, QStringLiteral("selecao"));
  dados->addWidget(cxGridVendas, 1);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

// Walks the whole table, which moves the cursor of the dataset the grid is bound to, and then puts
// it back on the record it started from. The restore is skipped when there was no current record.
// With sales 40, 41 and 52 listed and the first and last ticked, the result is 40, 52.
QVector<int> TfrmControleMesaJuntar::RegistrosSelecionados() const {
  QVector<int> ids;
  db::MemTable& t = *cdsVenda;
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName(QStringLiteral("selecao")).AsBoolean()) ids << t.FieldByName(QStringLiteral("id_venda")).AsInteger();
  if (atual > 0) t.setRecNo(atual);
  return ids;
}

// Returns false and changes no tick when the sale is not among the candidates. On success the
// cursor stays on the row found.
bool TfrmControleMesaJuntar::MarcarVenda(int idVenda, bool marcado) {
  if (!cdsVenda->Locate(QStringLiteral("id_venda"), idVenda)) return false;
  cdsVenda->Edit();
  cdsVenda->FieldByName(QStringLiteral("selecao")).setAsBoolean(marcado);
  cdsVenda->Post();
  return true;
}

void TfrmControleMesaJuntar::btConfirmaClick() {
  const QVector<int> vendas = RegistrosSelecionados();
  if (vendas.isEmpty()) {
    ui::Aviso(QStringLiteral("Nenhum item selecionado!"));
    return;
  }
  if (!ui::Pergunta(QStringLiteral("Deseja mesmo juntar as vendas selecionadas à ") + FDescricao + QStringLiteral("?")))
    return;
  const ResultadoMovimentacao r =
      JuntarVendas({.idVendaPrincipal = FIdVenda, .descricaoPrincipal = FDescricao, .vendas = vendas});
  // A refused join shows its reason and leaves the ticks and Tag as they were, so the user can
  // change the selection and confirm again.
  if (!r.feito) {
    ui::Aviso(r.recusa);
    return;
  }
  ConcluirMovimentacao(r);
  Tag = 1;
  Close();
}
