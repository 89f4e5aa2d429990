#pragma once
// The ground of the package, kit and optional-product tests: the table
// service's rows (VendaMesaFixture), the sale-entry forms registered, and
// small writers for package steps and their options, kit groups, optional
// products, and the net stock a product has left.
#include <QDialog>
#include <functional>
#include <memory>

#include "QtApp.h"
#include "VendaMesaFixture.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/TfrmQuantidadePacote.h"
#include "shell/SqlHelpers.h"

namespace kvtest {

class PacoteFixture : public VendaMesaFixture {
 protected:
  void SetUp() override {
    VendaMesaFixture::SetUp();
    ensureQApplication();
    RegistrarFormulariosLancamentoVenda();
    conn().execScript(QStringLiteral(
        "delete from pacote; delete from pacote_produtos; delete from materiais_pacotes; delete from kit;"
        "delete from kit_funcoes; delete from kit_produtos; delete from materiais_opcional;"
        "delete from movimentoestoque; delete from movimento_estoque_composicao;"
        "update empresas set config_vende_estoque_negativo = false;"));
  }
  void TearDown() override {
    modal.reset();
    VendaMesaFixture::TearDown();
  }

 public:
  // A step of the package product (in `ordem` order).
  void passo(int id, int produto, int ordem, const QString& descricao, int tipo, int funcao, int min, int max) {
    ExecutarSQLParametros(QStringLiteral("insert into pacote (id, descricao, tipo, funcao, min, max)"
                                         " values (:ID, :DES, :TIPO, :FUN, :MIN, :MAX)"),
                          ArrayDeVariant(id, descricao, tipo, funcao, min, max));
    ExecutarSQLParametros(QStringLiteral("insert into materiais_pacotes (id_pacote, id_produto, ordem) values (:P, :M, :O)"),
                          ArrayDeVariant(id, produto, ordem));
  }
  // An option of the step: its product (written with `setor`), price and most units.
  void opcao(int passo, int produto, const QString& nome, double preco, int max = 1, int setor = 1) {
    if (inteiro(QStringLiteral("select count(*) from materiais where mat_001 = %1").arg(produto)) == 0)
      VendaMesaFixture::produto({.id = produto, .nome = nome, .preco = preco + 1, .setor = setor});
    ExecutarSQLParametros(QStringLiteral("insert into pacote_produtos (id_pacote, id_produto, preco, max)"
                                         " values (:P, :M, :PRECO, :MAX)"),
                          ArrayDeVariant(passo, produto, preco, max));
  }
  // What left stock for the product, all movements netted (exits less entries).
  double saida(int produto) {
    return valor(QStringLiteral("select coalesce(sum(case when tipo_movimento = 'E' then -quantidade"
                                " else quantidade end), 0) from movimentoestoque where id_material = %1")
                     .arg(produto))
        .replace(QLatin1Char(','), QLatin1Char('.'))
        .toDouble();
  }
  int movimentos() { return inteiro(QStringLiteral("select count(*) from movimentoestoque")); }
  double setor(int produto, int s) {
    return quantidadeSetor(produto, s);
  }

  // The package quantity dialog answering these quantities in turn (and the
  // headings it was shown with).
  void responderQuantidades(QVector<int> respostas) {
    cabecalhos.clear();
    modal.reset();  // before the next script takes the previous one's place
    modal = ModalScript::of<TfrmQuantidadePacote>([this, respostas, i = 0](TfrmQuantidadePacote& f) mutable {
      cabecalhos << f.Label6->text();
      f.Quantidade = i < respostas.size() ? respostas[i++] : 1;
      f.btConfirmaClick();
      return 1;
    });
  }
  QStringList cabecalhos;
  std::unique_ptr<ModalScript> modal;
};

}  // namespace kvtest
