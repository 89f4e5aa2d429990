#pragma once
// TfrmImportacaoDivergenciaNCM ("Divergência de NCM"): the items of an
// import whose NCM differs from the NCM registered for their product;
// "Atualizar Produtos" brings the company's products up to the document's NCM.
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmImportacaoDivergenciaNCM : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmImportacaoDivergenciaNCM(QWidget* owner);

  std::shared_ptr<db::MemTable> CdsDados;  // CODIGo, EAN, PRODUTO, NCM_XML, NCM_CADASTRO
  dbui::DataSource* dsDados;
  dbui::DBGrid* grdDados;
  TBotaoPainel* btSalvar;   // "Atualizar Produtos"
  TBotaoPainel* btCancela;  // "Cancelar"

  void Adicionar(int codigo, const QString& ean, const QString& produto, const QString& ncmXml,
                 const QString& ncmCadastro);
  bool TemDivergencia();
  void btSalvarClick();
  void btCancelaClick();
};
