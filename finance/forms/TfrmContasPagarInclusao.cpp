/*
 * Builds a payable's entry form, turns its fields into a list of instalments held in memory, and
 * inserts that list into cpagar on confirmation. Data passes through cdsParcelas: btGerarClick
 * fills it, the grid edits it in place, TotalParcelas sums it and GravarParcelas reads it back.
 * Generating must come before confirming, since an empty list is refused. An unwritten list also
 * decides whether leaving asks a question, so it is emptied once the rows are stored. Tag carries
 * the outcome to the caller, 1 after writing and 0 after cancelling.
 */
#include "finance/forms/TfrmContasPagarInclusao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "finance/CalculosReceber.h"
#include "finance/forms/ApoioReceber.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

TfrmContasPagarInclusao::TfrmContasPagarInclusao(QWidget* sender, int id_usuario) : TfrmModelo(sender) {
  setObjectName(QStringLiteral("frmContasPagarInclusao"));
  setCaption(QStringLiteral("Contas a Pagar - Inclusão"));
  setTitulo(QStringLiteral("Incluir Conta a Pagar"));
  resize(820, 600);
  id_usuario_contas_pagar = id_usuario;

  edEmissao = new QDateEdit(app::agora().date(), PnlDados);
  edEmissao->setCalendarPopup(true);
  edEmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edCodFornecedor = new QLineEdit(PnlDados);
  edCodFornecedor->setValidator(SoDigitos(edCodFornecedor, 10));
  btBuscaFornecedor = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbNomeFornecedor = new QLabel(PnlDados);
  btNovoFornecedor = new TBotaoPainel(QStringLiteral("+"), PnlDados);
  edCodConta = new QLineEdit(PnlDados);
  edCodConta->setValidator(SoDigitos(edCodConta, 10));
  btBuscaConta = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbNomeConta = new QLabel(PnlDados);
  edNota = new QLineEdit(PnlDados);
  // The number is converted with toInt when written; nine digits stay within a 32-bit int
  // (999999999 against a limit of 2147483647).
  edNota->setValidator(SoDigitos(edNota, 9));
  edDescricao = new QLineEdit(PnlDados);
  edDescricao->setMaxLength(150);
  edValor = new TCampoValor(PnlDados);
  edValor->setDecimals(2);
  edValor->setRange(0.0, 999999999.99);
  cbTipo = new QComboBox(PnlDados);
  cbTipo->addItems(TiposDocumento());
  cbTipo->setCurrentIndex(0);
  edVencimento = new QDateEdit(app::agora().date(), PnlDados);
  edVencimento->setCalendarPopup(true);
  edVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  cbDividir = new QComboBox(PnlDados);
  cbDividir->addItems({QString(), QStringLiteral("Dividir"), QStringLiteral("Repetir")});
  edQtdParcelas = new QSpinBox(PnlDados);
  edQtdParcelas->setRange(1, 999);
  btGerar = new TBotaoPainel(QStringLiteral("F5 - Gerar"), PnlDados);

  // This table exists only in memory. Its field names are used as text in btGerarClick,
  // TotalParcelas and GravarParcelas, so renaming one here means changing it there too.
  cdsParcelas = std::make_shared<db::MemTable>();
  cdsParcelas->addField(QStringLiteral("data_vencimento"), db::FieldType::Date);
  cdsParcelas->addField(QStringLiteral("documento"), db::FieldType::String, 50);
  cdsParcelas->addField(QStringLiteral("especie"), db::FieldType::Integer);
  cdsParcelas->addField(QStringLiteral("descricao"), db::FieldType::String, 150);
  cdsParcelas->addField(QStringLiteral("valor"), db::FieldType::Float);
  cdsParcelas->addField(QStringLiteral("nro_parcela"), db::FieldType::Integer);
  cdsParcelas->CreateDataSet();
  struct Coluna {
    const char* campo;
    const char* titulo;
  };
  // fromUtf8 is needed because titles such as "Descrição" hold non-ASCII characters in plain char
  // strings.
  for (const Coluna& c : {Coluna{"data_vencimento", "Vencimento"}, Coluna{"documento", "Documento"},
                          Coluna{"especie", "Tipo"}, Coluna{"descricao", "Descrição"}, Coluna{"valor", "Valor"}})
    cdsParcelas->FieldByName(QString::fromUtf8(c.campo)).DisplayLabel = QString::fromUtf8(c.titulo);
  cdsParcelas->FieldByName(QStringLiteral("valor")).DisplayFormat = QStringLiteral("#,##0.00");
  // Hidden from the user but still needed: GravarParcelas writes it to parcela_nota.
  cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).Visible = false;
  dsParcelas = new dbui::DataSource(cdsParcelas, this);
  dsParcelas->setAutoEdit(true);
  grdParcelas = new dbui::DBGrid(PnlDados);
  grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
  grdParcelas->setDataSource(dsParcelas);
  grdParcelas->gridModel()->CreateAllItems();
  // The kind is kept as its index and shown by name.
  for (int i = 0; i < grdParcelas->gridModel()->ColumnCount(); ++i) {
    dbui::DBGridColumn& col = grdParcelas->gridModel()->Columns(i);
    if (col.FieldName != QLatin1String("especie")) continue;
    // Each item pairs a name with the value k it stands for. The same list fills cbTipo, whose
    // index is stored in especie, so changing the order of TiposDocumento would change what
    // already stored rows mean.
    for (int k = 0; k < TiposDocumento().size(); ++k) col.ImageItems.push_back({TiposDocumento()[k], -1, k});
  }
  // The columns were changed directly through a reference, so the model has to be told before the
  // grid shows the names.
  grdParcelas->gridModel()->columnsChanged();
  grdParcelas->setEditable(true);
  lbTotal = new QLabel(PnlDados);
  // Runs after each post, whether from a row edited in the grid or from the rows appended by
  // btGerarClick, so the label follows the list. lbTotal must already exist when this is set.
  cdsParcelas->AfterPost = [this](db::DataSet&) { mostrarTotal(); };

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 8, 10, 8);
  ColocarComRotulo(g, edEmissao, QStringLiteral("Emissão"), 0, 0);
  ColocarComRotulo(g, edCodFornecedor, QStringLiteral("Fornecedor"), 1, 0);
  g->addWidget(btBuscaFornecedor, 1, 1, Qt::AlignBottom);
  g->addWidget(lbNomeFornecedor, 1, 2, 1, 2, Qt::AlignBottom);
  g->addWidget(btNovoFornecedor, 1, 4, Qt::AlignBottom);
  ColocarComRotulo(g, edCodConta, QStringLiteral("Conta"), 2, 0);
  g->addWidget(btBuscaConta, 2, 1, Qt::AlignBottom);
  g->addWidget(lbNomeConta, 2, 2, 1, 3, Qt::AlignBottom);
  ColocarComRotulo(g, edNota, QStringLiteral("N° Doc"), 3, 0);
  ColocarComRotulo(g, edDescricao, QStringLiteral("Descrição"), 3, 2, 3);
  ColocarComRotulo(g, edValor, QStringLiteral("Valor"), 4, 0);
  ColocarComRotulo(g, cbTipo, QStringLiteral("Tipo"), 4, 2);
  ColocarComRotulo(g, edVencimento, QStringLiteral("Vencimento"), 5, 0);
  ColocarComRotulo(g, cbDividir, QStringLiteral("Dividir:"), 5, 2);
  ColocarComRotulo(g, edQtdParcelas, QString(), 5, 3);
  g->addWidget(btGerar, 5, 4, Qt::AlignBottom);
  g->addWidget(grdParcelas, 7, 0, 1, 5);
  g->addWidget(lbTotal, 8, 0, 1, 5, Qt::AlignRight);
  g->setColumnStretch(3, 1);
  g->setRowStretch(7, 1);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btBuscaFornecedor, &QPushButton::clicked, this, [this] { executar([this] { btBuscaFornecedorClick(); }); });
  connect(btNovoFornecedor, &QPushButton::clicked, this, [this] { executar([this] { btNovoFornecedorClick(); }); });
  connect(btBuscaConta, &QPushButton::clicked, this, [this] { executar([this] { btBuscaContaClick(); }); });
  connect(btGerar, &QPushButton::clicked, this, [this] { executar([this] { btGerarClick(); }); });
  // Connected after the items were added, so filling the combo does not call the handler; FormShow
  // calls it for the starting state.
  connect(cbDividir, &QComboBox::currentIndexChanged, this, [this] { cbDividirChange(); });
  mostrarTotal();
}

TfrmContasPagarInclusao::~TfrmContasPagarInclusao() = default;

// Each showing puts the due date back to today and the count to 1. The handler is called directly
// because the combo's index may not have changed, in which case no signal would set the count's
// visibility.
void TfrmContasPagarInclusao::FormShow() {
  TfrmModelo::FormShow();
  edVencimento->setDate(app::agora().date());
  edQtdParcelas->setValue(1);
  cbDividirChange();
}

// Index 0 is the blank entry, a single payable, which needs no count. Hiding the box keeps its
// value, and btGerarClick still passes that value along with the mode.
void TfrmContasPagarInclusao::cbDividirChange() { edQtdParcelas->setVisible(cbDividir->currentIndex() > 0); }

// Depends on the order of cbDividir's items: 1 is "Dividir", 2 is "Repetir". The blank entry, or
// no selection (-1), gives Nenhum.
pagar::ModoParcelas TfrmContasPagarInclusao::modo() const {
  switch (cbDividir->currentIndex()) {
    case 1:
      return pagar::ModoParcelas::Dividir;
    case 2:
      return pagar::ModoParcelas::Repetir;
    default:
      return pagar::ModoParcelas::Nenhum;
  }
}

void TfrmContasPagarInclusao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_F5) {
    // Zeroing the key marks it as handled, so that F5 is not processed again further on.
    Key = 0;
    executar([this] { btGerarClick(); });
    return;
  }
  TeclasFormularioReceber(Key, [this] { focusNextChild(); }, [this] { btCancelarClick(); });
}

void TfrmContasPagarInclusao::btBuscaFornecedorClick() {
  const QVariant codigo = BuscarFornecedorPagar(this);
  if (!codigo.isValid()) return;
  edCodFornecedor->setText(codigo.toString());
  ChecarFornecedor();
}

// The insert uses cod_fornecedor, not the text of the edit, and btConfirmarClick refuses a value
// below 1. The query is limited to one company, so a supplier of another is not found.
void TfrmContasPagarInclusao::ChecarFornecedor() {
  cod_fornecedor = ChecarCodigo(
      edCodFornecedor, lbNomeFornecedor,
      QStringLiteral("select nome_fantasia from fornecedor where id_fornecedor = :cod and id_empresa = :emp"),
      QStringLiteral("Fornecedor"));
}

void TfrmContasPagarInclusao::btNovoFornecedorClick() {
  // Only so that a missing supplier can be registered; nothing comes back.
  auto f = CriarFormulario(QStringLiteral("TfrmConsFornecedor"), this, {});
  ExibirModal(*f);
}

void TfrmContasPagarInclusao::btBuscaContaClick() {
  const QVariant codigo = BuscarContaReceber(this);
  if (!codigo.isValid()) return;
  edCodConta->setText(codigo.toString());
  ChecarConta();
}

void TfrmContasPagarInclusao::ChecarConta() { cod_conta = ChecarContaFinanceira(edCodConta, lbNomeConta); }

// Type, description and document are copied into the rows here, so changing those fields
// afterwards does not alter rows already generated. Supplier, account, issue date and note number
// are instead read from the form when the rows are written.
void TfrmContasPagarInclusao::btGerarClick() {
  if (modo() != pagar::ModoParcelas::Nenhum && edQtdParcelas->value() <= 0) {
    AvisoAtencao(QStringLiteral("Quantidade de parcelas inválida!"), edQtdParcelas);
    return;
  }
  if (edValor->value() <= 0) {
    AvisoAtencao(QStringLiteral("Valor inválido!"), edValor);
    return;
  }
  const auto parcelas = pagar::GerarParcelas(edValor->value(), edQtdParcelas->value(), modo(), edVencimento->date(),
                                             edNota->text());
  // Generating again replaces the whole list, including changes made by hand in the grid.
  cdsParcelas->EmptyDataSet();
  for (const auto& p : parcelas) {
    cdsParcelas->Append();
    cdsParcelas->FieldByName(QStringLiteral("data_vencimento")).setValue(p.vencimento);
    cdsParcelas->FieldByName(QStringLiteral("documento")).setAsString(p.documento);
    cdsParcelas->FieldByName(QStringLiteral("especie")).setAsInteger(cbTipo->currentIndex());
    cdsParcelas->FieldByName(QStringLiteral("descricao")).setAsString(edDescricao->text());
    cdsParcelas->FieldByName(QStringLiteral("valor")).setAsFloat(p.valor);
    cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).setAsInteger(p.nro);
    cdsParcelas->Post();
  }
  cdsParcelas->First();
  mostrarTotal();
}

// Adds whole cents rather than doubles, so that rounding errors do not build up: 33.33 + 33.33 +
// 33.34 is summed as 3333 + 3333 + 3334 = 10000 and returned as 100.00. An empty list gives 0.
double TfrmContasPagarInclusao::TotalParcelas() const {
  long long centavos = 0;
  auto& c = *cdsParcelas;
  // The loop moves the table's own cursor, which the grid shares, so the current row is remembered
  // and restored. When there was no current row there is nothing to return to.
  const auto marca = c.RecNo();
  for (c.First(); !c.Eof(); c.Next()) centavos += receber::Centavos(c.FieldByName(QStringLiteral("valor")).AsFloat());
  if (marca > 0) c.setRecNo(marca);
  return static_cast<double>(centavos) / 100.0;
}

void TfrmContasPagarInclusao::mostrarTotal() {
  lbTotal->setText(txt::Format(QStringLiteral("%.2f"), {TotalParcelas()}));
}

void TfrmContasPagarInclusao::GravarParcelas(db::Connection& c) {
  db::TransactionScope tx(c);
  for (cdsParcelas->First(); !cdsParcelas->Eof(); cdsParcelas->Next()) {
    ExecutarSQLParametros(
        c,
        QStringLiteral("insert into cpagar (id_empresa, id_fornecedor, data, id_conta, nota, valor_nota, descricao, "
                       "  valor, data_vencimento, documento, especie, parcela_nota, id_usuario, valor_pago, "
                       "  id_situacao) "
                       "values (:emp, :fornecedor, :emissao, :conta, :nota, :valor_nota, :descricao, :valor, "
                       "  :vencimento, :documento, :especie, :parcela, :usuario, 0, 4)"),
        {Projeto.iEmp, cod_fornecedor, edEmissao->date(), cod_conta, edNota->text().trimmed().toInt(),
         receber::Arredondar2(edValor->value()), cdsParcelas->FieldByName(QStringLiteral("descricao")).AsString(),
         receber::Arredondar2(cdsParcelas->FieldByName(QStringLiteral("valor")).AsFloat()),
         cdsParcelas->FieldByName(QStringLiteral("data_vencimento")).Value().toDate(),
         cdsParcelas->FieldByName(QStringLiteral("documento")).AsString(),
         cdsParcelas->FieldByName(QStringLiteral("especie")).AsInteger(),
         cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).AsInteger(), Projeto.iUsuario});
  }
  // Reached only after the last insert has returned; an insert that throws skips it.
  tx.commit();
}

void TfrmContasPagarInclusao::btConfirmarClick() {
  // A grid row still being edited is posted first; otherwise its new value would be missing from
  // the total checked below and from the rows written.
  if (cdsParcelas->State() == db::DataSetState::Edit || cdsParcelas->State() == db::DataSetState::Insert)
    cdsParcelas->Post();
  if (cdsParcelas->IsEmpty()) return AvisoAtencao(QStringLiteral("Não foi gerada nenhuma parcela!"));
  if (cod_fornecedor < 1) return AvisoAtencao(QStringLiteral("Não foi informado o fornecedor!"), edCodFornecedor);
  if (cod_conta < 1) return AvisoAtencao(QStringLiteral("Não foi informada a conta!"), edCodConta);
  if (edNota->text().trimmed().isEmpty()) return AvisoAtencao(QStringLiteral("Não foi informado o número da nota!"), edNota);
  // Compared in cents, after any changes made in the grid. Repeated bills are exempt because each
  // row carries a full amount: 100.00 repeated three times totals 300.00 and would never match the
  // field.
  if (modo() != pagar::ModoParcelas::Repetir && !receber::MesmoValorCentavos(TotalParcelas(), edValor->value()))
    return AvisoAtencao(QStringLiteral("O valor informado é diferente do total das parcelas!"), edValor);
  GravarParcelas(frmmenu().Conexao());
  // Comes after the write, so that an exception there leaves the list intact for another attempt.
  // Once empty, FormCloseQuery has nothing to ask about.
  cdsParcelas->EmptyDataSet();
  mostrarTotal();
  Tag = 1;
  Close();
}

// An empty list closes without a question. Otherwise "No" is the preselected answer, so that a
// hasty key press does not discard the instalments.
bool TfrmContasPagarInclusao::FormCloseQuery() {
  if (cdsParcelas->IsEmpty()) return true;
  return ui::Mensagem(QStringLiteral("As informações geradas ainda não foram lançadas. Gostaria de sair sem salvar?"),
                      QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) == ui::Yes;
}

void TfrmContasPagarInclusao::btCancelarClick() {
  if (!FormCloseQuery()) return;
  Tag = 0;
  Close();
}
