/*
 * Writes customers from a CSV export into the clientes table, one transaction per row. The form
 * passes the lines to ImportarClientesCsv, which runs them through ImportarLinhas with
 * ImportarLinhaCliente as the callback. That function reads fields by fixed position, lays them
 * over the defaults of a new customer, finds the district and the city, and inserts the row under
 * the next code. A district not yet registered is created on the way, within the same transaction
 * as the customer.
 */
#include "catalog/ImportadorClientes.h"

#include <QHash>
#include <QVector>

#include "catalog/Clientes.h"
#include "catalog/TfrmAguarde.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

const int kLinhasCabecalho = 3;

// The company's district whose name, without accents and in upper case, is the
// row's; a new one when there is none. Both sides go through the server's
// remove_acentos, so a name is found however its accents were written.
int CodigoBairro(db::Connection& c, const QString& bairro, int empresa) {
  int codigo = 0;
  // Where several districts match, the lowest bai_001 wins, so rows with the same name get the
  // same district.
  if (BuscarInteiro(c, codigo,
                    QStringLiteral("select bai_001 from bairro where emp_001 = :emp"
                                   " and remove_acentos(upper(bai_002)) = remove_acentos(upper(:bairro))"
                                   " order by bai_001 limit 1"),
                    {empresa, bairro}))
    return codigo;
  // As the district register makes one: active, with its author and date.
  return InserirComProximoCodigo(c, QStringLiteral("bairro"), QStringLiteral("bai_001"), empresa,
                                 QStringLiteral("emp_001"), QString(), [&](int novo) {
                                   // The number is chosen by InserirComProximoCodigo and arrives
                                   // as novo; this callback only writes the row with it. It uses
                                   // the caller's connection and so takes part in the caller's
                                   // transaction.
                                   ExecutarSQLParametros(
                                       c,
                                       QStringLiteral("insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001,"
                                                      " usu_001_1, dat_001_1)"
                                                      " values (:cod, :emp, :nome, 0, 4, :usu, :dat)"),
                                       {novo, empresa, bairro, Projeto.iUsuario, app::agora()});
                                 });
}

}  // namespace

QString UfDoEstado(const QString& estado) {
  // Static, so the table is built on the first call and shared by the later ones. Keys are matched
  // exactly, in upper case, which is why the caller converts the text first.
  static const QHash<QString, QString> estados = {
      {QStringLiteral("ACRE"), QStringLiteral("AC")},
      {QStringLiteral("AMAPÁ"), QStringLiteral("AP")},
      {QStringLiteral("AMAZONAS"), QStringLiteral("AM")},
      {QStringLiteral("BAHIA"), QStringLiteral("BA")},
      {QStringLiteral("CEARÁ"), QStringLiteral("CE")},
      {QStringLiteral("DISTRITO FEDERAL"), QStringLiteral("DF")},
      {QStringLiteral("ESPIRITO SANTO"), QStringLiteral("ES")},
      {QStringLiteral("GOIAS"), QStringLiteral("GO")},
      {QStringLiteral("MARANHAO"), QStringLiteral("MA")},
      {QStringLiteral("MATO GROSSO"), QStringLiteral("MT")},
      {QStringLiteral("MATO GROSSO DO SUL"), QStringLiteral("MS")},
      {QStringLiteral("MINAS GERAIS"), QStringLiteral("MG")},
      {QStringLiteral("PARÁ"), QStringLiteral("PA")},
      {QStringLiteral("PARAIBA"), QStringLiteral("PB")},
      {QStringLiteral("PARANÁ"), QStringLiteral("PR")},
      {QStringLiteral("PERNAMBUCO"), QStringLiteral("PE")},
      {QStringLiteral("PIAUÍ"), QStringLiteral("PI")},
      {QStringLiteral("RIO DE JANEIRO"), QStringLiteral("RJ")},
      {QStringLiteral("RIO GRANDE DO NORTE"), QStringLiteral("RN")},
      {QStringLiteral("RIO GRANDE DO SUL"), QStringLiteral("RS")},
      {QStringLiteral("RONDÔNIA"), QStringLiteral("RO")},
      {QStringLiteral("RORAIMA"), QStringLiteral("RR")},
      {QStringLiteral("SANTA CATARINA"), QStringLiteral("SC")},
      {QStringLiteral("SÃO PAULO"), QStringLiteral("SP")},
      {QStringLiteral("SERGIPE"), QStringLiteral("SE")},
      {QStringLiteral("TOCANTINS"), QStringLiteral("TO")},
  };
  // A name missing from the table falls back to its first two characters: "SP" stays "SP", and an
  // empty text stays empty.
  return estados.value(estado, estado.left(2));
}

// Compares exact upper-case words, so the caller converts the field first. Anything else, an empty
// field included, gives "N".
QString SexoDoGenero(const QString& genero) {
  if (genero == QLatin1String("FEMININO")) return QStringLiteral("F");
  if (genero == QLatin1String("MASCULINO")) return QStringLiteral("M");
  return QStringLiteral("N");
}

void ImportarLinhaCliente(db::Connection& c, const QString& linha, int empresa) {
  // Positions count from 0, so campo[20] is the 21st field. A row that ends earlier reads as empty
  // there and does not fail.
  const CamposCsv campo(linha);
  const QString nome = MaiusculasAZ(campo[0]);
  // Accents go first because MaiusculasAZ changes only a-z: "João" becomes "Joao" and then "JOAO".
  const QString bairro = MaiusculasAZ(RemoverAcentos(campo[10]));
  const QString cidade = MaiusculasAZ(campo[19]);
  const QString uf = UfDoEstado(MaiusculasAZ(campo[20]));
  // Checked before the transaction opens, so a refused row has not touched the database.
  if (nome.isEmpty()) throw LinhaRecusada(QStringLiteral("cliente sem nome"));

  // Column and value of everything the row writes; the register's defaults first.
  QVector<QPair<QString, QVariant>> valores = PadroesNovoCliente();
  // Overwrites the column if the list already has it and appends it otherwise. A default and a
  // file value therefore never both stay for one column, which matters because an insert may not
  // name a column twice.
  auto valor = [&valores](const QString& coluna, const QVariant& v) {
    for (auto& [existente, atual] : valores)
      if (existente == coluna) {
        atual = v;
        return;
      }
    valores.push_back({coluna, v});
  };
  valor(QStringLiteral("emp_001"), empresa);
  // The name is not cut, unlike the address fields below. If it is longer than its column the
  // server refuses the row, and MotivoFalha words that error for the user.
  valor(QStringLiteral("cli_002"), nome);
  valor(QStringLiteral("cli_003"), nome);
  valor(QStringLiteral("sexo"), SexoDoGenero(MaiusculasAZ(campo[7])));
  valor(QStringLiteral("cli_012"), TextoOuNulo(RemoverCaracteresEspeciais(campo[1])));
  valor(QStringLiteral("celular1"), TextoOuNulo(RemoverCaracteresEspeciais(campo[2])));
  valor(QStringLiteral("email"), TextoOuNulo(campo[3]));
  // Cleaned first and cut to 20 afterwards, so the characters removed do not use up the limit.
  valor(QStringLiteral("cli_004"), TextoOuNulo(RemoverCaracteresEspeciais(campo[5]).left(20)));
  valor(QStringLiteral("cli_005"), TextoOuNulo(RemoverCaracteresEspeciais(campo[6])));
  valor(QStringLiteral("cep_002"), TextoOuNulo(MaiusculasAZ(campo[9])));
  valor(QStringLiteral("cep_004"), TextoOuNulo(MaiusculasAZ(campo[11]).left(90)));
  valor(QStringLiteral("cli_008"), TextoOuNulo(MaiusculasAZ(campo[12])));
  // Only this copy is cut to 50; CodigoBairro further down receives the full name.
  valor(QStringLiteral("cep_003"), TextoOuNulo(bairro.left(50)));
  valor(QStringLiteral("cli_009"), TextoOuNulo(MaiusculasAZ(campo[17]).left(90)));
  valor(QStringLiteral("cli_007"), TextoOuNulo(MaiusculasAZ(campo[18]).left(90)));
  valor(QStringLiteral("cidade_desc"), TextoOuNulo(cidade));
  valor(QStringLiteral("uf"), TextoOuNulo(uf));

  // Opened before the district is looked up, because that step may insert one, which has to vanish
  // if the customer fails.
  db::TransactionScope tx(c);
  // A row without a district gets none (rather than a district without a name).
  valor(QStringLiteral("bai_001"), bairro.isEmpty() ? QVariant() : QVariant(CodigoBairro(c, bairro, empresa)));
  // The state goes along with the name because Brazilian cities in different states can share one.
  valor(QStringLiteral("cid_001"), idOuNulo(CidadePeloNome(c, cidade, uf)));
  // cli_001 has to stay first: values are bound in order and the code is put in front of lista at
  // the insert. dat_001_1 takes the server's localtimestamp, so it has no placeholder and adds no
  // value to the list.
  QStringList colunas{QStringLiteral("cli_001"), QStringLiteral("dat_001_1")};
  QStringList parametros{QStringLiteral(":cli_001"), QStringLiteral("localtimestamp")};
  QVariantList lista;
  // Fills the three lists in step, so the nth value belongs to the nth placeholder after the code.
  // Column uf, for example, adds "uf", ":uf" and its value.
  for (const auto& [coluna, v] : valores) {
    colunas << coluna;
    parametros << QLatin1Char(':') + coluna;
    lista << v;
  }
  // Only column names go into the statement text; what the row holds travels as bound values. The
  // text does not depend on the code, so it is built once, ahead of the callback.
  const QString sql = QStringLiteral("insert into clientes (%1) values (%2)")
                          .arg(colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")));
  InserirComProximoCodigo(c, QStringLiteral("clientes"), QStringLiteral("cli_001"), empresa, QStringLiteral("emp_001"),
                          QString(), [&](int codigo) { ExecutarSQLParametros(c, sql, QVariantList{codigo} + lista); });
  // Reached only when the district step and the customer insert have both gone through; an
  // exception earlier skips it.
  tx.commit();
}

ResultadoImportacao ImportarClientesCsv(db::Connection& c, const QStringList& linhas, int empresa,
                                        const std::function<void()>& aCadaLinha) {
  // The empty argument leaves aoRecusar unset, so a refused row is just counted and logged.
  // Capturing by reference works because ImportarLinhas calls the lambdas before it returns.
  return ImportarLinhas(
      linhas, kLinhasCabecalho, QStringLiteral("Importação de clientes"),
      [&](const QString& linha) { ImportarLinhaCliente(c, linha, empresa); }, {}, aCadaLinha);
}

TfrmImportadorClientes::TfrmImportadorClientes(QWidget* owner)
    : TfrmImportadorCsv(owner, QStringLiteral("Importador de Clientes")) {
  setObjectName(QStringLiteral("frmImportadorClientes"));
}

ResultadoImportacao TfrmImportadorClientes::Importar(const QStringList& linhas) {
  // A local object, so the wait window is destroyed on return and also when a lost connection is
  // raised. The lambda below refers to it and is not used after that.
  TfrmAguarde aguarde(this);
  aguarde.Exibir();
  return ImportarClientesCsv(frmmenu().Conexao(), linhas, Projeto.iEmp, [&aguarde] { aguarde.Atualizar(); });
}
