// The monthly accounting export against the real server: a November holding
// every kind of document (NFC-e authorised, cancelled, sent and pending
// contingency, a voiding, an outgoing NF-e, a purchase, SAT sales and a
// cancellation) beside documents of a second company and of October and
// December. The folder tree and each file's bytes, the summaries' PDF text,
// the archives' entries (and a second run updating the month's archive), the
// e-mail as the local SMTPS server received it and the saved recipient; the
// company condition, the option boxes, an empty month, an MF-e-only month;
// the screen's month preselection, the empty recipient, "Gerar" and the
// company chooser.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "apoio_cadastros_fiscais.h"
#include "fiscal/emission/ExportacaoContabil.h"
#include "fiscal/emission/forms/TfrmEnvioCFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/zip/Zip.h"
#include "shell/Email.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"
#include "support/PdfTexto.h"
#include "support/ContaEmailTeste.h"
#include "support/ServidorTlsLocal.h"

namespace {

using kvtest::CadastrosFiscaisTest;

// Builds a 44-digit access key from a fixed prefix of 25 digits and n padded with zeros to 19, so
// chave(1) ends in eighteen zeros and a 1. The number in the key is the test's handle for a
// document: it is also how the expected file names are written.
QString chave(int n) { return QStringLiteral("4126114732158600015065001%1").arg(n, 19, 10, QLatin1Char('0')); }
// Same idea for SAT sales: 31 fixed digits and n padded to 13, again 44 in all. The different
// prefix keeps chaveSat(5) apart from chave(5) even though the tests number both kinds from one
// sequence.
QString chaveSat(int n) { return QStringLiteral("3526114732158600015059900004019%1").arg(n, 13, 10, QLatin1Char('0')); }

// The smallest document the export can list: number, value, issue time and client are the fields
// the summaries print. The outgoing NF-e tests pass 55 as modelo; everything else keeps 65.
QByteArray nfce(const QString& k, int numero, const QString& valor, const QString& emissao, const QString& cliente,
                int modelo = 65) {
  // Each arg() call fills the lowest placeholder still present, so the calls must follow the
  // numbering and not the order in the text: k is %1, numero %2, the three strings %3 to %5
  // together, and modelo %6 last although it appears before %2 in the XML.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
             "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
             "<infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>41</cUF><natOp>VENDA</natOp><mod>%6</mod><serie>1</serie>"
             "<nNF>%2</nNF><dhEmi>%4</dhEmi><tpNF>1</tpNF></ide><dest><xNome>%5</xNome></dest>"
             "<total><ICMSTot><vNF>%3</vNF></ICMSTot></total></infNFe></NFe></nfeProc>")
      .arg(k)
      .arg(numero)
      .arg(valor, emissao, cliente)
      .arg(modelo)
      .toUtf8();
}

// SAT layout of the same fields. The date travels as eight digits without separators, so
// "20261107" here must come out as 07/11/2026 in the summary, while the NFC-e carries a full
// timestamp with offset.
QByteArray cfe(const QString& k, int numero, const QString& valor, const QString& dia, const QString& cliente) {
  // The placeholders are filled lowest number first, so the key and the number go before the three
  // strings, which take %3 to %5 in one call.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versao=\"0.08\" versaoDadosEnt=\"0.08\" "
             "versaoSB=\"010000\" Id=\"CFe%1\"><ide><cUF>35</cUF><cNF>456789</cNF><mod>59</mod>"
             "<nserieSAT>900004019</nserieSAT><nCFe>%2</nCFe><dEmi>%4</dEmi><hEmi>143015</hEmi><cDV>7</cDV>"
             "<tpAmb>2</tpAmb></ide><dest><xNome>%5</xNome></dest><total><vCFe>%3</vCFe></total></infCFe></CFe>")
      .arg(k)
      .arg(numero)
      .arg(valor, dia, cliente)
      .toUtf8();
}

// These four are short markers, each with its own text, so a byte comparison shows at once if one
// kind of document was written in another's place.
const QByteArray kCancNFCe = "<retEnvEvento><chNFe>cancelamento NFC-e</chNFe></retEnvEvento>";
const QByteArray kCancSat = "<CFeCanc>cancelamento SAT</CFeCanc>";
const QByteArray kInutilizacao = "<procInutNFe>20 a 22</procInutNFe>";
const QByteArray kCompra = "<nfeProc>compra do fornecedor</nfeProc>";

// Fixture for the exporter and, through EnvioCFeTest, for the screen. It redirects the program
// folder, the waits and the clock, empties the document tables, and offers one insert helper per
// table plus readers for the tree the export leaves on disk. Tests normally fill the database, run
// the export and then compare files by path relative to the program folder.
class ExportacaoContabilTest : public CadastrosFiscaisTest {
 protected:
  void SetUp() override {
    CadastrosFiscaisTest::SetUp();
    // The export writes below the program folder, and arquivo() and arvore() read below
    // programDir(); both must name the same place or the tests would look at the wrong tree.
    app::setProgramDir(programDir());
    // Replaces the real pauses with a recorder, so a run does not spend its 1.4 seconds waiting
    // and the sequence can be asserted.
    app::setEspera([this](int ms) { esperas_ << ms; });
    // The fixed time is printed on every summary as "Emitido em: 15/12/2026 09:30", and it makes
    // November the month before the current one, which the screen preselects.
    app::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)); });
    // The company name opens the e-mail body, so CorpoEmail() can be compared as a whole.
    Projeto.sEmp = QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA");
    // Starts from empty document tables, because the expected lists are exact and a leftover row
    // would add a file. The second company is what gives the company condition and the chooser
    // something to tell apart.
    ExecutaSQLTexto(QStringLiteral(
        "delete from venda; delete from nfce_inutilizacao; delete from nota_saida; delete from nota_entrada;"
        " insert into empresas (emp_001, emp_002, emp_003, emp_004) values (2, 'FILIAL LTDA', 'FILIAL', '11222333000181')"
        " on conflict do nothing;"));
  }
  void TearDown() override {
    // The recorder holds this fixture's pointer, so it has to be taken out before the fixture is
    // destroyed; a later wait would otherwise append to a dead list.
    app::resetEspera();
    app::setClock(nullptr);
    CadastrosFiscaisTest::TearDown();
  }

  // Inserts one sale, using id as the coupon number too. emp_001 is 1 in every row and only
  // empresa_emissao varies, so a test choosing company 2 passes only if the export filters by the
  // issuing company. total stays 0 for authorised sales: sale 1 is still listed at 1.234,50, which
  // shows that the issued list takes its value from the XML.
  void venda(int id, const QString& tipo, int situacao, const QString& emissao, const QString& k,
             const QByteArray& xml, const QByteArray& cancelamento = QByteArray(), bool contingencia = false,
             bool enviada = false, int empresaEmissao = 1, double total = 0) {
    db::Query q(&ConexaoPrincipal());
    q.SQL.setText(QStringLiteral(
        "insert into venda (ven_001, emp_001, tipofiscal, sit_001, ven_037, ven_038, ven_009, xml_nfce,"
        " xml_nfce_cancelamento, nfce_contingencia, nfce_contingencia_enviada, empresa_emissao, numero_cupom)"
        " values (:id, 1, :tipo, :sit, :emissao, :chave, :total, :xml, :canc, :cont, :enviada, :emp, :id)"));
    q.ParamByName(QStringLiteral("id")).setValue(id);
    q.ParamByName(QStringLiteral("tipo")).setValue(tipo);
    q.ParamByName(QStringLiteral("sit")).setValue(situacao);
    q.ParamByName(QStringLiteral("emissao")).setValue(QDateTime::fromString(emissao, Qt::ISODate));
    q.ParamByName(QStringLiteral("chave")).setValue(k);
    q.ParamByName(QStringLiteral("total")).setValue(total);
    // Empty bytes are stored as NULL, so a sale without a cancellation has no cancellation at all
    // and not an empty one.
    q.ParamByName(QStringLiteral("xml")).setValue(xml.isEmpty() ? QVariant() : QVariant(xml));
    q.ParamByName(QStringLiteral("canc")).setValue(cancelamento.isEmpty() ? QVariant() : QVariant(cancelamento));
    q.ParamByName(QStringLiteral("cont")).setValue(contingencia);
    q.ParamByName(QStringLiteral("enviada")).setValue(enviada);
    q.ParamByName(QStringLiteral("emp")).setValue(empresaEmissao);
    q.ExecSQL();
  }
  // Inserts an outgoing NF-e for company 2 in every case. As the runs for company 1 still expect
  // it, this also checks that the chosen company does not limit these documents. The default
  // situacao of 11 is exported; the note stored with 2 is not.
  void notaSaida(int id, const QString& dia, const QString& k, const QByteArray& xml, int situacao = 11) {
    db::Query q(&ConexaoPrincipal());
    q.SQL.setText(QStringLiteral(
        "insert into nota_saida (id_nota_saida, id_empresa, id_cliente, id_usuario, numero, modelo_especie, cfop,"
        " id_situacao, data_saida, chave_autorizacao, xml_nfe)"
        " values (:id, 2, 1, 1, :id, 55, '5102', :sit, :dia, :chave, :xml)"));
    q.ParamByName(QStringLiteral("id")).setValue(id);
    q.ParamByName(QStringLiteral("sit")).setValue(situacao);
    q.ParamByName(QStringLiteral("dia")).setValue(QDate::fromString(dia, Qt::ISODate));
    q.ParamByName(QStringLiteral("chave")).setValue(k);
    q.ParamByName(QStringLiteral("xml")).setValue(xml);
    q.ExecSQL();
  }
  // Inserts a purchase for company 1, which is expected even when company 2 is chosen. One date
  // fills both the issue and the entry column, so the tests do not tell which of them places the
  // purchase in a month.
  void notaEntrada(int id, const QString& dia, const QString& k, const QByteArray& xml) {
    db::Query q(&ConexaoPrincipal());
    q.SQL.setText(QStringLiteral(
        "insert into nota_entrada (id_nota_entrada, id_empresa, id_fornecedor, id_usuario, numero, data_emissao,"
        " cfop, id_situacao, data_entrada, chave_autorizacao, xml_nfe)"
        " values (:id, 1, 1, 1, :id, :dia, '1102', 1, :dia, :chave, :xml)"));
    q.ParamByName(QStringLiteral("id")).setValue(id);
    q.ParamByName(QStringLiteral("dia")).setValue(QDate::fromString(dia, Qt::ISODate));
    q.ParamByName(QStringLiteral("chave")).setValue(k);
    q.ParamByName(QStringLiteral("xml")).setValue(xml);
    q.ExecSQL();
  }
  // A voiding covers a range of numbers and carries no company. Both ends of the range go into the
  // file name: 20 and 22 give Inutilizacao.Ini_20.Fim_22.XML.
  void inutilizacao(int inicial, int final_, const QString& quando, const QByteArray& xml) {
    db::Query q(&ConexaoPrincipal());
    q.SQL.setText(QStringLiteral("insert into nfce_inutilizacao (numero_inicial, numero_final, data, xml)"
                                 " values (:ini, :fim, :data, :xml)"));
    q.ParamByName(QStringLiteral("ini")).setValue(inicial);
    q.ParamByName(QStringLiteral("fim")).setValue(final_);
    q.ParamByName(QStringLiteral("data")).setValue(QDateTime::fromString(quando, Qt::ISODate));
    q.ParamByName(QStringLiteral("xml")).setValue(xml);
    q.ExecSQL();
  }

  // November 2026 with every kind of document, and its neighbours.
  void mesCompleto() {
    // Sale ids, XML numbers and dates are deliberately out of step: sale 1 has number 15 and sale
    // 2 has number 12. A summary ordered by id or by date of insertion would therefore not match
    // the expected text.
    venda(1, "NFCE", 1, "2026-11-05T10:00:00", chave(1), nfce(chave(1), 15, "1234.50", "2026-11-05T10:00:00-03:00", "ANA"));
    // Sits on the first second of the month, which must be included. It was issued in contingency
    // and sent since, so it belongs with the authorised sales and in their summary.
    venda(2, "NFCE", 1, "2026-11-01T00:00:00", chave(2), nfce(chave(2), 12, "30.00", "2026-11-01T00:00:00-03:00", "BRUNO"),
          {}, true, true);
    // Contingency not yet sent: its XML goes to Contingencias and its 8,00 is in neither summary.
    venda(3, "NFCE", 1, "2026-11-20T12:00:00", chave(3), nfce(chave(3), 13, "8.00", "2026-11-20T12:00:00-03:00", "CAIO"),
          {}, true, false);
    // The last second of the month, the upper edge that must still be included. A cancelled NFC-e
    // puts two files in Cancelados and is left out of the issued list.
    venda(4, "NFCE", 2, "2026-11-30T23:59:59", chave(4), nfce(chave(4), 14, "20.00", "2026-11-30T23:59:59-03:00", "DORA"),
          kCancNFCe, false, false, 1, 20.0);
    venda(5, "SAT", 1, "2026-11-07T14:30:15", chaveSat(5), cfe(chaveSat(5), 123, "45.00", "20261107", "EVA"));
    // Unlike the cancelled NFC-e, this cancelled SAT sale keeps its authorised XML in Autorizados
    // and is counted in both summaries: 10,00 among the issued and 10,00 among the cancelled.
    venda(6, "SAT", 2, "2026-11-08T09:00:00", chaveSat(6), cfe(chaveSat(6), 124, "10.00", "20261108", "FABIO"), kCancSat,
          false, false, 1, 10.0);
    // The second company's sale, October's last moment and December's first.
    venda(7, "NFCE", 1, "2026-11-09T10:00:00", chave(7), nfce(chave(7), 99, "5.00", "2026-11-09T10:00:00-03:00", "GIL"),
          {}, false, false, 2);
    venda(8, "NFCE", 1, "2026-10-31T23:59:59", chave(8), nfce(chave(8), 98, "5.00", "2026-10-31T23:59:59-03:00", "HUGO"));
    venda(9, "NFCE", 1, "2026-12-01T00:00:00", chave(9), nfce(chave(9), 97, "5.00", "2026-12-01T00:00:00-03:00", "IVO"));
    inutilizacao(20, 22, "2026-11-10T08:00:00", kInutilizacao);
    inutilizacao(30, 31, "2026-12-02T08:00:00", kInutilizacao);
    notaSaida(1, "2026-11-12", chave(10), nfce(chave(10), 7, "999.99", "2026-11-12T11:00:00-03:00", "CLIENTE NF-E", 55));
    // Inside the month but cancelled, so neither its XML nor its 1,00 may appear under NFe.
    notaSaida(2, "2026-11-13", chave(11), nfce(chave(11), 8, "1.00", "2026-11-13T11:00:00-03:00", "CANCELADA", 55), 2);
    notaEntrada(1, "2026-11-14", chave(12), kCompra);
    notaEntrada(2, "2026-10-14", chave(13), kCompra);
  }

  QString arquivo(const QString& relativo) const { return QDir(programDir()).filePath(relativo); }
  // A file that is missing or cannot be opened reads as empty bytes, so an expected value has to
  // be non-empty for the comparison to prove that the file exists.
  QByteArray bytes(const QString& relativo) const {
    QFile f(arquivo(relativo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Every file below the folder, relative to the program folder, sorted.
  QStringList arvore(const QString& relativo) const {
    // Only files are collected: an empty folder leaves no trace, and a folder that does not exist
    // gives an empty list as well. A test that cares about the folder itself must ask QDir.
    QStringList lista;
    const QDir raiz(programDir());
    // A named std::function captured by reference, because a lambda has no name of its own to call
    // for the recursion.
    std::function<void(const QString&)> descer = [&](const QString& p) {
      QDir d(p);
      for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isDir())
          descer(fi.filePath());
        else
          lista << raiz.relativeFilePath(fi.filePath());
      }
    };
    descer(arquivo(relativo));
    lista.sort();
    return lista;
  }
  // The usual set-up of a run: November 2026, company 1, files only. A test that sends mail must
  // switch FSomenteGerar off after this call, since the call turns it on.
  void novembro(TExportacaoContabil& e) {
    e.ano = 2026;
    e.mes = 11;
    e.FSomenteGerar = true;
    e.empresa = 1;  // two companies: the screen keeps the sales to the one chosen
  }

  // Milliseconds of each wait the export asked for, in order, filled by the hook set in SetUp.
  QList<int> esperas_;
};

// Ending shared by the November summaries, month and year after underscores. The archives use dots
// instead, as in Notas.11.2026.zip.
const QString kNov = QStringLiteral("_11_2026.pdf");

// A list sorted and joined by line breaks, so a difference reads plainly.
std::string linhas(QStringList l) {
  // Sorts its own copy, so the caller's list keeps its order. Both sides of a comparison pass
  // through here, which makes the order of files or archive entries irrelevant.
  l.sort();
  return l.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExportacaoContabilTest, TheMonthIsWrittenFromTheDatabaseIntoTheFolderTreeByteForByte) {
  mesCompleto();
  TExportacaoContabil e;
  novembro(e);
  QStringList progresso;
  e.progresso = [&](const QString& t) { progresso << t; };
  ASSERT_TRUE(e.GerarDoBanco());
  // With FSomenteGerar on there is no e-mail step between the archive and the end.
  EXPECT_EQ(progresso, (QStringList{"Gerando XMLs", "Gerando Relatório PDF", "Gerando Zip", "Finalizando Processo"}));
  EXPECT_EQ(esperas_, (QList<int>{200, 200, 200, 800}));
  const QString c = QStringLiteral("Contabilidade/");
  // Twelve files: eight XMLs, three summaries and the archive. The exact list also proves what is
  // absent, such as sale 7 of the other company and sales 8 and 9, each one second outside the
  // month.
  EXPECT_EQ(linhas(arvore(QStringLiteral("Contabilidade"))), linhas((QStringList{c + "NFCe/Autorizados/" + chave(1) + ".XML", c + "NFCe/Autorizados/" + chave(2) + ".XML",
                         c + "NFCe/Autorizados/Enviados" + kNov, c + "NFCe/Cancelados/" + chave(4) + ".XML",
                         c + "NFCe/Cancelados/Canc." + chave(4) + ".XML", c + "NFCe/Cancelados/Cancelados" + kNov, c + "NFCe/Contingencias/Contingencia." + chave(3) + ".XML",
                         c + "NFCe/Inutilizados/Inutilizacao.Ini_20.Fim_22.XML", c + "NFe.Compras/" + chave(12) + ".XML",
                         c + "NFe/" + chave(10) + ".XML", c + "NFe/Enviados" + kNov, c + "Zip/Notas.11.2026.zip"})));
  // The SAT documents have a tree and an archive of their own, but no summary here: in a month
  // that also has other documents, their rows are in the NFCe lists.
  EXPECT_EQ(linhas(arvore(QStringLiteral("Contabilidade.MFe"))), linhas((QStringList{"Contabilidade.MFe/Autorizados/" + chaveSat(5) + ".XML",
                         "Contabilidade.MFe/Autorizados/" + chaveSat(6) + ".XML",
                         "Contabilidade.MFe/Cancelados/Canc." + chaveSat(6) + ".XML", "Contabilidade.MFe/MFe.11.2026.zip"})));
  struct Caso {
    QString arquivo;
    QByteArray esperado;
  };
  // One file of nearly every folder. The bytes must be those stored in the database, without
  // re-encoding or reformatting of the XML.
  const Caso casos[] = {
      {c + "NFCe/Autorizados/" + chave(1) + ".XML", nfce(chave(1), 15, "1234.50", "2026-11-05T10:00:00-03:00", "ANA")},
      {c + "NFCe/Cancelados/Canc." + chave(4) + ".XML", kCancNFCe},
      // the cancelled sale's authorised XML beside its cancellation
      {c + "NFCe/Cancelados/" + chave(4) + ".XML", nfce(chave(4), 14, "20.00", "2026-11-30T23:59:59-03:00", "DORA")},
      {c + "NFCe/Contingencias/Contingencia." + chave(3) + ".XML",
       nfce(chave(3), 13, "8.00", "2026-11-20T12:00:00-03:00", "CAIO")},
      {c + "NFCe/Inutilizados/Inutilizacao.Ini_20.Fim_22.XML", kInutilizacao},
      {c + "NFe.Compras/" + chave(12) + ".XML", kCompra},
      {"Contabilidade.MFe/Autorizados/" + chaveSat(5) + ".XML", cfe(chaveSat(5), 123, "45.00", "20261107", "EVA")},
      {"Contabilidade.MFe/Cancelados/Canc." + chaveSat(6) + ".XML", kCancSat},
  };
  for (const Caso& caso : casos) EXPECT_EQ(bytes(caso.arquivo), caso.esperado) << caso.arquivo.toStdString();
  // The totals count XML files and not summaries: eight under Contabilidade and three under
  // Contabilidade.MFe make 11, and the Notas archive accounts for the eight.
  EXPECT_EQ(e.arquivosGerados, 11);
  EXPECT_EQ(e.arquivosZipNotas, 8);
}

TEST_F(ExportacaoContabilTest, TheSummariesPrintTheirRowsByNumberWithTotalsAndCounts) {
  mesCompleto();
  TExportacaoContabil e;
  novembro(e);
  ASSERT_TRUE(e.GerarDoBanco());
  const QString emitidas = kvtest::TextoPdfSimples(bytes("Contabilidade/NFCe/Autorizados/Enviados" + kNov));
  const QString canceladas = kvtest::TextoPdfSimples(bytes("Contabilidade/NFCe/Cancelados/Cancelados" + kNov));
  const QString nfe = kvtest::TextoPdfSimples(bytes("Contabilidade/NFe/Enviados" + kNov));
  // Ordered by number, NFC-e and SAT together; the cancellations described by
  // their own sales; the count is the rows printed.
  EXPECT_EQ(emitidas,
            QStringLiteral("RELATÓRIO DE NOTAS EMITIDAS Emitido em: 15/12/2026 09:30\n\n"
                           "CUPOM VALOR EMISSÃO CLIENTE CHAVE ACESSO\n"
                           "12 30,00 01/11/2026 BRUNO %1\n15 1.234,50 05/11/2026 ANA %2\n"
                           "123 45,00 07/11/2026 EVA %3\n124 10,00 08/11/2026 FABIO %4\n\n"
                           "TOTAL R$ 1.319,50 QUANTIDADE TOTAL 4\n\n\n\n\nPágina 1 de 1\n")
                .arg(chave(2), chave(1), chaveSat(5), chaveSat(6)));
  EXPECT_EQ(canceladas,
            QStringLiteral("RELATÓRIO DE NOTAS CANCELADAS Emitido em: 15/12/2026 09:30\n\n"
                           "CUPOM VALOR EMISSÃO CLIENTE CHAVE ACESSO\n"
                           "14 20,00 30/11/2026 DORA %1\n124 10,00 08/11/2026 FABIO %2\n\n"
                           "TOTAL R$ 30,00 QUANTIDADE TOTAL 2\n\n\n\n\nPágina 1 de 1\n")
                .arg(chave(4), chaveSat(6)));
  EXPECT_EQ(nfe, QStringLiteral("RELATÓRIO DE NFe EMITIDAS Emitido em: 15/12/2026 09:30\n\n"
                                "CUPOM VALOR EMISSÃO CLIENTE CHAVE ACESSO\n"
                                "7 999,99 12/11/2026 CLIENTE NF-E %1\n\n"
                                "TOTAL R$ 999,99 QUANTIDADE TOTAL 1\n\n\n\n\nPágina 1 de 1\n")
                     .arg(chave(10)));
}

TEST_F(ExportacaoContabilTest, TheArchivesHoldEachFolderAtTheRootAndTheTwoIssuedListsUnderTheirFolders) {
  mesCompleto();
  TExportacaoContabil e;
  novembro(e);
  ASSERT_TRUE(e.GerarDoBanco());
  QStringList notas = arqzip::ListarEntradas(e.ArquivoZipNotas());
  // Eleven entries, the eight XMLs and three summaries. The NFC-e and NF-e lists have the same
  // file name, so without their folder prefix they would collide at the root; everything else has
  // a unique name.
  EXPECT_EQ(linhas(notas), linhas(QStringList{"Canc." + chave(4) + ".XML", chave(4) + ".XML", "Cancelados" + kNov, "Contingencia." + chave(3) + ".XML",
                                "Inutilizacao.Ini_20.Fim_22.XML", "NFCe/Enviados" + kNov, "NFe/Enviados" + kNov,
                                chave(1) + ".XML", chave(10) + ".XML", chave(12) + ".XML", chave(2) + ".XML"}));
  EXPECT_EQ(arqzip::LerEntrada(e.ArquivoZipNotas(), "NFe/Enviados" + kNov),
            bytes("Contabilidade/NFe/Enviados" + kNov));
  EXPECT_EQ(arqzip::LerEntrada(e.ArquivoZipNotas(), chave(12) + ".XML"), kCompra);
  EXPECT_EQ(linhas(arqzip::ListarEntradas(e.ArquivoZipMFe())),
            linhas({"Canc." + chaveSat(6) + ".XML", chaveSat(5) + ".XML", chaveSat(6) + ".XML"}));

  // A second run of the month makes both archives again from the database:
  // what was removed since is gone, what is new is in.
  ExecutaSQLTexto(QStringLiteral("delete from nota_entrada; delete from venda where tipofiscal = 'SAT' and sit_001 = 2;"));
  // Adds one document after removing one purchase, so the count stays at 11 and only the checks by
  // name can show that the content changed.
  venda(20, "NFCE", 1, "2026-11-21T10:00:00", chave(20), nfce(chave(20), 16, "2.00", "2026-11-21T10:00:00-03:00", "JOAO"));
  TExportacaoContabil segunda;
  novembro(segunda);
  ASSERT_TRUE(segunda.GerarDoBanco());
  EXPECT_FALSE(QFileInfo::exists(arquivo("Contabilidade/NFe.Compras/" + chave(12) + ".XML")));
  // The path depends on the month, so the first exporter's path also finds the archive the second
  // one made.
  notas = arqzip::ListarEntradas(e.ArquivoZipNotas());
  EXPECT_FALSE(notas.contains(chave(12) + ".XML"));
  EXPECT_TRUE(notas.contains(chave(20) + ".XML"));
  EXPECT_EQ(notas.size(), 11);
  // The two lists share a file name, so this checks that each entry holds its own content.
  EXPECT_NE(arqzip::LerEntrada(e.ArquivoZipNotas(), "NFCe/Enviados" + kNov),
            arqzip::LerEntrada(e.ArquivoZipNotas(), "NFe/Enviados" + kNov));
  // With the cancelled SAT sale deleted, all three of its traces are gone: the authorised XML, the
  // cancellation and its place in the archive.
  EXPECT_EQ(linhas(arqzip::ListarEntradas(e.ArquivoZipMFe())), linhas({chaveSat(5) + ".XML"}));
}

TEST_F(ExportacaoContabilTest, TheAccountantReceivesBothArchivesAndTheBodyAndTheRecipientIsSaved) {
  mesCompleto();
  // The server accepts the test account, and the next line stores a mail account pointing at it.
  // Both must be in place before the run, which sends as part of GerarDoBanco().
  kvtest::ServidorSmtpsLocal servidor(kvtest::kRemetenteEmailTeste, kvtest::kSenhaEmailTeste);
  kvtest::GravarContaEmailLocal(servidor);
  TExportacaoContabil e;
  novembro(e);
  e.FSomenteGerar = false;
  // The surrounding spaces are intentional: the server must receive, and the settings must keep,
  // the trimmed address.
  e.destinatario = QStringLiteral("  contador@exemplo.com.br ");
  e.assunto = QStringLiteral("Zandri - Sistema de Gerenciamento - Envio E-mail contabilidade.");
  e.mensagem = QStringLiteral("Segue o mês.");
  QStringList progresso;
  e.progresso = [&](const QString& t) { progresso << t; };
  ASSERT_TRUE(e.GerarDoBanco());
  EXPECT_EQ(progresso, (QStringList{"Gerando XMLs", "Gerando Relatório PDF", "Gerando Zip", "Enviando E-mail",
                                    "Finalizando Processo"}));
  EXPECT_EQ(e.CorpoEmail(), QStringLiteral("EMPRESA: KESTROVA COMERCIO DE ALIMENTOS LTDA\r\n\r\n"
                                           "Notas fiscais referente ao mês 11/2026\r\n\r\nSegue o mês."));
  const auto m = servidor.mensagens();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].para, (QList<QByteArray>{"contador@exemplo.com.br"}));
  const QByteArray& dados = m[0].dados;
  EXPECT_TRUE(dados.contains("Notas.11.2026.zip")) << dados.left(2000).toStdString();
  EXPECT_TRUE(dados.contains("MFe.11.2026.zip"));
  EXPECT_TRUE(dados.contains("Envio E-mail contabilidade."));
  // Both archives whole, and the body, as the message carries them (base64 in lines of 76).
  auto emLinhas = [](const QByteArray& b) {
    // Encodes as the message does, every line ending in CRLF, the last one included. For example,
    // 100 bytes become 136 characters, in lines of 76 and 60; an unbroken string would not be
    // found in the received data.
    const QByteArray b64 = b.toBase64();
    QByteArray s;
    for (qsizetype i = 0; i < b64.size(); i += 76) s += b64.mid(i, 76) + "\r\n";
    return s;
  };
  EXPECT_TRUE(dados.contains(emLinhas(bytes("Contabilidade/Zip/Notas.11.2026.zip"))));
  EXPECT_TRUE(dados.contains(emLinhas(bytes("Contabilidade.MFe/MFe.11.2026.zip"))));
  // Builds the same message again only to obtain its HTML body, which is then searched for in
  // encoded form in what the server received.
  const mail::Mensagem enviada = MensagemEmail("loja@exemplo.com.br", "contador@exemplo.com.br", e.assunto,
                                               e.CorpoEmail(), {});
  EXPECT_TRUE(dados.contains(emLinhas(enviada.html.toUtf8())));
  EXPECT_EQ(LerConfiguracaoTexto(QStringLiteral("EDEMAILENVIOCFE"), QString(), QString()),
            QStringLiteral("contador@exemplo.com.br"));
}

TEST_F(ExportacaoContabilTest, TheChosenCompanyLimitsTheSalesOnlyAndEachOptionItsOwnDocuments) {
  mesCompleto();
  // One run of the export: the company, the four option boxes and the exact XML files expected.
  // Company 0 means no restriction.
  struct Caso {
    const char* nome;
    int empresa;
    bool compra, mfe, nfce, nfe;
    QStringList xmls;  // the XML files written, by folder and name
  };
  const QString c = QStringLiteral("Contabilidade/");
  const QString m = QStringLiteral("Contabilidade.MFe/");
  // The voiding is part of this list although it has no company, which is why it appears again for
  // company 2.
  const QStringList nfceEmp1{c + "NFCe/Autorizados/" + chave(1) + ".XML", c + "NFCe/Autorizados/" + chave(2) + ".XML",
                             c + "NFCe/Cancelados/" + chave(4) + ".XML", c + "NFCe/Cancelados/Canc." + chave(4) + ".XML",
                             c + "NFCe/Contingencias/Contingencia." + chave(3) + ".XML",
                             c + "NFCe/Inutilizados/Inutilizacao.Ini_20.Fim_22.XML"};
  const QStringList mfe{m + "Autorizados/" + chaveSat(5) + ".XML", m + "Autorizados/" + chaveSat(6) + ".XML",
                        m + "Cancelados/Canc." + chaveSat(6) + ".XML"};
  const QStringList compra{c + "NFe.Compras/" + chave(12) + ".XML"};
  const QStringList nfe{c + "NFe/" + chave(10) + ".XML"};
  const Caso casos[] = {
      {"every company", 0, true, true, true, true,
       nfceEmp1 + QStringList{c + "NFCe/Autorizados/" + chave(7) + ".XML"} + mfe + compra + nfe},
      {"company 1", 1, true, true, true, true, nfceEmp1 + mfe + compra + nfe},
      {"company 2: its sale, the voiding, NF-e and purchases", 2, true, true, true, true,
       QStringList{c + "NFCe/Autorizados/" + chave(7) + ".XML", c + "NFCe/Inutilizados/Inutilizacao.Ini_20.Fim_22.XML"} +
           compra + nfe},
      {"NF-e Compra only", 1, true, false, false, false, compra},
      {"MF-e only", 1, false, true, false, false, mfe},
      {"NFC-e only", 1, false, false, true, false, nfceEmp1},
      {"NF-e only", 1, false, false, false, true, nfe},
  };
  // The cases share one database and one folder tree, so each also checks that a run clears the
  // XMLs of the one before: "MF-e only" follows a purchases run and must not find the purchase.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TExportacaoContabil e;
    novembro(e);
    e.empresa = caso.empresa;
    e.gerarCompra = caso.compra;
    e.gerarMFe = caso.mfe;
    e.gerarNFCe = caso.nfce;
    e.gerarNFe = caso.nfe;
    ASSERT_TRUE(e.GerarDoBanco());
    QStringList xmls;
    for (const QString& f : arvore("Contabilidade") + arvore("Contabilidade.MFe"))
      if (f.endsWith(QLatin1String(".XML"))) xmls << f;
    EXPECT_EQ(linhas(xmls), linhas(caso.xmls));
    // Company 2 has no SAT sales, so even with the option on there is nothing to archive and no
    // file may be left.
    EXPECT_EQ(QFileInfo::exists(e.ArquivoZipMFe()), caso.mfe && caso.empresa != 2);
    EXPECT_EQ(QFileInfo::exists(arquivo("Contabilidade/NFe/Enviados" + kNov)), caso.nfe);
    // Removes this case's archives, so that the existence check of the next case speaks for its
    // own run only.
    QFile::remove(e.ArquivoZipNotas());
    QFile::remove(e.ArquivoZipMFe());
  }
}

TEST_F(ExportacaoContabilTest, AnEmptyMonthSaysSoAfterThePdfsAndMakesNoArchive) {
  mesCompleto();
  TExportacaoContabil e;
  // September has no document of any kind in the data. Sending is on and a recipient is given, so
  // only the empty result can stop the run before the mail.
  e.ano = 2026;
  e.mes = 9;
  e.FSomenteGerar = false;
  e.destinatario = QStringLiteral("contador@exemplo.com.br");
  // Archives an earlier run of the month made, with documents removed since: never kept, never sent.
  writeFile("Contabilidade/Zip/Notas.09.2026.zip", "antigo");
  writeFile("Contabilidade.MFe/MFe.09.2026.zip", "antigo");
  // The dialog must be scripted before the run that opens it.
  dialogos_->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum XML encontrado na base, verifique..."));
  EXPECT_FALSE(e.GerarDoBanco());
  EXPECT_FALSE(QFileInfo::exists(e.ArquivoZipNotas()));
  EXPECT_FALSE(QFileInfo::exists(e.ArquivoZipMFe()));
  // The two NFCe lists are made before the check for documents, so they exist without rows. The
  // NF-e list is not made when there is no NF-e.
  EXPECT_EQ(linhas(arvore("Contabilidade")), linhas((QStringList{"Contabilidade/NFCe/Autorizados/Enviados_09_2026.pdf",
                                                  "Contabilidade/NFCe/Cancelados/Cancelados_09_2026.pdf"})));
  EXPECT_TRUE(arvore("Contabilidade.MFe").isEmpty());
  // arvore() cannot show an empty folder, so the archive folder, emptied of its old file, is
  // checked on its own.
  EXPECT_TRUE(QDir(arquivo("Contabilidade/Zip")).exists());
  // The recipient is not saved, because the run ended before sending.
  EXPECT_EQ(LerConfiguracaoTexto(QStringLiteral("EDEMAILENVIOCFE"), QString(), QString()), QString());
}

TEST_F(ExportacaoContabilTest, AnMfeOnlyMonthPutsBothListsInTheMfeFoldersAndArchive) {
  // With SAT sales alone, the summaries have no NFCe folder to go to. One authorised and one
  // cancelled sale are enough to fill both lists.
  venda(5, "SAT", 1, "2026-11-07T14:30:15", chaveSat(5), cfe(chaveSat(5), 123, "45.00", "20261107", "EVA"));
  venda(6, "SAT", 2, "2026-11-08T09:00:00", chaveSat(6), cfe(chaveSat(6), 124, "10.00", "20261108", "FABIO"), kCancSat,
        false, false, 1, 10.0);
  // Files an earlier run left in the folders go first.
  writeFile("Contabilidade/NFCe/Autorizados/antigo.XML", "x");
  TExportacaoContabil e;
  novembro(e);
  ASSERT_TRUE(e.GerarDoBanco());
  EXPECT_TRUE(arvore("Contabilidade").isEmpty()) << arvore("Contabilidade").join(' ').toStdString();
  // Here the lists sit at the root of the archive without a folder prefix: only one of them is
  // called Enviados, so no names collide.
  EXPECT_EQ(linhas(arqzip::ListarEntradas(e.ArquivoZipMFe())), linhas({"Canc." + chaveSat(6) + ".XML", "Cancelados" + kNov, "Enviados" + kNov,
                              chaveSat(5) + ".XML", chaveSat(6) + ".XML"}));
  const QString texto = kvtest::TextoPdfSimples(bytes("Contabilidade.MFe/Autorizados/Enviados" + kNov));
  EXPECT_TRUE(texto.contains(QStringLiteral("123 45,00 07/11/2026 EVA ") + chaveSat(5))) << texto.toStdString();
  EXPECT_FALSE(QFileInfo::exists(e.ArquivoZipNotas()));
}

TEST_F(ExportacaoContabilTest, AKeyThatWouldLeaveItsFolderStopsTheRunAndWritesNothingOutside) {
  // The key read from the database becomes a file name, so it must be a plain name. The cases are
  // steps to a parent folder, a subfolder, a backslash, which is a separator on Windows, and a
  // leading dot.
  const QString casos[] = {"../../fora", "sub/arquivo", "..\\fora", ".oculto"};
  for (const QString& k : casos) {
    SCOPED_TRACE(k.toStdString());
    // Every case inserts purchase 1 again, so the previous one has to go first.
    ExecutaSQLTexto(QStringLiteral("delete from nota_entrada"));
    notaEntrada(1, "2026-11-14", k, kCompra);
    TExportacaoContabil e;
    novembro(e);
    EXPECT_THROW(e.GerarDoBanco(), std::runtime_error);
    // Where the keys would lead from Contabilidade/NFe.Compras: "../../fora" two levels up to the
    // program folder, and "..\fora" one level up to Contabilidade.
    EXPECT_FALSE(QFileInfo::exists(arquivo("fora.XML")));
    EXPECT_FALSE(QFileInfo::exists(arquivo("Contabilidade/fora.XML")));
    EXPECT_TRUE(arvore("Contabilidade/NFe.Compras").isEmpty());
  }
}

// ----- the screen

class EnvioCFeTest : public ExportacaoContabilTest {};

TEST_F(EnvioCFeTest, ThePreviousMonthIsPreselected) {
  struct Caso {
    QDate hoje;
    QString ano, mes;
  };
  // January must step back into the previous year. On the 31st, the previous month may have no
  // such day: December 31 must give November and March 31 must give February, not a date that
  // spills back into the current month.
  const Caso casos[] = {{QDate(2027, 1, 15), "2026", "12 - Dezembro"},
                        {QDate(2027, 1, 1), "2026", "12 - Dezembro"},
                        {QDate(2026, 12, 31), "2026", "11 - Novembro"},
                        {QDate(2026, 3, 31), "2026", "02 - Fevereiro"},
                        {QDate(2026, 2, 1), "2026", "01 - Janeiro"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.hoje.toString(Qt::ISODate).toStdString());
    // The clock is set before the form is created, because the selection is already made when the
    // constructor returns. TearDown removes it.
    app::setClock([d = caso.hoje] { return QDateTime(d, QTime(10, 0)); });
    TfrmEnvioCFe f;
    // The list offers two years, the previous one first. That is why January 2027 selects item 0,
    // while the 2026 cases select the other item.
    EXPECT_EQ(f.cbAno->count(), 2);
    EXPECT_EQ(f.cbAno->itemText(0), QString::number(caso.hoje.year() - 1));
    EXPECT_EQ(f.cbAno->currentText(), caso.ano);
    EXPECT_EQ(f.cbMes->currentText(), caso.mes);
    EXPECT_EQ(f.cbTipoFiscal->currentText(), QStringLiteral("NFCE"));
  }
}

TEST_F(EnvioCFeTest, AnEmptyRecipientStopsBeforeWritingAndGerarWritesWithoutSending) {
  mesCompleto();
  // Stored before the form is created; this setting is what makes the MF-e option start checked,
  // in contrast with the company chooser test, which leaves it unset.
  GravarGeralBoolean(QStringLiteral("ckUtilizaSAT"), true);
  TfrmEnvioCFe f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Utilitário de envio de arquivos NFCe"));
  f.FormShow();
  EXPECT_TRUE(f.CkbGerarMFe->isChecked());
  EXPECT_EQ(f.cbMes->currentText(), QStringLiteral("11 - Novembro"));
  // Spaces alone count as no recipient. The check comes before any file is written, so the folder
  // must not even exist afterwards.
  f.edDestinatario->setText(QStringLiteral("   "));
  dialogos_->expectMessage(QStringLiteral("Atenção"), QStringLiteral("O destinatário não foi informado!"));
  f.btEnviarClick();
  EXPECT_FALSE(QDir(arquivo("Contabilidade")).exists());
  // No mail account is set: a send would show its error, which no script answers.
  // A "Gerar" of an empty month stops at its message and leaves "Gerar / Enviar" sending.
  f.cbMes->setCurrentIndex(8);
  dialogos_->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum XML encontrado na base, verifique..."));
  f.btGerarClick();
  // "Gerar" borrows the files-only flag for one run. It must be off again even when the run fails,
  // or the next "Gerar / Enviar" would write the files and silently send nothing.
  EXPECT_FALSE(f.FSomenteGerar);
  f.cbMes->setCurrentIndex(10);
  // The recipient is still blank here, so this also shows that "Gerar" does not ask for one.
  f.btGerarClick();
  EXPECT_FALSE(f.FSomenteGerar);
  EXPECT_TRUE(QFileInfo::exists(f.Exportacao().ArquivoZipNotas()));
  EXPECT_TRUE(QFileInfo::exists(f.Exportacao().ArquivoZipMFe()));
  EXPECT_EQ(LerConfiguracaoTexto(QStringLiteral("EDEMAILENVIOCFE"), QString(), QString()), QString());

  // "Gerar / Enviar" then sends, with the screen's subject and message.
  kvtest::ServidorSmtpsLocal servidor(kvtest::kRemetenteEmailTeste, kvtest::kSenhaEmailTeste);
  kvtest::GravarContaEmailLocal(servidor);
  f.edDestinatario->setText(QStringLiteral("contador@exemplo.com.br"));
  f.meMensagem->setPlainText(QStringLiteral("Obrigado."));
  f.btEnviarClick();
  const auto m = servidor.mensagens();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_TRUE(m[0].dados.contains("Subject: Zandri - Sistema de Gerenciamento - Envio E-mail contabilidade.\r\n"))
      << m[0].dados.left(600).toStdString();
  EXPECT_TRUE(f.Exportacao().CorpoEmail().endsWith(QStringLiteral("\r\n\r\nObrigado.")));
  EXPECT_EQ(LerConfiguracaoTexto(QStringLiteral("EDEMAILENVIOCFE"), QString(), QString()),
            QStringLiteral("contador@exemplo.com.br"));
}

TEST_F(EnvioCFeTest, TheCompanyChooserShowsWithTwoCompaniesAndTheMfeOptionOnlyOnSat) {
  mesCompleto();
  GravarConfiguracaoTexto(QStringLiteral("EDEMAILENVIOCFE"), QStringLiteral("guardado@exemplo.com.br"));
  {
    // The scope ends this form before the second company is deleted, so the form created
    // afterwards reads the companies anew.
    TfrmEnvioCFe f;
    EXPECT_EQ(f.edDestinatario->text(), QStringLiteral("guardado@exemplo.com.br"));
    f.FormShow();
    // The form is never shown, so isVisible() would be false for every control. isVisibleTo()
    // tells whether the control would appear if the form did.
    EXPECT_TRUE(f.DBLookupComboBoxEmpresa->isVisibleTo(&f));
    EXPECT_TRUE(f.lbEmpresa->isVisibleTo(&f));
    EXPECT_EQ(f.DBLookupComboBoxEmpresa->count(), 2);
    EXPECT_EQ(f.DBLookupComboBoxEmpresa->currentData().toInt(), 1);
    EXPECT_FALSE(f.CkbGerarMFe->isVisibleTo(&f));
    EXPECT_FALSE(f.CkbGerarMFe->isChecked());
    // Looked up by company number and not by position, so the test does not depend on the order of
    // the list.
    f.DBLookupComboBoxEmpresa->setCurrentIndex(f.DBLookupComboBoxEmpresa->findData(2));
    f.btGerarClick();
    EXPECT_EQ(f.Exportacao().empresa, 2);
    // Only sale 7 was issued by company 2; sale 1 belongs to company 1 and must stay out.
    EXPECT_TRUE(QFileInfo::exists(arquivo("Contabilidade/NFCe/Autorizados/" + chave(7) + ".XML")));
    EXPECT_FALSE(QFileInfo::exists(arquivo("Contabilidade/NFCe/Autorizados/" + chave(1) + ".XML")));
    EXPECT_TRUE(arvore("Contabilidade.MFe").isEmpty());
  }
  ExecutaSQLTexto(QStringLiteral("delete from empresas where emp_001 = 2"));
  TfrmEnvioCFe f;
  f.FormShow();
  EXPECT_FALSE(f.DBLookupComboBoxEmpresa->isVisibleTo(&f));
  EXPECT_FALSE(f.lbEmpresa->isVisibleTo(&f));
  f.btGerarClick();
  // With a single company no choice is made and 0 is passed, which lifts the restriction. Sale 7
  // is therefore exported even though the company that issued it is no longer registered.
  EXPECT_EQ(f.Exportacao().empresa, 0);
  EXPECT_TRUE(QFileInfo::exists(arquivo("Contabilidade/NFCe/Autorizados/" + chave(7) + ".XML")));
}

TEST_F(EnvioCFeTest, TheFormIsRegisteredByName) {
  // The factory finds the form by its name as text, so a missing registration would show only at
  // run time. The cast checks that the name leads to this class and not to another form.
  auto f = CriarFormulario(QStringLiteral("TfrmEnvioCFe"), nullptr, {});
  ASSERT_TRUE(f);
  EXPECT_NE(dynamic_cast<TfrmEnvioCFe*>(f.get()), nullptr);
}

}  // namespace
