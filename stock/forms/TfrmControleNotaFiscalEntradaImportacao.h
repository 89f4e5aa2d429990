#pragma once
// TfrmControleNotaFiscalEntradaImportacao ("Importação XML"): a supplier's
// NF-e file becomes an incoming invoice. The file is read through the NF-e
// component's document set into four in-memory tables (header, items,
// referenced documents, instalments); the supplier, the carrier and each
// item's product are matched in the registers (missing ones registered on
// request, each in its own short transaction that stays when the import is
// abandoned); the items are reviewed in TfrmImportacaoItensImportar; then the
// invoice rows and the XML are written in one transaction and the invoice is
// posted at once with the invoice list's posting.
//
// Matching compares CNPJs by their digits, looks up only real barcodes (8 to
// 13 digits) and links a product found by the supplier's code by its id,
// barcode or not. Every value from the file reaches SQL as a bound parameter.
#include <QLineEdit>
#include <QTabWidget>
#include <memory>

#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/db/MemTable.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmControleNotaFiscalEntradaImportacao : public TfrmModelo {
  Q_OBJECT
 public:
  // Refuses (ui::Abort, no form) when neither the given user nor an
  // identified supervisor holds b_acesso_nfe.
  TfrmControleNotaFiscalEntradaImportacao(QWidget* owner, int id_usuario_nota);
  ~TfrmControleNotaFiscalEntradaImportacao() override;

  int id_usuario_nota = 0;
  int id_nota = 0;
  bool inserir_custos_impostos_importacao_nfe = false;
  bool CalculandoMargemValorVenda = false;

  std::unique_ptr<vvnNFe::TVUVeNFe> VUVeNFe;

  std::shared_ptr<db::MemTable> cdsNotaEntrada;
  std::shared_ptr<db::MemTable> cdsNotaEntradaItem;
  std::shared_ptr<db::MemTable> cdsDocRef;
  std::shared_ptr<db::MemTable> cdsDuplicata;
  dbui::DataSource* dsNotaEntrada;
  dbui::DataSource* dsNotaEntradaItem;
  dbui::DataSource* dsDocRef;
  dbui::DataSource* dsDuplicata;

  QTabWidget* pcPrincipal;  // "Itens", "Nota", "Transporte", "Parcelas"
  QLineEdit* edArquivo;     // the chosen file, read-only
  dbui::DBGrid* grdItens;
  dbui::DBGrid* grdDocRef;
  dbui::DBGrid* grdDuplicatas;
  dbui::DBEdit* edNumero;
  dbui::DBEdit* edSerie;
  dbui::DBEdit* edFornecedor;
  dbui::DBEdit* edValorFrete;
  dbui::DBEdit* edValorSeguro;
  dbui::DBEdit* edValorTotal;
  dbui::DBEdit* edTransportador;
  dbui::DBEdit* edTranspCnpj;
  TBotaoPainel* btAdicionarItem;      // "Selecionar"
  TBotaoPainel* btImportarCadastros;  // "Verificar e Importar Cadastros"
  TBotaoPainel* btnImportarNFe;       // "Importar NFe"

  void FormShow() override;
  void btAdicionarItemClick();
  void btImportarCadastrosClick();
  void btnImportarNFeClick();

  // Loading a chosen file (the dialog's part of "Selecionar" left out).
  void CarregarArquivo(const QString& caminho);
  void CarregarNFe();
  void VerificaFornecedorTransportador();
  void VerificaProdutos(bool ignora_preenchido);
  void ImportaFornecedorTransportador();
  void ImportaProdutos();
  bool CadastrosPendentes(bool& flag_fornecedor, bool& flag_transportador, bool& flag_produtos);
  int ObterUnidade(const QString& sigla);

  // The tax codes of an item row still to be chosen (the document gave none
  // of the known ones): "CST", "CSOSN", "CST PIS", "CST COFINS", joined by
  // ", "; empty when none is missing.
  static QString PendenciaFiscal(db::DataSet& item);
  // Sets one tax code of the current item ("cst_icms", "csosn", "cst_pis" or
  // "cst_cofins") from what the user typed, by the same rules as the
  // document's codes; empty text clears it. A code outside the known ones is
  // refused ("Código fiscal inválido: <text>"), the row as it was.
  bool AlterarCodigoFiscal(const QString& campo, const QString& texto);
  // The current item linked to the product with this barcode (the reference
  // column's change): no such product of the company clears the link.
  void ResolverCodRefInterno();
  // Empties the document set and the four tables.
  void LimparTudo();

 private:
  void criarTabelas();
  void definirCategoria(bool categoriaUmExiste);
  void vincularProduto(int id, const QString& codigoBarras, const QString& nome, double margem);
  void desvincularProduto();
  bool vinculandoPorId_ = false;
};
