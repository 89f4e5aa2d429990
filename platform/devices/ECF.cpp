/*
 * Supplies the objects that stand for the fiscal printer and the card client, and the names of
 * their states and operations. CriarECF and CriarTEF ask an installed factory for an object and
 * otherwise build a default one that refuses to work. Creating a default object succeeds; the
 * refusal comes as an ECFErro from a later call. Both factories are shared by the whole process,
 * and one mutex guards reading and replacing them.
 */
#include "platform/devices/ECF.h"

#include <mutex>

namespace dev {

QString MensagemECFIndisponivel() { return QStringLiteral("ECF não disponível nesta instalação."); }
QString MensagemTEFIndisponivel() { return QStringLiteral("TEF não disponível nesta instalação."); }

QString NomeEstadoECF(EstadoECF estado) {
  // With no default case, a compiler that checks enum switches can point out a state added without
  // a name. The return after the switch covers a number cast to the enum that matches no state.
  switch (estado) {
    case EstadoECF::estNaoInicializada: return QStringLiteral("estNaoInicializada");
    case EstadoECF::estDesconhecido: return QStringLiteral("estDesconhecido");
    case EstadoECF::estLivre: return QStringLiteral("estLivre");
    case EstadoECF::estVenda: return QStringLiteral("estVenda");
    case EstadoECF::estPagamento: return QStringLiteral("estPagamento");
    case EstadoECF::estRelatorio: return QStringLiteral("estRelatorio");
    case EstadoECF::estBloqueada: return QStringLiteral("estBloqueada");
    case EstadoECF::estRequerZ: return QStringLiteral("estRequerZ");
    case EstadoECF::estRequerX: return QStringLiteral("estRequerX");
    case EstadoECF::estNaoFiscal: return QStringLiteral("estNaoFiscal");
  }
  return QStringLiteral("estDesconhecido");
}

QString NomeOperacaoECF(OperacaoECF operacao) {
  switch (operacao) {
    case OperacaoECF::opeAbreGerencial: return QStringLiteral("opeAbreGerencial");
    case OperacaoECF::opePulaLinhas: return QStringLiteral("opePulaLinhas");
    case OperacaoECF::opeSubTotalizaCupom: return QStringLiteral("opeSubTotalizaCupom");
    case OperacaoECF::opeFechaCupom: return QStringLiteral("opeFechaCupom");
    case OperacaoECF::opeCancelaCupom: return QStringLiteral("opeCancelaCupom");
    case OperacaoECF::opeFechaGerencial: return QStringLiteral("opeFechaGerencial");
    case OperacaoECF::opeFechaVinculado: return QStringLiteral("opeFechaVinculado");
    case OperacaoECF::opeImprimePagamentos: return QStringLiteral("opeImprimePagamentos");
  }
  // Unlike an unknown state, an unknown operation has no name to fall back on and gives an empty
  // text.
  return QString();
}

namespace {

// No printer protocol is spoken here: connecting refuses, and so does every
// command (none can run on a printer that is not connected).
class ECFIndisponivel final : public ECF {
 public:
  // [[noreturn]] lets the overrides that return a value consist of this call alone, with no dummy
  // result to invent.
  [[noreturn]] static void recusar() { throw ECFErro(MensagemECFIndisponivel()); }
  void Ativar() override { recusar(); }
  // Does nothing instead of refusing, so cleanup code can disconnect without first checking
  // whether a connection was made.
  void Desativar() override {}
  bool Ativo() const override { return false; }
  // Answers without raising, so a caller can ask for the state before connecting. The queries for
  // totals, rates and counters do refuse, because a made-up zero could pass for a real reading.
  EstadoECF Estado() override { return EstadoECF::estNaoInicializada; }
  std::vector<AliquotaECF> Aliquotas() override { recusar(); }
  std::vector<FormaPagamentoECF> FormasPagamento() override { recusar(); }
  int NumCupom() override { recusar(); }
  double Subtotal() override { recusar(); }
  double TotalPago() override { recusar(); }
  int LinhasEntreCupons() override { recusar(); }
  void TestaPodeAbrirCupom() override { recusar(); }
  void DefinirRodape(const RodapeCupomECF&) override { recusar(); }
  void AbreCupom(const QString&, const QString&, const QString&) override { recusar(); }
  void VendeItem(const QString&, const QString&, const QString&, double, double, double, const QString&,
                 const QString&, const QString&, int) override {
    recusar();
  }
  void SubtotalizaCupom(double, const QString&) override { recusar(); }
  void EfetuaPagamento(const QString&, double, const QString&) override { recusar(); }
  void FechaCupom(const QString&) override { recusar(); }
  void CancelaCupom() override { recusar(); }
  void SubtotalizaNaoFiscal(double, const QString&) override { recusar(); }
  void EfetuaPagamentoNaoFiscal(const QString&, double, const QString&) override { recusar(); }
  void FechaNaoFiscal(const QString&) override { recusar(); }
  void CancelaNaoFiscal() override { recusar(); }
  void AbreRelatorioGerencial() override { recusar(); }
  void LinhaRelatorioGerencial(const QString&) override { recusar(); }
  void AbreCupomVinculado(const QString&, const QString&, double) override { recusar(); }
  void LinhaCupomVinculado(const QString&) override { recusar(); }
  void FechaRelatorio() override { recusar(); }
  void PulaLinhas(int) override { recusar(); }
  void CortaPapel() override { recusar(); }
  void CorrigeEstadoErro() override { recusar(); }
  void LeituraX() override { recusar(); }
  void LeituraMemoriaFiscal(const QDate&, const QDate&, bool) override { recusar(); }
  void LeituraMemoriaFiscal(int, int, bool) override { recusar(); }
  void ReducaoZ() override { recusar(); }
};

// No vendor card client runs here: it is never initialised and refuses to start.
class TEFIndisponivel final : public TEF {
 public:
  [[noreturn]] static void recusar() { throw ECFErro(MensagemTEFIndisponivel()); }
  int GPAtual() const override { return gpNenhum; }
  bool Inicializado(int) const override { return false; }
  void Inicializar(int) override { recusar(); }
  bool CRT(double, const QString&, int) override { recusar(); }
  bool ADM(int) override { recusar(); }
  // There is nothing to undo, since CRT raises before any transaction can start.
  void CancelarTransacoesPendentes() override {}
  bool MouseTecladoBloqueados() const override { return false; }
  // The request is ignored, which keeps MouseTecladoBloqueados truthful with its constant false.
  void BloquearMouseTeclado(bool) override {}
};

// One lock for both factories. It is not recursive, so code that holds it must not call the
// Definir or Criar functions.
std::mutex& trava() {
  static std::mutex m;
  return m;
}
// Hands out a reference to the shared factory, so use it only while holding trava().
FabricaECF& fabricaEcf() {
  static FabricaECF f;
  return f;
}
FabricaTEF& fabricaTef() {
  static FabricaTEF f;
  return f;
}

}  // namespace

// The swap happens in one step under the lock, so two threads installing factories each get back
// the one they really replaced. Objects created earlier are not affected.
FabricaECF DefinirFabricaECF(FabricaECF fabrica) {
  std::lock_guard l(trava());
  return std::exchange(fabricaEcf(), std::move(fabrica));
}

// Passing the returned factory back in later restores the previous state, including the default
// when that factory was empty.
FabricaTEF DefinirFabricaTEF(FabricaTEF fabrica) {
  std::lock_guard l(trava());
  return std::exchange(fabricaTef(), std::move(fabrica));
}

std::unique_ptr<ECF> CriarECF() {
  // The factory is copied under the lock and called after its release. Called inside, a factory
  // that itself used one of these functions would deadlock. The copy also stays valid if another
  // thread installs a different factory meanwhile.
  FabricaECF f;
  {
    std::lock_guard l(trava());
    f = fabricaEcf();
  }
  if (f) return f();
  return std::make_unique<ECFIndisponivel>();
}

std::unique_ptr<TEF> CriarTEF() {
  // Same order as in CriarECF: copy under the lock, then call without it, so slow start-up work in
  // a factory does not block other threads.
  FabricaTEF f;
  {
    std::lock_guard l(trava());
    f = fabricaTef();
  }
  if (f) return f();
  return std::make_unique<TEFIndisponivel>();
}

}  // namespace dev
