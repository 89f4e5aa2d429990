// Text preview of a receipt in the printer tag language.
#include "printing/VisualizaRelatorioTexto.h"

#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app/AppPaths.h"
#include "printing/ImpressoraPOS.h"
#include "shell/forms/FormFactory.h"
#include "shell/Settings.h"

TfrmVisualizaRelatorioTexto::TfrmVisualizaRelatorioTexto(QWidget* sender, const QString& impressora,
                                                         const QString& str_impressao)
    : QDialog(sender), str_impressao_(str_impressao), impressora_(impressora.toUpper()) {
  setWindowTitle(QStringLiteral("Visualização do relatório"));
  setMinimumSize(450, 450);
  setMaximumWidth(450);

  // The width of the rules: the column setting when the printer's older settings
  // file is there, else 48.
  const QString arquivoXml = app::resolve(QStringLiteral("CONF\\IMP_") + impressora_ + QStringLiteral(".xml"));
  // Must be known before the preview text is built further down, because the rules are drawn to
  // this width.
  numero_colunas_ = QFileInfo::exists(arquivoXml) ? LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), arquivoXml, 0) : 48;

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fonte(QStringLiteral("Lucida Console"));
  fonte.setStyleHint(QFont::Monospace);
  fonte.setPixelSize(13);
  Memo1->setFont(fonte);
  // Only the displayed copy loses its tags; str_impressao_ keeps them for printing.
  Memo1->setPlainText(removeTagsVUVE(str_impressao_));

  btConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
  btConfirma->setObjectName(QStringLiteral("btConfirma"));
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  connect(btConfirma, &QPushButton::clicked, this, [this] { btConfirmaClick(); });
  connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btConfirma);
  botoes->addWidget(btCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1);
  layout->addLayout(botoes);
}

// The two rule tags are expanded first, since the scan afterwards drops whatever still stands
// between "<" and ">". With 48 columns, "</linha_simples>TOTAL <n>5</n>" becomes 48 dashes
// followed by "TOTAL 5".
QString TfrmVisualizaRelatorioTexto::removeTagsVUVE(const QString& str_imp) const {
  QString s = str_imp;
  s.replace(QStringLiteral("</linha_simples>"), QString(numero_colunas_, QLatin1Char('-')), Qt::CaseInsensitive);
  s.replace(QStringLiteral("</linha_dupla>"), QString(numero_colunas_, QLatin1Char('=')), Qt::CaseInsensitive);
  QString out;
  out.reserve(s.size());
  bool dentro = false;
  for (QChar c : s) {
    if (dentro) {
      // A ">" outside a tag is ordinary text and is kept. A "<" that is never closed hides
      // everything after it, line breaks included.
      if (c == QLatin1Char('>')) dentro = false;
      continue;
    }
    if (c == QLatin1Char('<')) {
      dentro = true;
      continue;
    }
    out += c;
  }
  return out;
}

void TfrmVisualizaRelatorioTexto::btConfirmaClick() {
  try {
    // Sends the stored text with its tags, one copy, not what the preview shows.
    ImprimirNoSetor(impressora_, str_impressao_, 1);
  } catch (...) {
    // The dialog is closed before the error travels on, since nothing after the throw would run;
    // the caller gets the original exception.
    done(QDialog::Accepted);
    throw;
  }
  done(QDialog::Accepted);
}

void TfrmVisualizaRelatorioTexto::btCancelarClick() { done(QDialog::Rejected); }

int TfrmVisualizaRelatorioTexto::ShowModal() { return ExibirModal(*this); }
