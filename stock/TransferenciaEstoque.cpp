/*
 * Records a stock transfer between sectors and builds the text of its ticket.
 * GravarTransferenciaEstoque works in one transaction: it locks and checks the origin stock of
 * each item, then posts an exit and an entry per item, and last writes the history lines with a
 * single statement. The ticket functions are independent of it and write nothing; they take the
 * paper width from a settings file and lay out the lines to that width.
 */
#include "stock/TransferenciaEstoque.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/Estoque.h"
#include "shell/LayoutTexto.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// One column more than the word "QUANTIDADE", which has 10 letters.
constexpr int kLarguraQuantidade = 11;

// "m" counts as a product too; any other kind is handled as an ingredient.
bool ehProduto(const ItemTransferencia& item) { return item.tipoMaterial.toUpper() == QLatin1String("M"); }

// The item's stock in its origin sector, its rows held until the caller's
// transaction ends so that no other terminal takes from them meanwhile.
double estoqueOrigemBloqueado(db::Connection& conexao, const ItemTransferencia& item) {
  const bool produto = ehProduto(item);
  auto q = NovaQuery(conexao);
  // Table and column names cannot be bound as parameters, so they are put into the text, chosen
  // from two fixed pairs; the values themselves are bound.
  DefinirSQL(*q, QStringLiteral("SELECT QUANTIDADE FROM %1 WHERE %2 = :ITEM AND ID_SETOR = :SETOR AND ID_EMPRESA = :EMP "
                                "FOR UPDATE")
                     .arg(produto ? QStringLiteral("SETOR_ESTOQUE_MATERIAL") : QStringLiteral("SETOR_ESTOQUE_COMPOSICAO"),
                          produto ? QStringLiteral("ID_MATERIAL") : QStringLiteral("ID_COMPOSICAO")));
  q->ParamByName(QStringLiteral("ITEM")).setAsInteger(item.idProduto);
  q->ParamByName(QStringLiteral("SETOR")).setAsInteger(item.idSetorOrigem);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  double total = 0.0;
  // Adds up the rows if the sector has several. With no row the total is 0, so the caller refuses
  // a real quantity.
  for (; !q->Eof(); q->Next()) total += q->Fields(0).AsFloat();
  return total;
}

}  // namespace

int LarguraTicketTransferencia(int colunasLidas) {
  // A width below the minimum, including the 0 that stands for a missing setting, is replaced by
  // 48 and not raised to the minimum.
  return colunasLidas < LARGURA_MINIMA_TICKET_TRANSFERENCIA ? 48 : colunasLidas;
}

int LarguraTicketTransferencia() {
  const QString arquivo = app::resolve(QStringLiteral("CONF\\IMP_CAIXA.xml"));
  if (!QFileInfo::exists(arquivo)) return 48;
  return LarguraTicketTransferencia(LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), arquivo, 0));
}

QString MontarTicketTransferencia(const QString& origem, const QString& destino, const QString& responsavel,
                                  const QDateTime& data, const QVector<ItemTransferencia>& itens, int colunas) {
  QStringList l;
  // "ITEM" and "QUANTIDADE" take 14 letters, hence colunas - 14 spaces between them: at 48
  // columns, 34 spaces fill the line exactly. The item lines below split the same width into 37
  // for the description and 11 for the quantity, so a change to one layout needs the other changed
  // too.
  l << QStringLiteral("</zera></linha_simples>") << QStringLiteral("</ce>TRANSFERÊNCIA DE ESTOQUE")
    << QStringLiteral("</linha_simples>") << QStringLiteral("</ae>ORIGEM: ") + origem
    << QStringLiteral("DESTINO: ") + destino << QStringLiteral("RESPONSÁVEL: ") + responsavel
    << QStringLiteral("DATA: ") + txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), data)
    << QStringLiteral("</linha_simples>")
    << QStringLiteral("ITEM") + RepetirCaractere(QLatin1Char(' '), colunas - 14) + QStringLiteral("QUANTIDADE")
    << QStringLiteral("</linha_simples>");
  for (const ItemTransferencia& item : itens)
    l << AlinharTexto(item.descricao, QStringLiteral("E"), colunas - kLarguraQuantidade) +
             AlinharTexto(txt::Format(QStringLiteral("%.3f"), {item.quantidade}), QStringLiteral("D"), kLarguraQuantidade);
  // Blank lines leave room to sign above the "ASSINATURA" line.
  for (int i = 0; i < 6; ++i) l << QString();
  l << QStringLiteral("</linha_simples>") << QStringLiteral("                 ASSINATURA ") << QStringLiteral("</corte>");
  return l.join(kCrLf);
}

// The message is the same for every item; the item member tells the caller which one was refused.
EstoqueInsuficienteTransferencia::EstoqueInsuficienteTransferencia(const ItemTransferencia& i)
    : std::runtime_error("estoque de origem insuficiente para a transferência"), item(i) {}

void GravarTransferenciaEstoque(db::Connection& conexao, const QVector<ItemTransferencia>& itens, const QDateTime& data,
                                int idUsuario) {
  // Without this return the history statement would be asked for with zero rows.
  if (itens.isEmpty()) return;
  const QDateTime registro = app::agora();  // one moment for every history line
  db::TransactionScope tx(conexao);
  // All items are checked before the first movement is written, and the locks taken here last into
  // the second loop. The 1e-9 absorbs floating-point residue: a request of 0.1 + 0.2, stored as
  // 0.30000000000000004, still passes against a stock of 0.3.
  for (const ItemTransferencia& item : itens)
    if (item.quantidade > estoqueOrigemBloqueado(conexao, item) + 1e-9) throw EstoqueInsuficienteTransferencia(item);

  auto historico = NovaQuery(conexao);
  // Two rows per item, exit and entry: 3 items give 6 rows, and the third item fills rows 4 and 5.
  // The count must agree with what linha reaches in the loop, or the statement would run with rows
  // left unfilled.
  DefinirSQL(*historico, SqlHistoricoEstoque(static_cast<int>(itens.size()) * 2));
  int linha = 0;
  for (const ItemTransferencia& item : itens) {
    const QString tipo = ehProduto(item) ? QStringLiteral("M") : QStringLiteral("C");
    MovimentoEstoque saida{.idMaterial = item.idProduto,
                           .sTipoMovimento = QStringLiteral("S"),
                           .dQuantidade = item.quantidade,
                           .sTipo = tipo,
                           .dData = data,
                           .idSetor = item.idSetorOrigem,
                           .idSetorDestino = item.idSetorDestino,
                           .idUsuario = idUsuario};
    LancarMovimentoEstoque(conexao, saida);
    // The entry is a copy of the exit, so item, quantity, kind, date and user cannot differ
    // between the two. Just the direction and the sectors change: the destination becomes the
    // sector it moves in, and idSetorDestino goes back to 0.
    MovimentoEstoque entrada = saida;
    entrada.sTipoMovimento = QStringLiteral("E");
    entrada.idSetor = item.idSetorDestino;
    entrada.idSetorDestino = 0;
    LancarMovimentoEstoque(conexao, entrada);
    for (const QString& sentido : {QStringLiteral("SAIDA"), QStringLiteral("ENTRADA")})
      ValoresHistoricoEstoque(*historico, linha++,
                              {.sTipo = sentido,
                               .sModulo = QStringLiteral("TRANSFERENCIA"),
                               .idProduto = item.idProduto,
                               .dQuantidade = item.quantidade,
                               .idFornecedor = -1,
                               .idVenda = -1,
                               .idVendaItem = -1,
                               .idUsuario = idUsuario,
                               .dData = registro});
  }
  // Runs once, after the loop has filled every row, and before the commit so that movements and
  // history are kept together.
  historico->ExecSQL();
  tx.commit();
}
