#pragma once
// Small helpers the CF-e readers share, the sale's and the cancellation's
// (not for other users).
#include <QString>

#include "platform/money/Currency.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/sat/CFe.h"

namespace vvnCFe::leituraCFe {

// The fields of the reader's current group by tag.
struct Campos {
  dfe::TLeitor& l;
  QString texto(const char* tag) { return l.rCampo(dfe::tcStr, QString::fromLatin1(tag)).AsString(); }
  int inteiro(const char* tag) { return l.rCampo(dfe::tcInt, QString::fromLatin1(tag)).AsInteger(); }
  double real(dfe::TvvnTipoCampo tipo, const char* tag) { return l.rCampo(tipo, QString::fromLatin1(tag)).AsFloat(); }
  // Numbers that cannot be held read as 0, as numbers that cannot be read do.
  dfe::Currency moeda(const char* tag) {
    try {
      return dfe::Currency::DeDouble(real(dfe::tcDe4, tag));
    } catch (const std::exception&) {
      return dfe::Currency();
    }
  }
};

// The address of the reader's current enderEmit group.
inline void LerEnderEmit(dfe::TLeitor& l, TenderEmit& a) {
  Campos c{l};
  a.xLgr = c.texto("xLgr");
  a.nro = c.texto("nro");
  a.xCpl = c.texto("xCpl");
  a.xBairro = c.texto("xBairro");
  a.xMun = c.texto("xMun");
  a.CEP = c.inteiro("CEP");
}

// The identification fields the sale and the cancellation share, from the
// reader's current ide group; dEmi and hEmi into the one date and time.
template <class Ide>
void LerIde(dfe::TLeitor& l, Ide& ide) {
  Campos c{l};
  ide.cUF = c.inteiro("cUF");
  ide.cNF = c.inteiro("cNF");
  ide.modelo = c.inteiro("mod");
  ide.nserieSAT = c.inteiro("nserieSAT");
  ide.nCFe = c.inteiro("nCFe");
  const dfe::DataHora data = l.rCampo(dfe::tcDatCFe, QStringLiteral("dEmi")).AsDataHora();
  const dfe::DataHora hora = l.rCampo(dfe::tcHorCFe, QStringLiteral("hEmi")).AsDataHora();
  ide.dhEmi = dfe::DataHora(data.Data(), hora.Hora());
  ide.cDV = c.inteiro("cDV");
  ide.CNPJ = c.texto("CNPJ");
  ide.signAC = c.texto("signAC");
  ide.assinaturaQRCODE = c.texto("assinaturaQRCODE");
  ide.numeroCaixa = c.inteiro("numeroCaixa");
}

// Every obsFisco group at that level of the reader, in order, appended to
// the list (xCampo from its attribute, xTexto from its element).
inline void LerObsFisco(dfe::TLeitor& l, int nivel, TobsFiscoCollection& lista) {
  for (int n = 1; !l.rExtrai(nivel, QStringLiteral("obsFisco"), QString(), n).isEmpty(); ++n) {
    TobsFiscoCollectionItem& obs = lista.New();
    obs.xCampo = l.rAtributo(QStringLiteral("xCampo"));
    obs.xTexto = Campos{l}.texto("xTexto");
  }
}

}  // namespace vvnCFe::leituraCFe
