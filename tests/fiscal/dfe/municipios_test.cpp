// The IBGE city table: the shipped data, both searches, and its file form.
#include "fiscal/dfe/Municipios.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>

#include "ImpressaoTeste.h"
#include "TestDatabase.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/Validacoes.h"

using namespace dfe;

namespace {

// The literals are UTF-8 bytes. Read as Latin-1, "São" would arrive as four characters instead of
// three and the accented comparisons below would miss.
QString u(const char* s) { return QString::fromUtf8(s); }

// São Pedro do Turvo comes before São Pedro: an exact name must win over an earlier prefix.
const char kCincoLinhas[] =
    "3550506;SP;São Pedro do Turvo\n"
    "3550407;SP;São Pedro\n"
    "3550308;SP;São Paulo\r\n"
    "3304557;RJ;Rio de Janeiro\n"
    "2513703;PB;Santa Rita\n";

// Holds the in-memory table and the file table to the same search rules. The table passed in must
// hold exactly the rows of kCincoLinhas, because the misses below count on Campinas and 3550100
// being absent.
void verificarBuscas(const TabelaMunicipios& tabela) {
  // Case, accents and surplus blanks do not matter, and the start of a name is enough, but only
  // inside the given state: "São Paulo" in RJ gives 0. An empty name also gives 0, although it is
  // a prefix of each name in the table.
  const struct {
    const char* nome;
    const char* uf;
    int codigo;
  } porNome[] = {
      {"São Pedro", "SP", 3550407},
      {"sao pedro", "SP", 3550407},
      {" SÃO  PEDRO ", "sp", 3550407},
      {"São Pedro do", "SP", 3550506},
      {"SAO PA", "SP", 3550308},
      {"São Paulo", "RJ", 0},
      {"Rio de Janeiro", "RJ", 3304557},
      {"santa", "PB", 2513703},
      {"", "SP", 0},
      {"Campinas", "SP", 0},
  };
  for (const auto& c : porNome) EXPECT_EQ(BuscarCodigoMunicipio(tabela, u(c.nome), u(c.uf)), c.codigo) << c.nome;

  // Both outputs start filled, so a search that leaves them untouched cannot pass.
  QString uf = u("x");
  QString nome = u("x");
  BuscarMunicipioPorCodigo(tabela, 3304557, uf, nome, true);
  EXPECT_EQ(uf, u("RJ"));
  EXPECT_EQ(nome, u("Rio de Janeiro"));
  // This row ends in CR LF in kCincoLinhas; a carriage return left on the name would show up here.
  BuscarMunicipioPorCodigo(tabela, 3550308, uf, nome, true);
  EXPECT_EQ(nome, u("São Paulo"));
  // 35 is a real state, so the table is searched and has no such row. Not finding a city is no
  // error even with the last argument true: the outputs, still holding São Paulo, are emptied.
  BuscarMunicipioPorCodigo(tabela, 3550100, uf, nome, true);
  EXPECT_TRUE(uf.isEmpty() && nome.isEmpty());
}

// A table that fails every search.
class TabelaQuebrada : public TabelaMunicipios {
 public:
  // Mutable because the searches are const. It counts the searches by code, not those by name.
  mutable int buscas = 0;
  std::optional<Municipio> BuscarPorCodigo(int) const override {
    ++buscas;
    // Deliberately not an EVUVeDFeException, so LookupFailures can tell that the caller converts
    // the type and keeps the message.
    throw std::runtime_error("disco indisponível");
  }
  std::optional<Municipio> BuscarPorNome(const QString&, const QString&) const override {
    throw EVUVeDFeException(u("tabela ilegível"));
  }
};

class MunicipiosArquivoTest : public kvtest::ProgramDirTest {};

}  // namespace

TEST(Municipios, EveryShippedCodeIsValid) {
  const auto municipios = MunicipiosEmbutidos();
  EXPECT_EQ(municipios.size(), 5570u);
  // The set drops repeated codes, so its size equals the table's only when no code occurs twice.
  std::set<int> codigos;
  for (const MunicipioEmbutido& m : municipios) {
    EXPECT_TRUE(ValidarMunicipio(m.codigo)) << m.codigo << " " << m.nome;
    // The first two digits of a city code are its state's: 3550308 gives 35, which must be the
    // code of SP.
    EXPECT_EQ(QString::number(m.codigo).left(2).toInt(), SiglaUFToCodigoUF(QString::fromLatin1(m.uf))) << m.codigo;
    codigos.insert(m.codigo);
  }
  EXPECT_EQ(codigos.size(), municipios.size());
}

TEST(Municipios, BothSearchesOnAFiveLineTable) {
  std::vector<Municipio> linhas;
  // The text ends in a line feed; without SkipEmptyParts the split would add an empty last line,
  // and p[1] would be out of range.
  for (const QString& l : u(kCincoLinhas).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList p = l.trimmed().split(QLatin1Char(';'));
    linhas.push_back({p[0].toInt(), p[1], p[2]});
  }
  verificarBuscas(TabelaMunicipiosMemoria(linhas));
}

TEST(Municipios, LookupFailures) {
  TabelaQuebrada quebrada;
  QString uf, nome;
  // With false as the last argument the failure is swallowed and the outputs come back empty.
  BuscarMunicipioPorCodigo(quebrada, 3550308, uf, nome, false);
  EXPECT_TRUE(uf.isEmpty() && nome.isEmpty());
  try {
    BuscarMunicipioPorCodigo(quebrada, 3550308, uf, nome, true);
    FAIL() << "sem exceção";
  } catch (const EVUVeDFeException& e) {
    EXPECT_EQ(e.Message(), u("disco indisponível"));
  }
  EXPECT_EQ(quebrada.buscas, 2);
  // A code of no state is not searched for at all.
  BuscarMunicipioPorCodigo(quebrada, 9912345, uf, nome, true);
  // 99 is no state, so the table, which would throw, is never reached and the count stays at 2.
  BuscarMunicipioPorCodigo(quebrada, 9999999, uf, nome, true);
  EXPECT_EQ(quebrada.buscas, 2);
  // The name search has no argument to silence it, so the table's failure reaches the caller.
  EXPECT_THROW(BuscarCodigoMunicipio(quebrada, u("São Paulo"), u("SP")), EVUVeDFeException);
}

TEST_F(MunicipiosArquivoTest, ReadsTheFileOfTheFolder) {
  writeFile(QStringLiteral("tabelas/VUVeIBGE.txt"), kCincoLinhas);
  const TabelaMunicipiosArquivo tabela(programDir() + QStringLiteral("/tabelas"));
  verificarBuscas(tabela);
  EXPECT_EQ(readFile(QStringLiteral("tabelas/VUVeIBGE.txt")), QByteArray(kCincoLinhas));  // left as it was
}

TEST_F(MunicipiosArquivoTest, WritesTheBuiltInTableWhenMissing) {
  const TabelaMunicipiosArquivo tabela(QStringLiteral("  "));  // blank: the program's folder
  EXPECT_EQ(tabela.Arquivo(), QDir(programDir()).filePath(QStringLiteral("VUVeIBGE.txt")));
  // Creating the table object writes nothing; the file appears with the first search, on the next
  // line.
  EXPECT_FALSE(QFile::exists(tabela.Arquivo()));
  EXPECT_EQ(BuscarCodigoMunicipio(tabela, u("sao paulo"), u("SP")), 3550308);
  const QByteArray texto = readFile(QStringLiteral("VUVeIBGE.txt"));
  EXPECT_EQ(texto, TextoArquivoMunicipios());
  EXPECT_EQ(texto.count('\n'), 5570);
  EXPECT_TRUE(texto.startsWith("1100015;RO;Alta Floresta D'Oeste\n"));
  QString uf, nome;
  BuscarMunicipioPorCodigo(tabela, 5300108, uf, nome, true);
  EXPECT_EQ(nome, u("Brasília"));
  EXPECT_EQ(uf, u("DF"));
}

TEST_F(MunicipiosArquivoTest, BrokenFilesRaise) {
  writeFile(QStringLiteral("ruim/VUVeIBGE.txt"), "3550308;SP;São Paulo\n3550407;SP\n");
  const TabelaMunicipiosArquivo ruim(programDir() + QStringLiteral("/ruim"));
  try {
    BuscarCodigoMunicipio(ruim, u("São Paulo"), u("SP"));
    FAIL() << "sem exceção";
  } catch (const EVUVeDFeException& e) {
    EXPECT_TRUE(e.Message().contains(u("linha 2"))) << e.Message().toStdString();
  }
  QString uf, nome;
  BuscarMunicipioPorCodigo(ruim, 3550308, uf, nome, false);
  EXPECT_TRUE(nome.isEmpty());
  EXPECT_THROW(BuscarMunicipioPorCodigo(ruim, 3550308, uf, nome, true), EVUVeDFeException);

  // A folder that cannot be made (below a file).
  writeFile(QStringLiteral("arquivo"), "x");
  // Construction succeeds here; the failure comes with the search, which needs the folder.
  const TabelaMunicipiosArquivo semPasta(programDir() + QStringLiteral("/arquivo/sub"));
  EXPECT_THROW(BuscarCodigoMunicipio(semPasta, u("São Paulo"), u("SP")), EVUVeDFeException);
}
