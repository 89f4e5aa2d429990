#include "fiscal/sat/SATClass.h"

#include "platform/app/AppPaths.h"

namespace vvnSAT {

namespace {
int inteiro(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : 0;
}

QString semSeparadoresFinais(QString pasta) {
  pasta = pasta.trimmed();
  while (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))) pasta.chop(1);
  return pasta;
}
}  // namespace

void TVUVeSATResposta::Clear() {
  numeroSessao = codigoDeRetorno = codigoDeErro = codigoSEFAZ = 0;
  mensagemRetorno.clear();
  mensagemSEFAZ.clear();
  RetornoLst.clear();
  retorno_.clear();
}

void TVUVeSATResposta::setRetornoStr(const QString& texto) {
  Clear();
  retorno_ = texto;
  RetornoLst = texto.split(QLatin1Char('|'));
  if (RetornoLst.size() > 1) {
    numeroSessao = inteiro(RetornoLst[0]);
    codigoDeRetorno = inteiro(RetornoLst[1]);
  }
  qsizetype mensagem = 2;
  if (RetornoLst.size() >= 3) {
    const QString erro = RetornoLst[2].trimmed();
    bool digitos = erro.size() == 4;
    for (QChar c : erro) digitos = digitos && c.isDigit();
    if (digitos) {
      codigoDeErro = erro.toInt();
      mensagem = 3;
    }
  }
  if (RetornoLst.size() > mensagem + 2) {
    mensagemRetorno = RetornoLst[mensagem].trimmed();
    codigoSEFAZ = inteiro(RetornoLst[mensagem + 1]);
    mensagemSEFAZ = RetornoLst[mensagem + 2].trimmed();
  } else {
    mensagemRetorno = texto;
  }
}

void TVUVeSATConfig::Clear() {
  const quint16 pagina = PaginaDeCodigo;
  *this = TVUVeSATConfig{};
  PaginaDeCodigo = pagina;
}

QString TVUVeSATConfigArquivos::PastaCFeVenda() const {
  return venda_.isEmpty() ? app::programDir() + QStringLiteral("/Vendas") : venda_;
}
QString TVUVeSATConfigArquivos::PastaCFeCancelamento() const {
  return cancelamento_.isEmpty() ? app::programDir() + QStringLiteral("/Cancelamentos") : cancelamento_;
}
void TVUVeSATConfigArquivos::setPastaCFeVenda(const QString& pasta) { venda_ = semSeparadoresFinais(pasta); }
void TVUVeSATConfigArquivos::setPastaCFeCancelamento(const QString& pasta) {
  cancelamento_ = semSeparadoresFinais(pasta);
}
void TVUVeSATConfigArquivos::Clear() { *this = TVUVeSATConfigArquivos{}; }

void TVUVeSATClass::naoImplementada(const QString& comando) const {
  throw EVUVeSATErro(QStringLiteral("Procedure: %1 \r\n não implementada para o SAT: %2").arg(comando, ModeloStr()));
}

}  // namespace vvnSAT
