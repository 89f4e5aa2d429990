#include "admin/forms/TfrmLogAparelho.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/app/AppPaths.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"

TfrmLogAparelho::TfrmLogAparelho(QWidget* owner) : TfrmPadrao(owner) {
  setWindowTitle(QStringLiteral("Log Aparelho SAT"));
  btnCopiar = tBarPadrao->addAction(QStringLiteral("Copiar Tudo"));
  btnSair = tBarPadrao->addAction(QStringLiteral("Sair"));
  connect(btnCopiar, &QAction::triggered, this, [this] { dbui::ExecutarAcao([this] { btnCopiarClick(); }); });
  connect(btnSair, &QAction::triggered, this, [this] { dbui::ExecutarAcao([this] { btnSairClick(); }); });
  Memo1 = new QPlainTextEdit(pnCorpo);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  if (!pnCorpo->layout()) new QVBoxLayout(pnCorpo);
  pnCorpo->layout()->addWidget(Memo1);
}

void TfrmLogAparelho::FormShow() {
  TfrmPadrao::FormShow();
  QFile f(app::resolve(QStringLiteral("logSAT.txt")));
  Memo1->setPlainText(f.open(QIODevice::ReadOnly) ? txt::FromCp1252(f.readAll()) : QString());
  Memo1->moveCursor(QTextCursor::End);
  Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TfrmLogAparelho::btnCopiarClick() {
  Memo1->selectAll();
  QGuiApplication::clipboard()->setText(Memo1->toPlainText());
  ui::Informacao(QStringLiteral("Conteúdo copiado com sucesso!"));
}

void TfrmLogAparelho::btnSairClick() { Close(); }
