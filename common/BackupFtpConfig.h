#pragma once
// The backup hours of the establishment: up to three times of day at which the
// companion program dumps the database and sends it away. Kept as JSON text in
// EMPRESAS.horario_bkp of company 1, written by Kestrova's settings screen and
// read by the companion's scheduler, in the form the older object-to-JSON
// mapper wrote (member names in camel case):
//
//   {"hora1":{"hora":"12:30","ativo":1},"hora2":{"hora":"","ativo":0},"hora3":null}
//
// A slot is active when its "ativo" is 1 (any other value: inactive). A slot
// the text lacks (or holds as null) is absent.
#include <QString>
#include <optional>
#include <stdexcept>

// A text that is no backup-hours JSON.
class ErroHorarioBackup : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class THorario {
 public:
  QString Hora;   // "hh:mm", 24-hour clock
  int Ativo = 0;  // 1: active

  bool ativo() const { return Ativo == 1; }
  QString ToJsonString() const;
  // Raises ErroHorarioBackup for an empty or malformed text.
  static THorario FromJsonString(const QString& texto);
};

class TBackupFtpConfig {
 public:
  std::optional<THorario> hora1;
  std::optional<THorario> hora2;
  std::optional<THorario> hora3;

  // The slot of number 1 to 3.
  std::optional<THorario>& slot(int numero);
  const std::optional<THorario>& slot(int numero) const;

  // An absent slot is written as null.
  QString ToJsonString() const;
  // Raises ErroHorarioBackup for an empty or malformed text (not an object, a
  // slot that is neither an object nor null, "hora" not a text, "ativo" not a
  // whole number); members it does not know are passed over.
  static TBackupFtpConfig FromJsonString(const QString& texto);
};
