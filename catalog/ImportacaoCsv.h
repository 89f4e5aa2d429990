#pragma once
// What the two CSV importers share (the customers of TfrmImportadorClientes,
// the products of TfrmImportarProdutosMarvesk): the ";"-separated files another
// restaurant system exports, read whole; their header lines; the Brazilian
// numbers in them; the result of an import; and the form both have.
//
// Each data row is imported in its own transaction: a row that fails leaves
// nothing of itself behind (not even the district or category it created) and
// the rows before it stay imported.
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

#include "shell/forms/TfrmModelo.h"

// The lines of a text file read whole: UTF-8 (with or without its byte-order
// mark) or UTF-16 with its mark, otherwise Windows-1252; split at CR LF, LF or
// CR, a line break at the very end adding no empty line. A file that cannot be
// read raises std::runtime_error.
QStringList LerLinhasArquivo(const QString& caminho);

// A data row and its line number in the file (the first line is 1).
struct LinhaDados {
  int numero = 0;
  QString texto;
};
// The data rows of the lines: what follows the first `cabecalho` lines, without
// the blank lines (nothing but blanks and ";"), so a file that ends with an
// empty line and one that does not give the same rows.
QVector<LinhaDados> LinhasDeDados(const QStringList& linhas, int cabecalho);

// The fields of a row split at ";" (DividirTexto: each trimmed, empty fields
// kept). The field at a position the row does not reach is empty.
class CamposCsv {
 public:
  explicit CamposCsv(const QString& linha);
  QString operator[](int coluna) const { return coluna < campos_.size() ? campos_[coluna] : QString(); }

 private:
  QStringList campos_;
};

// An optional text column: null when the file leaves it empty (as the
// registers store an empty field).
QVariant TextoOuNulo(const QString& texto);

// The text with a-z turned into A-Z and every other character as it is.
QString MaiusculasAZ(const QString& texto);

// A number written the Brazilian way, whatever this computer's locale: an
// optional sign, digits with at most one decimal comma, an optional exponent,
// blanks around it. A point (or any other character) makes it no number:
// "1,5" is 1.5, "1.5" and "1.234,5" are none. False when it is none.
bool LerNumeroBrasileiro(const QString& texto, double& valor);
// The same, 0 when the text is no number.
double NumeroBrasileiroOuZero(const QString& texto);

// A row the importer itself refuses (a customer without a name ...), with its
// reason in Portuguese.
class LinhaRecusada : public std::runtime_error {
 public:
  explicit LinhaRecusada(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

// Why a row was not imported, in words for the user: the importer's own reason,
// a value longer than its column, or the server's message.
QString MotivoFalha(const std::exception& e);

struct ResultadoImportacao {
  int importadas = 0;            // rows written
  int recusadas = 0;             // rows that raised an error (nothing of them written)
  bool ultimaImportada = false;  // the last data row was written
  QVector<int> linhasRecusadas;  // their line numbers in the file
};

// Every data row after the first `cabecalho` lines through importarLinha, each
// on its own: a row that raises is counted, written to the daily log under
// `assunto` and handed to aoRecusar with its reason, and the next row follows.
// A lost connection ends the import (raised). aCadaLinha runs after each row.
ResultadoImportacao ImportarLinhas(const QStringList& linhas, int cabecalho, const QString& assunto,
                                   const std::function<void(const QString& linha)>& importarLinha,
                                   const std::function<void(const LinhaDados&, const QString& motivo)>& aoRecusar = {},
                                   const std::function<void()>& aCadaLinha = {});

// What the user is told at the end: "Importação realizada com sucesso." when
// every row was written; how many rows were not (and their lines) when some
// failed; nothing when the file had no data row.
QString MensagemFinalImportacao(const ResultadoImportacao& r);

// The importers' face: the file edit "Selecione o arquivo para importação",
// ". . ." (the file dialog, *.csv, starting in the program's folder, writes the
// chosen path into the edit), "Importar" and "Cancelar" (closes).
class TfrmImportadorCsv : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmImportadorCsv(QWidget* owner, const QString& caption);

  QLabel* lbArquivo;
  QLineEdit* edArquivo;
  QPushButton* btSelecionarArquivo;
  TBotaoPainel* btImportar;
  TBotaoPainel* btCancelar;

  void btSelecionarArquivoClick();
  // A file that does not exist: "Arquivo não localizado, verifique..." and
  // nothing changes. Otherwise the lines go to Importar and its result is
  // told (MensagemFinalImportacao).
  void btImportarClick();
  void btCancelarClick();
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  ResultadoImportacao UltimoResultado;  // of the last "Importar"

 protected:
  virtual ResultadoImportacao Importar(const QStringList& linhas) = 0;
};
