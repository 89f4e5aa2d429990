#pragma once
// The number-range voiding request (inutNFe, signed on infInut) and its
// answer (retInutNFe). A voiding tells the authority that a range of numbers
// of one model and series will never be used, so the gap is legal.
//
// The identifier ("ID" and 41 digits) is made of the state code (2), the
// year's last two digits, the issuer's number (14; a CPF of state 51 gets
// "000" in front), the model (2), the series (3) and the first and last
// numbers (9 each); a number longer than its width keeps its leftmost digits.
//
// The same request object reads a saved voiding back: a ProcInutNFe (request
// and answer) or a bare inutNFe.
#include <QString>
#include <memory>

#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/Signature.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

class TRetInutNFe {
 public:
  QString versao;
  QString Id;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  QString xJust;
  int cUF = 0;
  int ano = 0;
  QString CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  dfe::DataHora dhRecbto;
  QString nProt;
  QString XmlRetorno;

  // Reads XmlRetorno: the infInut of the root's retInutNFe child (a
  // ProcInutNFe), else the root's own infInut. False for an empty or
  // unreadable text; true once parsed, also without any infInut.
  bool LerXml();
};

class TinutNFe {
 public:
  TinutNFe();
  ~TinutNFe();
  TinutNFe(const TinutNFe&) = delete;
  TinutNFe& operator=(const TinutNFe&) = delete;

  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  int cUF = 0;
  int ano = 0;
  QString CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  QString xJust;
  QString ID;
  QString Versao;
  // The last text read.
  QString XML;

  TRetInutNFe& RetInutNFe() const { return *FRetInutNFe; }
  dfe::TSignature& signature() const { return *FSignature; }

  // Builds ID, then writes the request on one line, without declaration; a
  // year above 2000 is kept reduced by 2000 afterwards. A signature read
  // before (its URI set) is written after infInut.
  QString GerarXML();
  // The identifier's digits and "-ped-inu.xml".
  QString ObterNomeArquivo() const;
  // The voiding identifier of the fields as they are now.
  QString MontarID() const;

  // A saved voiding: the request's fields and signature and, of a
  // ProcInutNFe, the answer into RetInutNFe. False when the text does not
  // parse (or the file does not open).
  bool LerXML(const QString& CaminhoArquivo);
  bool LerXMLFromString(const QString& AXML);

 private:
  std::unique_ptr<TRetInutNFe> FRetInutNFe;
  std::unique_ptr<dfe::TSignature> FSignature;
};

// The number in decimal filled on the left with zeros to the width; of a
// longer number only the leftmost `largura` digits remain.
QString NumeroNaLargura(qint64 numero, int largura);

}  // namespace vvnNFe
