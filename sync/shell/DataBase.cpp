#include "sync/shell/DataBase.h"

#include <stdexcept>

#include "common/ChaveIntegracao.h"
#include "common/PagamentosIFood.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"

namespace {

// The codes in the order the companion writes them.
const char* const kCodigos[] = {"CASH",           "IFOOD_CREDIT",  "IFOOD_DEBIT",  "IFOOD_MEAL_VOUCHER", "IFOOD_FOOD_VOUCHER",
                                "IFOOD_GIFT_CARD", "IFOOD_WALLET", "IFOOD_OTHER"};

QString chave(const QString& tabela, const QString& coluna) { return tabela.toLower() + QLatin1Char('.') + coluna.toLower(); }

}  // namespace

TDataBase::TDataBase(db::Connection& conexao) : conexao_(conexao) {}

QStringList TDataBase::CodigosCompanheiro() {
  QStringList l;
  for (const char* c : kCodigos) l << QString::fromLatin1(c);
  return l;
}

void TDataBase::RodaExec(const QString& texto) {
  ExecutarSQL(conexao_, texto);
  ddl_ << texto;
}

void TDataBase::LerCatalogo() {
  tabelas_.clear();
  colunas_.clear();
  indices_.clear();
  auto q = NovaQuery(conexao_);
  AbrirSQL(*q, QStringLiteral("select lower(table_name) as tabela from information_schema.tables where table_schema = 'public'"));
  for (; !q->Eof(); q->Next()) tabelas_.insert(q->FieldByName(QStringLiteral("tabela")).AsString());
  AbrirSQL(*q, QStringLiteral("select lower(table_name) as tabela, lower(column_name) as coluna, "
                              "coalesce(character_maximum_length, -1) as tamanho_campo from information_schema.columns "
                              "where table_schema = 'public' and lower(table_name) in ('empresa_sincronizacao', 'formapgto', "
                              "'empresas', 'caixa', 'venda', 'venda_pag_antecipado', 'clientes', 'materiais', 'categoria', "
                              "'eventos_comandaweb', 'pgtos_ifood')"));
  for (; !q->Eof(); q->Next())
    colunas_.insert(chave(q->FieldByName(QStringLiteral("tabela")).AsString(), q->FieldByName(QStringLiteral("coluna")).AsString()),
                    q->FieldByName(QStringLiteral("tamanho_campo")).AsInteger());
  AbrirSQL(*q, QStringLiteral("select lower(indexname) as indice from pg_indexes where schemaname = 'public'"));
  for (; !q->Eof(); q->Next()) indices_.insert(q->FieldByName(QStringLiteral("indice")).AsString());
}

bool TDataBase::ExisteTabela(const QString& tabela) const { return tabelas_.contains(tabela.toLower()); }

bool TDataBase::ExisteColuna(const QString& tabela, const QString& coluna) const {
  return colunas_.contains(chave(tabela, coluna));
}

int TDataBase::TamanhoCampo(const QString& tabela, const QString& coluna) const {
  return qMax(0, colunas_.value(chave(tabela, coluna), 0));
}

void TDataBase::AdicionarColunas(const char* tabela, std::initializer_list<Coluna> colunas) {
  for (const Coluna& c : colunas) {
    if (ExisteColuna(QLatin1String(tabela), QLatin1String(c.nome))) continue;
    QString sql = QStringLiteral("ALTER TABLE public.%1 ADD IF NOT EXISTS %2 %3")
                      .arg(QLatin1String(tabela), QLatin1String(c.nome), QLatin1String(c.tipo));
    if (c.padrao) sql += QStringLiteral(" DEFAULT ") + QLatin1String(c.padrao);
    RodaExec(sql);
    colunas_.insert(chave(QLatin1String(tabela), QLatin1String(c.nome)), -1);
  }
}

void TDataBase::AlargarCampo(const char* tabela, const char* coluna, int tamanho) {
  // A column declared without a length (text) already holds anything: turning
  // it into varchar(n) would narrow it, and fail the start on a longer value.
  const int atual = colunas_.value(chave(QLatin1String(tabela), QLatin1String(coluna)), 0);
  if (atual < 0 || atual >= tamanho) return;
  RodaExec(QStringLiteral("ALTER TABLE public.%1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
               .arg(QLatin1String(tabela), QLatin1String(coluna))
               .arg(tamanho));
  colunas_.insert(chave(QLatin1String(tabela), QLatin1String(coluna)), tamanho);
}

void TDataBase::ExecutarQuerys() {
  ddl_.clear();
  LerCatalogo();
  CriarTabela();
  CriarCamposFormasPgto();
  InserirFormasPagamentoIFood();
  CriarCamposTabelaEmpresas();
  CriarCamposTabelaCaixa();
  CriarCamposTabelaVenda();
  CriarCampoTavelaVendaPagAntecipado();
  CriarCamposTabelaCliente();
  CriarCamposMateriais();
  CriarCamposCategorias();
  CriarTabelaEventosComandaWeb();
}

void TDataBase::CriarTabela() {
  if (!ExisteTabela(QStringLiteral("empresa_sincronizacao"))) {
    RodaExec(QStringLiteral("CREATE TABLE IF NOT EXISTS public.empresa_sincronizacao (Descricao varchar(50), "
                            "IdEmpresaPai integer, IdEmpresaFilho integer, pastaSaida varchar(100), "
                            "PastaEntrada varchar(100), DataHoraUltimaSinc \"timestamp\")"));
    tabelas_.insert(QStringLiteral("empresa_sincronizacao"));
  }
  if (ExisteColuna(QStringLiteral("empresa_sincronizacao"), QStringLiteral("id"))) return;
  try {
    RodaExec(QStringLiteral("ALTER TABLE public.empresa_sincronizacao ADD IF NOT EXISTS id Serial"));
    colunas_.insert(QStringLiteral("empresa_sincronizacao.id"), -1);
  } catch (const db::Error& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("TDataBase.CriarTabela_empresa_sincronizacao: ") + e.message());
  }
}

void TDataBase::CriarCamposFormasPgto() { AdicionarColunas("formapgto", {{"PAGAMENTO_IFOOD", "boolean", "false"}}); }

void TDataBase::InserirFormasPagamentoIFood() {
  if (!ExisteTabela(QStringLiteral("pgtos_ifood")))
    throw std::runtime_error(
        "TDataBase.InserirFormasPagamentoIFood: a tabela PGTOS_IFOOD não existe (atualize o banco pelo Kestrova)");
  // One transaction under one lock: two companions starting at once write
  // each code once, and a failure leaves the codes as they were.
  db::TransactionScope tx(conexao_);
  ExecutarSQL(conexao_, QStringLiteral("select pg_advisory_xact_lock(hashtext('pgtos_ifood'))"));
  QMap<QString, QPair<QString, int>> porCodigo;  // code -> (description, type)
  QSet<int> ids;
  auto q = NovaQuery(conexao_);
  AbrirSQL(*q, QStringLiteral("select id, code, descricao, tipo from PGTOS_IFOOD"));
  for (; !q->Eof(); q->Next()) {
    ids.insert(q->FieldByName(QStringLiteral("id")).AsInteger());
    porCodigo.insert(q->FieldByName(QStringLiteral("code")).AsString(),
                     {q->FieldByName(QStringLiteral("descricao")).AsString(),
                      q->FieldByName(QStringLiteral("tipo")).IsNull() ? INT_MIN : q->FieldByName(QStringLiteral("tipo")).AsInteger()});
  }
  bool serialAcertado = false;
  auto acertarSerial = [&] {
    // The serial past every id, so rows inserted by it never meet a given id.
    ExecutarSQL(conexao_, QStringLiteral("select setval(pg_get_serial_sequence('public.pgtos_ifood', 'id'), "
                                         "greatest((select max(id) from pgtos_ifood), 1))"));
    serialAcertado = true;
  };
  for (const char* codigo : kCodigos) {
    const CodigoPagamentoIFood* k = CodigoPagamentoIFoodPorCode(QLatin1String(codigo));
    const QString code = QLatin1String(codigo);
    const QString descricao = QString::fromUtf8(k->descricao);
    auto it = porCodigo.find(code);
    if (it != porCodigo.end()) {
      // Description and type go back to the seed; the linked payment method stays.
      if (it->first != descricao || it->second != k->tipo)
        ExecutarSQLParametros(conexao_,
                              QStringLiteral("UPDATE PGTOS_IFOOD SET DESCRICAO = :DESCRICAO, TIPO = :TIPO WHERE CODE = :CODE"),
                              {descricao, k->tipo, code});
      continue;
    }
    if (!ids.contains(k->id)) {
      ExecutarSQLParametros(conexao_,
                            QStringLiteral("insert into PGTOS_IFOOD(ID, CODE, DESCRICAO, TIPO) values(:ID, :CODE, :DESCRICAO, :TIPO)"),
                            {k->id, code, descricao, k->tipo});
      ids.insert(k->id);
      serialAcertado = false;
      continue;
    }
    // Its id holds another code: the row takes the serial's next id.
    if (!serialAcertado) acertarSerial();
    ExecutarSQLParametros(conexao_,
                          QStringLiteral("insert into PGTOS_IFOOD(CODE, DESCRICAO, TIPO) values(:CODE, :DESCRICAO, :TIPO)"),
                          {code, descricao, k->tipo});
  }
  if (!serialAcertado) acertarSerial();
  tx.commit();
}

void TDataBase::CriarCamposTabelaEmpresas() {
  AdicionarColunas("empresas", {{"IFOOD_ATIVO", "boolean", "false"},
                                {"IFOOD_LOGIN", "varchar(50)", nullptr},
                                {"IFOOD_SENHA", "varchar(50)", nullptr},
                                {"IFOOD_MERCHANTID", "varchar(50)", nullptr},
                                {"IFOOD_TOKEN", "varchar(3000)", nullptr},
                                {"IFOOD_VALIDADE", "timestamp", nullptr},
                                {"ifood_UserCode", "varchar(10)", nullptr},
                                {"ifood_authorizationCodeVerifier", "varchar(1000)", nullptr},
                                {"ifood_authorizationCode", "varchar(1000)", nullptr},
                                {"ifood_refreshToken", "varchar(1000)", nullptr},
                                {"IFOOD_VERSAO", "varchar(15)", "'pos-api'"},
                                {"TEMPO_ENVIAR_VENDA", "integer", "5"},
                                {"VERSAOSERVER", "varchar(15)", nullptr},
                                {"quantidadeNaDescricao", "boolean", "false"},
                                {"DATA_BKP_FTP", "varchar(20)", nullptr},
                                {"IntegrarProdutosJuntoComAsVendas", "boolean", "false"},
                                {"SICRONIZACAO_DADOS", "boolean", "false"},
                                {"COMANDAWEB_TOKEN", "varchar(100)", nullptr},
                                {"comandaweb_ativo", "boolean", "false"}});
}

void TDataBase::CriarCamposTabelaCaixa() {
  AdicionarColunas("caixa", {{"QTDE_IFOOD", "integer", "0"},
                             {"TOTAL_IFOOD", "numeric(11,2)", nullptr},
                             {"INTEGRADO", "boolean", "false"}});
}

void TDataBase::CriarCamposTabelaVenda() {
  AdicionarColunas("venda", {{"observacao_ifood", "varchar(250)", nullptr},
                             {"MENSAGEM_CANCELAMENTO_IFOOD", "boolean", "false"},
                             {"IFOOD_STATUS", "integer", "0"},
                             {"confirmou_ifood", "boolean", "false"},
                             {"ifood_cancelado_automatico", "boolean", "false"},
                             {"id_ifood_novo", "varchar(20)", nullptr},
                             {"PEDIDO_IFOOD", "varchar(60)", nullptr}});
  // Only a shorter column is changed: an equal one needs no lock on VENDA, and
  // a longer one keeps what it holds.
  AlargarCampo("venda", "pedido_ifood", 60);
  AdicionarColunas("venda", {{"DESCONTO_IFOOD", "char(1)", nullptr},
                             {"retirada_balcao", "boolean", nullptr},
                             {"TOTAL_DESCONTO_IFOOD", "numeric(11,2)", nullptr},
                             {"TAXA_ADICIONAL_IFOOD", "numeric(11,2)", nullptr},
                             {"TROCO_IFOOD", "numeric(11,2)", nullptr},
                             {"IMPRIMIR_AUTOMATICO", "boolean", "false"},
                             {"DELIVERYDATETIME", "varchar(30)", nullptr},
                             {"NOME_LOJA", "varchar(50)", nullptr},
                             {"MERCHANT_ID", "varchar(50)", nullptr},
                             {kColunaChaveIntegracao, kTipoChaveIntegracao, nullptr},
                             {kColunaAceiteIntegracao, kTipoAceiteIntegracao, nullptr},
                             {kColunaDataAceiteIntegracao, kTipoDataAceiteIntegracao, nullptr}});
  AlargarCampo("venda", "observacao_ifood", 250);
  if (!indices_.contains(QLatin1String(kIndiceChaveIntegracao))) {
    RodaExec(SqlIndiceChaveIntegracao());
    indices_.insert(QLatin1String(kIndiceChaveIntegracao));
  }
  if (!indices_.contains(QLatin1String(kIndiceAceiteIntegracao))) {
    RodaExec(SqlIndiceAceiteIntegracao());
    indices_.insert(QLatin1String(kIndiceAceiteIntegracao));
  }
}

void TDataBase::CriarCampoTavelaVendaPagAntecipado() {
  AdicionarColunas("venda_pag_antecipado", {{"FORMA_VINCULADA", "boolean", "true"}, {"CODE_IFOOD", "varchar(50)", nullptr}});
}

void TDataBase::CriarCamposTabelaCliente() {
  AlargarCampo("clientes", "cep_004", 150);
  AdicionarColunas("clientes",
                   {{"ID_IFOOD", "bigint", nullptr}, {"QTDE_COMPRA", "bigint", nullptr}, {"ID_COMANDAWEB", "bigint", nullptr}});
}

void TDataBase::CriarCamposMateriais() {
  AdicionarColunas("materiais", {{"INTEGRADO", "boolean", "false"},
                                 {"sincronizado", "integer", "0"},
                                 {"ID_INTEGRACAO", "varchar(50)", nullptr}});
}

void TDataBase::CriarCamposCategorias() {
  AdicionarColunas("categoria", {{"INTEGRADO", "boolean", "false"}, {"sincronizado", "integer", "0"}});
}

void TDataBase::CriarTabelaEventosComandaWeb() {
  if (ExisteTabela(QStringLiteral("eventos_comandaweb"))) return;
  RodaExec(QStringLiteral("CREATE TABLE IF NOT EXISTS public.eventos_comandaweb(ID SERIAL, DATA TIMESTAMP, EXECUTOU BOOLEAN, "
                          "EVENTO VARCHAR(10), OBS VARCHAR(2000), ID_PEDIDO VARCHAR(50))"));
  tabelas_.insert(QStringLiteral("eventos_comandaweb"));
}
