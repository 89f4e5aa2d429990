#pragma once
// "Abertura de Venda": the small touch dialog of the touch table and
// order-slip map. By its mode it opens a sale (choose the waiter, the cover
// charges by sex and, when asked, the waiter's password), identifies the
// waiter who orders items, or lets a user who holds a right authorise a
// guarded action with his password. It writes nothing: the caller reads Tag
// (1 confirmed) and the result fields, also Qt properties of the same names.
//
// Registered as (sender, b_exige_senha_garcom, b_exige_couvert, modo_tela,
// campo_permissao_usuario). An empty user list refuses the construction
// ("Não foi encontrado nenhum garçom!" and the quiet cancellation). The right
// of mode 3 must be a column of the rights catalogue; the password is checked
// against the chosen user's stored credential only.
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/entry/DialogoVenda.h"

class TTecladoTouch;

class TfrmVendaTouchAbertura : public TfrmSelecaoGrade {
  Q_OBJECT
  Q_PROPERTY(int qtd_couvert_f MEMBER qtd_couvert_f)
  Q_PROPERTY(int qtd_couvert_m MEMBER qtd_couvert_m)
  Q_PROPERTY(int qtd_pessoas MEMBER qtd_pessoas)
  Q_PROPERTY(int id_garcom MEMBER id_garcom)
 public:
  enum Modo { ModoAbertura = 1, ModoGarcom = 2, ModoPermissao = 3 };

  TfrmVendaTouchAbertura(QWidget* sender, bool b_exige_senha_garcom, bool b_exige_couvert, int modo_tela,
                         const QString& campo_permissao_usuario);

  // ----- inputs
  bool b_exige_senha_garcom;
  bool b_exige_couvert;
  int modo_tela;
  QString campo_permissao_usuario;
  // ----- outputs
  int qtd_couvert_f = 0;
  int qtd_couvert_m = 0;
  int qtd_pessoas = 1;
  int id_garcom = 0;

  // id_garcom, nome_gacom, senha and the right asked for (mode 3) of the
  // active users, waiters only outside mode 3: the list (qrLista) itself.
  std::shared_ptr<db::Query> qrGarcom;
  QLabel* lbGarcom;         // "Selecione o garçom" over the list cxGrid1
  QLabel* lbSenha;          // "Senha de acesso"
  QLineEdit* edSenha;
  TTecladoTouch* teclado;
  QWidget* pnCouvert;       // "COUVERT"
  QLineEdit* edCouvertM;    // "Masculino"
  QLineEdit* edCouvertF;    // "Feminino"
  QWidget* pnConsumacao;    // "CONSUMAÇÃO MÍNIMA"
  QLineEdit* edConsumacao;

  // Selects the user of that id in the list; false when it is not listed.
  bool SelecionarUsuario(int idUsuario);

  void btConfirmaClick() override;
  void btCancelaClick() override;
  void FormShow() override;

 protected:
  bool EnterConfirma(QWidget* foco) const override;
  bool eventFilter(QObject* o, QEvent* e) override;
};
