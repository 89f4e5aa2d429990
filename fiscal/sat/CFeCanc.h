#pragma once
// TCFeCanc: one CF-e-SAT cancellation document in memory. The point of sale
// fills the request that cancels the last sale (the key being cancelled, the
// software house, its signature and the cash desk), the writer turns it into
// the XML the device takes (application mode) or into the whole document,
// and the cancellation CF-e the device returns is read back into the same
// object, which then keeps that text byte for byte.
//
// Its groups are its own (vvnCFe::vvnCFeCanc), not the sale document's of
// the same names: a cancellation carries far fewer fields. They are built as
// the sale's are (plain structs whose initialisers are the initial values,
// deep copies, equality all the way down).
//
// Two levels of clearing: ClearSessao empties one cancellation and keeps the
// point of sale's data (the identification of the cash desk, the issuer, the
// key being cancelled); Clear empties both.
#include <QByteArray>
#include <QString>

#include "platform/money/Currency.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/Signature.h"
#include "fiscal/nfe/ModeloBase.h"
#include "fiscal/sat/CFe.h"

namespace vvnCFe {

namespace vvnCFeCanc {

using dfe::Currency;
using dfe::DataHora;
using vvnNFe::TGrupo;

// One date and time offered as its two views: the date part (at midnight)
// and the time part (on the zero date); each setter replaces its own part
// and keeps the other.
struct TDataHoraEmissao {
  DataHora dhEmi;
  DataHora dEmi() const { return DataHora(dhEmi.Data()); }
  DataHora hEmi() const { return DataHora(DataHora().Data(), dhEmi.Hora()); }
  void setdEmi(const DataHora& d) { dhEmi = DataHora(d.Data(), dhEmi.Hora()); }
  void sethEmi(const DataHora& h) { dhEmi = DataHora(dhEmi.Data(), h.Hora()); }
  bool operator==(const TDataHoraEmissao&) const = default;
};

struct TInfCFe : TGrupo<TInfCFe>, TDataHoraEmissao {
  Currency versao;
  QString ID;      // after reading a device cancellation: its access key, digits only
  QString chCanc;  // the key of the CF-e being cancelled, as the device names it ("CFe" and the key)
  bool operator==(const TInfCFe&) const = default;
  // The version and both keys; the date and time stay.
  void Clear() {
    versao = Currency();
    ID.clear();
    chCanc.clear();
  }
};

struct Tide : TGrupo<Tide>, TDataHoraEmissao {
  int cUF = 0;
  int cNF = 0;
  int modelo = 0;
  int nserieSAT = 0;
  int nCFe = 0;
  int cDV = 0;
  QString CNPJ;  // the software house
  QString signAC;
  QString assinaturaQRCODE;
  int numeroCaixa = 0;
  bool operator==(const Tide&) const = default;
  // Everything, the point of sale's fixed identification included.
  void Clear() { *this = Tide{}; }
  // What belongs to one cancellation: the numbers the device draws, the date, the QR signature.
  void ClearSessao() {
    cNF = 0;
    nCFe = 0;
    dhEmi = DataHora();
    cDV = 0;
    assinaturaQRCODE.clear();
  }
};

// The issuer's address has the sale document's fields.
using TenderEmit = vvnCFe::TenderEmit;

struct TEmit : TGrupo<TEmit> {
  QString CNPJ, xNome, xFant, IE, IM;
  TenderEmit EnderEmit;
  bool operator==(const TEmit&) const = default;
  void Clear() { *this = TEmit{}; }
};

struct TDest : TGrupo<TDest> {
  QString CNPJCPF;
  bool operator==(const TDest&) const = default;
  void Clear() { *this = TDest{}; }
};

struct TTotal : TGrupo<TTotal> {
  Currency vCFe;
  bool operator==(const TTotal&) const = default;
  void Clear() { *this = TTotal{}; }
};

// The observations for the tax authority: the sale document's entries.
struct TInfAdic : TGrupo<TInfAdic> {
  TobsFiscoCollection obsFisco;
  bool operator==(const TInfAdic&) const = default;
  void Clear() { *this = TInfAdic{}; }
};

}  // namespace vvnCFeCanc

class TCFeCanc {
 public:
  TCFeCanc() { Clear(); }

  vvnCFeCanc::TInfCFe infCFe;
  vvnCFeCanc::Tide ide;
  vvnCFeCanc::TEmit Emit;
  vvnCFeCanc::TDest Dest;
  vvnCFeCanc::TTotal Total;
  vvnCFeCanc::TInfAdic InfAdic;
  dfe::TSignature signature;
  QString NomeArquivo;  // the file last loaded or saved

  // The writer's options, copied into each writer GerarXML creates.
  bool IdentarXML = false;
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  int TamanhoIdentacao = 3;

  // Empties the document, the point of sale's data included; the writer's
  // options and infCFe's date and time stay.
  void Clear();
  // Empties one cancellation: the kept text, the file name, the device's
  // numbers, the buyer, the total, the observations and the signature.
  void ClearSessao();

  // The XML of the document (only the fields the application supplies, or
  // the whole cancellation), taken through Windows-1252 (characters outside
  // it become "?"), as UTF-8 under the XML declaration; kept as XMLOriginal.
  // Alerts of the writer do not stop it.
  QByteArray GerarXML(bool ApenasTagsAplicacao);
  // The text last generated or read; the whole document generated when there is none.
  QByteArray AsXMLString();
  // Reads the text into the document (cleared first, its kept text with it)
  // and keeps it unchanged as XMLOriginal. The reader's errors propagate and
  // then leave the document partly read and XMLOriginal empty.
  void SetXMLString(const QByteArray& AValue);
  void setAsXMLString(const QByteArray& AValue) { SetXMLString(AValue); }
  const QByteArray& XMLOriginal() const { return FXMLOriginal; }

  // The file's lines (a byte-order mark decides their encoding; without one
  // the bytes are taken as they are), joined by CR LF, read by SetXMLString.
  // Raises EVUVeDFeException when the file cannot be read.
  bool LoadFromFile(const QString& AFileName);
  // Writes AsXMLString to the file, replacing it whole (no final line break,
  // no folders created). Raises EVUVeDFeException when the file cannot be
  // written.
  bool SaveToFile(const QString& AFileName);

  // The same document: every group and the signature values (the kept text,
  // the file name and the writer's options are not part of it).
  friend bool operator==(const TCFeCanc& a, const TCFeCanc& b) {
    return a.infCFe == b.infCFe && a.ide == b.ide && a.Emit == b.Emit && a.Dest == b.Dest && a.Total == b.Total &&
           a.InfAdic == b.InfAdic && a.signature == b.signature;
  }

 private:
  QByteArray FXMLOriginal;
};

// Cancellations read in a batch. New creates one with its initial values.
class TLoteCFeCancCollection : private vvnNFe::TListaObjetos<TCFeCanc> {
 public:
  using TListaObjetos::Clear;
  using TListaObjetos::Count;
  using TListaObjetos::Items;
  using TListaObjetos::New;
  using TListaObjetos::SetItem;
  using TListaObjetos::begin;
  using TListaObjetos::end;
};

}  // namespace vvnCFe
