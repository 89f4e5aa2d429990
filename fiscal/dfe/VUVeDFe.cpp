#include "fiscal/dfe/VUVeDFe.h"

#include <QDir>
#include <QIODevice>
#include <QSaveFile>

#include "fiscal/dfe/Excecoes.h"
#include "platform/ini/IniAbstrato.h"
#include "platform/text/Cp1252.h"

namespace dfe {

namespace {

const QByteArray kDeclaracaoUTF8 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString aspas(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString mensagemDe(const std::exception& e) {
  if (const auto* dfe = dynamic_cast<const EVUVeDFeException*>(&e)) return dfe->Message();
  return QString::fromUtf8(e.what());
}

// True when the first 50 bytes declare UTF-8 ("encoding", then "utf-8").
bool declaraUTF8(const QByteArray& texto) {
  const QByteArray inicio = texto.left(50).toLower();
  const qsizetype enc = inicio.indexOf("encoding");
  return enc >= 0 && inicio.indexOf("utf-8", enc) >= 0;
}

// The text without a leading XML declaration (blanks before it go too).
QByteArray semDeclaracao(const QByteArray& texto) {
  qsizetype i = 0;
  while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t' || texto[i] == '\r' || texto[i] == '\n')) ++i;
  if (!texto.mid(i, 5).toLower().startsWith("<?xml")) return texto;
  const qsizetype fim = texto.indexOf("?>", i);
  return fim < 0 ? texto : texto.mid(fim + 2);
}

// Markup removed: a tag runs from a '<' to the next '>'; of several '<'
// before that '>', the last one starts it.
QString semMarcacao(const QString& texto) {
  QString r;
  qsizetype inicio = -1;
  for (qsizetype k = 0; k < texto.size(); ++k) {
    const QChar c = texto[k];
    if (c == QLatin1Char('<')) {
      if (inicio >= 0) r += texto.mid(inicio, k - inicio);
      inicio = k;
    } else if (c == QLatin1Char('>') && inicio >= 0) {
      inicio = -1;
    } else if (inicio < 0) {
      r += c;
    }
  }
  if (inicio >= 0) r += texto.mid(inicio);
  return r;
}

}  // namespace

TVUVeDFe::TVUVeDFe(QObject* AOwner) : QObject(AOwner), FPSSL(std::make_unique<TDFeSSL>()) {}

TVUVeDFe::~TVUVeDFe() {
  FPSSL.reset();
  FListaDeSchemas.clear();
  FPConfiguracoes.reset();
  FPIniParams.reset();
}

void TVUVeDFe::Inicializar() {
  if (FPConfiguracoes) return;
  FPConfiguracoes = CriarConfiguracoes();
  FPConfiguracoes->setName(QStringLiteral("Configuracoes"));

  // The facade starts from the configuration's values; from here on the
  // configuration's setters keep it up to date.
  TDFeSSL& ssl = *FPSSL;
  const TCertificadosConf& cert = FPConfiguracoes->Certificados();
  const TWebServicesConf& ws = FPConfiguracoes->WebServices();
  const TGeralConf& geral = FPConfiguracoes->Geral();
  ssl.setURLPFX(cert.URLPFX());
  ssl.setArquivoPFX(cert.ArquivoPFX());
  ssl.setDadosPFX(cert.DadosPFX());
  ssl.setNameSpaceURI(GetNameSpaceURI());
  ssl.setNumeroSerie(cert.NumeroSerie());
  ssl.setSenha(cert.Senha());
  ssl.setProxyHost(ws.ProxyHost());
  ssl.setProxyPass(ws.ProxyPass());
  ssl.setProxyPort(ws.ProxyPort());
  ssl.setProxyUser(ws.ProxyUser());
  ssl.setTimeOut(ws.TimeOut());
  ssl.setTimeOutPorThread(ws.TimeOutPorThread());
  ssl.setSSLCryptLib(geral.SSLCryptLib());
  ssl.setSSLHttpLib(geral.SSLHttpLib());
  ssl.setSSLXmlSignLib(geral.SSLXmlSignLib());

  FPIniParams = std::make_unique<ini::IniMemoria>(FPConfiguracoes->Arquivos().IniServicos());
  FPIniParamsCarregado = false;
}

std::unique_ptr<TConfiguracoes> TVUVeDFe::CriarConfiguracoes() { return Criar<TConfiguracoes>(this); }

// ------------------------------------------------------------------ log and failures

void TVUVeDFe::FazerLog(const QString& Msg, bool& Tratado) {
  Tratado = false;
  if (!Msg.isEmpty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

void TVUVeDFe::GerarException(const QString& Msg, const std::exception* E) {
  const QString texto = E ? Msg + QStringLiteral("\r\n") + mensagemDe(*E) : Msg;
  bool tratado = false;
  FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
  if (!tratado) throw EVUVeDFeException(texto);
}

// ------------------------------------------------------------------ saving

bool TVUVeDFe::Gravar(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath) {
  return Gravar(NomeArquivo, ConteudoXML.toUtf8(), aPath, true);
}

bool TVUVeDFe::Gravar(const QString& NomeArquivo, const QByteArray& ConteudoXML, const QString& aPath,
                      bool ConteudoEhUTF8, bool SomenteDono) {
  try {
    const qsizetype sep =
        std::max(NomeArquivo.lastIndexOf(QLatin1Char('/')), NomeArquivo.lastIndexOf(QLatin1Char('\\')));
    const QString nome = NomeArquivo.mid(sep + 1);
    if (nome.isEmpty()) throw EVUVeDFeException(QStringLiteral("Nome de arquivo não informado"));
    QString pasta = sep >= 0 ? NomeArquivo.left(sep) : QString();
    if (pasta.isEmpty()) pasta = aPath;
    if (pasta.isEmpty()) pasta = FPConfiguracoes->Arquivos().PathSalvar();
    pasta = pasta.trimmed();
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\'))) pasta += QLatin1Char('/');

    QByteArray texto = ConteudoXML;
    texto.replace("<-><->", "");
    QByteArray bytes;
    if (declaraUTF8(texto)) {
      bytes = texto;
    } else {
      // A declaration of another encoding (or of none) gives way to the UTF-8
      // one, so the file never carries two.
      const QByteArray corpo = semDeclaracao(texto);
      bytes = kDeclaracaoUTF8 + (ConteudoEhUTF8 ? corpo : txt::FromCp1252(corpo).toUtf8());
    }

    if (!QDir().mkpath(pasta)) throw EVUVeDFeException(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
    QSaveFile f(pasta + nome);
    const bool aberto = f.open(QIODevice::WriteOnly);
    // The temporary file becomes the final one: restricted before any byte goes in.
    if (aberto && SomenteDono && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      throw EVUVeDFeException(QStringLiteral("Não foi possível restringir o arquivo: ") + pasta + nome);
    if (!aberto || f.write(bytes) != bytes.size() || !f.commit())
      throw EVUVeDFeException(QStringLiteral("Não foi possível gravar o arquivo: ") + pasta + nome +
                              QStringLiteral(" (") + f.errorString() + QLatin1Char(')'));
    return true;
  } catch (const std::exception& e) {
    GerarException(QStringLiteral("Erro ao salvar."), &e);
    return false;
  }
}

// ------------------------------------------------------------------ e-mail

void MontarEnviarEmail(mail::TVUVeMail& m, const QString& sPara, const QString& sAssunto,
                       const QStringList* sMensagem, const QStringList* sCC, const QStringList* Anexos,
                       QIODevice* Stream, const QString& NomeArq, const QStringList* sReplyTo,
                       const QStringList* sBCC) {
  m.Clear();
  m.AddAddress(sPara);
  m.setSubject(sAssunto);
  if (sMensagem) {
    const QString corpo = sMensagem->join(QStringLiteral("\r\n"));
    m.setBody(corpo);
    m.setAltBody(semMarcacao(corpo));
  }
  m.ClearAttachments();
  if (Stream) {
    if (!Stream->isSequential()) Stream->seek(0);
    m.AddAttachment(Stream->readAll(), NomeArq);
  }
  if (Anexos)
    for (const QString& a : *Anexos) m.AddAttachmentFile(a);
  if (sCC)
    for (const QString& e : *sCC) m.AddCC(e);
  if (sBCC)
    for (const QString& e : *sBCC) m.AddBCC(e);
  if (sReplyTo)
    for (const QString& e : *sReplyTo) m.AddReplyTo(e);
  m.Send();
}

void TVUVeDFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe,
                           const QString& NomeArq, const QStringList* sReplyTo, const QStringList* sBCC) {
  mail::TVUVeMail* m = MAIL();
  if (!m) throw EVUVeDFeException(QStringLiteral("Componente VUVeMail não associado"));
  MontarEnviarEmail(*m, sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

// ------------------------------------------------------------------ service table

void TVUVeDFe::CarregarParamsServicos(bool SoSeNaoCarregado) {
  if (SoSeNaoCarregado && FPIniParamsCarregado) return;
  TWebServicesConf& ws = FPConfiguracoes->WebServices();
  if (ws.Params().isEmpty()) ws.LerParams();
  FPIniParams->SetStrings(ws.Params());
  FPIniParamsCarregado = true;
}

void TVUVeDFe::LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao,
                                       QString& URL) {
  URL.clear();
  double achada = 0;
  CarregarParamsServicos(true);
  if (!FPIniParams->SectionExists(NomeSessao)) return;
  const QString prefixo = (NomeServico + QLatin1Char('_')).toUpper();
  QString escolhida = prefixo + QString::number(Versao, 'f', 2);
  if (!FPIniParams->ReadString(NomeSessao, escolhida, QString()).isEmpty()) achada = Versao;
  if (achada == 0) {
    for (const QString& chave : FPIniParams->ReadSection(NomeSessao)) {
      if (!chave.toUpper().startsWith(prefixo)) continue;
      const double v = TextoParaVersaoSchema(chave.mid(prefixo.size()));
      if (v > achada && v <= Versao) {
        achada = v;
        escolhida = chave;
      }
    }
  }
  Versao = achada;
  URL = FPIniParams->ReadString(NomeSessao, achada > 0 ? escolhida : NomeServico, QString());
}

void TVUVeDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                                  const QString& NomeServico, double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction) {
  if (ModeloDFe.isEmpty()) throw EVUVeDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
  if (UF.isEmpty()) throw EVUVeDFeException(QStringLiteral("UF não pode ser vazia"));
  QString sessao = ModeloDFe + QLatin1Char('_') + UF + QLatin1Char('_') +
                   (TipoAmbiente == taProducao ? QLatin1Char('P') : QLatin1Char('H'));
  double trabalho = Versao;
  // The WSDL and SOAP-action texts may settle on a lower version; a section
  // of them that lacks the service leaves the address's version as it is
  // (the version sent must be the one of the address found).
  auto lerTexto = [&](const QString& chaveSecao, QString& texto) {
    double v = trabalho;
    LerServicoChaveDeParams(FPIniParams->ReadString(sessao, chaveSecao, QString()), NomeServico, v, texto);
    if (v > 0) trabalho = v;
  };
  auto lerSessao = [&] {
    LerServicoChaveDeParams(sessao, NomeServico, trabalho, URL);
    lerTexto(QStringLiteral("WSDL"), Servico);
    lerTexto(QStringLiteral("SoapAction"), SoapAction);
  };
  lerSessao();

  const QString recurso = aspas(FPConfiguracoes->WebServices().ResourceName);
  // Sections already visited, by whole name: one whose name is part of
  // another's is no redirection back.
  QStringList visitadas;
  while (URL.isEmpty()) {
    if (visitadas.contains(sessao, Qt::CaseInsensitive))
      throw EVUVeDFeException(QStringLiteral("Redirecionamento circular detectado: Sessão ") + aspas(sessao) +
                              QStringLiteral(" no arquivo ") + recurso);
    visitadas.append(sessao);
    if (!FPIniParams->SectionExists(sessao))
      throw EVUVeDFeException(QStringLiteral("Sessão ") + aspas(sessao) +
                              QStringLiteral(", não encontrada no arquivo ") + recurso);
    const QString usar = FPIniParams->ReadString(sessao, QStringLiteral("Usar"), QString());
    if (usar.isEmpty())
      throw EVUVeDFeException(QStringLiteral("URL para o serviço ") + aspas(NomeServico) +
                              QStringLiteral(" não encontrada na sessão ") + aspas(sessao) +
                              QStringLiteral(" no arquivo ") + recurso);
    sessao = usar;
    trabalho = Versao;
    lerSessao();
  }

  const QString schema = NomeSchemaDoServico(NomeServico);
  if (!schema.isEmpty()) {
    double v = Versao;
    LocalizarArquivoSchema(schema, v);
    if (v > 0) trabalho = v;
  }
  if (trabalho > 0) Versao = trabalho;
}

void TVUVeDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                                  const QString& NomeServico, double& Versao, QString& URL) {
  QString servico, soapAction;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soapAction);
}

double TVUVeDFe::LerVersaoDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                                   const QString& NomeServico, double VersaoBase) {
  QString url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
  return VersaoBase;
}

QString TVUVeDFe::LerURLDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                                 const QString& NomeServico, double VersaoBase) {
  QString url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
  return url;
}

// ------------------------------------------------------------------ schema files

QString TVUVeDFe::VersaoDoArquivoSchema(const QString& NomeArquivo) {
  const qsizetype i = NomeArquivo.indexOf(FPSeparadorVersaoSchema);
  if (i < 0) return QString();
  const QString resto = NomeArquivo.mid(i + FPSeparadorVersaoSchema.size());
  const qsizetype fim = resto.indexOf(QStringLiteral(".xsd"));
  return fim < 0 ? resto : resto.left(fim);
}

QString TVUVeDFe::VersaoSchemaParaTexto(double Versao) {
  return Versao > 0 ? QString::number(Versao, 'f', 2) : QString();
}

double TVUVeDFe::TextoParaVersaoSchema(const QString& Texto) {
  QString t = Texto.trimmed();
  const qsizetype ultimo = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
  QString numero;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')) {
      if (i == ultimo) numero += QLatin1Char('.');
      continue;
    }
    numero += t[i];
  }
  bool ok = false;
  const double v = numero.toDouble(&ok);
  return ok ? v : 0;
}

QString TVUVeDFe::LocalizarArquivoSchema(const QString& NomeSchema, double& Versao) {
  if (NomeSchema.isEmpty()) return QString();
  const QString pasta = FPConfiguracoes->Arquivos().PathSchemas();
  if (pasta != FPathSchemas) {
    FListaDeSchemas.clear();
    FPathSchemas = pasta;
  }
  if (FListaDeSchemas.isEmpty()) {
    FListaDeSchemas = QDir(FPathSchemas).entryList({QStringLiteral("*.xsd")}, QDir::Files);
    FListaDeSchemas.sort(Qt::CaseInsensitive);
    if (FListaDeSchemas.isEmpty())
      throw EVUVeDFeException(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
  }
  const QString procurado =
      Versao == 0 ? NomeSchema + QStringLiteral(".xsd")
                  : NomeSchema + FPSeparadorVersaoSchema + VersaoSchemaParaTexto(Versao) + QStringLiteral(".xsd");
  QString achado;
  double versaoAchada = 0;
  for (const QString& e : std::as_const(FListaDeSchemas))
    if (e.compare(procurado, Qt::CaseInsensitive) == 0) {
      achado = e;
      versaoAchada = Versao;
      break;
    }
  if (achado.isEmpty() && Versao > 0) {
    const QString prefixo = NomeSchema + FPSeparadorVersaoSchema;
    for (const QString& e : std::as_const(FListaDeSchemas)) {
      if (!e.startsWith(prefixo)) continue;
      const double v = TextoParaVersaoSchema(VersaoDoArquivoSchema(e));
      if (v > 0 && v > versaoAchada && v <= Versao) {
        versaoAchada = v;
        achado = e;
      }
    }
  }
  Versao = versaoAchada;
  return achado.isEmpty() ? QString() : pasta + achado;
}

DataHora DataHoraNoFuso(const TVUVeDFe& componente) {
  const TWebServicesConf& ws = componente.Configuracoes().WebServices();
  return DataHoraNoFuso(ws.TimeZoneConf(), ws.UF());
}

}  // namespace dfe
