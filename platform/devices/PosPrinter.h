#pragma once
// The POS printer component (VUVePosPrinter): a receipt printer of one of the
// supported models on one port, fed with text in the printer tag language
// ("</zera>", "<n>...</n>", "</linha_simples>", "<qrcode>...</qrcode>",
// "</corte>" ... see docs/printer-tags.md), which it turns into the commands
// of the model (ESC/POS for Epson, Bematech and Daruma) and the characters of
// the chosen code page. The text model (ppTexto) gets the text without tags.
//
//   dev::PosPrinter p;
//   p.Modelo = dev::ppEscPosEpson;
//   p.Porta = "192.168.0.50:9100";
//   p.Ativar();                       // opens the port (raises PosPrinterErro)
//   p.Imprimir("</ce><n>PEDIDO 12</n>\r\n</corte>");
//   p.Desativar();
//
// Settings are plain members; they are read when a command runs, so they may
// be changed between commands (Modelo and Porta take effect at the next Ativar).
// One object belongs to one thread.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/devices/CodePages.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/devices/PrinterPorts.h"

namespace dev {

// Status flags (LerStatusImpressora), in the order the settings screen lists them.
enum TPosStatus : int {
  stErro = 1 << 0,
  stApenasEscrita = 1 << 1,
  stPoucoPapel = 1 << 2,
  stSemPapel = 1 << 3,
  stGavetaAberta = 1 << 4,
  stImprimindo = 1 << 5,
  stOffLine = 1 << 6,
  stTampaAberta = 1 << 7,
  stErroLeitura = 1 << 8,
  stSlip = 1 << 9,
  stMICR = 1 << 10,
  stAguardandoSlip = 1 << 11,
  stTOF = 1 << 12,
  stBOF = 1 << 13,
};
// "stErro", "stApenasEscrita" ... of the flags set, in that order.
QStringList NomesStatus(int status);

class PosPrinter {
 public:
  PosPrinter();
  ~PosPrinter();
  PosPrinter(const PosPrinter&) = delete;
  PosPrinter& operator=(const PosPrinter&) = delete;

  // ----- settings
  TPosPrinterModelo Modelo = ppTexto;
  QString Porta;                  // address of the printer (PrinterPorts.h)
  QString ArqLOG;                 // log file; empty for none (relative: program folder)
  int LinhasBuffer = 0;           // lines sent per write; 0 sends a job at once
  int LinhasEntreCupons = 5;      // lines fed before a cut
  int EspacoEntreLinhas = 0;      // line spacing in dots; 0 leaves the printer's own
  int ColunasFonteNormal = 48;    // characters per line in the normal font
  bool ControlePorta = false;     // open and close the port around each command
  bool TraduzirTags = true;       // translate the tags; off: tags are dropped
  bool IgnorarTags = false;       // print the tags as plain text
  TPosPaginaCodigo PaginaDeCodigo = pcNone;
  TConfigBarras ConfigBarras;
  TConfigQRCode ConfigQRCode;
  TConfigLogo ConfigLogo;
  TPosTipoCorte TipoCorte = ctTotal;
  bool CortaPapel = true;         // "</corte>" cuts; off: it only feeds paper
  TParametrosSerial Device;       // serial line of a serial port
  int TimeoutPorta = 3000;        // milliseconds to connect, write or read

  // Lines collected by receipt builders; Imprimir prints them before its text.
  QStringList Buffer;

  // Every log line goes here first; set `tratado` to keep it out of ArqLOG.
  std::function<void(const QString& linha, bool& tratado)> OnGravarLog;

  // Ports are made from the address by CriarPortaImpressora, or by this factory
  // when set (tests: a PortaCaptura).
  using FabricaPorta = std::function<std::unique_ptr<PortaImpressora>(const QString& endereco)>;
  void setFabricaPorta(FabricaPorta fabrica) { fabrica_ = std::move(fabrica); }

  // ----- columns and model facts
  int ColunasFonteExpandida() const;
  int ColunasFonteCondensada() const;
  // Opening tags of the language the model cannot print ("<mp>", "</logo>", ...).
  QStringList TagsNaoSuportadas() const;
  // Every tag of the language with its help text ("<n> - Liga negrito" ...).
  QStringList ListaTags() const;

  // ----- operations (each raises PosPrinterErro on failure)
  // Opens the port (or, with ControlePorta, checks once that it opens).
  void Ativar();
  // Closes the port; never raises.
  void Desativar();
  bool Ativo() const { return ativo_; }

  // Prints the Buffer lines and the text, `Copias` times. PulaLinha adds a line
  // break; DecodificarTags off leaves the tags out untranslated; CodificarPagina
  // off sends the text as Windows-1252.
  void Imprimir(const QString& AString = QString(), bool PulaLinha = false, bool DecodificarTags = true,
                bool CodificarPagina = true, int Copias = 1);
  // One line with a line break.
  void ImprimirLinha(const QString& AString);
  // Opens cash drawer 1 or 2; pulse times in milliseconds.
  void AbrirGaveta(int gaveta = 1, int tempoON = 50, int tempoOFF = 200);
  void CortarPapel(bool parcial = false);
  // Reads the printer's status (TPosStatus flags). A port that cannot read
  // gives stApenasEscrita; no answer gives stErroLeitura.
  int LerStatusImpressora(int tentativas = 1);
  // Manufacturer, model and firmware as the printer tells them.
  QString LerInfoImpressora();

  // ----- layout helpers of the receipt builders
  // Height in dots of `linhas` lines of the normal font.
  int CalcularAlturaTexto(int linhas) const;
  // Height in dots of the QR code of `dados` (alphanumeric, error level M).
  int CalcularAlturaQRCodeAlfaNumM(const QString& dados) const;
  // The tag that opens a page-mode region (inside "<mp>" ... "</mp>"); dots;
  // direction 0 left to right, 1 bottom to top, 2 right to left, 3 top to bottom.
  QString ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura, int ALargura, int ADirecao) const;

  // The bytes a text becomes on this printer, without sending them (no
  // initialisation sequence). Used by Imprimir and by tests.
  QByteArray TraduzirTexto(const QString& texto, bool decodificarTags = true, bool codificarPagina = true) const;
  // The bytes that start every job (reset, code page, line spacing).
  QByteArray ComandoInicializacao() const;

  // Expires when this printer is destroyed: an object that keeps a link to the
  // printer (a receipt layout) holds this and forgets the link once it expires.
  std::weak_ptr<const void> Vida() const { return vida_; }

 private:
  void enviar(const QByteArray& bytes);
  void abrirPorta();
  void gravarLog(const QString& texto);
  std::unique_ptr<PortaImpressora> novaPorta() const;

  FabricaPorta fabrica_;
  std::shared_ptr<const void> vida_ = std::make_shared<int>(0);
  std::unique_ptr<PortaImpressora> porta_;
  bool ativo_ = false;
};

}  // namespace dev
