#pragma once
// TfrmIBPT ("IBPT"): replaces the approximate-tax table `ibpt` with the IBPT
// file of the company's state, Download/TabelaIBPTax<UF>23.2.D.csv in the
// program folder (a file dialog on Download/ when it is not there). The file's
// header data go to the labels, each line the reader rejects to the "Erros"
// tab, and the table is replaced in one transaction: a failing import leaves
// the earlier table as it was.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

#include "fiscal/dfe/IBPTax.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

// Empties `ibpt` and writes the catch-all row ("00000000", "DIVERSOS", rates
// 0) and every row of an eight-character code (service codes are skipped), all
// in one transaction of the connection; returns the rows the table then holds.
int SubstituirTabelaIBPT(db::Connection& conexao, const dfe::TVUVeIBPTaxRegistros& itens);

// The file the import reads for the state: Download/TabelaIBPTax<UF>23.2.D.csv
// below the program folder (found whatever the letter case).
QString ArquivoTabelaIBPT(const QString& uf);

class TfrmIBPT : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmIBPT(QWidget* owner = nullptr);
  ~TfrmIBPT() override;

  QLineEdit* edCaminho;  // "Caminho do Arquivo"
  QLabel* lbVersao;
  QLabel* lbVigencia;
  QLabel* lbChave;
  QLabel* lbFonte;
  QLabel* lbQuantidade;
  QTabWidget* pcDados;
  dbui::DBGrid* gdDados;   // "Dados importados": the table as it stands
  QPlainTextEdit* mmErros;  // "Erros"
  TBotaoPainel* btAtualizar;  // "ATUALIZAR"

  std::shared_ptr<db::Query> qrIBPT;
  dbui::DataSource* dsIBPT;

  void btAtualizarClick();
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void MostrarTabela();
};
