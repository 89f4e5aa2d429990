#include "admin/manutencao/TfrmExecutarScript.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QVBoxLayout>

#include "admin/manutencao/ScriptSql.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"

namespace {

const QStringList kLimparVendas = {
    QStringLiteral("delete from vendaitem;"),         QStringLiteral("delete from venda_pag_antecipado;"),
    QStringLiteral("delete from movimentoestoque;"),  QStringLiteral("delete from caixaitem;"),
    QStringLiteral("delete from creceber;"),          QStringLiteral("delete from movimentocontacliente;"),
    QStringLiteral("delete from venda;"),
};

QString textoTempo(qint64 ms, const QString& contagem, long long n) {
  return QStringLiteral("Tempo de execução: %1 (milisegundos) %2: %3").arg(ms).arg(contagem).arg(n);
}

}  // namespace

TfrmExecutarScript::TfrmExecutarScript(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmExecutarScript"));
  setCaption(QStringLiteral("Executar Script"));
  setTitulo(QStringLiteral("Manutenção"));
  resize(900, 600);

  auto* raiz = new QVBoxLayout(PnlDados);
  MemoScript = new QPlainTextEdit(PnlDados);
  MemoScript->setObjectName(QStringLiteral("MemoScript"));
  raiz->addWidget(MemoScript, 1);

  qrDados = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrDados->ReadOnly = true;
  dsDados = new dbui::DataSource(qrDados, this);
  dsDados->setAutoEdit(false);
  cxGrid1 = new dbui::DBGrid(PnlDados);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->setDataSource(dsDados);
  raiz->addWidget(cxGrid1, 1);

  LblTempoExecucao = new QLabel(PnlDados);
  LblTempoExecucao->setObjectName(QStringLiteral("LblTempoExecucao"));
  LblTempoExecucao->hide();
  raiz->addWidget(LblTempoExecucao);

  pmOpcoes = new QMenu(this);
  auto item = [this](const QString& texto, void (TfrmExecutarScript::*acao)()) {
    QAction* a = pmOpcoes->addAction(texto);
    connect(a, &QAction::triggered, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
    return a;
  };
  LimparCaixas1 = item(QStringLiteral("Limpar Caixas"), &TfrmExecutarScript::LimparCaixas1Click);
  LimparEstoque1 = item(QStringLiteral("Limpar Estoque"), &TfrmExecutarScript::LimparEstoque1Click);
  LimparProdutos1 = item(QStringLiteral("Limpar Produtos / Categorias"), &TfrmExecutarScript::LimparProdutos1Click);
  LimparVendas1 = item(QStringLiteral("Limpar Vendas"), &TfrmExecutarScript::LimparVendas1Click);
  LimparBase1 = item(QStringLiteral("Limpar Base"), &TfrmExecutarScript::LimparBase1Click);

  btOpcoes = adicionarBotao(QStringLiteral("Opções"), [this] { btOpcoesClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btExecutar = adicionarBotao(QStringLiteral("Executar"), [this] { btExecutarClick(); });
}

TfrmExecutarScript::~TfrmExecutarScript() = default;

void TfrmExecutarScript::FormShow() {
  TfrmModelo::FormShow();
  MemoScript->clear();
  MemoScript->setFocus();
}

void TfrmExecutarScript::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_F5) {
    Key = 0;
    btExecutarClick();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}

void TfrmExecutarScript::btExecutarClick() {
  const QString texto = MemoScript->toPlainText();
  if (texto.trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("Preenche o comando."));
    return;
  }
  try {
    if (EhConsultaScript(texto))
      executarConsulta(texto);
    else
      executarComandos(texto);
  } catch (const db::Error& e) {
    qrDados->Close();
    cxGrid1->gridModel()->clearColumns();
    ui::Erro(QStringLiteral("Erro na execução do comando. Detalhe: ") + e.message());
  }
}

void TfrmExecutarScript::executarConsulta(const QString& texto) {
  // The server runs every statement of a query text: one that goes on after
  // its SELECT passes the same guard as a command.
  if (DividirComandosSql(texto).size() > 1 && !ConfirmarLiberacaoComando(texto)) return;
  QElapsedTimer tempo;
  tempo.start();
  qrDados->Close();
  qrDados->SQL.setText(texto);
  qrDados->Open();
  cxGrid1->gridModel()->CreateAllItems();
  LblTempoExecucao->setText(textoTempo(tempo.elapsed(), QStringLiteral("Registros"), qrDados->RecordCount()));
  LblTempoExecucao->show();
  RegistrarLogScript(texto, 0);
}

void TfrmExecutarScript::executarComandos(const QString& texto) {
  if (!ConfirmarLiberacaoComando(texto)) return;
  QElapsedTimer tempo;
  tempo.start();
  long long afetados = 0;
  db::Connection& c = frmmenu().Conexao();
  for (const QString& comando : DividirComandosSql(texto)) afetados = c.exec(comando)->rowsAffected();
  LblTempoExecucao->setText(textoTempo(tempo.elapsed(), QStringLiteral("Registros Afetados"), afetados));
  LblTempoExecucao->show();
  RegistrarLogScript(texto, 1);
  ui::Informacao(QStringLiteral("Script realizado com sucesso!"));
  MemoScript->clear();
}

void TfrmExecutarScript::btCancelarClick() { Close(); }

void TfrmExecutarScript::btOpcoesClick() { pmOpcoes->popup(btOpcoes->mapToGlobal(QPoint(0, btOpcoes->height()))); }

void TfrmExecutarScript::preencher(const QStringList& linhas) {
  MemoScript->clear();
  MemoScript->setPlainText(linhas.join(QLatin1Char('\n')));
}

void TfrmExecutarScript::LimparCaixas1Click() { preencher(kLimparVendas + QStringList{QStringLiteral("delete from caixa;")}); }

void TfrmExecutarScript::LimparEstoque1Click() {
  preencher({QStringLiteral("delete from movimentoestoque;"), QStringLiteral("delete from movimento_estoque_composicao;"),
             QStringLiteral("update setor_estoque_composicao set quantidade = 0;"),
             QStringLiteral("update setor_estoque_material set quantidade = 0;")});
}

void TfrmExecutarScript::LimparProdutos1Click() {
  preencher({QStringLiteral("delete from vendaitem;"), QStringLiteral("delete from movimentoestoque;"),
             QStringLiteral("delete from movimento_estoque_composicao;"),
             QStringLiteral("delete from setor_estoque_composicao;"), QStringLiteral("delete from setor_estoque_material;"),
             QStringLiteral("delete from categoria;"), QStringLiteral("delete from materiais_pacotes;"),
             QStringLiteral("delete from pacote_produtos;"), QStringLiteral("delete from materiais_pacotes;"),
             QStringLiteral("delete from materiais_composicao;"), QStringLiteral("delete from materiais_fornecedor;"),
             QStringLiteral("delete from materiais;")});
}

void TfrmExecutarScript::LimparVendas1Click() { preencher(kLimparVendas); }

void TfrmExecutarScript::LimparBase1Click() { preencher({QStringLiteral("DROP DATABASE \"KAVRIMO\";")}); }
