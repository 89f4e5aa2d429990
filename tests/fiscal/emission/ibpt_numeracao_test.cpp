// The IBPT table import and this computer's NFC-e numbering against the real
// server: a small table file (catch-all row, eight-character codes, service
// codes skipped, unreadable lines listed), the same file twice, an import that
// fails leaving the earlier table whole, the missing file and its dialog; the
// series and number shown from the terminal or company 1, the refusals, the
// save and the computer without a TERMINAL row.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "apoio_cadastros_fiscais.h"
#include "fiscal/emission/forms/TfrmConfigNFCE.h"
#include "fiscal/emission/forms/TfrmIBPT.h"
#include "platform/app/AppPaths.h"

namespace {

using kvtest::CadastrosFiscaisTest;
const QString kAtencao = QStringLiteral("Atenção");
// The success of kTabela: the rows read and the one refused.
const QString kSucesso = QStringLiteral(
    "Tabelas de NCM´s válidos atualizadas\nLinhas lidas do arquivo: 4 (recusadas: 1, veja a aba Erros)");

// Each row tries one rule: a decimal comma beside a decimal point (18,00 and 13.45), a second row
// with the same code told apart by its ex, quotes inside a description, a service code, a line of
// five columns, and a good row after the bad one to show that reading goes on.
const char kTabela[] =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;versao;fonte\r\n"
    "01012100;;0;Cavalos reprodutores;13.45;15.45;18,00;0;20/11/2026;31/12/2026;A1B2C3;23.2.D;IBPT/empresometro.com.br\r\n"
    "01012100;01;0;\"Ex\" 01 - Pôneis;4.2;6.2;18;0;20/11/2026;31/12/2026;A1B2C3;23.2.D;IBPT/empresometro.com.br\r\n"
    "1.01;;1;Análise de sistemas;13.45;0;0;2;20/11/2026;31/12/2026;A1B2C3;23.2.D;IBPT/empresometro.com.br\r\n"
    "01.01;;1;Linha curta;13\r\n"
    "22011000;;0;Águas minerais;7,5;9;18;0;20/11/2026;31/12/2026;A1B2C3;23.2.D;IBPT/empresometro.com.br\r\n";

// The table as "ncm/ex:description fedNac/fedImp/est/mun", in order.
QString tabelaIbpt() {
  // concat writes a null as nothing, so a row without rates ends in bare slashes, as in "1///".
  // With no rows string_agg gives null, which the tests compare as an empty string. The order by
  // puts the empty ex before 01.
  QString v;
  BuscarTexto(v, QStringLiteral("select string_agg(concat(ncm, '/', ex, ':', descricao, ' ', aliqfednacional, '/',"
                                " aliqfedimportado, '/', aliqestadual, '/', aliqmunicipal), '; ' order by ncm, ex)"
                                " from ibpt"));
  return v;
}

class IbptTest : public CadastrosFiscaisTest {
 protected:
  // The company is reopened after its city is changed, because the state in the file name looked
  // for (PR) follows from that city. The ANTIGA row stands for an earlier import: a test sees at
  // once whether the table was replaced or left as it was.
  void SetUp() override {
    CadastrosFiscaisTest::SetUp();
    app::setProgramDir(programDir());
    ExecutaSQLTexto(QStringLiteral("update empresas set cid_001 = 7 where emp_001 = 1; delete from ibpt;"
                                   " insert into ibpt (ncm, descricao, ex, aliqfednacional) values ('99999999', 'ANTIGA', '', 1);"));
    frmmenu().ReabrirEmpresa();  // Curitiba: PR
  }
  // Writes the file where the form looks for it, under Download in the program folder, replacing
  // one of the same name. The default name is the one for Paraná. QFile closes on leaving the
  // function, so the content is on disk before a test clicks the button.
  void gravarTabela(const QByteArray& conteudo, const QString& nome = QStringLiteral("TabelaIBPTaxPR23.2.D.csv")) {
    QDir(programDir()).mkpath(QStringLiteral("Download"));
    QFile f(QDir(programDir()).filePath(QStringLiteral("Download/") + nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
  }
};

// What kTabela must become. The 00000000 row is in no file: the import adds it. 18,00 is stored as
// 18 and 7,5 as 7.5, the quotes around Ex are gone, and neither 1.01 nor 01.01 appears.
const QString kImportada = QStringLiteral(
    "00000000/:DIVERSOS 0/0/0/0; 01012100/:Cavalos reprodutores 13.45/15.45/18/0; "
    "01012100/01:Ex 01 - Pôneis 4.2/6.2/18/0; 22011000/:Águas minerais 7.5/9/18/0");

TEST_F(IbptTest, TheStatesFileReplacesTheTableWithTheCatchAllRowAndTheEightCharacterCodes) {
  gravarTabela(QByteArray(kTabela));
  TfrmIBPT f(nullptr);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("IBPT"));
  f.FormShow();
  // The answer is scripted before the click, since the box opens inside btAtualizarClick.
  dialogos_->expectMessage(kAtencao, kSucesso);
  f.btAtualizarClick();
  EXPECT_EQ(tabelaIbpt(), kImportada);
  EXPECT_TRUE(f.edCaminho->text().endsWith(QDir::toNativeSeparators(QStringLiteral("Download/TabelaIBPTaxPR23.2.D.csv"))));
  EXPECT_EQ(f.lbVersao->text(), QStringLiteral("Versão: 23.2.D"));
  EXPECT_EQ(f.lbVigencia->text(), QStringLiteral("Vigência: 20/11/2026 a 31/12/2026"));
  EXPECT_EQ(f.lbChave->text(), QStringLiteral("Chave: A1B2C3"));
  EXPECT_EQ(f.lbFonte->text(), QStringLiteral("Fonte: IBPT/empresometro.com.br"));
  // This 4 counts table rows, the catch-all and three goods, and only happens to equal the 4 lines
  // read in the message.
  EXPECT_EQ(f.lbQuantidade->text(), QStringLiteral("Quantidade de itens: 4"));
  // The unreadable line, its reason and an empty line.
  const QStringList erros = f.mmErros->toPlainText().split(QLatin1Char('\n'));
  // The list ends with a line break, so one refused line splits into three parts, the last of them
  // empty.
  ASSERT_EQ(erros.size(), 3) << f.mmErros->toPlainText().toStdString();
  EXPECT_EQ(erros[0], QStringLiteral("01.01;;1;Linha curta;13"));
  EXPECT_TRUE(erros[1].contains(QStringLiteral("quantidade de colunas"))) << erros[1].toStdString();
  EXPECT_EQ(erros[2], QString());
  EXPECT_TRUE(f.btAtualizar->isEnabled());
  EXPECT_EQ(f.qrIBPT->RecordCount(), 4);  // the imported rows shown

  // The same file again gives the same table, and the error list starts over.
  dialogos_->expectMessage(kAtencao, kSucesso);
  f.btAtualizarClick();
  EXPECT_EQ(tabelaIbpt(), kImportada);
  // Had the second run added to the first one's list, the split would give five parts instead of
  // three.
  EXPECT_EQ(f.mmErros->toPlainText().split(QLatin1Char('\n')).size(), 3);
}

// Both codes have four characters, so they are read and counted but not stored. The import still
// succeeds and replaces the ANTIGA row, and with nothing refused the message leaves out the part
// in brackets.
TEST_F(IbptTest, AFileOfServiceCodesOnlyLeavesTheCatchAllRow) {
  gravarTabela(QByteArray(
      "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;versao;fonte\r\n"
      "1.01;;1;Análise;13.45;0;0;2;20/11/2026;31/12/2026;K;23.2.D;IBPT\r\n"
      "0107;;2;Item de serviço;13.45;0;0;2;20/11/2026;31/12/2026;K;23.2.D;IBPT\r\n"));
  TfrmIBPT f(nullptr);
  dialogos_->expectMessage(kAtencao,
                           QStringLiteral("Tabelas de NCM´s válidos atualizadas\nLinhas lidas do arquivo: 2"));
  f.btAtualizarClick();
  EXPECT_EQ(tabelaIbpt(), QStringLiteral("00000000/:DIVERSOS 0/0/0/0"));
  EXPECT_EQ(f.lbQuantidade->text(), QStringLiteral("Quantidade de itens: 1"));
}

// The blank line counts neither as read nor as refused: four lines after the header give 2 read
// and 1 refused.
TEST_F(IbptTest, ABlankLineGoesOnToTheNextRowAndAKindThatIsNoNumberIsRefusedByItsLine) {
  gravarTabela(QByteArray(
      "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;versao;fonte\r\n"
      "01012100;;0;Cavalos reprodutores;13.45;15.45;18,00;0;20/11/2026;31/12/2026;A1B2C3;23.2.D;IBPT\r\n"
      "02013000;;X;Carnes;4;6;12;0;20/11/2026;31/12/2026;A1B2C3;23.2.D;IBPT\r\n"
      "\r\n"
      "22011000;;0;Águas minerais;7,5;9;18;0;20/11/2026;31/12/2026;A1B2C3;23.2.D;IBPT\r\n"));
  TfrmIBPT f(nullptr);
  dialogos_->expectMessage(
      kAtencao,
      QStringLiteral("Tabelas de NCM´s válidos atualizadas\nLinhas lidas do arquivo: 2 (recusadas: 1, veja a aba Erros)"));
  f.btAtualizarClick();
  // The row after the blank line is in; the refused one is not, not even in part.
  EXPECT_EQ(tabelaIbpt(), QStringLiteral("00000000/:DIVERSOS 0/0/0/0; 01012100/:Cavalos reprodutores 13.45/15.45/18/0; "
                                         "22011000/:Águas minerais 7.5/9/18/0"));
  const QStringList erros = f.mmErros->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(erros.size(), 3) << f.mmErros->toPlainText().toStdString();
  EXPECT_EQ(erros[1], QStringLiteral("Linha 3: 'X' não é um valor inteiro válido"));
}

// The trigger lets the earlier inserts through and raises only at 22011000, after the old row has
// been replaced. ANTIGA can come back only if the clearing and the inserts share one transaction.
TEST_F(IbptTest, AFailingImportLeavesTheEarlierTableWholeAndSaysSo) {
  // The server refuses the second file row: everything written before it goes back.
  ExecutaSQLTexto(QStringLiteral(
      "create or replace function recusa_ibpt() returns trigger language plpgsql as $$"
      " begin if new.ncm = '22011000' then raise exception 'linha recusada'; end if; return new; end $$;"
      " create trigger recusa_ibpt before insert on ibpt for each row execute function recusa_ibpt();"));
  gravarTabela(QByteArray(kTabela));
  TfrmIBPT f(nullptr);
  // A server error comes under the title Erro with the server's own text, unlike the refusals of
  // the form, which come under Atenção.
  dialogos_->expectMessage(QStringLiteral("Erro")).containing(QStringLiteral("linha recusada"));
  f.btAtualizarClick();
  EXPECT_EQ(tabelaIbpt(), QStringLiteral("99999999/:ANTIGA 1///"));
  EXPECT_TRUE(f.btAtualizar->isEnabled());
  // The trigger goes before the function it depends on, and both go before the next click, so that
  // the second half tests the header-only file and nothing else.
  ExecutaSQLTexto(QStringLiteral("drop trigger recusa_ibpt on ibpt; drop function recusa_ibpt();"));

  // A file with no readable row changes nothing either, and is no success.
  gravarTabela(QByteArray("codigo;ex;tipo\r\n"));
  dialogos_->expectMessage(kAtencao).containing(QStringLiteral("a tabela não foi alterada"));
  f.btAtualizarClick();
  EXPECT_EQ(tabelaIbpt(), QStringLiteral("99999999/:ANTIGA 1///"));
}

// Only the SC file exists while the company is in PR, so the file looked for is missing and the
// form has to ask.
TEST_F(IbptTest, AMissingFileOpensTheDialogOnTheDownloadFolder) {
  // Another state's file, chosen in the dialog.
  gravarTabela(QByteArray(kTabela), QStringLiteral("TabelaIBPTaxSC23.2.D.csv"));
  const QString escolhido = QDir(programDir()).filePath(QStringLiteral("Download/TabelaIBPTaxSC23.2.D.csv"));
  TfrmIBPT f(nullptr);
  dialogos_->expectFile().answer(escolhido);
  dialogos_->expectMessage(kAtencao, kSucesso);
  f.btAtualizarClick();
  EXPECT_EQ(tabelaIbpt(), kImportada);
  EXPECT_EQ(f.edCaminho->text(), QDir::toNativeSeparators(escolhido));
  // The file dialog is the first box recorded, and its text is the name that was looked for, PR,
  // not the file chosen. The size is checked first because the next line reads element 0.
  ASSERT_GE(dialogos_->shown().size(), 1u);
  EXPECT_EQ(dialogos_->shown()[0].text, QStringLiteral("TabelaIBPTaxPR23.2.D.csv"));

  // Cancelled: the file does not exist, nothing changes.
  ExecutaSQLTexto(QStringLiteral("delete from ibpt"));
  // The second click asks again: it looks for the state's own file and not for the SC one chosen
  // before. The table was emptied first, so an import from any file would show up in it.
  dialogos_->expectFile().cancel();
  dialogos_->expectMessage(kAtencao, QStringLiteral("Arquivo não existe!"));
  f.btAtualizarClick();
  EXPECT_EQ(tabelaIbpt(), QString());
}

// ---------------------------------------------------------------- numbering

class NumeracaoTest : public CadastrosFiscaisTest {
 protected:
  // Three different pairs, so a value read or written in the wrong place can be told by its
  // number: 2/150 for the company, 7/70 for another terminal, and no row yet for caixa01, the name
  // of this computer.
  void SetUp() override {
    CadastrosFiscaisTest::SetUp();
    ExecutaSQLTexto(QStringLiteral("delete from terminal; update empresas set serie_nfce = 2, numero_nfce = 150 where emp_001 = 1;"
                                   " insert into terminal (nome, serie_nfce, numero_nfce) values ('outro', 7, 70);"));
  }
  // Nulls come out as nothing, so a row without series and number reads "caixa01=/". The row of
  // outro is part of the text, so a save that touched it would show.
  static QString terminais() {
    return texto(QStringLiteral("select string_agg(concat(nome, '=', serie_nfce, '/', numero_nfce), ' ' order by nome) from terminal"));
  }
};

TEST_F(NumeracaoTest, TheFieldsShowThisComputersPairWhenItsSeriesIsSetElseCompanyOnes) {
  // The series decides for the whole pair. With a null or zero series the company's 2/150 is
  // shown, even when the row has the number 33. With series 4 and no number the number stays empty
  // and is not filled from the company, which would mix two numberings.
  const struct {
    const char* linha;  // this computer's row; empty: none
    const char* serie;
    const char* numero;
  } casos[] = {
      {"", "2", "150"},
      {"('caixa01', null, null)", "2", "150"},
      {"('caixa01', 0, 33)", "2", "150"},
      {"('caixa01', 3, 41)", "3", "41"},
      {"('caixa01', 4, null)", "4", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    ExecutaSQLTexto(QStringLiteral("delete from terminal where nome = 'caixa01'"));
    if (*c.linha)
      ExecutaSQLTexto(QStringLiteral("insert into terminal (nome, serie_nfce, numero_nfce) values ") + QLatin1String(c.linha));
    // The form is built after the row is in place because it reads the pair while being created.
    TfrmConfigNFCE f(nullptr);
    EXPECT_EQ(f.edSerie->text(), QLatin1String(c.serie));
    EXPECT_EQ(f.edNumero->text(), QLatin1String(c.numero));
  }
}

TEST_F(NumeracaoTest, ConfirmRefusesAnEmptyOrZeroValueAndSavesThisComputersRowOnly) {
  ExecutaSQLTexto(QStringLiteral("insert into terminal (nome) values ('caixa01')"));
  TfrmConfigNFCE f(nullptr);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Configuração NFCE"));
  f.pnTopo->setProperty("text", QStringLiteral("MICRO: caixa01"));
  EXPECT_EQ(f.Label6->text(), QStringLiteral("MICRO: caixa01"));
  // Each case leaves the other field valid, so the message belongs to the field under test. "000"
  // is refused by its value, not by being empty.
  const struct {
    const char* serie;
    const char* numero;
    const char* mensagem;
  } recusas[] = {
      {"", "10", "Série inválida, verifique!"},
      {"0", "10", "Série inválida, verifique!"},
      {"1", "", "Número NF inválida, verifique!"},
      {"1", "000", "Número NF inválida, verifique!"},
  };
  for (const auto& r : recusas) {
    SCOPED_TRACE(r.mensagem);
    f.edSerie->setText(QLatin1String(r.serie));
    f.edNumero->setText(QLatin1String(r.numero));
    dialogos_->expectMessage(kAtencao, QString::fromUtf8(r.mensagem));
    f.btConfirmarClick();
    EXPECT_FALSE(f.Fechado());
  }
  EXPECT_EQ(terminais(), QStringLiteral("caixa01=/ outro=7/70"));

  // The company's pair shown at first, saved as this computer's own.
  f.FormCreate();
  f.btConfirmarClick();
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(terminais(), QStringLiteral("caixa01=2/150 outro=7/70"));
  EXPECT_EQ(inteiro(QStringLiteral("select numero_nfce from empresas where emp_001 = 1")), 150);
}

// Saving changes an existing row and does not create one. The form stays open and 5/500 is written
// nowhere.
TEST_F(NumeracaoTest, AComputerWithoutATerminalRowIsToldSoAndNothingIsWritten) {
  TfrmConfigNFCE f(nullptr);
  f.edSerie->setText(QStringLiteral("5"));
  f.edNumero->setText(QStringLiteral("500"));
  dialogos_->expectMessage(kAtencao, QStringLiteral("Terminal \"caixa01\" não cadastrado, verifique!"));
  f.btConfirmarClick();
  EXPECT_FALSE(f.Fechado());
  EXPECT_EQ(terminais(), QStringLiteral("outro=7/70"));
}

TEST_F(NumeracaoTest, EscClosesAndEnterMovesToTheNextField) {
  TfrmConfigNFCE f(nullptr);
  f.show();
  f.edSerie->setFocus();
  // The key goes in by reference; 0 on return means the form has used it up.
  int enter = Qt::Key_Return;
  f.FormKeyPress(enter);
  EXPECT_EQ(enter, 0);
  int esc = Qt::Key_Escape;
  f.FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(f.Fechado());
}

}  // namespace
