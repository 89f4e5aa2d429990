/*
 * Lists the newest closed sales in a grid and lets the counter announce one aloud. Showing the
 * form opens the list and fills the voice combo; from then on the timer and the call button both
 * go through AbrirLista, which reruns the query and puts the cursor back on the sale it was on. A
 * call is written to the sale first and spoken second, so the list shows it as called even when
 * speech fails. The query only reads; the update uses a query of its own.
 */
#include "delivery/TfrmPainel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/speech/Fala.h"
#include "platform/ui/Dialogs.h"
#include "shell/SqlHelpers.h"

namespace {

// Closed sales only (a sale not yet called carries 0, or nothing when it was
// closed before the call state existed); no company or sale-kind condition:
// the counter calls every kind of order.
const char* const kSelectPainel =
    "select v.ven_001 as id_venda, v.emp_001, v.ven_029 as nro_venda,"
    " upper(coalesce(v.nome_comanda, '')) as nome_cliente, v.ven_009 as valor_venda,"
    " v.ven_004 as data_hora, v.ven_004::time as hora,"
    " round(extract(epoch from (localtimestamp - v.ven_004)) / 60) as minutos,"
    " round(extract(epoch from (localtimestamp - v.data_saida)) / 60) as minutos_saida,"
    " to_char(localtimestamp - v.ven_004, 'HH24:MI') as minutos_desc,"
    " to_char(localtimestamp - v.data_saida, 'HH24:MI') as minutos_saida_desc,"
    " case when v.b_taxa_entrega = false then 'SIM' else '' end as retirada_balcao,"
    " v.sit_001, coalesce(v.situacao_entrega, 0) as situacao_entrega, v.data_saida,"
    " case when v.situacao_entrega = 1 then 'Entregue' else 'Preparando' end as situacao"
    " from venda v"
    " where v.sit_001 = 1 and coalesce(v.situacao_entrega, 0) in (0, 1)"
    " order by v.ven_004 desc nulls last, v.ven_001 desc"
    " limit :limite";

}  // namespace

TfrmPainel::TfrmPainel(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Painel de Chamada"));
  setModal(false);
  resize(900, 600);

  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);

  // The grid reads through dsPainel, which wraps this query, so reopening the query is all a
  // refresh needs.
  qrPainel = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrPainel->ReadOnly = true;
  qrPainel->SQL.setText(QString::fromLatin1(kSelectPainel));
  dsPainel = new dbui::DataSource(qrPainel, this);
  gridPainel = new dbui::DBGrid(PnlDados);
  gridPainel->setDataSource(dsPainel);
  {
    dbui::DBGridModel* m = gridPainel->gridModel();
    m->addColumn(QStringLiteral("nro_venda"), QStringLiteral("Pedido"));
    m->addColumn(QStringLiteral("nome_cliente"), QStringLiteral("Cliente"));
    m->addColumn(QStringLiteral("valor_venda"), QStringLiteral("Valor"));
    m->addColumn(QStringLiteral("data_hora"), QStringLiteral("Data"));
    m->addColumn(QStringLiteral("hora"), QStringLiteral("Hora"));
    m->addColumn(QStringLiteral("minutos"), QStringLiteral("Minutos"));
    m->addColumn(QStringLiteral("situacao"), QStringLiteral("Situação"));
    m->columnsChanged();
  }
  raiz->addWidget(gridPainel, 1);

  auto* linhaVoz = new QHBoxLayout();
  linhaVoz->addWidget(new QLabel(QStringLiteral("Voz"), PnlDados));
  cbVozes = new QComboBox(PnlDados);
  cbVozes->setMinimumWidth(320);
  linhaVoz->addWidget(cbVozes);
  linhaVoz->addStretch(1);
  raiz->addLayout(linhaVoz);

  btChamar = adicionarBotao(QStringLiteral("Chamar"), [this] { btChamarClick(); });
  btFechar = adicionarBotao(QStringLiteral("Fechar"), [this] { btFecharClick(); });

  // The timer runs from construction, so a tick finds the query, the grid and the buttons already
  // created above.
  Timer1 = new app::TTimer(this, 5000);
  Timer1->OnTimer = [this] { executar([this] { Timer1Timer(); }); };
  Timer1->setEnabled(true);
}

// Members such as qrPainel are destroyed before the QWidget base deletes its children, so the grid
// lets go of the data source while both still exist.
TfrmPainel::~TfrmPainel() { gridPainel->setDataSource(nullptr); }

void TfrmPainel::FormShow() {
  TfrmModelo::FormShow();
  AbrirLista();
  CarregarVozes();
}

void TfrmPainel::CarregarVozes() {
  cbVozes->clear();
  QStringList vozes;
  try {
    vozes = fala::Servico().Vozes();
  } catch (const fala::ErroFala&) {
    // Without speech the panel still lists the sales; "Chamar" tells why it
    // cannot speak.
  }
  // When the service raised an error, the list is still empty here and the combo simply stays
  // without entries.
  cbVozes->addItems(vozes);
  // A Brazilian Portuguese voice, when there is one, is the natural choice.
  for (int i = 0; i < vozes.size(); ++i) {
    if (vozes[i].contains(QLatin1String("pt-br"), Qt::CaseInsensitive) ||
        vozes[i].contains(QLatin1String("brazil"), Qt::CaseInsensitive)) {
      cbVozes->setCurrentIndex(i);
      return;
    }
  }
  // Qt selects the first entry by itself when items are added to an empty combo; -1 undoes that,
  // so no foreign voice looks chosen.
  cbVozes->setCurrentIndex(-1);
}

void TfrmPainel::AbrirLista() {
  // The current sale is read before Close, while its row can still be reached. On the first
  // opening, or with an empty list, the value stays invalid and no row is searched for.
  const QVariant atual = qrPainel->Active() && !qrPainel->IsEmpty()
                             ? QVariant(qrPainel->FieldByName(QStringLiteral("id_venda")).AsInteger())
                             : QVariant();
  qrPainel->Close();
  qrPainel->ParamByName(QStringLiteral("limite")).setAsInteger(kLimiteLista);
  qrPainel->Open();
  // A sale that has dropped out of the newest 100 or is no longer closed is not found, which is no
  // error here.
  if (atual.isValid()) qrPainel->Locate(QStringLiteral("id_venda"), atual);
}

void TfrmPainel::Timer1Timer() { AbrirLista(); }

QString TfrmPainel::FraseChamada(const QString& nomeCliente, const QString& nroVenda) {
  // Trimming only decides whether there is a name, so a slip name of blanks falls through to the
  // order number. MARIA gives "MARIA, seu pedido está pronto!".
  if (!nomeCliente.trimmed().isEmpty()) return nomeCliente + QStringLiteral(", seu pedido está pronto!");
  return QStringLiteral("O Pedido Número ") + nroVenda + QStringLiteral("está pronto!");
}

void TfrmPainel::btChamarClick() {
  if (!qrPainel->Active() || qrPainel->IsEmpty()) return;
  const int idVenda = qrPainel->FieldByName(QStringLiteral("id_venda")).AsInteger();
  // The list spans companies, so the update takes the company from the row and not from the
  // session.
  const int idEmpresa = qrPainel->FieldByName(QStringLiteral("emp_001")).AsInteger();
  // The phrase is built before any refresh, since AbrirLista may leave the cursor on another sale.
  const QString frase = FraseChamada(qrPainel->FieldByName(QStringLiteral("nome_cliente")).AsString(),
                                     qrPainel->FieldByName(QStringLiteral("nro_venda")).AsString());
  // Another terminal may have reopened or cancelled the sale since the last
  // refresh: only a sale still closed is marked and called.
  auto q = NovaQuery();
  q->SQL.setText(QStringLiteral("update venda set situacao_entrega = 1"
                                " where emp_001 = :empresa and ven_001 = :venda and sit_001 = 1"));
  q->ParamByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
  q->ParamByName(QStringLiteral("venda")).setAsInteger(idVenda);
  // A sale that already carries 1 still matches the condition, so pressing the button again
  // repeats the announcement.
  q->ExecSQL();
  if (q->RowsAffected() == 0) {
    AbrirLista();
    ui::Aviso(QStringLiteral("Esta venda não está mais fechada e não pode ser chamada."));
    return;
  }
  try {
    fala::Servico().Falar(cbVozes->currentIndex(), frase);
  } catch (...) {
    // The sale stays called; the list shows it so before the error is seen.
    AbrirLista();
    throw;
  }
  AbrirLista();
}

void TfrmPainel::btFecharClick() { Close(); }
