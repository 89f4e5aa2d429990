#pragma once
// The iFood payment codes an installation comes with (PGTOS_IFOOD), at their
// fixed ids: the default mapping of the payment-code screen addresses the rows
// by id, and Kestrova's upgrade and the companion's schema additions write
// the same rows. TIPO 0 online, 1 card machine, 2 voucher; CASH (-1) is none
// of the three.
#include <QString>
#include <span>

struct CodigoPagamentoIFood {
  int id;
  const char* code;
  const char* descricao;  // UTF-8
  int tipo;
};

// The 77 codes in id order.
std::span<const CodigoPagamentoIFood> CodigosPagamentoIFood();
// The code's row; null for a code outside the list.
const CodigoPagamentoIFood* CodigoPagamentoIFoodPorCode(const QString& code);
