/*
 * Builds the payment list of one cash session and its totals. The constructor lays out the
 * filters, grid, total tiles and lookups but loads no payments; FormShow settles which session
 * applies and runs the first filter, and the filter button repeats it. Each run fills the
 * placeholders of kSql from the filter fields, binds the matching values and opens qrRelatorio,
 * then walks the rows once to add up the tiles and the grand total. Heading clicks reorder the
 * rows already loaded, so they leave the totals untouched.
 */
#include "reports/forms/TfrmRelatorioCaixaItem.h"

#include <QHeaderView>

#include "platform/text/Format.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// Sale payments and returns of a session; a movement without a sale fails the
// state condition and is not listed, nor are receipts of amounts on account.
const QString kSql = QStringLiteral(
    "select c.*, f.sfi_codigo, f.for_002 as FormaPgto, u.usu_002 as NomeUsuario, v.ven_025 as NumeroMesa,\n"
    "       v.id_ifood_novo as pedido_ifood,\n"
    "       case v.ven_024 when 'M' then 'MESA' when 'B' then 'BALCÃO' when 'C' then 'COMANDA'\n"
    "                      when 'D' then 'DELIVERY' when 'P' then 'PDV'\n"
    "            else case when c.classificacao = 'D' then 'DEVOLUÇÃO' end end as Modulo,\n"
    "       case when c.classificacao = 'D' then c.valor * -1 else c.valor end as ValorPgto\n"
    "  from caixaitem c\n"
    "  left join venda v on v.ven_001 = c.id_venda and v.emp_001 = c.id_empresa\n"
    "  left join caixa on caixa.id_caixa = v.id_caixa_abertura and caixa.id_empresa = v.emp_001\n"
    "  left join formapgto f on f.for_001 = c.id_formapgto and f.emp_001 = c.id_empresa\n"
    "  left join usuarios u on u.usu_001 = v.usu_001_1\n"
    " where (v.sit_001 not in (2, 6, 8, 19, 21) or (v.sit_001 = 19 and v.finalizou_encomenda = true))\n"
    "   and c.id_formapgto is not null and c.id_creceber is null\n"
    "   and c.classificacao in ('V', 'D')\n"
    "   and c.id_empresa = :id_empresa\n"
    "   [WHERE1][WHERE2][WHERE3][WHERE4][WHERE5]\n"
    " order by caixa.data_abertura, c.data");

// Compared with the clicked column's field name after it is lowered, so entries must be in lower
// case. Columns left out, such as formapgto and modulo, ignore the click.
const QStringList kOrdenaveis{QStringLiteral("numeromesa"), QStringLiteral("id_caixa"), QStringLiteral("pedido_ifood"),
                              QStringLiteral("data"), QStringLiteral("valorpgto"), QStringLiteral("id_venda")};

// Shared by the kind tiles, which take it as their formatter, and by lbTotal, so both show amounts
// alike.
QString moeda(double v) { return txt::FormatFloat(QStringLiteral("#,##0.00"), v); }

}  // namespace

TfrmRelatorioCaixaItem::TfrmRelatorioCaixaItem(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Detalhamento de Pagamentos das VENDAS"),
                          QStringLiteral("Detalhe Caixa")) {
  setObjectName(QStringLiteral("frmRelatorioCaixaItem"));
  resize(1300, 700);
  lkUsuario = new rel::TLookupLista(PnlDados);
  lkPagamento = new rel::TLookupLista(PnlDados);
  lkUsuario->setObjectName(QStringLiteral("lkUsuario"));
  lkPagamento->setObjectName(QStringLiteral("lkPagamento"));
  edVenda = new QLineEdit(PnlDados);
  edIdIntegracao = new QLineEdit(PnlDados);
  // Both fields are read as numbers later, and a value of zero or less leaves that filter out.
  rel::SomenteDigitos(edVenda);
  rel::SomenteDigitos(edIdIntegracao);
  AdicionarFiltro(lkUsuario, QStringLiteral("Usuário"), 0);
  AdicionarFiltro(lkPagamento, QStringLiteral("Pagamento"), 1);
  AdicionarFiltro(edVenda, QStringLiteral("Venda"), 2);
  AdicionarFiltro(edIdIntegracao, QStringLiteral("Id Integração"), 3);
  grFiltros->addWidget(btFiltrar, 0, 4, Qt::AlignBottom);
  grFiltros->setColumnStretch(5, 1);
  FecharComEsc = true;

  {
    // The field names are the aliases and columns of kSql in lower case; renaming one there means
    // renaming it here, and in kOrdenaveis if it is sortable.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("id_caixa"), QStringLiteral("Caixa"));
    m->addColumn(QStringLiteral("id_venda"), QStringLiteral("Venda"));
    m->addColumn(QStringLiteral("data"), QStringLiteral("Data")).DisplayFormat = QStringLiteral("dd/MM/yy hh:mm");
    m->addColumn(QStringLiteral("formapgto"), QStringLiteral("Pagamento"));
    m->addColumn(QStringLiteral("valorpgto"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("modulo"), QStringLiteral("Tipo"));
    m->addColumn(QStringLiteral("numeromesa"), QStringLiteral("Mesa"));
    m->addColumn(QStringLiteral("nomeusuario"), QStringLiteral("Usuário"));
    m->addColumn(QStringLiteral("pedido_ifood"), QStringLiteral("Id Integração"));
    m->columnsChanged();
  }
  // sectionClicked reports the logical section, which is also the column index of the model; the
  // range test guards the lookup of the field name.
  connect(cxGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
    dbui::ExecutarAcao([this, s] {
      if (s >= 0 && s < cxGrid->gridModel()->ColumnCount())
        cxGridColumnHeaderClick(cxGrid->gridModel()->Columns(s).FieldName);
    });
  });

  // The order counts: the tiles come first, then the stretch, then the total.
  CriarRotulosFormas([this](const QString& nome, const QString&) { return AdicionarTotal(nome); }, true);
  lyTotais->addStretch(1);
  lbTotal = AdicionarTotal(QStringLiteral("lbTotal"));
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { close(); });

  // The first column of each select is the id that Chave() yields for the conditions on
  // v.usu_001_1 and f.for_001. A key of zero or less means no choice was made.
  lkUsuario->Abrir(frmmenu().Conexao(),
                   QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios where sit_001 = 4"));
  lkPagamento->Abrir(frmmenu().Conexao(),
                     QStringLiteral("select for_001, for_002 from formapgto where sit_001 = 4 and emp_001 = :emp"),
                     {Projeto.iEmp});
  cxGrid->EmptyText.clear();
}

TfrmRelatorioCaixaItem::~TfrmRelatorioCaixaItem() = default;

// A session id set before the form is shown is kept. It has to be settled before
// FiltrarPagamentos, which binds it as a parameter.
void TfrmRelatorioCaixaItem::FormShow() {
  // Opened without a session (the main menu): the current cash session.
  if (IdCaixa <= 0) IdCaixa = Projeto.iIDCaixa;
  FiltrarPagamentos();
  TfrmRelatorioModelo::FormShow();
}

// Each optional condition is added under the same test with which FiltrarPagamentos supplies its
// value; change both together, or the text and the parameters no longer match. With only sale 1520
// typed, the text gains the conditions for :venda and :id_caixa, and the other three markers
// become empty.
QString TfrmRelatorioCaixaItem::MontarSqlPagamentos() const {
  const int venda = rel::NumeroDigitado(edVenda);
  const int integracao = rel::NumeroDigitado(edIdIntegracao);
  // The session condition is the only one added without a test. It looks at the movement's own
  // id_caixa, whereas the caixa row joined in kSql is the session in which the sale was opened and
  // serves only the ordering. The markers may be listed in any sequence, since the conditions are
  // all joined by "and".
  return rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE3]"), QStringLiteral(" and c.id_caixa = :id_caixa")},
             {QStringLiteral("[WHERE2]"), rel::Condicao(lkUsuario->Chave() > 0, QStringLiteral(" and v.usu_001_1 = :usuario"))},
             {QStringLiteral("[WHERE4]"), rel::Condicao(lkPagamento->Chave() > 0, QStringLiteral(" and f.for_001 = :forma"))},
             {QStringLiteral("[WHERE1]"), rel::Condicao(venda > 0, QStringLiteral(" and c.id_venda = :venda"))},
             {QStringLiteral("[WHERE5]"),
              rel::Condicao(integracao > 0, QStringLiteral(" and v.id_ifood_novo = :integracao"))}});
}

void TfrmRelatorioCaixaItem::FiltrarPagamentos() {
  const int venda = rel::NumeroDigitado(edVenda);
  const int integracao = rel::NumeroDigitado(edIdIntegracao);
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("id_caixa"), IdCaixa},
                                            {QStringLiteral("id_empresa"), Projeto.iEmp}};
  // These tests mirror those of MontarSqlPagamentos, one value for each condition present in the
  // text.
  if (lkUsuario->Chave() > 0) valores.push_back({QStringLiteral("usuario"), lkUsuario->Chave()});
  if (lkPagamento->Chave() > 0) valores.push_back({QStringLiteral("forma"), lkPagamento->Chave()});
  if (venda > 0) valores.push_back({QStringLiteral("venda"), venda});
  // The integration number is text (at most 20 characters).
  if (integracao > 0) valores.push_back({QStringLiteral("integracao"), QString::number(integracao)});
  AbrirRelatorio(*qrRelatorio, MontarSqlPagamentos(), valores);

  double total = 0;
  rel::TotaisFormas t;
  db::Query& q = *qrRelatorio;
  // Keeps the grid from following the cursor through the whole loop; both ways out below must
  // enable it again.
  q.DisableControls();
  try {
    for (q.First(); !q.Eof(); q.Next()) {
      // A return is listed as a negative amount and counts so: out of its
      // kind's tile and out of the total, which is the sum of the rows.
      const double valor = q.FieldByName(QStringLiteral("valorpgto")).AsFloat();
      total += valor;
      // The tile is picked by the method's sfi_codigo, and 11 and 17 share one. A code with no
      // case still counts in the total, which was raised before the switch. Example: a sale of
      // 100.00 and a return of 30.00, both with code 1, leave dinheiro at 70.00 and the total at
      // 70.00.
      switch (q.FieldByName(QStringLiteral("sfi_codigo")).AsInteger()) {
        case 1: t.dinheiro += valor; break;
        case 3: t.credito += valor; break;
        case 4: t.debito += valor; break;
        case 5: t.prazo += valor; break;
        case 10: t.outras += valor; break;
        case 11:
        case 17: t.transferencias += valor; break;
        case 12: t.online += valor; break;
        case 19: t.cortesia += valor; break;
        default: break;
      }
    }
  } catch (...) {
    // Without this a failure in the loop would leave the grid detached from its data; the error
    // itself still goes on to the caller.
    q.First();
    q.EnableControls();
    throw;
  }
  // The loop ended past the last row, so the cursor returns to the top before the grid is
  // connected again.
  q.First();
  q.EnableControls();
  MostrarFormas(t, moeda);
  lbTotal->setText(QStringLiteral("Total R$ ") + moeda(total));
}

// Works on the open rows and does nothing for a column that is not sortable or when the list is
// empty.
void TfrmRelatorioCaixaItem::cxGridColumnHeaderClick(const QString& campo) {
  const QString nome = campo.toLower();
  if (!kOrdenaveis.contains(nome) || !TemLinhas()) return;
  // Only the bare name counts as ascending. Three clicks on the value column give "valorpgto",
  // then "valorpgto DESC", which no longer equals the bare name, and so "valorpgto" again.
  const bool ascendente = qrRelatorio->IndexFieldNames().compare(nome, Qt::CaseInsensitive) == 0;
  qrRelatorio->setIndexFieldNames(ascendente ? nome + QStringLiteral(" DESC") : nome);
}
