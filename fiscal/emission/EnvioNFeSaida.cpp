#include "fiscal/emission/EnvioNFeSaida.h"

#include <QFile>
#include <QRegularExpression>
#include <exception>

#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"

namespace {

QString mensagem(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Records an answer that holds a protocol. False after its message.
bool registrar(vvnNFe::NotaFiscal& n, db::Connection& c, int idNota, int finalidade, int idOrcamento,
               const OpcoesEnvioNFeSaida& o) {
  try {
    AutorizaNFE(c, {idNota, o.idEmpresa, finalidade, idOrcamento, n.NumID(), n.XMLOriginal().toUtf8()},
                o.lancarEstoque);
    return true;
  } catch (const std::exception& e) {
    // Authorised at the authority: the archived document stays; the next
    // send meets the duplicate answer and records it then.
    ui::Aviso(QStringLiteral("A NFe foi autorizada pela SEFAZ, mas não foi possível registrar a autorização! "
                             "Detalhes do erro:\n") +
              mensagem(e));
    return false;
  }
}

void imprimir(vvnNFe::NotaFiscal& n) {
  try {
    n.Imprimir();
  } catch (const std::exception& e) {
    ui::Aviso(QStringLiteral("A NFe foi autorizada, mas não foi possível imprimir o DANFE! Detalhes do erro:\n") +
              mensagem(e));
  }
}

// The signed document of an attempt whose answer never came.
QByteArray xmlGuardado(db::Connection& c, int idNota, int idEmpresa) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "select xml_nfe from nota_saida where id_nota_saida = :id and id_empresa = :emp and id_situacao = 0"));
  q.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  return q.IsEmpty() ? QByteArray() : q.FieldByName(QStringLiteral("xml_nfe")).AsBytes();
}

// The signed document of an attempt the authority may hold; empty: none.
void guardarAssinado(db::Connection& c, int idNota, int idEmpresa, const QByteArray& xml) {
  try {
    db::Query q(&c);
    q.SQL.setText(QStringLiteral(
        "update nota_saida set xml_nfe = :xml where id_nota_saida = :id and id_empresa = :emp and id_situacao = 0"));
    if (xml.isEmpty()) {
      q.ParamByName(QStringLiteral("xml")).setValue(QVariant());
      q.ParamByName(QStringLiteral("xml")).setDataType(db::oid::Bytea);
    } else {
      q.ParamByName(QStringLiteral("xml")).setAsBytes(xml);
    }
    q.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
    q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    q.ExecSQL();
  } catch (const std::exception&) {
    // only a help for a later duplicate answer; the failure is reported below
  }
}

}  // namespace

void AdicionarContadorBahia(vvnNFe::TNFe& nfe) {
  if (nfe.Emit.EnderEmit.UF.trimmed().toUpper() != QLatin1String("BA")) return;
  QString documento = LerConfiguracaoTexto(QStringLiteral("CONTADOR_CPF"), QString(), QString());
  documento.remove(QRegularExpression(QStringLiteral("[^0-9]")));
  // An empty downloader would make the document invalid: none without the setting.
  if (documento.isEmpty()) return;
  nfe.autXML.New().CNPJCPF = documento;
}

bool EnviarNFeSaida(vvnNFe::TVUVeNFe& nfe, db::Connection& c, int idNota, const OpcoesEnvioNFeSaida& o) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "select id_situacao, finalidade, coalesce(id_orcamento, 0) as id_orcamento from nota_saida "
      "where id_nota_saida = :id and id_empresa = :emp"));
  q.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(o.idEmpresa);
  q.Open();
  if (q.IsEmpty()) {
    ui::Informacao(QStringLiteral("Nenhuma nota selecionada!"));
    return false;
  }
  if (q.FieldByName(QStringLiteral("id_situacao")).AsInteger() != 0) {
    ui::Informacao(QStringLiteral("Esta nota já foi enviada à SEFAZ, não será possível refazer o envio!"));
    return false;
  }
  const int finalidade = q.FieldByName(QStringLiteral("finalidade")).AsInteger();
  const int idOrcamento = q.FieldByName(QStringLiteral("id_orcamento")).AsInteger();

  DadosNFeSaida dados = LerDadosNFeSaida(c, idNota, o.idEmpresa);
  if (dados.itens.empty()) {
    ui::Informacao(QStringLiteral("Esta nota não possui itens!"));
    return false;
  }
  dados.iAmbiente = o.iAmbiente;
  dados.iFormaEmissao = o.iFormaEmissao;
  dados.verProc = o.verProc;
  dados.agora = app::agora();

  // The technical responsible's code of this terminal (0 when it is no number).
  bool idOk = false;
  const int idCSRT = LerConfiguracaoTexto(QStringLiteral("RESPTEC_IDCSRT"), QString(), QString()).trimmed().toInt(&idOk);
  nfe.Configuracoes().RespTec().setIdCSRT(idOk ? idCSRT : 0);
  nfe.Configuracoes().RespTec().setCSRT(LerConfiguracaoTexto(QStringLiteral("RESPTEC_HASHCSRT"), QString(), QString()).trimmed());

  // An attempt whose answer never came left its signed document with the
  // invoice: the authority may hold it, so that very document goes again
  // (its key, dhEmi and numeric code). Only a document the authority
  // answered and refused is made anew.
  nfe.NotasFiscais().Clear();
  bool reenvio = false;
  const QByteArray pendente = xmlGuardado(c, idNota, o.idEmpresa);
  if (!pendente.isEmpty()) {
    try {
      reenvio = nfe.NotasFiscais().LoadFromString(pendente) && nfe.NotasFiscais().Count() == 1 &&
                nfe.NotasFiscais().Items(0).Assinada();
    } catch (const std::exception&) {
      reenvio = false;
    }
    if (!reenvio) nfe.NotasFiscais().Clear();
  }
  if (!reenvio) {
    vvnNFe::NotaFiscal& nova = nfe.NotasFiscais().Add();
    try {
      GerarDocumentoNFeSaida(nova.NFe(), dados,
                             [&c](const QString& a, const QString& b) { return LerPartilhaICMS(c, a, b); });
      AdicionarContadorBahia(nova.NFe());
      nova.GerarXML();
    } catch (const std::exception& e) {
      ui::Aviso(QStringLiteral("Erro ao gerar NFe! Detalhes do erro:\n") + mensagem(e));
      return false;
    }
  }
  vvnNFe::NotaFiscal& enviada = nfe.NotasFiscais().Items(0);

  QString falha;
  try {
    // printed below, once the authorisation is recorded
    if (reenvio)
      nfe.EnviarAssinadas(QStringLiteral("1"), false);
    else
      nfe.Enviar(1, false);
  } catch (const std::exception& e) {
    falha = mensagem(e);
  }
  if (!enviada.Confirmada() && enviada.cStat() == 204) {
    // The duplicate of an attempt the authority already holds for this key:
    // its protocol query adopts the authorisation.
    try {
      nfe.Consultar();
    } catch (const std::exception& e) {
      falha = mensagem(e);
    }
  }
  if (enviada.Confirmada()) {
    const bool registrada = registrar(enviada, c, idNota, finalidade, idOrcamento, o);
    if (o.imprimir) imprimir(enviada);
    return registrada;
  }
  // Not authorised. Without an answer about the document (or with a
  // duplicate whose protocol could not be fetched) the authority may hold
  // it: the signed document stays with the invoice for the next attempt. An
  // answered refusal drops it, so the corrected invoice is made anew.
  const bool recusada = enviada.cStat() > 0 && enviada.cStat() != 204;
  guardarAssinado(c, idNota, o.idEmpresa,
                  recusada || !enviada.Assinada() ? QByteArray() : enviada.XMLAssinado().toUtf8());
  const QString arquivo = enviada.CalcularNomeArquivoCompleto();
  if (!arquivo.isEmpty() && QFile::exists(arquivo)) QFile::remove(arquivo);
  if (falha.isEmpty()) falha = QStringLiteral("%1 - %2").arg(enviada.cStat()).arg(enviada.Msg());
  ui::Aviso(QStringLiteral("Erro ao transmitir NFe! Detalhes do erro:\n") + falha);
  return false;
}
