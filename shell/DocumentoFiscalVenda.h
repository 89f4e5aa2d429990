#pragma once
// The consumer fiscal document (NFC-e, model 65) of a sale, kept in its VENDA
// row: access key (VEN_038), series (VEN_036), number (NUMERO_CUPOM), issuing
// company (EMPRESA_EMISSAO), the authorised XML (XML_NFCE), the contingency
// reason; and the company's signing settings and extra fiscal message.
//
// A sale is addressed by its id (VEN_001) alone, as the sale lookups do. Every
// routine runs on the main connection and opens no transaction. The steps whose
// errors are ignored run under a savepoint (db::SavepointScope), so inside a
// caller's transaction a failure undoes only that step, never the caller's work.
#include <QString>

// For a sale above 0: stores the file NFCE.XML of the program folder (the NFC-e
// just authorised) into the sale's XML_NFCE. A missing file or any error is
// ignored.
void GravarXMLNFCeVenda(int idVenda);

// The sale has its authorised XML (XML_NFCE not NULL).
bool VendaPossuiXMLNFCe(int idVenda);

// The sale has an access key (VEN_038 not empty) and a number above 0.
bool VendaPossuiChaveNFCe(int idVenda);

// For a sale above 0 that has no key yet (VendaPossuiChaveNFCe false): writes
// key, series, number and issuing company. Otherwise nothing.
void GravarChaveNFCeVenda(int idVenda, int iNumero, const QString& sChave, int iSerie, int idEmpresaEmissao);

void GravarJustificativaContingencia(const QString& sJustificativa, int idVenda);

// The NFC-e was issued before the sale was closed (NFCE_ANTECIPADO).
bool VendaNfceAntecipado(int idVenda);

// The signing settings of the company: certificate file, its password, the
// certificate's serial number, and the identifier and value of the taxpayer
// security code of the QR code. Empty texts when the company does not exist.
// The password and the code are kept ciphered (platform/security/Segredos.h):
// these are their clear texts.
void CarregarCertificadoNFCe(QString& sArquivoPFX, QString& sSenha, QString& sNumeroSerie, QString& sIdToken,
                             QString& sToken, int idEmpresa);

// The company that issues the sale's NFC-e: the session company, or company 2
// when there is more than one company and the sale came from an online store
// other than the main company's (its MERCHANT_ID is set and differs from
// EMPRESAS.IFOOD_MERCHANTID of company 1). An error keeps what was reached.
int EmpresaEmissoraVenda(int idVenda);

// EMPRESAS.mensagem_fiscal of the session company (empty when none).
void BuscarMensagemFiscal(QString& sMensagem);

// Collects authorised XML files left in NFCE\NFCeVenda\ (sub-folders included)
// into the NFC-e sales of the last two months that lack their XML: the file
// named by the sale's key followed by "-NFE.XML" (letter case ignored) is
// stored into XML_NFCE and deleted; a sale without such a file, or whose file
// cannot be read, is skipped. Then clears the cancellation event key (VEN_034)
// of the NFC-e sales that are neither in contingency nor cancelled.
void ImportarXMLNFCePendentes();
