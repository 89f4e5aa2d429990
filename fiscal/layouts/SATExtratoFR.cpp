// The template-driven CF-e receipt: its data sets and the template engine seam.
#include "fiscal/layouts/SATExtratoFR.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/report/Codigos.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "shell/Projeto.h"

namespace vvnSAT {

using dfe::Currency;
using db::FieldType;

namespace {

// The engine when none is installed: every template is refused.
class MotorRecusa : public TMotorModeloFR {
 public:
  // Throws instead of returning false, so the caller gets the message and no print or export
  // follows. In a print call the exception leaves through Executar, whose guard still resets the
  // print kind and the stream.
  bool Preparar(const TExecucaoModeloFR&) override {
    throw EVUVeSATExtratoFR(QStringLiteral("Modelo de extrato FastReport não suportado nesta versão."));
  }
  // The empty bodies are enough: printing and exporting follow a Preparar that returned true, and
  // this engine's Preparar never returns.
  void Previsualizar() override {}
  void Imprimir() override {}
  void ExportarPDF(const TExportacaoPDFFR&, const QString&, QIODevice*) override {}
  void ExportarHTML(const QString&, bool) override {}
};

// A function-local static is built on first use, so a factory can be installed from another file's
// static initialiser without depending on initialisation order.
FabricaMotorModeloFR& fabricaMotor() {
  static FabricaMotorModeloFR f;
  return f;
}

QString digitos(const QString& s) {
  QString r;
  for (QChar c : s)
    if (c.isDigit()) r += c;
  return r;
}

QString dinheiro(Currency v) { return txt::FormatFloat(QStringLiteral(",0.00"), v.ToDouble()); }
QString numeroNove(int n) { return txt::FormatFloat(QStringLiteral("000,000,000"), n); }
bool positivo(Currency v) { return v > Currency(); }

// The QR code of a text as a picture: one pixel per module, black on white,
// UTF-8 without the byte-order mark.
QImage imagemQRCode(const QString& texto) {
  return rpt::ModulosQRCode(texto, false).convertToFormat(QImage::Format_RGB32);
}

void definir(db::MemTable& t, std::initializer_list<std::tuple<const char*, FieldType, int>> campos) {
  t.clearFields();
  for (const auto& [nome, tipo, tamanho] : campos) t.addField(QString::fromLatin1(nome), tipo, tamanho);
  t.CreateDataSet();
}

// Closes the set, recreates it empty and appends the rows `preencher` posts.
void reabrir(db::MemTable& t) {
  // The field list from definir is kept, so only the rows of the previous receipt go. Appending
  // and posting the new rows is left to the caller.
  t.Close();
  t.CreateDataSet();
}

}  // namespace

// The old factory is moved out and the static refilled at once, so the caller can hand the
// returned one back later to restore it. Receipts that already exist keep their engine, because
// the factory is called once, in their constructor.
FabricaMotorModeloFR DefinirMotorModeloExtrato(FabricaMotorModeloFR fabrica) {
  FabricaMotorModeloFR anterior = std::move(fabricaMotor());
  fabricaMotor() = std::move(fabrica);
  return anterior;
}

TVUVeSATExtratoFR::TVUVeSATExtratoFR(QObject* AOwner) : TVUVeSATExtratoReportClass(AOwner) { CriarDataSets(); }

// The engine was given raw pointers to the data sets, so it is destroyed first, while they are
// still alive.
TVUVeSATExtratoFR::~TVUVeSATExtratoFR() { frxReport.reset(); }

void TVUVeSATExtratoFR::CriarDataSets() {
  // An installed factory is expected to return an engine, since frxReport is called later without
  // a null test.
  frxReport = fabricaMotor() ? fabricaMotor()() : std::make_unique<MotorRecusa>();
  using F = FieldType;
  // Chave is wider than Id because it holds the same key with blanks between groups of four: 44
  // digits make 11 groups and 10 blanks, 54 characters in a field of 60. Templates refer to these
  // names, so renaming a field breaks them.
  definir(cdsIdentificacao, {{"Id", F::String, 44},
                             {"Chave", F::String, 60},
                             {"Protocolo", F::String, 120},
                             {"tpAmb", F::Integer, 0},
                             {"nserieSAT", F::String, 15},
                             {"nCFe", F::String, 15},
                             {"dhEmi", F::DateTime, 0},
                             {"CPFConsumidor", F::String, 45},
                             {"IdCanc", F::String, 44},
                             {"ChaveCanc", F::String, 60},
                             {"nCFeCanc", F::String, 15},
                             {"dhEmiCanc", F::DateTime, 0}});
  definir(cdsEmitente, {{"CNPJ", F::String, 18},
                        {"IE", F::String, 14},
                        {"IM", F::String, 14},
                        {"xNome", F::String, 60},
                        {"xFant", F::String, 60},
                        {"xLgr", F::String, 60},
                        {"Nro", F::String, 60},
                        {"xBairro", F::String, 60},
                        {"xMun", F::String, 60},
                        {"CEP", F::String, 9},
                        {"email", F::String, 60},
                        {"site", F::String, 60}});
  definir(cdsParametros, {{"Imagem", F::String, 256},
                          {"Sistema", F::String, 150},
                          {"Usuario", F::String, 60},
                          {"QrCodeCarregado", F::Blob, 1000},
                          {"LogoCarregado", F::Blob, 0},
                          {"QtdeItens", F::Integer, 0},
                          {"MsgAppQRCode", F::String, 150}});
  // Float fields leave the number format to the template. The String amounts (vTR, vOutro, vDesc,
  // Valorliquido, ValorAcrescimos) arrive already formatted, so a template prints them as they
  // are.
  definir(cdsDadosProdutos, {{"nItem", F::Integer, 0},
                             {"ChaveCFe", F::String, 50},
                             {"cProd", F::String, 60},
                             {"xProd", F::String, 120},
                             {"CFOP", F::String, 4},
                             {"uCom", F::String, 6},
                             {"qCom", F::Float, 0},
                             {"vUnCom", F::Float, 0},
                             {"vProd", F::Float, 0},
                             {"indRegra", F::String, 1},
                             {"vItem", F::Float, 0},
                             {"vTR", F::String, 25},
                             {"vOutro", F::String, 18},
                             {"vDesc", F::String, 18},
                             {"vBC", F::Float, 0},
                             {"vDeducISSQN", F::Float, 0},
                             {"Valorliquido", F::String, 18},
                             {"ValorAcrescimos", F::String, 18}});
  definir(cdsInformacoesAdicionais, {{"infAdic", F::String, 6900}, {"obsFisco", F::String, 6900}});
  definir(cdsCalculoImposto, {{"vICMS", F::Float, 0},
                              {"vProd", F::Float, 0},
                              {"vPIS", F::Float, 0},
                              {"vCOFINS", F::Float, 0},
                              {"vCFe", F::Float, 0},
                              {"vTotPago", F::Float, 0},
                              {"vTroco", F::Float, 0},
                              {"vPISST", F::Float, 0},
                              {"vCOFINSST", F::Float, 0},
                              {"vAcresSubtot", F::Float, 0},
                              {"vDescSubtot", F::Float, 0},
                              {"vCFeLei12741", F::Float, 0},
                              {"vDescAcresItens", F::String, 18}});
  definir(cdsFormaPagamento, {{"tPag", F::String, 17}, {"vMP", F::Float, 0}});
  definir(cdsEntrega, {{"EnderecoEntrega", F::String, 310}});
}

// Returns the component's own engine: the caller must not delete it, and the pointer dies with the
// component. An empty FastExtrato gives null here, where the print methods throw; a bad .fr3 path
// or a refusing engine still throws.
TMotorModeloFR* TVUVeSATExtratoFR::PreparedReport() {
  if (FastExtrato.trimmed().isEmpty()) return nullptr;
  return PrepararExtrato(nullptr, nullptr) ? frxReport.get() : nullptr;
}

// Gathers template, options and documents into one record, fills the data sets and calls the
// engine. Template errors are raised before a document is looked for, so a wrong path throws even
// when there is nothing to print.
bool TVUVeSATExtratoFR::PrepararExtrato(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) {
  TExecucaoModeloFR ex;
  ex.dataSets = {{QStringLiteral("Identificacao"), &cdsIdentificacao},
                 {QStringLiteral("Emitente"), &cdsEmitente},
                 {QStringLiteral("Parametros"), &cdsParametros},
                 {QStringLiteral("DadosProdutos"), &cdsDadosProdutos},
                 {QStringLiteral("InformacoesAdicionais"), &cdsInformacoesAdicionais},
                 {QStringLiteral("CalculoImposto"), &cdsCalculoImposto},
                 {QStringLiteral("FormaPagamento"), &cdsFormaPagamento},
                 {QStringLiteral("DadosEntrega"), &cdsEntrega}};
  if (FastExtrato.trimmed().isEmpty())
    throw EVUVeSATExtratoFR(QStringLiteral("Caminho do arquivo de impressão do Extrato SAT não assinalado."));
  // The last four characters decide: a name ending in .fr3, in upper or lower case, is read from
  // disk. Everything else is taken as template text and passed on as Windows-1252 bytes, with
  // arquivo left empty.
  if (FastExtrato.right(4).toUpper() != QStringLiteral(".FR3")) {
    ex.modelo = txt::ToCp1252(FastExtrato);  // the setting is the template itself
  } else {
    QFile f(FastExtrato);
    if (!QFileInfo(FastExtrato).isFile() || !f.open(QIODevice::ReadOnly))
      throw EVUVeSATExtratoFR(
          QStringLiteral("Caminho do arquivo de impressão do Extrato SAT \"%1\" inválido.").arg(FastExtrato));
    ex.arquivo = FastExtrato;
    ex.modelo = f.readAll();
  }
  ex.copias = NumCopias();
  ex.dialogoImpressao = MostraSetup;
  ex.progresso = MostraStatus;
  ex.modoImpressao = PrintMode;
  ex.imprimirNaFolha = PrintOnSheet;
  ex.impressora = Impressora;
  ex.variaveis.insert(QStringLiteral("isCancelado"), FTipoImpressao == tiCancelado ? 1 : 0);

  // Documents passed in come first; the component's own are the fallback. On that path DefinirCFe
  // must run before CFe is read, because CFe is what that call selects.
  if (ACFe) {
    FCFe = ACFe;
    if (ACFeCanc) FCFeCanc = ACFeCanc;
  } else if (VUVeSAT()) {
    DefinirCFe(nullptr);
    FCFe = CFe;
    if (ACFeCanc)
      FCFeCanc = ACFeCanc;
    else if (VUVeSAT()->CFeCanc)
      FCFeCanc = VUVeSAT()->CFeCanc;
  } else {
    // Neither a document nor a VUVeSAT(): nothing was filled, the engine is not called, and the
    // print methods quietly do nothing.
    return false;
  }
  // Runs before Preparar, so the sets hold this receipt even when the engine refuses the template.
  PreencherDataSets();

  // What the report's before-print handler draws and hides.
  const QString qr = CalcularConteudoQRCode(*FCFe);
  if (!qr.isEmpty()) ex.imagens.insert(QStringLiteral("ImgQrCode"), imagemQRCode(qr));
  if (FTipoImpressao == tiResumido)
    ex.ocultos = {QStringLiteral("GroupHeader1"), QStringLiteral("DadosProdutos"), QStringLiteral("DadosPagamentoHeader")};
  if (FTipoImpressao == tiCancelado) {
    // A cancellation can show two codes: the cancelled sale's under ImgQrCodeCupom and, when a
    // cancellation document is held, its own under ImgQrCodeCancelado, built from that document's
    // key, time, total, customer and signature.
    ex.imagens.insert(QStringLiteral("ImgQrCodeCupom"), imagemQRCode(qr));
    if (FCFeCanc) {
      const vvnCFe::TCFeCanc& c = *FCFeCanc;
      ex.imagens.insert(QStringLiteral("ImgQrCodeCancelado"),
                        imagemQRCode(CalcularConteudoQRCode(c.infCFe.ID, c.ide.dhEmi, c.Total.vCFe,
                                                            c.Dest.CNPJCPF.trimmed(), c.ide.assinaturaQRCODE)));
    }
  }
  // Margins above zero replace the template's.
  ex.margemSuperior = MargemSuperior > 0 ? MargemSuperior : 0;
  ex.margemInferior = MargemInferior > 0 ? MargemInferior : 0;
  ex.margemEsquerda = MargemEsquerda > 0 ? MargemEsquerda : 0;
  ex.margemDireita = MargemDireita > 0 ? MargemDireita : 0;
  // ex lives only until this return, while preview, print and export come later, so an engine has
  // to keep what it still needs from it. The data sets outlive the call.
  return frxReport->Preparar(ex);
}

// Needs FCFe set, as it is dereferenced at once; FCFeCanc may be null. The item and payment sets
// get one row per entry, the delivery address one or none, and the others exactly one.
void TVUVeSATExtratoFR::PreencherDataSets() {
  const vvnCFe::TCFe& cfe = *FCFe;
  const bool teste = cfe.ide.tpAmb == dfe::taHomologacao;

  reabrir(cdsParametros);
  cdsParametros.Append();
  if (!Logo.isEmpty()) {
    cdsParametros.FieldByName(QStringLiteral("Imagem")).setAsString(Logo);
    QFile f(Logo);
    // Like the template setting, Logo may be a path or the content itself: a readable file gives
    // its bytes, anything else goes in as the Windows-1252 bytes of the setting.
    cdsParametros.FieldByName(QStringLiteral("LogoCarregado"))
        .setAsBytes(QFileInfo(Logo).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : txt::ToCp1252(Logo));
  }
  cdsParametros.FieldByName(QStringLiteral("Sistema"))
      .setAsString(Sistema.isEmpty() ? QStringLiteral("Projeto VUVe - ") + Projeto.sSiteDevSistema : Sistema);
  cdsParametros.FieldByName(QStringLiteral("Usuario")).setAsString(Usuario);
  cdsParametros.FieldByName(QStringLiteral("QtdeItens")).setAsInteger(cfe.Det.Count());
  cdsParametros.FieldByName(QStringLiteral("MsgAppQRCode")).setAsString(MsgAppQRCode);
  cdsParametros.Post();

  reabrir(cdsIdentificacao);
  cdsIdentificacao.Append();
  auto id = [&](const char* n) -> db::Field& { return cdsIdentificacao.FieldByName(QString::fromLatin1(n)); };
  id("Id").setAsString(digitos(cfe.infCFe.ID));
  id("Chave").setAsString(dfe::FormatarChaveAcesso(cfe.infCFe.ID));
  id("tpAmb").setAsInteger(teste ? 2 : 1);
  id("nserieSAT").setAsString(numeroNove(cfe.ide.nserieSAT));
  // A test document shows zeros instead of its number, here and for the cancellation below, which
  // follows the sale's environment and not its own.
  id("nCFe").setAsString(teste ? QStringLiteral("000.000.000") : numeroNove(cfe.ide.nCFe));
  id("dhEmi").setAsDateTime(cfe.ide.dhEmi.ComoUTC());
  const QString doc = cfe.Dest.CNPJCPF;
  // The stored length picks the label before digitos runs: 14 characters are a CNPJ, any other
  // non-empty value a CPF. CNPJCPF is therefore expected as bare digits.
  if (doc.isEmpty())
    id("CPFConsumidor").setAsString(QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"));
  else if (doc.size() == 14)
    id("CPFConsumidor").setAsString(QStringLiteral("CONSUMIDOR - CNPJ %1").arg(dfe::FormatarCNPJ(digitos(doc))));
  else
    id("CPFConsumidor").setAsString(QStringLiteral("CONSUMIDOR - CPF %1").arg(dfe::FormatarCPF(digitos(doc))));
  if (FCFeCanc) {
    const vvnCFe::TCFeCanc& c = *FCFeCanc;
    id("IdCanc").setAsString(digitos(c.infCFe.ID));
    id("ChaveCanc").setAsString(dfe::FormatarChaveAcesso(c.infCFe.ID));
    id("nCFeCanc").setAsString(teste ? QStringLiteral("000.000.000") : numeroNove(c.ide.nCFe));
    id("dhEmiCanc").setAsDateTime(c.ide.dhEmi.ComoUTC());
  }
  cdsIdentificacao.Post();

  reabrir(cdsEmitente);
  cdsEmitente.Append();
  auto em = [&](const char* n, const QString& v) { cdsEmitente.FieldByName(QString::fromLatin1(n)).setAsString(v); };
  const vvnCFe::TenderEmit& en = cfe.Emit.EnderEmit;
  em("CNPJ", dfe::FormatarCNPJ(cfe.Emit.CNPJ));
  em("IE", cfe.Emit.IE);
  em("IM", cfe.Emit.IM);
  em("xNome", cfe.Emit.xNome);
  em("xFant", cfe.Emit.xFant);
  em("xLgr", en.xLgr);
  em("Nro", en.nro);
  em("xBairro", en.xBairro);
  em("xMun", en.xMun);
  // The CEP is held as a number, so lost leading zeros are put back first: 1234567 becomes
  // 01234567, then 01234-567.
  em("CEP", dfe::FormatarCEP(QStringLiteral("%1").arg(en.CEP, 8, 10, QLatin1Char('0'))));
  em("email", Email);
  em("site", Site);
  cdsEmitente.Post();

  reabrir(cdsDadosProdutos);
  for (int i = 0; i < cfe.Det.Count(); ++i) {
    const vvnCFe::TDetCollectionItem& it = cfe.Det.Items(i);
    const vvnCFe::TProd& p = it.Prod;
    cdsDadosProdutos.Append();
    auto f = [&](const char* n) -> db::Field& { return cdsDadosProdutos.FieldByName(QString::fromLatin1(n)); };
    // The row number is the position in the list, counted from 1, not the item's own nItem.
    f("nItem").setAsInteger(i + 1);
    f("ChaveCFe").setAsString(cfe.infCFe.ID);
    f("cProd").setAsString(p.cProd.trimmed());
    f("xProd").setAsString(QString(p.xProd).replace(QLatin1Char(';'), QChar(13)));
    f("CFOP").setAsString(p.CFOP);
    f("uCom").setAsString(p.uCom);
    f("qCom").setAsFloat(p.qCom);
    f("vUnCom").setAsFloat(p.vUnCom);
    f("vProd").setAsFloat(p.vProd.ToDouble());
    f("indRegra").setAsString(dfe::indRegraToStr(p.indRegra));
    f("vItem").setAsFloat(p.vItem.ToDouble());
    f("vTR").setAsString(positivo(it.Imposto.vItem12741)
                             ? QStringLiteral(" (") + dinheiro(it.Imposto.vItem12741) + QStringLiteral(") ")
                             : QString());
    f("vOutro").setAsString(dinheiro(p.vOutro));
    f("vDesc").setAsString(dinheiro(p.vDesc));
    f("vBC").setAsFloat(it.Imposto.ISSQN.vBC.ToDouble());
    f("vDeducISSQN").setAsFloat(it.Imposto.ISSQN.vDeducISSQN.ToDouble());
    // Each of the two figures applies a single adjustment: with vProd 10.00, vDesc 1.50 and vOutro
    // 0.50 they are 8.50 and 10.50, not the combined 9.00.
    f("Valorliquido").setAsString(dinheiro(p.vProd - p.vDesc));
    f("ValorAcrescimos").setAsString(dinheiro(p.vProd + p.vOutro));
    cdsDadosProdutos.Post();
  }

  reabrir(cdsInformacoesAdicionais);
  cdsInformacoesAdicionais.Append();
  cdsInformacoesAdicionais.FieldByName(QStringLiteral("infAdic"))
      .setAsString(QString(cfe.InfAdic.infCpl).replace(QLatin1Char(';'), QStringLiteral("\r\n")));
  QString obs;
  if (cfe.Emit.cRegTrib == dfe::RTSimplesNacional)
    obs = QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
  for (const vvnCFe::TobsFiscoCollectionItem& o : cfe.obsFisco) obs += o.xCampo + QLatin1Char('-') + o.xTexto;
  cdsInformacoesAdicionais.FieldByName(QStringLiteral("obsFisco")).setAsString(obs);
  cdsInformacoesAdicionais.Post();

  reabrir(cdsCalculoImposto);
  cdsCalculoImposto.Append();
  auto ci = [&](const char* n, Currency v) { cdsCalculoImposto.FieldByName(QString::fromLatin1(n)).setAsFloat(v.ToDouble()); };
  const vvnCFe::TICMSTot& t = cfe.Total.ICMSTot;
  ci("vICMS", t.vICMS);
  ci("vProd", t.vProd);
  ci("vPIS", t.vPIS);
  ci("vCOFINS", t.vCOFINS);
  ci("vCFe", cfe.Total.vCFe);
  // The amount handed over is rebuilt as total plus change: 47.30 with 2.70 change gives 50.00.
  // Without change both fields stay unset.
  if (positivo(cfe.Pagto.vTroco)) {
    ci("vTotPago", cfe.Total.vCFe + cfe.Pagto.vTroco);
    ci("vTroco", cfe.Pagto.vTroco);
  }
  ci("vPISST", t.vPISST);
  ci("vCOFINSST", t.vCOFINSST);
  ci("vAcresSubtot", cfe.Total.DescAcrEntr.vAcresSubtot);
  ci("vDescSubtot", cfe.Total.DescAcrEntr.vDescSubtot);
  ci("vCFeLei12741", cfe.Total.vCFeLei12741);
  // The discount is tested first: with 3.00 off and 1.00 extra the text shows minus 3.00, not the
  // net 2.00. With neither, the text is empty.
  QString descAcr;
  if (positivo(t.vDesc))
    descAcr = txt::FormatFloat(QStringLiteral("-,0.00"), t.vDesc.ToDouble());
  else if (positivo(t.vOutro))
    descAcr = txt::FormatFloat(QStringLiteral("+,0.00"), t.vOutro.ToDouble());
  cdsCalculoImposto.FieldByName(QStringLiteral("vDescAcresItens")).setAsString(descAcr);
  cdsCalculoImposto.Post();

  reabrir(cdsFormaPagamento);
  for (const vvnCFe::TMPCollectionItem& mp : cfe.Pagto) {
    cdsFormaPagamento.Append();
    cdsFormaPagamento.FieldByName(QStringLiteral("tPag")).setAsString(dfe::CodigoMPToDescricao(mp.cMP));
    cdsFormaPagamento.FieldByName(QStringLiteral("vMP")).setAsFloat(mp.vMP.ToDouble());
    cdsFormaPagamento.Post();
  }

  reabrir(cdsEntrega);
  const vvnCFe::TEntrega& e = cfe.Entrega;
  if (!e.xLgr.isEmpty()) {
    cdsEntrega.Append();
    // The five-argument arg fills the places in one pass, so a percent sign followed by a digit
    // inside an address is not replaced again.
    cdsEntrega.FieldByName(QStringLiteral("EnderecoEntrega"))
        .setAsString(QStringLiteral("%1, nº %2 - %3 - %4 %5").arg(e.xLgr, e.nro, e.xBairro, e.xMun, e.UF));
    cdsEntrega.Post();
  }
}

// Expects a report already prepared. SVG and PNG have no export of their own and come out as PDF.
void TVUVeSATExtratoFR::ImprimirOuExportar() {
  switch (Filtro) {
    case fiNenhum:
      if (MostraPreview)
        frxReport->Previsualizar();
      else
        frxReport->Imprimir();
      break;
    case fiPDF:
    case fiSVG:
    case fiPNG:
      GerarPDF();
      break;
    case fiHTML:
      GerarHTML();
      break;
  }
  FTipoImpressao = tiNormal;
}

void TVUVeSATExtratoFR::GerarPDF() {
  TExportacaoPDFFR o;
  o.autor = Sistema;
  o.titulo = QStringLiteral("Extrato SAT");
  o.progresso = MostraStatus;
  // A stream takes precedence: no name is made up, no folder is created, and ArquivoPDF is left as
  // it was.
  if (Stream) {
    frxReport->ExportarPDF(o, QString(), Stream);
    return;
  }
  QString nome = NomeDocumento().trimmed().isEmpty() ? QStringLiteral("Extrato SAT") : NomeDocumento();
  const QFileInfo fi(nome);
  // The last suffix is swapped for .pdf: cupom.01.xml becomes cupom.01.pdf. completeBaseName also
  // drops a folder, which keeps a second run stable: "cupom" under a PathPDF of "out/" is stored
  // below as out/cupom.pdf, and from that name the same path is built again.
  nome = fi.suffix().isEmpty() ? nome + QStringLiteral(".pdf") : fi.completeBaseName() + QStringLiteral(".pdf");
  const QString arquivo = PathPDF() + nome;
  if (arquivo != NomeDocumento()) setNomeDocumento(arquivo);
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  frxReport->ExportarPDF(o, arquivo, nullptr);
  setArquivoPDF(arquivo);
}

// Unlike GerarPDF, it adds .html without removing a suffix, leaves NomeDocumento alone and does
// not look at Stream. The result is still published through ArquivoPDF.
void TVUVeSATExtratoFR::GerarHTML() {
  const QString nome = NomeDocumento().trimmed().isEmpty() ? QStringLiteral("Extrato SAT") : NomeDocumento();
  const QString arquivo = PathPDF() + nome + QStringLiteral(".html");
  frxReport->ExportarHTML(arquivo, MostraStatus);
  setArquivoPDF(arquivo);
}

// The kind has to be set before corpo runs, because PrepararExtrato reads it for isCancelado, the
// hidden objects and the pictures. The guard also runs on an exception; clearing Stream there
// keeps a later file export from writing to a device the caller may have closed.
void TVUVeSATExtratoFR::Executar(TTipoImpressao tipo, const std::function<void()>& corpo) {
  struct Normal {
    TVUVeSATExtratoFR* e;
    ~Normal() {
      e->FTipoImpressao = tiNormal;
      e->Stream = nullptr;
    }
  } normal{this};
  FTipoImpressao = tipo;
  corpo();
}

void TVUVeSATExtratoFR::ImprimirExtrato(vvnCFe::TCFe* ACFe) {
  Executar(tiNormal, [&] {
    // The base call chooses the document, which is then read back from CFe because ACFe may be
    // null. Being qualified, it does not dispatch back to this override.
    TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
    if (PrepararExtrato(CFe, nullptr)) ImprimirOuExportar();
  });
}

void TVUVeSATExtratoFR::ImprimirExtratoResumido(vvnCFe::TCFe* ACFe) {
  Executar(tiResumido, [&] {
    TVUVeSATExtratoClass::ImprimirExtratoResumido(ACFe);
    if (PrepararExtrato(CFe, nullptr)) ImprimirOuExportar();
  });
}

void TVUVeSATExtratoFR::ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) {
  Executar(tiCancelado, [&] {
    TVUVeSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    if (PrepararExtrato(CFe, CFeCanc)) ImprimirOuExportar();
  });
}

void TVUVeSATExtratoFR::ImprimirExtrato(QIODevice* AStream, vvnCFe::TCFe* ACFe) {
  Executar(tiNormal, [&] {
    TVUVeSATExtratoClass::ImprimirExtrato(AStream, ACFe);
    // The full receipt's stream always takes the PDF.
    if (PrepararExtrato(CFe, nullptr)) GerarPDF();
  });
}

void TVUVeSATExtratoFR::ImprimirExtratoResumido(QIODevice* AStream, vvnCFe::TCFe* ACFe) {
  Executar(tiResumido, [&] {
    TVUVeSATExtratoClass::ImprimirExtratoResumido(AStream, ACFe);
    // Goes to GerarPDF directly, so Filtro and MostraPreview do not matter for a stream.
    if (PrepararExtrato(CFe, nullptr)) GerarPDF();
  });
}

void TVUVeSATExtratoFR::ImprimirExtratoCancelamento(QIODevice* AStream, vvnCFe::TCFe* ACFe,
                                                     vvnCFe::TCFeCanc* ACFeCanc) {
  Executar(tiCancelado, [&] {
    TVUVeSATExtratoClass::ImprimirExtratoCancelamento(AStream, ACFe, ACFeCanc);
    if (PrepararExtrato(CFe, CFeCanc)) GerarPDF();
  });
}

}  // namespace vvnSAT
