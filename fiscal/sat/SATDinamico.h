#pragma once
// The library drivers: the SAT manufacturer's library, named by the
// component's NomeDLL, loaded with dlopen when the component is initialised,
// its functions bound by their exact exported names. Every text argument is a
// zero-terminated 8-bit string, every integer 32-bit signed, every answer a
// zero-terminated 8-bit string the library owns (never freed here).
//
// The two drivers differ only in the calling convention the library uses
// (cdecl, stdcall). x86-64 Linux has one convention for C functions, so both
// call through the same extern "C" pointers; their model names tell them apart.
//
// Initialising binds the sixteen functions of the device interface in order;
// the first fifteen are required (the first one missing stops it with
// "Erro ao carregar a função: <name> na Biblioteca: <path>" and unloads the
// library again); a missing "ConsultarUltimaSessaoFiscal" is passed over and
// only its command then fails with that text. A path with a folder that names
// no file stops it with "Arquivo não encontrado: <path>".
#include <array>

#include "fiscal/sat/SATClass.h"

namespace vvnSAT {

class TVUVeSATDinamico : public TVUVeSATClass {
 public:
  TVUVeSATDinamico(TSATDono& dono, bool stdcall);
  ~TVUVeSATDinamico() override;

  void LoadDLLFunctions() override;
  void UnloadDLLFunctions() override;

  QByteArray AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs) override;
  QByteArray AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF) override;
  QByteArray AtualizarSoftwareSAT() override;
  QByteArray BloquearSAT() override;
  QByteArray CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento) override;
  QByteArray ComunicarCertificadoICPBRASIL(const QByteArray& certificado) override;
  QByteArray ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) override;
  QByteArray ConsultarNumeroSessao(int cNumeroDeSessao) override;
  QByteArray ConsultarSAT() override;
  QByteArray ConsultarStatusOperacional() override;
  QByteArray DesbloquearSAT() override;
  QByteArray EnviarDadosVenda(const QByteArray& dadosVenda) override;
  QByteArray ExtrairLogs() override;
  QByteArray TesteFimAFim(const QByteArray& dadosVenda) override;
  // An empty code sends the owner's activation code; the new code goes twice,
  // as itself and as its confirmation.
  QByteArray TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, int opcao,
                                    const QByteArray& novoCodigo) override;
  QByteArray ConsultarUltimaSessaoFiscal() override;

  // The exported names, in binding order.
  static const std::array<const char*, 16>& NomesFuncoes();
  // Whether the function of that name is bound (tests, diagnostics).
  bool FuncaoCarregada(int indice) const { return funcoes_.at(indice) != nullptr; }

 private:
  template <class F>
  F funcao(int indice) const;
  std::array<void*, 16> funcoes_{};
};

// cdecl: "Emulador_SAT_Dinamico_cdecl".
class TVUVeSATDinamico_cdecl : public TVUVeSATDinamico {
 public:
  explicit TVUVeSATDinamico_cdecl(TSATDono& dono) : TVUVeSATDinamico(dono, false) {}
};

// stdcall, the one the sales use: "Emulador_SAT_Dinamico".
class TVUVeSATDinamico_stdcall : public TVUVeSATDinamico {
 public:
  explicit TVUVeSATDinamico_stdcall(TSATDono& dono) : TVUVeSATDinamico(dono, true) {}
};

}  // namespace vvnSAT
