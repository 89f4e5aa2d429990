#include "shell/forms/TfrmPadrao.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/ui/db/Acao.h"
#include "shell/Settings.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/Teclas.h"

namespace {

// A data-set action of category 'Dados': "caption|long hint", disabled.
QAction* acao(QObject* parent, const QString& dica, bool habilitada) {
  const QStringList partes = dica.split(QLatin1Char('|'));
  auto* a = new QAction(partes.value(0), parent);
  a->setToolTip(partes.value(0));
  a->setStatusTip(partes.value(1, partes.value(0)));
  a->setEnabled(habilitada);
  return a;
}

bool campoDataHora(db::FieldType t) { return t == db::FieldType::DateTime; }
bool campoReal(db::FieldType t) { return t == db::FieldType::Float || t == db::FieldType::Numeric; }

}  // namespace

TfrmPadrao::TfrmPadrao(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  DataSetFirst1 = acao(this, QStringLiteral("Primeiro|Move para o primeiro registro"), false);
  DataSetPrior1 = acao(this, QStringLiteral("Anterior|Move para o registro anterior"), false);
  DataSetNext1 = acao(this, QStringLiteral("Próximo|Move para o próximo registro"), false);
  DataSetLast1 = acao(this, QStringLiteral("Último|Move para o próximo registro"), false);
  DataSetInsert1 = acao(this, QStringLiteral("Incluir|Permite a inclusão de um novo registro"), false);
  DataSetDelete1 = acao(this, QStringLiteral("Excluir|Permite a exclusão do registro atual"), false);
  DataSetEdit1 = acao(this, QStringLiteral("Editar|Permite a alteração do registro atual"), false);
  DataSetRefresh1 =
      acao(this, QStringLiteral("Atualizar|Atualiza o registro com os dados gravados no banco de dados"), false);
  DataSetRefresh1->setShortcut(QKeySequence(Qt::Key_F5));
  act_confirmar = acao(this, QStringLiteral("Confirmar"), true);
  act_cancelar = acao(this, QStringLiteral("Cancelar"), true);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);
  CoolBar1 = new QFrame(this);
  CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
  auto* banda = new QHBoxLayout(CoolBar1);
  banda->setContentsMargins(2, 2, 2, 2);
  pnPadrao = new QFrame(CoolBar1);
  pnPadrao->setObjectName(QStringLiteral("pnPadrao"));
  auto* topo = new QHBoxLayout(pnPadrao);
  topo->setContentsMargins(0, 0, 0, 0);
  tBarPadrao = new QToolBar(pnPadrao);
  tBarPadrao->setObjectName(QStringLiteral("tBarPadrao"));
  // 31 px at least: a button that shows its caption (no picture) is as wide as the caption.
  tBarPadrao->setStyleSheet(QStringLiteral("QToolButton { min-width: 31px; min-height: 34px; max-height: 34px; }"));
  topo->addWidget(tBarPadrao);
  banda->addWidget(pnPadrao);
  raiz->addWidget(CoolBar1);
  pnCorpo = new QFrame(this);
  pnCorpo->setObjectName(QStringLiteral("pnCorpo"));
  raiz->addWidget(pnCorpo, 1);

  cdsCFG = std::make_shared<db::MemTable>();
  cdsCFG->addField(QStringLiteral("NOME"), db::FieldType::String, 50);
  cdsCFG->addField(QStringLiteral("NUMERO"), db::FieldType::Float);
  cdsCFG->addField(QStringLiteral("TEXTO"), db::FieldType::String, 2000);
  cdsCFG->addField(QStringLiteral("LOGICO"), db::FieldType::Boolean);
  cdsCFG->addField(QStringLiteral("DATA"), db::FieldType::DateTime);
  cdsCFG->CreateDataSet();
  cdsCFG->AfterPost = [this](db::DataSet&) { cdsCFGAfterPost(); };

  teclas_ = new PreVisualizacaoTeclas(this, [this](QObject* alvo, int& key, Qt::KeyboardModifiers shift, bool pressed) {
    if (!pressed) return;
    FormKeyDown(key, shift);
    if (key) {
      QObject* o = alvo;
      while (o && !qobject_cast<QDateTimeEdit*>(o)) o = o->parent();
      if (auto* data = qobject_cast<QDateTimeEdit*>(o); data && data->property("kvPassoData").toBool())
        DateEditKeyDown(data, key, shift);
    }
    if (key) FormKeyPress(key);
  });
  FormCreate();
}

TfrmPadrao::~TfrmPadrao() { FormDestroy(); }

void TfrmPadrao::FormCreate() {
  fIgnoraEnter = std::make_unique<QStringList>();
  AbreXMLCFG();
}

void TfrmPadrao::FormDestroy() { fIgnoraEnter.reset(); }

void TfrmPadrao::SetIgnoraEnter2Tab(std::unique_ptr<QStringList> Value) { fIgnoraEnter = std::move(Value); }

void TfrmPadrao::SetSufix(const QString& Value) {
  if (Value == fSufix) return;
  fSufix = Value;
  AbreXMLCFG();
}

// The settings live in configuracao.ini; the older XML file is not opened.
void TfrmPadrao::AbreXMLCFG() {}

// ---------------------------------------------------------------- settings

bool TfrmPadrao::LerBoolean(const QString& sNome, bool Default) { return LerConfiguracaoBoolean(sNome, QString(), Default); }
int TfrmPadrao::LerInteger(const QString& sNome, int Default) { return LerConfiguracaoInteiro(sNome, QString(), Default); }
double TfrmPadrao::LerFloat(const QString& sNome, double Default) {
  return LerConfiguracaoDecimal(sNome, QString(), Default);
}
QString TfrmPadrao::LerString(const QString& sNome, const QString& Default) {
  return LerConfiguracaoTexto(sNome, QString(), Default);
}
// No store keeps dates: the read gives the default, the write keeps nothing.
QDateTime TfrmPadrao::LerDateTime(const QString&, const QDateTime& Default) { return Default; }
void TfrmPadrao::GravaDateTime(const QString&, const QDateTime&) {}
void TfrmPadrao::GravaBoolean(const QString& sNome, bool bValor) { GravarConfiguracaoBoolean(sNome, bValor); }
void TfrmPadrao::GravaInteger(const QString& sNome, int iValor) { GravarConfiguracaoInteiro(sNome, iValor); }
void TfrmPadrao::GravaFloat(const QString& sNome, double eValor) { GravarConfiguracaoDecimal(sNome, eValor); }
void TfrmPadrao::GravaString(const QString& sNome, const QString& sValor) { GravarConfiguracaoTexto(sNome, sValor); }

// ---------------------------------------------------------------- the look

void TfrmPadrao::RegistrarDataSet(db::DataSet* dataSet) {
  if (dataSet && !dataSets_.contains(dataSet)) dataSets_ << dataSet;
}

void TfrmPadrao::Implementa_Ajusta_Componentes(int) {}

void TfrmPadrao::Ajusta_Componentes() {
  int idx = 0;
  for (db::DataSet* ds : dataSets_) {
    if (!ds->Active()) continue;
    for (int i = 0; i < ds->FieldCount(); ++i) {
      db::Field& f = ds->Fields(i);
      f.ReadOnly = false;
      f.Required = false;
      if (campoDataHora(f.DataType()) && f.EditFormat.isEmpty())
        f.EditFormat = f.DisplayFormat = QStringLiteral("DD/MM/YYYY HH:MM:SS");
      if (campoReal(f.DataType()) && f.EditFormat.isEmpty()) f.EditFormat = f.DisplayFormat = QStringLiteral("#,##0");
      Implementa_Ajusta_Componentes(idx++);
    }
  }
  for (QObject* o : findChildren<QObject*>()) {
    if (auto* painel = qobject_cast<QFrame*>(o); painel && !qobject_cast<QLabel*>(o)) painel->setAutoFillBackground(false);
    if (auto* rotulo = qobject_cast<QLabel*>(o); rotulo && rotulo->buddy()) {
      QWidget* alvo = rotulo->buddy();
      QWidget* pai = rotulo->parentWidget();
      const QPoint p = (alvo->parentWidget() && pai) ? alvo->parentWidget()->mapTo(window(), alvo->pos()) : alvo->pos();
      const QPoint local = pai ? pai->mapFrom(window(), p) : p;
      rotulo->move(local.x(), local.y() - 16);
    }
    if (auto* grade = qobject_cast<dbui::DBGrid*>(o)) aparencia::AplicarZebra(*grade);
    if (auto* data = qobject_cast<QDateTimeEdit*>(o)) data->setProperty("kvPassoData", true);
    if (auto* grupo = qobject_cast<QGroupBox*>(o)) grupo->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    if (auto* edit = qobject_cast<QLineEdit*>(o); edit && !edit->hasFrame() &&
                                                  !qobject_cast<QAbstractSpinBox*>(edit->parent()) &&
                                                  !qobject_cast<QComboBox*>(edit->parent())) {
      // A borderless edit shows a value: maroon bold on light grey, read-only, out of the Tab order.
      edit->setStyleSheet(QStringLiteral("QLineEdit { color: #800000; font-weight: bold; background-color: #E8E8E8; }"));
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::NoFocus);
    }
    Implementa_Ajusta_Componentes(idx++);
  }
}

void TfrmPadrao::Campo_Obrigatorio(const QList<QWidget*>& Titulos_Campo) {
  for (QWidget* c : Titulos_Campo) {
    if (!c || !c->parentWidget()) continue;
    auto* marca = new QLabel(QStringLiteral(" *"), c->parentWidget());
    marca->setStyleSheet(QStringLiteral("color: red;"));
    marca->move(c->x() + c->width(), c->y());
    marca->show();
  }
}

void TfrmPadrao::Formatar_DateTime(db::Field& Campo, const QString& Mask) {
  Campo.EditFormat = Mask;
  Campo.DisplayFormat = Mask;
}

void TfrmPadrao::Formatar_Float(db::Field& Campo, const QString& Mask) {
  Campo.EditFormat = Mask;
  Campo.DisplayFormat = Mask;
}

void TfrmPadrao::Formatar_String(db::Field& Campo, const QString& Mask) { Campo.EditFormat = Mask; }

void TfrmPadrao::Grid_Imagem_Situacao(dbui::DBGridColumn& Coluna, const QString& Descricao, int idxImagem,
                                      const QVariant& Valor) {
  Coluna.ImageItems.push_back({Descricao, idxImagem, Valor});
}

// ---------------------------------------------------------------- handlers

void TfrmPadrao::FormShow() { Ajusta_Componentes(); }

void TfrmPadrao::FormClose(bool& Fechar) {
  if (bCloseF4) {
    bCloseF4 = false;
    Fechar = false;
  }
}

void TfrmPadrao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F4 && (Shift & Qt::AltModifier)) bCloseF4 = true;
}

void TfrmPadrao::FormKeyPress(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  QWidget* ativo = focusWidget();
  if (!fIgnoraEnter || (ativo && !fIgnoraEnter->contains(ativo->objectName()))) focusNextChild();
}

void TfrmPadrao::cdsCFGAfterPost() {
  // The in-memory table keeps only current rows: there is no change log to merge.
}

void TfrmPadrao::DateEditKeyDown(QDateTimeEdit* edit, int& Key, Qt::KeyboardModifiers Shift) {
  if (!(Shift & Qt::KeypadModifier) || (Key != Qt::Key_Plus && Key != Qt::Key_Minus)) return;
  const bool vazio = !edit->specialValueText().isEmpty() && edit->dateTime() == edit->minimumDateTime();
  QDateTime valor = vazio ? app::agora() : edit->dateTime();
  valor = valor.addDays(Key == Qt::Key_Plus ? 1 : -1);
  edit->setDateTime(valor);
  Key = 0;
}

void TfrmPadrao::Close() {
  fechando_ = true;
  done(Tag == 1 ? QDialog::Accepted : QDialog::Rejected);
  fechando_ = false;
}

void TfrmPadrao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (e->spontaneous()) return;
  teclas_->instalar();
  dbui::ExecutarAcao([this] { FormShow(); });
}

void TfrmPadrao::closeEvent(QCloseEvent* e) {
  // A close from the window system is Alt+F4 (the window has no frame to close it by).
  if (e->spontaneous() && !fechando_) bCloseF4 = true;
  bool fechar = true;
  FormClose(fechar);
  if (!fechar) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void TfrmPadrao::keyPressEvent(QKeyEvent* e) {
  // Escape leaves the form as it is (the dialog does not reject), Enter is the form's.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}
