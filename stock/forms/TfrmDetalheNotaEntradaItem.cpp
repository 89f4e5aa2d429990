/*
 * Shows, checks and saves one row of nota_entrada_item, which is either a product ('M') or a
 * composition ('C'). The constructor builds the query and the controls and then opens the row;
 * opening it attaches change handlers to the fields, so a typed or chosen id pulls in its register
 * data and a price or base edit steers flag_calcula_bases. That flag is the state shared between
 * the handlers and calcular, which hands the figures to notafiscal::CalcularItem and writes the
 * results back. Saving runs the checks first, then writes the row and the invoice totals in one
 * transaction under the header's lock.
 */
#include "stock/forms/TfrmDetalheNotaEntradaItem.h"

#include "fiscal/emission/CalculoNota.h"
#include "fiscal/emission/TotaisNota.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/BotaoBusca.h"

namespace {

// The base fields whose typing by the user stops them following the total.
const QStringList kCamposBase = {"valor_base_icms", "valor_base_icms_sub", "valor_base_ipi", "valor_base_pis_cofins"};

}  // namespace

// The order matters: the SQL, the written columns and the field definitions are set up first, then
// the controls, and the row is opened last, when everything its handlers touch exists.
TfrmDetalheNotaEntradaItem::TfrmDetalheNotaEntradaItem(QWidget* owner, int id_nota, int id_tabela)
    : TfrmDetalheNotaItemBase(owner, QStringLiteral("nota_entrada"),
                              QStringLiteral("Não é possível informar desconto e acréscimo simultaneamente no item!")),
      id_nota_entrada(id_nota) {
  setCaption(QStringLiteral("Nota Fiscal de Entrada - Item"));
  // The stored columns an item typed by hand writes (the supplier's codes,
  // margin and sale value belong to the import and are left as they are).
  const QStringList colunas = colunasLinha({"tipo_item", "id_composicao", "descricao_fornecedor"});
  resize(1040, 680);
  // Values stored on the item win over the register. A row without descricao_fornecedor shows the
  // product's mat_003, and failing that the composition's descricao, cut to 200 characters. The
  // joins are left joins because a row has an id of one kind only; an inner join on both would
  // drop every item. Code and stock are chosen by tipo_item, the stock being that of the product's
  // or composition's own sector.
  qrCadastro->SQL.setText(sqlLinha(
      QStringLiteral("nei"), colunas,
      {{"descricao_fornecedor", "substr(coalesce(nei.descricao_fornecedor, m.mat_003, co.descricao), 1, 200)"},
       {"ncm", "coalesce(nei.ncm, m.ncm)"},
       {"unidade", "coalesce(nei.unidade, um.uni_003, uc.uni_003)"}},
      QStringLiteral("case when nei.tipo_item = 'C' then nei.id_composicao::text else m.mat_004 end as codigo_material,"
                     " case when nei.tipo_item = 'C' then sc.quantidade else stm.quantidade end as estoque"),
      QStringLiteral("left join materiais m on m.mat_001 = nei.id_material and m.emp_001 = nei.id_empresa"
                     " left join unidades um on um.uni_001 = m.uni_001 and um.emp_001 = m.emp_001"
                     " left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001"
                     "   and stm.id_setor = m.id_setor"
                     " left join composicao co on co.id_composicao = nei.id_composicao and co.id_empresa = nei.id_empresa"
                     " left join unidades uc on uc.uni_001 = co.id_unidade and uc.emp_001 = co.id_empresa"
                     " left join setor_estoque_composicao sc on sc.id_composicao = co.id_composicao"
                     "   and sc.id_empresa = co.id_empresa and sc.id_setor = co.id_setor")));
  // The same column list feeds the select and the write, so a column added to it is both loaded
  // and stored.
  definirGravacao(colunas);

  // The item's fields have no labels of their own: a missing one is named by its column.
  DefinirCampo(QStringLiteral("unidade"), QStringLiteral("unidade"), true);
  DefinirCampo(QStringLiteral("descricao_fornecedor"), QStringLiteral("descricao"), true);
  DefinirCampo(QStringLiteral("quantidade"), QString(), false, QStringLiteral("0.000"));
  DefinirCampo(QStringLiteral("valor_unitario"), QString(), false, QStringLiteral(",0.0000"));
  formatarValores();
  DefinirCampo(QStringLiteral("cst"), QString(), false, QStringLiteral("00"));

  // The numbers are grid row, grid column and, when given, the columns spanned.
  auto ed = [this](const QString& rotulo, const char* campo, int l, int c, int n = 1) {
    return AdicionarCampo<dbui::DBEdit>(rotulo, QLatin1String(campo), l, c, n);
  };
  cbTipoItem = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Tipo de Item"), QStringLiteral("tipo_item"), 0, 0, 2);
  // The two lists pair up by position: the second entry stores 'C'. FormShow tests index 1 for
  // that entry, so reordering them would send the focus to the wrong field.
  cbTipoItem->setItems({QStringLiteral("Produto"), QStringLiteral("Matéria prima (Composição / Ingrediente)")},
                       {QStringLiteral("M"), QStringLiteral("C")});
  edIdMaterial = ed(QStringLiteral("Produto"), "id_material", 0, 2);
  edIdComposicao = ed(QStringLiteral("Matéria prima"), "id_composicao", 0, 3);
  // The edits wrapped in leitura are those filled by a lookup or by the calculation, not typed.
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
  montarClassificacao(4, 1);
  edAliqICMS = ed(QStringLiteral("% ICMS"), "icms_aliq", 7, 0);
  edReducaoICMS = ed(QStringLiteral("% Redução"), "icms_aliq_reducao", 7, 1);
  edBaseICMS = ed(QStringLiteral("Base ICMS"), "valor_base_icms", 7, 2);
  edValorICMS = leitura(ed(QStringLiteral("Valor ICMS"), "valor_icms", 7, 3));
  edIsentas = ed(QStringLiteral("Isentas"), "valor_icms_isento", 7, 4);
  edNaoTributadas = ed(QStringLiteral("Não tributadas"), "valor_icms_nao_trib", 7, 5);
  edAliqICMSSub = ed(QStringLiteral("% ICMS ST"), "icms_aliq_sub", 8, 0);
  edMVA = ed(QStringLiteral("MVA"), "mvast", 8, 1);
  edBaseICMSSub = ed(QStringLiteral("Base ICMS ST"), "valor_base_icms_sub", 8, 2);
  // Not wrapped in leitura, unlike Valor ICMS: calcular passes on no ICMS ST value, so this one is
  // typed. The same goes for Valor IPI below.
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

  ligarBuscas();
  AdicionarBotaoBusca(edIdComposicao, [this] { acBuscaComposicaoExecute(); });

  // The row must be open before tipoItemChange, which returns at once on a closed dataset. The
  // explicit call sets the two id edits for the row just loaded, whatever its kind.
  abrirLinha(id_nota, id_tabela);
  tipoItemChange();
}

// An empty crt_codigo comes back as regime 0, so the regime is never null when a row is found.
QString TfrmDetalheNotaEntradaItem::sqlEstadoNota() const {
  // The regime and the default CFOP count only for an invoice whose supplier
  // and company city are known (the same query the invoice's printing uses).
  return QStringLiteral(
      "select coalesce(e.crt_codigo, 0) as regime_empresa, ne.cfop"
      " from nota_entrada ne"
      " join empresas e on e.emp_001 = ne.id_empresa"
      " join fornecedor f on f.id_fornecedor = ne.id_fornecedor and f.id_empresa = ne.id_empresa"
      " join cidades ci on ci.cid_001 = e.cid_001"
      " join estados es on es.est_001 = ci.est_001"
      " where ne.id_nota_entrada = :id_nota and ne.id_empresa = :id_empresa");
}

void TfrmDetalheNotaEntradaItem::qrCadastroAfterOpen() {
  TfrmModeloCadastroSimples::qrCadastroAfterOpen();
  // The reaction is captured by value because the handler stays on the field long after this
  // method has returned.
  auto ligar = [this](const QString& campo, std::function<void()> reacao) {
    qrCadastro->FieldByName(campo).OnChange = [reacao](db::Field&) { reacao(); };
  };
  ligar(QStringLiteral("tipo_item"), [this] { tipoItemChange(); });
  ligar(QStringLiteral("id_material"), [this] { id_materialChange(); });
  ligar(QStringLiteral("id_composicao"), [this] { id_composicaoChange(); });
  ligarDescricoes();
  // A new price makes the bases follow the total again, even if one had been typed before.
  ligar(QStringLiteral("valor_unitario"), [this] { flag_calcula_bases = true; });
  // One flag serves all four bases: typing the IPI base also stops the ICMS and PIS/COFINS bases
  // from following the total.
  for (const QString& c : kCamposBase)
    ligar(c, [this] {
      // Changes made while flag_calculando is set come from the calculation itself. Without this
      // test, writing a computed base would count as typing and switch the following off.
      if (!flag_calculando) flag_calcula_bases = false;
    });
}

// A new item starts as a product, so tipo_item is never left empty for the tests that compare it
// with 'C'.
void TfrmDetalheNotaEntradaItem::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  novaLinha(id_nota_entrada, [](db::DataSet& q) { q.FieldByName(QStringLiteral("tipo_item")).setAsString(QStringLiteral("M")); });
}

// Leaves just the id edit of the current kind usable. The other id is not cleared here; that waits
// until qrCadastroBeforePost.
void TfrmDetalheNotaEntradaItem::tipoItemChange() {
  if (!qrCadastro->Active()) return;
  const bool composicao = qrCadastro->FieldByName(QStringLiteral("tipo_item")).AsString() == QLatin1String("C");
  edIdMaterial->setEnabled(!composicao);
  edIdComposicao->setEnabled(composicao);
}

// When trazerProduto reports failure, nothing more is filled in. Otherwise the invoice's default
// CFOP is used only if the item has none yet, so a code already there is kept.
void TfrmDetalheNotaEntradaItem::id_materialChange() {
  if (!trazerProduto(QStringLiteral("descricao_fornecedor"), false, QString(),
                     QStringLiteral("Não é possível adicionar este item pois o produto encontra-se inativo!")))
    return;
  auto& q = *qrCadastro;
  if (q.FieldByName(QStringLiteral("cfop")).AsString().isEmpty() && !cfop_nota.isEmpty())
    q.FieldByName(QStringLiteral("cfop")).setAsString(cfop_nota);
}

// Looks the composition up within the current company and copies its data into the item. A null id
// returns at once, so clearing the field for an inactive composition cannot start another lookup.
void TfrmDetalheNotaEntradaItem::id_composicaoChange() {
  db::Field& idComp = qrCadastro->FieldByName(QStringLiteral("id_composicao"));
  if (idComp.IsNull()) return;
  auto p = notafiscal::BuscarRegistro(
      idComp,
      QStringLiteral("select c.id_composicao, c.descricao, c.valor_custo, c.id_situacao, sc.quantidade as estoque,"
                     " u.uni_003"
                     " from composicao c"
                     " left join unidades u on u.uni_001 = c.id_unidade and u.emp_001 = c.id_empresa"
                     " left join setor_estoque_composicao sc on sc.id_composicao = c.id_composicao"
                     "   and sc.id_empresa = c.id_empresa and sc.id_setor = c.id_setor"
                     " where c.id_composicao = :id and c.id_empresa = :emp"),
      {idComp.AsInteger(), Projeto.iEmp}, QStringLiteral("Item não encontrado!"));
  if (!p) return;
  // Situation 3 is refused before anything is copied, so the item keeps its earlier description,
  // unit and price; only the id is emptied.
  if (p->FieldByName(QStringLiteral("id_situacao")).AsInteger() == 3) {
    ui::Informacao(QStringLiteral("Não é possível adicionar este item pois o produto encontra-se inativo!"));
    idComp.Clear();
    return;
  }
  auto& q = *qrCadastro;
  notafiscal::CopiarCampos(q, *p, {{"descricao_fornecedor", "descricao"}});
  // A composition's code is its own id, matching what the form's query shows for a 'C' row.
  q.FieldByName(QStringLiteral("codigo_material")).setAsString(p->FieldByName(QStringLiteral("id_composicao")).AsString());
  // The cost becomes the unit price, and that field's change handler turns flag_calcula_bases on,
  // so the bases follow the new total.
  notafiscal::CopiarCampos(q, *p, {{"estoque", "estoque"}, {"unidade", "uni_003"}, {"valor_unitario", "valor_custo"}});
  if (q.FieldByName(QStringLiteral("cfop")).AsString().isEmpty() && !cfop_nota.isEmpty())
    q.FieldByName(QStringLiteral("cfop")).setAsString(cfop_nota);
}

// Reads the inputs from the current row, lets CalcularItem work out the figures and gives them to
// gravarCalculo. Both CST and CSOSN are passed along with the company's regime.
void TfrmDetalheNotaEntradaItem::calcular() {
  auto& q = *qrCadastro;
  auto num = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsFloat(); };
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
  // The computed bases are handed over together with flag_calcula_bases, which tells whether they
  // may replace those in the row. The PIS/COFINS base is the item's total, while the ICMS base
  // comes from CalcularItem.
  gravarCalculo({.subtotal = r.subtotal,
                 .desconto_perc = r.desconto_perc,
                 .total = r.total,
                 .bases = flag_calcula_bases,
                 .base_icms = r.base_icms,
                 .base_pis_cofins = nfsaida::Fixo4::DeDouble(r.total).ToDouble(),
                 .impostos = true,
                 .icms = r.valor_icms,
                 .pis = r.valor_pis,
                 .cofins = r.valor_cofins});
}

// The inherited checks run first, then the id that belongs to the item's kind is required.
// Switching an item from product to composition can leave both ids filled, so the unused one is
// emptied at the end, after the checks have passed.
void TfrmDetalheNotaEntradaItem::qrCadastroBeforePost() {
  TfrmDetalheNotaItemBase::qrCadastroBeforePost();
  auto& q = *qrCadastro;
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
  // Text still being edited in a control is moved into the fields first, so the checks and the
  // write see what is on the screen.
  dsCadastro->UpdateRecord();
  jvdsCadastro->UpdateRecord();
  // The checks and their messages come before the lock is taken.
  qrCadastroBeforePost();
  db::Connection& c = frmmenu().Conexao();
  // Declared outside the transaction's block so that the refusal message is shown after the block
  // has ended; a message left open on the screen must not hold the header's lock.
  int situacao = 0;
  {
    // The item and the totals it moves are one change; the header's lock
    // keeps another terminal from posting the invoice or adding an item in between.
    db::TransactionScope tx(c);
    // 0 means the invoice is still open, a negative value that it was not found, and any other
    // value that it was already posted.
    situacao = notafiscal::TravarNotaEntrada(c, id_nota_entrada, Projeto.iEmp);
    if (situacao == 0) {
      // The number is taken under the lock, so two terminals adding items cannot get the same one.
      // With items 1, 2 and 5 the next is 6, since gaps are not reused; an invoice without items
      // gives 0 + 1 = 1.
      if (qrCadastro->State() == db::DataSetState::Insert) {
        int item = 1;
        BuscarInteiro(c, item,
                      QStringLiteral("select coalesce(max(item), 0) + 1 from nota_entrada_item"
                                     " where id_nota_entrada = :id and id_empresa = :emp"),
                      QVariantList{id_nota_entrada, Projeto.iEmp});
        qrCadastro->FieldByName(QStringLiteral("item")).setAsInteger(item);
      }
      // The item goes in before the totals are written, so that they include it. Both are kept or
      // dropped together, as the commit comes after the two.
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
  // The query is pointed at the saved item's key before it is refreshed, because a new item got
  // its number only during the save.
  qrCadastro->ParamByName(QStringLiteral("item")).setValue(qrCadastro->FieldByName(QStringLiteral("item")).Value());
  qrCadastro->ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(id_nota_entrada);
  qrCadastro->Refresh();
  // Set only on this path, after the commit; a refused save aborts earlier and leaves Tag
  // untouched.
  Tag = 1;
  Close();
}

QString TfrmDetalheNotaEntradaItem::filtroMateriais() const {
  return QStringLiteral(" mat.emp_001=%1").arg(Projeto.iEmp);
}

// Lists the current company's compositions in situation 4 only. An id typed directly into the edit
// does not pass this filter; it is checked in id_composicaoChange.
void TfrmDetalheNotaEntradaItem::acBuscaComposicaoExecute() {
  buscar(edIdComposicao, QStringLiteral("id_composicao"),
         QStringLiteral("select c.id_composicao, c.descricao, c.valor_custo, u.uni_003 from composicao c"
                        " left join unidades u on u.uni_001 = c.id_unidade and u.emp_001 = c.id_empresa "),
         {0, 1, 2, 3},
         {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Unidade")}, 1,
         QStringLiteral(" c.id_situacao=4 and c.id_empresa=%1").arg(Projeto.iEmp), 800, 500);
}

// Focus goes to the id edit that tipoItemChange left enabled: index 1 of the combo is the
// composition.
void TfrmDetalheNotaEntradaItem::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  (cbTipoItem->currentIndex() == 1 ? edIdComposicao : edIdMaterial)->setFocus();
}
