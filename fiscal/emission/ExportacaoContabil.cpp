/*
 * Exports one month of fiscal documents from the database to folders under the program directory,
 * prints PDF lists of them, packs the folders into zip archives and e-mails these to the
 * accountant. GerarDoBanco drives the steps, and their order matters: folders are emptied, queries
 * opened, XMLs written, lists printed from memory tables filled along the way, then folders zipped
 * and sent. The steps hand work on through those folders and tables, the open queries and the file
 * counters, so a step run alone works on whatever the last run left. Failures to create a folder
 * or write an XML are raised as exceptions and end the run there.
 */
#include "fiscal/emission/ExportacaoContabil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/sat/CFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Timers.h"
#include "platform/ui/Dialogs.h"
#include "reports/Saida.h"
#include "shell/Email.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// The closing slash is part of the contract: callers build file paths as folder + name, with no
// separator of their own.
QString pasta(const QString& relativo) { return QDir(app::programDir()).filePath(relativo) + QLatin1Char('/'); }

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

const char kSemDocumentos[] = "Nenhum XML encontrado na base, verifique...";

}  // namespace

TExportacaoContabil::TExportacaoContabil()
    : FDirNFCe(pasta(QStringLiteral("Contabilidade/NFCe/Autorizados"))),
      FDirNFCeCanc(pasta(QStringLiteral("Contabilidade/NFCe/Cancelados"))),
      FDirNFCeContingencia(pasta(QStringLiteral("Contabilidade/NFCe/Contingencias"))),
      FDirNFCeInu(pasta(QStringLiteral("Contabilidade/NFCe/Inutilizados"))),
      FDirNFe(pasta(QStringLiteral("Contabilidade/NFe"))),
      FDirCompra(pasta(QStringLiteral("Contabilidade/NFe.Compras"))),
      FDirMFe(pasta(QStringLiteral("Contabilidade.MFe/Autorizados"))),
      FDirMFeCanc(pasta(QStringLiteral("Contabilidade.MFe/Cancelados"))) {
  for (db::Query* q : {&qrNFCe, &qrNFCeCanc, &qrNFe, &qrCompra, &qrContingencia, &qrMFe, &qrMFeCanc, &qrInutilizacao})
    q->setConnection(&ConexaoPrincipal());
  // The three tables share one layout, which lets adicionarLinha and RelatorioResumo work on
  // whichever they are given.
  criarTabela(CdsDados);
  criarTabela(CdsCanc);
  criarTabela(CdsDadosNFe);
}

TExportacaoContabil::~TExportacaoContabil() = default;

void TExportacaoContabil::criarTabela(db::MemTable& t) {
  t.addField(QStringLiteral("NUMERO"), db::FieldType::Integer);
  t.addField(QStringLiteral("VALOR"), db::FieldType::Float);
  t.addField(QStringLiteral("DATA"), db::FieldType::Date);
  t.addField(QStringLiteral("CLIENTE"), db::FieldType::String, 100);
  t.addField(QStringLiteral("CHAVE"), db::FieldType::String, 100);
  t.CreateDataSet();
}

QString TExportacaoContabil::DirZip() const { return pasta(QStringLiteral("Contabilidade/Zip")); }

// Month 3 of 2024 gives Notas.03.2024.zip. The name depends on mes and ano alone, so a second run
// for the same month meets the first one's file.
QString TExportacaoContabil::ArquivoZipNotas() const {
  return DirZip() + QStringLiteral("Notas.%1.%2.zip").arg(doisDigitos(mes)).arg(ano, 4, 10, QLatin1Char('0'));
}

// This archive lies in the parent of the two MF-e folders, not inside them, so packing those
// folders cannot pick up the archive itself.
QString TExportacaoContabil::ArquivoZipMFe() const {
  return pasta(QStringLiteral("Contabilidade.MFe")) +
         QStringLiteral("MFe.%1.%2.zip").arg(doisDigitos(mes)).arg(ano, 4, 10, QLatin1Char('0'));
}

QDateTime TExportacaoContabil::Inicio() const { return QDateTime(QDate(ano, mes, 1), QTime(0, 0)); }

// Last millisecond of the month, because the queries use BETWEEN, which includes both ends. For
// February 2024: day 1 plus 29 - 1 days is the 29th, at 23:59:59.999. Stopping at midnight would
// lose the sales of the last day.
QDateTime TExportacaoContabil::Fim() const {
  const QDate inicio(ano, mes, 1);
  return QDateTime(inicio.addDays(inicio.daysInMonth() - 1), QTime(23, 59, 59, 999));
}

// Returns false when the month has no XML, after telling the user, and true once the archives are
// made and, unless FSomenteGerar is set, the e-mail step has run. The optional progresso callback
// gets a text before the main steps.
bool TExportacaoContabil::GerarDoBanco() {
  // Checked before anything is touched, since folder contents, archive names and query limits all
  // follow from mes and ano. Month 13, for example, ends here with the earlier export still in
  // place.
  if (!QDate(ano, mes, 1).isValid()) throw std::runtime_error("Mês de exportação inválido.");
  // Tables, counters, flags and PDF paths are reset because the same object can run more than
  // once; rows or counts of an earlier month would otherwise enter this month's lists and decide
  // which archives are made.
  for (db::MemTable* t : {&CdsDados, &CdsCanc, &CdsDadosNFe}) t->EmptyDataSet();
  arquivosGerados = 0;
  arquivosZipNotas = 0;
  zipMFeGerado = false;
  zipNotasGerado = false;
  pdfEmitidas.clear();
  pdfCanceladas.clear();
  pdfNFe.clear();
  auto mostrar = [this](const QString& texto) {
    if (progresso) progresso(texto);
  };

  PrepararPastas();
  AbrirConsultasExportacao();
  mostrar(QStringLiteral("Gerando XMLs"));
  GerarArquivosXML();
  app::esperar(200);
  mostrar(QStringLiteral("Gerando Relatório PDF"));
  GerarRelatoriosPDF();
  app::esperar(200);
  // The counter grows in gravar alone, so the PDF lists, which are printed even without rows, do
  // not make an empty month look like one with documents.
  if (arquivosGerados == 0) {
    ui::Informacao(QString::fromUtf8(kSemDocumentos));
    return false;
  }
  mostrar(QStringLiteral("Gerando Zip"));
  GerarZip();
  app::esperar(200);
  if (!FSomenteGerar) {
    mostrar(QStringLiteral("Enviando E-mail"));
    EnviarEmailContabilidade();
  }
  mostrar(QStringLiteral("Finalizando Processo"));
  app::esperar(800);
  return true;
}

void TExportacaoContabil::PrepararPastas() {
  for (const QString* p : {&FDirNFCe, &FDirNFCeCanc, &FDirNFCeContingencia, &FDirNFCeInu, &FDirNFe, &FDirCompra,
                           &FDirMFe, &FDirMFeCanc}) {
    // The archives take whatever files a folder holds, so a file left from another month would be
    // packed with this one.
    if (QDir(*p).exists()) ApagarArquivosPasta(*p);
    if (!QDir().mkpath(*p)) throw std::runtime_error(("Não foi possível criar a pasta " + *p).toStdString());
  }
  if (!QDir().mkpath(DirZip())) throw std::runtime_error(("Não foi possível criar a pasta " + DirZip()).toStdString());
  // The month's archives are made again from the database each run: one of an
  // earlier run would keep a document removed or corrected since, and would
  // be sent when this run makes none.
  for (const QString& zip : {ArquivoZipNotas(), ArquivoZipMFe()})
    if (QFileInfo::exists(zip) && !QFile::remove(zip))
      throw std::runtime_error(("Não foi possível apagar o arquivo " + zip).toStdString());
}

// Opens q for the month. The text must contain :INI and :FIM and end inside its WHERE clause,
// because the company condition is appended as a further AND; an ORDER BY at the end would break
// it, and an OR must stand in parentheses, as in the NFC-e query. The company filter applies only
// with porEmpresa true and empresa above 0; otherwise documents of every company come back.
void TExportacaoContabil::abrir(db::Query& q, const QString& sql, bool porEmpresa) {
  q.Close();
  const bool comEmpresa = porEmpresa && empresa > 0;
  q.SQL.setText(sql + (comEmpresa ? QStringLiteral(" AND EMPRESA_EMISSAO = :EMPRESA") : QString()));
  q.ParamByName(QStringLiteral("INI")).setValue(Inicio());
  q.ParamByName(QStringLiteral("FIM")).setValue(Fim());
  // The parameter exists in the text only when the condition was appended, so both depend on the
  // same flag.
  if (comEmpresa) q.ParamByName(QStringLiteral("EMPRESA")).setValue(empresa);
  q.Open();
}

void TExportacaoContabil::AbrirConsultasExportacao() {
  // A sale issued in contingency counts here only once it has been sent. Until then the
  // qrContingencia query takes it, so the same sale does not land in both folders.
  abrir(qrNFCe,
        QStringLiteral("SELECT * FROM VENDA WHERE XML_NFCE IS NOT NULL AND tipofiscal = 'NFCE' AND SIT_001 <> 2"
                       " AND VEN_037 BETWEEN :INI AND :FIM"
                       " AND (NFCE_CONTINGENCIA = FALSE OR NFCE_CONTINGENCIA_ENVIADA = TRUE)"),
        true);
  abrir(qrNFCeCanc,
        QStringLiteral("SELECT * FROM VENDA WHERE XML_NFCE_CANCELAMENTO IS NOT NULL AND tipofiscal = 'NFCE'"
                       " AND SIT_001 = 2 AND VEN_037 BETWEEN :INI AND :FIM"),
        true);
  abrir(qrNFe,
        QStringLiteral("SELECT * FROM NOTA_SAIDA WHERE XML_NFE IS NOT NULL AND ID_SITUACAO <> 2"
                       " AND DATA_SAIDA BETWEEN :INI AND :FIM"),
        false);
  abrir(qrCompra,
        QStringLiteral("SELECT * FROM NOTA_ENTRADA WHERE XML_NFE IS NOT NULL AND ID_SITUACAO <> 2"
                       " AND DATA_ENTRADA BETWEEN :INI AND :FIM"),
        false);
  abrir(qrContingencia,
        QStringLiteral("SELECT * FROM VENDA WHERE XML_NFCE IS NOT NULL AND tipofiscal = 'NFCE' AND SIT_001 <> 2"
                       " AND VEN_037 BETWEEN :INI AND :FIM"
                       " AND NFCE_CONTINGENCIA = TRUE AND NFCE_CONTINGENCIA_ENVIADA = FALSE"),
        true);
  // Unlike the NFC-e query, this one does not look at SIT_001. A cancelled SAT sale that has both
  // XMLs is therefore found here and by qrMFeCanc: its sale XML goes to the authorised folder and
  // its cancellation to the cancelled one.
  abrir(qrMFe,
        QStringLiteral("SELECT * FROM VENDA WHERE XML_NFCE IS NOT NULL AND tipofiscal = 'SAT'"
                       " AND VEN_037 BETWEEN :INI AND :FIM"),
        true);
  abrir(qrMFeCanc,
        QStringLiteral("SELECT * FROM VENDA WHERE XML_NFCE_CANCELAMENTO IS NOT NULL AND tipofiscal = 'SAT'"
                       " AND VEN_037 BETWEEN :INI AND :FIM"),
        true);
  abrir(qrInutilizacao,
        QStringLiteral("SELECT * FROM NFCE_INUTILIZACAO WHERE XML IS NOT NULL AND DATA BETWEEN :INI AND :FIM"),
        false);
}

// Writes one XML column of the current row to dir + nome. False means the column was empty and
// nothing was written or counted, which callers use to skip the summary row; a bad name or a
// failed write raises instead.
bool TExportacaoContabil::gravar(db::Query& q, const QString& campo, const QString& dir, const QString& nome,
                                 bool contaNoZip) {
  const QByteArray bytes = q.FieldByName(campo).AsBytes();
  if (bytes.isEmpty()) return false;
  // The name comes from a key column (a supplier's key among them): it must
  // name a file of this folder, never a path that leaves it.
  if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1String("..")) ||
      nome.startsWith(QLatin1Char('.')))
    throw std::runtime_error(("Chave de acesso inválida para o nome do arquivo: " + nome).toStdString());
  const QString caminho = dir + nome;
  QFile f(caminho);
  // A short write or failed flush counts as failure, so a full disk stops the export instead of
  // letting a cut XML into the archive. The file closes when f leaves scope, before the caller
  // reads it back for the summary.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
    throw std::runtime_error(("Não foi possível gravar o arquivo " + caminho + ": " + f.errorString()).toStdString());
  // The first counter tells whether the month has any document; the second covers only files meant
  // for the notes archive. MF-e files pass contaNoZip as false and raise only the first.
  ++arquivosGerados;
  if (contaNoZip) ++arquivosZipNotas;
  return true;
}

// Adds one line to a summary table. Texts are cut to the 100 characters that criarTabela gives the
// fields, and an invalid date is stored as null.
void TExportacaoContabil::adicionarLinha(db::MemTable& t, int numero, double valor, const QDate& data,
                                         const QString& cliente, const QString& chave) {
  t.Append();
  t.FieldByName(QStringLiteral("NUMERO")).setValue(numero);
  t.FieldByName(QStringLiteral("VALOR")).setValue(valor);
  t.FieldByName(QStringLiteral("DATA")).setValue(data.isValid() ? QVariant(data) : QVariant());
  t.FieldByName(QStringLiteral("CLIENTE")).setValue(cliente.left(100));
  t.FieldByName(QStringLiteral("CHAVE")).setValue(chave.left(100));
  t.Post();
}

namespace {

// The 44 digits of an access key written as "NFe..." or "CFe...".
QString SemPrefixoChave(const QString& id) {
  QString chave = id;
  if (chave.startsWith(QLatin1String("NFe")) || chave.startsWith(QLatin1String("CFe"))) chave = chave.mid(3);
  return chave;
}

}  // namespace

// Reads the XML back from the file gravar has just written and adds its row to the given table.
// The component is created at first use and then kept, so its list must be cleared before each
// load; n refers into that list and is valid only until the next Clear. A file that loads no
// invoice raises.
void TExportacaoContabil::AdicionarResumo(const QString& arquivo, db::MemTable& tabela) {
  if (!nfe_) nfe_ = dfe::Criar<vvnNFe::TVUVeNFe>();
  vvnNFe::TNotasFiscais& notas = nfe_->NotasFiscais();
  notas.Clear();
  notas.LoadFromFile(arquivo);
  if (notas.Count() == 0) throw std::runtime_error(("Arquivo não é uma NF-e: " + arquivo).toStdString());
  const vvnNFe::TNFe& n = notas.Items(notas.Count() - 1).NFe();
  adicionarLinha(tabela, n.Ide.nNF, n.Total.ICMSTot.vNF.ToDouble(), n.Ide.dEmi.Data(), n.Dest.xNome,
                 SemPrefixoChave(n.infNFe.ID));
}

void TExportacaoContabil::AdicionarResumoCFe(const QString& arquivo) {
  vvnCFe::TCFe cfe;
  cfe.LoadFromFile(arquivo);
  adicionarLinha(CdsDados, cfe.ide.nCFe, cfe.Total.vCFe.ToDouble(), cfe.ide.dhEmi.Data(), cfe.Dest.xNome,
                 SemPrefixoChave(cfe.infCFe.ID));
}

// Expects q on a row of one of the two cancellation queries. The coupon number column is the
// starting value; it stays, with an empty consumer, when the sale's XML is missing or, for an
// NFC-e, does not load. A list row is thus added even where AdicionarResumo would raise.
void TExportacaoContabil::AdicionarResumoCancelamento(db::Query& q, bool sat) {
  // The cancellation answer is no sale document: the row describes the
  // cancelled sale, its number and consumer from the sale's own XML, the
  // value, date and key from its columns.
  int numero = q.FieldByName(QStringLiteral("numero_cupom")).AsInteger();
  QString cliente;
  const QByteArray xml = q.FieldByName(QStringLiteral("XML_NFCE")).AsBytes();
  if (!xml.isEmpty()) {
    if (sat) {
      vvnCFe::TCFe cfe;
      cfe.SetXMLString(xml);
      numero = cfe.ide.nCFe;
      cliente = cfe.Dest.xNome;
    } else {
      if (!nfe_) nfe_ = dfe::Criar<vvnNFe::TVUVeNFe>();
      vvnNFe::TNotasFiscais& notas = nfe_->NotasFiscais();
      notas.Clear();
      if (notas.LoadFromString(xml)) {
        const vvnNFe::TNFe& n = notas.Items(notas.Count() - 1).NFe();
        numero = n.Ide.nNF;
        cliente = n.Dest.xNome;
      }
    }
  }
  adicionarLinha(CdsCanc, numero, q.FieldByName(QStringLiteral("VEN_009")).AsFloat(),
                 q.FieldByName(QStringLiteral("VEN_037")).AsDateTime().date(), cliente,
                 q.FieldByName(QStringLiteral("VEN_038")).AsString());
}

// Walks the queries that AbrirConsultasExportacao opened, limited to the kinds the user chose.
// Each list row is added only after its file was written, so a row without XML content does not
// appear in the lists.
void TExportacaoContabil::GerarArquivosXML() {
  const QString xml = QStringLiteral(".XML");
  // A blank key is not passed over when there is XML to write: the names become .XML, Canc..XML or
  // Contingencia..XML, and gravar refuses the first for its leading dot and the others for the
  // double dot.
  auto chave = [](db::Query& q) { return q.FieldByName(QStringLiteral("VEN_038")).AsString().trimmed(); };
  if (gerarNFCe) {
    for (qrNFCe.First(); !qrNFCe.Eof(); qrNFCe.Next()) {
      const QString nome = chave(qrNFCe) + xml;
      if (gravar(qrNFCe, QStringLiteral("XML_NFCE"), FDirNFCe, nome, true)) AdicionarResumo(FDirNFCe + nome, CdsDados);
    }
    // A cancelled NFC-e travels with the document it cancels: the accountant
    // needs the authorised XML and its cancellation event together.
    for (qrNFCeCanc.First(); !qrNFCeCanc.Eof(); qrNFCeCanc.Next()) {
      // The result is ignored on purpose of the list: only the cancellation below adds a row, so
      // the pair of files counts as one cancelled sale. The prefix Canc. keeps the two apart, as
      // they share folder and key.
      gravar(qrNFCeCanc, QStringLiteral("XML_NFCE"), FDirNFCeCanc, chave(qrNFCeCanc) + xml, true);
      if (gravar(qrNFCeCanc, QStringLiteral("XML_NFCE_CANCELAMENTO"), FDirNFCeCanc,
                 QStringLiteral("Canc.") + chave(qrNFCeCanc) + xml, true))
        AdicionarResumoCancelamento(qrNFCeCanc, false);
    }
    for (qrContingencia.First(); !qrContingencia.Eof(); qrContingencia.Next())
      gravar(qrContingencia, QStringLiteral("XML_NFCE"), FDirNFCeContingencia,
             QStringLiteral("Contingencia.") + chave(qrContingencia) + xml, true);
    // Voided ranges are named by their numbers, for example Inutilizacao.Ini_10.Fim_12.XML. Like
    // the contingency files, they are packed but get no row in the lists.
    for (qrInutilizacao.First(); !qrInutilizacao.Eof(); qrInutilizacao.Next())
      gravar(qrInutilizacao, QStringLiteral("XML"), FDirNFCeInu,
             QStringLiteral("Inutilizacao.Ini_%1.Fim_%2")
                     .arg(qrInutilizacao.FieldByName(QStringLiteral("NUMERO_INICIAL")).AsString(),
                          qrInutilizacao.FieldByName(QStringLiteral("NUMERO_FINAL")).AsString()) +
                 xml,
             true);
  }
  if (gerarMFe) {
    for (qrMFe.First(); !qrMFe.Eof(); qrMFe.Next()) {
      const QString nome = chave(qrMFe) + xml;
      if (gravar(qrMFe, QStringLiteral("XML_NFCE"), FDirMFe, nome, false)) AdicionarResumoCFe(FDirMFe + nome);
    }
    for (qrMFeCanc.First(); !qrMFeCanc.Eof(); qrMFeCanc.Next())
      if (gravar(qrMFeCanc, QStringLiteral("XML_NFCE_CANCELAMENTO"), FDirMFeCanc,
                 QStringLiteral("Canc.") + chave(qrMFeCanc) + xml, false))
        AdicionarResumoCancelamento(qrMFeCanc, true);
  }
  auto chaveNota = [](db::Query& q) { return q.FieldByName(QStringLiteral("CHAVE_AUTORIZACAO")).AsString().trimmed(); };
  // Purchase XMLs are only written and packed; none of the summary tables receives them.
  if (gerarCompra)
    for (qrCompra.First(); !qrCompra.Eof(); qrCompra.Next())
      gravar(qrCompra, QStringLiteral("XML_NFE"), FDirCompra, chaveNota(qrCompra) + xml, true);
  if (gerarNFe)
    for (qrNFe.First(); !qrNFe.Eof(); qrNFe.Next()) {
      const QString nome = chaveNota(qrNFe) + xml;
      if (gravar(qrNFe, QStringLiteral("XML_NFE"), FDirNFe, nome, true)) AdicionarResumoNFe(FDirNFe + nome);
    }
}

// Builds the list from a filled table, sorted by document number. This changes the table's index
// and leaves its cursor on the first row.
rel::Relatorio TExportacaoContabil::RelatorioResumo(const QString& titulo, db::MemTable& tabela,
                                                    int totalRegistros) const {
  rel::Relatorio r(titulo);
  r.variaveis[QStringLiteral("sTotalRegistros")] = QString::number(totalRegistros);
  tabela.setIndexFieldNames(QStringLiteral("NUMERO"));
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.colunas = {{QStringLiteral("CUPOM"), QStringLiteral("NUMERO"), 0.8, rel::Formato::Inteiro},
               {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 1, rel::Formato::Moeda, true, rel::Alinhamento::Direita},
               {QStringLiteral("EMISSÃO"), QStringLiteral("DATA"), 1, rel::Formato::Data},
               {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 2.4},
               {QStringLiteral("CHAVE ACESSO"), QStringLiteral("CHAVE"), 3.8}};
  t.linhaTotal = false;
  t.zebrado = false;
  t.textoVazio = QString();
  t.carregar(tabela);
  tabela.First();
  auto& rodape = r.adicionar<rel::BlocoCampos>();
  // soma(1) addresses the column by position, counting from 0: VALOR is second in t.colunas.
  // Moving the columns without changing this index would total the wrong one.
  rodape.adicionar(QStringLiteral("TOTAL R$"), rel::FormatarValor(t.soma(1), rel::Formato::Moeda));
  rodape.adicionar(QStringLiteral("QUANTIDADE TOTAL"), r.variaveis.value(QStringLiteral("sTotalRegistros")));
  return r;
}

void TExportacaoContabil::GerarRelatoriosPDF() {
  // A month of SAT/MF-e sales only: the lists travel in the MF-e archive.
  const bool soMFe = gerarMFe && qrNFCe.RecordCount() == 0 && qrMFe.RecordCount() > 0;
  // The folder chosen here also decides which archive carries the lists, since GerarZip packs by
  // folder. A month with both NFC-e and SAT sales keeps them with the NFC-e.
  const QString dirVendas = soMFe ? FDirMFe : FDirNFCe;
  const QString dirCanc = soMFe ? FDirMFeCanc : FDirNFCeCanc;
  // March 2024 gives Enviados_03_2024.pdf, both for the sales list and for the NF-e list. They lie
  // in different folders, but GerarZip has to tell them apart.
  const QString sufixo = QStringLiteral("_%1_%2.pdf").arg(doisDigitos(mes)).arg(ano, 4, 10, QLatin1Char('0'));
  // Each count is the rows its list prints.
  pdfEmitidas = dirVendas + QStringLiteral("Enviados") + sufixo;
  rel::GerarPdf(RelatorioResumo(QStringLiteral("RELATÓRIO DE NOTAS EMITIDAS"), CdsDados, CdsDados.RecordCount()),
                pdfEmitidas);
  pdfCanceladas = dirCanc + QStringLiteral("Cancelados") + sufixo;
  rel::GerarPdf(RelatorioResumo(QStringLiteral("RELATÓRIO DE NOTAS CANCELADAS"), CdsCanc, CdsCanc.RecordCount()),
                pdfCanceladas);
  // Without NF-e rows no list is printed and pdfNFe stays empty, as GerarDoBanco left it.
  if (CdsDadosNFe.RecordCount() > 0) {
    pdfNFe = FDirNFe + QStringLiteral("Enviados") + sufixo;
    rel::GerarPdf(
        RelatorioResumo(QStringLiteral("RELATÓRIO DE NFe EMITIDAS"), CdsDadosNFe, CdsDadosNFe.RecordCount()),
        pdfNFe);
  }
}

// Adds the folder's own files, hidden ones included, in name order; subfolders are not entered.
// The entry name is the bare file name, which puts the file at the archive's root.
void TExportacaoContabil::AdicionarPastaZip(QList<arqzip::Entrada>& entradas, const QString& dir) {
  QDir d(dir);
  const QStringList nomes = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& nome : nomes) entradas.push_back({nome, d.filePath(nome)});
}

void TExportacaoContabil::GerarZip() {
  // The count is needed besides the options because the NFC-e folder can hold PDF lists with no
  // XML beside them, and those alone should not make an archive.
  if ((gerarNFe || gerarNFCe || gerarCompra) && arquivosZipNotas > 0) {
    // Every folder's files at the archive's root, except the two issued-documents
    // lists of the NFC-e and NF-e folders, which share a name: those keep their
    // folder's name.
    const QString enviados = QFileInfo(pdfEmitidas).fileName();
    QList<arqzip::Entrada> entradas;
    for (const QString* dir : {&FDirNFCe, &FDirNFCeCanc, &FDirNFCeContingencia, &FDirNFCeInu, &FDirNFe, &FDirCompra}) {
      QList<arqzip::Entrada> daPasta;
      AdicionarPastaZip(daPasta, *dir);
      for (arqzip::Entrada& e : daPasta) {
        // The test compares the address of the member, not the path text, to know which folder is
        // being packed. Only the entry name changes, to NFCe/Enviados_03_2024.pdf for instance;
        // the path it is read from stays.
        if (e.nome == enviados && dir == &FDirNFCe) e.nome = QStringLiteral("NFCe/") + e.nome;
        if (e.nome == enviados && dir == &FDirNFe) e.nome = QStringLiteral("NFe/") + e.nome;
      }
      entradas += daPasta;
    }
    arqzip::CriarZip(ArquivoZipNotas(), entradas);
    zipNotasGerado = true;
  }
  // Here the folder's contents decide, not a counter. Both MF-e folders go to the archive's root,
  // where the Canc. prefix keeps a cancellation from clashing with the sale of the same key.
  if (gerarMFe && ExistemArquivosPasta(FDirMFe)) {
    QList<arqzip::Entrada> entradas;
    AdicionarPastaZip(entradas, FDirMFe);
    if (ExistemArquivosPasta(FDirMFeCanc)) AdicionarPastaZip(entradas, FDirMFeCanc);
    arqzip::CriarZip(ArquivoZipMFe(), entradas);
    zipMFeGerado = true;
  }
}

// The user's message is joined after the arg calls are done, so a percent sign followed by a digit
// in it is left as typed.
QString TExportacaoContabil::CorpoEmail() const {
  return QStringLiteral("EMPRESA: ") + Projeto.sEmp + QStringLiteral("\r\n\r\n") +
         QStringLiteral("Notas fiscais referente ao mês %1/%2").arg(doisDigitos(mes)).arg(ano, 4, 10, QLatin1Char('0')) +
         QStringLiteral("\r\n\r\n") + mensagem;
}

void TExportacaoContabil::EnviarEmailContabilidade() {
  QStringList anexos;
  // Presence on disk is enough because PrepararPastas removed any archive of an earlier run; a
  // file found now was made by this one.
  if (QFileInfo::exists(ArquivoZipNotas())) anexos << ArquivoZipNotas();
  if (zipMFeGerado && QFileInfo::exists(ArquivoZipMFe())) anexos << ArquivoZipMFe();
  EnviarEmail(destinatario.trimmed(), assunto.trimmed(), CorpoEmail(), anexos);
  // Stored after the send, so an exception raised by EnviarEmail leaves the earlier saved address
  // in place.
  GravarConfiguracaoTexto(QStringLiteral("EDEMAILENVIOCFE"), destinatario.trimmed());
}
