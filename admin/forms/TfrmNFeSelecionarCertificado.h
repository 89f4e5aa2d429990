#pragma once
// "Selecionar Certificado": the company certificates of this computer's
// certificate store (dfe::TLojaCertificados), one row each, for the NFC-e
// settings to take the serial number of the chosen one.
//
//   auto f = CriarFormulario("TfrmNFeSelecionarCertificado", owner);  // the store of the settings
//   ExibirModal(*f);
//   if (f->property("Tag").toInt() == 1) serie = f->property("NumeroSerie").toString();
//
// A certificate without CNPJ or with a serial number shorter than 16
// characters is not listed. "Confirmar" sets Tag 1, "Cancelar" Tag 0; both close.
#include <QTableWidget>
#include <memory>

#include "fiscal/dfe/LojaCertificados.h"
#include "shell/forms/TfrmModelo.h"

class TfrmNFeSelecionarCertificado : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)
  Q_PROPERTY(QString NumeroSerie READ NumeroSerie)

 public:
  // Lists the store (LojaCertificadosConfigurada() when none is given).
  explicit TfrmNFeSelecionarCertificado(QWidget* sender = nullptr,
                                        std::unique_ptr<dfe::TLojaCertificados> loja = nullptr);

  QTableWidget* StringGrid1 = nullptr;
  TBotaoPainel* btConfirma = nullptr;
  TBotaoPainel* btCancela = nullptr;

  // Column 0 of the grid's current row.
  QString NumeroSerie() const;

  void btConfirmaClick();
  void btCancelaClick();
};
