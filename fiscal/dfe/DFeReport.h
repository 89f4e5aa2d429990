#pragma once
// The base of every printed fiscal document (the DANFE and the NFC-e receipt,
// the SAT CF-e receipts): the settings all printouts share (printer, copies,
// preview, PDF folder and name, logo, credit lines, margins, scale) and the
// number formatting of quantities, unit values and rates.
//
// Numbers are written the Brazilian way ("1.234,50") whatever the locale: the
// masks go through txt::FormatFloat and the general form is txt::FloatToStr.
#include <QObject>
#include <QString>

namespace dfe {

// How item numbers are formatted.
enum TDetFormato : int { tdetInteger = 0, tdetMascara = 1 };

// Decimal places (or masks) of the item numbers.
class TCasasDecimais : public QObject {
 public:
  explicit TCasasDecimais(QObject* AOwner = nullptr);

  TDetFormato Formato() const { return FFormato; }
  void setFormato(TDetFormato v) { FFormato = v; }
  int qCom() const { return FqCom; }
  void setqCom(int v);  // 0..4
  int vUnCom() const { return FvUnCom; }
  void setvUnCom(int v);  // 0..10
  int Aliquota() const { return FAliquota; }
  void setAliquota(int v);  // 0..4
  QString MaskqCom() const { return FMaskqCom; }
  void setMaskqCom(const QString& v) { FMaskqCom = v; }
  QString MaskvUnCom() const { return FMaskvUnCom; }
  void setMaskvUnCom(const QString& v) { FMaskvUnCom = v; }
  QString MaskAliquota() const { return FMaskAliquota; }
  void setMaskAliquota(const QString& v) { FMaskAliquota = v; }

 private:
  TDetFormato FFormato = tdetInteger;
  int FqCom = 2;
  int FvUnCom = 2;
  int FAliquota = 2;
  QString FMaskqCom = QStringLiteral(",0.00");
  QString FMaskvUnCom = QStringLiteral(",0.00");
  QString FMaskAliquota = QStringLiteral(",0.00");
};

// Where and how large an expanded logo is printed (read by the layouts).
class TExpandeLogoMarcaConfig : public QObject {
 public:
  explicit TExpandeLogoMarcaConfig(QObject* AOwner = nullptr);

  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

// The mask of n decimal places: ",0." and n zeros, "0" for none.
QString MascaraCasasDecimais(int casas);

class TVUVeDFeReport : public QObject {
 public:
  // The credit line printed as the issuing system when the settings name none
  // (configuracao.ini [GERAL] DFE_SISTEMA_IMPRESSAO).
  static constexpr const char* CHAVE_SISTEMA_IMPRESSAO = "DFE_SISTEMA_IMPRESSAO";
  static QString SistemaPadrao();

  explicit TVUVeDFeReport(QObject* AOwner = nullptr);
  ~TVUVeDFeReport() override;

  QString Impressora;
  int NumCopias() const { return FNumCopias; }
  void setNumCopias(int v);  // a negative count is ignored
  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;

  // The PDF folder, always with a trailing separator: the stored one, or the
  // "pdf" folder of the program; completed by CompletarPathPDF when
  // UsaSeparadorPathPDF is set. Reading never changes what is stored.
  QString PathPDF() const;
  // A value with a file extension is split: its folder is stored and its file
  // name goes to setNomeDocumento. Blank changes nothing.
  void setPathPDF(const QString& AValue);
  QString NomeDocumento() const { return FNomeDocumento; }
  // A value with a folder stores the folder as PathPDF and keeps the file
  // name; a name without extension gets ".pdf". Blank changes nothing.
  void setNomeDocumento(const QString& AValue);
  // Full name of the last PDF written (the layouts set it).
  QString ArquivoPDF() const { return FArquivoPDF; }
  bool UsaSeparadorPathPDF = false;

  QString Logo;
  QString Sistema;
  QString Usuario;
  QString Site;
  QString Email;

  double MargemInferior = 8;
  double MargemSuperior = 8;
  double MargemEsquerda = 6;
  double MargemDireita = 5.1;

  bool ExpandeLogoMarca = false;
  TExpandeLogoMarcaConfig* ExpandeLogoMarcaConfig() const { return FExpandeLogoMarcaConfig; }
  TCasasDecimais* CasasDecimais() const { return FCasasDecimais; }

  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;

  // Which document or event of a batch the DANFE layouts are printing.
  int FIndexImpressaoIndividual = 0;
  int FIndexImpressaoEventosIndividual = 0;

  // The folder the layout prints into, from the base folder: unchanged here;
  // the DANFE builds its dated or separated folder, the SAT receipt adds "SAT".
  virtual QString CompletarPathPDF(const QString& APathBase) const;
  // A whole (or negative) quantity in the general form ("3", "-2,5") unless
  // dForcarDecimais; otherwise by the qCom places or mask.
  virtual QString FormatarQuantidade(double dValor, bool dForcarDecimais) const;
  virtual QString FormatarValorUnitario(double dValor) const;
  virtual QString FormatarAliquota(double dValor) const;

 protected:
  // Every occurrence of AValor in ATexto between ATag and its closing tag
  // (ATag with each "<" as "</": "<n>" closes with "</n>").
  static QString EnvolverTextoComTag(const QString& ATexto, const QString& AValor, const QString& ATag);

  void setArquivoPDF(const QString& v) { FArquivoPDF = v; }
  bool FormularioContinuo = false;

 private:
  QString Formatar(double dValor, const QString& mascara, int casas) const;

  int FNumCopias = 1;
  QString FPathPDF;
  QString FNomeDocumento;
  QString FArquivoPDF;
  TExpandeLogoMarcaConfig* FExpandeLogoMarcaConfig;
  TCasasDecimais* FCasasDecimais;
};

}  // namespace dfe
