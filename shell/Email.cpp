/*
 * Sends the installation's e-mail with the account kept in the configuration file. EnviarEmail
 * reads the account anew for each message, so a change made by GravarContaEmail counts from the
 * next one; it then builds the message, hands it to the SMTP module and reports a failure through
 * mostrarErro. TEmailSistema collects addresses, texts and attachments until Send turns them into
 * one EnviarEmail call, writing attachments held in memory to temporary files first.
 */
#include "shell/Email.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>

#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"

namespace {

const QString kSecao = QStringLiteral("INSTALACAO");
const QString kNomeRemetente = QStringLiteral("Sistema Zandri Tech");
const QString kNomeDestinatario = QStringLiteral("Cliente Zandri Tech");

// The text is escaped before the breaks go in, otherwise the inserted tags would be escaped too.
// The pair CR LF is replaced before the single characters, so "a\r\nb" gives one break and not
// two.
QString corpoXhtml(const QString& texto) {
  QString t = texto.toHtmlEscaped();
  t.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
  t.replace(QLatin1Char('\n'), QLatin1String("<br />"));
  t.replace(QLatin1Char('\r'), QLatin1String("<br />"));
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
             "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
             "<head>\r\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />\r\n"
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\r\n"
             "</head>\r\n"
             "<body>\r\n"
             "<h2>%1</h2>\r\n"
             "</body>\r\n"
             "</html>\r\n")
      .arg(t);
}

// Shown on the GUI thread; from a worker the message is handed to it.
void mostrarErro(const QString& texto) {
  // Logged before anything else, so the failure is recorded even when there is no application
  // object to show it.
  GravarLogDiario(texto, 1);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread()) {
    frmmenu().MostrarMensagem(texto);
    return;
  }
  // The text is captured by value because the lambda runs later, when the caller's string may be
  // gone.
  QMetaObject::invokeMethod(app, [texto] { frmmenu().MostrarMensagem(texto); }, Qt::QueuedConnection);
}

}  // namespace

ContaEmail LerContaEmail() {
  const ini::IniFile f(ArquivoConfig());
  ContaEmail c;
  c.remetente = f.ReadString(kSecao, QStringLiteral("EMAIL_REMETENTE"), QString()).trimmed();
  c.host = f.ReadString(kSecao, QStringLiteral("EMAIL_SMTP_HOST"), QString()).trimmed();
  c.porta = f.ReadInteger(kSecao, QStringLiteral("EMAIL_SMTP_PORTA"), 465);
  // Unlike the other texts, the password is not trimmed: a space at either end counts.
  c.senha = seg::LerSegredo(f.ReadString(kSecao, QStringLiteral("EMAIL_SMTP_SENHA"), QString()));
  const QString ca = f.ReadString(kSecao, QStringLiteral("EMAIL_SMTP_CA"), QString()).trimmed();
  // A relative path is resolved by app::resolve; an empty one stays empty, which selects the
  // system's authorities.
  if (!ca.isEmpty()) c.caFile = QFileInfo(ca).isAbsolute() ? ca : app::resolve(ca);
  return c;
}

void GravarContaEmail(const ContaEmail& conta) {
  ini::IniFile f(ArquivoConfig());
  f.WriteString(kSecao, QStringLiteral("EMAIL_REMETENTE"), conta.remetente);
  f.WriteString(kSecao, QStringLiteral("EMAIL_SMTP_HOST"), conta.host);
  f.WriteInteger(kSecao, QStringLiteral("EMAIL_SMTP_PORTA"), conta.porta);
  f.WriteString(kSecao, QStringLiteral("EMAIL_SMTP_SENHA"), seg::GuardarSegredo(conta.senha));
  // Written as given: for an account that came from LerContaEmail this is the resolved path, not
  // the relative one.
  f.WriteString(kSecao, QStringLiteral("EMAIL_SMTP_CA"), conta.caFile);
}

mail::Mensagem MensagemEmail(const QString& remetente, const QString& destinatario, const QString& assunto,
                             const QString& mensagem, const QStringList& anexos) {
  mail::Mensagem m;
  m.remetente = {remetente, kNomeRemetente};
  // Blank pieces are dropped, so "one; ;two" gives two recipients.
  for (const QString& e : destinatario.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
    if (!e.trimmed().isEmpty()) m.destinatarios << mail::Endereco{e.trimmed(), kNomeDestinatario};
  m.assunto = assunto;
  m.html = corpoXhtml(mensagem);
  for (const QString& a : anexos)
    if (QFileInfo(a).isFile()) m.anexos << mail::Anexo{a, QString()};
  return m;
}

bool EnviarEmail(const QString& destinatario, const QString& assunto, const QString& mensagem,
                 const QStringList& anexos) {
  return EnviarEmail(destinatario, assunto, mensagem, anexos, {}, {});
}

bool EnviarEmail(const QString& destinatario, const QString& assunto, const QString& mensagem,
                 const QStringList& anexos, const QStringList& copiasOcultas, const QStringList& responderPara) {
  mail::Resultado r;
  try {
    const ContaEmail conta = LerContaEmail();
    const mail::Conta smtp{.host = conta.host,
                           .porta = conta.porta,
                           .usuario = conta.remetente,
                           .senha = conta.senha,
                           .caFile = conta.caFile};
    mail::Mensagem m = MensagemEmail(conta.remetente, destinatario, assunto, mensagem, anexos);
    for (const QString& e : copiasOcultas)
      if (!e.trimmed().isEmpty()) m.copiasOcultas << mail::Endereco{e.trimmed(), QString()};
    for (const QString& e : responderPara)
      if (!e.trimmed().isEmpty()) m.responderPara << mail::Endereco{e.trimmed(), QString()};
    r = mail::enviar(smtp, m);
  } catch (const std::exception& e) {
    // An exception becomes an ordinary failed result, so both kinds of failure leave through the
    // same message below.
    r = mail::Resultado{false, QString::fromUtf8(e.what())};
  }
  if (r.ok) return true;
  mostrarErro(QStringLiteral("Erro no envio do email, detalhe: ") + r.erro);
  return false;
}

// Attachments are not touched here. Reusing the object for another message also takes
// ClearAttachments, or the earlier files go along again.
void TEmailSistema::Clear() {
  destinatarios_.clear();
  copiasOcultas_.clear();
  responderPara_.clear();
  assunto_.clear();
  corpo_.clear();
  corpoAlternativo_.clear();
}

void TEmailSistema::AddAddress(const QString& email, const QString&) { destinatarios_ << email; }
// Copies join the recipients' list, so Destinatarios() returns both together.
void TEmailSistema::AddCC(const QString& email, const QString&) { destinatarios_ << email; }
void TEmailSistema::AddBCC(const QString& email, const QString&) { copiasOcultas_ << email; }
void TEmailSistema::AddReplyTo(const QString& email, const QString&) { responderPara_ << email; }

void TEmailSistema::ClearAttachments() {
  arquivos_.clear();
  dados_.clear();
}

void TEmailSistema::AddAttachment(const QByteArray& dados, const QString& nome) { dados_.append({nome, dados}); }
void TEmailSistema::AddAttachmentFile(const QString& arquivo, const QString&) { arquivos_ << arquivo; }

void TEmailSistema::Send() {
  // Reset first, so that leaving early over an attachment does not keep the success of an earlier
  // Send.
  enviado_ = false;
  // The folder and its files are deleted when Send returns; EnviarEmail has finished with them by
  // then, since it returns only after the attempt.
  QTemporaryDir pasta;
  // A copy, so the temporary paths added below do not remain in arquivos_ for the next Send.
  QStringList anexos = arquivos_;
  for (qsizetype i = 0; i < dados_.size(); ++i) {
    // Only the name's last part: a name never chooses where the file goes.
    QString nome = QFileInfo(QString(dados_[i].first).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // A name ending in a slash has an empty last part; the first attachment is then called
    // "anexo1".
    if (nome.isEmpty() || nome == QLatin1String("..")) nome = QStringLiteral("anexo%1").arg(i + 1);
    // One sub-folder per attachment lets two of the same name travel together, as 0/nota.xml and
    // 1/nota.xml.
    QDir(pasta.path()).mkpath(QString::number(i));
    const QString caminho = pasta.path() + QLatin1Char('/') + QString::number(i) + QLatin1Char('/') + nome;
    QFile f(caminho);
    // A short write counts as a failure too. One attachment that cannot be prepared stops the
    // whole message, so it never goes out incomplete.
    if (!pasta.isValid() || !f.open(QIODevice::WriteOnly) || f.write(dados_[i].second) != dados_[i].second.size()) {
      mostrarErro(QStringLiteral("Erro no envio do email, detalhe: não foi possível preparar o anexo ") + nome);
      return;
    }
    // Closing flushes the buffered bytes before the file is read again by its path.
    f.close();
    anexos << caminho;
  }
  const QString texto = corpoAlternativo_.isEmpty() ? corpo_ : corpoAlternativo_;
  // One message: the recipients and copies in its To header, the blind copies
  // only in the envelope, the reply-to addresses in its Reply-To header.
  enviado_ = EnviarEmail(destinatarios_.join(QLatin1Char(';')), assunto_, texto, anexos, copiasOcultas_,
                         responderPara_);
}
