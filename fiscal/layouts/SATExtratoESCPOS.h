#pragma once
// TVUVeSATExtratoESCPOS: the CF-e receipt (and the receipt of its
// cancellation) on the cashier's receipt printer. It never talks to the
// printer itself: it composes the receipt as lines of the printer tag language
// (docs/printer-tags.md), puts them in the linked printer's Buffer and has the
// printer print them, so the same text serves every model and paper width.
//
//   SessaoImpressao s(QStringLiteral("CAIXA"));        // holds the print lock
//   if (s.Configurada()) {
//     vvnSAT::TVUVeSATExtratoESCPOS extrato;
//     extrato.setPosPrinter(&s.Impressora());
//     extrato.ImprimirExtratoCancelamento(&cfe, &cancelamento);
//   }
//
// What the receipt needs of the printer (column counts, the tags its model
// cannot print, the page-mode heights and regions) is a DescricaoImpressoraExtrato,
// so the blocks are composed and tested without a device (MontadorExtratoESCPOS).
// Texts that come from the documents (names, products, notes) are escaped
// (dev::EscaparTagsPos) so that they can never become printer commands.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "fiscal/sat/SATExtrato.h"

namespace dev {
class PosPrinter;
}

namespace vvnSAT {

// How the access-key barcode is printed: one barcode, two halves, or one when
// the printer can (Code 128 C and a line long enough).
enum TAutoSimNao { rAuto, rSim, rNao };

// The printer as the receipt sees it.
struct DescricaoImpressoraExtrato {
  int ColunasFonteNormal = 48;
  int ColunasFonteCondensada = 64;
  int ColunasFonteExpandida = 24;
  QStringList TagsNaoSuportadas;
  bool IgnorarLogo = false;
  bool CortaPapel = true;
  // Height in dots of that many lines of text; of the QR code of the data;
  // the tag that opens a page-mode region.
  std::function<int(int linhas)> CalcularAlturaTexto;
  std::function<int(const QString& dados)> CalcularAlturaQRCodeAlfaNumM;
  std::function<QString(int esquerda, int topo, int altura, int largura, int direcao)> ConfigurarRegiaoModoPagina;
};
// The description of a printer object as it is set up now (the functions ask
// the printer, which must outlive the description).
DescricaoImpressoraExtrato DescreverImpressora(const dev::PosPrinter& impressora);

class TVUVeSATExtratoESCPOS;

// The blocks of the receipt, each appending its lines to `linhas`, in the
// order a receipt prints them. The documents are the receipt's CFe and CFeCanc.
class MontadorExtratoESCPOS {
 public:
  MontadorExtratoESCPOS(const TVUVeSATExtratoESCPOS& extrato, const DescricaoImpressoraExtrato& impressora);

  // The whole receipt of this layout kind.
  QStringList Montar(TVUVeSATExtratoLayOut layOut);

  void GerarCabecalho(bool cancelamento);
  void GerarItens();
  void GerarTotais(bool cancelamento);
  void GerarPagamentos();
  void GerarObsFisco();
  void GerarDadosEntrega();
  void GerarObsContribuinte(bool resumido);
  void GerarRodape(bool cancelamento);  // key, barcode and QR code of the sale
  void GerarDadosCancelamento();
  void GerarFechamento();

  // The lateral logo and the lateral QR code (page mode): asked for, and the
  // printer's model has page mode.
  bool LogoLateral() const;
  bool QRCodeLateral() const;

  QStringList linhas;

 private:
  QString linhaEnderecoEmitente() const;
  QString textoChave(const QString& ID) const;
  QString tagCodigoBarras() const;
  void adicionarCodigoBarras(const QString& ID, bool umaLinha);
  void adicionarQRCodeLateral(const QString& conteudo, const QStringList& textoLateral);
  QString tagsQRCode(const QString& conteudo) const;

  const TVUVeSATExtratoESCPOS& e_;
  const DescricaoImpressoraExtrato imp_;  // a copy: callers hand a temporary
  int Cn_, Nn_;
};

class TVUVeSATExtratoESCPOS : public TVUVeSATExtratoClass {
 public:
  explicit TVUVeSATExtratoESCPOS(QObject* AOwner = nullptr);
  ~TVUVeSATExtratoESCPOS() override;

  // The printer whose buffer receives the receipt (not owned). The link is
  // forgotten when that printer is destroyed.
  dev::PosPrinter* PosPrinter() const;
  void setPosPrinter(dev::PosPrinter* AValue);

  TAutoSimNao ImprimeChaveEmUmaLinha = rAuto;
  // Pads the logo region of the lateral-logo header with line feeds.
  bool AjusteDeAlturaLogoLateral = false;

  using TVUVeSATExtratoClass::ImprimirExtrato;
  using TVUVeSATExtratoClass::ImprimirExtratoCancelamento;
  using TVUVeSATExtratoClass::ImprimirExtratoResumido;
  // Each composes the receipt, activates the printer and prints it NumCopias
  // times. No printer linked: "Componente PosPrinter não associado". Errors of
  // the printer (port, model) pass through.
  void ImprimirExtrato(vvnCFe::TCFe* ACFe = nullptr) override;
  void ImprimirExtratoResumido(vvnCFe::TCFe* ACFe = nullptr) override;
  void ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe = nullptr, vvnCFe::TCFeCanc* ACFeCanc = nullptr) override;
  // A receipt printer has no stream: each raises EVUVeSATErro.
  void ImprimirExtrato(QIODevice* AStream, vvnCFe::TCFe* ACFe) override;
  void ImprimirExtratoResumido(QIODevice* AStream, vvnCFe::TCFe* ACFe) override;
  void ImprimirExtratoCancelamento(QIODevice* AStream, vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) override;

  // The full receipt as plain text (Windows-1252 characters, no tag, no QR
  // code), for the MF-e. Prints nothing; needs the linked printer's columns.
  // No document (or one without key): "Nenhum CFe carregado na memória".
  // ImprimeQRCode is as it was afterwards, also after an error.
  QString GerarImpressaoFiscalMFe(vvnCFe::TCFe* ACFe = nullptr);

 private:
  friend class MontadorExtratoESCPOS;
  dev::PosPrinter& exigirImpressora() const;
  void imprimir(TVUVeSATExtratoLayOut layOut);

  dev::PosPrinter* FPosPrinter = nullptr;
  std::weak_ptr<const void> FVidaPosPrinter;
};

}  // namespace vvnSAT
