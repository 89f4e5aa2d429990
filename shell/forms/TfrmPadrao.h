#pragma once
// TfrmPadrao: the base of the settings-style forms (settings, company,
// reseller, server prompt ...). Typed readers and writers of this terminal's
// settings (configuracao.ini [GERAL]), the uniform look of fields, grids,
// labels and read-only edits applied when the form shows (Ajusta_Componentes),
// Enter as a move to the next control, and no closing with Alt+F4.
//
// A derived form builds its controls in pnCorpo, registers the data sets whose
// fields the look applies to (RegistrarDataSet), and may override
// Implementa_Ajusta_Componentes to adjust its own components.
#include <QAction>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFrame>
#include <QStringList>
#include <QToolBar>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"

class PreVisualizacaoTeclas;

class TfrmPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPadrao(QWidget* owner = nullptr);
  ~TfrmPadrao() override;

  // ----- components
  QAction* DataSetFirst1;
  QAction* DataSetPrior1;
  QAction* DataSetNext1;
  QAction* DataSetLast1;
  QAction* DataSetInsert1;
  QAction* DataSetDelete1;
  QAction* DataSetEdit1;
  QAction* DataSetRefresh1;
  QAction* act_confirmar;
  QAction* act_cancelar;
  QFrame* CoolBar1;
  QFrame* pnPadrao;
  QToolBar* tBarPadrao;
  QFrame* pnCorpo;  // where a derived form puts its controls
  std::shared_ptr<db::MemTable> cdsCFG;

  int Tag = 0;

  // ----- fields
  QString fSufix;
  bool bCloseF4 = false;
  // Names of the controls on which Enter does not move on; null: the list is missing.
  const QStringList* IgnoraEnter2Tab() const { return fIgnoraEnter.get(); }
  void SetIgnoraEnter2Tab(std::unique_ptr<QStringList> Value);
  void SetSufix(const QString& Value);

  // ----- typed settings of this terminal
  bool LerBoolean(const QString& sNome, bool Default);
  int LerInteger(const QString& sNome, int Default);
  double LerFloat(const QString& sNome, double Default);
  QString LerString(const QString& sNome, const QString& Default);
  QDateTime LerDateTime(const QString& sNome, const QDateTime& Default);
  void GravaBoolean(const QString& sNome, bool bValor);
  void GravaInteger(const QString& sNome, int iValor);
  void GravaFloat(const QString& sNome, double eValor);
  void GravaString(const QString& sNome, const QString& sValor);
  void GravaDateTime(const QString& sNome, const QDateTime& dValor);

  // ----- the look
  void Ajusta_Componentes();
  virtual void Implementa_Ajusta_Componentes(int idx);
  // Data sets whose fields Ajusta_Componentes adjusts (before the widgets).
  void RegistrarDataSet(db::DataSet* dataSet);
  // A red " *" right of each control.
  void Campo_Obrigatorio(const QList<QWidget*>& Titulos_Campo);
  void Formatar_DateTime(db::Field& Campo, const QString& Mask);
  void Formatar_Float(db::Field& Campo, const QString& Mask);
  void Formatar_String(db::Field& Campo, const QString& Mask);
  void Grid_Imagem_Situacao(dbui::DBGridColumn& Coluna, const QString& Descricao, int idxImagem, const QVariant& Valor);
  void AbreXMLCFG();

  // ----- handlers
  void FormCreate();
  virtual void FormShow();
  // Sets Fechar to false to keep the form open.
  void FormClose(bool& Fechar);
  void FormDestroy();
  virtual void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  virtual void FormKeyPress(int& Key);
  void cdsCFGAfterPost();
  // Key down in a date edit: keypad + adds a day, keypad - takes one away; an
  // empty edit first takes the current date and time.
  void DateEditKeyDown(QDateTimeEdit* edit, int& Key, Qt::KeyboardModifiers Shift);

  // Closes the form through its own buttons.
  void Close();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::unique_ptr<QStringList> fIgnoraEnter;
  QList<db::DataSet*> dataSets_;
  PreVisualizacaoTeclas* teclas_ = nullptr;
  bool fechando_ = false;
};
