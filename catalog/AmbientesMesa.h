#pragma once
// Table environments: up to four named rooms or areas of the session company
// (AMBIENTE, one row per company), each with a contiguous range of table
// numbers written into MESA.ambiente (1 to 4). The settings screen opens the
// dialog by its class name.
#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

struct FaixaMesas {
  int inicial = 0;  // "De"
  int final = 0;    // "a"
};
using FaixasAmbientes = std::array<FaixaMesas, 4>;

// The check of "Salvar": empty when the ranges may be written, else the
// message; `ambiente` then names the environment (1 to 4) whose range is
// inverted (0 for an overlap).
struct RecusaFaixas {
  QString mensagem{};
  int ambiente = 0;
};
RecusaFaixas VerificarFaixasAmbientes(const FaixasAmbientes& faixas);

class TfrmVinculacaomesaeambiente : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmVinculacaomesaeambiente(QWidget* owner = nullptr);
  ~TfrmVinculacaomesaeambiente() override;

  std::array<dbui::DBEdit*, 4> edAmbiente{};     // names, bound to ambiente1 .. ambiente4
  std::array<QSpinBox*, 4> edMesaInicial{};      // "De"
  std::array<QSpinBox*, 4> edMesaFinal{};        // "a"
  std::array<QPushButton*, 4> btNaoUtilizar{};   // environments 2 to 4 (index 0 unused)
  TBotaoPainel* btSalvar;
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrAmbiente;
  dbui::DataSource* dsAmbiente;

  FaixasAmbientes Faixas() const;
  // "Não Utilizar" of environment 2, 3 or 4.
  void btNaoUtilizarClick(int ambiente);
  // Checks the ranges, then writes the ranges and the names in one transaction and closes.
  void btSalvarClick();
  void btCancelarClick();
};
