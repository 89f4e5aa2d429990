/*
 * Builds a SELECT from the caller's pieces, shows its rows in a grid and hands back one field of
 * the row the user confirms. The constructor stores the pieces and MontaConsulta opens the first
 * list, leaving two SQL lines whose positions are kept in i_where and i_orderby. Each later search
 * in buscar rewrites just those two lines and opens the query again, and the AfterOpen handler
 * then sets up the fields anew. Positions in campos_visiveis, caption_campos, nomesdb_campos and
 * the filter combo run in parallel, while the numbers inside campos_visiveis are field numbers of
 * the SELECT. Confirming fills valor_retorno and sets Tag to 1 before closing.
 */
#include "shell/forms/TfrmBuscaRegistro.h"

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"

namespace {

// Key of the stored state of the partial-term box: the constructor reads it and btConfirmaClick
// writes it, so both must use the same name.
const QString kTermoParcial = QStringLiteral("PRE_CKTERMOPARCIALBUSCA");


}  // namespace

TfrmBuscaRegistro::TfrmBuscaRegistro(QWidget* sender, const QString& sql_consulta,
                                     const QVector<int>& campos_visiveis_grid, const QStringList& descricao_campos,
                                     int indice_campo_retorno, int indice_padrao_filtro, const QString& filtro_where,
                                     int largura_janela, int altura_janela, bool modo_touch, const QString& order_by_,
                                     bool pClienteFiado)
    : TfrmModelo(sender) {
  setCaption(QStringLiteral("Busca de registros"));
  resize(LarguraPadrao, AlturaPadrao);
  setMinimumWidth(LarguraPadrao);

  // ----- data area: search panel over the grid
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  dados->setSpacing(6);
  auto* topo = new QGridLayout();
  topo->setHorizontalSpacing(8);
  topo->setVerticalSpacing(2);
  auto* lbTermo = new QLabel(QStringLiteral("Termo de busca:"), PnlDados);
  edBusca = new QLineEdit(PnlDados);
  edBusca->setObjectName(QStringLiteral("edBusca"));
  lbBuscandoPor = new QLabel(QStringLiteral("Buscando por:"), PnlDados);
  cbCampoFiltro = new QComboBox(PnlDados);
  cbCampoFiltro->setObjectName(QStringLiteral("cbCampoFiltro"));
  cbCampoFiltro->setMinimumWidth(150);
  ckTermoParcialBusca = new QCheckBox(QStringLiteral("Busca por termo parcial"), PnlDados);
  ckTermoParcialBusca->setChecked(true);
  btPesquisar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  topo->addWidget(lbTermo, 0, 0);
  topo->addWidget(edBusca, 1, 0);
  topo->addWidget(lbBuscandoPor, 0, 1);
  topo->addWidget(cbCampoFiltro, 1, 1);
  topo->addWidget(ckTermoParcialBusca, 1, 2);
  topo->addWidget(btPesquisar, 1, 3);
  topo->setColumnStretch(0, 3);
  dados->addLayout(topo);

  qrBusca = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrBusca->ReadOnly = true;
  // Hooked up before MontaConsulta opens the query below, because the first opening already needs
  // the fields hidden, captioned and named.
  qrBusca->AfterOpen = [this](db::DataSet&) { qrBuscaAfterOpen(); };
  dsBusca = new dbui::DataSource(qrBusca, this);
  dsBusca->setAutoEdit(false);
  cxGrid1 = new dbui::DBGrid(PnlDados);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  aparencia::AplicarZebra(*cxGrid1);
  cxGrid1->OnDblClick = [this] { cxGrid1DBTableView1CellDblClick(); };
  dados->addWidget(cxGrid1, 1);

  // ----- button strip, from the right: Cancelar, Confirmar, Cad. Garçom / Guia, Cad. Cliente
  btCadastrarCliente = adicionarBotao(QStringLiteral("Cad. Cliente"), [this] { btCadastrarClienteClick(); });
  BtnCadastrarGuiaGarcom =
      adicionarBotao(QStringLiteral("Cad. Garçom / Guia"), [this] { BtnCadastrarGuiaGarcomClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  connect(btPesquisar, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarClick(); }); });
  edBusca->setValidator(ValidadorMaiusculas(edBusca));
  connect(edBusca, &QLineEdit::textChanged, this, [this] { executar([this] { edBuscaChange(); }); });

  // ----- CreateForm
  ClienteFiado = pClienteFiado;
  // These flags are cleared here, so a caller that wants one of these modes has to set it after
  // construction and before the form is shown, when FormShow reads it.
  ConsultaInsumo = ConsultaGarcom = ConsultaGuia = false;
  BtnCadastrarGuiaGarcom->hide();
  f_exec1 = true;
  sql = sql_consulta;
  filtro = filtro_where;
  iretorno = indice_campo_retorno;
  order_by = order_by_;
  campos_visiveis = campos_visiveis_grid;
  caption_campos = descricao_campos;

  // Needs all the fields assigned above: it joins sql, filtro and order_by, and the AfterOpen
  // handler it sets off reads campos_visiveis and caption_campos.
  MontaConsulta();

  // One entry per shown field, in the same order, so the combo index can be used directly as a
  // position in campos_visiveis. A missing caption gives an empty entry instead of shifting the
  // ones after it.
  for (int i = 0; i < campos_visiveis.size(); ++i) cbCampoFiltro->addItem(caption_campos.value(i));
  cbCampoFiltro->setCurrentIndex(indice_padrao_filtro);

  // The width can only grow past the default, while the height may also shrink: 600 x 300 keeps
  // the width of 660 and asks for a height of 300, and a height of 280 or less leaves the default
  // 420.
  if (largura_janela > LarguraPadrao) resize(largura_janela, height());
  if (altura_janela > 280) resize(width(), altura_janela);

  // In touch mode the box stays checked as set above, whatever was stored.
  if (!modo_touch) ckTermoParcialBusca->setChecked(LerConfiguracaoBoolean(kTermoParcial, QString(), false));
}

TfrmBuscaRegistro::~TfrmBuscaRegistro() = default;

// Turns a position in the shown list into a field number, or -1 when there is no such position.
// With campos_visiveis {1, 2, 3}, position 0 gives 1 and position 3 gives -1; a combo without a
// selection (-1) also ends up as -1.
int TfrmBuscaRegistro::colunaMostrada(int k) const {
  if (k < 0 || k >= campos_visiveis.size()) return -1;
  return campos_visiveis[k];
}

// Takes a position in the shown list, not a grid column number. A position without a column in the
// grid is ignored, so callers may ask for widths without checking the caller's field list first.
void TfrmBuscaRegistro::larguraColuna(int mostrada, int largura) {
  const int c = colunaMostrada(mostrada);
  if (c < 0 || c >= cxGrid1->gridModel()->ColumnCount()) return;
  dbui::DBGridColumn& col = cxGrid1->gridModel()->Columns(c);
  col.FitToContent = false;
  col.Width = largura;
  cxGrid1->gridModel()->columnsChanged();
}

// Builds the list without a search term. The "where true" used when there is no filter lets buscar
// add its condition with a plain "and" in either case.
void TfrmBuscaRegistro::MontaConsulta() {
  qrBusca->Close();
  QStringList linhas;
  linhas << sql;
  linhas << (filtro.isEmpty() ? QStringLiteral("where true") : QStringLiteral("where ") + filtro);
  qrBusca->SQL.setText(linhas.join(QLatin1Char('\n')));
  i_where = qrBusca->SQL.Count();
  qrBusca->SQL.Add(QString());
  i_orderby = qrBusca->SQL.Count();
  qrBusca->SQL.Add(order_by.isEmpty() ? QStringLiteral("order by 1") : QStringLiteral("order by ") + order_by);
  qrBusca->SQL.Add(QStringLiteral(" limit 1000 "));
  qrBusca->Open();
  // The grid is attached once, after the first opening, so that its columns are created from
  // fields that already exist. Later calls keep those columns and only renew the captions.
  if (f_exec1) {
    cxGrid1->setDataSource(dsBusca);
    cxGrid1->gridModel()->CreateAllItems();
    if (ClienteFiado) larguraColuna(0, 50);
    if (ConsultaInsumo) larguraColuna(2, 100);
    f_exec1 = false;
  }
  AtualizaCaptionsColunas();
}

// Runs after every opening of the query. It hides all fields, shows the requested ones and records
// their names, which buscar uses as the search and sort column.
void TfrmBuscaRegistro::qrBuscaAfterOpen() {
  for (int i = 0; i < qrBusca->FieldCount(); ++i) qrBusca->Fields(i).Visible = false;
  nomesdb_campos.clear();
  for (int i = 0; i < campos_visiveis.size(); ++i) {
    const int n = campos_visiveis[i];
    if (n < 0 || n >= qrBusca->FieldCount()) {
      // An empty name holds the place of a field number outside the result, so that nomesdb_campos
      // stays aligned with campos_visiveis and the combo.
      nomesdb_campos << QString();
      continue;
    }
    db::Field& f = qrBusca->Fields(n);
    f.Visible = true;
    // Captions are given to the fields only when there is one for each shown field; with lists of
    // different length the fields keep their own labels.
    if (campos_visiveis.size() == caption_campos.size()) f.DisplayLabel = caption_campos[i];
    nomesdb_campos << f.FieldName();
    if (f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Numeric)
      f.DisplayFormat = QStringLiteral("#,##0.00");
  }
}

void TfrmBuscaRegistro::AtualizaCaptionsColunas() {
  // The on-account mode keeps the fixed widths set through larguraColuna, so captions and minimum
  // widths are not touched here.
  if (ClienteFiado) return;
  dbui::DBGridModel* m = cxGrid1->gridModel();
  cxGrid1->setMinimumColumnWidth(65);
  for (int k = 0; k < campos_visiveis.size(); ++k) {
    const int c = campos_visiveis[k];
    if (c < 0 || c >= m->ColumnCount()) continue;
    dbui::DBGridColumn& col = m->Columns(c);
    col.MinWidth = 65;
    col.Caption = caption_campos.value(k);
    // Only a column without a width is changed: the first and last shown columns fit their
    // content, those in between do not. A width already set survives each new search.
    if (col.Width == 0) col.FitToContent = (k == 0 || k == campos_visiveis.size() - 1);
  }
  m->columnsChanged();
}

// Searches the column chosen in the combo for the typed text. With completo and the partial box
// checked, JOAO SILVA becomes the pattern %JOAO%SILVA%; with the box unchecked it is JOAO%SILVA%,
// which must match from the start of the value.
void TfrmBuscaRegistro::buscar(bool completo) {
  QString texto = edBusca->text();
  if (completo) texto.replace(QLatin1Char(' '), QLatin1Char('%'));
  const QString prefixo = ckTermoParcialBusca->isChecked() ? QStringLiteral("%") : QString();
  const int k = cbCampoFiltro->currentIndex();
  const int n = colunaMostrada(k);
  const auto& defs = qrBusca->fieldDefs();
  if (n < 0 || n >= defs.size()) return;
  const QString coluna = nomesdb_campos.value(k).isEmpty() ? defs[n].name : nomesdb_campos.value(k);
  const db::FieldType tipo = defs[n].type;

  // Spaces typed are wildcards; every other character of the text is searched for as typed.
  QString padrao = EscaparLike(edBusca->text());
  if (completo) padrao.replace(QLatin1Char(' '), QLatin1Char('%'));

  const CondicaoBusca busca =
      MontarCondicaoBusca(coluna, tipo, texto, {.padraoTexto = prefixo + padrao + QStringLiteral("%")});
  // Text that gives no valid condition for the column's type leaves the query as it is, so the
  // previous list stays on screen while the user corrects the text.
  if (!busca.valida) {
    edBusca->setFocus();
    edBusca->setCursorPosition(edBusca->text().size());
    return;
  }
  const bool fones = completo && ClienteFiado;
  // On account, the customer's phones match too; the whole search condition is
  // one group so that the caller's condition still applies to every match.
  const QString condicao = fones ? QStringLiteral(" and (%1 or cli_012 like :fone or celular1 like :fone) ").arg(busca.condicao)
                                 : QStringLiteral(" and %1 ").arg(busca.condicao);

  QStringList linhas = qrBusca->SQL.lines();
  // Both lines are overwritten by index, so a new search replaces the previous one instead of
  // adding to it, and the caller's own where line stays. The caller's order_by gives way to the
  // searched column from here on.
  linhas[i_where] = condicao;
  linhas[i_orderby] = QStringLiteral("order by ") + coluna;
  qrBusca->SQL.setText(linhas.join(QLatin1Char('\n')));
  qrBusca->ParamByName(busca.parametro).setValue(busca.valor);
  // The phone pattern starts with % even when the partial box is unchecked, so a phone matches on
  // digits from its middle.
  if (fones) qrBusca->ParamByName(QStringLiteral("fone")).setAsString(QStringLiteral("%") + padrao + QStringLiteral("%"));
  qrBusca->Open();
  AtualizaCaptionsColunas();
  if (completo) {
    edBusca->setCursorPosition(edBusca->text().size());
    if (ClienteFiado) {
      larguraColuna(0, 50);
      larguraColuna(1, 400);
    }
  }
}

// An open query is read again with its current SQL, which keeps the search; a closed one is built
// anew without a search term.
void TfrmBuscaRegistro::atualizar() {
  if (qrBusca->Active())
    qrBusca->Refresh();
  else
    MontaConsulta();
}

void TfrmBuscaRegistro::btPesquisarClick() { buscar(true); }
void TfrmBuscaRegistro::Pesquisar() { buscar(false); }

// Starts searching at the third character. Deleting back to two characters runs nothing, so the
// list of the last search remains.
void TfrmBuscaRegistro::edBuscaChange() {
  if (edBusca->text().size() > 2) btPesquisarClick();
}

// The application's focus widget may be null or belong to another window; the form's own
// focusWidget, which remembers its last focused child, is then used. Children of the grid count as
// the grid.
bool TfrmBuscaRegistro::IsGridFocused() const {
  QWidget* f = QApplication::focusWidget();
  if (!f || f->window() != this) f = focusWidget();
  return f && (f == cxGrid1 || cxGrid1->isAncestorOf(f));
}

void TfrmBuscaRegistro::focarProximo() { focusNextChild(); }

// Enter moves the focus while the key goes down, so when it is released FormKeyUp already finds
// the grid focused and confirms the current row. One Enter in the search box is thus enough to
// pick it.
void TfrmBuscaRegistro::edBuscaKeyDown(int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_Return || Key == Qt::Key_Enter) cxGrid1->setFocus();
}

void TfrmBuscaRegistro::edBuscaKeyUp(int&, Qt::KeyboardModifiers) {
  if (edBusca->text().size() > 2) btPesquisarClick();
}

void TfrmBuscaRegistro::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    // A zeroed Key stops the base form from passing the key on to ControlKeyDown and FormKeyPress.
    Key = 0;
    btCancelaClick();
  }
}

// Enter confirms only from the grid with a row to return; anywhere else it moves to the next
// control. Key is zeroed in both cases, so edBuscaKeyUp does not see the release of Enter.
void TfrmBuscaRegistro::FormKeyUp(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyUp(Key, Shift);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  if (IsGridFocused() && qrBusca->Active() && !qrBusca->IsEmpty())
    btConfirmaClick();
  else
    focarProximo();
}

void TfrmBuscaRegistro::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  if (control == edBusca) edBuscaKeyDown(Key, Shift);
}

void TfrmBuscaRegistro::ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  if (control == edBusca) edBuscaKeyUp(Key, Shift);
}

// Does nothing without a row, leaving the form open. iretorno is a field number of the SELECT, so
// the returned field may be one that is not shown. Tag must be set before Close, which derives the
// dialog result from it.
void TfrmBuscaRegistro::btConfirmaClick() {
  if (!qrBusca->Active() || qrBusca->IsEmpty()) return;
  GravarConfiguracaoBoolean(kTermoParcial, ckTermoParcialBusca->isChecked());
  valor_retorno = qrBusca->Fields(iretorno).Value();
  Tag = 1;
  Close();
}

void TfrmBuscaRegistro::btCancelaClick() {
  Tag = 0;
  Close();
}

void TfrmBuscaRegistro::cxGrid1DBTableView1CellDblClick() { btConfirmaClick(); }

// Adapts the form to the mode flags, which is why it cannot be done in the constructor.
void TfrmBuscaRegistro::FormShow() {
  edBusca->setCursorPosition(edBusca->text().size());
  btCadastrarCliente->hide();
  const bool equipe = ConsultaGarcom || ConsultaGuia;
  if (ClienteFiado) {
    ckTermoParcialBusca->hide();
    cbCampoFiltro->hide();
    lbBuscandoPor->hide();
    btCadastrarCliente->show();
    larguraColuna(0, 50);
    larguraColuna(1, 400);
  }
  if (equipe) {
    ckTermoParcialBusca->hide();
    cbCampoFiltro->hide();
    lbBuscandoPor->hide();
    const int c = colunaMostrada(0);
    if (c >= 0 && c < cxGrid1->gridModel()->ColumnCount()) {
      cxGrid1->gridModel()->Columns(c).Visible = false;
      cxGrid1->gridModel()->columnsChanged();
    }
    // The first shown column was just hidden, so the search goes to the second; the hidden combo
    // still decides which column buscar uses.
    cbCampoFiltro->setCurrentIndex(1);
    BtnCadastrarGuiaGarcom->show();
  }
  TfrmModelo::FormShow();  // rounded main panel, strips and data area
  edBusca->setFocus();
}

// The record form is let go before the list is read again, so that a customer just added appears
// under the current search.
void TfrmBuscaRegistro::btCadastrarClienteClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), this, {0});
  ExibirModal(*f);
  f.reset();
  atualizar();
}

void TfrmBuscaRegistro::BtnCadastrarGuiaGarcomClick() {
  const QString classe = ConsultaGarcom ? QStringLiteral("TfrmDetalheUsuario")
                                        : (ConsultaGuia ? QStringLiteral("TfrmDetalheUsuariosTerceiros") : QString());
  if (classe.isEmpty()) return;
  auto f = CriarFormulario(classe, this, {0});
  ExibirModal(*f);
  f.reset();
  atualizar();
}

// The code is field 0 of the SELECT and is not listed; fields 1 to 3 are the visible ones. The
// left joins keep cities that have no state or country. On cancel codigo is left unchanged.
bool PesquisarCidade(QWidget* dono, QVariant& codigo) {
  TfrmBuscaRegistro busca(dono,
                          QStringLiteral("select cid.cid_001, cid.cid_002, est.est_003, pai.pai_002 from cidades cid"
                                         " left join estados est on est.est_001 = cid.est_001"
                                         " left join paises pai on pai.pai_001 = est.pai_001"),
                          {1, 2, 3}, {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Pais")}, 0, 0,
                          QString(), 800, 500);
  ExibirModal(busca);
  if (busca.Tag != 1) return false;
  codigo = busca.valor_retorno;
  return true;
}
