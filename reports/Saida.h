#pragma once
// Where a report goes: a PDF file, a printer queue, the preview.
//
// The PDF is written with QPdfWriter, text as text (pdftotext reads it back).
// Printing goes through one replaceable way (DefinirImpressao): by default a
// QPrinter on the named queue; tests capture the report and the queue instead.
// The preview is the form TfrmVisualizaRelatorio, shown modally through the
// form factory's ExibirModal (tests: kvtest::ModalScript); its "Imprimir"
// sends the report to the queue it was opened for.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "reports/Relatorio.h"

class QWidget;

namespace db {
class MemTable;
}

namespace rel {

// The plain list report: the page header and one table over the data set's
// records (see BlocoTabela).
Relatorio RelatorioLista(const QString& titulo, const QStringList& cabecalho, const QVector<Coluna>& colunas,
                         db::DataSet& dados, const QString& campoGrupo = QString(),
                         const QString& tituloGrupo = QString());

// The report as a PDF file, replacing one that exists, without any dialog. Raises std::runtime_error "Não foi possível gravar o arquivo <path>" when the
// file cannot be written.
void GerarPdf(const Relatorio& relatorio, const QString& arquivo);
// The PDF of the reports that write files without asking (the fiscal document
// lists, the preview's export): as GerarPdf, the file's folder created first
// when it does not exist.
void ExportarPdf(const Relatorio& relatorio, const QString& arquivo);
// The same PDF in memory. A long report is drawn in parts at once, one thread
// each (as PdfDoRelatorioEmPartes), and in one part when that fails.
QByteArray PdfDoRelatorio(const Relatorio& relatorio);
// The PDF drawn in `partes` parts at once (at most one a page), one thread
// each, joined into one document. Raises std::runtime_error when a part
// cannot be drawn or joined.
QByteArray PdfDoRelatorioEmPartes(const Relatorio& relatorio, int partes);

// The rows of the report's first list as an in-memory table, one field per
// column (named by its field, labelled by its caption, typed by its format:
// amounts as floats with "#,##0.00"), for the spreadsheet output.
std::shared_ptr<db::MemTable> DadosDaTabela(const BlocoTabela& tabela);
// The first list as a spreadsheet file (GravarDataSetXLSX); false when the
// report has no list or the list no row.
bool GravarXlsx(const Relatorio& relatorio, const QString& arquivo);

// The pages as images at the resolution given (dots per inch), for the preview.
QVector<QImage> RenderizarPaginas(const Relatorio& relatorio, double dpi);
// The same from a layout already made (Montar of that report).
QVector<QImage> RenderizarPaginas(const Relatorio& relatorio, const Montagem& montagem, double dpi);

// Prints the report on the printer queue (empty: the system's default printer).
// Raises std::runtime_error "Impressora não encontrada: <queue>" when the queue
// cannot be used.
void Imprimir(const Relatorio& relatorio, const QString& fila);
using Impressao = std::function<void(const Relatorio& relatorio, const QString& fila)>;
// Replaces the way reports are printed (empty: the QPrinter one); returns the previous way.
Impressao DefinirImpressao(Impressao impressao);

// Shows the preview modally; its "Imprimir" prints on `fila`.
void Visualizar(const Relatorio& relatorio, const QString& fila, QWidget* owner = nullptr);

// The report forms' template output: the preview, or straight to the printer.
// A4 templates print on the system's default printer; roll templates
// (FormatoBobina) on the Windows printer of the terminal setting CAMIMPCAIXA.
QString FilaDoRelatorio(const Relatorio& relatorio);
void VisualizarRelatorio(const Relatorio& relatorio, QWidget* owner = nullptr);
void ImprimirRelatorio(const Relatorio& relatorio);

}  // namespace rel
