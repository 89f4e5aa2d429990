#pragma once
// The builders the A4 DANFE layouts design their bands with: fonts by
// character height in pixels, labels (sized to their text or of a fixed
// width), lines, frames and memos, each with its font role in the tag.
#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/DesenhoFormulario.h"
#include "platform/report/RLReport.h"

namespace vvnLayouts::desenho {

// The font roles the A4 layouts keep in their controls' tags.
constexpr int kTagItem = 705;
constexpr int kTagDadosAdicionais = 20;
constexpr int kTagTitulo = 10;
constexpr int kTagBloco = 30;
constexpr int kTagRazaoSocial = 4;
constexpr int kTagCanhoto = 1;  // the stub's texts
// The portrait's grid values (the landscape's places keep it) and consultation lines.
constexpr int kTagValor = 703;
constexpr int kTagConsulta = 704;
// The landscape's data values and the emitter's address.
constexpr int kTagDado = 70;
constexpr int kTagEndereco = 3;

inline rpt::TRLFont Fonte(double pixels, bool negrito = false, const QString& nome = QStringLiteral("Arial")) {
  return FontePorPixels(pixels, negrito, nome);
}

inline double AlturaFonte(const rpt::TRLFont& f) { return std::ceil(rpt::Metricas(f).height()); }

// A label as wide as its text (largura 0) or of that width; the lines,
// frames and memos are DesenhoFormulario.h's.
inline rpt::TRLLabel& Rotulo(rpt::TRLBand& b, const QString& nome, const QString& texto, double esq, double topo,
                             const rpt::TRLFont& f, int tag, rpt::TRLAlignment a = rpt::taLeftJustify,
                             double largura = 0) {
  return Texto(b, nome, texto, esq, topo, f, tag, a, largura);
}

// The font of a label or memo (its alignment into `a` when asked); null
// for any other control, which the font settings pass over.
inline rpt::TRLFont* FonteDe(rpt::TRLCustomControl* c, rpt::TRLAlignment* a = nullptr) {
  if (auto* l = dynamic_cast<rpt::TRLLabel*>(c)) {
    if (a) *a = l->Alignment;
    return &l->Font;
  }
  if (auto* m = dynamic_cast<rpt::TRLMemo*>(c)) {
    if (a) *a = m->Alignment;
    return &m->Font;
  }
  return nullptr;
}

// An item column of either layout: its id (the controls' names end in it),
// its title, its default left edge and its values' alignment.
struct ColunaItem {
  const char* id;
  const char* titulo;
  double esquerda;
  rpt::TRLAlignment alinhamento;
};

// The item columns the A4 layouts may show: id, title and the values'
// alignment. Each layout picks its columns and their left edges (ColunasItens).
struct TituloColuna {
  const char* id;
  const char* titulo;
  rpt::TRLAlignment alinhamento;
};
inline constexpr TituloColuna kTitulosColunas[] = {
    {"Codigo", "CÓDIGO DO PRODUTO / SERVIÇO", rpt::taLeftJustify},
    {"Descricao", "DESCRIÇÃO DO PRODUTO / SERVIÇO", rpt::taLeftJustify},
    {"NCM", "NCM / SH", rpt::taCenter},
    {"CST", "CST", rpt::taCenter},
    {"CFOP", "CFOP", rpt::taCenter},
    {"Unidade", "UNID.", rpt::taCenter},
    {"Quantidade", "QUANT.", rpt::taRightJustify},
    {"ValorUnitario", "VALOR\nUNITÁRIO", rpt::taRightJustify},
    {"ValorTotal", "VALOR\nTOTAL", rpt::taRightJustify},
    {"Desconto", "VALOR\nDESCONTO", rpt::taRightJustify},
    {"BaseICMS", "BASE\nCÁLC. ICMS", rpt::taRightJustify},
    {"ValorICMS", "VALOR\nI.C.M.S.", rpt::taRightJustify},
    {"BaseICMSST", "BASE CALC\nICMS S.T.", rpt::taRightJustify},
    {"ValorICMSST", "VALOR\nICMS S.T.", rpt::taRightJustify},
    {"ValorIPI", "VALOR\nI.P.I.", rpt::taRightJustify},
    {"AliqICMS", "\nICMS", rpt::taRightJustify},
    {"AliqIPI", "\nIPI", rpt::taRightJustify},
};
// A layout's column: its id at its left edge (with a title of its own when given).
struct PosicaoColuna {
  const char* id;
  double esquerda;
  const char* titulo = nullptr;
};
inline std::vector<ColunaItem> ColunasItens(std::initializer_list<PosicaoColuna> posicoes) {
  std::vector<ColunaItem> r;
  for (const PosicaoColuna& p : posicoes)
    for (const TituloColuna& t : kTitulosColunas)
      if (std::string_view(t.id) == p.id) r.push_back({t.id, p.titulo ? p.titulo : t.titulo, p.esquerda, t.alinhamento});
  return r;
}

// The additional-data block's captions, memos, test message and footer lines.
// Both layouts draw them alike; only the geometry differs (given in the
// order of its fields). Each caption stands over its memo at the same left edge.
struct GeometriaDadosAdicionais {
  double topoTitulos;
  double topoMemos;
  double alturaMemos;
  double esquerdaComplementares;
  double larguraComplementares;
  double esquerdaFisco;
  double larguraFisco;
  double topoMsgTeste;
  double pixelsMsgTeste;
  double larguraMsgTeste;
  double topoRodape;  // the user and system lines
  double esquerdaSistema;
  double larguraSistema;
};
struct CamposDadosAdicionais {
  rpt::TRLMemo* dados;
  rpt::TRLMemo* auxiliar;  // measures the cut of the text; never printed
  rpt::TRLMemo* fisco;
  rpt::TRLLabel* msgTeste;
  rpt::TRLLabel* usuario;
  rpt::TRLLabel* sistema;
};
inline CamposDadosAdicionais DesenharCamposDadosAdicionais(rpt::TRLBand& b, const GeometriaDadosAdicionais& g) {
  CamposDadosAdicionais c{};
  Rotulo(b, QStringLiteral("rltInfComplementares"), QStringLiteral("INFORMAÇÕES COMPLEMENTARES"),
         g.esquerdaComplementares, g.topoTitulos, Fonte(7), kTagTitulo);
  Rotulo(b, QStringLiteral("rltReservadoFisco"), QStringLiteral("RESERVADO AO FISCO"), g.esquerdaFisco, g.topoTitulos,
         Fonte(7), kTagTitulo);
  const rpt::TRLFont fonteDados = Fonte(9, false, QStringLiteral("Times New Roman"));
  c.dados = &Memo(b, QStringLiteral("rlmDadosAdicionais"), g.esquerdaComplementares, g.topoMemos,
                  g.larguraComplementares, g.alturaMemos, fonteDados, kTagDadosAdicionais);
  c.dados->AutoSize = false;
  c.auxiliar = &Memo(b, QStringLiteral("rlmDadosAdicionaisAuxiliar"), g.esquerdaComplementares, g.topoMemos,
                     g.larguraComplementares, g.alturaMemos, fonteDados, kTagDadosAdicionais);
  c.auxiliar->Visible = false;
  c.fisco = &Memo(b, QStringLiteral("rlmReservadoFisco"), g.esquerdaFisco, g.topoMemos, g.larguraFisco, g.alturaMemos,
                  fonteDados, kTagDadosAdicionais);
  c.fisco->AutoSize = false;
  c.msgTeste = &Rotulo(b, QStringLiteral("rllMsgTeste"), QString(), 0, g.topoMsgTeste, Fonte(g.pixelsMsgTeste, true), 0,
                       rpt::taCenter, g.larguraMsgTeste);
  c.msgTeste->Font.Color = QColor(0xA0, 0xA0, 0xA0);
  c.msgTeste->Visible = false;
  c.usuario = &Rotulo(b, QStringLiteral("rllUsuario"), QString(), 0, g.topoRodape, Fonte(7), 0);
  c.sistema = &Rotulo(b, QStringLiteral("rllSistema"), QString(), g.esquerdaSistema, g.topoRodape, Fonte(7), 0,
                      rpt::taRightJustify, g.larguraSistema);
  return c;
}

// The band that carries on the additional data that did not fit page 1: its
// title, its frame across the block and the memo inside.
inline rpt::TRLMemo& DesenharContinuacaoDadosAdicionais(rpt::TRLBand& s, double largura, double larguraMemo) {
  Rotulo(s, QStringLiteral("rllContinuacao"), QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), 0, 4,
         Fonte(8, true), kTagBloco);
  Quadro(s, QStringLiteral("rliContinuacao"), 0, 16, largura, 20);
  return Memo(s, QStringLiteral("rlmContinuacaoDadosAdicionais"), 3, 18, larguraMemo, 14,
              Fonte(9, false, QStringLiteral("Times New Roman")), kTagDadosAdicionais);
}

// An item row as high as its tallest growing text (at least `base`, each
// text `folga` pixels more), its lines and backgrounds stretched to it and
// the bottom line moved under it. Returns the height; the band takes it.
inline double EstenderLinhaItem(rpt::TRLBand& b, double base, double folga) {
  double alt = base;
  for (const auto& ctl : b.Controls)
    if (ctl->Cresce()) alt = std::max(alt, ctl->Top + ctl->AlturaMedida() + folga);
  for (const auto& ctl : b.Controls) {
    auto* d = dynamic_cast<rpt::TRLDraw*>(ctl.get());
    if (!d) continue;
    if (d->Name == QStringLiteral("rliItemBase"))
      d->Top = alt;
    else
      d->Height = alt;
  }
  return alt;
}

}  // namespace vvnLayouts::desenho
