/*
 * Turns the records of a data set into an .xlsx file, with the interactive export asking for a
 * name and then calling the silent one. The writer picks its columns, walks the data set once from
 * first to last record and converts each cell by field type. A small owner class holds the
 * libxlsxwriter workbook: the file is produced only by its Fechar, so an exception on the way
 * there frees the workbook and leaves nothing written. The walk moves the caller's cursor.
 */
#include "shell/Planilha.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVector>
#include <stdexcept>

#include "platform/db/DataSet.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

namespace {

const char* const kFormatoDecimalPadrao = "#0.000";

// The workbook owns the returned format, which is valid only as long as the workbook is and must
// not be freed by the caller.
lxw_format* formatoTahoma(lxw_workbook* livro, bool cabecalho) {
  lxw_format* f = workbook_add_format(livro);
  format_set_font_name(f, "Tahoma");
  format_set_font_size(f, 10);
  if (cabecalho) {
    format_set_bold(f);
    format_set_align(f, LXW_ALIGN_LEFT);
  }
  return f;
}

// The value as the display format writes it, read back as a number; the value
// itself when the format writes more than digits (a currency sign, a text).
double valorFormatado(const QString& formato, double valor) {
  // Expects the formatted text in Brazilian notation, point for thousands and comma for decimals.
  // The points go first, then the comma becomes the decimal point: "1.234,50" turns into "1234.50"
  // and reads as 1234.5. In the opposite order the new decimal point would be removed too.
  QString texto = txt::FormatFloat(formato, valor);
  texto.remove(QLatin1Char('.'));
  texto.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double lido = texto.trimmed().toDouble(&ok);
  return ok ? lido : valor;
}

// Sole owner of the workbook, not copyable because two owners would free it twice. Use it by
// creating, filling and then calling Fechar once; get() returns null afterwards.
class Livro {
 public:
  explicit Livro(const QString& arquivo) : arquivo_(arquivo), nome_(QFile::encodeName(arquivo)) {
    livro_ = workbook_new(nome_.constData());
    if (!livro_) falhar(QStringLiteral("não foi possível criar o arquivo"));
  }
  ~Livro() {
    // A workbook that was not closed is freed without being written.
    if (livro_) lxw_workbook_free(livro_);
  }
  Livro(const Livro&) = delete;
  Livro& operator=(const Livro&) = delete;

  lxw_workbook* get() const { return livro_; }

  // Keeps one format per distinct display format, so 10,000 rows of a "#0.00" column share a
  // single format object instead of adding one to the workbook for each cell.
  lxw_format* formatoNumero(const QString& formato) {
    auto it = numeros_.find(formato);
    if (it != numeros_.end()) return it.value();
    lxw_format* f = formatoTahoma(livro_, false);
    format_set_num_format(f, formato.toUtf8().constData());
    numeros_.insert(formato, f);
    return f;
  }

  void Fechar() {
    const lxw_error erro = workbook_close(livro_);
    // workbook_close frees the workbook even when it reports an error. The pointer is cleared
    // before the check, or the destructor would free it again while the exception passes.
    livro_ = nullptr;
    if (erro != LXW_NO_ERROR) falhar(QString::fromUtf8(lxw_strerror(erro)));
  }

 private:
  [[noreturn]] void falhar(const QString& motivo) const {
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(arquivo_, motivo).toStdString());
  }

  QString arquivo_;
  QByteArray nome_;
  lxw_workbook* livro_ = nullptr;
  QHash<QString, lxw_format*> numeros_;
};

// libxlsxwriter takes UTF-8. The temporary byte array lives until the call returns, which is long
// enough for the library to take its copy.
void escreverTexto(lxw_worksheet* folha, lxw_row_t linha, lxw_col_t coluna, const QString& texto, lxw_format* f) {
  worksheet_write_string(folha, linha, coluna, texto.toUtf8().constData(), f);
}

}  // namespace

bool GravarDataSetXLSX(db::DataSet& dados, bool somenteVisiveis, const QString& arquivo) {
  // Both refusals, this one and the one for no column, come before the workbook exists, so no file
  // is touched.
  if (dados.IsEmpty()) return false;
  QVector<db::Field*> campos;
  for (int i = 0; i < dados.FieldCount(); ++i)
    if (!somenteVisiveis || dados.Fields(i).Visible) campos << &dados.Fields(i);
  if (campos.isEmpty()) return false;

  Livro livro(arquivo);
  lxw_worksheet* folha = workbook_add_worksheet(livro.get(), "Planilha 1");
  lxw_format* cabecalho = formatoTahoma(livro.get(), true);
  lxw_format* normal = formatoTahoma(livro.get(), false);

  for (int c = 0; c < campos.size(); ++c) {
    const QString rotulo = campos[c]->DisplayLabel.trimmed();
    // A field whose label is blank falls back on its field name, so no header cell depends on a
    // label being set.
    escreverTexto(folha, 0, static_cast<lxw_col_t>(c), rotulo.isEmpty() ? campos[c]->FieldName().trimmed() : rotulo,
                  cabecalho);
  }
  // Row numbers start at 0 in the library and the header took that one; record n therefore lands
  // in row index n.
  lxw_row_t linha = 1;
  for (dados.First(); !dados.Eof(); dados.Next(), ++linha) {
    for (int c = 0; c < campos.size(); ++c) {
      const db::Field& f = *campos[c];
      const auto coluna = static_cast<lxw_col_t>(c);
      // Nulls are handled ahead of the type switch; otherwise a null number or boolean would go
      // through its typed accessor and look like a real value.
      if (f.IsNull()) {
        escreverTexto(folha, linha, coluna, QString(), normal);
        continue;
      }
      switch (f.DataType()) {
        case db::FieldType::Date:
          escreverTexto(folha, linha, coluna, f.AsDate().toString(QStringLiteral("dd/MM/yyyy")), normal);
          break;
        case db::FieldType::Time:
          escreverTexto(folha, linha, coluna, f.AsTime().toString(QStringLiteral("HH:mm:ss")), normal);
          break;
        case db::FieldType::DateTime:
          escreverTexto(folha, linha, coluna, f.AsDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), normal);
          break;
        case db::FieldType::Float: {
          const QString formato =
              f.DisplayFormat.isEmpty() ? QString::fromLatin1(kFormatoDecimalPadrao) : f.DisplayFormat;
          // Value and cell format come from the same format string, so what the cell holds agrees
          // with what it shows: 2.3456 under "#0.000" is stored as 2.346.
          worksheet_write_number(folha, linha, coluna, valorFormatado(formato, f.AsFloat()),
                                 livro.formatoNumero(formato));
          break;
        }
        case db::FieldType::Boolean:
          escreverTexto(folha, linha, coluna, f.AsBoolean() ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO"),
                        normal);
          break;
        default:
          escreverTexto(folha, linha, coluna, f.AsString(), normal);
          break;
      }
    }
  }
  dados.Last();
  livro.Fechar();
  return true;
}

void ExportarDataSetXLSX(db::DataSet& dados, bool somenteVisiveis) {
  if (dados.IsEmpty()) return;
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Save;
  pedido.caption = QStringLiteral("Salvar planilha");
  pedido.filter = QStringLiteral("MS Office OpenXML (*.xlsx)");
  pedido.defaultSuffix = QStringLiteral("xlsx");
  QString arquivo = ui::dialogs().file(pedido);
  if (arquivo.isEmpty()) return;
  // Completes a typed name without extension: "vendas" becomes "vendas.xlsx". A name that already
  // has some suffix is kept as typed.
  if (QFileInfo(arquivo).suffix().isEmpty()) arquivo += QStringLiteral(".xlsx");
  GravarDataSetXLSX(dados, somenteVisiveis, arquivo);
}
