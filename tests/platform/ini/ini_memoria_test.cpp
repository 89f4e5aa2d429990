// The ini held in memory (the fiscal components' service table) and the one
// interface over the profile files.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/ini/IniAbstrato.h"
#include "platform/ini/IniComposto.h"
#include "platform/ini/IniFile.h"

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(IniMemoria, ReadsATextAsAProfileFileIsRead) {
  ini::IniMemoria ini(u("servicos.ini"));
  // The lines cover what a reader has to put up with: text before any section, comments with ; and
  // #, spaces around names and values, a repeated key, a line with no =, a line with no key, and a
  // section that appears twice.
  ini.SetStrings({u("antes=ignorado"), u("; comentário"), u("[ NFe_SP_H ]"), u("  Chave_4.00 = https://a  "),
                  u("CHAVE_4.00=segunda"), u("Aspas=\"com espaço \""), u("# outro"), u("semigual"), u("=sem chave"),
                  u("[nfe_sp_h]"), u("Nova=1"), u("[Outra]"), u("Zero=0"), u("Texto=abc")});
  // [ NFe_SP_H ] and [nfe_sp_h] count as one section, listed without the inner spaces and in the
  // spelling of its first appearance.
  EXPECT_EQ(ini.ReadSections(), QStringList({u("NFe_SP_H"), u("Outra")}));
  struct Caso {
    const char* secao;
    const char* chave;
    const char* valor;
  } casos[] = {
      {"NFE_SP_H", "chave_4.00", "https://a"},  // the first of two equal keys, names in any case
      {"NFe_SP_H", "Aspas", "com espaço "},
      {"nfe_sp_h", "Nova", "1"},           // a section named again goes on
      {"NFe_SP_H", "antes", "<padrão>"},   // nothing before the first section
      {"NFe_SP_H", "semigual", "<padrão>"},
      {"Ausente", "Zero", "<padrão>"},
  };
  // "<padrão>" is the default passed in, so getting it back means the key was not found.
  for (const Caso& c : casos)
    EXPECT_EQ(ini.ReadString(u(c.secao), u(c.chave), u("<padrão>")), u(c.valor)) << c.secao << "/" << c.chave;
  // The list joins the keys of both parts of the section. The second CHAVE_4.00 is not repeated,
  // and the lines without = or without a key give no entry.
  EXPECT_EQ(ini.ReadSection(u("nfe_sp_h")), QStringList({u("Chave_4.00"), u("Aspas"), u("Nova")}));
  EXPECT_TRUE(ini.SectionExists(u("OUTRA")));
  EXPECT_FALSE(ini.SectionExists(u("Ausente")));
  EXPECT_FALSE(ini.ReadBool(u("Outra"), u("Zero"), true));
  EXPECT_TRUE(ini.ReadBool(u("Outra"), u("Texto"), true));  // not a number: the default
  EXPECT_EQ(ini.ReadInteger(u("Outra"), u("Texto"), 7), 7);

  // A write finds the existing key in any case, keeps its place and its spelling Texto, and drops
  // the outer spaces of the value.
  ini.WriteString(u("outra"), u("texto"), u("  novo "));
  ini.WriteBool(u("Nova Seção"), u("Ligado"), true);
  EXPECT_EQ(ini.ReadString(u("Outra"), u("Texto"), QString()), u("novo"));
  EXPECT_EQ(ini.ReadSection(u("Outra")), QStringList({u("Zero"), u("Texto")}));
  EXPECT_EQ(ini.ReadInteger(u("Nova Seção"), u("Ligado"), 0), 1);
  EXPECT_THROW(ini.WriteString(u("a]b"), u("k"), u("v")), ini::IniError);
  // SetStrings replaces the whole content, the section just written included; it does not add to
  // it.
  ini.SetStrings({u("[X]"), u("a=1")});
  EXPECT_EQ(ini.ReadSections(), QStringList({u("X")}));
}

TEST(IniMemoria, SectionsAreFoundByNameAfterEveryChangeOfTheContent) {
  ini::IniMemoria ini;
  QStringList linhas;
  // The number is padded to at least three digits: Produto001 up to Produto999, then Produto1000
  // to Produto3000.
  for (int i = 1; i <= 3000; ++i) linhas << u("[Produto%1]").arg(i, 3, 10, QLatin1Char('0')) << u("cProd=%1").arg(i);
  linhas << u("[Seção]") << u("a=1");
  ini.SetStrings(linhas);
  EXPECT_EQ(ini.ReadString(u("PRODUTO2999"), u("CPROD"), QString()), u("2999"));
  // Case is ignored for accented letters too, so comparing only A to Z would fail here.
  EXPECT_EQ(ini.ReadString(u("SEÇÃO"), u("a"), QString()), u("1"));

  // The copy must be independent in both directions that matter here: a section added to it and a
  // key added to a section they share by name stay out of the original.
  ini::IniMemoria copia = ini;
  copia.WriteString(u("Nova"), u("k"), u("v"));
  copia.WriteString(u("produto001"), u("k"), u("w"));
  EXPECT_FALSE(ini.SectionExists(u("Nova")));
  EXPECT_FALSE(ini.ValueExists(u("Produto001"), u("k")));
  EXPECT_EQ(copia.ReadString(u("NOVA"), u("k"), QString()), u("v"));
  EXPECT_EQ(copia.ReadSection(u("Produto001")), QStringList({u("cProd"), u("k")}));
  // The 3000 products, Seção and Nova. The write to produto001 went into the existing Produto001
  // and added no section.
  EXPECT_EQ(copia.ReadSections().size(), 3002);

  ini.SetStrings({u("[Outra]"), u("b=2")});
  // A name found before the content was replaced must not be found afterwards, so whatever serves
  // the search has to follow SetStrings and Clear as well as the writes.
  EXPECT_FALSE(ini.SectionExists(u("Produto001")));
  EXPECT_EQ(ini.ReadString(u("outra"), u("b"), QString()), u("2"));
  ini.Clear();
  EXPECT_FALSE(ini.SectionExists(u("Outra")));
  // After Clear the object is still usable, and a name that existed before can be created again.
  ini.WriteString(u("Outra"), u("c"), u("3"));
  EXPECT_EQ(ini.ReadSections(), QStringList({u("Outra")}));
}

TEST(IniAbstrato, TheInterfaceReadsAndWritesAProfileFileAndAComposedOne) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString caminho = pasta.path() + u("/a.ini");
  ini::IniComposto composto(caminho);
  // The adapter works on composto itself and keeps no values of its own: what is written through
  // it is what composto.UpdateFile() saves. The wrapped object must therefore outlive it.
  ini::IniSobre<ini::IniComposto> escrita(composto);
  escrita.WriteInteger(u("S"), u("N"), -12);
  escrita.WriteBool(u("S"), u("B"), false);
  EXPECT_TRUE(escrita.ValueExists(u("s"), u("n")));
  // Needed before the second half: until this call the values are only in memory, and the IniFile
  // below reads the disk.
  composto.UpdateFile();

  ini::IniFile arquivo(caminho);
  ini::IniSobre<ini::IniFile> leitura(arquivo);
  EXPECT_EQ(leitura.ReadInteger(u("S"), u("N"), 0), -12);
  EXPECT_FALSE(leitura.ReadBool(u("S"), u("B"), true));
  EXPECT_EQ(leitura.ReadSection(u("S")), QStringList({u("N"), u("B")}));
  EXPECT_FALSE(leitura.SectionExists(u("T")));
}
