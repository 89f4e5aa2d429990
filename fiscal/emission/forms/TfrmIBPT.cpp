/*
 * Replaces the table ibpt with the contents of a tax-rate file and shows the result in a read-only
 * grid. btAtualizarClick finds the file, has dfe::TVUVeIBPTax read it, and passes the items to
 * SubstituirTabelaIBPT, which swaps the rows in one transaction. Lines the reader refuses go to
 * the "Erros" tab. The grid is reloaded after success and after an ordinary failure, so it shows
 * what the database holds.
 */
#include "fiscal/emission/forms/TfrmIBPT.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/app/AppPaths.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"

namespace {

// Rows sent to the server per round trip.
constexpr int kLote = 500;

// A zero date becomes empty text, so a file without a validity period does not show a made-up day.
QString dataCurta(const dfe::DataHora& d) { return d.EhZero() ? QString() : d.Formatar(QStringLiteral("dd/MM/yyyy")); }

// Builds the statement without running it, so that many can go in one round trip. The order of the
// values must follow $1 to $7. Descriptions are cut to 255 characters, so one long text does not
// stop the import.
db::PipelineStatement insercao(const QString& ncm, const QString& descricao, const QString& ex, double fedNac,
                               double fedImp, double est, double mun) {
  return {QStringLiteral("insert into ibpt (ncm, descricao, ex, aliqfednacional, aliqfedimportado, aliqestadual,"
                         " aliqmunicipal) values ($1, $2, $3, $4, $5, $6, $7)"),
          {ncm, descricao.left(255), ex, fedNac, fedImp, est, mun}};
}

}  // namespace

// Empties and refills the table as one unit and returns its final row count. An exception on the
// way leaves before the commit, and the old rows remain.
int SubstituirTabelaIBPT(db::Connection& conexao, const dfe::TVUVeIBPTaxRegistros& itens) {
  db::TransactionScope tx(conexao);
  // Two imports at once would each empty the table and add their rows.
  conexao.exec(QStringLiteral("lock table ibpt in exclusive mode"));
  conexao.exec(QStringLiteral("delete from ibpt"));
  std::vector<db::PipelineStatement> lote;
  // A general row with all rates at zero. The delete above removed it with the rest, so each
  // import adds it again, and it is part of the returned total: 10 accepted items give 11.
  lote.push_back(insercao(QStringLiteral("00000000"), QStringLiteral("DIVERSOS"), QString(), 0, 0, 0, 0));
  for (const auto& r : itens) {
    if (r->NCM.size() != 8) continue;  // NBS and LC 116 service codes
    lote.push_back(insercao(r->NCM, r->Descricao, r->Excecao, r->FederalNacional, r->FederalImportado, r->Estadual,
                            r->Municipal));
    // The general row counts in the first batch, which therefore holds 499 items. With 1200
    // accepted items there are 1201 rows, sent as 500, 500 and 201.
    if (static_cast<int>(lote.size()) >= kLote) {
      conexao.execPipeline(lote);
      lote.clear();
    }
  }
  // Sends the remainder; it is empty only when the rows were an exact multiple of the batch size.
  if (!lote.empty()) conexao.execPipeline(lote);
  // Counted inside the transaction, so it sees the new rows and, thanks to the lock, no other
  // import's rows.
  const int total = conexao.exec(QStringLiteral("select count(*) from ibpt"))->value(0, 0).toInt();
  tx.commit();
  return total;
}

// The state is trimmed and put in capitals to match the file name: " sp" gives
// TabelaIBPTaxSP23.2.D.csv in the Download folder. The version is part of the name, so a table of
// another version is not found here and has to be picked by hand.
QString ArquivoTabelaIBPT(const QString& uf) {
  return app::resolve(QStringLiteral("Download\\TabelaIBPTax") + uf.trimmed().toUpper() + QStringLiteral("23.2.D.csv"));
}

TfrmIBPT::TfrmIBPT(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("IBPT"));
  resize(760, 560);
  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(10, 8, 10, 8);
  auto* topo = new QGridLayout();
  raiz->addLayout(topo);
  edCaminho = new QLineEdit(PnlDados);
  edCaminho->setReadOnly(true);
  auto* rotulo = new QLabel(QStringLiteral("Caminho do Arquivo"), PnlDados);
  rotulo->setBuddy(edCaminho);
  topo->addWidget(rotulo, 0, 0, 1, 2);
  topo->addWidget(edCaminho, 1, 0, 1, 2);
  lbVersao = new QLabel(QStringLiteral("Versão: "), PnlDados);
  lbVigencia = new QLabel(QStringLiteral("Vigência: "), PnlDados);
  lbChave = new QLabel(QStringLiteral("Chave: "), PnlDados);
  lbFonte = new QLabel(QStringLiteral("Fonte: "), PnlDados);
  topo->addWidget(lbVersao, 2, 0);
  topo->addWidget(lbVigencia, 2, 1);
  topo->addWidget(lbChave, 3, 0);
  topo->addWidget(lbFonte, 3, 1);

  pcDados = new QTabWidget(PnlDados);
  qrIBPT = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrIBPT->ReadOnly = true;
  qrIBPT->SQL.setText(QStringLiteral("select ncm, ex, descricao, aliqfednacional, aliqfedimportado, aliqestadual,"
                                     " aliqmunicipal from ibpt order by ncm, ex"));
  dsIBPT = new dbui::DataSource(qrIBPT, this);
  dsIBPT->setAutoEdit(false);
  gdDados = new dbui::DBGrid(pcDados);
  gdDados->setDataSource(dsIBPT);
  dbui::DBGridModel* m = gdDados->gridModel();
  m->addColumn(QStringLiteral("ncm"), QStringLiteral("NCM"));
  m->addColumn(QStringLiteral("ex"), QStringLiteral("EX"));
  m->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
  m->addColumn(QStringLiteral("aliqfednacional"), QStringLiteral("Federal Nacional"));
  m->addColumn(QStringLiteral("aliqfedimportado"), QStringLiteral("Federal Importado"));
  m->addColumn(QStringLiteral("aliqestadual"), QStringLiteral("Estadual"));
  m->addColumn(QStringLiteral("aliqmunicipal"), QStringLiteral("Municipal"));
  mmErros = new QPlainTextEdit(pcDados);
  mmErros->setReadOnly(true);
  pcDados->addTab(gdDados, QStringLiteral("Dados importados"));
  pcDados->addTab(mmErros, QStringLiteral("Erros"));
  raiz->addWidget(pcDados, 1);
  lbQuantidade = new QLabel(QStringLiteral("Quantidade de itens: "), PnlDados);
  raiz->addWidget(lbQuantidade);

  btAtualizar = adicionarBotao(QStringLiteral("ATUALIZAR"), [this] { btAtualizarClick(); });
}

TfrmIBPT::~TfrmIBPT() = default;

void TfrmIBPT::FormShow() {
  TfrmModelo::FormShow();
  MostrarTabela();
}

void TfrmIBPT::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    // The key is zeroed to mark it as handled before the form closes.
    Key = 0;
    Close();
  }
}

// Closing first makes Open run the query again; the grid would otherwise keep the rows from before
// the import.
void TfrmIBPT::MostrarTabela() {
  qrIBPT->Close();
  qrIBPT->Open();
}

// Runs the import from finding the file to the final message. Nothing in the database changes
// until the reader has accepted the file, and each way it can end has its own message.
void TfrmIBPT::btAtualizarClick() {
  const QString uf = frmmenu().qrEmpresa().FieldByName(QStringLiteral("estado")).AsString();
  QString arquivo = ArquivoTabelaIBPT(uf);
  edCaminho->setText(QDir::toNativeSeparators(arquivo));
  if (!QFileInfo(arquivo).isFile()) {
    // The state's file is not where the download puts it: let the user find it.
    ui::FileRequest pedido;
    pedido.kind = ui::FileRequest::Open;
    pedido.caption = QStringLiteral("Tabela IBPT");
    pedido.directory = app::resolve(QStringLiteral("Download"));
    pedido.fileName = QFileInfo(arquivo).fileName();
    pedido.filter = QStringLiteral("Tabela IBPT (*.csv);;Todos (*)");
    arquivo = ui::dialogs().file(pedido);
    // A cancelled dialog and a name that is not a file end the same way, before the error list is
    // cleared, so the previous run's errors stay readable.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
      ui::Aviso(QStringLiteral("Arquivo não existe!"));
      return;
    }
    edCaminho->setText(QDir::toNativeSeparators(arquivo));
  }

  mmErros->clear();
  btAtualizar->setEnabled(false);
  // Enables the button again on every exit, including the early returns below and the exception
  // passed on when the connection is lost.
  struct Reabilita {
    TBotaoPainel* b;
    ~Reabilita() { b->setEnabled(true); }
  } reabilita{btAtualizar};

  dfe::TVUVeIBPTax tabela;
  int recusadas = 0;
  // Set before AbrirTabela, which reports refused lines as it reads. Each refusal adds the line,
  // the reason and a blank line to the tab. The counter is captured by reference, which works
  // because tabela does not outlive this method.
  tabela.OnErroImportacao = [this, &recusadas](const QString& linha, const QString& erro) {
    ++recusadas;
    mmErros->appendPlainText(linha);
    mmErros->appendPlainText(erro);
    mmErros->appendPlainText(QString());
  };
  QString falha;
  bool lida = false;
  try {
    // False means there is nothing valid to import, and SubstituirTabelaIBPT is then not called:
    // it would leave a table holding only the general row.
    lida = tabela.AbrirTabela(arquivo);
    if (lida) {
      lbVersao->setText(QStringLiteral("Versão: ") + tabela.VersaoArquivo());
      lbVigencia->setText(QStringLiteral("Vigência: ") + QStringLiteral("%1 a %2").arg(dataCurta(tabela.VigenciaInicio()),
                                                                                        dataCurta(tabela.VigenciaFim())));
      lbChave->setText(QStringLiteral("Chave: ") + tabela.ChaveArquivo());
      lbFonte->setText(QStringLiteral("Fonte: ") + tabela.Fonte);
      const int total = SubstituirTabelaIBPT(ConexaoPrincipal(), tabela.Itens());
      lbQuantidade->setText(QStringLiteral("Quantidade de itens: ") + QString::number(total));
    }
  } catch (const db::ConnectionLost&) {
    throw;  // the application's handler asks to reconnect
  } catch (const std::exception& e) {
    falha = QString::fromUtf8(e.what());
  }
  MostrarTabela();
  // Tested before lida, which is already true when the file was read well and the database write
  // failed.
  if (!falha.isEmpty()) {
    ui::Erro(QStringLiteral("Erro ao atualizar a tabela IBPT, nenhuma alteração foi gravada:\n") + falha);
    return;
  }
  if (!lida) {
    ui::Aviso(QStringLiteral("Nenhum registro válido encontrado no arquivo, a tabela não foi alterada!"));
    return;
  }
  // What was read of the file, so a table cut short or half refused shows.
  QString lidas = QStringLiteral("\nLinhas lidas do arquivo: %1").arg(tabela.Itens().Count());
  if (recusadas > 0) lidas += QStringLiteral(" (recusadas: %1, veja a aba Erros)").arg(recusadas);
  ui::Informacao(QStringLiteral("Tabelas de NCM´s válidos atualizadas") + lidas);
}
