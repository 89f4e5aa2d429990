#include "fiscal/sat/SATClass.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"

namespace vvnSAT {

namespace {
int inteiro(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : 0;
}

bool quatroDigitos(const QString& s) {
  if (s.size() != 4) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString semSeparadoresFinais(QString pasta) {
  pasta = pasta.trimmed();
  while (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))) pasta.chop(1);
  return pasta;
}

QString comSeparador(const QString& pasta) {
  if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))) return pasta;
  return pasta + QLatin1Char('/');
}

QString pastaOuPadrao(QString& pasta, const char* padrao) {
  if (pasta.isEmpty()) pasta = app::programDir() + QLatin1Char('/') + QLatin1String(padrao);
  return pasta;
}

// The older program's dates counted days from 30/12/1899: that day at
// midnight is its "no date" as much as a null one is.
bool semData(const QDateTime& d) {
  return !d.isValid() || (d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0));
}

// A path with a folder: relative ones from the program's folder (Windows-style
// separators read as well); a bare name goes through the system's library search.
QString localizarBiblioteca(const QString& nome, bool& comPasta) {
  comPasta = nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'));
  if (!comPasta) return nome;
  const QString barras = QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::isAbsolutePath(barras) ? barras : app::resolve(nome);
}
}  // namespace

// ----- answer

void TVUVeSATResposta::Clear() {
  numeroSessao = codigoDeRetorno = codigoDeErro = codigoSEFAZ = 0;
  mensagemRetorno.clear();
  mensagemSEFAZ.clear();
  RetornoLst.clear();
  retorno_.clear();
}

void TVUVeSATResposta::setRetornoStr(const QString& texto) {
  Clear();
  retorno_ = texto;
  RetornoLst = texto.split(QLatin1Char('|'));
  if (RetornoLst.size() > 1) {
    numeroSessao = inteiro(RetornoLst[0]);
    codigoDeRetorno = inteiro(RetornoLst[1]);
  }
  qsizetype mensagem = 2;
  if (RetornoLst.size() >= 3 && quatroDigitos(RetornoLst[2].trimmed())) {
    codigoDeErro = RetornoLst[2].trimmed().toInt();
    mensagem = 3;
  }
  if (RetornoLst.size() > mensagem + 2) {
    mensagemRetorno = RetornoLst[mensagem].trimmed();
    codigoSEFAZ = inteiro(RetornoLst[mensagem + 1]);
    mensagemSEFAZ = RetornoLst[mensagem + 2].trimmed();
  } else {
    mensagemRetorno = texto;
  }
}

// ----- status

TVUVeSATStatusLan TVUVeSATStatus::StrToStatusLan(bool& /*ok*/, const QString& s) {
  return s.toUpper() == QLatin1String("CONECTADO") ? lanCONECTADO : lanNAO_CONECTADO;
}

// ----- settings

void TVUVeSATConfig::setXmlSignLib(dfe::TSSLXmlSignLib lib) {
  xmlSignLib_ = lib;
  if (dono_.p) dono_.p->DefinirXmlSignLib(lib);
}

void TVUVeSATConfig::Clear() {
  TVUVeSATConfig limpo(dono_.p);
  limpo.PaginaDeCodigo = PaginaDeCodigo;
  *this = limpo;
}

void TVUVeSATConfigArquivos::setSepararPorMes(bool v) {
  porMes_ = v;
  if (!v) porDia_ = false;
}

void TVUVeSATConfigArquivos::setSepararPorDia(bool v) {
  porDia_ = v;
  if (v) porMes_ = true;
}

QString TVUVeSATConfigArquivos::PastaCFeVenda() const { return pastaOuPadrao(venda_, "Vendas"); }
QString TVUVeSATConfigArquivos::PastaCFeCancelamento() const { return pastaOuPadrao(cancelamento_, "Cancelamentos"); }
QString TVUVeSATConfigArquivos::PastaEnvio() const { return pastaOuPadrao(envio_, "Enviado"); }
void TVUVeSATConfigArquivos::setPastaCFeVenda(const QString& pasta) { venda_ = semSeparadoresFinais(pasta); }
void TVUVeSATConfigArquivos::setPastaCFeCancelamento(const QString& pasta) {
  cancelamento_ = semSeparadoresFinais(pasta);
}
void TVUVeSATConfigArquivos::setPastaEnvio(const QString& pasta) { envio_ = semSeparadoresFinais(pasta); }

void TVUVeSATConfigArquivos::Clear() {
  venda_.clear();
  cancelamento_.clear();
  SalvarCFe = SalvarCFeCanc = SalvarEnvio = false;
  SepararPorCNPJ = SepararPorModelo = false;
  porMes_ = porDia_ = false;
  PrefixoArqCFe = QStringLiteral("AD");
  PrefixoArqCFeCanc = QStringLiteral("ADC");
}

QString TVUVeSATConfigArquivos::CalcPath(const QString& APath, const QString& CNPJ, const QDateTime& Data) const {
  QString pasta = APath.isEmpty() ? PastaCFeVenda() : APath;
  auto nivel = [&pasta](const QString& sub) { pasta = comSeparador(pasta) + sub; };
  QString cnpj = CNPJ;
  if (SepararPorCNPJ) {
    cnpj = txt::ApenasDigitos(CNPJ);
    if (cnpj.isEmpty() && dono_.p) cnpj = txt::ApenasDigitos(dono_.p->CNPJEmitente());
    if (!cnpj.isEmpty()) nivel(cnpj);
  }
  if (SepararPorModelo) nivel(dono_.p ? dono_.p->NomeModeloCFe() : QStringLiteral("CFe"));
  QDateTime data = Data;
  if (SepararPorAno || porMes_ || porDia_) {
    if (semData(data)) data = app::agora();
    if (SepararPorAno) nivel(data.toString(QStringLiteral("yyyy")));
    if (porMes_) {
      nivel(data.toString(SepararPorAno ? QStringLiteral("MM") : QStringLiteral("yyyyMM")));
      if (porDia_) nivel(data.toString(QStringLiteral("dd")));
    }
  }
  if (dono_.p) dono_.p->CalcularPasta(pasta, cnpj, data);
  return comSeparador(pasta);
}

// ----- driver base

TVUVeSATClass::~TVUVeSATClass() { TVUVeSATClass::UnloadDLLFunctions(); }

void TVUVeSATClass::naoImplementada(const QString& comando) const {
  throw EVUVeSATErro(QStringLiteral("Procedure: %1 \r\n não implementada para o SAT: %2").arg(comando, ModeloStr()));
}

EVUVeSATErro TVUVeSATClass::erroFuncao(const char* nome) const {
  return EVUVeSATErro(
      QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2").arg(QLatin1String(nome), dono_.NomeDLL()));
}

void TVUVeSATClass::UnloadDLLFunctions() {
  if (biblioteca_) ::dlclose(biblioteca_);
  biblioteca_ = nullptr;
}

void TVUVeSATClass::LoadDLLFunction(const char* nome, void*& ponteiro) {
  if (ponteiro) return;
  const QString nomeDLL = dono_.NomeDLL();
  bool comPasta = false;
  const QString caminho = localizarBiblioteca(nomeDLL, comPasta);
  if (comPasta && !QFileInfo(caminho).isFile()) throw EVUVeSATErro(QStringLiteral("Arquivo não encontrado: ") + nomeDLL);
  if (!biblioteca_) biblioteca_ = ::dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
  if (biblioteca_) ponteiro = ::dlsym(biblioteca_, nome);
  if (!ponteiro) throw erroFuncao(nome);
}

QByteArray TVUVeSATClass::AssociarAssinatura(const QByteArray&, const QByteArray&) {
  naoImplementada(QStringLiteral("AssociarAssinatura"));
}
QByteArray TVUVeSATClass::AtivarSAT(int, const QByteArray&, int) { naoImplementada(QStringLiteral("AtivarSAT")); }
QByteArray TVUVeSATClass::AtualizarSoftwareSAT() { naoImplementada(QStringLiteral("AtualizarSoftwareSAT")); }
QByteArray TVUVeSATClass::BloquearSAT() { naoImplementada(QStringLiteral("BloquearSAT")); }
QByteArray TVUVeSATClass::CancelarUltimaVenda(const QByteArray&, const QByteArray&) {
  naoImplementada(QStringLiteral("CancelarUltimaVenda"));
}
QByteArray TVUVeSATClass::ComunicarCertificadoICPBRASIL(const QByteArray&) {
  naoImplementada(QStringLiteral("ComunicarCertificadoICPBRASIL"));
}
QByteArray TVUVeSATClass::ConfigurarInterfaceDeRede(const QByteArray&) {
  naoImplementada(QStringLiteral("ConfigurarInterfaceDeRede"));
}
QByteArray TVUVeSATClass::ConsultarNumeroSessao(int) { naoImplementada(QStringLiteral("ConsultarNumeroSessao")); }
QByteArray TVUVeSATClass::ConsultarSAT() { naoImplementada(QStringLiteral("ConsultarSAT")); }
QByteArray TVUVeSATClass::ConsultarStatusOperacional() {
  naoImplementada(QStringLiteral("ConsultarStatusOperacional"));
}
QByteArray TVUVeSATClass::DesbloquearSAT() { naoImplementada(QStringLiteral("DesbloquearSAT")); }
QByteArray TVUVeSATClass::EnviarDadosVenda(const QByteArray&) { naoImplementada(QStringLiteral("EnviarDadosVenda")); }
QByteArray TVUVeSATClass::ExtrairLogs() { naoImplementada(QStringLiteral("ExtrairLogs")); }
QByteArray TVUVeSATClass::TesteFimAFim(const QByteArray&) { naoImplementada(QStringLiteral("TesteFimAFim")); }
QByteArray TVUVeSATClass::TrocarCodigoDeAtivacao(const QByteArray&, int, const QByteArray&) {
  naoImplementada(QStringLiteral("TrocarCodigoDeAtivacao"));
}
QByteArray TVUVeSATClass::ConsultarUltimaSessaoFiscal() {
  naoImplementada(QStringLiteral("ConsultarUltimaSessaoFiscal"));
}

}  // namespace vvnSAT
