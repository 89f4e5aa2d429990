#pragma once
// The MF-e middleware (the folder exchange of Ceará's integrator), as the
// fiscal components see it: a request named by its method, with parameters,
// sent and answered as a text split at '|'. The SAT side implements it; a
// fiscal component only links one (TVUVeDFe::Diviveviri) and never owns it.
// A QObject so that the link clears itself when the middleware goes.
#include <QObject>
#include <QString>
#include <QStringList>

namespace dfe {

class TVUVeDiviveviri : public QObject {
 public:
  using QObject::QObject;
  ~TVUVeDiviveviri() override = default;

  // Forgets the parameters of the previous request.
  virtual void Clear() = 0;
  virtual void SetNomeMetodo(const QString& nomeMetodo, bool homologacao) = 0;
  virtual void AdicionarParametro(const QString& nome, const QString& valor) = 0;
  // Sends the request and waits for its answer; with adicionarNumeroSessao
  // the session number also travels as the first parameter.
  virtual QString Enviar(bool adicionarNumeroSessao) = 0;
  // The last answer, split at every '|'.
  virtual QStringList Respostas() const = 0;

  // The component the requests are made for ("NFE", "NFCE", "SAT"): the
  // fiscal component sets it before each request.
  const QString& NomeComponente() const { return FNomeComponente; }
  virtual void setNomeComponente(const QString& v) { FNomeComponente = v; }

 private:
  QString FNomeComponente;
};

}  // namespace dfe
