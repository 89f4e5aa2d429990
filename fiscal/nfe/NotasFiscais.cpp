/*
 * Carries each note from model or received text through generation, signing and checks to files,
 * print or mail. Generated and loaded text both pass through setXMLOriginal, which decides whether
 * the note counts as signed; the checks then read the signed text, or the plain one when there is
 * none. Every generation made here sets the writer's options first and is stored by GuardarGeracao
 * afterwards. The list cuts incoming text into single documents and hands each one to a new
 * NotaFiscal. Notes and list work on one component, which supplies settings, signing, file
 * writing, DANFE and mail, while the rule check and INI form are process-wide functions that must
 * be registered before use.
 */
#include "fiscal/nfe/NotasFiscais.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/DFeSSLXmlSignLibXml2.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/nfe/ConfiguracoesNFe.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace vvnNFe {

namespace {

const QString kDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString kNameSpaceNFe = QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

// The holder is built on the first call, so a module may register its check even while static
// objects are still being initialised. An empty function means that nothing is installed.
TRegrasNegocioNFe& RegrasNegocio() {
  static TRegrasNegocioNFe regras;
  return regras;
}

TFormularioIniNFe& FormularioIni() {
  static TFormularioIniNFe formulario;
  return formulario;
}

TVUVeNFe& ComponenteDe(QObject* AOwner) {
  // A null owner fails the cast as well and raises the same exception, so the reference returned
  // is always bound to a component.
  auto* nfe = dynamic_cast<TVUVeNFe*>(AOwner);
  if (!nfe) throw EVUVeNFeException(QStringLiteral("AOwner deve ser do tipo TVUVeNFe"));
  return *nfe;
}

// The text after a leading XML declaration (the whole text when it has none).
QString SemDeclaracao(const QString& texto) {
  // Only the first '<' is tested, so blanks or other characters before the declaration are dropped
  // together with it. A declaration that never closes leaves the text untouched.
  const qsizetype ini = texto.indexOf(QLatin1Char('<'));
  if (ini < 0 || !QStringView(texto).mid(ini).startsWith(QLatin1String("<?xml"))) return texto;
  const qsizetype fim = texto.indexOf(QLatin1String("?>"), ini);
  return fim < 0 ? texto : texto.mid(fim + 2);
}

// Bytes decoded the way the tag reader reads files: byte-order mark, the
// declared encoding, UTF-8, and Windows-1252 for bytes that are no UTF-8.
QString Decodificar(const QByteArray& bytes) {
  // QBuffer needs a byte array it may modify, hence the copy of the const argument.
  QByteArray copia = bytes;
  QBuffer buffer(&copia);
  buffer.open(QIODevice::ReadOnly);
  dfe::TLeitor leitor;
  leitor.CarregarArquivo(buffer);
  return leitor.Arquivo;
}

// The accented letters of Portuguese that some suppliers write as HTML names.
// No XML entity or reference is touched here: the reader decodes those once,
// field by field, so "&amp;amp;" stays "&amp;".
QString SubstituirLetrasNomeadas(QString texto) {
  // Most texts hold no entity at all; this one scan saves the 26 replacement passes below.
  if (!texto.contains(QLatin1Char('&'))) return texto;
  static const std::pair<const char*, const char16_t*> kLetras[] = {
      {"&aacute;", u"á"}, {"&Aacute;", u"Á"}, {"&agrave;", u"à"}, {"&Agrave;", u"À"}, {"&acirc;", u"â"},
      {"&Acirc;", u"Â"},  {"&atilde;", u"ã"}, {"&Atilde;", u"Ã"}, {"&eacute;", u"é"}, {"&Eacute;", u"É"},
      {"&ecirc;", u"ê"},  {"&Ecirc;", u"Ê"},  {"&iacute;", u"í"}, {"&Iacute;", u"Í"}, {"&oacute;", u"ó"},
      {"&Oacute;", u"Ó"}, {"&ocirc;", u"ô"},  {"&Ocirc;", u"Ô"},  {"&otilde;", u"õ"}, {"&Otilde;", u"Õ"},
      {"&uacute;", u"ú"}, {"&Uacute;", u"Ú"}, {"&uuml;", u"ü"},   {"&Uuml;", u"Ü"},   {"&ccedil;", u"ç"},
      {"&Ccedil;", u"Ç"}};
  for (const auto& [nome, letra] : kLetras) texto.replace(QLatin1String(nome), QString::fromUtf16(letra));
  return texto;
}

// The infNFe element as written, for comparing two generations.
QString TrechoInfNFe(const QString& xml) {
  const qsizetype ini = xml.indexOf(QLatin1String("<infNFe"));
  // The search for the end starts at the opening tag; the 9 added below is the length of
  // "</infNFe>", so the closing tag is part of the excerpt. A missing tag gives an empty string.
  const qsizetype fim = xml.indexOf(QLatin1String("</infNFe>"), ini < 0 ? 0 : ini);
  return ini < 0 || fim < 0 ? QString() : xml.mid(ini, fim + 9 - ini);
}

QString PastaDe(const QString& caminho) {
  // Both separators count, whichever stands last: "C:\notas/a.xml" gives "C:\notas/". The
  // separator stays in the result, so a file name can be appended directly, and a bare name gives
  // an empty folder.
  const qsizetype sep = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
  return sep < 0 ? QString() : caminho.left(sep + 1);
}

bool TemPasta(const QString& nome) { return nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')); }

QString ComSeparador(const QString& pasta) {
  return pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')) ? pasta : pasta + QLatin1Char('/');
}

// A TXT form goes out in Windows-1252 with no XML declaration, replaced whole;
// a failure goes through the component's error handling.
bool GravarTextoTXT(TVUVeNFe& nfe, const QString& caminho, const QString& texto) {
  try {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an open or
    // write that fails leaves an existing form as it was. The exception thrown here is caught just
    // below and reaches the caller through GerarException, or as false when that returns.
    QSaveFile f(caminho);
    const QByteArray bytes = txt::ToCp1252(texto);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      throw EVUVeNFeException(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho + QStringLiteral(" (") +
                              f.errorString() + QLatin1Char(')'));
    return true;
  } catch (const std::exception& e) {
    nfe.GerarException(QStringLiteral("Erro ao salvar."), &e);
    return false;
  }
}

}  // namespace

void EsvaziarStream(QIODevice& stream) {
  // Buffers and files are truncated because shorter new content would otherwise leave the tail of
  // the old one behind. A sequential device has no position to reset and is left alone.
  if (auto* b = qobject_cast<QBuffer*>(&stream)) {
    b->buffer().clear();
    b->seek(0);
  } else if (auto* f = qobject_cast<QFile*>(&stream)) {
    f->resize(0);
    f->seek(0);
  } else if (!stream.isSequential()) {
    stream.seek(0);
  }
}

// A later registration replaces the earlier one for all components in the process; an empty
// function takes the check out again.
void DefinirRegrasNegocioNFe(TRegrasNegocioNFe regras) { RegrasNegocio() = std::move(regras); }
void DefinirFormularioIniNFe(TFormularioIniNFe formulario) { FormularioIni() = std::move(formulario); }

// ================================================================== NotaFiscal

NotaFiscal::NotaFiscal(TNotasFiscais& Collection)
    : FVUVeNFe(Collection.VUVeNFe()),
      FNFe(std::make_unique<TNFe>()),
      FNFeW(std::make_unique<TNFeW>(*FNFe)),
      FNFeR(std::make_unique<TNFeR>(*FNFe)),
      FConfiguracoes(FVUVeNFe.Configuracoes()) {
  // Writer and reader were built on a reference to this same model, which is why FNFe is declared
  // before them in the class. The presets are plain assignments that the caller may overwrite, and
  // settings changed after this point do not reach them.
  TNFe& n = *FNFe;
  n.Ide.tpNF = dfe::tnSaida;
  n.Ide.indPag = ipVista;
  n.Ide.verProc = QStringLiteral("VUVeNFe");
  n.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
  n.Emit.EnderEmit.cPais = 1058;
  n.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
  n.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
  n.Dest.EnderDest.cPais = 1058;
  n.Ide.modelo = FConfiguracoes.Geral().ModeloDFCodigo();
  n.infNFe.Versao = VersaoDFToDbl(FConfiguracoes.Geral().VersaoDF());
  n.Ide.tpAmb = FConfiguracoes.WebServices().Ambiente;
  n.Ide.tpEmis = FConfiguracoes.Geral().FormaEmissao;
  // The print layout can only be taken over when a DANFE is attached at the moment the note is
  // created; one attached later does not change notes already in the list.
  if (TImpressaoDANFe* danfe = FVUVeNFe.DANFE()) n.Ide.tpImp = danfe->TipoDANFE();
}

NotaFiscal::~NotaFiscal() = default;

void NotaFiscal::AjustarOpcoes() {
  // Copied before each generation, not once in the constructor, so a setting changed between two
  // generations takes effect on the next one. Options set directly on the writer are overwritten
  // here.
  TGeralConfNFe& geral = FConfiguracoes.Geral();
  TArquivosConfNFe& arquivos = FConfiguracoes.Arquivos();
  dfe::TGeradorOpcoes& g = FNFeW->Gerador.Opcoes;
  g.FormatoAlerta = geral.FormatoAlerta();
  g.RetirarAcentos = geral.RetirarAcentos;
  g.RetirarEspacos = geral.RetirarEspacos;
  g.IdentarXML = geral.IdentarXML;
  TGeradorOpcoes& o = FNFeW->Opcoes;
  o.NormatizarMunicipios = arquivos.NormatizarMunicipios;
  o.PathArquivoMunicipios = arquivos.PathArquivoMunicipios;
  o.CamposFatObrigatorios = geral.CamposFatObrigatorios;
  o.ForcarGerarTagRejeicao938 = geral.ForcarGerarTagRejeicao938;
  o.ForcarGerarTagRejeicao906 = geral.ForcarGerarTagRejeicao906;
}

void NotaFiscal::GuardarGeracao(const QString& idAnterior) {
  // Passing through the setter also renews or empties FXMLAssinado, so the signed text never
  // survives from an earlier generation.
  setXMLOriginal(FNFeW->Gerador.ArquivoFormatoXML);
  // With "C:/out/111-nfe.xml" stored and a key that is now 222, the name becomes
  // "C:/out/222-nfe.xml". A note without a file name stays without one, and an unchanged key keeps
  // the name in use.
  if (!FNomeArq.isEmpty() && FNFe->infNFe.ID != idAnterior) FNomeArq = PastaDe(FNomeArq) + CalcularNomeArquivo();
  FAlertas = FNFeW->Gerador.ListaDeAlertas.join(QLatin1Char('\n'));
}

QString NotaFiscal::GerarXML() {
  // The key is remembered before the writer runs, since GuardarGeracao detects a change by
  // comparing it with the one in the model afterwards.
  const QString idAnterior = FNFe->infNFe.ID;
  AjustarOpcoes();
  FNFeW->TimeZoneConf = FConfiguracoes.WebServices().TimeZoneConf();
  FNFeW->IdCSRT = FConfiguracoes.RespTec().IdCSRT();
  FNFeW->setCSRT(FConfiguracoes.RespTec().CSRT());
  FNFeW->Opcoes.GerarTXTSimultaneamente = false;
  FNFeW->GerarXml();
  GuardarGeracao(idAnterior);
  return FXMLOriginal;
}

QString NotaFiscal::GerarTXT() {
  const QString idAnterior = FNFe->infNFe.ID;
  AjustarOpcoes();
  FNFeW->Opcoes.GerarTXTSimultaneamente = true;
  // The destructor turns the TXT form off on both ways out, also when GerarXml throws, so the
  // writer isn't left in TXT mode. GerarXML clears the flag itself too.
  struct Desligar {
    TNFeW& w;
    ~Desligar() { w.Opcoes.GerarTXTSimultaneamente = false; }
  } desligar{*FNFeW};
  FNFeW->GerarXml();
  // Asking for the TXT form is a full generation: it replaces XMLOriginal, the alerts and possibly
  // the file name, just as GerarXML does.
  GuardarGeracao(idAnterior);
  return FNFeW->Gerador.ArquivoFormatoTXT();
}

void NotaFiscal::setXMLOriginal(const QString& AValue) {
  // A text that already opens with a UTF-8 declaration is kept character for character; otherwise
  // its own declaration is cut and the standard one put in front. The signed elements lie after
  // the declaration and are not touched.
  if (!dfe::DeclaracaoUtf8(AValue).isEmpty()) FXMLOriginal = AValue;
  else FXMLOriginal = kDeclaracaoUTF8 + SemDeclaracao(AValue);
  if (dfe::XmlEstaAssinado(FXMLOriginal)) FXMLAssinado = FXMLOriginal;
  else FXMLAssinado.clear();
}

const QString& NotaFiscal::XMLAssinado() {
  // Reading this property can run the whole of Assinar, with its certificate check, saving and
  // exceptions. Use Assinada to ask without signing.
  if (FXMLAssinado.isEmpty()) Assinar();
  return FXMLAssinado;
}

void NotaFiscal::Assinar() {
  dfe::TDFeSSL& ssl = FVUVeNFe.SSL();
  // An NFC-e without its security code would carry a QR code the authority
  // refuses: it is not signed at all.
  if (FNFe->Ide.modelo == 65 && FConfiguracoes.Geral().CSC().trimmed().isEmpty())
    throw EVUVeNFeException(TVUVeNFe::kErroSemCSC);
  // The issuer check comes before generation, so a certificate of another company stops the
  // process before the stored text changes.
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);

  // The exact text handed to the signer is kept, because the second generation of an NFC-e is
  // compared with it further down.
  const QString gerado = GerarXML();
  const QString assinado = ssl.Assinar(gerado, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  FXMLAssinado = assinado;
  FXMLOriginal = assinado;
  // The signature goes back into the model: the QR code below takes its DigestValue, and a later
  // generation needs the signature there to write it again.
  FNFe->signature.LerXML(FXMLAssinado);

  if (FNFe->Ide.modelo == 65) {
    TNFe& n = *FNFe;
    // A foreign identification wins and is used as typed, since it may contain letters. Otherwise
    // only digits count: "123.456.789-09" becomes "12345678909". Without either the value is
    // empty.
    const QString consumidor =
        n.Dest.idEstrangeiro.isEmpty() ? txt::ApenasDigitos(n.Dest.CNPJCPF) : n.Dest.idEstrangeiro;
    n.infNFeSupl.qrCode =
        FVUVeNFe.GetURLQRCode(n.Ide.cUF, n.Ide.tpAmb, txt::ApenasDigitos(n.infNFe.ID), consumidor.trimmed(),
                              n.Ide.dEmi, n.Total.ICMSTot.vNF, n.Total.ICMSTot.vICMS, n.signature.DigestValue,
                              n.infNFe.Versao, n.Ide.FusoEmi);
    // The consultation address is set from layout 4.00 on; with an older version the field keeps
    // what the model already had.
    if (n.infNFe.Versao >= 4.0)
      n.infNFeSupl.urlChave = FVUVeNFe.GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.Versao);
    // This run adds the QR code group and, through setXMLOriginal, makes the new text the signed
    // one as well. The save below therefore writes the text with the QR code.
    GerarXML();
    // The signature covers infNFe: a second generation that wrote it
    // differently would leave a document whose signature fails.
    if (TrechoInfNFe(FXMLOriginal) != TrechoInfNFe(gerado))
      throw EVUVeNFeException(QStringLiteral("O grupo infNFe gerado com o QR Code difere do assinado: a NFC-e ") +
                              QString::number(n.Ide.nNF) + QStringLiteral(" não foi assinada."));
  }

  TArquivosConfNFe& arquivos = FConfiguracoes.Arquivos();
  // Signed notes are saved here unless only processed ones are wanted. A name the note already has
  // is reused, so signing again writes to the same place.
  if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas)
    FVUVeNFe.Gravar(FNomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado.toUtf8(), QString(),
                    true);
}

QString NotaFiscal::ElementoNFe(QString& Erro) const {
  // Erro is written only when the element is missing; a caller must start with an empty string and
  // test the returned text, not Erro.
  const QString& texto = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
  const QString elemento = dfe::ExtrairDocumentoComNamespace(texto, QStringLiteral("NFe"), FVUVeNFe.GetNameSpaceURI());
  if (elemento.isEmpty()) Erro = QStringLiteral("NFe não encontrada no XML");
  return elemento;
}

void NotaFiscal::Validar() {
  bool ok = false;
  const TvvnVersaoDF versao = DblToVersaoDF(ok, FNFe->infNFe.Versao);
  const TvvnModeloDF modelo = FNFe->Ide.modelo == 65 ? moNFCe : moNFe;
  // Which of the two layouts applies depends on version, model and state together, and the schema
  // file is chosen from that layout plus the version number.
  const TLayOut layout = TVUVeNFe::EhAutorizacao(versao, modelo, FNFe->Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
  const QString schema = FVUVeNFe.GerarNomeArqSchema(layout, FNFe->infNFe.Versao);

  QString erro;
  const QString elemento = ElementoNFe(erro);
  // The short circuit keeps the text set by ElementoNFe when there is no NFe element; the
  // validator would otherwise be given an empty document.
  const bool valido = !elemento.isEmpty() && FVUVeNFe.SSL().Validar(elemento, schema, erro);
  if (valido) return;
  // The short text carries the writer's alerts and the complete one adds the validator's message.
  // Both are stored on each failure; the setting only selects which of them the exception shows.
  FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(FNFe->Ide.nNF) +
                   QLatin1Char('\n') + FAlertas;
  FErroValidacaoCompleto = FErroValidacao + QLatin1Char('\n') + erro;
  throw EVUVeNFeException(FConfiguracoes.Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura() {
  QString erro;
  bool valido = false;
  const QString elemento = ElementoNFe(erro);
  if (!elemento.isEmpty()) {
    try {
      // A library exception is turned into the reason text, so it ends like an ordinary negative
      // answer and the list's check can go on to the next note. The text lands in the same field
      // Validar uses, and the later failure replaces the earlier.
      valido = FVUVeNFe.SSL().VerificarAssinatura(elemento, erro, QStringLiteral("infNFe"));
    } catch (const dfe::EVUVeDFeException& e) {
      erro = e.Message();
    }
  }
  if (!valido)
    FErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") + QString::number(FNFe->Ide.nNF) +
                     QLatin1Char('\n') + erro;
  return valido;
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
  if (!RegrasNegocio())
    throw EVUVeNFeException(
        QStringLiteral("A verificação das regras de negócio da NF-e não foi instalada neste programa."));
  QString erros;
  const bool ok = RegrasNegocio()(*this, erros);
  // Stored whether the check passed or not, so a pass with an empty report also clears the text of
  // an earlier failure.
  FErroRegrasdeNegocios = erros;
  return ok;
}

bool NotaFiscal::ChaveConfereComCampos() const {
  const TNFe& n = *FNFe;
  // Pads with zeros on the left but never cuts: series 1 gives "001", while a number too wide for
  // its field makes the expected key longer than 43 characters and the comparison fails.
  const auto campo = [](qint64 v, int largura) { return QString::number(v).rightJustified(largura, QLatin1Char('0')); };
  const QString chave = txt::ApenasDigitos(n.infNFe.ID);
  // The widths add up to 43: 2 state, 4 year and month, 14 issuer, 2 model, 3 series, 9 number, 1
  // emission type, 8 code. March 2024 gives "2403", and an 11-digit CPF gets three zeros in front.
  const QString esperado = campo(n.Ide.cUF, 2) + n.Ide.dEmi.Formatar(QStringLiteral("yyMM")) +
                           txt::ApenasDigitos(n.Emit.CNPJCPF).rightJustified(14, QLatin1Char('0')) + campo(n.Ide.modelo, 2) + campo(n.Ide.serie, 3) +
                           campo(n.Ide.nNF, 9) + dfe::TipoEmissaoToStr(n.Ide.tpEmis) + campo(n.Ide.cNF, 8);
  return chave.left(43) == esperado;
}

bool NotaFiscal::LerArqIni(const QString& AIniString) {
  // Reading and writing are tested separately, so a module may install just one of the two.
  if (!FormularioIni().Ler)
    throw EVUVeNFeException(QStringLiteral("A leitura do formulário INI da NF-e não foi instalada neste programa."));
  return FormularioIni().Ler(*this, AIniString);
}

QString NotaFiscal::GerarNFeIni() {
  if (!FormularioIni().Gerar)
    throw EVUVeNFeException(QStringLiteral("A geração do formulário INI da NF-e não foi instalada neste programa."));
  return FormularioIni().Gerar(*this);
}

bool NotaFiscal::LerXML(const QString& AXML) {
  // The text is stored as received before any change, because a signature only verifies against
  // the original characters. The letter names and the namespace are altered only in the copy for
  // the reader. Should reading throw, XMLOriginal already holds the new text.
  setXMLOriginal(AXML);
  QString texto = SubstituirLetrasNomeadas(AXML);
  texto.remove(kNameSpaceNFe);
  FNFeR->Leitor.Arquivo = texto;
  FNFeR->LerXml();
  return true;
}

const QStringList& NotaFiscal::AvisosLeitura() const { return FNFeR->Avisos; }

QString NotaFiscal::NumID() const { return txt::ApenasDigitos(FNFe->infNFe.ID); }

bool NotaFiscal::Confirmada() const { return TVUVeNFe::CstatConfirmada(FNFe->procNFe.cStat); }
bool NotaFiscal::Processada() const { return TVUVeNFe::CstatProcessado(FNFe->procNFe.cStat); }
bool NotaFiscal::Cancelada() const { return TVUVeNFe::CstatCancelada(FNFe->procNFe.cStat); }

QString NotaFiscal::PrefixoModelo() const {
  return FNFe->Ide.modelo == 65 ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

// ------------------------------------------------------------------ names and files

QString NotaFiscal::CalcularNomeArquivo() const {
  const QString digitos = NumID();
  // Only a key without any digit is refused; the length is not checked. "NFe" followed by 44
  // digits gives those 44 digits plus "-nfe.xml".
  if (digitos.isEmpty()) throw EVUVeNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
  return digitos + QStringLiteral("-nfe.xml");
}

QString NotaFiscal::CalcularPathArquivo() {
  const dfe::DataHora data = FConfiguracoes.Arquivos().EmissaoPathNFe ? FNFe->Ide.dEmi : dfe::DataHora();
  return ComSeparador(
      FConfiguracoes.Arquivos().GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo));
}

QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo) {
  if (NomeArquivo.isEmpty()) NomeArquivo = CalcularNomeArquivo();
  // Tested before the folder is worked out, so "D:/a/x.xml" is returned unchanged even when
  // PathArquivo is given. "x.xml" with "C:/out" becomes "C:/out/x.xml".
  if (TemPasta(NomeArquivo)) return NomeArquivo;
  PathArquivo = PathArquivo.isEmpty() ? CalcularPathArquivo() : ComSeparador(PathArquivo);
  return PathArquivo + NomeArquivo;
}

bool NotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo) {
  // Generation comes first because the default file name is made from the key, which must be in
  // the model by then.
  if (FXMLOriginal.isEmpty()) GerarXML();
  FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return FVUVeNFe.Gravar(FNomeArq, FXMLOriginal.toUtf8(), QString(), true);
}

bool NotaFiscal::GravarTXT(const QString& NomeArquivo, const QString& PathArquivo) {
  FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  const QString texto = GerarTXT();
  // Read only after GerarTXT: the generation may have changed the key, and GuardarGeracao has then
  // already renamed FNomeArq.
  QString caminho = FNomeArq;
  const qsizetype ponto = caminho.lastIndexOf(QLatin1Char('.'));
  // A dot counts only behind the last separator: "C:/out/1-nfe.xml" loses ".xml", while
  // "C:/v4.00/nota" keeps its folder name and simply gets ".txt" added.
  if (ponto > std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\'))))
    caminho.truncate(ponto);
  return GravarTextoTXT(FVUVeNFe, caminho + QStringLiteral(".txt"), texto);
}

bool NotaFiscal::GravarStream(QIODevice& AStream) {
  // Generated before the stream is emptied, so a generation that throws leaves the stream's old
  // content in place.
  if (FXMLOriginal.isEmpty()) GerarXML();
  EsvaziarStream(AStream);
  AStream.write(FXMLOriginal.toUtf8());
  return true;
}

// ------------------------------------------------------------------ printing and mail

TImpressaoDANFe& NotaFiscal::DANFEObrigatorio() const {
  TImpressaoDANFe* danfe = FVUVeNFe.DANFE();
  if (!danfe) throw EVUVeNFeException(QStringLiteral("Componente DA") + PrefixoModelo() + QStringLiteral(" não associado."));
  return *danfe;
}

void NotaFiscal::Imprimir() { DANFEObrigatorio().ImprimirDANFE(&NFe()); }

void NotaFiscal::ImprimirPDF() { DANFEObrigatorio().ImprimirDANFEPDF(&NFe()); }

bool NotaFiscal::ImprimirPDF(QIODevice& AStream) {
  // The DANFE is looked up first; without one the exception comes before the caller's stream is
  // emptied.
  TImpressaoDANFe& danfe = DANFEObrigatorio();
  EsvaziarStream(AStream);
  danfe.ImprimirDANFEPDF(AStream, &NFe());
  return true;
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos,
                             const QStringList* sReplyTo) {
  if (!FVUVeNFe.MAIL()) throw EVUVeNFeException(QStringLiteral("Componente VUVeMail não associado"));
  QStringList anexos;
  // The caller's list is copied because the PDF is added to it, and the caller's own list must
  // stay as it was.
  if (Anexos) anexos = *Anexos;
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  GravarStream(stream);
  if (EnviaPDF) {
    // Without a DANFE the mail still goes out, just without the PDF. The printed file's name is
    // asked for only after printing.
    if (TImpressaoDANFe* danfe = FVUVeNFe.DANFE()) {
      danfe->ImprimirDANFEPDF(&NFe());
      anexos << danfe->ArquivoPDF();
    }
  }
  FVUVeNFe.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, NumID() + QStringLiteral("-nfe.xml"),
                       sReplyTo, nullptr);
}

// ================================================================== TNotasFiscais

TNotasFiscais::TNotasFiscais(QObject* AOwner)
    : FVUVeNFe(ComponenteDe(AOwner)), FConfiguracoes(FVUVeNFe.Configuracoes()) {}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal& TNotasFiscais::Add() {
  // Notes live behind pointers, so a reference returned here stays valid when the list grows or
  // other notes are deleted. It ends with Delete or Clear of its own note.
  FItens.push_back(std::make_unique<NotaFiscal>(*this));
  return *FItens.back();
}

NotaFiscal& TNotasFiscais::Insert(int Index) {
  // An index equal to Count() is allowed and appends.
  if (Index < 0 || Index > Count()) throw std::out_of_range("TNotasFiscais::Insert");
  auto it = FItens.insert(FItens.begin() + Index, std::make_unique<NotaFiscal>(*this));
  return **it;
}

NotaFiscal& TNotasFiscais::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("TNotasFiscais::Items");
  return *FItens[static_cast<size_t>(Index)];
}

void TNotasFiscais::SetItem(int Index, const NotaFiscal& /*Value*/) {
  Items(Index);
  throw EVUVeNFeException(QStringLiteral("Não é possível atribuir um NotaFiscal a um NotaFiscal"));
}

void TNotasFiscais::Delete(int Index) {
  // Called only for its range check, since erasing at a wrong position would be undefined
  // behaviour.
  Items(Index);
  FItens.erase(FItens.begin() + Index);
}

void TNotasFiscais::GerarNFe() {
  for (auto& n : FItens) n->GerarXML();
}

void TNotasFiscais::Assinar() {
  for (auto& n : FItens) n->Assinar();
}

void TNotasFiscais::Validar() {
  for (auto& n : FItens) n->Validar();
}

bool TNotasFiscais::VerificarAssinatura(QString& Erros) {
  Erros.clear();
  if (FItens.empty()) {
    Erros = QStringLiteral("Nenhuma ") + FVUVeNFe.GetNomeModeloDFe() + QStringLiteral(" carregada");
    return false;
  }
  bool todas = true;
  for (auto& n : FItens) {
    // The loop goes on after a failure so that Erros names every bad note, unlike Assinar and
    // Validar, which stop at the first exception.
    if (n->VerificarAssinatura()) continue;
    todas = false;
    Erros += n->ErroValidacao() + QLatin1Char('\n');
  }
  return todas;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(QString& Erros) {
  Erros.clear();
  bool todas = true;
  for (auto& n : FItens) {
    if (n->ValidarRegrasdeNegocios()) continue;
    todas = false;
    // Ten notes breaking the same rule give one entry. The test looks for the text anywhere in the
    // report, so an empty text adds no line.
    if (!Erros.contains(n->ErroRegrasdeNegocios())) Erros += n->ErroRegrasdeNegocios() + QLatin1Char('\n');
  }
  return todas;
}

void TNotasFiscais::ValidarEsquemaCarregado(const NotaFiscal& nota, const QString& texto) const {
  // Rounding to hundredths avoids comparing floating-point values: 3.10 gives 310 and returns,
  // 4.00 gives 400 and is checked. The version comes from the model, so LerXML must have run on
  // this note.
  if (std::lround(nota.NFe().infNFe.Versao * 100) < 400) return;
  // The document's own frame: whatever stands before it in the text is no part of it.
  qsizetype ini = texto.indexOf(QLatin1String("<nfeProc"));
  const bool proc = ini >= 0;
  if (!proc) ini = texto.indexOf(QLatin1String("<NFe"));
  const QString documento = ini > 0 ? texto.mid(ini) : texto;
  const QString esquema = QDir(FConfiguracoes.Arquivos().PathSchemas())
                              .filePath(proc ? QStringLiteral("procNFe_v4.00.xsd") : QStringLiteral("nfe_v4.00.xsd"));
  // Checked beforehand so that a missing schema file is told apart from a document the schema
  // refuses.
  if (!QFile::exists(esquema))
    throw EVUVeNFeException(QStringLiteral("Arquivo de schema não encontrado: ") + esquema);
  dfe::TDFeSSLXmlSignLibXml2 validador(FVUVeNFe.SSL());
  QString erro;
  if (!validador.Validar(SemDeclaracao(documento), esquema, erro)) throw EVUVeNFeException(erro);
}

bool TNotasFiscais::CarregarTexto(QString resto, bool AGerarNFe) {
  static const QString kFimNFe = QStringLiteral("</NFe>");
  const bool validar = ValidarEsquemaAoCarregar;
  if (validar && !resto.contains(QLatin1String("<infNFe")))
    throw EVUVeNFeException(QStringLiteral("Arquivo informado não é uma NF-e."));
  // With the schema check on, a refusal anywhere in the text leaves the list as it was.
  const int antes = Count();
  try {
    // Each round cuts one document off the front. The loop ends when no closing tag is left; any
    // text remaining then is ignored.
    for (qsizetype p = resto.indexOf(kFimNFe); p >= 0; p = resto.indexOf(kFimNFe)) {
      qsizetype fim = p + kFimNFe.size();
      // A processed document ends after its wrapper, but only the wrapper of
      // this NFe: one that closes after the next document's end belongs to
      // that document, which must not be swallowed into this piece.
      qsizetype proc = resto.indexOf(QLatin1String("</nfeProc>"), p);
      if (proc < 0) proc = resto.indexOf(QLatin1String("</procNFe>"), p);
      const qsizetype proxima = resto.indexOf(kFimNFe, fim);
      // Both wrapper tags are 10 characters long. With "</NFe>" at 100, a wrapper closing at 150
      // and the next "</NFe>" at 480, the piece ends at 160. With the wrapper at 500 it belongs to
      // the next document and the piece ends at 106.
      if (proc >= 0 && (proxima < 0 || proc < proxima)) fim = proc + 10;
      const QString pedaco = resto.left(fim);
      resto = resto.mid(fim).trimmed();
      NotaFiscal& nota = Add();
      nota.LerXML(pedaco);
      // The check uses the text as received and runs before GerarXML, which would replace the
      // stored text with a generated one.
      if (validar) ValidarEsquemaCarregado(nota, pedaco);
      if (AGerarNFe) nota.GerarXML();
    }
  } catch (...) {
    // Without the schema check nothing is rolled back: notes read before the failure stay, and so
    // does the one being read, which Add had already put in the list.
    if (validar)
      while (Count() > antes) Delete(Count() - 1);
    throw;
  }
  return Count() > 0;
}

bool TNotasFiscais::LoadFromString(const QByteArray& AXMLString, bool AGerarNFe) {
  return CarregarTexto(SemDeclaracao(Decodificar(AXMLString)), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFe) {
  return CarregarTexto(SemDeclaracao(AXMLString), AGerarNFe);
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe) {
  QFile f(CaminhoArquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EVUVeNFeException(QStringLiteral("Não foi possível ler o arquivo: ") + CaminhoArquivo);
  const QByteArray bytes = f.readAll();
  // Marks where the new notes begin, so that notes loaded earlier keep their own file names.
  const int antes = Count();
  if (!LoadFromString(bytes, AGerarNFe)) return false;
  for (int i = antes; i < Count(); ++i) Items(i).setNomeArq(CaminhoArquivo);
  return true;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe) {
  // A seekable device is read from its beginning wherever it stands; a sequential one gives only
  // what is still to come.
  if (!AStream.isSequential()) AStream.seek(0);
  return LoadFromString(AStream.readAll(), AGerarNFe);
}

bool TNotasFiscais::LoadFromIni(const QString& AIniString) {
  Add().LerArqIni(AIniString);
  return Count() > 0;
}

// The form describes one document: only the first of the list is written, and an empty list gives
// an empty text.
QString TNotasFiscais::GerarIni() { return FItens.empty() ? QString() : FItens.front()->GerarNFeIni(); }

bool TNotasFiscais::GravarXML(const QString& APathNomeArquivo) {
  const qsizetype sep =
      std::max(APathNomeArquivo.lastIndexOf(QLatin1Char('/')), APathNomeArquivo.lastIndexOf(QLatin1Char('\\')));
  // For "C:/out/" the name is empty and the folder "C:/out/", so each note gets its key as name.
  // Without a separator sep is -1 and the whole text is the name.
  const QString nome = APathNomeArquivo.mid(sep + 1);
  const QString pasta = sep < 0 ? QString() : APathNomeArquivo.left(sep + 1);
  for (auto& n : FItens)
    if (!n->GravarXML(nome, pasta)) return false;
  return true;
}

bool TNotasFiscais::GravarTXT(const QString& APathNomeArquivo) {
  if (FItens.empty()) return false;
  QStringList linhas{QStringLiteral("NOTA FISCAL|") + QString::number(Count())};
  for (auto& n : FItens) {
    // Each call also renews that note's XMLOriginal and alerts, as GerarTXT does for a single
    // note.
    QString t = n->GerarTXT();
    // Each document's form opens with its own header of one; the file's
    // header above counts them all.
    static const QString kCabecalho = QStringLiteral("NOTA FISCAL|1\r\n");
    // Two notes thus give "NOTA FISCAL|2" once, followed by two forms without headers; a form that
    // is empty after the cut adds no blank line.
    if (t.startsWith(kCabecalho)) t.remove(0, kCabecalho.size());
    if (!t.isEmpty()) linhas << t;
  }
  const QString caminho = APathNomeArquivo.isEmpty()
                              ? ComSeparador(FConfiguracoes.Arquivos().PathSalvar()) + QStringLiteral("NFe.TXT")
                              : APathNomeArquivo;
  return GravarTextoTXT(FVUVeNFe, caminho, linhas.join(QStringLiteral("\r\n")));
}

// ------------------------------------------------------------------ printing

namespace {
TImpressaoDANFe& DANFEDaLista(TVUVeNFe& nfe) {
  TImpressaoDANFe* danfe = nfe.DANFE();
  if (!danfe) throw EVUVeNFeException(QStringLiteral("Componente DANFE não associado."));
  return *danfe;
}
}  // namespace

// A null document tells the DANFE to print every note of the component; a single NotaFiscal passes
// its own model instead.
void TNotasFiscais::Imprimir() { DANFEDaLista(FVUVeNFe).ImprimirDANFE(nullptr); }
void TNotasFiscais::ImprimirCancelado() { DANFEDaLista(FVUVeNFe).ImprimirDANFECancelado(nullptr); }
void TNotasFiscais::ImprimirResumido() { DANFEDaLista(FVUVeNFe).ImprimirDANFEResumido(nullptr); }
void TNotasFiscais::ImprimirPDF() { DANFEDaLista(FVUVeNFe).ImprimirDANFEPDF(nullptr); }
void TNotasFiscais::ImprimirPDF(QIODevice& AStream) {
  TImpressaoDANFe& danfe = DANFEDaLista(FVUVeNFe);
  EsvaziarStream(AStream);
  danfe.ImprimirDANFEPDF(AStream, nullptr);
}
void TNotasFiscais::ImprimirResumidoPDF() { DANFEDaLista(FVUVeNFe).ImprimirDANFEResumidoPDF(nullptr); }
void TNotasFiscais::ImprimirResumidoPDF(QIODevice& AStream) {
  // Obtained before the stream is emptied, so a missing DANFE raises with the stream still intact.
  TImpressaoDANFe& danfe = DANFEDaLista(FVUVeNFe);
  EsvaziarStream(AStream);
  danfe.ImprimirDANFEResumidoPDF(AStream, nullptr);
}

}  // namespace vvnNFe
