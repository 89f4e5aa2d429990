#pragma once
// TfrmCadastroTerminal ("Cadastro de Terminais"): the computers and mobile
// devices recorded in TERMINAL (each computer records itself at start), in two
// lists, where each may get a description or be deleted. A timer reads both
// lists again every 5 s, so terminals that register meanwhile appear; the row
// the user is on stays the current one (found again by its name).
//
// A description is saved on the terminal picked by a double click in the
// same list (FNomeTerminal), never on whatever row a refresh left current.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/app/Timers.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"

class TfrmCadastroTerminal : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCadastroTerminal(QWidget* owner = nullptr);
  ~TfrmCadastroTerminal() override;

  std::shared_ptr<db::Query> qrTerminalPC;
  std::shared_ptr<db::Query> qrTerminalMobile;
  dbui::DataSource* dsTerminalPC;
  dbui::DataSource* dsTerminalMobile;
  dbui::DBGrid* cxGridPC;
  dbui::DBGrid* cxGridMobile;
  QLineEdit* edDescricaoPC;      // "Descrição PC"
  QLineEdit* edDescricaoMobile;  // "Descrição MOBILE"
  QPushButton* btSalvarPC;
  QPushButton* btExcluirPC;      // "Excuir"
  QPushButton* btSalvarMobile;
  QPushButton* btExcluirMobile;  // "Excuir"
  QPushButton* btCancelar;
  app::TTimer* Timer1;  // 5000 ms

  // The name of the row last picked (empty: none), and whether it is a mobile device's.
  QString FNomeTerminal;
  bool FNomeMobile = false;

  void FormShow();
  void cxGridPCDblClick();
  void cxGridMobileDblClick();
  void btSalvarPCClick();
  void btSalvarMobileClick();
  void btExcluirPCClick();
  void btExcluirMobileClick();
  void btCancelarClick();
  void Timer1Timer();

  int ShowModal();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct Lista {
    db::Query& q;
    QLineEdit* edit;
    bool mobile;
    QString vazia;  // "Nenhum terminal cadastrado!" / "Nenhum mobile cadastrado!"
  };
  Lista lista(bool mobile);
  void abrir(db::Query& q);
  void escolher(bool mobile);
  void salvar(bool mobile);
  void excluir(bool mobile);
  bool mostrado_ = false;
};
