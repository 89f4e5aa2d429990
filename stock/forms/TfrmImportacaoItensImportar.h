#pragma once
// TfrmImportacaoItensImportar ("Importação de produtos"): the review of a
// loaded supplier NF-e's items before the import, working directly on the
// import form's item and instalment tables. The user links items to
// registered products by barcode or search, sets the units per package,
// registers new products through the catalogue's record form in import mode,
// reads the codes the XML reader could not map (shown above the items), and
// confirms; the confirmation lists the items whose NCM differs from their
// product's (TfrmImportacaoDivergenciaNCM) and refuses while the supplier or
// a product is missing.
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>

#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/forms/TfrmModelo.h"

class TfrmControleNotaFiscalEntradaImportacao;

class TfrmImportacaoItensImportar : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(bool ConfirmouProcesso MEMBER ConfirmouProcesso)
 public:
  TfrmImportacaoItensImportar(QWidget* owner, TfrmControleNotaFiscalEntradaImportacao& importacao);
  ~TfrmImportacaoItensImportar() override;

  bool ConfirmouProcesso = false;
  bool flag_fornecedor = false, flag_transportador = false, flag_produtos = false;

  QPlainTextEdit* meAvisos;  // the reader's warnings of the XML; hidden without any
  dbui::DBGrid* grdItens;
  dbui::DBGrid* grdParcelas;  // "Parcelas"
  QLineEdit* edCodRefInterno;  // the current item's reference, Enter resolves it
  QPushButton* btBuscaProduto;
  TCampoValor* edQtdCaixa;     // "Qtd. Caixa" of the current item
  // The current item's tax codes by field (cst_icms, csosn, cst_pis,
  // cst_cofins) and what is still to be chosen.
  QMap<QString, QLineEdit*> edCodigos;
  QLabel* lbPendencia;
  TBotaoPainel* btCadastrarNovo;  // "Cadastrar Novo Produto"
  TBotaoPainel* btSalvar;         // "Importar NFe"
  TBotaoPainel* btCancela;        // "Cancelar"

  // The reference column typed into: the barcode links a product of the
  // company, anything else clears the reference.
  void AlterarCodRefInterno(const QString& valor);
  void btBuscaProdutoClick();
  // "Qtd. Caixa" changed: the document's quantity times the units per
  // package, the unit price from the total. 0 or less is refused
  // ("Quantidade inválida!") and the row keeps its values.
  bool AlterarQtdCaixa(double qtdeCaixa);
  // A tax code of the current item typed: its rules are the import's
  // (TfrmControleNotaFiscalEntradaImportacao::AlterarCodigoFiscal).
  bool AlterarCodigoFiscal(const QString& campo, const QString& texto);
  void C1Click();
  void btSalvarClick();
  void btCancelaClick();

 private:
  TfrmControleNotaFiscalEntradaImportacao& imp_;
  int ouvinte_ = 0;  // follows the current item while the review lives
  void mostrarAtual();
};
