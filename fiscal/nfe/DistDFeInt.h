#pragma once
// The document distribution messages: the request (distDFeInt, TDistDFeInt)
// and its answer (retDistDFeInt, TRetDistDFeInt) with the documents it
// carries, each compressed and in Base64 inside a docZip element.
//
// The reader works on the text with TLeitor and is generic over the document
// kind (tpDFe: "NFe" here; the CT-e forms "CTe" are recognised the same way):
// a summary of a document (res<K>), of an event (resEvento), a complete
// document (<k>Proc, <k>OSProc, GTVeProc) or a complete event
// (procEvento<K>). A compressed document is inflated up to
// TamanhoMaximoDocumento bytes; one that would grow beyond it is refused as
// damaged data is.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/Leitor.h"
#include "platform/money/Currency.h"

namespace vvnNFe {

// The default bound of one inflated document (16 MB).
inline constexpr qint64 kTamanhoMaximoDocumentoDFe = 16LL * 1024 * 1024;

class TDistDFeInt {
 public:
  // ANameSpace is attribute text ("xmlns=\"...\""); AtagGrupoMsg the
  // enclosing element (none when empty); AtagconsChDFe / AtagchDFe the
  // by-key group and its key element.
  TDistDFeInt(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
              const QString& AtagconsChDFe, const QString& AtagchDFe, bool AGerarcUFAutor);

  dfe::TGerador Gerador;  // the text is left in Gerador.ArquivoFormatoXML
  dfe::TvvnTipoAmbiente tpAmb = dfe::taHomologacao;
  int cUFAutor = 0;
  QString CNPJCPF;
  QString ultNSU;
  QString NSU;
  QString Chave;

  // One selector: consNSU when NSU is set, else the by-key group when Chave
  // is set, else distNSU. True when no alert was collected (an invalid key
  // is written all the same, with the alert "Chave do DFe inválida").
  bool GerarXML();
  // yyyymmddhhnnss of now and "-con-dist-dfe.xml".
  QString ObterNomeArquivo() const;

 private:
  QString FVersao, FNameSpace, FtagGrupoMsg, FtagconsChDFe, FtagchDFe;
  bool FGerarcUFAutor;
};

// A sequence number as sent: the text's number (0 for a text that is not a
// number of up to 15 digits) with exactly 15 digits.
QString NSUComQuinzeDigitos(const QString& texto);

struct TresDFe {
  QString chDFe;
  QString CNPJCPF;
  QString xNome;
  QString IE;
  dfe::DataHora dhEmi;
  dfe::TvvnTipoNFe tpNF = dfe::tnEntrada;
  dfe::Currency vNF;
  QString digVal;
  dfe::DataHora dhRecbto;
  QString nProt;
  dfe::TSituacaoDFe cSitDFe = dfe::snAutorizado;
};

struct TresEvento {
  int cOrgao = 0;
  QString CNPJCPF;
  QString chDFe;
  dfe::DataHora dhEvento;
  dfe::TvvnTpEvento tpEvento = dfe::teNaoMapeado;
  std::int8_t nSeqEvento = 0;
  QString xEvento;
  dfe::DataHora dhRecbto;
  QString nProt;
};

struct TDetEventoCTe {
  QString chCTe;
  dfe::TpcteModal modal = dfe::mdRodoviario;
  dfe::DataHora dhEmi;
  QString nProt;
  dfe::DataHora dhRecbto;
};

struct TDetEventoEmit {
  QString CNPJ;
  QString IE;
  QString xNome;
};

struct TitensAverbadosCollectionItem {
  dfe::DataHora dhEmbarque;
  dfe::DataHora dhAverbacao;
  QString nDue;
  int nItem = 0;
  int nItemDue = 0;
  int qItem = 0;
  int motAlteracao = 0;
};

// An owning list of items in order (docZip, itensAverbados).
template <typename T>
class TListaDist {
 public:
  int Count() const { return static_cast<int>(FItens.size()); }
  T& New() {
    FItens.push_back(std::make_unique<T>());
    return *FItens.back();
  }
  T& GetItem(int i) const { return *FItens.at(static_cast<std::size_t>(i)); }
  T& operator[](int i) const { return GetItem(i); }
  void SetItem(int i, std::unique_ptr<T> v) { FItens.at(static_cast<std::size_t>(i)) = std::move(v); }

 private:
  std::vector<std::unique_ptr<T>> FItens;
};

using TitensAverbadosCollection = TListaDist<TitensAverbadosCollectionItem>;

struct TprocEvento_DetEvento {
  QString versao;
  QString descEvento;
  QString nProt;
  QString xJust;
  QString xCorrecao;
  int tpAutor = 0;
  QString verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit Emit;  // "emit" is a Qt keyword
  TitensAverbadosCollection& itensAverbados() const { return *FitensAverbados; }
  // Replaces the list, which the detail then owns.
  void setItensAverbados(std::unique_ptr<TitensAverbadosCollection> v) { FitensAverbados = std::move(v); }

 private:
  std::unique_ptr<TitensAverbadosCollection> FitensAverbados = std::make_unique<TitensAverbadosCollection>();
};

struct TprocEvento_RetInfEvento {
  QString Id;
  dfe::TvvnTipoAmbiente tpAmb = dfe::taHomologacao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo;
  QString chDFe;
  dfe::TvvnTpEvento tpEvento = dfe::teNaoMapeado;
  QString xEvento;
  int nSeqEvento = 0;
  QString CNPJDest;
  QString emailDest;
  int cOrgaoAutor = 0;
  dfe::DataHora dhRegEvento;
  QString nProt;
};

struct TprocEvento {
  QString Id;
  int cOrgao = 0;
  dfe::TvvnTipoAmbiente tpAmb = dfe::taHomologacao;
  QString CNPJ;
  QString chDFe;
  dfe::DataHora dhEvento;
  dfe::TvvnTpEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  QString verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
  QString NSU;
  dfe::TSchemaDFe schema = dfe::schresNFe;
  QString InfZip;  // the Base64 text of the element
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  QString XML;      // the last recognised group, with the UTF-8 declaration in front
  QString NomeArq;  // folder and file name, set by the distribution service
};

using TdocZipCollection = TListaDist<TdocZipCollectionItem>;

class TRetDistDFeInt {
 public:
  explicit TRetDistDFeInt(const QString& AtpDFe);

  dfe::TLeitor Leitor;  // its Arquivo is the answer
  QString versao;
  dfe::TvvnTipoAmbiente tpAmb = dfe::taHomologacao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  dfe::DataHora dhResp;
  QString ultNSU;
  QString maxNSU;
  QString XML;  // the whole answer as read
  qint64 TamanhoMaximoDocumento = kTamanhoMaximoDocumentoDFe;

  const QString& tpDFe() const { return FtpDFe; }
  TdocZipCollection& docZip() const { return *FdocZip; }
  // Replaces the list, which the answer then owns.
  void setDocZip(std::unique_ptr<TdocZipCollection> v) { FdocZip = std::move(v); }

  // Reads Leitor.Arquivo: false when it holds no retDistDFeInt. A schema name
  // that is no TSchemaDFe, damaged Base64 or compressed data and a field of a
  // bad form raise EVUVeDFeException with the items read so far kept.
  bool LerXml();
  bool LerXMLFromFile(const QString& CaminhoArquivo);

 private:
  void LerDocumento(TdocZipCollectionItem& item, const QString& documento);
  QString FtpDFe;
  std::unique_ptr<TdocZipCollection> FdocZip = std::make_unique<TdocZipCollection>();
};

}  // namespace vvnNFe
