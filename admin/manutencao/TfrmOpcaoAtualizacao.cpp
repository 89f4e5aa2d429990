#include "admin/manutencao/TfrmOpcaoAtualizacao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <chrono>
#include <exception>

#include "admin/manutencao/TfAtualizadorAutomatico.h"

namespace {

const QString kPaginaNotas = QStringLiteral("historico.html");

// The page's text: the charset of its Content-Type, else of its meta tag,
// else UTF-8. Windows pages name code pages the decoder may not know: those
// read as Latin-1, which holds the Portuguese letters.
QString decodificarPagina(const QByteArray& corpo, const QByteArray& tipo) {
  QByteArray nome;
  const int i = tipo.toLower().indexOf("charset=");
  if (i >= 0) {
    nome = tipo.mid(i + 8);
    const int fim = nome.indexOf(';');
    if (fim >= 0) nome.truncate(fim);
    nome = nome.trimmed();
    if (nome.startsWith('"') && nome.endsWith('"') && nome.size() >= 2) nome = nome.mid(1, nome.size() - 2);
  }
  if (!nome.isEmpty()) {
    QStringDecoder pelonome(nome.constData());
    if (pelonome.isValid()) return pelonome.decode(corpo);
    const QByteArray n = nome.toLower();
    if (n.contains("1252") || n.contains("8859")) return QString::fromLatin1(corpo);
  }
  const auto html = QStringConverter::encodingForHtml(corpo);
  if (html) return QStringDecoder(*html).decode(corpo);
  return QString::fromLatin1(corpo);  // a meta charset the decoder does not know (windows-1252 ...)
}

}  // namespace

TfrmOpcaoAtualizacao::TfrmOpcaoAtualizacao(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmOpcaoAtualizacao"));
  setCaption(QStringLiteral("Atualização"));
  resize(640, 480);

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(10, 8, 10, 8);
  dados->setSpacing(8);
  lbPergunta = new QLabel(QStringLiteral("Deseja atualizar o sistema?"), PnlDados);
  lbPergunta->setObjectName(QStringLiteral("lbPergunta"));
  lbPergunta->setAlignment(Qt::AlignCenter);
  QFont negrito = lbPergunta->font();
  negrito.setBold(true);
  negrito.setPointSize(negrito.pointSize() + 3);
  lbPergunta->setFont(negrito);
  dados->addWidget(lbPergunta);

  Release = new QFrame(PnlDados);
  Release->setObjectName(QStringLiteral("Release"));
  auto* release = new QVBoxLayout(Release);
  release->setContentsMargins(0, 0, 0, 0);
  WebBrowser = new QTextBrowser(Release);
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  // The page is shown, not browsed: a link never loads a file or another address.
  WebBrowser->setOpenLinks(false);
  WebBrowser->setOpenExternalLinks(false);
  release->addWidget(WebBrowser);
  dados->addWidget(Release, 1);

  btSim = adicionarBotao(QStringLiteral("SIM"), [this] { btSimClick(); });
  btNao = adicionarBotao(QStringLiteral("NÃO"), [this] { btNaoClick(); });
}

TfrmOpcaoAtualizacao::~TfrmOpcaoAtualizacao() { aguardarBusca(); }

QString TfrmOpcaoAtualizacao::EnderecoNotas() {
  return TfAtualizadorAutomatico::EnderecoServidor() + QStringLiteral("/Kestrova/") + kPaginaNotas;
}

void TfrmOpcaoAtualizacao::FormShow() {
  TfrmModelo::FormShow();
  FOpcao = -1;
  carregarNotas();
}

void TfrmOpcaoAtualizacao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btNaoClick();
  }
}

void TfrmOpcaoAtualizacao::btSimClick() {
  FOpcao = 0;
  Close();
}

void TfrmOpcaoAtualizacao::btNaoClick() {
  FOpcao = -1;
  Close();
}

void TfrmOpcaoAtualizacao::aguardarBusca() {
  if (busca_.joinable()) busca_.join();
}

void TfrmOpcaoAtualizacao::carregarNotas() {
  aguardarBusca();
  notasCarregadas_ = false;
  const int geracao = ++geracao_;
  WebBrowser->setPlainText(QStringLiteral("Carregando as novidades da versão..."));
  // The worker only asks the server; the answer reaches the panel on the GUI
  // thread. The destructor waits for the worker, so `this` outlives it.
  busca_ = std::thread([this, geracao] {
    QString texto;
    bool html = false;
    try {
      const http::Response r = TfAtualizadorAutomatico::BuscarArquivoServidor(kPaginaNotas, 3000, 10000);
      if (!r.answered())
        texto = QStringLiteral("Não foi possível carregar as novidades da versão: ") + r.error();
      else if (!r.ok())
        texto = QStringLiteral("Não foi possível carregar as novidades da versão (HTTP %1).").arg(r.status());
      else {
        texto = decodificarPagina(r.body(), r.header("Content-Type"));
        html = true;
      }
    } catch (const std::exception& e) {
      texto = QStringLiteral("Não foi possível carregar as novidades da versão: ") + QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this, geracao, texto, html] {
          if (geracao == geracao_) mostrarNotas(texto, html);
        },
        Qt::QueuedConnection);
  });
}

void TfrmOpcaoAtualizacao::mostrarNotas(const QString& texto, bool html) {
  if (html)
    WebBrowser->setHtml(texto);
  else
    WebBrowser->setPlainText(texto);
  notasCarregadas_ = true;
}

bool TfrmOpcaoAtualizacao::AguardarNotas(int ms) {
  const QDeadlineTimer prazo(ms);
  while (!notasCarregadas_ && !prazo.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!notasCarregadas_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return notasCarregadas_;
}
