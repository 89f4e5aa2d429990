#pragma once
// The button area of the closing forms' payment entry (ScrollBox1): the
// buttons of a payment list (ListaPagamentos.h), rebuilt whenever the list
// changes them. A click goes back to the list (btonclick, or btonclickNew for
// a method of a second row); key presses on a button go to the form's key
// handler (OnTecla) and count as handled when it says so.
//
// Places: six columns at left 10, 141, 269, 400, 530 and 660; rows at top 7
// and 78 hold the first twelve buttons, each further row 71 pixels lower.
// Buttons are 60 high and 110 wide (the counter form passes 106): Tahoma 10
// bold, wrapped text, hand cursor, white text on orange.
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QVector>
#include <functional>

class TListaPagamentos;
class QKeyEvent;

class TAreaBotoesPagamento : public QScrollArea {
  Q_OBJECT
 public:
  explicit TAreaBotoesPagamento(TListaPagamentos& lista, int larguraBotao = 110, QWidget* parent = nullptr);
  ~TAreaBotoesPagamento() override;

  // The place of button n (1, 2, ...).
  static QRect PosicaoBotao(int n, int largura);

  // The buttons in number order (hidden stand-ins included).
  const QVector<QPushButton*>& Botoes() const { return botoes_; }
  // The first button, when it is enabled, takes the focus; false otherwise.
  bool FocarPrimeiroBotao();
  // Rebuilds the buttons from the list (the list calls it through BotoesAlterados).
  void Atualizar();
  // The amount field's navigation keys, "%" and "'", pressed (solta false) or
  // released: pressed they type nothing; released, "%" focuses the area and
  // moves on to the next control and "'" focuses the first button when it is
  // enabled. Key becomes 0 for either; other keys are left alone.
  void TeclaNoValor(int& Key, bool solta);

  std::function<bool(QKeyEvent* evento)> OnTecla;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clicar(int indice);

  TListaPagamentos& lista_;
  int largura_;
  QWidget* conteudo_;
  QVector<QPushButton*> botoes_;
};
