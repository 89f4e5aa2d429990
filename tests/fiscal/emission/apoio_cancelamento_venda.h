#pragma once
// A sale cancellation with its questions answered, for the tests of the
// screens that cancel sales: the identification of user 1 for whatever right
// is asked (recorded in `direitos`), the justification dialog confirmed with
// `justificativa`, and the cancellation's services that do nothing
// (ServicosCancelamentoMudos).
//
// A fixture derives from it besides its database fixture and calls
// IniciarCancelamento in its SetUp and EncerrarCancelamento in its TearDown.
#include <QPlainTextEdit>
#include <QStringList>
#include <memory>

#include "QtApp.h"
#include "VendaMesaFixture.h"
#include "shell/Cancelamento.h"
#include "shell/Permissoes.h"

namespace kvtest {

class CancelamentoVendaAssistido {
 public:
  CancelamentoVendaAssistido() = default;
  CancelamentoVendaAssistido(const CancelamentoVendaAssistido&) = delete;
  CancelamentoVendaAssistido& operator=(const CancelamentoVendaAssistido&) = delete;

  void IniciarCancelamento() {
    identificacao_ = DefinirDialogoIdentificacao([this](QWidget*, const QString& campo, int& id) {
      direitos << campo;
      id = 1;
      return true;
    });
    servicos_ = DefinirServicosCancelamento(ServicosCancelamentoMudos());
    modal_ = ModalScript::of<TfrmMemo>([this](TfrmMemo& m) {
      m.Memo1->setPlainText(justificativa);
      m.btConfirmaClick();
      return m.Tag;
    });
  }
  void EncerrarCancelamento() {
    modal_.reset();
    DefinirServicosCancelamento(servicos_);
    DefinirDialogoIdentificacao(identificacao_);
  }

  QStringList direitos;
  QString justificativa = QStringLiteral("cliente desistiu");

 private:
  DialogoIdentificacao identificacao_;
  ServicosCancelamento servicos_;
  std::unique_ptr<ModalScript> modal_;
};

}  // namespace kvtest
