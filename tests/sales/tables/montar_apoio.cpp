#include "montar_apoio.h"

#include "platform/app/Timers.h"
#include "platform/devices/Balanca.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/RegistroFormularios.h"
#include "shell/Estoque.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {

const QStringList MontarItensFixture::kComposicoes = {QStringLiteral("TfrmPacoteNovo"),
                                                       QStringLiteral("TfrmFracionadoTouch"),
                                                       QStringLiteral("TfrmMontaKIT"),
                                                       QStringLiteral("TfrmListaOpcionais")};

// One class serves all the dialogs: packages and kits answer in cdsItens, add-ons in CdsDados. The
// fields must be declared before CreateDataSet. The result properties start as if the user had
// given up, so nothing counts as chosen until an action says so. The tables are published by
// address and live no longer than the dialog.
ComposicaoTeste::ComposicaoTeste(const QString& c, QWidget* owner) : QDialog(owner), classe(c) {
  using db::FieldType;
  cdsItens.addField(QStringLiteral("id_material"), FieldType::Integer);
  cdsItens.addField(QStringLiteral("quantidade"), FieldType::Float);
  cdsItens.addField(QStringLiteral("valor_unit"), FieldType::Float);
  cdsItens.addField(QStringLiteral("descricao"), FieldType::String, 100);
  cdsItens.addField(QStringLiteral("observacao"), FieldType::String, 500);
  cdsItens.addField(QStringLiteral("calcula_comissao"), FieldType::Boolean);
  cdsItens.addField(QStringLiteral("id_setor"), FieldType::Integer);
  cdsItens.CreateDataSet();
  CdsDados.addField(QStringLiteral("mat_001"), FieldType::Integer);
  CdsDados.addField(QStringLiteral("mat_003"), FieldType::String, 100);
  CdsDados.addField(QStringLiteral("mat_008"), FieldType::Float);
  CdsDados.addField(QStringLiteral("qtde"), FieldType::Integer);
  CdsDados.CreateDataSet();
  setProperty("cdsItens", ArgumentoConjunto(&cdsItens));
  setProperty("CdsDados", ArgumentoConjunto(&CdsDados));
  setProperty("SelecionouFracionados", false);
  setProperty("DeuEsc", true);
}

// The previous service is kept and put back by the destructor, so instances must end in the
// reverse order of their creation, as local variables do.
DialogosSim::DialogosSim() : anterior_(ui::setDialogs(this)) {}
DialogosSim::~DialogosSim() { ui::setDialogs(anterior_); }

// Yes wins over Ok when both are offered, and the request's default button is used when neither
// is.
int DialogosSim::message(const ui::MessageRequest& request) {
  textos << request.text;
  if (request.buttons & ui::Yes) return ui::Yes;
  return request.buttons & ui::Ok ? ui::Ok : request.defaultButton;
}

bool DialogosSim::input(const ui::InputRequest& request, QString& value) {
  textos << request.prompt;
  value = request.value;
  return true;
}

// The old script goes first, so none is active while the base is set up again. The application
// must exist before any form is created, and manual timers keep timed work from running in the
// middle of a check.
void MontarItensFixture::SetUp() {
  modal_.reset();
  VendaMesaFixture::SetUp();
  ensureQApplication();
  app::setTimersManuais(true);
  for (const QString& c : kComposicoes) SubstituirFormulario(c, {});  // no stand-in left from a case before
  RegistrarFormulariosMesas();
  RegistrarFormulariosLancamentoVenda();
  aoExibir.clear();
  abertos.clear();
  impressoes.clear();
  ciclos = 0;
  modal_ = std::make_unique<ModalScript>([this](QDialog& d) -> int {
    auto* substituto = dynamic_cast<ComposicaoTeste*>(&d);
    const QString classe = substituto ? substituto->classe : QString::fromLatin1(d.metaObject()->className());
    abertos << classe;
    const auto acao = aoExibir.find(classe);
    if (acao != aoExibir.end()) return acao->second(d);
    // A dialog nobody prepared fails the test but is still closed with 0, the rejected result, so
    // the run goes on instead of waiting for a user.
    ADD_FAILURE() << "janela inesperada: " << classe.toStdString();
    return 0;
  });
  // A cancellation is confirmed for the full quantity with a fixed justification, and its prints
  // and notices do nothing. The services replaced are kept for TearDown.
  cancelamentoAnterior_ = DefinirServicosCancelamento({
      .LiberarMesa = [](int, int) {},
      .DialogoCancelarItem = [](double qtde, double& confirmada, QString& justificativa) {
        confirmada = qtde;
        justificativa = QStringLiteral("teste");
        return true;
      },
      .ImprimirTicketVenda = [](int, const QString&, const QString&, double) {},
      .ImprimirTicketItem = [](int, int, int, const QString&, const QString&, const QString&, double, double) {},
      .AvisarLojaCancelamento = [](int) {},
  });
  // These functions write into this fixture, so they must not outlive it; TearDown swaps them out.
  servicosAnteriores_ = DefinirServicosMapaMesas({
      .ImprimirProducao = [this](int venda, bool reimpressao) { impressoes.push_back({venda, reimpressao}); },
      .CicloImpressaoMobile = [this] { ++ciclos; },
      .RelatorioVendasGuia = {},
      .LogOff = [this] { ++logoffs; },
  });
  mesa({.id = 3});
  venda({.id = 700, .mesa = 3});
}

// The script goes first and the base last, the reverse of SetUp. The scale port factory is cleared
// as well, in case a test installed one.
void MontarItensFixture::TearDown() {
  modal_.reset();
  for (const QString& c : kComposicoes) SubstituirFormulario(c, {});
  DefinirServicosCancelamento(cancelamentoAnterior_);
  DefinirServicosMapaMesas(servicosAnteriores_);
  dev::DefinirFabricaPortaBalanca({});
  app::setTimersManuais(false);
  VendaMesaFixture::TearDown();
}

// Table 3 and sale 700 are the rows written at the end of SetUp, so the numbers must be changed in
// both places together.
std::unique_ptr<TfrmMontarItensMesa> MontarItensFixture::abrir(int status) {
  ArgumentosMontarItensMesa a;
  a.FMesaPK = 3;
  a.nroMesa = 3;
  a.FIdVenda = 700;
  a.FTipoTela = ttMesas;
  a.Status = status;
  auto f = std::make_unique<TfrmMontarItensMesa>(nullptr, a);
  f->FormShow();
  return f;
}

void MontarItensFixture::listar(TfrmMontarItensMesa& f, int idProduto) {
  QString nome;
  auto q = AbrirConsulta(QStringLiteral("select mat_003 from materiais where mat_001 = :ID and emp_001 = 1"),
                         ArrayDeVariant(idProduto));
  nome = q->Fields(0).AsString();
  f.ListarProdutosBusca(nome);
  ASSERT_TRUE(f.qrBuscaItem->Locate(QStringLiteral("id_material"), idProduto)) << idProduto;
}

void MontarItensFixture::clicar(TfrmMontarItensMesa& f, int idProduto) {
  listar(f, idProduto);
  f.grdProdutosClick();
}

// The box is told apart by its object name, and any box other than edValorUnitario is treated as
// the quantity. It must sit in a TfrmMontarItensMesa window, because the cast gives null for
// another form.
void MontarItensFixture::enter(QLineEdit* caixa) {
  int k = Qt::Key_Return;
  if (caixa->objectName() == QLatin1String("edValorUnitario")) {
    auto* f = qobject_cast<TfrmMontarItensMesa*>(caixa->window());
    f->edValorUnitarioKeyDown(k);
    return;
  }
  auto* f = qobject_cast<TfrmMontarItensMesa*>(caixa->window());
  f->edQuantidadeKeyDown(k);
}

void MontarItensFixture::adicionar(TfrmMontarItensMesa& f, int idProduto, const QString& quantidade) {
  clicar(f, idProduto);
  f.edQuantidade->setText(quantidade);
  enter(f.edQuantidade);
}

namespace {

// The class's stand-in in the form factory.
void substituir(const QString& classe) {
  // The class name is captured by value because the factory calls this later, when the form under
  // test asks for the dialog.
  SubstituirFormulario(classe, [classe](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<ComposicaoTeste>(classe, owner);
  });
}

}  // namespace

// Used for packages and kits alike; the difference is retira, which is false for the kit, so its
// parts are listed without touching the stock.
void MontarItensFixture::responderPacote(const QString& classe, const QVector<ParteTeste>& partes, double quantidade) {
  substituir(classe);
  const bool retira = classe != QLatin1String("TfrmMontaKIT");
  aoExibir[classe] = [partes, quantidade, retira](QDialog& d) {
    auto& c = static_cast<ComposicaoTeste&>(d);
    for (const ParteTeste& p : partes) {
      c.cdsItens.Append();
      c.cdsItens.FieldByName(QStringLiteral("id_material")).setAsInteger(p.produto);
      c.cdsItens.FieldByName(QStringLiteral("quantidade")).setAsFloat(p.quantidade);
      c.cdsItens.FieldByName(QStringLiteral("valor_unit")).setAsFloat(p.preco);
      c.cdsItens.FieldByName(QStringLiteral("descricao")).setAsString(p.nome);
      c.cdsItens.FieldByName(QStringLiteral("id_setor")).setAsInteger(p.setor);
      c.cdsItens.Post();
      // The package dialogs take each option's stock as it is picked.
      if (retira)
        LancarMovimentoEstoque(ConexaoPrincipal(), {.idMaterial = p.produto,
                                                    .sTipoMovimento = QStringLiteral("S"),
                                                    .dQuantidade = p.quantidade,
                                                    .bMovimentarComposicao = true,
                                                    .idSetor = p.setor});
    }
    c.setProperty("SelecionouFracionados", true);
    // The number of packages is only reported here. The loop above moved each part once, so with 2
    // packages and a part of 2 units it took 2, not 4.
    c.setProperty("Quantidade", quantidade);
    return 1;
  };
}

void MontarItensFixture::responderKit(const QVector<ParteTeste>& partes) {
  responderPacote(QStringLiteral("TfrmMontaKIT"), partes);
}

// Unlike the package answer, this one takes no stock; that is left to the form that receives the
// rows.
void MontarItensFixture::responderOpcionais(const QVector<OpcionalTeste>& opcionais, const QString& multiplicador) {
  const QString classe = QStringLiteral("TfrmListaOpcionais");
  substituir(classe);
  aoExibir[classe] = [opcionais, multiplicador](QDialog& d) {
    auto& c = static_cast<ComposicaoTeste&>(d);
    for (const OpcionalTeste& o : opcionais) {
      c.CdsDados.Append();
      c.CdsDados.FieldByName(QStringLiteral("mat_001")).setAsInteger(o.produto);
      c.CdsDados.FieldByName(QStringLiteral("mat_003")).setAsString(o.nome);
      c.CdsDados.FieldByName(QStringLiteral("mat_008")).setAsFloat(o.preco);
      c.CdsDados.FieldByName(QStringLiteral("qtde")).setAsInteger(o.qtde);
      c.CdsDados.Post();
    }
    c.setProperty("edtQtde", multiplicador);
    // Clears the given-up mark set by the constructor; without this the rows would be published
    // together with a sign that the user had left.
    c.setProperty("DeuEsc", false);
    return 1;
  };
}

}  // namespace kvtest
