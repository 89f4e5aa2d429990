/*
 * Opens sales for tables and for order slips, each inside one transaction on the main connection.
 * Both openings follow the same path: take a named lock, read the sale now in use, then either
 * hand that one back or insert a new one through inserirVenda. The read has to come after the
 * lock, since an answer obtained earlier may be out of date by the time the lock is granted.
 * LerVendaNaMesa and VendaDaComanda use the same readers without locking, so their answers are
 * only hints for the screens.
 */
#include "sales/tables/AberturaMesa.h"

#include <QtGlobal>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "sales/tables/TMesaExecute.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

namespace {

// 24 x 60 x 60 x 1000 milliseconds.
constexpr qint64 kMsPorDia = 86400000;

// The table's row and its sale; `bloquear` takes the row lock (inside the opening).
VendaNaMesa lerMesa(db::Connection& c, int idMesa, bool bloquear, bool* existe) {
  db::Query q(&c);
  // The left join keeps the table's row when it holds no sale, so a free table can be told from a
  // missing one. The lock names "m" because PostgreSQL refuses FOR UPDATE on the nullable side of
  // an outer join; the sale's own row is therefore not locked.
  q.SQL.setText(QStringLiteral("select m.id_venda, v.ven_004, v.sit_001 from mesa m"
                               " left join venda v on v.ven_001 = m.id_venda and v.emp_001 = m.emp_001"
                               " where m.mes_001 = :id_mesa and m.emp_001 = :id_empresa") +
                (bloquear ? QStringLiteral(" for update of m") : QString()));
  q.ParamByName(QStringLiteral("id_mesa")).setAsInteger(idMesa);
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.Open();
  if (existe) *existe = !q.IsEmpty();
  VendaNaMesa v;
  // A missing table and a free one both return the empty value here; the difference is reported
  // through `existe` alone. When id_venda points to a sale that the join did not find, the id is
  // still returned but `abertura` stays invalid, so the AbertaRecente policy turns that sale down.
  if (q.IsEmpty() || q.FieldByName(QStringLiteral("id_venda")).AsInteger() < 1) return v;
  v.idVenda = q.FieldByName(QStringLiteral("id_venda")).AsInteger();
  if (!q.FieldByName(QStringLiteral("ven_004")).IsNull())
    v.abertura = q.FieldByName(QStringLiteral("ven_004")).AsDateTime();
  v.situacao = q.FieldByName(QStringLiteral("sit_001")).AsInteger();
  return v;
}

// Writes the row for both kinds of sale: `tipo` is "M" with the table in ven_025, or "C" with the
// slip number in ven_026. The sale starts in state 8, and the three opening timestamps share the
// one :agora parameter, so they cannot differ.
void inserirVenda(db::Connection& c, int idVenda, const AberturaMesa& d, const QString& tipo, int comanda) {
  db::Query q(&c);
  // VEN_029: the new id for a sale with its customer, else the company's next number.
  q.SQL.setText(
      QStringLiteral(
          "insert into venda (ven_001, ven_002, emp_001, dat_001_1, ven_004, data_abertura_novo, ven_025, sit_001,"
          " usu_001_1, ven_024, ven_029, ven_023, id_caixa_abertura, ven_026, terminal_abertura, cli_001,"
          " cpf_cliente, nome_cliente, id_guia, nro_pessoas, nro_couvert_m, nro_couvert_f, id_garcom_abertura)"
          " values (:ven_001, 0, :emp_001, :agora, :agora, :agora, :ven_025, 8, :usu_001_1, :ven_024, %1, 'N',"
          " :id_caixa_abertura, :ven_026, :terminal_abertura, :cli_001, :cpf_cliente, :nome_cliente, :id_guia,"
          " :nro_pessoas, :nro_couvert_m, :nro_couvert_f, :id_garcom_abertura)")
          .arg(d.comCliente ? QStringLiteral(":ven_001")
                            : QStringLiteral("(select coalesce(max(ven_001), 0) + 1 from venda where emp_001 = :emp_001)")));
  // An absent count becomes NULL, while a count given as 0 is stored as 0.
  auto opcional = [](const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); };
  q.ParamByName(QStringLiteral("ven_001")).setAsInteger(idVenda);
  q.ParamByName(QStringLiteral("emp_001")).setAsInteger(Projeto.iEmp);
  q.ParamByName(QStringLiteral("agora")).setAsDateTime(app::agora());
  q.ParamByName(QStringLiteral("ven_025")).setValue(idOuNulo(d.idMesa));
  q.ParamByName(QStringLiteral("ven_024")).setAsString(tipo);
  q.ParamByName(QStringLiteral("ven_026")).setValue(comanda > 0 ? QVariant(comanda) : QVariant());
  q.ParamByName(QStringLiteral("usu_001_1")).setAsInteger(Projeto.iUsuario);
  q.ParamByName(QStringLiteral("id_caixa_abertura")).setValue(idOuNulo(Projeto.iIDCaixa));
  q.ParamByName(QStringLiteral("terminal_abertura")).setAsString(NomeTerminal());
  q.ParamByName(QStringLiteral("id_guia")).setValue(idOuNulo(d.idGuia));
  q.ParamByName(QStringLiteral("nro_pessoas")).setValue(opcional(d.nroPessoas));
  q.ParamByName(QStringLiteral("nro_couvert_m")).setValue(opcional(d.couvertM));
  q.ParamByName(QStringLiteral("nro_couvert_f")).setValue(opcional(d.couvertF));
  q.ParamByName(QStringLiteral("id_garcom_abertura")).setValue(idOuNulo(d.idGarcomAbertura));
  // The customer branch has to agree with the ven_029 expression chosen above, as both depend on
  // comCliente.
  if (d.comCliente) {
    q.ParamByName(QStringLiteral("cli_001")).setAsInteger(d.idCliente);
    q.ParamByName(QStringLiteral("cpf_cliente")).setAsString(d.cpfCliente);
    q.ParamByName(QStringLiteral("nome_cliente")).setAsString(d.nomeCliente);
  } else {
    q.ParamByName(QStringLiteral("cli_001")).setAsInteger(0);
  }
  q.ExecSQL();
}

// The slip's sale in use (state 8 or 21, or closed and not yet released).
int comandaEmUso(db::Connection& c, int numero) {
  // Stays 0 when no slip matches, which both callers read as "not in use". If several match, the
  // highest ven_001 wins.
  int id = 0;
  BuscarInteiro(c, id,
                QStringLiteral("select ven_001 from venda where emp_001 = :EMP and ven_024 = 'C' and ven_026 = :NUM"
                               " and (sit_001 in (8, 21) or (sit_001 = 1 and ven_015 = 1))"
                               " order by ven_001 desc limit 1"),
                ArrayDeVariant(Projeto.iEmp, numero));
  return id;
}

}  // namespace

VendaNaMesa LerVendaNaMesa(int idMesa) { return lerMesa(ConexaoPrincipal(), idMesa, false, nullptr); }

// The order of the tests matters: Qualquer accepts any existing sale before its state or age is
// looked at, so a closed or very old sale passes under that policy.
bool VendaReutilizavel(const VendaNaMesa& venda, ReusoVendaMesa reuso, const QDateTime& agora) {
  if (venda.idVenda < 1) return false;
  if (reuso == ReusoVendaMesa::Qualquer) return true;
  if (venda.situacao != 8 && venda.situacao != 21) return false;
  if (!venda.abertura.isValid()) return false;
  // The division drops the fraction, so whole days are compared: 47 h 59 min is 172740000 /
  // 86400000 = 1 and is accepted, 48 h gives 2 and is refused. The absolute value applies the same
  // limit to an opening time that lies ahead of this computer's clock.
  return qAbs(venda.abertura.msecsTo(agora)) / kMsPorDia < 2;
}

ResultadoAberturaMesa AbrirVendaMesa(const AberturaMesa& dados) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // The key lock comes before the row is read, so a second terminal waits here and then sees the
  // sale the first one committed.
  BloquearTabelaChave(c, QStringLiteral("mesa"), dados.idMesa);
  bool existe = false;
  ResultadoAberturaMesa r;
  r.anterior = lerMesa(c, dados.idMesa, true, &existe);
  // The exception leaves through the transaction scope without a commit, which releases the locks.
  if (!existe) throw std::runtime_error("Mesa inexistente!");
  if (VendaReutilizavel(r.anterior, dados.reuso, app::agora())) {
    r.desfecho = ResultadoAberturaMesa::Reutilizada;
    // Reuse is tested before the customer rule, so a table whose sale is taken again does not ask
    // for a customer even with exigeCliente set.
    r.idVenda = r.anterior.idVenda;
  } else if (dados.exigeCliente && !dados.comCliente) {
    r.desfecho = ResultadoAberturaMesa::ClienteNecessario;
    return r;  // nothing was written; the scope rolls the locks back
  } else {
    r.desfecho = ResultadoAberturaMesa::Nova;
    r.idVenda = InserirVendaComProximoId([&](int idVenda) { inserirVenda(c, idVenda, dados, QStringLiteral("M"), 0); });
    AtualizarStatusIntegracaoVenda(r.idVenda, false);
  }
  // Runs for a reused sale as well as a new one, and before the commit, so the sale and the
  // table's link to it become visible together.
  TMesaExecute::OcuparMesa(c, Projeto.iEmp, dados.idMesa, r.idVenda);
  tx.commit();
  return r;
}

int VendaDaComanda(int numero) { return comandaEmUso(ConexaoPrincipal(), numero); }

ResultadoAberturaMesa AbrirVendaComanda(int numero, const AberturaMesa& dados) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // The company is part of the key's name, so equal slip numbers in two companies do not wait for
  // each other.
  BloquearTabelaChave(c, QStringLiteral("comanda:%1").arg(Projeto.iEmp), numero);
  ResultadoAberturaMesa r;
  r.anterior.idVenda = comandaEmUso(c, numero);
  if (r.anterior.idVenda > 0) {
    // Opened meanwhile on another terminal: that slip it is.
    r.desfecho = ResultadoAberturaMesa::Reutilizada;
    r.idVenda = r.anterior.idVenda;
    return r;
  }
  // Works on a copy so that inserirVenda takes its no-table, no-customer path whatever the caller
  // filled in. The guide, head counts and waiter are still carried over.
  AberturaMesa semMesa = dados;
  semMesa.idMesa = 0;
  semMesa.comCliente = false;
  r.desfecho = ResultadoAberturaMesa::Nova;
  r.idVenda = InserirVendaComProximoId([&](int idVenda) { inserirVenda(c, idVenda, semMesa, QStringLiteral("C"), numero); });
  AtualizarStatusIntegracaoVenda(r.idVenda, false);
  tx.commit();
  return r;
}
