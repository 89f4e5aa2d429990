#pragma once
// The cancellation documents the cancellation tests share: the request the
// point of sale sends to cancel its last sale, and what the device adds when
// it issues the cancellation CF-e.
#include <QString>

#include "apoio_cfe.h"
#include "fiscal/sat/CFeCanc.h"

namespace cfeteste {

// The sale being cancelled and the cancellation the device issues.
inline const QString kChaveVenda = QStringLiteral("35240511222333000181599000040190001234567897");
inline const QString kChaveCancelamento = QStringLiteral("35240611222333000181599000040190001250000011");

// A 441-character Base64-looking text (the cancellation's QR signature).
inline QString Assinatura441() {
  QString s;
  while (s.size() < 441) s += QStringLiteral("Y2FuY2VsYW1lbnRvU0FU");
  return s.left(440) + QLatin1Char('=');
}

// What the SAT component fills from the sale being cancelled.
inline void PreencherPedidoCancelamento(TCFeCanc& canc, std::int64_t versao) {
  canc.infCFe.versao = Currency::DeBruto(versao);
  canc.infCFe.chCanc = QStringLiteral("CFe") + kChaveVenda;
  canc.ide.CNPJ = QStringLiteral("11444777000161");
  canc.ide.signAC = Assinatura344();
  canc.ide.numeroCaixa = 1;
  canc.Dest.CNPJCPF = QStringLiteral("52998224725");
}

// What the device adds: its key, numbers, dates, the issuer, the total, the
// observations and the signature.
inline void PreencherCancelamentoDispositivo(TCFeCanc& canc) {
  canc.RetirarAcentos = false;  // the device's text keeps its accents
  canc.infCFe.ID = kChaveCancelamento;
  canc.infCFe.dhEmi = dfe::DataHora(2024, 5, 2, 14, 30, 15);  // the sale's
  canc.ide.cUF = 35;
  canc.ide.cNF = 1;
  canc.ide.modelo = 59;
  canc.ide.nserieSAT = 900004019;
  canc.ide.nCFe = 125;
  canc.ide.dhEmi = dfe::DataHora(2024, 6, 3, 9, 5, 7);
  canc.ide.cDV = 1;
  canc.ide.assinaturaQRCODE = Assinatura441();
  canc.Emit.CNPJ = QStringLiteral("11222333000181");
  canc.Emit.xNome = QStringLiteral("Pizzaria Forno à Lenha Ltda");
  canc.Emit.xFant = QStringLiteral("Forno à Lenha");
  canc.Emit.EnderEmit.xLgr = QStringLiteral("Avenida Paulista");
  canc.Emit.EnderEmit.nro = QStringLiteral("1000");
  canc.Emit.EnderEmit.xCpl = QStringLiteral("Loja 2");
  canc.Emit.EnderEmit.xBairro = QStringLiteral("Bela Vista");
  canc.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
  canc.Emit.EnderEmit.CEP = 1310100;
  canc.Emit.IE = QStringLiteral("111111111111");
  canc.Emit.IM = QStringLiteral("123456");
  canc.Total.vCFe = C("57.30");
  TobsFiscoCollectionItem& obs = canc.InfAdic.obsFisco.New();
  obs.xCampo = QStringLiteral("xCampo1");
  obs.xTexto = QStringLiteral("Cancelamento a pedido do cliente");
  canc.signature.Digest = dfe::dgstSHA256;
  canc.signature.DigestValue = QStringLiteral("q1s2Ax8dZ0k9vYwLr5hC3mP7nT4eJ6uB0fK2gH8iW1o=");
  canc.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJlIG9mIHRoZSBTQVQgZGV2aWNl+/==");
  canc.signature.X509Certificate = QStringLiteral("MIIBszCCAVmgAwIBAgIUZmFrZSBjZXJ0aWZpY2F0ZSBvZiB0aGUgU0FU");
}

}  // namespace cfeteste
