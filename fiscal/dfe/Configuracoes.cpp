#include "fiscal/dfe/Configuracoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include "fiscal/dfe/Certificados.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/VUVeDFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Recursos.h"
#include "platform/ini/IniAbstrato.h"
#include "platform/security/Segredos.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace dfe {

namespace {

const QString kDFe = QStringLiteral("DFe");
const QString kProxy = QStringLiteral("Proxy");
const char* const kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

// Trimmed, with a trailing "/" unless empty.
QString comSeparador(const QString& pasta) {
  QString p = pasta.trimmed();
  if (!p.isEmpty() && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
  return p;
}

// A changed value is stored, then handed to the owner's facade (when there is one).
template <class T, class Setter>
void guardarEPassar(T& campo, const T& valor, TDFeSSL* ssl, Setter setter) {
  if (valor == campo) return;
  campo = valor;
  if (ssl) (ssl->*setter)(valor);
}

QString apenasLetrasEDigitos(const QString& texto) {
  QString r;
  for (const QChar c : texto)
    if (c.unicode() < 128 && c.isLetterOrNumber()) r += c;
  return r;
}

}  // namespace

// ------------------------------------------------------------------ groups

TDFeSSL* TGrupoConf::SSL() const {
  TVUVeDFe* dono = fpConfiguracoes.Owner();
  return dono ? &dono->SSL() : nullptr;
}

QString TGrupoConf::Sessao() const { return fpConfiguracoes.SessaoIni(); }

// ------------------------------------------------------------------ TGeralConf

TGeralConf::TGeralConf(TConfiguracoes& configuracoes)
    : TGrupoConf(configuracoes), ssl_([this](TipoProvedorSSL tipo, int valor) {
        TDFeSSL* ssl = SSL();
        if (!ssl) return;
        switch (tipo) {
          case TipoProvedorSSL::Crypt:
            ssl->setSSLCryptLib(static_cast<TSSLCryptLib>(valor));
            break;
          case TipoProvedorSSL::Http:
            ssl->setSSLHttpLib(static_cast<TSSLHttpLib>(valor));
            break;
          case TipoProvedorSSL::XmlSign:
            ssl->setSSLXmlSignLib(static_cast<TSSLXmlSignLib>(valor));
            break;
        }
      }) {}

int TGeralConf::FormaEmissaoCodigo() const { return TipoEmissaoToStr(FormaEmissao).toInt(); }

QString TGeralConf::FormatoAlerta() const {
  static const char* const marcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
  for (const char* m : marcas)
    if (formatoAlerta_.contains(QLatin1StringView(m))) return formatoAlerta_;
  return QString::fromLatin1(kFormatoAlertaPadrao);
}

void TGeralConf::Assign(const TGeralConf& De) {
  setSSLLib(De.SSLLib());
  setSSLCryptLib(De.SSLCryptLib());
  setSSLHttpLib(De.SSLHttpLib());
  setSSLXmlSignLib(De.SSLXmlSignLib());
  FormaEmissao = De.FormaEmissao;
  Salvar = De.Salvar;
  ExibirErroSchema = De.ExibirErroSchema;
  formatoAlerta_ = De.FormatoAlerta();
  RetirarAcentos = De.RetirarAcentos;
  RetirarEspacos = De.RetirarEspacos;
  ValidarDigest = De.ValidarDigest;
}

void TGeralConf::GravarIni(ini::IniAbstrato& AIni) {
  AIni.WriteInteger(kDFe, QStringLiteral("SSLCryptLib"), SSLCryptLib());
  AIni.WriteInteger(kDFe, QStringLiteral("SSLHttpLib"), SSLHttpLib());
  AIni.WriteInteger(kDFe, QStringLiteral("SSLXmlSignLib"), SSLXmlSignLib());
  const QString s = Sessao();
  if (s.isEmpty()) return;
  AIni.WriteInteger(s, QStringLiteral("FormaEmissao"), FormaEmissao);
  AIni.WriteBool(s, QStringLiteral("SalvarGer"), Salvar);
  AIni.WriteBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
  AIni.WriteString(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
  AIni.WriteBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
  AIni.WriteBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
  AIni.WriteBool(s, QStringLiteral("IdentarXML"), IdentarXML);
  AIni.WriteBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

void TGeralConf::LerIni(const ini::IniAbstrato& AIni) {
  setSSLCryptLib(LerOrdinalIni(AIni, kDFe, QStringLiteral("SSLCryptLib"), SSLCryptLib(), cryWinCrypt));
  setSSLHttpLib(LerOrdinalIni(AIni, kDFe, QStringLiteral("SSLHttpLib"), SSLHttpLib(), httpIndy));
  setSSLXmlSignLib(LerOrdinalIni(AIni, kDFe, QStringLiteral("SSLXmlSignLib"), SSLXmlSignLib(), xsLibXml2));
  const QString s = Sessao();
  if (s.isEmpty()) return;
  FormaEmissao = LerOrdinalIni(AIni, s, QStringLiteral("FormaEmissao"), FormaEmissao, teOffLine);
  Salvar = AIni.ReadBool(s, QStringLiteral("SalvarGer"), Salvar);
  ExibirErroSchema = AIni.ReadBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
  formatoAlerta_ = AIni.ReadString(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
  RetirarAcentos = AIni.ReadBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
  RetirarEspacos = AIni.ReadBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
  IdentarXML = AIni.ReadBool(s, QStringLiteral("IdentarXML"), IdentarXML);
  ValidarDigest = AIni.ReadBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

int LerOrdinalIni(const ini::IniAbstrato& ini, const QString& secao, const QString& chave, int atual, int ultimo) {
  const int v = ini.ReadInteger(secao, chave, atual);
  return v >= 0 && v <= ultimo ? v : atual;
}

QString SenhaParaIni(const QByteArray& claro, bool comChave) {
  return comChave ? seg::GuardarSegredo(QString::fromLatin1(claro)) : QString();
}

QByteArray SenhaDoIni(const QString& valor, const QByteArray& chave) {
  if (seg::EhSegredoGuardado(valor)) return seg::LerSegredo(valor).toLatin1();
  return Embaralhar(QByteArray::fromBase64(valor.toLatin1()), chave);
}

// ------------------------------------------------------------------ TWebServicesConf

TWebServicesConf::TWebServicesConf(TConfiguracoes& configuracoes) : TGrupoConf(configuracoes) {}

void TWebServicesConf::setUF(const QString& v, const QString& configuracao) {
  // Lower case is the same state; an empty or unknown one is refused with the
  // setting's name, never replaced by a state nobody chose.
  const QString sigla = v.trimmed().toUpper();
  if (sigla.isEmpty())
    throw EVUVeDFeException(
        QStringLiteral("A UF da configuração %1 não foi informada. Informe a sigla do estado do emitente.")
            .arg(configuracao));
  const int codigo = SiglaUFToCodigoUF(sigla);
  if (codigo < 0)
    throw EVUVeDFeException(QStringLiteral("A UF \"%1\" da configuração %2 não é a sigla de um estado.")
                                .arg(v.trimmed(), configuracao));
  uf_ = sigla;
  ufCodigo_ = codigo;
}

int TWebServicesConf::AmbienteCodigo() const { return TipoAmbienteToStr(Ambiente).toInt(); }

void TWebServicesConf::setProxyHost(const QString& v) { guardarEPassar(proxyHost_, v, SSL(), &TDFeSSL::setProxyHost); }

void TWebServicesConf::setProxyPort(const QString& v) { guardarEPassar(proxyPort_, v, SSL(), &TDFeSSL::setProxyPort); }

void TWebServicesConf::setProxyUser(const QString& v) { guardarEPassar(proxyUser_, v, SSL(), &TDFeSSL::setProxyUser); }

void TWebServicesConf::setProxyPass(const QString& v) { guardarEPassar(proxyPass_, v, SSL(), &TDFeSSL::setProxyPass); }

void TWebServicesConf::setTimeOut(int v) { guardarEPassar(timeOut_, v, SSL(), &TDFeSSL::setTimeOut); }

void TWebServicesConf::setTimeOutPorThread(bool v) {
  guardarEPassar(timeOutPorThread_, v, SSL(), &TDFeSSL::setTimeOutPorThread);
}

void TWebServicesConf::setSSLType(TSSLType v) { guardarEPassar(sslType_, v, SSL(), &TDFeSSL::setSSLType); }

QByteArray TWebServicesConf::LerArquivoServicos() {
  const QString arquivo = Configuracoes().Arquivos().IniServicos().trimmed();
  if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return QByteArray();
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

QByteArray TWebServicesConf::LerRecursoServicos() { return app::LerRecurso(ResourceName); }

void TWebServicesConf::LerParams() {
  QByteArray bytes = LerArquivoServicos();
  if (bytes.isEmpty()) bytes = LerRecursoServicos();
  params_ = txt::LinhasDoTexto(txt::FromCp1252(bytes));
}

void TWebServicesConf::Assign(const TWebServicesConf& De) {
  ResourceName = De.ResourceName;
  Visualizar = De.Visualizar;
  setUF(De.UF());
  Ambiente = De.Ambiente;
  setProxyHost(De.ProxyHost());
  setProxyPort(De.ProxyPort());
  setProxyUser(De.ProxyUser());
  setProxyPass(De.ProxyPass());
  AguardarConsultaRet = De.AguardarConsultaRet;
  setTentativas(De.Tentativas());
  setIntervaloTentativas(De.IntervaloTentativas());
  AjustaAguardaConsultaRet = De.AjustaAguardaConsultaRet;
  Salvar = De.Salvar;
  QuebradeLinha = De.QuebradeLinha;
  setSSLType(De.SSLType());
  setTimeOut(De.TimeOut());
  setTimeOutPorThread(De.TimeOutPorThread());
  params_ = De.params_;
  timeZoneConf_ = De.timeZoneConf_;
}

void TWebServicesConf::GravarIni(ini::IniAbstrato& AIni) {
  AIni.WriteString(kDFe, QStringLiteral("UF"), UF());
  AIni.WriteInteger(kDFe, QStringLiteral("TimeZone.Modo"), timeZoneConf_.ModoDeteccao());
  AIni.WriteString(kDFe, QStringLiteral("TimeZone.Str"), timeZoneConf_.TimeZoneStr());
  AIni.WriteString(kProxy, QStringLiteral("Servidor"), ProxyHost());
  AIni.WriteString(kProxy, QStringLiteral("Porta"), ProxyPort());
  AIni.WriteString(kProxy, QStringLiteral("Usuario"), ProxyUser());
  AIni.WriteString(kProxy, QStringLiteral("Senha"),
                   SenhaParaIni(txt::ToCp1252(ProxyPass()), !Configuracoes().ChaveCryptINI.trimmed().isEmpty()));
  const QString s = Sessao();
  if (s.isEmpty()) return;
  AIni.WriteInteger(s, QStringLiteral("Ambiente"), Ambiente);
  AIni.WriteBool(s, QStringLiteral("SalvarWS"), Salvar);
  AIni.WriteInteger(s, QStringLiteral("Timeout"), TimeOut());
  AIni.WriteBool(s, QStringLiteral("TimeoutPorThread"), TimeOutPorThread());
  AIni.WriteBool(s, QStringLiteral("Visualizar"), Visualizar);
  AIni.WriteBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
  AIni.WriteInteger(s, QStringLiteral("AguardarConsultaRet"), static_cast<int>(AguardarConsultaRet));
  AIni.WriteInteger(s, QStringLiteral("IntervaloTentativas"), static_cast<int>(IntervaloTentativas()));
  AIni.WriteInteger(s, QStringLiteral("Tentativas"), Tentativas());
  AIni.WriteInteger(s, QStringLiteral("SSLType"), SSLType());
  AIni.WriteString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

void TWebServicesConf::LerIni(const ini::IniAbstrato& AIni) {
  setUF(AIni.ReadString(kDFe, QStringLiteral("UF"), UF()), QStringLiteral("[DFe] UF"));
  timeZoneConf_.setModoDeteccao(
      LerOrdinalIni(AIni, kDFe, QStringLiteral("TimeZone.Modo"), timeZoneConf_.ModoDeteccao(), tzManual));
  timeZoneConf_.setTimeZoneStr(AIni.ReadString(kDFe, QStringLiteral("TimeZone.Str"), timeZoneConf_.TimeZoneStr()));
  setProxyHost(AIni.ReadString(kProxy, QStringLiteral("Servidor"), ProxyHost()));
  setProxyPort(AIni.ReadString(kProxy, QStringLiteral("Porta"), ProxyPort()));
  setProxyUser(AIni.ReadString(kProxy, QStringLiteral("Usuario"), ProxyUser()));
  // The older form was scrambled with the key, or without one with the server's name.
  const QByteArray chave =
      Configuracoes().ChaveCryptINI.trimmed().isEmpty() ? txt::ToCp1252(ProxyHost()) : Configuracoes().ChaveCryptINI;
  setProxyPass(txt::FromCp1252(SenhaDoIni(AIni.ReadString(kProxy, QStringLiteral("Senha"), QString()), chave)));
  const QString s = Sessao();
  if (s.isEmpty()) return;
  Ambiente = LerOrdinalIni(AIni, s, QStringLiteral("Ambiente"), Ambiente, taHomologacao);
  Salvar = AIni.ReadBool(s, QStringLiteral("SalvarWS"), Salvar);
  setTimeOut(AIni.ReadInteger(s, QStringLiteral("Timeout"), TimeOut()));
  setTimeOutPorThread(AIni.ReadBool(s, QStringLiteral("TimeoutPorThread"), TimeOutPorThread()));
  Visualizar = AIni.ReadBool(s, QStringLiteral("Visualizar"), Visualizar);
  AjustaAguardaConsultaRet = AIni.ReadBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
  AguardarConsultaRet = static_cast<unsigned>(
      std::max(0, AIni.ReadInteger(s, QStringLiteral("AguardarConsultaRet"), static_cast<int>(AguardarConsultaRet))));
  setIntervaloTentativas(static_cast<unsigned>(std::max(
      0, AIni.ReadInteger(s, QStringLiteral("IntervaloTentativas"), static_cast<int>(IntervaloTentativas())))));
  setTentativas(AIni.ReadInteger(s, QStringLiteral("Tentativas"), Tentativas()));
  setSSLType(LerOrdinalIni(AIni, s, QStringLiteral("SSLType"), SSLType(), LT_SSHv2));
  QuebradeLinha = AIni.ReadString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

// ------------------------------------------------------------------ TCertificadosConf

void TCertificadosConf::setURLPFX(const QString& v) { guardarEPassar(urlPFX_, v, SSL(), &TDFeSSL::setURLPFX); }

void TCertificadosConf::setArquivoPFX(const QString& v) {
  guardarEPassar(arquivoPFX_, v, SSL(), &TDFeSSL::setArquivoPFX);
}

void TCertificadosConf::setDadosPFX(const QByteArray& v) { guardarEPassar(dadosPFX_, v, SSL(), &TDFeSSL::setDadosPFX); }

void TCertificadosConf::setNumeroSerie(const QString& v) {
  if (v == numeroSerie_) return;
  numeroSerie_ = NormalizarNumeroSerie(v);
  if (TDFeSSL* ssl = SSL()) ssl->setNumeroSerie(numeroSerie_);
}

QByteArray TCertificadosConf::Senha() const { return Embaralhar(senha_, chaveSenha_); }

void TCertificadosConf::setSenha(const QByteArray& v) {
  if (!chaveSenha_.isEmpty() && Embaralhar(v, chaveSenha_) == senha_) return;
  chaveSenha_ = app::agora().time().toString(QStringLiteral("hhmmsszzz")).toLatin1();
  senha_ = Embaralhar(v, chaveSenha_);
  if (TDFeSSL* ssl = SSL()) ssl->setSenha(v);
}

void TCertificadosConf::Assign(const TCertificadosConf& De) {
  setDadosPFX(De.DadosPFX());
  setSenha(De.Senha());
  setNumeroSerie(De.NumeroSerie());
  setArquivoPFX(De.ArquivoPFX());
  setURLPFX(De.URLPFX());
  VerificarValidade = De.VerificarValidade;
}

void TCertificadosConf::GravarIni(ini::IniAbstrato& AIni) {
  AIni.WriteString(kDFe, QStringLiteral("URLPFX"), URLPFX());
  AIni.WriteString(kDFe, QStringLiteral("ArquivoPFX"), ArquivoPFX());
  AIni.WriteString(kDFe, QStringLiteral("DadosPFX"), QString::fromLatin1(DadosPFX().toBase64()));
  AIni.WriteString(kDFe, QStringLiteral("Senha"), SenhaParaIni(Senha(), !Configuracoes().ChaveCryptINI.isEmpty()));
  AIni.WriteString(kDFe, QStringLiteral("NumeroSerie"), NumeroSerie());
  AIni.WriteBool(kDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

void TCertificadosConf::LerIni(const ini::IniAbstrato& AIni) {
  setURLPFX(AIni.ReadString(kDFe, QStringLiteral("URLPFX"), URLPFX()));
  setArquivoPFX(AIni.ReadString(kDFe, QStringLiteral("ArquivoPFX"), ArquivoPFX()));
  setDadosPFX(QByteArray::fromBase64(AIni.ReadString(kDFe, QStringLiteral("DadosPFX"), QString()).toLatin1()));
  setSenha(SenhaDoIni(AIni.ReadString(kDFe, QStringLiteral("Senha"), QString()), Configuracoes().ChaveCryptINI));
  setNumeroSerie(AIni.ReadString(kDFe, QStringLiteral("NumeroSerie"), NumeroSerie()));
  VerificarValidade = AIni.ReadBool(kDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

// ------------------------------------------------------------------ TArquivosConf

QString TOrdenacaoPathItem::DisplayName() const {
  switch (Item) {
    case opNenhum:
      return QStringLiteral("(nenhum)");
    case opCNPJ:
      return QStringLiteral("CNPJ");
    case opModelo:
      return QStringLiteral("Modelo");
    case opData:
      return QStringLiteral("Data");
    case opLiteral:
      return QStringLiteral("Literal");
    case opIE:
      return QStringLiteral("IE");
  }
  return QString();
}

TOrdenacaoPathItem& TOrdenacaoPath::Add() {
  itens_.emplace_back();
  return itens_.back();
}

QString TArquivosConf::pastaResolvida(const QString& guardado, const QString& nome) const {
  // The program's own folder is found whatever its letter case (Docs, docs, DOCS).
  return comSeparador(guardado.trimmed().isEmpty() ? app::resolve(nome) : guardado);
}

QString TArquivosConf::iniServicosResolvido() const {
  if (!iniServicos_.isEmpty()) return iniServicos_;
  return app::resolve(Configuracoes().WebServices().ResourceName + QStringLiteral(".ini"));
}

// With an owner a default becomes the stored value the first time it is read,
// so a later program folder or resource name no longer moves it.
QString TArquivosConf::pastaPadrao(QString& guardado, const QString& nome) {
  const QString p = pastaResolvida(guardado, nome);
  if (Configuracoes().Owner() || !guardado.isEmpty()) guardado = p;
  return p;
}

QString TArquivosConf::PathSalvar() { return pastaPadrao(pathSalvar_, QStringLiteral("Docs")); }
QString TArquivosConf::PathSchemas() { return pastaPadrao(pathSchemas_, QStringLiteral("Schemas")); }

QString TArquivosConf::IniServicos() {
  const QString p = iniServicosResolvido();
  if (Configuracoes().Owner()) iniServicos_ = p;
  return p;
}

void TArquivosConf::setSepararPorMes(bool v) {
  separarPorMes_ = v;
  if (!v) separarPorDia_ = false;
}

void TArquivosConf::setSepararPorDia(bool v) {
  separarPorDia_ = v;
  if (v) separarPorMes_ = true;
}

void TArquivosConf::Assign(const TArquivosConf& De) {
  // The source's folders with their defaults resolved.
  pathSalvar_ = De.pastaResolvida(De.pathSalvar_, QStringLiteral("Docs"));
  pathSchemas_ = De.pastaResolvida(De.pathSchemas_, QStringLiteral("Schemas"));
  iniServicos_ = De.iniServicosResolvido();
  Salvar = De.Salvar;
  AdicionarLiteral = De.AdicionarLiteral;
  SepararPorCNPJ = De.SepararPorCNPJ;
  SepararPorIE = De.SepararPorIE;
  SepararPorModelo = De.SepararPorModelo;
  setSepararPorMes(De.SepararPorMes());
  setSepararPorDia(De.SepararPorDia());
  downloadDFe_.Assign(De.downloadDFe_);
  ordenacaoPath_.Clear();
  for (int i = 0; i < De.ordenacaoPath_.Count(); ++i) ordenacaoPath_.Add().Item = De.ordenacaoPath_.Items(i).Item;
}

void TArquivosConf::GravarIni(ini::IniAbstrato& AIni) {
  const QString s = Sessao();
  if (s.isEmpty()) return;
  AIni.WriteString(s, QStringLiteral("PathSalvar"), PathSalvar());
  AIni.WriteString(s, QStringLiteral("PathSchemas"), PathSchemas());
  AIni.WriteString(s, QStringLiteral("IniServicos"), IniServicos());
  AIni.WriteBool(s, QStringLiteral("SalvarArq"), Salvar);
  AIni.WriteBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
  AIni.WriteBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
  AIni.WriteBool(s, QStringLiteral("SepararPorIE"), SepararPorIE);
  AIni.WriteBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
  AIni.WriteBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
  AIni.WriteBool(s, QStringLiteral("SepararPorMes"), SepararPorMes());
  AIni.WriteBool(s, QStringLiteral("SepararPorDia"), SepararPorDia());
  AIni.WriteString(s, QStringLiteral("Download.PathDownload"), downloadDFe_.PathDownload);
  AIni.WriteBool(s, QStringLiteral("Download.SepararPorNome"), downloadDFe_.SepararPorNome);
}

void TArquivosConf::LerIni(const ini::IniAbstrato& AIni) {
  const QString s = Sessao();
  if (s.isEmpty()) return;
  pathSalvar_ = AIni.ReadString(s, QStringLiteral("PathSalvar"), PathSalvar());
  pathSchemas_ = AIni.ReadString(s, QStringLiteral("PathSchemas"), PathSchemas());
  iniServicos_ = AIni.ReadString(s, QStringLiteral("IniServicos"), IniServicos());
  Salvar = AIni.ReadBool(s, QStringLiteral("SalvarArq"), Salvar);
  AdicionarLiteral = AIni.ReadBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
  SepararPorCNPJ = AIni.ReadBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
  SepararPorIE = AIni.ReadBool(s, QStringLiteral("SepararPorIE"), SepararPorIE);
  SepararPorModelo = AIni.ReadBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
  SepararPorAno = AIni.ReadBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
  setSepararPorMes(AIni.ReadBool(s, QStringLiteral("SepararPorMes"), SepararPorMes()));
  setSepararPorDia(AIni.ReadBool(s, QStringLiteral("SepararPorDia"), SepararPorDia()));
  downloadDFe_.PathDownload = AIni.ReadString(s, QStringLiteral("Download.PathDownload"), downloadDFe_.PathDownload);
  downloadDFe_.SepararPorNome =
      AIni.ReadBool(s, QStringLiteral("Download.SepararPorNome"), downloadDFe_.SepararPorNome);
}

QString TArquivosConf::GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ, const QString& IE,
                               const DataHora& Data, const QString& ModeloDescr) {
  QString path = APath.isEmpty() ? PathSalvar() : APath;
  auto acrescentar = [&path](const QString& x) { path = comSeparador(path) + x; };

  if (ordenacaoPath_.isEmpty()) {
    if (SepararPorCNPJ) ordenacaoPath_.Add().Item = opCNPJ;
    if (SepararPorIE) ordenacaoPath_.Add().Item = opIE;
    if (SepararPorModelo) ordenacaoPath_.Add().Item = opModelo;
    if (SepararPorAno || SepararPorMes() || SepararPorDia()) ordenacaoPath_.Add().Item = opData;
    if (AdicionarLiteral) ordenacaoPath_.Add().Item = opLiteral;
  }

  TVUVeDFe* dono = Configuracoes().Owner();
  for (int i = 0; i < ordenacaoPath_.Count(); ++i) {
    switch (ordenacaoPath_.Items(i).Item) {
      case opCNPJ: {
        QString digitos = txt::ApenasDigitos(CNPJ);
        if (digitos.isEmpty() && dono) {
          // No certificate at hand (none configured, or it does not open)
          // only leaves the CNPJ folder out; saving reports its own failures.
          try {
            digitos = txt::ApenasDigitos(dono->SSL().CertCNPJ());
          } catch (const std::exception&) {
          }
        }
        if (!digitos.isEmpty()) acrescentar(digitos);
        break;
      }
      case opIE: {
        const QString digitos = txt::ApenasDigitos(IE);
        if (!digitos.isEmpty()) acrescentar(digitos);
        break;
      }
      case opModelo:
        acrescentar(!ModeloDescr.isEmpty() ? ModeloDescr : dono ? dono->GetNomeModeloDFe() : QString());
        break;
      case opData: {
        const QDate d = Data.EhZero() ? app::agora().date() : Data.Data();
        const QString ano = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        const QString mes = QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
        if (SepararPorAno) acrescentar(ano);
        if (SepararPorMes()) {
          acrescentar(SepararPorAno ? mes : ano + mes);
          if (SepararPorDia()) acrescentar(QString::number(d.day()).rightJustified(2, QLatin1Char('0')));
        }
        break;
      }
      case opLiteral:
        if (!ALiteral.isEmpty() && !path.endsWith(ALiteral)) acrescentar(ALiteral);
        break;
      case opNenhum:
        break;
    }
  }
  if (!path.isEmpty()) QDir().mkpath(path);  // a failure shows when a file is written there
  return path;
}

QString TArquivosConf::baseDownload(const QString& xNome) {
  if (downloadDFe_.PathDownload.isEmpty()) downloadDFe_.PathDownload = PathSalvar();
  if (downloadDFe_.SepararPorNome && !xNome.isEmpty())
    return comSeparador(downloadDFe_.PathDownload) + apenasLetrasEDigitos(xNome);
  return downloadDFe_.PathDownload;
}

QString TArquivosConf::GetPathDownload(const QString& xNome, const QString& CNPJ, const QString& IE,
                                       const DataHora& Data) {
  return GetPath(baseDownload(xNome), QStringLiteral("Down"), CNPJ, IE, Data);
}

QString TArquivosConf::GetPathDownloadEvento(TvvnTpEvento tipoEvento, const QString& xNome, const QString& CNPJ,
                                             const QString& IE, const DataHora& Data) {
  QString path = GetPath(baseDownload(xNome), QStringLiteral("Evento"), CNPJ, IE, Data);
  if (AdicionarLiteral) {
    path = comSeparador(path) + TpEventoToNome(tipoEvento);
    QDir().mkpath(path);
  }
  return path;
}

// ------------------------------------------------------------------ TRespTecConf

void TRespTecConf::Assign(const TRespTecConf& De) {
  setIdCSRT(De.IdCSRT());
  setCSRT(De.CSRT());
}

void TRespTecConf::GravarIni(ini::IniAbstrato& AIni) {
  // The CSRT is a secret of the technical responsible: read from an ini that
  // brings it, never written back.
  const QString s = Sessao();
  if (s.isEmpty()) return;
  AIni.WriteInteger(s, QStringLiteral("IdCSRT"), IdCSRT());
}

void TRespTecConf::LerIni(const ini::IniAbstrato& AIni) {
  const QString s = Sessao();
  if (s.isEmpty()) return;
  setIdCSRT(AIni.ReadInteger(s, QStringLiteral("IdCSRT"), IdCSRT()));
  setCSRT(AIni.ReadString(s, QStringLiteral("CSRT"), CSRT()));
}

// ------------------------------------------------------------------ TConfiguracoes

TConfiguracoes::TConfiguracoes(QObject* AOwner, const QString& aSessaoIni) : sessaoIni_(aSessaoIni) {
  if (AOwner) {
    owner_ = dynamic_cast<TVUVeDFe*>(AOwner);
    if (!owner_) throw EVUVeDFeException(QStringLiteral("Owner de TConfiguracoes deve ser do tipo TVUVeDFe"));
  }
}

TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::Inicializar() {
  if (geral_) return;
  geral_ = CriarGeralConf();
  geral_->setName(QStringLiteral("GeralConf"));
  webServices_ = CriarWebServicesConf();
  webServices_->setName(QStringLiteral("WebServicesConf"));
  certificados_ = CriarCertificadosConf();
  certificados_->setName(QStringLiteral("CertificadosConf"));
  arquivos_ = CriarArquivosConf();
  arquivos_->setName(QStringLiteral("ArquivosConf"));
  respTec_ = CriarRespTecConf();
  respTec_->setName(QStringLiteral("RespTecConf"));
}

std::unique_ptr<TGeralConf> TConfiguracoes::CriarGeralConf() { return std::make_unique<TGeralConf>(*this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarWebServicesConf() {
  return std::make_unique<TWebServicesConf>(*this);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarCertificadosConf() {
  return std::make_unique<TCertificadosConf>(*this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CriarArquivosConf() { return std::make_unique<TArquivosConf>(*this); }
std::unique_ptr<TRespTecConf> TConfiguracoes::CriarRespTecConf() { return std::make_unique<TRespTecConf>(*this); }

void TConfiguracoes::Assign(const TConfiguracoes& De) {
  geral_->Assign(De.Geral());
  webServices_->Assign(De.WebServices());
  certificados_->Assign(De.Certificados());
  arquivos_->Assign(De.Arquivos());
  respTec_->Assign(De.RespTec());
}

void TConfiguracoes::GravarIni(ini::IniAbstrato& AIni) {
  geral_->GravarIni(AIni);
  webServices_->GravarIni(AIni);
  certificados_->GravarIni(AIni);
  arquivos_->GravarIni(AIni);
  respTec_->GravarIni(AIni);
}

void TConfiguracoes::LerIni(const ini::IniAbstrato& AIni) {
  geral_->LerIni(AIni);
  webServices_->LerIni(AIni);
  certificados_->LerIni(AIni);
  arquivos_->LerIni(AIni);
  respTec_->LerIni(AIni);
}

void TConfiguracoes::LerParams(const QString& NomeArqParams) {
  QFile f(NomeArqParams);
  if (!QFileInfo(NomeArqParams).isFile() || !f.open(QIODevice::ReadOnly))
    throw EVUVeDFeException(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + NomeArqParams);
  webServices_->setParams(txt::LinhasDoTexto(txt::FromCp1252(f.readAll())));
}

}  // namespace dfe
