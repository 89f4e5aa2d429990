#pragma once
// TfrmConfiguracaoEmpresa ("Configurações  Empresa", title "Dados Empresa"):
// the row of company 1 in EMPRESAS — identity, tax regime, address, contact,
// line of business, the owner's telephone and the company-wide PIX key.
// Opened modally by the main menu and by the start's check of the company
// data (through the hook AbrirDadosEmpresa, by class name).
//
// The fields show read-only. The lock beside the CNPJ asks the settings
// access code (TfrmSenhaConfig); once it is given the CNPJ, the tax regime and
// the identity, address and contact fields may be typed into, and the public
// CNPJ lookup fills them from the CNPJ. The PIX key is always editable.
//
// The CNPJ lookup asks <base>/v1/cnpj/<CNPJ> of the public CNPJ service; the
// base address is a setting of the installation, config.ini [INSTALACAO]
// URL_CONSULTA_CNPJ (default https://receitaws.com.br), sent through the
// program's HTTP client (verified TLS).
//
// "Confirmar" asks "Confirma as alterações?" and writes the row (and the PIX
// key and fiscal message of row 1) in one transaction, under the row lock
// (FOR UPDATE NOWAIT: a terminal holding it makes the save fail, form open);
// a database without any company gets company 1.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "shell/forms/TfrmPadrao.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"

class TfrmConfiguracaoEmpresa : public TfrmPadrao {
  Q_OBJECT
 public:
  // tab_visivel is not used (the openers pass -1).
  TfrmConfiguracaoEmpresa(QWidget* owner, int tab_visivel);
  ~TfrmConfiguracaoEmpresa() override;

  static constexpr const char* CHAVE_URL_CNPJ = "URL_CONSULTA_CNPJ";
  static QString URLConsultaCNPJPadrao() { return QStringLiteral("https://receitaws.com.br"); }
  // The base address of the setting (its default when missing or blank).
  static QString URLConsultaCNPJ();

  QLabel* lbTitulo;  // "Dados Empresa"
  QToolButton* cxImage1;  // the close image
  QToolButton* Image1;    // the lock beside the CNPJ
  dbui::DBEdit* cxDBTextEdit6;   // "Código" (emp_001)
  dbui::DBEdit* dbeRazaoSocial;  // emp_002
  dbui::DBEdit* cxDBTextEdit2;   // "Nome Fantasia" (emp_003)
  dbui::DBComboBox* cbTipo;      // emp_012: "CNPJ" 1, "CPF" 2, "Outros" 3
  dbui::DBEdit* edtCnpj;         // emp_004
  dbui::DBEdit* cxDBTextEdit4;   // "Insc. Est. / RG" (emp_005)
  dbui::DBEdit* cxDBTextEdit5;   // "Inscrição Munícipal" (emp_006)
  dbui::DBLookupComboBox* DBLookupComboBox1;  // "Regime tributário" (crt_codigo)
  dbui::DBEdit* edTelefone;                   // emp_013
  dbui::DBEdit* edMail;                       // emp_014
  dbui::DBEdit* edtTelefoneProprietario;
  dbui::DBLookupComboBox* DBLookupComboBox2;  // "Ramo de Atividade" (idramoatividade), display only
  dbui::DBEdit* edEndereco;     // cep_004
  dbui::DBEdit* edNumero;       // emp_007
  dbui::DBEdit* edComplemento;  // emp_008
  dbui::DBEdit* edBairro;       // cep_003
  dbui::DBEdit* edIdCep;        // cep_002
  QPushButton* btCep;           // the CEP search
  dbui::DBEdit* edIdCidade;     // cid_001
  QPushButton* btCidade;        // the city search
  dbui::DBEdit* edCidade;       // cid_002
  dbui::DBEdit* edUF;           // est_003
  dbui::DBEdit* edPais;         // pai_002
  dbui::DBEdit* edIBGE;         // cod_ibge
  QLineEdit* edtChavePix;       // "Chave PIX geração QRCODE"
  QLineEdit* edtEmpMsgFiscal;   // "Informações Fiscais (Informar no NFCE)", hidden
  QLineEdit* edtTokenWhats;     // loaded only
  QLineEdit* edtFoneWhats;      // loaded only
  QPushButton* BitBtn1;         // the public CNPJ lookup (shown once unlocked)
  QPushButton* btConfirmar;
  QPushButton* btCancela;

  std::shared_ptr<db::Query> qrEmpresa;
  std::shared_ptr<db::Query> qrRegime;
  std::shared_ptr<db::Query> qrRamo;
  dbui::DataSource* dsEmpresa;
  dbui::DataSource* dsRegime;
  dbui::DataSource* dsRamo;

  bool Desbloqueado() const { return desbloqueado_; }
  // The edit mask of the CNPJ field for the document kind ("" for none).
  const QString& MascaraDocumento() const { return mascara_; }

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void Image1Click();  // the unlock
  void cxImage1Click();
  void btCancelaClick();
  void btConfirmarClick();
  void btnPesquisaReceitaClick();
  void edIdCepButtonClick();
  void edIdCidadeButtonClick();
  // The mask by the document kind of emp_012, then the field re-formatted.
  void CNPJ_CPF(db::Field& tipo);
  void qrEmpresacep_002Change();
  void qrEmpresacid_001Change();

 private:
  void ligarCampos();
  void editaveis(bool sim);
  void carregarEdits();
  void abrirEmpresa();
  db::Field& campo(const char* nome) { return qrEmpresa->FieldByName(QLatin1String(nome)); }
  bool desbloqueado_ = false;
  QString mascara_;
};
