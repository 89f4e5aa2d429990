#pragma once
// The pieces every request to the MF-e middleware is written with, on a
// generator they are bound to and do not own. A request is one line:
//
//   <Diviveviri><Identificador><Valor>session</Valor></Identificador>
//   <Componente Nome="MF-e"><Metodo Nome="ConsultarSAT"><Parametros>
//   <Parametro><Nome>...</Nome><Valor>...</Valor></Parametro> ...
//   </Parametros></Metodo></Componente></Diviveviri>
//
// The component and method names go into their tags as given (no escaping).
// The identifier, a parameter's name and its value are fields of 1 to 99
// characters: an empty one is written as an empty element and a longer one in
// full, each only adding an alert to the generator's ListaDeAlertas.
#include <QString>

#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/Valor.h"

namespace vvnSAT {

class TMetodo {
 public:
  explicit TMetodo(dfe::TGerador& gerador) : FGerador(gerador) {}

  // When false, GerarMetodo leaves the parameter group for the caller to open
  // (the payment messages write a constructor group first).
  bool AdicionarParametros = true;

  // Opens Diviveviri, writes the identifier, opens Componente and Metodo and,
  // with AdicionarParametros, Parametros.
  void GerarMetodo(int Valor, const QString& Componente, const QString& Metodo);
  // Closes what GerarMetodo opened (Parametros only with AdicionarParametros).
  void FinalizarMetodo();

 private:
  dfe::TGerador& FGerador;
};

class TParametro {
 public:
  explicit TParametro(dfe::TGerador& gerador) : FGerador(gerador) {}

  // One Parametro with its Nome and Valor; the value is escaped as XML text
  // only when ParseTextoXML.
  void GerarParametro(const QString& Nome, const dfe::Valor& Valor, dfe::TvvnTipoCampo Tipo = dfe::tcStr,
                      bool ParseTextoXML = true);

 private:
  dfe::TGerador& FGerador;
};

class TConstrutor {
 public:
  explicit TConstrutor(dfe::TGerador& gerador) : FGerador(gerador) {}

  // A Construtor holding one parameter: Construtor / Parametros / Parametro.
  void GerarConstructor(const QString& Nome, const QString& Valor);

 private:
  dfe::TGerador& FGerador;
};

class TEnviarPagamento;
class TStatusPagamento;
class TVerificarStatusValidador;
class TRespostaFiscal;

// What the four payment-validator writers share: their own generator (default
// options) and the request layout around the method's parameters:
//
//   <Diviveviri><Identificador><Valor>id</Valor></Identificador>
//   <Componente Nome="VFP-e"><Metodo Nome="EnviarPagamento">
//   <Construtor><Parametros><Parametro><Nome>chaveAcessoValidador</Nome>
//   <Valor>key</Valor></Parametro></Parametros></Construtor>
//   <Parametros> ...the method's parameters... </Parametros>
//   </Metodo></Componente></Diviveviri>
class TVFPeWBase {
 public:
  virtual ~TVFPeWBase() = default;
  dfe::TGerador& Gerador() { return FGerador; }
  dfe::TGeradorOpcoes& Opcoes() { return FGerador.Opcoes; }
  // True when no field broke its rule; the document is written either way.
  bool GerarXml();

 protected:
  virtual void GerarParametros() = 0;
  virtual int Identificador() const = 0;
  virtual QString ChaveAcessoValidador() const = 0;
  virtual QString NomeMetodo() const = 0;
  void Parametro(const QString& nome, const dfe::Valor& valor, dfe::TvvnTipoCampo tipo = dfe::tcStr);

 private:
  dfe::TGerador FGerador;
};

class TEnviarPagamentoW : public TVFPeWBase {
 public:
  explicit TEnviarPagamentoW(const TEnviarPagamento& p) : FPagamento(p) {}

 protected:
  void GerarParametros() override;
  int Identificador() const override;
  QString ChaveAcessoValidador() const override;
  QString NomeMetodo() const override { return QStringLiteral("EnviarPagamento"); }

 private:
  const TEnviarPagamento& FPagamento;
};

class TStatusPagamentoW : public TVFPeWBase {
 public:
  explicit TStatusPagamentoW(const TStatusPagamento& p) : FStatus(p) {}

 protected:
  void GerarParametros() override;
  int Identificador() const override;
  QString ChaveAcessoValidador() const override;
  QString NomeMetodo() const override { return QStringLiteral("EnviarStatusPagamento"); }

 private:
  const TStatusPagamento& FStatus;
};

class TVerificarStatusValidadorW : public TVFPeWBase {
 public:
  explicit TVerificarStatusValidadorW(const TVerificarStatusValidador& p) : FVerificar(p) {}

 protected:
  void GerarParametros() override;
  int Identificador() const override;
  QString ChaveAcessoValidador() const override;
  QString NomeMetodo() const override { return QStringLiteral("VerificarStatusValidador"); }

 private:
  const TVerificarStatusValidador& FVerificar;
};

class TRespostaFiscalW : public TVFPeWBase {
 public:
  explicit TRespostaFiscalW(const TRespostaFiscal& p) : FResposta(p) {}

 protected:
  void GerarParametros() override;
  int Identificador() const override;
  QString ChaveAcessoValidador() const override;
  QString NomeMetodo() const override { return QStringLiteral("RespostaFiscal"); }

 private:
  const TRespostaFiscal& FResposta;
};

// The sale total as the validator's fixed key wants it: the shortest decimal
// form (up to 15 significant digits) with a comma, no thousands separator.
QString ValorTextoVFPe(double valor);

}  // namespace vvnSAT
