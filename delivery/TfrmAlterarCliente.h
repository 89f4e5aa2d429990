#pragma once
// "Alteração de Clientes - DELIVERY": picks another customer for a delivery
// order, by phone number or by name, or registers a new customer on the spot
// (through the customer record form TfrmDetalheCliente, opened by class name).
// The dialog writes nothing: the caller sets ClienteSelecionado (the current
// customer's name), shows it and, when ConfirmouAlteracao is true and
// FIdClienteSelecionado is above 0, writes the new customer into its order.
//
// The list holds the active and blocked customers (states 4 and 5) of every
// company, by name; it is hidden until a search shows it. A phone search that
// finds customers takes the first by name and confirms at once.
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmAlterarCliente : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(QString ClienteSelecionado MEMBER FClienteSelecionado)
  Q_PROPERTY(bool ConfirmouAlteracao MEMBER FConfirmouAlteracao)
  Q_PROPERTY(int FIdClienteSelecionado MEMBER FIdClienteSelecionado)
 public:
  explicit TfrmAlterarCliente(QWidget* owner = nullptr);
  ~TfrmAlterarCliente() override;

  QString FClienteSelecionado;      // in: the current customer; out: the chosen one
  int FIdClienteSelecionado = -1;   // out: the chosen customer's cli_001
  bool FConfirmouAlteracao = false; // out: a chosen customer was confirmed

  static constexpr const char* kTextoFiltro = "NOME";

  std::shared_ptr<db::Query> qrClientes;
  dbui::DataSource* dsClientes;
  dbui::DBGrid* cxGridClientes;
  QLabel* lbSelecionado;   // "SELECIONADO: " and the current customer
  QLabel* lbNovoCliente;   // "Novo Cliente"
  QLineEdit* edFiltro;     // upper case; "NOME" until it gets the focus
  TBotaoPainel* btFiltrar;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The search: kind "T" by phone, any other by name.
  void BuscaCliente(const QString& tipo, const QString& texto);
  void edFiltroEnter();
  void edFiltroChange();
  // The filter field's keys, then the dialog's own for the same key.
  void edFiltroKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  // Double click or Enter on the list.
  void cxGridClientesDblClick();
  void btFiltrarClick();
  void btConfirmarClick();
  void btCancelarClick();
  void lbNovoClienteClick();
  // Opens the customer record form for a new customer; a saved one is taken and confirmed.
  void CadastrarNovoCliente();

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void teclasDialogo(int& Key);
  void tomarLinha();
  void perguntarCadastro(const QString& campo);
};
