#pragma once
// The work on an NFC-e after it was issued: the resend of a document signed
// offline (TransmitirContingenciaNFCe), its cancellation (CancelarNFCe), the
// voiding of unused numbers (InutilizarNFCe) and the reprint or PDF
// (ImprimirNFCe). GerarNFCe (GeradoresFiscais.h) reaches them; each worker
// owns its own TNFCe, made when the worker is made.
//
// The resend puts the issuing profile over the settings before every attempt;
// the others keep the settings. After either, the preparation of
// DefinirPreparoNFCe (NFCe.h) runs on the component.
#include <QString>
#include <functional>
#include <memory>

#include "fiscal/emission/NFCe.h"


class TransmitirContingenciaNFCe {
 public:
  TransmitirContingenciaNFCe();

  // The attempts of one resend: the first and the retries after a correction.
  static constexpr int kMaximoTentativas = 5;

  // Loads path_xml, balances, signs and sends it; a known refusal is
  // corrected and sent again. True when authorised (FNumeroCupom,
  // FChaveAcesso, FProtocolo and FXMLAutorizado, the nfeProc, filled).
  bool transmitir(const QString& path_xml, int& codigoRetorno, QString& Mensagem, double pDescontoVenda);

  int FNumeroCupom = 0;
  QString FChaveAcesso;
  QString FProtocolo;
  QString FXMLAutorizado;
  QString FChaveCarregada;  // the key of the document as loaded
  QString FChaveTentada;    // the key of the last document signed
  std::unique_ptr<TNFCe> FVUVeNFe;

 private:
  enum class Desfecho { Autorizado, Falhou, Corrigido };
  Desfecho tentativa(const QString& path_xml, int& codigoRetorno, QString& Mensagem, double pDescontoVenda);
  bool adotarAutorizado();
  int tentativas_ = 0;
  bool carregado_ = false;
};

// The item number of a CFOP refusal ("... [nItem:3]"), -1 when the text names none.
int ItemDaRecusaNFCe(const QString& texto);

class CancelarNFCe {
 public:
  CancelarNFCe();
  bool transmitir(const QString& path_xml, const QString& justificativa, const QString& pChaveAcesso,
                  int& codigoRetorno, QString& Mensagem, QString& Chave);
  std::unique_ptr<TNFCe> FVUVeNFe;
  QString FCaminhoXMLCanc;
};

class InutilizarNFCe {
 public:
  InutilizarNFCe();
  // Raises the authority's refusal or any failure on the way.
  void Inutilizar(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
                  int numero_inicial, int numero_final, QString& pNomeXml);
  std::unique_ptr<TNFCe> FVUVeNFe;
};

class ImprimirNFCe {
 public:
  ImprimirNFCe();  // the receipt with its preview
  bool imprimir(const QString& path_xml, int& codigoRetorno, QString& Mensagem, bool imprimir_pdf,
                const QString& caminho_pdf);
  // False with -1 and the message when the file is missing or does not load.
  bool imprimirPDF(const QString& pXML, const QString& pNomePdf, int& codigoRetorno, QString& Mensagem);
  std::unique_ptr<TNFCe> FVUVeNFe;

 private:
  bool carregar(const QString& path_xml, int& codigoRetorno, QString& Mensagem);
  void gravarPDF(const QString& caminho_pdf);
};
