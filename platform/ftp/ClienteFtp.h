#pragma once
// A plain FTP client on libcurl for the backups: passive mode, binary
// transfers, the account given apart from the address (never inside a URL
// that could be logged), and explicit TLS with a verified server when asked.
// Every call is one short session; failures come back as false with the
// library's text, nothing raises.
#include <QString>
#include <QStringList>

namespace ftp {

struct ConfigFtp {
  QString servidor;
  int porta = 21;
  QString usuario;
  QString senha;
  bool tls = false;           // AUTH TLS before the login, the certificate verified
  QString caFile;             // the authorities trusted for it (empty: the system's)
  int tempoLimiteMs = 1200000;  // to connect
};

class ClienteFtp {
 public:
  explicit ClienteFtp(ConfigFtp config) : config_(std::move(config)) {}

  // The names in the folder (NLST), as the server gives them (some prefix
  // the folder). ok false when the folder could not be listed.
  QStringList Listar(const QString& pasta, bool& ok, QString* erro = nullptr) const;
  // True when the folder can be entered.
  bool ExistePasta(const QString& pasta, QString* erro = nullptr) const;
  bool CriarPasta(const QString& pasta, QString* erro = nullptr) const;
  // Deletes the remote file (its path from the login folder).
  bool Excluir(const QString& caminho, QString* erro = nullptr) const;
  // Uploads the local file to the remote path (folder and name).
  bool Enviar(const QString& arquivoLocal, const QString& caminhoRemoto, QString* erro = nullptr) const;

  const ConfigFtp& Config() const { return config_; }

 private:
  ConfigFtp config_;
};

}  // namespace ftp
