#pragma once
// The simplified DANFE: one NF-e on a strip of paper 90 mm wide and up to
// 500 mm long (access key with bar code and protocol, emitter, document
// data, recipient, one short block per item, totals, invoice, duplicates,
// approximate taxes, complementary information). With the DANFE's Etiqueta
// it is a label: no items, invoice, duplicates or tax line, only the total.
//
// The form is chosen by the DANFE component for tiSimplificado and printed
// or written as PDF through TfrlDANFeRL, like the portrait layout:
//
//   danfe.SetTipoDANFE(dfe::tiSimplificado);
//   danfe.ImprimirDANFEPDF(&nfe);
#include <QString>

#include "fiscal/layouts/NFeDANFeRL.h"

namespace vvnLayouts {

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
 public:
  TfrlDANFeRLSimplificado();
  ~TfrlDANFeRLSimplificado() override;

  // The text the protocol line prints in place of the document's protocol
  // (kept as the DANFE component's Protocolo).
  void ProtocoloNFE(const QString& sProtocolo);

  // Bands
  rpt::TRLBand* rlb01_Chave = nullptr;
  rpt::TRLBand* RLb02_Emitente = nullptr;
  rpt::TRLBand* RLb03_DadosGerais = nullptr;
  rpt::TRLBand* RLb04_Destinatario = nullptr;
  rpt::TRLBand* rlb05a_Cab_Itens = nullptr;
  rpt::TRLSubDetail* subItens = nullptr;
  rpt::TRLBand* rlb05b_Desc_Itens = nullptr;
  rpt::TRLBand* rlb05b_Desc_Itens_Cont = nullptr;
  rpt::TRLBand* rlb06a_Totais = nullptr;
  rpt::TRLBand* rlbFaturaReal = nullptr;
  rpt::TRLBand* rlbFatura = nullptr;
  rpt::TRLBand* rlb06b_Tributos = nullptr;
  rpt::TRLBand* rlb06a_Totais_Etiqueta = nullptr;
  rpt::TRLBand* RLBand1 = nullptr;
  rpt::TRLBand* RLb05c_Lin_Itens = nullptr;

  // Key
  rpt::TRLLabel* rllTitulo = nullptr;
  rpt::TRLBarcode* rlbCodigoBarras = nullptr;
  rpt::TRLLabel* rllTituloChave = nullptr;
  rpt::TRLLabel* rllChave = nullptr;
  rpt::TRLLabel* rllTituloProtocolo = nullptr;
  rpt::TRLLabel* rllProtocolo = nullptr;
  // Emitter
  rpt::TRLImage* RLiLogo = nullptr;
  rpt::TRLMemo* RLmEmitente = nullptr;
  // Document data
  rpt::TRLLabel* rllTipoEmissao = nullptr;
  rpt::TRLDraw* rliEntradaSaida = nullptr;
  rpt::TRLLabel* rllEntradaSaida = nullptr;
  rpt::TRLLabel* rllTituloEntradaSaida = nullptr;
  rpt::TRLLabel* rllNumeroSerie = nullptr;
  rpt::TRLLabel* rllEmissao = nullptr;
  // Recipient
  rpt::TRLLabel* rllTituloDestinatario = nullptr;
  rpt::TRLLabel* RLlMsgTipoEmissao = nullptr;
  rpt::TRLMemo* RLmDestinatario = nullptr;
  // Items
  rpt::TRLLabel* rllTitCst = nullptr;
  rpt::TRLLabel* rllItem = nullptr;
  rpt::TRLLabel* rllCodigo = nullptr;
  rpt::TRLMemo* rlmDescricao = nullptr;
  rpt::TRLLabel* rllCFOP = nullptr;
  rpt::TRLLabel* rllCST = nullptr;
  rpt::TRLLabel* rllQuantidade = nullptr;
  rpt::TRLLabel* rllUnidade = nullptr;
  rpt::TRLLabel* rllValorUnitario = nullptr;
  rpt::TRLLabel* rllValorTotal = nullptr;
  // Totals, invoice, taxes, additional data
  rpt::TRLMemo* rlmTotaisTitulos = nullptr;
  rpt::TRLMemo* rlmTotaisValores = nullptr;
  rpt::TRLLabel* rllFatPagamento = nullptr;
  rpt::TRLLabel* rllFatNumero = nullptr;
  rpt::TRLLabel* rllFatValor = nullptr;
  rpt::TRLLabel* rllFatDesconto = nullptr;
  rpt::TRLLabel* rllFatLiquido = nullptr;
  rpt::TRLLabel* rllTributos = nullptr;
  rpt::TRLLabel* rllTotalEtiqueta = nullptr;
  rpt::TRLMemo* rlmDadosAdicionais = nullptr;

  // The address line of the emitter and of the recipient: street, number
  // (left out when "0"), complement and district when given, city / state.
  static QString LinhaEndereco(const QString& xLgr, const QString& nro, const QString& xCpl, const QString& xBairro,
                               const QString& xMun, const QString& UF);

 protected:
  void RLNFeBeforePrint(bool& PrintIt) override;
  // "NF-e: " and the number (grouped by "." with FormatarNumeroDocumento).
  QString TituloRelatorio() const override;

 private:
  void Desenhar();
  void Configurar();
  void ConfigurarFatura();
  void ConfigurarDuplicatas();
  void rlb01_ChaveBeforePrint();
  void RLb02_EmitenteBeforePrint();
  void RLb03_DadosGeraisBeforePrint();
  void RLb04_DestinatarioBeforePrint();
  void rlb05b_Desc_ItensBeforePrint();
  void RLb06b_TributosBeforePrint();
  int FNumItem = 0;
  int fRegistro = 0;
};

}  // namespace vvnLayouts
