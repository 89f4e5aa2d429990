#pragma once
// What the SAT tests share: the control interface of the test SAT library
// (tests/fiscal/sat/biblioteca), opened beside the driver (dlopen hands back
// the same loaded library) to set the device's scenarios and read the calls
// it received; a fixed owner for the drivers; the text of a SAT refusal.
#include <dlfcn.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "fiscal/sat/SATClass.h"
#include "fiscal/sat/VUVeSAT.h"
#include "support/FerramentasTeste.h"

namespace kvtest {

// A file's bytes, "<sem arquivo>" when it cannot be read.
inline QByteArray LerArquivoSAT(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// A document of tests/fiscal/sat/data.
inline QByteArray GoldenSAT(const char* nome) {
  return LerArquivoSAT(QDir(PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data"))).filePath(QString::fromUtf8(nome)));
}

// The message of the EVUVeSATErro f raises, or "<nenhum erro>".
inline QString MensagemErroSAT(const std::function<void()>& f) {
  try {
    f();
  } catch (const vvnSAT::EVUVeSATErro& e) {
    return e.Message();
  }
  return QStringLiteral("<nenhum erro>");
}

// What a driver reads of its component, fixed.
class DonoSATTeste : public vvnSAT::TSATDono {
 public:
  QString nomeDLL = QStringLiteral(KV_SAT_TESTE);
  QByteArray codigo = "12345678";
  int sessao = 4321;
  QString NomeDLL() const override { return nomeDLL; }
  QByteArray codigoDeAtivacao() override { return codigo; }
  int numeroSessao() const override { return sessao; }
};

class BibliotecaSATTeste {
 public:
  explicit BibliotecaSATTeste(const QString& caminho) {
    h_ = ::dlopen(caminho.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h_) throw std::runtime_error("biblioteca SAT de teste não abre");
    reiniciar_ = simbolo<void (*)()>("KVSAT_Reiniciar");
    cenario_ = simbolo<int (*)(const char*, const char*)>("KVSAT_Cenario");
    chamadas_ = simbolo<int (*)()>("KVSAT_Chamadas");
    chamada_ = simbolo<const char* (*)(int)>("KVSAT_Chamada");
    nargs_ = simbolo<int (*)(int)>("KVSAT_NumeroArgumentos");
    argumento_ = simbolo<const char* (*)(int, int)>("KVSAT_Argumento");
    reiniciar_();
  }
  ~BibliotecaSATTeste() {
    reiniciar_();
    ::dlclose(h_);
  }
  BibliotecaSATTeste(const BibliotecaSATTeste&) = delete;
  BibliotecaSATTeste& operator=(const BibliotecaSATTeste&) = delete;

  void Reiniciar() { reiniciar_(); }
  // False for a scenario the library does not know.
  bool Cenario(const char* nome, const QByteArray& valor) { return cenario_(nome, valor.constData()) == 1; }
  int Chamadas() const { return chamadas_(); }
  // The last call: the function's name, then its arguments as texts.
  QStringList UltimaChamada() const {
    const int i = chamadas_() - 1;
    if (i < 0) return {};
    QStringList r{QString::fromUtf8(chamada_(i))};
    for (int j = 0; j < nargs_(i); ++j) r << QString::fromUtf8(argumento_(i, j));
    return r;
  }

 private:
  template <class F>
  F simbolo(const char* nome) {
    void* p = ::dlsym(h_, nome);
    if (!p) throw std::runtime_error(nome);
    return reinterpret_cast<F>(p);
  }
  void* h_ = nullptr;
  void (*reiniciar_)() = nullptr;
  int (*cenario_)(const char*, const char*) = nullptr;
  int (*chamadas_)() = nullptr;
  const char* (*chamada_)(int) = nullptr;
  int (*nargs_)(int) = nullptr;
  const char* (*argumento_)(int, int) = nullptr;
};

// The component as the command tests use it: the test library on the stdcall
// driver, a Simples Nacional issuer, sessions from `sessao`, the three work
// folders under `pasta` (the caller initialises it).
inline void PrepararSATTeste(vvnSAT::TVUVeSAT& sat, const QTemporaryDir& pasta, std::function<int()> sessao) {
  sat.setModelo(vvnSAT::satDinamico_stdcall);
  sat.setNomeDLL(QString::fromUtf8(KV_SAT_TESTE));
  sat.Config.setEhUTF8(true);
  sat.Config.ide_CNPJ = QStringLiteral("11444777000161");
  sat.Config.ide_numeroCaixa = 1;
  sat.Config.emit_CNPJ = QStringLiteral("11222333000181");
  sat.Config.emit_IE = QStringLiteral("111111111111");
  sat.Config.infCFe_versaoDadosEnt = 0.07;
  sat.OnGetsignAC = [](QByteArray& c) { c = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"; };
  sat.OnGetNumeroSessao = [sessao = std::move(sessao)](int& n) { n = sessao(); };
  sat.ConfigArquivos.setPastaCFeVenda(pasta.filePath(QStringLiteral("Vendas")));
  sat.ConfigArquivos.setPastaCFeCancelamento(pasta.filePath(QStringLiteral("Cancelamentos")));
  sat.ConfigArquivos.setPastaEnvio(pasta.filePath(QStringLiteral("Enviado")));
}

}  // namespace kvtest
