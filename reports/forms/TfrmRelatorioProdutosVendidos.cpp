/*
 * Loads the items sold in a period, grouped by product and unit price, and feeds the grid, the
 * totals labels, a 48-column slip, an A4 report and a spreadsheet from that one query.
 * CarregarLista builds the SQL from the filters, opens qrRelatorio and refreshes the labels. The
 * A4 report and the spreadsheet read that open query and those labels, so they show what was last
 * loaded even if a filter was edited since. The slip needs its rows sorted by category, so
 * btImprimirClick reloads the list in that order first and puts the usual order back afterwards.
 */
#include "reports/forms/TfrmRelatorioProdutosVendidos.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/ServicoSistema.h"
#include "platform/text/Format.h"
#include "reports/Saida.h"
#include "reports/Slip.h"
#include "shell/LayoutTexto.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// One row per product and unit price of every sale and item of the session
// company not cancelled, whatever their state. An item without a discount
// value counts with none (a null would drop its whole amount from the sums). [WHERE1] the cash session, [WHERE2] the
// category, [WHERE3] the product; the ordering is appended (column 9 is the
// total sold).
const QString kSql = QStringLiteral(
    "select distinct m.mat_001 as Codigo_Produto, m.mat_004 as Codigo_barras, m.mat_003 as Nome_Produto,"
    " c.cat_002 as Nome_Categoria, vi.ite_003 as Preco,"
    " sum(coalesce(vi.ite_002, 0) * (coalesce(m.mat_012, 0) + coalesce(m.mat_006, 0))) as TotalCusto,"
    " sum(vi.ite_005 - coalesce(vi.desconto, 0)) - (sum(coalesce(vi.ite_002, 0) * (coalesce(m.mat_012, 0) + coalesce(m.mat_006, 0))))"
    " as TotalLucro,"
    " sum(vi.ite_002) * (coalesce(m.mat_012, 0) + coalesce(m.mat_006, 0)) as TotalCusto2,"
    " sum(vi.ite_005 - coalesce(vi.desconto, 0)) as TotalVenda, sum(coalesce(vi.desconto, 0)) as TotalDesconto,"
    " sum(vi.ite_002) as QuantidadeVenda, coalesce(stm.quantidade, 0.0) as QtdEstoque"
    " from venda v"
    " join vendaitem vi on vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001"
    " join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
    " left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"
    " left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_setor = m.id_setor"
    "  and stm.id_empresa = m.emp_001"
    " where v.emp_001 = :EMP and v.ven_004 between cast(:INI as timestamp) and cast(:FIM as timestamp)"
    " and v.sit_001 <> 2 and vi.sit_001 <> 2 and m.mat_003 is not null [WHERE1][WHERE2][WHERE3]"
    " group by  m.mat_003,m.mat_004, m.mat_006, m.mat_012, m.mat_001, c.cat_002, vi.ite_003, stm.quantidade");

// The format is read as Latin-1, so keep it to plain ASCII as the callers here do; an accented
// letter from a UTF-8 source would come out garbled.
QString fmt(const char* formato, double valor) { return txt::Format(QString::fromLatin1(formato), {valor}); }

}  // namespace

namespace rel {

// Works by comparing each row with the one before it, so the rows must arrive sorted by category:
// a category that comes back later would get a second heading and a second total. An empty list
// gives the heading, grand totals of zero and the cut.
QString SlipProdutosVendidos(const Slip& cabecalho, const QVector<LinhaProdutoVendido>& linhas) {
  const QString separador = QStringLiteral("</linha_simples>");
  QString r;
  auto linha = [&r](const QString& t) { r += t + QStringLiteral("\r\n"); };
  // Works on a copy, so the caller's heading stays untouched. Width, title and column heading must
  // be set before TextoCabecalhoSlip turns the copy into text.
  Slip s = cabecalho;
  s.colunas = 48;
  s.titulo = QStringLiteral("PRODUTOS VENDIDOS");
  s.cabecalhoColunas = QStringLiteral("PRODUTO                            QTDE    TOTAL");
  r = TextoCabecalhoSlip(s);

  double totalCategoria = 0, qtdeCategoria = 0, totalGeral = 0, qtdeGeral = 0;
  // Prints the running category totals and zeroes them for the next category. The grand totals are
  // kept apart and are not reset here.
  auto fecharCategoria = [&] {
    linha(separador);
    linha(txt::Format(QStringLiteral("<n>TOTAL: R$ %.2f  QTDE: %.2f"), {totalCategoria, qtdeCategoria}) +
          QStringLiteral("</n> "));
    linha(separador);
    linha(QString());
    totalCategoria = 0;
    qtdeCategoria = 0;
  };
  for (int i = 0; i < linhas.size(); ++i) {
    const LinhaProdutoVendido& l = linhas[i];
    // Closes the previous category before the next one's name is printed. With rows Bebidas 10.00,
    // Bebidas 5.00 and Lanches 8.00, the third row closes Bebidas at 15.00 and opens Lanches; the
    // call after the loop closes Lanches at 8.00, and the grand total is 23.00. Testing i first
    // keeps the first row from reading linhas[-1].
    if (i > 0 && l.categoria != linhas[i - 1].categoria) fecharCategoria();
    if (i == 0 || l.categoria != linhas[i - 1].categoria) {
      linha(QStringLiteral("<n>") + l.categoria + QStringLiteral("</n>"));
      linha(separador);
    }
    // The widths 31, 8 and 9 add up to the 48 columns of the slip. The name is cut to 31
    // characters first, so a long one cannot push the figures out of line; 9 columns hold a total
    // up to 999999.99.
    linha(AlinharTexto(l.produto.left(31), QStringLiteral("E"), 31) +
          AlinharTexto(fmt("%4.3f", l.quantidade), QStringLiteral("D"), 8) +
          AlinharTexto(fmt("%7.2f", l.total), QStringLiteral("D"), 9));
    totalCategoria += l.total;
    qtdeCategoria += l.quantidade;
    totalGeral += l.total;
    qtdeGeral += l.quantidade;
  }
  // The last category has no following row to close it. The test keeps an empty list from printing
  // a category total that belongs to no category.
  if (!linhas.isEmpty()) fecharCategoria();
  linha(separador);
  // A 16-character caption plus a 32-column figure fills the 48 columns; the caption on the next
  // line is padded to the same 16.
  linha(QStringLiteral("TOTAL GERAL:    ") + AlinharTexto(fmt("R$ %.2f", totalGeral), QStringLiteral("D"), 32));
  linha(QStringLiteral("QTDE GERAL:     ") + AlinharTexto(fmt("%.2f", qtdeGeral), QStringLiteral("D"), 32));
  linha(separador);
  linha(QStringLiteral("</corte>"));
  return r;
}

// The sums come back in the order of the names passed, so the indexes below must follow that list.
// The cost is taken from TotalCusto2, the same field the grid's cost column shows.
TotaisProdutosVendidos SomarProdutosVendidos(db::DataSet& dados) {
  const QVector<double> s = SomarCampos(dados, {QStringLiteral("TotalVenda"), QStringLiteral("TotalLucro"),
                                                QStringLiteral("TotalCusto2"), QStringLiteral("TotalDesconto")});
  TotaisProdutosVendidos t;
  t.total = s.value(0);
  t.lucro = s.value(1);
  t.custo = s.value(2);
  t.desconto = s.value(3);
  return t;
}

}  // namespace rel

// The first load happens here, as the last step: CarregarLista reads every filter and writes every
// totals label, so all of those widgets, the opened category list and the default period must be
// in place before it.
TfrmRelatorioProdutosVendidos::TfrmRelatorioProdutosVendidos(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Produtos Vendidos"), QStringLiteral("Vendas de Produtos")) {
  setObjectName(QStringLiteral("frmRelatorioProdutosVendidos"));
  FecharComEsc = true;
  resize(1300, 700);

  dtInicial = rel::NovoCampoData(PnlDados);
  dtInicial->setObjectName(QStringLiteral("dtInicial"));
  dtFinal = rel::NovoCampoData(PnlDados);
  dtFinal->setObjectName(QStringLiteral("dtFinal"));
  edHoraInicial = rel::NovoCampoHora(PnlDados, 60);
  edHoraFinal = rel::NovoCampoHora(PnlDados, 60);
  edCaixa = new QLineEdit(PnlDados);
  edCaixa->setObjectName(QStringLiteral("edCaixa"));
  rel::SomenteDigitos(edCaixa);
  lkCategoria = new rel::TLookupLista(PnlDados);
  lkCategoria->setObjectName(QStringLiteral("lkCategoria"));
  filtroProduto = new rel::TFiltroProduto(PnlDados);
  rgOrdenacao = new TGrupoOpcoes(QStringLiteral("Ordenação"), {QStringLiteral("Maior Valor"), QStringLiteral("Menor Valor")},
                                 PnlDados);
  // The position of each option must match the enum Ordenacao: "Maior Valor" is 0 and "Menor
  // Valor" is 1. CarregarLista compares the index with that enum.
  rgOrdenacao->setItemIndex(MaiorValor);

  AdicionarFiltro(dtInicial, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(edHoraInicial, QString(), 1);
  AdicionarFiltro(dtFinal, QStringLiteral("Data Final"), 2);
  AdicionarFiltro(edHoraFinal, QString(), 3);
  AdicionarFiltro(edCaixa, QStringLiteral("Caixa"), 4);
  AdicionarFiltro(lkCategoria, QStringLiteral("Categoria"), 5);
  AdicionarFiltro(filtroProduto->edCodProduto, QStringLiteral("Produto"), 6);
  // From here the widgets are placed by hand and carry on the column numbers used above. Inserting
  // a filter means renumbering what follows it, including the two stretched columns.
  grFiltros->addWidget(filtroProduto->btPesquisaProduto, 1, 7, Qt::AlignBottom);
  grFiltros->addWidget(rgOrdenacao, 0, 8, 2, 1);
  grFiltros->addWidget(btFiltrar, 0, 9, 2, 1, Qt::AlignBottom);
  grFiltros->setColumnStretch(5, 1);
  grFiltros->setColumnStretch(6, 1);
  {
    // The first argument of each addColumn names a result column of kSql, so renaming an alias
    // there has to be repeated here, in SomarProdutosVendidos and in the readers of the slip and
    // the report.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("codigo_produto"), QStringLiteral("Código"));
    m->addColumn(QStringLiteral("nome_produto"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("preco"), QStringLiteral("Preço")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("quantidadevenda"), QStringLiteral("Quantidade")).DisplayFormat = QStringLiteral("0.000");
    m->addColumn(QStringLiteral("totaldesconto"), QStringLiteral("Desconto")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("totalvenda"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("totalcusto2"), QStringLiteral("Custo")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("totallucro"), QStringLiteral("Lucro")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("nome_categoria"), QStringLiteral("Categoria")).Alignment = Qt::AlignCenter;
    m->columnsChanged();
  }
  cxGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbLucro = new QLabel(PnlDados);
  lbCusto = new QLabel(PnlDados);
  lbSubTotal = new QLabel(PnlDados);
  lbTotal = new QLabel(PnlDados);
  lbDesconto = new QLabel(PnlDados);
  // This list sets the order on screen, not the order of creation: the discount comes before the
  // total.
  for (QLabel* l : {lbLucro, lbCusto, lbSubTotal, lbDesconto, lbTotal}) lyTotais->addWidget(l);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btExcel = adicionarBotao(QStringLiteral("Excel"), [this] { btExcelClick(); });
  btImprimirA4 = adicionarBotao(QStringLiteral("Imprimir A4"), [this] { btImprimirA4Click(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });

  // Offers the session company's categories with sit_001 = 4, by name. The chosen key is later
  // compared with m.cat_001, so the query has to supply cat_001 as the key.
  lkCategoria->Abrir(frmmenu().Conexao(),
                     QStringLiteral("select cat_001 as id_categoria, cat_002 as nome from categoria"
                                    " where sit_001 = 4 and emp_001 = :emp order by cat_002"),
                     {Projeto.iEmp});
  const QDate hoje = app::agora().date();
  dtInicial->setDate(hoje);
  dtFinal->setDate(hoje);
  edHoraInicial->setText(QStringLiteral("00:00"));
  edHoraFinal->setText(QStringLiteral("23:59"));
  CarregarLista(false);
}

TfrmRelatorioProdutosVendidos::~TfrmRelatorioProdutosVendidos() = default;

void TfrmRelatorioProdutosVendidos::FormShow() {
  TfrmRelatorioModelo::FormShow();
  // Replaces the constructor's 1300 x 700 with the usable screen area less 30 pixels in height:
  // 1920 x 1040 gives 1920 x 1010. Without a primary screen the size is left as it was.
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect area = tela->availableGeometry();
    resize(area.width(), area.height() - 30);
  }
}

void TfrmRelatorioProdutosVendidos::btFiltrarClick() { CarregarLista(false); }

// Reopens the shared query with the current filters and then rewrites the five labels, so grid and
// totals stay in step. Any caller that needs another order has to go through here.
void TfrmRelatorioProdutosVendidos::CarregarLista(bool agrupado) {
  // Runs the product field's exit step by hand, before Condicao reads the filter, because the
  // focus may still be in that field.
  filtroProduto->edCodProdutoExit();
  // A session number of 0, or text that is no number, leaves the sessions unfiltered.
  bool numero = false;
  // A run of digits too long for an int also makes toInt fail and leaves `numero` false, so it
  // does not filter either.
  const int caixa = edCaixa->text().trimmed().toInt(&numero);
  const bool porCaixa = numero && caixa > 0;
  const int categoria = lkCategoria->Chave();
  const auto produto = filtroProduto->Condicao(QStringLiteral("m"));
  // The test that puts a condition into the text is repeated below for its value, and the two must
  // agree, or a parameter would lack a value or a value its parameter. With session 12 and no
  // category, [WHERE1] becomes the :id_caixa condition, [WHERE2] goes away, and only id_caixa is
  // added for these two.
  QString sql = rel::PreencherMarcadores(
      kSql,
      {{QStringLiteral("[WHERE1]"), rel::Condicao(porCaixa, QStringLiteral(" and v.id_caixa_abertura = :id_caixa"))},
       {QStringLiteral("[WHERE2]"), rel::Condicao(categoria > 0, QStringLiteral(" and m.cat_001 = :id_categoria"))},
       {QStringLiteral("[WHERE3]"), produto.texto}});
  // Anything other than "Menor Valor", even no selection, sorts from the highest total down.
  const bool maior = rgOrdenacao->ItemIndex() != MenorValor;
  // The category goes first for the slip, whose totals break on each change of it. The 9 is a
  // position in the select list, so a column added before TotalVenda would silently change the
  // ordering.
  if (agrupado)
    sql += maior ? QStringLiteral(" order by c.cat_002, 9 desc ") : QStringLiteral(" order by c.cat_002, 9 ");
  else
    sql += maior ? QStringLiteral(" order by 9 desc") : QStringLiteral(" order by 9 ");
  // The end time names a minute: the whole of it is in the period.
  rel::HorasPeriodo horas;
  horas.horaInicio = edHoraInicial->text();
  horas.horaFim = edHoraFinal->text();
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoDiaMes, dtInicial->date(), dtFinal->date(), horas);
  QVector<QPair<QString, QVariant>> valores{
      {QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}, {QStringLiteral("EMP"), Projeto.iEmp}};
  if (porCaixa) valores.push_back({QStringLiteral("id_caixa"), caixa});
  if (categoria > 0) valores.push_back({QStringLiteral("id_categoria"), categoria});
  if (produto.usado) valores.push_back(produto.valor);
  AbrirRelatorio(*qrRelatorio, sql, valores);

  // Must follow AbrirRelatorio, as it sums the rows just loaded. The total is already net of
  // discount: a total of 90.00 with 10.00 of discount shows a sub-total of 100.00.
  const rel::TotaisProdutosVendidos t = rel::SomarProdutosVendidos(*qrRelatorio);
  lbLucro->setText(fmt("Lucro R$ %.2f", t.lucro));
  lbCusto->setText(fmt("Custo R$ %.2f", t.custo));
  lbSubTotal->setText(fmt("Sub Total R$ %.2f", t.subTotal()));
  lbTotal->setText(fmt("Total R$ %.2f", t.total));
  lbDesconto->setText(fmt("Desconto R$ %.2f", t.desconto));
}

// Takes the rows in the order they are loaded, so CarregarLista(true) has to come first. The
// period in the heading comes from the date fields and carries no times.
QString TfrmRelatorioProdutosVendidos::MontarSlip() const {
  rel::Slip s;
  s.empresa = rel::NomeFantasiaEmpresa();
  s.operador = Projeto.sUsuario;
  s.agora = app::agora();
  s.inicio = dtInicial->date();
  s.fim = dtFinal->date();
  QVector<rel::LinhaProdutoVendido> linhas;
  db::Query& q = *qrRelatorio;
  // The grid shares this query; with its controls disabled it does not follow the cursor through
  // the walk. First() returns to the top before they are enabled again.
  q.DisableControls();
  for (q.First(); !q.Eof(); q.Next())
    linhas.push_back({q.FieldByName(QStringLiteral("nome_categoria")).AsString(),
                      q.FieldByName(QStringLiteral("nome_produto")).AsString(),
                      q.FieldByName(QStringLiteral("quantidadevenda")).AsFloat(),
                      q.FieldByName(QStringLiteral("totalvenda")).AsFloat()});
  q.First();
  q.EnableControls();
  return rel::SlipProdutosVendidos(s, linhas);
}

void TfrmRelatorioProdutosVendidos::btImprimirClick() {
  // Tested on the list as it stands, before the reload, so an empty list sends nothing to the
  // printer.
  if (!TemLinhas()) return;
  CarregarLista(true);
  // The list goes back to its usual order whatever the printer did.
  struct Recarregar {
    TfrmRelatorioProdutosVendidos* f;
    // Runs when the function is left, after the slip is printed or when printing throws. The
    // reload's own exceptions are swallowed because one that escaped a destructor would end the
    // program.
    ~Recarregar() {
      try {
        f->CarregarLista(false);
      } catch (...) {
      }
    }
  } recarregar{this};
  rel::ImprimirSlip(MontarSlip());
}

// The totals are copied from the labels with their captions, so the report repeats what the screen
// shows. With `dadosSo` only the table is built: no company heading and no footer.
rel::Relatorio TfrmRelatorioProdutosVendidos::MontarRelatorio(bool dadosSo) const {
  rel::Relatorio r(QStringLiteral("PRODUTOS VENDIDOS"));
  r.variaveis[QStringLiteral("CUSTOTOTAL")] = lbCusto->text();
  // Holds the profit text, whatever the name suggests; the footer prints it on its second line.
  r.variaveis[QStringLiteral("CUSTOTOTALPERC")] = lbLucro->text();
  r.variaveis[QStringLiteral("DESCONTO")] = lbDesconto->text();
  r.variaveis[QStringLiteral("SUBTOTAL")] = lbSubTotal->text();
  r.variaveis[QStringLiteral("TOTAL")] = lbTotal->text();
  if (!dadosSo) {
    // The company query is shared with the menu: it is opened only if closed, and is left open.
    db::Query& e = frmmenu().qrEmpresa();
    if (!e.Active()) e.Open();
    r.cabecalho << QStringLiteral("EMPRESA: ") + e.FieldByName(QStringLiteral("emp_002")).AsString()
                << QStringLiteral("CNPJ: ") + e.FieldByName(QStringLiteral("emp_004")).AsString();
  }
  using rel::Alinhamento;
  using rel::Formato;
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.textoVazio = QString();
  // Built apart because its alignment is set after construction. It must stay the fifth column, as
  // the footer reads the quantity by position.
  rel::Coluna qtd{QStringLiteral("QTD"), QStringLiteral("quantidadevenda"), 0.7, Formato::Moeda};
  qtd.alinhamento = Alinhamento::Direita;
  t.colunas = {{QStringLiteral("COD.BARRA"), QStringLiteral("codigo_barras"), 1.2},
               {QStringLiteral("DESCRIÇÃO"), QStringLiteral("nome_produto"), 3},
               {QStringLiteral("CATEGORIA"), QStringLiteral("nome_categoria"), 1.5},
               {QStringLiteral("PREÇO"), QStringLiteral("preco"), 0.8, Formato::Moeda},
               qtd};
  db::Query& q = *qrRelatorio;
  // With a closed query the table keeps its columns and simply has no rows.
  if (q.Active()) {
    q.DisableControls();
    t.carregar(q);
    q.First();
    q.EnableControls();
  }
  if (!dadosSo) {
    double itens = 0;
    // Index 4 is the quantity, after barcode, description, category and price. Rows of 2, 1.5 and
    // 1 give "Itens vendidos: 4.50".
    for (int i = 0; i < t.quantidadeLinhas(); ++i) itens += t.valores(i).value(4).toDouble();
    auto& rodape = r.adicionar<rel::BlocoTexto>();
    rodape.negrito = true;
    // expandir replaces the bracketed names with the variables filled at the top of this method,
    // so they must be set before this line.
    rodape.texto = r.expandir(fmt("Itens vendidos: %.2f", itens) +
                              QStringLiteral("\n[CUSTOTOTAL]\n[CUSTOTOTALPERC]\n[DESCONTO]\n[SUBTOTAL]\n[TOTAL]"));
  }
  return r;
}

void TfrmRelatorioProdutosVendidos::btImprimirA4Click() { rel::VisualizarRelatorio(MontarRelatorio(false), this); }

// The name is fixed, so every export goes to the same file.
QString TfrmRelatorioProdutosVendidos::ArquivoPlanilha() {
  return app::programDir() + QStringLiteral("/PRODUTOS_VENDIDOS.xlsx");
}

void TfrmRelatorioProdutosVendidos::btExcelClick() {
  const QString arquivo = ArquivoPlanilha();
  // A failed write stops here, so that no file left by an earlier export is opened as if it were
  // the new one.
  if (!rel::GravarXlsx(MontarRelatorio(true), arquivo)) return;
  app::AbrirArquivo(arquivo);
}
