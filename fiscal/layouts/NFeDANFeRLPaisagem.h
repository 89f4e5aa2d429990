#pragma once
// The landscape A4 DANFE: the same document data and rules as the portrait
// layout, on a page turned sideways (1123 x 794). The receipt stub is a
// strip along one side of page 1 (texts reading upwards) with a dotted
// divider; from page 2 on the blocks take its width. Every block is a frame
// whose leftmost 32 pixels hold its title written bottom to top.
//
// The layout derives from the portrait form and runs its routines for what
// both print alike (status marks, identification, emitter, recipient,
// places, ISSQN, carrier, invoice, additional data); what differs (item
// columns, tax columns, slots of duplicates and payments, fonts, the stub)
// is its own. The widening of page 2 is done by the layout itself in the
// additional-data band's hook (the last thing page 1 prints), so the engine
// only draws it.
#include <QString>
#include <vector>

#include "fiscal/layouts/NFeDANFeRLRetrato.h"

namespace vvnLayouts {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
 public:
  TfrlDANFeRLPaisagem();
  ~TfrlDANFeRLPaisagem() override;

  // The stub strip and the dotted divider beside it (page 1 only).
  static constexpr double kLarguraCanhoto = 57;
  static constexpr double kLarguraDivisao = 16;

  rpt::TRLLabel* rllSerieCanhoto = nullptr;
  rpt::TRLDraw* rliCanhoto3 = nullptr;  // the cross line over "DATA DE RECEBIMENTO"
  rpt::TRLDraw* rliDivisao = nullptr;
  rpt::TRLLabel* rllTituloDuplicatas = nullptr;
  rpt::TRLLabel* rllTituloPagamento = nullptr;
  rpt::TRLLabel* rllTituloDadosAdicionais1 = nullptr;
  rpt::TRLLabel* rllTituloDadosAdicionais2 = nullptr;
  rpt::TRLBand* rlbCabecalhoItensTitulo = nullptr;

  // Routines of the preparation (the portrait's where both print alike).
  void PrepararRelatorio();
  void DefinirMarcasStatus() override;
  void AjustarColunasCodigoEAN();
  void AjustarColunasItens() override;
  void PreencherCabecalho() override;
  void PreencherFatura() override;
  void PreencherImpostos() override;
  void PreencherDuplicatas() override;
  void PreencherPagamentos() override;
  void AjustarCabecalhoCST() override;
  void PosicionarCanhoto() override;
  void ExpandirDadosAdicionais() override;
  // The frame of the slots of duplicates and payments by their count.
  static int CalcularAlturaQuadro(int AQuantidade);
  // The page-2 widening (the stub and divider hidden; blocks grown by their width).
  void AlargarSemCanhoto();
  // The item row height by the font and the spacing setting.
  int AlturaLinhaItem() const;

  // How much wider the blocks became once the stub was hidden (0 on page 1).
  double Alargamento() const { return fAlargamento; }

 protected:
  void RLNFeBeforePrint(bool& PrintIt) override;
  void AplicarFontesControles(const TFonte& f) override;
  // A block framed with its title turned in the frame's title column.
  Grade& AbrirBloco(rpt::TRLBand*& banda, const QString& nome, rpt::TRLBandType tipo, const QString& grade,
                    const QString& idTitulo, int linhas, const MolduraBloco& m) override;

 private:
  void Desenhar();
  void DesenharCanhoto();
  void DesenharEmitente();
  void DesenharBlocos();
  void DesenharItens();
  void DesenharRodape();
  // Rotated block titles (one or two lines) in the title column of a grid.
  void TituloRotacionado(Grade& g, const QString& prefixo, const QString& linha1, const QString& linha2 = QString());
  rpt::TRLLabel& RotuloRotacionado(rpt::TRLBand& b, const QString& nome, const QString& texto, double esquerda);
  // A grid of the landscape: after the title column, values as data values.
  Grade& NovaGradePaisagem(rpt::TRLBand& b, const QString& prefixo, double topo, int linhas, double folgaQuadro,
                           double folgaBanda, int tagValores);
  void AjustarQuadroVagas(rpt::TRLBand& ABanda, const QString& AQuadro, const QString& APrefixo, rpt::TRLLabel& ATitulo,
                          int AQuantidade, const QString& ACurto, const QString& ALongo);
  void PreencherItemPaisagem();
  void PosicionarGrupoDireito(double AEsquerdaGrupo);
  void ColocarBandas(double AEsquerda);

  struct ColunaDireita {
    rpt::TRLCustomControl* controle;
    double deslocamento;  // from the right group's left edge
  };
  std::vector<ColunaDireita> fGrupoDireito;  // titles and row values right of the description
  double fLarguraGrupoEsquerdo = 363;
  double fAlargamento = 0;
  double fTamanhoBandInf = 0;
};

}  // namespace vvnLayouts
