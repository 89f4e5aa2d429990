#pragma once
// The delivery panel's actions: the finalising fixture (orders, products,
// capture printers, couriers, the clock) with the panel's users (a cashier
// who may only open the panel and a manager holding every delivery right),
// stand-ins under the class names of the forms the actions open (each records
// its arguments and the properties set on it), the justification prompt and
// a local iFood server behind the merchant client.
#include <QDialog>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVariantMap>
#include <functional>
#include <map>
#include <vector>

#include "ServidorHttpLocal.h"
#include "common/ClienteIFood.h"
#include "common/IFoodConfig.h"
#include "delivery/TfrmControleDelivery.h"
#include "finalizacao_apoio.h"
#include "platform/security/Segredos.h"
#include "shell/Permissoes.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace kvtest {

class AcoesPainelFixture : public FinalizacaoDeliveryFixture {
 protected:
  // A form the action opened: its class, the factory's arguments and the
  // properties set on it before it was shown.
  struct Aberto {
    QString classe;
    QVariantList args;
    QVariantMap props;
  };

  void SetUp() override {
    FinalizacaoDeliveryFixture::SetUp();
    usuario(20, QStringLiteral("CAIXA"), {QStringLiteral("b_acesso_venda_delivery")});
    usuario(21, QStringLiteral("GERENTE"),
            {QStringLiteral("b_acesso_venda_delivery"), QStringLiteral("b_despachar_delivery"),
             QStringLiteral("b_alterar_delivery"), QStringLiteral("b_reimprimir_delivery"),
             QStringLiteral("b_finalizar_delivery"), QStringLiteral("b_permite_finaliza_emprocesso"),
             QStringLiteral("b_lote_delivery"), QStringLiteral("b_entregar_delivery"),
             QStringLiteral("permitir_delivery_status"), QStringLiteral("b_cancelamento_delivery")});
    conn().execScript(QStringLiteral("update usuarios set b_acesso_venda_delivery = true where usu_001 = 1;"
                                     "update venda set ven_023 = 'N';"));
    modal.reset();
    modal = std::make_unique<ModalScript>([this](QDialog& d) {
      const bool substituto = d.property("kvArgs").isValid();
      // The justification prompt has no meta-object of its own.
      const QString real = dynamic_cast<TfrmMemo*>(&d) ? QStringLiteral("TfrmMemo")
                                                        : QString::fromLatin1(d.metaObject()->className());
      Aberto a{substituto ? d.objectName() : real,
               d.property("kvArgs").toList(),
               {}};
      for (const QByteArray& nome : d.dynamicPropertyNames())
        if (nome != "kvArgs") a.props[QString::fromLatin1(nome)] = d.property(nome.constData());
      abertos.push_back(a);
      const auto it = aoExibir.find(a.classe);
      return it != aoExibir.end() ? it->second(d) : 0;
    });
    for (const char* classe : {"TfrmControleDeliverySelecaoEntregador", "TfrmControleDeliveryFinaliza",
                               "TfrmDeliveryFinalizarEmLote", "TfrmMesa", "TfrmVendaBalcaoTouch",
                               "TfrmSelecionaEndereco", "TfrmAlterarCliente"})
      substituto(QString::fromLatin1(classe));
  }

  // A stand-in under the class name.
  void substituto(const QString& classe) {
    substituir(classe, [classe](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
      auto d = std::make_unique<QDialog>(owner);
      d->setObjectName(classe);
      d->setProperty("kvArgs", a);
      return d;
    });
  }

  // The classes opened so far, in order.
  QStringList classes() const {
    QStringList r;
    for (const Aberto& a : abertos) r << a.classe;
    return r;
  }

  // The justification prompt of a cancellation answered with the text (empty: cancelled).
  void justificativa(const QString& texto) {
    aoExibir[QStringLiteral("TfrmMemo")] = [texto](QDialog& f) {
      auto& m = dynamic_cast<TfrmMemo&>(f);
      if (texto.isEmpty()) {
        m.btCancelaClick();
      } else {
        m.Memo1->setPlainText(texto);
        m.btConfirmaClick();
      }
      return m.Tag;
    };
  }

  std::unique_ptr<TfrmControleDelivery> abrirPainel() {
    auto f = std::make_unique<TfrmControleDelivery>(nullptr);
    f->FormShow();
    return f;
  }
  // The tab selected and the order made current.
  static void irPara(TfrmControleDelivery& f, QRadioButton* aba, int id) {
    if (aba == f.rbEncomendas) {
      f.rbEncomendasClick();
    } else {
      aba->setChecked(true);
      f.rgFiltroVendasClick(aba);
      // After the scheduled tab's own query, the full list again.
      f.CarregarPedidosDelivery();
    }
    ASSERT_TRUE(f.FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), id)) << id;
  }
  static void marcar(TfrmControleDelivery& f, int id) {
    ASSERT_TRUE(f.FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), id)) << id;
    f.MarcarPedido(true);
  }

  // The merchant client talks to the local server.
  void ifoodLocal() {
    servidor = std::make_unique<ServidorHttpLocal>();
    GravarCredencialIFood(false, {servidor->endereco() + QStringLiteral("/ifood"),
                                  QStringLiteral("c1d2e3f4-0000-1111-2222-333344445555"), QStringLiteral("segredo")});
    ExecutarSQLParametros(QStringLiteral("update empresas set ifood_versao = 'merchant', ifood_merchantid = 'loja-42',"
                                         " ifood_token = :T, ifood_validade = :V"),
                          ArrayDeVariant(seg::GuardarSegredo(QStringLiteral("token-valido")), agora.addDays(1)));
  }

  std::vector<Aberto> abertos;
  std::map<QString, std::function<int(QDialog&)>> aoExibir;
  std::unique_ptr<ServidorHttpLocal> servidor;
};

}  // namespace kvtest
