/*
 * Walks the user through the steps held by Selecao, which also keeps the chosen rows; the form
 * itself holds just the current step's id and its row count. Each change of step goes through
 * SelecionarPasso, which refreshes the title, the navigation and the option buttons together.
 * FormShow loads the steps from ProdutoSelecionado, so the caller must set it before showing the
 * form. Confirming and cancelling go to Selecao first, then set Tag and close.
 */
#include "sales/entry/TfrmFracionadoTouch.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

TfrmFracionadoTouch::TfrmFracionadoTouch(QWidget* owner)
    : TfrmComposicaoTouch(owner, QStringLiteral("Seleção Pacote XXXXX"), QStringLiteral("Pacote")) {
  DefinirItens(Selecao.cdsItens, {{QStringLiteral("nro_item"), QStringLiteral("Item"), {}},
                                  {QStringLiteral("descricao"), QStringLiteral("Produto"), {}},
                                  {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), QStringLiteral("0.000")},
                                  {QStringLiteral("valor_unit"), QStringLiteral("Preço"), QStringLiteral("#,##0.00")},
                                  {QStringLiteral("DescPacote"), QStringLiteral("Pacote"), {}}});

  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("Quantidade"), PnlDados));
  edtQuantidade = new QLineEdit(QStringLiteral("1"), PnlDados);
  edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
  edtQuantidade->setValidator(new QIntValidator(1, 9999, edtQuantidade));
  edtQuantidade->setMaximumWidth(90);
  linha->addWidget(edtQuantidade);
  linha->addStretch(1);
  // Relies on the base class having put a box layout first in PnlDados; index 1 makes the quantity
  // row the second entry in it.
  if (auto* esquerda = qobject_cast<QBoxLayout*>(PnlDados->layout()->itemAt(0)->layout())) esquerda->insertLayout(1, linha);
}

void TfrmFracionadoTouch::FormShow() {
  TfrmComposicaoTouch::FormShow();
  SelecionouFracionados = false;
  // The steps must be loaded before SelecionarPasso(0), which reads them.
  Selecao.Carregar(ProdutoSelecionado);
  SelecionarPasso(0);
  edtQuantidade->setText(QStringLiteral("1"));
  edtQuantidade->setFocus();
  edtQuantidade->selectAll();
}

void TfrmFracionadoTouch::SelecionarPasso(int indice) {
  const int n = Selecao.passos.size();
  // A product without steps arrives here with index 0 and n = 0. FIdPacote then becomes -1, which
  // makes CarregarOpcoes clear the buttons and BotaoClick ignore clicks.
  if (indice < 0 || indice >= n) {
    FIdPacote = -1;
    FQtdeSelecao = 0;
    lblTitulo->clear();
  } else {
    FIdPacote = Selecao.passos[indice].id;
    FQtdeSelecao = Selecao.LinhasDoPasso(FIdPacote);
    lblTitulo->setText(Selecao.passos[indice].descricao);
  }
  MostrarNavegacao(std::max(indice, 0), n);
  // The search text filters the options, so it is cleared before they are loaded; otherwise the
  // term typed for the previous step would hide options of this one.
  LimparPesquisa();
  CarregarOpcoes();
}

void TfrmFracionadoTouch::CarregarOpcoes() {
  if (FIdPacote < 0) {
    LimparBotoes();
    return;
  }
  auto q = Selecao.Opcoes(FIdPacote, edtPesquisa->text());
  MontarBotoes(*q, [](db::Query& r) {
    return r.FieldByName(QStringLiteral("mat_003")).AsString() + QStringLiteral(" R$") +
           txt::FormatFloat(QStringLiteral("0.00"), r.FieldByName(QStringLiteral("preco")).AsFloat());
  });
}

void TfrmFracionadoTouch::edtPesquisaChange() { CarregarOpcoes(); }

void TfrmFracionadoTouch::BotaoClick(int idProduto) {
  const int i = Selecao.Indice(FIdPacote);
  if (i < 0) return;
  const TSelecaoPacote::Escolha e = Selecao.Inserir(FIdPacote, idProduto, this);
  // A step reported as complete moves on to the next; on the last step the form stays where it is.
  if (e == TSelecaoPacote::Escolha::PassoCompleto) {
    if (i + 1 < Selecao.passos.size()) SelecionarPasso(i + 1);
    return;
  }
  // Any other refusal leaves the screen alone, search text included.
  if (e != TSelecaoPacote::Escolha::Inserida) return;
  FQtdeSelecao = Selecao.LinhasDoPasso(FIdPacote);
  const PassoPacote& p = Selecao.passos[i];
  // Only a step of exactly one option moves on by itself. With min 0 and max 1 the user still
  // presses "Avançar" after choosing.
  if (p.max == 1 && p.min == 1 && i + 1 < Selecao.passos.size()) {
    SelecionarPasso(i + 1);
    return;
  }
  LimparPesquisa();
  CarregarOpcoes();
}

void TfrmFracionadoTouch::btAvancarClick() {
  const int i = Selecao.Indice(FIdPacote);
  if (i < 0 || i + 1 >= Selecao.passos.size()) return;
  const PassoPacote& p = Selecao.passos[i];
  // With min 2 and one row chosen the form warns and stays; a step with min 0 can be skipped.
  // Going back checks no minimum.
  if (p.min > 0 && FQtdeSelecao < p.min) {
    ui::Aviso(QStringLiteral("Por favor, deve ser selecionado o mínimo de itens [%1]").arg(p.min));
    return;
  }
  SelecionarPasso(i + 1);
}

void TfrmFracionadoTouch::btVoltarClick() {
  const int i = Selecao.Indice(FIdPacote);
  if (i > 0) SelecionarPasso(i - 1);
}

double TfrmFracionadoTouch::QuantidadePacote() const {
  bool ok = false;
  const double q = edtQuantidade->text().trimmed().toDouble(&ok);
  // The validator still lets the field be empty while editing, so empty, unreadable or
  // non-positive text counts as 1 package.
  return ok && q > 0 ? q : 1;
}

void TfrmFracionadoTouch::btConfirmarClick() {
  if (!Selecao.PodeConfirmar()) {
    AvisarPacotesSemSelecao(Selecao.PassosSemMinimo());
    return;
  }
  const double quantidade = QuantidadePacote();
  // Confirmar can refuse. The form then stays open, and Quantidade and SelecionouFracionados keep
  // their values.
  if (!Selecao.Confirmar(quantidade)) return;
  Quantidade = quantidade;
  SelecionouFracionados = true;
  Tag = 1;
  Close();
}

void TfrmFracionadoTouch::btCancelarClick() {
  SelecionouFracionados = false;
  Selecao.Cancelar();
  Tag = 0;
  Close();
}

void TfrmFracionadoTouch::btExcluirClick() {
  if (!cdsItens->Active() || cdsItens->IsEmpty()) return;
  if (!ConfirmarExclusao()) return;
  Selecao.Excluir(cdsItens->FieldByName(QStringLiteral("nro_item")).AsInteger());
  // The deleted row may belong to another step, so the current step is counted again instead of
  // lowering the count by one.
  FQtdeSelecao = Selecao.LinhasDoPasso(FIdPacote);
}

void TfrmFracionadoTouch::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // Enter in the quantity field leads to the search field; setting Key to 0 and returning keeps
  // the base class from acting on it too.
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ControleAtivo() == edtQuantidade) {
    Key = 0;
    edtPesquisa->setFocus();
    return;
  }
  TfrmComposicaoTouch::FormKeyDown(Key, Shift);
}
