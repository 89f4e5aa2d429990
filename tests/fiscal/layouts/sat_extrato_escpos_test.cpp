// The CF-e receipt in the printer tag language: golden texts of whole
// receipts from the sample documents, the item line, the key and its
// barcode, the errors and the plain MF-e text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <functional>
#include <memory>

#include "FerramentasTeste.h"
#include "apoio_layouts.h"
#include "fiscal/layouts/SATExtratoESCPOS.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/SATClass.h"
#include "platform/devices/PosPrinter.h"

using namespace vvnSAT;

namespace {

using kvtest::CarregarCFe;
using kvtest::CarregarCancelamento;

// Runs `f` and gives back the text of its exception, decoded as UTF-8 so that accented messages
// compare equal to the literals. When `f` returns normally the result is a marker text instead, so
// a missing exception shows up as a plain mismatch in `EXPECT_EQ`. Something thrown that does not
// derive from `std::exception` passes through.
QString erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QStringLiteral("<nenhum erro>");
}

// One printer object of a model and width, and the receipt's view of it.
struct Impressora {
  explicit Impressora(dev::TPosPrinterModelo modelo = dev::ppEscPosEpson, int colunas = 48) {
    p.Modelo = modelo;
    p.ColunasFonteNormal = colunas;
  }
  // Read from `p` at the moment of the call. Tests that need an unusual printer take the result
  // and edit it, which leaves `p` as it was.
  DescricaoImpressoraExtrato descricao() const { return DescreverImpressora(p); }
  dev::PosPrinter p;
};

// ----- golden receipts

struct CasoGolden {
  // Names both the golden file (`nome` + ".txt") and the generated test, so it has to be unique in
  // the list and keep to letters, digits and underscores, as googletest requires of parameter
  // names.
  const char* nome;
  const char* arquivo;
  TVUVeSATExtratoLayOut layOut;
  dev::TPosPrinterModelo modelo = dev::ppEscPosEpson;
  int colunas = 48;
  // Runs after the documents are linked to the receipt and before the text is composed, so it may
  // change the settings and the loaded CF-e alike. Null means the case uses both as they are.
  std::function<void(TVUVeSATExtratoESCPOS&, vvnCFe::TCFe&)> ajustar = nullptr;
};

// Turns off both side-by-side blocks, so a case exercises the receipt in plain sequence. The cases
// that leave them on cover the lateral arrangement.
void semLaterais(TVUVeSATExtratoESCPOS& e) {
  e.ImprimeLogoLateral = false;
  e.ImprimeQRCodeLateral = false;
}

const std::vector<CasoGolden>& CasosGolden() {
  static const std::vector<CasoGolden> casos = {
      {"completo_lateral", "normal_010_completo.xml", lCompleto},
      {"completo_sem_modo_pagina", "normal_010_completo.xml", lCompleto, dev::ppEscBematech},
      {"completo_texto_simples", "simples_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) { semLaterais(e); }},
      {"resumido", "normal_010_completo.xml", lResumido, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) { semLaterais(e); }},
      {"cancelamento", "normal_010_completo.xml", lCancelamento, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) { semLaterais(e); }},
      {"cancelamento_lateral", "normal_010_completo.xml", lCancelamento},
      {"producao_sem_consumidor", "normal_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe& c) {
         semLaterais(e);
         // This setting is what separates the case from "consumidor_nao_identificado" below: both
         // clear the consumer and switch to the production environment, and the two golden files
         // show the receipt with and without the notice.
         e.ImprimeCPFNaoInformado = false;
         c.ide.tpAmb = dfe::taProducao;
         c.Dest.Clear();
       }},
      {"consumidor_nao_identificado", "normal_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe& c) {
         semLaterais(e);
         c.ide.tpAmb = dfe::taProducao;
         c.Dest.Clear();
       }},
      {"lateral_nao_identificado", "normal_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS&, vvnCFe::TCFe& c) { c.Dest.Clear(); }},
      {"combustivel", "combustivel_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) { semLaterais(e); }},
      {"servico_issqn", "servico_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe& c) {
         semLaterais(e);
         // The ISSQN values and `vOutro` are filled in before the item is copied, so both items of
         // the receipt carry the deduction of 5, the base of 45 and the other charges of 2.
         vvnCFe::TImposto& imp = c.Det.Items(0).Imposto;
         imp.ISSQN.vDeducISSQN = dfe::Currency::DeInteiro(5);
         imp.ISSQN.vBC = dfe::Currency::DeInteiro(45);
         c.Det.Items(0).Prod.vOutro = dfe::Currency::DeInteiro(2);
         vvnCFe::TDetCollectionItem& outro = c.Det.New();
         outro = c.Det.Items(0);
         // Set after the assignment, which overwrites the new item with the contents of the first
         // one.
         outro.nItem = 2;
         c.Total.DescAcrEntr.vAcresSubtot = dfe::Currency::DeInteiro(3);
       }},
      {"uma_linha_estreita", "simples_010_completo.xml", lCompleto, dev::ppEscPosEpson, 32,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) { semLaterais(e); }},
      {"duas_linhas_estreita", "simples_010_completo.xml", lCompleto, dev::ppEscPosEpson, 32,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) {
         semLaterais(e);
         e.ImprimeEmUmaLinha = false;
       }},
      {"duas_linhas_larga", "simples_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) {
         semLaterais(e);
         e.ImprimeEmUmaLinha = false;
         e.ImprimeCodigoEan = true;
       }},
      {"chave_sim_estreita", "normal_010_completo.xml", lCompleto, dev::ppEscPosEpson, 32,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) {
         semLaterais(e);
         // Asks for the key in one piece on a 32-column printer; "chave_nao_larga" does the
         // reverse and asks for two pieces at 48 columns. Together they fix the cases where the
         // option goes against the width.
         e.ImprimeChaveEmUmaLinha = rSim;
       }},
      {"chave_nao_larga", "normal_010_completo.xml", lCompleto, dev::ppEscPosEpson, 48,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) {
         semLaterais(e);
         e.ImprimeChaveEmUmaLinha = rNao;
         e.Sistema = QStringLiteral("Kestrova");
         e.Site = QStringLiteral("www.kestrova.com.br");
       }},
      {"chave_auto_texto", "normal_010_completo.xml", lCompleto, dev::ppTexto, 42,
       [](TVUVeSATExtratoESCPOS& e, vvnCFe::TCFe&) { e.ImprimeLogoLateral = false; }},
  };
  return casos;
}

class ExtratoGolden : public ::testing::TestWithParam<CasoGolden> {};

// Composes one case and compares it byte by byte with its stored text. The montador is used
// directly on a printer description, so no port is opened. To add a case, put it in
// `CasosGolden()` and record its file through the environment variable read below.
TEST_P(ExtratoGolden, TextoIgualAoGuardado) {
  const CasoGolden& c = GetParam();
  auto cfe = CarregarCFe(QString::fromLatin1(c.arquivo));
  auto canc = CarregarCancelamento();
  TVUVeSATExtratoESCPOS extrato;
  // The receipt gets raw pointers, so `cfe` and `canc` keep the ownership and must live until the
  // text is composed. The cancellation document is linked for every layout, although the sale
  // layouts are about the CF-e.
  extrato.CFe = cfe.get();
  extrato.CFeCanc = canc.get();
  extrato.MsgAppQRCode = MsgAppQRCodePorUF(cfe->ide.cUF);
  // Has to come before `Montar`, and after the message by state is set, so that a case can replace
  // that message too.
  if (c.ajustar) c.ajustar(extrato, *cfe);
  Impressora imp(c.modelo, c.colunas);
  const DescricaoImpressoraExtrato d = imp.descricao();
  MontadorExtratoESCPOS m(extrato, d);
  // Every line, the last included, ends in CR LF, and the comparison is on UTF-8 bytes. An editor
  // that rewrites line endings or the encoding of a golden file makes its case fail.
  const QByteArray texto = (m.Montar(c.layOut).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();

  const QString golden = QDir(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts/data/extrato_escpos")))
                             .filePath(QString::fromLatin1(c.nome) + QStringLiteral(".txt"));
  // Recording mode: the composed text replaces the golden file, which is then read back below, so
  // the comparison holds by construction. Check the changed files by eye before keeping them. The
  // writing `QFile` lives in this block so that it is flushed and closed before the file is opened
  // again for reading.
  if (qEnvironmentVariableIsSet("KV_GRAVAR_EXTRATO")) {
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  }
  QFile f(golden);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
  EXPECT_EQ(texto, f.readAll()) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Extratos, ExtratoGolden, ::testing::ValuesIn(CasosGolden()),
                         [](const auto& i) { return std::string(i.param.nome); });

// ----- pieces

// The lines of one block.
QStringList bloco(TVUVeSATExtratoESCPOS& extrato, const DescricaoImpressoraExtrato& d,
                  const std::function<void(MontadorExtratoESCPOS&)>& gerar) {
  // A new montador for each call, so `linhas` holds just what `gerar` produced and positions such
  // as `l[2]` count from the start of that block.
  MontadorExtratoESCPOS m(extrato, d);
  gerar(m);
  return m.linhas;
}

// The item line must fill the condensed width exactly, whether the description is three letters
// long and needs padding or is too long and has to be cut. The quantities also fix the number
// format: 2 prints as "2" without decimals, 1.5 as "1,50".
TEST(ExtratoESCPOS, ItemEmUmaLinhaTemALarguraCondensada) {
  struct Caso {
    int colunas;
    const char* descricao;
    double qCom;
    const char* quantidade;  // as printed
  };
  const Caso casos[] = {
      {48, "Pão", 2, " 2 UN X "},
      {48, "Pizza Calabresa Grande com Borda Recheada de Catupiry e Bacon", 1.5, " 1,50 UN X "},
      {32, "Pão", 3, " 3 UN X "},
      {32, "Pizza Calabresa Grande com Borda Recheada de Catupiry e Bacon", 0.25, " 0,25 UN X "},
      {64, "Água", 1, " 1 UN X "},
  };
  for (const Caso& c : casos) {
    auto cfe = CarregarCFe(QStringLiteral("simples_010_completo.xml"));
    vvnCFe::TProd& p = cfe->Det.Items(0).Prod;
    p.xProd = QString::fromUtf8(c.descricao);
    p.qCom = c.qCom;
    TVUVeSATExtratoESCPOS extrato;
    extrato.CFe = cfe.get();
    Impressora imp(dev::ppEscPosEpson, c.colunas);
    const DescricaoImpressoraExtrato d = imp.descricao();
    const QStringList l = bloco(extrato, d, [](MontadorExtratoESCPOS& m) { m.GerarItens(); });
    ASSERT_GE(l.size(), 3);
    // The block starts with two other lines; the first item is the third.
    const QString linha = l[2];
    ASSERT_TRUE(linha.startsWith(QStringLiteral("</ae><c>001 ")));
    // Drops the 8 characters of `</ae><c>`, which take no room on paper. What remains starts at
    // "001 " and is the printed text to measure.
    const QString corpo = linha.mid(8);
    EXPECT_EQ(corpo.size(), d.ColunasFonteCondensada) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(QString::fromLatin1(c.quantidade))) << corpo.toStdString();
    // Five characters are enough to recognise the description even when it was cut. The count is
    // made after decoding, so "Pão" counts as three characters and is compared whole.
    const QString inicio = QString::fromUtf8(c.descricao).left(5);
    EXPECT_TRUE(corpo.contains(inicio)) << corpo.toStdString();
  }
}

// The automatic option depends on width and model: the Epson prints one barcode at 48 columns and
// two at 42, while the text model prints two even at 48. The explicit options ignore the width:
// `rSim` gives one at 32 columns and `rNao` gives two at 64.
TEST(ExtratoESCPOS, CodigoDeBarrasDaChavePorOpcaoELargura) {
  struct Caso {
    TAutoSimNao opcao;
    dev::TPosPrinterModelo modelo;
    int colunas;  // normal font
    int barras;   // how many barcodes
    const char* tag;
  };
  const Caso casos[] = {
      {rAuto, dev::ppEscPosEpson, 48, 1, "code128c"}, {rAuto, dev::ppEscPosEpson, 42, 2, "code128c"},
      {rAuto, dev::ppTexto, 48, 2, "code128"},        {rSim, dev::ppEscPosEpson, 32, 1, "code128c"},
      {rSim, dev::ppTexto, 32, 1, "code128"},         {rNao, dev::ppEscPosEpson, 48, 2, "code128c"},
      {rNao, dev::ppEscPosEpson, 64, 2, "code128c"},
  };
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  const QString ID = cfe->infCFe.ID;
  ASSERT_EQ(ID.size(), 44);
  for (const Caso& c : casos) {
    TVUVeSATExtratoESCPOS extrato;
    extrato.CFe = cfe.get();
    extrato.ImprimeChaveEmUmaLinha = c.opcao;
    extrato.ImprimeQRCode = false;
    Impressora imp(c.modelo, c.colunas);
    const QStringList l = bloco(extrato, imp.descricao(), [](MontadorExtratoESCPOS& m) { m.GerarRodape(false); });
    // The closing `>` is part of the match, so a case expecting "code128" does not accept a line
    // tagged "code128c".
    const QString abre = QStringLiteral("<%1>").arg(QLatin1String(c.tag));
    const QString fecha = QStringLiteral("</%1>").arg(QLatin1String(c.tag));
    QStringList barras;
    for (const QString& s : l) {
      // Cuts the tags off both ends, assuming that the closing tag ends the line. Anything else
      // left on the line would break the comparison with the whole key below.
      if (s.startsWith(abre)) barras << s.mid(abre.size()).chopped(fecha.size());
    }
    const std::string onde = std::to_string(c.opcao) + "/" + std::to_string(c.colunas);
    ASSERT_EQ(barras.size(), c.barras) << onde;
    EXPECT_EQ(barras.join(QString()), ID) << onde;
    // With the joined pieces equal to the 44-digit key, a first piece of 22 means that the second
    // has 22 as well. Code C packs digits in pairs, so both halves need an even length.
    if (c.barras == 2) {
      EXPECT_EQ(barras[0].size(), 22) << onde;
    }
  }
}

// The footer picks the roomiest form of the key that fits the condensed width. Eleven groups of 4
// digits and 10 blanks make 54 characters; at 53 columns the blanks go and 44 digits remain; at 43
// the key is split into two lines of 22 without the condensed tag. The widths tested sit on both
// sides of each limit.
TEST(ExtratoESCPOS, TextoDaChaveCabeNaLinhaCondensada) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  const QString ID = cfe->infCFe.ID;
  struct Caso {
    int condensada;
    QStringList esperado;
  };
  QString agrupada;
  for (int i = 0; i < 44; i += 4) agrupada += (i ? QStringLiteral(" ") : QString()) + ID.mid(i, 4);
  const Caso casos[] = {
      {64, {QStringLiteral("</ce><c>") + agrupada}},  // 54 characters with the blanks
      {54, {QStringLiteral("</ce><c>") + agrupada}},
      {53, {QStringLiteral("</ce><c>") + ID}},
      {44, {QStringLiteral("</ce><c>") + ID}},
      {43, {ID.left(22), ID.mid(22)}},
  };
  for (const Caso& c : casos) {
    TVUVeSATExtratoESCPOS extrato;
    extrato.CFe = cfe.get();
    extrato.ImprimeQRCode = false;
    Impressora imp;
    DescricaoImpressoraExtrato d = imp.descricao();
    // Changed on the description alone, so the normal font keeps its 48 columns and the condensed
    // width is what varies between cases.
    d.ColunasFonteCondensada = c.condensada;
    const QStringList l = bloco(extrato, d, [](MontadorExtratoESCPOS& m) { m.GerarRodape(false); });
    ASSERT_GE(l.size(), 3 + c.esperado.size());
    // Three lines of the footer come before the text of the key.
    EXPECT_EQ(l.mid(3, c.esperado.size()), c.esperado) << c.condensada;
  }
}

// Lateral blocks need page mode, so a printer without the `<mp>` tag gets the plain sequence even
// though the receipt's settings still ask for them. A separate montador is created after each
// change to the description, so every check sees the state it is about.
TEST(ExtratoESCPOS, SemModoPaginaNaoHaLogoNemQRCodeLaterais) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  TVUVeSATExtratoESCPOS extrato;
  extrato.CFe = cfe.get();
  Impressora imp;
  DescricaoImpressoraExtrato d = imp.descricao();
  {
    MontadorExtratoESCPOS m(extrato, d);
    EXPECT_TRUE(m.LogoLateral());
    EXPECT_TRUE(m.QRCodeLateral());
  }
  d.TagsNaoSuportadas << QStringLiteral("<mp>");
  MontadorExtratoESCPOS m(extrato, d);
  EXPECT_FALSE(m.LogoLateral());
  EXPECT_FALSE(m.QRCodeLateral());
  const QString texto = m.Montar(lCompleto).join(QStringLiteral("\n"));
  // Searched without the closing `>`, so that longer tags beginning with "mp" are caught too.
  EXPECT_FALSE(texto.contains(QStringLiteral("<mp")));
  EXPECT_TRUE(texto.contains(QStringLiteral("CPF/CNPJ do Consumidor: 529.982.247-25")));  // the consumer is in the header
  EXPECT_TRUE(texto.contains(QStringLiteral("Razão Social/Nome: Maria da Silva")));
  // A logo the printer ignores is no lateral logo either.
  d.TagsNaoSuportadas.clear();
  // The supported tags are restored first, so this flag alone decides: the logo leaves the side
  // while the QR code stays there.
  d.IgnorarLogo = true;
  MontadorExtratoESCPOS semLogo(extrato, d);
  EXPECT_FALSE(semLogo.LogoLateral());
  EXPECT_TRUE(semLogo.QRCodeLateral());
}

// Names and descriptions that look like printer tags have to come out as ordinary characters. The
// test checks both stages: the composed text must not hold the tag in its raw form, and after the
// printer translates it the same characters must be back in the bytes as readable text.
TEST(ExtratoESCPOS, TextosDosDocumentosNaoViramComandos) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  cfe->Dest.xNome = QStringLiteral("Ana</abre_gaveta>");
  cfe->Det.Items(0).Prod.xProd = QStringLiteral("<corte>Vinho");
  TVUVeSATExtratoESCPOS extrato;
  extrato.CFe = cfe.get();
  semLaterais(extrato);
  Impressora imp;
  MontadorExtratoESCPOS m(extrato, imp.descricao());
  const QString texto = m.Montar(lCompleto).join(QStringLiteral("\n"));
  EXPECT_FALSE(texto.contains(QStringLiteral("</abre_gaveta>")));
  EXPECT_FALSE(texto.contains(QStringLiteral("<corte>")));
  const QByteArray bytes = imp.p.TraduzirTexto(texto);
  // In the literal the hex escape ends at `1b`, since "p" is not a hex digit, so these are the two
  // bytes ESC and "p".
  EXPECT_FALSE(bytes.contains(QByteArray("\x1bp")));  // no drawer pulse
  EXPECT_TRUE(bytes.contains(QByteArray("Ana</abre_gaveta>")));
}

// `GerarCabecalho` yields the logo region in `l[0]` and the text region in `l[1]`. With the
// adjustment on, the logo is preceded by one line break fewer than the text has lines: a text of 7
// lines gives 6 breaks. With it off there are none.
TEST(ExtratoESCPOS, AjusteDeAlturaDoLogoLateralPulaUmaLinhaAMenosQueOTexto) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  TVUVeSATExtratoESCPOS extrato;
  extrato.CFe = cfe.get();
  Impressora imp;
  const DescricaoImpressoraExtrato d = imp.descricao();
  for (bool ajuste : {false, true}) {
    extrato.AjusteDeAlturaLogoLateral = ajuste;
    const QStringList l = bloco(extrato, d, [](MontadorExtratoESCPOS& m) { m.GerarCabecalho(false); });
    ASSERT_GE(l.size(), 2);
    // The text has no break after its last line, hence the added one.
    const int linhasTexto = static_cast<int>(l[1].count(QStringLiteral("\r\n"))) + 1;
    EXPECT_EQ(l[0].count(QStringLiteral("\r\n")), ajuste ? linhasTexto - 1 : 0);
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("</logo>")));
    // The regions are as tall as the text, and never below the logo's own height.
    const QString altura = QString::number(std::max(imp.p.CalcularAlturaTexto(linhasTexto), 230));
    // The height is the third argument. It grows with the number of text lines once their height
    // passes 230, so the expected command is built from the same printer object instead of a fixed
    // string.
    EXPECT_TRUE(l[1].startsWith(imp.p.ConfigurarRegiaoModoPagina(290, 0, altura.toInt(), 325, 0)));
  }
}

// ----- the component

TEST(ExtratoESCPOS, ErrosDaImpressoraDoStreamEDoDocumento) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  TVUVeSATExtratoESCPOS extrato;
  const QString semImpressora = QStringLiteral("Componente PosPrinter não associado");
  // No printer has been linked yet at this point, which is what these first calls rely on.
  EXPECT_EQ(erro([&] { extrato.ImprimirExtrato(cfe.get()); }), semImpressora);
  EXPECT_EQ(erro([&] { extrato.ImprimirExtratoResumido(cfe.get()); }), semImpressora);
  // There is no printer here either, yet the message is about the document: a null cancellation is
  // reported before the printer is looked at.
  EXPECT_EQ(erro([&] { extrato.ImprimirExtratoCancelamento(cfe.get(), nullptr); }),
            QStringLiteral("Componente VUVeSAT não atribuído"));  // no cancellation document to select
  const QString stream = QStringLiteral("Este componente de impressão não da suporte a impressão em Stream");
  // The declared type selects the overloads that take a stream; they refuse with their own message
  // whatever the device, here null.
  QIODevice* nenhum = nullptr;
  EXPECT_EQ(erro([&] { extrato.ImprimirExtrato(nenhum, cfe.get()); }), stream);
  EXPECT_EQ(erro([&] { extrato.ImprimirExtratoResumido(nenhum, cfe.get()); }), stream);
  EXPECT_EQ(erro([&] { extrato.ImprimirExtratoCancelamento(nenhum, cfe.get(), nullptr); }), stream);
  // `erro` reports just the text, so the class of the exception is checked separately here. An
  // exception of another type would escape and fail the test.
  try {
    extrato.ImprimirExtrato(nenhum, cfe.get());
    ADD_FAILURE();
  } catch (const EVUVeSATErro&) {
  }

  const QString semCFe = QStringLiteral("Nenhum CFe carregado na memória");
  Impressora imp;
  extrato.setPosPrinter(&imp.p);
  // The fiscal text is composed with the QR code switched off for the time being. Trying both
  // starting values shows that the caller's own value is put back after a failure, and not simply
  // set to true.
  for (bool qr : {true, false}) {
    extrato.ImprimeQRCode = qr;
    EXPECT_EQ(erro([&] { extrato.GerarImpressaoFiscalMFe(nullptr); }), semCFe);
    // A CF-e object with nothing loaded is refused with the same message as a null pointer.
    vvnCFe::TCFe vazio;
    EXPECT_EQ(erro([&] { extrato.GerarImpressaoFiscalMFe(&vazio); }), semCFe);
    EXPECT_EQ(extrato.ImprimeQRCode, qr);
  }
  // Without a printer the text cannot be composed; the QR switch is back anyway.
  extrato.setPosPrinter(nullptr);
  extrato.ImprimeQRCode = true;
  EXPECT_EQ(erro([&] { extrato.GerarImpressaoFiscalMFe(cfe.get()); }), semImpressora);
  EXPECT_TRUE(extrato.ImprimeQRCode);
  EXPECT_TRUE(imp.p.Buffer.isEmpty());
}

TEST(ExtratoESCPOS, TextoDoMFeSemTagsNemQRCode) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  TVUVeSATExtratoESCPOS extrato;
  Impressora imp;
  // A line someone else left waiting in the printer. The text is made through the same printer
  // object, so this line must neither disappear nor be joined by lines of the receipt.
  imp.p.Buffer << QStringLiteral("linha de outro");
  extrato.setPosPrinter(&imp.p);
  const QString texto = extrato.GerarImpressaoFiscalMFe(cfe.get());
  EXPECT_TRUE(extrato.ImprimeQRCode);
  EXPECT_EQ(extrato.LayOut(), lCompleto);
  // Not one tag may remain, so the fixture's own texts must be free of this character for the
  // check to hold.
  EXPECT_FALSE(texto.contains(QLatin1Char('<')));
  EXPECT_FALSE(texto.contains(QLatin1Char('>') + QStringLiteral("n")));
  // The first 20 characters of the signature are enough to detect the QR code's content, even if
  // the rest were wrapped or cut.
  EXPECT_FALSE(texto.contains(cfe->ide.assinaturaQRCODE.left(20)));
  EXPECT_FALSE(texto.contains(QStringLiteral("|20240502")));  // no QR content
  EXPECT_TRUE(texto.contains(QStringLiteral("EXTRATO No. 000000 do CUPOM FISCAL ELETRÔNICO - SAT")));
  EXPECT_TRUE(texto.contains(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE")));
  EXPECT_TRUE(texto.contains(cfe->infCFe.ID));  // the barcode data stays as text
  EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
  EXPECT_EQ(imp.p.Buffer, QStringList{QStringLiteral("linha de outro")});  // nothing of the receipt left behind
  // Composing the text must not activate the printer.
  EXPECT_FALSE(imp.p.Ativo());

  // A character outside Windows-1252 does not survive, as on the printer.
  cfe->Emit.xFant = QStringLiteral("Forno \u2605");
  EXPECT_TRUE(extrato.GerarImpressaoFiscalMFe(cfe.get()).contains(QStringLiteral("Forno ?")));
}

// The receipt does not own the printer, and here the printer is destroyed first, at the end of the
// inner block. The link must then read as null, so that a later print reports the missing printer
// instead of reaching a destroyed object.
TEST(ExtratoESCPOS, LigacaoComAImpressoraSomeComEla) {
  TVUVeSATExtratoESCPOS extrato;
  {
    dev::PosPrinter p;
    extrato.setPosPrinter(&p);
    EXPECT_EQ(extrato.PosPrinter(), &p);
    extrato.setPosPrinter(&p);  // the same: nothing changes
    EXPECT_EQ(extrato.PosPrinter(), &p);
  }
  EXPECT_EQ(extrato.PosPrinter(), nullptr);
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  EXPECT_EQ(erro([&] { extrato.ImprimirExtrato(cfe.get()); }), QStringLiteral("Componente PosPrinter não associado"));
}

TEST(ExtratoESCPOS, ImprimeOBufferNasVias) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  auto cap = std::make_shared<dev::CapturaImpressao>();
  Impressora imp(dev::ppEscPosEpson, 48);
  imp.p.Porta = QStringLiteral("/dev/usb/lp0");
  // The factory shares `cap` with the test, so whatever any of the ports receives, or a refusal
  // set later, goes through the one object that the test can see.
  imp.p.setFabricaPorta([cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(cap, e); });
  TVUVeSATExtratoESCPOS extrato;
  extrato.setPosPrinter(&imp.p);
  extrato.setNumCopias(2);
  extrato.ImprimirExtratoResumido(cfe.get());
  EXPECT_TRUE(imp.p.Ativo());  // stays active: its owner deactivates it
  // One job per copy, with identical bytes; the buffer is empty afterwards, so nothing is carried
  // over to the next receipt.
  ASSERT_EQ(cap->jobs.size(), 2);
  EXPECT_EQ(cap->jobs[0], cap->jobs[1]);
  EXPECT_TRUE(imp.p.Buffer.isEmpty());
  EXPECT_EQ(extrato.LayOut(), lResumido);

  // A port that refuses: the error passes through and nothing waits in the buffer.
  cap->recusar = true;
  // The printer is still active from the first receipt. Deactivating it makes the next print open
  // its port again, which is when the refusal takes effect.
  imp.p.Desativar();
  EXPECT_EQ(erro([&] { extrato.ImprimirExtrato(cfe.get()); }), QStringLiteral("Conexão recusada"));
  EXPECT_TRUE(imp.p.Buffer.isEmpty());
}

}  // namespace
