#pragma once
// The payment validator's messages (component "VFP-e"), carried by the MF-e
// middleware: the point of sale announces a card payment, reports its outcome,
// asks for the state of a queued payment and ties the payment to the fiscal
// document. Each request record writes its own request document
// (AsXMLString, through the writers of VFPeW.h); each answer record reads the
// middleware's answer when its XML is set (the readers of VFPeR.h).
//
//   vvnSAT::TEnviarPagamento pedido;
//   pedido.ChaveAcessoValidador = ...; pedido.ValorTotalVenda = 10.5; ...
//   std::unique_ptr<vvnSAT::TRespostaPagamento> r = mfe.EnviarPagamento(pedido);
//   r->IDPagamento, r->StatusPagamento ...
//
// Request documents and answers are 8-bit texts in the Windows code page, the
// middleware's own.
#include <QByteArray>
#include <QString>

#include "fiscal/sat/VUVeDiviveviri.h"

namespace vvnSAT {

// The validator's fixed access key: a request made with exactly this key
// sends its sale total as plain text with a comma ("10,5"). It is a setting,
// empty by default, and an empty setting matches no key at all.
const QString& ChaveAcessoValidadorFixa();
void DefinirChaveAcessoValidadorFixa(const QString& chave);

// ------------------------------------------------------------ requests

// "EnviarPagamento".
class TEnviarPagamento {
 public:
  TEnviarPagamento() { Clear(); }

  int Identificador = 0;  // the middleware sets it to the session number
  QString ChaveAcessoValidador;
  QString ChaveRequisicao;
  QString Estabelecimento;
  QString SerialPOS;
  QString CNPJ;
  double IcmsBase = 0;
  double ValorTotalVenda = 0;
  bool HabilitarMultiplosPagamentos = false;
  bool HabilitarControleAntiFraude = false;
  QString CodigoMoeda;
  bool EmitirCupomNFCE = false;
  QString OrigemPagamento;

  // The identifier, the five texts and both amounts; the flags, the currency
  // and the origin keep their values.
  void Clear();
  // The request document, returned even when a field broke its rule.
  QByteArray AsXMLString() const;
  // Reads a flat document (identificador, chaveAcessoValidador,
  // chaveRequisicao, Estabelecimento, CNPJ, SerialPOS, IcmsBase,
  // ValorTotalVenda) into the record, cleared first.
  void setAsXMLString(const QByteArray& xml);
};

// "EnviarStatusPagamento".
class TStatusPagamento {
 public:
  int Identificador = 0;
  QString ChaveAcessoValidador;
  QString CodigoAutorizacao;
  QString Bin;
  QString DonoCartao;
  QString DataExpiracao;
  QString InstituicaoFinanceira;
  int Parcelas = 0;
  QString CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  QString Tipo;
  int UltimosQuatroDigitos = 0;

  void Clear() { *this = TStatusPagamento(); }
  QByteArray AsXMLString() const;
};

// "VerificarStatusValidador".
class TVerificarStatusValidador {
 public:
  int Identificador = 0;
  QString ChaveAcessoValidador;
  int IDFila = 0;
  QString CNPJ;

  void Clear() { *this = TVerificarStatusValidador(); }
  QByteArray AsXMLString() const;
};

// "RespostaFiscal".
class TRespostaFiscal {
 public:
  int Identificador = 0;
  QString ChaveAcessoValidador;
  int IDFila = 0;
  QString ChaveAcesso;
  QString Nsu;
  QString NumerodeAprovacao;
  QString Bandeira;
  QString Adquirente;
  QString CNPJ;
  QString ImpressaoFiscal;
  QString NumeroDocumento;

  void Clear() { *this = TRespostaFiscal(); }
  QByteArray AsXMLString() const;
};

// ------------------------------------------------------------- answers
// Setting XML keeps the text and reads it; Clear empties every field but XML
// and clears DiviveviriResposta.

class TRespostaVFPe {
 public:
  virtual ~TRespostaVFPe() = default;
  TDiviveviriResposta DiviveviriResposta;
  const QByteArray& XML() const { return FXML; }
  void setXML(const QByteArray& xml);
  void setAsXMLString(const QByteArray& xml) { setXML(xml); }
  virtual void Clear() { DiviveviriResposta.Clear(); }

 protected:
  virtual void LerXml() = 0;

 private:
  QByteArray FXML;
};

class TRespostaPagamento : public TRespostaVFPe {
 public:
  TRespostaPagamento() { Clear(); }
  int IDPagamento = 0;
  QString Mensagem;
  QString StatusPagamento;
  QString Retorno;
  void Clear() override;

 protected:
  void LerXml() override;
};

class TRespostaStatusPagamento : public TRespostaVFPe {
 public:
  TRespostaStatusPagamento() { Clear(); }
  QString Retorno;
  void Clear() override;

 protected:
  void LerXml() override;
};

class TRespostaVerificarStatusValidador : public TRespostaVFPe {
 public:
  TRespostaVerificarStatusValidador() { Clear(); }
  QString CodigoAutorizacao;
  QString Bin;
  QString DonoCartao;
  QString DataExpiracao;
  QString InstituicaoFinanceira;
  int Parcelas = 0;
  int UltimosQuatroDigitos = 0;
  QString CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  QString Tipo;
  QString Retorno;
  void Clear() override;

 protected:
  void LerXml() override;
};

class TRetornoRespostaFiscal : public TRespostaVFPe {
 public:
  TRetornoRespostaFiscal() { Clear(); }
  QString IdRespostaFiscal;
  void Clear() override;

 protected:
  void LerXml() override;
};

}  // namespace vvnSAT
