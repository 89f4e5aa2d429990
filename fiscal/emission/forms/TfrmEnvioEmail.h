#pragma once
// "Envio de Email": the e-mail of fiscal files (the receipt's PDF, the
// invoice's DANFE and XML) with its list of attachments, sent through the
// installation's account (EnviarEmail).
//
// The attachments are an in-memory table (cdsAnexos) shown as tiles, two to a
// row: the file-type picture, the file name and the remove picture. A file
// that does not exist, or whose path is listed already, is not added. Whether
// the operator may add and remove attachments is the caller's choice
// (habilita_anexo); the caller's own files are listed either way.
//
// Closing a form where something was typed asks "Deseja sair sem enviar?"
// unless it was sent (Tag 1); "Cancelar" leaves Tag 0.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStringList>
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "shell/forms/TfrmModelo.h"

class TfrmEnvioEmail : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmEnvioEmail(QWidget* sender, const QString& destinatario, const QString& assunto, const QString& mensagem,
                 const QStringList& anexos, bool habilita_anexo);
  // One attachment: none when its trimmed path is blank.
  TfrmEnvioEmail(QWidget* sender, const QString& destinatario, const QString& assunto, const QString& mensagem,
                 const QString& anexo, bool habilita_anexo);
  ~TfrmEnvioEmail() override;

  // The picture of a tile, chosen by the attachment's extension.
  enum class ImagemAnexo { Nenhuma, XML, ZIP, PDF, Generica };
  struct PainelAnexo {
    QFrame* painel = nullptr;
    QLabel* imgTipo = nullptr;
    QLabel* lbNome = nullptr;
    TImagemFechar* imgRemover = nullptr;
    ImagemAnexo imagem = ImagemAnexo::Nenhuma;
  };
  static ImagemAnexo ImagemDaExtensao(const QString& extensao);

  QLineEdit* edDestinatario;
  QLineEdit* edAssunto;
  QPlainTextEdit* meMensagem;
  QScrollArea* DBCtrlGrid1;  // "Anexos"
  QMenu* PopupMenu1;
  QAction* Removeranexo1;  // "Remover anexo"
  TBotaoPainel* btConfirma;  // "Enviar"
  TBotaoPainel* btCancelar;
  TBotaoPainel* btAdicionarAnexo;  // "Anexar"
  std::shared_ptr<db::MemTable> cdsAnexos;  // caminho, nome_arquivo, extensao

  void FormShow() override;
  void AdicionarAnexo(const QString& caminho);
  void btAdicionarAnexoClick();
  void btConfirmaClick();
  void btCancelarClick();
  void cxImage1Click() override;
  // "Remover anexo" and the remove picture: the current attachment.
  void Removeranexo1Click();
  void imgRemoverClick() { Removeranexo1Click(); }
  // True when the form may close (asks when something was typed and not sent).
  bool FormCloseQuery();

  bool HabilitaAnexo() const { return habilita_anexo; }
  // The tiles as drawn: one per attachment, or one empty tile.
  const QVector<PainelAnexo>& Paineis() const { return paineis_; }
  // Makes the attachment of that tile (0-based) the current one, as a click on it does.
  void SelecionarAnexo(int indice);

 private:
  void Fechar();
  void DBCtrlGrid1PaintPanel();
  void AtualizarMenu();

  bool habilita_anexo = false;
  int ouvinte_ = 0;
  QWidget* grade_ = nullptr;
  QGridLayout* paineisLayout_ = nullptr;
  QVector<PainelAnexo> paineis_;
};
