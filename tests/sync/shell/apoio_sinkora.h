#pragma once
// What the companion's window tests share: fakes of the tray, the sound and
// the process launcher, the installed operations recording what ran, and a
// fixture with a working folder, manual timers and the area logs.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "QtApp.h"
#include "TestDatabase.h"
#include "common/FuncoesIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Timers.h"
#include "platform/media/Som.h"
#include "platform/os/SystemService.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/IconeBandeja.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "sync/shell/TfrmPrincipal.h"

namespace kvtest {

// The schema as the catalogue shows it: columns with type, length,
// precision, default and nullability, and the indexes.
inline QStringList RetratoEsquema(db::Connection& c) {
  QStringList r;
  auto q = NovaQuery(c);
  AbrirSQL(*q, QStringLiteral(
                   "select table_name || '.' || column_name || ' ' || data_type || ' ' || coalesce(character_maximum_length, 0)"
                   " || ' ' || coalesce(numeric_precision, 0) || ',' || coalesce(numeric_scale, 0) || ' ' ||"
                   " coalesce(column_default, '-') || ' ' || is_nullable as linha from information_schema.columns"
                   " where table_schema = 'public' union all select 'index ' || indexname || ' ' || indexdef"
                   " from pg_indexes where schemaname = 'public' order by 1"));
  for (; !q->Eof(); q->Next()) r << q->FieldByName(QStringLiteral("linha")).AsString();
  return r;
}

class BandejaFalsa : public ui::IconeBandeja {
 public:
  void setVisible(bool v) override { visivel = v; }
  bool Visible() const override { return visivel; }
  bool visivel = false;
};

// Installs a factory of fake tray icons for its lifetime.
class BandejasFalsas {
 public:
  BandejasFalsas() {
    anterior_ = ui::DefinirFabricaIconeBandeja([](const QIcon&, const QString&) { return std::make_unique<BandejaFalsa>(); });
  }
  ~BandejasFalsas() { ui::DefinirFabricaIconeBandeja(anterior_); }

 private:
  ui::FabricaIconeBandeja anterior_;
};

class SomFalso : public media::ServicoSom {
 public:
  SomFalso() { anterior_ = media::setServicoSom(this); }
  ~SomFalso() override { media::setServicoSom(anterior_); }
  bool Tocar(const QString& arquivo) override {
    tocados << arquivo;
    if (aoTocar) aoTocar();
    if (falhar) throw std::runtime_error("placa de som indisponível");
    return true;
  }
  QStringList tocados;
  bool falhar = false;
  std::function<void()> aoTocar;

 private:
  media::ServicoSom* anterior_ = nullptr;
};

// Starts nothing: records the starts, runs `aoIniciar` at the moment of each.
class LancadorFalso : public os::SystemService {
 public:
  LancadorFalso() { anterior_ = os::setSystemService(this); }
  ~LancadorFalso() override { os::setSystemService(anterior_); }
  QList<os::ProcessInfo> processes() override { return {}; }
  bool terminate(qint64) override { return false; }
  bool startDetached(const QString& programa, const QStringList&, const QString&) override {
    iniciados << programa;
    if (aoIniciar) aoIniciar();
    return iniciar;
  }
  QString computerName() override { return QStringLiteral("caixa01"); }
  QString hostName() override { return QStringLiteral("caixa01"); }
  QStringList resolveIPv4(const QString&) override { return {}; }
  QString localIPv4() override { return QStringLiteral("127.0.0.1"); }
  bool moveToTrash(const QString&) override { return false; }
  void sleep(int) override {}
  QStringList iniciados;
  bool iniciar = true;
  std::function<void()> aoIniciar;

 private:
  os::SystemService* anterior_ = nullptr;
};

// The operations of the later parts of the program: each records its name
// and runs the test's hook, which may check state or raise.
class OperacoesGravadas : public OperacoesSinkora {
 public:
  OperacoesGravadas() { DefinirOperacoesSinkora(this); }
  ~OperacoesGravadas() override { DefinirOperacoesSinkora(nullptr); }
  void BkpFTP(TfrmPrincipal& j) override { passo("BkpFTP", j); }
  void PedidoIFoodVersaoMerchant(TfrmPrincipal& j) override { passo("PedidoIFoodVersaoMerchant", j); }
  void BackupDropBox(TfrmPrincipal& j, bool manual) override { passo(manual ? "BackupDropBox(true)" : "BackupDropBox(false)", j); }
  void BuscarPedidosComandaWeb(TfrmPrincipal& j) override { passo("BuscarPedidosComandaWeb", j); }
  void ComandaWeb_Eventos(TfrmPrincipal& j) override { passo("ComandaWeb_Eventos", j); }
  void TesteIntegracaoIFood(TfrmPrincipal& j) override { passo("TesteIntegracaoIFood", j); }

  QStringList chamadas;
  std::function<void(const QString&, TfrmPrincipal&)> aoExecutar;

 private:
  void passo(const char* nome, TfrmPrincipal& j) {
    chamadas << QString::fromLatin1(nome);
    if (aoExecutar) aoExecutar(QString::fromLatin1(nome), j);
  }
};

// A working folder for the logs, manual timers, area logs installed, and
// the fakes above.
class SinkoraTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    app::setTimersManuais(true);
    trabalho_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(trabalho_->isValid());
    app::setWorkDir(trabalho_->path());
    InstalarLogArquivosArea();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(trabalho_->path() + QStringLiteral("/xdg")));
  }
  void TearDown() override {
    qunsetenv("XDG_CONFIG_HOME");
    DefinirSinkLog({});
    app::setWorkDir(QString());
    trabalho_.reset();
    DbTest::TearDown();
  }
  QString workDir() const { return trabalho_->path(); }
  // The lines of today's general log, without their time.
  QStringList linhasLogGeral() const { return linhasLog(QString(), QDate::currentDate()); }
  // The lines of a log area's (empty: the general log's) file of the day, without their time.
  QStringList linhasLog(const QString& area, const QDate& dia) const {
    QFile f(workDir() + QStringLiteral("/LOGS/") + (area.isEmpty() ? QString() : area + QLatin1Char('/')) +
            dia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      r << l.mid(QStringLiteral("yyyy-mm-dd hh:mm:ss - ").size());
    return r;
  }

  BandejasFalsas bandejas_;
  SomFalso som_;
  OperacoesGravadas operacoes_;

 private:
  std::unique_ptr<QTemporaryDir> trabalho_;
};

}  // namespace kvtest
