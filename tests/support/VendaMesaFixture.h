#pragma once
// The ground of the table service's tests: a fresh database with no tables,
// sales, items or prepayments, an open cash session (5) of the session user,
// this computer's clock fixed at kAgora, and small writers for the rows a case
// needs: tables, table sales (occupying their table), items, prepayments,
// products, users holding only the rights named. The supervisor
// identification is answered from a script (IdentificacaoTeste).
//
//   class MapaTest : public kvtest::VendaMesaFixture {};
//   TEST_F(MapaTest, ...) {
//     mesa({.id = 3, .numero = 3});
//     venda({.id = 700, .mesa = 3, .total = 90});
//     item({.venda = 700, .item = 1, .preco = 90});
//     usuario(20, "JOAO", {"mesas_abrir"});
//     entrarComo(20);
//   }
//
// Later suites extend it with the rows of their own cases.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "TestDatabase.h"
#include "shell/Cancelamento.h"
#include "shell/Permissoes.h"

namespace kvtest {

struct MesaTeste {
  int id = 0;      // MES_001
  int numero = 0;  // MES_003 (0: the id)
  int situacao = 4;
  int empresa = 1;
  QString nome{};     // MES_002 (empty: "MESA <numero>")
  QString reserva{};  // NOME_RESERVA
};

struct VendaMesaTeste {
  int id = 0;
  int mesa = 0;       // MES_001 of its table; 0 none
  int situacao = 8;   // SIT_001
  int empresa = 1;
  QDateTime abertura{};  // VEN_004 and DAT_001_1 (invalid: kAgora)
  double total = 0;      // VEN_009
  double descontoTotal = 0;
  QString titulo{};  // VEN_027
  int liberacao = 0; // VEN_015
  int pessoas = 0;   // NRO_PESSOAS (0: NULL)
  int guia = 0;      // ID_GUIA (0: NULL)
  double antecipado = 0;  // TOTAL_PGTO_ANTECIPADO
  bool ocupar = true;     // MESA.ID_VENDA of its table is this sale
  QString tipo = QStringLiteral("M");
};

// A product with what the sale screens read of it (company 1, active).
struct ProdutoTeste {
  int id = 0;
  QString nome{};
  double preco = 0;       // MAT_008
  int setor = 1;          // ID_SETOR (0: NULL)
  int categoria = 0;      // CAT_001 (0: NULL)
  int impressora = 0;     // MAT_021 (0: NULL)
  QString codigo{};       // MAT_004
  double qtdeAtacado = 0;
  double valorAtacado = 0;
  bool peso = false;      // B_PESO_BALANCA
  bool comissao = false;  // CALCULA_COMISSAO
  bool pacote = false;    // TRABALHA_PACOTE
  bool kit = false;       // TRABALHA_KIT (with ID_KIT)
  int idKit = 0;
  int tipo = 0;           // TIPO_PRODUTO
  bool exigePreco = false;  // B_EXIGE_ALTERAR_PRECO_VENDA
};

struct ItemMesaTeste {
  int venda = 0;
  int item = 1;
  int produto = 9301;
  double qtde = 1;
  double preco = 10;
  int situacao = 4;
  int garcom = 0;  // GAR_001 (0: NULL)
  QString ite008 = QStringLiteral("N");
  QString ite011 = QStringLiteral("S");
  int empresa = 1;
};

// The supervisor identification as a script: each identification asked for
// takes the next answer (a user id, or 0: nobody identified) and records the
// right it was asked for. With no answer left nobody identifies.
class IdentificacaoTeste {
 public:
  IdentificacaoTeste();
  ~IdentificacaoTeste();
  IdentificacaoTeste(const IdentificacaoTeste&) = delete;
  IdentificacaoTeste& operator=(const IdentificacaoTeste&) = delete;

  QVector<int> respostas;
  QStringList pedidos;  // the rights asked for, in order

 private:
  DialogoIdentificacao anterior_;
};

// Cancellation services that do nothing beyond the cancellation itself: no
// table is freed, no ticket printed, the store not told, and the item-cancel
// dialog declines.
ServicosCancelamento ServicosCancelamentoMudos();

class VendaMesaFixture : public DbTest {
 public:
  static const QDateTime kAgora;

 protected:
  void SetUp() override;
  void TearDown() override;

  void mesa(const MesaTeste& m);
  void venda(const VendaMesaTeste& v);
  void item(const ItemMesaTeste& i);
  // An active (situacao 4) or cancelled prepayment of the sale.
  void prepagamento(int idVenda, double valor, int situacao = 4);
  // A product of company 1 (stock sector 1).
  void produto(int id, const QString& nome, double preco);
  void produto(const ProdutoTeste& p);
  // An active category of company 1.
  void categoria(int id, const QString& nome);
  // The stock of a product in a sector (the row is written anew).
  void estoque(int produto, int setor, double quantidade);
  // The stock of a product in a sector (0 when there is no row).
  double quantidadeSetor(int produto, int setor);
  // An active promotion of the category for table sales, every day of the week.
  void promocao(int categoria, double percentual);
  // A user holding only the rights named (and the table and order-slip access).
  void usuario(int id, const QString& nome, const QStringList& direitos);
  // The session user becomes that one.
  void entrarComo(int idUsuario);

  // The first column of the first row as text ("" when no row; NULL as "-"),
  // every column of one row joined by "|" with linha.
  QString valor(const QString& sql);
  QString linha(const QString& sql);
  int inteiro(const QString& sql);

  std::unique_ptr<IdentificacaoTeste> identificacao;
};

}  // namespace kvtest
