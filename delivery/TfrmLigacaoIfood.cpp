/*
 * Edits which of the system's payment methods each iFood payment code maps to, writing straight to
 * the database. The left grid and its edit field share one dataset over pgtos_ifood, while the
 * right grid is a read-only list of methods to look codes up in. An edit stays pending in the
 * dataset until gravarPendente posts it, and the dataset's BeforePost hook checks the method
 * first. Whatever reloads the list must therefore settle the pending row beforehand. The default
 * mapping bypasses the dataset with direct updates, so the list is loaded again after it.
 */
#include "delivery/TfrmLigacaoIfood.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/app/ServicoSistema.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

// Deliberately ends before any where or order by, because CarregarPagamentosIfood appends those.
// The code column must stay selected: the update statement finds its row through OLD_code.
const QString kSelecaoPagamentos = QStringLiteral(
    "select id, code, id_forma, descricao,"
    " case tipo when 0 then 'ONLINE' when 1 then 'MAQUINA' when 2 then 'VOUCHER' else '' end as tipo_descricao"
    " from pgtos_ifood");

const char kUrlDocumentacaoPadrao[] = "https://developer.ifood.com.br/pt-BR/docs/guides/modules/order/payments";

// The default mapping: payment method and the ids of the installed codes it takes.
struct LinhaPadrao {
  int forma;
  std::initializer_list<int> ids;
};
// No id appears under two methods, so the order of the rows doesn't matter. If one were repeated,
// the later row would win, since the updates run from top to bottom.
const LinhaPadrao kPadrao[] = {
    {10000000, {1,  2,  3,  4,  5,  6,  11, 13, 17, 19, 20, 25, 26, 27, 28, 29, 32, 33, 34,
                35, 36, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 50, 51, 60, 61, 62, 63, 74}},
    {10000001, {8, 22, 23, 37, 56, 71}},
    {10000002, {7, 15, 18, 21, 24, 48, 53, 54, 55, 57, 70, 77}},
    {1, {16}},
};

}  // namespace

TfrmLigacaoIfood::TfrmLigacaoIfood(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Tela de vinculação de formas de pagamento do IFOOD"));
  setTitulo(QStringLiteral("Vinculação de formas de pagamento do IFOOD"));
  resize(1100, 620);

  auto* raiz = new QGridLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* topo = new QHBoxLayout();
  topo->addWidget(new QLabel(QStringLiteral("Tipo"), PnlDados));
  cbTipo = new QComboBox(PnlDados);
  cbTipo->addItems({QStringLiteral("ONLINE"), QStringLiteral("MAQUINA"), QStringLiteral("VOUCHER"),
                    QStringLiteral("TODOS")});
  // Set before the change signal is connected further down, so cbTipoChange can't run while the
  // queries don't exist yet.
  cbTipo->setCurrentIndex(TipoTodos);
  topo->addWidget(cbTipo);
  topo->addStretch(1);
  btLinkPagamentos = new TBotaoPainel(QStringLiteral("Link Pagamentos Site IFOOD"), PnlDados);
  btUsarPadrao = new TBotaoPainel(QStringLiteral("Usar Padrão"), PnlDados);
  topo->addWidget(btLinkPagamentos);
  topo->addWidget(btUsarPadrao);
  raiz->addLayout(topo, 0, 0, 1, 2);

  qrPagamentosIfood = std::make_shared<db::Query>(&ConexaoPrincipal());
  // Only the mapping is written, and by code: the companion matches the rows by code too.
  qrPagamentosIfood->ModifySQL = QStringLiteral("update pgtos_ifood set id_forma = :id_forma where code = :OLD_code");
  // Runs inside every Post of this dataset. An empty field is accepted and clears the mapping. Any
  // other number must exist as for_001 in formapgto, otherwise the abort leaves Post before the
  // update is sent.
  qrPagamentosIfood->BeforePost = [](db::DataSet& ds) {
    const db::Field& f = ds.FieldByName(QStringLiteral("id_forma"));
    if (f.IsNull()) return;  // the code loses its method
    int achado = 0;
    if (!BuscarInteiro(achado, QStringLiteral("select for_001 from formapgto where for_001 = :forma"),
                       QVariantList{f.AsInteger()})) {
      ui::Aviso(QStringLiteral("Forma de pagamento %1 não encontrada!").arg(f.AsInteger()));
      ui::Abort();
    }
  };
  dsPagamentosIfood = new dbui::DataSource(qrPagamentosIfood, this);
  dsPagamentosIfood->setAutoEdit(true);
  auto* titIfood = new QLabel(QStringLiteral("PAGAMENTOS IFOOD "), PnlDados);
  gridPagamentosIfood = new dbui::DBGrid(PnlDados);
  gridPagamentosIfood->setDataSource(dsPagamentosIfood);
  {
    dbui::DBGridModel* m = gridPagamentosIfood->gridModel();
    m->addColumn(QStringLiteral("code"), QStringLiteral("Forma IFOOD"));
    m->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    m->addColumn(QStringLiteral("tipo_descricao"), QStringLiteral("Tipo"));
    m->addColumn(QStringLiteral("id_forma"), QStringLiteral("Código Forma Sistema"));
    m->columnsChanged();
  }
  edCodigoFormaSistema = new dbui::DBEdit(dsPagamentosIfood, QStringLiteral("id_forma"), PnlDados);
  auto* colIfood = new QVBoxLayout();
  colIfood->addWidget(titIfood);
  colIfood->addWidget(gridPagamentosIfood, 1);
  auto* linhaEdicao = new QHBoxLayout();
  linhaEdicao->addWidget(new QLabel(QStringLiteral("Código Forma Sistema"), PnlDados));
  linhaEdicao->addWidget(edCodigoFormaSistema);
  linhaEdicao->addStretch(1);
  colIfood->addLayout(linhaEdicao);
  raiz->addLayout(colIfood, 1, 0);

  qrFormasPgto = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrFormasPgto->ReadOnly = true;
  qrFormasPgto->SQL.setText(
      QStringLiteral("select for_002, for_001 from formapgto where sit_001 = 4 order by for_001"));
  dsFormasPgto = new dbui::DataSource(qrFormasPgto, this);
  gridFormasSistema = new dbui::DBGrid(PnlDados);
  gridFormasSistema->setDataSource(dsFormasPgto);
  {
    dbui::DBGridModel* m = gridFormasSistema->gridModel();
    m->addColumn(QStringLiteral("for_002"), QStringLiteral("Forma Sistema"));
    m->addColumn(QStringLiteral("for_001"), QStringLiteral("Código Forma Sistema"));
    m->columnsChanged();
  }
  auto* colSistema = new QVBoxLayout();
  colSistema->addWidget(new QLabel(QStringLiteral("FORMAS DE PAGAMENTO SISTEMA"), PnlDados));
  colSistema->addWidget(gridFormasSistema, 1);
  raiz->addLayout(colSistema, 1, 1);
  raiz->setColumnStretch(0, 3);
  raiz->setColumnStretch(1, 2);

  btConfirmar = adicionarBotao(QStringLiteral("F5 - Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btUsarPadrao, &QPushButton::clicked, this, [this] { executar([this] { btUsarPadraoClick(); }); });
  connect(btLinkPagamentos, &QPushButton::clicked, this, [this] { executar([this] { btLinkPagamentosClick(); }); });
  connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { executar([this] { cbTipoChange(); }); });
  connect(edCodigoFormaSistema, &QLineEdit::returnPressed, this, [this] { executar([this] { gravarPendente(); }); });
  // Together with the returnPressed connection this gives a keyboard cycle: Enter on a grid row
  // moves to the field, and Enter in the field posts the row.
  gridPagamentosIfood->OnEnter = [this] { edCodigoFormaSistema->setFocus(); };
}

// Members are destroyed after this body and the child widgets only later, in the base destructor.
// The grids are detached here, while their sources and queries all still exist.
TfrmLigacaoIfood::~TfrmLigacaoIfood() {
  gridPagamentosIfood->setDataSource(nullptr);
  gridFormasSistema->setDataSource(nullptr);
}

void TfrmLigacaoIfood::FormShow() {
  TfrmModelo::FormShow();
  {
    // Without the blocker, resetting the filter would fire cbTipoChange, which posts and loads,
    // and the list would then be loaded a second time below.
    const QSignalBlocker b(cbTipo);
    cbTipo->setCurrentIndex(TipoTodos);
  }
  CarregarPagamentosIfood();
  qrFormasPgto->Close();
  qrFormasPgto->Open();
}

void TfrmLigacaoIfood::CarregarPagamentosIfood() {
  qrPagamentosIfood->Close();
  const int tipo = cbTipo->currentIndex();
  if (tipo >= TipoOnline && tipo <= TipoVoucher) {
    qrPagamentosIfood->SQL.setText(kSelecaoPagamentos + QStringLiteral(" where tipo = :tipo order by id"));
    qrPagamentosIfood->ParamByName(QStringLiteral("tipo")).setAsInteger(tipo);
  } else {
    qrPagamentosIfood->SQL.setText(kSelecaoPagamentos + QStringLiteral(" order by id"));
  }
  qrPagamentosIfood->Open();
}

// The field's text has to reach the record before the state is tested, or a value still being
// typed would be missed. With no edit open nothing is posted, so calling this at any time is
// harmless.
void TfrmLigacaoIfood::gravarPendente() {
  dsPagamentosIfood->UpdateRecord();
  if (qrPagamentosIfood->State() == db::DataSetState::Edit) qrPagamentosIfood->Post();
}

void TfrmLigacaoIfood::cbTipoChange() {
  // Must precede the reload, which closes the dataset. If the method is refused, the abort skips
  // the reload and the typed row is still there to correct.
  gravarPendente();
  CarregarPagamentosIfood();
}

// Opens no transaction itself; the caller supplies one. Listed ids are overwritten even when
// mapped by hand, and the last table row, for example, becomes "set id_forma = 1 where id in
// (16)".
void TfrmLigacaoIfood::AplicarMapeamentoPadrao(db::Connection& c) {
  for (const LinhaPadrao& l : kPadrao) {
    QStringList ids;
    for (int id : l.ids) ids << QString::number(id);
    ExecutarSQLParametros(
        c, QStringLiteral("update pgtos_ifood set id_forma = :forma where id in (%1)").arg(ids.join(QLatin1Char(','))),
        QVariant(l.forma));
  }
  // Has to follow the loop: it touches just the rows still without a method, so unlisted ids keep
  // an existing mapping. If no method has that name the subquery gives null and those rows stay
  // unmapped.
  ExecutarSQL(c, QStringLiteral("update pgtos_ifood set id_forma = (select for_001 from formapgto"
                                " where for_002 = 'NAO IDENTIFICADA' order by for_001 limit 1)"
                                " where id_forma is null"));
}

QString TfrmLigacaoIfood::EnderecoDocumentacaoPagamentos() {
  ini::IniFile ini(ArquivoConfig());
  return ini.ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("IFOOD_URL_FORMAS_PAGAMENTO"),
                        QString::fromLatin1(kUrlDocumentacaoPadrao))
      .trimmed();
}

void TfrmLigacaoIfood::btUsarPadraoClick() {
  if (!ui::Pergunta(QStringLiteral("Deseja utilizar a configuração padrão?"))) return;
  // A typed mapping not posted yet would be overwritten anyway: drop it.
  if (qrPagamentosIfood->State() == db::DataSetState::Edit) qrPagamentosIfood->Cancel();
  db::Connection& c = ConexaoPrincipal();
  {
    // The commit is reached only after all the updates have succeeded, so a half-applied default
    // mapping is never committed.
    db::TransactionScope tx(c);
    AplicarMapeamentoPadrao(c);
    tx.commit();
  }
  CarregarPagamentosIfood();
}

// Writes just the row still pending, as earlier ones were posted by Enter or a filter change. The
// form closes only if that post succeeds.
void TfrmLigacaoIfood::btConfirmarClick() {
  if (!ui::Pergunta(QStringLiteral("Deseja confirmar configuração?"))) return;
  try {
    gravarPendente();
  } catch (const ui::AbortException&) {
    // The refusal has already shown its own message, so it is passed on instead of being reported
    // again as an error below.
    throw;
  } catch (const std::exception& e) {
    ui::Erro(QStringLiteral("Ocorreu um erro no vinculo das formas de pagamento do Ifood. Detalhe: ") +
             QString::fromUtf8(e.what()));
    return;
  }
  Close();
}

// Drops the pending edit only. Mappings already posted, and an applied default mapping, remain in
// the database.
void TfrmLigacaoIfood::btCancelarClick() {
  if (qrPagamentosIfood->State() == db::DataSetState::Edit) qrPagamentosIfood->Cancel();
  Close();
}

void TfrmLigacaoIfood::btLinkPagamentosClick() {
  const QString endereco = EnderecoDocumentacaoPagamentos();
  if (!app::AbrirEnderecoWeb(endereco))
    ui::Aviso(QStringLiteral("Não foi possível abrir o endereço %1!").arg(endereco));
}

void TfrmLigacaoIfood::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F5) {
    // Zeroing the key marks it as handled before the handler runs, which may close the form.
    Key = 0;
    executar([this] { btConfirmarClick(); });
    return;
  }
  if (Key == Qt::Key_Escape) {
    Key = 0;
    executar([this] { btCancelarClick(); });
    return;
  }
  TfrmModelo::FormKeyDown(Key, Shift);
}
