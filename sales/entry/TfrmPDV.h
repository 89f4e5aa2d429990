#pragma once
// The keyboard checkout: the cashier screen of shops and markets. A checkout
// sale is a VENDA row of type 'P' in state 0 that belongs to the computer that
// opened it; every item is written (with its stock exit) the moment it is
// entered, each in one transaction, and the header is saved on every totals
// update, so a sale left open by a crash is taken up again the next time the
// screen opens on that computer. Payment is the closing form's
// (TfrmPDVFechamento, by class name). Function keys run the other actions;
// the forms of other folders open by class name ("... ainda não está
// disponível neste sistema." until registered).
#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/entry/CodigoPDV.h"
#include "shell/forms/TfrmModelo.h"

namespace dev {
class Balanca;
}

// The consumer document prompt of the receipt (TfrmCpfVenda), lent by the
// program: it shows the prompt preset with cpf and nome and leaves in them
// what the two fields hold when it closes (it has no cancel).
using PromptCpfVendaPDV = std::function<void(QWidget* dono, QString& cpf, QString& nome)>;
PromptCpfVendaPDV DefinirPromptCpfVendaPDV(PromptCpfVendaPDV prompt);

// The header of the open checkout sale, kept in memory while the sale is open.
// Gravar writes the columns the checkout owns back by ven_001 and emp_001; it
// holds no lock between saves.
struct TCabecalhoVendaPDV {
  bool aberta = false;
  int ven_001 = 0;
  int emp_001 = 0;
  int ven_029 = 0;
  int id_cliente = 0;
  QDateTime data_cadastro;
  QString tipo_venda;
  int venda_orcamento = 0;
  double desconto = 0;
  double acrescimo = 0;
  double total_venda = 0;
  int sit_001 = 0;
  int usu_001_1 = 0;
  QString status_desc;
  int id_caixa_abertura = 0;
  QString cpf_cliente;
  QString observacao;
  bool b_taxa_entrega = false;
  QString nome_cliente;
  QString terminal_abertura;
  int id_vendedor = 0;
  QString nome_vendedor;
  int id_orcamento = 0;
  double total_itens = 0;

  double desconto_percent() const { return total_venda == 0 ? 0.0 : desconto / total_venda / 0.01; }
  // Reads the sale of the session company; false (and closed) when it is not there.
  // cpfDaVenda: the sale's own consumer CPF only (the counter), not the customer's.
  bool Abrir(int idVenda, bool cpfDaVenda = false);
  void Fechar() { *this = TCabecalhoVendaPDV{}; }
  void Gravar() const;
  // Gravar with the totals taken from the items and discounts as stored
  // (acrescimo + items - discounts), read back into total_itens and total_venda.
  void GravarComTotais();
};

// The product the code field looked up, waiting for its quantity or price.
struct ProdutoPDV {
  int id_material = 0;
  QString descricao;
  int id_situacao = 0;
  QString tamanho_padrao;
  bool b_venda_tamanho = false;
  QString unidade;
  double valor_unit = 0;
  double valor_unit_prazo = 0;
  QString cod_ref;
  double quantidade = 1;
  int ultimo_item = 0;
  int cod_impressora = 0;
  bool b_peso_balanca = false;
  int id_categoria = 0;
  bool b_exige_alterar_preco_venda = false;
  double tara_balanca = 0;
  int qtdeatacado = 0;
  double valor_atacado = 0;
  int produto_grade_pk = 0;
  // Read with the lookup, so entering the item asks for none of them again.
  bool trabalha_grade = false;
  int id_setor = 0;
  double estoque_setor = 0;              // its first sector row's quantity
  bool bloqueia_estoque_negativo = false;  // the company's switch
  std::optional<double> desconto_promocao;  // the category's checkout promotion today
  double valor_total() const { return valor_unit * quantidade; }
};

class TfrmPDV : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmPDV(QWidget* owner = nullptr);
  ~TfrmPDV() override;

  // The sale open on the checkout screen (0 when none or no screen is open).
  static int VendaAbertaNaTela();

  // ----- screen state
  bool bAlteraValorUnitarioItem = false;         // b_valor_unit_pdv
  bool bAlteraValorUnitarioItemUsuario = false;  // b_alteracao_precou_venda
  bool bAlteraQuantidade = false;                // b_altera_qtd_pdv
  bool bSolicitaCliente = false;                 // CKSOLICITARCLIENTEVENDAPDV
  bool bUilizaPrecoPrazo = false;                // CKUTILIZAPRECOAPRAZOPDV
  bool bUtilizaBalanca = false;                  // CKUTILIZABALANCA
  int iTimeOutBalanca = 0;                       // EDBALANCATIMEOUT
  bool bPermiteAlterarQuantidadeBalanca = false; // CKPERMITEALTERARQUANTIDADEBALANCAPDV
  int largura_cod_barras = 0;                    // EDBALANCALARGURACODIGOBARRAS
  int largura_cod_barras_produto = 0;            // EDBALANCALARGURACODIGOPRODUTO
  int cod_barras_digito_1 = 0;                   // EDBALANCACODIGOBARRASDIGITOINICIAL
  bool bExigeVendedor = false;                   // CKEXIGEVENDEDORPDV
  bool b_flag_busca_valida = false;
  bool b_flag_venda_cancelada = false;
  double valor_ultima_devolucao = 0;
  bool possui_devolucao_pdv = false;
  int id_cliente_devolucao = 0;

  TCabecalhoVendaPDV cabecalho;           // the open sale (cabecalho.aberta)
  std::shared_ptr<db::Query> qrItens;     // its active items
  std::optional<ProdutoPDV> produto;      // the looked-up product

  // ----- controls
  QLineEdit* edtCodigo;
  TCampoValor* edtQuantidade;  // three decimals
  TCampoValor* edtValorUnitario;
  QLabel* lblDescricaoProduto;
  QLabel* lblTotal;
  QLabel* lblOperador;
  QLabel* lblCaixa;
  QLabel* imgLogoCliente;
  QLabel* imgLogoPdv;
  dbui::DBGrid* grdItens;

  QAction* acAberturaVenda;
  QAction* acPesquisarItem;
  QAction* acCancelaItem;
  QAction* acAbreBuscaCliente;
  QAction* acImportarOrcamento;
  QAction* acFecharVenda;
  QAction* acConsultarProduto;
  QAction* acCancelarVenda;
  QAction* acAbreDevolucao;
  QAction* acDescontoItem;
  QAction* acRecebimentoCliente;
  QAction* acAbreGaveta;
  QAction* acAbreCancelamentoCupom;
  QAction* acAbreCancelamentoSAT;
  QAction* acAbreMenuFiscalECF;
  QAction* Unircomanda;

  // ----- the sale
  bool NovoRegistro(int id_cliente, int id_orcamento, int id_vendedor);
  void AtualizaTotalVenda();
  void CancelarVenda();
  bool ConfirmaCancelaVenda();
  void ValidaAcoesVenda();
  void AbrirItensVenda();

  // ----- item entry
  bool ValidaInsercaoProduto(const QString& texto, double& quantidade, QString& pQtdeStr, bool& inserir_diretamente);
  // `lido`: the product as the lookup read it (its switches, stock and
  // promotion); without it they are read here.
  // The opening time of the session's cash session, read once per session.
  QDateTime AberturaCaixa();
  int caixaLido_ = 0;
  QDateTime aberturaCaixa_;
  bool InsereVendaItem(int id_material, int nro_item, double qtde, double valor_unit, double valor_total,
                       const QString& tamanho, bool venda_por_tamanho, int id_categoria, double valor_desconto,
                       const ProdutoPDV* lido = nullptr);
  void VUVeBAL1LePeso(double Peso, const QByteArray& Resposta);
  void edtCodigoKeyPress(int& Key);
  void edtCodigoChange();
  void edtCodigoEnter();  // Enter in the code field
  void edtQuantidadeEnter();
  void edtValorUnitarioEnter();

  // ----- keys and buttons
  void acAberturaVendaExecute();
  void acPesquisarItemExecute();
  void acCancelaItemExecute();
  void acAbreBuscaClienteExecute();
  void acImportarOrcamentoExecute();
  void acFecharVendaExecute();
  void acConsultarProdutoExecute();
  void acCancelarVendaExecute();
  void acAbreDevolucaoExecute();
  void acDescontoItemExecute();
  void LancarDescontoItem();
  void LancarDescontoTotal();
  void acRecebimentoClienteExecute();
  void acAbreGavetaExecute();
  void acAbreCancelamentoCupomExecute();
  void acAbreCancelamentoSATExecute();
  void acAbreMenuFiscalECFExecute();
  void UnircomandaExecute();

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void done(int r) override;

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void LerConfiguracoes();
  // The item actions dialog in a mode; afterwards the totals and the list.
  void AbrirAcoesItens(int usuario, int modo, const QString& funcao);
  void AbrirVenda(int idVenda);
  void FecharVenda();
  void MostrarCaixaLivre();
  void AtualizarRotulos();
  bool LerPesoBalanca();
  std::optional<ProdutoPDV> BuscarProdutoCodigo(const QString& codigo);
  std::optional<ProdutoPDV> BuscarProdutoGrade(int idProduto);
  bool VerificarProduto(ProdutoPDV& p, bool inserir_diretamente);
  void InserirProdutoBuscado(double quantidade);
  void PesquisarProduto(const QString& texto);
  // A neighbour form by class name; nullptr (after the "not available" message) when it is not registered.
  std::unique_ptr<QDialog> Vizinho(const QString& classe, const QVariantList& args, const QString& funcao);
  bool Direito(const QString& campo) const;
  void Executar(QAction* acao);
  QString LegendaCaixa() const;

  std::unique_ptr<dev::Balanca> balanca_;
  bool codigoComPrefixo_ = false;
  bool codigoBalanca_ = false;
};
