/*
 * Turns a JSON request to authorise, cancel or query a CF-e into calls on the SAT component, and
 * the outcome back into JSON. Transmitir builds a new TNotaFiscal per request; its constructor
 * sets up the component and asks the device for its date, and an operation runs only when that
 * date is today's. The operations fill the component, call the device and, for a sale or a
 * cancellation, save the XML. The wrapper operacao turns errors into an answer, and MontarRetorno
 * reads the component's last response. ConfiguracaoSAT is shared between requests and keeps the
 * serial number once it is found.
 */
#include "fiscal/emission/Comunicador.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <exception>

#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/ConversaoCFe.h"
#include "fiscal/sat/DocumentosSAT.h"
#include "fiscal/sat/Rede.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "shell/MenuServices.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

using vvnSAT::ConfiguracaoSAT;

namespace {

const QString kTag = QStringLiteral("Comunicador");
const QString kTagRetornoExtendido = QStringLiteral("Comunicador        Retorno Extendido = ");

// Drops whatever is not a digit, so a formatted number such as 12.345-6 becomes 123456; a text
// without digits becomes empty.
QString digitos(const QString& s) {
  QString r;
  for (const QChar c : s)
    if (c.isDigit()) r += c;
  return r;
}

// An empty path stays empty: adding the slash would turn it into the root folder. A path already
// ending in either kind of slash is left alone.
QString comBarra(QString p) {
  if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\'))) p += QLatin1Char('/');
  return p;
}

void mostrar(const QString& texto) { frmmenu().MostrarMensagem(texto); }

QString textoJson(const JsonSAT& j) { return QString::fromStdString(j.dump()); }

// A code of the request read through a table of accepted codes; outside it the
// message names the value and `ok` is false.
template <class E, class Conversor>
E porTabela(const QString& valor, const QStringList& aceitos, Conversor conversor, const char* mensagem, E padrao,
            bool& ok) {
  // The list decides first, so a code the converter knows but the list lacks is still refused. A
  // listed code the converter cannot read ends the same way: the message, then `padrao` as the
  // result.
  ok = aceitos.contains(valor);
  if (ok) {
    bool lido = false;
    const E e = conversor(lido, valor);
    if (lido) return e;
    ok = false;
  }
  mostrar(QString::fromUtf8(mensagem).arg(valor));
  return padrao;
}

// The codes 01 to 09, 49, 50 to 56, 60 to 67, 70 to 75, 98 and 99, built once on first use. They
// are compared as text, so "1" does not match "01".
const QStringList& cstsPisCofins() {
  static const QStringList codigos = [] {
    QStringList c;
    for (int i = 1; i <= 9; ++i) c << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    c << QStringLiteral("49");
    for (int i = 50; i <= 56; ++i) c << QString::number(i);
    for (int i = 60; i <= 67; ++i) c << QString::number(i);
    for (int i = 70; i <= 75; ++i) c << QString::number(i);
    c << QStringLiteral("98") << QStringLiteral("99");
    return c;
  }();
  return codigos;
}

dfe::Currency dinheiro(double v) { return dfe::Currency::DeDouble(v); }

// The month folders below a year/month tree, newest first.
QStringList pastasDeMes(const QString& raiz) {
  QStringList meses;
  const QDir base(raiz);
  for (const QString& ano : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QString& mes : QDir(base.filePath(ano)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      meses << ano + QLatin1Char('/') + mes;
  // Text order equals date order here because the year comes first and the month has two digits,
  // as the constructor writes them: 2026/03 comes before 2025/11, and that before 2025/09.
  std::sort(meses.begin(), meses.end(), [](const QString& a, const QString& b) { return a > b; });
  for (QString& m : meses) m = base.filePath(m) + QLatin1Char('/');
  return meses;
}

}  // namespace

// With four fields or more, the fourth alone is the message; a shorter answer is returned whole,
// one field per line.
QString TextoRespostaSAT(const vvnSAT::TVUVeSATResposta& resposta) {
  const QStringList& campos = resposta.RetornoLst;
  if (campos.size() >= 4) return campos.at(3);
  QString texto;
  for (const QString& c : campos) texto += c + QStringLiteral("\r\n");
  return texto;
}

// ----------------------------------------------------------------- reading the request

QString TNotaFiscal::LerValor(const JsonSAT& dados, const char* campo) {
  // Any single value comes back as text: the number 10.5 gives "10.5" and true gives "true". A
  // missing field, a null, an object or a list gives an empty text, so callers cannot tell these
  // cases apart.
  if (!dados.is_object()) return {};
  const auto it = dados.find(campo);
  if (it == dados.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_structured()) return {};
  return QString::fromStdString(it->dump());
}

// Accepts a JSON number or a number written as text. The text is read with a decimal point
// whatever the machine's locale, so "12.5" is 12.5 on a Brazilian set-up too. Anything unreadable
// counts as 0 without a message.
double TNotaFiscal::LerNumero(const JsonSAT& dados, const char* campo) {
  if (!dados.is_object()) return 0;
  const auto it = dados.find(campo);
  if (it == dados.end()) return 0;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromStdString(it->get<std::string>()).trimmed(), &ok);
    return ok ? v : 0;
  }
  return 0;
}

// A JSON integer is taken directly and the rest goes through its text: "3" gives 3, while 3.0 or
// "3.5" is no integer text and gives 0.
int TNotaFiscal::LerInteiro(const JsonSAT& dados, const char* campo) {
  if (!dados.is_object()) return 0;
  const auto it = dados.find(campo);
  if (it == dados.end()) return 0;
  if (it->is_number_integer()) return it->get<int>();
  bool ok = false;
  const int v = LerValor(dados, campo).trimmed().toInt(&ok);
  return ok ? v : 0;
}

// Only reports a blank field: the value is returned as it came, untrimmed, and the caller goes on
// with it. The word "null" counts as blank because a builder may send it as text.
QString TNotaFiscal::ValidarObrigatorio(const QString& valor, const QString& campo) const {
  const QString t = valor.trimmed();
  if (t.isEmpty() || t == QLatin1String("null"))
    mostrar(QStringLiteral("Campo Obrigatório com valor em branco [") + campo + QStringLiteral("]."));
  return valor;
}

// ----------------------------------------------------------------- set-up

TNotaFiscal::TNotaFiscal() {
  // The folders go into the shared configuration first, since ConfigurarSAT copies them into the
  // component and builds the log file's name from them.
  auto& c = ConfiguracaoSAT();
  const QString programa = PastaProgramaSAT();
  c.PastaLogSAT = programa + QStringLiteral("Logs/");
  c.PastaVendaSAT = programa + QStringLiteral("MFe/Venda/");
  c.PastaCancelamentoSAT = programa + QStringLiteral("MFe/Cancelamento/");
  GarantirDiretorio(c.PastaLogSAT);

  // The component must exist before the two set-up calls, which both use it without checking.
  FVUVeSat = std::make_unique<vvnSAT::TVUVeSAT>();
  ConfigurarSAT();
  ConfigurarRede();

  // The status query follows the set-up because it already talks to the device. It fills both
  // Status, whose date is kept here, and Resposta, which Transmitir reads when the dates differ.
  FVUVeSat->Inicializar();
  FVUVeSat->ConsultarStatusOperacional();
  dataSAT_ = FVUVeSat->Status.DH_ATUAL.date();
  // Without a usable device date the month folders stay empty texts and are not created. No
  // operation then runs with them, because Transmitir refuses a date other than today's. A date in
  // March 2026 gives "2026/03/".
  if (dataSAT_.isValid() && dataSAT_.year() >= 1900) {
    const QString mes = QStringLiteral("%1/%2/").arg(dataSAT_.year()).arg(dataSAT_.month(), 2, 10, QLatin1Char('0'));
    caminhoAut_ = c.PastaVendaSAT + mes;
    caminhoCanc_ = c.PastaCancelamentoSAT + mes;
    GarantirDiretorio(caminhoAut_);
    GarantirDiretorio(caminhoCanc_);
  }
}

TNotaFiscal::~TNotaFiscal() = default;

void TNotaFiscal::ConfigurarSAT() {
  auto& c = ConfiguracaoSAT();
  vvnSAT::TVUVeSAT& sat = *FVUVeSat;
  // The secrets are read when the component asks, never kept in the instance.
  sat.OnGetcodigoDeAtivacao = [](QByteArray& chave) { chave = ConfiguracaoSAT().SATCodigoAtivacao.toUtf8(); };
  sat.OnGetsignAC = [](QByteArray& chave) { chave = ConfiguracaoSAT().SATAssinaturaSWH.toUtf8(); };
  // The same two values are listed for masking: semSegredos replaces them in whatever this class
  // logs.
  sat.SegredosLog = {c.SATCodigoAtivacao, c.SATAssinaturaSWH};
  // One log file per day, named by the computer's date: 5 March 2026 gives LogVuve_05032026.log.
  sat.ArqLOG = c.PastaLogSAT + QStringLiteral("LogVuve_") + app::agora().date().toString(QStringLiteral("ddMMyyyy")) +
               QStringLiteral(".log");
  sat.setModelo(vvnSAT::satDinamico_stdcall);
  sat.setNomeDLL(c.SATCaminhoDLL);
  // The register number and the issuer's data set here are starting values; autorizarSAT replaces
  // them with those of the request.
  sat.Config.ide_CNPJ = c.SATCNPJSwHouse;
  sat.Config.ide_numeroCaixa = 1;
  sat.Config.emit_CNPJ = BuscarCnpjEmpresa();
  sat.Config.emit_IE = BuscarInscricaoEstadualEmpresa();
  sat.Config.emit_IM = BuscarInscricaoMunicipalEmpresa();
  try {
    db::Query& empresa = frmmenu().qrEmpresa();
    if (empresa.Active()) {
      bool ok = false;
      const dfe::TvvnRegTrib regime =
          dfe::StrToRegTrib(ok, empresa.FieldByName(QStringLiteral("crt_codigo")).AsString().trimmed());
      // A code that cannot be converted leaves the component's regime as it was.
      if (ok) sat.Config.emit_cRegTrib = regime;
    }
  } catch (const std::exception&) {
    // no company open: the component's regime stays; the request sets its own
  }
  sat.Config.PaginaDeCodigo = 0;
  sat.Config.setEhUTF8(true);
  sat.Config.infCFe_versaoDadosEnt = vvnSAT::VersaoLayoutSAT(c.SATVersaoLayout);
  sat.ConfigArquivos.SalvarCFe = true;
  sat.ConfigArquivos.SalvarCFeCanc = true;
  sat.ConfigArquivos.SepararPorCNPJ = false;
  sat.ConfigArquivos.setPastaCFeCancelamento(c.PastaCancelamentoSAT);
  sat.ConfigArquivos.setPastaCFeVenda(c.PastaVendaSAT);
  sat.ConfigArquivos.setSepararPorMes(true);
}

// The network settings travel as XML: the program's configuration is written out as text and the
// component's own network object reads it back. A component without such an object is left alone.
void TNotaFiscal::ConfigurarRede() {
  if (!FVUVeSat->Rede()) return;
  FVUVeSat->Rede()->LerXml(vvnSAT::RedeDaConfiguracaoSAT(ConfiguracaoSAT()).GetXMLString());
}

// ----------------------------------------------------------------- the log

QString TNotaFiscal::semSegredos(const QString& texto) const {
  // Empty entries must be skipped: replacing an empty text in a QString would put the asterisks
  // around every character of the line.
  QString r = texto;
  for (const QString& s : FVUVeSat->SegredosLog)
    if (!s.isEmpty()) r.replace(s, QStringLiteral("***"));
  return r;
}

void TNotaFiscal::log(const QString& texto) const {
  GravarLogServerSAT(ConfiguracaoSAT().PastaLogSAT, kTag, semSegredos(texto));
}

// Same file routine and masking as log(), under a tag of its own, so that the fields of an answer
// that is neither 6000 nor 7000 stand out.
void TNotaFiscal::logRetornoExtendido(const QString& texto) const {
  GravarLogServerSAT(ConfiguracaoSAT().PastaLogSAT, kTagRetornoExtendido, semSegredos(texto));
}

// ----------------------------------------------------------------- the operation

JsonSAT TNotaFiscal::Transmitir(int operacao, const JsonSAT& dadosNota) {
  // A new instance per request, so no document or response is carried over from the previous one.
  // It is destroyed on return, after the answer has been copied into the JSON.
  TNotaFiscal nota;
  const QDate hoje = app::agora().date();
  if (nota.dataSAT_ != hoje) {
    // The status query made by the constructor explains the mismatch. With a return code other
    // than 0 and 9999 the message shows both dates; with one of those two, the device's own text
    // is given instead.
    const int codigo = nota.FVUVeSat->Resposta.codigoDeRetorno;
    if (codigo != 0 && codigo != 9999)
      nota.mensagemErro = QStringLiteral("A data do computador (%1) é diferente  da data do SAT (%2)")
                              .arg(hoje.toString(QStringLiteral("dd/MM/yyyy")),
                                   nota.dataSAT_.toString(QStringLiteral("dd/MM/yyyy")));
    else
      nota.mensagemErro = TextoRespostaSAT(nota.FVUVeSat->Resposta);
    return nota.MontarRetorno(false);
  }
  switch (operacao) {
    case opAutorizar:
      return nota.autorizarSAT(dadosNota);
    case opCancelar:
      return nota.cancelarSAT(dadosNota);
    case opConsultar:
      return nota.consultarSessaoSAT(dadosNota);
    default:
      nota.mensagemErro = QStringLiteral("Não existe a operação solicitada.");
      return nota.MontarRetorno(false);
  }
}

// Runs one operation inside its error guard: any error becomes the failure
// answer with its text; the answer is logged either way.
JsonSAT TNotaFiscal::operacao(const QString& nome, const std::function<void()>& corpo) {
  JsonSAT resposta;
  // The answer is built inside the guard too, so an error while reading the component's result
  // also becomes a failure answer. The log call below is outside it: an error there reaches the
  // caller.
  try {
    corpo();
    resposta = MontarRetorno(true);
  } catch (const std::exception& e) {
    mensagemErro = TextoErroSAT(e);
    resposta = MontarRetorno(false);
  }
  log(nome + QStringLiteral("    JSON RETORNO = ") + textoJson(resposta));
  return resposta;
}

// The component's error carries its own text. The others are read as UTF-8, the encoding in which
// this code throws its messages, so accents survive.
QString TextoErroSAT(const std::exception& e) {
  if (const auto* sat = dynamic_cast<const vvnSAT::EVUVeSATErro*>(&e)) return sat->Message();
  return QString::fromUtf8(e.what());
}

// The configured system folder wins; without one, the program's own folder is used. The slash at
// the end matters, because callers append folder names directly.
QString PastaProgramaSAT() {
  QString p = ConfiguracaoSAT().CaminhoSistema;
  if (p.isEmpty()) p = app::programDir();
  return comBarra(p);
}

// Fills the component's settings, then the document's header, items, totals and payments, sends
// the sale and saves its XML. Unknown codes and blank required fields show a message and the
// filling goes on; an exception ends the operation through operacao.
JsonSAT TNotaFiscal::autorizarSAT(const JsonSAT& dadosNota) {
  return operacao(QStringLiteral("autorizarSAT"), [&] {
    log(QStringLiteral("autorizarSAT   ") + textoJson(dadosNota));
    vvnSAT::TVUVeSAT& sat = *FVUVeSat;
    const JsonSAT& d = dadosNota;
    auto obrigatorio = [this, &d](const char* campo) { return ValidarObrigatorio(LerValor(d, campo), QString::fromLatin1(campo)); };
    auto obrigatorioNumero = [this, &d](const char* campo) {
      ValidarObrigatorio(LerValor(d, campo), QString::fromLatin1(campo));
      return LerNumero(d, campo);
    };

    bool ok = false;
    sat.Config.ide_numeroCaixa = obrigatorio("NumeroCaixa").trimmed().toInt(&ok);
    if (!ok) sat.Config.ide_numeroCaixa = 0;
    // Only a capital "P" selects production; a missing field or any other text selects the test
    // environment. The cancellation and the query follow the same rule.
    sat.Config.ide_tpAmb = LerValor(d, "Ambiente") == QLatin1String("P") ? dfe::taProducao : dfe::taHomologacao;
    sat.Config.emit_CNPJ = digitos(obrigatorio("Emit_CNPJ"));
    sat.Config.emit_IE = digitos(obrigatorio("Emit_InscEst"));
    sat.Config.emit_IM = digitos(LerValor(d, "Emit_InscMun"));
    sat.Config.emit_cRegTribISSQN = dfe::RTISSMicroempresaMunicipal;
    sat.Config.emit_indRatISSQN = dfe::irSim;
    const QString regime = obrigatorio("Emit_RegTrib").trimmed();
    // Codes 1 and 2 both map to Simples Nacional and 3 to the normal regime. Any other code leaves
    // the regime that ConfigurarSAT found.
    if (regime == QLatin1String("1") || regime == QLatin1String("2"))
      sat.Config.emit_cRegTrib = dfe::RTSimplesNacional;
    else if (regime == QLatin1String("3"))
      sat.Config.emit_cRegTrib = dfe::RTRegimeNormal;
    else
      mostrar(QStringLiteral("Regime Tributário não cadastrado [") + regime + QStringLiteral("]."));

    sat.setInicializado(true);
    sat.InicializaCFe();

    auto& c = ConfiguracaoSAT();
    // The serial number is kept in the shared configuration, so the extra status query is made
    // only while it is still empty. MontarRetorno puts it into every answer.
    if (c.NumeroSerieSAT.isEmpty()) {
      log(QStringLiteral("autorizarSAT   Obtendo Número Equipamento"));
      sat.ConsultarStatusOperacional();
      c.NumeroSerieSAT = sat.Status.NSERIE;
      log(QStringLiteral("autorizarSAT   Número Equipamento: ") + c.NumeroSerieSAT);
    }

    vvnCFe::TCFe& cfe = sat.CFe;
    cfe.InfAdic.infCpl = LerValor(d, "InfAdicCFe");
    cfe.Dest.CNPJCPF = digitos(LerValor(d, "Dest_CNPJCPF"));
    cfe.Dest.xNome = LerValor(d, "Dest_Nome");
    cfe.Entrega.xLgr = LerValor(d, "Logradouro");
    cfe.Entrega.nro = LerValor(d, "Numero");
    cfe.Entrega.xCpl = LerValor(d, "Complemento");
    cfe.Entrega.xBairro = LerValor(d, "Bairro");
    cfe.Entrega.xMun = LerValor(d, "Municipio");
    cfe.Entrega.UF = LerValor(d, "Estado");

    // A missing list, or one that is not an array, is reported and the totals are still filled. An
    // empty array gives no items and no message.
    const auto produtos = d.find("SecProdutos");
    if (produtos != d.end() && produtos->is_array()) {
      int n = 0;
      for (const JsonSAT& p : *produtos) {
        auto obrig = [this, &p](const char* campo) { return ValidarObrigatorio(LerValor(p, campo), QString::fromLatin1(campo)); };
        auto num = [&p](const char* campo) { return LerNumero(p, campo); };
        auto din = [&p](const char* campo) { return dinheiro(LerNumero(p, campo)); };
        vvnCFe::TDetCollectionItem& det = cfe.Det.New();
        // Items are numbered by their position in the request, from 1, whatever number the request
        // itself may carry.
        det.nItem = ++n;
        det.Prod.cProd = obrig("Prod_Codigo");
        det.Prod.cEAN = LerValor(p, "Prod_EAN");
        det.Prod.xProd = obrig("Prod_Descricao");
        det.Prod.NCM = obrig("Prod_NCM");
        det.Prod.CFOP = obrig("Prod_CFOP");
        det.Prod.uCom = obrig("Prod_Unidade");
        // Called for its message alone: a blank quantity is reported here, and the line below
        // reads the number, 0 when blank. The unit price is handled the same way.
        obrig("Prod_Quantidade");
        det.Prod.qCom = num("Prod_Quantidade");
        obrig("Prod_Unitario");
        det.Prod.vUnCom = num("Prod_Unitario");
        det.Prod.vDesc = din("Prod_Descto");
        det.Prod.vOutro = din("Prod_Outros");
        // Set to zero rather than read from the request: in the CF-e layout the device works these
        // three out.
        det.Prod.vProd = dfe::Currency();
        det.Prod.vRatDesc = dfe::Currency();
        det.Prod.vRatAcr = dfe::Currency();
        det.infAdProd = LerValor(p, "Prod_InfAdic");
        det.Imposto.vItem12741 = din("Prod_Trib12741");

        // The comparison is exact, so "a" or "A " counts as unknown: the message is shown and the
        // item keeps the rule it was created with.
        const QString regra = obrig("Prod_ArredTrunc");
        if (regra == QLatin1String("A"))
          det.Prod.indRegra = dfe::irArredondamento;
        else if (regra == QLatin1String("T"))
          det.Prod.indRegra = dfe::irTruncamento;
        else
          mostrar(QStringLiteral("Indice de Arredondamento/Truncamento não cadastrado [") + regra + QStringLiteral("]."));

        static const QStringList origens = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                            QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
        // The item's current origin is passed as the fallback, so a refused code changes nothing.
        // The PIS and COFINS codes below are read in the same way.
        det.Imposto.ICMS.orig = porTabela(obrig("ICMS_Origem"), origens, dfe::StrToOrigemMercadoria,
                                          "Origem do Produto não cadastrado [%1].", det.Imposto.ICMS.orig, ok);

        static const QStringList csts = {QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"),
                                         QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("41"),
                                         QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("51"),
                                         QStringLiteral("60"), QStringLiteral("70"), QStringLiteral("80"),
                                         QStringLiteral("81"), QStringLiteral("90")};
        static const QStringList csosns = {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                                           QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
                                           QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500"),
                                           QStringLiteral("900")};
        // One field carries either code, and the list it is found in decides which member is set:
        // "60" goes to CST, "102" to CSOSN, and "060" is in neither. `lido` stays false for an
        // unlisted code and for a failed conversion, so one message serves both.
        const QString cst = obrig("ICMS_CSTCSOSN");
        bool lido = false;
        if (csts.contains(cst)) {
          const dfe::TvvnCSTIcms v = vvnCFe::StrToCSTIcmsCFe(lido, cst);
          if (lido) det.Imposto.ICMS.CST = v;
        } else if (csosns.contains(cst)) {
          const dfe::TvvnCSOSNIcms v = dfe::StrToCSOSNIcms(lido, cst);
          if (lido) det.Imposto.ICMS.CSOSN = v;
        }
        if (!lido) mostrar(QStringLiteral("CST/CSOSN do Produto não cadastrado [") + cst + QStringLiteral("]."));
        det.Imposto.ICMS.pICMS = din("ICMS_Perc");
        det.Imposto.ICMS.vICMS = din("ICMS_Valor");

        det.Imposto.PIS.CST = porTabela(obrig("PIS_CST"), cstsPisCofins(), dfe::StrToCstPis,
                                        "PIS CST do Produto não cadastrado [%1].", det.Imposto.PIS.CST, ok);
        // Amounts are copied from the request, not calculated, and missing ones are 0. An item
        // taxed by percentage can therefore leave out the quantity and the rate per unit. The same
        // holds for PISST, COFINS and COFINSST.
        det.Imposto.PIS.vBC = din("PIS_vBC");
        det.Imposto.PIS.pPIS = din("PIS_Perc");
        det.Imposto.PIS.qBCProd = din("PIS_qBC");
        det.Imposto.PIS.vPIS = din("PIS_Valor");
        det.Imposto.PIS.vAliqProd = din("PIS_vAliqProd");
        det.Imposto.PISST.vBc = din("PISST_vBC");
        det.Imposto.PISST.pPis = din("PISST_Perc");
        det.Imposto.PISST.qBCProd = din("PISST_qBC");
        det.Imposto.PISST.vPIS = din("PISST_Valor");
        det.Imposto.PISST.vAliqProd = din("PISST_vAliqProd");

        det.Imposto.COFINS.CST = porTabela(obrig("COFINS_CST"), cstsPisCofins(), dfe::StrToCstCofins,
                                           "COFINS CST do Produto não cadastrado [%1].", det.Imposto.COFINS.CST, ok);
        det.Imposto.COFINS.vBC = din("COFINS_vBC");
        det.Imposto.COFINS.pCOFINS = din("COFINS_Perc");
        det.Imposto.COFINS.vCOFINS = din("COFINS_Valor");
        det.Imposto.COFINS.qBCProd = din("COFINS_qBC");
        det.Imposto.COFINS.vAliqProd = din("COFINS_vAliqProd");
        det.Imposto.COFINSST.vBC = din("COFINSST_vBC");
        det.Imposto.COFINSST.pCOFINS = din("COFINSST_Perc");
        det.Imposto.COFINSST.vCOFINS = din("COFINSST_Valor");
        det.Imposto.COFINSST.qBCProd = din("COFINSST_qBC");
        det.Imposto.COFINSST.vAliqProd = din("COFINSST_vAliqProd");
      }
    } else {
      mostrar(QStringLiteral("Não foi encontrado os produtos."));
    }

    // The totals are the request's own and are not checked against the items above. Only totCFe is
    // reported when blank; the others silently become 0.
    cfe.Total.vCFeLei12741 = dinheiro(LerNumero(d, "vLei12741"));
    cfe.Total.vCFe = dinheiro(obrigatorioNumero("totCFe"));
    cfe.Total.DescAcrEntr.vDescSubtot = dinheiro(LerNumero(d, "DescSubtotal"));
    cfe.Total.DescAcrEntr.vAcresSubtot = dinheiro(LerNumero(d, "AcrescSubtotal"));
    cfe.Total.ICMSTot.vICMS = dinheiro(LerNumero(d, "totICMS"));
    cfe.Total.ICMSTot.vDesc = dinheiro(LerNumero(d, "totDesc"));
    cfe.Total.ICMSTot.vPIS = dinheiro(LerNumero(d, "totPIS"));
    cfe.Total.ICMSTot.vCOFINS = dinheiro(LerNumero(d, "totCOFINS"));
    cfe.Total.ICMSTot.vPISST = dinheiro(LerNumero(d, "totPISST"));
    cfe.Total.ICMSTot.vCOFINSST = dinheiro(LerNumero(d, "totCOFINSST"));
    cfe.Total.ICMSTot.vOutro = dinheiro(LerNumero(d, "totOutros"));

    const auto pagamentos = d.find("SecFormasPagtos");
    if (pagamentos != d.end() && pagamentos->is_array()) {
      // The system's payment kinds and the CF-e's means of payment.
      static const std::pair<const char*, dfe::TvvnCodigoMP> meios[] = {
          {"1", dfe::mpDinheiro},        {"2", dfe::mpCheque},          {"3", dfe::mpCartaodeCredito},
          {"4", dfe::mpCartaodeDebito},  {"5", dfe::mpCreditoLoja},     {"6", dfe::mpValeAlimentacao},
          {"7", dfe::mpValeRefeicao},    {"8", dfe::mpValePresente},    {"9", dfe::mpValeCombustivel},
          {"10", dfe::mpOutros},         {"17", dfe::mpPagamentoInstantaneo}};
      for (const JsonSAT& p : *pagamentos) {
        vvnCFe::TMPCollectionItem& mp = cfe.Pagto.New();
        const QString forma = ValidarObrigatorio(LerValor(p, "formaPagto"), QStringLiteral("formaPagto")).trimmed();
        bool inteiro = false;
        // Going through a number drops leading zeros: "01" becomes 1, then "1", and matches cash.
        // A text that is no number leaves the key empty and matches nothing; 11 is a number but
        // not in the table, so it is reported too.
        const int codigo = forma.toInt(&inteiro);
        const QString chave = inteiro ? QString::number(codigo) : QString();
        const auto meio = std::find_if(std::begin(meios), std::end(meios),
                                       [&chave](const auto& m) { return chave == QLatin1String(m.first); });
        if (meio != std::end(meios))
          mp.cMP = meio->second;
        else
          mostrar(QStringLiteral("Forma de Pagamento não cadastrado [") + (inteiro ? chave : forma) + QStringLiteral("]."));
        ValidarObrigatorio(LerValor(p, "valor"), QStringLiteral("valor - FormaPagto"));
        mp.vMP = dinheiro(LerNumero(p, "valor"));
        // Optional: without it the card administrator is 0 and no message is shown.
        mp.cAdmC = LerInteiro(p, "admCartao");
      }
    } else {
      mostrar(QStringLiteral("Não foi encontrado as formas de pagamento."));
    }

    log(QStringLiteral("autorizarSAT    ENVIANDO..."));
    sat.EnviarDadosVenda();

    // 6000 is the code taken as authorised. The file then goes to the month's folder as "CFe" + ID
    // + ".xml", the name xmlVendaAutorizada looks for when the sale is cancelled later. With any
    // other code the document goes to the log folder under a different ending, so that search does
    // not find it.
    if (sat.Resposta.codigoDeRetorno == 6000)
      cfe.SaveToFile(caminhoAut_ + QStringLiteral("CFe") + cfe.infCFe.ID + QStringLiteral(".xml"));
    else
      cfe.SaveToFile(comBarra(c.PastaLogVuve) + QStringLiteral("CFe") + cfe.infCFe.ID + QStringLiteral("_autorizacao.xml"));
  });
}

// Fills the component's cancellation document, sends it with the sale's key and saves the XML.
// Unlike a sale, it stops with an error when the document is not available or the issue date
// cannot be read.
JsonSAT TNotaFiscal::cancelarSAT(const JsonSAT& dadosNota) {
  return operacao(QStringLiteral("cancelarSAT"), [&] {
    log(QStringLiteral("cancelarSAT   ") + textoJson(dadosNota));
    vvnSAT::TVUVeSAT& sat = *FVUVeSat;
    vvnSAT::TDocumentoCancelamentoSAT* documento = sat.Cancelamento();
    if (!documento || !documento->Documento())
      throw vvnSAT::EVUVeSATErro(QStringLiteral("Documento de cancelamento do SAT não disponível"));
    documento->Clear();
    vvnCFe::TCFeCanc& canc = *documento->Documento();
    const JsonSAT& d = dadosNota;
    auto& c = ConfiguracaoSAT();

    sat.Config.ide_tpAmb = LerValor(d, "Ambiente") == QLatin1String("P") ? dfe::taProducao : dfe::taHomologacao;
    // Keeping only the digits first means a key sent with or without its "CFe" prefix ends up with
    // exactly one. This text also names the files and leads back to the authorised sale.
    canc.infCFe.chCanc =
        QStringLiteral("CFe") + digitos(ValidarObrigatorio(LerValor(d, "ChaveAut"), QStringLiteral("ChaveAut")));
    const QString emissao = ValidarObrigatorio(LerValor(d, "DataHoraEmissao"), QStringLiteral("DataHoraEmissao"));
    // Written as dd/mm/yyyy hh:nn:ss by the builder and read back so on any locale.
    const QDateTime dh = QDateTime::fromString(emissao.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // An unreadable date stops the cancellation before anything is sent: "05/03/2026 14:30:00"
    // passes, while "2026-03-05" or a blank field raises the error that becomes the answer's
    // message.
    if (!dh.isValid())
      throw std::runtime_error(QStringLiteral("\"%1\" não é uma data e hora válida").arg(emissao).toStdString());
    canc.infCFe.dhEmi = dfe::DataHora::DeQDateTime(dh);
    // The software house's CNPJ and signature come from the configuration, not from the request.
    canc.ide.CNPJ = c.SATCNPJSwHouse;
    canc.ide.signAC = c.SATAssinaturaSWH;
    bool ok = false;
    canc.ide.numeroCaixa = ValidarObrigatorio(LerValor(d, "NumeroCaixa"), QStringLiteral("NumeroCaixa")).trimmed().toInt(&ok);
    if (!ok) canc.ide.numeroCaixa = 0;

    sat.setInicializado(true);
    sat.InicializaCFe();
    log(QStringLiteral("cancelarSAT   CANCELANDO..."));

    // Generated only now, when all the fields are filled: this text is what goes to the device
    // along with the key.
    const QByteArray xml = documento->GerarXML();
    sat.CancelarUltimaVenda(canc.infCFe.chCanc.toUtf8(), xml);

    // 7000 is the code taken as cancelled: the XML goes to the month's cancellation folder with
    // the prefix CANC_. With any other code it goes to the log folder, ending in
    // _cancelamento.xml.
    if (sat.Resposta.codigoDeRetorno == 7000)
      vvnCFe::GravarArquivoCFe(caminhoCanc_ + QStringLiteral("CANC_") + canc.infCFe.chCanc + QStringLiteral(".xml"),
                               documento->AsXMLString());
    else
      vvnCFe::GravarArquivoCFe(comBarra(c.PastaLogVuve) + canc.infCFe.chCanc + QStringLiteral("_cancelamento.xml"),
                               documento->AsXMLString());
  });
}

// Asks the device about an earlier session by its number. It saves no file itself; what the
// component holds afterwards is returned by MontarRetorno, as for the other operations.
JsonSAT TNotaFiscal::consultarSessaoSAT(const JsonSAT& dadosNota) {
  return operacao(QStringLiteral("consultarSessaoSAT"), [&] {
    log(QStringLiteral("consultarSessaoSAT   ") + textoJson(dadosNota));
    vvnSAT::TVUVeSAT& sat = *FVUVeSat;
    // MontarRetorno reads this same document when the code is 7000, so it starts the query empty.
    if (sat.Cancelamento()) sat.Cancelamento()->Clear();
    sat.Config.ide_tpAmb = LerValor(dadosNota, "Ambiente") == QLatin1String("P") ? dfe::taProducao : dfe::taHomologacao;
    bool ok = false;
    // A session number that is blank or not a number is sent as 0.
    int sessao = ValidarObrigatorio(LerValor(dadosNota, "numSessao"), QStringLiteral("numSessao")).trimmed().toInt(&ok);
    if (!ok) sessao = 0;
    sat.setInicializado(true);
    sat.InicializaCFe();
    log(QStringLiteral("consultarSessaoSAT   CONSULTANDO..."));
    sat.ConsultarNumeroSessao(sessao);
  });
}

// ----------------------------------------------------------------- the answer

// The authorised sale a cancellation names. The sale may have been authorised
// in an earlier month than the device's today: every month folder is looked
// at, newest first; empty when no file is found.
QString TNotaFiscal::xmlVendaAutorizada(const QString& chCanc) const {
  const QString nome = chCanc + QStringLiteral(".xml");
  QStringList pastas;
  // The current month is tried first because most cancellations would be found there without going
  // through the tree; the list that follows includes it again, which only costs a second look when
  // the file is absent. A file that exists but cannot be opened is passed over.
  if (!caminhoAut_.isEmpty()) pastas << caminhoAut_;
  pastas << pastasDeMes(ConfiguracaoSAT().PastaVendaSAT);
  for (const QString& pasta : pastas) {
    QFile f(pasta + nome);
    if (f.exists() && f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
  }
  return {};
}

// With false the answer carries only mensagemErro, for requests refused before an operation or
// ended by an error. With true it is read from the component, and a refusal by the device also
// comes this way, told apart by its codigoDeRetorno.
JsonSAT TNotaFiscal::MontarRetorno(bool respostaDispositivo) {
  const vvnSAT::TVUVeSAT& sat = *FVUVeSat;
  JsonSAT r = JsonSAT::object();
  r["tipo_fiscal"] = sat.Modelo() == vvnSAT::mfe_Diviveviri_XML ? "MFE" : "SAT";
  const std::string serie = ConfiguracaoSAT().NumeroSerieSAT.toStdString();
  if (!respostaDispositivo) {
    // The fields are present but null, so a caller can look up the same names in both kinds of
    // answer. XML_Aut is the exception: it exists only after a cancellation.
    r["numeroSessao"] = nullptr;
    r["codigoDeRetorno"] = nullptr;
    r["Chave"] = nullptr;
    r["mensagem"] = semSegredos(mensagemErro).toStdString();
    r["serieSAT"] = serie;
    r["XML"] = nullptr;
    return r;
  }
  const int codigo = sat.Resposta.codigoDeRetorno;
  r["numeroSessao"] = sat.Resposta.numeroSessao;
  r["codigoDeRetorno"] = codigo;
  r["mensagem"] = TextoRespostaSAT(sat.Resposta).toStdString();
  r["serieSAT"] = serie;
  // For a cancellation, XML and Chave are those of the cancellation document and XML_Aut is the
  // sale it cancels, empty when no file is found. For any other code, refusals included, they come
  // from the sale document.
  if (codigo == 7000) {
    vvnSAT::TDocumentoCancelamentoSAT* documento = FVUVeSat->Cancelamento();
    r["XML"] = QString::fromUtf8(documento->AsXMLString()).toStdString();
    r["XML_Aut"] = xmlVendaAutorizada(documento->chCanc()).toStdString();
    r["Chave"] = documento->ID().toStdString();
  } else {
    r["XML"] = QString::fromUtf8(sat.CFe.XMLOriginal()).toStdString();
    r["Chave"] = sat.CFe.infCFe.ID.toStdString();
  }
  // For the codes other than success the fields are logged one by one, since the message above may
  // hold only the fourth of them.
  if (codigo != 6000 && codigo != 7000) {
    for (const QString& campo : sat.Resposta.RetornoLst) logRetornoExtendido(campo);
  }
  return r;
}
