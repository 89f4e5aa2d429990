/*
 * Shows the company's incoming invoices in a grid and starts the work done on them. One query,
 * qrNotas, lives as long as the form: the supplier and CFOP fields leave their codes in
 * cod_fornecedor_filtro and cfop_filtro, and btFiltrarClick joins these with the dates and combos
 * into the condition placed on a reserved line of the query. The buttons that act on an invoice
 * take it from the query's current row. After an editor or import window closes, or a posting or
 * deletion succeeds, btFiltrarClick runs again so the grid shows the stored state.
 */
#include "stock/forms/TfrmControleNotaFiscalEntrada.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

const char* const kSemNota = "Nenhuma nota selecionada!";

QDateEdit* novaData(QWidget* pai) {
  auto* d = new QDateEdit(pai);
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  d->setCalendarPopup(true);
  return d;
}

}  // namespace

TfrmControleNotaFiscalEntrada::TfrmControleNotaFiscalEntrada(QWidget* owner) : TfrmModelo(owner) {
  // Without a user holding the right there is no form.
  if (!IdentificarUsuario(QStringLiteral("b_acesso_nfe"), id_usuario_nota)) ui::Abort();

  setCaption(QStringLiteral("Nota Fiscal de Entrada"));
  resize(1200, 660);
  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(6, 6, 6, 6);

  auto* filtros = new QGridLayout();
  raiz->addLayout(filtros);
  edFornecedor = new QLineEdit(PnlDados);
  // At most nine digits can be typed, so the largest code, 999999999, still fits the int
  // cod_fornecedor_filtro.
  edFornecedor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edFornecedor));
  edFornecedor->setMaximumWidth(90);
  btBuscaFornecedor = new QPushButton(QStringLiteral("..."), PnlDados);
  lbNomeFornecedor = new QLabel(PnlDados);
  lbNomeFornecedor->setMinimumWidth(260);
  edCfop = new QLineEdit(PnlDados);
  edCfop->setMaxLength(4);
  edCfop->setMaximumWidth(70);
  btBuscaCfop = new QPushButton(QStringLiteral("..."), PnlDados);
  lbDescricaoCfop = new QLabel(PnlDados);
  lbDescricaoCfop->setMinimumWidth(200);
  cbTipoData = new QComboBox(PnlDados);
  cbTipoData->addItems({QStringLiteral("Entrada"), QStringLiteral("Emissão")});
  edDataInicio = novaData(PnlDados);
  edDataFim = novaData(PnlDados);
  cbSituacao = new QComboBox(PnlDados);
  cbSituacao->addItems({QStringLiteral("Todas"), QStringLiteral("Em digitação"), QStringLiteral("Lançada")});
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);

  // Puts a code field, its search button and the description label on one borderless row; the
  // label has the stretch factor and takes the spare width.
  auto linha = [this](QLineEdit* e, QPushButton* b, QLabel* l) {
    auto* w = new QWidget(PnlDados);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e);
    h->addWidget(b);
    h->addWidget(l, 1);
    return w;
  };
  ColocarComRotulo(filtros, linha(edFornecedor, btBuscaFornecedor, lbNomeFornecedor), QStringLiteral("Fornecedor"), 0, 0);
  ColocarComRotulo(filtros, linha(edCfop, btBuscaCfop, lbDescricaoCfop), QStringLiteral("CFOP"), 0, 1);
  ColocarComRotulo(filtros, cbTipoData, QStringLiteral("Data"), 0, 2);
  ColocarComRotulo(filtros, edDataInicio, QStringLiteral("Início"), 0, 3);
  ColocarComRotulo(filtros, edDataFim, QStringLiteral("Fim"), 0, 4);
  ColocarComRotulo(filtros, cbSituacao, QStringLiteral("Situação"), 0, 5);
  filtros->addWidget(btFiltrar, 0, 6, Qt::AlignBottom);
  filtros->setColumnStretch(0, 2);
  filtros->setColumnStretch(1, 1);

  qrNotas = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrNotas->ReadOnly = true;
  qrNotas->SQL.setText(SqlListaNotaEntrada());
  // Counted while the SQL is still the text SqlListaNotaEntrada returned: with 12 lines the index
  // is 10. Changing the end of that text moves the place where the filter is written.
  i_where = qrNotas->SQL.Count() - 2;  // the reserved line, second to last
  dsNotas = new dbui::DataSource(qrNotas, this);
  dsNotas->setAutoEdit(false);
  cxGrid1 = new dbui::DBGrid(PnlDados);
  cxGrid1->setDataSource(dsNotas);
  {
    dbui::DBGridModel* m = cxGrid1->gridModel();
    for (const auto& [campo, legenda] : std::initializer_list<std::pair<const char*, const char*>>{
             {"numero", "Número"},
             {"serie", "Série"},
             {"data_entrada", "Data Entrada"},
             {"nome_fornecedor", "Fornecedor"},
             {"cfop", "CFOP"},
             {"valor_total", "Valor Total"},
             {"valor_desconto", "Desconto"},
             {"valor_base_icms", "Base ICMS"},
             {"valor_icms", "Valor ICMS"},
             {"situacao", "Situação"}})
      m->addColumn(QLatin1String(campo), QString::fromUtf8(legenda));
    m->columnsChanged();
  }
  cxGrid1->OnDblClick = [this] { executar([this] { cxGrid1DblClick(); }); };
  raiz->addWidget(cxGrid1, 1);

  btIncluir = adicionarBotao(QStringLiteral("Incluir"), [this] { btIncluirClick(); });
  btAlterar = adicionarBotao(QStringLiteral("Alterar"), [this] { btAlterarClick(); });
  btImportarXML = adicionarBotao(QStringLiteral("Importar XML"), [this] { btImportarXMLClick(); });
  btLancarNota = adicionarBotao(QStringLiteral("Lançar Nota"), [this] { btLancarNotaClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  adicionarBotao(QStringLiteral("Sair"), [this] { Close(); });

  auto clique = [this](QAbstractButton* b, void (TfrmControleNotaFiscalEntrada::*acao)()) {
    connect(b, &QAbstractButton::clicked, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
  };
  clique(btFiltrar, &TfrmControleNotaFiscalEntrada::btFiltrarClick);
  clique(btBuscaFornecedor, &TfrmControleNotaFiscalEntrada::btBuscaFornecedorClick);
  clique(btBuscaCfop, &TfrmControleNotaFiscalEntrada::btBuscaCfopClick);
  // editingFinished comes with Enter or the loss of focus, so the description is looked up once
  // per entry and not at each digit.
  connect(edFornecedor, &QLineEdit::editingFinished, this, [this] { executar([this] { edFornecedorExit(); }); });
  connect(edCfop, &QLineEdit::editingFinished, this, [this] { executar([this] { edCfopExit(); }); });

  // The opening period runs from the first day of the current month to today; on 18 March it is
  // 01/03 to 18/03. Dates and combos must be set before btFiltrarClick, which reads them for the
  // first listing.
  const QDate hoje = app::agora().date();
  edDataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  edDataFim->setDate(hoje);
  cbTipoData->setCurrentIndex(0);
  cbSituacao->setCurrentIndex(0);
  btFiltrarClick();
}

TfrmControleNotaFiscalEntrada::~TfrmControleNotaFiscalEntrada() = default;

// Enter moves to the next field instead of acting on the current one. The base class sees the key
// first, and Key = 0 then marks it as used.
void TfrmControleNotaFiscalEntrada::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}

void TfrmControleNotaFiscalEntrada::btFiltrarClick() {
  FiltroNotaEntrada f;
  f.tipoData = cbTipoData->currentIndex() == 1 ? TipoDataNotaEntrada::Emissao : TipoDataNotaEntrada::Entrada;
  f.inicio = edDataInicio->date();
  f.fim = edDataFim->date();
  f.idFornecedor = cod_fornecedor_filtro;
  // The combo's position shifted by one is the state: "Todas" (0) gives -1 for no state, "Em
  // digitação" (1) gives 0 and "Lançada" (2) gives 1. A new entry in the combo must keep this
  // order.
  f.situacao = cbSituacao->currentIndex() - 1;
  // The CFOP is passed on as the text of the field, and only when edCfopExit left a positive
  // cfop_filtro; otherwise f.cfop keeps its initial value.
  if (cfop_filtro > 0) f.cfop = edCfop->text().trimmed();
  const CondicaoNotaEntrada c = MontarFiltroNotaEntrada(f);
  AbrirComFiltro(*qrNotas, i_where, c.where, c.parametros);
}

void TfrmControleNotaFiscalEntrada::edFornecedorExit() {
  BuscarDescricaoCodigo(cod_fornecedor_filtro, edFornecedor, lbNomeFornecedor, false, QString(),
                        QStringLiteral("select razao_social from fornecedor where id_fornecedor = %d and id_empresa = ") +
                            QString::number(Projeto.iEmp));
}

// Lets the user pick a supplier of the company with id_situacao 4. A Tag other than 1 means
// nothing was chosen, and the filter stays as it was.
void TfrmControleNotaFiscalEntrada::btBuscaFornecedorClick() {
  TfrmBuscaRegistro busca(this,
                          QStringLiteral("select id_fornecedor, nome_fantasia, razao_social, cnpj, "
                                         "cast(fn_situacoes(id_situacao) as varchar(100)) as status from fornecedor "),
                          {0, 1, 2, 3, 4},
                          {QStringLiteral("Código"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão social"),
                           QStringLiteral("CNPJ"), QStringLiteral("Status")},
                          0, 1, QStringLiteral(" id_situacao=4 and id_empresa=%1").arg(Projeto.iEmp), 0, 0);
  ExibirModal(busca);
  if (busca.Tag != 1) return;
  edFornecedor->setText(busca.valor_retorno.toString());
  // Setting the text from code does not emit editingFinished, so the lookup that fills
  // cod_fornecedor_filtro and the name is called here.
  edFornecedorExit();
}

void TfrmControleNotaFiscalEntrada::edCfopExit() {
  // The CFOP is a text code; its digits are looked up as the text they are.
  BuscarDescricaoCodigo(cfop_filtro, edCfop, lbDescricaoCfop, false, QString(),
                        QStringLiteral("select cfop_descricao from cfop where cfop_codigo = '%d'"));
}

// Works like the supplier search. The window offers only codes that begin with 5 or 6, such as
// 5102; a code typed into the field is looked up without that condition.
void TfrmControleNotaFiscalEntrada::btBuscaCfopClick() {
  TfrmBuscaRegistro busca(this, QStringLiteral("select cfop_codigo, cfop_descricao from cfop "), {0, 1},
                          {QStringLiteral("CFOP"), QStringLiteral("Descrição")}, 0, 1,
                          QStringLiteral(" substr(cfop_codigo, 1, 1) in ('5', '6')"), 0, 0);
  ExibirModal(busca);
  if (busca.Tag != 1) return;
  edCfop->setText(busca.valor_retorno.toString());
  edCfopExit();
}

// Guards the reading of the current row: a closed query and an empty list both have no invoice to
// act on.
bool TfrmControleNotaFiscalEntrada::temNota() const { return qrNotas->Active() && !qrNotas->IsEmpty(); }

// Opens the editor for one invoice, with 0 standing for a new one. The list is read again however
// the editor was closed, so the grid's current row may be another one afterwards.
void TfrmControleNotaFiscalEntrada::abrirEditor(int idNota) {
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheNotaFiscalEntrada"), this, {id_usuario_nota, idNota});
  ExibirModal(*f);
  btFiltrarClick();
}

void TfrmControleNotaFiscalEntrada::btIncluirClick() { abrirEditor(0); }

void TfrmControleNotaFiscalEntrada::btAlterarClick() {
  if (!temNota()) {
    ui::Aviso(QString::fromUtf8(kSemNota));
    return;
  }
  abrirEditor(qrNotas->FieldByName(QStringLiteral("id_nota_entrada")).AsInteger());
}

void TfrmControleNotaFiscalEntrada::cxGrid1DblClick() { btAlterarClick(); }

void TfrmControleNotaFiscalEntrada::btImportarXMLClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmControleNotaFiscalEntradaImportacao"), this, {id_usuario_nota});
  ExibirModal(*f);
  btFiltrarClick();
}

// Chooses the user the posting is recorded for, then hands over to LancarNotaEntrada. With
// id_usuario_nota 3, a call with user 9 posts as 9 and a call with 0 posts as 3; if both are 0,
// Projeto.iUsuario is taken. False means the invoice was not posted.
bool TfrmControleNotaFiscalEntrada::LancarNota(int idNota, int idUsuario) {
  int usuario = idUsuario > 0 ? idUsuario : id_usuario_nota;
  if (usuario <= 0) usuario = Projeto.iUsuario;
  return LancarNotaEntrada(ConexaoPrincipal(), idNota, usuario, id_setor_estoque);
}

// The leading :: is needed to reach the free routine, because this method has the same name and
// hides it.
void TfrmControleNotaFiscalEntrada::LancarEstoque(const QVector<ItemLancamentoNota>& itens, const QString& tipoMovimento,
                                                  int idUsuario, int idNota) {
  ::LancarEstoque(ConexaoPrincipal(), itens, tipoMovimento, idUsuario, idNota, id_setor_estoque);
}

void TfrmControleNotaFiscalEntrada::btLancarNotaClick() {
  if (!temNota()) {
    ui::Aviso(QString::fromUtf8(kSemNota));
    return;
  }
  // The state is the one read when the list was last filtered, so this is an early answer to the
  // user before the confirmation.
  if (qrNotas->FieldByName(QStringLiteral("id_situacao")).AsInteger() != SITUACAO_NOTA_EM_DIGITACAO) {
    ui::Aviso(QStringLiteral("Esta nota já foi lançada!"));
    return;
  }
  const int numero = qrNotas->FieldByName(QStringLiteral("numero")).AsInteger();
  if (!ui::Pergunta(QStringLiteral("Confirma o lançamento dos itens em estoque e contas a pagar da nota %1?").arg(numero)))
    return;
  // A refused posting ends here without the success message, and the list keeps its rows.
  if (!LancarNota(qrNotas->FieldByName(QStringLiteral("id_nota_entrada")).AsInteger(), 0)) return;
  ui::Informacao(QStringLiteral("Nota itens em estoque e contas a pagar lançados com sucesso!"));
  btFiltrarClick();
}

// Asks for confirmation and leaves the deletion to ExcluirNotaEntrada. Invoices in either state
// get this far, so the stock sector is passed along with the id.
void TfrmControleNotaFiscalEntrada::btExcluirClick() {
  if (!temNota()) {
    ui::Aviso(QString::fromUtf8(kSemNota));
    return;
  }
  const int numero = qrNotas->FieldByName(QStringLiteral("numero")).AsInteger();
  if (!ui::Pergunta(QStringLiteral("Confirma a exclusão da nota %1?").arg(numero))) return;
  if (!ExcluirNotaEntrada(ConexaoPrincipal(), qrNotas->FieldByName(QStringLiteral("id_nota_entrada")).AsInteger(),
                          id_setor_estoque))
    return;
  ui::Informacao(QStringLiteral("Nota excluída com sucesso!"));
  btFiltrarClick();
}
