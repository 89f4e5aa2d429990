#include "shell/VendaRotinas.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// A lookup: the SQL text and the values of its parameters.
struct Consulta {
  Consulta(const QString& texto, const QVariantList& valores = {}) : sql(texto), parametros(valores) {}
  QString sql;
  QVariantList parametros;
};

int inteiro(db::Connection& conexao, const Consulta& c) {
  int v = 0;
  BuscarInteiro(conexao, v, c.sql, c.parametros);
  return v;
}

double decimal(db::Connection& conexao, const Consulta& c) {
  double v = 0;
  BuscarDecimal(conexao, v, c.sql, c.parametros);
  return v;
}

QString texto(db::Connection& conexao, const Consulta& c) {
  QString v;
  BuscarTexto(conexao, v, c.sql, c.parametros);
  return v;
}

int inteiro(const Consulta& c) { return inteiro(ConexaoPrincipal(), c); }
double decimal(const Consulta& c) { return decimal(ConexaoPrincipal(), c); }
QString texto(const Consulta& c) { return texto(ConexaoPrincipal(), c); }

bool booleano(const Consulta& c) {
  bool v = false;
  BuscarPermissao(v, c.sql, c.parametros);
  return v;
}

// One value of the sale row.
Consulta daVenda(const QString& coluna, int idVenda) {
  return {QStringLiteral("select ") + coluna + QStringLiteral(" from venda where ven_001 = :VEN"), ArrayDeVariant(idVenda)};
}

Consulta doProduto(const QString& coluna, int idProduto) {
  return {QStringLiteral("select ") + coluna + QStringLiteral(" from materiais where mat_001 = :MAT"),
          ArrayDeVariant(idProduto)};
}

QString daEmpresa1(const QString& coluna) {
  return QStringLiteral("select ") + coluna + QStringLiteral(" from empresas where emp_001 = 1");
}

Consulta daForma(const QString& coluna, int idForma) {
  return {QStringLiteral("select ") + coluna + QStringLiteral(" from formapgto where for_001 = :FORMA"),
          ArrayDeVariant(idForma)};
}

// ----- the sale-id sequence
//
// A no-op change of the sequence takes its lock (SHARE ROW EXCLUSIVE) until the
// transaction ends: every nextval of another session, the companion program's
// default ids among them, waits for it, and so does another terminal doing the
// same. The sequence is then read and restarted without anyone in between.
void bloquearSequencia(db::Connection& c) { c.exec(QStringLiteral("alter sequence public.seq_venda_id increment 1")); }

// The value the sequence's nextval would give now.
long long proximoDaSequencia(db::Connection& c) {
  auto r = c.exec(
      QStringLiteral("select case when is_called then last_value + 1 else last_value end from public.seq_venda_id"));
  return r->rows() > 0 ? r->value(0, 0).toLongLong() : 1;
}

// Restarts the sequence after `valor`, never below where it stands (lock held).
void reiniciarSequencia(db::Connection& c, long long valor) {
  const long long proximo = std::max(valor + 1, proximoDaSequencia(c));
  c.exec(QStringLiteral("alter sequence public.seq_venda_id increment 1 minvalue 1 maxvalue 9223372036854775807 "
                        "start 1 restart %1 cache 1 no cycle")
             .arg(proximo));
}

bool vendaExiste(db::Connection& c, long long id) {
  int achou = 0;
  return BuscarInteiro(c, achou, QStringLiteral("select 1 from venda where ven_001 = :VEN"), ArrayDeVariant(id));
}

int proximoIdVenda(db::Connection& c) {
  while (true) {
    const int id = inteiro(c, QStringLiteral("select coalesce(max(ven_001), 0) + 1 from venda"));
    if (!vendaExiste(c, id)) return id;
  }
}

}  // namespace

// ----------------------------------------------------------------- sale ids

int ProximoIdVenda() { return proximoIdVenda(ConexaoPrincipal()); }

void ReiniciarSequenciaVenda(long long valor) {
  if (valor <= 0) return;
  db::Connection& c = frmmenu().Conexao();
  db::TransactionScope tx(c);
  bloquearSequencia(c);
  reiniciarSequencia(c, valor);
  tx.commit();
}

int InserirVendaComProximoId(const std::function<void(int idVenda)>& inserir) {
  return InserirVendaComProximoId(frmmenu().Conexao(), inserir);
}

int InserirVendaComProximoId(db::Connection& c, const std::function<void(int idVenda)>& inserir) {
  db::TransactionScope tx(c);
  // The same lock InserirComProximoCodigo takes for the table, then the sequence's.
  BloquearTabelaChave(c, QStringLiteral("venda"), 0);
  bloquearSequencia(c);
  long long id = std::max<long long>(proximoIdVenda(c), proximoDaSequencia(c));
  while (vendaExiste(c, id)) ++id;
  inserir(static_cast<int>(id));
  reiniciarSequencia(c, id);
  tx.commit();
  return static_cast<int>(id);
}

// ----------------------------------------------------------------- sale record routines

bool MarcarVendaConta(int idVenda) {
  return ExecutarSQLParametros(QStringLiteral("update venda set sit_001 = 21, dat_001_2 = :data, usu_001_2 = :usuario "
                                              "where ven_001 = :venda and emp_001 = :empresa and coalesce(sit_001, 0) not in (1, 2, 3)"),
                               ArrayDeVariant(DataHoraServidor(), Projeto.iUsuario, idVenda, Projeto.iEmp)) > 0;
}

PartesStatusIntegracaoVenda SqlStatusIntegracaoVenda(bool enviado) {
  const QString marca = enviado ? QStringLiteral("status_integracao = 1")
                                : QStringLiteral("status_integracao = 0, data_atualizacao_integracao = :agora");
  return {QStringLiteral("venda_marcada as (update venda set %1 where ven_001 = :venda and emp_001 = :empresa)")
              .arg(marca),
          QStringLiteral("update vendaitem set %1 where ven_001 = :venda and emp_001 = :empresa").arg(marca)};
}

void AtualizarStatusIntegracaoVenda(int idVenda, bool enviado) {
  AtualizarStatusIntegracaoVenda(ConexaoPrincipal(), idVenda, enviado);
}

void AtualizarStatusIntegracaoVenda(db::Connection& conexao, int idVenda, bool enviado) {
  // The sale and its items in one statement.
  const PartesStatusIntegracaoVenda p = SqlStatusIntegracaoVenda(enviado);
  const QString sql = QStringLiteral("with ") + p.venda + QLatin1Char(' ') + p.itens;
  if (enviado)
    ExecutarSQLParametros(conexao, sql, ArrayDeVariant(idVenda, Projeto.iEmp));
  else
    ExecutarSQLParametros(conexao, sql, ArrayDeVariant(app::agora(), idVenda, Projeto.iEmp));
}

void RegistrarEventoComandaWeb(db::Connection& conexao, const QString& evento, const QString& idPedido) {
  ExecutarSQLParametros(conexao,
                        QStringLiteral("INSERT INTO eventos_comandaweb(DATA, EXECUTOU, EVENTO, ID_PEDIDO) "
                                       "values (:DAT, :EXE, :EVE, :PED)"),
                        ArrayDeVariant(app::agora(), false, evento, idPedido));
}

namespace {

const QString kChaveEdicaoDelivery = QStringLiteral("edicao_pedido_delivery");

// The sale ids whose entry-form lock some session holds: the advisory locks of
// the two-key form keep the first key in classid and the second in objid. The
// locks are per database (another database of the server numbers its own sales).
const QString kPedidosEmEdicao = QStringLiteral(
    "select l.objid::bigint from pg_locks l where l.locktype = 'advisory' and l.objsubid = 2"
    " and l.granted and l.classid = hashtext(:chave_edicao)::oid"
    " and l.database = (select d.oid from pg_database d where d.datname = current_database())");

}  // namespace

void EncerrarDeliveriesAntigos(db::Connection& conexao) {
  const QDateTime agora = app::agora();
  ExecutarSQLParametros(conexao,
                        QStringLiteral("update venda set sit_001 = 8 where ven_024 = 'D' and sit_001 = 0"
                                       " and emp_001 = :empresa and ven_004 between :inicio and :fim"
                                       " and ven_001::bigint not in (%1)")
                            .arg(kPedidosEmEdicao),
                        ArrayDeVariant(Projeto.iEmp, agora.addDays(-5), agora.addDays(1), kChaveEdicaoDelivery));
}

void EncerrarDeliveriesAntigos() { EncerrarDeliveriesAntigos(frmmenu().Conexao()); }

TravaEdicaoPedidoDelivery::TravaEdicaoPedidoDelivery(db::Connection& conexao, int idVenda)
    : conexao_(conexao), idVenda_(idVenda) {
  obtida_ = conexao_
                .exec(QStringLiteral("select pg_try_advisory_lock(hashtext($1), $2)"),
                      {QVariant(kChaveEdicaoDelivery), QVariant(idVenda_)})
                ->value(0, 0)
                .toBool();
}

TravaEdicaoPedidoDelivery::TravaEdicaoPedidoDelivery(int idVenda)
    : TravaEdicaoPedidoDelivery(frmmenu().Conexao(), idVenda) {}

TravaEdicaoPedidoDelivery::~TravaEdicaoPedidoDelivery() {
  if (!obtida_) return;
  try {
    conexao_.exec(QStringLiteral("select pg_advisory_unlock(hashtext($1), $2)"),
                  {QVariant(kChaveEdicaoDelivery), QVariant(idVenda_)});
  } catch (...) {
    // A dropped connection released it already.
  }
}

bool PedidoDeliveryEmEdicao(db::Connection& conexao, int idVenda) {
  int achou = 0;
  BuscarInteiro(conexao, achou,
                QStringLiteral("select 1 where :venda::bigint in (%1)").arg(kPedidosEmEdicao),
                ArrayDeVariant(idVenda, kChaveEdicaoDelivery));
  return achou == 1;
}

bool PedidoDeliveryEmEdicao(int idVenda) { return PedidoDeliveryEmEdicao(frmmenu().Conexao(), idVenda); }

void MarcarProdutoNaoIntegrado(int idProduto) {
  ExecutarSQLParametros(QStringLiteral("update materiais set integrado = false, sincronizado = 0 where mat_001 = :id"),
                        QVariant(idProduto));
}

void IncrementarComprasCliente(int idCliente) { IncrementarComprasCliente(ConexaoPrincipal(), idCliente); }

void IncrementarComprasCliente(db::Connection& conexao, long long idCliente) {
  if (idCliente <= 0) return;
  ExecutarSQLParametros(
      conexao, QStringLiteral("update clientes set qtde_compra = coalesce(qtde_compra, 1) + 1 where cli_001 = :id"),
      QVariant(idCliente));
}

int ProximoNumeroChamadaPainel() { return inteiro(daEmpresa1(QStringLiteral("painel_numero_chamada"))) + 1; }

int AvancarNumeroChamadaPainel() {
  // One statement: the row lock of company 1 orders the terminals, each takes
  // the number after the one the terminal before it committed.
  return inteiro(QStringLiteral(
      "with tomado as (update empresas set painel_numero_chamada = coalesce(painel_numero_chamada, 0) + 1 "
      "                 where emp_001 = 1 returning painel_numero_chamada), "
      "     numero as (select coalesce((select painel_numero_chamada from tomado), 1) as n), "
      "     demais as (update empresas e set painel_numero_chamada = numero.n from numero where e.emp_001 <> 1) "
      "select n from numero"));
}

// ----------------------------------------------------------------- form and text helpers

void BuscarDescricaoCodigo(int& codigo, QLineEdit* edtCodigo, QLabel* lblDescricao, bool bMensagem,
                           const QString& mensagem, const QString& sql) {
  const QString digitado = edtCodigo->text().trimmed();
  if (digitado.isEmpty()) {
    lblDescricao->clear();
    codigo = 0;
    return;
  }
  codigo = txt::StrToIntDef(digitado, 0);
  QString descricao;
  if (BuscarTexto(descricao, txt::Format(sql, {codigo}), mensagem, bMensagem)) {
    lblDescricao->setText(descricao);
  } else {
    edtCodigo->setFocus();
    lblDescricao->clear();
    codigo = 0;
  }
}

QString FormatarNumeroPonto(int casasDecimais, double valor) {
  QString r = txt::Format(QStringLiteral("%.") + QString::number(casasDecimais) + QStringLiteral("f"), {valor});
  r.replace(QLatin1Char(','), QLatin1Char('.'));
  r.remove(QLatin1Char(' '));
  return r;
}

bool ContemBits(int valor, int mascara) { return (valor & mascara) == mascara; }

// ----------------------------------------------------------------- lookups of a sale

int BuscarClienteVenda(db::Connection& conexao, int idVenda) {
  return inteiro(conexao, daVenda(QStringLiteral("cli_001"), idVenda));
}
int BuscarClienteVenda(int idVenda) { return BuscarClienteVenda(ConexaoPrincipal(), idVenda); }

QString BuscarNomeClienteVenda(db::Connection& conexao, int idVenda) {
  return texto(conexao, daVenda(QStringLiteral("nome_cliente"), idVenda));
}
QString BuscarNomeClienteVenda(int idVenda) { return BuscarNomeClienteVenda(ConexaoPrincipal(), idVenda); }

void BuscarCpfClienteVenda(int idVenda, QString& cpf) {
  const QString daPropria = texto(daVenda(QStringLiteral("cpf_cliente"), idVenda));
  if (!daPropria.trimmed().isEmpty()) {
    cpf = daPropria;
    return;
  }
  const QString doCliente =
      texto({QStringLiteral("select c.cli_004 from venda v join clientes c on c.cli_001 = v.cli_001 where v.ven_001 = :VEN"),
             ArrayDeVariant(idVenda)});
  if (!doCliente.trimmed().isEmpty()) cpf = doCliente;
}

QString BuscarTipoVenda(db::Connection& conexao, int idVenda) {
  return texto(conexao, daVenda(QStringLiteral("ven_024"), idVenda));
}
QString BuscarTipoVenda(int idVenda) { return BuscarTipoVenda(ConexaoPrincipal(), idVenda); }

int BuscarCanalVenda(int idVenda) { return inteiro(daVenda(QStringLiteral("canal"), idVenda)); }

int BuscarMesaVenda(int idVenda) { return inteiro(daVenda(QStringLiteral("ven_025"), idVenda)); }

int BuscarGuiaVenda(int idVenda) { return inteiro(daVenda(QStringLiteral("id_guia"), idVenda)); }

QString BuscarNomeGuiaVenda(int idVenda) { return BuscarNomeGuiaVenda(ConexaoPrincipal(), idVenda); }

QString BuscarNomeGuiaVenda(db::Connection& conexao, int idVenda) {
  return texto(
      conexao,
      {QStringLiteral("select u.usu_002 from venda v join usuarios u on u.usu_001 = v.id_guia where v.ven_001 = :VEN"),
       ArrayDeVariant(idVenda)});
}

QString BuscarUsuarioContaVenda(int idVenda) {
  return texto({QStringLiteral(
                    "select u.usu_003 from venda v join usuarios u on u.usu_001 = v.id_usuario_conta where v.ven_001 = :VEN"),
                ArrayDeVariant(idVenda)});
}

void BuscarNomeEntregadorVenda(int idVenda, QString& nome) {
  BuscarNomeEntregadorVenda(ConexaoPrincipal(), idVenda, nome);
}

void BuscarNomeEntregadorVenda(db::Connection& conexao, int idVenda, QString& nome) {
  QString achado;
  if (BuscarTexto(conexao, achado,
                  QStringLiteral("select u.usu_002 from venda v join usuarios u on u.usu_001 = v.id_entregador "
                                 "where v.ven_001 = :VEN"),
                  ArrayDeVariant(idVenda)))
    nome = achado;
}

QString BuscarNomesGarconsVenda(int idVenda) {
  return texto({QStringLiteral("select u.usu_002 from vendaitem i join usuarios u on u.usu_001 = i.gar_001 "
                               "where i.ven_001 = :VEN and i.gar_001 is not null order by i.ite_001 desc limit 1"),
                ArrayDeVariant(idVenda)});
}

QString BuscarMotivoVenda(db::Connection& conexao, int idVenda) {
  return texto(conexao, daVenda(QStringLiteral("ven_027"), idVenda));
}
QString BuscarMotivoVenda(int idVenda) { return BuscarMotivoVenda(ConexaoPrincipal(), idVenda); }

int BuscarNumeroPessoas(db::Connection& conexao, int idVenda) {
  return inteiro(conexao, daVenda(QStringLiteral("nro_pessoas"), idVenda));
}
int BuscarNumeroPessoas(int idVenda) { return BuscarNumeroPessoas(ConexaoPrincipal(), idVenda); }

double BuscarTotalVenda(db::Connection& conexao, int idVenda) {
  return decimal(conexao, daVenda(QStringLiteral("ven_009"), idVenda));
}
double BuscarTotalVenda(int idVenda) { return BuscarTotalVenda(ConexaoPrincipal(), idVenda); }

double BuscarAcrescimoVenda(db::Connection& conexao, int idVenda) {
  return decimal(conexao, daVenda(QStringLiteral("ven_008"), idVenda));
}
double BuscarAcrescimoVenda(int idVenda) { return BuscarAcrescimoVenda(ConexaoPrincipal(), idVenda); }

double ObterAcrescimoVenda(int idVenda) { return BuscarAcrescimoVenda(idVenda); }

double BuscarDescontoVenda(int idVenda) { return decimal(daVenda(QStringLiteral("ven_007"), idVenda)); }

double BuscarDescontoTotalVenda(db::Connection& conexao, int idVenda) {
  return decimal(conexao, daVenda(QStringLiteral("desconto_total"), idVenda));
}
double BuscarDescontoTotalVenda(int idVenda) { return BuscarDescontoTotalVenda(ConexaoPrincipal(), idVenda); }

double BuscarTotalDescontosVenda(int idVenda) {
  return decimal({QStringLiteral("select coalesce(sum(valor), 0.00) from vendadesconto where id_venda = :VEN"),
                  ArrayDeVariant(idVenda)});
}

double BuscarTrocoVenda(db::Connection& conexao, int idVenda) {
  return decimal(conexao, daVenda(QStringLiteral("troco_novo"), idVenda));
}
double BuscarTrocoVenda(int idVenda) { return BuscarTrocoVenda(ConexaoPrincipal(), idVenda); }

double BuscarTotalPagamentoAntecipado(int idVenda) {
  return decimal(daVenda(QStringLiteral("coalesce(total_pgto_antecipado, 0)"), idVenda));
}

double BuscarSaldoMesa(int idVenda) {
  // In numeric, so that 10.10 - 3.30 is 6.80 and not 6.7999999.
  return decimal({QStringLiteral("select coalesce(v.ven_009::numeric, 0) - coalesce((select sum(p.valor::numeric) "
                                 "from venda_pag_antecipado p where p.id_venda = v.ven_001 "
                                 "and p.id_empresa = v.emp_001 and p.id_situacao = 4), 0) "
                                 "from venda v where v.ven_001 = :VEN"),
                  ArrayDeVariant(idVenda)});
}

double BuscarDescontoIfood(int idVenda) { return BuscarDescontoIfood(ConexaoPrincipal(), idVenda); }

double BuscarDescontoIfood(db::Connection& conexao, int idVenda) {
  if (idVenda <= 0) return 0;
  return decimal(conexao, daVenda(QStringLiteral("total_desconto_ifood"), idVenda));
}

double BuscarTaxaAdicionalIfood(int idVenda) { return BuscarTaxaAdicionalIfood(ConexaoPrincipal(), idVenda); }

double BuscarTaxaAdicionalIfood(db::Connection& conexao, int idVenda) {
  if (idVenda <= 0) return 0;
  return decimal(conexao, daVenda(QStringLiteral("taxa_adicional_ifood"), idVenda));
}

double TotalItensVenda(int idVenda) { return TotalItensVenda(ConexaoPrincipal(), idVenda); }

double TotalItensVenda(db::Connection& conexao, int idVenda) {
  double total = 0;
  BuscarDecimal(conexao, total, QStringLiteral("select fn_total_itens_venda(:VEN, :EMP)"), ArrayDeVariant(idVenda, Projeto.iEmp));
  return total > 0 ? total : 0;
}

QString QuantidadeItensAtivosVenda(int idVenda) { return QuantidadeItensAtivosVenda(ConexaoPrincipal(), idVenda); }

QString QuantidadeItensAtivosVenda(db::Connection& conexao, int idVenda) {
  return QString::number(inteiro(
      conexao,
      {QStringLiteral("select count(*) from vendaitem where ven_001 = :VEN and emp_001 = :EMP and sit_001 <> 2"),
       ArrayDeVariant(idVenda, Projeto.iEmp)}));
}

QString DataAberturaVendaTexto(int idVenda) { return DataAberturaVendaTexto(ConexaoPrincipal(), idVenda); }

QString DataAberturaVendaTexto(db::Connection& conexao, int idVenda) {
  QDateTime data;
  const Consulta c = daVenda(QStringLiteral("data_abertura_novo"), idVenda);
  if (!BuscarDataHora(conexao, data, c.sql, c.parametros)) data = app::agora();
  return data.isValid() ? txt::FormatDateTime(QStringLiteral("dd/mm/yy hh:nn"), data) : QString();
}

QString DataFechamentoVendaTexto(int idVenda) { return DataFechamentoVendaTexto(ConexaoPrincipal(), idVenda); }

QString DataFechamentoVendaTexto(db::Connection& conexao, int idVenda) {
  QDateTime data;
  const Consulta c = daVenda(QStringLiteral("data_fechamento_novo"), idVenda);
  BuscarDataHora(conexao, data, c.sql, c.parametros);
  return data.isValid() ? txt::FormatDateTime(QStringLiteral("dd/mm/yy hh:nn"), data) : QString();
}

double BuscarDescontoItem(int idVenda, int item) {
  return decimal({QStringLiteral("select desconto from vendaitem where ven_001 = :VEN and ite_001 = :ITEM"),
                  ArrayDeVariant(idVenda, item)});
}

int BuscarTipoProdutoItem(int idVenda, int item) { return BuscarTipoProdutoItem(ConexaoPrincipal(), idVenda, item); }

int BuscarTipoProdutoItem(db::Connection& conexao, int idVenda, int item) {
  return inteiro(conexao,
                 {QStringLiteral("select tipo_produto from vendaitem where ven_001 = :VEN and ite_001 = :ITEM"),
                  ArrayDeVariant(idVenda, item)});
}

// ----------------------------------------------------------------- lookups of a product

int BuscarTipoProduto(db::Connection& conexao, int idProduto) {
  return inteiro(conexao, doProduto(QStringLiteral("tipo_produto"), idProduto));
}
int BuscarTipoProduto(int idProduto) { return BuscarTipoProduto(ConexaoPrincipal(), idProduto); }

int BuscarSetorProduto(db::Connection& conexao, int idProduto) {
  return inteiro(conexao, doProduto(QStringLiteral("id_setor"), idProduto));
}
int BuscarSetorProduto(int idProduto) { return BuscarSetorProduto(ConexaoPrincipal(), idProduto); }

int BuscarMat021Produto(int idProduto) { return inteiro(doProduto(QStringLiteral("mat_021"), idProduto)); }

QString BuscarNcmProduto(int idProduto) { return texto(doProduto(QStringLiteral("ncm"), idProduto)); }

double BuscarPesoProduto(int idProduto) { return decimal(doProduto(QStringLiteral("peso"), idProduto)); }

bool ProdutoTrabalhaGrade(int idProduto) { return booleano(doProduto(QStringLiteral("trabalha_grade"), idProduto)); }

QString BuscarCsosnProduto(const QString& produto) {
  auto q = NovaQuery();
  int id = 0;
  if (txt::TryStrToInt(produto, id) && id != -1) {
    DefinirSQL(*q, QStringLiteral("select cso_codigo from materiais where mat_001 = :id"));
    q->ParamByName(QStringLiteral("id")).setAsInteger(id);
  } else {
    DefinirSQL(*q, QStringLiteral("select cso_codigo from materiais where mat_004 = :codigo"));
    q->ParamByName(QStringLiteral("codigo")).setAsString(produto);
  }
  q->Open();
  return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

bool ProdutoDescricaoDuplicada(int idProduto, const QString& nome) {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("select 1 from materiais where mat_001 <> :id and mat_003 = :nome limit 1"));
  q->ParamByName(QStringLiteral("id")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("nome")).setAsString(nome);
  q->Open();
  return !q->IsEmpty();
}

bool ProdutoDescricaoExiste(const QString& nome) {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("select 1 from materiais where mat_003 = :nome limit 1"));
  q->ParamByName(QStringLiteral("nome")).setAsString(nome);
  q->Open();
  return !q->IsEmpty();
}

// ----------------------------------------------------------------- company, payment methods, users, tables

QString BuscarCnpjEmpresa() { return texto(daEmpresa1(QStringLiteral("emp_004"))); }

QString BuscarInscricaoEstadualEmpresa() { return texto(daEmpresa1(QStringLiteral("emp_005"))); }

QString BuscarInscricaoMunicipalEmpresa() { return texto(daEmpresa1(QStringLiteral("emp_006"))); }

int BuscarContaPadraoNFe() { return BuscarContaPadraoNFe(ConexaoPrincipal()); }

int BuscarContaPadraoNFe(db::Connection& conexao) {
  return txt::StrToIntDef(texto(conexao, daEmpresa1(QStringLiteral("id_conta_padrao_cpagar_nfe"))), 0);
}

bool EmpresaEhMercado() { return inteiro(daEmpresa1(QStringLiteral("ramo_atividade"))) == 1; }

QString BuscarNomeFormaPagamento(int idFormaPagamento) {
  return BuscarNomeFormaPagamento(ConexaoPrincipal(), idFormaPagamento);
}

QString BuscarNomeFormaPagamento(db::Connection& conexao, int idFormaPagamento) {
  return texto(conexao, daForma(QStringLiteral("for_002"), idFormaPagamento));
}

bool FormaPagamentoCodigo12(int idFormaPagamento) {
  return FormaPagamentoCodigo12(ConexaoPrincipal(), idFormaPagamento);
}

bool FormaPagamentoCodigo12(db::Connection& conexao, int idFormaPagamento) {
  return inteiro(conexao, daForma(QStringLiteral("sfi_codigo"), idFormaPagamento)) == 12;
}

int BuscarBandeiraFormaPagamento(int idFormaPagamento) {
  QVariant v;
  const Consulta c = daForma(QStringLiteral("bandeira_index"), idFormaPagamento);
  BuscarVariant(v, c.sql, c.parametros);
  return v.isNull() || !v.isValid() ? -1 : v.toInt() + 1;
}

int BuscarFormaPagamentoVoucherIfood() {
  int id = 0;
  if (BuscarInteiro(id, QStringLiteral("select for_001 from formapgto where for_002 = 'IFOOD_VOUCHER'"))) return id;
  return 10000000;
}

bool UsuarioEhGarcom() {
  return booleano({QStringLiteral("select b_funcao_garcom from usuarios where usu_001 = :USU"), ArrayDeVariant(Projeto.iUsuario)});
}

int BuscarIdMesaPorNumero(int numeroMesa) {
  return inteiro({QStringLiteral("select mes_001 from mesa where mes_003 = :MESA"), ArrayDeVariant(numeroMesa)});
}
