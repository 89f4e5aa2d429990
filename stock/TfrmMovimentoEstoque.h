#pragma once
// TfrmMovimentoEstoque ("Movimento de Estoque"): a manual stock entry or exit
// of a product (kind "M") or of an ingredient of the technical sheets (kind
// "C"), with its quantity, cost, date and, for exits, an observation. Each
// confirmation posts one movement in stock sector 1 and one stock-history line,
// together. A product movement leaves the form open for the next one; an
// ingredient movement closes it.
//
// Created with (owner, product or ingredient id, kind); without the right
// b_alteracao_estoque the user sees "Acesso negado para o usuário <name>!" and
// no form is created.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/CampoValor.h"
#include "shell/forms/TfrmModelo.h"

class TfrmMovimentoEstoque : public TfrmModelo {
  Q_OBJECT
 public:
  // id 0 (or below): nothing chosen; kind "M" a product, "C" an ingredient.
  TfrmMovimentoEstoque(QWidget* owner, int id, const QString& tipo);

  int id_produto = 0;
  QString tipo_item_mov;
  bool movimento_unico = false;
  bool calculando_valores = false;

  QDateEdit* edData;
  QLabel* lbProduto;  // "Produto" / "Insumo"
  QLineEdit* edCodigo;
  QPushButton* btInserirItem;  // "Inserir item [F2]"
  QLabel* lbNomeProduto;
  TCampoValor* edQuantidade;
  TCampoValor* edPrecoCusto;
  QRadioButton* rbEntrada;  // "ENTRADA"
  QRadioButton* rbSaida;    // "SAÍDA"
  QLabel* lbObservacao;
  QPlainTextEdit* mmObservacao;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btInserirItemClick();
  void edCodigoExit();
  void rgTipoClick();
  void btConfirmarClick();
  void btCancelarClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ingrediente() const { return tipo_item_mov == QLatin1String("C"); }
  // Looks the typed code up; true when an item was found.
  bool localizar(const QString& texto);
  void limparItem();
};
