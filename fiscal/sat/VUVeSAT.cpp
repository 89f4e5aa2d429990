/*
 * Runs the commands of a SAT fiscal device through a replaceable driver and keeps the sale and
 * cancellation documents they exchange. Device commands pass through ciclo: it opens a session,
 * lets an event handler or the driver answer, and closes the session, parsing the answer into
 * Resposta. Methods that expect a document then decode it from Resposta into CFe or the
 * cancellation document and may save it. The model has to be chosen and Inicializar called before
 * a command, and one command runs at a time. An answer carrying another session's number can start
 * follow-up queries to recover the right one.
 */
#include "fiscal/sat/VUVeSAT.h"

#include "fiscal/sat/Rede.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include "fiscal/dfe/VUVeDFe.h"
#include "fiscal/sat/CFeIni.h"
#include "fiscal/sat/SATDinamico.h"
#include "fiscal/sat/SATExtrato.h"
#include "fiscal/sat/SATMFe.h"
#include "fiscal/sat/SessaoSAT.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

namespace vvnSAT {

namespace {

// Put in front of sale and cancellation data that do not declare UTF-8, and of an emitted sale
// returned without a declaration.
const char kDeclaracaoUTF8[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Sale and cancellation data go to the device as UTF-8 under its
// declaration: data that does not say so in its first 50 characters is taken
// as the system's 8-bit text and converted.
QByteArray prepararUTF8(const QByteArray& dados) {
  // Compared in lower case, so "UTF-8" and "utf-8" both count; such data is passed on byte for
  // byte.
  const QByteArray inicio = dados.left(50).toLower();
  const qsizetype enc = inicio.indexOf("encoding");
  if (enc >= 0 && inicio.indexOf("utf-8", enc) >= 0) return dados;
  return QByteArray(kDeclaracaoUTF8) + txt::FromCp1252(dados).toUtf8();
}

bool temDeclaracao(const QByteArray& xml) {
  const qsizetype i = xml.indexOf("<?");
  return i >= 0 && xml.indexOf("?>", i) >= 0;
}

QDateTime comoQDateTime(const dfe::DataHora& d) { return QDateTime(d.Data(), d.Hora()); }

// "yyyymmddhhnnss" of the device; null when it does not read.
QDateTime dataDoSAT(const QString& s) {
  const QDateTime d = QDateTime::fromString(s.trimmed(), QStringLiteral("yyyyMMddHHmmss"));
  return d.isValid() ? d : QDateTime();
}

// A CF-e id names files only as the 44 digits of an access key: anything
// else from a device answer or a batch file could lead the name elsewhere.
const QString& exigirId(const QString& id) {
  static const QRegularExpression chave(QStringLiteral("^[0-9]{44}$"));
  if (!chave.match(id).hasMatch())
    throw EVUVeSATErro(QStringLiteral("Identificação do CF-e inválida para o nome do arquivo: [%1]").arg(id));
  // Hands back the argument itself, so the check can stand inside the expression that builds a
  // name. The reference is valid only as long as the argument, which for a temporary means until
  // the end of that expression.
  return id;
}

// The log shows the length of a code but at least four characters: eight give eight asterisks, two
// give four.
QString mascara(const QByteArray& codigo) { return QString(qMax<qsizetype>(codigo.size(), 4), QLatin1Char('*')); }

}  // namespace

// The cancellation and network documents come from the registered factories and are null when none
// is set. The factories therefore have to be registered before the component is created; later
// registration does not reach it.
TVUVeSAT::TVUVeSAT()
    : driver_(std::make_unique<TVUVeSATClass>(*this)), cancelamento_(CriarCancelamentoSAT()), rede_(CriarRedeSAT()) {
  // Points into the object owned by cancelamento_, so it must not be deleted and is null without
  // one.
  CFeCanc = cancelamento_ ? cancelamento_->Documento() : nullptr;
}

TVUVeSAT::~TVUVeSAT() {
  // The receipt is not owned and may outlive this component, so the link is cut here.
  if (extrato_) extrato_->ligarSAT(nullptr);
}

void TVUVeSAT::setExtrato(TVUVeSATExtratoClass* AValue) {
  if (AValue == extrato_) return;
  // The old receipt is released before the new one is taken. If the new one belonged to another
  // component, that component's pointer is cleared too, so two components do not both hold it.
  if (extrato_) extrato_->ligarSAT(nullptr);
  extrato_ = AValue;
  if (!AValue) return;
  // A receipt serves one component: its earlier one loses it.
  if (AValue->FVUVeSAT && AValue->FVUVeSAT != this) AValue->FVUVeSAT->extrato_ = nullptr;
  AValue->ligarSAT(this);
}

void TVUVeSAT::setNomeDLL(const QString& nome) {
  if (nome == nomeDLL_) return;
  QString n = nome.trimmed();
  // An empty name becomes "SAT.DLL", and a folder gets that file name added: "C:\SAT\" becomes
  // "C:\SAT\SAT.DLL". A name that does not end in a separator is taken as the library itself.
  if (n.isEmpty() || n.endsWith(QLatin1Char('\\')) || n.endsWith(QLatin1Char('/'))) n += QStringLiteral("SAT.DLL");
  nomeDLL_ = n;
}

// Both refusals come before the driver is replaced, and the model is stored after the new driver
// exists, so a failure leaves the old pair in place. Changing the driver while initialized would
// drop one that still has to be shut down.
void TVUVeSAT::setModelo(TVUVeSATModelo modelo) {
  if (modelo == modelo_) return;
  if (inicializado_) throw EVUVeSATErro(QStringLiteral("Não é possível mudar o Modelo com o SAT Inicializado"));
  if (modelo == mfe_Diviveviri_XML && !diviveviri_)
    throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  if (modelo == satDinamico_cdecl)
    driver_ = std::make_unique<TVUVeSATDinamico_cdecl>(*this);
  else if (modelo == satDinamico_stdcall)
    driver_ = std::make_unique<TVUVeSATDinamico_stdcall>(*this);
  else if (modelo == mfe_Diviveviri_XML)
    driver_ = std::make_unique<TVUVeSATMFe_diviveviri_XML>(*this);
  else
    driver_ = std::make_unique<TVUVeSATClass>(*this);
  modelo_ = modelo;
}

void TVUVeSAT::Inicializar() {
  if (inicializado_) return;
  if (modelo_ == satNenhum) throw EVUVeSATErro(QStringLiteral("Modelo de SAT não definido"));
  driver_->Inicializar();
  DoLog(QStringLiteral("VUVeSAT.Inicializado"));
  // Set before the version is asked for, because that query is itself a command and IniciaComando
  // refuses it while this is false.
  inicializado_ = true;
  setAguardando(false);
  PrefixoCFe = QStringLiteral("CFe");
  // A layout version set by the owner is kept. Otherwise the device is asked, with 0 meaning that
  // no minimum is required.
  if (Config.infCFe_versaoDadosEnt <= 0) Config.infCFe_versaoDadosEnt = VerificarVersaoSAT(0);
}

// Does nothing when not initialized, so it can be called twice. What was read from the device is
// cleared, while the sale in CFe stays.
void TVUVeSAT::DesInicializar() {
  if (!inicializado_) return;
  driver_->DesInicializar();
  DoLog(QStringLiteral("VUVeSAT.DesInicializado"));
  inicializado_ = false;
  Status.Clear();
  Resposta.Clear();
  if (rede_) rede_->Clear();
}

// Asked from the owner at each call and not stored here; without a handler the result is empty.
QByteArray TVUVeSAT::codigoDeAtivacao() {
  QByteArray c;
  if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(c);
  return c;
}

QByteArray TVUVeSAT::signAC() {
  QByteArray c;
  if (OnGetsignAC) OnGetsignAC(c);
  return c;
}

QString TVUVeSAT::GerarCFeIni() const { return vvnCFe::GerarIniCFe(CFe); }

void TVUVeSAT::InicializaCFe(vvnCFe::TCFe* ACFe) {
  // A null pointer means the component's own sale; otherwise the given one is filled.
  vvnCFe::TCFe& cfe = ACFe ? *ACFe : CFe;
  // Cleared first, so the configured values below are the only ones set and nothing of an earlier
  // sale remains.
  cfe.Clear();
  cfe.ide.CNPJ = Config.ide_CNPJ;
  cfe.ide.tpAmb = Config.ide_tpAmb;
  cfe.ide.numeroCaixa = Config.ide_numeroCaixa;
  cfe.ide.signAC = QString::fromLatin1(signAC());
  cfe.ide.modelo = 59;
  cfe.Emit.CNPJ = Config.emit_CNPJ;
  cfe.Emit.IE = Config.emit_IE;
  cfe.Emit.IM = Config.emit_IM;
  cfe.Emit.cRegTrib = Config.emit_cRegTrib;
  cfe.Emit.cRegTribISSQN = Config.emit_cRegTribISSQN;
  cfe.Emit.indRatISSQN = Config.emit_indRatISSQN;
  cfe.infCFe.versaoDadosEnt = dfe::Currency::DeDouble(Config.infCFe_versaoDadosEnt);
}

// ----------------------------------------------------------------- the cycle

void TVUVeSAT::setAguardando(bool v) {
  // The handler is told on each call, even when the value does not change, as on Inicializar.
  aguardando_ = v;
  if (OnAguardandoRespostaChange) OnAguardandoRespostaChange();
}

int TVUVeSAT::GerarnumeroSessao() {
  // An unset number source falls back to the default one. The owner's handler has the last word,
  // and its number is used as given.
  int n = SortearNumeroSessao(FonteSessao ? FonteSessao : dfe::FonteAleatoriaPadrao());
  if (OnGetNumeroSessao) OnGetNumeroSessao(n);
  return n;
}

// The checks come first, so a refused command leaves the session number and answer of the running
// one untouched. The busy state is set last: if the number handler throws, the component is not
// left busy.
void TVUVeSAT::IniciaComando() {
  if (!inicializado_) throw EVUVeSATErro(QStringLiteral("VUVeSAT não foi inicializado corretamente"));
  if (aguardando_)
    throw EVUVeSATErro(QStringLiteral("SAT ocupado!\r\nAguardando resposta da sessão %1").arg(numeroSessao_));
  // Means an ordinary command. The two session queries set their own value afterwards, through the
  // noCiclo step of ciclo, since a value set earlier would be lost here.
  sessaoAVerificar_ = 0;
  numeroSessao_ = GerarnumeroSessao();
  RespostaComando.clear();
  QString linha = QStringLiteral("NumeroSessao: %1").arg(numeroSessao_);
  if (!comandoLog_.isEmpty()) linha += QStringLiteral(" - Comando: ") + comandoLog_;
  DoLog(linha);
  setAguardando(true);
}

// Turns a handler's text into the bytes a driver would have returned, in the encoding that
// decodificar expects, so both kinds of answer take the same way through FinalizaComando.
QByteArray TVUVeSAT::codificar(const QString& texto) const {
  return Config.EhUTF8() ? texto.toUtf8() : txt::ToCp1252(texto);
}

QString TVUVeSAT::decodificar(const QByteArray& bytes) const {
  if (!Config.EhUTF8()) return txt::FromCp1252(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8);
  return utf8(bytes);
}

QString TVUVeSAT::FinalizaComando(const QByteArray& AResult) {
  RespostaComando = decodificar(AResult);
  // Kept in a local because a recovery query below runs a whole new cycle and overwrites
  // RespostaComando.
  const QString resultado = RespostaComando;
  // The component must be idle before the recovery query, which IniciaComando would refuse
  // otherwise.
  setAguardando(false);
  comandoLog_.clear();
  QString linha = QStringLiteral("NumeroSessao: %1").arg(numeroSessao_);
  if (!resultado.isEmpty()) linha += QStringLiteral(" - Resposta:") + resultado;
  DoLog(linha);
  Resposta.setRetornoStr(resultado);

  const int sessao = Resposta.numeroSessao;
  // An answer without a session (0, or no answer at all) is not compared.
  if (sessao != 0 && sessao != numeroSessao_) {
    // sessaoAVerificar_ says which foreign session is acceptable: 0 none, a positive number
    // exactly that session, and a negative one, set for the last fiscal session, any.
    if (sessaoAVerificar_ >= 0 && sessao != sessaoAVerificar_) {
      const QString erro =
          QStringLiteral("ERRO: Sessao retornada pelo SAT [%1], diferente da enviada [%2].").arg(sessao).arg(numeroSessao_);
      DoLog(QStringLiteral("   ") + erro);
      // Without validation the mismatch is only logged and the answer is accepted.
      if (ValidarNumeroSessaoResposta) {
        ++errosSessaoCount_;
        // With NumeroTentativasValidarSessao at 2, the first and second wrong answers each start a
        // query and the third raises the error.
        if (errosSessaoCount_ > NumeroTentativasValidarSessao) {
          // The chain ends here: the next command starts its own count.
          errosSessaoCount_ = 0;
          throw EVUVeSATErro(erro);
        }
        // Keeps asking for the session first sent. Say 100 was sent and 77 came back: session 101
        // asks about 100, and if 88 comes back the next query asks about 100 again, not 101.
        const int consultar = sessaoAVerificar_ > 0 ? sessaoAVerificar_ : numeroSessao_;
        DoLog(QStringLiteral("   Consultando Sessao [%1], tentativa: %2").arg(consultar).arg(errosSessaoCount_));
        ConsultarNumeroSessao(consultar);
        // The nested cycle has already dealt with the counter and the SEFAZ message. The text
        // returned is the first answer, but Resposta now holds the one from the query, and that is
        // what the calling command decodes.
        return resultado;
      }
    } else if (sessaoAVerificar_ > 0) {
      DoLog(QStringLiteral("   Sessao [%1] recuperada com sucesso").arg(sessaoAVerificar_));
    }
  } else if (sessao == numeroSessao_ && Resposta.codigoDeRetorno == 11003 && sessaoAVerificar_ > 0 &&
             errosSessaoCount_ > 0) {
    // Applies only inside a recovery chain, where the counter is above zero. The same return code
    // on a query made directly by the owner is passed back as an ordinary answer.
    errosSessaoCount_ = 0;
    throw EVUVeSATErro(QStringLiteral("ERRO: SAT nao respondeu a sessao [%1]").arg(sessaoAVerificar_));
  }
  errosSessaoCount_ = 0;
  if (OnMensagemSEFAZ && (Resposta.codigoSEFAZ > 0 || !Resposta.mensagemSEFAZ.isEmpty()))
    OnMensagemSEFAZ(Resposta.codigoSEFAZ, Resposta.mensagemSEFAZ);
  return resultado;
}

// Frame for the device commands: open the session, run noCiclo, offer the command to the handler
// gancho, call the driver if the handler left its answer empty, then close the session. noCiclo is
// the last argument but runs first, with the new session number already known. The callbacks run
// before ciclo returns, so they may refer to locals of the caller.
QString TVUVeSAT::ciclo(const QString& log, const std::function<void(QString&)>& gancho,
                        const std::function<QByteArray()>& driver, const std::function<void()>& noCiclo) {
  comandoLog_ = log;
  IniciaComando();
  QByteArray bruta;
  try {
    if (noCiclo) noCiclo();
    QString retorno;
    if (gancho) gancho(retorno);
    bruta = retorno.isEmpty() ? driver() : codificar(retorno);
  } catch (...) {
    // The component is left idle whatever failed; the first failure is the one reported.
    try {
      // Closes the session with an empty answer, which carries no session number and so starts no
      // recovery query. Without this step later commands would be refused as busy.
      FinalizaComando(QByteArray());
    } catch (...) {
    }
    throw;
  }
  // Outside the try block, so an error raised while closing the session does not close it a second
  // time.
  return FinalizaComando(bruta);
}

void TVUVeSAT::DoLog(const QString& AString) {
  QString linha = vvnRede::MascararSegredosRede(AString);
  for (const QString& segredo : SegredosLog)
    if (!segredo.isEmpty()) linha.replace(segredo, QStringLiteral("***"));
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.isEmpty()) return;
  QFile f(ArqLOG);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;  // a log that cannot be written stops nothing
  f.write(txt::ToCp1252(app::agora().toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz")) + QStringLiteral(" - ") +
                        linha + QLatin1Char('\n')));
}

// ----------------------------------------------------------------- device commands

QString TVUVeSAT::AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs) {
  // Punctuation is removed, so the driver receives digits only; the log shows the same form.
  const QByteArray cnpj = txt::ApenasDigitos(QString::fromLatin1(CNPJvalue)).toLatin1();
  return ciclo(QStringLiteral("AssociarAssinatura( %1, %2 )")
                   .arg(QString::fromLatin1(cnpj), QString::fromLatin1(assinaturaCNPJs)),
               {}, [&] { return driver_->AssociarAssinatura(cnpj, assinaturaCNPJs); });
}

QString TVUVeSAT::AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF) {
  const QByteArray cnpj = txt::ApenasDigitos(QString::fromLatin1(CNPJ)).toLatin1();
  return ciclo(QStringLiteral("AtivarSAT( %1, %2, %3 )").arg(subComando).arg(QString::fromLatin1(cnpj)).arg(cUF), {},
               [&] { return driver_->AtivarSAT(subComando, cnpj, cUF); });
}

QString TVUVeSAT::AtualizarSoftwareSAT() {
  return ciclo(QStringLiteral("AtualizarSoftwareSAT"), {}, [this] { return driver_->AtualizarSoftwareSAT(); });
}

QString TVUVeSAT::BloquearSAT() {
  return ciclo(QStringLiteral("BloquearSAT"), {}, [this] { return driver_->BloquearSAT(); });
}

QString TVUVeSAT::DesbloquearSAT() {
  return ciclo(QStringLiteral("DesbloquearSAT"), {}, [this] { return driver_->DesbloquearSAT(); });
}

QString TVUVeSAT::ComunicarCertificadoICPBRASIL(const QByteArray& certificado) {
  return ciclo(QStringLiteral("ComunicarCertificadoICPBRASIL( %1 )").arg(QString::fromLatin1(certificado)), {},
               [&] { return driver_->ComunicarCertificadoICPBRASIL(certificado); });
}

QString TVUVeSAT::ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) {
  QByteArray dados = dadosConfiguracao;
  // An empty argument means that the stored network document is sent. A given one is first read
  // into rede_, so that it matches what the device is asked to use. Without a network document the
  // bytes go out as they came.
  if (rede_) {
    if (dados.isEmpty())
      dados = rede_->GerarXml();
    else
      rede_->LerXml(dados);
  }
  // DoLog masks the network document's secrets.
  return ciclo(QStringLiteral("ConfigurarInterfaceDeRede( %1 )").arg(txt::DecodificarTexto(dados)), {},
               [&] { return driver_->ConfigurarInterfaceDeRede(dados); });
}

QString TVUVeSAT::ConsultarSAT() {
  // The handler may answer in place of the driver. An unset one is an empty function, which ciclo
  // tests before calling.
  return ciclo(QStringLiteral("ConsultarSAT"), OnConsultarSAT, [this] { return driver_->ConsultarSAT(); });
}

QString TVUVeSAT::ConsultarStatusOperacional() {
  const QString r = ciclo(QStringLiteral("ConsultarStatusOperacional"), OnConsultaStatusOperacional,
                          [this] { return driver_->ConsultarStatusOperacional(); });
  // With any other return code Status keeps the values of the last successful query.
  if (Resposta.codigoDeRetorno == 10000) preencherStatus();
  return r;
}

void TVUVeSAT::preencherStatus() {
  const QStringList& c = Resposta.RetornoLst;
  // Fields beyond the end of the answer read as empty, so a short answer leaves values blank
  // instead of failing.
  auto campo = [&c](int i) { return i < c.size() ? c[i] : QString(); };
  if (rede_) rede_->DefinirLan(campo(6), campo(7), campo(9), campo(10), campo(11), campo(12));
  Status.Clear();
  Status.NSERIE = campo(5);
  Status.LAN_MAC = campo(8);
  bool ok = true;
  Status.STATUS_LAN = TVUVeSATStatus::StrToStatusLan(ok, campo(13));
  Status.NIVEL_BATERIA = TVUVeSATStatus::StrToNivelBateria(ok, campo(14));
  Status.MT_TOTAL = campo(15);
  Status.MT_USADA = campo(16);
  Status.DH_ATUAL = dataDoSAT(campo(17));
  Status.VER_SB = campo(18);
  Status.VER_LAYOUT = campo(19);
  Status.ULTIMO_CFe = campo(20);
  Status.LISTA_INICIAL = campo(21);
  // The fields from here on depend on the length of the answer. With 28 or more, field 22 is
  // LISTA_FINAL and the operating state is field 27; with 27 there is no LISTA_FINAL, DH_CFe is
  // field 22 and the state is field 26.
  int i = 22;
  if (c.size() >= 28) Status.LISTA_FINAL = campo(i++);
  Status.DH_CFe = dataDoSAT(campo(i++));
  Status.DH_ULTIMA = dataDoSAT(campo(i++));
  Status.CERT_EMISSAO = dataDoSAT(campo(i++));
  Status.CERT_VENCIMENTO = dataDoSAT(campo(i++));
  const QString estado = campo(i).trimmed();
  int ordinal = -1;
  // The state may come as a number or as a name. A number outside the enumeration is ignored,
  // leaving the value from Clear, since casting it would give a state that does not exist.
  if (txt::TryStrToInt(estado, ordinal)) {
    if (ordinal >= 0 && ordinal <= opBLOQUEIO_DESATIVACAO) Status.ESTADO_OPERACAO = static_cast<TVUVeSATEstadoOperacao>(ordinal);
  } else {
    Status.ESTADO_OPERACAO = TVUVeSATStatus::StrToEstadoOperacao(ok, estado);
  }
}

// Writes the decoded log into the stream only when the command succeeded and field 5 is there;
// otherwise the stream is left untouched. The answer text is returned in both cases.
QString TVUVeSAT::ExtrairLogs(QIODevice* AStream) {
  const QString r = ciclo(QStringLiteral("ExtrairLogs"), OnExtrairLogs, [this] { return driver_->ExtrairLogs(); });
  if (AStream && Resposta.RetornoLst.size() > 5 && Resposta.codigoDeRetorno == 15000) {
    // Files and buffers are emptied first, so a shorter log does not leave the tail of the old
    // contents behind. Other kinds of stream are just overwritten from the start.
    if (auto* arquivo = qobject_cast<QFileDevice*>(AStream))
      arquivo->resize(0);
    else if (auto* buffer = qobject_cast<QBuffer*>(AStream))
      buffer->buffer().clear();
    AStream->seek(0);
    AStream->write(QByteArray::fromBase64(Resposta.RetornoLst[5].toLatin1()));
  }
  return r;
}

// Runs the stream version into memory and splits the result into lines. The previous contents of
// the list are replaced whatever the device answered.
QString TVUVeSAT::ExtrairLogs(QStringList& ALista) {
  QBuffer memoria;
  memoria.open(QIODevice::ReadWrite);
  const QString r = ExtrairLogs(&memoria);
  ALista = txt::LinhasDoTexto(txt::DecodificarTexto(memoria.data()));
  return r;
}

QString TVUVeSAT::ExtrairLogs(const QString& NomeArquivo) {
  // Checked before the device is asked, so a missing name costs no command.
  if (NomeArquivo.trimmed().isEmpty()) throw EVUVeSATErro(QStringLiteral("Nome para Arquivo de Log não especificado"));
  QStringList linhas;
  const QString r = ExtrairLogs(linhas);
  QByteArray texto;
  // Lines are written in the 8-bit code page and end in CR LF, whatever line breaks the device
  // used.
  for (const QString& l : linhas) texto += txt::ToCp1252(l) + "\r\n";
  QFile f(NomeArquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size())
    throw EVUVeSATErro(QStringLiteral("Não foi possível gravar o arquivo de log: ") + NomeArquivo);
  return r;
}

QString TVUVeSAT::TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, int opcao,
                                         const QByteArray& novoCodigo) {
  // The codes appear in the log only as masks; the driver gets the real values.
  return ciclo(QStringLiteral("TrocarCodigoDeAtivacao(%1, %2, %3 )")
                   .arg(mascara(codigoDeAtivacaoOuEmergencia))
                   .arg(opcao)
                   .arg(mascara(novoCodigo)),
               {}, [&] { return driver_->TrocarCodigoDeAtivacao(codigoDeAtivacaoOuEmergencia, opcao, novoCodigo); });
}

double TVUVeSAT::VerificarVersaoSAT(double versaoLayout) {
  // Fills Status, from which the version is read below; the return code is checked first, because
  // after a failure Status may still hold older values.
  ConsultarStatusOperacional();
  if (Resposta.codigoDeRetorno != 10000)
    throw EVUVeSATErro(QStringLiteral("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"));
  // The device writes the version with a point ("00.07").
  double versao = -1;
  // Text that is not a number becomes -1 and is refused together with zero.
  if (!txt::TryStrToFloat(Status.VER_LAYOUT, versao)) versao = -1;
  if (versao <= 0) throw EVUVeSATErro(QStringLiteral("VerificarVersaoSAT: Falha ao ler versão do SAT"));
  // A device reporting 0.07 is refused when 0.08 is required and accepted for 0.07 or less. Zero
  // skips the comparison.
  if (versaoLayout > 0 && versao < versaoLayout)
    throw EVUVeSATErro(QStringLiteral("VerificarVersaoSAT: SAT não suporta a versão [%1]")
                           .arg(txt::FormatFloat(QStringLiteral("0.00"), versaoLayout)));
  return versao;
}

// Checks the data against the schema without opening a session, so the device need not be
// initialized. Rule violations come back as the result and msgErro; a missing schema or empty data
// raises an exception.
bool TVUVeSAT::ValidarDadosVenda(const QByteArray& dadosVenda, QString& msgErro) {
  comandoLog_ = QStringLiteral("ValidarDadosVenda( ") + txt::DecodificarTexto(dadosVenda) + QStringLiteral(" )");
  if (Config.ArqSchema.isEmpty()) throw EVUVeSATErro(QStringLiteral("Config.ArqSchema não informado"));
  const QByteArray dados = dadosVenda.trimmed();
  if (dados.isEmpty()) throw EVUVeSATErro(QStringLiteral("Parâmetro: \"dadosVenda\" não informado"));
  SSL.setSSLXmlSignLib(Config.XmlSignLib());
  return SSL.Validar(txt::DecodificarTexto(dados), Config.ArqSchema, msgErro);
}

// ----------------------------------------------------------------- document commands

QString TVUVeSAT::nomeEnvio(const QString& sufixo) {
  // The session is padded to six digits, so 123 gives 000123, and it separates two sends within
  // the same second. It must be called inside a cycle, since the number is drawn when the cycle
  // starts.
  return CalcCFeNomeArq(ConfigArquivos.PastaEnvio(),
                        ConfigArquivos.PrefixoArqCFe + app::agora().toString(QStringLiteral("yyyyMMddHHmmss")) +
                            QLatin1Char('-') + QStringLiteral("%1").arg(numeroSessao_, 6, 10, QLatin1Char('0')),
                        sufixo);
}

void TVUVeSAT::gravarTexto(const QString& rotulo, const QString& arquivo, const QByteArray& texto) {
  // Logged before writing, so the path is known when the write fails.
  DoLog(rotulo + arquivo);
  vvnCFe::GravarArquivoCFe(arquivo, texto);
}

QString TVUVeSAT::EnviarDadosVenda() {
  // The warnings tested below are those of this generation, so the document has to be generated
  // first.
  const QByteArray dados = CFe.GerarXML(true);
  // A sale the layout cannot carry goes no further: the writer's reasons,
  // before the device refuses it with a code of its own.
  if (!CFe.Alertas().isEmpty())
    throw EVUVeSATErro(QStringLiteral("O CF-e não segue o leiaute e não foi enviado ao SAT:\r\n") +
                       CFe.Alertas().join(QStringLiteral("\r\n")));
  return EnviarDadosVenda(dados);
}

QString TVUVeSAT::EnviarDadosVenda(const QByteArray& dadosVenda) {
  const QByteArray dados0 = dadosVenda.trimmed();
  comandoLog_ = QStringLiteral("EnviarDadosVenda( ") + txt::DecodificarTexto(dados0) + QStringLiteral(" )");
  if (dados0.isEmpty()) throw EVUVeSATErro(QStringLiteral("Parâmetro: \"dadosVenda\" não informado"));
  const QByteArray dados = prepararUTF8(dados0);
  // Shared by the two callbacks: the preparation step sets it just before sending, and the driver
  // step reads it to log the elapsed time.
  QDateTime inicio;
  const QString r = ciclo(
      comandoLog_, {},
      [&] {
        QString retorno;
        // The handler is called here and not passed to ciclo as its hook, so that its time is
        // measured as well.
        if (OnEnviarDadosVenda) OnEnviarDadosVenda(QString::fromUtf8(dados), retorno);
        QByteArray b = retorno.isEmpty() ? driver_->EnviarDadosVenda(dados) : codificar(retorno);
        DoLog(QStringLiteral("  Tempo de Processamento: ") +
              txt::FormatFloat(QStringLiteral("##0.000"), static_cast<double>(inicio.msecsTo(app::agora())) / 1000.0) +
              QStringLiteral(" segundos"));
        return b;
      },
      [&] {
        // Done inside the cycle because the file name needs the session number. If saving fails,
        // the exception ends the cycle before anything is sent.
        if (ConfigArquivos.SalvarEnvio)
          gravarTexto(QStringLiteral("  Gravando XML Venda enviado: "), nomeEnvio(QStringLiteral("-env")), dados);
        DoLog(QStringLiteral("  Inicio do Envio"));
        inicio = app::agora();
      });
  DecodificaRetorno6000();
  return r;
}

void TVUVeSAT::DecodificaRetorno6000() {
  // The emitted document is field 6, so at least seven fields are needed. Any other answer leaves
  // CFe as it was.
  if (Resposta.codigoDeRetorno != 6000 || Resposta.RetornoLst.size() <= 6) return;
  QByteArray xml = QByteArray::fromBase64(Resposta.RetornoLst[6].toLatin1());
  if (!temDeclaracao(xml)) xml.prepend(kDeclaracaoUTF8);
  // The emitted sale is in CFe before any file is written.
  CFe.SetXMLString(xml);
  if (ConfigArquivos.SalvarCFe) {
    // The name is built from the id, issuer and date in CFe, so it can only be computed after the
    // returned document has been loaded.
    const QString arquivo = CalcCFeNomeArq(ConfigArquivos.PastaCFeVenda());
    DoLog(QStringLiteral("  Gravando XML Venda recebido: ") + arquivo);
    CFe.SaveToFile(arquivo);
  }
}

// Gives the cancellation document or raises an exception, so callers need not test for null.
TDocumentoCancelamentoSAT& TVUVeSAT::exigirCancelamento() {
  if (!cancelamento_) throw EVUVeSATErro(QStringLiteral("Documento de cancelamento do CF-e não disponível"));
  return *cancelamento_;
}

// Fills the cancellation from the sale now in CFe. The prefix is set by Inicializar, so that has
// to come first for the key to be complete.
void TVUVeSAT::CFe2CFeCanc() { exigirCancelamento().PreencherDaVenda(CFe, PrefixoCFe + CFe.infCFe.ID); }

// Cancels the sale held in CFe, so that sale must still be loaded. The prepared document provides
// both the key and the data.
QString TVUVeSAT::CancelarUltimaVenda() {
  CFe2CFeCanc();
  TDocumentoCancelamentoSAT& canc = exigirCancelamento();
  const QByteArray xml = canc.GerarXML();
  return CancelarUltimaVenda(canc.chCanc().toLatin1(), xml);
}

QString TVUVeSAT::CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento) {
  comandoLog_ = QStringLiteral("CancelarUltimaVenda( ") + QString::fromLatin1(chave) + QStringLiteral(", ") +
                txt::DecodificarTexto(dadosCancelamento) + QStringLiteral(" )");
  const QByteArray ch = chave.trimmed();
  if (ch.isEmpty()) throw EVUVeSATErro(QStringLiteral("Parâmetro: \"chave\" não informado"));
  const QByteArray dados0 = dadosCancelamento.trimmed();
  if (dados0.isEmpty()) throw EVUVeSATErro(QStringLiteral("Parâmetro: \"dadosCancelamento\" não informado"));
  const QByteArray dados = prepararUTF8(dados0);
  // Saved before the cycle starts, since this name uses the id of the cancellation and not the
  // session number. A failure here raises before the device is contacted.
  if (ConfigArquivos.SalvarEnvio) {
    exigirCancelamento();
    gravarTexto(QStringLiteral("  Gravando XML Cancelamento enviado: "),
                CalcCFeCancNomeArq(ConfigArquivos.PastaEnvio(),
                                   ConfigArquivos.PrefixoArqCFeCanc + exigirId(IdCancelamento()), QStringLiteral("-env")),
                dados);
  }
  const QString r = ciclo(
      comandoLog_,
      [&](QString& retorno) {
        if (OnCancelarUltimaVenda) OnCancelarUltimaVenda(QString::fromUtf8(dados), retorno);
      },
      [&] { return driver_->CancelarUltimaVenda(ch, dados); });
  // Runs after the cycle has closed, and does nothing when the device refused the cancellation.
  DecodificaRetorno7000();
  return r;
}

void TVUVeSAT::DecodificaRetorno7000() {
  if (Resposta.codigoDeRetorno != 7000 || Resposta.RetornoLst.size() <= 6) return;
  TDocumentoCancelamentoSAT& canc = exigirCancelamento();
  // The document prepared for sending is replaced by the one the device returned, and the file
  // name below is taken from that one.
  canc.SetXMLString(QByteArray::fromBase64(Resposta.RetornoLst[6].toLatin1()));
  if (ConfigArquivos.SalvarCFeCanc) {
    const QString arquivo = CalcCFeCancNomeArq(ConfigArquivos.PastaCFeCancelamento());
    gravarTexto(QStringLiteral("  Gravando XML Cancelamento recebido: "), arquivo, canc.AsXMLString());
  }
}

// Asks for the answer of an earlier session; FinalizaComando also uses it to recover from a
// mismatch. The last callback records the session asked for, so an answer carrying that number
// instead of the query's own is accepted.
QString TVUVeSAT::ConsultarNumeroSessao(int cNumeroDeSessao) {
  const QString r = ciclo(
      QStringLiteral("ConsultarNumeroSessao( %1 )").arg(cNumeroDeSessao),
      [&](QString& retorno) {
        if (OnConsultarNumeroSessao) OnConsultarNumeroSessao(QString::number(cNumeroDeSessao), retorno);
      },
      [&] { return driver_->ConsultarNumeroSessao(cNumeroDeSessao); }, [&] { sessaoAVerificar_ = cNumeroDeSessao; });
  // The recovered answer may belong to a sale or to a cancellation. Each decoder checks its own
  // return code, so at most one of the two acts.
  DecodificaRetorno6000();
  DecodificaRetorno7000();
  return r;
}

QString TVUVeSAT::ConsultarUltimaSessaoFiscal() {
  // The number of the last fiscal session is not known in advance, so -1 lets an answer of any
  // session through.
  const QString r = ciclo(QStringLiteral("ConsultarUltimaSessaoFiscal"), OnConsultarUltimaSessaoFiscal,
                          [this] { return driver_->ConsultarUltimaSessaoFiscal(); }, [this] { sessaoAVerificar_ = -1; });
  DecodificaRetorno6000();
  DecodificaRetorno7000();
  return r;
}

// Sends the data as given, without the UTF-8 preparation made for a real sale. On success the
// returned test document replaces the contents of CFe, and its file gets "-teste" in its name.
QString TVUVeSAT::TesteFimAFim(const QByteArray& dadosVenda) {
  const QString r = ciclo(
      QStringLiteral("TesteFimAFim(") + txt::DecodificarTexto(dadosVenda) + QStringLiteral(" )"), {},
      [&] { return driver_->TesteFimAFim(dadosVenda); },
      [&] {
        if (ConfigArquivos.SalvarEnvio)
          gravarTexto(QStringLiteral("  Gravando XML TesteFimAFim enviado: "), nomeEnvio(QStringLiteral("-teste-env")),
                      dadosVenda);
      });
  if (Resposta.codigoDeRetorno == 9000 && Resposta.RetornoLst.size() > 5) {
    CFe.SetXMLString(QByteArray::fromBase64(Resposta.RetornoLst[5].toLatin1()));
    if (ConfigArquivos.SalvarCFe) {
      const QString arquivo = CalcCFeNomeArq(ConfigArquivos.PastaCFeVenda(), QString(), QStringLiteral("-teste"));
      DoLog(QStringLiteral("  Gravando XML TesteFimAFim recebido: ") + arquivo);
      CFe.SaveToFile(arquivo);
    }
  }
  return r;
}

// ----------------------------------------------------------------- files

QString TVUVeSAT::IdCancelamento() const {
  if (!cancelamento_) return QString();
  const QString id = cancelamento_->ID();
  // While the document has no id of its own, the digits of the key to be cancelled stand in: "CFe"
  // followed by 44 digits gives those 44 digits.
  return id.isEmpty() ? txt::ApenasDigitos(cancelamento_->chCanc()) : id;
}

namespace {
QString arquivoEmPasta(const TVUVeSATConfigArquivos& cfg, const QString& Pasta, const QString& cnpj,
                       const dfe::DataHora& data, const QString& nome, const QString& Sufixo, const QString& Extensao) {
  // The name is appended directly, so the path has to end in a separator. It depends on the issuer
  // and date of the document, and the folder is created when missing.
  const QString pasta = cfg.CalcPath(Pasta, cnpj, comoQDateTime(data));
  if (!QDir().mkpath(pasta)) throw EVUVeSATErro(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
  return pasta + nome + Sufixo + Extensao;
}
}  // namespace

QString TVUVeSAT::CalcCFeNomeArq(const QString& Pasta, const QString& NomeArquivo, const QString& Sufixo,
                                 const QString& Extensao) {
  // Without a name the id of the sale in CFe is used and must be 44 digits; a given name is taken
  // as it is. The folder comes from CFe's issuer and date in both cases.
  const QString nome = NomeArquivo.isEmpty() ? ConfigArquivos.PrefixoArqCFe + exigirId(CFe.infCFe.ID) : NomeArquivo;
  return arquivoEmPasta(ConfigArquivos, Pasta, CFe.Emit.CNPJ, CFe.ide.dEmi(), nome, Sufixo, Extensao);
}

QString TVUVeSAT::CalcCFeCancNomeArq(const QString& Pasta, const QString& NomeArquivo, const QString& Sufixo,
                                     const QString& Extensao) {
  // Needed even when a name is given, because the folder is derived from the issuer and date of
  // the cancellation.
  TDocumentoCancelamentoSAT& canc = exigirCancelamento();
  const QString nome =
      NomeArquivo.isEmpty() ? ConfigArquivos.PrefixoArqCFeCanc + exigirId(IdCancelamento()) : NomeArquivo;
  return arquivoEmPasta(ConfigArquivos, Pasta, canc.EmitCNPJ(), canc.dEmi(), nome, Sufixo, Extensao);
}

// Loads a batch of sales or of cancellations and, if asked, writes each document to its own file.
// Returns false when the file holds neither kind of batch; an empty batch still gives true. Both
// lists are cleared first, so they are empty even if the file cannot be opened.
bool TVUVeSAT::LerLoteCFe(const QString& AFileName, bool AGravarXml) {
  LoteCFe.Clear();
  LoteCFeCanc.clear();
  QFile f(AFileName);
  if (!f.open(QIODevice::ReadOnly)) throw EVUVeSATErro(QStringLiteral("Arquivo não encontrado: ") + AFileName);
  QByteArray texto = f.readAll();
  QByteArray abre = "<LoteCFe>", fecha = "</LoteCFe>", fimDoc = "</CFe>";
  bool cancelamentos = false;
  // A file without either sales batch tag is tried as a cancellation batch, and the three tags
  // switch together.
  if (!texto.contains(abre) && !texto.contains(fecha)) {
    abre = "<LoteCFeCanc>";
    fecha = "</LoteCFeCanc>";
    fimDoc = "</CFeCanc>";
    cancelamentos = true;
  }
  const qsizetype inicio = texto.indexOf(abre);
  if (inicio < 0) return false;
  const qsizetype fim = texto.indexOf(fecha, inicio);
  // Without a closing tag the rest of the file is taken as the batch.
  if (fim >= 0) texto.truncate(fim);
  texto = texto.mid(inicio + abre.size()).trimmed();
  QList<QByteArray> documentos;
  // Cuts after each closing document tag, keeping the original bytes. Text after the last complete
  // document is dropped.
  for (qsizetype p = texto.indexOf(fimDoc); p >= 0; p = texto.indexOf(fimDoc)) {
    documentos << texto.left(p + fimDoc.size());
    texto = texto.mid(p + fimDoc.size()).trimmed();
  }
  for (const QByteArray& xml : documentos) {
    if (cancelamentos) {
      auto novo = CriarCancelamentoSAT();
      if (!novo) exigirCancelamento();  // raises: no cancellation document in this program
      novo->SetXMLString(xml);
      LoteCFeCanc.push_back(std::move(novo));
    } else {
      LoteCFe.New().SetXMLString(xml);
    }
  }
  if (!AGravarXml) return true;
  if (cancelamentos) {
    for (size_t i = 0; i < LoteCFeCanc.size(); ++i) {
      TDocumentoCancelamentoSAT& e = *LoteCFeCanc[i];
      TDocumentoCancelamentoSAT& canc = exigirCancelamento();
      canc.Clear();
      // Only the fields needed for the file name are copied into the working document, whose
      // earlier contents are lost. After the loop it identifies the last cancellation of the
      // batch.
      canc.Identificar(e.EmitCNPJ(), e.dEmi(), e.ID(), e.chCanc());
      vvnCFe::GravarArquivoCFe(CalcCFeCancNomeArq(ConfigArquivos.PastaCFeCancelamento()), documentos[static_cast<qsizetype>(i)]);
    }
  } else {
    // The list and documentos were filled in the same order, so one index serves both. The file
    // gets the original bytes of the batch, not a newly generated document.
    for (int i = 0; i < LoteCFe.Count(); ++i) {
      const vvnCFe::TCFe& e = LoteCFe.Items(i);
      // The component's own sale is used to compute the name, so after saving a batch it holds
      // just the issuer, date and id of the last sale.
      CFe.Clear();
      CFe.Emit.CNPJ = e.Emit.CNPJ;
      CFe.ide.setdEmi(e.ide.dEmi());
      CFe.infCFe.ID = e.infCFe.ID;
      vvnCFe::GravarArquivoCFe(CalcCFeNomeArq(ConfigArquivos.PastaCFeVenda()), documentos[i]);
    }
  }
  return true;
}

// ----------------------------------------------------------------- printing and mail

void TVUVeSAT::ImprimirExtrato() {
  if (!extrato_) throw EVUVeSATErro(QStringLiteral("Nenhum componente \"VUVeSATExtrato\" associado"));
  if (CFe.infCFe.ID.isEmpty()) throw EVUVeSATErro(QStringLiteral("Nenhum CFe carregado na memória"));
  extrato_->ImprimirExtrato();
}

void TVUVeSAT::ImprimirExtratoResumido() {
  if (!extrato_) throw EVUVeSATErro(QStringLiteral("Nenhum componente \"VUVeSATExtrato\" associado"));
  if (CFe.infCFe.ID.isEmpty()) throw EVUVeSATErro(QStringLiteral("Nenhum CFe carregado na memória"));
  extrato_->ImprimirExtratoResumido();
}

void TVUVeSAT::ImprimirExtratoCancelamento() {
  if (!extrato_) throw EVUVeSATErro(QStringLiteral("Nenhum componente \"VUVeSATExtrato\" associado"));
  const QString idCanc = cancelamento_ ? cancelamento_->ID() : QString();
  // Either document is enough: a cancellation with an id, or the sale it refers to.
  if (idCanc.isEmpty() && CFe.infCFe.ID.isEmpty())
    throw EVUVeSATErro(QStringLiteral("Nenhum CFeCanc ou CFe carregado na memória"));
  extrato_->ImprimirExtratoCancelamento();
}

void TVUVeSAT::EnviarEmail(const QString& sPara, const QString& sAssunto, const QString& NomeArq,
                           const QStringList* sMensagem, const QStringList* sCC, const QStringList* Anexos,
                           QIODevice* StreamCFe) {
  if (!mail_) throw EVUVeSATErro(QStringLiteral("Componente VUVeMail não associado"));
  dfe::MontarEnviarEmail(*mail_, sPara, sAssunto, sMensagem, sCC, Anexos, StreamCFe, NomeArq);
}

void TVUVeSAT::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos) {
  if (!mail_) throw EVUVeSATErro(QStringLiteral("Componente VUVeMail não associado"));
  // The text already loaded or generated is sent when there is one; the document is generated only
  // when it is empty.
  if (CFe.XMLOriginal().isEmpty()) CFe.GerarXML(false);
  // Lives only for this call and is passed by address, so the mail must have finished reading it
  // by the time EnviarEmail returns.
  QBuffer xml;
  xml.setData(CFe.XMLOriginal());
  xml.open(QIODevice::ReadOnly);
  const QStringList anexos = Anexos ? *Anexos : QStringList();
  EnviarEmail(sPara, sAssunto, QStringLiteral("AD") + CFe.infCFe.ID + QStringLiteral(".xml"), sMensagem, sCC,
              &anexos, &xml);
}

// ----------------------------------------------------------------- the documents' factories

namespace {
FabricasDocumentosSAT& fabricas() {
  // Created at the first call, so factories can be registered even while other static objects are
  // being initialized.
  static FabricasDocumentosSAT f;
  return f;
}
}  // namespace

// Replaces the whole set at once. Components that already exist keep the documents they were
// created with.
void DefinirFabricasDocumentosSAT(FabricasDocumentosSAT f) { fabricas() = std::move(f); }

std::unique_ptr<TDocumentoCancelamentoSAT> CriarCancelamentoSAT() {
  // Null when no factory is registered; the constructor accepts that, and commands that need the
  // document raise through exigirCancelamento.
  return fabricas().Cancelamento ? fabricas().Cancelamento() : nullptr;
}

std::unique_ptr<TDocumentoRedeSAT> CriarRedeSAT() { return fabricas().Rede ? fabricas().Rede() : nullptr; }

}  // namespace vvnSAT
