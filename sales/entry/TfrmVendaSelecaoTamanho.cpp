/*
 * Lets the user pick one of a product's five sizes, listed with the company's size names and the
 * product's prices. The constructor opens the list, FormShow places the cursor on the default
 * size, and btConfirmaClick hands back the code in `tamanho`.
 */
#include "sales/entry/TfrmVendaSelecaoTamanho.h"

#include "shell/Projeto.h"

namespace {

// One select per size, in the order the sizes are always shown.
QString sqlTamanhos() {
  struct Tamanho {
    const char *codigo, *legenda, *preco;
  } const tamanhos[] = {{"P", "tamanho_p", "valor_tam_p"},
                        {"M", "tamanho_m", "valor_tam_m"},
                        {"G", "tamanho_g", "valor_tam_g"},
                        {"GG", "tamanho_gg", "valor_tam_gg"},
                        {"E", "tamanho_extra", "valor_tam_extra"}};
  QStringList selects;
  // The number follows the table order, so M becomes row 2 with tamanho_m and valor_tam_m. The
  // coalesce turns a missing default size into false, which keeps `padrao` a plain yes or no for
  // FormShow.
  int ordem = 0;
  for (const Tamanho& t : tamanhos)
    selects << QStringLiteral(
                   "select m.mat_003 as \"desc\", coalesce(m.tamanho_padrao = '%1', false) as padrao,"
                   " cast('%1' as varchar(2)) as tamanho, d.%2 as desc_tamanho, m.%3 as valor, %4 as ordem"
                   " from materiais m join desc_tamanho_material d on d.id_empresa = m.emp_001"
                   " where m.mat_001 = :id_material and m.emp_001 = :id_empresa")
                   .arg(QLatin1String(t.codigo), QLatin1String(t.legenda), QLatin1String(t.preco))
                   .arg(++ordem);
  // SQL promises no order for a union, so the explicit sort is what keeps P first and E last.
  return selects.join(QStringLiteral("\nunion all\n")) + QStringLiteral("\norder by ordem");
}

}  // namespace

TfrmVendaSelecaoTamanho::TfrmVendaSelecaoTamanho(QWidget* sender, int id_material) : TfrmSelecaoGrade(sender) {
  setCaption(QStringLiteral("Seleção de Tamanho"));
  qrTamanhoMaterial = qrLista;
  AbrirLista(sqlTamanhos(),
             {{QStringLiteral("id_material"), id_material}, {QStringLiteral("id_empresa"), Projeto.iEmp}},
             {{QStringLiteral("desc_tamanho"), QStringLiteral("Tamanho"), QString()},
              {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("#,##0.00")}});
  RecusarListaVazia(QStringLiteral("Produto não encontrado!"));
}

void TfrmVendaSelecaoTamanho::FormShow() {
  TfrmSelecaoGrade::FormShow();
  // A default of 'G' puts the cursor on the third row; with no matching default it starts on P.
  if (!qrTamanhoMaterial->Locate(QStringLiteral("padrao"), true)) qrTamanhoMaterial->First();
}

void TfrmVendaSelecaoTamanho::btConfirmaClick() {
  // Takes the size code, such as GG, not the company's display name for it.
  if (TemLinhas()) tamanho = qrTamanhoMaterial->FieldByName(QStringLiteral("tamanho")).AsString();
  Tag = 1;
  Close();
}
