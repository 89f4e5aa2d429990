#include "sales/entry/TfrmPDV.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/devices/Balanca.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "printing/MenuImpressao.h"
#include "sales/entry/DialogoVenda.h"
#include "sales/entry/LeituraBalanca.h"
#include "sales/entry/ValorItemVenda.h"
#include "shell/Cancelamento.h"
#include "shell/Comissao.h"
#include "shell/DailyLog.h"
#include "shell/Estoque.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Terminal.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

const QString kCaixaLivre = QStringLiteral("CAIXA LIVRE");
TfrmPDV* telaAberta = nullptr;

PromptCpfVendaPDV& promptCpf() {
  static PromptCpfVendaPDV p;
  return p;
}

// The looked-up product: by code (the session company, active or inactive,
// with its unit) or, after a variant choice, by id (active, not a fraction
// part, the price of the default size when sold by size).
const QString kSqlProduto = QStringLiteral(
    "select m.mat_001 as id_material, m.mat_003 as descricao, m.sit_001 as id_situacao, m.tamanho_padrao,"
    " coalesce(m.b_venda_tamanho, false) as b_venda_tamanho, u.uni_003 as unidade,"
    " %1 as valor_unit, coalesce(m.valor_tabela2, 0) as valor_unit_prazo, m.mat_004 as cod_ref,"
    " (select coalesce(max(vi.ite_001), 0) from vendaitem vi where vi.ven_001 = :VDA and vi.emp_001 = m.emp_001)"
    "   as ultimo_item,"
    " coalesce(m.mat_021, 0) as cod_impressora, coalesce(m.b_peso_balanca, false) as b_peso_balanca,"
    " coalesce(m.cat_001, 0) as id_categoria,"
    " coalesce(m.b_exige_alterar_preco_venda, false) as b_exige_alterar_preco_venda,"
    " coalesce(m.tara_balanca, 0) as tara_balanca, coalesce(m.qtdeatacado, 0) as qtdeatacado,"
    " coalesce(m.valor_atacado, 0) as valor_atacado, coalesce(m.produto_grade_pk, 0) as produto_grade_pk,"
    " coalesce(m.trabalha_grade, false) as trabalha_grade, coalesce(m.id_setor, 0) as id_setor,"
    " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = m.mat_001 limit 1), 0)"
    "   as estoque_setor,"
    " coalesce((select e.config_vende_estoque_negativo from empresas e where e.emp_001 = :EMP), false)"
    "   as bloqueia_estoque_negativo,"
    " (%3 limit 1) as desconto_promocao"
    " from materiais m"
    " join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
    " where m.emp_001 = :EMP and %2");

const QString kPrecoPadrao = QStringLiteral("coalesce(m.mat_008, 0)");
const QString kPrecoTamanho = QStringLiteral(
    "coalesce(case when coalesce(m.b_venda_tamanho, false) then case m.tamanho_padrao"
    " when 'P' then m.valor_tam_p when 'M' then m.valor_tam_m when 'G' then m.valor_tam_g"
    " when 'GG' then m.valor_tam_gg when 'E' then m.valor_tam_extra end else m.mat_008 end, 0)");

ProdutoPDV lerProduto(db::Query& q) {
  auto f = [&q](const char* n) -> db::Field& { return q.FieldByName(QLatin1String(n)); };
  ProdutoPDV p;
  p.id_material = f("id_material").AsInteger();
  p.descricao = f("descricao").AsString();
  p.id_situacao = f("id_situacao").AsInteger();
  p.tamanho_padrao = f("tamanho_padrao").AsString();
  p.b_venda_tamanho = f("b_venda_tamanho").AsBoolean();
  p.unidade = f("unidade").AsString();
  p.valor_unit = f("valor_unit").AsFloat();
  p.valor_unit_prazo = f("valor_unit_prazo").AsFloat();
  p.cod_ref = f("cod_ref").AsString();
  p.ultimo_item = f("ultimo_item").AsInteger();
  p.cod_impressora = f("cod_impressora").AsInteger();
  p.b_peso_balanca = f("b_peso_balanca").AsBoolean();
  p.id_categoria = f("id_categoria").AsInteger();
  p.b_exige_alterar_preco_venda = f("b_exige_alterar_preco_venda").AsBoolean();
  p.tara_balanca = f("tara_balanca").AsFloat();
  p.qtdeatacado = f("qtdeatacado").AsInteger();
  p.valor_atacado = f("valor_atacado").AsFloat();
  p.produto_grade_pk = f("produto_grade_pk").AsInteger();
  p.trabalha_grade = f("trabalha_grade").AsBoolean();
  p.id_setor = f("id_setor").AsInteger();
  p.estoque_setor = f("estoque_setor").AsFloat();
  p.bloqueia_estoque_negativo = f("bloqueia_estoque_negativo").AsBoolean();
  if (!f("desconto_promocao").IsNull()) p.desconto_promocao = f("desconto_promocao").AsFloat();
  return p;
}

// A quantity as the checkout shows it: three decimals after the comma ("1,000").
QString tresCasas(double v) { return txt::FormatFloat(QStringLiteral("0.000"), v); }

// The product query for the session company with the day's checkout promotion.
QString sqlProduto(const QString& preco, const QString& condicao) {
  return kSqlProduto.arg(
      preco, condicao,
      SqlDescontoPromocaoCategoria(frmmenu().Conexao(), QStringLiteral("P"), QStringLiteral("coalesce(m.cat_001, 0)")));
}

// The columns the checkout owns, written back by ven_001 and emp_001; %1 is
// what ven_009 gets.
const QString kGravarCabecalho = QStringLiteral(
    "update venda set ven_002 = :V002, cli_001 = :CLI, sit_001 = :SIT, usu_001_1 = :USU,"
    " dat_001_1 = :DATA, ven_009 = %1, ven_024 = :TIPO, ven_007 = :DESC, ven_008 = :ACRES,"
    " id_caixa_abertura = :CAIXA, ven_027 = :OBS, cpf_cliente = :CPF, b_taxa_entrega = :TAXA,"
    " terminal_abertura = :TERM, nome_cliente = :NOME, id_vendedor = :VEND, id_orcamento = :ORC"
    " where ven_001 = :VDA and emp_001 = :EMP");

}  // namespace

PromptCpfVendaPDV DefinirPromptCpfVendaPDV(PromptCpfVendaPDV prompt) {
  PromptCpfVendaPDV anterior = std::move(promptCpf());
  promptCpf() = std::move(prompt);
  return anterior;
}

// ================================================================== header

bool TCabecalhoVendaPDV::Abrir(int idVenda, bool cpfDaVenda) {
  Fechar();
  auto q = AbrirConsulta(
      QStringLiteral("select v.ven_001, v.emp_001, v.ven_029, coalesce(v.cli_001, 0) as id_cliente,"
                     " v.dat_001_1 as data_cadastro, v.ven_024 as tipo_venda, coalesce(v.ven_002, 0) as venda_orcamento,"
                     " coalesce(v.ven_007, 0) as desconto, coalesce(v.ven_008, 0) as acrescimo,"
                     " coalesce(v.ven_009, 0) as total_venda, v.sit_001, coalesce(v.usu_001_1, 0) as usu_001_1,"
                     " fn_situacoes(v.sit_001) as status_desc, coalesce(v.id_caixa_abertura, 0) as id_caixa_abertura,"
                     " %1 as cpf_cliente,"
                     " coalesce(v.ven_027, '') as observacao, coalesce(v.b_taxa_entrega, false) as b_taxa_entrega,"
                     " substr(coalesce(nullif(v.nome_cliente, ''), c.cli_002, ''), 1, 90) as nome_cliente,"
                     " coalesce(v.terminal_abertura, '') as terminal_abertura, coalesce(v.id_vendedor, 0) as id_vendedor,"
                     " coalesce(u.usu_002, '') as nome_vendedor, coalesce(v.id_orcamento, 0) as id_orcamento"
                     " from venda v"
                     " left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001"
                     " left join usuarios u on u.usu_001 = v.id_vendedor"
                     " where v.ven_001 = :VDA and v.emp_001 = :EMP")
          .arg(cpfDaVenda ? QStringLiteral("coalesce(v.cpf_cliente, '')")
                          : QStringLiteral("coalesce(nullif(v.cpf_cliente, ''), c.cli_004, '')")),
      ArrayDeVariant(idVenda, Projeto.iEmp));
  if (q->IsEmpty()) return false;
  auto f = [&q](const char* n) -> db::Field& { return q->FieldByName(QLatin1String(n)); };
  ven_001 = f("ven_001").AsInteger();
  emp_001 = f("emp_001").AsInteger();
  ven_029 = f("ven_029").AsInteger();
  id_cliente = f("id_cliente").AsInteger();
  data_cadastro = f("data_cadastro").AsDateTime();
  tipo_venda = f("tipo_venda").AsString();
  venda_orcamento = f("venda_orcamento").AsInteger();
  desconto = f("desconto").AsFloat();
  acrescimo = f("acrescimo").AsFloat();
  total_venda = f("total_venda").AsFloat();
  sit_001 = f("sit_001").AsInteger();
  usu_001_1 = f("usu_001_1").AsInteger();
  status_desc = f("status_desc").AsString();
  id_caixa_abertura = f("id_caixa_abertura").AsInteger();
  cpf_cliente = f("cpf_cliente").AsString();
  observacao = f("observacao").AsString();
  b_taxa_entrega = f("b_taxa_entrega").AsBoolean();
  nome_cliente = f("nome_cliente").AsString();
  terminal_abertura = f("terminal_abertura").AsString();
  id_vendedor = f("id_vendedor").AsInteger();
  nome_vendedor = f("nome_vendedor").AsString();
  id_orcamento = f("id_orcamento").AsInteger();
  total_itens = TotalItensVenda(ven_001);
  aberta = true;
  return true;
}

void TCabecalhoVendaPDV::Gravar() const {
  if (!aberta) return;
  ExecutarSQLParametros(kGravarCabecalho.arg(QStringLiteral(":TOTAL")),
                        ArrayDeVariant(venda_orcamento, idOuNulo(id_cliente), sit_001, usu_001_1, data_cadastro,
                                       total_venda, tipo_venda, desconto, acrescimo, idOuNulo(id_caixa_abertura),
                                       observacao, cpf_cliente, b_taxa_entrega, terminal_abertura, nome_cliente,
                                       idOuNulo(id_vendedor), idOuNulo(id_orcamento), ven_001, emp_001));
}

void TCabecalhoVendaPDV::GravarComTotais() {
  if (!aberta) return;
  // The same sum as the screen makes it, in double precision and in that
  // order, from the stored items (none below 0) and discounts.
  const QString itens = QStringLiteral("greatest(cast(fn_total_itens_venda(:VDA, :EMPITENS) as double precision), 0)");
  auto q = NovaQuery();
  DefinirSQL(*q, kGravarCabecalho.arg(QStringLiteral("cast(:ACRES as double precision) + %1 - cast((select"
                                                     " coalesce(sum(valor), 0.00) from vendadesconto where id_venda ="
                                                     " :VDA) as double precision)")
                                          .arg(itens)) +
                     QStringLiteral(" returning ven_009, %1 as total_itens").arg(itens));
  const std::pair<const char*, QVariant> valores[] = {
      {"V002", venda_orcamento}, {"CLI", idOuNulo(id_cliente)}, {"SIT", sit_001}, {"USU", usu_001_1},
      {"DATA", data_cadastro}, {"ACRES", acrescimo}, {"EMPITENS", Projeto.iEmp}, {"TIPO", tipo_venda},
      {"DESC", desconto}, {"CAIXA", idOuNulo(id_caixa_abertura)}, {"OBS", observacao}, {"CPF", cpf_cliente},
      {"TAXA", b_taxa_entrega}, {"TERM", terminal_abertura}, {"NOME", nome_cliente}, {"VEND", idOuNulo(id_vendedor)},
      {"ORC", idOuNulo(id_orcamento)}, {"VDA", ven_001}, {"EMP", emp_001}};
  for (const auto& [nome, valor] : valores) q->ParamByName(QLatin1String(nome)).setValue(valor);
  q->Open();
  if (q->IsEmpty()) return;
  total_venda = q->Fields(0).AsFloat();
  total_itens = q->Fields(1).AsFloat();
}

// ================================================================== construction

TfrmPDV::TfrmPDV(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("PDV"));
  bool acesso = false;
  BuscarPermissao(acesso, QStringLiteral("select coalesce(b_acesso_venda_pdv, false) from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  VerificaPermissaoAcesso(acesso);

  resize(1024, 700);
  auto* grade = new QGridLayout(PnlDados);
  lblOperador = new QLabel(PnlDados);
  lblCaixa = new QLabel(PnlDados);
  imgLogoCliente = new QLabel(PnlDados);
  imgLogoPdv = new QLabel(PnlDados);
  edtCodigo = new QLineEdit(PnlDados);
  edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
  edtQuantidade = new TCampoValor(PnlDados, -txt::kMaiorValor, txt::kMaiorValor, 3);
  edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
  edtValorUnitario = new TCampoValor(PnlDados, -txt::kMaiorValor, txt::kMaiorValor);
  edtValorUnitario->setObjectName(QStringLiteral("edtValorUnitario"));
  lblDescricaoProduto = new QLabel(PnlDados);
  lblTotal = new QLabel(PnlDados);
  QFont grande = lblTotal->font();
  grande.setPointSize(28);
  grande.setBold(true);
  lblTotal->setFont(grande);
  edtCodigo->setFont(grande);
  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setObjectName(QStringLiteral("grdItens"));
  qrItens = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrItens->ReadOnly = true;
  grdItens->setDataSource(new dbui::DataSource(qrItens, grdItens));
  dbui::DBGridModel* m = grdItens->gridModel();
  m->addColumn(QStringLiteral("ordem_item"), QStringLiteral("Item"));
  m->addColumn(EmpresaEhMercado() ? QStringLiteral("descricao_discriminacao") : QStringLiteral("descricao_item"),
               QStringLiteral("Produto"));
  m->addColumn(QStringLiteral("qtdevenda"), QStringLiteral("Qtde")).DisplayFormat = QStringLiteral("0.000");
  m->addColumn(QStringLiteral("vlrvenda"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("###,##0.00");
  m->addColumn(QStringLiteral("desconto"), QStringLiteral("Desconto")).DisplayFormat = QStringLiteral("###,##0.00");
  m->addColumn(QStringLiteral("valor_total"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("###,##0.00");
  m->columnsChanged();

  grade->addWidget(lblOperador, 0, 0);
  grade->addWidget(lblCaixa, 0, 1);
  grade->addWidget(imgLogoCliente, 0, 2);
  grade->addWidget(imgLogoPdv, 0, 3);
  grade->addWidget(new QLabel(QStringLiteral("Código"), PnlDados), 1, 0);
  grade->addWidget(edtCodigo, 1, 1, 1, 3);
  grade->addWidget(new QLabel(QStringLiteral("Quantidade"), PnlDados), 2, 0);
  grade->addWidget(edtQuantidade, 2, 1);
  grade->addWidget(new QLabel(QStringLiteral("Valor unitário"), PnlDados), 2, 2);
  grade->addWidget(edtValorUnitario, 2, 3);
  grade->addWidget(lblDescricaoProduto, 3, 0, 1, 4);
  grade->addWidget(grdItens, 4, 0, 1, 4);
  grade->addWidget(new QLabel(QStringLiteral("TOTAL"), PnlDados), 5, 2);
  grade->addWidget(lblTotal, 5, 3);

  // The actions, their keys and the on-screen panels that run them.
  auto* painel = new QGridLayout;
  grade->addLayout(painel, 6, 0, 1, 4);
  int n = 0;
  auto acao = [&](const QString& texto, void (TfrmPDV::*handler)()) {
    auto* a = new QAction(texto, this);
    connect(a, &QAction::triggered, this, [this, handler] { executar([this, handler] { (this->*handler)(); }); });
    auto* b = new QToolButton(PnlDados);
    b->setDefaultAction(a);
    painel->addWidget(b, n / 6, n % 6);
    ++n;
    return a;
  };
  acAberturaVenda = acao(QStringLiteral("Abertura [F1]"), &TfrmPDV::acAberturaVendaExecute);
  acPesquisarItem = acao(QStringLiteral("Inserir item [F2]"), &TfrmPDV::acPesquisarItemExecute);
  acCancelaItem = acao(QStringLiteral("Cancelar item [F3]"), &TfrmPDV::acCancelaItemExecute);
  acAbreBuscaCliente = acao(QStringLiteral("Informar Cliente CPF [F4]"), &TfrmPDV::acAbreBuscaClienteExecute);
  acImportarOrcamento = acao(QStringLiteral("Importar Orçamento [F5]"), &TfrmPDV::acImportarOrcamentoExecute);
  acFecharVenda = acao(QStringLiteral("&Finalizar Venda [F6]"), &TfrmPDV::acFecharVendaExecute);
  acConsultarProduto = acao(QStringLiteral("Consultar Produto [F7]"), &TfrmPDV::acConsultarProdutoExecute);
  acCancelarVenda = acao(QStringLiteral("Cancelar Venda [F8]"), &TfrmPDV::acCancelarVendaExecute);
  acAbreDevolucao = acao(QStringLiteral("Devolução de Venda [F9]"), &TfrmPDV::acAbreDevolucaoExecute);
  acDescontoItem = acao(QStringLiteral("Desconto no item [F10]"), &TfrmPDV::acDescontoItemExecute);
  acRecebimentoCliente = acao(QStringLiteral("Recebimento Clientes [F11]"), &TfrmPDV::acRecebimentoClienteExecute);
  acAbreGaveta = acao(QStringLiteral("Gaveta [Ctrl+G]"), &TfrmPDV::acAbreGavetaExecute);
  acAbreCancelamentoCupom = acao(QStringLiteral("Cupons [Ctrl+Q]"), &TfrmPDV::acAbreCancelamentoCupomExecute);
  acAbreCancelamentoSAT = acao(QStringLiteral("SAT [Ctrl+W]"), &TfrmPDV::acAbreCancelamentoSATExecute);
  acAbreMenuFiscalECF = acao(QStringLiteral("Menu Fiscal [Ctrl+F]"), &TfrmPDV::acAbreMenuFiscalECFExecute);
  Unircomanda = acao(QStringLiteral("Uni Comandas"), &TfrmPDV::UnircomandaExecute);

  connect(edtCodigo, &QLineEdit::textEdited, this, [this] { executar([this] { edtCodigoChange(); }); });

  LerConfiguracoes();
  if (bUtilizaBalanca) {
    balanca_ = std::make_unique<dev::Balanca>();
    balanca_->Configurar(
        dev::ConfiguracaoBalancaDe([](const QString& chave) { return LerGeralTexto(chave, QString()); }));
    balanca_->ArqLog = dev::ArquivoLogBalanca(app::agora().date());
    QDir().mkpath(QFileInfo(balanca_->ArqLog).absolutePath());
    balanca_->OnLePeso = [this](double peso, const QByteArray& resposta) { VUVeBAL1LePeso(peso, resposta); };
  }

  // The sale this computer left open, if any: a checkout sale only.
  int aberta = 0;
  BuscarInteiro(aberta,
                QStringLiteral("select ven_001 from venda where sit_001 = 0 and emp_001 = :EMP"
                               " and terminal_abertura = :TERM and ven_024 = 'P' order by ven_001 limit 1"),
                ArrayDeVariant(Projeto.iEmp, NomeComputador()));
  if (aberta > 0) AbrirVenda(aberta);
  edtValorUnitario->setEnabled(bAlteraValorUnitarioItem && bAlteraValorUnitarioItemUsuario);
  edtQuantidade->setEnabled(bAlteraQuantidade);
  edtQuantidade->setValue(1);
  ValidaAcoesVenda();
  telaAberta = this;
}

TfrmPDV::~TfrmPDV() {
  if (telaAberta == this) telaAberta = nullptr;
}

int TfrmPDV::VendaAbertaNaTela() {
  return telaAberta && telaAberta->cabecalho.aberta ? telaAberta->cabecalho.ven_001 : 0;
}

bool TfrmPDV::Direito(const QString& campo) const {
  bool v = false;
  BuscarPermissao(v, QStringLiteral("select coalesce(%1, false) from usuarios where usu_001 = :USU").arg(campo),
                  ArrayDeVariant(Projeto.iUsuario));
  return v;
}

void TfrmPDV::LerConfiguracoes() {
  bAlteraValorUnitarioItem = Direito(QStringLiteral("b_valor_unit_pdv"));
  bAlteraValorUnitarioItemUsuario = Direito(QStringLiteral("b_alteracao_precou_venda"));
  bAlteraQuantidade = Direito(QStringLiteral("b_altera_qtd_pdv"));
  bSolicitaCliente = LerGeralBoolean(QStringLiteral("CKSOLICITARCLIENTEVENDAPDV"), false);
  bUilizaPrecoPrazo = LerGeralBoolean(QStringLiteral("CKUTILIZAPRECOAPRAZOPDV"), false);
  bUtilizaBalanca = LerGeralBoolean(QStringLiteral("CKUTILIZABALANCA"), false);
  iTimeOutBalanca = LerGeralInteiro(QStringLiteral("EDBALANCATIMEOUT"), 0);
  bPermiteAlterarQuantidadeBalanca = LerGeralBoolean(QStringLiteral("CKPERMITEALTERARQUANTIDADEBALANCAPDV"), false);
  largura_cod_barras = LerGeralInteiro(QStringLiteral("EDBALANCALARGURACODIGOBARRAS"), 0);
  largura_cod_barras_produto = LerGeralInteiro(QStringLiteral("EDBALANCALARGURACODIGOPRODUTO"), 0);
  cod_barras_digito_1 = LerGeralInteiro(QStringLiteral("EDBALANCACODIGOBARRASDIGITOINICIAL"), 0);
  bExigeVendedor = LerGeralBoolean(QStringLiteral("CKEXIGEVENDEDORPDV"), false);
}

QString TfrmPDV::LegendaCaixa() const {
  const QString data = txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), const_cast<TfrmPDV*>(this)->AberturaCaixa());
  if (cabecalho.aberta)
    return QStringLiteral("Caixa: %1  /  Venda: %2  /  Abertura: %3").arg(Projeto.iIDCaixa).arg(cabecalho.ven_001).arg(data);
  return QStringLiteral("Caixa: %1  / Abertura: %2").arg(Projeto.iIDCaixa).arg(data);
}

QDateTime TfrmPDV::AberturaCaixa() {
  if (caixaLido_ != Projeto.iIDCaixa || !aberturaCaixa_.isValid()) {
    aberturaCaixa_ = QDateTime();
    BuscarDataHora(aberturaCaixa_, QStringLiteral("select data_abertura from caixa where id_caixa = :CX"),
                   ArrayDeVariant(Projeto.iIDCaixa));
    caixaLido_ = Projeto.iIDCaixa;
  }
  return aberturaCaixa_;
}

void TfrmPDV::AtualizarRotulos() {
  lblOperador->setText(QStringLiteral("Operador: ") + Projeto.sUsuario);
  lblCaixa->setText(LegendaCaixa());
  lblTotal->setText(txt::FormatFloat(QStringLiteral("###,##0.00"), cabecalho.aberta ? cabecalho.total_venda : 0.0));
}

void TfrmPDV::FormShow() {
  TfrmModelo::FormShow();
  AtualizarRotulos();
  lblDescricaoProduto->clear();
  const QString logo = QDir(app::programDir()).filePath(QStringLiteral("imagens/logoPDV.png"));
  if (QFileInfo::exists(logo)) imgLogoCliente->setPixmap(QPixmap(logo));
  const QString logoPdv = LerLogoPdv();
  if (!logoPdv.isEmpty() && QFileInfo::exists(logoPdv)) imgLogoPdv->setPixmap(QPixmap(logoPdv).scaledToHeight(150));
  MostrarCaixaLivre();
  for (QWidget* w : {static_cast<QWidget*>(edtCodigo), static_cast<QWidget*>(grdItens)}) ArredondarCantos(w, 12);
}

void TfrmPDV::MostrarCaixaLivre() {
  edtCodigo->setText(kCaixaLivre);
  edtCodigo->selectAll();
  edtCodigo->setFocus();
}

// ================================================================== the sale

void TfrmPDV::AbrirVenda(int idVenda) {
  cabecalho.Abrir(idVenda);
  AbrirItensVenda();
  ValidaAcoesVenda();
  AtualizarRotulos();
}

void TfrmPDV::FecharVenda() {
  cabecalho.Fechar();
  qrItens->Close();
  produto.reset();
  b_flag_busca_valida = false;
  // The return credit belongs to the sale that was open.
  valor_ultima_devolucao = 0;
  possui_devolucao_pdv = false;
  ValidaAcoesVenda();
  AtualizarRotulos();
}

void TfrmPDV::AbrirItensVenda() {
  qrItens->Close();
  if (!cabecalho.aberta) return;
  qrItens->SQL.setText(
      QStringLiteral(
          "select vi.ite_001 as nro_item, row_number() over (order by vi.ite_001) as ordem_item,"
          " m.mat_003 as descricao_item,"
          " case when coalesce(trim(m.discriminacao), '') <> '' then m.mat_003 || ' [ ' || m.discriminacao || ' ] '"
          "   else m.mat_003 end as descricao_discriminacao,"
          " vi.ite_002 as qtdevenda, vi.ite_003 as vlrvenda, coalesce(vi.desconto, 0) as desconto,"
          " cast(%1 as double precision) as valor_total, vi.ite_006 as observacao,"
          " case when coalesce(vi.b_venda_tamanho, false) then case vi.tamanho when 'P' then d.tamanho_p"
          "   when 'M' then d.tamanho_m when 'G' then d.tamanho_g when 'GG' then d.tamanho_gg"
          "   when 'E' then d.tamanho_extra end else '' end as desc_tamanho,"
          " vi.item_fracionado, vi.acrescimo, vi.data_hora_lancamento, vi.sit_001 as cod_status,"
          " fn_situacoes(vi.sit_001) as status"
          " from vendaitem vi"
          " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
          " left join desc_tamanho_material d on d.id_empresa = vi.emp_001"
          " where vi.ven_001 = :VDA and vi.emp_001 = :EMP and vi.sit_001 not in (0, 1, 2, 3)"
          " order by vi.ite_001")
          .arg(SqlValorLiquidoItem(QStringLiteral("vi"))));
  qrItens->ParamByName(QStringLiteral("VDA")).setAsInteger(cabecalho.ven_001);
  qrItens->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  qrItens->Open();
  qrItens->Last();
}

void TfrmPDV::ValidaAcoesVenda() {
  const bool aberta = cabecalho.aberta;
  acAberturaVenda->setEnabled(!aberta);
  for (QAction* a : {acFecharVenda, acCancelarVenda, acCancelaItem, acDescontoItem, acAbreBuscaCliente})
    a->setEnabled(aberta);
  if (aberta) {
    acPesquisarItem->setEnabled(true);
    acAbreDevolucao->setEnabled(true);
  }
}

bool TfrmPDV::NovoRegistro(int id_cliente, int id_orcamento, int id_vendedor) {
  if (bExigeVendedor && id_vendedor <= 0) {
    auto f = Vizinho(QStringLiteral("TfrmVendaSelecaoVendedor"), {}, QStringLiteral("A escolha do vendedor"));
    if (f) ExibirModal(*f);
    if (!f || f->property("Tag").toInt() != 1 || f->property("id_usuario").toInt() <= 0) {
      ui::Aviso(QStringLiteral("Para iniciar uma nova venda, é necessário informar o vendedor!"));
      return false;
    }
    id_vendedor = f->property("id_usuario").toInt();
  }
  // The customer of a return taken before this sale becomes its customer.
  const int cliente = possui_devolucao_pdv && id_cliente_devolucao > 0 ? id_cliente_devolucao : id_cliente;
  const QDateTime agora = app::agora();
  const QString terminal = NomeComputador();
  db::Connection& c = frmmenu().Conexao();
  int id = 0;
  {
    db::TransactionScope tx(c);
    id = InserirVendaComProximoId([&](int novo) {
      ExecutarSQLParametros(
          c,
          QStringLiteral("insert into venda (ven_001, ven_029, ven_002, emp_001, dat_001_1, ven_004, cli_001, sit_001,"
                         " usu_001_1, ven_024, ven_023, id_caixa_abertura, ven_026, terminal_abertura, ven_008,"
                         " b_taxa_entrega, id_vendedor, id_orcamento, cpf_cliente, nome_cliente)"
                         " values (:ID, :ID, 0, :EMP, :AGORA, :AGORA, :CLI, 0, :USU, 'P', 'N', :CAIXA, null, :TERM, 0,"
                         " false, :VEND, :ORC, '', '')"),
          ArrayDeVariant(novo, Projeto.iEmp, agora, idOuNulo(cliente), Projeto.iUsuario, Projeto.iIDCaixa, terminal,
                         idOuNulo(id_vendedor), idOuNulo(id_orcamento)));
    });
    if (cliente > 0) IncrementarComprasCliente(cliente);
    tx.commit();
  }
  FecharVenda();
  AbrirVenda(id);
  GravarLogDiario(QStringLiteral("PDV: venda %1 aberta").arg(id), 0);
  if (bSolicitaCliente) acAbreBuscaClienteExecute();
  return true;
}

void TfrmPDV::AtualizaTotalVenda() {
  if (!cabecalho.aberta) return;
  cabecalho.GravarComTotais();
  AtualizarRotulos();
}

void TfrmPDV::CancelarVenda() {
  b_flag_venda_cancelada = false;
  if (!VerificaPermissao(QStringLiteral("b_cancelamento_pdv"))) {
    ui::Aviso(QStringLiteral("Sem permissão para Cancelar!"));
    return;
  }
  const int usuario = Projeto.iUsuarioRetornado > 0 ? Projeto.iUsuarioRetornado : Projeto.iUsuario;
  if (!cabecalho.aberta) return;
  const int id = cabecalho.ven_001;
  int itens = 0;
  BuscarInteiro(itens, QStringLiteral("select count(*) from vendaitem where ven_001 = :VDA and emp_001 = :EMP"),
                ArrayDeVariant(id, Projeto.iEmp));
  if (itens > 0) {
    b_flag_venda_cancelada =
        ::CancelarVenda(id, usuario, QStringLiteral("CANCELAMENTO PDV"), true, true, true, false, 0);
    if (b_flag_venda_cancelada) FecharVenda();
  } else {
    // Only a sale that never had an item row goes; one that got an item meanwhile stays.
    ExecutarSQLParametros(QStringLiteral("delete from venda v where v.ven_001 = :VDA and v.emp_001 = :EMP and not exists"
                                         " (select 1 from vendaitem vi where vi.ven_001 = v.ven_001)"),
                          ArrayDeVariant(id, Projeto.iEmp));
    ui::Informacao(QStringLiteral("Venda cancelada com sucesso!"));
    FecharVenda();
    b_flag_venda_cancelada = true;
  }
  AtualizarStatusIntegracaoVenda(id, true);
}

bool TfrmPDV::ConfirmaCancelaVenda() {
  if (!cabecalho.aberta) return true;
  const int id = cabecalho.ven_001;
  int itens = 0;
  BuscarInteiro(itens, QStringLiteral("select count(*) from vendaitem where ven_001 = :VDA and emp_001 = :EMP"),
                ArrayDeVariant(id, Projeto.iEmp));
  if (itens == 0) {
    ExecutarSQLParametros(QStringLiteral("delete from venda v where v.ven_001 = :VDA and v.emp_001 = :EMP and not exists"
                                         " (select 1 from vendaitem vi where vi.ven_001 = v.ven_001)"),
                          ArrayDeVariant(id, Projeto.iEmp));
    FecharVenda();
    return true;
  }
  if (!Pergunta(QStringLiteral("A venda atual está em aberto, gostaria de cancelar?"))) return false;
  CancelarVenda();
  if (b_flag_venda_cancelada) return true;
  if (!cabecalho.aberta) AbrirVenda(id);
  return false;
}

void TfrmPDV::done(int r) {
  if (!ConfirmaCancelaVenda()) return;
  TfrmModelo::done(r);
}

// ================================================================== item entry

std::unique_ptr<QDialog> TfrmPDV::Vizinho(const QString& classe, const QVariantList& args, const QString& funcao) {
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(funcao + QStringLiteral(" ainda não está disponível neste sistema."));
    return nullptr;
  }
  return CriarFormulario(classe, this, args);
}

std::optional<ProdutoPDV> TfrmPDV::BuscarProdutoCodigo(const QString& codigo) {
  auto q = AbrirConsulta(
      sqlProduto(kPrecoPadrao, QStringLiteral("m.mat_004 = :COD and m.sit_001 in (3, 4)"
                                              " order by m.sit_001 desc, m.mat_001 limit 1")),
      ArrayDeVariant(cabecalho.ven_001, Projeto.iEmp, codigo));
  if (q->IsEmpty()) return std::nullopt;
  return lerProduto(*q);
}

std::optional<ProdutoPDV> TfrmPDV::BuscarProdutoGrade(int idProduto) {
  auto q = AbrirConsulta(sqlProduto(kPrecoTamanho, QStringLiteral("m.mat_001 = :ID and m.sit_001 = 4"
                                                                  " and coalesce(m.fracionado, false) = false")),
                         ArrayDeVariant(cabecalho.ven_001, Projeto.iEmp, idProduto));
  if (q->IsEmpty()) return std::nullopt;
  return lerProduto(*q);
}

void TfrmPDV::VUVeBAL1LePeso(double Peso, const QByteArray&) {
  if (!produto) return;
  if (Peso > 0) {
    produto->quantidade = PesoDescontandoTara(Peso, produto->tara_balanca);
    return;
  }
  produto->quantidade = 0;
  ui::Mensagem(QStringLiteral("Não foi possível obter o peso da balança. Detalhes:\n") +
                   TextoLeituraBalanca(balanca_ ? balanca_->UltimoPesoLido() : 0),
               QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
}

bool TfrmPDV::LerPesoBalanca() {
  QString erro;
  if (!LerBalancaUmaVez(*balanca_, iTimeOutBalanca, erro)) {
    ui::Erro(erro + QStringLiteral("\nBalancaErro"));
    produto->quantidade = 0;
  }
  return produto->quantidade > 0;
}

bool TfrmPDV::VerificarProduto(ProdutoPDV& p, bool inserir_diretamente) {
  edtValorUnitario->setEnabled(bAlteraValorUnitarioItem && bAlteraValorUnitarioItemUsuario);
  if (p.id_situacao == 3) {
    ui::Aviso(QStringLiteral("Não foi possível fazer a venda desse produto, pois se encontra inativo!"));
    edtCodigo->clear();
    edtCodigo->setFocus();
    return false;
  }
  if (!edtValorUnitario->isEnabled() && p.b_exige_alterar_preco_venda) edtValorUnitario->setEnabled(true);
  edtQuantidade->setEnabled(bAlteraQuantidade);
  if (bUilizaPrecoPrazo && p.valor_unit_prazo > 0 && p.valor_unit_prazo != p.valor_unit) {
    auto f = Vizinho(QStringLiteral("TfrmVendaSelecaoPreco"), {p.id_material}, QStringLiteral("A escolha do preço"));
    if (f) {
      ExibirModal(*f);
      if (f->property("Tag").toInt() == 1) p.valor_unit = f->property("valor").toDouble();
    }
  }
  if (p.b_peso_balanca && bUtilizaBalanca && balanca_) {
    edtQuantidade->setEnabled(bPermiteAlterarQuantidadeBalanca);
    if (!inserir_diretamente) {
      if (!LerPesoBalanca()) {
        edtCodigo->clear();
        edtCodigo->setFocus();
        return false;
      }
    }
  }
  return true;
}

bool TfrmPDV::ValidaInsercaoProduto(const QString& texto, double& quantidade, QString& pQtdeStr,
                                    bool& inserir_diretamente) {
  inserir_diretamente = false;
  codigoBalanca_ = false;
  QString codigo = texto.trimmed();
  quantidade = 1;
  if (codigo.isEmpty()) return false;
  const LayoutCodigoBalanca layout{largura_cod_barras, largura_cod_barras_produto, cod_barras_digito_1};
  std::optional<ProdutoPDV> achado;
  if (codigo.contains(QLatin1Char('*'))) {
    const PrefixoQuantidadePDV pq = SepararPrefixoQuantidade(codigo);
    inserir_diretamente = true;
    if (!pq.valido) {
      quantidade = 0;
      ui::Aviso(QStringLiteral("Informações inválidas!"));
      return false;
    }
    quantidade = pq.quantidade;
    codigo = pq.codigo;
  } else if (EhCodigoBalanca(codigo, layout)) {
    const CodigoBalancaPDV cb = LerCodigoBalanca(codigo, layout);
    inserir_diretamente = true;
    codigoBalanca_ = true;
    if (!cb.produtoValido || !cb.valorValido) {
      quantidade = 0;
      ui::Aviso(QStringLiteral("Informações inválidas!"));
      return false;
    }
    // Read the way every code is: the session company, active or inactive.
    codigo = cb.codigoProduto;
    achado = BuscarProdutoCodigo(codigo);
    if (achado) {
      quantidade = QuantidadeCodigoBalanca(cb.valorCentavos, achado->valor_unit);
      if (!(quantidade > 0) && achado->id_situacao != 3) {
        quantidade = 0;
        ui::Aviso(QStringLiteral("Informações inválidas!"));
        return false;
      }
      pQtdeStr = tresCasas(quantidade);
    }
  } else {
    quantidade = bAlteraQuantidade ? 1 : edtQuantidade->Value();
    if (!(quantidade > 0)) quantidade = 1;
  }
  if (!achado) achado = BuscarProdutoCodigo(codigo);
  if (!achado) {
    ui::Aviso(QStringLiteral("Produto não encontrado!"));
    return false;
  }
  produto = achado;
  produto->quantidade = quantidade;
  lblDescricaoProduto->setText(produto->descricao);
  if (!VerificarProduto(*produto, inserir_diretamente)) {
    produto.reset();
    return false;
  }
  if (produto->b_peso_balanca && bUtilizaBalanca && balanca_ && !inserir_diretamente) quantidade = produto->quantidade;
  if (codigoBalanca_) quantidade = QuantidadeFinalCodigoBalanca(quantidade, produto->unidade);
  return true;
}

void TfrmPDV::edtCodigoKeyPress(int& Key) {
  if (edtCodigo->text() == kCaixaLivre) edtCodigo->clear();
  if (Key != '*') return;
  const QString antes = edtCodigo->text().trimmed();
  if (antes.isEmpty()) {
    Key = 0;
    return;
  }
  edtQuantidade->setValue(QuantidadeAntesDoAsterisco(antes));
  edtCodigo->clear();
  Key = 0;
}

void TfrmPDV::edtCodigoChange() {
  const QString t = edtCodigo->text();
  if (t.isEmpty() || t == kCaixaLivre) return;
  if (t.contains(QLatin1Char('*')) || t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('.'))) return;
  if (TextoSoDigitos(t.trimmed())) return;
  PesquisarProduto(t);
}

void TfrmPDV::PesquisarProduto(const QString& texto) {
  TfrmBuscaRegistro f(
      this,
      QStringLiteral("select mat.mat_004, mat.mat_003, mat.discriminacao, cat.cat_002, mat.mat_008,"
                     " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = mat.mat_001"
                     "   and s.id_setor = mat.id_setor limit 1), 0.0) as estoque, fn_situacoes(mat.sit_001) as situacao"
                     " from materiais mat left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"),
      {0, 1, 2, 3, 4, 5, 6},
      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Discriminação"), QStringLiteral("Categoria"),
       QStringLiteral("Preço"), QStringLiteral("Estoque"), QStringLiteral("Situação")},
      0, 0, QStringLiteral(" mat.emp_001 = %1 and mat.sit_001=4").arg(Projeto.iEmp), 800, 500, false,
      QStringLiteral("mat.MAT_003"));
  if (!texto.isEmpty()) {
    f.cbCampoFiltro->setCurrentIndex(1);
    f.edBusca->setText(texto);
    f.Pesquisar();
  }
  ExibirModal(f);
  if (f.Tag != 1) {
    lblDescricaoProduto->clear();
    edtCodigo->clear();
    return;
  }
  edtCodigo->setText(f.valor_retorno.toString());
  edtCodigoEnter();
}

void TfrmPDV::edtCodigoEnter() {
  lblDescricaoProduto->clear();
  QString qtdeTexto;
  QString codigo = edtCodigo->text().trimmed();
  if (codigo == kCaixaLivre) codigo.clear();
  codigoComPrefixo_ = codigo.contains(QLatin1Char('*'));
  if (codigoComPrefixo_) {
    qtdeTexto = codigo.left(codigo.indexOf(QLatin1Char('*'))).trimmed();
    edtQuantidade->setText(qtdeTexto);
  } else if (bAlteraQuantidade) {
    qtdeTexto = edtQuantidade->text();
  }
  if (codigo.isEmpty()) return;
  if (!cabecalho.aberta && !NovoRegistro(0, 0, 0)) return;
  double quantidade = 1;
  bool direto = false;
  const bool ok = ValidaInsercaoProduto(codigo, quantidade, qtdeTexto, direto);
  edtCodigo->clear();
  if (!ok) {
    b_flag_busca_valida = false;
    return;
  }
  b_flag_busca_valida = true;
  const double lida = NumeroDigitado(qtdeTexto, 0);
  if (lida > 0) quantidade = lida;
  produto->quantidade = quantidade;
  edtQuantidade->setValue(quantidade);
  edtValorUnitario->setValue(produto->valor_unit);
  const bool esperar = (edtQuantidade->isEnabled() || edtValorUnitario->isEnabled()) && !codigoBalanca_ && !direto;
  if (esperar && edtQuantidade->isEnabled()) {
    edtQuantidade->setFocus();
  } else if (esperar && edtValorUnitario->isEnabled()) {
    edtValorUnitario->setFocus();
  } else {
    InserirProdutoBuscado(quantidade);
  }
}

void TfrmPDV::InserirProdutoBuscado(double quantidade) {
  if (!produto) return;
  const ProdutoPDV p = *produto;
  // Wholesale: from qtdeatacado units on, the wholesale price wins over any other.
  const bool atacado = p.qtdeatacado > 0 && p.valor_atacado > 0 && quantidade >= p.qtdeatacado;
  const double preco = atacado ? p.valor_atacado : p.valor_unit;
  bool gravou = false;
  if (p.trabalha_grade && p.produto_grade_pk < 1) {
    auto f = Vizinho(QStringLiteral("TfrmGradeSelecao"), {}, QStringLiteral("A seleção da grade"));
    if (!f) return;
    f->setProperty("Produto", p.id_material);
    ExibirModal(*f);
    if (!f->property("Selecionou").toBool()) return;
    const std::optional<ProdutoPDV> v = BuscarProdutoGrade(f->property("ItemSelecionado").toInt());
    if (!v) {
      ui::Aviso(QStringLiteral("Produto não encontrado!"));
      return;
    }
    gravou = InsereVendaItem(v->id_material, p.ultimo_item + 1, quantidade, v->valor_unit,
                             txt::ArredondarMoeda(v->valor_unit * quantidade), QString(), false, v->id_categoria, 0,
                             &*v);
  } else if (p.trabalha_grade) {
    gravou = InsereVendaItem(p.id_material, p.ultimo_item + 1, quantidade, p.valor_unit,
                             txt::ArredondarMoeda(p.valor_unit * quantidade), QString(), false, p.id_categoria, 0, &p);
  } else {
    const double total = atacado ? txt::ArredondarMoeda(preco * quantidade) : p.valor_unit * quantidade;
    gravou = InsereVendaItem(p.id_material, p.ultimo_item + 1, quantidade, preco, total, p.tamanho_padrao,
                             p.b_venda_tamanho, p.id_categoria, 0, &p);
  }
  if (!gravou) return;
  AbrirItensVenda();
  AtualizaTotalVenda();
  edtCodigo->setFocus();
}

void TfrmPDV::edtQuantidadeEnter() {
  if (!b_flag_busca_valida || !produto || !cabecalho.aberta) return;
  const double quantidade = edtQuantidade->ValorConfirmado();
  if (std::isnan(quantidade)) return;  // not a quantity: the box said so
  produto->quantidade = quantidade;
  if (bAlteraValorUnitarioItem && edtValorUnitario->isEnabled()) {
    edtValorUnitario->setFocus();
    return;
  }
  InserirProdutoBuscado(produto->quantidade);
}

void TfrmPDV::edtValorUnitarioEnter() {
  if (!b_flag_busca_valida || !produto) return;
  const double quantidade = edtQuantidade->ValorConfirmado();
  const double preco = std::isnan(quantidade) ? quantidade : edtValorUnitario->ValorConfirmado();
  if (std::isnan(preco)) return;  // not an amount: the box said so
  produto->quantidade = quantidade;
  produto->valor_unit = preco;
  InserirProdutoBuscado(produto->quantidade);
  edtCodigo->setFocus();
}

bool TfrmPDV::InsereVendaItem(int id_material, int nro_item, double qtde, double valor_unit, double valor_total,
                              const QString& tamanho, bool venda_por_tamanho, int id_categoria, double valor_desconto,
                              const ProdutoPDV* lido) {
  auto focar = [](QLineEdit* campo, QLineEdit* outro) {
    if (campo->isEnabled()) campo->setFocus();
    else outro->setFocus();
  };
  if (!(qtde >= 0.001 && qtde <= 999999)) {
    ui::Aviso(QStringLiteral("Quantidade inválida!"));
    focar(edtQuantidade, edtCodigo);
    return false;
  }
  if (!(valor_unit >= 0 && valor_unit <= 99999999)) {
    ui::Aviso(QStringLiteral("Valor unitário inválido!"));
    focar(edtValorUnitario, edtCodigo);
    return false;
  }
  const bool bloqueia = lido ? lido->bloqueia_estoque_negativo : EmpresaVendeEstoqueNegativo(nullptr, Projeto.iEmp);
  if (bloqueia && (lido ? lido->estoque_setor : EstoqueSetorMaterial(nullptr, id_material)) - qtde < 0) {
    ui::Aviso(QStringLiteral("Produto com estoque negativo, verifique..."));
    return false;
  }
  double percentual = 0;
  const bool promocao = lido ? lido->desconto_promocao.has_value()
                             : DescontoPromocaoCategoria(QStringLiteral("P"), id_categoria, percentual);
  if (lido && promocao) percentual = *lido->desconto_promocao;
  if (promocao && percentual > 0)
    CalcularDescontoPercentualItem(valor_desconto, valor_total, percentual, qtde, valor_unit, 0);
  const int idVenda = cabecalho.ven_001;
  const int setor = lido ? lido->id_setor : BuscarSetorProduto(id_material);
  db::Connection& c = frmmenu().Conexao();
  int item = nro_item;
  {
    // The item (numbered after the sale's highest, marked with this
    // terminal), its history line, then its stock exit go together.
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("vendaitem"), idVenda);
    auto q = NovaQuery(c);
    DefinirSQL(*q, QStringLiteral("with historico as (%1)"
                                  " insert into vendaitem (emp_001, ven_001, mat_001, ite_002, ite_003, ite_005, ite_001,"
                                  " ite_012, sit_001, ite_011, ite_008, tamanho, b_venda_tamanho, desconto,"
                                  " data_hora_lancamento, nome_terminal, ite_006)"
                                  " values (:EMP, :VDA, :MAT, :QTD, :UNIT, :TOTAL,"
                                  " (select coalesce(max(ite_001), 0) + 1 from vendaitem where ven_001 = :VDA),"
                                  " 'N', 4, 'N', 'N', :TAM, :PORTAM, :DESC, :AGORA, :TERMINAL, '')"
                                  " returning ite_001")
                       .arg(SqlHistoricoEstoque(1)));
    ValoresHistoricoEstoque(*q, 0,
                            {.sTipo = QStringLiteral("SAIDA"), .sModulo = QStringLiteral("DELIVERY"),
                             .idProduto = id_material, .dQuantidade = qtde, .dTotal = valor_total, .dCusto = 0,
                             .idFornecedor = -1, .idVenda = idVenda, .idVendaItem = 0});
    const std::pair<const char*, QVariant> valores[] = {
        {"EMP", Projeto.iEmp}, {"VDA", idVenda}, {"MAT", id_material}, {"QTD", qtde}, {"UNIT", valor_unit},
        {"TOTAL", valor_total}, {"TAM", tamanho.isEmpty() ? QVariant() : QVariant(tamanho)},
        {"PORTAM", venda_por_tamanho}, {"DESC", valor_desconto}, {"AGORA", app::agora()},
        {"TERMINAL", NomeTerminal()}};
    for (const auto& [nome, valor] : valores) q->ParamByName(QLatin1String(nome)).setValue(valor);
    q->Open();
    item = q->Fields(0).AsInteger();
    LancarMovimentoEstoque(c, {.idMaterial = id_material,
                               .sTipoMovimento = QStringLiteral("S"),
                               .dQuantidade = qtde,
                               .idVenda = idVenda,
                               .idVendaItem = item,
                               .idSetor = setor});
    tx.commit();
  }
  AvisaEsoqueMinimo(id_material, QStringLiteral("P"), qtde);
  b_flag_busca_valida = false;
  produto.reset();
  edtQuantidade->setValue(1);
  return true;
}

// ================================================================== keys and actions

void TfrmPDV::Executar(QAction* acao) {
  if (acao->isEnabled()) acao->trigger();
}

void TfrmPDV::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  const bool ctrl = Shift & Qt::ControlModifier;
  QAction* acao = nullptr;
  if (!ctrl) {
    switch (Key) {
      case Qt::Key_F1: acao = acAberturaVenda; break;
      case Qt::Key_F2: acao = acPesquisarItem; break;
      case Qt::Key_F3: acao = acCancelaItem; break;
      case Qt::Key_F4: acao = acAbreBuscaCliente; break;
      case Qt::Key_F5: acao = acImportarOrcamento; break;
      case Qt::Key_F6: acao = acFecharVenda; break;
      case Qt::Key_F7: acao = acConsultarProduto; break;
      case Qt::Key_F8: acao = acCancelarVenda; break;
      case Qt::Key_F9: acao = acAbreDevolucao; break;
      case Qt::Key_F10: acao = acDescontoItem; break;
      case Qt::Key_F11: acao = acRecebimentoCliente; break;
      case Qt::Key_Escape:
        Key = 0;
        Close();
        return;
      default: break;
    }
  } else {
    switch (Key) {
      case Qt::Key_G: acao = acAbreGaveta; break;
      case Qt::Key_Q: acao = acAbreCancelamentoCupom; break;
      case Qt::Key_W: acao = acAbreCancelamentoSAT; break;
      case Qt::Key_F: acao = acAbreMenuFiscalECF; break;
      case Qt::Key_C: acao = Unircomanda; break;
      default: break;
    }
  }
  if (acao) {
    Key = 0;
    Executar(acao);
    return;
  }
  TfrmModelo::FormKeyDown(Key, Shift);
}

void TfrmPDV::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  if (enter && control == edtCodigo) {
    Key = 0;
    executar([this] { edtCodigoEnter(); });
  } else if (enter && control == edtQuantidade) {
    Key = 0;
    executar([this] { edtQuantidadeEnter(); });
  } else if (enter && control == edtValorUnitario) {
    Key = 0;
    executar([this] { edtValorUnitarioEnter(); });
  } else if (control == edtCodigo && Key == '*') {
    executar([this, &Key] { edtCodigoKeyPress(Key); });
  } else if (control == edtCodigo && edtCodigo->text() == kCaixaLivre && Key >= 0x20 && Key < 0x1000000) {
    edtCodigo->clear();
  } else {
    TfrmModelo::ControlKeyDown(control, Key, Shift);
  }
}

void TfrmPDV::acAberturaVendaExecute() {
  if (cabecalho.aberta) {
    ui::Aviso(QStringLiteral("Venda já encontra-se aberta!"));
    return;
  }
  NovoRegistro(0, 0, 0);
}

void TfrmPDV::acPesquisarItemExecute() { PesquisarProduto(QString()); }

void TfrmPDV::acCancelaItemExecute() {
  if (!cabecalho.aberta || !qrItens->Active()) return;
  if (qrItens->IsEmpty()) {
    ui::Aviso(QStringLiteral("Esta venda não possui itens!"));
    return;
  }
  if (!VerificaPermissao(QStringLiteral("b_cancel_item_pdv"))) {
    ui::Aviso(QStringLiteral("Sem permissão para cancelar item!"));
    return;
  }
  AbrirAcoesItens(Projeto.iUsuarioRetornado, 3, QStringLiteral("O cancelamento de itens"));
}

void TfrmPDV::acAbreBuscaClienteExecute() {
  if (!cabecalho.aberta) return;
  if (!promptCpf()) {
    ui::Aviso(QStringLiteral("O informe do CPF ainda não está disponível neste sistema."));
    return;
  }
  QString cpf;
  BuscarCpfClienteVenda(cabecalho.ven_001, cpf);
  QString nome = BuscarNomeClienteVenda(cabecalho.ven_001);
  promptCpf()(this, cpf, nome);
  ExecutarSQLParametros(QStringLiteral("update venda set cpf_cliente = :CPF, nome_cliente = :NOM where ven_001 = :VDA"
                                       " and emp_001 = :EMP"),
                        ArrayDeVariant(cpf, nome, cabecalho.ven_001, Projeto.iEmp));
  // The header in memory takes them too, so the next save keeps them.
  cabecalho.cpf_cliente = cpf;
  cabecalho.nome_cliente = nome.left(90);
}

void TfrmPDV::acImportarOrcamentoExecute() {
  if (!VerificaPermissao(QStringLiteral("b_import_orca_pdv"))) {
    ui::Aviso(QStringLiteral("Sem permissão para importar!"));
    return;
  }
  if (!ConfirmaCancelaVenda()) return;
  auto f = Vizinho(QStringLiteral("TfrmConsultaorcamento"), {99, QStringLiteral("P")},
                   QStringLiteral("A consulta de orçamentos"));
  if (!f) return;
  ExibirModal(*f);
  if (f->property("Tag").toInt() != 1) return;
  const int idOrcamento = f->property("id_orcamentoretorno").toInt();
  f.reset();
  auto q = AbrirConsulta(
      QStringLiteral("select oi.id_material, oi.quantidade, oi.valor_unitario, coalesce(oi.valor_desconto, 0) as"
                     " valor_desconto, oi.valor_acrescimo, oi.valor_total, oi.item, coalesce(m.cat_001, 0) as"
                     " id_categoria, coalesce(o.valor_desconto, 0) as desconto_orcamento,"
                     " coalesce(o.valor_acrescimo, 0) as acrescimo_orcamento, coalesce(o.id_cliente, 0) as id_cliente,"
                     " coalesce(o.id_usuario, 0) as id_usuario"
                     " from orcamento_item oi"
                     " join orcamento o on o.id_orcamento = oi.id_orcamento and o.id_empresa = oi.id_empresa"
                     " join materiais m on m.mat_001 = oi.id_material and m.emp_001 = oi.id_empresa"
                     " where oi.id_orcamento = :ORC and oi.id_empresa = :EMP order by oi.item"),
      ArrayDeVariant(idOrcamento, Projeto.iEmp));
  if (q->IsEmpty()) return;
  if (!NovoRegistro(q->FieldByName(QStringLiteral("id_cliente")).AsInteger(), idOrcamento,
                    q->FieldByName(QStringLiteral("id_usuario")).AsInteger()))
    return;
  cabecalho.desconto = q->FieldByName(QStringLiteral("desconto_orcamento")).AsFloat();
  cabecalho.acrescimo = q->FieldByName(QStringLiteral("acrescimo_orcamento")).AsFloat();
  for (q->First(); !q->Eof(); q->Next())
    InsereVendaItem(q->FieldByName(QStringLiteral("id_material")).AsInteger(),
                    q->FieldByName(QStringLiteral("item")).AsInteger(),
                    q->FieldByName(QStringLiteral("quantidade")).AsFloat(),
                    q->FieldByName(QStringLiteral("valor_unitario")).AsFloat(),
                    q->FieldByName(QStringLiteral("valor_total")).AsFloat(), QString(), false,
                    q->FieldByName(QStringLiteral("id_categoria")).AsInteger(),
                    q->FieldByName(QStringLiteral("valor_desconto")).AsFloat());
  AbrirItensVenda();
  AtualizaTotalVenda();
  const int id = cabecalho.ven_001;
  cabecalho.Abrir(id);
  AtualizarRotulos();
}

void TfrmPDV::acFecharVendaExecute() {
  if (!cabecalho.aberta) return;
  possui_devolucao_pdv = true;
  cabecalho.Gravar();
  const int id = cabecalho.ven_001;
  auto f = Vizinho(QStringLiteral("TfrmPDVFechamento"), {id, possui_devolucao_pdv, valor_ultima_devolucao},
                   QStringLiteral("O fechamento da venda"));
  if (!f) return;
  ExibirModal(*f);
  const bool fechou = f->property("Tag").toInt() == 1;
  f.reset();
  if (!fechou) {
    cabecalho.Abrir(id);
    AtualizarRotulos();
    return;
  }
  AtualizarStatusIntegracaoVenda(id, false);
  FecharVenda();
  MostrarCaixaLivre();
}

void TfrmPDV::acConsultarProdutoExecute() {
  TfrmBuscaRegistro f(
      this,
      QStringLiteral("select mat.mat_004, mat.mat_003, cat.cat_002, mat.mat_008,"
                     " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = mat.mat_001"
                     "   and s.id_setor = mat.id_setor limit 1), 0.0) as estoque"
                     " from materiais mat left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"),
      {0, 1, 2, 3, 4},
      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Preço"),
       QStringLiteral("Estoque atual")},
      0, 1, QStringLiteral(" mat.emp_001 = %1 and mat.sit_001=4").arg(Projeto.iEmp), 800, 500);
  ExibirModal(f);
}

void TfrmPDV::acCancelarVendaExecute() {
  if (!Pergunta(QStringLiteral("Confirma o cancelamento da venda atual?"))) return;
  const int id = cabecalho.ven_001;
  CancelarVenda();
  if (!b_flag_venda_cancelada && !cabecalho.aberta && id > 0) AbrirVenda(id);
  if (b_flag_venda_cancelada) MostrarCaixaLivre();
}

void TfrmPDV::acAbreDevolucaoExecute() {
  if (!VerificaPermissao(QStringLiteral("b_devolucao_pdv"))) {
    ui::Aviso(QStringLiteral("Sem permissão para devolução!"));
    return;
  }
  auto f = Vizinho(QStringLiteral("TfrmControleDevolucaoConsultaVenda"), {true},
                   QStringLiteral("A devolução de venda"));
  if (!f) return;
  ExibirModal(*f);
  if (f->property("Tag").toInt() != 1) return;
  valor_ultima_devolucao += f->property("valor_devolucao_cliente").toDouble();
  id_cliente_devolucao = f->property("id_cliente_devolucao").toInt();
  if (valor_ultima_devolucao > 0) possui_devolucao_pdv = true;
  if (cabecalho.aberta && cabecalho.id_cliente <= 0 && id_cliente_devolucao > 0) {
    cabecalho.id_cliente = id_cliente_devolucao;
    cabecalho.Gravar();
  }
}

void TfrmPDV::acDescontoItemExecute() {
  int tipo = tdItem;
  if (auto f = Vizinho(QStringLiteral("TfrmSelecionaDesconto"), {}, QStringLiteral("A escolha do desconto"))) {
    ExibirModal(*f);
    tipo = f->property("FTipoDescontoSelecionado").toInt();
  } else {
    return;
  }
  if (tipo == tdTotal) LancarDescontoTotal();
  else LancarDescontoItem();
}

void TfrmPDV::LancarDescontoItem() {
  if (!cabecalho.aberta || !qrItens->Active()) return;
  if (qrItens->IsEmpty()) {
    ui::Aviso(QStringLiteral("Esta venda não possui itens!"));
    return;
  }
  if (!VerificaPermissao(QStringLiteral("b_desc_item_pdv"))) {
    ui::Aviso(QStringLiteral("Sem permissão para desconto no item!"));
    return;
  }
  AbrirAcoesItens(Projeto.iUsuario, 2, QStringLiteral("O desconto no item"));
}

void TfrmPDV::AbrirAcoesItens(int usuario, int modo, const QString& funcao) {
  auto f = Vizinho(QStringLiteral("TfrmControleMesaItensAcoes"), {cabecalho.ven_001, usuario, modo, false, false}, funcao);
  if (!f) return;
  ExibirModal(*f);
  f.reset();
  // The dialog wrote the sale's discount columns itself; the header takes them before it saves.
  double desconto = 0;
  BuscarDecimal(desconto, QStringLiteral("select coalesce(ven_007, 0) from venda where ven_001 = :VDA and emp_001 = :EMP"),
                ArrayDeVariant(cabecalho.ven_001, Projeto.iEmp));
  cabecalho.desconto = desconto;
  AtualizaTotalVenda();
  AbrirItensVenda();
}

void TfrmPDV::LancarDescontoTotal() {
  if (!cabecalho.aberta) return;
  if (!VerificaPermissao(QStringLiteral("b_desconto_pdv"))) {
    ui::Aviso(QStringLiteral("Sem permissão para desconto total!"));
    return;
  }
  auto f = Vizinho(QStringLiteral("TfrmDescontoTotalPdv"), {}, QStringLiteral("O desconto no total"));
  if (!f) return;
  f->setProperty("FIdVenda", cabecalho.ven_001);
  ExibirModal(*f);
  if (f->property("FLancouDesconto").toBool()) {
    const double d = f->property("DescontoLancado").toDouble();
    ExecutarSQLParametros(QStringLiteral("update venda set ven_009 = ven_009 - :DESC, ven_007 = :DESC,"
                                         " desconto_total = :DESC where ven_001 = :VDA and emp_001 = :EMP"),
                          ArrayDeVariant(d, cabecalho.ven_001, Projeto.iEmp));
    cabecalho.desconto = d;
    qrItens->First();
  }
  AtualizaTotalVenda();
}

void TfrmPDV::acRecebimentoClienteExecute() {
  if (!VerificaPermissao(QStringLiteral("b_recebimento_pdv"))) {
    ui::Aviso(QStringLiteral("Sem permissão para recebimento!"));
    return;
  }
  if (auto f = Vizinho(QStringLiteral("TfrmControleContasReceberFiado"), {},
                       QStringLiteral("O recebimento de clientes")))
    ExibirModal(*f);
}

void TfrmPDV::acAbreGavetaExecute() { AbrirGaveta(false); }

void TfrmPDV::acAbreCancelamentoCupomExecute() {
  if (auto f = Vizinho(QStringLiteral("TfrmReimpressaoCupom"), {QStringLiteral("C")},
                       QStringLiteral("A reimpressão de cupons")))
    ExibirModal(*f);
}

void TfrmPDV::acAbreCancelamentoSATExecute() {
  if (auto f = Vizinho(QStringLiteral("TfrmConsVendaSAT"), {}, QStringLiteral("A consulta de vendas SAT")))
    ExibirModal(*f);
}

void TfrmPDV::acAbreMenuFiscalECFExecute() {
  if (auto f = Vizinho(QStringLiteral("TfrmPDVMenuFiscalECF"), {}, QStringLiteral("O menu fiscal")))
    ExibirModal(*f);
}

void TfrmPDV::UnircomandaExecute() {
  if (auto f = Vizinho(QStringLiteral("TfrmJuncaoefechamentocomanda"), {}, QStringLiteral("A junção de comandas")))
    ExibirModal(*f);
}
