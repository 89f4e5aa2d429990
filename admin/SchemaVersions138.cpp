// Version 138: the iFood payment codes the installation comes with.
#include "admin/SchemaVersions.h"
#include "shell/SqlHelpers.h"

namespace versoes {

namespace {

// The installed iFood payment codes at their fixed ids: the default mapping of
// the payment-code screen addresses the rows by id. TIPO 0 online, 1 card
// machine, 2 voucher; CASH is none of the three, as the companion writes it.
struct CodigoIfood {
  int id;
  const char* code;
  const char* descricao;
  int tipo;
};

constexpr CodigoIfood kCodigos[] = {
    {1, "IFOOD_CREDIT", "CARTÃO DE CRÉDITO OFFLINE", 1},
    {2, "IFOOD_ONLINE", "PAGAMENTO ONLINE IFOOD", 0},
    {3, "VIS", "VISA CRÉDITO", 1},
    {4, "MC", "MASTERCARD CRÉDITO", 1},
    {5, "ELO", "ELO CRÉDITO", 1},
    {6, "AM", "AMERICAN EXPRESS", 1},
    {7, "IFOOD_MEAL_VOUCHER", "TICKETS OFFLINE", 1},
    {8, "IFOOD_DEBIT", "CARTÃO DE DEBITO OFFLINE", 1},
    {9, "IFOOD_GIFT_CARD", "CARTEIRA DIGITAL IFOOD", 0},
    {10, "IFOOD_WALLET", "CARTEIRA DIGITAL", 0},
    {11, "DNR", "DINERS", 1},
    {12, "IFOOD_OTHER", "OUTROS", 0},
    {13, "HIPER", "HIPERCARD", 1},
    {14, "PIX", "PIX", 0},
    {15, "IFOOD_FOOD_VOUCHER", "VOUCHER", 0},
    {16, "CASH", "DINHEIRO", -1},
    {17, "CREDIT_VISA", "VISA ONLINE", 0},
    {18, "VR_REFEICAO", "VR REFEIÇÃO", 2},
    {19, "CREDIT_MASTERCARD", "MASTERCARD ONLINE", 0},
    {20, "CREDIT_ELO", "ELO ONLINE", 0},
    {21, "SODEXO_REFEICAO", "SODEXO REFEIÇÃO", 2},
    {22, "DEBIT_VISA", "VISA DÉBITO", 1},
    {23, "DEBIT_MASTERCARD", "MAESTRO", 1},
    {24, "TICKET_RESTAURANTE", "TICKET RESTAURANTE", 2},
    {25, "CREDIT_AMEX", "AMERICAN EXPRESS ONLINE", 0},
    {26, "CREDIT_DINERS", "DINERS ONLINE", 0},
    {27, "CREDIT_HIPERCARD", "HIPERCARD ONLINE", 0},
    {28, "GOODCARD", "GOODCARD", 1},
    {29, "BANRICOMPRAS", "BANRICOMPRAS CRÉDITO", 1},
    {30, "CHEQUE", "CHEQUE", 1},
    {31, "APPLE_PAY", "APPLE PAY", 0},
    {32, "CREDIT_HIPER", "HIPER ONLINE", 0},
    {33, "VERDECARD", "VERDECARD", 1},
    {34, "CREDSYSTEM", "CREDSYSTEM", 1},
    {35, "SOROCRED", "SOROCRED", 1},
    {36, "CABAL", "CABAL CRÉDITO", 1},
    {37, "DEBIT_ELO", "ELO DÉBITO", 1},
    {38, "CREDIT_CABAL", "CABAL ONLINE", 0},
    {39, "AURA", "AURA", 1},
    {40, "JCB", "JCB", 1},
    {41, "CREDZ", "CREDZ", 1},
    {42, "NUGO", "NUGO", 1},
    {43, "BANESCARD", "BANESCARD CRÉDITO", 1},
    {44, "DISCOVER", "DISCOVER", 1},
    {45, "CREDIT_JCB", "JCB ONLINE", 0},
    {46, "CREDIT_DISCOVER", "DISCOVER ONLINE", 0},
    {47, "CREDIT_AURA", "AURA ONLINE", 0},
    {48, "ALELO_REFEICAO", "ALELO REFEIÇÃO", 2},
    {49, "GOOGLE_PAY", "GOOGLE PAY", 0},
    {50, "CREDIT_CREDZ", "CREDZ ONLINE", 0},
    {51, "CREDIT_GOODCARD", "GOODCARD ONLINE", 0},
    {52, "SAMSUNG_PAY", "SAMSUNG PAY", 0},
    {53, "VR_ALIMENTACAO", "VR ALIMENTAÇÃO", 2},
    {54, "SODEXO_ALIMENTACAO", "SODEXO ALIMENTAÇÃO", 2},
    {55, "TICKET_ALIMENTACAO", "TICKET ALIMENTAÇÃO", 2},
    {56, "DEBIT_BANRICOMPRAS", "BANRICOMPRAS DÉBITO", 1},
    {57, "ALELO_ALIMENTACAO", "ALELO ALIMENTAÇÃO", 2},
    {58, "PICPAY", "PICPAY", 0},
    {59, "MERCADO_PAGO", "MERCADO PAGO", 0},
    {60, "CREDIT_SOROCRED", "SOROCRED ONLINE", 0},
    {61, "CREDIT_VERDECARD", "VERDECARD ONLINE", 0},
    {62, "CREDIT_BANESCARD", "BANESCARD ONLINE", 0},
    {63, "CREDIT_NUGO", "NUGO ONLINE", 0},
    {64, "VALE_IFOOD", "VALE IFOOD", 2},
    {65, "CUPOM_IFOOD", "CUPOM IFOOD", 0},
    {66, "IFOOD_CORP", "IFOOD CORPORATIVO", 0},
    {67, "PAYPAL", "PAYPAL", 0},
    {68, "NUBANK", "NUBANK", 0},
    {69, "LOOP_CLUB", "LOOP CLUB", 0},
    {70, "BEN_REFEICAO", "BEN VISA VALE REFEIÇÃO", 2},
    {71, "DEBIT_CABAL", "CABAL DÉBITO", 1},
    {72, "VALE_GREENCARD", "GREEN CARD", 2},
    {73, "VALE_PLANVALE", "PLANVALE", 2},
    {74, "CREDIT_CREDSYSTEM", "CREDSYSTEM ONLINE", 0},
    {75, "VALE_VEROCARD", "VEROCARD", 2},
    {76, "VALE_UP_BRASIL", "UP BRASIL", 2},
    {77, "BEN_ALIMENTACAO", "BEN VISA VALE ALIMENTAÇÃO", 2},
};

void InserirCodigosIfood(db::Connection& c) {
  // A row is written only when neither its id nor its code is there yet: an
  // installation that already has a code keeps its row, its id and its mapping.
  for (const CodigoIfood& k : kCodigos)
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into pgtos_ifood (id, code, descricao, tipo) "
                                         "select cast(:id as integer), cast(:code as varchar(30)), cast(:descricao as varchar(50)),"
                                         " cast(:tipo as integer) where not exists (select 1 from pgtos_ifood"
                                         " where id = cast(:id as integer) or code = cast(:code as varchar(30)))"),
                          {k.id, QString::fromUtf8(k.code), QString::fromUtf8(k.descricao), k.tipo});
  // The ids were given: the serial goes past them, so the companion's own
  // inserts of new codes take free ids.
  ExecutarSQL(c, QStringLiteral("select setval(pg_get_serial_sequence('public.pgtos_ifood', 'id'), "
                                "greatest((select max(id) from pgtos_ifood), 1))"));
}

}  // namespace

void Versoes138(std::vector<Versao>& l) {
  Bloco b(138);
  b.rotina(InserirCodigosIfood);
  l.push_back(b.fim());
}

}  // namespace versoes
