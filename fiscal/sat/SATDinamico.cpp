/*
 * Binds the exported functions of a SAT library to a table of untyped pointers and turns each
 * device command into one call through that table. Loading fills the table by position in the name
 * list; a command fetches its pointer by the same position, casts it to the signature it expects,
 * passes the owner's session number first and copies the answer into a QByteArray before
 * returning. The enum, the name list and the table share one index, so they have to change
 * together. Until a load has succeeded, a command finds an empty slot and throws instead of
 * calling.
 */
#include "fiscal/sat/SATDinamico.h"

namespace vvnSAT {

namespace {
// Each value is a position in NomesFuncoes() and in funcoes_. For example kCancelarUltimaVenda is
// 4, and the fifth name in the list is "CancelarUltimaVenda". Reordering only one of the two would
// call one function through the signature of another, which the compiler cannot notice.
enum Funcao : int {
  kAssociarAssinatura,
  kAtivarSAT,
  kAtualizarSoftwareSAT,
  kBloquearSAT,
  kCancelarUltimaVenda,
  kComunicarCertificadoICPBRASIL,
  kConfigurarInterfaceDeRede,
  kConsultarNumeroSessao,
  kConsultarSAT,
  kConsultarStatusOperacional,
  kDesbloquearSAT,
  kEnviarDadosVenda,
  kExtrairLogs,
  kTesteFimAFim,
  kTrocarCodigoDeAtivacao,
  kConsultarUltimaSessaoFiscal,
};

// The shapes of the library's functions (C linkage; the one convention of
// this platform).
extern "C" {
using FSessao = const char* (*)(int);
using FCodigo = const char* (*)(int, const char*);
using FCodigoTexto = const char* (*)(int, const char*, const char*);
using FCodigoDoisTextos = const char* (*)(int, const char*, const char*, const char*);
using FCodigoInteiro = const char* (*)(int, const char*, int);
using FAtivar = const char* (*)(int, int, const char*, const char*, int);
using FTrocarCodigo = const char* (*)(int, const char*, int, const char*, const char*);
}

// The library's answer, copied before anything else can call it again.
QByteArray resposta(const char* r) { return r ? QByteArray(r) : QByteArray(); }
}  // namespace

// These strings are the names looked up in the library, so spelling and case count. A new command
// needs a name here, an enum value at the same position, and a larger size for this array and for
// funcoes_.
const std::array<const char*, 16>& TVUVeSATDinamico::NomesFuncoes() {
  static const std::array<const char*, 16> nomes = {
      "AssociarAssinatura",  "AtivarSAT",           "AtualizarSoftwareSAT",       "BloquearSAT",
      "CancelarUltimaVenda", "ComunicarCertificadoICPBRASIL", "ConfigurarInterfaceDeRede", "ConsultarNumeroSessao",
      "ConsultarSAT",        "ConsultarStatusOperacional",    "DesbloquearSAT",            "EnviarDadosVenda",
      "ExtrairLogs",         "TesteFimAFim",        "TrocarCodigoDeAtivacao",     "ConsultarUltimaSessaoFiscal"};
  return nomes;
}

// The flag is not stored; it only picks the model name. Nothing is loaded here, and the table
// starts out all null.
TVUVeSATDinamico::TVUVeSATDinamico(TSATDono& dono, bool stdcall) : TVUVeSATClass(dono) {
  fpModeloStr = stdcall ? QStringLiteral("Emulador_SAT_Dinamico") : QStringLiteral("Emulador_SAT_Dinamico_cdecl");
}

// Releasing has to happen at this level: once the base destructor runs, this override can no
// longer be reached.
TVUVeSATDinamico::~TVUVeSATDinamico() { TVUVeSATDinamico::UnloadDLLFunctions(); }

void TVUVeSATDinamico::LoadDLLFunctions() {
  try {
    for (int i = 0; i < int(NomesFuncoes().size()); ++i) {
      if (i != kConsultarUltimaSessaoFiscal) {
        LoadDLLFunction(NomesFuncoes()[i], funcoes_[i]);
        continue;
      }
      // Only EVUVeSATErro is tolerated for the optional function. Another exception type leaves
      // this inner try and undoes the whole load like a missing required function.
      try {
        LoadDLLFunction(NomesFuncoes()[i], funcoes_[i]);
      } catch (const EVUVeSATErro&) {
        // Also overwrites a pointer from an earlier load, so funcao() throws for this command
        // rather than calling through it.
        funcoes_[i] = nullptr;  // an older library: only its own command fails
      }
    }
  } catch (...) {
    // A library that cannot serve is not kept loaded.
    UnloadDLLFunctions();
    // Rethrows the original exception after the clean-up, so the caller learns which function
    // failed. A failure at index 6 also leaves slots 0 to 5 empty again.
    throw;
  }
}

// Pointers into an unloaded library are invalid, so the table is emptied with it; later commands
// then throw instead of jumping to a dead address.
void TVUVeSATDinamico::UnloadDLLFunctions() {
  TVUVeSATClass::UnloadDLLFunctions();
  funcoes_.fill(nullptr);
}

// The caller chooses F and nothing checks it against the index, so each command must pair its enum
// value with the matching shape. The body is in this source file, so the template can only be
// instantiated here.
template <class F>
F TVUVeSATDinamico::funcao(int indice) const {
  void* p = funcoes_[indice];
  if (!p) throw erroFuncao(NomesFuncoes()[indice]);
  return reinterpret_cast<F>(p);
}

QByteArray TVUVeSATDinamico::AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs) {
  // The named copy keeps the code's buffer alive during the call, since constData() only points
  // into it. An empty QByteArray still gives a pointer to an empty string, not null.
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigoDoisTextos>(kAssociarAssinatura)(dono_.numeroSessao(), codigo.constData(),
                                                                  CNPJvalue.constData(), assinaturaCNPJs.constData()));
}

// The integer subComando stands before the code here, unlike in the other shapes, where the code
// directly follows the session number.
QByteArray TVUVeSATDinamico::AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF) {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(
      funcao<FAtivar>(kAtivarSAT)(dono_.numeroSessao(), subComando, codigo.constData(), CNPJ.constData(), cUF));
}

QByteArray TVUVeSATDinamico::AtualizarSoftwareSAT() {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigo>(kAtualizarSoftwareSAT)(dono_.numeroSessao(), codigo.constData()));
}

QByteArray TVUVeSATDinamico::BloquearSAT() {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigo>(kBloquearSAT)(dono_.numeroSessao(), codigo.constData()));
}

QByteArray TVUVeSATDinamico::CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento) {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigoDoisTextos>(kCancelarUltimaVenda)(dono_.numeroSessao(), codigo.constData(),
                                                                   chave.constData(), dadosCancelamento.constData()));
}

QByteArray TVUVeSATDinamico::ComunicarCertificadoICPBRASIL(const QByteArray& certificado) {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigoTexto>(kComunicarCertificadoICPBRASIL)(dono_.numeroSessao(), codigo.constData(),
                                                                        certificado.constData()));
}

QByteArray TVUVeSATDinamico::ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigoTexto>(kConfigurarInterfaceDeRede)(dono_.numeroSessao(), codigo.constData(),
                                                                    dadosConfiguracao.constData()));
}

// Two session numbers travel in this call: the first is the call's own, from the owner, and the
// last is the caller's argument.
QByteArray TVUVeSATDinamico::ConsultarNumeroSessao(int cNumeroDeSessao) {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(
      funcao<FCodigoInteiro>(kConsultarNumeroSessao)(dono_.numeroSessao(), codigo.constData(), cNumeroDeSessao));
}

// The one command that sends no activation code, hence the FSessao shape.
QByteArray TVUVeSATDinamico::ConsultarSAT() {
  return resposta(funcao<FSessao>(kConsultarSAT)(dono_.numeroSessao()));
}

QByteArray TVUVeSATDinamico::ConsultarStatusOperacional() {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigo>(kConsultarStatusOperacional)(dono_.numeroSessao(), codigo.constData()));
}

QByteArray TVUVeSATDinamico::DesbloquearSAT() {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigo>(kDesbloquearSAT)(dono_.numeroSessao(), codigo.constData()));
}

QByteArray TVUVeSATDinamico::EnviarDadosVenda(const QByteArray& dadosVenda) {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(
      funcao<FCodigoTexto>(kEnviarDadosVenda)(dono_.numeroSessao(), codigo.constData(), dadosVenda.constData()));
}

QByteArray TVUVeSATDinamico::ExtrairLogs() {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigo>(kExtrairLogs)(dono_.numeroSessao(), codigo.constData()));
}

// Same shape and arguments as EnviarDadosVenda; only the index separates the two, so a wrong enum
// value here would compile and call the other function.
QByteArray TVUVeSATDinamico::TesteFimAFim(const QByteArray& dadosVenda) {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(
      funcao<FCodigoTexto>(kTesteFimAFim)(dono_.numeroSessao(), codigo.constData(), dadosVenda.constData()));
}

QByteArray TVUVeSATDinamico::TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, int opcao,
                                                    const QByteArray& novoCodigo) {
  const QByteArray codigo =
      codigoDeAtivacaoOuEmergencia.isEmpty() ? dono_.codigoDeAtivacao() : codigoDeAtivacaoOuEmergencia;
  // Both copies come from one argument, so they always agree; a mistyped new code has to be caught
  // before this call.
  return resposta(funcao<FTrocarCodigo>(kTrocarCodigoDeAtivacao)(dono_.numeroSessao(), codigo.constData(), opcao,
                                                                  novoCodigo.constData(), novoCodigo.constData()));
}

// The one command that can still throw for an empty slot after LoadDLLFunctions() has succeeded.
QByteArray TVUVeSATDinamico::ConsultarUltimaSessaoFiscal() {
  const QByteArray codigo = dono_.codigoDeAtivacao();
  return resposta(funcao<FCodigo>(kConsultarUltimaSessaoFiscal)(dono_.numeroSessao(), codigo.constData()));
}

}  // namespace vvnSAT
