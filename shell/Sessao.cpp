/*
 * Signs users in, tracks which cash session is current and runs the cash commands. A login fills
 * the user fields of Projeto; EMPRESAS.b_pdv_coletivo then decides whether the session is the one
 * remembered in the config file for this user or the newest open one in the database. The result
 * goes into Projeto, where the commands read it. Forms and status updates are reached through
 * installed callbacks, which may be unset. Logar sets Projeto.iEmp, which the cash queries filter
 * by, so it has to run before them.
 */
#include "shell/Sessao.h"

#include "admin/forms/TfrmConfirmacaoSenha.h"
#include "catalog/DireitosUsuario.h"
#include "finance/forms/TfrmSelecionaCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/security/PasswordHash.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// Created on first use, so the callbacks can be installed in any order during start-up.
AcoesMenuSessao& acoes() {
  static AcoesMenuSessao a;
  return a;
}

// An unset callback is skipped; calling an empty std::function would throw.
void executar(const std::function<void()>& acao) {
  if (acao) acao();
}

GanchosMenu& ganchos() { return frmmenu().ganchos(); }

// Key inside the config file section named after the user, as in CAIXA=12 for session 12.
const QString CHAVE_CAIXA = QStringLiteral("CAIXA");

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
  // USU_004, the stored password, comes with the same row, so the login can check it without a
  // second query. No row at all means the user may not sign in.
  q.SQL.Add(QStringLiteral("SELECT USU.USU_001, USU.USU_002, USU.USU_003, USU.USU_004, ") + colunas.join(QStringLiteral(", ")));
  q.SQL.Add(QStringLiteral("FROM USUARIOS USU"));
  q.SQL.Add(QStringLiteral("WHERE USU.USU_001 = :USUARIO AND USU.SIT_001 = 4 AND USU.DAT_001_3 IS NULL"));
  q.ParamByName(QStringLiteral("USUARIO")).setAsInteger(usuario);
  q.Open();
}

// Needs the query open on a user row. It is called only once that row was accepted, so a failed
// login leaves the previous user in Projeto. The login is a parameter because one caller has the
// text that was passed in and the other the stored USU_003.
void definirUsuario(db::Query& q, const QString& login) {
  Projeto.sInfoDevSistema1 = QStringLiteral("Zandri Food");
  Projeto.sInfoDevSistema2 = QStringLiteral("Zandri Food\r\nFones: ") + frmmenu().TelefoneSuporte();
  Projeto.sUsuario = q.FieldByName(QStringLiteral("USU_002")).AsString();
  Projeto.iUsuario = q.FieldByName(QStringLiteral("USU_001")).AsInteger();
  Projeto.sLoginUsuario = login;
  Projeto.sSoftwareHouse = QStringLiteral("Zandri Food");
}

void definirAbertura(const QDateTime& data, const QDateTime& hora) {
  Projeto.dCaixaDataAbertura = data;
  Projeto.dCaixaHoraAbertura = hora;
  // Joins the day of one value with the time of the other: an opening day at 00:00 and an hour of
  // 18:45 give that day at 18:45. Without a valid hour the time part of the date is used, and
  // without a valid date the result is invalid, which stands for no session.
  Projeto.dDataAberturaCaixa = data.isValid() ? QDateTime(data.date(), hora.isValid() ? hora.time() : data.time()) : QDateTime();
}

// The newest open cash session of the company (parameter: the company).
const QString SQL_CAIXA_COLETIVO = QStringLiteral(
    "select c.id_caixa, c.data_abertura, c.hora_abertura, u.usu_002 as usuario_caixa, u.b_estornar_fechamento "
    "from caixa c join usuarios u on u.usu_001=c.id_usuario where c.id_situacao = 4 and c.id_empresa = :EMP "
    "order by c.data_abertura desc, c.hora_abertura desc limit 1");

void carregarCaixaColetivo() {
  auto q = NovaQuery();
  if (!AbrirSQL(*q, SQL_CAIXA_COLETIVO, ArrayDeVariant(Projeto.iEmp))) {
    Projeto.iIDCaixa = 0;
    Projeto.sUsuarioCaixa.clear();
    return;
  }
  // Fields are read by position, in the order of the select list in SQL_CAIXA_COLETIVO; a change
  // there must be repeated here.
  Projeto.iIDCaixa = q->Fields(0).AsInteger();
  definirAbertura(q->Fields(1).AsDateTime(), q->Fields(2).AsDateTime());
  Projeto.sUsuarioCaixa = q->Fields(3).AsString();
  Projeto.bEstornaFechamento = q->Fields(4).AsBoolean();
}

// Starts from the number remembered for this user on this computer, then checks it against the
// database. Projeto.sUsuario must already be the signed-in user, since it names the section.
void carregarCaixaIndividual() {
  Projeto.iIDCaixa = ini::IniFile(ArquivoConfig()).ReadInteger(Projeto.sUsuario, CHAVE_CAIXA, 0);
  if (Projeto.iIDCaixa <= 0) return;
  auto q = NovaQuery();
  // The query does not filter by situation, so that a closed session can be told from a missing
  // one below. The outer join keeps the session even when the row of the user who opened it is
  // gone.
  q->SQL.setText(QStringLiteral(
      "select c.id_caixa, c.data_abertura, c.hora_abertura, u.usu_002 as usuario_caixa, C.ID_SITUACAO "
      "from caixa c left outer join usuarios u on u.usu_001 = c.id_usuario "
      "where c.id_empresa = :emp and c.id_caixa = :cx order by c.data_abertura desc"));
  q->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q->ParamByName(QStringLiteral("cx")).setAsInteger(Projeto.iIDCaixa);
  q->Open();
  if (q->IsEmpty()) {
    // Gone from the database: nothing is current, the remembered key stays.
    Projeto.iIDCaixa = 0;
    Projeto.sUsuarioCaixa.clear();
    return;
  }
  // Situation 1 is a closed session. Unlike a missing one, it is also forgotten in the config
  // file, so the next start does not find it again.
  if (q->FieldByName(QStringLiteral("ID_SITUACAO")).AsInteger() == 1) {
    LimparCaixaUsuario();
    return;
  }
  definirAbertura(q->FieldByName(QStringLiteral("DATA_ABERTURA")).AsDateTime(),
                  q->FieldByName(QStringLiteral("HORA_ABERTURA")).AsDateTime());
  Projeto.sUsuarioCaixa = q->FieldByName(QStringLiteral("USUARIO_CAIXA")).AsString();
}

void abrirFormCaixa(const QString& tipo) {
  if (const auto& abrir = acoes().AbrirCaixaAberturaFechamento) abrir(tipo);
}

}  // namespace

// Replaces the whole record, dono included, so a call made after InstalarSessao has to carry the
// owner itself.
void setAcoesMenuSessao(const AcoesMenuSessao& a) { acoes() = a; }
const AcoesMenuSessao& acoesMenuSessao() { return acoes(); }

// Sets the owner for the dialogs opened here and connects the menu to the login and the cash
// session loader. Other callbacks already set are kept.
void InstalarSessao(QWidget* dono) {
  acoes().dono = dono;
  ganchos().Logar = [] { return Logar(); };
  ganchos().carregaCaixaUsuario = [] { carregaCaixaUsuario(); };
}

// ----------------------------------------------------------------- users

bool ConfereSenhaUsuario(int usuario, const QString& senha, const QString& armazenada) {
  if (!seg::VerificaSenha(senha, armazenada)) return false;
  // The plain password is known only at this moment, so this is where an outdated hash can be
  // renewed. It happens after the check succeeded, so a wrong password never replaces the stored
  // one.
  if (seg::SenhaPrecisaRehash(armazenada))
    ExecutarSQLParametros(QStringLiteral("UPDATE USUARIOS SET USU_004 = :SENHA WHERE USU_001 = :ID"),
                          QVariantList{QVariant(seg::HashSenha(senha)), QVariant(usuario)});
  return true;
}

// Projeto is filled only after the row was found and the password matched. The result does not
// tell which of the two failed.
bool CarregaPermissoesUsuario(int usuario, const QString& login, const QString& senha) {
  auto q = NovaQuery();
  abrirUsuario(*q, usuario);
  if (q->IsEmpty()) return false;
  if (!ConfereSenhaUsuario(usuario, senha, q->FieldByName(QStringLiteral("USU_004")).AsString())) return false;
  definirUsuario(*q, login);
  return true;
}

// Refreshes the signed-in user without asking for the password. False means his row no longer
// passes the filter of abrirUsuario; Projeto then keeps its old values.
bool RecarregaPermissoesUsuario() {
  auto q = NovaQuery();
  abrirUsuario(*q, Projeto.iUsuario);
  if (q->IsEmpty()) return false;
  definirUsuario(*q, q->FieldByName(QStringLiteral("USU_003")).AsString());
  return true;
}

bool Logar() {
  // Set before the company is reopened and the dialog shown, because the session's queries take
  // the company from here.
  Projeto.iEmp = 1;
  frmmenu().ReabrirEmpresa();
  Projeto.sEmp = frmmenu().qrEmpresa().FieldByName(QStringLiteral("emp_002")).AsString();
  Projeto.sSoftwareHouse = QStringLiteral("Kestrova");
  TfrmConfirmacaoSenha f(acoes().dono, TfrmConfirmacaoSenha::ModoLogin{});
  return f.ShowModal() == 1;
}

void btLogOffClick() {
  if (!Logar()) {
    // Nobody is signed in any more: the program does not go on.
    frmmenu().Encerrar(0);
    return;
  }
  // The user may have changed, and in individual mode the session belongs to the user, so it is
  // loaded again before the status bar and user data are refreshed.
  carregaCaixaUsuario();
  executar(ganchos().AtualizarBarraStatus);
  executar(ganchos().CarregarDadosUsuario);
}

// ----------------------------------------------------------------- cash session

bool CaixaIndividual() {
  // Starting from false, a company without a row or with a null setting counts as individual. The
  // setting is read on each call, so a change takes effect without a new login.
  bool coletivo = false;
  BuscarPermissao(coletivo, QStringLiteral("select b_pdv_coletivo from empresas where emp_001=:EMP"),
                  ArrayDeVariant(Projeto.iEmp));
  return !coletivo;
}

void CarregarCaixaAberto() {
  if (CaixaIndividual())
    carregarCaixaIndividual();
  else
    carregarCaixaColetivo();
}

void GravarCaixaUsuario(int idCaixa) {
  ini::IniFile f(ArquivoConfig());
  // The section is the user's name, so users sharing a computer each keep their own session.
  f.WriteInteger(Projeto.sUsuario, CHAVE_CAIXA, idCaixa);
  f.UpdateFile();
}

void LimparCaixaUsuario() {
  Projeto.iIDCaixa = 0;
  definirAbertura(QDateTime(), QDateTime());
  Projeto.sUsuarioCaixa.clear();
  ini::IniFile f(ArquivoConfig());
  f.DeleteKey(Projeto.sUsuario, CHAVE_CAIXA);
  // The whole section goes, so any other key stored under this user's name is removed too.
  f.EraseSection(Projeto.sUsuario);
}

void VerificaCaixaSelecionadoAberto() {
  // In shared mode the current session is looked up in the database rather than remembered, so
  // only an individual one needs this check.
  if (Projeto.iIDCaixa <= 0 || !CaixaIndividual()) return;
  auto q = NovaQuery();
  q->SQL.setText(QStringLiteral("select * from caixa where id_empresa = :emp and id_caixa = :cx"));
  q->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q->ParamByName(QStringLiteral("cx")).setAsInteger(Projeto.iIDCaixa);
  q->Open();
  // Acts only on a session that exists and is closed; any other result leaves the current one in
  // place.
  if (q->IsEmpty() || q->FieldByName(QStringLiteral("ID_SITUACAO")).AsInteger() != 1) return;
  LimparCaixaUsuario();
  ui::Aviso(QStringLiteral("Este caixa encontra-se FECHADO, por favor selecione um novo caixa"));
  // Runs after the closed session was cleared and ends by reloading the session. The caller
  // continues with whatever the user selected, possibly none.
  BtnSelecionarCaixaClick();
}

// Returns the number of an open session, creating it when needed. It changes neither Projeto nor
// the config file; VerificaCaixaAberto does that with the result.
int AbrirCaixaAutomatico(db::Connection& c, int iEmp, int iUsuario, bool bIndividual, const QString& terminal) {
  db::TransactionScope tx(c);
  // The lock every insert of a new code into caixa takes (see InserirComProximoCodigo):
  // a second terminal waits here until this insert is committed.
  BloquearTabelaChave(c, QStringLiteral("caixa"), iEmp);
  if (!bIndividual) {
    // Shared mode: one open session serves everybody; another terminal may
    // have opened it while this one waited.
    db::Query aberto(&c);
    if (AbrirSQL(aberto, SQL_CAIXA_COLETIVO, ArrayDeVariant(iEmp))) {
      const int id = aberto.Fields(0).AsInteger();
      // Ends the transaction before the early return as well, so the table lock is released for a
      // terminal that is waiting.
      tx.commit();
      return id;
    }
  }
  db::Query q(&c);
  // The new number is the company's highest plus one: 41 gives 42, and a company without sessions
  // gets 0 + 1 = 1. Two terminals would compute the same number without the lock taken above. Date
  // and time are the database server's, and situation 4 is what the shared lookup searches for.
  // The returning clause yields a row, which is why the insert is run with Open.
  q.SQL.setText(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
      "periodo_abertura, terminal, turno) values ((select coalesce(max(id_caixa),0)+1 from caixa where id_empresa=:emp), "
      ":emp, localtimestamp, localtime, :valor_inicial, :id_usuario, 4, :periodo, :terminal, :turno) returning id_caixa"));
  q.ParamByName(QStringLiteral("emp")).setAsInteger(iEmp);
  q.ParamByName(QStringLiteral("valor_inicial")).setAsFloat(0.0);
  q.ParamByName(QStringLiteral("id_usuario")).setAsInteger(iUsuario);
  q.ParamByName(QStringLiteral("periodo")).setAsInteger(0);
  q.ParamByName(QStringLiteral("terminal")).setAsString(terminal);
  q.ParamByName(QStringLiteral("turno")).setAsInteger(1);
  q.Open();
  const int id = q.Fields(0).AsInteger();
  tx.commit();
  return id;
}

void VerificaCaixaAberto() {
  // A session that is already current is kept; this only fills the gap when there is none.
  if (Projeto.iIDCaixa != 0) return;
  const bool individual = CaixaIndividual();
  const int id =
      AbrirCaixaAutomatico(frmmenu().Conexao(), Projeto.iEmp, Projeto.iUsuario, individual, NomeComputador());
  // Has to precede the reload: in individual mode CarregarCaixaAberto takes the number from the
  // config file and would not find the new session otherwise. Shared mode finds it in the
  // database.
  if (individual) GravarCaixaUsuario(id);
  CarregarCaixaAberto();
}

void BtnSelecionarCaixaClick() {
  if (CaixaIndividual()) {
    TfrmSelecionaCaixa f(acoes().dono);
    f.ShowModal();
  } else {
    ui::Aviso(QStringLiteral("Opção liberada somente para uso de PDV individual."));
  }
  // Reloaded in both modes and whatever the dialog returned, so Projeto matches the stored state
  // before the status bar is drawn.
  carregaCaixaUsuario();
  executar(ganchos().AtualizarBarraStatus);
}

// ----------------------------------------------------------------- cash commands

int ContarNFCeContingencia() {
  int n = 0;
  // Situation 2 marks a cancelled sale, the value btFecharCaixaClick writes, so cancelled sales do
  // not hold up the closing.
  BuscarInteiro(n, QStringLiteral("select count(*) from venda where nfce_contingencia = true and sit_001 <> 2 and "
                                  "tipofiscal = 'NFCE'"));
  return n;
}

void btAbrirCaixaClick() {
  // Brings Projeto up to date before the opening form appears, since the session may have changed
  // since it was last loaded.
  carregaCaixaUsuario();
  abrirFormCaixa(QStringLiteral("A"));
  executar(ganchos().AtualizarIndicadoresIntegracao);
}

// Two questions may come before the closing form. Refusing the one about contingency notes stops
// the closing; refusing the one about empty sales only leaves those sales as they are.
void btFecharCaixaClick() {
  const int contingencia = ContarNFCeContingencia();
  if (contingencia > 0 &&
      !ui::Pergunta(QStringLiteral("Existem [%1] notas em CONTINGÊNCIA, é necessário realizar a transmissão desas notas "
                                   "para evitar PROBLEMAS FISCAIS. Deseja continuar com o fechamento de caixa?")
                        .arg(contingencia)))
    return;
  if (LerMesasFinalizarFechamento()) {
    auto q = NovaQuery();
    // Picks only tables whose sale has a total of 0 items. A table with anything ordered is not
    // selected and so never cancelled here.
    AbrirSQL(*q, QStringLiteral("select mes_001, emp_001, id_venda from mesa where id_venda is not null and "
                                "fn_total_itens_venda(id_venda, emp_001) = 0"));
    const int abertas = q->RecordCount();
    if (abertas > 0 && ui::Pergunta(QStringLiteral("Existe %1 venda(s) em aberto. Deseja finalizar?").arg(abertas))) {
      // A sale cancelled and its table freed go together.
      db::TransactionScope tx(frmmenu().Conexao());
      for (q->First(); !q->Eof(); q->Next()) {
        const int mesa = q->FieldByName(QStringLiteral("mes_001")).AsInteger();
        const int empresa = q->FieldByName(QStringLiteral("emp_001")).AsInteger();
        const int venda = q->FieldByName(QStringLiteral("id_venda")).AsInteger();
        ExecutarSQLParametros(
            QStringLiteral("update venda set sit_001 = 2, ven_027 = :OBS where ven_001 = :VENDA and emp_001 = :EMP"),
            QVariantList{QVariant(QStringLiteral("CANCELAMENTO AUTOMATICO")), QVariant(venda), QVariant(empresa)});
        // Clearing the link frees the table. The key is the pair of table and company, because the
        // query above covers every company and table numbers are matched within one.
        ExecutarSQLParametros(QStringLiteral("update mesa set id_venda = null where mes_001 = :MESA and emp_001 = :EMP"),
                              QVariantList{QVariant(mesa), QVariant(empresa)});
      }
      tx.commit();
    }
  }
  abrirFormCaixa(QStringLiteral("F"));
  executar(ganchos().AtualizarIndicadoresIntegracao);
}

void btSangriaClick() {
  // The session may have been closed since it was loaded, for instance at another terminal, so it
  // is checked before a movement is entered.
  VerificaCaixaSelecionadoAberto();
  if (const auto& abrir = acoes().AbrirCaixaLancaMovimento) abrir(QStringLiteral("S"));
}

void btSuprimentoClick() {
  // Same check as for btSangriaClick; only the movement kind passed on differs, "E" here and "S"
  // there.
  VerificaCaixaSelecionadoAberto();
  if (const auto& abrir = acoes().AbrirCaixaLancaMovimento) abrir(QStringLiteral("E"));
}
