/*
 * Works through iFood's event queue: one cycle posts the status jobs, sends the confirmations
 * still owed, polls, takes the events one after another and then files old order files. For each
 * event the order is fetched and parsed, then lent to the merchant client through its Pedido
 * pointer for as long as the event is handled. An import that raises is counted in the record of
 * failed orders, and an order set aside there is skipped before it is even fetched. The status of
 * a request is read from the client right after the call, so no other request may come between the
 * two.
 */
#include "sync/channels/CicloIFood.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "common/IFoodConfig.h"
#include "common/MerchantIfood.h"
#include "common/MerchantRegistros.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Errors.h"

namespace {

const QString kAreaIFood = QStringLiteral("IFOOD\\");

bool ehCancelamento(const QString& codigo) {
  return codigo == QLatin1String("CANCELLED") || codigo == QLatin1String("CANCELLATION_REQUESTED");
}

// The client's current order for one event; none again afterwards, whatever
// happens in between.
class PedidoDoEvento {
 public:
  // The client gets a bare pointer while this object keeps the ownership, so the client must
  // outlive it and must not free the order.
  PedidoDoEvento(TMerchantIfood& cliente, std::unique_ptr<TMerchantPedido> pedido)
      : cliente_(cliente), pedido_(std::move(pedido)) {
    cliente_.Pedido = pedido_.get();
  }
  // The destructor body runs before the members are destroyed, so the client's pointer is cleared
  // before the order is freed, also when an exception unwinds the event.
  ~PedidoDoEvento() { cliente_.Pedido = nullptr; }
  PedidoDoEvento(const PedidoDoEvento&) = delete;
  PedidoDoEvento& operator=(const PedidoDoEvento&) = delete;
  const TMerchantPedido& operator*() const { return *pedido_; }

 private:
  TMerchantIfood& cliente_;
  std::unique_ptr<TMerchantPedido> pedido_;
};

// Joins the lines without a separator, so a break inside a JSON text value disappears as well. A
// file that cannot be opened raises, which VerificarPedido takes as a file to pass over.
QString lerLinhasJuntas(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
  QString texto = QString::fromUtf8(f.readAll());
  texto.remove(QLatin1Char('\r'));
  texto.remove(QLatin1Char('\n'));
  return texto;
}

}  // namespace

// ---------------------------------------------------------------- failed orders

bool TPedidosComFalha::Falhou(const QString& id, const QString& numero, const QString& erro) {
  // The first failure creates the entry with no tries; number and error are overwritten each time.
  // With kTentativas at 3 the calls return false, false, true, and false from then on, which lets
  // the caller log the setting aside once.
  Pedido& p = pedidos_[id];
  p.id = id;
  p.numero = numero;
  p.erro = erro;
  ++p.tentativas;
  if (p.deLado || p.tentativas < kTentativas) return false;
  p.deLado = true;
  ordem_.removeAll(id);
  ordem_.append(id);
  // Called last, so a listener that reads PostosDeLado already finds the order there.
  if (AoMudar) AoMudar();
  return true;
}

void TPedidosComFalha::Integrado(const QString& id) {
  const auto achado = pedidos_.find(id);
  if (achado == pedidos_.end()) return;
  // Copied before the erase, which invalidates the iterator. An order that was still being tried
  // goes without a call to AoMudar, since the list of those set aside has not changed.
  const bool estavaDeLado = achado->deLado;
  pedidos_.erase(achado);
  ordem_.removeAll(id);
  if (estavaDeLado && AoMudar) AoMudar();
}

bool TPedidosComFalha::DeLado(const QString& id) const {
  const auto achado = pedidos_.constFind(id);
  return achado != pedidos_.constEnd() && achado->deLado;
}

QList<TPedidosComFalha::Pedido> TPedidosComFalha::PostosDeLado() const {
  QList<Pedido> r;
  for (const QString& id : ordem_) r << pedidos_.value(id);
  return r;
}

bool TPedidosComFalha::TentarNovamente(const QString& id) {
  if (!DeLado(id)) return false;
  // With the entry gone DeLado answers false, which is what lets TratarEvento take the order's
  // events again.
  pedidos_.remove(id);
  ordem_.removeAll(id);
  if (AoMudar) AoMudar();
  return true;
}

// ---------------------------------------------------------------- the cycle

TCicloIFood::TCicloIFood(TIFoodConfig& config, TMerchantIfood& cliente, Entregador entregar, TPedidosComFalha* falhas)
    : config_(config), cliente_(cliente), entregar_(std::move(entregar)), falhas_(falhas ? falhas : &falhasProprias_) {}

void TCicloIFood::EntregarStatus() {
  if (!entregar_) return;
  TMerchantIfood* c = &cliente_;
  // The jobs capture the client's address and not this object, so the client must still exist when
  // they run, after the cycle has returned.
  entregar_(QString::fromLatin1(kFonteDespacho), kEsperaStatusMs, [c] { c->BuscarDespacho(); });
  entregar_(QString::fromLatin1(kFonteProntoRetirar), kEsperaStatusMs, [c] { c->BuscarProntoPraRetirar(); });
  entregar_(QString::fromLatin1(kFonteCanceladas), kEsperaStatusMs, [c] { c->BuscarVendasCanceladas(); });
}

void TCicloIFood::PedidoIFoodVersaoMerchant() {
  if (!config_.Ativo) return;
  EntregarStatus();
  // The confirmations an earlier cycle wrote but did not get through.
  cliente_.EnviarAceitesPendentes();

  const QString resposta = cliente_.Polling();
  if (cliente_.UltimoStatus() == 200 && !resposta.trimmed().isEmpty()) {
    std::unique_ptr<TMerchantPolling> eventos;
    try {
      // The parser wants an object, so the polled array is wrapped: [{...}] becomes
      // {"items":[{...}]}.
      eventos = TMerchantPolling::FromJsonString(QStringLiteral("{\"items\":") + resposta + QLatin1Char('}'));
    } catch (const std::exception& e) {
      // The events stay in iFood's queue; the next poll brings them again.
      TFuncoesIFood::GravarLog(QStringLiteral("Eventos do iFood ilegíveis: ") + QString::fromUtf8(e.what()), kAreaIFood);
    }
    if (eventos)
      for (const auto& ev : eventos->items)
        if (ev) TratarEvento(ev->fullCode, ev->code, ev->id, ev->orderId);
  }
  // Runs also when the poll failed or brought nothing, but not when an exception from an event
  // ends the cycle.
  VerificarPedido(false);
}

void TCicloIFood::TratarEvento(const QString& codigo, const QString& codigoCurto, const QString& idEvento,
                               const QString& idPedido) {
  // An order set aside waits for the operator; its events stay in the queue.
  if (falhas_->DeLado(idPedido)) return;
  const QString texto = cliente_.BuscarPedido(idPedido);
  if (cliente_.UltimoStatus() != 200) return;
  std::unique_ptr<TMerchantPedido> lido;
  try {
    lido = TMerchantPedido::FromJsonString(texto);
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("Pedido do iFood ilegível ") + idPedido + QStringLiteral(": ") +
                                 QString::fromUtf8(e.what()),
                             kAreaIFood);
    return;
  }
  if (!lido) return;
  const PedidoDoEvento pedido(cliente_, std::move(lido));

  if (codigo == QLatin1String("PLACED") || codigo == QLatin1String("CONFIRMED")) {
    if (!cliente_.VerificarPedidoIntegrado(idPedido)) {
      try {
        ImportarPedido(codigo, idEvento, idPedido, texto);
      } catch (const db::ConnectionLost&) {
        // Passed on before the general handler can count it as a failed try of this order.
        throw;
      } catch (const std::exception& e) {
        // Not acknowledged: a later pass tries the order again, the next
        // events go on now.
        const QString erro = QString::fromUtf8(e.what());
        const QString numero = (*pedido).displayId;
        if (falhas_->Falhou(idPedido, numero, erro))
          TFuncoesIFood::GravarLog(QStringLiteral("Pedido %1 (%2) posto de lado após %3 tentativas: %4")
                                       .arg(numero, idPedido)
                                       .arg(TPedidosComFalha::kTentativas)
                                       .arg(erro),
                                   kAreaIFood);
        // Leaving here keeps the failed order from the acknowledgement at the end of the method.
        return;
      }
    } else {
      falhas_->Integrado(idPedido);
      cliente_.ConfirmarNaBase(idPedido);
      cliente_.ACK(idEvento);
    }
  } else if (ehCancelamento(codigo)) {
    // An order never imported keeps its event until it is.
    if (cliente_.CancelarPedidoNoBanco(idPedido)) cliente_.ACK(idEvento);
  }

  // Cancellations are left out, because theirs depends on CancelarPedidoNoBanco having found the
  // order.
  if (!ehCancelamento(codigo)) {
    cliente_.ACK(idEvento);
    TFuncoesIFood::GravarLog(codigoCurto + QLatin1Char(' ') + idEvento);
  }
}

void TCicloIFood::ImportarPedido(const QString& codigo, const QString& idEvento, const QString& idPedido,
                                 const QString& texto) {
  // Set before the import, which takes it as it stands.
  cliente_.confirmado = codigo == QLatin1String("CONFIRMED");
  bool integrado = cliente_.Integrar();
  // An import that answered false still has its JSON kept, ahead of the second try; one that
  // raises leaves before this line.
  if (cliente_.Pedido) FFuncao.GravarArquivo(cliente_.Pedido->displayId, texto, QStringLiteral("IFOOD"));
  if (!integrado && codigo == QLatin1String("PLACED")) {
    integrado = cliente_.Integrar();
    if (!integrado) cliente_.Rejeitar(QStringLiteral("501"), cliente_.Justificativa);
  }
  // Reaching this line means that nothing was raised, so the count of failures ends, also for an
  // order just refused.
  falhas_->Integrado(idPedido);
  if (integrado) cliente_.ACK(idEvento);
}

void TCicloIFood::VerificarPedido(bool pAux) {
  if (pAux) return;
  try {
    const QDateTime agora = app::agora();
    const QString dia = app::resolveIn(app::workDir(), QStringLiteral("Pedidos/") +
                                                           agora.date().toString(QStringLiteral("dd-MM-yyyy")));
    if (!QFileInfo(dia).isDir()) return;
    // Built from date and time alone, which makes it a local time, like the creation time it is
    // compared with.
    const QDateTime limite(agora.date(), agora.time());
    for (const QString& nome : FFuncao.ListarArquivos(dia, false, QString())) {
      std::unique_ptr<TMerchantPedido> pedido;
      try {
        pedido = TMerchantPedido::FromJsonString(lerLinhasJuntas(dia + QLatin1Char('/') + nome));
      } catch (const std::exception&) {
        continue;  // not an order: it blocks nothing else
      }
      // The displayId comes from the file's content and becomes part of two paths, so it has to
      // pass as a file name first.
      if (!pedido || !TFuncoesIFood::NomeArquivoSeguro(pedido->displayId)) continue;
      // For an order created at 12:00:00 the sum below is 12:05:00: at 12:04:59 that is still
      // later than the limit and the file stays, at 12:05:00 it is moved.
      const QDateTime criado = HoraLocalDeUtc(pedido->createdAt);
      // Without a creation time the file is as old as can be.
      if (criado.isValid() && criado.addSecs(kValidadeArquivoSegundos) > limite) continue;
      // The file moved is the one named after the order, which need not be the one just read; if
      // it is absent, nothing happens.
      const QString origem = dia + QLatin1Char('/') + pedido->displayId + QStringLiteral(".txt");
      if (!QFileInfo(origem).isFile()) continue;
      const QString pasta = app::resolveIn(dia, QStringLiteral("Cancelados"));
      if (!QDir().mkpath(pasta)) return;
      const QString destino = pasta + QLatin1Char('/') + pedido->displayId + QStringLiteral(".txt");
      // QFile::rename does not overwrite, so a copy filed earlier under the same number is removed
      // first.
      if (QFileInfo::exists(destino)) QFile::remove(destino);
      QFile::rename(origem, destino);
    }
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("TfrmPrincipal.VerificarPedido: ") + QString::fromUtf8(e.what()), kAreaIFood);
  }
}

QString TCicloIFood::TratarDataTime(const QString& texto) {
  constexpr int kSegundos = 19;  // yyyy-mm-ddThh:mm:ss
  QString r = texto;
  for (const char* chave : {"createdAt", "deliveryDateTime"}) {
    const QString k = QLatin1Char('"') + QLatin1String(chave) + QLatin1Char('"');
    const qsizetype p = r.indexOf(k);
    if (p < 0) continue;
    // The value's opening quote after the colon (blanks allowed around it).
    qsizetype i = p + k.size();
    while (i < r.size() && r[i].isSpace()) ++i;
    if (i >= r.size() || r[i] != QLatin1Char(':')) continue;
    ++i;
    while (i < r.size() && r[i].isSpace()) ++i;
    // A null or a number has no opening quote and is left alone.
    if (i >= r.size() || r[i] != QLatin1Char('"')) continue;
    const qsizetype inicio = i + 1;
    const qsizetype fim = r.indexOf(QLatin1Char('"'), inicio);
    if (fim < 0 || fim - inicio <= kSegundos) continue;
    // For example "2024-05-01T12:30:45.123Z" has 24 characters and is cut to
    // "2024-05-01T12:30:45". The second key is then searched in the text as already shortened.
    const QString valor = r.mid(inicio, fim - inicio);
    r.replace(valor, valor.left(kSegundos));
  }
  return r;
}

void TCicloIFood::TesteMerchant(const QString& texto) {
  TFuncoesIFood::GravarLog(QStringLiteral("TfrmPrincipal.TesteMerchant: INICIALIZANDO TESTE MANUAL"), kAreaIFood);
  std::unique_ptr<TMerchantPedido> lido;
  try {
    lido = TMerchantPedido::FromJsonString(texto);
  } catch (const std::exception& e) {
    const QString mensagem = QString::fromUtf8(e.what());
    QString reparado = texto;
    // Only the date message has a repair; for any other the text stays the same and the second
    // parse raises again, now to the caller.
    if (mensagem.contains(QLatin1String("is not a valid date and time"))) reparado = TratarDataTime(texto);
    TFuncoesIFood::GravarLog(QStringLiteral("ERRO AO SERIALIZAR JSON EM OBJETO: ") + mensagem + QStringLiteral("\r\n") +
                                 reparado + QStringLiteral("\r\n"),
                             kAreaIFood);
    lido = TMerchantPedido::FromJsonString(reparado);
  }
  // An order without items is not imported, though the closing log line is written all the same.
  if (lido && !lido->items.empty()) {
    const PedidoDoEvento pedido(cliente_, std::move(lido));
    cliente_.Integrar();
  }
  TFuncoesIFood::GravarLog(QStringLiteral("TfrmPrincipal.TestePOS: CONCLUIDO TESTE MANUAL"), kAreaIFood);
}
