#pragma once
// What the package and kit registers share: the product field of their items
// (the typed barcode or exact name looked up in MATERIAIS, the search dialog
// over the company's active products), the name prompt of a copy, their
// read-only lists and their two-sided layout.
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

struct ProdutoDigitado {
  int id = -1;        // mat_001
  QString nome;       // mat_003
  double preco = 0.0;  // mat_008, the default price inside a package
};

// The product whose barcode (mat_004) or name (mat_003) is exactly the typed
// text, the text bound as a parameter; any company and status, the session
// company's first. Nothing for an empty text or when no product matches.
std::optional<ProdutoDigitado> LocalizarProdutoDigitado(const QString& texto);

// The generic search dialog over the session company's active products, the
// typed text already in its search box. The chosen product's barcode (empty
// when it has none); nothing when cancelled.
std::optional<QString> PesquisarProdutoItem(QWidget* dono, const QString& texto);

// A register whose items are products: the product field with its search
// button (FCodItem is the product looked up, -1 when none), the lists and the
// layout of the package and kit registers.
class TfrmCadastroItensProduto : public TfrmModelo {
  Q_OBJECT
 public:
  int FCodItem = -1;  // the product in the product field
  QLineEdit* edtProduto = nullptr;
  QPushButton* btnBuscarProduto = nullptr;

  // Leaving the product field, or Enter in it: a typed text is looked up
  // (found: its name shown, FCodItem its id; not found: "Produto não
  // localizado, verifique...", the field emptied and nothing chosen), then
  // ProdutoLocalizado runs.
  void edtProdutoExit();
  // The search button, and typing in the field: the search dialog with the
  // typed text; the chosen barcode goes into the field and is looked up.
  void btnBuscarProdutoClick();
  void edtProdutoChange();

  // Esc closes the form; Enter in the product field looks it up.
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 protected:
  explicit TfrmCadastroItensProduto(QWidget* owner);

  // After each lookup: the product found, or nullptr.
  virtual void ProdutoLocalizado(const ProdutoDigitado* produto) = 0;

  // The product field (upper case) with its search button, in one widget, wired.
  QWidget* criarCampoProduto(QWidget* pai);
  // A read-only query on the main connection with its source.
  dbui::DataSource* criarConsulta(std::shared_ptr<db::Query>& consulta);
  // A read-only list over the source: the columns (field, caption) in this
  // order, no sorting, no text over an empty list; a double click runs the action.
  dbui::DBGrid* criarLista(QWidget* pai, dbui::DataSource* fonte, const QVector<std::pair<QString, QString>>& colunas,
                           std::function<void()> duploClique);
  // A quantity field (0 to 999) and a name field (upper case, up to 100 characters).
  static QSpinBox* criarQuantidade(QWidget* pai);
  static QLineEdit* criarDescricao(QWidget* pai);
  // A button in a row of buttons, its click running the handler as a user action.
  QPushButton* criarBotao(QHBoxLayout* linha, const QString& texto, std::function<void()> acao);
  // The data area: the two halves side by side.
  void dividirDados(QWidget* esquerda, QWidget* direita);

  // True when the list is open and has a current row.
  static bool temLinha(const db::Query& lista);
  // Reads the list again and moves to the row whose "id" is idAtual (0: stays where it was).
  static void relerLista(db::Query& lista, int idAtual);
  // "Duplicar": an input box with the caption and prompt asks the copy's name
  // (an empty answer or cancel shows "É necessário informar o nome do pacote"
  // and copies nothing), the copy is made and `sucesso` shown. False without a name.
  static bool duplicar(const QString& caption, const QString& prompt, const QString& sucesso,
                       const std::function<void(const QString& nome)>& copiar);
  // Runs the statements in one transaction, each with its :ID bound to the id.
  static void executarJuntos(const QStringList& comandos, int id);
  // One item row per parent and product, also with two terminals saving at
  // once: under a lock on the parent, `atualizar` when `existe` says the row is
  // there (nothing when empty), else `inserir`; both take the values in order.
  static void gravarItem(const QString& tabela, int pai, const std::function<bool()>& existe, const QString& inserir,
                         const QString& atualizar, const QVariantList& valores);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool pesquisando_ = false;  // the search is open: leaving the field looks nothing up
};
