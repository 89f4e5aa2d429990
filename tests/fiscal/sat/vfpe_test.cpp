// The payment validator's messages: the four request documents byte for
// byte, the answer readers over full, partial and bare answers, a flat
// payment request read back, and the four operations through the middleware
// exchange to the test middleware.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "fiscal/sat/VFPe.h"
#include "fiscal/sat/VFPeW.h"
#include "fiscal/sat/VUVeDiviveviri.h"
#include "platform/text/Cp1252.h"
#include "support/MiddlewareDiviveviriTeste.h"

namespace {

using namespace vvnSAT;

QString u(const char* s) { return QString::fromUtf8(s); }

// Holding this key is not enough to change a document. It counts only after
// DefinirChaveAcessoValidadorFixa has registered it, as the row "sem ajuste, chave qualquer"
// shows.
const QString kChaveFixa = u("8D3F2A1B-5698-4E65-9C56-A65478231456");

// The fixed key is process-wide: each test starts and ends without one.
class ChaveFixaLimpa : public ::testing::Test {
 protected:
  void SetUp() override { DefinirChaveAcessoValidadorFixa(QString()); }
  void TearDown() override { DefinirChaveAcessoValidadorFixa(QString()); }
};

// The value goes in as it is, without escaping, so a caller has to pass "&amp;" where the document
// is expected to hold an escaped "&".
QString par(const QString& nome, const QString& valor) {
  return u("<Parametro><Nome>") + nome + u("</Nome><Valor>") + valor + u("</Valor></Parametro>");
}
// An empty value is written as the single tag <Valor/>. par() with an empty text would give an
// opening and a closing tag, which does not match byte for byte.
QString parVazio(const QString& nome) { return u("<Parametro><Nome>") + nome + u("</Nome><Valor/></Parametro>"); }

// A whole request: the method, the constructor with the key, the parameters.
QByteArray documento(int id, const QString& metodo, const QString& chave, const QString& parametros) {
  // The text is converted to code page 1252 because the requests are compared as bytes in that
  // encoding.
  return txt::ToCp1252(u("<Diviveviri><Identificador><Valor>") + QString::number(id) +
                       u("</Valor></Identificador><Componente Nome=\"VFP-e\"><Metodo Nome=\"") + metodo +
                       u("\"><Construtor><Parametros>") + par(u("chaveAcessoValidador"), chave) +
                       u("</Parametros></Construtor><Parametros>") + parametros +
                       u("</Parametros></Metodo></Componente></Diviveviri>"));
}

// The starting record has its text fields filled, so it produces no alerts, and tests change only
// the field they are about. One flag is true and the other false so that both written forms occur.
TEnviarPagamento pagamento() {
  TEnviarPagamento p;
  p.Identificador = 77;
  p.ChaveAcessoValidador = u("chave-do-caixa");
  p.ChaveRequisicao = u("26359854-5698-1365-9856-965478231456");
  p.Estabelecimento = u("10");
  p.SerialPOS = u("ABC123");
  p.CNPJ = u("11222333000181");
  p.IcmsBase = 10.5;
  p.ValorTotalVenda = 10.5;
  p.HabilitarMultiplosPagamentos = true;
  p.HabilitarControleAntiFraude = false;
  p.CodigoMoeda = u("BRL");
  p.EmitirCupomNFCE = true;
  p.OrigemPagamento = u("Mesa 1");
  return p;
}

// --------------------------------------------------------------- requests

using VFPeRequisicao = ChaveFixaLimpa;

// The document is typed out instead of being built with documento(), so an error in that helper
// cannot hide one in the writer. The parameter names differ in case from the fields: SerialPOS is
// sent as "SerialPos" and CNPJ as "Cnpj". Amounts get two decimals, 10.5 becoming "10.50", and
// flags are written as lower-case words.
TEST_F(VFPeRequisicao, APaymentIsWrittenByteForByteWithItsValueTypes) {
  const QByteArray esperado =
      "<Diviveviri><Identificador><Valor>77</Valor></Identificador><Componente Nome=\"VFP-e\">"
      "<Metodo Nome=\"EnviarPagamento\"><Construtor><Parametros><Parametro><Nome>chaveAcessoValidador</Nome>"
      "<Valor>chave-do-caixa</Valor></Parametro></Parametros></Construtor><Parametros>"
      "<Parametro><Nome>ChaveRequisicao</Nome><Valor>26359854-5698-1365-9856-965478231456</Valor></Parametro>"
      "<Parametro><Nome>Estabelecimento</Nome><Valor>10</Valor></Parametro>"
      "<Parametro><Nome>SerialPos</Nome><Valor>ABC123</Valor></Parametro>"
      "<Parametro><Nome>Cnpj</Nome><Valor>11222333000181</Valor></Parametro>"
      "<Parametro><Nome>IcmsBase</Nome><Valor>10.50</Valor></Parametro>"
      "<Parametro><Nome>ValorTotalVenda</Nome><Valor>10.50</Valor></Parametro>"
      "<Parametro><Nome>HabilitarMultiplosPagamentos</Nome><Valor>true</Valor></Parametro>"
      "<Parametro><Nome>HabilitarControleAntiFraude</Nome><Valor>false</Valor></Parametro>"
      "<Parametro><Nome>CodigoMoeda</Nome><Valor>BRL</Valor></Parametro>"
      "<Parametro><Nome>EmitirCupomNFCE</Nome><Valor>true</Valor></Parametro>"
      "<Parametro><Nome>OrigemPagamento</Nome><Valor>Mesa 1</Valor></Parametro>"
      "</Parametros></Metodo></Componente></Diviveviri>";
  EXPECT_EQ(pagamento().AsXMLString(), esperado);
}

// The names are not uniform across the messages: the validator query sends "cnpj" and the fiscal
// answer "CNPJ", while "idFila" is the same in all three. A change of case would break the byte
// comparison.
TEST_F(VFPeRequisicao, TheOtherThreeAreWrittenWithTheirOwnNamesAndTypes) {
  TStatusPagamento s;
  s.Identificador = 5;
  s.ChaveAcessoValidador = u("k");
  s.CodigoAutorizacao = u("AUT1");
  s.Bin = u("123456");
  s.DonoCartao = u("MARIA");
  s.DataExpiracao = u("12/29");
  s.InstituicaoFinanceira = u("BANCO");
  // Zero is a value and not a missing field: it has to be written as "0" and not as an empty tag.
  s.Parcelas = 0;
  s.CodigoPagamento = u("P9");
  s.ValorPagamento = 32.1;
  s.IDFila = 4401;
  s.Tipo = u("1");
  // The digits are held as a number, so they are written as "987" with no zero in front.
  s.UltimosQuatroDigitos = 987;

  TVerificarStatusValidador v;
  v.Identificador = 6;
  v.ChaveAcessoValidador = u("k");
  v.IDFila = 4401;
  v.CNPJ = u("11222333000181");

  TRespostaFiscal f;
  f.Identificador = 8;
  f.ChaveAcessoValidador = u("k");
  f.IDFila = 4401;
  f.ChaveAcesso = u("CFe3524");
  f.Nsu = u("N1");
  f.NumerodeAprovacao = u("A2");
  f.Bandeira = u("VISA");
  f.Adquirente = u("REDE");
  f.CNPJ = u("11222333000181");
  // The "&" is here to be escaped: the expected document has "Cupom &amp; via".
  f.ImpressaoFiscal = u("Cupom & via");
  f.NumeroDocumento = u("123");

  // Both documents are built when the table is initialised, so the records must be complete by
  // this point; the loop below only compares.
  struct Caso {
    const char* nome;
    QByteArray obtido, esperado;
  } casos[] = {
      {"status", s.AsXMLString(),
       documento(5, u("EnviarStatusPagamento"), u("k"),
                 par(u("CodigoAutorizacao"), u("AUT1")) + par(u("Bin"), u("123456")) +
                     par(u("DonoCartao"), u("MARIA")) + par(u("DataExpiracao"), u("12/29")) +
                     par(u("InstituicaoFinanceira"), u("BANCO")) + par(u("Parcelas"), u("0")) +
                     par(u("CodigoPagamento"), u("P9")) + par(u("ValorPagamento"), u("32.10")) +
                     par(u("idFila"), u("4401")) + par(u("Tipo"), u("1")) +
                     par(u("UltimosQuatroDigitos"), u("987")))},
      {"verificar", v.AsXMLString(),
       documento(6, u("VerificarStatusValidador"), u("k"),
                 par(u("idFila"), u("4401")) + par(u("cnpj"), u("11222333000181")))},
      {"resposta fiscal", f.AsXMLString(),
       documento(8, u("RespostaFiscal"), u("k"),
                 par(u("idFila"), u("4401")) + par(u("ChaveAcesso"), u("CFe3524")) + par(u("Nsu"), u("N1")) +
                     par(u("NumerodeAprovacao"), u("A2")) + par(u("Bandeira"), u("VISA")) +
                     par(u("Adquirente"), u("REDE")) + par(u("CNPJ"), u("11222333000181")) +
                     par(u("ImpressaoFiscal"), u("Cupom &amp; via")) + par(u("NumeroDocumento"), u("123")))},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

TEST_F(VFPeRequisicao, TheSaleTotalIsPlainTextWithACommaOnlyForTheFixedKey) {
  struct Caso {
    const char* nome;
    // The comma form needs both keys to be the same, letter case included. Two empty keys are
    // equal but do not count as a match, so an unregistered key never switches the form.
    QString fixa, chave;
    double valor;
    QString esperado;
  } casos[] = {
      {"chave fixa", kChaveFixa, kChaveFixa, 10.5, u("10,5")},
      {"chave fixa, inteiro", kChaveFixa, kChaveFixa, 10.0, u("10")},
      {"chave fixa, milhares", kChaveFixa, kChaveFixa, 1234567.891, u("1234567,891")},
      {"chave fixa, centavos", kChaveFixa, kChaveFixa, 0.07, u("0,07")},
      {"outra chave", kChaveFixa, u("8D3F2A1B-5698-4E65-9C56-A65478231457"), 10.5, u("10.50")},
      {"mesma chave em minúsculas", kChaveFixa, kChaveFixa.toLower(), 10.5, u("10.50")},
      {"sem ajuste, chave vazia", QString(), QString(), 10.5, u("10.50")},
      {"sem ajuste, chave qualquer", QString(), kChaveFixa, 10.5, u("10.50")},
  };
  for (const Caso& c : casos) {
    // The key is registered anew for each row, empty in the last two, so that the key of an
    // earlier row does not stay in force.
    DefinirChaveAcessoValidadorFixa(c.fixa);
    TEnviarPagamento p = pagamento();
    p.ChaveAcessoValidador = c.chave;
    // Only the sale total changes; IcmsBase stays at the 10.5 of pagamento(), which is why the
    // same "10.50" is expected for it in every row.
    p.ValorTotalVenda = c.valor;
    const QString doc = txt::FromCp1252(p.AsXMLString());
    EXPECT_TRUE(doc.contains(par(u("ValorTotalVenda"), c.esperado))) << c.nome << ": " << doc.toStdString();
    // The ICMS base never changes its form.
    EXPECT_TRUE(doc.contains(par(u("IcmsBase"), u("10.50")))) << c.nome;
  }
}

// An alert does not stop a document. GerarXml reports it by returning false, and AsXMLString still
// delivers the request complete up to its closing tag.
TEST_F(VFPeRequisicao, AnEmptyFieldIsStillWrittenAndSentWithItsAlert) {
  TEnviarPagamento p = pagamento();
  p.ChaveRequisicao.clear();
  TEnviarPagamentoW w(p);
  // False here means that the list of alerts is not empty, not that nothing was written.
  EXPECT_FALSE(w.GerarXml());
  EXPECT_FALSE(w.Gerador().ListaDeAlertas.isEmpty());
  const QString doc = txt::FromCp1252(p.AsXMLString());
  EXPECT_TRUE(doc.contains(parVazio(u("ChaveRequisicao")))) << doc.toStdString();
  EXPECT_TRUE(doc.endsWith(u("</Diviveviri>")));

  // An empty key field too.
  p = pagamento();
  p.ChaveAcessoValidador.clear();
  TEnviarPagamentoW semChave(p);
  EXPECT_FALSE(semChave.GerarXml());
  // The key sits in the constructor's parameters and not among the method's, so the search
  // includes the opening tags to make sure the empty tag is in the right place.
  EXPECT_TRUE(txt::FromCp1252(p.AsXMLString()).contains(u("<Construtor><Parametros>") +
                                                        parVazio(u("chaveAcessoValidador"))));
  // The counterpart: a filled record gives true, so the false results above come from the emptied
  // fields.
  EXPECT_TRUE(TEnviarPagamentoW(pagamento()).GerarXml());
}

// Clear is only a partial reset of a payment. A record that is used again carries its flags,
// currency and origin into the next request unless the caller sets them.
TEST_F(VFPeRequisicao, ClearKeepsThePaymentsFlagsCurrencyAndOrigin) {
  TEnviarPagamento p = pagamento();
  p.Clear();
  EXPECT_EQ(p.Identificador, 0);
  EXPECT_TRUE(p.ChaveAcessoValidador.isEmpty() && p.ChaveRequisicao.isEmpty() && p.Estabelecimento.isEmpty() &&
              p.SerialPOS.isEmpty() && p.CNPJ.isEmpty());
  EXPECT_EQ(p.IcmsBase, 0);
  EXPECT_EQ(p.ValorTotalVenda, 0);
  EXPECT_TRUE(p.HabilitarMultiplosPagamentos);
  EXPECT_TRUE(p.EmitirCupomNFCE);
  EXPECT_EQ(p.CodigoMoeda, u("BRL"));
  EXPECT_EQ(p.OrigemPagamento, u("Mesa 1"));
  // A new record has this flag off, so the true found after Clear is the value kept from before
  // and not a default.
  EXPECT_FALSE(TEnviarPagamento().EmitirCupomNFCE);
}

// In the flat form the fields stand directly below the root under their own names, unlike the name
// and value pairs that AsXMLString writes, so the two forms are not each other's inverse. The tags
// vary in case here because the reader must accept that.
TEST_F(VFPeRequisicao, AFlatDocumentIsReadIntoAPayment) {
  struct Caso {
    const char* nome;
    const char* identificador;
    int esperado;
  } casos[] = {{"número", "<identificador> 42 </identificador>", 42},
               {"vazio", "<identificador></identificador>", 0},
               {"não numérico", "<identificador>4x2</identificador>", 0},
               {"ausente", "", 0}};
  for (const Caso& c : casos) {
    // The record comes in with identifier 77, so the 0 expected in three of the rows has to be
    // written by the reading.
    TEnviarPagamento p = pagamento();
    p.setAsXMLString(QByteArray("<Pagamento>") + c.identificador +
                     "<CHAVEACESSOVALIDADOR>k1</CHAVEACESSOVALIDADOR><chaveRequisicao>r1</chaveRequisicao>"
                     "<Estabelecimento>Loja &amp; Cia</Estabelecimento><CNPJ>11222333000181</CNPJ>"
                     "<SerialPOS>S9</SerialPOS><IcmsBase>3.25</IcmsBase><ValorTotalVenda>12.40</ValorTotalVenda>"
                     "<CodigoMoeda>USD</CodigoMoeda></Pagamento>");
    // Blanks around the number are ignored, so " 42 " is 42, while "4x2" gives 0 instead of the 4
    // it starts with.
    EXPECT_EQ(p.Identificador, c.esperado) << c.nome;
    EXPECT_EQ(p.ChaveAcessoValidador, u("k1")) << c.nome;
    EXPECT_EQ(p.ChaveRequisicao, u("r1"));
    EXPECT_EQ(p.Estabelecimento, u("Loja & Cia"));
    EXPECT_EQ(p.CNPJ, u("11222333000181"));
    EXPECT_EQ(p.SerialPOS, u("S9"));
    EXPECT_DOUBLE_EQ(p.IcmsBase, 3.25);
    EXPECT_DOUBLE_EQ(p.ValorTotalVenda, 12.40);
    // Not read: what the record had stays.
    EXPECT_EQ(p.CodigoMoeda, u("BRL"));
  }
  // Fields missing from the document are emptied.
  TEnviarPagamento p = pagamento();
  // SerialPOS and the total were filled beforehand, so reading also resets the fields it knows
  // when the document lacks them; it does not merge into the record.
  p.setAsXMLString("<Pagamento/>");
  EXPECT_TRUE(p.SerialPOS.isEmpty());
  EXPECT_EQ(p.ValorTotalVenda, 0);
}

// ---------------------------------------------------------------- answers

QByteArray resposta(const QString& corpo) {
  // The envelope carries identifier 321 and code "AP", the values the tests look for in
  // DiviveviriResposta. The body is inserted as it is, so its special characters must already be
  // escaped.
  return txt::ToCp1252(u("<?xml version=\"1.0\" encoding=\"windows-1252\"?><Diviveviri><Identificador><Valor>321"
                         "</Valor></Identificador><DiviveviriResposta><Codigo>AP</Codigo><Valor>Arquivo "
                         "processado</Valor></DiviveviriResposta><Resposta>") +
                       corpo + u("</Resposta></Diviveviri>"));
}

TEST(VFPeResposta, APaymentAnswerIsReadWithItsMissingFieldsEmpty) {
  TRespostaPagamento r;
  // The message tag is written in lower case, with blanks around its text and an escaped "&", so
  // one field tests three things: case, trimming and unescaping.
  r.setXML(resposta(u("<IDPagamento>558</IDPagamento><mensagem> Pagamento &amp; fila </mensagem>"
                      "<StatusPagamento>Aguardando</StatusPagamento><retorno>ok</retorno>")));
  EXPECT_EQ(r.IDPagamento, 558);
  EXPECT_EQ(r.Mensagem, u("Pagamento & fila"));
  EXPECT_EQ(r.StatusPagamento, u("Aguardando"));
  EXPECT_EQ(r.Retorno, u("ok"));
  EXPECT_EQ(r.DiviveviriResposta.Identificador, 321);
  EXPECT_EQ(r.DiviveviriResposta.Codigo, u("AP"));

  // The same record read again: what the new answer lacks is empty.
  r.setXML(resposta(u("<Mensagem>Sem pagamento</Mensagem>")));
  EXPECT_EQ(r.IDPagamento, 0);
  EXPECT_EQ(r.Mensagem, u("Sem pagamento"));
  EXPECT_TRUE(r.StatusPagamento.isEmpty());
  EXPECT_TRUE(r.Retorno.isEmpty());
  // XML() gives access to the text of the last answer read, next to the fields taken from it.
  EXPECT_TRUE(r.XML().contains("Sem pagamento"));

  // A text that is not XML raises no error. It leaves the fields empty, the envelope's included,
  // so a caller recognises it by the identifier 0.
  r.setAsXMLString("nada");
  EXPECT_EQ(r.IDPagamento, 0);
  EXPECT_EQ(r.DiviveviriResposta.Identificador, 0);
  EXPECT_TRUE(r.DiviveviriResposta.Codigo.isEmpty());
}

// The answer is taken whole only when neither word occurs in it. "<Status>OK</Status>" is
// therefore returned with its tags, while an envelope without a retorno field gives an empty text,
// not the envelope.
TEST(VFPeResposta, StatusAndFiscalAnswersWithoutRetornoOrDiviveviriAreTakenWhole) {
  struct Caso {
    const char* nome;
    QByteArray xml;
    QString esperado;
    int identificador;
  } casos[] = {
      {"texto solto", "Pagamento 558 sem fila", u("Pagamento 558 sem fila"), 0},
      {"xml sem as palavras", "<Status>OK</Status>", u("<Status>OK</Status>"), 0},
      {"com retorno", resposta(u("<retorno>Status registrado</retorno>")), u("Status registrado"), 321},
      {"retorno em maiúsculas", "<RETORNO> 99 </RETORNO>", u("99"), 0},
      {"só a raiz do integrador", resposta(QString()), QString(), 321},
  };
  for (const Caso& c : casos) {
    TRespostaStatusPagamento s;
    s.DiviveviriResposta.Identificador = 5;  // cleared by the reading
    // The row in capitals shows that the field is found whatever its case and that its text is
    // trimmed: " 99 " becomes "99".
    s.setXML(c.xml);
    EXPECT_EQ(s.Retorno, c.esperado) << c.nome;
    EXPECT_EQ(s.DiviveviriResposta.Identificador, c.identificador) << c.nome;

    // The fiscal answer follows the same rule but puts the text into IdRespostaFiscal, so the same
    // rows serve for both.
    TRetornoRespostaFiscal f;
    f.setXML(c.xml);
    EXPECT_EQ(f.IdRespostaFiscal, c.esperado) << c.nome;
    EXPECT_EQ(f.DiviveviriResposta.Identificador, c.identificador) << c.nome;
  }
}

TEST(VFPeResposta, TheValidatorsStatusIsReadFieldByField) {
  TRespostaVerificarStatusValidador v;
  v.setXML(resposta(u("<CodigoAutorizacao>A1</CodigoAutorizacao><Bin>123456</Bin><DonoCartao>JOSÉ</DonoCartao>"
                      "<DataExpiracao>12/29</DataExpiracao><InstituicaoFinanceira>BANCO</InstituicaoFinanceira>"
                      "<Parcelas>3</Parcelas><UltimosQuatroDigitos>0987</UltimosQuatroDigitos>"
                      "<CodigoPagamento>P9</CodigoPagamento><ValorPagamento>32.10</ValorPagamento>"
                      "<IdFila>4401</IdFila><Tipo>1</Tipo><retorno>ok</retorno>")));
  EXPECT_EQ(v.CodigoAutorizacao, u("A1"));
  EXPECT_EQ(v.Bin, u("123456"));
  // The accent makes the trip through code page 1252: resposta() encodes the text and the reader
  // has to decode it.
  EXPECT_EQ(v.DonoCartao, u("JOSÉ"));
  EXPECT_EQ(v.DataExpiracao, u("12/29"));
  EXPECT_EQ(v.InstituicaoFinanceira, u("BANCO"));
  EXPECT_EQ(v.Parcelas, 3);
  // The field is a number, so "0987" loses its leading zero. Code that shows the four digits has
  // to pad them again.
  EXPECT_EQ(v.UltimosQuatroDigitos, 987);
  EXPECT_EQ(v.CodigoPagamento, u("P9"));
  EXPECT_DOUBLE_EQ(v.ValorPagamento, 32.10);
  EXPECT_EQ(v.IDFila, 4401);
  EXPECT_EQ(v.Tipo, u("1"));
  EXPECT_EQ(v.Retorno, u("ok"));
  EXPECT_EQ(v.DiviveviriResposta.Codigo, u("AP"));

  // The second answer has only the return text. The queue number, the amount and the card digits
  // of the first one must not remain in the reused record.
  v.setXML(resposta(u("<retorno>fila vazia</retorno>")));
  EXPECT_EQ(v.IDFila, 0);
  EXPECT_EQ(v.ValorPagamento, 0);
  EXPECT_TRUE(v.Bin.isEmpty());
  EXPECT_EQ(v.Retorno, u("fila vazia"));
}

// ----------------------------------------------- through the middleware

class VFPeMiddleware : public ChaveFixaLimpa {
 protected:
  // The two folders are made before the test middleware and the component are given their paths.
  // Requests go into "in" and answers come back through "out", so both sides have to be set to the
  // same pair.
  void SetUp() override {
    ChaveFixaLimpa::SetUp();
    ASSERT_TRUE(tmp.isValid());
    for (const char* p : {"in", "out"}) QDir(tmp.path()).mkpath(QLatin1String(p));
    mw = std::make_unique<kvtest::MiddlewareDiviveviriTeste>(tmp.filePath(u("in")), tmp.filePath(u("out")));
    mw->InstalarNaEspera(QDateTime(QDate(2026, 12, 19), QTime(11, 0, 0)));
    mfe.setPastaInput(tmp.filePath(u("in")));
    mfe.setPastaOutput(tmp.filePath(u("out")));
    // The component normally numbers its requests through this source. A constant 901 makes the
    // identifiers and the file names predictable.
    mfe.FonteSessao = [](quint32) { return 901u; };
    // The log lines are only collected, for the check that the key does not appear in them.
    mfe.OnGravarLog = [this](const QString& l, bool&) { log << l; };
  }

  // Members are destroyed in reverse order, so the temporary folder, declared first, outlives the
  // middleware and the component that work in it.
  QTemporaryDir tmp;
  std::unique_ptr<kvtest::MiddlewareDiviveviriTeste> mw;
  TVUVeDiviveviri mfe;
  QStringList log;
};

// The four operations share one path: the record is numbered, written to a request file, answered
// by the test middleware, and the answer is read into the type that belongs to the message.
TEST_F(VFPeMiddleware, EachMessageIsNumberedSentUnderItsNameAndItsAnswerRead) {
  // One answer serves all four messages: it holds the fields of the different readers, and each
  // picks out its own. The method's name is echoed in retorno, so the text that comes back shows
  // which request was answered.
  mw->resposta = [](const kvtest::RequisicaoDiviveviri& r) {
    return kvtest::MiddlewareDiviveviriTeste::MontarResposta(
        r.identificador, u("AP"), u("ok"), std::nullopt,
        u("<Resposta><IDPagamento>558</IDPagamento><StatusPagamento>Pendente</StatusPagamento>"
          "<IdFila>4401</IdFila><retorno>") +
            r.metodo + u("</retorno></Resposta>"));
  };
  // A prepared command request is left as it was.
  mfe.setNomeComponente(u("MF-e"));
  mfe.NomeMetodo = u("ConsultarMFe");

  TEnviarPagamento p = pagamento();
  auto rp = mfe.EnviarPagamento(p);
  // The operation writes the session number into the caller's record, replacing the 77 it had. The
  // caller can match the record with its answer through it.
  EXPECT_EQ(p.Identificador, 901);
  EXPECT_EQ(rp->IDPagamento, 558);
  EXPECT_EQ(rp->StatusPagamento, u("Pendente"));
  EXPECT_EQ(rp->Retorno, u("EnviarPagamento"));
  EXPECT_EQ(rp->DiviveviriResposta.Identificador, 901);

  TStatusPagamento s;
  // This record and the two below are sent without their fields being filled; the empty values do
  // not keep the message from going out or its answer from being read.
  EXPECT_EQ(mfe.EnviarStatusPagamento(s)->Retorno, u("EnviarStatusPagamento"));
  TVerificarStatusValidador v;
  EXPECT_EQ(mfe.VerificarStatusValidador(v)->IDFila, 4401);
  TRespostaFiscal f;
  EXPECT_EQ(mfe.RespostaFiscal(f)->IdRespostaFiscal, u("RespostaFiscal"));

  const QList<kvtest::RequisicaoDiviveviri> rs = mw->Requisicoes();
  // The loop below indexes four entries, so a different count has to end the test here.
  ASSERT_EQ(rs.size(), 4);
  const char* nomes[] = {"enviarpagamento-901", "enviarstatuspagamento-901", "verificarstatusvalidador-901",
                         "respostafiscal-901"};
  for (int i = 0; i < 4; ++i) {
    // The file name starts with the method in lower case and the identifier. What follows is left
    // open, so only the beginning is compared.
    EXPECT_TRUE(rs[i].arquivo.startsWith(QLatin1String(nomes[i]))) << rs[i].arquivo.toStdString();
    EXPECT_EQ(rs[i].componente, u("VFP-e"));
  }
  // The request file is the record's own document.
  p.Identificador = 901;
  // The record is written again and compared with the bytes the middleware received, so the
  // exchange may not add to the document or encode it differently.
  EXPECT_EQ(rs[0].bytes, p.AsXMLString());
  // The log line is the request with the validator's key masked.
  const QString linha = u("EnviarPagamento( ") + txt::FromCp1252(p.AsXMLString()) + u(" )");
  // The expected line is built from the real document, with the key's value then replaced, so
  // everything apart from the key has to be logged unchanged.
  EXPECT_TRUE(log.contains(QString(linha).replace(u("<Valor>chave-do-caixa</Valor>"), u("<Valor>**************</Valor>"))))
      << log.value(0).toStdString();
  // The key may not appear in any other log line either. as_const keeps the loop from detaching,
  // and so copying, the shared Qt list.
  for (const QString& l : std::as_const(log)) EXPECT_FALSE(l.contains(u("chave-do-caixa"))) << l.toStdString();
  // The payment messages go out under "VFP-e", yet the component and method prepared for the next
  // command must be the same as before the four calls.
  EXPECT_EQ(mfe.NomeComponente(), u("MF-e"));
  EXPECT_EQ(mfe.NomeMetodo, u("ConsultarMFe"));
}

}  // namespace
