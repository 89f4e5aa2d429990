#include "catalog/TfrmCadProdutoLoja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/app/AppPaths.h"
#include "platform/ui/Dialogs.h"
#include "shell/forms/FormFactory.h"


TfrmCadProdutoLoja::TfrmCadProdutoLoja(QWidget* owner, int id_material)
    : TfrmCadastroProdutoBase(owner, RamoProduto::Varejo, id_material) {
  resize(960, 620);
  FArredondar = false;
  btSalvar->setText(QStringLiteral("Salvar"));
  btMovEstoque = adicionarBotao(QStringLiteral("Mov. Estoque"), [this] { btMovEstoqueClick(); });

  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(4, 4, 4, 4);
  QGroupBox* pagina = nullptr;
  QGridLayout* g = novoGrupo(pagina, QStringLiteral("Dados Cadastrais"));
  raiz->addWidget(pagina);

  ckTrabalhaGrade = marcar(QStringLiteral("trabalha_grade"), QStringLiteral("Trabalha com GRADE"));
  edDataValidade = editar(QStringLiteral("data_validade"));
  edDataFabricacao = editar(QStringLiteral("data_fabricacao"));
  for (auto* e : {edDataValidade, edDataFabricacao}) e->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
  imgProduto = new QLabel();
  imgProduto->setFixedSize(140, 140);
  imgProduto->setScaledContents(true);
  btSelecionarImagem = botao(QStringLiteral("Selecionar a imagem"), nullptr, [this] { btSelecionarImagemClick(); });

  int l = 0;
  colocar(g, edId, QStringLiteral("ID"), l, 0);
  colocar(g, edCodigo, QStringLiteral("Código"), l, 1);
  colocar(g, comBotoes(cbCategoria, {btIncluirCategoria}), QStringLiteral("Categoria"), l, 2, 2);
  colocar(g, cbSetor, QStringLiteral("Setor de estoque"), l, 4);
  colocar(g, comBotoes(cbUnidade, {btIncluirUnidade}), QStringLiteral("Unidade"), l, 5, 2);
  ++l;
  colocar(g, edDescricao, QStringLiteral("Descrição"), l, 0, 3);
  colocar(g, edDiscriminacao, QStringLiteral("Discriminação / Grade"), l, 3, 2);
  colocar(g, ckSituacao, QString(), l, 5);
  colocar(g, ckTrabalhaGrade, QString(), l, 6);
  ++l;
  colocar(g, edDataValidade, QStringLiteral("Data de Validade"), l, 0);
  colocar(g, edDataFabricacao, QStringLiteral("Data de Fabricação"), l, 1);
  ++l;

  QGroupBox* gbEstoque = nullptr;
  QGridLayout* e = novoGrupo(gbEstoque, QStringLiteral("   Estoque   "));
  colocar(e, edEstoqueMinimo, QStringLiteral("Mínimo"), 0, 0);
  colocar(e, edEstoqueMaximo, QStringLiteral("Máximo"), 0, 1);
  colocar(e, edEstoque, QStringLiteral("Estoque Atual"), 1, 0);
  colocar(e, edQtdeAtacado, QStringLiteral("Min Atacado"), 1, 1);
  QGroupBox* gbPreco = nullptr;
  QGridLayout* p = novoGrupo(gbPreco, QStringLiteral("  Preço  "));
  colocar(p, edCusto, QStringLiteral("Custo"), 0, 0);
  colocar(p, edLucro, QStringLiteral("Lucro (%)"), 0, 1);
  colocar(p, edValorAtacado, QStringLiteral("Atacado"), 0, 2);
  colocar(p, edValorVenda, QStringLiteral("Venda"), 1, 0);
  colocar(p, edValorPrazo, QStringLiteral("À Prazo"), 1, 1);
  QGroupBox* gbImpostos = nullptr;
  QGridLayout* t = novoGrupo(gbImpostos, QStringLiteral("  Impostos  "));
  colocar(t, comBotoes(edNcm, {btPesquisarNcm}), QStringLiteral("NCM"), 0, 0);
  colocar(t, comBotoes(edCest, {btPesquisarCest}), QStringLiteral("CEST"), 0, 1);
  colocar(t, edIcms, QStringLiteral("% ICMS"), 0, 2);
  colocar(t, edPis, QStringLiteral("% PIS"), 0, 3);
  colocar(t, edCofins, QStringLiteral("% COFINS"), 0, 4);
  colocar(t, cbCstIcms, QStringLiteral("CFT (CST)"), 1, 0, 2);
  colocar(t, cbCsosn, QStringLiteral("CSOSN"), 1, 2, 3);
  colocar(t, cbCstPis, QStringLiteral("CST PIS"), 2, 0, 2);
  colocar(t, cbCstCofins, QStringLiteral("CST COFINS"), 2, 2, 3);
  colocar(t, cbCfopVenda, QStringLiteral("CFOP de Venda"), 3, 0, 2);
  colocar(t, cbCfopVendaOutraUf, QStringLiteral("CFOP de Venda fora do estado"), 3, 2, 3);
  t->addWidget(comBotoes(btDefinirIsento, {btDefinirTributado, btDefinirST}), 4, 0, 1, 5);
  t->addWidget(imgProduto, 0, 5, 4, 1, Qt::AlignCenter);
  t->addWidget(btSelecionarImagem, 4, 5);

  g->addWidget(gbEstoque, l, 0, 1, 2, Qt::AlignTop);
  g->addWidget(gbPreco, l, 2, 1, 3, Qt::AlignTop);
  g->addWidget(gbBalanca, l, 5, 1, 2, Qt::AlignTop);
  ++l;
  g->addWidget(gbImpostos, l, 0, 1, 7);
  g->setRowStretch(l + 1, 1);
  for (int c = 0; c < 7; ++c) g->setColumnStretch(c, 1);

  dsDetalhe->OnDataChange = [this](dbui::DataSource&, db::Field* f) {
    if (!f || f->FieldName() == QLatin1String("sit_001")) AtualizarSituacao();
    if (!f || f->FieldName() == QLatin1String("arquivo_img")) mostrarImagem();
  };
  ValidaBotoes();
  AtualizarSituacao();
  mostrarImagem();
}

void TfrmCadProdutoLoja::ValidaBotoes() {
  TfrmCadastroProdutoBase::ValidaBotoes();
  if (btMovEstoque)
    btMovEstoque->setEnabled(qrDetalhe->State() == db::DataSetState::Browse && !qrDetalhe->IsEmpty());
}

void TfrmCadProdutoLoja::FormShow() {
  TfrmCadastroProdutoBase::FormShow();
  if (qrDetalhe->State() == db::DataSetState::Insert) {
    Campo(QStringLiteral("uni_001")).setAsInteger(1);
    Campo(QStringLiteral("id_setor")).setAsInteger(1);
    if (ModoImportacao) {
      // The record takes the code and the name when it is saved.
      edCodigo->typeText(ImpEan);
      edDescricao->typeText(ImpNome);
      PreencherImportacao(false, false);
    }
    edCodigo->setFocus();
  }
  FQuantidadeAtual = qrDetalhe->Active() && !qrDetalhe->IsEmpty() ? Campo(QStringLiteral("estoque")).AsFloat()
                                                                   : FQuantidadeAtual;
}

QString TfrmCadProdutoLoja::PastaImagens() { return app::programDir() + QStringLiteral("/Imagens"); }

void TfrmCadProdutoLoja::mostrarImagem() {
  const QString arquivo = qrDetalhe->Active() && (!qrDetalhe->IsEmpty() || EmEdicao())
                              ? Campo(QStringLiteral("arquivo_img")).AsString()
                              : QString();
  if (!arquivo.isEmpty() && QFileInfo::exists(arquivo))
    imgProduto->setPixmap(QPixmap(arquivo));
  else
    imgProduto->clear();
}

void TfrmCadProdutoLoja::btSelecionarImagemClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Open;
  pedido.filter = QStringLiteral("JPEG IMAGENS (*.jpeg);;JPG IMAGENS (*.jpg);;PNG IMAGES (*.PNG)");
  const QString escolhido = ui::dialogs().file(pedido);
  if (escolhido.isEmpty()) return;
  // The copy keeps only the chosen file's own name, inside the picture folder.
  QDir().mkpath(PastaImagens());
  const QString copia = PastaImagens() + QLatin1Char('/') + QFileInfo(escolhido).fileName();
  if (QFileInfo(escolhido).absoluteFilePath() != QFileInfo(copia).absoluteFilePath()) {
    QFile::remove(copia);
    if (!QFile::copy(escolhido, copia)) {
      ui::Erro(QStringLiteral("Não foi possível copiar a imagem para ") + copia);
      return;
    }
  }
  imgProduto->setPixmap(QPixmap(copia));
  if (EmEdicao()) Campo(QStringLiteral("arquivo_img")).setAsString(copia);
}

void TfrmCadProdutoLoja::btMovEstoqueClick() {
  if (!btMovEstoque->isEnabled()) return;
  auto f = CriarFormulario(QStringLiteral("TfrmMovimentoEstoque"), this,
                           {Campo(QStringLiteral("mat_001")).AsInteger(), QStringLiteral("M")});
  ExibirModal(*f);
  qrDetalhe->Refresh();
}

void TfrmCadProdutoLoja::btSalvarClick() {
  if (!EmEdicao()) return;
  dsDetalhe->UpdateRecord();
  VerificarInicioGravacao();
  if (Campo(QStringLiteral("qtdeatacado")).IsNull()) Campo(QStringLiteral("qtdeatacado")).setAsInteger(0);
  for (const char* c : {"descricao_cardapio", "informacoes_nutricionais"})
    Campo(QLatin1String(c)).setAsString(Campo(QLatin1String(c)).AsString());
  for (const char* c : {"fracionado", "trabalha_como_fracionado", "calcula_comissao", "trabalha_pacote"})
    Campo(QLatin1String(c)).setAsBoolean(false);
  Campo(QStringLiteral("mat_021")).setAsInteger(0);
  Campo(QStringLiteral("impressora_producao")).setAsString(QString());
  Campo(QStringLiteral("impressao2")).setAsString(QString());
  Campo(QStringLiteral("tipo_produto")).setAsInteger(Campo(QStringLiteral("tipo_produto")).AsInteger());
  Gravar();
  FecharGravado();
}
