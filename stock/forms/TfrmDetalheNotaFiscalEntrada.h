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
// means the signed-in user. The header, its lists and their dialogs are those
// of every invoice editor (fiscal/emission/forms/TfrmDetalheNotaBase.h).
#include "fiscal/emission/forms/TfrmDetalheNotaBase.h"

class TfrmDetalheNotaFiscalEntrada : public TfrmDetalheNotaBase {
  Q_OBJECT
 public:
  TfrmDetalheNotaFiscalEntrada(QWidget* owner, int id_usuario_nota, int id_nota_entrada);
  ~TfrmDetalheNotaFiscalEntrada() override;

  dbui::DBEdit* edDataEntrada;
  dbui::DBEdit* edFornecedor;
  dbui::DBEdit* edNomeFornecedor;
  dbui::DBEdit* edCnpjFornecedor;
  dbui::DBEdit* edEnderecoFornecedor;
  TBotaoPainel* btBuscaFornecedor;
  // btSalvar: "Confirmar"

  std::shared_ptr<db::Query>& qrNotaEntrada = qrNota;
  dbui::DataSource*& dsNotaEntrada = dsNota;

  void btSalvarClick() override;
  void btCancelarClick() override;
  void btAdicionarItemClick() override;
  void btAlterarItemClick() override;
  void btRemoverItemClick() override;
  void acBuscaFornecedorExecute();

  bool notaLancada() const;

 protected:
  void novaNota(db::DataSet& q) override;
  void notaAberta(db::DataSet& q) override;
  bool itensEditaveis() const override { return !notaLancada(); }
  void estadoMudou(bool editando) override;
  // Posts the header with the shares and totals of its items, in one transaction.
  void gravarNota() override;
  void reabrirAposGravar(bool) override { reabrirEmEdicao(); }
  // Deletes the selected line, renumbers its table and, for items, stores the
  // totals: one transaction under the header's lock.
  bool removerLinha(db::Query& lista, const QString& tabela, bool itens) override;

 private:
  void conferirCampos();
  void reabrirEmEdicao();
  // After the item editor stored an item with the totals it moved: the header and its lists read again.
  void releitura();
  void fornecedorChange();
  void numeroChange();
};
