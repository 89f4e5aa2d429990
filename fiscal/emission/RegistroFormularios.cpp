#include "fiscal/emission/RegistroFormularios.h"

#include "fiscal/emission/forms/RegistroCadastrosFiscais.h"
#include "fiscal/emission/forms/RegistroNotaSaida.h"
#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "fiscal/emission/forms/TfrmEnvioEmail.h"
#include "fiscal/emission/forms/TfrmInutilizacaoNFCe.h"
#include "fiscal/emission/forms/TfrmManutencaoNFCE.h"
#include "fiscal/emission/forms/TfrmPDVMenuFiscalECF.h"
#include "fiscal/emission/forms/TfrmReimpressaoCupom.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosEmissaoFiscal() {
  // (owner): the checkout's fiscal menu
  RegistrarFormulario(QStringLiteral("TfrmPDVMenuFiscalECF"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmPDVMenuFiscalECF>(owner);
                      });
  // (owner): the fiscal-document browser of the main menu and the checkout
  RegistrarFormulario(QStringLiteral("TfrmConsVendaSAT"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmConsVendaSAT>(owner);
                      });
  // (owner, mode): the reprint and sale cancellation list
  RegistrarFormulario(QStringLiteral("TfrmReimpressaoCupom"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmReimpressaoCupom>(owner, args.value(0).toString());
                      });
  // (owner, tipo_nota): "NFCE" voids NFC-e numbers, any other kind ("NFE") NF-e numbers
  RegistrarFormulario(QStringLiteral("TfrmInutilizacaoNFCe"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmInutilizacaoNFCe>(owner, args.value(0).toString());
                      });
  // (owner, recipient, subject, message, attachment or list of attachments, adding and removing allowed)
  RegistrarFormulario(QStringLiteral("TfrmEnvioEmail"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        const QVariant anexos = args.value(3);
                        const QString destinatario = args.value(0).toString(), assunto = args.value(1).toString(),
                                      mensagem = args.value(2).toString();
                        const bool habilita = args.value(4).toBool();
                        if (anexos.typeId() == QMetaType::QStringList || anexos.typeId() == QMetaType::QVariantList)
                          return std::make_unique<TfrmEnvioEmail>(owner, destinatario, assunto, mensagem,
                                                                  anexos.toStringList(), habilita);
                        return std::make_unique<TfrmEnvioEmail>(owner, destinatario, assunto, mensagem,
                                                                anexos.toString(), habilita);
                      });
  // (owner, sale): the stored fiscal columns of one sale of the session company
  RegistrarFormulario(QStringLiteral("TfrmManutencaoNFCE"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmManutencaoNFCE>(owner, args.value(0).toInt());
                      });
  RegistrarFormulariosCadastrosFiscais();
  RegistrarFormulariosNotaSaida();
}
