#pragma once
// "Vendas anteriores": the items of a customer's other delivery orders,
// grouped under their order (newest first), to tick and copy into the order
// being typed. Created with (id_cliente, id_venda_atual); a customer without
// other orders is refused in the constructor ("Não existem vendas anteriores
// para este cliente!", then ui::Abort()). "Confirmar" fills
// ItensSelecionados (ticked items without fraction group) and
// ItensSelecionadosFracionados (ticked parts of fraction groups) in list order
// and sets FTag 1; nothing ticked keeps it open.
#include <QLabel>
#include <QVector>
#include <memory>

#include "delivery/PedidoDelivery.h"
#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmControleDeliveryVendaAnterior : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int FTag MEMBER FTag)
 public:
  TfrmControleDeliveryVendaAnterior(QWidget* sender, int id_cliente, int id_venda_atual);
  ~TfrmControleDeliveryVendaAnterior() override;

  QVector<ItemVenda> ItensSelecionados;
  QVector<ItemVenda> ItensSelecionadosFracionados;
  int FTag = 0;

  QLabel* lbCliente;
  // One row per item: selecionado (the tick), desc_venda, data_venda, id_venda,
  // nro_venda, nro_item, nome_cliente, descricao_item, desc_tamanho, qtdevenda,
  // vlrvenda, acrescimo, desconto, valor_total, observacao, item_fracionado,
  // possui_opcional.
  std::shared_ptr<db::MemTable> cdsItens;
  dbui::DataSource* dsItens;
  dbui::DBGrid* cxGridItens;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // Ticks or unticks the current row.
  void Marcar(bool selecionado);
  void SelecionaRegistros();
  void btConfirmarClick();
  void btCancelarClick();
};
