// The NF-e of an outgoing invoice, rule by rule over tables: purposes to
// entry/exit and purpose codes, destination, final consumer, presence,
// payment kinds, GTIN, the item's gross value, the IE indicator, the
// interstate sharing by origin and rates, references, the numeric code, the
// additional text with the decimal comma under the C locale, the customer's
// address check, the unknown codes and the missing sharing rates.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <ostream>
#include <stdexcept>

#include "ScriptedDialogs.h"
#include "fiscal/emission/CodigoNumerico.h"
#include "fiscal/emission/GeracaoNFeSaida.h"
#include "platform/ui/Dialogs.h"

namespace {

using namespace vvnNFe;

// Expected amounts are written as plain doubles and turned into Currency here, so the checks
// compare two values of the same type.
Currency C(double v) { return Currency::DeDouble(v); }

// A complete invoice that generates without a dialog or an exception: emitter and customer both in
// MS, regime 3, one item. It is returned by value, so a test can spoil its own copy without
// touching the others. Changing a value here shifts expectations further down, such as the numeric
// code 3512, the sharing base of 100 and the MS/SP pair in the refusal message.
DadosNFeSaida dadosBase() {
  DadosNFeSaida d;
  // The moment is fixed rather than read from the clock because the numeric code is built from the
  // month and day: 5 March with number 12 gives 3512.
  d.agora = QDateTime(QDate(2026, 3, 5), QTime(10, 30, 0));
  d.verProc = QStringLiteral("1.0.0.0");
  EmpresaNFeSaida& e = d.empresa;
  e.cnpj = QStringLiteral("11222333000181");
  e.ie = QStringLiteral("283000001");
  e.razao_social = QStringLiteral("RESTAURANTE TESTE LTDA");
  e.nome_fantasia = QStringLiteral("Restaurante Teste");
  e.emit_uf = QStringLiteral("MS");
  e.emit_cep = QStringLiteral("79002000");
  e.emit_logradouro = QStringLiteral("Rua 14 de Julho");
  e.emit_end_numero = QStringLiteral("100");
  e.emit_bairro = QStringLiteral("Centro");
  e.emit_cidade = QStringLiteral("Campo Grande");
  e.emit_codmunicip_ibge = QStringLiteral("5002704");
  e.regime = 3;
  NotaNFeSaida& n = d.nota;
  n.numero = QStringLiteral("12");
  n.serie = 1;
  n.cfop_descricao = QStringLiteral("Venda de mercadoria adquirida ou recebida de terceiros");
  n.data_saida = d.agora;
  n.nome_cliente = QStringLiteral("CLIENTE TESTE");
  n.CpfCnpj_cliente = QStringLiteral("12345678909");
  n.logradouro_cliente = QStringLiteral("Rua das Flores");
  n.numero_end_cliente = QStringLiteral("10");
  n.bairro_cliente = QStringLiteral("Jardim");
  n.codmunicip_ibge_cliente = QStringLiteral("5002704");
  n.municipio_cliente = QStringLiteral("Campo Grande");
  n.estado_cliente = QStringLiteral("MS");
  // The hyphen is deliberate: the customer's postal code is expected to come out as the number
  // 79002100, while a code with a dot in it, such as the 79.002-000 tried on the emitter, is
  // refused.
  n.cep_cliente = QStringLiteral("79002-100");
  n.valor_total = 100;
  n.valor_produtos = 100;
  ItemNFeSaida i;
  i.item = 1;
  i.codigo_material = QStringLiteral("123");
  i.descricao_material = QStringLiteral("PRODUTO");
  i.ncm = QStringLiteral("21069090");
  i.cfop = QStringLiteral("5102");
  i.unidade = QStringLiteral("UN");
  // Quantity, unit price and total must agree with each other and with the invoice totals: 2 x 50
  // = 100. That round 100 is also the sharing base, so a rate in percent reads directly as an
  // amount.
  i.quantidade = 2;
  i.valor_unitario = 50;
  i.valor_total = 100;
  // Both the CST and the CSOSN are filled in, so a test can switch the tax regime alone: regime 1
  // is expected to use CSOSN 102, while under regime 3 the CST is the one looked up.
  i.cst = 0;
  i.csosn = QStringLiteral("102");
  i.cst_pis = QStringLiteral("01");
  i.cst_cofins = QStringLiteral("01");
  i.icms_origem = QStringLiteral("0");
  d.itens.push_back(i);
  return d;
}

// Rates of every state pair, unless the test says otherwise.
BuscaPartilhaICMS partilhaFixa(double interna, double uf, double fcp) {
  // The rates are captured by value because the returned function outlives this call. Both state
  // arguments are ignored, so a test using it proves nothing about which pair was asked for; the
  // refusal test checks the pair through its message.
  return [=](const QString&, const QString&) { return std::optional<PartilhaICMS>(PartilhaICMS{interna, uf, fcp}); };
}

// The default rates are 18 internal, 12 interstate and 2 for the FCP, so a shared item of 100
// yields 6 and 2. Exceptions pass straight through, which the tests of refused data rely on.
TNFe gerar(const DadosNFeSaida& d, const BuscaPartilhaICMS& p = partilhaFixa(18, 12, 2)) {
  TNFe nfe;
  GerarDocumentoNFeSaida(nfe, d, p);
  return nfe;
}

struct CasoFinalidade {
  int finalidade;
  dfe::TvvnTipoNFe tpNF;
  TvvnFinalidadeNFe finNFe;
};
// GoogleTest finds this overload through the parameter's namespace and prints the purpose when a
// case fails, instead of the raw bytes of the struct.
void PrintTo(const CasoFinalidade& c, std::ostream* os) { *os << "finalidade " << c.finalidade; }
class FinalidadeNFe : public ::testing::TestWithParam<CasoFinalidade> {};
TEST_P(FinalidadeNFe, PurposeGivesEntryOrExitAndThePurposeCode) {
  DadosNFeSaida d = dadosBase();
  d.nota.finalidade = GetParam().finalidade;
  const TNFe nfe = gerar(d);
  EXPECT_EQ(nfe.Ide.tpNF, GetParam().tpNF);
  EXPECT_EQ(nfe.Ide.finNFe, GetParam().finNFe);
}
// The two codes vary independently: 3 and 7 are both returns but leave and enter respectively,
// while 8 enters with the normal purpose. 9 gives the same pair as 0.
INSTANTIATE_TEST_SUITE_P(Tabela, FinalidadeNFe,
                         ::testing::Values(CasoFinalidade{0, dfe::tnSaida, fnNormal},
                                           CasoFinalidade{3, dfe::tnSaida, fnDevolucao},
                                           CasoFinalidade{7, dfe::tnEntrada, fnDevolucao},
                                           CasoFinalidade{8, dfe::tnEntrada, fnNormal},
                                           CasoFinalidade{9, dfe::tnSaida, fnNormal}));

struct CasoDestino {
  const char* ufCliente;
  TvvnDestinoOperacao idDest;
};
void PrintTo(const CasoDestino& c, std::ostream* os) { *os << c.ufCliente; }
class DestinoNFe : public ::testing::TestWithParam<CasoDestino> {};
TEST_P(DestinoNFe, TheCustomersStateGivesTheDestination) {
  DadosNFeSaida d = dadosBase();
  d.nota.estado_cliente = QString::fromUtf8(GetParam().ufCliente);
  EXPECT_EQ(gerar(d).Ide.idDest, GetParam().idDest);
}
// The emitter is in MS, so MS is internal, and the lower-case row shows that letter case does not
// matter in this comparison. EX must be told apart from an ordinary different state such as SP.
INSTANTIATE_TEST_SUITE_P(Tabela, DestinoNFe,
                         ::testing::Values(CasoDestino{"MS", doInterna}, CasoDestino{"ms", doInterna},
                                           CasoDestino{"SP", doInterestadual}, CasoDestino{"EX", doExterior}));

TEST(GeracaoNFeSaida, FinalConsumerAndPresence) {
  struct Caso {
    const char* consumidor;
    int indPres;
    // The word final is reserved only in class and virtual function declarations, so it is a valid
    // member name here.
    TvvnConsumidorFinal final;
    TvvnPresencaComprador presenca;
  };
  // Unlike the state, the consumer text is case-sensitive: "sim" does not count as SIM. Presence 0
  // means present and 1 means not, while 5 has no mapping and must leave the field as a new TIde
  // has it. The customer stays in MS, so the interstate sharing cannot force the final consumer.
  for (const Caso c : {Caso{"SIM", 0, cfConsumidorFinal, pcPresencial}, Caso{"sim", 1, cfNao, pcNao},
                       Caso{"NAO", 0, cfNao, pcPresencial}, Caso{"", 5, cfNao, TIde().indPres}}) {
    DadosNFeSaida d = dadosBase();
    d.nota.tipo_consumidor = QString::fromUtf8(c.consumidor);
    d.nota.ind_pres = c.indPres;
    const TNFe nfe = gerar(d);
    EXPECT_EQ(nfe.Ide.indFinal, c.final) << c.consumidor;
    EXPECT_EQ(nfe.Ide.indPres, c.presenca) << c.indPres;
  }
}

TEST(GeracaoNFeSaida, PaymentKindsAndTheirAmount) {
  struct Caso {
    int indPag;
    TvvnFormaPagamento tPag;
    double vPag;
  };
  // Kind 6 is the one that carries no amount. Kind 8 has no mapping: the payment keeps its default
  // kind, but the entry is still made and still carries the 100.
  for (const Caso c : {Caso{0, fpDinheiro, 100.0}, Caso{1, fpCheque, 100.0}, Caso{2, fpCartaoCredito, 100.0},
                       Caso{3, fpCartaoDebito, 100.0}, Caso{4, fpDuplicataMercantil, 100.0}, Caso{5, fpOutro, 100.0},
                       Caso{6, fpSemPagamento, 0.0}, Caso{7, fpPagamentoInstantaneo, 100.0},
                       Caso{8, TpagCollectionItem().tPag, 100.0}}) {
    DadosNFeSaida d = dadosBase();
    d.nota.ind_pag = c.indPag;
    d.nota.valor_total = 100.004;  // paid in cents
    const TNFe nfe = gerar(d);
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag.Items(0).tPag, c.tPag) << c.indPag;
    EXPECT_EQ(nfe.pag.Items(0).vPag, C(c.vPag)) << c.indPag;
  }
}

// The lengths tried are 13, 12, 14 and 3, so both neighbours of the accepted length are covered.
// The product code itself is sent unchanged in cProd whatever happens to the GTIN.
TEST(GeracaoNFeSaida, OnlyAThirteenCharacterCodeIsSentAsGtin) {
  for (const char* codigo : {"7891234567895", "789123456789", "78912345678951", "123"}) {
    DadosNFeSaida d = dadosBase();
    d.itens[0].codigo_material = QString::fromUtf8(codigo);
    const TNFe nfe = gerar(d);
    const QString esperado = qstrlen(codigo) == 13 ? QString::fromUtf8(codigo) : QStringLiteral("SEM GTIN");
    EXPECT_EQ(nfe.Det.Items(0).Prod.cEAN, esperado) << codigo;
    EXPECT_EQ(nfe.Det.Items(0).Prod.cEANTrib, esperado) << codigo;
    EXPECT_EQ(nfe.Det.Items(0).Prod.cProd, QString::fromUtf8(codigo));
  }
}

// The item's total is net, so the gross is worked back from it: 90 + 10 of discount - 5 of
// expenses = 95. Reading it forwards, 95 - 10 + 5 gives the 90 again.
TEST(GeracaoNFeSaida, TheItemsValueIsTheGrossBeforeDiscountAndExpenses) {
  DadosNFeSaida d = dadosBase();
  d.itens[0].valor_total = 90;
  d.itens[0].valor_desconto = 10;
  d.itens[0].valor_despesas = 5;
  const TNFe nfe = gerar(d);
  const TProd& p = nfe.Det.Items(0).Prod;
  EXPECT_EQ(p.vProd, C(95));
  EXPECT_EQ(p.vDesc, C(10));
  EXPECT_EQ(p.vOutro, C(5));
}

TEST(GeracaoNFeSaida, IEIndicatorBySituationAndState) {
  struct Caso {
    const char* situacao;
    const char* uf;
    dfe::TvvnindIEDest indicador;
    const char* ie;
  };
  for (const Caso c : {Caso{"C", "MS", dfe::inContribuinte, "283000002"}, Caso{"C", "SP", dfe::inNaoContribuinte, "283000002"},
                       Caso{"I", "MS", dfe::inIsento, ""}, Caso{"N", "MS", dfe::inNaoContribuinte, ""},
                       Caso{"", "MS", dfe::inNaoContribuinte, ""}}) {
    DadosNFeSaida d = dadosBase();
    d.nota.situacao_ie = QString::fromUtf8(c.situacao);
    d.nota.ie = QStringLiteral("283000002");
    d.nota.estado_cliente = QString::fromUtf8(c.uf);
    const TNFe nfe = gerar(d);
    EXPECT_EQ(nfe.Dest.indIEDest, c.indicador) << c.situacao << c.uf;
    EXPECT_EQ(nfe.Dest.IE, QString::fromUtf8(c.ie)) << c.situacao << c.uf;
  }
}

// One row of the sharing table. The rates interna, interestadual and fcp are what the lookup
// answers; pInter is the interstate rate expected in the document, which can differ from the one
// looked up. With partilha false the group must stay untouched and the amounts must be zero.
struct CasoDifal {
  const char* nome;
  const char* uf;
  int regime;
  const char* origem;
  double interna, interestadual, fcp;
  bool partilha;
  double pInter, vICMSUFDest, vFCPUFDest;
  const char* texto;  // the additional text's sharing line
};
void PrintTo(const CasoDifal& c, std::ostream* os) { *os << c.nome; }
class DifalNFe : public ::testing::TestWithParam<CasoDifal> {};
TEST_P(DifalNFe, InterstateSharingByOriginAndRates) {
  const CasoDifal& c = GetParam();
  DadosNFeSaida d = dadosBase();
  d.nota.estado_cliente = QString::fromUtf8(c.uf);
  d.nota.info_complementar = QStringLiteral("Pedido 77");
  d.empresa.regime = c.regime;
  d.itens[0].icms_origem = QString::fromUtf8(c.origem);
  const TNFe nfe = gerar(d, partilhaFixa(c.interna, c.interestadual, c.fcp));
  const TICMSUFDest& u = nfe.Det.Items(0).Imposto.ICMSUFDest;
  if (c.partilha) {
    // The test sets no consumer kind; an item with sharing is expected to make the whole document
    // one for a final consumer.
    EXPECT_EQ(nfe.Ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(u.vBCUFDest, C(100));
    EXPECT_EQ(u.vBCFCPUFDest, C(100));
    EXPECT_EQ(u.pICMSInter, C(c.pInter));
    EXPECT_EQ(u.pICMSUFDest, C(c.interna));
    EXPECT_EQ(u.pFCPUFDest, C(c.fcp));
    EXPECT_EQ(u.pICMSInterPart, C(100));
    EXPECT_EQ(u.vICMSUFRemet, Currency());
  } else {
    // Comparing with a new group catches any field filled in by mistake, not just the two amounts
    // checked below.
    EXPECT_EQ(u, TICMSUFDest());
  }
  EXPECT_EQ(u.vICMSUFDest, C(c.vICMSUFDest));
  EXPECT_EQ(u.vFCPUFDest, C(c.vFCPUFDest));
  EXPECT_EQ(nfe.Total.ICMSTot.vICMSUFDest, C(c.vICMSUFDest));
  EXPECT_EQ(nfe.Total.ICMSTot.vFCPUFDest, C(c.vFCPUFDest));
  // The sharing line is written even when nothing is shared, with 0,00% and zero amounts. It
  // follows the invoice's own text after a semicolon.
  EXPECT_EQ(nfe.InfAdic.infCpl, QStringLiteral("Pedido 77;** EC 87/2015 DIFAL valor GNRE UF destinatário ") +
                                    QString::fromUtf8(c.texto) + QStringLiteral(" **"));
}
// On a base of 100 the amount is the internal rate minus the interstate rate. Origin 0 takes the
// looked-up 12, so 18 - 12 = 6; origins 2 and 6 use 4 instead, so 18 - 4 = 14; origin 8 keeps the
// looked-up 7, so 18 - 7 = 11. A looked-up rate of 0 is replaced by 12, giving 17 - 12 = 5.
// Customers in MS and regime 1 share nothing, while regime 2 shares like regime 3.
INSTANTIATE_TEST_SUITE_P(
    Tabela, DifalNFe,
    ::testing::Values(
        CasoDifal{"NacionalDoze", "SP", 3, "0", 18, 12, 2, true, 12, 6, 2, "100,00% R$ 6,00, valor FCP R$ 2,00"},
        CasoDifal{"ImportadaQuatro", "SP", 3, "2", 18, 12, 2, true, 4, 14, 2, "100,00% R$ 14,00, valor FCP R$ 2,00"},
        CasoDifal{"ImportadaSeis", "SP", 3, "6", 18, 12, 0, true, 4, 14, 0, "100,00% R$ 14,00, valor FCP R$ 0,00"},
        CasoDifal{"NacionalOito", "SP", 3, "8", 18, 7, 0, true, 7, 11, 0, "100,00% R$ 11,00, valor FCP R$ 0,00"},
        CasoDifal{"TaxaZeroViraDoze", "SP", 3, "0", 17, 0, 1, true, 12, 5, 1, "100,00% R$ 5,00, valor FCP R$ 1,00"},
        CasoDifal{"Interna", "MS", 3, "0", 18, 12, 2, false, 0, 0, 0, "0,00% R$ 0,00, valor FCP R$ 0,00"},
        CasoDifal{"SimplesNacional", "SP", 1, "0", 18, 12, 2, false, 0, 0, 0, "0,00% R$ 0,00, valor FCP R$ 0,00"},
        CasoDifal{"SimplesExcesso", "SP", 2, "0", 18, 12, 2, true, 12, 6, 2, "100,00% R$ 6,00, valor FCP R$ 2,00"}));

// Per item, 6% of 150,000 is 9,000 and 2% is 3,000, doubled by the second item. The invoice's own
// total stays at 100, so these sums can only come from the items.
TEST(GeracaoNFeSaida, SharingAmountsAddUpOverItemsWithThousandsInTheText) {
  DadosNFeSaida d = dadosBase();
  d.nota.estado_cliente = QStringLiteral("SP");
  d.itens[0].quantidade = 1000;
  d.itens[0].valor_unitario = 150;
  d.itens[0].valor_total = 150000;
  d.itens.push_back(d.itens[0]);
  d.itens[1].item = 2;
  d.itens[1].valor_frete = 0.005;  // every item's share rounds to cents on its own
  const TNFe nfe = gerar(d);
  EXPECT_EQ(nfe.Total.ICMSTot.vICMSUFDest, C(2 * 9000.0));
  EXPECT_EQ(nfe.Total.ICMSTot.vFCPUFDest, C(2 * 3000.0));
  EXPECT_TRUE(nfe.InfAdic.infCpl.endsWith(QStringLiteral("100,00% R$ 18.000,00, valor FCP R$ 6.000,00 **")))
      << nfe.InfAdic.infCpl.toStdString();
}

TEST(GeracaoNFeSaida, TheAdditionalTextKeepsTheDecimalCommaUnderTheCLocale) {
  // The string returned by setlocale may be overwritten by the next call, so it is copied before
  // the locale changes.
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  // A default-constructed QLocale takes the current default, so it has to be created before
  // setDefault replaces it.
  const QLocale localeAntes;
  QLocale::setDefault(QLocale::c());
  DadosNFeSaida d = dadosBase();
  d.nota.estado_cliente = QStringLiteral("SP");
  const TNFe nfe = gerar(d);
  // Both locales are process-wide. They are put back before the check, so the tests that follow
  // run under the settings they started with.
  QLocale::setDefault(localeAntes);
  std::setlocale(LC_ALL, antes.c_str());
  // With no text of its own on the invoice, the line still starts with the semicolon.
  EXPECT_EQ(nfe.InfAdic.infCpl,
            QStringLiteral(";** EC 87/2015 DIFAL valor GNRE UF destinatário 100,00% R$ 6,00, valor FCP R$ 2,00 **"));
}

TEST(GeracaoNFeSaida, APairOfStatesWithoutSharingRatesIsRefused) {
  DadosNFeSaida d = dadosBase();
  d.nota.estado_cliente = QStringLiteral("SP");
  TNFe nfe;
  // EXPECT_THROW would check the type alone; catching by hand lets the message be compared too. It
  // must name the emitter's state first and the customer's second.
  try {
    GerarDocumentoNFeSaida(nfe, d, [](const QString&, const QString&) { return std::optional<PartilhaICMS>(); });
    FAIL() << "generated without sharing rates";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), MensagemSemPartilhaICMS(QStringLiteral("MS"), QStringLiteral("SP")));
  }
}

TEST(GeracaoNFeSaida, ReferencesToNFeAndToFiscalPrinterCoupons) {
  DadosNFeSaida d = dadosBase();
  // The fields are the kind, the NF-e key, the printer number and the coupon number. An NFE entry
  // fills the key and leaves the coupon part empty, and an ECF entry does the reverse, with the
  // model set to 2D.
  d.referencias = {{QStringLiteral("NFE"), QStringLiteral("50260311222333000181550010000000121000000123"), {}, {}},
                   {QStringLiteral("ECF"), {}, QStringLiteral("001"), QStringLiteral("004321")}};
  const TNFe nfe = gerar(d);
  ASSERT_EQ(nfe.Ide.NFref.Count(), 2);
  EXPECT_EQ(nfe.Ide.NFref.Items(0).refNFe, QStringLiteral("50260311222333000181550010000000121000000123"));
  EXPECT_EQ(nfe.Ide.NFref.Items(0).RefECF.modelo, ECFModRefVazio);
  EXPECT_EQ(nfe.Ide.NFref.Items(1).refNFe, QString());
  EXPECT_EQ(nfe.Ide.NFref.Items(1).RefECF.modelo, ECFModRef2D);
  EXPECT_EQ(nfe.Ide.NFref.Items(1).RefECF.nECF, QStringLiteral("001"));
  EXPECT_EQ(nfe.Ide.NFref.Items(1).RefECF.nCOO, QStringLiteral("004321"));
}

TEST(CodigoNumericoDocumento, MonthDayAndNumberWithTheForbiddenCodesMoved) {
  struct Caso {
    QDate data;
    qint64 numero;
    int codigo;
  };
  // Month, day and number are joined without padding and the last eight digits kept: 3, 5 and 12
  // give 3512. A forbidden result is moved by 123, so 11111111 becomes 11111234. The move can pass
  // eight digits: 99999999 + 123 = 100000122, which wraps to 122. 21 January gives 12134567, which
  // is allowed and stays as it is.
  for (const Caso c : {Caso{QDate(2026, 3, 5), 12, 3512}, Caso{QDate(2026, 1, 2), 34567, 1234567 + 123},
                       Caso{QDate(2026, 1, 21), 34567, 12134567}, Caso{QDate(2026, 1, 1), 111111, 11111111 + 123},
                       Caso{QDate(2026, 12, 31), 123456789, 23456789 + 123},  // the last eight digits
                       Caso{QDate(2026, 9, 9), 999999, 99999999 + 123 - 100000000}}) {
    EXPECT_EQ(CodigoNumericoDocumento(c.data, c.numero), c.codigo) << c.numero;
  }
  EXPECT_THROW(CodigoNumericoDocumento(QDate(2026, 1, 1), -1), std::invalid_argument);
}

TEST(GeracaoNFeSaida, IdentificationEmitterAndRecipient) {
  DadosNFeSaida d = dadosBase();
  d.iAmbiente = 1;
  d.iFormaEmissao = 5;
  d.nota.serie = 2;
  d.empresa.regime = 1;
  const TNFe nfe = gerar(d);
  EXPECT_EQ(nfe.Ide.cNF, 3512);
  EXPECT_EQ(nfe.Ide.nNF, 12);
  EXPECT_EQ(nfe.Ide.serie, 2);
  EXPECT_EQ(nfe.Ide.modelo, 55);
  EXPECT_EQ(nfe.Ide.cUF, 50);
  EXPECT_EQ(nfe.Ide.cMunFG, 5002704);
  // The two settings are not the codes of the NF-e layout: here 1 selects homologation and 5
  // selects SVC-AN.
  EXPECT_EQ(nfe.Ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(nfe.Ide.tpEmis, dfe::teSVCAN);
  EXPECT_EQ(nfe.Ide.tpImp, dfe::tiRetrato);
  EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
  EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 79002000);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
  EXPECT_EQ(nfe.Dest.EnderDest.CEP, 79002100);
  EXPECT_EQ(nfe.Dest.EnderDest.cMun, 5002704);
  EXPECT_EQ(nfe.Det.Items(0).Imposto.ICMS.CSOSN, dfe::csosn102);  // Simples: the CSOSN
  EXPECT_EQ(nfe.Total.ICMSTot.vBC, Currency());
}

TEST(GeracaoNFeSaida, NumbersThatAreNoNumbersStopTheGeneration) {
  // Each function spoils one field of a valid invoice, so the exception can only come from that
  // field. The unary plus turns the lambdas into plain function pointers; without it they would
  // have four different types and the list could not be deduced.
  for (auto estragar : {+[](DadosNFeSaida& d) { d.nota.numero = QStringLiteral("12a"); },
                        +[](DadosNFeSaida& d) { d.empresa.emit_cep = QStringLiteral("79.002-000"); },
                        +[](DadosNFeSaida& d) { d.nota.codmunicip_ibge_cliente = QStringLiteral("50.02704"); },
                        +[](DadosNFeSaida& d) { d.empresa.regime = 0; }}) {
    DadosNFeSaida d = dadosBase();
    estragar(d);
    EXPECT_THROW(gerar(d), std::invalid_argument);
  }
}

TEST(GeracaoNFeSaida, MissingAddressDataIsListedAndEndsTheGeneration) {
  DadosNFeSaida d = dadosBase();
  // The address fields can be absent as well as blank, and the two spaces in the district must
  // count as not informed. All gaps are gathered into one message, in the order street, district,
  // state, and only then is the generation aborted.
  d.nota.logradouro_cliente.reset();
  d.nota.bairro_cliente = QStringLiteral("  ");
  d.nota.estado_cliente.reset();
  ScriptedDialogs dlg;
  dlg.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Dados de endereço do cliente inválidos ou insuficientes:\n"
                                   "- Logradouro não informado\n- Bairro não informado\n- Estado não informado\n"));
  EXPECT_THROW(gerar(d), ui::AbortException);
}

TEST(GeracaoNFeSaida, UnknownCodesAreShownAndTheDocumentIsStillMade) {
  DadosNFeSaida d = dadosBase();
  d.itens[0].icms_origem = QStringLiteral("9");
  d.itens[0].cst = 99;
  d.itens[0].cst_pis = QStringLiteral("10");
  d.itens[0].cst_cofins = QStringLiteral("");
  // The dialogs are scripted before the generation runs, in the order origin, CST/CSOSN, PIS,
  // COFINS. Regime 3 applies, so the 99 is read from the CST and not from the CSOSN.
  ScriptedDialogs dlg;
  dlg.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Origem do Produto não cadastrada [9]."));
  dlg.expectMessage(QStringLiteral("Atenção"), QStringLiteral("CST/CSOSN do Produto não cadastrado [99]."));
  dlg.expectMessage(QStringLiteral("Atenção"), QStringLiteral("PIS CST do Produto não cadastrado [10]."));
  dlg.expectMessage(QStringLiteral("Atenção"), QStringLiteral("COFINS CST do Produto não cadastrado []."));
  const TNFe nfe = gerar(d);
  // An unknown code must leave the field at its default rather than put in some other valid code.
  EXPECT_EQ(nfe.Det.Items(0).Imposto.ICMS.orig, TICMS().orig);
  EXPECT_EQ(nfe.Det.Items(0).Imposto.PIS.CST, TPIS().CST);
}

TEST(GeracaoNFeSaida, TransportBillingAndApproximateTaxes) {
  DadosNFeSaida d = dadosBase();
  d.nota.transp_modalidade = 1;
  d.nota.transp_nome = QStringLiteral("TRANSPORTES");
  d.nota.transp_quantidade_volumes = 3;
  d.nota.transp_peso_bruto = 12.5;
  d.nota.numero_fatura = QStringLiteral("F-12");
  // The two instalments of 50 add up to the invoice total of 100, which is also the net value
  // expected on the bill.
  d.duplicatas = {{QStringLiteral("001"), QDate(2026, 4, 5), 50}, {QStringLiteral("002"), QDate(2026, 5, 5), 50}};
  d.itens[0].aliqmunicipal = 1.004;
  d.itens[0].aliqestadual = 2.005;
  d.itens[0].aliqfederal = 3.006;
  const TNFe nfe = gerar(d);
  EXPECT_EQ(nfe.Transp.modFrete, mfContaDestinatario);
  ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
  EXPECT_EQ(nfe.Transp.Vol.Items(0).qVol, 3);
  EXPECT_EQ(nfe.Transp.Vol.Items(0).pesoB, C(12.5));
  EXPECT_EQ(nfe.Cobr.Fat.nFat, QStringLiteral("F-12"));
  EXPECT_EQ(nfe.Cobr.Fat.vLiq, C(100));
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
  EXPECT_EQ(nfe.Cobr.Dup.Items(1).dVenc.Data(), QDate(2026, 5, 5));
  // The three amounts are expected in cents: 1.004 gives 1.00, 2.005 gives 2.01 and 3.006 gives
  // 3.01, together 6.02. With a single item the document total is the same figure.
  EXPECT_EQ(nfe.Det.Items(0).Imposto.vTotTrib, C(1.00 + 2.01 + 3.01));
  EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, C(6.02));
  // Codes without a freight kind of their own, the negative one included, fall back to no freight
  // instead of stopping the generation.
  for (int m : {3, 9, -1}) {
    d.nota.transp_modalidade = m;
    EXPECT_EQ(gerar(d).Transp.modFrete, mfSemFrete) << m;
  }
}

}  // namespace
