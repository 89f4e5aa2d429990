/*
 * Finds, opens and drops the cash session that Projeto carries in iIDCaixa and the fields beside
 * it. CarregarCaixaAberto asks CaixaIndividual for the mode, then reads either the newest open row
 * of CAIXA or the id remembered in config.ini. When no session is current, VerificaCaixaAberto
 * inserts one, remembers its id in per-user mode and loads it back through the same path.
 * Projeto.iEmp and Projeto.sUsuario must be set beforehand, as they select the company and the
 * config.ini section.
 */
#include "shell/SessaoCaixa.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// A local static is built on the first call, so the actions can be installed without depending on
// the initialization order of other units.
AcoesMenuSessao& acoes() {
  static AcoesMenuSessao a;
  return a;
}

const QString CHAVE_CAIXA = QStringLiteral("CAIXA");

// Date and time arrive in separate columns and are joined for dDataAberturaCaixa: a date at 00:00
// with the time 14:30 becomes that day at 14:30. Without a valid time the date's own time stays;
// without a valid date the result is null.
void definirAbertura(const QDateTime& data, const QDateTime& hora) {
  Projeto.dCaixaDataAbertura = data;
  Projeto.dCaixaHoraAbertura = hora;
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
  Projeto.iIDCaixa = q->Fields(0).AsInteger();
  definirAbertura(q->Fields(1).AsDateTime(), q->Fields(2).AsDateTime());
  Projeto.sUsuarioCaixa = q->Fields(3).AsString();
  Projeto.bEstornaFechamento = q->Fields(4).AsBoolean();
}

// Ids are numbered per company, so the remembered id is looked up together with Projeto.iEmp. The
// left join still finds a session whose user row is missing.
void carregarCaixaIndividual() {
  Projeto.iIDCaixa = ini::IniFile(ArquivoConfig()).ReadInteger(Projeto.sUsuario, CHAVE_CAIXA, 0);
  if (Projeto.iIDCaixa <= 0) return;
  auto q = NovaQuery();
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
  // Situation 1 is closed and 4 is open, the value the insert below stores.
  if (q->FieldByName(QStringLiteral("ID_SITUACAO")).AsInteger() == 1) {
    LimparCaixaUsuario();
    return;
  }
  definirAbertura(q->FieldByName(QStringLiteral("DATA_ABERTURA")).AsDateTime(),
                  q->FieldByName(QStringLiteral("HORA_ABERTURA")).AsDateTime());
  Projeto.sUsuarioCaixa = q->FieldByName(QStringLiteral("USUARIO_CAIXA")).AsString();
}

}  // namespace

// Replaces the whole set: an action left empty in the new one is empty afterwards, even if it was
// installed before.
void setAcoesMenuSessao(const AcoesMenuSessao& a) { acoes() = a; }
const AcoesMenuSessao& acoesMenuSessao() { return acoes(); }

bool CaixaIndividual() {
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
  f.WriteInteger(Projeto.sUsuario, CHAVE_CAIXA, idCaixa);
  f.UpdateFile();
}

void LimparCaixaUsuario() {
  Projeto.iIDCaixa = 0;
  definirAbertura(QDateTime(), QDateTime());
  Projeto.sUsuarioCaixa.clear();
  ini::IniFile f(ArquivoConfig());
  f.DeleteKey(Projeto.sUsuario, CHAVE_CAIXA);
  f.EraseSection(Projeto.sUsuario);
}

// An id that is no longer in the table is left alone here; only a row found with situation 1 drops
// the session.
void VerificaCaixaSelecionadoAberto() {
  if (Projeto.iIDCaixa <= 0 || !CaixaIndividual()) return;
  auto q = NovaQuery();
  q->SQL.setText(QStringLiteral("select * from caixa where id_empresa = :emp and id_caixa = :cx"));
  q->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q->ParamByName(QStringLiteral("cx")).setAsInteger(Projeto.iIDCaixa);
  q->Open();
  if (q->IsEmpty() || q->FieldByName(QStringLiteral("ID_SITUACAO")).AsInteger() != 1) return;
  // Dropped before the message, so the selection starts with no current session.
  LimparCaixaUsuario();
  ui::Aviso(QStringLiteral("Este caixa encontra-se FECHADO, por favor selecione um novo caixa"));
  // Calling an empty std::function throws, hence the test.
  if (const auto& selecionar = acoes().SelecionarCaixa) selecionar();
}

int AbrirCaixaAutomatico(db::Connection& c, int iEmp, int iUsuario, bool bIndividual, const QString& terminal) {
  // The transaction must start before the lock and last until the commit, or two terminals could
  // compute the same next id.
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
      tx.commit();
      return id;
    }
  }
  db::Query q(&c);
  // The next id is the company's highest plus one: 41 gives 42, and a company without sessions
  // gets 0 + 1 = 1.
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
  // Opened rather than executed because the returning clause delivers the new id as a row.
  q.Open();
  const int id = q.Fields(0).AsInteger();
  tx.commit();
  return id;
}

void VerificaCaixaAberto() {
  if (Projeto.iIDCaixa != 0) return;
  const bool individual = CaixaIndividual();
  const int id =
      AbrirCaixaAutomatico(frmmenu().Conexao(), Projeto.iEmp, Projeto.iUsuario, individual, NomeComputador());
  // Must come before the loading, which in per-user mode takes the id from config.ini and would
  // otherwise not find the new session.
  if (individual) GravarCaixaUsuario(id);
  CarregarCaixaAberto();
}
