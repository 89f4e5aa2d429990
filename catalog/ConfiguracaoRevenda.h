#pragma once
// The reseller's data (the firm that installed and supports the system), kept
// in the REVENDA_ columns of EMPRESAS: name, trade name, tax number, phone,
// e-mail and address of the session company's row; the city and the logo of
// company 1's row (the logo shown is always company 1's).
#include <QByteArray>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "shell/forms/TfrmPadrao.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"

class TfrmConfiguracaoRevenda : public TfrmPadrao {
  Q_OBJECT
 public:
  // tab_visivel is not used (the menu passes -1).
  TfrmConfiguracaoRevenda(QWidget* owner, int tab_visivel);
  ~TfrmConfiguracaoRevenda() override;

  dbui::DBEdit* edNome;
  dbui::DBEdit* edFantasia;
  dbui::DBEdit* edCnpj;
  dbui::DBEdit* edTelefone;
  dbui::DBEdit* edEmail;
  dbui::DBEdit* edCep;
  QPushButton* btCep;
  dbui::DBEdit* edEndereco;
  dbui::DBEdit* edNumero;
  dbui::DBEdit* edComplemento;
  dbui::DBEdit* edBairro;
  dbui::DBEdit* edIdCidade;
  QPushButton* btCidade;
  dbui::DBEdit* edCidade;
  QLabel* imgLogo;
  QPushButton* btLogo;         // ". . .": choose a picture
  QPushButton* btRemoverLogo;  // "X"
  QPushButton* btConfirmar;
  QPushButton* btCancelar;

  std::shared_ptr<db::Query> qrRevenda;
  dbui::DataSource* dsRevenda;

  // What "Confirmar" writes into company 1's logo.
  enum class Logo { Gravado, Arquivo, Removido };
  Logo EstadoLogo() const { return estadoLogo_; }
  QString ArquivoLogo() const { return arquivoLogo_; }

  void FormShow() override;
  void btCepClick();
  void btCidadeClick();
  void btLogoClick();
  void btRemoverLogoClick();
  void btConfirmarClick();
  void btCancelarClick();

 private:
  void mostrarLogo(const QByteArray& bytes);
  Logo estadoLogo_ = Logo::Gravado;
  QString arquivoLogo_;
};

// The main menu's "Revenda": a supervisor holding b_acesso_configuracao
// identifies first (a refusal ends the action quietly), then the form opens modally.
void AbrirConfiguracaoRevenda(QWidget* owner);
