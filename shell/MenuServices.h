#pragma once
// What the main form offers the rest of the program, usable without a window:
// the main connection and the settings readers and writers of the main form.
// The main window (Tfrmmenu) delegates to this object; dialogs, shared routines
// and tests use it directly. GUI thread only, except connectionSettings(),
// which worker threads read to open a connection of their own.
#include <QMutex>
#include <QString>
#include <memory>

#include "platform/db/Connection.h"

class MenuServices {
 public:
  static MenuServices& instance();

  // The main connection (Tfrmmenu.Conexao). Raises when none is installed.
  db::Connection& Conexao();
  bool temConexao() const { return conexao_ != nullptr; }
  void setConexao(db::Connection* c) { conexao_ = c; }

  // Settings to open another connection to the same database (worker threads).
  db::ConnectionSettings connectionSettings() const;
  void setConnectionSettings(const db::ConnectionSettings& s);
  std::unique_ptr<db::Connection> novaConexao() const;

  // configuracao.ini [GERAL], read and written directly (no key exceptions).
  bool LerBoolean(const QString& sNome, bool Default);
  int LerInteger(const QString& sNome, int Default);
  double LerFloat(const QString& sNome, double Default);
  QString LerString(const QString& sNome, const QString& Default);
  void GravaBoolean(const QString& sNome, bool sValor);
  void GravaInteger(const QString& sNome, int sValor);
  void GravaString(const QString& sNome, const QString& sValor);

 private:
  MenuServices() = default;
  db::Connection* conexao_ = nullptr;
  mutable QMutex lock_;
  db::ConnectionSettings settings_;
};

// Shorthand for the main form's services.
inline MenuServices& frmmenu() { return MenuServices::instance(); }
