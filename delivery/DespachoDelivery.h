#pragma once
// Handing delivery orders to a courier, without widgets: what the courier
// dialog TfrmControleDeliverySelecaoEntregador writes.
//
// DespacharPedidos is one transaction on the connection given: the listed
// sales of the company are locked, and when every one of them is still open
// (not closed, cancelled or returned on another terminal) each gets the
// courier, state 6, the server's time as dispatch time, MOTOBOY_APP_SAIU and
// the upload mark; a web-channel order (canal 2) with a channel id also gets
// its 'P' command row (RegistrarEventoComandaWeb) and an empty
// RETORNO_DESPACHAR, which the companion program's dispatch notice looks for.
// A database error rolls the whole dispatch back and reaches the caller.
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/db/Connection.h"

class TClienteIFood;

// The sale ids of a list joined by "," (entries that are no whole number above
// 0 are left out, each id once, in list order).
QVector<int> IdsVendasDaLista(const QString& lista);

struct ResultadoDespacho {
  bool despachado = false;
  // The listed sales that are no longer open (nothing was written); sales not
  // found in the company are listed too.
  QVector<int> naoAbertas;
};
ResultadoDespacho DespacharPedidos(db::Connection& conexao, int idEmpresa, int idEntregador, const QVector<int>& ids);

// iFood's ready-for-pickup command for one sale through the client given: the
// sale's PEDIDO_IFOOD (none: nothing is sent, 0); on 200 or 202 the sale gets
// RETORNO_DESPACHAR 'OK' and ENTREGUE_SITE. Returns the HTTP status.
int ProntoRetiradaIFood(TClienteIFood& cliente, db::Connection& conexao, int idEmpresa, int idVenda);
