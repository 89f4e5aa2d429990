#pragma once
// The data module of the shared channel units: created once at program start,
// after the main window, and kept for the life of the process. It holds a
// database connection of its own: server and database from config.ini
// [BANCO_DADOS] SERVER and NOMEBD, otherwise the server kept in CONF\SERVER.XML
// and the database "ZANDRI"; port, user and password file as for the main
// connection.
#include <QObject>
#include <memory>

#include "platform/db/Connection.h"

class TDM : public QObject {
  Q_OBJECT
 public:
  // Connects; a connection that fails raises db::ConnectionLost.
  explicit TDM(QObject* parent = nullptr);
  ~TDM() override;

  db::Connection& Conexao() { return *conexao_; }

  // The settings the module connects with.
  static db::ConnectionSettings ConfiguracaoConexao();

 private:
  std::unique_ptr<db::Connection> conexao_;
};
