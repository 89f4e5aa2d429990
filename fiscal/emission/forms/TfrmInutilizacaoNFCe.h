#pragma once
// "Inutilizacao de NFe / NFCe": voids a range of NFC-e (model 65) or NF-e
// (model 55) numbers that were never issued, with the state authority, and
// records the voiding in NFCE_INUTILIZACAO.
//
// The document kind comes from the caller: "NFCE" gives the company's NFC-e
// series and model 65, any other text its NF-e series and model 55. The year
// is this computer's. A range the authority refuses because one of its
// numbers was already used is no voiding: the form says so and records
// nothing. After a refusal or a failure the typed values stay for the
// operator to correct and confirm again.
//
// For the NFC-e the form also lists the numbers of the series that attempts
// left without a document (NumerosPendentesNFCe.h) and voids them in one go,
// one request per run of consecutive numbers, with the typed justification.
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTableWidget>

#include "platform/db/Query.h"
#include "shell/forms/TfrmModelo.h"

class TfrmInutilizacaoNFCe : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmInutilizacaoNFCe(QWidget* sender, const QString& tipo_nota);
  ~TfrmInutilizacaoNFCe() override;

  QLineEdit* edAno;
  QLineEdit* edModelo;  // read-only
  QLineEdit* edSerie;
  QLineEdit* edNroInicial;
  QLineEdit* edNroFinal;
  QLineEdit* edJustificativa;
  TBotaoPainel* btCancela;
  TBotaoPainel* btConfirma;
  // The numbers of the series waiting to be voided: "Número", "Data", "Venda", "Motivo".
  QTableWidget* gdPendentes = nullptr;
  QPushButton* btInutilizarPendentes = nullptr;
  std::unique_ptr<db::Query> qrAux;

  void FormShow() override;
  void btCancelaClick() { Close(); }
  void btConfirmaClick();
  // Voids every listed number, run by run, and records each run voided.
  void btInutilizarPendentesClick();
  // The list again, for the series of the field.
  void CarregarPendentes();

 private:
  // Checks the fields in their order; false after the refusal's message (the field focused).
  bool Validar();
  // The NFCE_INUTILIZACAO row of a voided range, with the answer file's bytes when it exists.
  void GravarInutilizacao(int inicial, int final, const QString& arquivoXml);
  bool nfce_ = false;
  QList<int> pendentes_;
};
