#pragma once
// Helpers of the start-up tests: a QApplication, a fixed computer (name and
// addresses), databases made from the base schema only, and a fixture that
// runs the start against a database of its own with scripted dialogs and
// recording hooks.
#include <gtest/gtest.h>

#include <QApplication>

#include "QtApp.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <unistd.h>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/os/SystemService.h"
#include "ScriptedDialogs.h"
#include "shell/dialogs/TfrmServidor.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "TestDatabase.h"

namespace starttest {

inline void garantirQApplication() { kvtest::ensureQApplication(); }

// This computer as the tests see it.
class ComputadorFixo : public os::SystemService {
 public:
  QString nome = QStringLiteral("pdv-balcao");
  QString ip = QStringLiteral("192.168.10.20");

  ComputadorFixo() : anterior_(os::setSystemService(this)) {}
  ~ComputadorFixo() override { os::setSystemService(anterior_); }

  QList<os::ProcessInfo> processes() override { return {}; }
  bool terminate(qint64) override { return false; }
  bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
  QString computerName() override { return nome; }
  QString hostName() override { return nome; }
  QStringList resolveIPv4(const QString& name) override {
    if (QHostAddress(name).protocol() == QAbstractSocket::IPv4Protocol) return {name};
    if (name == nome) return {QStringLiteral("127.0.1.1")};
    return {};
  }
  QString localIPv4() override { return ip; }
  bool moveToTrash(const QString&) override { return false; }
  void sleep(int) override {}

 private:
  os::SystemService* anterior_;
};

inline QString pastaFontes() {
  const QString env = qEnvironmentVariable("KV_SOURCE_DIR");
  if (!env.isEmpty() && QFileInfo::exists(env + QStringLiteral("/db/base_schema.sql"))) return env;
  for (QDir d(QCoreApplication::applicationDirPath()); ; ) {
    if (QFileInfo::exists(d.filePath(QStringLiteral("db/base_schema.sql")))) return d.absolutePath();
    if (!d.cdUp()) break;
  }
  for (QDir d(QDir::currentPath()); ; ) {
    if (QFileInfo::exists(d.filePath(QStringLiteral("db/base_schema.sql")))) return d.absolutePath();
    if (!d.cdUp()) break;
  }
  return QString();
}

inline QString lerTexto(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("não foi possível ler " + caminho).toStdString());
  return QString::fromUtf8(f.readAll());
}

// A database as a new installation has it: the base schema and its seed, no
// version of the upgrade applied.
class BancoInstalado {
 public:
  BancoInstalado() {
    static std::atomic<int> contador{0};
    nome_ = QStringLiteral("kvs_%1_%2").arg(getpid()).arg(contador++);
    const QString fontes = pastaFontes();
    if (fontes.isEmpty()) throw std::runtime_error("db/base_schema.sql não encontrado (defina KV_SOURCE_DIR)");
    auto admin = db::makeConnection(kvtest::TestDatabase::adminSettings());
    admin->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(nome_));
    admin->exec(QStringLiteral("create database \"%1\" encoding 'UTF8' template template0").arg(nome_));
    auto c = connect();
    c->execScript(lerTexto(fontes + QStringLiteral("/db/base_schema.sql")));
    c->execScript(lerTexto(fontes + QStringLiteral("/db/base_seed.sql")));
  }
  ~BancoInstalado() {
    try {
      auto admin = db::makeConnection(kvtest::TestDatabase::adminSettings());
      admin->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(nome_));
    } catch (...) {
    }
  }
  BancoInstalado(const BancoInstalado&) = delete;
  BancoInstalado& operator=(const BancoInstalado&) = delete;
  const QString& name() const { return nome_; }
  std::unique_ptr<db::Connection> connect() const {
    db::ConnectionSettings s = kvtest::TestDatabase::adminSettings();
    s.database = nome_;
    return db::makeConnection(s);
  }

 private:
  QString nome_;
};

// A TCP port on 127.0.0.1 where nothing listens.
inline int portaFechada() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 9;
  const int porta = s.serverPort();
  s.close();
  return porta;
}

// Fixture: a temporary program folder, a fixed computer, the main form's
// services as at process start (no connection installed: the start makes its
// own), scripted dialogs, and hooks that record what the start asked for.
class InicioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    garantirQApplication();
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    app::setProgramDir(dir_->path());
    MenuServices::instance().reiniciar();
    MenuServices::instance().setConexao(nullptr);
    Projeto = TProjeto{};
    GanchosMenu& g = MenuServices::instance().ganchos();
    g.AtivarTimer = [this](const QString& nome) { timers << nome; };
    g.AbrirDadosEmpresa = [this](int aba) { abasEmpresa << aba; };
    // The server prompt is the only form the start shows by itself.
    modal_ = std::make_unique<kvtest::ModalScript>([this](QDialog& form) -> int {
      auto* servidor = dynamic_cast<TfrmServidor*>(&form);
      if (!servidor) {
        ADD_FAILURE() << "formulário inesperado: " << form.metaObject()->className();
        return 0;
      }
      ++promptsServidor;
      servidor->edServidor->setText(respostaServidor);
      if (respostaServidor.trimmed().isEmpty())
        servidor->btCancelarClick();
      else
        servidor->btConfirmarClick();
      return servidor->ModalResult;
    });
  }

  void TearDown() override {
    modal_.reset();
    MenuServices::instance().reiniciar();
    MenuServices::instance().setConexao(nullptr);
    Projeto = TProjeto{};
    app::setClock({});
    app::setProgramDir(QString());
    dir_.reset();
  }

  QString programDir() const { return dir_->path(); }
  QString caminho(const QString& relativo) const { return dir_->path() + QLatin1Char('/') + relativo; }

  void escrever(const QString& relativo, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho(relativo)).absolutePath());
    QFile f(caminho(relativo));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // config.ini [BANCO_DADOS] for a database of the test cluster; an empty
  // server or database leaves that key out.
  void configurarBanco(const QString& servidor, const QString& banco, int porta = -1) {
    const db::ConnectionSettings admin = kvtest::TestDatabase::adminSettings();
    QByteArray ini = "[BANCO_DADOS]\r\n";
    if (!servidor.isEmpty()) ini += "SERVER=" + servidor.toUtf8() + "\r\n";
    if (!banco.isEmpty()) ini += "NOMEBD=" + banco.toUtf8() + "\r\n";
    ini += "PORTA=" + QByteArray::number(porta < 0 ? admin.port : porta) + "\r\n";
    ini += "USUARIO=" + admin.username.toUtf8() + "\r\n";
    escrever(QStringLiteral("config.ini"), ini + extrasConfig);
  }

  // Lines of the day's log below the program folder.
  QStringList linhasLog() const {
    QStringList linhas;
    QDirIterator it(programDir(), {QStringLiteral("ZandriFood.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) linhas << QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    return linhas;
  }

  ComputadorFixo computador;
  QByteArray extrasConfig;
  QString respostaServidor;
  int promptsServidor = 0;
  QStringList timers;
  QList<int> abasEmpresa;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<kvtest::ModalScript> modal_;
};

}  // namespace starttest
