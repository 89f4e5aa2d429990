#pragma once
// The documents an NF-e component works on. A NotaFiscal couples one NF-e or
// NFC-e model with its writer and reader and keeps what the component's steps
// produce: the generated XML (XMLOriginal), the signed XML (XMLAssinado), the
// writer's alerts, the last validation errors and the file name. TNotasFiscais
// is the component's list of them.
//
//   vvnNFe::NotaFiscal& nota = nfe->NotasFiscais().Add();   // presets from the configuration
//   PreencherVenda(nota.NFe());
//   nota.Assinar();            // generated, signed, NFC-e: QR code and generated again
//   nota.Validar();            // the official schema; raises with the reasons
//   nota.GravarXML();          // <key>-nfe.xml in the document folder
//
// Signing an NFC-e generates it twice: the QR code needs the digest of the
// signed infNFe, and lies outside it (infNFeSupl). The second generation
// writes the same infNFe (key, cNF and dhEmi kept in the model), so the
// signature holds; a difference raises rather than leaving a broken document.
//
// The business-rule check and the INI form are registered by their own
// modules (DefinirRegrasNegocioNFe, DefinirFormularioIniNFe); until then the
// operations raise, saying what is missing.
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeR.h"
#include "fiscal/nfe/NFeW.h"

class QObject;

namespace vvnNFe {

class TVUVeNFe;
class TImpressaoDANFe;
class TConfiguracoesNFe;
class TNotasFiscais;
class NotaFiscal;

// The business-rule check of one document before it is sent: true when no
// rule failed, the collected texts in Erros.
using TRegrasNegocioNFe = std::function<bool(NotaFiscal& nota, QString& Erros)>;
void DefinirRegrasNegocioNFe(TRegrasNegocioNFe regras);

// The INI form of one document: reading it into the model, writing it.
struct TFormularioIniNFe {
  std::function<bool(NotaFiscal& nota, const QString& AIniString)> Ler;
  std::function<QString(NotaFiscal& nota)> Gerar;
};
void DefinirFormularioIniNFe(TFormularioIniNFe formulario);

// Empties a stream before it is written anew: a buffer or a file loses its
// content, any other seekable device goes back to its start.
void EsvaziarStream(QIODevice& stream);

class NotaFiscal {
 public:
  // Takes the configuration of the list's component and presets the model
  // (exit document, cash payment, "VUVeNFe", Brazil for both addresses, model,
  // version, environment and emission form of the settings, the DANFE's layout).
  explicit NotaFiscal(TNotasFiscais& Collection);
  ~NotaFiscal();
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFe& NFe() { return *FNFe; }
  const TNFe& NFe() const { return *FNFe; }
  TNFeW& NFeW() { return *FNFeW; }
  TNFeR& NFeR() { return *FNFeR; }
  // What the last reading of an XML could not map (TNFeR::Avisos).
  const QStringList& AvisosLeitura() const;
  const TConfiguracoesNFe& Configuracoes() const { return FConfiguracoes; }

  // The writer's options from the configuration, one generation, the text
  // kept as XMLOriginal and the alerts in Alertas; a changed key renames a
  // document that has a file name (same folder). Returns XMLOriginal.
  QString GerarXML();
  // The same with the legacy TXT form on; returns the TXT form.
  QString GerarTXT();
  // Checks the certificate belongs to the issuer (unless a before-signing
  // handler is set), generates, signs infNFe, reads the signature back and,
  // for an NFC-e, adds the QR code and consultation address and generates
  // again. Saves the signed text when the settings say so.
  void Assinar();
  // The official schema of the document's layout; raises EVUVeNFeException
  // with ErroValidacaoCompleto (ExibirErroSchema) or ErroValidacao.
  void Validar();
  // The signature of infNFe; false with the reason in ErroValidacao. Never raises.
  bool VerificarAssinatura();
  // The authorities' rejection rules checked before sending (installed with
  // DefinirRegrasNegocioNFe): true when none failed; the report, or nothing,
  // in ErroRegrasdeNegocios.
  bool ValidarRegrasdeNegocios();
  // The access key in infNFe.ID against the fields it is made of (state,
  // year and month of issue, issuer, model, series, number, emission type,
  // numeric code); its check digit is not looked at.
  bool ChaveConfereComCampos() const;
  // Stores the text as XMLOriginal and reads it into the model.
  bool LerXML(const QString& AXML);
  bool LerArqIni(const QString& AIniString);
  QString GerarNFeIni();

  // Generates first when there is no XML; NomeArq := the full name; writes
  // XMLOriginal through the component's Gravar.
  bool GravarXML(const QString& NomeArquivo = QString(), const QString& PathArquivo = QString());
  // NomeArq as GravarXML; the TXT form under NomeArq with ".txt" (Windows-1252).
  bool GravarTXT(const QString& NomeArquivo = QString(), const QString& PathArquivo = QString());
  // The bytes of XMLOriginal (generated first when empty) replace the stream's content.
  bool GravarStream(QIODevice& AStream);

  // Through the component's DANFE ("Componente DANFe não associado." /
  // "Componente DANFCe não associado." without one).
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(QIODevice& AStream);

  // Mails the document (<key>-nfe.xml) and, with EnviaPDF and a DANFE, its
  // PDF, through the component's mail link.
  void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                   bool EnviaPDF = true, const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                   const QStringList* sReplyTo = nullptr);

  // An empty name is the default name; a name with a folder of its own is
  // used alone; otherwise the folder (default: the document folder) + name.
  QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(), QString PathArquivo = QString());
  // The digits of infNFe.ID and "-nfe.xml" ("ID Inválido. Impossível Salvar XML").
  QString CalcularNomeArquivo() const;
  // The document folder: Arquivos.GetPathNFe for the emission date under
  // EmissaoPathNFe (else today), the issuer's CNPJ and IE and the model.
  QString CalcularPathArquivo();

  const QString& NomeArq() const { return FNomeArq; }
  void setNomeArq(const QString& v) { FNomeArq = v; }
  const QString& XML() const { return FXMLOriginal; }
  void setXML(const QString& v) { LerXML(v); }
  const QString& XMLOriginal() const { return FXMLOriginal; }
  // A UTF-8 declaration in front unless the text starts with one (another
  // encoding's declaration is replaced: the text is already decoded);
  // XMLAssinado follows when the text holds a signature, else it is emptied.
  void setXMLOriginal(const QString& AValue);
  // Signs first when there is no signed text yet.
  const QString& XMLAssinado();
  // Whether the document holds a signed text (signed here or loaded signed).
  bool Assinada() const { return !FXMLAssinado.isEmpty(); }
  void setXMLAssinado(const QString& v) { FXMLAssinado = v; }

  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;
  int cStat() const { return FNFe->procNFe.cStat; }
  QString Msg() const { return FNFe->procNFe.xMotivo; }
  // The 44 digits of the access key.
  QString NumID() const;
  const QString& Alertas() const { return FAlertas; }
  const QString& ErroValidacao() const { return FErroValidacao; }
  const QString& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  const QString& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

 private:
  void AjustarOpcoes();
  // The generation just run: XMLOriginal, the file name of a changed key, the alerts.
  void GuardarGeracao(const QString& idAnterior);
  // The text the checks read (signed, else generated) cut to its NFe element.
  QString ElementoNFe(QString& Erro) const;
  QString PrefixoModelo() const;
  TImpressaoDANFe& DANFEObrigatorio() const;

  TVUVeNFe& FVUVeNFe;
  std::unique_ptr<TNFe> FNFe;
  std::unique_ptr<TNFeW> FNFeW;
  std::unique_ptr<TNFeR> FNFeR;
  TConfiguracoesNFe& FConfiguracoes;
  QString FXMLAssinado;
  QString FXMLOriginal;
  QString FAlertas;
  QString FErroValidacao;
  QString FErroValidacaoCompleto;
  QString FErroRegrasdeNegocios;
  QString FNomeArq;
};

class TNotasFiscais {
 public:
  // AOwner must be a TVUVeNFe ("AOwner deve ser do tipo TVUVeNFe").
  explicit TNotasFiscais(QObject* AOwner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TVUVeNFe& VUVeNFe() const { return FVUVeNFe; }
  int Count() const { return static_cast<int>(FItens.size()); }
  NotaFiscal& Add();
  NotaFiscal& Insert(int Index);
  // Out of 0 .. Count() - 1 raises std::out_of_range.
  NotaFiscal& Items(int Index) const;
  NotaFiscal& operator[](int Index) const { return Items(Index); }
  // A document cannot be copied into another: raises EVUVeNFeException.
  void SetItem(int Index, const NotaFiscal& Value);
  void Delete(int Index);
  void Clear() { FItens.clear(); }
  QString GetNamePath() const { return QStringLiteral("NotaFiscal"); }

  // Each document in order; the first exception stops the loop.
  void GerarNFe();
  void Assinar();
  void Validar();
  // "Nenhuma NFe carregada" / "Nenhuma NFCe carregada" with no documents;
  // otherwise each failure's ErroValidacao, one per line.
  bool VerificarAssinatura(QString& Erros);
  // Each failing document's text once, one per line; true also when empty.
  bool ValidarRegrasdeNegocios(QString& Erros);

  // One text holding one or more documents (bare NFe or in an nfeProc):
  // decoded by its declaration (UTF-8 by default, Windows-1252 for bytes that
  // are no UTF-8), each document appended; with AGerarNFe generated again.
  // True when the list is not empty (documents loaded before count).
  bool LoadFromString(const QByteArray& AXMLString, bool AGerarNFe = false);
  bool LoadFromString(const QString& AXMLString, bool AGerarNFe = false);
  // The file's bytes; the documents it added take its name as NomeArq.
  bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromStream(QIODevice& AStream, bool AGerarNFe = false);
  bool LoadFromIni(const QString& AIniString);
  QString GerarIni();

  // Off by default. When on, the loads above refuse a text without infNFe
  // ("Arquivo informado não é uma NF-e.") and validate each 4.00 document
  // before it is added, against nfe_v4.00.xsd (procNFe_v4.00.xsd for an
  // nfeProc) of the schema folder, through the libxml2 validator: no network,
  // no external entities, no DTD. Older layouts load unvalidated. A missing
  // schema ("Arquivo de schema não encontrado: <path>") or a refusal (the
  // validator's text) raises EVUVeNFeException and the text adds nothing.
  bool ValidarEsquemaAoCarregar = false;

  // Every document's GravarXML with the name and folder parts of the path
  // (a folder alone: each its default name); stops at the first false.
  bool GravarXML(const QString& APathNomeArquivo = QString());
  // One file: "NOTA FISCAL|<count>" and each document's TXT form, at the
  // path or PathSalvar + "NFe.TXT"; false with no documents.
  bool GravarTXT(const QString& APathNomeArquivo = QString());

  // Every document of the component through the DANFE ("Componente DANFE não associado.").
  void Imprimir();
  void ImprimirCancelado();
  void ImprimirResumido();
  void ImprimirPDF();
  void ImprimirPDF(QIODevice& AStream);
  void ImprimirResumidoPDF();
  void ImprimirResumidoPDF(QIODevice& AStream);

 private:
  bool CarregarTexto(QString texto, bool AGerarNFe);
  // The schema check of one loaded document (ValidarEsquemaAoCarregar).
  void ValidarEsquemaCarregado(const NotaFiscal& nota, const QString& texto) const;

  TVUVeNFe& FVUVeNFe;
  TConfiguracoesNFe& FConfiguracoes;
  std::vector<std::unique_ptr<NotaFiscal>> FItens;
};

}  // namespace vvnNFe
