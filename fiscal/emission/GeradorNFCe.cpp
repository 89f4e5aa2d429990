// GerarNFCe's own work: the NFC-e of a closed sale (or of a delivery order
// paid in advance) read from the database, issued and written back.
#include <QFile>
#include <memory>
#include <stdexcept>

#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/emission/AutorizarNFCe.h"
#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/emission/GravacaoVendaFiscal.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/nfe/NFe.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/DailyLog.h"
#include "shell/LayoutTexto.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

using dfe::Currency;

namespace {

// Four selects, for the header, items, receivables and payments, fill one AutorizarNFCe, whose
// transmitir then issues the document. Anything that goes wrong before that call leaves as an
// exception with this code having written nothing to the sale; anything that goes wrong after it
// is caught and turned into text, because the document already exists. GravarVenda reads the taxes
// back from the returned XML and pairs them by position with the products that were added. The
// filed copy is removed only after a committed write-back, and printing comes last so that it
// cannot hold up either step.
double arred(double v) { return txt::Arredondar(v, 2); }
Currency moeda(double v) { return Currency::DeDouble(v); }
// Codes read as integers have lost their leading zero, and this restores it: 0 gives "00", 7 gives
// "07" and 49 stays "49". The width is a minimum, so a three-digit code is not cut.
QString doisDigitos(int codigo) { return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')); }

// The header; %1 the consumer document, %2 the discount, addition and closing
// columns, %3 the closing join (a delivery paid in advance has no closing yet).
const char* const kCabecalho =
    "SELECT 'P' AS Ambiente, 1 AS NumCaixa, coalesce(em.numero_nfce, 0) + 1 AS NUMERO_NFCE, "
    "em.serie_nfce AS SERIE_NFCE, coalesce(%1, c.cli_004) AS CpfCnpjCliente, "
    "coalesce(v.nome_cliente, c.cli_002) AS Cliente, EM.EMP_004 AS CpfCnpjLoja, EM.EMP_005 AS InscEst, "
    "EM.EMP_002 AS Razao_social, EM.EMP_003 AS nome_fantasia, EM.EMP_013 AS telefone, EM.EMP_006 AS InscMun, "
    "EST.EST_003 AS EMIT_UF, EM.CEP_002 AS EMIT_CEP, EM.CEP_004 AS EMIT_LOGRADOURO, EM.EMP_007 AS EMIT_END_NUMERO, "
    "EM.EMP_008 AS EMIT_END_COMPLEMENTO, EM.CEP_003 AS EMIT_BAIRRO, CID.CID_002 AS EMIT_CIDADE, "
    "replace(CID.CID_003, '.', '') AS EMIT_CODMUNICIP_IBGE, COALESCE(EM.CRT_CODIGO, 0) AS Regime, "
    "c.cep_004 AS logradouro, c.cli_008 AS numero, c.cli_009 AS complemento, c.cep_003 AS bairro, "
    "c.cidade_desc AS municipio, c.uf AS estado, replace(CLI_CID.CID_003, '.', '') AS CODMUNICIP_IBGE, "
    "%2, fn_total_itens_venda(v.ven_001, v.emp_001) AS total_venda "
    "FROM VENDA V %3"
    "INNER JOIN EMPRESAS EM ON EM.EMP_001 = V.EMP_001 "
    "JOIN CIDADES CID ON CID.CID_001 = EM.CID_001 "
    "JOIN ESTADOS EST ON EST.EST_001 = CID.EST_001 "
    "LEFT JOIN clientes c ON v.cli_001 = c.cli_001 AND v.emp_001 = c.emp_001 "
    "LEFT JOIN cidades cli_cid ON cli_cid.CID_001 = c.CID_001 "
    "WHERE V.VEN_001 = :VENDA AND V.EMP_001 = :EMPRESA";

// One row per item to declare, in item-number order, which GravarVenda later relies on when it
// pairs by position. Each tax rate is looked up by NCM, falls back to the company's default when
// there is no row or no rate, and then to 0. LIMIT 1 keeps each subquery to a single value when an
// NCM occurs more than once. The inner joins drop an item whose material or unit is not found in
// the same company.
const char* const kItens =
    "SELECT M.MAT_001 AS codigo, I.ITE_001 AS nItem, NULL AS EAN, M.MAT_003 AS descricao, M.NCM AS NCM, "
    "M.CEST AS CEST, M.CFOP_CONSUMIDOR AS CFOP, U.UNI_003 AS Unidade, I.ITE_002 AS Quant, I.ITE_003 AS Unitario, "
    "'A' AS ArrendTrunc, 0.00 AS Acresc, coalesce(I.desconto, 0.00) AS Descto, '' AS InfAdic, "
    "M.ORM_CODIGO AS ICMS_Origem, M.CST_CONSUMIDOR AS ICMS_CST, M.CSO_CODIGO AS ICMS_CSOSN, M.ICMS AS ICMS_Perc, "
    "M.PIS_CODIGO_SAIDA AS PIS_CST, M.PIS AS PIS_Perc, M.COF_CODIGO_SAIDA AS COFINS_CST, M.COFINS AS COFINS_Perc, "
    "0 AS Modalidade, M.REDBASECALCICMS AS RedBc, M.REDBASECALCST AS RedBcSt, M.TIPO_PRODUTO AS TIPO_PRODUTO, "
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

// Change has its own column here and is not added to the amount: a payment stored as 50.00 with
// 5.00 change is declared as 50.00, and the 5.00 goes to the document's change total.
const char* const kPagamentos =
    "SELECT F.SFI_CODIGO AS formaPagto, coalesce(P.troco_dinheiro, 0.00) AS troco, P.ITE_003 AS Valor, "
    "999 AS admCartao, P.ITE_001 AS nPagto, F.FOR_001 AS ID "
    "FROM ENCERRAVENDA EV "
    "INNER JOIN ENCERRAVENDAITEM P ON P.ENC_001 = EV.ENC_001 AND P.EMP_001 = EV.EMP_001 "
    "INNER JOIN FORMAPGTO F ON F.EMP_001 = P.EMP_001 AND F.FOR_001 = P.id_formapgto "
    "WHERE EV.VEN_001 = :VENDA AND EV.EMP_001 = :EMPRESA ORDER BY P.ITE_001";

// The column names match those of kPagamentos, so one loop reads either result. Change is fixed at
// 0, and nPagto is the id of the advance payment, not a row of a closing. The outer join keeps a
// payment even when its payment form is not found.
const char* const kPagamentosAntecipados =
    "SELECT F.SFI_CODIGO AS formaPagto, 0 AS troco, V.VALOR AS Valor, 999 AS admCartao, "
    "V.ID_VENDA_PAG_ANTECIPADO AS nPagto, F.FOR_001 AS ID "
    "FROM venda_pag_antecipado V LEFT OUTER JOIN FORMAPGTO F ON F.FOR_001 = V.id_formapgto "
    "WHERE V.ID_VENDA = :VENDA AND V.ID_EMPRESA = :EMPRESA ORDER BY V.ID_VENDA_PAG_ANTECIPADO";

// The id settles the order of instalments due on the same day, so the text built from these rows
// comes out the same each time.
const char* const kRecebiveis =
    "SELECT documento, data_vencimento, valor FROM creceber "
    "WHERE id_empresa = :EMPRESA AND id_venda = :VENDA ORDER BY data_vencimento, id_creceber";

// The row of another issuing company, read by emitente under the same column names as the sale's
// header. It has no sale parameter, and the phone is a fixed empty text.
const char* const kEmissora =
    "SELECT est.est_003 AS EMIT_UF, e.emp_006 AS InscMun, e.emp_005 AS InscEst, e.crt_codigo AS Regime, "
    "e.emp_002 AS Razao_Social, e.emp_003 AS Nome_Fantasia, '' AS Telefone, e.cep_002 AS EMIT_CEP, "
    "e.cep_004 AS EMIT_LOGRADOURO, e.emp_007 AS EMIT_END_NUMERO, e.emp_008 AS EMIT_END_COMPLEMENTO, "
    "e.cep_003 AS EMIT_BAIRRO, c.cid_002 AS EMIT_CIDADE, e.numero_nfce, e.serie_nfce, e.emp_004 AS Cnpj "
    "FROM empresas e LEFT OUTER JOIN cidades c ON c.cid_001 = e.cid_001 "
    "LEFT OUTER JOIN estados est ON est.est_001 = c.est_001 WHERE e.emp_001 = :EMPRESA";

// Short names for the shared query helpers. A query from abrir already stands on its first row,
// which is why the header and company rows are read below without a call to First.
constexpr auto abrir = &fiscalvenda::AbrirConsultaVenda;
constexpr auto campo = &fiscalvenda::CampoTexto;
constexpr auto numero = &fiscalvenda::CampoNumero;
constexpr auto inteiro = &fiscalvenda::CampoInteiro;


// The emitter's fields from a row holding them (the sale's header or the
// issuing company's row).
void emitente(AutorizarNFCe& b, db::Query& q, bool cabecalho) {
  // Every column read from here down to the city must exist in both kCabecalho and kEmissora; a
  // column added here has to be added to both selects.
  b.emit_uf = campo(q, "EMIT_UF");
  b.emit_InscMun = campo(q, "InscMun");
  b.emit_InscEst = campo(q, "InscEst");
  b.emit_RegTrib = inteiro(q, "Regime");
  b.emit_razao_social = campo(q, "Razao_social");
  b.emit_fantasia = campo(q, "nome_fantasia");
  b.emit_fone = campo(q, "telefone");
  b.emit_cep = campo(q, "EMIT_CEP");
  b.emit_logradouro = campo(q, "EMIT_LOGRADOURO");
  b.emit_numero = campo(q, "EMIT_END_NUMERO");
  b.emit_complemento = campo(q, "EMIT_END_COMPLEMENTO");
  b.emit_bairro = campo(q, "EMIT_BAIRRO");
  b.emit_cidade = campo(q, "EMIT_CIDADE");
  // For the sale's own company the caller has already set these three from the header. For another
  // issuer they replace those values, so this must run after the caller's assignments. The company
  // row holds the last number used: 41 there gives 42, the same step that the header select does
  // in SQL.
  if (!cabecalho) {
    b.emit_CNPJ = campo(q, "Cnpj");
    b.numero_nfce = inteiro(q, "numero_nfce") + 1;
    b.serie_nfce = inteiro(q, "serie_nfce");
  }
}

// What the closing undoes when the document fails: nothing was written yet.
// After the authorisation the sale's fiscal columns, the closing's status,
// each declared item's taxes (by its item number) and each payment's fiscal
// code go in one transaction on the sale's own company.
void GravarVenda(const PedidoNFCe& p, const ResultadoNFCe& r, const AutorizarNFCe& b, bool antecipado,
                 int encerramento, int empresaEmissao) {
  db::Connection& c = ConexaoPrincipal();
  // Leaving the function by an exception destroys this scope without a commit, so none of the
  // updates below stays on its own.
  db::TransactionScope tx(c);
  // The values carry no names, so their order must follow the order of the parameters in the text.
  // EMPRESA_EMISSAO records the issuer, while the WHERE clause uses the sale's own company; the
  // two differ when another company issues.
  ExecutarSQLParametros(
      c,
      QStringLiteral("UPDATE VENDA SET VEN_036 = :SERIE, VEN_038 = :CHAVEAUT, VEN_037 = :DHEMISSAO, "
                     "NUMERO_CUPOM = :NUMCFE, NFCE_CONTINGENCIA = :CONTINGENCIA, XML_NFCE = :XML, PDV_CODIGO = :PDV, "
                     "CRT_CODIGO = :CRT, TIPOFISCAL = 'NFCE', EMPRESA_EMISSAO = :EMI "
                     "WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
      {QString::number(r.serie), r.chave, r.emissao, r.numero, p.em_contingencia, r.xml.toUtf8(), b.numeroCaixa,
       r.crt, empresaEmissao, p.pk_venda, p.id_empresa});
  // An order paid in advance has no closing row yet, so there is no status to set.
  if (!antecipado)
    ExecutarSQLParametros(
        c, QStringLiteral("UPDATE ENCERRAVENDA SET VEN_SATSTATUS = 23 WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
        {p.pk_venda, p.id_empresa});

  // The taxes are taken from the issued XML, not from the figures computed before the send, so the
  // item rows agree with what was declared.
  vvnNFe::TNFe nfe;
  nfe.SetXMLString(r.xml.toUtf8());
  // The regime in the document decides which code column is filled: CST for the normal regime,
  // CSOSN for the others. The other column is written as null, which also clears a code left from
  // before.
  const bool normal = nfe.Emit.CRT == vvnNFe::crtRegimeNormal;
  const QVariant nulo;
  auto codigo = &fiscalvenda::CodigoOuNulo;
  QList<fiscalvenda::ImpostosItem> linhas;
  // Position i is the same product in the XML and in aProdutos, because a skipped add-on entered
  // neither. The row to update comes from nItem: with sale items 1, 2 and 3, where 2 is a free
  // add-on, positions 0 and 1 update items 1 and 3. Testing both counts keeps the index in range
  // if they differ.
  for (int i = 0; i < nfe.Det.Count() && i < static_cast<int>(b.aProdutos.size()); ++i) {
    const vvnNFe::TDetCollectionItem& d = nfe.Det.Items(i);
    const ProdutoNFCe& prod = b.aProdutos[static_cast<size_t>(i)];
    const vvnNFe::TICMS& icms = d.Imposto.ICMS;
    // The initialiser is positional, so its order must match the fields of ImpostosItem; several
    // neighbours share a type and a swap would still compile. Modalidade, the two base reductions
    // and the item number come from the product, the rest from the XML.
    linhas << fiscalvenda::ImpostosItem{codigo(dfe::OrigemMercadoriaToStr(icms.orig)),
                                        normal ? codigo(dfe::CSTIcmsToStr(icms.CST)) : nulo,
                                        normal ? nulo : codigo(dfe::CSOSNIcmsToStr(icms.CSOSN)),
                                        icms.pICMS.ToDouble(),
                                        icms.vICMS.ToDouble(),
                                        codigo(dfe::CstPisToStr(d.Imposto.PIS.CST)),
                                        d.Imposto.PIS.pPIS.ToDouble(),
                                        d.Imposto.PIS.vPIS.ToDouble(),
                                        codigo(dfe::CstCofinsToStr(d.Imposto.COFINS.CST)),
                                        d.Imposto.COFINS.pCOFINS.ToDouble(),
                                        d.Imposto.COFINS.vCOFINS.ToDouble(),
                                        prod.Modalidade,
                                        d.Prod.CFOP,
                                        prod.RedBc,
                                        prod.RedBcSt,
                                        prod.nItem};
  }
  fiscalvenda::GravarImpostosItens(c, linhas, p.pk_venda, p.id_empresa);

  // For an advance payment nPagto identifies a row of another table and encerramento is 0, so
  // these codes have no closing row to go to.
  if (!antecipado) {
    QList<fiscalvenda::CodigoPagamento> pagamentos;
    for (const PagamentoNFCe& pag : b.aPagto) pagamentos << fiscalvenda::CodigoPagamento{pag.formaPagto, pag.nPagto};
    fiscalvenda::GravarCodigosPagamento(c, pagamentos, encerramento, p.id_empresa);
  }
  tx.commit();
}

}  // namespace

// Returns true whenever it returns at all; a refusal comes out as an exception. codigoRet and
// mensagem are assigned only after transmitir has come back, so on an exception they still hold
// what the caller put there.
bool AutorizarNFCeVenda(const PedidoNFCe& p, int& codigoRet, QString& mensagem) {
  // The number is taken and committed before the send, and the send may take
  // long: neither may run inside a caller's transaction.
  if (ConexaoPrincipal().InTransaction())
    throw std::logic_error("NFC-e requested inside a database transaction");
  {
    // An incomplete set-up says what is missing and where it is set, before
    // any number is taken (the component's own texts say neither).
    const QStringList faltas = PendenciasConfiguracaoNFCe(p.pIdEmpEmissao > 1 ? p.pIdEmpEmissao : p.id_empresa);
    if (!faltas.isEmpty()) throw ExcecaoConfiguracaoNFCe(MensagemConfiguracaoNFCe(faltas));
  }
  double descontoTotal = 0;
  bool modoMesas = false;
  {
    // Read separately from the header so that a sale that does not exist gets its own message.
    // DESCONTO_TOTAL goes to transmitir as it stands and takes no part in the discount worked out
    // below.
    auto q = abrir(QStringLiteral("SELECT DESCONTO_TOTAL, VEN_024 FROM VENDA WHERE VEN_001 = :VENDA "
                                  "AND EMP_001 = :EMPRESA"),
                   p.pk_venda, p.id_empresa);
    if (q->IsEmpty())
      throw std::runtime_error(QStringLiteral("Venda %1 não encontrada.").arg(p.pk_venda).toStdString());
    descontoTotal = numero(*q, "DESCONTO_TOTAL");
    modoMesas = campo(*q, "VEN_024") == QLatin1String("M");
  }
  const bool antecipado = p.Antecipado;
  // Only fixed SQL fragments go into the three places; the sale and company are bound as
  // parameters. An order paid in advance takes its document, discount and addition from the sale
  // itself and reports 0 as its closing.
  const QString cabecalho =
      QString::fromUtf8(kCabecalho)
          .arg(antecipado ? QStringLiteral("V.CPF_CLIENTE") : QStringLiteral("EV.VEN_CPFCONSUM"),
               antecipado ? QStringLiteral("V.VEN_007 AS Descto, V.VEN_008 AS Acresc, 0 AS ENC_001")
                          : QStringLiteral("EV.ENC_007 AS Descto, EV.ENC_006 AS Acresc, EV.ENC_001 AS ENC_001"),
               antecipado ? QString()
                          : QStringLiteral("INNER JOIN ENCERRAVENDA EV ON EV.VEN_001 = V.VEN_001 "
                                           "AND EV.EMP_001 = V.EMP_001 "));
  auto cab = abrir(cabecalho, p.pk_venda, p.id_empresa);
  // Unless the order was paid in advance, the closing is inner-joined, so a sale that was found
  // above but is still open gives no row here.
  if (cab->IsEmpty())
    throw std::runtime_error(
        QStringLiteral("Venda %1 não encontrada ou não encerrada para a NFC-e.").arg(p.pk_venda).toStdString());
  auto itens = abrir(QString::fromUtf8(kItens), p.pk_venda, p.id_empresa);
  auto recebiveis = abrir(QString::fromUtf8(kRecebiveis), p.pk_venda, p.id_empresa);
  auto pagamentos = abrir(QString::fromUtf8(antecipado ? kPagamentosAntecipados : kPagamentos), p.pk_venda,
                          p.id_empresa);

  AutorizarNFCe b;
  b.numero_nfce = inteiro(*cab, "NUMERO_NFCE");
  b.serie_nfce = inteiro(*cab, "SERIE_NFCE");
  // Cleared first so that the document stays empty if the lookup leaves its argument untouched.
  // The recipient comes from these two lookups, not from the header's customer columns.
  b.dest_CNPJCPF.clear();
  BuscarCpfClienteVenda(p.pk_venda, b.dest_CNPJCPF);
  b.dest_Nome = BuscarNomeClienteVenda(p.pk_venda);
  b.emit_CNPJ = campo(*cab, "CpfCnpjLoja");
  b.emit_cod_municip = campo(*cab, "EMIT_CODMUNICIP_IBGE");
  // The issuing company: another company's own fields, or the sale's.
  const int empresaEmissao = p.pIdEmpEmissao > 1 ? p.pIdEmpEmissao : p.id_empresa;
  // Values 0 and 1 both mean the sale's own company; 2 or more names another issuer. The set-up
  // check at the top and empresaEmissao use the same split and must change together with this one.
  if (p.pIdEmpEmissao < 2) {
    emitente(b, *cab, true);
  } else {
    // The select has no sale parameter, so 0 is passed in its place.
    auto e = abrir(QString::fromUtf8(kEmissora), 0, p.pIdEmpEmissao);
    if (e->IsEmpty())
      throw std::runtime_error(
          QStringLiteral("Empresa emissora %1 não encontrada.").arg(p.pIdEmpEmissao).toStdString());
    emitente(b, *e, false);
  }
  // The address of the sale's registered customer. That customer is outer-joined, so a sale
  // without one still gets this far, with these columns null.
  b.addLocalEntrega(campo(*cab, "logradouro"), campo(*cab, "numero"), campo(*cab, "complemento"),
                    campo(*cab, "bairro"), campo(*cab, "municipio"), campo(*cab, "estado"),
                    campo(*cab, "CODMUNICIP_IBGE"));

  // Rounding to four decimals makes a stray remainder such as 0.00003 count as zero, and the
  // fallback lookup then supplies the discount.
  double desconto = txt::Arredondar(numero(*cab, "Descto"), 4);
  if (desconto == 0) desconto = BuscarDescontoTotalVenda(ConexaoPrincipal(), p.pk_venda);
  const double acrescimo = numero(*cab, "Acresc");
  const double total = numero(*cab, "total_venda");
  // Taken from the emitter, so it must follow the emitente call: the issuing company's regime, not
  // necessarily the sale's, chooses the code of each item.
  const int regime = b.emit_RegTrib;

  double somaDescontos = 0, tributos = 0, estadual = 0, municipal = 0, federal = 0;
  for (itens->First(); !itens->Eof(); itens->Next()) {
    db::Query& i = *itens;
    // The price is rounded before it is multiplied, so the total matches the declared price: 3
    // units at 3.333 become 3 × 3.33 = 9.99, where the unrounded price would give 10.00.
    const double u = arred(numero(i, "Unitario"));
    const double v = arred(numero(i, "Quant") * u);
    const double d = arred(numero(i, "Descto"));
    somaDescontos += d;
    // The three approximate taxes are taken on the gross item value, before any discount. Each is
    // rounded on its own, so the item's total is the sum of the rounded parts: on 9.99 with rates
    // of 18, 2 and 4 they are 1.80, 0.20 and 0.40, together 2.40.
    const double est = arred(numero(i, "ALIQESTADUAL") / 100 * v);
    const double mun = arred(numero(i, "ALIQMUNICIPAL") / 100 * v);
    const double fed = arred(numero(i, "ALIQFEDERAL") / 100 * v);
    estadual += est;
    municipal += mun;
    federal += fed;
    const double tributosItem = arred(est + mun + fed);
    tributos += tributosItem;
    // A free add-on is counted above but not declared.
    if (inteiro(i, "TIPO_PRODUTO") == 2 && u == 0) continue;

    ProdutoNFCe pr;
    pr.nItem = inteiro(i, "nItem");
    pr.codigo = campo(i, "codigo");
    pr.EAN = campo(i, "EAN");
    pr.descricao = campo(i, "descricao");
    pr.NCM = campo(i, "NCM");
    pr.CEST = campo(i, "CEST");
    pr.CFOP = campo(i, "CFOP");
    pr.unidade = campo(i, "Unidade");
    pr.quantidade = moeda(numero(i, "Quant"));
    pr.unitario = moeda(u);
    pr.descto = moeda(d);
    pr.vTrib12741 = moeda(tributosItem);
    pr.total_item = moeda(v);
    pr.ICMS_Origem = campo(i, "ICMS_Origem");
    // Regime 3 uses the CST, padded to two digits; any other regime uses the CSOSN text as stored.
    // The ICMS calculation below depends on this code, so it must be set first.
    pr.ICMS_CSTCSOSN = regime == 3 ? doisDigitos(inteiro(i, "ICMS_CST")) : campo(i, "ICMS_CSOSN");
    const double aliqICMS = arred(numero(i, "ICMS_Perc"));
    pr.ICMS_Perc = moeda(aliqICMS);
    pr.ICMS_vBC = moeda(v);
    pr.ICMS_Valor = moeda(CalcularICMSNFCe(pr.ICMS_CSTCSOSN, aliqICMS, v, arred(numero(i, "RedBc"))));
    pr.PIS_CST = doisDigitos(inteiro(i, "PIS_CST"));
    const double aliqPIS = arred(numero(i, "PIS_Perc"));
    pr.PIS_Perc = moeda(aliqPIS);
    pr.PIS_vBC = moeda(v);
    // Computed on the gross value whatever the CST is: 1.65% of 9.99 is 0.164835, stored as 0.16.
    // COFINS below follows the same rule.
    pr.PIS_Valor = moeda(arred(aliqPIS / 100 * v));
    pr.COFINS_CST = doisDigitos(inteiro(i, "COFINS_CST"));
    const double aliqCOFINS = arred(numero(i, "COFINS_Perc"));
    pr.COFINS_Perc = moeda(aliqCOFINS);
    pr.COFINS_vBC = moeda(v);
    pr.COFINS_Valor = moeda(arred(aliqCOFINS / 100 * v));
    // Kept unrounded for the write-back, while the ICMS calculation above received the reduction
    // at two decimals.
    pr.RedBc = numero(i, "RedBc");
    pr.RedBcSt = numero(i, "RedBcSt");
    pr.Modalidade = inteiro(i, "Modalidade");
    b.addProduto(pr);
  }
  // Reached when the sale has no eligible item or only free add-ons. It also guarantees the first
  // product that the discount adjustment below touches.
  if (b.aProdutos.empty())
    throw std::runtime_error(
        QStringLiteral("A venda %1 não tem itens a declarar na NFC-e.").arg(p.pk_venda).toStdString());

  // The document's discount is never below the sum of the item discounts. What exceeds that sum
  // goes whole to the first product: a discount of 5.00 over items holding 2.00 and 1.00 adds 2.00
  // to the first, so the items again sum to 5.00. With no header discount the difference is 0.
  if (desconto < somaDescontos) desconto = somaDescontos;
  b.aProdutos.front().descto += moeda(arred(desconto) - arred(somaDescontos));
  // All these amounts share one type, so a swapped pair would compile. The order here is state,
  // federal, municipal, unlike the text built below.
  b.addTotais(moeda(desconto), moeda(acrescimo), moeda(tributos), moeda(total), moeda(estadual), moeda(federal),
              moeda(municipal), p.modoDelivery);
  auto dois = [](double x) { return txt::FormatFloat(QStringLiteral("0.00"), x); };
  b.infAdicCFe = fiscalvenda::TextoRecebiveis(*recebiveis) + QStringLiteral(" Federal R$ ") + dois(federal) +
                 QStringLiteral(" ;Estadual R$ ") + dois(estadual) + QStringLiteral(" ;Municipal R$ ") +
                 dois(municipal);
  b.numeroCaixa = inteiro(*cab, "NumCaixa");
  b.ambiente = campo(*cab, "Ambiente");

  Currency troco;
  for (pagamentos->First(); !pagamentos->Eof(); pagamentos->Next()) {
    db::Query& q = *pagamentos;
    // Positional again. The first and last values, the fiscal code and the payment row, are the
    // pair that GravarVenda writes back.
    b.addFormasPagto(PagamentoNFCe{inteiro(q, "formaPagto"), moeda(numero(q, "Valor")), inteiro(q, "admCartao"),
                                   inteiro(q, "ID"), inteiro(q, "nPagto")});
    troco += moeda(numero(q, "troco"));
  }
  b.totalTroco = troco;
  b.imprimirNota = p.imprimirNota;

  const int encerramento = inteiro(*cab, "ENC_001");
  // A modifiable copy, because the request is const. Its value after the call is not read.
  bool finalizacao = p.bFinalizacaoDelivery;
  // A normal return is taken as an issued document, with no further test of the result. This has
  // to come after the products, totals, payments and print choice are all in place.
  const ResultadoNFCe r = b.transmitir(p.em_contingencia, modoMesas, descontoTotal, p.pk_venda,
                                       empresaEmissao, finalizacao);
  codigoRet = r.codigoRetorno;
  mensagem = r.mensagem;

  // The document exists from here on: the closing must keep the sale, so a
  // write-back or a printout that fails is told, never a failed document.
  bool gravada = false;
  try {
    GravarVenda(p, r, b, antecipado, encerramento, empresaEmissao);
    gravada = true;
  } catch (const std::exception& e) {
    // Names the sale, the key and the place of the XML, which is what somebody needs to record the
    // document by hand. This text replaces the message from the send.
    const QString erro = QStringLiteral("AtualizarDadosVendaCFe erro => ") + QString::fromUtf8(e.what()) +
                         QStringLiteral(" | Venda %1, chave %2: a NFC-e não foi gravada na venda; XML em %3")
                             .arg(p.pk_venda)
                             .arg(r.chave, r.arquivo.isEmpty() ? QStringLiteral("NFCE.XML") : r.arquivo);
    GravarLogDiario(erro, 1);
    mensagem = erro;
    frmmenu().MostrarMensagem(erro);
  }
  // The authorised copy lives in the sale now; when the write-back failed the
  // filed copy stays for the later collection of pending documents.
  if (gravada && !p.em_contingencia && !r.arquivo.isEmpty()) QFile::remove(r.arquivo);

  if (p.imprimirNota) {
    try {
      // A contingency document gets one copy; otherwise the configured number is asked for.
      b.Imprimir(p.em_contingencia ? 1 : b.ViasImpressao());
    } catch (const std::exception& e) {
      // The text says the document was authorised, so it is not used for a contingency issue. It
      // is appended, so that a write-back error reported above stays in the message.
      if (!p.em_contingencia)
        mensagem += QStringLiteral("\r\nA NFC-e foi autorizada, mas a impressão falhou: ") +
                    QString::fromUtf8(e.what());
    }
  }
  return true;
}
