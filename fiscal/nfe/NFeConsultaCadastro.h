#pragma once
// The taxpayer registry query: the caller sets the state (empty: the
// configured one, kept afterwards) and one identifier — setting a non-empty
// IE, CNPJ or CPF clears the other two — and runs Executar; 111 (one record)
// and 112 (several) are success and the records are in RetConsCad.
//
// Mato Grosso's service at layout 4.00 takes its body element as
// "consultaCadastro" with the request wrapped in nfeDadosMsg; the element in
// force before the run is put back at its end.
#include <QString>
#include <memory>

#include "fiscal/nfe/ConsCad.h"
#include "fiscal/nfe/NFeWebServices.h"

namespace vvnNFe {

class TNFeConsultaCadastro : public TNFeWebService {
 public:
  explicit TNFeConsultaCadastro(TVUVeNFe& AOwner);
  ~TNFeConsultaCadastro() override;
  QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }

  // Results go and RetConsCad is made anew; the inputs stay.
  void Clear() override;

  QString UF;
  const QString& IE() const { return FIE; }
  const QString& CNPJ() const { return FCNPJ; }
  const QString& CPF() const { return FCPF; }
  void setIE(const QString& AValue);
  void setCNPJ(const QString& AValue);
  void setCPF(const QString& AValue);

  const QString& versao() const { return Fversao; }
  const QString& verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  const QString& xMotivo() const { return FxMotivo; }
  int cUF() const { return FcUF; }
  dfe::DataHora DhCons() const { return FDhCons; }
  TRetConsCad& RetConsCad() const { return *FRetConsCad; }

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirParamsDiviveviri() override;
  bool TratarResposta() override;
  QString GerarUFSoap() override;
  QString GerarMsgLog() override;
  void FinalizarServico() override;

 private:
  // Layout 4.00 and Mato Grosso (letter case ignored).
  bool CorpoMT() const;
  QString FIE, FCNPJ, FCPF;
  QString Fversao, FverAplic, FxMotivo;
  int FcStat = 0, FcUF = 0;
  dfe::DataHora FDhCons;
  std::unique_ptr<TRetConsCad> FRetConsCad;
  QString FOldBodyElement;
};

}  // namespace vvnNFe
