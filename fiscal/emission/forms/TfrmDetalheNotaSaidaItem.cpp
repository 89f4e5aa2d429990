/*
 * Edits one item line of an outgoing invoice: the constructor builds the query, the bound edits
 * and the layout, then opens the line through the base form. State read from the invoice header
 * picks the CFOP when a product is chosen, and that choice fills part of the line. The calculation
 * reads the line's fields, has nfsaida::CalcularLinhaNotaSaida work out discount, total, bases and
 * taxes, and hands the result to the base to be written back. The header state has to be loaded
 * before a product change or a calculation, since both depend on it.
 */
#include "fiscal/emission/forms/TfrmDetalheNotaSaidaItem.h"

#include "common/CalculoImpostosNota.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

// Order matters here: the SQL and the column list come first, then the field formats, the edits
// bound by field name, the search wiring, and only at the end the opening of the line.
TfrmDetalheNotaSaidaItem::TfrmDetalheNotaSaidaItem(QWidget* owner, int id_nota, int id_tabela)
    : TfrmDetalheNotaItemBase(owner, QStringLiteral("nota_saida"),
                              QStringLiteral("Não é possível informar desconto e acréscimo simultâneamente no item!")),
      id_nota_saida(id_nota) {
  setCaption(QStringLiteral("Nota Fiscal de Saida - Item"));
  resize(1040, 660);
  // The stored columns of a line, written by the insert and the update.
  const QStringList colunas = colunasLinha({"b_icms_retido", "codigo_anp", "efetuar_calculos"});
  // The line's own NCM wins and the product's fills in only where it is null. Both joins are left
  // joins, so a line still loads when its product or stock row is missing; the stock shown is that
  // of the product's own sector (m.id_setor), not a sum over sectors.
  qrCadastro->SQL.setText(
      sqlLinha(QStringLiteral("nsi"), colunas, {{"ncm", "coalesce(nsi.ncm, m.ncm)"}},
               QStringLiteral("m.mat_003 as descricao_material, m.mat_004 as codigo_material, stm.quantidade as estoque"),
               QStringLiteral("left join materiais m on m.mat_001 = nsi.id_material and m.emp_001 = nsi.id_empresa"
                              " left join setor_estoque_material stm on stm.id_material = m.mat_001"
                              "   and stm.id_empresa = m.emp_001 and stm.id_setor = m.id_setor")));
  // Takes the same column list as the select, so a stored column added to the list above reaches
  // both reading and writing. The joined description, code and stock are outside it.
  definirGravacao(colunas);

  DefinirCampo(QStringLiteral("id_material"), QStringLiteral("ID Material"), true);
  DefinirCampo(QStringLiteral("cst"), QStringLiteral("CST"), true);
  DefinirCampo(QStringLiteral("cst_pis"), QStringLiteral("CST PIS"), true);
  DefinirCampo(QStringLiteral("cst_cofins"), QStringLiteral("CST COFINS"), true);
  DefinirCampo(QStringLiteral("csosn"), QStringLiteral("csosn"), true);
  DefinirCampo(QStringLiteral("ncm"), QStringLiteral("NCM"), true);
  DefinirCampo(QStringLiteral("unidade"), QStringLiteral("Unidade"), true);
  DefinirCampo(QStringLiteral("quantidade"), QStringLiteral("Quantidade"), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("valor_unitario"), QString(), false, QStringLiteral(",0.00"));
  formatarValores();
  DefinirCampo(QStringLiteral("cst"), QStringLiteral("CST"), true, QStringLiteral("00"));

  // Wraps the edits whose content is brought in from the product or worked out by calcular, such
  // as the description, the subtotal and the total. The discount is typed as an amount, and its
  // percentage is a result.
  auto ro = leitura;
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
  montarClassificacao(4, 2);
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
  // Six equal columns match the positions 0 to 5 used above. Row 11 holds no edit and takes the
  // spare height, so the rows above stay together at the top.
  for (int c = 0; c < 6; ++c) gradeDados->setColumnStretch(c, 1);
  gradeDados->setRowStretch(11, 1);

  ligarBuscas();

  // Stays last: opening the line can run the handlers of this class, which need the SQL and
  // formats set and the edits created. Called from this constructor's body, virtual calls already
  // reach the overrides below; from the base constructor they would not.
  abrirLinha(id_nota, id_tabela);
}

// One row of header state for the line. The states are compared without regard to case and with
// null taken as empty: company "SP" against a customer without a state gives false, while two
// missing states compare equal and give true. Customer and city are left joined, so an invoice
// without a customer yet still returns its row.
QString TfrmDetalheNotaSaidaItem::sqlEstadoNota() const {
  return QStringLiteral(
      "select coalesce(e.crt_codigo, 0) as regime_empresa, ns.cfop, ns.finalidade,"
      " upper(coalesce(es.est_003, '')) = upper(coalesce(c.uf, '')) as mesma_uf"
      " from nota_saida ns"
      " join empresas e on e.emp_001 = ns.id_empresa"
      " left join clientes c on c.cli_001 = ns.id_cliente and c.emp_001 = ns.id_empresa"
      " left join cidades ci on ci.cid_001 = e.cid_001"
      " left join estados es on es.est_001 = ci.est_001"
      " where ns.id_nota_saida = :id_nota and ns.id_empresa = :id_empresa");
}

// Keeps the two values from which id_materialChange chooses the CFOP; they come from the columns
// of sqlEstadoNota, so the aliases there must match.
void TfrmDetalheNotaSaidaItem::estadoNota(db::DataSet& q) {
  finalidade_nota = q.FieldByName(QStringLiteral("finalidade")).AsInteger();
  mesma_uf_cliente = q.FieldByName(QStringLiteral("mesma_uf")).AsBoolean();
}

void TfrmDetalheNotaSaidaItem::qrCadastroAfterOpen() {
  TfrmModeloCadastroSimples::qrCadastroAfterOpen();
  // The handler belongs to the field object, so it is attached once the query is open.
  qrCadastro->FieldByName(QStringLiteral("id_material")).OnChange = [this](db::Field&) { id_materialChange(); };
  ligarDescricoes();
}

void TfrmDetalheNotaSaidaItem::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  novaLinha(id_nota_saida, [](db::DataSet& q) {
    // A new line starts with automatic calculation on; the user can turn it off with the check
    // box.
    q.FieldByName(QStringLiteral("efetuar_calculos")).setAsBoolean(true);
    q.FieldByName(QStringLiteral("b_icms_retido")).setAsBoolean(false);
  });
}

// Runs when the product of the line changes. The extra columns requested here feed the ANP code
// and the CFOP choice; cfop_consumidor arrives under the alias cfop, the name used for a sale
// within the state.
void TfrmDetalheNotaSaidaItem::id_materialChange() {
  auto p = trazerProduto(QStringLiteral("descricao_material"), true,
                         QStringLiteral("m.cfop_consumidor as cfop, m.cfop_venda_outra_uf, m.cfop_devolucao,"
                                        " m.cfop_devolucao_outra_uf, m.cfop_garantia, m.cfop_garantia_outra_uf, m.codigo_anp"),
                         QStringLiteral("Não é possível adicionar estes item pois o produto encontra-se inativo!"));
  // Without a product row nothing below runs, so the ANP code and the CFOP keep their values.
  if (!p) return;
  auto& q = *qrCadastro;
  auto de = [&p](const char* c) { return p->FieldByName(QLatin1String(c)).Value(); };
  q.FieldByName(QStringLiteral("codigo_anp")).setValue(de("codigo_anp"));

  // The CFOP of the operation: sale, return or warranty, in or out of the company's state.
  const char* cfop = nullptr;
  // For example, purpose 3 with a customer in another state takes cfop_devolucao_outra_uf, and
  // purpose 0 in the same state takes the product's cfop. An unlisted purpose leaves the pointer
  // null.
  switch (finalidade_nota) {
    case 0: cfop = mesma_uf_cliente ? "cfop" : "cfop_venda_outra_uf"; break;
    case 3: cfop = mesma_uf_cliente ? "cfop_devolucao" : "cfop_devolucao_outra_uf"; break;
    case 9: cfop = mesma_uf_cliente ? "cfop_garantia" : "cfop_garantia_outra_uf"; break;
    default: break;  // entries (7, 8) keep the line's CFOP
  }
  if (cfop) q.FieldByName(QStringLiteral("cfop")).setValue(de(cfop));
  // Tests the field after the assignment, so it covers both a product with no CFOP for this
  // operation and a line that kept an empty one; either way cfop_nota is used.
  if (q.FieldByName(QStringLiteral("cfop")).AsString().isEmpty())
    q.FieldByName(QStringLiteral("cfop")).setAsString(cfop_nota);
}

// The description lookup runs first, and if it returns false the CFOP is not tested. A CFOP
// accepted by CfopRemessaAmostra overwrites both tax codes, whatever the product or the user had
// put there; other CFOPs leave them alone.
void TfrmDetalheNotaSaidaItem::cfopChange() {
  if (descricaoCfop() && nfsaida::CfopRemessaAmostra(qrCadastro->FieldByName(QStringLiteral("cfop")).AsString())) {
    qrCadastro->FieldByName(QStringLiteral("cst")).setAsInteger(40);
    qrCadastro->FieldByName(QStringLiteral("csosn")).setAsInteger(400);
  }
}

// Recalculates the line from its current field values and regime_empresa. The subtotal is quantity
// times unit price before any discount, so 2.5 at 10.00 gives 25.00; the total comes from the
// shared calculation.
void TfrmDetalheNotaSaidaItem::calcular() {
  auto& q = *qrCadastro;
  auto num = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsFloat(); };
  ++calculos_executados;
  const nfsaida::ValoresLinhaNotaSaida r = nfsaida::CalcularLinhaNotaSaida(nfsaida::LerLinhaNotaSaida(q, regime_empresa));
  // The bases and the taxes follow only while the line is calculated.
  ValoresLinha v{num("quantidade") * num("valor_unitario"), r.valor_desconto_perc, r.valor_total};
  // One result flag drives both switches, so bases and taxes are written or held back together.
  // The amounts below are filled in either way.
  v.bases = v.impostos = r.impostos;
  v.base_icms = r.valor_base_icms;
  v.base_pis_cofins = r.valor_base_pis_cofins;
  v.icms = r.valor_icms;
  v.pis = r.valor_pis;
  v.cofins = r.valor_cofins;
  gravarCalculo(v);
}

QString TfrmDetalheNotaSaidaItem::filtroMateriais() const {
  // A bare condition with no leading "where" or "and", so the query that receives it must supply
  // the connective and use the alias mat. It limits the search to the current company and to
  // status 4.
  return QStringLiteral(" mat.sit_001=4 and MAT.emp_001=%1").arg(Projeto.iEmp);
}

void TfrmDetalheNotaSaidaItem::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  // Set after the base's own show handling, so the cursor ends on the product code, the field from
  // which the rest of the line is filled.
  edIdMaterial->setFocus();
}
