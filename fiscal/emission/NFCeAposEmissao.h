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
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "fiscal/emission/NFCe.h"


class TransmitirContingenciaNFCe {
 public:
  TransmitirContingenciaNFCe();

  // The attempts of one resend: the first and the retries after a correction.
  static constexpr int kMaximoTentativas = 5;

  // Loads path_xml and sends it as it was signed offline: the document the
  // consumer holds (key, dhEmi, QR code) goes out unchanged. Only a refusal
  // that needs a corrected document (its totals and payments, a CFOP, CSOSN
  // or payment description, an emission date the authority no longer takes)
  // changes it: the correction keeps the number and, but for a new date,
  // the key and dhEmi; it is signed again and the day's log says the printed
  // QR code was superseded. True when authorised (FNumeroCupom,
  // FChaveAcesso, FProtocolo and FXMLAutorizado, the nfeProc, filled).
  bool transmitir(const QString& path_xml, int& codigoRetorno, QString& Mensagem, double pDescontoVenda);

  int id_empresa = 1;  // the sale's company: the corrections read its products
  int FNumeroCupom = 0;
  QString FChaveAcesso;
  QString FProtocolo;
  QString FXMLAutorizado;
  QString FChaveCarregada;  // the key of the document as loaded
  QString FChaveTentada;    // the key of the last document sent
  bool FCorrigido = false;  // the document sent is a corrected one, signed again
  bool FRedatado = false;   // ... with a new emission date
  QDateTime FEmissao;       // dhEmi of the document sent last
  std::unique_ptr<TNFCe> FVUVeNFe;

 private:
  enum class Desfecho { Autorizado, Falhou, Corrigido };
  Desfecho tentativa(const QString& path_xml, int& codigoRetorno, QString& Mensagem, double pDescontoVenda);
  Desfecho corrigir(int cStat, const QString& erro, double pDescontoVenda, QString& Mensagem);
  bool adotarAutorizado();
  int tentativas_ = 0;
  bool carregado_ = false;
  QStringList correcoes_;
};

// The refusals of a document's totals or payments, which the resend answers
// with the resend's balancing.
bool RecusaDeTotaisNFCe(int cStat);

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
