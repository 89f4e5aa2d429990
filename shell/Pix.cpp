#include "shell/Pix.h"

#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// The unique identifier of the PIX arrangement in the merchant account template.
const QString kGuiPix = QStringLiteral("br.gov.bcb.pix");

// One data object: id, the length in two digits, the value. False when the
// value does not fit two digits of length.
bool objeto(QString& destino, const char* id, const QString& valor) {
  if (valor.size() > 99) return false;
  destino += QLatin1String(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
  return true;
}

}  // namespace

QString GerarPayloadPix(const QString& chave, const QString& valor, const QString& nomeRecebedor, const QString& cidade,
                        const QString& descricao, const QString& idTransacao) {
  QString p = QStringLiteral("000201") + QStringLiteral("010211");

  if (chave.size() < 1 || chave.size() > 77) return QString();
  QString conta;
  objeto(conta, "00", kGuiPix);
  objeto(conta, "01", chave);
  const QString desc = descricao.left(25);
  if (!desc.isEmpty()) objeto(conta, "02", desc);
  // A long key with a description can exceed what two digits of length say.
  if (!objeto(p, "26", conta)) return QString();

  p += QStringLiteral("52040000") + QStringLiteral("5303986");

  if (valor.isEmpty() || valor == QLatin1String("0.00")) return QString();
  if (!objeto(p, "54", valor)) return QString();

  p += QStringLiteral("5802BR");

  if (nomeRecebedor.size() < 1 || nomeRecebedor.size() > 25) return QString();
  objeto(p, "59", nomeRecebedor);
  if (cidade.size() < 1 || cidade.size() > 15) return QString();
  objeto(p, "60", cidade);

  QString id = idTransacao;
  id.remove(QLatin1Char(' '));
  QString adicional;
  if (id.size() >= 1 && id.size() <= 20)
    objeto(adicional, "05", id);
  else
    adicional = QStringLiteral("0503***");
  objeto(p, "62", adicional);

  p += QStringLiteral("6304");
  return p + QStringLiteral("%1").arg(CalcularCRC16(p), 4, 16, QLatin1Char('0')).toUpper();
}

QString BuscarChavePix(db::Connection& conexao) {
  QString chave;
  BuscarTexto(conexao, chave, QStringLiteral("select chave_pix from empresas where emp_001 = 1"));
  return chave;
}

QString BuscarChavePix() { return BuscarChavePix(ConexaoPrincipal()); }

QString BuscarCidadeEmpresa(db::Connection& conexao) {
  QString cidade;
  BuscarTexto(
      conexao, cidade,
      QStringLiteral("select c.cid_002 from empresas e join cidades c on c.cid_001 = e.cid_001 where e.emp_001 = :EMP"),
      ArrayDeVariant(Projeto.iEmp));
  return RemoverAcentos(cidade);
}

QString BuscarCidadeEmpresa() { return BuscarCidadeEmpresa(ConexaoPrincipal()); }
