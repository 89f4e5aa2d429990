#pragma once
// The keyboard checkout under test: the table service's ground
// (VendaMesaFixture: cash session 5, fixed clock, products, users), the sale
// forms registered, the shared cancellation's services as stand-ins, a
// cashier (40) holding the checkout rights named, products with a unit, and
// the dialogs scripted. Header only: the table service's suite drives the
// checkout with its item actions dialog too.
#include <gtest/gtest.h>

#include <QDialog>
#include <QVariantMap>
#include <map>
#include <memory>
#include <vector>

#include "PortaBalancaTeste.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "VendaMesaFixture.h"
#include "platform/devices/Balanca.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/TfrmPDV.h"
#include "shell/Cancelamento.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {

class PdvFixture : public VendaMesaFixture {
 protected:
  void SetUp() override {
    VendaMesaFixture::SetUp();
    ensureQApplication();
    RegistrarFormulariosLancamentoVenda();
    servicosAnteriores_ = DefinirServicosCancelamento(ServicosCancelamentoMudos());
    conn().execScript(QStringLiteral(
        "delete from orcamento_item; delete from orcamento; delete from unidades where uni_001 = 4;"
        "delete from desc_tamanho_material; delete from materiais where mat_001 between 9400 and 9499;"
        "insert into unidades (uni_001, emp_001, uni_002, uni_003, sit_001) values (4, 1, 'PECA', 'PC', 4);"
        "insert into desc_tamanho_material (id_empresa, tamanho_p, tamanho_m, tamanho_g, tamanho_gg, tamanho_extra)"
        "  values (1, 'PEQUENA', 'MEDIA', 'GRANDE', 'GIGANTE', 'EXTRA');"
        "update empresas set config_vende_estoque_negativo = false;"));
    caixa(kDireitosCaixa);
    dialogos = std::make_unique<ScriptedDialogs>();
    modal = std::make_unique<ModalScript>([](QDialog&) { return 0; });
  }
  void TearDown() override {
    dev::DefinirFabricaPortaBalanca({});
    modal.reset();
    for (auto& [classe, criador] : substituidos_) SubstituirFormulario(classe, criador);
    substituidos_.clear();
    dialogos.reset();
    DefinirServicosCancelamento(servicosAnteriores_);
    VendaMesaFixture::TearDown();
  }

  // Every checkout right the cashier holds unless a case takes one away.
  inline static const QStringList kDireitosCaixa = {
      QStringLiteral("b_acesso_venda_pdv"),  QStringLiteral("b_cancel_item_pdv"),
      QStringLiteral("b_desc_item_pdv"),     QStringLiteral("b_desconto_pdv"),
      QStringLiteral("b_cancelamento_pdv"),  QStringLiteral("b_import_orca_pdv"),
      QStringLiteral("b_recebimento_pdv"),   QStringLiteral("b_devolucao_pdv")};

  // The cashier 40 with these rights, signed in.
  void caixa(const QStringList& direitos) {
    ExecutarSQL(QStringLiteral("delete from usuarios where usu_001 = 40"));
    usuario(40, QStringLiteral("CAIXA"), direitos);
    entrarComo(40);
  }

  // A product of company 1 sold by the checkout (unit 1 "UN" unless given).
  void produtoPdv(const ProdutoTeste& p, int unidade = 1) {
    produto(p);
    ExecutarSQLParametros(QStringLiteral("update materiais set uni_001 = :UNI where mat_001 = :ID and emp_001 = 1"),
                          ArrayDeVariant(unidade, p.id));
  }

  std::unique_ptr<TfrmPDV> abrir() {
    auto f = std::make_unique<TfrmPDV>();
    f->FormShow();
    return f;
  }
  // The code typed (or scanned) and Enter.
  static void entrar(TfrmPDV& f, const QString& codigo) {
    f.edtCodigo->setText(codigo);
    f.edtCodigoEnter();
  }
  // A checkout sale of this computer (or of the one named), in state 0.
  void vendaPdv(int id, const QString& terminal = QString(), const QString& tipo = QStringLiteral("P"), int situacao = 0) {
    venda({.id = id, .situacao = situacao, .tipo = tipo});
    ExecutarSQLParametros(QStringLiteral("update venda set terminal_abertura = :T where ven_001 = :ID"),
                          ArrayDeVariant(terminal.isEmpty() ? NomeComputador() : terminal, id));
  }
  int vendaAberta() {
    return inteiro(QStringLiteral("select coalesce(max(ven_001), 0) from venda where ven_024 = 'P' and sit_001 = 0"));
  }

  // A form of another folder in its place: each creation records its
  // arguments and the form answers with the properties of `respostas` (as they
  // are when it is created), the way the real one publishes its fields.
  struct Vizinho {
    QVariantMap respostas;
    std::vector<QVariantList> chamadas;
  };
  Vizinho& substituir(const QString& classe, QVariantMap respostas = {}) {
    auto v = std::make_shared<Vizinho>();
    v->respostas = std::move(respostas);
    vizinhos_.push_back(v);
    CriadorFormulario anterior = SubstituirFormulario(classe, [v](QWidget* owner, const QVariantList& args) {
      v->chamadas.push_back(args);
      auto d = std::make_unique<QDialog>(owner);
      for (auto i = v->respostas.cbegin(); i != v->respostas.cend(); ++i) d->setProperty(i.key().toUtf8(), i.value());
      return d;
    });
    if (!substituidos_.count(classe)) substituidos_[classe] = anterior;
    return *v;
  }

  // The terminal's scale (model 2 on COM1) on a port that answers each
  // request with the next frame of respostasBalanca.
  void ligarBalanca() {
    GravarGeralBoolean(QStringLiteral("CKUTILIZABALANCA"), true);
    GravarGeralTexto(QStringLiteral("CBBALANCAMODELO"), QStringLiteral("2"));
    GravarGeralTexto(QStringLiteral("CBBALANCAPORTASERIAL"), QStringLiteral("COM1"));
    GravarGeralTexto(QStringLiteral("CBBALANCADATABITS"), QStringLiteral("8"));
    GravarGeralTexto(QStringLiteral("CBBALANCABAUD"), QStringLiteral("9600"));
    dev::DefinirFabricaPortaBalanca([this](const QString&, const dev::TParametrosSerial&) {
      return std::make_unique<PortaBalancaTeste>(&respostasBalanca);
    });
  }
  QList<QByteArray> respostasBalanca;

  std::unique_ptr<ScriptedDialogs> dialogos;
  std::unique_ptr<ModalScript> modal;

 private:
  std::map<QString, CriadorFormulario> substituidos_;
  std::vector<std::shared_ptr<Vizinho>> vizinhos_;
  ServicosCancelamento servicosAnteriores_;
};

}  // namespace kvtest
