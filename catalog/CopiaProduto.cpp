/*
 * Turns an existing product into a new one, as the common base of forms that supply Confirmar. The
 * constructor loads the source into registro, opens an insert query with the same columns and
 * proposes code, description and prices. RecusarVazios, ProdutoComCodigo and RecusarCodigo are the
 * checks for a derived form to run before GravarCopia, which repeats the code check under the
 * lock, writes the rows and closes the form. A refusal ends in ui::Abort, so the statements after
 * it don't run.
 */
#include "catalog/CopiaProduto.h"

#include <QApplication>

#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// A code another terminal gave its product between the check and the lock: the
// insert is rolled back and the name shown afterwards (no dialog inside the
// transaction).
struct CodigoTomado {
  // Name of the product that already holds the code, carried out of the transaction for
  // RecusarCodigo to show.
  QString produto;
};

}  // namespace

TfrmCopiaProduto::TfrmCopiaProduto(QWidget* owner, int id_material) : TfrmModelo(owner) {
  FIdMaterialOrig = id_material;
  // The source through the product record: its access check first.
  registro = std::make_unique<TRegistroProduto>(RamoProduto::Restaurante, id_material);
  // An id of 0 or less is refused as well as a source that returned no row, since everything below
  // reads from that row.
  if (id_material <= 0 || registro->qrDetalhe->IsEmpty()) {
    ui::Informacao(QStringLiteral("Produto não encontrado!"));
    ui::Abort();
  }
  qrMaterialInsercao = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrMaterialInsercao->SQL.setText(TRegistroProduto::SqlDetalhe(RamoProduto::Restaurante));
  qrMaterialInsercao->InsertSQL = TRegistroProduto::SqlInsercao(RamoProduto::Restaurante);
  qrMaterialInsercao->ParamByName(QStringLiteral("empresa")).setAsInteger(Projeto.iEmp);
  // Opened for id 0, which the check above rejects as a product, because only the columns are
  // wanted: GravarCopia walks them to fill the appended row.
  qrMaterialInsercao->ParamByName(QStringLiteral("id_material")).setAsInteger(0);
  qrMaterialInsercao->Open();

  grade = new QGridLayout(PnlDados);
  grade->setContentsMargins(10, 8, 10, 8);
  grade->setVerticalSpacing(4);
  edCodigo = new QLineEdit(PnlDados);
  edDescricao = new QLineEdit(PnlDados);
  edDescricao->setValidator(ValidadorMaiusculas(edDescricao));
  edDescricao->setMaxLength(100);
  auto numero = [this](int casas) {
    auto* e = new TCampoValor(PnlDados);
    e->setDecimals(casas);
    e->setRange(0, 999999999.0);
    return e;
  };
  edValorVenda = numero(2);
  edValorCusto = numero(2);
  edValorCusto->hide();
  edQtdeEstoque = numero(3);

  db::Query& origem = *registro->qrDetalhe;
  // The next mat_001 is only a proposal for the barcode mat_004; GravarCopia draws the real id
  // again under the lock. If 57 is proposed and another terminal uses up id 57 under a different
  // barcode, this product is saved with id 58 and code "57".
  edCodigo->setText(QString::number(
      ProximoCodigo(QStringLiteral("materiais"), QStringLiteral("mat_001"), Projeto.iEmp, QStringLiteral("emp_001"))));
  // QLineEdit doesn't apply its validator to text set by the program, hence the explicit toUpper.
  edDescricao->setText(origem.FieldByName(QStringLiteral("mat_003")).AsString().toUpper());
  edValorCusto->setValue(origem.FieldByName(QStringLiteral("mat_012")).AsFloat());
  edValorVenda->setValue(origem.FieldByName(QStringLiteral("mat_008")).AsFloat());
}

TfrmCopiaProduto::~TfrmCopiaProduto() = default;

void TfrmCopiaProduto::colocar(QWidget* controle, const QString& rotulo, int linha, int coluna, int colunas) {
  ColocarComRotulo(grade, controle, rotulo, linha, coluna, colunas);
}

void TfrmCopiaProduto::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base form sees the key first; setting Key to 0 afterwards marks it as handled.
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    if (EnterConfirma(QApplication::focusWidget()))
      Confirmar();
    else
      focusNextChild();
  }
}

void TfrmCopiaProduto::RecusarVazios() {
  // Blanks alone count as empty. The focus is set before ui::Abort, as nothing after that call
  // runs.
  if (edCodigo->text().trimmed().isEmpty()) {
    ui::Informacao(QStringLiteral("Código não informado!"));
    edCodigo->setFocus();
    ui::Abort();
  }
  if (edDescricao->text().trimmed().isEmpty()) {
    ui::Informacao(QStringLiteral("Descrição não informada!"));
    edDescricao->setFocus();
    ui::Abort();
  }
}

// Searches within the session company only. The coalesce lets a product without a name still count
// as found, with an empty name, and if several carry the code the one with the lowest id is named.
bool TfrmCopiaProduto::ProdutoComCodigo(const QString& codigo, QString& nome) {
  return BuscarTexto(nome, QStringLiteral("select coalesce(mat_003, '') from materiais where emp_001 = :emp"
                                          " and mat_004 = :codigo order by mat_001 limit 1"),
                     {Projeto.iEmp, codigo});
}

void TfrmCopiaProduto::RecusarCodigo(const QString& produto) {
  ui::Informacao(QStringLiteral("Este código já foi cadastrado para o produto: \r\n") + produto);
  edCodigo->setFocus();
  ui::Abort();
}

void TfrmCopiaProduto::GravarCopia(const NovoProduto& novo) {
  db::Query& origem = *registro->qrDetalhe;
  db::Query& q = *qrMaterialInsercao;
  // An earlier attempt that failed midway can leave the query in Insert; that half-filled row is
  // dropped before starting again.
  if (q.State() == db::DataSetState::Insert) q.Cancel();
  const int empresa = Projeto.iEmp;
  int gerado = 0;
  try {
    InserirComProximoCodigo(
        QStringLiteral("materiais"), QStringLiteral("mat_001"), empresa, QStringLiteral("emp_001"), QString(),
        [&](int codigo) {
          // Checked before the lock; again now that no other terminal can insert.
          QString outro;
          // Throws instead of showing the message here, so that the transaction and its lock are
          // gone before the dialog waits for the user.
          if (ProdutoComCodigo(novo.codigo, outro)) throw CodigoTomado{outro};
          q.Append();
          for (int i = 0; i < q.FieldCount(); ++i) {
            db::Field& f = q.Fields(i);
            // Both flags are lifted so that every column can take the source's value, even a null
            // one. Columns the source lacks keep what Append gave them.
            f.ReadOnly = false;
            f.Required = false;
            if (db::Field* o = origem.FindField(f.FieldName())) f.setValue(o->Value());
          }
          auto campo = [&q](const char* nome) -> db::Field& { return q.FieldByName(QLatin1String(nome)); };
          // These come after the copy loop on purpose: it has just put the source's id, company,
          // dates, prices and code into the row, and they must be replaced before Post.
          campo("mat_001").setAsInteger(codigo);
          campo("emp_001").setAsInteger(empresa);
          campo("dat_001_1").setAsDateTime(DataHoraServidor());
          campo("usu_001_1").setAsInteger(Projeto.iUsuario);
          campo("mat_012").setAsFloat(novo.custo);
          campo("mat_008").setAsFloat(novo.venda);
          campo("mat_018").setAsFloat(novo.margem);
          campo("valor_tabela2").setAsFloat(novo.prazo);
          campo("mat_003").setAsString(novo.descricao);
          campo("mat_004").setAsString(novo.codigo);
          campo("valor_atacado").setAsFloat(novo.atacado);
          // An invalid value means the form has nothing of its own here, so the copied text stays.
          if (novo.discriminacao.isValid()) campo("discriminacao").setValue(novo.discriminacao);
          if (campo("mtp_001").IsNull()) campo("mtp_001").setAsInteger(1);
          q.Post();
          // The link to the source goes in a separate update on the new id; a plain duplicate
          // keeps whatever the copy and the insert statement gave it.
          if (novo.variante)
            ExecutarSQLParametros(QStringLiteral("update materiais set produto_grade_pk = :pro"
                                                 " where mat_001 = :novo and emp_001 = :emp"),
                                  {FIdMaterialOrig, codigo, empresa});
          // A source without a technical sheet selects no rows, so the copy simply gets none.
          ExecutarSQLParametros(QStringLiteral("insert into materiais_composicao (id_material, id_empresa, quantidade, id_composicao)"
                                               " select :novo, id_empresa, quantidade, id_composicao from materiais_composicao"
                                               " where id_material = :origem and id_empresa = :emp"),
                                {codigo, FIdMaterialOrig, empresa});
          // The sector is read from the row just posted, which holds the source's id_setor, while
          // the quantity is the one given in the form.
          ExecutarSQLParametros(QStringLiteral("insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade)"
                                               " values (:novo, :setor, :emp, :qtde)"),
                                {codigo, campo("id_setor").Value(), empresa, novo.estoque});
          gerado = codigo;
        });
  } catch (const CodigoTomado& tomado) {
    if (q.State() == db::DataSetState::Insert) q.Cancel();
    // Ends in ui::Abort, so the result and Tag below are not set and the form stays open for
    // another code.
    RecusarCodigo(tomado.produto);
  }
  // Published only after the insert has returned without an exception, so a failed attempt never
  // leaves an id behind.
  IdProdutoGerado = gerado;
  Tag = 1;
  Close();
}
