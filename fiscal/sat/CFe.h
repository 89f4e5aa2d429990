#pragma once
// TCFe: one CF-e-SAT sale document (model 59). Here only its fixed head (the
// point of sale, the software house and the issuer) and the writer's
// indentation options, which the SAT component fills from its settings.
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"

namespace vvnSAT {

struct TCFeIde {
  int cUF = 0;
  int modelo = 0;
  int numeroCaixa = 0;
  dfe::TvvnTipoAmbiente tpAmb = dfe::taHomologacao;
  QString CNPJ;  // the software house
  QString signAC;
};

struct TCFeEmit {
  QString CNPJ, IE, IM;
  dfe::TvvnRegTrib cRegTrib = dfe::RTSimplesNacional;
  dfe::TvvnRegTribISSQN cRegTribISSQN = dfe::RTISSMicroempresaMunicipal;
  dfe::TvvnindRatISSQN indRatISSQN = dfe::irSim;
};

struct TCFeInfCFe {
  double versao = 0;
  double versaoDadosEnt = 0;
  double versaoSB = 0;
  QString ID;
};

class TCFe {
 public:
  TCFeInfCFe infCFe;
  TCFeIde ide;
  TCFeEmit Emit;
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;

  // Empties the document; the writer's options stay.
  void Clear() {
    infCFe = {};
    ide = {};
    Emit = {};
  }
};

}  // namespace vvnSAT
