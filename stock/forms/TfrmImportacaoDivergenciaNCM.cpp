/*
 * Holds the products of an import in a table in memory, with the NCM of the document beside the
 * registered one, and on request writes the document's NCM to the products. The caller fills it
 * with Adicionar, asks TemDivergencia and then shows it. Tag becomes 1 only after the update is
 * committed; cancelling changes nothing.
 */
#include "stock/forms/TfrmImportacaoDivergenciaNCM.h"

#include <QVBoxLayout>

#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

TfrmImportacaoDivergenciaNCM::TfrmImportacaoDivergenciaNCM(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Diverência de NCM"));
  setWindowTitle(QStringLiteral("Divergência de NCM"));
  resize(800, 460);
  CdsDados = std::make_shared<db::MemTable>();
  // The fields must be declared before CreateDataSet builds the table from them. CODIGo gets no
  // grid column but is the key btSalvarClick updates by.
  CdsDados->addField(QStringLiteral("CODIGo"), db::FieldType::Integer);
  CdsDados->addField(QStringLiteral("EAN"), db::FieldType::String, 20);
  CdsDados->addField(QStringLiteral("PRODUTO"), db::FieldType::String, 200);
  CdsDados->addField(QStringLiteral("NCM_XML"), db::FieldType::String, 20);
  CdsDados->addField(QStringLiteral("NCM_CADASTRO"), db::FieldType::String, 20);
  CdsDados->CreateDataSet();
  dsDados = new dbui::DataSource(CdsDados, this);
  auto* raiz = new QVBoxLayout(PnlDados);
  grdDados = new dbui::DBGrid(PnlDados);
  grdDados->setDataSource(dsDados);
  grdDados->gridModel()->addColumn(QStringLiteral("EAN"), QStringLiteral("Cód. Produto"));
  grdDados->gridModel()->addColumn(QStringLiteral("PRODUTO"), QStringLiteral("Produto"));
  grdDados->gridModel()->addColumn(QStringLiteral("NCM_XML"), QStringLiteral("NCM XML"));
  grdDados->gridModel()->addColumn(QStringLiteral("NCM_CADASTRO"), QStringLiteral("NCM Cadastro"));
  grdDados->gridModel()->columnsChanged();
  raiz->addWidget(grdDados);
  btSalvar = adicionarBotao(QStringLiteral("Atualizar Produtos"), [this] { btSalvarClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

// Adds the row without comparing the two NCMs or looking for repeats. A codigo of 0 stands for an
// item without a registered product.
void TfrmImportacaoDivergenciaNCM::Adicionar(int codigo, const QString& ean, const QString& produto,
                                             const QString& ncmXml, const QString& ncmCadastro) {
  CdsDados->Append();
  CdsDados->FieldByName(QStringLiteral("CODIGo")).setAsInteger(codigo);
  CdsDados->FieldByName(QStringLiteral("EAN")).setAsString(ean);
  CdsDados->FieldByName(QStringLiteral("PRODUTO")).setAsString(produto);
  CdsDados->FieldByName(QStringLiteral("NCM_XML")).setAsString(ncmXml);
  CdsDados->FieldByName(QStringLiteral("NCM_CADASTRO")).setAsString(ncmCadastro);
  CdsDados->Post();
}

// Compares the texts exactly, so an empty registered NCM differs from a filled one. The search
// moves the cursor and leaves it on the first differing row.
bool TfrmImportacaoDivergenciaNCM::TemDivergencia() {
  for (CdsDados->First(); !CdsDados->Eof(); CdsDados->Next())
    if (CdsDados->FieldByName(QStringLiteral("NCM_XML")).AsString() !=
        CdsDados->FieldByName(QStringLiteral("NCM_CADASTRO")).AsString())
      return true;
  return false;
}

// Updates every listed product in one transaction, so a failure halfway commits none of them. If a
// product is listed twice, the later row decides its NCM.
void TfrmImportacaoDivergenciaNCM::btSalvarClick() {
  db::Connection& c = ConexaoPrincipal();
  {
    db::TransactionScope tx(c);
    db::Query q(&c);
    q.SQL.setText(QStringLiteral("UPDATE MATERIAIS SET NCM = :NCM WHERE MAT_001 = :MAT_001 AND EMP_001 = :EMP_001"));
    for (CdsDados->First(); !CdsDados->Eof(); CdsDados->Next()) {
      const int codigo = CdsDados->FieldByName(QStringLiteral("CODIGo")).AsInteger();
      // There is no product to update behind such a row; it is listed for information only.
      if (codigo <= 0) continue;
      q.ParamByName(QStringLiteral("NCM")).setAsString(CdsDados->FieldByName(QStringLiteral("NCM_XML")).AsString());
      q.ParamByName(QStringLiteral("MAT_001")).setAsInteger(codigo);
      q.ParamByName(QStringLiteral("EMP_001")).setAsInteger(Projeto.iEmp);
      q.ExecSQL();
    }
    tx.commit();
  }
  // The message waits for the user, so it comes after the transaction's block has ended.
  ui::Informacao(QStringLiteral("Atualização de NCM realizada com sucesso!"));
  Tag = 1;
  Close();
}

void TfrmImportacaoDivergenciaNCM::btCancelaClick() { Close(); }
