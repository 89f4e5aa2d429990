#pragma once
// A POS printer of the companion's registry: one row of IMPRESSORA. Modelo
// and PaginaDeCodigo are positions in the POS printer's model and code-page
// lists (platform/devices); the four flags are 1 or 0.
#include <QString>

#include "common/CamposObjeto.h"

class TImpressora : public CamposObjeto {
 public:
  static QString Tabela() { return QStringLiteral("IMPRESSORA"); }
  static QString Pk() { return QStringLiteral("Id"); }

  int Id = 0;
  QString Descricao;
  int Modelo = 0;
  QString Porta;
  QString DeviceParams;
  int Colunas = 0;
  int EspacoEntreLinhas = 0;
  int LinhasBuffer = 0;
  int LinhasPular = 0;
  int CortarPapel = 0;
  int ControlePort = 0;
  int TraduzirTags = 0;
  int IgnorarTags = 0;
  int PaginaDeCodigo = 0;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("Id"), Id);
    d.campo(QStringLiteral("Descricao"), Descricao);
    d.campo(QStringLiteral("Modelo"), Modelo);
    d.campo(QStringLiteral("Porta"), Porta);
    d.campo(QStringLiteral("DeviceParams"), DeviceParams);
    d.campo(QStringLiteral("Colunas"), Colunas);
    d.campo(QStringLiteral("EspacoEntreLinhas"), EspacoEntreLinhas);
    d.campo(QStringLiteral("LinhasBuffer"), LinhasBuffer);
    d.campo(QStringLiteral("LinhasPular"), LinhasPular);
    d.campo(QStringLiteral("CortarPapel"), CortarPapel);
    d.campo(QStringLiteral("ControlePort"), ControlePort);
    d.campo(QStringLiteral("TraduzirTags"), TraduzirTags);
    d.campo(QStringLiteral("IgnorarTags"), IgnorarTags);
    d.campo(QStringLiteral("PaginaDeCodigo"), PaginaDeCodigo);
  }
};
