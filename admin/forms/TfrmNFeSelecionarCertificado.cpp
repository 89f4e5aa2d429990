#include "admin/forms/TfrmNFeSelecionarCertificado.h"

#include <QHeaderView>
#include <QVBoxLayout>

TfrmNFeSelecionarCertificado::TfrmNFeSelecionarCertificado(QWidget* sender, std::unique_ptr<dfe::TLojaCertificados> loja)
    : TfrmModelo(sender) {
  setCaption(QStringLiteral("Selecionar Certificado"));
  setTitulo(QStringLiteral("Selecionar Certificado Digital"));
  StringGrid1 = new QTableWidget(1, 5, PnlDados);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->verticalHeader()->hide();
  if (!PnlDados->layout()) new QVBoxLayout(PnlDados);
  PnlDados->layout()->addWidget(StringGrid1);
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  if (!loja) loja = dfe::LojaCertificadosConfigurada();
  const dfe::TListaCertificados lista = loja->Listar();

  static const struct {
    const char* titulo;
    int largura;
  } kColunas[] = {{"Num.Série", 220}, {"Razão Social", 250}, {"CNPJ", 150}, {"Validade", 120}, {"Certificadora", 180}};
  for (int c = 0; c < 5; ++c) {
    StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColunas[c].titulo)));
    StringGrid1->setColumnWidth(c, kColunas[c].largura);
  }

  bool primeiro = true;
  for (const dfe::TDadosCertificado& d : lista) {
    // Only company certificates: a CNPJ and a full serial number.
    if (d.CNPJ.isEmpty() || d.NumeroSerie.size() < 16) continue;
    if (!primeiro) StringGrid1->insertRow(StringGrid1->rowCount());
    primeiro = false;
    const int r = StringGrid1->rowCount() - 1;
    const QString celulas[] = {d.NumeroSerie, d.RazaoSocial, d.CNPJ,
                               d.DataVenc.Data().toString(QStringLiteral("dd/MM/yyyy")), d.Certificadora};
    for (int c = 0; c < 5; ++c) StringGrid1->setItem(r, c, new QTableWidgetItem(celulas[c]));
  }
  StringGrid1->setCurrentCell(0, 0);
}

QString TfrmNFeSelecionarCertificado::NumeroSerie() const {
  const int r = std::max(StringGrid1->currentRow(), 0);
  const QTableWidgetItem* i = StringGrid1->item(r, 0);
  return i ? i->text() : QString();
}

void TfrmNFeSelecionarCertificado::btConfirmaClick() {
  Tag = 1;
  Close();
}

void TfrmNFeSelecionarCertificado::btCancelaClick() {
  Tag = 0;
  Close();
}
