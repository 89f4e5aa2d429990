/*
 * Finds or creates the customer row of an imported order and works out the city id stored with the
 * address. ResolverCidade goes through TPedidoBuscarCodCidade, from postal code to IBGE code to a
 * CIDADES row, and remembers that it ran. BuscarCliente calls it again before opening its
 * savepoint, so an earlier call leaves only database work for the transaction. gravar then
 * searches by name and updates that row or inserts a new one, with one parameter filler for both.
 * A reused TPedidoCliente needs Inicializar between orders, or the city and its flag carry over.
 */
#include "common/PedidoCliente.h"

#include <QStringList>

#include "common/ConsultaCep.h"
#include "common/LargurasColunas.h"
#include "common/FuncoesIFood.h"
#include "common/TSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"

namespace {

// An empty text answers false, so it never passes for a number.
bool soDigitos(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!c.isDigit()) return false;
  return true;
}

}  // namespace

// ------------------------------------------------------------------ city

QString TPedidoBuscarCodCidade::IbgePontuado(const QString& ibge) {
  const QString t = ibge.trimmed();
  // The size is tested after the trim: " 2304400 " passes, while the already dotted "23.044.00"
  // has nine characters and gives an empty text.
  if (t.size() != 7 || !soDigitos(t)) return QString();
  return t.left(2) + QLatin1Char('.') + t.mid(2, 3) + QLatin1Char('.') + t.mid(5, 2);
}

// Asks the web service first and the database second. The answer is 0 for each way of not finding:
// no address, an IBGE code that is not seven digits, or no matching row.
int TPedidoBuscarCodCidade::cidadeDoCep(db::Connection& conexao, const QString& cep) {
  TVUVeCEP consulta;
  consulta.WebService = TVUVeCEP::Servico::ViaCep;
  if (consulta.BuscarPorCEP(cep) == 0) {
    if (!consulta.UltimoErro.isEmpty())
      TFuncoesIFood::GravarLogErro(QStringLiteral("TPedidoBuscarCodCidade.Executar(): ") + consulta.UltimoErro, Dir);
    return 0;
  }
  // last() needs a non-empty list, so the zero answer has to return before this line. With several
  // addresses the last one decides.
  const QString plano = consulta.Enderecos.last().IBGE.trimmed();
  const QString pontuado = IbgePontuado(plano);
  if (pontuado.isEmpty()) return 0;
  int cidade = 0;
  // The order makes the choice repeatable when more than one row matches: the lowest CID_001 comes
  // first.
  BuscarInteiro(conexao, cidade,
                QStringLiteral("SELECT CID_001 FROM CIDADES WHERE CID_003 = :IBGE OR CID_003 = :IBGE2 ORDER BY CID_001"),
                ArrayDeVariant(pontuado, plano));
  return cidade > 0 ? cidade : 0;
}

void TPedidoBuscarCodCidade::Executar(db::Connection& conexao) {
  // Zeroed before anything can fail, so an empty postal code or an error ends with 0 and not with
  // the city of an earlier run.
  Id_Cidade = 0;
  // Without a customer's postal code the restaurant's is not tried either: it only stands in for a
  // lookup that found nothing.
  if (Cep.trimmed().isEmpty()) return;
  try {
    Id_Cidade = cidadeDoCep(conexao, Cep);
    if (Id_Cidade == 0 && Ifood && !Cep_Restaurante.trimmed().isEmpty()) Id_Cidade = cidadeDoCep(conexao, Cep_Restaurante);
  } catch (const db::ConnectionLost&) {
    // Handlers are tried in order, so this one stands before the general one: a lost connection
    // must reach the caller, not be logged as a city not found.
    throw;
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLogErro(QStringLiteral("TPedidoBuscarCodCidade.Executar(): ") + QString::fromUtf8(e.what()), Dir);
  }
}

// ------------------------------------------------------------------ customer

QString SiglaUf(const QString& estado) {
  // The two lists are parallel and joined by position ("CE" and "CEARA" are both at index 5), so
  // an entry added or moved in one must be added or moved in the other.
  static const QStringList siglas{
      QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
      QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
      QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
      QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
      QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
      QStringLiteral("SE"), QStringLiteral("TO")};
  // The names in the same order, upper case without accents.
  static const QStringList nomes{
      QStringLiteral("ACRE"),          QStringLiteral("ALAGOAS"),          QStringLiteral("AMAPA"),
      QStringLiteral("AMAZONAS"),      QStringLiteral("BAHIA"),            QStringLiteral("CEARA"),
      QStringLiteral("DISTRITO FEDERAL"), QStringLiteral("ESPIRITO SANTO"), QStringLiteral("GOIAS"),
      QStringLiteral("MARANHAO"),      QStringLiteral("MATO GROSSO"),      QStringLiteral("MATO GROSSO DO SUL"),
      QStringLiteral("MINAS GERAIS"),  QStringLiteral("PARA"),             QStringLiteral("PARAIBA"),
      QStringLiteral("PARANA"),        QStringLiteral("PERNAMBUCO"),       QStringLiteral("PIAUI"),
      QStringLiteral("RIO DE JANEIRO"), QStringLiteral("RIO GRANDE DO NORTE"), QStringLiteral("RIO GRANDE DO SUL"),
      QStringLiteral("RONDONIA"),      QStringLiteral("RORAIMA"),          QStringLiteral("SANTA CATARINA"),
      QStringLiteral("SAO PAULO"),     QStringLiteral("SERGIPE"),          QStringLiteral("TOCANTINS")};
  const QString t = estado.trimmed().toUpper();
  if (siglas.contains(t)) return t;
  QString semAcento;
  // Form D splits an accented letter into its base letter and a combining mark; dropping the marks
  // turns "CEARÁ" into "CEARA".
  for (QChar ch : t.normalized(QString::NormalizationForm_D))
    if (ch.category() != QChar::Mark_NonSpacing) semAcento += ch;
  // simplified() also folds repeated inner spaces. The whole name must match, so "MATO GROSSO" is
  // not taken for "MATO GROSSO DO SUL".
  const qsizetype i = nomes.indexOf(semAcento.simplified());
  return i >= 0 ? siglas[i] : QString();
}

void TPedidoCliente::Inicializar() {
  // Every property: a reused writer must not carry one customer's address or
  // phone into the next order.
  for (QString* t : {&nome_fantasia, &razao, &telefone, &cpf, &logradouro, &numero, &complemento, &bairro, &cep,
                     &cidade_desc, &uf, &referencia, &Cep_Restaurante})
    t->clear();
  id = 0;
  id_empresa = 0;
  id_bairro = 0;
  id_cidade = 0;
  id_ifood = 0;
  // Left set, this would make the next order skip its lookup and keep city 0.
  cidadeResolvida_ = false;
}

// complemento, referencia and uf do not count: an order that brings only these is handled as one
// without address.
bool TPedidoCliente::TemEndereco() const {
  for (const QString* t : {&logradouro, &numero, &bairro, &cep, &cidade_desc})
    if (!t->trimmed().isEmpty()) return true;
  return false;
}

void TPedidoCliente::ResolverCidade(db::Connection& conexao) {
  if (cidadeResolvida_ || id_cidade > 0) return;
  // Raised before the lookup, so one that failed or found nothing is not repeated when
  // BuscarCliente calls again inside the transaction.
  cidadeResolvida_ = true;
  TPedidoBuscarCodCidade cidade;
  cidade.Dir = Dir;
  cidade.Cidade = cidade_desc;
  cidade.Cep = cep;
  cidade.Cep_Restaurante = Cep_Restaurante;
  cidade.Ifood = id_ifood > 0;
  cidade.Executar(conexao);
  // A negative placeholder in id_cidade ends as 0 when no city is found, and gravar stores that 0.
  id_cidade = cidade.Id_Cidade;
}

long long TPedidoCliente::BuscarCliente(db::Connection& conexao) {
  ResolverCidade(conexao);
  if (telefone.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) telefone.clear();
  try {
    // release() is reached only when gravar succeeded; leaving the block by an exception undoes
    // its work and keeps the order's transaction usable.
    db::SavepointScope passo(conexao);
    gravar(conexao);
    passo.release();
  } catch (const db::ConnectionLost&) {
    throw;
  } catch (const db::Error& e) {
    TFuncoesIFood::GravarLogErro(QStringLiteral("TPedidoCliente.BuscarCliente: ") + QString::fromUtf8(e.what()), Dir);
    // gravar may have set id before failing, for example when the customer was found but the
    // update was refused.
    id = 0;
  }
  return id;
}

void TPedidoCliente::gravar(db::Connection& conexao) {
  const TSQL sql;
  // The channel's texts cut to their columns: a long name or address never
  // costs the order its customer.
  const auto cortar = [&](const char* coluna, const QString& t) {
    return LargurasColunas::Cortar(conexao, QStringLiteral("clientes"), QString::fromLatin1(coluna), t);
  };
  // The search uses the name as it is stored, in upper case and cut. Searching by the full text
  // would miss a customer whose long name was cut, and insert him again with each order.
  const QString nomeCliente = cortar("cli_002", nome_fantasia.toUpper());
  id = 0;
  {
    auto q = AbrirConsulta(conexao, sql.BuscarCliente(true), ArrayDeVariant(id_empresa, nomeCliente));
    if (!q->IsEmpty()) id = q->FieldByName(QStringLiteral("ID")).AsInteger();
  }
  const bool comEndereco = TemEndereco();
  const QString siglaUf = SiglaUf(uf);
  // An empty state is not worth a log entry; only a text SiglaUf could not read is.
  if (comEndereco && siglaUf.isEmpty() && !uf.trimmed().isEmpty())
    TFuncoesIFood::GravarLog(QStringLiteral("TPedidoCliente.BuscarCliente: estado \"") + uf +
                                 QStringLiteral("\" não reconhecido; endereço gravado sem UF: ") + logradouro +
                                 QStringLiteral(", ") + numero + QStringLiteral(" - ") + bairro + QStringLiteral(" - ") +
                                 cidade_desc + QStringLiteral(" - CEP ") + cep,
                             Dir);
  auto preencher = [&](db::Query& q, long long codigo) {
    // The update and the insert need not have the same parameters, so a name the statement lacks
    // is skipped. A name mistyped in the list below therefore raises nothing.
    auto p = [&](const char* nome, const QVariant& v) {
      if (q.FindParam(QString::fromLatin1(nome))) q.ParamByName(QString::fromLatin1(nome)).setValue(v);
    };
    p("id", codigo);
    p("id_empresa", id_empresa);
    p("nome_fantasia", nomeCliente);
    p("razao", cortar("cli_003", razao.toUpper()));
    p("telefone", cortar("cli_012", telefone));
    p("CPF", cortar("cli_004", cpf));
    p("COMPLEMENTO", cortar("cli_009", complemento.toUpper()));
    p("LOGRADOURO", cortar("cep_004", logradouro.toUpper()));
    p("ID_BAIRRO", id_bairro);
    p("BAIRRO", cortar("cep_003", bairro.toUpper()));
    p("ID_CIDADE", id_cidade);
    p("CEP", cortar("cep_002", cep));
    p("CIDADE_DESC", cortar("cidade_desc", cidade_desc.toUpper()));
    p("UF", siglaUf);
    p("NUMERO", cortar("cli_008", numero.toUpper()));
    p("ID_IFOOD", static_cast<int>(id_ifood));
    p("REFERENCIA", cortar("cli_007", referencia.toUpper()));
    q.ExecSQL();
  };
  if (id > 0) {
    db::Query q(&conexao);
    q.SQL.setText(sql.UpdateClienteCliente(comEndereco));
    preencher(q, id);
    return;
  }
  // The new code exists only inside the callback, so preencher takes it as an argument: id is
  // still 0 at that moment.
  id = InserirComProximoCodigo(conexao, QStringLiteral("clientes"), QStringLiteral("cli_001"), id_empresa,
                               QStringLiteral("emp_001"), QString(), [&](int codigo) {
                                 db::Query q(&conexao);
                                 q.SQL.setText(sql.InserirCliente());
                                 preencher(q, codigo);
                               });
}
