#pragma once
// The table order entry under test: the table service's rows
// (VendaMesaFixture), table 3 holding sale 700, the sale forms registered,
// stand-ins for the composition dialogs other parts of the program build (they
// take stock as those dialogs do), the shared cancellation's services, the
// map's program services recording what they were asked, and manual timers.
#include <gtest/gtest.h>

#include <QDialog>
#include <QVector>
#include <functional>
#include <map>
#include <memory>

#include "QtApp.h"
#include "VendaMesaFixture.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Dialogs.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/TfrmMontarItensMesa.h"
#include "shell/Cancelamento.h"

namespace kvtest {

// A composition dialog of another part of the program: its class, the inputs
// it was given (properties), and its result rows published as it will publish them.
class ComposicaoTeste : public QDialog {
 public:
  ComposicaoTeste(const QString& classe, QWidget* owner);
  QString classe;
  db::MemTable cdsItens;  // id_material, quantidade, valor_unit, descricao, observacao, calcula_comissao, id_setor
  db::MemTable CdsDados;  // mat_001, mat_003, mat_008, qtde
};

// Answers every question Yes and every prompt with its value, and keeps the texts.
class DialogosSim : public ui::DialogService {
 public:
  DialogosSim();
  ~DialogosSim() override;
  int message(const ui::MessageRequest& request) override;
  bool input(const ui::InputRequest& request, QString& value) override;
  QString file(const ui::FileRequest&) override { return QString(); }
  QStringList textos;

 private:
  ui::DialogService* anterior_;
};

class MontarItensFixture : public VendaMesaFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // The order entry of sale 700 on table 3, shown.
  std::unique_ptr<TfrmMontarItensMesa> abrir(int status = 8);
  // Lists the product (a search by its name) and makes it the current row.
  static void listar(TfrmMontarItensMesa& f, int idProduto);
  // A click on the product.
  static void clicar(TfrmMontarItensMesa& f, int idProduto);
  // A click on the product, the quantity typed and Enter.
  static void adicionar(TfrmMontarItensMesa& f, int idProduto, const QString& quantidade = QStringLiteral("1"));
  static void enter(QLineEdit* caixa);

  // The composition dialogs answering with these rows (a package dialog takes
  // each row's quantity out of its sector, as it does).
  struct ParteTeste {
    int produto = 0;
    double quantidade = 1;
    double preco = 0;
    int setor = 1;
    QString nome{};
  };
  void responderPacote(const QString& classe, const QVector<ParteTeste>& partes, double quantidade = 1);
  void responderKit(const QVector<ParteTeste>& partes);
  struct OpcionalTeste {
    int produto = 0;
    QString nome{};
    double preco = 0;
    int qtde = 0;
  };
  void responderOpcionais(const QVector<OpcionalTeste>& opcionais, const QString& multiplicador = QStringLiteral("1"));

  // What each shown form does (by class name; stand-ins by the name they stand
  // for), and every form shown, in order.
  std::map<QString, std::function<int(QDialog&)>> aoExibir;
  QStringList abertos;
  // The production prints asked for (sale, reprint) and the print cycles run.
  QVector<std::pair<int, bool>> impressoes;
  int ciclos = 0;
  int logoffs = 0;  // the main window's log-off

  static const QStringList kComposicoes;

 private:
  std::unique_ptr<ModalScript> modal_;
  ServicosCancelamento cancelamentoAnterior_;
  ServicosMapaMesas servicosAnteriores_;
};

}  // namespace kvtest
