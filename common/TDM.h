#pragma once
// The data module of the shared channel units: created once at program start,
// after the main window, and kept for the life of the process. It holds a
// database connection of its own: server and database from config.ini
// [BANCO_DADOS] SERVER and NOMEBD, otherwise the server kept in CONF\SERVER.XML
// and the database "ZANDRI"; port, user and password file as for the main
// connection.
#include <QObject>
#include <QString>
#include <memory>

#include "platform/db/Connection.h"

class TDM : public QObject {
  Q_OBJECT
 public:
  // Connects; a connection that fails raises db::ConnectionLost.
  explicit TDM(QObject* parent = nullptr);
  ~TDM() override;

  db::Connection& Conexao() { return *conexao_; }

  // The settings the module connects with: server and database as above;
  // user, port and password (through the password file only) are the
  // installation's, as for the main connection.
  static db::ConnectionSettings ConfiguracaoConexao();

  // Whether config.ini of the program's folder has [BANCO_DADOS] with at
  // least one key; its SERVER and NOMEBD (empty when absent).
  static bool ConfigBdExiste();
  static void ConfigServerBD(QString& servidor);
  static void ConfigNomeBD(QString& nome);

  // The next value of the sequence (its name bound, never put into the SQL).
  long long nextID(const QString& sequencia);

 private:
  std::unique_ptr<db::Connection> conexao_;
};
