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

constexpr qint64 kMsPorDia = 86400000;

// The table's row and its sale; `bloquear` takes the row lock (inside the opening).
VendaNaMesa lerMesa(db::Connection& c, int idMesa, bool bloquear, bool* existe) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral("select m.id_venda, v.ven_004, v.sit_001 from mesa m"
                               " left join venda v on v.ven_001 = m.id_venda and v.emp_001 = m.emp_001"
                               " where m.mes_001 = :id_mesa and m.emp_001 = :id_empresa") +
                (bloquear ? QStringLiteral(" for update of m") : QString()));
  q.ParamByName(QStringLiteral("id_mesa")).setAsInteger(idMesa);
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.Open();
  if (existe) *existe = !q.IsEmpty();
  VendaNaMesa v;
  if (q.IsEmpty() || q.FieldByName(QStringLiteral("id_venda")).AsInteger() < 1) return v;
  v.idVenda = q.FieldByName(QStringLiteral("id_venda")).AsInteger();
  if (!q.FieldByName(QStringLiteral("ven_004")).IsNull())
    v.abertura = q.FieldByName(QStringLiteral("ven_004")).AsDateTime();
  v.situacao = q.FieldByName(QStringLiteral("sit_001")).AsInteger();
  return v;
}

void inserirVenda(db::Connection& c, int idVenda, const AberturaMesa& d) {
  db::Query q(&c);
  // VEN_029: the new id for a sale with its customer, else the company's next number.
  q.SQL.setText(
      QStringLiteral(
          "insert into venda (ven_001, ven_002, emp_001, dat_001_1, ven_004, data_abertura_novo, ven_025, sit_001,"
          " usu_001_1, ven_024, ven_029, ven_023, id_caixa_abertura, ven_026, terminal_abertura, cli_001,"
          " cpf_cliente, nome_cliente, id_guia)"
          " values (:ven_001, 0, :emp_001, :agora, :agora, :agora, :ven_025, 8, :usu_001_1, 'M', %1, 'N',"
          " :id_caixa_abertura, null, :terminal_abertura, :cli_001, :cpf_cliente, :nome_cliente, :id_guia)")
          .arg(d.comCliente ? QStringLiteral(":ven_001")
                            : QStringLiteral("(select coalesce(max(ven_001), 0) + 1 from venda where emp_001 = :emp_001)")));
  q.ParamByName(QStringLiteral("ven_001")).setAsInteger(idVenda);
  q.ParamByName(QStringLiteral("emp_001")).setAsInteger(Projeto.iEmp);
  q.ParamByName(QStringLiteral("agora")).setAsDateTime(app::agora());
  q.ParamByName(QStringLiteral("ven_025")).setAsInteger(d.idMesa);
  q.ParamByName(QStringLiteral("usu_001_1")).setAsInteger(Projeto.iUsuario);
  q.ParamByName(QStringLiteral("id_caixa_abertura")).setValue(idOuNulo(Projeto.iIDCaixa));
  q.ParamByName(QStringLiteral("terminal_abertura")).setAsString(NomeTerminal());
  q.ParamByName(QStringLiteral("id_guia")).setValue(idOuNulo(d.idGuia));
  if (d.comCliente) {
    q.ParamByName(QStringLiteral("cli_001")).setAsInteger(d.idCliente);
    q.ParamByName(QStringLiteral("cpf_cliente")).setAsString(d.cpfCliente);
    q.ParamByName(QStringLiteral("nome_cliente")).setAsString(d.nomeCliente);
  } else {
    q.ParamByName(QStringLiteral("cli_001")).setAsInteger(0);
  }
  q.ExecSQL();
}

}  // namespace

VendaNaMesa LerVendaNaMesa(int idMesa) { return lerMesa(ConexaoPrincipal(), idMesa, false, nullptr); }

bool VendaReutilizavel(const VendaNaMesa& venda, ReusoVendaMesa reuso, const QDateTime& agora) {
  if (venda.idVenda < 1) return false;
  if (reuso == ReusoVendaMesa::Qualquer) return true;
  if (venda.situacao != 8 && venda.situacao != 21) return false;
  if (!venda.abertura.isValid()) return false;
  return qAbs(venda.abertura.msecsTo(agora)) / kMsPorDia < 2;
}

ResultadoAberturaMesa AbrirVendaMesa(const AberturaMesa& dados) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, QStringLiteral("mesa"), dados.idMesa);
  bool existe = false;
  ResultadoAberturaMesa r;
  r.anterior = lerMesa(c, dados.idMesa, true, &existe);
  if (!existe) throw std::runtime_error("Mesa inexistente!");
  if (VendaReutilizavel(r.anterior, dados.reuso, app::agora())) {
    r.desfecho = ResultadoAberturaMesa::Reutilizada;
    r.idVenda = r.anterior.idVenda;
  } else if (dados.exigeCliente && !dados.comCliente) {
    r.desfecho = ResultadoAberturaMesa::ClienteNecessario;
    return r;  // nothing was written; the scope rolls the locks back
  } else {
    r.desfecho = ResultadoAberturaMesa::Nova;
    r.idVenda = InserirVendaComProximoId([&](int idVenda) { inserirVenda(c, idVenda, dados); });
    AtualizarStatusIntegracaoVenda(r.idVenda, false);
  }
  TMesaExecute::OcuparMesa(c, Projeto.iEmp, dados.idMesa, r.idVenda);
  tx.commit();
  return r;
}
