// The component's batch send and protocol query (on the web services of
// WebServicesNFe.h).
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/nfe/WebServicesNFe.h"

namespace vvnNFe {

// Both send services are emptied first, so that results of an earlier batch cannot be read as this
// one's. The limits are inclusive: 50 documents pass, 51 are refused with the count in the
// message.
void TVUVeNFe::PrepararLote() {
  WebServices().Enviar().Clear();
  WebServices().Retorno().Clear();
  const int n = NotasFiscais().Count();
  if (n <= 0) GerarException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
  if (n > 50)
    GerarException(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
                   QString::number(n));
}

bool TVUVeNFe::Enviar(const QString& ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  PrepararLote();
  // Signing comes before validation, so what is validated is the signed document that will be
  // sent.
  NotasFiscais().Assinar();
  NotasFiscais().Validar();
  const bool resultado = WebServices().Envia(ALote, Sincrono, Zipado);
  // Printing waits for the answer, because Confirmada() depends on it; in a partly accepted batch
  // the other documents are skipped.
  if (Imprimir && DANFE())
    for (int i = 0; i < NotasFiscais().Count(); ++i)
      if (NotasFiscais().Items(i).Confirmada()) NotasFiscais().Items(i).Imprimir();
  return resultado;
}

bool TVUVeNFe::EnviarAssinadas(const QString& ALote, bool Sincrono, bool Zipado) {
  PrepararLote();
  // Signatures are checked for the whole set before validation, and the message names the document
  // by its key.
  for (int i = 0; i < NotasFiscais().Count(); ++i) {
    NotaFiscal& nota = NotasFiscais().Items(i);
    if (!nota.Assinada()) GerarException(QStringLiteral("ERRO: NF-e sem assinatura: ") + nota.NumID());
  }
  NotasFiscais().Validar();
  return WebServices().Envia(ALote, Sincrono, Zipado);
}

bool TVUVeNFe::Consultar(const QString& AChave, bool AExtrairEventos) {
  if (NotasFiscais().Count() == 0 && AChave.isEmpty())
    GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
  TNFeConsulta& consulta = WebServices().Consulta();
  if (!AChave.isEmpty()) {
    NotasFiscais().Clear();
    consulta.setNFeChave(AChave);
    consulta.ExtrairEventos = AExtrairEventos;
    consulta.Executar();
    return true;
  }
  // One query object serves the whole set, so after the loop it holds the last document's answer.
  // Key and flag are set again before each run.
  for (int i = 0; i < NotasFiscais().Count(); ++i) {
    consulta.setNFeChave(NotasFiscais().Items(i).NumID());
    consulta.ExtrairEventos = AExtrairEventos;
    consulta.Executar();
  }
  return true;
}

}  // namespace vvnNFe
