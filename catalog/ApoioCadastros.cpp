/*
 * Gives the register forms a confirmed exclusion, the filling of city and state from a city code,
 * and a postal-code lookup in the local tables. The three are independent and keep no state
 * between calls.
 */
#include "catalog/ApoioCadastros.h"

#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"
#include "shell/SqlHelpers.h"

bool ExcluirRegistroInativando(const QString& sql, const QVariantList& valores) {
  if (ui::Mensagem(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita"),
                   QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) != ui::Yes)
    return false;
  // Only database errors lead to the second question. The second run happens inside the handler,
  // so an error there is not caught here and reaches the caller.
  try {
    ExecutarSQLParametros(sql, valores);
  } catch (const db::Error&) {
    if (ui::Mensagem(QStringLiteral("Erro ao excluir o registro. A exclusão não é possível caso o item já tenha sido "
                                    "usado no sistema. Gostaria de inativar o item?"),
                     QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Error, ui::No) == ui::Yes)
      ExecutarSQLParametros(sql, valores);
  }
  return true;
}

void AplicarCidade(db::Field& cidade, db::Field& nome, db::Field& uf) {
  if (cidade.IsNull()) return;
  // The left join keeps a city that has no state: its name is written and uf receives a null.
  auto q = AbrirConsulta(QStringLiteral("select cid.cid_002, est.est_003 from cidades cid"
                                                " left join estados est on est.est_001 = cid.est_001"
                                                " where cid.cid_001 = :cidade"),
                                 {cidade.AsInteger()});
  if (q->IsEmpty()) {
    ui::Aviso(QStringLiteral("Cidade") + QStringLiteral(" não encontrada(o)!"));
    // The code is cleared before Abort, which leaves the function; the lines below would otherwise
    // read a row that does not exist.
    cidade.Clear();
    ui::Abort();
  }
  nome.setValue(q->Fields(0).Value());
  uf.setValue(q->Fields(1).Value());
}

// The left joins return the postal code's row even when its city or state is missing, with those
// columns null.
std::unique_ptr<db::Query> ConsultarCepLocal(const QString& cep) {
  return AbrirConsulta(QStringLiteral("select cep.cid_001, cid.cid_002, cep.cep_003, cep.cep_004, est.est_003 from ceps cep"
                                      " left join cidades cid on cid.cid_001 = cep.cid_001"
                                      " left join estados est on est.est_001 = cid.est_001"
                                      " left join paises pai on pai.pai_001 = est.pai_001"
                                      " where cep.cep_002 = :cep"),
                       {cep});
}
