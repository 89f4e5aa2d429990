#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

#include "platform/text/Format.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"

TfrmModeloConsultaTabelaUnica::TfrmModeloConsultaTabelaUnica(QWidget* sender, const QString& sql_consulta,
                                                             const QVector<int>& campos_visiveis_grid,
                                                             const QVector<int>& campos_filtro_,
                                                             const QStringList& descricao_campos,
                                                             int indice_padrao_filtro, const QString& filtro_where,
                                                             int largura_janela, int altura_janela)
    : TfrmModeloConsulta(sender) {
  resize(LarguraPadrao, AlturaPadrao);
  FConta = false;
  f_exec1 = true;
  sql = sql_consulta;
  if (filtro_where == QLatin1String("CONTA")) {
    FConta = true;
    filtro.clear();
  } else {
    filtro = filtro_where;
  }
  campos_visiveis = campos_visiveis_grid;
  campos_filtro = campos_filtro_;
  caption_campos = descricao_campos;

  qrConsulta->AfterOpen = [this](db::DataSet&) { qrConsultaAfterOpen(); };
  connect(edBusca, &QLineEdit::textChanged, this, [this] { executar([this] { edBuscaChange(); }); });

  MontaConsulta();

  // The combo lists the shown fields that may be searched, in grid order.
  for (int i = 0; i < campos_visiveis.size(); ++i) {
    if (!campos_filtro.contains(campos_visiveis[i])) continue;
    cbCampoFiltro->addItem(caption_campos.value(i));
    camposCombo_ << campos_visiveis[i];
  }
  cbCampoFiltro->setCurrentIndex(indice_padrao_filtro);

  if (largura_janela > 500) resize(largura_janela, height());
  if (altura_janela > 280) resize(width(), altura_janela);
  f_exec1 = false;
}

TfrmModeloConsultaTabelaUnica::~TfrmModeloConsultaTabelaUnica() = default;

QString TfrmModeloConsultaTabelaUnica::substituirMarcadores(QString texto) const {
  texto.replace(QLatin1String("[sit]"), FAtivoInativo, Qt::CaseInsensitive);
  texto.replace(QLatin1String("[outros]"), FOutrosFiltros, Qt::CaseInsensitive);
  return texto;
}

void TfrmModeloConsultaTabelaUnica::mostrarTotal() {
  lbReg->setText(txt::Format(QStringLiteral("Total de %d registros localizados"), {qrConsulta->RecordCount()}));
}

void TfrmModeloConsultaTabelaUnica::MontaConsulta() {
  qrConsulta->Close();
  QStringList linhas;
  linhas << sql;
  linhas << (filtro.isEmpty() ? QStringLiteral("where true") : QStringLiteral("where ") + filtro);
  qrConsulta->SQL.setText(substituirMarcadores(linhas.join(QLatin1Char('\n'))));
  i_where = qrConsulta->SQL.Count();
  qrConsulta->SQL.Add(QStringLiteral(" limit 10000 "));
  qrConsulta->Open();
  if (f_exec1) {
    cxGrid1->setDataSource(dsConsulta);
    cxGrid1->gridModel()->CreateAllItems();
  }
  AtualizaCaptionsColunas();
  mostrarTotal();
}

void TfrmModeloConsultaTabelaUnica::qrConsultaAfterOpen() {
  if (FConta) return;
  for (int i = 0; i < qrConsulta->FieldCount(); ++i) qrConsulta->Fields(i).Visible = false;
  nomesdb_campos.clear();
  for (int i = 0; i < campos_visiveis.size(); ++i) {
    const int n = campos_visiveis[i];
    if (n < 0 || n >= qrConsulta->FieldCount()) continue;
    db::Field& f = qrConsulta->Fields(n);
    f.Visible = true;
    if (campos_visiveis.size() == caption_campos.size()) f.DisplayLabel = caption_campos[i];
    while (nomesdb_campos.size() < i) nomesdb_campos << QString();
    nomesdb_campos << f.FieldName();
    if (f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Numeric)
      f.DisplayFormat = QStringLiteral("#,##0.00");
  }
}

void TfrmModeloConsultaTabelaUnica::AtualizaCaptionsColunas() {
  dbui::DBGridModel* m = cxGrid1->gridModel();
  QVector<int> mostradas;
  for (int c = 0; c < m->ColumnCount(); ++c)
    if (m->columnShown(c)) mostradas << c;
  for (int k = 0; k < mostradas.size(); ++k) {
    dbui::DBGridColumn& col = m->Columns(mostradas[k]);
    col.FitToContent = (k == 0 || k == mostradas.size() - 1);
    if (db::Field* f = m->columnField(mostradas[k])) col.Caption = f->displayLabel();
  }
  m->columnsChanged();
}

int TfrmModeloConsultaTabelaUnica::campoFiltroSelecionado() const {
  const int k = cbCampoFiltro->currentIndex();
  return (k >= 0 && k < camposCombo_.size()) ? camposCombo_[k] : -1;
}

void TfrmModeloConsultaTabelaUnica::btPesquisarClick() {
  const int n = campoFiltroSelecionado();
  const auto& defs = qrConsulta->fieldDefs();
  if (n < 0 || n >= defs.size()) return;
  const int pos = campos_visiveis.indexOf(n);
  const QString coluna = (pos >= 0 && pos < nomesdb_campos.size() && !nomesdb_campos[pos].isEmpty())
                             ? nomesdb_campos[pos]
                             : defs[n].name;
  const db::FieldType tipo = defs[n].type;
  const QString texto = edBusca->text();

  // The typed value always travels as a parameter of the statement.
  const CondicaoBusca busca = MontarCondicaoBusca(
      coluna, tipo, texto,
      {.padraoTexto = QStringLiteral("%") + EscaparLike(texto) + QStringLiteral("%"),
       .semAcentos = true,
       .booleanoSemCondicao = true});
  if (!busca.valida) {
    edBusca->setFocus();
    return;
  }
  const QString condicao =
      (busca.condicao.isEmpty() ? QString() : QStringLiteral(" and %1 ").arg(busca.condicao)) + QStringLiteral("[sit][outros]");

  QStringList linhas = qrConsulta->SQL.lines();
  if (linhas.size() == i_where)
    linhas << condicao;
  else
    linhas[i_where] = condicao;
  qrConsulta->SQL.setText(substituirMarcadores(linhas.join(QLatin1Char('\n'))));
  if (!busca.parametro.isEmpty()) qrConsulta->ParamByName(busca.parametro).setValue(busca.valor);
  qrConsulta->Open();
  AtualizaCaptionsColunas();
  mostrarTotal();
}

void TfrmModeloConsultaTabelaUnica::edBuscaChange() {
  // Always this form's search, also where a child gives "Filtrar" its own action.
  if (edBusca->text().size() > 2) TfrmModeloConsultaTabelaUnica::btPesquisarClick();
}

void TfrmModeloConsultaTabelaUnica::edBuscaKeyUp(int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    btAbrirRegistroClick();
  } else if (Key == Qt::Key_Up) {
    cxGrid1->setFocus();
    if (qrConsulta->Active()) qrConsulta->Last();
  } else if (Key == Qt::Key_Down) {
    cxGrid1->setFocus();
    if (qrConsulta->Active()) qrConsulta->Next();
  }
}

void TfrmModeloConsultaTabelaUnica::ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloConsulta::ControlKeyUp(control, Key, Shift);
  if (control == edBusca && Key) edBuscaKeyUp(Key, Shift);
}

void TfrmModeloConsultaTabelaUnica::FormShow() {
  TfrmModeloConsulta::FormShow();
  if (!FOutrosFiltros.isEmpty()) TfrmModeloConsultaTabelaUnica::btPesquisarClick();
  edBusca->setFocus();
}

void TfrmModeloConsultaTabelaUnica::Atualizar() {
  if (!qrConsulta->Active()) return;
  qrConsulta->Refresh();
  AtualizaCaptionsColunas();
  mostrarTotal();
}

void TfrmModeloConsultaTabelaUnica::AbrirCadastro(const QString& classe, int id) {
  {
    auto f = CriarFormulario(classe, this, {id});
    ExibirModal(*f);
  }
  Atualizar();
}

bool TfrmModeloConsultaTabelaUnica::TemRegistros() const { return qrConsulta->Active() && !qrConsulta->IsEmpty(); }
