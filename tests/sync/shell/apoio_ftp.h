#pragma once
// An FTP server of the test's own on 127.0.0.1 (Debian's python3-pyftpdlib),
// over a folder: with or without the right to store files, plain or with
// explicit TLS required (a certificate made for 127.0.0.1 with the openssl
// command), and optionally holding its first greeting until the test opens a
// gate (a file), so a test can tell what the client's side does meanwhile.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "CertificadoTeste.h"

namespace kvtest {

inline bool TemPyftpdlib(bool tls = false) {
  return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"), tls ? QStringLiteral("import pyftpdlib, OpenSSL") : QStringLiteral("import pyftpdlib")}) == 0;
}

struct OpcoesFtp {
  bool escrita = true;       // the account may store (and delete) files
  bool tls = false;          // AUTH TLS required on the control and the data connections
  bool portaoNaSaudacao = false;  // the first greeting waits for AbrirPortao()
};

class ServidorFtpLocal {
 public:
  static constexpr const char* kUsuario = "bkp";
  static constexpr const char* kSenha = "segredo-ftp";

  ServidorFtpLocal(const QString& raiz, OpcoesFtp opcoes = {}) {
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    porta = livre.serverPort();
    livre.close();
    if (opcoes.tls) {
      const QString crt = pasta_.filePath(QStringLiteral("ftp.crt.pem"));
      const QString key = pasta_.filePath(QStringLiteral("ftp.key.pem"));
      if (!ExecutarOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                            QStringLiteral("-out"), crt}))
        return;
      autoridade = crt;
      chave_ = key;
    }
    portao = opcoes.portaoNaSaudacao ? pasta_.filePath(QStringLiteral("portao")) : QString();
    const QString script = QStringLiteral(R"PY(
import os, sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
porta, raiz, escrita, crt, chave, portao = sys.argv[1:7]
base = FTPHandler
if crt:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
    base = TLS_FTPHandler
    class Dados(TLS_DTPHandler):
        # A client that starts the data connection's handshake before its
        # STOR (curl does) is not taken for one that went away.
        def readable(self):
            if self._ssl_accepting:
                return True
            return super().readable()
class Atendente(base):
    def handle(self):
        if portao:
            open(portao + '.conectado', 'w').close()
            while not os.path.exists(portao):
                time.sleep(0.01)
        super().handle()
if crt:
    Atendente.certfile = crt
    Atendente.keyfile = chave
    Atendente.dtp_handler = Dados
    Atendente.tls_control_required = True
    Atendente.tls_data_required = True
autorizador = DummyAuthorizer()
autorizador.add_user('bkp', 'segredo-ftp', raiz, perm='elradfmw' if escrita == '1' else 'elr')
Atendente.authorizer = autorizador
FTPServer(('127.0.0.1', int(porta)), Atendente).serve_forever()
)PY");
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    proc_.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), script, QString::number(porta), raiz, opcoes.escrita ? QStringLiteral("1") : QStringLiteral("0"),
                 autoridade, chave_, portao});
    // Ready once the port answers; a held greeting is not waited for.
    for (int i = 0; i < 200 && proc_.state() != QProcess::NotRunning; ++i) {
      if (portao.isEmpty() ? portaAberta() : portaOcupada()) {
        pronto = true;
        break;
      }
      proc_.waitForFinished(50);
    }
  }
  ~ServidorFtpLocal() {
    AbrirPortao();
    proc_.kill();
    proc_.waitForFinished(2000);
  }
  ServidorFtpLocal(const ServidorFtpLocal&) = delete;
  ServidorFtpLocal& operator=(const ServidorFtpLocal&) = delete;

  // A client has connected and waits for the held greeting.
  bool ClienteEsperando() const { return !portao.isEmpty() && QFile::exists(portao + QStringLiteral(".conectado")); }
  void AbrirPortao() {
    if (portao.isEmpty() || QFile::exists(portao)) return;
    QFile f(portao);
    f.open(QIODevice::WriteOnly);
  }
  QString Saida() { return QString::fromUtf8(proc_.readAll()); }

  bool pronto = false;
  quint16 porta = 0;
  QString autoridade;  // the server's certificate, PEM (the authority to trust); empty without TLS
  QString portao;

 private:
  bool portaAberta() {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, porta);
    return s.waitForConnected(50);
  }
  // With a held greeting a connection would take the gate's turn: the port
  // is probed by trying to bind it instead.
  bool portaOcupada() {
    QTcpServer t;
    const bool livre = t.listen(QHostAddress::LocalHost, porta);
    t.close();
    return !livre;
  }
  QTemporaryDir pasta_;
  QString chave_;
  QProcess proc_;
};

}  // namespace kvtest
