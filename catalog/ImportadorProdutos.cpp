#include "catalog/ImportadorProdutos.h"

#include "catalog/RegistroProduto.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

const int kLinhasCabecalho = 2;

bool Sim(const QString& texto) { return texto.compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0; }

// The company's unit whose code text (uni_003) is the row's, the names of the
// unit ("UNIDADES", "UNIDADE", "UNID") read as "UN"; unit 1 when none has it.
int CodigoUnidade(db::Connection& c, const QString& unidade, int empresa) {
  static const QStringList nomesDaUnidade = {QStringLiteral("UNIDADES"), QStringLiteral("UN"),
                                             QStringLiteral("UNIDADE"), QStringLiteral("UNID")};
  const QString sigla = nomesDaUnidade.contains(unidade) ? QStringLiteral("UN") : unidade;
  int codigo = 0;
  return BuscarInteiro(c, codigo,
                       QStringLiteral("select uni_001 from unidades where emp_001 = :emp and uni_003 = :sigla"
                                      " order by uni_001 limit 1"),
                       {empresa, sigla})
             ? codigo
             : 1;
}

// The company's category of that name; a new one (active, shown on the sale
// screens) when there is none. A row without a category gets none.
QVariant CodigoCategoria(db::Connection& c, const QString& categoria, int empresa) {
  if (categoria.isEmpty()) return QVariant();
  int codigo = 0;
  if (BuscarInteiro(c, codigo,
                    QStringLiteral("select cat_001 from categoria where emp_001 = :emp and cat_002 = :nome"
                                   " order by cat_001 limit 1"),
                    {empresa, categoria}))
    return codigo;
  return InserirComProximoCodigo(
      c, QStringLiteral("categoria"), QStringLiteral("cat_001"), empresa, QStringLiteral("emp_001"), QString(),
      [&](int novo) {
        ExecutarSQLParametros(c,
                              QStringLiteral("insert into categoria (cat_001, emp_001, cat_002, cat_003, sit_001,"
                                             " usu_001_1, dat_001_1) values (:cod, :emp, :nome, 1, 4, :usu, :dat)"),
                              {novo, empresa, categoria, Projeto.iUsuario, app::agora()});
      });
}

// The company's stock sector "ALMOXARIFADO"; sector 1 when it has none.
int SetorEstoque(db::Connection& c, int empresa) {
  int setor = 0;
  return BuscarInteiro(c, setor,
                       QStringLiteral("select id_setor from setor_estoque where id_empresa = :emp"
                                      " and descricao = 'ALMOXARIFADO' order by id_setor limit 1"),
                       {empresa})
             ? setor
             : 1;
}

}  // namespace

int SetorImpressaoDoTexto(const QString& setor) {
  static const QStringList setores = {QStringLiteral("BALCAO"), QStringLiteral("COZINHA"), QStringLiteral("BAR"),
                                      QStringLiteral("SALAO"), QStringLiteral("AMBIENTE")};
  return static_cast<int>(setores.indexOf(setor)) + 1;  // -1 + 1: not a sector
}

int OrigemDoTexto(const QString& origem) {
  const int v = txt::StrToIntDef(origem, 0);
  return v == -1 ? 0 : v;
}

QVariant CstIcmsDoTexto(const QString& cst) {
  int v = 0;
  return txt::TryStrToInt(cst, v) && v >= 0 ? QVariant(v) : QVariant();
}

int CstPisCofinsDoTexto(db::Connection& c, const QString& cst, const QString& tabela, const QString& coluna) {
  const int semCodigo = 49;  // "outras operações de saída"
  int v = 0;
  if (!txt::TryStrToInt(cst, v) || v <= 0) return semCodigo;
  int achado = 0;
  // The table and column are this file's own names; the code is bound.
  return BuscarInteiro(c, achado, QStringLiteral("select %1 from %2 where %1 = :cst").arg(coluna, tabela), {v})
             ? v
             : semCodigo;
}

int ImportarLinhaProduto(db::Connection& c, const QString& linha, int empresa) {
  const CamposCsv campo(linha);
  const QString descricao = campo[2];
  if (descricao.isEmpty()) throw LinhaRecusada(QStringLiteral("produto sem descrição"));
  QString preco = campo[3];
  preco.replace(QLatin1Char('.'), QLatin1Char(','));
  const double quantidade = NumeroBrasileiroOuZero(campo[6]);

  db::TransactionScope tx(c);
  const QVariant categoria = CodigoCategoria(c, campo[4], empresa);
  const int unidade = CodigoUnidade(c, campo[8], empresa);
  const int setor = SetorEstoque(c, empresa);
  const int pis = CstPisCofinsDoTexto(c, campo[17], QStringLiteral("cst_pis"), QStringLiteral("pis_codigo"));
  const int cofins = CstPisCofinsDoTexto(c, campo[18], QStringLiteral("cst_cofins"), QStringLiteral("cof_codigo"));

  db::Query q(&c);
  q.SQL.setText(TRegistroProduto::SqlDetalhe(RamoProduto::Restaurante));
  q.InsertSQL = TRegistroProduto::SqlInsercao(RamoProduto::Restaurante);
  q.setParams(QVariantList{empresa, 0});
  q.Open();
  const int codigo = InserirComProximoCodigo(
      c, QStringLiteral("materiais"), QStringLiteral("mat_001"), empresa, QStringLiteral("emp_001"), QString(),
      [&](int novo) {
        q.Append();
        TRegistroProduto::PreencherNovoProduto(c, q, empresa, novo, false);
        auto valor = [&q](const char* coluna, const QVariant& v) { q.FieldByName(QLatin1String(coluna)).setValue(v); };
        valor("mat_004", TextoOuNulo(campo[1]));
        valor("mat_003", descricao);
        valor("mat_008", NumeroBrasileiroOuZero(preco));
        valor("cat_001", categoria);
        valor("mat_014", NumeroBrasileiroOuZero(campo[5]));
        valor("mat_012", NumeroBrasileiroOuZero(campo[7]));
        valor("uni_001", unidade);
        valor("b_peso_balanca", Sim(campo[9]));
        valor("mat_021", SetorImpressaoDoTexto(campo[10]));
        valor("fracionado", !Sim(campo[11]));  // the product record's "Invisível ?"
        valor("ncm", TextoOuNulo(campo[12].left(10)));
        valor("cest", TextoOuNulo(campo[13].left(7)));
        valor("orm_codigo", OrigemDoTexto(campo[14]));
        valor("cst_consumidor", CstIcmsDoTexto(campo[15]));
        valor("cso_codigo", CstIcmsDoTexto(campo[16]));
        valor("pis_codigo_saida", pis);
        valor("cof_codigo_saida", cofins);
        valor("cfop_consumidor", TextoOuNulo(RemoverCaracteresEspeciais(campo[19]).left(4)));
        valor("id_setor", setor);
        valor("mtp_001", 1);
        valor("mat_009", 0);
        q.Post();
      });
  if (quantidade > 0)
    TRegistroProduto::GravarEstoqueNovoProduto(c, codigo, setor, empresa, quantidade, QStringLiteral("IMPORTACAO"));
  tx.commit();
  return codigo;
}

ResultadoImportacao ImportarProdutosCsv(db::Connection& c, const QStringList& linhas, int empresa,
                                        const std::function<void(const LinhaDados&, const QString&)>& aoRecusar) {
  return ImportarLinhas(
      linhas, kLinhasCabecalho, QStringLiteral("Importação de produtos"),
      [&](const QString& linha) { ImportarLinhaProduto(c, linha, empresa); }, aoRecusar);
}

TfrmImportarProdutosMarvesk::TfrmImportarProdutosMarvesk(QWidget* owner)
    : TfrmImportadorCsv(owner, QStringLiteral("Importador de Produtos")) {
  setObjectName(QStringLiteral("frmImportarProdutosMarvesk"));
}

ResultadoImportacao TfrmImportarProdutosMarvesk::Importar(const QStringList& linhas) {
  return ImportarProdutosCsv(frmmenu().Conexao(), linhas, Projeto.iEmp,
                             [](const LinhaDados& linha, const QString& motivo) {
                               ui::Erro(QStringLiteral("Erro na importação de produtos. Detalhe: linha %1: %2")
                                            .arg(linha.numero)
                                            .arg(motivo));
                             });
}
