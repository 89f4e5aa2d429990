/*
 * Lists one company's fiscal sales and works on the current one: prints, mails, cancels, changes
 * the consumer's CPF/CNPJ, or sends NFC-e issued in contingency. The selectors pass through Filtro
 * into Pesquisar, whose query feeds the grid, and the button handlers read the current row from
 * that same qrVendasSAT. Each search puts a new query object in its place, so a reference into the
 * old one must not outlive the search. The contingency handlers go by the computed column
 * status_envio_sefaz, where 3 is a contingency still to be sent.
 */
#include "fiscal/emission/forms/TfrmConsVendaSAT.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <functional>

#include "fiscal/emission/ComunicadorServerSAT.h"
#include "fiscal/emission/GeradorECF.h"
#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/emission/OperacoesNFCe.h"
#include "fiscal/layouts/SATExtratoFortes.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/ServicoSistema.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Cancelamento.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/UtilidadesFormularios.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// It returns nothing, which lets handlers warn and leave in one step with "return aviso(...)".
void aviso(const QString& t) { ui::Mensagem(t, QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok); }

// The 16-pixel pictures of the states, at the places of the main form's image
// list the states name: 9 cancelled, 11 ECF, 12 transmitted, 13 pending
// contingency, 14 the fourth state (never produced).
QVector<QIcon> IconesSituacao() {
  // Draws one picture: a filled disc, then the mark in white on top. The pen is off for the disc
  // and the brush is off for the mark, so the disc has no outline and the mark no filling.
  auto desenhar = [](const QColor& fundo, const std::function<void(QPainter&)>& marca) {
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    marca(p);
    return QIcon(px);
  };
  // Fifteen places, because the highest one used is 14. The places not assigned below stay as
  // empty icons, which keeps the positions equal to those the grid's status column refers to.
  QVector<QIcon> imagens(15);
  imagens[9] = desenhar(QColor(200, 30, 30), [](QPainter& p) {  // a cross
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
  });
  imagens[11] = desenhar(QColor(90, 90, 90), [](QPainter& p) {  // a coupon: three lines
    for (int y : {5, 8, 11}) p.drawLine(QPointF(5, y), QPointF(11, y));
  });
  imagens[12] = desenhar(QColor(30, 150, 60), [](QPainter& p) {  // a tick
    p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
  });
  imagens[13] = desenhar(QColor(235, 140, 0), [](QPainter& p) {  // an exclamation mark
    p.drawLine(QPointF(8, 4), QPointF(8, 9));
    p.drawPoint(QPointF(8, 12));
  });
  imagens[14] = desenhar(QColor(30, 100, 200), [](QPainter& p) { p.drawPoint(QPointF(8, 8)); });
  return imagens;
}

// The prefix is read as UTF-8 because it carries accents. Prefix "Código erro NFCe: ", code 12 and
// message X give "Código erro NFCe: 12", a line break and X.
QString erroGerador(const char* prefixo, int codigo, const QString& mensagem) {
  return QString::fromUtf8(prefixo) + QString::number(codigo) + QStringLiteral("\r\n") + mensagem;
}

const QString kPerguntaEnvio = QStringLiteral("Confirma o envio desta NFCe em contingência à SEFAZ?");

// The filters of steps coupon, state, type and kind, on the alias given.
QString filtros(const FiltroConsVendaSAT& f, const QString& a) {
  // Each piece starts with " and ", so the result can only follow an existing condition. Pesquisar
  // calls this twice, for the aliases vda and v, so that the total and the rows obey the same
  // filters. The coupon is the one value left as a parameter; the other texts inserted are the
  // fixed ones listed here.
  QString s;
  if (!f.cupom.isEmpty()) s += QStringLiteral(" and %1.numero_cupom = :cupom").arg(a);
  // State 1 wants neither a cancellation key nor the contingency flag, so a contingency sale stays
  // outside it even after being sent. State 3 goes by the flag without asking whether the sale was
  // sent, and leaves out cancelled ones. State 0 adds nothing.
  switch (f.situacao) {
    case 1:
      s += QStringLiteral(" and (%1.ven_034 is null or %1.ven_034 = '') and (coalesce(%1.nfce_contingencia, false) = false)")
               .arg(a);
      break;
    case 2: s += QStringLiteral(" and %1.sit_001 = 2").arg(a); break;
    case 3: s += QStringLiteral(" and coalesce(%1.nfce_contingencia, false) and %1.sit_001 <> 2").arg(a); break;
    default: break;
  }
  static const char* tipos[] = {"", "M", "D", "B", "C", "P"};
  if (f.tipo > 0 && f.tipo < 6) s += QStringLiteral(" and %1.ven_024 = '%2'").arg(a, QLatin1String(tipos[f.tipo]));
  s += QStringLiteral(" and %1.tipofiscal = '%2'").arg(a, f.tipoFiscal == 0 ? QStringLiteral("SAT") : QStringLiteral("NFCE"));
  return s;
}


// The group box must already have a layout, as the button is added to it; grupo installs one
// first.
QRadioButton* opcao(QGroupBox* g, QButtonGroup* b, const QString& texto, int id) {
  auto* r = new QRadioButton(texto, g);
  b->addButton(r, id);
  g->layout()->addWidget(r);
  return r;
}

// Button ids are the positions in opcoes, and Filtro hands them on as checkedId(), so changing the
// order of the options changes what the filters mean. padrao has to be a valid position, because
// that button is used without a check.
QGroupBox* grupo(const QString& titulo, QWidget* pai, QButtonGroup*& botoes, const QStringList& opcoes, int padrao) {
  auto* g = new QGroupBox(titulo, pai);
  new QHBoxLayout(g);
  botoes = new QButtonGroup(g);
  for (int i = 0; i < opcoes.size(); ++i) opcao(g, botoes, opcoes[i], i);
  botoes->button(padrao)->setChecked(true);
  return g;
}

// The contingency document of the sale stays with the installation: the
// consumer holds its printed receipt. Written from the stored XML when the
// file is missing; the key goes to the day's log with what happened.
void GuardarDocumentoContingencia(int idVenda, const QDateTime& emissao, const QString& chave, const QString& acao) {
  const QString arquivo = TfrmConsVendaSAT::ArquivoContingencia(emissao, chave);
  // A file already on disk is kept as it is. Without a key there is no name to file it under, so
  // nothing is written, though the log entry below is made in every case.
  if (!chave.isEmpty() && !QFileInfo::exists(arquivo)) {
    auto q = std::make_unique<db::Query>(&frmmenu().Conexao());
    // The XML is read from the sale's row, so a caller that is going to clear xml_nfce has to call
    // this first.
    q->SQL.setText(QStringLiteral("select xml_nfce from venda where ven_001 = :id and xml_nfce is not null"));
    q->setParams({idVenda});
    q->Open();
    if (!q->IsEmpty()) {
      const QByteArray xml = q->FieldByName(QStringLiteral("xml_nfce")).AsBytes();
      if (!xml.isEmpty()) {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly)) f.write(xml);
      }
    }
  }
  GravarLogDiario(txt::Format(QStringLiteral("Documento em contingência da venda [%d] mantido (%s), chave [%s]."),
                              {idVenda, acao, chave}),
                  0);
}

// The CF-e receipt of the file through a SAT component of its own: on paper
// (the preview, then the print dialog), or as the PDF file given.
void ImprimirExtratoCFe(const QString& arquivo, const QString& pdf) {
  // Both components live only for this call, so their settings do not carry over to the next
  // receipt.
  vvnSAT::TVUVeSAT sat;
  vvnSAT::TVUVeSATExtratoFortes extrato;
  extrato.LarguraBobina = 280;
  // An empty pdf chooses paper with preview and dialog. With a path, neither is switched on and
  // the output goes to the file.
  if (pdf.isEmpty()) {
    AjustarExtratoCFeVenda(extrato);
    extrato.MostraPreview = true;
    extrato.MostraSetup = true;
  } else {
    AjustarMargensExtratoCFe(extrato);
    extrato.Filtro = vvnSAT::fiPDF;
    extrato.setPathPDF(pdf);
  }
  sat.setExtrato(&extrato);
  // A file that cannot be loaded ends the call without a message. When mailing, the caller notices
  // by the PDF not being there.
  if (!sat.CFe.LoadFromFile(arquivo)) return;
  sat.ImprimirExtrato();
}

}  // namespace

// Maps the sale type to the name of the permission needed to cancel it; "m" and "M" are alike, and
// tables and tabs (M and C) share one. An unknown type gives an empty text, which btExcluirClick
// treats as a refusal.
QString DireitoCancelamentoVenda(const QString& tipo) {
  const QString t = tipo.toUpper();
  if (t == QLatin1String("M") || t == QLatin1String("C")) return QStringLiteral("b_cancelamento_mesa");
  if (t == QLatin1String("D")) return QStringLiteral("b_cancelamento_delivery");
  if (t == QLatin1String("P")) return QStringLiteral("b_cancelamento_pdv");
  if (t == QLatin1String("B")) return QStringLiteral("b_cancelamento_balcao");
  return QString();
}

TfrmConsVendaSAT::TfrmConsVendaSAT(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Consulta de vendas Fiscais"));
  setTitulo(QStringLiteral("Consulta de vendas Fiscais"));
  resize(1300, 700);

  dtpDataInicial = new QDateTimeEdit(PnlDados);
  dtpDataFinal = new QDateTimeEdit(PnlDados);
  for (auto* d : {dtpDataInicial, dtpDataFinal}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  // The day is read once for both fields, so they cannot fall on different days around midnight.
  const QDate hoje = app::agora().date();
  dtpDataInicial->setDateTime(QDateTime(hoje, QTime(0, 0)));
  dtpDataFinal->setDateTime(QDateTime(hoje, QTime(23, 59, 59, 999)));
  edCupom = new QLineEdit(PnlDados);
  // Digits only, and the star also admits an empty field, which means any coupon. Pesquisar later
  // turns the text into a number.
  edCupom->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edCupom));
  rgFiltroSituacao = grupo(QStringLiteral("Situação"), PnlDados, grupoSituacao,
                           {QStringLiteral("Todas"), QStringLiteral("Emitidas"), QStringLiteral("Canceladas"),
                            QStringLiteral("Em Contingência")},
                           0);
  rgFiltroTipo = grupo(QStringLiteral("Tipo"), PnlDados, grupoTipo,
                       {QStringLiteral("Todos"), QStringLiteral("Mesa"), QStringLiteral("Delivery"), QStringLiteral("Balcão"),
                        QStringLiteral("Comanda"), QStringLiteral("PDV")},
                       0);
  rgFiltroTipoFiscal = grupo(QStringLiteral("Tipo Fiscal"), PnlDados, grupoTipoFiscal,
                             {QStringLiteral("Sat / MFe"), QStringLiteral("NFCe")}, 1);
  btPesquisar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  connect(btPesquisar, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarClick(); }); });

  // A query without a statement, so that the data source has something to hold before the first
  // search. It is not active, and TemLinha answers false until the user filters.
  qrVendasSAT = std::make_shared<db::Query>(&frmmenu().Conexao());
  dsVendasSAT = new dbui::DataSource(qrVendasSAT, this);
  cxGrid2DBTableView1 = new dbui::DBGrid(PnlDados);
  cxGrid2DBTableView1->setDataSource(dsVendasSAT);
  {
    dbui::DBGridModel* m = cxGrid2DBTableView1->gridModel();
    // The state as the image of the main form's list it stands for, with a
    // word for the operator while the grid draws no images.
    m->addColumn(QStringLiteral("status_envio_sefaz"), QStringLiteral("Status")).ImageItems = {
        {QStringLiteral("ECF"), 11, 1},
        {QStringLiteral("Transmitida"), 12, 2},
        {QStringLiteral("Contingência"), 13, 3},
        {QString(), 14, 4},
        {QStringLiteral("Cancelada"), 9, 5},
    };
    // In the status entries above, the second number is a place in this vector and the third the
    // value of status_envio_sefaz: value 5 (cancelled) shows image 9, value 3 shows image 13.
    m->Images = IconesSituacao();
    m->addColumn(QStringLiteral("id_venda"), QStringLiteral("Venda"));
    m->addColumn(QStringLiteral("data_emissao"), QStringLiteral("Dt. Emissão")).DisplayFormat =
        QStringLiteral("dd/mm/yy hh:nn");
    m->addColumn(QStringLiteral("nro_cupom"), QStringLiteral("Cupom"));
    m->addColumn(QStringLiteral("chave_acesso"), QStringLiteral("Chave de Acesso"));
    m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("R$ #,##0.00");
    m->addColumn(QStringLiteral("tipo_venda"), QStringLiteral("Tipo"));
    m->addColumn(QStringLiteral("tipofiscal"), QStringLiteral("Tipo Fiscal"));
    m->addColumn(QStringLiteral("justificativa_contingencia"), QStringLiteral("Motivo Contingência"));
    m->addColumn(QStringLiteral("nome_cliente"), QStringLiteral("Cliente"));
    m->addColumn(QStringLiteral("status_xml"), QStringLiteral("XML"));
    m->addColumn(QStringLiteral("empresa_emissao"), QStringLiteral("Emp. Emitiu"));
    m->columnsChanged();
  }
  ppmConfig = new QMenu(cxGrid2DBTableView1);
  T1 = ppmConfig->addAction(QStringLiteral("Trocar CONTINGÊNCIA para NÃO FISCAL"));
  T1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // The item is kept out of the menu; Ctrl+N still reaches the same handler through FormKeyDown.
  T1->setVisible(false);
  ManutencaoXML1 = ppmConfig->addAction(QStringLiteral("Manutenção XML"));
  ManutencaoXML1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(T1, &QAction::triggered, this, [this] { executar([this] { T1Click(); }); });
  connect(ManutencaoXML1, &QAction::triggered, this, [this] { executar([this] { btManutencaoClick(); }); });
  cxGrid2DBTableView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid2DBTableView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const QModelIndex idx = cxGrid2DBTableView1->indexAt(p);
    // A right click does not by itself move the dataset, so the record is set first and the menu
    // acts on the row under the mouse. Rows count from 0 and records from 1: row 4 is record 5.
    if (idx.isValid()) executar([&] { qrVendasSAT->setRecNo(idx.row() + 1); });
    ppmConfig->popup(cxGrid2DBTableView1->viewport()->mapToGlobal(p));
  });
  edChave = new QLineEdit(PnlDados);
  edChave->setReadOnly(true);
  LblTotal = new QLabel(PnlDados);
  LblQtdeVendas = new QLabel(PnlDados);

  auto* filtrosLayout = new QGridLayout;
  ColocarComRotulo(filtrosLayout, dtpDataInicial, QStringLiteral("Data inicial"), 0, 0);
  ColocarComRotulo(filtrosLayout, dtpDataFinal, QStringLiteral("Data final"), 0, 1);
  ColocarComRotulo(filtrosLayout, edCupom, QStringLiteral("Cupom"), 0, 2);
  filtrosLayout->addWidget(btPesquisar, 0, 3, Qt::AlignBottom);
  filtrosLayout->addWidget(rgFiltroSituacao, 1, 0, 1, 2);
  filtrosLayout->addWidget(rgFiltroTipo, 1, 2, 1, 1);
  filtrosLayout->addWidget(rgFiltroTipoFiscal, 1, 3, 1, 1);
  auto* rodape = new QHBoxLayout;
  ColocarComRotulo(filtrosLayout, edChave, QStringLiteral("Dados do cupom"), 3, 0);
  rodape->addWidget(LblTotal);
  rodape->addStretch(1);
  rodape->addWidget(LblQtdeVendas);
  auto* v = new QVBoxLayout(PnlDados);
  v->addLayout(filtrosLayout);
  v->addWidget(cxGrid2DBTableView1, 1);
  v->addLayout(rodape);

  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Cancelar"), [this] { btExcluirClick(); });
  btInutilizacaoNFCe = adicionarBotao(QStringLiteral("Inutilizar"), [this] { btInutilizacaoNFCeClick(); });
  btEnviarEmail = adicionarBotao(QStringLiteral("Email"), [this] { btEnviarEmailClick(); });
  btEnviarNFCEContingencia =
      adicionarBotao(QStringLiteral("Todas Contingências"), [this] { btEnviarNFCEContingenciaClick(); });
  AdvGlowButton1 = adicionarBotao(QStringLiteral("Contingência"), [this] { AdvGlowButton1Click(); });
  btAlterarCPF = adicionarBotao(QStringLiteral("Alterar CPF"), [this] { btAlterarCPFClick(); });
  btManutencao = adicionarBotao(QStringLiteral("Manutenção"), [this] { btManutencaoClick(); });
  SpeedButton4 = adicionarBotao(QStringLiteral("Contabilidade"), [this] { SpeedButton4Click(); });
  btCancelar = adicionarBotao(QStringLiteral("Sair"), [this] { btCancelarClick(); });
}

void TfrmConsVendaSAT::FormShow() {
  TfrmModelo::FormShow();
  // The document kind follows the configuration each time the form is shown, overriding the NFC-e
  // default set in the constructor. The user can still change it before filtering.
  grupoTipoFiscal->button(LerUtilizaSAT() ? 0 : 1)->setChecked(true);
  cxGrid2DBTableView1->EmptyText.clear();
  dtpDataInicial->setFocus();
}

void TfrmConsVendaSAT::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if (Key == Qt::Key_N && (Shift & Qt::ControlModifier)) {
    Key = 0;
    executar([this] { T1Click(); });
  } else if (Key == Qt::Key_M && (Shift & Qt::ControlModifier)) {
    Key = 0;
    executar([this] { btManutencaoClick(); });
  }
}

FiltroConsVendaSAT TfrmConsVendaSAT::Filtro() const {
  FiltroConsVendaSAT f;
  // The times held by the two editors are passed along, but Pesquisar uses only the dates.
  f.inicio = dtpDataInicial->dateTime();
  f.fim = dtpDataFinal->dateTime();
  f.cupom = edCupom->text().trimmed();
  f.situacao = grupoSituacao->checkedId();
  f.tipo = grupoTipo->checkedId();
  f.tipoFiscal = grupoTipoFiscal->checkedId();
  return f;
}

// The column list of a fiscal sale; the caller supplies its own date columns through the argument.
// It refers to the aliases v, c and cx, so the statement must select from venda as v and include
// JuncoesVendaFiscal().
QString ColunasVendaFiscal(const QString& colunasEmissao) {
  // The order of the status cases decides: cancelled (5) comes before everything else. An NFC-e
  // flagged as contingency gives 3 while unsent and 2 once nfce_contingencia_enviada is true; one
  // without the flag gives 2 straight away. A kind that matches no case leaves the status null.
  return QStringLiteral(
             "v.ven_001 as id_venda, v.emp_001 as id_empresa, %1, "
             "  v.ven_009 as valor, (coalesce(v.ven_034, '') <> '' or v.sit_001 = 2) as sat_cancelado, "
             "  v.sit_001 as situacao_venda, "
             "  cast(case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda' "
             "    when 'D' then 'Delivery' else 'Outro' end as varchar(20)) as tipo_venda, "
             "  c.cli_002 as nome_cliente, v.ven_034 as chave_cancelamento, v.ven_024, cx.id_situacao as situacao_caixa, "
             "  v.tipofiscal, "
             "  case when v.sit_001 = 2 then 5 when v.tipofiscal = 'ECF' then 1 when v.tipofiscal in ('SAT', 'MFE') then 2 "
             "    when v.tipofiscal = 'NFCE' and not coalesce(v.nfce_contingencia, false) then 2 "
             "    when v.tipofiscal = 'NFCE' and coalesce(v.nfce_contingencia_enviada, false) then 2 "
             "    when v.tipofiscal = 'NFCE' then 3 end as status_envio_sefaz, "
             "  coalesce(v.nfce_contingencia, false) as nfce_contingencia, "
             "  coalesce(v.nfce_contingencia_enviada, false) as nfce_contingencia_enviada, "
             "  case when v.xml_nfce is not null then 'TEM XML' else 'SEM XML' end as status_xml, "
             "  cast(v.numero_cupom as varchar(20)) as nro_cupom, v.ven_038 as chave_acesso, v.empresa_emissao")
      .arg(colunasEmissao);
}

// Left joins throughout, so a sale without a customer or without a cash movement is still listed,
// with nulls in those columns.
QString JuncoesVendaFiscal() {
  // One row per sale: the cash session comes from the sale's latest cash
  // movement, not from a join over every movement.
  return QStringLiteral(
      "left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
      "left join lateral (select x.id_situacao from caixaitem ci "
      "    join caixa x on x.id_caixa = ci.id_caixa and x.id_empresa = ci.id_empresa "
      "    where ci.id_venda = v.ven_001 and ci.id_empresa = v.emp_001 "
      "    order by ci.id_caixa desc, ci.item desc limit 1) cx on true");
}

// Returns the opened query, owned by the caller. The total is a subquery with the same period,
// company and filters as the rows, so it arrives as the same figure on each row and needs no
// second query; with no rows there is no total to read.
std::unique_ptr<db::Query> TfrmConsVendaSAT::Pesquisar(db::Connection& c, const FiltroConsVendaSAT& f, int idEmpresa) {
  auto q = std::make_unique<db::Query>(&c);
  // The four texts are filled in by a single arg() call, so a percent sign inside an inserted
  // piece is not taken for another marker.
  q->SQL.setText(
      QStringLiteral("select %1, v.justificativa_contingencia, "
                     "  (select coalesce(sum(vda.ven_009), 0) from venda vda where vda.ven_038 is not null "
                     "     and vda.ven_037 between :ini and :fim and vda.emp_001 = :emp %3) as totalgeral "
                     "from venda v %2 "
                     "where v.ven_038 is not null and v.ven_037 between :ini and :fim and v.emp_001 = :emp %4 "
                     "order by v.ven_037, v.ven_001")
          .arg(ColunasVendaFiscal(QStringLiteral("v.ven_037 as data_emissao, v.ven_037 as hora_emissao")),
               JuncoesVendaFiscal(), filtros(f, QStringLiteral("vda")), filtros(f, QStringLiteral("v"))));
  // The bounds are widened to whole days. The same date in both fields covers that day from
  // 00:00:00.000 to 23:59:59.999, whatever times the editors hold.
  q->ParamByName(QStringLiteral("ini")).setAsDateTime(QDateTime(f.inicio.date(), QTime(0, 0)));
  q->ParamByName(QStringLiteral("fim")).setAsDateTime(QDateTime(f.fim.date(), QTime(23, 59, 59, 999)));
  q->ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  // The :cupom placeholder exists only when filtros wrote it, so it is bound under the same
  // condition.
  if (!f.cupom.isEmpty()) q->ParamByName(QStringLiteral("cupom")).setAsInteger(f.cupom.toLongLong());
  q->Open();
  return q;
}

void TfrmConsVendaSAT::btPesquisarClick() {
  // The member gets a new query and the data source is pointed at it. A reference to the previous
  // *qrVendasSAT must not be used after this call, which is why handlers read what they need
  // before refreshing.
  qrVendasSAT = std::shared_ptr<db::Query>(Pesquisar(frmmenu().Conexao(), Filtro(), Projeto.iEmp).release());
  dsVendasSAT->setDataSet(qrVendasSAT);
  // The total sits in the rows, so an empty result has to be answered with 0 here.
  const double total = qrVendasSAT->IsEmpty() ? 0.0 : qrVendasSAT->FieldByName(QStringLiteral("totalgeral")).AsFloat();
  LblTotal->setText(QStringLiteral("Total R$ ") + txt::FormatFloat(QStringLiteral("#,##0.00"), total));
  LblQtdeVendas->setText(QStringLiteral("Total Vendas: ") + QString::number(qrVendasSAT->RecordCount()));
  edChave->setText(qrVendasSAT->IsEmpty() ? QString()
                                          : qrVendasSAT->FieldByName(QStringLiteral("chave_acesso")).AsString());
}

// A refresh keeps the current sale when it is still listed.
void TfrmConsVendaSAT::Reabrir() {
  // Before the first search there is nothing to refresh, and a first search is not started on the
  // user's behalf.
  if (!qrVendasSAT->Active()) return;
  // The id is taken before the search replaces the query; 0 means there was no row to return to.
  const int atual = TemLinha() ? VendaAtual() : 0;
  btPesquisarClick();
  if (atual > 0) qrVendasSAT->Locate(QStringLiteral("id_venda"), atual);
}

// Handlers ask this before VendaAtual, which reads the current row without any check of its own.
bool TfrmConsVendaSAT::TemLinha() const { return qrVendasSAT->Active() && !qrVendasSAT->IsEmpty(); }
int TfrmConsVendaSAT::VendaAtual() const { return qrVendasSAT->FieldByName(QStringLiteral("id_venda")).AsInteger(); }

void TfrmConsVendaSAT::btCancelarClick() { Close(); }

// Writes the stored XML to a file named after the access key in the program's folder and returns
// its path. Empty means there is no XML or the file could not be created. The file is temporary,
// and deleting it is up to the caller.
QString TfrmConsVendaSAT::ExtrairXML(int idVenda) {
  auto q = std::make_unique<db::Query>(&frmmenu().Conexao());
  q->SQL.setText(QStringLiteral("select xml_nfce, ven_038 from venda where ven_001 = :id and xml_nfce is not null"));
  q->setParams({idVenda});
  q->Open();
  if (q->IsEmpty()) return QString();
  const QByteArray xml = q->FieldByName(QStringLiteral("xml_nfce")).AsBytes();
  if (xml.isEmpty()) return QString();
  // fileName() keeps just the last part of the key, so a slash in it cannot lead to another
  // folder.
  const QString arquivo =
      QDir(app::programDir()).filePath(QFileInfo(q->FieldByName(QStringLiteral("ven_038")).AsString()).fileName() +
                                       QStringLiteral(".XML"));
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write(xml);
  return arquivo;
}

QString TfrmConsVendaSAT::ArquivoContingencia(const QDateTime& emissao, const QString& chave) {
  // Documents are grouped in one folder for each year and month of emission, taken from the sale
  // and not from today's date. Both the writing and the check for an existing file go through this
  // path, so they agree.
  return app::resolve(QStringLiteral("NFCe/NFCeContingencia/%1/%2-nfe.xml")
                          .arg(emissao.toString(QStringLiteral("yyyyMM")), QFileInfo(chave).fileName()));
}

void TfrmConsVendaSAT::btImprimirClick() {
  if (!TemLinha()) return;
  db::DataSet& q = *qrVendasSAT;
  // True for a cancelled sale and also for one whose document has a cancellation key while the
  // sale itself is still active.
  if (q.FieldByName(QStringLiteral("sat_cancelado")).AsBoolean())
    return aviso(QStringLiteral("Não é possível reimprimir pois este cupom foi cancelado!"));
  const QString tipo = q.FieldByName(QStringLiteral("tipofiscal")).AsString();
  if (tipo == QLatin1String("NFCE")) {
    int codigo = 0;
    QString mensagem;
    if (!ImprimirNFCeVenda(VendaAtual(), Projeto.iEmp, false, QString(), codigo, mensagem))
      aviso(erroGerador("Código erro NFCe: ", codigo, mensagem));
    return;
  }
  if (tipo == QLatin1String("SAT") || tipo == QLatin1String("MFE")) {
    const QString arquivo = ExtrairXML(VendaAtual());
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
      return aviso(QStringLiteral("Não foi possível encontrar o arquivo do CFe!"));
    // Deletes the extracted file on leaving the block, even if printing throws. It is set up only
    // after the checks, when there is a file to delete.
    const auto apagar = qScopeGuard([&arquivo] { QFile::remove(arquivo); });
    ImprimirExtratoCFe(arquivo, QString());
    return;
  }
  aviso(QStringLiteral("Opção disponível apenas para SAT, NFCE ou MFE!"));
}

void TfrmConsVendaSAT::btEnviarEmailClick() {
  if (!TemLinha()) return;
  db::DataSet& q = *qrVendasSAT;
  if (q.FieldByName(QStringLiteral("sat_cancelado")).AsBoolean())
    return aviso(QStringLiteral("Não é possível enviar pois este cupom foi cancelado!"));
  const QString tipo = q.FieldByName(QStringLiteral("tipofiscal")).AsString();
  if (tipo != QLatin1String("NFCE") && tipo != QLatin1String("SAT") && tipo != QLatin1String("MFE"))
    return aviso(QStringLiteral("Opção disponível apenas para SAT, NFCE ou MFE."));
  // The receipt becomes a PDF with a fixed name in the tmp folder, is attached by the mail dialog
  // and deleted afterwards.
  const QString pasta = app::resolve(QStringLiteral("tmp"));
  GarantirDiretorio(pasta);
  const QString pdf = QDir(pasta).filePath(QStringLiteral("cupom.pdf"));
  // Last time's PDF has to go first: the CF-e branch takes the existence of the file as proof of
  // success and would otherwise mail an old receipt.
  QFile::remove(pdf);
  bool ok = false;
  if (tipo == QLatin1String("NFCE")) {
    int codigo = 0;
    QString mensagem;
    ok = ImprimirNFCeVenda(VendaAtual(), Projeto.iEmp, true, pdf, codigo, mensagem);
    if (!ok) aviso(QStringLiteral("Erro na impressão da NFCE: ") + mensagem);
  } else {
    const QString arquivo = ExtrairXML(VendaAtual());
    if (arquivo.isEmpty()) return aviso(QStringLiteral("Não foi possível encontrar o arquivo do CFe!"));
    {
      // The XML is needed only while the PDF is made, so it is removed at the end of this inner
      // block, before the mail dialog opens.
      const auto apagar = qScopeGuard([&arquivo] { QFile::remove(arquivo); });
      ImprimirExtratoCFe(arquivo, pdf);
    }
    ok = QFileInfo::exists(pdf);
    if (!ok) aviso(QStringLiteral("Não foi possível encontrar o arquivo do CFe!"));
  }
  if (!ok) return;
  const QString corpo = Projeto.sEmp + QStringLiteral("\r\n\r\n") +
                        QStringLiteral("Segue anexo o arquivo de cupom fiscal referente à venda ") +
                        q.FieldByName(QStringLiteral("nro_cupom")).AsString() + QStringLiteral("\r\n\r\n") +
                        QStringLiteral("Mensagem automática, não responda a este email");
  {
    auto f = CriarFormulario(QStringLiteral("TfrmEnvioEmail"), this,
                             {QString(), QStringLiteral("Envio de cupom fiscal"), corpo, pdf, false});
    // The dialog is modal, so the PDF stays on disk until the user is done with it and is deleted
    // only then.
    ExibirModal(*f);
  }
  QFile::remove(pdf);
}

// Cancels the fiscal document and then the sale. The checks run in order: sale not cancelled, cash
// session open, a known sale type, an authorised user, a justification. Only then is the fiscal
// side approached, in a way that depends on the document kind.
void TfrmConsVendaSAT::btExcluirClick() {
  if (!TemLinha()) return;
  db::DataSet& q = *qrVendasSAT;
  const int venda = VendaAtual();
  // Refusals 1 to 4 refresh the list too (another terminal may have changed it).
  struct Refresca {
    // Refreshes from the destructor, so each way out of the handler, including an exception,
    // reloads the list. It runs after the warning was shown and after the last use of q, which the
    // new search would invalidate.
    TfrmConsVendaSAT* f;
    bool ativo = true;
    ~Refresca() {
      if (ativo) f->Reabrir();
    }
  } refresca{this};
  if (q.FieldByName(QStringLiteral("situacao_venda")).AsInteger() == 2)
    return aviso(QStringLiteral("Este cupom já foi cancelado!"));
  if (q.FieldByName(QStringLiteral("situacao_caixa")).AsInteger() != 4)
    return aviso(QStringLiteral("O caixa dessa venda não encontra-se aberto!"));
  // The permission depends on the one-letter type in ven_024, not on the readable type shown in
  // the grid.
  const QString direito = DireitoCancelamentoVenda(q.FieldByName(QStringLiteral("ven_024")).AsString());
  if (direito.isEmpty()) return aviso(QStringLiteral("Sem permissão para cancelar esse tipo de venda!"));
  int usuario = 0;
  if (!IdentificarUsuario(direito, usuario)) return;
  QString justificativa;
  SolicitarJustificativa(QStringLiteral("Justificativa para cancelamento de Venda"), QStringLiteral("Cancelamento de venda"),
                         QStringLiteral("Cancelamento de venda"), 0, justificativa);
  justificativa = justificativa.trimmed();
  // Counted after trimming, so blanks do not help: 15 characters pass and 14 do not. This refusal
  // concerns only what was typed, so the list is not reloaded.
  if (justificativa.size() < 15) {
    refresca.ativo = false;
    return aviso(QStringLiteral("É necessário uma justificativa com  mais 15 caracteres!"));
  }
  const QString tipo = q.FieldByName(QStringLiteral("tipofiscal")).AsString();
  const QString chave = q.FieldByName(QStringLiteral("chave_acesso")).AsString();
  const QDateTime emissao = q.FieldByName(QStringLiteral("data_emissao")).AsDateTime();
  // Flagged as contingency and not yet sent.
  const bool contingenciaPendente = q.FieldByName(QStringLiteral("nfce_contingencia")).AsBoolean() &&
                                    !q.FieldByName(QStringLiteral("nfce_contingencia_enviada")).AsBoolean();
  // The document was cancelled before and the sale stayed active: the sale is
  // cancelled now, without the generator.
  const bool fiscalJaCancelado = !q.FieldByName(QStringLiteral("chave_cancelamento")).AsString().isEmpty();
  // One call for all branches, so they cancel the sale with the same options. It captures by
  // reference and is used only inside this handler.
  auto cancelarVenda = [&] { return CancelarVenda(venda, usuario, justificativa, true, true, true, false, 0); };

  try {
    if (tipo == QLatin1String("SAT") || tipo == QLatin1String("MFE")) {
      // The fiscal cancellation goes first. If it is refused the handler leaves with the sale
      // still active, so a sale is not cancelled while its document remains valid.
      if (!fiscalJaCancelado) {
        GerarCFe g;
        if (!g.Cancelar(venda, Projeto.iEmp)) return aviso(erroGerador("Código erro SAT/MFE: ", g.codigoRet, g.mensagem));
      }
      cancelarVenda();
    } else if (tipo == QLatin1String("NFCE") && !contingenciaPendente) {
      if (!fiscalJaCancelado) {
        int codigo = 0;
        QString mensagem;
        if (!CancelarNFCeVenda(venda, Projeto.iEmp, justificativa, chave, codigo, mensagem))
          return aviso(erroGerador("Código erro NFCe: ", codigo, mensagem));
      }
      cancelarVenda();
      AtualizarStatusIntegracaoVenda(venda, false);
    } else if (tipo == QLatin1String("NFCE")) {
      // A document still waiting in contingency was not transmitted, so no fiscal cancellation is
      // requested and the sale is cancelled directly. The document is kept on disk only if that
      // succeeded.
      if (cancelarVenda()) GuardarDocumentoContingencia(venda, emissao, chave, QStringLiteral("venda cancelada"));
      AtualizarStatusIntegracaoVenda(venda, false);
    } else {
      // Any other kind is handled as an ECF coupon.
      if (!fiscalJaCancelado) {
        QString mensagem;
        if (!CancelarCupomECF(venda, Projeto.iEmp, mensagem)) return aviso(mensagem);
      }
      cancelarVenda();
    }
  } catch (const ui::AbortException&) {
    // Caught ahead of std::exception and passed on, so that an abort is not shown as an error
    // message.
    throw;
  } catch (const std::exception& e) {
    aviso(QString::fromUtf8(e.what()));
  }
}

void TfrmConsVendaSAT::btInutilizacaoNFCeClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmInutilizacaoNFCe"), this, {QStringLiteral("NFCE")});
  ExibirModal(*f);
}

void TfrmConsVendaSAT::SpeedButton4Click() {
  auto f = CriarFormulario(QStringLiteral("TfrmEnvioCFe"), this, {});
  ExibirModal(*f);
}

void TfrmConsVendaSAT::btManutencaoClick() {
  if (!TemLinha()) return;
  // The maintenance form receives the sale's id as its only argument.
  auto f = CriarFormulario(QStringLiteral("TfrmManutencaoNFCE"), this, {VendaAtual()});
  ExibirModal(*f);
}

void TfrmConsVendaSAT::btAlterarCPFClick() {
  if (!TemLinha()) return;
  // Status 3 means the document has not been sent yet, so its XML can still be changed here.
  if (qrVendasSAT->FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger() != 3)
    return aviso(QStringLiteral("Opção disponibilizada somente para Contingências!"));
  const int venda = VendaAtual();
  const QString arquivo = ExtrairXML(venda);
  if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return;
  // Only to read, edit and write the document again: no web service is called.
  auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
  nfe->Configuracoes().Geral().setModeloDF(vvnNFe::moNFCe);
  nfe->Configuracoes().WebServices().setUF(QStringLiteral("SP"));
  nfe->NotasFiscais().Clear();
  if (!nfe->NotasFiscais().LoadFromFile(arquivo)) return;
  // A reference into nfe, so nfe has to stay alive until the XML has been written. Position 0
  // exists because the file was loaded.
  vvnNFe::NotaFiscal& nota = nfe->NotasFiscais()[0];
  auto f = CriarFormulario(QStringLiteral("TfrmTextoLivre"), this, {});
  // The dialog is created by name and held as a plain dialog, so its label and text are exchanged
  // through properties: set before showing, read back after it closes.
  f->setProperty("Rotulo", QStringLiteral("Informe o CPF/CNPJ"));
  f->setProperty("Texto", nota.NFe().Dest.CNPJCPF);
  ExibirModal(*f);
  const QString texto = f->property("Texto").toString().trimmed();
  if (!Pergunta(txt::Format(QStringLiteral("Confirma alteração do CPF/CNPJ para [%s]?"), {texto}))) return;
  nota.NFe().Dest.CNPJCPF = texto;
  // The XML text is generated again from the changed fields; without this, XMLOriginal() would not
  // be based on the new CPF/CNPJ.
  nota.GerarXML();
  QFile saida(arquivo);
  if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  saida.write(nota.XMLOriginal().toUtf8());
  saida.close();
  // The stored bytes are read back from the finished file, so the database receives exactly what
  // was written. Closing the output first makes sure that it has reached the file.
  QFile entrada(arquivo);
  if (!entrada.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = entrada.readAll();
  entrada.close();
  ExecutarSQLParametros(frmmenu().Conexao(), QStringLiteral("update venda set xml_nfce = :xml where ven_001 = :id"),
                        {bytes, venda});
  QFile::remove(arquivo);
}

void TfrmConsVendaSAT::AdvGlowButton1Click() {
  // The button stays silent when there is no current row or the sale is not a pending contingency.
  if (!TemLinha() || qrVendasSAT->FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger() != 3) return;
  if (!ui::Pergunta(kPerguntaEnvio)) return;
  int codigo = 0;
  QString mensagem;
  if (TransmitirContingenciaNFCeVenda(VendaAtual(), Projeto.iEmp, codigo, mensagem)) {
    ui::Informacao(QStringLiteral("Nota enviada com sucesso!"));
    // Refreshes only after a success, when the status has changed; Reabrir returns to the same
    // sale if the filters still list it.
    Reabrir();
  } else {
    aviso(txt::Format(QStringLiteral("Erro no envio da NF %s. %s "),
                      {qrVendasSAT->FieldByName(QStringLiteral("nro_cupom")).AsString(), mensagem}));
  }
}

// Sends every pending contingency in the dataset, one after another. qtde_notas counts the
// attempts, not the successes, and the result is true when nothing failed. That includes having
// nothing to send, so the caller has to look at the count as well.
bool TfrmConsVendaSAT::EnviaNFCeContingencia(db::DataSet& ds, int& qtde_notas, TfrmCarregando* carregando) {
  qtde_notas = 0;
  int falhas = 0;
  QStringList log;
  // Walks the dataset itself, so the current record moves and is not put back here.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    if (ds.FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger() != 3 ||
        ds.FieldByName(QStringLiteral("sat_cancelado")).AsBoolean())
      continue;
    ++qtde_notas;
    const int venda = ds.FieldByName(QStringLiteral("id_venda")).AsInteger();
    const QString cupom = ds.FieldByName(QStringLiteral("nro_cupom")).AsString();
    const QString chave = ds.FieldByName(QStringLiteral("chave_acesso")).AsString();
    MostrarMensagemCarregando(QStringLiteral("Enviando NF ") + cupom, carregando);
    int codigo = 0;
    QString mensagem;
    bool ok = false;
    // An ordinary error counts as a failure of this one document, and the loop goes on to the
    // next. An abort ends the whole run.
    try {
      ok = TransmitirContingenciaNFCeVenda(venda, Projeto.iEmp, codigo, mensagem);
    } catch (const ui::AbortException&) {
      throw;
    } catch (const std::exception& e) {
      mensagem = QString::fromUtf8(e.what());
    }
    if (ok) {
      MostrarMensagemCarregando(txt::Format(QStringLiteral("NF %s enviada com sucesso! "), {cupom}), carregando);
      log << txt::Format(QStringLiteral("Venda %d, Chave %s . OK!"), {venda, chave});
    } else {
      ++falhas;
      MostrarMensagemCarregando(txt::Format(QStringLiteral("Erro no envio da NF %s. %s "), {cupom, mensagem}), carregando);
      log << txt::Format(QStringLiteral("Venda %d, Chave %s . Erro : %s"), {venda, chave, mensagem});
    }
  }
  // The log holds one line for each attempt, good or bad, and is written only if there was one.
  // Its name goes down to the minute, so a second run within the same minute replaces the first
  // one's file.
  if (qtde_notas > 0) {
    const QString pasta = app::resolve(QStringLiteral("NFCe/NFCeContingencia"));
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("log_transmissao") +
                                                 app::agora().toString(QStringLiteral("dd_MM_yyyy_hh_mm")) +
                                                 QStringLiteral(".txt"));
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
      for (const QString& l : log) f.write((l + QLatin1Char('\n')).toUtf8());
    }
    f.close();
    // The question is asked only after a failure, with No as the default button.
    if (falhas > 0 &&
        ui::Mensagem(QStringLiteral("Erros ao transmitir NFCe's. Foi criado um arquivo  de log contendo os erros "
                                    "encontrados. Gostaria de abrir o arquivo a seguir?") +
                         QStringLiteral("\r\n") + arquivo,
                     QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Warning, ui::No) == ui::Yes)
      app::AbrirArquivo(arquivo);
  }
  return falhas == 0;
}

void TfrmConsVendaSAT::btEnviarNFCEContingenciaClick() {
  // The current row has to be a pending contingency for the batch to start, although the batch
  // then covers the whole list.
  if (!TemLinha() || qrVendasSAT->FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger() != 3) return;
  if (!ui::Pergunta(kPerguntaEnvio)) return;
  auto carregando = std::make_unique<TfrmCarregando>(this);
  carregando->setWindowTitle(QStringLiteral("Processamento"));
  int qtde = 0;
  // With three pending documents and one failure, qtde is 3 and ok is false: neither message below
  // appears, since the method has already reported the errors.
  const bool ok = EnviaNFCeContingencia(*qrVendasSAT, qtde, carregando.get());
  if (qtde == 0)
    ui::Informacao(QStringLiteral("Nenhuma nota pendente para envio com esses critérios de busca!"));
  else if (ok)
    ui::Informacao(QStringLiteral("Notas enviadas à SEFAZ!"));
  Reabrir();
}

// Turns a pending contingency into a non-fiscal sale by clearing its key, its XML and its
// contingency flag.
void TfrmConsVendaSAT::T1Click() {
  if (!TemLinha() || qrVendasSAT->FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger() != 3) return;
  if (!ui::Pergunta(QStringLiteral("Deseja realmente transformar esta venda EM CONTINGÊNCIA para NÃO FISCAL?"))) return;
  db::DataSet& q = *qrVendasSAT;
  const int venda = VendaAtual();
  const QString cupom = q.FieldByName(QStringLiteral("nro_cupom")).AsString();
  const QString chave = q.FieldByName(QStringLiteral("chave_acesso")).AsString();
  // This has to come before the update: it copies the XML from the row, and the update then erases
  // both the XML and the key that names the file.
  GuardarDocumentoContingencia(venda, q.FieldByName(QStringLiteral("data_emissao")).AsDateTime(), chave,
                               QStringLiteral("venda passou a não fiscal"));
  // Records who did it and for which sale and coupon; sale 50 with coupon 7 appears as [50/7].
  GravarLogDiario(txt::Format(QStringLiteral("Usuário [%s] transformou VENDA/NOTA [%s] em NÃO FISCAL."),
                              {Projeto.sUsuario, QString::number(venda) + QLatin1Char('/') + cupom}),
                  0);
  ExecutarSQLParametros(frmmenu().Conexao(),
                        QStringLiteral("update venda set ven_038 = null, xml_nfce = null, nfce_contingencia = false "
                                       "where ven_001 = :id"),
                        QVariant(venda));
  // A plain search and not Reabrir: with ven_038 null the sale no longer meets the listing's
  // condition, so there is no row to go back to.
  btPesquisarClick();
}
