/*
 * Supplies the touch screens with their product query and with helpers that read its rows by size.
 * The size codes are mapped to column suffixes in one table, and the helpers join a suffix to a
 * prefix to find the caption, name or price column, so the query's aliases and that table must
 * stay in step. Choosing a size takes two steps: the picker returns a code, and
 * AplicarTamanhoProduto turns it into a name and a price. The tile picture helper stands apart
 * from this.
 */
#include "sales/entry/ProdutosTouch.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QVector>
#include <utility>

#include "shell/forms/FormFactory.h"

// A product sold by size gets the price of its default size as valor_unit: with tamanho_padrao 'G'
// that is valor_tam_g, and 0 when the size or its price is not set. Other products get mat_008.
// The captions are coalesced because joining text with null would make the whole name null. They
// are joined by company alone, so a second caption row for a company would list each product
// twice. The text ends inside the where clause, which lets callers append further conditions.
QString SqlProdutosTouch(bool ativos) {
  return QStringLiteral(
    "select m.mat_001 as id_material, trim(m.mat_003) as descricao, m.mat_003 as descricao_old,"
    " m.mat_003 || ' (' || coalesce(d.tamanho_p, '') || ')' as descricao_p,"
    " m.mat_003 || ' (' || coalesce(d.tamanho_m, '') || ')' as descricao_m,"
    " m.mat_003 || ' (' || coalesce(d.tamanho_g, '') || ')' as descricao_g,"
    " m.mat_003 || ' (' || coalesce(d.tamanho_gg, '') || ')' as descricao_gg,"
    " m.mat_003 || ' (' || coalesce(d.tamanho_extra, '') || ')' as descricao_extra,"
    " u.uni_003 as unidade, m.tamanho_padrao, coalesce(m.b_venda_tamanho, false) as b_venda_tamanho,"
    " coalesce(m.valor_tam_p, 0) as valor_tam_p, coalesce(m.valor_tam_m, 0) as valor_tam_m,"
    " coalesce(m.valor_tam_g, 0) as valor_tam_g, coalesce(m.valor_tam_gg, 0) as valor_tam_gg,"
    " coalesce(m.valor_tam_extra, 0) as valor_tam_extra, m.mat_004 as cod_ref, 0.00 as quantidade,"
    " coalesce(m.qtdeatacado, 0) as qtdeatacado, coalesce(m.valor_atacado, 0) as valor_atacado,"
    " coalesce(m.id_setor, 0) as id_setor, coalesce(m.mat_021, 0) as cod_impressora,"
    " case when coalesce(m.b_venda_tamanho, false) then coalesce(case m.tamanho_padrao"
    "   when 'P' then m.valor_tam_p when 'M' then m.valor_tam_m when 'G' then m.valor_tam_g"
    "   when 'GG' then m.valor_tam_gg when 'E' then m.valor_tam_extra end, 0)"
    "   else coalesce(m.mat_008, 0) end as valor_unit,"
    " coalesce(m.b_peso_balanca, false) as b_peso_balanca, coalesce(m.cat_001, 0) as id_categoria,"
    " coalesce(m.b_exige_alterar_preco_venda, false) as b_exige_alterar_preco_venda,"
    " coalesce(m.tara_balanca, 0) as tara_balanca, m.arquivo_img,"
    " coalesce(m.trabalha_como_fracionado, false) as trabalha_como_fracionado,"
    " coalesce(m.calcula_comissao, false) as calcula_comissao,"
    " coalesce(m.trabalha_pacote, false) as trabalha_pacote, coalesce(m.trabalha_kit, false) as trabalha_kit,"
    " coalesce(m.id_kit, 0) as id_kit, coalesce(m.mat_008, 0) as valor_unit_old,"
    " coalesce(m.b_exige_70pc_valor_unit, false) as b_exige_70pc_valor_unit,"
    " coalesce(d.tamanho_p, '') as legenda_p, coalesce(d.tamanho_m, '') as legenda_m,"
    " coalesce(d.tamanho_g, '') as legenda_g, coalesce(d.tamanho_gg, '') as legenda_gg,"
    " coalesce(d.tamanho_extra, '') as legenda_extra"
    " from materiais m"
    " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
    " left join desc_tamanho_material d on d.id_empresa = m.emp_001"
    " where m.emp_001 = :EMP") +
         (ativos ? QStringLiteral(" and m.sit_001 = 4 and coalesce(m.tipo_produto, 0) <> 2"
                                  " and coalesce(m.fracionado, false) = false")
                 : QString());
}

namespace {

// Code and column suffix of each size. A new size needs an entry here and the matching descricao,
// valor_tam and legenda columns in the query. The list is built once, on first use.
const QVector<std::pair<QString, QString>>& tamanhos() {
  static const QVector<std::pair<QString, QString>> kTamanhos = {
      {QStringLiteral("P"), QStringLiteral("_p")},   {QStringLiteral("M"), QStringLiteral("_m")},
      {QStringLiteral("G"), QStringLiteral("_g")},   {QStringLiteral("GG"), QStringLiteral("_gg")},
      {QStringLiteral("E"), QStringLiteral("_extra")}};
  return kTamanhos;
}

}  // namespace

QString LegendaTamanho(db::DataSet& produtos, const QString& tamanho) {
  for (const auto& [codigo, sufixo] : tamanhos())
    if (codigo == tamanho) return produtos.FieldByName(QStringLiteral("legenda") + sufixo).AsString();
  return QString();
}

bool EscolherTamanhoProduto(QWidget* owner, int id_material, QString& tamanho) {
  // Checking the registration first makes a missing picker count as a cancel.
  if (!FormularioRegistrado(QStringLiteral("TfrmVendaSelecaoTamanho"))) return false;
  auto f = CriarFormulario(QStringLiteral("TfrmVendaSelecaoTamanho"), owner, {id_material});
  ExibirModal(*f);
  // The answer comes back through properties: Tag 1 means confirmed. A confirmed but empty size
  // also returns false, with `tamanho` already overwritten by then.
  if (f->property("Tag").toInt() != 1) return false;
  tamanho = f->property("tamanho").toString();
  return !tamanho.isEmpty();
}

void AplicarTamanhoProduto(db::DataSet& produtos, const QString& tamanho, QString& descricao, double& preco) {
  // The plain name is set first and the price is left alone, so an unknown or empty code keeps the
  // caller's price. For 'GG' the loop then takes descricao_gg and valor_tam_gg.
  descricao = produtos.FieldByName(QStringLiteral("descricao_old")).AsString();
  for (const auto& [codigo, sufixo] : tamanhos()) {
    if (codigo != tamanho) continue;
    descricao = produtos.FieldByName(QStringLiteral("descricao") + sufixo).AsString();
    preco = produtos.FieldByName(QStringLiteral("valor_tam") + sufixo).AsFloat();
  }
}

bool ColocarImagemBotao(QPushButton* botao, const QString& arquivo) {
  if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo)) return false;
  const QPixmap p(arquivo);
  // A file that exists but cannot be decoded as an image gives a null pixmap, and the button keeps
  // the icon it had.
  if (p.isNull()) return false;
  // Pictures are only shrunk, keeping their proportions: 128 by 96 becomes 64 by 48, while one 40
  // pixels wide stays as it is. The icon size also limits the height to 48.
  botao->setIcon(QIcon(p.width() > 64 ? p.scaledToWidth(64, Qt::SmoothTransformation) : p));
  botao->setIconSize(QSize(64, 48));
  return true;
}
