#pragma once
// TfrmDetalheNotaFiscalEntrada ("Nota Fiscal de Entrada"): the header of an
// incoming invoice (nota_entrada) with three lists: its items (the item
// editor), its referenced documents and its instalments (the line dialogs of
// fiscal/emission/forms/TfrmDetalheNotaLinhas.h).
//
// The header totals are the sums of the items and freight and insurance are
// spread over the active items (fiscal/emission/CalculoNota.h): while typing
// freight or insurance the header shows the new totals at once; the shares
// and the totals are stored with the header's save, with each item change
// (by the item editor) and with each removal, in their transactions.
// A posted invoice (state 1) keeps its items as they are: the item buttons
// stay off, and every item write checks the state under the header's lock.
//
// Created by name: CriarFormulario("TfrmDetalheNotaFiscalEntrada", owner,
// {id_usuario_nota, id_nota_entrada}); id 0 starts a new invoice, user 0
// means the signed-in user.
#include <QTabWidget>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmDetalheNotaFiscalEntrada : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmDetalheNotaFiscalEntrada(QWidget* owner, int id_usuario_nota, int id_nota_entrada);
  ~TfrmDetalheNotaFiscalEntrada() override;

  std::shared_ptr<db::Query> qrNotaEntrada;
  std::shared_ptr<db::Query> qrItens;
  std::shared_ptr<db::Query> qrDocReferenciado;
  std::shared_ptr<db::Query> qrDuplicata;
  dbui::DataSource* dsNotaEntrada;
  dbui::DataSource* dsItens;
  dbui::DataSource* dsDocReferenciado;
  dbui::DataSource* dsDuplicata;

  dbui::DBEdit* edNumero;
  dbui::DBEdit* edChaveAutorizacao;
  dbui::DBEdit* edDataEmissao;
  dbui::DBEdit* edDataEntrada;
  dbui::DBEdit* edCFOP;
  dbui::DBEdit* edCFOPDescricao;
  dbui::DBEdit* edFornecedor;
  dbui::DBEdit* edNomeFornecedor;
  dbui::DBEdit* edCnpjFornecedor;
  dbui::DBEdit* edEnderecoFornecedor;
  dbui::DBEdit* edValorFrete;
  dbui::DBEdit* edValorSeguro;
  QTabWidget* pcDetalhe;
  QWidget* tsItens;
  QWidget* tsDocReferenciados;
  QWidget* tsFaturamento;
  QWidget* tsInfoComplementar;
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
  dbui::DBEdit* edTransportador;
  dbui::DBEdit* edNomeTransportador;
  dbui::DBEdit* edCnpjTransportador;
  dbui::DBEdit* edIeTransportador;
  dbui::DBComboBox* cbModalidadeFrete;
  dbui::DBEdit* edPlacaNumero;
  dbui::DBEdit* edPlacaUF;
  TBotaoPainel* btBuscaFornecedor;
  TBotaoPainel* btBuscaTransportador;
  TBotaoPainel* btBuscaCFOP;
  TBotaoPainel* btSalvar;    // "Confirmar"
  TBotaoPainel* btCancelar;

  int id_usuario_nota = 0;

  // The header's totals from the stored items and the typed freight and
  // insurance (only while the header is edited); stored with its next save.
  void AtualizaTotalNota();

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
  void acBuscaFornecedorExecute();
  void acBuscaTransportadorExecute();
  void acBuscaCFOPExecute();
  void FormShow() override;
  void FormKeyPress(int& Key) override;

  bool emEdicao() const;
  bool notaLancada() const;

 private:
  void abrirFilhos();
  void validaEstado();
  void qrNotaEntradaNewRecord();
  void conferirCampos();
  // Posts the header with the shares and totals of its items, in one transaction.
  void gravarNota();
  // Saves a new header when the user agrees (and an edited one when
  // `salvarEditado`); false when it stays unsaved.
  bool salvarAntesDeFilho(bool salvarEditado);
  void reabrirEmEdicao();
  void abrirDialogo(const QString& classe, int item);
  // Deletes the selected line, renumbers its table and, for items, stores the
  // totals: one transaction under the header's lock.
  bool removerLinha(db::Query& lista, const QString& tabela, bool itens);
  void fornecedorChange();
  void numeroChange();
  void transportadorChange();
  void cfopChange();
  int idNota() const;
};
