#include "sales/entry/TfrmOrcamentofechaorcamento.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

TfrmOrcamentofechaorcamento::TfrmOrcamentofechaorcamento(QWidget* sender, int id, const QString& tipo)
    : TfrmModelo(sender), tipo_fechamento(tipo), id_orcamento(id) {
  setCaption(QStringLiteral("FECHAMENTO - ATENDIMENTO"));
  auto* g = new QGridLayout(PnlDados);
  auto rotulo = [this](const QString& t) { return new QLabel(t, PnlDados); };
  // A discount above the lines' sum shows the negative total it gives.
  edValorTotal = new TCampoValor(PnlDados, -9999999, 9999999);
  edValorTotal->setReadOnly(true);
  edValorTotal->setFocusPolicy(Qt::NoFocus);
  edPercDesconto = new TCampoValor(PnlDados, 0, 100);
  edValorDesconto = new TCampoValor(PnlDados);
  edPercAcrescimo = new TCampoValor(PnlDados, 0, 100);
  edValorAcrescimo = new TCampoValor(PnlDados);
  edPercDesconto->OnExit = [this] { executar([this] { edPercDescontoExit(); }); };
  edValorDesconto->OnExit = [this] { executar([this] { edValorDescontoExit(); }); };
  edPercAcrescimo->OnExit = [this] { executar([this] { edPercAcrescimoExit(); }); };
  edValorAcrescimo->OnExit = [this] { executar([this] { edValorAcrescimoExit(); }); };
  edParcelas = new QSpinBox(PnlDados);
  edParcelas->setRange(1, 99);
  edParcelas->setValue(1);
  connect(edParcelas, &QSpinBox::valueChanged, this, [this] { executar([this] { edParcelasChange(); }); });
  lbValorParcelas = rotulo(QStringLiteral("Valor das parcelas é R$"));
  lbFormaPgto = rotulo(QStringLiteral("Formas de pagamento:"));
  cbFormaPgto = new QComboBox(PnlDados);
  lbFinalizar = rotulo(QStringLiteral("Finalizar como:"));
  rgFinalizar = new QGroupBox(PnlDados);
  auto* rl = new QHBoxLayout(rgFinalizar);
  rbVendaPdv = new QRadioButton(QStringLiteral("Venda (PDV)"), rgFinalizar);
  rbNotaFiscal = new QRadioButton(QStringLiteral("Nota Fiscal"), rgFinalizar);
  rl->addWidget(rbVendaPdv);
  rl->addWidget(rbNotaFiscal);
  lbVenda = rotulo(QString());
  lbCliente = rotulo(QString());

  g->addWidget(rotulo(QStringLiteral("VENDA:")), 0, 0);
  g->addWidget(lbVenda, 0, 1);
  g->addWidget(rotulo(QStringLiteral("CLIENTE:")), 0, 2);
  g->addWidget(lbCliente, 0, 3);
  g->addWidget(rotulo(QStringLiteral("Valor Total: R$")), 1, 0);
  g->addWidget(edValorTotal, 1, 1);
  g->addWidget(rotulo(QStringLiteral("Desconto:")), 2, 0);
  g->addWidget(edPercDesconto, 2, 1);
  g->addWidget(rotulo(QStringLiteral("%")), 2, 2);
  g->addWidget(edValorDesconto, 2, 3);
  g->addWidget(rotulo(QStringLiteral("Acréscimo:")), 3, 0);
  g->addWidget(edPercAcrescimo, 3, 1);
  g->addWidget(rotulo(QStringLiteral("%")), 3, 2);
  g->addWidget(edValorAcrescimo, 3, 3);
  g->addWidget(rotulo(QStringLiteral("Parcelas:")), 4, 0);
  g->addWidget(edParcelas, 4, 1);
  g->addWidget(lbValorParcelas, 4, 2, 1, 2);
  g->addWidget(lbFormaPgto, 5, 0);
  g->addWidget(cbFormaPgto, 5, 1, 1, 3);
  g->addWidget(lbFinalizar, 6, 0);
  g->addWidget(rgFinalizar, 6, 1, 1, 3);
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  btConfirma = adicionarBotao(QStringLiteral("Confirma"), [this] { btConfirmaClick(); });

  // 1. What the kind shows.
  const bool comoOrcamento = tipo_fechamento == QStringLiteral("O");
  for (QWidget* w : {static_cast<QWidget*>(cbFormaPgto), static_cast<QWidget*>(lbFormaPgto),
                     static_cast<QWidget*>(lbFinalizar), static_cast<QWidget*>(rgFinalizar)})
    w->setVisible(!comoOrcamento);
  lbValorParcelas->setVisible(comoOrcamento);

  // 2. The quote: its line sum and its customer (a customer of another company
  // counts, as the editor accepts any; the session company's row first).
  qrOrcamento = AbrirConsulta(
      QStringLiteral("select o.id_orcamento, o.id_empresa, o.id_cliente, o.data, o.id_usuario, o.valor_total,"
                     " o.valor_desconto, o.valor_acrescimo, o.id_situacao, o.parcelas, o.id_formapgto,"
                     " o.tipo_fechamento, i.total_itens, c.cli_001 as codigo_cliente, c.emp_001,"
                     " c.cli_002 as nome_cliente"
                     " from orcamento o"
                     " join (select id_orcamento, id_empresa, sum(valor_total) as total_itens from orcamento_item"
                     "       group by id_orcamento, id_empresa) i"
                     "   on i.id_orcamento = o.id_orcamento and i.id_empresa = o.id_empresa"
                     " join lateral (select cli_001, emp_001, cli_002 from clientes where cli_001 = o.id_cliente"
                     "       order by (emp_001 = o.id_empresa) desc, emp_001 limit 1) c on true"
                     " where o.id_orcamento = :ORC and o.id_empresa = :EMP"),
      ArrayDeVariant(id, Projeto.iEmp));
  encontrado = !qrOrcamento->IsEmpty();
  auto f = [this](const char* campo) -> db::Field& { return qrOrcamento->FieldByName(QString::fromLatin1(campo)); };
  if (encontrado) {
    total_itens = f("total_itens").AsFloat();
    valor_desconto = f("valor_desconto").AsFloat();
    valor_acrescimo = f("valor_acrescimo").AsFloat();
    valor_total = f("valor_total").AsFloat();
    lbVenda->setText(QString::number(id));
    lbCliente->setText(f("nome_cliente").AsString());
  }

  // 3. The payment methods; the first one is chosen.
  qrFormaPgto = AbrirConsulta(
      QStringLiteral("select for_001 as codigo, for_002 as descricao from formapgto where sit_001 = 4 and emp_001 = :EMP"),
      ArrayDeVariant(Projeto.iEmp));
  for (qrFormaPgto->First(); !qrFormaPgto->Eof(); qrFormaPgto->Next())
    cbFormaPgto->addItem(qrFormaPgto->FieldByName(QStringLiteral("descricao")).AsString(),
                         qrFormaPgto->FieldByName(QStringLiteral("codigo")).AsInteger());
  cbFormaPgto->setCurrentIndex(cbFormaPgto->count() > 0 ? 0 : -1);

  // 4. The settings.
  const bool desconto = LerConfiguracaoBoolean(QStringLiteral("CKPERMITEDESCONTOFECHAMENTOORCAMENTO"), QString(), false);
  const bool acrescimo = LerConfiguracaoBoolean(QStringLiteral("CKPERMITEACRESCIMOFECHAMENTOORCAMENTO"), QString(), false);
  edPercDesconto->setEnabled(desconto);
  edValorDesconto->setEnabled(desconto);
  edPercAcrescimo->setEnabled(acrescimo);
  edValorAcrescimo->setEnabled(acrescimo);

  // 5. The figures as stored.
  edValorTotal->setValue(valor_total);
  edValorDesconto->setValue(valor_desconto);
  edValorAcrescimo->setValue(valor_acrescimo);
  CalcularParcelas();
  edPercAcrescimo->setValue(Percentual(valor_acrescimo));
  edPercDesconto->setValue(Percentual(valor_desconto));

  // 6. The finishing kind as stored.
  const bool pdv = encontrado && f("tipo_fechamento").AsString() == QStringLiteral("P");
  (pdv ? rbVendaPdv : rbNotaFiscal)->setChecked(true);
  resize(560, 360);
}

double TfrmOrcamentofechaorcamento::Percentual(double valor) const {
  return total_itens != 0 ? valor / total_itens * 100 : 0;
}

void TfrmOrcamentofechaorcamento::AtualizarValores() {
  valor_total = total_itens - valor_desconto + valor_acrescimo;
  edValorTotal->setValue(valor_total);
  CalcularParcelas();
}

void TfrmOrcamentofechaorcamento::CalcularParcelas() {
  lbValorParcelas->setText(txt::Format(QStringLiteral("O Valor das parcelas é R$%.2f"), {valor_total / edParcelas->value()}));
}

void TfrmOrcamentofechaorcamento::edParcelasChange() { CalcularParcelas(); }

void TfrmOrcamentofechaorcamento::PercentualDigitado(TCampoValor* percentual, TCampoValor* campoValor, double& valor) {
  percentual->commit();
  if (total_itens == 0) percentual->setValue(0);
  valor = total_itens * percentual->Value() / 100;
  campoValor->setValue(valor);
  AtualizarValores();
}

void TfrmOrcamentofechaorcamento::ValorDigitado(TCampoValor* campoValor, TCampoValor* percentual, double& valor) {
  campoValor->commit();
  valor = campoValor->Value();
  percentual->setValue(Percentual(valor));
  AtualizarValores();
}

void TfrmOrcamentofechaorcamento::edPercDescontoExit() { PercentualDigitado(edPercDesconto, edValorDesconto, valor_desconto); }

void TfrmOrcamentofechaorcamento::edValorDescontoExit() { ValorDigitado(edValorDesconto, edPercDesconto, valor_desconto); }

void TfrmOrcamentofechaorcamento::edPercAcrescimoExit() {
  PercentualDigitado(edPercAcrescimo, edValorAcrescimo, valor_acrescimo);
}

void TfrmOrcamentofechaorcamento::edValorAcrescimoExit() {
  ValorDigitado(edValorAcrescimo, edPercAcrescimo, valor_acrescimo);
}

int TfrmOrcamentofechaorcamento::FormaPagamento() const {
  return cbFormaPgto->currentIndex() >= 0 ? cbFormaPgto->currentData().toInt() : 0;
}

void TfrmOrcamentofechaorcamento::btConfirmaClick() {
  if (valor_desconto > 0 && valor_acrescimo > 0) {
    ui::Mensagem(QStringLiteral("Não é possível aplicar desconto e acréscimo simultaneamente!"), QStringLiteral("Atenção"),
                 ui::Ok, ui::Icon::Information, ui::Ok);
    edPercDesconto->setFocus();
    return;
  }
  // A quote without lines or customer (or deleted meanwhile) has nothing to
  // close: writing the empty view would zero its totals.
  if (!encontrado) {
    ui::Aviso(QStringLiteral("Orçamento não encontrado!"));
    return;
  }
  const QString tipo = rbVendaPdv->isChecked() ? QStringLiteral("P") : QStringLiteral("N");
  const int linhas = ExecutarSQLParametros(
      QStringLiteral("update orcamento set valor_total = :TOT, valor_desconto = :DESC, valor_acrescimo = :ACR,"
                     " id_situacao = :SIT, id_formapgto = :FPG, parcelas = :PAR, tipo_fechamento = :TIPO"
                     " where id_orcamento = :ORC and id_empresa = :EMP"),
      ArrayDeVariant(valor_total, valor_desconto, valor_acrescimo, tipo_fechamento == QStringLiteral("O") ? 4 : 11,
                     idOuNulo(FormaPagamento()), edParcelas->value(), tipo, id_orcamento, Projeto.iEmp));
  if (linhas == 0) {
    ui::Aviso(QStringLiteral("Orçamento não encontrado!"));
    return;
  }
  Tag = 1;
  Close();
}

void TfrmOrcamentofechaorcamento::btCancelaClick() {
  Tag = 0;
  Close();
}

void TfrmOrcamentofechaorcamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    QWidget* foco = QApplication::focusWidget();
    if (foco == btConfirma || foco == btCancela) return;
    Key = 0;
    focusNextChild();
  }
}
