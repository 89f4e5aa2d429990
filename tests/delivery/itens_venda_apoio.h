/*
 * Builds on the table-sale fixture so each test starts from known delivery rows and can open
 * TfrmItensVenda on them. SetUp swaps in muted cancellation services and scripted dialogs, and
 * TearDown puts back what was replaced before the base fixture is torn down. Tests write orders
 * with pedido and itemPedido, then open the form through novoPedido or abrirPedido, which show it
 * before handing it over.
 */
#pragma once
// The delivery order entry's fixture: the table-sale fixture (cash session 5,
// products, stock, users, the clock) plus customer 1 with its district (fee 7),
// a further address in another district (fee 9), the company's default fee (5),
// the delivery forms registered, the cancellations' services with a scripted
// item-cancel answer, scripted dialogs and modal showings.
#include <gtest/gtest.h>

#include <QDialog>
#include <memory>

#include "delivery/RegistroFormularios.h"
#include "delivery/TfrmItensVenda.h"
#include "shell/Cancelamento.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/VendaMesaFixture.h"

// Declared in the global namespace, where QString lives, because GoogleTest finds PrintTo by
// argument-dependent lookup. Inside kvtest it would not be found for a QString, and failures would
// print less readable values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kvtest {

class ItensVendaFixture : public VendaMesaFixture {
 protected:
  void SetUp() override {
    VendaMesaFixture::SetUp();
    ensureQApplication();
    RegistrarFormulariosDelivery();
    Projeto.iUsuario = 1;
    servicosAnteriores_ = DefinirServicosCancelamento(ServicosCancelamentoMudos());
    // District ids 10 and 11 also exist for company 2, with fees 40 and 30, so a lookup that
    // ignores emp_001 can show up as a wrong fee. District 12 has a null fee and is reached
    // through customer 2 or through address 101 of customer 1. Products 9500 to 9599 are cleared,
    // which includes 9501, the default in ItemDelivery.
    conn().execScript(QStringLiteral(
        "delete from clientes; delete from clientes_enderecos; delete from bairro; delete from opcional;"
        "delete from desc_tamanho_material;"
        "insert into desc_tamanho_material (id_empresa, tamanho_p, tamanho_m, tamanho_g, tamanho_gg, tamanho_extra)"
        "  values (1, 'PEQUENA', 'MEDIA', 'GRANDE', 'GIGANTE', 'EXTRA');"
        "insert into bairro (bai_001, emp_001, bai_002, bai_003) values (10, 1, 'CENTRO', 7), (11, 1, 'PRAIA', 9),"
        "  (12, 1, 'SEM TAXA', null), (11, 2, 'PRAIA OUTRA', 30), (10, 2, 'CENTRO OUTRA', 40);"
        "insert into clientes (cli_001, emp_001, cli_002, cep_004, cli_008, cep_003, bai_001)"
        "  values (1, 1, 'MARIA', 'RUA A', '10', 'CENTRO', 10), (2, 1, 'JOSE', 'RUA B', '5', 'SEM TAXA', 12);"
        "insert into clientes_enderecos (id, cliente, endereco, numero, bairro) values (100, 1, 'RUA C', '1', 11),"
        "  (101, 1, 'RUA D', '2', 12);"
        "update empresas set taxadeliverypadrao = 5, config_vende_estoque_negativo = false, ramo_atividade = 0;"
        "delete from materiais where mat_001 between 9500 and 9599;"));
    dialogos = std::make_unique<ScriptedDialogs>();
    // The 0 returned here equals QDialog::Rejected.
    modal = std::make_unique<ModalScript>([](QDialog&) { return 0; });
  }
  void TearDown() override {
    modal.reset();
    for (auto& [classe, criador] : substituidos_) SubstituirFormulario(classe, criador);
    substituidos_.clear();
    dialogos.reset();
    DefinirServicosCancelamento(servicosAnteriores_);
    VendaMesaFixture::TearDown();
  }

  // A stand-in under a class name (put back in TearDown).
  void substituir(const QString& classe, CriadorFormulario criador) {
    // The registry hands back the creator it held before, and that one is kept for TearDown.
    substituidos_.push_back({classe, SubstituirFormulario(classe, std::move(criador))});
  }

  // A new order's form, shown.
  std::unique_ptr<TfrmItensVenda> novoPedido(int cliente = 1, int endereco = 0, bool modoNome = false) {
    auto f = std::make_unique<TfrmItensVenda>(nullptr, 0, cliente, QStringLiteral("d"), false, modoNome);
    // Set before FormShow so the address is in place when the form loads. For example,
    // novoPedido(1, 100) opens on RUA C, in district 11 with fee 9. The form has no parent, so the
    // returned pointer is its sole owner.
    f->FClienteEndereco = endereco;
    f->FormShow();
    return f;
  }
  // An existing order's form (change or view mode), shown.
  std::unique_ptr<TfrmItensVenda> abrirPedido(int venda, int cliente, bool visualizar, int endereco = 0) {
    auto f = std::make_unique<TfrmItensVenda>(nullptr, venda, cliente, QStringLiteral("D"), visualizar, false);
    f->FClienteEndereco = endereco;
    // The edit flag and the edit click come before FormShow, and they run even when visualizar is
    // true.
    f->FModoAlterar = true;
    f->btEditarClick();
    f->FormShow();
    return f;
  }

  // A delivery order written directly.
  void pedido(int id, int cliente, int sit = 8, double taxa = 0, double total = 0, bool cobra = true,
              const QString& data = QStringLiteral("2026-05-09 12:00")) {
    // The name :id occurs twice but is bound once, so seven values serve eight placeholders, in
    // order of first appearance. The total is stored as given: neither the fee nor the items are
    // added to it.
    ExecutarSQLParametros(QStringLiteral("insert into venda (ven_001, emp_001, ven_029, ven_024, sit_001, cli_001, ven_004,"
                                         " ven_008, ven_009, b_taxa_entrega, cliente_endereco)"
                                         " values (:id, 1, :id, 'D', :sit, :cli, :data, :taxa, :total, :cobra, 0)"),
                          ArrayDeVariant(id, sit, cliente, QDateTime::fromString(data, QStringLiteral("yyyy-MM-dd HH:mm")),
                                         taxa, total, cobra));
  }
  struct ItemDelivery {
    // Has to be set to the id given to pedido, since 0 is just a placeholder.
    int venda = 0;
    int item = 1;
    int produto = 9501;
    double qtde = 1;
    double preco = 10;
    int sit = 4;
    int fracionado = 0;
    QString tamanho{};
    QString obs{};
  };
  void itemPedido(const ItemDelivery& i) {
    // The line total is computed here: qtde 2 at preco 10 stores 20. An empty tamanho writes null
    // and turns b_venda_tamanho off, while "G" stores the text and turns it on. The order's own
    // total in venda is left untouched.
    ExecutarSQLParametros(QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003,"
                                         " ite_005, sit_001, item_fracionado, b_venda_tamanho, tamanho, ite_006, ite_013)"
                                         " values (:v, 1, :i, :m, :q, :p, :t, :s, :f, :bt, :tam, :obs, 2)"),
                          ArrayDeVariant(i.venda, i.item, i.produto, i.qtde, i.preco, i.qtde * i.preco, i.sit,
                                         idOuNulo(i.fracionado), !i.tamanho.isEmpty(),
                                         i.tamanho.isEmpty() ? QVariant() : QVariant(i.tamanho),
                                         i.obs.isEmpty() ? QVariant() : QVariant(i.obs)));
  }

  std::unique_ptr<ScriptedDialogs> dialogos;
  std::unique_ptr<ModalScript> modal;

 private:
  ServicosCancelamento servicosAnteriores_;
  std::vector<std::pair<QString, CriadorFormulario>> substituidos_;
};

}  // namespace kvtest
