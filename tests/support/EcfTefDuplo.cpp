/*
 * Plays a fiscal printer and a card client in memory, turning each command into a line of text
 * that tests compare. Printer commands go through registrar(), which records the line and then
 * raises any scripted error; most change the simulated state only after that. Card transactions
 * are functions queued by the test, which call back into the code under test through the event
 * helpers. The installer swaps the device factories and lends its two lists to the doubles, so it
 * must outlive every double that still receives commands.
 */
#include "EcfTefDuplo.h"

#include "platform/text/Format.h"

namespace kvtest {

namespace {
QString v2(double v) { return txt::FormatFloat(QStringLiteral("0.00"), v); }
}  // namespace

void EcfDuplo::registrar(const QString& nome, const QString& args) {
  // Null arguments give the bare name, while an empty but non-null string gives "FechaCupom()".
  const QString linha = args.isNull() ? nome : nome + QLatin1Char('(') + args + QLatin1Char(')');
  comandos << linha;
  if (registro) *registro << linha;
  const auto f = falhas.find(nome);
  // The entry stays in the map, so the command fails on every call until the test removes it. A
  // failed AbreCupom leaves its line in comandos but changes neither coo nor estado.
  if (f != falhas.end()) throw dev::ECFErro(f->second);
}

void EcfDuplo::Ativar() {
  registrar(QStringLiteral("Ativar"));
  // Comes after the recording, so a refused connection still shows "Ativar" and ativo is left as
  // it was.
  if (recusaConexao) throw dev::ECFErro(QStringLiteral("Porta não encontrada"));
  ativo = true;
}
void EcfDuplo::Desativar() {
  registrar(QStringLiteral("Desativar"));
  ativo = false;
}
dev::EstadoECF EcfDuplo::Estado() {
  // Hides the scripted state while disconnected without changing it: after Desativar and a new
  // Ativar, an open coupon is still in estVenda.
  if (!ativo) return dev::EstadoECF::estNaoInicializada;
  return estado;
}
std::vector<dev::AliquotaECF> EcfDuplo::Aliquotas() { return aliquotas; }
std::vector<dev::FormaPagamentoECF> EcfDuplo::FormasPagamento() { return formas; }
int EcfDuplo::NumCupom() {
  // Reading values such as this one, the rates or the totals adds no line to comandos.
  if (cooIlegivel) throw dev::ECFErro(QStringLiteral("Sem resposta do ECF"));
  return coo;
}
double EcfDuplo::Subtotal() { return subtotal; }
double EcfDuplo::TotalPago() { return totalPago; }
void EcfDuplo::TestaPodeAbrirCupom() { registrar(QStringLiteral("TestaPodeAbrirCupom")); }
void EcfDuplo::DefinirRodape(const dev::RodapeCupomECF& r) {
  // Stored before registrar(), so the test can inspect the footer even when the command is
  // scripted to fail.
  rodape = r;
  registrar(QStringLiteral("DefinirRodape"));
}
void EcfDuplo::AbreCupom(const QString& cpfCnpj, const QString& nome, const QString& endereco) {
  registrar(QStringLiteral("AbreCupom"), cpfCnpj + QLatin1Char(';') + nome + QLatin1Char(';') + endereco);
  // With the initial 100, the first coupon opened reads as 101.
  ++coo;
  estado = dev::EstadoECF::estVenda;
}
void EcfDuplo::VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota, double quantidade,
                         double valorUnitario, double valorDescontoAcrescimo, const QString& unidade,
                         const QString& tipoDescontoAcrescimo, const QString& tipoValor, int departamento) {
  // The recorded order differs from the parameters: the kind of discount or surcharge comes before
  // its value, and the unit follows tipoValor. Expected lines in tests must use this order.
  registrar(QStringLiteral("VendeItem"), QStringList{codigo, descricao, aliquota, txt::FloatToStr(quantidade),
                                                     v2(valorUnitario), tipoDescontoAcrescimo,
                                                     v2(valorDescontoAcrescimo), tipoValor, unidade,
                                                     QString::number(departamento)}
                                             .join(QLatin1Char(';')));
  // Adds the gross amount: 2 units at 3.50 add 7.00, whatever discount or surcharge was recorded.
  subtotal += quantidade * valorUnitario;
}
void EcfDuplo::SubtotalizaCupom(double d, const QString& obs) {
  registrar(QStringLiteral("SubtotalizaCupom"), v2(d) + QLatin1Char(';') + obs);
  // d carries its sign: -1.50 takes a subtotal of 10.00 to 8.50.
  subtotal += d;
  estado = dev::EstadoECF::estPagamento;
}
void EcfDuplo::EfetuaPagamento(const QString& indice, double valor, const QString& obs) {
  registrar(QStringLiteral("EfetuaPagamento"), indice + QLatin1Char(';') + v2(valor) + QLatin1Char(';') + obs);
  // Paying in full does not change the state; the coupon stays in estPagamento until it is closed
  // or cancelled.
  totalPago += valor;
}
void EcfDuplo::FechaCupom(const QString& obs) {
  registrar(QStringLiteral("FechaCupom"), obs);
  estado = dev::EstadoECF::estLivre;
}
void EcfDuplo::CancelaCupom() {
  registrar(QStringLiteral("CancelaCupom"));
  estado = dev::EstadoECF::estLivre;
}
void EcfDuplo::SubtotalizaNaoFiscal(double d, const QString& obs) {
  // Non-fiscal amounts are recorded only; subtotal and totalPago belong to the fiscal coupon.
  registrar(QStringLiteral("SubtotalizaNaoFiscal"), v2(d) + QLatin1Char(';') + obs);
}
void EcfDuplo::EfetuaPagamentoNaoFiscal(const QString& indice, double valor, const QString& obs) {
  registrar(QStringLiteral("EfetuaPagamentoNaoFiscal"), indice + QLatin1Char(';') + v2(valor) + QLatin1Char(';') + obs);
}
void EcfDuplo::FechaNaoFiscal(const QString& obs) {
  registrar(QStringLiteral("FechaNaoFiscal"), obs);
  estado = dev::EstadoECF::estLivre;
}
void EcfDuplo::CancelaNaoFiscal() {
  registrar(QStringLiteral("CancelaNaoFiscal"));
  estado = dev::EstadoECF::estLivre;
}
void EcfDuplo::AbreRelatorioGerencial() {
  registrar(QStringLiteral("AbreRelatorioGerencial"));
  estado = dev::EstadoECF::estRelatorio;
}
void EcfDuplo::LinhaRelatorioGerencial(const QString& l) { registrar(QStringLiteral("LinhaRelatorioGerencial"), l); }
void EcfDuplo::AbreCupomVinculado(const QString& c, const QString& indice, double valor) {
  registrar(QStringLiteral("AbreCupomVinculado"), c + QLatin1Char(';') + indice + QLatin1Char(';') + v2(valor));
  // Shares its state with the management report, and FechaRelatorio ends both.
  estado = dev::EstadoECF::estRelatorio;
}
void EcfDuplo::LinhaCupomVinculado(const QString& l) { registrar(QStringLiteral("LinhaCupomVinculado"), l); }
void EcfDuplo::FechaRelatorio() {
  registrar(QStringLiteral("FechaRelatorio"));
  estado = dev::EstadoECF::estLivre;
}
void EcfDuplo::PulaLinhas(int n) { registrar(QStringLiteral("PulaLinhas"), QString::number(n)); }
void EcfDuplo::CortaPapel() { registrar(QStringLiteral("CortaPapel")); }
void EcfDuplo::CorrigeEstadoErro() { registrar(QStringLiteral("CorrigeEstadoErro")); }
void EcfDuplo::LeituraX() { registrar(QStringLiteral("LeituraX")); }
void EcfDuplo::LeituraMemoriaFiscal(const QDate& i, const QDate& f, bool s) {
  registrar(QStringLiteral("LeituraMemoriaFiscal"),
            i.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(';') + f.toString(QStringLiteral("dd/MM/yyyy")) +
                QLatin1Char(';') + (s ? QStringLiteral("simplificada") : QStringLiteral("completa")));
}
void EcfDuplo::LeituraMemoriaFiscal(int i, int f, bool s) {
  // Recorded under the same name as the overload by date, so one entry in falhas fails both. The
  // arguments tell them apart: "1;50;completa" against "01/01/2024;31/01/2024;completa".
  registrar(QStringLiteral("LeituraMemoriaFiscal"), QString::number(i) + QLatin1Char(';') + QString::number(f) +
                                                        QLatin1Char(';') +
                                                        (s ? QStringLiteral("simplificada") : QStringLiteral("completa")));
}
void EcfDuplo::ReducaoZ() {
  registrar(QStringLiteral("ReducaoZ"));
  estado = dev::EstadoECF::estLivre;
}

// ---------------------------------------------------------------- TEF

bool TefDuplo::Inicializado(int tipo) const {
  // find() leaves the map untouched; a type that was never initialised counts as false.
  const auto i = inicializados.find(tipo);
  return i != inicializados.end() && i->second;
}
void TefDuplo::Inicializar(int tipo) {
  const QString l = QStringLiteral("Inicializar(%1)").arg(tipo);
  comandos << l;
  if (registro) *registro << l;
  // A refusal is recorded but leaves inicializados and gpAtual unchanged.
  if (recusaInicializar) throw dev::ECFErro(QStringLiteral("Gerenciador Padrão não está ativo"));
  inicializados[tipo] = true;
  gpAtual = tipo;
}
bool TefDuplo::CRT(double valor, const QString& indiceECF, int coo) {
  const QString l = QStringLiteral("CRT(%1;%2;%3)").arg(v2(valor), indiceECF).arg(coo);
  comandos << l;
  if (registro) *registro << l;
  if (transacoes.empty()) return true;
  auto t = std::move(transacoes.front());
  // Removed before it runs, so a play that calls CRT again gets the next transaction, not itself.
  transacoes.pop_front();
  return t(*this, valor, indiceECF, coo);
}
bool TefDuplo::ADM(int tipo) {
  const QString l = QStringLiteral("ADM(%1)").arg(tipo);
  comandos << l;
  if (registro) *registro << l;
  // Unlike the queued transactions, adm is kept and answers every call.
  return adm ? adm(*this, tipo) : true;
}
void TefDuplo::CancelarTransacoesPendentes() {
  // Records the request only; plays still queued in transacoes remain.
  comandos << QStringLiteral("CancelarTransacoesPendentes");
  if (registro) *registro << QStringLiteral("CancelarTransacoesPendentes");
}

int TefDuplo::ComandaECF(dev::OperacaoECF op) {
  // -1 comes back when no handler is set or the handler leaves the result alone. The other integer
  // event helpers do the same, and Info returns a null string.
  int r = -1;
  if (OnComandaECF) OnComandaECF(op, nullptr, r);
  return r;
}
int TefDuplo::Subtotaliza(double v) {
  int r = -1;
  if (OnComandaECFSubtotaliza) OnComandaECFSubtotaliza(v, r);
  return r;
}
int TefDuplo::Pagamento(const QString& indice, double v) {
  int r = -1;
  if (OnComandaECFPagamento) OnComandaECFPagamento(indice, v, r);
  return r;
}
int TefDuplo::AbreVinculado(const QString& c, const QString& indice, double v) {
  int r = -1;
  if (OnComandaECFAbreVinculado) OnComandaECFAbreVinculado(c, indice, v, r);
  return r;
}
int TefDuplo::ImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas) {
  int r = -1;
  if (OnComandaECFImprimeVia) OnComandaECFImprimeVia(tipo, via, linhas, r);
  return r;
}
QString TefDuplo::Info(dev::InfoECF op) {
  QString r;
  if (OnInfoECF) OnInfoECF(op, r);
  return r;
}
int TefDuplo::ExibeMsg(dev::OperacaoMensagem op, const QString& texto) {
  int r = -1;
  if (OnExibeMsg) OnExibeMsg(op, texto, r);
  return r;
}

// ---------------------------------------------------------------- installer

InstalarDuplosEcfTef::InstalarDuplosEcfTef() {
  // The call returns the factory it replaces, which is kept for the destructor. The lambda
  // captures this, which is why the installer cannot be copied.
  ecfAnterior_ = dev::DefinirFabricaECF([this] {
    auto e = std::make_unique<EcfDuplo>();
    e->registro = &comandosEcf;
    // Points to the newest double without owning it, so it is valid only while the code under test
    // keeps that object.
    ecf = e.get();
    ++ecfsCriados;
    // Runs once the log is connected and before the object is handed over, so commands issued here
    // are recorded too.
    if (prepararEcf) prepararEcf(*e);
    return std::unique_ptr<dev::ECF>(std::move(e));
  });
  tefAnterior_ = dev::DefinirFabricaTEF([this] {
    auto t = std::make_unique<TefDuplo>();
    t->registro = &comandosTef;
    tef = t.get();
    ++tefsCriados;
    if (prepararTef) prepararTef(*t);
    return std::unique_ptr<dev::TEF>(std::move(t));
  });
}

InstalarDuplosEcfTef::~InstalarDuplosEcfTef() {
  // Puts back whatever was installed before, so nested installers must be destroyed in reverse
  // order of creation.
  dev::DefinirFabricaECF(std::move(ecfAnterior_));
  dev::DefinirFabricaTEF(std::move(tefAnterior_));
}

}  // namespace kvtest
