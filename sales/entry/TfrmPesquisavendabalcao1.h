#pragma once
// "Pesquisa Vendas Balcão" ("Vendas Salvas"): the counter sales put on hold
// (state 21, type 'B') of the session company, newest current, so that the
// touch counter sale takes one up again or reprints its receipt.
//
// Taking a sale up is one conditional update (21 -> 0 for that sale and
// company): two terminals may list the same held sale, and only the first to
// confirm gets it; the other is told and sees the list again. The caller reads
// Tag (1: a sale was taken up) and the chosen sale (ven_001, emp_001) from the
// list's current row, or the properties IdVendaSelecionada / IdEmpresaSelecionada.
//
// "Imprimir" reprints the selected sale's receipt through the checkout closing
// form, created hidden by class name (its ReimpressaoCupom), so this folder
// needs none of the closing's headers.
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/forms/TfrmModelo.h"

class TfrmPesquisavendabalcao1 : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)
  Q_PROPERTY(int IdVendaSelecionada READ IdVendaSelecionada)
  Q_PROPERTY(int IdEmpresaSelecionada READ IdEmpresaSelecionada)
 public:
  explicit TfrmPesquisavendabalcao1(QWidget* owner = nullptr);

  std::shared_ptr<db::Query> qrVendas;  // the held sales, by ven_001
  dbui::DBGrid* grdVendas;              // "Venda", "Cliente", "Data / Hora", "Valor R$"
  TBotaoPainel* btConfirma;             // "Confirmar"
  TBotaoPainel* btCancela;              // "Cancelar"
  TBotaoPainel* cxButton1;              // "Imprimir"

  // The current row's sale and company (0 with no row).
  int IdVendaSelecionada() const;
  int IdEmpresaSelecionada() const;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btConfirmaClick();
  void btCancelaClick();
  void cxButton1Click();
  // Reads the held sales again and makes the newest current.
  void AbrirVendas();
};
