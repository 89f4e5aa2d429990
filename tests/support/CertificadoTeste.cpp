/*
 * Drives the openssl command line to make keys, certificates and PKCS#12 files and to check
 * signatures. Every command goes through the local openssl() helper, which adds a non-fatal
 * failure to the running test when asked to. The creating functions therefore still return their
 * paths after a failed step. An authority has to be created before the certificates it issues,
 * because its certificate and key are read back from disk.
 */
#include "CertificadoTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace kvtest {

namespace {

// Runs openssl; the PKCS#12 password travels in the environment, never on
// the command line.
bool openssl(const QStringList& argumentos, const QByteArray& senha = {}, QByteArray* saida = nullptr,
             bool relatar = true, const QByteArray& entrada = {}) {
  QProcess p;
  // The child gets a copy of the system environment plus one variable; an environment holding that
  // variable alone would lose settings such as PATH.
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("KV_SENHA_TESTE"), QString::fromUtf8(senha));
  p.setProcessEnvironment(ambiente);
  p.start(QStringLiteral("openssl"), argumentos);
  if (!p.waitForStarted(60000)) return false;
  if (!entrada.isEmpty()) p.write(entrada);
  // Sends end of file, so a command that reads standard input finishes instead of waiting until
  // the timeout.
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) return false;
  // Copied before the status check, so the caller gets whatever was printed even when the command
  // fails.
  if (saida) *saida = p.readAllStandardOutput();
  // The exit code means something only after a normal exit, so a crash is tested for first.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (relatar)
      ADD_FAILURE() << "openssl " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                    << p.readAllStandardError().toStdString();
    return false;
  }
  return true;
}

bool gravar(const QString& arquivo, const QByteArray& bytes) {
  QFile f(arquivo);
  // A partial write counts as failure. Empty bytes succeed and leave an empty file.
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString S(const char* s) { return QString::fromLatin1(s); }

void exportarPKCS12(const CertificadoTeste& c, const QByteArray& senha, const QStringList& extras = {}) {
  // "env:KV_SENHA_TESTE" names the variable that openssl() fills from senha, so the two names must
  // stay equal. The extras go last, as further options of the same command.
  EXPECT_TRUE(openssl(QStringList{S("pkcs12"), S("-export"), S("-inkey"), c.chave, S("-in"), c.certificado, S("-out"), c.pfx,
                                  S("-passout"), S("env:KV_SENHA_TESTE")} +
                          extras,
                      senha));
}

// Creates the folder but none of the files: "/tmp/x" and "loja" give /tmp/x/loja.pfx,
// /tmp/x/loja.crt.pem and /tmp/x/loja.key.pem.
CertificadoTeste nomes(const QString& pasta, const QString& nome) {
  QDir().mkpath(pasta);
  CertificadoTeste c;
  c.pfx = pasta + QLatin1Char('/') + nome + S(".pfx");
  c.certificado = pasta + QLatin1Char('/') + nome + S(".crt.pem");
  c.chave = pasta + QLatin1Char('/') + nome + S(".key.pem");
  return c;
}

}  // namespace

bool ExecutarOpenssl(const QStringList& argumentos, QByteArray* saida, const QByteArray& entrada) {
  // Reporting is off, so a test can run a command that it expects to fail.
  return openssl(argumentos, {}, saida, false, entrada);
}

AutoridadeTeste CriarAutoridadeTeste(const QString& pasta, const QString& nome, const QString& subject) {
  QDir().mkpath(pasta);
  AutoridadeTeste ac;
  ac.certificado = pasta + QLatin1Char('/') + nome + S(".crt.pem");
  ac.chave = pasta + QLatin1Char('/') + nome + S(".key.pem");
  // -nodes leaves the key unencrypted, so the later signing command can read it without a prompt.
  // CA:TRUE and keyCertSign mark the certificate as one that may sign others.
  EXPECT_TRUE(openssl({S("req"), S("-x509"), S("-newkey"), S("rsa:2048"), S("-nodes"), S("-keyout"), ac.chave, S("-out"),
                       ac.certificado, S("-days"), S("3650"), S("-subj"), subject, S("-set_serial"), S("0x0A"),
                       S("-addext"), S("basicConstraints=critical,CA:TRUE"), S("-addext"),
                       S("keyUsage=critical,keyCertSign,cRLSign")}));
  return ac;
}

CertificadoTeste CriarCertificadoTeste(const QString& pasta, const QString& nome, const AutoridadeTeste& ac,
                                       const OpcoesCertificado& o) {
  CertificadoTeste c = nomes(pasta, nome);
  // Holds the request, the database, the serial file and the configuration; all are removed when
  // the function returns.
  QTemporaryDir trabalho;
  const QString dir = trabalho.path();
  const QString pedido = dir + S("/pedido.csr");
  EXPECT_TRUE(openssl({S("req"), S("-new"), S("-newkey"), S("rsa:2048"), S("-nodes"), S("-keyout"), c.chave, S("-out"),
                       pedido, S("-subj"), o.subject}));
  // `openssl ca` takes the serial from its serial file and fixed dates from
  // the command line, which `x509 -req` cannot.
  gravar(dir + S("/index.txt"), {});
  gravar(dir + S("/serial"), o.serial.toLatin1() + "\n");
  QString outrosNomes;
  // Numbers the entries without gaps: when only dadosTitularOutroNome is given, it becomes
  // otherName.1.
  int n = 0;
  if (!o.cnpjOutroNome.isEmpty())
    outrosNomes += QStringLiteral("otherName.%1 = 2.16.76.1.3.3;OCTETSTRING:%2\n").arg(++n).arg(o.cnpjOutroNome);
  if (!o.dadosTitularOutroNome.isEmpty())
    outrosNomes += QStringLiteral("otherName.%1 = 2.16.76.1.3.1;OCTETSTRING:%2\n").arg(++n).arg(o.dadosTitularOutroNome);
  // arg(dir) replaces every %1. The policy demands a common name, so a subject without CN is
  // refused.
  QString config = QStringLiteral(
                       "[ca]\ndefault_ca = padrao\n"
                       "[padrao]\ndir = %1\ndatabase = %1/index.txt\nserial = %1/serial\nnew_certs_dir = %1\n"
                       "default_md = sha256\npolicy = politica\nunique_subject = no\nemail_in_dn = no\n"
                       "[politica]\ncountryName = optional\norganizationName = optional\n"
                       "organizationalUnitName = optional\ncommonName = supplied\n"
                       "[ext]\nbasicConstraints = CA:FALSE\nkeyUsage = digitalSignature, nonRepudiation, keyEncipherment\n")
                       .arg(dir);
  // subjectAltName lands in [ext] only because that section ends the text above; a section added
  // after it would take the line instead. Without other names, neither the line nor [alt] is
  // written.
  if (n > 0) config += S("subjectAltName = @alt\n[alt]\n") + outrosNomes;
  gravar(dir + S("/ca.cnf"), config.toUtf8());
  // -batch skips the confirmation questions, which nobody could answer here. -preserveDN keeps the
  // subject's fields in the order of the request rather than that of the policy.
  QStringList args{S("ca"),   S("-batch"), S("-notext"), S("-preserveDN"), S("-config"),     dir + S("/ca.cnf"),
                   S("-extensions"), S("ext"), S("-cert"),   ac.certificado, S("-keyfile"), ac.chave,
                   S("-in"),   pedido,     S("-out"),    c.certificado};
  // fim decides the mode: with it, an empty inicio becomes 1 January 2020; without it, inicio is
  // not used and the validity is dias days.
  if (!o.fim.isEmpty())
    args << S("-startdate") << (o.inicio.isEmpty() ? S("200101000000Z") : o.inicio) << S("-enddate") << o.fim;
  else
    args << S("-days") << QString::number(o.dias);
  EXPECT_TRUE(openssl(args));
  // Packs the authority's certificate as well, so a reader of the .pfx also finds the issuer.
  exportarPKCS12(c, o.senha, {S("-certfile"), ac.certificado});
  return c;
}

CertificadoTeste CriarCertificadoTeste(const QString& pasta, const QString& nome, const QByteArray& senha,
                                       const QString& serial, const QString& subject, int dias) {
  CertificadoTeste c = nomes(pasta, nome);
  EXPECT_TRUE(openssl({S("req"), S("-x509"), S("-newkey"), S("rsa:2048"), S("-nodes"), S("-keyout"), c.chave, S("-out"),
                       c.certificado, S("-days"), QString::number(dias), S("-subj"), subject, S("-set_serial"),
                       S("0x") + serial}));
  // No extras here: the certificate is its own issuer.
  exportarPKCS12(c, senha);
  return c;
}

// openssl verifies with a public key read from a file, so the key is first extracted from the
// certificate and written beside the data and the signature. Failing to extract it is reported to
// the test, while a signature that does not match just returns false.
bool AssinaturaConfere(const CertificadoTeste& cert, const QByteArray& dados, const QByteArray& assinatura) {
  QTemporaryDir trabalho;
  const QString publica = trabalho.filePath(S("publica.pem"));
  const QString arqDados = trabalho.filePath(S("dados.bin"));
  const QString arqAssinatura = trabalho.filePath(S("assinatura.bin"));
  QByteArray pem;
  if (!openssl({S("x509"), S("-pubkey"), S("-noout"), S("-in"), cert.certificado}, {}, &pem)) return false;
  if (!gravar(publica, pem) || !gravar(arqDados, dados) || !gravar(arqAssinatura, assinatura)) return false;
  return openssl({S("dgst"), S("-sha256"), S("-verify"), publica, S("-signature"), arqAssinatura, arqDados}, {}, nullptr,
                 false);
}

}  // namespace kvtest
