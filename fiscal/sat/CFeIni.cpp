// The CF-e INI form: every section a table of fields, one reader and one
// writer walking them (the rules in CFeIni.h).
#include "fiscal/sat/CFeIni.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/FormularioIni.h"
#include "fiscal/sat/ConversaoCFe.h"
#include "platform/ini/IniAbstrato.h"

namespace vvnCFe {

namespace {

using dfe::TextoParaDecimal;

// One field of a section. A key may name another section as "Secao/chave".
template <class G>
struct Campo {
  const char* escrita;                 // the key written; nullptr: not written
  std::array<const char*, 3> leitura;  // the keys read, the first one there wins; none: not read
  const char* padrao;                  // read when no key is there; nullptr: the value held stays
  // An integer key whose value does not read as one counts as absent (the
  // next key, then the default, is taken); any other kind takes the first
  // key there, an empty or unreadable amount reading as 0.
  bool inteiro;
  QString (*escrever)(const G&);
  void (*ler)(G&, const QString&);
  int desde = 0;  // read only from this layout version on (ten-thousandths)
  // Fields whose reading is not a chain of keys read themselves.
  void (*lerProprio)(const ini::IniAbstrato&, const QString& secao, G&) = nullptr;
};

// The shortest "." text of a number (no exponent, no trailing zeros).
QString Decimal(double v) {
  if (v == 0 || !std::isfinite(v)) return QStringLiteral("0");
  return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

// A quantity to four decimals (one too large to round stays as it is).
double Quatro(double v) {
  const double r = std::round(v * 10000) / 10000;
  return std::isfinite(r) ? r : v;
}

// "inf" and "nan" are no quantity or price: they read as 0, as any unreadable value.
double LerDuplo(const QString& t) {
  const double v = TextoParaDecimal(t, 0);
  return std::isfinite(v) ? v : 0;
}

dfe::Currency LerValor(const QString& t) { return dfe::TextoParaValor(t); }
int LerInteiro(const QString& t) { return ini::ParseInteger(t).value_or(0); }

// Each kind of field: its text as written and the field from a key's text.
#define KV_INI_TEXTO(m) \
  false, [](const auto& g) -> QString { return g.m; }, [](auto& g, const QString& t) { g.m = t; }
#define KV_INI_INTEIRO(m)                                            \
  true, [](const auto& g) -> QString { return QString::number(g.m); }, \
      [](auto& g, const QString& t) { g.m = LerInteiro(t); }
#define KV_INI_VALOR(m) \
  false, [](const auto& g) -> QString { return g.m.ToString(); }, [](auto& g, const QString& t) { g.m = LerValor(t); }
#define KV_INI_DUPLO(m) \
  false, [](const auto& g) -> QString { return Decimal(g.m); }, [](auto& g, const QString& t) { g.m = LerDuplo(t); }
// A quantity is written rounded to four decimals.
#define KV_INI_QUANTIDADE(m) \
  false, [](const auto& g) -> QString { return Decimal(Quatro(g.m)); }, [](auto& g, const QString& t) { g.m = LerDuplo(t); }
// A code that is not listed reads as its table's first value.
#define KV_INI_CODIGO(m, paraTexto, deTexto)                      \
  false, [](const auto& g) -> QString { return paraTexto(g.m); }, \
      [](auto& g, const QString& t) {                             \
        bool ok = false;                                          \
        g.m = deTexto(ok, t);                                     \
      }

// ----- the document's sections

// cUF: the key, else the code of the issuer's state, else the code held when
// it is a state's (0 when it is not).
void LerCUF(const ini::IniAbstrato& ini, const QString& secao, TCFe& d) {
  int padrao = dfe::CodigoUFToSiglaUF(d.ide.cUF).isEmpty() ? 0 : d.ide.cUF;
  if (ini.ValueExists(QStringLiteral("Emitente"), QStringLiteral("UF")))
    padrao = dfe::SiglaUFParaCodigo(ini.ReadString(QStringLiteral("Emitente"), QStringLiteral("UF"), QString()).trimmed().toUpper());
  d.ide.cUF = ini::ParseInteger(ini.ReadString(secao, QStringLiteral("cUF"), QString())).value_or(padrao);
}

// A date alone (a date and time in one value is no date).
std::optional<QDate> SoData(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == QLatin1String("0") || t.contains(QLatin1Char(':'))) return std::nullopt;
  try {
    return dfe::TextoParaDataHora(t).Data();
  } catch (const dfe::EVUVeDFeException&) {
    return std::nullopt;
  }
}

std::optional<QTime> SoHora(const QString& texto) {
  static const QRegularExpression hora(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const QRegularExpressionMatch m = hora.match(texto.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QTime h(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  return h.isValid() ? std::optional<QTime>(h) : std::nullopt;
}

// The issue date from dhEmi, dEmi or Emissao (the first there; no date keeps
// the date held). The time: with dhEmi, midnight when dhEmi is a date (held
// when it is not); without it, hEmi when that is a time.
void LerEmissao(const ini::IniAbstrato& ini, const QString& secao, TCFe& d) {
  QString data;
  for (const char* chave : {"dhEmi", "dEmi", "Emissao"})
    if (ini.ValueExists(secao, QString::fromLatin1(chave))) {
      data = ini.ReadString(secao, QString::fromLatin1(chave), QString());
      break;
    }
  if (const auto dia = SoData(data)) d.ide.setdEmi(dfe::DataHora(*dia));
  if (ini.ValueExists(secao, QStringLiteral("dhEmi"))) {
    if (SoData(ini.ReadString(secao, QStringLiteral("dhEmi"), QString()))) d.ide.sethEmi(dfe::DataHora());
  } else if (const auto h = SoHora(ini.ReadString(secao, QStringLiteral("hEmi"), QString()))) {
    d.ide.sethEmi(dfe::DataHora(QDate(1899, 12, 30), *h));
  }
}

QString EscreverEmissao(const TCFe& d) { return dfe::FormatarDataHora(QStringLiteral("DD/MM/YYYY"), d.ide.dEmi()); }
void NaoLido(TCFe&, const QString&) {}

const Campo<TCFe> kInfCFe[] = {
    {"ID", {}, nullptr, KV_INI_TEXTO(infCFe.ID)},
    // The layout of the data is read from "versao", which the writer fills
    // with the device's layout.
    {"VersaoDadosEnt", {"versao"}, nullptr, KV_INI_VALOR(infCFe.versaoDadosEnt)},
    {"versao", {}, nullptr, KV_INI_VALOR(infCFe.versao)},
    {"versaoSB", {}, nullptr, KV_INI_INTEIRO(infCFe.versaoSB)},
};

const Campo<TCFe> kIdentificacao[] = {
    {"cUF", {}, nullptr, KV_INI_INTEIRO(ide.cUF), 0, LerCUF},
    {"cNF", {"cNF", "Codigo"}, nullptr, KV_INI_INTEIRO(ide.cNF)},
    {"mod", {"mod", "Modelo"}, nullptr, KV_INI_INTEIRO(ide.modelo)},
    {"nserieSAT", {"nserieSAT"}, nullptr, KV_INI_INTEIRO(ide.nserieSAT)},
    {"nCFe", {"nCFe", "nNF"}, nullptr, KV_INI_INTEIRO(ide.nCFe)},
    {"dhEmi", {}, nullptr, false, EscreverEmissao, NaoLido, 0, LerEmissao},
    {"cDV", {"cDV"}, nullptr, KV_INI_INTEIRO(ide.cDV)},
    {"tpAmb", {"tpAmb"}, nullptr, KV_INI_CODIGO(ide.tpAmb, dfe::TipoAmbienteToStr, dfe::StrToTipoAmbiente)},
    {"CNPJ", {"CNPJ"}, nullptr, KV_INI_TEXTO(ide.CNPJ)},
    {"signAC", {"signAC"}, nullptr, KV_INI_TEXTO(ide.signAC)},
    {"assinaturaQRCODE", {"assinaturaQRCODE"}, nullptr, KV_INI_TEXTO(ide.assinaturaQRCODE)},
    {"numeroCaixa", {"numeroCaixa"}, nullptr, KV_INI_INTEIRO(ide.numeroCaixa)},
};

const Campo<TCFe> kEmitente[] = {
    {"CNPJ", {"CNPJ", "CNPJCPF"}, nullptr, KV_INI_TEXTO(Emit.CNPJ)},
    {"xNome", {"xNome", "Razao"}, nullptr, KV_INI_TEXTO(Emit.xNome)},
    {"xFant", {"xFant", "Fantasia"}, nullptr, KV_INI_TEXTO(Emit.xFant)},
    {"xLgr", {"xLgr", "Logradouro"}, nullptr, KV_INI_TEXTO(Emit.EnderEmit.xLgr)},
    {"nro", {"nro", "Numero"}, nullptr, KV_INI_TEXTO(Emit.EnderEmit.nro)},
    {"xCpl", {"xCpl", "Complemento"}, nullptr, KV_INI_TEXTO(Emit.EnderEmit.xCpl)},
    {"xBairro", {"xBairro", "Bairro"}, nullptr, KV_INI_TEXTO(Emit.EnderEmit.xBairro)},
    {"xMun", {"xMun", "Cidade"}, nullptr, KV_INI_TEXTO(Emit.EnderEmit.xMun)},
    {"CEP", {"CEP"}, nullptr, KV_INI_INTEIRO(Emit.EnderEmit.CEP)},
    {"IE", {"IE"}, nullptr, KV_INI_TEXTO(Emit.IE)},
    {"IM", {"IM"}, nullptr, KV_INI_TEXTO(Emit.IM)},
    {"cRegTrib", {"cRegTrib"}, nullptr, KV_INI_CODIGO(Emit.cRegTrib, dfe::RegTribToStr, dfe::StrToRegTrib)},
    {"cRegTribISSQN", {"cRegTribISSQN"}, nullptr,
     KV_INI_CODIGO(Emit.cRegTribISSQN, dfe::RegTribISSQNToStr, dfe::StrToRegTribISSQN)},
    {"indRatISSQN", {"indRatISSQN"}, nullptr,
     KV_INI_CODIGO(Emit.indRatISSQN, dfe::indRatISSQNToStr, dfe::StrToindRatISSQN)},
};

const Campo<TCFe> kDestinatario[] = {
    {"CNPJCPF", {"CNPJ", "CNPJCPF", "CPF"}, "", KV_INI_TEXTO(Dest.CNPJCPF)},
    {"xNome", {"xNome", "NomeRazao"}, "", KV_INI_TEXTO(Dest.xNome)},
};

// Read only when its xLgr is not empty; always written.
const Campo<TCFe> kEntrega[] = {
    {"xLgr", {"xLgr"}, "", KV_INI_TEXTO(Entrega.xLgr)},       {"nro", {"nro"}, "", KV_INI_TEXTO(Entrega.nro)},
    {"xCpl", {"xCpl"}, "", KV_INI_TEXTO(Entrega.xCpl)},       {"xBairro", {"xBairro"}, "", KV_INI_TEXTO(Entrega.xBairro)},
    {"xMun", {"xMun"}, "", KV_INI_TEXTO(Entrega.xMun)},       {"UF", {"UF"}, "", KV_INI_TEXTO(Entrega.UF)},
};

// The totals stand in [Total]; some of them are written elsewhere.
const Campo<TCFe> kTotal[] = {
    {"vICMS", {"vICMS", "ValorICMS"}, "0", KV_INI_VALOR(Total.ICMSTot.vICMS)},
    {"vProd", {"vProd", "ValorProduto"}, "0", KV_INI_VALOR(Total.ICMSTot.vProd)},
    {"vDesc", {"vDesc", "ValorDesconto"}, "0", KV_INI_VALOR(Total.ICMSTot.vDesc)},
    {"vPIS", {"vPIS", "ValorPIS"}, "0", KV_INI_VALOR(Total.ICMSTot.vPIS)},
    {"vCOFINS", {"vCOFINS", "ValorCOFINS"}, "0", KV_INI_VALOR(Total.ICMSTot.vCOFINS)},
    {"vPISST", {"vPISST", "ValorPISST"}, "0", KV_INI_VALOR(Total.ICMSTot.vPISST)},
    {"vCOFINSST", {"vCOFINSST", "ValorCOFINSST"}, "0", KV_INI_VALOR(Total.ICMSTot.vCOFINSST)},
    {"vOutro", {"vOutro", "ValorOutrasDespesas"}, "0", KV_INI_VALOR(Total.ICMSTot.vOutro)},
    {"vCFe", {"vCFe", "ValorNota"}, "0", KV_INI_VALOR(Total.vCFe)},
    {"DescAcrEntr/vCFeLei12741", {"vCFeLei12741", "vTotTrib"}, "0", KV_INI_VALOR(Total.vCFeLei12741)},
    // Written in every payment section.
    {nullptr, {"vTroco"}, "0", KV_INI_VALOR(Pagto.vTroco)},
};

// Written here under the tag names; read from [Total] (where the ICMS totals
// of the same names stand) or under the long names of this section.
const Campo<TCFe> kISSQNtot[] = {
    {"vBC", {"Total/vBC", "ValorBaseISS"}, "0", KV_INI_VALOR(Total.ISSQNtot.vBC)},
    {"vISS", {"Total/vISS", "ValorISSQN"}, "0", KV_INI_VALOR(Total.ISSQNtot.vISS)},
    {"vPIS", {"Total/vPIS", "ValorPISISS"}, "0", KV_INI_VALOR(Total.ISSQNtot.vPIS)},
    {"vCOFINS", {"Total/vCOFINS", "ValorCONFINSISS"}, "0", KV_INI_VALOR(Total.ISSQNtot.vCOFINS)},
    {"vPISST", {"Total/vPISST", "ValorPISISSST"}, "0", KV_INI_VALOR(Total.ISSQNtot.vPISST)},
    {"vCOFINSST", {"Total/vCOFINSST", "ValorCONFINSISSST"}, "0", KV_INI_VALOR(Total.ISSQNtot.vCOFINSST)},
};

const Campo<TCFe> kDescAcrEntr[] = {
    {"vDescSubtot", {"Total/vDescSubtot", "vDescSubtot"}, "0", KV_INI_VALOR(Total.DescAcrEntr.vDescSubtot)},
    {"vAcresSubtot", {"Total/vAcresSubtot", "vAcresSubtot"}, "0", KV_INI_VALOR(Total.DescAcrEntr.vAcresSubtot)},
};

const Campo<TCFe> kDadosAdicionais[] = {
    {"infCpl", {"infCpl", "Complemento"}, "", KV_INI_TEXTO(InfAdic.infCpl)},
};

// ----- the items

const Campo<TDetCollectionItem> kProduto[] = {
    {"cProd", {"cProd", "Codigo"}, "", KV_INI_TEXTO(Prod.cProd)},
    {"cEAN", {"cEAN", "EAN"}, "", KV_INI_TEXTO(Prod.cEAN)},
    {"xProd", {"xProd", "Descricao"}, "", KV_INI_TEXTO(Prod.xProd)},
    {"NCM", {"NCM"}, "", KV_INI_TEXTO(Prod.NCM)},
    {"CEST", {"CEST"}, "", KV_INI_TEXTO(Prod.CEST)},
    {"CFOP", {"CFOP"}, "", KV_INI_TEXTO(Prod.CFOP)},
    {"uCom", {"uCom", "Unidade"}, "", KV_INI_TEXTO(Prod.uCom)},
    {nullptr, {"Combustivel"}, "0", true, [](const TDetCollectionItem&) { return QString(); },
     [](TDetCollectionItem& g, const QString& t) { g.Prod.EhCombustivel = LerInteiro(t) == 1; }},
    {"qCom", {"qCom", "Quantidade"}, "0", KV_INI_QUANTIDADE(Prod.qCom)},
    {"vUnCom", {"vUnCom", "ValorUnitario"}, "0", KV_INI_DUPLO(Prod.vUnCom)},
    {"vProd", {"vProd", "ValorTotal"}, "0", KV_INI_VALOR(Prod.vProd)},
    {"indRegra", {"indRegra"}, "A", KV_INI_CODIGO(Prod.indRegra, dfe::indRegraToStr, dfe::StrToindRegra)},
    {"vDesc", {"vDesc", "ValorDesconto"}, "0", KV_INI_VALOR(Prod.vDesc)},
    {"vOutro", {"vOutro"}, "0", KV_INI_VALOR(Prod.vOutro)},
    {"vItem", {"vItem"}, "0", KV_INI_VALOR(Prod.vItem)},
    {"vRatDesc", {"vRatDesc"}, "0", KV_INI_VALOR(Prod.vRatDesc)},
    {"vRatAcr", {"vRatAcr"}, "0", KV_INI_VALOR(Prod.vRatAcr)},
    {"cANP", {}, nullptr, KV_INI_INTEIRO(Prod.cANP)},
    {"vItem12741", {"vItem12741", "vTotTrib"}, "0", KV_INI_VALOR(Imposto.vItem12741)},
    {"infAdProd", {"infAdProd"}, "", KV_INI_TEXTO(infAdProd)},
};

const Campo<TobsFiscoDetCollectionItem> kObsFiscoDet[] = {
    {"xCampoDet", {"xCampoDet"}, "", KV_INI_TEXTO(xCampoDet)},
    {"xTextoDet", {"xTextoDet"}, "", KV_INI_TEXTO(xTextoDet)},
};

const Campo<TICMS> kICMS[] = {
    {"orig", {"orig", "Origem"}, "0", KV_INI_CODIGO(orig, dfe::OrigemMercadoriaToStr, dfe::StrToOrigemMercadoria)},
    {"CST", {"CST"}, "00", KV_INI_CODIGO(CST, CSTIcmsCFeToStr, StrToCSTIcmsCFe)},
    {"CSOSN", {"CSOSN"}, "", KV_INI_CODIGO(CSOSN, dfe::CSOSNIcmsToStr, dfe::StrToCSOSNIcms)},
    {"pICMS", {"pICMS", "Aliquota"}, "0", KV_INI_VALOR(pICMS)},
    {"vICMS", {"vICMS", "Valor"}, "0", KV_INI_VALOR(vICMS)},
};

const Campo<TPIS> kPIS[] = {
    {"CST", {"CST"}, "01", KV_INI_CODIGO(CST, dfe::CstPisToStr, dfe::StrToCstPis)},
    {"vBC", {"vBC", "ValorBase"}, "0", KV_INI_VALOR(vBC)},
    {"pPIS", {"pPIS", "Aliquota"}, "0", KV_INI_VALOR(pPIS)},
    {"vPIS", {"vPIS", "Valor"}, "0", KV_INI_VALOR(vPIS)},
    {"qBCProd", {"qBCProd", "Quantidade"}, "0", KV_INI_VALOR(qBCProd)},
    {"vAliqProd", {"vAliqProd", "ValorAliquota"}, "0", KV_INI_VALOR(vAliqProd)},
};

const Campo<TPISST> kPISST[] = {
    {"vBc", {"vBC", "ValorBase"}, "0", KV_INI_VALOR(vBc)},
    {"pPis", {"pPis", "AliquotaPerc"}, "0", KV_INI_VALOR(pPis)},
    {"qBCProd", {"qBCProd", "Quantidade"}, "0", KV_INI_VALOR(qBCProd)},
    {"vAliqProd", {"vAliqProd", "AliquotaValor"}, "0", KV_INI_VALOR(vAliqProd)},
    {"vPIS", {"vPIS", "ValorPISST"}, "0", KV_INI_VALOR(vPIS)},
};

const Campo<TCOFINS> kCOFINS[] = {
    {"CST", {"CST"}, "01", KV_INI_CODIGO(CST, dfe::CstCofinsToStr, dfe::StrToCstCofins)},
    {"vBC", {"vBC", "ValorBase"}, "0", KV_INI_VALOR(vBC)},
    {"pCOFINS", {"pCOFINS", "Aliquota"}, "0", KV_INI_VALOR(pCOFINS)},
    {"vCOFINS", {"vCOFINS", "Valor"}, "0", KV_INI_VALOR(vCOFINS)},
    {"vAliqProd", {"vAliqProd", "ValorAliquota"}, "0", KV_INI_VALOR(vAliqProd)},
    {"qBCProd", {"qBCProd", "Quantidade"}, "0", KV_INI_VALOR(qBCProd)},
};

const Campo<TCOFINSST> kCOFINSST[] = {
    {"vBC", {"vBC", "ValorBase"}, "0", KV_INI_VALOR(vBC)},
    {"pCOFINS", {"pCOFINS", "AliquotaPerc"}, "0", KV_INI_VALOR(pCOFINS)},
    {"qBCProd", {"qBCProd", "Quantidade"}, "0", KV_INI_VALOR(qBCProd)},
    {"vAliqProd", {"vAliqProd", "AliquotaValor"}, "0", KV_INI_VALOR(vAliqProd)},
    {"vCOFINS", {"vCOFINS", "ValorCOFINSST"}, "0", KV_INI_VALOR(vCOFINS)},
};

// indIncFisc reads "2" (no incentive) when absent, the document's own default.
const Campo<TISSQN> kISSQN[] = {
    {"vDeducISSQN", {"vDeducISSQN"}, "0", KV_INI_VALOR(vDeducISSQN)},
    {"vBC", {"vBC", "ValorBase"}, "0", KV_INI_VALOR(vBC)},
    {"vAliq", {"vAliq", "Aliquota"}, "0", KV_INI_VALOR(vAliq)},
    {"vISSQN", {"vISSQN", "ValorISSQN"}, "0", KV_INI_VALOR(vISSQN)},
    {"cMunFG", {"cMunFG", "MunicipioFatoGerador"}, "0", KV_INI_INTEIRO(cMunFG)},
    {"cListServ", {"cListServ", "CodigoServico"}, "", KV_INI_TEXTO(cListServ)},
    {"cServTribMun", {"cServTribMun"}, "", KV_INI_TEXTO(cServTribMun)},
    {"cNatOp", {"cNatOp"}, "0", KV_INI_INTEIRO(cNatOp)},
    {"indIncFisc", {"indIncFisc"}, "2", KV_INI_CODIGO(indIncFisc, dfe::indIncentivoToStr, dfe::StrToindIncentivo)},
};

// ----- payments and observations

const Campo<TMPCollectionItem> kPagamento[] = {
    {"cMP", {"cMP"}, "", KV_INI_CODIGO(cMP, dfe::CodigoMPToStr, dfe::StrToCodigoMP)},
    {"vMP", {"vMP", "vPag"}, "0", KV_INI_VALOR(vMP)},
    {"cAdmC", {"cAdmC"}, "0", KV_INI_INTEIRO(cAdmC)},
    {"cAut", {"cAut"}, "", KV_INI_TEXTO(cAut), 900},
};

const Campo<TobsFiscoCollectionItem> kObsFisco[] = {
    {"xCampo", {"xCampo", "Campo"}, "", KV_INI_TEXTO(xCampo)},
    {"xTexto", {"xTexto", "Texto"}, "", KV_INI_TEXTO(xTexto)},
};

#undef KV_INI_TEXTO
#undef KV_INI_INTEIRO
#undef KV_INI_VALOR
#undef KV_INI_DUPLO
#undef KV_INI_QUANTIDADE
#undef KV_INI_CODIGO

// ----- the reader and the writer

// The section and key a table names: "Secao/chave" is a key of another section.
std::pair<QString, QString> Local(const QString& secao, const char* chave) {
  const QString c = QString::fromLatin1(chave);
  const qsizetype barra = c.indexOf(QLatin1Char('/'));
  if (barra < 0) return {secao, c};
  return {c.left(barra), c.mid(barra + 1)};
}

// The value of the first of the keys that is there, else the default.
QString Primeira(const ini::IniAbstrato& ini, const QString& secao, std::initializer_list<const char*> chaves,
                 const QString& padrao) {
  for (const char* chave : chaves)
    if (ini.ValueExists(secao, QString::fromLatin1(chave))) return ini.ReadString(secao, QString::fromLatin1(chave), QString());
  return padrao;
}

QString Numerada(const char* prefixo, int n) {
  return QString::fromLatin1(prefixo) + QString::number(n).rightJustified(3, QLatin1Char('0'));
}

// Reads a table's fields of the section into the group.
template <class G, std::size_t N>
void LerSecao(const ini::IniAbstrato& ini, const QString& secao, const Campo<G> (&campos)[N], G& g,
              dfe::Currency versao = dfe::Currency()) {
  for (const Campo<G>& c : campos) {
    if (c.desde > 0 && versao < dfe::Currency::DeBruto(c.desde)) continue;
    if (c.lerProprio) {
      c.lerProprio(ini, secao, g);
      continue;
    }
    std::optional<QString> texto;
    for (const char* chave : c.leitura) {
      if (!chave) break;
      const auto [s, k] = Local(secao, chave);
      if (!ini.ValueExists(s, k)) continue;
      const QString v = ini.ReadString(s, k, QString());
      if (c.inteiro && !ini::ParseInteger(v)) continue;
      texto = v;
      break;
    }
    if (!texto && c.padrao && c.leitura[0]) texto = QString::fromLatin1(c.padrao);
    if (texto) c.ler(g, *texto);
  }
}

// A value as the reader gets it back. The reader turns every "\x" and two
// hexadecimal digits into their character before it splits the lines, so a
// backslash that would start one is written as its own escape; line breaks
// become blanks as the ini writes them (an escaped one would split the value
// and could make the rest of it a key or a section).
QString Escapado(const QString& v) {
  QString r;
  r.reserve(v.size());
  for (qsizetype i = 0; i < v.size(); ++i) {
    const QChar c = v[i];
    if (c == QLatin1Char('\\') && i + 1 < v.size() && (v[i + 1] == QLatin1Char('x') || v[i + 1] == QLatin1Char('X')))
      r += QLatin1String("\\x5C");
    else
      r += c;
  }
  return r;
}

template <class G, std::size_t N>
void EscreverSecao(ini::IniMemoria& ini, const QString& secao, const Campo<G> (&campos)[N], const G& g) {
  for (const Campo<G>& c : campos) {
    if (!c.escrita) continue;
    const auto [s, k] = Local(secao, c.escrita);
    ini.WriteString(s, k, Escapado(c.escrever(g)));
  }
}

bool Fim(const QString& t) { return t == QLatin1String("FIM"); }

// The ST groups are read when their base or quantity is given: the reader
// joins the long names' texts ("F" and "IM" for absent ones), then the tag
// names' when that gives "FIM".
bool TemGrupoST(const ini::IniAbstrato& ini, const QString& secao) {
  bool algum = false;
  for (const char* chave : {"ValorBase", "Quantidade", "vBC", "qBCProd"})
    algum = algum || ini.ValueExists(secao, QString::fromLatin1(chave));
  if (!algum) return false;
  const auto juntar = [&](const char* base, const char* quantidade) {
    return ini.ReadString(secao, QString::fromLatin1(base), QStringLiteral("F")) +
           ini.ReadString(secao, QString::fromLatin1(quantidade), QStringLiteral("IM"));
  };
  QString j = juntar("ValorBase", "Quantidade");
  if (Fim(j)) j = juntar("vBC", "qBCProd");
  return !Fim(j);
}

void LerItens(const ini::IniAbstrato& ini, TCFe& d) {
  for (int n = 1; n <= 999; ++n) {
    const QString produto = Numerada("Produto", n);
    if (Fim(Primeira(ini, produto, {"Codigo", "cProd"}, QStringLiteral("FIM")))) break;
    TDetCollectionItem& item = d.Det.New();
    item.nItem = n;
    LerSecao(ini, produto, kProduto, item);

    for (int k = 1; k <= 999; ++k) {
      const QString obs = Numerada("OBSFISCODET", n) + QString::number(k).rightJustified(3, QLatin1Char('0'));
      if (ini.ReadString(obs, QStringLiteral("xCampoDet"), QString()).isEmpty()) break;
      LerSecao(ini, obs, kObsFiscoDet, item.Prod.obsFiscoDet.New());
    }

    TImposto& imp = item.Imposto;
    if (const QString icms = Numerada("ICMS", n); !Fim(Primeira(ini, icms, {"CST", "CSOSN"}, QStringLiteral("FIM"))))
      LerSecao(ini, icms, kICMS, imp.ICMS);
    if (const QString pis = Numerada("PIS", n); !Fim(Primeira(ini, pis, {"CST"}, QStringLiteral("FIM"))))
      LerSecao(ini, pis, kPIS, imp.PIS);
    if (const QString st = Numerada("PISST", n); TemGrupoST(ini, st)) LerSecao(ini, st, kPISST, imp.PISST);
    if (const QString cof = Numerada("COFINS", n); !Fim(Primeira(ini, cof, {"CST"}, QStringLiteral("FIM"))))
      LerSecao(ini, cof, kCOFINS, imp.COFINS);
    if (const QString st = Numerada("COFINSST", n); TemGrupoST(ini, st)) LerSecao(ini, st, kCOFINSST, imp.COFINSST);
    if (const QString iss = Numerada("ISSQN", n); ini.SectionExists(iss)) LerSecao(ini, iss, kISSQN, imp.ISSQN);
  }
}

// A payment section is used when its cMP is there, neither empty nor "FIM".
bool PagamentoUsado(const ini::IniAbstrato& ini, const QString& secao) {
  const QString cMP = ini.ReadString(secao, QStringLiteral("cMP"), QString());
  return ini.ValueExists(secao, QStringLiteral("cMP")) && !cMP.isEmpty() && !Fim(cMP);
}

void LerIniCFe(const ini::IniAbstrato& ini, TCFe& d) {
  LerSecao(ini, QStringLiteral("infCFe"), kInfCFe, d);
  LerSecao(ini, QStringLiteral("Identificacao"), kIdentificacao, d);
  LerSecao(ini, QStringLiteral("Emitente"), kEmitente, d);
  LerSecao(ini, QStringLiteral("Destinatario"), kDestinatario, d);
  if (!ini.ReadString(QStringLiteral("Entrega"), QStringLiteral("xLgr"), QString()).isEmpty())
    LerSecao(ini, QStringLiteral("Entrega"), kEntrega, d);

  LerItens(ini, d);

  LerSecao(ini, QStringLiteral("Total"), kTotal, d);
  LerSecao(ini, QStringLiteral("ISSQNtot"), kISSQNtot, d);
  LerSecao(ini, QStringLiteral("DescAcrEntr"), kDescAcrEntr, d);

  const dfe::Currency versao = d.infCFe.versaoDadosEnt;
  for (int n = 1; n <= 999; ++n) {
    QString secao = Numerada("pag", n);
    if (!PagamentoUsado(ini, secao)) secao = Numerada("Pagto", n);
    if (!PagamentoUsado(ini, secao)) break;
    LerSecao(ini, secao, kPagamento, d.Pagto.New(), versao);
  }

  LerSecao(ini, QStringLiteral("DadosAdicionais"), kDadosAdicionais, d);

  TobsFiscoCollection& obs = versao <= dfe::Currency::DeBruto(700) ? d.InfAdic.obsFisco : d.obsFisco;
  for (int n = 1; n <= 999; ++n) {
    const QString secao = Numerada("ObsFisco", n);
    const QString campo = Primeira(ini, secao, {"xCampo", "Campo"}, QStringLiteral("FIM"));
    if (Fim(campo) || campo.isEmpty()) break;
    LerSecao(ini, secao, kObsFisco, obs.New());
  }
}

QString Texto(const ini::IniMemoria& ini) {
  QString r;
  for (const QString& secao : ini.ReadSections()) {
    r += QLatin1Char('[') + secao + QLatin1String("]\r\n");
    for (const QString& chave : ini.ReadSection(secao))
      r += chave + QLatin1Char('=') + ini.ReadString(secao, chave, QString()) + QLatin1String("\r\n");
  }
  return r;
}

}  // namespace

QString GerarIniCFe(const TCFe& CFe) {
  ini::IniMemoria ini;
  EscreverSecao(ini, QStringLiteral("infCFe"), kInfCFe, CFe);
  EscreverSecao(ini, QStringLiteral("Identificacao"), kIdentificacao, CFe);
  EscreverSecao(ini, QStringLiteral("Emitente"), kEmitente, CFe);
  EscreverSecao(ini, QStringLiteral("Destinatario"), kDestinatario, CFe);
  EscreverSecao(ini, QStringLiteral("Entrega"), kEntrega, CFe);

  // Every product, then every ICMS group, then the other groups item by item:
  // each item gets each group, zeros and empty values where nothing is set.
  const int itens = CFe.Det.Count();
  for (int i = 0; i < itens; ++i) EscreverSecao(ini, Numerada("Produto", i + 1), kProduto, CFe.Det.Items(i));
  for (int i = 0; i < itens; ++i) EscreverSecao(ini, Numerada("ICMS", i + 1), kICMS, CFe.Det.Items(i).Imposto.ICMS);
  for (int i = 0; i < itens; ++i) {
    const TImposto& imp = CFe.Det.Items(i).Imposto;
    EscreverSecao(ini, Numerada("PIS", i + 1), kPIS, imp.PIS);
    EscreverSecao(ini, Numerada("PISST", i + 1), kPISST, imp.PISST);
    EscreverSecao(ini, Numerada("COFINS", i + 1), kCOFINS, imp.COFINS);
    EscreverSecao(ini, Numerada("COFINSST", i + 1), kCOFINSST, imp.COFINSST);
    EscreverSecao(ini, Numerada("ISSQN", i + 1), kISSQN, imp.ISSQN);
  }
  for (int i = 0; i < itens; ++i) {
    const TobsFiscoDetCollection& obs = CFe.Det.Items(i).Prod.obsFiscoDet;
    for (int k = 0; k < obs.Count(); ++k)
      EscreverSecao(ini, Numerada("OBSFISCODET", i + 1) + QString::number(k + 1).rightJustified(3, QLatin1Char('0')),
                    kObsFiscoDet, obs.Items(k));
  }

  EscreverSecao(ini, QStringLiteral("Total"), kTotal, CFe);
  EscreverSecao(ini, QStringLiteral("ISSQNtot"), kISSQNtot, CFe);
  EscreverSecao(ini, QStringLiteral("DescAcrEntr"), kDescAcrEntr, CFe);

  for (int i = 0; i < CFe.Pagto.Count(); ++i) {
    const QString secao = Numerada("pag", i + 1);
    EscreverSecao(ini, secao, kPagamento, CFe.Pagto.Items(i));
    ini.WriteString(secao, QStringLiteral("vTroco"), CFe.Pagto.vTroco.ToString());
  }

  EscreverSecao(ini, QStringLiteral("DadosAdicionais"), kDadosAdicionais, CFe);

  // The list the reader files the observations in, by the version it reads.
  const TobsFiscoCollection& obs =
      CFe.infCFe.versao <= dfe::Currency::DeBruto(700) ? CFe.InfAdic.obsFisco : CFe.obsFisco;
  for (int i = 0; i < obs.Count(); ++i) EscreverSecao(ini, Numerada("ObsFisco", i + 1), kObsFisco, obs.Items(i));
  return Texto(ini);
}

bool TCFe::LoadFromIni(const QString& IniArquivoOuString) {
  ini::IniMemoria ini;
  dfe::CarregarIni(IniArquivoOuString, ini);
  FXMLOriginal.clear();
  try {
    LerIniCFe(ini, *this);
    return true;
  } catch (...) {
    // Half a document is no document: whatever went wrong, nothing of it stays.
    Clear();
    return false;
  }
}

}  // namespace vvnCFe
