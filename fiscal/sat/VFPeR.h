#pragma once
// The readers of the payment validator's answers and of a flat payment
// request. Each field is the first element of its name anywhere in the text
// (tag names in any letter case), trimmed and unescaped; a missing one reads
// empty or 0.
#include "fiscal/dfe/Leitor.h"

namespace vvnSAT {

class TEnviarPagamento;
class TRespostaPagamento;
class TRespostaStatusPagamento;
class TRespostaVerificarStatusValidador;
class TRetornoRespostaFiscal;

class TRespostaPagamentoR {
 public:
  explicit TRespostaPagamentoR(TRespostaPagamento& r) : FResposta(r) {}
  dfe::TLeitor Leitor;
  bool LerXml();

 private:
  TRespostaPagamento& FResposta;
};

// An answer holding neither "retorno" nor "Diviveviri" is taken whole as
// the result.
class TRespostaStatusPagamentoR {
 public:
  explicit TRespostaStatusPagamentoR(TRespostaStatusPagamento& r) : FResposta(r) {}
  dfe::TLeitor Leitor;
  bool LerXml();

 private:
  TRespostaStatusPagamento& FResposta;
};

class TRespostaVerificarStatusValidadorR {
 public:
  explicit TRespostaVerificarStatusValidadorR(TRespostaVerificarStatusValidador& r) : FResposta(r) {}
  dfe::TLeitor Leitor;
  bool LerXml();

 private:
  TRespostaVerificarStatusValidador& FResposta;
};

// As the status answer, the result going to IdRespostaFiscal.
class TRetornoRespostaFiscalR {
 public:
  explicit TRetornoRespostaFiscalR(TRetornoRespostaFiscal& r) : FResposta(r) {}
  dfe::TLeitor Leitor;
  bool LerXml();

 private:
  TRetornoRespostaFiscal& FResposta;
};

// A flat payment request into the record (cleared first). An empty or
// non-numeric "identificador" reads 0.
class TEnviarPagamentoR {
 public:
  explicit TEnviarPagamentoR(TEnviarPagamento& p) : FPagamento(p) {}
  dfe::TLeitor Leitor;
  bool LerXml();

 private:
  TEnviarPagamento& FPagamento;
};

}  // namespace vvnSAT
