#include "printing/CancelamentoImpressao.h"

#include "shell/Cancelamento.h"
#include "shell/Settings.h"

void ImprimeCancelamentoVenda(int idVenda, const QString& sJustificativa, const QString& sImpressora, double dValor) {
  RegistrarCancelamentoVenda(idVenda, sJustificativa, dValor);
  ImprimirTicketCancelamentoVenda(idVenda, sJustificativa, sImpressora, dValor);
}

void ImprimeCancelamentoItem(int idVenda, int iItem, int idMaterial, const QString& sOrigem, const QString& sDescricao,
                             const QString& sJustificativa, double dValor, double dQtde) {
  RegistrarCancelamentoItem(idVenda, iItem, idMaterial, dQtde, dValor, sJustificativa);
  ImprimirTicketCancelamentoItem(idVenda, iItem, idMaterial, sOrigem, sDescricao, sJustificativa, dValor, dQtde);
}

bool ImprimirTicketCancelamentoVenda(int idVenda, const QString& sJustificativa, const QString& sImpressora,
                                     double dValor) {
  if (!LerImprimirCancelamentos()) return false;
  // The ticket ("CANCELAMENTO VENDA", date and time, user, sale, value and
  // justification on the printer sImpressora) is not composed yet: nothing is
  // printed here until the POS ticket layouts are in place.
  (void)idVenda;
  (void)sJustificativa;
  (void)sImpressora;
  (void)dValor;
  return true;
}

bool ImprimirTicketCancelamentoItem(int idVenda, int iItem, int idMaterial, const QString& sOrigem,
                                    const QString& sDescricao, const QString& sJustificativa, double dValor,
                                    double dQtde) {
  if (!LerImprimirCancelamentos()) return false;
  // The ticket ("CANCELAMENTO ITEM" with the order, item, table, quantity and
  // description, on the production printer of the product) is not composed
  // yet: nothing is printed here until the POS ticket layouts are in place.
  (void)idVenda;
  (void)iItem;
  (void)idMaterial;
  (void)sOrigem;
  (void)sDescricao;
  (void)sJustificativa;
  (void)dValor;
  (void)dQtde;
  return true;
}
