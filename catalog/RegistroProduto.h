#pragma once
// The product record: one MATERIAIS row of the session company as the two
// product record forms edit it (TfrmDetalheProduto for restaurants,
// TfrmCadProdutoLoja for shops) and as the tools that copy a product read it
// without showing a form (its data query and insert statement).
//
// Creating the record runs the access check first: without the right
// b_acesso_produtos the user sees "Acesso negado para o usuário <name>!" and the
// quiet cancellation leaves the constructor, so nothing is opened.
//
// The record holds the data query qrDetalhe (the product joined with its unit,
// category, supplier and the quantity in its stock sector), the reference lists
// of the form, the company's size names, the form state and the public import
// fields, and applies every rule of the product: the field rules (code, NCM,
// supplier, stock sector, prices), the price composition, the stock question,
// the checks before the row is written, the save with its sector stock row and
// history line, the delete or inactivation. The forms add their controls and
// the save steps of their line of business and give the record the hooks below
// (focus, page).
//
// All statements run on the main connection; typed and stored values are
// always bound.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/Query.h"

class QWidget;

enum class RamoProduto { Restaurante, Varejo };

class TRegistroProduto {
 public:
  // id_material: the product to edit (put into editing), 0 for a new one (appended).
  TRegistroProduto(RamoProduto ramo, int id_material);
  virtual ~TRegistroProduto();
  TRegistroProduto(const TRegistroProduto&) = delete;
  TRegistroProduto& operator=(const TRegistroProduto&) = delete;

  RamoProduto Ramo() const { return ramo_; }
  bool Varejo() const { return ramo_ == RamoProduto::Varejo; }

  // ----- data
  std::shared_ptr<db::Query> qrDetalhe;
  // DESC_TAMANHO_MATERIAL of the session company (restaurant record; may hold no row).
  std::shared_ptr<db::Query> qrTamanho;
  // Reference lists: key "codigo" and text "descricao" (fiscal lists start with
  // "(Nenhum)" and a null code; units "UN - UNIDADE"; categories and sectors by name).
  std::shared_ptr<db::Query> qrOrigem, qrCstIcms, qrCsosn, qrCstPis, qrCstCofins, qrCfop;
  std::shared_ptr<db::Query> qrUnidades, qrCategorias, qrSetores;

  // A fiscal reference list as the record's own (key "codigo", text
  // "descricao", "(Nenhum)" with a null code first), not yet opened.
  enum class ListaFiscal { Origem, CstIcms, Csosn, CstPis, CstCofins, Cfop };
  static std::shared_ptr<db::Query> NovaListaFiscal(ListaFiscal qual);

  // The statements of the product row, as the copying tools and the product
  // importer take them.
  static QString SqlDetalhe(RamoProduto ramo);
  static QString SqlInsercao(RamoProduto ramo);
  // The defaults of a new product row of the company (a data set over
  // SqlDetalhe, in Insert): creation date from the server's clock and user,
  // zero prices and margins, kind 1, sale by size off, size "M", the scale and
  // price flags off, active (4), with `codigo` as mat_001 and, when
  // codigoReferencia is set, as mat_004 too.
  static void PreencherNovoProduto(db::Connection& c, db::DataSet& dados, int empresa, int codigo,
                                   bool codigoReferencia);
  // The stock a new product starts with in its sector (the sector row set to
  // the quantity, or inserted) and its "ENTRADA" history line under `modulo`.
  static void GravarEstoqueNovoProduto(db::Connection& c, int idProduto, int setor, int empresa, double quantidade,
                                       const QString& modulo);

  // ----- form state
  bool bNovoReg = false;
  bool FValidacao = true;
  double FQuantidadeAtual = 0.0;
  bool bDescCalculado = false;
  bool b_calcula_margem_preco_prazo = false;  // EMPRESAS.b_utiliza_margem_preco_prazo
  double d_calculo_margem_prazo = 0.0;        // EMPRESAS.margem_preco_prazo

  // ----- import mode (the supplier-invoice import fills these before showing the form)
  bool ModoImportacao = false;
  QString ImpEan, ImpNome, ImpNcm, ImpCest, ImpCst, ImpCsosn, ImpCstPis, ImpCstCof, ImpCFOP;
  double ImpVlrCusto = 0.0, ImpVlrVenda = 0.0, ImpAliqIcms = 0.0, ImpAliqPis = 0.0, ImpAliqCof = 0.0;
  int ImpCodProdutoGerado = 0;  // the saved product's mat_001, 0 while nothing was saved

  db::Field& Campo(const QString& nome) { return qrDetalhe->FieldByName(nome); }
  bool EmEdicao() const;  // editing or inserting

  // Sets a column without running its field rule (defaults the save writes).
  void AtribuirSemRegras(const QString& campo, const QVariant& valor);

  // ----- rules
  // Price composition after a change: "P" cost or margin, "V" sale price.
  void CalculaMargem(const QString& tipo);
  // The five size names of the company ("P", "M", "G", "GG", "E" are their values);
  // empty when the company has no size-name row.
  QStringList NomesTamanhos() const;
  // The stock question: while an existing product is being edited and the stock
  // field differs from FQuantidadeAtual, "Deseja adicionar %.2f ao estoque?"; on
  // Yes the sector is reset and the typed quantity entered in one transaction,
  // then the record is written and re-read.
  void VerificarEstoqueSetor();
  // Fiscal presets: origin, sale CFOP, CST, CSOSN, PIS and COFINS CST.
  void DefinirComoIsento();
  void DefinirComoTributado();
  void DefinirComoST();
  // Situation box clicked (ticked: its new state); true when the product is active afterwards.
  bool AlternarSituacao(bool marcado);

  // Import mode, as the form is shown: the invoice item's values into the new
  // record (unit 1; with the code and name, and origin 1 when asked). Each value
  // runs its field rule as if typed: a refused one does not keep the others out.
  void PreencherImportacao(bool comCodigoENome, bool comOrigem);

  // ----- actions
  void Novo();      // opens the query when closed and appends a fresh record
  void Editar();    // editing, FQuantidadeAtual := estoque
  void Cancelar();  // discards the pending changes and re-reads the row
  // Save step 1: the stock question when editing; when inserting, an existing
  // product with the same description refuses the save.
  void VerificarInicioGravacao();
  // The post and what follows it: the checks before the row is written, the
  // row (a new one with its id taken again under the code lock, its sector
  // stock row and history line, in one transaction), the size names, the upload
  // mark, ImpCodProdutoGerado and the re-read by mat_001.
  void Gravar();
  // "Excluir": delete, or inactivate when the product is in use; the record is closed afterwards.
  void Excluir();

  // ----- search dialogs and quick-add records (only while editing or inserting)
  void PesquisarNcm(QWidget* dono);
  void PesquisarCest(QWidget* dono);
  void PesquisarFornecedor(QWidget* dono);
  // Returns true when the form was opened (the caller refreshes its list).
  bool IncluirCategoria(QWidget* dono);
  bool IncluirUnidade(QWidget* dono);
  void IncluirFornecedor(QWidget* dono);

 protected:
  // Hooks of the forms (nothing without a form).
  virtual void FocarCampo(const QString& campo) { (void)campo; }  // focus the control of the column
  virtual void AtivarDadosCadastrais() {}
  virtual void TamanhosGravados() {}  // the size names were stored: refill the default-size list

 private:
  void criarConsultas();
  void ligarRegras();
  void novoRegistro();
  void antesDeGravar();
  void regraCodigo(db::Field& f);
  void regraNcm(db::Field& f);
  void regraFornecedor(db::Field& f);
  void regraSetor();
  void regraPrecoVenda();
  void definirTributacao(int orm, const QString& cfop, int cst, int cso, int pis, int cof);
  // Another product of the company with this code: "<id> - <name>", empty when none.
  QString produtoComCodigo(const QString& codigo) const;
  void gravarNovo();
  void gravarAlteracao();
  void gravarEstoqueNovoProduto(int idProduto);
  void editarTamanhos();
  void cancelarTamanhos();
  bool produtoEmUso(int idProduto) const;
  int empresa() const;

  RamoProduto ramo_;
  int codigoProposto_ = 0;  // mat_001 the new record was given
  bool verificado_ = false;  // the pre-post checks already ran for this post
  bool regrasSuspensas_ = false;
};
