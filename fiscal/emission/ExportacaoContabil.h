#pragma once
// The monthly accounting export: every fiscal XML of one month, as stored in
// the shared database, written as files into the accounting folders under the
// program folder, summarised in PDF lists, packed into the month's ZIP
// archives and e-mailed to the accountant. TfrmEnvioCFe is the screen over it;
// the run itself holds no widget, so tests drive it directly.
//
// Folders (below the program folder):
//   Contabilidade/NFCe/Autorizados/     NFC-e sales; issued-documents PDF
//   Contabilidade/NFCe/Cancelados/      NFC-e cancellations; cancelled-documents PDF
//   Contabilidade/NFCe/Contingencias/   NFC-e still waiting in contingency
//   Contabilidade/NFCe/Inutilizados/    number-range voidings
//   Contabilidade/NFe/                  outgoing NF-e; NF-e PDF
//   Contabilidade/NFe.Compras/          supplier NF-e of purchases
//   Contabilidade.MFe/Autorizados/      SAT/MF-e sales (and the PDF of an MF-e-only month)
//   Contabilidade.MFe/Cancelados/       SAT/MF-e cancellations (likewise)
// Archives: Contabilidade/Zip/Notas.<mm>.<yyyy>.zip and
// Contabilidade.MFe/MFe.<mm>.<yyyy>.zip, both made anew from the database by
// every run of the month (the run first removes the month's earlier ones).
// A cancelled NFC-e goes into Cancelados with its authorised XML
// (<key>.XML) beside its cancellation event (Canc.<key>.XML).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/zip/Zip.h"
#include "reports/Relatorio.h"

namespace vvnNFe {
class TVUVeNFe;
}

class TExportacaoContabil {
 public:
  TExportacaoContabil();
  ~TExportacaoContabil();
  TExportacaoContabil(const TExportacaoContabil&) = delete;
  TExportacaoContabil& operator=(const TExportacaoContabil&) = delete;

  // ----- what the run exports
  int ano = 0;
  int mes = 0;
  bool gerarCompra = true;  // "NF-e Compra"
  bool gerarMFe = true;     // "MF-e"
  bool gerarNFCe = true;    // "NFC-e"
  bool gerarNFe = true;     // "NF-e"
  // The issuing company the sale queries keep to; 0: every company.
  int empresa = 0;
  // True while only generating: no e-mail.
  bool FSomenteGerar = false;
  QString destinatario;
  QString assunto;
  QString mensagem;
  // Shows a progress text (the form's progress window); none: nothing shown.
  std::function<void(const QString&)> progresso;

  // ----- folders (absolute, ending in "/"), set by the constructor from the program folder
  QString FDirNFCe, FDirNFCeCanc, FDirNFCeContingencia, FDirNFCeInu, FDirNFe, FDirCompra, FDirMFe, FDirMFeCanc;
  QString DirZip() const;
  QString ArquivoZipNotas() const;  // Contabilidade/Zip/Notas.<mm>.<yyyy>.zip
  QString ArquivoZipMFe() const;    // Contabilidade.MFe/MFe.<mm>.<yyyy>.zip

  // ----- summary tables: NUMERO, VALOR, DATA, CLIENTE, CHAVE
  db::MemTable CdsDados;     // issued NFC-e and SAT/MF-e
  db::MemTable CdsCanc;      // cancellations
  db::MemTable CdsDadosNFe;  // outgoing NF-e

  // ----- the run and its steps, in order
  // False when the month held no document ("Nenhum XML encontrado na base,
  // verifique..." shown): no archive, no e-mail. File, reading, archive and
  // report errors raise and end the run.
  bool GerarDoBanco();
  void PrepararPastas();
  void AbrirConsultasExportacao();
  void GerarArquivosXML();
  void GerarRelatoriosPDF();
  void GerarZip();
  void EnviarEmailContabilidade();

  // The summary report of a table, ordered by NUMERO, with its count.
  rel::Relatorio RelatorioResumo(const QString& titulo, db::MemTable& tabela, int totalRegistros) const;
  // The e-mail's body.
  QString CorpoEmail() const;
  // The period of the month: first day 00:00 to the last day's last millisecond.
  QDateTime Inicio() const;
  QDateTime Fim() const;

  // ----- results of the last run
  int arquivosGerados = 0;     // every XML file written
  int arquivosZipNotas = 0;    // those of the NFC-e/NF-e archive
  bool zipMFeGerado = false;
  bool zipNotasGerado = false;
  QString pdfEmitidas, pdfCanceladas, pdfNFe;  // paths of the PDFs written (empty when none)

  // The month queries (open after AbrirConsultasExportacao).
  db::Query qrNFCe, qrNFCeCanc, qrNFe, qrCompra, qrContingencia, qrMFe, qrMFeCanc, qrInutilizacao;

 private:
  void abrir(db::Query& q, const QString& sql, bool porEmpresa);
  // Writes the bytes of the field to the folder under the name; false (and
  // nothing written) when the column is empty.
  bool gravar(db::Query& q, const QString& campo, const QString& pasta, const QString& nome, bool contaNoZip);
  void adicionarLinha(db::MemTable& t, int numero, double valor, const QDate& data, const QString& cliente,
                      const QString& chave);
  // Appends the NF-e or NFC-e of the file to the table.
  void AdicionarResumo(const QString& arquivo, db::MemTable& tabela);
  void AdicionarResumoNFe(const QString& arquivo) { AdicionarResumo(arquivo, CdsDadosNFe); }
  void AdicionarResumoCFe(const QString& arquivo);
  // A cancellation's row, from its own sale.
  void AdicionarResumoCancelamento(db::Query& q, bool sat);
  // Every file (not sub-folders) of the folder, under its bare name.
  void AdicionarPastaZip(QList<arqzip::Entrada>& entradas, const QString& pasta);
  void criarTabela(db::MemTable& t);
  std::unique_ptr<vvnNFe::TVUVeNFe> nfe_;
};
