#pragma once
// What the two invoice header editors share (TfrmDetalheNotaSaida over
// nota_saida, TfrmDetalheNotaFiscalEntrada over nota_entrada): the header query
// with its three lists (items, referenced documents, instalments), the value
// fields of the header (only freight and insurance are typed), the tabs of the
// lists, the billing, the additional data and the carrier and volumes, the
// buttons, the header's defaults, the carrier and CFOP look-ups, the totals
// from the stored items, and the referenced documents and instalments with
// their line dialogs.
//
// `nota` names the header table; its key column is id_<nota>, its line tables
// <nota>_item, <nota>_doc_referenciado and <nota>_duplicata. `prefixo` names
// the line dialogs, opened by name with {id_nota, item}: <prefixo>Item,
// <prefixo>DocReferenciado and <prefixo>Duplicata.
//
// An editor builds its header fields into `cab` (campo, leitura, colocarValores),
// then calls montarAbas, its party's search button, ligarBotoes and abrirNota.
#include <QGridLayout>
#include <QVBoxLayout>
#include <QStringList>
#include <QTabWidget>
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

class TfrmDetalheNotaBase : public TfrmModelo {
  Q_OBJECT
 public:
  ~TfrmDetalheNotaBase() override;

  std::shared_ptr<db::Query> qrItens;
  std::shared_ptr<db::Query> qrDocReferenciado;
  std::shared_ptr<db::Query> qrDuplicata;
  dbui::DataSource* dsItens;
  dbui::DataSource* dsDocReferenciado;
  dbui::DataSource* dsDuplicata;

  // Header.
  dbui::DBEdit* edNumero = nullptr;
  dbui::DBEdit* edDataEmissao = nullptr;
  dbui::DBEdit* edCFOP = nullptr;
  dbui::DBEdit* edCFOPDescricao = nullptr;
  dbui::DBEdit* edChaveAutorizacao = nullptr;
  dbui::DBEdit* edValorFrete = nullptr;
  dbui::DBEdit* edValorSeguro = nullptr;
  // Tabs.
  QTabWidget* pcDetalhe = nullptr;
  QWidget* tsItens = nullptr;
  QWidget* tsDocReferenciados = nullptr;
  QWidget* tsFaturamento = nullptr;
  QWidget* tsInfoComplementar = nullptr;
  QWidget* tsTransportador = nullptr;
  dbui::DBGrid* grdItens = nullptr;
  dbui::DBGrid* grdDocReferenciado = nullptr;
  dbui::DBGrid* grdDuplicata = nullptr;
  TBotaoPainel* btAdicionarItem = nullptr;
  TBotaoPainel* btAlterarItem = nullptr;
  TBotaoPainel* btRemoverItem = nullptr;
  TBotaoPainel* btAdicionarDoc = nullptr;
  TBotaoPainel* btAlterarDoc = nullptr;
  TBotaoPainel* btRemoverDoc = nullptr;
  TBotaoPainel* btAdicionarDuplicata = nullptr;
  TBotaoPainel* btAlterarDuplicata = nullptr;
  TBotaoPainel* btRemoverDuplicata = nullptr;
  dbui::DBComboBox* cbTipoPagamento = nullptr;
  dbui::DBEdit* edNumeroFatura = nullptr;
  dbui::DBMemo* mmInfoComplementar = nullptr;
  dbui::DBEdit* edTransportador = nullptr;
  dbui::DBEdit* edNomeTransportador = nullptr;
  dbui::DBEdit* edCnpjTransportador = nullptr;
  dbui::DBEdit* edIeTransportador = nullptr;
  dbui::DBComboBox* cbModalidadeFrete = nullptr;
  dbui::DBEdit* edPesoLiquido = nullptr;
  dbui::DBEdit* edPesoBruto = nullptr;
  dbui::DBEdit* edPlacaNumero = nullptr;
  dbui::DBEdit* edPlacaUF = nullptr;
  TBotaoPainel* btBuscaTransportador = nullptr;
  TBotaoPainel* btBuscaCFOP = nullptr;
  TBotaoPainel* btSalvar = nullptr;
  TBotaoPainel* btCancelar = nullptr;

  int id_usuario_nota = 0;

  // The header's totals from the stored items and the typed freight and
  // insurance (only while the header is edited).
  void AtualizaTotalNota();

  virtual void btSalvarClick() = 0;
  virtual void btCancelarClick() = 0;
  virtual void btAdicionarItemClick() = 0;
  virtual void btAlterarItemClick() = 0;
  virtual void btRemoverItemClick() = 0;
  void btAdicionarDocClick();
  void btAlterarDocClick();
  void btRemoverDocClick();
  void btAdicionarDuplicataClick();
  void btAlterarDuplicataClick();
  void btRemoverDuplicataClick();
  void acBuscaTransportadorExecute();
  void acBuscaCFOPExecute();
  void FormShow() override;
  void FormKeyPress(int& Key) override;

  bool emEdicao() const;

  // The header columns an editor writes: the company, its party (id_cliente,
  // id_fornecedor), the columns both invoice kinds have (user, state, number,
  // dates, values, billing, carrier and volumes), then its own.
  static QStringList colunasNota(const QString& parte, const QStringList& proprias);

 protected:
  TfrmDetalheNotaBase(QWidget* owner, const QString& nota, const QString& prefixo, int id_usuario_nota);

  // A data-aware control of the header at that cell of `grade`, with its label.
  template <typename C>
  C* campo(QGridLayout* grade, const QString& rotulo, const QString& nome, int linha, int coluna, int colunas = 1) {
    auto* c = new C();
    ColocarComRotulo(grade, c, rotulo, linha, coluna, colunas);
    c->setDataField(nome);
    c->setDataSource(dsNota);
    return c;
  }
  // Shown only: read-only and out of the focus chain.
  static dbui::DBEdit* leitura(dbui::DBEdit* e);
  // The header's insert (returning the new key) and update over those
  // columns; the update leaves id_empresa and `foraDoUpdate` as they are.
  void definirGravacao(const QStringList& colunas, const QStringList& foraDoUpdate);
  // The vehicle's plate state is empty or one of the states (or EX).
  bool ufPlacaValida() const;
  // The header's computed values, seven a row from `linha` in the order of
  // their fields, then the typed freight and insurance at the end of the next row.
  void colocarValores(const QStringList& campos, int linha);
  // The tabs below the header: items, referenced documents, billing (payment
  // kind, invoice number and the instalments), additional data, carrier and volumes.
  void montarAbas();
  // The carrier and CFOP search buttons, "Cancelar" after the editor's save
  // button (`salvar`) and the buttons of the lists.
  void ligarBotoes(const QString& salvar);
  // The captions of the item list's columns.
  void rotularItens(std::initializer_list<std::pair<const char*, const char*>> rotulos);
  // Opens the invoice (0: a new one, appended; a stored one in edit mode
  // when `editar`) and its lists, on the first tab; the editor's handlers are
  // set as the header opens.
  void abrirNota(int id, const std::function<bool(db::DataSet&)>& editar);

  int idNota() const;
  void abrirFilhos();
  void abrirDialogo(const QString& classe, int item);
  // The selected line of a list and the user's confirmation of its removal;
  // false, after the message, when there is none or the user declines.
  bool linhaEscolhida(db::Query& lista, int& item);
  // Saves a new header when the user agrees (and an edited one when
  // `salvarEditado`); false when it stays unsaved.
  bool salvarAntesDeFilho(bool salvarEditado);
  // Looks the header's CFOP's description up (see recusaCfop).
  void cfopChange();
  // The enabled buttons follow the header's state.
  void validaEstado();

  // ----- what each editor adds
  // Its defaults of a new header (after company, user and issue date; the
  // shared zeros and the billing and carrier defaults follow).
  virtual void novaNota(db::DataSet& q) = 0;
  // Its handlers, labels and formats of the header's fields, as it opens.
  virtual void notaAberta(db::DataSet& q) = 0;
  // Why a CFOP found in the table does not fit this header (empty: it fits).
  virtual QString recusaCfop(const QString&) const { return QString(); }
  // Before the totals follow a typed freight or insurance.
  virtual void antesDosTotais() {}
  virtual bool itensEditaveis() const { return true; }
  virtual void estadoMudou(bool) {}
  // Posts the header.
  virtual void gravarNota() = 0;
  // After salvarAntesDeFilho posted the header (a new one when `nova`).
  virtual void reabrirAposGravar(bool nova) = 0;
  // Removes the line of that list; false when nothing was removed.
  virtual bool removerLinha(db::Query& lista, const QString& tabela, bool itens) = 0;

  std::shared_ptr<db::Query> qrNota;
  dbui::DataSource* dsNota;
  QGridLayout* cab = nullptr;  // the header's fields
  const QString nota_, chave_, prefixo_;

 private:
  void qrNotaNewRecord();
  QVBoxLayout* raiz_ = nullptr;
};
