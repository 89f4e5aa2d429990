#pragma once
// The ground of the closing tests: payment methods, an open cash session, a
// customer, a waiter and sale 700 (running number 31) of table 3 with three
// items (40 + 30 + 20 = 90), paid through the payment list and closed by the
// closing procedure. Fiscal back-ends and the credit dialog are test doubles.
#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/GeradoresFiscais.h"
#include "sales/closing/ListaPagamentos.h"
#include "sales/closing/TfrmVendaFiadoCrediario.h"
#include "shell/forms/FormFactory.h"

class TfrmPDVFechamento;

namespace kvtest {

// The cashier picks the method of line n of the checkout closing and types its amount.
void PagarLinhaPDV(TfrmPDVFechamento& f, int linha, int forma, double valor);

// Company 1 as an NFC-e issuer in São Paulo (the HTTPS stand-in's client
// certificate and password, CSC id 1 and `csc`, series 1, last number 100,
// Simples Nacional) and four products (101 to 103, and 104 a free add-on)
// with their units and IBPT rates.
void PrepararEmissorNFCe(db::Connection& c, const QString& csc);

// The cashier types "%" or "'" into a closing form's amount field (pressed and
// released, as the keyboard sends them) with the form shown and active: the
// amount stays as it was and the focus moves to the payment buttons. Returns
// the widget that has the focus afterwards.
QWidget* TeclaNoValorDePagamento(QWidget& form, QLineEdit& valor, int tecla, const QString& caractere);

// Methods of company 1: 1 cash, 2 credit card, 3 debit card, 4 PIX (transfer),
// 7 on account (account 9).
enum Forma { kDinheiro = 1, kCredito = 2, kDebito = 3, kPix = 4, kFiado = 7 };

// The instalment dialog as a test double: a fixed plan, confirmed or not.
class CrediarioTeste : public TfrmVendaFiadoCrediario {
 public:
  using TfrmVendaFiadoCrediario::TfrmVendaFiadoCrediario;
  void FormShow() override {}
  void btConfirmaClick() override { Tag = 1; }
};

// A back-end double: answers each call with the next scripted answer and keeps
// what it was asked.
template <typename Pedido, typename Autorizador>
class BackendTeste {
 public:
  using Resposta = std::function<bool(const Pedido&, int& codigoRet, QString& mensagem)>;
  using Definir = Autorizador (*)(Autorizador);
  explicit BackendTeste(Definir definir) : definir_(definir) {
    anterior_ = definir_([this](const Pedido& p, int& codigo, QString& mensagem) {
      pedidos.push_back(p);
      if (respostas.empty()) throw std::runtime_error("chamada inesperada do emissor fiscal");
      Resposta r = respostas.front();
      respostas.erase(respostas.begin());
      return r(p, codigo, mensagem);
    });
  }
  ~BackendTeste() { definir_(anterior_); }
  BackendTeste(const BackendTeste&) = delete;
  BackendTeste& operator=(const BackendTeste&) = delete;

  std::vector<Pedido> pedidos;
  std::vector<Resposta> respostas;

 private:
  Definir definir_;
  Autorizador anterior_;
};
using NFCeTeste = BackendTeste<PedidoNFCe, AutorizadorNFCe>;
using CFeTeste = BackendTeste<PedidoCFe, AutorizadorCFe>;

class FechamentoTest : public DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The sale record as the forms hand it over (table form: total 90).
  VendaFechamento venda;
  OpcoesFechamento opcoes;
  PassosFechamento passos;
  VarianteFechamento variante = VarianteFechamento::Mesa;
  std::unique_ptr<TListaPagamentos> lista;

  // The instalment plan the dialog double returns, and whether it confirms.
  QVector<ParcelaFiado> plano;
  bool confirmaCrediario = true;
  int clienteCrediario = 10;
  // The waiter the pick dialog returns (0: cancelled).
  int garcomEscolhido = 0;
  std::unique_ptr<ModalScript> modal;

  // A counter sale: type 'B', state 0, the counter variant.
  void usarBalcao();
  // Pays through the buttons of the payment list with that amount in the field.
  void pagar(int forma, double valor);
  // An advance payment already posted to the cash session (movement item n).
  void antecipar(int forma, double valor);
  ResultadoFechamento fechar();

  QString texto(const QString& sql);
  // Every row of the tables a closing touches, as text.
  QString retrato();
  // "n:ite_003:troco:forma" of the payment rows, "item:forma:valor:n:antecipado" of the movements.
  QString itens();
  QString movimentos();

  // Back-end answers.
  static std::function<bool(const PedidoNFCe&, int&, QString&)> autorizaNFCe();
  static std::function<bool(const PedidoNFCe&, int&, QString&)> recusaNFCe(int codigo, const QString& mensagem);
  static std::function<bool(const PedidoNFCe&, int&, QString&)> levantaNFCe(const QString& mensagem);

 private:
  CriadorFormulario crediarioAnterior_;
  double campo_ = 0.0;
};

// Writes the access key and number of an authorised document into the sale.
void GravarDocumentoAutorizado(int idVenda, int numero);

}  // namespace kvtest
