#pragma once
// What the ticket tests share: the printers of a test, each a port of its own
// (refusing or failing on demand), and golden texts compared character by
// character.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <memory>
#include <string>

#include "platform/devices/PosPrinter.h"
#include "platform/ini/IniFile.h"
#include "printing/ImpressoraPOS.h"
#include "shell/Settings.h"

namespace imptest {

// A golden text as written below: each line ends with "|" (so trailing blanks
// show), lines are joined by CR LF and the last one has none.
inline QString Ouro(const char* texto) {
  QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
  for (QString& l : linhas) {
    EXPECT_TRUE(l.endsWith(QLatin1Char('|'))) << l.toStdString();
    l.chop(1);
  }
  return linhas.join(QStringLiteral("\r\n"));
}

// Shows the first difference of two long texts.
inline std::string Diferenca(const QString& a, const QString& b) {
  int i = 0;
  while (i < a.size() && i < b.size() && a.at(i) == b.at(i)) ++i;
  auto trecho = [&](const QString& s) {
    return s.mid(std::max(0, i - 60), 100).replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).toStdString();
  };
  return "primeira diferença na posição " + std::to_string(i) + "\n obtido:   " + trecho(a) + "\n esperado: " + trecho(b);
}

// Every printer of the test is a port of its own, by address (the section's
// IMPRESSORA): what it received, job by job, in the order of the whole call.
class Impressoras {
 public:
  struct Job {
    QString impressora;
    QString texto;  // as the text model prints it (tags translated, Windows-1252 read back)
  };

  Impressoras() {
    p.setFabricaPorta([this](const QString& e) { return std::make_unique<Porta>(*this, e); });
    DefinirPosPrinterPrincipal(&p);
    DefinirAvisoBarraStatus([this](const QString& t) { status << t; });
  }
  ~Impressoras() {
    DefinirPosPrinterPrincipal(nullptr);
    DefinirAvisoBarraStatus(nullptr);
  }
  Impressoras(const Impressoras&) = delete;
  Impressoras& operator=(const Impressoras&) = delete;

  QStringList textos(const QString& impressora) const {
    QStringList r;
    for (const Job& j : jobs)
      if (j.impressora == impressora) r << j.texto;
    return r;
  }
  QStringList ordem() const {
    QStringList r;
    for (const Job& j : jobs) r << j.impressora;
    return r;
  }

  // A printer of a worker's own (DefinirFabricaImpressoraTrabalho) on the same ports.
  std::unique_ptr<dev::PosPrinter> nova() {
    auto q = std::make_unique<dev::PosPrinter>();
    q->setFabricaPorta([this](const QString& e) { return std::make_unique<Porta>(*this, e); });
    return q;
  }

  dev::PosPrinter p;
  QVector<Job> jobs;
  QMap<QString, int> tentativas;  // ports opened, by printer
  QSet<QString> recusadas;        // the port does not open
  QSet<QString> semPapel;         // the port opens, every write fails
  QStringList status;

 private:
  class Porta : public dev::PortaImpressora {
   public:
    Porta(Impressoras& dono, const QString& endereco) : dono_(dono), endereco_(endereco) {}
    QString descricao() const override { return endereco_; }
    void abrir() override {
      ++dono_.tentativas[endereco_];
      if (dono_.recusadas.contains(endereco_)) throw dev::PosPrinterErro(QStringLiteral("Conexão recusada"));
      aberta_ = true;
    }
    bool aberta() const override { return aberta_; }
    void escrever(const QByteArray& bytes) override {
      if (dono_.semPapel.contains(endereco_)) throw dev::PosPrinterErro(QStringLiteral("Impressora sem papel"));
      job_ += bytes;
    }
    void concluir() override {
      dono_.jobs << Job{endereco_, QString::fromLatin1(job_)};
      job_.clear();
    }
    void fechar() override { aberta_ = false; }

   private:
    Impressoras& dono_;
    QString endereco_;
    QByteArray job_;
    bool aberta_ = false;
  };
};

// The day's log under the program folder `pasta` (Windows-1252 as written); empty when none.
inline QString LogDoDia(const QString& pasta) {
  QDirIterator it(pasta + QStringLiteral("/Logs"), {QStringLiteral("ZandriFood.log")}, QDir::Files,
                  QDirIterator::Subdirectories);
  if (!it.hasNext()) return QString();
  QFile f(it.next());
  f.open(QIODevice::ReadOnly);
  return QString::fromLatin1(f.readAll());
}

// A printer section of impressoras.ini for the test's printers: the text
// model, the section's name as its address, and its columns.
inline void SecaoImpressora(const QString& secao, int colunas) {
  ini::IniFile f(ArquivoImpressoras());
  f.WriteInteger(secao, QStringLiteral("MODELO"), 0);
  f.WriteString(secao, QStringLiteral("IMPRESSORA"), secao);
  f.WriteInteger(secao, QStringLiteral("COLUNAS"), colunas);
}

}  // namespace imptest
