#pragma once
// TfrmLigacaoIfood ("Tela de vinculação de formas de pagamento do IFOOD"):
// the mapping of iFood payment codes (PGTOS_IFOOD) to the system's payment
// methods. The codes are listed by type beside the active payment methods; the
// operator types the method's code into a row ("Código Forma Sistema", written
// when the row is posted) or applies the default mapping ("Usar Padrão", all of
// it or none). The companion reads the mapping when it imports iFood orders.
#include <QComboBox>
#include <QString>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

namespace db {
class Connection;
}

class TfrmLigacaoIfood : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmLigacaoIfood(QWidget* owner = nullptr);
  ~TfrmLigacaoIfood() override;

  // Positions of cbTipo: 0 to 2 are the TIPO values, TODOS shows every row.
  enum { TipoOnline = 0, TipoMaquina = 1, TipoVoucher = 2, TipoTodos = 3 };

  QComboBox* cbTipo;
  dbui::DBGrid* gridPagamentosIfood;    // "PAGAMENTOS IFOOD "
  dbui::DBEdit* edCodigoFormaSistema;   // ID_FORMA of the current row
  dbui::DBGrid* gridFormasSistema;      // "FORMAS DE PAGAMENTO SISTEMA"
  TBotaoPainel* btUsarPadrao;
  TBotaoPainel* btLinkPagamentos;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrPagamentosIfood;
  std::shared_ptr<db::Query> qrFormasPgto;
  dbui::DataSource* dsPagamentosIfood;
  dbui::DataSource* dsFormasPgto;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void CarregarPagamentosIfood();
  void cbTipoChange();
  void btUsarPadraoClick();
  void btConfirmarClick();
  void btCancelarClick();
  void btLinkPagamentosClick();

  // The five updates of the default mapping, on the caller's connection and
  // inside its transaction (the button runs them in one).
  static void AplicarMapeamentoPadrao(db::Connection& c);
  // Address of iFood's page about its payment methods: config.ini
  // [INSTALACAO] IFOOD_URL_FORMAS_PAGAMENTO.
  static QString EnderecoDocumentacaoPagamentos();

 private:
  // Posts a typed mapping that is still pending.
  void gravarPendente();
};
