/*
 * Turns a ";"-separated file into data rows and drives their import one at a time. The form reads
 * the chosen file whole, passes its lines to the derived class's Importar, keeps the result and
 * shows the closing message built from it. ImportarLinhas is the loop meant for such an import: it
 * skips blank rows, calls back for each remaining one and turns a failure into a counted, logged
 * refusal. A lost connection is passed on and ends the run.
 */
#include "catalog/ImportacaoCsv.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <stdexcept>

#include "platform/app/AppPaths.h"
#include "platform/db/Errors.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/DailyLog.h"
#include "shell/Utilidades.h"

QStringList LerLinhasArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                 .arg(caminho, f.errorString())
                                 .toStdString());
  return txt::LinhasDoTexto(txt::DecodificarTexto(f.readAll()));
}

QVector<LinhaDados> LinhasDeDados(const QStringList& linhas, int cabecalho) {
  QVector<LinhaDados> dados;
  // Starting at cabecalho also covers a file shorter than its header: the loop does not run and
  // the result is empty.
  for (qsizetype i = cabecalho; i < linhas.size(); ++i) {
    QString resto = linhas[i];
    resto.remove(QLatin1Char(';'));
    // The stripped copy serves the blank test only; the row keeps its original text. The number
    // counts header and blank lines too: with 3 header lines the first data row has index 3 and
    // number 4.
    if (!resto.trimmed().isEmpty()) dados.push_back({static_cast<int>(i) + 1, linhas[i]});
  }
  return dados;
}

CamposCsv::CamposCsv(const QString& linha) : campos_(DividirTexto(linha, QStringLiteral(";"))) {}

QVariant TextoOuNulo(const QString& texto) { return texto.isEmpty() ? QVariant() : QVariant(texto); }

QString MaiusculasAZ(const QString& texto) {
  QString r = texto;
  // Works on character codes, not on the locale: "b" is 98, minus 32 gives 66, which is "B".
  for (QChar& c : r)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
  return r;
}

bool LerNumeroBrasileiro(const QString& texto, double& valor) {
  // The reader below takes a comma or a point as the decimal separator; here
  // only the comma is one.
  if (texto.contains(QLatin1Char('.'))) return false;
  return txt::TryStrToFloat(texto, valor);
}

double NumeroBrasileiroOuZero(const QString& texto) {
  double v = 0;
  // A failed read returns the literal 0.0 and not v, so it does not matter what the reader left in
  // v.
  return LerNumeroBrasileiro(texto, v) ? v : 0.0;
}

// The parameter has to stay a reference: a copy would be cut down to std::exception and the cast
// to db::Error could not succeed.
QString MotivoFalha(const std::exception& e) {
  if (const auto* erro = dynamic_cast<const db::Error*>(&e)) {
    // 22001: a text longer than its column.
    if (erro->sqlState() == QLatin1String("22001"))
      return QStringLiteral("um dos campos é maior do que o cadastro aceita (%1)").arg(erro->message());
    return erro->message();
  }
  // Reading what() as UTF-8 matches LinhaRecusada, which stores its reason through toStdString, so
  // accented letters survive.
  return QString::fromUtf8(e.what());
}

ResultadoImportacao ImportarLinhas(const QStringList& linhas, int cabecalho, const QString& assunto,
                                   const std::function<void(const QString& linha)>& importarLinha,
                                   const std::function<void(const LinhaDados&, const QString& motivo)>& aoRecusar,
                                   const std::function<void()>& aCadaLinha) {
  ResultadoImportacao r;
  for (const LinhaDados& linha : LinhasDeDados(linhas, cabecalho)) {
    try {
      importarLinha(linha.texto);
      // Reached only when importarLinha returns, so a row whose commit throws inside the callback
      // counts as refused.
      ++r.importadas;
      r.ultimaImportada = true;
    } catch (const db::ConnectionLost&) {
      // Handlers are tried in order, so this one stands ahead of the general one; otherwise a lost
      // connection could pass for a single refused row. The counts so far are lost with r, as the
      // caller gets the exception and no result.
      throw;
    } catch (const std::exception& e) {
      ++r.recusadas;
      r.ultimaImportada = false;
      r.linhasRecusadas.push_back(linha.numero);
      const QString motivo = MotivoFalha(e);
      GravarLogDiario(QStringLiteral("%1: linha %2 não importada: %3").arg(assunto).arg(linha.numero).arg(motivo), 1);
      if (aoRecusar) aoRecusar(linha, motivo);
    }
    // Runs after refused rows as well, and outside the try: an exception raised here ends the
    // import.
    if (aCadaLinha) aCadaLinha();
  }
  return r;
}

QString MensagemFinalImportacao(const ResultadoImportacao& r) {
  // With no refusals, ultimaImportada is false only if no row was processed, and the empty text
  // then means there is nothing to tell.
  if (r.recusadas == 0) return r.ultimaImportada ? QStringLiteral("Importação realizada com sucesso.") : QString();
  QStringList numeros;
  // Lists at most 20 line numbers. With 25 refusals the message shows the first 20 and "...",
  // while the count still says 25.
  for (qsizetype i = 0; i < r.linhasRecusadas.size() && i < 20; ++i) numeros << QString::number(r.linhasRecusadas[i]);
  if (r.linhasRecusadas.size() > 20) numeros << QStringLiteral("...");
  return QStringLiteral("Importação concluída com falhas: %1 linha(s) importada(s) e %2 linha(s) não importada(s)"
                        " (linhas do arquivo: %3). Os motivos estão no log do sistema.")
      .arg(r.importadas)
      .arg(r.recusadas)
      .arg(numeros.join(QStringLiteral(", ")));
}

// ================================================================ the form

TfrmImportadorCsv::TfrmImportadorCsv(QWidget* owner, const QString& caption) : TfrmModelo(owner) {
  setCaption(caption);
  resize(560, 200);
  btImportar = adicionarBotao(QStringLiteral("Importar"), [this] { btImportarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  // Built with PnlDados as parent, the layout installs itself on that panel and is owned by it.
  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(12, 10, 12, 10);
  lbArquivo = new QLabel(QStringLiteral("Selecione o arquivo para importação"), PnlDados);
  edArquivo = new QLineEdit(PnlDados);
  edArquivo->setObjectName(QStringLiteral("edArquivo"));
  btSelecionarArquivo = new TBotaoPainel(QStringLiteral(". . ."), PnlDados);
  btSelecionarArquivo->setStyleSheet(QStringLiteral("min-width: 32px; padding: 2px 6px;"));
  // The form is the connection's context object, so Qt drops the connection when the form is
  // destroyed and the captured this is not used afterwards.
  connect(btSelecionarArquivo, &QPushButton::clicked, this, [this] { executar([this] { btSelecionarArquivoClick(); }); });
  g->addWidget(lbArquivo, 0, 0, 1, 2);
  g->addWidget(edArquivo, 1, 0);
  g->addWidget(btSelecionarArquivo, 1, 1);
  // Row 2 is empty and takes the spare height, which keeps the label and the edit at the top.
  g->setRowStretch(2, 1);
}

void TfrmImportadorCsv::btSelecionarArquivoClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Open;
  pedido.directory = app::programDir();
  pedido.filter = QStringLiteral("CSV (*.csv)");
  const QString escolhido = ui::dialogs().file(pedido);
  // An empty answer leaves the path already in the edit untouched.
  if (!escolhido.isEmpty()) edArquivo->setText(escolhido);
}

void TfrmImportadorCsv::btImportarClick() {
  const QString caminho = edArquivo->text();
  // isFile is false for a folder as well as for a missing path, so both end in the same warning.
  if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
    ui::Aviso(QStringLiteral("Arquivo não localizado, verifique..."));
    return;
  }
  // If reading or importing throws, the assignment does not happen and UltimoResultado still holds
  // the previous run.
  UltimoResultado = Importar(LerLinhasArquivo(caminho));
  const QString mensagem = MensagemFinalImportacao(UltimoResultado);
  if (!mensagem.isEmpty()) ui::Informacao(mensagem);
}

void TfrmImportadorCsv::btCancelarClick() { Close(); }

void TfrmImportadorCsv::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    // Cleared before closing, so code that looks at Key after this handler does not see Escape
    // again.
    Key = 0;
    Close();
  }
}
