#include "catalog/Promocoes.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>

#include "platform/ui/Dialogs.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

constexpr int kAtiva = 4;
constexpr int kInativa = 3;

}  // namespace

// ================================================================ TfrmConsPromocao

TfrmConsPromocao::TfrmConsPromocao(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral("select p.id_promocao, p.descricao, p.desconto, fn_situacoes(p.id_situacao) as desc_situacao,"
                         " c.cat_002 from promocao p"
                         " join categoria c on c.cat_001=p.id_categoria and c.emp_001=p.id_empresa"),
          {0, 1, 2, 3, 4}, {0, 1, 4},
          {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Desconto"), QStringLiteral("Status"),
           QStringLiteral("Categoria")},
          1, QStringLiteral(" id_empresa=%1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Promoções"));
}

void TfrmConsPromocao::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalhePromocao"), 0); }

void TfrmConsPromocao::btAbrirRegistroClick() {
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalhePromocao"), qrConsulta->FieldByName(QStringLiteral("id_promocao")).AsInteger());
}

// ================================================================ TfrmDetalhePromocao

TfrmDetalhePromocao::TfrmDetalhePromocao(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  // Who may change promotions: a supervisor with the right identifies first.
  int identificado = 0;
  if (!IdentificarUsuario(QStringLiteral("b_acesso_promocao"), identificado)) ui::Abort();

  setCaption(QStringLiteral("Ativar Promoção "));
  setTitulo(QStringLiteral("Cadastro de Promoção"));
  resize(640, 460);
  qrCadastro->SQL.setText(QStringLiteral(
      "select id_promocao, id_empresa, id_categoria, id_situacao, descricao, desconto,"
      " dia_seg, dia_ter, dia_qua, dia_qui, dia_sex, dia_sab, dia_dom,"
      " tipo_mesa, tipo_delivery, tipo_comanda, tipo_balcao, tipo_pdv, observacao,"
      " cast(fn_situacoes(id_situacao) as varchar(50)) as desc_situacao"
      " from promocao where id_promocao = :id_promocao and id_empresa = :id_empresa"));
  DefinirCampo(QStringLiteral("id_promocao"), QStringLiteral("Código"), false, QString(), true);
  DefinirCampo(QStringLiteral("desc_situacao"), QStringLiteral("Status"), false, QString(), true);
  DefinirCampo(QStringLiteral("descricao"), QStringLiteral("Descrição"), true);
  DefinirCampo(QStringLiteral("desconto"), QStringLiteral("Desconto"), true, QStringLiteral("##0.00 %"));
  DefinirCampo(QStringLiteral("id_categoria"), QStringLiteral("Categoria"), true);

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_promocao"), 0, 0);
  edStatus = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Status"), QStringLiteral("desc_situacao"), 0, 1);
  edDescricao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Descrição"), QStringLiteral("descricao"), 1, 0, 3);
  edDesconto = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Desconto"), QStringLiteral("desconto"), 2, 0);
  edDesconto->installEventFilter(this);

  auto* categoria = new QWidget(PnlDados);
  auto* hc = new QHBoxLayout(categoria);
  hc->setContentsMargins(0, 0, 0, 0);
  edCategoria = new dbui::DBEdit(dsCadastro, QStringLiteral("id_categoria"), categoria);
  edCategoria->setMaximumWidth(90);
  btBuscaCategoria = new QPushButton(QStringLiteral("..."), categoria);
  lbCategoria = new QLabel(categoria);
  hc->addWidget(edCategoria);
  hc->addWidget(btBuscaCategoria);
  hc->addWidget(lbCategoria, 1);
  colocarCampo(categoria, QStringLiteral("Categoria"), 2, 1, 2);

  // The two groups of switches: weekdays, then sale types, four to a row.
  struct Marca {
    dbui::DBCheckBox** caixa;
    const char* campo;
    QString texto;
  };
  auto grupo = [this](const QString& titulo, std::initializer_list<Marca> marcas, int linha) {
    auto* g = new QGroupBox(titulo, PnlDados);
    auto* grade = new QGridLayout(g);
    int i = 0;
    for (const Marca& m : marcas) {
      *m.caixa = new dbui::DBCheckBox(m.texto);
      (*m.caixa)->setDataSource(dsCadastro);
      (*m.caixa)->setDataField(QLatin1String(m.campo));
      grade->addWidget(*m.caixa, i / 4, i % 4);
      ++i;
    }
    gradeDados->addWidget(g, linha, 0, 1, 3);
  };
  grupo(QStringLiteral("Dias ativos"),
        {{&ckSegunda, "dia_seg", QStringLiteral("Segunda")}, {&ckTerca, "dia_ter", QStringLiteral("Terça")},
         {&ckQuarta, "dia_qua", QStringLiteral("Quarta")}, {&ckQuinta, "dia_qui", QStringLiteral("Quinta")},
         {&ckSexta, "dia_sex", QStringLiteral("Sexta")}, {&ckSabado, "dia_sab", QStringLiteral("Sábado")},
         {&ckDomingo, "dia_dom", QStringLiteral("Domingo")}},
        3);
  grupo(QStringLiteral("Tipo de venda"),
        {{&ckMesa, "tipo_mesa", QStringLiteral("Mesa")}, {&ckDelivery, "tipo_delivery", QStringLiteral("Delivery")},
         {&ckComanda, "tipo_comanda", QStringLiteral("Comanda")}, {&ckBalcao, "tipo_balcao", QStringLiteral("Balcão")},
         {&ckPDV, "tipo_pdv", QStringLiteral("PDV")}},
        4);
  mmObservacao = AdicionarCampo<dbui::DBMemo>(QStringLiteral("Observações"), QStringLiteral("observacao"), 5, 0, 3);
  btAtivarPromocao = new QPushButton(QStringLiteral("Ativar promoção"), PnlDados);
  gradeDados->addWidget(btAtivarPromocao, 6, 0);
  gradeDados->setColumnStretch(2, 1);
  gradeDados->setRowStretch(5, 1);

  connect(btAtivarPromocao, &QPushButton::clicked, this, [this] { executar([this] { btAtivarPromocaoClick(); }); });
  connect(btBuscaCategoria, &QPushButton::clicked, this, [this] { executar([this] { btBuscaCategoriaClick(); }); });

  Create(QStringLiteral("id_promocao"), QStringLiteral("id_situacao"), id, true, true, true);
  dsCadastroStateChange();
}

void TfrmDetalhePromocao::qrCadastroNewRecord() {
  // The code is the column's default (the sequence), read back by the insert.
  PreencherAuditoria({.empresa = QStringLiteral("id_empresa"), .usuario = {}, .data = {}, .situacao = QStringLiteral("id_situacao")});
  qrCadastro->FieldByName(QStringLiteral("desc_situacao")).setAsString(QStringLiteral("ATIVA"));
  for (const char* campo : {"dia_seg", "dia_ter", "dia_qua", "dia_qui", "dia_sex", "dia_sab", "dia_dom", "tipo_mesa",
                            "tipo_delivery", "tipo_comanda", "tipo_balcao", "tipo_pdv"})
    qrCadastro->FieldByName(QLatin1String(campo)).setAsBoolean(false);
}

void TfrmDetalhePromocao::qrCadastroAfterOpen() {
  qrCadastro->FieldByName(QStringLiteral("desconto")).EditFormat = QStringLiteral("##0.00");
  qrCadastro->FieldByName(QStringLiteral("id_categoria")).OnChange = [this](db::Field&) { CategoriaChange(); };
  CategoriaChange();
}

void TfrmDetalhePromocao::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  if (qrCadastro->FieldByName(QStringLiteral("desconto")).AsFloat() == 0) {
    ui::Mensagem(QStringLiteral("Informe o desconto da promoção!"), QStringLiteral("Atenção"), ui::Ok,
                 ui::Icon::Information, ui::Ok);
    edDesconto->setFocus();
    ui::Abort();
  }
}

void TfrmDetalhePromocao::dsCadastroStateChange() {
  TfrmModeloCadastroSimples::dsCadastroStateChange();
  if (!btAtivarPromocao) return;  // still being built
  btAtivarPromocao->setEnabled(emEdicao());
  const bool ativa =
      qrCadastro->Active() && qrCadastro->FieldByName(QStringLiteral("id_situacao")).AsInteger() == kAtiva;
  btAtivarPromocao->setText(ativa ? QStringLiteral("Desativar promoção") : QStringLiteral("Ativar promoção"));
  btBuscaCategoria->setEnabled(emEdicao());
}

void TfrmDetalhePromocao::btAtivarPromocaoClick() {
  if (!emEdicao()) return;
  db::Field& situacao = qrCadastro->FieldByName(QStringLiteral("id_situacao"));
  const bool ativa = situacao.AsInteger() == kAtiva;
  situacao.setAsInteger(ativa ? kInativa : kAtiva);
  qrCadastro->FieldByName(QStringLiteral("desc_situacao"))
      .setAsString(ativa ? QStringLiteral("INATIVO(A)") : QStringLiteral("ATIVO(A)"));
  dsCadastroStateChange();
}

void TfrmDetalhePromocao::btBuscaCategoriaClick() {
  if (!emEdicao()) return;
  TfrmBuscaRegistro busca(this, QStringLiteral(" select cat_001, cat_002, fn_situacoes(sit_001) from categoria "),
                          {0, 1, 2}, {QStringLiteral("Código"), QStringLiteral("Categoria"), QStringLiteral("Status")},
                          0, 1, QStringLiteral(" sit_001=4 and emp_001=%1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(busca);
  if (busca.Tag == 1) qrCadastro->FieldByName(QStringLiteral("id_categoria")).setAsInteger(busca.valor_retorno.toInt());
}

void TfrmDetalhePromocao::CategoriaChange() {
  db::Field& codigo = qrCadastro->FieldByName(QStringLiteral("id_categoria"));
  lbCategoria->clear();
  if (codigo.IsNull()) return;
  QString nome;
  if (BuscarTexto(nome, QStringLiteral("select cat_002 from categoria where cat_001 = :CAT and emp_001 = :EMP"),
                  QVariantList{codigo.AsInteger(), Projeto.iEmp})) {
    lbCategoria->setText(nome);
  } else if (emEdicao()) {
    codigo.Clear();
  }
}

bool TfrmDetalhePromocao::eventFilter(QObject* watched, QEvent* event) {
  // Clicking or entering the discount selects its whole text.
  if (watched == edDesconto && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
    QMetaObject::invokeMethod(edDesconto, &QLineEdit::selectAll, Qt::QueuedConnection);
  return TfrmModeloCadastroSimples::eventFilter(watched, event);
}
