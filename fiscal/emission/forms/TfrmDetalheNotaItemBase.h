#pragma once
// What the two invoice item editors share (TfrmDetalheNotaSaidaItem over
// nota_saida_item, TfrmDetalheNotaEntradaItem over nota_entrada_item): the
// line's insert, update and delete, the new line's number and defaults, the
// fiscal codes with their descriptions and search buttons, the product's
// codes, rates, unit and price brought into the line, the calculation run on
// every change of a field while the line is edited (once per change: the
// writes of the calculation do not start it again), the checks of weights and
// of discount against expenses, and the keyboard (Enter moves on).
//
// `nota` names the header table: the line table is <nota>_item, keyed by
// id_<nota>, id_empresa and item.
#include <QStringList>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>

#include "platform/db/Query.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

class TfrmDetalheNotaItemBase : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  ~TfrmDetalheNotaItemBase() override;

  // Product and codes.
  dbui::DBEdit* edIdMaterial = nullptr;
  dbui::DBEdit* edCodigoMaterial = nullptr;
  dbui::DBEdit* edEstoque = nullptr;
  dbui::DBEdit* edUnidade = nullptr;
  dbui::DBEdit* edNCM = nullptr;
  dbui::DBEdit* edSerial = nullptr;
  dbui::DBEdit* edNumeracao = nullptr;
  dbui::DBEdit* edComplemento = nullptr;
  // Values.
  dbui::DBEdit* edQuantidade = nullptr;
  dbui::DBEdit* edValorUnitario = nullptr;
  dbui::DBEdit* edSubtotal = nullptr;
  dbui::DBEdit* edDescontoPerc = nullptr;
  dbui::DBEdit* edDesconto = nullptr;
  dbui::DBEdit* edTotal = nullptr;
  dbui::DBEdit* edDespesas = nullptr;
  // Classification: code and its description.
  dbui::DBEdit* edCST = nullptr;
  dbui::DBEdit* edCSTDescricao = nullptr;
  dbui::DBEdit* edCFOP = nullptr;
  dbui::DBEdit* edCFOPDescricao = nullptr;
  dbui::DBEdit* edCSOSN = nullptr;
  dbui::DBEdit* edCSOSNDescricao = nullptr;
  dbui::DBEdit* edCSTPIS = nullptr;
  dbui::DBEdit* edCSTPISDescricao = nullptr;
  dbui::DBEdit* edCSTCOFINS = nullptr;
  dbui::DBEdit* edCSTCOFINSDescricao = nullptr;
  dbui::DBEdit* edCEST = nullptr;
  dbui::DBEdit* edCESTDescricao = nullptr;
  // Taxes and weights.
  dbui::DBEdit* edAliqICMS = nullptr;
  dbui::DBEdit* edBaseICMS = nullptr;
  dbui::DBEdit* edReducaoICMS = nullptr;
  dbui::DBEdit* edValorICMS = nullptr;
  dbui::DBEdit* edMVA = nullptr;
  dbui::DBEdit* edBaseICMSSub = nullptr;
  dbui::DBEdit* edValorICMSSub = nullptr;
  dbui::DBEdit* edIsentas = nullptr;
  dbui::DBEdit* edAliqIPI = nullptr;
  dbui::DBEdit* edBaseIPI = nullptr;
  dbui::DBEdit* edValorIPI = nullptr;
  dbui::DBEdit* edAliqPIS = nullptr;
  dbui::DBEdit* edValorPIS = nullptr;
  dbui::DBEdit* edAliqCOFINS = nullptr;
  dbui::DBEdit* edValorCOFINS = nullptr;
  dbui::DBEdit* edPesoBruto = nullptr;
  dbui::DBEdit* edPesoLiquido = nullptr;

  // The company's tax regime (3: normal regime) and the invoice's CFOP.
  int regime_empresa = 0;
  QString cfop_nota;
  bool flag_calculando = false;

  // The calculation of the line, while it is edited (a browsed line shows
  // what its query computed).
  void qrCadastroCalcFields();

  void acBuscaMaterialExecute();
  void acBuscaCSTExecute();
  void acBuscaCSOSNExecute();
  void acBuscaCFOPExecute();
  void acBuscaCSTPISExecute();
  void acBuscaCSTCOFINSExecute();
  void acBuscaCESTExecute();

  // The required fields, then the weights and discount against expenses.
  void qrCadastroBeforePost() override;
  void FormKeyPress(int& Key) override;

 protected:
  // `simultaneos`: the message refusing discount and expenses together.
  TfrmDetalheNotaItemBase(QWidget* owner, const QString& nota, const QString& simultaneos);

  // Shown only: read-only and out of the focus chain.
  static dbui::DBEdit* leitura(dbui::DBEdit* e);
  // The line columns an editor writes: the keys, its own columns, then those
  // both invoice kinds have (product, codes, values, taxes, weights, state).
  QStringList colunasLinha(const QStringList& proprias) const;
  // The line's query over the line table as `a`: the stored `colunas` (those
  // of `lidas` read through their expression, "coalesce(a.ncm, m.ncm)"),
  // `proprias` (the editor's own shown ones), the descriptions of the fiscal
  // codes, the discount percentage (of quantity x price + expenses; 100 when
  // that is 0) and the subtotal; `juncoes` join what the editor's own columns read.
  QString sqlLinha(const QString& a, const QStringList& colunas, std::initializer_list<std::pair<QString, QString>> lidas,
                   const QString& proprias, const QString& juncoes) const;
  // The display formats of the line's values, weights and quantity.
  void formatarValores();
  // The line's insert, update and delete over those columns.
  void definirGravacao(const QStringList& colunas);
  // The six fiscal codes with their descriptions on three rows from `linha`
  // (the CFOP's description `colunasCfop` columns wide).
  void montarClassificacao(int linha, int colunasCfop);
  // The search buttons of the product and of the fiscal codes.
  void ligarBuscas();
  // The descriptions that follow the fiscal codes (the CFOP's through cfopChange).
  void ligarDescricoes();
  // The CFOP's description (an empty CFOP clears it); false when there is no CFOP (left).
  bool descricaoCfop();
  // A new line of invoice `id_nota`: its keys, the next item number, active;
  // then `proprios` (the editor's own defaults) and the column defaults, so
  // the calculation sees them before the first save.
  void novaLinha(int id_nota, const std::function<void(db::DataSet&)>& proprios);
  // The product of id_material brought into the line: its name into
  // `campoDescricao`, codes, rates, unit, stock and price. `comUnidade`: a
  // product without a unit counts as unknown. `colunas`: more columns of the
  // product (m.) the editor reads from the returned row. Null, after the
  // message ("Produto não encontrado!" or `inativo`), when there is none.
  std::unique_ptr<db::Query> trazerProduto(const QString& campoDescricao, bool comUnidade, const QString& colunas,
                                           const QString& inativo);

  // Loads what the line needs of its invoice, then opens the line (a new one,
  // numbered after the invoice's last, when id_tabela is 0; a stored one in
  // edit mode).
  void abrirLinha(int id_nota, int id_tabela);

  // What a calculation gives the line.
  struct ValoresLinha {
    double subtotal = 0, desconto_perc = 0, total = 0;
    bool bases = false;  // the ICMS and PIS/COFINS bases are written
    double base_icms = 0, base_pis_cofins = 0;
    bool impostos = true;  // the ICMS, PIS and COFINS values are written
    double icms = 0, pis = 0, cofins = 0;
  };
  // Writes the calculated values into the line, each only where it differs.
  void gravarCalculo(const ValoresLinha& v);

  // Writes a value only when it differs, so a write of the same value starts nothing.
  void definir(const QString& campo, const QVariant& valor);
  void descricaoCodigo(const QString& campo, const QString& campoDescricao, const QString& sql, const QString& nome,
                       bool texto);
  void buscar(dbui::DBEdit* edit, const QString& campo, const QString& sql, const QVector<int>& campos,
              const QStringList& titulos, int padrao, const QString& filtro, int largura, int altura);

  // ----- what each editor adds
  // The query of what the line needs of its invoice (:id_nota, :id_empresa):
  // regime_empresa and cfop at least; an invoice it finds nothing of leaves
  // the defaults.
  virtual QString sqlEstadoNota() const = 0;
  // The editor's own part of that row.
  virtual void estadoNota(db::DataSet&) {}
  // The calculation of its line (after the guard, while the line is edited).
  virtual void calcular() = 0;
  // The products its search lists.
  virtual QString filtroMateriais() const = 0;
  // The CFOP changed.
  virtual void cfopChange() { descricaoCfop(); }

  const QString nota_, chave_, tabela_, simultaneos_;

 private:
  void carregarEstadoNota(int id_nota);
  int ouvinte_ = 0;
};
