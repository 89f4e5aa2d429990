#pragma once
// The ground of the small dialogs every sale screen shares (size, observation,
// weight, price, seller, discount kind, customer ...).
//
// A caller creates such a dialog by class name (CriarFormulario), shows it
// through ExibirModal and reads its public fields when Tag is 1. Some of these
// dialogs sit in folders above some of their callers (the checkout screen of
// sales/entry opens the price dialog of sales/tables), so the public fields and
// Tag are also Qt properties of the same name: such a caller reads
// `f->property("valor").toDouble()` without including the dialog's header.
//
// Keys come from the base form's key preview: Esc cancels, Enter presses a
// focused button, confirms where the dialog says so (EnterConfirma) and
// otherwise moves the focus to the next control.
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

// The answer of the discount choice (TfrmSelecionaDesconto): its property
// FTipoDescontoSelecionado holds one of these as an integer.
enum TTipoDescontoSelecionado { tdItem = 0, tdTotal = 1 };

class TfrmDialogoVenda : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag READ tag WRITE setTag)
 public:
  explicit TfrmDialogoVenda(QWidget* owner = nullptr);

  virtual void btConfirmaClick() {}
  virtual void btCancelaClick();

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  int tag() const { return Tag; }
  void setTag(int t) { Tag = t; }

  // The control that has the focus in this dialog (also when its window is not active).
  QWidget* ControleAtivo() const;

 protected:
  // True when Enter, pressed with `foco` focused, confirms the dialog.
  virtual bool EnterConfirma(QWidget* foco) const;
};

// A dialog that picks one row of a list: the grid `cxGrid1` over `qrLista`,
// a double click or Enter on the grid (with rows) confirms.
class TfrmSelecaoGrade : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  explicit TfrmSelecaoGrade(QWidget* owner = nullptr);

  std::shared_ptr<db::Query> qrLista;
  dbui::DataSource* dsLista;
  dbui::DBGrid* cxGrid1;
  TBotaoPainel* btConfirma;  // "Confirmar"
  TBotaoPainel* btCancela;   // "Cancelar"

  bool TemLinhas() const { return qrLista->Active() && !qrLista->IsEmpty(); }
  // The grid takes the focus.
  void FormShow() override;

 protected:
  // Opens the list with the statement given and its :name parameters; shows
  // the columns named (field, caption, display format), hiding every other.
  struct Coluna {
    QString campo, titulo, formato;
  };
  void AbrirLista(const QString& sql, const QVariantMap& parametros, const QVector<Coluna>& colunas);
  // The message shown and the quiet cancellation of the construction when the list is empty.
  void RecusarListaVazia(const QString& mensagem);
  bool EnterConfirma(QWidget* foco) const override;
};
