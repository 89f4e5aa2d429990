/*
 * Keeps employees' vouchers in the table VALES: a dialog inserts one and prints its receipt, and a
 * list filters, settles, deletes and reprints them. Rows are never removed here; their status is 1
 * (PAGO), 2 (EXCLUIDO) or 3 (BAIXADO). Receipts and reports are first built as plain text with
 * printer tags, then sent through ImprimirTextoCaixa, whose false result lets the forms tell the
 * user. After "Novo", "Excluir" and "Baixar" the list runs Carregar again, which rebuilds the
 * query from the filter controls and recomputes the total.
 */
#include "catalog/Vales.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/devices/PosPrinter.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "shell/LayoutTexto.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace {

// Characters in a printed line. The widths used in the report below are chosen against it.
constexpr int kColunas = 48;
const QString kCRLF = QStringLiteral("\r\n");
const QString kImpressoraCaixa = QStringLiteral("CAIXA");

// A data text centred in the line, as it joins the layout (its tags print as text).
QString centro(const QString& dado) { return dev::EscaparTagsPos(AlinharTexto(dado, QStringLiteral("C"), kColunas)); }

QStringList linhasCabecalho(const CabecalhoVale& c) {
  // The tags stand outside centro, which would escape them and print them as text. In the second
  // line the fixed words and the date take 11 + 16 + 11 = 38 characters, which leaves 10 of the 48
  // for the operator.
  return {QStringLiteral("</zera></ae>") + centro(c.empresa),
          centro(QStringLiteral("Impressão: ") + txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), c.impressao) +
                 QStringLiteral(" Operador: ") + c.operador)};
}

const QString kFalhaImpressao = QStringLiteral("Não foi possível imprimir na impressora CAIXA, verifique a impressora!");

// After "Recibo" and "Imprimir": the success message only when the text went out.
void InformarImpressao(bool impresso) {
  if (impresso)
    ui::Informacao(QStringLiteral("Recibo impresso com sucesso."));
  else
    ui::Aviso(kFalhaImpressao);
}

// Rounding comes before any test, so the check for zero, the stored amount, the receipt and the
// list's equality filter all work on the same figure.
double lerValor(const TCampoValor& edit) { return txt::ArredondarMoeda(edit.Value()); }

}  // namespace

// ================================================================ texts

CabecalhoVale LerCabecalhoVale() {
  // The company query belongs to the menu and is shared, so it is opened just when closed and left
  // open. Without a company row the name is blank.
  db::Query& empresa = frmmenu().qrEmpresa();
  if (!empresa.Active()) empresa.Open();
  return {.empresa = empresa.IsEmpty() ? QString() : empresa.FieldByName(QStringLiteral("emp_003")).AsString(),
          .operador = Projeto.sUsuario,
          .impressao = app::agora()};
}

// The header carries the time of printing and DATA the day of the voucher, so a receipt printed
// again later differs in its header alone. The empty QTime is fine for a date-only format: Qt
// turns it into midnight when the date is valid.
QString MontarReciboVale(const CabecalhoVale& cabecalho, const ReciboVale& recibo) {
  QStringList l = linhasCabecalho(cabecalho);
  l << QStringLiteral("</linha_simples>") << centro(QStringLiteral("COMPROVANTE VALE"))
    << QStringLiteral("</linha_simples>")
    << txt::Format(QStringLiteral("VALOR R$: %.2f   DATA: %s"),
                   {recibo.valor, txt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(recibo.data, QTime()))})
    << QString() << QString() << centro(QStringLiteral("___________________________")) << centro(recibo.funcionario)
    << QStringLiteral("</linha_simples>") << QStringLiteral("</corte>");
  return l.join(kCRLF);
}

QString MontarRelatorioVales(const CabecalhoVale& cabecalho, const QVector<LinhaRelatorioVale>& linhas) {
  QStringList l = linhasCabecalho(cabecalho);
  l << QStringLiteral("</linha_simples>") << centro(QStringLiteral("RELATORIO DE VALES"))
    << QStringLiteral("</linha_simples>") << QStringLiteral("ID    VALOR    DATA     STATUS           USUARIO")
    << QStringLiteral("</linha_simples>");
  // Adds up the lines handed in, whatever their status, so the total always matches what is
  // printed above it.
  double total = 0;
  for (const LinhaRelatorioVale& v : linhas) {
    total += v.valor;
    // The columns take 5 + 8 + 1 + 8 + 1 + 8 + 15 = 46 of the 48 characters, and "EXCLUIDO" fills
    // its 8 exactly. Just the user's name is escaped, being the one free text; the rest are
    // numbers, dates and fixed status words.
    l << AlinharTexto(QString::number(v.id), QStringLiteral("E"), 5) +
             AlinharTexto(txt::Format(QStringLiteral("%.2f"), {v.valor}), QStringLiteral("D"), 8) + QLatin1Char(' ') +
             AlinharTexto(txt::FormatDateTime(QStringLiteral("dd/mm/yy"), v.data), QStringLiteral("D"), 8) +
             QLatin1Char(' ') + AlinharTexto(v.status, QStringLiteral("D"), 8) +
             dev::EscaparTagsPos(AlinharTexto(v.usuario, QStringLiteral("D"), 15));
  }
  // The label with its spaces is 16 characters and the amount gets 32, which together fill the 48
  // of the line.
  l << QStringLiteral("</linha_simples>")
    << QStringLiteral("TOTAL GERAL:    ") + AlinharTexto(txt::Format(QStringLiteral("R$ %.2f"), {total}), QStringLiteral("D"), 32)
    << QStringLiteral("</corte>");
  return l.join(kCRLF);
}

// Returns false for a printer that cannot be set up and for a job that fails, so callers have one
// result to test. If PosPrinterErro escaped, btConfirmarClick would stop after its insert with the
// dialog still open, and a second "Confirmar" would save the voucher twice. Other exceptions pass
// through.
bool ImprimirTextoCaixa(const QString& texto) {
  try {
    // A printer that cannot be set up leaves its reason in the status bar.
    return ImprimirNoSetor(kImpressoraCaixa, texto);
  } catch (const dev::PosPrinterErro& e) {
    // A job that failed: the printer was released; the reason goes where a set-up failure's does.
    AvisoBarraStatus(QStringLiteral("Erro Impressora POS: ") + e.message());
    return false;
  }
}

// Offers employees whose sit_001 is 4, the value of a ticked "Ativo". The name is what is shown
// and the user code travels as the item's data.
void CarregarFuncionariosVale(QComboBox& combo) {
  combo.clear();
  auto q = AbrirConsulta(QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios"
                                        " where sit_001 = 4 and b_funcionario order by usu_002"),
                         {});
  for (q->First(); !q->Eof(); q->Next())
    combo.addItem(q->FieldByName(QStringLiteral("nome")).AsString(), q->FieldByName(QStringLiteral("id_usuario")).AsInteger());
  // Qt selects the first entry when items are added to an empty combo. Without this reset the
  // dialog would open with an employee already chosen, and the list would be filtered by that
  // person.
  combo.setCurrentIndex(-1);
}

// ================================================================ TfrmValeInserir

TfrmValeInserir::TfrmValeInserir(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Inclusão de Vale"));
  resize(460, 280);
  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 8, 10, 8);
  cbUsuario = new QComboBox(PnlDados);
  cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
  edValor = new TCampoValor(PnlDados);
  edValor->setObjectName(QStringLiteral("edValor"));
  edMotivo = new QLineEdit(PnlDados);
  edMotivo->setObjectName(QStringLiteral("edMotivo"));
  edMotivo->setMaxLength(400);
  g->addWidget(new QLabel(QStringLiteral("Usuário"), PnlDados), 0, 0);
  g->addWidget(cbUsuario, 1, 0);
  g->addWidget(new QLabel(QStringLiteral("Valor"), PnlDados), 2, 0);
  g->addWidget(edValor, 3, 0);
  g->addWidget(new QLabel(QStringLiteral("Motivo"), PnlDados), 4, 0);
  g->addWidget(edMotivo, 5, 0);
  g->setRowStretch(6, 1);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  CarregarFuncionariosVale(*cbUsuario);
}

// Gives -1 when nothing is chosen. The caller refuses everything below 1, which also covers item
// data that does not convert, since toInt then yields 0.
int TfrmValeInserir::UsuarioEscolhido() const {
  return cbUsuario->currentIndex() < 0 ? -1 : cbUsuario->currentData().toInt();
}

void TfrmValeInserir::FormShow() {
  TfrmModelo::FormShow();
  cbUsuario->setFocus();
}

void TfrmValeInserir::btConfirmarClick() {
  const int usuario = UsuarioEscolhido();
  if (usuario < 1) {
    ui::Aviso(QStringLiteral("Usuário obrigatório, verifique..."));
    cbUsuario->setFocus();
    return;
  }
  const double valor = lerValor(*edValor);
  // Written as a negation so that a value that is not a number is refused too; a test for "less
  // than or equal to zero" would let it pass.
  if (!(valor > 0)) {
    ui::Aviso(QStringLiteral("Valor tem que ser maior que zero, verifique..."));
    edValor->setFocus();
    return;
  }
  // One clock reading serves the row and the receipt, so both show the same day even if midnight
  // passes in between.
  const QDateTime agora = app::agora();
  // The closing 1 is the status PAGO, the state from which btBaixarClick can settle the voucher.
  // The reason may be empty; it is not checked.
  ExecutarSQLParametros(QStringLiteral("INSERT INTO VALES(id_usuario, valor, data, obs, status) values (:USU, :VLR, :DAT, :OBS, :STS)"),
                        ArrayDeVariant(usuario, valor, agora, edMotivo->text(), 1));
  // The voucher stays saved whatever the printer does; a receipt that did not
  // go out is said so (it can be printed again from the list).
  if (!ImprimirTextoCaixa(MontarReciboVale(LerCabecalhoVale(),
                                           {.valor = valor, .data = agora.date(), .funcionario = cbUsuario->currentText()})))
    ui::Aviso(kFalhaImpressao);
  // Reached only once the voucher is saved, so cancelling leaves Tag as it was.
  Tag = 1;
  Close();
}

void TfrmValeInserir::btCancelarClick() { Close(); }

// Escape cancels from any control. Enter walks through the fields in the order they were created,
// which is Qt's default tab order: employee, amount, reason, and in the last one it confirms. Key
// is set to 0 for keys handled here, but left alone when a button has the focus.
void TfrmValeInserir::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    QWidget* foco = focusWidget();
    if (foco == btConfirmar || foco == btCancelar) return;  // the button takes it
    Key = 0;
    if (foco == edMotivo)
      executar([this] { btConfirmarClick(); });
    else
      focusNextChild();
  }
}

// ================================================================ TfrmVales

TfrmVales::TfrmVales(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Vales de Funcionários"));
  setTitulo(QStringLiteral("Vales"));
  resize(900, 560);
  auto* v = new QVBoxLayout(PnlDados);
  v->setContentsMargins(10, 8, 10, 8);
  auto* filtros = new QGridLayout;
  v->addLayout(filtros);
  // Puts a label in row 0 and its control in row 1 of the same column. The filter button has no
  // label, so it is placed straight into row 1.
  auto coluna = [&](const QString& rotulo, QWidget* w, int c) {
    filtros->addWidget(new QLabel(rotulo, PnlDados), 0, c);
    filtros->addWidget(w, 1, c);
  };
  dtInicial = new QDateEdit(PnlDados);
  dtInicial->setObjectName(QStringLiteral("dtInicial"));
  dtInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  dtInicial->setCalendarPopup(true);
  dtFinal = new QDateEdit(PnlDados);
  dtFinal->setObjectName(QStringLiteral("dtFinal"));
  dtFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  dtFinal->setCalendarPopup(true);
  cbUsuario = new QComboBox(PnlDados);
  cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
  edValor = new TCampoValor(PnlDados);
  edValor->setObjectName(QStringLiteral("edValor"));
  cbStatus = new QComboBox(PnlDados);
  cbStatus->setObjectName(QStringLiteral("cbStatus"));
  cbStatus->addItems({QStringLiteral("TODOS"), QStringLiteral("PAGO"), QStringLiteral("BAIXADO"), QStringLiteral("EXCLUIDO")});
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });
  coluna(QStringLiteral("Data Inicial"), dtInicial, 0);
  coluna(QStringLiteral("Data Final"), dtFinal, 1);
  coluna(QStringLiteral("Usuário"), cbUsuario, 2);
  coluna(QStringLiteral("Valor"), edValor, 3);
  coluna(QStringLiteral("Status"), cbStatus, 4);
  filtros->addWidget(btFiltrar, 1, 5);
  filtros->setColumnStretch(2, 1);

  qrVales = std::make_shared<db::Query>(&frmmenu().Conexao());
  // The grid's rows are never edited in place: changes go out as separate UPDATE statements,
  // followed by a reload.
  qrVales->ReadOnly = true;
  dsVales = new dbui::DataSource(qrVales, this);
  gridVales = new dbui::DBGrid(PnlDados);
  gridVales->setObjectName(QStringLiteral("gridVales"));
  gridVales->EmptyText.clear();
  gridVales->setDataSource(dsVales);
  v->addWidget(gridVales, 1);
  lbTotal = new QLabel(PnlDados);
  lbTotal->setObjectName(QStringLiteral("lbTotal"));
  lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  v->addWidget(lbTotal);

  btNovo = adicionarBotao(QStringLiteral("Novo"), [this] { btNovoClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  btBaixar = adicionarBotao(QStringLiteral("Baixar"), [this] { btBaixarClick(); });
  btRecibo = adicionarBotao(QStringLiteral("Recibo"), [this] { btReciboClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  // Carregar reads the filter controls, so they are prepared first. A QDateEdit starts at 1
  // January 2000; setting both dates to today makes the list open on today's vouchers.
  CarregarFuncionariosVale(*cbUsuario);
  dtInicial->setDate(app::agora().date());
  dtFinal->setDate(app::agora().date());
  Carregar();
}

TfrmVales::~TfrmVales() = default;

// Each optional filter is tested twice, once to add its condition and once to set its parameter.
// The two tests have to stay the same, or a placeholder and its value would no longer match. The
// left join keeps vouchers whose user row is missing, with an empty name.
void TfrmVales::Carregar() {
  // The whole of each day: from its start to the start of the day after the end date.
  QString sql = QStringLiteral(
      "select v.id, v.data, v.valor, u.usu_002 as NomeUsuario,"
      " case v.status when 1 then 'PAGO' when 2 then 'EXCLUIDO' when 3 then 'BAIXADO' end as StatusDesc,"
      " v.obs, v.status, v.id_usuario"
      " from vales v left join usuarios u on u.usu_001 = v.id_usuario"
      " where v.data >= :DTINI and v.data < :DTFIM and v.status in (1, 2, 3)");
  const int usuario = cbUsuario->currentIndex() < 0 ? -1 : cbUsuario->currentData().toInt();
  // Zero means no filter on the amount; a positive value finds vouchers of exactly that amount.
  const double valor = lerValor(*edValor);
  if (usuario > 0) sql += QStringLiteral(" and v.id_usuario = :USU");
  if (valor > 0) sql += QStringLiteral(" and v.valor = :VLR");
  const QString status = cbStatus->currentText();
  // Chosen by text because the combo's order differs from the stored codes: BAIXADO is entry 2 but
  // code 3, and EXCLUIDO is entry 3 but code 2. A 0 left here means all three statuses.
  int codigoStatus = 0;
  if (status == QLatin1String("PAGO")) codigoStatus = 1;
  if (status == QLatin1String("BAIXADO")) codigoStatus = 3;
  if (status == QLatin1String("EXCLUIDO")) codigoStatus = 2;
  if (codigoStatus) sql += QStringLiteral(" and v.status = :STS");
  sql += QStringLiteral(" order by v.data");

  qrVales->Close();
  qrVales->SQL.setText(sql);
  // With 10/03 in both fields the range runs from 10/03 00:00 up to, but not including, 11/03
  // 00:00. If the first date is later, say 12/03 to 10/03, no row can match and the list is simply
  // empty.
  qrVales->ParamByName(QStringLiteral("DTINI")).setAsDateTime(QDateTime(dtInicial->date(), QTime(0, 0)));
  qrVales->ParamByName(QStringLiteral("DTFIM")).setAsDateTime(QDateTime(dtFinal->date().addDays(1), QTime(0, 0)));
  if (usuario > 0) qrVales->ParamByName(QStringLiteral("USU")).setAsInteger(usuario);
  if (valor > 0) qrVales->ParamByName(QStringLiteral("VLR")).setAsFloat(valor);
  if (codigoStatus) qrVales->ParamByName(QStringLiteral("STS")).setAsInteger(codigoStatus);
  qrVales->Open();
  // Hidden from the grid but still selected, because btBaixarClick reads status from the current
  // row.
  for (const char* oculto : {"status", "id_usuario"}) qrVales->FieldByName(QLatin1String(oculto)).Visible = false;
  const std::pair<const char*, const char*> rotulos[] = {{"id", "ID"},          {"data", "Data / Hora"},
                                                         {"valor", "Valor"},    {"NomeUsuario", "Usuário"},
                                                         {"StatusDesc", "Status"}, {"obs", "Motivo"}};
  // The labels are narrow strings with accents, such as "Usuário", so they are decoded as UTF-8;
  // the field names are plain ASCII, for which Latin-1 is enough.
  for (const auto& [campo, rotulo] : rotulos) qrVales->FieldByName(QLatin1String(campo)).DisplayLabel = QString::fromUtf8(rotulo);
  qrVales->FieldByName(QStringLiteral("valor")).DisplayFormat = QStringLiteral("#,##0.00");
  qrVales->FieldByName(QStringLiteral("data")).DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
  gridVales->gridModel()->CreateAllItems();

  Total = qrVales->Sum(QStringLiteral("valor"));
  lbTotal->setText(txt::Format(QStringLiteral("Tota R$: %.2f"), {Total}));
  // The buttons act on the current row, so after any reload the selection is the first voucher,
  // not the one selected before.
  qrVales->First();
}

void TfrmVales::btFiltrarClick() { Carregar(); }

// The inner block destroys the dialog before the list reloads. The reload also happens after a
// cancel, which then merely refreshes the rows.
void TfrmVales::btNovoClick() {
  {
    TfrmValeInserir f(this);
    ExibirModal(f);
  }
  Carregar();
}

void TfrmVales::btExcluirClick() {
  if (qrVales->IsEmpty()) return;
  if (!Pergunta(QStringLiteral("Deseja excluir este vale?"))) return;
  ExecutarSQLParametros(QStringLiteral("UPDATE VALES SET STATUS = 2 WHERE ID = :ID"),
                        qrVales->FieldByName(QStringLiteral("id")).Value());
  Carregar();
}

void TfrmVales::btBaixarClick() {
  // The emptiness test comes first, so status is read only when there is a row. A voucher that is
  // not PAGO is passed over without a message.
  if (qrVales->IsEmpty() || qrVales->FieldByName(QStringLiteral("status")).AsInteger() != 1) return;
  if (!Pergunta(QStringLiteral("Deseja BAIXAR este vale?"))) return;
  // Only a voucher still paid out is settled (another terminal may have deleted it meanwhile).
  ExecutarSQLParametros(QStringLiteral("UPDATE VALES SET STATUS = 3 WHERE ID = :ID AND STATUS = 1"),
                        qrVales->FieldByName(QStringLiteral("id")).Value());
  // If the status changed elsewhere, the UPDATE touches no row, and the reload shows the voucher's
  // present state.
  Carregar();
}

void TfrmVales::btReciboClick() {
  if (qrVales->IsEmpty()) return;
  // Uses the dialog's own text builder, fed from the current row, so no new query on the voucher
  // is needed.
  const bool impresso = ImprimirTextoCaixa(
      MontarReciboVale(LerCabecalhoVale(), {.valor = qrVales->FieldByName(QStringLiteral("valor")).AsFloat(),
                                            .data = qrVales->FieldByName(QStringLiteral("data")).AsDateTime().date(),
                                            .funcionario = qrVales->FieldByName(QStringLiteral("NomeUsuario")).AsString()}));
  InformarImpressao(impresso);
}

// Prints the rows as last loaded, not the filter controls as they stand now: dates changed without
// pressing "Filtrar" do not affect the report.
void TfrmVales::btImprimirClick() {
  if (qrVales->IsEmpty()) return;
  QVector<LinhaRelatorioVale> linhas;
  // Keeps the grid from following the cursor through the whole walk. The cursor is back on the
  // first row before the controls are enabled again, so the earlier selection is lost.
  qrVales->DisableControls();
  for (qrVales->First(); !qrVales->Eof(); qrVales->Next())
    linhas.push_back({.id = qrVales->FieldByName(QStringLiteral("id")).AsInteger(),
                      .valor = qrVales->FieldByName(QStringLiteral("valor")).AsFloat(),
                      .data = qrVales->FieldByName(QStringLiteral("data")).AsDateTime(),
                      .status = qrVales->FieldByName(QStringLiteral("StatusDesc")).AsString(),
                      .usuario = qrVales->FieldByName(QStringLiteral("NomeUsuario")).AsString()});
  qrVales->First();
  qrVales->EnableControls();
  InformarImpressao(ImprimirTextoCaixa(MontarRelatorioVales(LerCabecalhoVale(), linhas)));
}

void TfrmVales::btCancelarClick() { Close(); }

// The employee combo has no entry for "everyone", so Delete clears the choice. The list itself
// changes at the next Carregar, for example through "Filtrar".
void TfrmVales::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (control == cbUsuario && Key == Qt::Key_Delete) {
    Key = 0;
    cbUsuario->setCurrentIndex(-1);
  }
}
