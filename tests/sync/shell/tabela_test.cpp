// The table mapper: the statement texts of each value rule, the golden texts
// of a category and a product, the bound statement writing the same row as
// the text, new ids under the lock, and a failing statement.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTimeZone>
#include <functional>

#include "TestDatabase.h"
#include "apoio_catalogo.h"
#include "apoio_sinkora.h"
#include "common/TDM.h"
#include "sync/shell/DataBase.h"
#include "sync/shell/ModelosCatalogo.h"
#include "sync/shell/Tabela.h"

namespace {

// A record of one member, of any kind.
class UmCampo : public CamposObjeto {
 public:
  // Has to be set before Campos() is called, since calling an empty std::function throws. It
  // receives the record itself, so one lambda can both fill a member and describe it.
  std::function<void(DescritorCampos&, UmCampo&)> descrever;
  bool b = false;
  int i = 0;
  qint64 l = 0;
  double n = 0;
  QString t;
  QDateTime d;
  dfe::Currency m;
  // Hands the description over to the test, which thus decides the names, the order and the kind
  // of the members.
  void DescreverCampos(DescritorCampos& dc) override { descrever(dc, *this); }
};

// Local time, the form in which the SQL texts write dates.
QDateTime local(int a, int me, int di, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(a, me, di), QTime(h, mi, s));
}

// One value rule: montar stores a value and describes it as the single member X, and the two texts
// are what TextoValorSql must give for it.
struct CasoValor {
  const char* nome;
  std::function<void(DescritorCampos&, UmCampo&)> montar;
  const char* insert;  // the value in the INSERT text
  const char* update;  // the value in the UPDATE text, before its separator is cut
};

// The UPDATE texts carry their separator because it varies: a boolean ends in a comma and a space,
// the other kinds in a comma alone. data() drops the time and campo() keeps it; with either, an
// invalid date and 30/12/1899 both become null. A UTC value is turned back to local time before it
// is written. Quotes are doubled inside the enclosing pair, so a text of two quotes becomes six in
// the INSERT.
const CasoValor kCasos[] = {
    {"verdadeiro", [](DescritorCampos& d, UmCampo& r) { r.b = true; d.campo("X", r.b); }, "True", "True, "},
    {"falso", [](DescritorCampos& d, UmCampo& r) { r.b = false; d.campo("X", r.b); }, "False", "False, "},
    {"inteiro", [](DescritorCampos& d, UmCampo& r) { r.i = -42; d.campo("X", r.i); }, "-42", "-42,"},
    {"inteiro64", [](DescritorCampos& d, UmCampo& r) { r.l = 9000000000LL; d.campo("X", r.l); }, "9000000000", "9000000000,"},
    {"data", [](DescritorCampos& d, UmCampo& r) { r.d = local(2026, 12, 17, 9, 30); d.data("X", r.d); }, "'17.12.2026'",
     "'17.12.2026',"},
    {"data sem valor", [](DescritorCampos& d, UmCampo& r) { r.d = QDateTime(); d.data("X", r.d); }, "null", "null,"},
    {"data no dia zero", [](DescritorCampos& d, UmCampo& r) { r.d = local(1899, 12, 30); d.data("X", r.d); }, "null",
     "null,"},
    {"data e hora", [](DescritorCampos& d, UmCampo& r) { r.d = local(2026, 12, 17, 14, 5); d.campo("X", r.d); },
     "'17.12.2026 14:05:00'", "'17.12.2026 14:05:00',"},
    {"data e hora da tarde em UTC",
     [](DescritorCampos& d, UmCampo& r) { r.d = local(2026, 12, 17, 23, 59, 58).toUTC(); d.campo("X", r.d); },
     "'17.12.2026 23:59:58'", "'17.12.2026 23:59:58',"},
    {"data e hora sem valor", [](DescritorCampos& d, UmCampo& r) { r.d = QDateTime(); d.campo("X", r.d); }, "null",
     "null,"},
    {"data e hora no dia zero", [](DescritorCampos& d, UmCampo& r) { r.d = local(1899, 12, 30); d.campo("X", r.d); },
     "null", "null,"},
    {"moeda com decimais", [](DescritorCampos& d, UmCampo& r) { r.m = dfe::Currency::DeDouble(12.5); d.campo("X", r.m); },
     "12.5", "12.5,"},
    {"moeda de quatro casas",
     [](DescritorCampos& d, UmCampo& r) { r.m = dfe::Currency::DeDouble(-0.0125); d.campo("X", r.m); }, "-0.0125",
     "-0.0125,"},
    {"moeda inteira", [](DescritorCampos& d, UmCampo& r) { r.m = dfe::Currency::DeDouble(1500); d.campo("X", r.m); },
     "1500", "1500,"},
    {"moeda zero", [](DescritorCampos& d, UmCampo& r) { r.m = dfe::Currency(); d.campo("X", r.m); }, "0", "0,"},
    {"número", [](DescritorCampos& d, UmCampo& r) { r.n = 3.25; d.campo("X", r.n); }, "3.25", "3.25,"},
    {"texto com aspas", [](DescritorCampos& d, UmCampo& r) { r.t = "D'Avila"; d.campo("X", r.t); }, "'D''Avila'",
     "'D''Avila',"},
    {"texto só de aspas", [](DescritorCampos& d, UmCampo& r) { r.t = "''"; d.campo("X", r.t); }, "''''''", "'''''',"},
    {"texto vazio", [](DescritorCampos& d, UmCampo& r) { r.t.clear(); d.campo("X", r.t); }, "''", "'',"},
    {"texto com ponto e vírgula",
     [](DescritorCampos& d, UmCampo& r) { r.t = "a'); DROP TABLE x; --"; d.campo("X", r.t); },
     "'a''); DROP TABLE x; --'", "'a''); DROP TABLE x; --',"},
};

// Where the system writes decimals with a comma, the texts keep the point.
TEST(TabelaValores, CadaRegraDeValorNoInsertENoUpdate) {
  // A default-constructed QLocale copies the current default, which is put back at the end so that
  // later tests do not inherit the Brazilian one.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  for (const CasoValor& c : kCasos) {
    SCOPED_TRACE(c.nome);
    UmCampo r;
    r.descrever = c.montar;
    const QList<CampoObjeto> campos = r.Campos();
    ASSERT_EQ(campos.size(), 1);
    // The INSERT text ends in a plain comma for each kind, booleans included, so the table leaves
    // it out and it is added here.
    EXPECT_EQ(TextoValorSql(campos[0], false), QString::fromUtf8(c.insert) + QLatin1Char(','));
    EXPECT_EQ(TextoValorSql(campos[0], true), QString::fromUtf8(c.update));
  }
  QLocale::setDefault(antes);
}

// Holds a quote, an accent, both boolean values and a date with a time. The members not set here,
// such as usu_001_2 and dat_001_2, show what the defaults become: 0 and null.
TCategoria categoriaExemplo() {
  TCategoria c;
  c.cat_001 = 7;
  c.emp_001 = 1;
  c.cat_002 = "BEBIDAS D'ÁGUA";
  c.sit_001 = 4;
  c.usu_001_1 = 2;
  c.dat_001_1 = local(2026, 12, 17, 14, 5);
  c.cat_003 = 1;
  c.b_exibir_icone = true;
  c.arquivo_img = "img/bebidas.png";
  c.codigo_departamento_balanca = 3;
  c.integrado = false;
  c.sincronizado = 1;
  return c;
}

TEST(TabelaTextos, CategoriaInsertEUpdate) {
  TCategoria c = categoriaExemplo();
  TTabela t;
  // The table keeps a pointer to the record, so the record must outlive its use here.
  t.Classe = &c;
  t.NomeTabela = TCategoria::NomeTabela();
  t.PrimaryKey = QStringLiteral("cat_001");
  QString insert, update;
  // Unlike the UPDATE, the INSERT lists the key among the columns. In both, the separator after
  // the last value is cut, also when a boolean would leave a comma and a space.
  t.PrepararInsert(insert);
  t.PrepararUpdate(update);
  EXPECT_EQ(insert,
            QStringLiteral("INSERT INTO categoria (cat_001,emp_001,cat_002,sit_001,usu_001_1,usu_001_2,usu_001_3,dat_001_1,"
                           "dat_001_2,dat_001_3,cat_003,b_exibir_icone,arquivo_img,codigo_departamento_balanca,integrado,"
                           "sincronizado) VALUES (7,1,'BEBIDAS D''ÁGUA',4,2,0,0,'17.12.2026 14:05:00',null,null,1,True,"
                           "'img/bebidas.png',3,False,1)"));
  // The key is never set; it is the condition at the end.
  EXPECT_EQ(update,
            QStringLiteral("UPDATE categoria SET emp_001=1,cat_002='BEBIDAS D''ÁGUA',sit_001=4,usu_001_1=2,usu_001_2=0,"
                           "usu_001_3=0,dat_001_1='17.12.2026 14:05:00',dat_001_2=null,dat_001_3=null,cat_003=1,"
                           "b_exibir_icone=True, arquivo_img='img/bebidas.png',codigo_departamento_balanca=3,"
                           "integrado=False, sincronizado=1 WHERE cat_001 = 7"));
  // What runs binds every value: no value of the row is in its text.
  const InstrucaoMapeada u = t.MontarUpdate();
  EXPECT_FALSE(u.sql.contains(QStringLiteral("BEBIDAS")));
  // The key's placeholder has its own chave_ prefix, which keeps it apart from the names of the
  // column placeholders.
  EXPECT_TRUE(u.sql.endsWith(QStringLiteral(" WHERE cat_001 = :chave_cat_001"))) << u.sql.toStdString();
  // Of the 16 columns the key leaves the SET list, which gives 15 values; the key's value for the
  // condition comes last and makes 16 again.
  EXPECT_EQ(u.valores.size(), 16);
  EXPECT_EQ(u.valores.last().toInt(), 7);
}

// A member named ID keys the row whatever key is named; the key named in
// another case keys it too.
TEST(TabelaTextos, CondicaoDaChave) {
  struct Caso {
    const char* chave;
    const char* esperado;
  };
  // The record has Codigo = 9, Id = 5 and Nome = x. Naming Codigo as the key, in either case,
  // removes it from SET, but the condition still uses Id. With no key named, Codigo is an ordinary
  // column and is set to 9, while Id goes on keying the row. The condition spells the column ID
  // although it is described as Id.
  const Caso casos[] = {
      {"Codigo", "UPDATE t SET Nome='x' WHERE ID = 5"},
      {"codigo", "UPDATE t SET Nome='x' WHERE ID = 5"},
      {"", "UPDATE t SET Codigo=9,Nome='x' WHERE ID = 5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    UmCampo r;
    r.i = 5;
    r.l = 9;
    r.t = "x";
    // The order matters: Id is described after Codigo, so it is the later of the two key members.
    r.descrever = [](DescritorCampos& d, UmCampo& u) {
      d.campo("Codigo", u.l);
      d.campo("Id", u.i);
      d.campo("Nome", u.t);
    };
    TTabela t;
    t.Classe = &r;
    t.NomeTabela = "t";
    t.PrimaryKey = c.chave;
    QString texto;
    t.PrepararUpdate(texto);
    // With the key named Codigo both key members leave the SET list; the
    // later one (Id) gives the condition.
    EXPECT_EQ(texto, QString::fromUtf8(c.esperado));
  }
}

// The id goes into both the key and the code, so 42 gives COD-42. With 0 the row is new and its
// code stays COD-0 whatever key it receives, which lets a test find it by code.
TMateriais produtoExemplo(int id) {
  TMateriais m;
  m.Mat_001 = id;
  m.Emp_001 = 1;
  m.Mat_002 = "PIZZA";
  m.Mat_003 = "D'Avila";
  m.Mat_004 = QStringLiteral("COD-%1").arg(id);
  m.Uni_001 = 1;
  m.Mat_008 = dfe::Currency::DeDouble(12.5);
  m.Mat_012 = dfe::Currency::DeDouble(3.1234);
  // Given a time on purpose: the product's texts write this member as a date alone, '17.12.2026',
  // whereas the category's dat_001_1 keeps its 14:05.
  m.Dat_001_1 = local(2026, 12, 17, 14, 5);
  m.Mat_013 = local(2027, 1, 31);
  m.Cat_001 = 1;
  m.Id_setor = 1;
  m.B_venda_tamanho = true;
  m.Tamanho_padrao = "G";
  m.Promo_ativa = false;
  m.Promo_preco = dfe::Currency::DeDouble(9.9);
  m.Ncm = "21069090";
  m.Tipo_produto = 0;
  m.Calcula_comissao = true;
  return m;
}

TEST(TabelaTextos, ProdutoDeCemColunas) {
  const QLocale antes;
  // The comma locale covers the generation of both texts, so 12.5 and 3.1234 prove that the point
  // is kept in whole statements too.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TMateriais m = produtoExemplo(42);
  TTabela t;
  t.Classe = &m;
  t.NomeTabela = TMateriais::NomeTabela();
  t.PrimaryKey = TMateriais::PrimaryKey();
  QString insert, update;
  t.PrepararInsert(insert);
  t.PrepararUpdate(update);
  // Put back before the checks, so a failing one cannot leave the locale changed.
  QLocale::setDefault(antes);
  EXPECT_TRUE(insert.startsWith(QStringLiteral("INSERT INTO Materiais (Mat_001,Emp_001,Mat_002,Mat_003,Mat_004,Uni_001,")));
  EXPECT_TRUE(insert.contains(QStringLiteral(",Promo_preco,sincronizado) VALUES (42,1,'PIZZA','D''Avila','COD-42',1,")));
  EXPECT_TRUE(insert.endsWith(QStringLiteral(",9.9,0)")));
  EXPECT_TRUE(update.startsWith(QStringLiteral("UPDATE Materiais SET Emp_001=1,Mat_002='PIZZA',Mat_003='D''Avila',")));
  // Samples from the middle of the long text: amounts with one and four decimals, a date with its
  // time cut, an unset date, and booleans with the extra space after the comma.
  for (const char* parte : {"Mat_008=12.5,", "Mat_012=3.1234,", "Dat_001_1='17.12.2026',", "Dat_001_2=null,",
                            "Mat_013='31.01.2027',", "B_venda_tamanho=True, Tamanho_padrao='G',", "Promo_ativa=False, "})
    EXPECT_TRUE(update.contains(QString::fromUtf8(parte))) << parte;
  // An assignment is written without spaces and the condition with them, so this search does not
  // hit the final Mat_001 = 42.
  EXPECT_FALSE(update.contains(QStringLiteral("Mat_001=")));
  EXPECT_TRUE(update.endsWith(QStringLiteral("Promo_preco=9.9,sincronizado=0 WHERE Mat_001 = 42")));
}

// ---------------------------------------------------------------- on the database

class TabelaBancoTest : public kvtest::SinkoraTest {
 protected:
  // outro_ is a second database with the same columns, so that two forms of one statement can each
  // write a row under the same key without meeting.
  static void SetUpTestSuite() {
    kvtest::SinkoraTest::SetUpTestSuite();
    outro_ = std::make_unique<kvtest::TestDatabase>();
    // The companion's own columns (categoria.integrado, sincronizado ...).
    TDataBase(*database().connect()).ExecutarQuerys();
    TDataBase(*outro_->connect()).ExecutarQuerys();
  }
  static void TearDownTestSuite() {
    outro_.reset();
    kvtest::SinkoraTest::TearDownTestSuite();
  }
  void SetUp() override {
    kvtest::SinkoraTest::SetUp();
    // Pointed at the suite's database before the TDM is built, so what the models save through dm_
    // can be read back through conn().
    kvtest::ApontarDataModule(database().settings());
    dm_ = std::make_unique<TDM>();
  }
  void TearDown() override {
    // The data module goes before the base fixture is taken down.
    dm_.reset();
    kvtest::SinkoraTest::TearDown();
  }
  static std::unique_ptr<kvtest::TestDatabase> outro_;
  std::unique_ptr<TDM> dm_;
};
std::unique_ptr<kvtest::TestDatabase> TabelaBancoTest::outro_;

// The text run on one database and the bound statement on another write the
// same row, for an insert and then an update of a category and of a product.
TEST_F(TabelaBancoTest, InstrucaoLigadaGravaAMesmaLinhaQueOTexto) {
  auto b = outro_->connect();
  // The texts write dates as dd.mm.yyyy, which PostgreSQL reads by the session's datestyle. Month
  // first, 17.12.2026 would be refused and 02.01.2026 would silently become the first of February.
  ExecutaSQLTexto(conn(), "SET datestyle TO 'ISO, DMY'");
  // One model to run through both steps. modelo gives a reference to the local record and alterar
  // changes that same record, so the UPDATE is built from the new values.
  struct Modelo {
    const char* nome;
    std::function<CamposObjeto&()> modelo;
    QString tabela, chave, selecao;
    std::function<void()> alterar;
  };
  TCategoria c = categoriaExemplo();
  c.cat_001 = 9001;
  TMateriais m = produtoExemplo(9001);
  const Modelo modelos[] = {
      {"categoria", [&]() -> CamposObjeto& { return c; }, "categoria", "cat_001",
       "SELECT * FROM categoria WHERE cat_001 = 9001",
       [&] {
         // Covers a new quote, a boolean turned off and a date going from null to a time with
         // seconds.
         c.cat_002 = "O'Neil";
         c.b_exibir_icone = false;
         c.dat_001_2 = local(2026, 1, 2, 3, 4, 5);
       }},
      {"produto", [&]() -> CamposObjeto& { return m; }, "Materiais", "Mat_001",
       "SELECT * FROM materiais WHERE mat_001 = 9001",
       [&] {
         // The smallest amount with four decimals; further down a date goes back to null and
         // another boolean is turned on.
         m.Mat_008 = dfe::Currency::DeDouble(0.0001);
         m.Dat_001_2 = local(2026, 2, 28);
         m.Mat_013 = QDateTime();
         m.Fracionado = true;
       }},
  };
  for (const Modelo& mo : modelos) {
    SCOPED_TRACE(mo.nome);
    TTabela t;
    t.Classe = &mo.modelo();
    t.NomeTabela = mo.tabela;
    t.PrimaryKey = mo.chave;
    // Step 0 inserts and step 1 updates the same row, so the second step depends on the first
    // having written key 9001 in both databases.
    for (int passo = 0; passo < 2; ++passo) {
      if (passo == 1) mo.alterar();
      const InstrucaoMapeada s = passo == 0 ? t.MontarInsert() : t.MontarUpdate();
      // The text goes to conn() and the bound form to b. A failure of either ends the test, as the
      // comparison would then mean nothing.
      ASSERT_NO_THROW(ExecutaSQLTexto(conn(), s.texto)) << s.texto.toStdString();
      ASSERT_NO_THROW(ExecutarSQLParametros(*b, s.sql, s.valores)) << s.sql.toStdString();
      const QStringList a = kvtest::LinhasComoTexto(conn(), mo.selecao);
      // Two empty results would compare equal, so the row's presence is checked first.
      ASSERT_EQ(a.size(), 1);
      EXPECT_EQ(a, kvtest::LinhasComoTexto(*b, mo.selecao));
    }
  }
  // Gives the session its default datestyle back.
  ExecutaSQLTexto(conn(), "RESET datestyle");
}

TEST_F(TabelaBancoTest, CategoriaNovaTomaOProximoIdDaTabela) {
  ExecutaSQLTexto(conn(), "DELETE FROM categoria");
  TCategoria c = categoriaExemplo();
  // A key of 0 asks for a new id, and in an empty table that is 1. The id is written back into the
  // record.
  c.cat_001 = 0;
  c.DM = dm_.get();
  EXPECT_TRUE(c.Gravar());
  EXPECT_EQ(c.cat_001, 1);
  // Moving the single row to 6 shows where the next id comes from: the highest key plus one gives
  // 7, while a count of the rows would give 2.
  ExecutaSQLTexto(conn(), "UPDATE categoria SET cat_001 = 6");
  TCategoria d = categoriaExemplo();
  // A negative key asks for a new id just as 0 does.
  d.cat_001 = -1;
  d.cat_002 = "OUTRA";
  d.DM = dm_.get();
  d.Gravar();
  EXPECT_EQ(d.cat_001, 7);
  EXPECT_EQ(kvtest::LinhasComoTexto(conn(), "SELECT cat_001, cat_002 FROM categoria ORDER BY 1"),
            (QStringList{R"({"cat_001":6,"cat_002":"BEBIDAS D'ÁGUA"})", R"({"cat_001":7,"cat_002":"OUTRA"})"}));
  d.DM = dm_.get();
  EXPECT_TRUE(d.Existe());
  // Existe goes by the key now in the record: 7 was found, and 99 belongs to no row.
  d.cat_001 = 99;
  EXPECT_FALSE(d.Existe());
}

// The id is taken under the table's lock: a save waits while another
// terminal holds it, and takes the id after the other's row.
TEST_F(TabelaBancoTest, IdNovoSobOBloqueioDaTabela) {
  ExecutaSQLTexto(conn(), "DELETE FROM categoria");
  auto outra = database().connect();
  // The other terminal's lock and its row 1 stay inside an open transaction, so the row cannot be
  // seen from dm_ until the commit.
  outra->StartTransaction();
  BloquearTabelaChave(*outra, "categoria", 1);
  ExecutaSQLTexto(*outra, "INSERT INTO categoria (cat_001, emp_001, cat_002) VALUES (1, 1, 'DA OUTRA')");
  TCategoria c = categoriaExemplo();
  c.cat_001 = 0;
  c.DM = dm_.get();
  // The save runs on dm_'s connection while the lock is held, and the commit lets it go on. An id
  // computed before that would be 1 and clash with the other terminal's row; computed after it,
  // the id is 2.
  const QString erro = kvtest::ConcorrerComBloqueio(conn(), dm_->Conexao(), [&] { c.Gravar(); }, [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(c.cat_001, 2);
}

// A statement that fails is logged twice and writes nothing; the save still
// answers true and does not raise.
TEST_F(TabelaBancoTest, InstrucaoQueFalhaFicaNoLog) {
  TMateriais m = produtoExemplo(0);
  m.Tamanho_padrao = "GRANDE";  // wider than the column
  m.DM = dm_.get();
  EXPECT_TRUE(m.Gravar());
  // Looked up by code, since the key the row would have had is not known here.
  EXPECT_TRUE(kvtest::LinhasComoTexto(conn(), "SELECT mat_001 FROM materiais WHERE mat_004 = 'COD-0'").isEmpty());
  const QStringList log = linhasLogGeral();
  int falhas = 0;
  // Both lines start with this prefix, but just one of them carries the statement, as the filter
  // below checks.
  for (const QString& l : log) falhas += l.startsWith(QStringLiteral("TTabela.ExecutarSQL: ")) ? 1 : 0;
  EXPECT_EQ(falhas, 2) << log.join('\n').toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("TTabela.ExecutarSQL: INSERT INTO Materiais")).size(), 1);
  int executadas = 0;
  // startsWith matters here: the TTabela.ExecutarSQL line also contains this text further in and
  // would be counted by a plain search. One match means the statement was not tried again.
  for (const QString& l : log) executadas += l.startsWith(QStringLiteral("SQL: INSERT INTO Materiais")) ? 1 : 0;
  EXPECT_EQ(executadas, 1);
}

// The next value of a named sequence; the name is bound, so a name that is
// not a sequence fails without running anything else.
TEST_F(TabelaBancoTest, GetNewIDDeUmaSequencia) {
  // Dropped and created anew, so the values start at 1 even if the sequence was left in the
  // database.
  ExecutaSQLTexto(conn(), "DROP SEQUENCE IF EXISTS seq_mapeador_teste; CREATE SEQUENCE seq_mapeador_teste");
  TTabela t;
  // GetNewID needs just the data module; no record or table name is set.
  t.DM = dm_.get();
  EXPECT_EQ(t.GetNewID("seq_mapeador_teste"), 1);
  EXPECT_EQ(t.GetNewID("seq_mapeador_teste"), 2);
  EXPECT_ANY_THROW(t.GetNewID("seq_mapeador_teste'); DROP TABLE impressora; --"));
  // The count would raise if the table named inside the sequence's name had been dropped.
  EXPECT_NO_THROW(ExecutaSQLTexto(conn(), "SELECT count(*) FROM impressora"));
}

// Loading by id, by a condition, all, and deleting.
TEST_F(TabelaBancoTest, ProdutoCarregadoEApagado) {
  TMateriais novo = produtoExemplo(0);
  novo.DM = dm_.get();
  novo.Gravar();
  // The new key was written back by Gravar; the loads below depend on it.
  ASSERT_GT(novo.Mat_001, 0);
  TMateriais lido(dm_.get(), novo.Mat_001);
  EXPECT_EQ(lido.Mat_003, QStringLiteral("D'Avila"));
  EXPECT_EQ(lido.Mat_008, dfe::Currency::DeDouble(12.5));
  EXPECT_EQ(lido.Mat_013.date(), QDate(2027, 1, 31));
  // Loading an id that has no row does not raise; the record answers with key -1.
  EXPECT_EQ(TMateriais(dm_.get(), 0).Mat_001, -1);
  EXPECT_EQ(TMateriais::CreateFirst(dm_.get(), "Mat_004 = :c", {novo.Mat_004})->Mat_001, novo.Mat_001);
  // An empty condition loads nothing, even though the table holds at least the product just saved;
  // it does not mean the first row of all.
  EXPECT_EQ(TMateriais::CreateFirst(dm_.get(), "")->Mat_001, -1);
  bool achou = false;
  // Other products may be in the table, so the test looks for its own and does not count them.
  for (const auto& p : TMateriais::Carregar(dm_.get())) achou |= p->Mat_001 == novo.Mat_001;
  EXPECT_TRUE(achou);
  lido.Delete();
  // After the delete, the same load that worked above gives the -1 of a missing row.
  EXPECT_EQ(TMateriais(dm_.get(), novo.Mat_001).Mat_001, -1);
}

}  // namespace
