#pragma once
// TfrmDetalheNotaSaida ("Nota Fiscal de Saída"): the header of an outgoing
// invoice (nota_saida) with its items, referenced documents and duplicates.
// The header totals follow the items (AtualizaTotalNota), freight and
// insurance are spread over the items (RateiaFreteSeguro), the lines of each
// child table are renumbered after a removal (ReordenaItensNf), and saving
// checks the CFOPs that need a referenced document. The header, its lists
// and their dialogs are those of every invoice editor
// (fiscal/emission/forms/TfrmDetalheNotaBase.h).
//
// A new invoice takes its number at its first save, under the lock of the
// company's invoice numbering and in the transaction of its insert, so two
// terminals never give one number twice; EMPRESAS.numero_nfe follows it.
//
// Created by name (CriarFormulario("TfrmDetalheNotaSaida", owner,
// {id_usuario_nota, id_nota_saida})); id 0 starts a new invoice. Used without
// showing: qrNotaSaida->Edit(), AtualizaTotalNota(), qrNotaSaida->Post().
#include <QComboBox>

#include "fiscal/emission/forms/TfrmDetalheNotaBase.h"

class TfrmDetalheNotaSaida : public TfrmDetalheNotaBase {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaida(QWidget* owner, int id_usuario_nota, int id_nota_saida);
  ~TfrmDetalheNotaSaida() override;

  std::shared_ptr<db::Query>& qrNotaSaida = qrNota;
  dbui::DataSource*& dsNotaSaida = dsNota;

  // Header.
  QLabel* lbModeloEspecie;
  dbui::DBEdit* edSerie;
  dbui::DBComboBox* cbFinalidade;
  dbui::DBEdit* edDataSaida;
  QComboBox* cbClienteFinal;
  QComboBox* cbIndPres;
  QComboBox* cbIndPag;
  dbui::DBEdit* edChaveNFDevolvida;
  dbui::DBEdit* edCliente;
  dbui::DBEdit* edNomeCliente;
  dbui::DBEdit* edCpfCnpjCliente;
  dbui::DBEdit* edRgIeCliente;
  dbui::DBEdit* edEnderecoCliente;
  QWidget* tsCartaCorrecao;
  dbui::DBEdit* edCartaCorrecaoSequencial;
  dbui::DBMemo* mmCartaCorrecao;
  TBotaoPainel* btBuscaCliente;

  void RateiaFreteSeguro();
  void ReordenaItensNf(const QString& tabela);

  void btSalvarClick() override;
  void btCancelarClick() override;
  void btAdicionarItemClick() override;
  void btAlterarItemClick() override;
  void btRemoverItemClick() override;
  void acBuscaClienteExecute();

  // The tax regime of the company (3: normal regime).
  int regime_empresa = 0;

 protected:
  void novaNota(db::DataSet& q) override;
  void notaAberta(db::DataSet& q) override;
  QString recusaCfop(const QString& cfop) const override;
  void antesDosTotais() override { RateiaFreteSeguro(); }
  void estadoMudou(bool editando) override;
  // Posts the header: the checks first, then (a new invoice) the number under
  // the lock and the insert in one transaction.
  void gravarNota() override;
  void reabrirAposGravar(bool nova) override;
  bool removerLinha(db::Query& lista, const QString& tabela, bool itens) override;

 private:
  void qrNotaSaidaBeforePost();
  void qrNotaSaidaAfterPost();
  void conferirCampos();
  void clienteChange();
  void finalidadeChange();
  bool verificado_ = false;
  bool insercao_ = false;
};
