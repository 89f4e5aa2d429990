// The supplier NF-e import against the real server: documents written by the
// NF-e writer (schema-valid 4.00, bare NFe and nfeProc, UTF-8 and
// Windows-1252, a 3.10 one) loaded into the four tables, the matching of
// suppliers, carriers and products, the registrations, the written rows and
// the posting, the refusals, and the item review with its NCM divergence.
#include <gtest/gtest.h>

#include <utility>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "../fiscal/nfe/apoio_nfe_w.h"
#include "linhas_sql.h"
#include "catalog/RegistroProduto.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "stock/ImportacaoNFe.h"
#include "stock/RegistroFormularios.h"
#include "stock/forms/TfrmControleNotaFiscalEntradaImportacao.h"
#include "stock/forms/TfrmImportacaoDivergenciaNCM.h"
#include "stock/forms/TfrmImportacaoItensImportar.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

// Lets a failed comparison print one row per line. It stands outside the unnamed namespace because
// the test library finds it by the argument's type, which belongs to the global namespace.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QLatin1Char('\n')).toStdString(); }

using namespace vvnNFe;
using kvtest::u8;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// The CNPJs are written as the document carries them, digits without punctuation. kEmpresaCnpj is
// the same number that SetUp stores for the company with dots, slash and dash.
const QString kFornecedorCnpj = QStringLiteral("11222333000181");
const QString kTransportadorCnpj = QStringLiteral("33000167000101");
const QString kEmpresaCnpj = QStringLiteral("11444777000161");

// Shortens the assignments to the document's amount fields. Unit prices are not among them: vUnCom
// and vUnTrib take the double as it is.
Currency c(double v) { return Currency::DeDouble(v); }

// One line of a test document. The tests fill it by position, so a new field belongs at the end;
// inserted anywhere else it would shift the values in the lists below.
struct ItemDoc {
  const char* cProd;
  const char* cEAN;
  const char* xProd;
  const char* NCM = "21069090";
  const char* CFOP = "5102";
  double qCom = 1;
  double vUnCom = 10;
  double vDesc = 0;
  double vOutro = 0;
  // Which of the two codes is used depends on Documento::crt: the CST for a supplier in the normal
  // regime, the CSOSN for any other. The unused one is ignored.
  dfe::TvvnCSTIcms cst = dfe::cst00;
  dfe::TvvnCSOSNIcms csosn = dfe::csosn102;
  // Above 0 this adds an IPI group to the item; 0 leaves the group out.
  double vIPI = 0;
  // Reaches the document only with the normal regime and cst10, the code for which the writer
  // function fills in substitution data.
  double vICMSST = 0;
};

// Describes a supplier document by what differs between tests. Left at its defaults it is a plain
// 4.00 NFe in UTF-8, with one item, addressed to the company, without carrier, references or
// instalments.
struct Documento {
  int versao = 400;
  TvvnCRT crt = crtSimplesNacional;
  // True wraps the NFe with its authorisation protocol, as nfeProc; false writes the bare NFe.
  bool proc = false;
  bool carrier = false;
  bool referencias = false;
  bool parcelas = false;
  bool windows1252 = false;
  // The default is the company's own CNPJ, which keeps the question about a different recipient
  // out of the other tests.
  QString destinatario = kEmpresaCnpj;
  std::vector<ItemDoc> itens{{"P1", "7891000100103", "REFRIGERANTE LATA"}};
};

// The document's XML through the writer (signature block included, so the
// 4.00 schema takes it).
QByteArray escreverDocumento(const Documento& d) {
  TNFe doc;
  // Fills in a complete document, including number 123 and the dates that the tests expect. The
  // lines below replace just what a test wants to control, so they have to come after it.
  kvtest::PreencherDocumentoBase(doc, d.versao, 55);
  doc.Emit.CNPJCPF = kFornecedorCnpj;
  doc.Emit.xNome = u8("DISTRIBUIDORA ALIMENTAÇÃO LTDA");
  doc.Emit.CRT = d.crt;
  doc.Dest.CNPJCPF = d.destinatario;
  doc.Ide.natOp = u8("VENDA");
  double total = 0;
  for (const ItemDoc& i : d.itens) {
    TDetCollectionItem& det = kvtest::AdicionarItemSimples(doc);
    TProd& p = det.Prod;
    p.cProd = u8(i.cProd);
    p.cEAN = u8(i.cEAN);
    p.cEANTrib = u8(i.cEAN);
    p.xProd = u8(i.xProd);
    p.NCM = u8(i.NCM);
    p.CFOP = u8(i.CFOP);
    p.qCom = c(i.qCom);
    p.qTrib = c(i.qCom);
    p.vUnCom = i.vUnCom;
    p.vUnTrib = i.vUnCom;
    p.vProd = c(i.qCom * i.vUnCom);
    p.vDesc = c(i.vDesc);
    p.vOutro = c(i.vOutro);
    // Gross value less discount plus other charges; IPI and substitution tax are not added. For 3
    // at 24 with a discount of 5 and charges of 2 this gives 69.
    total += i.qCom * i.vUnCom - i.vDesc + i.vOutro;
    TICMS& icms = det.Imposto.ICMS;
    if (d.crt == crtRegimeNormal) {
      icms.CST = i.cst;
      icms.modBC = dbiValorOperacao;
      icms.vBC = p.vProd;
      icms.pICMS = c(18);
      icms.vICMS = c(i.qCom * i.vUnCom * 0.18);
      // The margin and the substitution base are fixed numbers, and the tax itself comes from the
      // test. The import is expected to copy them, not to calculate them again.
      if (i.cst == dfe::cst10) {
        icms.modBCST = dbisMargemValorAgregado;
        icms.pMVAST = c(40);
        icms.vBCST = c(10);
        icms.pICMSST = c(18);
        icms.vICMSST = c(i.vICMSST);
      }
    } else {
      icms.CSOSN = i.csosn;
    }
    // Leaves the CST as the item's single ICMS code in the normal regime. The loading test then
    // expects an empty csosn for such an item.
    if (d.crt == crtRegimeNormal) icms.CSOSN = dfe::csosnVazio;
    if (i.vIPI > 0) {
      det.Imposto.IPI.cEnq = u8("999");
      det.Imposto.IPI.CST = ipi50;
      det.Imposto.IPI.vBC = p.vProd;
      // The rate is worked back from the amount so that the two agree: 3.00 on 10 times 4.50 is
      // about 6.67 %. This divides by the gross value, so an item with IPI needs a quantity and a
      // price above 0.
      det.Imposto.IPI.pIPI = c(i.vIPI / (i.qCom * i.vUnCom) * 100);
      det.Imposto.IPI.vIPI = c(i.vIPI);
    }
  }
  doc.Total.ICMSTot.vProd = c(total);
  doc.Total.ICMSTot.vNF = c(total);
  if (d.carrier) {
    // This freight kind must arrive as 1 in the import's table, while a document without a carrier
    // gives 9.
    doc.Transp.modFrete = mfContaDestinatario;
    doc.Transp.Transporta.CNPJCPF = kTransportadorCnpj;
    doc.Transp.Transporta.xNome = u8("TRANSPORTES RAPIDO LTDA");
    doc.Transp.Transporta.IE = u8("110042490114");
    doc.Transp.Transporta.xEnder = u8("RODOVIA SP 100 KM 5");
    doc.Transp.Transporta.xMun = u8("São Paulo");
    doc.Transp.Transporta.UF = u8("SP");
    TVolCollectionItem& v = doc.Transp.Vol.New();
    v.qVol = 3;
    v.esp = u8("CAIXA");
    v.marca = u8("RAPIDO");
    v.nVol = u8("1-3");
    v.pesoL = c(12.5);
    v.pesoB = c(13.25);
  }
  // Two references of different kinds, in this order: a key of another NF-e, then a coupon by
  // printer and number. The import numbers them 1 and 2 in the same order.
  if (d.referencias) {
    doc.Ide.NFref.New().refNFe = kvtest::ChaveValida(55, 501);
    TNFrefCollectionItem& e = doc.Ide.NFref.New();
    e.RefECF.modelo = ECFModRef2D;
    e.RefECF.nECF = u8("12");
    e.RefECF.nCOO = u8("4567");
  }
  // One invoice billed in two equal parts a month apart. Both due dates lie after the test clock's
  // 20 May 2026.
  if (d.parcelas) {
    doc.Cobr.Fat.nFat = u8("FAT-9");
    doc.Cobr.Fat.vOrig = c(total);
    doc.Cobr.Fat.vLiq = c(total);
    TDupCollectionItem& a = doc.Cobr.Dup.New();
    a.nDup = u8("001");
    a.dVenc = DataHora(2026, 6, 20);
    a.vDup = c(total / 2);
    TDupCollectionItem& b = doc.Cobr.Dup.New();
    b.nDup = u8("002");
    b.dVenc = DataHora(2026, 7, 20);
    b.vDup = c(total / 2);
  }
  if (d.proc) {
    TProcNFe& p = doc.procNFe;
    p.tpAmb = dfe::taProducao;
    p.verAplic = u8("SP_NFE_PL_009_V4");
    // The key contains the issuer's CNPJ among other fields, so it is taken here, after the issuer
    // and the rest of the document are filled in.
    p.chNFe = kvtest::ChaveDe(doc);
    p.dhRecbto = DataHora(2024, 5, 31, 14, 5, 20);
    p.nProt = u8("135240000012345");
    p.digVal = u8("vFL68WETQ+wDZjT4i4p2Xx9h1yE=");
    p.cStat = 100;
    p.xMotivo = u8("Autorizado o uso da NF-e");
  }
  kvtest::Escritor e(doc);
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  e.w.GerarXml();
  QString xml = e.w.Gerador.ArquivoFormatoXML;
  // The writer writes plain letters; suppliers' documents carry accents.
  xml.replace(QStringLiteral("ALIMENTACAO"), u8("ALIMENTAÇÃO"));
  // The writer's own declaration is removed because the encoding is chosen below. Keeping it would
  // leave two declarations, which is not well-formed XML.
  xml.remove(QRegularExpression(QStringLiteral("^\\s*<\\?xml[^>]*\\?>")));
  // The bytes and the declared encoding have to change together: here an accented letter is a
  // single byte, in UTF-8 it takes two. A reader that ignored the declaration would spoil the
  // supplier's name.
  if (d.windows1252) {
    QStringEncoder enc("windows-1252");
    return QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>") + QByteArray(enc(xml));
  }
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml.toUtf8();
}

// The wrapped document has a schema of its own in 4.00. The loading test uses this to make sure
// that its documents are valid before the import sees them.
QString esquemaDe(const Documento& d) {
  if (d.versao < 400) return QStringLiteral("nfe_v3.10.xsd");
  return d.proc ? QStringLiteral("procNFe_v4.00.xsd") : QStringLiteral("nfe_v4.00.xsd");
}

// Holds what the import tests share: a cleaned database, the scripted dialogs, a temporary folder
// for the XML files, and helpers that write a document, load it through the form and read the
// resulting tables.
class ImportacaoNFeTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosEstoque();
    // The import takes the user and the company from these globals, so they must match the rows
    // updated below.
    Projeto.iUsuario = 1;
    Projeto.iEmp = 1;
    // Entry dates fall on 20 May 2026 while the documents were issued on 31 May 2024, so a mix-up
    // of the two dates would show.
    app::setClock([] { return QDateTime(QDate(2026, 5, 20), QTime(10, 0)); });
    // Leaves one active category and one unit, both with id 1, so that defaults and newly created
    // rows get ids the tests can name. The user has the right to import, the company's CNPJ is
    // stored with punctuation, taxes are kept out of the cost, and conta 60 is the one account for
    // bills to pay. No supplier or product exists until a test adds it.
    conn().execScript(QStringLiteral(
        "delete from nota_entrada; delete from nota_entrada_item; delete from nota_entrada_duplicata;"
        "delete from nota_entrada_doc_referenciado; delete from cpagar; delete from conta;"
        "delete from materiais; delete from materiais_fornecedor; delete from setor_estoque_material;"
        "delete from movimentoestoque; delete from historico_estoque; delete from fornecedor;"
        "delete from unidades; delete from categoria;"
        "update usuarios set b_acesso_nfe = true, sit_001 = 4 where usu_001 = 1;"
        "update empresas set emp_004 = '11.444.777/0001-61', inserir_custos_impostos_importacao_nfe = false,"
        "  ramo_atividade = 0, id_conta_padrao_cpagar_nfe = null where emp_001 = 1;"
        "insert into categoria (cat_001, emp_001, cat_002, sit_001) values (1, 1, 'GERAL', 4);"
        "insert into unidades (uni_001, emp_001, uni_002, uni_003, sit_001) values (1, 1, 'UN', 'UN', 4);"
        "insert into conta (id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao) values"
        "  (60, 1, 'COMPRAS', true, false, 4);"));
    dialogos_ = std::make_unique<ScriptedDialogs>();
    dialogos_->allowAll();
  }
  void TearDown() override {
    // The dialog script goes first, before the clock and the database that its test was using are
    // taken down.
    dialogos_.reset();
    app::setClock({});
    DbTest::TearDown();
  }

  // Reads the first column of the first row, for checks on a single value.
  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  // Gives one string per row with the columns joined by "|", the form in which the expected rows
  // are written below. A null column appears as nothing between the bars.
  QStringList linhas(const QString& sql) { return kvtest::LinhasSql(conn(), sql); }

  // Returns the path of the written file. The file is closed when the function ends, so its
  // content is complete before the form reads it. Two calls with the same name overwrite each
  // other.
  QString gravar(const Documento& d, const QString& nome = QStringLiteral("nota.xml")) {
    const QByteArray bytes = escreverDocumento(d);
    const QString caminho = pasta_.filePath(nome);
    QFile f(caminho);
    // EXPECT and not ASSERT, because an ASSERT ends its function without a value and this one has
    // to return the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return caminho;
  }

  // The schema folder is set before anything is loaded, since 4.00 documents are validated.
  // FormShow is called by hand because the window is not really shown.
  std::unique_ptr<TfrmControleNotaFiscalEntradaImportacao> abrirForm() {
    auto f = std::make_unique<TfrmControleNotaFiscalEntradaImportacao>(nullptr, 1);
    f->VUVeNFe->Configuracoes().Arquivos().setPathSchemas(kvtest::PastaEsquemas());
    f->FormShow();
    return f;
  }

  // Loads the file with the review confirmed as soon as it opens (or as the handler says).
  std::unique_ptr<TfrmControleNotaFiscalEntradaImportacao> carregar(
      const QString& caminho, std::function<void(TfrmImportacaoItensImportar&)> revisar = {}) {
    auto f = abrirForm();
    // The load opens the review as a modal window, so the script must exist before
    // CarregarArquivo. A handler passed by a test has to set ConfirmouProcesso itself; left false,
    // the load ends with empty tables.
    auto modal = kvtest::ModalScript::of<TfrmImportacaoItensImportar>([&](TfrmImportacaoItensImportar& r) {
      if (revisar) revisar(r);
      else r.ConfirmouProcesso = true;
      return 1;
    });
    f->CarregarArquivo(caminho);
    return f;
  }

  db::DataSet& cab(TfrmControleNotaFiscalEntradaImportacao& f) { return *f.cdsNotaEntrada; }
  db::DataSet& itens(TfrmControleNotaFiscalEntradaImportacao& f) { return *f.cdsNotaEntradaItem; }
  // Moves the item cursor to row n, counted from 1, and leaves it there, which also selects the
  // item that an open review works on. Values come back as text: decimals with a comma, flags as
  // True or False, null as an empty string.
  QString campoItem(TfrmControleNotaFiscalEntradaImportacao& f, int n, const char* campo) {
    itens(f).setRecNo(n);
    return itens(f).FieldByName(QLatin1String(campo)).AsString();
  }

  // The folder and the files in it disappear with the fixture object, so nothing needs to be
  // deleted by hand.
  QTemporaryDir pasta_;
  std::unique_ptr<ScriptedDialogs> dialogos_;
};

// ----- loading

struct CasoCarga {
  const char* nome;
  Documento doc;
};

// Two documents that differ in nearly everything, regime, wrapper, encoding, carrier and
// references, go through the same loading code. The common fields are checked first, then those
// that belong to each.
TEST_F(ImportacaoNFeTest, DocumentosValidosPreenchemAsTabelas) {
  Documento crt1;
  // By position: 3 units at 24, discount 5, other charges 2, with CSOSN 101. The second item has
  // no barcode and uses CSOSN 500.
  crt1.itens = {{"P1", "7891000100103", "REFRIGERANTE LATA", "22021000", "5102", 3, 24, 5, 2, dfe::cst00, dfe::csosn101},
                {"P2", "SEM GTIN", "PAO DE QUEIJO", "19059090", "5405", 2, 5, 0, 0, dfe::cst00, dfe::csosn500}};
  crt1.parcelas = true;
  Documento crt3;
  crt3.crt = crtRegimeNormal;
  crt3.carrier = true;
  crt3.proc = true;
  crt3.windows1252 = true;
  crt3.referencias = true;
  crt3.itens = {{"Q1", "7891000200200", "CERVEJA ALIMENTAÇÃO", "22030000", "5403", 10, 4.5, 0, 0, dfe::cst10,
                 dfe::csosnVazio, 3.00, 1.23}};
  for (const CasoCarga& caso : {CasoCarga{"crt1_nfe_utf8", crt1}, CasoCarga{"crt3_proc_1252", crt3}}) {
    SCOPED_TRACE(caso.nome);
    const QByteArray bytes = escreverDocumento(caso.doc);
    // The schema check works on decoded text, so the bytes are read in the encoding they were
    // written in and the declaration is dropped.
    QString texto = caso.doc.windows1252 ? QStringDecoder("windows-1252")(bytes) : QString::fromUtf8(bytes);
    texto.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    // Confirms that the test document itself is valid. If it were not, the failure below would
    // look like a fault of the import. Comparing with an empty string prints the validator's
    // messages.
    ASSERT_EQ(kvtest::ErrosEsquema(texto, esquemaDe(caso.doc)).join(QLatin1Char('\n')).toStdString(), "");
    auto f = carregar(gravar(caso.doc));
    ASSERT_EQ(cab(*f).RecordCount(), 1);
    db::DataSet& h = cab(*f);
    EXPECT_EQ(h.FieldByName(QStringLiteral("numero")).AsInteger(), 123);
    EXPECT_EQ(h.FieldByName(QStringLiteral("fornecedor_razao")).AsString(), u8("DISTRIBUIDORA ALIMENTAÇÃO LTDA"));
    // The zip code must keep its leading zero; as a number it would be 1001000.
    EXPECT_EQ(h.FieldByName(QStringLiteral("fornecedor_cep")).AsString(), QStringLiteral("01001000"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("chave_autorizacao")).AsString().size(), 44);
    EXPECT_EQ(h.FieldByName(QStringLiteral("data_emissao")).AsDateTime(), QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9)));
    if (caso.doc.crt == crtSimplesNacional) {
      EXPECT_EQ(itens(*f).RecordCount(), 2);
      EXPECT_EQ(campoItem(*f, 1, "valor_total"), QStringLiteral("69"));  // 72 - 5 + 2
      EXPECT_EQ(campoItem(*f, 1, "csosn"), QStringLiteral("101"));
      EXPECT_EQ(campoItem(*f, 1, "cst_icms"), QString());
      EXPECT_EQ(campoItem(*f, 2, "csosn"), QStringLiteral("500"));
      // Defaults for an item whose product is unknown: one unit per box, margin 0, and a sale
      // price equal to the purchase price of 24. The category is the one active category.
      EXPECT_EQ(campoItem(*f, 1, "qtde_caixa"), QStringLiteral("1"));
      EXPECT_EQ(campoItem(*f, 1, "margem"), QStringLiteral("0"));
      EXPECT_EQ(campoItem(*f, 1, "valor_venda"), QStringLiteral("24"));
      EXPECT_EQ(campoItem(*f, 1, "id_categoria"), QStringLiteral("1"));
      // Modality 9 stands for a document without freight, and the carrier's fields remain empty.
      EXPECT_EQ(h.FieldByName(QStringLiteral("transp_modalidade")).AsInteger(), 9);
      EXPECT_TRUE(h.FieldByName(QStringLiteral("transportador_cnpj")).AsString().isEmpty());
      ASSERT_EQ(f->cdsDuplicata->RecordCount(), 2);
      f->cdsDuplicata->First();
      EXPECT_EQ(f->cdsDuplicata->FieldByName(QStringLiteral("data_vencimento")).AsDate(), QDate(2026, 6, 20));
      EXPECT_EQ(h.FieldByName(QStringLiteral("numero_fatura")).AsString(), QStringLiteral("FAT-9"));
    } else {
      EXPECT_EQ(campoItem(*f, 1, "cst_icms"), QStringLiteral("10"));
      EXPECT_EQ(campoItem(*f, 1, "csosn"), QString());
      EXPECT_EQ(campoItem(*f, 1, "descricao"), u8("CERVEJA ALIMENTAÇÃO"));
      // The text form of an amount uses the decimal comma, so 1.23 reads as "1,23".
      EXPECT_EQ(campoItem(*f, 1, "valor_icms_sub"), QStringLiteral("1,23"));
      EXPECT_EQ(h.FieldByName(QStringLiteral("transportador_cnpj")).AsString(), kTransportadorCnpj);
      EXPECT_EQ(h.FieldByName(QStringLiteral("transp_modalidade")).AsInteger(), 1);
      EXPECT_EQ(h.FieldByName(QStringLiteral("transp_quantidade_volumes")).AsInteger(), 3);
      EXPECT_EQ(h.FieldByName(QStringLiteral("transp_peso_bruto")).AsFloat(), 13.25);
      // The number of rows is asserted before the cursor moves, because the checks below read the
      // first and then the second reference.
      ASSERT_EQ(f->cdsDocRef->RecordCount(), 2);
      f->cdsDocRef->First();
      EXPECT_EQ(f->cdsDocRef->FieldByName(QStringLiteral("tipo_doc")).AsString(), QStringLiteral("NFE"));
      f->cdsDocRef->Next();
      EXPECT_EQ(f->cdsDocRef->FieldByName(QStringLiteral("tipo_doc")).AsString(), QStringLiteral("ECF"));
      EXPECT_EQ(f->cdsDocRef->FieldByName(QStringLiteral("numero_ecf")).AsInteger(), 12);
      EXPECT_EQ(f->cdsDocRef->FieldByName(QStringLiteral("numero_cupom_ecf")).AsInteger(), 4567);
    }
  }
}

// A refused file must not leave the previous invoice on the screen, so a good document is loaded
// first and has to be gone after the failure.
TEST_F(ImportacaoNFeTest, ArquivoInvalidoMostraOMotivoEDeixaOFormVazio) {
  Documento d;
  const QString bom = gravar(d, QStringLiteral("bom.xml"));
  // A 4.00 document the schema refuses (ide without natOp) and a file that is no NF-e.
  QByteArray semNatOp = escreverDocumento(d);
  // natOp is required by the schema. Removing it keeps the XML well-formed, so the refusal comes
  // from the validation and not from the parser.
  semNatOp.replace("<natOp>VENDA</natOp>", "");
  const QString invalido = pasta_.filePath(QStringLiteral("invalido.xml"));
  QFile fi(invalido);
  ASSERT_TRUE(fi.open(QIODevice::WriteOnly));
  fi.write(semNatOp);
  // Closed explicitly because the form reads the file while this function is still running;
  // otherwise the text could still be in the buffer.
  fi.close();
  const QString outro = pasta_.filePath(QStringLiteral("outro.xml"));
  QFile fo(outro);
  ASSERT_TRUE(fo.open(QIODevice::WriteOnly));
  fo.write("<?xml version=\"1.0\"?><pedido><item>1</item></pedido>");
  fo.close();

  // Only the beginning of the message is fixed. What follows are the details of the error, which
  // differ between the two files.
  const QString inicio = u8("Não foi possível carregar este arquivo, certifique-se de que o XML é de uma nota válida!\n"
                            "Detalhes do erro: \n");
  for (const QString& arquivo : {invalido, outro}) {
    SCOPED_TRACE(arquivo.toStdString());
    auto f = carregar(bom);
    ASSERT_EQ(itens(*f).RecordCount(), 1);
    dialogos_->expectMessage(kAtencao).containing(inicio);
    f->CarregarArquivo(arquivo);
    EXPECT_TRUE(cab(*f).IsEmpty());
    EXPECT_TRUE(itens(*f).IsEmpty());
    EXPECT_EQ(f->VUVeNFe->NotasFiscais().Count(), 0);
    EXPECT_TRUE(f->edArquivo->text().isEmpty());
  }
  // The validator's own words follow the message.
  auto f = abrirForm();
  dialogos_->expectMessage(kAtencao).containing(inicio);
  f->CarregarArquivo(invalido);
  // The script keeps the dialogs it has shown; the refusal is the last of them.
  const auto mostrados = dialogos_->shown();
  ASSERT_FALSE(mostrados.empty());
  // For a missing element a validator may name the one it expected or the one it met instead.
  // Either is accepted, as long as the message points to this place in the document.
  EXPECT_TRUE(mostrados.back().text.contains(QStringLiteral("natOp")) ||
              mostrados.back().text.contains(QStringLiteral("indPag")) ||
              mostrados.back().text.contains(QStringLiteral("tpNF")))
      << mostrados.back().text.toStdString();
}

// A 3.10 document cannot satisfy the 4.00 schema, so it is read without validation. Old files of a
// supplier remain importable this way.
TEST_F(ImportacaoNFeTest, LeiauteAntigoELidoSemValidacao) {
  Documento d;
  d.versao = 310;
  auto f = carregar(gravar(d));
  ASSERT_EQ(itens(*f).RecordCount(), 1);
  EXPECT_EQ(campoItem(*f, 1, "descricao"), QStringLiteral("REFRIGERANTE LATA"));
}

TEST_F(ImportacaoNFeTest, CodigosQueOLeitorNaoConheceAparecemNaRevisao) {
  // A supplier's document with a freight kind and an environment no table
  // knows (a 3.10 layout: read without the schema's check).
  Documento d;
  // The older layout is needed here: in 4.00 the schema would refuse the unknown codes before the
  // reader could report them.
  d.versao = 310;
  QByteArray bytes = escreverDocumento(d);
  bytes.replace("<tpAmb>1</tpAmb>", "<tpAmb>7</tpAmb>");
  // Makes sure that the tag is there. Otherwise the replacement below would do nothing and the
  // missing warning would be blamed on the reader.
  ASSERT_TRUE(bytes.contains("<modFrete>"));
  bytes.replace(QByteArray("<modFrete>"), QByteArray("<modFrete>8"));  // 80, 89 ...: codes no table has
  const QString caminho = pasta_.filePath(QStringLiteral("codigos.xml"));
  {
    // The inner block closes the file before it is loaded.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString avisos;
  bool visivel = false;
  // The warnings are copied inside the handler because the review no longer exists when carregar
  // returns.
  auto f = carregar(caminho, [&](TfrmImportacaoItensImportar& r) {
    avisos = r.meAvisos->toPlainText();
    // isHidden asks whether the box itself was hidden. isVisible would also be false when the
    // window around it is not on the screen.
    visivel = !r.meAvisos->isHidden();
    r.ConfirmouProcesso = true;
  });
  EXPECT_TRUE(visivel);
  EXPECT_TRUE(avisos.startsWith(QStringLiteral("Avisos da leitura do XML"))) << avisos.toStdString();
  EXPECT_TRUE(avisos.contains(u8("Código \"7\" desconhecido em <tpAmb>"))) << avisos.toStdString();
  EXPECT_TRUE(avisos.contains(u8("desconhecido em <modFrete>"))) << avisos.toStdString();
  // A document whose codes are all known shows no warnings.
  bool outraVisivel = true;
  // The flag starts as true, so a review that did not open would fail the test instead of looking
  // like one without warnings.
  auto g = carregar(gravar(d), [&](TfrmImportacaoItensImportar& r) {
    outraVisivel = !r.meAvisos->isHidden();
    r.ConfirmouProcesso = true;
  });
  EXPECT_FALSE(outraVisivel);
}

// The recipient is compared with the company before the review opens. No ends the import with an
// empty form, Yes goes on as usual.
TEST_F(ImportacaoNFeTest, DestinatarioDiferentePerguntaENaoDeixaOFormVazio) {
  Documento d;
  d.destinatario = QStringLiteral("99888777000100");
  const QString arquivo = gravar(d);
  const QString pergunta =
      u8("CNPJ do Destinatário da Nota difere do CNPJ cadastrado da empresa. Deseja continuar com a importação?");
  {
    auto f = abrirForm();
    dialogos_->expectQuestion(pergunta).answer(ui::No);
    // Fails the test if any window opens: after the answer No there must be nothing to review.
    kvtest::ModalScript revisao([](QDialog&) { ADD_FAILURE() << "review opened"; return 0; });
    f->CarregarArquivo(arquivo);
    EXPECT_TRUE(cab(*f).IsEmpty());
    EXPECT_TRUE(itens(*f).IsEmpty());
  }
  dialogos_->expectQuestion(pergunta).answer(ui::Yes);
  auto f = carregar(arquivo);
  EXPECT_EQ(itens(*f).RecordCount(), 1);
  // The company's formatted CNPJ is the document's recipient: no question.
  Documento proprio;
  // The company's CNPJ is stored as 11.444.777/0001-61 and the document holds digits alone. They
  // count as equal, so no question is scripted for this load.
  auto g = carregar(gravar(proprio, QStringLiteral("proprio.xml")));
  EXPECT_EQ(itens(*g).RecordCount(), 1);
}

TEST_F(ImportacaoNFeTest, SemCategoriaUmCadaItemAvisaEFicaSemCategoria) {
  // Situation 3 makes the one category inactive, which leaves no default for the items.
  conn().execScript(QStringLiteral("update categoria set sit_001 = 3 where cat_001 = 1"));
  Documento d;
  d.itens = {{"A", "", "ITEM A"}, {"B", "", "ITEM B"}};
  // The title is matched letter by letter as the form shows it. The warning is given once per
  // item, and the document has two.
  dialogos_->expectMessage(QStringLiteral("ALTERTA"),
                           u8("CATEGORIA NÃO CADASTRADA, POR FAVOR INFORMAR UMA CATEGORIA CADASTRADA"))
      .times(2);
  auto f = carregar(gravar(d));
  EXPECT_TRUE(itens(*f).FieldByName(QStringLiteral("id_categoria")).IsNull());
}

// A user without the right to import needs somebody else to identify himself. Without that the
// form is not created at all.
TEST_F(ImportacaoNFeTest, SemDireitoSoAbreComSupervisor) {
  conn().execScript(QStringLiteral("update usuarios set b_acesso_nfe = false where usu_001 = 1"));
  struct Caso {
    const char* nome;
    bool supervisor;
  };
  for (const Caso& caso : {Caso{"ninguem autoriza", false}, Caso{"supervisor autoriza", true}}) {
    SCOPED_TRACE(caso.nome);
    QString pedido;
    // Replaces the identification dialog and keeps the previous one. The new function refers to
    // variables of this loop pass, so it has to be taken out again before the pass ends.
    auto anterior = DefinirDialogoIdentificacao([&](QWidget*, const QString& campo, int& id) {
      pedido = campo;
      // A successful identification reports both true and the id of the user who gave it; the
      // refusal reports false and 0.
      id = caso.supervisor ? 1 : 0;
      return caso.supervisor;
    });
    if (caso.supervisor) {
      EXPECT_NO_THROW(TfrmControleNotaFiscalEntradaImportacao(nullptr, 1));
    } else {
      // The refusal appears as AbortException out of the factory, so no half-built form reaches
      // the caller. The other case builds the form directly and must not throw.
      EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleNotaFiscalEntradaImportacao"), nullptr, {1}),
                   ui::AbortException);
    }
    // The permission asked for must be the one for importing invoices, in both cases.
    EXPECT_TRUE(pedido.contains(QStringLiteral("b_acesso_nfe"))) << pedido.toStdString();
    DefinirDialogoIdentificacao(anterior);
  }
}

TEST_F(ImportacaoNFeTest, SelecionarPeloDialogoDeArquivo) {
  Documento d;
  const QString arquivo = gravar(d);
  auto f = abrirForm();
  // Cancelling the file dialog must change nothing: no error message and no review, just the form
  // still empty.
  dialogos_->expectFile(QStringLiteral("Selecionar XML")).cancel();
  f->btAdicionarItemClick();
  EXPECT_TRUE(cab(*f).IsEmpty());
  auto revisao = kvtest::ModalScript::of<TfrmImportacaoItensImportar>([](TfrmImportacaoItensImportar& r) {
    r.ConfirmouProcesso = true;
    return 1;
  });
  dialogos_->expectFile(QStringLiteral("Selecionar XML")).answer(arquivo);
  f->btAdicionarItemClick();
  EXPECT_EQ(f->edArquivo->text(), arquivo);
  EXPECT_EQ(itens(*f).RecordCount(), 1);
  // The list has one entry, so the cancelled attempt opened no review and the chosen file opened
  // it once.
  EXPECT_EQ(revisao->shown(), QStringList{QStringLiteral("TfrmImportacaoItensImportar")});
}

// ----- matching

TEST_F(ImportacaoNFeTest, CasamentoDosItens) {
  // The supplier is registered with a formatted CNPJ (as older registers
  // hold it): it is matched by digits.
  conn().execScript(QStringLiteral(
      "alter table fornecedor alter column cnpj type varchar(18);"
      "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, razao_social, tipo_pessoa, cnpj, "
      "  id_situacao, data_cadastro, id_usuario_cadastro) values (40, 1, 'DISTRIB', 'DISTRIB', 'J', "
      "  '11222333000181', 4, now(), 1);"
      "update fornecedor set cnpj = '11.222.333/0001-81' where id_fornecedor = 40;"
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_018, id_setor, sit_001, ncm) values"
      "  (1, 1, 'PRODUTO POR CODIGO', '7891000100103', 30, 1, 4, '22021000'),"
      "  (2, 1, 'CAIXA 14', '17891000100100', 0, 1, 4, ''),"
      "  (3, 1, 'PRODUTO SEM GTIN', 'SEM GTIN', 0, 1, 4, ''),"
      "  (4, 1, 'PELO FORNECEDOR', '7890000000004', 15, 1, 4, ''),"
      "  (5, 1, 'SEM CODIGO DE BARRAS', null, 10, 1, 4, ''),"
      "  (6, 2, 'OUTRA EMPRESA', '7891000999999', 0, 1, 4, '');"
      "insert into materiais_fornecedor (id_material, id_empresa, id_fornecedor, codigo_fornecedor) values"
      "  (4, 1, 40, 'F-4'), (5, 1, 40, 'F-5');"));
  // One document item and the product it should be matched to. An expected id of 0 goes with an
  // empty reference and a flag of False.
  struct Caso {
    const char* nome;
    ItemDoc item;
    int produto;  // 0: not found
    const char* ref;
  };
  // The barcode is tried first and the supplier's own product code second. Product 2 has exactly
  // the 14-digit code and product 3 literally "SEM GTIN", so both would be found if such values
  // were searched. Product 6 belongs to company 2 and must be ignored. In the last case the
  // unknown barcode does not stop F-4 from finding product 4.
  const Caso casos[] = {
      {"codigo de barras encontrado", {"X1", "7891000100103", "A"}, 1, "7891000100103"},
      {"codigo de barras desconhecido", {"X2", "7891000555555", "B"}, 0, ""},
      {"14 digitos nao e procurado", {"X3", "17891000100100", "C"}, 0, ""},
      {"SEM GTIN nao e codigo de barras", {"X4", "SEM GTIN", "D"}, 0, ""},
      {"outra empresa", {"X5", "7891000999999", "E"}, 0, ""},
      {"codigo do fornecedor com codigo de barras", {"F-4", "SEM GTIN", "F"}, 4, "7890000000004"},
      {"codigo do fornecedor sem codigo de barras", {"F-5", "", "G"}, 5, ""},
      {"barras desconhecido cai no codigo do fornecedor", {"F-4", "7891000555555", "H"}, 4, "7890000000004"},
  };
  Documento d;
  d.itens.clear();
  // The items are added in the order of the cases, so row n of the loaded table belongs to case n
  // in the loop below.
  for (const Caso& caso : casos) d.itens.push_back(caso.item);
  auto f = carregar(gravar(d));
  EXPECT_EQ(cab(*f).FieldByName(QStringLiteral("id_fornecedor_interno")).AsInteger(), 40);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from fornecedor")).toInt(), 1);  // not registered again
  int n = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ++n;
    EXPECT_EQ(campoItem(*f, n, "id_produto_interno").toInt(), caso.produto);
    EXPECT_EQ(campoItem(*f, n, "flag_encontrado") == QLatin1String("True"), caso.produto > 0);
    EXPECT_EQ(campoItem(*f, n, "cod_ref_interno"), QLatin1String(caso.ref));
  }
  // A matched product brings its registered margin of 30 (mat_018), where an unmatched one would
  // have 0.
  EXPECT_EQ(campoItem(*f, 1, "margem"), QStringLiteral("30"));
  EXPECT_EQ(campoItem(*f, 1, "valor_venda"), QStringLiteral("13"));  // 10 with 30 %
}

// Without a carrier there is one company to register, and the import adds the supplier during
// loading. Products still wait for the button.
TEST_F(ImportacaoNFeTest, SemTransportadorRegistraOFornecedorNaHora) {
  Documento d;
  auto f = carregar(gravar(d));
  // The city is found by its IBGE code, taking the lowest id if there are several. The id is
  // looked up here because it depends on the loaded city table.
  const QString cidade =
      valor(QStringLiteral("select cid_001 from cidades where cid_003 = '3550308' order by cid_001 limit 1")).toString();
  // An empty result would turn the expected row into nonsense, so the test stops here.
  ASSERT_FALSE(cidade.isEmpty());
  EXPECT_EQ(linhas(QStringLiteral("select nome_fantasia, razao_social, cnpj, endereco_cep, id_cidade, codigo_ibge, "
                                  "observacoes, tipo_pessoa, id_situacao from fornecedor")),
            QStringList{u8("BOM SABOR|DISTRIBUIDORA ALIMENTAÇÃO LTDA|11222333000181|01001000|%1|3550308|"
                           "Fornecedor cadastrado através de importação de NFe|J|4").arg(cidade)});
  bool forn = false, transp = false, prod = false;
  // Returns true as soon as one of the three registrations is missing, and the output arguments
  // tell which. Here it is just the products.
  EXPECT_TRUE(f->CadastrosPendentes(forn, transp, prod));
  EXPECT_FALSE(forn);
  EXPECT_FALSE(transp);
  EXPECT_TRUE(prod);
}

// With a carrier in the document the new supplier is not registered while loading, even if the
// carrier is already known. Everything then waits for btImportarCadastros.
TEST_F(ImportacaoNFeTest, TransportadorCadastradoEFornecedorNovoEsperamOsCadastros) {
  conn().execScript(QStringLiteral(
      "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, cnpj, id_situacao, "
      "  data_cadastro, id_usuario_cadastro) values (50, 1, 'TRANSP', 'J', '33000167000101', 4, now(), 1)"));
  Documento d;
  d.carrier = true;
  // The first two items share an unknown barcode under different supplier codes; the third has no
  // barcode.
  d.itens = {{"N1", "7891000777777", "NOVO UM", "22021000", "5102", 2, 3},
             {"N2", "7891000777777", "NOVO DOIS", "22021000", "5102", 1, 3},
             {"N3", "SEM GTIN", "NOVO TRES", "22021000", "5102", 1, 3}};
  auto f = carregar(gravar(d));
  // The one row is the carrier inserted above, so loading has not added the supplier.
  EXPECT_EQ(valor(QStringLiteral("select count(*) from fornecedor")).toInt(), 1);
  EXPECT_EQ(cab(*f).FieldByName(QStringLiteral("id_transportador_interno")).AsInteger(), 50);
  itens(*f).setRecNo(1);
  // The dataset takes a value only in edit state, and Post makes it part of the row that the
  // registration reads.
  itens(*f).Edit();
  // No unit CX exists, and the text is in lower case. The registration has to create the unit as
  // CX, with id 2, and give it to the product.
  itens(*f).FieldByName(QStringLiteral("unidade")).setAsString(QStringLiteral("cx"));
  itens(*f).Post();

  dialogos_->expectQuestion(u8("Confirma a importação dos dados de fornecedor e produtos desta nota?")).answer(ui::Yes);
  f->btImportarCadastrosClick();
  EXPECT_FALSE(cab(*f).FieldByName(QStringLiteral("id_fornecedor_interno")).IsNull());
  // Two items with one unknown barcode make one product; "SEM GTIN" takes its id as barcode.
  EXPECT_EQ(linhas(QStringLiteral("select mat_001, mat_003, mat_004, uni_001, cat_001, cso_codigo, sit_001 from "
                                  "materiais order by mat_001")),
            (QStringList{QStringLiteral("1|NOVO UM|7891000777777|2|1|102|4"),
                         QStringLiteral("2|NOVO TRES|2|1|1|102|4")}));
  EXPECT_EQ(linhas(QStringLiteral("select uni_001, uni_002, uni_003 from unidades order by uni_001")),
            (QStringList{QStringLiteral("1|UN|UN"), QStringLiteral("2|CX|CX")}));
  // The second item adds no row of its own: it shares product 1, which is linked through N1.
  EXPECT_EQ(linhas(QStringLiteral("select id_material, codigo_fornecedor from materiais_fornecedor order by 1, 2")),
            (QStringList{QStringLiteral("1|N1"), QStringLiteral("2|N3")}));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(campoItem(*f, n, "flag_encontrado"), QStringLiteral("True")) << n;
  // Although no product was created for it, the second item must point to the one made from the
  // first.
  EXPECT_EQ(campoItem(*f, 2, "id_produto_interno"), QStringLiteral("1"));
  // Nothing is pending any more.
  dialogos_->expectMessage(kAtencao, u8("Todos os dados de fornecedor e produtos já encontram-se no banco de dados!"));
  // A second click has nothing left to do, so it gives this message and asks no question.
  f->btImportarCadastrosClick();
}

// ----- importing

TEST_F(ImportacaoNFeTest, ImportaGravaAsLinhasELanca) {
  // Runs the whole import twice, with and without the taxes in the product's cost. The setting
  // changes the cost and the prices; the invoice total and the instalments remain the same.
  for (const bool comImpostos : {true, false}) {
    SCOPED_TRACE(comImpostos);
    // The second pass loads the same invoice again. With the rows of the first still there it
    // would be refused as already registered, and the product would not be created anew.
    conn().execScript(QStringLiteral(
        "delete from nota_entrada; delete from nota_entrada_item; delete from nota_entrada_duplicata;"
        "delete from nota_entrada_doc_referenciado; delete from cpagar; delete from movimentoestoque;"
        "delete from materiais; delete from materiais_fornecedor; delete from fornecedor;"));
    conn().exec(QStringLiteral("update empresas set inserir_custos_impostos_importacao_nfe = $1 where emp_001 = 1"),
                {comImpostos});
    Documento d;
    d.crt = crtRegimeNormal;
    d.parcelas = true;
    d.referencias = true;
    d.itens = {{"Q1", "7891000200200", "CERVEJA", "22030000", "5405", 10, 4.5, 0, 0, dfe::cst10, dfe::csosnVazio,
                3.00, 1.23}};
    const QString arquivo = gravar(d);
    auto f = carregar(arquivo);
    dialogos_->expectQuestion(u8("Confirma a importação dos dados de fornecedor e produtos desta nota?")).answer(ui::Yes);
    f->btImportarCadastrosClick();
    // IPI of 3.00 and substitution tax of 1.23 are spread over 10 units: 4.50 + 0.423 is 4.923,
    // stored as 4.92. Without the setting the cost is the document's price.
    EXPECT_EQ(valor(QStringLiteral("select mat_012 from materiais")).toDouble(), comImpostos ? 4.92 : 4.5);
    dialogos_->expectQuestion(u8("Confirma a importação desta nota?")).answer(ui::Yes);
    dialogos_->expectMessage(kAtencao, u8("Nota importada com sucesso!"));
    f->btnImportarNFeClick();
    // id_nota tells the caller which invoice was written. It is above 0 after a success and
    // remains 0 when the import fails.
    ASSERT_GT(f->id_nota, 0);
    EXPECT_EQ(valor(QStringLiteral("select max(id_nota_entrada) from nota_entrada")).toInt(), f->id_nota);
    // Situation 1 means that the invoice was posted in the same step. The CFOP comes from the
    // item, the entry keeps the document's total of 45 without taxes, and the stored XML must have
    // the length of the file.
    EXPECT_EQ(linhas(QStringLiteral("select numero, serie, data_emissao, cfop, valor_total, id_situacao, "
                                    "transp_modalidade, numero_fatura, length(xml_nfe) from nota_entrada")),
              QStringList{QStringLiteral("123|1|2024-05-31|5405|45|1|9|FAT-9|%1").arg(QFileInfo(arquivo).size())});
    // The unit price and the sale price follow the cost setting, while the substitution tax is
    // still kept in a column of its own.
    EXPECT_EQ(linhas(QStringLiteral("select item, tipo_item, cst, csosn, quantidade, valor_unitario, valor_venda, "
                                    "valor_icms_sub, id_situacao from nota_entrada_item")),
              QStringList{comImpostos ? QStringLiteral("1|M|10||10|4.9200|4.92|1.23|4") : QStringLiteral("1|M|10||10|4.5000|4.5|1.23|4")});
    EXPECT_EQ(linhas(QStringLiteral("select item, tipo_doc, numero_ecf, numero_cupom_ecf from "
                                    "nota_entrada_doc_referenciado order by item")),
              (QStringList{QStringLiteral("1|NFE||"), QStringLiteral("2|ECF|12|4567")}));
    // The total of 45 in two halves gives 22.5 each, with the document's own numbers and due
    // dates.
    EXPECT_EQ(linhas(QStringLiteral("select item, numero_duplicata, data_vencimento, valor from nota_entrada_duplicata "
                                    "order by item")),
              (QStringList{QStringLiteral("1|001|2026-06-20|22.5"), QStringLiteral("2|002|2026-07-20|22.5")}));
    // Posting creates one bill to pay per instalment and one stock movement for the single item.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cpagar")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentoestoque")).toInt(), 1);
  }
}

// The same supplier, number and year count as the same invoice. Once the stored one is moved to
// another year, the file can be imported again.
TEST_F(ImportacaoNFeTest, MesmaNotaNoMesmoAnoERecusada) {
  Documento d;
  d.itens = {{"Z1", "7891000300300", "ITEM"}};
  const QString arquivo = gravar(d);
  // The supplier and the product have to be registered before the first import. Later loads find
  // them, and the question about registering would not come up.
  bool primeira = true;
  auto importar = [&](bool esperaSucesso) {
    auto f = carregar(arquivo);
    if (primeira) {
      dialogos_->expectQuestion(u8("Confirma a importação dos dados de fornecedor e produtos desta nota?"))
          .answer(ui::Yes);
      f->btImportarCadastrosClick();
      primeira = false;
    }
    if (esperaSucesso) {
      dialogos_->expectQuestion(u8("Confirma a importação desta nota?")).answer(ui::Yes);
      dialogos_->expectMessage(kAtencao, u8("Nota importada com sucesso!"));
    } else {
      // The refusal comes before the confirmation, so this branch expects no question.
      dialogos_->expectMessage(kAtencao, u8("Esta nota já foi cadastrada!"));
    }
    f->btnImportarNFeClick();
  };
  importar(true);
  importar(false);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada")).toInt(), 1);
  // The document is from 2024. Moving the stored invoice to 2023 makes the year the one thing that
  // differs.
  conn().execScript(QStringLiteral("update nota_entrada set data_emissao = '2023-05-31'"));
  importar(true);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada")).toInt(), 2);
}

// The confirmation answered after another terminal imported the same invoice.
class OutroTerminalImporta : public ScriptedDialogs {
 public:
  // Runs once, at the moment the question appears and before it is answered.
  std::function<void()> antes;
  int message(const ui::MessageRequest& r) override {
    // The hook is emptied before it is called, so a second question or a dialog raised from inside
    // it cannot run it again.
    if (antes && r.text == u8("Confirma a importação desta nota?")) std::exchange(antes, {})();
    return ScriptedDialogs::message(r);
  }
};

// Covers the gap between the first check and the write: the check has to be made again after the
// user answers, otherwise the same goods would enter the stock twice.
TEST_F(ImportacaoNFeTest, AnInvoiceImportedMeanwhileOnAnotherTerminalIsPostedOnce) {
  Documento d;
  d.parcelas = true;
  d.itens = {{"Z1", "7891000300300", "ITEM"}};
  auto f = carregar(gravar(d));
  dialogos_->expectQuestion(u8("Confirma a importação dos dados de fornecedor e produtos desta nota?")).answer(ui::Yes);
  f->btImportarCadastrosClick();
  // The other terminal's invoice must carry the supplier just registered, since it counts as the
  // same invoice only for the same supplier.
  const int fornecedor = f->cdsNotaEntrada->FieldByName(QStringLiteral("id_fornecedor_interno")).AsInteger();
  ASSERT_GT(fornecedor, 0);
  {
    OutroTerminalImporta d2;
    // The check before the question finds nothing; the other terminal's
    // invoice is committed while the user answers.
    d2.antes = [&] {
      // Number 123 and the year 2024 equal those of the loaded document. The row has no items,
      // instalments or movements, so any found below would come from this import.
      conn().exec(QStringLiteral("insert into nota_entrada (id_empresa, id_fornecedor, id_usuario, id_situacao, numero, "
                                 "serie, data_emissao, data_entrada, cfop) values (1, $1, 1, 1, 123, 1, '2024-05-31', "
                                 "'2026-05-20', '5102')"),
                  {QVariant(fornecedor)});
    };
    d2.expectQuestion(u8("Confirma a importação desta nota?")).answer(ui::Yes);
    // The user has already said Yes, so this message comes from the second check, and the success
    // message must not follow.
    d2.expectMessage(kAtencao, u8("Esta nota já foi cadastrada!"));
    f->btnImportarNFeClick();
  }
  EXPECT_EQ(f->id_nota, 0);
  // The single invoice is the other terminal's. The counts below show that the refused import left
  // nothing in the dependent tables either.
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada")).toInt(), 1);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada_item")).toInt(), 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada_duplicata")).toInt(), 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentoestoque")).toInt(), 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from cpagar")).toInt(), 0);
}

// An ICMS code outside the known ones is left empty and named as pending. It must not turn into a
// default such as 00, neither in the item nor in a product created from it.
TEST_F(ImportacaoNFeTest, AnUnknownTaxCodeStaysEmptyToBeChosenAndNeverReachesAProduct) {
  // Layout 3.10 is read unvalidated: a monophasic ICMS code this system does not keep.
  Documento d;
  d.versao = 310;
  d.crt = crtRegimeNormal;
  // CST 61 can be written into the document but is not among the codes the import accepts.
  d.itens = {{"G1", "7891000500500", "ADITIVO", "27101259", "5656", 2, 6, 0, 0, dfe::cst61, dfe::csosnVazio}};
  auto f = carregar(gravar(d));
  ASSERT_EQ(itens(*f).RecordCount(), 1);
  EXPECT_EQ(campoItem(*f, 1, "cst_icms"), QString());  // not "00"
  EXPECT_EQ(campoItem(*f, 1, "cst_pis"), QStringLiteral("7"));
  // Names the codes still to be chosen. PIS came with a known code, so the CST is the single
  // entry.
  EXPECT_EQ(campoItem(*f, 1, "pendencia_fiscal"), QStringLiteral("CST"));
  // The review shows what is to be chosen and takes only a known code.
  {
    // The review is built directly on the loaded form and not shown as a modal window, so its
    // methods can be called one by one.
    TfrmImportacaoItensImportar r(nullptr, *f);
    EXPECT_EQ(r.lbPendencia->text(), QStringLiteral("Escolha o código: CST"));
    // The supplier is in the normal regime, whose items have a CST, so the CSOSN cannot be edited.
    EXPECT_FALSE(r.edCodigos.value(QStringLiteral("csosn"))->isEnabled());
    dialogos_->expectMessage(kAtencao, QStringLiteral("Código fiscal inválido: 61"));
    // Typing the unknown code by hand is refused like the one in the document, and the field stays
    // empty.
    EXPECT_FALSE(r.AlterarCodigoFiscal(QStringLiteral("cst_icms"), QStringLiteral("61")));
    EXPECT_EQ(campoItem(*f, 1, "cst_icms"), QString());
  }
  // A product created for it gets no code the document did not give.
  dialogos_->expectQuestion(u8("Confirma a importação dos dados de fornecedor e produtos desta nota?")).answer(ui::Yes);
  f->btImportarCadastrosClick();
  // The product is created without an ICMS code, while the known PIS code 7 is passed on.
  EXPECT_EQ(linhas(QStringLiteral("select coalesce(cst_consumidor::text, 'vazio'), pis_codigo_saida from materiais "
                                  "where mat_004 = '7891000500500'")),
            QStringList{QStringLiteral("vazio|7")});
  // Chosen in the review, the invoice keeps the choice.
  {
    TfrmImportacaoItensImportar r(nullptr, *f);
    // 60 is a known code, so it is accepted and the pending note disappears.
    EXPECT_TRUE(r.AlterarCodigoFiscal(QStringLiteral("cst_icms"), QStringLiteral("60")));
    EXPECT_TRUE(r.lbPendencia->text().isEmpty());
    EXPECT_EQ(r.edCodigos.value(QStringLiteral("cst_icms"))->text(), QStringLiteral("60"));
  }
  dialogos_->expectQuestion(u8("Confirma a importação desta nota?")).answer(ui::Yes);
  dialogos_->expectMessage(kAtencao, u8("Nota importada com sucesso!"));
  f->btnImportarNFeClick();
  EXPECT_EQ(linhas(QStringLiteral("select cst, cst_pis, cst_cofins from nota_entrada_item")), QStringList{"60|7|7"});
}

// The invoice is written as a whole or not at all. The server is made to fail in the middle, after
// the header and the first item have gone in.
TEST_F(ImportacaoNFeTest, FalhaNumItemNaoDeixaNota) {
  Documento d;
  d.parcelas = true;
  d.itens = {{"Y1", "7891000400400", "UM"}, {"Y2", "7891000400401", "DOIS"}};
  auto f = carregar(gravar(d));
  dialogos_->expectQuestion(u8("Confirma a importação dos dados de fornecedor e produtos desta nota?")).answer(ui::Yes);
  f->btImportarCadastrosClick();
  // The trigger lets item 1 pass and raises an error at item 2, so there is something written that
  // has to be undone.
  conn().execScript(QStringLiteral(
      "create or replace function falha_item() returns trigger language plpgsql as $$ begin "
      "  if new.item = 2 then raise exception 'falha no item 2'; end if; return new; end $$;"
      "create trigger falha_item before insert on nota_entrada_item for each row execute function falha_item();"));
  dialogos_->expectQuestion(u8("Confirma a importação desta nota?")).answer(ui::Yes);
  // The user sees the server's own text inside the message, so the cause of the failure is not
  // hidden.
  dialogos_->expectMessage(kAtencao).containing(QStringLiteral("falha no item 2"));
  f->btnImportarNFeClick();
  // Cascade removes the trigger along with its function. This comes before the checks so that
  // later tests can insert items again.
  conn().execScript(QStringLiteral("drop function falha_item() cascade;"));
  EXPECT_EQ(f->id_nota, 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada")).toInt(), 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada_item")).toInt(), 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada_duplicata")).toInt(), 0);
  // The registers created before stay.
  EXPECT_EQ(valor(QStringLiteral("select count(*) from materiais")).toInt(), 2);
}

TEST_F(ImportacaoNFeTest, PendenciasRecusamAImportacao) {
  conn().execScript(QStringLiteral(
      "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, cnpj, id_situacao, "
      "  data_cadastro, id_usuario_cadastro) values (50, 1, 'TRANSP', 'J', '33000167000101', 4, now(), 1)"));
  Documento d;
  // With a carrier in the document the supplier is not registered during loading, which is why
  // both supplier and product are missing here.
  d.carrier = true;
  auto f = carregar(gravar(d));
  // All the missing records are listed in one message. The import stops there, without asking for
  // confirmation.
  dialogos_->expectMessage(kAtencao,
                           u8("Impossível fazer a importação!\nFornecedor não encontrado no cadastro!\n"
                              "Produto(s) não encontrado(s) no cadastro! Faça a importação dos cadastros ou selecione "
                              "os registros correspondentes para cada item!\n"));
  f->btnImportarNFeClick();
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada")).toInt(), 0);
}

// ----- the review

TEST_F(ImportacaoNFeTest, QtdCaixaIdaEVolta) {
  Documento d;
  // Three boxes at 24, still counted as one unit per box.
  d.itens = {{"C1", "7891000500500", "CAIXA DE 12", "22021000", "5102", 3, 24}};
  auto f = carregar(gravar(d), [](TfrmImportacaoItensImportar& r) {
    // Twelve units per box turn 3 boxes at 24 into 36 units at 2. The value of the line remains
    // 72.
    EXPECT_TRUE(r.AlterarQtdCaixa(12));
    r.ConfirmouProcesso = true;
  });
  EXPECT_EQ(campoItem(*f, 1, "quantidade"), QStringLiteral("36"));
  EXPECT_EQ(campoItem(*f, 1, "valor_unitario"), QStringLiteral("2"));
  EXPECT_EQ(campoItem(*f, 1, "valor_venda"), QStringLiteral("2"));
  TfrmImportacaoItensImportar r(nullptr, *f);
  // Going back to 1 has to undo the earlier factor of 12: 36 units become 3 and the price returns
  // to 24. Multiplying the current quantity by the new factor would leave 36.
  EXPECT_TRUE(r.AlterarQtdCaixa(1));
  EXPECT_EQ(campoItem(*f, 1, "quantidade"), QStringLiteral("3"));
  EXPECT_EQ(campoItem(*f, 1, "valor_unitario"), QStringLiteral("24"));
  // Zero would divide the price by nothing, and a negative box makes no sense. Both are refused,
  // and the quantity and the factor keep their last valid values.
  for (double invalida : {0.0, -2.0}) {
    dialogos_->expectMessage(kAtencao, u8("Quantidade inválida!"));
    EXPECT_FALSE(r.AlterarQtdCaixa(invalida));
    EXPECT_EQ(campoItem(*f, 1, "quantidade"), QStringLiteral("3"));
    EXPECT_EQ(campoItem(*f, 1, "qtde_caixa"), QStringLiteral("1"));
  }
}

TEST_F(ImportacaoNFeTest, VinculoManualPorCodigoDeBarras) {
  conn().execScript(QStringLiteral(
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_018, id_setor, sit_001) values"
      "  (7, 1, 'ESCOLHIDO', '7891000600600', 50, 1, 4), (8, 2, 'OUTRA', '7891000600601', 0, 1, 4)"));
  Documento d;
  // Without a barcode or a known supplier code the item is loaded without a product, so the link
  // has to be made by hand.
  d.itens = {{"M1", "", "SEM VINCULO"}};
  auto f = carregar(gravar(d));
  TfrmImportacaoItensImportar r(nullptr, *f);
  // Typing the barcode links the product and takes over its margin of 50: the price of 10 becomes
  // a sale price of 15.
  r.AlterarCodRefInterno(QStringLiteral("7891000600600"));
  EXPECT_EQ(campoItem(*f, 1, "id_produto_interno"), QStringLiteral("7"));
  EXPECT_EQ(campoItem(*f, 1, "descricao_interna"), QStringLiteral("ESCOLHIDO"));
  EXPECT_EQ(campoItem(*f, 1, "valor_venda"), QStringLiteral("15"));
  // The search button: the chosen row's barcode links the item.
  r.AlterarCodRefInterno(QString());
  // An empty code removes the link, which puts the item back to not found before the search button
  // is tried.
  EXPECT_EQ(campoItem(*f, 1, "flag_encontrado"), QStringLiteral("False"));
  auto busca = kvtest::ModalScript::of<TfrmBuscaRegistro>([](TfrmBuscaRegistro& b) {
    // The search must be limited to the company in use, or it would offer product 8 of company 2.
    EXPECT_TRUE(b.filtro.contains(QStringLiteral("MAT.emp_001=1"))) << b.filtro.toStdString();
    // Plays the part of a chosen row: the barcode is the returned value, and the review treats it
    // like one typed in.
    b.valor_retorno = QStringLiteral("7891000600600");
    b.Tag = 1;
    return 1;
  });
  r.btBuscaProdutoClick();
  EXPECT_EQ(campoItem(*f, 1, "id_produto_interno"), QStringLiteral("7"));
  EXPECT_EQ(r.edCodRefInterno->text(), QStringLiteral("7891000600600"));
  // One code belongs to another company and the other exists nowhere. Both must clear the earlier
  // link completely, so that the item does not keep product 7.
  for (const char* desconhecido : {"7891000600601", "999"}) {
    r.AlterarCodRefInterno(QLatin1String(desconhecido));
    EXPECT_EQ(campoItem(*f, 1, "cod_ref_interno"), QString());
    EXPECT_EQ(campoItem(*f, 1, "id_produto_interno"), QString());
    EXPECT_EQ(campoItem(*f, 1, "flag_encontrado"), QStringLiteral("False"));
  }
}

// The product record in import mode, as the review fills it; saving writes a product.
class CadastroProdutoTeste : public QDialog, public TRegistroProduto {
 public:
  // Takes the place of the product form, with the product record's logic but no controls. The
  // review fills its Imp members before opening it and reads the generated product id afterwards.
  CadastroProdutoTeste() : TRegistroProduto(RamoProduto::Restaurante, 0) {}
};

TEST_F(ImportacaoNFeTest, NovoProdutoPeloFormularioEmModoImportacao) {
  // From here on the factory builds the test dialog under the real form's name. The earlier entry
  // is kept and put back at the end, for the tests that follow.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmDetalheProduto"), [](QWidget*, const QVariantList&) {
    return std::unique_ptr<QDialog>(new CadastroProdutoTeste());
  });
  Documento d;
  // The CFOP is written with a dot and must still be recognised: 5405 suggests CSOSN 500. For 1102
  // in the next item there is no suggestion.
  d.itens = {{"K1", "SEM GTIN", "COXINHA", "19059090", "5.405", 2, 3.5},
             {"K2", "7891000700700", "SUCO", "20098990", "1102", 1, 6}};
  auto f = carregar(gravar(d));
  TfrmImportacaoItensImportar r(nullptr, *f);
  struct Caso {
    int item;
    const char* csosn;
    bool salva;
  };
  for (const Caso& caso : {Caso{1, "500", true}, Caso{2, "", false}}) {
    SCOPED_TRACE(caso.item);
    // The review works on the current item, so the cursor chooses the one for which a product is
    // created.
    itens(*f).setRecNo(caso.item);
    QString csosn, nome, ean;
    double custo = -1;
    // Copies what the review passed in, because the dialog is destroyed before the checks are
    // made.
    kvtest::ModalScript cadastro([&](QDialog& dlg) {
      auto& p = dynamic_cast<CadastroProdutoTeste&>(dlg);
      EXPECT_TRUE(p.ModoImportacao);
      csosn = p.ImpCsosn;
      nome = p.ImpNome;
      ean = p.ImpEan;
      custo = p.ImpVlrCusto;
      if (caso.salva) {
        // Does what a real save would do: the product is in the table, the record holds the final
        // name and barcode, and the new id is reported back. The name differs from the document's
        // to show which one the item takes.
        conn().execScript(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor, sit_001, "
                                         "ncm) values (20, 1, 'COXINHA DE FRANGO', '2000', 1, 4, '19059090')"));
        p.AtribuirSemRegras(QStringLiteral("mat_003"), QStringLiteral("COXINHA DE FRANGO"));
        p.AtribuirSemRegras(QStringLiteral("mat_004"), QStringLiteral("2000"));
        p.ImpCodProdutoGerado = 20;
      }
      return 1;
    });
    r.C1Click();
    EXPECT_EQ(csosn, QLatin1String(caso.csosn));
    EXPECT_EQ(nome, caso.item == 1 ? QStringLiteral("COXINHA") : QStringLiteral("SUCO"));
    EXPECT_EQ(custo, caso.item == 1 ? 3.5 : 6.0);
    if (caso.item == 1) {
      // "SEM GTIN" says that there is no barcode, so it must not be offered as the new product's
      // barcode.
      EXPECT_NE(ean, QStringLiteral("SEM GTIN"));
    }
    // Closing the form without saving leaves the item without a product, even though the dialog
    // ended with the same result.
    EXPECT_EQ(campoItem(*f, caso.item, "flag_encontrado"), caso.salva ? QStringLiteral("True") : QStringLiteral("False"));
  }
  EXPECT_EQ(campoItem(*f, 1, "id_produto_interno"), QStringLiteral("20"));
  // After saving, the item shows the name the user gave the product, no longer the one from the
  // document.
  EXPECT_EQ(campoItem(*f, 1, "descricao"), QStringLiteral("COXINHA DE FRANGO"));
  SubstituirFormulario(QStringLiteral("TfrmDetalheProduto"), anterior);
}

// Product id 2 exists in both companies, so an update by id alone would change the other company's
// product as well.
TEST_F(ImportacaoNFeTest, DivergenciaDeNcmAtualizaSoOsProdutosDaEmpresa) {
  conn().execScript(QStringLiteral(
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor, sit_001, ncm) values"
      "  (1, 1, 'IGUAL', '7891000800800', 1, 4, '22021000'),"
      "  (2, 1, 'DIFERENTE', '7891000800801', 1, 4, '11111111'),"
      "  (2, 2, 'OUTRA EMPRESA', '7891000800801', 1, 4, '11111111')"));
  Documento d;
  // One item with equal codes, one that differs, and one without a product. The first must not be
  // listed.
  d.itens = {{"D1", "7891000800800", "IGUAL", "22021000"},
             {"D2", "7891000800801", "DIFERENTE", "22030000"},
             {"D3", "SEM GTIN", "SEM PRODUTO", "19059090"}};
  auto f = carregar(gravar(d));
  TfrmImportacaoItensImportar r(nullptr, *f);
  QStringList listados;
  kvtest::ModalScript divergencia([&](QDialog& dlg) {
    // The cast to a reference throws if some other window opened, so the rest of the handler can
    // rely on the type.
    auto& dv = dynamic_cast<TfrmImportacaoDivergenciaNCM&>(dlg);
    for (dv.CdsDados->First(); !dv.CdsDados->Eof(); dv.CdsDados->Next()) {
      QStringList c;
      for (const char* campo : {"CODIGo", "EAN", "PRODUTO", "NCM_XML", "NCM_CADASTRO"})
        c << dv.CdsDados->FieldByName(QLatin1String(campo)).AsString();
      listados << c.join(QLatin1Char('|'));
    }
    dialogos_->expectMessage(kAtencao, u8("Atualização de NCM realizada com sucesso!"));
    dv.btSalvarClick();
    // This message comes after the window is closed, when the review goes on and meets the item
    // without a product. It is therefore added last.
    dialogos_->expectMessage(kAtencao).containing(u8("Produto(s) não encontrado(s) no cadastro!"));
    return 1;
  });
  r.btSalvarClick();
  // The row holds id, barcode, name, the document's code and the registered code. An item without
  // a product is listed with id 0 and an empty registered code.
  EXPECT_EQ(listados, (QStringList{QStringLiteral("2|7891000800801|DIFERENTE|22030000|11111111"),
                                   QStringLiteral("0||SEM PRODUTO|19059090|")}));
  // Updating the codes does not confirm the review, since one item still lacks its product.
  EXPECT_FALSE(r.ConfirmouProcesso);
  EXPECT_EQ(linhas(QStringLiteral("select mat_001, emp_001, ncm from materiais order by emp_001, mat_001")),
            (QStringList{QStringLiteral("1|1|22021000"), QStringLiteral("2|1|22030000"),
                         QStringLiteral("2|2|11111111")}));
}

TEST_F(ImportacaoNFeTest, SemDivergenciaConfirmaSemMostrarALista) {
  conn().execScript(QStringLiteral(
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor, sit_001, ncm) values"
      "  (1, 1, 'IGUAL', '7891000800800', 1, 4, '22021000')"));
  Documento d;
  d.itens = {{"D1", "7891000800800", "IGUAL", "22021000"}};
  auto f = carregar(gravar(d));
  TfrmImportacaoItensImportar r(nullptr, *f);
  // Any window that opens fails the test: with nothing to compare, the list must be skipped.
  kvtest::ModalScript nenhum([](QDialog&) { ADD_FAILURE() << "divergence shown"; return 0; });
  r.btSalvarClick();
  EXPECT_TRUE(r.ConfirmouProcesso);
}

TEST_F(ImportacaoNFeTest, CancelarARevisaoPerguntaELimpa) {
  Documento d;
  const QString arquivo = gravar(d);
  const QString pergunta =
      u8("Deseja realmente cancelar a importação da Nota? \n\nTodo o processo de importação será abortado!");
  auto f = carregar(arquivo, [&](TfrmImportacaoItensImportar& r) {
    // Answering No must bring the user back to the review with nothing changed, so the same button
    // can be pressed again in the same session.
    dialogos_->expectQuestion(pergunta).answer(ui::No);
    r.btCancelaClick();
    EXPECT_FALSE(r.ConfirmouProcesso);
    dialogos_->expectQuestion(pergunta).answer(ui::Yes);
    r.btCancelaClick();
  });
  // An unconfirmed review empties both tables and the loaded document, so nothing of the cancelled
  // invoice can be imported later.
  EXPECT_TRUE(cab(*f).IsEmpty());
  EXPECT_TRUE(itens(*f).IsEmpty());
  EXPECT_EQ(f->VUVeNFe->NotasFiscais().Count(), 0);
}

// The calculation and code rules by themselves, without database or form, so the plain TEST is
// enough.
TEST(ImportacaoNFeRegras, CodigosEMargens) {
  using namespace importacaonfe;
  struct Barras {
    const char* codigo;
    bool ehBarras;
  };
  // Accepted are 8 or 13 characters, all of them digits. Seven or 14 digits, text, an empty string
  // and a letter among 13 characters are refused.
  for (const Barras& b : {Barras{"7891000100103", true}, Barras{"12345678", true}, Barras{"1234567", false},
                          Barras{"17891000100100", false}, Barras{"SEM GTIN", false}, Barras{"", false},
                          Barras{"78910001A0103", false}})
    EXPECT_EQ(EhCodigoBarras(QLatin1String(b.codigo)), b.ehBarras) << b.codigo;
  // The number has lost its leading zero and gets it back: 1001000 becomes 01001000. Zero means
  // that there is no zip code and gives an empty string.
  EXPECT_EQ(CepOitoDigitos(1001000), QStringLiteral("01001000"));
  EXPECT_EQ(CepOitoDigitos(0), QString());
  // Taxes are spread over the quantity and the result is rounded to cents: 4.5 + (3.0 + 1.23) / 10
  // = 4.923, which gives 4.92. With false the taxes are ignored.
  EXPECT_EQ(CustoUnitario(true, 4.5, 3.0, 1.23, 10), 4.92);
  EXPECT_EQ(CustoUnitario(false, 4.5, 3.0, 1.23, 10), 4.5);
  struct Cfop {
    const char* cfop;
    const char* csosn;
  };
  // The dot in the CFOP makes no difference. A null in the table means that no code is suggested,
  // which differs from suggesting an empty one.
  for (const Cfop& c : {Cfop{"5102", "102"}, Cfop{"5.102", "102"}, Cfop{"5405", "500"}, Cfop{"5.405", "500"},
                        Cfop{"5403", "400"}, Cfop{"5.403", "400"}, Cfop{"1102", nullptr}, Cfop{"", nullptr}}) {
    const auto s = CsosnSugeridoPorCfop(QLatin1String(c.cfop));
    EXPECT_EQ(s.has_value(), c.csosn != nullptr) << c.cfop;
    if (s && c.csosn) {
      EXPECT_EQ(*s, QLatin1String(c.csosn));
    }
  }
  // A code outside the known ones is no code (never "00" or 101).
  EXPECT_EQ(CstIcmsDoCodigo(QStringLiteral("00")), 0);
  // The missing value is kept apart from 0, because 0 is the real code "00".
  EXPECT_FALSE(CstIcmsDoCodigo(QStringLiteral("61")).has_value());
  EXPECT_EQ(CstIcmsDoCodigo(QStringLiteral("90")), 90);
  EXPECT_FALSE(CsosnDoCodigo(QString()).has_value());
  EXPECT_EQ(CsosnDoCodigo(QStringLiteral("101")), 101);
  EXPECT_EQ(CsosnDoCodigo(QStringLiteral("900")), 900);
  EXPECT_FALSE(CstPisCofinsDoCodigo(QStringLiteral("57")).has_value());
  EXPECT_EQ(CstPisCofinsDoCodigo(QStringLiteral("73")), 73);
  // The comparison is exact and the expected value shows the remainder of binary arithmetic: the
  // margin is returned unrounded.
  EXPECT_EQ(MargemDoValorVenda(13, 10), 30.000000000000004);
  EXPECT_EQ(MargemDoValorVenda(5, 0), 0.0);  // a free item loads with margin 0
  // A negative margin gives no sale price at all, so a caller has to test the result before using
  // it.
  EXPECT_FALSE(ValorVendaDaMargem(-1, 10).has_value());
}

}  // namespace
