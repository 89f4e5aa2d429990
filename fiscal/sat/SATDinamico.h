#pragma once
// The library drivers: the SAT manufacturer's library, named by the
// component's NomeDLL, loaded with dlopen when the component is initialised,
// its functions bound by their exact exported names. Every text argument is a
// zero-terminated 8-bit string, every integer 32-bit signed, every answer a
// zero-terminated 8-bit string the library owns (never freed here).
//
// The two drivers differ only in the calling convention the library uses
// (cdecl, stdcall), which is one and the same on this platform; their model
// names tell them apart.
//
// Initialising binds the sixteen functions of the device interface in order;
// the first fifteen are required (the first one missing stops it with
// "Erro ao carregar a função: <name> na Biblioteca: <path>"), a missing
// "ConsultarUltimaSessaoFiscal" is passed over. A path with a folder that
// names no file stops it with "Arquivo não encontrado: <path>".
#include <array>

#include "fiscal/sat/SATClass.h"

namespace vvnSAT {

class TVUVeSATDinamico : public TVUVeSATClass {
 public:
  TVUVeSATDinamico(TSATDono& dono, bool stdcall);
  ~TVUVeSATDinamico() override;

  QString ModeloStr() const override;
  void Inicializar() override;
  void DesInicializar() override;

  QByteArray ConsultarSAT() override;
  QByteArray ConsultarStatusOperacional() override;

  // The exported names, in binding order.
  static const std::array<const char*, 16>& NomesFuncoes();

 private:
  void* funcao(int indice) const;
  QString caminho_;  // the library as loaded
  void* biblioteca_ = nullptr;
  std::array<void*, 16> funcoes_{};
  bool stdcall_;
};

}  // namespace vvnSAT
