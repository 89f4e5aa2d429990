#include "sync/shell/EventosComandaWeb.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

#include "common/FuncoesIFood.h"
#include "common/IntegracaoComandaWeb.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"

namespace {

void registrar(QPlainTextEdit* memo, const QString& linha) {
  if (memo) memo->appendPlainText(linha);
}

}  // namespace

long long IdPedidoComandaWeb(const QString& texto) {
  static const QRegularExpression kDecimal(QStringLiteral("^[+-]?[0-9]+$"));
  const QString t = texto.trimmed();
  if (!kDecimal.match(t).hasMatch()) return 0;
  bool ok = false;
  const long long id = t.toLongLong(&ok);
  return ok ? id : 0;
}

int ExecutarEventosComandaWeb(db::Connection& conexao, QPlainTextEdit* memo) {
  // No log view: the outcome lines below say what each command got.
  TIntegracaoComandaWeb cliente(conexao, PoliticaPesquisaComandaWeb::Sinkora());
  auto fila = NovaQuery(conexao);
  AbrirSQL(*fila, QStringLiteral("SELECT * FROM eventos_comandaweb where executou <> true order by data, id"));
  struct Comando {
    const char* letra;
    bool (TIntegracaoComandaWeb::*executar)(long long);
  };
  static const Comando kComandos[] = {{"P", &TIntegracaoComandaWeb::PedidoPronto},
                                      {"A", &TIntegracaoComandaWeb::AceitarPedido},
                                      {"C", &TIntegracaoComandaWeb::CancelarPedido},
                                      {"F", &TIntegracaoComandaWeb::FinalizarPedido}};
  int marcados = 0;
  for (; !fila->Eof(); fila->Next()) {
    const QString evento = fila->FieldByName(QStringLiteral("EVENTO")).AsString();
    const QString idTexto = fila->FieldByName(QStringLiteral("ID_PEDIDO")).AsString();
    const long long idLinha = fila->FieldByName(QStringLiteral("ID")).AsLargeInt();
    registrar(memo, QStringLiteral("Executando comando \"") + evento + QStringLiteral("\" do Pedido ") + idTexto +
                        QLatin1Char('.'));

    const QString comando = QStringLiteral("Comando \"") + evento + QStringLiteral("\" do Pedido ") + idTexto;
    QString resultado = comando + QStringLiteral(": letra desconhecida, nada enviado.");
    for (const Comando& c : kComandos) {
      if (evento != QLatin1String(c.letra)) continue;
      const bool aceito = (cliente.*c.executar)(IdPedidoComandaWeb(idTexto));
      const int status = cliente.UltimoStatusComando();
      if (aceito)
        resultado = comando + QStringLiteral(": enviado (HTTP %1).").arg(status);
      else if (status > 0)
        resultado = comando + QStringLiteral(": recusado pelo Cardápio Online (HTTP %1).").arg(status);
      else
        resultado = comando + QStringLiteral(": não enviado (") + cliente.UltimoErroComando() + QStringLiteral(").");
      break;
    }
    TFuncoesIFood::GravarLog(resultado, QStringLiteral("SITE"));
    registrar(memo, resultado);

    ExecutarSQLParametros(conexao, QStringLiteral("update eventos_comandaweb set EXECUTOU = true, obs = :obs where ID = :COD"),
                          QVariantList{QStringLiteral("COMANDO EXECUTADO COM SUCESSO"), idLinha});
    ++marcados;
  }
  return marcados;
}
