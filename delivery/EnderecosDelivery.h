#pragma once
// The delivery addresses of a customer and the districts they belong to.
//
// A customer has its main address in its CLIENTES row and any number of
// further delivery addresses in clientes_enderecos; an order keeps the chosen
// one in VENDA.cliente_endereco as a key: -1 pickup at the counter, 0 the main
// address, above 0 the ID of a clientes_enderecos row. Every address names a
// district (BAIRRO), whose fee is the order's delivery fee.
//
// - TfrmSelecionaEndereco ("Selecionar Endereço") chooses the key of an order;
//   the caller sets FPkCliente, FEnderecoPadrao (the main address text),
//   FPkClienteEndereco (the key to highlight) and NomeCliente, shows it and
//   reads FSelecionouEndereco and FPkClienteEndereco (also Qt properties).
// - TfrmClienteEnderecos ("Endereços - Cliente") edits the further addresses
//   of one customer, with the web postal-code lookup (TVUVeCEP) and the
//   district choice; FIdEnderecoSelecionado is the address the user picked by
//   a double click (the caller's result; -1 none).
// - TfrmConsBairro ("Cadastro de Bairro") lists the session company's
//   districts and opens the district record form TfrmDetalheBairro by class
//   name.
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "common/ConsultaCep.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

// The text of the counter pickup in the chooser.
inline constexpr const char* kTextoRetiradaBalcao = "RETIRADA NO BALCÃO";

class TfrmSelecionaEndereco : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int FPkCliente MEMBER FPkCliente)
  Q_PROPERTY(QString FEnderecoPadrao MEMBER FEnderecoPadrao)
  Q_PROPERTY(int FPkClienteEndereco MEMBER FPkClienteEndereco)
  Q_PROPERTY(bool FSelecionouEndereco MEMBER FSelecionouEndereco)
  Q_PROPERTY(QString NomeCliente READ NomeCliente WRITE setNomeCliente)
 public:
  explicit TfrmSelecionaEndereco(QWidget* owner = nullptr);
  ~TfrmSelecionaEndereco() override;

  int FPkCliente = 0;
  QString FEnderecoPadrao;
  int FPkClienteEndereco = -1;
  bool FSelecionouEndereco = false;

  QLabel* lblCliente;
  // The chooser's rows: ID (the key) and ENDERECO (the text).
  std::shared_ptr<db::MemTable> cdsEnderecos;
  dbui::DataSource* dsEnderecos;
  dbui::DBGrid* cxGridEnderecos;
  TBotaoPainel* btAlterar;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  QString NomeCliente() const { return lblCliente->text(); }
  void setNomeCliente(const QString& nome) { lblCliente->setText(nome); }

  // Pickup, the main address, then the customer's further addresses; the row
  // whose key is FPkClienteEndereco is highlighted.
  void CarregarEnderecos();
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btConfirmarClick();
  void btCancelarClick();
  void btAlterarClick();
};

class TfrmClienteEnderecos : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int FIdEnderecoSelecionado MEMBER FIdEnderecoSelecionado)
 public:
  // rotulo: the label text ("CLIENTE: " and the name).
  TfrmClienteEnderecos(QWidget* owner, int idCliente, const QString& rotulo = QString());
  ~TfrmClienteEnderecos() override;

  int FPkCliente = 0;
  int FIdEnderecoSelecionado = -1;
  int FIdBairro = -1;
  QString FCidadePadrao;  // the city and state of company 1
  QString FEstadoPadrao;

  QLabel* lbCliente;
  std::shared_ptr<db::Query> qrEnderecos;
  dbui::DBGrid* cxGridEnderecos;
  QLineEdit* edCep;  // digits only
  QLineEdit* edEndereco;
  QLineEdit* edNumero;
  QLineEdit* edBairro;  // the district's name (chosen, not typed)
  QLineEdit* edCidade;
  QLineEdit* edUf;
  QLineEdit* edComplemento;
  QLineEdit* edReferencia;  // "Ponto de Referência"
  TBotaoPainel* btBuscaBairro;
  TBotaoPainel* btConsBairro;
  TBotaoPainel* btNovo;
  TBotaoPainel* btSalvar;
  TBotaoPainel* btCadastro;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;
  TVUVeCEP VUVeCEP1;

  void CarregarEnderecos();
  void LimparCampos();
  // The web lookup of the typed postal code.
  void BuscarCep();
  void FormShow() override;
  void cxGridEnderecosDblClick();
  void edCepExit();
  void edCepKeyEnter();
  void edReferenciaKeyEnter();
  void btBuscaBairroClick();
  void btConsBairroClick();
  void btNovoClick();
  void btSalvarClick();
  void btConfirmarClick();
  void btCancelarClick();
  void btCadastroClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfrmConsBairro : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsBairro(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};
