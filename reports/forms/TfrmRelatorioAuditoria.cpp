/*
 * Runs six audit reports from one table of definitions and one form class. A member class looks up
 * its definition by its own class name; the shared constructor builds only the filters, columns
 * and total labels which that definition asks for, then runs the first filter. Each filter run
 * completes the definition's query, binds the period and the chosen values, opens qrRelatorio and
 * sums the totals from the rows it got. Optional controls that a report lacks stay null, and the
 * code tests for that before using them.
 */
#include "reports/forms/TfrmRelatorioAuditoria.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/Aparencia.h"

namespace rel {

namespace {

// Only users with sit_001 = 4 can be picked, but the report queries join usuarios without that
// condition, so entries made by other users still show a name when no user is chosen.
const QString kUsuariosAtivos =
    QStringLiteral("select usu_001, usu_002 from usuarios where sit_001 = 4 order by usu_002");
// Returns the same two columns as the user list, so both can feed the same kind of lookup.
const QString kGarconsAtivos =
    QStringLiteral("select usu_001, usu_002 from usuarios where sit_001 = 4 and b_funcao_garcom order by usu_002");

// Builds the table. Each query must keep :INI, :FIM and the three [WHERE] markers, placed after a
// first condition because the text put there begins with "and". The field names in colunas and
// totais must match the query's aliases, and the filter columns must use its table aliases. A
// definition that sets no periodo gets the text form of the period.
QVector<DefinicaoAuditoria> montarDefinicoes() {
  QVector<DefinicaoAuditoria> d;
  {
    DefinicaoAuditoria a;
    a.classe = QStringLiteral("TfrmRelatorioCancelamentosVenda");
    a.caption = a.titulo = QStringLiteral("Relatório de Cancelamentos de Venda");
    // The left join keeps a cancellation in the list even when its user no longer exists; the name
    // is then empty.
    a.sql = QStringLiteral(
        "select c.id, c.id_venda, c.data, u.usu_002 as usuario, c.valor, c.imprimiu, c.justificativa\n"
        "  from cancelamentos c\n"
        "  left join usuarios u on u.usu_001 = c.id_usuario\n"
        " where c.data between :INI and :FIM [WHERE1] [WHERE2] [WHERE3]\n"
        " order by c.id");
    a.colunaUsuario = QStringLiteral("c.id_usuario");
    a.rotuloNumero = QStringLiteral("N° Venda");
    a.colunaNumero = QStringLiteral("c.id_venda");
    a.colunas = {{"id_venda", "Venda Nova", {}},      {"data", "Data / Hora", {}},
                 {"usuario", "Usuário", {}},          {"valor", "Valor Venda", "0.00"},
                 {"imprimiu", "Imprimiu", {}},        {"justificativa", "Justificativa", {}}};
    a.totais = {{"valor", "Total R$: %.2f"}};
    a.limparComX = true;
    d << a;
  }
  {
    DefinicaoAuditoria a;
    a.classe = QStringLiteral("TfrmRelatorioCancelamentosItem");
    a.caption = a.titulo = QStringLiteral("Relatório de Cancelamentos de Item");
    // The product's name in the current company: the audit rows carry no
    // company, and a product id exists once per company.
    a.sql = QStringLiteral(
        "select c.id, c.id_venda, c.item, c.data, m.mat_003 as produto, c.qtde, c.valor, u.usu_002 as usuario,\n"
        "       c.imprimiu, c.justificativa\n"
        "  from cancelamentos_item c\n"
        "  left join usuarios u on u.usu_001 = c.id_usuario\n"
        "  left join materiais m on m.mat_001 = c.id_material and m.emp_001 = :id_empresa\n"
        " where c.data between :INI and :FIM [WHERE1] [WHERE2] [WHERE3]\n"
        " order by c.id");
    a.colunaUsuario = QStringLiteral("c.id_usuario");
    a.rotuloNumero = QStringLiteral("N° Venda");
    a.colunaNumero = QStringLiteral("c.id_venda");
    a.filtroProduto = true;
    // The filter compares the product id stored in the audit row, not the joined name, so it does
    // not depend on the product being found in the current company.
    a.colunaProduto = QStringLiteral("c.id_material");
    a.colunas = {{"id_venda", "ID Venda", {}}, {"item", "Item", {}},           {"data", "Data / Hora", {}},
                 {"produto", "Produto", {}},   {"qtde", "Qtde.", "0.00"},      {"valor", "Valor", "0.00"},
                 {"usuario", "Usuário", {}},   {"imprimiu", "Imprimiu", {}},   {"justificativa", "Justificativa", {}}};
    // The spaces inside the formats keep the two totals apart, as the labels stand side by side.
    a.totais = {{"qtde", "Quantidade %.2f  "}, {"valor", " Total R$: %.2f"}};
    a.limparComX = true;
    d << a;
  }
  {
    DefinicaoAuditoria a;
    a.classe = QStringLiteral("TfrmRelatorioHistoricoTransfMesas");
    a.caption = QStringLiteral("Relatório Histórico de Transferências de Mesas");
    a.titulo = QStringLiteral("Transferência de Mesas");
    a.sql = QStringLiteral(
        "select h.id, h.mesa_anterior, h.mesa_nova, h.data, u.usu_002 as usuario, h.id_venda_nova,\n"
        "       h.id_venda_anterior\n"
        "  from historico_transf_mesas h\n"
        "  left join usuarios u on u.usu_001 = h.usuario\n"
        " where h.data between :INI and :FIM [WHERE1] [WHERE2] [WHERE3]\n"
        " order by h.id");
    a.colunaUsuario = QStringLiteral("h.usuario");
    a.rotuloNumero = QStringLiteral("Mesa");
    // The number filter looks at the destination only: typing 5 finds moves to table 5, not moves
    // away from it.
    a.colunaNumero = QStringLiteral("h.mesa_nova");
    a.colunas = {{"mesa_anterior", "Mesa Anterior", {}}, {"mesa_nova", "Mesa Nova", {}},
                 {"data", "Data / Hora", {}},            {"usuario", "Usuário", {}},
                 {"id_venda_nova", "Venda Nova", {}},    {"id_venda_anterior", "Venda Anterior", {}}};
    a.arredondado = true;
    d << a;
  }
  {
    DefinicaoAuditoria a;
    a.classe = QStringLiteral("TfrmRelatorioHistoricoTransfItem");
    a.caption = QStringLiteral("Relatório Histórico de Transferências de Itens das Mesas");
    a.titulo = QStringLiteral("Transferência de Itens");
    // usuarios is joined twice, under two aliases: u names the user recorded for the transfer and
    // g the waiter. Both are left joins, as is the product, so a missing match empties a column
    // and never drops the transfer.
    a.sql = QStringLiteral(
        "select h.id, h.mesa_anterior, h.mesa_nova, h.data, u.usu_002 as usuario, g.usu_002 as garcom,\n"
        "       m.mat_003 as produto, h.qtde, h.vlr_total, h.item, h.id_venda_nova, h.id_venda_anterior\n"
        "  from historico_transf_item h\n"
        "  left join usuarios u on u.usu_001 = h.usuario\n"
        "  left join usuarios g on g.usu_001 = h.id_garcom\n"
        "  left join materiais m on m.mat_001 = h.id_material and m.emp_001 = :id_empresa\n"
        " where h.data between :INI and :FIM [WHERE1] [WHERE2] [WHERE3]\n"
        " order by h.id");
    a.colunaUsuario = QStringLiteral("h.usuario");
    a.rotuloNumero = QStringLiteral("Mesa");
    a.colunaNumero = QStringLiteral("h.mesa_nova");
    a.filtroGarcom = true;
    a.colunaGarcom = QStringLiteral("h.id_garcom");
    a.colunas = {{"mesa_anterior", "Mesa Anterior", {}}, {"mesa_nova", "Mesa Nova", {}},
                 {"data", "Data / Hora", {}},            {"usuario", "Usuário", {}},
                 {"garcom", "Garçom", {}},               {"produto", "Produto", {}},
                 {"qtde", "Qtde.", "0.00"},              {"vlr_total", "Total", "0.00"},
                 {"item", "Item", {}},                   {"id_venda_nova", "Vda. Nova", {}},
                 {"id_venda_anterior", "Vda. Ant", {}}};
    a.totais = {{"qtde", "Quantidade: %.2f  "}, {"vlr_total", "   Valor Total R$: %.2f"}};
    a.arredondado = true;
    d << a;
  }
  {
    DefinicaoAuditoria a;
    a.classe = QStringLiteral("TfrmRelatorioDescontos");
    a.caption = QStringLiteral("Relatório de Descontos");
    a.titulo = QStringLiteral("Descontos");
    a.sql = QStringLiteral(
        "select c.id, c.id_venda, c.data, u.usu_003 as usuario, c.valor, c.motivo\n"
        "  from vendadesconto c\n"
        "  left join usuarios u on u.usu_001 = c.id_usuario\n"
        " where c.data between :INI and :FIM [WHERE1] [WHERE2] [WHERE3]\n"
        " order by c.id");
    a.colunaUsuario = QStringLiteral("c.id_usuario");
    a.rotuloNumero = QStringLiteral("Venda");
    a.colunaNumero = QStringLiteral("c.id_venda");
    a.periodo = PeriodoAuditoria::Data;
    a.colunas = {{"id_venda", "ID Venda", {}}, {"data", "Data / Hora", {}}, {"usuario", "Usuário", {}},
                 {"valor", "Valor", "0.00"},   {"motivo", "Motivo", {}}};
    a.totais = {{"valor", " Total R$: %.2f"}};
    a.arredondado = true;
    d << a;
  }
  {
    DefinicaoAuditoria a;
    a.classe = QStringLiteral("TfrmRelatorioScripts");
    a.caption = a.titulo = QStringLiteral("Scripts");
    a.sql = QStringLiteral(
        "select s.data, u.usu_002 as usuario, s.script\n"
        "  from log_script s\n"
        "  left join usuarios u on u.usu_001 = s.usuario\n"
        " where s.data between :INI and :FIM [WHERE1] [WHERE2] [WHERE3]");
    // This report sets no number column, so the form creates no number field and [WHERE2] is
    // always left empty.
    a.colunaUsuario = QStringLiteral("u.usu_001");
    a.periodo = PeriodoAuditoria::DataHora;
    // Opened on the 10th, this report starts with the period from the 9th to the 10th; the others
    // start with today alone.
    a.diasAntesInicio = 1;
    a.colunas = {{"data", "Data / Hora", {}}, {"usuario", "Usuário", {}}, {"script", "Script", {}}};
    a.arredondado = true;
    d << a;
  }
  return d;
}

}  // namespace

// The table is built on the first call and stays unchanged until the program ends. The forms rely
// on this, since they keep a reference to their definition and not a copy.
const QVector<DefinicaoAuditoria>& DefinicoesAuditoria() {
  static const QVector<DefinicaoAuditoria> d = montarDefinicoes();
  return d;
}

// The match is exact, including upper and lower case. The result refers to the entry in the static
// table itself, so it stays valid after the call. An unknown name throws, because no form can be
// built without a definition.
const DefinicaoAuditoria& DefinicaoAuditoriaDe(const QString& classe) {
  for (const DefinicaoAuditoria& d : DefinicoesAuditoria())
    if (d.classe == classe) return d;
  throw std::logic_error(("relatório de auditoria desconhecido: " + classe).toStdString());
}

// Nine digits at most keeps the value within an int, whose limit is 2147483647. " 42 " gives 42,
// while "12a", "-5" and "1234567890" give 0. A typed 0 also means no filter.
int NumeroFiltro(const QString& texto) {
  static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,9}$"));
  const QString t = texto.trimmed();
  return inteiro.match(t).hasMatch() ? t.toInt() : 0;
}

}  // namespace rel

// The definition is held by reference, so d must outlive the form; entries of the static table do.
TfrmRelatorioAuditoria::TfrmRelatorioAuditoria(QWidget* owner, const rel::DefinicaoAuditoria& d)
    : TfrmRelatorioModelo(owner, d.caption, d.titulo), definicao(d) {
  // Drops the leading "Tfrm" and puts "frm" in its place: TfrmRelatorioScripts becomes
  // frmRelatorioScripts.
  setObjectName(QStringLiteral("frm") + d.classe.mid(4));
  resize(1200, 680);
  FecharComEsc = !d.limparComX;

  // Counts the grid columns really used, so a filter that is left out leaves no gap. The scripts
  // report takes 0 and 1 for the dates, 2 for the user and 3 for the button; the sale
  // cancellations put the "X" in 3, the number in 4 and the button in 5.
  int coluna = 0;
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), coluna++);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), coluna++);
  lkUsuario = new rel::TLookupLista(PnlDados);
  lkUsuario->setObjectName(QStringLiteral("lkUsuario"));
  AdicionarFiltro(lkUsuario, QStringLiteral("Usuário"), coluna++);
  if (d.limparComX) {
    // Here only the "X" clears the user: Delete in the list does nothing.
    lkUsuario->installEventFilter(this);
    btLimparUsuario = new QPushButton(QStringLiteral("X"), PnlDados);
    btLimparUsuario->setFixedWidth(28);
    grFiltros->addWidget(btLimparUsuario, 0, coluna++, Qt::AlignBottom);
    connect(btLimparUsuario, &QPushButton::clicked, this, [this] { btLimparUsuarioClick(); });
  }
  if (d.filtroGarcom) {
    lkGarcom = new rel::TLookupLista(PnlDados);
    lkGarcom->setObjectName(QStringLiteral("lkGarcom"));
    AdicionarFiltro(lkGarcom, QStringLiteral("Garçom"), coluna++);
  }
  if (!d.colunaNumero.isEmpty()) {
    edNumero = new QLineEdit(PnlDados);
    edNumero->setObjectName(QStringLiteral("edNumero"));
    AdicionarFiltro(edNumero, d.rotuloNumero, coluna++);
  }
  if (d.filtroProduto) {
    edProduto = new QLineEdit(PnlDados);
    edProduto->setObjectName(QStringLiteral("edProduto"));
    // The event filter is how the form learns that the field lost focus, which is when the product
    // is located.
    edProduto->installEventFilter(this);
    AdicionarFiltro(edProduto, QStringLiteral("Produto"), coluna++);
  }
  grFiltros->addWidget(btFiltrar, 0, coluna++, Qt::AlignBottom);
  // coluna now points just past the button; the empty column there takes the spare width and keeps
  // the filters to the left.
  grFiltros->setColumnStretch(coluna, 1);

  dbui::DBGridModel* m = cxGrid->gridModel();
  for (const rel::ColunaAuditoria& c : d.colunas) {
    auto& col = m->addColumn(c.campo, c.titulo);
    if (!c.formato.isEmpty()) col.DisplayFormat = c.formato;
  }
  m->columnsChanged();
  lyTotais->addStretch(1);
  // One label per total, in the same order, because btFiltrarClick pairs labels, formats and sums
  // by index.
  for (int i = 0; i < d.totais.size(); ++i) {
    lbTotais << AdicionarTotal(QStringLiteral("lbTotal%1").arg(i + 1));
  }
  adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });

  // The lists, dates and total labels have to be ready before the first filter run below, which
  // reads and writes them.
  lkUsuario->Abrir(frmmenu().Conexao(), rel::kUsuariosAtivos);
  if (lkGarcom) lkGarcom->Abrir(frmmenu().Conexao(), rel::kGarconsAtivos);
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje.addDays(-d.diasAntesInicio));
  dtFim->setDate(hoje);
  // A virtual call made inside a constructor reaches this class's version, so an override in a
  // member class would not run here.
  btFiltrarClick();
  cxGrid->EmptyText.clear();
  if (d.arredondado)
    for (QWidget* p : {PnlPrincipal, pnTopo, pnBotoes, PnlDados}) ArredondarCantos(p, 12);
}

TfrmRelatorioAuditoria::~TfrmRelatorioAuditoria() = default;

void TfrmRelatorioAuditoria::FormShow() {
  // The panels keep the corners they were given on creation (the two
  // cancellation reports keep square ones).
}

// Returning true swallows the Delete key before the list sees it. That applies only to reports
// with the "X", since the filter is not installed on lkUsuario in the others.
bool TfrmRelatorioAuditoria::eventFilter(QObject* o, QEvent* e) {
  if (o == lkUsuario && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete)
    return true;
  // The loss of focus is noted but not swallowed: the event goes on, so the field still handles it
  // itself.
  if (o == edProduto && e->type() == QEvent::FocusOut) edProdutoExit();
  return TfrmRelatorioModelo::eventFilter(o, e);
}

void TfrmRelatorioAuditoria::btLimparUsuarioClick() { lkUsuario->Limpar(); }

void TfrmRelatorioAuditoria::edProdutoExit() { idProduto = rel::LocalizarProduto(edProduto->text()); }

// Reads the filters, completes the query, binds the values and refreshes the totals. A value of 0
// or less means that filter is off.
void TfrmRelatorioAuditoria::btFiltrarClick() {
  const rel::DefinicaoAuditoria& d = definicao;
  const int usuario = lkUsuario->Chave();
  const int numero = edNumero ? rel::NumeroFiltro(edNumero->text()) : 0;
  // Located again here because a filter can run without the field having lost focus, which would
  // leave idProduto behind the typed text.
  if (edProduto) edProdutoExit();
  // [WHERE3] serves either the product or the waiter. The product field would win if a form had
  // both, but no definition asks for both.
  const int terceiro = edProduto ? idProduto : (lkGarcom ? lkGarcom->Chave() : 0);
  const QString colunaTerceiro = edProduto ? d.colunaProduto : d.colunaGarcom;

  // Column names come from the definition, while chosen values enter only as parameters. With user
  // 7, sale 120 and no product, the sale cancellations get "and c.id_usuario = :id_usuario", "and
  // c.id_venda = :numero" and nothing for the third marker.
  const QString sql = rel::PreencherMarcadores(
      d.sql, {{QStringLiteral("[WHERE1]"), rel::Condicao(usuario > 0, " and " + d.colunaUsuario + " = :id_usuario")},
              {QStringLiteral("[WHERE2]"), rel::Condicao(numero > 0, " and " + d.colunaNumero + " = :numero")},
              {QStringLiteral("[WHERE3]"), rel::Condicao(terceiro > 0, " and " + colunaTerceiro + " = :terceiro")}});
  QVariant ini, fim;
  // "between" includes both ends, so the two forms that carry a time must run to the last instant
  // of the end day, or that day's entries would be cut off.
  switch (d.periodo) {
    case rel::PeriodoAuditoria::Texto: {
      const auto p = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
      ini = p.inicio;
      fim = p.fim;
      break;
    }
    case rel::PeriodoAuditoria::Data:
      ini = dtInicio->date();
      fim = dtFim->date();
      break;
    case rel::PeriodoAuditoria::DataHora: {
      const auto p = rel::LimitesPeriodo(rel::Periodo::DataHora, dtInicio->date(), dtFim->date());
      ini = p.inicio;
      fim = p.fim;
      break;
    }
  }
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), ini}, {QStringLiteral("FIM"), fim}};
  // Bound only where the query names it, which the two reports with a product column do. The tests
  // below repeat those used for the markers: a condition and its parameter must come and go
  // together.
  if (d.sql.contains(QLatin1String(":id_empresa"))) valores.push_back({QStringLiteral("id_empresa"), Projeto.iEmp});
  if (usuario > 0) valores.push_back({QStringLiteral("id_usuario"), usuario});
  if (numero > 0) valores.push_back({QStringLiteral("numero"), numero});
  if (terceiro > 0) valores.push_back({QStringLiteral("terceiro"), terceiro});
  AbrirRelatorio(*qrRelatorio, sql, valores);

  QStringList campos;
  for (const rel::TotalAuditoria& t : d.totais) campos << t.campo;
  // The totals are summed from the rows just opened, so they follow the same filters as the grid.
  const QVector<double> somas = rel::SomarCampos(*qrRelatorio, campos);
  for (int i = 0; i < d.totais.size(); ++i) lbTotais[i]->setText(txt::Format(d.totais[i].formato, {somas[i]}));
}

// Turns the class name into the lookup text, so the name must equal the classe field of a
// definition exactly; otherwise creating the form throws. A new report needs a table entry, a
// class declaration in the header and a line below.
#define KV_MEMBRO_AUDITORIA(classe)                                                 \
  classe::classe(QWidget* owner)                                                    \
      : TfrmRelatorioAuditoria(owner, rel::DefinicaoAuditoriaDe(QStringLiteral(#classe))) {}

KV_MEMBRO_AUDITORIA(TfrmRelatorioCancelamentosVenda)
KV_MEMBRO_AUDITORIA(TfrmRelatorioCancelamentosItem)
KV_MEMBRO_AUDITORIA(TfrmRelatorioHistoricoTransfMesas)
KV_MEMBRO_AUDITORIA(TfrmRelatorioHistoricoTransfItem)
KV_MEMBRO_AUDITORIA(TfrmRelatorioDescontos)
KV_MEMBRO_AUDITORIA(TfrmRelatorioScripts)
