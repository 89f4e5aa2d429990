#include "sync/shell/TfrmConfiguracaoBackup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>

#include "common/ContasBackup.h"
#include "common/FuncoesIFood.h"
#include "platform/ui/Dialogs.h"

namespace {

QLineEdit* campoSegredo(QWidget* pai, const QString& guardado) {
  auto* e = new QLineEdit(pai);
  e->setEchoMode(QLineEdit::Password);
  if (!guardado.isEmpty()) e->setPlaceholderText(QString::fromLatin1(TfrmConfiguracaoBackup::kSegredoGuardado));
  return e;
}

// A field with a "..." button beside it.
QWidget* comBotao(QLineEdit* campo, QPushButton* botao) {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(campo);
  l->addWidget(botao);
  return w;
}

// The typed secret, or the stored one when the field was left blank.
QString segredo(const QLineEdit* campo, const QString& guardado) {
  return campo->text().isEmpty() ? guardado : campo->text();
}

}  // namespace

TfrmConfiguracaoBackup::TfrmConfiguracaoBackup(QWidget* owner, std::function<void()> vincularIFood)
    : QDialog(owner), vincularIFood_(std::move(vincularIFood)) {
  setObjectName(QStringLiteral("frmConfiguracaoBackup"));
  setWindowTitle(QStringLiteral("Configurações do Sinkora"));
  const ftp::ConfigFtp ftp = bkp::LerConfigFtp();
  const bkp::ConfigDropBox dropbox = bkp::LerConfigDropBox();
  senhaFtp_ = ftp.senha;
  segredoDropBox_ = dropbox.clientSecret;
  refreshDropBox_ = dropbox.refreshToken;

  auto* raiz = new QVBoxLayout(this);

  auto* grupoFtp = new QGroupBox(QStringLiteral("Backup FTP (nos horários do Kestrova)"), this);
  auto* f = new QFormLayout(grupoFtp);
  edFtpServidor = new QLineEdit(grupoFtp);
  edFtpServidor->setObjectName(QStringLiteral("edFtpServidor"));
  edFtpPorta = new QSpinBox(grupoFtp);
  edFtpPorta->setObjectName(QStringLiteral("edFtpPorta"));
  edFtpPorta->setRange(1, 65535);
  edFtpUsuario = new QLineEdit(grupoFtp);
  edFtpUsuario->setObjectName(QStringLiteral("edFtpUsuario"));
  edFtpSenha = campoSegredo(grupoFtp, senhaFtp_);
  edFtpSenha->setObjectName(QStringLiteral("edFtpSenha"));
  ckFtpTls = new QCheckBox(QStringLiteral("Conexão criptografada (TLS explícito, certificado verificado)"), grupoFtp);
  ckFtpTls->setObjectName(QStringLiteral("ckFtpTls"));
  lblFtpSemTls = new QLabel(QStringLiteral("Sem TLS a senha e o backup trafegam sem criptografia."), grupoFtp);
  lblFtpSemTls->setStyleSheet(QStringLiteral("color: #b00020;"));
  edFtpCa = new QLineEdit(grupoFtp);
  edFtpCa->setObjectName(QStringLiteral("edFtpCa"));
  edFtpCa->setPlaceholderText(QStringLiteral("(as do sistema e a CA_BUNDLE da instalação)"));
  btFtpCa = new QPushButton(QStringLiteral("..."), grupoFtp);
  f->addRow(QStringLiteral("Servidor"), edFtpServidor);
  f->addRow(QStringLiteral("Porta"), edFtpPorta);
  f->addRow(QStringLiteral("Usuário"), edFtpUsuario);
  f->addRow(QStringLiteral("Senha"), edFtpSenha);
  f->addRow(QString(), ckFtpTls);
  f->addRow(QString(), lblFtpSemTls);
  f->addRow(QStringLiteral("Autoridades (PEM)"), comBotao(edFtpCa, btFtpCa));
  raiz->addWidget(grupoFtp);

  auto* grupoDropBox = new QGroupBox(QStringLiteral("Backup Dropbox (após cada fechamento de caixa)"), this);
  auto* d = new QFormLayout(grupoDropBox);
  edDropBoxClientId = new QLineEdit(grupoDropBox);
  edDropBoxClientId->setObjectName(QStringLiteral("edDropBoxClientId"));
  edDropBoxSegredo = campoSegredo(grupoDropBox, segredoDropBox_);
  edDropBoxSegredo->setObjectName(QStringLiteral("edDropBoxSegredo"));
  edDropBoxRefreshToken = campoSegredo(grupoDropBox, refreshDropBox_);
  edDropBoxRefreshToken->setObjectName(QStringLiteral("edDropBoxRefreshToken"));
  edDropBoxCa = new QLineEdit(grupoDropBox);
  edDropBoxCa->setObjectName(QStringLiteral("edDropBoxCa"));
  edDropBoxCa->setPlaceholderText(edFtpCa->placeholderText());
  btDropBoxCa = new QPushButton(QStringLiteral("..."), grupoDropBox);
  d->addRow(QStringLiteral("App key (client id)"), edDropBoxClientId);
  d->addRow(QStringLiteral("App secret"), edDropBoxSegredo);
  d->addRow(QStringLiteral("Refresh token"), edDropBoxRefreshToken);
  d->addRow(QStringLiteral("Autoridades (PEM)"), comBotao(edDropBoxCa, btDropBoxCa));
  d->addRow(QString(), new QLabel(QStringLiteral("Sem conta do Dropbox, o backup do fechamento vai para o FTP."), grupoDropBox));
  raiz->addWidget(grupoDropBox);

  auto* grupoIFood = new QGroupBox(QStringLiteral("iFood"), this);
  auto* i = new QHBoxLayout(grupoIFood);
  btVincularIfood = new QPushButton(QStringLiteral("Vincular app - Ifood"), grupoIFood);
  btVincularIfood->setObjectName(QStringLiteral("btVincularIfood"));
  i->addWidget(btVincularIfood);
  i->addStretch();
  raiz->addWidget(grupoIFood);
  grupoIFood->setVisible(static_cast<bool>(vincularIFood_));

  raiz->addStretch();
  auto* botoes = new QHBoxLayout;
  btGravar = new QPushButton(QStringLiteral("Gravar"), this);
  btGravar->setObjectName(QStringLiteral("btGravar"));
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  botoes->addStretch();
  botoes->addWidget(btGravar);
  botoes->addWidget(btCancelar);
  raiz->addLayout(botoes);

  connect(btGravar, &QPushButton::clicked, this, [this] { btGravarClick(); });
  connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
  connect(ckFtpTls, &QCheckBox::clicked, this, [this] { ckFtpTlsClick(); });
  connect(btFtpCa, &QPushButton::clicked, this, [this] { btFtpCaClick(); });
  connect(btDropBoxCa, &QPushButton::clicked, this, [this] { btDropBoxCaClick(); });
  connect(btVincularIfood, &QPushButton::clicked, this, [this] { btVincularIfoodClick(); });

  edFtpServidor->setText(ftp.servidor);
  edFtpPorta->setValue(ftp.porta);
  edFtpUsuario->setText(ftp.usuario);
  ckFtpTls->setChecked(ftp.tls);
  edFtpCa->setText(ftp.caFile);
  edDropBoxClientId->setText(dropbox.clientId);
  edDropBoxCa->setText(dropbox.caFile);
  ckFtpTlsClick();
  resize(620, 600);
}

void TfrmConfiguracaoBackup::ckFtpTlsClick() { lblFtpSemTls->setVisible(!ckFtpTls->isChecked()); }

QString TfrmConfiguracaoBackup::escolherArquivo(const QString& atual) {
  ui::FileRequest r;
  r.kind = ui::FileRequest::Open;
  r.caption = QStringLiteral("Autoridades certificadoras (PEM)");
  r.directory = atual;
  r.filter = QStringLiteral("Certificados (*.pem *.crt);;Todos os arquivos (*)");
  return ui::dialogs().file(r);
}

void TfrmConfiguracaoBackup::btFtpCaClick() {
  const QString a = escolherArquivo(edFtpCa->text());
  if (!a.isEmpty()) edFtpCa->setText(a);
}

void TfrmConfiguracaoBackup::btDropBoxCaClick() {
  const QString a = escolherArquivo(edDropBoxCa->text());
  if (!a.isEmpty()) edDropBoxCa->setText(a);
}

void TfrmConfiguracaoBackup::btVincularIfoodClick() {
  if (vincularIFood_) vincularIFood_();
}

void TfrmConfiguracaoBackup::btCancelarClick() { reject(); }

void TfrmConfiguracaoBackup::btGravarClick() {
  auto recusar = [](QWidget* campo, const QString& msg) {
    ui::Aviso(msg);
    campo->setFocus();
  };
  ftp::ConfigFtp ftp = bkp::LerConfigFtp();
  ftp.servidor = edFtpServidor->text().trimmed();
  ftp.porta = edFtpPorta->value();
  ftp.usuario = edFtpUsuario->text().trimmed();
  ftp.senha = segredo(edFtpSenha, senhaFtp_);
  ftp.tls = ckFtpTls->isChecked();
  ftp.caFile = edFtpCa->text().trimmed();
  if (!ftp.servidor.isEmpty() && ftp.usuario.isEmpty()) return recusar(edFtpUsuario, QStringLiteral("Informe o usuário do FTP."));
  if (ftp.servidor.isEmpty() && !ftp.usuario.isEmpty()) return recusar(edFtpServidor, QStringLiteral("Informe o servidor do FTP."));
  bkp::ConfigDropBox dropbox = bkp::LerConfigDropBox();
  dropbox.clientId = edDropBoxClientId->text().trimmed();
  dropbox.clientSecret = segredo(edDropBoxSegredo, segredoDropBox_);
  dropbox.refreshToken = segredo(edDropBoxRefreshToken, refreshDropBox_);
  dropbox.caFile = edDropBoxCa->text().trimmed();
  if (!dropbox.clientId.isEmpty() || !edDropBoxSegredo->text().isEmpty() || !edDropBoxRefreshToken->text().isEmpty()) {
    if (dropbox.clientId.isEmpty()) return recusar(edDropBoxClientId, QStringLiteral("Informe o App key do Dropbox."));
    if (dropbox.clientSecret.isEmpty()) return recusar(edDropBoxSegredo, QStringLiteral("Informe o App secret do Dropbox."));
    if (dropbox.refreshToken.isEmpty())
      return recusar(edDropBoxRefreshToken, QStringLiteral("Informe o Refresh token do Dropbox."));
  }
  if (bkp::FtpConfigurado(ftp) && !ftp.tls &&
      !TFuncoesIFood::Confirm(QStringLiteral("Sem TLS, a senha do FTP e o backup trafegam sem criptografia. "
                                             "Deseja gravar assim mesmo?")))
    return;
  try {
    bkp::GravarConfigFtp(ftp);
    bkp::GravarConfigDropBox(dropbox);
  } catch (const std::exception& e) {
    ui::Erro(QStringLiteral("Não foi possível gravar as configurações: ") + QString::fromUtf8(e.what()));
    return;
  }
  accept();
}
