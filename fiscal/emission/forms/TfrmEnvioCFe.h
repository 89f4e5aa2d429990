#pragma once
// TfrmEnvioCFe ("Utilitário de envio de arquivos NFCe"): the monthly
// accounting export of a chosen month (TExportacaoContabil does the work);
// "Gerar" writes folders, PDFs and archives, "Gerar / Enviar" also e-mails
// the archives to the recipient, kept as EDEMAILENVIOCFE.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "fiscal/emission/ExportacaoContabil.h"
#include "shell/forms/TfrmModelo.h"

class TfrmEnvioCFe : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmEnvioCFe(QWidget* owner = nullptr);
  ~TfrmEnvioCFe() override;

  QComboBox* cbAno;
  QComboBox* cbMes;
  QComboBox* cbTipoFiscal;
  QCheckBox* CkbGerarCompra;  // "NF-e Compra"
  QCheckBox* CkbGerarMFe;     // "MF-e"
  QCheckBox* CkbGerarNFCe;    // "NFC-e"
  QCheckBox* CkbGerarNFe;     // "NF-e"
  QLabel* lbEmpresa;          // "Empresa para emissão fiscal:"
  QComboBox* DBLookupComboBoxEmpresa;  // emp_003 shown, emp_001 as the item's data
  QPlainTextEdit* meMensagem;  // "Mensagem (opcional)"
  QLineEdit* edDestinatario;   // "Email do destinatário"
  TBotaoPainel* btCancelar;
  TBotaoPainel* btGerar;
  TBotaoPainel* btEnviar;      // "Gerar / Enviar"

  bool FSomenteGerar = false;
  QString assunto;
  // The run of the last "Gerar" or "Gerar / Enviar" (its folders, tables and results).
  TExportacaoContabil& Exportacao() { return *exportacao_; }

  void FormShow() override;
  void btEnviarClick();
  void btGerarClick();
  void btCancelarClick() { Close(); }
  void GerarDoBanco();

  // The month preselected on that day: the previous one (December of last year in January).
  static QDate MesAnterior(const QDate& hoje);

 private:
  std::unique_ptr<TExportacaoContabil> exportacao_;
};
