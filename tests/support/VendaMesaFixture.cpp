/*
 * Prepares the database for table-service cases and writes the rows they need. Set-up runs on top
 * of the database fixture: it empties the sales tables, opens cash session 5, fixes the clock and
 * installs a scripted identification dialog. The writers then insert rows directly with SQL, so
 * totals and links between rows are what the case gives, not what the program would compute. The
 * readers at the end turn a query's first row into text for short comparisons.
 */
#include "VendaMesaFixture.h"

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace kvtest {

// Falls on the same day as the opening of cash session 5 at 08:00, and later, so a sale dated by
// default lies within that session.
const QDateTime VendaMesaFixture::kAgora(QDate(2026, 5, 10), QTime(21, 30, 0));

IdentificacaoTeste::IdentificacaoTeste() {
  // The lambda captures this object, so it may be called only while the object lives; the
  // destructor puts the earlier dialog back for that reason.
  anterior_ = DefinirDialogoIdentificacao([this](QWidget*, const QString& campo, int& idUsuario) {
    pedidos << campo;
    // Answers are taken from the front. With respostas {20, 0} the first request identifies user
    // 20 and returns true, the second yields 0 and false, and a third finds the list empty and
    // also yields 0.
    idUsuario = respostas.isEmpty() ? 0 : respostas.takeFirst();
    return idUsuario > 0;
  });
}

IdentificacaoTeste::~IdentificacaoTeste() { DefinirDialogoIdentificacao(anterior_); }

// DialogoCancelarItem returns false and leaves both of its reference arguments as they were.
ServicosCancelamento ServicosCancelamentoMudos() {
  return {
      .LiberarMesa = [](int, int) {},
      .DialogoCancelarItem = [](double, double&, QString&) { return false; },
      .ImprimirTicketVenda = [](int, const QString&, const QString&, double) {},
      .ImprimirTicketItem = [](int, int, int, const QString&, const QString&, const QString&, double, double) {},
      .AvisarLojaCancelamento = [](int) {},
  };
}

void VendaMesaFixture::SetUp() {
  // Has to come first: it installs the connection the statements below run on, and it replaces
  // Projeto, which would wipe the values set further down.
  DbTest::SetUp();
  app::setClock([] { return kAgora; });
  // The cases of a suite share one database, so the rows of earlier cases go here. Tables let go
  // of their sale first, items and prepayments are deleted before the sales, and sales before the
  // cash sessions, so no row is removed while another of these still names it. User 1 stays, being
  // the session user and the owner of session 5.
  conn().execScript(QStringLiteral(
      "update mesa set id_venda = null; delete from mesa; delete from vendaitem; delete from vendaitemopcional;"
      "delete from venda_pag_antecipado; delete from movimentoestoque; delete from historico_estoque;"
      "delete from cancelamentos; delete from cancelamentos_item; delete from caixaitem; delete from venda;"
      "delete from caixa; delete from usuarios where usu_001 > 1; delete from setor_estoque_material;"
      "delete from promocao; delete from vendadesconto;"
      "insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_usuario, id_situacao)"
      "  values (5, 1, '2026-05-10 08:00', 0, 1, 4);"
      "update empresas set taxa_comissao = false;"));
  Projeto.iIDCaixa = 5;
  Projeto.sUsuario = QStringLiteral("ADM");
  // With a plain assignment the new object would be built while the old one is still installed,
  // would save the old one's dialog as its predecessor, and would then be displaced by the old
  // one's destructor.
  identificacao.reset();  // a case that sets up again puts back the identification before it
  identificacao = std::make_unique<IdentificacaoTeste>();
}

void VendaMesaFixture::TearDown() {
  identificacao.reset();
  DbTest::TearDown();
}

void VendaMesaFixture::mesa(const MesaTeste& m) {
  // With id 3 and no numero the table gets number 3 and the name MESA 3; with numero 12 it becomes
  // MESA 12 under id 3.
  const int numero = m.numero ? m.numero : m.id;
  ExecutarSQLParametros(QStringLiteral("insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001, nome_reserva)"
                                       " values (:ID, :EMP, :NOME, :NUM, :SIT, :RES)"),
                        ArrayDeVariant(m.id, m.empresa,
                                       m.nome.isEmpty() ? QStringLiteral("MESA %1").arg(numero) : m.nome, numero,
                                       m.situacao, m.reserva.isEmpty() ? QVariant() : QVariant(m.reserva)));
}

void VendaMesaFixture::venda(const VendaMesaTeste& v) {
  const QDateTime abertura = v.abertura.isValid() ? v.abertura : kAgora;
  // Names that repeat take one value: :ABERTURA fills two columns and :ID also fills ven_029, so
  // the array holds 13 values in the order the names first appear. A null titulo becomes NULL,
  // while an empty but non-null one is stored as empty text.
  ExecutarSQLParametros(
      QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, dat_001_1, ven_009,"
                     " desconto_total, ven_025, ven_027, ven_015, nro_pessoas, id_guia, total_pgto_antecipado,"
                     " ven_029, id_caixa_abertura, status_integracao)"
                     " values (:ID, :EMP, :TIPO, :SIT, :ABERTURA, :ABERTURA, :TOTAL, :DESC, :MESA, :TITULO, :LIB,"
                     " :PESSOAS, :GUIA, :ANTECIPADO, :ID, 5, 1)"),
      ArrayDeVariant(v.id, v.empresa, v.tipo, v.situacao, abertura, v.total, v.descontoTotal, idOuNulo(v.mesa),
                     v.titulo.isNull() ? QVariant() : QVariant(v.titulo), v.liberacao, idOuNulo(v.pessoas),
                     idOuNulo(v.guia), v.antecipado));
  // The table row must already exist, so mesa() comes before venda(); otherwise the update matches
  // nothing and raises no error. With ocupar false the sale names its table but the table does not
  // point back.
  if (v.mesa > 0 && v.ocupar)
    ExecutarSQLParametros(QStringLiteral("update mesa set id_venda = :VEN where mes_001 = :MES and emp_001 = :EMP"),
                          ArrayDeVariant(v.id, v.mesa, v.empresa));
}

void VendaMesaFixture::item(const ItemMesaTeste& i) {
  // The line total is quantity times price, so 2 at 45 stores 90. The sale's own total is not
  // touched; a case that needs both to agree sets it in venda().
  ExecutarSQLParametros(
      QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001,"
                     " gar_001, ite_008, ite_011, ite_012) values (:VEN, :EMP, :ITE, :MAT, :QTD, :PRECO, :TOTAL, :SIT,"
                     " :GAR, :I8, :I11, 'N')"),
      ArrayDeVariant(i.venda, i.empresa, i.item, i.produto, i.qtde, i.preco, i.qtde * i.preco, i.situacao,
                     idOuNulo(i.garcom), i.ite008, i.ite011));
}

void VendaMesaFixture::prepagamento(int idVenda, double valor, int situacao) {
  // Adds only the payment row. The sum kept on the sale comes from antecipado in venda().
  ExecutarSQLParametros(QStringLiteral("insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor,"
                                       " id_caixa, id_situacao) values (:VEN, 1, 1, :VALOR, 5, :SIT)"),
                        ArrayDeVariant(idVenda, valor, situacao));
}

void VendaMesaFixture::produto(int id, const QString& nome, double preco) {
  // SetUp does not empty materiais, so a product may remain from the template or an earlier case;
  // deleting first lets a case reuse its id.
  ExecutarSQLParametros(QStringLiteral("delete from materiais where mat_001 = :ID and emp_001 = 1"),
                        ArrayDeVariant(id));
  ExecutarSQLParametros(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, id_setor, sit_001, mat_008)"
                                       " values (:ID, 1, :NOME, 1, 4, :PRECO)"),
                        ArrayDeVariant(id, nome, preco));
}

void VendaMesaFixture::produto(const ProdutoTeste& p) {
  ExecutarSQLParametros(QStringLiteral("delete from materiais where mat_001 = :ID and emp_001 = 1"),
                        ArrayDeVariant(p.id));
  ExecutarSQLParametros(
      QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_008, id_setor, cat_001, mat_021, mat_004,"
                     " qtdeatacado, valor_atacado, b_peso_balanca, calcula_comissao, trabalha_pacote, trabalha_kit,"
                     " id_kit, tipo_produto, b_exige_alterar_preco_venda, sit_001)"
                     " values (:ID, 1, :NOME, :PRECO, :SETOR, :CAT, :IMP, :COD, :QTDATA, :VLRATA, :PESO, :COM, :PAC,"
                     " :KIT, :IDKIT, :TIPO, :EXIGE, 4)"),
      ArrayDeVariant(p.id, p.nome, p.preco, idOuNulo(p.setor), idOuNulo(p.categoria), idOuNulo(p.impressora),
                     p.codigo.isEmpty() ? QVariant() : QVariant(p.codigo), p.qtdeAtacado, p.valorAtacado, p.peso,
                     p.comissao, p.pacote, p.kit, idOuNulo(p.idKit), p.tipo, p.exigePreco));
}

void VendaMesaFixture::categoria(int id, const QString& nome) {
  ExecutarSQLParametros(QStringLiteral("delete from categoria where cat_001 = :ID and emp_001 = 1"), ArrayDeVariant(id));
  ExecutarSQLParametros(QStringLiteral("insert into categoria (cat_001, emp_001, cat_002, sit_001) values (:ID, 1, :NOME, 4)"),
                        ArrayDeVariant(id, nome));
}

void VendaMesaFixture::estoque(int produto, int setor, double quantidade) {
  ExecutarSQLParametros(QStringLiteral("delete from setor_estoque_material where id_material = :MAT and id_setor = :SET"
                                       " and id_empresa = 1"),
                        ArrayDeVariant(produto, setor));
  ExecutarSQLParametros(QStringLiteral("insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade)"
                                       " values (:MAT, :SET, 1, :QTD)"),
                        ArrayDeVariant(produto, setor, quantidade));
}

double VendaMesaFixture::quantidadeSetor(int produto, int setor) {
  return valor(QStringLiteral("select coalesce(sum(quantidade), 0) from setor_estoque_material where id_material = %1"
                              " and id_setor = %2 and id_empresa = 1")
                   .arg(produto)
                   .arg(setor))
      .toDouble();
}

void VendaMesaFixture::promocao(int categoria, double percentual) {
  // The id is one above the highest present: the first promotion after SetUp gets 1, the next 2.
  ExecutarSQLParametros(
      QStringLiteral("insert into promocao (id_promocao, id_empresa, id_categoria, id_situacao, descricao, desconto,"
                     " dia_seg, dia_ter, dia_qua, dia_qui, dia_sex, dia_sab, dia_dom, tipo_mesa)"
                     " values ((select coalesce(max(id_promocao), 0) + 1 from promocao), 1, :CAT, 4, 'PROMO', :PCT,"
                     " true, true, true, true, true, true, true, true)"),
      ArrayDeVariant(categoria, percentual));
}

void VendaMesaFixture::usuario(int id, const QString& nome, const QStringList& direitos) {
  ExecutarSQLParametros(QStringLiteral("insert into usuarios (usu_001, usu_002, usu_003, sit_001) values (:ID, :NOME, "
                                       ":NOME, 4)"),
                        ArrayDeVariant(id, nome));
  // Every boolean column off (rights and roles alike), then the access and the rights named.
  auto colunas = conn().exec(QStringLiteral("select column_name from information_schema.columns"
                                            " where table_name = 'usuarios' and data_type = 'boolean'"));
  QStringList atribuicoes;
  for (int r = 0; r < colunas->rows(); ++r) {
    const QString c = colunas->value(r, 0).toString();
    // Rights match in either letter case. For {"mesas_abrir"} that column and the two access
    // columns become true and the other boolean columns false; a name that matches no column
    // switches nothing on.
    const bool ligado = c == QLatin1String("b_acesso_venda_mesa") || c == QLatin1String("b_acesso_venda_comanda") ||
                        direitos.contains(c, Qt::CaseInsensitive);
    atribuicoes << QStringLiteral("%1 = %2").arg(c, ligado ? QStringLiteral("true") : QStringLiteral("false"));
  }
  // Column names cannot be bound as parameters, so they go into the text; they come from the
  // catalogue, not from the caller.
  ExecutarSQLParametros(QStringLiteral("update usuarios set %1 where usu_001 = :ID").arg(atribuicoes.join(u',')),
                        ArrayDeVariant(id));
}

void VendaMesaFixture::entrarComo(int idUsuario) {
  Projeto.iUsuario = idUsuario;
  // The user's row must have been written before: without it the name becomes empty while the id
  // still changes.
  Projeto.sUsuario = valor(QStringLiteral("select usu_002 from usuarios where usu_001 = %1").arg(idUsuario));
}

// A row holding 7, NULL and X reads as 7|-|X. Rows after the first are ignored, and no row gives
// an empty string.
QString VendaMesaFixture::linha(const QString& sql) {
  auto r = conn().exec(sql);
  if (r->rows() == 0) return QString();
  QStringList partes;
  for (int c = 0; c < r->columns(); ++c) {
    const QVariant v = r->value(0, c);
    partes << (v.isNull() ? QStringLiteral("-") : v.toString());
  }
  return partes.join(u'|');
}

QString VendaMesaFixture::valor(const QString& sql) { return linha(sql).section(u'|', 0, 0); }

// No row, a NULL (read as "-") and text that is not a number come out as 0.
int VendaMesaFixture::inteiro(const QString& sql) { return valor(sql).toInt(); }

}  // namespace kvtest
