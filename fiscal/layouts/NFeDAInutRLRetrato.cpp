/*
 * Builds the portrait voiding form once, in the constructor, with empty value labels kept as
 * pointers, and fills it when the report is about to print. The report's hook applies the margins
 * and the font face and writes the captions; the range band's hook then measures the justification
 * and stretches its frame and the band. The controls live inside the form's report, so the
 * pointers are valid as long as the form is.
 */
#include "fiscal/layouts/NFeDAInutRLRetrato.h"

#include <algorithm>

#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/DesenhoFormulario.h"
#include "platform/app/Clock.h"
#include "shell/Projeto.h"

namespace vvnLayouts {

using namespace desenho;

namespace {

// Full-width texts and rules, and the last box of each grid row, end at this width. The inner box
// edges are plain numbers and must stay below it if it changes.
constexpr double kLargura = 718;
// The justification starts right where the grid ends: the grid's top of 24 plus three rows of 36
// gives 132. Another row, or a different row height, needs a new value here.
constexpr double kTopoJustificativa = 132;
constexpr double kAlturaJustificativa = 84;

rpt::TRLFont F(double px, bool negrito = false, const QString& nome = QStringLiteral("Arial")) {
  return FontePorPixels(px, negrito, nome);
}

}  // namespace

TfrmNFeDAInutRLRetrato::TfrmNFeDAInutRLRetrato() {
  RLNFeInut.BeforePrint = [this](bool& PrintIt) { RLInutBeforePrint(PrintIt); };
  const QString times = QStringLiteral("Times New Roman");

  // 1. title
  rlb_01_Titulo = &RLNFeInut.AddBand(QStringLiteral("rlb_01_Titulo"), rpt::btTitle, 61);
  {
    rpt::TRLBand& b = *rlb_01_Titulo;
    b.AutoSize = true;
    b.Borders.DrawTop = b.Borders.DrawBottom = b.Borders.DrawLeft = b.Borders.DrawRight = true;
    Texto(b, QStringLiteral("rllTitulo"), QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), 0, 4,
          F(16, true, times), 0, rpt::taCenter, kLargura);
    Texto(b, QStringLiteral("rllLinha1"),
          QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."), 0, 26,
          F(13, false, times), 0, rpt::taCenter, kLargura);
    Texto(b, QStringLiteral("rllLinha2"), QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."),
          0, 42, F(13, false, times), 0, rpt::taCenter, kLargura);
  }

  // 2. the voided range
  rlb_03_Inutilizacao = &RLNFeInut.AddBand(QStringLiteral("rlb_03_Inutilizacao"), rpt::btTitle, 220);
  {
    rpt::TRLBand& b = *rlb_03_Inutilizacao;
    b.Borders.DrawTop = b.Borders.DrawBottom = b.Borders.DrawLeft = b.Borders.DrawRight = true;
    Texto(b, QStringLiteral("rllTituloInutilizacao"), QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"), 4, 3, F(11, true));
    Linha(b, QStringLiteral("rliTituloInutilizacao"), 0, 20, kLargura, 20);
    EstiloGrade e;
    e.titulo = F(7);
    e.valor = F(13);
    e.alturaLinha = 36;
    e.topoValor = 13;
    // Grade returns the value labels row by row, so the indexes below follow the order of this
    // list: 0 and 1 from the first row, 2 to 5 from the second, 6 and 7 from the third. A box
    // inserted in the middle shifts all later indexes.
    const auto v = Grade(b, QStringLiteral("rlgInutilizacao"), 0, 24, kLargura,
                         {{{"ORGÃO", "rllOrgao", 0, 43}, {"AMBIENTE", "rllTipoAmbiente", 43, kLargura}},
                          {{"ANO", "rllAno", 0, 70},
                           {"MODELO", "rllModelo", 70, 138},
                           {"SÉRIE", "rllSerie", 138, 190},
                           {"NÚMERAÇÃO INUTILIZADA", "rllNumeracao", 190, kLargura}},
                          {{"STATUS", "rllStatus", 0, 446}, {"Nº PROTOCOLO", "rllProtocolo", 446, kLargura}}},
                         e, true);
    rllOrgao = v[0];
    rllTipoAmbiente = v[1];
    rllTipoAmbiente->Font.Bold = true;
    rllAno = v[2];
    rllModelo = v[3];
    rllSerie = v[4];
    rllNumeracao = v[5];
    rllStatus = v[6];
    rllProtocolo = v[7];
    rlsJustificativa =
        &Quadro(b, QStringLiteral("rlsJustificativa"), 0, kTopoJustificativa, kLargura, kAlturaJustificativa);
    Texto(b, QStringLiteral("rllTituloJustificativa"), QStringLiteral("JUSTIFICATIVA"), 3, kTopoJustificativa + 1,
          e.titulo);
    // The memo starts 13 below the frame's top and is 16 shorter than the frame, which leaves 3
    // free at the bottom. AjustarJustificativa adds the same 16 back.
    rlmJustificativa = &Memo(b, QStringLiteral("rlmJustificativa"), 3, kTopoJustificativa + 13, kLargura - 6,
                             kAlturaJustificativa - 16, e.valor);
    b.BeforePrint = [this](bool&) { AjustarJustificativa(); };
  }

  // 3. footer
  rlb_07_Rodape = &RLNFeInut.AddBand(QStringLiteral("rlb_07_Rodape"), rpt::btFooter, 32);
  {
    rpt::TRLBand& b = *rlb_07_Rodape;
    Linha(b, QStringLiteral("rliRodape"), 0, 0, kLargura, 0);
    rllDataHoraImpressao =
        &Texto(b, QStringLiteral("rllDataHoraImpressao"), QString(), 0, 4, F(9, false, times));
    rllSistema = &Texto(b, QStringLiteral("rllSistema"), QString(), 300, 4, F(9), 0, rpt::taRightJustify,
                        kLargura - 300);
  }
}

TfrmNFeDAInutRLRetrato::~TfrmNFeDAInutRLRetrato() = default;

// A system "Loja" with user "ana" gives "Loja - ana"; either one alone prints by itself, and the
// default credit appears only when both are missing. The system name is trimmed first, the user is
// not.
QString TfrmNFeDAInutRLRetrato::Credito(const QString& ASistema, const QString& AUsuario) {
  const QString sistema = ASistema.trimmed();
  if (!AUsuario.isEmpty()) return sistema.isEmpty() ? AUsuario : sistema + QStringLiteral(" - ") + AUsuario;
  if (!sistema.isEmpty()) return sistema;
  return QStringLiteral("Desenvolvido por Projeto VUVe - ") + Projeto.sSiteDevSistema;
}

// A longer justification makes its box, and the band, taller.
void TfrmNFeDAInutRLRetrato::AjustarJustificativa() {
  // Heights are computed from the constants, not from the current ones, so a second pass gives the
  // same result. A memo of 100 makes the frame 116 and the band 132 + 116 + 4 = 252; a memo of 40
  // keeps 84 and 220.
  const double memo = rlmJustificativa->AlturaMedida();
  rlsJustificativa->Height = std::max(kAlturaJustificativa, memo + 16);
  rlb_03_Inutilizacao->Height = std::max(220.0, kTopoJustificativa + rlsJustificativa->Height + 4);
}

void TfrmNFeDAInutRLRetrato::RLInutBeforePrint(bool& PrintIt) {
  if (!PrintIt || !fpDANFe || !fpInutNFe) return;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // settings: margins and the font face
  TDFeReportFortes::AjustarMargem(RLNFeInut, c);
  // The face has to be in place before the justification is measured, since it changes where the
  // lines wrap.
  AplicarFace(RLNFeInut, c.Fonte()->Nome);

  // texts, from the authority's answer
  RLNFeInut.Title = QStringLiteral("Inutilização");
  const vvnNFe::TRetInutNFe& r = fpInutNFe->RetInutNFe();
  rllOrgao->Caption = QString::number(r.cUF);
  // Any environment other than production prints as homologation, without fiscal value.
  rllTipoAmbiente->Caption =
      r.tpAmb == dfe::taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
  rllAno->Caption = QString::number(r.ano);
  rllModelo->Caption = QString::number(r.Modelo);
  rllSerie->Caption = QString::number(r.Serie);
  // Both ends are printed even for a single number: 15 to 15 reads "15 a 15".
  rllNumeracao->Caption = QString::number(r.nNFIni) + QStringLiteral(" a ") + QString::number(r.nNFFin);
  rllStatus->Caption = QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo;
  rllProtocolo->Caption = r.nProt + QLatin1Char(' ') + FormatarDataHora(r.dhRecbto);
  rlmJustificativa->SetText(r.xJust);
  rllDataHoraImpressao->Caption = QStringLiteral("DATA E HORA DA IMPRESSÃO: ") +
                                  FormatarDataHora(dfe::DataHora::DeQDateTime(app::agora()));
  rllSistema->Caption = Credito(c.Sistema, c.Usuario);
}

}  // namespace vvnLayouts
