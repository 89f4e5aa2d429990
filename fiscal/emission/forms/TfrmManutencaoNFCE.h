#pragma once
// "Manutenção NFC-e": the support's correction of the stored fiscal columns
// of one sale of the session company (emission time, value, keys, kind,
// contingency flags, the XML itself).
//
// The sale's row as the fiscal-document browser shows it, with its XML; the
// columns computed or joined from other tables (the sale type's name, the
// customer, the state, the cash session's situation, the coupon number, the
// XML state, the cancelled flag) are shown read-only. "Confirmar" asks for a
// supervisor holding b_acesso_configuracao (IdentificarUsuario) when a value
// changed, then writes the changed values to the sale's own VENDA row and one
// line per changed column to NFCE_MANUTENCAO_AUDITORIA (who, when, the old
// and the new value), all in one transaction under the row's lock; without
// the supervisor nothing is written and the form stays open. "Cancelar" and
// the close image drop the edit.
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmManutencaoNFCE : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmManutencaoNFCE(QWidget* owner = nullptr, int id_venda = 0);
  ~TfrmManutencaoNFCE() override;

  std::shared_ptr<db::Query> qrVendasSAT;  // parameter id: the sale
  dbui::DataSource* dsVendasSAT;

  dbui::DBEdit* edCodVenda;           // "Cód. Venda"
  dbui::DBEdit* edIdEmpresa;          // id_empresa
  dbui::DBEdit* edDataEmissao;        // "Dt. Emissão"
  dbui::DBEdit* edHoraEmissao;        // "H. Emissão"
  dbui::DBCurrencyEdit* edValor;      // "Valor"
  dbui::DBEdit* edTipo;               // "Tipo"
  dbui::DBEdit* edCliente;            // "Cliente"
  dbui::DBEdit* edEnvioSefaz;         // "Envio à SEFAZ"
  dbui::DBEdit* edTipoFiscal;         // "Tipo Fiscal"
  dbui::DBEdit* edSituacaoCaixa;      // "Situação do caixa"
  dbui::DBEdit* edTipoVenda;          // "Tipo de venda" (ven_024)
  dbui::DBEdit* edNroCupom;           // "Número do cupom"
  dbui::DBEdit* edChaveAcesso;        // chave_acesso
  dbui::DBEdit* edChaveCancelamento;  // chave_cancelamento
  dbui::DBEdit* edEmpresaEmissao;     // empresa_emissao
  dbui::DBEdit* edStatusXml;          // "Status do XML"
  dbui::DBCheckBox* ckSatCancelado;
  dbui::DBCheckBox* ckNfceContingencia;
  dbui::DBCheckBox* ckNfceContingenciaEnviada;
  dbui::DBMemo* meXmlNfce;            // xml_nfce
  TBotaoPainel* SpeedButton1;         // "Confirmar"
  TBotaoPainel* btCancelar;

  // Opens the sale (of the session company) and puts it into edit.
  void AbrirVenda(int id_venda);
  void SpeedButton1Click();
  void btCancelarClick();

 private:
  // The UPDATE of the sale's changed columns with their audit lines; true
  // when done or nothing changed, false when no supervisor identified.
  bool GravarAlteracoes();
};
