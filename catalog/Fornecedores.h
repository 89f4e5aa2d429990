/*
 * Declares three widgets that add supplier behaviour to shared base forms. The record form keeps a
 * set of data-aware controls and overrides the base hooks for a new record, posting, opening and
 * state changes, with separate methods for the field rules. The list form overrides the show,
 * search, new and open actions. The search dialog declares nothing but a constructor.
 */
#pragma once
// Suppliers (FORNECEDOR): the record form, the list and the search dialog variant.
#include <QCheckBox>
#include <QPushButton>

#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmDetalheFornecedor : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new supplier of the session company.
  TfrmDetalheFornecedor(QWidget* owner, int id);

  // These pointers have no initializer, unlike the two buttons further down, so each one is
  // indeterminate until it is assigned and must not be read earlier.
  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edNomeFantasia;
  dbui::DBEdit* edRazaoSocial;
  dbui::DBRadioGroup* rgTipoPessoa;
  dbui::DBCheckBox* ckAtivo;
  dbui::DBEdit* edDataCadastro;
  dbui::DBEdit* edCnpj;
  dbui::DBEdit* edCpf;
  dbui::DBEdit* edInscricaoEstadual;
  dbui::DBEdit* edInscricaoMunicipal;
  dbui::DBEdit* edCep;
  // Null until the button is created, so code that runs before then can test the pointer.
  QPushButton* btCep = nullptr;
  dbui::DBEdit* edEndereco;
  dbui::DBEdit* edNumero;
  dbui::DBEdit* edComplemento;
  dbui::DBEdit* edBairro;
  dbui::DBEdit* edIdCidade;
  QPushButton* btCidade = nullptr;
  dbui::DBEdit* edCidade;
  dbui::DBEdit* edUf;
  dbui::DBEdit* edTelefone1;
  dbui::DBEdit* edTelefone2;
  dbui::DBEdit* edCelular1;
  dbui::DBEdit* edCelular2;
  dbui::DBEdit* edContato1;
  dbui::DBEdit* edContato2;
  dbui::DBEdit* edEmail;
  dbui::DBEdit* edSite;
  dbui::DBEdit* edBanco;
  dbui::DBEdit* edAgencia;
  dbui::DBEdit* edConta;
  dbui::DBEdit* edCodigoMunicipio;
  dbui::DBEdit* edCodigoIbge;
  dbui::DBEdit* edCnae;
  dbui::DBMemo* mmObservacoes;

  // With override the compiler rejects a signature that no longer matches the base form, instead
  // of leaving a method that the base would not call.
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  void dsCadastroStateChange() override;
  bool RegistroEmUso() override;
  void btCepClick();
  void btCidadeClick();
  // Field rules (the field's OnChange).
  void TipoPessoaChange();
  void CnpjChange();
  void CpfChange();
  void CepChange();
  void CidadeChange();

 private:
  // One signature serves both documents: campo names the field and cnpj tells which of the two
  // kinds is meant.
  void documentoChange(const QString& campo, bool cnpj);
  void atualizarTipo();
  // Held in the object and not in a local, so its value lasts from one handler call to the next.
  bool preenchendoCep_ = false;
};

class TfrmConsFornecedor : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  // As the main menu opens it: the active suppliers of the session company.
  explicit TfrmConsFornecedor(QWidget* owner);
  // The caller gives the filter as text, in place of the default selection of the other
  // constructor.
  TfrmConsFornecedor(QWidget* owner, const QString& filtro_where);

  QCheckBox* ckMostrarInativos;

  void FormShow() override;
  void btPesquisarClick() override;
  void btNovoClick() override;
  void btAbrirRegistroClick() override;

 protected:
  // Key is a reference, so a value written here reaches the caller.
  void ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
};

// The generic search dialog as the product forms use it to pick products.
class TfrmBuscafornecedores : public TfrmBuscaRegistro {
  Q_OBJECT
 public:
  // The last two arguments may be left out: touch mode is then off and order_by is a null string.
  TfrmBuscafornecedores(QWidget* sender, const QString& sql_consulta, const QVector<int>& campos_visiveis_grid,
                        const QStringList& descricao_campos, int indice_campo_retorno, int indice_padrao_filtro,
                        const QString& filtro_where, int largura_janela, int altura_janela, bool modo_touch = false,
                        const QString& order_by = QString());
};
