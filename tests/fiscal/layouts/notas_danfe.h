#pragma once
// The fixture NF-e of the A4 and simplified DANFE tests (an authorised sale
// of a food distributor to a restaurant, built field by field, and items to
// add to it) and the readers of their laid-out pages: the dump lines of some
// controls, an element by its control, a bar code read back.
#include <QByteArray>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <vector>

#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/NFe.h"
#include "platform/report/Saidas.h"
#include "apoio_danfe.h"
#include "support/FerramentasTeste.h"

namespace kvtest::danfe {

inline dfe::Currency C(double v) { return dfe::Currency::DeDouble(v); }

inline const QString kChave = QStringLiteral("35261212345678000195550010000012341000012348");

inline void Item(vvnNFe::TNFe& n, const QString& cod, const QString& desc, double q, double vu) {
  auto& d = n.Det.Add();
  d.Prod.nItem = n.Det.Count();
  d.Prod.cProd = cod;
  d.Prod.cEAN = QStringLiteral("SEM GTIN");
  d.Prod.xProd = desc;
  d.Prod.NCM = QStringLiteral("21069090");
  d.Prod.CFOP = QStringLiteral("5102");
  d.Prod.uCom = d.Prod.uTrib = QStringLiteral("UN");
  d.Prod.qCom = d.Prod.qTrib = C(q);
  d.Prod.vUnCom = d.Prod.vUnTrib = vu;
  d.Prod.vProd = C(std::round(q * vu * 100) / 100);
  d.Imposto.ICMS.CST = dfe::cst00;
  d.Imposto.ICMS.vBC = d.Prod.vProd;
  d.Imposto.ICMS.pICMS = C(18);
  d.Imposto.ICMS.vICMS = C(std::round(q * vu * 18) / 100);
}

// An authorised NF-e of a food distributor to a restaurant.
inline vvnNFe::TNFe Autorizada() {
  vvnNFe::TNFe n;
  n.infNFe.ID = QStringLiteral("NFe") + kChave;
  n.infNFe.Versao = 4.0;
  n.Ide.cUF = 35;
  n.Ide.modelo = 55;
  n.Ide.serie = 1;
  n.Ide.nNF = 1234;
  n.Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
  n.Ide.dEmi = dfe::DataHora(2026, 12, 18, 10, 30, 0);
  n.Ide.dSaiEnt = dfe::DataHora(2026, 12, 18, 11, 0, 0);
  n.Ide.tpNF = dfe::tnSaida;
  n.Ide.tpEmis = dfe::teNormal;
  n.Ide.tpAmb = dfe::taProducao;
  EmitenteEDestinatario(n);
  Item(n, QStringLiteral("101"), QStringLiteral("MUSSARELA PECA 4KG"), 2, 120.5);
  Item(n, QStringLiteral("102"), QStringLiteral("MOLHO DE TOMATE 3KG"), 5, 18.9);
  n.Total.ICMSTot.vProd = C(335.5);
  n.Total.ICMSTot.vBC = C(335.5);
  n.Total.ICMSTot.vICMS = C(60.39);
  n.Total.ICMSTot.vNF = C(335.5);
  n.Transp.modFrete = vvnNFe::mfContaEmitente;
  auto& vol = n.Transp.Vol.Add();
  vol.qVol = 2;
  vol.esp = QStringLiteral("CAIXA");
  vol.pesoL = C(14.2);
  vol.pesoB = C(15);
  n.InfAdic.infCpl = QStringLiteral("PEDIDO 4471; ENTREGAR PELA MANHA");
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
  n.procNFe.nProt = QStringLiteral("135260001234567");
  n.procNFe.dhRecbto = dfe::DataHora(2026, 12, 18, 10, 31, 5);
  return n;
}

// That many duplicates numbered from "001", due on that day of the months
// from January on, the first of that value and each next one unit more.
inline void AdicionarDuplicatas(vvnNFe::TNFe& n, int quantas, int dia, double primeiro) {
  for (int i = 0; i < quantas; ++i) {
    auto& d = n.Cobr.Dup.Add();
    d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    d.dVenc = dfe::DataHora(2027, 1 + i % 12, dia);
    d.vDup = C(primeiro + i);
  }
}

inline void Nada(vvnLayouts::TVUVeNFeDANFeRL&) {}

// The A4 printouts' test settings: no preview or progress, the system line
// filled, 7 mm margins all round.
inline void PadraoA4(vvnLayouts::TVUVeNFeDANFeRL& d) {
  d.MostraPreview = false;
  d.MostraStatus = false;
  d.Sistema = QStringLiteral("Kestrova");
  d.MargemSuperior = d.MargemInferior = d.MargemEsquerda = d.MargemDireita = 7;
}

// A golden case: its name (the golden file's too), what it changes in the
// fixture NF-e and what in the printout's settings.
struct Caso {
  const char* nome;
  std::function<void(vvnNFe::TNFe&)> documento;
  std::function<void(vvnLayouts::TVUVeNFeDANFeRL&)> ajustes = Nada;
};

// The case's fixture NF-e to a PDF in that folder, the printout set up by
// `padrao` and then by the case; the file it wrote (empty: none).
inline QString ImprimirCasoPDF(const Caso& c, void (*padrao)(vvnLayouts::TVUVeNFeDANFeRL&), const QString& pasta) {
  vvnNFe::TNFe n = Autorizada();
  c.documento(n);
  vvnLayouts::TVUVeNFeDANFeRL d;
  padrao(d);
  c.ajustes(d);
  d.setPathPDF(pasta + QLatin1Char('/'));
  d.ImprimirDANFEPDF(&n);
  return d.ArquivoPDF();
}

// The dump lines of the named controls (a regular expression on the name), with the page lines.
inline QString Despejo(const rpt::TRLDocumento& doc, const QString& nomes) {
  const QRegularExpression re(QStringLiteral("^[A-Z] \\S+ \\S+ (%1)( |$)").arg(nomes));
  QStringList r;
  for (const QString& l : rpt::DespejoTexto(doc).split(QLatin1Char('\n')))
    if (l.startsWith(QStringLiteral("==")) || re.match(l).hasMatch()) r << l;
  return r.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The first element a control left on the page, or null.
inline const rpt::TRLElemento* Elemento(const rpt::TRLPagina& p, const QString& origem) {
  for (const auto& e : p.elementos)
    if (e.origem == origem) return &e;
  return nullptr;
}

// What zbarimg reads from the page around the control's symbol (empty: none).
inline QByteArray LerSimbolo(const rpt::TRLPagina& p, const QString& origem) {
  const rpt::TRLElemento* e = Elemento(p, origem);
  if (!e) return QByteArray();
  constexpr double escala = 3;
  const QImage pagina = rpt::ImagemDaPagina(p, escala);
  const QRectF r = e->rect.adjusted(-20, -8, 20, 8);
  return kvtest::DecodificarSimbolo(pagina.copy(QRectF(r.topLeft() * escala, r.size() * escala).toRect()));
}

// A setting and the controls page 1 of the fixture NF-e shows and leaves out under it.
struct Presenca {
  const char* nome;
  std::function<void(vvnLayouts::TVUVeNFeDANFeRL&)> ajustar;
  std::vector<const char*> presentes;
  std::vector<const char*> ausentes;
};

inline void ConferirPresencas(const std::vector<Presenca>& casos, void (*padrao)(vvnLayouts::TVUVeNFeDANFeRL&)) {
  for (const Presenca& c : casos) {
    SCOPED_TRACE(c.nome);
    vvnNFe::TNFe n = Autorizada();
    vvnLayouts::TVUVeNFeDANFeRL d;
    padrao(d);
    c.ajustar(d);
    const rpt::TRLDocumento doc = d.PrepararDocumento(n);
    for (const char* p : c.presentes) EXPECT_NE(Elemento(doc.paginas[0], QString::fromLatin1(p)), nullptr) << p;
    for (const char* a : c.ausentes) EXPECT_EQ(Elemento(doc.paginas[0], QString::fromLatin1(a)), nullptr) << a;
  }
}

// The key's bar code read back from page 1, and the contingency code's for
// an FS-DA document.
inline void ConferirCodigosDeBarrasDaChave(void (*padrao)(vvnLayouts::TVUVeNFeDANFeRL&)) {
  for (bool fsda : {false, true}) {
    SCOPED_TRACE(fsda ? "fsda" : "chave");
    vvnNFe::TNFe n = Autorizada();
    if (fsda) {
      n.Ide.tpEmis = dfe::teFSDA;
      n.procNFe = vvnNFe::TProcNFe();
    }
    vvnLayouts::TVUVeNFeDANFeRL d;
    padrao(d);
    const rpt::TRLDocumento doc = d.PrepararDocumento(n);
    const rpt::TRLPagina& p = doc.paginas.at(0);
    auto ler = [&](const QString& origem) { return LerSimbolo(p, origem); };
    EXPECT_EQ(ler(QStringLiteral("rlbCodigoBarras")), kChave.toLatin1());
    if (fsda) {
      EXPECT_EQ(ler(QStringLiteral("rlbCodigoBarrasFS_DA")), vvnNFe::TVUVeNFe::GerarChaveContingencia(n).toLatin1());
    }
  }
}

}  // namespace kvtest::danfe
