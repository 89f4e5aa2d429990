#include "admin/Usuarios.h"

#include "platform/db/Query.h"
#include "platform/security/PasswordHash.h"
#include "shell/DireitosUsuario.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// Rights the loader selects with the user (they stay in the row: each action
// reads its right when it needs it).
const QStringList DIREITOS_LOGIN = {
    QStringLiteral("b_acesso_venda_balcao"),    QStringLiteral("b_acesso_venda_mesa"),
    QStringLiteral("b_acesso_venda_comanda"),   QStringLiteral("b_acesso_venda_delivery"),
    QStringLiteral("b_acesso_venda_pdv"),       QStringLiteral("b_acesso_venda_touch"),
    QStringLiteral("b_acesso_caixa"),           QStringLiteral("b_alteracao_estoque"),
    QStringLiteral("b_cancelamento_mesa"),      QStringLiteral("b_cancelamento_pdv"),
    QStringLiteral("b_cancelamento_balcao"),    QStringLiteral("b_transferencia_mesa"),
    QStringLiteral("b_alteracao_precou_venda"), QStringLiteral("b_acesso_produtos"),
    QStringLiteral("b_acesso_clientes"),        QStringLiteral("b_acesso_cpagar_creceber"),
    QStringLiteral("b_acesso_mov_caixa"),       QStringLiteral("b_acesso_usuarios"),
    QStringLiteral("b_acesso_configuracao"),    QStringLiteral("b_reabrir_mesa_comanda"),
    QStringLiteral("b_cancelamento_delivery"),  QStringLiteral("b_acesso_abertura_caixa"),
};

// The active, not deleted user row with the login rights.
void abrirUsuario(db::Query& q, int usuario) {
  QStringList colunas;
  for (const QString& c : direitos::ColunasDireito(DIREITOS_LOGIN)) colunas << QStringLiteral("USU.") + c;
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT USU.USU_001, USU.USU_002, USU.USU_003, USU.USU_004, ") + colunas.join(QStringLiteral(", ")));
  q.SQL.Add(QStringLiteral("FROM USUARIOS USU"));
  q.SQL.Add(QStringLiteral("WHERE USU.USU_001 = :USUARIO AND USU.SIT_001 = 4 AND USU.DAT_001_3 IS NULL"));
  q.ParamByName(QStringLiteral("USUARIO")).setAsInteger(usuario);
  q.Open();
}

void definirUsuario(db::Query& q, const QString& login) {
  Projeto.sInfoDevSistema1 = QStringLiteral("Zandri Food");
  Projeto.sInfoDevSistema2 = QStringLiteral("Zandri Food\r\nFones: ") + frmmenu().TelefoneSuporte();
  Projeto.sUsuario = q.FieldByName(QStringLiteral("USU_002")).AsString();
  Projeto.iUsuario = q.FieldByName(QStringLiteral("USU_001")).AsInteger();
  Projeto.sLoginUsuario = login;
  Projeto.sSoftwareHouse = QStringLiteral("Zandri Food");
}

}  // namespace

bool ConfereSenhaUsuario(int usuario, const QString& senha, const QString& armazenada) {
  if (!seg::VerificaSenha(senha, armazenada)) return false;
  if (seg::SenhaPrecisaRehash(armazenada))
    ExecutarSQLParametros(QStringLiteral("UPDATE USUARIOS SET USU_004 = :SENHA WHERE USU_001 = :ID"),
                          QVariantList{QVariant(seg::HashSenha(senha)), QVariant(usuario)});
  return true;
}

bool CarregaPermissoesUsuario(int usuario, const QString& login, const QString& senha) {
  auto q = NovaQuery();
  abrirUsuario(*q, usuario);
  if (q->IsEmpty()) return false;
  if (!ConfereSenhaUsuario(usuario, senha, q->FieldByName(QStringLiteral("USU_004")).AsString())) return false;
  definirUsuario(*q, login);
  return true;
}

bool RecarregaPermissoesUsuario() {
  auto q = NovaQuery();
  abrirUsuario(*q, Projeto.iUsuario);
  if (q->IsEmpty()) return false;
  definirUsuario(*q, q->FieldByName(QStringLiteral("USU_003")).AsString());
  return true;
}
