// GerarCFe: the CF-e of a closed sale, its cancellation and the session query.
#include <QFile>
#include <memory>
#include <stdexcept>
#include <utility>

#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/emission/Comunicador.h"
#include "fiscal/emission/ComunicadorServerSAT.h"
#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/emission/GravacaoVendaFiscal.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/ConversaoCFe.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/LayoutTexto.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// Sells, cancels and queries through the fiscal device: a closed sale is read by four queries,
// copied into an AutorizarCFe and sent, and the answer is written back to the sale. Each operation
// first resets the generator's last answer and then leaves its outcome in codigoRet and mensagem.
// Autorizar can be diverted by a replaceable function, empty at the start, which takes over before
// any query is opened. The transmit divides the work: a refusal returns false and writes nothing,
// while a database error after acceptance is reported and the operation still returns true. The
// queries stay open across the send, because the write-back walks the same rows again.
AutorizadorCFe& autorizadorCFe() {
  static AutorizadorCFe a;
  return a;
}

// Every amount of the CF-e is rounded away from zero at two decimals.
double arred(double v) { return txt::ArredondarValor(v, 2); }
Currency moeda(double v) { return Currency::DeDouble(v); }

// CalcularICMS compares codes as text, so an integer 0 must become "00"; a plain "0" would match
// none of its taxed codes.
QString doisDigitos(int codigo) { return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')); }

// The inner join on the closing means that an open sale yields no row. The document typed at the
// closing wins over the customer's, but coalesce passes over null only, so an empty text there is
// kept.
const char* const kCabecalho =
    "SELECT 'P' AS Ambiente, 1 AS NumCaixa, "
    "coalesce(EV.VEN_CPFCONSUM, c.cli_004) AS CpfCnpjCliente, coalesce(v.nome_cliente, c.cli_002) AS Cliente, "
    "EM.EMP_004 AS CpfCnpjLoja, EM.EMP_005 AS InscEst, EM.EMP_006 AS InscMun, COALESCE(EM.CRT_CODIGO, 0) AS Regime, "
    "c.cep_004 AS logradouro, c.cli_008 AS numero, c.cli_009 AS complemento, c.cep_003 AS bairro, "
    "c.cidade_desc AS municipio, c.uf AS estado, EV.ENC_007 AS Descto, EV.ENC_006 AS Acresc, "
    "EV.ENC_001 AS ENC_001, V.ven_009 AS total_venda "
    "FROM VENDA V "
    "INNER JOIN ENCERRAVENDA EV ON EV.VEN_001 = V.VEN_001 AND EV.EMP_001 = V.EMP_001 "
    "INNER JOIN EMPRESAS EM ON EM.EMP_001 = V.EMP_001 "
    "LEFT JOIN clientes c ON v.cli_001 = c.cli_001 AND v.emp_001 = c.emp_001 "
    "WHERE V.VEN_001 = :VENDA AND V.EMP_001 = :EMPRESA";

// Discount and addition are fixed at 0.00 per item, because the CF-e carries them on the subtotal
// only. Rates fall back from the NCM's row to the company default and then to 0. The order by item
// number is what lets the write-back match rows to the XML by position.
const char* const kItens =
    "SELECT M.MAT_001 AS codigo, I.ITE_001 AS nItem, NULL AS EAN, M.MAT_003 AS descricao, M.NCM AS NCM, "
    "M.CFOP_CONSUMIDOR AS CFOP, U.UNI_003 AS Unidade, I.ITE_002 AS Quant, I.ITE_003 AS Unitario, "
    "'A' AS ArrendTrunc, 0.00 AS Descto, 0.00 AS Acresc, '' AS InfAdic, "
    "M.ORM_CODIGO AS ICMS_Origem, M.CST_CONSUMIDOR AS ICMS_CST, M.CSO_CODIGO AS ICMS_CSOSN, M.ICMS AS ICMS_Perc, "
    "M.PIS_CODIGO_SAIDA AS PIS_CST, M.PIS AS PIS_Perc, 0 AS PISST_Perc, "
    "M.COF_CODIGO_SAIDA AS COFINS_CST, M.COFINS AS COFINS_Perc, 0 AS COFINSST_Perc, 0 AS Modalidade, "
    "M.REDBASECALCICMS AS RedBc, M.REDBASECALCST AS RedBcSt, m.codigo_anp AS codigo_anp, "
    "coalesce((SELECT T.ALIQMUNICIPAL FROM IBPT T WHERE T.NCM = M.NCM LIMIT 1), E.ALIQMUNICIPALPADRAO, 0) "
    "AS ALIQMUNICIPAL, "
    "coalesce((SELECT T.ALIQESTADUAL FROM IBPT T WHERE T.NCM = M.NCM LIMIT 1), E.ALIQESTADUALPADRAO, 0) "
    "AS ALIQESTADUAL, "
    "coalesce((SELECT T.ALIQFEDNACIONAL FROM IBPT T WHERE T.NCM = M.NCM LIMIT 1), E.ALIQFEDNACIONALPADRAO, 0) "
    "AS ALIQFEDERAL "
    "FROM VENDAITEM I "
    "JOIN EMPRESAS E ON E.EMP_001 = I.EMP_001 "
    "INNER JOIN MATERIAIS M ON M.MAT_001 = I.MAT_001 AND M.EMP_001 = I.EMP_001 "
    "INNER JOIN UNIDADES U ON U.UNI_001 = M.UNI_001 AND U.EMP_001 = M.EMP_001 "
    "WHERE I.VEN_001 = :VENDA AND I.SIT_001 NOT IN (0, 1, 2, 3) AND I.EMP_001 = :EMPRESA "
    "ORDER BY I.ITE_001";

const char* const kPagamentos =
    "SELECT F.SFI_CODIGO AS formaPagto, (P.ITE_003 + coalesce(P.troco_dinheiro, 0.00)) AS Valor, "
    "999 AS admCartao, P.ITE_001 AS nPagto "
    "FROM ENCERRAVENDA EV "
    "INNER JOIN ENCERRAVENDAITEM P ON P.ENC_001 = EV.ENC_001 AND P.EMP_001 = EV.EMP_001 "
    "INNER JOIN FORMAPGTO F ON F.EMP_001 = P.EMP_001 AND F.FOR_001 = P.id_formapgto "
    "WHERE EV.VEN_001 = :VENDA AND EV.EMP_001 = :EMPRESA";

const char* const kRecebiveis =
    "SELECT documento, data_vencimento, valor FROM creceber "
    "WHERE id_empresa = :EMPRESA AND id_venda = :VENDA ORDER BY data_vencimento, id_creceber";

// Shared by the cancellation and the session query. VEN_033, VEN_037 and VEN_038 are read back
// exactly as AtualizarSituacaoCFe stored them: the cancellation needs the time and key, the query
// needs only the session.
const char* const kColunasCFe =
    "SELECT 'P' AS Ambiente, V.VEN_033 AS Sessao, V.VEN_034 AS Chave, 1 AS numCaixa, E.EMP_004 AS EmitCNPJ, "
    "V.VEN_037 AS DataHoraEmissao, V.VEN_038 AS ChaveAut, EV.VEN_CPFCONSUM AS DestCNPJCPF "
    "FROM VENDA V "
    "LEFT JOIN CLIENTES C ON C.EMP_001 = V.EMP_001 AND C.CLI_001 = V.CLI_001 "
    "INNER JOIN ENCERRAVENDA EV ON EV.VEN_001 = V.VEN_001 AND EV.EMP_001 = V.EMP_001 "
    "INNER JOIN EMPRESAS E ON E.EMP_001 = V.EMP_001 "
    "WHERE V.VEN_001 = :VENDA AND V.EMP_001 = :EMPRESA";

// The caller owns the returned query, so a reference taken to it or to its rows must not outlive
// the pointer.
std::unique_ptr<db::Query> abrirVenda(const char* sql, int venda, int empresa) {
  return fiscalvenda::AbrirConsultaVenda(QString::fromUtf8(sql), venda, empresa);
}

// The four sale queries, each at its first row.
struct ConsultasVenda {
  // Held together for the whole of Autorizar: the send uses the rows first and
  // AtualizarDadosVendaCFe goes through the same results afterwards.
  std::unique_ptr<db::Query> cabecalho, itens, recebiveis, pagamentos;
};

// All four are opened without looking at the header; testing it for an empty result is left to
// Autorizar.
ConsultasVenda AbrirConsultasVenda(int venda, int empresa) {
  ConsultasVenda c;
  c.cabecalho = abrirVenda(kCabecalho, venda, empresa);
  c.itens = abrirVenda(kItens, venda, empresa);
  c.recebiveis = abrirVenda(kRecebiveis, venda, empresa);
  c.pagamentos = abrirVenda(kPagamentos, venda, empresa);
  return c;
}

constexpr auto campo = &fiscalvenda::CampoTexto;
constexpr auto numero = &fiscalvenda::CampoNumero;
constexpr auto inteiro = &fiscalvenda::CampoInteiro;


// What the device answered for an accepted sale.
struct RespostaVenda {
  // Handed to transmitir member by member to be filled in. The zeros only matter if the device
  // gives no answer, and then nothing is written.
  int sessao = 0, numero = 0;
  QString chave, serie, xml, tipo_fiscal;
  QDateTime emissao;
};

// VEN_033 and VEN_036 always; the sale's key, time and number when a key is
// given; the cancellation's key and XML when a cancellation key is given.
void AtualizarSituacaoCFe(db::Connection& c, int venda, int empresa, const QString& chave,
                          const QString& chaveCancelamento, const QDateTime& emissao, int numeroCFe, int sessao,
                          const QString& serie, const QString& xmlCancelamento = QString()) {
  // Serves two cases. A sale passes its key and an empty cancellation key; a cancellation does the
  // reverse. The session and series are overwritten in both, so after a cancellation they are
  // those of the cancellation.
  QString sql = QStringLiteral("UPDATE VENDA SET VEN_033 = :SESSAO, VEN_036 = :SERIE");
  // The optional columns are added under the same conditions that guard the binding below. If the
  // two drift apart, a parameter is left unbound or is looked up without being in the text.
  if (!chave.isEmpty()) sql += QStringLiteral(", VEN_038 = :CHAVE, VEN_037 = :EMISSAO, NUMERO_CUPOM = :NUMERO");
  if (!chaveCancelamento.isEmpty()) sql += QStringLiteral(", VEN_034 = :CHAVECANC, XML_NFCE_CANCELAMENTO = :XMLCANC");
  sql += QStringLiteral(" WHERE VEN_001 = :VENDA AND EMP_001 = :EMPRESA");
  auto q = NovaQuery(c);
  q->SQL.setText(sql);
  q->ParamByName(QStringLiteral("SESSAO")).setAsString(QString::number(sessao));
  q->ParamByName(QStringLiteral("SERIE")).setAsString(serie);
  if (!chave.isEmpty()) {
    q->ParamByName(QStringLiteral("CHAVE")).setAsString(chave);
    q->ParamByName(QStringLiteral("EMISSAO")).setAsDateTime(emissao);
    q->ParamByName(QStringLiteral("NUMERO")).setAsInteger(numeroCFe);
  }
  if (!chaveCancelamento.isEmpty()) {
    q->ParamByName(QStringLiteral("CHAVECANC")).setAsString(chaveCancelamento);
    db::Param& xml = q->ParamByName(QStringLiteral("XMLCANC"));
    // A null that still carries the byte-array type, so the column is bound as binary data even
    // when there is no XML.
    if (xmlCancelamento.isEmpty())
      xml.setValue(QVariant(QMetaType::fromType<QByteArray>()));
    else
      xml.setAsBytes(xmlCancelamento.toUtf8());
  }
  q->ParamByName(QStringLiteral("VENDA")).setAsInteger(venda);
  q->ParamByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
  // Opens no transaction of its own; the caller's scope decides whether the update stays.
  q->ExecSQL();
}

// The regime, the fiscal kind, the closing rows' status, each item's taxes as
// the CF-e holds them and each payment's fiscal code.
void AtualizarDadosVendaCFe(db::Connection& c, int venda, int empresa, const QString& xml,
                            const QString& tipo_fiscal, ConsultasVenda& consultas) {
  // What is stored comes from the accepted XML, so the item rows repeat the document and not the
  // figures computed before it was sent.
  vvnCFe::TCFe cfe;
  cfe.SetXMLString(xml.toUtf8());
  const bool normal = cfe.Emit.cRegTrib == dfe::RTRegimeNormal;
  db::Query& cab = *consultas.cabecalho;
  // The header was read before the send, so it is put back on its row before being read again here
  // and for ENC_001 at the end.
  cab.First();
  ExecutarSQLParametros(c,
                        QStringLiteral("UPDATE VENDA SET PDV_CODIGO = :PDV, CRT_CODIGO = :CRT, TIPOFISCAL = :TIPO "
                                       "WHERE VEN_001 = :VENDA AND EMP_001 = :EMPRESA"),
                        {inteiro(cab, "NumCaixa"), normal ? 1 : 0, tipo_fiscal, venda, empresa});
  ExecutarSQLParametros(
      c, QStringLiteral("UPDATE ENCERRAVENDA SET VEN_SATSTATUS = 23 WHERE VEN_001 = :VENDA AND EMP_001 = :EMPRESA"),
      {venda, empresa});

  // Each item's taxes and each payment's code go as one set each.
  db::Query& itens = *consultas.itens;
  const QVariant nulo;
  // A code the CF-e's enumeration has no text for is stored as none.
  auto codigo = &fiscalvenda::CodigoOuNulo;
  QList<fiscalvenda::ImpostosItem> linhas;
  // Every item row was added to the CF-e in query order, so XML item i belongs to row i + 1;
  // record numbers start at 1 while the XML index starts at 0. Both counts are tested so that
  // neither side is read past its end.
  for (int i = 0; i < cfe.Det.Count() && i < itens.RecordCount(); ++i) {
    itens.setRecNo(i + 1);
    const vvnCFe::TDetCollectionItem& d = cfe.Det.Items(i);
    const vvnCFe::TICMS& icms = d.Imposto.ICMS;
    // The initialiser is positional and must follow the fields of ImpostosItem. The regime fills
    // either the CST or the CSOSN and leaves the other null. The two base reductions go through as
    // the raw field values, without a conversion to a number.
    linhas << fiscalvenda::ImpostosItem{
        codigo(dfe::OrigemMercadoriaToStr(icms.orig)), normal ? codigo(vvnCFe::CSTIcmsCFeToStr(icms.CST)) : nulo,
        normal ? nulo : codigo(dfe::CSOSNIcmsToStr(icms.CSOSN)), icms.pICMS.ToDouble(), icms.vICMS.ToDouble(),
        codigo(dfe::CstPisToStr(d.Imposto.PIS.CST)), d.Imposto.PIS.pPIS.ToDouble(), d.Imposto.PIS.vPIS.ToDouble(),
        codigo(dfe::CstCofinsToStr(d.Imposto.COFINS.CST)), d.Imposto.COFINS.pCOFINS.ToDouble(),
        d.Imposto.COFINS.vCOFINS.ToDouble(), inteiro(itens, "Modalidade"), d.Prod.CFOP,
        itens.FieldByName(QStringLiteral("RedBc")).Value(), itens.FieldByName(QStringLiteral("RedBcSt")).Value(),
        inteiro(itens, "nItem")};
  }
  fiscalvenda::GravarImpostosItens(c, linhas, venda, empresa);

  db::Query& pag = *consultas.pagamentos;
  QList<fiscalvenda::CodigoPagamento> pagamentos;
  // The XML only limits how many payments are handled; the code and the row number both come from
  // the query, matched by position as with the items.
  for (int j = 0; j < cfe.Pagto.Count() && j < pag.RecordCount(); ++j) {
    pag.setRecNo(j + 1);
    pagamentos << fiscalvenda::CodigoPagamento{inteiro(pag, "formaPagto"), inteiro(pag, "nPagto")};
  }
  fiscalvenda::GravarCodigosPagamento(c, pagamentos, inteiro(cab, "ENC_001"), empresa);
}

// The authorised CF-e file the facade leaves for the sale; null when it is missing.
QVariant bytesSATXML() {
  QFile f(PastaProgramaSAT() + QStringLiteral("SAT.XML"));
  // A file that is missing or cannot be opened gives a typed null and not an error, so the sale's
  // other columns are still written.
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return QVariant(QMetaType::fromType<QByteArray>());
  return QVariant(f.readAll());
}

// The device holds the document already: a write-back that fails is undone
// whole, told and logged with what is needed to write it by hand, and never
// turns the operation into a failure.
void avisarGravacaoFalhou(const QString& passo, const std::exception& e, int venda, int empresa,
                          const QString& chave) {
  const QString erro = QString::fromUtf8(e.what());
  const QString arquivo = PastaProgramaSAT() + QStringLiteral("SAT.XML");
  // The log line is written before the message is shown, so the key and the file's location are on
  // record even if nobody reads the screen.
  GravarLogServerSAT(vvnSAT::ConfiguracaoSAT().PastaLogSAT, QStringLiteral("GerarCFe"),
                     QStringLiteral("%1 erro => %2 | Venda %3, empresa %4, chave %5: o CF-e aceito pelo SAT não foi "
                                    "gravado na venda; XML em %6")
                         .arg(passo, erro)
                         .arg(venda)
                         .arg(empresa)
                         .arg(chave, arquivo));
  frmmenu().MostrarMensagem(QStringLiteral("%1 erro => %2\r\n\r\nO CF-e da venda %3 (chave %4) foi aceito pelo SAT, "
                                           "mas não foi gravado na venda. O XML está no arquivo %5.")
                                .arg(passo, erro)
                                .arg(venda)
                                .arg(chave, arquivo));
}

// What each operation starts with: the sale and company kept, the last
// answer forgotten.
void iniciarOperacao(GerarCFe& g, int venda, int empresa) {
  // Clearing the code and message keeps an answer from an earlier operation on the same generator
  // from being taken for this one's.
  g.iVen_001 = venda;
  g.iEmp_001 = empresa;
  g.codigoRet = 0;
  g.mensagem.clear();
}

}  // namespace

// Nets the two amounts, so that at most one of them is still positive. A discount of 10 with an
// addition of 3 gives 7 and 0, 3 with 10 gives 0 and 7, and equal amounts give 0 and 0. If either
// is zero or negative, both come back unchanged.
SubtotalCFe CompensarSubtotalCFe(double desconto, double acrescimo) {
  if (desconto > 0 && acrescimo > 0) {
    if (desconto < acrescimo) return {0, acrescimo - desconto};
    return {desconto - acrescimo, 0};
  }
  return {desconto, acrescimo};
}

// Four doubles in a row: total, federal, state, municipal. A call that swaps two would compile and
// print the wrong labels, so the order matters to every caller.
QString TextoTributosCFe(double total, double federal, double estadual, double municipal) {
  auto v = [](double x) { return txt::FormatFloat(QStringLiteral("0.00"), x); };
  return QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ ") + v(total) +
         QStringLiteral(" ;Federal R$ ") + v(federal) + QStringLiteral(" ;Estadual R$ ") + v(estadual) +
         QStringLiteral(" ;Municipal R$ ") + v(municipal);
}

// Only the codes "00", "20", "90" and "101" yield a value; all others give 0. The reduction
// applies to "20" and "90" alone: a base of 100 reduced by 10 at 18% is taxed on 90 and gives
// 16.20, while "00" at the same figures ignores the reduction and gives 18.00.
double GerarCFe::CalcularICMS(const QString& codigo, double aliquota, double base, double reducao) {
  if (codigo != QLatin1String("00") && codigo != QLatin1String("20") && codigo != QLatin1String("90") &&
      codigo != QLatin1String("101"))
    return 0;
  if (codigo == QLatin1String("20") || codigo == QLatin1String("90")) base = base * (100 - reducao) / 100;
  double valor = aliquota / 100 * base;
  // A tax that exists but is under one cent becomes one cent: 18% of 0.02 is 0.0036 and gives
  // 0.01. An exact zero stays zero.
  if (valor > 0 && valor < 0.01) valor = 0.01;
  return arred(valor);
}

// The code is ignored and the whole value is the base, returned through the last argument. The
// signature equals that of CalcularCOFINS, so that Autorizar can pass either one as a function
// pointer.
double GerarCFe::CalcularPIS(const QString&, double aliquota, double valorLiquido, double& base) {
  base = valorLiquido;
  return arred(aliquota / 100 * valorLiquido);
}

double GerarCFe::CalcularCOFINS(const QString&, double aliquota, double valorLiquido, double& base) {
  base = valorLiquido;
  return arred(aliquota / 100 * valorLiquido);
}

// False means that the send was refused, with the reason in mensagem; a sale with no header row
// raises an exception instead. True means that the device accepted the document, even if writing
// it to the sale failed.
bool GerarCFe::Autorizar(int Ven_001, int Emp_001) {
  iniciarOperacao(*this, Ven_001, Emp_001);
  // Works on a copy, so replacing the function while it runs does not affect this call. Its answer
  // is final: no query, send or write-back below is run, so whatever must be stored is left to
  // that function.
  if (const AutorizadorCFe a = autorizadorCFe())
    return a(PedidoCFe{Ven_001, Emp_001, imprimirNota}, codigoRet, mensagem);

  AutorizarCFe cfe;
  ConsultasVenda consultas = AbrirConsultasVenda(iVen_001, iEmp_001);
  db::Query& cab = *consultas.cabecalho;
  // Tested before any header field is read. The other three queries are already open by now but
  // are not used.
  if (cab.IsEmpty())
    throw std::runtime_error(QStringLiteral("Venda %1 não encontrada ou não encerrada.").arg(iVen_001).toStdString());
  const int regime = inteiro(cab, "Regime");
  cfe.addDestinatario(campo(cab, "CpfCnpjCliente"), campo(cab, "Cliente"));
  cfe.addEmitente(campo(cab, "CpfCnpjLoja"), campo(cab, "InscEst"), campo(cab, "InscMun"), regime);
  cfe.addLocalEntrega(campo(cab, "logradouro"), campo(cab, "numero"), campo(cab, "complemento"),
                      campo(cab, "bairro"), campo(cab, "municipio"), campo(cab, "estado"));
  const double descto = numero(cab, "Descto");
  const double acresc = numero(cab, "Acresc");
  const double totalVenda = numero(cab, "total_venda");

  double totalTributos = 0, totalEstadual = 0, totalMunicipal = 0, totalFederal = 0;
  db::Query& itens = *consultas.itens;
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const double quant = numero(itens, "Quant");
    // The price is rounded before the multiplication, so the item total follows from the declared
    // price: 3 units at 2.346 become 3 × 2.35 = 7.05, not the 7.04 that the unrounded price gives.
    // The quantity itself is left as stored.
    const double unitario = arred(numero(itens, "Unitario"));
    const double liquido = arred(quant * unitario);

    const double estadual = arred(numero(itens, "ALIQESTADUAL") / 100 * liquido);
    const double municipal = arred(numero(itens, "ALIQMUNICIPAL") / 100 * liquido);
    const double federal = arred(numero(itens, "ALIQFEDERAL") / 100 * liquido);
    totalEstadual += estadual;
    totalMunicipal += municipal;
    totalFederal += federal;
    // Adds the parts after each has been rounded, so the item's tax total agrees with the federal,
    // state and municipal sums printed in the additional text.
    const double tributosItem = arred(estadual + municipal + federal);
    totalTributos += tributosItem;

    ProdutoCFe p;
    p.codigo = campo(itens, "codigo");
    p.descricao = campo(itens, "descricao");
    p.NCM = campo(itens, "NCM");
    p.CFOP = campo(itens, "CFOP");
    p.unidade = campo(itens, "Unidade");
    p.quantidade = moeda(quant);
    p.unitario = moeda(unitario);
    p.arredTrunc = QStringLiteral("A");
    p.vTrib12741 = moeda(tributosItem);
    p.ICMS_Origem = campo(itens, "ICMS_Origem");
    // Regime 3 takes the padded CST; the others take the stored CSOSN text. CalcularICMS receives
    // this code three lines below, so it has to be set first.
    p.ICMS_CSTCSOSN = regime == 3 ? doisDigitos(inteiro(itens, "ICMS_CST")) : campo(itens, "ICMS_CSOSN");
    const double aliqICMS = arred(numero(itens, "ICMS_Perc"));
    p.ICMS_Perc = moeda(aliqICMS);
    p.ICMS_Valor = moeda(CalcularICMS(p.ICMS_CSTCSOSN, aliqICMS, liquido, arred(numero(itens, "RedBc"))));

    // PIS and COFINS: the code with two digits, the rate rounded, base and value from their routine.
    struct Contribuicao {
      QString cst;
      Currency base, aliquota, valor;
    };
    // The lambda reads the current row and liquido by reference, so it is valid only inside this
    // pass of the loop.
    auto contribuicao = [&](const char* cst, const char* perc,
                            double (*calcular)(const QString&, double, double, double&)) {
      Contribuicao r;
      r.cst = doisDigitos(inteiro(itens, cst));
      const double aliquota = arred(numero(itens, perc));
      double base = 0;
      // The routine fills base as a side effect, so the base must be copied after this call;
      // before it, the value would still be 0.
      r.valor = moeda(calcular(r.cst, aliquota, liquido, base));
      r.base = moeda(base);
      r.aliquota = moeda(aliquota);
      return r;
    };
    const Contribuicao pis = contribuicao("PIS_CST", "PIS_Perc", &GerarCFe::CalcularPIS);
    p.PIS_CST = pis.cst;
    p.PIS_vBC = pis.base;
    p.PIS_Perc = pis.aliquota;
    p.PIS_Valor = pis.valor;
    const Contribuicao cofins = contribuicao("COFINS_CST", "COFINS_Perc", &GerarCFe::CalcularCOFINS);
    p.COFINS_CST = cofins.cst;
    p.COFINS_vBC = cofins.base;
    p.COFINS_Perc = cofins.aliquota;
    p.COFINS_Valor = cofins.valor;
    p.codigo_anp = campo(itens, "codigo_anp");
    cfe.addProduto(p);
  }

  // The sale's discount and addition can both be present; they are netted here because the items
  // carry neither.
  const SubtotalCFe subtotal = CompensarSubtotalCFe(descto, acresc);
  cfe.addTotais(moeda(subtotal.desconto), moeda(subtotal.acrescimo), moeda(totalTributos), moeda(totalVenda));
  // The instalment text comes first and the tax text follows it in the same field.
  cfe.addGeral(inteiro(cab, "NumCaixa"), campo(cab, "Ambiente"),
               fiscalvenda::TextoRecebiveis(*consultas.recebiveis) +
                   TextoTributosCFe(totalTributos, totalFederal, totalEstadual, totalMunicipal));
  db::Query& pag = *consultas.pagamentos;
  for (pag.First(); !pag.Eof(); pag.Next())
    cfe.addFormasPagto(inteiro(pag, "formaPagto"), moeda(numero(pag, "Valor")), inteiro(pag, "admCartao"));

  // Has to be set before transmitir, which is the last call made on this object.
  cfe.imprimirNota = imprimirNota;
  RespostaVenda r;
  // On a refusal the sale is left untouched, and codigoRet and mensagem already hold the answer.
  if (!cfe.transmitir(r.sessao, codigoRet, mensagem, r.chave, r.serie, r.numero, r.emissao, r.xml, r.tipo_fiscal))
    return false;

  db::Connection& c = ConexaoPrincipal();
  // Names the step in progress and is updated before each one, so that the error report can say
  // which of the three updates failed.
  QString passo = QStringLiteral("AtualizarSituacaoCFe");
  try {
    // Declared inside the try block, so it is destroyed, and the uncommitted updates with it,
    // before the handler logs and shows the message.
    db::TransactionScope tx(c);
    // The empty cancellation key selects the sale's columns and leaves the cancellation's columns
    // alone.
    AtualizarSituacaoCFe(c, iVen_001, iEmp_001, r.chave, QString(), r.emissao, r.numero, r.sessao, r.serie);
    passo = QStringLiteral("AtualizarDadosVendaCFe");
    AtualizarDadosVendaCFe(c, iVen_001, iEmp_001, r.xml, r.tipo_fiscal, consultas);
    passo = QStringLiteral("AtualizarVendaCFe");
    // The stored XML is the content of the file on disk, while the item taxes above were read from
    // the text returned by the send. The contingency marks are reset in the same statement.
    ExecutarSQLParametros(c,
                          QStringLiteral("UPDATE VENDA SET JUSTIFICATIVA_CONTINGENCIA = NULL, NUMERO_CUPOM = :NUMERO, "
                                         "VEN_038 = :CHAVE, VEN_027 = '', XML_NFCE = :XML, NFCE_CONTINGENCIA = false, "
                                         "NFCE_CONTINGENCIA_ENVIADA = true "
                                         "WHERE VEN_001 = :VENDA AND EMP_001 = :EMPRESA"),
                          {r.numero, r.chave, bytesSATXML(), iVen_001, iEmp_001});
    tx.commit();
  } catch (const std::exception& e) {
    avisarGravacaoFalhou(passo, e, iVen_001, iEmp_001, r.chave);
  }
  return true;
}

// Reads back what the authorisation stored and sends the cancellation of that key. As with
// Autorizar, false means refused and true means accepted by the device, whether or not the sale
// could be updated.
bool GerarCFe::Cancelar(int Ven_001, int Emp_001) {
  iniciarOperacao(*this, Ven_001, Emp_001);
  CancelarCFe cfe;
  auto q = abrirVenda(kColunasCFe, iVen_001, iEmp_001);
  cfe.addGeral(inteiro(*q, "numCaixa"), campo(*q, "Ambiente"), campo(*q, "EmitCNPJ"),
               q->FieldByName(QStringLiteral("DataHoraEmissao")).AsDateTime(), campo(*q, "ChaveAut"),
               campo(*q, "DestCNPJCPF"));
  int sessao = 0;
  QString chave, serie;
  if (!cfe.transmitir(sessao, codigoRet, mensagem, chave, serie)) return false;

  db::Connection& c = ConexaoPrincipal();
  try {
    db::TransactionScope tx(c);
    // With an empty sale key the empty date and the 0 are never bound, so the sale keeps its own
    // key, time and number next to the cancellation's key and XML.
    AtualizarSituacaoCFe(c, iVen_001, iEmp_001, QString(), chave, QDateTime(), 0, sessao, serie, cfe.XML);
    tx.commit();
  } catch (const std::exception& e) {
    avisarGravacaoFalhou(QStringLiteral("AtualizarSituacaoCFe"), e, iVen_001, iEmp_001, chave);
  }
  return true;
}

// Asks the device about the session stored for the sale and shows the answer to the user. It
// writes nothing to the database.
bool GerarCFe::Consultar(int Ven_001, int Emp_001) {
  iniciarOperacao(*this, Ven_001, Emp_001);
  ConsultarCFe cfe;
  auto q = abrirVenda(kColunasCFe, iVen_001, iEmp_001);
  cfe.addGeral(campo(*q, "Ambiente"), inteiro(*q, "Sessao"));
  int sessao = 0;
  QString chave, serie;
  // The result is not tested, because the code and message are shown either way; the session, key
  // and series that come back are dropped.
  cfe.transmitir(sessao, codigoRet, mensagem, chave, serie);
  frmmenu().MostrarMensagem(QString::number(codigoRet) + QStringLiteral("\r") + mensagem);
  return true;
}

// Returns the function that was in place, so a caller can put it back later. Passing an empty one
// makes Autorizar use its own path again.
AutorizadorCFe DefinirAutorizadorCFe(AutorizadorCFe autorizador) {
  AutorizadorCFe anterior = std::move(autorizadorCFe());
  autorizadorCFe() = std::move(autorizador);
  return anterior;
}
