/*
 * Turns the product picked in the search list into a pending item of the sale. The two listing
 * methods fill qrBuscaItem and clear `linha`; Preparar copies the current row into `linha` and
 * settles size, weight, price, parts and add-ons in that order. It then either passes the product
 * on for adding itself or leaves the quantity and price boxes for the user. After that,
 * ValidarInsercao reads the boxes and AdicionarPendente hands `linha` to TItensPendentes, so both
 * depend on a Preparar that came first.
 */
#include "sales/tables/LinhaProdutoPedido.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/devices/Balanca.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/CodigoPDV.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/ProdutosTouch.h"
#include "sales/tables/TfrmPacoteNovo.h"
#include "shell/Comissao.h"
#include "shell/DailyLog.h"
#include "shell/Estoque.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"

namespace {

// The listings append " and ..." to this text and bind :EMP, so it has to end inside a where
// clause and contain that parameter.
const QString kSqlProdutos = SqlProdutosTouch();

constexpr int kPassoVertical = 7;  // Up and Down in the search box move this many products

}  // namespace

// Each entry of `colunas` is field name, title and display format. Only the title is read as
// UTF-8, so accented letters belong there and not in the other two.
dbui::DBGrid* GradePedido(QWidget* pai, const std::shared_ptr<db::DataSet>& ds, const QString& nome,
                          std::initializer_list<std::array<const char*, 3>> colunas) {
  auto* g = new dbui::DBGrid(pai);
  g->setObjectName(nome);
  g->setDataSource(new dbui::DataSource(ds, g));
  for (const auto& [campo, titulo, formato] : colunas)
    g->gridModel()->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo)).DisplayFormat =
        QString::fromLatin1(formato);
  g->gridModel()->columnsChanged();
  return g;
}

// Uses the screen's query when one is given, otherwise one of its own on the main connection. The
// pending list cannot be copied, so it is held by reference and has to outlive this object.
TLinhaProdutoPedido::TLinhaProdutoPedido(const Controles& controles, TItensPendentes& itens)
    : qrBuscaItem(controles.qrBuscaItem ? controles.qrBuscaItem : std::make_shared<db::Query>(&ConexaoPrincipal())),
      cdsOpcNovo(std::make_shared<db::MemTable>()),
      c_(controles),
      itens_(itens) {
  cdsOpcNovo->addField(QStringLiteral("id_produto"), db::FieldType::Integer);
  cdsOpcNovo->addField(QStringLiteral("descricao"), db::FieldType::String, 100);
  cdsOpcNovo->addField(QStringLiteral("valor"), db::FieldType::Float);
  cdsOpcNovo->addField(QStringLiteral("qtde"), db::FieldType::Float);
  cdsOpcNovo->addField(QStringLiteral("flag"), db::FieldType::Boolean);
  cdsOpcNovo->addField(QStringLiteral("qtdestr"), db::FieldType::String, 20);
  cdsOpcNovo->CreateDataSet();
  // The scale object exists only when this setting is on. LerBalanca uses balanca_ without a test,
  // so callers check first, as Preparar does.
  bUtilizaBalanca = LerGeralBoolean(QStringLiteral("CKUTILIZABALANCA"), false);
  if (bUtilizaBalanca) {
    balanca_ = std::make_unique<dev::Balanca>();
    balanca_->Configurar(
        dev::ConfiguracaoBalancaDe([](const QString& chave) { return LerGeralTexto(chave, QString()); }));
    balanca_->ArqLog = dev::ArquivoLogBalanca(app::agora().date());
  }
  bAlterarValorUnitario = LerGeralBoolean(QStringLiteral("CKALTERARVALORUNITARIOBALCAO"), false);
  c_.edValorUnitario->setReadOnly(!bAlterarValorUnitario);
}

TLinhaProdutoPedido::~TLinhaProdutoPedido() = default;

void TLinhaProdutoPedido::ListarProdutosCategoria(int idCategoria) {
  qrBuscaItem->Close();
  qrBuscaItem->SQL.setText(kSqlProdutos + QStringLiteral(" and m.cat_001 = :CAT order by m.mat_003"));
  qrBuscaItem->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  qrBuscaItem->ParamByName(QStringLiteral("CAT")).setAsInteger(idCategoria);
  qrBuscaItem->Open();
  // The old choice belongs to the previous list; without it ValidarInsercao refuses to insert
  // until a product is chosen again.
  linha.reset();
}

// Finds products whose name contains the text or whose code equals it. The name is compared in
// upper case and the code as typed: " x-bur " searches for %X-BUR% and for the code x-bur.
void TLinhaProdutoPedido::ListarProdutosBusca(const QString& texto) {
  const QString t = texto.trimmed().toUpper();
  qrBuscaItem->Close();
  qrBuscaItem->SQL.setText(kSqlProdutos +
                           QStringLiteral(" and (upper(m.mat_003) like :TEXTO escape '\\' or m.mat_004 = :CODIGO)"
                                          " order by m.mat_003"));
  qrBuscaItem->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  // EscaparLike works with the escape clause above, so a % or _ typed by the user is matched as
  // that character and not as a wildcard.
  qrBuscaItem->ParamByName(QStringLiteral("TEXTO")).setAsString(QLatin1Char('%') + EscaparLike(t) + QLatin1Char('%'));
  qrBuscaItem->ParamByName(QStringLiteral("CODIGO")).setAsString(texto.trimmed());
  qrBuscaItem->Open();
  linha.reset();
}

// Rows count from 1 and the target is held inside the list: from row 3 of 20, a step of -7 gives
// -4 and lands on row 1. The result is true even when the row stays the same; false means there
// was no row to go to. The empty test also keeps the upper bound of clamp from falling below the
// lower one.
bool TLinhaProdutoPedido::Mover(int passo) {
  if (!qrBuscaItem->Active() || qrBuscaItem->IsEmpty()) return false;
  const int alvo = std::clamp(qrBuscaItem->RecNo() + passo, 1, qrBuscaItem->RecordCount());
  qrBuscaItem->setRecNo(alvo);
  return true;
}

// Takes a copy of the row, so Preparar can change size, description and price for this one sale
// line without touching the query.
TLinhaProdutoPedido::Linha TLinhaProdutoPedido::linhaAtual() const {
  db::Query& q = *qrBuscaItem;
  auto f = [&q](const char* nome) -> db::Field& { return q.FieldByName(QLatin1String(nome)); };
  Linha l;
  l.idMaterial = f("id_material").AsInteger();
  l.descricao = f("descricao").AsString();
  l.tamanho = f("tamanho_padrao").AsString();
  l.valorUnitario = f("valor_unit").AsFloat();
  l.vendaTamanho = f("b_venda_tamanho").AsBoolean();
  l.pesoBalanca = f("b_peso_balanca").AsBoolean();
  l.idCategoria = f("id_categoria").AsInteger();
  l.qtdeAtacado = f("qtdeatacado").AsFloat();
  l.valorAtacado = f("valor_atacado").AsFloat();
  l.calculaComissao = f("calcula_comissao").AsBoolean();
  l.idSetor = f("id_setor").AsInteger();
  return l;
}

// The boxes themselves accept negative numbers; it is ValidarInsercao that refuses them at
// insertion.
void CriarCaixasLinhaProduto(QWidget* pai, TCampoValor*& quantidade, TCampoValor*& preco) {
  quantidade = new TCampoValor(pai, -txt::kMaiorValor, txt::kMaiorValor, 3);
  quantidade->setObjectName(QStringLiteral("edQuantidade"));
  quantidade->setPlaceholderText(QStringLiteral("Quantidade"));
  preco = new TCampoValor(pai, -txt::kMaiorValor, txt::kMaiorValor);
  preco->setObjectName(QStringLiteral("edValorUnitario"));
  preco->setPlaceholderText(QStringLiteral("Valor Unitário"));
}

void TLinhaProdutoPedido::mostrarLinha() {
  if (!linha) return;
  c_.edValorUnitario->setValue(linha->valorUnitario);
}

// Needs `linha` set, for the log line and for pesoLido. On any failure it warns the user, sets the
// quantity to 0 and returns false, leaving the box and pesoLido unchanged.
bool TLinhaProdutoPedido::LerBalanca(double& quantidade) {
  dev::Balanca& b = *balanca_;
  try {
    // A connection left active by an earlier reading is closed first, so each reading starts from
    // a fresh activation.
    if (b.Ativo()) b.Desativar();
    b.Ativar();
    // A timeout setting that is missing or not a number becomes 0.
    const int timeout = txt::StrToIntDef(LerGeralTexto(QStringLiteral("EDBALANCATIMEOUT"), QString()), 0);
    const double peso = b.LePeso(timeout);
    b.Desativar();
    if (peso <= 0) {
      ui::Aviso(QStringLiteral("Não foi possível obter o peso da balança. Detalhes:\n") +
                TextoLeituraBalanca(b.UltimoPesoLido()));
      quantidade = 0;
      return false;
    }
    quantidade = txt::Arredondar(peso, 4);
  } catch (const dev::BalancaErro& e) {
    b.Desativar();
    ui::Aviso(QStringLiteral("Erro ao obter o peso da balança! Verifique se a balança está ligada e conectada ao "
                             "computador e se as configurações estão corretas.\n") +
              e.message() + QStringLiteral(" (BalancaErro)"));
    quantidade = 0;
    return false;
  }
  GravarLogDiario(txt::Format(QStringLiteral("Leitura de balança do Produto [%s]: %.3f"), {linha->descricao, quantidade}),
                  0);
  c_.edQuantidade->setValue(quantidade);
  // Keeps the weight with four decimals, which the box does not: 0.4567 is sold as 0.4567, while
  // going through the box would make it 0.457.
  linha->pesoLido = quantidade;
  return true;
}

// Seguir means the user still has to confirm the boxes, and `linha` is then set. Adicionado means
// the product was already passed on for adding, Parar that nothing was. Callers should not read
// `linha` after the last two, since several of those paths clear it.
TLinhaProdutoPedido::Preparo TLinhaProdutoPedido::Preparar(bool fracionadoMaiorValor) {
  db::Query& q = *qrBuscaItem;
  linha = linhaAtual();
  // This reference points into `linha`, so a linha.reset() below must be followed by a return with
  // no further use of `l`.
  Linha& l = *linha;
  cdsOpcNovo->EmptyDataSet();
  // 1. a clean search box, the price box and quantity 1
  c_.edPesquisa->blockSignals(true);
  // Signals are off so that no change handler of the box runs in the middle of the preparation.
  c_.edPesquisa->clear();
  c_.edPesquisa->blockSignals(false);
  c_.edValorUnitario->setReadOnly(!(bAlterarValorUnitario || q.FieldByName(QStringLiteral("b_exige_alterar_preco_venda")).AsBoolean()));
  // Undoes the lock a previous scale reading left; ValidarInsercao takes a read-only quantity box
  // as part of the sign that the weight came from the scale.
  c_.edQuantidade->setReadOnly(false);
  c_.edQuantidade->setValue(1);
  double quantidade = 1;

  // 2. the size
  if (l.vendaTamanho) {
    auto f = CriarFormulario(QStringLiteral("TfrmVendaSelecaoTamanho"), c_.dono, {l.idMaterial});
    ExibirModal(*f);
    // Any other Tag keeps the product's standard size, description and price.
    if (f->property("Tag").toInt() == 1) {
      l.tamanho = f->property("tamanho").toString();
      AplicarTamanhoProduto(q, l.tamanho, l.descricao, l.valorUnitario);
    }
  }

  // 3. the weight
  if (l.pesoBalanca) {
    if (bUtilizaBalanca && balanca_) {
      c_.edQuantidade->setReadOnly(true);
      if (!LerBalanca(quantidade)) return Preparo::Parar;
    } else {
      auto f = CriarFormulario(QStringLiteral("TfrmVendabalcaotouchbalanca"), c_.dono, {l.idMaterial});
      ExibirModal(*f);
      if (f->property("Tag").toInt() == 1) {
        c_.edQuantidade->setValue(f->property("quantidade").toDouble());
        // This path returns before step 4, so it looks up the promotion price itself. The price
        // must be in the box before InserirItem runs, because the insertion reads the boxes.
        const double promocional = txt::Arredondar(PrecoPromocional(l.idMaterial), 4);
        if (promocional > 0) l.valorUnitario = promocional;
        mostrarLinha();
        if (InserirItem) InserirItem();
        return Preparo::Adicionado;
      }
      c_.edQuantidade->setValue(1);
    }
  }

  // 4. the promotion price
  const double promocional = txt::Arredondar(PrecoPromocional(l.idMaterial), 4);
  // Zero means no promotion. A promotion price replaces the price of the size chosen in step 2, so
  // this step has to come after it.
  if (promocional > 0) l.valorUnitario = promocional;
  mostrarLinha();

  // 5. and 6. packages and kits: the product with the parts chosen, or nothing
  const bool pacote = q.FieldByName(QStringLiteral("trabalha_pacote")).AsBoolean();
  const bool kit = q.FieldByName(QStringLiteral("trabalha_kit")).AsBoolean();
  // A product marked as both is treated as a package.
  if (pacote || kit) {
    ComposicaoEscolhida c;
    IdVendaPacote = itens_.idVenda();  // the wizard's movements name the sale
    const bool escolheu = pacote ? ComporPacote(c_.dono, LerModoPacoteNovo(), l.idMaterial, fracionadoMaiorValor, c)
                                 : ComporKit(c_.dono, q.FieldByName(QStringLiteral("id_kit")).AsInteger(), c);
    if (!escolheu) {
      linha.reset();
      return Preparo::Parar;
    }
    // The product goes in before its parts, so it is numbered ahead of them. The parts are
    // multiplied by the same quantity: with c.quantidade 2, a part of 3 becomes 6.
    AdicionarLinha(c.quantidade, l.valorUnitario, {});
    for (const PartePendente& p : c.partes)
      itens_.AdicionarParte(p, c.quantidade, l.idMaterial, l.descricao, GarcomPadrao());
    linha.reset();
    return Preparo::Adicionado;
  }

  // 7. optional products
  int opcionais = 0;
  BuscarInteiro(opcionais, QStringLiteral("select count(*) from materiais_opcional where id_material = :MAT"),
                ArrayDeVariant(l.idMaterial));
  if (opcionais > 0) {
    OpcionaisEscolhidos o;
    // When the dialog is not confirmed, the product goes on as a plain line without add-ons.
    if (EscolherOpcionais(c_.dono, l.idMaterial, o)) {
      for (const OpcionalPendente& op : o.opcionais) {
        cdsOpcNovo->Append();
        cdsOpcNovo->FieldByName(QStringLiteral("id_produto")).setAsInteger(op.idProduto);
        cdsOpcNovo->FieldByName(QStringLiteral("descricao")).setAsString(op.descricao);
        cdsOpcNovo->FieldByName(QStringLiteral("valor")).setAsFloat(op.valor);
        cdsOpcNovo->FieldByName(QStringLiteral("qtde")).setAsFloat(op.qtde);
        cdsOpcNovo->FieldByName(QStringLiteral("flag")).setAsBoolean(true);
        cdsOpcNovo->FieldByName(QStringLiteral("qtdestr")).setAsString(QStringLiteral("%1 X").arg(op.qtde));
        cdsOpcNovo->Post();
      }
      // The add-ons are charged inside the unit price: a product at 18 with add-ons totalling 4.50
      // and a multiplier of 2 becomes quantity 2 at 22.50.
      AdicionarLinha(o.multiplicador, l.valorUnitario + txt::Arredondar(o.totalItens, 4), o.opcionais);
      linha.reset();
      return Preparo::Adicionado;
    }
  }

  // 8. the delivery movement takes its price by hand
  if (q.FieldByName(QStringLiteral("descricao_old")).AsString().trimmed() == QLatin1String("MOVIMENTO DELIVERY")) {
    // Opens the price box whatever the settings say; the next Preparar sets it again for its own
    // product.
    c_.edValorUnitario->setReadOnly(false);
    c_.edValorUnitario->setFocus();
  }
  return Preparo::Seguir;
}

// Fills `quantidade` and `preco` for the insertion; they are meant for use only when the result is
// true. Each refusal after the first test tells the user why, here or through the box itself.
bool TLinhaProdutoPedido::ValidarInsercao(double& quantidade, double& preco) {
  if (!qrBuscaItem->Active()) return false;
  if (!linha || qrBuscaItem->IsEmpty()) {
    ui::Aviso(QStringLiteral("Não foi informado nenhum item a adicionar!"));
    return false;
  }
  quantidade = 0;
  // Both signs are needed: a weight stored in `linha` and the box still locked. Otherwise the box
  // decides.
  const bool lido = linha->pesoLido > 0 && c_.edQuantidade->isReadOnly();
  if (lido) {
    quantidade = linha->pesoLido;
  } else {
    quantidade = c_.edQuantidade->ValorConfirmado();
    if (std::isnan(quantidade)) {  // not a quantity: the box said so
      c_.edQuantidade->setFocus();
      return false;
    }
    quantidade = txt::ArredondarValor(quantidade, 3);  // as the box shows it
  }
  // Tested after rounding, so a typed 0.0004 has become 0 and is refused here.
  if (quantidade < 0.001 || quantidade > 999999) {
    ui::Aviso(QStringLiteral("Quantidade inválida!"));
    c_.edQuantidade->setFocus();
    return false;
  }
  preco = c_.edValorUnitario->ValorConfirmado();
  if (std::isnan(preco)) {
    c_.edValorUnitario->setFocus();
    return false;
  }
  preco = txt::ArredondarValor(preco, 2);  // the price as the box shows it
  if (preco < 0 || preco > 99999999) {
    ui::Aviso(QStringLiteral("Valor unitário inválido!"));
    c_.edValorUnitario->setFocus();
    return false;
  }
  // Selling down to exactly zero is allowed: with 5 in stock, 5 passes and 6 is refused.
  if (BloquearEstoqueNegativo() && EstoqueSetorMaterial(nullptr, linha->idMaterial) - quantidade < 0) {
    ui::Aviso(QStringLiteral("Produto com estoque negativo, verifique..."));
    return false;
  }
  // A threshold or wholesale price of 0 means the product has none. With a threshold of 10 and a
  // wholesale price of 15, a quantity of 10 is sold at 15, even over a promotion or typed price.
  if (quantidade >= linha->qtdeAtacado && linha->qtdeAtacado > 0 && linha->valorAtacado > 0) {
    preco = linha->valorAtacado;
    c_.edValorUnitario->setValue(preco);
  }
  return true;
}

// Takes the waiter of the company's item with the highest ite_001, and falls back to the first
// user marked as a waiter. A negative garcomPadrao_ means not looked up yet; the result is kept
// even when it is 0, so the queries run once per object.
int TLinhaProdutoPedido::GarcomPadrao() {
  if (garcomPadrao_ >= 0) return garcomPadrao_;
  int g = 0;
  if (!BuscarInteiro(g,
                     QStringLiteral("select gar_001 from vendaitem where emp_001 = :EMP and gar_001 is not null"
                                    " order by ite_001 desc limit 1"),
                     ArrayDeVariant(Projeto.iEmp)))
    BuscarInteiro(g, QStringLiteral("select usu_001 from usuarios where sit_001 = 4 and b_funcao_garcom = true"
                                    " order by usu_001 limit 1"),
                  QVariantList());
  garcomPadrao_ = g;
  return g;
}


void TLinhaProdutoPedido::SelecionarProduto(bool fracionadoMaiorValor) {
  if (!qrBuscaItem->Active() || qrBuscaItem->IsEmpty()) return;
  if (Preparar(fracionadoMaiorValor) != Preparo::Seguir) {
    c_.edPesquisa->setFocus();
    return;
  }
  // The scale's weight is already in the box, so the line is inserted at once; going on would
  // overwrite it with 1.
  if (linha->pesoBalanca && bUtilizaBalanca) {
    if (InserirItem) InserirItem();
    return;
  }
  c_.edQuantidade->setValue(1);
  c_.edQuantidade->setFocus();
  // With the 1 selected, the first digit typed replaces it.
  c_.edQuantidade->selectAll();
}

// Setting Key to 0 marks the key as used, also when the list is empty. The left and right arrows
// therefore move through the products and not through the typed text.
bool TLinhaProdutoPedido::TeclaPesquisa(int& Key, const std::function<void()>& sincronizar) {
  int passo = 0;
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Key = 0;
      if (qrBuscaItem->Active() && !qrBuscaItem->IsEmpty() && Selecionar) Selecionar();
      return true;
    case Qt::Key_Left: passo = -1; break;
    case Qt::Key_Right: passo = 1; break;
    case Qt::Key_Up: passo = -kPassoVertical; break;
    case Qt::Key_Down: passo = kPassoVertical; break;
    default: return false;
  }
  Key = 0;
  if (Mover(passo) && sincronizar) sincronizar();
  return true;
}

// Below three characters the list stays as it is, which also applies to short product codes.
void TLinhaProdutoPedido::PesquisaAlterada() {
  const QString texto = c_.edPesquisa->text();
  if (texto.trimmed().size() < 3) return;
  ListarProdutosBusca(texto);
}

// Needs `linha` set. The price comes from the argument, since the user, the wholesale rule or the
// add-ons may have changed it from linha->valorUnitario.
int TLinhaProdutoPedido::AdicionarPendente(double quantidade, double preco, const QVector<OpcionalPendente>& opcionais,
                                           const QString& observacao, int idGarcom) {
  const Linha& l = *linha;
  return itens_.Adicionar({.idMaterial = l.idMaterial,
                           .descricao = l.descricao,
                           .quantidade = quantidade,
                           .valorUnitario = preco,
                           .tamanho = l.tamanho,
                           .vendaTamanho = l.vendaTamanho,
                           .observacao = observacao,
                           .idGarcom = idGarcom,
                           .calculaComissao = l.calculaComissao,
                           .idCategoria = l.idCategoria,
                           .qtdeAtacado = l.qtdeAtacado,
                           .valorAtacado = l.valorAtacado,
                           .idSetor = l.idSetor,
                           .opcionais = opcionais});
}

bool TLinhaProdutoPedido::ExcluirItemAtual() {
  db::MemTable& t = *itens_.cdsItens;
  if (t.IsEmpty()) return false;
  // The number is read before the question, so the answer applies to the item that was current
  // when it was asked.
  const int nro = t.FieldByName(QStringLiteral("nro_item")).AsInteger();
  if (ui::Mensagem(QStringLiteral("Deseja exluir o registro?"), QStringLiteral("Atenção"), ui::Yes | ui::No,
                   ui::Icon::Question, ui::No) != ui::Yes)
    return false;
  return itens_.Remover(nro);
}

void TLinhaProdutoPedido::ObservacaoItemAtual() {
  db::MemTable& t = *itens_.cdsItens;
  if (t.IsEmpty()) return;
  const int nro = t.FieldByName(QStringLiteral("nro_item")).AsInteger();
  QString obs = itens_.Observacao(nro);
  // The dialog edits the local copy; the item changes only when it is confirmed.
  if (EditarObservacaoItem(c_.dono, obs)) itens_.AlterarObservacao(nro, obs);
}

// The inner join leaves out categories with no product in situation 4, so qtde_produtos is at
// least 1.
void TLinhaProdutoPedido::AbrirCategorias(db::Query& q) {
  q.SQL.setText(QStringLiteral(
      "select c.cat_001, c.cat_002, count(m.mat_001) as qtde_produtos from categoria c"
      " join materiais m on m.cat_001 = c.cat_001 and m.emp_001 = c.emp_001 and m.sit_001 = 4"
      " where c.emp_001 = :EMP and c.sit_001 = 4 group by c.cat_001, c.cat_002 order by c.cat_002"));
  q.ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q.Open();
}
