#pragma once
// The base of every NF-e and NFC-e printout: the settings all of them share,
// the link to the NF-e component (vvnNFe::TImpressaoDANFe), the print and
// PDF operations a layout implements (here each raises, naming itself and
// the class), and the text routines that turn the document's fields into
// what the layouts print. The routines read the document and the settings
// only: the same document and settings give the same text, whatever the
// locale (money 1.234,50, dates dd/mm/yyyy, line breaks CR LF).
//
//   vvnLayouts::TVUVeNFeDANFEClass danfe;      // or a layout deriving from it
//   nfe->setDANFE(&danfe);
//   QString linha = danfe.ManterXProd(documento, 0);  // description + item details
#include <QString>
#include <cstdint>
#include <initializer_list>

#include "platform/money/Currency.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/DANFeReport.h"
#include "fiscal/nfe/NFe.h"

namespace vvnLayouts {

using dfe::Currency;

// A set of values of one enumeration (at most 64 values).
template <typename E>
class TConjunto {
 public:
  constexpr TConjunto() = default;
  constexpr TConjunto(std::initializer_list<E> valores) {
    for (E v : valores) bits_ |= Bit(v);
  }
  // Every value from the first up to and including `ultimo`.
  static constexpr TConjunto Ate(E ultimo) {
    TConjunto c;
    for (int i = 0; i <= static_cast<int>(ultimo); ++i) c.bits_ |= Bit(static_cast<E>(i));
    return c;
  }
  constexpr bool contains(E v) const { return (bits_ & Bit(v)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr void insert(E v) { bits_ |= Bit(v); }
  constexpr void remove(E v) { bits_ &= ~Bit(v); }
  friend constexpr bool operator==(TConjunto, TConjunto) = default;

 private:
  static constexpr std::uint64_t Bit(E v) { return std::uint64_t{1} << static_cast<unsigned>(v); }
  std::uint64_t bits_ = 0;
};

// How the approximate tax total is printed.
enum TvvnTributos : uint8_t { trbNenhum, trbNormal, trbSeparadamente };
// Where an item's additional information goes.
enum TinfAdcProd : uint8_t { infNenhum, infDescricao, infSeparadamente };
// What the net value of an item adds or takes off.
enum TValorLiquido : uint8_t { TVLFrete, TVLDesconto, TVLOutros, TVLSeguros };
using TValorLiquidoFlag = TConjunto<TValorLiquido>;

// A line break on every printout.
inline constexpr char16_t kQuebraLinha[] = u"\r\n";

// An amount with `casas` decimals, a comma before them and dots between
// thousands (1.234,50), rounded half away from zero.
QString FormatarValor(const Currency& valor, int casas = 2);
QString FormatarValor(double valor, int casas = 2);
// dd/mm/yyyy and dd/mm/yyyy hh:nn:ss.
QString FormatarData(const dfe::DataHora& data);
QString FormatarDataHora(const dfe::DataHora& dataHora);

class TVUVeDFeDANFeReport : public vvnNFe::TImpressaoDANFe {
 public:
  explicit TVUVeDFeDANFeReport(QObject* AOwner = nullptr);
  ~TVUVeDFeDANFeReport() override;

  QString ClassName() const override { return QStringLiteral("TVUVeDFeDANFeReport"); }

  // ---- settings every NF-e printout shares
  dfe::TvvnTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
  virtual void SetTipoDANFE(dfe::TvvnTipoImpressao Value);
  bool QuebraLinhaEmDetalhamentos = true;  // detail separator: a line break, or " - "
  bool ImprimeTotalLiquido = false;        // item total net of its discount
  TvvnTributos ImprimeTributos = trbNormal;
  bool ExibeICMSDesoneradoComoDesconto = false;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = infDescricao;
  bool ImprimeCodigoEan = false;
  bool ImprimeInfContr = true;
  bool ImprimeNomeFantasia = false;
  bool ImprimeXPedNItemPed = false;

  // Set by the caller for one print (not kept with the settings).
  QString Protocolo;       // replaces the document's protocol text
  bool Cancelada = false;  // printed as cancelled
  Currency vTribFed;       // approximate taxes, filled by the NFC-e set-up
  Currency vTribEst;
  Currency vTribMun;
  QString FonteTributos;
  QString ChaveTributos;

  // ---- print operations: each raises "<op> não implementado em: <class>"
  // until a layout implements it.
  void ImprimirDANFE(const vvnNFe::TNFe* ANFe = nullptr) override;
  // Prints through ImprimirDANFE with Cancelada set, and clears it again
  // whatever happens.
  void ImprimirDANFECancelado(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumido(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirEVENTO(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAO(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;

  // ---- text routines (item indexes from 0; one outside the items gives
  // an empty text or 0)
  virtual QString SeparadorDetalhamentos() const;
  virtual QString ManterCodigo(const QString& scEAN, const QString& scProd) const;
  virtual QString ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const;
  virtual QString ManterUnidades(const QString& sUCom, const QString& sUTrib) const;
  virtual QString ManterQuantidades(double dQCom, double dQTrib = 0) const;
  virtual QString ManterValoresUnitarios(double dVCom, double dVTrib = 0) const;
  virtual QString ManterInfAdFisco(const vvnNFe::TNFe& ANFe) const;
  virtual QString TrataDocumento(const QString& sCNPJCPF) const;
  virtual QString ManterinfAdProd(const vvnNFe::TNFe& aNFE, int inItem) const;
  virtual QString ManterXPedNItemPed(const vvnNFe::TNFe& aNFE, int inItem) const;
  virtual QString ManterInfCompl(const vvnNFe::TNFe& ANFe) const;
  virtual QString ManterInfContr(const vvnNFe::TNFe& ANFe) const;
  virtual QString ManterObsFisco(const vvnNFe::TNFe& ANFe) const;
  virtual QString ManterProcreferenciado(const vvnNFe::TNFe& ANFe) const;
  virtual QString ManterVprod(const Currency& dVProd, const Currency& dvDesc) const;
  virtual QString ManterCst(vvnNFe::TvvnCRT dCRT, dfe::TvvnCSOSNIcms dCSOSN, dfe::TvvnCSTIcms dCST) const;
  virtual QString ManterdvTotTrib(const Currency& dvTotTrib) const;

  // The description with the additional information and the purchase
  // order, through the two virtuals above.
  QString ManterXProd(const vvnNFe::TNFe& aNFE, int inItem) const;

  // ---- value calculations
  Currency CalcularValorLiquidoItem(const vvnNFe::TNFe& ANFE, int ANItem, TValorLiquidoFlag ATipoCalculo) const;
  Currency CalcularValorLiquidoItem(const vvnNFe::TNFe& ANFE, int ANItem) const;
  Currency CalcularValorDescontoItem(const vvnNFe::TNFe& ANFE, int ANItem) const;
  Currency CalcularValorDescontoTotal(const vvnNFe::TNFe& ANFE) const;

  // The PDF folder: the linked component's file settings for document
  // number FIndexImpressaoIndividual (its emitter, its emission date or now,
  // its model); the folder handed in when nothing is loaded.
  QString MontarCaminhoPDF(const QString& APath) const;
  QString CompletarPathPDF(const QString& APathBase) const override;

 protected:
  // Raises EVUVeNFeException "<operação> não implementado em: <class>".
  [[noreturn]] void ErroNaoImplementado(const QString& AOperacao) const;
  // The item of the index, or null outside the items.
  static const vvnNFe::TDetCollectionItem* Item(const vvnNFe::TNFe& ANFe, int inItem);

 private:
  dfe::TvvnTipoImpressao FTipoDANFE = dfe::tiRetrato;
};

}  // namespace vvnLayouts
