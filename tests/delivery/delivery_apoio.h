#pragma once
// The delivery desk's fixture: a fresh database with an open cash session of
// the signed-in user, the computer's clock fixed to the server's time (the
// list computes the minutes on the server, the range and the move on this
// computer), manual timers, and the panel's forms registered.
#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

#include "delivery/RegistroFormularios.h"
#include "delivery/TfrmControleDelivery.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace kvtest {

class DeliveryFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    app::setTimersManuais(true);
    RegistrarFormulariosDelivery();
    BuscarDataHora(agora, QStringLiteral("select date_trunc('second', localtimestamp)"));
    const QDateTime fixo = agora;
    app::setClock([fixo] { return fixo; });
    ExecutaSQLTexto(QStringLiteral(
        "delete from vendaitem; delete from venda_pag_antecipado; delete from caixaitem; delete from venda;"
        " delete from caixa; delete from clientes; delete from clientes_enderecos; delete from bairro;"
        " delete from usuarios where usu_001 > 1;"
        "insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_usuario, id_situacao)"
        "  values (5, 1, localtimestamp - interval '2 hours', 0, 1, 4);"
        "update usuarios set b_acesso_venda_delivery = true where usu_001 = 1;"
        "update empresas set ifood_ativo = false;"));
    Projeto.iUsuario = 1;
    Projeto.sUsuario = QStringLiteral("ADM");
    Projeto.iIDCaixa = 5;
  }
  void TearDown() override {
    app::setClock({});
    app::setTimersManuais(false);
    DbTest::TearDown();
  }

  // A delivery sale `minutos` minutes old by the server's clock.
  struct Pedido {
    int id;
    int sit = 8;
    int minutos = 10;
    bool entrega = true;  // b_taxa_entrega
    int cliente = 1;
    int endereco = 0;     // cliente_endereco
    int canal = 0;
    int empresa = 1;
  };
  void pedido(const Pedido& p) {
    ExecutarSQLParametros(
        QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, b_taxa_entrega,"
                       " cli_001, cliente_endereco, canal, confirmou_ifood, troco_novo)"
                       " values (:id, :emp, 'D', :sit, localtimestamp - make_interval(mins => :min), 25, :entrega,"
                       " :cli, :endereco, :canal, true, 0)"),
        ArrayDeVariant(p.id, p.empresa, p.sit, p.minutos, p.entrega, p.cliente, p.endereco, p.canal));
  }

  std::unique_ptr<TfrmControleDelivery> abrirPainel() {
    auto f = std::make_unique<TfrmControleDelivery>(nullptr);
    f->FormShow();
    return f;
  }

  // The ids of the rows the panel shows now.
  static QList<int> ids(TfrmControleDelivery& f) {
    QList<int> r;
    auto& t = *f.FCdsDelivery;
    for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName(QStringLiteral("ID_VENDA")).AsInteger();
    t.First();
    return r;
  }

  QDateTime agora;
};

}  // namespace kvtest
