/*
 * Edits the names of four table environments and the range of table numbers of each. The
 * constructor loads the names into a record left open for editing and works the ranges out from
 * the tables themselves, as the ranges have no record of their own. Saving reads the spin boxes
 * through Faixas(), has VerificarFaixasAmbientes judge them, and only then writes tables and names
 * in one transaction. A first number of 0 means an environment not in use, both in the check and
 * in the saving of environments 2 to 4.
 */
#include "catalog/AmbientesMesa.h"

#include <QGridLayout>
#include <QLabel>
#include <limits>

#include "platform/db/Connection.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

// Gives the first refusal found. Inverted ranges are looked for first, because the second pass
// compares a start only with earlier ends and relies on each end not being below its start. With
// 1-20, 21-40, 0-0 and 41-60 all pass: the third is skipped and 41 is above 20, 40 and 0. With
// 15-40 as the second range, 15 <= 20 refuses it. The ranges must also rise with the environment
// number: 30-40 followed by 1-20 is refused although no number repeats.
RecusaFaixas VerificarFaixasAmbientes(const FaixasAmbientes& faixas) {
  for (int k = 0; k < 4; ++k)
    if (faixas[k].final < faixas[k].inicial)
      return {QStringLiteral("Faixa de mesa inválida para o ambiente %1!").arg(k + 1), k + 1};
  // An environment in use (first number not 0) starts above the last number of
  // every environment before it, in use or not.
  for (int j = 1; j < 4; ++j) {
    // An unused environment is not checked itself, but its last number still counts against the
    // later ones; at 0 it does not hinder a start of 1 or more.
    if (faixas[j].inicial == 0) continue;
    for (int i = 0; i < j; ++i)
      if (faixas[j].inicial <= faixas[i].final)
        return {QStringLiteral("Faixas de mesas inválidas! O número da mesa não deve repetir em outro ambiente, "
                               "verifique se não houve sobreposição!"),
                0};
  }
  return {};
}

TfrmVinculacaomesaeambiente::TfrmVinculacaomesaeambiente(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Vinculação mesa e ambiente"));
  resize(620, 340);

  qrAmbiente = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrAmbiente->SQL.setText(QStringLiteral(
      "select id_empresa, ambiente1, ambiente2, ambiente3, ambiente4 from ambiente where id_empresa = :id_empresa"));
  dsAmbiente = new dbui::DataSource(qrAmbiente, this);

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 8, 10, 8);
  g->addWidget(new QLabel(QStringLiteral("Ambiente"), PnlDados), 0, 0);
  g->addWidget(new QLabel(QStringLiteral("Faixa de Mesas"), PnlDados), 0, 1, 1, 4);
  for (int k = 0; k < 4; ++k) {
    const int linha = k + 1;
    edAmbiente[k] = new dbui::DBEdit(PnlDados);
    edAmbiente[k]->setObjectName(QStringLiteral("edAmbiente%1").arg(k + 1));
    edAmbiente[k]->setDataField(QStringLiteral("ambiente%1").arg(k + 1));
    edAmbiente[k]->setDataSource(dsAmbiente);
    g->addWidget(edAmbiente[k], linha, 0);
    auto numero = [this](const QString& nome) {
      auto* s = new QSpinBox(PnlDados);
      s->setObjectName(nome);
      // A spin box clamps values to its range, 0 to 99 by default, so a table number such as 150
      // would be shown, and then saved, as 99.
      s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      return s;
    };
    edMesaInicial[k] = numero(QStringLiteral("edMesaInicial%1").arg(k + 1));
    edMesaFinal[k] = numero(QStringLiteral("edMesaFinal%1").arg(k + 1));
    g->addWidget(new QLabel(QStringLiteral("De"), PnlDados), linha, 1);
    g->addWidget(edMesaInicial[k], linha, 2);
    g->addWidget(new QLabel(QStringLiteral("a"), PnlDados), linha, 3);
    g->addWidget(edMesaFinal[k], linha, 4);
    if (k > 0) {
      btNaoUtilizar[k] = new TBotaoPainel(QStringLiteral("Não Utilizar"), PnlDados);
      // k is captured by value because the click comes long after the loop has ended. The handler
      // takes the environment number, 1 above the index.
      connect(btNaoUtilizar[k], &QPushButton::clicked, this, [this, k] { executar([this, k] { btNaoUtilizarClick(k + 1); }); });
      g->addWidget(btNaoUtilizar[k], linha, 5);
    }
  }
  g->setColumnStretch(0, 1);
  g->setRowStretch(5, 1);
  btSalvar = adicionarBotao(QStringLiteral("Salvar"), [this] { btSalvarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  // The names of the company's environments: its row, or a new one.
  qrAmbiente->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrAmbiente->Open();
  // Either way the record stays open, in insert or in edit, until Salvar posts it or Cancelar
  // drops it.
  if (qrAmbiente->IsEmpty()) {
    qrAmbiente->Append();
    qrAmbiente->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  } else {
    qrAmbiente->Edit();
  }

  // The current ranges: the lowest and highest number of the active tables of each environment.
  auto q = AbrirConsulta(QStringLiteral("select ambiente, min(mes_003) as numeroinicial, max(mes_003) as numerofinal"
                                        " from mesa where coalesce(sit_001, 4) = 4 and emp_001 = :empresa"
                                        " group by ambiente order by ambiente"),
                         {Projeto.iEmp});
  for (q->First(); !q->Eof(); q->Next()) {
    const db::Field& ambiente = q->FieldByName(QStringLiteral("ambiente"));
    const int k = ambiente.IsNull() ? 0 : ambiente.AsInteger();
    // Tables with no environment, or with a number outside 1 to 4, have no row on the screen. An
    // environment without active tables keeps its spin boxes at 0, which reads as not in use.
    if (k < 1 || k > 4) continue;
    edMesaInicial[k - 1]->setValue(q->FieldByName(QStringLiteral("numeroinicial")).AsInteger());
    edMesaFinal[k - 1]->setValue(q->FieldByName(QStringLiteral("numerofinal")).AsInteger());
  }
}

TfrmVinculacaomesaeambiente::~TfrmVinculacaomesaeambiente() = default;

FaixasAmbientes TfrmVinculacaomesaeambiente::Faixas() const {
  FaixasAmbientes f;
  for (int k = 0; k < 4; ++k) f[k] = {edMesaInicial[k]->value(), edMesaFinal[k]->value()};
  return f;
}

void TfrmVinculacaomesaeambiente::btNaoUtilizarClick(int ambiente) {
  // Environment 1 cannot be switched off; saving writes it whatever its range.
  if (ambiente < 2 || ambiente > 4) return;
  // Changes only the screen; the database is touched when Salvar runs.
  edMesaInicial[ambiente - 1]->setValue(0);
  edMesaFinal[ambiente - 1]->setValue(0);
}

void TfrmVinculacaomesaeambiente::btSalvarClick() {
  const FaixasAmbientes faixas = Faixas();
  const RecusaFaixas recusa = VerificarFaixasAmbientes(faixas);
  if (!recusa.mensagem.isEmpty()) {
    frmmenu().MostrarMensagem(recusa.mensagem);
    // An inverted range sends the focus to its first number. An overlap comes with 0, as it
    // involves two environments, and leaves the focus alone.
    if (recusa.ambiente > 0) edMesaInicial[recusa.ambiente - 1]->setFocus();
    return;
  }
  dsAmbiente->UpdateRecord();
  // The ranges and the names together, or nothing.
  db::Connection& c = frmmenu().Conexao();
  db::TransactionScope tx(c);
  for (int k = 0; k < 4; ++k) {
    if (k > 0 && faixas[k].inicial <= 0) continue;  // environment 1 always; the others when in use
    // Unlike the query that loads the ranges, this has no condition on the situation, so inactive
    // tables inside the range get the environment as well.
    ExecutarSQLParametros(c,
                          QStringLiteral("update mesa set ambiente = :ambiente where mes_003 >= :mesainicial"
                                         " and mes_003 <= :mesafinal and emp_001 = :id_empresa"),
                          ArrayDeVariant(k + 1, faixas[k].inicial, faixas[k].final, Projeto.iEmp));
  }
  // Posted before the commit, so that an error in the names also stops the ranges from being
  // committed.
  qrAmbiente->Post();
  tx.commit();
  // Set only after the commit: a refused or cancelled dialog never gets this mark.
  Tag = 1;
  Close();
}

void TfrmVinculacaomesaeambiente::btCancelarClick() {
  // Only the names have pending changes to discard; the ranges are still just values in the spin
  // boxes.
  qrAmbiente->Cancel();
  Close();
}
