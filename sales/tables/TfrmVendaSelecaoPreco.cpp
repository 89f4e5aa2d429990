/*
 * Offers one product's two prices as a two-row list and hands back the one chosen. The constructor
 * runs the query and refuses an empty result; btConfirmaClick copies the current row's price into
 * `valor` and sets Tag.
 */
#include "sales/tables/TfrmVendaSelecaoPreco.h"

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"

TfrmVendaSelecaoPreco::TfrmVendaSelecaoPreco(QWidget* sender, int id_material) : TfrmSelecaoGrade(sender) {
  setCaption(QStringLiteral("Seleção de preço de venda"));
  // Both names share one query object, so the row the grid stands on is the row btConfirmaClick
  // reads.
  qrTamanhoMaterial = qrLista;
  AbrirLista(QStringLiteral("select mat_003 as \"desc\", cast('A vista' as varchar(20)) as descricao,"
                            " coalesce(mat_008, 0.00) as valor, 1 as ordem"
                            " from materiais where mat_001 = :id_material and emp_001 = :id_empresa"
                            " union all"
                            " select mat_003, cast('A prazo' as varchar(20)), coalesce(valor_tabela2, 0.00), 2"
                            " from materiais where mat_001 = :id_material and emp_001 = :id_empresa"
                            " order by ordem"),
             {{QStringLiteral("id_material"), id_material}, {QStringLiteral("id_empresa"), Projeto.iEmp}},
             {{QStringLiteral("descricao"), QStringLiteral("Preço"), QString()},
              {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("#,##0.00")}});
  RecusarListaVazia(QStringLiteral("Produto não encontrado!"));
}

void TfrmVendaSelecaoPreco::btConfirmaClick() {
  if (!TemLinhas()) return;
  valor = qrTamanhoMaterial->FieldByName(QStringLiteral("valor")).AsFloat();
  // A price that is null in the database arrives as 0.00 and is refused here. The dialog stays
  // open and Tag is not set, so the other price can still be picked.
  if (!(valor > 0)) {
    ui::Aviso(QStringLiteral("Valor inválido!"));
    return;
  }
  Tag = 1;
  Close();
}
