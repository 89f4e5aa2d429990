#pragma once
// TfrmModeloCadastroSimples: the one-record editor with "Novo", "Editar",
// "Excluir", "Confirmar" and "Cancelar" over the query qrCadastro.
//
// A child form, in its constructor:
//   1. sets qrCadastro's SELECT of one row, with parameters named like the key
//      columns and :id_empresa for the company (update statements are
//      generated for the table and keyed by its primary key unless the child
//      gives its own InsertSQL/ModifySQL/DeleteSQL);
//   2. describes its fields (DefinirCampo: label, required, format) and, for a
//      code taken as the company's highest plus one, DefinirCodigoAutomatico;
//   3. builds its controls in PnlDados (AdicionarCampo binds them to dsCadastro);
//   4. calls Create(key column, status column, id, permissions ...) last: it
//      opens the record (id 0: a new row, filled by qrCadastroNewRecord).
// Overrides call the inherited handler first.
#include <QGridLayout>
#include <QVector>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

// Puts a control, with its label above it when given, into a grid of a form.
void ColocarComRotulo(QGridLayout* grade, QWidget* controle, const QString& rotulo, int linha, int coluna,
                      int colunas = 1);

class TfrmModeloCadastroSimples : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmModeloCadastroSimples(QWidget* owner = nullptr);
  ~TfrmModeloCadastroSimples() override;

  TBotaoPainel* btNovo;
  TBotaoPainel* btEditar;
  TBotaoPainel* btExcluir;
  TBotaoPainel* btSalvar;    // "Confirmar"
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrCadastro;
  dbui::DataSource* dsCadastro;    // no automatic editing
  dbui::DataSource* jvdsCadastro;  // validated edits: enabled only while editing

  QString campo_chave, campo_chave2, campo_status;
  bool permite_novo = true, permite_editar = true, permite_excluir = true;

  // The constructor steps of the record form: key parameters, opening, the
  // permitted buttons, a new row for id 0, the button states.
  void Create(const QString& nome_campo_chave, const QString& nome_campo_status, int id_tabela, bool permite_novo,
              bool permite_editar, bool permite_excluir, const QString& nome_campo_chave2 = QString(),
              int id_tabela2 = 0, bool semIdEmpresa = false);

  void ValidaBotoes();
  void ValidaCamposTJValidate();
  virtual void dsCadastroStateChange();
  virtual void btNovoClick();
  virtual void btEditarClick();
  virtual void btExcluirClick();
  virtual void btSalvarClick();
  virtual void btCancelarClick();
  // Required-field check before every post.
  virtual void qrCadastroBeforePost();
  // Fills a new row (the child's defaults: company, status 4, audit columns).
  virtual void qrCadastroNewRecord();
  // The audit defaults of a new row: the session company, the signed-in user,
  // this computer's date and time and the active status (4), in the columns
  // named (an empty name: the table has no such column).
  struct CamposAuditoria {
    QString empresa = QStringLiteral("emp_001");
    QString usuario = QStringLiteral("usu_001_1");
    QString data = QStringLiteral("dat_001_1");
    QString situacao = QStringLiteral("sit_001");
  };
  void PreencherAuditoria(const CamposAuditoria& campos);
  void PreencherAuditoria();  // the usual columns
  // After each opening, once the field descriptions are applied (field events go here).
  virtual void qrCadastroAfterOpen();
  // True when the record is referenced elsewhere and must not be deleted.
  virtual bool RegistroEmUso();

  // ----- what the child describes
  // Label, required flag and display format of a field, applied at each opening.
  void DefinirCampo(const QString& nome, const QString& rotulo, bool obrigatorio = false,
                    const QString& formato = QString(), bool somenteLeitura = false);
  // The key field of a new row takes the company's highest code plus one; on
  // confirming, a code still as proposed is taken again under the code lock,
  // so two terminals never store the same code. An empty company column: the
  // table's highest code of all its rows plus one.
  void DefinirCodigoAutomatico(const QString& tabela, const QString& campoId, const QString& campoEmpresa);

  // A labelled control bound to dsCadastro (or `fonte`) in the data area's grid.
  template <typename C>
  C* AdicionarCampo(const QString& rotulo, const QString& campo, int linha, int coluna, int colunas = 1,
                    dbui::DataSource* fonte = nullptr) {
    auto* c = new C();
    colocarCampo(c, rotulo, linha, coluna, colunas);
    c->setDataField(campo);
    c->setDataSource(fonte ? fonte : dsCadastro);
    return c;
  }
  QGridLayout* gradeDados;

 protected:
  // Posts the record (with the code lock for a new automatic code).
  void gravarRegistro();
  bool emEdicao() const;
  // True when the SELECT returns a row; its :name parameters take the values of
  // the fields of that name in the current record (RegistroEmUso checks).
  bool ExisteLinha(const QString& sql) const;
  // Puts a control (with its label above, when given) into the data area's grid.
  void colocarCampo(QWidget* controle, const QString& rotulo, int linha, int coluna, int colunas);

 private:
  void aplicarCampos();
  int chaveCodigo() const;
  QString campoChaveCodigo() const;

  struct DefinicaoCampo {
    QString nome, rotulo, formato;
    bool obrigatorio = false;
    bool somenteLeitura = false;
  };
  QVector<DefinicaoCampo> campos_;
  struct CodigoAutomatico {
    QString tabela, campoId, campoEmpresa;
  } codigo_;
  QVariant codigoProposto_;
  bool verificado_ = false;
};

// The code of the record a record form shown for a caller saved: its column
// `campo` in qrCadastro, 0 when the form is no record form or holds no row.
int CodigoSalvoCadastro(QDialog& formulario, const QString& campo);
