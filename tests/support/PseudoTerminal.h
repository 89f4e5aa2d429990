#pragma once
// A pseudo-terminal standing in for a serial line (a printer, a scale): the
// test holds the master side, the device under test opens the slave by its path.
//
//   kvtest::PseudoTerminal pt;
//   ASSERT_TRUE(pt.aberto());
//   porta = pt.escravo();                        // "/dev/pts/N"
//   pt.ler(buf, 100);  pt.escrever("\x02...");   // the other end of the line
#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kvtest {

class PseudoTerminal {
 public:
  PseudoTerminal() : mestre_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (mestre_ < 0 || grantpt(mestre_) != 0 || unlockpt(mestre_) != 0) return;
    escravo_ = QString::fromLatin1(ptsname(mestre_));
    termios t{};
    tcgetattr(mestre_, &t);
    cfmakeraw(&t);
    tcsetattr(mestre_, TCSANOW, &t);
  }
  ~PseudoTerminal() {
    if (mestre_ >= 0) close(mestre_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool aberto() const { return !escravo_.isEmpty(); }
  const QString& escravo() const { return escravo_; }
  int mestre() const { return mestre_; }

  // What arrives at the master side within the time (milliseconds); empty when nothing.
  QByteArray ler(int timeoutMs) {
    pollfd pf{mestre_, POLLIN, 0};
    if (poll(&pf, 1, timeoutMs) <= 0) return QByteArray();
    char buf[256];
    const ssize_t n = read(mestre_, buf, sizeof buf);
    return n > 0 ? QByteArray(buf, static_cast<int>(n)) : QByteArray();
  }
  bool escrever(const QByteArray& bytes) {
    return write(mestre_, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  }

 private:
  int mestre_;
  QString escravo_;
};

}  // namespace kvtest
