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

}  // namespace vvnSAT
