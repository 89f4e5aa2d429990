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

// The signed document of an attempt whose answer did not authorise it.
QByteArray xmlGuardado(db::Connection& c, int idNota, int idEmpresa) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "select xml_nfe from nota_saida where id_nota_saida = :id and id_empresa = :emp and id_situacao = 0"));
  q.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  return q.IsEmpty() ? QByteArray() : q.FieldByName(QStringLiteral("xml_nfe")).AsBytes();
}

void guardarAssinado(db::Connection& c, int idNota, int idEmpresa, const QByteArray& xml) {
  if (xml.isEmpty()) return;
  try {
    db::Query q(&c);
    q.SQL.setText(QStringLiteral(
        "update nota_saida set xml_nfe = :xml where id_nota_saida = :id and id_empresa = :emp and id_situacao = 0"));
    q.ParamByName(QStringLiteral("xml")).setAsBytes(xml);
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

  nfe.NotasFiscais().Clear();
  vvnNFe::NotaFiscal& n = nfe.NotasFiscais().Add();
  try {
    GerarDocumentoNFeSaida(n.NFe(), dados,
                           [&c](const QString& a, const QString& b) { return LerPartilhaICMS(c, a, b); });
    AdicionarContadorBahia(n.NFe());
    n.GerarXML();
  } catch (const std::exception& e) {
    ui::Aviso(QStringLiteral("Erro ao gerar NFe! Detalhes do erro:\n") + mensagem(e));
    return false;
  }

  QString falha;
  try {
    nfe.Enviar(1, false);  // printed below, once the authorisation is recorded
  } catch (const std::exception& e) {
    falha = mensagem(e);
  }
  vvnNFe::NotaFiscal* nota = &n;
  if (!n.Confirmada()) {
    // The duplicate of an attempt the authority already holds for this key:
    // the document of that attempt (kept with the invoice) takes its protocol.
    const vvnNFe::TNFeRetRecepcao& ret = nfe.WebServices().Retorno();
    const QString chave = n.NumID().trimmed();
    const bool duplicada =
        n.cStat() == 204 && (ret.ChaveNFe().trimmed().isEmpty() || ret.ChaveNFe().trimmed() == chave);
    const QByteArray anterior = duplicada ? xmlGuardado(c, idNota, o.idEmpresa) : QByteArray();
    if (!anterior.isEmpty()) {
      try {
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromString(anterior);
        nota = &nfe.NotasFiscais().Items(0);
        if (nota->NumID().trimmed() == chave) nfe.Consultar();
      } catch (const std::exception& e) {
        falha = mensagem(e);
      }
    }
  }
  vvnNFe::NotaFiscal& enviada = *nota;
  if (enviada.Confirmada()) {
    const bool registrada = registrar(enviada, c, idNota, finalidade, idOrcamento, o);
    if (o.imprimir) imprimir(enviada);
    return registrada;
  }
  // Not authorised: the signed document stays with the invoice (the authority
  // may hold it after a lost answer) and the archived copy goes, so the next
  // attempt starts clean.
  guardarAssinado(c, idNota, o.idEmpresa, enviada.XMLAssinado().toUtf8());
  const QString arquivo = enviada.CalcularNomeArquivoCompleto();
  if (!arquivo.isEmpty() && QFile::exists(arquivo)) QFile::remove(arquivo);
  if (falha.isEmpty()) falha = QStringLiteral("%1 - %2").arg(enviada.cStat()).arg(enviada.Msg());
  ui::Aviso(QStringLiteral("Erro ao transmitir NFe! Detalhes do erro:\n") + falha);
  return false;
}
