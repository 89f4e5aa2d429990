/*
 * Checks a CF-e text against a table and collects the departures as lines of text instead of
 * stopping at the first. VerificarEstruturaCFe parses the text, and verificar then walks the tree
 * from the root, looking each group up by tag name in TabelaCFe and calling itself for the groups
 * inside. The attributes of infCFe and the exclusion between ICMS and ISSQN are not expressed in
 * the table, so they are checked in separate steps. The layout version and the application flag
 * travel down the walk and decide which rules apply.
 */
#pragma once
// The CF-e's structure as the layout's field tables give it, checked on a
// parsed document: per group, its children in order, how often each may
// occur, the size of each field's text, what only the whole document
// carries (absent in application mode) and the layout versions a field
// belongs to. No official CF-e schema is at hand; this table stands in for
// it in the tests.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cfeteste {

// The sizes decide how verificar treats the element: with tamMax above zero its text is measured,
// otherwise it is entered as a group. Both ends of the version window are included.
struct Regra {
  const char* tag;
  int min = 0, max = 1;
  int tamMin = 0, tamMax = 0;  // a field's text length (0, 0: a group)
  bool soCompleto = false;     // written in full mode only
  std::int64_t desde = 0, ate = 0;  // layout window (ten-thousandths; 0: open)
};

// A field of n characters, or n to m; a decimal of d places with its digits
// (the point counts once more, as written).
inline Regra F(const char* tag, int min, int max, int tMin, int tMax, bool completo = false) {
  return Regra{tag, min, max, tMin, tMax, completo};
}
// dMin and dMax count digits only: 3 to 15 accepts 4 to 16 characters, so 0.00 is the shortest
// text that fits.
inline Regra D(const char* tag, int min, int max, int dMin, int dMax, bool completo = false) {
  return Regra{tag, min, max, dMin + 1, dMax + 1, completo};
}
inline Regra G(const char* tag, int min, int max, bool completo = false) { return Regra{tag, min, max, 0, 0, completo}; }
// Works on a copy of the rule, so it can wrap the result of F, D or G. A window of 800 to 0 holds
// from version 0.08 on.
inline Regra V(Regra r, std::int64_t desde, std::int64_t ate) {
  r.desde = desde;
  r.ate = ate;
  return r;
}

// The order of filhos is the order the children must have in the document. escolha limits the
// children taken together, which the max of a single rule cannot do.
struct Grupo {
  std::vector<Regra> filhos;
  bool escolha = false;  // at most one child element
};

// Built on the first call and shared afterwards. The key is the tag name alone, without its path,
// so a group that appears under two parents, as obsFisco does, has one entry for both.
inline const std::map<std::string, Grupo>& TabelaCFe() {
  static const std::map<std::string, Grupo> t = [] {
    std::map<std::string, Grupo> m;
    m["CFe"] = {{G("infCFe", 1, 1), G("Signature", 0, 1)}};
    // obsFisco sits here from version 0.08 on and under infAdic up to 0.07. The windows do not
    // meet, so a given version accepts it in one place only.
    m["infCFe"] = {{G("ide", 1, 1), G("emit", 1, 1), G("dest", 1, 1), G("entrega", 0, 1), G("det", 1, 500),
                    G("total", 1, 1), G("pgto", 1, 1), G("infAdic", 0, 1), V(G("obsFisco", 0, 10, true), 800, 0)}};
    m["ide"] = {{F("cUF", 1, 1, 2, 2, true), F("cNF", 1, 1, 6, 6, true), F("mod", 1, 1, 2, 2, true),
                 F("nserieSAT", 1, 1, 9, 9, true), F("nCFe", 1, 1, 6, 6, true), F("dEmi", 1, 1, 8, 8, true),
                 F("hEmi", 1, 1, 6, 6, true), F("cDV", 1, 1, 1, 1, true), F("tpAmb", 1, 1, 1, 1, true),
                 F("CNPJ", 1, 1, 14, 14), F("signAC", 1, 1, 1, 344), F("assinaturaQRCODE", 1, 1, 344, 344, true),
                 F("numeroCaixa", 1, 1, 3, 3)}};
    m["emit"] = {{F("CNPJ", 1, 1, 14, 14), F("xNome", 0, 1, 1, 60, true), F("xFant", 0, 1, 1, 60, true),
                  G("enderEmit", 0, 1, true), F("IE", 1, 1, 2, 14), F("IM", 0, 1, 1, 15), F("cRegTrib", 1, 1, 1, 1, true),
                  F("cRegTribISSQN", 0, 1, 1, 1), F("indRatISSQN", 1, 1, 1, 1)}};
    m["enderEmit"] = {{F("xLgr", 0, 1, 2, 60), F("nro", 0, 1, 1, 60), F("xCpl", 0, 1, 1, 60), F("xBairro", 0, 1, 2, 60),
                       F("xMun", 0, 1, 2, 60), F("CEP", 0, 1, 8, 8)}};
    m["dest"] = {{F("CNPJ", 0, 1, 14, 14), F("CPF", 0, 1, 11, 11), F("xNome", 0, 1, 1, 60)}};
    m["entrega"] = {{F("xLgr", 1, 1, 2, 60), F("nro", 1, 1, 1, 60), F("xCpl", 0, 1, 1, 60), F("xBairro", 1, 1, 1, 60),
                     F("xMun", 1, 1, 2, 60), F("UF", 1, 1, 2, 2)}};
    m["det"] = {{G("prod", 1, 1), G("imposto", 1, 1), F("infAdProd", 0, 1, 1, 500)}};
    // cEAN and NCM are listed twice, optional up to 0.09 and required from 0.10. The windows must
    // not overlap: verificar takes the first rule in force, and a required second one would then
    // count zero and be reported as missing.
    m["prod"] = {{F("cProd", 1, 1, 1, 60), V(F("cEAN", 0, 1, 8, 14), 0, 900), V(F("cEAN", 1, 1, 8, 14), 1000, 0),
                  F("xProd", 1, 1, 1, 120), V(F("NCM", 0, 1, 2, 8), 0, 900), V(F("NCM", 1, 1, 2, 8), 1000, 0),
                  V(F("CEST", 0, 1, 7, 7), 800, 0), F("CFOP", 1, 1, 4, 4), F("uCom", 1, 1, 1, 6),
                  D("qCom", 1, 1, 5, 15), D("vUnCom", 1, 1, 3, 15), D("vProd", 1, 1, 3, 15, true),
                  F("indRegra", 1, 1, 1, 1), D("vDesc", 0, 1, 3, 15), D("vOutro", 0, 1, 3, 15),
                  D("vItem", 1, 1, 3, 15, true), D("vRatDesc", 0, 1, 3, 15, true), D("vRatAcr", 0, 1, 3, 15, true),
                  G("obsFiscoDet", 0, 10), V(F("cANP", 0, 1, 9, 9), 1000, 0)}};
    m["obsFiscoDet"] = {{F("xTextoDet", 1, 1, 1, 60)}};
    m["imposto"] = {{D("vItem12741", 0, 1, 3, 15), G("ICMS", 0, 1), G("ISSQN", 0, 1), G("PIS", 1, 1), G("PISST", 0, 1),
                     G("COFINS", 1, 1), G("COFINSST", 0, 1)}};
    // The trailing true makes the group a choice: each of the four is optional alone and at most
    // one may be there. An empty ICMS passes.
    m["ICMS"] = {{G("ICMS00", 0, 1), G("ICMS40", 0, 1), G("ICMSSN102", 0, 1), G("ICMSSN900", 0, 1)}, true};
    m["ICMS00"] = {{F("Orig", 1, 1, 1, 1), F("CST", 1, 1, 2, 2), D("pICMS", 1, 1, 3, 5), D("vICMS", 1, 1, 3, 15, true)}};
    m["ICMS40"] = {{F("Orig", 1, 1, 1, 1), F("CST", 1, 1, 2, 2)}};
    m["ICMSSN102"] = {{F("Orig", 1, 1, 1, 1), F("CSOSN", 1, 1, 3, 3)}};
    m["ICMSSN900"] = {{F("Orig", 1, 1, 1, 1), F("CSOSN", 1, 1, 3, 3), D("pICMS", 1, 1, 3, 5), D("vICMS", 1, 1, 3, 15, true)}};
    // PIS and COFINS: the same shapes under their own names.
    struct Nomes {
      // minValorST is the least number of value fields in the ST group: one for PISST, none for
      // COFINSST. In application mode verificar lowers both to zero.
      const char *grupo, *aliq, *qtde, *nt, *sn, *outr, *st, *p, *v;
      int minValorST;
    };
    for (const Nomes& n : {Nomes{"PIS", "PISAliq", "PISQtde", "PISNT", "PISSN", "PISOutr", "PISST", "pPIS", "vPIS", 1},
                           Nomes{"COFINS", "COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSSN", "COFINSOutr",
                                 "COFINSST", "pCOFINS", "vCOFINS", 0}}) {
      m[n.grupo] = {{G(n.aliq, 0, 1), G(n.qtde, 0, 1), G(n.nt, 0, 1), G(n.sn, 0, 1), G(n.outr, 0, 1)}, true};
      m[n.aliq] = {{F("CST", 1, 1, 2, 2), D("vBC", 1, 1, 3, 15), D(n.p, 1, 1, 5, 5), D(n.v, 1, 1, 1, 15, true)}};
      m[n.qtde] = {{F("CST", 1, 1, 2, 2), D("qBCProd", 1, 1, 1, 16), D("vAliqProd", 1, 1, 5, 15), D(n.v, 1, 1, 3, 15, true)}};
      m[n.nt] = {{F("CST", 1, 1, 2, 2)}};
      m[n.sn] = {{F("CST", 1, 1, 2, 2)}};
      m[n.outr] = {{F("CST", 1, 1, 2, 2), D("vBC", 0, 1, 3, 15), D(n.p, 0, 1, 5, 5), D("qBCProd", 0, 1, 5, 16),
                    D("vAliqProd", 0, 1, 5, 15), D(n.v, 1, 1, 3, 15, true)}};
      m[n.st] = {{D("vBC", 0, 1, 3, 15), D(n.p, 0, 1, 5, 5), D("qBCProd", 0, 1, 4, 16), D("vAliqProd", 0, 1, 4, 15),
                  D(n.v, n.minValorST, 1, 1, 15, true)}};
    }
    m["ISSQN"] = {{D("vDeducISSQN", 1, 1, 3, 15), D("vBC", 1, 1, 3, 15, true), D("vAliq", 1, 1, 5, 5),
                   D("vISSQN", 1, 1, 3, 15, true), F("cMunFG", 0, 1, 7, 7), F("cListServ", 0, 1, 5, 5),
                   F("cServTribMun", 0, 1, 20, 20), F("cNatOp", 1, 1, 2, 2), F("indIncFisc", 1, 1, 1, 1)}};
    m["total"] = {{G("ICMSTot", 0, 1, true), D("vCFe", 1, 1, 3, 15, true), G("ISSQNtot", 0, 1, true),
                   G("DescAcrEntr", 0, 1), D("vCFeLei12741", 1, 1, 3, 15)}};
    m["ICMSTot"] = {{D("vICMS", 1, 1, 3, 15), D("vProd", 1, 1, 3, 15), D("vDesc", 1, 1, 3, 15), D("vPIS", 1, 1, 3, 15),
                     D("vCOFINS", 1, 1, 3, 15), D("vPISST", 1, 1, 3, 15), D("vCOFINSST", 1, 1, 3, 15),
                     D("vOutro", 1, 1, 3, 15)}};
    m["ISSQNtot"] = {{D("vBC", 1, 1, 3, 15), D("vISS", 1, 1, 3, 15), D("vPIS", 1, 1, 3, 15), D("vCOFINS", 1, 1, 3, 15),
                      D("vPISST", 1, 1, 3, 15), D("vCOFINSST", 1, 1, 3, 15)}};
    m["DescAcrEntr"] = {{D("vDescSubtot", 0, 1, 3, 15), D("vAcresSubtot", 0, 1, 3, 15)}};
    m["pgto"] = {{G("MP", 1, 10), D("vTroco", 1, 1, 3, 15, true)}};
    m["MP"] = {{F("cMP", 1, 1, 2, 2), D("vMP", 1, 1, 3, 15), F("cAdmC", 0, 1, 3, 3), V(F("cAut", 0, 1, 1, 20), 900, 0)}};
    m["infAdic"] = {{F("infCpl", 0, 1, 1, 5000), V(G("obsFisco", 0, 10, true), 0, 700)}};
    m["obsFisco"] = {{F("xTexto", 1, 1, 1, 60)}};
    return m;
  }();
  return t;
}

namespace detalhe {

inline QString nome(const xmlNode* n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); }

// Zero leaves that side open. With a window of 0 to 900, version 900 passes and 1000 does not.
inline bool vale(const Regra& r, std::int64_t versao) {
  return (r.desde == 0 || versao >= r.desde) && (r.ate == 0 || versao <= r.ate);
}

// Goes over a group twice: first it matches the children against the rules in order and counts
// them, then it compares the counts with the limits. One misplaced required field can therefore
// give two lines, out of order and missing.
inline void verificar(const xmlNode* grupo, const QString& caminho, std::int64_t versao, bool aplicacao,
                      QStringList& erros) {
  const auto& tabela = TabelaCFe();
  const auto it = tabela.find(nome(grupo).toStdString());
  if (it == tabela.end()) return;  // the signature block is XML-DSig's
  const Grupo& g = it->second;
  std::vector<int> contagem(g.filhos.size(), 0);
  std::size_t atual = 0;
  int elementos = 0;
  for (const xmlNode* c = grupo->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE && !QString::fromUtf8(reinterpret_cast<const char*>(c->content)).trimmed().isEmpty() &&
        !g.filhos.empty())
      erros << caminho + QStringLiteral(": texto solto");
    if (c->type != XML_ELEMENT_NODE) continue;
    ++elementos;
    const QString tag = nome(c);
    const QString aqui = caminho + QLatin1Char('/') + tag;
    // The search starts at the last matched rule, not after it, so a repeated det matches again.
    // It never goes back: in emit, with xNome at index 1 and IE at 4, an xNome after IE finds no
    // rule and is reported.
    std::size_t k = atual;
    while (k < g.filhos.size() && !(tag == QLatin1String(g.filhos[k].tag) && vale(g.filhos[k], versao))) ++k;
    if (k == g.filhos.size()) {
      erros << aqui + QStringLiteral(": fora de ordem, desta versão ou desconhecido");
      // atual stays where it was, so one unknown or misplaced element does not upset the matching
      // of those after it.
      continue;
    }
    atual = k;
    const Regra& r = g.filhos[k];
    ++contagem[k];
    if (r.soCompleto && aplicacao) erros << aqui + QStringLiteral(": só no documento completo");
    if (r.tamMax > 0) {
      xmlChar* conteudo = xmlNodeGetContent(c);
      const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(conteudo));
      xmlFree(conteudo);
      // Counts code points, so an accented letter such as é is one character and not two bytes,
      // and a character outside the BMP is one and not two UTF-16 units.
      const qsizetype n = texto.toUcs4().size();
      if (n < r.tamMin || n > r.tamMax)
        erros << aqui + QStringLiteral(": tamanho %1 fora de %2-%3").arg(n).arg(r.tamMin).arg(r.tamMax);
    } else {
      verificar(c, aqui, versao, aplicacao, erros);
    }
  }
  if (g.escolha && elementos > 1) erros << caminho + QStringLiteral(": mais de um grupo de escolha");
  for (std::size_t k = 0; k < g.filhos.size(); ++k) {
    const Regra& r = g.filhos[k];
    // Without this, the required cEAN of version 0.10 would be demanded of a 0.07 document.
    if (!vale(r, versao)) continue;
    // vCFe, for example, must occur once in the full document but may be missing in application
    // mode.
    const int minimo = r.soCompleto && aplicacao ? 0 : r.min;
    if (contagem[k] < minimo || contagem[k] > r.max)
      erros << caminho + QLatin1Char('/') + QLatin1String(r.tag) +
                   QStringLiteral(": %1 ocorrências, esperado %2 a %3").arg(contagem[k]).arg(minimo).arg(r.max);
  }
}

// The attributes of infCFe, in order: the versions with two decimals, the
// device's software as six digits, the id "CFe" and the 44 digits of the key.
inline void verificarAtributos(const xmlNode* infCFe, bool aplicacao, QStringList& erros) {
  QStringList nomes, padroes;
  for (const xmlAttr* a = infCFe->properties; a; a = a->next) {
    xmlChar* v = xmlNodeListGetString(infCFe->doc, a->children, 1);
    nomes << QString::fromUtf8(reinterpret_cast<const char*>(a->name));
    padroes << QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
  }
  const QStringList esperados = aplicacao ? QStringList{QStringLiteral("versaoDadosEnt")}
                                          : QStringList{QStringLiteral("versao"), QStringLiteral("versaoDadosEnt"),
                                                        QStringLiteral("versaoSB"), QStringLiteral("Id")};
  // The comparison covers order as well as names. On a mismatch the values are left unchecked,
  // because the pattern for each is chosen by its name.
  if (nomes != esperados) {
    erros << QStringLiteral("infCFe: atributos ") + nomes.join(QLatin1Char(' '));
    return;
  }
  static const QRegularExpression versao(QStringLiteral("^\\d\\.\\d\\d$"));
  static const QRegularExpression sb(QStringLiteral("^\\d{6}$"));
  static const QRegularExpression id(QStringLiteral("^CFe\\d{44}$"));
  for (qsizetype i = 0; i < nomes.size(); ++i) {
    // versao and versaoDadosEnt share the pattern with two decimals, so 0.07 passes and 0.070 does
    // not.
    const QRegularExpression& re = nomes[i] == QLatin1String("Id") ? id : nomes[i] == QLatin1String("versaoSB") ? sb : versao;
    if (!re.match(padroes[i]).hasMatch()) erros << QStringLiteral("infCFe: %1=\"%2\"").arg(nomes[i], padroes[i]);
  }
}

}  // namespace detalhe

// The document's departures from the table; empty when it follows it. A
// text libxml2 cannot parse gives the one line "não é XML bem formado".
inline QStringList VerificarEstruturaCFe(const QByteArray& xml, std::int64_t versao, bool aplicacao) {
  QStringList erros;
  // NONET keeps the parser off the network, and the other two flags stop libxml2 from printing its
  // messages; a null document is the sign of failure.
  xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "cfe.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return {QStringLiteral("não é XML bem formado")};
  const xmlNode* raiz = xmlDocGetRootElement(doc);
  // Checked before the walk because verificar returns silently for a tag without a table entry, so
  // a foreign root would otherwise give no error.
  if (!raiz || detalhe::nome(raiz) != QLatin1String("CFe")) {
    erros << QStringLiteral("raiz não é CFe");
  } else {
    detalhe::verificar(raiz, QStringLiteral("CFe"), versao, aplicacao, erros);
    for (const xmlNode* c = raiz->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || detalhe::nome(c) != QLatin1String("infCFe")) continue;
      detalhe::verificarAtributos(c, aplicacao, erros);
      for (const xmlNode* d = c->children; d; d = d->next) {
        if (d->type != XML_ELEMENT_NODE) continue;
        const QString tag = detalhe::nome(d);
        // The ICMS and ISSQN of an item exclude each other.
        if (tag == QLatin1String("det")) {
          for (const xmlNode* i = d->children; i; i = i->next) {
            if (i->type != XML_ELEMENT_NODE || detalhe::nome(i) != QLatin1String("imposto")) continue;
            // The table allows one of each, and escolha cannot be used on imposto because PIS and
            // COFINS stand there as well, so the two are counted together here.
            int grupos = 0;
            for (const xmlNode* t = i->children; t; t = t->next)
              if (t->type == XML_ELEMENT_NODE &&
                  (detalhe::nome(t) == QLatin1String("ICMS") || detalhe::nome(t) == QLatin1String("ISSQN")))
                ++grupos;
            if (grupos > 1) erros << QStringLiteral("det: ICMS e ISSQN juntos");
          }
        }
      }
    }
  }
  // The tree is released only after the last node has been read; erros holds its own copies of the
  // texts and outlives it.
  xmlFreeDoc(doc);
  return erros;
}

}  // namespace cfeteste
