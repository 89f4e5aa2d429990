/*
 * Builds the manual stock movement form and carries a movement from the typed code to the
 * database. A code is resolved when its field loses focus or when the search window returns one:
 * edCodigoExit calls localizar, which sets id_produto, the name and the cost. btConfirmarClick
 * then works from id_produto and not from the text in the field, so whatever changes the code must
 * also refresh or clear that id. tipo_item_mov decides throughout whether products (materiais) or
 * ingredients (composicao) are queried, and calculando_valores keeps a lookup from starting inside
 * another.
 */
#include "stock/TfrmMovimentoEstoque.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include "catalog/Fornecedores.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/Estoque.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

TfrmMovimentoEstoque::TfrmMovimentoEstoque(QWidget* owner, int id, const QString& tipo) : TfrmModelo(owner) {
  bool permitido = false;
  // The right is read and tested before any widget exists, so a refused user costs no more than
  // this query.
  BuscarPermissao(permitido, QStringLiteral("select b_alteracao_estoque from usuarios where usu_001 = :usu"),
                  QVariantList{Projeto.iUsuario});
  VerificaPermissaoAcesso(permitido);

  setCaption(QStringLiteral("Movimento de Estoque"));
  resize(560, 330);
  // Must be set before the first call of ingrediente(), which compares it with "C"; the titles,
  // labels and queries below depend on it. Upper case lets a caller pass "c" as well.
  tipo_item_mov = tipo.toUpper();
  movimento_unico = ingrediente();
  setTitulo(ingrediente() ? QStringLiteral("Movimento Ingredientes") : QStringLiteral("Movimento Simples"));

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 8, 10, 8);
  g->setVerticalSpacing(4);
  edData = new QDateEdit(PnlDados);
  edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edData->setCalendarPopup(true);
  // The date comes from the application clock, not straight from QDate::currentDate, and the user
  // may change it before confirming.
  edData->setDate(app::agora().date());
  lbProduto = new QLabel(ingrediente() ? QStringLiteral("Insumo") : QStringLiteral("Produto"), PnlDados);
  edCodigo = new QLineEdit(PnlDados);
  btInserirItem = new TBotaoPainel(QStringLiteral("Inserir item [F2]"), PnlDados);
  lbNomeProduto = new QLabel(PnlDados);
  edQuantidade = new TCampoValor(PnlDados, 0, 999999999.0, 3);
  edQuantidade->setValue(1);
  edPrecoCusto = new TCampoValor(PnlDados, 0, 999999999.0, 2);  // no minus
  rbEntrada = new QRadioButton(QStringLiteral("ENTRADA"), PnlDados);
  rbSaida = new QRadioButton(QStringLiteral("SAÍDA"), PnlDados);
  auto* grupo = new QButtonGroup(this);
  grupo->addButton(rbEntrada);
  grupo->addButton(rbSaida);
  rbEntrada->setChecked(true);
  lbObservacao = new QLabel(QStringLiteral("Observações"), PnlDados);
  mmObservacao = new QPlainTextEdit(PnlDados);
  mmObservacao->setFixedHeight(60);

  g->addWidget(new QLabel(QStringLiteral("Data:"), PnlDados), 0, 0);
  g->addWidget(edData, 1, 0);
  g->addWidget(lbProduto, 2, 0);
  auto* linha = new QHBoxLayout();
  linha->addWidget(edCodigo, 1);
  linha->addWidget(btInserirItem);
  g->addLayout(linha, 3, 0);
  g->addWidget(lbNomeProduto, 3, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Quantidade"), PnlDados), 4, 0);
  g->addWidget(new QLabel(QStringLiteral("Preço de custo"), PnlDados), 4, 1);
  g->addWidget(edQuantidade, 5, 0);
  g->addWidget(edPrecoCusto, 5, 1);
  g->addWidget(rbEntrada, 5, 2);
  g->addWidget(rbSaida, 5, 3);
  g->addWidget(lbObservacao, 6, 0);
  g->addWidget(mmObservacao, 7, 0, 1, 4);
  g->setRowStretch(8, 1);
  g->setColumnStretch(1, 1);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btInserirItem, &QPushButton::clicked, this, [this] { executar([this] { btInserirItemClick(); }); });
  // One connection covers both directions: the two buttons form an exclusive group, so rbEntrada
  // toggles whichever of them is clicked. The initial setChecked ran before this line and triggers
  // nothing, which is why FormShow calls rgTipoClick itself.
  connect(rbEntrada, &QRadioButton::toggled, this, [this] { executar([this] { rgTipoClick(); }); });
  // QLineEdit has no signal of its own for every loss of focus, so the form watches the field's
  // events in eventFilter.
  edCodigo->installEventFilter(this);

  id_produto = id;
  // The item handed in is shown (code, name and cost) as if it had been typed.
  if (id > 0) {
    // The code to show is the barcode when there is one and the id otherwise: product 57 with an
    // empty mat_004 appears as "57". For an ingredient the query merely confirms that the id
    // belongs to the session company.
    auto q = ingrediente()
                 ? AbrirConsulta(QStringLiteral("select id_composicao from composicao where id_composicao = :id and id_empresa = :emp"),
                         {id, Projeto.iEmp})
                 : AbrirConsulta(QStringLiteral("select coalesce(nullif(mat_004, ''), cast(mat_001 as varchar)) from materiais"
                                        " where mat_001 = :id and emp_001 = :emp"),
                         {id, Projeto.iEmp});
    if (!q->IsEmpty()) {
      edCodigo->setText(q->Fields(0).AsString());
      // While the flag is on, edCodigoExit returns at once, so a focus change cannot start a
      // second lookup during this one.
      calculando_valores = true;
      localizar(edCodigo->text());
      calculando_valores = false;
      // localizar overwrites id_produto with what it found by code; the id handed in is the one
      // that counts.
      id_produto = id;
    }
  }
}

void TfrmMovimentoEstoque::FormShow() {
  TfrmModelo::FormShow();
  rgTipoClick();
  edCodigo->setFocus();
}

bool TfrmMovimentoEstoque::eventFilter(QObject* watched, QEvent* event) {
  // Runs for each loss of focus, whether by Tab, by a click on a button or by another window
  // taking over. The event is still passed on, since QLineEdit needs it for its own state.
  if (watched == edCodigo && event->type() == QEvent::FocusOut) dbui::ExecutarAcao([this] { edCodigoExit(); });
  return TfrmModelo::eventFilter(watched, event);
}

void TfrmMovimentoEstoque::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base form sees the key first; if it sets Key to 0, none of the branches below match.
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if (Key == Qt::Key_F2) {
    Key = 0;
    // Calls the same method as the button, so F2 works whichever field has the focus.
    btInserirItemClick();
  } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !mmObservacao->hasFocus()) {
    // Enter moves to the next field like Tab. The observation box is left out because Enter has to
    // start a new line there.
    Key = 0;
    focusNextChild();
  }
}

void TfrmMovimentoEstoque::rgTipoClick() {
  const bool saida = rbSaida->isChecked();
  lbObservacao->setVisible(saida);
  mmObservacao->setVisible(saida);
}

void TfrmMovimentoEstoque::limparItem() {
  // With the id at 0, btConfirmarClick refuses to post. The cost field is not touched here;
  // callers that want it cleared do so themselves.
  id_produto = 0;
  lbNomeProduto->clear();
}

bool TfrmMovimentoEstoque::localizar(const QString& texto) {
  // A whole number of any length: a barcode (EAN-13 and longer codes do not fit
  // an id), tried as an id only when it fits one.
  const QString digitos = texto.trimmed();
  // Two tests, because a number may be valid without fitting an id: "7891234567895" passes
  // toLongLong but exceeds the int limit of 2147483647, so numero is true and cabeId false.
  bool numero = false;
  digitos.toLongLong(&numero);
  bool cabeId = false;
  const int n = digitos.toInt(&cabeId);
  std::unique_ptr<db::Query> q;
  if (ingrediente()) {
    // Ingredients are looked up by id or description and have no barcode query, so a number too
    // long for an id cannot match.
    if (numero && !cabeId) return false;
    q = numero ? AbrirConsulta(QStringLiteral("select id_composicao, descricao, valor_custo from composicao"
                                      " where id_composicao = :id and id_empresa = :emp"),
                       {n, Projeto.iEmp})
               : AbrirConsulta(QStringLiteral("select id_composicao, descricao, valor_custo from composicao"
                                      " where descricao like :texto and id_empresa = :emp order by id_composicao limit 1"),
                       {QStringLiteral("% ") + texto + QLatin1Char('%'), Projeto.iEmp});
  } else if (numero) {
    // The barcode before the id.
    q = AbrirConsulta(QStringLiteral("select mat_001, mat_003, mat_012 from materiais where emp_001 = :emp and mat_004 = :codigo"
                             " order by mat_001 limit 1"),
              {Projeto.iEmp, texto.trimmed()});
    // "0012" is compared as the text "0012" with the barcodes first, and if none matches as id 12.
    // A longer number stops after the barcode query.
    if (q->IsEmpty() && cabeId)
      q = AbrirConsulta(QStringLiteral("select mat_001, mat_003, mat_012 from materiais where emp_001 = :emp and mat_001 = :id"),
                {Projeto.iEmp, n});
  } else {
    // Text may match several products; the order and the limit make the lowest id win, so the same
    // text gives the same product each time.
    q = AbrirConsulta(QStringLiteral("select mat_001, mat_003, mat_012 from materiais where emp_001 = :emp"
                             " and mat_003 like :texto order by mat_001 limit 1"),
              {Projeto.iEmp, QLatin1Char('%') + texto + QLatin1Char('%')});
  }
  // Nothing has been changed up to here, so a failed lookup leaves the former id, name and cost in
  // place and the caller decides what to clear. The lines below read by position: each query above
  // must select id, name and cost in that order.
  if (q->IsEmpty()) return false;
  id_produto = q->Fields(0).AsInteger();
  lbNomeProduto->setText(q->Fields(1).AsString());
  edPrecoCusto->setValue(q->Fields(2).AsFloat());
  return true;
}

void TfrmMovimentoEstoque::edCodigoExit() {
  if (calculando_valores) return;
  const QString texto = edCodigo->text();
  if (texto.trimmed().isEmpty()) {
    limparItem();
    return;
  }
  calculando_valores = true;
  // Lowers the flag on each way out, the early return and an exception included. If it stayed up,
  // later codes would be ignored and the form would keep the old item. It also covers the message
  // box and the setFocus below, both of which can move the focus.
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{calculando_valores};
  if (localizar(texto)) return;
  edPrecoCusto->setValue(0);
  limparItem();
  ui::Aviso(QStringLiteral("Produto não encontrado!"));
  edCodigo->setFocus();
}

void TfrmMovimentoEstoque::btInserirItemClick() {
  QVariant escolhido;
  if (ingrediente()) {
    // The left joins keep ingredients that have no stock row or unit; coalesce shows their stock
    // as 0. The last text restricts the search to the session company and to id_situacao 4.
    TfrmBuscaRegistro busca(
        this,
        QStringLiteral("select c.id_composicao, c.descricao, coalesce(s.quantidade, 0) as estoque, u.uni_002,"
                       " c.valor_custo, c.estoque_minimo from composicao c"
                       " left join setor_estoque_composicao s on s.id_composicao = c.id_composicao"
                       "   and s.id_empresa = c.id_empresa and s.id_setor = c.id_setor"
                       " left join unidades u on u.uni_001 = c.id_unidade and u.emp_001 = c.id_empresa"),
        {0, 1, 2, 3, 4, 5},
        {QStringLiteral("Código"), QStringLiteral("Item"), QStringLiteral("Estoque"), QStringLiteral("Unidade"),
         QStringLiteral("Valor Custo"), QStringLiteral("Estoque Min.")},
        0, 1, QStringLiteral("c.id_situacao = 4 and c.id_empresa = %1").arg(Projeto.iEmp), 0, 0);
    ExibirModal(busca);
    if (busca.Tag == 1) escolhido = busca.valor_retorno;
  } else {
    const bool mercado = EmpresaEhMercado();
    // Numbers are positions in the select list below: 0 (mat_001) is fetched but not shown, and 7
    // (discriminacao) is added just for a market company. Columns and captions must grow together.
    QVector<int> colunas{1, 2, 3, 4, 5, 6};
    QStringList legendas{QStringLiteral("Código"),  QStringLiteral("Produto"), QStringLiteral("Categoria"),
                         QStringLiteral("Qtd. Estoque"), QStringLiteral("Unidade"), QStringLiteral("Preço")};
    if (mercado) {
      colunas << 7;
      legendas << QStringLiteral("Discriminação");
    }
    TfrmBuscafornecedores busca(
        this,
        QStringLiteral("select m.mat_001, m.mat_004, m.mat_003, c.cat_002,"
                       " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = m.mat_001"
                       "   and s.id_empresa = m.emp_001 and s.id_setor = m.id_setor limit 1), 0) as estoque,"
                       " u.uni_002, m.mat_008, m.discriminacao from materiais m"
                       " left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"
                       " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"),
        colunas, legendas, 0, 1, QStringLiteral("m.sit_001 = 4 and m.emp_001 = %1").arg(Projeto.iEmp), 800, 500);
    ExibirModal(busca);
    if (busca.Tag == 1) escolhido = busca.qrBusca->FieldByName(QStringLiteral("mat_004")).Value();
  }
  // Stays invalid when the search closes without a choice, and the current item is then kept. A
  // chosen code goes through edCodigoExit like a typed one, so name and cost come from the same
  // lookup.
  if (escolhido.isValid()) {
    edCodigo->setText(escolhido.toString());
    edCodigoExit();
  }
  edQuantidade->setFocus();
}

void TfrmMovimentoEstoque::btConfirmarClick() {
  if (id_produto <= 0) {
    ui::Aviso(QStringLiteral("Não foi informado o produto!"));
    edCodigo->setFocus();
    ui::Abort();
  }
  const double quantidade = edQuantidade->value();
  // The field's range starts at 0, so 0 can be entered and has to be refused here. Written as a
  // negated comparison, the test also refuses a NaN.
  if (!(quantidade > 0)) {
    ui::Aviso(QStringLiteral("Quantidade inválida!"));
    edQuantidade->setFocus();
    ui::Abort();
  }
  const bool saida = rbSaida->isChecked();
  const double custo = edPrecoCusto->value();
  const QString observacao = mmObservacao->toPlainText();
  {
    // The movement and its history line together.
    db::TransactionScope tx(ConexaoPrincipal());
    // The quantity is positive in both directions; "E" or "S" carries the sense. The chosen day is
    // stored with the time 00:00.
    LancarMovimentoEstoque(ConexaoPrincipal(), {.idMaterial = id_produto,
                                                .sTipoMovimento = saida ? QStringLiteral("S") : QStringLiteral("E"),
                                                .sObservacao = observacao,
                                                .dQuantidade = quantidade,
                                                .sTipo = tipo_item_mov,
                                                .dValorCusto = custo,
                                                .dData = QDateTime(edData->date(), QTime(0, 0)),
                                                .idSetor = 1});
    RegistrarHistoricoEstoque(saida ? QStringLiteral("SAIDA") : QStringLiteral("ENTRADA"),
                              QStringLiteral("MOVIMENTO ESTOQUE"), id_produto, quantidade, 0, custo, 0, -1, -1,
                              observacao);
    // An exception from either call above skips this commit, so a movement is not kept without its
    // history line.
    tx.commit();
  }
  // Tag 1 tells the opener that a movement was posted; closing by Cancel or Esc does not set it.
  if (movimento_unico) {
    Tag = 1;
    Close();
    return;
  }
  ui::Informacao(QStringLiteral("Movimento de estoque inserido com sucesso!"));
  // Clearing the text does not reset id_produto; limparItem does, and without it a second Confirm
  // would post the same item again. The date and the direction stay for the next movement.
  edCodigo->clear();
  edPrecoCusto->setValue(0);
  limparItem();
  edCodigo->setFocus();
  edQuantidade->setValue(1);
}

void TfrmMovimentoEstoque::btCancelarClick() { Close(); }
