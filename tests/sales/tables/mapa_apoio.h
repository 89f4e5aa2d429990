#pragma once
// The table map under test: the table service's rows (VendaMesaFixture), its
// forms registered, stand-ins for the forms other parts of the program build
// (they record what they were created with and answer from a script), the
// shared cancellation's services, the pre-bill seam answering from a script,
// manual timers and the day's log read back.
#include <gtest/gtest.h>

#include <QDialog>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "QtApp.h"
#include "VendaMesaFixture.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/PreConta.h"
#include "sales/tables/TfrmMesa.h"
#include "shell/Cancelamento.h"

namespace kvtest {

// A form of another part of the program, as a stand-in: its class and the
// arguments it was created with; Tag and the result fields are properties the
// script sets.
class FormularioTeste : public QDialog {
 public:
  FormularioTeste(const QString& c, const QVariantList& a, QWidget* owner) : QDialog(owner), classe(c), args(a) {
    setProperty("Tag", 0);
  }
  QString classe;
  QVariantList args;
};

class MapaMesasFixture : public VendaMesaFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The map as the program shows it (FormShow has run).
  std::unique_ptr<TfrmMesa> abrirMapa();
  // Types the number into the table box and presses Enter there.
  static void digitar(TfrmMesa& mapa, const QString& numero);
  // The texts of the day's log, without date and level.
  QStringList linhasLog() const;

  // What each shown form does (by class name; stand-ins by the name they stand
  // for), and every form shown, in order, with the arguments of a stand-in.
  std::map<QString, std::function<int(QDialog&)>> aoExibir;
  struct Aberto {
    QString classe;
    QVariantList args;
  };
  std::vector<Aberto> abertos;

  // The pre-bill: what each ImprimeVenda asked for (with the class of the
  // printer), answered by `imprimir` (none: it prints).
  struct PreContaPedida {
    QString classe;
    PedidoPreConta pedido;
  };
  std::vector<PreContaPedida> preContas;
  std::function<bool(const PedidoPreConta&, QString&)> imprimir;

  // The sales the cancellation ticket was printed for.
  std::vector<int> ticketsCancelamento;

  static const QStringList kSubstitutos;

 private:
  std::unique_ptr<ModalScript> modal_;
  ServicosCancelamento cancelamentoAnterior_;
  CriadorPreConta preContaAnterior_;
  ServicosMapaMesas servicosAnteriores_;
  bool instalado_ = false;
};

}  // namespace kvtest
