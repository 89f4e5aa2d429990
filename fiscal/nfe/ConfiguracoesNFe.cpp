/*
 * Extends the general fiscal settings with what NF-e and NFC-e need, and copies, saves and loads
 * them. The container creates the two extended groups through its factory methods, and each group
 * then handles its own fields. Assign, GravarIni and LerIni run the base class first and add the
 * fields of this level after it. A field added to a group therefore has to be added to all three
 * methods, under the same ini key for writing and reading. The folder methods build on the base's
 * GetPath with the paths held here.
 */
#include "fiscal/nfe/ConfiguracoesNFe.h"

#include <QDir>

#include "fiscal/dfe/VUVeDFe.h"
#include "platform/ini/IniAbstrato.h"

namespace vvnNFe {

namespace {

const QString kSecao = QStringLiteral("NFe");

// The folder with a trailing "/" (empty stays empty).
QString comSeparador(const QString& pasta) {
  // An empty folder must stay empty, since adding the separator would turn it into "/", the root
  // of the file system.
  if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/'))) return pasta;
  return pasta + QLatin1Char('/');
}

}  // namespace

// ------------------------------------------------------------------ TGeralConfNFe

void TGeralConfNFe::setModeloDF(TvvnModeloDF v) {
  modeloDF_ = v;
  // The numeric code has no setter of its own and is derived here, so model and code cannot drift
  // apart: moNFCe gives the text "65" and then 65.
  modeloDFCodigo_ = ModeloDFToStr(v).toInt();
}

void TGeralConfNFe::setIdCSC(const QString& v) {
  if (v == idCSC_) return;
  bool ok = false;
  // Blanks around the number are accepted, and a negative one counts as no number: " 7 " becomes
  // "000007" and "-3" becomes "000000".
  const qint64 n = v.trimmed().toLongLong(&ok);
  idCSC_ = QString::number(ok && n >= 0 ? n : 0).rightJustified(6, QLatin1Char('0'));
}

void TGeralConfNFe::setCSC(const QString& v) {
  if (v == csc_) return;
  csc_ = v.trimmed();
}

void TGeralConfNFe::Assign(const dfe::TGeralConf& De) {
  dfe::TGeralConf::Assign(De);
  const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&De);
  if (!nfe) return;
  setModeloDF(nfe->ModeloDF());
  setVersaoDF(nfe->VersaoDF());
  setIdCSC(nfe->IdCSC());
  setCSC(nfe->CSC());
  AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
  VersaoQRCode = nfe->VersaoQRCode;
  CamposFatObrigatorios = nfe->CamposFatObrigatorios;
  ForcarGerarTagRejeicao938 = nfe->ForcarGerarTagRejeicao938;
  ForcarGerarTagRejeicao906 = nfe->ForcarGerarTagRejeicao906;
}

void TGeralConfNFe::GravarIni(ini::IniAbstrato& AIni) {
  dfe::TGeralConf::GravarIni(AIni);
  const QString s = Sessao();
  AIni.WriteString(s, QStringLiteral("IdCSC"), IdCSC());
  // Only under a key: without one the code stays out of the file.
  const QByteArray& chave = Configuracoes().ChaveCryptINI;
  // A key made only of blanks counts as no key.
  if (!chave.trimmed().isEmpty())
    AIni.WriteString(s, QStringLiteral("CSC"), dfe::SenhaParaIni(CSC().toUtf8(), true));
  // The file stores the integer values of the enumerators, so reordering one of these enums would
  // change the meaning of settings already saved.
  AIni.WriteInteger(s, QStringLiteral("ModeloDF"), ModeloDF());
  AIni.WriteInteger(s, QStringLiteral("VersaoDF"), VersaoDF());
  AIni.WriteBool(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
  AIni.WriteInteger(s, QStringLiteral("VersaoQRCode"), VersaoQRCode);
  AIni.WriteBool(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
  // This key differs from the field's name. LerIni uses the same text, and changing either side
  // alone would lose the saved setting.
  AIni.WriteInteger(s, QStringLiteral("TagNT2018005"), ForcarGerarTagRejeicao938);
  AIni.WriteInteger(s, QStringLiteral("ForcarGerarTagRejeicao906"), ForcarGerarTagRejeicao906);
}

void TGeralConfNFe::LerIni(const ini::IniAbstrato& AIni) {
  dfe::TGeralConf::LerIni(AIni);
  const QString s = Sessao();
  setIdCSC(AIni.ReadString(s, QStringLiteral("IdCSC"), IdCSC()));
  // The key is absent when the settings were saved without a ChaveCryptINI. Reading it anyway
  // would replace the code held in memory with the result of decoding an empty text.
  if (AIni.ValueExists(s, QStringLiteral("CSC"))) {
    const QString guardado = AIni.ReadString(s, QStringLiteral("CSC"), QString());
    setCSC(QString::fromUtf8(dfe::SenhaDoIni(guardado, Configuracoes().ChaveCryptINI)));
  }
  // Goes through the setter so that ModeloDFCodigo follows the model read from the file.
  setModeloDF(dfe::LerOrdinalIni(AIni, s, QStringLiteral("ModeloDF"), ModeloDF(), moNFCe));
  setVersaoDF(dfe::LerOrdinalIni(AIni, s, QStringLiteral("VersaoDF"), VersaoDF(), ve400));
  AtualizarXMLCancelado = AIni.ReadBool(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
  VersaoQRCode = dfe::LerOrdinalIni(AIni, s, QStringLiteral("VersaoQRCode"), VersaoQRCode, veqr200);
  CamposFatObrigatorios = AIni.ReadBool(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
  ForcarGerarTagRejeicao938 =
      dfe::LerOrdinalIni(AIni, s, QStringLiteral("TagNT2018005"), ForcarGerarTagRejeicao938, fgtSempre);
  ForcarGerarTagRejeicao906 =
      dfe::LerOrdinalIni(AIni, s, QStringLiteral("ForcarGerarTagRejeicao906"), ForcarGerarTagRejeicao906, fgtSempre);
}

// ------------------------------------------------------------------ TArquivosConfNFe

void TArquivosConfNFe::Assign(const dfe::TArquivosConf& De) {
  dfe::TArquivosConf::Assign(De);
  const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&De);
  // A source that is not a TArquivosConfNFe has none of the fields below, so they keep their
  // present values.
  if (!nfe) return;
  EmissaoPathNFe = nfe->EmissaoPathNFe;
  SalvarEvento = nfe->SalvarEvento;
  SalvarApenasNFeProcessadas = nfe->SalvarApenasNFeProcessadas;
  NormatizarMunicipios = nfe->NormatizarMunicipios;
  PathNFe = nfe->PathNFe;
  PathInu = nfe->PathInu;
  PathEvento = nfe->PathEvento;
  PathArquivoMunicipios = nfe->PathArquivoMunicipios;
  TamanhoMaximoDocumentoDownload = nfe->TamanhoMaximoDocumentoDownload;
}

void TArquivosConfNFe::GravarIni(ini::IniAbstrato& AIni) {
  dfe::TArquivosConf::GravarIni(AIni);
  const QString s = Sessao();
  AIni.WriteBool(s, QStringLiteral("SalvarEvento"), SalvarEvento);
  AIni.WriteBool(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
  AIni.WriteBool(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
  AIni.WriteBool(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
  AIni.WriteString(s, QStringLiteral("PathNFe"), PathNFe);
  AIni.WriteString(s, QStringLiteral("PathInu"), PathInu);
  AIni.WriteString(s, QStringLiteral("PathEvento"), PathEvento);
  AIni.WriteString(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
  // Written as decimal text and read back with toLongLong, which keeps the full 64-bit range; the
  // default is stored as "16777216".
  AIni.WriteString(s, QStringLiteral("TamanhoMaximoDocumentoDownload"), QString::number(TamanhoMaximoDocumentoDownload));
}

void TArquivosConfNFe::LerIni(const ini::IniAbstrato& AIni) {
  dfe::TArquivosConf::LerIni(AIni);
  const QString s = Sessao();
  SalvarEvento = AIni.ReadBool(s, QStringLiteral("SalvarEvento"), SalvarEvento);
  SalvarApenasNFeProcessadas = AIni.ReadBool(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
  EmissaoPathNFe = AIni.ReadBool(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
  NormatizarMunicipios = AIni.ReadBool(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
  PathNFe = AIni.ReadString(s, QStringLiteral("PathNFe"), PathNFe);
  PathInu = AIni.ReadString(s, QStringLiteral("PathInu"), PathInu);
  PathEvento = AIni.ReadString(s, QStringLiteral("PathEvento"), PathEvento);
  PathArquivoMunicipios = AIni.ReadString(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
  bool ok = false;
  const qint64 limite = AIni.ReadString(s, QStringLiteral("TamanhoMaximoDocumentoDownload"), QString()).toLongLong(&ok);
  // A missing, unreadable, zero or negative entry leaves the present limit in force: "1048576"
  // sets 1 MB, while "0" and "abc" change nothing.
  if (ok && limite > 0) TamanhoMaximoDocumentoDownload = limite;
}

QString TArquivosConfNFe::GetPathNFe(const dfe::DataHora& Data, const QString& CNPJ, const QString& IE, int Modelo) {
  QString descricao;
  switch (Modelo) {
    case 0:
      // The configured model's name comes from the owning component, so settings made without an
      // owner fall back to "NFe".
      if (dfe::TVUVeDFe* dono = Configuracoes().Owner())
        descricao = dono->GetNomeModeloDFe();
      else
        descricao = QStringLiteral("NFe");
      break;
    case 55:
      descricao = QStringLiteral("NFe");
      break;
    case 65:
      descricao = QStringLiteral("NFCe");
      break;
    // Any other model leaves the description empty, and GetPath receives an empty literal and
    // model folder.
    default:
      break;
  }
  return GetPath(PathNFe, descricao, CNPJ, IE, Data, descricao);
}

QString TArquivosConfNFe::GetPathEvento(dfe::TvvnTpEvento tipoEvento, const QString& CNPJ, const QString& IE,
                                        const dfe::DataHora& Data) {
  QString path = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data);
  if (AdicionarLiteral) {
    // The event's folder is added after GetPath has returned, so it has to be created here. The
    // result has no trailing "/" in this branch: "/dados/Evento" becomes
    // "/dados/Evento/Cancelamento".
    path = comSeparador(path) + dfe::TpEventoToNome(tipoEvento);
    QDir().mkpath(path);
  }
  return path;
}

QString TArquivosConfNFe::GetPathInu(const QString& CNPJ, const QString& IE) {
  return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, IE);
}

// ------------------------------------------------------------------ TConfiguracoesNFe

TConfiguracoesNFe::TConfiguracoesNFe(QObject* AOwner) : dfe::TConfiguracoes(AOwner, kSecao) {}

void TConfiguracoesNFe::Inicializar() {
  // A second call does nothing, so a ResourceName changed after the first one is kept. The flag is
  // set last, so a call that ends in an exception can be repeated.
  if (inicializada_) return;
  dfe::TConfiguracoes::Inicializar();
  WebServices().ResourceName = QStringLiteral("VUVeNFeServicos");
  inicializada_ = true;
}

// Geral() casts to TGeralConfNFe without a check, so this must return that type or one derived
// from it. The same holds for CriarArquivosConf and Arquivos().
std::unique_ptr<dfe::TGeralConf> TConfiguracoesNFe::CriarGeralConf() { return std::make_unique<TGeralConfNFe>(*this); }

std::unique_ptr<dfe::TArquivosConf> TConfiguracoesNFe::CriarArquivosConf() {
  return std::make_unique<TArquivosConfNFe>(*this);
}

}  // namespace vvnNFe
