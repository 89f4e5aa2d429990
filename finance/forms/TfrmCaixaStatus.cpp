/*
 * Shows a company's cash sessions in a list, with the current session's figures beside it, and
 * prints or previews reports about that session. Control hangs on the current row of qrCaixa:
 * moving it runs qrCaixaAfterScroll, which reloads the sale counts and rewrites the labels. The
 * list reports pass through abrirRelatorio, which takes a query kind and a column definition,
 * fills qrRelatorio and previews it. The closing reports read the session row together with
 * qrCaixaTotais, which has to be opened for that session first. The tables FIGURAS, GRUPOS and
 * QUANTIDADES drive both the screen and the session sheet, so a change in them shows in both.
 */
#include "finance/forms/TfrmCaixaStatus.h"

#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "finance/RelatorioFechamentoCaixa.h"
#include "finance/TextosCaixa.h"
#include "platform/app/AppPaths.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "reports/Saida.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

using rel::Formato;

// The figures of a session: on the screen (caption, value) and on the sheet
// (in blocks by group), from the session row's columns.
struct FiguraCaixa {
  // Has to match an entry of GRUPOS letter for letter, because the boxes and the sheet pick their
  // figures by comparing this text. The rows of QUANTIDADES are not matched that way; their box is
  // titled directly.
  const char* grupo;
  // Also the key by which Figura finds a value, so a label has to be unique across both tables.
  const char* rotulo;
  // A column of qrCaixa for FIGURAS and of qrQuantidades for QUANTIDADES. A name the query does
  // not return gives an empty value, not an error.
  const char* campo;
  Formato formato;
};
// The position here is the index into valores_, and the order inside a group is the order of its
// rows on the screen and on the sheet. "SUPRIMENTO (+)", for example, is index 18 and the first
// row of the "Movimentos" box.
const FiguraCaixa FIGURAS[] = {
    {"Caixa", "ID CAIXA", "id_caixa", Formato::Inteiro},
    {"Caixa", "STATUS", "desc_status", Formato::Texto},
    {"Caixa", "DATA DE ABERTURA", "data_abertura", Formato::Data},
    {"Caixa", "HORA DE ABERTURA", "hora_abertura", Formato::Hora},
    {"Caixa", "DATA DE FECHAMENTO", "data_fechamento", Formato::Data},
    {"Caixa", "HORA DE FECHAMENTO", "hora_fechamento", Formato::Hora},
    {"Caixa", "USUÁRIO", "nome_usuario", Formato::Texto},
    {"Caixa", "USUÁRIO FECH.", "nome_usuario_fechamento", Formato::Texto},
    {"Caixa", "TERMINAL", "terminal", Formato::Texto},
    {"Caixa", "CAIXA INICIAL", "valor_inicial", Formato::Moeda},
    {"Vendas", "VENDAS MESA", "total_mesa", Formato::Moeda},
    {"Vendas", "VENDAS DELIVERY", "total_delivery", Formato::Moeda},
    {"Vendas", "VENDAS BALCAO", "total_balcao", Formato::Moeda},
    {"Vendas", "VENDAS COMANDA", "total_comanda", Formato::Moeda},
    {"Vendas", "VENDAS PDV", "total_pdv", Formato::Moeda},
    {"Vendas", "TX. SERVIÇO / ENTREGA", "acrescimo_venda", Formato::Moeda},
    {"Vendas", "DESCONTOS", "total_desconto_venda", Formato::Moeda},
    {"Vendas", "COUVERT", "valor_couvert", Formato::Moeda},
    {"Movimentos", "SUPRIMENTO (+)", "total_suprimento", Formato::Moeda},
    {"Movimentos", "RETIRADA (-)", "total_retirada", Formato::Moeda},
    {"Movimentos", "OUTROS CRÉDITOS (+)", "total_outros_creditos", Formato::Moeda},
    {"Movimentos", "OUTROS DÉBITOS (-)", "total_outros_debitos", Formato::Moeda},
    {"Movimentos", "ESTORNO DE VENDAS (-)", "total_estorno", Formato::Moeda},
    {"Formas de Pagamento", "DINHEIRO", "total_pagamento_dinheiro", Formato::Moeda},
    {"Formas de Pagamento", "CHEQUE", "total_pagamento_cheque", Formato::Moeda},
    {"Formas de Pagamento", "CARTAO CRÉDITO", "total_pagamento_credito", Formato::Moeda},
    {"Formas de Pagamento", "CARTAO DÉBITO", "total_pagamento_debito", Formato::Moeda},
    {"Formas de Pagamento", "OUTRA FORMA", "total_pagamento_outra", Formato::Moeda},
    {"Formas de Pagamento", "FIADO / CREDIÁRIO", "total_pagamento_fiado", Formato::Moeda},
    {"Saldos", "SALDO ATUAL", "saldo", Formato::Moeda},
    {"Saldos", "SALDO INFORMADO", "total_informado", Formato::Moeda},
    {"Saldos", "DIFERENÇA", "diferenca", Formato::Moeda},
};
// The order places the boxes, two per row. Each group used in FIGURAS must be listed here: a
// figure whose group is absent gets no label, and atualizarFiguras writes to every entry of
// valores_ without a null check.
const char* const GRUPOS[] = {"Caixa", "Vendas", "Movimentos", "Formas de Pagamento", "Saldos"};

// "Quantidade de Vendas": the counts of the session's sales per type.
const FiguraCaixa QUANTIDADES[] = {
    {"Quantidade de Vendas", "MESA", "qtde_mesa", Formato::Inteiro},
    {"Quantidade de Vendas", "DELIVERY", "qtde_delivery", Formato::Inteiro},
    {"Quantidade de Vendas", "BALCAO", "qtde_balcao", Formato::Inteiro},
    {"Quantidade de Vendas", "COMANDA", "qtde_comanda", Formato::Inteiro},
    {"Quantidade de Vendas", "PDV", "qtde_pdv", Formato::Inteiro},
};

// The literals hold accented letters as UTF-8, so they are decoded explicitly.
QString u(const char* texto) { return QString::fromUtf8(texto); }

// Reads a column of the current row and yields an invalid QVariant when the set is closed or empty
// or lacks the column. Callers lean on this: toInt() then gives 0 and toString() an empty text, so
// no caller has to test first.
QVariant valorCampo(db::DataSet& ds, const char* campo) {
  if (!ds.Active() || ds.IsEmpty()) return QVariant();
  db::Field* f = ds.FindField(u(campo));
  return f ? f->Value() : QVariant();
}

// Money on the screen shows as currency.
QString textoTela(const QVariant& valor, Formato formato) {
  // The "R$ " is put in front of any money figure, even one without a value, and only for the
  // labels; the sheet and the list reports pass the plain value and its format.
  const QString t = rel::FormatarValor(valor, formato);
  return formato == Formato::Moeda ? QStringLiteral("R$ ") + t : t;
}

// Shortens the column lists below. The last two arguments can be left out, which gives a text
// column that is not summed.
rel::Coluna coluna(const char* titulo, const char* campo, double largura, Formato formato = Formato::Texto,
                   bool somar = false) {
  return rel::Coluna{u(titulo), u(campo), largura, formato, somar};
}

}  // namespace

// A report of the table: its title, its columns and its groups.
struct TfrmCaixaStatus::Definicao {
  QString titulo;
  QVector<rel::Coluna> colunas;
  // Name of the query column that groups the rows, such as "categoria"; empty for a plain list. It
  // need not be among colunas, but the query has to return it.
  QString grupo;
  // The caption that goes with the group, empty when grupo is empty.
  QString tituloGrupo;
};

namespace {

// The withdrawals and the supplies share one layout; the title tells them apart.
QVector<rel::Coluna> colunasMovimentos() {
  return {coluna("Data", "data", 2, Formato::DataHora), coluna("Tipo", "tipo", 2), coluna("Observação", "observacao", 5),
          coluna("Valor", "valor", 1.5, Formato::Moeda, true)};
}

}  // namespace

// Checks access, builds the controls, sets the dates and only then loads data. With pFiltraCaixa
// false the list stays closed until a date changes or the caller runs CarregarCaixa or
// AbrirCaixaSql. pRelatorioCaixa only chooses the starting range.
TfrmCaixaStatus::TfrmCaixaStatus(QWidget* sender, bool pFiltraCaixa, bool pRelatorioCaixa) : TfrmModelo(sender) {
  bool acesso = UsuarioAdministrador(Projeto.iUsuario, Projeto.sUsuario);
  // An administrator skips the query; for others the flag in the user's row decides.
  if (!acesso) {
    db::Query q(&frmmenu().Conexao());
    q.SQL.setText(QStringLiteral("select b_acesso_caixa from usuarios where usu_001 = :usuario"));
    q.ParamByName(QStringLiteral("usuario")).setAsInteger(Projeto.iUsuario);
    q.Open();
    // A user without a row in the table is refused, since the empty result is tested before the
    // field is read.
    acesso = !q.IsEmpty() && q.Fields(0).AsBoolean();
  }
  // Comes before any control or query of the form is created.
  VerificaPermissaoAcesso(acesso);

  setCaption(QStringLiteral("Caixa - Status"));
  setTitulo(QStringLiteral("RESUMO DE CAIXA"));
  auto& conexao = frmmenu().Conexao();
  // Four separate data sets on the same connection, so opening the counts, the totals or a report
  // leaves the session list and its current row where they are.
  qrCaixa = std::make_shared<db::Query>(&conexao);
  qrCaixaTotais = std::make_shared<db::Query>(&conexao);
  qrQuantidades = std::make_shared<db::Query>(&conexao);
  qrRelatorio = std::make_shared<db::Query>(&conexao);
  // The handler writes to the labels in valores_ and quantidades_, so qrCaixa must not be opened
  // before the boxes below are built.
  qrCaixa->AfterScroll = [this](db::DataSet&) { qrCaixaAfterScroll(); };
  dsCaixa = new dbui::DataSource(qrCaixa, this);

  // ----- dates and list
  auto* geral = new QHBoxLayout(PnlDados);
  auto* esquerda = new QVBoxLayout;
  auto* datas = new QHBoxLayout;
  dtInicial = new QDateEdit(PnlDados);
  dtInicial->setObjectName(QStringLiteral("dtInicial"));
  dtFinal = new QDateEdit(PnlDados);
  dtFinal->setObjectName(QStringLiteral("dtFinal"));
  for (QDateEdit* d : {dtInicial, dtFinal}) {
    // Qt reads MM as the month and mm as minutes, while the grid formats further down write the
    // month as mm. The two notations are not interchangeable.
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    datas->addWidget(d);
  }
  esquerda->addLayout(datas);
  grdCaixa = new dbui::DBGrid(PnlDados);
  grdCaixa->setObjectName(QStringLiteral("grdCaixa"));
  grdCaixa->setDataSource(dsCaixa);
  grdCaixa->gridModel()->addColumn(QStringLiteral("data_abertura"), QStringLiteral("Abertura")).DisplayFormat =
      QStringLiteral("dd/mm/yyyy");
  grdCaixa->gridModel()->addColumn(QStringLiteral("data_fechamento"), QStringLiteral("Fechamento")).DisplayFormat =
      QStringLiteral("dd/mm/yyyy");
  // Called once, after both columns and their formats are set, so the grid is notified of the
  // finished layout.
  grdCaixa->gridModel()->columnsChanged();
  esquerda->addWidget(grdCaixa, 1);
  geral->addLayout(esquerda, 1);

  // ----- figures by group, the counts, the observation
  auto* figuras = new QGridLayout;
  // Sized before the loop because the labels are stored by table index, not appended in the order
  // in which the boxes are filled.
  valores_.resize(static_cast<int>(std::size(FIGURAS)));
  // Counts the boxes already placed. Inside the constructor this name hides the helper function
  // coluna, which therefore cannot be called here.
  int coluna = 0;
  for (const char* grupo : GRUPOS) {
    auto* caixa = new QGroupBox(u(grupo), PnlDados);
    auto* g = new QGridLayout(caixa);
    int linha = 0;
    for (int i = 0; i < valores_.size(); ++i) {
      // Each box walks the whole table and keeps its own figures; linha counts only those kept, so
      // the rows of a box have no gaps.
      if (qstrcmp(FIGURAS[i].grupo, grupo) != 0) continue;
      g->addWidget(new QLabel(u(FIGURAS[i].rotulo), caixa), linha, 0);
      auto* v = new QLabel(caixa);
      v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      v->setStyleSheet(QStringLiteral("font-weight: bold;"));
      g->addWidget(v, linha++, 1);
      valores_[i] = v;
    }
    // Two boxes per row: "Movimentos" is the third, so coluna is 2 and it lands on row 1, column
    // 0.
    figuras->addWidget(caixa, coluna / 2, coluna % 2);
    ++coluna;
  }
  auto* caixaQtde = new QGroupBox(QStringLiteral("Quantidade de Vendas"), PnlDados);
  auto* gq = new QGridLayout(caixaQtde);
  int linhaQ = 0;
  for (const FiguraCaixa& f : QUANTIDADES) {
    gq->addWidget(new QLabel(u(f.rotulo), caixaQtde), linhaQ, 0);
    auto* v = new QLabel(caixaQtde);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gq->addWidget(v, linhaQ++, 1);
    // Appended in table order, which makes the index of a label equal to that of its entry in
    // QUANTIDADES.
    quantidades_.push_back(v);
  }
  // After the five groups coluna is 5, which gives row 2, column 1, the free cell beside "Saldos".
  // A sixth group would move this box to row 3, column 0.
  figuras->addWidget(caixaQtde, coluna / 2, coluna % 2);
  mmObservacao = new QPlainTextEdit(PnlDados);
  mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
  mmObservacao->setReadOnly(true);
  mmObservacao->setMaximumHeight(60);
  auto* centro = new QVBoxLayout;
  centro->addLayout(figuras);
  centro->addWidget(mmObservacao);
  geral->addLayout(centro, 2);

  // ----- report buttons
  auto* relatorios = new QVBoxLayout;
  // Creates a button, stores it in the member passed by reference and stacks it in the right-hand
  // column. The order of the calls is the order on the screen.
  auto add = [&](QToolButton*& b, const QString& caption, std::function<void()> h) {
    b = botao(caption, std::move(h));
    relatorios->addWidget(b);
  };
  add(btRetiradas, QStringLiteral("Retiradas / Sangrias"), [this] { btRetiradasClick(); });
  add(btSangria, QStringLiteral(" Sangria (-)"), [this] { btSangriaClick(); });
  add(btSuprimentos, QStringLiteral("Suprimentos (+)"), [this] { btSuprimentosClick(); });
  // No click handler, because this button opens a menu that is attached below; the same goes for
  // "Detalhamento de vendas" and "Imprimir".
  add(btDescontoVendas, QStringLiteral("Desconto de Vendas"), nullptr);
  add(btDescontoItens, QStringLiteral("Desconto nos Itens"), [this] { btDescontoItensClick(); });
  add(btCancelamentos, QStringLiteral("Cancelamentos de Produtos"), [this] { btCancelamentosClick(); });
  add(btProdutosVendidos, QStringLiteral("Produtos Vendidos"), [this] { btProdutosVendidosClick(); });
  add(btLucroVenda, QStringLiteral("Lucro de Venda"), [this] { btLucroVendaClick(); });
  add(btProdutosDevolvidos, QStringLiteral("Produtos Devolvidos"), [this] { btProdutosDevolvidosClick(); });
  add(btTotalizador, QStringLiteral("Totalizador p/Forma de Pagamento"), [this] { btTotalizadorClick(); });
  add(btResumoTaxas, QStringLiteral("Resumo de delivery e taxa de serviço"), [this] { btResumoTaxasClick(); });
  add(btDetalhamentoEntregas, QStringLiteral("Detalhamento entregas Delivery e taxa de serviço"),
      [this] { btDetalhamentoEntregasClick(); });
  add(btTaxaCouvert, QStringLiteral("Taxa de Couvert"), [this] { btTaxaCouvertClick(); });
  add(btDetalhamentoVendas, QStringLiteral("Detalhamento de vendas"), nullptr);
  add(btCFE, QStringLiteral("CFE (Cupom Fiscal)"), [this] { btCFEClick(); });
  add(btVendasFiado, QStringLiteral("Vendas Fiado"), [this] { btVendasFiadoClick(); });
  add(btImprimir, QStringLiteral("Imprimir"), nullptr);
  relatorios->addStretch();
  auto menu = [this](QToolButton* b, std::initializer_list<std::pair<QString, std::function<void()>>> itens) {
    auto* m = new QMenu(b);
    // The handler is copied into the action's lambda, since the list it comes from is gone once
    // this call ends, long before the user picks an entry.
    for (const auto& [texto, h] : itens) m->addAction(texto, this, [h = h] { executar(h); });
    b->setMenu(m);
    // The menu opens on the press itself, so the button needs no action of its own.
    b->setPopupMode(QToolButton::InstantPopup);
  };
  menu(btDescontoVendas, {{QStringLiteral("Imprime nome do Cliente"), [this] { ImprimeNomeCliente1Click(); }},
                          {QStringLiteral("Não Imprime nome do Cliente"), [this] { NaoImprimeNomeCliente1Click(); }}});
  menu(btDetalhamentoVendas, {{QStringLiteral("Delivery"), [this] { Delivery1Click(); }},
                              {QStringLiteral("Delivery (retirada balcão)"), [this] { DeliveryRetirada1Click(); }}});
  menu(btImprimir, {{QStringLiteral("Detalhado"), [this] { Detalhado1Click(); }},
                    {QStringLiteral("Resumido"), [this] { Resumido1Click(); }}});
  geral->addLayout(relatorios);
  resize(1100, 640);

  // ----- range, list, printer
  const QDate hoje = app::agora().date();
  // Either the whole current month, where daysInMonth supplies the last day (29 in February 2024),
  // or yesterday and today. On 1 March 2024 the short range runs from 29 February to 1 March.
  if (pRelatorioCaixa) {
    dtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtFinal->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
  } else {
    dtInicial->setDate(hoje.addDays(-1));
    dtFinal->setDate(hoje);
  }
  // Placed after the labels and the dates, as it reads the dates and its result is written to the
  // labels.
  if (pFiltraCaixa) FiltraCaixaData();
  sCamImpCaixa = frmmenu().LerString(QStringLiteral("CAMIMPCAIXA"), QString());
  // Connected last, so that the setDate calls above do not start a query and a form opened with
  // pFiltraCaixa false really stays unfiltered. From here on, each change of either date reloads
  // the list.
  connect(dtInicial, &QDateEdit::dateChanged, this, [this] { executar([this] { FiltraCaixaData(); }); });
  connect(dtFinal, &QDateEdit::dateChanged, this, [this] { executar([this] { FiltraCaixaData(); }); });
}

TfrmCaixaStatus::~TfrmCaixaStatus() = default;

QToolButton* TfrmCaixaStatus::botao(const QString& caption, std::function<void()> handler) {
  auto* b = new QToolButton(PnlDados);
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // An empty function, which is what nullptr becomes, leaves the click unconnected. The others run
  // through executar, as the menu entries do.
  if (handler) connect(b, &QToolButton::clicked, this, [h = std::move(handler)] { executar(h); });
  return b;
}

// ------------------------------------------------------------------ list and figures

void TfrmCaixaStatus::FiltraCaixaData() {
  // Rebuilds the list for the chosen dates and the current company. The query is closed first
  // because its text and parameters are replaced.
  qrCaixa->Close();
  qrCaixa->SQL.setText(SqlCaixa());
  qrCaixa->ParamByName(QStringLiteral("data1")).setAsDateTime(QDateTime(dtInicial->date(), QTime(0, 0)));
  // The last day counts in full: with 10/03 in both fields the bounds are 10/03 00:00:00.000 and
  // 10/03 23:59:59.999.
  qrCaixa->ParamByName(QStringLiteral("data2")).setAsDateTime(QDateTime(dtFinal->date(), QTime(23, 59, 59, 999)));
  qrCaixa->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrCaixa->Open();
  // Without rows there is nothing to scroll to, so the handler is called directly; otherwise the
  // counts and figures of the previous session would stay on the screen. With rows, the cursor
  // goes to the last one in the query's order.
  if (qrCaixa->IsEmpty())
    qrCaixaAfterScroll();
  else
    qrCaixa->Last();
}

// Replaces the list, and so the grid's content, with one session of the current company. An id
// that is not found leaves the set empty, which the caller has to test. The date fields are
// neither used nor changed.
void TfrmCaixaStatus::CarregarCaixa(int idCaixa) {
  qrCaixa->Close();
  qrCaixa->SQL.setText(SqlCaixa3());
  qrCaixa->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrCaixa->ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  qrCaixa->Open();
  qrCaixa->First();
}

// Gives the text of a session query by its name, compared whole and without regard to case, so
// "qrcaixa2" works and is not mistaken for "qrCaixa". An unknown name throws instead of returning
// an empty text.
QString TfrmCaixaStatus::TextoConsulta(const QString& nome) const {
  if (nome.compare(QStringLiteral("qrCaixa2"), Qt::CaseInsensitive) == 0) return SqlCaixa2();
  if (nome.compare(QStringLiteral("qrCaixa3"), Qt::CaseInsensitive) == 0) return SqlCaixa3();
  if (nome.compare(QStringLiteral("qrCaixa"), Qt::CaseInsensitive) == 0) return SqlCaixa();
  throw std::invalid_argument(("TfrmCaixaStatus: consulta desconhecida " + nome).toStdString());
}

// Opens the list with the caller's own query; the map's keys are the parameter names. The result
// should carry id_caixa and id_empresa, which the counts and reports are looked up by. Figure
// columns it lacks are treated as having no value.
void TfrmCaixaStatus::AbrirCaixaSql(const QString& sql, const QVariantMap& valores) {
  qrCaixa->Close();
  qrCaixa->SQL.setText(sql);
  for (auto it = valores.cbegin(); it != valores.cend(); ++it) qrCaixa->ParamByName(it.key()).setValue(it.value());
  qrCaixa->Open();
  qrCaixa->First();
}

// 0 when no session is current, so a caller that needs a real session has to test qrCaixa itself.
int TfrmCaixaStatus::IdCaixaAtual() const { return valorCampo(*qrCaixa, "id_caixa").toInt(); }

// Brings the screen in line with the current row. The counts are closed first, so with no session
// they stay closed and their labels turn blank.
void TfrmCaixaStatus::qrCaixaAfterScroll() {
  qrQuantidades->Close();
  if (qrCaixa->Active() && !qrCaixa->IsEmpty()) {
    qrQuantidades->SQL.setText(SqlQuantidadesVendasCaixa());
    qrQuantidades->ParamByName(QStringLiteral("id_caixa")).setAsInteger(IdCaixaAtual());
    // The company is taken from the session's row, not from Projeto, so the counts belong to the
    // row shown even if the list was opened with another query.
    qrQuantidades->ParamByName(QStringLiteral("id_empresa")).setAsInteger(valorCampo(*qrCaixa, "id_empresa").toInt());
    qrQuantidades->Open();
  }
  atualizarFiguras();
}

// Writes the labels by walking the tables in the order in which the constructor filled the two
// vectors; index and table entry have to stay in step.
void TfrmCaixaStatus::atualizarFiguras() {
  int i = 0;
  for (const FiguraCaixa& f : FIGURAS) valores_[i++]->setText(textoTela(valorCampo(*qrCaixa, f.campo), f.formato));
  i = 0;
  for (const FiguraCaixa& f : QUANTIDADES) {
    const QVariant v = valorCampo(*qrQuantidades, f.campo);
    // A count without a value is shown blank, so it cannot be read as zero sales.
    quantidades_[i++]->setText(v.isValid() ? rel::FormatarValor(v, f.formato) : QString());
  }
  mmObservacao->setPlainText(valorCampo(*qrCaixa, "observacao").toString());
}

// Returns a figure as the screen shows it, so money comes with its "R$ " prefix. FIGURAS is
// searched before QUANTIDADES. An unknown label gives an empty text, the same as a figure that is
// blank.
QString TfrmCaixaStatus::Figura(const QString& rotulo) const {
  int i = 0;
  for (const FiguraCaixa& f : FIGURAS) {
    if (u(f.rotulo) == rotulo) return valores_[i]->text();
    ++i;
  }
  i = 0;
  for (const FiguraCaixa& f : QUANTIDADES) {
    if (u(f.rotulo) == rotulo) return quantidades_[i]->text();
    ++i;
  }
  return QString();
}

// Loads the stored totals of the current session. Nothing does this on scrolling, so it has to run
// again before each use of qrCaixaTotais; DadosRelatorio and dadosFechamento both do so.
void TfrmCaixaStatus::AbrirCaixaTotais() {
  qrCaixaTotais->Close();
  qrCaixaTotais->SQL.setText(SqlCaixaTotais());
  qrCaixaTotais->ParamByName(QStringLiteral("ID")).setAsInteger(IdCaixaAtual());
  qrCaixaTotais->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  qrCaixaTotais->Open();
}

// ------------------------------------------------------------------ reports

QStringList TfrmCaixaStatus::cabecalhoRelatorio() const {
  // The company on one line, the session on the next. The session number is filled in first; the
  // other three texts go in with a single arg call, so a percent sign in the user's name is not
  // taken for a placeholder.
  return {Projeto.sEmp,
          QStringLiteral("Caixa: %1   Abertura: %2 %3   Usuário: %4")
              .arg(IdCaixaAtual())
              .arg(rel::FormatarValor(valorCampo(*qrCaixa, "data_abertura"), Formato::Data),
                   rel::FormatarValor(valorCampo(*qrCaixa, "hora_abertura"), Formato::Hora),
                   valorCampo(*qrCaixa, "nome_usuario").toString())};
}

// Common path of the list reports: check the session, open the query, check for rows, build the
// list, preview it. A list that was never opened ends it silently, while an empty list or an empty
// result is reported to the user.
void TfrmCaixaStatus::abrirRelatorio(RelatorioCaixa consulta, const Definicao& d, bool opcao) {
  if (!qrCaixa->Active()) return;
  if (qrCaixa->IsEmpty()) {
    ui::Informacao(QStringLiteral("Não existe caixa selecionado para consultar!"));
    return;
  }
  // The company and the session both come from the current row. opcao is passed on to the query;
  // of the reports here, only detalhamentoVendas sets it.
  AbrirRelatorioCaixa(*qrRelatorio, consulta, valorCampo(*qrCaixa, "id_empresa").toInt(), IdCaixaAtual(), opcao);
  if (qrRelatorio->IsEmpty()) {
    ui::Informacao(QStringLiteral("Não existem dados para exibir neste relatório!"));
    return;
  }
  const rel::Relatorio r = rel::RelatorioLista(d.titulo, cabecalhoRelatorio(), d.colunas, *qrRelatorio, d.grupo, d.tituloGrupo);
  // sCamImpCaixa is the CAMIMPCAIXA setting read once in the constructor, so a later change of the
  // setting takes effect when the form is opened again.
  rel::Visualizar(r, sCamImpCaixa, this);
}

void TfrmCaixaStatus::btRetiradasClick() {
  // The two empty braces are the group column and its caption: this report is a plain list.
  abrirRelatorio(RelatorioCaixa::Retiradas, {QStringLiteral("RELATÓRIO DE RETIRADAS"), colunasMovimentos(), {}, {}});
}

// Two buttons lead to the same report, so a change to the withdrawals applies to both.
void TfrmCaixaStatus::btSangriaClick() { btRetiradasClick(); }

void TfrmCaixaStatus::btSuprimentosClick() {
  abrirRelatorio(RelatorioCaixa::Suprimentos, {QStringLiteral("RELATÓRIO DE SUPRIMENTOS"), colunasMovimentos(), {}, {}});
}

namespace {

// The sale discounts, with or without the customer's name.
QVector<rel::Coluna> colunasDescontoVendas(bool comNome) {
  QVector<rel::Coluna> c = {coluna("Venda", "ven_001", 1, Formato::Inteiro), coluna("Mesa/Tipo", "descricao", 1.6),
                            coluna("Valor", "valor", 1.2, Formato::Moeda, true),
                            coluna("Desconto", "desconto", 1.2, Formato::Moeda, true),
                            coluna("Valor + Desconto", "valor_bruto", 1.4, Formato::Moeda, true),
                            coluna("Pessoas", "nro_pessoas", 0.9, Formato::Inteiro),
                            coluna("Couvert", "nro_couvert", 0.9, Formato::Inteiro),
                            coluna("Cliente", "cli_001", 0.9, Formato::Inteiro)};
  // Added at the end, so the other columns keep their order in both variants. Both run the same
  // query; only the layout differs.
  if (comNome) c << coluna("Nome do Cliente", "nome_cliente", 2.4);
  return c;
}

}  // namespace

void TfrmCaixaStatus::ImprimeNomeCliente1Click() {
  abrirRelatorio(RelatorioCaixa::DescontoVendas, {QStringLiteral("DESCONTO EM VENDAS"), colunasDescontoVendas(true), {}, {}});
}

void TfrmCaixaStatus::NaoImprimeNomeCliente1Click() {
  abrirRelatorio(RelatorioCaixa::DescontoVendas, {QStringLiteral("DESCONTO EM VENDAS"), colunasDescontoVendas(false), {}, {}});
}

void TfrmCaixaStatus::btDescontoItensClick() {
  // The discount is summed but the unit price is not, as adding up unit prices would mean nothing.
  abrirRelatorio(RelatorioCaixa::DescontoItens,
                 {QStringLiteral("DESCONTO NOS ITENS"),
                  {coluna("Venda", "ven_001", 1, Formato::Inteiro), coluna("Código", "mat_001", 1, Formato::Inteiro),
                   coluna("Produto", "mat_003", 4), coluna("Valor Unit.", "ite_003", 1.3, Formato::Moeda),
                   coluna("Desconto", "desconto", 1.3, Formato::Moeda, true)},
                  {},
                  {}});
}

void TfrmCaixaStatus::btCancelamentosClick() {
  // Only the value is summed here. The quantity is shown per row, unlike in the sold and returned
  // products.
  abrirRelatorio(RelatorioCaixa::ProdutosCancelados,
                 {QStringLiteral("PRODUTOS CANCELADOS"),
                  {coluna("Tipo", "tipo", 0.6), coluna("Venda", "ven_001", 0.9, Formato::Inteiro),
                   coluna("Mesa/Tipo", "descricao", 1.5), coluna("Produto", "mat_003", 2.6),
                   coluna("Qtde", "quantidade", 0.9, Formato::Decimal3), coluna("Valor", "valor", 1.1, Formato::Moeda, true),
                   coluna("Motivo", "motivo", 2.4), coluna("Cupom", "numero_cupom", 0.9, Formato::Inteiro),
                   coluna("Início", "data_venda", 1.6, Formato::DataHora)},
                  {},
                  {}});
}

void TfrmCaixaStatus::btProdutosVendidosClick() {
  // Grouped by a column that is not printed as a column of its own, so the query has to keep
  // returning "categoria" although no entry in the list mentions it.
  abrirRelatorio(RelatorioCaixa::ProdutosVendidos,
                 {QStringLiteral("PRODUTOS VENDIDOS"),
                  {coluna("Código", "mat_001", 1, Formato::Inteiro), coluna("Produto", "mat_003", 5),
                   coluna("Qtde", "quantidade", 1.2, Formato::Decimal3, true),
                   coluna("Valor", "valor_total_item", 1.4, Formato::Moeda, true)},
                  QStringLiteral("categoria"),
                  QStringLiteral("Categoria")});
}

void TfrmCaixaStatus::btLucroVendaClick() {
  abrirRelatorio(RelatorioCaixa::LucroVenda,
                 {QStringLiteral("LUCRO DOS PRODUTOS VENDIDOS"),
                  {coluna("Código", "mat_001", 1, Formato::Inteiro), coluna("Produto", "mat_003", 4.5),
                   coluna("Qtde", "quantidade", 1.2, Formato::Decimal3, true),
                   coluna("Valor", "valor", 1.4, Formato::Moeda, true), coluna("Lucro", "lucro", 1.4, Formato::Moeda, true)},
                  QStringLiteral("categoria"),
                  QStringLiteral("Categoria")});
}

void TfrmCaixaStatus::btProdutosDevolvidosClick() {
  abrirRelatorio(RelatorioCaixa::ProdutosDevolvidos,
                 {QStringLiteral("PRODUTOS DEVOLVIDOS"),
                  {coluna("Venda", "ven_001", 0.9, Formato::Inteiro), coluna("Mesa/Tipo", "descricao", 1.5),
                   coluna("Produto", "mat_003", 3), coluna("Qtde", "quantidade", 0.9, Formato::Decimal3, true),
                   coluna("Valor", "valor", 1.2, Formato::Moeda, true), coluna("Responsável", "usuario", 1.6),
                   coluna("Data", "data", 1.6, Formato::DataHora)},
                  {},
                  {}});
}

void TfrmCaixaStatus::btTotalizadorClick() {
  // Grouped by payment method, so each method is split into its modules and kinds of movement.
  abrirRelatorio(RelatorioCaixa::TotalizadorFormaPagamento,
                 {QStringLiteral("TOTALIZADOR FORMA DE PAGAMENTO"),
                  {coluna("Módulo", "modulo", 3), coluna("Movimento", "tipo_movimento", 1),
                   coluna("Total", "total", 1.5, Formato::Moeda, true)},
                  QStringLiteral("forma"),
                  QStringLiteral("Forma de Pagamento")});
}

void TfrmCaixaStatus::btResumoTaxasClick() {
  abrirRelatorio(RelatorioCaixa::ResumoTaxas,
                 {QStringLiteral("ACRÉSCIMOS E TAXAS EM VENDAS"),
                  {coluna("Módulo", "modulo", 2), coluna("Vendas", "quantidade", 1, Formato::Inteiro, true),
                   coluna("Valor", "valor", 1.4, Formato::Moeda, true), coluna("Taxa", "taxa", 1.4, Formato::Moeda, true),
                   coluna("Pessoas", "nro_pessoas", 1, Formato::Inteiro, true),
                   coluna("Couvert", "nro_couvert", 1, Formato::Inteiro, true)},
                  {},
                  {}});
}

void TfrmCaixaStatus::btDetalhamentoEntregasClick() {
  // Carries the same title as btResumoTaxasClick but is grouped by the person responsible and
  // leaves out the people and couvert columns.
  abrirRelatorio(RelatorioCaixa::DetalhamentoEntregas,
                 {QStringLiteral("ACRÉSCIMOS E TAXAS EM VENDAS"),
                  {coluna("Módulo", "modulo", 2), coluna("Vendas", "quantidade", 1, Formato::Inteiro, true),
                   coluna("Taxa", "taxa", 1.4, Formato::Moeda, true), coluna("Valor", "valor", 1.4, Formato::Moeda, true)},
                  QStringLiteral("responsavel"),
                  QStringLiteral("Responsável")});
}

void TfrmCaixaStatus::btTaxaCouvertClick() {
  abrirRelatorio(RelatorioCaixa::TaxaCouvert,
                 {QStringLiteral("TAXAS DE COUVERT"),
                  {coluna("Módulo", "modulo", 2), coluna("Valor", "valor", 1.4, Formato::Moeda, true),
                   coluna("Couvert", "valor_couvert", 1.4, Formato::Moeda, true),
                   coluna("Pessoas", "nro_pessoas", 1, Formato::Inteiro, true),
                   coluna("Qtde Couvert", "nro_couvert", 1, Formato::Inteiro, true)},
                  {},
                  {}});
}

void TfrmCaixaStatus::Delivery1Click() { detalhamentoVendas(true); }

void TfrmCaixaStatus::DeliveryRetirada1Click() { detalhamentoVendas(false); }

// Both menu entries share this layout and title. The flag goes to the query as opcao, true for
// "Delivery" and false for collection at the counter, so the two lists differ only in their rows.
void TfrmCaixaStatus::detalhamentoVendas(bool comTaxaEntrega) {
  abrirRelatorio(RelatorioCaixa::DetalhamentoVendas,
                 {QStringLiteral("DETALHAMENTO DE VENDAS"),
                  {coluna("Telefones", "telefones", 2), coluna("Endereço", "endereco", 3), coluna("Produto", "mat_003", 3),
                   coluna("Valor Unit.", "ite_003", 1.2, Formato::Moeda),
                   coluna("Qtde", "quantidade", 0.9, Formato::Decimal3, true),
                   coluna("Valor", "valor", 1.2, Formato::Moeda, true)},
                  QStringLiteral("cliente"),
                  QStringLiteral("Cliente")},
                 comTaxaEntrega);
}

void TfrmCaixaStatus::btCFEClick() {
  abrirRelatorio(RelatorioCaixa::CupomFiscal,
                 {QStringLiteral("CFE EMITIDOS"),
                  {coluna("Venda", "ven_001", 1, Formato::Inteiro), coluna("Tipo", "modulo", 1.5),
                   coluna("Valor", "valor", 1.4, Formato::Moeda, true), coluna("Cupom", "cupom", 2)},
                  {},
                  {}});
}

void TfrmCaixaStatus::btVendasFiadoClick() {
  // The customer is a column here, not a group as in detalhamentoVendas, so the sales form one
  // list.
  abrirRelatorio(RelatorioCaixa::VendasFiado,
                 {QStringLiteral("VENDAS FIADO / CREDIÁRIO"),
                  {coluna("Venda", "ven_001", 1, Formato::Inteiro), coluna("Tipo", "modulo", 1.4),
                   coluna("Forma", "forma", 2), coluna("Cliente", "cliente", 3),
                   coluna("Valor", "valor", 1.4, Formato::Moeda, true)},
                  {},
                  {}});
}

// With no session the id is 0, and ImprimeRelatorioDetalhadoCaixa then looks that id up and ends
// without printing if nothing is found.
void TfrmCaixaStatus::Detalhado1Click() { ImprimeRelatorioDetalhadoCaixa(IdCaixaAtual()); }

void TfrmCaixaStatus::Resumido1Click() { ImprimeRelatorioResumidoCaixa(); }

// ------------------------------------------------------------------ session sheet

rel::Relatorio TfrmCaixaStatus::repCaixa() const {
  // Builds the sheet from the same tables as the screen but reads the fields again instead of
  // copying the labels, so the values keep their type and are formatted by the report. It works
  // from the current row and from the counts loaded at the last scroll.
  rel::Relatorio r(QStringLiteral("RESUMO DE CAIXA"));
  r.cabecalho = cabecalhoRelatorio();
  for (const char* grupo : GRUPOS) {
    auto& b = r.adicionar<rel::BlocoCampos>();
    b.titulo = u(grupo);
    for (const FiguraCaixa& f : FIGURAS)
      if (qstrcmp(f.grupo, grupo) == 0) b.adicionar(u(f.rotulo), valorCampo(*qrCaixa, f.campo), f.formato);
  }
  auto& q = r.adicionar<rel::BlocoCampos>();
  q.titulo = QStringLiteral("Quantidade de Vendas");
  // Matches the five entries of QUANTIDADES; keep it in step when a sale type is added.
  q.porLinha = 5;
  for (const FiguraCaixa& f : QUANTIDADES) q.adicionar(u(f.rotulo), valorCampo(*qrQuantidades, f.campo), f.formato);
  auto& obs = r.adicionar<rel::BlocoTexto>();
  obs.titulo = QStringLiteral("Observação");
  obs.texto = valorCampo(*qrCaixa, "observacao").toString();
  return r;
}

// Does not test for a session, so one should be loaded before the call.
void TfrmCaixaStatus::ExportarRepCaixaPdf(const QString& arquivo) { rel::GerarPdf(repCaixa(), arquivo); }

// ------------------------------------------------------------------ closing reports

DadosRelatorioCaixa TfrmCaixaStatus::DadosRelatorio() {
  db::Connection& c = frmmenu().Conexao();
  const int idCaixa = IdCaixaAtual();
  const int idEmpresa = valorCampo(*qrCaixa, "id_empresa").toInt();
  // Must come before LerTotaisArmazenadosCaixa below, which reads qrCaixaTotais and would
  // otherwise see the totals of an earlier session or a closed query.
  AbrirCaixaTotais();
  DadosRelatorioCaixa d;
  d.sessao = LerSessaoCaixaRelatorio(*qrCaixa);
  d.armazenados = LerTotaisArmazenadosCaixa(*qrCaixaTotais);
  d.vendas = LerValoresVendasCaixa(c, idCaixa);
  d.entradas = ListaMovimentosCaixa(c, RelatorioCaixa::EntradasCaixa, idEmpresa, idCaixa);
  d.retiradas = ListaMovimentosCaixa(c, RelatorioCaixa::Retiradas, idEmpresa, idCaixa);
  d.totaisModulo = LerCaixaTotaisModulo();
  d.qtdeModulo = LerCaixaQtdeModulo();
  return d;
}

void TfrmCaixaStatus::ImprimeRelatorioDetalhadoCaixa(int pIdCaixa) {
  // The id counts only when no session is loaded. With a current row, that row is printed whatever
  // id is passed: if session 7 is current, a call with 9 prints 7. To print another session, call
  // CarregarCaixa first.
  if (!qrCaixa->Active() || qrCaixa->IsEmpty()) CarregarCaixa(pIdCaixa);
  if (qrCaixa->IsEmpty()) return;  // no such session of the company
  // Read before the text is built, because the width in columns is an input of the layout.
  numero_colunas_impressora = LerColunasImpressora(QStringLiteral("CAIXA"));
  // Printed at once, as the preview's "Confirmar" prints.
  TfrmVisualizaRelatorioTexto visualizacao(this, QStringLiteral("CAIXA"),
                                           MontarRelatorioDetalhadoCaixa(numero_colunas_impressora, DadosRelatorio()));
  // Runs the confirmation directly, without showing the window first.
  visualizacao.btConfirmaClick();
}

void TfrmCaixaStatus::ImprimeRelatorioResumidoCaixa() {
  // Unlike the detailed report, this one never loads a session; without one it does nothing. It
  // needs just the session row, so the totals are not opened.
  if (!qrCaixa->Active() || qrCaixa->IsEmpty()) return;
  numero_colunas_impressora = LerColunasImpressora(QStringLiteral("CAIXA"));
  TfrmVisualizaRelatorioTexto visualizacao(
      this, QStringLiteral("CAIXA"), MontarRelatorioResumidoCaixa(numero_colunas_impressora, LerSessaoCaixaRelatorio(*qrCaixa)));
  // Here the user sees the text first, in contrast to the detailed report.
  visualizacao.ShowModal();
}

DadosFechamentoCaixa TfrmCaixaStatus::dadosFechamento() {
  // A statement of its own for a reason: C++ does not fix the order in which call arguments are
  // evaluated, so the totals have to be open before the call below starts. The caller makes sure
  // that a session is current, as both callers do.
  AbrirCaixaTotais();
  return LerDadosFechamentoCaixa(frmmenu().Conexao(), LerSessaoCaixaRelatorio(*qrCaixa),
                                 LerTotaisArmazenadosCaixa(*qrCaixaTotais));
}

void TfrmCaixaStatus::VisualizarResultadoFechamento() {
  if (!qrCaixa->Active() || qrCaixa->IsEmpty()) return;
  rel::Visualizar(MontarResultadoFechamentoCaixa(dadosFechamento()), sCamImpCaixa, this);
}

// Builds the closing report and either previews it or, with pGerarPdf, writes it to a file without
// showing anything.
void TfrmCaixaStatus::RelatorioFechamentoWhats(bool pGerarPdf) {
  if (!qrCaixa->Active() || qrCaixa->IsEmpty()) return;
  const rel::Relatorio r = MontarRelatorioFechamentoCaixa(frmmenu().Conexao(), dadosFechamento());
  if (!pGerarPdf) {
    rel::Visualizar(r, sCamImpCaixa, this);
    return;
  }
  // The name holds the session number, so session 15 gives RelatorioCaixa15.PDF and a repeated run
  // replaces its own earlier file, not that of another session.
  const QString arquivo = app::resolve(QStringLiteral("RelatorioCaixa%1.PDF").arg(IdCaixaAtual()));
  // The old file is removed first. If that fails, for instance because another program holds it
  // open, the exception stops the method, so the caller does not take the outdated file for the
  // new report.
  if (QFile::exists(arquivo) && !QFile::remove(arquivo))
    throw std::runtime_error(QStringLiteral("Não foi possível apagar o arquivo %1").arg(arquivo).toStdString());
  rel::GerarPdf(r, arquivo);
}
