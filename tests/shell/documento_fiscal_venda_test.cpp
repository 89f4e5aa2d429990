/*
 * Exercises the functions that store and read a sale's fiscal data (key, authorised XML,
 * contingency note, certificate, issuing company) against a real database and the program folder.
 * SetUp leaves one company and four sales that differ in key and number, and the tests add further
 * rows when they need them. Most calls return nothing, so a test calls the function and then reads
 * the table back, through valor or a query of its own. XML reaches the functions as files written
 * beforehand with escrever. The last test makes the calls inside an open transaction and checks
 * that a failure they swallow does not cost the caller its own writes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/Projeto.h"

namespace {

// The key SetUp gives to sale 2, whose numero_cupom is 0, so that a key without a number can be
// told from a finished document.
const QString kChave = QStringLiteral("35260312345678000190650010000001231000001234");

class DocumentoFiscalVendaTest : public kvtest::DbTest {
 protected:
  // References from mesa and the sale items go before the sales themselves, so nothing still
  // points at a sale when it is deleted. The four sales cover the key states: 1 has neither key
  // nor number, 2 has a key but number 0, 3 has both, and 4 has number 12 with a key of blanks
  // only. Their nfce_antecipado values are true, false, null and null.
  void SetUp() override {
    DbTest::SetUp();
    conn().execScript(
        QStringLiteral(
            "update mesa set id_venda = null; delete from vendaitem; delete from venda; delete from empresas where "
            "emp_001 > 1;"
            "update empresas set nfce_arquivopfx = 'cert.pfx', nfce_senha = 's3nha', nfce_numeroserie = 'AB12', "
            "       nfce_idtoken = '000001', nfce_token = 'CSC-TOKEN', mensagem_fiscal = 'Obrigado pela preferência', "
            "       ifood_merchantid = '11111111-2222-3333-4444-555555555555' where emp_001 = 1;"
            "insert into venda (ven_001, emp_001, sit_001, ven_038, numero_cupom, ven_036, empresa_emissao, "
            "nfce_antecipado) values"
            "  (1, 1, 1, null, null, null, null, true),"
            "  (2, 1, 1, '%1', 0, '9', null, false),"
            "  (3, 1, 1, 'CHAVE-ANTIGA', 55, '1', 1, null),"
            "  (4, 1, 1, '   ', 12, null, null, null);")
            .arg(kChave));
  }

  void escrever(const QString& relativo, const QByteArray& bytes) { writeFile(relativo, bytes); }
  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
};

TEST_F(DocumentoFiscalVendaTest, TheKeyIsWrittenOnceAndOnlyToASaleWithoutOne) {
  struct Caso {
    int venda;
    bool temChave;
  } casos[] = {{1, false}, {2, false} /* key but number 0 */, {3, true}, {4, false} /* blank key */, {99, false}};
  // A sale counts as having a key only when the key is not blank and the number is not 0. Sale 2
  // fails on the number, sale 4 on the key, and 99 has no row at all, which also gives false.
  for (const Caso& c : casos) EXPECT_EQ(VendaPossuiChaveNFCe(c.venda), c.temChave) << c.venda;

  // Sale 2 already holds kChave, but with number 0 it counts as having no key, so the call
  // replaces key, series, number and issuing company together.
  GravarChaveNFCeVenda(2, 321, QStringLiteral("NOVA-CHAVE"), 7, 1);
  // Sale 3 is complete, so this call must change nothing: the old key and number 55 are read back
  // below. Sale 0 in the next call has no row, and that must pass without an error.
  GravarChaveNFCeVenda(3, 999, QStringLiteral("OUTRA"), 8, 2);
  GravarChaveNFCeVenda(0, 1, QStringLiteral("X"), 1, 1);
  auto r =
      conn().exec(QStringLiteral("select ven_001, ven_038, ven_036, numero_cupom, empresa_emissao from venda "
                                 " where ven_001 in (2, 3) order by ven_001"));
  EXPECT_EQ(r->value(0, 1).toString(), QStringLiteral("NOVA-CHAVE"));
  EXPECT_EQ(r->value(0, 2).toString(), QStringLiteral("7"));
  EXPECT_EQ(r->value(0, 3).toInt(), 321);
  EXPECT_EQ(r->value(0, 4).toInt(), 1);
  EXPECT_EQ(r->value(1, 1).toString(), QStringLiteral("CHAVE-ANTIGA"));
  EXPECT_EQ(r->value(1, 3).toInt(), 55);
  EXPECT_TRUE(VendaPossuiChaveNFCe(2));
}

TEST_F(DocumentoFiscalVendaTest, TheAuthorisedXmlIsStoredFromTheProgramFolderAndErrorsAreIgnored) {
  EXPECT_NO_THROW(GravarXMLNFCeVenda(1));  // no file: nothing, no message
  EXPECT_FALSE(VendaPossuiXMLNFCe(1));

  const QByteArray xml("<?xml version=\"1.0\"?><nfeProc><NFe>ç</NFe></nfeProc>");
  escrever(QStringLiteral("NFCE.XML"), xml);
  // The file exists now, so only the sale number 0 can stop the write. The count covers the whole
  // table, to show that no other sale received the XML instead.
  GravarXMLNFCeVenda(0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from venda where xml_nfce is not null")).toInt(), 0);
  GravarXMLNFCeVenda(1);
  EXPECT_TRUE(VendaPossuiXMLNFCe(1));
  EXPECT_FALSE(VendaPossuiXMLNFCe(2));
  // Compared as bytes: the ç takes two bytes in UTF-8, so a change of encoding on the way in or
  // out would show here.
  EXPECT_EQ(valor(QStringLiteral("select xml_nfce from venda where ven_001 = 1")).toByteArray(), xml);
}

TEST_F(DocumentoFiscalVendaTest, SmallReadersAndWritersOfTheSaleAndTheCompany) {
  GravarJustificativaContingencia(QStringLiteral("SEFAZ fora do ar"), 2);
  EXPECT_EQ(valor(QStringLiteral("select justificativa_contingencia from venda where ven_001 = 2")).toString(),
            QStringLiteral("SEFAZ fora do ar"));
  EXPECT_TRUE(VendaNfceAntecipado(1));
  EXPECT_FALSE(VendaNfceAntecipado(2));
  EXPECT_FALSE(VendaNfceAntecipado(3));  // NULL

  // The outputs start as "x" so that a value the function leaves alone differs from both expected
  // results.
  QString pfx = QStringLiteral("x"), senha = QStringLiteral("x"), serie = QStringLiteral("x"), id = QStringLiteral("x"),
          token = QStringLiteral("x");
  CarregarCertificadoNFCe(pfx, senha, serie, id, token, 1);
  EXPECT_EQ(QStringList({pfx, senha, serie, id, token}),
            QStringList({QStringLiteral("cert.pfx"), QStringLiteral("s3nha"), QStringLiteral("AB12"),
                         QStringLiteral("000001"), QStringLiteral("CSC-TOKEN")}));
  // Company 9 does not exist. The five outputs must be emptied and not keep the certificate data
  // of company 1 from the call before.
  CarregarCertificadoNFCe(pfx, senha, serie, id, token, 9);
  EXPECT_EQ(QStringList({pfx, senha, serie, id, token}), QStringList(5, QString()));

  QString mensagem;
  BuscarMensagemFiscal(mensagem);
  EXPECT_EQ(mensagem, QStringLiteral("Obrigado pela preferência"));
}

TEST_F(DocumentoFiscalVendaTest, TheIssuingCompanyFollowsTheStoreOfTheOrder) {
  // The four states of a store id: null, empty, equal to the ifood_merchantid SetUp gives company
  // 1, and unknown to it.
  conn().execScript(
      QStringLiteral("insert into venda (ven_001, emp_001, sit_001, merchant_id) values"
                     "  (10, 1, 1, null), (11, 1, 1, ''), (12, 1, 1, '11111111-2222-3333-4444-555555555555'),"
                     "  (13, 1, 1, '99999999-8888-7777-6666-555555555555');"));
  // One company: always the session company.
  for (int venda : {10, 11, 12, 13}) EXPECT_EQ(EmpresaEmissoraVenda(venda), 1) << venda;

  conn().execScript(
      QStringLiteral("insert into empresas (emp_001, emp_002, emp_004) values (2, 'FILIAL', '12345678000271')"));
  struct Caso {
    int venda;
    int empresa;
  } casos[] = {{10, 1}, {11, 1}, {12, 1}, {13, 2}, {99, 1}};
  // With a second company only sale 13 changes its answer. Its store id differs from company 1's,
  // and company 2 is inserted without one, so the 2 does not come from two equal ids. Sales with
  // no store id, and the missing sale 99, stay with company 1.
  for (const Caso& c : casos) EXPECT_EQ(EmpresaEmissoraVenda(c.venda), c.empresa) << c.venda;
}

TEST_F(DocumentoFiscalVendaTest, PendingXmlFilesAreCollectedForTheLastTwoMonths) {
  // Run on 15 March: the pass covers 1 January 00:00 to 16 March 10:00.
  app::setClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0)); });
  // Pads the sale number to 19 digits after a fixed prefix of 25, giving a 44 digit key that ends
  // in the number, so chave(20) ends in 20. Each sale thus has its own key, and a file name built
  // from it belongs to one sale only.
  auto chave = [](int n) { return QStringLiteral("3526031234567800019065001%1").arg(n, 19, 10, QLatin1Char('0')); };
  conn().execScript(
      QStringLiteral("insert into venda (ven_001, emp_001, sit_001, tipofiscal, ven_038, ven_004, xml_nfce, "
                     "                   nfce_contingencia, ven_034) values"
                     "  (20, 1, 1, 'nfce', '%1', '2026-01-01 00:00:00', null, false, 'EVT20'),"  // first moment
                     "  (21, 1, 1, 'NFCE', '%2', '2025-12-31 23:59:59', null, false, 'EVT21'),"  // before
                     "  (22, 1, 1, 'NFCE', '%3', '2026-03-16 10:00:00', null, true, 'EVT22'),"   // last moment
                     "  (23, 1, 1, 'NFCE', '%4', '2026-03-16 10:00:01', null, false, null),"     // after
                     "  (24, 1, 1, 'NFCE', '%5', '2026-03-10 12:00:00', 'ja tem', false, null),"
                     "  (25, 1, 1, 'NFCE', '%6', '2026-03-10 12:00:00', null, false, null),"     // no file
                     "  (26, 1, 2, 'NFCE', '%7', '2026-03-10 12:00:00', null, false, 'EVT26'),"  // cancelled
                     "  (27, 1, 1, 'SAT', '%8', '2026-03-10 12:00:00', null, false, 'EVT27')")
          .arg(chave(20), chave(21), chave(22), chave(23), chave(24), chave(25), chave(26), chave(27)));
  // Sales 25, 26 and 27 get no file. Odd numbers use the lower case suffix and even ones the upper
  // case; multiples of 3 go to folder x and the rest to 2026/03. The content carries the sale
  // number, so an XML stored in the wrong sale would be noticed.
  for (int n : {20, 21, 22, 23, 24}) {
    // File names in any letter case, in sub-folders of any depth.
    const QString nome = n % 2 ? chave(n) + QStringLiteral("-nfe.xml") : chave(n) + QStringLiteral("-NFE.XML");
    escrever(QStringLiteral("nfce/NFCeVenda/%1/%2").arg(n % 3 ? QStringLiteral("2026/03") : QStringLiteral("x"), nome),
             "<xml>" + QByteArray::number(n) + "</xml>");
  }

  ImportarXMLNFCePendentes();

  struct Caso {
    int venda;
    const char* xml;  // nullptr: still none
    // A file is removed once its XML is in the sale. It stays when the sale is outside the period
    // (21, 23) or already has an XML (24), which is then not overwritten.
    bool arquivoFica;
  } casos[] = {{20, "<xml>20</xml>", false}, {21, nullptr, true},  {22, "<xml>22</xml>", false},
               {23, nullptr, true},          {24, "ja tem", true}, {25, nullptr, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.venda);
    const QVariant xml = valor(QStringLiteral("select xml_nfce from venda where ven_001 = %1").arg(c.venda));
    if (c.xml)
      EXPECT_EQ(xml.toByteArray(), QByteArray(c.xml));
    else
      EXPECT_TRUE(xml.isNull());
    if (c.venda != 25) {
      // Must build the same name and folder as the writing loop. With a different path, exists
      // would return false and the cases that expect the file to be gone would pass without
      // proving anything.
      const QString nome =
          c.venda % 2 ? chave(c.venda) + QStringLiteral("-nfe.xml") : chave(c.venda) + QStringLiteral("-NFE.XML");
      EXPECT_EQ(
          QFile::exists(programDir() + QStringLiteral("/nfce/NFCeVenda/%1/%2")
                                           .arg(c.venda % 3 ? QStringLiteral("2026/03") : QStringLiteral("x"), nome)),
          c.arquivoFica);
    }
  }
  // The cancellation event key is cleared on the NFC-e sales that are neither
  // in contingency nor cancelled, whatever their date.
  auto r =
      conn().exec(QStringLiteral("select ven_001, ven_034 from venda where ven_001 in (20, 21, 22, 26, 27) "
                                 " order by ven_001"));
  // Rows 0 to 4 are sales 20, 21, 22, 26 and 27. Sale 21 lies outside the collecting period and
  // still loses its key; 22 is in contingency, 26 is cancelled and 27 is not an NFC-e, so they
  // keep theirs.
  EXPECT_TRUE(r->isNull(0, 1));
  EXPECT_TRUE(r->isNull(1, 1));
  EXPECT_EQ(r->value(2, 1).toString(), QStringLiteral("EVT22"));
  EXPECT_EQ(r->value(3, 1).toString(), QStringLiteral("EVT26"));
  EXPECT_EQ(r->value(4, 1).toString(), QStringLiteral("EVT27"));
}

// The closing calls these inside its own transaction. A step whose error is
// ignored must not leave that transaction aborted: the caller's writes are
// kept and its commit succeeds.
TEST_F(DocumentoFiscalVendaTest, AnIgnoredFailureKeepsTheCallersTransaction) {
  escrever(QStringLiteral("NFCE.XML"), "<nfeProc/>");
  const auto chave = QStringLiteral("3526031234567800019065001000000000000000030");
  // The trigger refuses only an update that changes xml_nfce, so the ven_027 updates below still
  // work. In PostgreSQL an error inside a transaction makes every later statement fail until a
  // rollback, at least to a savepoint, and that is the state the functions must not leave behind.
  conn().execScript(QStringLiteral(
      "insert into venda (ven_001, emp_001, sit_001, tipofiscal, ven_038, ven_004, merchant_id) values "
      "  (30, 1, 1, 'NFCE', '%1', now(), 'outra-loja');"
      "insert into empresas (emp_001, emp_002, emp_004) values (2, 'FILIAL', '12345678000271');"
      "create or replace function tx_recusa_xml() returns trigger language plpgsql as $$ begin "
      "  if new.xml_nfce is distinct from old.xml_nfce then raise exception 'xml recusado'; end if; "
      "  return new; end $$;"
      "create trigger tx_recusa_xml before update on venda for each row execute function tx_recusa_xml();")
                        .arg(chave));
  escrever(QStringLiteral("NFCE/NFCeVenda/") + chave + QStringLiteral("-nfe.xml"), "<nfeProc/>");
  struct Caso {
    const char* nome;
    const char* antes;  // inside the transaction, before the call
    std::function<void()> chamada;
    const char* depois;
  };
  // In the last case the answer 1 is itself evidence: with two companies and an unknown store id a
  // working lookup gives 2, as for sale 13, so 1 means that the lookup failed and fell back to the
  // session company.
  const std::vector<Caso> casos = {
      {"GravarXMLNFCeVenda", "", [] { GravarXMLNFCeVenda(30); }, ""},
      {"ImportarXMLNFCePendentes", "", [] { ImportarXMLNFCePendentes(); }, ""},
      // The lookup fails on a missing column; the rename is undone before the commit.
      {"EmpresaEmissoraVenda", "alter table venda rename column merchant_id to merchant_id_x",
       [] { EXPECT_EQ(EmpresaEmissoraVenda(30), 1); }, "alter table venda rename column merchant_id_x to merchant_id"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Cleared outside the transaction, so that each case has to prove its own write and not find
    // the one from the case before.
    conn().exec(QStringLiteral("update venda set ven_027 = null where ven_001 = 30"));
    {
      db::TransactionScope tx(conn());
      conn().exec(QStringLiteral("update venda set ven_027 = 'fechada' where ven_001 = 30"));
      if (*c.antes) conn().exec(QString::fromLatin1(c.antes));
      c.chamada();
      if (*c.depois) conn().exec(QString::fromLatin1(c.depois));
      EXPECT_NO_THROW(tx.commit());
    }
    // A commit that does not throw is not proof enough, because PostgreSQL answers the commit of
    // an aborted transaction with a rollback. Reading the value back shows that the caller's write
    // was really kept.
    EXPECT_EQ(valor(QStringLiteral("select ven_027 from venda where ven_001 = 30")).toString(),
              QStringLiteral("fechada"));
    EXPECT_TRUE(valor(QStringLiteral("select xml_nfce from venda where ven_001 = 30")).isNull());
  }
  // The trigger depends on the function and has to be dropped first. SetUp removes neither of
  // them.
  conn().execScript(QStringLiteral("drop trigger tx_recusa_xml on venda; drop function tx_recusa_xml();"));
}

}  // namespace
