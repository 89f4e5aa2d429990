#pragma once
// TfrmDetalheNotaEntradaItem ("Nota Fiscal de Entrada - Item"): one item of
// an incoming invoice (nota_entrada_item), a product ('M') or an ingredient
// ('C'). Choosing the product or ingredient fills the item; each code written
// looks its description up; every change of a field while the row is edited
// recomputes the total and the ICMS, PIS and COFINS values
// (qrCadastroCalcFields, through fiscal/emission/CalculoNota.h).
//
// The ICMS and PIS/COFINS bases follow the total only after the unit price
// was changed (flag_calcula_bases); a base typed by the user stops that.
//
// "Confirmar" writes the item and the invoice's totals (freight shares
// included) in one transaction, under the lock of the invoice's header, and
// refuses when the invoice was posted meanwhile.
//
// Registered by name: CriarFormulario("TfrmDetalheNotaEntradaItem", owner,
// {id_nota, item}); item 0 starts a new item.
#include "shell/forms/TfrmModeloCadastroSimples.h"

class TfrmDetalheNotaEntradaItem : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmDetalheNotaEntradaItem(QWidget* owner, int id_nota, int id_tabela);
  ~TfrmDetalheNotaEntradaItem() override;

  dbui::DBComboBox* cbTipoItem;
  dbui::DBEdit* edIdMaterial;
  dbui::DBEdit* edIdComposicao;
  dbui::DBEdit* edCodigoMaterial;
  dbui::DBEdit* edDescricao;
  dbui::DBEdit* edEstoque;
  dbui::DBEdit* edUnidade;
  dbui::DBEdit* edNCM;
  dbui::DBEdit* edSerial;
  dbui::DBEdit* edNumeracao;
  dbui::DBEdit* edComplemento;
  dbui::DBEdit* edQuantidade;
  dbui::DBEdit* edValorUnitario;
  dbui::DBEdit* edSubtotal;
  dbui::DBEdit* edDescontoPerc;
  dbui::DBEdit* edDesconto;
  dbui::DBEdit* edDespesas;
  dbui::DBEdit* edTotal;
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
  dbui::DBEdit* edAliqICMS;
  dbui::DBEdit* edReducaoICMS;
  dbui::DBEdit* edBaseICMS;
  dbui::DBEdit* edValorICMS;
  dbui::DBEdit* edAliqICMSSub;
  dbui::DBEdit* edMVA;
  dbui::DBEdit* edBaseICMSSub;
  dbui::DBEdit* edValorICMSSub;
  dbui::DBEdit* edIsentas;
  dbui::DBEdit* edNaoTributadas;
  dbui::DBComboBox* cbTipoIPI;
  dbui::DBEdit* edAliqIPI;
  dbui::DBEdit* edBaseIPI;
  dbui::DBEdit* edValorIPI;
  dbui::DBEdit* edBasePISCOFINS;
  dbui::DBEdit* edAliqPIS;
  dbui::DBEdit* edValorPIS;
  dbui::DBEdit* edAliqCOFINS;
  dbui::DBEdit* edValorCOFINS;
  dbui::DBEdit* edPesoLiquido;
  dbui::DBEdit* edPesoBruto;

  int id_nota_entrada = 0;
  int regime_empresa = 0;
  QString cfop_nota;
  bool flag_calcula_bases = false;
  bool flag_calculando = false;

  void qrCadastroCalcFields();

  void acBuscaMaterialExecute();
  void acBuscaComposicaoExecute();
  void acBuscaCSTExecute();
  void acBuscaCSOSNExecute();
  void acBuscaCFOPExecute();
  void acBuscaCSTPISExecute();
  void acBuscaCSTCOFINSExecute();
  void acBuscaCESTExecute();

  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  void btSalvarClick() override;
  void FormShow() override;
  void FormKeyPress(int& Key) override;

 private:
  void carregarEstadoNota();
  void tipoItemChange();
  void id_materialChange();
  void id_composicaoChange();
  void descricaoCodigo(const QString& campo, const QString& campoDescricao, const QString& sql, const QString& nome,
                       bool texto);
  void definir(const QString& campo, const QVariant& valor);
  void buscar(dbui::DBEdit* edit, const QString& campo, const QString& sql, const QVector<int>& campos,
              const QStringList& titulos, int padrao, const QString& filtro);
  int ouvinte_ = 0;
};
