/*
 * Prepares receipt print requests and leaves the rendering to subclasses: each operation selects
 * its documents, then records the layout kind, and the stream forms note the output device first.
 * The code also maintains the two-way link with the SAT component, which supplies the documents
 * when the caller gives none, and composes the QR-code text.
 */
#include "fiscal/sat/SATExtrato.h"

#include <stdexcept>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/VUVeSAT.h"
#include "shell/Utilidades.h"

namespace vvnSAT {

namespace {
constexpr int UF_SAO_PAULO = 35;
}

// A code other than 35, zero included, gets the second text.
QString MsgAppQRCodePorUF(int cUF) {
  // Two blanks after "aplicativo": the printed hint has always had them.
  return cUF == UF_SAO_PAULO
             ? QStringLiteral("Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na AppStore (Apple) "
                              "e PlayStore (Android)")
             : QStringLiteral("Consulte o QR Code pelo aplicativo  \"Sua Nota Tem Valor\", disponível na AppStore "
                              "(Apple) e PlayStore (Android)");
}

TVUVeSATExtratoClass::TVUVeSATExtratoClass(QObject* AOwner) : dfe::TVUVeDFeReport(AOwner) {
  FormularioContinuo = true;  // roll paper
}

TVUVeSATExtratoClass::~TVUVeSATExtratoClass() {
  if (FVUVeSAT) FVUVeSAT->extrato_ = nullptr;
}

void TVUVeSATExtratoClass::setVUVeSAT(TSATDono* AValue) {
  if (AValue == FVUVeSAT) return;
  // The cast comes before any change, so a component of the wrong type throws with the old link
  // intact. Null passes the check and simply unlinks.
  auto* sat = dynamic_cast<TVUVeSAT*>(AValue);
  if (AValue && !sat) throw std::runtime_error("VUVeSATExtrato.SAT deve ser do tipo TVUVeSAT");
  if (FVUVeSAT) {
    FVUVeSAT->extrato_ = nullptr;
    FVUVeSAT = nullptr;
  }
  // The new link is not stored here; that is left to setExtrato, with FVUVeSAT already null.
  if (sat) sat->setExtrato(this);
}

TVUVeSAT* TVUVeSATExtratoClass::exigirSAT() const {
  if (!FVUVeSAT) throw std::runtime_error("Componente VUVeSAT não atribuído");
  return FVUVeSAT;
}

void TVUVeSATExtratoClass::DefinirCFe(vvnCFe::TCFe* ACFe) {
  // The component is required only when no document is given, so a receipt without one can still
  // print an explicit CF-e.
  CFe = ACFe ? ACFe : &exigirSAT()->CFe;
  // A hint once set stays: after a first document of state 35, a later one of another state keeps
  // that text until MsgAppQRCode is emptied.
  if (MsgAppQRCode.isEmpty()) MsgAppQRCode = MsgAppQRCodePorUF(CFe->ide.cUF);
}

void TVUVeSATExtratoClass::DefinirCFeCanc(vvnCFe::TCFeCanc* ACFeCanc) {
  // The component's CFeCanc is taken as it stands, without a null check.
  CFeCanc = ACFeCanc ? ACFeCanc : exigirSAT()->CFeCanc;
}

void TVUVeSATExtratoClass::ImprimirExtrato(vvnCFe::TCFe* ACFe) {
  DefinirCFe(ACFe);
  FLayOut = lCompleto;
}

void TVUVeSATExtratoClass::ImprimirExtratoResumido(vvnCFe::TCFe* ACFe) {
  DefinirCFe(ACFe);
  FLayOut = lResumido;
}

void TVUVeSATExtratoClass::ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) {
  DefinirCFe(ACFe);
  DefinirCFeCanc(ACFeCanc);
  FLayOut = lCancelamento;
}

void TVUVeSATExtratoClass::ImprimirExtrato(QIODevice* AStream, vvnCFe::TCFe* ACFe) {
  Stream = AStream;
  // The qualified call bypasses the subclass's override, which would otherwise render from inside
  // the base step. Stream remains set after the return.
  TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
}

void TVUVeSATExtratoClass::ImprimirExtratoResumido(QIODevice* AStream, vvnCFe::TCFe* ACFe) {
  Stream = AStream;
  TVUVeSATExtratoClass::ImprimirExtratoResumido(ACFe);
}

void TVUVeSATExtratoClass::ImprimirExtratoCancelamento(QIODevice* AStream, vvnCFe::TCFe* ACFe,
                                                       vvnCFe::TCFeCanc* ACFeCanc) {
  Stream = AStream;
  TVUVeSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
}

QString TVUVeSATExtratoClass::CalcularConteudoQRCode(const QString& ID, const dfe::DataHora& dEmi_hEmi,
                                                     dfe::Currency Valor, const QString& CNPJCPF,
                                                     const QString& assinaturaQRCODE) {
  const QChar s = QLatin1Char('|');
  // The four separators are written even around empty fields: a value of 12.5 with no buyer gives
  // "|12.50||" before the signature.
  return ID + s + dEmi_hEmi.Formatar(QStringLiteral("yyyyMMddHHmmss")) + s + Valor.Texto(2, QLatin1Char('.')) + s +
         CNPJCPF.trimmed() + s + assinaturaQRCODE;
}

QString TVUVeSATExtratoClass::CalcularConteudoQRCode(const vvnCFe::TCFe& ACFe) {
  return CalcularConteudoQRCode(ACFe.infCFe.ID, ACFe.ide.dhEmi, ACFe.Total.vCFe, ACFe.Dest.CNPJCPF,
                                ACFe.ide.assinaturaQRCODE);
}

QString TVUVeSATExtratoClass::CompletarPathPDF(const QString& APathBase) const {
  return IncluirBarraFinal(APathBase) + QStringLiteral("SAT");
}

}  // namespace vvnSAT
