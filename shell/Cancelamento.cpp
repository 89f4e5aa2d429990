/*
 * Cancels a whole sale or a single line of it, and writes the audit rows for cancellations and for
 * transfers between tables. Both cancellations have three phases: checks and questions with no
 * transaction open, then the writes in one transaction, then tickets, log and messages after the
 * commit. Inside the transaction the order counts, because several steps pick the items by the
 * state that a later step changes. Printing, the item dialog, freeing the table and notifying the
 * store go through a set of replaceable functions shared by the process, which has to be installed
 * first. Stock goes back according to the movements recorded for the item.
 */
#include "shell/Cancelamento.h"

#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Caixa.h"
#include "shell/ContaCliente.h"
#include "shell/DailyLog.h"
#include "shell/Estoque.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

// Lengths of the text columns the cancellation writes.
constexpr int kTamanhoTextoVenda = 500;     // VENDA.ven_027
// Texts are cut to this length before they are bound, as PostgreSQL rejects a value too long for
// its column and the error would undo the cancellation.
constexpr int kTamanhoJustificativa = 400;  // CANCELAMENTOS(_ITEM).justificativa, VENDAITEM.justificativa_cancelamento

// Stands in when no reason was asked for, so the audit row and the ticket still carry a text.
const QString kJustificativaItemPadrao = QStringLiteral("Cancelamento item MESAS");

// The one set of services of the process, built empty on first use. DefinirServicosCancelamento
// replaces it, and exigir tests its members before use.
ServicosCancelamento& servicos() {
  static ServicosCancelamento s;
  return s;
}

// A service the cancellation may use, checked before anything is written.
void exigir(bool instalado, const char* nome) {
  // A missing service is a setup error of the program and not something the operator can mend,
  // hence logic_error instead of a message on screen.
  if (!instalado) throw std::logic_error(std::string("serviço de cancelamento não instalado: ") + nome);
}

// Compares with a tolerance because quantities are binary fractions: 0.1 + 0.2 differs from 0.3 by
// about 5.6e-17 and still counts as equal.
bool MesmaQuantidade(double a, double b) { return std::fabs(a - b) < 1e-9; }

// ---------------------------------------------------------------- sale

// Why the sale cannot be cancelled (empty: it can).
QString RecusaCancelamentoVenda(int idVenda) {
  // A plain read without a lock, good for an early message only. Between two terminals the UPDATE
  // in MarcarVendaCancelada decides.
  auto q = AbrirConsulta(QStringLiteral("SELECT SIT_001 FROM VENDA WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  if (q->IsEmpty()) return QStringLiteral("Venda %1 não encontrada!").arg(idVenda);
  if (q->FieldByName(QStringLiteral("SIT_001")).AsInteger() == 2)
    return QStringLiteral("A venda %1 já está cancelada!").arg(idVenda);
  return QString();
}

// What the steps after the commit need of the sale.
struct VendaCancelada {
  // The defaults are what remains when the sale row is not found: no amount, channel 0 and no
  // store order.
  double dTotal = 0.0;
  int iCanal = 0;
  QString sPedidoLoja;
};

// Marks the sale cancelled; false when another terminal cancelled it since it
// was checked (or it is gone), and then nothing was written.
bool MarcarVendaCancelada(int idVenda, int usuario, const QDateTime& agoraServidor, const QString& justificativa) {
  // The values are matched to the distinct parameter names in the order they first appear, so
  // :DATA and :USUARIO are used twice but given once. A second terminal waits on the row lock and
  // then, under read committed, finds state 2 and changes nothing. IS DISTINCT FROM also lets a
  // NULL state be cancelled. The reason is added after the existing text, so an overflow cuts the
  // end of the reason first.
  const int linhas = ExecutarSQLParametros(
      QStringLiteral("UPDATE VENDA "
                     "   SET SIT_001 = 2, "
                     "       DAT_001_2 = :DATA, "
                     "       DAT_001_3 = :DATA, "
                     "       USU_001_2 = :USUARIO, "
                     "       USU_001_3 = :USUARIO, "
                     "       IFOOD_CANCELADO_AUTOMATICO = FALSE, "
                     "       CANCELOU_SISTEMA = TRUE, "
                     "       VEN_027 = LEFT(COALESCE(VEN_027, '') || ' ' || CAST(:JUSTIFICATIVA AS TEXT), %1) "
                     " WHERE VEN_001 = :VENDA AND EMP_001 = :EMP "
                     "   AND SIT_001 IS DISTINCT FROM 2")
          .arg(kTamanhoTextoVenda),
      ArrayDeVariant(agoraServidor, usuario, justificativa, idVenda, Projeto.iEmp));
  // The number of rows changed tells who won; the other steps of CancelarVenda run only on true.
  return linhas > 0;
}

void CancelarContasReceber(int idVenda, int usuario, const QDateTime& agoraServidor) {
  ExecutarSQLParametros(QStringLiteral("UPDATE CRECEBER "
                                       "   SET ID_SITUACAO = 2, ID_USUARIO_CANCELAMENTO = :USUARIO, "
                                       "       DATA_CANCELAMENTO = :DATA "
                                       " WHERE ID_VENDA = :VENDA AND ID_EMPRESA = :EMP"),
                        ArrayDeVariant(usuario, agoraServidor, idVenda, Projeto.iEmp));
  // Only instalments in situation 4 change; those in another situation keep it. The subquery finds
  // the receivables by sale and not by situation, so the update just above does not hide them.
  ExecutarSQLParametros(QStringLiteral("UPDATE CRECEBER_PARCELA SET ID_SITUACAO = 2 "
                                       " WHERE ID_SITUACAO = 4 "
                                       "   AND ID_CRECEBER IN (SELECT ID_CRECEBER FROM CRECEBER "
                                       "                        WHERE ID_VENDA = :VENDA AND ID_EMPRESA = :EMP)"),
                        ArrayDeVariant(idVenda, Projeto.iEmp));
}

// Reverses the sale's cash movements that are neither reversals themselves nor
// reversed already (EstornarMovimentoCaixa writes "Estorno do movimento <n>"
// into the session of movement n). Movements of closed sessions stay.
void EstornarCaixaVenda(int idVenda) {
  // The note text is the only link between a movement and its reversal. If item 5 carries "Estorno
  // do movimento 3", the first NOT EXISTS drops item 3 and the second drops item 5. The wording
  // must stay identical to what EstornarMovimentoCaixa writes, or movements would be reversed
  // again.
  auto q = AbrirConsulta(
      QStringLiteral("SELECT CI.ID_CAIXA, CI.ITEM FROM CAIXAITEM CI "
                     " WHERE CI.ID_VENDA = :VENDA AND CI.ID_EMPRESA = :EMP "
                     "   AND NOT EXISTS (SELECT 1 FROM CAIXAITEM E "
                     "                    WHERE E.ID_CAIXA = CI.ID_CAIXA AND E.ID_EMPRESA = CI.ID_EMPRESA "
                     "                      AND E.OBSERVACAO = 'Estorno do movimento ' || CI.ITEM) "
                     "   AND NOT EXISTS (SELECT 1 FROM CAIXAITEM O "
                     "                    WHERE O.ID_CAIXA = CI.ID_CAIXA AND O.ID_EMPRESA = CI.ID_EMPRESA "
                     "                      AND CI.OBSERVACAO = 'Estorno do movimento ' || O.ITEM) "
                     " ORDER BY CI.ID_CAIXA, CI.ITEM"),
      ArrayDeVariant(idVenda, Projeto.iEmp));
  // The result of the call is not used: false, for a session no longer open, moves on to the next
  // movement. An exception still leaves the loop and the whole cancellation fails.
  for (q->First(); !q->Eof(); q->Next())
    EstornarMovimentoCaixa(q->FieldByName(QStringLiteral("ID_CAIXA")).AsInteger(),
                           q->FieldByName(QStringLiteral("ITEM")).AsInteger(), Projeto.iEmp);
}

// The active items give back what they took, each with its line in the stock history.
void RetornarEstoqueVenda(int idVenda, const QString& justificativa) {
  // Selects the items by state 4, so it has to run before CancelarVenda sets them to 2; afterwards
  // it would find nothing to give back.
  auto q = AbrirConsulta(QStringLiteral("SELECT ITE_001, ITE_002, ITE_006, ID_VENDAITEM FROM VENDAITEM "
                                        " WHERE VEN_001 = :VENDA AND EMP_001 = :EMP AND SIT_001 = 4 "
                                        " ORDER BY ITE_001"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  for (q->First(); !q->Eof(); q->Next())
    EstornarEstoqueItemVenda(ConexaoPrincipal(),
                             {.idVenda = idVenda,
                              .item = q->FieldByName(QStringLiteral("ITE_001")).AsInteger(),
                              .quantidade = q->FieldByName(QStringLiteral("ITE_002")).AsFloat(),
                              .inteiro = true,
                              .observacao = QStringLiteral("ESTORNO DE VENDA ") +
                                            q->FieldByName(QStringLiteral("ITE_006")).AsString().trimmed(),
                              .modulo = QStringLiteral("CANCELAMENTO"),
                              .obsHistorico = justificativa,
                              .idRegistro = q->FieldByName(QStringLiteral("ID_VENDAITEM")).AsInteger()});
}

// What the sale put on the customer's account comes back (and its unpaid
// receivables are cancelled once more).
void EstornarContaClienteVenda(int idVenda) {
  // Does not check whether the amounts were returned before. That they are returned once rests on
  // MarcarVendaCancelada letting a single cancellation through.
  auto q = AbrirConsulta(QStringLiteral("SELECT ID_CLIENTE, VALOR FROM MOVIMENTOCONTACLIENTE "
                                        " WHERE ID_VENDA = :VENDA AND ID_EMPRESA = :EMP AND TIPO_MOVIMENTO = 'S'"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  for (q->First(); !q->Eof(); q->Next())
    LancarMovimentoContaCliente(Projeto.iEmp, q->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(),
                                Projeto.iUsuario, q->FieldByName(QStringLiteral("VALOR")).AsFloat(),
                                QStringLiteral("E"), QStringLiteral("Estono de venda"), app::agora(), QVariant(idVenda),
                                true, 0, false, false);
}

// Called inside the transaction, so that the ticket and the notice after the commit need no
// further read of the sale.
VendaCancelada LerVendaCancelada(int idVenda) {
  VendaCancelada v;
  auto q = AbrirConsulta(QStringLiteral("SELECT VEN_009, CANAL, PEDIDO_IFOOD FROM VENDA "
                                        " WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  if (!q->IsEmpty()) {
    v.dTotal = q->FieldByName(QStringLiteral("VEN_009")).AsFloat();
    v.iCanal = q->FieldByName(QStringLiteral("CANAL")).AsInteger();
    v.sPedidoLoja = q->FieldByName(QStringLiteral("PEDIDO_IFOOD")).AsString();
  }
  return v;
}

// ---------------------------------------------------------------- item

struct ItemVenda {
  // The line as it was before the operator is asked anything. The amounts and the remaining
  // quantity of the cancellation are worked out from this copy.
  int iItem = 0;
  int idMaterial = 0;
  double dQtde = 0.0;
  double dValorUnitario = 0.0;
  // Above 0 it ties the lines of one package together: CancelarItemVenda takes the lines of the
  // sale with the same value.
  int iTouchPai = 0;
  QString sDescricao;
};

bool LerItemVenda(int iItem, int idVenda, ItemVenda& item) {
  // A line in one of the listed states, or with a NULL state, is not found and so cannot be
  // cancelled. The LEFT JOIN keeps a line whose product is missing from MATERIAIS; only its
  // description is then blank.
  auto q =
      AbrirConsulta(QStringLiteral("SELECT VI.ITE_001, VI.MAT_001, VI.ITE_002, VI.ITE_003, VI.TOUCH_PAI, "
                                   "       M.MAT_003 AS DESCRICAO "
                                   "  FROM VENDAITEM VI "
                                   "  LEFT JOIN MATERIAIS M ON M.MAT_001 = VI.MAT_001 AND M.EMP_001 = VI.EMP_001 "
                                   " WHERE VI.EMP_001 = :EMP AND VI.VEN_001 = :VENDA AND VI.ITE_001 = :ITEM "
                                   "   AND VI.SIT_001 NOT IN (0, 1, 2, 3)"),
                    ArrayDeVariant(Projeto.iEmp, idVenda, iItem));
  if (q->IsEmpty()) return false;
  item.iItem = q->FieldByName(QStringLiteral("ITE_001")).AsInteger();
  item.idMaterial = q->FieldByName(QStringLiteral("MAT_001")).AsInteger();
  item.dQtde = q->FieldByName(QStringLiteral("ITE_002")).AsFloat();
  item.dValorUnitario = q->FieldByName(QStringLiteral("ITE_003")).AsFloat();
  item.iTouchPai = q->FieldByName(QStringLiteral("TOUCH_PAI")).AsInteger();
  item.sDescricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
  return true;
}

// What the operator chose to cancel.
enum class Escolha { Nada, Pacote, ItemInteiro, Parte };

// Asks in one of three ways, depending on the quantity and on whether a reason is required. The
// argument n gets a value only where a quantity is asked for; for a quantity up to 1 it stays as
// it was, and the caller uses the line's own quantity for ItemInteiro.
Escolha PerguntarQuantidade(const ItemVenda& item, double& n, QString& justificativa) {
  const double q = item.dQtde;
  const bool exigeJustificativa = frmmenu().LerBoolean(QStringLiteral("CKEXIGEJUSTIFICATIVACANCITEMMESA"), false);
  if (q <= 0) return Escolha::Nada;

  // One unit or a fraction such as 0.350 is cancelled whole, so there is no quantity to ask.
  if (q <= 1) {
    if (!exigeJustificativa)
      return Pergunta(QStringLiteral("Deseja cancelar este item?")) ? Escolha::ItemInteiro : Escolha::Nada;
    justificativa = ui::InputBox(QStringLiteral("Justificativa de cancelamento"),
                                 QStringLiteral("Informe o motivo do cancelamento"), QString())
                        .trimmed();
    // The text was trimmed, so a reason made of spaces is refused like an empty one.
    if (justificativa.isEmpty()) {
      ui::Aviso(QStringLiteral("O Motivo do cancelamento é obrigatório, refaça o processo."));
      return Escolha::Nada;
    }
    return Escolha::ItemInteiro;
  }

  if (!exigeJustificativa) {
    // The box opens with the full quantity, so confirming it unchanged cancels the whole item.
    // Dismissing it goes to ui::Abort(), whereas the other refusals return Nada.
    QString valor = txt::FloatToStr(q);
    if (!ui::InputQuery(QStringLiteral("Cancelamento de item"), QStringLiteral("Informe a quantidade a cancelar"),
                        valor))
      ui::Abort();
    // Text that is not a number becomes 0 and is caught by the next test.
    n = txt::StrToFloatDef(valor, 0.0);
    // A negative quantity would add to the item instead of cancelling it.
    if (n <= 0) {
      ui::Aviso(QStringLiteral("Quantidade inválida, verifique..."));
      return Escolha::Nada;
    }
    // With 3 on the line, 3.5 is refused, 2 cancels a part, and a value within the tolerance of 3
    // cancels the whole. Without the tolerance a rounding remainder could be refused as too much
    // or leave a tiny quantity on the line.
    if (n > q && !MesmaQuantidade(n, q)) {
      ui::Aviso(QStringLiteral("Quantidade máxima atingida, verifique..."));
      return Escolha::Nada;
    }
    return MesmaQuantidade(n, q) ? Escolha::ItemInteiro : Escolha::Parte;
  }

  if (!servicos().DialogoCancelarItem(q, n, justificativa)) return Escolha::Nada;
  justificativa = justificativa.trimmed();
  // The limits are applied again to what the dialog gives back, so a quantity outside the line's
  // range never reaches the update. No message is shown here.
  if (n <= 0 || (n > q && !MesmaQuantidade(n, q))) return Escolha::Nada;
  return MesmaQuantidade(n, q) ? Escolha::ItemInteiro : Escolha::Parte;
}

// The sale's discount goes away with any item cancellation; true when there
// was one (the operator has to enter it again). VEN_009 is the items' total
// (fn_calcula_total_venda, which the cancellation runs): a discount was never
// taken out of it, so nothing is put back into it.
bool DesfazerDescontoVenda(int idVenda) {
  auto q = AbrirConsulta(QStringLiteral("SELECT ID FROM VENDADESCONTO WHERE ID_VENDA = :VENDA ORDER BY ID"),
                         ArrayDeVariant(idVenda));
  // Without a discount row nothing is written, and the caller does not show the notice about
  // entering the discount again.
  if (q->IsEmpty()) return false;
  const int id = q->FieldByName(QStringLiteral("ID")).AsInteger();
  ExecutarSQLParametros(QStringLiteral("DELETE FROM VENDADESCONTO WHERE ID = :ID"), ArrayDeVariant(id));
  // The discount is held in three places: its own row, the sale's VEN_007 and DESCONTO_TOTAL, and
  // DESCONTO on each item. They are cleared together, and since TotalDescontoCaixa sums
  // DESCONTO_TOTAL, the session's discount total falls as well.
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET VEN_007 = 0, DESCONTO_TOTAL = 0 "
                                       " WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
                        ArrayDeVariant(idVenda, Projeto.iEmp));
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDAITEM SET DESCONTO = 0 WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
                        ArrayDeVariant(idVenda, Projeto.iEmp));
  return true;
}

}  // namespace

// Works out per product and sector what to give back and posts one entry, with one history line,
// for each. The recorded movements come first; only a quantity they do not cover is returned
// without one. The state and quantity on the sale line are not read, so it may run before or after
// the line is updated.
void EstornarEstoqueItemVenda(db::Connection& c, const EstornoEstoqueItem& e) {
  auto item = AbrirConsulta(c,
                            QStringLiteral("SELECT VI.MAT_001, COALESCE(VI.TIPO_PRODUTO, 0) AS TIPO_PRODUTO, "
                                           "       COALESCE(K.TRABALHA_KIT, FALSE) AS PARTE_KIT "
                                           "  FROM VENDAITEM VI "
                                           "  LEFT JOIN MATERIAIS K ON K.MAT_001 = VI.PRODUTO_REFERENCIA "
                                           "       AND K.EMP_001 = VI.EMP_001 "
                                           " WHERE VI.VEN_001 = :VENDA AND VI.EMP_001 = :EMP AND VI.ITE_001 = :ITEM"),
                            ArrayDeVariant(e.idVenda, Projeto.iEmp, e.item));
  // No such line in the sale: nothing is returned and no error is raised.
  if (item->IsEmpty()) return;
  const int produto = item->FieldByName(QStringLiteral("MAT_001")).AsInteger();

  // What the item's sale movements took and still hold, per product and sector.
  struct Parte {
    int material, setor;
    double quantidade;
  };
  QVector<Parte> tomado;
  // Nets exits against entries, so 5 taken and 2 already returned leave 3. A NULL sector is
  // grouped as 0. The order by first movement decides which sector is refilled first when only
  // part of the quantity goes back.
  auto q = AbrirConsulta(c,
                         QStringLiteral("SELECT ID_MATERIAL, COALESCE(ID_SETOR, 0) AS SETOR, "
                                        "       SUM(CASE WHEN TIPO_MOVIMENTO = 'E' THEN -QUANTIDADE "
                                        "                ELSE QUANTIDADE END) AS LIQUIDO "
                                        "  FROM MOVIMENTOESTOQUE "
                                        " WHERE ID_VENDA = :VENDA AND ID_VENDAITEM = :ITEM AND ID_EMPRESA = :EMP "
                                        " GROUP BY ID_MATERIAL, COALESCE(ID_SETOR, 0) "
                                        " ORDER BY MIN(ID_MOVIMENTO)"),
                         ArrayDeVariant(e.idVenda, e.item, Projeto.iEmp));
  for (q->First(); !q->Eof(); q->Next()) {
    const double liquido = q->FieldByName(QStringLiteral("LIQUIDO")).AsFloat();
    // Drops balances of zero or below, and the tiny remainders left by adding fractions.
    if (liquido > 1e-9)
      tomado.push_back({q->FieldByName(QStringLiteral("ID_MATERIAL")).AsInteger(),
                        q->FieldByName(QStringLiteral("SETOR")).AsInteger(), liquido});
  }
  // The item's own product: what its movements still hold (all of it, or up
  // to the quantity cancelled), and whatever of the quantity no movement names
  // from the product's own sector, unless the item is a kit part, which took none.
  const bool parteKit = item->FieldByName(QStringLiteral("TIPO_PRODUTO")).AsInteger() == 1 &&
                        item->FieldByName(QStringLiteral("PARTE_KIT")).AsBoolean();
  QVector<Parte> devolver;
  double vinculado = 0;
  for (const Parte& p : tomado)
    if (p.material == produto) vinculado += p.quantidade;
  // A whole cancellation returns all that the movements still hold, even if it exceeds the line's
  // quantity; a partial one stops at the quantity cancelled.
  double resta = e.inteiro ? vinculado : std::min(e.quantidade, vinculado);
  for (const Parte& p : tomado) {
    if (p.material != produto) {
      // Other products recorded under the line return only with the whole item; when a part is
      // cancelled they stay taken.
      if (e.inteiro) devolver.push_back(p);  // an add-on goes back with its whole item
      continue;
    }
    // Spreads the quantity over the sectors in order. Cancelling 2 when sector 1 holds 1.5 and
    // sector 2 holds 1 returns 1.5 to the first and 0.5 to the second.
    const double qtd = std::min(resta, p.quantidade);
    if (qtd > 1e-9) devolver.push_back({p.material, p.setor, qtd});
    resta -= qtd;
  }
  // The part no movement explains: 3 cancelled with 1 on record leaves 2, which go to the sector
  // BuscarSetorProduto gives. When the movements hold more than was cancelled the result is
  // negative and nothing is added.
  const double semMovimento = e.quantidade - vinculado;
  if (semMovimento > 1e-9 && !parteKit) devolver.push_back({produto, BuscarSetorProduto(produto), semMovimento});
  const int registro = e.idRegistro > 0 ? e.idRegistro : e.item;
  for (const Parte& p : devolver) {
    // The entry goes to the sector the goods were taken from, which may differ from the product's
    // present one.
    LancarMovimentoEstoque(c, {.idMaterial = p.material,
                               .sTipoMovimento = QStringLiteral("E"),
                               .sObservacao = e.observacao,
                               .dQuantidade = p.quantidade,
                               .idVenda = e.idVenda,
                               .idVendaItem = registro,
                               .bMovimentarComposicao = true,
                               .idSetor = p.setor});
    RegistrarHistoricoEstoque(c, QStringLiteral("ENTRADA"), e.modulo, p.material, p.quantidade, 0.0, 0.0, -1,
                              e.idVenda, registro, e.obsHistorico);
  }
}

// Replaces the whole set, not single members: one left unset in the new set is missing from then
// on. The earlier set is returned, so a caller can put it back afterwards.
ServicosCancelamento DefinirServicosCancelamento(ServicosCancelamento novos) {
  ServicosCancelamento anteriores = std::move(servicos());
  servicos() = std::move(novos);
  return anteriores;
}

// ==================================================================== CancelarVenda

bool CancelarVenda(int idVenda, int idUsuario, const QString& sJustificativa, bool bEstornarCaixa,
                   bool bRetornarEstoque, bool bEstornarContaCliente, bool bSilencioso, int iMesa) {
  const ServicosCancelamento& s = servicos();
  // All three are tested now although two are used only after the commit; finding one missing at
  // that point would leave a cancelled sale without its ticket or notice.
  exigir(bool(s.LiberarMesa), "LiberarMesa");
  exigir(bool(s.ImprimirTicketVenda), "ImprimirTicketVenda");
  exigir(bool(s.AvisarLojaCancelamento), "AvisarLojaCancelamento");
  // A user number below 1 means the user of the session.
  const int usuario = idUsuario < 1 ? Projeto.iUsuario : idUsuario;

  // A sale cancelled twice would reverse its cash and raise the customer's
  // balance twice: refuse before asking anything.
  const QString recusa = RecusaCancelamentoVenda(idVenda);
  // Shown even when bSilencioso is set; that flag only holds back the success message at the end.
  if (!recusa.isEmpty()) {
    ui::Aviso(recusa);
    return false;
  }

  QString justificativa = sJustificativa.trimmed();
  if (justificativa.isEmpty()) {
    // Asked only when the caller brought no reason. It comes before the transaction, so no row
    // stays locked while the operator types.
    SolicitarJustificativa(QStringLiteral("Justificativa de Cancelamento"), QStringLiteral("Venda"),
                           QString::number(idVenda), iMesa, justificativa);
    justificativa = justificativa.trimmed();
  }
  if (justificativa.isEmpty()) {
    ui::Informacao(QStringLiteral("É necessário uma justificativa!"));
    // Giving up leaves the sale as it is, but the integration status is set just as after a
    // completed cancellation.
    AtualizarStatusIntegracaoVenda(idVenda, false);
    return false;
  }

  // Every write of the cancellation in one transaction: a failure half-way
  // leaves the sale as it was. Nothing in here asks the user anything.
  VendaCancelada venda;
  bool cancelada = false;
  {
    // Leaving this block without commit(), by an exception or because another terminal was first,
    // keeps none of the writes.
    db::TransactionScope tx(frmmenu().Conexao());
    // One reading of the server's clock serves the sale and its receivables, so both carry the
    // same moment.
    const QDateTime agoraServidor = AgoraServidor();
    // Comes first because it locks the sale row. The steps below reverse cash, stock and customer
    // balance and must not be run by two terminals.
    cancelada = MarcarVendaCancelada(idVenda, usuario, agoraServidor, justificativa);
    if (cancelada) {
      CancelarContasReceber(idVenda, usuario, agoraServidor);
      // Taking the closing out of state 1 is what removes the sale's receipts from
      // SaldoCaixaAtual, with or without a reversal in the cash session.
      ExecutarSQLParametros(
          QStringLiteral("UPDATE ENCERRAVENDA SET SIT_001 = 2 WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
          ArrayDeVariant(idVenda, Projeto.iEmp));
      if (bEstornarCaixa) EstornarCaixaVenda(idVenda);
      // Must stay above the update of the items, which moves them out of the state this routine
      // looks for.
      if (bRetornarEstoque) RetornarEstoqueVenda(idVenda, justificativa);
      if (bEstornarContaCliente) EstornarContaClienteVenda(idVenda);
      s.LiberarMesa(Projeto.iEmp, idVenda);

      venda = LerVendaCancelada(idVenda);
      RegistrarCancelamentoVenda(idVenda, justificativa, venda.dTotal);
      // Also needs the items before their update: it writes an audit row only for those not yet in
      // state 2.
      RegistrarCancelamentoItensVenda(idVenda, justificativa);
      // The last change to the items, after the stock and the audit rows have read them.
      ExecutarSQLParametros(QStringLiteral("UPDATE VENDAITEM "
                                           "   SET SIT_001 = 2, "
                                           "       JUSTIFICATIVA_CANCELAMENTO = 'CANCELAMENTO VENDA FINALIZADA', "
                                           "       ID_USUARIO_CANCELAMENTO = :USUARIO "
                                           " WHERE VEN_001 = :VENDA AND EMP_001 = :EMP"),
                            ArrayDeVariant(usuario, idVenda, Projeto.iEmp));
      AtualizarStatusIntegracaoVenda(idVenda, false);
      tx.commit();
    }
  }
  if (!cancelada) {
    // Another terminal cancelled it between the check and the update.
    ui::Aviso(QStringLiteral("A venda %1 já está cancelada!").arg(idVenda));
    return false;
  }

  // Printing and messages wait until the commit, so a printer fault cannot undo the cancellation
  // and no lock is held while a dialog is open.
  s.ImprimirTicketVenda(idVenda, justificativa, QStringLiteral("CAIXA"), venda.dTotal);
  GravarLogDiario(txt::Format(QStringLiteral("Cancelou Venda: %d, Justificativa: %s"), {idVenda, justificativa}), 0);
  if (!bSilencioso) ui::Informacao(QStringLiteral("Venda cancelada com sucesso!"));
  // Only sales of channel 2 are reported to the store. An order number that does not read as an
  // integer is passed as 0.
  if (venda.iCanal == 2) {
    // The sale stays cancelled whatever the store answers.
    s.AvisarLojaCancelamento(txt::StrToIntDef(venda.sPedidoLoja, 0));
  }
  return true;
}

// ==================================================================== CancelarItemVenda

double CancelarItemVenda(int iItem, int idVenda, const QString& sOrigem, double& dQtdeCancelada) {
  // With Chamador no stock is moved here: the caller has to return it, using the quantity it gets
  // back.
  return CancelarItemVenda(iItem, idVenda, sOrigem, dQtdeCancelada, RetornoEstoqueCancelamento::Chamador);
}

double CancelarItemVenda(int iItem, int idVenda, const QString& sOrigem, double& dQtdeCancelada,
                         RetornoEstoqueCancelamento retorno) {
  // Tested before any question, even though the dialog is needed only when a reason is required
  // and the quantity is above 1.
  exigir(bool(servicos().DialogoCancelarItem), "DialogoCancelarItem");
  exigir(bool(servicos().ImprimirTicketItem), "ImprimirTicketItem");
  // Set first, so the early exits leave 0 here, matching the 0.0 they return.
  dQtdeCancelada = 0.0;
  ItemVenda item;
  if (!LerItemVenda(iItem, idVenda, item)) return 0.0;

  Escolha escolha = Escolha::Nada;
  double n = 0.0;
  QString justificativa;
  // Answering no to the package question does not end the cancellation; it goes on with this line
  // alone.
  if (item.iTouchPai > 0 &&
      Pergunta(QStringLiteral("Este item está relacionado a um produto tipo PACOTE. Deseja cancelar todos os itens "
                                  "deste pacote?")))
    escolha = Escolha::Pacote;
  else
    escolha = PerguntarQuantidade(item, n, justificativa);
  if (escolha == Escolha::Nada) return 0.0;

  // For a package this is the quantity of the line chosen, not the sum of its lines, and it is
  // also the value returned.
  const double cancelada = escolha == Escolha::Parte ? n : item.dQtde;
  const bool inteiro = escolha == Escolha::ItemInteiro;
  // Taken before the default text is filled in, so the sale line stores only what the operator
  // entered, while the audit row and the ticket get the default.
  const QString justificativaItem = justificativa.left(kTamanhoJustificativa);
  if (justificativa.isEmpty()) justificativa = kJustificativaItemPadrao;
  // Unit price times the quantity cancelled: 12.50 and 2 give 25.00.
  const double valorCancelado = txt::ArredondarMoeda(item.dValorUnitario * cancelada);

  bool descontoDesfeito = false;
  {
    // The questions have been answered by now, so the transaction covers database work only.
    db::TransactionScope tx(frmmenu().Conexao());
    // The items this cancellation takes, read before they change: this one
    // (whole or in part) or every active item of its package.
    struct Cancelado {
      int item;
      double quantidade;
      bool inteiro;
      QString descricao;
    };
    QVector<Cancelado> cancelados;
    if (escolha == Escolha::Pacote) {
      // Read before the switch changes the state, because the filter on state 4 would no longer
      // find these lines for the return of stock.
      auto p = AbrirConsulta(QStringLiteral("SELECT VI.ITE_001, VI.ITE_002, M.MAT_003 FROM VENDAITEM VI "
                                            "  LEFT JOIN MATERIAIS M ON M.MAT_001 = VI.MAT_001 AND M.EMP_001 = VI.EMP_001 "
                                            " WHERE VI.EMP_001 = :EMP AND VI.VEN_001 = :VENDA AND VI.TOUCH_PAI = :PAI "
                                            "   AND VI.SIT_001 = 4 ORDER BY VI.ITE_001"),
                             ArrayDeVariant(Projeto.iEmp, idVenda, item.iTouchPai));
      for (p->First(); !p->Eof(); p->Next())
        cancelados.push_back({p->Fields(0).AsInteger(), p->Fields(1).AsFloat(), true, p->Fields(2).AsString()});
    } else {
      cancelados.push_back({item.iItem, cancelada, inteiro, item.sDescricao});
    }
    switch (escolha) {
      case Escolha::Pacote:
        // Uses the same filter as the list above, so lines of the package cancelled earlier are
        // left as they are.
        ExecutarSQLParametros(QStringLiteral("UPDATE VENDAITEM "
                                             "   SET SIT_001 = 2, ID_USUARIO_CANCELAMENTO = :USUARIO, "
                                             "       JUSTIFICATIVA_CANCELAMENTO = 'Cancelamento Item PACOTE' "
                                             " WHERE EMP_001 = :EMP AND VEN_001 = :VENDA AND TOUCH_PAI = :PAI "
                                             "   AND SIT_001 = 4"),
                              ArrayDeVariant(Projeto.iUsuario, Projeto.iEmp, idVenda, item.iTouchPai));
        break;
      case Escolha::ItemInteiro:
        ExecutarSQLParametros(
            QStringLiteral("UPDATE VENDAITEM "
                           "   SET SIT_001 = 2, ID_USUARIO_CANCELAMENTO = :USUARIO, "
                           "       JUSTIFICATIVA_CANCELAMENTO = :JUSTIFICATIVA, DATA_CANCELAMENTO = :DATA "
                           " WHERE EMP_001 = :EMP AND VEN_001 = :VENDA AND ITE_001 = :ITEM"),
            ArrayDeVariant(Projeto.iUsuario, justificativaItem, app::agora(), Projeto.iEmp, idVenda, item.iItem));
        break;
      case Escolha::Parte: {
        // The line stays active with what is left: 3 units at 10.00 less 1 become 2 units and a
        // total of 20.00. The print quantity follows, and the state is not touched.
        const double restante = item.dQtde - n;
        ExecutarSQLParametros(QStringLiteral("UPDATE VENDAITEM "
                                             "   SET ITE_002 = :QTDE, QUANTIDADE_IMPRESSAO = :QTDE, ITE_005 = :TOTAL "
                                             " WHERE EMP_001 = :EMP AND VEN_001 = :VENDA AND ITE_001 = :ITEM"),
                              ArrayDeVariant(restante, txt::Arredondar(item.dValorUnitario * restante, 2), Projeto.iEmp,
                                             idVenda, item.iItem));
        break;
      }
      // Cannot occur here, since Nada has already returned; the case keeps the switch complete
      // over the enum.
      case Escolha::Nada:
        break;
    }
    // One row for the line the operator chose, with its own quantity and amount, also when the
    // whole package was cancelled.
    RegistrarCancelamentoItem(idVenda, item.iItem, item.idMaterial, cancelada, valorCancelado, justificativa);
    // Works from the list read earlier, since the lines have changed by now. A part goes in with
    // inteiro false, which limits the return to the quantity cancelled.
    if (retorno == RetornoEstoqueCancelamento::Itens)
      for (const Cancelado& x : cancelados)
        EstornarEstoqueItemVenda(frmmenu().Conexao(),
                                 {.idVenda = idVenda,
                                  .item = x.item,
                                  .quantidade = x.quantidade,
                                  .inteiro = x.inteiro,
                                  .observacao = QStringLiteral("ESTORNO DE ITEM DA VENDA ") + x.descricao.trimmed(),
                                  .modulo = QStringLiteral("CANCELAMENTO ITEM")});
    descontoDesfeito = DesfazerDescontoVenda(idVenda);
    // Runs after the lines have changed, because the total is computed from them. Being in the
    // same transaction, the new total and the lines appear together.
    ExecutarSQLParametros(QStringLiteral("SELECT fn_calcula_total_venda(:VENDA, :EMP)"),
                          ArrayDeVariant(idVenda, Projeto.iEmp));
    tx.commit();
  }

  // Written only when a single line was cancelled whole; a package or a part leaves no entry in
  // the daily log.
  if (inteiro)
    GravarLogDiario(txt::Format(QStringLiteral("Cancelou Item: %d, Venda: %d, Justificativa: %s"),
                                {item.iItem, idVenda, justificativaItem}),
                    0);
  servicos().ImprimirTicketItem(idVenda, item.iItem, item.idMaterial, sOrigem, item.sDescricao, justificativa,
                                valorCancelado, cancelada);
  if (descontoDesfeito)
    ui::Informacao(QStringLiteral("Ao cancelar item, o desconto será cancelado e precisa ser informado novamente."));

  // The same quantity goes out twice, as argument and as result; anything above 0 means the
  // cancellation was committed.
  dQtdeCancelada = cancelada;
  return cancelada;
}

// ==================================================================== audit rows

void RegistrarCancelamentoVenda(int idVenda, const QString& sJustificativa, double dValor) {
  // Opens no transaction of its own. In CancelarVenda it runs inside the open one, so the audit
  // row is kept or lost together with the cancellation.
  ExecutarSQLParametros(
      QStringLiteral("INSERT INTO CANCELAMENTOS (ID_VENDA, ID_USUARIO, VALOR, DATA, IMPRIMIU, JUSTIFICATIVA) "
                     "VALUES (:VENDA, :USUARIO, :VALOR, :DATA, :IMPRIMIU, :JUSTIFICATIVA)"),
      ArrayDeVariant(idVenda, Projeto.iUsuario, dValor, app::agora(), LerImprimirCancelamentos(),
                     sJustificativa.left(kTamanhoJustificativa)));
}

// Records what the caller passes without reading the line, so the quantity and amount may be those
// of a part or of the whole.
void RegistrarCancelamentoItem(int idVenda, int iItem, int idMaterial, double dQtde, double dValor,
                               const QString& sJustificativa) {
  ExecutarSQLParametros(
      QStringLiteral("INSERT INTO CANCELAMENTOS_ITEM (ID_VENDA, ID_USUARIO, ITEM, QTDE, VALOR, DATA, IMPRIMIU, "
                     "                                JUSTIFICATIVA, ID_MATERIAL) "
                     "VALUES (:VENDA, :USUARIO, :ITEM, :QTDE, :VALOR, :DATA, :IMPRIMIU, :JUSTIFICATIVA, :MATERIAL)"),
      ArrayDeVariant(idVenda, Projeto.iUsuario, iItem, dQtde, dValor, app::agora(), LerImprimirCancelamentos(),
                     sJustificativa.left(kTamanhoJustificativa), idMaterial));
}

void RegistrarCancelamentoItensVenda(int idVenda, const QString& sJustificativa) {
  // Items already in state 2 are skipped, as their own cancellation was recorded at the time;
  // recording them again would count them twice. A NULL state is included.
  auto q = AbrirConsulta(QStringLiteral("SELECT ITE_001, MAT_001, ITE_002, ITE_005 FROM VENDAITEM "
                                        " WHERE VEN_001 = :VENDA AND EMP_001 = :EMP "
                                        "   AND SIT_001 IS DISTINCT FROM 2 "
                                        " ORDER BY ITE_001"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  // The prefix takes 26 of the 400 characters the column is cut to, so at most 374 characters of
  // the reason are kept.
  const QString justificativa = QStringLiteral("Cancelamento Total Venda: ") + sJustificativa;
  for (q->First(); !q->Eof(); q->Next())
    RegistrarCancelamentoItem(idVenda, q->FieldByName(QStringLiteral("ITE_001")).AsInteger(),
                              q->FieldByName(QStringLiteral("MAT_001")).AsInteger(),
                              q->FieldByName(QStringLiteral("ITE_002")).AsFloat(),
                              q->FieldByName(QStringLiteral("ITE_005")).AsFloat(), justificativa);
}

void RegistrarTransferenciaItem(int iMesaAnterior, int iMesaNova, int idVendaAnterior, int idVendaNova, int idMaterial,
                                int iItem, int idGarcom, double dQtde, double dValor, const QString& sObservacao) {
  // The values follow the order of the names in VALUES, not the order of the function's arguments:
  // product and item come before the two sales. Several neighbours are integers, so a swap would
  // be stored without an error. A waiter of 0 or less is stored as NULL, and the note is cut to
  // 200 characters.
  ExecutarSQLParametros(
      QStringLiteral("INSERT INTO HISTORICO_TRANSF_ITEM (MESA_ANTERIOR, MESA_NOVA, ID_MATERIAL, ITEM, DATA, USUARIO, "
                     "       OBSERVACAO, ID_VENDA_ANTERIOR, ID_VENDA_NOVA, ID_GARCOM, QTDE, VLR_TOTAL) "
                     "VALUES (:MESA_ANTERIOR, :MESA_NOVA, :ID_MATERIAL, :ITEM, :DATA, :USUARIO, :OBSERVACAO, "
                     "        :ID_VENDA_ANTERIOR, :ID_VENDA_NOVA, :ID_GARCOM, :QTDE, :VLR_TOTAL)"),
      ArrayDeVariant(iMesaAnterior, iMesaNova, idMaterial, iItem, app::agora(), Projeto.iUsuario, sObservacao.left(200),
                     idVendaAnterior, idVendaNova, idGarcom > 0 ? QVariant(idGarcom) : QVariant(), dQtde, dValor));
}

void RegistrarTransferenciaMesa(int iMesaAnterior, int iMesaNova, int idVendaAnterior, int idVendaNova,
                                const QString& sObservacao) {
  // Records the move of a whole table, with no product, quantity or amount. Here too the two sales
  // come last, after the note, and must keep that place.
  ExecutarSQLParametros(QStringLiteral("INSERT INTO HISTORICO_TRANSF_MESAS (MESA_ANTERIOR, MESA_NOVA, DATA, USUARIO, "
                                       "       OBSERVACAO, ID_VENDA_ANTERIOR, ID_VENDA_NOVA) "
                                       "VALUES (:MESA_ANTERIOR, :MESA_NOVA, :DATA, :USUARIO, :OBSERVACAO, "
                                       "        :ID_VENDA_ANTERIOR, :ID_VENDA_NOVA)"),
                        ArrayDeVariant(iMesaAnterior, iMesaNova, app::agora(), Projeto.iUsuario, sObservacao.left(200),
                                       idVendaAnterior, idVendaNova));
}
