#pragma once
// The settings of the NF-e component: the fiscal configuration container with
// its general and file groups extended for NF-e and NFC-e (model, layout
// version, the NFC-e security code and its identifier, the QR-code version,
// the writer's options; the folders of documents, events and voidings).
//
// Made in the container's two steps, with the ini section "NFe":
//
//   auto conf = dfe::Criar<vvnNFe::TConfiguracoesNFe>(componente);
//   conf->Geral().setModeloDF(vvnNFe::moNFCe);           // typed groups
//   QString pasta = conf->Arquivos().GetPathNFe(data, cnpj, ie, 65);
//
// The CSC is a secret of the taxpayer: it is written to an ini only through
// the secret module, under ChaveCryptINI; without that key it is not written
// at all (a later read keeps the value held). It is never part of a message.
#include <QObject>
#include <QString>
#include <memory>

#include "fiscal/dfe/Configuracoes.h"
#include "fiscal/nfe/ConversaoNFe.h"

namespace vvnNFe {

class TGeralConfNFe : public dfe::TGeralConf {
 public:
  explicit TGeralConfNFe(dfe::TConfiguracoes& configuracoes) : dfe::TGeralConf(configuracoes) {}

  TvvnModeloDF ModeloDF() const { return modeloDF_; }
  // Also sets ModeloDFCodigo from the model's code text (55 or 65).
  void setModeloDF(TvvnModeloDF v);
  int ModeloDFCodigo() const { return modeloDFCodigo_; }
  TvvnVersaoDF VersaoDF() const { return versaoDF_; }
  void setVersaoDF(TvvnVersaoDF v) { versaoDF_ = v; }
  bool AtualizarXMLCancelado = false;
  // Always six digits: "12" is kept as "000012", a text that is no number as "000000".
  const QString& IdCSC() const { return idCSC_; }
  void setIdCSC(const QString& v);
  // Kept without surrounding blanks.
  const QString& CSC() const { return csc_; }
  void setCSC(const QString& v);
  TvvnVersaoQrCode VersaoQRCode = veqr200;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;

  // The base's settings, then the model, version, IdCSC and CSC through
  // their setters and the rest as they are (a source of another kind gives
  // only the base's).
  void Assign(const dfe::TGeralConf& De) override;
  void GravarIni(ini::IniAbstrato& AIni) override;
  void LerIni(const ini::IniAbstrato& AIni) override;

 private:
  TvvnModeloDF modeloDF_ = moNFe;
  int modeloDFCodigo_ = 55;
  TvvnVersaoDF versaoDF_ = ve400;
  QString idCSC_;
  QString csc_;
};

class TArquivosConfNFe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfNFe(dfe::TConfiguracoes& configuracoes) : dfe::TArquivosConf(configuracoes) {}

  bool EmissaoPathNFe = false;
  bool SalvarEvento = false;
  bool SalvarApenasNFeProcessadas = false;
  bool NormatizarMunicipios = false;
  QString PathNFe;
  QString PathInu;
  QString PathEvento;
  QString PathArquivoMunicipios;
  // The most bytes one downloaded document may inflate to (16 MB); a larger
  // one is refused as damaged.
  qint64 TamanhoMaximoDocumentoDownload = 16LL * 1024 * 1024;

  void Assign(const dfe::TArquivosConf& De) override;
  void GravarIni(ini::IniAbstrato& AIni) override;
  void LerIni(const ini::IniAbstrato& AIni) override;

  // The folder of a document: PathNFe (or PathSalvar) with the sub-folders
  // the settings ask for, the model's name ("NFe" 55, "NFCe" 65; 0 the
  // configured model's) serving as literal and model folder. Data zero is
  // today. Created when missing; ends with "/".
  QString GetPathNFe(const dfe::DataHora& Data = dfe::DataHora(), const QString& CNPJ = QString(),
                     const QString& IE = QString(), int Modelo = 0);
  // The folder of an event: PathEvento with the literal "Evento" and, when
  // AdicionarLiteral is on, the event's name ("Cancelamento", "CCe", ...).
  QString GetPathEvento(dfe::TvvnTpEvento tipoEvento, const QString& CNPJ = QString(), const QString& IE = QString(),
                        const dfe::DataHora& Data = dfe::DataHora());
  // The folder of a number-range voiding (literal "Inu", today's date folders).
  QString GetPathInu(const QString& CNPJ = QString(), const QString& IE = QString());
};

class TConfiguracoesNFe : public dfe::TConfiguracoes {
 public:
  // Ini section "NFe"; the service-address table is the resource "VUVeNFeServicos".
  explicit TConfiguracoesNFe(QObject* AOwner = nullptr);

  TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(dfe::TConfiguracoes::Geral()); }
  TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(dfe::TConfiguracoes::Arquivos()); }

  void Inicializar() override;

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override;
  std::unique_ptr<dfe::TArquivosConf> CriarArquivosConf() override;

 private:
  bool inicializada_ = false;
};

}  // namespace vvnNFe
