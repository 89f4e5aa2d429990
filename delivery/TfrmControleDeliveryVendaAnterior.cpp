/*
 * Shows the items of a customer's earlier delivery sales so that the operator can pick some of
 * them. The constructor copies the query result into the in-memory table cdsItens, one row per
 * item, with an added tick field. A double-click flips the tick through Marcar; confirming runs
 * SelecionaRegistros, which turns the ticked rows into two lists. FTag 1 marks a confirmed choice,
 * 0 a cancelled dialog.
 */
#include "delivery/TfrmControleDeliveryVendaAnterior.h"

#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

// Lists the items newest sale first, leaving out id_venda_atual. The left joins keep items whose
// material or size names are not found. The size text is the company's own wording: an item
// flagged b_venda_tamanho with tamanho 'GG' shows d.tamanho_gg. The copy loop reads the select's
// columns by position, so the two must change together.
TfrmControleDeliveryVendaAnterior::TfrmControleDeliveryVendaAnterior(QWidget* sender, int id_cliente,
                                                                     int id_venda_atual)
    : TfrmModelo(sender) {
  setCaption(QStringLiteral("Vendas anteriores"));
  setTitulo(QStringLiteral("Delivery - Vendas"));
  resize(1100, 640);
  auto q = AbrirConsulta(
      QStringLiteral(
          "select v.ven_001, v.ven_029, v.ven_004, coalesce(v.ven_009, 0), c.cli_002, vi.ite_001, m.mat_003,"
          " case when vi.b_venda_tamanho then case vi.tamanho when 'P' then d.tamanho_p when 'M' then d.tamanho_m"
          "   when 'G' then d.tamanho_g when 'GG' then d.tamanho_gg when 'E' then d.tamanho_extra end else '' end,"
          " vi.ite_002, vi.ite_003, coalesce(vi.acrescimo, 0), coalesce(vi.desconto, 0), vi.ite_005, vi.ite_006,"
          " coalesce(vi.item_fracionado, 0),"
          " exists (select 1 from vendaitemopcional o where o.id_venda = vi.ven_001 and o.id_empresa = vi.emp_001"
          "   and o.id_vendaitem = vi.ite_001)"
          " from vendaitem vi"
          " join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001"
          " join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001"
          " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
          " left join desc_tamanho_material d on d.id_empresa = vi.emp_001"
          " where vi.emp_001 = :empresa and v.ven_001 <> :atual and c.cli_001 = :cliente and v.ven_024 = 'D'"
          "   and vi.sit_001 not in (0, 1, 2, 3)"
          " order by v.ven_004 desc, v.ven_001, vi.ite_001"),
      ArrayDeVariant(Projeto.iEmp, id_venda_atual, id_cliente));
  // Past this point there is at least one row, which the customer label below relies on.
  if (q->Eof()) {
    ui::Aviso(QStringLiteral("Não existem vendas anteriores para este cliente!"));
    ui::Abort();
  }
  // A memory table, because the tick belongs to this dialog alone: Edit and Post on it change no
  // stored sale.
  cdsItens = std::make_shared<db::MemTable>();
  using db::FieldType;
  const std::initializer_list<std::tuple<const char*, FieldType, int>> campos = {
      {"selecionado", FieldType::Boolean, 0},    {"desc_venda", FieldType::String, 200},
      {"data_venda", FieldType::DateTime, 0},    {"id_venda", FieldType::Integer, 0},
      {"nro_venda", FieldType::Integer, 0},      {"nro_item", FieldType::Integer, 0},
      {"nome_cliente", FieldType::String, 100},  {"descricao_item", FieldType::String, 200},
      {"desc_tamanho", FieldType::String, 100},  {"qtdevenda", FieldType::Float, 0},
      {"vlrvenda", FieldType::Float, 0},         {"acrescimo", FieldType::Float, 0},
      {"desconto", FieldType::Float, 0},         {"valor_total", FieldType::Float, 0},
      {"observacao", FieldType::String, 200},    {"item_fracionado", FieldType::Integer, 0},
      {"possui_opcional", FieldType::Boolean, 0}};
  for (const auto& [nome, tipo, tamanho] : campos) cdsItens->addField(QString::fromLatin1(nome), tipo, tamanho);
  cdsItens->CreateDataSet();
  for (q->First(); !q->Eof(); q->Next()) {
    auto& t = *cdsItens;
    t.Append();
    auto set = [&](const char* campo, const QVariant& v) { t.FieldByName(QString::fromLatin1(campo)).setValue(v); };
    // desc_venda repeats the sale's number, date and total on each of its items, so every row
    // tells which sale it came from; left(200) matches the size of the field.
    const QDateTime data = q->Fields(2).AsDateTime();
    set("selecionado", false);
    set("desc_venda", (QString::number(q->Fields(1).AsInteger()) + QStringLiteral(" Data: ") +
                       data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Total venda: ") +
                       txt::FormatFloat(QStringLiteral("R$ #,##0.00"), q->Fields(3).AsFloat()))
                          .left(200));
    set("data_venda", data);
    set("id_venda", q->Fields(0).AsInteger());
    set("nro_venda", q->Fields(1).AsInteger());
    set("nome_cliente", q->Fields(4).AsString());
    set("nro_item", q->Fields(5).AsInteger());
    set("descricao_item", q->Fields(6).AsString());
    set("desc_tamanho", q->Fields(7).AsString());
    set("qtdevenda", q->Fields(8).AsFloat());
    set("vlrvenda", q->Fields(9).AsFloat());
    set("acrescimo", q->Fields(10).AsFloat());
    set("desconto", q->Fields(11).AsFloat());
    set("valor_total", q->Fields(12).AsFloat());
    set("observacao", q->Fields(13).AsString());
    set("item_fracionado", q->Fields(14).AsInteger());
    set("possui_opcional", q->Fields(15).AsBoolean());
    t.Post();
  }
  // Appending left the cursor on the last row, and the dialog should start at the first. All rows
  // are of the same customer, so one name serves for the label.
  cdsItens->First();

  auto* v = new QVBoxLayout(PnlDados);
  lbCliente = new QLabel(cdsItens->FieldByName(QStringLiteral("nome_cliente")).AsString(), PnlDados);
  v->addWidget(lbCliente);
  const std::initializer_list<std::pair<const char*, const char*>> rotulos = {
      {"selecionado", ""},          {"desc_venda", "Venda"},          {"descricao_item", "Produto"},
      {"desc_tamanho", "Tamanho"},  {"qtdevenda", "Quantidade"},      {"vlrvenda", "Vlr. Unit."},
      {"acrescimo", "Acréscimo"},   {"valor_total", "Total"},         {"observacao", "Observações"},
      {"item_fracionado", "It. Fracionado"}};
  for (const auto& [campo, rotulo] : rotulos)
    cdsItens->FieldByName(QString::fromLatin1(campo)).DisplayLabel = QString::fromUtf8(rotulo);
  // Hidden, not removed: SelecionaRegistros still reads id_venda, nro_item and possui_opcional
  // from these rows.
  for (const char* oculto : {"data_venda", "id_venda", "nro_venda", "nro_item", "nome_cliente", "desconto",
                             "possui_opcional"})
    cdsItens->FieldByName(QString::fromLatin1(oculto)).Visible = false;
  dsItens = new dbui::DataSource(cdsItens, this);
  cxGridItens = new dbui::DBGrid(PnlDados);
  cxGridItens->setDataSource(dsItens);
  v->addWidget(cxGridItens, 1);
  // Flips the tick of the current row, so a second double-click clears it again.
  cxGridItens->OnDblClick = [this] {
    executar([this] { Marcar(!cdsItens->FieldByName(QStringLiteral("selecionado")).AsBoolean()); });
  };
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

// The class's own members go before Qt deletes the child widgets, so the grid is detached from its
// source first.
TfrmControleDeliveryVendaAnterior::~TfrmControleDeliveryVendaAnterior() { cxGridItens->setDataSource(nullptr); }

// Acts on the current row only. The empty check comes first because there would be no row to edit;
// Post ends the edit and keeps the value.
void TfrmControleDeliveryVendaAnterior::Marcar(bool selecionado) {
  if (cdsItens->IsEmpty()) return;
  cdsItens->Edit();
  cdsItens->FieldByName(QStringLiteral("selecionado")).setAsBoolean(selecionado);
  cdsItens->Post();
}

// Both lists are cleared first, so a repeated call does not double the items. Ticks may span
// several sales, which is why each entry carries its id_venda. item_fracionado decides the list: 0
// goes to ItensSelecionados, a value such as 3 to ItensSelecionadosFracionados. The walk leaves
// the cursor at the end of the table.
void TfrmControleDeliveryVendaAnterior::SelecionaRegistros() {
  ItensSelecionados.clear();
  ItensSelecionadosFracionados.clear();
  auto& t = *cdsItens;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!t.FieldByName(QStringLiteral("selecionado")).AsBoolean()) continue;
    const ItemVenda i{t.FieldByName(QStringLiteral("id_venda")).AsInteger(),
                      t.FieldByName(QStringLiteral("nro_item")).AsInteger(),
                      t.FieldByName(QStringLiteral("item_fracionado")).AsInteger(),
                      t.FieldByName(QStringLiteral("possui_opcional")).AsBoolean()};
    (i.item_fracionado == 0 ? ItensSelecionados : ItensSelecionadosFracionados).push_back(i);
  }
}

// With nothing ticked the dialog stays open and FTag keeps its value, so a 1 set here means that
// at least one list has an item.
void TfrmControleDeliveryVendaAnterior::btConfirmarClick() {
  SelecionaRegistros();
  if (ItensSelecionados.isEmpty() && ItensSelecionadosFracionados.isEmpty()) {
    ui::Aviso(QStringLiteral("Nenhum item selecionado!"));
    return;
  }
  FTag = 1;
  Close();
}

void TfrmControleDeliveryVendaAnterior::btCancelarClick() {
  FTag = 0;
  Close();
}
