#pragma once
// The exception of the fiscal-document lane. Components and their helpers
// raise it with a fixed Portuguese message; the NF-e component derives its own.
#include <QString>
#include <stdexcept>

namespace dfe {

class EVUVeDFeException : public std::runtime_error {
 public:
  explicit EVUVeDFeException(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  // The older two-argument form: the number is not kept.
  EVUVeDFeException(const QString& msg, int /*dummy*/) : EVUVeDFeException(msg) {}

  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// A certificate whose private key may not leave its store (a token's key).
class EVUVeDFeExceptionNoPrivateKey : public EVUVeDFeException {
 public:
  using EVUVeDFeException::EVUVeDFeException;
};

}  // namespace dfe
