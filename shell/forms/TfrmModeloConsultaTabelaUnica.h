#pragma once
// TfrmModeloConsultaTabelaUnica: the search list over one SELECT.
//
// The creator passes the SELECT (ending before any WHERE), the field numbers
// shown in the grid and the ones that may be searched, the column captions,
// the default search field, the base WHERE condition and the window size. The
// first listing holds at most 10000 rows; a search (typing more than two
// characters, "Filtrar") filters the chosen field with the typed text as a
// bound parameter and lifts the limit.
//
// A child form supplies "Novo" and "Abrir" (open its record form, then
// Atualizar), optionally a box for inactive rows that sets FAtivoInativo and
// searches again, and optionally FOutrosFiltros before showing.
#include <QStringList>
#include <QVector>

#include "shell/forms/TfrmModeloConsulta.h"

class TfrmModeloConsultaTabelaUnica : public TfrmModeloConsulta {
  Q_OBJECT
 public:
  TfrmModeloConsultaTabelaUnica(QWidget* sender, const QString& sql_consulta, const QVector<int>& campos_visiveis_grid,
                                const QVector<int>& campos_filtro, const QStringList& descricao_campos,
                                int indice_padrao_filtro, const QString& filtro_where, int largura_janela,
                                int altura_janela);
  ~TfrmModeloConsultaTabelaUnica() override;

  QString sql;
  QString filtro;
  bool FConta = false;
  QVector<int> campos_visiveis;
  QVector<int> campos_filtro;
  QStringList caption_campos;
  QStringList nomesdb_campos;
  int i_where = 0;
  QString FAtivoInativo;   // replaces "[sit]"
  QString FOutrosFiltros;  // replaces "[outros]"
  bool f_exec1 = true;

  void MontaConsulta();
  void btPesquisarClick() override;
  void edBuscaChange();
  void edBuscaKeyUp(int& Key, Qt::KeyboardModifiers Shift);
  void FormShow() override;
  void qrConsultaAfterOpen();
  void AtualizaCaptionsColunas();
  // Reads the list again with the current statement (after a record form closed).
  void Atualizar();
  // "Novo" and "Abrir" of a child: creates the record form of that class for
  // the id (0: a new record), shows it modally, frees it and reads the list again.
  void AbrirCadastro(const QString& classe, int id);
  // True when the list is open and has rows (what "Abrir" needs).
  bool TemRegistros() const;
  // The field number searched by the combo's current entry (-1: none).
  int campoFiltroSelecionado() const;

  // Designed size of the window.
  static constexpr int LarguraPadrao = 640;
  static constexpr int AlturaPadrao = 420;

 protected:
  void ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  QString substituirMarcadores(QString texto) const;
  void mostrarTotal();
  QVector<int> camposCombo_;  // field number of each combo entry
};
