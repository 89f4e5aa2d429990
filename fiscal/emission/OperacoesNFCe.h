#pragma once
// The operations on an NFC-e that already exists: cancel it with a
// justification, print it again (or write it as a PDF) and send a document
// signed in contingency to the authority; and the voiding of a range of
// numbers never issued. The screens that act on issued documents call these
// routines; without an installed back-end (DefinirOperacoesNFCe, tests) they
// run GerarNFCe's operations.
//
// Each returns true on success; false with codigoRet and mensagem set. The
// back-end writes the sale's fiscal columns itself (the cancellation key, the
// authorised document after a contingency transmission).
#include <QString>
#include <functional>

struct OperacoesNFCe {
  std::function<bool(int idVenda, int idEmpresa, const QString& justificativa, const QString& chave, int& codigoRet,
                     QString& mensagem)>
      Cancelar;
  std::function<bool(int idVenda, int idEmpresa, bool pdf, const QString& caminhoPdf, int& codigoRet,
                     QString& mensagem)>
      Imprimir;
  std::function<bool(int idVenda, int idEmpresa, int& codigoRet, QString& mensagem)> TransmitirContingencia;
  // pNomeXML: the authority's answer file when the range was voided.
  std::function<bool(const QString& justificativa, int ano, int modelo, int serie, int numeroInicial, int numeroFinal,
                     QString& pNomeXML, int& codigoRet, QString& mensagem)>
      Inutilizar;
};

// Installs the back-ends (an empty member: the refusal) and returns the previous ones.
OperacoesNFCe DefinirOperacoesNFCe(OperacoesNFCe operacoes);

bool CancelarNFCeVenda(int idVenda, int idEmpresa, const QString& justificativa, const QString& chave, int& codigoRet,
                  QString& mensagem);
bool ImprimirNFCeVenda(int idVenda, int idEmpresa, bool pdf, const QString& caminhoPdf, int& codigoRet, QString& mensagem);
bool TransmitirContingenciaNFCeVenda(int idVenda, int idEmpresa, int& codigoRet, QString& mensagem);
bool InutilizarNumeracaoNFCe(const QString& justificativa, int ano, int modelo, int serie, int numeroInicial,
                             int numeroFinal, QString& pNomeXML, int& codigoRet, QString& mensagem);
