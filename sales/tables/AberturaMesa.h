#pragma once
// Opening a table's sale: the one routine the table map and the guides for
// several tables go through, so that a table never gets two sales when two
// terminals open it at once.
//
//   AberturaMesa a{.idMesa = 7, .exigeCliente = LerMesaCliente()};
//   ResultadoAberturaMesa r = AbrirVendaMesa(a);
//   if (r.desfecho == ResultadoAberturaMesa::ClienteNecessario) { ask for the customer, set it, call again }
//
// Questions come before the call and the log lines and the next screen after
// it: AbrirVendaMesa asks nothing and shows nothing. It runs as one transaction
// of the main connection (joining the caller's when one is open) under the
// table's lock (BloquearTabelaChave(c, "mesa", idMesa), then the row itself):
// it reads MESA.ID_VENDA again, takes that sale when the policy allows it or
// else inserts a new table sale ('M', state 8) through InserirVendaComProximoId
// (so seq_venda_id moves past it), marks a new sale for upload and occupies the
// table. A terminal that waited on the lock finds the table taken and takes
// its sale. Lock order: the table's lock, then the sale-id lock; a caller
// that also holds an item lock ("vendaitem") takes it after these.
//
// Everything is for the session company (Projeto.iEmp), the session user and
// cash session and this computer's clock (app::agora()). A database error rolls
// everything back and reaches the caller; so does a table that does not exist.
#include <QDateTime>
#include <QString>
#include <optional>

// Which sale already on the table is taken again.
enum class ReusoVendaMesa {
  // The table map: a sale in state 8 (open) or 21 (bill printed) opened less
  // than two whole days ago (VEN_004 to now). A closed, cancelled or older
  // sale is replaced by a new one.
  AbertaRecente,
  // The guides for several tables: whatever sale the table holds.
  Qualquer,
};

struct AberturaMesa {
  int idMesa = 0;  // MES_001
  ReusoVendaMesa reuso = ReusoVendaMesa::AbertaRecente;
  // A new sale needs a customer (setting MESA_CLIENTE): without one given
  // (comCliente) the call writes nothing and answers ClienteNecessario.
  bool exigeCliente = false;
  // The customer of a new sale: its id, CPF and name are written and VEN_029
  // is the new id. Without it CLI_001 is 0 and VEN_029 the company's highest
  // VEN_001 plus 1.
  bool comCliente = false;
  int idCliente = 0;
  QString cpfCliente{};
  QString nomeCliente{};
  int idGuia = 0;  // VENDA.ID_GUIA of a new sale; 0 none
  // What the touch map's opening dialog records on a new sale (left NULL when
  // not given): NRO_PESSOAS, NRO_COUVERT_M, NRO_COUVERT_F, ID_GARCOM_ABERTURA.
  std::optional<int> nroPessoas{};
  std::optional<int> couvertM{};
  std::optional<int> couvertF{};
  int idGarcomAbertura = 0;  // 0: NULL
};

// The sale the table held when it was read under the lock (idVenda 0: none).
struct VendaNaMesa {
  int idVenda = 0;
  QDateTime abertura{};  // VEN_004 (invalid when NULL)
  int situacao = 0;      // SIT_001
};

struct ResultadoAberturaMesa {
  enum Desfecho { Reutilizada, Nova, ClienteNecessario };
  Desfecho desfecho = Nova;
  int idVenda = 0;         // the table's sale now (0 with ClienteNecessario)
  VendaNaMesa anterior{};  // what the table held before
};

ResultadoAberturaMesa AbrirVendaMesa(const AberturaMesa& dados);

// The sale the table holds now, read without a lock (for the questions before
// the opening; the opening reads it again). idVenda 0 when free or missing.
VendaNaMesa LerVendaNaMesa(int idMesa);

// True when the policy takes that sale again, `agora` being this computer's clock.
bool VendaReutilizavel(const VendaNaMesa& venda, ReusoVendaMesa reuso, const QDateTime& agora);

// Opening an order slip (a 'C' sale carrying the slip number in VEN_026 and no
// table), with the same guarantees: one transaction under the lock of the
// company and the number (BloquearTabelaChave(c, "comanda:<company>", numero)),
// the slip read again, and a slip already in use (state 8 or 21, or closed with
// VEN_015 1) taken instead of a second one (Reutilizada). A new slip gets its
// id through InserirVendaComProximoId and VEN_029 the company's highest
// VEN_001 plus 1. The customer fields of `dados` and its table are not used.
// The range of valid numbers is the caller's check.
ResultadoAberturaMesa AbrirVendaComanda(int numero, const AberturaMesa& dados);
// The slip's sale in use now (0 when none), read without a lock.
int VendaDaComanda(int numero);
