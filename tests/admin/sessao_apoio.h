#pragma once
// Helpers of the login, rights and cash-session tests: users with passwords,
// a QApplication for the dialogs, and a scripted identification dialog.
#include <gtest/gtest.h>

#include <QApplication>

#include "QtApp.h"
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "admin/forms/TfrmConfirmacaoSenha.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"

namespace sessaotest {

inline void garantirQApplication() { kvtest::ensureQApplication(); }

// A user row: active, employee, with the stored password as given (a hash or
// the text of a row saved before hashing) and extra columns ("col = value").
inline void criarUsuario(db::Connection& c, int id, const QString& nome, const QString& armazenada,
                         const QStringList& extras = {}) {
  c.exec(QStringLiteral("delete from usuarios where usu_001 = $1"), {QVariant(id)});
  c.exec(QStringLiteral("insert into usuarios (usu_001, usu_002, usu_003, usu_004, sit_001, b_funcionario, "
                        "b_funcao_garcom, b_funcao_vendedor) values ($1, $2, $3, $4, 4, true, false, false)"),
         {QVariant(id), QVariant(nome), QVariant(nome.toLower()), QVariant(armazenada)});
  if (!extras.isEmpty())
    c.exec(QStringLiteral("update usuarios set ") + extras.join(QStringLiteral(", ")) + QStringLiteral(" where usu_001 = $1"),
           {QVariant(id)});
}

inline QString senhaGravada(db::Connection& c, int id) {
  auto r = c.exec(QStringLiteral("select usu_004 from usuarios where usu_001 = $1"), {QVariant(id)});
  return r->rows() ? r->value(0, 0).toString() : QString();
}

// Drives every TfrmConfirmacaoSenha shown while it lives: each attempt picks a
// user and types a password and presses CONFIRMAR, until the dialog closes;
// a dialog still open after the attempts is left with SAIR.
class RoteiroIdentificacao {
 public:
  struct Tentativa {
    int usuario;
    QString senha;
  };
  struct Exibicao {
    QString campo;
    bool login = false;
    int preselecionado = 0;            // KeyValue when shown
    std::vector<int> listados;         // usu_001 of the list, in order
    std::vector<bool> fechadoApos;     // after each attempt
    int tag = 0;
    int idRetorno = 0;
  };

  explicit RoteiroIdentificacao(std::vector<Tentativa> tentativas = {}) : tentativas_(std::move(tentativas)) {
    garantirQApplication();
    modal_ = kvtest::ModalScript::of<TfrmConfirmacaoSenha>([this](TfrmConfirmacaoSenha& f) {
      conduzir(f);
      return f.Tag;
    });
  }
  RoteiroIdentificacao(const RoteiroIdentificacao&) = delete;
  RoteiroIdentificacao& operator=(const RoteiroIdentificacao&) = delete;

  const std::vector<Exibicao>& exibicoes() const { return exibicoes_; }

 private:
  void conduzir(TfrmConfirmacaoSenha& f) {
    Exibicao e;
    e.campo = f.campo_permissao;
    e.login = f.Login();
    e.preselecionado = f.KeyValue();
    for (int i = 0; i < f.DBLookupComboBox1->count(); ++i) e.listados.push_back(f.DBLookupComboBox1->itemData(i).toInt());
    for (const Tentativa& t : tentativas_) {
      f.setKeyValue(t.usuario);
      f.edSenha->setText(t.senha);
      f.btConfirmaClick();
      e.fechadoApos.push_back(f.Fechado());
      if (f.Fechado()) break;
    }
    if (!f.Fechado()) f.btCancelaClick();
    e.tag = f.Tag;
    e.idRetorno = f.id_usuario_retorno;
    exibicoes_.push_back(std::move(e));
  }

  std::vector<Tentativa> tentativas_;
  std::vector<Exibicao> exibicoes_;
  std::unique_ptr<kvtest::ModalScript> modal_;
};

}  // namespace sessaotest
