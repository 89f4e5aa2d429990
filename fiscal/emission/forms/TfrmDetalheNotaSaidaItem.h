#pragma once
// TfrmDetalheNotaSaidaItem ("Nota Fiscal de Saida - Item"): one line of an
// outgoing invoice (nota_saida_item). Choosing the product brings its fiscal
// codes, rates and price and the CFOP that fits the invoice's purpose and the
// customer's state; each code written looks its description up; while the row
// is being edited every change of a field recomputes the line total and the
// ICMS, PIS and COFINS bases and values (qrCadastroCalcFields, one run per
// change: the writes of the calculation do not start it again).
//
// Opened by the invoice editor for a new line (id_tabela 0) or an existing
// one; the quote import uses it without showing it: Edit, qrCadastroCalcFields,
// Post. Registered by name (CriarFormulario("TfrmDetalheNotaSaidaItem", owner,
// {id_nota, id_tabela})).
#include <QCheckBox>

#include "shell/forms/TfrmModeloCadastroSimples.h"

class TfrmDetalheNotaSaidaItem : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaidaItem(QWidget* owner, int id_nota, int id_tabela);
  ~TfrmDetalheNotaSaidaItem() override;

  // Product, codes and their descriptions.
  dbui::DBEdit* edIdMaterial;
  dbui::DBEdit* edCodigoMaterial;
  dbui::DBEdit* edDescricaoMaterial;
  dbui::DBEdit* edEstoque;
  dbui::DBEdit* edUnidade;
  dbui::DBEdit* edNCM;
  dbui::DBEdit* edCodigoANP;
  dbui::DBEdit* edSerial;
  dbui::DBEdit* edNumeracao;
  dbui::DBEdit* edComplemento;
  // Values.
  dbui::DBEdit* edQuantidade;
  dbui::DBEdit* edValorUnitario;
  dbui::DBEdit* edSubtotal;
  dbui::DBEdit* edDescontoPerc;
  dbui::DBEdit* edDesconto;
  dbui::DBEdit* edTotal;
  dbui::DBEdit* edDespesas;
  // Classification.
  dbui::DBEdit* edCST;
  dbui::DBEdit* edCSTDescricao;
  dbui::DBEdit* edCFOP;
  dbui::DBEdit* edCFOPDescricao;
  dbui::DBEdit* edCSOSN;
  dbui::DBEdit* edCSOSNDescricao;
  dbui::DBEdit* edCSTPIS;
  dbui::DBEdit* edCSTPISDescricao;
  dbui::DBEdit* edCSTCOFINS;
  dbui::DBEdit* edCSTCOFINSDescricao;
  dbui::DBEdit* edCEST;
  dbui::DBEdit* edCESTDescricao;
  // Taxes.
  dbui::DBEdit* edAliqICMS;
  dbui::DBEdit* edBaseICMS;
  dbui::DBEdit* edReducaoICMS;
  dbui::DBEdit* edValorICMS;
  dbui::DBEdit* edMVA;
  dbui::DBEdit* edBaseICMSSub;
  dbui::DBEdit* edValorICMSSub;
  dbui::DBEdit* edIsentas;
  dbui::DBEdit* edAliqIPI;
  dbui::DBEdit* edBaseIPI;
  dbui::DBEdit* edValorIPI;
  dbui::DBEdit* edBasePIS;
  dbui::DBEdit* edAliqPIS;
  dbui::DBEdit* edValorPIS;
  dbui::DBEdit* edBaseCOFINS;
  dbui::DBEdit* edAliqCOFINS;
  dbui::DBEdit* edValorCOFINS;
  dbui::DBEdit* edPesoBruto;
  dbui::DBEdit* edPesoLiquido;
  dbui::DBCheckBox* ckEfetuarCalculos;

  // Form state, loaded when the form is created.
  int id_nota_saida = 0;
  int regime_empresa = 0;
  QString cfop_nota;
  int finalidade_nota = 0;
  bool mesma_uf_cliente = false;
  bool flag_calculando = false;
  // Runs of the calculation past its guard (what one change costs).
  int calculos_executados = 0;

  // The calculation of the row, while it is edited (a browsed row shows what its query computed).
  void qrCadastroCalcFields();

  void acBuscaMaterialExecute();
  void acBuscaCSTExecute();
  void acBuscaCSOSNExecute();
  void acBuscaCFOPExecute();
  void acBuscaCSTPISExecute();
  void acBuscaCSTCOFINSExecute();
  void acBuscaCESTExecute();

  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  void FormShow() override;
  void FormKeyPress(int& Key) override;

 private:
  void carregarEstadoNota();
  void id_materialChange();
  void descricaoCodigo(const QString& campo, const QString& campoDescricao, const QString& sql, const QString& nome,
                       bool texto);
  void cfopChange();
  // Writes a value only when it differs, so a write of the same value starts nothing.
  void definir(const QString& campo, const QVariant& valor);
  void buscar(dbui::DBEdit* edit, const QString& campo, const QString& sql, const QVector<int>& campos,
              const QStringList& titulos, int padrao, const QString& filtro, int largura, int altura);
  int ouvinte_ = 0;
};
