// The event model: the event types' codes and texts, the receiving body
// taken from the key, the correction letter's conditions of use, initial
// values, deep copies and the lists that take the list given them.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <set>

#include "apoio_nfe_w.h"
#include "fiscal/nfe/EventoNFe.h"

using namespace vvnNFe;
using kvtest::u8;

namespace {

// The type identifies a row, not the code: 110112 stands in the list twice, for teEncerramento and
// for teCancSubst.
struct LinhaTipo {
  dfe::TvvnTpEvento tipo;
  const char* codigo;
  // Text expected from DescEvento, while descricao is the one expected from DescricaoTipoEvento.
  // They often differ in accents and capitals, as in Cancelamento and CANCELAMENTO DE NF-e.
  const char* desc;
  const char* descricao;  // nullptr: the same as desc
  // Whether TipoEventoEnviavelNFe accepts the type. Of the two rows with code 110112, teCancSubst
  // can be sent and teEncerramento cannot.
  bool enviavel;
};

// Typed again from the published list, not copied from the code.
const LinhaTipo kTipos[] = {
    {dfe::teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA", true},
    {dfe::teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DE NF-e", true},
    {dfe::teManifDestConfirmacao, "210200", "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO", true},
    {dfe::teManifDestCiencia, "210210", "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO", true},
    {dfe::teManifDestDesconhecimento, "210220", "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO", true},
    {dfe::teManifDestOperNaoRealizada, "210240", "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA", true},
    {dfe::teEncerramento, "110112", "Encerramento", "ENCERRAMENTO", false},
    {dfe::teEPEC, "110113", "EPEC", "EPEC", false},
    {dfe::teInclusaoCondutor, "110114", "Inclusao Condutor", "INCLUSAO CONDUTOR", false},
    {dfe::teMultiModal, "110160", "Registro Multimodal", "REGISTRO MULTIMODAL", false},
    {dfe::teRegistroPassagem, "310620", "Registro de Passagem", "REGISTRO DE PASSAGEM", false},
    {dfe::teRegistroPassagemBRId, "510620", "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId", false},
    {dfe::teEPECNFe, "110140", "EPEC", "EPEC", true},
    {dfe::teRegistroCTe, "610600", "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e", false},
    {dfe::teRegistroPassagemNFeCancelado, "610501", "Registro de Passagem para NF-e Cancelado", nullptr, false},
    {dfe::teRegistroPassagemNFeRFID, "610550", "Registro de Passagem para NF-e RFID", nullptr, false},
    {dfe::teCTeCancelado, "610601", "CT-e Cancelado", nullptr, false},
    {dfe::teMDFeCancelado, "610611", "MDF-e Cancelado", nullptr, false},
    {dfe::teVistoriaSuframa, "990900", "Vistoria SUFRAMA", nullptr, false},
    {dfe::tePedProrrog1, "111500", "Pedido de Prorrogacao", nullptr, true},
    {dfe::tePedProrrog2, "111501", "Pedido de Prorrogacao", nullptr, true},
    {dfe::teCanPedProrrog1, "111502", "Cancelamento de Pedido de Prorrogacao", nullptr, true},
    {dfe::teCanPedProrrog2, "111503", "Cancelamento de Pedido de Prorrogacao", nullptr, true},
    {dfe::teEventoFiscoPP1, "411500", "Evento Fisco", nullptr, false},
    {dfe::teEventoFiscoPP2, "411501", "Evento Fisco", nullptr, false},
    {dfe::teEventoFiscoCPP1, "411502", "Evento Fisco", nullptr, false},
    {dfe::teEventoFiscoCPP2, "411503", "Evento Fisco", nullptr, false},
    {dfe::teRegistroPassagemNFe, "610500", "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e", false},
    {dfe::teConfInternalizacao, "990910", "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr, false},
    {dfe::teCTeAutorizado, "000000", "CT-e Autorizado", nullptr, false},
    {dfe::teMDFeAutorizado, "610610", "MDF-e Autorizado", nullptr, false},
    {dfe::teMDFeAutorizado2, "310610", "MDF-e Autorizado", nullptr, false},
    {dfe::teMDFeCancelado2, "310611", "MDF-e Cancelado", nullptr, false},
    {dfe::teCancSubst, "110112", "Cancelamento por substituicao", nullptr, true},
    {dfe::teComprEntrega, "110180", "Comprovante de Entrega do CT-e", nullptr, false},
    {dfe::teComprEntregaNFe, "110130", "Comprovante de Entrega da NF-e", nullptr, true},
    {dfe::teCancComprEntregaNFe, "110131", "Cancelamento Comprovante de Entrega da NF-e", nullptr, true},
    {dfe::teAtorInteressadoNFe, "110150", "Ator interessado na NF-e", nullptr, true},
    {dfe::teInsucessoEntregaNFe, "110192", "Insucesso na Entrega da NF-e", nullptr, true},
    {dfe::teCancInsucessoEntregaNFe, "110193", "Cancelamento Insucesso na Entrega da NF-e", nullptr, true},
    {dfe::teConcFinanceira, "110750", "ECONF", nullptr, true},
    {dfe::teCancConcFinanceira, "110751", "Cancelamento Conciliação Financeira", nullptr, true},
};

TEST(TiposEventoNFe, CadaLinhaTemCodigoTextosEEnvioDaLista) {
  for (const LinhaTipo& l : kTipos) {
    SCOPED_TRACE(l.codigo);
    TInfEvento e;
    e.tpEvento = l.tipo;
    EXPECT_EQ(e.TipoEvento(), QString::fromLatin1(l.codigo));
    EXPECT_EQ(e.DescEvento(), u8(l.desc));
    // A null descricao falls back to desc, so for teVistoriaSuframa both calls must give the same
    // text.
    EXPECT_EQ(e.DescricaoTipoEvento(l.tipo), u8(l.descricao ? l.descricao : l.desc));
    EXPECT_EQ(TipoEventoEnviavelNFe(l.tipo), l.enviavel);
  }
}

TEST(TiposEventoNFe, AsLinhasDaTabelaSaoAsDaListaEOsOutrosTiposNaoTemTexto) {
  std::set<int> daLista;
  for (const LinhaTipo& l : kTipos) daLista.insert(l.tipo);
  std::set<int> daTabela;
  // insert returns false in second when the type is already in the set, so a type entered twice in
  // the table is reported with its code.
  for (const TipoEventoNFe& t : tabTiposEventoNFe) EXPECT_TRUE(daTabela.insert(t.tipo).second) << t.codigo;
  // Comparing whole sets catches both directions: a table row missing from the list above and a
  // listed type missing from the table.
  EXPECT_EQ(daTabela, daLista);

  // Every other type of the enumeration, teNaoMapeado first.
  for (std::size_t v = 0; v < std::size(dfe::tabTpEventoCodigo); ++v) {
    // The index v serves both as a position in tabTpEventoCodigo and as the enumeration value, so
    // this loop relies on that table following the enumeration's order from zero.
    if (daLista.count(static_cast<int>(v))) continue;
    const auto tipo = static_cast<dfe::TvvnTpEvento>(v);
    SCOPED_TRACE(dfe::tabTpEventoCodigo[v].texto);
    TInfEvento e;
    e.tpEvento = tipo;
    EXPECT_EQ(e.DescEvento(), QString());
    // The two lookups answer differently for a type without a row: DescEvento gives an empty
    // string, DescricaoTipoEvento gives a fixed text.
    EXPECT_EQ(e.DescricaoTipoEvento(tipo), u8("Não Definido"));
    EXPECT_FALSE(TipoEventoEnviavelNFe(tipo));
  }
}

TEST(TiposEventoNFe, TipoEventoDoNaoMapeadoEDeUmValorForaDaEnumeracao) {
  TInfEvento e;
  EXPECT_EQ(e.tpEvento, dfe::teNaoMapeado);
  // The unmapped type still has a code of its own, while a value outside the enumeration, tried
  // below, gives an empty one.
  EXPECT_EQ(e.TipoEvento(), QStringLiteral("-99999"));
  EXPECT_EQ(e.DescEvento(), QString());
  EXPECT_EQ(e.DescricaoTipoEvento(dfe::teNaoMapeado), u8("Não Definido"));
  // Past the end of the enumeration, so the lookups must reject the value and not use it as an
  // index.
  e.tpEvento = static_cast<dfe::TvvnTpEvento>(250);
  EXPECT_EQ(e.TipoEvento(), QString());
  EXPECT_EQ(e.DescEvento(), QString());
}

TEST(TiposEventoNFe, OCodigo110112DeUmaNFeEACancelamentoPorSubstituicao) {
  bool ok = false;
  TInfEvento e;
  // The code alone is ambiguous, and the NF-e conversion settles it in favour of teCancSubst. A
  // plain search taking the first row in the list above would find teEncerramento.
  e.tpEvento = StrToTpEventoNFe(ok, QStringLiteral("110112"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(e.tpEvento, dfe::teCancSubst);
  EXPECT_EQ(e.DescEvento(), QStringLiteral("Cancelamento por substituicao"));
  EXPECT_TRUE(TipoEventoEnviavelNFe(e.tpEvento));
  // Both types write the same code.
  EXPECT_EQ(dfe::TpEventoToStr(dfe::teEncerramento), e.TipoEvento());
  // Looking up by type still tells the two apart, although their codes are equal.
  EXPECT_EQ(DescEventoNFe(dfe::teEncerramento), QStringLiteral("Encerramento"));
}

TEST(EventoNFe, OrgaoGuardadoOuDoEstadoDaChave) {
  struct Caso {
    // Zero means that no body was stored, and the key then decides. A stored value such as 91 wins
    // even when the key begins with 35.
    int guardado;
    const char* chave;
    // With 0 stored, the result is the first two digits of the key: 3524... gives 35 and 5324...
    // gives 53. An empty key, or one starting with XX, gives 0.
    int lido;
  } casos[] = {
      {0, "35241211222333000181550010000012341000012346", 35},
      {0, "53241211222333000181550010000012341000012346", 53},
      {91, "35241211222333000181550010000012341000012346", 91},
      {91, "", 91},
      {0, "", 0},
      {0, "XX241211222333000181550010000012341000012346", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.guardado) + " " + c.chave);
    TInfEvento e;
    e.chNFe = QString::fromLatin1(c.chave);
    e.setcOrgao(c.guardado);
    EXPECT_EQ(e.cOrgao(), c.lido);
  }
  // The rule is read at each read: the stored 0 follows the key.
  TInfEvento e;
  e.chNFe = QStringLiteral("41");
  // Two digits are enough; the rule does not require a complete key. Changing the key to 43
  // changes the answer without another call to setcOrgao, so a derived value must not be stored.
  EXPECT_EQ(e.cOrgao(), 41);
  e.chNFe = QStringLiteral("43");
  EXPECT_EQ(e.cOrgao(), 43);
}

// The unaccented conditions of use the published correction-letter schema enumerates.
QStringList CondicoesUsoDoEsquema() {
  QFile f(QDir(kvtest::PastaEsquemas()).filePath(QStringLiteral("e110110_v1.00.xsd")));
  // A schema that cannot be opened yields an empty list, which makes the contains check in the
  // test below fail instead of passing unnoticed.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString xsd = QString::fromUtf8(f.readAll());
  QStringList valores;
  const QRegularExpression re(QStringLiteral("<xs:enumeration value=\"([^\"]*)\""));
  // Collects the value of each enumeration in the schema, whichever element it belongs to. That is
  // enough for a membership check, but the list is not limited to the conditions of use.
  for (auto it = re.globalMatch(xsd); it.hasNext();) valores << it.next().captured(1);
  return valores;
}

TEST(EventoNFe, CondicoesDeUsoVaziasViramOTextoDaCartaDeCorrecao) {
  TDetEvento d;
  EXPECT_EQ(d.xCondUso(), QString());  // until written

  // Writing an empty string is not the same as leaving the field alone: the setter replaces it
  // with the standard text.
  d.setxCondUso(QString());
  const QString texto = d.xCondUso();
  // The exact length catches a lost or doubled character in the middle, which the checks of the
  // beginning and end would miss.
  EXPECT_EQ(texto.size(), 525);
  EXPECT_TRUE(texto.startsWith(QStringLiteral("A Carta de Correcao e disciplinada pelo paragrafo 1o-A")));
  EXPECT_TRUE(texto.endsWith(QStringLiteral("III - a data de emissao ou de saida.")));
  // Printable ASCII runs from 0x20 to 0x7e, so accented letters and line breaks fail here.
  for (QChar c : texto) EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f) << int(c.unicode());
  EXPECT_TRUE(CondicoesUsoDoEsquema().contains(texto));

  // Text that is not empty is kept as given, however short. Writing an empty string afterwards
  // brings the standard text back, so the setter cannot be used to blank the field.
  d.setxCondUso(QStringLiteral("x"));
  EXPECT_EQ(d.xCondUso(), QStringLiteral("x"));
  d.setxCondUso(QString());
  EXPECT_EQ(d.xCondUso(), texto);
}

TEST(EventoNFe, ValoresIniciais) {
  // Being const, the object can be read only through const members, so the getters must work
  // without changing it.
  const TInfEvento e;
  EXPECT_EQ(e.id, QString());
  EXPECT_EQ(e.tpAmb, dfe::taProducao);
  EXPECT_EQ(e.cOrgao(), 0);
  EXPECT_EQ(e.dhEvento, DataHora());
  EXPECT_EQ(e.nSeqEvento, 0);
  const TDetEvento& d = e.detEvento;
  EXPECT_EQ(d.tpAutor, taEmpresaEmitente);
  EXPECT_EQ(d.tpNF, dfe::tnEntrada);
  EXPECT_EQ(d.tpAutorizacao, taNaoPermite);
  EXPECT_EQ(d.tpMotivo, tmNaoEncontrado);
  EXPECT_EQ(d.vNF, Currency());
  EXPECT_EQ(d.latGPS, 0.0);
  EXPECT_EQ(d.dest, TDestinatario());
  // Counts are not negative, so a sum of zero means that the three lists are empty.
  EXPECT_EQ(d.itemPedido.Count() + d.autXML.Count() + d.detPag.Count(), 0);

  TDetEvento det;
  // New returns a reference to the item inside the list, which lets the initial values be checked
  // in place.
  const TdetPagCollectionItem& pag = det.detPag.New();
  EXPECT_EQ(pag.indPag, ipVista);
  EXPECT_EQ(pag.vPag, Currency());
  EXPECT_EQ(det.itemPedido.New().numItem, 0);

  const TRetInfEvento r;
  EXPECT_EQ(r.tpEvento, dfe::teNaoMapeado);
  EXPECT_EQ(r.dhRegEvento, DataHora());
  EXPECT_EQ(r.chNFePend.Count(), 0);
  EXPECT_TRUE(r.XML.isEmpty());
}

TEST(EventoNFe, CopiaProfundaEListasQueTomamAListaDada) {
  TInfEvento e;
  e.chNFe = QStringLiteral("35");
  e.tpEvento = dfe::teAtorInteressadoNFe;
  e.detEvento.setxCondUso(QStringLiteral("condicoes"));
  e.detEvento.autXML.New().CNPJCPF = kvtest::kCpfDestinatario;

  // The copy must duplicate the nested lists as well. If it shared their items, the change made to
  // autXML below would show up in the original.
  TInfEvento copia = e;
  EXPECT_EQ(copia, e);
  copia.detEvento.autXML.Items(0).CNPJCPF = kvtest::kCnpjDestinatario;
  copia.detEvento.setxCondUso(QStringLiteral("outras"));
  copia.setcOrgao(91);
  EXPECT_EQ(e.detEvento.autXML.Items(0).CNPJCPF, kvtest::kCpfDestinatario);
  EXPECT_EQ(e.detEvento.xCondUso(), QStringLiteral("condicoes"));
  // The original still stores 0 and gets 35 from its key; the 91 was set in the copy alone.
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_FALSE(copia == e);

  // A list written into the details is the one they own from then on.
  evento::TautXMLCollection lista;
  evento::TautXMLCollectionItem& ator = lista.New();
  ator.CNPJCPF = kvtest::kCnpjEmitente;
  TDetEvento d;
  // Gives the details an item of their own first, so the count of 1 after the move shows that the
  // old list is replaced and not extended.
  d.autXML.New();
  d.autXML = std::move(lista);
  ASSERT_EQ(d.autXML.Count(), 1);
  // The same address proves that the item was handed over, not copied, so a reference obtained
  // from New before the move stays valid.
  EXPECT_EQ(&d.autXML.Items(0), &ator);
  // The source must be left empty, otherwise two lists would hold the same item.
  EXPECT_EQ(lista.Count(), 0);

  TdetPagCollection pagamentos;
  TdetPagCollectionItem& p = pagamentos.New();
  d.detPag = std::move(pagamentos);
  // The payment and order-item lists have to keep the same promise: an item stays at its address
  // when its list is moved into the details.
  EXPECT_EQ(&d.detPag.Items(0), &p);
  TitemPedidoCollection itens;
  TitemPedidoCollectionItem& i = itens.New();
  d.itemPedido = std::move(itens);
  EXPECT_EQ(&d.itemPedido.Items(0), &i);
}

}  // namespace
