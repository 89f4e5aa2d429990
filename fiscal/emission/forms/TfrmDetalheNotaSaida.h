#pragma once
// TfrmDetalheNotaSaida ("Nota Fiscal de Saída"): the header of an outgoing
// invoice (nota_saida) with its items, referenced documents and duplicates.
// The header totals follow the items (AtualizaTotalNota), freight and
// insurance are spread over the items (RateiaFreteSeguro), the lines of each
// child table are renumbered after a removal (ReordenaItensNf), and saving
// checks the CFOPs that need a referenced document.
//
// A new invoice takes its number at its first save, under the lock of the
// company's invoice numbering and in the transaction of its insert, so two
// terminals never give one number twice; EMPRESAS.numero_nfe follows it.
//
// Created by name (CriarFormulario("TfrmDetalheNotaSaida", owner,
// {id_usuario_nota, id_nota_saida})); id 0 starts a new invoice. Used without
// showing: qrNotaSaida->Edit(), AtualizaTotalNota(), qrNotaSaida->Post().
#include <QComboBox>
#include <QTabWidget>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmDetalheNotaSaida : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaida(QWidget* owner, int id_usuario_nota, int id_nota_saida);
  ~TfrmDetalheNotaSaida() override;

  std::shared_ptr<db::Query> qrNotaSaida;
  std::shared_ptr<db::Query> qrItens;
  std::shared_ptr<db::Query> qrDocReferenciado;
  std::shared_ptr<db::Query> qrDuplicata;
  dbui::DataSource* dsNotaSaida;
  dbui::DataSource* dsItens;
  dbui::DataSource* dsDocReferenciado;
  dbui::DataSource* dsDuplicata;

  // Header.
  dbui::DBEdit* edNumero;
  QLabel* lbModeloEspecie;
  dbui::DBEdit* edSerie;
  dbui::DBComboBox* cbFinalidade;
  dbui::DBEdit* edDataEmissao;
  dbui::DBEdit* edDataSaida;
  QComboBox* cbClienteFinal;
  QComboBox* cbIndPres;
  QComboBox* cbIndPag;
  dbui::DBEdit* edCFOP;
  dbui::DBEdit* edCFOPDescricao;
  dbui::DBEdit* edChaveAutorizacao;
  dbui::DBEdit* edChaveNFDevolvida;
  dbui::DBEdit* edCliente;
  dbui::DBEdit* edNomeCliente;
  dbui::DBEdit* edCpfCnpjCliente;
  dbui::DBEdit* edRgIeCliente;
  dbui::DBEdit* edEnderecoCliente;
  dbui::DBEdit* edValorFrete;
  dbui::DBEdit* edValorSeguro;
  QTabWidget* pcDetalhe;
  QWidget* tsItens;
  QWidget* tsDocReferenciados;
  QWidget* tsFaturamento;
  QWidget* tsInfoComplementar;
  QWidget* tsCartaCorrecao;
  QWidget* tsTransportador;
  dbui::DBGrid* grdItens;
  dbui::DBGrid* grdDocReferenciado;
  dbui::DBGrid* grdDuplicata;
  TBotaoPainel* btAdicionarItem;
  TBotaoPainel* btAlterarItem;
  TBotaoPainel* btRemoverItem;
  TBotaoPainel* btAdicionarDoc;
  TBotaoPainel* btAlterarDoc;
  TBotaoPainel* btRemoverDoc;
  TBotaoPainel* btAdicionarDuplicata;
  TBotaoPainel* btAlterarDuplicata;
  TBotaoPainel* btRemoverDuplicata;
  dbui::DBComboBox* cbTipoPagamento;
  dbui::DBEdit* edNumeroFatura;
  dbui::DBMemo* mmInfoComplementar;
  dbui::DBEdit* edCartaCorrecaoSequencial;
  dbui::DBMemo* mmCartaCorrecao;
  dbui::DBEdit* edTransportador;
  dbui::DBEdit* edNomeTransportador;
  dbui::DBEdit* edCnpjTransportador;
  dbui::DBEdit* edIeTransportador;
  dbui::DBComboBox* cbModalidadeFrete;
  dbui::DBEdit* edPesoLiquido;
  dbui::DBEdit* edPesoBruto;
  dbui::DBEdit* edPlacaUF;
  dbui::DBEdit* edPlacaNumero;
  TBotaoPainel* btBuscaCliente;
  TBotaoPainel* btBuscaTransportador;
  TBotaoPainel* btBuscaCFOP;
  TBotaoPainel* btSalvar;
  TBotaoPainel* btCancelar;

  int id_usuario_nota = 0;

  void AtualizaTotalNota();
  void RateiaFreteSeguro();
  void ReordenaItensNf(const QString& tabela);

  void btSalvarClick();
  void btCancelarClick();
  void btAdicionarItemClick();
  void btAlterarItemClick();
  void btRemoverItemClick();
  void btAdicionarDocClick();
  void btAlterarDocClick();
  void btRemoverDocClick();
  void btAdicionarDuplicataClick();
  void btAlterarDuplicataClick();
  void btRemoverDuplicataClick();
  void acBuscaClienteExecute();
  void acBuscaTransportadorExecute();
  void acBuscaCFOPExecute();
  void FormShow() override;
  void FormKeyPress(int& Key) override;

  bool emEdicao() const;
  // The tax regime of the company (3: normal regime).
  int regime_empresa = 0;

 private:
  void abrirFilhos();
  void validaEstado();
  void qrNotaSaidaNewRecord();
  void qrNotaSaidaBeforePost();
  void qrNotaSaidaAfterPost();
  void conferirCampos();
  // Posts the header: the checks first, then (a new invoice) the number under
  // the lock and the insert in one transaction.
  void gravarNota();
  // Posts a new header when the user agrees; false when it stays unsaved.
  bool salvarAntesDeFilho(bool itens);
  void abrirDialogo(const QString& classe, int item);
  void removerLinha(db::Query& lista, const QString& tabela);
  void clienteChange();
  void transportadorChange();
  void cfopChange();
  void finalidadeChange();
  int idNota() const;
  bool verificado_ = false;
  bool insercao_ = false;
};
