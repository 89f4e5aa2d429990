/*
 * Gathers the choices for a monthly accounting export and runs it through one TExportacaoContabil
 * that lives as long as the form. The constructor preselects the previous month and FormShow fills
 * the company list and hides what the installation does not use. Both action buttons meet in
 * btEnviarClick: btGerarClick raises FSomenteGerar around that call, which drops the demand for a
 * recipient. GerarDoBanco then copies every choice into the export object and starts it, with a
 * progress window fed by a callback.
 */
#include "fiscal/emission/forms/TfrmEnvioCFe.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/UtilidadesFormularios.h"

namespace {

// Kept in calendar order, since the position is the value: the constructor selects index month - 1
// and GerarDoBanco reads index + 1, so "03 - Março" at index 2 is month 3.
const char* const kMeses[] = {"01 - Janeiro", "02 - Fevereiro", "03 - Março",    "04 - Abril",
                              "05 - Maio",    "06 - Junho",     "07 - Julho",    "08 - Agosto",
                              "09 - Setembro", "10 - Outubro",  "11 - Novembro", "12 - Dezembro"};

}  // namespace

// Counts back from the first of the month, so the result is a first day whatever day is passed:
// 31/03/2024 gives 01/02/2024, and 15/01/2024 gives 01/12/2023.
QDate TfrmEnvioCFe::MesAnterior(const QDate& hoje) {
  const QDate primeiro(hoje.year(), hoje.month(), 1);
  return primeiro.addMonths(-1);
}

TfrmEnvioCFe::TfrmEnvioCFe(QWidget* owner) : TfrmModelo(owner), exportacao_(std::make_unique<TExportacaoContabil>()) {
  setCaption(QStringLiteral("Utilitário de envio de arquivos NFCe"));
  resize(620, 460);
  auto* grade = new QGridLayout(PnlDados);
  grade->setContentsMargins(10, 10, 10, 10);
  int linha = 0;

  grade->addWidget(new QLabel(QStringLiteral("Ano"), PnlDados), linha, 0);
  cbAno = new QComboBox(PnlDados);
  grade->addWidget(cbAno, linha, 1);
  grade->addWidget(new QLabel(QStringLiteral("Mês"), PnlDados), linha, 2);
  cbMes = new QComboBox(PnlDados);
  for (const char* m : kMeses) cbMes->addItem(QString::fromUtf8(m));
  grade->addWidget(cbMes, linha, 3);
  ++linha;

  grade->addWidget(new QLabel(QStringLiteral("Tipo fiscal"), PnlDados), linha, 0);
  cbTipoFiscal = new QComboBox(PnlDados);
  cbTipoFiscal->addItems({QStringLiteral("SAT"), QStringLiteral("NFCE"), QStringLiteral("NFE"), QStringLiteral("MFE")});
  cbTipoFiscal->setCurrentIndex(1);
  grade->addWidget(cbTipoFiscal, linha, 1);
  ++linha;

  auto* opcoes = new QHBoxLayout();
  CkbGerarCompra = new QCheckBox(QStringLiteral("NF-e Compra"), PnlDados);
  CkbGerarMFe = new QCheckBox(QStringLiteral("MF-e"), PnlDados);
  CkbGerarNFCe = new QCheckBox(QStringLiteral("NFC-e"), PnlDados);
  CkbGerarNFe = new QCheckBox(QStringLiteral("NF-e"), PnlDados);
  for (QCheckBox* c : {CkbGerarCompra, CkbGerarMFe, CkbGerarNFCe, CkbGerarNFe}) {
    c->setChecked(true);
    opcoes->addWidget(c);
  }
  opcoes->addStretch();
  grade->addLayout(opcoes, linha, 0, 1, 4);
  ++linha;

  lbEmpresa = new QLabel(QStringLiteral("Empresa para emissão fiscal:"), PnlDados);
  DBLookupComboBoxEmpresa = new QComboBox(PnlDados);
  grade->addWidget(lbEmpresa, linha, 0, 1, 2);
  grade->addWidget(DBLookupComboBoxEmpresa, linha, 2, 1, 2);
  ++linha;

  grade->addWidget(new QLabel(QStringLiteral("Mensagem (opcional)"), PnlDados), linha, 0, 1, 4);
  ++linha;
  meMensagem = new QPlainTextEdit(PnlDados);
  grade->addWidget(meMensagem, linha, 0, 1, 4);
  ++linha;
  grade->addWidget(new QLabel(QStringLiteral("Email do destinatário"), PnlDados), linha, 0, 1, 4);
  ++linha;
  edDestinatario = new QLineEdit(PnlDados);
  grade->addWidget(edDestinatario, linha, 0, 1, 4);

  btEnviar = adicionarBotao(QStringLiteral("Gerar / Enviar"), [this] { btEnviarClick(); });
  btGerar = adicionarBotao(QStringLiteral("Gerar"), [this] { btGerarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  // FormCreate
  FSomenteGerar = false;
  const QDate hoje = app::agora().date();
  // Two years are enough for the preselection, because the previous month falls either in this
  // year or in the last one. The order matters to the index chosen below.
  cbAno->addItems({QString::number(hoje.year() - 1), QString::number(hoje.year())});
  const QDate anterior = MesAnterior(hoje);
  // In January 2024 the previous month is December 2023, so index 0 (last year) is taken; from
  // February on it is index 1.
  cbAno->setCurrentIndex(anterior.year() == hoje.year() ? 1 : 0);
  cbMes->setCurrentIndex(anterior.month() - 1);
  edDestinatario->setText(LerConfiguracaoTexto(QStringLiteral("EDEMAILENVIOCFE"), QString(), QString()));
}

TfrmEnvioCFe::~TfrmEnvioCFe() = default;

// The list is emptied first because the form can be shown more than once and the companies would
// otherwise be added again.
void TfrmEnvioCFe::FormShow() {
  TfrmModelo::FormShow();
  DBLookupComboBoxEmpresa->clear();
  db::Query q(&ConexaoPrincipal());
  q.SQL.setText(QStringLiteral("select * from empresas order by emp_001"));
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    DBLookupComboBoxEmpresa->addItem(q.FieldByName(QStringLiteral("emp_003")).AsString(),
                                     q.FieldByName(QStringLiteral("emp_001")).AsInteger());
  // With one company there is nothing to choose, so the label and the list are hidden.
  // GerarDoBanco reads that visibility and passes 0 as the company.
  const bool varias = q.RecordCount() > 1;
  lbEmpresa->setVisible(varias);
  DBLookupComboBoxEmpresa->setVisible(varias);
  // Company 1 is the default. When no row has emp_001 = 1, findData gives -1, nothing is selected,
  // and the export receives 0 as if there were no choice.
  if (varias) DBLookupComboBoxEmpresa->setCurrentIndex(DBLookupComboBoxEmpresa->findData(1));
  const bool sat = LerUtilizaSAT();
  CkbGerarMFe->setVisible(sat);
  // GerarDoBanco reads the box whether it is visible or not, so a hidden box left checked would
  // still ask for MF-e files.
  if (!sat) CkbGerarMFe->setChecked(false);
  for (QWidget* w : {static_cast<QWidget*>(PnlPrincipal), static_cast<QWidget*>(pnTopo),
                     static_cast<QWidget*>(PnlDados), static_cast<QWidget*>(pnBotoes)})
    ArredondarCantos(w, 12);
}

void TfrmEnvioCFe::btEnviarClick() {
  assunto = QStringLiteral("Zandri - Sistema de Gerenciamento - Envio E-mail contabilidade.");
  // Only sending needs an address. The test comes before GerarDoBanco, so a missing recipient
  // stops the run before any export value is set.
  if (!FSomenteGerar && edDestinatario->text().trimmed().isEmpty()) {
    ui::Mensagem(QStringLiteral("O destinatário não foi informado!"), QStringLiteral("Atenção"), ui::Ok,
                 ui::Icon::Information, ui::Ok);
    edDestinatario->setFocus();
    return;
  }
  GerarDoBanco();
}

void TfrmEnvioCFe::btGerarClick() {
  FSomenteGerar = true;
  // The flag is lowered by a destructor, so it also falls when the export throws. Left raised, the
  // next "Gerar / Enviar" would skip the recipient test and only generate.
  struct Restaurar {
    bool& v;
    ~Restaurar() { v = false; }
  } restaurar{FSomenteGerar};
  btEnviarClick();
}

void TfrmEnvioCFe::GerarDoBanco() {
  TExportacaoContabil& e = *exportacao_;
  e.ano = cbAno->currentText().toInt();
  e.mes = cbMes->currentIndex() + 1;
  e.gerarCompra = CkbGerarCompra->isChecked();
  e.gerarMFe = CkbGerarMFe->isChecked();
  e.gerarNFCe = CkbGerarNFCe->isChecked();
  e.gerarNFe = CkbGerarNFe->isChecked();
  // isVisibleTo(this) asks whether the list would show with the form, so the answer does not
  // depend on the form itself being on screen. A hidden list means 0, not the company it happens
  // to hold.
  e.empresa = DBLookupComboBoxEmpresa->isVisibleTo(this) ? DBLookupComboBoxEmpresa->currentData().toInt() : 0;
  e.FSomenteGerar = FSomenteGerar;
  e.destinatario = edDestinatario->text();
  e.assunto = assunto;
  e.mensagem = meMensagem->toPlainText();
  // The progress window stays in front for the whole run and goes with it, also when it stops.
  auto janela = std::make_unique<TfrmCarregando>(this);
  janela->show();
  // The callback holds a bare pointer to the window, so it must not outlive it. The export object
  // does outlive this method, which is why the callback has to be taken away again at the end.
  e.progresso = [w = janela.get()](const QString& texto) {
    w->PnlMsg->setText(texto);
    w->raise();
    w->repaint();
    QCoreApplication::processEvents();
  };
  // Declared after janela and so destroyed before it: the callback is cleared while the window
  // still exists, on a normal end and on an exception alike.
  struct Limpar {
    TExportacaoContabil& e;
    ~Limpar() { e.progresso = nullptr; }
  } limpar{e};
  e.GerarDoBanco();
}
