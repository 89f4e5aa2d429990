/*
 * Runs the modal searches, checks typed codes, prints slips and keeps the tickable lists of the
 * finance forms. The searches differ only in SQL, columns and filter: they go through one helper
 * that hands back the chosen code or an invalid QVariant. The checks look a typed code up for the
 * session company, show its name and return 0 when there is no match. A tickable list goes through
 * a fixed order: ListaMarcavel builds it empty, CarregarListaMarcavel fills it and clears the
 * ticks, and then IdsMarcados and AlgumaLinha can read it.
 */
#include "finance/forms/ApoioReceber.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <Qt>
#include <exception>

#include "platform/db/MemTable.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// The dialog reports through two members: valor_retorno is read only when Tag is 1. In the other
// case the result is a default QVariant, so callers test isValid() instead of comparing with 0.
QVariant escolher(QWidget* owner, const QString& sql, const QVector<int>& visiveis, const QStringList& captions,
                  int filtroPadrao, const QString& where, bool fiado) {
  TfrmBuscaRegistro busca(owner, sql, visiveis, captions, 0, filtroPadrao, where, 800, 500, false, QString(), fiado);
  ExibirModal(busca);
  return busca.Tag == 1 ? busca.valor_retorno : QVariant();
}

// Only for the clientes table, whose company column is emp_001. The condition must not be empty,
// because " and" is glued to its end: with company 3, " sit_001 = 4" becomes " sit_001 = 4 and
// emp_001 = 3". A condition with a top-level "or" would need its own parentheses.
QString daEmpresa(const QString& condicao) { return condicao + QStringLiteral(" and emp_001 = %1").arg(Projeto.iEmp); }

}  // namespace

void AvisoAtencao(const QString& texto, QWidget* foco) {
  ui::Mensagem(texto, QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
  if (foco) foco->setFocus();
}

// The position in the list is the stored kind, so 0 is Boleto and 7 is Promissória. Reordering the
// names or inserting one in the middle would relabel existing records; a new kind belongs at the
// end.
const QStringList& TiposDocumento() {
  static const QStringList tipos = {QStringLiteral("Boleto"),      QStringLiteral("Cartão"),
                                    QStringLiteral("Cheque"),      QStringLiteral("Crediário"),
                                    QStringLiteral("Débito Conta"), QStringLiteral("Duplicata"),
                                    QStringLiteral("Nota avulsa"), QStringLiteral("Promissória")};
  return tipos;
}

QValidator* SoDigitos(QObject* pai, int maximo) { return ValidadorDigitos(pai, maximo); }

int ChecarCodigo(QLineEdit* campo, QLabel* nome, const QString& sql, const QString& descricao) {
  QString texto;
  // The values go in as code, then company, the order in which :cod and :emp appear in the SQL of
  // both checks below. An empty or non-numeric field is looked up as code 0.
  if (BuscarTexto(frmmenu().Conexao(), texto, sql, {campo->text().toLongLong(), Projeto.iEmp}, descricao, true)) {
    nome->setText(texto);
    return campo->text().toInt();
  }
  campo->clear();
  nome->clear();
  return 0;
}

namespace {
// A column name cannot be bound as a parameter, so it is put into the SQL text; it can only be one
// of these two literals.
QString marcaUso(UsoConta uso) { return uso == UsoConta::Receber ? QStringLiteral("b_receber") : QStringLiteral("b_pagar"); }
}  // namespace

int ChecarContaFinanceira(QLineEdit* campo, QLabel* nome) { return ChecarContaFinanceira(campo, nome, UsoConta::Pagar); }

int ChecarContaFinanceira(QLineEdit* campo, QLabel* nome, UsoConta uso) {
  // The flag column is boolean and stands as a condition by itself ("and b_receber"). An account
  // that is inactive, lacks the flag or belongs to another company ends like an unknown code:
  // field and label cleared, 0 returned.
  return ChecarCodigo(campo, nome,
                      QStringLiteral("select descricao from conta where id_conta = :cod and id_situacao = 4 "
                                     "and %1 and id_empresa = :emp")
                          .arg(marcaUso(uso)),
                      QStringLiteral("Conta"));
}

QVariant BuscarClienteReceber(QWidget* owner) {
  // The captions pair with the visible column indexes, not with the whole select: 0, 1 and 2 get
  // the three captions, and the remaining columns have none.
  return escolher(owner,
                  QStringLiteral("select cli_001, cli_002, cli_003, case when tipo_pessoa = 'J' then 'Jurídica' "
                                 "else 'Física' end as tipo, cli_004, cli_017 from clientes "),
                  {0, 1, 2}, {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Razão Social")}, 1,
                  daEmpresa(QStringLiteral(" sit_001 = 4")), false);
}

QVariant BuscarFornecedorPagar(QWidget* owner) {
  return escolher(owner,
                  QStringLiteral("select id_fornecedor, nome_fantasia, razao_social, case when tipo_pessoa = 'J' "
                                 "then 'Jurídica' else 'Física' end as tipo, fn_situacoes(id_situacao) as status "
                                 "from fornecedor "),
                  {0, 1, 2, 3, 4},
                  {QStringLiteral("Código"), QStringLiteral("Fornecedor"), QStringLiteral("Razão Social"),
                   QStringLiteral("Tipo"), QStringLiteral("Status")},
                  1, QStringLiteral(" id_situacao = 4 and id_empresa = %1").arg(Projeto.iEmp), false);
}

QVariant BuscarConta(QWidget* owner, UsoConta uso) {
  // The flag fills %1 and the company %2, so receivables in company 2 filter by " id_situacao = 4
  // and b_receber and id_empresa = 2".
  return escolher(owner, QStringLiteral("select id_conta, descricao, fn_situacoes(id_situacao) as status from conta "),
                  {0, 1, 2}, {QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Status")}, 1,
                  QStringLiteral(" id_situacao = 4 and %1 and id_empresa = %2").arg(marcaUso(uso)).arg(Projeto.iEmp),
                  false);
}

QVariant BuscarContaReceber(QWidget* owner) { return BuscarConta(owner, UsoConta::Pagar); }

QVariant BuscarContaCorrente(QWidget* owner) {
  return escolher(owner,
                  QStringLiteral("select id_contacorrente, agencia, conta, banco, "
                                 "fn_situacoes(id_situacao) as status from contacorrente "),
                  {0, 1, 2, 3, 4},
                  {QStringLiteral("Código"), QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Banco"),
                   QStringLiteral("Status")},
                  3, QStringLiteral(" id_situacao = 4 and id_empresa = %1").arg(Projeto.iEmp), false);
}

int ChecarContaCorrente(QLineEdit* campo, QLabel* nome) {
  return ChecarCodigo(campo, nome,
                      QStringLiteral("select 'AG: ' || agencia || ' | CC: ' || conta || ' | ' || banco from contacorrente "
                                     "where id_contacorrente = :cod and id_situacao = 4 and id_empresa = :emp"),
                      QStringLiteral("Conta corrente"));
}

// Cancelling leaves the field and the label as they were. A chosen code passes the same check as a
// typed one, so a code that is not accepted clears both.
int EscolherContaCorrente(QWidget* owner, QLineEdit* campo, QLabel* nome) {
  const QVariant codigo = BuscarContaCorrente(owner);
  if (!codigo.isValid()) return 0;
  campo->setText(codigo.toString());
  return ChecarContaCorrente(campo, nome);
}

// The coalesce keeps out null names as well as empty ones. This is the one search here that passes
// true for `fiado`.
QVariant BuscarClienteFiado(QWidget* owner) {
  return escolher(owner, QStringLiteral("select cli_001, cli_002 from clientes "), {0, 1},
                  {QStringLiteral("Código"), QStringLiteral("Cliente")}, 1,
                  daEmpresa(QStringLiteral(" coalesce(cli_002, '') <> '' and sit_001 = 4")), true);
}

// There is no filter on the situation, so inactive customers are listed too, which is why the
// status is a column. The " 1 = 1" only gives daEmpresa a condition to extend.
QVariant BuscarClienteCrediario(QWidget* owner) {
  return escolher(owner,
                  QStringLiteral("select cli_001, cli_002, cli_007, cli_012, fn_situacoes(sit_001) as status "
                                 "from clientes "),
                  {0, 1, 2, 3, 4},
                  {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Telefone 1"),
                   QStringLiteral("Telefone 2"), QStringLiteral("Status")},
                  1, daEmpresa(QStringLiteral(" 1 = 1")), false);
}

// The key is zeroed before the callback runs, so it counts as consumed even if the callback closes
// the form or throws. Both the main Enter key and the keypad one are taken.
void TeclasFormularioReceber(int& Key, const std::function<void()>& proximo, const std::function<void()>& cancelar) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    proximo();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    cancelar();
  }
}

void ImprimirCaixaReceber(const QString& texto, const QString& erro) {
  try {
    ImprimirNoSetor(QStringLiteral("CAIXA"), texto);
  } catch (const std::exception& e) {
    // Callers pass `erro` without a final full stop, as the text goes on from there.
    const QString mensagem = erro + QStringLiteral(". Detalhes do erro: ") + QString::fromUtf8(e.what());
    // Logged before it is shown, so the record exists while the message still waits for the user.
    GravarLogDiario(mensagem, 1);
    ui::Erro(mensagem);
  }
}

// " and false" is added at the very end, so `sql` must already have a where clause and nothing
// after it, such as an order by. The query then brings the columns and no rows.
std::shared_ptr<db::MemTable> ListaMarcavel(const QString& sql, const QVariantList& valores) {
  auto lista = std::make_shared<db::MemTable>();
  auto vazio = AbrirConsulta(frmmenu().Conexao(), sql + QStringLiteral(" and false"), valores);
  lista->copyStructure(*vazio);
  // The tick has to be defined between copying the structure and CreateDataSet, which builds the
  // table from the fields known at that point.
  lista->addField(QStringLiteral("selecionado"), db::FieldType::Boolean);
  lista->CreateDataSet();
  return lista;
}

void CarregarListaMarcavel(db::DataSet& origem, db::MemTable& t) {
  // Bound controls are held off during the copy and the pass over the rows, so a grid does not
  // follow each step.
  t.DisableControls();
  CopiarDataSet(origem, t);
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName(QStringLiteral("selecionado")).setAsBoolean(false);
    t.Post();
  }
  t.First();
  t.EnableControls();
}

QVector<int> IdsMarcados(db::MemTable& t, const QString& campoId) {
  QVector<int> ids;
  // The walk moves the list's cursor, so the record number is kept and put back afterwards.
  // Without a current record there is nothing to restore, hence the test for a number above 0.
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName(QStringLiteral("selecionado")).AsBoolean()) ids << t.FieldByName(campoId).AsInteger();
  if (atual > 0) t.setRecNo(atual);
  return ids;
}

// `teste` is called with the list standing on a row whose id is in `ids`, and it must not move the
// cursor. The search stops at the first row that passes, and empty `ids` give false.
bool AlgumaLinha(db::MemTable& t, const QString& campoId, const QVector<int>& ids,
                 const std::function<bool(db::MemTable&)>& teste) {
  const int atual = t.RecNo();
  bool achou = false;
  // Next() still runs once after a match, so the cursor ends one row past it; the restore below
  // makes up for that too.
  for (t.First(); !t.Eof() && !achou; t.Next()) achou = ids.contains(t.FieldByName(campoId).AsInteger()) && teste(t);
  if (atual > 0) t.setRecNo(atual);
  return achou;
}
