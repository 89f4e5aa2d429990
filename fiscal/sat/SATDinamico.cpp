#include "fiscal/sat/SATDinamico.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/app/AppPaths.h"

namespace vvnSAT {

namespace {
constexpr int kConsultarSAT = 8;
constexpr int kConsultarStatusOperacional = 9;
constexpr int kConsultarUltimaSessaoFiscal = 15;

using FuncaoSessao = const char* (*)(int);
using FuncaoSessaoCodigo = const char* (*)(int, const char*);

// A path with a folder: relative ones from the program's folder (Windows-style
// separators read as well); a bare name goes through the system's library search.
QString localizar(const QString& nome, bool& comPasta) {
  comPasta = nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'));
  if (!comPasta) return nome;
  const QString barras = QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::isAbsolutePath(barras) ? barras : app::resolve(nome);
}
}  // namespace

const std::array<const char*, 16>& TVUVeSATDinamico::NomesFuncoes() {
  static const std::array<const char*, 16> nomes = {
      "AssociarAssinatura",  "AtivarSAT",           "AtualizarSoftwareSAT",       "BloquearSAT",
      "CancelarUltimaVenda", "ComunicarCertificadoICPBRASIL", "ConfigurarInterfaceDeRede", "ConsultarNumeroSessao",
      "ConsultarSAT",        "ConsultarStatusOperacional",    "DesbloquearSAT",            "EnviarDadosVenda",
      "ExtrairLogs",         "TesteFimAFim",        "TrocarCodigoDeAtivacao",     "ConsultarUltimaSessaoFiscal"};
  return nomes;
}

TVUVeSATDinamico::TVUVeSATDinamico(TSATDono& dono, bool stdcall) : TVUVeSATClass(dono), stdcall_(stdcall) {}

TVUVeSATDinamico::~TVUVeSATDinamico() { DesInicializar(); }

QString TVUVeSATDinamico::ModeloStr() const {
  return stdcall_ ? QStringLiteral("Emulador_SAT_Dinamico") : QStringLiteral("Emulador_SAT_Dinamico_cdecl");
}

void TVUVeSATDinamico::Inicializar() {
  const QString nome = dono_.NomeDLL();
  bool comPasta = false;
  const QString caminho = localizar(nome, comPasta);
  if (comPasta && !QFileInfo(caminho).isFile()) throw EVUVeSATErro(QStringLiteral("Arquivo não encontrado: ") + nome);
  auto falha = [&](const char* funcao) {
    DesInicializar();
    return EVUVeSATErro(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2").arg(QLatin1String(funcao), nome));
  };
  if (!biblioteca_) {
    biblioteca_ = ::dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca_) throw falha(NomesFuncoes()[0]);
    caminho_ = caminho;
  }
  for (int i = 0; i < int(NomesFuncoes().size()); ++i) {
    if (funcoes_[i]) continue;
    funcoes_[i] = ::dlsym(biblioteca_, NomesFuncoes()[i]);
    if (!funcoes_[i] && i != kConsultarUltimaSessaoFiscal) throw falha(NomesFuncoes()[i]);
  }
}

void TVUVeSATDinamico::DesInicializar() {
  if (biblioteca_) ::dlclose(biblioteca_);
  biblioteca_ = nullptr;
  caminho_.clear();
  funcoes_.fill(nullptr);
}

void* TVUVeSATDinamico::funcao(int indice) const {
  if (!funcoes_[indice])
    throw EVUVeSATErro(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2")
                           .arg(QLatin1String(NomesFuncoes()[indice]), dono_.NomeDLL()));
  return funcoes_[indice];
}

QByteArray TVUVeSATDinamico::ConsultarSAT() {
  auto f = reinterpret_cast<FuncaoSessao>(funcao(kConsultarSAT));
  return QByteArray(f(dono_.numeroSessao()));
}

QByteArray TVUVeSATDinamico::ConsultarStatusOperacional() {
  auto f = reinterpret_cast<FuncaoSessaoCodigo>(funcao(kConsultarStatusOperacional));
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return QByteArray(f(dono_.numeroSessao(), codigo.constData()));
}

}  // namespace vvnSAT
