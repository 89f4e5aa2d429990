#include "fiscal/emission/forms/TfrmDetalheNotaSaidaItem.h"

#include "common/CalculoImpostosNota.h"
#include "shell/forms/BotaoBusca.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"

namespace {

// The stored columns of a line, written by the insert and the update.
const QStringList kColunasItem = {
    "id_nota_saida", "id_empresa", "item", "id_material", "cst", "cfop", "quantidade", "valor_unitario",
    "valor_total", "valor_frete", "valor_seguro", "valor_despesas", "valor_desconto", "b_icms_retido", "icms_aliq",
    "icms_aliq_reducao", "valor_base_icms", "valor_icms", "icms_aliq_sub", "mvast", "valor_base_icms_sub",
    "valor_icms_sub", "valor_icms_isento", "valor_icms_nao_trib", "tipo_ipi", "ipi_aliq", "valor_base_ipi",
    "valor_ipi", "valor_base_pis_cofins", "pis_aliq", "cofins_aliq", "valor_pis", "valor_cofins", "cst_pis",
    "cst_cofins", "csosn", "cest", "ncm", "unidade", "codigo_anp", "serial", "numeracao", "complemento_descricao",
    "peso_unitario_liquido", "peso_unitario_bruto", "id_situacao", "efetuar_calculos"};

QString colunasSelect() {
  QStringList l;
  for (const QString& c : kColunasItem) l << (c == QLatin1String("ncm") ? QStringLiteral("coalesce(nsi.ncm, m.ncm) as ncm")
                                                                         : QStringLiteral("nsi.") + c);
  return l.join(QStringLiteral(", "));
}

QString sqlInsert() {
  QStringList v;
  for (const QString& c : kColunasItem) v << QLatin1Char(':') + c;
  return QStringLiteral("insert into nota_saida_item (%1) values (%2)").arg(kColunasItem.join(QStringLiteral(", ")),
                                                                            v.join(QStringLiteral(", ")));
}

QString sqlUpdate() {
  QStringList s;
  for (const QString& c : kColunasItem) s << c + QStringLiteral(" = :") + c;
  return QStringLiteral("update nota_saida_item set %1 where id_nota_saida = :OLD_id_nota_saida and item = :OLD_item")
      .arg(s.join(QStringLiteral(", ")));
}

}  // namespace

TfrmDetalheNotaSaidaItem::TfrmDetalheNotaSaidaItem(QWidget* owner, int id_nota, int id_tabela)
    : TfrmModeloCadastroSimples(owner), id_nota_saida(id_nota) {
  setCaption(QStringLiteral("Nota Fiscal de Saida - Item"));
  setTitulo(QStringLiteral("Itens da Nota"));
  resize(1040, 660);
  qrCadastro->SQL.setText(
      QStringLiteral("select %1, m.mat_003 as descricao_material, m.mat_004 as codigo_material, stm.quantidade as estoque,"
                     " cst.icm_descricao as cst_descricao, cfop.cfop_descricao, csosn.cso_descricao,"
                     " pis.pis_descricao as cst_pis_descricao, cof.cof_descricao as cst_cofins_descricao,"
                     " cest.cest_descricao,"
                     " case when nsi.quantidade * nsi.valor_unitario + nsi.valor_despesas > 0"
                     "   then nsi.valor_desconto / (nsi.quantidade * nsi.valor_unitario + nsi.valor_despesas) * 100"
                     "   else 100.0 end as valor_desconto_perc,"
                     " nsi.quantidade * nsi.valor_unitario as valor_subtotal"
                     " from nota_saida_item nsi"
                     " left join materiais m on m.mat_001 = nsi.id_material and m.emp_001 = nsi.id_empresa"
                     " left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001"
                     "   and stm.id_setor = m.id_setor"
                     " left join cst_icms cst on cst.icm_codigo = nsi.cst"
                     " left join cfop on cfop.cfop_codigo = nsi.cfop"
                     " left join csosn_icms csosn on csosn.cso_codigo = nsi.csosn"
                     " left join cst_pis pis on pis.pis_codigo = nsi.cst_pis"
                     " left join cst_cofins cof on cof.cof_codigo = nsi.cst_cofins"
                     " left join cest on cest.cest_codigo = nsi.cest"
                     " where nsi.item = :item and nsi.id_nota_saida = :id_nota_saida and nsi.id_empresa = :id_empresa")
          .arg(colunasSelect()));
  qrCadastro->InsertSQL = sqlInsert();
  qrCadastro->ModifySQL = sqlUpdate();
  qrCadastro->DeleteSQL =
      QStringLiteral("delete from nota_saida_item where id_nota_saida = :OLD_id_nota_saida and item = :OLD_item");
  qrCadastro->ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(id_nota);

  DefinirCampo(QStringLiteral("id_material"), QStringLiteral("ID Material"), true);
  DefinirCampo(QStringLiteral("cst"), QStringLiteral("CST"), true);
  DefinirCampo(QStringLiteral("cst_pis"), QStringLiteral("CST PIS"), true);
  DefinirCampo(QStringLiteral("cst_cofins"), QStringLiteral("CST COFINS"), true);
  DefinirCampo(QStringLiteral("csosn"), QStringLiteral("csosn"), true);
  DefinirCampo(QStringLiteral("ncm"), QStringLiteral("NCM"), true);
  DefinirCampo(QStringLiteral("unidade"), QStringLiteral("Unidade"), true);
  DefinirCampo(QStringLiteral("quantidade"), QStringLiteral("Quantidade"), false, QStringLiteral("0.000"));
  for (const char* c : {"valor_unitario", "valor_subtotal", "valor_desconto", "valor_total", "valor_despesas",
                        "valor_base_icms", "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_icms_isento",
                        "valor_base_ipi", "valor_ipi", "valor_base_pis_cofins", "valor_pis", "valor_cofins",
                        "valor_desconto_perc"})
    DefinirCampo(QLatin1String(c), QString(), false, QStringLiteral(",0.00"));
  DefinirCampo(QStringLiteral("peso_unitario_liquido"), QString(), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("peso_unitario_bruto"), QString(), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("cst"), QStringLiteral("CST"), true, QStringLiteral("00"));

  auto ro = [](dbui::DBEdit* e) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
  };
  // Product line.
  edIdMaterial = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_material"), 0, 0);
  edCodigoMaterial = ro(AdicionarCampo<dbui::DBEdit>(QString(), QStringLiteral("codigo_material"), 0, 1));
  edDescricaoMaterial = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("Produto"), QStringLiteral("descricao_material"), 0, 2, 3));
  edEstoque = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("Estoque"), QStringLiteral("estoque"), 0, 5));
  edUnidade = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("Unidade"), QStringLiteral("unidade"), 1, 0));
  edNCM = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("NCM"), QStringLiteral("ncm"), 1, 1));
  edCodigoANP = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código ANP"), QStringLiteral("codigo_anp"), 1, 2));
  edSerial = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Serial"), QStringLiteral("serial"), 1, 3);
  edNumeracao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Numeração"), QStringLiteral("numeracao"), 1, 4);
  edComplemento = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Complemento"), QStringLiteral("complemento_descricao"), 1, 5);
  // Values.
  edQuantidade = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Quantidade"), QStringLiteral("quantidade"), 2, 0);
  edValorUnitario = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor unitário"), QStringLiteral("valor_unitario"), 2, 1);
  edSubtotal = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("Subtotal"), QStringLiteral("valor_subtotal"), 2, 2));
  edDescontoPerc = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("%"), QStringLiteral("valor_desconto_perc"), 2, 3));
  edDesconto = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Desconto"), QStringLiteral("valor_desconto"), 2, 4);
  edTotal = ro(AdicionarCampo<dbui::DBEdit>(QStringLiteral("Total:"), QStringLiteral("valor_total"), 2, 5));
  edDespesas = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Outras Despesas"), QStringLiteral("valor_despesas"), 3, 0);
  // Classification: code and its description.
  edCST = AdicionarCampo<dbui::DBEdit>(QStringLiteral("CST"), QStringLiteral("cst"), 4, 0);
  edCSTDescricao = ro(AdicionarCampo<dbui::DBEdit>(QString(), QStringLiteral("cst_descricao"), 4, 1, 2));
  edCFOP = AdicionarCampo<dbui::DBEdit>(QStringLiteral("CFOP"), QStringLiteral("cfop"), 4, 3);
  edCFOPDescricao = ro(AdicionarCampo<dbui::DBEdit>(QString(), QStringLiteral("cfop_descricao"), 4, 4, 2));
  edCSOSN = AdicionarCampo<dbui::DBEdit>(QStringLiteral("CSOSN"), QStringLiteral("csosn"), 5, 0);
  edCSOSNDescricao = ro(AdicionarCampo<dbui::DBEdit>(QString(), QStringLiteral("cso_descricao"), 5, 1, 2));
  edCSTPIS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("CST PIS"), QStringLiteral("cst_pis"), 5, 3);
  edCSTPISDescricao = ro(AdicionarCampo<dbui::DBEdit>(QString(), QStringLiteral("cst_pis_descricao"), 5, 4, 2));
  edCSTCOFINS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("CST COFINS"), QStringLiteral("cst_cofins"), 6, 0);
  edCSTCOFINSDescricao = ro(AdicionarCampo<dbui::DBEdit>(QString(), QStringLiteral("cst_cofins_descricao"), 6, 1, 2));
  edCEST = AdicionarCampo<dbui::DBEdit>(QStringLiteral("CEST"), QStringLiteral("cest"), 6, 3);
  edCESTDescricao = ro(AdicionarCampo<dbui::DBEdit>(QString(), QStringLiteral("cest_descricao"), 6, 4, 2));
  // ICMS, substitution, exempt, IPI.
  edAliqICMS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Alíquota ICMS"), QStringLiteral("icms_aliq"), 7, 0);
  edBaseICMS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Base de Cálculo"), QStringLiteral("valor_base_icms"), 7, 1);
  edReducaoICMS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Redução"), QStringLiteral("icms_aliq_reducao"), 7, 2);
  edValorICMS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor do ICMS"), QStringLiteral("valor_icms"), 7, 3);
  edMVA = AdicionarCampo<dbui::DBEdit>(QStringLiteral("MVA"), QStringLiteral("mvast"), 7, 4);
  edBaseICMSSub = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Base de Cálculo"), QStringLiteral("valor_base_icms_sub"), 8, 0);
  edValorICMSSub = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor"), QStringLiteral("valor_icms_sub"), 8, 1);
  edIsentas = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Isentas"), QStringLiteral("valor_icms_isento"), 8, 2);
  edAliqIPI = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Alíquota"), QStringLiteral("ipi_aliq"), 8, 3);
  edBaseIPI = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Base de cálculo"), QStringLiteral("valor_base_ipi"), 8, 4);
  edValorIPI = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor"), QStringLiteral("valor_ipi"), 8, 5);
  // PIS and COFINS share the base.
  edBasePIS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Base de cálculo"), QStringLiteral("valor_base_pis_cofins"), 9, 0);
  edAliqPIS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Alíquota"), QStringLiteral("pis_aliq"), 9, 1);
  edValorPIS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor"), QStringLiteral("valor_pis"), 9, 2);
  edBaseCOFINS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Base de cálculo"), QStringLiteral("valor_base_pis_cofins"), 9, 3);
  edAliqCOFINS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Alíquota"), QStringLiteral("cofins_aliq"), 9, 4);
  edValorCOFINS = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor"), QStringLiteral("valor_cofins"), 9, 5);
  edPesoBruto = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Peso Bruto"), QStringLiteral("peso_unitario_bruto"), 10, 0);
  edPesoLiquido = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Peso Liquído"), QStringLiteral("peso_unitario_liquido"), 10, 1);
  ckEfetuarCalculos = new dbui::DBCheckBox(QStringLiteral("Efetuar cálculos de bases e impostos automaticamente"));
  ckEfetuarCalculos->setValues(true, false);
  ckEfetuarCalculos->setDataField(QStringLiteral("efetuar_calculos"));
  ckEfetuarCalculos->setDataSource(dsCadastro);
  gradeDados->addWidget(ckEfetuarCalculos, 10, 2, 1, 4);
  for (int c = 0; c < 6; ++c) gradeDados->setColumnStretch(c, 1);
  gradeDados->setRowStretch(11, 1);

  AdicionarBotaoBusca(edIdMaterial, [this] { acBuscaMaterialExecute(); });
  AdicionarBotaoBusca(edCST, [this] { acBuscaCSTExecute(); });
  AdicionarBotaoBusca(edCFOP, [this] { acBuscaCFOPExecute(); });
  AdicionarBotaoBusca(edCSOSN, [this] { acBuscaCSOSNExecute(); });
  AdicionarBotaoBusca(edCSTPIS, [this] { acBuscaCSTPISExecute(); });
  AdicionarBotaoBusca(edCSTCOFINS, [this] { acBuscaCSTCOFINSExecute(); });
  AdicionarBotaoBusca(edCEST, [this] { acBuscaCESTExecute(); });

  // The calculation is a data-set event: every change of a field while the row is edited.
  ouvinte_ = qrCadastro->addListener([this](db::DataSet& ds, db::DataEvent e, int) {
    if (e != db::DataEvent::FieldChanged) return;
    const auto s = ds.State();
    if (s == db::DataSetState::Edit || s == db::DataSetState::Insert) qrCadastroCalcFields();
  });

  Create(QStringLiteral("item"), QStringLiteral("id_situacao"), id_tabela, false, false, false);
  if (id_tabela > 0 && !qrCadastro->IsEmpty()) qrCadastro->Edit();
  carregarEstadoNota();
}

TfrmDetalheNotaSaidaItem::~TfrmDetalheNotaSaidaItem() {
  if (qrCadastro) qrCadastro->removeListener(ouvinte_);
}

void TfrmDetalheNotaSaidaItem::carregarEstadoNota() {
  auto q = AbrirConsulta(
      QStringLiteral("select coalesce(e.crt_codigo, 0) as regime_empresa, ns.cfop, ns.finalidade,"
                     " upper(coalesce(es.est_003, '')) = upper(coalesce(c.uf, '')) as mesma_uf"
                     " from nota_saida ns"
                     " join empresas e on e.emp_001 = ns.id_empresa"
                     " left join clientes c on c.cli_001 = ns.id_cliente and c.emp_001 = ns.id_empresa"
                     " left join cidades ci on ci.cid_001 = e.cid_001"
                     " left join estados es on es.est_001 = ci.est_001"
                     " where ns.id_nota_saida = :id_nota and ns.id_empresa = :id_empresa"),
      {id_nota_saida, Projeto.iEmp});
  if (q->IsEmpty()) return;
  regime_empresa = q->FieldByName(QStringLiteral("regime_empresa")).AsInteger();
  cfop_nota = q->FieldByName(QStringLiteral("cfop")).AsString();
  finalidade_nota = q->FieldByName(QStringLiteral("finalidade")).AsInteger();
  mesma_uf_cliente = q->FieldByName(QStringLiteral("mesma_uf")).AsBoolean();
}

void TfrmDetalheNotaSaidaItem::qrCadastroAfterOpen() {
  TfrmModeloCadastroSimples::qrCadastroAfterOpen();
  auto ligar = [this](const char* campo, std::function<void()> reacao) {
    qrCadastro->FieldByName(QLatin1String(campo)).OnChange = [reacao](db::Field&) { reacao(); };
  };
  ligar("id_material", [this] { id_materialChange(); });
  ligar("cst", [this] {
    descricaoCodigo(QStringLiteral("cst"), QStringLiteral("cst_descricao"),
                    QStringLiteral("select icm_descricao from cst_icms where icm_codigo = :codigo"), QStringLiteral("CST"), false);
  });
  ligar("csosn", [this] {
    descricaoCodigo(QStringLiteral("csosn"), QStringLiteral("cso_descricao"),
                    QStringLiteral("select cso_descricao from csosn_icms where cso_codigo = :codigo"), QStringLiteral("CSOSN"),
                    false);
  });
  ligar("cst_pis", [this] {
    descricaoCodigo(QStringLiteral("cst_pis"), QStringLiteral("cst_pis_descricao"),
                    QStringLiteral("select pis_descricao from cst_pis where pis_codigo = :codigo"), QStringLiteral("CST"), false);
  });
  ligar("cst_cofins", [this] {
    descricaoCodigo(QStringLiteral("cst_cofins"), QStringLiteral("cst_cofins_descricao"),
                    QStringLiteral("select cof_descricao from cst_cofins where cof_codigo = :codigo"), QStringLiteral("CST"),
                    false);
  });
  ligar("cest", [this] {
    descricaoCodigo(QStringLiteral("cest"), QStringLiteral("cest_descricao"),
                    QStringLiteral("select cest_descricao from cest where cest_codigo = :codigo"), QStringLiteral("CEST"), true);
  });
  ligar("cfop", [this] { cfopChange(); });
}

void TfrmDetalheNotaSaidaItem::definir(const QString& campo, const QVariant& valor) {
  notafiscal::DefinirSeDiferente(*qrCadastro, campo, valor);
}

void TfrmDetalheNotaSaidaItem::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  auto& q = *qrCadastro;
  q.FieldByName(QStringLiteral("id_nota_saida")).setAsInteger(id_nota_saida);
  q.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.FieldByName(QStringLiteral("item"))
      .setAsInteger(ProximoCodigo(QStringLiteral("nota_saida_item"), QStringLiteral("item"), id_nota_saida,
                                  QStringLiteral("id_nota_saida"),
                                  QStringLiteral("id_empresa = %1").arg(Projeto.iEmp)));
  q.FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
  q.FieldByName(QStringLiteral("efetuar_calculos")).setAsBoolean(true);
  // The column defaults, so the calculation sees them before the first save.
  q.FieldByName(QStringLiteral("quantidade")).setAsFloat(1.0);
  for (const char* c : {"valor_unitario", "valor_total", "valor_frete", "valor_seguro", "valor_despesas", "valor_desconto",
                        "icms_aliq", "icms_aliq_reducao", "valor_base_icms", "valor_icms", "icms_aliq_sub", "mvast",
                        "valor_base_icms_sub", "valor_icms_sub", "valor_icms_isento", "valor_icms_nao_trib", "ipi_aliq",
                        "valor_base_ipi", "valor_ipi", "valor_base_pis_cofins", "pis_aliq", "cofins_aliq", "valor_pis",
                        "valor_cofins", "peso_unitario_liquido", "peso_unitario_bruto"})
    q.FieldByName(QLatin1String(c)).setAsFloat(0.0);
  q.FieldByName(QStringLiteral("b_icms_retido")).setAsBoolean(false);
  q.FieldByName(QStringLiteral("tipo_ipi")).setAsInteger(0);
}

void TfrmDetalheNotaSaidaItem::id_materialChange() {
  db::Field& idMat = qrCadastro->FieldByName(QStringLiteral("id_material"));
  if (idMat.IsNull()) return;
  auto p = AbrirConsulta(
      QStringLiteral("select m.mat_004 as codigo_material, m.mat_003 as descricao_material, stm.quantidade as estoque,"
                     " m.ncm, m.sit_001, u.uni_003, m.cst_consumidor as cst, m.cfop_consumidor as cfop,"
                     " m.cfop_venda_outra_uf, m.cfop_devolucao, m.cfop_devolucao_outra_uf, m.cfop_garantia,"
                     " m.cfop_garantia_outra_uf, m.cso_codigo as csosn, m.cest, coalesce(m.icms, 0.0) as icms,"
                     " coalesce(m.ipi, 0.0) as ipi, coalesce(m.pis, 0.0) as pis, coalesce(m.cofins, 0.0) as cofins,"
                     " m.mat_008 as valor_unitario, m.pis_codigo_saida, m.cof_codigo_saida, m.codigo_anp"
                     " from materiais m"
                     " join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
                     " left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001"
                     "   and stm.id_setor = m.id_setor"
                     " where m.mat_001 = :id_material and m.emp_001 = :id_empresa"),
      {idMat.AsInteger(), Projeto.iEmp});
  if (p->IsEmpty()) {
    ui::Informacao(QStringLiteral("Produto não encontrado!"));
    idMat.Clear();
    return;
  }
  if (p->FieldByName(QStringLiteral("sit_001")).AsInteger() == 3) {
    ui::Informacao(QStringLiteral("Não é possível adicionar estes item pois o produto encontra-se inativo!"));
    idMat.Clear();
    return;
  }
  auto& q = *qrCadastro;
  auto de = [&p](const char* c) { return p->FieldByName(QLatin1String(c)).Value(); };
  q.FieldByName(QStringLiteral("descricao_material")).setValue(de("descricao_material"));
  q.FieldByName(QStringLiteral("codigo_material")).setValue(de("codigo_material"));
  q.FieldByName(QStringLiteral("estoque")).setValue(de("estoque"));
  q.FieldByName(QStringLiteral("unidade")).setValue(de("uni_003"));
  q.FieldByName(QStringLiteral("ncm")).setValue(de("ncm"));
  q.FieldByName(QStringLiteral("cst")).setValue(de("cst"));
  q.FieldByName(QStringLiteral("cest")).setValue(de("cest"));
  q.FieldByName(QStringLiteral("csosn")).setValue(de("csosn"));
  q.FieldByName(QStringLiteral("cst_pis")).setValue(de("pis_codigo_saida"));
  q.FieldByName(QStringLiteral("cst_cofins")).setValue(de("cof_codigo_saida"));
  q.FieldByName(QStringLiteral("icms_aliq")).setValue(de("icms"));
  q.FieldByName(QStringLiteral("ipi_aliq")).setValue(de("ipi"));
  q.FieldByName(QStringLiteral("pis_aliq")).setValue(de("pis"));
  q.FieldByName(QStringLiteral("cofins_aliq")).setValue(de("cofins"));
  q.FieldByName(QStringLiteral("valor_unitario")).setValue(de("valor_unitario"));
  q.FieldByName(QStringLiteral("codigo_anp")).setValue(de("codigo_anp"));

  // The CFOP of the operation: sale, return or warranty, in or out of the company's state.
  const char* cfop = nullptr;
  switch (finalidade_nota) {
    case 0: cfop = mesma_uf_cliente ? "cfop" : "cfop_venda_outra_uf"; break;
    case 3: cfop = mesma_uf_cliente ? "cfop_devolucao" : "cfop_devolucao_outra_uf"; break;
    case 9: cfop = mesma_uf_cliente ? "cfop_garantia" : "cfop_garantia_outra_uf"; break;
    default: break;  // entries (7, 8) keep the line's CFOP
  }
  if (cfop) q.FieldByName(QStringLiteral("cfop")).setValue(de(cfop));
  if (q.FieldByName(QStringLiteral("cfop")).AsString().isEmpty())
    q.FieldByName(QStringLiteral("cfop")).setAsString(cfop_nota);
}

void TfrmDetalheNotaSaidaItem::descricaoCodigo(const QString& campo, const QString& campoDescricao, const QString& sql,
                                     const QString& nome, bool texto) {
  notafiscal::DescricaoCodigo(*qrCadastro, campo, campoDescricao, sql, nome, texto);
}

void TfrmDetalheNotaSaidaItem::cfopChange() {
  db::Field& f = qrCadastro->FieldByName(QStringLiteral("cfop"));
  if (f.AsString().isEmpty()) {
    qrCadastro->FieldByName(QStringLiteral("cfop_descricao")).Clear();
    return;
  }
  QString descricao;
  if (!BuscarTexto(descricao, QStringLiteral("select cfop_descricao from cfop where cfop_codigo = :cfop"), QVariantList{f.AsString()},
                   QStringLiteral("CFOP"), true)) {
    f.Clear();
    qrCadastro->FieldByName(QStringLiteral("cfop_descricao")).Clear();
    return;
  }
  qrCadastro->FieldByName(QStringLiteral("cfop_descricao")).setAsString(descricao);
  if (nfsaida::CfopRemessaAmostra(f.AsString())) {
    qrCadastro->FieldByName(QStringLiteral("cst")).setAsInteger(40);
    qrCadastro->FieldByName(QStringLiteral("csosn")).setAsInteger(400);
  }
}

void TfrmDetalheNotaSaidaItem::qrCadastroCalcFields() {
  auto& q = *qrCadastro;
  auto num = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsFloat(); };
  // The guard comes first: the subtotal written here is a change of a field
  // too, and must not start a second run.
  if (flag_calculando) return;
  flag_calculando = true;
  struct Solta {
    bool& f;
    ~Solta() { f = false; }
  } solta{flag_calculando};
  if (!emEdicao()) return;  // a browsed row shows the subtotal its query computed
  definir(QStringLiteral("valor_subtotal"), num("quantidade") * num("valor_unitario"));
  ++calculos_executados;

  const nfsaida::ValoresLinhaNotaSaida r = nfsaida::CalcularLinhaNotaSaida(nfsaida::LerLinhaNotaSaida(q, regime_empresa));
  if (r.impostos) {
    definir(QStringLiteral("valor_base_icms"), r.valor_base_icms);
    definir(QStringLiteral("valor_base_pis_cofins"), r.valor_base_pis_cofins);
    definir(QStringLiteral("valor_icms"), r.valor_icms);
    definir(QStringLiteral("valor_pis"), r.valor_pis);
    definir(QStringLiteral("valor_cofins"), r.valor_cofins);
  }
  definir(QStringLiteral("valor_desconto_perc"), r.valor_desconto_perc);
  definir(QStringLiteral("valor_total"), r.valor_total);
}

void TfrmDetalheNotaSaidaItem::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  auto& q = *qrCadastro;
  if (q.FieldByName(QStringLiteral("peso_unitario_liquido")).AsFloat() >
      q.FieldByName(QStringLiteral("peso_unitario_bruto")).AsFloat()) {
    ui::Informacao(QStringLiteral("O peso líquido informado deve ser menor que o peso bruto!"));
    edPesoLiquido->setFocus();
    ui::Abort();
  }
  if (q.FieldByName(QStringLiteral("valor_desconto")).AsFloat() > 0 &&
      q.FieldByName(QStringLiteral("valor_despesas")).AsFloat() > 0) {
    ui::Informacao(QStringLiteral("Não é possível informar desconto e acréscimo simultâneamente no item!"));
    edDesconto->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheNotaSaidaItem::buscar(dbui::DBEdit* edit, const QString& campo, const QString& sql,
                                      const QVector<int>& campos, const QStringList& titulos, int padrao,
                                      const QString& filtro, int largura, int altura) {
  notafiscal::BuscarParaCampo(this, edit, *qrCadastro, campo, sql, campos, titulos, padrao, filtro, largura, altura);
}

void TfrmDetalheNotaSaidaItem::acBuscaMaterialExecute() {
  buscar(edIdMaterial, QStringLiteral("id_material"),
         QStringLiteral("select mat.mat_001, mat.mat_004, mat.mat_003, cat.cat_002, uni.uni_002, mat.mat_008"
                        " from materiais mat"
                        " left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"
                        " left join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001 "),
         {1, 2, 3, 4, 5},
         {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Unidade"),
          QStringLiteral("Preço")},
         1, QStringLiteral(" mat.sit_001=4 and MAT.emp_001=%1").arg(Projeto.iEmp), 800, 500);
}

void TfrmDetalheNotaSaidaItem::acBuscaCSTExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCST, *qrCadastro, notafiscal::CodigoFiscal::CST);
}

void TfrmDetalheNotaSaidaItem::acBuscaCSOSNExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSOSN, *qrCadastro, notafiscal::CodigoFiscal::CSOSN);
}

void TfrmDetalheNotaSaidaItem::acBuscaCFOPExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCFOP, *qrCadastro, notafiscal::CodigoFiscal::CFOP);
}

void TfrmDetalheNotaSaidaItem::acBuscaCSTPISExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSTPIS, *qrCadastro, notafiscal::CodigoFiscal::CSTPIS);
}

void TfrmDetalheNotaSaidaItem::acBuscaCSTCOFINSExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSTCOFINS, *qrCadastro, notafiscal::CodigoFiscal::CSTCOFINS);
}

void TfrmDetalheNotaSaidaItem::acBuscaCESTExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCEST, *qrCadastro, notafiscal::CodigoFiscal::CEST);
}

void TfrmDetalheNotaSaidaItem::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  edIdMaterial->setFocus();
}

void TfrmDetalheNotaSaidaItem::FormKeyPress(int& Key) {
  TfrmModeloCadastroSimples::FormKeyPress(Key);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}
