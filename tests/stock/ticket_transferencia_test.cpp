// The transfer ticket, exact to the character, at two widths and at the width
// it falls back to when the setting is missing or too narrow.
#include <gtest/gtest.h>

#include <QStringList>

#include "shell/Settings.h"
#include "stock/TransferenciaEstoque.h"
#include "support/TestDatabase.h"

namespace {

// Builds the transfer ticket from fixed data and compares the whole string with tickets written
// out by hand for 48 and 32 columns. The expected tickets share one header and one footer, so only
// the item table between them depends on the width. LarguraTicketTest then sets up files in the
// program folder and looks at the width LarguraTicketTransferencia derives from them; the last
// test feeds that width back into the ticket.
const QVector<ItemTransferencia> kItens = {
    {.idProduto = 1, .descricao = QStringLiteral("REFRIGERANTE LATA 350ML GELADO 12 UNIDS."), .quantidade = 4},  // 40 characters
    {.idProduto = 2, .descricao = QStringLiteral("AGUA"), .quantidade = 1234.5},
};

// The time carries 59.4 seconds while the expected header says 14:30, so seconds must be dropped
// and not rounded up to 14:31.
QString ticket(int colunas) {
  return MontarTicketTransferencia(QStringLiteral("ESTOQUE GERAL"), QStringLiteral("BAR"), QStringLiteral("MARIA"),
                                   QDateTime(QDate(2026, 3, 14), QTime(14, 30, 59, 400)), kItens, colunas);
}

// The break goes between lines only: the ticket has to end right after </corte>.
QString linhas(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

const QStringList kCabecalho = {QStringLiteral("</zera></linha_simples>"), QStringLiteral("</ce>TRANSFERÊNCIA DE ESTOQUE"),
                                QStringLiteral("</linha_simples>"),       QStringLiteral("</ae>ORIGEM: ESTOQUE GERAL"),
                                QStringLiteral("DESTINO: BAR"),           QStringLiteral("RESPONSÁVEL: MARIA"),
                                QStringLiteral("DATA: 14/03/2026 14:30"), QStringLiteral("</linha_simples>")};
const QStringList kRodape = {QString(), QString(), QString(), QString(), QString(), QString(),
                             QStringLiteral("</linha_simples>"), QStringLiteral("                 ASSINATURA "),
                             QStringLiteral("</corte>")};

// At 48 columns the description is cut to 37 characters and the quantity ends flush right in the
// other 11; at 32 the split is 21 and 11. The header and footer lists must stay defined above,
// because globals of one file are initialised in order.
const QString kTicket48 = linhas(kCabecalho + QStringList{
    QStringLiteral("ITEM                                  QUANTIDADE"),
    QStringLiteral("</linha_simples>"),
    QStringLiteral("REFRIGERANTE LATA 350ML GELADO 12 UNI      4,000"),
    QStringLiteral("AGUA                                    1234,500"),
} + kRodape);

const QString kTicket32 = linhas(kCabecalho + QStringList{
    QStringLiteral("ITEM                  QUANTIDADE"),
    QStringLiteral("</linha_simples>"),
    QStringLiteral("REFRIGERANTE LATA 350      4,000"),
    QStringLiteral("AGUA                    1234,500"),
} + kRodape);

TEST(TicketTransferencia, GoldenTicketsAtTwoWidths) {
  EXPECT_EQ(ticket(48), kTicket48);
  EXPECT_EQ(ticket(32), kTicket32);
  const QStringList l = ticket(48).split(QStringLiteral("\r\n"));
  // The header fills indexes 0 to 7, so 8 is the column heading, 9 the rule and 10 and 11 the
  // items.
  for (int i : {8, 10, 11}) EXPECT_EQ(l[i].size(), 48) << l[i].toStdString();
}

class LarguraTicketTest : public kvtest::ProgramDirTest {};

TEST_F(LarguraTicketTest, TheWidthComesFromTheTerminalSettingWhenThePrinterFileIsThereElse48) {
  // ITEM and QUANTIDADE take 14 characters together, so 15 is the first width that leaves a space
  // between them.
  const struct Caso {
    bool arquivo;      // CONF/IMP_CAIXA.xml next to the program
    int colunas;       // -1: no COLUNAS key
    int esperado;
  } casos[] = {
      {false, 32, 48},  // no printer file: the setting is not read
      {true, -1, 48},   // the file without the key: 48, not 0
      {true, 32, 32}, {true, 40, 40},
      {true, 10, 48},   // narrower than the ticket's columns
      {true, 14, 48},   {true, 15, 15}, {true, 0, 48}, {true, -5, 48},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.arquivo << " " << c.colunas);
    // Both files go before each case, or a COLUNAS value written by one case would still be there
    // for the next.
    QFile::remove(programDir() + QStringLiteral("/CONF/IMP_CAIXA.xml"));
    QFile::remove(programDir() + QStringLiteral("/configuracao.ini"));
    if (c.arquivo) writeFile(QStringLiteral("CONF/IMP_CAIXA.xml"), QByteArray("<DATAPACKET/>"));
    if (c.colunas != -1) GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), c.colunas);
    EXPECT_EQ(LarguraTicketTransferencia(), c.esperado);
  }
}

TEST_F(LarguraTicketTest, AMissingKeyGivesTheGoldenTicketOf48) {
  writeFile(QStringLiteral("conf/imp_caixa.XML"), QByteArray("<DATAPACKET/>"));  // found whatever the case
  EXPECT_EQ(ticket(LarguraTicketTransferencia()), kTicket48);
}

}  // namespace
