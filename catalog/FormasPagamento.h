#pragma once
// Payment methods (FORMAPGTO): the list and the record form.
//
// Codes are global: a new method takes the highest code below the range of the
// online-order methods (10000000 up) over every company, plus one, taken again
// under the table's lock when it is saved. The closing screens group their
// payment buttons by the kind (sfi_codigo) and leave out the invisible methods;
// the online-menu import books a payment on the method whose link_comandaweb
// is the position of the partner's payment kind; bandeira_index is the position
// of the card brand.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

// First code of the payment methods of online orders.
constexpr int kInicioCodigosFormaPgtoOnline = 10000000;

// 1 + the highest code below the online range over the whole table (1 when none).
int ProximoCodigoNovaFormaPgto(db::Connection& conexao);

// The texts of the combos, in position order: the kinds (with their stored
// values), the card brands (with their stored letters) and the kinds of the
// online menu (the position is the stored value).
struct OpcaoForma {
  QString texto;
  QVariant valor;
};
const QVector<OpcaoForma>& TiposFormaPgto();
const QVector<OpcaoForma>& BandeirasCartao();
const QStringList& FormasCardapioWeb();

class TfrmDetalheFormaPgto : public TfrmModeloCadastroSimples {
  Q_OBJECT
  Q_PROPERTY(bool FEditar MEMBER FEditar)
 public:
  // id 0: a new method of the session company.
  TfrmDetalheFormaPgto(QWidget* owner, int id);

  // Set before showing: the form enters edit mode on show.
  bool FEditar = false;

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;
  dbui::DBEdit* edDataCadastro;
  dbui::DBComboBox* cbTipo;
  dbui::DBComboBox* cbBandeira;
  QComboBox* cbFormaWeb;
  dbui::DBCheckBox* ckFiado;
  dbui::DBEdit* edConta;
  QPushButton* btConta;
  QLabel* lbConta;
  dbui::DBEdit* edPrazo;
  dbui::DBCheckBox* ckDevolucao;
  dbui::DBCheckBox* ckTef;
  dbui::DBCheckBox* ckRecebimento;
  dbui::DBCheckBox* ckMaquineta;
  dbui::DBCheckBox* ckInvisivel;
  dbui::DBCheckBox* ckAtivo;
  dbui::DBText* lbSituacao;
  QGroupBox* gbTaxa;
  dbui::DBCurrencyEdit* edTaxa;
  dbui::DBEdit* edDiasRepasse;

  void FormShow() override;
  void qrCadastroNewRecord() override;
  void qrCadastroAfterOpen() override;
  void qrCadastroBeforePost() override;
  void dsCadastroStateChange() override;
  void btSalvarClick() override;
  void btContaClick();
  // The account name beside the field; false when the account is not an
  // active one of the company (the lookup's message was shown).
  bool AtualizarNomeConta(const QVariant& conta);

 private:
  void habilitarConta();
  bool validado_ = false;
};

class TfrmConsFormaPgto : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  // As the main menu opens it: the active methods of the session company.
  explicit TfrmConsFormaPgto(QWidget* owner);

  QCheckBox* ckEncerradas;  // "ENCERRADAS": every situation

  // The list's own search, on every change of the search text and on "Filtrar".
  void btPesquisarClick() override;
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};
