#include "stock/forms/TfrmDetalheNotaEntradaItem.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/BotaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "fiscal/emission/CalculoNota.h"
#include "fiscal/emission/TotaisNota.h"

namespace {

// The stored columns an item typed by hand writes (the supplier's codes,
// margin and sale value belong to the import and are left as they are).
const QStringList kColunasItem = {
    "id_nota_entrada", "id_empresa", "item", "tipo_item", "id_material", "id_composicao", "descricao_fornecedor",
    "complemento_descricao", "unidade", "ncm", "serial", "numeracao", "cst", "csosn", "cst_pis", "cst_cofins", "cest",
    "cfop", "quantidade", "valor_unitario", "valor_desconto", "valor_despesas", "valor_total", "valor_frete",
    "valor_seguro", "peso_unitario_liquido", "peso_unitario_bruto", "icms_aliq", "icms_aliq_reducao",
    "valor_base_icms", "valor_icms", "icms_aliq_sub", "mvast", "valor_base_icms_sub", "valor_icms_sub",
    "valor_icms_isento", "valor_icms_nao_trib", "tipo_ipi", "ipi_aliq", "valor_base_ipi", "valor_ipi", "pis_aliq",
    "cofins_aliq", "valor_base_pis_cofins", "valor_pis", "valor_cofins", "id_situacao"};

// The base fields whose typing by the user stops them following the total.
const QStringList kCamposBase = {"valor_base_icms", "valor_base_icms_sub", "valor_base_ipi", "valor_base_pis_cofins"};

QString colunasSelect() {
  QStringList l;
  for (const QString& c : kColunasItem) {
    if (c == QLatin1String("descricao_fornecedor"))
      l << QStringLiteral("substr(coalesce(nei.descricao_fornecedor, m.mat_003, co.descricao), 1, 200) as descricao_fornecedor");
    else if (c == QLatin1String("ncm"))
      l << QStringLiteral("coalesce(nei.ncm, m.ncm) as ncm");
    else if (c == QLatin1String("unidade"))
      l << QStringLiteral("coalesce(nei.unidade, um.uni_003, uc.uni_003) as unidade");
    else
      l << QStringLiteral("nei.") + c;
  }
  return l.join(QStringLiteral(", "));
}

QString sqlInsert() {
  QStringList v;
  for (const QString& c : kColunasItem) v << QLatin1Char(':') + c;
  return QStringLiteral("insert into nota_entrada_item (%1) values (%2)")
      .arg(kColunasItem.join(QStringLiteral(", ")), v.join(QStringLiteral(", ")));
}

QString sqlUpdate() {
  QStringList s;
  for (const QString& c : kColunasItem) s << c + QStringLiteral(" = :") + c;
  return QStringLiteral("update nota_entrada_item set %1 where id_nota_entrada = :OLD_id_nota_entrada"
                        " and id_empresa = :OLD_id_empresa and item = :OLD_item")
      .arg(s.join(QStringLiteral(", ")));
}

dbui::DBEdit* leitura(dbui::DBEdit* e) {
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

}  // namespace

TfrmDetalheNotaEntradaItem::TfrmDetalheNotaEntradaItem(QWidget* owner, int id_nota, int id_tabela)
    : TfrmModeloCadastroSimples(owner), id_nota_entrada(id_nota) {
  setCaption(QStringLiteral("Nota Fiscal de Entrada - Item"));
  setTitulo(QStringLiteral("Itens da Nota"));
  resize(1040, 680);
  qrCadastro->SQL.setText(
      QStringLiteral(
          "select %1, case when nei.tipo_item = 'C' then nei.id_composicao::text else m.mat_004 end as codigo_material,"
          " case when nei.tipo_item = 'C' then sc.quantidade else stm.quantidade end as estoque,"
          " cst.icm_descricao as cst_descricao, cfop.cfop_descricao, csosn.cso_descricao,"
          " pis.pis_descricao as cst_pis_descricao, cof.cof_descricao as cst_cofins_descricao, cest.cest_descricao,"
          " case when nei.quantidade * nei.valor_unitario + nei.valor_despesas > 0"
          "   then nei.valor_desconto / (nei.quantidade * nei.valor_unitario + nei.valor_despesas) * 100"
          "   else 100.0 end as valor_desconto_perc,"
          " nei.quantidade * nei.valor_unitario as valor_subtotal"
          " from nota_entrada_item nei"
          " left join materiais m on m.mat_001 = nei.id_material and m.emp_001 = nei.id_empresa"
          " left join unidades um on um.uni_001 = m.uni_001 and um.emp_001 = m.emp_001"
          " left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001"
          "   and stm.id_setor = m.id_setor"
          " left join composicao co on co.id_composicao = nei.id_composicao and co.id_empresa = nei.id_empresa"
          " left join unidades uc on uc.uni_001 = co.id_unidade and uc.emp_001 = co.id_empresa"
          " left join setor_estoque_composicao sc on sc.id_composicao = co.id_composicao"
          "   and sc.id_empresa = co.id_empresa and sc.id_setor = co.id_setor"
          " left join cst_icms cst on cst.icm_codigo = nei.cst"
          " left join cfop on cfop.cfop_codigo = nei.cfop"
          " left join csosn_icms csosn on csosn.cso_codigo = nei.csosn"
          " left join cst_pis pis on pis.pis_codigo = nei.cst_pis"
          " left join cst_cofins cof on cof.cof_codigo = nei.cst_cofins"
          " left join cest on cest.cest_codigo = nei.cest"
          " where nei.item = :item and nei.id_nota_entrada = :id_nota_entrada and nei.id_empresa = :id_empresa")
          .arg(colunasSelect()));
  qrCadastro->InsertSQL = sqlInsert();
  qrCadastro->ModifySQL = sqlUpdate();
  qrCadastro->DeleteSQL = QStringLiteral(
      "delete from nota_entrada_item where id_nota_entrada = :OLD_id_nota_entrada and id_empresa = :OLD_id_empresa"
      " and item = :OLD_item");

  // The item's fields have no labels of their own: a missing one is named by its column.
  DefinirCampo(QStringLiteral("unidade"), QStringLiteral("unidade"), true);
  DefinirCampo(QStringLiteral("descricao_fornecedor"), QStringLiteral("descricao"), true);
  DefinirCampo(QStringLiteral("quantidade"), QString(), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("valor_unitario"), QString(), false, QStringLiteral(",0.0000"));
  for (const char* c : {"valor_subtotal", "valor_desconto", "valor_total", "valor_despesas", "valor_base_icms",
                        "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_icms_isento",
                        "valor_icms_nao_trib", "valor_base_ipi", "valor_ipi", "valor_base_pis_cofins", "valor_pis",
                        "valor_cofins", "valor_desconto_perc"})
    DefinirCampo(QLatin1String(c), QString(), false, QStringLiteral(",0.00"));
  DefinirCampo(QStringLiteral("peso_unitario_liquido"), QString(), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("peso_unitario_bruto"), QString(), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("cst"), QString(), false, QStringLiteral("00"));

  auto ed = [this](const QString& rotulo, const char* campo, int l, int c, int n = 1) {
    return AdicionarCampo<dbui::DBEdit>(rotulo, QLatin1String(campo), l, c, n);
  };
  cbTipoItem = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Tipo de Item"), QStringLiteral("tipo_item"), 0, 0, 2);
  cbTipoItem->setItems({QStringLiteral("Produto"), QStringLiteral("Matéria prima (Composição / Ingrediente)")},
                       {QStringLiteral("M"), QStringLiteral("C")});
  edIdMaterial = ed(QStringLiteral("Produto"), "id_material", 0, 2);
  edIdComposicao = ed(QStringLiteral("Matéria prima"), "id_composicao", 0, 3);
  edCodigoMaterial = leitura(ed(QStringLiteral("Código"), "codigo_material", 0, 4));
  edEstoque = leitura(ed(QStringLiteral("Estoque"), "estoque", 0, 5));
  edDescricao = leitura(ed(QStringLiteral("Descrição"), "descricao_fornecedor", 1, 0, 4));
  edUnidade = leitura(ed(QStringLiteral("Unidade"), "unidade", 1, 4));
  edNCM = leitura(ed(QStringLiteral("NCM"), "ncm", 1, 5));
  edSerial = ed(QStringLiteral("Serial"), "serial", 2, 0);
  edNumeracao = ed(QStringLiteral("Numeração"), "numeracao", 2, 1);
  edComplemento = ed(QStringLiteral("Complemento"), "complemento_descricao", 2, 2, 4);
  edQuantidade = ed(QStringLiteral("Quantidade"), "quantidade", 3, 0);
  edValorUnitario = ed(QStringLiteral("Valor unitário"), "valor_unitario", 3, 1);
  edSubtotal = leitura(ed(QStringLiteral("Subtotal"), "valor_subtotal", 3, 2));
  edDescontoPerc = leitura(ed(QStringLiteral("%"), "valor_desconto_perc", 3, 3));
  edDesconto = ed(QStringLiteral("Desconto"), "valor_desconto", 3, 4);
  edDespesas = ed(QStringLiteral("Outras Despesas"), "valor_despesas", 3, 5);
  edTotal = leitura(ed(QStringLiteral("Total:"), "valor_total", 4, 5));
  edCST = ed(QStringLiteral("CST"), "cst", 4, 0);
  edCSTDescricao = leitura(ed(QString(), "cst_descricao", 4, 1, 2));
  edCFOP = ed(QStringLiteral("CFOP"), "cfop", 4, 3);
  edCFOPDescricao = leitura(ed(QString(), "cfop_descricao", 4, 4));
  edCSOSN = ed(QStringLiteral("CSOSN"), "csosn", 5, 0);
  edCSOSNDescricao = leitura(ed(QString(), "cso_descricao", 5, 1, 2));
  edCSTPIS = ed(QStringLiteral("CST PIS"), "cst_pis", 5, 3);
  edCSTPISDescricao = leitura(ed(QString(), "cst_pis_descricao", 5, 4, 2));
  edCSTCOFINS = ed(QStringLiteral("CST COFINS"), "cst_cofins", 6, 0);
  edCSTCOFINSDescricao = leitura(ed(QString(), "cst_cofins_descricao", 6, 1, 2));
  edCEST = ed(QStringLiteral("CEST"), "cest", 6, 3);
  edCESTDescricao = leitura(ed(QString(), "cest_descricao", 6, 4, 2));
  edAliqICMS = ed(QStringLiteral("% ICMS"), "icms_aliq", 7, 0);
  edReducaoICMS = ed(QStringLiteral("% Redução"), "icms_aliq_reducao", 7, 1);
  edBaseICMS = ed(QStringLiteral("Base ICMS"), "valor_base_icms", 7, 2);
  edValorICMS = leitura(ed(QStringLiteral("Valor ICMS"), "valor_icms", 7, 3));
  edIsentas = ed(QStringLiteral("Isentas"), "valor_icms_isento", 7, 4);
  edNaoTributadas = ed(QStringLiteral("Não tributadas"), "valor_icms_nao_trib", 7, 5);
  edAliqICMSSub = ed(QStringLiteral("% ICMS ST"), "icms_aliq_sub", 8, 0);
  edMVA = ed(QStringLiteral("MVA"), "mvast", 8, 1);
  edBaseICMSSub = ed(QStringLiteral("Base ICMS ST"), "valor_base_icms_sub", 8, 2);
  edValorICMSSub = ed(QStringLiteral("Valor ICMS ST"), "valor_icms_sub", 8, 3);
  cbTipoIPI = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Tipo IPI"), QStringLiteral("tipo_ipi"), 9, 0);
  cbTipoIPI->setItems({QStringLiteral("Percentual"), QStringLiteral("Valor")}, {0, 1});
  edAliqIPI = ed(QStringLiteral("% IPI"), "ipi_aliq", 9, 1);
  edBaseIPI = ed(QStringLiteral("Base IPI"), "valor_base_ipi", 9, 2);
  edValorIPI = ed(QStringLiteral("Valor IPI"), "valor_ipi", 9, 3);
  edPesoLiquido = ed(QStringLiteral("Peso líquido"), "peso_unitario_liquido", 9, 4);
  edPesoBruto = ed(QStringLiteral("Peso bruto"), "peso_unitario_bruto", 9, 5);
  edBasePISCOFINS = ed(QStringLiteral("Base PIS/COFINS"), "valor_base_pis_cofins", 10, 0);
  edAliqPIS = ed(QStringLiteral("% PIS"), "pis_aliq", 10, 1);
  edValorPIS = leitura(ed(QStringLiteral("Valor PIS"), "valor_pis", 10, 2));
  edAliqCOFINS = ed(QStringLiteral("% COFINS"), "cofins_aliq", 10, 3);
  edValorCOFINS = leitura(ed(QStringLiteral("Valor COFINS"), "valor_cofins", 10, 4));

  AdicionarBotaoBusca(edIdMaterial, [this] { acBuscaMaterialExecute(); });
  AdicionarBotaoBusca(edIdComposicao, [this] { acBuscaComposicaoExecute(); });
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

  carregarEstadoNota();
  Create(QStringLiteral("item"), QStringLiteral("id_situacao"), id_tabela, false, false, false,
         QStringLiteral("id_nota_entrada"), id_nota);
  if (id_tabela > 0 && !qrCadastro->IsEmpty()) qrCadastro->Edit();
  tipoItemChange();
}

TfrmDetalheNotaEntradaItem::~TfrmDetalheNotaEntradaItem() {
  if (qrCadastro) qrCadastro->removeListener(ouvinte_);
}

void TfrmDetalheNotaEntradaItem::carregarEstadoNota() {
  // The regime and the default CFOP count only for an invoice whose supplier
  // and company city are known (the same query the invoice's printing uses).
  auto q = AbrirConsulta(
      QStringLiteral("select coalesce(e.crt_codigo, 0) as regime_empresa, ne.cfop"
                     " from nota_entrada ne"
                     " join empresas e on e.emp_001 = ne.id_empresa"
                     " join fornecedor f on f.id_fornecedor = ne.id_fornecedor and f.id_empresa = ne.id_empresa"
                     " join cidades ci on ci.cid_001 = e.cid_001"
                     " join estados es on es.est_001 = ci.est_001"
                     " where ne.id_nota_entrada = :id_nota and ne.id_empresa = :id_empresa"),
      {id_nota_entrada, Projeto.iEmp});
  if (q->IsEmpty()) return;
  regime_empresa = q->FieldByName(QStringLiteral("regime_empresa")).AsInteger();
  cfop_nota = q->FieldByName(QStringLiteral("cfop")).AsString();
}

void TfrmDetalheNotaEntradaItem::qrCadastroAfterOpen() {
  TfrmModeloCadastroSimples::qrCadastroAfterOpen();
  auto ligar = [this](const QString& campo, std::function<void()> reacao) {
    qrCadastro->FieldByName(campo).OnChange = [reacao](db::Field&) { reacao(); };
  };
  ligar(QStringLiteral("tipo_item"), [this] { tipoItemChange(); });
  ligar(QStringLiteral("id_material"), [this] { id_materialChange(); });
  ligar(QStringLiteral("id_composicao"), [this] { id_composicaoChange(); });
  ligar(QStringLiteral("cst"), [this] {
    descricaoCodigo(QStringLiteral("cst"), QStringLiteral("cst_descricao"),
                    QStringLiteral("select icm_descricao from cst_icms where icm_codigo = :codigo"), QStringLiteral("CST"), false);
  });
  ligar(QStringLiteral("csosn"), [this] {
    descricaoCodigo(QStringLiteral("csosn"), QStringLiteral("cso_descricao"),
                    QStringLiteral("select cso_descricao from csosn_icms where cso_codigo = :codigo"),
                    QStringLiteral("CSOSN"), false);
  });
  ligar(QStringLiteral("cst_pis"), [this] {
    descricaoCodigo(QStringLiteral("cst_pis"), QStringLiteral("cst_pis_descricao"),
                    QStringLiteral("select pis_descricao from cst_pis where pis_codigo = :codigo"), QStringLiteral("CST"), false);
  });
  ligar(QStringLiteral("cst_cofins"), [this] {
    descricaoCodigo(QStringLiteral("cst_cofins"), QStringLiteral("cst_cofins_descricao"),
                    QStringLiteral("select cof_descricao from cst_cofins where cof_codigo = :codigo"),
                    QStringLiteral("CST"), false);
  });
  ligar(QStringLiteral("cest"), [this] {
    descricaoCodigo(QStringLiteral("cest"), QStringLiteral("cest_descricao"),
                    QStringLiteral("select cest_descricao from cest where cest_codigo = :codigo"), QStringLiteral("CEST"), true);
  });
  ligar(QStringLiteral("cfop"), [this] {
    if (qrCadastro->FieldByName(QStringLiteral("cfop")).AsString().isEmpty()) {
      qrCadastro->FieldByName(QStringLiteral("cfop_descricao")).Clear();
      return;
    }
    descricaoCodigo(QStringLiteral("cfop"), QStringLiteral("cfop_descricao"),
                    QStringLiteral("select cfop_descricao from cfop where cfop_codigo = :codigo"), QStringLiteral("CFOP"), true);
  });
  ligar(QStringLiteral("valor_unitario"), [this] { flag_calcula_bases = true; });
  for (const QString& c : kCamposBase)
    ligar(c, [this] {
      if (!flag_calculando) flag_calcula_bases = false;
    });
}

void TfrmDetalheNotaEntradaItem::definir(const QString& campo, const QVariant& valor) {
  notafiscal::DefinirSeDiferente(*qrCadastro, campo, valor);
}

void TfrmDetalheNotaEntradaItem::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  auto& q = *qrCadastro;
  q.FieldByName(QStringLiteral("id_nota_entrada")).setAsInteger(id_nota_entrada);
  q.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.FieldByName(QStringLiteral("item"))
      .setAsInteger(ProximoCodigo(QStringLiteral("nota_entrada_item"), QStringLiteral("item"), id_nota_entrada,
                                  QStringLiteral("id_nota_entrada"), QStringLiteral("id_empresa = %1").arg(Projeto.iEmp)));
  q.FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
  q.FieldByName(QStringLiteral("tipo_item")).setAsString(QStringLiteral("M"));
  // The column defaults, so the calculation sees them before the first save.
  q.FieldByName(QStringLiteral("quantidade")).setAsFloat(1.0);
  for (const char* c : {"valor_unitario", "valor_total", "valor_frete", "valor_seguro", "valor_despesas", "valor_desconto",
                        "icms_aliq", "icms_aliq_reducao", "valor_base_icms", "valor_icms", "icms_aliq_sub", "mvast",
                        "valor_base_icms_sub", "valor_icms_sub", "valor_icms_isento", "valor_icms_nao_trib", "ipi_aliq",
                        "valor_base_ipi", "valor_ipi", "valor_base_pis_cofins", "pis_aliq", "cofins_aliq", "valor_pis",
                        "valor_cofins", "peso_unitario_liquido", "peso_unitario_bruto"})
    q.FieldByName(QLatin1String(c)).setAsFloat(0.0);
  q.FieldByName(QStringLiteral("tipo_ipi")).setAsInteger(0);
}

void TfrmDetalheNotaEntradaItem::tipoItemChange() {
  if (!qrCadastro->Active()) return;
  const bool composicao = qrCadastro->FieldByName(QStringLiteral("tipo_item")).AsString() == QLatin1String("C");
  edIdMaterial->setEnabled(!composicao);
  edIdComposicao->setEnabled(composicao);
}

void TfrmDetalheNotaEntradaItem::id_materialChange() {
  db::Field& idMat = qrCadastro->FieldByName(QStringLiteral("id_material"));
  if (idMat.IsNull()) return;
  auto p = AbrirConsulta(
      QStringLiteral("select m.mat_004, m.mat_003, stm.quantidade as estoque, m.ncm, m.sit_001, u.uni_003,"
                     " m.cst_consumidor, m.cso_codigo, m.cest, coalesce(m.icms, 0.0) as icms, coalesce(m.ipi, 0.0) as ipi,"
                     " coalesce(m.pis, 0.0) as pis, coalesce(m.cofins, 0.0) as cofins, m.mat_008, m.pis_codigo_saida,"
                     " m.cof_codigo_saida"
                     " from materiais m"
                     " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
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
    ui::Informacao(QStringLiteral("Não é possível adicionar este item pois o produto encontra-se inativo!"));
    idMat.Clear();
    return;
  }
  auto& q = *qrCadastro;
  auto de = [&p](const char* c) { return p->FieldByName(QLatin1String(c)).Value(); };
  q.FieldByName(QStringLiteral("descricao_fornecedor")).setValue(de("mat_003"));
  q.FieldByName(QStringLiteral("codigo_material")).setValue(de("mat_004"));
  q.FieldByName(QStringLiteral("estoque")).setValue(de("estoque"));
  q.FieldByName(QStringLiteral("unidade")).setValue(de("uni_003"));
  q.FieldByName(QStringLiteral("ncm")).setValue(de("ncm"));
  q.FieldByName(QStringLiteral("cst")).setValue(de("cst_consumidor"));
  q.FieldByName(QStringLiteral("cest")).setValue(de("cest"));
  q.FieldByName(QStringLiteral("csosn")).setValue(de("cso_codigo"));
  q.FieldByName(QStringLiteral("cst_pis")).setValue(de("pis_codigo_saida"));
  q.FieldByName(QStringLiteral("cst_cofins")).setValue(de("cof_codigo_saida"));
  q.FieldByName(QStringLiteral("icms_aliq")).setValue(de("icms"));
  q.FieldByName(QStringLiteral("ipi_aliq")).setValue(de("ipi"));
  q.FieldByName(QStringLiteral("pis_aliq")).setValue(de("pis"));
  q.FieldByName(QStringLiteral("cofins_aliq")).setValue(de("cofins"));
  q.FieldByName(QStringLiteral("valor_unitario")).setValue(de("mat_008"));
  if (q.FieldByName(QStringLiteral("cfop")).AsString().isEmpty() && !cfop_nota.isEmpty())
    q.FieldByName(QStringLiteral("cfop")).setAsString(cfop_nota);
}

void TfrmDetalheNotaEntradaItem::id_composicaoChange() {
  db::Field& idComp = qrCadastro->FieldByName(QStringLiteral("id_composicao"));
  if (idComp.IsNull()) return;
  auto p = AbrirConsulta(
      QStringLiteral("select c.id_composicao, c.descricao, c.valor_custo, c.id_situacao, sc.quantidade as estoque,"
                     " u.uni_003"
                     " from composicao c"
                     " left join unidades u on u.uni_001 = c.id_unidade and u.emp_001 = c.id_empresa"
                     " left join setor_estoque_composicao sc on sc.id_composicao = c.id_composicao"
                     "   and sc.id_empresa = c.id_empresa and sc.id_setor = c.id_setor"
                     " where c.id_composicao = :id and c.id_empresa = :emp"),
      {idComp.AsInteger(), Projeto.iEmp});
  if (p->IsEmpty()) {
    ui::Informacao(QStringLiteral("Item não encontrado!"));
    idComp.Clear();
    return;
  }
  if (p->FieldByName(QStringLiteral("id_situacao")).AsInteger() == 3) {
    ui::Informacao(QStringLiteral("Não é possível adicionar este item pois o produto encontra-se inativo!"));
    idComp.Clear();
    return;
  }
  auto& q = *qrCadastro;
  q.FieldByName(QStringLiteral("descricao_fornecedor")).setValue(p->FieldByName(QStringLiteral("descricao")).Value());
  q.FieldByName(QStringLiteral("codigo_material")).setAsString(p->FieldByName(QStringLiteral("id_composicao")).AsString());
  q.FieldByName(QStringLiteral("estoque")).setValue(p->FieldByName(QStringLiteral("estoque")).Value());
  q.FieldByName(QStringLiteral("unidade")).setValue(p->FieldByName(QStringLiteral("uni_003")).Value());
  q.FieldByName(QStringLiteral("valor_unitario")).setValue(p->FieldByName(QStringLiteral("valor_custo")).Value());
  if (q.FieldByName(QStringLiteral("cfop")).AsString().isEmpty() && !cfop_nota.isEmpty())
    q.FieldByName(QStringLiteral("cfop")).setAsString(cfop_nota);
}

void TfrmDetalheNotaEntradaItem::descricaoCodigo(const QString& campo, const QString& campoDescricao, const QString& sql,
                                     const QString& nome, bool texto) {
  notafiscal::DescricaoCodigo(*qrCadastro, campo, campoDescricao, sql, nome, texto);
}

void TfrmDetalheNotaEntradaItem::qrCadastroCalcFields() {
  auto& q = *qrCadastro;
  auto num = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsFloat(); };
  // The guard comes first: the writes below are changes of fields too.
  if (flag_calculando) return;
  flag_calculando = true;
  struct Solta {
    bool& f;
    ~Solta() { f = false; }
  } solta{flag_calculando};
  if (!emEdicao()) return;

  notafiscal::EntradaItem e;
  e.regime_empresa = regime_empresa;
  e.cst = q.FieldByName(QStringLiteral("cst")).AsInteger();
  e.csosn = q.FieldByName(QStringLiteral("csosn")).AsInteger();
  e.quantidade = num("quantidade");
  e.valor_unitario = num("valor_unitario");
  e.valor_desconto = num("valor_desconto");
  e.valor_despesas = num("valor_despesas");
  e.icms_aliq = num("icms_aliq");
  e.icms_aliq_reducao = num("icms_aliq_reducao");
  e.pis_aliq = num("pis_aliq");
  e.cofins_aliq = num("cofins_aliq");
  const notafiscal::ResultadoItem r = notafiscal::CalcularItem(e);
  definir(QStringLiteral("valor_subtotal"), r.subtotal);
  if (flag_calcula_bases) {
    definir(QStringLiteral("valor_base_icms"), r.base_icms);
    definir(QStringLiteral("valor_base_pis_cofins"), nfsaida::Fixo4::DeDouble(r.total).ToDouble());
  }
  definir(QStringLiteral("valor_icms"), r.valor_icms);
  definir(QStringLiteral("valor_pis"), r.valor_pis);
  definir(QStringLiteral("valor_cofins"), r.valor_cofins);
  definir(QStringLiteral("valor_desconto_perc"), r.desconto_perc);
  definir(QStringLiteral("valor_total"), r.total);
}

void TfrmDetalheNotaEntradaItem::qrCadastroBeforePost() {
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
    ui::Informacao(QStringLiteral("Não é possível informar desconto e acréscimo simultaneamente no item!"));
    edDesconto->setFocus();
    ui::Abort();
  }
  const bool composicao = q.FieldByName(QStringLiteral("tipo_item")).AsString() == QLatin1String("C");
  if (composicao && q.FieldByName(QStringLiteral("id_composicao")).IsNull()) {
    ui::Informacao(QStringLiteral("Não foi informado a matéria prima!"));
    edIdComposicao->setFocus();
    ui::Abort();
  }
  if (!composicao && q.FieldByName(QStringLiteral("id_material")).IsNull()) {
    ui::Informacao(QStringLiteral("Não foi informado o material!"));
    edIdMaterial->setFocus();
    ui::Abort();
  }
  // Only the id of the item's own kind is stored.
  q.FieldByName(composicao ? QStringLiteral("id_material") : QStringLiteral("id_composicao")).Clear();
}

void TfrmDetalheNotaEntradaItem::btSalvarClick() {
  if (!emEdicao()) return;
  dsCadastro->UpdateRecord();
  jvdsCadastro->UpdateRecord();
  // The checks and their messages come before the lock is taken.
  qrCadastroBeforePost();
  db::Connection& c = frmmenu().Conexao();
  int situacao = 0;
  {
    // The item and the totals it moves are one change; the header's lock
    // keeps another terminal from posting the invoice or adding an item in between.
    db::TransactionScope tx(c);
    situacao = notafiscal::TravarNotaEntrada(c, id_nota_entrada, Projeto.iEmp);
    if (situacao == 0) {
      if (qrCadastro->State() == db::DataSetState::Insert) {
        int item = 1;
        BuscarInteiro(c, item,
                      QStringLiteral("select coalesce(max(item), 0) + 1 from nota_entrada_item"
                                     " where id_nota_entrada = :id and id_empresa = :emp"),
                      QVariantList{id_nota_entrada, Projeto.iEmp});
        qrCadastro->FieldByName(QStringLiteral("item")).setAsInteger(item);
      }
      gravarRegistro();
      notafiscal::GravarTotaisNotaEntrada(c, id_nota_entrada, Projeto.iEmp);
      tx.commit();
    }
  }
  if (situacao != 0) {
    ui::Aviso(situacao < 0 ? QStringLiteral("Nota fiscal de entrada não encontrada!")
                           : QStringLiteral("A nota já foi lançada, seus itens não podem ser alterados!"));
    ui::Abort();
  }
  qrCadastro->ParamByName(QStringLiteral("item")).setValue(qrCadastro->FieldByName(QStringLiteral("item")).Value());
  qrCadastro->ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(id_nota_entrada);
  qrCadastro->Refresh();
  Tag = 1;
  Close();
}

void TfrmDetalheNotaEntradaItem::buscar(dbui::DBEdit* edit, const QString& campo, const QString& sql,
                                        const QVector<int>& campos, const QStringList& titulos, int padrao,
                                        const QString& filtro) {
  notafiscal::BuscarParaCampo(this, edit, *qrCadastro, campo, sql, campos, titulos, padrao, filtro, 800, 500);
}

void TfrmDetalheNotaEntradaItem::acBuscaMaterialExecute() {
  buscar(edIdMaterial, QStringLiteral("id_material"),
         QStringLiteral("select mat.mat_001, mat.mat_004, mat.mat_003, cat.cat_002, uni.uni_002, mat.mat_008"
                        " from materiais mat"
                        " left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"
                        " left join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001 "),
         {1, 2, 3, 4, 5},
         {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Unidade"),
          QStringLiteral("Preço")},
         1, QStringLiteral(" mat.emp_001=%1").arg(Projeto.iEmp));
}

void TfrmDetalheNotaEntradaItem::acBuscaComposicaoExecute() {
  buscar(edIdComposicao, QStringLiteral("id_composicao"),
         QStringLiteral("select c.id_composicao, c.descricao, c.valor_custo, u.uni_003 from composicao c"
                        " left join unidades u on u.uni_001 = c.id_unidade and u.emp_001 = c.id_empresa "),
         {0, 1, 2, 3},
         {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Unidade")}, 1,
         QStringLiteral(" c.id_situacao=4 and c.id_empresa=%1").arg(Projeto.iEmp));
}

void TfrmDetalheNotaEntradaItem::acBuscaCSTExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCST, *qrCadastro, notafiscal::CodigoFiscal::CST);
}

void TfrmDetalheNotaEntradaItem::acBuscaCSOSNExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSOSN, *qrCadastro, notafiscal::CodigoFiscal::CSOSN);
}

void TfrmDetalheNotaEntradaItem::acBuscaCFOPExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCFOP, *qrCadastro, notafiscal::CodigoFiscal::CFOP);
}

void TfrmDetalheNotaEntradaItem::acBuscaCSTPISExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSTPIS, *qrCadastro, notafiscal::CodigoFiscal::CSTPIS);
}

void TfrmDetalheNotaEntradaItem::acBuscaCSTCOFINSExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCSTCOFINS, *qrCadastro, notafiscal::CodigoFiscal::CSTCOFINS);
}

void TfrmDetalheNotaEntradaItem::acBuscaCESTExecute() {
  notafiscal::BuscarCodigoFiscal(this, edCEST, *qrCadastro, notafiscal::CodigoFiscal::CEST);
}

void TfrmDetalheNotaEntradaItem::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  (cbTipoItem->currentIndex() == 1 ? edIdComposicao : edIdMaterial)->setFocus();
}

void TfrmDetalheNotaEntradaItem::FormKeyPress(int& Key) {
  TfrmModeloCadastroSimples::FormKeyPress(Key);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}
